#pragma once
// Hooks for tests of windowed behaviour: input delivered the way the window system delivers
// it, and a window painted into a bitmap. They need no window-system header, so that tests
// drive controls through the platform's own types.

#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

namespace platform_detail {

enum class TMouseAction { Move, Press, Release, DoubleClick, Leave };

// A mouse event at (X, Y) in Control's client coordinates. It goes to the window under that
// point or, while a button is held, to the window that holds the pointer, as on screen
// (Leave: the pointer left the window under that point). The control's form must be shown.
void SendMouse(TControl* Control, TMouseAction Action, int X, int Y, TMouseButton Button = mbLeft,
               TShiftState Shift = {});

// A turn of the wheel by Delta (120 a notch, away from the user positive) with the pointer at
// (X, Y) in Control's client coordinates, to the window under that point.
void SendWheel(TControl* Control, int X, int Y, int Delta, TShiftState Shift = {});

// A key press and release, delivered to the window that has the keyboard focus (or to the
// active form). Char is the character that the key types, 0 for none.
void SendKey(unsigned short Key, TShiftState Shift = {}, char Char = 0);
// Types Text, a key press for each character: a letter as the key of its capital, a line
// break as Enter, any other character as the key of its own code.
void SendText(const AnsiString& Text);

// Paints Control's window, as a paint on screen does (through its Dispatch), into Into, which
// takes the window's size; pixels that the paint leaves alone have the colour Background.
void GrabControl(TWinControl* Control, TBitmap* Into, TColor Background = clBlack);
// The pixels that GrabControl gives for Control on black, row by row: for comparing what two
// paints drew.
std::vector<TColor> GrabPixels(TWinControl* Control);

// Resizes the window of a shown form to the given client size as the user does by dragging its
// frame: the window system resizes it, no smaller and no larger than the window may be, and the
// form hears of it afterwards.
void ResizeWindowAsUser(TWinControl* Form, int ClientWidth, int ClientHeight);

// Handles the pending window-system events, including deferred deletions.
void ProcessEvents();

// Lets the application run again after a test ended its Run: no main form, not terminated.
void RestartApplication();

}  // namespace platform_detail
