/*
 * Draws edges, scroll buttons, focus rectangles and text into an in-memory bitmap and reads single
 * pixels back. The fixture gives six system colours values that differ from each other and from
 * the background, so the colour of a pixel tells which border or fill painted it. The edge and
 * button tests clear the bitmap between drawings, so that a pixel left by one cannot satisfy a
 * check on the next. The system tables are shared state, reset both before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestHooks.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/WinApi.h"

namespace {

// A TColor keeps red in its low byte, then green, then blue, so 0x0000A0 is a dark red. The values
// must stay distinct, or a check could pass on a pixel painted by the wrong border.
constexpr TColor Light = static_cast<TColor>(0x0000A0);
constexpr TColor Highlight = static_cast<TColor>(0x00A000);
constexpr TColor Shadow = static_cast<TColor>(0xA00000);
constexpr TColor DarkShadow = static_cast<TColor>(0xA0A000);
constexpr TColor Face = static_cast<TColor>(0x00A0A0);
constexpr TColor ButtonText = static_cast<TColor>(0x123456);
constexpr TColor Background = static_cast<TColor>(0x654321);

// A bitmap filled with Background, with the four edge colours, the face and
// the button text set to distinct values.
class DrawingTest : public testing::Test {
 protected:
  void SetUp() override {
    platform_detail::ResetSystemTables();
    SetSysColorForTest(COLOR_3DLIGHT, Light);
    SetSysColorForTest(COLOR_3DHILIGHT, Highlight);
    SetSysColorForTest(COLOR_3DSHADOW, Shadow);
    SetSysColorForTest(COLOR_3DDKSHADOW, DarkShadow);
    SetSysColorForTest(COLOR_3DFACE, Face);
    SetSysColorForTest(COLOR_BTNTEXT, ButtonText);
    Bitmap.SetSize(16, 16);
    Clear();
  }
  void TearDown() override { platform_detail::ResetSystemTables(); }

  void Clear() {
    // FillRect leaves out the right and bottom edges of its rectangle, so the full width and
    // height cover pixels 0 to 15 of the 16 x 16 bitmap.
    Bitmap.Canvas()->Brush()->SetColor(Background);
    Bitmap.Canvas()->FillRect(Rect(0, 0, Bitmap.Width(), Bitmap.Height()));
  }
  TColor At(int X, int Y) { return Bitmap.Canvas()->Pixels(X, Y); }
  HDC DC() { return Bitmap.Canvas()->Handle(); }

  TBitmap Bitmap;
};

TEST_F(DrawingTest, SystemColoursResolveThroughTheTable) {
  EXPECT_EQ(ColorToRGB(clBtnFace), Face);
  EXPECT_EQ(ColorToRGB(cl3DDkShadow), DarkShadow);
  // COLOR_BTNHIGHLIGHT is another name for the index of COLOR_3DHILIGHT, so it finds the colour
  // set in SetUp.
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), static_cast<DWORD>(Highlight));
  EXPECT_EQ(ColorToRGB(clNavy), clNavy);
  SetSystemMetricForTest(SM_CXVSCROLL, 21);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 21);
}

TEST_F(DrawingTest, EdgeBordersTakeTheirSystemColours) {
  struct TCase {
    const char* Name;
    unsigned Edge;
    TColor OuterTopLeft, OuterBottomRight, InnerTopLeft, InnerBottomRight;
  };
  // The BDR_ rows draw a single border, so their inner ring is expected to be untouched
  // background.
  const TCase Cases[] = {
      {"EDGE_RAISED", EDGE_RAISED, Light, DarkShadow, Highlight, Shadow},
      {"EDGE_SUNKEN", EDGE_SUNKEN, Shadow, Highlight, DarkShadow, Light},
      {"EDGE_ETCHED", EDGE_ETCHED, Shadow, Highlight, Highlight, Shadow},
      {"BDR_RAISEDINNER", BDR_RAISEDINNER, Highlight, Shadow, Background, Background},
      {"BDR_SUNKENOUTER", BDR_SUNKENOUTER, Shadow, Highlight, Background, Background},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Clear();
    TRect R = Rect(0, 0, 16, 16);
    EXPECT_TRUE(DrawEdge(DC(), R, C.Edge, BF_RECT));
    EXPECT_EQ(R, Rect(0, 0, 16, 16)) << "moved without BF_ADJUST";
    // Coordinate 8 is halfway along a side, clear of the corners. Columns 0 and 15 belong to the
    // outer ring, 1 and 14 to the inner one.
    EXPECT_EQ(At(0, 8), C.OuterTopLeft);
    EXPECT_EQ(At(8, 0), C.OuterTopLeft);
    EXPECT_EQ(At(15, 8), C.OuterBottomRight);
    EXPECT_EQ(At(8, 15), C.OuterBottomRight);
    // The bottom and right borders take the corners they share with the
    // top and left ones.
    EXPECT_EQ(At(15, 0), C.OuterBottomRight);
    EXPECT_EQ(At(0, 15), C.OuterBottomRight);
    EXPECT_EQ(At(0, 0), C.OuterTopLeft);
    EXPECT_EQ(At(1, 8), C.InnerTopLeft);
    EXPECT_EQ(At(8, 1), C.InnerTopLeft);
    EXPECT_EQ(At(14, 8), C.InnerBottomRight);
    EXPECT_EQ(At(8, 14), C.InnerBottomRight);
    EXPECT_EQ(At(8, 8), Background);
  }
}

TEST_F(DrawingTest, EdgeSidesMiddleAndAdjust) {
  TRect R = Rect(2, 3, 12, 13);
  DrawEdge(DC(), R, EDGE_RAISED, BF_LEFT | BF_TOP | BF_MIDDLE | BF_ADJUST);
  // Only sides that have a border move: left goes from 2 to 4 and top from 3 to 5, while right and
  // bottom stay.
  EXPECT_EQ(R, Rect(4, 5, 12, 13));
  EXPECT_EQ(At(2, 8), Light);
  EXPECT_EQ(At(3, 8), Highlight);
  EXPECT_EQ(At(11, 8), Face) << "no right border, the middle filled";
  EXPECT_EQ(At(8, 12), Face) << "no bottom border, the middle filled";
  EXPECT_EQ(At(12, 8), Background);
  EXPECT_EQ(At(1, 8), Background);

  Clear();
  R = Rect(0, 0, 16, 16);
  DrawEdge(DC(), R, EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_ADJUST);
  // A flat edge still takes two pixels from each side: a Shadow ring and, inside it, a ring in the
  // face colour.
  EXPECT_EQ(R, Rect(2, 2, 14, 14));
  EXPECT_EQ(At(0, 8), Shadow);
  EXPECT_EQ(At(15, 8), Shadow);
  EXPECT_EQ(At(1, 8), Face);
}

TEST_F(DrawingTest, ScrollArrowButtonFaceBorderAndGlyph) {
  TRect R = Rect(0, 0, 16, 16);
  ASSERT_TRUE(DrawFrameControl(DC(), R, DFC_SCROLL, DFCS_SCROLLUP));
  EXPECT_EQ(At(0, 8), Light);
  EXPECT_EQ(At(15, 8), DarkShadow);
  EXPECT_EQ(At(1, 8), Highlight);
  EXPECT_EQ(At(14, 8), Shadow);
  EXPECT_EQ(At(2, 2), Face);
  // An up arrow: its tip above, its base below.
  EXPECT_EQ(At(7, 6), ButtonText);
  EXPECT_EQ(At(6, 6), Face);
  // From the tip at x 7 in row 6, one more pixel on each side per row gives 4 to 10 in row 9.
  EXPECT_EQ(At(4, 9), ButtonText);
  EXPECT_EQ(At(10, 9), ButtonText);
  EXPECT_EQ(At(7, 10), Face);

  Clear();
  DrawFrameControl(DC(), R, DFC_SCROLL, DFCS_SCROLLUP | DFCS_PUSHED);
  EXPECT_EQ(At(0, 8), Shadow) << "a pushed button has a flat border";
  EXPECT_EQ(At(15, 8), Shadow);
  EXPECT_EQ(At(1, 8), Face);
  EXPECT_EQ(At(8, 7), ButtonText) << "the glyph moves down and right";
  EXPECT_EQ(At(7, 6), Face);

  Clear();
  DrawFrameControl(DC(), R, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_INACTIVE);
  EXPECT_EQ(At(9, 7), Shadow) << "the tip of a greyed right arrow";
  EXPECT_EQ(At(10, 8), Highlight) << "its relief";
}

TEST_F(DrawingTest, FocusRectInvertsEveryOtherPixelAndTwiceRestores) {
  // The dots fall where X + Y is even, so (5, 0) lies between two of them.
  Bitmap.Canvas()->SetPixel(5, 0, clWhite);
  const TRect R = Rect(0, 0, 10, 6);
  ASSERT_TRUE(DrawFocusRect(DC(), R));
  // The mask keeps the 24 colour bits: 0x654321 inverts to 0x9ABCDE.
  const TColor Inverted = static_cast<TColor>(~static_cast<std::uint32_t>(Background) & 0xFFFFFF);
  EXPECT_EQ(At(0, 0), Inverted);
  EXPECT_EQ(At(1, 0), Background);
  EXPECT_EQ(At(2, 0), Inverted);
  EXPECT_EQ(At(5, 0), clWhite) << "a pixel between two dots keeps its colour";
  EXPECT_EQ(At(9, 1), Inverted);
  EXPECT_EQ(At(0, 5), Background);
  EXPECT_EQ(At(1, 5), Inverted);
  EXPECT_EQ(At(4, 3), Background) << "inside is untouched";

  // Inverting the same dots again must undo the first call, here made through the canvas instead
  // of the device context. The scan covers the whole bitmap, so stray dots outside R fail too.
  Bitmap.Canvas()->DrawFocusRect(R);
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) {
      SCOPED_TRACE(testing::Message() << X << ", " << Y);
      ASSERT_EQ(At(X, Y), X == 5 && Y == 0 ? clWhite : Background);
    }
}

TEST_F(DrawingTest, TextIsDrawnInsideItsExtentInTheFontColour) {
  TCanvas* Canvas = Bitmap.Canvas();
  Bitmap.SetSize(80, 30);
  Canvas->Brush()->SetColor(clWhite);
  Canvas->FillRect(Rect(0, 0, 80, 30));
  // With a clear brush TextOut paints the glyphs alone, with no filled box behind them.
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->SetColor(clRed);
  Canvas->TextOut(5, 4, "Hg");
  const TSize Extent = Canvas->TextExtent("Hg");
  ASSERT_GT(Extent.cx, 0);
  ASSERT_GT(Extent.cy, 0);
  int Inked = 0;
  for (int Y = 0; Y < 30; ++Y)
    for (int X = 0; X < 80; ++X) {
      const TColor C = Canvas->Pixels(X, Y);
      if (C == clWhite) continue;
      const bool Inside = X >= 5 && X < 5 + Extent.cx && Y >= 4 && Y < 4 + Extent.cy;
      EXPECT_TRUE(Inside) << X << ", " << Y;
      // Red and white both have a low byte of 0xFF, so smoothed glyph edges keep it high as well.
      EXPECT_GE(static_cast<DWORD>(C) & 0xFF, 0x80u) << "red ink";
      ++Inked;
    }
  // Without this the test would pass when nothing was drawn.
  EXPECT_GT(Inked, 0);
}

}  // namespace
