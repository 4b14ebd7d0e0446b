#pragma once
// The application object (Forms.h): the program's forms, its message loop and its error display.

#include <exception>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Forms/Form.h"

namespace platform_detail {
void RestartApplication();
}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// TApplication

using TExceptionEvent = TEvent<TObject*, const std::exception&>;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Sets up the window system (once) and the platform's system tables.
  void Initialize();

  // Creates a form owned by the application; the first form created becomes MainForm.
  template <class T>
  void CreateForm(T*& Reference) {
    T* Instance = new T(this);
    Reference = Instance;
    if (FMainForm == nullptr) FMainForm = Instance;
  }

  TCustomForm* MainForm() const { return FMainForm; }
  // Shows the main form and runs the message loop until the main form closes or Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Handles the messages that are waiting, then returns.
  void ProcessMessages();
  // Waits for at least one message and handles what has arrived.
  void HandleMessage();

  // The application's error display. HandleException is called in a catch block: it gives
  // the current exception to OnException when assigned, else to ShowException.
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);
  // The text the error display shows for E: the message of the platform's errors; for the
  // standard library's, a sentence in place of a type or function name.
  static AnsiString ErrorText(const std::exception& E);

  // A message box that blocks every window of the program until it is answered.
  int MessageBox(const char* Text, const char* Caption, unsigned Flags);

  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& Value);
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool Value) { FShowMainForm = Value; }
  AnsiString ExeName() const;
  // The program's name, version, maker and desktop entry as the window system shows them;
  // may be set before or after Initialize.
  void SetProgramInfo(const AnsiString& Name, const AnsiString& Version,
                      const AnsiString& Organization, const AnsiString& DesktopFileName);

  TExceptionEvent OnException;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TCustomForm;

  TCustomForm* FMainForm = nullptr;
  AnsiString FTitle;
  bool FTerminated = false;
  bool FRunning = false;
  bool FShowMainForm = true;
  void* FRunLoop = nullptr;
  AnsiString FProgramName;
  AnsiString FProgramVersion;
  AnsiString FOrganization;
  AnsiString FDesktopFileName;
  void ApplyProgramInfo();
  void ApplyClassicLook();
  friend void platform_detail::RestartApplication();
};

extern TApplication* Application;
