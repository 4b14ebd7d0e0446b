// The mouse capture: the control pressed keeps the pointer until the release, which ends the
// capture before the release's handlers run; a control that loses the capture otherwise hears
// WM_CANCELMODE and gets no release.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ProbeControls.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendMouse;
using platform_detail::TMouseAction;
using TLog = std::vector<std::string>;

// Each test runs once for a graphic control, which has no window of its own and gets its mouse
// events through its parent's window, and once for a custom control that has one.
template <class T>
class Capture : public testing::Test {
 protected:
  // The control's corner lies at 10 + 20 = 30,30 in the form, inside the panel, while Other sits
  // directly on the form at 220,20. The tests rely on these offsets when an event moves from one
  // to the other.
  Capture() {
    Panel->SetParent(&Form);
    Panel->SetBounds(10, 10, 200, 120);
    Control->SetParent(Panel);
    Control->SetBounds(20, 20, 40, 30);
    Other->SetParent(&Form);
    Other->SetBounds(220, 20, 40, 30);
    Form.Show();
    // The pending window events are handled first, so that the form is on screen before any mouse
    // event is sent.
    ProcessEvents();
  }

  // A press on the control, during which Lose runs, then the release.
  TLog PressLoseRelease(const std::function<void()>& Lose) {
    // Lose runs inside the press handler, when the control already has the capture, as the first
    // test shows.
    Control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { Lose(); };
    SendMouse(Control, TMouseAction::Move, 10, 10);
    SendMouse(Control, TMouseAction::Press, 10, 10);
    // Checked before the release is sent, because the release would end the capture anyway and
    // hide a failure.
    EXPECT_FALSE(Control->MouseCapture());
    SendMouse(Control, TMouseAction::Release, 10, 10);
    // The handler refers to Lose, which ends with this call, so it must not stay behind on the
    // control.
    Control->OnMouseDown = nullptr;
    return Control->Log;
  }

  // Form must stay the first member: the initializers below pass its address as the owner, and it
  // destroys the controls when the fixture ends.
  TShownForm Form;
  TPanel* Panel = new TPanel(&Form);
  T* Control = new T(&Form);
  TMouseLog<TCustomControl>* Other = new TMouseLog<TCustomControl>(&Form);
};

using CaptureControls = testing::Types<TMouseLog<TGraphicControl>, TMouseLog<TCustomControl>>;
TYPED_TEST_SUITE(Capture, CaptureControls);

TYPED_TEST(Capture, EndsWithTheReleaseBeforeTheClickRuns) {
  // The base class depends on the type parameter, so its members are reached through this; the
  // local also lets the handlers capture the pointer.
  auto* Control = this->Control;
  std::vector<bool> CapturedAt;
  Control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    CapturedAt.push_back(Control->MouseCapture());
  };
  Control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
    CapturedAt.push_back(Control->MouseCapture());
  };
  Control->OnClick = [&](TObject*) { CapturedAt.push_back(Control->MouseCapture()); };
  SendMouse(Control, TMouseAction::Move, 10, 10);
  SendMouse(Control, TMouseAction::Press, 10, 10);
  SendMouse(Control, TMouseAction::Release, 10, 10);
  // Captured in the press handler, and already free both in the release handler and in the click
  // that follows it.
  EXPECT_EQ(CapturedAt, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Control->Log, (TLog{"enter", "move 10,10", "down 10,10", "up 10,10", "click"}));
}

// The control heard WM_CANCELMODE right after its press, and neither the release nor a click
// reached it afterwards.
void ExpectCancelledPress(const TLog& Log) {
  // The size is asserted first because the next check takes an iterator four entries in.
  ASSERT_GE(Log.size(), 4u);
  EXPECT_EQ(TLog(Log.begin(), Log.begin() + 4),
            (TLog{"enter", "move 10,10", "down 10,10", "cancel"}));
  // The whole log is searched, since entries may follow the cancel; rfind with position 0 matches
  // only entries that begin with "up".
  for (const std::string& Entry : Log) {
    EXPECT_NE(Entry.rfind("up", 0), 0u) << Entry;
    EXPECT_NE(Entry, "click");
  }
}

TYPED_TEST(Capture, ALostPressGivesItsReleaseToNoControl) {
  int Ups = 0;
  auto CountUp = [&Ups](TObject*, TMouseButton, TShiftState, int, int) { ++Ups; };
  // One counter serves the form, the panel and both controls, so a release that strays to any of
  // them is seen.
  this->Form.OnMouseUp = CountUp;
  this->Panel->OnMouseUp = CountUp;
  this->Other->OnMouseUp = CountUp;
  this->Control->OnMouseUp = CountUp;
  // Disabling the control takes the capture away while the button is still down; the release over
  // Other then belongs to no press.
  this->Control->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    this->Control->SetEnabled(false);
  };
  SendMouse(this->Control, TMouseAction::Move, 10, 10);
  SendMouse(this->Control, TMouseAction::Press, 10, 10);
  SendMouse(this->Other, TMouseAction::Move, 5, 5);
  SendMouse(this->Other, TMouseAction::Release, 5, 5);
  EXPECT_EQ(Ups, 0);
  // The next press and release are whole again.
  SendMouse(this->Other, TMouseAction::Press, 5, 5);
  SendMouse(this->Other, TMouseAction::Release, 5, 5);
  EXPECT_EQ(Ups, 1);
}

// ShowModal runs its own event loop inside the press handler, so the handler returns only after
// the timer has closed the form.
TYPED_TEST(Capture, IsLostToAModalFormOpenedDuringThePress) {
  ExpectCancelledPress(this->PressLoseRelease([] {
    TForm Modal(nullptr);
    Modal.SetBounds(400, 300, 120, 80);
    auto* Closer = new TTimer(&Modal);
    Closer->SetInterval(1);
    Closer->OnTimer = [&Modal](TObject*) { Modal.SetModalResult(mrOk); };
    Modal.ShowModal();
  }));
}

TYPED_TEST(Capture, IsLostToAMessageBoxOpenedDuringThePress) {
  int Answer = 0;
  ExpectCancelledPress(this->PressLoseRelease([&] {
    // The user presses Enter once the box is there: on a slow machine it may take a few ticks
    // to come up and take the keyboard.
    TTimer User(nullptr);
    User.SetInterval(20);
    User.OnTimer = [](TObject*) {
      if (!platform_detail::ShownMessageBoxes().empty()) platform_detail::SendKey(VK_RETURN);
    };
    Answer = MessageBox(nullptr, "Pressed", "Capture", MB_OK);
  }));
  EXPECT_EQ(Answer, IDOK);
}

TYPED_TEST(Capture, IsLostToAnotherControlThatTakesIt) {
  // The release is sent at 10,10 in the control, which is 40,40 in the form. Other starts at
  // 220,20, so it hears 40 - 220 = -180 and 40 - 20 = 20.
  ExpectCancelledPress(this->PressLoseRelease([this] { this->Other->SetMouseCapture(true); }));
  // The release went to the control that took the capture, in its own coordinates.
  EXPECT_EQ(this->Other->Log, (TLog{"up -180,20"}));
  EXPECT_FALSE(this->Other->MouseCapture());
}

// The panel is hidden and not the control, whose own Visible setting stays as it was; losing the
// parent's window is enough to end the press.
TYPED_TEST(Capture, IsLostWhenTheWindowItIsShownInIsHidden) {
  ExpectCancelledPress(this->PressLoseRelease([this] { this->Panel->Hide(); }));
}

TYPED_TEST(Capture, IsLostWhenTheControlIsDisabled) {
  ExpectCancelledPress(this->PressLoseRelease([this] { this->Control->SetEnabled(false); }));
}

}  // namespace
