#pragma once
// A shown form with a string grid on it, and input delivered to the grid as the window system
// delivers it.

#include <gtest/gtest.h>

#include <cctype>

#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinApi.h"

constexpr unsigned short VK_F2 = VK_F1 + 1;

// A form with a string grid of 10 x 10 cells (one fixed column and row) in 400 x 200 pixels
// and a button after it in tab order. Scroll bars are 16 pixels wide.
class GridTest : public testing::Test {
 public:
  void SetUp() override {
    SetSystemMetricForTest(SM_CXVSCROLL, 16);
    SetSystemMetricForTest(SM_CYHSCROLL, 16);
    Form.SetBounds(100, 100, 520, 320);
    Grid = new TStringGrid(&Form);
    Grid->SetParent(&Form);
    Grid->SetBounds(8, 8, 400, 200);
    Grid->SetColCount(10);
    Grid->SetRowCount(10);
    Next = new TButton(&Form);
    Next->SetParent(&Form);
    Next->SetBounds(8, 250, 75, 25);
  }

  // Shows the form with the focus on the grid.
  void Show() {
    Form.Show();
    platform_detail::ProcessEvents();
    Grid->SetFocus();
    platform_detail::ProcessEvents();
    ASSERT_TRUE(Grid->Focused());
  }

  // Mouse input at a point of the grid's client area, which starts inside its border.
  void Mouse(platform_detail::TMouseAction Action, TPoint P, TShiftState Shift = {}) {
    const int Edge = Grid->BorderStyle() == bsNone ? 0 : 2;
    platform_detail::SendMouse(Grid, Action, P.x + Edge, P.y + Edge, mbLeft, Shift);
  }
  void Click(TPoint P, TShiftState Shift = {}) {
    Mouse(platform_detail::TMouseAction::Press, P, Shift);
    Mouse(platform_detail::TMouseAction::Release, P, Shift);
  }
  void Drag(TPoint From, TPoint To) {
    Mouse(platform_detail::TMouseAction::Press, From);
    Mouse(platform_detail::TMouseAction::Move, To);
    Mouse(platform_detail::TMouseAction::Release, To);
  }
  TPoint Middle(int ACol, int ARow) const {
    const TRect R = Grid->CellRect(ACol, ARow);
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  }

  static void Key(unsigned short K, TShiftState Shift = {}) { platform_detail::SendKey(K, Shift); }
  static void Type(const AnsiString& Text) {
    for (char C : Text)
      platform_detail::SendKey(
          static_cast<unsigned short>(std::toupper(static_cast<unsigned char>(C))), {}, C);
  }

  TGridCoord Current() const { return {Grid->Col(), Grid->Row()}; }

  TForm Form{nullptr};
  TStringGrid* Grid = nullptr;
  TButton* Next = nullptr;
};

inline std::ostream& operator<<(std::ostream& Out, const TGridCoord& C) {
  return Out << "(" << C.X << ", " << C.Y << ")";
}
inline std::ostream& operator<<(std::ostream& Out, const TGridRect& R) {
  return Out << "[" << R.Left << ", " << R.Top << " .. " << R.Right << ", " << R.Bottom << "]";
}
inline std::ostream& operator<<(std::ostream& Out, const TRect& R) {
  return Out << "{" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << "}";
}
