// The tree's nodes and their list: a node's place among its siblings, its text, pictures and state,
// expanding and collapsing it, editing its text, sorting its children; the list's order, adding,
// inserting, moving and deleting nodes, and the update bracket that tells the window once.

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/TreeView/TreeViewQt.h"

using platform_detail::TreeWindow;
using platform_detail::TTreeWidget;

// =============================================================================================
// TTreeNode

TTreeNode::TTreeNode(TTreeNodes* AOwner, TTreeNode* AParent) : FOwner(AOwner), FParent(AParent) {}

// Deletes the whole subtree, but touches neither the parent's FChildren nor the list's FLive and
// FCount, and tells OnDeletion nothing. TTreeNodes::Delete and Clear see to all of that around the
// delete.
TTreeNode::~TTreeNode() {
  for (TTreeNode* Child : FChildren) delete Child;
}

TCustomTreeView* TTreeNode::TreeView() const { return FOwner->Owner(); }

// The hidden top is reported as nullptr, so loops that climb through Parent() end after a
// top-level node and never hand FTop to a caller.
TTreeNode* TTreeNode::Parent() const { return FParent == FOwner->FTop ? nullptr : FParent; }

// FIndex is a stored copy of the position in FChildren, so each insertion, removal or sort must
// renumber from the first place that moved. After an insertion at 1 among three siblings, 1 to 3
// are rewritten and 0 stays.
void TTreeNode::Renumber(size_t From) {
  for (size_t I = From; I < FChildren.size(); ++I) FChildren[I]->FIndex = static_cast<int>(I);
}

void TTreeNode::SetText(const AnsiString& Value) {
  if (Value == FText) return;
  FText = Value;
  TreeView()->ShowNode(this);
}

void TTreeNode::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  TreeView()->ShowNode(this);
}

void TTreeNode::SetSelectedIndex(int Value) {
  if (Value == FSelectedIndex) return;
  FSelectedIndex = Value;
  TreeView()->ShowNode(this);
}

void TTreeNode::SetHasChildren(bool Value) {
  if (Value == FHasChildren) return;
  FHasChildren = Value;
  TreeView()->ShowHasChildren(this);
}

void TTreeNode::SetExpanded(bool Value) {
  if (Value)
    Expand(false);
  else
    Collapse(false);
}

void TTreeNode::Expand(bool Recurse) {
  TCustomTreeView* Tree = TreeView();
  // The children are tested only after CanExpand, because an OnExpanding handler may have just
  // added them. A node whose button is shown but which still has no children stays closed, and
  // OnExpanded is not raised.
  if (!FExpanded && Tree->CanExpand(this) && FOwner->Contains(this) && !FChildren.empty()) {
    FExpanded = true;
    Tree->ShowExpanded(this);
    Tree->Expand(this);
  }
  // The recursion goes on even when this node was open already or was refused. It walks a copy of
  // the list, since handlers may add or delete siblings meanwhile, and a child that has gone is
  // skipped.
  if (Recurse && FOwner->Contains(this))
    for (TTreeNode* Child : std::vector<TTreeNode*>(FChildren))
      if (FOwner->Contains(Child)) Child->Expand(true);
}

// Children collapse before their parent, so a selection deep inside climbs step by step. With A >
// B > C all open but C, and C selected, it moves to B and then to A, and OnChanging is asked each
// time.
void TTreeNode::Collapse(bool Recurse) {
  TCustomTreeView* Tree = TreeView();
  if (Recurse)
    for (TTreeNode* Child : std::vector<TTreeNode*>(FChildren))
      if (FOwner->Contains(Child)) Child->Collapse(true);
  if (!FExpanded || !FOwner->Contains(this) || !Tree->CanCollapse(this)) return;
  FExpanded = false;
  // A selection that disappears moves to the collapsed node, unless that is vetoed.
  if (Tree->Selected() && Tree->Selected()->HasAsParent(this)) Tree->SelectNode(this);
  // The collapse goes ahead even when the move of the selection was vetoed; the selection then
  // stays on a node that is hidden.
  Tree->ShowExpanded(this);
  Tree->Collapse(this);
}

TTreeNode* TTreeNode::Item(int Index) const {
  if (Index < 0 || Index >= Count())
    throw ETreeViewError(Format("List index out of bounds (%d)", Index));
  return FChildren[static_cast<size_t>(Index)];
}

int TTreeNode::Level() const {
  int Level = 0;
  for (const TTreeNode* P = Parent(); P; P = P->Parent()) ++Level;
  return Level;
}

int TTreeNode::AbsoluteIndex() const {
  const auto& Order = FOwner->Order();
  // A linear search through the tree order, which may first have to be rebuilt, so calling this
  // for each node of a large tree is costly.
  return static_cast<int>(std::find(Order.begin(), Order.end(), this) - Order.begin());
}

TTreeNode* TTreeNode::GetFirstChild() const {
  return FChildren.empty() ? nullptr : FChildren.front();
}

TTreeNode* TTreeNode::GetLastChild() const {
  return FChildren.empty() ? nullptr : FChildren.back();
}

TTreeNode* TTreeNode::GetNextSibling() const {
  // Only the hidden top has no parent, and it has no siblings.
  if (!FParent) return nullptr;
  const auto Next = static_cast<size_t>(FIndex) + 1;
  return Next < FParent->FChildren.size() ? FParent->FChildren[Next] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  if (!FParent || FIndex == 0) return nullptr;
  return FParent->FChildren[static_cast<size_t>(FIndex) - 1];
}

TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front();
  // Without children, the next node is the next sibling of the nearest ancestor-or-self that has
  // one. In A(B, C(D)), E the step from D finds nothing at D or C and reaches E from A. The climb
  // stops at the hidden top.
  for (const TTreeNode* N = this; N && N != FOwner->FTop; N = N->FParent)
    if (TTreeNode* Sibling = N->GetNextSibling()) return Sibling;
  return nullptr;
}

bool TTreeNode::HasAsParent(const TTreeNode* Ancestor) const {
  if (!Ancestor) return false;
  for (const TTreeNode* P = Parent(); P; P = P->Parent())
    if (P == Ancestor) return true;
  return false;
}

bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

// Clearing the flag on a node that is not selected does nothing, so it cannot drop another node's
// selection.
void TTreeNode::SetSelected(bool Value) {
  if (Value)
    TreeView()->SetSelected(this);
  else if (Selected())
    TreeView()->SetSelected(nullptr);
}

bool TTreeNode::IsVisible() const {
  for (const TTreeNode* P = Parent(); P; P = P->Parent())
    if (!P->FExpanded) return false;
  return true;
}

void TTreeNode::MakeVisible() {
  // The ancestors are gathered from the nearest upwards and then expanded in reverse, outermost
  // first. A veto on one of them does not stop the rest, but the node then remains hidden.
  std::vector<TTreeNode*> Above;
  for (TTreeNode* P = Parent(); P; P = P->Parent()) Above.push_back(P);
  for (auto It = Above.rbegin(); It != Above.rend(); ++It)
    if (FOwner->Contains(*It)) (*It)->Expand(false);
  if (TTreeWidget* W = TreeWindow(TreeView()); W && FOwner->Contains(this))
    W->scrollTo(W->Model()->IndexOf(this));
}

bool TTreeNode::EditText() {
  TTreeWidget* W = TreeWindow(TreeView());
  if (!W) return false;
  const QModelIndex Index = W->Model()->IndexOf(this);
  W->setCurrentIndex(Index);
  return W->StartEdit(Index);
}

void TTreeNode::EndEdit(bool Cancel) {
  if (TTreeWidget* W = TreeWindow(TreeView())) W->EndEdit(Cancel);
}

bool TTreeNode::AlphaSort(bool Recurse) {
  TCustomTreeView* Tree = TreeView();
  FOwner->BeginUpdate();
  // EndUpdate also runs when a compare handler throws, so the bracket stays balanced. Recursive
  // calls nest inside this one, and the window is rebuilt once, when the outermost bracket closes.
  const TScopeExit End([Nodes = FOwner] { Nodes->EndUpdate(); });
  // Only the children are compared, so this also works on the hidden top without passing it to
  // OnCompare. Labels "b", "A", "a" become "A", "a", "b": the equal pair keeps its order.
  std::stable_sort(FChildren.begin(), FChildren.end(),
                   [Tree](TTreeNode* A, TTreeNode* B) { return Tree->CompareNodes(A, B, 0) < 0; });
  Renumber(0);
  FOwner->StructureChanged();
  if (Recurse)
    for (TTreeNode* Child : FChildren) Child->AlphaSort(true);
  return true;
}

void TTreeNode::Delete() { FOwner->Delete(this); }

// Taking the last child each time means that no siblings have to be renumbered. The list is read
// afresh on each round, because OnDeletion handlers may change it.
void TTreeNode::DeleteChildren() {
  while (!FChildren.empty()) FOwner->Delete(FChildren.back());
}

// =============================================================================================
// TTreeNodes

const TClassInfo& TTreeNodes::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TTreeNodes>("TTreeNodes", &TPersistent::StaticClass()).Build();
  return Info;
}

// The hidden top is not put into FLive or counted, so Contains is false for it and Count covers
// real nodes only.
TTreeNodes::TTreeNodes(TCustomTreeView* AOwner)
    : FOwner(AOwner), FTop(new TTreeNode(this, nullptr)) {}

// Frees the nodes without telling OnDeletion; the control calls Clear beforehand for that.
TTreeNodes::~TTreeNodes() { delete FTop; }

// The order is rebuilt only when it is asked for after a change. The returned reference is to that
// cache, so a loop over it must not change the structure and ask for the order again.
const std::vector<TTreeNode*>& TTreeNodes::Order() const {
  if (!FOrderValid) {
    FOrder.clear();
    FOrder.reserve(static_cast<size_t>(FCount));
    std::vector<const TTreeNode*> Stack{FTop};
    while (!Stack.empty()) {
      const TTreeNode* N = Stack.back();
      Stack.pop_back();
      // Children are pushed in reverse so that the first is popped first. For A(B, C), D the stack
      // gives A, then B, C and D. The explicit stack keeps deep trees off the call stack.
      for (auto It = N->FChildren.rbegin(); It != N->FChildren.rend(); ++It) Stack.push_back(*It);
      if (N != FTop) FOrder.push_back(const_cast<TTreeNode*>(N));
    }
    FOrderValid = true;
  }
  return FOrder;
}

TTreeNode* TTreeNodes::Item(int Index) const {
  if (Index < 0 || Index >= FCount) throw ETreeViewError("Invalid index");
  return Order()[static_cast<size_t>(Index)];
}

TTreeNode* TTreeNodes::GetFirstNode() const { return FTop->GetFirstChild(); }

// Unlike TTreeNode::Parent this returns the hidden top itself. A null sibling, or one that is not
// a live node of this tree, also gives the top, so adding beside it makes a top-level node instead
// of failing.
TTreeNode* TTreeNodes::ParentOf(TTreeNode* Sibling) const {
  return Sibling && Contains(Sibling) ? Sibling->FParent : FTop;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const AnsiString& S) {
  return AddObject(Sibling, S, nullptr);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const AnsiString& S, void* Data) {
  TTreeNode* Parent = ParentOf(Sibling);
  return InternalAdd(Parent, Parent->FChildren.size(), S, Data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const AnsiString& S) {
  return InternalAdd(ParentOf(Sibling), 0, S, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const AnsiString& S) {
  return AddChildObject(Parent, S, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const AnsiString& S, void* Data) {
  TTreeNode* P = Parent && Contains(Parent) ? Parent : FTop;
  return InternalAdd(P, P->FChildren.size(), S, Data);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const AnsiString& S) {
  return InternalAdd(Parent && Contains(Parent) ? Parent : FTop, 0, S, nullptr);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const AnsiString& S) {
  TTreeNode* Parent = ParentOf(Sibling);
  // The new node takes the sibling's index and pushes it on by one: inserting before the node at 2
  // gives the new one 2 and the sibling 3. Without a valid sibling it is appended at the top.
  const size_t Position = Sibling && Contains(Sibling) ? static_cast<size_t>(Sibling->FIndex)
                                                       : Parent->FChildren.size();
  return InternalAdd(Parent, Position, S, nullptr);
}

TTreeNode* TTreeNodes::InternalAdd(TTreeNode* Parent, size_t Position, const AnsiString& S,
                                   void* Data) {
  // The model is told of single rows only outside an update bracket; inside one, the reset at the
  // last EndUpdate covers the change.
  auto* Model = FUpdateCount == 0 && TreeWindow(FOwner) ? TreeWindow(FOwner)->Model() : nullptr;
  auto* Node = new TTreeNode(this, Parent);
  Node->FText = S;
  Node->FData = Data;
  // Qt requires the announcement before the rows change and its end after. All bookkeeping,
  // including the order cache, is finished before EndInsert, when the view may read the nodes
  // again.
  if (Model) Model->BeginInsert(Parent, static_cast<int>(Position));
  Parent->FChildren.insert(Parent->FChildren.begin() + static_cast<std::ptrdiff_t>(Position), Node);
  Parent->Renumber(Position);
  FLive.insert(Node);
  ++FCount;
  if (Parent != FTop) Parent->FHasChildren = true;
  StructureChanged();
  if (Model) Model->EndInsert();
  return Node;
}

void TTreeNodes::StructureChanged() {
  FOrderValid = false;
  // Only structural changes set this flag. Text, picture and expansion changes in a bracket go
  // straight to the window until the first structural one.
  if (FUpdateCount > 0) FChangedInUpdate = true;
}

// Works on a copy and checks each pointer against FLive before using it, since a handler may
// delete nodes itself. All nodes are still linked while they are announced: for A(B, C) the order
// is B, C, A.
void TTreeNodes::AnnounceDeletion(TTreeNode* Node) {
  for (TTreeNode* Child : std::vector<TTreeNode*>(Node->FChildren))
    if (Contains(Child)) AnnounceDeletion(Child);
  if (Contains(Node)) FOwner->Delete(Node);
}

// Must run while the subtree still exists, since it walks FChildren; it frees nothing.
void TTreeNodes::Forget(TTreeNode* Node) {
  for (TTreeNode* Child : Node->FChildren) Forget(Child);
  FLive.erase(Node);
  --FCount;
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Contains(Node)) return;
  AnnounceDeletion(Node);
  if (!Contains(Node)) return;  // a handler deleted it
  // Selection and drop target are let go while the parent links are intact, because the test
  // climbs from them towards Node.
  const bool SelectionGone = FOwner->NodeRemoving(Node);
  TTreeNode* Parent = Node->FParent;
  // The row, the parent and the model are read only after the handlers have run, as these may have
  // shifted siblings, opened a bracket or changed the window.
  const int Row = Node->FIndex;
  auto* Model = FUpdateCount == 0 && TreeWindow(FOwner) ? TreeWindow(FOwner)->Model() : nullptr;
  if (Model) Model->BeginRemove(Parent, Row);
  Parent->FChildren.erase(Parent->FChildren.begin() + Row);
  Parent->Renumber(static_cast<size_t>(Row));
  Forget(Node);
  StructureChanged();
  if (Model) Model->EndRemove();
  // The memory is released only after EndRemove, so the node still exists while the view finishes
  // the removal.
  delete Node;
  if (Parent != FTop && Parent->FChildren.empty()) Parent->FHasChildren = false;
  // OnChange comes last, when the tree is consistent again. OnChanging is not asked, since a
  // deletion leaves nothing to veto, and a control being destroyed raises neither.
  if (SelectionGone) {
    FOwner->ShowSelection();
    if (!FOwner->ComponentState().Contains(csDestroying)) FOwner->Change(nullptr);
  }
}

void TTreeNodes::Clear() {
  for (TTreeNode* Top : std::vector<TTreeNode*>(FTop->FChildren))
    if (Contains(Top)) AnnounceDeletion(Top);
  const bool SelectionGone = FOwner->FSelected != nullptr;
  FOwner->FSelected = nullptr;
  FOwner->FDropTarget = nullptr;
  TTreeWidget* W = TreeWindow(FOwner);
  // The reset is announced even inside an update bracket, because every node that the view could
  // refer to is about to be freed.
  if (W) W->Model()->BeginReset();
  for (TTreeNode* Top : FTop->FChildren) delete Top;
  FTop->FChildren.clear();
  FLive.clear();
  FCount = 0;
  StructureChanged();
  if (W) W->Model()->EndReset();
  if (SelectionGone) {
    FOwner->ShowSelection();
    if (!FOwner->ComponentState().Contains(csDestroying)) FOwner->Change(nullptr);
  }
}

void TTreeNodes::BeginUpdate() { ++FUpdateCount; }

void TTreeNodes::EndUpdate() {
  if (FUpdateCount == 0) return;
  // With two nested brackets the first EndUpdate only takes the count from 2 to 1; the second
  // reaches 0 and refreshes, provided that the structure changed. An unmatched call is ignored
  // above.
  if (--FUpdateCount > 0 || !FChangedInUpdate) return;
  FChangedInUpdate = false;
  FOwner->ShowAll();
}
