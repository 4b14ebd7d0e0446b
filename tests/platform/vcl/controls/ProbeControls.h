#pragma once
// Controls for the window tests that note what reaches them.

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

// Notes the pointer's crossings, the mouse methods, clicks and the loss of the capture, in order.
template <class Base>
class TMouseLog : public Base {
 public:
  explicit TMouseLog(TComponent* Owner) : Base(Owner) {}
  std::vector<std::string> Log;

  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_MOUSEENTER) Log.push_back("enter");
    if (Message.Msg == CM_MOUSELEAVE) Log.push_back("leave");
    if (Message.Msg == WM_CANCELMODE) Log.push_back("cancel");
    Base::Dispatch(Message);
  }
  void Click() override {
    Log.push_back("click");
    Base::Click();
  }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    Log.push_back("down " + Where(X, Y));
    Base::MouseDown(Button, Shift, X, Y);
  }
  void MouseMove(TShiftState Shift, int X, int Y) override {
    Log.push_back("move " + Where(X, Y));
    Base::MouseMove(Shift, X, Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    Log.push_back("up " + Where(X, Y));
    Base::MouseUp(Button, Shift, X, Y);
  }

 private:
  static std::string Where(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }
};

// A focusable control that paints a blue 4 x 4 square in its corner, answers WM_GETDLGCODE
// with DlgCode, may answer the erase message itself, and notes its messages and keys.
class TProbe : public TCustomControl {
 public:
  explicit TProbe(TComponent* Owner) : TCustomControl(Owner) {
    SetTabStop(true);
    SetBounds(0, 0, 40, 30);
  }

  std::vector<unsigned> Messages;
  std::vector<std::intptr_t> TimerIds;
  std::vector<unsigned short> Keys;
  std::vector<char> Chars;
  unsigned DlgCode = 0;
  bool AnswerErase = false;

  int Count(unsigned Msg) const {
    int N = 0;
    for (unsigned M : Messages) N += M == Msg ? 1 : 0;
    return N;
  }

  void Dispatch(TMessage& Message) override {
    Messages.push_back(Message.Msg);
    switch (Message.Msg) {
      case WM_ERASEBKGND:
        if (AnswerErase) {
          Message.Result = 1;
          return;
        }
        break;
      case WM_GETDLGCODE:
        Message.Result = DlgCode;
        return;
      case WM_TIMER:
        TimerIds.push_back(Message.WParam);
        return;
      default:
        break;
    }
    TCustomControl::Dispatch(Message);
  }

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clBlue);
    Canvas()->FillRect(Rect(0, 0, 4, 4));
  }
  void KeyDown(unsigned short& Key, TShiftState Shift) override {
    Keys.push_back(Key);
    TCustomControl::KeyDown(Key, Shift);
  }
  void KeyPress(char& Key) override {
    Chars.push_back(Key);
    TCustomControl::KeyPress(Key);
  }
};

// A shown form away from the screen's corner, destroyed with the test.
class TShownForm : public TForm {
 public:
  TShownForm() : TForm(nullptr) {
    SetBorderStyle(bsSingle);
    SetBounds(100, 100, 300, 200);
  }
};
