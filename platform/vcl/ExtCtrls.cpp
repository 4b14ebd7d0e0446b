// The timer: its interval and its enabled state, started once the component is loaded.
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/Timers.h"

// ---------------------------------------------------------------------------
// TTimer

const TClassInfo& TTimer::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TTimer>("TTimer", &TComponent::StaticClass())
          .Creatable()
          .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, Default(true))
          .Property("Interval", &TTimer::Interval, &TTimer::SetInterval, Default(1000u))
          .Property("OnTimer", &TTimer::OnTimer)
          .Build();
  return Info;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

// The callback started in UpdateTimer holds a bare this, so it must be stopped before the object
// goes.
TTimer::~TTimer() { platform_detail::StopTimer(this, 0); }

void TTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (FInterval == Value) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::Timer() {
  if (ComponentState().Contains(csDesigning)) return;
  OnTimer(this);
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Stopping first makes the count start anew on each call.
  platform_detail::StopTimer(this, 0);
  if (FEnabled && FInterval > 0)
    platform_detail::StartTimer(this, 0, FInterval, [this] { Timer(); });
}

void RegisterExtCtrlsClasses() { RegisterClasses({&TTimer::StaticClass()}); }
