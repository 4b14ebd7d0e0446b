// Extra components: the timer.
#pragma once

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"

// ---------------------------------------------------------------------------
// TTimer: ticks every Interval milliseconds while it is enabled and the
// interval is not 0; each tick calls OnTimer when it is assigned. Ticks come
// through the event loop, also inside modal loops. Changing Enabled or
// Interval restarts the count.

class TTimer : public TComponent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  // Default: true.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // In milliseconds; 0 stops the ticks. Default: 1000.
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned Value);

  // Stored as the name of the form's method. Default: none.
  TNotifyEvent OnTimer;

 protected:
  // Raises OnTimer.
  virtual void Timer();
  void Loaded() override;

 private:
  void UpdateTimer();
  bool FEnabled = true;
  unsigned FInterval = 1000;
};

// Registers TTimer for the layout reader; RegisterPlatformClasses calls it.
void RegisterExtCtrlsClasses();
