// Anchors: a control that is not aligned keeps its distance to each edge of its parent's client
// area that it is anchored to, stretches between opposite edges it is anchored to both of, and
// keeps its centre at the same proportion along an axis where it is anchored to neither.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/classes/Streaming.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

std::string Place(const TControl* C) {
  return std::to_string(C->Left()) + "," + std::to_string(C->Top()) + " " +
         std::to_string(C->Width()) + "x" + std::to_string(C->Height());
}

// A parent of 400 x 300 with a child at 120,50 80x20: 200 pixels from the right edge, 230 from
// the bottom, its centre at 0.4 of the width and 0.2 of the height.
struct TParentAndChild {
  TWinControl Parent{nullptr};
  TWinControl Child{nullptr};
  explicit TParentAndChild(TAnchors Anchors) {
    Parent.SetBounds(0, 0, 400, 300);
    Child.SetParent(&Parent);
    Child.SetBounds(120, 50, 80, 20);
    Child.SetAnchors(Anchors);
  }
};

TEST(Anchors, KeepTheDistancesToTheEdgesTheyHoldAsTheParentGrowsAndShrinks) {
  struct TCase {
    const char* Name;
    TAnchors Anchors;
    const char* Grown;   // parent 500 x 360
    const char* Shrunk;  // parent 350 x 285
    const char* Tiny;    // parent 250 x 260: a stretched child has no size left
  };
  const TCase Cases[] = {
      {"left top", {akLeft, akTop}, "120,50 80x20", "120,50 80x20", "120,50 80x20"},
      {"right top", {akRight, akTop}, "220,50 80x20", "70,50 80x20", "-30,50 80x20"},
      {"left right top", {akLeft, akRight, akTop}, "120,50 180x20", "120,50 30x20", "120,50 0x20"},
      {"top", {akTop}, "160,50 80x20", "100,50 80x20", "60,50 80x20"},
      {"left bottom", {akLeft, akBottom}, "120,110 80x20", "120,35 80x20", "120,10 80x20"},
      {"left top bottom", {akLeft, akTop, akBottom}, "120,50 80x80", "120,50 80x5", "120,50 80x0"},
      {"left", {akLeft}, "120,62 80x20", "120,47 80x20", "120,42 80x20"},
      {"right bottom", {akRight, akBottom}, "220,110 80x20", "70,35 80x20", "-30,10 80x20"},
      {"all four",
       {akLeft, akTop, akRight, akBottom},
       "120,50 180x80",
       "120,50 30x5",
       "120,50 0x0"},
      {"none", {}, "160,62 80x20", "100,47 80x20", "60,42 80x20"},
      {"right", {akRight}, "220,62 80x20", "70,47 80x20", "-30,42 80x20"},
      {"left right bottom",
       {akLeft, akRight, akBottom},
       "120,110 180x20",
       "120,35 30x20",
       "120,10 0x20"},
      {"top bottom", {akTop, akBottom}, "160,50 80x80", "100,50 80x5", "60,50 80x0"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TParentAndChild P(Case.Anchors);
    // One after the other: resizing the parent leaves the reference as it was taken.
    P.Parent.SetBounds(0, 0, 500, 360);
    EXPECT_EQ(Place(&P.Child), Case.Grown);
    P.Parent.SetBounds(0, 0, 350, 285);
    EXPECT_EQ(Place(&P.Child), Case.Shrunk);
    P.Parent.SetBounds(0, 0, 250, 260);
    EXPECT_EQ(Place(&P.Child), Case.Tiny);
    P.Parent.SetBounds(0, 0, 400, 300);
    EXPECT_EQ(Place(&P.Child), "120,50 80x20");
    // Nor does taking all of its size away.
    P.Parent.SetBounds(0, 0, 0, 0);
    P.Parent.SetBounds(0, 0, 400, 300);
    EXPECT_EQ(Place(&P.Child), "120,50 80x20");
  }
}

TEST(Anchors, TheReferenceIsTakenWhenTheBoundsOrAnchorsAreSetAndWhenTheControlIsPlaced) {
  {
    SCOPED_TRACE("bounds set by the program after the parent grew");
    TParentAndChild P({akRight, akTop});
    P.Parent.SetWidth(500);
    ASSERT_EQ(P.Child.Left(), 220);
    P.Child.SetLeft(100);
    P.Parent.SetWidth(400);
    EXPECT_EQ(Place(&P.Child), "0,50 80x20");
  }
  {
    SCOPED_TRACE("anchors set after the parent grew");
    TParentAndChild P({akLeft, akTop});
    P.Parent.SetWidth(500);
    ASSERT_EQ(P.Child.Left(), 120);
    P.Child.SetAnchors({akRight, akTop});
    P.Parent.SetWidth(400);
    EXPECT_EQ(Place(&P.Child), "20,50 80x20");
  }
  {
    SCOPED_TRACE("anchored before it has a parent");
    TWinControl Parent(nullptr);
    Parent.SetBounds(0, 0, 400, 300);
    TWinControl Child(nullptr);
    Child.SetBounds(120, 50, 80, 20);
    Child.SetAnchors({akRight, akBottom});
    Child.SetParent(&Parent);
    Parent.SetBounds(0, 0, 450, 320);
    EXPECT_EQ(Place(&Child), "170,70 80x20");
  }
  {
    SCOPED_TRACE("a control no longer aligned is anchored where its alignment left it");
    TWinControl Parent(nullptr);
    Parent.SetBounds(0, 0, 400, 300);
    TWinControl Bar(nullptr);
    Bar.SetParent(&Parent);
    Bar.SetHeight(40);
    Bar.SetAnchors({akLeft, akTop, akRight});
    Bar.SetAlign(alTop);
    Parent.SetWidth(500);
    ASSERT_EQ(Place(&Bar), "0,0 500x40");
    Bar.SetAlign(alNone);
    Parent.SetBounds(0, 0, 600, 200);
    EXPECT_EQ(Place(&Bar), "0,0 600x40");
  }
}

TEST(Anchors, AHiddenControlFollowsTooAndIsInPlaceWhenShown) {
  TParentAndChild P({akRight, akBottom});
  P.Child.Hide();
  P.Parent.SetBounds(0, 0, 500, 360);
  P.Child.Show();
  EXPECT_EQ(Place(&P.Child), "220,110 80x20");
}

// The controls aligned to the parent's sides take their parts of it first; the anchored ones
// keep their distances to the parent's edges, not to what the aligned ones leave, and a
// control that is aligned follows its alignment whatever its anchors.
TEST(Anchors, AlignedSiblingsFollowTheirAlignmentAndDoNotMoveTheAnchoredOnes) {
  TWinControl Parent(nullptr);
  Parent.SetBounds(0, 0, 400, 300);
  TWinControl Top(nullptr);
  Top.SetParent(&Parent);
  Top.SetHeight(40);
  Top.SetAnchors({akLeft, akTop, akRight, akBottom});
  Top.SetAlign(alTop);
  TWinControl Status(nullptr);
  Status.SetParent(&Parent);
  Status.SetHeight(20);
  Status.SetAlign(alBottom);
  TWinControl Body(nullptr);
  Body.SetParent(&Parent);
  Body.SetAlign(alClient);
  TWinControl Ok(nullptr);
  Ok.SetParent(&Parent);
  Ok.SetBounds(317, 247, 75, 25);
  Ok.SetAnchors({akRight, akBottom});
  ASSERT_EQ(Place(&Body), "0,40 400x240");

  Parent.SetBounds(0, 0, 500, 400);
  EXPECT_EQ(Place(&Top), "0,0 500x40");
  EXPECT_EQ(Place(&Status), "0,380 500x20");
  EXPECT_EQ(Place(&Body), "0,40 500x340");
  EXPECT_EQ(Place(&Ok), "417,347 75x25");

  Status.Hide();
  Top.SetHeight(60);
  EXPECT_EQ(Place(&Body), "0,60 500x340");
  EXPECT_EQ(Place(&Ok), "417,347 75x25");

  Parent.SetBounds(0, 0, 450, 350);
  EXPECT_EQ(Place(&Top), "0,0 450x60");
  EXPECT_EQ(Place(&Body), "0,60 450x290");
  EXPECT_EQ(Place(&Ok), "367,297 75x25");
}

// While the parent places its children, an aligned one's OnResize changes the caption of an
// auto-sized label anchored to the bottom: the label sizes itself where it stood and is then
// placed by the parent's new size.
TEST(Anchors, AControlThatSizesItselfWhileItsParentPlacesItsChildrenIsStillPlaced) {
  TWinControl Parent(nullptr);
  Parent.SetBounds(0, 0, 400, 300);
  TPanel Bar(nullptr);
  Bar.SetParent(&Parent);
  Bar.SetHeight(40);
  Bar.SetAlign(alTop);
  TLabel Status(nullptr);
  Status.SetParent(&Parent);
  Status.SetBounds(8, 270, 10, 13);
  Status.SetAnchors({akLeft, akBottom});
  ASSERT_TRUE(Status.AutoSize());
  Bar.OnResize = [&](TObject*) { Status.SetCaption("The bar is now " + IntToStr(Bar.Width())); };
  const int EmptyWidth = Status.Width();

  Parent.SetBounds(0, 0, 500, 360);
  EXPECT_EQ(Status.Caption(), "The bar is now 500");
  EXPECT_GT(Status.Width(), EmptyWidth);
  EXPECT_EQ(Status.Left(), 8);
  EXPECT_EQ(Status.Top(), 330);
}

// An auto-sized parent encloses the children fixed to its left and top edges; a child anchored
// to its right edge follows that edge rather than pushing it (touching the client edge inside a
// one-pixel bevel, it would push the panel wider without end).
TEST(Anchors, AnAutoSizedParentEnclosesOnlyTheChildrenThatDoNotFollowItsEdges) {
  TPanel Panel(nullptr);
  ASSERT_EQ(Place(&Panel), "0,0 185x41");
  TWinControl Fixed(nullptr);
  Fixed.SetParent(&Panel);
  Fixed.SetBounds(8, 8, 50, 20);
  TWinControl Right(nullptr);
  Right.SetParent(&Panel);
  Right.SetBounds(150, 8, 35, 20);
  Right.SetAnchors({akRight, akTop});
  TWinControl Down(nullptr);
  Down.SetParent(&Panel);
  Down.SetBounds(8, 30, 20, 11);
  Down.SetAnchors({akLeft, akTop, akBottom});
  Panel.SetAutoSize(true);
  // 8 + 50 and 8 + 20 with the bevel's pixel beyond them.
  EXPECT_EQ(Place(&Panel), "0,0 59x29");
  EXPECT_EQ(Place(&Right), "24,8 35x20");
  EXPECT_EQ(Place(&Down), "8,30 20x0");
}

// A page that places its controls by its sheet's client size while the sheet is hidden, and so
// has no size yet: the controls come out as asked once the sheet is shown and has its size.
TEST(Anchors, ControlsPlacedByTheEmptySizeOfAHiddenSheetComeOutRightWhenItIsShown) {
  TForm Form(nullptr);
  Form.SetClientWidth(400);
  Form.SetClientHeight(300);
  auto* Pages = new TPageControl(&Form);
  Pages->SetParent(&Form);
  Pages->SetAlign(alClient);
  auto* First = new TTabSheet(&Form);
  First->SetPageControl(Pages);
  auto* Sheet = new TTabSheet(&Form);
  Sheet->SetPageControl(Pages);
  ASSERT_EQ(Place(Sheet), "0,0 0x0");

  const int W = Sheet->ClientWidth();
  const int H = Sheet->ClientHeight();
  auto* Field = new TButton(&Form);
  Field->SetParent(Sheet);
  Field->SetBounds(8, 8, W - 16, 21);
  Field->SetAnchors({akLeft, akTop, akRight});
  auto* List = new TButton(&Form);
  List->SetParent(Sheet);
  List->SetBounds(8, 37, 200, H - 45);
  List->SetAnchors({akLeft, akTop, akBottom});
  auto* Ok = new TButton(&Form);
  Ok->SetParent(Sheet);
  Ok->SetBounds(W - 83, H - 33, 75, 25);
  Ok->SetAnchors({akRight, akBottom});
  auto* Middle = new TButton(&Form);
  Middle->SetParent(Sheet);
  Middle->SetBounds((W - 60) / 2, 8, 60, 25);
  Middle->SetAnchors({akTop});

  Pages->SetActivePage(Sheet);
  const int SheetWidth = Sheet->ClientWidth();
  const int SheetHeight = Sheet->ClientHeight();
  ASSERT_GT(SheetWidth, 200);
  ASSERT_GT(SheetHeight, 100);
  EXPECT_EQ(Place(Field), "8,8 " + std::to_string(SheetWidth - 16) + "x21");
  EXPECT_EQ(Place(List), "8,37 200x" + std::to_string(SheetHeight - 45));
  EXPECT_EQ(Place(Ok),
            std::to_string(SheetWidth - 83) + "," + std::to_string(SheetHeight - 33) + " 75x25");
  EXPECT_EQ(Middle->Left() + Middle->Width() / 2, SheetWidth / 2);

  // And they go on following the sheet.
  Form.SetClientWidth(500);
  Form.SetClientHeight(360);
  ASSERT_EQ(Sheet->ClientWidth(), SheetWidth + 100);
  EXPECT_EQ(Field->Width(), SheetWidth + 100 - 16);
  EXPECT_EQ(List->Height(), SheetHeight + 60 - 45);
  EXPECT_EQ(Place(Ok),
            std::to_string(SheetWidth + 17) + "," + std::to_string(SheetHeight + 27) + " 75x25");
  EXPECT_EQ(Middle->Left() + Middle->Width() / 2, (SheetWidth + 100) / 2);
}

// A form read from its layout at its design size, then resized.
class TAnchoredForm : public TForm {
 public:
  explicit TAnchoredForm(TComponent* Owner) : TForm(Owner) { InitLayout(); }
  static const TClassInfo& StaticClass() {
    static const TClassInfo Info =
        TClassBuilder<TAnchoredForm>("TAnchoredForm", &TForm::StaticClass())
            .Field(PUBLISHED_FIELD(TAnchoredForm, Body))
            .Field(PUBLISHED_FIELD(TAnchoredForm, NameField))
            .Field(PUBLISHED_FIELD(TAnchoredForm, OkButton))
            .Field(PUBLISHED_FIELD(TAnchoredForm, Corner))
            .Field(PUBLISHED_FIELD(TAnchoredForm, Pages))
            .Field(PUBLISHED_FIELD(TAnchoredForm, Front))
            .Field(PUBLISHED_FIELD(TAnchoredForm, Back))
            .Field(PUBLISHED_FIELD(TAnchoredForm, BackButton))
            .Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TPanel* Body = nullptr;
  TButton* NameField = nullptr;
  TButton* OkButton = nullptr;
  TLabel* Corner = nullptr;
  TPageControl* Pages = nullptr;
  TTabSheet* Front = nullptr;
  TTabSheet* Back = nullptr;
  TButton* BackButton = nullptr;
};

// The anchors come before the bounds in the button's block. The sheet that is not shown has no
// size when it is read (a sheet's bounds are not stored): its button lies beyond that empty
// size, placed for the size the sheet gets when it is shown.
const char* const AnchoredLayout = R"(object AnchoredForm: TAnchoredForm
  Left = 100
  Top = 100
  ClientWidth = 400
  ClientHeight = 300
  object Body: TPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 200
    Align = alTop
    object NameField: TButton
      Left = 8
      Top = 8
      Width = 384
      Height = 21
      Anchors = [akLeft, akTop, akRight]
    end
    object OkButton: TButton
      Anchors = [akRight, akBottom]
      Left = 312
      Top = 164
      Width = 75
      Height = 25
    end
    object Corner: TLabel
      Left = 350
      Top = 40
      Width = 42
      Height = 13
      Anchors = [akTop, akRight]
      AutoSize = False
      Caption = 'Corner'
    end
  end
  object Pages: TPageControl
    Left = 0
    Top = 200
    Width = 400
    Height = 100
    Align = alClient
    object Front: TTabSheet
      Caption = 'Front'
    end
    object Back: TTabSheet
      Caption = 'Back'
      object BackButton: TButton
        Left = 100
        Top = 8
        Width = 75
        Height = 25
        Anchors = [akTop, akRight]
      end
    end
  end
end
)";

TEST(Anchors, AFormReadFromItsLayoutMovesItsAnchoredControlsWhenResized) {
  RegisterLayout("TAnchoredForm", AnchoredLayout);
  TAnchoredForm Form(nullptr);
  ASSERT_NE(Form.OkButton, nullptr);
  ASSERT_EQ(Form.ClientWidth(), 400);
  // As laid out at the design size, the page that was hidden too once it is shown.
  EXPECT_EQ(Place(Form.Body), "0,0 400x200");
  EXPECT_EQ(Place(Form.NameField), "8,8 384x21");
  EXPECT_EQ(Place(Form.OkButton), "312,164 75x25");
  EXPECT_EQ(Place(Form.Corner), "350,40 42x13");
  ASSERT_EQ(Place(Form.Back), "0,0 0x0");
  Form.Pages->SetActivePage(Form.Back);
  ASSERT_GT(Form.Back->ClientWidth(), 0);
  EXPECT_EQ(Place(Form.BackButton), "100,8 75x25");

  Form.SetClientWidth(560);
  Form.SetClientHeight(380);
  EXPECT_EQ(Place(Form.Body), "0,0 560x200");
  EXPECT_EQ(Place(Form.NameField), "8,8 544x21");
  EXPECT_EQ(Place(Form.OkButton), "472,164 75x25");
  EXPECT_EQ(Place(Form.Corner), "510,40 42x13");
  EXPECT_EQ(Place(Form.BackButton), "260,8 75x25");

  // The body's height follows its own setting, and the button anchored to its bottom with it.
  Form.Body->SetHeight(260);
  EXPECT_EQ(Place(Form.OkButton), "472,224 75x25");
}

TEST(Anchors, BoundsAtTheEndOfTheIntegerRangeStopThereInsteadOfWrapping) {
  TParentAndChild Stretched({akLeft, akTop, akRight});
  Stretched.Child.SetBounds(8, 50, INT_MAX, 20);
  EXPECT_EQ(Stretched.Child.BoundsRect(), Rect(8, 50, INT_MAX, 70));
  Stretched.Parent.SetBounds(0, 0, 500, 300);
  EXPECT_EQ(Place(&Stretched.Child), "8,50 2147483647x20");
  Stretched.Parent.SetBounds(0, 0, 300, 300);
  EXPECT_EQ(Place(&Stretched.Child), "8,50 2147483547x20");

  TParentAndChild Right({akRight, akTop});
  Right.Child.SetBounds(INT_MAX - 10, 50, 80, 20);
  Right.Parent.SetBounds(0, 0, 500, 300);
  EXPECT_EQ(Place(&Right.Child), "2147483647,50 80x20");

  TParentAndChild Centred({akTop});
  Centred.Child.SetBounds(INT_MAX - 100, 50, 80, 20);
  Centred.Parent.SetBounds(0, 0, 800, 300);
  EXPECT_EQ(Place(&Centred.Child), "2147483647,50 80x20");

  TForm Form(nullptr);
  const int Frame = Form.Width() - Form.ClientWidth();
  ASSERT_GT(Frame, 0);
  Form.SetClientWidth(INT_MAX);
  EXPECT_EQ(Form.Width(), INT_MAX);
  EXPECT_EQ(Form.ClientWidth(), INT_MAX - Frame);
}

}  // namespace
