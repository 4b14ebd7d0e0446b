// The windows of controls: Qt events turned into the controls' messages, the pointer's
// enter/leave tracking and capture, and keyboard dispatch to the form.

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

#include <cctype>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Guards.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

namespace platform_detail {

namespace {

// The control that last heard CM_MOUSEENTER and not yet CM_MOUSELEAVE; the control that holds
// the pointer while a button is down (the capture), with the widget whose events reach it; and
// whether the holder of the current press lost the capture, which withholds the release from
// every control.
TControl* GMouseControl = nullptr;
// This and GCaptureWidget are set and cleared together, in SetCapture and ReleaseCapture.
// MouseTargetOf uses the widget as soon as the control is set, so one must not change without the
// other.
TControl* GCaptureControl = nullptr;
QWidget* GCaptureWidget = nullptr;
// Set by CancelMouseCapture, and cleared by the next SetCapture or by the release of the last
// button.
bool GPressCancelled = false;

// Widgets in the middle of handling one of their events, with the depth of nesting.
std::unordered_map<const QWidget*, int> GRouting;

// The areas of each window asked to be painted without the erase message, not painted yet.
std::unordered_map<const QWidget*, QRegion> GNoErase;
// Set while GrabControl paints: a grab paints everything, erase included, as an exposure does.
bool GGrabbing = false;

// An event on its way to a control: the control, its window and the window class's own
// handling of the event.
struct TRoute {
  // Native is held by reference, so a route is valid just for the RouteEvent call that built it.
  TWinControl* Control;
  QWidget* Widget;
  const std::function<bool(QEvent*)>& Native;

  // False once the widget belongs to another control or to none. Handlers ask this again after
  // calls that can run application code, because such code may destroy or recreate the control's
  // window.
  bool StillAttached() const {
    auto* Base = dynamic_cast<TControlWidgetBase*>(Widget);
    return Base && Base->Control() == Control;
  }
  // A form placed inside another window gives nullptr here, so the close, move, resize, show and
  // activation handlers leave it to the widget's native handling.
  TCustomForm* TopLevelForm() const {
    auto* Form = dynamic_cast<TCustomForm*>(Control);
    return Form && Widget->isWindow() ? Form : nullptr;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys and shift states: one table each, read both ways.

struct TKeyName {
  int QtKey;
  unsigned short VirtualKey;
};
// Where two Qt keys give one virtual key, the first is the one a virtual key gives back.
constexpr TKeyName KeyNames[] = {
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},   {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},     {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},         {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
};
constexpr int FunctionKeys = 24;

// Letters and digits have the same codes on both sides; F1 to F24 run in a row on both.
unsigned short VirtualKeyOf(int Key) {
  if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9))
    return static_cast<unsigned short>(Key);
  // F5, for example, is Key_F1 + 4 and becomes VK_F1 + 4.
  if (Key >= Qt::Key_F1 && Key < Qt::Key_F1 + FunctionKeys)
    return static_cast<unsigned short>(VK_F1 + (Key - Qt::Key_F1));
  for (const TKeyName& K : KeyNames)
    if (K.QtKey == Key) return K.VirtualKey;
  // 0 means no virtual key: HandleKeyPress then sends no key-down message but still sends the
  // character, if there is one.
  return 0;
}

int QtKeyOf(unsigned short Key) {
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return Key;
  if (Key >= VK_F1 && Key < VK_F1 + FunctionKeys) return Qt::Key_F1 + (Key - VK_F1);
  // The first match wins, so VK_RETURN gives Key_Return rather than Key_Enter, and VK_TAB gives
  // Key_Tab; SendKey puts Key_Backtab in its place when Shift is down.
  for (const TKeyName& K : KeyNames)
    if (K.VirtualKey == Key) return K.QtKey;
  return Qt::Key_unknown;
}

struct TShiftName {
  // Each row fills either Modifier or Button and leaves the other at its "no" value, which the two
  // functions below rely on.
  TShiftStateFlag Flag;
  Qt::KeyboardModifier Modifier;
  Qt::MouseButton Button;
};
constexpr TShiftName ShiftNames[] = {
    {ssShift, Qt::ShiftModifier, Qt::NoButton}, {ssCtrl, Qt::ControlModifier, Qt::NoButton},
    {ssAlt, Qt::AltModifier, Qt::NoButton},     {ssLeft, Qt::NoModifier, Qt::LeftButton},
    {ssRight, Qt::NoModifier, Qt::RightButton}, {ssMiddle, Qt::NoModifier, Qt::MiddleButton},
};

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState Shift;
  for (const TShiftName& S : ShiftNames)
    if ((S.Modifier != Qt::NoModifier && Modifiers.testFlag(S.Modifier)) ||
        (S.Button != Qt::NoButton && Buttons.testFlag(S.Button)))
      Shift << S.Flag;
  return Shift;
}

Qt::KeyboardModifiers QtModifiersOf(TShiftState Shift) {
  Qt::KeyboardModifiers Modifiers;
  // Rows for buttons add NoModifier, which is zero, so mouse buttons in Shift are dropped.
  for (const TShiftName& S : ShiftNames)
    if (Shift.Contains(S.Flag)) Modifiers |= S.Modifier;
  return Modifiers;
}

namespace {

// ---------------------------------------------------------------------------------------------
// The pointer: crossings and capture.

TControl* HitTest(TWinControl* Control, const QPoint& Pos) {
  // When no child lies under the point, the window's own control is the target, so callers need no
  // null check.
  if (TControl* Child = Control->ControlAtPos(Point(Pos.x(), Pos.y()), false)) return Child;
  return Control;
}

// Correct for the host itself or a direct child of it, since Left and Top are measured from the
// parent.
QPoint OffsetIn(const TWinControl* Host, const TControl* Target) {
  if (Target == Host) return QPoint(0, 0);
  return QPoint(Target->Left(), Target->Top());
}

// The pointer is over Target now (nullptr: over no control). While the pointer is held, only
// the holder hears of crossings: every other control is as if the pointer were elsewhere.
void SetMouseControl(TControl* Target) {
  if (GCaptureControl && Target != GCaptureControl) Target = nullptr;
  if (Target == GMouseControl) return;
  TControl* Old = GMouseControl;
  // The new value is stored before either message goes out, so a handler that causes another
  // crossing starts from the current state. The test before CM_MOUSEENTER then catches a leave
  // handler that moved the pointer's control on, or a Target that ForgetControl has cleared
  // meanwhile.
  GMouseControl = Target;
  if (Old) Old->Perform(CM_MOUSELEAVE, 0, 0);
  if (Target && Target == GMouseControl) Target->Perform(CM_MOUSEENTER, 0, 0);
}

void SetCapture(TControl* Control, QWidget* Widget) {
  // The former holder hears WM_CANCELMODE first. That call sets GPressCancelled, so the flag is
  // reset at the end, once the new holder is in place. A control that already holds the capture is
  // not cancelled.
  if (GCaptureControl && GCaptureControl != Control) CancelMouseCapture(GCaptureControl);
  GCaptureControl = Control;
  GCaptureWidget = Widget;
  GPressCancelled = false;
}

// Ends the capture silently: unlike CancelMouseCapture it sends no message and does not mark the
// press as cancelled.
void ReleaseCapture() {
  GCaptureControl = nullptr;
  GCaptureWidget = nullptr;
}

void ShowCursorOf(QWidget* Widget, TWinControl* Host, TControl* Target) {
  TCursor Cursor = Target ? Target->Cursor() : crDefault;
  // A control with crDefault shows its window's cursor; if that is crDefault too, the widget's
  // cursor is unset and Qt uses the one of the parent widget.
  if (Cursor == crDefault) Cursor = Host->Cursor();
  if (Cursor == crDefault)
    Widget->unsetCursor();
  else
    Widget->setCursor(CursorShape(Cursor));
}

unsigned ButtonMessage(QEvent::Type Type, Qt::MouseButton Button) {
  // Index picks the column of the three tables below; a button other than right or middle counts
  // as left.
  const int Index = Button == Qt::RightButton ? 1 : Button == Qt::MiddleButton ? 2 : 0;
  static const unsigned Down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const unsigned Up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const unsigned Dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  switch (Type) {
    case QEvent::MouseButtonPress:
      return Down[Index];
    case QEvent::MouseButtonRelease:
      return Up[Index];
    // HandleMouse calls this for presses, double clicks and releases, so what is left here is the
    // double click.
    default:
      return Dbl[Index];
  }
}

// Where a mouse event goes: the holder of the capture, wherever its window lies, or the control
// under the pointer; with the point in that control's client coordinates.
struct TMouseTarget {
  TControl* Control;
  QPoint Local;
};

TMouseTarget MouseTargetOf(const TRoute& R, const QMouseEvent* Event) {
  const QPoint Pos = Event->position().toPoint();
  if (GCaptureControl) {
    // Event coordinates belong to the widget that received the event. If the holder lives in
    // another window, the point has to travel through global coordinates to reach the holder's
    // window.
    const QPoint InHost = GCaptureWidget == R.Widget
                              ? Pos
                              : GCaptureWidget->mapFromGlobal(Event->globalPosition().toPoint());
    // With the holder at Left 30, Top 10 and the pointer at (35, 4) in its window, Local is (5,
    // -6): during a capture the point may lie outside the control and be negative.
    return {GCaptureControl, InHost - OffsetIn(ControlOfWidget(GCaptureWidget), GCaptureControl)};
  }
  TControl* Target = HitTest(R.Control, Pos);
  return {Target, Pos - OffsetIn(R.Control, Target)};
}

// A disabled window, and every window inside one, takes no mouse input: the window system
// passes over it to the window that holds it, as if it were not there. While a control holds
// the pointer, its press goes on wherever the pointer is.
bool PassesOverDisabled(const TRoute& R, QEvent* Event) {
  if (GCaptureControl || R.Control->IsEnabled()) return false;
  Event->ignore();
  return true;
}

// The control under the pointer at Pos of R's window: one of that window or, over a disabled
// window, one of the enabled window that holds it.
TControl* ControlUnderPointer(const TRoute& R, const QPoint& Pos) {
  TWinControl* Host = R.Control;
  while (Host && !Host->IsEnabled()) Host = Host->Parent();
  QWidget* HostWidget = WindowWidget(Host);
  if (!HostWidget || (HostWidget != R.Widget && !HostWidget->isAncestorOf(R.Widget)))
    return nullptr;
  return HitTest(Host, R.Widget->mapTo(HostWidget, Pos));
}

bool HandleMouse(const TRoute& R, QMouseEvent* Event) {
  if (PassesOverDisabled(R, Event)) return false;
  if (TControlWidgetAccess::NativeWindow(R.Control)) R.Native(Event);
  if (!R.StillAttached()) return true;
  Event->accept();
  QPointer<QWidget> Guard(R.Widget);
  const TMouseTarget Target = MouseTargetOf(R, Event);
  const std::intptr_t Keys = ShiftStateToKeys(ShiftStateOf(Event->modifiers(), Event->buttons()));
  TMessage Message{WM_MOUSEMOVE, Keys, MakeMouseLParam(Target.Local.x(), Target.Local.y()), 0};

  switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // A press that opened a popup (a combo box's list) leaves the pointer to the popup, which
      // takes the release: a capture held on would take the next press elsewhere.
      if (!GCaptureControl && !QApplication::activePopupWidget())
        SetCapture(Target.Control, R.Widget);
      SetMouseControl(Target.Control);
      Message.Msg = ButtonMessage(Event->type(), Event->button());
      Target.Control->Dispatch(Message);
      return true;
    case QEvent::MouseButtonRelease: {
      const bool LastButton = Event->buttons() == Qt::NoButton;
      // A press whose holder lost the capture has no release, unless another control took
      // the capture: then the release is that control's.
      const bool Withheld = !GCaptureControl && GPressCancelled;
      // The capture ends with the release, before the release's handlers (a click) run.
      if (LastButton) {
        ReleaseCapture();
        GPressCancelled = false;
      }
      if (!Withheld) {
        Message.Msg = ButtonMessage(Event->type(), Event->button());
        Target.Control->Dispatch(Message);
        if (!Guard || !R.StillAttached()) return true;
      }
      if (LastButton) {
        const QPoint Pos = Event->position().toPoint();
        SetMouseControl(R.Widget->rect().contains(Pos) ? ControlUnderPointer(R, Pos) : nullptr);
      }
      return true;
    }
    case QEvent::MouseMove:
      if (GCaptureControl) {
        const TPoint At = Point(Target.Local.x(), Target.Local.y());
        SetMouseControl(PtInRect(Target.Control->ClientRect(), At) ? Target.Control : nullptr);
      } else {
        SetMouseControl(Target.Control);
        ShowCursorOf(R.Widget, R.Control, Target.Control);
      }
      if (!Guard || !R.StillAttached()) return true;
      Target.Control->Dispatch(Message);
      return true;
    default:
      return true;
  }
}

bool HandleWheel(const TRoute& R, QWheelEvent* Event) {
  if (PassesOverDisabled(R, Event)) return false;
  const QPoint Pos = Event->position().toPoint();
  TControl* Target = HitTest(R.Control, Pos);
  const QPoint Local = Pos - OffsetIn(R.Control, Target);
  const unsigned Keys = ShiftStateToKeys(ShiftStateOf(Event->modifiers(), Event->buttons()));
  const auto Delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(Event->angleDelta().y()));
  TMessage Message{WM_MOUSEWHEEL, static_cast<std::intptr_t>((Delta << 16) | (Keys & 0xFFFF)),
                   MakeMouseLParam(Local.x(), Local.y()), 0};
  Target->Dispatch(Message);
  if (Message.Result == 0 && TControlWidgetAccess::NativeWindow(R.Control)) return R.Native(Event);
  Event->accept();
  return true;
}

// The pointer that comes over a disabled window stays with the window holding it.
bool HandleEnter(const TRoute& R, QEnterEvent* Event) {
  if (!GCaptureControl && R.Control->IsEnabled()) {
    TControl* Target = HitTest(R.Control, Event->position().toPoint());
    SetMouseControl(Target);
    if (R.StillAttached()) ShowCursorOf(R.Widget, R.Control, Target);
  }
  return R.Native(Event);
}

bool HandleLeave(const TRoute& R, QEvent* Event) {
  // The pointer's control counts as this window's if it is the window's own control or a child
  // drawn inside it. A windowed child has a widget with a leave event of its own, and a control of
  // another window may already have been entered by the time this event comes; neither may be
  // cleared here.
  const bool Ours =
      GMouseControl && (GMouseControl == R.Control ||
                        (GMouseControl->Parent() == R.Control && !GMouseControl->IsWindowed()));
  if (!GCaptureControl && Ours) SetMouseControl(nullptr);
  return R.Native(Event);
}

// A window that is hidden, or blocked by a modal window (a message box, a modal form), takes the
// capture from the control that holds it.
bool HandleHide(const TRoute& R, QEvent* Event) {
  GNoErase.erase(R.Widget);  // shown again, it is painted whole
  // Hiding a window also hides the windows inside it, so a holder in a descendant loses the
  // capture as well.
  if (GCaptureWidget && (GCaptureWidget == R.Widget || R.Widget->isAncestorOf(GCaptureWidget)))
    CancelMouseCapture(GCaptureControl);
  return R.Native(Event);
}

bool HandleWindowBlocked(const TRoute& R, QEvent* Event) {
  // Compares the top-level window of the holder, so the capture ends wherever inside the blocked
  // window the holder lies.
  if (GCaptureWidget && GCaptureWidget->window() == R.Widget) CancelMouseCapture(GCaptureControl);
  return R.Native(Event);
}

// ---------------------------------------------------------------------------------------------
// Focus and keys.

bool HandleFocusIn(const TRoute& R, QEvent* Event) {
  // The widget's own focus handling comes first, and WM_SETFOCUS goes out only if the control
  // still has this window afterwards.
  R.Native(Event);
  if (!R.StillAttached()) return true;
  R.Control->Perform(WM_SETFOCUS, 0, 0);
  // The form follows the focus (with the exit and enter notices) unless the control's own
  // handling sent the focus on.
  if (!R.StillAttached() || !R.Widget->hasFocus()) return true;
  if (TCustomForm* Form = GetParentForm(R.Control))
    TControlWidgetAccess::NoteFocus(Form, R.Control);
  return true;
}

bool HandleFocusOut(const TRoute& R, QEvent* Event) {
  R.Native(Event);
  if (R.StillAttached()) R.Control->Perform(WM_KILLFOCUS, 0, 0);
  return true;
}

// The byte that a key types, or 0.
char CharOf(const QKeyEvent* Event) {
  // A key with no text, or whose text converts to more than one byte, gives 0 and so sends no
  // WM_CHAR; a native widget can still type it from the Qt event.
  const AnsiString Text = FromQString(Event->text());
  if (Text.size() != 1) return 0;
  return Text[0];
}

// A key passes through stages, each of which may end its journey: the form's dialog keys, the
// form's access characters, the form's key preview, the control's key-down message, its character
// message, and last the native widget. A handler swallows the key by setting WParam to 0, which
// also stops the stages after it.
bool HandleKeyPress(const TRoute& R, QKeyEvent* Event) {
  unsigned short Key = VirtualKeyOf(Event->key());
  const TShiftState Shift = ShiftStateOf(Event->modifiers());
  const std::intptr_t KeyData = ShiftStateToKeyData(Shift);
  TWinControl* Control = R.Control;
  TCustomForm* Form = GetParentForm(Control);
  QPointer<QWidget> Guard(R.Widget);
  // Asked after the calls below that run handlers; when it is true, neither the widget nor the
  // control may be touched any more.
  auto Gone = [&] { return !Guard || !R.StillAttached(); };
  auto Done = [&] {
    Event->accept();
    return true;
  };

  unsigned Mask = 0;
  if (Key == VK_TAB) Mask = DLGC_WANTTAB;
  // The four arrow codes are consecutive (left, up, right, down), so a range test covers them.
  if (Key >= VK_LEFT && Key <= VK_DOWN) Mask = DLGC_WANTARROWS;
  if (Key == VK_RETURN || Key == VK_ESCAPE) Mask = DLGC_WANTALLKEYS;
  // A zero Mask means that this is not a dialog key. With Alt down the key skips this stage and
  // goes on as a system key.
  if (Mask != 0 && !Shift.Contains(ssAlt) && Form) {
    const auto Code = static_cast<unsigned>(Control->Perform(WM_GETDLGCODE, 0, 0));
    // The form gets the key if the control does not claim that kind through WM_GETDLGCODE. If
    // DialogKey declines it, the key continues like an ordinary one, so Tab can still reach the
    // control.
    if ((Code & Mask) == 0 && Form->DialogKey(Key, Shift)) return Done();
    if (Gone()) return true;
  }

  const char Char = CharOf(Event);
  // The cast makes bytes from 128 up count as printable rather than negative. Space, control
  // characters and 127 are left out.
  const bool Printable = static_cast<unsigned char>(Char) > ' ' && Char != 127;
  if (Printable && Form && !Shift.Contains(ssCtrl)) {
    const bool Alt = Shift.Contains(ssAlt);
    const auto Code = static_cast<unsigned>(Control->Perform(WM_GETDLGCODE, 0, 0));
    // With Alt the form is asked whatever the control wants. Without Alt a control that wants
    // characters keeps them, so a letter typed into it does not trigger an access key.
    if ((Alt || (Code & DLGC_WANTCHARS) == 0) && Form->DialogChar(Char, Alt)) return Done();
    if (Gone()) return true;
  }

  if (Key != 0) {
    // With KeyPreview the form sees the key before the control, unless the form itself is the
    // control with the focus.
    if (Form && Form != Control && Form->KeyPreview()) {
      TMessage Preview{WM_KEYDOWN, Key, KeyData, 0};
      Form->Dispatch(Preview);
      // The form may replace the key for the control's message below, or set it to 0; then neither
      // the control nor the native widget hears of it, and no character is sent.
      Key = static_cast<unsigned short>(Preview.WParam);
      if (Key == 0) return Done();
    }
    TMessage Down{Shift.Contains(ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, Key, KeyData, 0};
    Control->Dispatch(Down);
    if (Gone()) return true;
    if (Down.WParam == 0) return Done();
  }
  if (Char != 0) {
    // The cast keeps a byte from 128 up positive in WParam instead of sign-extending it.
    TMessage Typed{Shift.Contains(ssAlt) ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(Char),
                   KeyData, 0};
    Control->Dispatch(Typed);
    if (Gone()) return true;
    if (Typed.WParam == 0) return Done();
  }
  // The native widget receives the original Qt event, so a handler that changes the key or
  // character to another nonzero value does not change what the widget types.
  if (TControlWidgetAccess::NativeWindow(Control)) R.Native(Event);
  return Done();
}

bool HandleKeyRelease(const TRoute& R, QKeyEvent* Event) {
  // Releases take no detour through the form: there is no dialog key, preview or swallowing, and a
  // native widget gets the event whatever the handler did with WParam.
  const unsigned short Key = VirtualKeyOf(Event->key());
  if (Key != 0) {
    const TShiftState Shift = ShiftStateOf(Event->modifiers());
    TMessage Up{Shift.Contains(ssAlt) ? WM_SYSKEYUP : WM_KEYUP, Key, ShiftStateToKeyData(Shift), 0};
    R.Control->Dispatch(Up);
    if (!R.StillAttached()) return true;
  }
  if (TControlWidgetAccess::NativeWindow(R.Control)) R.Native(Event);
  Event->accept();
  return true;
}

// The form's dialog keys and access keys come before any shortcut.
bool HandleShortcutOverride(QEvent* Event) {
  // Accepting this event makes Qt deliver the key as an ordinary KeyPress instead of matching it
  // against shortcuts, and HandleKeyPress then offers it to the form.
  Event->accept();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Painting and hints.

// The part of Region that the paint erases first, taking Region out of the areas that were
// asked to be painted without erase.
QRegion TakeEraseArea(const QWidget* Widget, const QRegion& Region) {
  auto It = GNoErase.find(Widget);
  if (It == GNoErase.end()) return Region;
  // If the left 50 pixels of a 100-pixel strip wait to be painted without erase and the whole
  // strip is painted, Erase is the right half; the waiting area is then used up and its entry
  // removed.
  const QRegion Erase = Region - It->second;
  It->second -= Region;
  if (It->second.isEmpty()) GNoErase.erase(It);
  return Erase;
}

// The border that the window's styles ask for, drawn by the platform over the window's edge.
void DrawWindowBorder(const TWinControl* Control, HDC DC) {
  TRect Frame = Rect(0, 0, Control->Width(), Control->Height());
  // The sunken client edge takes precedence, so a window with both styles gets one border, not
  // two.
  if (TControlWidgetAccess::WindowExStyle(Control) & WS_EX_CLIENTEDGE)
    DrawEdge(DC, Frame, EDGE_SUNKEN, BF_RECT);
  else if (TControlWidgetAccess::WindowStyle(Control) & WS_BORDER)
    DrawEdge(DC, Frame, BDR_SUNKENOUTER, BF_RECT | BF_MONO);
}

bool HandlePaint(const TRoute& R, QPaintEvent* Event) {
  if (TControlWidgetAccess::NativeWindow(R.Control)) return R.Native(Event);
  QPainter Painter(R.Widget);
  TCanvas* Canvas = TControlWidgetAccess::OwnCanvas(R.Control);
  std::unique_ptr<TCanvas> Temporary;
  if (Canvas) {
    BeginPaintCanvas(Canvas, &Painter, Event->rect());
  } else {
    Temporary.reset(NewPaintCanvas(&Painter, Event->rect()));
    Canvas = Temporary.get();
  }
  const TScopeExit End([Canvas] { EndPaintCanvas(Canvas); });
  Canvas->SetFont(R.Control->Font());
  Canvas->Brush()->SetColor(R.Control->Color());
  const auto DC = reinterpret_cast<std::intptr_t>(Canvas->Handle());
  const QRegion EraseArea = GGrabbing ? Event->region() : TakeEraseArea(R.Widget, Event->region());
  if (!EraseArea.isEmpty()) {
    Painter.save();
    Painter.setClipRegion(EraseArea, Qt::IntersectClip);
    TMessage Erase{WM_ERASEBKGND, DC, 0, 0};
    R.Control->Dispatch(Erase);
    Painter.restore();
  }
  Painter.save();
  TMessage Paint{WM_PAINT, DC, 0, 0};
  R.Control->Dispatch(Paint);
  Painter.restore();
  DrawWindowBorder(R.Control, reinterpret_cast<HDC>(DC));
  return true;
}

bool HandleToolTip(const TRoute& R, QHelpEvent* Event) {
  TControl* Target = HitTest(R.Control, Event->pos());
  AnsiString Hint = Target->Hint();
  const size_t Bar = Hint.find('|');
  // Only the text before the bar is shown: "Open|Opens a file" gives "Open".
  if (Bar != AnsiString::npos) Hint.resize(Bar);
  if (Hint.empty() || !TControlWidgetAccess::ShowsHint(Target)) {
    QToolTip::hideText();
    // An ignored tooltip event goes on to the parent widget, so a surrounding control can show its
    // own hint.
    Event->ignore();
    return true;
  }
  const QPoint Offset = OffsetIn(R.Control, Target);
  // The rectangle makes the tip vanish when the pointer leaves Target, which the widget alone
  // could not tell, as several controls may share it.
  QToolTip::showText(Event->globalPos(), ToQString(Hint), R.Widget,
                     QRect(Offset, QSize(Target->Width(), Target->Height())));
  return true;
}

// ---------------------------------------------------------------------------------------------
// The window of a form.

bool HandleClose(const TRoute& R, QEvent* Event) {
  TCustomForm* Form = R.TopLevelForm();
  if (!Form) return R.Native(Event);
  // An accepted close event would let Qt hide the window at once. Ignoring it leaves the outcome
  // to the form's own close handling.
  Event->ignore();
  TControlWidgetAccess::FormCloseRequested(Form);
  return true;
}

bool HandleMove(const TRoute& R, QEvent* Event) {
  TCustomForm* Form = R.TopLevelForm();
  const bool Result = R.Native(Event);
  if (Form) {
    // The form's position is that of the outer frame, title bar included, whereas HandleResize
    // reports the size of the area inside the frame.
    const QRect Frame = R.Widget->frameGeometry();
    TControlWidgetAccess::FormMoved(Form, Frame.x(), Frame.y());
  }
  return Result;
}

bool HandleResize(const TRoute& R, QEvent* Event) {
  TCustomForm* Form = R.TopLevelForm();
  const bool Result = R.Native(Event);
  if (Form) TControlWidgetAccess::FormResized(Form, R.Widget->width(), R.Widget->height());
  return Result;
}

bool HandleShow(const TRoute& R, QEvent* Event) {
  TCustomForm* Form = R.TopLevelForm();
  const bool Result = R.Native(Event);
  if (Form) TControlWidgetAccess::FormFrameKnown(Form);
  return Result;
}

bool HandleActivation(const TRoute& R, QEvent* Event) {
  TCustomForm* Form = R.TopLevelForm();
  const bool Result = R.Native(Event);
  if (Form) {
    // By now the window manager has put its frame around the window.
    TControlWidgetAccess::FormFrameKnown(Form);
    TControlWidgetAccess::FormActivated(Form, Event->type() == QEvent::WindowActivate);
  }
  return Result;
}

// One handler per kind of event.
bool Route(const TRoute& R, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::Paint:
      return HandlePaint(R, static_cast<QPaintEvent*>(Event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return HandleMouse(R, static_cast<QMouseEvent*>(Event));
    case QEvent::Wheel:
      return HandleWheel(R, static_cast<QWheelEvent*>(Event));
    case QEvent::Enter:
      return HandleEnter(R, static_cast<QEnterEvent*>(Event));
    case QEvent::Leave:
      return HandleLeave(R, Event);
    case QEvent::FocusIn:
      return HandleFocusIn(R, Event);
    case QEvent::FocusOut:
      return HandleFocusOut(R, Event);
    case QEvent::KeyPress:
      return HandleKeyPress(R, static_cast<QKeyEvent*>(Event));
    case QEvent::KeyRelease:
      return HandleKeyRelease(R, static_cast<QKeyEvent*>(Event));
    case QEvent::ShortcutOverride:
      return HandleShortcutOverride(Event);
    case QEvent::ToolTip:
      return HandleToolTip(R, static_cast<QHelpEvent*>(Event));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
      return RouteFileDrag(R.Control, R.Widget, Event);
    case QEvent::Hide:
      return HandleHide(R, Event);
    case QEvent::WindowBlocked:
      return HandleWindowBlocked(R, Event);
    case QEvent::Close:
      return HandleClose(R, Event);
    case QEvent::Move:
      return HandleMove(R, Event);
    case QEvent::Resize:
      return HandleResize(R, Event);
    case QEvent::Show:
      return HandleShow(R, Event);
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      return HandleActivation(R, Event);
    default:
      return R.Native(Event);
  }
}

}  // namespace

bool RouteEvent(TWinControl* Control, QWidget* Widget, QEvent* Event,
                const std::function<bool(QEvent*)>& Native) {
  ++GRouting[Widget];
  const TScopeExit Routing([Widget] {
    auto It = GRouting.find(Widget);
    if (It != GRouting.end() && --It->second == 0) GRouting.erase(It);
  });
  try {
    return Route(TRoute{Control, Widget, Native}, Event);
  } catch (...) {
    if (Application) Application->HandleException(Control);
    return true;
  }
}

// True while a handler for one of the widget's events is still on the stack; deleting the widget
// then would pull it from under that handler.
bool WidgetRouting(QWidget* Widget) { return GRouting.count(Widget) != 0; }

// The globals are plain pointers, so a control that goes away has to be dropped from them before a
// later event could reach it. No message is sent to it.
void ForgetControl(TControl* Control) {
  if (GMouseControl == Control) GMouseControl = nullptr;
  if (GCaptureControl == Control) ReleaseCapture();
}

void ForgetWidget(QWidget* Widget) {
  GNoErase.erase(Widget);
  // Passing the holder itself cancels the capture whichever control of the widget has it.
  if (GCaptureWidget == Widget) CancelMouseCapture(GCaptureControl);
}

// Takes the capture away if the holder is Within or lies anywhere inside it, and tells the holder
// with WM_CANCELMODE. Nothing happens when there is no holder or Within is null.
void CancelMouseCapture(const TControl* Within) {
  TControl* Holder = GCaptureControl;
  if (!Holder || !Within) return;
  bool Inside = false;
  for (const TControl* C = Holder; C && !Inside; C = C->Parent()) Inside = C == Within;
  if (!Inside) return;
  // The state is complete before the message goes out: a WM_CANCELMODE handler finds the capture
  // free, and if a control takes it there, SetCapture clears GPressCancelled again and its release
  // is delivered.
  ReleaseCapture();
  GPressCancelled = true;
  // A control already being destroyed loses the capture without a message, as its handlers may
  // rely on parts that no longer exist.
  if (!Holder->ComponentState().Contains(csDestroying)) Holder->Perform(WM_CANCELMODE, 0, 0);
}

void CancelAnyMouseCapture() { CancelMouseCapture(GCaptureControl); }

void InvalidateArea(QWidget* Widget, const QRect& Area, bool Erase) {
  // A hidden window is painted whole, erase included, when it is shown.
  if (!Widget->isVisible()) return;
  if (Erase) {
    auto It = GNoErase.find(Widget);
    if (It != GNoErase.end()) {
      // A request with erase overrides earlier ones without it where the two overlap; the rest of
      // the waiting area keeps its state.
      It->second -= Area;
      if (It->second.isEmpty()) GNoErase.erase(It);
    }
  } else {
    GNoErase[Widget] += Area;
  }
  // Schedules the paint; HandlePaint later takes the recorded area out of GNoErase.
  Widget->update(Area);
}

// HandleAllocated is asked first, so looking up the widget does not create a window; a control
// without one gives nullptr.
QWidget* WindowWidget(const TWinControl* Control) {
  return Control && Control->HandleAllocated()
             ? WidgetOf(const_cast<TWinControl*>(Control)->Handle())
             : nullptr;
}

TWinControl* ControlOfWidget(const QWidget* Widget) {
  // Null, and widgets that stand for no control, such as the inner parts of a Qt widget, give
  // nullptr.
  auto* Base = dynamic_cast<const TControlWidgetBase*>(Widget);
  return Base ? Base->Control() : nullptr;
}

void AttachWidget(TWinControl* Control, QWidget* Widget) {
  TControlWidgetAccess::SetHandle(Control, HwndOf(Widget));
}

QWidget* ParentWidgetOf(TWinControl* Control) {
  TWinControl* Parent = Control->Parent();
  if (!Parent) return nullptr;
  // The parent's window has to exist before a child window can be placed in it. A control without
  // a parent gets nullptr.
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

// Runs Fn with the same protection that RouteEvent gives events: an exception goes to the
// application's handler with Sender, or is dropped if there is no application object.
void Guarded(TObject* Sender, const std::function<void()>& Fn) {
  try {
    Fn();
  } catch (...) {
    if (Application) Application->HandleException(Sender);
  }
}

void RenderWindow(QWidget* Widget, QImage& Image) {
  GGrabbing = true;
  const TScopeExit EndGrab([] { GGrabbing = false; });
  Widget->render(&Image, QPoint(), QRegion(), QWidget::DrawChildren);
}

}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// Mouse capture

bool TControl::MouseCapture() const { return platform_detail::GCaptureControl == this; }

void TControl::SetMouseCapture(bool Value) {
  using namespace platform_detail;
  if (!Value) {
    // A control can give up just its own capture; a request from any other control changes
    // nothing.
    if (GCaptureControl == this) ReleaseCapture();
    return;
  }
  // A control without a window captures through its parent's, whose widget receives its events.
  // With neither there is nothing to capture with, and the request is ignored.
  TWinControl* Host = IsWindowed() ? static_cast<TWinControl*>(this) : Parent();
  if (!Host) return;
  Host->HandleNeeded();
  // A different control that held the capture until now is cancelled by this call and hears
  // WM_CANCELMODE.
  SetCapture(this, WindowWidget(Host));
}
