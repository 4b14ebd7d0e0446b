// The gallery builds every page, and at its smallest size every control of a page lies inside
// the control that holds it, so that nothing of a page is cut off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/GalleryForm.h"
#include "platform/vcl/TestHooks.h"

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
