// The check box with label as its owner uses it: the state and its click
// event, the mouse and keyboard on a shown form, the one-way flags, the
// focus, and the stored layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/CheckBoxEx.h"
#include "controls/ControlLibrary.h"
#include "platform/classes/Streaming.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendKey;
using platform_detail::SendMouse;
using platform_detail::TMouseAction;

// Checks the check box with label against the two children it is made of, a platform check box and
// a label. Several of its properties share a name with one of the platform's, so a cast to
// TControl or TWinControl reaches the platform's version and the plain call the control's own. The
// fixture puts the control between two edits on a shown form and records its clicks and any
// message box. The layout tests read a form from text, write it back, and check the published
// properties and the palette entry.
template <class T>
T* ChildOf(const TWinControl* Parent) {
  for (int I = 0; I < Parent->ControlCount(); ++I)
    if (auto* C = dynamic_cast<T*>(Parent->Controls(I))) return C;
  return nullptr;
}

TEST(CheckBoxExNew, IsA64By15OpaqueUncheckedEnabledTabStopWithAnEmptyCaption) {
  // Neither owner nor parent: the defaults hold without a form.
  TCheckBoxEx Box(nullptr);
  EXPECT_EQ(Box.Width(), 64);
  EXPECT_EQ(Box.Height(), 15);
  EXPECT_FALSE(Box.Checked());
  EXPECT_TRUE(Box.Enabled());
  EXPECT_TRUE(Box.TabStop());
  EXPECT_FALSE(Box.Transparent());
  EXPECT_EQ(Box.Caption(), "");
  EXPECT_FALSE(Box.OnClick);
  // The platform's own flags of the outer control.
  EXPECT_FALSE(static_cast<TWinControl&>(Box).TabStop());
  EXPECT_TRUE(static_cast<TControl&>(Box).Enabled());

  // The box fills a 15-pixel column over the full height, the label the rest.
  TCheckBox* Inner = ChildOf<TCheckBox>(&Box);
  TLabel* Label = ChildOf<TLabel>(&Box);
  ASSERT_NE(Inner, nullptr);
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Inner->Owner(), &Box);
  EXPECT_EQ(Label->Owner(), &Box);
  EXPECT_EQ(Inner->BoundsRect(), Rect(0, 0, 15, 15));
  EXPECT_EQ(Label->BoundsRect(), Rect(15, 0, 64, 15));
  EXPECT_TRUE(Inner->TabStop());
  EXPECT_TRUE(Label->WordWrap());

  // Only the outer size changes, and the children follow: the box keeps its 15 pixels, the label
  // takes the remaining 185.
  Box.SetBounds(0, 0, 200, 40);
  EXPECT_EQ(Inner->BoundsRect(), Rect(0, 0, 15, 40));
  EXPECT_EQ(Label->BoundsRect(), Rect(15, 0, 200, 40));
}

TEST(CheckBoxExNew, TheCaptionGoesToBothChildrenAndIsReadFromTheBox) {
  TCheckBoxEx Box(nullptr);
  TCheckBox* Inner = ChildOf<TCheckBox>(&Box);
  TLabel* Label = ChildOf<TLabel>(&Box);
  Box.SetCaption("&Keep capitals");
  EXPECT_EQ(Box.Caption(), "&Keep capitals");
  EXPECT_EQ(Inner->Caption(), "&Keep capitals");
  EXPECT_EQ(Label->Caption(), "&Keep capitals");
  // Read from the box: a text that reaches the box otherwise is the caption.
  Inner->SetCaption("Other");
  EXPECT_EQ(Box.Caption(), "Other");
  // The caption travels only from the control to its children, so writing to the inner box leaves
  // the label as it was.
  EXPECT_EQ(Label->Caption(), "&Keep capitals");
}

// One call of OnClick. Checked is read inside the handler, which shows that the new state is in
// place before the event is raised.
struct TClickSeen {
  TObject* Sender;
  bool Checked;
};

// A check box with label between two edits on a shown form; the first edit
// has the focus.
class CheckBoxExTest : public ::testing::Test {
 protected:
  CheckBoxExTest() {
    // The three controls get their parent in the order Before, Box, After, and the Tab key test
    // relies on that order.
    Form.SetBounds(100, 100, 320, 240);
    Before->SetParent(&Form);
    Before->SetBounds(200, 10, 100, 21);
    Box->SetParent(&Form);
    Box->SetBounds(10, 10, 150, 30);
    Box->SetCaption("Keep words with capitals");
    After->SetParent(&Form);
    After->SetBounds(200, 50, 100, 21);
    Box->OnClick = [this](TObject* Sender) { Clicks.push_back({Sender, Box->Checked()}); };
    // Keeps messages from opening a dialog that would wait for an answer: the text is recorded and
    // IDOK returned at once. The former handler is kept so that it can be put back.
    Previous = SetMessageBoxHandler([this](const AnsiString& Text, const AnsiString&, unsigned) {
      Errors.push_back(Text);
      return IDOK;
    });
    Form.Show();
    Before->SetFocus();
    ProcessEvents();
  }
  ~CheckBoxExTest() override {
    Form.Hide();
    // The handler refers to this fixture, so it must not stay installed after it. It is put back
    // after Hide, so a message raised while hiding still lands in Errors.
    SetMessageBoxHandler(Previous);
  }

  TCheckBox* Inner() const { return ChildOf<TCheckBox>(Box); }
  TLabel* Label() const { return ChildOf<TLabel>(Box); }

  // The coordinates are relative to the outer control, and it takes both press and release to make
  // a click.
  void Click(int X, int Y) {
    SendMouse(Box, TMouseAction::Press, X, Y);
    SendMouse(Box, TMouseAction::Release, X, Y);
    ProcessEvents();
  }
  // The middle of the box's column, which is 15 pixels wide and 30 high.
  void ClickBox() { Click(7, 15); }
  // Any x from 15 on lies on the label.
  void ClickCaption() { Click(80, 8); }

  TForm Form{nullptr};
  TEdit* Before = new TEdit(&Form);
  TCheckBoxEx* Box = new TCheckBoxEx(&Form);
  TEdit* After = new TEdit(&Form);
  std::vector<TClickSeen> Clicks;
  std::vector<AnsiString> Errors;
  TMessageBoxHandler Previous;
};

TEST_F(CheckBoxExTest, AProgramChangeRaisesOnClickOnceAndTheCurrentValueNothing) {
  struct TStep {
    bool Value;
    bool Raises;
  };
  // Raises is true exactly where Value differs from the step before, starting from the unchecked
  // box.
  const TStep Steps[] = {{false, false}, {true, true}, {true, false}, {false, true}, {true, true}};
  for (const TStep& S : Steps) {
    SCOPED_TRACE(testing::Message() << "SetChecked(" << S.Value << ")");
    Clicks.clear();
    Box->SetChecked(S.Value);
    EXPECT_EQ(Box->Checked(), S.Value);
    EXPECT_EQ(Inner()->Checked(), S.Value);
    // Fatal, because the entry is read below.
    ASSERT_EQ(Clicks.size(), S.Raises ? 1u : 0u);
    if (S.Raises) {
      EXPECT_EQ(Clicks[0].Sender, Box);
      EXPECT_EQ(Clicks[0].Checked, S.Value);
    }
  }
  // The platform's click event of the outer control is another one.
  int PlatformClicks = 0;
  static_cast<TControl*>(Box)->OnClick = [&PlatformClicks](TObject*) { ++PlatformClicks; };
  // The steps end with the box checked, so this is a real change. It raises the control's own
  // event, and the platform's must stay silent.
  Box->SetChecked(false);
  EXPECT_EQ(PlatformClicks, 0);
}

TEST_F(CheckBoxExTest, EachUserInputTogglesTheBoxAndRaisesOnClickOnce) {
  enum TInput { BoxClick, CaptionClick, SpaceKey };
  struct TCase {
    const char* Name;
    TInput Input;
  };
  const TCase Cases[] = {
      {"a click on the box", BoxClick},
      {"a click on the caption", CaptionClick},
      {"the space key", SpaceKey},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case starts unchecked. The click this may raise is discarded by the clear before each
    // input.
    Box->SetChecked(false);
    // Takes the focus away from the box, so that finding it there after a click on the caption
    // proves the click moved it.
    Before->SetFocus();
    ProcessEvents();
    if (C.Input == SpaceKey) {
      // The key goes to whatever has the focus, so the inner box needs it first.
      Inner()->SetFocus();
      ProcessEvents();
    }
    // Two inputs in a row: the first checks the box, the second clears it again.
    for (bool Expected : {true, false}) {
      Clicks.clear();
      switch (C.Input) {
        case BoxClick:
          ClickBox();
          break;
        case CaptionClick:
          ClickCaption();
          break;
        case SpaceKey:
          SendKey(VK_SPACE, {}, ' ');
          ProcessEvents();
          break;
      }
      EXPECT_EQ(Box->Checked(), Expected);
      EXPECT_EQ(Inner()->Checked(), Expected);
      ASSERT_EQ(Clicks.size(), 1u);
      EXPECT_EQ(Clicks[0].Sender, Box);
      EXPECT_EQ(Clicks[0].Checked, Expected);
      // A click on the caption gives the box the focus (the test's mouse does not focus
      // what it clicks, as the window system does).
      if (C.Input != BoxClick) {
        EXPECT_TRUE(Inner()->Focused());
      }
    }
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(CheckBoxExTest, EnabledIsTheControlsOwnFlagPassedOnToBothChildren) {
  Box->SetEnabled(false);
  EXPECT_FALSE(Box->Enabled());
  EXPECT_FALSE(Inner()->Enabled());
  EXPECT_FALSE(Label()->Enabled());
  // For the platform the outer control is still enabled.
  EXPECT_TRUE(static_cast<TControl*>(Box)->Enabled());
  EXPECT_TRUE(Box->IsEnabled());

  ClickBox();
  ClickCaption();
  EXPECT_FALSE(Box->Checked());
  EXPECT_TRUE(Clicks.empty());

  // One way: what the children hold is not read back.
  Inner()->SetEnabled(true);
  Label()->SetEnabled(true);
  // Both children are enabled at this point, yet the control still reports the value it was given.
  EXPECT_FALSE(Box->Enabled());
  Box->SetEnabled(true);
  EXPECT_TRUE(Inner()->Enabled());
  EXPECT_TRUE(Label()->Enabled());
  // Shows that enabling reaches the mouse again: this click toggles the box, where the ones above
  // did nothing.
  ClickCaption();
  EXPECT_TRUE(Box->Checked());
  EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(CheckBoxExTest, TabStopsAtTheBoxOnlyAndNeverAtTheOuterControl) {
  struct TCase {
    bool TabStop;
    TWinControl* AfterTab;
  };
  // AfterTab is where Tab leads from Before: to the inner box while it is a stop, otherwise past
  // it to After. The value goes back to true at the end to show that the change can be undone.
  const TCase Cases[] = {{true, Inner()}, {false, After}, {true, Inner()}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "TabStop " << C.TabStop);
    Box->SetTabStop(C.TabStop);
    EXPECT_EQ(Box->TabStop(), C.TabStop);
    EXPECT_EQ(Inner()->TabStop(), C.TabStop);
    EXPECT_FALSE(static_cast<TWinControl*>(Box)->TabStop());
    Before->SetFocus();
    ProcessEvents();
    SendKey(VK_TAB);
    ProcessEvents();
    EXPECT_TRUE(C.AfterTab->Focused());
    EXPECT_FALSE(Box->Focused());
    After->SetFocus();
    ProcessEvents();
    // The same way backwards, starting from After.
    SendKey(VK_TAB, {ssShift});
    ProcessEvents();
    // With the box skipped, Shift+Tab from After must reach Before; otherwise it stops at the
    // inner box.
    EXPECT_TRUE(C.AfterTab == After ? Before->Focused() : Inner()->Focused());
    EXPECT_FALSE(Box->Focused());
  }
  // One way: the box's own flag is not read back.
  Inner()->SetTabStop(true);
  Box->SetTabStop(false);
  EXPECT_FALSE(Inner()->TabStop());
  // The inner flag is now true while the control was told false, and the control keeps its own
  // answer.
  Inner()->SetTabStop(true);
  EXPECT_FALSE(Box->TabStop());
}

TEST_F(CheckBoxExTest, TheFocusGivenToTheControlGoesOnToTheBox) {
  int Enters = 0;
  Box->OnEnter = [&Enters](TObject*) { ++Enters; };
  Box->SetFocus();
  ProcessEvents();
  EXPECT_TRUE(Inner()->Focused());
  EXPECT_FALSE(Box->Focused());
  // The control is entered once, although the focus ends up in its child.
  EXPECT_EQ(Enters, 1);
  EXPECT_EQ(Form.ActiveControl(), Inner());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(CheckBoxExTest, FocusingTheDisabledControlRaisesNoErrorAndLeavesTheFocus) {
  Box->SetEnabled(false);
  // The platform regards the outer control as enabled and the inner box as disabled, so the focus
  // cannot be handed on. That must pass quietly, unlike the invisible control below, which throws.
  EXPECT_NO_THROW(Box->SetFocus());
  ProcessEvents();
  EXPECT_TRUE(Before->Focused());
  EXPECT_FALSE(Inner()->Focused());
  EXPECT_EQ(Form.ActiveControl(), Before);

  // Made the form's active control, the outer control is entered and keeps
  // the focus without an error.
  int Enters = 0;
  Box->OnEnter = [&Enters](TObject*) { ++Enters; };
  // A second way in, which does not go through the control's SetFocus.
  Form.SetActiveControl(Box);
  ProcessEvents();
  EXPECT_FALSE(Inner()->Focused());
  EXPECT_EQ(Enters, 1);
  EXPECT_TRUE(Errors.empty()) << testing::PrintToString(Errors);

  // Enabled again, it takes the focus as before.
  Box->SetEnabled(true);
  Before->SetFocus();
  Box->SetFocus();
  ProcessEvents();
  EXPECT_TRUE(Inner()->Focused());

  // An invisible control refuses the focus as any other does.
  Before->SetFocus();
  Box->SetVisible(false);
  EXPECT_THROW(Box->SetFocus(), EInvalidOperation);
}

// ---------------------------------------------------------------------------
// The stored layout

class TBoxForm : public TForm {
 public:
  explicit TBoxForm(TComponent* Owner) : TForm(Owner) {}
  // Describes the form to the layout reader. The published names WrapBox and WrapBoxClick are
  // those the layout text uses, so they have to stay the same in both. The static local builds the
  // description once.
  static const TClassInfo& StaticClass() {
    static const TClassInfo Info = TClassBuilder<TBoxForm>("TBoxForm", &TForm::StaticClass())
                                       .Creatable()
                                       .Field(PUBLISHED_FIELD(TBoxForm, WrapBox))
                                       .Method(PUBLISHED_METHOD(TBoxForm, WrapBoxClick))
                                       .Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }
  void WrapBoxClick(TObject*) { ++Clicks; }

  // Filled in by the reader from the object of the same name; null until then.
  TCheckBoxEx* WrapBox = nullptr;
  int Clicks = 0;
};

// OnClick stands before Checked, so the handler is already named when the box is checked during
// reading; the test expects no click all the same. The text is also compared with the written
// form, so the order of properties and the indentation count.
const char* const BoxLayout = R"(object BoxForm: TBoxForm
  Left = 10
  Top = 20
  Caption = 'Options'
  ClientHeight = 80
  ClientWidth = 200
  object WrapBox: TCheckBoxEx
    Left = 8
    Top = 8
    Width = 180
    Height = 30
    TabOrder = 0
    OnClick = WrapBoxClick
    Checked = True
    Enabled = False
    TabStop = False
    Transparent = True
    Caption = 'Wrap long lines'
  end
end
)";

TEST(CheckBoxExLayout, IsReadWithoutRaisingOnClickAndWritesOnlyWhatDiffers) {
  RegisterControlLibrary();
  ASSERT_EQ(FindClass("TCheckBoxEx"), &TCheckBoxEx::StaticClass());
  // The class stays registered for the whole process, so a repeated run must not register it
  // again.
  if (!FindClass("TBoxForm")) RegisterClass(TBoxForm::StaticClass());

  auto Form = std::make_unique<TBoxForm>(nullptr);
  ReadComponentRes(BoxLayout, Form.get());
  TCheckBoxEx* Box = Form->WrapBox;
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Form->Clicks, 0);
  // Bounds takes a width and a height, so this is the rectangle from (8, 8) to (188, 38).
  EXPECT_EQ(Box->BoundsRect(), Bounds(8, 8, 180, 30));
  EXPECT_TRUE(Box->Checked());
  EXPECT_TRUE(ChildOf<TCheckBox>(Box)->Checked());
  EXPECT_FALSE(Box->Enabled());
  EXPECT_TRUE(static_cast<TControl*>(Box)->Enabled());
  EXPECT_FALSE(Box->TabStop());
  EXPECT_TRUE(Box->Transparent());
  EXPECT_EQ(Box->Caption(), "Wrap long lines");
  EXPECT_EQ(ChildOf<TLabel>(Box)->Caption(), "Wrap long lines");
  Box->SetChecked(false);
  // Proves that the handler is connected, which gives the count of zero after reading its meaning.
  EXPECT_EQ(Form->Clicks, 1);
  // Restores the state that was read, since the text written next must say Checked = True again.
  Box->SetChecked(true);

  // Written back as it was read: only what differs from the defaults, and not the inner
  // controls, which are the control's business.
  const AnsiString Written = WriteComponentRes(Form.get());
  const AnsiString Layout = BoxLayout;
  // Runs from the WrapBox object to the end of the layout, both closing lines included. Finding it
  // in one piece shows that no inner control was written inside the object and nothing after it.
  const AnsiString Block = Layout.substr(Layout.find("  object WrapBox"));
  EXPECT_NE(Written.find(Block), AnsiString::npos) << Written;

  // Added after the form was written, so it does not appear in the text compared above.
  auto* Plain = new TCheckBoxEx(Form.get());
  Plain->SetName("Plain");
  Plain->SetParent(Form.get());
  const AnsiString PlainText = WriteComponent(Plain);
  for (const char* Absent : {"Checked", "Enabled", "TabStop", "Transparent", "Caption", "Color"})
    EXPECT_EQ(PlainText.find(Absent), AnsiString::npos) << Absent << " in\n" << PlainText;
  // The size is written even when it is the default, unlike the properties listed above.
  EXPECT_NE(PlainText.find("Width = 64"), AnsiString::npos) << PlainText;
}

TEST(CheckBoxExLayout, PublishesThePlatformsPropertiesThenItsOwnInOrder) {
  const TClassInfo& Class = TCheckBoxEx::StaticClass();
  std::vector<AnsiString> Names;
  for (const auto& Prop : Class.Properties()) Names.push_back(Prop->Name());
  // The comparison includes the order. OnClick comes before Checked here as well, which matches
  // the order in the layout text.
  const std::vector<AnsiString> Expected = {
      "Tag",         "Left",       "Top",         "Width",       "Height",
      "OnDragDrop",  "OnDragOver", "OnEndDock",   "OnEndDrag",   "OnEnter",
      "OnExit",      "OnKeyDown",  "OnKeyPress",  "OnKeyUp",     "OnMouseDown",
      "OnMouseMove", "OnMouseUp",  "OnStartDock", "OnStartDrag", "TabOrder",
      "Font",        "ParentFont", "Hint",        "ShowHint",    "ParentShowHint",
      "HelpContext", "Visible",    "Align",       "Anchors",     "OnClick",
      "Checked",     "Enabled",    "TabStop",     "Transparent", "Caption"};
  EXPECT_EQ(Names, Expected);
  // A null result means that the property cannot be set from a layout.
  for (const char* Name : {"Color", "ParentColor", "Cursor", "OnDblClick"})
    EXPECT_EQ(Class.FindProperty(Name), nullptr) << Name;
}

TEST(CheckBoxExLayout, RegisterPutsTheControlOnThePaletteAdditional) {
  Checkboxex::Register();
  const auto Entries = Palette();
  // Looks for the entry anywhere in the palette, so it does not matter what else has been
  // registered in the same process.
  EXPECT_NE(std::find(Entries.begin(), Entries.end(), TPaletteEntry{"Additional", "TCheckBoxEx"}),
            Entries.end());
}

}  // namespace
