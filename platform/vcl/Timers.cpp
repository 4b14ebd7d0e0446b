// The timer service: Qt timers of one object, keyed by (owner, id).

#include "platform/vcl/Timers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QTimerEvent>

#include <exception>
#include <map>
#include <utility>

#include "platform/vcl/Forms.h"
#include "platform/vcl/WinApi.h"

namespace platform_detail {

namespace {

using TTimerKey = std::pair<const void*, std::uintptr_t>;

struct TTimerEntry {
  int QtId = 0;
  TTimerTick Tick;
};

class TTimerHost : public QObject {
 public:
  std::map<TTimerKey, TTimerEntry> Timers;
  std::map<int, TTimerKey> ByQtId;

  bool Start(const TTimerKey& Key, unsigned Ms, TTimerTick Tick) {
    Stop(Key);
    const int QtId =
        startTimer(static_cast<int>(std::min<unsigned>(Ms, 0x7FFFFFFF)), Qt::PreciseTimer);
    if (QtId == 0) return false;
    Timers[Key] = {QtId, std::move(Tick)};
    ByQtId[QtId] = Key;
    return true;
  }

  bool Stop(const TTimerKey& Key) {
    auto It = Timers.find(Key);
    if (It == Timers.end()) return false;
    killTimer(It->second.QtId);
    ByQtId.erase(It->second.QtId);
    Timers.erase(It);
    return true;
  }

 protected:
  void timerEvent(QTimerEvent* Event) override {
    auto Found = ByQtId.find(Event->timerId());
    if (Found == ByQtId.end()) return;
    // A copy: the tick may stop or restart its own timer.
    const TTimerTick Tick = Timers[Found->second].Tick;
    try {
      if (Tick) Tick();
    } catch (...) {
      // Exceptions must not cross the event loop: the application's error
      // display shows them and the program goes on.
      Application->HandleException(nullptr);
    }
  }
};

TTimerHost& Host() {
  // Lives as long as the program, so that timers may be stopped from any
  // destructor, also after the application object is gone.
  static TTimerHost* H = new TTimerHost;
  return *H;
}

TWindowMessageSink& Sink() {
  static TWindowMessageSink S;
  return S;
}

}  // namespace

bool StartTimer(const void* Owner, std::uintptr_t Id, unsigned Ms, TTimerTick Tick) {
  if (Ms == 0) {
    Host().Stop({Owner, Id});
    return false;
  }
  if (!QCoreApplication::instance()) return false;
  return Host().Start({Owner, Id}, Ms, std::move(Tick));
}

bool StopTimer(const void* Owner, std::uintptr_t Id) { return Host().Stop({Owner, Id}); }

void StopTimers(const void* Owner) {
  TTimerHost& H = Host();
  for (auto It = H.Timers.lower_bound({Owner, 0});
       It != H.Timers.end() && It->first.first == Owner;) {
    const TTimerKey Key = It->first;
    ++It;
    H.Stop(Key);
  }
}

bool TimerRunning(const void* Owner, std::uintptr_t Id) {
  return Host().Timers.count({Owner, Id}) != 0;
}

bool RunEventLoopUntil(const std::function<bool()>& Done, unsigned TimeoutMs) {
  if (!QCoreApplication::instance()) return Done();
  // Wakes the loop at the deadline when nothing else happens.
  QTimer Deadline;
  Deadline.setSingleShot(true);
  Deadline.start(static_cast<int>(std::min<unsigned>(TimeoutMs, 0x7FFFFFFF)));
  QEventLoop Loop;
  while (!Done() && Deadline.isActive()) Loop.processEvents(QEventLoop::WaitForMoreEvents);
  return Done();
}

TWindowMessageSink SetWindowMessageSink(TWindowMessageSink NewSink) {
  return std::exchange(Sink(), std::move(NewSink));
}

bool SendToWindow(HWND Wnd, TMessage& Message) {
  const TWindowMessageSink& S = Sink();
  return S && Wnd && S(Wnd, Message);
}

}  // namespace platform_detail

namespace {
// Ids handed out for timers without a window.
std::uintptr_t NextFreeTimerId = 0x7FFF0000;
int WindowlessTimerOwner;
}  // namespace

std::uintptr_t SetTimer(HWND Wnd, std::uintptr_t IDEvent, unsigned Elapse, TIMERPROC Proc) {
  if (!Wnd) {
    if (!Proc) return 0;
    const std::uintptr_t Id = ++NextFreeTimerId;
    const bool Started =
        platform_detail::StartTimer(&WindowlessTimerOwner, Id, Elapse == 0 ? 1 : Elapse,
                                    [Proc, Id] { Proc(nullptr, WM_TIMER, Id, 0); });
    return Started ? Id : 0;
  }
  // A period of 0 still ticks, as soon as the loop is idle.
  const unsigned Period = Elapse == 0 ? 1 : Elapse;
  const bool Started = platform_detail::StartTimer(Wnd, IDEvent, Period, [Wnd, IDEvent, Proc] {
    if (Proc) {
      Proc(Wnd, WM_TIMER, IDEvent, 0);
      return;
    }
    TMessage M;
    M.Msg = WM_TIMER;
    M.WParam = static_cast<std::intptr_t>(IDEvent);
    platform_detail::SendToWindow(Wnd, M);
  });
  return Started ? (IDEvent == 0 ? 1 : IDEvent) : 0;
}

bool KillTimer(HWND Wnd, std::uintptr_t IDEvent) {
  return platform_detail::StopTimer(Wnd ? static_cast<const void*>(Wnd) : &WindowlessTimerOwner,
                                    IDEvent);
}
