// The inner state of canvases and bitmaps, shared by the graphics sources.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgb>

#include <memory>
#include <vector>

#include "platform/vcl/Graphics.h"

namespace platform_detail {

// What a canvas draws on. A bitmap's canvas opens a painter on the bitmap's
// image when it first draws and ends it (Finish) before anything else reads
// or changes the image. A device context (HDC) is the address of this state.
struct TCanvasState {
  enum TKind { ckNone, ckPaint, ckBitmap };

  TCanvas* Owner = nullptr;
  TKind Kind = ckNone;
  QPainter* Painter = nullptr;
  std::unique_ptr<QPainter> OwnPainter;
  QRect Clip;               // ckPaint: the area being painted
  QImage* Image = nullptr;  // ckBitmap

  QPainter* Begin();
  void Finish();
  QRect Bounds() const;

  static TCanvasState* Of(TCanvas* Canvas) { return Canvas->FState.get(); }
};

struct TBitmapImage {
  QImage Image;
  // The colours of a bitmap read from a file with a colour table, reused
  // when it is written in the same format.
  std::vector<QRgb> Palette;

  static TBitmapImage& Of(TBitmap& Bitmap) { return *Bitmap.FImage; }
  // Ends the drawing of the bitmap's canvas, if it has one.
  static void FinishCanvas(TBitmap& Bitmap) {
    if (Bitmap.FCanvas) TCanvasState::Of(Bitmap.FCanvas.get())->Finish();
  }
};

// Reads a BMP file image (with its file header) into Image; raises
// EInvalidGraphic when it is not one. Palette receives the colour table of a
// bitmap of 8 bits or fewer; BitCount the bits per pixel.
void ReadBmp(const std::uint8_t* Data, std::size_t Size, QImage& Image, std::vector<QRgb>& Palette,
             int& BitCount);
// Appends the BMP file image of Image at BitCount bits per pixel (1, 4, 8,
// 24 or 32). A colour table of 8 bits or fewer is Palette when every pixel
// is in it, else one chosen for the picture.
void WriteBmp(const QImage& Image, int BitCount, const std::vector<QRgb>& Palette, TBytes& Out);

}  // namespace platform_detail
