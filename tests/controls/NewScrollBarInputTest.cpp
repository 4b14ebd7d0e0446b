// The scroll bar driven by the mouse and its repeat timer on a shown form:
// what OnScroll hears for each sequence of input.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "NewScrollBarTest.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/TestHooks.h"
#include "platform/vcl/Timers.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendMouse;
using platform_detail::TMouseAction;

// Long enough that the test's own ticks are the only ones.
constexpr int QuietTimerMs = 600000;
constexpr unsigned Patience = 10000;

// A braced {} gives the defaults: horizontal, buttons together, no tracking, timer id 123. Tests
// also fill the fields by position, as in {sbHorizontal, btTogether, true, 123}, so their order
// matters.
struct TBarSetup {
  TScrollBarKind Kind = sbHorizontal;
  TButtonType Buttons = btTogether;
  bool Tracking = false;
  int TimerId = 123;
};

// Press, Move and Release go through SendMouse; Tick and Cancel are messages performed on the bar
// directly, so they reach it even when no timer runs and no button is held.
enum TAction { Press, Move, Release, Tick, Cancel };

struct TInput {
  TAction Action;
  int X = 0;
  int Y = 0;
  TMouseButton Button = mbLeft;
};

// Counts the paints and the timer ticks that reach the bar.
class TCountingBar : public TNewScrollBar {
 public:
  using TNewScrollBar::TNewScrollBar;
  // Counts before passing the message on, so a tick is counted even when the bar finds nothing to
  // do with it.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_PAINT) ++Paints;
    if (Message.Msg == WM_TIMER) ++Ticks;
    TNewScrollBar::Dispatch(Message);
  }
  int Paints = 0;
  int Ticks = 0;
};

// The bar of the worked example, 128 x 16 (or 16 x 128) with 16-pixel
// buttons, Range 100, Page 10, Position 50, Line 20, on a shown form.
class ScrollBarInput : public ::testing::Test {
 protected:
  // The form is shown before MakeBar runs, so the first bar and its replacements are all set up on
  // a shown form. Other lies clear of the bar and serves as a second control that can hold the
  // focus.
  ScrollBarInput() {
    Form.SetBounds(100, 100, 320, 240);
    Other->SetParent(&Form);
    Other->SetBounds(200, 150, 100, 16);
    Other->SetRange(10);
    Form.Show();
    MakeBar({});
  }
  ~ScrollBarInput() override { Form.Hide(); }

  // Replaces the bar so that no press, timer or handler of an earlier case carries over; pointers
  // to the earlier bar become invalid. The recorder is attached last, which keeps events of the
  // setup itself out of Calls.
  void MakeBar(const TBarSetup& Setup) {
    delete Bar;
    Bar = new TCountingBar(&Form);
    Bar->SetParent(&Form);
    Bar->SetKind(Setup.Kind);
    Bar->SetButtonType(Setup.Buttons);
    if (Setup.Kind == sbHorizontal)
      Bar->SetBounds(10, 10, 128, 16);
    else
      Bar->SetBounds(10, 10, 16, 128);
    // Position is clamped to Range - Page, so both come first: with 100 and 10 the highest
    // position is 90, and 50 is accepted as it is.
    Bar->SetRange(100);
    Bar->SetPage(10);
    Bar->SetPosition(50);
    Bar->SetTracking(Setup.Tracking);
    Bar->SetTimerId(Setup.TimerId);
    Bar->SetTimerMs(QuietTimerMs);
    ProcessEvents();
    Calls.clear();
    RecordScrolls(Bar, Calls);
  }

  void Send(const TInput& In) {
    switch (In.Action) {
      case Press:
        SendMouse(Bar, TMouseAction::Press, In.X, In.Y, In.Button);
        break;
      case Move:
        SendMouse(Bar, TMouseAction::Move, In.X, In.Y);
        break;
      case Release:
        SendMouse(Bar, TMouseAction::Release, In.X, In.Y, In.Button);
        break;
      case Tick:
        // The id is read from the bar so that the tick matches whatever the setup chose. It is
        // sent whether or not the timer runs, so a Tick after a release tests that the bar itself
        // ignores a late one.
        Bar->Perform(WM_TIMER, Bar->TimerId(), 0);
        break;
      case Cancel:
        Bar->Perform(WM_CANCELMODE, 0, 0);
        break;
    }
  }

  bool TimerRunning(int Id) { return platform_detail::TimerRunning(Bar->Handle(), Id); }

  // Declared before Form so that the fixed colours and metrics are in force when the controls are
  // created and outlast the form.
  TFixedSystemTables Tables;
  TForm Form{nullptr};
  TNewScrollBar* Other = new TNewScrollBar(&Form);
  TCountingBar* Bar = nullptr;
  TScrollCalls Calls;
};

// Runs each case on a new bar and compares the events and the position after every step. In a drag
// the grabbed point matters: a press at 52 takes the thumb 4 pixels from its start at 48, so a
// move to 62 puts the start at 58, and 58 of 96 pixels is position 60 of 100. A move to 300 stops
// at 90, which is Range - Page.
TEST_F(ScrollBarInput, EachInputRaisesItsScrollEvents) {
  struct TStep {
    TInput In;
    TScrollCalls Raised;
    int PositionAfter;
  };
  // Steps build on each other. In the second-button case the right arrow gives 70, the right
  // button then pages up to 60 with no scEndScroll in between, and a tick gives 50. Releasing the
  // left button ends that press, so the later tick and the right button's release raise nothing.
  struct TCase {
    const char* Name;
    TBarSetup Setup;
    std::vector<TStep> Steps;
  };
  const TBarSetup Together;
  const TBarSetup Tracking{sbHorizontal, btTogether, true, 123};
  // The buttons take both ends, so along Y the up arrow is [0, 16), the track [16, 112) and the
  // down arrow [112, 128). At Position 50 the thumb starts at 16 + 48 = 64; a press at 68 and a
  // move to 78 bring it to 74, 58 pixels into the track, which is position 60.
  const TBarSetup VerticalSeparate{sbVertical, btSeparate, false, 123};
  // Areas of the horizontal bar at Position 50: page up [0, 48), thumb
  // [48, 58), page down [58, 96), left arrow [96, 112), right arrow [112, 128).
  const TCase Cases[] = {
      {"a click on the right arrow",
       Together,
       {{{Press, 120, 8}, {{scPosition, 70}}, 70}, {{Release, 120, 8}, {{scEndScroll, 70}}, 70}}},
      {"a click on the left arrow",
       Together,
       {{{Press, 100, 8}, {{scPosition, 30}}, 30}, {{Release, 100, 8}, {{scEndScroll, 30}}, 30}}},
      {"a click before the thumb",
       Together,
       {{{Press, 10, 8}, {{scPosition, 40}}, 40}, {{Release, 10, 8}, {{scEndScroll, 40}}, 40}}},
      {"a click after the thumb",
       Together,
       {{{Press, 80, 8}, {{scPosition, 60}}, 60}, {{Release, 80, 8}, {{scEndScroll, 60}}, 60}}},
      {"a click on the thumb",
       Together,
       {{{Press, 52, 8}, {}, 50}, {{Release, 52, 8}, {{scTrack, 50}, {scEndScroll, 50}}, 50}}},
      {"a page area held with the pointer at rest pages to the end",
       Together,
       {{{Press, 80, 8}, {{scPosition, 60}}, 60},
        {{Tick}, {{scPosition, 70}}, 70},
        {{Tick}, {{scPosition, 80}}, 80},  // the thumb is under the pointer now
        {{Tick}, {{scPosition, 90}}, 90},
        {{Tick}, {}, 90},
        {{Release, 80, 8}, {{scEndScroll, 90}}, 90}}},
      {"a held arrow repeats until the end",
       Together,
       {{{Press, 120, 8}, {{scPosition, 70}}, 70},
        {{Tick}, {{scPosition, 90}}, 90},
        {{Tick}, {}, 90},
        {{Release, 120, 8}, {{scEndScroll, 90}}, 90}}},
      {"leaving a held arrow stops the repeat, coming back resumes it",
       Together,
       {{{Press, 120, 8}, {{scPosition, 70}}, 70},
        {{Move, 60, 8}, {}, 70},
        {{Tick}, {}, 70},
        {{Move, 120, 40}, {}, 70},
        {{Tick}, {}, 70},
        {{Move, 118, 8}, {}, 70},
        {{Tick}, {{scPosition, 90}}, 90},
        {{Release, 118, 8}, {{scEndScroll, 90}}, 90}}},
      {"a release away from the pressed area still ends the press",
       Together,
       {{{Press, 10, 8}, {{scPosition, 40}}, 40},
        {{Move, 10, 40}, {}, 40},
        {{Release, 10, 40}, {{scEndScroll, 40}}, 40}}},
      {"a drag without Tracking reports only the end",
       Together,
       {{{Press, 52, 8}, {}, 50},
        {{Move, 62, 8}, {}, 60},
        {{Move, 300, 8}, {}, 90},
        {{Tick}, {}, 90},
        {{Release, 300, 8}, {{scTrack, 90}, {scEndScroll, 90}}, 90}}},
      {"a drag with Tracking reports every change",
       Tracking,
       {{{Press, 52, 8}, {}, 50},
        {{Move, 62, 8}, {{scTrack, 60}}, 60},
        {{Move, 62, 30}, {}, 60},
        {{Move, -100, 8}, {{scTrack, 0}}, 0},
        {{Release, -100, 8}, {{scTrack, 0}, {scEndScroll, 0}}, 0}}},
      {"the right button steps and repeats",
       Together,
       {{{Press, 120, 8, mbRight}, {{scPosition, 70}}, 70},
        {{Tick}, {{scPosition, 90}}, 90},
        {{Release, 120, 8, mbRight}, {{scEndScroll, 90}}, 90}}},
      {"the middle button drags",
       Together,
       {{{Press, 52, 8, mbMiddle}, {}, 50},
        {{Move, 62, 8}, {}, 60},
        {{Release, 62, 8, mbMiddle}, {{scTrack, 60}, {scEndScroll, 60}}, 60}}},
      {"a second button starts the press over",
       Together,
       {{{Press, 120, 8}, {{scPosition, 70}}, 70},
        {{Press, 10, 8, mbRight}, {{scPosition, 60}}, 60},
        {{Tick}, {{scPosition, 50}}, 50},
        {{Release, 10, 8}, {{scEndScroll, 50}}, 50},
        {{Tick}, {}, 50},
        {{Release, 10, 8, mbRight}, {}, 50}}},
      {"a lost pointer ends a held page area",
       Together,
       {{{Press, 80, 8}, {{scPosition, 60}}, 60},
        {{Tick}, {{scPosition, 70}}, 70},
        {{Cancel}, {{scEndScroll, 70}}, 70},
        {{Tick}, {}, 70},
        {{Release, 80, 8}, {}, 70}}},
      {"a lost pointer ends an arrow press while the pointer is elsewhere",
       Together,
       {{{Press, 120, 8}, {{scPosition, 70}}, 70},
        {{Move, 60, 8}, {}, 70},
        {{Cancel}, {{scEndScroll, 70}}, 70},
        {{Move, 120, 8}, {}, 70},
        {{Tick}, {}, 70},
        {{Release, 120, 8}, {}, 70}}},
      {"a lost pointer ends a drag with its final position",
       Together,
       {{{Press, 52, 8}, {}, 50},
        {{Move, 62, 8}, {}, 60},
        {{Cancel}, {{scTrack, 60}, {scEndScroll, 60}}, 60},
        {{Move, 80, 8}, {}, 60},
        {{Release, 80, 8}, {}, 60}}},
      {"losing the pointer without a press changes nothing", Together, {{{Cancel}, {}, 50}}},
      {"a vertical bar with separate buttons",
       VerticalSeparate,
       {{{Press, 8, 4}, {{scPosition, 30}}, 30},
        {{Release, 8, 4}, {{scEndScroll, 30}}, 30},
        {{Press, 8, 120}, {{scPosition, 50}}, 50},
        {{Release, 8, 120}, {{scEndScroll, 50}}, 50},
        {{Press, 12, 68}, {}, 50},
        {{Move, 12, 78}, {}, 60},
        {{Release, 12, 78}, {{scTrack, 60}, {scEndScroll, 60}}, 60}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    MakeBar(C.Setup);
    for (std::size_t I = 0; I < C.Steps.size(); ++I) {
      const TStep& S = C.Steps[I];
      Calls.clear();
      Send(S.In);
      EXPECT_EQ(Calls, S.Raised) << "step " << I + 1;
      EXPECT_EQ(Bar->Position(), S.PositionAfter) << "step " << I + 1;
    }
    // Each case ends with its press over or with none begun, so no timer may be left.
    EXPECT_FALSE(TimerRunning(Bar->TimerId()));
  }
}

TEST_F(ScrollBarInput, EveryPressRunsTheRepeatTimerOfTimerIdUntilTheRelease) {
  Bar->SetTimerId(77);
  // The position carries over from press to press: 120 steps from 50 to 70, 52 now lies before the
  // thumb and pages up to 60, and 10 pages up to 50.
  for (int X : {120, 52, 10}) {
    SCOPED_TRACE(testing::Message() << "press at " << X);
    SendMouse(Bar, TMouseAction::Press, X, 8);
    EXPECT_TRUE(TimerRunning(77));
    EXPECT_FALSE(TimerRunning(123));
    SendMouse(Bar, TMouseAction::Release, X, 8);
    EXPECT_FALSE(TimerRunning(77));
  }
}

TEST_F(ScrollBarInput, WithTimerIdZeroAPressMakesOneStepAndStartsNoTimer) {
  MakeBar({sbHorizontal, btTogether, false, 0});
  // At 1 ms, a timer started in spite of the zero id would be due almost at once, and its extra
  // steps could show up in Calls.
  Bar->SetTimerMs(1);
  SendMouse(Bar, TMouseAction::Press, 120, 8);
  EXPECT_FALSE(TimerRunning(0));
  EXPECT_FALSE(TimerRunning(1));
  EXPECT_FALSE(TimerRunning(123));
  ProcessEvents();
  SendMouse(Bar, TMouseAction::Release, 120, 8);
  EXPECT_EQ(Calls, (TScrollCalls{{scPosition, 70}, {scEndScroll, 70}}));
}

TEST_F(ScrollBarInput, ItsOwnTimerPagesToTheEndWhileTheButtonIsHeld) {
  Bar->SetTimerMs(1);
  SendMouse(Bar, TMouseAction::Press, 80, 8);
  // The press itself steps from 50 to 60; the ticks then add 10 each up to 90, the highest
  // position.
  EXPECT_TRUE(
      platform_detail::RunEventLoopUntil([this] { return Bar->Position() == 90; }, Patience));
  // Further ticks find nothing to do.
  const int Ticks = Bar->Ticks;
  // The count was taken with the position already at 90, so these five ticks fall at the end of
  // the range; the comparison of Calls below shows that they raised no event.
  EXPECT_TRUE(
      platform_detail::RunEventLoopUntil([&] { return Bar->Ticks >= Ticks + 5; }, Patience));
  SendMouse(Bar, TMouseAction::Release, 80, 8);
  EXPECT_EQ(Calls, (TScrollCalls{{scPosition, 60},
                                 {scPosition, 70},
                                 {scPosition, 80},
                                 {scPosition, 90},
                                 {scEndScroll, 90}}));
  EXPECT_FALSE(TimerRunning(123));
}

TEST_F(ScrollBarInput, APressOutsideEveryAreaOnlyRunsTheTimer) {
  // Below the bar's 16 pixels: only a program sends such a press.
  Bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeMouseLParam(50, 20));
  // The press holds no area, yet the timer starts. The tick then has nothing to repeat, and the
  // release stops the timer without raising even scEndScroll.
  EXPECT_TRUE(TimerRunning(123));
  Bar->Perform(WM_TIMER, 123, 0);
  Bar->Perform(WM_LBUTTONUP, 0, MakeMouseLParam(50, 20));
  EXPECT_FALSE(TimerRunning(123));
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(Bar->Position(), 50);
}

TEST_F(ScrollBarInput, APressOnABarThatCannotTakeTheFocusStillScrolls) {
  // This form is not shown, so a control on it cannot take the focus. As a local it is destroyed,
  // with the bar it owns, before the fixture's Calls that the recorder fills.
  TForm Hidden(nullptr);
  auto* Unfocusable = new TNewScrollBar(&Hidden);
  Unfocusable->SetParent(&Hidden);
  Unfocusable->SetRange(100);
  Unfocusable->SetPage(10);
  Unfocusable->SetTimerMs(QuietTimerMs);
  ASSERT_FALSE(Unfocusable->CanFocus());
  RecordScrolls(Unfocusable, Calls);
  Unfocusable->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeMouseLParam(120, 8));
  Unfocusable->Perform(WM_LBUTTONUP, 0, MakeMouseLParam(120, 8));
  EXPECT_EQ(Calls, (TScrollCalls{{scPosition, 20}, {scEndScroll, 20}}));
}

TEST_F(ScrollBarInput, TheGrabbedPointOfTheThumbStaysUnderThePointer) {
  SendMouse(Bar, TMouseAction::Press, 53, 8);  // the thumb's middle: [48, 58)
  // The press took the thumb 5 pixels from its left edge, so X - 5 is where that edge should be.
  // The edge can travel from 0 to 86, the track's 96 pixels less the thumb's 10. The last X is
  // 170, the point of the release below.
  for (int X = -40; X <= 170; X += 3) {
    SendMouse(Bar, TMouseAction::Move, X, 5);
    const TRect Thumb = Bar->RectFromHit(haThumb);
    SCOPED_TRACE(testing::Message() << "pointer at " << X << ", thumb from " << Thumb.Left);
    if (X - 5 <= 0) {
      EXPECT_EQ(Thumb.Left, 0);
    } else if (X - 5 >= 86) {
      EXPECT_EQ(Thumb.Left, 86);
    } else {
      // Positions are whole numbers, so the thumb can miss the wanted pixel by one. At X = 62 the
      // edge should be at 57, in proportion position 59.4; position 59 corresponds to 56.6 pixels.
      EXPECT_LE(std::abs(Thumb.Left + 5 - X), 1);
    }
  }
  SendMouse(Bar, TMouseAction::Release, 170, 5);
  EXPECT_EQ(Bar->Position(), 90);
}

// A pointer at 2000 on a 96-pixel track asks for about 2000 / 96 * 2000000000, nearly 42 thousand
// million, far more than a 32-bit int holds. The result still has to be the end of the range,
// 2000000000 with Page 0.
TEST_F(ScrollBarInput, DraggingFarBeyondTheEndOfALargeRangeStopsAtTheEnd) {
  Bar->SetRange(2000000000);
  Bar->SetPage(0);
  Bar->SetPosition(0);
  Calls.clear();
  SendMouse(Bar, TMouseAction::Press, 2, 8);
  SendMouse(Bar, TMouseAction::Move, 2000, 8);
  EXPECT_EQ(Bar->Position(), 2000000000);
  SendMouse(Bar, TMouseAction::Release, 2000, 8);
  EXPECT_EQ(Calls, (TScrollCalls{{scTrack, 2000000000}, {scEndScroll, 2000000000}}));
}

// A handler that opens a modal window takes the pointer from the bar, which
// hears WM_CANCELMODE while the handler runs. The press ends once the step
// under way is complete: the last events carry the position it arrived at.
TEST_F(ScrollBarInput, APointerLostInsideAHandlerEndsThePressAfterTheStep) {
  struct TCase {
    const char* Name;
    TBarSetup Setup;
    std::vector<TInput> Before;  // before the handler starts losing the pointer
    std::vector<TInput> During;
    // scEndScroll appears once in each list although the handler cancels during that event too: a
    // repeated loss ends nothing further. In the tracked drag the first scTrack is the move's own
    // report and the second belongs to the end of the press.
    TScrollCalls Raised;  // by During
    int PositionAfter;
  };
  const TBarSetup Tracking{sbHorizontal, btTogether, true, 123};
  const TCase Cases[] = {
      {"the first step of a press",
       {},
       {},
       {{Press, 80, 8}},
       {{scPosition, 60}, {scEndScroll, 60}},
       60},
      {"a repeated step",
       {},
       {{Press, 80, 8}},
       {{Tick}},
       {{scPosition, 70}, {scEndScroll, 70}},
       70},
      {"a tracked drag",
       Tracking,
       {{Press, 52, 8}},
       {{Move, 62, 8}},
       {{scTrack, 60}, {scTrack, 60}, {scEndScroll, 60}},
       60},
      {"the release's own report",
       {},
       {{Press, 52, 8}},
       {{Release, 52, 8}},
       {{scTrack, 50}, {scEndScroll, 50}},
       50},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    MakeBar(C.Setup);
    for (const TInput& In : C.Before) Send(In);
    Calls.clear();
    Bar->OnScroll = [this](TObject*, TScrollCode Code, int& Pos) {
      Calls.push_back({Code, Pos});
      Bar->Perform(WM_CANCELMODE, 0, 0);
    };
    for (const TInput& In : C.During) Send(In);
    EXPECT_EQ(Calls, C.Raised);
    EXPECT_EQ(Bar->Position(), C.PositionAfter);
    EXPECT_FALSE(TimerRunning(123));

    // Whatever the platform still delivers of the press ends nothing more.
    RecordScrolls(Bar, Calls);
    Calls.clear();
    // With the press already ended, a late tick, move or release must stay silent and must not
    // start the timer again.
    Send({Tick});
    Send({Move, 100, 8});
    Send({Release, 100, 8});
    EXPECT_TRUE(Calls.empty());
    EXPECT_FALSE(TimerRunning(123));
  }
}

// An error raised by a handler reaches the caller of the step; the bar is none the worse, and a
// pointer lost afterwards still ends the press.
TEST_F(ScrollBarInput, AHandlerThatRaisesLeavesTheBarAbleToEndThePress) {
  Send({Press, 80, 8});
  ASSERT_EQ(Calls, (TScrollCalls{{scPosition, 60}}));
  Bar->OnScroll = [](TObject*, TScrollCode, int&) { throw Exception("refused"); };
  // The handler runs inside Perform, so its exception comes out through Send. The step to 70 does
  // not take effect: Position stays at 60, which the scEndScroll below reports.
  EXPECT_THROW(Send({Tick}), Exception);
  RecordScrolls(Bar, Calls);
  Calls.clear();
  Send({Cancel});
  EXPECT_EQ(Calls, (TScrollCalls{{scEndScroll, 60}}));
  EXPECT_FALSE(TimerRunning(123));
}

// OnMouseDown comes after the first step and after the timer has started, so a cancel inside it
// has to stop that timer. The press has stepped from 50 to 70, the cancel adds scEndScroll at 70,
// and the later release adds nothing, which leaves two calls.
TEST_F(ScrollBarInput, APointerLostInOnMouseDownStopsTheTimerJustStarted) {
  bool TimerWasRunning = false;
  Bar->OnMouseDown = [this, &TimerWasRunning](TObject*, TMouseButton, TShiftState, int, int) {
    TimerWasRunning = TimerRunning(123);
    Bar->Perform(WM_CANCELMODE, 0, 0);
  };
  SendMouse(Bar, TMouseAction::Press, 120, 8);
  EXPECT_TRUE(TimerWasRunning);
  EXPECT_FALSE(TimerRunning(123));
  EXPECT_EQ(Calls, (TScrollCalls{{scPosition, 70}, {scEndScroll, 70}}));
  SendMouse(Bar, TMouseAction::Release, 120, 8);
  EXPECT_EQ(Calls.size(), 2u);
}

TEST_F(ScrollBarInput, APressTakesTheFocusAndTheOwnersMouseEventsFollow) {
  Other->SetFocus();
  ProcessEvents();
  ASSERT_TRUE(Other->Focused());
  std::vector<std::string> Log;
  Bar->OnEnter = [&](TObject*) { Log.push_back("enter"); };
  // Calls.size() places the mouse events among the scroll events: 1 on the way down means the step
  // came first, 2 on the way up means scEndScroll had been raised too.
  Bar->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int) {
    Log.push_back("down " + std::to_string(X) + " after " + std::to_string(Calls.size()));
  };
  Bar->OnMouseMove = [&](TObject*, TShiftState, int X, int) {
    Log.push_back("move " + std::to_string(X));
  };
  Bar->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int X, int) {
    Log.push_back("up " + std::to_string(X) + " after " + std::to_string(Calls.size()));
  };

  SendMouse(Bar, TMouseAction::Press, 120, 8);
  EXPECT_TRUE(Bar->Focused());
  SendMouse(Bar, TMouseAction::Move, 119, 8);
  SendMouse(Bar, TMouseAction::Release, 119, 8);
  EXPECT_EQ(Log,
            (std::vector<std::string>{"enter", "down 120 after 1", "move 119", "up 119 after 2"}));
}

TEST_F(ScrollBarInput, OnlyARealChangeRepaints) {
  TCountingBar* Counted = Bar;
  // 90 is the highest position, so the SetPosition(1000) below clamps to the current value. The
  // paint caused by this change is let through before the count starts.
  Counted->SetPosition(90);
  ProcessEvents();
  Counted->Paints = 0;

  // The current values, and values that clamp to them.
  Counted->SetPosition(90);
  Counted->SetPosition(1000);
  Counted->SetRange(100);
  Counted->SetPage(10);
  Counted->SetKind(sbHorizontal);
  Counted->SetButtonType(btTogether);
  Counted->SetFocusType(ftRect);
  Counted->SetAutoHide(true);
  ProcessEvents();
  EXPECT_EQ(Counted->Paints, 0);

  // Each change gets its own ProcessEvents, because paints pending together can be merged into
  // one.
  Counted->SetPosition(40);
  ProcessEvents();
  EXPECT_EQ(Counted->Paints, 1);
  Counted->SetButtonType(btSeparate);
  ProcessEvents();
  EXPECT_EQ(Counted->Paints, 2);
}

TEST_F(ScrollBarInput, AnswersItsOwnMessages) {
  // A non-zero answer tells Windows that the background needs no further erasing. DLGC_WANTARROWS
  // makes dialog key handling leave the arrow keys to the bar.
  EXPECT_EQ(Bar->Perform(WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(Bar->Perform(WM_GETDLGCODE, 0, 0), static_cast<intptr_t>(DLGC_WANTARROWS));

  std::vector<std::string> Log;
  Bar->OnEnter = [&](TObject*) { Log.push_back("enter"); };
  Bar->OnExit = [&](TObject*) { Log.push_back("exit"); };
  Bar->SetFocus();
  ProcessEvents();
  Other->SetFocus();
  ProcessEvents();
  EXPECT_EQ(Log, (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace

// The real thing: a modal form opened from OnScroll takes the pointer, so the bar hears of the
// loss from the platform, not from a test, while the step is still under way.
TEST_F(ScrollBarInput, AModalFormOpenedFromOnScrollEndsThePress) {
  struct TCase {
    const char* Name;
    std::vector<TInput> Before;
    TInput Opening;
    TScrollCalls Raised;
  };
  const TCase Cases[] = {
      {"at the press", {}, {Press, 80, 8}, {{scPosition, 60}, {scEndScroll, 60}}},
      {"at a timer tick", {{Press, 80, 8}}, {Tick}, {{scPosition, 70}, {scEndScroll, 70}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    MakeBar({});
    for (const TInput& In : C.Before) Send(In);
    Calls.clear();
    TForm Dialog(nullptr);
    Dialog.SetBounds(300, 300, 120, 80);
    // Declared after Dialog, its owner, so it is destroyed first and leaves the owner's list; in
    // the other order Dialog would try to delete an object on the stack.
    TTimer Closer(&Dialog);
    // Stays off until the handler opens the dialog, so the 20 ms are counted from there.
    Closer.SetEnabled(false);
    Closer.SetInterval(20);
    Closer.OnTimer = [&Dialog](TObject*) { Dialog.SetModalResult(mrOk); };
    bool Opened = false;
    Bar->OnScroll = [&](TObject*, TScrollCode Code, int& Pos) {
      Calls.push_back({Code, Pos});
      // The scEndScroll that follows also comes here; it is recorded but must not open the dialog
      // again. The flag is set before ShowModal because that runs its own event loop, during which
      // the bar could call once more.
      if (Opened) return;
      Opened = true;
      Closer.SetEnabled(true);
      Dialog.ShowModal();
    };
    Send(C.Opening);
    EXPECT_EQ(Calls, C.Raised);
    EXPECT_FALSE(TimerRunning(123));

    // The release that follows belongs to a press that has already ended.
    RecordScrolls(Bar, Calls);
    // The recorder has by now replaced the handler that refers to Dialog, Closer and Opened,
    // before those go out of scope at the end of the iteration.
    Calls.clear();
    Send({Release, 80, 8});
    EXPECT_TRUE(Calls.empty());
  }
}
