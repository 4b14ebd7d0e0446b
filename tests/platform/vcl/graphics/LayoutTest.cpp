/*
 * Writes components to layout text and reads them back, checking both the text and the restored
 * object. A small test component with a font and a bitmap exercises nested properties, and a timer
 * covers plain ones. The suite registers both classes first, because the text names a class and
 * the reader has to find it by that name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/Streaming.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"

namespace {

// A component with a font and a bitmap, as a control stores them.
class TSwatch : public TComponent {
 public:
  static const TClassInfo& StaticClass() {
    // Built once, on the first call, so callers share one object and can refer to it by address.
    static const TClassInfo Info = TClassBuilder<TSwatch>("TSwatch", &TComponent::StaticClass())
                                       .Creatable()
                                       .Property("Font", &TSwatch::Font, &TSwatch::SetFont)
                                       .Property("Bitmap", &TSwatch::Bitmap, &TSwatch::SetBitmap)
                                       .Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }
  explicit TSwatch(TComponent* AOwner) : TComponent(AOwner) {}

  TFont* Font() const { return FFont.get(); }
  // Copies into the owned font: the caller keeps its own object, and a pointer got from Font()
  // stays valid.
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }

 private:
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  std::unique_ptr<TBitmap> FBitmap = std::make_unique<TBitmap>();
};

class LayoutTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Skips a class that the registry already holds, for instance when the suite runs again in the
    // same process.
    for (const TClassInfo* C : {&TSwatch::StaticClass(), &TTimer::StaticClass()})
      if (!FindClass(C->Name())) RegisterClass(*C);
  }
  TComponent Writer{nullptr};
  // A second owner keeps the component read back apart from the original, which has the same name.
  TComponent Reader{nullptr};
};

TEST_F(LayoutTest, FontAndBitmapAreStoredNestedWithoutDefaults) {
  auto* Swatch = new TSwatch(&Writer);
  Swatch->SetName("Swatch1");
  Swatch->Font()->SetName("Arial");
  Swatch->Font()->SetSize(10);
  Swatch->Font()->SetStyle({fsBold});
  Swatch->Bitmap()->SetSize(2, 1);
  Swatch->Bitmap()->Canvas()->SetPixel(0, 0, clRed);

  const AnsiString Text = WriteComponent(Swatch);
  EXPECT_NE(Text.find("Font.Name = 'Arial'"), AnsiString::npos) << Text;
  // Ten points at 96 pixels per inch are 13.33 pixels, hence -13. Size follows from this value and
  // is checked below to be absent.
  EXPECT_NE(Text.find("Font.Height = -13"), AnsiString::npos) << Text;
  EXPECT_NE(Text.find("Font.Style = [fsBold]"), AnsiString::npos) << Text;
  EXPECT_NE(Text.find("Bitmap.Data = {"), AnsiString::npos) << Text;
  EXPECT_EQ(Text.find("Font.Size"), AnsiString::npos) << Text;
  EXPECT_EQ(Text.find("Font.Color"), AnsiString::npos) << Text;
  EXPECT_EQ(Text.find("Font.Charset"), AnsiString::npos) << Text;

  auto* Read = dynamic_cast<TSwatch*>(ReadComponent(Text, &Reader, nullptr));
  ASSERT_NE(Read, nullptr);
  EXPECT_TRUE(*Read->Font() == *Swatch->Font());
  ASSERT_EQ(Read->Bitmap()->Width(), 2);
  EXPECT_EQ(Read->Bitmap()->Canvas()->Pixels(0, 0), clRed);
  // This pixel was not set before writing, so it shows that the untouched background survives too.
  EXPECT_EQ(Read->Bitmap()->Canvas()->Pixels(1, 0), clWhite);
}

TEST_F(LayoutTest, ATimerStoresOnlyWhatDiffersFromItsDefaults) {
  auto* Timer = new TTimer(&Writer);
  Timer->SetName("Timer1");
  EXPECT_EQ(WriteComponent(Timer).find("Interval"), AnsiString::npos);
  Timer->SetInterval(100);
  Timer->SetEnabled(false);
  const AnsiString Text = WriteComponent(Timer);
  EXPECT_NE(Text.find("Interval = 100"), AnsiString::npos) << Text;
  EXPECT_NE(Text.find("Enabled = False"), AnsiString::npos) << Text;

  auto* Read = dynamic_cast<TTimer*>(ReadComponent(Text, &Reader, nullptr));
  ASSERT_NE(Read, nullptr);
  EXPECT_EQ(Read->Interval(), 100u);
  EXPECT_FALSE(Read->Enabled());
}

}  // namespace
