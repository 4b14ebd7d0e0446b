// The windows of controls: Qt events turned into the controls' messages, the pointer's
// enter/leave tracking and capture, keyboard dispatch to the form, and the test hooks.

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include <memory>
#include <unordered_map>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/TestHooks.h"

namespace platform_detail {

namespace {

// The control the pointer is over, and the control that holds the pointer while a button is
// down, with the widget whose events reach it.
TControl* GMouseControl = nullptr;
TControl* GCaptureControl = nullptr;
QWidget* GCaptureWidget = nullptr;

// Widgets in the middle of handling one of their events, with the depth of nesting.
std::unordered_map<const QWidget*, int> GRouting;

TControl* HitTest(TWinControl* Control, const QPoint& Pos) {
  if (TControl* Child = Control->ControlAtPos(Point(Pos.x(), Pos.y()), false)) return Child;
  return Control;
}

QPoint OffsetIn(TWinControl* Host, TControl* Target) {
  if (Target == Host) return QPoint(0, 0);
  return QPoint(Target->Left(), Target->Top());
}

void SetMouseControl(TControl* Target) {
  if (Target == GMouseControl) return;
  TControl* Old = GMouseControl;
  GMouseControl = Target;
  // While the pointer is held, only the control that holds it hears of crossings.
  if (Old && (!GCaptureControl || Old == GCaptureControl)) Old->Perform(CM_MOUSELEAVE, 0, 0);
  if (Target && Target == GMouseControl && (!GCaptureControl || Target == GCaptureControl))
    Target->Perform(CM_MOUSEENTER, 0, 0);
}

void ShowCursorOf(QWidget* Widget, TWinControl* Host, TControl* Target) {
  TCursor Cursor = Target ? Target->Cursor() : crDefault;
  if (Cursor == crDefault) Cursor = Host->Cursor();
  if (Cursor == crDefault)
    Widget->unsetCursor();
  else
    Widget->setCursor(CursorShape(Cursor));
}

unsigned MouseKeys(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) {
  unsigned Keys = 0;
  if (Buttons & Qt::LeftButton) Keys |= MK_LBUTTON;
  if (Buttons & Qt::RightButton) Keys |= MK_RBUTTON;
  if (Buttons & Qt::MiddleButton) Keys |= MK_MBUTTON;
  if (Modifiers & Qt::ShiftModifier) Keys |= MK_SHIFT;
  if (Modifiers & Qt::ControlModifier) Keys |= MK_CONTROL;
  if (Modifiers & Qt::AltModifier) Keys |= MK_ALT;
  return Keys;
}

unsigned ButtonMessage(QEvent::Type Type, Qt::MouseButton Button) {
  const int Index = Button == Qt::RightButton ? 1 : Button == Qt::MiddleButton ? 2 : 0;
  static const unsigned Down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const unsigned Up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const unsigned Dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  switch (Type) {
    case QEvent::MouseButtonPress:
      return Down[Index];
    case QEvent::MouseButtonRelease:
      return Up[Index];
    default:
      return Dbl[Index];
  }
}

bool StillAttached(QWidget* Widget, TWinControl* Control) {
  auto* Base = dynamic_cast<TControlWidgetBase*>(Widget);
  return Base && Base->Control() == Control;
}

bool HandleMouse(TWinControl* Control, QWidget* Widget, QMouseEvent* Event,
                 const std::function<bool(QEvent*)>& Native) {
  const bool NativeWindow = TControlWidgetAccess::NativeWindow(Control);
  if (NativeWindow) Native(Event);
  if (!StillAttached(Widget, Control)) return true;

  const QPoint Pos = Event->position().toPoint();
  const bool Held = GCaptureControl && GCaptureWidget == Widget;
  TControl* Target = Held ? GCaptureControl : HitTest(Control, Pos);
  const QPoint Local = Pos - OffsetIn(Control, Target);
  const unsigned Keys = MouseKeys(Event->buttons(), Event->modifiers());
  const std::intptr_t LParam = MakeMouseLParam(Local.x(), Local.y());
  QPointer<QWidget> Guard(Widget);

  switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      if (!Held) {
        GCaptureControl = Target;
        GCaptureWidget = Widget;
      }
      SetMouseControl(Target);
      TMessage Message{ButtonMessage(Event->type(), Event->button()),
                       static_cast<std::intptr_t>(Keys), LParam, 0};
      Target->Dispatch(Message);
      break;
    }
    case QEvent::MouseButtonRelease: {
      TMessage Message{ButtonMessage(Event->type(), Event->button()),
                       static_cast<std::intptr_t>(Keys), LParam, 0};
      Target->Dispatch(Message);
      if (!Guard || !StillAttached(Widget, Control)) {
        if (Event->buttons() == Qt::NoButton) GCaptureControl = nullptr, GCaptureWidget = nullptr;
        return true;
      }
      if (Event->buttons() == Qt::NoButton && GCaptureControl) {
        GCaptureControl = nullptr;
        GCaptureWidget = nullptr;
        const bool Inside = Widget->rect().contains(Pos);
        SetMouseControl(Inside ? HitTest(Control, Pos) : nullptr);
      }
      break;
    }
    case QEvent::MouseMove: {
      if (Held) {
        const TRect Client = Target->ClientRect();
        SetMouseControl(PtInRect(Client, Point(Local.x(), Local.y())) ? Target : nullptr);
      } else {
        SetMouseControl(Target);
        ShowCursorOf(Widget, Control, Target);
      }
      if (!Guard || !StillAttached(Widget, Control)) return true;
      TMessage Message{WM_MOUSEMOVE, static_cast<std::intptr_t>(Keys), LParam, 0};
      Target->Dispatch(Message);
      break;
    }
    default:
      break;
  }
  Event->accept();
  return true;
}

unsigned short VirtualKeyOf(int Key) {
  if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return static_cast<unsigned short>(Key);
  if (Key >= Qt::Key_0 && Key <= Qt::Key_9) return static_cast<unsigned short>(Key);
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24)
    return static_cast<unsigned short>(VK_F1 + (Key - Qt::Key_F1));
  switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    default:
      return 0;
  }
}

int QtKeyOf(unsigned short Key) {
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return Key;
  if (Key >= VK_F1 && Key < VK_F1 + 24) return Qt::Key_F1 + (Key - VK_F1);
  switch (Key) {
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_TAB:
      return Qt::Key_Tab;
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_SPACE:
      return Qt::Key_Space;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_UP:
      return Qt::Key_Up;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_DOWN:
      return Qt::Key_Down;
    case VK_HOME:
      return Qt::Key_Home;
    case VK_END:
      return Qt::Key_End;
    case VK_PRIOR:
      return Qt::Key_PageUp;
    case VK_NEXT:
      return Qt::Key_PageDown;
    case VK_INSERT:
      return Qt::Key_Insert;
    case VK_DELETE:
      return Qt::Key_Delete;
    case VK_SHIFT:
      return Qt::Key_Shift;
    case VK_CONTROL:
      return Qt::Key_Control;
    case VK_MENU:
      return Qt::Key_Alt;
    default:
      return Qt::Key_unknown;
  }
}

TShiftState ShiftOf(Qt::KeyboardModifiers Modifiers) {
  TShiftState Shift;
  if (Modifiers & Qt::ShiftModifier) Shift << ssShift;
  if (Modifiers & Qt::ControlModifier) Shift << ssCtrl;
  if (Modifiers & Qt::AltModifier) Shift << ssAlt;
  return Shift;
}

// The byte that a key types, or 0.
char CharOf(const QKeyEvent* Event) {
  const AnsiString Text = FromQString(Event->text());
  if (Text.size() != 1) return 0;
  return Text[0];
}

bool HandleKeyPress(TWinControl* Control, QWidget* Widget, QKeyEvent* Event,
                    const std::function<bool(QEvent*)>& Native) {
  unsigned short Key = VirtualKeyOf(Event->key());
  const TShiftState Shift = ShiftOf(Event->modifiers());
  const std::intptr_t KeyData = ShiftStateToKeyData(Shift);
  TCustomForm* Form = GetParentForm(Control);
  QPointer<QWidget> Guard(Widget);
  auto Done = [&] {
    Event->accept();
    return true;
  };

  unsigned Mask = 0;
  if (Key == VK_TAB) Mask = DLGC_WANTTAB;
  if (Key >= VK_LEFT && Key <= VK_DOWN) Mask = DLGC_WANTARROWS;
  if (Key == VK_RETURN || Key == VK_ESCAPE) Mask = DLGC_WANTALLKEYS;
  if (Mask != 0 && !Shift.Contains(ssAlt) && Form) {
    const auto Code = static_cast<unsigned>(Control->Perform(WM_GETDLGCODE, 0, 0));
    if ((Code & Mask) == 0 && Form->DialogKey(Key, Shift)) return Done();
    if (!Guard || !StillAttached(Widget, Control)) return true;
  }

  const char Char = CharOf(Event);
  const bool Printable = static_cast<unsigned char>(Char) > ' ' && Char != 127;
  if (Printable && Form && !Shift.Contains(ssCtrl)) {
    const bool Alt = Shift.Contains(ssAlt);
    const auto Code = static_cast<unsigned>(Control->Perform(WM_GETDLGCODE, 0, 0));
    if ((Alt || (Code & DLGC_WANTCHARS) == 0) && Form->DialogChar(Char, Alt)) return Done();
    if (!Guard || !StillAttached(Widget, Control)) return true;
  }

  if (Key != 0) {
    if (Form && Form != Control && Form->KeyPreview()) {
      TMessage Preview{WM_KEYDOWN, Key, KeyData, 0};
      Form->Dispatch(Preview);
      Key = static_cast<unsigned short>(Preview.WParam);
      if (Key == 0) return Done();
    }
    TMessage Down{Shift.Contains(ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, Key, KeyData, 0};
    Control->Dispatch(Down);
    if (!Guard || !StillAttached(Widget, Control)) return true;
    if (Down.WParam == 0) return Done();
  }
  if (Char != 0) {
    TMessage Typed{Shift.Contains(ssAlt) ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(Char),
                   KeyData, 0};
    Control->Dispatch(Typed);
    if (!Guard || !StillAttached(Widget, Control)) return true;
    if (Typed.WParam == 0) return Done();
  }
  if (TControlWidgetAccess::NativeWindow(Control)) Native(Event);
  return Done();
}

bool HandleKeyRelease(TWinControl* Control, QWidget* Widget, QKeyEvent* Event,
                      const std::function<bool(QEvent*)>& Native) {
  const unsigned short Key = VirtualKeyOf(Event->key());
  if (Key != 0) {
    const TShiftState Shift = ShiftOf(Event->modifiers());
    TMessage Up{Shift.Contains(ssAlt) ? WM_SYSKEYUP : WM_KEYUP, Key, ShiftStateToKeyData(Shift), 0};
    Control->Dispatch(Up);
    if (!StillAttached(Widget, Control)) return true;
  }
  if (TControlWidgetAccess::NativeWindow(Control)) Native(Event);
  Event->accept();
  return true;
}

bool HandlePaint(TWinControl* Control, QWidget* Widget, QPaintEvent* Event) {
  QPainter Painter(Widget);
  TCanvas* Canvas = TControlWidgetAccess::OwnCanvas(Control);
  std::unique_ptr<TCanvas> Temporary;
  if (Canvas) {
    BeginPaintCanvas(Canvas, &Painter, Event->rect());
  } else {
    Temporary.reset(NewPaintCanvas(&Painter, Event->rect()));
    Canvas = Temporary.get();
  }
  struct TEndPaint {
    TCanvas* Canvas;
    ~TEndPaint() { EndPaintCanvas(Canvas); }
  } End{Canvas};
  Canvas->SetFont(Control->Font());
  Canvas->Brush()->SetColor(Control->Color());
  const auto DC = reinterpret_cast<std::intptr_t>(Canvas->Handle());
  TMessage Erase{WM_ERASEBKGND, DC, 0, 0};
  Control->Dispatch(Erase);
  Painter.save();
  TMessage Paint{WM_PAINT, DC, 0, 0};
  Control->Dispatch(Paint);
  Painter.restore();
  return true;
}

bool HandleToolTip(TWinControl* Control, QWidget* Widget, QHelpEvent* Event) {
  TControl* Target = HitTest(Control, Event->pos());
  AnsiString Hint = Target->Hint();
  const size_t Bar = Hint.find('|');
  if (Bar != AnsiString::npos) Hint.resize(Bar);
  if (Hint.empty() || !TControlWidgetAccess::ShowsHint(Target)) {
    QToolTip::hideText();
    Event->ignore();
    return true;
  }
  const QPoint Offset = OffsetIn(Control, Target);
  QToolTip::showText(Event->globalPos(), ToQString(Hint), Widget,
                     QRect(Offset, QSize(Target->Width(), Target->Height())));
  return true;
}

bool Route(TWinControl* Control, QWidget* Widget, QEvent* Event,
           const std::function<bool(QEvent*)>& Native) {
  auto* Form = dynamic_cast<TCustomForm*>(Control);
  const bool TopLevel = Widget->isWindow();
  switch (Event->type()) {
    case QEvent::Paint:
      if (TControlWidgetAccess::NativeWindow(Control)) return Native(Event);
      return HandlePaint(Control, Widget, static_cast<QPaintEvent*>(Event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return HandleMouse(Control, Widget, static_cast<QMouseEvent*>(Event), Native);
    case QEvent::Wheel: {
      auto* Wheel = static_cast<QWheelEvent*>(Event);
      const QPoint Pos = Wheel->position().toPoint();
      TControl* Target = HitTest(Control, Pos);
      const QPoint Local = Pos - OffsetIn(Control, Target);
      const unsigned Keys = MouseKeys(Wheel->buttons(), Wheel->modifiers());
      const auto Delta =
          static_cast<std::uint16_t>(static_cast<std::int16_t>(Wheel->angleDelta().y()));
      TMessage Message{WM_MOUSEWHEEL, static_cast<std::intptr_t>((Delta << 16) | (Keys & 0xFFFF)),
                       MakeMouseLParam(Local.x(), Local.y()), 0};
      Target->Dispatch(Message);
      if (Message.Result == 0 && TControlWidgetAccess::NativeWindow(Control)) return Native(Event);
      Event->accept();
      return true;
    }
    case QEvent::Enter:
      if (!GCaptureControl) {
        const QPoint Pos = static_cast<QEnterEvent*>(Event)->position().toPoint();
        TControl* Target = HitTest(Control, Pos);
        SetMouseControl(Target);
        if (StillAttached(Widget, Control)) ShowCursorOf(Widget, Control, Target);
      }
      return Native(Event);
    case QEvent::Leave:
      if (!GCaptureControl && GMouseControl &&
          (GMouseControl == Control ||
           (GMouseControl->Parent() == Control && dynamic_cast<TGraphicControl*>(GMouseControl))))
        SetMouseControl(nullptr);
      return Native(Event);
    case QEvent::FocusIn: {
      Native(Event);
      if (Form == nullptr)
        if (TCustomForm* Parent = GetParentForm(Control))
          TControlWidgetAccess::NoteFocus(Parent, Control);
      if (StillAttached(Widget, Control)) Control->Perform(WM_SETFOCUS, 0, 0);
      return true;
    }
    case QEvent::FocusOut:
      Native(Event);
      if (StillAttached(Widget, Control)) Control->Perform(WM_KILLFOCUS, 0, 0);
      return true;
    case QEvent::KeyPress:
      return HandleKeyPress(Control, Widget, static_cast<QKeyEvent*>(Event), Native);
    case QEvent::KeyRelease:
      return HandleKeyRelease(Control, Widget, static_cast<QKeyEvent*>(Event), Native);
    case QEvent::ToolTip:
      return HandleToolTip(Control, Widget, static_cast<QHelpEvent*>(Event));
    case QEvent::Close:
      if (Form && TopLevel) {
        Event->ignore();
        TControlWidgetAccess::FormCloseRequested(Form);
        return true;
      }
      return Native(Event);
    case QEvent::Move:
      if (Form && TopLevel) {
        const bool Result = Native(Event);
        const QRect Frame = Widget->frameGeometry();
        TControlWidgetAccess::FormMoved(Form, Frame.x(), Frame.y());
        return Result;
      }
      return Native(Event);
    case QEvent::Resize:
      if (Form && TopLevel) {
        const bool Result = Native(Event);
        TControlWidgetAccess::FormResized(Form, Widget->width(), Widget->height());
        return Result;
      }
      return Native(Event);
    case QEvent::Show:
      if (Form && TopLevel) {
        const bool Result = Native(Event);
        TControlWidgetAccess::FormFrameKnown(Form);
        return Result;
      }
      return Native(Event);
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      if (Form && TopLevel) {
        const bool Result = Native(Event);
        // By now the window manager has put its frame around the window.
        TControlWidgetAccess::FormFrameKnown(Form);
        TControlWidgetAccess::FormActivated(Form, Event->type() == QEvent::WindowActivate);
        return Result;
      }
      return Native(Event);
    case QEvent::ShortcutOverride:
      // The form's dialog keys and access keys come before any shortcut.
      Event->accept();
      return true;
    default:
      return Native(Event);
  }
}

}  // namespace

bool RouteEvent(TWinControl* Control, QWidget* Widget, QEvent* Event,
                const std::function<bool(QEvent*)>& Native) {
  struct TRouting {
    const QWidget* Widget;
    explicit TRouting(const QWidget* W) : Widget(W) { ++GRouting[W]; }
    ~TRouting() {
      auto It = GRouting.find(Widget);
      if (It != GRouting.end() && --It->second == 0) GRouting.erase(It);
    }
  } Routing(Widget);
  try {
    return Route(Control, Widget, Event, Native);
  } catch (...) {
    if (Application) Application->HandleException(Control);
    return true;
  }
}

bool WidgetRouting(QWidget* Widget) { return GRouting.count(Widget) != 0; }

void ForgetControl(TControl* Control) {
  if (GMouseControl == Control) GMouseControl = nullptr;
  if (GCaptureControl == Control) {
    GCaptureControl = nullptr;
    GCaptureWidget = nullptr;
  }
}

void ForgetWidget(QWidget* Widget) {
  if (GCaptureWidget == Widget) {
    GCaptureControl = nullptr;
    GCaptureWidget = nullptr;
  }
}

QWidget* WindowWidget(const TWinControl* Control) {
  return Control && Control->HandleAllocated()
             ? WidgetOf(const_cast<TWinControl*>(Control)->Handle())
             : nullptr;
}

TWinControl* ControlOfWidget(const QWidget* Widget) {
  auto* Base = dynamic_cast<const TControlWidgetBase*>(Widget);
  return Base ? Base->Control() : nullptr;
}

void AttachWidget(TWinControl* Control, QWidget* Widget) {
  TControlWidgetAccess::SetHandle(Control, HwndOf(Widget));
}

QWidget* ParentWidgetOf(TWinControl* Control) {
  TWinControl* Parent = Control->Parent();
  if (!Parent) return nullptr;
  Parent->HandleNeeded();
  return WindowWidget(Parent);
}

Qt::CursorShape CursorShape(TCursor Cursor) {
  switch (Cursor) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
      return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

void Guarded(TObject* Sender, const std::function<void()>& Fn) {
  try {
    Fn();
  } catch (...) {
    if (Application) Application->HandleException(Sender);
  }
}

// ---------------------------------------------------------------------------------------------
// Test hooks

namespace {

Qt::MouseButtons GHeldButtons;
QPointer<QWidget> GLastHost;

Qt::MouseButton QtButton(TMouseButton Button) {
  switch (Button) {
    case mbRight:
      return Qt::RightButton;
    case mbMiddle:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

Qt::KeyboardModifiers QtModifiers(TShiftState Shift) {
  Qt::KeyboardModifiers Modifiers;
  if (Shift.Contains(ssShift)) Modifiers |= Qt::ShiftModifier;
  if (Shift.Contains(ssCtrl)) Modifiers |= Qt::ControlModifier;
  if (Shift.Contains(ssAlt)) Modifiers |= Qt::AltModifier;
  return Modifiers;
}

// The widget that shows Control and the offset of Control's client area in it.
QWidget* HostOf(TControl* Control, QPoint& Offset) {
  Offset = QPoint(0, 0);
  if (auto* Win = dynamic_cast<TWinControl*>(Control)) {
    Win->HandleNeeded();
    return WindowWidget(Win);
  }
  if (!Control->Parent()) return nullptr;
  Control->Parent()->HandleNeeded();
  Offset = QPoint(Control->Left(), Control->Top());
  return WindowWidget(Control->Parent());
}

}  // namespace

void SendMouse(TControl* Control, TMouseAction Action, int X, int Y, TMouseButton Button,
               TShiftState Shift) {
  QPoint Offset;
  QWidget* Own = HostOf(Control, Offset);
  if (!Own) return;
  const QPoint Global = Own->mapToGlobal(Offset + QPoint(X, Y));
  // While a button is held, the widget that took the press gets everything; otherwise the
  // widget under the point does.
  QWidget* Host = Own;
  if (GHeldButtons != Qt::NoButton && GCaptureWidget) {
    Host = GCaptureWidget;
  } else if (Own->isVisible()) {
    QWidget* Window = Own->window();
    const QPoint InWindow = Window->mapFromGlobal(Global);
    if (Window->rect().contains(InWindow)) {
      QWidget* Under = Window->childAt(InWindow);
      Host = Under ? Under : Window;
    }
  }
  const QPoint Local = Host->mapFromGlobal(Global);
  const Qt::KeyboardModifiers Modifiers = QtModifiers(Shift);

  if (GHeldButtons == Qt::NoButton && Host != GLastHost) {
    if (GLastHost) {
      QEvent Leave(QEvent::Leave);
      QCoreApplication::sendEvent(GLastHost, &Leave);
    }
    GLastHost = Host;
    if (Action != TMouseAction::Leave) {
      QEnterEvent Enter(Local, Host->mapTo(Host->window(), Local), Global);
      QCoreApplication::sendEvent(Host, &Enter);
    }
  }

  const Qt::MouseButton QtB = QtButton(Button);
  switch (Action) {
    case TMouseAction::Leave: {
      QEvent Leave(QEvent::Leave);
      QCoreApplication::sendEvent(Host, &Leave);
      GLastHost = nullptr;
      return;
    }
    case TMouseAction::Move: {
      QMouseEvent Event(QEvent::MouseMove, Local, Host->mapTo(Host->window(), Local), Global,
                        Qt::NoButton, GHeldButtons, Modifiers);
      QCoreApplication::sendEvent(Host, &Event);
      return;
    }
    case TMouseAction::Press:
    case TMouseAction::DoubleClick: {
      GHeldButtons |= QtB;
      QMouseEvent Event(
          Action == TMouseAction::Press ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick,
          Local, Host->mapTo(Host->window(), Local), Global, QtB, GHeldButtons, Modifiers);
      QCoreApplication::sendEvent(Host, &Event);
      return;
    }
    case TMouseAction::Release: {
      GHeldButtons &= ~QtB;
      QMouseEvent Event(QEvent::MouseButtonRelease, Local, Host->mapTo(Host->window(), Local),
                        Global, QtB, GHeldButtons, Modifiers);
      QCoreApplication::sendEvent(Host, &Event);
      return;
    }
  }
}

void SendKey(unsigned short Key, TShiftState Shift, char Char) {
  QWidget* Target = QApplication::focusWidget();
  if (!Target) Target = QApplication::activeWindow();
  if (!Target && Screen) {
    if (TCustomForm* Form = Screen->ActiveForm()) Target = WindowWidget(Form);
  }
  if (!Target) return;
  const QString Text = Char ? ToQString(AnsiString(1, Char)) : QString();
  int QtKey = QtKeyOf(Key);
  if (QtKey == Qt::Key_Tab && Shift.Contains(ssShift)) QtKey = Qt::Key_Backtab;
  QPointer<QWidget> Guard(Target);
  QKeyEvent Press(QEvent::KeyPress, QtKey, QtModifiers(Shift), Text);
  QCoreApplication::sendEvent(Target, &Press);
  if (!Guard) return;
  QKeyEvent Release(QEvent::KeyRelease, QtKey, QtModifiers(Shift), Text);
  QCoreApplication::sendEvent(Target, &Release);
}

void GrabControl(TWinControl* Control, TBitmap* Into, TColor Background) {
  Control->HandleNeeded();
  QWidget* Widget = WindowWidget(Control);
  Widget->ensurePolished();
  QImage Image(Widget->size(), QImage::Format_RGB32);
  Image.fill(ToQColor(Background));
  Widget->render(&Image, QPoint(), QRegion(), QWidget::DrawChildren);
  SetImage(*Into, Image);
}

void ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// Mouse capture

bool TControl::MouseCapture() const { return platform_detail::GCaptureControl == this; }

void TControl::SetMouseCapture(bool Value) {
  using namespace platform_detail;
  if (Value) {
    TWinControl* Host = dynamic_cast<TWinControl*>(this);
    if (!Host) Host = Parent();
    if (!Host) return;
    Host->HandleNeeded();
    GCaptureControl = this;
    GCaptureWidget = WindowWidget(Host);
  } else if (GCaptureControl == this) {
    GCaptureControl = nullptr;
    GCaptureWidget = nullptr;
  }
}
