// What assistive technology reads of the library's controls, through the toolkit's
// accessibility service as a screen reader does, and what it may do with them: each control
// reports what it is, not the platform controls it is made of.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "NewScrollBarTest.h"
#include "controls/CheckBoxEx.h"
#include "controls/DirectoryTreeView.h"
#include "controls/FontControl.h"
#include "controls/HistoryComboBox.h"
#include "controls/HyperLbl.h"
#include "controls/MyStringGrid.h"
#include "controls/ProgressPanel.h"
#include "controls/TexturedPanel.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"
#include "tests/support/TestEnvironment.h"

namespace {

using platform_detail::DoAccessibleActionAt;
using platform_detail::ProcessEvents;
using platform_detail::ReadAccessible;
using platform_detail::ReadAccessibleFocus;
using platform_detail::SendKey;
using platform_detail::SendMouse;
using platform_detail::SetAccessibleChangeHook;
using platform_detail::SetAccessibleValueAt;
using platform_detail::TAccessibleNode;
using platform_detail::TMouseAction;

// Shows library controls on a form and reads them back as accessibility nodes, each with a role,
// name, value, states and actions. The fixture holds the form, Make puts a control on it, and the
// derived scroll bar fixture adds a labelled bar whose scroll events are recorded. Tests build the
// controls, show the form, then read nodes or perform named actions through the hooks, and compare
// the result with the control's own state and events. A node is a snapshot, so it has to be read
// again after a change.
class LibraryAccessibility : public ::testing::Test {
 protected:
  LibraryAccessibility() { Form.SetBounds(60, 60, 480, 360); }
  ~LibraryAccessibility() override {
    // The hook is set through a free function and outlasts the test body, while the lambda given
    // to it refers to locals of that body. It is cleared before Hide, so that nothing the form
    // does on its way out can reach them.
    SetAccessibleChangeHook(nullptr);
    Form.Hide();
  }
  // The form is passed as owner, so tests keep the returned pointer without deleting it.
  template <class T>
  T* Make(int Left, int Top, int Width, int Height) {
    auto* C = new T(&Form);
    C->SetParent(&Form);
    C->SetBounds(Left, Top, Width, Height);
    return C;
  }

  // Declared before Form, so it is constructed first and destroyed after the form.
  TFixedSystemTables Tables;
  TForm Form{nullptr};
};

// The bar of the scroll bar suites: Range 100, Page 10, Line 20, at 50.
class ScrollBarAccessibility : public LibraryAccessibility {
 protected:
  ScrollBarAccessibility() {
    auto* Label = new TLabel(&Form);
    Label->SetParent(&Form);
    Label->SetBounds(10, 0, 100, 16);
    Label->SetCaption("&Zoom:");
    // This link is how the bar gets a name: it has no caption of its own, and the tests expect the
    // label's text without the ampersand.
    Label->SetFocusControl(Bar);
    Bar->SetParent(&Form);
    Bar->SetBounds(10, 20, 128, 16);
    Bar->SetRange(100);
    Bar->SetPage(10);
    Bar->SetPosition(50);
    Bar->SetTabStop(true);
    // Attached after the range and position are set, so the setup leaves nothing in Calls.
    RecordScrolls(Bar, Calls);
    Form.Show();
    ProcessEvents();
  }
  TNewScrollBar* Bar = new TNewScrollBar(&Form);
  TScrollCalls Calls;
};

TEST_F(ScrollBarAccessibility, IsAScrollBarWithItsRangeAndSteps) {
  const TAccessibleNode Node = ReadAccessible(Bar, 0);
  EXPECT_EQ(Node.Role, "scroll bar");
  EXPECT_EQ(Node.Name, "Zoom:");
  ASSERT_TRUE(Node.HasValue);
  EXPECT_EQ(Node.Minimum, 0);
  // The highest position is Range less Page: 100 - 10 = 90.
  EXPECT_EQ(Node.Maximum, 90);
  EXPECT_EQ(Node.Current, 50);
  EXPECT_EQ(Node.Step, 20);
  EXPECT_EQ(Node.Actions,
            (std::vector<AnsiString>{"Decrease", "PageDecrease", "PageIncrease", "Increase"}));
  EXPECT_TRUE(Node.Has("focusable"));
}

// Each action is a step of its area as a press and release make it.
TEST_F(ScrollBarAccessibility, ItsArrowsAndPageAreasAreActions) {
  // The cases run as a chain from 50, so their order matters: 50 + 20 = 70, 70 - 20 = 50, 50 + 10
  // = 60, 60 - 10 = 50.
  const std::tuple<const char*, int> Cases[] = {
      {"Increase", 70}, {"Decrease", 50}, {"PageIncrease", 60}, {"PageDecrease", 50}};
  for (const auto& [Action, Position] : Cases) {
    SCOPED_TRACE(Action);
    Calls.clear();
    // The empty path means the control itself; an index in it would pick a child.
    EXPECT_TRUE(DoAccessibleActionAt(Bar, {}, Action));
    EXPECT_EQ(Bar->Position(), Position);
    EXPECT_EQ(Calls, (TScrollCalls{{scPosition, Position}, {scEndScroll, Position}}));
  }
  Calls.clear();
  // Setting a value outright must produce the same pair of events as an action, a position and
  // then the end of the scroll.
  SetAccessibleValueAt(Bar, 30);
  EXPECT_EQ(Calls, (TScrollCalls{{scPosition, 30}, {scEndScroll, 30}}));

  Bar->SetEnabled(false);
  Calls.clear();
  DoAccessibleActionAt(Bar, {}, "Increase");
  EXPECT_EQ(Bar->Position(), 30);
  EXPECT_TRUE(Calls.empty());
  EXPECT_TRUE(ReadAccessible(Bar, 0).Has("disabled"));
}

TEST_F(ScrollBarAccessibility, TheKeysStepItWhileItHasTheFocus) {
  Bar->SetFocus();
  ProcessEvents();
  struct TCase {
    unsigned short Key;
    int Position;
  };
  // Also a chain from 50: the arrow keys move by the line of 20, the page keys by 10, End goes to
  // 90 (Range less Page) and Home to 0.
  const TCase Cases[] = {{VK_RIGHT, 70}, {VK_LEFT, 50},  {VK_DOWN, 70}, {VK_UP, 50},
                         {VK_NEXT, 60},  {VK_PRIOR, 50}, {VK_END, 90},  {VK_HOME, 0}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Key);
    Calls.clear();
    SendKey(C.Key);
    EXPECT_EQ(Bar->Position(), C.Position);
    EXPECT_EQ(Calls, (TScrollCalls{{scPosition, C.Position}, {scEndScroll, C.Position}}));
  }
  // The arrows stay with the bar: the focus does not move on.
  EXPECT_TRUE(Bar->Focused());
  EXPECT_EQ(ReadAccessibleFocus().Role, "scroll bar");
}

TEST_F(ScrollBarAccessibility, EveryMoveIsAnnounced) {
  std::vector<int> Heard;
  // The hook hears of other controls and other kinds of change too, hence the filter. Reading
  // Position inside it shows that the new value is already in place when the change is announced.
  SetAccessibleChangeHook([&](TControl* C, TAccessibleChange Change, int) {
    if (C == Bar && Change == acValue) Heard.push_back(Bar->Position());
  });
  Bar->SetPosition(20);
  // The bar is 128 wide and its track 96, which leaves 16 pixels for each arrow; x = 120 is the
  // middle of the last one. The step takes 20 to 40, and press and release together may announce
  // it only once.
  SendMouse(Bar, TMouseAction::Press, 120, 8);  // the arrow towards the end
  SendMouse(Bar, TMouseAction::Release, 120, 8);
  // A drag of the thumb, by 12 pixels of an 96-pixel track.
  int Pos = 0;
  int Len = 0;
  Bar->GetThumbParams(Pos, Len);
  // Pos is where the thumb starts, so the press lands 2 pixels inside it and the move carries it
  // 12 pixels on. The release adds no announcement, which keeps the total at three.
  SendMouse(Bar, TMouseAction::Press, Pos + 2, 8);
  SendMouse(Bar, TMouseAction::Move, Pos + 14, 8);
  SendMouse(Bar, TMouseAction::Release, Pos + 14, 8);
  ASSERT_EQ(Heard.size(), 3u);
  EXPECT_EQ(Heard[0], 20);
  EXPECT_EQ(Heard[1], 40);
  EXPECT_EQ(Heard[2], Bar->Position());
  EXPECT_GT(Heard[2], 40);
}

TEST_F(LibraryAccessibility, ACheckBoxWithLabelIsOneCheckBoxNamedByItsCaption) {
  // An edit that can hold the focus, so that the box can be seen both without and with it.
  auto* Before = Make<TEdit>(10, 50, 100, 21);
  auto* Box = Make<TCheckBoxEx>(10, 10, 200, 30);
  Box->SetCaption("Keep &capitals");
  int Clicks = 0;
  Box->OnClick = [&](TObject*) { ++Clicks; };
  Form.Show();
  ProcessEvents();

  // Children are examined here, so this read leaves out the 0 that the single-node reads pass.
  TAccessibleNode Node = ReadAccessible(Box);
  EXPECT_EQ(Node.Role, "check box");
  EXPECT_EQ(Node.Name, "Keep capitals");
  EXPECT_TRUE(Node.Children.empty()) << "no separate box and label";
  EXPECT_FALSE(Node.Has("checked"));
  EXPECT_TRUE(DoAccessibleActionAt(Box, {}, "Toggle"));
  EXPECT_TRUE(Box->Checked());
  EXPECT_EQ(Clicks, 1);
  EXPECT_TRUE(ReadAccessible(Box, 0).Has("checked"));

  Before->SetFocus();
  ProcessEvents();
  EXPECT_FALSE(ReadAccessible(Box, 0).Has("focused"));
  Box->SetFocus();
  ProcessEvents();
  EXPECT_TRUE(ReadAccessible(Box, 0).Has("focused"));
  // The form shows it once, as a check box.
  int CheckBoxes = 0;
  // A std::function, because the lambda has to call itself by name to walk the whole tree. The
  // only label on this form would be the one inside the check box, so meeting any label is a
  // failure.
  std::function<void(const TAccessibleNode&)> Count = [&](const TAccessibleNode& N) {
    if (N.Role == "check box") ++CheckBoxes;
    EXPECT_NE(N.Role, "label");
    for (const TAccessibleNode& C : N.Children) Count(C);
  };
  Count(ReadAccessible(&Form));
  EXPECT_EQ(CheckBoxes, 1);

  Box->SetEnabled(false);
  EXPECT_TRUE(ReadAccessible(Box, 0).Has("disabled"));
  // The service may accept or refuse the action on a disabled box; what fails is an accepted
  // action that cleared the check mark. The next line checks the state in either case.
  EXPECT_FALSE(DoAccessibleActionAt(Box, {}, "Toggle") && !Box->Checked());
  EXPECT_TRUE(Box->Checked());
}

TEST_F(LibraryAccessibility, EachRowOfAProgressPanelIsABarNamedByItsLabel) {
  auto* Panel = Make<TProgressPanel>(10, 10, 300, 80);
  Panel->AddBar("Reading:");
  Panel->AddBar("Sorting:");
  Panel->GetBar(0)->SetPosition(40);
  Panel->GetNumber(0)->SetCaption("40%");
  Form.Show();

  const TAccessibleNode Node = ReadAccessible(Panel);
  EXPECT_EQ(Node.Role, "panel");
  // Both bars have the same role, so the label text given to AddBar is what tells them apart. The
  // result points to a node, so Node stays in a local while it is used.
  const TAccessibleNode* Reading = Node.Find("progress bar", "Reading:");
  const TAccessibleNode* Sorting = Node.Find("progress bar", "Sorting:");
  ASSERT_NE(Reading, nullptr);
  ASSERT_NE(Sorting, nullptr);
  EXPECT_EQ(Reading->Current, 40);
  EXPECT_EQ(Sorting->Current, 0);
  EXPECT_NE(Node.Find("label", "40%"), nullptr);
}

TEST_F(LibraryAccessibility, TheFontBarIsAToolBarOfNamedParts) {
  auto* Bar = Make<TFontControl>(10, 10, 400, 30);
  Bar->SetTools({fctColour, fctBold, fctItalic, fctUnderline, fctStrikeOut});
  Form.Show();
  ProcessEvents();

  const TAccessibleNode Node = ReadAccessible(Bar);
  EXPECT_EQ(Node.Role, "tool bar");
  EXPECT_EQ(Node.Name, "Font");
  EXPECT_NE(Node.Find("combo box", "Font name"), nullptr);
  EXPECT_NE(Node.Find("text", "Font size"), nullptr);
  // The edit and its arrows share the name "Font size"; only the role separates them.
  const TAccessibleNode* Arrows = Node.Find("spin button", "Font size");
  ASSERT_NE(Arrows, nullptr);
  EXPECT_EQ(Arrows->Current, 8);
  for (const char* Name : {"Colour", "Bold", "Italic", "Underline", "Strikeout"}) {
    SCOPED_TRACE(Name);
    const TAccessibleNode* Button = Node.Find("push button", Name);
    ASSERT_NE(Button, nullptr);
    // Colour is the one button that holds no on or off state. The std::string makes this a
    // comparison of text, not of pointers.
    EXPECT_EQ(Button->Has("checkable"), std::string(Name) != "Colour");
  }
}

TEST_F(LibraryAccessibility, AHyperlinkLabelIsALinkToItsAddress) {
  auto* Link = Make<THyperLabel>(10, 10, 120, 16);
  Link->SetCaption("Our web site");
  Link->SetURL("https://example.org/");
  Form.Show();
  const TAccessibleNode Node = ReadAccessible(Link, 0);
  EXPECT_EQ(Node.Role, "link");
  EXPECT_EQ(Node.Name, "Our web site");
  EXPECT_EQ(Node.Description, "https://example.org/");
  EXPECT_EQ(Node.Actions, (std::vector<AnsiString>{"Jump"}));
}

TEST_F(LibraryAccessibility, PanelsGridsAndHistoryBoxesAreWhatTheirPlatformControlsAre) {
  auto* Panel = Make<TTexturedPanel>(10, 10, 100, 60);
  auto* Grid = Make<TMyStringGrid>(120, 10, 300, 150);
  Grid->SetCells(1, 1, "glean");
  auto* History = Make<THistoryComboBox>(10, 200, 150, 21);
  History->AddToHistory("first", false);
  History->AddToHistory("second", true);
  Form.Show();
  ProcessEvents();

  EXPECT_EQ(ReadAccessible(Panel, 0).Role, "panel");
  const TAccessibleNode Table = ReadAccessible(Grid, 1);
  EXPECT_EQ(Table.Role, "table");
  // Nothing here sets a row count, so 5 is what a new grid starts with.
  EXPECT_EQ(Table.TableRows, 5);
  EXPECT_NE(Table.Find("table cell", "glean"), nullptr);

  const TAccessibleNode Combo = ReadAccessible(History);
  EXPECT_EQ(Combo.Role, "combo box");
  EXPECT_EQ(Combo.Value, "second");
  // Its list is the history, newest first.
  std::vector<AnsiString> Items;
  // Children of other roles are passed over, so the comparison covers the history entries alone.
  for (const TAccessibleNode& C : Combo.Children)
    if (C.Role == "list item") Items.push_back(C.Name);
  EXPECT_EQ(Items, (std::vector<AnsiString>{"second", "first"}));
  EXPECT_TRUE(Combo.Children[0].Has("selected"));
  // Choosing an entry through the service chooses it as the list does.
  int Changes = 0;
  // Connected only now, so the entries added above are not counted.
  History->OnChange = [&](TObject*) { ++Changes; };
  // The path {1} is the second child. With the list "second", "first" that is the older entry.
  EXPECT_TRUE(DoAccessibleActionAt(History, {1}, "Press"));
  EXPECT_EQ(History->Text(), "first");
  EXPECT_EQ(Changes, 1);
}

TEST_F(LibraryAccessibility, TheFolderTreeIsATreeOfFolderNamesThatOpen) {
  // The folders are created before the tree, so they are there when it first reads them. "letters"
  // gives Documents something to open, which is why it is expandable but not yet expanded.
  test_support::TTemporaryHome Home("gleaner-a11y-tree");
  std::filesystem::create_directories(Home.Path() + "/Desktop");
  std::filesystem::create_directories(Home.Path() + "/Documents/letters");
  auto* Tree = Make<TDirectoryTreeView>(10, 10, 300, 300);
  Form.Show();
  ProcessEvents();

  const TAccessibleNode Node = ReadAccessible(Tree, 2);
  EXPECT_EQ(Node.Role, "tree");
  const TAccessibleNode* Desktop = Node.Find("tree item", "Desktop");
  const TAccessibleNode* Documents = Node.Find("tree item", "Documents");
  ASSERT_NE(Desktop, nullptr);
  ASSERT_NE(Documents, nullptr);
  EXPECT_TRUE(Desktop->Has("expanded"));
  EXPECT_TRUE(Documents->Has("expandable"));
  EXPECT_FALSE(Documents->Has("expanded"));
}

}  // namespace
