// The progress bar: its position kept in the range, StepIt going round, and the part it fills.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "StandardTestSupport.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/WinApi.h"

namespace {

using namespace standard_test;

// Checks the progress bar's arithmetic through its properties and its drawing through pixels.
// Position tests need no window. The drawing is looked at in two ways: a grab of the shown bar,
// and a paint message aimed at a bitmap the test has coloured beforehand.
class ProgressBarTest : public FormTest {
 protected:
  ProgressBarTest() { Bar = Place<TProgressBar>(10, 10); }
  TProgressBar* Bar = nullptr;
};

TEST_F(ProgressBarTest, ANewBarRunsFrom0To100InStepsOf10) {
  EXPECT_EQ(Bar->Min(), 0);
  EXPECT_EQ(Bar->Max(), 100);
  EXPECT_EQ(Bar->Position(), 0);
  EXPECT_EQ(Bar->Step(), 10);
  EXPECT_FALSE(Bar->Smooth());
  EXPECT_EQ(Bar->Orientation(), pbHorizontal);
  EXPECT_EQ(Bar->Width(), 150);
  EXPECT_EQ(Bar->Height(), 16);
}

TEST_F(ProgressBarTest, ThePositionStaysInTheRangeAndStepItStartsAgainPastMax) {
  struct Step {
    const char* What;
    void (*Apply)(TProgressBar*);
    int Position;
  };
  // The steps run in order on one bar, each starting where the last one ended. StepBy 85 goes from
  // 10 to 95, then StepIt would reach 105 and starts again at 0, whereas StepBy past the end stops
  // at 100.
  const Step Steps[] = {
      {"set 40", [](TProgressBar* B) { B->SetPosition(40); }, 40},
      {"set past Max", [](TProgressBar* B) { B->SetPosition(130); }, 100},
      {"set below Min", [](TProgressBar* B) { B->SetPosition(-4); }, 0},
      {"StepIt", [](TProgressBar* B) { B->StepIt(); }, 10},
      {"StepBy 85", [](TProgressBar* B) { B->StepBy(85); }, 95},
      {"StepIt past Max", [](TProgressBar* B) { B->StepIt(); }, 0},
      {"StepBy past Max", [](TProgressBar* B) { B->StepBy(250); }, 100},
      {"StepBy below Min", [](TProgressBar* B) { B->StepBy(-250); }, 0},
      {"a backward Step below Min",
       [](TProgressBar* B) {
         // From 0 a step of -10 would give -10, below Min, so StepIt goes round to Max.
         B->SetStep(-10);
         B->StepIt();
       },
       100},
      {"Max below the position",
       [](TProgressBar* B) {
         B->SetPosition(90);
         B->SetMax(50);
       },
       50},
      {"Min above the position",
       [](TProgressBar* B) {
         // Max goes back to 100 first, so that raising Min to 20 is the only thing that moves the
         // position from 10.
         B->SetMax(100);
         B->SetPosition(10);
         B->SetMin(20);
       },
       20},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(S.What);
    S.Apply(Bar);
    EXPECT_EQ(Bar->Position(), S.Position);
  }
}

TEST_F(ProgressBarTest, TheBarFillsItsShareInBlocksOrSmoothly) {
  Bar->SetBounds(10, 10, 102, 14);  // 100 x 12 inside the frame
  Bar->SetMin(20);
  Bar->SetMax(70);
  Bar->SetPosition(45);
  // Position 45 in 20..70 is 25 of 50, half the range, so 50 of the 100 inner pixels are filled,
  // from 1 to 51.
  EXPECT_EQ(Bar->FilledRect(), Rect(1, 1, 51, 13));
  Bar->SetOrientation(pbVertical);
  // Half of the 12 inner pixels is 6, so the filled part starts at 13 - 6 = 7.
  EXPECT_EQ(Bar->FilledRect(), Rect(1, 7, 101, 13)) << "from the bottom up";
  Bar->SetOrientation(pbHorizontal);

  Show();
  const TColor Highlight = ColorToRGB(clHighlight);
  // Reads one line of pixels through the middle of the bar. Entry 0 is X = 1, inside the frame, so
  // the filled half is entries 0 to 49.
  auto Row = [this, Highlight] {
    TBitmap Shot;
    platform_detail::GrabControl(Bar, &Shot);
    std::vector<bool> Filled;
    for (int X = 1; X < 101; ++X) Filled.push_back(Shot.Canvas()->Pixels(X, 7) == Highlight);
    return Filled;
  };
  const std::vector<bool> Blocks = Row();
  EXPECT_TRUE(Blocks[0]);
  EXPECT_FALSE(Blocks[99]) << "the part past the position is empty";
  EXPECT_NE(std::find(Blocks.begin(), Blocks.begin() + 50, false), Blocks.begin() + 50)
      << "the blocks have gaps";
  Bar->SetSmooth(true);
  const std::vector<bool> Smooth = Row();
  EXPECT_EQ(std::count(Smooth.begin(), Smooth.begin() + 50, true), 50);
  EXPECT_EQ(std::count(Smooth.begin() + 50, Smooth.end(), true), 0);
}

// The bar is opaque: nothing is erased before it paints, so its paint covers every pixel. A
// position that goes down leaves no blocks of the higher one behind.
TEST_F(ProgressBarTest, ThePartPastThePositionIsPaintedInTheBarsColour) {
  Bar->SetBounds(10, 10, 102, 14);
  Bar->SetPosition(10);
  for (bool Smooth : {false, true}) {
    SCOPED_TRACE(Smooth ? "smooth" : "blocks");
    Bar->SetSmooth(Smooth);
    TBitmap Target;
    Target.SetSize(102, 14);
    Target.Canvas()->Brush()->SetColor(clFuchsia);
    // Any pixel the bar fails to paint stays fuchsia and shows up in the checks below.
    Target.Canvas()->FillRect(Rect(0, 0, 102, 14));
    // The message carries the bitmap's canvas handle, so the bar paints there and the form need
    // not be shown.
    TMessage Paint{WM_PAINT, reinterpret_cast<std::intptr_t>(Target.Canvas()->Handle()), 0, 0};
    Bar->Dispatch(Paint);
    // Position 10 of 100 fills about 10 of the 100 inner pixels. X = 5 lies inside that part,
    // while 30, 60 and 100 lie past it.
    EXPECT_EQ(Target.Canvas()->Pixels(5, 7), ColorToRGB(clHighlight));
    for (int X : {30, 60, 100})
      EXPECT_EQ(Target.Canvas()->Pixels(X, 7), ColorToRGB(clBtnFace)) << "at " << X;
  }
}

}  // namespace
