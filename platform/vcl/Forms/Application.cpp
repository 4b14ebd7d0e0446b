// The application object: the window system's application under it, the classic look, the
// program's name and version, the message loop, ending it, and the error display.

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleFactory>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/AccessibleQt.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Forms/FormsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/WinApi.h"

using platform_detail::GModalForms;

namespace {

// The application of the window system; an exception that escapes an event handler without
// being caught on its way goes to the application's error display here.
class TPlatformApplication : public QApplication {
 public:
  TPlatformApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

  bool notify(QObject* Receiver, QEvent* Event) override {
    try {
      return QApplication::notify(Receiver, Event);
    } catch (...) {
      if (Application) Application->HandleException(nullptr);
      return true;
    }
  }
};

AnsiString ProgramName() {
  AnsiString Name = program_invocation_short_name ? program_invocation_short_name : "";
  return Name.empty() ? AnsiString("Application") : Name;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TApplication

const TClassInfo& TApplication::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TApplication>("TApplication", &TComponent::StaticClass()).Build();
  return Info;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  if (!QCoreApplication::instance()) {
    static int Argc = 1;
    static char* Argv[] = {program_invocation_name, nullptr};
    new TPlatformApplication(Argc, Argv);
  }
  QApplication::setQuitOnLastWindowClosed(false);
  platform_detail::InstallAccessibility();
  ApplyClassicLook();
  platform_detail::SetWindowMessageSink([](HWND Wnd, TMessage& Message) {
    TWinControl* Control = platform_detail::ControlOfWidget(platform_detail::WidgetOf(Wnd));
    if (!Control) return false;
    platform_detail::Guarded(Control, [&] { Control->Dispatch(Message); });
    return true;
  });
  ApplyProgramInfo();
  if (FTitle.empty()) FTitle = ProgramName();
  platform_detail::SetDefaultMessageCaption(FTitle);
}

// Every window, dialog and message box of the program in the classic look: the toolkit's
// "Windows" style (built into it on every platform), which the system colours and metrics are
// then taken from, and the layouts' face (as the font system substitutes it) as the font of
// everything that sets none.
void TApplication::ApplyClassicLook() {
  if (QStyle* Classic = QStyleFactory::create(QStringLiteral("Windows")))
    QApplication::setStyle(Classic);
  platform_detail::InitSystemTables();
  QApplication::setFont(platform_detail::ToQFont(TFont()));
}

void TApplication::SetProgramInfo(const AnsiString& Name, const AnsiString& Version,
                                  const AnsiString& Organization,
                                  const AnsiString& DesktopFileName) {
  FProgramName = Name;
  FProgramVersion = Version;
  FOrganization = Organization;
  FDesktopFileName = DesktopFileName;
  ApplyProgramInfo();
}

void TApplication::ApplyProgramInfo() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  using platform_detail::ToQString;
  if (!FProgramName.empty()) QCoreApplication::setApplicationName(ToQString(FProgramName));
  if (!FProgramVersion.empty()) QCoreApplication::setApplicationVersion(ToQString(FProgramVersion));
  if (!FOrganization.empty()) QCoreApplication::setOrganizationName(ToQString(FOrganization));
  if (!FDesktopFileName.empty()) QGuiApplication::setDesktopFileName(ToQString(FDesktopFileName));
}

void TApplication::SetTitle(const AnsiString& Value) {
  FTitle = Value;
  platform_detail::SetDefaultMessageCaption(FTitle);
}

void TApplication::Run() {
  if (!FMainForm) return;
  FRunning = true;
  const TScopeExit End([this] {
    FRunning = false;
    FRunLoop = nullptr;
  });
  // Forms that their layouts make visible come up first, as they would have while being
  // created, and leave the activation to the main form.
  std::vector<TCustomForm*> Forms;
  for (int I = 0; I < Screen->FormCount(); ++I) Forms.push_back(Screen->Forms(I));
  for (TCustomForm* Form : Forms)
    if (Form != FMainForm) Form->ShowFromLayout();
  if (FShowMainForm) FMainForm->Show();
  QEventLoop Loop;
  FRunLoop = &Loop;
  while (!FTerminated) Loop.exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  for (TCustomForm* Form : std::vector<TCustomForm*>(GModalForms))
    if (Form->ModalResult() == mrNone) Form->SetModalResult(mrCancel);
  platform_detail::EndMessageBoxes();
  if (FRunLoop) static_cast<QEventLoop*>(FRunLoop)->quit();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::HandleMessage() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr Current = std::current_exception();
  if (!Current) return;
  try {
    std::rethrow_exception(Current);
  } catch (const std::exception& E) {
    if (OnException)
      OnException(Sender, E);
    else
      ShowException(E);
  } catch (...) {
    const Exception E("An unknown error occurred");
    if (OnException)
      OnException(Sender, E);
    else
      ShowException(E);
  }
}

void TApplication::ShowException(const std::exception& E) {
  MessageBox(ErrorText(E).c_str(), FTitle.c_str(), MB_OK | MB_ICONSTOP);
}

AnsiString TApplication::ErrorText(const std::exception& E) {
  if (const auto* Error = dynamic_cast<const Exception*>(&E)) return Error->Message();
  if (dynamic_cast<const std::bad_alloc*>(&E) || dynamic_cast<const std::length_error*>(&E))
    return "Out of memory";
  // The standard library's own errors name a type or a function ("std::bad_cast",
  // "vector::_M_range_check: ..."), which tells a user nothing.
  const AnsiString What = E.what();
  if (dynamic_cast<const std::logic_error*>(&E) || What.find("::") != AnsiString::npos ||
      What.find(' ') == AnsiString::npos)
    return "An internal error occurred";
  return What;
}

int TApplication::MessageBox(const char* Text, const char* Caption, unsigned Flags) {
  // Centred over the window the user works in, and blocking all of the program's windows.
  TCustomForm* Over = Screen ? Screen->ActiveForm() : nullptr;
  if (!Over) Over = FMainForm;
  HWND Owner = Over && Over->HandleAllocated() ? Over->Handle() : nullptr;
  return ::MessageBox(Owner, Text, Caption ? Caption : FTitle.c_str(), Flags | MB_TASKMODAL);
}

AnsiString TApplication::ExeName() const {
  char Path[PATH_MAX];
  const ssize_t Length = readlink("/proc/self/exe", Path, sizeof Path - 1);
  if (Length <= 0) return ProgramName();
  return AnsiString(Path, static_cast<size_t>(Length));
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}
