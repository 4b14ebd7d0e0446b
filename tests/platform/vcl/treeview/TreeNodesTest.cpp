// The tree view's nodes as the object's own state: order, structure, sorting, selection,
// expansion and deletion with their events, and the stored layout. No window is needed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/Streaming.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TreeView.h"

namespace {

// Builds small trees in code and checks their structure together with the sequence of events. The
// TreeNodes fixture connects the tree's events to one Log, and Refused and RefusedCollapse name
// the node for which a handler says no. Nodes are identified by their text, with "none" standing
// for a null node, so the expected sequences read as plain words. TDataTree shows the same
// deletion event used to free data that belongs to the nodes.
std::string NameOf(const TTreeNode* Node) { return Node ? Node->Text() : "none"; }

// The tree is owned by Form, so it normally goes when Form is destroyed. Its handlers capture the
// fixture and remain connected until then.
class TreeNodes : public testing::Test {
 protected:
  TreeNodes() {
    Tree->OnChanging = [this](TObject* Sender, TTreeNode* Node, bool& Allow) {
      EXPECT_EQ(Sender, Tree);
      Log.push_back("changing " + NameOf(Node));
      // The node is tested for null before its text is read, since NameOf allows for a selection
      // of no node.
      if (Node && Node->Text() == Refused) Allow = false;
    };
    Tree->OnChange = [this](TObject*, TTreeNode* Node) { Log.push_back("change " + NameOf(Node)); };
    Tree->OnExpanding = [this](TObject*, TTreeNode* Node, bool& Allow) {
      Log.push_back("expanding " + NameOf(Node));
      if (Node->Text() == Refused) Allow = false;
      // Stands in for an owner that reads children on demand: the child is added during the event,
      // before the tree decides whether the node can open.
      if (OnExpandingAdds && Node->Count() == 0) Tree->Items()->AddChild(Node, "late");
    };
    Tree->OnExpanded = [this](TObject*, TTreeNode* Node) {
      Log.push_back("expanded " + NameOf(Node));
    };
    Tree->OnCollapsing = [this](TObject*, TTreeNode* Node, bool& Allow) {
      Log.push_back("collapsing " + NameOf(Node));
      if (Node->Text() == RefusedCollapse) Allow = false;
    };
    Tree->OnDeletion = [this](TObject*, TTreeNode* Node) {
      // The event comes while the node can still be read, so its text is available for the log.
      Log.push_back("deleted " + NameOf(Node));
    };
  }

  TTreeNode* Add(TTreeNode* Parent, const char* Text) {
    return Tree->Items()->AddChild(Parent, Text);
  }

  // Walks the tree by absolute index, which gives the nodes at every level in tree order, whether
  // expanded or not.
  std::vector<std::string> Texts() const {
    std::vector<std::string> Result;
    for (int I = 0; I < Tree->Items()->Count(); ++I)
      Result.push_back(Tree->Items()->Item(I)->Text());
    return Result;
  }

  // Declared before Form, so it is destroyed after it. Deleting the tree along with Form still
  // raises OnDeletion, which writes here.
  std::vector<std::string> Log;
  std::string Refused = "-";
  std::string RefusedCollapse = "-";
  bool OnExpandingAdds = false;
  TForm Form{nullptr};
  TTreeView* Tree = new TTreeView(&Form);
};

TEST_F(TreeNodes, NodesStandInTreeOrderParentsBeforeChildren) {
  TTreeNode* Fruit = Add(nullptr, "fruit");
  TTreeNode* Apple = Add(Fruit, "apple");
  Add(Apple, "cox");
  Add(Fruit, "pear");
  TTreeNode* Veg = Add(nullptr, "veg");
  // AddChildFirst takes a parent, while the three calls after it take a sibling: Insert puts the
  // node right before it, AddFirst at the start of its level and Add at the end.
  Tree->Items()->AddChildFirst(Fruit, "fig");
  Tree->Items()->Insert(Veg, "nuts");
  Tree->Items()->AddFirst(Veg, "bread");
  Tree->Items()->Add(Apple, "plum");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"bread", "fruit", "fig", "apple", "cox", "pear",
                                               "plum", "nuts", "veg"}));
  EXPECT_EQ(Tree->Items()->Count(), 9);
  // The children are fig, apple, pear and plum. The grandchild cox is not counted.
  EXPECT_EQ(Fruit->Count(), 4);
  EXPECT_EQ(Fruit->Item(1), Apple);
  EXPECT_EQ(Apple->Parent(), Fruit);
  EXPECT_EQ(Fruit->Parent(), nullptr);
  EXPECT_EQ(Apple->Index(), 1);
  EXPECT_EQ(Apple->GetFirstChild()->Level(), 2);
  EXPECT_EQ(Veg->AbsoluteIndex(), 8);
  EXPECT_EQ(Apple->GetPrevSibling()->Text(), "fig");
  // Cox has no child and no sibling after it, so GetNext climbs to its parent and goes on with
  // pear.
  EXPECT_EQ(Apple->GetFirstChild()->GetNext()->Text(), "pear");
  EXPECT_EQ(Veg->GetNext(), nullptr);
  EXPECT_TRUE(Apple->GetFirstChild()->HasAsParent(Fruit));
  EXPECT_FALSE(Fruit->HasAsParent(Apple));

  try {
    // The four children have indexes 0 to 3, so 4 is the first one missing, and the message names
    // it.
    Fruit->Item(4);
    ADD_FAILURE() << "no error for a child that is not there";
  } catch (const ETreeViewError& E) {
    EXPECT_EQ(E.Message(), "List index out of bounds (4)");
  }
  EXPECT_THROW(Tree->Items()->Item(9), ETreeViewError);
}

TEST_F(TreeNodes, LookingUpANodeInAnEmptyTreeIsAnInvalidIndex) {
  // In an empty tree both indexes give this other message, without the index in it.
  for (int Index : {0, -1}) {
    try {
      Tree->Items()->Item(Index);
      ADD_FAILURE() << "no error";
    } catch (const ETreeViewError& E) {
      EXPECT_EQ(E.Message(), "Invalid index");
    }
  }
  EXPECT_EQ(Tree->Items()->GetFirstNode(), nullptr);
}

TEST_F(TreeNodes, AChildGivesItsParentAButtonAndTheLastOneTakesItAway) {
  TTreeNode* Parent = Add(nullptr, "parent");
  EXPECT_FALSE(Parent->HasChildren());
  TTreeNode* A = Add(Parent, "a");
  TTreeNode* B = Add(Parent, "b");
  EXPECT_TRUE(Parent->HasChildren());
  A->Delete();
  EXPECT_TRUE(Parent->HasChildren());
  B->Delete();
  EXPECT_FALSE(Parent->HasChildren());
  // An owner shows a button for children that are read on expansion.
  Parent->SetHasChildren(true);
  // The button is a state of its own and can be set while Count is 0.
  EXPECT_TRUE(Parent->HasChildren());
  EXPECT_EQ(Parent->Count(), 0);
}

TEST_F(TreeNodes, AlphaSortFollowsOnCompareAndKeepsEqualNodesInTheirOrder) {
  TTreeNode* Top = Add(nullptr, "top");
  for (const char* Text : {"b2", "a1", "B1", "a2", "c"}) Add(Top, Text);
  // With no OnCompare handler the nodes are sorted by their text.
  Top->AlphaSort();
  std::vector<std::string> Sorted;
  for (TTreeNode* N = Top->GetFirstChild(); N; N = N->GetNextSibling()) Sorted.push_back(N->Text());
  EXPECT_EQ(Sorted, (std::vector<std::string>{"a1", "a2", "B1", "b2", "c"})) << "ignoring case";

  // By first letter only: equal nodes keep the order they had.
  Tree->OnCompare = [](TObject*, TTreeNode* A, TTreeNode* B, int, int& Result) {
    // The operands are swapped, so the order is descending: c comes before b, and b before a.
    Result = std::tolower(B->Text()[0]) - std::tolower(A->Text()[0]);
  };
  Top->AlphaSort();
  Sorted.clear();
  for (TTreeNode* N = Top->GetFirstChild(); N; N = N->GetNextSibling()) Sorted.push_back(N->Text());
  // The second sort starts from a1, a2, B1, b2, c, which is why B1 stands before b2 although b2
  // was added first.
  EXPECT_EQ(Sorted, (std::vector<std::string>{"c", "B1", "b2", "a1", "a2"}));
  // Sorting has to renumber the children as well as move them.
  for (int I = 0; I < Top->Count(); ++I) EXPECT_EQ(Top->Item(I)->Index(), I);
  EXPECT_EQ(Texts().back(), "a2");
}

TEST_F(TreeNodes, TheSelectionMovesThroughOnChangingWhichMayVetoIt) {
  TTreeNode* A = Add(nullptr, "a");
  TTreeNode* B = Add(nullptr, "b");
  Refused = "b";
  Tree->SetSelected(A);
  // Selecting through the node takes the same way as selecting through the tree, so it is asked
  // about and refused.
  B->SetSelected(true);
  EXPECT_EQ(Tree->Selected(), A);
  Tree->SetSelected(A);  // already selected: nothing is asked
  EXPECT_EQ(Log, (std::vector<std::string>{"changing a", "change a", "changing b"}));
  EXPECT_TRUE(A->Selected());
  EXPECT_FALSE(B->Selected());

  Log.clear();
  A->Delete();
  EXPECT_EQ(Tree->Selected(), nullptr);
  // Deleting the selected node does not ask OnChanging, because the selection cannot stay. It
  // becomes empty and does not move on to b.
  EXPECT_EQ(Log, (std::vector<std::string>{"deleted a", "change none"}));
}

TEST_F(TreeNodes, ExpandingAsksOnExpandingWhichMayAddTheChildrenOrVeto) {
  TTreeNode* Lazy = Add(nullptr, "lazy");
  Lazy->SetHasChildren(true);
  TTreeNode* Empty = Add(nullptr, "empty");
  Empty->SetHasChildren(true);
  // The text "-" equals the default of Refused, so OnExpanding vetoes this node with no further
  // setup.
  TTreeNode* Locked = Add(nullptr, "-");
  Add(Locked, "inside");

  OnExpandingAdds = true;
  Lazy->Expand(false);
  EXPECT_TRUE(Lazy->Expanded());
  EXPECT_EQ(Lazy->Count(), 1);
  // Switched off so that the next node gets no child during its event and stays closed.
  OnExpandingAdds = false;
  Empty->Expand(false);
  EXPECT_FALSE(Empty->Expanded()) << "a node without children stays closed";
  Locked->Expand(false);
  EXPECT_FALSE(Locked->Expanded());
  Lazy->Expand(false);  // already open: nothing is asked
  // Only lazy reaches "expanded". The other two nodes were asked about but did not open.
  EXPECT_EQ(Log, (std::vector<std::string>{"expanding lazy", "expanded lazy", "expanding empty",
                                           "expanding -"}));
  // Visible here means that the ancestors are open, so it has an answer without a window.
  EXPECT_TRUE(Lazy->GetFirstChild()->IsVisible());
  EXPECT_FALSE(Locked->GetFirstChild()->IsVisible());
}

TEST_F(TreeNodes, CollapsingMovesAHiddenSelectionToTheCollapsedNode) {
  TTreeNode* Top = Add(nullptr, "top");
  TTreeNode* Deep = Add(Add(Top, "mid"), "deep");
  // Opens the nodes above deep, which are top and mid.
  Deep->MakeVisible();
  EXPECT_TRUE(Top->Expanded());
  EXPECT_TRUE(Deep->Parent()->Expanded());
  Tree->SetSelected(Deep);
  Log.clear();
  Top->Collapse(false);
  EXPECT_FALSE(Top->Expanded());
  EXPECT_EQ(Tree->Selected(), Top);
  // The selection moves by the usual way, with OnChanging asked, and that is what makes a veto
  // possible below.
  EXPECT_EQ(Log, (std::vector<std::string>{"collapsing top", "changing top", "change top"}));

  // When the move is vetoed the selection stays where it was, out of sight.
  Top->Expand(false);
  Tree->SetSelected(Deep);
  Refused = "top";
  Top->Collapse(false);
  EXPECT_FALSE(Top->Expanded());
  EXPECT_EQ(Tree->Selected(), Deep);
  RefusedCollapse = "mid";
  Top->Expand(false);
  // Mid has stayed expanded inside its closed parent, so the call reaches OnCollapsing and is
  // refused there.
  Deep->Parent()->Collapse(false);
  EXPECT_TRUE(Deep->Parent()->Expanded()) << "OnCollapsing vetoed";
}

TEST_F(TreeNodes, OnDeletionHearsOfEveryNodeChildrenFirstAlsoWhenTheTreeGoes) {
  TTreeNode* A = Add(nullptr, "a");
  Add(Add(A, "a1"), "a11");
  Add(A, "a2");
  Add(nullptr, "b");
  Add(Add(nullptr, "c"), "c1");
  A->Delete();
  // A node's subtree is finished before the node itself: a11, a1, a2 and then a.
  EXPECT_EQ(Log,
            (std::vector<std::string>{"deleted a11", "deleted a1", "deleted a2", "deleted a"}));
  EXPECT_EQ(Tree->Items()->Count(), 3);
  Log.clear();
  delete Tree;
  // The form no longer knows the deleted tree, and the pointer is cleared so that nothing uses it.
  Tree = nullptr;
  EXPECT_EQ(Log, (std::vector<std::string>{"deleted b", "deleted c1", "deleted c"}));
}

// A tree that gives every node data of its own and frees it when the node goes.
class TDataTree : public TCustomTreeView {
 public:
  // Live belongs to the caller and is held by reference, so it has to outlive the tree.
  explicit TDataTree(TComponent* Owner, int& Live) : TCustomTreeView(Owner), FLive(Live) {
    OnDeletion = [this](TObject*, TTreeNode* Node) {
      delete static_cast<int*>(Node->Data());
      --FLive;
    };
  }
  // The nodes have to go while this class is still whole, because the handler uses FLive. Left to
  // the base destructor, the event would run after the derived part had ended.
  ~TDataTree() override { Items()->Clear(); }
  TTreeNode* AddWithData(TTreeNode* Parent) {
    ++FLive;
    // The node carries the allocated int, and the deletion handler is what frees it, once per
    // node.
    return Items()->AddChildObject(Parent, "node", new int(FLive));
  }

 private:
  int& FLive;
};

TEST_F(TreeNodes, ADerivedTreeFreesItsNodeDataInItsOwnDestructor) {
  int Live = 0;
  auto* Data = new TDataTree(&Form, Live);
  // Makes a child under a top-level node, so the clearing has to reach nested nodes too.
  Data->AddWithData(Data->AddWithData(nullptr));
  Data->AddWithData(nullptr);
  EXPECT_EQ(Live, 3);
  delete Data;
  EXPECT_EQ(Live, 0);
}

TEST_F(TreeNodes, TheDropTargetIsANodeOfTheTreeUntilItGoes) {
  TTreeNode* A = Add(nullptr, "a");
  TTreeNode* Child = Add(A, "child");
  Tree->SetDropTarget(Child);
  EXPECT_EQ(Tree->DropTarget(), Child);
  TTreeView Other(nullptr);
  // A node of another tree is not accepted, and it also clears the target set before.
  Tree->SetDropTarget(Other.Items()->AddChild(nullptr, "foreign"));
  EXPECT_EQ(Tree->DropTarget(), nullptr);
  Tree->SetDropTarget(Child);
  // The target is a child of the deleted node, so going with its parent has to clear it as well.
  A->Delete();
  EXPECT_EQ(Tree->DropTarget(), nullptr);
}

TEST_F(TreeNodes, TheLayoutStoresTheSettingsThatDifferFromTheirDefaults) {
  RegisterTreeViewClasses();
  // Registering a second time must do no harm.
  RegisterTreeViewClasses();
  ASSERT_NE(FindClass("TTreeView"), nullptr);
  Tree->SetName("Tree1");
  Tree->SetParent(&Form);
  // Written while the settings still have their defaults, so none of the names below may appear in
  // the text.
  const AnsiString Plain = WriteComponent(Tree);
  for (const char* Name : {"ShowLines", "ShowButtons", "ShowRoot", "HideSelection", "Indent",
                           "ReadOnly", "BorderStyle", "TabStop"})
    EXPECT_EQ(Plain.find(Name), AnsiString::npos) << Name << " in\n" << Plain;

  Tree->SetShowLines(false);
  Tree->SetShowRoot(false);
  Tree->SetIndent(25);
  Tree->SetReadOnly(true);
  Tree->SetHideSelection(false);
  Tree->SetBorderStyle(bsNone);
  TForm Read(nullptr);
  // Writes the changed tree and reads it back under another form, which owns the copy.
  auto* Back = dynamic_cast<TTreeView*>(ReadComponent(WriteComponent(Tree), &Read, &Read));
  ASSERT_NE(Back, nullptr);
  EXPECT_FALSE(Back->ShowLines());
  // ShowButtons was never changed, so it is not stored and the copy keeps the default. The same
  // holds for TabStop.
  EXPECT_TRUE(Back->ShowButtons());
  EXPECT_FALSE(Back->ShowRoot());
  EXPECT_EQ(Back->Indent(), 25);
  EXPECT_TRUE(Back->ReadOnly());
  EXPECT_FALSE(Back->HideSelection());
  EXPECT_EQ(Back->BorderStyle(), bsNone);
  EXPECT_TRUE(Back->TabStop());
}

}  // namespace
