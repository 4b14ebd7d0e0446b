// Edge, frame-control and focus drawing in the classic manner, from the
// system colours; window invalidation and focus.

#include "platform/vcl/WinApi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "platform/rtl/Guards.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"

namespace {

// Index is one of the COLOR_ constants, not a colour value.
QColor Sys(int Index) {
  const DWORD C = GetSysColor(Index);
  return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

// Saves the painter's state and draws plainly (source over, no antialiasing)
// until the scope ends.
auto PlainDrawing(QPainter* P) {
  // A null painter is allowed, and then the returned guard does nothing. Keep the guard in a named
  // variable: a discarded one would restore the painter at once.
  if (P) {
    P->save();
    P->setCompositionMode(QPainter::CompositionMode_SourceOver);
    P->setRenderHint(QPainter::Antialiasing, false);
    P->setBrush(Qt::NoBrush);
  }
  return TScopeExit([P] {
    if (P) P->restore();
  });
}

void Fill(QPainter& P, int X, int Y, int W, int H, const QColor& C) {
  // Sizes of zero or less draw nothing, so callers can pass what is left of a rectangle without
  // testing it.
  if (W > 0 && H > 0) P.fillRect(QRect(X, Y, W, H), C);
}

void Fill(QPainter& P, const TRect& R, const QColor& C) {
  Fill(P, R.Left, R.Top, R.Width(), R.Height(), C);
}

// One one-pixel border on the sides of Flags: TopLeft on the left and top,
// BottomRight on the right and bottom (taking the two corners they share
// with the top and left lines). R shrinks on those sides.
void Border(QPainter& P, TRect& R, unsigned Flags, const QColor& TopLeft,
            const QColor& BottomRight) {
  if (IsRectEmpty(R)) return;
  if (Flags & BF_LEFT) Fill(P, R.Left, R.Top, 1, R.Height(), TopLeft);
  if (Flags & BF_TOP) Fill(P, R.Left, R.Top, R.Width(), 1, TopLeft);
  // Drawn after the left and top lines so as to cover their ends. For a rectangle from (0, 0) to
  // (10, 10) with all sides, the right line takes (9, 0) and the bottom line (0, 9).
  if (Flags & BF_RIGHT) Fill(P, R.Right - 1, R.Top, 1, R.Height(), BottomRight);
  if (Flags & BF_BOTTOM) Fill(P, R.Left, R.Bottom - 1, R.Width(), 1, BottomRight);
  // R shrinks only after all the lines are drawn, because each of them spans the full rectangle.
  // In the same example R ends as (1, 1) to (9, 9), ready for the next border.
  if (Flags & BF_LEFT) ++R.Left;
  if (Flags & BF_TOP) ++R.Top;
  if (Flags & BF_RIGHT) --R.Right;
  if (Flags & BF_BOTTOM) --R.Bottom;
}

// Indexes for Sys, not colours.
struct TBorderColors {
  int TopLeft;
  int BottomRight;
};

// Mono wins over flat, and flat over the raised or sunken look. An edge without BDR_RAISEDOUTER is
// taken as sunken.
TBorderColors OuterColors(unsigned Edge, unsigned Flags) {
  if (Flags & BF_MONO) return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
  if (Flags & BF_FLAT) return {COLOR_3DSHADOW, COLOR_3DSHADOW};
  const bool Soft = (Flags & BF_SOFT) != 0;
  if (Edge & BDR_RAISEDOUTER) return {Soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
  return {Soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT};
}

// BF_SOFT swaps the top left tones between the outer and the inner line: COLOR_3DLIGHT with
// COLOR_3DHILIGHT when raised, COLOR_3DSHADOW with COLOR_3DDKSHADOW when sunken. Change this
// together with OuterColors.
TBorderColors InnerColors(unsigned Edge, unsigned Flags) {
  if (Flags & BF_MONO) return {COLOR_WINDOW, COLOR_WINDOW};
  if (Flags & BF_FLAT) return {COLOR_3DFACE, COLOR_3DFACE};
  const bool Soft = (Flags & BF_SOFT) != 0;
  if (Edge & BDR_RAISEDINNER) return {Soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW};
  return {Soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// The outer line is drawn first and shrinks Inside, so the inner line and the middle fit within
// it. R itself changes only with BF_ADJUST.
void Edge(QPainter* P, TRect& R, unsigned EdgeType, unsigned Flags) {
  TRect Inside = R;
  if (P) {
    if (EdgeType & BDR_OUTER) {
      const TBorderColors C = OuterColors(EdgeType, Flags);
      Border(*P, Inside, Flags, Sys(C.TopLeft), Sys(C.BottomRight));
    }
    if (EdgeType & BDR_INNER) {
      const TBorderColors C = InnerColors(EdgeType, Flags);
      Border(*P, Inside, Flags, Sys(C.TopLeft), Sys(C.BottomRight));
    }
    if ((Flags & BF_MIDDLE) && !IsRectEmpty(Inside))
      Fill(*P, Inside, Sys(Flags & BF_MONO ? COLOR_WINDOW : COLOR_3DFACE));
  }
  if (Flags & BF_ADJUST) {
    // Worked out from the flags rather than taken from Inside, so that it also holds with no
    // painter. An edge with both lines turns (0, 0) to (20, 20) into (2, 2) to (18, 18).
    const int Width = ((EdgeType & BDR_OUTER) ? 1 : 0) + ((EdgeType & BDR_INNER) ? 1 : 0);
    if (Flags & BF_LEFT) R.Left += Width;
    if (Flags & BF_TOP) R.Top += Width;
    if (Flags & BF_RIGHT) R.Right -= Width;
    if (Flags & BF_BOTTOM) R.Bottom -= Width;
  }
}

// Carries the flat and mono bits of a DFCS_ state over to the BF_ flags that Edge understands. If
// both are set, mono decides the colours.
unsigned EdgeLook(unsigned State) {
  unsigned Flags = 0;
  if (State & DFCS_FLAT) Flags |= BF_FLAT;
  if (State & DFCS_MONO) Flags |= BF_MONO;
  return Flags;
}

// ---------------------------------------------------------------------------
// Glyphs

enum TArrow { arUp, arDown, arLeft, arRight };

// A filled triangle of N rows (or columns), its base 2N - 1 pixels wide,
// centred in R.
void Arrow(QPainter& P, const TRect& R, TArrow Direction, const QColor& C) {
  const int Size = std::min(R.Width(), R.Height());
  // A square of 16 gives N = 18 / 4 = 4, so four rows on a base of 7 pixels, starting at X 4 and Y
  // 6. Tiny rectangles still get one pixel.
  const int N = std::max(1, (Size + 2) / 4);
  const bool Vertical = Direction == arUp || Direction == arDown;
  if (Vertical) {
    const int X0 = R.Left + (R.Width() - (2 * N - 1)) / 2;
    const int Y0 = R.Top + (R.Height() - N) / 2;
    for (int Row = 0; Row < N; ++Row) {
      // Half is the number of pixels on each side of the middle one. Pointing up, it grows from 0
      // at the tip to N - 1; pointing down, it runs the other way.
      const int Half = Direction == arUp ? Row : N - 1 - Row;
      Fill(P, X0 + (N - 1 - Half), Y0 + Row, 2 * Half + 1, 1, C);
    }
  } else {
    const int X0 = R.Left + (R.Width() - N) / 2;
    const int Y0 = R.Top + (R.Height() - (2 * N - 1)) / 2;
    for (int Col = 0; Col < N; ++Col) {
      const int Half = Direction == arLeft ? Col : N - 1 - Col;
      Fill(P, X0 + Col, Y0 + (N - 1 - Half), 1, 2 * Half + 1, C);
    }
  }
}

// The check mark, 7 x 7 cells, each Scale pixels square, at (X, Y).
void CheckMark(QPainter& P, int X, int Y, int Scale, const QColor& C) {
  // The top cell of each column, and every column is three cells high. Column 2 reaches lowest,
  // cells 4 to 6, where the two strokes meet; column 6 ends at the top, cells 0 to 2.
  static const int TopRow[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int Col = 0; Col < 7; ++Col)
    Fill(P, X + Col * Scale, Y + TopRow[Col] * Scale, Scale, 3 * Scale, C);
}

// A rectangle of 20 x 13 gives a square of 13, moved 3 pixels in from the left.
TRect CenteredSquare(const TRect& R) {
  const int Side = std::min(R.Width(), R.Height());
  return Bounds(R.Left + (R.Width() - Side) / 2, R.Top + (R.Height() - Side) / 2, Side, Side);
}

void PushButton(QPainter* P, TRect& R, unsigned State) {
  const bool Down = (State & (DFCS_PUSHED | DFCS_CHECKED)) != 0;
  // Frame is a copy, so drawing leaves R alone. R shrinks only on DFCS_ADJUSTRECT, by the two
  // border lines, to tell the caller where the content goes.
  TRect Frame = R;
  Edge(P, Frame, Down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT | EdgeLook(State));
  if (State & DFCS_ADJUSTRECT) InflateRect(R, -2, -2);
}

void CheckBox(QPainter& P, const TRect& R, unsigned State) {
  TRect Box = CenteredSquare(R);
  const bool Face = (State & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
  // BF_ADJUST leaves Box as the area inside the border, which the fill and the mark below rely on.
  Edge(&P, Box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | EdgeLook(State));
  // A transparent box keeps what lies beneath it, except that a pushed or inactive one is filled
  // with the face colour all the same.
  if (!(State & DFCS_TRANSPARENT) || Face) Fill(P, Box, Sys(Face ? COLOR_3DFACE : COLOR_WINDOW));
  if (!(State & DFCS_CHECKED)) return;
  // A box of 13 pixels is 9 inside, giving a scale of 1 and a mark of 7 set one pixel in. A box of
  // 26 is 22 inside, giving a scale of 2 and a mark of 14.
  const int Scale = std::max(1, Box.Width() / 9);
  const int Mark = 7 * Scale;
  const int X = Box.Left + (Box.Width() - Mark) / 2;
  const int Y = Box.Top + (Box.Height() - Mark) / 2;
  const bool Grey = (State & DFCS_INACTIVE) || (State & DFCS_BUTTON3STATE);
  CheckMark(P, X, Y, Scale, Sys(Grey ? COLOR_3DSHADOW : COLOR_WINDOWTEXT));
}

void RadioButton(QPainter& P, const TRect& R, unsigned State) {
  const TRect Box = CenteredSquare(R);
  const int Side = Box.Width();
  // Below this size there is no room for two rings, and nothing is drawn.
  if (Side < 4) return;
  const bool Face = (State & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
  // An outline drawn with a one-pixel pen reaches one pixel beyond the size of its rectangle, so
  // Side - 1 keeps it within Box.
  const QRect Outer(Box.Left, Box.Top, Side - 1, Side - 1);
  const QRect Inner = Outer.adjusted(1, 1, -1, -1);
  P.setPen(Qt::NoPen);
  P.setBrush(Sys(Face ? COLOR_3DFACE : COLOR_WINDOW));
  P.drawEllipse(Outer);
  P.setBrush(Qt::NoBrush);
  // Qt angles are in sixteenths of a degree, counter-clockwise from three
  // o'clock: 45..225 degrees is the upper left half.
  auto Half = [&P](const QRect& Circle, const QColor& UpperLeft, const QColor& LowerRight) {
    P.setPen(QPen(UpperLeft, 0));
    P.drawArc(Circle, 45 * 16, 180 * 16);
    P.setPen(QPen(LowerRight, 0));
    P.drawArc(Circle, 225 * 16, 180 * 16);
  };
  Half(Outer, Sys(COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT));
  Half(Inner, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
  if (State & DFCS_CHECKED) {
    // For a side of 13 the dot is 4 pixels wide and starts 4 pixels in.
    const int Dot = std::max(2, Side / 3);
    const int X = Box.Left + (Side - Dot) / 2;
    const int Y = Box.Top + (Side - Dot) / 2;
    P.setPen(Qt::NoPen);
    P.setBrush(Sys(State & DFCS_INACTIVE ? COLOR_3DSHADOW : COLOR_WINDOWTEXT));
    P.drawEllipse(QRect(X, Y, Dot, Dot));
  }
}

void ScrollButton(QPainter& P, const TRect& R, unsigned State) {
  // The low byte tells which button it is; the flags above it give its state.
  const unsigned Kind = State & 0xFF;
  if (Kind == DFCS_SCROLLSIZEGRIP || Kind == DFCS_SCROLLSIZEGRIPRIGHT) {
    Fill(P, R, Sys(COLOR_3DFACE));
    // Three pairs of diagonal lines towards the lower right corner.
    for (int Line = 0; Line < 3; ++Line) {
      // The lines start 2, 6 and 10 pixels left of the right edge and climb one pixel per step.
      // The shortest has its light pixels at (Right - 2, Bottom - 1) and (Right - 1, Bottom - 2),
      // each with two dark ones to its right.
      const int Offset = 4 * Line + 2;
      for (int I = 0; I < Offset && I < std::min(R.Width(), R.Height()); ++I) {
        Fill(P, R.Right - Offset + I, R.Bottom - 1 - I, 1, 1, Sys(COLOR_3DHILIGHT));
        Fill(P, R.Right - Offset + I + 1, R.Bottom - 1 - I, 1, 1, Sys(COLOR_3DSHADOW));
        Fill(P, R.Right - Offset + I + 2, R.Bottom - 1 - I, 1, 1, Sys(COLOR_3DSHADOW));
      }
    }
    return;
  }
  const bool Down = (State & DFCS_PUSHED) != 0;
  unsigned Look = EdgeLook(State);
  // A pressed button gets a flat outline in the shadow colour instead of a sunken edge, and its
  // arrow moves one pixel right and down.
  if (Down) Look |= BF_FLAT;
  TRect Frame = R;
  Edge(&P, Frame, Down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | Look);

  // Stays in force for any kind the switch does not name.
  TArrow Direction = arUp;
  switch (Kind) {
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX:
      Direction = arDown;
      break;
    case DFCS_SCROLLLEFT:
      Direction = arLeft;
      break;
    case DFCS_SCROLLRIGHT:
      Direction = arRight;
      break;
    default:
      break;
  }
  TRect Glyph = R;
  if (Down) OffsetRect(Glyph, 1, 1);
  if (State & DFCS_INACTIVE) {
    TRect Relief = Glyph;
    OffsetRect(Relief, 1, 1);
    // The light copy, one pixel right and down, has to be drawn first: the grey arrow then covers
    // all but its rim, which makes it look engraved.
    Arrow(P, Relief, Direction, Sys(COLOR_3DHILIGHT));
    Arrow(P, Glyph, Direction, Sys(COLOR_3DSHADOW));
  } else {
    Arrow(P, Glyph, Direction, Sys(COLOR_BTNTEXT));
  }
}

void CaptionButton(QPainter& P, const TRect& R, unsigned State) {
  TRect Face = R;
  PushButton(&P, Face, State & ~DFCS_ADJUSTRECT);
  TRect G = R;
  // A quarter is left free on each side, at least 2 pixels. A button of 16 x 14 leaves 4 and 3, so
  // the glyph has 8 x 8.
  InflateRect(G, -std::max(2, R.Width() / 4), -std::max(2, R.Height() / 4));
  if (State & DFCS_PUSHED) OffsetRect(G, 1, 1);
  if (IsRectEmpty(G)) return;
  const QColor C = Sys(State & DFCS_INACTIVE ? COLOR_3DSHADOW : COLOR_BTNTEXT);
  switch (State & 0xFF) {
    case DFCS_CAPTIONCLOSE: {
      const int N = std::min(G.Width(), G.Height());
      // One row of both diagonals at a time, each two pixels wide. With N = 8 they start at
      // columns 0 and 6 in the first row and meet at column 3 in the fourth.
      for (int I = 0; I < N; ++I) {
        Fill(P, G.Left + I, G.Top + I, 2, 1, C);
        Fill(P, G.Left + N - 2 - I, G.Top + I, 2, 1, C);
      }
      break;
    }
    case DFCS_CAPTIONMIN:
      Fill(P, G.Left, G.Bottom - 2, G.Width() / 2 + 1, 2, C);
      break;
    case DFCS_CAPTIONMAX:
      Fill(P, G.Left, G.Top, G.Width(), 2, C);
      Fill(P, G.Left, G.Top, 1, G.Height(), C);
      Fill(P, G.Right - 1, G.Top, 1, G.Height(), C);
      Fill(P, G.Left, G.Bottom - 1, G.Width(), 1, C);
      break;
    case DFCS_CAPTIONRESTORE: {
      // Both windows take two thirds of the glyph's area each way. In 9 x 9 they are 6 x 6 and
      // overlap by 3 x 3.
      const int W = G.Width() * 2 / 3;
      const int H = G.Height() * 2 / 3;
      const TRect Back = Bounds(G.Right - W, G.Top, W, H);
      const TRect Front = Bounds(G.Left, G.Bottom - H, W, H);
      // Back must come before Front, whose face fill then hides the part of Back that lies behind
      // it.
      for (const TRect& B : {Back, Front}) {
        Fill(P, B, Sys(COLOR_3DFACE));
        Fill(P, B.Left, B.Top, B.Width(), 2, C);
        Fill(P, B.Left, B.Top, 1, B.Height(), C);
        Fill(P, B.Right - 1, B.Top, 1, B.Height(), C);
        Fill(P, B.Left, B.Bottom - 1, B.Width(), 1, C);
      }
      break;
    }
    case DFCS_CAPTIONHELP: {
      // Pen and font are changed on the caller's painter; the guard held by DrawFrameControl puts
      // them back.
      P.setPen(C);
      QFont F = P.font();
      F.setBold(true);
      F.setPixelSize(std::max(6, G.Height() + 2));
      P.setFont(F);
      P.drawText(QRect(G.Left, G.Top - 1, G.Width(), G.Height() + 2), Qt::AlignCenter,
                 QStringLiteral("?"));
      break;
    }
    default:
      break;
  }
}

}  // namespace

bool DrawEdge(HDC DC, TRect& Rect, unsigned EdgeType, unsigned Flags) {
  // Diagonal edges are refused before anything is drawn or Rect is adjusted.
  if (Flags & BF_DIAGONAL) return false;
  QPainter* P = platform_detail::PainterOf(DC);
  const auto Plain = PlainDrawing(P);
  // Runs without a painter too: Rect is still adjusted for BF_ADJUST, although the result is then
  // false.
  Edge(P, Rect, EdgeType, Flags);
  return P != nullptr;
}

bool DrawFrameControl(HDC DC, TRect& Rect, unsigned Type, unsigned State) {
  QPainter* P = platform_detail::PainterOf(DC);
  if (!P) return false;
  const auto Plain = PlainDrawing(P);
  switch (Type) {
    case DFC_BUTTON:
      // The push button is tested first, then the radio kinds. Check boxes come last because
      // DFCS_BUTTONCHECK is zero and cannot be tested as a bit. Of the three, only PushButton can
      // change Rect.
      if (State & DFCS_BUTTONPUSH)
        PushButton(P, Rect, State);
      else if (State & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK))
        RadioButton(*P, Rect, State);
      else
        CheckBox(*P, Rect, State);
      return true;
    case DFC_SCROLL:
      ScrollButton(*P, Rect, State);
      return true;
    case DFC_CAPTION:
      CaptionButton(*P, Rect, State);
      return true;
    default:
      return false;
  }
}

bool DrawFocusRect(HDC DC, const TRect& Rect) {
  QPainter* P = platform_detail::PainterOf(DC);
  if (!P) return false;
  if (IsRectEmpty(Rect)) return true;
  // Every other pixel of the frame, each exactly once, so that inverting
  // them twice gives the picture back.
  QPolygon Dots;
  auto Dot = [&Dots, &Rect](int X, int Y) {
    // Counted from the rectangle's own corner, so the pattern moves with it. A rectangle of 4 x 3
    // at (0, 0) gets (0, 0), (2, 0), (0, 2), (2, 2) and (3, 1).
    if (((X - Rect.Left) + (Y - Rect.Top)) % 2 == 0) Dots << QPoint(X, Y);
  };
  for (int X = Rect.Left; X < Rect.Right; ++X) Dot(X, Rect.Top);
  // In a rectangle one pixel high the bottom row is the top row, and a second pass would add its
  // dots twice. The test for the right column below does the same for a width of one.
  if (Rect.Bottom - 1 > Rect.Top)
    for (int X = Rect.Left; X < Rect.Right; ++X) Dot(X, Rect.Bottom - 1);
  for (int Y = Rect.Top + 1; Y < Rect.Bottom - 1; ++Y) {
    Dot(Rect.Left, Y);
    if (Rect.Right - 1 > Rect.Left) Dot(Rect.Right - 1, Y);
  }
  P->save();
  P->setRenderHint(QPainter::Antialiasing, false);
  // This mode inverts what is already there and ignores the pen's colour.
  P->setCompositionMode(QPainter::RasterOp_NotDestination);
  P->setPen(QPen(Qt::black, 0));
  P->drawPoints(Dots);
  P->restore();
  return true;
}

// The result is 1 whenever there is a painter, even for an empty rectangle, which draws nothing.
int FillRect(HDC DC, const TRect& Rect, TColor Color) {
  QPainter* P = platform_detail::PainterOf(DC);
  if (!P) return 0;
  const auto Plain = PlainDrawing(P);
  Fill(*P, Rect, platform_detail::ToQColor(Color));
  return 1;
}

HWND GetFocus() {
  // Focus widgets exist only under a QApplication. With no application object, or one without
  // widgets, there is no focus to report.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  return platform_detail::HwndOf(QApplication::focusWidget());
}

bool InvalidateRect(HWND Wnd, const TRect* Rect, bool Erase) {
  QWidget* W = platform_detail::WidgetOf(Wnd);
  if (!W) return false;
  // No rectangle means the whole widget; a given one is in the widget's own coordinates.
  const QRect Area = Rect ? QRect(Rect->Left, Rect->Top, Rect->Width(), Rect->Height()) : W->rect();
  platform_detail::InvalidateArea(W, Area, Erase);
  return true;
}

std::uint32_t GetWindowLong(HWND Wnd, int Index) {
  const TWinControl* Control = platform_detail::ControlOfWidget(platform_detail::WidgetOf(Wnd));
  // Zero stands for a window without a control and for an unknown Index as well as for a style
  // with no bits set, so callers cannot tell these apart.
  if (!Control) return 0;
  using platform_detail::TControlWidgetAccess;
  switch (Index) {
    case GWL_STYLE:
      return TControlWidgetAccess::WindowStyle(Control);
    case GWL_EXSTYLE:
      // The file-drop bit is read from the widget at the time of the call and added to the
      // control's own extended style.
      return TControlWidgetAccess::WindowExStyle(Control) |
             (platform_detail::AcceptsFiles(platform_detail::WidgetOf(Wnd)) ? WS_EX_ACCEPTFILES
                                                                            : 0);
    default:
      return 0;
  }
}

bool UpdateWindow(HWND Wnd) {
  QWidget* W = platform_detail::WidgetOf(Wnd);
  if (!W) return false;
  // Qt gathers repaints in an update request posted to the top-level window. Sending it now paints
  // everything pending in that window, not just Wnd. With nothing pending the call does nothing
  // and still returns true.
  QCoreApplication::sendPostedEvents(W->window(), QEvent::UpdateRequest);
  return true;
}
