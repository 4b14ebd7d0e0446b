// Painting a grid: the border and the corner between the scroll bars, then the cells in view with
// their lines, the focus frame and the mark of a column or row being moved.

#include <QPainter>
#include <QRect>

#include <algorithm>

#include "platform/rtl/Guards.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Grids/GridsQt.h"
#include "platform/vcl/WinApi.h"

namespace {

bool Overlaps(const TRect& A, const TRect& B) {
  TRect Common;
  return IntersectRect(Common, A, B);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomGrid::InvalidateCell(int ACol, int ARow) {
  if (!HandleAllocated()) return;
  TRect R = CellRect(ACol, ARow);
  if (IsRectEmpty(R)) return;
  OffsetRect(R, BorderWidth(), BorderWidth());
  InvalidateRect(R, false);
}

// The window: the border and the corner between the scroll bars, then the cells, drawn with
// the origin inside the border and clipped to the client area.
void TCustomGrid::PaintWindow(HDC DC) {
  const int B = BorderWidth();
  const TRect C = ClientRect();
  if (B > 0) {
    TRect Frame = Rect(0, 0, Width(), Height());
    DrawEdge(DC, Frame, EDGE_SUNKEN, BF_RECT);
  }
  if (FHorzBarShown && FVertBarShown)
    FillRect(DC,
             Bounds(B + C.Width(), B + C.Height(), GetSystemMetrics(SM_CXVSCROLL),
                    GetSystemMetrics(SM_CYHSCROLL)),
             clBtnFace);
  QPainter* Painter = platform_detail::PainterOf(DC);
  if (!Painter) return;
  Painter->save();
  const TScopeExit Restore([Painter] { Painter->restore(); });
  Painter->translate(B, B);
  Painter->setClipRect(QRect(0, 0, C.Width(), C.Height()), Qt::IntersectClip);
  Paint();
}

void TCustomGrid::Paint() {
  const TRect Client = ClientRect();
  TRect Clip = Canvas()->ClipRect();
  OffsetRect(Clip, -BorderWidth(), -BorderWidth());
  TRect Dirty;
  if (!IntersectRect(Dirty, Client, Clip)) return;
  const TAxis Cols = ColAxis();
  const TAxis Rows = RowAxis();
  Rows.ForEachVisible([&](int R, int Y, int H) {
    if (Y >= Dirty.Bottom || Y + H + Rows.Line <= Dirty.Top) return;
    Cols.ForEachVisible([&](int C, int X, int W) {
      const TRect Cell = Rect(X, Y, X + W, Y + H);
      if (!Overlaps(Rect(X, Y, X + W + Cols.Line, Y + H + Rows.Line), Dirty)) return;
      PaintLines(C, R, Cell);
      PaintCell(C, R, Cell);
    });
  });
  // Beyond the last column and row.
  const int Right = Cols.VisibleEnd();
  const int Bottom = Rows.VisibleEnd();
  TCanvas* Cv = Canvas();
  Cv->Brush()->SetStyle(bsSolid);
  Cv->Brush()->SetColor(Color());
  Cv->FillRect(Rect(Right, 0, Client.Right, Client.Bottom));
  Cv->FillRect(Rect(0, Bottom, Right, Client.Bottom));
  PaintFocus();
  PaintMoveMark();
}

// The grid lines after a cell: in the line colour where the options draw them, else in the
// cell's colour. The corner joins whichever line is drawn.
void TCustomGrid::PaintLines(int ACol, int ARow, const TRect& Cell) {
  const int LineW = ColAxis().Line;
  const int LineH = RowAxis().Line;
  if (LineW == 0 && LineH == 0) return;
  const bool Fixed = ACol < FFixedCols || ARow < FFixedRows;
  const TColor Ink = Fixed ? clWindowFrame : clSilver;
  const TColor Back = Fixed ? FFixedColor : Color();
  const bool Vert = FOptions.Contains(Fixed ? goFixedVertLine : goVertLine);
  const bool Horz = FOptions.Contains(Fixed ? goFixedHorzLine : goHorzLine);
  TCanvas* Cv = Canvas();
  Cv->Brush()->SetStyle(bsSolid);
  auto Fill = [Cv](const TRect& R, TColor Colour) {
    Cv->Brush()->SetColor(Colour);
    Cv->FillRect(R);
  };
  Fill(Rect(Cell.Right, Cell.Top, Cell.Right + LineW, Cell.Bottom), Vert ? Ink : Back);
  Fill(Rect(Cell.Left, Cell.Bottom, Cell.Right, Cell.Bottom + LineH), Horz ? Ink : Back);
  Fill(Rect(Cell.Right, Cell.Bottom, Cell.Right + LineW, Cell.Bottom + LineH),
       Vert || Horz ? Ink : Back);
}

TGridDrawState TCustomGrid::DrawStateOf(int ACol, int ARow) const {
  TGridDrawState State;
  if (ACol < FFixedCols || ARow < FFixedRows) return State << gdFixed;
  const bool Current = ACol == FCurrent.X && ARow == FCurrent.Y;
  if (Current && Focused()) State << gdFocused;
  const TGridRect S = Selection();
  const bool Inside = ACol >= S.Left && ACol <= S.Right && ARow >= S.Top && ARow <= S.Bottom;
  if (Inside &&
      (!Current || FOptions.Contains(goDrawFocusSelected) || FOptions.Contains(goRowSelect)))
    State << gdSelected;
  return State;
}

void TCustomGrid::PaintCell(int ACol, int ARow, const TRect& Cell) {
  TCanvas* Cv = Canvas();
  const TGridDrawState State = DrawStateOf(ACol, ARow);
  Cv->SetFont(Font());
  Cv->Brush()->SetStyle(bsSolid);
  if (State.Contains(gdFixed)) {
    Cv->Brush()->SetColor(FFixedColor);
  } else if (State.Contains(gdSelected)) {
    Cv->Brush()->SetColor(clHighlight);
    Cv->Font()->SetColor(clHighlightText);
  } else {
    Cv->Brush()->SetColor(Color());
  }
  if (FDefaultDrawing) Cv->FillRect(Cell);
  DrawCell(ACol, ARow, Cell, State);
  if (FDefaultDrawing && State.Contains(gdFixed)) {
    TRect Edge = Cell;
    DrawEdge(Cv->Handle(), Edge, BDR_RAISEDINNER, BF_RECT);
  }
}

// The focus frame: on the current cell, or along the current row in view with goRowSelect.
void TCustomGrid::PaintFocus() {
  if (!FDefaultDrawing || FEditorMode || !Focused()) return;
  TRect R = CellRect(FCurrent.X, FCurrent.Y);
  if (FOptions.Contains(goRowSelect) && !IsRectEmpty(R)) {
    const TAxis Cols = ColAxis();
    Cols.ForEachVisible([&](int C, int X, int W) {
      if (C < FFixedCols) return;
      R.Left = std::min(R.Left, X);
      R.Right = std::max(R.Right, X + W);
    });
  }
  if (!IsRectEmpty(R)) Canvas()->DrawFocusRect(R);
}

// Where a dragged column or row would go: a bar at that edge of the target.
void TCustomGrid::PaintMoveMark() {
  if ((FGridState != gsColMoving && FGridState != gsRowMoving) || FDragTarget == FDragIndex) return;
  const bool Columns = FGridState == gsColMoving;
  const TRect Target = Columns ? CellRect(FDragTarget, FFixedRows > 0 ? 0 : FTopLeft.Y)
                               : CellRect(FFixedCols > 0 ? 0 : FTopLeft.X, FDragTarget);
  if (IsRectEmpty(Target)) return;
  const bool After = FDragTarget > FDragIndex;
  TRect Mark;
  if (Columns) {
    const int X = After ? Target.Right : Target.Left;
    Mark = Rect(X - 1, 0, X + 1, GridHeight());
  } else {
    const int Y = After ? Target.Bottom : Target.Top;
    Mark = Rect(0, Y - 1, GridWidth(), Y + 1);
  }
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->Brush()->SetColor(clHighlight);
  Canvas()->FillRect(Mark);
}

void TCustomGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  OnDrawCell(this, ACol, ARow, ARect, AState);
}
