/*
 * Builds a page around one history combo box whose list can be saved to the registry and loaded
 * back. The owner controls write into one shared THistoryChoices, and the Enter handler and the
 * two store buttons read it when they run, so an edit counts from the next action on. Both store
 * buttons go through Guarded, which turns a registry exception into a log line, and then have
 * ShowStored read the section again. The memo therefore shows what the store holds, which may
 * differ from the list in the combo box.
 */
#include "gallery/HistoryComboBoxPage.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "controls/HistoryComboBox.h"
#include "gallery/PageKit.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Windows.h"

namespace gallery {

const char* const HistoryPageKey = "Software\\Gleaner\\Gallery\\History";

namespace {

// What the owner controls choose for SaveState, LoadState and AddToHistory.
struct THistoryChoices {
  // These defaults also seed the edits and check boxes of the column, so the controls and the
  // choices agree from the start.
  AnsiString Section = "Find";
  AnsiString Name = "Text";
  bool Index = true;
  bool Select = true;
};

// The view must look where TRegIniFile puts a section: in a subkey of the page's key. "Find" gives
// Software\Gleaner\Gallery\History\Find; an empty section gives the page's key itself, without a
// trailing backslash.
AnsiString SectionPath(const AnsiString& Section) {
  const AnsiString Key = HistoryPageKey;
  return Section.empty() ? Key : Key + "\\" + Section;
}

// The values of the section as they lie in the store, each name quoted so that the space of
// an empty base name shows.
void ShowStored(TMemo* View, const AnsiString& Section) {
  TStrings* Lines = View->Lines();
  Lines->BeginUpdate();
  Lines->Clear();
  const AnsiString Path = SectionPath(Section);
  Lines->Add("HKEY_CURRENT_USER\\" + Path);
  try {
    TRegistry Reg(KEY_READ);
    TStringList Names;
    // A key that cannot be opened leaves Names empty, so a section never saved and one without
    // values both show "(no values)". Reading does not create the key.
    if (Reg.OpenKeyReadOnly(Path)) Reg.GetValueNames(&Names);
    if (Names.Count() == 0) Lines->Add("    (no values)");
    for (int I = 0; I < Names.Count(); ++I) {
      const AnsiString Name = Names.Strings(I);
      const AnsiString Quoted = "    '" + Name + "'";
      // The stored type picks the reader; a value that is neither text nor a number is listed by
      // name only.
      switch (Reg.GetDataType(Name)) {
        case rdString:
        case rdExpandString:
          Lines->Add(Quoted + " = '" + Reg.ReadString(Name) + "'");
          break;
        case rdInteger:
          Lines->Add(Quoted + " = " + IntToStr(Reg.ReadInteger(Name)) + " (a number)");
          break;
        default:
          Lines->Add(Quoted + " (binary data)");
          break;
      }
    }
  } catch (const ERegistryException& E) {
    Lines->Add("    " + E.Message());
  }
  // Reached after a caught registry error too, so that the BeginUpdate above is matched and the
  // memo shows the message.
  Lines->EndUpdate();
}

// Runs a step on the store; an error goes to the log instead of a message box.
void Guarded(TEventLog* Log, const AnsiString& What, const std::function<void()>& Step) {
  // Step runs before this returns, so callers may pass lambdas that capture their locals by
  // reference. Only ERegistryException is caught; any other exception goes on to the caller.
  try {
    Step();
  } catch (const ERegistryException& E) {
    Log->Add(What + " raised: " + E.Message());
  }
}

}  // namespace

void AddHistoryComboBoxPage(TWinControl* Sheet) {
  TGalleryPage Page(Sheet, "THistoryComboBox",
                    "Type a text and press Enter to put it on top of the history. Save it, "
                    "restart the gallery and load it back.");
  // Shared, because the handlers below run long after this function has returned; each keeps its
  // own reference to the same choices.
  auto Choices = std::make_shared<THistoryChoices>();
  TEventLog* Log = Page.Log();

  auto* Combo = new THistoryComboBox(Sheet);
  Combo->SetParent(Page.Sample());
  Combo->SetBounds(12, 12, 260, 21);
  Combo->SetHint("A history combo box");

  // The stored values, under the combo box.
  auto* Below = new TPanel(Sheet);
  Below->SetParent(Page.Sample());
  Below->SetBevelOuter(bvNone);
  Below->SetCaption("");
  Below->SetAlign(alBottom);
  Below->SetHeight(200);
  Below->SetBorderWidth(8);
  auto* Heading = new TLabel(Sheet);
  Heading->SetParent(Below);
  Heading->SetAlign(alTop);
  Heading->SetCaption("Stored values (SaveState writes them, LoadState reads them):");
  auto* View = new TMemo(Sheet);
  View->SetParent(Below);
  View->SetAlign(alClient);
  View->SetReadOnly(true);
  View->SetTabStop(false);
  View->SetScrollBars(ssVertical);
  // Filled once while the page is built, so that values saved in an earlier run show before any
  // button is pressed.
  ShowStored(View, Choices->Section);
  auto Refresh = [View, Choices] { ShowStored(View, Choices->Section); };

  Combo->OnKeyDown = [Combo, Choices, Log](TObject*, unsigned short& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    const AnsiString Text = Combo->Text();
    // The count tells whether the text went in: a list of 3 that grows to 4 logs "added it", one
    // that stays at 3 logs "added nothing".
    const int Before = Combo->Items()->Count();
    Combo->AddToHistory(Text, Choices->Select);
    Log->Add(Format("Enter: AddToHistory('%s', %s) %s; ItemIndex %d", Text.c_str(),
                    Choices->Select ? "true" : "false",
                    Combo->Items()->Count() > Before ? "added it" : "added nothing",
                    Combo->ItemIndex()));
  };
  Combo->OnChange = [Combo, Log](TObject*) {
    Log->Add(
        Format("OnChange: Text '%s', ItemIndex %d", Combo->Text().c_str(), Combo->ItemIndex()));
  };
  Combo->OnClick = [Combo, Log](TObject*) {
    Log->Add(Format("OnClick: ItemIndex %d", Combo->ItemIndex()));
  };
  Combo->OnDblClick = [Log](TObject*) { Log->Add("OnDblClick"); };
  Combo->OnDropDown = [Combo, Log](TObject*) {
    Log->Add(Format("OnDropDown: %d entries", Combo->Items()->Count()));
  };
  Combo->OnEnter = [Log](TObject*) { Log->Add("OnEnter"); };
  Combo->OnExit = [Log](TObject*) { Log->Add("OnExit"); };

  // A new section means another key to show, hence the refresh. The base name needs none, since
  // the view lists all values of the section whatever their names.
  Page.AddEdit("Section", Choices->Section, [Choices, Refresh](const AnsiString& Text) {
    Choices->Section = Text;
    Refresh();
  });
  Page.AddEdit("Base name", Choices->Name,
               [Choices](const AnsiString& Text) { Choices->Name = Text; });
  Page.AddFlags({{"Index flag", Choices->Index, [Choices](bool On) { Choices->Index = On; }},
                 {"Select added", Choices->Select, [Choices](bool On) { Choices->Select = On; }}});
  Page.AddButton("SaveState", [Combo, Choices, Log, Refresh] {
    Guarded(Log, "SaveState", [&] {
      // Ini lives only inside the step, so it is destroyed before Refresh opens the same key to
      // read.
      TRegIniFile Ini(HistoryPageKey);
      Combo->SaveState(&Ini, Choices->Section, Choices->Name, Choices->Index);
      // The number saved is the smaller of the list's count and HistorySize, with a negative size
      // taken as 0: 12 entries with a HistorySize of 10 log "10 of 12", with -1 "0 of 12".
      Log->Add(Format("SaveState: %d of %d entries",
                      std::min(Combo->Items()->Count(), std::max(Combo->HistorySize(), 0)),
                      Combo->Items()->Count()));
    });
    // Outside the guarded step, so the view is read again even when the save raised an error.
    Refresh();
  });
  Page.AddButton("LoadState", [Combo, Choices, Log, Refresh] {
    Guarded(Log, "LoadState", [&] {
      TRegIniFile Ini(HistoryPageKey);
      // The returned index is logged beside ItemIndex, so that the two can be compared, above all
      // with the Index flag off.
      const int Index = Combo->LoadState(&Ini, Choices->Section, Choices->Name, Choices->Index);
      Log->Add(Format("LoadState gave %d: %d entries, ItemIndex %d", Index, Combo->Items()->Count(),
                      Combo->ItemIndex()));
    });
    Refresh();
  });
  // Empties the list in memory only. The stored values stay, so the view needs no refresh and
  // LoadState can bring the entries back.
  Page.AddButton("Clear the list", [Combo, Log] {
    Combo->Clear();
    Log->Add("Clear");
  });
  Page.AddEdit("SelectItem", "", [Combo](const AnsiString& Text) { Combo->SelectItem(Text); });
  Page.AddNote(
      "HistorySize bounds what is saved and loaded, never the list in memory. Enter adds no "
      "text that the list holds already, in any case of its letters. Only csSimple takes the "
      "Height it is given: room for its list.",
      4);
  Page.Inspect(Combo);
}

}  // namespace gallery
