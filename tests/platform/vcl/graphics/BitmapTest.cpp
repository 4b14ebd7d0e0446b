/*
 * Checks bitmaps, pictures and image lists by painting small grids of colours and comparing pixels
 * or stored bytes. Paint sets a bitmap from rows of colours, top row first, and ExpectPixels reads
 * it back in the same layout, so a test can use one table for both. Stored files are examined
 * through U32 and U16, which read little-endian numbers at a byte offset. For pictures, a
 * capturing filer stands in for the streaming code and hands the bytes written by one picture to
 * another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/WinApi.h"

namespace {

// The top byte is made unsigned before the shift, as 0x80 or more shifted by 24 would not fit a
// signed int. Bytes 54, 1, 0, 0 give 54 + 256 = 310. The caller must ensure that four bytes exist
// at At.
std::uint32_t U32(const TBytes& B, std::size_t At) {
  return B[At] | B[At + 1] << 8 | B[At + 2] << 16 | static_cast<std::uint32_t>(B[At + 3]) << 24;
}
std::uint16_t U16(const TBytes& B, std::size_t At) {
  return static_cast<std::uint16_t>(B[At] | B[At + 1] << 8);
}

// The first row sets the width, so Rows must not be empty and all rows should be equally long.
void Paint(TBitmap& Bitmap, const std::vector<std::vector<TColor>>& Rows) {
  Bitmap.SetSize(static_cast<int>(Rows.front().size()), static_cast<int>(Rows.size()));
  for (std::size_t Y = 0; Y < Rows.size(); ++Y)
    for (std::size_t X = 0; X < Rows[Y].size(); ++X)
      Bitmap.Canvas()->SetPixel(static_cast<int>(X), static_cast<int>(Y), Rows[Y][X]);
}

// The size is asserted first, so that no pixel outside the bitmap is read. A failed assertion
// leaves this function only; the calling test goes on.
void ExpectPixels(TBitmap& Bitmap, const std::vector<std::vector<TColor>>& Rows) {
  ASSERT_EQ(Bitmap.Height(), static_cast<int>(Rows.size()));
  ASSERT_EQ(Bitmap.Width(), static_cast<int>(Rows.front().size()));
  for (std::size_t Y = 0; Y < Rows.size(); ++Y)
    for (std::size_t X = 0; X < Rows[Y].size(); ++X) {
      SCOPED_TRACE(testing::Message() << X << ", " << Y);
      EXPECT_EQ(Bitmap.Canvas()->Pixels(static_cast<int>(X), static_cast<int>(Y)), Rows[Y][X]);
    }
}

TEST(BitmapTest, RoundTripsThroughTheBmpFormat) {
  struct TCase {
    TPixelFormat Format;
    std::uint16_t BitCount;
    std::uint32_t PaletteBytes, RowBytes;
    std::vector<std::vector<TColor>> Rows;
  };
  const TCase Cases[] = {
      // Five pixels of three bytes: rows padded from 15 to 16 bytes.
      {pf24bit,
       24,
       0,
       16,
       {{static_cast<TColor>(0x010203), clRed, clLime, clBlue, static_cast<TColor>(0xFEDCBA)},
        {clWhite, clBlack, static_cast<TColor>(0x808081), clNavy, clTeal},
        {clOlive, clPurple, clMaroon, clGreen, clSilver}}},
      // Three pixels of four bits, rows padded to 4 bytes; the 16 classic
      // colours.
      {pf4bit, 4, 64, 4, {{clBlack, clMaroon, clYellow}, {clWhite, clFuchsia, clGray}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.BitCount);
    TBitmap Source;
    Paint(Source, C.Rows);
    // The format is set after painting, so the pixels are converted. The four-bit case uses
    // classic palette colours only, which is why they come back exactly.
    Source.SetPixelFormat(C.Format);
    TBytes Data;
    Source.SaveToStream(Data);

    const std::uint32_t Height = static_cast<std::uint32_t>(C.Rows.size());
    // The fields below are read by index, so the two headers, 14 + 40 bytes, must be there.
    ASSERT_GE(Data.size(), 54u);
    EXPECT_EQ(Data[0], 'B');
    EXPECT_EQ(Data[1], 'M');
    EXPECT_EQ(U32(Data, 2), Data.size());
    EXPECT_EQ(U32(Data, 10), 54 + C.PaletteBytes);
    EXPECT_EQ(U32(Data, 14), 40u);
    EXPECT_EQ(U16(Data, 28), C.BitCount);
    // The 24-bit case gives 54 + 0 + 16 * 3 = 102 bytes, the 4-bit case 54 + 64 + 4 * 2 = 126.
    EXPECT_EQ(Data.size(), 54 + C.PaletteBytes + C.RowBytes * Height);

    TBitmap Loaded;
    Loaded.LoadFromStream(Data);
    EXPECT_EQ(Loaded.PixelFormat(), C.Format);
    ExpectPixels(Loaded, C.Rows);
  }
}

// The pixels start at 14 + 40 + 2 * 4 = 62, and two rows of 4 bytes make 70 in all. The high half
// of a byte is the left pixel, so 0x10 means index 1, then index 0.
TEST(BitmapTest, ReadsBottomUpRowsAndColourTables) {
  // 2 x 2, 4 bits, a colour table of two entries; the first row in the file
  // is the bottom one.
  // clang-format off
  TBytes Data = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,  // file header
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 4, 0,  // info header: 2 x 2, 4 bits
      0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
      0x30, 0x20, 0x10, 0,  // index 0: RGB(0x10, 0x20, 0x30)
      0x00, 0x80, 0x80, 0,  // index 1: olive
      0x01, 0, 0, 0,        // bottom row: 0, 1
      0x10, 0, 0, 0};       // top row: 1, 0
  // clang-format on
  TBitmap Bitmap;
  Bitmap.LoadFromStream(Data);
  EXPECT_EQ(Bitmap.PixelFormat(), pf4bit);
  // A TColor has red in its lowest byte, while the file stores blue first; RGB(0x10, 0x20, 0x30)
  // is therefore 0x302010 here and reads as 0x102030 from the file below.
  ExpectPixels(
      Bitmap, {{clOlive, static_cast<TColor>(0x302010)}, {static_cast<TColor>(0x302010), clOlive}});

  // Written again in its format, it keeps its own colour table.
  TBytes Again;
  Bitmap.SaveToStream(Again);
  // The count stays at two entries and is not widened to the sixteen that four bits allow.
  EXPECT_EQ(U32(Again, 46), 2u);
  EXPECT_EQ(U32(Again, 54), 0x102030u);

  // Sixty bytes end inside the colour table, which runs from 54 to 61, so the headers are whole
  // but no pixels are left.
  Data.resize(60);
  EXPECT_THROW(Bitmap.LoadFromStream(Data), EInvalidGraphic);
  EXPECT_THROW(Bitmap.LoadFromStream(TBytes{'G', 'I', 'F', '8'}), EInvalidGraphic);
}

TEST(BitmapTest, AssignMakesAnIndependentCopy) {
  TBitmap A;
  Paint(A, {{clRed, clLime}, {clBlue, clWhite}});
  A.SetTransparent(true);
  TBitmap B;
  B.Assign(&A);
  ExpectPixels(B, {{clRed, clLime}, {clBlue, clWhite}});
  EXPECT_TRUE(B.Transparent());

  // Each bitmap is changed at a different pixel and the other one is checked, so shared storage
  // would show up in either direction.
  A.Canvas()->SetPixel(0, 0, clBlack);
  B.Canvas()->SetPixel(1, 1, clYellow);
  EXPECT_EQ(B.Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(A.Canvas()->Pixels(1, 1), clWhite);
  A.SetSize(8, 8);
  EXPECT_EQ(B.Width(), 2);
}

// The bottom left pixel is olive, so both olive pixels are skipped and the white target shows
// through there.
TEST(BitmapTest, TransparentDrawSkipsTheBottomLeftColour) {
  TBitmap Glyph;
  Paint(Glyph, {{clRed, clOlive}, {clOlive, clRed}});
  Glyph.SetTransparent(true);
  TBitmap Target;
  Paint(Target, {{clWhite, clWhite}, {clWhite, clWhite}});
  Target.Canvas()->Draw(0, 0, &Glyph);
  ExpectPixels(Target, {{clRed, clWhite}, {clWhite, clRed}});
}

// Collects what a component's DefineProperties gives the writer, and hands
// it back to a reader.
class TCapturingFiler : public TFiler {
 public:
  std::map<AnsiString, TWriteBytesProc> Writers;
  std::map<AnsiString, TReadBytesProc> Readers;
  void DefineProperty(const AnsiString&, TReadValueProc, TWriteValueProc, bool) override {}
  // The reader is kept in every case, the writer only when there is data. A name absent from
  // Writers therefore means that nothing would be stored.
  void DefineBinaryProperty(const AnsiString& Name, TReadBytesProc ReadData,
                            TWriteBytesProc WriteData, bool HasData) override {
    Readers[Name] = std::move(ReadData);
    if (HasData) Writers[Name] = std::move(WriteData);
  }
};

TEST(PictureTest, StoredDataNamesTheGraphicClassFirst) {
  TPicture Picture;
  TCapturingFiler Empty;
  Picture.DefineProperties(Empty);
  EXPECT_EQ(Empty.Writers.count("Data"), 0u) << "an empty picture stores nothing";

  Paint(*Picture.Bitmap(), {{clRed, clBlue, clLime}});
  TCapturingFiler Writer;
  Picture.DefineProperties(Writer);
  ASSERT_EQ(Writer.Writers.count("Data"), 1u);
  const TBytes Data = Writer.Writers["Data"]();
  ASSERT_GT(Data.size(), 8u);
  // The stored form is a length byte, 7, and the seven letters of the class name. The bitmap file
  // starts right after them, at index 8.
  EXPECT_EQ(AnsiString(Data.begin(), Data.begin() + 8), "\x07TBitmap");
  EXPECT_EQ(Data[8], 'B');

  TPicture Copy;
  TCapturingFiler Reader;
  Copy.DefineProperties(Reader);
  // The copy is still empty but has offered a reader all the same. The reader must create the
  // graphic from the class name in the data.
  Reader.Readers["Data"](Data);
  ASSERT_NE(dynamic_cast<TBitmap*>(Copy.Graphic()), nullptr);
  ExpectPixels(*Copy.Bitmap(), {{clRed, clBlue, clLime}});
}

}  // namespace

namespace {

TEST(ImageListTest, MaskedBitmapsAreCutIntoImagesAndIconsAdded) {
  TImageList List(nullptr);
  List.SetWidth(2);
  List.SetHeight(1);
  TBitmap Strip;
  Paint(Strip, {{clRed, clOlive, clOlive, clBlue}});
  // The strip is four pixels wide and an image two, so it gives two images; the result is the
  // index of the first. Olive becomes the transparent part.
  EXPECT_EQ(List.AddMasked(&Strip, clOlive), 0);
  EXPECT_EQ(List.Count(), 2);

  TBitmap Target;
  Paint(Target, {{clWhite, clWhite, clWhite, clWhite}});
  List.Draw(Target.Canvas(), 0, 0, 0);
  List.Draw(Target.Canvas(), 2, 0, 1);
  // Image 0 is red and clear, image 1 clear and blue. Drawn at x = 0 and x = 2 they leave the two
  // middle pixels white.
  ExpectPixels(Target, {{clRed, clWhite, clWhite, clBlue}});

  TIcon Empty;
  EXPECT_EQ(List.AddIcon(&Empty), -1);
  TBitmap Picture;
  Paint(Picture, {{clLime, clLime}});
  TBytes Data;
  Picture.SaveToStream(Data);
  TIcon Icon;
  Icon.LoadFromStream(Data);
  // The failed add before it took no place, so the new image gets index 2.
  EXPECT_EQ(List.AddIcon(&Icon), 2);

  // The list keeps its own copy: the icon's handle may go.
  HICON Handle = Icon.ReleaseHandle();
  // Releasing the handle empties the icon and makes the caller responsible for destroying it. The
  // second destroy fails because the handle is gone by then.
  EXPECT_TRUE(Icon.Empty());
  EXPECT_TRUE(DestroyIcon(Handle));
  EXPECT_FALSE(DestroyIcon(Handle));
  List.Draw(Target.Canvas(), 1, 0, 2);
  ExpectPixels(Target, {{clRed, clLime, clLime, clBlue}});
}

}  // namespace
