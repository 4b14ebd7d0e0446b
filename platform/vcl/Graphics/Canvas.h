#pragma once
// The canvas (Graphics.h): drawing into a bitmap or, for the time of a paint, onto a window.

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Graphics/GraphicsObjects.h"
#include "platform/vcl/Graphics/Pictures.h"
#include "platform/win/Windows.h"

namespace platform_detail {
struct TCanvasState;
}  // namespace platform_detail

// ---------------------------------------------------------------------------
// Canvas

enum TCopyMode {
  cmSrcCopy,
  cmSrcInvert,
  cmSrcAnd,
  cmSrcPaint,
  cmDstInvert,
  cmBlackness,
  cmWhiteness
};

class TCanvas : public TPersistent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // A canvas that draws nowhere until the platform gives it a surface.
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }

  // Fills include the left and top edges and exclude the right and bottom.
  void FillRect(const TRect& Rect);
  // A one-pixel frame in the brush colour.
  void FrameRect(const TRect& Rect);
  // Outlined with the pen, filled with the brush.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void MoveTo(int X, int Y);
  // Draws from the pen position up to (X, Y), without that last pixel.
  void LineTo(int X, int Y);
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint Value) { FPenPos = Value; }
  void Polyline(const std::vector<TPoint>& Points);
  void Polygon(const std::vector<TPoint>& Points);

  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  // Text is drawn from its top left corner; unless the brush is bsClear its
  // cell is filled with the brush colour first.
  void TextOut(int X, int Y, const AnsiString& Text);
  void TextRect(const TRect& Rect, int X, int Y, const AnsiString& Text);
  TSize TextExtent(const AnsiString& Text) const;
  int TextWidth(const AnsiString& Text) const { return TextExtent(Text).cx; }
  int TextHeight(const AnsiString& Text) const { return TextExtent(Text).cy; }

  // clNone outside the surface.
  TColor Pixels(int X, int Y) const;
  void SetPixel(int X, int Y, TColor Color);

  TRect ClipRect() const;
  void DrawFocusRect(const TRect& Rect);

  // The device context of this canvas for DrawEdge and its kind; valid while
  // the canvas lives.
  HDC Handle() const;
  bool HandleAllocated() const;

  void Lock() {}
  void Unlock() {}
  void Refresh() {}

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 private:
  friend struct platform_detail::TCanvasState;
  std::unique_ptr<platform_detail::TCanvasState> FState;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TFont> FFont;
  TPoint FPenPos;
  TCopyMode FCopyMode = cmSrcCopy;
};

// Draws a frame of Width pixels: TopColor on the left and top, BottomColor
// on the right and bottom; Rect shrinks by Width on every side.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);
