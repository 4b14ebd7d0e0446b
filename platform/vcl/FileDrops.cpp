// Files dropped on windows (ShellApi.h), the window system's side: which windows accept files,
// the answer to a drag over a control's window, and the WM_DROPFILES message a drop becomes.

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

#include "platform/shell/ShellApi.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"

namespace {

// Set on a window that accepts files; the other holds whether the window took drops of its own
// before (a line edit takes dropped text), which it takes again when it no longer accepts files.
constexpr const char* AcceptsFilesProperty = "gleanerAcceptsFiles";
constexpr const char* OwnDropsProperty = "gleanerOwnDrops";

// The nearest window, from Control's outward, that accepts files and is enabled; nullptr where
// there is none. A disabled window takes no input: a drop on it goes to the windows holding it,
// as the mouse does.
TWinControl* FileDropTarget(TWinControl* Control) {
  for (TWinControl* C = Control; C; C = C->Parent()) {
    const QWidget* W = platform_detail::WindowWidget(C);
    if (W && C->IsEnabled() && platform_detail::AcceptsFiles(W)) return C;
  }
  return nullptr;
}

// The files of this machine that a drag carries.
std::vector<AnsiString> DraggedFiles(const QMimeData* Data) {
  const QString UriList = QStringLiteral("text/uri-list");
  if (!Data || !Data->hasFormat(UriList)) return {};
  return platform_detail::LocalFilesOfUriList(Data->data(UriList).toStdString());
}

// The files are copied or linked, never moved: a move would have the source delete them.
Qt::DropAction FileDropAction(const QDropEvent* Event) {
  if (Event->possibleActions() & Qt::CopyAction) return Qt::CopyAction;
  if (Event->possibleActions() & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

// Sends Target the drop once the window system's handling of it is over; the drop is released
// when the message has been handled, or when Target's window goes first.
void PostDrop(TWinControl* Target, std::vector<AnsiString> Files, const QPoint& At) {
  QWidget* Window = platform_detail::WindowWidget(Target);
  const bool InClient = Window->rect().contains(At);
  const HDROP Drop = platform_detail::NewDrop(std::move(Files), Point(At.x(), At.y()), InClient);
  const std::shared_ptr<void> Release(Drop, [](void* D) { DragFinish(static_cast<HDROP>(D)); });
  QPointer<QWidget> Guard(Window);
  QTimer::singleShot(0, Window, [Guard, Release, Drop] {
    TWinControl* Control = platform_detail::ControlOfWidget(Guard);
    if (!Control) return;
    platform_detail::Guarded(Control, [Control, Drop] {
      Control->Perform(WM_DROPFILES, reinterpret_cast<std::intptr_t>(Drop), 0);
    });
  });
}

}  // namespace

void DragAcceptFiles(HWND Wnd, BOOL Accept) {
  QWidget* W = platform_detail::WidgetOf(Wnd);
  if (!W || platform_detail::AcceptsFiles(W) == (Accept != 0)) return;
  if (Accept) {
    W->setProperty(OwnDropsProperty, W->acceptDrops());
    W->setProperty(AcceptsFilesProperty, true);
    W->setAcceptDrops(true);
  } else {
    W->setAcceptDrops(W->property(OwnDropsProperty).toBool());
    W->setProperty(AcceptsFilesProperty, QVariant());
    W->setProperty(OwnDropsProperty, QVariant());
  }
}

namespace platform_detail {

bool AcceptsFiles(const QWidget* Widget) {
  return Widget && Widget->property(AcceptsFilesProperty).toBool();
}

bool RouteFileDrag(TWinControl* Control, QWidget* Widget, QEvent* Event) {
  if (Event->type() == QEvent::DragLeave) return true;
  auto* Drag = static_cast<QDropEvent*>(Event);
  TWinControl* Target = FileDropTarget(Control);
  std::vector<AnsiString> Files =
      Target ? DraggedFiles(Drag->mimeData()) : std::vector<AnsiString>{};
  const Qt::DropAction Action = FileDropAction(Drag);
  // Nothing else is dropped on a control's window, not even the text that a native edit of the
  // toolkit would take.
  if (Files.empty() || Action == Qt::IgnoreAction) {
    Drag->ignore();
    return true;
  }
  Drag->setDropAction(Action);
  Drag->accept();
  if (Event->type() == QEvent::Drop)
    PostDrop(Target, std::move(Files),
             Widget->mapTo(WindowWidget(Target), Drag->position().toPoint()));
  return true;
}

}  // namespace platform_detail
