// The program's three windows, created as the program creates them, for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AboutForm.h"
#include "app/HelpForm.h"
#include "app/MainForm.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/TestHooks.h"
#include "platform/vcl/WinApi.h"
#include "tests/support/TestEnvironment.h"

// Deletes the program's three windows, the last made first, and forgets them.
inline void DeleteProgramWindows() {
  delete AboutForm1;
  delete HelpForm1;
  delete MainForm1;
  AboutForm1 = nullptr;
  HelpForm1 = nullptr;
  MainForm1 = nullptr;
}

struct TShownMessage {
  AnsiString Text;
  AnsiString Caption;
  unsigned Flags;
};

class ProgramWindows : public testing::Test {
 protected:
  void SetUp() override {
    MainForm1 = new TMainForm1(Application);
    HelpForm1 = new THelpForm1(Application);
    AboutForm1 = new TAboutForm1(Application);
    // The main window's timer is held, and a test ticks it with MainTick: a tick that came when
    // a slow or busy machine let it would disable Convert and move the focus mid-test.
    MainTimerEnabled = MainForm1->Timer1->Enabled();
    MainForm1->Timer1->SetEnabled(false);
    MainForm1->Show();
    platform_detail::ProcessEvents();
    // Every window shown on the offscreen platform takes the activation, the help window too;
    // the tests type into the main window.
    MainForm1->SetFocus();
    platform_detail::ProcessEvents();
    SetMessageBoxHandler([this](const AnsiString& Text, const AnsiString& Caption, unsigned Flags) {
      Messages.push_back({Text, Caption, Flags});
      return IDOK;
    });
  }

  void TearDown() override {
    SetMessageBoxHandler({});
    SetFileDialogHandler({});
    DeleteProgramWindows();
  }

  // One tick of the main window's timer, as the event loop delivers it every 100 ms.
  static void MainTick() { MainForm1->Timer1->OnTimer(MainForm1->Timer1); }
  // Whether the layout made the main window's timer run.
  bool MainTimerEnabled = false;

  static void Click(TControl* Control) {
    using platform_detail::TMouseAction;
    platform_detail::SendMouse(Control, TMouseAction::Move, 3, 3);
    platform_detail::SendMouse(Control, TMouseAction::Press, 3, 3);
    platform_detail::SendMouse(Control, TMouseAction::Release, 3, 3);
    platform_detail::ProcessEvents();
  }

  std::string Path(const std::string& Name) const { return (Folder / Name).string(); }

  std::string WriteFile(const std::string& Name, const std::string& Bytes) const {
    std::ofstream(Folder / Name, std::ios::binary) << Bytes;
    return Path(Name);
  }

  static std::string ReadFile(const std::string& FileName) {
    std::ifstream In(FileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }

  static std::vector<AnsiString> LinesOf(TStrings* Lines) {
    std::vector<AnsiString> Result;
    for (int I = 0; I < Lines->Count(); ++I) Result.push_back(Lines->Strings(I));
    return Result;
  }

  std::vector<TShownMessage> Messages;
  test_support::TTemporaryFolder FFolder{"gleaner-forms"};
  const std::filesystem::path Folder = FFolder.Path();
};
