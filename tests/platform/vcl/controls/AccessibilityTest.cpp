// What assistive technology reads of the platform's controls, through the toolkit's
// accessibility service as a screen reader does: roles, names (captions, labels, hints),
// states, values, the parts of a control, actions, and the changes announced.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/testing/TestHooks.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using platform_detail::DoAccessibleActionAt;
using platform_detail::ProcessEvents;
using platform_detail::ReadAccessible;
using platform_detail::SetAccessibleChangeHook;
using platform_detail::SetAccessibleValueAt;
using platform_detail::TAccessibleNode;

// Puts controls on one form, shows it, and compares what the accessibility service reports with
// what was set on them. ReadAccessible takes a snapshot of a control, with its second argument
// saying how many levels of children to include, so a test reads again after each change.
// DoAccessibleActionAt goes the other way: it takes a control and a path of child indexes, and the
// test then looks at the control or its events. The fixture's form owns the controls, and its
// destructor removes the change hook that a test may have set.
class Accessibility : public ::testing::Test {
 protected:
  Accessibility() {
    Form.SetBounds(80, 80, 420, 320);
    Form.SetCaption("Word list");
  }
  ~Accessibility() override {
    // Comes before hiding the form: by now the test's body has returned, and a hook set there may
    // refer to its local variables, so no later change may reach it.
    SetAccessibleChangeHook(nullptr);
    Form.Hide();
  }

  template <class T>
  T* Make(int Left, int Top, int Width, int Height, TWinControl* Parent = nullptr) {
    // The form is the owner even when another control is the parent, so it frees the control and
    // tests keep plain pointers without deleting them.
    auto* C = new T(&Form);
    C->SetParent(Parent ? Parent : &Form);
    C->SetBounds(Left, Top, Width, Height);
    return C;
  }
  // Labels start at 8, so a control made at 100 with the same top stands to the right of its
  // label.
  TLabel* MakeLabel(int Top, const AnsiString& Caption) {
    auto* L = Make<TLabel>(8, Top, 80, 16);
    L->SetCaption(Caption);
    return L;
  }

  TForm Form{nullptr};
};

TEST_F(Accessibility, EachControlHasTheRoleOfItsMeaningAndItsCaptionAsName) {
  auto* Button = Make<TButton>(8, 8, 80, 24);
  Button->SetCaption("&Convert");
  Button->SetDefault(true);
  auto* Box = Make<TCheckBox>(8, 40, 120, 20);
  Box->SetCaption("&Wrap lines");
  // A single & marks the access key and is left out of the name, while && stands for one &: this
  // caption is read as "Minimum & more:".
  auto* Label = MakeLabel(70, "&Minimum && more:");
  auto* Speed = Make<TSpeedButton>(200, 8, 24, 24);
  // With no caption to use, the name comes from the hint, and just from the part before the bar:
  // "Help".
  Speed->SetHint("Help|Shows the help window");
  auto* Tool = Make<TToolBar>(0, 0, 200, 29);
  auto* Bold = new TToolButton(&Form);
  Bold->SetParent(Tool);
  // The check style does not change the role, which stays "push button"; it shows as the
  // "checkable" state tested at the end.
  Bold->SetStyle(tbsCheck);
  Bold->SetHint("Bold");
  auto* Separator = new TToolButton(&Form);
  Separator->SetParent(Tool);
  Separator->SetStyle(tbsSeparator);
  auto* Panel = Make<TPanel>(200, 200, 100, 60);
  Panel->SetCaption("Sample");
  Form.Show();

  struct TCase {
    TControl* Control;
    const char* Role;
    const char* Name;
    // Actions that must be among those reported. Further ones do not fail the test, and an empty
    // list checks nothing.
    std::vector<AnsiString> Actions;
  };
  const TCase Cases[] = {
      {&Form, "window", "Word list", {}},
      {Button, "push button", "Convert", {"Press"}},
      {Box, "check box", "Wrap lines", {"Toggle"}},
      {Label, "label", "Minimum & more:", {}},
      {Speed, "push button", "Help", {"Press"}},
      {Tool, "tool bar", "", {}},
      {Bold, "push button", "Bold", {"Press"}},
      {Separator, "separator", "", {}},
      {Panel, "panel", "Sample", {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TAccessibleNode Node = ReadAccessible(C.Control, 0);
    EXPECT_EQ(Node.Role, C.Role);
    EXPECT_EQ(Node.Name, C.Name);
    for (const AnsiString& Action : C.Actions)
      EXPECT_NE(std::find(Node.Actions.begin(), Node.Actions.end(), Action), Node.Actions.end())
          << Action;
  }
  EXPECT_TRUE(ReadAccessible(Button, 0).Has("default"));
  EXPECT_TRUE(ReadAccessible(Bold, 0).Has("checkable"));
}

// An edit, a combo box or a bar has no caption: the label that points at it names it, else
// the label just before it, else its hint.
TEST_F(Accessibility, AControlWithoutCaptionIsNamedByItsLabel) {
  auto* Pointing = MakeLabel(8, "&Output:");
  MakeLabel(40, "&Input:");
  auto* Input = Make<TEdit>(100, 40, 120, 21);
  // Made right after Input, so no label comes just before it; it can get "Output:" only through
  // the label's focus control.
  auto* Output = Make<TEdit>(100, 8, 120, 21);
  Pointing->SetFocusControl(Output);
  MakeLabel(70, "Font:");
  auto* Fonts = Make<TComboBox>(100, 70, 120, 21);
  MakeLabel(100, "Cut off:");
  // Made between the label and the edit, the button cuts the edit off from "Cut off:", so the
  // edit's name is expected to be empty. The order of making counts here: on the screen the button
  // stands to the right of both.
  auto* Between = Make<TButton>(300, 100, 60, 24);
  Between->SetCaption("Go");
  auto* Unlabelled = Make<TEdit>(100, 100, 120, 21);
  // Follows an edit, not a label, so the hint is what remains, and its short part "Reading"
  // becomes the name.
  auto* Hinted = Make<TProgressBar>(100, 130, 120, 16);
  Hinted->SetHint("Reading|How far the file is read");
  Form.Show();

  const std::tuple<TControl*, const char*, const char*> Cases[] = {
      {Output, "text", "Output:"},         {Input, "text", "Input:"},
      {Fonts, "combo box", "Font:"},       {Unlabelled, "text", ""},
      {Hinted, "progress bar", "Reading"},
  };
  for (const auto& [Control, Role, Name] : Cases) {
    SCOPED_TRACE(Name);
    const TAccessibleNode Node = ReadAccessible(Control, 0);
    EXPECT_EQ(Node.Role, Role);
    EXPECT_EQ(Node.Name, Name);
  }

  // The name follows the label's caption.
  Pointing->SetCaption("&Word list:");
  EXPECT_EQ(ReadAccessible(Output, 0).Name, "Word list:");
  // And a label given a focus control later names that one.
  auto* Late = MakeLabel(160, "Late:");
  Late->SetFocusControl(Unlabelled);
  EXPECT_EQ(ReadAccessible(Unlabelled, 0).Name, "Late:");
}

TEST_F(Accessibility, GraphicControlsAreChildrenOfTheirParentWithTheirBounds) {
  auto* Panel = Make<TPanel>(20, 30, 200, 100);
  auto* Label = Make<TLabel>(10, 12, 60, 16, Panel);
  // Keeps the label at 60 x 16; sized to its caption, it would not match the bounds expected
  // below.
  Label->SetAutoSize(false);
  Label->SetCaption("Inside");
  auto* Speed = Make<TSpeedButton>(100, 10, 24, 24, Panel);
  Speed->SetCaption("&Go");
  auto* Edit = Make<TEdit>(10, 40, 100, 21, Panel);
  Form.Show();
  // Handles the events that showing the form brings before screen positions are compared.
  ProcessEvents();

  const TAccessibleNode Node = ReadAccessible(Panel, 1);
  // The label and the speed button have no window of their own, yet they are listed beside the
  // edit, in the order they were made.
  ASSERT_EQ(Node.Children.size(), 3u);
  EXPECT_EQ(Node.Children[0].Role, "label");
  EXPECT_EQ(Node.Children[1].Role, "push button");
  EXPECT_EQ(Node.Children[2].Role, "text");
  // Nodes give their bounds in screen coordinates, so each expected rectangle is the panel's
  // client origin plus the control's own position, such as 10,12 for the label.
  const TPoint Origin = Panel->ClientToScreen(Point(0, 0));
  EXPECT_EQ(Node.Children[0].Bounds, Bounds(Origin.x + 10, Origin.y + 12, 60, 16));
  EXPECT_EQ(Node.Children[1].Bounds, Bounds(Origin.x + 100, Origin.y + 10, 24, 24));
  EXPECT_EQ(Node.Children[2].Bounds, Bounds(Origin.x + 10, Origin.y + 40, 100, 21));
  // The form holds the panel.
  EXPECT_NE(ReadAccessible(&Form, 3).Find("label", "Inside"), nullptr);

  // A press on the speed button through the service clicks it.
  int Clicks = 0;
  Speed->OnClick = [&](TObject*) { ++Clicks; };
  // The path {1} leads from the panel to its second child, the speed button, which has no window
  // to be addressed by.
  EXPECT_TRUE(DoAccessibleActionAt(Panel, {1}, "Press"));
  EXPECT_EQ(Clicks, 1);
  Edit->SetFocus();
}

TEST_F(Accessibility, StatesFollowTheControls) {
  auto* Button = Make<TButton>(8, 8, 80, 24);
  Button->SetCaption("OK");
  Button->SetTabStop(true);
  auto* Box = Make<TCheckBox>(8, 40, 120, 20);
  Box->SetCaption("Box");
  auto* Label = MakeLabel(70, "Shown");
  auto* Down = Make<TSpeedButton>(200, 8, 24, 24);
  // Being in a group lets the button stay down, and allowing all up lets it start raised without a
  // partner, so both states can be read.
  Down->SetGroupIndex(1);
  Down->SetAllowAllUp(true);
  auto* Edit = Make<TEdit>(8, 100, 100, 21);
  Edit->SetReadOnly(true);
  Form.Show();
  // Has to follow Show, since a control on a hidden form cannot take the focus.
  Button->SetFocus();
  ProcessEvents();

  EXPECT_TRUE(ReadAccessible(Button, 0).Has("focused"));
  EXPECT_TRUE(ReadAccessible(Button, 0).Has("focusable"));
  EXPECT_FALSE(ReadAccessible(Box, 0).Has("checked"));
  Box->SetChecked(true);
  EXPECT_TRUE(ReadAccessible(Box, 0).Has("checked"));
  // Waits until the focus checks are done, as a disabled control does not keep the focus.
  Button->SetEnabled(false);
  EXPECT_TRUE(ReadAccessible(Button, 0).Has("disabled"));
  Label->SetVisible(false);
  EXPECT_TRUE(ReadAccessible(Label, 0).Has("invisible"));
  EXPECT_FALSE(ReadAccessible(Down, 0).Has("checked"));
  Down->SetDown(true);
  EXPECT_TRUE(ReadAccessible(Down, 0).Has("checked"));
  EXPECT_TRUE(ReadAccessible(Down, 0).Has("pressed"));
  EXPECT_TRUE(ReadAccessible(Edit, 0).Has("read only"));
}

TEST_F(Accessibility, BarsAndUpDownsGiveTheirValues) {
  auto* Bar = Make<TProgressBar>(8, 8, 150, 16);
  Bar->SetMax(200);
  Bar->SetPosition(40);
  auto* Size = Make<TEdit>(8, 40, 40, 21);
  auto* Arrows = Make<TUpDown>(0, 0, 15, 21);
  // Ties the edit's text to the position: one step of 2 from 10 has to give both position 12 and
  // the text "12".
  Arrows->SetAssociate(Size);
  Arrows->SetMin(6);
  Arrows->SetMax(72);
  Arrows->SetIncrement(2);
  Arrows->SetPosition(10);
  int Steps = 0;
  Arrows->OnClick = [&](TObject*, TUDBtnType) { ++Steps; };
  Form.Show();

  const TAccessibleNode Progress = ReadAccessible(Bar, 0);
  EXPECT_EQ(Progress.Role, "progress bar");
  ASSERT_TRUE(Progress.HasValue);
  EXPECT_EQ(Progress.Current, 40);
  // The test sets no minimum on the bar, so this is its default.
  EXPECT_EQ(Progress.Minimum, 0);
  EXPECT_EQ(Progress.Maximum, 200);

  TAccessibleNode Spin = ReadAccessible(Arrows, 0);
  EXPECT_EQ(Spin.Role, "spin button");
  ASSERT_TRUE(Spin.HasValue);
  EXPECT_EQ(Spin.Current, 10);
  EXPECT_EQ(Spin.Minimum, 6);
  EXPECT_EQ(Spin.Maximum, 72);
  EXPECT_EQ(Spin.Step, 2);
  // The increase action steps as the arrow does, with the arrow's event.
  EXPECT_TRUE(DoAccessibleActionAt(Arrows, {}, "Increase"));
  EXPECT_EQ(Arrows->Position(), 12);
  EXPECT_EQ(Size->Text(), "12");
  EXPECT_EQ(Steps, 1);
  // Sets the value outright instead of stepping; 30 lies within 6 to 72 and is taken as it is.
  SetAccessibleValueAt(Arrows, 30);
  EXPECT_EQ(Arrows->Position(), 30);
  EXPECT_EQ(ReadAccessible(Arrows, 0).Current, 30);
}

TEST_F(Accessibility, APageControlIsATabListWhoseTabsAreChosenAsByAClick) {
  auto* Pages = Make<TPageControl>(8, 8, 300, 200);
  for (const char* Caption : {"&General", "&Layout", "&Colours"}) {
    auto* Sheet = new TTabSheet(&Form);
    Sheet->SetPageControl(Pages);
    Sheet->SetCaption(Caption);
  }
  // With the middle tab hidden, child indexes and page indexes part: child 1 of the list is
  // "Colours", which is page 2.
  Pages->Pages(1)->SetTabVisible(false);
  std::vector<std::string> Events;
  // Leaves the bool argument alone, so the change is allowed to go on.
  Pages->OnChanging = [&](TObject*, bool&) { Events.push_back("changing"); };
  Pages->OnChange = [&](TObject*) { Events.push_back("change"); };
  Form.Show();
  ProcessEvents();

  const TAccessibleNode List = ReadAccessible(Pages, 1);
  EXPECT_EQ(List.Role, "page tab list");
  // Asks for at least the two visible tabs, leaving room for other children after them.
  ASSERT_GE(List.Children.size(), 2u);
  EXPECT_EQ(List.Children[0].Role, "page tab");
  EXPECT_EQ(List.Children[0].Name, "General");
  EXPECT_TRUE(List.Children[0].Has("selected"));
  EXPECT_EQ(List.Children[1].Name, "Colours");
  EXPECT_FALSE(List.Children[1].Has("selected"));
  const TRect Tab = Pages->TabRect(Pages->Pages(2));
  // TabRect is relative to the page control, so its corner is moved to the screen while its width
  // and height stay.
  const TPoint Origin = Pages->ClientToScreen(Point(Tab.Left, Tab.Top));
  EXPECT_EQ(List.Children[1].Bounds, Bounds(Origin.x, Origin.y, Tab.Width(), Tab.Height()));

  EXPECT_TRUE(DoAccessibleActionAt(Pages, {1}, "Press"));
  EXPECT_EQ(Pages->ActivePage(), Pages->Pages(2));
  // The handlers were set before the form was shown, so an exact match also means that showing it
  // raised neither event.
  EXPECT_EQ(Events, (std::vector<std::string>{"changing", "change"}));
  EXPECT_TRUE(ReadAccessible(Pages, 1).Children[1].Has("selected"));
}

TEST_F(Accessibility, AGridIsATableOfCellsWithItsFixedCellsAsHeaders) {
  auto* Grid = Make<TStringGrid>(8, 8, 300, 200);
  Grid->SetColCount(3);
  Grid->SetRowCount(4);
  Grid->SetCells(1, 0, "Word");
  Grid->SetCells(0, 2, "2");
  Grid->SetCells(1, 2, "glean");
  Form.Show();
  // Gives the grid the focus, without which its current cell could not be reported as focused.
  Grid->SetFocus();
  ProcessEvents();

  const TAccessibleNode Table = ReadAccessible(Grid, 1);
  EXPECT_EQ(Table.Role, "table");
  EXPECT_EQ(Table.TableRows, 4);
  EXPECT_EQ(Table.TableColumns, 3);
  // 3 columns by 4 rows make 12 cells, fixed ones included.
  ASSERT_GE(Table.Children.size(), 12u);
  // Cells are numbered along each row in turn: column 1 of row 2 is child 2 * 3 + 1 = 7.
  auto Cell = [&](int Col, int Row) { return Table.Children[static_cast<size_t>(Row * 3 + Col)]; };
  EXPECT_EQ(Cell(1, 0).Role, "column header");
  EXPECT_EQ(Cell(1, 0).Name, "Word");
  EXPECT_EQ(Cell(0, 2).Role, "row header");
  EXPECT_EQ(Cell(1, 2).Role, "table cell");
  EXPECT_EQ(Cell(1, 2).Name, "glean");
  // Row 0 and column 0 are fixed, so the current cell starts at 1,1, the first one beyond them.
  EXPECT_TRUE(Cell(1, 1).Has("focused"));
  EXPECT_TRUE(Cell(1, 1).Has("selected"));

  // Focusing a cell through the service makes it the current cell.
  EXPECT_TRUE(DoAccessibleActionAt(Grid, {2 * 3 + 2}, "SetFocus"));
  // Child 2 * 3 + 2 = 8 is column 2 of row 2.
  EXPECT_EQ(Grid->Col(), 2);
  EXPECT_EQ(Grid->Row(), 2);
  EXPECT_TRUE(ReadAccessible(Grid, 1).Children[2 * 3 + 2].Has("focused"));
  // The service's focus is the cell itself, not the grid that holds it.
  EXPECT_EQ(platform_detail::ReadAccessibleFocus().Role, "table cell");
}

TEST_F(Accessibility, ChangesAreAnnounced) {
  auto* Label = MakeLabel(8, "Before");
  auto* Bar = Make<TProgressBar>(8, 40, 150, 16);
  auto* Button = Make<TButton>(8, 70, 80, 24);
  Form.Show();
  std::vector<std::tuple<TControl*, TAccessibleChange, int>> Heard;
  // Set after Show, so that what is announced while the form appears does not get into the list.
  SetAccessibleChangeHook([&](TControl* C, TAccessibleChange Change, int Item) {
    Heard.emplace_back(C, Change, Item);
  });

  Label->SetCaption("After");
  Bar->SetPosition(30);
  Bar->SetPosition(30);  // no change, nothing to hear
  Button->SetEnabled(false);
  Label->SetVisible(false);
  // The button has no caption, so its hint serves as its name, and a new hint is announced as a
  // change of name.
  Button->SetHint("Converts the text");
  using T = std::tuple<TControl*, TAccessibleChange, int>;
  // The whole list is compared, so an extra, missing or reordered announcement fails. The item is
  // -1 throughout, as each change concerns the control as a whole.
  EXPECT_EQ(Heard, (std::vector<T>{{Label, acName, -1},
                                   {Bar, acValue, -1},
                                   {Button, acState, -1},
                                   {Label, acState, -1},
                                   {Button, acName, -1}}));
}

}  // namespace
