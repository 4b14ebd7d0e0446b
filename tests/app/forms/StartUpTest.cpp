// The program's start: the three windows created and shown as the program does it.

#include "ProgramWindows.h"

#include <gtest/gtest.h>

#include "platform/testing/TestHooks.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

TEST(StartUp, TheMainWindowIsActiveWithTheFocusOnConvertAndTheHelpWindowBesideIt) {
  Application->CreateForm(MainForm1);
  Application->CreateForm(HelpForm1);
  Application->CreateForm(AboutForm1);

  // The main window's first tick would disable Convert for the empty pane and move the focus on;
  // this test looks at the moment before it.
  MainForm1->Timer1->SetEnabled(false);

  TCustomForm* ActiveForm = nullptr;
  TWinControl* ActiveControl = nullptr;
  bool HelpShown = false;
  int Ticks = 0;
  TTimer Look(nullptr);
  Look.SetInterval(10);
  Look.OnTimer = [&](TObject*) {
    // The window system reports the activation through the event loop.
    if (!Screen->ActiveForm() && ++Ticks < 200) return;
    Look.SetEnabled(false);
    ActiveForm = Screen->ActiveForm();
    ActiveControl = Screen->ActiveControl();
    HelpShown = HelpForm1->Visible() && HelpForm1->Showing();
    Application->Terminate();
  };
  Application->Run();

  EXPECT_EQ(ActiveForm, MainForm1);
  EXPECT_EQ(ActiveControl, MainForm1->ConvertButton);
  EXPECT_TRUE(HelpShown);

  DeleteProgramWindows();
  platform_detail::RestartApplication();
}

}  // namespace
