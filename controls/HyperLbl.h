// THyperLabel: a label that behaves as a web link. It is drawn underlined in
// its normal link colour (clNavy unless the owner sets the font colour),
// shows the hand cursor, turns HyperColour while the mouse is over it and
// PressedColour while a mouse button is held on it, and asks the desktop to
// open URL when a button is released over it.
//
//   auto* Link = new THyperLabel(Form);
//   Link->SetParent(Panel);
//   Link->SetCaption("Our web site");
//   Link->SetURL("https://example.org/");
//
// Any mouse button opens the address. Releasing the button after the mouse
// has left the label opens nothing. A caption with an access key ('&') opens
// it from the keyboard too, as the key's Alt combination (or the key alone
// where the focused control takes no typed letters). Whether the desktop
// could open the address is not reported.
#pragma once

#include "platform/classes/Classes.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Windows.h"

// What the mouse-enter and mouse-leave handlers receive.
using TCMMouseEnter = TMessage;

class THyperLabel : public TLabel {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // A link with the hand cursor, an underlined clNavy font, HyperColour clBlue, PressedColour
  // clRed and no URL, owned by AOwner.
  explicit THyperLabel(TComponent* AOwner);

  // The font colour while the pointer is over the label. No default: always stored (a
  // new link has clBlue).
  TColor HyperColour() const { return FHyperColour; }
  void SetHyperColour(TColor Value) { FHyperColour = Value; }
  // The font colour while a button is held on the label. No default: always stored (a
  // new link has clRed).
  TColor PressedColour() const { return FPressedColour; }
  void SetPressedColour(TColor Value) { FPressedColour = Value; }
  // The address to open. No default: always stored (a new link has "").
  const AnsiString& URL() const { return FURL; }
  void SetURL(const AnsiString& Value) { FURL = Value; }

  void Dispatch(TMessage& Message) override;

  // A link, its address as its description; following it opens the address as a click does.
  void GetAccessibleInfo(TAccessibleInfo& Info, int Item = -1) const override;
  bool DoAccessibleAction(TAccessibleAction Action, int Item = -1) override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  // The pointer came over the label: its font takes HyperColour (PressedColour while a button
  // is held), and the colour it had is kept for CMMouseLeave.
  void CMMouseEnter(TCMMouseEnter& Message);
  // The pointer left the label: its font takes back the colour it had.
  void CMMouseLeave(TCMMouseEnter& Message);

 private:
  // Asks the desktop to open URL, when there is one.
  void Follow();

  // The font colour when the mouse last entered, given back when it leaves.
  TColor FSavedColour = clBlack;
  TColor FHyperColour = clBlue;
  TColor FPressedColour = clRed;
  AnsiString FURL;
  bool FPressed = false;
  bool FMouseInside = false;
};

namespace Hyperlbl {
// Puts THyperLabel on the designer's palette page "Additional".
void Register();
}  // namespace Hyperlbl
