// Colours, fonts and text between the graphics objects and Qt: colours with the system colours
// resolved, fonts with their height in pixels, and text as UTF-8 or, when it is not, Windows-1252.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

// ---------------------------------------------------------------------------
// Conversions

namespace platform_detail {

// Carries values across in both directions without keeping state. clNone becomes full transparency
// and comes back as clNone, while system colours are resolved on the way to Qt, so a colour that
// returns is a plain RGB value. Font names pass through the same text functions as other strings.
// Text is tried as UTF-8 first and read byte by byte through Cp1252Char only if that fails; the
// way back writes UTF-8.
QColor ToQColor(TColor Color) {
  if (Color == clNone) return QColor(Qt::transparent);
  if (Color == clDefault) Color = clWindowText;
  const auto RGBValue = static_cast<DWORD>(ColorToRGB(Color));
  return QColor(GetRValue(RGBValue), GetGValue(RGBValue), GetBValue(RGBValue));
}

TColor FromQColor(const QColor& Color) {
  if (!Color.isValid() || Color.alpha() == 0) return clNone;
  return static_cast<TColor>(RGB(Color.red(), Color.green(), Color.blue()));
}

QFont ToQFont(const TFont& Font) {
  QFont F;
  F.setFamily(ToQString(Font.Name()));
  F.setStyleHint(Font.Pitch() == fpFixed ? QFont::TypeWriter : QFont::SansSerif);
  F.setFixedPitch(Font.Pitch() == fpFixed);
  const int H = Font.Height();
  if (H < 0) {
    F.setPixelSize(-H);
  } else if (H > 0) {
    // A positive height is the cell height, leading included.
    F.setPixelSize(H);
    // Font metrics need a running application; without one the height stays the pixel size. A
    // height of 20 whose cell measures 25 is scaled to 20 * 20 / 25 = 16.
    if (QGuiApplication::instance()) {
      const int Cell = QFontMetrics(F).height();
      if (Cell > H) F.setPixelSize(std::max(1, H * H / Cell));
    }
  }
  const TFontStyles S = Font.Style();
  F.setBold(S.Contains(fsBold));
  F.setItalic(S.Contains(fsItalic));
  F.setUnderline(S.Contains(fsUnderline));
  F.setStrikeOut(S.Contains(fsStrikeOut));
  return F;
}

void FromQFont(const QFont& From, TFont& Font) {
  Font.SetName(FromQString(From.family()));
  if (From.pixelSize() > 0)
    Font.SetHeight(-From.pixelSize());
  else if (From.pointSizeF() > 0)
    Font.SetHeight(-MulDiv(static_cast<int>(From.pointSizeF() + 0.5), TFont::PixelsPerInch, 72));
  TFontStyles S;
  if (From.bold()) S << fsBold;
  if (From.italic()) S << fsItalic;
  if (From.underline()) S << fsUnderline;
  if (From.strikeOut()) S << fsStrikeOut;
  Font.SetStyle(S);
  Font.SetPitch(From.fixedPitch() ? fpFixed : fpDefault);
}

QChar Cp1252Char(unsigned char Byte) {
  static const char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Outside 0x80 to 0x9F a byte equals its Unicode value, so the table needs 32 entries; byte 0x85
  // picks entry 5.
  return Byte >= 0x80 && Byte < 0xA0 ? QChar(High[Byte - 0x80]) : QChar(Byte);
}

QString ToQString(const AnsiString& Text) {
  QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString S = Utf8.decode(QByteArrayView(Text.data(), static_cast<qsizetype>(Text.size())));
  // One bad sequence sends the whole text through the fallback, its valid UTF-8 parts included.
  if (!Utf8.hasError()) return S;
  QString R;
  R.reserve(static_cast<qsizetype>(Text.size()));
  for (unsigned char C : Text) R.append(Cp1252Char(C));
  return R;
}

AnsiString FromQString(const QString& Text) {
  const QByteArray B = Text.toUtf8();
  return AnsiString(B.constData(), static_cast<std::size_t>(B.size()));
}

}  // namespace platform_detail
