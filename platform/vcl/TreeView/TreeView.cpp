// The tree view: nodes kept in the object, shown by a Qt tree over a model that reads them.
//
// The model reads the nodes as they are. Outside BeginUpdate/EndUpdate every change of the
// structure is announced to the view as it happens; inside, the view is told once, at the last
// EndUpdate, by a reset after which the expansions, the selection and the scroll position are
// put back. The model checks every node pointer that the view hands back against the live
// nodes, so that an index the view kept across a change never reaches a deleted node.
//
// The user's selection changes go through the control's change protocol: the view's own
// handling of a press or a key runs first, and then the control asks OnChanging about the node
// that the view selected and puts the view back when it is vetoed.
//
// This file holds the tree view control; the model and the window are in TreeViewQt.h, the
// nodes in TreeNodes.cpp.

#include "platform/vcl/TreeView.h"

#include <QItemSelectionModel>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>
#include <functional>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/TreeView/TreeViewQt.h"

using platform_detail::TreeWindow;
using platform_detail::TTreeWidget;

// =============================================================================================
// TCustomTreeView

const TClassInfo& TCustomTreeView::StaticClass() {
  // The properties are declared unpublished here, and TTreeView publishes them by name. The
  // defaults repeat the initial values of the fields and of the constructor (Indent 19, TabStop
  // true), so a change to one side needs the same change on the other.
  static const TClassInfo Info =
      TClassBuilder<TCustomTreeView>("TCustomTreeView", &TWinControl::StaticClass())
          .Property("BorderStyle", &TCustomTreeView::BorderStyle, &TCustomTreeView::SetBorderStyle,
                    Default(bsSingle), Unpublished)
          .Property("HideSelection", &TCustomTreeView::HideSelection,
                    &TCustomTreeView::SetHideSelection, Default(true), Unpublished)
          .Property("Images", &TCustomTreeView::Images, &TCustomTreeView::SetImages, Unpublished)
          .Property("Indent", &TCustomTreeView::Indent, &TCustomTreeView::SetIndent, Default(19),
                    Unpublished)
          .Property("ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly,
                    Default(false), Unpublished)
          .Property("ShowButtons", &TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons,
                    Default(true), Unpublished)
          .Property("ShowLines", &TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines,
                    Default(true), Unpublished)
          .Property("ShowRoot", &TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot,
                    Default(true), Unpublished)
          .Property("OnChange", &TCustomTreeView::OnChange, Unpublished)
          .Property("OnChanging", &TCustomTreeView::OnChanging, Unpublished)
          .Property("OnCollapsed", &TCustomTreeView::OnCollapsed, Unpublished)
          .Property("OnCollapsing", &TCustomTreeView::OnCollapsing, Unpublished)
          .Property("OnCompare", &TCustomTreeView::OnCompare, Unpublished)
          .Property("OnDeletion", &TCustomTreeView::OnDeletion, Unpublished)
          .Property("OnEdited", &TCustomTreeView::OnEdited, Unpublished)
          .Property("OnEditing", &TCustomTreeView::OnEditing, Unpublished)
          .Property("OnExpanded", &TCustomTreeView::OnExpanded, Unpublished)
          .Property("OnExpanding", &TCustomTreeView::OnExpanding, Unpublished)
          .Publish("TabStop", Default(true))
          .Build();
  return Info;
}

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TTreeNodes>(this)) {
  FNativeWindow = true;
  FControlStyle = {csClickEvents, csDoubleClicks};
  SetBounds(0, 0, 121, 97);
  // Agrees with the default published for TabStop in StaticClass.
  SetTabStop(true);
}

TCustomTreeView::~TCustomTreeView() {
  // Marks the control as being destroyed first, so that Clear does not raise OnChange for a lost
  // selection.
  Destroying();
  // The window goes before the nodes, as its model reads them.
  TCustomTreeView::DestroyWnd();
  // Clearing here, and not leaving it to the destructor of FItems, is what raises OnDeletion for
  // the remaining nodes while the event members still exist. An override of Delete in a derived
  // class is no longer reached at this point.
  FItems->Clear();
  // Otherwise the image list, which may outlive the tree, would keep a registration for a
  // destroyed control.
  if (FImages) FImages->RemoveFreeNotification(this);
}

void TCustomTreeView::SetSelected(TTreeNode* Value) { SelectNode(Value); }

bool TCustomTreeView::SelectNode(TTreeNode* Node) {
  // Selecting the current node again succeeds without raising any event.
  if (Node == FSelected) return true;
  if (Node && !FItems->Contains(Node)) return false;
  // The node is looked up again after CanChange because the OnChanging handler may have deleted
  // it. Clearing the selection with nullptr skips the question, so that cannot be vetoed.
  if (Node && (!CanChange(Node) || !FItems->Contains(Node))) return false;
  // The field is set before the window and OnChange are told, so a handler that reads Selected()
  // sees the new node.
  FSelected = Node;
  ShowSelection();
  Change(Node);
  return true;
}

void TCustomTreeView::SetDropTarget(TTreeNode* Value) {
  // A node that is not live in this tree counts as no target, so the old highlight is removed.
  if (Value && !FItems->Contains(Value)) Value = nullptr;
  if (Value == FDropTarget) return;
  TTreeNode* Old = FDropTarget;
  FDropTarget = Value;
  // Both nodes are redrawn after the field has changed: the old one loses the highlight and the
  // new one gains it.
  if (Old) ShowNode(Old);
  if (Value) ShowNode(Value);
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) {
  TTreeWidget* W = TreeWindow(this);
  if (!W) return nullptr;
  // indexAt expects viewport coordinates, while X and Y count from the widget's corner, frame
  // included. With a frame 1 pixel wide, (10, 5) becomes (9, 4).
  return W->Model()->NodeOf(W->indexAt(W->viewport()->mapFrom(W, QPoint(X, Y))));
}

bool TCustomTreeView::IsEditing() const {
  TTreeWidget* W = TreeWindow(this);
  return W && W->Editing();
}

// Only the top-level nodes are visited here; Expand(true) reaches the rest. Each node still asks
// OnExpanding, so some may stay closed.
void TCustomTreeView::FullExpand() {
  for (TTreeNode* Node = FItems->GetFirstNode(); Node; Node = Node->GetNextSibling())
    Node->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* Node = FItems->GetFirstNode(); Node; Node = Node->GetNextSibling())
    Node->Collapse(true);
}

// Sorting the hidden top's children sorts the top-level nodes, and the recursion carries on from
// there.
bool TCustomTreeView::AlphaSort(bool Recurse) { return FItems->FTop->AlphaSort(Recurse); }

void TCustomTreeView::SetShowLines(bool Value) {
  if (Value == FShowLines) return;
  FShowLines = Value;
  ApplySettings();
}

void TCustomTreeView::SetShowButtons(bool Value) {
  if (Value == FShowButtons) return;
  FShowButtons = Value;
  ApplySettings();
}

void TCustomTreeView::SetShowRoot(bool Value) {
  if (Value == FShowRoot) return;
  FShowRoot = Value;
  ApplySettings();
}

void TCustomTreeView::SetHideSelection(bool Value) {
  if (Value == FHideSelection) return;
  FHideSelection = Value;
  ApplySettings();
}

void TCustomTreeView::SetIndent(int Value) {
  // A negative indent is ignored without an error, while 0 is accepted.
  if (Value < 0 || Value == FIndent) return;
  FIndent = Value;
  ApplySettings();
}

void TCustomTreeView::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  ApplySettings();
}

void TCustomTreeView::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  ApplySettings();
}

void TCustomTreeView::SetImages(TImageList* Value) {
  if (Value == FImages) return;
  // The registration follows the pointer: the old list is released before the new one is
  // registered, so the tree hears only of the destruction of the list it uses.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  ApplySettings();
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // The image list is being destroyed, so only the pointer is dropped. Going through SetImages
  // would call back into the dying list.
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    ApplySettings();
  }
}

bool TCustomTreeView::CanChange(TTreeNode* Node) {
  // Consent is the starting value, so a handler that leaves Allow alone lets the change happen.
  // The other Can methods work in the same way.
  bool Allow = true;
  OnChanging(this, Node, Allow);
  return Allow;
}

void TCustomTreeView::Change(TTreeNode* Node) { OnChange(this, Node); }

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
  bool Allow = true;
  OnExpanding(this, Node, Allow);
  return Allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) { OnExpanded(this, Node); }

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
  bool Allow = true;
  OnCollapsing(this, Node, Allow);
  return Allow;
}

void TCustomTreeView::Collapse(TTreeNode* Node) { OnCollapsed(this, Node); }

bool TCustomTreeView::CanEdit(TTreeNode* Node) {
  bool Allow = true;
  OnEditing(this, Node, Allow);
  return Allow;
}

// The handler gets S by reference and may replace the typed text before the caller goes on with
// it.
void TCustomTreeView::Edit(TTreeNode* Node, AnsiString& S) { OnEdited(this, Node, S); }

void TCustomTreeView::Delete(TTreeNode* Node) { OnDeletion(this, Node); }

int TCustomTreeView::CompareNodes(TTreeNode* Node1, TTreeNode* Node2, int Data) {
  if (OnCompare) {
    // A handler that leaves Result alone declares the nodes equal, and the stable sort keeps their
    // order. Its answers must be consistent (A before B and B before C means A before C), as
    // std::stable_sort relies on that.
    int Result = 0;
    OnCompare(this, Node1, Node2, Data, Result);
    return Result;
  }
  return AnsiCompareText(Node1->Text(), Node2->Text());
}

// Only clears the fields; the caller shows the new state and raises OnChange once the nodes are
// gone. With C selected in A(B(C)), removing A or B returns true, removing a sibling of A false.
bool TCustomTreeView::NodeRemoving(TTreeNode* Node) {
  if (FDropTarget && (FDropTarget == Node || FDropTarget->HasAsParent(Node))) FDropTarget = nullptr;
  if (FSelected && (FSelected == Node || FSelected->HasAsParent(Node))) {
    FSelected = nullptr;
    return true;
  }
  return false;
}

void TCustomTreeView::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Claims arrow keys and characters for the tree, so that a dialog does not use them to move
      // the focus.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      // The inherited handling runs first, and then the palette is built again from the current
      // Color and Font.
      TWinControl::Dispatch(Message);
      ApplySettings();
      return;
    default:
      TWinControl::Dispatch(Message);
  }
}

void TCustomTreeView::CreateWindowHandle(const TCreateParams&) {
  auto* W = new TTreeWidget(this, platform_detail::ParentWidgetOf(this));
  platform_detail::AttachWidget(this, W);
}

void TCustomTreeView::InitializeWindow() {
  TWinControl::InitializeWindow();
  // Settings come before the nodes, so that the indent and icon size are in place when ShowAll
  // lays the tree out and restores the scroll position. Nodes, expansions and selection that were
  // set before the window existed appear at this point.
  ApplySettings();
  ShowAll();
}

void TCustomTreeView::DestroyWnd() {
  if (TTreeWidget* W = TreeWindow(this)) {
    // An open editor is cancelled, not committed, while the widget is still connected to the
    // control; the typed text is lost. The nodes themselves are kept for the next window.
    if (W->Editing()) W->EndEdit(true);
    W->Detach();
  }
  TWinControl::DestroyWnd();
}

void TCustomTreeView::ApplySettings() {
  TTreeWidget* W = TreeWindow(this);
  // Without a window the fields alone hold the settings, and InitializeWindow applies them later.
  if (!W) return;
  W->setIndentation(FIndent);
  W->setRootIsDecorated(FShowRoot);
  W->setItemsExpandable(true);
  // Read-only removes the view's own ways of starting an edit; otherwise the edit key or a click
  // on the already selected node starts one.
  W->setEditTriggers(FReadOnly
                         ? QAbstractItemView::NoEditTriggers
                         : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  W->setFrameShape(FBorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
  W->setFrameShadow(QFrame::Sunken);
  if (FImages) W->setIconSize(QSize(FImages->Width(), FImages->Height()));
  QPalette P = W->palette();
  // setColor without a group sets the active, inactive and disabled colours alike. It must come
  // before the lines below, which read the base and text colours back.
  P.setColor(QPalette::Base, platform_detail::ToQColor(Color()));
  P.setColor(QPalette::Text, platform_detail::ToQColor(Font()->Color()));
  const QPalette::ColorGroup Shown = QPalette::Active;
  // A hidden selection is still there, but is painted in the normal background and text colours
  // while the window is inactive, so it looks like any other row. Otherwise it gets the button
  // face colour.
  if (FHideSelection) {
    P.setColor(QPalette::Inactive, QPalette::Highlight, P.color(Shown, QPalette::Base));
    P.setColor(QPalette::Inactive, QPalette::HighlightedText, P.color(Shown, QPalette::Text));
  } else {
    P.setColor(QPalette::Inactive, QPalette::Highlight, platform_detail::ToQColor(clBtnFace));
    P.setColor(QPalette::Inactive, QPalette::HighlightedText,
               platform_detail::ToQColor(clWindowText));
  }
  W->setPalette(P);
  W->viewport()->update();
}

void TCustomTreeView::ShowNode(TTreeNode* Node) {
  // Once the structure has changed inside a bracket the view is out of step with the nodes, and
  // the reset at EndUpdate will show this change too. Before that the view is told at once, since
  // EndUpdate refreshes only after structural changes.
  if (FItems->FUpdateCount > 0 && FItems->FChangedInUpdate) return;
  if (TTreeWidget* W = TreeWindow(this)) W->Model()->Changed(Node);
}

void TCustomTreeView::ShowHasChildren(TTreeNode* Node) {
  if (FItems->FUpdateCount > 0 && FItems->FChangedInUpdate) return;
  if (TTreeWidget* W = TreeWindow(this)) {
    // FShowing is above 0 while the control itself is changing the view. TRestore puts the earlier
    // value back on leaving the scope, so nested calls count correctly: ShowAll raises it from 0
    // to 1, ShowSelection to 2 and back to 1.
    const TRestore Showing(W->FShowing, W->FShowing + 1);
    W->Model()->Relayout();
    W->Model()->Changed(Node);
  }
}

void TCustomTreeView::ShowExpanded(TTreeNode* Node) {
  if (FItems->FUpdateCount > 0 && FItems->FChangedInUpdate) return;
  TTreeWidget* W = TreeWindow(this);
  if (!W) return;
  const QModelIndex Index = W->Model()->IndexOf(Node);
  // Nothing is done when the view already agrees with the node.
  if (!Index.isValid() || W->isExpanded(Index) == Node->Expanded()) return;
  const TRestore Showing(W->FShowing, W->FShowing + 1);
  W->setExpanded(Index, Node->Expanded());
}

void TCustomTreeView::ShowSelection() {
  if (FItems->FUpdateCount > 0 && FItems->FChangedInUpdate) return;
  TTreeWidget* W = TreeWindow(this);
  if (!W) return;
  const TRestore Showing(W->FShowing, W->FShowing + 1);
  QItemSelectionModel* Selection = W->selectionModel();
  const QModelIndex Index = W->Model()->IndexOf(FSelected);
  if (Index.isValid()) {
    // ClearAndSelect replaces the old selection, so one node at most is selected.
    Selection->setCurrentIndex(Index, QItemSelectionModel::ClearAndSelect);
  } else {
    // Clearing the selection in Qt leaves the current index where it was, so that is reset in a
    // step of its own. NoUpdate keeps this step from selecting anything.
    Selection->clearSelection();
    Selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  W->viewport()->update();
}

void TCustomTreeView::ShowAll() {
  TTreeWidget* W = TreeWindow(this);
  if (!W) return;
  const TRestore Showing(W->FShowing, W->FShowing + 1);
  // The scroll position is read before the reset, which makes the view forget its expansions and
  // selection as well.
  const int Vertical = W->verticalScrollBar()->value();
  const int Horizontal = W->horizontalScrollBar()->value();
  W->Model()->BeginReset();
  W->Model()->EndReset();
  // The nodes' own FExpanded flags are the source for the view. Tree order puts parents before
  // children, so expansion proceeds from the top down.
  for (TTreeNode* Node : FItems->Order())
    if (Node->FExpanded) W->setExpanded(W->Model()->IndexOf(Node), true);
  ShowSelection();
  // The layout must be done before the scroll bars are set, because they clamp a value to their
  // range: a saved 40 would become 0 while the maximum is still 0.
  W->LayOutNow();
  W->verticalScrollBar()->setValue(Vertical);
  W->horizontalScrollBar()->setValue(Horizontal);
}

// =============================================================================================
// TTreeView

const TClassInfo& TTreeView::StaticClass() {
  // These names refer to properties declared by the base classes, so a new tree property has to be
  // declared in TCustomTreeView and also listed here to be published.
  static const TClassInfo Info =
      TClassBuilder<TTreeView>("TTreeView", &TCustomTreeView::StaticClass())
          .Creatable()
          .Publish({"Left",        "Top",         "Width",       "Height",        "Align",
                    "Anchors",     "BorderStyle", "Color",       "Cursor",        "DragKind",
                    "DragMode",    "Enabled",     "Font",        "HideSelection", "Hint",
                    "Images",      "Indent",      "ParentColor", "ParentFont",    "ParentShowHint",
                    "PopupMenu",   "ReadOnly",    "ShowButtons", "ShowHint",      "ShowLines",
                    "ShowRoot",    "TabOrder",    "TabStop",     "Visible",       "OnChange",
                    "OnChanging",  "OnClick",     "OnCollapsed", "OnCollapsing",  "OnCompare",
                    "OnDblClick",  "OnDeletion",  "OnDragDrop",  "OnDragOver",    "OnEdited",
                    "OnEditing",   "OnEndDrag",   "OnEnter",     "OnExit",        "OnExpanded",
                    "OnExpanding", "OnKeyDown",   "OnKeyPress",  "OnKeyUp",       "OnMouseDown",
                    "OnMouseMove", "OnMouseUp",   "OnStartDrag"})
          .Build();
  return Info;
}

TTreeView::TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}

void RegisterTreeViewClasses() {
  // The initialiser of a local static runs once, on the first call. The comma expression supplies
  // true as its value, so nothing depends on what RegisterClasses returns.
  static const bool Registered = (RegisterClasses({&TTreeView::StaticClass()}), true);
  (void)Registered;
}
