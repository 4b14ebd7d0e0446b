// Painting: only the cells in view are drawn, each with its rectangle and state, and the
// default drawing fills, lines and writes them.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "GridFixture.h"

namespace {

using platform_detail::GrabControl;

using TCellSet = std::set<std::pair<int, int>>;

// The fixture grabs the grid's window into one bitmap, and the tests judge either the calls made
// to OnDrawCell or the pixels left behind. PaintNoting and InView both give sets of (column, row)
// pairs, so the cells drawn can be compared directly with the cells that have a visible rectangle.
// Pixel reads whatever the last GrabControl put in Image, so a grab has to come before it, and
// again after each change to the grid.
class GridPaint : public GridTest {
 protected:
  // Paints the grid's window once, noting the cells drawn.
  TCellSet PaintNoting() {
    TCellSet Drawn;
    // A set's insert reports false for a pair it already holds, which is how a cell drawn twice in
    // one paint is noticed.
    Grid->OnDrawCell = [&](TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState) {
      EXPECT_EQ(Sender, Grid);
      EXPECT_TRUE(Drawn.insert({ACol, ARow}).second) << "drawn twice: " << ACol << ", " << ARow;
      EXPECT_EQ(Rect, Grid->CellRect(ACol, ARow)) << ACol << ", " << ARow;
    };
    GrabControl(Grid, &Image, clFuchsia);
    // The handler refers to the local set Drawn, so it is taken off before the function returns. A
    // later paint would otherwise write to a set that is gone.
    Grid->OnDrawCell = nullptr;
    return Drawn;
  }

  // The cells whose rectangles are not empty.
  TCellSet InView() const {
    // Columns are probed along row 0 and rows along column 0, and the two results are then
    // combined. For 1000 by 1000 cells that is 2000 rectangles instead of a million.
    std::set<int> Cols;
    std::set<int> Rows;
    for (int C = 0; C < Grid->ColCount(); ++C)
      if (!IsRectEmpty(Grid->CellRect(C, 0))) Cols.insert(C);
    for (int R = 0; R < Grid->RowCount(); ++R)
      if (!IsRectEmpty(Grid->CellRect(0, R))) Rows.insert(R);
    TCellSet Cells;
    for (int C : Cols)
      for (int R : Rows) Cells.insert({C, R});
    return Cells;
  }

  // A pixel of the grid's window at a point of its client area.
  TColor Pixel(TPoint P) {
    // CellRect counts from the client area while the grabbed image includes the border, so the
    // border's 2 pixels are added. With a border, client point (0, 0) is read at (2, 2).
    const int Edge = Grid->BorderStyle() == bsNone ? 0 : 2;
    return Image.Canvas()->Pixels(P.x + Edge, P.y + Edge);
  }

  TBitmap Image;
};

TEST_F(GridPaint, AMillionCellsPaintOnlyTheCellsInView) {
  Grid->SetColCount(1000);
  Grid->SetRowCount(1000);
  for (int R = 0; R < 1000; ++R) Grid->SetCells(1, R, "row " + std::to_string(R));
  struct Case {
    int LeftCol;
    int TopRow;
  };
  // The start, the middle and the last cell of the grid. The checks below read LeftCol and TopRow
  // back from the grid, so they still hold if it settles on a position other than the one asked
  // for.
  for (const Case& C : {Case{1, 1}, Case{500, 500}, Case{999, 999}}) {
    SCOPED_TRACE(testing::Message() << "scrolled to " << C.LeftCol << ", " << C.TopRow);
    Grid->SetLeftCol(C.LeftCol);
    Grid->SetTopRow(C.TopRow);
    const TCellSet Drawn = PaintNoting();
    EXPECT_EQ(Drawn, InView());
    // The fixed cells and the scrolled ones from the scroll position, a few of each.
    EXPECT_TRUE(Drawn.count({0, 0}));
    EXPECT_TRUE(Drawn.count({Grid->LeftCol(), Grid->TopRow()}));
    // The bounds allow one or two columns and rows more than the visible counts. With 5 visible
    // columns and 4 visible rows, between 6 * 5 = 30 and 7 * 6 = 42 cells may be drawn.
    EXPECT_LE(Drawn.size(),
              static_cast<size_t>((Grid->VisibleColCount() + 2) * (Grid->VisibleRowCount() + 2)));
    EXPECT_GE(Drawn.size(),
              static_cast<size_t>((Grid->VisibleColCount() + 1) * (Grid->VisibleRowCount() + 1)));
  }
}

TEST_F(GridPaint, EachCellIsDrawnWithItsState) {
  struct Case {
    const char* Name;
    // Added to the options every case shares.
    TGridOptions Extra;
    bool Focus;
    TGridCoord Cell;
    TGridDrawState State;
  };
  // The selection runs from (2, 2) to the current cell (3, 4).
  const Case Cases[] = {
      {"a fixed cell", {}, true, {0, 3}, {gdFixed}},
      {"the corner", {}, true, {0, 0}, {gdFixed}},
      {"a selected cell", {}, true, {2, 3}, {gdSelected}},
      {"the current cell", {}, true, {3, 4}, {gdFocused}},
      {"the current cell, drawn selected",
       {goDrawFocusSelected},
       true,
       {3, 4},
       {gdFocused, gdSelected}},
      {"the current cell without the focus", {}, false, {3, 4}, {}},
      {"outside the selection", {}, true, {4, 4}, {}},
      {"a whole row", {goRowSelect}, true, {5, 3}, {gdSelected}},
      {"the current cell of a selected row", {goRowSelect}, true, {3, 4}, {gdFocused, gdSelected}},
  };
  Form.Show();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The whole set is assigned for each case, so goRowSelect or goDrawFocusSelected does not
    // carry over into the next one.
    Grid->SetOptions(
        TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect} |
        C.Extra);
    if (C.Focus)
      Grid->SetFocus();
    else
      Next->SetFocus();
    platform_detail::ProcessEvents();
    // The expected states depend on the focus, so the test stops here if the focus did not go
    // where the case wants it.
    ASSERT_EQ(Grid->Focused(), C.Focus);
    Grid->SetSelection({2, 2, 3, 4});
    // The state is compared only inside the handler. Without this flag a cell that is never
    // painted would pass unnoticed.
    bool Seen = false;
    Grid->OnDrawCell = [&](TObject*, int ACol, int ARow, TRect, TGridDrawState State) {
      if (ACol != C.Cell.X || ARow != C.Cell.Y) return;
      Seen = true;
      EXPECT_EQ(State, C.State);
    };
    GrabControl(Grid, &Image);
    Grid->OnDrawCell = nullptr;
    EXPECT_TRUE(Seen);
  }
}

TEST_F(GridPaint, DefaultDrawingFillsTheCellsAndTheOwnerDrawsOverThem) {
  // Each colour tells who painted a pixel: yellow the fixed cells, white the others, red the
  // owner. The fuchsia handed to GrabControl remains where the grid paints nothing.
  Grid->SetFixedColor(clYellow);
  Grid->SetColor(clWhite);
  Grid->SetSelection({2, 2, 3, 3});
  // The owner marks (4, 4) with a red square in its corner.
  Grid->OnDrawCell = [this](TObject*, int ACol, int ARow, TRect R, TGridDrawState) {
    if (ACol != 4 || ARow != 4) return;
    Grid->Canvas()->Brush()->SetColor(clRed);
    Grid->Canvas()->FillRect(Bounds(R.Left, R.Top, 4, 4));
  };
  GrabControl(Grid, &Image, clFuchsia);
  EXPECT_EQ(Pixel(Middle(0, 2)), clYellow) << "a fixed cell";
  // clHighlight stands for a system colour, so it is turned into the RGB value that a pixel can be
  // compared with.
  EXPECT_EQ(Pixel(Middle(2, 2)), ColorToRGB(clHighlight)) << "selected";
  EXPECT_EQ(Pixel(Middle(3, 3)), clWhite) << "the current cell is not drawn selected";
  EXPECT_EQ(Pixel(Middle(5, 5)), clWhite);
  const TRect Marked = Grid->CellRect(4, 4);
  EXPECT_EQ(Pixel(Point(Marked.Left + 1, Marked.Top + 1)), clRed);
  // Beyond the last column and row, the grid's colour.
  Grid->SetColCount(3);
  Grid->SetRowCount(3);
  GrabControl(Grid, &Image, clFuchsia);
  EXPECT_EQ(Pixel(Point(Grid->ClientWidth() - 2, Grid->ClientHeight() - 2)), clWhite);

  // Without default drawing the grid leaves the cells to the owner.
  Grid->SetDefaultDrawing(false);
  GrabControl(Grid, &Image, clFuchsia);
  // One scrolled cell and one fixed cell, since both kinds are left to the owner.
  EXPECT_EQ(Pixel(Middle(2, 2)), clFuchsia);
  EXPECT_EQ(Pixel(Middle(0, 1)), clFuchsia);
}

TEST_F(GridPaint, TheLinesFollowTheOptions) {
  Grid->SetColor(clWhite);
  Grid->SetFixedColor(clYellow);
  // A cell's Right and Bottom lie just outside it, so a line of width 2 covers Right and Right +
  // 1. The checks read the second of these pixels, which a line of width 1 would not reach.
  Grid->SetGridLineWidth(2);
  struct Case {
    const char* Name;
    TGridOptions Options;
    TColor Between;       // between cells (2, 2) and (3, 2)
    TColor BetweenFixed;  // between fixed cells (0, 2) and (0, 3)
  };
  const Case Cases[] = {
      {"all lines",
       {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine},
       clSilver,
       ColorToRGB(clWindowFrame)},
      {"fixed lines only", {goFixedVertLine, goFixedHorzLine}, clWhite, ColorToRGB(clWindowFrame)},
      {"scrolled lines only", {goVertLine, goHorzLine}, clSilver, clYellow},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Grid->SetOptions(C.Options);
    GrabControl(Grid, &Image, clFuchsia);
    const TRect Cell = Grid->CellRect(2, 2);
    // Read at half the cell's height, away from the horizontal lines. The fixed line below is read
    // at half the cell's width for the same reason. Where a line is switched off, the colour of
    // the cells around it is expected.
    EXPECT_EQ(Pixel(Point(Cell.Right + 1, Middle(2, 2).y)), C.Between);
    const TRect Fixed = Grid->CellRect(0, 2);
    EXPECT_EQ(Pixel(Point(Middle(0, 2).x, Fixed.Bottom + 1)), C.BetweenFixed);
  }
}

TEST_F(GridPaint, AStringGridWritesItsCellsText) {
  Grid->SetColor(clWhite);
  // Counts every pixel of the cell that is not white. It therefore means text only in a cell with
  // a white background, neither fixed nor selected. The loops stop before Right and Bottom, which
  // leaves the grid lines out.
  auto InkIn = [this](int ACol, int ARow) {
    const TRect R = Grid->CellRect(ACol, ARow);
    int Ink = 0;
    for (int X = R.Left; X < R.Right; ++X)
      for (int Y = R.Top; Y < R.Bottom; ++Y)
        if (Pixel(Point(X, Y)) != clWhite) ++Ink;
    return Ink;
  };
  Grid->SetCells(3, 4, "Written");
  GrabControl(Grid, &Image, clFuchsia);
  // A loose lower bound, as the exact number of pixels depends on the font.
  EXPECT_GT(InkIn(3, 4), 20);
  EXPECT_EQ(InkIn(4, 4), 0);
  Grid->SetDefaultDrawing(false);
  Grid->SetCells(4, 4, "Filled by the owner");
  // The fill has to cover the whole cell, because any fuchsia left from the grab would count as
  // ink.
  Grid->OnDrawCell = [this](TObject*, int, int, TRect R, TGridDrawState) {
    Grid->Canvas()->Brush()->SetColor(clWhite);
    Grid->Canvas()->FillRect(R);
  };
  GrabControl(Grid, &Image, clFuchsia);
  EXPECT_EQ(InkIn(4, 4), 0) << "without default drawing the text is the owner's to draw";
}

}  // namespace
