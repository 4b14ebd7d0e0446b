/*
 * Checks how the font keeps point size and pixel height in step, how Assign copies and reports a
 * change, and which of the linked properties a layout stores.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Graphics.h"

namespace {

TEST(FontTest, SizeIsDerivedFromHeightAtNinetySixPixelsPerInch) {
  TFont Font;
  EXPECT_EQ(Font.Height(), -11);
  EXPECT_EQ(Font.Size(), 8);
  EXPECT_EQ(Font.Name(), "MS Sans Serif");
  EXPECT_EQ(Font.Color(), clWindowText);

  struct TCase {
    int Size, Height;
  };
  // Height is minus Size * 96 / 72, rounded: 10 points give 13.33, so -13, and going back 13 * 72
  // / 96 = 9.75 rounds to 10.
  const TCase Cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}, {24, -32}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Size);
    Font.SetSize(C.Size);
    EXPECT_EQ(Font.Height(), C.Height);
    Font.SetHeight(C.Height);
    EXPECT_EQ(Font.Size(), C.Size);
  }
}

TEST(FontTest, AssignCopiesEveryAttributeAndReportsOneChange) {
  TFont Source;
  Source.SetName("Arial");
  Source.SetHeight(-16);
  Source.SetColor(clRed);
  Source.SetStyle({fsBold, fsUnderline});
  Source.SetPitch(fpVariable);

  TFont Copy;
  int Changes = 0;
  Copy.OnChange = TNotifyEvent([&Changes](TObject*) { ++Changes; });
  Copy.Assign(&Source);
  EXPECT_TRUE(Copy == Source);
  EXPECT_EQ(Changes, 1);
  // The fonts are already equal, so nothing changes and the count stays at 1.
  Copy.Assign(&Source);
  EXPECT_EQ(Changes, 1);

  // The copy holds its own values, so a later change to the source must not reach it.
  Source.SetColor(clBlue);
  EXPECT_EQ(Copy.Color(), clRed);
}

TEST(FontTest, OnlyHeightIsStoredOfHeightAndSize) {
  const TClassInfo& Info = TFont::StaticClass();
  TFont Font;
  Font.SetSize(12);
  const TPropInfo* Height = Info.FindProperty("Height");
  const TPropInfo* Size = Info.FindProperty("Size");
  ASSERT_NE(Height, nullptr);
  ASSERT_NE(Size, nullptr);
  EXPECT_TRUE(Height->IsStored(&Font));
  EXPECT_FALSE(Size->IsStored(&Font));
  EXPECT_FALSE(Info.FindProperty("Name")->IsStored(&Font));
}

}  // namespace
