// The bridge between the graphics objects and Qt, for the platform's own
// sources only.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"

namespace platform_detail {

// A window handle is the address of its widget.
inline HWND HwndOf(QWidget* Widget) { return reinterpret_cast<HWND>(Widget); }
inline QWidget* WidgetOf(HWND Wnd) { return reinterpret_cast<QWidget*>(Wnd); }

// A canvas over Painter for the time of one paint; Clip is the area to be
// painted, in the painter's coordinates. The caller owns the canvas.
TCanvas* NewPaintCanvas(QPainter* Painter, QRect Clip);
// Gives an existing canvas the painter of a paint, or takes it away
// (EndPaintCanvas); without a painter the canvas draws nothing.
void BeginPaintCanvas(TCanvas* Canvas, QPainter* Painter, QRect Clip);
void EndPaintCanvas(TCanvas* Canvas);

// The painter behind a device context; nullptr when the canvas has no
// surface at the moment.
QPainter* PainterOf(HDC DC);
TCanvas* CanvasOf(HDC DC);

QColor ToQColor(TColor Color);
TColor FromQColor(const QColor& Color);
QFont ToQFont(const TFont& Font);
// Sets Font from a Qt font (Name, Height, Style).
void FromQFont(const QFont& From, TFont& Font);

// Text bytes are shown as UTF-8 when they are valid UTF-8, else as
// Windows-1252.
QString ToQString(const AnsiString& Text);
AnsiString FromQString(const QString& Text);
// The character that a byte stands for in Windows-1252; the five undefined bytes keep their
// Latin-1 meaning.
QChar Cp1252Char(unsigned char Byte);

// The pixels of a bitmap, in QImage::Format_RGB32 (null when it is empty).
// Any drawing of the bitmap's canvas is finished first; a change made here
// shows on the canvas.
QImage& ImageOf(TBitmap& Bitmap);
void SetImage(TBitmap& Bitmap, const QImage& Image);
// The image of an icon, null when it is empty.
QImage ImageOf(const TIcon& Icon);
// A new icon handle over a copy of Image; nullptr for a null image.
HICON NewIconHandle(const QImage& Image);
const QImage* IconImage(HICON Icon);

}  // namespace platform_detail
