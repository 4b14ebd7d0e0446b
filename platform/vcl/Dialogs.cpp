// The message box.

#include "platform/vcl/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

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

}  // namespace

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler NewHandler) {
  return std::exchange(Handler(), std::move(NewHandler));
}

int MessageBox(HWND Wnd, const char* Text, const char* Caption, unsigned Flags) {
  const AnsiString TextValue = Text ? Text : "";
  const AnsiString CaptionValue = Caption ? Caption : DefaultCaption();
  if (Handler()) return Handler()(TextValue, CaptionValue, Flags);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;

  const std::vector<TButtonSpec> Buttons = ButtonsOf(Flags);
  QMessageBox Box(IconOf(Flags), platform_detail::ToQString(CaptionValue),
                  platform_detail::ToQString(TextValue), QMessageBox::NoButton,
                  Wnd ? platform_detail::WidgetOf(Wnd)->window() : QApplication::activeWindow());
  for (const TButtonSpec& B : Buttons) Box.addButton(B.Button);
  const std::size_t Default = std::min<std::size_t>((Flags & MB_DEFMASK) >> 8, Buttons.size() - 1);
  Box.setDefaultButton(Buttons[Default].Button);
  // The close box answers as Cancel where there is one, else as the only
  // button.
  Box.setEscapeButton(Buttons.size() == 1 ? Buttons.front().Button : QMessageBox::Cancel);
  Box.exec();
  const auto Clicked = Box.standardButton(Box.clickedButton());
  for (const TButtonSpec& B : Buttons)
    if (B.Button == Clicked) return B.Id;
  return Buttons.size() == 1 ? Buttons.front().Id : IDCANCEL;
}

void ShowMessage(const AnsiString& Msg) {
  MessageBox(nullptr, Msg.c_str(), DefaultCaption().c_str(), MB_OK);
}

namespace platform_detail {

void SetDefaultMessageCaption(const AnsiString& Caption) { DefaultCaption() = Caption; }

const AnsiString& DefaultMessageCaption() { return DefaultCaption(); }

}  // namespace platform_detail
