/*
 * Checks a textured panel by painting it into a bitmap and comparing its pixels with colours
 * worked out in the test. The fixture gives each test a fresh form and panel; Grab takes the
 * picture over a marker colour, and ExpectPixels compares it with a function of X and Y, so tile
 * position, flat face and edge share one path. The remaining tests cover the erase message, the
 * alignment of children, the copying of the bitmap and the count of repaints.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/TexturedPanel.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WinApi.h"

namespace {

// What the grab shows where the panel paints nothing.
constexpr TColor Untouched = clFuchsia;

// A colour for every pixel of a tile up to 1024 x 512, telling where in the
// tile the pixel lies.
TColor TileColour(int X, int Y) {
  // Red holds the low byte of X, green that of Y, and blue the bits above them: (529, 269) gives
  // red 17, green 13 and blue 0x80 | 2 << 2 | 1 = 0x89. Blue stays at or below 0x8D within the
  // stated tile size, so no tile pixel can pass for Untouched, whose blue is 0xFF.
  return static_cast<TColor>((X & 0xFF) | (Y & 0xFF) << 8 |
                             (0x80 | (X >> 8) << 2 | (Y >> 8)) << 16);
}

void FillWithCoordinates(TBitmap& Tile, int W, int H) {
  Tile.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) Tile.Canvas()->SetPixel(X, Y, TileColour(X, Y));
}

void FillWith(TBitmap& Bitmap, int W, int H, TColor Colour) {
  Bitmap.SetSize(W, H);
  Bitmap.Canvas()->Brush()->SetColor(Colour);
  Bitmap.Canvas()->FillRect(Rect(0, 0, W, H));
}

// A panel on a form, painted into a bitmap as it paints on screen.
class TexturedPanelTest : public ::testing::Test {
 protected:
  TexturedPanelTest() {
    Panel->SetParent(Form.get());
    // Neither side is a multiple of 80, so 80-pixel tiles are cut at both far edges: 509 = 6 * 80
    // + 29 and 257 = 3 * 80 + 17.
    Panel->SetBounds(0, 0, 509, 257);
  }

  std::unique_ptr<TBitmap> Grab() {
    auto Shot = std::make_unique<TBitmap>();
    platform_detail::GrabControl(Panel, Shot.get(), Untouched);
    // ExpectPixels walks the shot's own size, so a shot that came out too small is noticed only
    // here.
    EXPECT_EQ(Shot->Width(), Panel->Width());
    EXPECT_EQ(Shot->Height(), Panel->Height());
    return Shot;
  }

  // Every pixel of Shot is Expected(X, Y); stops at the first that is not.
  template <class F>
  static void ExpectPixels(TBitmap& Shot, F Expected) {
    for (int Y = 0; Y < Shot.Height(); ++Y)
      for (int X = 0; X < Shot.Width(); ++X)
        if (Shot.Canvas()->Pixels(X, Y) != ColorToRGB(Expected(X, Y))) {
          // The position is written before std::hex takes effect, so it reads in decimal and the
          // two colours in hexadecimal.
          ADD_FAILURE() << "pixel (" << X << ", " << Y << ") is " << std::hex
                        << Shot.Canvas()->Pixels(X, Y) << ", expected "
                        << ColorToRGB(Expected(X, Y));
          return;
        }
  }

  // Form has to stay declared ahead of Panel, because members are initialised in that order and
  // Panel's initialiser uses the form. The form is the panel's owner and frees it, hence the plain
  // pointer.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TTexturedPanel* Panel = new TTexturedPanel(Form.get());
};

// The last pixel, (508, 256), must show tile pixel (28, 16); tiles centred or aligned to the far
// edges would give other values.
TEST_F(TexturedPanelTest, TilesAreAnchoredAtTheOriginAndCutAtTheFarEdges) {
  TBitmap Tile;
  FillWithCoordinates(Tile, 80, 80);
  Panel->SetBitmap(&Tile);

  auto Shot = Grab();
  ExpectPixels(*Shot, [](int X, int Y) { return TileColour(X % 80, Y % 80); });
}

// The tile exceeds the panel both ways, so no coordinate wraps and TileColour itself serves as the
// expectation.
TEST_F(TexturedPanelTest, ATileLargerThanThePanelShowsItsTopLeftPart) {
  TBitmap Tile;
  FillWithCoordinates(Tile, 530, 270);
  Panel->SetBitmap(&Tile);

  auto Shot = Grab();
  ExpectPixels(*Shot, TileColour);
}

TEST_F(TexturedPanelTest, WithoutABitmapTheFaceIsFlatUnlessItsColourIsNoneAtRunTime) {
  struct TCase {
    TColor Colour;
    bool Designing;
    TColor Face;
  };
  const TCase Cases[] = {
      {clBtnFace, false, clBtnFace},
      {clTeal, false, clTeal},
      {clNone, false, Untouched},
      {clNone, true, clBtnFace},
  };
  // One panel serves all the cases, so each round sets both the colour and the design state and
  // nothing carries over from the round before.
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message()
                 << "Color " << std::hex << C.Colour << " designing " << C.Designing);
    Panel->SetColor(C.Colour);
    Panel->SetDesigning(C.Designing);
    auto Shot = Grab();
    ExpectPixels(*Shot, [&C](int, int) { return C.Face; });
  }
}

TEST_F(TexturedPanelTest, WithoutABitmapOrAColourWhatLiesBehindShows) {
  Form->SetColor(clOlive);
  Form->SetClientSize(600, 300);
  Panel->SetColor(clNone);
  Form->Show();
  platform_detail::ProcessEvents();
  TBitmap Shot;
  // The form is grabbed here, not the panel: (100, 100) lies inside the panel, so olive there can
  // only be the form showing through.
  platform_detail::GrabControl(Form.get(), &Shot, Untouched);
  EXPECT_EQ(Shot.Canvas()->Pixels(100, 100), clOlive);

  Panel->SetColor(clTeal);  // a coloured panel covers the form again
  platform_detail::GrabControl(Form.get(), &Shot, Untouched);
  EXPECT_EQ(Shot.Canvas()->Pixels(100, 100), clTeal);
  Form->Hide();
}

TEST_F(TexturedPanelTest, TheEdgeIsTheSystemEdgeDrawnOverTheTiles) {
  constexpr TColor Linen = static_cast<TColor>(0x1EC80A);
  TBitmap Tile;
  // With a tile of one colour the position of the tiles plays no part, and differences come from
  // the edge alone.
  FillWith(Tile, 80, 80, Linen);
  Panel->SetBitmap(&Tile);
  Panel->SetBounds(0, 0, 120, 70);

  const unsigned EdgeTypes[] = {0,           EDGE_RAISED, EDGE_SUNKEN,
                                EDGE_ETCHED, EDGE_BUMP,   BDR_RAISEDOUTER | BDR_SUNKENINNER};
  for (unsigned Edge : EdgeTypes) {
    SCOPED_TRACE(testing::Message() << "edge " << Edge);
    TBitmap Expected;
    FillWith(Expected, 120, 70, Linen);
    if (Edge != 0) {
      TRect Face = Rect(0, 0, 120, 70);
      DrawEdge(Expected.Canvas()->Handle(), Face, Edge, BF_RECT);
      // Makes sure that the edge changes the corner pixel; if it did not, a panel that draws no
      // edge would pass the comparison too.
      ASSERT_NE(Expected.Canvas()->Pixels(0, 0), ColorToRGB(Linen));
    }

    Panel->SetEdgeFlags(static_cast<int>(Edge));
    auto Shot = Grab();
    ExpectPixels(*Shot, [&Expected](int X, int Y) { return Expected.Canvas()->Pixels(X, Y); });
  }
}

// A result of 1 tells the sender that the background is dealt with. The panel is red and the
// target lime, so any erasing would show in the pixels.
TEST_F(TexturedPanelTest, AnswersTheEraseMessageWithoutErasing) {
  Panel->SetColor(clRed);
  TBitmap Target;
  FillWith(Target, 16, 16, clLime);

  TMessage Erase{WM_ERASEBKGND, reinterpret_cast<std::intptr_t>(Target.Canvas()->Handle()), 0, 0};
  Panel->Dispatch(Erase);

  EXPECT_EQ(Erase.Result, 1);
  ExpectPixels(Target, [](int, int) { return clLime; });
}

TEST_F(TexturedPanelTest, ChildrenAlignToTheWholeFace) {
  // A bevel would inset a child aligned to the client area, so the full 509 x 257 below depends on
  // there being none.
  EXPECT_EQ(Panel->BevelOuter(), bvNone);
  EXPECT_TRUE(Panel->Bitmap()->IgnorePalette());
  auto* Child = new TPanel(Form.get());
  Child->SetParent(Panel);
  Child->SetAlign(alClient);
  EXPECT_EQ(Child->BoundsRect(), Rect(0, 0, 509, 257));
}

TEST_F(TexturedPanelTest, SetBitmapKeepsACopyOfItsOwn) {
  auto* Other = new TTexturedPanel(Form.get());
  FillWith(*Other->Bitmap(), 4, 4, clBlue);
  // Taken before the assignment, to show afterwards that SetBitmap fills the panel's existing
  // bitmap object and does not replace it.
  TBitmap* Own = Panel->Bitmap();

  Panel->SetBitmap(Other->Bitmap());
  Other->Bitmap()->Canvas()->SetPixel(0, 0, clRed);
  Other->Bitmap()->SetSize(8, 8);

  EXPECT_EQ(Panel->Bitmap(), Own);
  EXPECT_EQ(Panel->Bitmap()->Width(), 4);
  EXPECT_EQ(Panel->Bitmap()->Canvas()->Pixels(0, 0), ColorToRGB(clBlue));

  Panel->SetBitmap(nullptr);
  EXPECT_TRUE(Panel->Bitmap()->Empty());
}

// Counts the repaint requests and still passes them on. Calls made while the base class is being
// constructed do not reach this override, so the count starts at 0 after construction.
class TCountingPanel : public TTexturedPanel {
 public:
  using TTexturedPanel::TTexturedPanel;
  void Invalidate() override {
    ++Invalidations;
    TTexturedPanel::Invalidate();
  }
  int Invalidations = 0;
};

TEST_F(TexturedPanelTest, EveryWriteRepaintsAlsoWithTheCurrentValue) {
  auto* Counting = new TCountingPanel(Form.get());
  Counting->SetParent(Form.get());
  TBitmap Tile;
  FillWith(Tile, 2, 2, clGreen);

  // The counts are exact: one for each of the three writes of the flags, the repeated EDGE_BUMP
  // included, and just one more for the bitmap.
  Counting->SetEdgeFlags(0);
  EXPECT_EQ(Counting->Invalidations, 1);
  Counting->SetEdgeFlags(EDGE_BUMP);
  Counting->SetEdgeFlags(EDGE_BUMP);
  EXPECT_EQ(Counting->Invalidations, 3);
  Counting->SetBitmap(&Tile);
  EXPECT_EQ(Counting->Invalidations, 4);
}

}  // namespace
