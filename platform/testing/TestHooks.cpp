// The test hooks of windowed behaviour (TestHooks.h): mouse, wheel, keys and input methods
// delivered as the window system delivers them, a window painted into a bitmap, a window resized
// as the user resizes it, the application run again, and the system table set entry by entry.

#include "platform/testing/TestHooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTextCharFormat>
#include <QWheelEvent>
#include <QWidget>

#include <cctype>
#include <cstddef>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/SystemTables.h"
#include "platform/vcl/WinApi.h"

namespace platform_detail {

namespace {

Qt::MouseButtons GHeldButtons;
QPointer<QWidget> GLastHost;
// The widget that took the press, which gets every mouse event until the last button is up.
QPointer<QWidget> GPressHost;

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

// The widget that shows Control and the offset of Control's client area in it.
QWidget* HostOf(TControl* Control, QPoint& Offset) {
  Offset = QPoint(0, 0);
  if (Control->IsWindowed()) {
    auto* Win = static_cast<TWinControl*>(Control);
    Win->HandleNeeded();
    return WindowWidget(Win);
  }
  if (!Control->Parent()) return nullptr;
  Control->Parent()->HandleNeeded();
  Offset = QPoint(Control->Left(), Control->Top());
  return WindowWidget(Control->Parent());
}

// The widget at the global point Global in the window of Own (the window itself where no child
// is there), or Own while it is hidden or the point lies outside its window.
QWidget* WidgetAt(QWidget* Own, const QPoint& Global) {
  if (!Own->isVisible()) return Own;
  QWidget* Window = Own->window();
  const QPoint InWindow = Window->mapFromGlobal(Global);
  if (!Window->rect().contains(InWindow)) return Own;
  QWidget* Under = Window->childAt(InWindow);
  return Under ? Under : Window;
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
  QWidget* Host =
      GHeldButtons != Qt::NoButton && GPressHost ? GPressHost.data() : WidgetAt(Own, Global);
  const QPoint Local = Host->mapFromGlobal(Global);
  const Qt::KeyboardModifiers Modifiers = QtModifiersOf(Shift);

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
      if (GHeldButtons == Qt::NoButton) GPressHost = Host;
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

TDropAnswer SendFileDrop(TControl* Control, int X, int Y, const AnsiString& UriList,
                         bool MoveOnly) {
  QPoint Offset;
  QWidget* Own = HostOf(Control, Offset);
  if (!Own) return TDropAnswer::Refused;
  const QPoint Global = Own->mapToGlobal(Offset + QPoint(X, Y));
  QWidget* Target = WidgetAt(Own, Global);
  while (!Target->acceptDrops() && !Target->isWindow()) Target = Target->parentWidget();
  if (!Target->acceptDrops()) return TDropAnswer::Refused;

  QMimeData Data;
  Data.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(UriList));
  const Qt::DropActions Offered =
      MoveOnly ? Qt::DropActions(Qt::MoveAction)
               : Qt::DropActions(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
  const QPoint Local = Target->mapFromGlobal(Global);
  // A drag enters a window with a move over it, and the move's answer is the one that counts.
  QDragEnterEvent Enter(Local, Offered, &Data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Target, &Enter);
  QDragMoveEvent Move(Local, Offered, &Data, Qt::LeftButton, Qt::NoModifier);
  Move.setDropAction(Enter.dropAction());
  Move.setAccepted(Enter.isAccepted());
  QCoreApplication::sendEvent(Target, &Move);
  if (!Move.isAccepted()) {
    QDragLeaveEvent Leave;
    QCoreApplication::sendEvent(Target, &Leave);
    return TDropAnswer::Refused;
  }
  QDropEvent Drop(QPointF(Local), Offered, &Data, Qt::LeftButton, Qt::NoModifier);
  Drop.setDropAction(Move.dropAction());
  QCoreApplication::sendEvent(Target, &Drop);
  if (!Drop.isAccepted()) return TDropAnswer::Refused;
  switch (Drop.dropAction()) {
    case Qt::CopyAction:
      return TDropAnswer::Copy;
    case Qt::LinkAction:
      return TDropAnswer::Link;
    case Qt::MoveAction:
      return TDropAnswer::Move;
    default:
      return TDropAnswer::Refused;
  }
}

void SendWheel(TControl* Control, int X, int Y, int Delta, TShiftState Shift) {
  QPoint Offset;
  QWidget* Own = HostOf(Control, Offset);
  if (!Own) return;
  const QPoint Global = Own->mapToGlobal(Offset + QPoint(X, Y));
  // A wheel event that a widget leaves goes on to the widget holding it, up to the window, as
  // the window system's own wheel events do.
  for (QWidget* Host = WidgetAt(Own, Global); Host;
       Host = Host->isWindow() ? nullptr : Host->parentWidget()) {
    QWheelEvent Event(Host->mapFromGlobal(Global), Global, QPoint(), QPoint(0, Delta), GHeldButtons,
                      QtModifiersOf(Shift), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Host, &Event);
    if (Event.isAccepted()) return;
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
  QKeyEvent Press(QEvent::KeyPress, QtKey, QtModifiersOf(Shift), Text);
  QCoreApplication::sendEvent(Target, &Press);
  if (!Guard) return;
  QKeyEvent Release(QEvent::KeyRelease, QtKey, QtModifiersOf(Shift), Text);
  QCoreApplication::sendEvent(Target, &Release);
}

void SendText(const AnsiString& Text) {
  for (char C : Text) {
    if (C == '\n')
      SendKey(VK_RETURN, {}, '\r');
    else
      SendKey(static_cast<unsigned short>(std::toupper(static_cast<unsigned char>(C))), {}, C);
  }
}

void GrabControl(TWinControl* Control, TBitmap* Into, TColor Background) {
  Control->HandleNeeded();
  QWidget* Widget = WindowWidget(Control);
  Widget->ensurePolished();
  QImage Image(Widget->size(), QImage::Format_RGB32);
  Image.fill(ToQColor(Background));
  RenderWindow(Widget, Image);
  SetImage(*Into, Image);
}

std::vector<TColor> GrabPixels(TWinControl* Control) {
  TBitmap Image;
  GrabControl(Control, &Image);
  std::vector<TColor> Pixels;
  for (int Y = 0; Y < Image.Height(); ++Y)
    for (int X = 0; X < Image.Width(); ++X) Pixels.push_back(Image.Canvas()->Pixels(X, Y));
  return Pixels;
}

void ResizeWindowAsUser(TWinControl* Form, int ClientWidth, int ClientHeight) {
  Form->HandleNeeded();
  // The window system keeps the window within its smallest and largest size.
  WindowWidget(Form)->resize(ClientWidth, ClientHeight);
  ProcessEvents();
}

void ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SendInputMethod(const AnsiString& Preedit, const AnsiString& Commit) {
  QWidget* Target = QApplication::focusWidget();
  if (!Target) return;
  const QString Composed = ToQString(Preedit);
  QList<QInputMethodEvent::Attribute> Formats;
  QTextCharFormat Underlined;
  Underlined.setFontUnderline(true);
  Formats.append({QInputMethodEvent::TextFormat, 0, static_cast<int>(Composed.size()), Underlined});
  QInputMethodEvent E(Composed, Formats);
  E.setCommitString(ToQString(Commit));
  QApplication::sendEvent(Target, &E);
}

void RestartApplication() {
  Application->FTerminated = false;
  Application->FMainForm = nullptr;
}

void ResetSystemTables() { SystemTables().Reset(); }

}  // namespace platform_detail

using platform_detail::SystemTables;

void SetSysColorForTest(int Index, TColor Color) {
  if (Index < 0 || Index >= COLOR_COUNT) return;
  SystemTables().Colors[static_cast<std::size_t>(Index)] =
      static_cast<DWORD>(ColorToRGB(Color)) & 0xFFFFFFu;
}

void SetSystemMetricForTest(int Index, int Value) {
  if (Index < 0 || Index >= SM_METRIC_COUNT) return;
  SystemTables().Metrics[static_cast<std::size_t>(Index)] = Value;
}
