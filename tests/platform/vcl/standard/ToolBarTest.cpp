// The tool bar: the order of its buttons, their places and the bar's size, the down states of
// check buttons alone and in groups, and the image list it does not own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandardTestSupport.h"
#include "platform/vcl/ComCtrls.h"

namespace {

using namespace standard_test;

// Builds a tool bar button by button and checks the layout, the down states and the painted images
// that result. Add creates each button with a handler that records its name and its down state in
// Clicks, so a test can tell what OnClick saw apart from what the button reports later. Order
// reads the bar's own sequence, which the layout follows from left to right. Tests that click or
// grab pixels call Show first, and the layout tests work on the hidden form.
class ToolBarTest : public FormTest {
 protected:
  ToolBarTest() {
    Bar = new TToolBar(&Form);
    Bar->SetParent(&Form);
  }

  TToolButton* Add(const char* Name, TToolButtonStyle Style = tbsButton) {
    auto* Button = new TToolButton(Bar);
    Button->SetName(Name);
    Button->SetParent(Bar);
    Button->SetStyle(Style);
    Button->OnClick = [this, Button](TObject* Sender) {
      EXPECT_EQ(Sender, Button);
      // Down is read inside the handler, so the entry shows that a check button has already
      // changed when OnClick runs.
      Clicks.push_back(Button->Name() + (Button->Down() ? " down" : " up"));
    };
    return Button;
  }

  std::vector<AnsiString> Order() const {
    std::vector<AnsiString> Names;
    for (int I = 0; I < Bar->ButtonCount(); ++I) Names.push_back(Bar->Buttons(I)->Name());
    return Names;
  }

  void Click(TToolButton* Button) { ClickAt(Button, 5, 5); }

  TToolBar* Bar = nullptr;
  std::vector<std::string> Clicks;
};

TEST_F(ToolBarTest, ANewBarIsAlignedToTheTopWithButtonsOf23By22) {
  EXPECT_EQ(Bar->Align(), alTop);
  EXPECT_EQ(Bar->ButtonWidth(), 23);
  EXPECT_EQ(Bar->ButtonHeight(), 22);
  EXPECT_TRUE(Bar->Wrapable());
  EXPECT_FALSE(Bar->Flat());
  EXPECT_FALSE(Bar->ShowCaptions());
  EXPECT_EQ(Bar->EdgeBorders(), TEdgeBorders{ebTop});
  EXPECT_EQ(Bar->Images(), nullptr);
  EXPECT_EQ(Bar->ButtonCount(), 0);
  EXPECT_EQ(Bar->Width(), Form.ClientWidth());
}

TEST_F(ToolBarTest, NewButtonsGoToTheEndAndMovingOneReordersTheBar) {
  // Without alignment and edge borders the first button starts at 0, 0, and the expected places
  // are plain sums of widths.
  Bar->SetAlign(alNone);
  Bar->SetEdgeBorders({});
  TToolButton* A = Add("A");
  TToolButton* Sep = Add("Sep", tbsSeparator);
  TToolButton* B = Add("B", tbsCheck);
  EXPECT_EQ(Order(), (std::vector<AnsiString>{"A", "Sep", "B"}));
  EXPECT_EQ(A->Index(), 0);
  EXPECT_EQ(A->BoundsRect(), Rect(0, 0, 23, 22));
  EXPECT_EQ(Sep->BoundsRect(), Rect(23, 0, 31, 22)) << "a separator is 8 pixels wide";
  EXPECT_EQ(B->BoundsRect(), Rect(31, 0, 54, 22));

  // Setting Left on a button chooses its place in the order. The bar then lays the buttons out
  // without gaps, so the value itself survives only if it matches that place.
  B->SetLeft(0);
  EXPECT_EQ(Order(), (std::vector<AnsiString>{"B", "A", "Sep"}));
  EXPECT_EQ(B->Left(), 0);
  EXPECT_EQ(A->Left(), 23);
  B->SetLeft(1000);  // beyond the last button: to the end
  EXPECT_EQ(Order(), (std::vector<AnsiString>{"A", "Sep", "B"}));
  // A is 23 wide and the separator now 4, so B starts at 27. Late then follows at 27 + 23 = 50.
  Sep->SetWidth(4);
  EXPECT_EQ(B->Left(), 27);

  TToolButton* Late = Add("Late");
  EXPECT_EQ(Late->Index(), 3);
  EXPECT_EQ(Late->Left(), 50);
  delete A;
  EXPECT_EQ(Order(), (std::vector<AnsiString>{"Sep", "B", "Late"}));
  EXPECT_EQ(Sep->Left(), 0);
}

TEST_F(ToolBarTest, AnAutoSizedBarFitsItsButtonsAndAWrapableOneItsRows) {
  Bar->SetAlign(alNone);
  Bar->SetEdgeBorders({});
  Bar->SetAutoSize(true);
  for (const char* Name : {"A", "B", "C"}) Add(Name);
  Add("Sep", tbsSeparator);
  // Three buttons of 23 and a separator of 8 make 77. The indent adds its 5 once, in front.
  EXPECT_EQ(Bar->Width(), 3 * 23 + 8);
  EXPECT_EQ(Bar->Height(), 22);
  Bar->SetIndent(5);
  EXPECT_EQ(Bar->Width(), 5 + 3 * 23 + 8);

  // Aligned to the top of a narrow form, the buttons wrap and the bar grows to two rows.
  Form.SetClientSize(60, 200);
  Bar->SetIndent(0);
  Bar->SetEdgeBorders({ebTop});
  Bar->SetAlign(alTop);
  EXPECT_EQ(Bar->Width(), 60);
  // Two buttons take 46 of the 60 pixels and a third would end at 69, so it starts the second row,
  // below the border of 2 and a row of 22.
  EXPECT_EQ(Bar->Buttons(2)->Top(), 2 + 22);
  EXPECT_EQ(Bar->Height(), 2 + 2 * 22);
  Bar->SetWrapable(false);
  EXPECT_EQ(Bar->Height(), 2 + 22);
}

TEST_F(ToolBarTest, CheckButtonsStayDownAndGroupedOnesAreExclusive) {
  TToolButton* Plain = Add("Plain");
  TToolButton* Check = Add("Check", tbsCheck);
  TToolButton* G1 = Add("G1", tbsCheck);
  TToolButton* G2 = Add("G2", tbsCheck);
  TToolButton* G3 = Add("G3", tbsCheck);
  // The separator ends the group, so Other forms a group of its own although it is grouped as
  // well.
  Add("Sep", tbsSeparator);
  TToolButton* Other = Add("Other", tbsCheck);
  for (TToolButton* B : {G1, G2, G3, Other}) B->SetGrouped(true);
  Show();

  // One click and the state of the six buttons after it. The steps build on each other, so their
  // order matters.
  struct Step {
    TToolButton* Button;
    const char* Click;       // as OnClick saw it
    std::vector<bool> Down;  // Plain, Check, G1, G2, G3, Other afterwards
  };
  const Step Steps[] = {
      {Plain, "Plain up", {false, false, false, false, false, false}},
      {Check, "Check down", {false, true, false, false, false, false}},
      {Check, "Check up", {false, false, false, false, false, false}},
      {G1, "G1 down", {false, false, true, false, false, false}},
      {G3, "G3 down", {false, false, false, false, true, false}},
      {G3, "G3 down", {false, false, false, false, true, false}},
      {Other, "Other down", {false, false, false, false, true, true}},
  };
  for (size_t I = 0; I < std::size(Steps); ++I) {
    SCOPED_TRACE(testing::Message() << "click " << I << " on " << Steps[I].Button->Name());
    // Emptied before each click, so the comparison also proves that OnClick ran exactly once, even
    // when G3 is already down and stays down.
    Clicks.clear();
    Click(Steps[I].Button);
    EXPECT_EQ(Clicks, std::vector<std::string>{Steps[I].Click});
    std::vector<bool> Down;
    for (TToolButton* B : {Plain, Check, G1, G2, G3, Other}) Down.push_back(B->Down());
    EXPECT_EQ(Down, Steps[I].Down);
  }

  G3->SetAllowAllUp(true);
  Click(G3);
  EXPECT_FALSE(G3->Down()) << "with AllowAllUp the down button of a group comes up";
  // G3 is up by now, so G2 can go down alone before G1 takes its place.
  G2->SetDown(true);
  G1->SetDown(true);
  EXPECT_FALSE(G2->Down()) << "the program's Down keeps the group exclusive too";
  EXPECT_TRUE(Other->Down());
}

TEST_F(ToolBarTest, TheBarLetsGoOfAnImageListThatIsDestroyed) {
  // The list has no owner, so the test has to delete it, and does so while the bar still refers to
  // it.
  auto* Images = new TImageList(nullptr);
  TBitmap Picture;
  // A bitmap of 32 x 16 gives two images of 16 x 16, which makes image index 1 valid.
  Picture.SetSize(32, 16);
  Picture.Canvas()->Brush()->SetColor(clRed);
  Picture.Canvas()->FillRect(Rect(0, 0, 32, 16));
  Images->Add(&Picture, nullptr);
  Bar->SetImages(Images);
  TToolButton* A = Add("A");
  A->SetImageIndex(1);
  Show();
  TBitmap Shot;
  platform_detail::GrabControl(Bar, &Shot);
  // The point 11, 11 is the middle of a 23 x 22 button, well within the image.
  EXPECT_EQ(Shot.Canvas()->Pixels(A->Left() + 11, A->Top() + 11), clRed);
  delete Images;
  EXPECT_EQ(Bar->Images(), nullptr);
  // Painting again shows that the bar no longer reaches for the deleted list.
  platform_detail::GrabControl(Bar, &Shot);
  EXPECT_NE(Shot.Canvas()->Pixels(A->Left() + 11, A->Top() + 11), clRed);
}

TEST_F(ToolBarTest, CaptionsWidenTheButtons) {
  Bar->SetAlign(alNone);
  TToolButton* A = Add("A");
  A->SetCaption("A rather long caption");
  // The caption has no effect on the width until the bar shows captions.
  EXPECT_EQ(A->Width(), 23);
  Bar->SetShowCaptions(true);
  EXPECT_GT(A->Width(), 60);
  EXPECT_GT(A->Height(), 22);
}

}  // namespace
