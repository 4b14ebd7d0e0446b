// The scroll bar's value model and geometry, on bars without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

#include "NewScrollBarTest.h"
#include "platform/classes/Streaming.h"
#include "platform/vcl/Forms.h"

namespace {

// A plain substring search over the whole text, so a match in any line counts, even one that is
// the tail of a longer name.
bool Contains(const AnsiString& Text, const char* Piece) {
  return Text.find(Piece) != AnsiString::npos;
}

// Builds bars that have no owner, no parent and no window, so each test sees pure arithmetic:
// setters change the model, and rectangles, hit tests and thumb parameters are then asked of it.
// GoogleTest makes a new fixture for each test, so changed metrics and recorded calls do not carry
// over.
class ScrollBarModel : public ::testing::Test {
 protected:
  // A bar of Length along its axis and 16 pixels thick.
  std::unique_ptr<TNewScrollBar> MakeBar(TScrollBarKind Kind, TButtonType Buttons, int Length,
                                         int Range, int Page, int Position) {
    // With no owner passed, the unique_ptr is what deletes the bar.
    auto Bar = std::make_unique<TNewScrollBar>(nullptr);
    Bar->SetKind(Kind);
    Bar->SetButtonType(Buttons);
    if (Kind == sbHorizontal)
      Bar->SetBounds(0, 0, Length, 16);
    else
      Bar->SetBounds(0, 0, 16, Length);
    // Position has to come last, because it is clamped to Range - Page at the moment it is set. A
    // new bar has Range 1 and Page 1, so 50 set first would end up as 0.
    Bar->SetRange(Range);
    Bar->SetPage(Page);
    Bar->SetPosition(Position);
    return Bar;
  }

  // The worked example: 128 x 16, Range 100, Page 10, Position 50.
  std::unique_ptr<TNewScrollBar> Example(TButtonType Buttons = btTogether,
                                         TScrollBarKind Kind = sbHorizontal) {
    // These numbers leave a 96-pixel track between or before the two 16-pixel buttons, and a
    // largest position of 100 - 10 = 90.
    return MakeBar(Kind, Buttons, 128, 100, 10, 50);
  }

  // Being a member, it is in place before a test body creates its first bar. The bar takes its
  // button length from these metrics, so the expected rectangles depend on them.
  TFixedSystemTables Tables;
  // The code and position of each OnScroll call, in order. A test that loops over cases or changes
  // its subject clears it between checks.
  TScrollCalls Calls;
};

// The two metrics get different values so that the height (17) and the button length (19) show
// which metric each came from. They are set before the bar is constructed, since the constructor
// already uses them.
TEST_F(ScrollBarModel, StartsWithItsDeclaredDefaults) {
  Tables.SetMetric(SM_CYHSCROLL, 17);
  Tables.SetMetric(SM_CXHSCROLL, 19);
  TNewScrollBar Bar(nullptr);
  EXPECT_EQ(Bar.Line(), 20);
  EXPECT_EQ(Bar.Page(), 1);
  EXPECT_EQ(Bar.Range(), 1);
  EXPECT_EQ(Bar.Position(), 0);
  EXPECT_FALSE(Bar.Tracking());
  EXPECT_TRUE(Bar.AutoHide());
  EXPECT_EQ(Bar.TimerId(), 123);
  EXPECT_EQ(Bar.TimerMs(), 100);
  EXPECT_EQ(Bar.Kind(), sbHorizontal);
  EXPECT_EQ(Bar.FocusType(), ftRect);
  EXPECT_EQ(Bar.ButtonType(), btTogether);
  EXPECT_FALSE(Bar.OnScroll);
  EXPECT_FALSE(Bar.TabStop());
  EXPECT_EQ(Bar.Width(), 128);
  EXPECT_EQ(Bar.Height(), 17);
  // The buttons are SM_CXHSCROLL long: the far button takes the last 19 pixels.
  EXPECT_EQ(Bar.RectFromHit(haLineDown), Rect(109, 0, 128, 17));
  // Page 1 and Range 1 would hide the bar, but construction applies no rule.
  EXPECT_TRUE(Bar.Visible());
}

// Checks all five areas and the container for one set of values in the four combinations. The
// vertical rows are the horizontal ones with X and Y exchanged, and separate buttons shift the
// track and the thumb by one button.
TEST_F(ScrollBarModel, TheWorkedExampleInBothButtonLayoutsAndKinds) {
  struct TCase {
    TScrollBarKind Kind;
    TButtonType Buttons;
    TRect LineUp, PageUp, Thumb, PageDown, LineDown, Container;
  };
  // The track is 128 - 2 * 16 = 96 long. The thumb is 96 * 10 / 100 = 9.6, rounded to 10, and
  // starts at 96 * 50 / 100 = 48. With separate buttons the track begins after the first button,
  // so the thumb covers 16 + 48 = 64 up to 74.
  const TCase Cases[] = {
      {sbHorizontal, btTogether, Rect(96, 0, 112, 16), Rect(0, 0, 48, 16), Rect(48, 0, 58, 16),
       Rect(58, 0, 96, 16), Rect(112, 0, 128, 16), Rect(0, 0, 96, 16)},
      {sbHorizontal, btSeparate, Rect(0, 0, 16, 16), Rect(16, 0, 64, 16), Rect(64, 0, 74, 16),
       Rect(74, 0, 112, 16), Rect(112, 0, 128, 16), Rect(16, 0, 112, 16)},
      {sbVertical, btTogether, Rect(0, 96, 16, 112), Rect(0, 0, 16, 48), Rect(0, 48, 16, 58),
       Rect(0, 58, 16, 96), Rect(0, 112, 16, 128), Rect(0, 0, 16, 96)},
      {sbVertical, btSeparate, Rect(0, 0, 16, 16), Rect(0, 16, 16, 64), Rect(0, 64, 16, 74),
       Rect(0, 74, 16, 112), Rect(0, 112, 16, 128), Rect(0, 16, 16, 112)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "kind " << C.Kind << ", buttons " << C.Buttons);
    auto Bar = Example(C.Buttons, C.Kind);
    EXPECT_EQ(Bar->RectFromHit(haLineUp), C.LineUp);
    EXPECT_EQ(Bar->RectFromHit(haPageUp), C.PageUp);
    EXPECT_EQ(Bar->RectFromHit(haThumb), C.Thumb);
    EXPECT_EQ(Bar->RectFromHit(haPageDown), C.PageDown);
    EXPECT_EQ(Bar->RectFromHit(haLineDown), C.LineDown);
    EXPECT_EQ(Bar->ContainerRect(), C.Container);
    // Back from the thumb's leading edge to the position.
    const int Edge = C.Kind == sbHorizontal ? C.Thumb.Left : C.Thumb.Top;
    // The inverse mapping has to take off the leading button first: 48 * 100 / 96 = 50 with the
    // buttons together, and (64 - 16) * 100 / 96 = 50 with separate ones.
    EXPECT_EQ(Bar->ThumbPosition(Edge), 50);
  }
}

// Covers the limits of the thumb calculation: the length is held between 8 pixels and the track,
// and a thumb that would run past the track's end is moved back. On a track shorter than 8 the
// minimum wins, so the start lies before the track.
TEST_F(ScrollBarModel, TheThumbKeepsItsMinimumLengthAndEndsFlushWithTheTrack) {
  struct TCase {
    const char* Name;
    int Length, Range, Page, Position;
    int Pos, Len;  // with btTogether; btSeparate adds the 16-pixel button
  };
  // At position 90 the start is 86.4, rounded to 86, and 86 + 10 ends exactly at 96. For Range
  // 1000 and Page 1 the length of about 0.1 is raised to 8, and the start near 96 is pulled back
  // to 96 - 8 = 88. A 36-pixel bar has a 4-pixel track, which gives 4 - 8 = -4.
  const TCase Cases[] = {
      {"worked example", 128, 100, 10, 50, 48, 10},
      {"at the largest position", 128, 100, 10, 90, 86, 10},
      {"Page above Range fills the track", 128, 1, 5, 0, 0, 96},
      {"Page equal to Range fills the track", 128, 50, 50, 0, 0, 96},
      {"Range 1000, Page 1 at the start", 128, 1000, 1, 0, 0, 8},
      {"Range 1000, Page 1 at the end is pulled back", 128, 1000, 1, 999, 88, 8},
      {"Page 0 reaches Range", 128, 100, 0, 100, 88, 8},
      {"a track shorter than the minimum", 36, 100, 10, 0, -4, 8},
      {"a track of no length", 32, 100, 10, 50, -8, 8},
  };
  for (const TCase& C : Cases) {
    for (TButtonType Buttons : {btTogether, btSeparate}) {
      SCOPED_TRACE(testing::Message() << C.Name << ", buttons " << Buttons);
      auto Bar = MakeBar(sbHorizontal, Buttons, C.Length, C.Range, C.Page, C.Position);
      // No case expects -100, so an output that GetThumbParams leaves unwritten fails the
      // comparison.
      int Pos = -100;
      int Len = -100;
      Bar->GetThumbParams(Pos, Len);
      // The start is measured from the bar's edge and not from the track's, so separate buttons
      // add the first button's 16 pixels. The length does not depend on the layout.
      EXPECT_EQ(Pos, C.Pos + (Buttons == btSeparate ? 16 : 0));
      EXPECT_EQ(Len, C.Len);
    }
  }
}

// Areas are half open: the left and top edges belong to them, the right and bottom edges do not.
// The thumb at 48 to 58 therefore takes 48 and 57, while 58 is already page down. Points outside
// the bar on either axis hit nothing.
TEST_F(ScrollBarModel, HitTestGivesABoundaryToTheAreaAfterIt) {
  struct TCase {
    int X, Y, Hit;
  };
  // The worked example with btTogether.
  const TCase Together[] = {
      {0, 0, haPageUp},     {47, 15, haPageUp},    {48, 0, haThumb},  {57, 8, haThumb},
      {58, 8, haPageDown},  {95, 8, haPageDown},   {96, 8, haLineUp}, {111, 8, haLineUp},
      {112, 8, haLineDown}, {127, 15, haLineDown}, {128, 8, haNone},  {-1, 8, haNone},
      {50, 16, haNone},     {50, -1, haNone},
  };
  auto Bar = Example(btTogether);
  for (const TCase& C : Together)
    EXPECT_EQ(Bar->HitTest(C.X, C.Y), C.Hit) << "at (" << C.X << ", " << C.Y << ")";

  // The thumb covers 64 to 74 here, and the up button now lies in front of the track, so 0 to 15
  // changes from page up to line up.
  const TCase Separate[] = {
      {0, 8, haLineUp},     {15, 8, haLineUp},    {16, 8, haPageUp},   {63, 8, haPageUp},
      {64, 8, haThumb},     {73, 8, haThumb},     {74, 8, haPageDown}, {111, 8, haPageDown},
      {112, 8, haLineDown}, {127, 8, haLineDown}, {128, 8, haNone},
  };
  Bar = Example(btSeparate);
  for (const TCase& C : Separate)
    EXPECT_EQ(Bar->HitTest(C.X, C.Y), C.Hit) << "at (" << C.X << ", " << C.Y << ")";

  // On a vertical bar Y selects the area and X merely has to lie within the thickness, so X = 16
  // misses although Y = 50 is on the thumb.
  const TCase Vertical[] = {{8, 47, haPageUp}, {8, 48, haThumb},     {8, 58, haPageDown},
                            {8, 96, haLineUp}, {8, 112, haLineDown}, {16, 50, haNone}};
  Bar = Example(btTogether, sbVertical);
  for (const TCase& C : Vertical)
    EXPECT_EQ(Bar->HitTest(C.X, C.Y), C.Hit) << "at (" << C.X << ", " << C.Y << ")";
}

TEST_F(ScrollBarModel, TheMinimumLengthThumbWinsWhereItOverlapsAnotherArea) {
  // A 4-pixel track: the 8-pixel thumb starts 4 pixels before it, over the
  // first button, with separate buttons.
  auto Bar = MakeBar(sbHorizontal, btSeparate, 36, 100, 10, 0);
  // The track runs from 16 to 20, so a thumb of 8 that ends flush with it starts at 20 - 8 = 12.
  EXPECT_EQ(Bar->RectFromHit(haThumb), Rect(12, 0, 20, 16));
  // The button's rectangle is not cut back by the overlap. The conflict is settled in HitTest,
  // where pixels 12 to 15 lie in both rectangles and go to the thumb.
  EXPECT_EQ(Bar->RectFromHit(haLineUp), Rect(0, 0, 16, 16));
  EXPECT_EQ(Bar->HitTest(11, 8), haLineUp);
  EXPECT_EQ(Bar->HitTest(12, 8), haThumb);
  EXPECT_EQ(Bar->HitTest(15, 8), haThumb);
  // The thumb's right edge is exclusive, so 20 is the first pixel of the down button.
  EXPECT_EQ(Bar->HitTest(20, 8), haLineDown);
  // The page areas are empty and take no point.
  EXPECT_TRUE(IsRectEmpty(Bar->RectFromHit(haPageUp)));
  EXPECT_TRUE(IsRectEmpty(Bar->RectFromHit(haPageDown)));
  // The container reaches as far as the thumb does, which makes it wider here than the 4-pixel
  // track.
  EXPECT_EQ(Bar->ContainerRect(), Rect(12, 0, 20, 16));
}

// An unknown hit code is a valid question with an empty answer, so callers need no check of their
// own before asking for a rectangle or a step.
TEST_F(ScrollBarModel, ACodeOfNoAreaHasAnEmptyRectangleAndNoStep) {
  auto Bar = Example();
  for (int Code : {haNone, -1, 6, 100, INT_MIN}) {
    EXPECT_EQ(Bar->RectFromHit(Code), Rect(0, 0, 0, 0)) << "code " << Code;
  }
  const std::pair<int, TScrollCode> Steps[] = {{haLineUp, scLineUp},
                                               {haPageUp, scPageUp},
                                               {haThumb, scTrack},
                                               {haPageDown, scPageDown},
                                               {haLineDown, scLineDown}};
  // The mapping is static and needs no bar. The thumb maps to scTrack, a code that ScrollAction
  // does not turn into a step.
  for (const auto& [Hit, Code] : Steps) EXPECT_EQ(TNewScrollBar::ScrollCodeFromHit(Hit), Code);

  RecordScrolls(Bar.get(), Calls);
  // Checks the effect and not the code itself: whatever haNone maps to, performing it must neither
  // move the bar nor call the handler.
  Bar->ScrollAction(TNewScrollBar::ScrollCodeFromHit(haNone));
  EXPECT_EQ(Bar->Position(), 50);
  EXPECT_TRUE(Calls.empty());
}

// Two 16-pixel buttons use up all 32 pixels, so there is no track length to divide by.
// ThumbPosition answers -1 in that case, and passing the result through ClampPos turns it into
// position 0.
TEST_F(ScrollBarModel, APixelOffsetOnATrackOfNoLengthMapsToTheStart) {
  auto Bar = MakeBar(sbHorizontal, btSeparate, 32, 100, 10, 0);
  EXPECT_EQ(Bar->ThumbPosition(20), -1);
  EXPECT_EQ(Bar->ClampPos(Bar->ThumbPosition(20)), 0);
}

// Range is raised to at least 1 and Page to at least 0, without an error. The largest position is
// Range - Page but never below 0: Range 1 with Page 5 gives -4 and so 0, while Range -7 with Page
// 0 is stored as 1 and 0 and allows position 1.
TEST_F(ScrollBarModel, RangeAndPageAreCorrectedSilently) {
  struct TCase {
    int Range, Page;
    int StoredRange, StoredPage, Largest;
  };
  const TCase Cases[] = {
      {100, 10, 100, 10, 90},
      {0, 10, 1, 10, 0},
      {-7, 0, 1, 0, 1},
      {100, -3, 100, 0, 100},
      {5, 5, 5, 5, 0},
      {1, 5, 1, 5, 0},
      {INT_MAX, 0, INT_MAX, 0, INT_MAX},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "Range " << C.Range << ", Page " << C.Page);
    TNewScrollBar Bar(nullptr);
    Bar.SetRange(C.Range);
    Bar.SetPage(C.Page);
    EXPECT_EQ(Bar.Range(), C.StoredRange);
    EXPECT_EQ(Bar.Page(), C.StoredPage);
    // ClampPos answers without changing the bar. SetPosition below must arrive at the same limit,
    // so the two cannot drift apart.
    EXPECT_EQ(Bar.ClampPos(INT_MAX), C.Largest);
    EXPECT_EQ(Bar.ClampPos(-1), 0);
    Bar.SetPosition(INT_MAX);
    EXPECT_EQ(Bar.Position(), C.Largest);
  }
}

// The handler receives the already clamped new value while the bar still holds the old one. The
// parameter is a reference, but what the handler writes to it is not taken over.
TEST_F(ScrollBarModel, OnScrollRunsBeforePositionChangesAndCannotSteerIt) {
  auto Bar = Example();
  std::vector<int> SeenPosition;
  Bar->OnScroll = [&](TObject* Sender, TScrollCode Code, int& Pos) {
    EXPECT_EQ(Sender, Bar.get());
    // Recorded before the overwrite two lines down, so Calls holds the value that the bar passed
    // in and not the 7.
    Calls.push_back({Code, Pos});
    SeenPosition.push_back(Bar->Position());
    Pos = 7;
  };

  Bar->SetPosition(30);
  // The outer parentheses are needed: the preprocessor does not treat braces as grouping and would
  // split the macro's arguments at the comma inside them.
  EXPECT_EQ(Calls, (TScrollCalls{{scPosition, 30}}));
  EXPECT_EQ(SeenPosition, (std::vector<int>{50}));
  EXPECT_EQ(Bar->Position(), 30);

  // The same value, and values that clamp to it, report nothing.
  Calls.clear();
  Bar->SetPosition(30);
  Bar->SetPosition(90);
  Bar->SetPosition(1000);
  // From 30, the call with 90 reports. The call with 1000 clamps to 90, equals the current
  // position and stays silent.
  EXPECT_EQ(Calls, (TScrollCalls{{scPosition, 90}}));
  Bar->SetPosition(-5);
  Bar->SetPosition(-1);
  // -5 becomes 0 and is reported as 0, and -1 then clamps to the position already held.
  EXPECT_EQ(Calls, (TScrollCalls{{scPosition, 90}, {scPosition, 0}}));
  EXPECT_EQ(Bar->Position(), 0);
}

TEST_F(ScrollBarModel, LoweringRangePullsThePositionBackAndReportsIt) {
  auto Bar = Example();
  // Set before the handler is attached, so this move does not appear in Calls.
  Bar->SetPosition(80);
  std::vector<int> SeenPosition;
  Bar->OnScroll = [&](TObject*, TScrollCode Code, int& Pos) {
    Calls.push_back({Code, Pos});
    SeenPosition.push_back(Bar->Position());
  };

  // The largest position falls to 50 - 10 = 40, below the current 80. The bar moves itself and
  // reports it like any other change of position, with the old value still readable during the
  // call.
  Bar->SetRange(50);
  EXPECT_EQ(Calls, (TScrollCalls{{scPosition, 40}}));
  EXPECT_EQ(SeenPosition, (std::vector<int>{80}));
  EXPECT_EQ(Bar->Position(), 40);

  // A larger page pulls it back as well; a page above the range to 0.
  Bar->SetPage(20);
  // Page 20 has already lowered the limit to 50 - 20 = 30. Page 60 exceeds Range 50, so the limit
  // becomes 0 and not -10.
  Bar->SetPage(60);
  EXPECT_EQ(Calls, (TScrollCalls{{scPosition, 40}, {scPosition, 30}, {scPosition, 0}}));
  // Raising the range again leaves the position where it is.
  Bar->SetRange(1000);
  EXPECT_EQ(Calls.size(), 3u);
}

// Whatever the step, the handler sees scPosition with the final value, never the code of the step
// itself.
TEST_F(ScrollBarModel, EveryStepIsReportedAsAPositionChange) {
  struct TCase {
    TScrollCode Code;
    int From;
    int To;  // no report when equal to From
  };
  // A line is the default 20 and a page is 10. Steps are clamped before they are compared with the
  // old position: 80 + 20 gives 90 and one report, while the same step from 90 gives none. The
  // last three codes carry no step at all.
  const TCase Cases[] = {
      {scLineUp, 50, 30},   {scLineDown, 50, 70},  {scPageUp, 50, 40}, {scPageDown, 50, 60},
      {scTop, 50, 0},       {scBottom, 50, 90},    {scLineUp, 10, 0},  {scLineDown, 80, 90},
      {scLineDown, 90, 90}, {scPageUp, 0, 0},      {scBottom, 90, 90}, {scPosition, 50, 50},
      {scTrack, 50, 50},    {scEndScroll, 50, 50},
  };
  for (const TCase& C : Cases) {
    // The extra parentheses keep the comma between the braces from splitting the macro's argument.
    SCOPED_TRACE(testing::Message() << (TScrollCall{C.Code, C.From}));
    auto Bar = Example();
    // The start position is set while no handler is attached. Clearing Calls afterwards drops what
    // the previous case recorded.
    Bar->SetPosition(C.From);
    Calls.clear();
    RecordScrolls(Bar.get(), Calls);
    Bar->ScrollAction(C.Code);
    EXPECT_EQ(Bar->Position(), C.To);
    if (C.To == C.From)
      EXPECT_TRUE(Calls.empty());
    else
      EXPECT_EQ(Calls, (TScrollCalls{{scPosition, C.To}}));
  }
}

TEST_F(ScrollBarModel, StepsBeyondTheEndsOfIntegersLandOnTheEnds) {
  // Page 0 makes INT_MAX itself a reachable position, so the steps below leave the range of int
  // and not just the range of the bar.
  auto Bar = MakeBar(sbHorizontal, btTogether, 128, INT_MAX, 0, INT_MAX - 5);
  Bar->SetLine(INT_MAX);
  // INT_MAX - 5 plus INT_MAX does not fit in an int. The result must be the upper end and not a
  // wrapped negative number, which would clamp to 0.
  Bar->ScrollAction(scLineDown);
  EXPECT_EQ(Bar->Position(), INT_MAX);
  Bar->SetLine(INT_MIN);
  // Subtracting INT_MIN means adding 2147483648, so this line up moves towards the end and stays
  // there.
  Bar->ScrollAction(scLineUp);
  EXPECT_EQ(Bar->Position(), INT_MAX);
  // INT_MAX + INT_MIN is -1, which clamps to 0.
  Bar->ScrollAction(scLineDown);
  EXPECT_EQ(Bar->Position(), 0);
  // Line is stored as given: a negative one steps the other way.
  Bar->SetLine(-20);
  Bar->ScrollAction(scLineUp);
  EXPECT_EQ(Bar->Position(), 20);
}

// Runs short scripts against one bar and checks visibility after every step, since the outcome
// depends on the order of the calls and not just on the final values. A new bar is visible with
// Range 1 and Page 1.
TEST_F(ScrollBarModel, AutoHideShowsTheBarOnlyWhileRangeIsAbovePage) {
  using TStep = std::function<void(TNewScrollBar&)>;
  struct TCheckedStep {
    TStep Step;
    bool Visible;
  };
  struct TCase {
    const char* Name;
    std::vector<TCheckedStep> Steps;
  };
  // Each of these four helpers returns a step to be run later, so the inner lambda copies V. A
  // reference would outlive the helper's parameter.
  auto Range = [](int V) { return [V](TNewScrollBar& B) { B.SetRange(V); }; };
  auto Page = [](int V) { return [V](TNewScrollBar& B) { B.SetPage(V); }; };
  auto AutoHide = [](bool V) { return [V](TNewScrollBar& B) { B.SetAutoHide(V); }; };
  auto Visible = [](bool V) { return [V](TNewScrollBar& B) { B.SetVisible(V); }; };
  // The rule shows the bar while Range > Page and hides it otherwise, overriding an earlier
  // SetVisible. Switching AutoHide on applies it at once: with Range 1 and Page 5 the bar
  // disappears. Switching it off leaves the current visibility as it is.
  const TCase Cases[] = {
      {"a page above the range hides", {{Page(5), false}, {Range(10), true}}},
      {"a page equal to the range hides", {{Range(10), true}, {Page(10), false}, {Page(9), true}}},
      {"the rule overrides a hide by the program",
       {{Range(10), true}, {Visible(false), false}, {Range(20), true}}},
      {"a change that leaves Range and Page alone applies no rule",
       {{Range(10), true}, {Visible(false), false}, {Range(0), false}, {Range(1), false}}},
      {"without AutoHide the visibility stays",
       {{AutoHide(false), true}, {Page(5), true}, {AutoHide(true), false}}},
      {"turning AutoHide off while hidden leaves it hidden",
       {{Page(5), false}, {AutoHide(false), false}, {Range(10), false}, {AutoHide(true), true}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TNewScrollBar Bar(nullptr);
    for (std::size_t I = 0; I < C.Steps.size(); ++I) {
      C.Steps[I].Step(Bar);
      EXPECT_EQ(Bar.Visible(), C.Steps[I].Visible) << "after step " << I + 1;
    }
  }
}

TEST_F(ScrollBarModel, KindChoosesTheButtonMetricAndKeepsTheSize) {
  // Four different numbers, so each expected value below identifies the one metric it can have
  // come from.
  Tables.SetMetric(SM_CXHSCROLL, 20);
  Tables.SetMetric(SM_CYVSCROLL, 12);
  Tables.SetMetric(SM_CYHSCROLL, 17);
  Tables.SetMetric(SM_CXVSCROLL, 15);
  TNewScrollBar Bar(nullptr);
  Bar.SetBounds(0, 0, 30, 128);

  Bar.SetKind(sbVertical);
  EXPECT_EQ(Bar.BoundsRect(), Rect(0, 0, 30, 128));
  // The vertical button length is SM_CYVSCROLL: 128 - 12 = 116. The width is still the 30 given
  // above, because SetKind does not resize the bar.
  EXPECT_EQ(Bar.RectFromHit(haLineDown), Rect(0, 116, 30, 128));
  // AutoSize sets just the thickness for the current kind, here the width from SM_CXVSCROLL, and
  // leaves the length alone.
  Bar.AutoSize();
  EXPECT_EQ(Bar.BoundsRect(), Rect(0, 0, 15, 128));

  Bar.SetKind(sbHorizontal);
  EXPECT_EQ(Bar.BoundsRect(), Rect(0, 0, 15, 128));
  // The bar is 15 wide after the change of kind, less than one 20-pixel button, so it gets room
  // before its geometry is checked.
  Bar.SetWidth(200);
  EXPECT_EQ(Bar.RectFromHit(haLineDown), Rect(180, 0, 200, 128));
  Bar.AutoSize();
  EXPECT_EQ(Bar.BoundsRect(), Rect(0, 0, 200, 17));

  // The metric is read when Kind changes, not at every use.
  Tables.SetMetric(SM_CXHSCROLL, 30);
  // The button stays 200 - 180 = 20 long although the metric is now 30.
  EXPECT_EQ(Bar.RectFromHit(haLineDown), Rect(180, 0, 200, 17));
}

// ---------------------------------------------------------------------------
// Stored layouts and registration

class ScrollBarLayout : public ::testing::Test {
 protected:
  // Reading a stored component creates it from its class name, so the class has to be registered
  // before the first read.
  ScrollBarLayout() { RegisterClass(TNewScrollBar::StaticClass()); }

  // The form owns the bar, which is why a raw pointer is returned. A test that reuses a name
  // deletes the earlier bar first.
  TNewScrollBar* Place(const char* Name) {
    auto* Bar = new TNewScrollBar(&Written);
    Bar->SetName(Name);
    Bar->SetParent(&Written);
    return Bar;
  }
  // Goes through the stored form and back. The result is null if what was read is not a
  // TNewScrollBar, so callers assert on it before use.
  TNewScrollBar* ReadBack(TNewScrollBar* Bar) {
    return dynamic_cast<TNewScrollBar*>(ReadComponent(WriteComponent(Bar), &Read, &Read));
  }

  TFixedSystemTables Tables;
  // The copy carries the same name as the original, and component names are unique within an
  // owner, so writing and reading use separate forms.
  TForm Written{nullptr};
  TForm Read{nullptr};
};

TEST_F(ScrollBarLayout, StoresOnlyWhatDiffersFromTheDefaults) {
  const AnsiString Plain = WriteComponent(Place("Plain"));
  for (const char* Name : {"Line =", "Page =", "Range =", "Position =", "Tracking", "AutoHide",
                           "TimerId", "TimerMs", "Kind", "FocusType", "ButtonType", "TabStop"})
    EXPECT_FALSE(Contains(Plain, Name)) << Name << " in\n" << Plain;
  // The size is written even when it equals the one set by the constructor.
  EXPECT_TRUE(Contains(Plain, "Width = 128")) << Plain;

  auto* Bar = Place("Bar");
  Bar->SetBounds(4, 8, 16, 200);
  Bar->SetLine(3);
  Bar->SetRange(500);
  Bar->SetPage(50);
  // 120 is far above the limit of a new bar, which is 0. It comes back intact only if reading does
  // not clamp it against the default Range and Page.
  Bar->SetPosition(120);
  Bar->SetTracking(true);
  Bar->SetTimerId(9);
  Bar->SetTimerMs(40);
  Bar->SetKind(sbVertical);
  Bar->SetFocusType(ftNone);
  Bar->SetButtonType(btSeparate);
  const AnsiString Text = WriteComponent(Bar);
  for (const char* Line : {"Kind = sbVertical", "FocusType = ftNone", "ButtonType = btSeparate",
                           "Tracking = True", "Position = 120"})
    EXPECT_TRUE(Contains(Text, Line)) << Line << " missing in\n" << Text;

  TNewScrollBar* Back = ReadBack(Bar);
  ASSERT_NE(Back, nullptr);
  // Rect takes edges and not sizes: 4 + 16 = 20 and 8 + 200 = 208.
  EXPECT_EQ(Back->BoundsRect(), Rect(4, 8, 20, 208));
  EXPECT_EQ(Back->Line(), 3);
  EXPECT_EQ(Back->Range(), 500);
  EXPECT_EQ(Back->Page(), 50);
  EXPECT_EQ(Back->Position(), 120);
  EXPECT_TRUE(Back->Tracking());
  EXPECT_EQ(Back->TimerId(), 9);
  EXPECT_EQ(Back->TimerMs(), 40);
  EXPECT_EQ(Back->Kind(), sbVertical);
  EXPECT_EQ(Back->FocusType(), ftNone);
  EXPECT_EQ(Back->ButtonType(), btSeparate);
  EXPECT_TRUE(Back->Visible());
  // Area rectangles are relative to the bar, so they start at 0 and not at its left edge of 4. The
  // button is 200 - 184 = 16 long, as for a bar that was vertical all along.
  EXPECT_EQ(Back->RectFromHit(haLineDown), Rect(0, 184, 16, 200));
}

// Visibility survives storing as it was, with one exception: with AutoHide on, reading applies the
// rule again, so a bar the program had hidden comes back shown if Range exceeds Page.
TEST_F(ScrollBarLayout, ABarReadBackIsAsVisibleAsTheOneWritten) {
  struct TCase {
    const char* Name;
    bool AutoHide;
    int Range, Page;
    bool Visible;
    bool VisibleRead;
  };
  const TCase Cases[] = {
      {"AutoHide off, all on one page, shown", false, 10, 20, true, true},
      {"AutoHide off, more than a page, hidden", false, 100, 10, false, false},
      {"AutoHide on, more than a page", true, 100, 10, true, true},
      {"AutoHide on, all on one page", true, 10, 20, false, false},
      {"AutoHide on, hidden by the program, more than a page", true, 100, 10, false, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto* Bar = Place("Bar");
    Bar->SetRange(C.Range);
    Bar->SetPage(C.Page);
    Bar->SetAutoHide(C.AutoHide);
    // Has to be the last setter, because changing Range, Page or AutoHide can apply the rule and
    // overwrite the visibility.
    Bar->SetVisible(C.Visible);
    TNewScrollBar* Back = ReadBack(Bar);
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Back->AutoHide(), C.AutoHide);
    EXPECT_EQ(Back->Visible(), C.VisibleRead);
    // Both bars are called "Bar", so they go before the next case places and reads another under
    // that name.
    delete Back;
    delete Bar;
  }
}

TEST_F(ScrollBarLayout, PublishesTheInheritedPropertiesOfAScrollBar) {
  const TClassInfo& Class = TNewScrollBar::StaticClass();
  for (const char* Name :
       {"Left",       "Top",       "Width",       "Height",      "ShowHint",   "Enabled",
        "Visible",    "Cursor",    "Align",       "OnClick",     "OnDblClick", "OnDragDrop",
        "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp",  "OnStartDrag",
        "OnEnter",    "OnExit",    "TabStop",     "TabOrder",    "OnScroll"})
    EXPECT_NE(Class.FindProperty(Name), nullptr) << Name;
  // These must stay unpublished. AutoSize exists on the bar as a method, not as a property.
  for (const char* Name : {"Color", "Caption", "Font", "AutoSize"})
    EXPECT_EQ(Class.FindProperty(Name), nullptr) << Name;
}

TEST_F(ScrollBarLayout, RegisterPutsTheBarOnThePaletteAdditional) {
  Newscrollbar::Register();
  // Kept in one local container, because the begin and end iterators compared below must belong to
  // the same object.
  const auto Entries = Palette();
  EXPECT_NE(std::find(Entries.begin(), Entries.end(), TPaletteEntry{"Additional", "TNewScrollBar"}),
            Entries.end());
}

}  // namespace
