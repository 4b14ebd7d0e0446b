#pragma once
// The pictures (Graphics.h): bitmaps, icons, a picture of either kind, and image lists.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Graphics/GraphicsObjects.h"
#include "platform/win/Windows.h"

class TCanvas;

namespace platform_detail {
struct TBitmapImage;
struct TIconImage;
struct TImageListImages;
}  // namespace platform_detail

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
