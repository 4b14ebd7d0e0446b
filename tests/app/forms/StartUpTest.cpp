// The program's start: the three windows created and shown as the program does it.

#include <gtest/gtest.h>

#include "app/AboutForm.h"
#include "app/HelpForm.h"
#include "app/MainForm.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/TestHooks.h"

namespace {

TEST(StartUp, TheMainWindowIsActiveWithTheFocusOnConvertAndTheHelpWindowBesideIt) {
  Application->CreateForm(MainForm1);
  Application->CreateForm(HelpForm1);
  Application->CreateForm(AboutForm1);

  TCustomForm* ActiveForm = nullptr;
  TWinControl* ActiveControl = nullptr;
  bool HelpShown = false;
  // Sooner than the main window's first tick, which disables Convert for the empty pane.
  TTimer Look(nullptr);
  Look.SetInterval(1);
  Look.OnTimer = [&](TObject*) {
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

  delete AboutForm1;
  delete HelpForm1;
  delete MainForm1;
  AboutForm1 = nullptr;
  HelpForm1 = nullptr;
  MainForm1 = nullptr;
  platform_detail::RestartApplication();
}

}  // namespace
