/*
 * Fills a string grid with a small table computed from a list of words, then logs the grid's
 * events. The handlers are attached after the filling, so the log starts with what happens to the
 * finished grid. A shared column number links the check box to OnSelectCell, which refuses the
 * cells of that column.
 */
#include "gallery/MyStringGridPage.h"

#include <algorithm>
#include <memory>

#include "controls/MyStringGrid.h"
#include "gallery/PageKit.h"
#include "platform/rtl/SysUtils.h"

namespace gallery {

namespace {

// The grid takes its row count from this table, so a word can be added or removed here alone.
const char* const Words[] = {"gleaner", "crossword", "lattice", "anagram", "cipher",
                             "puzzle",  "across",    "down",    "clue",    "solver",
                             "letter",  "answer",    "setter",  "compiler"};

// Counts lower-case vowels only, which suits the table's lower-case words; y is not counted.
// "crossword" gives 2.
int Vowels(const AnsiString& Word) {
  return static_cast<int>(std::count_if(Word.begin(), Word.end(), [](char C) {
    return C == 'a' || C == 'e' || C == 'i' || C == 'o' || C == 'u';
  }));
}

void FillSample(TMyStringGrid* Grid) {
  const int Rows = static_cast<int>(std::size(Words));
  Grid->SetColCount(5);
  // One row more for the headings: 14 words make 15 rows, and row 1 shows Words[0].
  Grid->SetRowCount(Rows + 1);
  const char* const Headings[] = {"", "Word", "Letters", "Vowels", "Reversed"};
  for (int Col = 0; Col < 5; ++Col) Grid->SetCells(Col, 0, Headings[Col]);
  for (int Row = 1; Row <= Rows; ++Row) {
    const AnsiString Word = Words[Row - 1];
    Grid->SetCells(0, Row, IntToStr(Row));
    Grid->SetCells(1, Row, Word);
    Grid->SetCells(2, Row, IntToStr(static_cast<int>(Word.size())));
    Grid->SetCells(3, Row, IntToStr(Vowels(Word)));
    // Built from the reverse iterators: "down" becomes "nwod".
    Grid->SetCells(4, Row, AnsiString(Word.rbegin(), Word.rend()));
  }
  Grid->SetColWidths(1, 90);
  Grid->SetColWidths(4, 90);
}

}  // namespace

void AddMyStringGridPage(TWinControl* Sheet) {
  TGalleryPage Page(Sheet, "TMyStringGrid",
                    "The platform's string grid under its own name. Edit a cell with F2, Enter or "
                    "typing; size columns in the fixed row with goColSizing.");
  auto* Grid = new TMyStringGrid(Sheet);
  Grid->SetParent(Page.Sample());
  Grid->SetBounds(12, 12, 420, 340);
  FillSample(Grid);
  // Adds to the options the grid already has, so its defaults stay in force.
  Grid->SetOptions(Grid->Options() << goEditing << goColSizing << goTabs);

  TEventLog* Log = Page.Log();
  // -1 matches no column, so nothing is refused at first. Shared, because both the grid's handler
  // and the check box's use it after this function returns.
  auto RefusedCol = std::make_shared<int>(-1);
  Grid->OnSelectCell = [Log, RefusedCol](TObject*, int Col, int Row, bool& CanSelect) {
    // With 3 in RefusedCol, a move to (3, 5) is refused and logged as such, while (2, 5) is let
    // through.
    CanSelect = Col != *RefusedCol;
    Log->Add(Format("OnSelectCell (%d, %d)%s", Col, Row, CanSelect ? "" : ": refused"));
  };
  Grid->OnSetEditText = [Log](TObject*, int Col, int Row, const AnsiString& Value) {
    Log->Add(Format("OnSetEditText (%d, %d) = '%s'", Col, Row, Value.c_str()));
  };
  Grid->OnColumnMoved = [Log](TObject*, int From, int To) {
    Log->Add(Format("OnColumnMoved %d to %d", From, To));
  };
  Grid->OnRowMoved = [Log](TObject*, int From, int To) {
    Log->Add(Format("OnRowMoved %d to %d", From, To));
  };
  Grid->OnTopLeftChanged = [Log, Grid](TObject*) {
    Log->Add(Format("OnTopLeftChanged: LeftCol %d, TopRow %d", Grid->LeftCol(), Grid->TopRow()));
  };

  // 3 is the index of "Vowels" in the headings of FillSample; the two must be changed together.
  Page.AddCheckBox("Refuse Vowels in OnSelectCell", false,
                   [RefusedCol](bool On) { *RefusedCol = On ? 3 : -1; });
  Page.AddNote("A count that the grid refuses (a fixed count not below the count) is logged.", 1);
  Page.Inspect(Grid);
}

}  // namespace gallery
