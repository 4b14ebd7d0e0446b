// The up-down: its 16-bit range and clamping, a step at the ends with and without Wrap, the
// associate's text in both directions, and the associate going first.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "StandardTestSupport.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using namespace standard_test;

// Drives an up-down control with simulated mouse and key input and checks three results: its
// position, the text of an edit tied to it, and the order of its events. The fixture's two
// handlers write to one log, the first with the position before a step and the second with the
// position after it. A derived fixture puts an edit on the same form and records its text at every
// change. Tests that click or press keys must show the form first, and a test that checks the log
// in a loop clears it before the click.
class UpDownTest : public FormTest {
 protected:
  UpDownTest() {
    Arrows = Place<TUpDown>(200, 10);
    Arrows->OnChanging = [this](TObject* Sender, bool& Allow) {
      EXPECT_EQ(Sender, Arrows);
      Log.push_back("changing " + std::to_string(Arrows->Position()));
      // Setting AllowChange to false makes this handler refuse the step, so the position stays and
      // OnClick does not follow.
      Allow = AllowChange;
    };
    Arrows->OnClick = [this](TObject* Sender, TUDBtnType Button) {
      EXPECT_EQ(Sender, Arrows);
      Log.push_back(std::string(Button == btNext ? "next " : "prev ") +
                    std::to_string(Arrows->Position()));
    };
  }

  // A click on the arrow that moves towards Max (the upper one) or the other.
  void ClickArrow(TUDBtnType Button) {
    // The points lie 3 pixels inside the outer edges, so they follow the control's size. At the
    // default 15 x 22, btNext is clicked at (7, 3) and btPrev at (7, 19); lying flat at 30 x 15
    // they are (27, 7) and (3, 7).
    const bool Vertical = Arrows->Orientation() == udVertical;
    const int X = Vertical ? Arrows->Width() / 2 : (Button == btNext ? Arrows->Width() - 3 : 3);
    const int Y = Vertical ? (Button == btNext ? 3 : Arrows->Height() - 3) : Arrows->Height() / 2;
    ClickAt(Arrows, X, Y);
  }

  // Owned by the form, as Place makes it. A test that deletes it early must also clear this
  // pointer.
  TUpDown* Arrows = nullptr;
  std::vector<std::string> Log;
  bool AllowChange = true;
};

// Other tests build on these defaults: they start at 0 with a step of 1, and take 200 as a number
// outside the range because Max is 100.
TEST_F(UpDownTest, ANewUpDownStepsByOneFrom0To100) {
  EXPECT_EQ(Arrows->Min(), 0);
  EXPECT_EQ(Arrows->Max(), 100);
  EXPECT_EQ(Arrows->Position(), 0);
  EXPECT_EQ(Arrows->Increment(), 1);
  EXPECT_FALSE(Arrows->Wrap());
  EXPECT_EQ(Arrows->Orientation(), udVertical);
  EXPECT_TRUE(Arrows->ArrowKeys());
  EXPECT_TRUE(Arrows->Thousands());
  EXPECT_EQ(Arrows->Associate(), nullptr);
  EXPECT_FALSE(Arrows->TabStop());
  EXPECT_EQ(Arrows->Width(), 15);
  EXPECT_EQ(Arrows->Height(), 22);
}

TEST_F(UpDownTest, ValuesAreCutTo16BitsAndThePositionKeptInTheRange) {
  struct Case {
    int Min, Max, Set, Position;
  };
  // A value is first cut to its low 16 bits, read as signed, and then moved to the nearer end of
  // the range. So 70000 - 65536 gives a Max of 4464, and a position of 5000 ends there.
  const Case Cases[] = {
      {0, 100, 50, 50},           {0, 100, 150, 100}, {0, 100, -5, 0},
      {0, 100, 65536 + 40, 40},   {0, 100, 65535, 0},  // 65535 is -1 in 16 bits
      {-200, 32767, 40000, -200},                      // 40000 is -25536
      {100, 0, 150, 100},         {100, 0, 20, 20},    // Min above Max: the same range
      {0, 70000, 5000, 4464},                          // Max 70000 is 4464
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Min << ".." << C.Max << " set " << C.Set);
    // The range goes in before the position, because SetPosition clamps to the range that stands
    // at that moment.
    Arrows->SetMin(C.Min);
    Arrows->SetMax(C.Max);
    Arrows->SetPosition(C.Set);
    EXPECT_EQ(Arrows->Min(), static_cast<std::int16_t>(C.Min));
    EXPECT_EQ(Arrows->Max(), static_cast<std::int16_t>(C.Max));
    EXPECT_EQ(Arrows->Position(), C.Position);
  }
  // Narrowing moves the position for good: 80 becomes 60 when Max drops to 60, stays 60 when Max
  // returns to 100, and is pushed up to 70 by the new Min.
  Arrows->SetMin(0);
  Arrows->SetMax(100);
  Arrows->SetPosition(80);
  Arrows->SetMax(60);
  EXPECT_EQ(Arrows->Position(), 60) << "a narrower range takes the position along";
  Arrows->SetMax(100);
  Arrows->SetMin(70);
  EXPECT_EQ(Arrows->Position(), 70);
  EXPECT_TRUE(Log.empty()) << "the program's changes raise no event";
}

TEST_F(UpDownTest, AClickStepsTowardsMaxOrMinAndStopsOrGoesRoundAtTheEnds) {
  struct Case {
    int Min, Max, Increment;
    bool Wrap;
    int Start;
    TUDBtnType Button;
    int After;
  };
  // Wrapping counts the range as a ring of Max - Min + 1 values. With 0..10 that is 11, so 9 + 3 =
  // 12 lands on 12 - 11 = 1; with -5..5, -4 - 4 = -8 lands on -8 + 11 = 3. Without Wrap the step
  // is cut short at the end, so 9 + 3 gives 10.
  const Case Cases[] = {
      {0, 10, 1, false, 5, btNext, 6},    {0, 10, 1, false, 5, btPrev, 4},
      {0, 10, 1, false, 10, btNext, 10},  {0, 10, 1, true, 10, btNext, 0},
      {0, 10, 1, true, 0, btPrev, 10},    {0, 10, 3, true, 9, btNext, 1},
      {0, 10, 3, false, 9, btNext, 10},   {-5, 5, 4, true, -4, btPrev, 3},
      {100, 0, 1, false, 50, btNext, 49},  // the next arrow moves towards Max
  };
  Show();
  for (const TUDOrientation Orientation : {udVertical, udHorizontal}) {
    Arrows->SetOrientation(Orientation);
    // The wide shape gives the two arrows room side by side, which is where ClickArrow aims when
    // the control is horizontal.
    if (Orientation == udHorizontal) Arrows->SetBounds(200, 10, 30, 15);
    for (const Case& C : Cases) {
      SCOPED_TRACE(testing::Message()
                   << (Orientation == udVertical ? "vertical " : "horizontal ") << C.Min << ".."
                   << C.Max << " by " << C.Increment << (C.Wrap ? " wrapping" : "") << " from "
                   << C.Start << (C.Button == btNext ? " next" : " prev"));
      Arrows->SetMin(C.Min);
      Arrows->SetMax(C.Max);
      Arrows->SetIncrement(C.Increment);
      Arrows->SetWrap(C.Wrap);
      Arrows->SetPosition(C.Start);
      // Drops what the previous case's click logged; the setters above add nothing themselves.
      Log.clear();
      ClickArrow(C.Button);
      EXPECT_EQ(Arrows->Position(), C.After);
      // A step that cannot move the position, such as next at 10 without Wrap, must raise neither
      // event. Any other step raises OnChanging with the old position and then OnClick with the
      // new one.
      const std::vector<std::string> Expected =
          C.After == C.Start ? std::vector<std::string>{}
                             : std::vector<std::string>{"changing " + std::to_string(C.Start),
                                                        (C.Button == btNext ? "next " : "prev ") +
                                                            std::to_string(C.After)};
      EXPECT_EQ(Log, Expected);
    }
  }
}

TEST_F(UpDownTest, OnChangingMayRefuseAStep) {
  Show();
  Arrows->SetPosition(5);
  AllowChange = false;
  ClickArrow(btNext);
  EXPECT_EQ(Arrows->Position(), 5);
  EXPECT_EQ(Log, std::vector<std::string>{"changing 5"});
}

TEST_F(UpDownTest, HoldingAnArrowRepeatsUntilItIsReleased) {
  Show();
  const int X = Arrows->Width() / 2;
  SendMouse(Arrows, TMouseAction::Move, X, 3);
  SendMouse(Arrows, TMouseAction::Press, X, 3);
  // Checked before any ProcessEvents, so this step comes from the press itself and not from the
  // repeat.
  EXPECT_EQ(Arrows->Position(), 1) << "the press steps at once";
  EXPECT_TRUE(Arrows->ArrowPressed(btNext));
  // Repeats need real time and a running event loop, hence the pumping. A result above 2 means at
  // least two repeats followed the first step.
  const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
  while (std::chrono::steady_clock::now() < Until) {
    ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  SendMouse(Arrows, TMouseAction::Release, X, 3);
  const int Held = Arrows->Position();
  EXPECT_GT(Held, 2);
  EXPECT_FALSE(Arrows->ArrowPressed(btNext));
  // Waits at least 300 ms more, so that a repeat still running after the release would show as a
  // changed position.
  for (int I = 0; I < 30; ++I) {
    ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Arrows->Position(), Held);

  // A press that loses the pointer (to a window that took it) stops too.
  SendMouse(Arrows, TMouseAction::Press, X, Arrows->Height() - 3);
  // Ends the press without a release. Held is above 2, so the one step down leaves Lost at 2 or
  // more, and a stray repeat would still have room to move it.
  Arrows->SetMouseCapture(false);
  const int Lost = Arrows->Position();
  for (int I = 0; I < 80; ++I) {
    ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Arrows->Position(), Lost);
  EXPECT_FALSE(Arrows->ArrowPressed(btPrev));
  SendMouse(Arrows, TMouseAction::Release, X, Arrows->Height() - 3);
}

class AssociateTest : public UpDownTest {
 protected:
  // Runs after the base constructor, so the up-down already exists. The two are not tied together
  // here: each test calls SetAssociate itself, some after setting the range.
  AssociateTest() {
    Edit = Place<TEdit>(20, 40);
    Edit->SetBounds(20, 40, 60, 21);
    Edit->OnChange = [this](TObject*) { Texts.push_back(Edit->Text()); };
  }

  TEdit* Edit = nullptr;
  std::vector<AnsiString> Texts;  // the edit's text at each change
};

TEST_F(AssociateTest, TheUpDownStandsAtTheEditsRightAndKeepsItsTextEqualToThePosition) {
  Arrows->SetPosition(8);
  Arrows->SetAssociate(Edit);
  // The edit spans 20 to 80 across, so the up-down moves from 200 to 80 and takes over the edit's
  // top and its height of 21.
  EXPECT_EQ(Arrows->Left(), 80);
  EXPECT_EQ(Arrows->Top(), 40);
  EXPECT_EQ(Arrows->Height(), 21);
  EXPECT_EQ(Edit->Width(), 60) << "the edit keeps its size";
  EXPECT_EQ(Edit->Text(), "8");
  Arrows->SetPosition(12);
  // One entry comes from SetAssociate, which writes the current position into the edit, and one
  // from SetPosition.
  EXPECT_EQ(Texts, (std::vector<AnsiString>{"8", "12"}));
  Show();
  ClickArrow(btPrev);
  EXPECT_EQ(Edit->Text(), "11");
  Arrows->SetAlignButton(udLeft);
  EXPECT_EQ(Arrows->Left(), 20 - Arrows->Width());
}

TEST_F(AssociateTest, WhatTheUserTypesIsThePositionWhenItIsANumberInTheRange) {
  Arrows->SetMax(50);
  Arrows->SetAssociate(Edit);
  Arrows->SetPosition(10);
  struct Case {
    const char* Typed;
    int Position;       // read while the text stands
    const char* After;  // the text after a click on the next arrow
  };
  // The range is 0..50. An empty text counts as 0, while a leading space, a trailing letter or a
  // number outside the range is refused; the position then stays at 10 and the click makes it 11.
  const Case Cases[] = {
      {"42", 42, "43"}, {"-3", 10, "11"}, {"abc", 10, "11"}, {"500", 10, "11"},
      {"", 0, "1"},     {" 7", 10, "11"}, {"7x", 10, "11"},
  };
  Show();
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << '"' << C.Typed << '"');
    Arrows->SetPosition(10);
    Edit->SetText(C.Typed);
    EXPECT_EQ(Arrows->Position(), C.Position);
    ClickArrow(btNext);
    EXPECT_EQ(Edit->Text(), C.After);
  }
}

// The up-down follows its associate: each number in the range that the text comes to be is the
// position from then on, also while a later text is none, whoever reads it when.
TEST_F(AssociateTest, ATextThatIsNoPositionLeavesTheLastOneThatWas) {
  Arrows->SetAssociate(Edit);
  Arrows->SetPosition(8);
  Show();
  // Nothing reads Position between the two texts, so 28 must be taken over when the text changes
  // and not when somebody asks.
  Edit->SetText("28");  // as a paste puts it there
  Edit->SetText("200");
  EXPECT_EQ(Edit->Text(), "200");
  EXPECT_EQ(Arrows->Position(), 28);

  Focus(Edit);
  Edit->SelectAll();
  SendText("45");  // "4", then "45"
  SendText("0");   // "450"
  SendText("x");
  EXPECT_EQ(Edit->Text(), "450x");
  EXPECT_EQ(Arrows->Position(), 45);
  ClickArrow(btNext);
  EXPECT_EQ(Edit->Text(), "46") << "the step goes on from there";
}

TEST_F(AssociateTest, ThousandsAreGroupedInTheTextAndReadBack) {
  Arrows->SetMax(30000);
  Arrows->SetAssociate(Edit);
  Arrows->SetPosition(1234);
  const AnsiString Grouped = Edit->Text();
  // The separator itself is not checked, just that something stands between "1" and "234", which
  // makes the text longer than four characters.
  ASSERT_GT(Grouped.size(), 4u);
  EXPECT_EQ(Grouped.substr(0, 1), "1");
  EXPECT_EQ(Grouped.substr(Grouped.size() - 3), "234");
  EXPECT_EQ(Arrows->Position(), 1234) << "the grouped text reads back";
  Arrows->SetThousands(false);
  EXPECT_EQ(Edit->Text(), "1234");
  Arrows->SetPosition(-999);
  EXPECT_EQ(Edit->Text(), "0") << "kept in the range";
}

TEST_F(AssociateTest, TheArrowKeysInTheEditStepTheUpDown) {
  Arrows->SetAssociate(Edit);
  Arrows->SetPosition(5);
  Show();
  Focus(Edit);
  SendKey(VK_UP);
  SendKey(VK_UP);
  SendKey(VK_DOWN);
  // Up steps towards Max and down towards Min: 5, 6, 7, then back to 6.
  EXPECT_EQ(Edit->Text(), "6");
  Arrows->SetArrowKeys(false);
  SendKey(VK_UP);
  EXPECT_EQ(Edit->Text(), "6");
}

TEST_F(AssociateTest, EitherMayGoFirst) {
  Arrows->SetAssociate(Edit);
  Show();
  // The up-down must drop its pointer to the edit here, since the click below steps it again and
  // would otherwise write to a deleted control.
  delete Edit;
  EXPECT_EQ(Arrows->Associate(), nullptr);
  ClickArrow(btNext);
  EXPECT_EQ(Arrows->Position(), 1);

  auto* Other = Place<TEdit>(20, 80);
  Arrows->SetAssociate(Other);
  delete Arrows;
  // The fixture's pointer would dangle after the delete. The "1" in Other came from SetAssociate,
  // and the Up key must now leave it alone.
  Arrows = nullptr;
  Focus(Other);
  SendKey(VK_UP);
  EXPECT_EQ(Other->Text(), "1") << "the keys no longer step anything";
}

}  // namespace
