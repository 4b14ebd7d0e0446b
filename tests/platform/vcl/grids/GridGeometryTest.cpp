// A grid's geometry: cell rectangles and hit testing with varying extents and scroll positions,
// the client area beside the scroll bars, and scrolling by keys, the program, the wheel and
// the scroll bars.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "GridFixture.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendMouse;
using platform_detail::TMouseAction;

// Ten columns and rows of uneven extents in a client area of 296 x 146 (no scroll bars):
//   columns 0..5 start at 0, 31, 82, 103, 174, 239 (widths 30, 50, 20, 70, 64, 64)
//   rows    0..6 start at 0, 21, 32, 57, 82, 107, 132 (heights 20, 10, 24, ...)
class GridGeometry : public testing::Test {
 protected:
  // Each column or row is followed by a one-pixel line, so an edge is the sum of the extents
  // before it plus one for each: column 3 starts at 31 + 51 + 21 = 103. Extents not set here stay
  // at the defaults, 64 wide and 24 high. With the bars off and a border of 2 on each side, 300 x
  // 150 leaves a client area of 296 x 146.
  void SetUp() override {
    Grid.SetScrollBars(ssNone);
    Grid.SetColCount(10);
    Grid.SetRowCount(10);
    Grid.SetBounds(0, 0, 300, 150);
    const int Widths[] = {30, 50, 20, 70};
    for (int C = 0; C < 4; ++C) Grid.SetColWidths(C, Widths[C]);
    Grid.SetRowHeights(0, 20);
    Grid.SetRowHeights(1, 10);
  }
  TStringGrid Grid{nullptr};
};

TEST_F(GridGeometry, TheClientAreaIsInsideTheBorder) {
  EXPECT_EQ(Grid.ClientRect(), Rect(0, 0, 296, 146));
  Grid.SetBorderStyle(bsNone);
  EXPECT_EQ(Grid.ClientRect(), Rect(0, 0, 300, 150));
}

// The fixed cells keep their place while the scrolled ones are laid out from the first scroll
// position. With LeftCol 3, column 3 takes the place right after the fixed column, 31 to 101, and
// column 4 starts at 102. A cell scrolled away, beyond the far edge or outside the grid gives an
// empty rectangle.
TEST_F(GridGeometry, CellRectsFollowTheExtentsAndTheScrollPosition) {
  struct Case {
    int LeftCol;
    int TopRow;
    int Col;
    int Row;
    TRect Expected;  // empty: not in view
  };
  // The last row fitting at TopRow 4 is 8, at 121 to 145. Row 9 would start at 146, the height of
  // the client area, so it counts as out of view.
  const Case Cases[] = {
      {1, 1, 0, 0, {0, 0, 30, 20}},
      {1, 1, 1, 1, {31, 21, 81, 31}},
      {1, 1, 3, 2, {103, 32, 173, 56}},
      {1, 1, 5, 6, {239, 132, 303, 156}},  // in view in part, not clipped
      {1, 1, 6, 1, {}},
      {1, 1, 1, 7, {}},
      {1, 1, 10, 0, {}},
      {1, 1, -1, 0, {}},
      {3, 4, 3, 4, {31, 21, 101, 45}},
      {3, 4, 0, 5, {0, 46, 30, 70}},
      {3, 4, 5, 0, {167, 0, 231, 20}},
      {3, 4, 6, 8, {232, 121, 296, 145}},
      {3, 4, 1, 1, {}},  // scrolled away
      {3, 4, 2, 4, {}},
      {3, 4, 7, 4, {}},
      {3, 4, 3, 9, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "scrolled to " << C.LeftCol << ", " << C.TopRow << ": cell "
                                    << C.Col << ", " << C.Row);
    Grid.SetLeftCol(C.LeftCol);
    Grid.SetTopRow(C.TopRow);
    // A scroll position may be held back to keep the last page full, so the test makes sure the
    // requested one was taken before it compares rectangles.
    ASSERT_EQ(Grid.LeftCol(), C.LeftCol);
    ASSERT_EQ(Grid.TopRow(), C.TopRow);
    EXPECT_EQ(Grid.CellRect(C.Col, C.Row), C.Expected);
  }
}

// A grid line belongs to the cell before it, so x = 30 is still column 0 and x = 31 is column 1. A
// point outside the client area gives -1 for both coordinates, even when just one of them is
// outside.
TEST_F(GridGeometry, MouseToCellFindsTheCellUnderAPoint) {
  struct Case {
    int LeftCol;
    int TopRow;
    int X;
    int Y;
    TGridCoord Expected;
  };
  const Case Cases[] = {
      {1, 1, 0, 0, {0, 0}},      {1, 1, 29, 19, {0, 0}},   {1, 1, 30, 20, {0, 0}},  // the lines
      {1, 1, 31, 21, {1, 1}},    {1, 1, 101, 40, {2, 2}},  {1, 1, 102, 56, {2, 2}},
      {1, 1, 103, 57, {3, 3}},   {1, 1, 295, 145, {5, 6}}, {1, 1, 296, 10, {-1, -1}},
      {1, 1, 10, 146, {-1, -1}}, {1, 1, -1, 5, {-1, -1}},  {3, 4, 40, 30, {3, 4}},
      {3, 4, 10, 50, {0, 5}},    {3, 4, 101, 10, {3, 0}},  {3, 4, 102, 10, {4, 0}},
      {3, 4, 240, 144, {6, 8}},  {3, 4, 240, 145, {6, 8}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message()
                 << "scrolled to " << C.LeftCol << ", " << C.TopRow << ": " << C.X << ", " << C.Y);
    Grid.SetLeftCol(C.LeftCol);
    Grid.SetTopRow(C.TopRow);
    // Neither 99 is a valid answer, so a call that left its output arguments alone would fail even
    // where -1 is expected.
    int Col = 99;
    int Row = 99;
    Grid.MouseToCell(C.X, C.Y, Col, Row);
    EXPECT_EQ((TGridCoord{Col, Row}), C.Expected);
    EXPECT_EQ(Grid.MouseCoord(C.X, C.Y), C.Expected);
    // A point inside a cell's rectangle is that cell.
    if (C.Expected.X >= 0) {
      // The left and top edges are part of the cell. The points that hit no cell are skipped,
      // since -1, -1 has no rectangle to test.
      const TRect R = Grid.CellRect(C.Expected.X, C.Expected.Y);
      EXPECT_EQ(Grid.MouseCoord(R.Left, R.Top), C.Expected);
    }
  }
}

// Column 5 runs from 239 to 303 and row 6 from 132 to 156, both past the 296 x 146 client area, so
// neither is counted. The fixed column and row are not counted either.
TEST_F(GridGeometry, VisibleCountsCountTheWhollyShownScrolledCells) {
  EXPECT_EQ(Grid.VisibleColCount(), 4);  // 1..4; 5 is cut
  EXPECT_EQ(Grid.VisibleRowCount(), 5);  // 1..5; 6 is cut
  Grid.SetLeftCol(3);
  Grid.SetTopRow(4);
  EXPECT_EQ(Grid.VisibleColCount(), 4);  // 3..6 end at 296
  EXPECT_EQ(Grid.VisibleRowCount(), 5);  // 4..8
  // The last page stays full: scrolling further stops at the last scroll position.
  Grid.SetTopRow(9);
  // Rows 5 to 9 take 5 * 25 pixels after the 21 of the fixed row, which is exactly 146, so 5 is
  // the last top row.
  EXPECT_EQ(Grid.TopRow(), 5);
  Grid.SetLeftCol(100);
  // Columns 6 to 9 need 31 + 4 * 65 = 291 pixels and fit in 296; starting at column 5 would need
  // 356.
  EXPECT_EQ(Grid.LeftCol(), 6);
  Grid.SetTopRow(0);
  EXPECT_EQ(Grid.TopRow(), 1) << "never a fixed row";
  // Zero-width columns take no room and have no rectangle.
  Grid.SetLeftCol(1);
  Grid.SetColWidths(1, 0);
  EXPECT_TRUE(IsRectEmpty(Grid.CellRect(1, 1)));
  // The hidden column still has its line: 31 + 0 + 1 = 32.
  EXPECT_EQ(Grid.CellRect(2, 1).Left, 32);
}

// The two bars depend on each other: one that shows takes 16 pixels from the room of the other
// direction and can make the second one necessary. The metrics are set here because this test does
// not use the fixture that sets them.
TEST(GridScrollBars, ABarShowsOnlyWhileThereIsSomethingToScroll) {
  SetSystemMetricForTest(SM_CXVSCROLL, 16);
  SetSystemMetricForTest(SM_CYHSCROLL, 16);
  struct Case {
    const char* Name;
    int Cols;
    int Rows;
    int Width;
    int Height;
    TScrollStyle Bars;
    TBorderStyle Border;
    TRect Client;
  };
  // Five default columns need 5 * 65 = 325 pixels and five default rows 5 * 25 = 125. A width of
  // 329 leaves 325 inside the border, an exact fit. A sixth row needs 150 of the 126 pixels there,
  // so the vertical bar shows, the width drops to 309 and the horizontal bar must follow.
  const Case Cases[] = {
      {"the default grid needs both", 5, 5, 320, 120, ssBoth, bsSingle, {0, 0, 300, 100}},
      {"everything fits", 5, 5, 330, 130, ssBoth, bsSingle, {0, 0, 326, 126}},
      {"rows only", 3, 10, 300, 120, ssBoth, bsSingle, {0, 0, 280, 116}},
      {"no bars allowed", 10, 10, 320, 120, ssNone, bsSingle, {0, 0, 316, 116}},
      {"horizontal only", 10, 10, 320, 120, ssHorizontal, bsSingle, {0, 0, 316, 100}},
      {"vertical only", 10, 10, 320, 120, ssVertical, bsSingle, {0, 0, 300, 116}},
      {"the vertical bar narrows the columns", 5, 6, 329, 130, ssBoth, bsSingle, {0, 0, 309, 110}},
      {"which fit without it", 5, 5, 329, 130, ssBoth, bsSingle, {0, 0, 325, 126}},
      {"no border", 5, 5, 325, 125, ssBoth, bsNone, {0, 0, 325, 125}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TStringGrid Grid(nullptr);
    Grid.SetScrollBars(C.Bars);
    Grid.SetBorderStyle(C.Border);
    Grid.SetColCount(C.Cols);
    Grid.SetRowCount(C.Rows);
    Grid.SetBounds(0, 0, C.Width, C.Height);
    EXPECT_EQ(Grid.ClientRect(), C.Client);
    EXPECT_EQ(Grid.ClientWidth(), C.Client.Width());
  }
}

// ---------------------------------------------------------------------------------------------
// Scrolling

class GridScrolling : public GridTest {
 protected:
  // The client area is 380 wide with both bars, and the fixed column with its line takes 65.
  // Column 7 at 300 therefore just fits in the remaining 315, but with no other whole column
  // beside it.
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetColCount(100);
    Grid->SetRowCount(100);
    Grid->SetColWidths(7, 300);
  }

  // Whether the current cell lies wholly in the scrolled part of the client area.
  ::testing::AssertionResult CurrentInView() const {
    // CellRect does not clip a cell that is partly in view, so comparing its right and bottom
    // edges with the client area finds a cell that is cut off. The strict comparison with the
    // fixed cell allows for the line between them: the first scrolled column starts at 65 where
    // the fixed one ends at 64.
    const TRect R = Grid->CellRect(Grid->Col(), Grid->Row());
    const TRect Fixed = Grid->CellRect(0, 0);
    const TRect C = Grid->ClientRect();
    if (!IsRectEmpty(R) && R.Left > Fixed.Right && R.Top > Fixed.Bottom && R.Right <= C.Right &&
        R.Bottom <= C.Bottom)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cell " << Current() << " at " << R << " in " << C;
  }
};

// The steps form one journey, each starting where the one before ended. Thirty times down leads to
// row 31, six times right onto the wide column 7, and the last key returns to the first scrolled
// cell.
TEST_F(GridScrolling, MovingTheCurrentCellScrollsItIntoView) {
  Show();
  struct Step {
    const char* Name;
    unsigned short Key;
    TShiftState Shift;
    int Times;
  };
  const Step Steps[] = {{"down", VK_DOWN, {}, 30},
                        {"right onto the wide column", VK_RIGHT, {}, 6},
                        {"past it", VK_RIGHT, {}, 3},
                        {"page down", VK_NEXT, {}, 5},
                        {"end", VK_END, {}, 1},
                        {"home", VK_HOME, {}, 1},
                        {"ctrl+end", VK_END, {ssCtrl}, 1},
                        {"page up", VK_PRIOR, {}, 4},
                        {"up", VK_UP, {}, 20},
                        {"ctrl+left", VK_LEFT, {ssCtrl}, 3},
                        {"ctrl+home", VK_HOME, {ssCtrl}, 1}};
  for (const Step& S : Steps) {
    for (int I = 0; I < S.Times; ++I) {
      Key(S.Key, S.Shift);
      // The check follows each key press, not each step, so a cell that is out of view only
      // halfway through a step is noticed too.
      EXPECT_TRUE(CurrentInView()) << S.Name << " " << I + 1;
    }
  }
  EXPECT_EQ(Current(), (TGridCoord{1, 1}));
  EXPECT_EQ(Grid->TopRow(), 1);
  EXPECT_EQ(Grid->LeftCol(), 1);
}

// The form is never shown here: scrolling to the current cell does not depend on the window being
// visible.
TEST_F(GridScrolling, SettingTheCurrentCellScrollsItIntoView) {
  Grid->SetRow(80);
  EXPECT_TRUE(CurrentInView());
  Grid->SetCol(60);
  EXPECT_TRUE(CurrentInView());
  Grid->SetCol(7);
  EXPECT_TRUE(CurrentInView());
  EXPECT_EQ(Grid->LeftCol(), 7);
  // The right and bottom of the rectangle become the current cell, so the view has to follow 95,
  // 99 and not the corner at 90, 95.
  Grid->SetSelection({90, 95, 95, 99});
  EXPECT_TRUE(CurrentInView());
  EXPECT_EQ(Current(), (TGridCoord{95, 99}));
  // A column wider than the room shows from its start.
  Grid->SetColWidths(50, 1000);
  Grid->SetCol(50);
  // With 1000 pixels in a room of 315 the cell cannot be wholly in view, so CurrentInView would
  // fail and the scroll position is checked instead.
  EXPECT_EQ(Grid->LeftCol(), 50);
}

// The view has room for (180 - 25) / 25, that is 6 whole rows. Page down takes row 3 to 9 and the
// top row from 1 to 7, so the cell keeps its place in the view. With Ctrl the cell moves within
// the page, first to row 12 and then to row 7.
TEST_F(GridScrolling, PageDownMovesTheViewAndTheCellByAPage) {
  Show();
  Grid->SetRow(3);
  const int Page = Grid->VisibleRowCount();
  ASSERT_EQ(Page, 6);
  Key(VK_NEXT);
  EXPECT_EQ(Grid->Row(), 3 + Page);
  EXPECT_EQ(Grid->TopRow(), 1 + Page);
  Key(VK_NEXT, {ssCtrl});
  EXPECT_EQ(Grid->Row(), Grid->TopRow() + Page - 1) << "the last row in view";
  Key(VK_PRIOR, {ssCtrl});
  EXPECT_EQ(Grid->Row(), Grid->TopRow()) << "the first row in view";
}

TEST_F(GridScrolling, TheWheelScrollsThreeLinesANotch) {
  int Changes = 0;
  Grid->OnTopLeftChanged = [&](TObject* Sender) {
    EXPECT_EQ(Sender, Grid);
    ++Changes;
  };
  auto Wheel = [this](int Delta, unsigned Keys = 0) {
    // The message carries the wheel's movement in the high word of its first parameter and the key
    // flags in the low word. Going through 16 unsigned bits keeps a negative movement inside that
    // word: -120 becomes 0xFF88.
    const auto High = static_cast<std::intptr_t>(static_cast<std::uint16_t>(Delta)) << 16;
    Grid->Perform(WM_MOUSEWHEEL, High | static_cast<std::intptr_t>(Keys), MakeMouseLParam(20, 20));
  };
  Wheel(-120);
  EXPECT_EQ(Grid->TopRow(), 4);
  for (int I = 0; I < 3; ++I) Wheel(-40);  // a finer wheel, a line at a time
  EXPECT_EQ(Grid->TopRow(), 7);
  Wheel(240);
  EXPECT_EQ(Grid->TopRow(), 1);
  Wheel(-120, MK_SHIFT);
  EXPECT_EQ(Grid->LeftCol(), 4);
  EXPECT_EQ(Grid->TopRow(), 1);
  // One change for the first notch, three for the fine steps, one for the two notches back and one
  // for the sideways scroll: a notch of three lines is reported once.
  EXPECT_EQ(Changes, 6);
  EXPECT_EQ(Current(), (TGridCoord{1, 1})) << "the wheel leaves the current cell";
  // An owner who handles the wheel keeps the grid still.
  Grid->OnMouseWheel = [](TObject*, TShiftState, int, TPoint, bool& Handled) { Handled = true; };
  Wheel(-120);
  EXPECT_EQ(Grid->TopRow(), 1);
}

TEST_F(GridScrolling, TheScrollBarsScrollTheGrid) {
  Show();
  const TRect C = Grid->ClientRect();
  ASSERT_EQ(C, Rect(0, 0, 380, 180));
  const int Edge = 2;
  // These points count from the window's corner, border included, because the bars lie outside the
  // client area. The fixture's Mouse adds the border itself and is not used here.
  auto ClickWindow = [this](int X, int Y) {
    SendMouse(Grid, TMouseAction::Press, X, Y);
    SendMouse(Grid, TMouseAction::Release, X, Y);
  };
  // The arrows at the ends of the bars.
  ClickWindow(Edge + C.Right + 8, Edge + C.Bottom - 8);
  EXPECT_EQ(Grid->TopRow(), 2);
  ClickWindow(Edge + C.Right - 8, Edge + C.Bottom + 8);
  EXPECT_EQ(Grid->LeftCol(), 2);
  // The trough below the box: a page.
  ClickWindow(Edge + C.Right + 8, Edge + C.Bottom - 24);
  // The point is 24 pixels above the bar's end, past the 16 of the arrow, and with 100 rows the
  // box is still near the top. The page is 6 rows, so the top row goes from 2 to 8.
  EXPECT_EQ(Grid->TopRow(), 2 + Grid->VisibleRowCount());
  EXPECT_EQ(Current(), (TGridCoord{1, 1}));
}

TEST_F(GridScrolling, WithoutThumbTrackingTheGridFollowsTheBoxWhenItIsLetGo) {
  Show();
  const TRect C = Grid->ClientRect();
  const int X = 2 + C.Right + 8;
  const int BoxY = 2 + 16 + 3;  // just below the up arrow
  for (const bool Tracking : {false, true}) {
    SCOPED_TRACE(Tracking ? "tracking" : "not tracking");
    // Each pass needs the box back at the top, or the press at BoxY would miss it.
    Grid->SetTopRow(1);
    Grid->SetOptions(Tracking ? Grid->Options() << goThumbTracking
                              : Grid->Options() >> goThumbTracking);
    SendMouse(Grid, TMouseAction::Press, X, BoxY);
    SendMouse(Grid, TMouseAction::Move, X, BoxY + 40);
    if (Tracking)
      EXPECT_GT(Grid->TopRow(), 1);
    else
      EXPECT_EQ(Grid->TopRow(), 1);
    // Letting go applies the box's position in both modes; without tracking this is the first time
    // the view moves.
    SendMouse(Grid, TMouseAction::Release, X, BoxY + 40);
    EXPECT_GT(Grid->TopRow(), 1);
  }
}

// The pointer is moved below the client area once and then held still, so the further scrolling
// comes from processing events and not from mouse input.
TEST_F(GridScrolling, DraggingBeyondTheCellsScrollsAndSelectsOn) {
  Show();
  Mouse(TMouseAction::Press, Middle(2, 2));
  Mouse(TMouseAction::Move, Point(Middle(2, 2).x, Grid->ClientHeight() + 10));
  // The time limit turns a grid that does not scroll into a failed check instead of an endless
  // loop.
  const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (Grid->TopRow() < 4 && std::chrono::steady_clock::now() < Until) ProcessEvents();
  Mouse(TMouseAction::Release, Point(Middle(2, 2).x, Grid->ClientHeight() + 10));
  EXPECT_GE(Grid->TopRow(), 4);
  const TGridRect S = Grid->Selection();
  EXPECT_EQ(S.Top, 2);
  EXPECT_EQ(S.Left, 2);
  // At the start row 7 is the last one in view, and only in part, so a larger bottom row shows
  // that the selection grew along with the scrolling. Its anchor stays at 2, 2.
  EXPECT_GT(S.Bottom, 7);
  EXPECT_EQ(Grid->Row(), S.Bottom);
}

}  // namespace
