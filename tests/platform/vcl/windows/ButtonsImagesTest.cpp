// The speed button's clicks and down state, and where an image draws its picture.

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/TestHooks.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Images.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendMouse;
using platform_detail::TMouseAction;

// Plays one full click at a point in the control's own coordinates. The move comes first so that
// the pointer is already over the control when the button goes down.
void ClickAt(TControl* Control, int X, int Y) {
  SendMouse(Control, TMouseAction::Move, X, Y);
  SendMouse(Control, TMouseAction::Press, X, Y);
  SendMouse(Control, TMouseAction::Release, X, Y);
}

// A shown form with two speed buttons side by side. The form owns both, so the tests never delete
// them.
class SpeedButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetClientSize(200, 100);
    // The flat button test looks for this white where the button leaves its parent visible.
    Form.SetColor(clWhite);
    A = NewButton(10);
    B = NewButton(40);
    Form.Show();
    ProcessEvents();
  }
  TSpeedButton* NewButton(int Left) {
    auto* Button = new TSpeedButton(&Form);
    Button->SetParent(&Form);
    Button->SetLeft(Left);
    Button->SetTop(10);
    return Button;
  }

  TForm Form{nullptr};
  TSpeedButton* A = nullptr;
  TSpeedButton* B = nullptr;
};

// Each case compares the down state after every click with the state the handler saw. Equal lists
// prove both that the toggle comes before OnClick and that OnClick runs exactly once for each
// click.
TEST_F(SpeedButtonTest, AClickTogglesDownByGroupBeforeOnClickRuns) {
  struct Case {
    int GroupIndex;
    bool AllowAllUp;
    std::vector<bool> DownAfterClicks;
  };
  // Outside a group a click never leaves the button down. In a group the first click puts it down
  // and later ones keep it there, unless AllowAllUp lets every second click raise it.
  const Case Cases[] = {
      {0, false, {false, false}},
      {1, false, {true, true, true}},
      {1, true, {true, false, true}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "group " << C.GroupIndex << " all up " << C.AllowAllUp);
    // AllowAllUp has to be on before SetDown(false), because a grouped button refuses to go up
    // without it. The second case ends with the button down, and the third must start with it up.
    A->SetAllowAllUp(true);
    A->SetDown(false);
    A->SetGroupIndex(C.GroupIndex);
    A->SetAllowAllUp(C.AllowAllUp);
    std::vector<bool> SeenInClick;
    A->OnClick = [&](TObject*) { SeenInClick.push_back(A->Down()); };
    std::vector<bool> After;
    for (size_t I = 0; I < C.DownAfterClicks.size(); ++I) {
      ClickAt(A, 5, 5);
      After.push_back(A->Down());
    }
    EXPECT_EQ(After, C.DownAfterClicks);
    EXPECT_EQ(SeenInClick, C.DownAfterClicks);
  }
}

TEST_F(SpeedButtonTest, ButtonsOfOneGroupAreExclusive) {
  A->SetGroupIndex(3);
  B->SetGroupIndex(3);
  ClickAt(A, 5, 5);
  EXPECT_TRUE(A->Down());
  ClickAt(B, 5, 5);
  EXPECT_TRUE(B->Down());
  EXPECT_FALSE(A->Down());
  B->SetDown(false);
  EXPECT_TRUE(B->Down()) << "without AllowAllUp only another button of the group pops it up";
  // Leaving the group comes first, so that the refused SetDown(true) is down to group 0 alone.
  A->SetGroupIndex(0);
  A->SetDown(true);
  EXPECT_FALSE(A->Down()) << "a button of group 0 is never down";
}

// Pressed follows the pointer while the mouse button is held: it drops as soon as the pointer
// leaves, before the release.
TEST_F(SpeedButtonTest, ReleasingOutsideNeitherClicksNorToggles) {
  A->SetGroupIndex(1);
  int Clicks = 0;
  A->OnClick = [&](TObject*) { ++Clicks; };
  SendMouse(A, TMouseAction::Move, 5, 5);
  SendMouse(A, TMouseAction::Press, 5, 5);
  EXPECT_TRUE(A->Pressed());
  SendMouse(A, TMouseAction::Move, 60, 60);
  EXPECT_FALSE(A->Pressed());
  SendMouse(A, TMouseAction::Release, 60, 60);
  EXPECT_EQ(Clicks, 0);
  EXPECT_FALSE(A->Down());
}

TEST_F(SpeedButtonTest, AFlatButtonShowsItsEdgeOnlyWhenHotOrDown) {
  A->SetFlat(true);
  A->Glyph()->SetSize(16, 16);
  A->Glyph()->Canvas()->Brush()->SetColor(clOlive);
  A->Glyph()->Canvas()->FillRect(Rect(0, 0, 16, 16));
  // One red pixel on an olive ground marks where the glyph is drawn, so a shift of a single pixel
  // shows.
  A->Glyph()->Canvas()->SetPixel(8, 8, clRed);
  A->SetMargin(2);
  // SetDown(true) below takes effect only for a button in a group.
  A->SetGroupIndex(1);
  A->SetAllowAllUp(true);
  // Grabs the form and not the button, since the parent's colour has to show through a flat
  // button's corner.
  auto Corner = [&] {
    TBitmap Shot;
    platform_detail::GrabControl(&Form, &Shot);
    return Shot.Canvas()->Pixels(A->Left(), A->Top());
  };
  auto GlyphCentre = [&](int Offset) {
    TBitmap Shot;
    platform_detail::GrabControl(&Form, &Shot);
    // Margin 2; the glyph is centred in height and moves by a pixel while down.
    return Shot.Canvas()->Pixels(A->Left() + 2 + 8 + Offset, A->Top() + 3 + 8 + Offset);
  };
  SendMouse(&Form, TMouseAction::Move, 150, 80);
  EXPECT_EQ(ColorToRGB(Corner()), clWhite) << "flat and not hot: the parent shows";
  EXPECT_EQ(ColorToRGB(GlyphCentre(0)), clRed);
  SendMouse(A, TMouseAction::Move, 5, 5);
  EXPECT_EQ(ColorToRGB(Corner()), ColorToRGB(clBtnHighlight)) << "hot: a raised edge";
  A->SetDown(true);
  // Moving the pointer off the button leaves the down state as the only reason for an edge.
  SendMouse(&Form, TMouseAction::Move, 150, 80);
  EXPECT_EQ(ColorToRGB(Corner()), ColorToRGB(clBtnShadow)) << "down: a sunken edge";
  EXPECT_EQ(ColorToRGB(GlyphCentre(1)), clRed);
}

TEST_F(SpeedButtonTest, APressThatLosesThePointerPopsUpWithoutAClick) {
  A->SetGroupIndex(1);
  A->SetAllowAllUp(true);
  int Clicks = 0;
  A->OnClick = [&](TObject*) { ++Clicks; };
  SendMouse(A, TMouseAction::Move, 5, 5);
  SendMouse(A, TMouseAction::Press, 5, 5);
  ASSERT_TRUE(A->Pressed());
  B->SetMouseCapture(true);  // another control takes the pointer
  EXPECT_FALSE(A->Pressed());
  // The release lies inside the button, so only the lost capture can explain the missing click.
  SendMouse(A, TMouseAction::Release, 5, 5);
  EXPECT_EQ(Clicks, 0);
  EXPECT_FALSE(A->Down());
}

TEST(SpeedButtonPlacement, GlyphAndCaptionFollowLayoutMarginAndSpacing) {
  const TSize Glyph{16, 16};
  const TSize Text{40, 13};
  const TSize None{0, 0};
  struct TCase {
    const char* Name;
    TSize Face;
    TSize Glyph;
    TSize Text;
    TButtonLayout Layout;
    // At -1 the glyph and caption are centred as one block, or share the room equally if Spacing
    // is -1 too.
    int Margin;
    int Spacing;
    TPoint GlyphAt;
    TPoint TextAt;
  };
  // For "left, centred" the block is 16 + 4 + 40 = 60 wide, so the glyph starts at (100 - 60) / 2
  // = 20 and the caption at 20 + 16 + 4 = 40. Shared equally, the spare 100 - 56 = 44 makes three
  // gaps of 14, hence 14 and 44. Halves round down: (30 - 13) / 2 gives 8. A block wider than its
  // face is not clamped: (30 - 60) / 2 puts the glyph at -15.
  const TCase Cases[] = {
      {"left, centred", {100, 30}, Glyph, Text, blGlyphLeft, -1, 4, {20, 7}, {40, 8}},
      {"right, centred", {100, 30}, Glyph, Text, blGlyphRight, -1, 4, {64, 7}, {20, 8}},
      {"left, margin", {100, 30}, Glyph, Text, blGlyphLeft, 4, 4, {4, 7}, {24, 8}},
      {"right, margin", {100, 30}, Glyph, Text, blGlyphRight, 4, 4, {80, 7}, {36, 8}},
      {"left, margin, caption centred beyond",
       {100, 30},
       Glyph,
       Text,
       blGlyphLeft,
       4,
       -1,
       {4, 7},
       {40, 8}},
      {"right, margin, caption centred beyond",
       {100, 30},
       Glyph,
       Text,
       blGlyphRight,
       4,
       -1,
       {80, 7},
       {20, 8}},
      {"left, room shared equally", {100, 30}, Glyph, Text, blGlyphLeft, -1, -1, {14, 7}, {44, 8}},
      {"top, centred", {60, 60}, Glyph, Text, blGlyphTop, -1, 4, {22, 13}, {10, 33}},
      {"bottom, margin", {60, 60}, Glyph, Text, blGlyphBottom, 2, 4, {22, 42}, {10, 25}},
      {"top, room shared equally", {60, 60}, Glyph, Text, blGlyphTop, -1, -1, {22, 10}, {10, 36}},
      {"glyph alone: no spacing", {100, 30}, Glyph, None, blGlyphLeft, -1, 4, {42, 7}, {58, 15}},
      {"caption alone", {100, 30}, None, Text, blGlyphLeft, -1, 4, {30, 15}, {30, 8}},
      {"tool button with a margin", {23, 22}, Glyph, None, blGlyphLeft, 2, 4, {2, 3}, {18, 11}},
      {"face too small", {30, 30}, Glyph, Text, blGlyphLeft, -1, 4, {-15, 7}, {5, 8}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TGlyphPlacement At =
        PlaceGlyphAndText(C.Face, C.Glyph, C.Text, C.Layout, C.Margin, C.Spacing);
    EXPECT_EQ(At.Glyph, C.GlyphAt);
    EXPECT_EQ(At.Text, C.TextAt);
  }
}

TEST(Image, AutoSizeTakesThePictureSizeAndTheDrawingPlaceFollowsTheSettings) {
  TForm Form(nullptr);
  auto* Image = new TImage(&Form);
  Image->SetParent(&Form);
  Image->SetBounds(0, 0, 100, 60);
  TBitmap Picture;
  Picture.SetSize(40, 20);
  Image->Picture()->SetBitmap(&Picture);
  EXPECT_EQ(Image->Width(), 100) << "without AutoSize the control keeps its size";

  struct Case {
    bool Center, Stretch, Proportional;
    TRect Dest;
  };
  // Rect takes edges, Bounds a corner and a size. Centring gives (100 - 40) / 2 = 30 and (60 - 20)
  // / 2 = 20. Proportional stretching uses the smaller of 100 / 40 = 2.5 and 60 / 20 = 3, so the
  // picture becomes 100 by 50, and centring then leaves 5 above it.
  const Case Cases[] = {
      {false, false, false, Rect(0, 0, 40, 20)}, {true, false, false, Bounds(30, 20, 40, 20)},
      {false, true, false, Rect(0, 0, 100, 60)}, {false, true, true, Rect(0, 0, 100, 50)},
      {true, true, true, Bounds(0, 5, 100, 50)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Center << C.Stretch << C.Proportional);
    Image->SetCenter(C.Center);
    Image->SetStretch(C.Stretch);
    Image->SetProportional(C.Proportional);
    EXPECT_EQ(Image->DestRect(), C.Dest);
  }

  // Centring and both kinds of stretching are still on from the last case, yet the control shrinks
  // to the picture's 40 by 20.
  Image->SetAutoSize(true);
  EXPECT_EQ(Image->BoundsRect(), Rect(0, 0, 40, 20));
  TIcon Icon;
  TBitmap Square;
  Square.SetSize(32, 32);
  TBytes Data;
  // The icon is read from a bitmap's saved bytes, which gives it a known size without an icon
  // file.
  Square.SaveToStream(Data);
  Icon.LoadFromStream(Data);
  // With AutoSize still on, a new picture resizes the control again, with no further call.
  Image->Picture()->SetIcon(&Icon);
  EXPECT_EQ(Image->BoundsRect(), Rect(0, 0, 32, 32));
}

}  // namespace
