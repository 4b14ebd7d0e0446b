// Graphics objects: fonts, brushes and pens, bitmaps, icons, pictures and
// image lists, and the canvas that draws with them.
//
// A canvas draws either into a bitmap (TBitmap::Canvas) or, for the time of
// one paint, onto a window. Its Handle is the device context that DrawEdge,
// DrawFrameControl and DrawFocusRect take (platform/vcl/WinApi.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/win/Windows.h"

class TCanvas;

namespace platform_detail {
struct TCanvasState;
struct TBitmapImage;
struct TIconImage;
struct TImageListImages;
}  // namespace platform_detail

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

// ---------------------------------------------------------------------------
// Pictures

// The stored data of a graphic (LoadFromStream, SaveToStream) is its file
// format: BMP with its file header for a bitmap, ICO for an icon.
class TGraphic : public TPersistent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  virtual bool Empty() const = 0;
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);

  // Raise EFOpenError / EFCreateError when the file cannot be opened or
  // created, EInvalidGraphic when its contents are not of the format.
  void LoadFromFile(const AnsiString& FileName);
  void SaveToFile(const AnsiString& FileName) const;
  void LoadFromStream(const TBytes& Stream) { LoadFromStream(Stream.data(), Stream.size()); }
  virtual void LoadFromStream(const std::uint8_t* Data, std::size_t Size) = 0;
  // Appends the graphic's file image to Stream.
  virtual void SaveToStream(TBytes& Stream) const = 0;

  // Layouts store the graphic as Data, its file image.
  void DefineProperties(TFiler& Filer) override;

  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  friend class TPicture;
  virtual void Draw(TCanvas* Canvas, const TRect& Dest) const = 0;
  void Changed();

 private:
  bool FTransparent = false;
};

enum TPixelFormat {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};
enum TTransparentMode { tmAuto, tmFixed };

// A bitmap holds its pixels itself; Assign makes an independent copy. Its
// layout property Data holds the BMP file image. PixelFormat chooses how the
// bitmap is written (24-bit by default; pf4bit writes the 16 classic colours,
// pf8bit up to 256 colours of the picture, pf1bit black and white); pixels
// are kept as full colours whatever the format.
class TBitmap : public TGraphic {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  void Assign(TPersistent* Source) override;

  int Width() const override;
  int Height() const override;
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  // New pixels are white; pixels inside both sizes are kept.
  void SetSize(int AWidth, int AHeight);
  bool Empty() const override;

  bool IgnorePalette() const { return FIgnorePalette; }
  void SetIgnorePalette(bool Value) { FIgnorePalette = Value; }
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  bool Monochrome() const { return FPixelFormat == pf1bit; }
  // The transparent colour is the bottom-left pixel's (tmAuto) or the one
  // set (tmFixed).
  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  TCanvas* Canvas();

  using TGraphic::LoadFromStream;
  void LoadFromStream(const std::uint8_t* Data, std::size_t Size) override;
  void SaveToStream(TBytes& Stream) const override;

 protected:
  void AssignTo(TPersistent* Dest) override;
  void Draw(TCanvas* Canvas, const TRect& Dest) const override;

 private:
  friend struct platform_detail::TBitmapImage;
  std::unique_ptr<platform_detail::TBitmapImage> FImage;
  std::unique_ptr<TCanvas> FCanvas;
  bool FIgnorePalette = false;
  TPixelFormat FPixelFormat = pfDevice;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
};

// An icon. A handle (HICON) is an icon image of the platform that a TIcon
// takes over (SetHandle) and gives back without destroying it
// (ReleaseHandle); DestroyIcon destroys one that nothing holds.
class TIcon : public TGraphic {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TIcon();
  ~TIcon() override;
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  void Assign(TPersistent* Source) override;

  int Width() const override;
  int Height() const override;
  // The size of an icon is that of its image: setting it has no effect.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  bool Empty() const override;

  HICON Handle() const { return FHandle; }
  // Takes Value over; the previous handle is destroyed.
  void SetHandle(HICON Value);
  HICON ReleaseHandle();

  using TGraphic::LoadFromStream;
  // Reads an ICO file image; a BMP file image is taken as an icon too.
  void LoadFromStream(const std::uint8_t* Data, std::size_t Size) override;
  void SaveToStream(TBytes& Stream) const override;

 protected:
  void Draw(TCanvas* Canvas, const TRect& Dest) const override;

 private:
  HICON FHandle = nullptr;
};

// Holds one graphic of any kind. Its layout property Data is the graphic's
// class name (one length byte, then the name) followed by its file image.
class TPicture : public TPersistent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler& Filer) override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Copies Value; nullptr empties the picture.
  void SetGraphic(TGraphic* Value);
  // The bitmap, replacing a graphic of another kind by an empty bitmap.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
  TIcon* Icon();
  void SetIcon(TIcon* Value);
  int Width() const;
  int Height() const;

  // Chooses the kind from the file's contents (BMP or ICO).
  void LoadFromFile(const AnsiString& FileName);
  void SaveToFile(const AnsiString& FileName) const;

  TNotifyEvent OnChange;

 private:
  void Changed();
  void ReadData(const TBytes& Data);
  TBytes WriteData() const;
  std::unique_ptr<TGraphic> FGraphic;
};

// A list of images of one size, drawn by index. Images are copies.
class TImageList : public TComponent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  explicit TImageList(TComponent* AOwner);
  ~TImageList() override;

  // The size of each image; changing it empties the list. Defaults: 16 and 16.
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int Count() const;

  // Add a bitmap's images (one for every Width pixels of its width) and
  // return the index of the first one, or -1 when nothing was added. Where
  // Mask is white (or, for AddMasked, the bitmap has MaskColor) the image is
  // transparent.
  int Add(TBitmap* Image, TBitmap* Mask);
  int AddMasked(TBitmap* Image, TColor MaskColor);
  // -1 when the icon is empty.
  int AddIcon(TIcon* Icon);
  void Delete(int Index);
  void Clear();
  // Copies the image into Bitmap (sized to the list's images).
  void GetBitmap(int Index, TBitmap* Bitmap) const;
  // A disabled image is drawn greyed. An index out of range draws nothing.
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const;

  TNotifyEvent OnChange;

 private:
  friend struct platform_detail::TImageListImages;
  std::unique_ptr<platform_detail::TImageListImages> FImages;
  int FWidth = 16;
  int FHeight = 16;
};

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
