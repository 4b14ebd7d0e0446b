#pragma once
// The tree view: a hierarchy of labelled nodes, each with an optional picture from an image list,
// that the user expands, collapses, selects and renames.
//
// The nodes are the object's own state (TTreeNodes, TTreeNode): they are added, read, sorted,
// expanded and selected without any window, and the window, made on demand, shows them and
// survives being destroyed and made again (RecreateWnd). An owner fills the tree through Items:
//
//   TTreeNode* Fruit = Tree->Items()->AddChild(nullptr, "Fruit");
//   Tree->Items()->AddChild(Fruit, "Apple");
//   Fruit->Expand(false);
//   Tree->SetSelected(Fruit);
//
// and hears of the user's doings through the events: OnChanging (which may veto a selection),
// OnChange, OnExpanding and OnCollapsing (which may veto), OnExpanded, OnCollapsed, OnEditing
// (which may refuse a label edit), OnEdited, OnCompare (the order AlphaSort gives) and OnDeletion
// (told of every node before it goes, also when the control is destroyed).
//
// TCustomTreeView keeps its picture list and events protected, for a derived control that uses
// them itself; TTreeView makes them public. A derived control that frees node data in its
// OnDeletion handler clears Items in its own destructor, while it is still whole.
//
// Mouse and keys: a click selects, a click on the button, a double click or Right and Left
// expand and collapse, F2 or a click on the selected node edits its label, Enter ends the edit
// and Esc abandons it.

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

class TTreeNode;
class TTreeNodes;
class TCustomTreeView;

namespace platform_detail {
class TTreeAccess;
}

class ETreeViewError : public Exception {
 public:
  using Exception::Exception;
};

using TTVChangingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVChangedEvent = TEvent<TObject*, TTreeNode*>;
using TTVExpandingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVCollapsingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVExpandedEvent = TEvent<TObject*, TTreeNode*>;
using TTVEditingEvent = TEvent<TObject*, TTreeNode*, bool&>;
using TTVEditedEvent = TEvent<TObject*, TTreeNode*, AnsiString&>;
// Node1, Node2, the data word of the sort, the result (negative, 0, positive) by reference.
using TTVCompareEvent = TEvent<TObject*, TTreeNode*, TTreeNode*, int, int&>;

// ---------------------------------------------------------------------------------------------
// TTreeNode: one node. Nodes are made and destroyed by their TTreeNodes.

class TTreeNode {
 public:
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  TTreeNodes* Owner() const { return FOwner; }
  TCustomTreeView* TreeView() const;
  // nullptr for a top-level node.
  TTreeNode* Parent() const;

  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& Value);
  // The owner's pointer; the tree never reads or frees it.
  void* Data() const { return FData; }
  void SetData(void* Value) { FData = Value; }
  // Positions in the tree's Images: the picture shown normally and while selected. Default: 0.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int Value);

  // Whether the node shows an expand button. Adding a child sets it; deleting the last child
  // clears it; the owner may set it for children that are read only when the node expands.
  bool HasChildren() const { return FHasChildren; }
  void SetHasChildren(bool Value);
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  // Expanding asks OnExpanding (which may add the children) and opens the node when it then has
  // children; collapsing asks OnCollapsing, and a selection inside moves to this node.
  void Expand(bool Recurse);
  void Collapse(bool Recurse);

  int Count() const { return static_cast<int>(FChildren.size()); }
  // ETreeViewError "List index out of bounds (n)" for a bad index.
  TTreeNode* Item(int Index) const;
  // The position among its siblings, its depth (0 at the top) and its position in tree order.
  int Index() const { return FIndex; }
  int Level() const;
  int AbsoluteIndex() const;
  TTreeNode* GetFirstChild() const;
  TTreeNode* GetLastChild() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node in tree order (depth first, parents before children), or nullptr.
  TTreeNode* GetNext() const;
  bool HasAsParent(const TTreeNode* Ancestor) const;

  bool Selected() const;
  void SetSelected(bool Value);
  // Whether every node above it is expanded.
  bool IsVisible() const;
  // Expands the nodes above it and scrolls the window to it.
  void MakeVisible();

  // Starts editing the label in the window (false when the tree or OnEditing refuses, or there
  // is no window); EndEdit ends it, keeping the typed text unless Cancel.
  bool EditText();
  void EndEdit(bool Cancel);

  // Sorts the children (and, with Recurse, theirs) by OnCompare, or by label ignoring case when
  // it is not assigned. Equal nodes keep their order.
  bool AlphaSort(bool Recurse = false);

  // Deletes the node with its children (OnDeletion is told of each, children first).
  void Delete();
  void DeleteChildren();

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  friend class platform_detail::TTreeAccess;

  TTreeNode(TTreeNodes* AOwner, TTreeNode* AParent);
  ~TTreeNode();
  void Renumber(size_t From);

  TTreeNodes* FOwner;
  TTreeNode* FParent;  // the hidden top of the owner for a top-level node
  std::vector<TTreeNode*> FChildren;
  int FIndex = 0;
  AnsiString FText;
  void* FData = nullptr;
  int FImageIndex = 0;
  int FSelectedIndex = 0;
  bool FHasChildren = false;
  bool FExpanded = false;
};

// ---------------------------------------------------------------------------------------------
// TTreeNodes: the nodes of one tree.

class TTreeNodes : public TPersistent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  explicit TTreeNodes(TCustomTreeView* AOwner);
  ~TTreeNodes() override;

  TCustomTreeView* Owner() const { return FOwner; }
  // All nodes.
  int Count() const { return FCount; }
  // The node at Index in tree order (depth first, parents before children); ETreeViewError
  // "Invalid index" when there is none.
  TTreeNode* Item(int Index) const;
  TTreeNode* GetFirstNode() const;

  // A node after the last sibling of Sibling (at the top for nullptr), before its first, as
  // the last or first child of Parent, or just before Sibling.
  TTreeNode* Add(TTreeNode* Sibling, const AnsiString& S);
  TTreeNode* AddObject(TTreeNode* Sibling, const AnsiString& S, void* Data);
  TTreeNode* AddFirst(TTreeNode* Sibling, const AnsiString& S);
  TTreeNode* AddChild(TTreeNode* Parent, const AnsiString& S);
  TTreeNode* AddChildObject(TTreeNode* Parent, const AnsiString& S, void* Data);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const AnsiString& S);
  TTreeNode* Insert(TTreeNode* Sibling, const AnsiString& S);
  void Delete(TTreeNode* Node);
  // Deletes every node (OnDeletion is told of each).
  void Clear();

  // Changes between the calls are shown in the window once, at the last EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // Whether Node is a node of this tree that has not been deleted.
  bool Contains(const TTreeNode* Node) const { return Node && FLive.count(Node) != 0; }

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  friend class platform_detail::TTreeAccess;

  TTreeNode* InternalAdd(TTreeNode* Parent, size_t Position, const AnsiString& S, void* Data);
  TTreeNode* ParentOf(TTreeNode* Sibling) const;
  // Tells OnDeletion of Node and its children, children first.
  void AnnounceDeletion(TTreeNode* Node);
  void Forget(TTreeNode* Node);
  void StructureChanged();
  const std::vector<TTreeNode*>& Order() const;

  TCustomTreeView* FOwner;
  TTreeNode* FTop;  // the hidden parent of the top-level nodes
  std::unordered_set<const TTreeNode*> FLive;
  int FCount = 0;
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
  mutable std::vector<TTreeNode*> FOrder;
  mutable bool FOrderValid = true;
};

// ---------------------------------------------------------------------------------------------
// TCustomTreeView / TTreeView

class TCustomTreeView : public TWinControl {
 public:
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TTreeNodes* Items() const { return FItems.get(); }

  // The selected node, or nullptr. Setting it asks OnChanging, which may veto, then tells
  // OnChange.
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* Value);
  // The node under the pointer while something is dragged over the tree, shown highlighted.
  TTreeNode* DropTarget() const { return FDropTarget; }
  void SetDropTarget(TTreeNode* Value);
  // The node shown at (X, Y) of the client area; nullptr there or without a window.
  TTreeNode* GetNodeAt(int X, int Y);
  bool IsEditing() const;

  void FullExpand();
  void FullCollapse();
  // Sorts the top-level nodes (and, with Recurse, all nodes); see TTreeNode::AlphaSort.
  bool AlphaSort(bool Recurse = true);

  // Dotted lines join nodes to their parents and siblings. Default: true.
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool Value);
  // Nodes with children show expand buttons. Default: true.
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool Value);
  // Top-level nodes have lines and buttons too. Default: true.
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool Value);
  // The selection is drawn only while the tree has the focus. Default: true.
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  // The indent of each level, in pixels. Default: 19.
  int Indent() const { return FIndent; }
  void SetIndent(int Value);
  // Labels cannot be edited. Default: false.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // A sunken frame (bsSingle) or none (bsNone). Default: bsSingle.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

  void Dispatch(TMessage& Message) override;

 protected:
  // The picture list of the nodes (nullptr for none); the tree does not own it.
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);

  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVCompareEvent OnCompare;
  TTVExpandedEvent OnDeletion;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;

  // The steps behind the events; each raises its event.
  virtual bool CanChange(TTreeNode* Node);
  virtual void Change(TTreeNode* Node);
  virtual bool CanExpand(TTreeNode* Node);
  virtual void Expand(TTreeNode* Node);
  virtual bool CanCollapse(TTreeNode* Node);
  virtual void Collapse(TTreeNode* Node);
  virtual bool CanEdit(TTreeNode* Node);
  virtual void Edit(TTreeNode* Node, AnsiString& S);
  virtual void Delete(TTreeNode* Node);
  // Negative, 0 or positive: OnCompare's answer, or the labels' order ignoring case.
  virtual int CompareNodes(TTreeNode* Node1, TTreeNode* Node2, int Data);

  void CreateWindowHandle(const TCreateParams& Params) override;
  void InitializeWindow() override;
  void DestroyWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  friend class platform_detail::TTreeAccess;

  // Moves the selection to Node through OnChanging and OnChange; false when vetoed.
  bool SelectNode(TTreeNode* Node);
  void ApplySettings();
  // The window follows the nodes: one node's looks, its expansion, the selection, everything.
  void ShowNode(TTreeNode* Node);
  void ShowHasChildren(TTreeNode* Node);
  void ShowExpanded(TTreeNode* Node);
  void ShowSelection();
  void ShowAll();
  // Forgets Node and its children as selection and drop target; true when the selection went.
  bool NodeRemoving(TTreeNode* Node);

  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
  TTreeNode* FDropTarget = nullptr;
  TImageList* FImages = nullptr;
  bool FShowLines = true;
  bool FShowButtons = true;
  bool FShowRoot = true;
  bool FHideSelection = true;
  int FIndent = 19;
  bool FReadOnly = false;
  TBorderStyle FBorderStyle = bsSingle;
};

class TTreeView : public TCustomTreeView {
 public:
  explicit TTreeView(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  using TCustomTreeView::Images;
  using TCustomTreeView::SetImages;

  using TCustomTreeView::OnChange;
  using TCustomTreeView::OnChanging;
  using TCustomTreeView::OnCollapsed;
  using TCustomTreeView::OnCollapsing;
  using TCustomTreeView::OnCompare;
  using TCustomTreeView::OnDeletion;
  using TCustomTreeView::OnEdited;
  using TCustomTreeView::OnEditing;
  using TCustomTreeView::OnExpanded;
  using TCustomTreeView::OnExpanding;
};

// Registers TTreeView, so that layouts find it by name. Runs once however often it is called.
void RegisterTreeViewClasses();
