// The check box: OnClick on every change of state, from the program and from the user, the
// order of states a click goes through, and a window that shows the state it is given.

#include <gtest/gtest.h>

#include <vector>

#include "StandardTestSupport.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using namespace standard_test;

// The fixture puts one check box on the form and notes in Seen the state that each OnClick finds,
// so one comparison covers the number of clicks, their order and whether the new state was already
// in place. Setting up a state can itself raise OnClick, so tests clear Seen after the setup and
// just before the action they check.
class CheckBoxTest : public FormTest {
 protected:
  CheckBoxTest() {
    Box = Place<TCheckBox>(10, 10);
    Box->SetCaption("&Wrap");
    Box->OnClick = [this](TObject* Sender) {
      EXPECT_EQ(Sender, Box);
      Seen.push_back(Box->State());
    };
  }

  TCheckBox* Box = nullptr;
  std::vector<TCheckBoxState> Seen;  // the state as each OnClick saw it
};

TEST_F(CheckBoxTest, ANewBoxIsAnUncheckedTabStopOf97By17) {
  EXPECT_EQ(Box->Width(), 97);
  EXPECT_EQ(Box->Height(), 17);
  EXPECT_TRUE(Box->TabStop());
  EXPECT_EQ(Box->State(), cbUnchecked);
  EXPECT_FALSE(Box->Checked());
  EXPECT_FALSE(Box->AllowGrayed());
  EXPECT_EQ(Box->Alignment(), taRightJustify);
}

TEST_F(CheckBoxTest, TheProgramsChangesClickOncePerChangeAndNeverForTheCurrentState) {
  struct Step {
    // A plain function pointer is enough because the lambdas in the table capture nothing. The box
    // is handed in when the step runs.
    void (*Apply)(TCheckBox*);
    TCheckBoxState After;
    bool Clicks;
  };
  const Step Steps[] = {
      {[](TCheckBox* B) { B->SetChecked(false); }, cbUnchecked, false},
      {[](TCheckBox* B) { B->SetChecked(true); }, cbChecked, true},
      {[](TCheckBox* B) { B->SetChecked(true); }, cbChecked, false},
      {[](TCheckBox* B) { B->SetState(cbChecked); }, cbChecked, false},
      {[](TCheckBox* B) { B->SetState(cbGrayed); }, cbGrayed, true},
      {[](TCheckBox* B) { B->SetChecked(false); }, cbUnchecked, true},
      {[](TCheckBox* B) { B->SetState(cbGrayed); }, cbGrayed, true},
      {[](TCheckBox* B) { B->SetChecked(true); }, cbChecked, true},
  };
  // The pass without a window has to come first, as the form stays shown afterwards.
  for (const bool Windowed : {false, true}) {
    SCOPED_TRACE(Windowed ? "with a window" : "without a window");
    if (Windowed) Show();
    // The first pass ends with the box checked, so the second needs this to start from the same
    // state. A click raised here is dropped by the clear before step 0.
    Box->SetState(cbUnchecked);
    for (size_t I = 0; I < std::size(Steps); ++I) {
      SCOPED_TRACE(testing::Message() << "step " << I);
      Seen.clear();
      Steps[I].Apply(Box);
      EXPECT_EQ(Box->State(), Steps[I].After);
      // Grayed counts as not checked. That is why SetChecked(false) on a grayed box is still a
      // change and clicks once.
      EXPECT_EQ(Box->Checked(), Steps[I].After == cbChecked);
      EXPECT_EQ(Seen, Steps[I].Clicks ? std::vector<TCheckBoxState>{Steps[I].After}
                                      : std::vector<TCheckBoxState>{});
    }
  }
}

TEST_F(CheckBoxTest, ClicksAndTheSpaceKeyMoveThroughTheStatesTheBoxAllows) {
  struct Case {
    bool AllowGrayed;
    std::vector<TCheckBoxState> States;  // after each of three clicks, starting unchecked
  };
  const Case Cases[] = {
      {false, {cbChecked, cbUnchecked, cbChecked}},
      {true, {cbGrayed, cbChecked, cbUnchecked}},
  };
  Show();
  Focus(Box);
  for (const Case& C : Cases) {
    for (const bool Keyboard : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "AllowGrayed " << C.AllowGrayed << (Keyboard ? ", space key" : ", mouse"));
      Box->SetAllowGrayed(C.AllowGrayed);
      // Every round starts unchecked. With AllowGrayed, three clicks go to grayed, checked and
      // back to unchecked; without it, to checked, unchecked and checked.
      Box->SetState(cbUnchecked);
      Seen.clear();
      for (int I = 0; I < 3; ++I) {
        if (Keyboard)
          SendKey(VK_SPACE, {}, ' ');
        else
          ClickAt(Box, 6, 8);
      }
      EXPECT_EQ(Seen, C.States) << "OnClick runs once per click, with the new state in place";
    }
  }
}

TEST_F(CheckBoxTest, TheAccessKeyFocusesAndTogglesAndADisabledBoxTakesNoClick) {
  // A second box holds the focus first, so the access key has to move it.
  auto* Other = Place<TCheckBox>(10, 40);
  Show();
  Focus(Other);
  // W is the letter after the ampersand in the caption "&Wrap".
  SendKey('W', {ssAlt}, 'w');
  ProcessEvents();
  EXPECT_TRUE(Box->Focused());
  EXPECT_EQ(Seen, std::vector<TCheckBoxState>{cbChecked});

  Box->SetEnabled(false);
  // The box is still checked from the access key, so finding cbChecked below means that the mouse
  // click changed nothing.
  Seen.clear();
  ClickAt(Box, 6, 8);
  EXPECT_TRUE(Seen.empty());
  EXPECT_EQ(Box->State(), cbChecked);
}

TEST_F(CheckBoxTest, ANewWindowShowsTheStateTheObjectHolds) {
  Box->SetWidth(15);                       // the box alone, as a compound control shows it
  auto* Elsewhere = Place<TEdit>(10, 40);  // the focus, which would mark the box, stays here
  Show();
  Focus(Elsewhere);
  auto Shot = [this] { return platform_detail::GrabPixels(Box); };
  const auto Unchecked = Shot();
  Box->SetChecked(true);
  const auto Checked = Shot();
  // If the two pictures were alike, the comparisons after the window is made anew would prove
  // nothing, so the test stops.
  ASSERT_NE(Unchecked, Checked) << "the window shows the check";

  Box->SetParent(nullptr);  // the window goes; the state stays in the object
  EXPECT_FALSE(Box->HandleAllocated());
  EXPECT_TRUE(Box->Checked());
  Box->SetParent(&Form);
  ProcessEvents();
  EXPECT_EQ(Shot(), Checked);
  Box->RecreateWnd();
  EXPECT_EQ(Shot(), Checked);
  // The recreated window must also follow later changes, not just show the state it began with.
  Box->SetChecked(false);
  EXPECT_EQ(Shot(), Unchecked);
}

TEST_F(CheckBoxTest, TheFocusedBoxMarksItsCaption) {
  auto* Other = Place<TCheckBox>(10, 40);
  Show();
  auto Shot = [this] { return platform_detail::GrabPixels(Box); };
  // Both pictures are taken in the same state, with the focus on the other box and then on this
  // one, so the focus alone accounts for a difference.
  Focus(Other);
  const auto Plain = Shot();
  Focus(Box);
  EXPECT_NE(Shot(), Plain);
}

}  // namespace
