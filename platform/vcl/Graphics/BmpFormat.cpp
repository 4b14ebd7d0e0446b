// The BMP file format: reading 1, 4, 8, 16, 24 and 32 bits per pixel
// (uncompressed or with bit fields), writing 1, 4, 8, 24 and 32.

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/vcl/Graphics/CanvasQt.h"

namespace {

// Only these two compression codes get past the checks in ReadBmp. The core header is matched by
// its exact size, while any header of at least InfoHeaderSize is read by the fields of the plain
// one.
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitFields = 3;
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::size_t CoreHeaderSize = 12;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

// Reads little-endian numbers from a buffer it doesn't own. The numeric readers check their range
// and throw through Invalid. At returns a bare pointer with no check, so its callers must have
// called Need for the range first.
class TReader {
 public:
  TReader(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
  std::uint32_t U32(std::size_t At) const {
    Need(At, 4);
    return static_cast<std::uint32_t>(FData[At]) | static_cast<std::uint32_t>(FData[At + 1]) << 8 |
           static_cast<std::uint32_t>(FData[At + 2]) << 16 |
           static_cast<std::uint32_t>(FData[At + 3]) << 24;
  }
  std::int32_t I32(std::size_t At) const { return static_cast<std::int32_t>(U32(At)); }
  std::uint16_t U16(std::size_t At) const {
    Need(At, 2);
    return static_cast<std::uint16_t>(FData[At] | FData[At + 1] << 8);
  }
  std::uint8_t U8(std::size_t At) const {
    Need(At, 1);
    return FData[At];
  }
  void Need(std::size_t At, std::size_t Count) const {
    // The count is compared with what remains rather than added to At, so a huge value from the
    // file can't wrap around. With 54 bytes, At 50 and Count 4 pass, while Count 5 throws.
    if (At > FSize || Count > FSize - At) Invalid();
  }
  const std::uint8_t* At(std::size_t Offset) const { return FData + Offset; }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
};

// The value of a bit-field channel scaled to 0..255.
int Channel(std::uint32_t Pixel, std::uint32_t Mask) {
  // An empty mask would also keep the loop below from finding a set bit.
  if (Mask == 0) return 0;
  int Shift = 0;
  while (((Mask >> Shift) & 1u) == 0) ++Shift;
  // Mask 0x7C00 gives Shift 10 and Max 31. A channel value of 16 then becomes (16 * 255 + 15) / 31
  // = 132; adding half of Max rounds to nearest.
  const std::uint32_t Max = Mask >> Shift;
  const std::uint32_t V = (Pixel & Mask) >> Shift;
  return static_cast<int>((V * 255u + Max / 2) / Max);
}

void Put16(TBytes& Out, std::uint16_t V) {
  Out.push_back(static_cast<std::uint8_t>(V & 0xFF));
  Out.push_back(static_cast<std::uint8_t>(V >> 8));
}

void Put32(TBytes& Out, std::uint32_t V) {
  for (int I = 0; I < 4; ++I) Out.push_back(static_cast<std::uint8_t>((V >> (8 * I)) & 0xFF));
}

// The whole table for 4-bit images that need a default, and the first 16 entries of the 8-bit
// fallback table.
const std::array<QRgb, 16> ClassicPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Compares squared RGB distances, ignoring alpha. The strict comparison keeps the lowest index
// among equally near entries, and an empty palette gives 0.
int Nearest(const std::vector<QRgb>& Palette, QRgb C) {
  int Best = 0;
  long BestDistance = std::numeric_limits<long>::max();
  for (std::size_t I = 0; I < Palette.size(); ++I) {
    const long DR = qRed(Palette[I]) - qRed(C);
    const long DG = qGreen(Palette[I]) - qGreen(C);
    const long DB = qBlue(Palette[I]) - qBlue(C);
    const long D = DR * DR + DG * DG + DB * DB;
    if (D < BestDistance) {
      BestDistance = D;
      Best = static_cast<int>(I);
    }
  }
  return Best;
}

// Picks the color table for writing: the given one if it fits and holds every color used, else a
// fixed table for 1 and 4 bits, else for 8 bits the exact colors or a general table. Colors
// missing from the result are matched later by Nearest.
std::vector<QRgb> ChoosePalette(const QImage& Image, int BitCount, const std::vector<QRgb>& Given) {
  const std::size_t Capacity = std::size_t{1} << BitCount;
  QHash<QRgb, bool> Used;
  for (int Y = 0; Y < Image.height(); ++Y) {
    const auto* Row = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
    // Alpha is forced to opaque so that pixels count as equal by color alone. The entries of a
    // given palette must be opaque too, or Holds won't find them.
    for (int X = 0; X < Image.width(); ++X) Used.insert(Row[X] | 0xFF000000u, true);
  }
  auto Holds = [&Used](const std::vector<QRgb>& Palette) {
    for (auto It = Used.constBegin(); It != Used.constEnd(); ++It)
      if (std::find(Palette.begin(), Palette.end(), It.key()) == Palette.end()) return false;
    return true;
  };
  // Keeping a palette that still covers the image preserves its entry order, so unchanged images
  // keep their indexes.
  if (!Given.empty() && Given.size() <= Capacity && Holds(Given)) return Given;
  if (BitCount == 1) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  if (BitCount == 4) return {ClassicPalette.begin(), ClassicPalette.end()};
  std::vector<QRgb> Palette;
  if (static_cast<std::size_t>(Used.size()) <= Capacity) {
    for (auto It = Used.constBegin(); It != Used.constEnd(); ++It) Palette.push_back(It.key());
    // The hash yields its keys in no fixed order; sorting makes the table depend only on the
    // colors.
    std::sort(Palette.begin(), Palette.end());
    return Palette;
  }
  // More colours than the table holds: the classic colours and a colour cube.
  Palette.assign(ClassicPalette.begin(), ClassicPalette.end());
  // Six levels per channel, 0 to 255 in steps of 51, add 216 entries to the 16 classic ones: 232,
  // which fits the 256 of an 8-bit table.
  for (int R = 0; R < 6; ++R)
    for (int G = 0; G < 6; ++G)
      for (int B = 0; B < 6; ++B) Palette.push_back(qRgb(R * 51, G * 51, B * 51));
  return Palette;
}

}  // namespace

namespace platform_detail {

// Decodes into an opaque RGB32 image whatever the depth of the file, and reports the file's own
// depth and palette beside it. Bad input throws EInvalidGraphic. Image is assigned only after the
// last check, but Palette and BitCount may already have changed by then.
void ReadBmp(const std::uint8_t* Data, std::size_t Size, QImage& Image, std::vector<QRgb>& Palette,
             int& BitCount) {
  const TReader R(Data, Size);
  // The size test comes first, so the signature bytes are read only when they exist.
  if (Size < FileHeaderSize + CoreHeaderSize || Data[0] != 'B' || Data[1] != 'M') Invalid();
  const std::uint32_t PixelOffset = R.U32(10);
  const std::uint32_t HeaderSize = R.U32(FileHeaderSize);
  const std::size_t H = FileHeaderSize;

  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::uint32_t Compression = BiRgb;
  std::uint32_t ColorsUsed = 0;
  std::size_t PaletteEntrySize = 4;
  std::array<std::uint32_t, 3> Masks{};
  // This older header has 16-bit sizes, no compression or color count, and palette entries of
  // three bytes instead of four.
  if (HeaderSize == CoreHeaderSize) {
    Width = R.U16(H + 4);
    Height = static_cast<std::int16_t>(R.U16(H + 6));
    BitCount = R.U16(H + 10);
    PaletteEntrySize = 3;
  } else if (HeaderSize >= InfoHeaderSize) {
    Width = R.I32(H + 4);
    Height = R.I32(H + 8);
    BitCount = R.U16(H + 14);
    Compression = R.U32(H + 16);
    ColorsUsed = R.U32(H + 32);
    if (Compression == BiBitFields) {
      // The masks follow a plain info header, or lie inside a larger one.
      for (std::size_t I = 0; I < 3; ++I) Masks[I] = R.U32(H + InfoHeaderSize + 4 * I);
    }
  } else {
    Invalid();
  }
  const bool TopDown = Height < 0;
  // The smallest 32-bit integer has no positive counterpart, so it must be refused before the sign
  // is turned.
  if (Height == std::numeric_limits<std::int32_t>::min()) Invalid();
  if (TopDown) Height = -Height;
  // Bounding both sides here keeps the row arithmetic and the image allocation within limits,
  // since the sizes come straight from the file.
  if (Width <= 0 || Height <= 0 || Width > 0x8000 || Height > 0x8000) Invalid();
  if (Compression != BiRgb && !(Compression == BiBitFields && (BitCount == 16 || BitCount == 32)))
    Invalid();
  if (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 16 && BitCount != 24 &&
      BitCount != 32)
    Invalid();

  Palette.clear();
  if (BitCount <= 8) {
    const std::uint32_t Max = 1u << BitCount;
    // A count of zero, or one above what the depth can address, means a full table: 16 entries for
    // 4 bits.
    const std::uint32_t Count = ColorsUsed == 0 || ColorsUsed > Max ? Max : ColorsUsed;
    std::size_t At =
        H + HeaderSize + (Compression == BiBitFields && HeaderSize == InfoHeaderSize ? 12 : 0);
    // Each entry is stored as blue, green, red; in a four-byte entry the last byte is skipped.
    R.Need(At, Count * PaletteEntrySize);
    for (std::uint32_t I = 0; I < Count; ++I, At += PaletteEntrySize)
      Palette.push_back(qRgb(R.U8(At + 2), R.U8(At + 1), R.U8(At)));
  } else if (Compression != BiBitFields) {
    // Without masks of its own, a 16-bit pixel has five bits per channel, with red highest.
    if (BitCount == 16) Masks = {0x7C00, 0x03E0, 0x001F};
  }

  // Rows are padded to a multiple of four bytes. Three pixels of 24 bits are 72 bits, and (72 +
  // 31) / 32 * 4 gives 12 bytes rather than 9.
  const std::size_t Stride =
      ((static_cast<std::size_t>(Width) * static_cast<std::size_t>(BitCount) + 31) / 32) * 4;
  // The one range check for all pixel data; the loop below reads through bare pointers and relies
  // on it.
  R.Need(PixelOffset, Stride * static_cast<std::size_t>(Height));

  Image = QImage(Width, Height, QImage::Format_RGB32);
  for (int Y = 0; Y < Height; ++Y) {
    // Rows normally start at the bottom: with Height 2, image row 0 comes from stored row 1. A
    // negative height in the header means the stored order is already top to bottom.
    const std::uint8_t* Src =
        R.At(PixelOffset + Stride * static_cast<std::size_t>(TopDown ? Y : Height - 1 - Y));
    auto* Dst = reinterpret_cast<QRgb*>(Image.scanLine(Y));
    for (int X = 0; X < Width; ++X) {
      QRgb C = 0;
      switch (BitCount) {
        case 1:
        case 4:
        case 8: {
          // The leftmost pixel sits in the highest bits. With 4 bits, X = 0 shifts by 4 and takes
          // the high half of the byte, and X = 1 shifts by 0 and takes the low half.
          const int Bit = X * BitCount;
          const int Byte = Src[Bit / 8];
          const int Index = (Byte >> (8 - BitCount - Bit % 8)) & ((1 << BitCount) - 1);
          // A shortened palette can leave indexes without an entry; those pixels become black.
          C = static_cast<std::size_t>(Index) < Palette.size()
                  ? Palette[static_cast<std::size_t>(Index)]
                  : qRgb(0, 0, 0);
          break;
        }
        case 16: {
          const std::uint32_t P = static_cast<std::uint32_t>(Src[2 * X] | Src[2 * X + 1] << 8);
          C = qRgb(Channel(P, Masks[0]), Channel(P, Masks[1]), Channel(P, Masks[2]));
          break;
        }
        case 24:
          C = qRgb(Src[3 * X + 2], Src[3 * X + 1], Src[3 * X]);
          break;
        default: {
          const std::uint8_t* P = Src + 4 * X;
          if (Compression == BiBitFields) {
            const std::uint32_t V =
                static_cast<std::uint32_t>(P[0]) | static_cast<std::uint32_t>(P[1]) << 8 |
                static_cast<std::uint32_t>(P[2]) << 16 | static_cast<std::uint32_t>(P[3]) << 24;
            C = qRgb(Channel(V, Masks[0]), Channel(V, Masks[1]), Channel(V, Masks[2]));
          } else {
            C = qRgb(P[2], P[1], P[0]);
          }
          break;
        }
      }
      // The fourth byte of a 32-bit pixel is not used as alpha, so the result is opaque
      // throughout.
      Dst[X] = C | 0xFF000000u;
    }
  }
}

// Appends a complete file to Out without clearing it; the offsets in the headers count from the
// start of this file, not of Out. BitCount must be 1, 4, 8, 24 or 32, because the pixel loop
// treats everything it doesn't name as four bytes per pixel.
void WriteBmp(const QImage& Source, int BitCount, const std::vector<QRgb>& Given, TBytes& Out) {
  // The rows are read as QRgb values below, which needs exactly this pixel layout.
  const QImage Image = Source.format() == QImage::Format_RGB32
                           ? Source
                           : Source.convertToFormat(QImage::Format_RGB32);
  const int Width = Image.width();
  const int Height = Image.height();
  std::vector<QRgb> Palette;
  if (BitCount <= 8) Palette = ChoosePalette(Image, BitCount, Given);

  const std::size_t Stride =
      ((static_cast<std::size_t>(Width) * static_cast<std::size_t>(BitCount) + 31) / 32) * 4;
  const std::size_t PaletteSize = Palette.size() * 4;
  // A 1-bit image with two palette entries starts its pixels at 14 + 40 + 8 = 62.
  const std::size_t PixelOffset = FileHeaderSize + InfoHeaderSize + PaletteSize;
  const std::size_t FileSize = PixelOffset + Stride * static_cast<std::size_t>(Height);

  Out.reserve(Out.size() + FileSize);
  Out.push_back('B');
  Out.push_back('M');
  Put32(Out, static_cast<std::uint32_t>(FileSize));
  Put32(Out, 0);
  Put32(Out, static_cast<std::uint32_t>(PixelOffset));

  Put32(Out, InfoHeaderSize);
  Put32(Out, static_cast<std::uint32_t>(Width));
  // A positive height announces rows from the bottom up, which is the order the loop at the end
  // writes them in.
  Put32(Out, static_cast<std::uint32_t>(Height));
  Put16(Out, 1);
  Put16(Out, static_cast<std::uint16_t>(BitCount));
  Put32(Out, BiRgb);
  Put32(Out, static_cast<std::uint32_t>(Stride * static_cast<std::size_t>(Height)));
  Put32(Out, 3780);  // 96 pixels per inch, in pixels per metre
  Put32(Out, 3780);
  // The count must match the entries written below, since a reader finds a shorter table's size
  // only here.
  Put32(Out, static_cast<std::uint32_t>(Palette.size()));
  Put32(Out, 0);
  for (QRgb C : Palette) {
    Out.push_back(static_cast<std::uint8_t>(qBlue(C)));
    Out.push_back(static_cast<std::uint8_t>(qGreen(C)));
    Out.push_back(static_cast<std::uint8_t>(qRed(C)));
    Out.push_back(0);
  }

  QHash<QRgb, int> IndexOf;
  // Where the palette repeats a color, the first index is kept.
  for (std::size_t I = 0; I < Palette.size(); ++I)
    if (!IndexOf.contains(Palette[I] | 0xFF000000u))
      IndexOf.insert(Palette[I] | 0xFF000000u, static_cast<int>(I));
  auto Lookup = [&](QRgb C) {
    C |= 0xFF000000u;
    auto It = IndexOf.constFind(C);
    if (It != IndexOf.constEnd()) return It.value();
    // The result is remembered, so the palette is searched once per distinct color rather than
    // once per pixel.
    const int I = Nearest(Palette, C);
    IndexOf.insert(C, I);
    return I;
  };

  std::vector<std::uint8_t> Row(Stride);
  for (int Y = Height - 1; Y >= 0; --Y) {
    // Indexes are merged into the row with OR, so bits of the previous row must be gone; this also
    // zeroes the padding.
    std::fill(Row.begin(), Row.end(), 0);
    const auto* Src = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
    for (int X = 0; X < Width; ++X) {
      const QRgb C = Src[X];
      switch (BitCount) {
        case 1:
        case 4:
        case 8: {
          // With 1 bit and X = 10, the index goes into byte 1, shifted left by 8 - 1 - 2 = 5.
          const int Bit = X * BitCount;
          Row[static_cast<std::size_t>(Bit / 8)] |=
              static_cast<std::uint8_t>(Lookup(C) << (8 - BitCount - Bit % 8));
          break;
        }
        case 24:
          Row[3 * static_cast<std::size_t>(X)] = static_cast<std::uint8_t>(qBlue(C));
          Row[3 * static_cast<std::size_t>(X) + 1] = static_cast<std::uint8_t>(qGreen(C));
          Row[3 * static_cast<std::size_t>(X) + 2] = static_cast<std::uint8_t>(qRed(C));
          break;
        default:
          Row[4 * static_cast<std::size_t>(X)] = static_cast<std::uint8_t>(qBlue(C));
          Row[4 * static_cast<std::size_t>(X) + 1] = static_cast<std::uint8_t>(qGreen(C));
          Row[4 * static_cast<std::size_t>(X) + 2] = static_cast<std::uint8_t>(qRed(C));
          break;
      }
    }
    Out.insert(Out.end(), Row.begin(), Row.end());
  }
}

}  // namespace platform_detail
