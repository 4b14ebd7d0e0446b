#pragma once
// The press of a button that a control draws itself (the speed button, the tool button, the
// arrows of an up-down control): held from a press of the left mouse button until its
// release, and meanwhile whether the pointer is still over the button. A press dragged off the
// button shows its face up again, and a release there clicks nothing.
//
// The control passes its mouse events on and repaints when a call answers true:
//
//   if (FPress.Press(Button, IsEnabled())) Invalidate();                  // in MouseDown
//   if (FPress.Move(PtInRect(ClientRect(), Point(X, Y)))) Invalidate();  // in MouseMove
//   if (FPress.Release(Button)) ...a click when the release is inside      // in MouseUp

#include "platform/vcl/Controls.h"

class TButtonPress {
 public:
  // Held down by the mouse, wherever the pointer is.
  bool Held() const { return FHeld; }
  // Held down with the pointer over the button: the face shows pressed.
  bool HeldInside() const { return FHeld && FInside; }

  // A press of Button starts a held press when it is the left one and the button CanStart
  // one (it is enabled, say); the pointer is over the button then. True when it started.
  bool Press(TMouseButton Button, bool CanStart) {
    if (Button != mbLeft || !CanStart) return false;
    FHeld = true;
    FInside = true;
    return true;
  }
  // The pointer moved, now Inside the button or not: true when that changes the face.
  bool Move(bool Inside) {
    if (!FHeld || Inside == FInside) return false;
    FInside = Inside;
    return true;
  }
  // A release of Button ends a held press when it is the left one: true when it did.
  bool Release(TMouseButton Button) { return Button == mbLeft && Cancel(); }
  // Ends a held press without a release (the pointer taken away, the control disabled or
  // gone): true when one was held.
  bool Cancel() {
    if (!FHeld) return false;
    FHeld = false;
    return true;
  }

 private:
  bool FHeld = false;
  bool FInside = false;
};
