// A string grid's cells: their storage, the column and row views, what survives a change of
// the counts and of the order, the fixed counts, and what a layout keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridFixture.h"
#include "platform/classes/Streaming.h"

namespace {

// Copies a line's texts into a vector, so that a whole row or column can be compared at once and
// is printed in full on failure.
std::vector<AnsiString> LinesOf(TStrings* Lines) {
  std::vector<AnsiString> Result;
  for (int I = 0; I < Lines->Count(); ++I) Result.push_back(Lines->Strings(I));
  return Result;
}

// Owner-side objects to hang on cells.
TObject First;
TObject Second;

class GridCells : public testing::Test {
 protected:
  // A new grid has five columns and five rows, one of each fixed; the indexes and expected lines
  // in these tests count on it.
  TStringGrid Grid{nullptr};
};

TEST_F(GridCells, CellsHoldTextAndObjectsApart) {
  struct Case {
    int Col;
    int Row;
    AnsiString Text;
    TObject* Object;
  };
  // The cases cover both ends of the grid, an object without text, a byte outside ASCII and a text
  // with a nul inside. That last one passes its length, 6, because a plain literal would end at
  // the nul.
  const Case Cases[] = {
      {0, 0, "corner", nullptr},
      {4, 4, "last", &First},
      {2, 3, "", &Second},
      {3, 2, "bytes \xe9\x01", nullptr},
      {1, 1, AnsiString("nul\0in", 6), &First},
  };
  // All cells are written before the first is read, so a write that lands in another case's cell
  // shows up.
  for (const Case& C : Cases) {
    Grid.SetCells(C.Col, C.Row, C.Text);
    Grid.SetObjects(C.Col, C.Row, C.Object);
  }
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Col << ", " << C.Row);
    EXPECT_EQ(Grid.Cells(C.Col, C.Row), C.Text);
    EXPECT_EQ(Grid.Objects(C.Col, C.Row), C.Object);
  }
  // A cell that was not written reads as empty instead of failing.
  EXPECT_EQ(Grid.Cells(4, 3), "");
  EXPECT_EQ(Grid.Objects(4, 3), nullptr);
  // Emptying the text keeps the object, and the other way round.
  Grid.SetCells(4, 4, "");
  EXPECT_EQ(Grid.Objects(4, 4), &First);
  Grid.SetObjects(0, 0, &Second);
  Grid.SetObjects(0, 0, nullptr);
  EXPECT_EQ(Grid.Cells(0, 0), "corner");
}

TEST_F(GridCells, ACellOutOfRangeIsAnError) {
  // With five columns and rows the valid indexes are 0 to 4, so 5 is the first one past the end.
  const std::pair<int, int> Cases[] = {{5, 0}, {0, 5}, {-1, 0}, {0, -1}, {100, 100}};
  for (const auto& [C, R] : Cases) {
    SCOPED_TRACE(testing::Message() << C << ", " << R);
    EXPECT_THROW(Grid.SetCells(C, R, "x"), EInvalidGridOperation);
    EXPECT_THROW(Grid.Cells(C, R), EInvalidGridOperation);
    EXPECT_THROW(Grid.SetObjects(C, R, &First), EInvalidGridOperation);
  }
  EXPECT_THROW(Grid.Cols(5), EInvalidGridOperation);
  EXPECT_THROW(Grid.Rows(-1), EInvalidGridOperation);
}

TEST_F(GridCells, ColumnAndRowViewsReadAndWriteTheCells) {
  // Both views are taken before the cells are written, so the checks below show that a view reads
  // the grid's cells and not a copy of them.
  TStrings* Col2 = Grid.Cols(2);
  TStrings* Row3 = Grid.Rows(3);
  EXPECT_EQ(Col2->Count(), Grid.RowCount());
  EXPECT_EQ(Row3->Count(), Grid.ColCount());
  EXPECT_EQ(Grid.Cols(2), Col2) << "one view per column, kept";

  Grid.SetCells(2, 3, "crossing");
  EXPECT_EQ(Col2->Strings(3), "crossing");
  EXPECT_EQ(Row3->Strings(2), "crossing");
  // Writing goes the other way too. A column view is indexed by row and a row view by column, so
  // Row3's item 4 is cell (4, 3).
  Col2->SetString(0, "head");
  Row3->SetObject(4, &First);
  EXPECT_EQ(Grid.Cells(2, 0), "head");
  EXPECT_EQ(Grid.Objects(4, 3), &First);
  // The search ignores case: the cell holds the word in small letters.
  EXPECT_EQ(Row3->IndexOf("CROSSING"), 2);
  EXPECT_EQ(Row3->IndexOfObject(&First), 4);
  // A bad index into a view raises the string list's error, while a bad column or row given to the
  // grid raises the grid's own.
  EXPECT_THROW(Col2->Strings(5), EStringListError);

  Grid.SetColCount(3);
  EXPECT_EQ(Row3->Count(), 3) << "a view follows the counts";
}

TEST_F(GridCells, AViewIsALineOfFixedLength) {
  TStrings* Row = Grid.Rows(1);
  // Add fills the cell after the last one in use and returns its index. It cannot lengthen the
  // line.
  EXPECT_EQ(Row->Add("a"), 0);
  EXPECT_EQ(Row->AddObject("b", &First), 1);
  Grid.SetCells(3, 1, "d");
  // Cell 3 is in use and cell 2 is still empty. The text goes to 4, so Add does not fill gaps.
  EXPECT_EQ(Row->Add("e"), 4) << "after the last cell in use";
  EXPECT_THROW(Row->Add("f"), EInvalidGridOperation) << "the line is full";
  EXPECT_EQ(Grid.Objects(1, 1), &First);
  // Insert and Delete would change the number of cells in the line, so a view refuses both, and
  // the line keeps its contents.
  EXPECT_THROW(Row->Insert(0, "x"), EInvalidGridOperation);
  EXPECT_THROW(Row->Delete(0), EInvalidGridOperation);
  EXPECT_EQ(LinesOf(Row), (std::vector<AnsiString>{"a", "b", "", "d", "e"}));
  // Exchange swaps text and object together: "b" arrives in cell 0 along with the object it was
  // added with.
  Row->Exchange(0, 1);
  EXPECT_EQ(Grid.Cells(0, 1), "b");
  EXPECT_EQ(Grid.Objects(0, 1), &First);
  // Clear empties the texts and the objects but leaves the five cells in place.
  Row->Clear();
  EXPECT_EQ(LinesOf(Row), (std::vector<AnsiString>(5, "")));
  EXPECT_EQ(Grid.Objects(0, 1), nullptr);
}

TEST_F(GridCells, AssignAndSetTextWriteTheLineInOrder) {
  struct Case {
    const char* Name;
    std::vector<AnsiString> Source;
    std::vector<AnsiString> Line;
  };
  const Case Cases[] = {
      {"shorter", {"a", "", "c"}, {"a", "", "c", "", ""}},
      {"as long", {"1", "2", "3", "4", "5"}, {"1", "2", "3", "4", "5"}},
      {"longer: what does not fit is left out",
       {"1", "2", "3", "4", "5", "6"},
       {"1", "2", "3", "4", "5"}},
      {"empty", {}, {"", "", "", "", ""}},
  };
  for (const bool ByText : {false, true}) {
    for (const Case& C : Cases) {
      SCOPED_TRACE(testing::Message() << C.Name << (ByText ? ", by text" : ", by Assign"));
      // Old text in the whole column reveals any cell that a shorter source fails to empty.
      for (int R = 0; R < Grid.RowCount(); ++R) Grid.SetCells(1, R, "old");
      TStringList Source;
      // The source carries objects as well, to tell the two ways apart: Assign brings them along,
      // while plain text has no place for them.
      for (const AnsiString& S : C.Source) Source.AddObject(S, &Second);
      if (ByText)
        Grid.Cols(1)->SetText(Source.Text());
      else
        Grid.SetCols(1, &Source);
      EXPECT_EQ(LinesOf(Grid.Cols(1)), C.Line);
      if (!ByText && !C.Source.empty()) {
        EXPECT_EQ(Grid.Objects(1, 0), &Second);
      }
    }
  }
  // One line of the grid copied onto another.
  Grid.Rows(0)->SetText("x\r\ny\r\n");
  // Here the source is itself a view of the same grid, so cells are read and written in one
  // assignment.
  Grid.SetRows(2, Grid.Rows(0));
  EXPECT_EQ(LinesOf(Grid.Rows(2)), (std::vector<AnsiString>{"x", "y", "", "", ""}));
}

TEST_F(GridCells, ChangingTheCountsKeepsTheCellsThatRemain) {
  struct Case {
    int Cols;
    int Rows;
  };
  // The grid starts at 5 x 5. The cases shrink one direction, then both, then grow both, and
  // finally leave a single cell.
  const Case Cases[] = {{3, 5}, {5, 2}, {2, 2}, {8, 9}, {1, 1}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Cols << " x " << C.Rows);
    TStringGrid G(nullptr);
    for (int X = 0; X < 5; ++X)
      for (int Y = 0; Y < 5; ++Y) {
        G.SetCells(X, Y, std::to_string(X) + "," + std::to_string(Y));
        G.SetObjects(X, Y, &First);
      }
    G.SetColCount(C.Cols);
    G.SetRowCount(C.Rows);
    // Growing to 10 x 10 after the shrink shows that dropped cells are really gone: they must come
    // back empty, not with their old text.
    G.SetColCount(10);
    G.SetRowCount(10);
    for (int X = 0; X < 10; ++X)
      for (int Y = 0; Y < 10; ++Y) {
        // A cell survives if it lay inside both the old and the reduced grid. For 8 x 9 the
        // smaller bound is 5 each way, so the whole original block stays; for 3 x 5 columns 0 to 2
        // stay.
        const bool Kept = X < std::min(C.Cols, 5) && Y < std::min(C.Rows, 5);
        EXPECT_EQ(G.Cells(X, Y), Kept ? std::to_string(X) + "," + std::to_string(Y) : "")
            << X << "," << Y;
        EXPECT_EQ(G.Objects(X, Y), Kept ? &First : nullptr) << X << "," << Y;
      }
  }
}

TEST_F(GridCells, FewerCellsClampTheCurrentCellAndTheScrollPosition) {
  // Small bounds force the grid to scroll for the selection below; otherwise there would be no
  // scroll position to clamp.
  Grid.SetBounds(0, 0, 200, 100);
  Grid.SetColCount(50);
  Grid.SetRowCount(50);
  Grid.SetSelection({20, 30, 40, 45});
  ASSERT_GT(Grid.TopRow(), 30);
  Grid.SetColCount(10);
  Grid.SetRowCount(8);
  // Ten columns and eight rows end at column 9 and row 7. The current cell moves there, and the
  // selection shrinks to that one cell.
  EXPECT_EQ(Grid.Col(), 9);
  EXPECT_EQ(Grid.Row(), 7);
  EXPECT_EQ(Grid.Selection(), (TGridRect{9, 7, 9, 7}));
  EXPECT_LE(Grid.LeftCol(), 9);
  EXPECT_LE(Grid.TopRow(), 7);
  // The clamped scroll position must also leave the current cell in view, so its rectangle is not
  // empty.
  EXPECT_FALSE(IsRectEmpty(Grid.CellRect(Grid.Col(), Grid.Row())));
}

TEST_F(GridCells, FixedCountsStayBelowTheCounts) {
  struct Case {
    bool Cols;
    int Count;
    int Fixed;
    const char* Error;  // nullptr: accepted
  };
  // A fixed count may run from 0 to the count less one, so 4 of 5 is accepted and 5 of 5 is not. A
  // negative count fails with a different message from one that is too large.
  const Case Cases[] = {
      {true, 5, 4, nullptr},
      {true, 5, 5, "Fixed column count must be less than column count"},
      {true, 3, 7, "Fixed column count must be less than column count"},
      {true, 5, -1, "Grid index out of range"},
      {false, 5, 0, nullptr},
      {false, 2, 2, "Fixed row count must be less than row count"},
      {false, 5, -3, "Grid index out of range"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message()
                 << (C.Cols ? "columns " : "rows ") << C.Count << ", fixed " << C.Fixed);
    TStringGrid G(nullptr);
    C.Cols ? G.SetColCount(C.Count) : G.SetRowCount(C.Count);
    try {
      C.Cols ? G.SetFixedCols(C.Fixed) : G.SetFixedRows(C.Fixed);
      // Reached only if the setter did not throw, so a case that names an error fails here.
      EXPECT_EQ(C.Error, nullptr) << "no error";
      EXPECT_EQ(C.Cols ? G.FixedCols() : G.FixedRows(), C.Fixed);
    } catch (const EInvalidGridOperation& E) {
      ASSERT_NE(C.Error, nullptr) << E.Message();
      EXPECT_EQ(E.Message(), C.Error);
      // A refused value leaves the default of one fixed column or row.
      EXPECT_EQ(C.Cols ? G.FixedCols() : G.FixedRows(), 1) << "unchanged";
    }
  }
  // Fewer columns than the fixed ones lower the fixed count; a count below 1 is 1.
  TStringGrid G(nullptr);
  G.SetColCount(6);
  G.SetFixedCols(4);
  // Three columns leave room for at most two fixed ones, so the 4 drops to 2 without an error.
  G.SetColCount(3);
  EXPECT_EQ(G.FixedCols(), 2);
  // Zero is raised to 1, and with a single row the fixed count has to fall to 0 to stay below it.
  G.SetRowCount(0);
  EXPECT_EQ(G.RowCount(), 1);
  EXPECT_EQ(G.FixedRows(), 0);
  EXPECT_EQ(G.Row(), 0);
}

TEST_F(GridCells, MovingAColumnOrARowMovesItsCellsAndExtent) {
  Grid.SetColCount(6);
  Grid.SetRowCount(6);
  for (int I = 0; I < 6; ++I) Grid.SetCells(I, 0, "c" + std::to_string(I));
  // Starts at 1 because cell (0, 0) already holds "c0", which therefore heads both the row and the
  // column compared below.
  for (int I = 1; I < 6; ++I) Grid.SetCells(0, I, "r" + std::to_string(I));
  Grid.SetColWidths(2, 90);
  Grid.SetRowHeights(4, 40);
  Grid.SetObjects(2, 1, &First);
  std::vector<std::string> Moves;
  Grid.OnColumnMoved = [&](TObject* Sender, int From, int To) {
    EXPECT_EQ(Sender, &Grid);
    Moves.push_back("col " + std::to_string(From) + ">" + std::to_string(To));
  };
  Grid.OnRowMoved = [&](TObject*, int From, int To) {
    Moves.push_back("row " + std::to_string(From) + ">" + std::to_string(To));
  };
  Grid.SetCol(2);
  // The target is the index the column has afterwards: "c2" ends at 4, and "c3" and "c4" each
  // shift one place left.
  Grid.MoveColumn(2, 4);
  EXPECT_EQ(LinesOf(Grid.Rows(0)), (std::vector<AnsiString>{"c0", "c1", "c3", "c4", "c2", "c5"}));
  EXPECT_EQ(Grid.ColWidths(4), 90);
  // Column 3 has moved into this place and brought its default width of 64.
  EXPECT_EQ(Grid.ColWidths(2), 64);
  EXPECT_EQ(Grid.Objects(4, 1), &First);
  EXPECT_EQ(Grid.Col(), 4) << "the current cell stays with its column";

  // Moving backwards shifts the others the other way: "r4" lands at 1, and rows 1 to 3 each go
  // down by one.
  Grid.MoveRow(4, 1);
  EXPECT_EQ(LinesOf(Grid.Cols(0)), (std::vector<AnsiString>{"c0", "r4", "r1", "r2", "r3", "r5"}));
  EXPECT_EQ(Grid.RowHeights(1), 40);
  EXPECT_EQ(Moves, (std::vector<std::string>{"col 2>4", "row 4>1"}));
  // With six columns, 5 is the last valid target.
  EXPECT_THROW(Grid.MoveColumn(0, 6), EInvalidGridOperation);
  EXPECT_THROW(Grid.MoveRow(-1, 2), EInvalidGridOperation);
}

// ---------------------------------------------------------------------------------------------
// Layouts

class GridLayout : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterGridsClasses(); }
  TComponent Writer{nullptr};
  TComponent Reader{nullptr};
};

TEST_F(GridLayout, RegistrationCanBeRepeated) {
  RegisterGridsClasses();
  RegisterGridsClasses();
  EXPECT_EQ(FindClass("TStringGrid"), &TStringGrid::StaticClass());
  EXPECT_EQ(FindClass("TDrawGrid"), &TDrawGrid::StaticClass());
}

TEST_F(GridLayout, ADefaultGridStoresNoneOfItsGridProperties) {
  for (const bool Drawn : {false, true}) {
    // The writer owns both grids, so they live until the fixture is destroyed.
    TCustomGrid* G = Drawn ? static_cast<TCustomGrid*>(new TDrawGrid(&Writer))
                           : static_cast<TCustomGrid*>(new TStringGrid(&Writer));
    G->SetName(Drawn ? "DrawGrid1" : "StringGrid1");
    const AnsiString Text = WriteComponent(G);
    for (const char* Name :
         {"ColCount", "RowCount", "FixedCols", "FixedRows", "DefaultColWidth", "DefaultRowHeight",
          "DefaultDrawing", "GridLineWidth", "Options", "ScrollBars", "BorderStyle", "FixedColor",
          "Color", "TabStop", "ColWidths", "RowHeights"})
      EXPECT_EQ(Text.find(Name), AnsiString::npos) << Name << " in\n" << Text;
    // Size is written even for an untouched grid, which also shows that the text is not simply
    // empty.
    EXPECT_NE(Text.find("Width = 320"), AnsiString::npos) << Text;
    EXPECT_NE(Text.find("Height = 120"), AnsiString::npos) << Text;
  }
}

TEST_F(GridLayout, ChangedPropertiesSurviveARoundTripAndCellsAreNotStored) {
  auto* G = new TStringGrid(&Writer);
  G->SetName("Grid1");
  G->SetColCount(8);
  G->SetFixedCols(4);
  G->SetRowCount(3);
  G->SetFixedRows(2);
  G->SetDefaultColWidth(50);
  G->SetDefaultRowHeight(18);
  // Set after the defaults, so that this column and the row below differ from the rest and need to
  // be stored by themselves.
  G->SetColWidths(5, 90);
  // Zero is a valid height and must come back as 0, not as the default of 18.
  G->SetRowHeights(2, 0);
  G->SetGridLineWidth(2);
  G->SetOptions({goVertLine, goEditing, goTabs, goThumbTracking});
  G->SetFixedColor(clYellow);
  G->SetDefaultDrawing(false);
  G->SetScrollBars(ssVertical);
  G->SetBorderStyle(bsNone);
  G->SetTabStop(false);
  G->SetCells(5, 2, "not stored");

  const AnsiString Text = WriteComponent(G);
  EXPECT_EQ(Text.find("not stored"), AnsiString::npos) << Text;
  EXPECT_NE(Text.find("Options = [goVertLine, goEditing, goTabs, goThumbTracking]"),
            AnsiString::npos)
      << Text;
  // The fixed count is checked against the current count. Read first, six fixed columns of eight
  // would be refused, because a new grid has only five.
  EXPECT_LT(Text.find("ColCount"), Text.find("FixedCols")) << "the count is read first";
  EXPECT_LT(Text.find("RowCount"), Text.find("FixedRows")) << "the count is read first";

  auto* Read = dynamic_cast<TStringGrid*>(ReadComponent(Text, &Reader, nullptr));
  ASSERT_NE(Read, nullptr) << Text;
  EXPECT_EQ(Read->ColCount(), 8);
  EXPECT_EQ(Read->FixedCols(), 4);
  EXPECT_EQ(Read->RowCount(), 3);
  EXPECT_EQ(Read->FixedRows(), 2);
  EXPECT_EQ(Read->DefaultColWidth(), 50);
  EXPECT_EQ(Read->DefaultRowHeight(), 18);
  for (int C = 0; C < 8; ++C) EXPECT_EQ(Read->ColWidths(C), C == 5 ? 90 : 50) << C;
  for (int R = 0; R < 3; ++R) EXPECT_EQ(Read->RowHeights(R), R == 2 ? 0 : 18) << R;
  EXPECT_EQ(Read->GridLineWidth(), 2);
  EXPECT_EQ(Read->Options(), (TGridOptions{goVertLine, goEditing, goTabs, goThumbTracking}));
  EXPECT_EQ(Read->FixedColor(), clYellow);
  EXPECT_FALSE(Read->DefaultDrawing());
  EXPECT_EQ(Read->ScrollBars(), ssVertical);
  EXPECT_EQ(Read->BorderStyle(), bsNone);
  EXPECT_FALSE(Read->TabStop());
  EXPECT_EQ(Read->Cells(5, 2), "");
  // Writing the copy again must give the same text, which also catches a stored property that the
  // checks above leave out.
  EXPECT_EQ(WriteComponent(Read), Text);
}

TEST_F(GridLayout, ABadExtentListIsAReadError) {
  // The second entry is not a number, so reading has to fail instead of leaving a grid with part
  // of its widths.
  const char* Text =
      "object Grid1: TStringGrid\n"
      "  ColWidths = (\n"
      "    '64'\n"
      "    'wide')\n"
      "end\n";
  EXPECT_THROW(ReadComponent(Text, &Reader, nullptr), EReadError);
}

}  // namespace
