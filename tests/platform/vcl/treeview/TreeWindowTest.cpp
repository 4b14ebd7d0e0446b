// The tree view with its window: what the window shows mirrors the nodes, survives being made
// again, and the user's mouse and keys go through the same events as the program's changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TestHooks.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TreeView.h"

namespace {

using platform_detail::GrabControl;
using platform_detail::ProcessEvents;
using platform_detail::SendKey;
using platform_detail::SendMouse;
using platform_detail::TMouseAction;

// Checks a tree view from three sides: its nodes and selection, the log of its events, and the
// rows its window shows, found by probing points. The fixture's handlers log each event they get
// under the node's text, with "none" for a missing node, and some of them refuse the node whose
// text equals Refused. Input and probing need the window, so tests call Show first, which also
// gives the tree the focus that keys go to. Drawing is checked by grabbing the control into a
// bitmap and looking for exact colours.
std::string NameOf(const TTreeNode* Node) { return Node ? Node->Text() : "none"; }

// Nodes are told apart by their text alone, so a test that wants a node refused names it "-", and
// the names within a test should differ.
class TreeWindow : public testing::Test {
 protected:
  TreeWindow() {
    Form.SetClientSize(240, 320);
    Tree->SetParent(&Form);
    Tree->SetBounds(0, 0, 240, 320);
    Tree->OnChanging = [this](TObject*, TTreeNode* Node, bool& Allow) {
      Log.push_back("changing " + NameOf(Node));
      if (NameOf(Node) == Refused) Allow = false;
    };
    Tree->OnChange = [this](TObject*, TTreeNode* Node) { Log.push_back("change " + NameOf(Node)); };
    Tree->OnExpanding = [this](TObject*, TTreeNode* Node, bool& Allow) {
      Log.push_back("expanding " + NameOf(Node));
      if (NameOf(Node) == Refused) Allow = false;
      // Fills a node on its first expansion: it claims children through SetHasChildren but has
      // none yet. Once "one" and "two" exist, Count is no longer 0 and they are not added again.
      if (Node->Count() == 0 && Node->HasChildren()) {
        Tree->Items()->BeginUpdate();
        for (const char* Text : {"one", "two"}) Tree->Items()->AddChild(Node, Text);
        Tree->Items()->EndUpdate();
      }
    };
    Tree->OnCollapsing = [this](TObject*, TTreeNode* Node, bool&) {
      Log.push_back("collapsing " + NameOf(Node));
    };
    Tree->OnEditing = [this](TObject*, TTreeNode* Node, bool& Allow) {
      Log.push_back("editing " + NameOf(Node));
      if (NameOf(Node) == Refused) Allow = false;
    };
    Tree->OnEdited = [this](TObject*, TTreeNode* Node, AnsiString& S) {
      Log.push_back("edited " + NameOf(Node) + " to " + S);
      // Changes the text on its way in, to show that the tree stores what the handler leaves in S:
      // a typed "x" is kept as "x!".
      S += "!";
    };
  }

  void Show() {
    Form.Show();
    ProcessEvents();
    // Comes after the form is shown and its events are processed, because a control needs a
    // visible window to take the focus.
    Tree->SetFocus();
    ProcessEvents();
  }

  TTreeNode* Add(TTreeNode* Parent, const char* Text) {
    return Tree->Items()->AddChild(Parent, Text);
  }

  // The nodes the window shows, top to bottom, found by probing its rows.
  std::vector<std::string> Rows() {
    std::vector<std::string> Result;
    const TTreeNode* Last = nullptr;
    // Probes every pixel line at half the width. A row covers many lines, so a node is added just
    // where it differs from the line above.
    for (int Y = 0; Y < Tree->Height(); ++Y) {
      const TTreeNode* Node = Tree->GetNodeAt(Tree->Width() / 2, Y);
      if (Node && Node != Last) Result.push_back(Node->Text());
      Last = Node;
    }
    return Result;
  }

  // The middle of Node's row, at X across.
  TPoint RowPoint(const TTreeNode* Node, int X) {
    int First = -1;
    int Last = -1;
    for (int Y = 0; Y < Tree->Height(); ++Y) {
      if (Tree->GetNodeAt(Tree->Width() / 2, Y) != Node) continue;
      if (First < 0) First = Y;
      Last = Y;
    }
    EXPECT_GE(First, 0) << NameOf(Node) << " is not shown";
    return Point(X, (First + Last) / 2);
  }

  // Where the window's items begin (inside its frame).
  int ItemsLeft() {
    // Moves right until a probe on the first node's row hits a node. The tree needs at least one
    // node and its first row in view; if no probe hits, the result is 0.
    for (int X = 0; X < Tree->Width(); ++X)
      if (Tree->GetNodeAt(X, RowPoint(Tree->Items()->GetFirstNode(), 0).y)) return X;
    return 0;
  }

  void Click(const TTreeNode* Node, int X = 150) {
    const TPoint P = RowPoint(Node, X);
    SendMouse(Tree, TMouseAction::Press, P.x, P.y);
    SendMouse(Tree, TMouseAction::Release, P.x, P.y);
    ProcessEvents();
  }

  // This and Refused are declared before the form, so they are destroyed after it and the handlers
  // can still use them while the tree goes.
  std::vector<std::string> Log;
  std::string Refused = "-";
  TForm Form{nullptr};
  // Owned by the form, and declared after it because the initializer passes the form's address.
  TTreeView* Tree = new TTreeView(&Form);
};

TEST_F(TreeWindow, TheWindowShowsTheNodesAndKeepsThemWhenItIsMadeAgain) {
  TTreeNode* Fruit = Add(nullptr, "fruit");
  Add(Fruit, "apple");
  Add(Fruit, "pear");
  TTreeNode* Veg = Add(nullptr, "veg");
  Add(Veg, "leek");
  // Expanded before any window exists; the window made by Show must pick this state up. The other
  // parent stays closed, so "leek" is not among the rows.
  Fruit->Expand(false);
  Show();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"fruit", "apple", "pear", "veg"}));
  Tree->SetSelected(Fruit->Item(1));

  // Destroys the window and makes a new one, while the nodes, their expansion and the selection
  // must carry over.
  Tree->RecreateWnd();
  ProcessEvents();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"fruit", "apple", "pear", "veg"}));
  EXPECT_EQ(Tree->Selected()->Text(), "pear");
  // The window's own cursor stands on the selection: Down goes on from there.
  Tree->SetFocus();
  SendKey(VK_DOWN);
  EXPECT_EQ(NameOf(Tree->Selected()), "veg");

  // Changes made while there was no window are shown by the next one.
  Form.Hide();
  // Without a parent the tree has no window, so the three changes that follow reach the nodes
  // alone and must be applied when the next window is made.
  Tree->SetParent(nullptr);
  EXPECT_FALSE(Tree->HandleAllocated());
  Veg->Expand(false);
  Fruit->Collapse(false);
  Fruit->SetText("berries");
  Tree->SetParent(&Form);
  Show();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"berries", "veg", "leek"}));
}

TEST_F(TreeWindow, AClickSelectsAndAVetoedClickLeavesTheSelectionAlone) {
  TTreeNode* A = Add(nullptr, "a");
  TTreeNode* B = Add(nullptr, "-");
  TTreeNode* C = Add(nullptr, "c");
  Show();
  Click(A);
  EXPECT_EQ(Tree->Selected(), A);
  Click(B);
  EXPECT_EQ(Tree->Selected(), A);
  // The refused click stops after OnChanging: no "change -" follows, and the selection stays on
  // the first node.
  EXPECT_EQ(Log, (std::vector<std::string>{"changing a", "change a", "changing -"}));
  // The window agrees: Down from the selection passes the refused node by none.
  SendKey(VK_DOWN);
  EXPECT_EQ(Tree->Selected(), A);
  Click(C);
  EXPECT_EQ(Tree->Selected(), C);
  SendKey(VK_UP);
  EXPECT_EQ(Tree->Selected(), C) << "the refused node above stops the cursor";
  // A click below the last node leaves the selection where it is.
  SendMouse(Tree, TMouseAction::Press, 150, Tree->Height() - 10);
  SendMouse(Tree, TMouseAction::Release, 150, Tree->Height() - 10);
  EXPECT_EQ(Tree->Selected(), C);
}

TEST_F(TreeWindow, KeysMoveTheSelectionAndExpandAndCollapse) {
  TTreeNode* Lazy = Add(nullptr, "lazy");
  Lazy->SetHasChildren(true);
  TTreeNode* Locked = Add(nullptr, "-");
  Locked->SetHasChildren(true);
  Show();
  Tree->SetSelected(Lazy);
  // SetSelected raises the same events as the user's input, so the log is emptied to hold just
  // what the keys cause.
  Log.clear();
  SendKey(VK_RIGHT);
  EXPECT_TRUE(Lazy->Expanded());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"lazy", "one", "two", "-"}));
  SendKey(VK_DOWN);
  EXPECT_EQ(NameOf(Tree->Selected()), "one");
  // On a node without children, Left selects the parent; on an expanded node it closes it. Hence
  // two presses, and in the log a change of selection followed by "collapsing lazy".
  SendKey(VK_LEFT);  // to the parent
  SendKey(VK_LEFT);  // and closed
  EXPECT_EQ(Tree->Selected(), Lazy);
  EXPECT_FALSE(Lazy->Expanded());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"lazy", "-"}));
  EXPECT_EQ(Log, (std::vector<std::string>{"expanding lazy", "changing one", "change one",
                                           "changing lazy", "change lazy", "collapsing lazy"}));

  // A vetoed expansion keeps the node closed in the window too.
  Refused = "nothing";
  Tree->SetSelected(Locked);
  Log.clear();
  Refused = "-";
  SendKey(VK_RIGHT);
  EXPECT_FALSE(Locked->Expanded());
  // The handler adds the two children even when it refuses, so this also shows that a node with
  // real children stays closed after a veto.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"lazy", "-"}));
  EXPECT_EQ(Log, (std::vector<std::string>{"expanding -"}));
}

TEST_F(TreeWindow, TheButtonAndADoubleClickExpandAndCollapse) {
  TTreeNode* Lazy = Add(nullptr, "lazy");
  Lazy->SetHasChildren(true);
  Add(nullptr, "other");
  Show();
  const int Left = ItemsLeft();
  // Half an indent to the right of where the items begin is the middle of the top level's button
  // column.
  const TPoint Button = RowPoint(Lazy, Left + Tree->Indent() / 2);
  SendMouse(Tree, TMouseAction::Press, Button.x, Button.y);
  SendMouse(Tree, TMouseAction::Release, Button.x, Button.y);
  EXPECT_TRUE(Lazy->Expanded());
  EXPECT_EQ(Tree->Selected(), nullptr) << "the button does not select";
  const TPoint Label = RowPoint(Lazy, 150);
  // A double click arrives as press, release, double click, release. The first pair selects the
  // node and the double click closes it.
  SendMouse(Tree, TMouseAction::Press, Label.x, Label.y);
  SendMouse(Tree, TMouseAction::Release, Label.x, Label.y);
  SendMouse(Tree, TMouseAction::DoubleClick, Label.x, Label.y);
  SendMouse(Tree, TMouseAction::Release, Label.x, Label.y);
  EXPECT_FALSE(Lazy->Expanded());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"lazy", "other"}));
}

TEST_F(TreeWindow, MouseMessagesComeAtTheCoordinatesThatGetNodeAtTakes) {
  Add(nullptr, "a");
  TTreeNode* B = Add(nullptr, "b");
  Show();
  std::vector<std::string> Seen;
  Tree->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
    Seen.push_back("down on " + NameOf(Tree->GetNodeAt(X, Y)));
  };
  Tree->OnClick = [&](TObject*) { Seen.push_back("click with " + NameOf(Tree->Selected())); };
  Click(B);
  // The order matters: by the time OnClick runs, the selection has already moved to the clicked
  // node.
  EXPECT_EQ(Seen, (std::vector<std::string>{"down on b", "click with b"}));
}

TEST_F(TreeWindow, LabelsAreEditedWithF2AndEnterAndAbandonedWithEscape) {
  TTreeNode* A = Add(nullptr, "a");
  TTreeNode* Locked = Add(nullptr, "-");
  Show();
  SendKey(VK_F1 + 1);
  EXPECT_FALSE(Tree->IsEditing()) << "nothing is selected";
  Tree->SetSelected(A);
  Log.clear();
  SendKey(VK_F1 + 1);
  ASSERT_TRUE(Tree->IsEditing());
  // The typed letter replaces the whole label, so the new text is "x" and not "ax".
  SendKey('X', {}, 'x');
  SendKey(VK_RETURN, {}, '\r');
  ProcessEvents();
  EXPECT_FALSE(Tree->IsEditing());
  EXPECT_EQ(A->Text(), "x!");
  // OnEdited still sees the old name, "a", because the node takes the new text after the handler
  // returns.
  EXPECT_EQ(Log, (std::vector<std::string>{"editing a", "edited a to x"}));

  SendKey(VK_F1 + 1);
  SendKey('Y', {}, 'y');
  SendKey(VK_ESCAPE);
  ProcessEvents();
  EXPECT_FALSE(Tree->IsEditing());
  EXPECT_EQ(A->Text(), "x!");

  // Starting an edit from code asks OnEditing just as the key does, and a refusal comes back as
  // false.
  EXPECT_FALSE(Locked->EditText()) << "OnEditing refuses";
  Tree->SetReadOnly(true);
  Log.clear();
  EXPECT_FALSE(A->EditText());
  SendKey(VK_F1 + 1);
  EXPECT_FALSE(Tree->IsEditing());
  EXPECT_TRUE(Log.empty()) << "a read-only tree asks nobody";

  Tree->SetReadOnly(false);
  ASSERT_TRUE(A->EditText());
  SendKey('Z', {}, 'z');
  // The argument says whether to cancel, so false keeps the typed text, which passes through
  // OnEdited and gains its "!".
  A->EndEdit(false);
  EXPECT_EQ(A->Text(), "z!");
}

TEST_F(TreeWindow, AnUpdateIsShownOnceAtItsEndAndKeepsTheScrollPosition) {
  TTreeNode* Top = Add(nullptr, "top");
  for (int I = 0; I < 100; ++I) Add(Top, ("item " + std::to_string(I)).c_str());
  Top->Expand(false);
  Show();
  TTreeNode* Far = Top->Item(60);
  Far->MakeVisible();
  Tree->SetSelected(Far);
  const std::vector<std::string> Before = Rows();
  ASSERT_FALSE(Before.empty());
  ASSERT_NE(Before.front(), "top") << "scrolled down";

  Tree->Items()->BeginUpdate();
  // Index 2 counts through the whole tree, top being 0 and "item 0" being 1, so the new children
  // go under "item 1". They follow their parent in that count, so the index keeps naming the same
  // node while the loop adds.
  for (int I = 0; I < 1000; ++I) Add(Tree->Items()->Item(2), ("sub " + std::to_string(I)).c_str());
  Tree->Items()->Item(2)->Expand(false);
  // "item 90" lies below the selected "item 60", so the update changes the tree on both sides of
  // the selection.
  Top->Item(90)->Delete();
  Tree->Items()->EndUpdate();
  ProcessEvents();
  EXPECT_EQ(Tree->Selected(), Far);
  // The thousand new rows lie above, so the window now shows other rows, but it did not jump
  // back to the top.
  EXPECT_NE(Rows().front(), "top");
  Far->MakeVisible();
  const std::vector<std::string> After = Rows();
  EXPECT_NE(std::find(After.begin(), After.end(), "item 60"), After.end());
}

TEST_F(TreeWindow, PicturesAreTheImageIndexAndTheSelectedIndexWhileSelected) {
  TImageList Images(nullptr);
  TBitmap Strip;
  // The list cuts the 32 x 16 strip into two 16 x 16 pictures: index 0 is red and index 1 is blue.
  Strip.SetSize(32, 16);
  Strip.Canvas()->Brush()->SetColor(clRed);
  Strip.Canvas()->FillRect(Rect(0, 0, 16, 16));
  Strip.Canvas()->Brush()->SetColor(clBlue);
  Strip.Canvas()->FillRect(Rect(16, 0, 32, 16));
  ASSERT_EQ(Images.Add(&Strip, nullptr), 0);
  Tree->SetImages(&Images);
  TTreeNode* A = Add(nullptr, "a");
  A->SetImageIndex(0);
  A->SetSelectedIndex(1);
  Add(nullptr, "b")->SetImageIndex(-1);
  Show();
  // Looks for an exact colour along the middle line of the node's row, in the first 80 columns.
  // Callers that change the selection process events first, so that the window is up to date.
  auto Pictured = [this](const TTreeNode* Node, TColor Colour) {
    TBitmap Shot;
    GrabControl(Tree, &Shot, clBlack);
    const int Y = RowPoint(Node, 0).y;
    for (int X = 0; X < 80; ++X)
      if (Shot.Canvas()->Pixels(X, Y) == Colour) return true;
    return false;
  };
  EXPECT_TRUE(Pictured(A, clRed));
  EXPECT_FALSE(Pictured(A, clBlue));
  Tree->SetSelected(A);
  ProcessEvents();
  EXPECT_TRUE(Pictured(A, clBlue));
  EXPECT_FALSE(Pictured(Tree->Items()->Item(1), clRed));
  // When the list goes, the tree lets go of it.
  {
    // This list dies at the end of the block while the tree still uses it. The grab below makes
    // the tree paint again, which would reach a destroyed list if the tree had kept its pointer.
    TImageList Short(nullptr);
    Tree->SetImages(&Short);
  }
  TBitmap Shot;
  GrabControl(Tree, &Shot, clBlack);
}

TEST_F(TreeWindow, LinesAndButtonsAreDrawnOnlyWhenAsked) {
  TTreeNode* Top = Add(nullptr, "top");
  Add(Top, "child");
  Add(nullptr, "next");
  Top->Expand(false);
  Show();
  auto Pixels = [this](TColor Colour) {
    TBitmap Shot;
    GrabControl(Tree, &Shot, clBlack);
    int Count = 0;
    for (int Y = 0; Y < 60; ++Y)
      for (int X = 0; X < Tree->Indent(); ++X)  // the top level's lines and buttons
        if (Shot.Canvas()->Pixels(X, Y) == ColorToRGB(Colour)) ++Count;
    return Count;
  };
  const int Lines = Pixels(clGrayText);
  const int Buttons = Pixels(clBtnShadow);
  // Both counts must start above zero, or the zeros expected below would prove nothing. The two
  // system colours must also differ, since lines and buttons are told apart by colour alone.
  EXPECT_GT(Lines, 0);
  EXPECT_GT(Buttons, 0);
  Tree->SetShowLines(false);
  EXPECT_EQ(Pixels(clGrayText), 0);
  EXPECT_GT(Pixels(clBtnShadow), 0);
  Tree->SetShowButtons(false);
  EXPECT_EQ(Pixels(clBtnShadow), 0);
}

TEST_F(TreeWindow, WithoutTheFocusTheSelectionShowsOnlyWhenItIsNotHidden) {
  TTreeNode* A = Add(nullptr, "a selected node");
  auto* Other = new TTreeView(&Form);
  Other->SetParent(&Form);
  Other->SetBounds(0, 300, 50, 20);
  // Shortens the tree to 280 so that the second tree, which exists to take the focus away, has the
  // strip from 300 down to itself.
  Tree->SetBounds(0, 0, 240, 280);
  Show();
  Tree->SetSelected(A);
  Other->SetFocus();
  ProcessEvents();
  auto Shaded = [this, A] {
    TBitmap Shot;
    GrabControl(Tree, &Shot, clBlack);
    const int Y = RowPoint(A, 0).y;
    int Count = 0;
    // Starts past the indent to leave out lines and buttons, and counts the pixels shaded in
    // clBtnFace on the middle line of the row. With the selection hidden there must be none.
    for (int X = Tree->Indent(); X < Tree->Width() / 2; ++X)
      if (Shot.Canvas()->Pixels(X, Y) == ColorToRGB(clBtnFace)) ++Count;
    return Count;
  };
  EXPECT_EQ(Shaded(), 0);
  Tree->SetHideSelection(false);
  ProcessEvents();
  EXPECT_GT(Shaded(), 10);
}

}  // namespace
