#pragma once
// The platform's side of the accessibility service, for the platform's own sources.

#include <functional>

#include "platform/vcl/Accessibility.h"

class QAccessibleInterface;
class TControl;
class TWinControl;

namespace platform_detail {

// Gives the platform's windows their interfaces for assistive technology (from the factory the
// accessibility service asks for each window); the application calls it when it starts.
void InstallAccessibility();
// Control's window has been made: a native window takes the control's name.
void AccessibleWindowMade(TWinControl* Control);
// Control is being destroyed: the interfaces of it and its items go.
void ForgetAccessible(const TControl* Control);

// The interface that the service gives out for Control, windowed or graphic.
QAccessibleInterface* AccessibleInterfaceOf(const TControl* Control);
// Hears every change a control reports (NotifyAccessibleChange) before the service does; empty
// for none.
std::function<void(TControl*, TAccessibleChange, int)>& AccessibleChangeHook();

}  // namespace platform_detail
