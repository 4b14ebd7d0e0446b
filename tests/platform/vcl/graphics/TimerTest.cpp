/*
 * Pumps the event loop until timers have ticked often enough, and checks which timers tick, which
 * stay silent and which stop. Component timers report through OnTimer, window timers through
 * messages caught by a replaced sink. Waits are for a number of ticks and not for a span of time,
 * so a slow machine only makes the tests longer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/WinApi.h"

namespace {

// A limit for waiting on ticks, so that a broken timer fails the test
// instead of hanging it; the ticks themselves come much sooner.
constexpr unsigned Patience = 10000;

struct TTickCounter {
  TTimer Timer{nullptr};
  int Ticks = 0;
  explicit TTickCounter(unsigned Interval, bool Enabled = true) {
    Timer.SetInterval(Interval);
    Timer.SetEnabled(Enabled);
    // The handler captures this, so a counter must stay where it was built; a copy or a move would
    // leave the handler counting in the old object.
    Timer.OnTimer = TNotifyEvent([this](TObject* Sender) {
      EXPECT_EQ(Sender, &Timer);
      ++Ticks;
    });
  }
};

TEST(TimerTest, AnEnabledTimerTicksADisabledOrZeroOneDoesNot) {
  TTickCounter Running(5);
  TTickCounter Disabled(5, false);
  TTickCounter Zero(0);
  EXPECT_TRUE(platform_detail::RunEventLoopUntil([&] { return Running.Ticks >= 3; }, Patience));
  EXPECT_EQ(Disabled.Ticks, 0);
  EXPECT_EQ(Zero.Ticks, 0);

  Disabled.Timer.SetEnabled(true);
  EXPECT_TRUE(platform_detail::RunEventLoopUntil([&] { return Disabled.Ticks >= 2; }, Patience));
  Running.Timer.SetEnabled(false);
  // No events are processed between disabling the timer and this line, so the count taken here is
  // final.
  const int Stopped = Running.Ticks;
  // The other timer serves as the clock: its further ticks prove that time passed in which the
  // stopped one could have fired.
  EXPECT_TRUE(platform_detail::RunEventLoopUntil([&] { return Disabled.Ticks >= 5; }, Patience));
  EXPECT_EQ(Running.Ticks, Stopped);
}

TEST(TimerTest, TicksGoOnInsideANestedLoop) {
  TTickCounter Inner(5);
  TTimer Outer(nullptr);
  Outer.SetInterval(5);
  int NestedRuns = 0;
  bool InnerTickedWhileNested = false;
  Outer.OnTimer = TNotifyEvent([&](TObject*) {
    // Only the first tick starts a nested loop. Later ticks, including those that arrive inside
    // it, return at once, or the loops would nest without end.
    if (NestedRuns++ > 0) return;
    const int Before = Inner.Ticks;
    // Three ticks counted from Before must arrive while this handler is still running, so ticks
    // from the outer loop cannot satisfy the check.
    InnerTickedWhileNested =
        platform_detail::RunEventLoopUntil([&] { return Inner.Ticks >= Before + 3; }, Patience);
  });
  EXPECT_TRUE(platform_detail::RunEventLoopUntil([&] { return NestedRuns > 0 && Inner.Ticks >= 3; },
                                                 Patience));
  EXPECT_TRUE(InnerTickedWhileNested);
}

TEST(TimerTest, WindowTimersSendTimerMessagesUntilKilled) {
  // Timers never look behind a handle; any address serves as one.
  int WindowObject = 0;
  HWND Window = reinterpret_cast<HWND>(&WindowObject);
  std::vector<std::intptr_t> Ids;
  auto Previous = platform_detail::SetWindowMessageSink([&](HWND W, TMessage& M) {
    if (W == Window && M.Msg == WM_TIMER) Ids.push_back(M.WParam);
    return W == Window;
  });

  EXPECT_EQ(SetTimer(Window, 7, 5, nullptr), 7u);
  EXPECT_EQ(SetTimer(Window, 7, 5, nullptr), 7u) << "restarts the same timer";
  EXPECT_TRUE(platform_detail::RunEventLoopUntil([&] { return Ids.size() >= 3; }, Patience));
  for (std::intptr_t Id : Ids) EXPECT_EQ(Id, 7);

  EXPECT_TRUE(KillTimer(Window, 7));
  EXPECT_FALSE(KillTimer(Window, 7));
  const std::size_t Delivered = Ids.size();
  // With the window timer gone, a second timer is needed to show that the loop ran long enough for
  // a stray tick to arrive.
  TTickCounter Clock(5);
  EXPECT_TRUE(platform_detail::RunEventLoopUntil([&] { return Clock.Ticks >= 3; }, Patience));
  EXPECT_EQ(Ids.size(), Delivered) << "no tick after the kill";

  SetTimer(Window, 1, 5, nullptr);
  SetTimer(Window, 2, 5, nullptr);
  // Stops both timers by their window alone, without their ids.
  platform_detail::StopTimers(Window);
  EXPECT_FALSE(platform_detail::TimerRunning(Window, 1));
  EXPECT_FALSE(platform_detail::TimerRunning(Window, 2));
  // The sink captures local variables by reference, so it must be replaced before the test
  // returns.
  platform_detail::SetWindowMessageSink(Previous);
}

}  // namespace
