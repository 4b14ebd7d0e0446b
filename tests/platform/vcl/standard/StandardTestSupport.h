#pragma once
// What the tests of the standard controls share: a shown form to place controls on, and
// mouse and key input delivered as the window system delivers it.

#include <gtest/gtest.h>

#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"

namespace standard_test {

using platform_detail::ProcessEvents;
using platform_detail::SendKey;
using platform_detail::SendMouse;
using platform_detail::SendText;
using platform_detail::TMouseAction;

inline void ClickAt(TControl* Control, int X, int Y) {
  SendMouse(Control, TMouseAction::Move, X, Y);
  SendMouse(Control, TMouseAction::Press, X, Y);
  SendMouse(Control, TMouseAction::Release, X, Y);
  ProcessEvents();
}

// A form of 400 x 300 that the test shows when it needs windows.
class FormTest : public testing::Test {
 protected:
  FormTest() { Form.SetClientSize(400, 300); }

  template <class T>
  T* Place(int Left, int Top) {
    auto* Control = new T(&Form);
    Control->SetParent(&Form);
    Control->SetLeft(Left);
    Control->SetTop(Top);
    return Control;
  }

  void Show() {
    Form.Show();
    ProcessEvents();
  }

  void Focus(TWinControl* Control) {
    Control->SetFocus();
    ProcessEvents();
    ASSERT_TRUE(Control->Focused());
  }

  TForm Form{nullptr};
};

}  // namespace standard_test
