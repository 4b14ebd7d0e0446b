// A grid under the keyboard and the mouse: moving the current cell (never into a fixed cell),
// the owner's veto, range selection, and sizing and moving columns and rows by dragging.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridFixture.h"

namespace {

using platform_detail::TMouseAction;

// The fixture's grid has ten columns and rows; 4 scrolled columns and 6 scrolled rows show.
class GridKeys : public GridTest {};

// Each case puts the current cell at From, sends one key and compares where the cell lands. A move
// that would leave the scrolled cells stops at their edge, while Tab goes on to the neighbouring
// row.
TEST_F(GridKeys, KeysMoveTheCurrentCellButNeverOntoAFixedCell) {
  struct Case {
    int Fixed;  // fixed columns and rows
    TGridCoord From;
    unsigned short Key;
    TShiftState Shift;
    TGridOptions Extra;
    TGridCoord To;
  };
  const TGridOptions Tabs{goTabs};
  // A page is 6 rows: page down takes row 2 to 8, and from 8 it stops at the last row, 9. Tab from
  // column 9 wraps to the first scrolled column of the next row, which is 2 when two columns are
  // fixed. With goRowSelect, Home and End change the row and keep the column.
  const Case Cases[] = {
      {1, {1, 1}, VK_UP, {}, {}, {1, 1}},
      {1, {1, 1}, VK_LEFT, {}, {}, {1, 1}},
      {2, {2, 2}, VK_UP, {}, {}, {2, 2}},
      {2, {2, 2}, VK_LEFT, {}, {}, {2, 2}},
      {1, {3, 3}, VK_UP, {}, {}, {3, 2}},
      {1, {3, 3}, VK_DOWN, {}, {}, {3, 4}},
      {1, {3, 3}, VK_RIGHT, {}, {}, {4, 3}},
      {1, {3, 3}, VK_LEFT, {}, {}, {2, 3}},
      {1, {9, 9}, VK_DOWN, {}, {}, {9, 9}},
      {1, {9, 9}, VK_RIGHT, {}, {}, {9, 9}},
      {1, {5, 5}, VK_HOME, {}, {}, {1, 5}},
      {2, {5, 5}, VK_HOME, {}, {}, {2, 5}},
      {1, {5, 5}, VK_END, {}, {}, {9, 5}},
      {1, {5, 5}, VK_HOME, {ssCtrl}, {}, {1, 1}},
      {2, {5, 5}, VK_HOME, {ssCtrl}, {}, {2, 2}},
      {1, {5, 5}, VK_END, {ssCtrl}, {}, {9, 9}},
      {1, {3, 2}, VK_NEXT, {}, {}, {3, 8}},
      {1, {3, 8}, VK_NEXT, {}, {}, {3, 9}},
      {1, {3, 9}, VK_PRIOR, {}, {}, {3, 3}},
      {1, {3, 3}, VK_PRIOR, {}, {}, {3, 1}},
      {1, {3, 3}, VK_TAB, {}, Tabs, {4, 3}},
      {1, {9, 3}, VK_TAB, {}, Tabs, {1, 4}},
      {2, {9, 3}, VK_TAB, {}, Tabs, {2, 4}},
      {1, {3, 3}, VK_TAB, {ssShift}, Tabs, {2, 3}},
      {1, {1, 4}, VK_TAB, {ssShift}, Tabs, {9, 3}},
      {1, {3, 3}, VK_DOWN, {}, {goRowSelect}, {3, 4}},
      {1, {3, 5}, VK_HOME, {}, {goRowSelect}, {3, 1}},
      {1, {3, 5}, VK_END, {}, {goRowSelect}, {3, 9}},
      {1, {3, 5}, VK_RIGHT, {}, {goRowSelect}, {3, 5}},  // scrolls instead
  };
  Show();
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "fixed " << C.Fixed << ", from " << C.From << ", key "
                                    << C.Key << (C.Shift.Empty() ? "" : " with a modifier"));
    // The options are replaced and not added to, so goTabs or goRowSelect from one case does not
    // reach the next.
    Grid->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine} |
                     C.Extra);
    Grid->SetFixedCols(C.Fixed);
    Grid->SetFixedRows(C.Fixed);
    // A selection of one cell sets both the current cell and the anchor. The check after it keeps
    // a wrong start from being taken for a wrong move.
    Grid->SetSelection({C.From.X, C.From.Y, C.From.X, C.From.Y});
    ASSERT_EQ(Current(), C.From);
    Key(C.Key, C.Shift);
    EXPECT_EQ(Current(), C.To);
    EXPECT_TRUE(Grid->Focused());
    EXPECT_GE(Grid->Selection().Left, C.Fixed);
    EXPECT_GE(Grid->Selection().Top, C.Fixed);
  }
}

// As the whole row is selected, left and right have no cell to move to and change LeftCol by one
// instead. The selection spans the scrolled columns 1 to 9 without the fixed one, and Shift
// extends it by whole rows.
TEST_F(GridKeys, WithRowSelectTheSideKeysScrollAndTheSelectionIsTheRow) {
  Grid->SetOptions(Grid->Options() << goRowSelect);
  Show();
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(Grid->LeftCol(), 3);
  EXPECT_EQ(Current(), (TGridCoord{1, 1}));
  Key(VK_LEFT);
  EXPECT_EQ(Grid->LeftCol(), 2);
  Key(VK_DOWN);
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 2, 9, 2}));
  Key(VK_DOWN, {ssShift});
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 2, 9, 3}));
}

// The grid and the button are the only controls on the form, so both Tab and Shift+Tab out of the
// grid end on the button. The focus has to be put back before each further key, since the one
// before took it away.
TEST_F(GridKeys, TabLeavesTheGridWithoutGoTabsAndBeyondItsEnds) {
  Show();
  Key(VK_TAB);
  EXPECT_TRUE(Next->Focused()) << "without goTabs, Tab is the form's";
  Grid->SetOptions(Grid->Options() << goTabs);
  Grid->SetFocus();
  Grid->SetSelection({9, 9, 9, 9});
  Key(VK_TAB);
  EXPECT_TRUE(Next->Focused()) << "after the last cell";
  EXPECT_EQ(Current(), (TGridCoord{9, 9}));
  Grid->SetFocus();
  Grid->SetSelection({1, 1, 1, 1});
  Key(VK_TAB, {ssShift});
  EXPECT_TRUE(Next->Focused()) << "before the first cell";
}

// The selection is the rectangle between the anchor and the current cell, in whichever direction
// they lie. From the anchor 2, 2, one step right and two down give 2, 2 to 3, 4; Ctrl+Home with
// Shift then moves the cell to 1, 1 and the anchor becomes the bottom right corner.
TEST_F(GridKeys, ShiftWithAMoveExtendsTheSelectionFromItsAnchor) {
  Show();
  Grid->SetSelection({2, 2, 2, 2});
  Key(VK_RIGHT, {ssShift});
  Key(VK_DOWN, {ssShift});
  Key(VK_DOWN, {ssShift});
  EXPECT_EQ(Grid->Selection(), (TGridRect{2, 2, 3, 4}));
  EXPECT_EQ(Current(), (TGridCoord{3, 4}));
  Key(VK_HOME, {ssShift, ssCtrl});
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 2, 2})) << "the anchor stays where it was";
  Key(VK_RIGHT);
  EXPECT_EQ(Grid->Selection(), (TGridRect{2, 1, 2, 1})) << "a plain move collapses it";

  Grid->SetOptions(Grid->Options() >> goRangeSelect);
  // With the option gone, Shift makes no difference: the cell goes from 2, 1 to 2, 2 and takes the
  // selection with it.
  Key(VK_DOWN, {ssShift});
  EXPECT_EQ(Grid->Selection(), (TGridRect{2, 2, 2, 2})) << "without goRangeSelect it moves";
}

TEST_F(GridKeys, TheSelectionSetByTheProgramIsClampedToTheScrolledCells) {
  Grid->SetSelection({0, 0, 3, 2});
  EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 3, 2}));
  EXPECT_EQ(Current(), (TGridCoord{3, 2}));
  // Each edge is clamped and the sides are put in order: columns 12 and 4 become 4 to 9, rows 8
  // and 30 become 8 to 9.
  Grid->SetSelection({12, 8, 4, 30});
  EXPECT_EQ(Grid->Selection(), (TGridRect{4, 8, 9, 9}));
  // Unlike a selection, a single column or row out of range is not clamped but raises an
  // exception, both for a fixed one and for 10, one past the last.
  EXPECT_THROW(Grid->SetCol(0), EInvalidGridOperation) << "a fixed column";
  EXPECT_THROW(Grid->SetRow(10), EInvalidGridOperation);
}

// ---------------------------------------------------------------------------------------------
// The owner's veto

class GridVeto : public GridTest {
 protected:
  // Just the cell 4, 4 is refused. Asked keeps the cells in the order the grid asked about them,
  // so a test can tell a refusal from a question that was never put.
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetOptions(Grid->Options() << goTabs);
    Grid->OnSelectCell = [this](TObject* Sender, int ACol, int ARow, bool& CanSelect) {
      EXPECT_EQ(Sender, Grid);
      Asked.push_back({ACol, ARow});
      CanSelect = !(ACol == 4 && ARow == 4);
    };
  }
  std::vector<TGridCoord> Asked;
};

TEST_F(GridVeto, ARefusedCellStaysUnselectedWhicheverWayItIsReached) {
  struct Case {
    // The function gets the fixture because the table is built without capturing it; Key is static
    // and needs no object.
    const char* Name;
    std::function<void(GridVeto&)> Reach;
  };
  const Case Cases[] = {
      {"right", [](GridVeto&) { Key(VK_RIGHT); }},
      {"tab", [](GridVeto&) { Key(VK_TAB); }},
      {"shift+right", [](GridVeto&) { Key(VK_RIGHT, {ssShift}); }},
      {"click", [](GridVeto& T) { T.Click(T.Middle(4, 4)); }},
      {"Col", [](GridVeto& T) { T.Grid->SetCol(4); }},
  };
  Show();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The start is the left neighbour of the refused cell, so a single step right or a Tab leads
    // straight to it.
    Grid->SetSelection({3, 4, 3, 4});
    // Clearing after the selection is set leaves only the questions raised by the attempt itself.
    Asked.clear();
    C.Reach(*this);
    // The owner is asked exactly once for an attempt, and the grid does not try another cell after
    // the refusal.
    EXPECT_EQ(Asked, (std::vector<TGridCoord>{{4, 4}}));
    EXPECT_EQ(Current(), (TGridCoord{3, 4}));
    EXPECT_EQ(Grid->Selection(), (TGridRect{3, 4, 3, 4}));
  }
  // Other cells are let through.
  Asked.clear();
  Key(VK_DOWN);
  EXPECT_EQ(Asked, (std::vector<TGridCoord>{{3, 5}}));
  EXPECT_EQ(Current(), (TGridCoord{3, 5}));
}

// OnClick follows the current cell and not the mouse button: a key that moves the cell raises it,
// while a click on the cell that is already current, or on a refused one, does not.
TEST_F(GridVeto, TheCurrentCellMovingRaisesOnClick) {
  int Clicks = 0;
  Grid->OnClick = [&](TObject*) { ++Clicks; };
  Show();
  Key(VK_DOWN);
  EXPECT_EQ(Clicks, 1);
  Click(Middle(2, 2));
  EXPECT_EQ(Clicks, 2);
  Click(Middle(2, 2));
  EXPECT_EQ(Clicks, 2) << "the cell did not move";
  Click(Middle(4, 4));
  EXPECT_EQ(Clicks, 2) << "refused";
  int Doubles = 0;
  Grid->OnDblClick = [&](TObject*) { ++Doubles; };
  Mouse(TMouseAction::DoubleClick, Middle(2, 2));
  Mouse(TMouseAction::Release, Middle(2, 2));
  EXPECT_EQ(Doubles, 1);
}

// ---------------------------------------------------------------------------------------------
// The mouse

class GridMouse : public GridTest {};

// A press sets the anchor and a drag moves the opposite corner, so dragging from 4, 5 back to 2, 3
// selects the same kind of range with the current cell at its top left. Over the fixed cells the
// drag is held at the first scrolled cell.
TEST_F(GridMouse, ClicksAndDragsSelect) {
  struct Case {
    const char* Name;
    TGridOptions Options;
    std::function<void(GridMouse&)> Act;
    TGridRect Selection;
    TGridCoord Current;
  };
  // Without goRangeSelect the selection has no separate anchor and is just the cell last reached,
  // both for a drag and for Shift with a click.
  const TGridOptions Plain{goVertLine, goHorzLine};
  const TGridOptions Range{goVertLine, goHorzLine, goRangeSelect};
  const Case Cases[] = {
      {"click", Range, [](GridMouse& T) { T.Click(T.Middle(3, 2)); }, {3, 2, 3, 2}, {3, 2}},
      {"drag",
       Range,
       [](GridMouse& T) { T.Drag(T.Middle(2, 2), T.Middle(4, 5)); },
       {2, 2, 4, 5},
       {4, 5}},
      {"drag back",
       Range,
       [](GridMouse& T) { T.Drag(T.Middle(4, 5), T.Middle(2, 3)); },
       {2, 3, 4, 5},
       {2, 3}},
      {"shift+click",
       Range,
       [](GridMouse& T) {
         T.Click(T.Middle(2, 2));
         T.Click(T.Middle(3, 4), {ssShift});
       },
       {2, 2, 3, 4},
       {3, 4}},
      {"drag onto the fixed cells",
       Range,
       [](GridMouse& T) { T.Drag(T.Middle(3, 3), T.Middle(0, 0)); },
       {1, 1, 3, 3},
       {1, 1}},
      {"drag without goRangeSelect",
       Plain,
       [](GridMouse& T) { T.Drag(T.Middle(2, 2), T.Middle(4, 5)); },
       {4, 5, 4, 5},
       {4, 5}},
      {"shift+click without goRangeSelect",
       Plain,
       [](GridMouse& T) {
         T.Click(T.Middle(2, 2));
         T.Click(T.Middle(3, 4), {ssShift});
       },
       {3, 4, 3, 4},
       {3, 4}},
      {"a fixed cell takes no click",
       Range,
       [](GridMouse& T) { T.Click(T.Middle(3, 0)); },
       {1, 1, 1, 1},
       {1, 1}},
      {"row select",
       TGridOptions{goRowSelect},
       [](GridMouse& T) { T.Click(T.Middle(3, 2)); },
       {1, 2, 9, 2},
       {3, 2}},
  };
  Show();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The options are set before the action runs, and the actions compute their points with Middle
    // only then, so the points fit the layout these options give.
    Grid->SetOptions(C.Options);
    Grid->SetSelection({1, 1, 1, 1});
    C.Act(*this);
    EXPECT_EQ(Grid->Selection(), C.Selection);
    EXPECT_EQ(Current(), C.Current);
    // The release has to end whatever the press began, or the grid would still be selecting in the
    // next case.
    EXPECT_EQ(Grid->GridState(), gsNormal);
  }
}

TEST_F(GridMouse, ClickingAGridGivesItTheFocus) {
  Show();
  Next->SetFocus();
  ASSERT_FALSE(Grid->Focused());
  Click(Middle(2, 2));
  EXPECT_TRUE(Grid->Focused());
}

// The line after a column or row is the handle for sizing it. It works only within the fixed cells
// and with the matching option, and the new extent is the old one plus the distance dragged: 64 +
// 30 = 94. Dragging past the start gives 0 and not a negative width.
TEST_F(GridMouse, DraggingALineInTheFixedCellsSizesItsColumnOrRow) {
  struct Case {
    const char* Name;
    TGridOptions Options;
    bool Column;
    int Index;
    int Along;  // where the press is along the line: inside the fixed cells or not
    int By;
    int Expected;
  };
  // The fixed row is 24 high and the fixed column 64 wide. For a column, 10 is therefore inside
  // the fixed row and 60 below it; for a row, 20 is inside the fixed column and 100 beside it.
  const Case Cases[] = {
      {"widen a column", {goColSizing}, true, 2, 10, 30, 94},
      {"narrow a column", {goColSizing}, true, 2, 10, -20, 44},
      {"past its start", {goColSizing}, true, 2, 10, -200, 0},
      {"a fixed column", {goColSizing}, true, 0, 10, 16, 80},
      {"not without goColSizing", {goRowSizing}, true, 2, 10, 30, 64},
      {"not outside the fixed rows", {goColSizing}, true, 2, 60, 30, 64},
      {"a row", {goRowSizing}, false, 3, 20, 16, 40},
      {"not without goRowSizing", {goColSizing}, false, 3, 20, 16, 24},
      {"not outside the fixed columns", {goRowSizing}, false, 3, 100, 16, 24},
  };
  Show();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Setting the defaults also resets the extents that earlier cases changed; otherwise column 2
    // would still be 0 wide after the case that drags it past its start.
    Grid->SetDefaultColWidth(64);
    Grid->SetDefaultRowHeight(24);
    Grid->SetOptions(C.Options |
                     TGridOptions{goVertLine, goHorzLine, goFixedVertLine, goFixedHorzLine});
    Grid->SetSelection({1, 1, 1, 1});
    const TRect Cell = C.Column ? Grid->CellRect(C.Index, 0) : Grid->CellRect(0, C.Index);
    // The right and bottom of a cell's rectangle are just outside it, on the line itself: column 2
    // runs from 130 to 194 and its line is at x = 194.
    const TPoint Line = C.Column ? Point(Cell.Right, C.Along) : Point(C.Along, Cell.Bottom);
    const TPoint To = C.Column ? Point(Line.x + C.By, Line.y) : Point(Line.x, Line.y + C.By);
    Drag(Line, To);
    EXPECT_EQ(C.Column ? Grid->ColWidths(C.Index) : Grid->RowHeights(C.Index), C.Expected);
    EXPECT_EQ(Grid->GridState(), gsNormal);
  }
}

TEST_F(GridMouse, DraggingAFixedCellMovesItsColumnOrRow) {
  for (int I = 0; I < 10; ++I) {
    // The labels travel with their columns and rows, which shows that the contents move and not
    // only the event is raised. The corner cell is written twice and is not checked.
    Grid->SetCells(I, 0, "c" + std::to_string(I));
    Grid->SetCells(0, I, "r" + std::to_string(I));
  }
  std::vector<std::string> Moves;
  Grid->OnColumnMoved = [&](TObject*, int From, int To) {
    Moves.push_back("col " + std::to_string(From) + ">" + std::to_string(To));
  };
  Grid->OnRowMoved = [&](TObject*, int From, int To) {
    Moves.push_back("row " + std::to_string(From) + ">" + std::to_string(To));
  };
  Show();
  Drag(Middle(1, 0), Middle(3, 0));
  EXPECT_TRUE(Moves.empty()) << "not without goColMoving";
  Grid->SetOptions(Grid->Options() << goColMoving << goRowMoving);
  Drag(Middle(1, 0), Middle(3, 0));
  Drag(Middle(0, 5), Middle(0, 2));
  // A cell dropped where it was picked up is no move, so this drag adds nothing to the list.
  Drag(Middle(2, 0), Middle(2, 0));
  EXPECT_EQ(Moves, (std::vector<std::string>{"col 1>3", "row 5>2"}));
  // The dragged column takes the target's index and those between close the gap: 1 to 3 gives c2,
  // c3, c1. Moving row 5 to 2 pushes the others down instead, giving r5, r2, r3, r4 from row 2 on.
  EXPECT_EQ(Grid->Cells(3, 0), "c1");
  EXPECT_EQ(Grid->Cells(1, 0), "c2");
  EXPECT_EQ(Grid->Cells(0, 2), "r5");
  EXPECT_EQ(Grid->Cells(0, 3), "r2");
}

}  // namespace
