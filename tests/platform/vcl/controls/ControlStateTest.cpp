// Controls as plain objects: their state, alignment, ownership and stored layouts, without
// any window.

#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/Streaming.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Owner decides who destroys the panel and Parent decides where it is shown; they may differ, and
// Owner may be null. Without the outer bevel the children get the whole area, so the expected
// numbers need no allowance for it.
TPanel* NewPanel(TComponent* Owner, TWinControl* Parent, TRect Bounds) {
  auto* Panel = new TPanel(Owner);
  Panel->SetBevelOuter(bvNone);
  Panel->SetParent(Parent);
  Panel->SetBoundsRect(Bounds);
  return Panel;
}

// Top and bottom are served first and take the full width of 200, then left and right share the
// height between them, 10 to 80. The client child gets the rest: 30 to 160 across and 10 to 80
// down.
TEST(ControlState, ChildrenAlignInTheClassicOrderWithoutAWindow) {
  TForm Form(nullptr);
  TPanel* Parent = NewPanel(&Form, &Form, Bounds(0, 0, 200, 100));
  // In the rows, Bounds takes left, top, width and height, while Rect takes left, top, right and
  // bottom.
  struct Row {
    TAlign Align;
    TRect Initial;
    TRect Expected;
  };
  // Client last: it takes what the others leave, whatever its place in the list.
  const Row Rows[] = {
      {alClient, Bounds(5, 5, 1, 1), Rect(30, 10, 160, 80)},
      {alTop, Bounds(0, 0, 50, 10), Rect(0, 0, 200, 10)},
      {alBottom, Bounds(0, 0, 50, 20), Rect(0, 80, 200, 100)},
      {alLeft, Bounds(0, 0, 30, 5), Rect(0, 10, 30, 80)},
      {alRight, Bounds(0, 0, 40, 5), Rect(160, 10, 200, 80)},
      {alNone, Bounds(3, 4, 5, 6), Bounds(3, 4, 5, 6)},
  };
  std::vector<TControl*> Children;
  for (const Row& R : Rows) {
    auto* Child = new TPanel(&Form);
    Child->SetBoundsRect(R.Initial);
    Child->SetAlign(R.Align);
    // The parent comes last, so each child joins with its alignment already set and the parent has
    // to place those already there again.
    Child->SetParent(Parent);
    Children.push_back(Child);
  }
  // Checked in a second loop because a child's place is final only when all its siblings have
  // joined.
  for (size_t I = 0; I < Children.size(); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Children[I]->BoundsRect(), Rows[I].Expected);
  }
  // All this placing must not have created a window.
  EXPECT_FALSE(Parent->HandleAllocated());

  // The parent's new size and a hidden child both re-align the rest.
  Parent->SetBounds(0, 0, 300, 150);
  // Child 1 is the top one. Hidden, it gives its 10 pixels back, so the client child spans 0 to
  // 150 - 20 = 130 down and 30 to 300 - 40 = 260 across.
  Children[1]->Hide();
  EXPECT_EQ(Children[0]->BoundsRect(), Rect(30, 0, 260, 130));
  EXPECT_EQ(Children[2]->BoundsRect(), Rect(0, 130, 300, 150));
  EXPECT_EQ(Children[4]->BoundsRect(), Rect(260, 0, 300, 130));
}

// The parent keeps its default outer bevel here, unlike the panels from NewPanel. The inset is 1 +
// 3 + 1 = 5 on each side, which leaves 5 to 95 across and 5 to 45 down.
TEST(ControlState, PanelBevelsShrinkTheAlignedArea) {
  TForm Form(nullptr);
  auto* Parent = new TPanel(&Form);
  Parent->SetParent(&Form);
  Parent->SetBounds(0, 0, 100, 50);
  Parent->SetBevelInner(bvLowered);
  Parent->SetBorderWidth(3);
  auto* Child = new TPanel(&Form);
  Child->SetAlign(alClient);
  Child->SetParent(Parent);
  // Outer and inner bevel of one pixel each, and the border between them.
  EXPECT_EQ(Child->BoundsRect(), Rect(5, 5, 95, 45));
}

// Enabled and Visible report the control's own setting, while IsEnabled and Showing also need
// every parent up to the form to agree. Changing a parent therefore leaves the label's own
// settings untouched.
TEST(ControlState, EnabledAndShowingFollowTheParents) {
  TForm Form(nullptr);
  TPanel* Outer = NewPanel(&Form, &Form, Bounds(0, 0, 100, 100));
  TPanel* Inner = NewPanel(&Form, Outer, Bounds(0, 0, 50, 50));
  auto* Label = new TLabel(&Form);
  Label->SetParent(Inner);

  EXPECT_TRUE(Label->IsEnabled());
  Outer->SetEnabled(false);
  EXPECT_TRUE(Label->Enabled());
  EXPECT_FALSE(Label->IsEnabled());
  Outer->SetEnabled(true);

  EXPECT_FALSE(Label->Showing());  // the form is not shown
  Form.SetVisible(true);
  EXPECT_TRUE(Label->Showing());
  Inner->Hide();
  EXPECT_TRUE(Label->Visible());
  EXPECT_FALSE(Label->Showing());
  Form.Hide();
}

TEST(ControlState, ChildFollowsItsParentsFontUntilItsOwnChanges) {
  TForm Form(nullptr);
  auto* Label = new TLabel(&Form);
  Label->SetParent(&Form);
  Form.Font()->SetName("Courier");
  EXPECT_EQ(Label->Font()->Name(), "Courier");
  EXPECT_TRUE(Label->ParentFont());

  // Any change to the label's own font cuts the link to the parent, even one that leaves the name
  // alone. The label keeps the rest of what it had inherited, so it stays at Courier when the form
  // goes to Times.
  Label->Font()->SetColor(clRed);
  EXPECT_FALSE(Label->ParentFont());
  Form.Font()->SetName("Times");
  EXPECT_EQ(Label->Font()->Name(), "Courier");

  // Restoring the link takes over the parent's present font at once, without waiting for its next
  // change.
  Label->SetParentFont(true);
  EXPECT_EQ(Label->Font()->Name(), "Times");
}

TEST(ControlState, DestroyingAParentLeavesTheChildrenItDoesNotOwn) {
  TForm Form(nullptr);
  // The panel has no owner, so the test deletes it itself. The label inside belongs to the form
  // and must outlive the panel, left without a parent.
  auto* Panel = NewPanel(nullptr, &Form, Bounds(0, 0, 10, 10));
  auto* Label = new TLabel(&Form);
  Label->SetParent(Panel);
  delete Panel;
  EXPECT_EQ(Label->Parent(), nullptr);
  EXPECT_EQ(Form.ControlCount(), 0);
  Label->SetCaption("still here");

  // The owner destroys what it owns; a destroyed control leaves its parent.
  Label->SetParent(&Form);
  EXPECT_EQ(Form.ControlCount(), 1);
  // Destroying the owned label must also take it out of the form's list of children, or the form
  // would keep a dangling pointer.
  Form.DestroyComponents();
  EXPECT_EQ(Form.ControlCount(), 0);
  EXPECT_EQ(Form.ComponentCount(), 0);
}

TEST(ControlState, ReferencesToADestroyedControlAreCleared) {
  TForm Form(nullptr);
  auto* Label = new TLabel(&Form);
  auto* Target = new TButton(&Form);
  Target->SetParent(&Form);
  Label->SetFocusControl(Target);
  Form.SetActiveControl(Target);
  // Both the label and the form refer to the button by pointer at this moment, and its destruction
  // has to reset both.
  delete Target;
  EXPECT_EQ(Label->FocusControl(), nullptr);
  EXPECT_EQ(Form.ActiveControl(), nullptr);
}

TEST(ControlState, TabOrderIsThePlaceAmongTheSiblings) {
  TForm Form(nullptr);
  TButton* A = new TButton(&Form);
  TButton* B = new TButton(&Form);
  TButton* C = new TButton(&Form);
  for (TButton* Button : {A, B, C}) Button->SetParent(&Form);
  EXPECT_EQ(A->TabOrder(), 0);
  EXPECT_EQ(C->TabOrder(), 2);
  // Moving C to the front shifts the others back without changing their order: A, B, C becomes C,
  // A, B.
  C->SetTabOrder(0);
  EXPECT_EQ(Form.TabList(), (std::vector<TWinControl*>{C, A, B}));
  // A position past the end means the last place, so C, A, B becomes C, B, A.
  A->SetTabOrder(99);
  EXPECT_EQ(Form.TabList(), (std::vector<TWinControl*>{C, B, A}));
  // A control without a parent has no siblings to be placed among, which is reported as -1.
  EXPECT_EQ(TButton(nullptr).TabOrder(), -1);
}

// The key is reported in upper case whatever the caption has. A doubled ampersand stands for one
// literal ampersand and marks no key, and a trailing one marks nothing and is dropped.
TEST(ControlState, AccessKeysOfCaptions) {
  struct Row {
    const char* Caption;
    char Hotkey;
    const char* Stripped;
  };
  const Row Rows[] = {{"&Input:", 'I', "Input:"},
                      {"Mi&nimum", 'N', "Minimum"},
                      {"Fish && &Chips", 'C', "Fish & Chips"},
                      {"None", 0, "None"},
                      {"Trailing&", 0, "Trailing"},
                      {"&&", 0, "&"}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Caption);
    EXPECT_EQ(GetHotkey(R.Caption), R.Hotkey);
    EXPECT_EQ(StripHotkey(R.Caption), R.Stripped);
    // Captions without a key are skipped, since there is no character to try.
    if (R.Hotkey) {
      EXPECT_TRUE(IsAccel(static_cast<unsigned>(R.Hotkey), R.Caption));
      // Adding 'a' - 'A', which is 32, turns the upper-case key into its lower-case form: 'I'
      // becomes 'i'.
      EXPECT_TRUE(IsAccel(static_cast<unsigned>(R.Hotkey + ('a' - 'A')), R.Caption));
    }
  }
  EXPECT_FALSE(IsAccel('X', "&Input"));
}

TEST(ControlState, LabelSizesItselfToItsCaption) {
  TForm Form(nullptr);
  auto* Label = new TLabel(&Form);
  Label->SetParent(&Form);
  Label->SetCaption("Short");
  const int ShortWidth = Label->Width();
  Label->SetCaption("A much longer caption");
  EXPECT_GT(Label->Width(), ShortWidth);
  EXPECT_GT(Label->Height(), 0);

  Label->SetAlignment(taRightJustify);
  // With right alignment the right edge is the fixed one, so a shorter caption must move Left and
  // not only reduce Width.
  const int Right = Label->Left() + Label->Width();
  Label->SetCaption("Short");
  EXPECT_EQ(Label->Left() + Label->Width(), Right);

  // Auto-sizing goes off before the bounds are set; otherwise the label would fit itself to the
  // caption again.
  Label->SetAutoSize(false);
  Label->SetBounds(0, 0, 45, 17);
  Label->SetCaption("A caption that does not fit");
  EXPECT_EQ(Label->BoundsRect(), Bounds(0, 0, 45, 17));
}

// The box ends at the farthest right and bottom edges of its visible children: 168 + 20 = 188
// across and the larger of 21 and 24 down. Its own corner stays at 5,5.
TEST(ControlState, AutoSizedContainerEnclosesItsVisibleChildren) {
  TCustomControl Box(nullptr);
  Box.SetBounds(5, 5, 10, 10);
  auto* Wide = new TPanel(&Box);
  Wide->SetParent(&Box);
  Wide->SetBounds(0, 0, 164, 21);
  auto* Tall = new TPanel(&Box);
  Tall->SetParent(&Box);
  Tall->SetBounds(168, 0, 20, 24);
  auto* Hidden = new TPanel(&Box);
  Hidden->SetParent(&Box);
  Hidden->SetBounds(0, 0, 500, 500);
  Hidden->Hide();

  Box.SetAutoSize(true);
  EXPECT_EQ(Box.BoundsRect(), Bounds(5, 5, 188, 24));
  // The right edge is now 200 + 20 = 220; the height is still Tall's 24.
  Tall->SetLeft(200);  // a child that moves takes the edge with it
  EXPECT_EQ(Box.BoundsRect(), Bounds(5, 5, 220, 24));
  Hidden->Show();
  EXPECT_EQ(Box.BoundsRect(), Bounds(5, 5, 500, 500));
  // Deleting the child removes it from the box, which shrinks back to what the remaining two need.
  delete Hidden;
  EXPECT_EQ(Box.BoundsRect(), Bounds(5, 5, 220, 24));

  // A child aligned to the top follows the width, so only its height counts.
  auto* Top = new TPanel(&Box);
  Top->SetParent(&Box);
  Top->SetHeight(30);
  // The width still comes from Tall's edge at 220 and Top stretches to it, while Top's height of
  // 30 exceeds 24 and sets the box's height.
  Top->SetAlign(alTop);
  EXPECT_EQ(Box.Width(), 220);
  EXPECT_EQ(Top->Width(), 220);
  EXPECT_EQ(Box.Height(), 30);
  delete Wide;
  delete Tall;
  delete Top;
}

// The child starts just inside the two-pixel bevel, and the same bevel is added beyond it: 2 + 50
// + 2 = 54 and 2 + 20 + 2 = 24.
TEST(ControlState, AutoSizedPanelKeepsItsBevelsAroundTheChildren) {
  TPanel Panel(nullptr);
  Panel.SetBevelOuter(bvRaised);
  Panel.SetBevelWidth(2);
  auto* Child = new TPanel(&Panel);
  Child->SetParent(&Panel);
  Child->SetBounds(2, 2, 50, 20);
  Panel.SetAutoSize(true);
  EXPECT_EQ(Panel.Width(), 54);
  EXPECT_EQ(Panel.Height(), 24);
  delete Child;
}

// A form whose layout is written and read back.
class TLayoutForm : public TForm {
 public:
  // The constructor reads no layout, so the test can fill one form from its own text and another
  // from the written text.
  explicit TLayoutForm(TComponent* Owner) : TForm(Owner) {}
  // The class information is built once, at the first call. The field and method names listed here
  // are what the reader matches against the layout: an object named OkButton fills that pointer,
  // and OnClick = OkButtonClick finds the handler.
  static const TClassInfo& StaticClass() {
    static const TClassInfo Info = TClassBuilder<TLayoutForm>("TLayoutForm", &TForm::StaticClass())
                                       .Creatable()
                                       .Field(PUBLISHED_FIELD(TLayoutForm, OkButton))
                                       .Field(PUBLISHED_FIELD(TLayoutForm, NameLabel))
                                       .Method(PUBLISHED_METHOD(TLayoutForm, OkButtonClick))
                                       .Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }
  void OkButtonClick(TObject*) { ++Clicks; }

  // Null until a layout is read. The names must match the objects in LayoutText, or the pointers
  // are not filled.
  TButton* OkButton = nullptr;
  TLabel* NameLabel = nullptr;
  int Clicks = 0;
};

// NameLabel refers to OkButton before the text has defined it, so the reader can settle that
// reference only once the button exists. The label stores no colour and takes the panel's.
const char* const LayoutText = R"(object LayoutForm: TLayoutForm
  Left = 10
  Top = 20
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Layout'
  ClientHeight = 120
  ClientWidth = 240
  Position = poScreenCenter
  object Panel: TPanel
    Left = 0
    Top = 0
    Width = 240
    Height = 120
    Align = alClient
    BevelOuter = bvNone
    Color = clNavy
    TabOrder = 0
    object NameLabel: TLabel
      Left = 8
      Top = 8
      Width = 45
      Height = 17
      AutoSize = False
      Caption = '&Name'
      FocusControl = OkButton
      Font.Style = [fsBold]
      ParentFont = False
      Transparent = True
    end
    object OkButton: TButton
      Left = 80
      Top = 88
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
      TabOrder = 0
      OnClick = OkButtonClick
    end
  end
end
)";

TEST(ControlState, LayoutReadsIntoControlsAndWritesBackWithoutDefaults) {
  // The class registry outlives the test, so the class is registered only if it is not there yet,
  // as when the test is repeated.
  if (!FindClass("TLayoutForm")) RegisterClass(TLayoutForm::StaticClass());
  auto Form = std::make_unique<TLayoutForm>(nullptr);
  ReadComponentRes(LayoutText, Form.get());

  ASSERT_NE(Form->OkButton, nullptr);
  ASSERT_NE(Form->NameLabel, nullptr);
  EXPECT_EQ(Form->ClientWidth(), 240);
  EXPECT_EQ(Form->ClientHeight(), 120);
  EXPECT_EQ(Form->BorderStyle(), bsSingle);
  EXPECT_EQ(Form->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  // The panel has no published field in the form, so it is reached through the button placed on
  // it.
  TControl* Panel = Form->OkButton->Parent();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->Parent(), Form.get());
  EXPECT_EQ(Panel->BoundsRect(), Rect(0, 0, 240, 120));
  EXPECT_EQ(Form->NameLabel->Color(), clNavy);  // from its parent
  EXPECT_TRUE(Form->NameLabel->Font()->Style().Contains(fsBold));
  EXPECT_EQ(Form->NameLabel->FocusControl(), Form->OkButton);
  EXPECT_EQ(Form->NameLabel->BoundsRect(), Bounds(8, 8, 45, 17));
  EXPECT_EQ(Form->OkButton->ModalResult(), mrOk);
  // The click shows that the handler's name was resolved to this form's method, and it works
  // without a window.
  Form->OkButton->Click();
  EXPECT_EQ(Form->Clicks, 1);
  EXPECT_FALSE(Form->HandleAllocated());

  const AnsiString Written = WriteComponentRes(Form.get());
  // These settings hold their default or inherited value and must not be written. AutoSize is
  // searched for with its value because the label's False differs from the default and does belong
  // in the text.
  for (const char* Absent : {"TabStop", "Visible", "Enabled", "AutoSize = True", "ShowAccelChar",
                             "Alignment", "ParentColor", "Cancel"}) {
    SCOPED_TRACE(Absent);
    EXPECT_EQ(Written.find(Absent), AnsiString::npos) << Written;
  }
  EXPECT_NE(Written.find("OnClick = OkButtonClick"), AnsiString::npos) << Written;

  // The second form is filled only from the written text, so anything the writer lost would be
  // missing here.
  auto Again = std::make_unique<TLayoutForm>(nullptr);
  ReadComponentRes(Written, Again.get());
  // Compared with the first written text and not with LayoutText, whose hand-made order and choice
  // of properties the writer need not repeat.
  EXPECT_EQ(WriteComponentRes(Again.get()), Written);
  EXPECT_EQ(Again->NameLabel->Color(), clNavy);
  EXPECT_EQ(Again->NameLabel->FocusControl(), Again->OkButton);
}

}  // namespace
