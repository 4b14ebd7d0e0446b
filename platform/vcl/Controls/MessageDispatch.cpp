// The controls' message maps: how a control and a windowed control turn the messages they are
// sent into their mouse and key methods, their events and their notices to their children.

#include <QWidget>

#include <cstdint>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Messages.h"

using platform_detail::WindowWidget;

// The message starts with Result 0 and goes through the virtual Dispatch at once, so the control's
// most derived message map sees it first. Only Result comes back: what a handler writes into
// WParam, such as a changed key, is lost to a caller of Perform.
intptr_t TControl::Perform(unsigned Msg, intptr_t WParam, intptr_t LParam) {
  TMessage Message{Msg, WParam, LParam, 0};
  Dispatch(Message);
  return Message.Result;
}

// Turns the mouse messages into MouseMove, MouseDown, MouseUp, Click and DblClick. FPressed
// carries a left press over to its release, and WM_CANCELMODE clears it in between.
void TControl::WMMouse(TMessage& Message) {
  const TWMMouse Mouse{Message};
  const int X = Mouse.XPos();
  const int Y = Mouse.YPos();
  TShiftState Shift = Mouse.Shift();
  auto ButtonOf = [](unsigned Msg) {
    switch (Msg) {
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_RBUTTONDBLCLK:
        return mbRight;
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_MBUTTONDBLCLK:
        return mbMiddle;
      default:
        return mbLeft;
    }
  };
  const TMouseButton Button = ButtonOf(Message.Msg);
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      MouseMove(Shift, X, Y);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // Set before MouseDown runs, so that a WM_CANCELMODE sent from within a handler can still
      // take the click back.
      if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) FPressed = true;
      MouseDown(Button, Shift, X, Y);
      break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      // With csDoubleClicks the second press fires DblClick and leaves FPressed false, so two
      // quick clicks give Click, DblClick and no second Click on the last release. Without the
      // style it counts as an ordinary press, and they give Click twice.
      if (FControlStyle.Contains(csDoubleClicks)) {
        if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) DblClick();
        // Added after DblClick for any of the three buttons, so MouseDown can tell this press from
        // a single one.
        Shift << ssDouble;
      } else if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) {
        FPressed = true;
      }
      MouseDown(Button, Shift, X, Y);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      // The press is read and cleared before MouseUp, so its handlers already find the control
      // released. Click comes last, and only if the release lies within the client area; dragging
      // off the control before letting go cancels it. Releasing another button leaves a left press
      // standing.
      const bool Clicked = Button == mbLeft && FPressed;
      if (Button == mbLeft) FPressed = false;
      MouseUp(Button, Shift, X, Y);
      if (Clicked && PtInRect(ClientRect(), Point(X, Y))) Click();
      break;
    }
    default:
      break;
  }
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      WMMouse(Message);
      break;
    case WM_MOUSEWHEEL: {
      const TPoint Pos = Point(MouseLParamX(Message.LParam), MouseLParamY(Message.LParam));
      // The wheel's turn is the signed upper half of the low 32 bits. The unsigned shift isolates
      // it and the 16-bit cast restores its sign: 0xFF880000 gives 0xFF88, which is -120.
      const int Delta =
          static_cast<int16_t>((static_cast<uintptr_t>(Message.WParam) >> 16) & 0xFFFF);
      Message.Result = DoMouseWheel(TWMMouse{Message}.Shift(), Delta, Pos) ? 1 : 0;
      break;
    }
    case WM_CANCELMODE:
      // The press lost the pointer: no click follows it.
      FPressed = false;
      break;
    case CM_MOUSEENTER:
      OnMouseEnter(this);
      break;
    case CM_MOUSELEAVE:
      OnMouseLeave(this);
      break;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
      // Of these four messages only CM_TEXTCHANGED gets here from a windowed control;
      // TWinControl::Dispatch handles the other three without calling this method.
      Invalidate();
      break;
    case CM_VISIBLECHANGED:
      // A control without a window is drawn on its parent, so the parent repaints that area both
      // when the control appears and when it goes. Windowed controls show or hide their widget
      // instead.
      if (FParent && !IsWindowed()) FParent->InvalidateRect(BoundsRect(), true);
      break;
    case WM_SIZE:
      if (!ComponentState().Contains(csLoading)) Resize();
      break;
    case CM_PARENTFONTCHANGED:
      ParentFontChanged();
      break;
    case CM_PARENTCOLORCHANGED:
      ParentColorChanged();
      break;
    case CM_PARENTSHOWHINTCHANGED:
      break;
    default:
      DefaultHandler(Message);
      break;
  }
}

// The end of the chain for messages that no map knows. Result stays as it was, so Perform returns
// 0 for them.
void TControl::DefaultHandler(TMessage&) {}

namespace {

// Sends Message to each child (windowed ones only unless AllWindows is false) until one
// answers it.
bool BroadcastToChildren(const std::vector<TControl*>& Children, TMessage& Message,
                         bool WindowedOnly) {
  // Iterates over a copy because a handler may add or remove children, which would invalidate
  // iterators into the live list.
  const std::vector<TControl*> Copy = Children;
  for (TControl* C : Copy) {
    if (WindowedOnly && !C->IsWindowed()) continue;
    C->Dispatch(Message);
    // A nonzero Result is the answer and spares the remaining children. A windowed child passes
    // dialog messages on to its own children in the same way, so the search goes depth first.
    if (Message.Result != 0) return true;
  }
  return false;
}

}  // namespace

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      EraseBackground(Message);
      break;
    case WM_PAINT:
      PaintHandler(Message);
      break;
    case CM_ENTER:
      DoEnter();
      break;
    case CM_EXIT:
      DoExit();
      break;
    case WM_GETDLGCODE:
      Message.Result = 0;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      unsigned short Key = static_cast<unsigned short>(Message.WParam);
      const TShiftState Shift = KeyDataToShiftState(Message.LParam);
      // The handlers may change Key. The new value goes back into WParam for the sender, and a Key
      // set to 0 means the stroke was used up, which Result 1 reports. Key releases and characters
      // follow the same rule.
      KeyDown(Key, Shift);
      Message.WParam = Key;
      Message.Result = Key == 0 ? 1 : 0;
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      unsigned short Key = static_cast<unsigned short>(Message.WParam);
      const TShiftState Shift = KeyDataToShiftState(Message.LParam);
      KeyUp(Key, Shift);
      Message.WParam = Key;
      Message.Result = Key == 0 ? 1 : 0;
      break;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      char Key = static_cast<char>(Message.WParam);
      KeyPress(Key);
      // Widened through unsigned char, since char may be signed: character 0xE9 must come back as
      // 233, not -23.
      Message.WParam = static_cast<unsigned char>(Key);
      Message.Result = Key == 0 ? 1 : 0;
      break;
    }
    case CM_DIALOGKEY:
      BroadcastToChildren(FControls, Message, true);
      break;
    case CM_DIALOGCHAR:
      // Unlike dialog keys, access characters are also offered to children without a window.
      BroadcastToChildren(FControls, Message, false);
      break;
    case CM_ENABLEDCHANGED:
      if (QWidget* W = WindowWidget(this)) {
        // The focus does not wander to another control when the focused one is disabled: the
        // form keeps the keyboard (its dialog and access keys go on working) and its active
        // control, from which Tab moves on.
        const bool HadFocus = !Enabled() && W->hasFocus() && !W->isWindow();
        // Must come before setEnabled, because Qt itself moves the focus on when the focused
        // widget is disabled.
        if (HadFocus) W->window()->setFocus(Qt::OtherFocusReason);
        W->setEnabled(Enabled());
      }
      Invalidate();
      break;
    case CM_FONTCHANGED: {
      if (QWidget* W = WindowWidget(this)) W->setFont(platform_detail::ToQFont(*Font()));
      Invalidate();
      TMessage Notify{CM_PARENTFONTCHANGED, 0, 0, 0};
      // Each child decides in ParentFontChanged what the new font means for it. The list is copied
      // here too, as in the colour and Ctl3D cases, since handlers may change it.
      for (TControl* C : std::vector<TControl*>(FControls)) C->Dispatch(Notify);
      break;
    }
    case CM_COLORCHANGED: {
      UpdateOpacity();
      Invalidate();
      TMessage Notify{CM_PARENTCOLORCHANGED, 0, 0, 0};
      for (TControl* C : std::vector<TControl*>(FControls)) C->Dispatch(Notify);
      break;
    }
    case CM_CTL3DCHANGED: {
      Invalidate();
      TMessage Notify{CM_PARENTCTL3DCHANGED, 0, 0, 0};
      for (TControl* C : std::vector<TControl*>(FControls)) C->Dispatch(Notify);
      break;
    }
    case CM_PARENTCTL3DCHANGED:
      ParentCtl3DChanged();
      break;
    case WM_SIZE:
      // The children are in place before the control hears of its new size.
      Realign();
      // The base map calls Resize, except while the control is loading; the realignment above
      // happens in either case.
      TControl::Dispatch(Message);
      break;
    case CM_VISIBLECHANGED:
      // Applies only to widgets inside another one; a top-level window is not shown or hidden from
      // here.
      if (QWidget* W = WindowWidget(this); W && !W->isWindow()) W->setVisible(Visible());
      break;
    case CM_CURSORCHANGED:
      if (QWidget* W = WindowWidget(this)) {
        if (Cursor() == crDefault)
          W->unsetCursor();
        else
          W->setCursor(platform_detail::CursorShape(Cursor()));
      }
      break;
    default:
      TControl::Dispatch(Message);
      break;
  }
}
