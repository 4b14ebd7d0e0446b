// The history in memory: adding, selecting, the value names, and the control as a layout holds
// it. The stored form is tested in HistoryComboBoxStateTest.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/HistoryComboBox.h"
#include "platform/classes/Streaming.h"
#include "platform/vcl/Forms.h"

namespace {

using TTexts = std::vector<AnsiString>;

// Copies the list from index 0, the top, downwards, so a test can compare contents and order in a
// single check.
TTexts EntriesOf(const THistoryComboBox& Combo) {
  TTexts Result;
  for (int I = 0; I < Combo.Items()->Count(); ++I) Result.push_back(Combo.Items()->Strings(I));
  return Result;
}

// Adds through Items and not through AddToHistory, so the starting list is exactly what the case
// names, with no trimming or duplicate check. The index is set last because the entry has to exist
// before it can be selected; -1 selects nothing.
void Fill(THistoryComboBox& Combo, const TTexts& Entries, int Selected) {
  Combo.Clear();
  for (const AnsiString& Entry : Entries) Combo.Items()->Add(Entry);
  Combo.SetItemIndex(Selected);
}

TEST(HistoryComboBox, StartsAsAnEmptyDropDownWithAHistoryOfTen) {
  THistoryComboBox Combo(nullptr);
  EXPECT_EQ(Combo.HistorySize(), 10);
  EXPECT_EQ(Combo.Style(), csDropDown);
  EXPECT_EQ(Combo.Items()->Count(), 0);
  EXPECT_EQ(Combo.ItemIndex(), -1);
  EXPECT_EQ(Combo.Text(), "");
}

// The selection belongs to an entry, not to an index. With entry 0 selected and the flag clear, a
// new text on top moves "report.txt" to index 1, and the expected index moves with it. A duplicate
// or a blank text changes neither the list nor the selection, whatever the flag says.
TEST(HistoryComboBox, AddToHistoryPutsATrimmedNewTextOnTop) {
  struct TCase {
    const char* What;
    TTexts Before;
    int Selected;  // before
    AnsiString Text;
    bool Select;
    TTexts After;
    int SelectedAfter;
  };
  const TTexts Two = {"report.txt", "notes.txt"};
  // The trimmed characters are those up to the space, code 32, which takes in tab, 0x01, CR, LF
  // and 0x1F. The byte 0xA0 has to stay: where char is signed it is negative, so a plain
  // comparison with a space would wrongly strip it.
  const TCase Cases[] = {
      {"spaces around, selected", {}, -1, "  report.txt  ", true, {"report.txt"}, 0},
      {"control characters around", {}, -1, "\t\x01report.txt\r\n\x1f", true, {"report.txt"}, 0},
      {"inner spaces stay", {}, -1, " my  report ", true, {"my  report"}, 0},
      {"bytes above 127 are not trimmed", {}, -1, "\xA0x\xA0", true, {"\xA0x\xA0"}, 0},
      {"spaces and tabs only", Two, 1, " \t \t ", true, Two, 1},
      {"empty", Two, 1, "", true, Two, 1},
      {"a new text on top, selected",
       Two,
       1,
       "draft.txt",
       true,
       {"draft.txt", "report.txt", "notes.txt"},
       0},
      {"without the flag the selection stays on its entry",
       Two,
       0,
       "draft.txt",
       false,
       {"draft.txt", "report.txt", "notes.txt"},
       1},
      {"without the flag nothing is selected when nothing was",
       Two,
       -1,
       "draft.txt",
       false,
       {"draft.txt", "report.txt", "notes.txt"},
       -1},
      {"a duplicate in other case, flag set", Two, 0, "NOTES.TXT", true, Two, 0},
      {"a duplicate in other case, flag clear", Two, 0, "Notes.Txt", false, Two, 0},
      {"a duplicate with nothing selected", Two, -1, "Report.TXT", true, Two, -1},
      {"a duplicate once trimmed", Two, 1, "  report.txt\t", true, Two, 1},
      {"a longer text is no duplicate",
       Two,
       1,
       "report.txt.bak",
       false,
       {"report.txt.bak", "report.txt", "notes.txt"},
       2},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    // A new control for each case keeps the text and selection of one case out of the next.
    THistoryComboBox Combo(nullptr);
    Fill(Combo, C.Before, C.Selected);
    Combo.AddToHistory(C.Text, C.Select);
    EXPECT_EQ(EntriesOf(Combo), C.After);
    EXPECT_EQ(Combo.ItemIndex(), C.SelectedAfter);
    // An expected index of -1 has no entry to compare with, and would become a huge subscript
    // after the cast.
    if (C.SelectedAfter >= 0) {
      EXPECT_EQ(Combo.Text(), C.After[static_cast<size_t>(C.SelectedAfter)]);
    }
  }
}

// The text added is the control's own current text. With the flag clear nothing becomes selected,
// yet the edit part must still show "typed" after the list has changed beneath it.
TEST(HistoryComboBox, AddingAGivenTextKeepsWhatTheUserTyped) {
  THistoryComboBox Combo(nullptr);
  Combo.AddToHistory("older", false);
  Combo.SetText("typed");
  Combo.AddToHistory(Combo.Text(), false);
  EXPECT_EQ(EntriesOf(Combo), (TTexts{"typed", "older"}));
  EXPECT_EQ(Combo.Text(), "typed");
}

// HistorySize does not limit the list while the program runs: with a size of 10, twelve additions
// leave twelve entries.
TEST(HistoryComboBox, TheListInMemoryIsNotCutToHistorySize) {
  THistoryComboBox Combo(nullptr);
  TTexts Expected;
  for (int I = 1; I <= 12; ++I) {
    Combo.AddToHistory("entry " + std::to_string(I), true);
    // Mirrors each addition by inserting at the front, so "entry 12" ends on top and "entry 1" at
    // the bottom.
    Expected.insert(Expected.begin(), "entry " + std::to_string(I));
  }
  EXPECT_EQ(Combo.HistorySize(), 10);
  EXPECT_EQ(EntriesOf(Combo), Expected);
  EXPECT_EQ(Combo.ItemIndex(), 0);
  EXPECT_EQ(Combo.Text(), "entry 12");
}

// Matching ignores case but compares the whole text as given: " beta" finds nothing, although
// AddToHistory would have trimmed it. When nothing matches, the previous selection stays, be it an
// entry or -1.
TEST(HistoryComboBox, SelectItemFindsAnEntryIgnoringCase) {
  struct TCase {
    const char* What;
    int Selected;  // before
    AnsiString Text;
    int SelectedAfter;
  };
  const TCase Cases[] = {
      {"same case", -1, "Beta", 1},
      {"other case", 2, "bETA", 1},
      {"the first of the list", 1, "ALPHA", 0},
      {"not trimmed", 2, " beta", 2},
      {"missing", 0, "delta", 0},
      {"missing, nothing selected", -1, "delta", -1},
      {"empty", 1, "", 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    THistoryComboBox Combo(nullptr);
    Fill(Combo, {"alpha", "Beta", "gamma"}, C.Selected);
    Combo.SelectItem(C.Text);
    EXPECT_EQ(Combo.ItemIndex(), C.SelectedAfter);
    // Selecting by "bETA" must not rewrite the stored "Beta" or reorder the list.
    EXPECT_EQ(EntriesOf(Combo), (TTexts{"alpha", "Beta", "gamma"}));
  }
}

// The number is the zero-based index plus one, so index 9 gives "File 10". Index 2147483646 is the
// last one whose number still fits a 32-bit int. An empty base name keeps the space, which gives "
// 1" and " Index".
TEST(HistoryComboBox, ValueNamesAreTheBaseNameASpaceAndANumberFromOne) {
  const THistoryComboBox Combo(nullptr);
  EXPECT_EQ(Combo.GetNumEntry("File", 0), "File 1");
  EXPECT_EQ(Combo.GetNumEntry("File", 9), "File 10");
  EXPECT_EQ(Combo.GetNumEntry("File", 2147483646), "File 2147483647");
  EXPECT_EQ(Combo.GetNumEntry("", 0), " 1");
  EXPECT_EQ(Combo.GetNumEntry("Recent files", 1), "Recent files 2");
  EXPECT_EQ(Combo.GetSelEntry("File"), "File Index");
  EXPECT_EQ(Combo.GetSelEntry(""), " Index");
}

TEST(HistoryComboBox, PublishesTheComboBoxPropertiesAndHistorySizeInTheirOrder) {
  const std::vector<AnsiString> Expected = {
      "Left",          "Top",         "Width",       "Height",     "Align",
      "ShowHint",      "Visible",     "Cursor",      "DragCursor", "DragMode",
      "DropDownCount", "Enabled",     "Font",        "Text",       "Items",
      "ItemHeight",    "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
      "PopupMenu",     "Sorted",      "Style",       "TabOrder",   "Tag",
      "HelpContext",   "ImeMode",     "ImeName",     "MaxLength",  "Color",
      "Ctl3D",         "OnClick",     "OnDblClick",  "OnChange",   "OnStartDrag",
      "OnDragDrop",    "OnDragOver",  "OnEndDrag",   "OnDrawItem", "OnMeasureItem",
      "OnDropDown",    "OnEnter",     "OnExit",      "OnKeyDown",  "OnKeyPress",
      "OnKeyUp",       "HistorySize"};
  std::vector<AnsiString> Published;
  // Collects the names in the order the class lists them; comparing whole vectors catches a
  // property that is missing, added or moved.
  for (const auto& Prop : THistoryComboBox::StaticClass().Properties())
    Published.push_back(Prop->Name());
  EXPECT_EQ(Published, Expected);

  const TPropInfo* Size = THistoryComboBox::StaticClass().FindProperty("HistorySize");
  ASSERT_NE(Size, nullptr);
  THistoryComboBox Combo(nullptr);
  // At the default of 10 the property is left out of a layout. Zero differs from the default, so
  // it has to be stored, or reading back would give 10.
  EXPECT_FALSE(Size->IsStored(&Combo));
  Combo.SetHistorySize(0);
  EXPECT_TRUE(Size->IsStored(&Combo));
}

// The control as a stored layout holds it, read back onto another form.
class HistoryComboBoxLayout : public ::testing::Test {
 protected:
  static bool Contains(const AnsiString& Text, const char* Piece) {
    return Text.find(Piece) != AnsiString::npos;
  }
  // Two forms, so that the control read back gets another owner than the one it was written from.
  // Each form owns the controls created on it and frees them.
  TForm Written{nullptr};
  TForm Read{nullptr};
};

TEST_F(HistoryComboBoxLayout, KeepsItsHistorySizeAndItsEntries) {
  auto* Combo = new THistoryComboBox(&Written);
  Combo->SetName("FindCombo");
  Combo->SetParent(&Written);
  Combo->SetHistorySize(25);
  // Each addition goes on top, so adding "second" before "first" gives the order first, second.
  Combo->AddToHistory("second", false);
  Combo->AddToHistory("first", false);
  Combo->SetDropDownCount(12);

  const AnsiString Text = WriteComponent(Combo);
  EXPECT_TRUE(Contains(Text, "object FindCombo: THistoryComboBox")) << Text;
  EXPECT_TRUE(Contains(Text, "HistorySize = 25")) << Text;
  // The cast gives null if another class was created; the ASSERT then stops the test before Back
  // is used.
  auto* Back = dynamic_cast<THistoryComboBox*>(ReadComponent(Text, &Read, &Read));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->HistorySize(), 25);
  EXPECT_EQ(EntriesOf(*Back), (TTexts{"first", "second"}));
  EXPECT_EQ(Back->DropDownCount(), 12);

  // Its size is never set, so the default of 10 must leave no trace in the text.
  auto* Plain = new THistoryComboBox(&Written);
  Plain->SetName("PlainCombo");
  const AnsiString PlainText = WriteComponent(Plain);
  EXPECT_FALSE(Contains(PlainText, "HistorySize")) << PlainText;
}

TEST_F(HistoryComboBoxLayout, RegisterPutsItOnThePaletteAdditional) {
  Historycombobox::Register();
  const auto Entries = Palette();
  // Only the presence of the entry is checked, so other controls on the palette do not matter.
  EXPECT_NE(
      std::find(Entries.begin(), Entries.end(), TPaletteEntry{"Additional", "THistoryComboBox"}),
      Entries.end());
  // The layout reader finds it without the designer's registration too.
  EXPECT_NE(FindClass("THistoryComboBox"), nullptr);
}

}  // namespace
