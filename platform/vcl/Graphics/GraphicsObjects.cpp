// The graphics objects: fonts, brushes and pens, and the names of colours and of the graphics'
// enumerations for the layouts.

#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <typeindex>
#include <utility>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/WinApi.h"

// ---------------------------------------------------------------------------
// Names for the layouts

namespace {

// Implements the value objects that a canvas draws with, and the tables that name their colours
// and enumerations. A setter compares first and calls Changed only when the stored value really
// changes, and Changed hands the object to its OnChange handler. Each StaticClass builds its class
// description once, on first use, and reaches the base's StaticClass, which registers the
// enumeration names before any property is added. The colour table serves both that registration
// and ColorToString, so the two agree on every name.
struct TColorName {
  const char* Name;
  TColor Value;
};

// The order matters to ColorToString: if two constants had the same value, the first entry would
// give the name.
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

// Returns a value only so that a static variable's initialiser can call it.
bool RegisterNamesOnce() {
  TEnumNames Colors;
  Colors.Idents = true;
  for (const TColorName& C : ColorNames)
    Colors.Entries.emplace_back(C.Name, static_cast<std::int64_t>(C.Value));
  platform_detail::RegisterEnumNames(std::type_index(typeid(TColor)), std::move(Colors));
  // The names stand in the order in which the enumerators are declared. A new enumerator needs its
  // name at the same position here.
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
  // The static is initialised by the first call alone, so later calls from constructors and class
  // descriptions cost next to nothing.
  static const bool Registered = RegisterNamesOnce();
  (void)Registered;
}

AnsiString ColorToString(TColor Color) {
  for (const TColorName& C : ColorNames)
    if (C.Value == Color) return C.Name;
  // The cast to unsigned prints all 32 bits as eight hex digits, so an unnamed 0x00123456 gives
  // $00123456.
  return Format("$%.8X", static_cast<unsigned>(Color));
}

// ---------------------------------------------------------------------------
// TGraphicsObject, TFont, TBrush, TPen

const TClassInfo& TGraphicsObject::StaticClass() {
  // TFont, TBrush and TPen name this class as their parent, so asking for any of their
  // descriptions passes through here and registers the names first.
  RegisterGraphicsNames();
  static const TClassInfo Info =
      TClassBuilder<TGraphicsObject>("TGraphicsObject", &TPersistent::StaticClass()).Build();
  return Info;
}

// Callers store the new value before they call this, so a handler already reads the new state from
// the sender.
void TGraphicsObject::Changed() { OnChange(this); }

namespace {
// Size is derived from Height, which alone is stored.
struct TFontStorage {
  static bool Never(const TFont&) { return false; }
};
}  // namespace

const TClassInfo& TFont::StaticClass() {
  // The defaults repeat the member initialisers in the header; change both together, or a new font
  // would differ from its declared defaults.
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

// Registers the names even if no one has asked for a class description yet.
TFont::TFont() { RegisterGraphicsNames(); }

// Copies the fields directly instead of through the setters, so a handler runs once and never sees
// a half-copied font. An equal font, or the font itself, causes no notification. The OnChange
// handler stays with its object. A source that is not a font, null included, goes to the base
// class.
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

// Compares what is stored and leaves OnChange out. Size needs no test of its own, as it follows
// from the height.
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
  // An empty name is ignored and the old face stays.
  if (FName == Value || Value.empty()) return;
  FName = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (FPitch == Value) return;
  FPitch = Value;
  Changed();
}

// The sign is turned: a height of -11 gives 11 * 72 / 96 = 8.25, so 8 points. A positive height
// comes out as a negative size.
int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

// Rounds to whole pixels: 10 points are 13.33 pixels, stored as -13, which Size reads back as
// 9.75, rounded to 10. SetHeight does the comparison and the notification.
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

// Unlike TFont::Assign this does not compare first, so it notifies even when both brushes are
// equal.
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
  // A clear brush goes on even with the same colour, because setting a colour also makes it solid
  // again. White set on a clear white brush therefore changes the style and notifies.
  if (FColor == Value && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

// Leaves the colour alone, so going to bsClear and back to bsSolid brings the old colour back.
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

// Notifies once after all fields are copied, also when nothing differs.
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
  // A negative width is ignored; zero is accepted and kept as it is.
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
