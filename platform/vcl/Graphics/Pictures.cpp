// Bitmaps, icons, pictures and image lists.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/vcl/Graphics/CanvasQt.h"
#include "platform/vcl/GraphicsQt.h"

using platform_detail::TBitmapImage;
using platform_detail::TCanvasState;

// ---------------------------------------------------------------------------
// TGraphic

namespace {

// Holds raster pictures and moves them between files, byte streams, Qt images and canvases. A
// bitmap owns one image that its canvas paints on, so other access goes through ImageOf, which
// ends that painting first. An icon owns a handle, checked against a set of live ones. A picture
// owns a copy of one graphic and forwards its change notifications, and an image list keeps
// equally sized ARGB images cut from bitmaps or scaled from icons. Loaders decode into local
// objects before they replace anything, so a failed load keeps the old content.
TBytes ReadFileBytes(const AnsiString& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  if (!In)
    throw EFOpenError(
        Format("Cannot open file \"%s\". %s", FileName.c_str(), std::strerror(errno)));
  return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// Opening truncates the file, so its old content is gone even if the write then fails.
void WriteFileBytes(const AnsiString& FileName, const TBytes& Data) {
  std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
  if (!Out)
    throw EFCreateError(
        Format("Cannot create file \"%s\". %s", FileName.c_str(), std::strerror(errno)));
  Out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
  // The stream buffers its output, so some errors show only at the flush; testing after it catches
  // those of the write as well.
  if (!Out.flush()) throw EWriteError(Format("Error writing file \"%s\"", FileName.c_str()));
}

// Yields null when the canvas has nothing to draw on; the Draw methods test for that.
QPainter* TargetPainter(TCanvas* Canvas) { return platform_detail::PainterOf(Canvas->Handle()); }

}  // namespace

const TClassInfo& TGraphic::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TGraphic>("TGraphic", &TPersistent::StaticClass()).Build();
  return Info;
}

void TGraphic::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Changed();
}

void TGraphic::LoadFromFile(const AnsiString& FileName) {
  const TBytes Data = ReadFileBytes(FileName);
  LoadFromStream(Data);
}

void TGraphic::SaveToFile(const AnsiString& FileName) const {
  TBytes Data;
  // The bytes are complete before the file is opened, so an exception while encoding leaves an
  // existing file untouched.
  SaveToStream(Data);
  WriteFileBytes(FileName, Data);
}

void TGraphic::Changed() { OnChange(this); }

// The last argument says whether there is anything to write, so an empty graphic is left out.
void TGraphic::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data", [this](const TBytes& Data) { LoadFromStream(Data); },
      [this]() {
        TBytes Data;
        SaveToStream(Data);
        return Data;
      },
      !Empty());
}

// ---------------------------------------------------------------------------
// TBitmap

namespace {

// Gives a depth that WriteBmp accepts. Formats without a case, such as pf16bit, are written with
// 24 bits.
int BitCountOf(TPixelFormat Format) {
  switch (Format) {
    case pf1bit:
      return 1;
    case pf4bit:
      return 4;
    case pf8bit:
      return 8;
    case pf32bit:
      return 32;
    default:
      return 24;
  }
}

// The way back for a loaded file: the depth found there becomes the format that a later save uses.
// Unlisted depths become pf24bit.
TPixelFormat FormatOfBitCount(int BitCount) {
  switch (BitCount) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 16:
      return pf16bit;
    case 32:
      return pf32bit;
    default:
      return pf24bit;
  }
}

}  // namespace

const TClassInfo& TBitmap::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TBitmap>("TBitmap", &TGraphic::StaticClass()).Build();
  return Info;
}

TBitmap::TBitmap() : FImage(std::make_unique<TBitmapImage>()) {}

TBitmap::~TBitmap() = default;

// The canvas is made on first request and belongs to the bitmap.
TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TCanvas>();
    TCanvasState* S = TCanvasState::Of(FCanvas.get());
    S->Kind = TCanvasState::ckBitmap;
    // The canvas keeps this address for its whole life. Code that changes the picture must
    // therefore assign to the QImage inside FImage and never replace FImage itself.
    S->Image = &FImage->Image;
  }
  return FCanvas.get();
}

namespace platform_detail {

// Ends the canvas's painter before handing out the image, as an image must not be read or replaced
// under an open painter. The next drawing on the canvas opens a new one.
QImage& ImageOf(TBitmap& Bitmap) {
  TBitmapImage::FinishCanvas(Bitmap);
  return TBitmapImage::Of(Bitmap).Image;
}

void SetImage(TBitmap& Bitmap, const QImage& Image) {
  QImage& Target = ImageOf(Bitmap);
  // RGB32 has no alpha, so a caller with transparent pixels has to flatten them first, as the icon
  // branch of Assign does.
  Target = Image.isNull() ? QImage() : Image.convertToFormat(QImage::Format_RGB32);
  // The stored colour table belonged to the former pixels.
  TBitmapImage::Of(Bitmap).Palette.clear();
  Bitmap.OnChange(&Bitmap);
}

}  // namespace platform_detail

void TBitmap::Assign(TPersistent* Source) {
  if (Source == this) return;
  // Assigning null empties the picture but keeps the pixel format and the transparency settings.
  if (Source == nullptr) {
    platform_detail::ImageOf(*this) = QImage();
    FImage->Palette.clear();
    Changed();
    return;
  }
  if (auto* B = dynamic_cast<TBitmap*>(Source)) {
    QImage& Target = platform_detail::ImageOf(*this);
    // The deep copy gives this bitmap its own pixels. ImageOf also ends any drawing on the source,
    // so its latest strokes are included.
    Target = platform_detail::ImageOf(*B).copy();
    FImage->Palette = B->FImage->Palette;
    FPixelFormat = B->FPixelFormat;
    FIgnorePalette = B->FIgnorePalette;
    FTransparentMode = B->FTransparentMode;
    FTransparentColor = B->FTransparentColor;
    // Notifies by itself if the flag differs, so a handler can run twice in one Assign. It comes
    // last so that the first run already finds everything copied.
    TGraphic::SetTransparent(B->Transparent());
    Changed();
    return;
  }
  if (auto* P = dynamic_cast<TPicture*>(Source)) {
    // Starts again with the graphic inside the picture; a picture without one empties the bitmap.
    Assign(P->Graphic() ? P->Graphic() : nullptr);
    return;
  }
  if (auto* I = dynamic_cast<TIcon*>(Source)) {
    const QImage Icon = platform_detail::ImageOf(*I);
    QImage Flat(Icon.size(), QImage::Format_RGB32);
    // The target format cannot hold transparency, so the icon's see-through parts turn white.
    Flat.fill(Qt::white);
    if (!Icon.isNull()) {
      // The enclosing block ends this painter before Flat is passed on.
      QPainter P(&Flat);
      P.drawImage(0, 0, Icon);
    }
    platform_detail::SetImage(*this, Icon.isNull() ? QImage() : Flat);
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::AssignTo(TPersistent* Dest) {
  if (auto* P = dynamic_cast<TPicture*>(Dest)) {
    // The picture takes a copy, so this bitmap stays with its owner.
    P->SetGraphic(this);
    return;
  }
  TGraphic::AssignTo(Dest);
}

int TBitmap::Width() const { return FImage->Image.width(); }
int TBitmap::Height() const { return FImage->Image.height(); }
void TBitmap::SetWidth(int Value) { SetSize(Value, Height()); }
void TBitmap::SetHeight(int Value) { SetSize(Width(), Value); }
bool TBitmap::Empty() const { return FImage->Image.isNull(); }

// Keeps the old pixels at the top left, cuts off what no longer fits and fills new area with
// white. Negative sizes count as zero, and a zero on either side leaves a null image whose width
// and height both read 0.
void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == Width() && AHeight == Height()) return;
  QImage& Image = platform_detail::ImageOf(*this);
  if (AWidth == 0 || AHeight == 0) {
    Image = QImage();
  } else {
    QImage Resized(AWidth, AHeight, QImage::Format_RGB32);
    Resized.fill(Qt::white);
    if (!Image.isNull()) {
      QPainter P(&Resized);
      // Copies the pixels as they are instead of blending them with the white ground.
      P.setCompositionMode(QPainter::CompositionMode_Source);
      P.drawImage(0, 0, Image);
    }
    Image = Resized;
  }
  Changed();
}

// Only records the format. The image in memory stays RGB32, and the depth takes effect in
// SaveToStream.
void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (FPixelFormat == Value) return;
  FPixelFormat = Value;
  Changed();
}

// A fixed colour wins; otherwise the bottom left pixel decides, which is (0, 15) in a bitmap 16
// pixels high. An empty bitmap has no such pixel and gives clDefault.
TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  // Reading a pixel may first have to end the canvas's painter, which needs a non-const bitmap.
  auto* Self = const_cast<TBitmap*>(this);
  const QImage& Image = platform_detail::ImageOf(*Self);
  return platform_detail::FromQColor(Image.pixelColor(0, Image.height() - 1));
}

void TBitmap::SetTransparentColor(TColor Value) {
  FTransparentColor = Value;
  // The colour chooses the mode: clDefault returns to the pixel rule, any other value fixes the
  // colour.
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (FTransparentMode == Value) return;
  FTransparentMode = Value;
  // Automatic mode forgets the fixed colour, so going back to tmFixed does not restore it.
  if (Value == tmAuto) FTransparentColor = clDefault;
  Changed();
}

void TBitmap::LoadFromStream(const std::uint8_t* Data, std::size_t Size) {
  QImage Loaded;
  std::vector<QRgb> Palette;
  int BitCount = 24;
  // Raises on bad data while only the locals have been touched, so the bitmap keeps its old
  // picture.
  platform_detail::ReadBmp(Data, Size, Loaded, Palette, BitCount);
  platform_detail::ImageOf(*this) = Loaded;
  FImage->Palette = std::move(Palette);
  FPixelFormat = FormatOfBitCount(BitCount);
  Changed();
}

void TBitmap::SaveToStream(TBytes& Stream) const {
  // An empty bitmap adds no bytes at all, not even a header.
  if (Empty()) return;
  auto* Self = const_cast<TBitmap*>(this);
  platform_detail::WriteBmp(platform_detail::ImageOf(*Self), BitCountOf(FPixelFormat),
                            FImage->Palette, Stream);
}

// Stretches the bitmap to Dest. When it is transparent, pixels of the key colour are cleared in a
// converted copy, so the stored image does not change.
void TBitmap::Draw(TCanvas* Canvas, const TRect& Dest) const {
  auto* Self = const_cast<TBitmap*>(this);
  QImage Source = platform_detail::ImageOf(*Self);
  if (Source.isNull()) return;
  if (Transparent()) {
    const QRgb Key = platform_detail::ToQColor(TransparentColor()).rgb();
    Source = Source.convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < Source.height(); ++Y) {
      auto* Row = reinterpret_cast<QRgb*>(Source.scanLine(Y));
      // Alpha is forced on in both values, so only red, green and blue are compared. The 0 written
      // on a match is a fully transparent pixel.
      for (int X = 0; X < Source.width(); ++X)
        if ((Row[X] | 0xFF000000u) == (Key | 0xFF000000u)) Row[X] = 0;
    }
  } else if (Canvas == FCanvas.get()) {
    // Drawing a bitmap onto its own canvas needs separate pixels, or it would read from the image
    // it is painting. The transparent branch already has its own.
    Source = Source.copy();
  }
  // Fetched only after the last ImageOf call, because on the bitmap's own canvas that call would
  // end the painter.
  QPainter* P = TargetPainter(Canvas);
  if (!P) return;
  // The painter is shared with the canvas's other drawing, so the changed composition mode must
  // not outlast this call.
  P->save();
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  P->drawImage(QRect(Dest.Left, Dest.Top, Dest.Width(), Dest.Height()), Source);
  P->restore();
}

// ---------------------------------------------------------------------------
// Icon handles and TIcon

namespace platform_detail {

// An icon handle is the address of one of these.
struct TIconImage {
  QImage Image;
};

namespace {
// The handles that have been made and not yet destroyed. IconImage and DestroyIcon look here
// before they follow the pointer, so an unknown handle is turned away without reading its memory.
std::set<const TIconImage*>& LiveIcons() {
  static std::set<const TIconImage*> Icons;
  return Icons;
}
}  // namespace

// The caller owns the new handle and ends it with DestroyIcon or gives it to a TIcon. A null image
// gives a null handle, which is how an empty icon is expressed.
HICON NewIconHandle(const QImage& Image) {
  if (Image.isNull()) return nullptr;
  auto* Icon = new TIconImage{Image.convertToFormat(QImage::Format_ARGB32)};
  LiveIcons().insert(Icon);
  return reinterpret_cast<HICON>(Icon);
}

// The pointer is valid only until the handle is destroyed.
const QImage* IconImage(HICON Icon) {
  const auto* I = reinterpret_cast<const TIconImage*>(Icon);
  if (!I || !LiveIcons().count(I)) return nullptr;
  return &I->Image;
}

// Returns a QImage by value, which stays usable after the handle is gone.
QImage ImageOf(const TIcon& Icon) {
  const QImage* I = IconImage(Icon.Handle());
  return I ? *I : QImage();
}

}  // namespace platform_detail

bool DestroyIcon(HICON Icon) {
  auto* I = reinterpret_cast<platform_detail::TIconImage*>(Icon);
  // Erasing doubles as the test: a handle already destroyed is no longer in the set, so a second
  // call returns false instead of deleting twice.
  if (!I || !platform_detail::LiveIcons().erase(I)) return false;
  delete I;
  return true;
}

const TClassInfo& TIcon::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TIcon>("TIcon", &TGraphic::StaticClass()).Build();
  return Info;
}

TIcon::TIcon() = default;

TIcon::~TIcon() { DestroyIcon(FHandle); }

// Another icon's image goes into a new handle, so both icons own theirs and can be freed in any
// order. An empty source leads to a null handle.
void TIcon::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (Source == nullptr) {
    SetHandle(nullptr);
    return;
  }
  if (auto* I = dynamic_cast<TIcon*>(Source)) {
    SetHandle(platform_detail::NewIconHandle(platform_detail::ImageOf(*I)));
    return;
  }
  if (auto* P = dynamic_cast<TPicture*>(Source)) {
    Assign(P->Graphic());
    return;
  }
  TGraphic::Assign(Source);
}

int TIcon::Width() const { return platform_detail::ImageOf(*this).width(); }
int TIcon::Height() const { return platform_detail::ImageOf(*this).height(); }
// The size of an icon is that of its image, so setting it has no effect.
void TIcon::SetWidth(int) {}
void TIcon::SetHeight(int) {}
bool TIcon::Empty() const { return platform_detail::IconImage(FHandle) == nullptr; }

// Takes ownership of Value and destroys the previous handle. Without the test for the same handle,
// the icon would destroy the one it is about to keep.
void TIcon::SetHandle(HICON Value) {
  if (Value == FHandle) return;
  DestroyIcon(FHandle);
  FHandle = Value;
  Changed();
}

// Hands ownership to the caller and leaves the icon empty, without a notification.
HICON TIcon::ReleaseHandle() {
  HICON H = FHandle;
  FHandle = nullptr;
  return H;
}

void TIcon::LoadFromStream(const std::uint8_t* Data, std::size_t Size) {
  QImage Loaded;
  // Data that starts with the BMP signature is accepted as an icon too; the size is tested before
  // the two bytes are read.
  if (Size >= 2 && Data[0] == 'B' && Data[1] == 'M') {
    std::vector<QRgb> Palette;
    int BitCount = 0;
    platform_detail::ReadBmp(Data, Size, Loaded, Palette, BitCount);
  } else {
    QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    QBuffer Buffer(&Bytes);
    QImageReader Reader(&Buffer, "ICO");
    Loaded = Reader.read();
    if (Loaded.isNull()) throw EInvalidGraphic("Icon image is not valid");
  }
  // Reached only after a successful read, so bad data leaves the old handle in place.
  SetHandle(platform_detail::NewIconHandle(Loaded));
}

void TIcon::SaveToStream(TBytes& Stream) const {
  const QImage Image = platform_detail::ImageOf(*this);
  if (Image.isNull()) return;
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  if (!Image.save(&Buffer, "ICO")) throw EInvalidGraphic("Icon image is not valid");
  // Appends, so bytes already in the stream, such as the class name from TPicture::WriteData, are
  // kept.
  Stream.insert(Stream.end(), Bytes.begin(), Bytes.end());
}

void TIcon::Draw(TCanvas* Canvas, const TRect& Dest) const {
  const QImage Image = platform_detail::ImageOf(*this);
  QPainter* P = TargetPainter(Canvas);
  if (!P || Image.isNull()) return;
  P->save();
  // Blends by the image's alpha, so the transparent parts show what is beneath.
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  P->drawImage(QRect(Dest.Left, Dest.Top, Dest.Width(), Dest.Height()), Image);
  P->restore();
}

// ---------------------------------------------------------------------------
// TPicture

const TClassInfo& TPicture::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TPicture>("TPicture", &TPersistent::StaticClass()).Build();
  return Info;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() { OnChange(this); }

void TPicture::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    SetGraphic(nullptr);
  } else if (auto* P = dynamic_cast<TPicture*>(Source)) {
    if (P != this) SetGraphic(P->Graphic());
  } else if (auto* G = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(G);
  } else {
    TPersistent::Assign(Source);
  }
}

// Keeps a copy, so the caller still owns Value. Null clears the picture, and a graphic that is
// neither bitmap nor icon raises before the old one is touched.
void TPicture::SetGraphic(TGraphic* Value) {
  if (Value != nullptr && Value == FGraphic.get()) return;
  std::unique_ptr<TGraphic> Copy;
  if (dynamic_cast<TBitmap*>(Value))
    Copy = std::make_unique<TBitmap>();
  else if (dynamic_cast<TIcon*>(Value))
    Copy = std::make_unique<TIcon>();
  else if (Value)
    throw EInvalidGraphic(Format("Cannot hold a %s in a picture", Value->ClassName().c_str()));
  if (Copy) {
    Copy->Assign(Value);
    // Connected after the copying, so that Assign does not notify through the picture and Changed
    // below runs once. The handler holds this picture's address, as do the ones set by the
    // loaders.
    Copy->OnChange = TNotifyEvent([this](TObject*) { Changed(); });
  }
  FGraphic = std::move(Copy);
  Changed();
}

// Asking for the bitmap can change the picture: an icon, or nothing, is replaced by an empty
// bitmap. The picture owns the result, which is valid until its graphic is replaced.
TBitmap* TPicture::Bitmap() {
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) {
    FGraphic = std::make_unique<TBitmap>();
    FGraphic->OnChange = TNotifyEvent([this](TObject*) { Changed(); });
    Changed();
  }
  return static_cast<TBitmap*>(FGraphic.get());
}

// Works like Bitmap with the kinds swapped: a bitmap held so far is dropped.
TIcon* TPicture::Icon() {
  if (!dynamic_cast<TIcon*>(FGraphic.get())) {
    FGraphic = std::make_unique<TIcon>();
    FGraphic->OnChange = TNotifyEvent([this](TObject*) { Changed(); });
    Changed();
  }
  return static_cast<TIcon*>(FGraphic.get());
}

void TPicture::SetIcon(TIcon* Value) { SetGraphic(Value); }

int TPicture::Width() const { return FGraphic ? FGraphic->Width() : 0; }
int TPicture::Height() const { return FGraphic ? FGraphic->Height() : 0; }

void TPicture::LoadFromFile(const AnsiString& FileName) {
  const TBytes Data = ReadFileBytes(FileName);
  std::unique_ptr<TGraphic> Loaded;
  // The leading bytes choose the class and the file name's extension plays no part. The icon test
  // looks for 0, 0, 1, 0.
  if (Data.size() >= 2 && Data[0] == 'B' && Data[1] == 'M')
    Loaded = std::make_unique<TBitmap>();
  else if (Data.size() >= 4 && Data[0] == 0 && Data[1] == 0 && Data[2] == 1 && Data[3] == 0)
    Loaded = std::make_unique<TIcon>();
  else
    throw EInvalidGraphic(Format("Unknown picture format in \"%s\"", FileName.c_str()));
  Loaded->LoadFromStream(Data);
  Loaded->OnChange = TNotifyEvent([this](TObject*) { Changed(); });
  FGraphic = std::move(Loaded);
  Changed();
}

void TPicture::SaveToFile(const AnsiString& FileName) const {
  // Without a graphic no file is created.
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data", [this](const TBytes& Data) { ReadData(Data); }, [this]() { return WriteData(); },
      FGraphic && !FGraphic->Empty());
}

// Reads what WriteData produces: a length byte, the class name, then the graphic's own stream. For
// a bitmap that is 7, the seven letters of TBitmap, and the BMP image from offset 8.
void TPicture::ReadData(const TBytes& Data) {
  if (Data.empty()) {
    SetGraphic(nullptr);
    return;
  }
  const std::size_t NameLength = Data[0];
  // Must come before the name is built, which would otherwise read past the end; a length byte of
  // 7 needs at least 8 bytes.
  if (Data.size() < 1 + NameLength) throw EReadError("Invalid picture data");
  const AnsiString Name(reinterpret_cast<const char*>(Data.data() + 1), NameLength);
  std::unique_ptr<TGraphic> Loaded;
  if (Name == "TBitmap")
    Loaded = std::make_unique<TBitmap>();
  else if (Name == "TIcon")
    Loaded = std::make_unique<TIcon>();
  else
    throw EClassNotFound(Format("Class %s not found", Name.c_str()));
  Loaded->LoadFromStream(Data.data() + 1 + NameLength, Data.size() - 1 - NameLength);
  Loaded->OnChange = TNotifyEvent([this](TObject*) { Changed(); });
  FGraphic = std::move(Loaded);
  Changed();
}

TBytes TPicture::WriteData() const {
  TBytes Data;
  if (!FGraphic) return Data;
  const AnsiString Name = FGraphic->ClassName();
  // One byte holds the length, which is enough for the two classes a picture can contain.
  Data.push_back(static_cast<std::uint8_t>(Name.size()));
  Data.insert(Data.end(), Name.begin(), Name.end());
  FGraphic->SaveToStream(Data);
  return Data;
}

// ---------------------------------------------------------------------------
// TImageList

namespace platform_detail {
struct TImageListImages {
  std::vector<QImage> Images;  // ARGB32, transparent where masked
};
}  // namespace platform_detail

const TClassInfo& TImageList::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TImageList>("TImageList", &TComponent::StaticClass())
          .Creatable()
          .Property("Height", &TImageList::Height, &TImageList::SetHeight, Default(16))
          .Property("Width", &TImageList::Width, &TImageList::SetWidth, Default(16))
          .Build();
  return Info;
}

TImageList::TImageList(TComponent* AOwner)
    : TComponent(AOwner), FImages(std::make_unique<platform_detail::TImageListImages>()) {}

TImageList::~TImageList() = default;

void TImageList::SetWidth(int Value) {
  // A width of zero or less is refused, which also keeps the division in AddPieces valid.
  if (Value == FWidth || Value <= 0) return;
  FWidth = Value;
  // The stored images have the old size and would no longer match, so the list starts empty.
  Clear();
}

void TImageList::SetHeight(int Value) {
  if (Value == FHeight || Value <= 0) return;
  FHeight = Value;
  Clear();
}

int TImageList::Count() const { return static_cast<int>(FImages->Images.size()); }

namespace {

// Cuts Source into images of Width x Height, left to right; a narrower
// source gives one image. Transparent says, per source pixel, whether it is
// masked out.
template <class F>
int AddPieces(std::vector<QImage>& Images, const QImage& Source, int Width, int Height,
              F Transparent) {
  if (Source.isNull()) return -1;
  const int First = static_cast<int>(Images.size());
  // With a width of 16, a source of 50 pixels gives 3 pieces and its last 2 columns are dropped.
  // One of 10 pixels gives a single piece, padded with transparent columns.
  const int Pieces = std::max(1, Source.width() / Width);
  for (int I = 0; I < Pieces; ++I) {
    QImage Piece(Width, Height, QImage::Format_ARGB32);
    Piece.fill(Qt::transparent);
    for (int Y = 0; Y < Height && Y < Source.height(); ++Y) {
      for (int X = 0; X < Width && I * Width + X < Source.width(); ++X) {
        const int SX = I * Width + X;
        // Masked pixels keep the transparent fill; the others are forced opaque whatever alpha the
        // source reports.
        if (!Transparent(SX, Y)) Piece.setPixel(X, Y, Source.pixel(SX, Y) | 0xFF000000u);
      }
    }
    Images.push_back(Piece);
  }
  return First;
}

}  // namespace

// Returns the index of the first image added, or -1 when there is no picture. In the mask black
// shows the pixel and any other colour hides it; without a mask, or outside its area, pixels are
// shown.
int TImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (!Image || Image->Empty()) return -1;
  const QImage Source = platform_detail::ImageOf(*Image).copy();
  const QImage MaskImage =
      Mask && !Mask->Empty() ? platform_detail::ImageOf(*Mask).copy() : QImage();
  const int First = AddPieces(FImages->Images, Source, FWidth, FHeight, [&MaskImage](int X, int Y) {
    return !MaskImage.isNull() && MaskImage.rect().contains(X, Y) &&
           (MaskImage.pixel(X, Y) & 0xFFFFFFu) != 0;
  });
  OnChange(this);
  return First;
}

int TImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image || Image->Empty()) return -1;
  const QImage Source = platform_detail::ImageOf(*Image).copy();
  // Alpha is set here and in the comparison, so a match depends on the colour alone.
  const QRgb Key = platform_detail::ToQColor(MaskColor).rgb() | 0xFF000000u;
  const int First =
      AddPieces(FImages->Images, Source, FWidth, FHeight,
                [&Source, Key](int X, int Y) { return (Source.pixel(X, Y) | 0xFF000000u) == Key; });
  OnChange(this);
  return First;
}

// Adds exactly one image, scaled to the list's size if needed. Unlike Add it keeps the icon's own
// alpha, partial transparency included.
int TImageList::AddIcon(TIcon* Icon) {
  if (!Icon || Icon->Empty()) return -1;
  QImage Image = platform_detail::ImageOf(*Icon);
  if (Image.width() != FWidth || Image.height() != FHeight)
    Image = Image.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  FImages->Images.push_back(Image.convertToFormat(QImage::Format_ARGB32));
  OnChange(this);
  return Count() - 1;
}

void TImageList::Delete(int Index) {
  // A bad index raises here, whereas GetBitmap and Draw return without doing anything.
  if (Index < 0 || Index >= Count()) throw EInvalidOperation("Invalid ImageList Index");
  // Later images move down by one, so indexes kept elsewhere must be adjusted.
  FImages->Images.erase(FImages->Images.begin() + Index);
  OnChange(this);
}

void TImageList::Clear() {
  // An already empty list does not notify.
  if (FImages->Images.empty()) return;
  FImages->Images.clear();
  OnChange(this);
}

void TImageList::GetBitmap(int Index, TBitmap* Bitmap) const {
  if (!Bitmap || Index < 0 || Index >= Count()) return;
  QImage Flat(FWidth, FHeight, QImage::Format_RGB32);
  Flat.fill(Qt::white);
  QPainter P(&Flat);
  P.drawImage(0, 0, FImages->Images[static_cast<std::size_t>(Index)]);
  // Flat is read next, so its painter has to be finished.
  P.end();
  platform_detail::SetImage(*Bitmap, Flat);
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  QImage Image = FImages->Images[static_cast<std::size_t>(Index)];
  if (!Enabled) {
    // Greyed: each pixel's luminance, lightened towards the face colour.
    for (int IY = 0; IY < Image.height(); ++IY) {
      // scanLine detaches this local image from the one in the list, so the greying does not reach
      // the stored image.
      auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(IY));
      for (int IX = 0; IX < Image.width(); ++IX) {
        // Maps 0 to 255 onto 128 to 255: black becomes 128, a grey of 100 becomes 178 and white
        // stays 255. The alpha is kept, so the shape does not change.
        const int G = 128 + qGray(Row[IX]) / 2;
        Row[IX] = qRgba(G, G, G, qAlpha(Row[IX]));
      }
    }
  }
  QPainter* P = TargetPainter(Canvas);
  if (!P) return;
  P->save();
  P->setCompositionMode(QPainter::CompositionMode_SourceOver);
  P->drawImage(X, Y, Image);
  P->restore();
}
