// The timer service behind TTimer and the window timers (SetTimer): ticks
// delivered through the event loop, also while a nested loop (a modal form,
// a message box) runs.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/Windows.h"

namespace platform_detail {

using TTimerTick = std::function<void()>;

// Starts the timer (Owner, Id), calling Tick every Ms milliseconds; an
// existing timer of that key is restarted with the new period and Tick.
// Returns false (and starts nothing) for a period of 0.
bool StartTimer(const void* Owner, std::uintptr_t Id, unsigned Ms, TTimerTick Tick);
// Returns false when no such timer runs. A timer may stop itself, or any
// other, from its Tick.
bool StopTimer(const void* Owner, std::uintptr_t Id);
void StopTimers(const void* Owner);
bool TimerRunning(const void* Owner, std::uintptr_t Id);

// Runs the event loop (nested, when called from inside one) until Done
// gives true, checked after each batch of events, or TimeoutMs have passed.
// Returns Done().
bool RunEventLoopUntil(const std::function<bool()>& Done, unsigned TimeoutMs);

// Delivers a message to the control whose window is Wnd; false when Wnd is
// no control's window. The controls install it; window timers send their
// WM_TIMER through it.
using TWindowMessageSink = std::function<bool(HWND Wnd, TMessage& Message)>;
// Returns the previous sink.
TWindowMessageSink SetWindowMessageSink(TWindowMessageSink Sink);
bool SendToWindow(HWND Wnd, TMessage& Message);

}  // namespace platform_detail
