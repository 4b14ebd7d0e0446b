// THistoryComboBox: a combo box that remembers what the user entered before. Its owner adds
// each text that the user commits, which goes to the top of the drop-down list, and keeps the
// list (and, if it likes, which entry is selected) in the registry from one run to the next:
//
//   auto* Find = new THistoryComboBox(Form);
//   Find->SetParent(Form);
//   Find->OnKeyDown = [Find](TObject*, unsigned short& Key, TShiftState) {
//     if (Key == VK_RETURN) Find->AddToHistory(Find->Text(), true);
//   };
//   ...
//   TRegIniFile Ini("Software\\Maker\\Program");
//   Find->LoadState(&Ini, "Find", "Text", true);  // at start-up
//   Find->SaveState(&Ini, "Find", "Text", true);  // before the window closes
//
// The history is the combo box's own Items, newest first. It grows without limit while the
// program runs; HistorySize bounds only how many entries SaveState writes and LoadState reads.
//
// Stored form: in the section key of the TRegIniFile (Section below its FileName, under its
// root key), the text values Name + " 1", Name + " 2", ... hold the entries, " 1" the newest,
// and Name + " Index" the selected index as decimal text (-1 for none). SaveState first
// deletes every value of the section named Name, a space and a number, so that exactly the
// entries it writes remain under that name; other values of the section are left alone.
// Registry errors (a value that cannot be written, a stored entry that is not text) reach the
// caller as ERegistryException.
#pragma once

#include "platform/classes/Classes.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/System.h"
#include "platform/vcl/StdCtrls.h"

class THistoryComboBox : public TCustomComboBox {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // An empty combo box with a HistorySize of 10, owned by AOwner.
  explicit THistoryComboBox(TComponent* AOwner);

  // How many entries SaveState writes and LoadState reads, at most; 0 or less stores none.
  // The list in memory is never cut to it. Default: 10.
  int HistorySize() const { return FHistorySize; }
  void SetHistorySize(int Value) { FHistorySize = Value; }

  // Puts Text, without the control characters and spaces at its ends, at the top of the list,
  // and selects it when Select is set. An empty text, or one that the list already holds
  // (ignoring case), changes nothing: the entry keeps its place and the selection stays.
  void AddToHistory(AnsiString Text, bool Select);
  // Selects the first entry equal to Text ignoring case; changes nothing when there is none.
  void SelectItem(const AnsiString& Text);

  // The value names of the stored form: Name + " " + (Index + 1), and Name + " Index".
  AnsiString GetNumEntry(const AnsiString& Name, int Index) const;
  AnsiString GetSelEntry(const AnsiString& Name) const;

  // Writes the newest HistorySize entries into Section of Ini under Name, replacing what was
  // stored there under that name, and the selected index when SaveIndex is set (else an index
  // stored before stays), in one transaction of the store: when it raises, what was stored
  // before stays as it was. The control does not change.
  void SaveState(TRegIniFile* Ini, AnsiString Section, AnsiString Name, bool SaveIndex);
  // Replaces the text and the list with the entries stored in Section of Ini under Name, in
  // their order, the first HistorySize numbers only; a missing or empty entry is skipped. With
  // LoadIndex, selects the stored index and gives it back, even when it lies beyond the list
  // (which then selects nothing); -1 when it is missing or not a number. Without LoadIndex,
  // nothing is selected and it gives -1.
  int LoadState(TRegIniFile* Ini, AnsiString Section, AnsiString Name, bool LoadIndex);

 private:
  // The published default, which a new combo box has.
  static constexpr int DefaultHistorySize = 10;

  int FHistorySize = DefaultHistorySize;
};

namespace Historycombobox {
// Puts THistoryComboBox on the designer's palette page "Additional".
void Register();
}  // namespace Historycombobox
