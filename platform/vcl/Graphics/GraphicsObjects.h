#pragma once
// The graphics objects (Graphics.h): fonts, brushes and pens, with the names of colours.

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/win/Windows.h"

// ---------------------------------------------------------------------------
// Graphics objects

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = int;
using TFontName = AnsiString;

constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset OEM_CHARSET = 255;

enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

// Registers the names of TColor, TFontStyle, TFontPitch, TBrushStyle,
// TPenStyle and TPenMode for the layout reader and writer.
void RegisterGraphicsNames();

// Resolves a system colour through the platform's table (see GetSysColor);
// a plain colour is returned as it is.
TColor ColorToRGB(TColor Color);
// The colour's name (clRed, clBtnFace) or its value as $00BBGGRR.
AnsiString ColorToString(TColor Color);

class TGraphicsObject : public TPersistent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TNotifyEvent OnChange;

 protected:
  void Changed();
};

// Height is in pixels, negative for the height of the characters without
// the internal leading; Size is in points at 96 pixels per inch.
class TFont : public TGraphicsObject {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  static constexpr int PixelsPerInch = 96;

  TFont();
  void Assign(TPersistent* Source) override;

  // Default: DEFAULT_CHARSET.
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  // Default: clWindowText.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // In pixels; negative for the character height without the internal leading. Default: -11.
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  // The face; the font system substitutes its closest one. Default: "MS Sans Serif".
  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& Value);
  // Default: fpDefault.
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  // In points, from Height at 96 pixels per inch; never stored (Height is).
  int Size() const;
  void SetSize(int Value);
  // Default: [].
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);

  bool operator==(const TFont& Other) const;

 private:
  TFontCharset FCharset = DEFAULT_CHARSET;
  TColor FColor = clWindowText;
  int FHeight = -11;
  AnsiString FName = "MS Sans Serif";
  TFontPitch FPitch = fpDefault;
  TFontStyles FStyle;
};

class TBrush : public TGraphicsObject {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  void Assign(TPersistent* Source) override;

  // Defaults: clWhite and bsSolid.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

class TPen : public TGraphicsObject {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  void Assign(TPersistent* Source) override;

  // Defaults: clBlack, 1, psSolid and pmCopy.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};
