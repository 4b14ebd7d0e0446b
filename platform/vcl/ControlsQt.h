#pragma once
// The bridge between the controls and their Qt widgets, for the platform's own sources only.
//
// Every window of a control is a widget that derives from TControlWidgetBase and hands its
// events to RouteEvent, which turns them into the control's messages. A control with a native
// window (a push button, an edit) makes a TControlWidgetT of the Qt class in its
// CreateWindowHandle and attaches it with AttachWidget.

#include <QCursor>
#include <QEvent>
#include <QWidget>

#include <functional>
#include <utility>

#include "platform/vcl/Controls.h"
#include "platform/vcl/GraphicsQt.h"

class TCustomForm;

namespace platform_detail {

class TControlWidgetBase {
 public:
  explicit TControlWidgetBase(TWinControl* Control) : FControl(Control) {}
  virtual ~TControlWidgetBase() = default;
  TWinControl* Control() const { return FControl; }
  // Cuts the widget from its control; it then behaves as a plain widget until it is deleted.
  void Detach() { FControl = nullptr; }

 protected:
  TWinControl* FControl;
};

// Handles Event of Widget, the window of Control. Native runs the widget class's own handling.
bool RouteEvent(TWinControl* Control, QWidget* Widget, QEvent* Event,
                const std::function<bool(QEvent*)>& Native);

template <class Base>
class TControlWidgetT : public Base, public TControlWidgetBase {
 public:
  template <class... A>
  explicit TControlWidgetT(TWinControl* Control, A&&... Args)
      : Base(std::forward<A>(Args)...), TControlWidgetBase(Control) {}

 protected:
  bool event(QEvent* E) override {
    if (!FControl) return Base::event(E);
    return RouteEvent(FControl, this, E, [this](QEvent* Ev) { return Base::event(Ev); });
  }
};

using TControlWidget = TControlWidgetT<QWidget>;

// The window of Control, or nullptr while it has none.
QWidget* WindowWidget(const TWinControl* Control);
// The control whose window Widget is, or nullptr.
TWinControl* ControlOfWidget(const QWidget* Widget);
// Makes Widget the window of Control (from CreateWindowHandle).
void AttachWidget(TWinControl* Control, QWidget* Widget);
// The widget a child window of Control's parent goes into (made on demand); nullptr for a
// control without a parent, whose window is a top-level one.
QWidget* ParentWidgetOf(TWinControl* Control);

Qt::CursorShape CursorShape(TCursor Cursor);

// The keys and shift states of Qt's events as the controls know them, and back.
unsigned short VirtualKeyOf(int Key);
int QtKeyOf(unsigned short Key);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = {});
Qt::KeyboardModifiers QtModifiersOf(TShiftState Shift);

// Whether Widget's window accepts dropped files (DragAcceptFiles).
bool AcceptsFiles(const QWidget* Widget);
// A drag over Widget, the window of Control, or its drop: files of this machine are taken for
// the nearest window that accepts files, from Control's outward, and a drop of them is posted
// to it as WM_DROPFILES; anything else is refused.
bool RouteFileDrag(TWinControl* Control, QWidget* Widget, QEvent* Event);

// Paints Widget with its children into Image as an exposure of the whole window does, each
// window's erase included.
void RenderWindow(QWidget* Widget, QImage& Image);

// Runs Fn; an exception that escapes it goes to the application's error display. Event
// handlers run this way wherever the window system calls the controls.
void Guarded(TObject* Sender, const std::function<void()>& Fn);

// Asks for Area of Widget to be painted. With Erase false the paint sends no WM_ERASEBKGND for
// that area (unless it is asked for again with Erase, or the window system exposes it).
void InvalidateArea(QWidget* Widget, const QRect& Area, bool Erase);

// When Within holds the mouse capture, or contains the control that holds it, the holder loses
// it: it receives WM_CANCELMODE, and the release of the press reaches no control (unless
// another control takes the capture before it).
void CancelMouseCapture(const TControl* Within);
// A window that takes the pointer whatever it blocks (a message box, also one that blocks no
// other window) cancels the capture of whichever control holds it.
void CancelAnyMouseCapture();

// The pointer and capture tracking forgets a control that is being destroyed, and a window that
// is (its holder losing the capture); WidgetRouting tells whether Widget is handling one of its
// events.
void ForgetControl(TControl* Control);
void ForgetWidget(QWidget* Widget);
bool WidgetRouting(QWidget* Widget);

// Access to the controls' inner state for the widget code.
class TControlWidgetAccess {
 public:
  static bool NativeWindow(const TWinControl* Control) { return Control->FNativeWindow; }
  // The styles (GWL_STYLE) and extended styles (GWL_EXSTYLE) the window was made with.
  static uint32_t WindowStyle(const TWinControl* Control) { return Control->FWindowStyle; }
  static uint32_t WindowExStyle(const TWinControl* Control) { return Control->FWindowExStyle; }
  static void SetHandle(TWinControl* Control, HWND Handle) { Control->FHandle = Handle; }
  static const std::vector<TControl*>& Children(const TWinControl* Control) {
    return Control->FControls;
  }
  static TCanvas* OwnCanvas(TWinControl* Control);
  static TCanvas* GraphicCanvas(TGraphicControl* Control) { return Control->FCanvas.get(); }
  static void Dispatch(TControl* Control, TMessage& Message) { Control->Dispatch(Message); }
  static bool ShowsHint(const TControl* Control) { return Control->EffectiveShowHint(); }
  // Control of Form has taken the focus: the form sends the exit and enter notices.
  static void NoteFocus(TCustomForm* Form, TWinControl* Control);
  // Control is leaving Form's tree of controls: the form's focus state lets go of it.
  static void ControlRemoving(TCustomForm* Form, TWinControl* Control);
  static void KeyDown(TWinControl* Control, unsigned short& Key, TShiftState Shift) {
    Control->KeyDown(Key, Shift);
  }
  static void FormMoved(TCustomForm* Form, int ALeft, int ATop);
  static void FormResized(TCustomForm* Form, int AClientWidth, int AClientHeight);
  static void FormActivated(TCustomForm* Form, bool Active);
  static void FormCloseRequested(TCustomForm* Form);
  static void FormFrameKnown(TCustomForm* Form);
};

}  // namespace platform_detail
