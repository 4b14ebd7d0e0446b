// The gallery by the keyboard alone: Tab goes from the tabs into the page's control before the
// column of its properties, and reaches every drawn scroll bar, which the arrow keys then step.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/NewScrollBar.h"
#include "gallery/GalleryForm.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendKey;

TWinControl* FocusedControl() { return Screen->ActiveControl(); }

template <class T>
void FindAll(TWinControl* Parent, std::vector<T*>& Out) {
  for (int I = 0; I < Parent->ControlCount(); ++I) {
    if (auto* C = dynamic_cast<T*>(Parent->Controls(I))) Out.push_back(C);
    if (auto* Win = dynamic_cast<TWinControl*>(Parent->Controls(I))) FindAll(Win, Out);
  }
}

class GalleryKeyboard : public ::testing::Test {
 protected:
  GalleryKeyboard() {
    Form.Show();
    ProcessEvents();
  }
  // Shows page Index with the focus on the tabs, then presses Tab.
  TWinControl* TabIntoPage(int Index) {
    Form.Pages->SetActivePageIndex(Index);
    Form.Pages->SetFocus();
    ProcessEvents();
    SendKey(VK_TAB);
    ProcessEvents();
    return FocusedControl();
  }
  gallery::TGalleryForm Form{nullptr};
};

TEST_F(GalleryKeyboard, TabGoesFromTheTabsToThePagesControlFirst) {
  // The pages whose control takes the focus, by the class of what Tab reaches first.
  const std::pair<const char*, const char*> Cases[] = {
      {"TDirectoryTreeView", "TDirectoryTreeView"},
      {"TNewScrollBar", "TNewScrollBar"},
      {"TCheckBoxEx", "TCheckBox"},
      {"THistoryComboBox", "THistoryComboBox"},
      {"TFontControl", "TComboBox"},
      {"TMyStringGrid", "TMyStringGrid"},
  };
  for (const auto& [Page, First] : Cases) {
    SCOPED_TRACE(Page);
    int Index = -1;
    for (int I = 0; I < Form.Pages->PageCount(); ++I)
      if (Form.Pages->Pages(I)->Caption() == Page) Index = I;
    ASSERT_GE(Index, 0);
    TWinControl* Reached = TabIntoPage(Index);
    ASSERT_NE(Reached, nullptr);
    EXPECT_EQ(std::string(Reached->ClassName()), First);
  }
}

TEST_F(GalleryKeyboard, EveryDrawnScrollBarIsReachedByTabAndSteppedByTheArrows) {
  int Index = -1;
  for (int I = 0; I < Form.Pages->PageCount(); ++I)
    if (Form.Pages->Pages(I)->Caption() == "TNewScrollBar") Index = I;
  ASSERT_GE(Index, 0);
  std::vector<TNewScrollBar*> Bars;
  FindAll(Form.Pages->Pages(Index), Bars);
  ASSERT_EQ(Bars.size(), 5u);
  TabIntoPage(Index);
  std::vector<TNewScrollBar*> Reached;
  for (int Step = 0; Step < 60 && Reached.size() < Bars.size(); ++Step) {
    if (auto* Bar = dynamic_cast<TNewScrollBar*>(FocusedControl())) {
      const int Before = Bar->Position();
      SendKey(VK_RIGHT);
      EXPECT_GT(Bar->Position(), Before) << "the arrow steps the bar with the focus";
      EXPECT_EQ(FocusedControl(), Bar) << "and the focus stays on it";
      Reached.push_back(Bar);
    }
    SendKey(VK_TAB);
    ProcessEvents();
  }
  EXPECT_EQ(Reached.size(), Bars.size());
}

}  // namespace
