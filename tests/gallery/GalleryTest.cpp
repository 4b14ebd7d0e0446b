// The gallery builds every page, and at its smallest size every control of a page lies inside
// the control that holds it, so that nothing of a page is cut off; once a page is shown, each
// of its windowed controls has a size and a window, so that none of them is missing from it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/GalleryForm.h"
#include "platform/testing/TestHooks.h"

namespace {

// The smallest page the gallery's pages are made for.
constexpr int SheetWidth = 780;
constexpr int SheetHeight = 540;

// The controls under Parent, at any depth, that reach outside the one holding them.
void FindCutOff(const TWinControl* Parent, const std::string& Path, std::vector<std::string>& Out) {
  const TRect Room = Parent->ClientRect();
  for (int I = 0; I < Parent->ControlCount(); ++I) {
    const TControl* C = Parent->Controls(I);
    if (!C->Visible()) continue;
    const std::string Name = Path + "/" + C->ClassName() + " '" + C->Caption() + "'";
    const TRect B = C->BoundsRect();
    if (B.Left < Room.Left || B.Top < Room.Top || B.Right > Room.Right || B.Bottom > Room.Bottom)
      Out.push_back(Name + " at " + std::to_string(B.Left) + "," + std::to_string(B.Top) + " to " +
                    std::to_string(B.Right) + "," + std::to_string(B.Bottom) + " in " +
                    std::to_string(Room.Width()) + " x " + std::to_string(Room.Height()));
    if (const auto* Win = dynamic_cast<const TWinControl*>(C)) FindCutOff(Win, Name, Out);
  }
}

std::string Describe(const TControl* C) {
  return std::string(C->ClassName()) + " '" + (C->Name().empty() ? C->Caption() : C->Name()) + "'";
}

// The windowed controls under Parent, at any depth, that are meant to be seen but have no area
// or no window shown; an invisible control and what it holds are passed over.
void FindUnseen(TWinControl* Parent, const std::string& Path, std::vector<std::string>& Out) {
  for (int I = 0; I < Parent->ControlCount(); ++I) {
    auto* Win = dynamic_cast<TWinControl*>(Parent->Controls(I));
    if (!Win || !Win->Visible()) continue;
    const std::string Name = Path + "/" + Describe(Win);
    if (Win->Width() <= 0 || Win->Height() <= 0)
      Out.push_back(Name + " is " + std::to_string(Win->Width()) + " x " +
                    std::to_string(Win->Height()));
    if (!Win->HandleAllocated())
      Out.push_back(Name + " has no window");
    else if (!Win->Showing())
      Out.push_back(Name + " has a window that is not shown");
    FindUnseen(Win, Name, Out);
  }
}

TEST(Gallery, EveryPageFitsTheSmallestWindow) {
  gallery::TGalleryForm Form(nullptr);
  TPageControl* Pages = Form.Pages;
  ASSERT_GE(Pages->PageCount(), 2);
  EXPECT_EQ(Pages->ActivePageIndex(), 0);
  // The smallest window the pages are made for; its tabs may take more than one row.
  Form.SetClientSize(800, 600);
  for (int I = 0; I < Pages->PageCount(); ++I) {
    TTabSheet* Sheet = Pages->Pages(I);
    SCOPED_TRACE(Sheet->Caption());
    Pages->SetActivePage(Sheet);
    EXPECT_GE(Sheet->Width(), SheetWidth);
    EXPECT_GE(Sheet->Height(), SheetHeight);
    EXPECT_GT(Sheet->ControlCount(), 0) << "the page was filled";
    std::vector<std::string> CutOff;
    FindCutOff(Sheet, "", CutOff);
    EXPECT_TRUE(CutOff.empty()) << testing::PrintToString(CutOff);
  }
}

// A page that places its controls by the sheet's size while the sheet is still hidden (and so
// has none) leaves them without an area: the page shows its column but not its control.
TEST(Gallery, EveryWindowedControlOfAShownPageHasAnAreaAndAWindow) {
  gallery::TGalleryForm Form(nullptr);
  Form.Show();
  platform_detail::ProcessEvents();
  TPageControl* Pages = Form.Pages;
  ASSERT_GE(Pages->PageCount(), 2);
  for (int I = 0; I < Pages->PageCount(); ++I) {
    TTabSheet* Sheet = Pages->Pages(I);
    SCOPED_TRACE(Sheet->Caption());
    Pages->SetActivePage(Sheet);
    platform_detail::ProcessEvents();
    ASSERT_TRUE(Sheet->Showing());
    std::vector<std::string> Unseen;
    FindUnseen(Sheet, "", Unseen);
    EXPECT_TRUE(Unseen.empty()) << testing::PrintToString(Unseen);
    // Laid out as shown, each control still lies inside the one holding it.
    std::vector<std::string> CutOff;
    FindCutOff(Sheet, "", CutOff);
    EXPECT_TRUE(CutOff.empty()) << testing::PrintToString(CutOff);
  }
}

// However small the user drags the window, every page still fits in it.
TEST(Gallery, TheUserCannotShrinkTheWindowUntilAPageIsCutOff) {
  gallery::TGalleryForm Form(nullptr);
  Form.Show();
  platform_detail::ProcessEvents();
  platform_detail::ResizeWindowAsUser(&Form, 300, 200);
  EXPECT_GE(Form.ClientWidth(), 800);
  EXPECT_GE(Form.ClientHeight(), 600);
  TPageControl* Pages = Form.Pages;
  for (int I = 0; I < Pages->PageCount(); ++I) {
    TTabSheet* Sheet = Pages->Pages(I);
    SCOPED_TRACE(Sheet->Caption());
    Pages->SetActivePage(Sheet);
    platform_detail::ProcessEvents();
    std::vector<std::string> CutOff;
    FindCutOff(Sheet, "", CutOff);
    EXPECT_TRUE(CutOff.empty()) << testing::PrintToString(CutOff);
  }
}

TEST(Gallery, CtrlTabTurnsThePagesWhereverTheFocusIs) {
  gallery::TGalleryForm Form(nullptr);
  Form.Show();
  platform_detail::ProcessEvents();
  TPageControl* Pages = Form.Pages;
  Pages->SetFocus();
  platform_detail::ProcessEvents();
  platform_detail::SendKey(VK_TAB, {ssCtrl});
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  platform_detail::SendKey(VK_TAB, {ssCtrl, ssShift});
  EXPECT_EQ(Pages->ActivePageIndex(), 0);
}

}  // namespace
