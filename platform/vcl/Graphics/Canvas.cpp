// Fonts, brushes, pens and the canvas.

#include "platform/vcl/Graphics.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdlib>

#include "platform/vcl/Graphics/CanvasQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

// ---------------------------------------------------------------------------
// Names for the layouts

namespace {

struct TColorName {
  const char* Name;
  TColor Value;
};

constexpr TColorName ColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
    {"clNone", clNone},
    {"clDefault", clDefault},
};

bool RegisterNamesOnce() {
  TEnumNames Colors;
  Colors.Idents = true;
  for (const TColorName& C : ColorNames)
    Colors.Entries.emplace_back(C.Name, static_cast<std::int64_t>(C.Value));
  platform_detail::RegisterEnumNames(std::type_index(typeid(TColor)), std::move(Colors));
  RegisterEnum<TFontStyle>({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  RegisterEnum<TFontPitch>({"fpDefault", "fpVariable", "fpFixed"});
  RegisterEnum<TBrushStyle>({"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                             "bsBDiagonal", "bsCross", "bsDiagCross"});
  RegisterEnum<TPenStyle>(
      {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
  RegisterEnum<TPenMode>({"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                          "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                          "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
  RegisterEnum<TPixelFormat>({"pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit",
                              "pf24bit", "pf32bit", "pfCustom"});
  RegisterEnum<TTransparentMode>({"tmAuto", "tmFixed"});
  return true;
}

}  // namespace

void RegisterGraphicsNames() {
  static const bool Registered = RegisterNamesOnce();
  (void)Registered;
}

AnsiString ColorToString(TColor Color) {
  for (const TColorName& C : ColorNames)
    if (C.Value == Color) return C.Name;
  return Format("$%.8X", static_cast<unsigned>(Color));
}

// ---------------------------------------------------------------------------
// TGraphicsObject, TFont, TBrush, TPen

const TClassInfo& TGraphicsObject::StaticClass() {
  RegisterGraphicsNames();
  static const TClassInfo Info =
      TClassBuilder<TGraphicsObject>("TGraphicsObject", &TPersistent::StaticClass()).Build();
  return Info;
}

void TGraphicsObject::Changed() { OnChange(this); }

namespace {
// Size is derived from Height, which alone is stored.
struct TFontStorage {
  static bool Never(const TFont&) { return false; }
};
}  // namespace

const TClassInfo& TFont::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TFont>("TFont", &TGraphicsObject::StaticClass())
          .Property("Charset", &TFont::Charset, &TFont::SetCharset, Default(DEFAULT_CHARSET))
          .Property("Color", &TFont::Color, &TFont::SetColor, Default(clWindowText))
          .Property("Height", &TFont::Height, &TFont::SetHeight, Default(-11))
          .Property("Name", &TFont::Name, &TFont::SetName, Default("MS Sans Serif"))
          .Property("Pitch", &TFont::Pitch, &TFont::SetPitch, Default(fpDefault))
          .Property("Size", &TFont::Size, &TFont::SetSize, Stored(&TFontStorage::Never))
          .Property("Style", &TFont::Style, &TFont::SetStyle, Default(TFontStyles{}))
          .Build();
  return Info;
}

TFont::TFont() { RegisterGraphicsNames(); }

void TFont::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TFont*>(Source)) {
    if (*this == *F) return;
    FCharset = F->FCharset;
    FColor = F->FColor;
    FHeight = F->FHeight;
    FName = F->FName;
    FPitch = F->FPitch;
    FStyle = F->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

bool TFont::operator==(const TFont& Other) const {
  return FCharset == Other.FCharset && FColor == Other.FColor && FHeight == Other.FHeight &&
         FName == Other.FName && FPitch == Other.FPitch && FStyle == Other.FStyle;
}

void TFont::SetCharset(TFontCharset Value) {
  if (FCharset == Value) return;
  FCharset = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed();
}

void TFont::SetHeight(int Value) {
  if (FHeight == Value) return;
  FHeight = Value;
  Changed();
}

void TFont::SetName(const AnsiString& Value) {
  if (FName == Value || Value.empty()) return;
  FName = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (FPitch == Value) return;
  FPitch = Value;
  Changed();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed();
}

const TClassInfo& TBrush::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TBrush>("TBrush", &TGraphicsObject::StaticClass())
          .Property("Color", &TBrush::Color, &TBrush::SetColor, Default(clWhite))
          .Property("Style", &TBrush::Style, &TBrush::SetStyle, Default(bsSolid))
          .Build();
  return Info;
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* B = dynamic_cast<TBrush*>(Source)) {
    FColor = B->FColor;
    FStyle = B->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
  if (FColor == Value && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed();
}

const TClassInfo& TPen::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TPen>("TPen", &TGraphicsObject::StaticClass())
          .Property("Color", &TPen::Color, &TPen::SetColor, Default(clBlack))
          .Property("Mode", &TPen::Mode, &TPen::SetMode, Default(pmCopy))
          .Property("Style", &TPen::Style, &TPen::SetStyle, Default(psSolid))
          .Property("Width", &TPen::Width, &TPen::SetWidth, Default(1))
          .Build();
  return Info;
}

void TPen::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TPen*>(Source)) {
    FColor = P->FColor;
    FWidth = P->FWidth;
    FStyle = P->FStyle;
    FMode = P->FMode;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed();
}

void TPen::SetWidth(int Value) {
  if (FWidth == Value || Value < 0) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (FMode == Value) return;
  FMode = Value;
  Changed();
}

// ---------------------------------------------------------------------------
// Conversions

namespace platform_detail {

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
  return Byte >= 0x80 && Byte < 0xA0 ? QChar(High[Byte - 0x80]) : QChar(Byte);
}

QString ToQString(const AnsiString& Text) {
  QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString S = Utf8.decode(QByteArrayView(Text.data(), static_cast<qsizetype>(Text.size())));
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

// ---------------------------------------------------------------------------
// TCanvas

namespace platform_detail {

QPainter* TCanvasState::Begin() {
  if (Painter) return Painter;
  if (Kind != ckBitmap || !Image || Image->isNull()) return nullptr;
  OwnPainter = std::make_unique<QPainter>(Image);
  Painter = OwnPainter.get();
  return Painter;
}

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
  QtPen.setWidth(Pen.Width() <= 1 ? 0 : Pen.Width());
  QtPen.setStyle(QtPenStyle(Pen.Style()));
  QtPen.setCapStyle(Qt::FlatCap);
  QtPen.setJoinStyle(Qt::MiterJoin);
  P.setPen(QtPen);
  P.setBrush(Qt::NoBrush);
  P.setCompositionMode(ModeOf(Pen.Mode()));
  return true;
}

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
  FState->Owner = this;
}

TCanvas::~TCanvas() { FState->Finish(); }

void TCanvas::FillRect(const TRect& Rect) {
  if (IsRectEmpty(Rect) || FBrush->Style() == bsClear) return;
  QPainter* P = FState->Begin();
  if (!P) return;
  P->save();
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  P->fillRect(ToQRect(Rect), QtBrush(*FBrush));
  P->restore();
}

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
  if (FBrush->Style() != bsClear) {
    P->setCompositionMode(QPainter::CompositionMode_SourceOver);
    P->fillRect(QRect(X1, Y1, X2 - X1, Y2 - Y1), QtBrush(*FBrush));
  }
  if (UsePen(*P, *FPen)) P->drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
  P->restore();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  QPainter* P = FState->Begin();
  if (!P || X2 <= X1 || Y2 <= Y1) return;
  P->save();
  const bool HasPen = UsePen(*P, *FPen);
  if (!HasPen) P->setPen(Qt::NoPen);
  P->setBrush(QtBrush(*FBrush));
  P->drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
  P->restore();
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = {X, Y}; }

void TCanvas::LineTo(int X, int Y) {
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
      const int EX = From.x + DX * (Steps - 1) / Steps;
      const int EY = From.y + DY * (Steps - 1) / Steps;
      if (Steps == 1)
        P->drawPoint(From.x, From.y);
      else
        P->drawLine(From.x, From.y, EX, EY);
    }
  }
  P->restore();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  if (Points.empty()) return;
  MoveTo(Points.front().x, Points.front().y);
  for (std::size_t I = 1; I < Points.size(); ++I) LineTo(Points[I].x, Points[I].y);
}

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
  if (!Graphic || Graphic->Empty()) return;
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Graphic->Draw(this, Rect);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas || IsRectEmpty(Dest) || IsRectEmpty(Source)) return;
  QImage Copy;
  TCanvasState* From = Canvas->FState.get();
  if (From->Kind == TCanvasState::ckBitmap && From->Image) {
    From->Finish();
    Copy = From->Image->copy(ToQRect(Source));
  } else if (QPainter* FP = From->Painter) {
    if (QPaintDevice* D = FP->paintEngine() ? FP->paintEngine()->paintDevice() : nullptr;
        D && D->devType() == QInternal::Image) {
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
  if (FCopyMode == cmBlackness || FCopyMode == cmWhiteness) {
    P->fillRect(ToQRect(Dest), FCopyMode == cmBlackness ? Qt::black : Qt::white);
  } else if (FCopyMode == cmDstInvert) {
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
    FPenPos = {X, Y};
    return;
  }
  const QString S = platform_detail::ToQString(Text);
  const QFont F = platform_detail::ToQFont(*FFont);
  const QFontMetrics M(F, P->device());
  const int W = M.horizontalAdvance(S);
  P->save();
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (FBrush->Style() != bsClear) P->fillRect(QRect(X, Y, W, M.height()), QtBrush(*FBrush));
  P->setFont(F);
  P->setPen(platform_detail::ToQColor(FFont->Color()));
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
  const QFontMetrics M = P && P->device() ? QFontMetrics(F, P->device()) : QFontMetrics(F);
  return {M.horizontalAdvance(S), M.height()};
}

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

void TCanvas::DrawFocusRect(const TRect& Rect) { ::DrawFocusRect(Handle(), Rect); }

HDC TCanvas::Handle() const { return reinterpret_cast<HDC>(FState.get()); }

bool TCanvas::HandleAllocated() const { return FState->Kind != TCanvasState::ckNone; }

namespace platform_detail {

TCanvas* NewPaintCanvas(QPainter* Painter, QRect Clip) {
  auto* Canvas = new TCanvas;
  BeginPaintCanvas(Canvas, Painter, Clip);
  return Canvas;
}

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
  if (S.Kind != TCanvasState::ckPaint) return;
  S.Kind = TCanvasState::ckNone;
  S.Painter = nullptr;
  S.Clip = QRect();
}

QPainter* PainterOf(HDC DC) {
  if (!DC) return nullptr;
  return reinterpret_cast<TCanvasState*>(DC)->Begin();
}

TCanvas* CanvasOf(HDC DC) { return DC ? reinterpret_cast<TCanvasState*>(DC)->Owner : nullptr; }

}  // namespace platform_detail

// ---------------------------------------------------------------------------

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
  QPainter* P = platform_detail::PainterOf(Canvas->Handle());
  const QColor Top = platform_detail::ToQColor(TopColor);
  const QColor Bottom = platform_detail::ToQColor(BottomColor);
  for (int I = 0; I < Width && !IsRectEmpty(Rect); ++I) {
    if (P) {
      P->save();
      P->setCompositionMode(QPainter::CompositionMode_SourceOver);
      P->fillRect(QRect(Rect.Left, Rect.Top, Rect.Width(), 1), Top);
      P->fillRect(QRect(Rect.Left, Rect.Top, 1, Rect.Height()), Top);
      P->fillRect(QRect(Rect.Right - 1, Rect.Top, 1, Rect.Height()), Bottom);
      P->fillRect(QRect(Rect.Left, Rect.Bottom - 1, Rect.Width(), 1), Bottom);
      P->restore();
    }
    InflateRect(Rect, -1, -1);
  }
}
