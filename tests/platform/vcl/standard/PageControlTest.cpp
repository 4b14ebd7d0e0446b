// The page control: its pages and the active one, changing pages with the mouse and the keys
// (and the veto of OnChanging), the focus leaving a page put away, and tabs in rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandardTestSupport.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using namespace standard_test;

// Drives a page control on a form and checks both the state it reports and the events it raises.
// The fixture's two handlers write to one shared Log, and AllowChange is the answer OnChanging
// gives, so a test sets AllowChange, acts as the user or as the program, and compares Log with the
// expected sequence. Clicks are aimed through TabRect, so they follow the tabs when these scroll
// or change rows. Tests that send mouse or key input call Show first.
class PageControlTest : public FormTest {
 protected:
  PageControlTest() {
    Pages = Place<TPageControl>(10, 10);
    Pages->SetBounds(10, 10, 300, 200);
    Pages->OnChanging = [this](TObject* Sender, bool& Allow) {
      // OnChanging runs before the switch, so ActivePage is still the page being left. OnChange
      // runs after it and names the new page.
      EXPECT_EQ(Sender, Pages);
      Log.push_back("changing from " + Name(Pages->ActivePage()));
      Allow = AllowChange;
    };
    Pages->OnChange = [this](TObject*) { Log.push_back("change to " + Name(Pages->ActivePage())); };
  }

  static std::string Name(const TTabSheet* Page) { return Page ? Page->Caption() : "none"; }

  TTabSheet* AddPage(const char* Caption) {
    // The form owns the sheet and the page control only holds it, which is why a sheet can outlive
    // Pages.
    auto* Page = new TTabSheet(&Form);
    Page->SetPageControl(Pages);
    Page->SetCaption(Caption);
    return Page;
  }

  void ClickTab(TTabSheet* Page) {
    const TRect R = Pages->TabRect(Page);
    // A tab that is hidden or scrolled away has a width of 0. The assertion ends only this helper,
    // not the test that called it.
    ASSERT_GT(R.Width(), 0) << "the tab is shown";
    ClickAt(Pages, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2 + 2);
  }

  TPageControl* Pages = nullptr;
  std::vector<std::string> Log;
  bool AllowChange = true;
};

TEST_F(PageControlTest, TheFirstPageBecomesActiveAndOnlyTheActivePageIsShown) {
  EXPECT_EQ(Pages->ActivePage(), nullptr);
  EXPECT_EQ(Pages->ActivePageIndex(), -1);
  TTabSheet* One = AddPage("One");
  TTabSheet* Two = AddPage("Two");
  EXPECT_EQ(Pages->PageCount(), 2);
  EXPECT_EQ(Pages->Pages(1), Two);
  EXPECT_EQ(Two->PageControl(), Pages);
  EXPECT_EQ(Two->PageIndex(), 1);
  EXPECT_EQ(Pages->ActivePage(), One);
  EXPECT_TRUE(One->Visible());
  EXPECT_FALSE(Two->Visible());
  EXPECT_EQ(One->BoundsRect(), Pages->DisplayRect()) << "the page fills the display area";

  Pages->SetActivePageIndex(1);
  EXPECT_EQ(Pages->ActivePage(), Two);
  EXPECT_FALSE(One->Visible());
  EXPECT_TRUE(Two->Visible());
  Pages->SetActivePage(nullptr);
  EXPECT_EQ(Pages->ActivePageIndex(), -1);
  EXPECT_TRUE(Log.empty()) << "the program's changes raise no event";
  // With two pages the valid indexes are 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(Pages->Pages(2), EListError);
}

TEST_F(PageControlTest, ATabIsAsWideAsItsCaption) {
  TTabSheet* Short = AddPage("A");
  TTabSheet* Long = AddPage("A much longer caption");
  EXPECT_GT(Pages->TabRect(Long).Width(), Pages->TabRect(Short).Width() + 50);
  EXPECT_EQ(Pages->TabRect(Long).Left, Pages->TabRect(Short).Right);
  // Growing the first caption has to push the second tab along, so the shared edge is checked
  // again.
  Short->SetCaption("A caption that grew");
  EXPECT_EQ(Pages->TabRect(Long).Left, Pages->TabRect(Short).Right);
  EXPECT_GT(Pages->TabRect(Short).Width(), 60);
}

TEST_F(PageControlTest, TheUserChangesPagesWithTheMouseTheArrowsAndCtrlTab) {
  TTabSheet* One = AddPage("One");
  TTabSheet* Two = AddPage("Two");
  TTabSheet* Three = AddPage("Three");
  auto* Field = new TEdit(&Form);
  Field->SetParent(One);
  Show();

  ClickTab(Two);
  EXPECT_EQ(Pages->ActivePage(), Two);
  EXPECT_TRUE(Pages->Focused()) << "a click on a tab focuses the tabs";
  SendKey(VK_RIGHT);
  EXPECT_EQ(Pages->ActivePage(), Three);
  SendKey(VK_RIGHT);
  EXPECT_EQ(Pages->ActivePage(), Three) << "the arrows do not go round";
  SendKey(VK_LEFT);
  EXPECT_EQ(Pages->ActivePage(), Two);

  // Ctrl+Tab from a control on a page, as the form passes it on to its controls.
  Pages->SetActivePage(One);
  // Field lies on One, so One has to be the active page before Field can take the focus.
  Focus(Field);
  Log.clear();
  // The key goes to the form as a dialog key with the shift state packed into the key data. A
  // result of 1 means that some control used it, 0 that none did.
  auto CtrlTab = [this](TShiftState Shift) {
    return Form.Perform(CM_DIALOGKEY, VK_TAB, ShiftStateToKeyData(Shift));
  };
  EXPECT_EQ(CtrlTab({ssCtrl}), 1);
  EXPECT_EQ(Pages->ActivePage(), Two);
  // The first step back goes from Two to One, the second passes the start and lands on Three.
  EXPECT_EQ(CtrlTab({ssCtrl, ssShift}), 1);
  EXPECT_EQ(CtrlTab({ssCtrl, ssShift}), 1);
  EXPECT_EQ(Pages->ActivePage(), Three) << "Ctrl+Tab goes round";
  EXPECT_EQ(Log,
            (std::vector<std::string>{"changing from One", "change to Two", "changing from Two",
                                      "change to One", "changing from One", "change to Three"}));
  EXPECT_TRUE(Pages->Focused()) << "the focus left the page that was put away";
  auto* Outside = Place<TEdit>(10, 250);
  Focus(Outside);
  EXPECT_EQ(CtrlTab({ssCtrl}), 0) << "not for the page control while the focus is elsewhere";
}

TEST_F(PageControlTest, OnChangingMayRefuseTheChange) {
  TTabSheet* One = AddPage("One");
  TTabSheet* Two = AddPage("Two");
  Show();
  AllowChange = false;
  ClickTab(Two);
  // The click and SelectNextPage both ask OnChanging, so Log gets two "changing" entries and no
  // "change".
  Pages->SelectNextPage(true);
  EXPECT_EQ(Pages->ActivePage(), One);
  EXPECT_EQ(Log, (std::vector<std::string>{"changing from One", "changing from One"}));
  AllowChange = true;
  Log.clear();
  // Going backward from the first of two pages wraps round to Two.
  Pages->SelectNextPage(false);
  EXPECT_EQ(Log, (std::vector<std::string>{"changing from One", "change to Two"}));
}

TEST_F(PageControlTest, APageThatGoesOrHidesItsTabHandsOverToTheNext) {
  TTabSheet* One = AddPage("One");
  TTabSheet* Two = AddPage("Two");
  TTabSheet* Three = AddPage("Three");
  Pages->SetActivePage(Two);
  // Two stays a page but loses its tab. TabIndex counts the shown tabs only, so Three has tab
  // index 1 while its page index is 2.
  Two->SetTabVisible(false);
  EXPECT_EQ(Pages->ActivePage(), Three);
  EXPECT_EQ(Pages->TabRect(Two).Width(), 0);
  EXPECT_EQ(Two->TabIndex(), -1);
  EXPECT_EQ(Three->TabIndex(), 1);
  EXPECT_EQ(Pages->FindNextPage(One, true, true), Three);
  // No page follows Three and Two has no tab, so the active page falls back to One. PageCount
  // still includes Two.
  delete Three;
  EXPECT_EQ(Pages->ActivePage(), One);
  EXPECT_EQ(Pages->PageCount(), 2);
  Two->SetPageIndex(0);
  EXPECT_EQ(Pages->Pages(0), Two);
  delete Pages;
  EXPECT_EQ(One->PageControl(), nullptr) << "the sheets outlive the page control";
}

TEST_F(PageControlTest, TabsThatDoNotFitGoToRowsOrScroll) {
  std::vector<TTabSheet*> Sheets;
  for (const char* Caption : {"First page", "Second page", "Third page", "Fourth page",
                              "Fifth page", "Sixth page", "Seventh page"})
    Sheets.push_back(AddPage(Caption));
  // Taken while the tabs stand in one row, as the measure for the multi-line layout below.
  const int OneRowTop = Pages->DisplayRect().Top;
  Show();
  // One row: the tabs scroll so that the active one is shown.
  Pages->SetActivePage(Sheets.back());
  EXPECT_GT(Pages->TabRect(Sheets.back()).Width(), 0);
  EXPECT_EQ(Pages->TabRect(Sheets.front()).Width(), 0);
  Pages->SetActivePage(Sheets.front());
  EXPECT_GT(Pages->TabRect(Sheets.front()).Width(), 0);

  Pages->SetMultiLine(true);
  EXPECT_GT(Pages->DisplayRect().Top, OneRowTop + 15) << "more rows, less page";
  EXPECT_EQ(Sheets.front()->BoundsRect(), Pages->DisplayRect());
  for (TTabSheet* Sheet : Sheets) EXPECT_GT(Pages->TabRect(Sheet).Width(), 0);
  // The active tab's row lies next to the page, wherever that row was.
  for (TTabSheet* Sheet : {Sheets.front(), Sheets.back()}) {
    // The click may move the rows, so the tab's rectangle is read again afterwards.
    ClickTab(Sheet);
    EXPECT_EQ(Pages->ActivePage(), Sheet);
    EXPECT_EQ(Pages->TabRect(Sheet).Bottom, Pages->DisplayRect().Top - 4);
  }
}

}  // namespace
