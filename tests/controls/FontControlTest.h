#pragma once
// What the font tool bar's tests share: a form with a font control on it, the control's
// children found as an owner of the control sees them (among its controls), a font control
// read from a layout (which fills its name list), and input delivered as the window system
// delivers it.

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "controls/FontControl.h"
#include "platform/classes/Streaming.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"

namespace font_control_test {

template <class T>
T* ChildOf(const TWinControl* Control) {
  for (int I = 0; I < Control->ControlCount(); ++I)
    if (auto* Child = dynamic_cast<T*>(Control->Controls(I))) return Child;
  return nullptr;
}

inline TComboBox* NameBoxOf(const TFontControl* Bar) { return ChildOf<TComboBox>(Bar); }
inline TEdit* SizeEditOf(const TFontControl* Bar) { return ChildOf<TEdit>(Bar); }
inline TUpDown* UpDownOf(const TFontControl* Bar) { return ChildOf<TUpDown>(Bar); }
inline TToolBar* ToolBarOf(const TFontControl* Bar) { return ChildOf<TToolBar>(Bar); }

// The tool bar's buttons, from left to right; empty without a tool bar.
inline std::vector<TToolButton*> ButtonsOf(const TFontControl* Bar) {
  std::vector<TToolButton*> Buttons;
  if (TToolBar* Tools = ToolBarOf(Bar))
    for (int I = 0; I < Tools->ButtonCount(); ++I) Buttons.push_back(Tools->Buttons(I));
  return Buttons;
}

// The button of the tool with that hint ("Colour", "Bold", ...), or nullptr.
inline TToolButton* ButtonOf(const TFontControl* Bar, const char* Hint) {
  for (TToolButton* B : ButtonsOf(Bar))
    if (!B->IsSeparator() && B->Hint() == Hint) return B;
  return nullptr;
}

inline void ProcessEvents() { platform_detail::ProcessEvents(); }

inline void ClickAt(TControl* Control, int X, int Y) {
  using platform_detail::SendMouse;
  using platform_detail::TMouseAction;
  SendMouse(Control, TMouseAction::Move, X, Y);
  SendMouse(Control, TMouseAction::Press, X, Y);
  SendMouse(Control, TMouseAction::Release, X, Y);
  ProcessEvents();
}

inline void Click(TControl* Control) { ClickAt(Control, Control->Width() / 2, 5); }

inline void Type(const char* Text) {
  for (const char* C = Text; *C; ++C)
    platform_detail::SendKey(
        static_cast<unsigned short>(std::toupper(static_cast<unsigned char>(*C))), {}, *C);
}

class FontControlTest : public testing::Test {
 protected:
  FontControlTest() { Form.SetClientSize(480, 120); }

  // A font control made in code, on the form.
  TFontControl* Make(TFontControlTools Tools = {}) {
    auto* Bar = new TFontControl(&Form);
    Bar->SetParent(&Form);
    Bar->SetTools(Tools);
    return Bar;
  }

  // A font control read from a layout block onto the form, as a form's layout places one.
  TFontControl* Read(const AnsiString& Block) {
    return dynamic_cast<TFontControl*>(ReadComponent(Block, &Form, &Form));
  }

  void Show() {
    Form.Show();
    ProcessEvents();
  }

  TForm Form{nullptr};
};

}  // namespace font_control_test
