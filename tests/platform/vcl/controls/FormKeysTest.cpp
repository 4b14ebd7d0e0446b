// What a form does with keys (default and cancel buttons, Tab, access keys), modal forms, and
// the application's error display.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProbeControls.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendKey;

// The fixture shows one form with a default button, a cancel button and three probes that differ
// in the dialog code they answer. Tests send keys with SendKey, then read the click counters and
// what the probes noted in Keys and Chars. The creation order is also the tab order the tests
// start from: OK, Cancel, Plain, Greedy, Typing.
class FormKeys : public testing::Test {
 protected:
  FormKeys() {
    Ok = AddButton("OK", 10);
    Ok->SetDefault(true);
    Ok->OnClick = [this](TObject*) { ++OkClicks; };
    CancelButton = AddButton("Cancel", 100);
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](TObject*) { ++CancelClicks; };
    Plain = AddProbe(0, 50);
    Greedy = AddProbe(DLGC_WANTALLKEYS, 100);
    Typing = AddProbe(DLGC_WANTCHARS, 150);
    // The tests move the real focus, so the form is shown and its pending events are handled
    // before any of them starts.
    Form.Show();
    ProcessEvents();
  }

  TButton* AddButton(const char* Caption, int Left) {
    auto* Button = new TButton(&Form);
    Button->SetParent(&Form);
    Button->SetCaption(Caption);
    Button->SetBounds(Left, 150, 75, 25);
    return Button;
  }

  // A probe keeps the 40 x 30 size from its own constructor, so at lefts 50, 100 and 150 the three
  // stand in a row without overlapping, above the buttons at top 150.
  TProbe* AddProbe(unsigned DlgCode, int Left) {
    auto* Probe = new TProbe(&Form);
    Probe->SetParent(&Form);
    Probe->SetLeft(Left);
    Probe->DlgCode = DlgCode;
    return Probe;
  }

  // ASSERT_TRUE needs a void function and returns from this helper only: after a failure the
  // calling test is marked failed but runs on.
  void Focus(TWinControl* Control) {
    Control->SetFocus();
    ProcessEvents();
    ASSERT_TRUE(Control->Focused());
  }

  // The form owns the controls created on it, so it is declared first and no test deletes them.
  TShownForm Form;
  TButton* Ok = nullptr;
  TButton* CancelButton = nullptr;
  TProbe* Plain = nullptr;
  TProbe* Greedy = nullptr;
  TProbe* Typing = nullptr;
  int OkClicks = 0;
  int CancelClicks = 0;
};

TEST_F(FormKeys, EnterAndEscPressTheDefaultAndCancelButtonsUnlessTheControlTakesThem) {
  struct Row {
    const char* Name;
    TProbe* Focused;
    unsigned short Key;
    int OkClicks;
    int CancelClicks;
    bool KeyReachesControl;
  };
  // Greedy answers DLGC_WANTALLKEYS, so the form leaves both keys to it and neither button is
  // clicked.
  const Row Rows[] = {
      {"Enter, plain control", Plain, VK_RETURN, 1, 0, false},
      {"Esc, plain control", Plain, VK_ESCAPE, 0, 1, false},
      {"Enter, control wanting all keys", Greedy, VK_RETURN, 0, 0, true},
      {"Esc, control wanting all keys", Greedy, VK_ESCAPE, 0, 0, true},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    TProbe* Target = R.Focused;
    Focus(Target);
    // The rows share the buttons and the probes, so the counters and the noted keys start afresh
    // for each. This follows Focus, so that nothing from the focus change is counted.
    OkClicks = CancelClicks = 0;
    Target->Keys.clear();
    SendKey(R.Key);
    EXPECT_EQ(OkClicks, R.OkClicks);
    EXPECT_EQ(CancelClicks, R.CancelClicks);
    EXPECT_EQ(Target->Keys, R.KeyReachesControl ? std::vector<unsigned short>{R.Key}
                                                : std::vector<unsigned short>{});
  }
}

TEST_F(FormKeys, EnterPressesTheFocusedButtonRatherThanTheDefaultOne) {
  // Ok keeps its default mark here, so a click counted for it would mean that Enter followed the
  // mark and not the focus.
  Focus(CancelButton);
  SendKey(VK_RETURN);
  EXPECT_EQ(CancelClicks, 1);
  EXPECT_EQ(OkClicks, 0);
}

TEST_F(FormKeys, TabMovesTheFocusInTabOrder) {
  // Moving Greedy to the front makes the tab order differ from both the creation order and the
  // places on the form.
  Greedy->SetTabOrder(0);  // Greedy, OK, Cancel, Plain, Typing
  Focus(Ok);
  SendKey(VK_TAB);
  EXPECT_TRUE(CancelButton->Focused());
  SendKey(VK_TAB);
  EXPECT_TRUE(Plain->Focused());
  SendKey(VK_TAB, {ssShift});
  EXPECT_TRUE(CancelButton->Focused());
  // Typing is the last in the order, so Tab wraps round to Greedy at its start.
  Focus(Typing);
  SendKey(VK_TAB);
  EXPECT_TRUE(Greedy->Focused());
}

// Disabling the focused control moves the focus to no other control: what the user types does
// not land in a field they did not choose, the form's keys still work, and Tab goes on from the
// control that had the focus.
TEST_F(FormKeys, DisablingTheFocusedControlLeavesTheFocusWithTheForm) {
  Focus(Ok);
  Ok->SetEnabled(false);
  ProcessEvents();
  for (TWinControl* Control :
       {static_cast<TWinControl*>(Ok), static_cast<TWinControl*>(CancelButton),
        static_cast<TWinControl*>(Plain), static_cast<TWinControl*>(Greedy),
        static_cast<TWinControl*>(Typing)})
    EXPECT_FALSE(Control->Focused()) << Control->Name();
  // ActiveControl still names the disabled button, which is why the Tab below lands on Cancel, the
  // next one after it.
  EXPECT_EQ(Form.ActiveControl(), Ok);
  SendKey(VK_ESCAPE);
  EXPECT_EQ(CancelClicks, 1);
  SendKey(VK_TAB);
  EXPECT_TRUE(CancelButton->Focused());
}

TEST_F(FormKeys, AccessKeysClickButtonsAndFocusTheLabelsControl) {
  Ok->SetCaption("&Go");
  auto* Label = new TLabel(&Form);
  Label->SetParent(&Form);
  Label->SetCaption("&Name");
  Label->SetFocusControl(Greedy);

  Focus(Plain);
  // The key is given as its upper-case code and the character apart from it; the access key is
  // matched whatever the case of the letter in the caption.
  SendKey('N', {ssAlt}, 'n');
  EXPECT_TRUE(Greedy->Focused());

  // A letter alone is an access key unless the focused control takes characters.
  Focus(Plain);
  SendKey('G', {}, 'g');
  EXPECT_EQ(OkClicks, 1);
  // Typing answers DLGC_WANTCHARS, so the plain letter arrives in its Chars and the count stays at
  // 1; with Alt held the same letter clicks the button again.
  Focus(Typing);
  SendKey('G', {}, 'g');
  EXPECT_EQ(OkClicks, 1);
  EXPECT_EQ(Typing->Chars, std::vector<char>{'g'});
  SendKey('G', {ssAlt}, 'g');
  EXPECT_EQ(OkClicks, 2);
}

TEST(ModalForm, ShowModalReturnsTheModalResultWhileTimersKeepTicking) {
  struct Row {
    const char* Name;
    std::function<void(TForm&, TButton&)> End;
    int Expected;
  };
  // The button is both default and cancel button and carries mrOk, so Enter and Esc give the same
  // result, while closing the form gives mrCancel.
  const Row Rows[] = {
      {"button with a modal result", [](TForm&, TButton& B) { B.Click(); }, mrOk},
      {"modal result set", [](TForm& F, TButton&) { F.SetModalResult(mrYes); }, mrYes},
      {"closed", [](TForm& F, TButton&) { F.Close(); }, mrCancel},
      {"Enter", [](TForm&, TButton&) { SendKey(VK_RETURN); }, mrOk},
      {"Esc", [](TForm&, TButton&) { SendKey(VK_ESCAPE); }, mrOk},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    TShownForm Form;
    auto* Button = new TButton(&Form);
    Button->SetParent(&Form);
    Button->SetModalResult(mrOk);
    Button->SetDefault(true);
    Button->SetCancel(true);
    auto* Timer = new TTimer(&Form);
    Timer->SetInterval(1);
    int Ticks = 0;
    // ShowModal blocks, so the form has to be ended from inside its loop. The first two ticks only
    // show that timers run there; the third stops the timer before it ends the form, which keeps
    // Ticks at exactly 3.
    Timer->OnTimer = [&](TObject*) {
      if (++Ticks < 3) return;
      Timer->SetEnabled(false);
      R.End(Form, *Button);
    };
    EXPECT_EQ(Form.ShowModal(), R.Expected);
    EXPECT_EQ(Ticks, 3);
    EXPECT_FALSE(Form.Visible());
    EXPECT_FALSE(Form.Modal());
  }
}

TEST(ModalForm, ShowingAVisibleFormModallyFails) {
  TShownForm Form;
  Form.Show();
  // A call that did not throw would wait in the modal loop, with nothing here to end it.
  EXPECT_THROW(Form.ShowModal(), EInvalidOperation);
}

class ErrorDisplay : public testing::Test {
 protected:
  ErrorDisplay() {
    // The handler collects the text and answers at once, so no box waits for a user. It captures
    // this fixture, so the destructor has to put the previous handler back.
    Previous = SetMessageBoxHandler([this](const AnsiString& Text, const AnsiString&, unsigned) {
      Shown.push_back(Text);
      return IDOK;
    });
  }
  ~ErrorDisplay() override { SetMessageBoxHandler(Previous); }

  TMessageBoxHandler Previous;
  std::vector<AnsiString> Shown;
};

TEST_F(ErrorDisplay, AnExceptionEscapingAClickIsShownAndTheProgramGoesOn) {
  TShownForm Form;
  auto* Button = new TButton(&Form);
  Button->SetParent(&Form);
  int Clicks = 0;
  Button->OnClick = [&](TObject*) {
    // Only the first click throws: the second one counts only if the program went on, and it adds
    // no text to Shown.
    if (++Clicks == 1) throw EFOpenError("Cannot open file missing.txt");
  };
  Form.Show();
  ProcessEvents();
  for (int I = 0; I < 2; ++I) {
    platform_detail::SendMouse(Button, platform_detail::TMouseAction::Press, 5, 5);
    platform_detail::SendMouse(Button, platform_detail::TMouseAction::Release, 5, 5);
  }
  EXPECT_EQ(Clicks, 2);
  EXPECT_EQ(Shown, std::vector<AnsiString>{"Cannot open file missing.txt"});
}

TEST_F(ErrorDisplay, AnExceptionEscapingATimerIsShownAndTheTimerGoesOn) {
  // The loop below handles messages by hand until the second tick, which comes only if the timer
  // outlives the exception of the first.
  TTimer Timer(nullptr);
  Timer.SetInterval(1);
  int Ticks = 0;
  Timer.OnTimer = [&](TObject*) {
    if (++Ticks == 1) throw std::runtime_error("tick failed");
  };
  while (Ticks < 2) Application->HandleMessage();
  Timer.SetEnabled(false);
  EXPECT_EQ(Shown, std::vector<AnsiString>{"tick failed"});
}

TEST_F(ErrorDisplay, OnExceptionReplacesTheDisplay) {
  std::vector<std::string> Handled;
  Application->OnException = [&](TObject*, const std::exception& E) {
    Handled.push_back(E.what());
  };
  try {
    throw EConvertError("'x' is not a valid integer value");
  } catch (...) {
    // The call passes no exception, so it has to be made inside the catch block, while the
    // exception is still the current one.
    Application->HandleException(nullptr);
  }
  // Application outlives the test and the handler refers to a local, so it is removed before the
  // test ends.
  Application->OnException = {};
  EXPECT_EQ(Handled, std::vector<std::string>{"'x' is not a valid integer value"});
  EXPECT_TRUE(Shown.empty());
}

}  // namespace
