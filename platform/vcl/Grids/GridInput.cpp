// A grid's keyboard and mouse: moving through the cells, Tab, the keys that open and close the
// editor, selecting with the pointer, sizing and moving columns and rows, scrolling on while a
// drag is beyond the cells, and the wheel.

#include <QWidget>

#include <algorithm>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Grids/GridsQt.h"
#include "platform/vcl/WinApi.h"

using platform_detail::DragScrollInterval;
using platform_detail::DragScrollTimer;
using platform_detail::WindowWidget;

namespace {

// Wheel distance for one line: three lines a notch of 120.
constexpr int WheelPerLine = 40;
constexpr unsigned short VK_F2 = VK_F1 + 1;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The keyboard

bool TCustomGrid::PassToForm(unsigned short Key, TShiftState Shift) {
  // False when there is no parent form or the form does not use the key, so KeyDown then leaves
  // the key uncleared.
  TCustomForm* Form = GetParentForm(this);
  return Form && Form->DialogKey(Key, Shift);
}

// Tab moves along the row and on to the next row; beyond the last cell (Shift+Tab: the
// first) the focus leaves the grid for the next control.
bool TCustomGrid::TabTo(bool Forward) {
  TGridCoord T = FCurrent;
  bool Leaves = false;
  if (Forward) {
    if (T.X + 1 < FColCount) {
      ++T.X;
    } else if (T.Y + 1 < FRowCount) {
      // Wraps to the first column that is not fixed: with 4 columns, 1 of them fixed, Tab at
      // column 3 of row 1 goes to column 1 of row 2.
      T.X = FFixedCols;
      ++T.Y;
    } else {
      Leaves = true;
    }
  } else {
    if (T.X > FFixedCols) {
      --T.X;
    } else if (T.Y > FFixedRows) {
      T.X = FColCount - 1;
      --T.Y;
    } else {
      Leaves = true;
    }
  }
  if (!Leaves) {
    MoveCurrent(T.X, T.Y, true, true);
    return true;
  }
  // Leaving counts as using the key, even when no parent form is found.
  if (TCustomForm* Form = GetParentForm(this)) Form->SelectNext(this, Forward, true);
  return true;
}

// Moves the current cell for a key. True when the grid used the key.
bool TCustomGrid::Navigate(unsigned short Key, TShiftState Shift) {
  const bool Ctrl = Shift.Contains(ssCtrl);
  const bool RowSelect = FOptions.Contains(goRowSelect);
  const bool Extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
  // At least 1, so the page keys still move when VisibleRowCount gives 0.
  const int Page = std::max(1, VisibleRowCount());
  // Target is the new current cell and Top the new first cell in view. Neither is limited in this
  // method, so MoveCurrent and SetTopLeft can be handed positions beyond the grid's edges.
  TGridCoord Target = FCurrent;
  TGridCoord Top = FTopLeft;
  switch (Key) {
    case VK_UP:
      --Target.Y;
      break;
    case VK_DOWN:
      ++Target.Y;
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      const int Step = (Key == VK_LEFT ? -1 : 1) * (Ctrl ? std::max(1, VisibleColCount()) : 1);
      // With whole rows selected, left and right scroll the view and leave the current cell alone.
      if (RowSelect) {
        SetLeftCol(FTopLeft.X + Step);
        return true;
      }
      Target.X += Step;
      // The view shifts by the same step as the cell, as it does for plain Page Up and Page Down.
      if (Ctrl) Top.X += Step;
      break;
    }
    case VK_PRIOR:
      if (Ctrl) {
        Target.Y = FTopLeft.Y;
      } else {
        Target.Y -= Page;
        Top.Y -= Page;
      }
      break;
    case VK_NEXT:
      if (Ctrl) {
        // The last row of the page in view: with row 10 on top and a page of 5, row 14. The view
        // is not scrolled first.
        Target.Y = FTopLeft.Y + Page - 1;
      } else {
        Target.Y += Page;
        Top.Y += Page;
      }
      break;
    case VK_HOME:
      // Home alone goes to the first unfixed column, or with goRowSelect to the first unfixed row;
      // Ctrl does both. End mirrors this.
      if (Ctrl || RowSelect) Target.Y = FFixedRows;
      if (Ctrl || !RowSelect) Target.X = FFixedCols;
      break;
    case VK_END:
      if (Ctrl || RowSelect) Target.Y = FRowCount - 1;
      if (Ctrl || !RowSelect) Target.X = FColCount - 1;
      break;
    case VK_TAB:
      if (!FOptions.Contains(goTabs) || RowSelect || Ctrl || Shift.Contains(ssAlt)) return false;
      return TabTo(!Shift.Contains(ssShift));
    case VK_RETURN:
      if (!CanEditShow()) return PassToForm(Key, Shift);
      // An editor already showing just gets the focus back, so its text and caret are not reset as
      // OpenEditor would do. Return pressed inside the editor goes to EditorKey and does not come
      // here.
      if (FEditorMode && FInplaceEdit->Visible())
        FInplaceEdit->SetFocus();
      else
        OpenEditor(nullptr, true);
      return true;
    case VK_F2:
      if (!CanEditShow()) return false;
      // Without selecting all, the caret lands after the text, ready to append.
      OpenEditor(nullptr, false);
      return true;
    case VK_ESCAPE:
      if (FEditorMode) {
        CancelEdit();
        return true;
      }
      return PassToForm(Key, Shift);
    default:
      return false;
  }
  if (!(Top == FTopLeft)) SetTopLeft(Top.X, Top.Y);
  MoveCurrent(Target.X, Target.Y, !Extend, true);
  // MoveCurrent's result is ignored: a key that cannot move any further still counts as used.
  return true;
}

void TCustomGrid::KeyDown(unsigned short& Key, TShiftState Shift) {
  // The inherited handling comes first and may clear Key, in which case the grid does not act on
  // it.
  TCustomControl::KeyDown(Key, Shift);
  if (Key != 0 && Navigate(Key, Shift)) Key = 0;
}

// A character typed on the grid starts an edit with that character as the text.
void TCustomGrid::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  // Unsigned, so that characters above 127 count as typed text where char is signed, instead of
  // comparing as negative.
  const auto Char = static_cast<unsigned char>(Key);
  if (Char < ' ' || Char == 127 || !CanEditShow()) return;
  AnsiString Typed(1, Key);
  // The grid can hold the focus while the editor is open; the character is then appended, so "ab"
  // and a typed "c" give "abc".
  if (FEditorMode) Typed = FInplaceEdit->Text() + Typed;
  OpenEditor(&Typed, false);
  Key = 0;
}

// ---------------------------------------------------------------------------------------------
// The mouse

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Focused() && !EditorFocused() && CanFocus()) SetFocus();
  if (Button == mbLeft && FGridState == gsNormal) {
    TGridState Sizing;
    int Index = 0;
    int Offset = 0;
    const TGridCoord Cell = MouseCoord(X, Y);
    const bool FixedRow = Cell.Y >= 0 && Cell.Y < FFixedRows;
    const bool FixedCol = Cell.X >= 0 && Cell.X < FFixedCols;
    // Tested before the moves, so a press on a sizing edge in the fixed cells sizes and does not
    // start a move.
    if (SizingHit(X, Y, Sizing, Index, Offset)) {
      FGridState = Sizing;
      FDragIndex = Index;
      FDragOffset = Offset;
    } else if (Cell.X < 0) {
      // Below or beside the cells: nothing to take.
    } else if (Shift.Contains(ssDouble)) {
      DblClick();
      if (Cell == FCurrent && CanEditShow()) OpenEditor(nullptr, true);
    } else if (FixedRow && !FixedCol && FOptions.Contains(goColMoving)) {
      FGridState = gsColMoving;
      // Target and index start out equal, which EndDrag takes as nothing to move.
      FDragIndex = FDragTarget = Cell.X;
    } else if (FixedCol && !FixedRow && FOptions.Contains(goRowMoving)) {
      FGridState = gsRowMoving;
      FDragIndex = FDragTarget = Cell.Y;
    } else if (!FixedRow && !FixedCol) {
      const bool Extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
      // Must be read before MoveCurrent, which can change FCurrent. EndDrag uses it to open the
      // editor only for a click on the cell that was already current.
      FClickOnCurrent = !Extend && !FEditorMode && Cell == FCurrent;
      if (MoveCurrent(Cell.X, Cell.Y, !Extend, true)) FGridState = gsSelecting;
    }
    FDragPoint = Point(X, Y);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (FGridState == gsNormal)
    ShowSizingCursor(X, Y);
  else
    DragTo(X, Y);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) EndDrag(X, Y, true);
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::ShowSizingCursor(int X, int Y) {
  QWidget* W = WindowWidget(this);
  TGridState State;
  int Index = 0;
  int Offset = 0;
  if (W && SizingHit(X, Y, State, Index, Offset))
    W->setCursor(State == gsColSizing ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TCustomGrid::DragTo(int X, int Y) {
  FDragPoint = Point(X, Y);
  switch (FGridState) {
    case gsColSizing: {
      const int Start = ColAxis().StartOf(FDragIndex);
      // The offset taken at the press keeps the edge from jumping to the pointer: a column
      // starting at 100 with offset 2 and the pointer at 152 becomes 50 wide. A negative start
      // leaves the width as it is.
      if (Start >= 0) SetColWidths(FDragIndex, X - FDragOffset - Start);
      return;
    }
    case gsRowSizing: {
      const int Start = RowAxis().StartOf(FDragIndex);
      if (Start >= 0) SetRowHeights(FDragIndex, Y - FDragOffset - Start);
      return;
    }
    case gsSelecting: {
      const TGridCoord Cell = CellNear(X, Y);
      MoveCurrent(Cell.X, Cell.Y, !FOptions.Contains(goRangeSelect), false);
      break;
    }
    case gsColMoving:
    case gsRowMoving: {
      const TGridCoord Cell = CellNear(X, Y);
      const int Target = FGridState == gsColMoving ? Cell.X : Cell.Y;
      if (Target != FDragTarget) {
        FDragTarget = Target;
        Invalidate();
      }
      break;
    }
    default:
      return;
  }
  // Beyond the cells in view, the timer scrolls on: a column along, a row up or down.
  const TRect C = ClientRect();
  // The low side is the end of the fixed cells, not 0, because the scrolling cells begin there.
  const bool BeyondX = X >= C.Right || X < ColAxis().FixedExtent();
  const bool BeyondY = Y >= C.Bottom || Y < RowAxis().FixedExtent();
  const bool Beyond = FGridState == gsColMoving   ? BeyondX
                      : FGridState == gsRowMoving ? BeyondY
                                                  : BeyondX || BeyondY;
  // Acts only on a change, so the timer is not restarted by each mouse move.
  if (!HandleAllocated() || Beyond == FDragTimer) return;
  FDragTimer = Beyond;
  if (Beyond)
    SetTimer(Handle(), DragScrollTimer, DragScrollInterval, nullptr);
  else
    KillTimer(Handle(), DragScrollTimer);
}

// A pointer at rest sends no moves, so each tick scrolls one step and replays the last point
// through DragTo, which updates the selection or target and stops the timer once the point is no
// longer beyond.
void TCustomGrid::DragTick() {
  const TRect C = ClientRect();
  const TPoint P = FDragPoint;
  int DX = P.x >= C.Right ? 1 : P.x < ColAxis().FixedExtent() ? -1 : 0;
  int DY = P.y >= C.Bottom ? 1 : P.y < RowAxis().FixedExtent() ? -1 : 0;
  if (FGridState == gsColMoving) DY = 0;
  if (FGridState == gsRowMoving) DX = 0;
  SetTopLeft(FTopLeft.X + DX, FTopLeft.Y + DY);
  DragTo(P.x, P.y);
}

void TCustomGrid::EndDrag(int X, int Y, bool Apply) {
  if (FDragTimer && HandleAllocated()) KillTimer(Handle(), DragScrollTimer);
  FDragTimer = false;
  const TGridState State = FGridState;
  // Reset before the work below, so the editor opens and columns or rows move with no drag in
  // progress. Sizes were already applied in DragTo, so Apply being false does not undo them.
  FGridState = gsNormal;
  const bool Clicked = FClickOnCurrent;
  FClickOnCurrent = false;
  switch (State) {
    case gsSelecting:
      // The release must be on the same cell with the anchor still there, so dragging out a range
      // does not open the editor.
      if (Apply && Clicked && MouseCoord(X, Y) == FCurrent && FAnchor == FCurrent && CanEditShow())
        OpenEditor(nullptr, true);
      break;
    case gsColMoving:
      Invalidate();
      if (Apply && FDragTarget != FDragIndex) MoveColumn(FDragIndex, FDragTarget);
      break;
    case gsRowMoving:
      Invalidate();
      if (Apply && FDragTarget != FDragIndex) MoveRow(FDragIndex, FDragTarget);
      break;
    default:
      break;
  }
}

bool TCustomGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // Turning the wheel the other way drops the remainder, so the new direction responds without
  // first working it off.
  if ((FWheelDelta < 0) != (WheelDelta < 0)) FWheelDelta = 0;
  FWheelDelta += WheelDelta;
  // Small turns add up: 30 gives no line, a second 30 makes 60, which is one line with 20 kept. A
  // full 120 gives three.
  const int Lines = FWheelDelta / WheelPerLine;
  FWheelDelta -= Lines * WheelPerLine;
  if (Shift.Contains(ssShift))
    SetLeftCol(FTopLeft.X - Lines);
  else
    SetTopRow(FTopLeft.Y - Lines);
  return true;
}
