// Stored layouts of the standard controls: a control as it is made writes nothing but its
// place, one that was set up writes what differs from the defaults, and reading that back
// gives the same control.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/Streaming.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

bool Contains(const AnsiString& Text, const char* Piece) {
  return Text.find(Piece) != AnsiString::npos;
}

// The lines of a block inside its "object" line, without the place every control stores
// (its bounds and its tab order).
std::vector<std::string> StoredProperties(const AnsiString& Text) {
  std::vector<std::string> Lines;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    // The last line may have no line break. End then becomes the text's size, Start passes it and
    // the loop ends.
    if (End == AnsiString::npos) End = Text.size();
    std::string Line = Text.substr(Start, End - Start);
    Start = End + 1;
    const size_t First = Line.find_first_not_of(' ');
    if (First == std::string::npos) continue;
    Line = Line.substr(First);
    // rfind with position 0 tests only the beginning of the line. The indentation is already gone,
    // so the lines of nested objects are treated like those of the outer one.
    if (Line.rfind("object ", 0) == 0 || Line == "end") continue;
    bool Geometry = false;
    // Matched from the start of the line, so a property such as ButtonWidth is not taken for
    // Width.
    for (const char* Name : {"Left = ", "Top = ", "Width = ", "Height = ", "TabOrder = "})
      if (Line.rfind(Name, 0) == 0) Geometry = true;
    if (!Geometry) Lines.push_back(Line);
  }
  return Lines;
}

// Tests build their controls on the form Written, and RoundTrip stores that form as text and loads
// the text into the second form, Read. The whole form goes over in one call, so a test finishes
// its setup first, calls RoundTrip once and finds the other components in Read by name. The text
// stays in Text for checks on what was stored. The classes are registered before the first test,
// because reading creates components from their class names.
class StandardLayout : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterStdCtrlsClasses();
    RegisterComCtrlsClasses();
    RegisterStdCtrlsClasses();  // again: nothing happens
    RegisterComCtrlsClasses();
    // Registered only if the calls above have not already done it.
    if (!FindClass("TImageList")) RegisterClass(TImageList::StaticClass());
  }

  template <class T>
  T* Make(const char* Name) {
    auto* Control = new T(&Written);
    Control->SetName(Name);
    // A component that is not a control has no SetParent. if constexpr leaves the call out for
    // such a type, so the template still compiles.
    if constexpr (std::is_base_of_v<TControl, T>) Control->SetParent(&Written);
    return Control;
  }

  // Writes the form and reads it into another; gives the component of Name there.
  template <class T>
  T* RoundTrip(const char* Name) {
    Text = WriteComponentRes(&Written);
    ReadComponentRes(Text, &Read);
    auto* Back = dynamic_cast<T*>(Read.FindComponent(Name));
    // This only records the failure, and a null pointer is still returned, when the name is
    // missing or the type is another. Callers therefore assert on the result before using it.
    EXPECT_NE(Back, nullptr) << Text;
    return Back;
  }

  // Two forms, so that a control read back can have the same name as the one it came from.
  TForm Written{nullptr};
  TForm Read{nullptr};
  AnsiString Text;
};

TEST_F(StandardLayout, ControlsAsTheyAreMadeWriteOnlyTheirPlace) {
  Make<TCheckBox>("CheckBox1");
  Make<TComboBox>("ComboBox1");
  Make<TUpDown>("UpDown1");
  Make<TProgressBar>("ProgressBar1");
  auto* Bar = Make<TToolBar>("ToolBar1");
  // Made by hand because its parent is the tool bar, while Make always uses the form. The form
  // still owns it, which lets it be found by name.
  auto* Button = new TToolButton(&Written);
  Button->SetName("ToolButton1");
  Button->SetParent(Bar);
  auto* Pages = Make<TPageControl>("PageControl1");
  auto* Sheet = new TTabSheet(&Written);
  Sheet->SetName("TabSheet1");
  Sheet->SetPageControl(Pages);
  const std::vector<std::pair<TComponent*, std::vector<std::string>>> Expected = {
      // The caption (and a combo box's text) follows the name.
      {Written.FindComponent("CheckBox1"), {"Caption = 'CheckBox1'"}},
      {Written.FindComponent("ComboBox1"), {"Text = 'ComboBox1'"}},
      {Written.FindComponent("UpDown1"), {}},
      {Written.FindComponent("ProgressBar1"), {}},
      {Button, {"Caption = 'ToolButton1'"}},
      {Sheet, {"Caption = 'TabSheet1'"}},
  };
  for (const auto& [Component, Properties] : Expected) {
    SCOPED_TRACE(Component->Name());
    const AnsiString Block = WriteComponent(Component);
    // The lines are compared in order and in full, so one extra stored property is enough to fail.
    EXPECT_EQ(StoredProperties(Block), Properties) << Block;
  }
  // The page control stores its active page even though the test never chose one. Only the first
  // line that remains is compared.
  EXPECT_EQ(StoredProperties(WriteComponent(Pages))[0], "ActivePage = TabSheet1");
}

TEST_F(StandardLayout, ACheckBoxAndAComboBoxComeBackAsTheyWere) {
  auto* Box = Make<TCheckBox>("Wrap");
  // Every property set here is given a value other than that of a new check box, so each has to be
  // stored to come back.
  Box->SetCaption("&Wrap lines");
  Box->SetAllowGrayed(true);
  Box->SetState(cbGrayed);
  Box->SetAlignment(taLeftJustify);
  Box->SetTabStop(false);
  auto* Combo = Make<TComboBox>("Fruit");
  Combo->SetStyle(csDropDownList);
  // Sorting is on before the items are added, so they stand as apple, fig, pear and index 2 is
  // pear.
  Combo->SetSorted(true);
  for (const char* S : {"pear", "apple", "fig"}) Combo->Items()->Add(S);
  Combo->SetItemIndex(2);
  Combo->SetDropDownCount(5);
  Combo->SetMaxLength(12);
  auto* Typed = Make<TComboBox>("Typed");
  Typed->Items()->Add("one");
  // Matches no item, so it can come back only as stored text, not through an index.
  Typed->SetText("something else");

  auto* BoxBack = RoundTrip<TCheckBox>("Wrap");
  ASSERT_NE(BoxBack, nullptr);
  EXPECT_EQ(BoxBack->Caption(), "&Wrap lines");
  EXPECT_TRUE(BoxBack->AllowGrayed());
  EXPECT_EQ(BoxBack->State(), cbGrayed);
  EXPECT_EQ(BoxBack->Alignment(), taLeftJustify);
  EXPECT_FALSE(BoxBack->TabStop());

  auto* ComboBack = dynamic_cast<TComboBox*>(Read.FindComponent("Fruit"));
  ASSERT_NE(ComboBack, nullptr);
  EXPECT_EQ(ComboBack->Style(), csDropDownList);
  EXPECT_TRUE(ComboBack->Sorted());
  EXPECT_EQ(ComboBack->Items()->Text(), "apple\r\nfig\r\npear\r\n");
  EXPECT_EQ(ComboBack->ItemIndex(), 2) << "the index read before the items is kept for them";
  EXPECT_EQ(ComboBack->Text(), "pear");
  EXPECT_EQ(ComboBack->DropDownCount(), 5);
  EXPECT_EQ(ComboBack->MaxLength(), 12);
  EXPECT_FALSE(Contains(WriteComponent(Combo), "Text =")) << "a list's text is its item's";
  auto* TypedBack = dynamic_cast<TComboBox*>(Read.FindComponent("Typed"));
  ASSERT_NE(TypedBack, nullptr);
  EXPECT_EQ(TypedBack->Text(), "something else");
  EXPECT_EQ(TypedBack->ItemIndex(), -1);
}

TEST_F(StandardLayout, AnUpDownFindsItsAssociateAndKeepsItsRange) {
  auto* Edit = Make<TEdit>("SizeEdit");
  Edit->SetBounds(10, 10, 40, 21);
  auto* Arrows = Make<TUpDown>("SizeArrows");
  Arrows->SetMin(-10);
  // The range is set before the position, so 1500 already lies within it.
  Arrows->SetMax(2000);
  Arrows->SetPosition(1500);
  Arrows->SetAssociate(Edit);
  Arrows->SetIncrement(5);
  Arrows->SetWrap(true);
  Arrows->SetOrientation(udHorizontal);
  Arrows->SetArrowKeys(false);
  Arrows->SetThousands(false);
  auto* Progress = Make<TProgressBar>("Progress");
  Progress->SetMax(500);
  Progress->SetMin(100);
  Progress->SetPosition(300);
  Progress->SetStep(25);
  Progress->SetSmooth(true);
  Progress->SetOrientation(pbVertical);

  auto* Back = RoundTrip<TUpDown>("SizeArrows");
  ASSERT_NE(Back, nullptr);
  // The reference must lead to the edit on the form that was read, not to the one on Written.
  EXPECT_EQ(Back->Associate(), Read.FindComponent("SizeEdit"));
  EXPECT_EQ(Back->Min(), -10);
  EXPECT_EQ(Back->Max(), 2000);
  EXPECT_EQ(Back->Position(), 1500);
  EXPECT_EQ(Back->Increment(), 5);
  EXPECT_TRUE(Back->Wrap());
  EXPECT_EQ(Back->Orientation(), udHorizontal);
  EXPECT_FALSE(Back->ArrowKeys());
  EXPECT_FALSE(Back->Thousands());
  // The arrows sit at the right edge of their edit: its left of 10 plus its width of 40.
  EXPECT_EQ(Back->Left(), 50);
  // The position is written into the edit, without a separator because Thousands is off.
  EXPECT_EQ(Back->Associate()->Text(), "1500");

  auto* ProgressBack = dynamic_cast<TProgressBar*>(Read.FindComponent("Progress"));
  ASSERT_NE(ProgressBack, nullptr);
  EXPECT_EQ(ProgressBack->Min(), 100);
  EXPECT_EQ(ProgressBack->Max(), 500);
  EXPECT_EQ(ProgressBack->Position(), 300);
  EXPECT_EQ(ProgressBack->Step(), 25);
  EXPECT_TRUE(ProgressBack->Smooth());
  EXPECT_EQ(ProgressBack->Orientation(), pbVertical);
}

TEST_F(StandardLayout, AToolBarKeepsItsButtonsInTheirOrderAndItsImageList) {
  auto* Images = new TImageList(&Written);
  // The tool bar's reference to the list is stored by name, so the list needs one.
  Images->SetName("Glyphs");
  auto* Bar = Make<TToolBar>("Tools");
  Bar->SetImages(Images);
  Bar->SetFlat(true);
  Bar->SetButtonWidth(30);
  Bar->SetEdgeBorders({});
  Bar->SetShowCaptions(true);
  Bar->SetAlign(alNone);
  // Adds a button at the end of the bar. The bar is its parent and the form its owner.
  auto Add = [&](const char* Name, TToolButtonStyle Style) {
    auto* B = new TToolButton(&Written);
    B->SetName(Name);
    B->SetParent(Bar);
    B->SetStyle(Style);
    return B;
  };
  TToolButton* Bold = Add("Bold", tbsCheck);
  Add("Gap", tbsSeparator)->SetWidth(4);
  TToolButton* First = Add("First", tbsButton);
  First->SetLeft(0);  // moved to the front: the bar's order is not the order of making
  Bold->SetGrouped(true);
  Bold->SetDown(true);
  // Set on Bold, which moving First to the front has pushed to index 1. The order is now First,
  // Bold, Gap, and the checks below use those indexes.
  Bold->SetImageIndex(3);

  auto* Back = RoundTrip<TToolBar>("Tools");
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Images(), Read.FindComponent("Glyphs"));
  EXPECT_TRUE(Back->Flat());
  EXPECT_EQ(Back->ButtonWidth(), 30);
  EXPECT_TRUE(Back->EdgeBorders().Empty());
  EXPECT_TRUE(Back->ShowCaptions());
  EXPECT_EQ(Back->Align(), alNone);
  // Stops the test if the count is wrong, as the lines below index the buttons.
  ASSERT_EQ(Back->ButtonCount(), 3);
  EXPECT_EQ(Back->Buttons(0)->Name(), "First");
  EXPECT_EQ(Back->Buttons(1)->Name(), "Bold");
  EXPECT_EQ(Back->Buttons(2)->Name(), "Gap");
  EXPECT_EQ(Back->Buttons(2)->Width(), 4);
  EXPECT_EQ(Back->Buttons(2)->Style(), tbsSeparator);
  EXPECT_TRUE(Back->Buttons(1)->Down());
  EXPECT_TRUE(Back->Buttons(1)->Grouped());
  EXPECT_EQ(Back->Buttons(1)->ImageIndex(), 3);
  EXPECT_EQ(Back->Buttons(1)->Style(), tbsCheck);
}

TEST_F(StandardLayout, APageControlKeepsItsPagesAndItsActivePage) {
  auto* Pages = Make<TPageControl>("Pages");
  Pages->SetMultiLine(true);
  for (const char* Name : {"Intro", "Details", "Hidden"}) {
    auto* Sheet = new TTabSheet(&Written);
    Sheet->SetName(Name);
    Sheet->SetPageControl(Pages);
  }
  // Done before any page moves, so index 2 is still the page called Hidden.
  Pages->Pages(2)->SetTabVisible(false);
  // Moves Details to the front, giving Details, Intro, Hidden. Index 1 in the next line therefore
  // means Intro, and swapping the two lines would make Details active.
  Pages->Pages(1)->SetPageIndex(0);
  Pages->SetActivePageIndex(1);
  auto* Field = new TEdit(&Written);
  Field->SetName("Field");
  Field->SetParent(Pages->Pages(0));

  auto* Back = RoundTrip<TPageControl>("Pages");
  ASSERT_NE(Back, nullptr);
  EXPECT_TRUE(Back->MultiLine());
  ASSERT_EQ(Back->PageCount(), 3);
  // The captions were never set, so they follow the names and show the order of the pages.
  EXPECT_EQ(Back->Pages(0)->Caption(), "Details");
  EXPECT_EQ(Back->Pages(1)->Caption(), "Intro");
  EXPECT_FALSE(Back->Pages(2)->TabVisible());
  EXPECT_EQ(Back->ActivePage()->Name(), "Intro");
  // A control on a page has to return to that page, here Details, and not to the form.
  EXPECT_EQ(Read.FindComponent("Field")->GetParentComponent(), Back->Pages(0));
  // The space before Visible keeps TabVisible, which the hidden page does store, from matching.
  EXPECT_FALSE(Contains(Text, " Visible =")) << "the page control shows and hides the sheets";
}

}  // namespace
