// The message box.

#include "platform/vcl/Dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/rtl/Guards.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

namespace {

TMessageBoxHandler& Handler() {
  static TMessageBoxHandler H;
  return H;
}

AnsiString& DefaultCaption() {
  static AnsiString Caption = "Error";
  return Caption;
}

QMessageBox::Icon IconOf(unsigned Flags) {
  switch (Flags & MB_ICONMASK) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

struct TButtonSpec {
  QMessageBox::StandardButton Button;
  int Id;
};

std::vector<TButtonSpec> ButtonsOf(unsigned Flags) {
  switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{QMessageBox::Abort, IDABORT},
              {QMessageBox::Retry, IDRETRY},
              {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
      return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
      return {{QMessageBox::Ok, IDOK}};
  }
}

// A box with an owner blocks that window (and the windows it owns); a box without one blocks
// nothing unless it is task-modal.
Qt::WindowModality ModalityOf(const QWidget* Owner, unsigned Flags) {
  if (Flags & MB_TASKMODAL) return Qt::ApplicationModal;
  return Owner ? Qt::WindowModal : Qt::NonModal;
}

struct TShownBox {
  QMessageBox* Box;
  const std::vector<TButtonSpec>* Buttons;
};

// The boxes being shown, the innermost last.
std::vector<TShownBox>& ShownBoxes() {
  static std::vector<TShownBox> Boxes;
  return Boxes;
}

// The busy cursor of a caller that shows a box (a conversion that failed) would tell the user
// that the program is working while it waits for the answer: the arrow until the scope ends.
auto ArrowWhileShown() {
  const bool Busy = QGuiApplication::overrideCursor() != nullptr;
  if (Busy) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
  return TScopeExit([Busy] {
    const QCursor* Top = QGuiApplication::overrideCursor();
    if (Busy && Top && Top->shape() == Qt::ArrowCursor) QGuiApplication::restoreOverrideCursor();
  });
}

int ShowBox(QWidget* Owner, const AnsiString& Text, const AnsiString& Caption, unsigned Flags) {
  const std::vector<TButtonSpec> Buttons = ButtonsOf(Flags);
  QMessageBox Box(IconOf(Flags), platform_detail::ToQString(Caption),
                  platform_detail::ToQString(Text), QMessageBox::NoButton, Owner);
  for (const TButtonSpec& B : Buttons) Box.addButton(B.Button);
  const std::size_t Default = std::min<std::size_t>((Flags & MB_DEFMASK) >> 8, Buttons.size() - 1);
  Box.setDefaultButton(Buttons[Default].Button);
  // The close box answers as Cancel where there is one, else as the only button.
  const QMessageBox::StandardButton Escape =
      Buttons.size() == 1 ? Buttons.front().Button : QMessageBox::Cancel;
  Box.setEscapeButton(Escape);
  Box.setWindowModality(ModalityOf(Owner, Flags));
  if (Flags & MB_SYSTEMMODAL) Box.setWindowFlag(Qt::WindowStaysOnTopHint);

  // The box's own loop rather than QDialog::exec, which would make every box application-modal.
  QEventLoop Loop;
  QObject::connect(&Box, &QDialog::finished, &Loop, &QEventLoop::quit);
  ShownBoxes().push_back({&Box, &Buttons});
  const TScopeExit Forget([&Box] {
    auto& Boxes = ShownBoxes();
    Boxes.erase(std::remove_if(Boxes.begin(), Boxes.end(),
                               [&Box](const TShownBox& S) { return S.Box == &Box; }),
                Boxes.end());
  });
  const auto Arrow = ArrowWhileShown();
  const QPointer<QWidget> Previous = QApplication::activeWindow();
  // A box that appears ends any press under way: its holder hears WM_CANCELMODE.
  platform_detail::CancelAnyMouseCapture();
  Box.show();
  // The offscreen platform of the tests has no stacking.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) Box.raise();
  Box.activateWindow();
  if (Box.isVisible()) Loop.exec(QEventLoop::DialogExec);
  Box.hide();
  // The user goes on where they were, also where no window manager hands the focus back.
  const QWidget* Active = QApplication::activeWindow();
  if (Previous && Previous->isVisible() && (!Active || Active == &Box)) Previous->activateWindow();

  const auto Clicked = Box.standardButton(Box.clickedButton());
  for (const TButtonSpec& B : Buttons)
    if (B.Button == Clicked) return B.Id;
  return Buttons.size() == 1 ? Buttons.front().Id : IDCANCEL;
}

}  // namespace

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler NewHandler) {
  return std::exchange(Handler(), std::move(NewHandler));
}

int MessageBox(HWND Wnd, const char* Text, const char* Caption, unsigned Flags) {
  const AnsiString TextValue = Text ? Text : "";
  const AnsiString CaptionValue = Caption ? Caption : DefaultCaption();
  if (Handler()) return Handler()(TextValue, CaptionValue, Flags);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // Without a window system the message still reaches the user.
    std::fprintf(stderr, "%s: %s\n", CaptionValue.c_str(), TextValue.c_str());
    return 0;
  }
  QWidget* Owner = Wnd ? platform_detail::WidgetOf(Wnd)->window() : nullptr;
  return ShowBox(Owner, TextValue, CaptionValue, Flags);
}

void ShowMessage(const AnsiString& Msg) {
  MessageBox(nullptr, Msg.c_str(), DefaultCaption().c_str(), MB_OK);
}

namespace platform_detail {

void SetDefaultMessageCaption(const AnsiString& Caption) { DefaultCaption() = Caption; }

const AnsiString& DefaultMessageCaption() { return DefaultCaption(); }

void EndMessageBoxes() {
  for (const TShownBox& Shown : std::vector<TShownBox>(ShownBoxes())) Shown.Box->reject();
}

std::vector<AnsiString> ShownMessageBoxes() {
  std::vector<AnsiString> Texts;
  for (const TShownBox& Shown : ShownBoxes()) Texts.push_back(FromQString(Shown.Box->text()));
  return Texts;
}

bool AnswerMessageBox(int Id) {
  if (ShownBoxes().empty()) return false;
  const TShownBox& Shown = ShownBoxes().back();
  for (const TButtonSpec& B : *Shown.Buttons) {
    if (B.Id != Id) continue;
    if (QAbstractButton* Button = Shown.Box->button(B.Button)) {
      Button->click();
      return true;
    }
  }
  return false;
}

void TypeIntoForm(TCustomForm* Form, char Char) {
  QWidget* Widget = Form ? WindowWidget(Form) : nullptr;
  QPointer<QWindow> Window = Widget ? Widget->windowHandle() : nullptr;
  if (!Window) return;
  const QString Text = ToQString(AnsiString(1, Char));
  // A printable key's code is its upper-case character.
  const int Key = Text.isEmpty() ? 0 : Text.front().toUpper().unicode();
  QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
  QCoreApplication::sendEvent(Window, &Press);
  if (!Window) return;
  QKeyEvent Release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
  QCoreApplication::sendEvent(Window, &Release);
}

}  // namespace platform_detail
