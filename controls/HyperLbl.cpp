/*
 * Makes a label act as a link: it recolours the label's font as the pointer enters, presses and
 * leaves, and opens the URL. Dispatch hands the enter and leave messages to handlers that keep
 * FSavedColour and FMouseInside; MouseUp reads both to pick the colour and to decide whether to
 * open. A mouse release, the access key and the accessible action all end in Follow.
 */
#include "controls/HyperLbl.h"

#include "platform/vcl/WinApi.h"

const TClassInfo& THyperLabel::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<THyperLabel>("THyperLabel", &TLabel::StaticClass())
          .Creatable()
          .Property("HyperColour", &THyperLabel::HyperColour, &THyperLabel::SetHyperColour)
          .Property("PressedColour", &THyperLabel::PressedColour, &THyperLabel::SetPressedColour)
          .Property("URL", &THyperLabel::URL, &THyperLabel::SetURL)
          .Build();
  return Info;
}

THyperLabel::THyperLabel(TComponent* AOwner) : TLabel(AOwner) {
  Font()->SetColor(clNavy);
  Font()->SetStyle({fsUnderline});
  SetCursor(crHandPoint);
}

void THyperLabel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      CMMouseEnter(Message);
      break;
    case CM_MOUSELEAVE:
      CMMouseLeave(Message);
      break;
    case CM_DIALOGCHAR:
      // A link that Tab never reaches is followed by its access key.
      if (ShowAccelChar() && IsEnabled() && Visible() &&
          IsAccel(static_cast<unsigned>(Message.WParam), Caption())) {
        Follow();
        Message.Result = 1;
        break;
      }
      TLabel::Dispatch(Message);
      break;
    default:
      TLabel::Dispatch(Message);
      break;
  }
}

void THyperLabel::CMMouseEnter(TCMMouseEnter&) {
  // Read afresh at each entry, before the font changes, so that a colour the owner set while the
  // pointer was away is the one given back.
  FSavedColour = Font()->Color();
  Font()->SetColor(FPressed ? FPressedColour : FHyperColour);
  FMouseInside = true;
}

void THyperLabel::CMMouseLeave(TCMMouseEnter&) {
  Font()->SetColor(FSavedColour);
  FMouseInside = false;
}

void THyperLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Font()->SetColor(FPressedColour);
  FPressed = true;
  TLabel::MouseDown(Button, Shift, X, Y);
}

void THyperLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // FPressed has no say in the colour here: the release itself ends the pressed look, whichever
  // button was held.
  Font()->SetColor(FMouseInside ? FHyperColour : FSavedColour);
  FPressed = false;
  if (FMouseInside) Follow();
  TLabel::MouseUp(Button, Shift, X, Y);
}

void THyperLabel::Follow() {
  if (!FURL.empty()) ShellExecute(nullptr, "Open", FURL.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void THyperLabel::GetAccessibleInfo(TAccessibleInfo& Info, int Item) const {
  TLabel::GetAccessibleInfo(Info, Item);
  // Only the label as a whole, a negative Item, is the link; anything else keeps the answer of
  // TLabel.
  if (Item >= 0) return;
  Info.Role = arLink;
  Info.Description = FURL;
  Info.Actions = {aaJump};
}

bool THyperLabel::DoAccessibleAction(TAccessibleAction Action, int Item) {
  if (Item >= 0 || Action != aaJump) return TLabel::DoAccessibleAction(Action, Item);
  // False tells the caller that nothing was done, which a disabled link must answer here because
  // Follow itself does not look at the enabled state.
  if (!IsEnabled()) return false;
  Follow();
  return true;
}

namespace Hyperlbl {
void Register() { RegisterComponents("Additional", {&THyperLabel::StaticClass()}); }
}  // namespace Hyperlbl
