/*
 * Checks how a link label colours itself and when it asks for its address to be opened, as the
 * mouse, an access key or an accessible action reaches it. The fixture replaces the handler for
 * open requests, so a request from its own label or from one on a form ends up in Opened. Some
 * tests pass messages straight to the fixture's label through Send; others show real forms and
 * drive the pointer over them. The handler is shared beyond one test, so the fixture keeps the
 * former one and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/HyperLbl.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/WinApi.h"

namespace {

struct TOpenRequest {
  AnsiString Verb;
  AnsiString File;
};

// Records the addresses the label asks the desktop to open, instead of
// opening them.
class HyperLabelTest : public ::testing::Test {
 protected:
  HyperLabelTest() {
    // The handler refers to this fixture through its captured pointer, so it must not stay
    // installed after the fixture is gone.
    Previous = SetShellOpenHandler([this](const AnsiString& Verb, const AnsiString& File) {
      Opened.push_back({Verb, File});
      return true;
    });
    Label->SetURL("https://example.org/words");
  }
  ~HyperLabelTest() override { SetShellOpenHandler(Previous); }

  enum TStep { Enter, Leave, Down, Up };

  // Delivers a step as the platform does: enter and leave as messages, the
  // buttons as mouse messages of Button.
  void Send(TStep Step, TMouseButton Button = mbLeft) {
    // The three arrays are indexed by TMouseButton, so their order has to be that of mbLeft,
    // mbRight and mbMiddle. For mbRight, index 1, a press is WM_RBUTTONDOWN with MK_RBUTTON.
    static constexpr unsigned DownMsg[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr unsigned UpMsg[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr unsigned Keys[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    const std::intptr_t At = MakeMouseLParam(3, 4);
    switch (Step) {
      case Enter:
        Label->Perform(CM_MOUSEENTER, 0, 0);
        break;
      case Leave:
        Label->Perform(CM_MOUSELEAVE, 0, 0);
        break;
      case Down:
        Label->Perform(DownMsg[Button], Keys[Button], At);
        break;
      case Up:
        // The key state is 0 because a button that has just gone up no longer counts as held in
        // its own message.
        Label->Perform(UpMsg[Button], 0, At);
        break;
    }
  }

  // The label shows its state through the colour of its own font, so this is the colour to check
  // after each step.
  TColor Colour() const { return Label->Font()->Color(); }

  std::unique_ptr<THyperLabel> Label = std::make_unique<THyperLabel>(nullptr);
  std::vector<TOpenRequest> Opened;
  TShellOpenHandler Previous;
};

TEST_F(HyperLabelTest, StartsAsAnUnderlinedNavyLinkWithTheHandCursor) {
  // A label of its own, because the fixture has already given an address to Label.
  THyperLabel Fresh(nullptr);
  EXPECT_EQ(Fresh.Font()->Color(), clNavy);
  EXPECT_EQ(Fresh.Font()->Style(), TFontStyles{fsUnderline});
  EXPECT_EQ(Fresh.Cursor(), crHandPoint);
  EXPECT_EQ(Fresh.HyperColour(), clBlue);
  EXPECT_EQ(Fresh.PressedColour(), clRed);
  EXPECT_EQ(Fresh.URL(), "");
}

TEST_F(HyperLabelTest, ColoursAndOpensAsTheMouseGoes) {
  struct TCheckedStep {
    TStep Step;
    // The colour expected right after this step, before the next one is sent.
    TColor After;
  };
  struct TCase {
    const char* Name;
    TMouseButton Button;
    AnsiString URL;
    std::vector<TCheckedStep> Steps;
    std::size_t Opens;
  };
  const AnsiString Address = "https://example.org/words";
  // The press is remembered while the pointer is away: coming back with the button held gives red
  // at once, not blue, and the release then opens. A release while the pointer is outside opens
  // nothing and leaves the colour navy. An empty address changes the colours as usual but makes no
  // request.
  const std::vector<TCase> Cases = {
      {"hover", mbLeft, Address, {{Enter, clBlue}, {Leave, clNavy}}, 0},
      {"left click", mbLeft, Address, {{Enter, clBlue}, {Down, clRed}, {Up, clBlue}}, 1},
      {"right click", mbRight, Address, {{Enter, clBlue}, {Down, clRed}, {Up, clBlue}}, 1},
      {"middle click", mbMiddle, Address, {{Enter, clBlue}, {Down, clRed}, {Up, clBlue}}, 1},
      {"click, then leave",
       mbLeft,
       Address,
       {{Enter, clBlue}, {Down, clRed}, {Up, clBlue}, {Leave, clNavy}},
       1},
      {"press, leave, release",
       mbLeft,
       Address,
       {{Enter, clBlue}, {Down, clRed}, {Leave, clNavy}, {Up, clNavy}},
       0},
      {"press, leave, come back, release",
       mbLeft,
       Address,
       {{Enter, clBlue}, {Down, clRed}, {Leave, clNavy}, {Enter, clRed}, {Up, clBlue}},
       1},
      {"click with an empty address",
       mbLeft,
       "",
       {{Enter, clBlue}, {Down, clRed}, {Up, clBlue}},
       0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A new label for each case, so that no hover or pressed state is carried over from the steps
    // of the case before.
    Label = std::make_unique<THyperLabel>(nullptr);
    Label->SetURL(C.URL);
    Opened.clear();
    for (std::size_t I = 0; I < C.Steps.size(); ++I) {
      Send(C.Steps[I].Step, C.Button);
      EXPECT_EQ(Colour(), C.Steps[I].After) << "after step " << I + 1;
    }
    ASSERT_EQ(Opened.size(), C.Opens);
    for (const TOpenRequest& R : Opened) {
      EXPECT_EQ(R.Verb, "Open");
      EXPECT_EQ(R.File, C.URL);
    }
  }
}

TEST_F(HyperLabelTest, LeavingGivesBackTheColourTheProgramSetBeforeTheMouseEntered) {
  // The resting colour is set to something other than the initial navy, so a label that went back
  // to a fixed colour on leaving would fail. The pointer leaves while the button is down, and the
  // later release must neither recolour the label nor open the address.
  Label->Font()->SetColor(clGreen);
  Label->SetHyperColour(clPurple);
  Label->SetPressedColour(clMaroon);

  Send(Enter);
  EXPECT_EQ(Colour(), clPurple);
  Send(Down);
  EXPECT_EQ(Colour(), clMaroon);
  Send(Leave);
  EXPECT_EQ(Colour(), clGreen);
  Send(Up);
  EXPECT_EQ(Colour(), clGreen);
  EXPECT_TRUE(Opened.empty());
}

TEST_F(HyperLabelTest, OwnerMouseEventsFollowTheLabelsOwnHandling) {
  std::vector<TColor> SeenOnDown;
  std::size_t OpenedBeforeUp = 0;
  int Enters = 0;
  // The colour is read inside the event: red there means that the label has already handled the
  // press when its owner hears of it.
  Label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    SeenOnDown.push_back(Colour());
  };
  Label->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
    // A count of 1 at this point shows that the address was opened before the owner's OnMouseUp
    // ran.
    OpenedBeforeUp = Opened.size();
  };
  // Enter and leave are counted together and the sum has to stay 0: the label handles these two
  // messages without raising the owner's events.
  Label->OnMouseEnter = [&](TObject*) { ++Enters; };
  Label->OnMouseLeave = [&](TObject*) { ++Enters; };

  Send(Enter);
  Send(Down, mbRight);
  Send(Up, mbRight);
  Send(Leave);

  EXPECT_EQ(SeenOnDown, std::vector<TColor>{clRed});
  EXPECT_EQ(OpenedBeforeUp, 1u);
  EXPECT_EQ(Enters, 0);
}

// The same rules with the pointer driven over a shown window.
TEST_F(HyperLabelTest, OnAShownFormOnlyAReleaseOverTheLabelOpens) {
  TForm Form(nullptr);
  Form.SetClientSize(200, 100);
  auto* Link = new THyperLabel(&Form);
  Link->SetParent(&Form);
  Link->SetBounds(20, 20, 120, 16);
  Link->SetCaption("Example");
  Link->SetURL("https://example.org/");
  Form.Show();
  platform_detail::ProcessEvents();
  using platform_detail::TMouseAction;

  platform_detail::SendMouse(Link, TMouseAction::Move, 5, 5);
  EXPECT_EQ(Link->Font()->Color(), clBlue);
  platform_detail::SendMouse(Link, TMouseAction::Press, 5, 5);
  // The position is relative to the label, which is 120 by 16 and lies at 20, 20. The point 150,
  // 60 is therefore outside it but at 170, 80 on the form, still inside the client area of 200 by
  // 100.
  platform_detail::SendMouse(Link, TMouseAction::Move, 150, 60);
  EXPECT_EQ(Link->Font()->Color(), clNavy);
  platform_detail::SendMouse(Link, TMouseAction::Release, 150, 60);
  EXPECT_TRUE(Opened.empty());
  EXPECT_EQ(Link->Font()->Color(), clNavy);

  // A second round with the right button, after a press that was released outside, checks that the
  // abandoned press leaves nothing behind.
  platform_detail::SendMouse(Link, TMouseAction::Move, 6, 6);
  platform_detail::SendMouse(Link, TMouseAction::Press, 6, 6, mbRight);
  EXPECT_EQ(Link->Font()->Color(), clRed);
  platform_detail::SendMouse(Link, TMouseAction::Release, 6, 6, mbRight);
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0].File, "https://example.org/");
  EXPECT_EQ(Link->Font()->Color(), clBlue);
  Form.Hide();
}

// The about box's path: a speed button's click opens a modal form that holds the link, while
// the button's release is still being handled. The pointer is free by then, so the link hears
// the pointer enter and opens on the first click.
TEST_F(HyperLabelTest, InAModalFormOpenedByASpeedButtonTheFirstClickOpens) {
  using platform_detail::SendMouse;
  using platform_detail::TMouseAction;
  TForm Main(nullptr);
  Main.SetBounds(100, 100, 300, 200);
  auto* Button = new TSpeedButton(&Main);
  Button->SetParent(&Main);
  Button->SetBounds(10, 10, 23, 22);
  Main.Show();
  platform_detail::ProcessEvents();

  std::vector<TColor> Seen;
  Button->OnClick = [&](TObject*) {
    TForm Box(nullptr);
    Box.SetBounds(150, 150, 200, 100);
    auto* Link = new THyperLabel(&Box);
    Link->SetParent(&Box);
    Link->SetBounds(20, 20, 120, 16);
    Link->SetCaption("Example");
    Link->SetURL("https://example.org/");
    // ShowModal does not return until the box closes, so the user's part has to run from the box's
    // own event loop. The timer provides that.
    auto* User = new TTimer(&Box);
    User->SetInterval(1);
    User->OnTimer = [&](TObject*) {
      // Switched off first, so that the timer cannot fire again while the mouse input below is
      // handled.
      User->SetEnabled(false);
      SendMouse(Link, TMouseAction::Move, 5, 5);
      Seen.push_back(Link->Font()->Color());
      SendMouse(Link, TMouseAction::Press, 5, 5);
      SendMouse(Link, TMouseAction::Release, 5, 5);
      Seen.push_back(Link->Font()->Color());
      SendMouse(Link, TMouseAction::Move, 150, 60);
      Seen.push_back(Link->Font()->Color());
      // Ends ShowModal. Without it the click handler, and with it the test, would never return.
      Box.SetModalResult(mrOk);
    };
    Box.ShowModal();
  };
  SendMouse(Button, TMouseAction::Move, 5, 5);
  SendMouse(Button, TMouseAction::Press, 5, 5);
  SendMouse(Button, TMouseAction::Release, 5, 5);

  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0].File, "https://example.org/");
  // Blue on entering, blue again after the click, and navy once the pointer has moved off the
  // link.
  EXPECT_EQ(Seen, (std::vector<TColor>{clBlue, clBlue, clNavy}));
}

}  // namespace

namespace {

// The keyboard and assistive technology reach the link without the mouse.
TEST_F(HyperLabelTest, ItsAccessKeyAndItsJumpActionOpenTheAddress) {
  Label->SetCaption("&Words");
  // The access key is found without regard to case: 'w' matches the marked W of the caption. The
  // result 1 means that the key was taken, 0 that it was not.
  EXPECT_EQ(Label->Perform(CM_DIALOGCHAR, 'w', 0), 1);
  EXPECT_EQ(Label->Perform(CM_DIALOGCHAR, 'x', 0), 0);
  EXPECT_TRUE(Label->DoAccessibleAction(aaJump));
  // One request from the key and one from the jump action; the 'x' between them added none.
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[0].File, "https://example.org/words");
  EXPECT_EQ(Opened[1].File, "https://example.org/words");

  Opened.clear();
  Label->SetEnabled(false);
  EXPECT_EQ(Label->Perform(CM_DIALOGCHAR, 'w', 0), 0);
  EXPECT_FALSE(Label->DoAccessibleAction(aaJump));
  // Enabled again before the accelerator is switched off, so that the last check depends on
  // ShowAccelChar alone. With it off, the ampersand is plain text and marks no key.
  Label->SetEnabled(true);
  Label->SetShowAccelChar(false);
  EXPECT_EQ(Label->Perform(CM_DIALOGCHAR, 'w', 0), 0);
  EXPECT_TRUE(Opened.empty());
}

}  // namespace
