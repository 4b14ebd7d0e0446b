/*
 * Builds the page of a string grid that holds a small table of words. FillSample gives the grid
 * its shape and text before the event handlers are attached, so the filling leaves no lines in the
 * log. The owner controls then act on the grid directly, except that the row and column counts go
 * through Reshape, which turns a refusal into a log line. The option check boxes come from one
 * table, and a shared number links the Refuse Vowels box to the OnSelectCell handler.
 */
#include "gallery/MyStringGridPage.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "controls/MyStringGrid.h"
#include "gallery/PageKit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

namespace gallery {

namespace {

// The number of words sets the number of rows, so a word can be added here without another change.
// Keep them in lower case, which is all that Vowels counts.
const char* const Words[] = {"gleaner", "crossword", "lattice", "anagram", "cipher",
                             "puzzle",  "across",    "down",    "clue",    "solver",
                             "letter",  "answer",    "setter",  "compiler"};

// Counts a, e, i, o and u in lower case only: "lattice" gives 3 and "crossword" gives 2.
int Vowels(const AnsiString& Word) {
  return static_cast<int>(std::count_if(Word.begin(), Word.end(), [](char C) {
    return C == 'a' || C == 'e' || C == 'i' || C == 'o' || C == 'u';
  }));
}

void FillSample(TMyStringGrid* Grid) {
  const int Rows = static_cast<int>(std::size(Words));
  Grid->SetColCount(5);
  // One row more than there are words, for the headings in row 0: 14 words make 15 rows.
  Grid->SetRowCount(Rows + 1);
  // One heading for each of the five columns; the first, above the row numbers, is blank. The
  // count is repeated in SetColCount and in the loop, so the three must change together.
  const char* const Headings[] = {"", "Word", "Letters", "Vowels", "Reversed"};
  for (int Col = 0; Col < 5; ++Col) Grid->SetCells(Col, 0, Headings[Col]);
  for (int Row = 1; Row <= Rows; ++Row) {
    // Row 0 holds the headings, so row 1 takes Words[0] and row 14 takes Words[13].
    const AnsiString Word = Words[Row - 1];
    Grid->SetCells(0, Row, IntToStr(Row));
    Grid->SetCells(1, Row, Word);
    Grid->SetCells(2, Row, IntToStr(static_cast<int>(Word.size())));
    Grid->SetCells(3, Row, IntToStr(Vowels(Word)));
    // Builds the text from the reverse iterators, so "clue" becomes "eulc".
    Grid->SetCells(4, Row, AnsiString(Word.rbegin(), Word.rend()));
  }
  Grid->SetColWidths(1, 90);
  Grid->SetColWidths(4, 90);
}

// A change of the grid's shape that it may refuse (a fixed count not below the count).
void Reshape(TEventLog* Log, const char* What, int Value, const std::function<void()>& Change) {
  try {
    Change();
  } catch (const Exception& E) {
    // Catching the base class Exception keeps a refusal of any kind derived from it on this page,
    // as a line with the property, the value tried and the grid's own message.
    Log->Add(Format("%s = %d refused: %s", What, Value, E.Message().c_str()));
  }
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
  // Adds to the options the grid already has instead of replacing them. It comes before the check
  // boxes are made, since they take their first ticks from Options.
  Grid->SetOptions(Grid->Options() << goEditing << goColSizing << goTabs);

  TEventLog* Log = Page.Log();
  // No column has the number -1, so nothing is refused at first. The number is shared because the
  // handler and the check box both use it after this function has returned.
  auto RefusedCol = std::make_shared<int>(-1);
  Grid->OnSelectCell = [Log, RefusedCol](TObject*, int Col, int Row, bool& CanSelect) {
    // The answer goes back to the grid through the reference. With 3 refused, a move to column 3
    // in row 4 logs "OnSelectCell (3, 4): refused".
    CanSelect = Col != *RefusedCol;
    Log->Add(Format("OnSelectCell (%d, %d)%s", Col, Row, CanSelect ? "" : ": refused"));
  };
  Grid->OnSetEditText = [Log](TObject*, int Col, int Row, const AnsiString& Value) {
    Log->Add(Format("OnSetEditText (%d, %d) = '%s'", Col, Row, Value.c_str()));
  };
  // Can be seen by dragging a column once ColMoving is ticked; OnRowMoved needs RowMoving in the
  // same way.
  Grid->OnColumnMoved = [Log](TObject*, int From, int To) {
    Log->Add(Format("OnColumnMoved %d to %d", From, To));
  };
  Grid->OnRowMoved = [Log](TObject*, int From, int To) {
    Log->Add(Format("OnRowMoved %d to %d", From, To));
  };
  Grid->OnTopLeftChanged = [Log, Grid](TObject*) {
    Log->Add(Format("OnTopLeftChanged: LeftCol %d, TopRow %d", Grid->LeftCol(), Grid->TopRow()));
  };

  // A value within the range offered may still clash with another count, which is why the four
  // counts use Reshape: FixedCols goes up to 10, but the grid starts with 5 columns.
  Page.AddNumber("ColCount", 1, 50, Grid->ColCount(), [Grid, Log](int V) {
    Reshape(Log, "ColCount", V, [Grid, V] { Grid->SetColCount(V); });
  });
  Page.AddNumber("RowCount", 1, 500, Grid->RowCount(), [Grid, Log](int V) {
    Reshape(Log, "RowCount", V, [Grid, V] { Grid->SetRowCount(V); });
  });
  Page.AddNumber("FixedCols", 0, 10, Grid->FixedCols(), [Grid, Log](int V) {
    Reshape(Log, "FixedCols", V, [Grid, V] { Grid->SetFixedCols(V); });
  });
  Page.AddNumber("FixedRows", 0, 10, Grid->FixedRows(), [Grid, Log](int V) {
    Reshape(Log, "FixedRows", V, [Grid, V] { Grid->SetFixedRows(V); });
  });
  Page.AddNumber("DefaultColWidth", 0, 300, Grid->DefaultColWidth(),
                 [Grid](int V) { Grid->SetDefaultColWidth(V); });
  Page.AddNumber("DefaultRowHeight", 0, 100, Grid->DefaultRowHeight(),
                 [Grid](int V) { Grid->SetDefaultRowHeight(V); });
  Page.AddNumber("GridLineWidth", 0, 10, Grid->GridLineWidth(),
                 [Grid](int V) { Grid->SetGridLineWidth(V); });

  struct TOptionFlag {
    // Becomes the hint of the check box, while Caption is the short text beside it.
    const char* Name;
    const char* Caption;
    TGridOption Option;
  };
  // The check boxes are too narrow for the options' whole names, which their hints give.
  const TOptionFlag OptionFlags[] = {{"goFixedVertLine", "FixedVertLine", goFixedVertLine},
                                     {"goFixedHorzLine", "FixedHorzLine", goFixedHorzLine},
                                     {"goVertLine", "VertLine", goVertLine},
                                     {"goHorzLine", "HorzLine", goHorzLine},
                                     {"goRangeSelect", "RangeSelect", goRangeSelect},
                                     {"goDrawFocusSelected", "DrawFocusSel", goDrawFocusSelected},
                                     {"goRowSizing", "RowSizing", goRowSizing},
                                     {"goColSizing", "ColSizing", goColSizing},
                                     {"goRowMoving", "RowMoving", goRowMoving},
                                     {"goColMoving", "ColMoving", goColMoving},
                                     {"goEditing", "Editing", goEditing},
                                     {"goTabs", "Tabs", goTabs},
                                     {"goRowSelect", "RowSelect", goRowSelect},
                                     {"goAlwaysShowEditor", "AlwaysShowEd", goAlwaysShowEditor},
                                     {"goThumbTracking", "ThumbTracking", goThumbTracking}};
  std::vector<TGalleryPage::TFlag> Flags;
  for (const TOptionFlag& F : OptionFlags) {
    // A copy for the handler to keep, because F refers to a table that ends with this function.
    const TGridOption Option = F.Option;
    Flags.push_back({F.Caption, Grid->Options().Contains(Option), [Grid, Option](bool On) {
                       // Read again at each click, so that only this option changes. A set kept
                       // from the building of the page would undo what the other boxes have
                       // changed since.
                       TGridOptions Options = Grid->Options();
                       Grid->SetOptions(On ? (Options << Option) : (Options >> Option));
                     }});
  }
  const std::vector<TCheckBox*> Boxes = Page.AddFlags(Flags);
  // The boxes come back in the order of Flags, which was filled in the order of OptionFlags, so
  // one index fits both.
  for (size_t I = 0; I < Boxes.size(); ++I) {
    Boxes[I]->SetHint(OptionFlags[I].Name);
    // Without this the hint would be set but not shown.
    Boxes[I]->SetShowHint(true);
  }

  Page.AddChoice("ScrollBars", {"ssBoth", "ssVertical", "ssHorizontal", "ssNone"},
                 [Grid](int Index) {
                   // Must list the styles in the order of the names above, because only the
                   // position arrives here.
                   const TScrollStyle Styles[] = {ssBoth, ssVertical, ssHorizontal, ssNone};
                   Grid->SetScrollBars(Styles[Index]);
                 });
  Page.AddChoice("BorderStyle", {"bsSingle", "bsNone"},
                 [Grid](int Index) { Grid->SetBorderStyle(Index == 0 ? bsSingle : bsNone); });
  Page.AddColourChoice("FixedColor", {clBtnFace, clSkyBlue, clMoneyGreen, clSilver},
                       [Grid](TColor Colour) { Grid->SetFixedColor(Colour); });
  Page.AddColourChoice("Color", {clWindow, clCream, clInfoBk},
                       [Grid](TColor Colour) { Grid->SetColor(Colour); });
  // The 3 set by Refuse Vowels is the place of that heading in FillSample and must change with it;
  // clearing the box puts back -1, which lets every column be selected again.
  Page.AddFlags({{"DefaultDrawing", true, [Grid](bool On) { Grid->SetDefaultDrawing(On); }},
                 {"Enabled", true, [Grid](bool On) { Grid->SetEnabled(On); }},
                 {"Refuse Vowels", false, [RefusedCol](bool On) { *RefusedCol = On ? 3 : -1; }}});
  Page.AddBounds(Grid);
  Page.AddNote(
      "The check boxes set Options (goEditing, ...). Refuse Vowels refuses that column in "
      "OnSelectCell.");
}

}  // namespace gallery
