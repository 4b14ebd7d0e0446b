// The canvas: what it draws on (a bitmap, or a window for the time of a paint), its font, brush
// and pen, its drawing and text, and the device contexts that the drawing functions take.

#include "platform/vcl/Graphics.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

#include "platform/vcl/Graphics/CanvasQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

// ---------------------------------------------------------------------------
// TCanvas

namespace platform_detail {

// Returns the painter to draw with, opening one on the bitmap at the first call and keeping it
// open for later ones. A window canvas already has its painter from BeginPaintCanvas. Null means
// there is nothing to draw on, so callers must test for it.
QPainter* TCanvasState::Begin() {
  if (Painter) return Painter;
  if (Kind != ckBitmap || !Image || Image->isNull()) return nullptr;
  OwnPainter = std::make_unique<QPainter>(Image);
  Painter = OwnPainter.get();
  return Painter;
}

// Ends only a painter that Begin opened; one lent by a window paint is left alone. Code that
// touches the image's pixels directly calls this first, so that no painter is active on the image.
// The next Begin opens a new one.
void TCanvasState::Finish() {
  if (!OwnPainter) return;
  OwnPainter->end();
  OwnPainter.reset();
  Painter = nullptr;
}

QRect TCanvasState::Bounds() const {
  if (Kind == ckBitmap) return Image ? Image->rect() : QRect();
  return Clip;
}

}  // namespace platform_detail

using platform_detail::TCanvasState;

namespace {

// pmCopy, pmBlack and pmWhite share the default, since PenColorOf already supplies the fixed color
// for the last two. pmNop never gets here from UsePen, which returns before asking.
QPainter::CompositionMode ModeOf(TPenMode Mode) {
  switch (Mode) {
    case pmNot:
      return QPainter::RasterOp_NotDestination;
    case pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    case pmNotCopy:
      return QPainter::RasterOp_NotSource;
    case pmMerge:
      return QPainter::RasterOp_SourceOrDestination;
    case pmMask:
      return QPainter::RasterOp_SourceAndDestination;
    case pmNotMerge:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmNotMask:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmMaskPenNot:
      return QPainter::RasterOp_SourceAndNotDestination;
    case pmMaskNotPen:
      return QPainter::RasterOp_NotSourceAndDestination;
    case pmMergePenNot:
      return QPainter::RasterOp_SourceOrNotDestination;
    case pmMergeNotPen:
      return QPainter::RasterOp_NotSourceOrDestination;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

QColor PenColorOf(const TPen& Pen) {
  if (Pen.Mode() == pmBlack) return Qt::black;
  if (Pen.Mode() == pmWhite) return Qt::white;
  return platform_detail::ToQColor(Pen.Color());
}

Qt::PenStyle QtPenStyle(TPenStyle Style) {
  switch (Style) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

QBrush QtBrush(const TBrush& Brush) {
  const QColor C = platform_detail::ToQColor(Brush.Color());
  switch (Brush.Style()) {
    case bsClear:
      return Qt::NoBrush;
    case bsHorizontal:
      return QBrush(C, Qt::HorPattern);
    case bsVertical:
      return QBrush(C, Qt::VerPattern);
    case bsFDiagonal:
      return QBrush(C, Qt::FDiagPattern);
    case bsBDiagonal:
      return QBrush(C, Qt::BDiagPattern);
    case bsCross:
      return QBrush(C, Qt::CrossPattern);
    case bsDiagCross:
      return QBrush(C, Qt::DiagCrossPattern);
    default:
      return QBrush(C);
  }
}

// Sets the painter up for outlines with the canvas's pen; false when the pen
// draws nothing.
bool UsePen(QPainter& P, const TPen& Pen) {
  if (Pen.Style() == psClear || Pen.Mode() == pmNop) return false;
  QPen QtPen(PenColorOf(Pen));
  // Qt draws a pen of width 0 as one device pixel under any transform, so thin lines stay thin.
  QtPen.setWidth(Pen.Width() <= 1 ? 0 : Pen.Width());
  QtPen.setStyle(QtPenStyle(Pen.Style()));
  QtPen.setCapStyle(Qt::FlatCap);
  QtPen.setJoinStyle(Qt::MiterJoin);
  P.setPen(QtPen);
  // Callers that also want a fill must set their brush after this call.
  P.setBrush(Qt::NoBrush);
  P.setCompositionMode(ModeOf(Pen.Mode()));
  return true;
}

// TRect excludes its right and bottom edges, so a QRect is built from width and height: Left 10
// and Right 20 cover pixels 10 to 19.
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

// Guards against fonts being used before a GUI application exists.
bool FontsAvailable() { return QGuiApplication::instance() != nullptr; }

}  // namespace

const TClassInfo& TCanvas::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TCanvas>("TCanvas", &TPersistent::StaticClass()).Build();
  return Info;
}

TCanvas::TCanvas()
    : FState(std::make_unique<TCanvasState>()),
      FBrush(std::make_unique<TBrush>()),
      FPen(std::make_unique<TPen>()),
      FFont(std::make_unique<TFont>()) {
  // The back pointer lets CanvasOf find the canvas from a device context, which is really a
  // pointer to this state.
  FState->Owner = this;
}

TCanvas::~TCanvas() { FState->Finish(); }

void TCanvas::FillRect(const TRect& Rect) {
  if (IsRectEmpty(Rect) || FBrush->Style() == bsClear) return;
  QPainter* P = FState->Begin();
  if (!P) return;
  P->save();
  // Fills ignore the pen's mode. Save and restore keep such settings from leaking into later
  // drawing, as the painter stays open between calls.
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  P->fillRect(ToQRect(Rect), QtBrush(*FBrush));
  P->restore();
}

// Draws a one-pixel border just inside Rect in the brush's color. Neither the pen nor the brush's
// style has any part in it.
void TCanvas::FrameRect(const TRect& Rect) {
  if (IsRectEmpty(Rect)) return;
  QPainter* P = FState->Begin();
  if (!P) return;
  const QColor C = platform_detail::ToQColor(FBrush->Color());
  P->save();
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  P->fillRect(QRect(Rect.Left, Rect.Top, Rect.Width(), 1), C);
  P->fillRect(QRect(Rect.Left, Rect.Bottom - 1, Rect.Width(), 1), C);
  P->fillRect(QRect(Rect.Left, Rect.Top, 1, Rect.Height()), C);
  P->fillRect(QRect(Rect.Right - 1, Rect.Top, 1, Rect.Height()), C);
  P->restore();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  QPainter* P = FState->Begin();
  if (!P || X2 <= X1 || Y2 <= Y1) return;
  P->save();
  // The fill goes first, so the outline lies over it and its pen mode combines with the filled
  // pixels.
  if (FBrush->Style() != bsClear) {
    P->setCompositionMode(QPainter::CompositionMode_SourceOver);
    P->fillRect(QRect(X1, Y1, X2 - X1, Y2 - Y1), QtBrush(*FBrush));
  }
  // Qt outlines one pixel beyond the given width and height, so both are reduced by one. For X1 =
  // 10 and X2 = 20 the right edge falls on pixel 19.
  if (UsePen(*P, *FPen)) P->drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
  P->restore();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  QPainter* P = FState->Begin();
  if (!P || X2 <= X1 || Y2 <= Y1) return;
  P->save();
  // Must come before setBrush, because UsePen clears the brush. Fill and outline are one drawing
  // call here, so the pen's mode applies to the fill as well.
  const bool HasPen = UsePen(*P, *FPen);
  if (!HasPen) P->setPen(Qt::NoPen);
  P->setBrush(QtBrush(*FBrush));
  P->drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
  P->restore();
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = {X, Y}; }

void TCanvas::LineTo(int X, int Y) {
  // The pen position moves even when there is no painter or the pen draws nothing.
  const TPoint From = FPenPos;
  FPenPos = {X, Y};
  QPainter* P = FState->Begin();
  if (!P) return;
  P->save();
  if (UsePen(*P, *FPen)) {
    // The end point itself is not drawn: stop one pixel short along the
    // major axis.
    const int DX = X - From.x;
    const int DY = Y - From.y;
    const int Steps = std::max(std::abs(DX), std::abs(DY));
    if (Steps > 0) {
      // From (0, 0) to (10, 0) there are 10 steps, and the line ends at x = 9. A following line
      // begins at 10, so shared points are drawn once, which matters for modes such as pmXor that
      // would undo themselves.
      const int EX = From.x + DX * (Steps - 1) / Steps;
      const int EY = From.y + DY * (Steps - 1) / Steps;
      // A single step leaves just the starting pixel, for which a point is drawn instead of a line
      // of no length.
      if (Steps == 1)
        P->drawPoint(From.x, From.y);
      else
        P->drawLine(From.x, From.y, EX, EY);
    }
  }
  P->restore();
}

// Works through LineTo, so the pen position ends at the last point and that point's own pixel
// isn't drawn. A single point only moves the pen.
void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  if (Points.empty()) return;
  MoveTo(Points.front().x, Points.front().y);
  for (std::size_t I = 1; I < Points.size(); ++I) LineTo(Points[I].x, Points[I].y);
}

// The outline is closed from the last point back to the first. Unlike Polyline, this leaves the
// pen position alone.
void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  QPainter* P = FState->Begin();
  if (!P || Points.empty()) return;
  QPolygon Poly;
  for (const TPoint& Pt : Points) Poly << QPoint(Pt.x, Pt.y);
  P->save();
  if (!UsePen(*P, *FPen)) P->setPen(Qt::NoPen);
  P->setBrush(QtBrush(*FBrush));
  P->drawPolygon(Poly);
  P->restore();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  // The graphic paints itself through this canvas at its own size; null and empty ones are
  // ignored.
  if (!Graphic || Graphic->Empty()) return;
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Graphic->Draw(this, Rect);
}

// Takes the source pixels into a separate image before drawing, so source and destination may
// overlap on one canvas. Differing sizes stretch the copy to Dest. A source whose pixels can't be
// reached draws nothing.
void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas || IsRectEmpty(Dest) || IsRectEmpty(Source)) return;
  QImage Copy;
  TCanvasState* From = Canvas->FState.get();
  if (From->Kind == TCanvasState::ckBitmap && From->Image) {
    // Closes the source's open painter before its pixels are copied.
    From->Finish();
    Copy = From->Image->copy(ToQRect(Source));
  } else if (QPainter* FP = From->Painter) {
    // A window's pixels can be read only while its painter works on an image in memory.
    if (QPaintDevice* D = FP->paintEngine() ? FP->paintEngine()->paintDevice() : nullptr;
        D && D->devType() == QInternal::Image) {
      // The painter's coordinates may be shifted or scaled against that image, so the source
      // rectangle is translated into image pixels.
      const QRect Mapped = FP->deviceTransform().mapRect(ToQRect(Source));
      Copy = static_cast<QImage*>(D)->copy(Mapped);
    }
  }
  if (Copy.isNull()) return;
  QPainter* P = FState->Begin();
  if (!P) return;
  P->save();
  switch (FCopyMode) {
    case cmSrcInvert:
      P->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    case cmSrcAnd:
      P->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      break;
    case cmSrcPaint:
      P->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      break;
    default:
      P->setCompositionMode(QPainter::CompositionMode_Source);
      break;
  }
  // These modes and cmDstInvert don't use the copied pixels, only the destination rectangle.
  if (FCopyMode == cmBlackness || FCopyMode == cmWhiteness) {
    P->fillRect(ToQRect(Dest), FCopyMode == cmBlackness ? Qt::black : Qt::white);
  } else if (FCopyMode == cmDstInvert) {
    // This operation inverts what is there and disregards the color, so black is as good as
    // another.
    P->setCompositionMode(QPainter::RasterOp_NotDestination);
    P->fillRect(ToQRect(Dest), Qt::black);
  } else {
    P->drawImage(ToQRect(Dest), Copy);
  }
  P->restore();
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
  QPainter* P = FState->Begin();
  if (!P || !FontsAvailable()) {
    // Without a painter or fonts the text can't be measured, so the pen goes to the start of the
    // text instead of its end.
    FPenPos = {X, Y};
    return;
  }
  const QString S = platform_detail::ToQString(Text);
  const QFont F = platform_detail::ToQFont(*FFont);
  const QFontMetrics M(F, P->device());
  const int W = M.horizontalAdvance(S);
  P->save();
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // A brush that isn't clear paints the background behind the text, as wide as the text and one
  // line high.
  if (FBrush->Style() != bsClear) P->fillRect(QRect(X, Y, W, M.height()), QtBrush(*FBrush));
  P->setFont(F);
  P->setPen(platform_detail::ToQColor(FFont->Color()));
  // Y is the top of the text while Qt places text by its baseline, so the ascent is added: Y = 20
  // with ascent 12 puts the baseline at 32.
  P->drawText(QPoint(X, Y + M.ascent()), S);
  P->restore();
  FPenPos = {X + W, Y};
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const AnsiString& Text) {
  QPainter* P = FState->Begin();
  if (!P || !FontsAvailable()) return;
  const QString S = platform_detail::ToQString(Text);
  const QFont F = platform_detail::ToQFont(*FFont);
  const QFontMetrics M(F, P->device());
  P->save();
  // Intersecting keeps an existing clip, such as that of a window paint, in force. The background
  // fills all of Rect, not just the text's extent, and the pen position stays put.
  P->setClipRect(ToQRect(Rect), Qt::IntersectClip);
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (FBrush->Style() != bsClear) P->fillRect(ToQRect(Rect), QtBrush(*FBrush));
  P->setFont(F);
  P->setPen(platform_detail::ToQColor(FFont->Color()));
  P->drawText(QPoint(X, Y + M.ascent()), S);
  P->restore();
}

TSize TCanvas::TextExtent(const AnsiString& Text) const {
  if (!FontsAvailable()) return {};
  const QString S = platform_detail::ToQString(Text);
  const QFont F = platform_detail::ToQFont(*FFont);
  QPainter* P = FState->Painter;
  // Measures against the device of an already open painter, so sizes agree with what TextOut
  // draws. It opens no painter itself and otherwise uses the default metrics.
  const QFontMetrics M = P && P->device() ? QFontMetrics(F, P->device()) : QFontMetrics(F);
  return {M.horizontalAdvance(S), M.height()};
}

// Gives clNone for a point outside the image, and for a window whose painter doesn't work on an
// image in memory.
TColor TCanvas::Pixels(int X, int Y) const {
  TCanvasState& S = *FState;
  if (S.Kind == TCanvasState::ckBitmap) {
    if (!S.Image || !S.Image->rect().contains(X, Y)) return clNone;
    S.Finish();
    return platform_detail::FromQColor(S.Image->pixelColor(X, Y));
  }
  if (QPainter* P = S.Painter) {
    QPaintDevice* D = P->paintEngine() ? P->paintEngine()->paintDevice() : nullptr;
    if (D && D->devType() == QInternal::Image) {
      // X and Y are in the painter's coordinates, and only after mapping can they be compared with
      // the image's bounds.
      const QPoint At = P->deviceTransform().map(QPoint(X, Y));
      const auto* Img = static_cast<QImage*>(D);
      if (Img->rect().contains(At)) return platform_detail::FromQColor(Img->pixelColor(At));
    }
  }
  return clNone;
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  TCanvasState& S = *FState;
  if (S.Kind == TCanvasState::ckBitmap) {
    if (!S.Image || !S.Image->rect().contains(X, Y)) return;
    S.Finish();
    S.Image->setPixelColor(X, Y, platform_detail::ToQColor(Color));
    return;
  }
  // On a window the pixel goes through the painter as a 1 by 1 rectangle, so the painter's clip
  // and transform apply.
  if (QPainter* P = S.Begin()) {
    P->save();
    P->setCompositionMode(QPainter::CompositionMode_Source);
    P->fillRect(QRect(X, Y, 1, 1), platform_detail::ToQColor(Color));
    P->restore();
  }
}

TRect TCanvas::ClipRect() const {
  const QRect R = FState->Bounds();
  return Bounds(R.x(), R.y(), R.width(), R.height());
}

// The leading colons select the global function rather than this method, which would call itself.
void TCanvas::DrawFocusRect(const TRect& Rect) { ::DrawFocusRect(Handle(), Rect); }

// The handle is the address of the canvas's state, so it is valid only as long as the canvas
// lives. PainterOf and CanvasOf turn it back.
HDC TCanvas::Handle() const { return reinterpret_cast<HDC>(FState.get()); }

bool TCanvas::HandleAllocated() const { return FState->Kind != TCanvasState::ckNone; }

namespace platform_detail {

// The caller owns the returned canvas, but the painter stays borrowed.
TCanvas* NewPaintCanvas(QPainter* Painter, QRect Clip) {
  auto* Canvas = new TCanvas;
  BeginPaintCanvas(Canvas, Painter, Clip);
  return Canvas;
}

// Any painter opened on a bitmap is closed before the new one takes its place. The given painter
// must stay alive until EndPaintCanvas, which forgets it without ending it.
void BeginPaintCanvas(TCanvas* Canvas, QPainter* Painter, QRect Clip) {
  TCanvasState& S = *TCanvasState::Of(Canvas);
  S.Finish();
  S.Kind = TCanvasState::ckPaint;
  S.Painter = Painter;
  S.Clip = Clip;
}

void EndPaintCanvas(TCanvas* Canvas) {
  if (!Canvas) return;
  TCanvasState& S = *TCanvasState::Of(Canvas);
  // A canvas that isn't in a paint is left as it is, so a second call is harmless.
  if (S.Kind != TCanvasState::ckPaint) return;
  S.Kind = TCanvasState::ckNone;
  S.Painter = nullptr;
  S.Clip = QRect();
}

QPainter* PainterOf(HDC DC) {
  if (!DC) return nullptr;
  // May open the bitmap's painter as a side effect; null when the canvas has nothing to draw on.
  return reinterpret_cast<TCanvasState*>(DC)->Begin();
}

TCanvas* CanvasOf(HDC DC) { return DC ? reinterpret_cast<TCanvasState*>(DC)->Owner : nullptr; }

}  // namespace platform_detail

// ---------------------------------------------------------------------------

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  QPainter* P = platform_detail::PainterOf(Canvas->Handle());
  const QColor Top = platform_detail::ToQColor(TopColor);
  const QColor Bottom = platform_detail::ToQColor(BottomColor);
  // Each round draws one ring and shrinks Rect, so the caller gets back the inner area: with Width
  // 2, (0, 0, 10, 10) becomes (2, 2, 8, 8). The shrinking happens even without a painter, so
  // layout doesn't depend on drawing.
  for (int I = 0; I < Width && !IsRectEmpty(Rect); ++I) {
    if (P) {
      P->save();
      P->setCompositionMode(QPainter::CompositionMode_SourceOver);
      P->fillRect(QRect(Rect.Left, Rect.Top, Rect.Width(), 1), Top);
      P->fillRect(QRect(Rect.Left, Rect.Top, 1, Rect.Height()), Top);
      // Drawn after the top color, so the top right and bottom left corners take the bottom color.
      P->fillRect(QRect(Rect.Right - 1, Rect.Top, 1, Rect.Height()), Bottom);
      P->fillRect(QRect(Rect.Left, Rect.Bottom - 1, Rect.Width(), 1), Bottom);
      P->restore();
    }
    InflateRect(Rect, -1, -1);
  }
}
