// Controls with their windows: painting through the erase and paint messages, focus, timer
// and mouse messages, re-created windows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProbeControls.h"
#include "platform/classes/Streaming.h"
#include "platform/rtl/SysUtils.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendMouse;
using platform_detail::TMouseAction;

// The probe paints only its 4 x 4 corner, so pixel (20, 20) shows what the erase left: the probe's
// red by default, or the black the image was given when the probe answers the message and draws
// nothing.
TEST(Window, EraseMessageComesBeforeEachPaintAndAnAnswerSuppressesTheErase) {
  for (bool Answer : {false, true}) {
    SCOPED_TRACE(Answer ? "answered" : "default");
    TShownForm Form;
    auto* Probe = new TProbe(&Form);
    Probe->SetParent(&Form);
    Probe->SetColor(clRed);
    Probe->AnswerErase = Answer;
    Form.Show();
    ProcessEvents();
    // Showing the form has already painted the probe; dropping those messages leaves only the ones
    // that the grab causes.
    Probe->Messages.clear();

    TBitmap Image;
    platform_detail::GrabControl(Probe, &Image, clBlack);
    ASSERT_EQ(Image.Width(), 40);
    EXPECT_EQ(Image.Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(Image.Canvas()->Pixels(20, 20), Answer ? clBlack : clRed);

    // Other messages may come in between, so only these two kinds are picked out, and their order
    // is compared.
    std::vector<unsigned> Painting;
    for (unsigned M : Probe->Messages)
      if (M == WM_ERASEBKGND || M == WM_PAINT) Painting.push_back(M);
    EXPECT_EQ(Painting, (std::vector<unsigned>{WM_ERASEBKGND, WM_PAINT}));
  }
}

// A control that paints nothing at all, erase included, with or without WS_EX_TRANSPARENT.
class TBlank : public TCustomControl {
 public:
  // The flag is fixed at construction because CreateParams reads it when the window is made.
  TBlank(TComponent* Owner, bool Transparent) : TCustomControl(Owner), FTransparent(Transparent) {}
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_ERASEBKGND) {
      // A result of 1 says that the erase is done, which keeps the base class from filling the
      // background.
      Message.Result = 1;
      return;
    }
    TCustomControl::Dispatch(Message);
  }

 protected:
  void CreateParams(TCreateParams& Params) override {
    // The base class fills in Params first, and the flag is then added to whatever extended style
    // it chose.
    TCustomControl::CreateParams(Params);
    if (FTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
  }

 private:
  bool FTransparent;
};

TEST(Window, ATransparentWindowShowsItsParentAndTheSiblingsBeneath) {
  TShownForm Form;
  auto* Back = new TPanel(&Form);
  Back->SetParent(&Form);
  Back->SetBounds(0, 0, 200, 100);
  // Without bevel and caption the panel is plain red, so each pixel checked below has only one
  // possible source.
  Back->SetBevelOuter(bvNone);
  Back->SetCaption("");
  Back->SetColor(clRed);
  auto* Beneath = new TProbe(&Form);  // blue in its corner, green elsewhere
  Beneath->SetParent(Back);
  Beneath->SetBounds(100, 0, 40, 30);
  Beneath->SetColor(clLime);
  // Created after Beneath, this window lies in front of it. It spans x 90 to 149 and y 0 to 59 of
  // the panel, so it covers Beneath entirely and some bare panel to its left.
  auto* Clear = new TBlank(&Form, true);
  Clear->SetParent(Back);
  Clear->SetBounds(90, 0, 60, 60);  // over the right part of Beneath and the panel
  auto* Solid = new TBlank(&Form, false);
  Solid->SetParent(Back);
  Solid->SetBounds(10, 10, 30, 30);
  Form.Show();
  ProcessEvents();

  EXPECT_TRUE(GetWindowLong(Clear->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  EXPECT_FALSE(GetWindowLong(Solid->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  // The points are in the panel's coordinates. (101, 1) is (1, 1) in Beneath, inside its blue
  // square, and (120, 20) is (20, 20) there, outside it. (95, 50) is in Clear but clear of
  // Beneath, and (20, 20) is in Solid, where the black of the image stays because neither Solid
  // nor the panel paints there.
  TBitmap Image;
  platform_detail::GrabControl(Back, &Image, clBlack);
  EXPECT_EQ(Image.Canvas()->Pixels(95, 50), clRed);    // the parent, through Clear
  EXPECT_EQ(Image.Canvas()->Pixels(101, 1), clBlue);   // the sibling beneath, through Clear
  EXPECT_EQ(Image.Canvas()->Pixels(120, 20), clLime);  // likewise
  EXPECT_EQ(Image.Canvas()->Pixels(20, 20), clBlack);  // Solid covers the parent: untouched
  EXPECT_EQ(Image.Canvas()->Pixels(5, 5), clRed);
}

TEST(Window, TheWindowsStylesFollowTheControl) {
  TShownForm Form;
  auto* Panel = new TPanel(&Form);
  Panel->SetParent(&Form);
  Panel->SetBounds(10, 10, 80, 60);
  Panel->SetBevelOuter(bvNone);
  Panel->SetCaption("");
  Panel->SetColor(clWhite);
  Form.Show();
  ProcessEvents();
  // The handle is asked for at every call, so the checks still look at the right window if a
  // setter has made it again.
  auto Style = [&] { return GetWindowLong(Panel->Handle(), GWL_STYLE); };
  auto ExStyle = [&] { return GetWindowLong(Panel->Handle(), GWL_EXSTYLE); };
  // With no bevel and no caption, pixel (0, 0) shows either the window's border or the panel's own
  // white.
  auto Corner = [&] {
    TBitmap Image;
    platform_detail::GrabControl(Panel, &Image);
    return Image.Canvas()->Pixels(0, 0);
  };

  EXPECT_FALSE(Style() & WS_TABSTOP);
  Panel->SetTabStop(true);
  EXPECT_TRUE(Style() & WS_TABSTOP);
  EXPECT_EQ(Corner(), clWhite);

  // With Ctl3D on, the single border becomes WS_EX_CLIENTEDGE in place of WS_BORDER. The tab stop
  // set above has to survive the change of style.
  Panel->SetBorderStyle(bsSingle);  // a sunken edge, as Ctl3D is on
  EXPECT_TRUE(ExStyle() & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(Style() & WS_BORDER);
  EXPECT_TRUE(Style() & WS_TABSTOP);
  EXPECT_EQ(ColorToRGB(Corner()), static_cast<TColor>(GetSysColor(COLOR_3DSHADOW)));

  // The border style stays bsSingle; only the way it is drawn changes, so one flag is exchanged
  // for the other and the corner takes the window frame colour.
  Panel->SetCtl3D(false);  // a flat frame
  EXPECT_FALSE(ExStyle() & WS_EX_CLIENTEDGE);
  EXPECT_TRUE(Style() & WS_BORDER);
  EXPECT_EQ(ColorToRGB(Corner()), static_cast<TColor>(GetSysColor(COLOR_WINDOWFRAME)));

  Panel->SetBorderStyle(bsNone);
  EXPECT_FALSE(Style() & WS_BORDER);
  EXPECT_EQ(Corner(), clWhite);
}

TEST(Window, InvalidatingWithoutEraseSendsNoEraseMessageForTheArea) {
  TShownForm Form;
  auto* Probe = new TProbe(&Form);
  Probe->SetParent(&Form);
  Form.Show();
  ProcessEvents();
  struct TCase {
    const char* Name;
    // Each entry is an area to invalidate and whether it is to be erased; a case makes all its
    // requests before any event is handled.
    std::vector<std::pair<TRect, bool>> Areas;
    int Erases;
  };
  // Requests made before the next paint are merged: every case gives one WM_PAINT, and a single
  // request with erase among them is enough for one erase message. Two requests, the first without
  // and the second with erase, thus count 1 and 1.
  const TCase Cases[] = {
      {"without erase", {{Rect(0, 0, 10, 10), false}}, 0},
      {"with erase", {{Rect(0, 0, 10, 10), true}}, 1},
      {"asked again with erase", {{Rect(0, 0, 10, 10), false}, {Rect(0, 0, 10, 10), true}}, 1},
      {"another area with erase", {{Rect(0, 0, 10, 10), false}, {Rect(20, 20, 30, 30), true}}, 1},
      {"the whole window without erase", {{Probe->ClientRect(), false}}, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Probe->Messages.clear();
    for (const auto& [Area, Erase] : C.Areas) Probe->InvalidateRect(Area, Erase);
    ProcessEvents();
    EXPECT_EQ(Probe->Count(WM_PAINT), 1);
    EXPECT_EQ(Probe->Count(WM_ERASEBKGND), C.Erases);
  }

  // A graphic control asks its parent's window, with its own erase flag.
  auto* Shape = new TMouseLog<TGraphicControl>(&Form);
  Shape->SetParent(Probe);
  Shape->SetBounds(5, 5, 10, 10);
  // Putting the shape on the probe may itself cause a paint, which is finished here so that it
  // does not count below.
  ProcessEvents();
  for (bool Erase : {false, true}) {
    Probe->Messages.clear();
    // The rectangle is in the shape's coordinates, so it lies at (5, 5) in the probe. The shape
    // has no window of its own, and the messages are therefore counted on the probe.
    Shape->InvalidateRect(Rect(0, 0, 4, 4), Erase);
    ProcessEvents();
    EXPECT_EQ(Probe->Count(WM_ERASEBKGND), Erase ? 1 : 0);
  }
}

TEST(Window, FocusMessagesReachDispatchAndRaiseEnterAndExit) {
  TShownForm Form;
  auto* A = new TProbe(&Form);
  auto* B = new TProbe(&Form);
  A->SetParent(&Form);
  B->SetParent(&Form);
  // The probes are 40 wide, so at left 50 this one stands clear of the other.
  B->SetLeft(50);
  std::vector<std::string> Events;
  A->OnExit = [&](TObject*) { Events.push_back("A exit"); };
  B->OnEnter = [&](TObject*) { Events.push_back("B enter"); };
  Form.Show();
  A->SetFocus();
  ProcessEvents();
  ASSERT_TRUE(A->Focused());
  // Only what the next focus change sends to A is to be counted. B keeps its messages, so its
  // single WM_SETFOCUS below holds for the whole test.
  A->Messages.clear();

  B->SetFocus();
  ProcessEvents();
  EXPECT_TRUE(B->Focused());
  EXPECT_EQ(A->Count(WM_KILLFOCUS), 1);
  EXPECT_EQ(B->Count(WM_SETFOCUS), 1);
  EXPECT_EQ(Events, (std::vector<std::string>{"A exit", "B enter"}));
  EXPECT_EQ(Form.ActiveControl(), B);
}

TEST(Window, WindowTimerTicksReachDispatch) {
  TShownForm Form;
  auto* Probe = new TProbe(&Form);
  Probe->SetParent(&Form);
  // Without a callback the ticks come as WM_TIMER messages, and the probe notes the timer's id
  // from WParam. The loop that follows handles messages until three have arrived, each of which
  // must carry the id 7.
  ASSERT_EQ(SetTimer(Probe->Handle(), 7, 1, nullptr), 7u);
  while (Probe->TimerIds.size() < 3) Application->HandleMessage();
  EXPECT_TRUE(KillTimer(Probe->Handle(), 7));
  EXPECT_EQ(Probe->TimerIds, (std::vector<std::intptr_t>{7, 7, 7}));
}

TEST(Window, RecreatedWindowKeepsTheControlsState) {
  TShownForm Form;
  auto* Panel = new TPanel(&Form);
  Panel->SetParent(&Form);
  Panel->SetBounds(10, 20, 120, 60);
  Panel->SetColor(clYellow);
  Panel->SetBevelOuter(bvNone);
  Panel->SetCaption("");
  auto* Probe = new TProbe(&Form);
  // The probe is a child of the panel, so making the panel's window again takes the probe's window
  // with it, and the focus that window held has to be restored.
  Probe->SetParent(Panel);
  Probe->SetBounds(50, 10, 40, 30);
  Form.Show();
  Probe->SetFocus();
  ProcessEvents();
  ASSERT_TRUE(Probe->Focused());

  Panel->RecreateWnd();
  ProcessEvents();
  EXPECT_TRUE(Panel->HandleAllocated());
  EXPECT_TRUE(Probe->HandleAllocated());
  EXPECT_EQ(Panel->BoundsRect(), Bounds(10, 20, 120, 60));
  EXPECT_EQ(Probe->Parent(), Panel);
  EXPECT_TRUE(Probe->Focused());

  TBitmap Image;
  platform_detail::GrabControl(Panel, &Image);
  EXPECT_EQ(Image.Width(), 120);
  // (5, 5) is bare panel; (51, 11) is (1, 1) in the probe at (50, 10), inside its blue square.
  EXPECT_EQ(Image.Canvas()->Pixels(5, 5), clYellow);
  EXPECT_EQ(Image.Canvas()->Pixels(51, 11), clBlue);  // the child's window came back too
}

// The fixture is empty and serves only to run the test for two kinds of control: one drawn in its
// parent's window and one with a window of its own.
template <class T>
class MouseCrossing : public testing::Test {};
using MouseControls = testing::Types<TMouseLog<TGraphicControl>, TMouseLog<TCustomControl>>;
TYPED_TEST_SUITE(MouseCrossing, MouseControls);

TYPED_TEST(MouseCrossing, EnterAndLeaveReachTheControlAlsoWhileAButtonIsHeld) {
  TShownForm Form;
  auto* Control = new TypeParam(&Form);
  Control->SetParent(&Form);
  Control->SetBounds(20, 20, 40, 30);
  Form.Show();
  ProcessEvents();

  // Points are in the control's coordinates. It is 40 wide, so x 50 and 60 are outside and 5 is
  // inside. The press captures the pointer, so the moves outside are still heard, after the leave.
  // Once the release has ended the capture, the move to 45 gives a leave and no move.
  SendMouse(Control, TMouseAction::Move, 10, 10);
  SendMouse(Control, TMouseAction::Press, 10, 10);
  SendMouse(Control, TMouseAction::Move, 50, 10);  // off the right edge, button held
  SendMouse(Control, TMouseAction::Move, 60, 40);
  SendMouse(Control, TMouseAction::Move, 5, 5);  // back over it
  SendMouse(Control, TMouseAction::Release, 5, 5);
  SendMouse(Control, TMouseAction::Move, 45, 5);
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"enter", "move 10,10", "down 10,10", "leave",
                                                    "move 50,10", "move 60,40", "enter", "move 5,5",
                                                    "up 5,5", "click", "leave"}));

  // Released away from the control: no click, and no crossing while the pointer is away.
  Control->Log.clear();
  SendMouse(Control, TMouseAction::Move, 10, 10);
  SendMouse(Control, TMouseAction::Press, 10, 10, mbRight);
  SendMouse(Control, TMouseAction::Move, 70, 10, mbRight);
  SendMouse(Control, TMouseAction::Release, 70, 10, mbRight);
  // The pointer had already left when the button came up, so this move adds neither a move nor a
  // second leave.
  SendMouse(Control, TMouseAction::Move, 75, 10);
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"enter", "move 10,10", "down 10,10", "leave",
                                                    "move 70,10", "up 70,10"}));
}

TEST(Window, DisabledGraphicControlLeavesTheMouseToItsParent) {
  TShownForm Form;
  auto* Label = new TMouseLog<TGraphicControl>(&Form);
  Label->SetParent(&Form);
  Label->SetBounds(20, 20, 40, 30);
  Label->SetEnabled(false);
  int FormDowns = 0;
  Form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++FormDowns; };
  Form.Show();
  ProcessEvents();
  // The label only supplies the point here. Being disabled it notes nothing, not even the pointer
  // entering, and the press is counted once by the form beneath it.
  SendMouse(Label, TMouseAction::Press, 5, 5);
  SendMouse(Label, TMouseAction::Release, 5, 5);
  EXPECT_TRUE(Label->Log.empty());
  EXPECT_EQ(FormDowns, 1);
}

// A disabled window, or a window inside a disabled one, hears nothing of the mouse: the press,
// the moves, the release and the wheel go to the nearest enabled window that holds it, at the
// point in that window's client coordinates, as if the disabled windows were not there.
struct TDisabledWindowCase {
  const char* Name;
  bool ControlEnabled;
  bool PanelEnabled;
  std::vector<std::string> Heard;  // by the control, the panel and the form, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; a failing case is then printed by its name.
void PrintTo(const TDisabledWindowCase& Case, std::ostream* Out) { *Out << Case.Name; }

// All three levels write to the one list Heard, so a message delivered twice, or to the wrong
// window, shows up as an extra or different entry. Everything is still enabled when the form is
// shown; the test disables the windows afterwards.
class DisabledWindow : public testing::TestWithParam<TDisabledWindowCase> {
 protected:
  DisabledWindow() {
    Panel->SetParent(&Form);
    Panel->SetBounds(10, 10, 200, 120);
    Control->SetParent(Panel);
    Control->SetBounds(20, 20, 40, 30);
    Note(Control, "control");
    Note(Panel, "panel");
    Note(&Form, "form");
    Form.Show();
    ProcessEvents();
  }

  // Who is captured by value, because the string passed in is a temporary that is gone before any
  // handler runs.
  void Note(TControl* C, const std::string& Who) {
    C->OnMouseDown = [this, Who](TObject*, TMouseButton, TShiftState, int X, int Y) {
      Heard.push_back(Who + " down " + std::to_string(X) + "," + std::to_string(Y));
    };
    C->OnMouseUp = [this, Who](TObject*, TMouseButton, TShiftState, int X, int Y) {
      Heard.push_back(Who + " up " + std::to_string(X) + "," + std::to_string(Y));
    };
    C->OnMouseWheel = [this, Who](TObject*, TShiftState, int Delta, TPoint, bool&) {
      Heard.push_back(Who + " wheel " + std::to_string(Delta));
    };
  }

  TShownForm Form;
  TPanel* Panel = new TPanel(&Form);
  TMouseLog<TCustomControl>* Control = new TMouseLog<TCustomControl>(&Form);
  std::vector<std::string> Heard;
};

TEST_P(DisabledWindow, LeavesTheMouseToTheEnabledWindowHoldingIt) {
  Control->SetEnabled(GetParam().ControlEnabled);
  Panel->SetEnabled(GetParam().PanelEnabled);
  SendMouse(Control, TMouseAction::Move, 5, 5);
  SendMouse(Control, TMouseAction::Press, 5, 5);
  // The pointer moves between press and release, so the two are heard at different points and each
  // is converted on its own. The moves have no handler in Note and show only in the control's log.
  SendMouse(Control, TMouseAction::Move, 8, 6);
  SendMouse(Control, TMouseAction::Release, 8, 6);
  platform_detail::SendWheel(Control, 5, 5, -120);
  EXPECT_EQ(Heard, GetParam().Heard);
  // The control's log also holds enters and moves, so an empty one proves that it heard nothing of
  // the mouse at all. One disabled window, itself or its parent, is enough for that.
  const bool Reached = GetParam().ControlEnabled && GetParam().PanelEnabled;
  EXPECT_EQ(!Control->Log.empty(), Reached) << testing::PrintToString(Control->Log);
}

// The control is at (20, 20) in the panel and the panel at (10, 10) in the form. A press at 5,5 is
// thus 25,25 for the panel and 35,35 for the form, and a release at 8,6 is 28,26 and 38,36. The
// case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Window, DisabledWindow,
    testing::Values(
        TDisabledWindowCase{
            "Enabled", true, true, {"control down 5,5", "control up 8,6", "control wheel -120"}},
        TDisabledWindowCase{"ItselfDisabled",
                            false,
                            true,
                            {"panel down 25,25", "panel up 28,26", "panel wheel -120"}},
        TDisabledWindowCase{"InADisabledParent",
                            true,
                            false,
                            {"form down 35,35", "form up 38,36", "form wheel -120"}},
        TDisabledWindowCase{
            "BothDisabled", false, false, {"form down 35,35", "form up 38,36", "form wheel -120"}}),
    [](const testing::TestParamInfo<TDisabledWindowCase>& Info) { return Info.param.Name; });

TEST(Window, FormCentredOnTheScreenWhenFirstShown) {
  TShownForm Form;
  Form.SetPosition(poScreenCenter);
  Form.SetClientSize(200, 100);
  Form.Show();
  ProcessEvents();
  EXPECT_EQ(Form.ClientWidth(), 200);
  EXPECT_EQ(Form.ClientHeight(), 100);
  // The whole form is centred, frame included, so the outer width and height are used here and not
  // the client size set above.
  EXPECT_EQ(Form.Left(), (Screen->Width() - Form.Width()) / 2);
  EXPECT_EQ(Form.Top(), (Screen->Height() - Form.Height()) / 2);

  // Centring belongs to the first showing only: a place set while the form is hidden is kept when
  // it is shown again.
  Form.Hide();
  Form.SetLeft(10);
  Form.Show();
  ProcessEvents();
  EXPECT_EQ(Form.Left(), 10);
}

// A user who drags the frame of a sizeable form resizes it: the form takes the new size, lays
// its children out again and raises OnResize once for each change.
TEST(Window, AFormResizedByTheUserRaisesOnResize) {
  TShownForm Form;
  Form.SetBorderStyle(bsSizeable);
  Form.SetClientSize(200, 100);
  auto* Bottom = new TPanel(&Form);
  Bottom->SetParent(&Form);
  Bottom->SetAlign(alBottom);
  Bottom->SetHeight(20);
  Form.Show();
  ProcessEvents();
  int Resizes = 0;
  // Attached after the form is shown, so the size changes made while setting up are not counted.
  Form.OnResize = [&Resizes](TObject*) { ++Resizes; };

  platform_detail::ResizeWindowAsUser(&Form, 300, 160);
  EXPECT_EQ(Form.ClientWidth(), 300);
  EXPECT_EQ(Form.ClientHeight(), 160);
  // The panel keeps its height of 20 at the bottom of the new client area: 160 - 20 = 140.
  EXPECT_EQ(Bottom->Top(), 140);
  EXPECT_EQ(Resizes, 1);

  platform_detail::ResizeWindowAsUser(&Form, 300, 160);
  EXPECT_EQ(Resizes, 1) << "no change, no event";
}

// Constraints keep a control's size within their limits however it is set, and a form's also
// when the user drags its frame; a largest size below the smallest lowers the smallest.
TEST(Window, ConstraintsKeepTheSizeWithinTheirLimits) {
  TShownForm Form;
  Form.SetBorderStyle(bsSizeable);
  Form.SetClientSize(200, 100);
  auto* Panel = new TPanel(&Form);
  Panel->SetParent(&Form);
  Panel->SetBounds(0, 0, 60, 30);
  // The width of 60 already lies between the limits, so they change nothing yet. Then 20 is raised
  // to 50 and 100 is cut to 80. A largest width of 40 pulls the smallest down from 50 to 40, and
  // the panel shrinks from 80 to 40 at once.
  Panel->Constraints()->SetMinWidth(50);
  Panel->Constraints()->SetMaxWidth(80);
  Panel->SetWidth(20);
  EXPECT_EQ(Panel->Width(), 50);
  Panel->SetWidth(100);
  EXPECT_EQ(Panel->Width(), 80);
  Panel->Constraints()->SetMaxWidth(40);
  EXPECT_EQ(Panel->Constraints()->MinWidth(), 40);
  EXPECT_EQ(Panel->Width(), 40) << "the bounds follow new limits";
  EXPECT_EQ(Panel->Height(), 30);

  Form.Show();
  ProcessEvents();
  // A form's limits apply to its outer size, while the resizing and the checks below use the
  // client size, so the frame is measured and added to each limit.
  const int FrameWidth = Form.Width() - Form.ClientWidth();
  const int FrameHeight = Form.Height() - Form.ClientHeight();
  Form.Constraints()->SetMinWidth(180 + FrameWidth);
  Form.Constraints()->SetMinHeight(90 + FrameHeight);
  Form.Constraints()->SetMaxWidth(400 + FrameWidth);
  // 100 x 50 is below both smallest sizes and becomes 180 x 90. Next, 900 is cut to 400, while the
  // height of 300 has no upper limit and stays.
  platform_detail::ResizeWindowAsUser(&Form, 100, 50);
  EXPECT_EQ(Form.ClientWidth(), 180);
  EXPECT_EQ(Form.ClientHeight(), 90);
  platform_detail::ResizeWindowAsUser(&Form, 900, 300);
  EXPECT_EQ(Form.ClientWidth(), 400);
  EXPECT_EQ(Form.ClientHeight(), 300) << "no largest height";
  // A size set by the program is held to the same limits as one dragged by the user.
  Form.SetClientSize(60, 60);
  EXPECT_EQ(Form.ClientWidth(), 180);
  EXPECT_EQ(Form.ClientHeight(), 90);
}

// A form that reads its stored layout in its constructor, as a program's forms do.
class TVisibleForm : public TForm {
 public:
  explicit TVisibleForm(TComponent* Owner, int* ShowCount) : TForm(Owner) {
    // Attached before the layout is read, so that a showing caused by its Visible would be counted
    // even inside the constructor. The counter belongs to the caller and has to outlive the form.
    OnShow = [ShowCount](TObject*) { ++*ShowCount; };
    InitLayout();
    // Set after the layout is read, this replaces its Left of 17.
    SetLeft(-1000);  // before the window first appears
  }
  // The name given to the builder is the one the test registers its layout under, and also the
  // type named in the layout's text.
  static const TClassInfo& StaticClass() {
    static const TClassInfo Info =
        TClassBuilder<TVisibleForm>("TVisibleForm", &TForm::StaticClass()).Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

TEST(Window, LayoutThatSetsVisibleShowsTheFormOnceConstructed) {
  // The form reads its layout while it is constructed, so the layout has to be registered first.
  RegisterLayout("TVisibleForm",
                 "object VisibleForm: TVisibleForm\n  Left = 17\n  Visible = True\nend\n");
  int Shown = 0;
  TVisibleForm Form(nullptr, &Shown);
  EXPECT_EQ(Form.Name(), "VisibleForm");
  EXPECT_TRUE(Form.Visible());
  // Visible is already true, but OnShow waits until events are handled, when construction is
  // complete.
  EXPECT_EQ(Shown, 0);
  ProcessEvents();
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Form.Left(), -1000);
}

TEST(Window, ActiveControlHasTheFocusWhenTheFormIsShown) {
  TShownForm Form;
  auto* First = new TProbe(&Form);
  auto* Second = new TProbe(&Form);
  First->SetParent(&Form);
  Second->SetParent(&Form);
  // Without this the first control in tab order would get the focus. First must see no
  // WM_SETFOCUS, so the focus may not even pass through it on the way.
  Form.SetActiveControl(Second);
  Form.Show();
  ProcessEvents();
  EXPECT_TRUE(Second->Focused());
  EXPECT_EQ(Second->Count(WM_SETFOCUS), 1);
  EXPECT_EQ(First->Count(WM_SETFOCUS), 0);
}

TEST(Window, RunShowsTheMainFormAndReturnsWhenItCloses) {
  TForm* Main = nullptr;
  // CreateForm stores the new form in Main, and as the first form created it becomes the main
  // form.
  Application->CreateForm(Main);
  EXPECT_EQ(Application->MainForm(), Main);
  auto* Timer = new TTimer(Main);
  Timer->SetInterval(1);
  bool WasShown = false;
  // The tick arrives inside Run's message loop. Visible is read before Close, which hides the
  // form, and closing the main form is what makes Run return.
  Timer->OnTimer = [&](TObject*) {
    WasShown = Main->Visible();
    Main->Close();
  };
  Application->Run();
  EXPECT_TRUE(WasShown);
  EXPECT_TRUE(Application->Terminated());
  // The form has no automatic owner in this test, so it is deleted here, after which Application
  // must no longer point to it.
  delete Main;
  EXPECT_EQ(Application->MainForm(), nullptr);
  // The run leaves Terminated set on the Application that other tests use as well, so it is
  // started over for them.
  platform_detail::RestartApplication();
}

// The font system names a family after its maker too where two makers' fonts share its name;
// a user knows it by its name alone, once.
TEST(ScreenFonts, NameEachFamilyOnceWithoutItsMaker) {
  // Nine names give six. Both C059 entries lose their tag and merge, and "dejavu sans" merges with
  // the earlier spelling, which is kept. "Tag [x] Sans" stays whole as its bracket is not at the
  // end, and "[Bracketed]" as no name stands before it.
  EXPECT_EQ(platform_detail::FamilyNames({"C059 [UKWN]", "C059 [urw]", "D050000L [URW ]",
                                          "DejaVu Sans", "Nimbus Sans [UKWN]", "dejavu sans",
                                          "Nimbus Sans [URW ]", "Tag [x] Sans", "[Bracketed]"}),
            (std::vector<AnsiString>{"C059", "D050000L", "DejaVu Sans", "Nimbus Sans",
                                     "Tag [x] Sans", "[Bracketed]"}));

  // The same rule is checked on the fonts of the machine at hand. Comparing neighbours is enough
  // to find a name listed twice, ignoring case, because the list is sorted, as the next test
  // checks.
  TStrings* Fonts = Screen->Fonts();
  for (int I = 0; I < Fonts->Count(); ++I) {
    const AnsiString& Name = Fonts->Strings(I);
    EXPECT_FALSE(Name.back() == ']' && Name.find(" [") != AnsiString::npos) << Name;
    if (I > 0) {
      EXPECT_FALSE(AnsiSameText(Fonts->Strings(I - 1), Name)) << Name;
    }
  }
}

TEST(ScreenFonts, ListTheWindowSystemsFamiliesSorted) {
  TStrings* Fonts = Screen->Fonts();
  // An empty list would pass the loop below without a single comparison, so it is ruled out first.
  ASSERT_GT(Fonts->Count(), 0);
  for (int I = 1; I < Fonts->Count(); ++I)
    EXPECT_LE(AnsiCompareText(Fonts->Strings(I - 1), Fonts->Strings(I)), 0) << I;
}

}  // namespace
