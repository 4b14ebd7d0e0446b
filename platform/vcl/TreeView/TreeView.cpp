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

#include "platform/vcl/TreeView.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <functional>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"

namespace platform_detail {

namespace {
class TTreeModel;
class TTreeWidget;
}  // namespace

// The tree's inner state, for the model and the window.
class TTreeAccess {
 public:
  static TTreeNode* Top(const TCustomTreeView* Tree) { return Tree->FItems->FTop; }
  static bool Live(const TCustomTreeView* Tree, const TTreeNode* Node) {
    return Tree->FItems->Contains(Node);
  }
  static TTreeNode* ChildAt(const TTreeNode* Node, int Row) {
    return Node->FChildren[static_cast<size_t>(Row)];
  }
  static TTreeNode* RawParent(const TTreeNode* Node) { return Node->FParent; }
  static TImageList* Images(const TCustomTreeView* Tree) { return Tree->FImages; }
  static bool CanEdit(TCustomTreeView* Tree, TTreeNode* Node) {
    return !Tree->FReadOnly && Tree->CanEdit(Node);
  }
  static void Edited(TCustomTreeView* Tree, TTreeNode* Node, const AnsiString& Text) {
    AnsiString S = Text;
    Tree->Edit(Node, S);
    if (Tree->FItems->Contains(Node)) Node->SetText(S);
  }
  static bool SelectNode(TCustomTreeView* Tree, TTreeNode* Node) { return Tree->SelectNode(Node); }
  static void ShowSelection(TCustomTreeView* Tree) { Tree->ShowSelection(); }
  static void ShowExpanded(TCustomTreeView* Tree, TTreeNode* Node) { Tree->ShowExpanded(Node); }
};

namespace {

// Whether the node is the drop target, which is drawn as a selected one.
constexpr int DropTargetRole = Qt::UserRole + 1;

// The picture at Index of Images, or a null one.
QPixmap PictureOf(TImageList* Images, int Index) {
  if (!Images || Index < 0 || Index >= Images->Count()) return {};
  QImage Image(Images->Width(), Images->Height(), QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  TCanvas* Canvas = NewPaintCanvas(&Painter, Image.rect());
  Images->Draw(Canvas, 0, 0, Index);
  EndPaintCanvas(Canvas);
  delete Canvas;
  Painter.end();
  return QPixmap::fromImage(Image);
}

class TTreeModel final : public QAbstractItemModel {
 public:
  TTreeModel(TCustomTreeView* Tree, QObject* Parent) : QAbstractItemModel(Parent), FTree(Tree) {}

  void Detach() { FTree = nullptr; }

  TTreeNode* NodeOf(const QModelIndex& Index) const {
    if (!FTree || !Index.isValid()) return nullptr;
    auto* Node = static_cast<TTreeNode*>(Index.internalPointer());
    return TTreeAccess::Live(FTree, Node) ? Node : nullptr;
  }
  QModelIndex IndexOf(TTreeNode* Node) const {
    if (!FTree || !TTreeAccess::Live(FTree, Node)) return {};
    return createIndex(Node->Index(), 0, Node);
  }

  QModelIndex index(int Row, int Column, const QModelIndex& Parent) const override {
    TTreeNode* P = ParentNode(Parent);
    if (!P || Column != 0 || Row < 0 || Row >= P->Count()) return {};
    return createIndex(Row, 0, TTreeAccess::ChildAt(P, Row));
  }
  QModelIndex parent(const QModelIndex& Child) const override {
    TTreeNode* Node = NodeOf(Child);
    if (!Node) return {};
    TTreeNode* P = Node->Parent();
    return P ? createIndex(P->Index(), 0, P) : QModelIndex();
  }
  int rowCount(const QModelIndex& Parent) const override {
    TTreeNode* P = ParentNode(Parent);
    return P ? P->Count() : 0;
  }
  int columnCount(const QModelIndex&) const override { return 1; }
  bool hasChildren(const QModelIndex& Parent) const override {
    TTreeNode* P = ParentNode(Parent);
    if (!P) return false;
    if (!Parent.isValid()) return P->Count() > 0;
    return P->HasChildren() || P->Count() > 0;
  }

  QVariant data(const QModelIndex& Index, int Role) const override {
    TTreeNode* Node = NodeOf(Index);
    if (!Node) return {};
    switch (Role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return ToQString(Node->Text());
      case Qt::DecorationRole: {
        const int Image = Node->Selected() ? Node->SelectedIndex() : Node->ImageIndex();
        const QPixmap Picture = PictureOf(TTreeAccess::Images(FTree), Image);
        if (Picture.isNull()) return {};
        // The picture stays as it is while the node is selected.
        QIcon Icon;
        Icon.addPixmap(Picture, QIcon::Normal);
        Icon.addPixmap(Picture, QIcon::Selected);
        return Icon;
      }
      case DropTargetRole:
        return Node == FTree->DropTarget();
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    if (!NodeOf(Index)) return Qt::NoItemFlags;
    Qt::ItemFlags Flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!FTree->ReadOnly()) Flags |= Qt::ItemIsEditable;
    return Flags;
  }

  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override {
    TTreeNode* Node = NodeOf(Index);
    if (!Node || Role != Qt::EditRole) return false;
    TCustomTreeView* Tree = FTree;
    Guarded(Tree, [&] { TTreeAccess::Edited(Tree, Node, FromQString(Value.toString())); });
    return true;
  }

  void BeginInsert(TTreeNode* Parent, int Row) { beginInsertRows(ParentIndex(Parent), Row, Row); }
  void EndInsert() { endInsertRows(); }
  void BeginRemove(TTreeNode* Parent, int Row) { beginRemoveRows(ParentIndex(Parent), Row, Row); }
  void EndRemove() { endRemoveRows(); }
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void Changed(TTreeNode* Node) {
    const QModelIndex I = IndexOf(Node);
    if (I.isValid()) emit dataChanged(I, I);
  }
  // The view lays the items out again (a button came or went).
  void Relayout() {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
  }

 private:
  TTreeNode* ParentNode(const QModelIndex& Parent) const {
    if (!FTree) return nullptr;
    return Parent.isValid() ? NodeOf(Parent) : TTreeAccess::Top(FTree);
  }
  QModelIndex ParentIndex(TTreeNode* Parent) const {
    return Parent && Parent != TTreeAccess::Top(FTree) ? IndexOf(Parent) : QModelIndex();
  }

  TCustomTreeView* FTree;
};

// Items in the classic manner: the highlight and the focus frame go around the label alone,
// and the selection shows in the inactive colours while the tree has no focus.
class TTreeItemDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* P, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    QStyleOptionViewItem O = Option;
    initStyleOption(&O, Index);
    const QWidget* View = O.widget;
    QStyle* Style = View ? View->style() : QApplication::style();
    const bool Marked = (O.state & QStyle::State_Selected) || Index.data(DropTargetRole).toBool();
    const bool Focused = View && View->hasFocus();
    const QString Text = O.text;
    O.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    O.text.clear();
    Style->drawControl(QStyle::CE_ItemViewItem, &O, P, View);

    O.text = Text;
    QRect Label = Style->subElementRect(QStyle::SE_ItemViewItemText, &O, View);
    Label.setWidth(std::min(Label.width(), O.fontMetrics.horizontalAdvance(Text) + 6));
    const QPalette::ColorGroup Group = Focused ? QPalette::Active : QPalette::Inactive;
    P->save();
    if (Marked) P->fillRect(Label, O.palette.brush(Group, QPalette::Highlight));
    P->setFont(O.font);
    P->setPen(O.palette.color(Group, Marked ? QPalette::HighlightedText : QPalette::Text));
    P->drawText(Label.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                Text);
    P->restore();
    if ((Option.state & QStyle::State_HasFocus) && Focused) {
      QStyleOptionFocusRect Frame;
      Frame.QStyleOption::operator=(O);
      Frame.rect = Label;
      Frame.backgroundColor = O.palette.color(Group, Marked ? QPalette::Highlight : QPalette::Base);
      Style->drawPrimitive(QStyle::PE_FrameFocusRect, &Frame, P, View);
    }
  }
};

// The application's style, except that a selected row is not highlighted across its width.
class TTreeStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    if (Hint == SH_ItemView_ShowDecorationSelected) return 0;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }
};

QStyle* TreeStyle() {
  static QPointer<TTreeStyle> Style;
  if (!Style) {
    Style = new TTreeStyle;
    Style->setParent(QCoreApplication::instance());
  }
  return Style;
}

class TTreeWidget final : public TControlWidgetT<QTreeView> {
 public:
  TTreeWidget(TCustomTreeView* Tree, QWidget* Parent)
      : TControlWidgetT(Tree, Parent), FModel(new TTreeModel(Tree, this)) {
    setModel(FModel);
    setItemDelegate(new TTreeItemDelegate(this));
    setStyle(TreeStyle());
    header()->hide();
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setExpandsOnDoubleClick(true);
    setAnimated(false);
    setAllColumnsShowFocus(false);
    QObject::connect(this, &QTreeView::expanded, this,
                     [this](const QModelIndex& I) { ViewExpanded(I, true); });
    QObject::connect(this, &QTreeView::collapsed, this,
                     [this](const QModelIndex& I) { ViewExpanded(I, false); });
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex&, const QModelIndex&) { ViewSelectionChanged(); });
    QObject::connect(
        selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection&, const QItemSelection&) { ViewSelectionChanged(); });
  }

  TTreeModel* Model() const { return FModel; }
  TCustomTreeView* Tree() const { return static_cast<TCustomTreeView*>(Control()); }

  // The program changes the view: the view's signals are not the user's.
  int FShowing = 0;

  void Detach() {
    FModel->Detach();
    TControlWidgetBase::Detach();
  }

  void LayOutNow() { executeDelayedItemsLayout(); }
  bool StartEdit(const QModelIndex& Index) { return edit(Index, AllEditTriggers, nullptr); }
  bool Editing() const { return state() == EditingState; }
  void EndEdit(bool Cancel) {
    for (QObject* Child : viewport()->children()) {
      auto* Editor = qobject_cast<QLineEdit*>(Child);
      if (!Editor || !Editor->isVisible()) continue;
      if (!Cancel) commitData(Editor);
      closeEditor(Editor,
                  Cancel ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::NoHint);
      return;
    }
  }

 protected:
  // Mouse input on the items reaches the control's messages as it does for other windows, at
  // the window's own coordinates (those GetNodeAt takes).
  bool viewportEvent(QEvent* E) override {
    switch (E->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        if (!FControl) break;
        auto* Mouse = static_cast<QMouseEvent*>(E);
        QMouseEvent Mapped(Mouse->type(), viewport()->mapTo(this, Mouse->position()),
                           Mouse->scenePosition(), Mouse->globalPosition(), Mouse->button(),
                           Mouse->buttons(), Mouse->modifiers(), Mouse->pointingDevice());
        const bool Result = RouteEvent(FControl, this, &Mapped,
                                       [this, E](QEvent*) { return QTreeView::viewportEvent(E); });
        E->setAccepted(Mapped.isAccepted());
        return Result;
      }
      default:
        break;
    }
    return QTreeView::viewportEvent(E);
  }

  void mousePressEvent(QMouseEvent* E) override {
    UserInput([&] { QTreeView::mousePressEvent(E); });
  }
  void mouseReleaseEvent(QMouseEvent* E) override {
    UserInput([&] { QTreeView::mouseReleaseEvent(E); });
  }
  void mouseDoubleClickEvent(QMouseEvent* E) override {
    UserInput([&] { QTreeView::mouseDoubleClickEvent(E); });
  }
  void keyPressEvent(QKeyEvent* E) override {
    // '*' would expand every node below, reading each of them at once.
    if (E->key() == Qt::Key_Asterisk) {
      E->accept();
      return;
    }
    UserInput([&] { QTreeView::keyPressEvent(E); });
  }

 public:
  void keyboardSearch(const QString& Search) override {
    UserInput([&] { QTreeView::keyboardSearch(Search); });
  }

 protected:
  // A click beside the items leaves the selection alone, as it does on the classic tree.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& Index,
                                                       const QEvent* Event) const override {
    if (!Index.isValid()) return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(Index, Event);
  }

  bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override {
    TCustomTreeView* T = Tree();
    TTreeNode* Node = FModel->NodeOf(Index);
    if (!T || !Node) return false;
    const bool Starts = Trigger == AllEditTriggers || (editTriggers() & Trigger);
    // The user edits the selected node's label; the program may edit any.
    if (Starts && Trigger != AllEditTriggers && Node != T->Selected()) return false;
    if (Starts && state() != EditingState) {
      bool Allow = false;
      Guarded(T, [&] { Allow = TTreeAccess::CanEdit(T, Node); });
      if (!Allow || !Control() || !FModel->NodeOf(Index)) return false;
    }
    return QTreeView::edit(Index, Trigger, Event);
  }

  // Lines and buttons in the classic manner, each switched on its own.
  void drawBranches(QPainter* P, const QRect& Rect, const QModelIndex& Index) const override {
    TCustomTreeView* T = Tree();
    TTreeNode* Node = FModel->NodeOf(Index);
    if (!T || !Node || Rect.width() <= 0) return;
    const int Step = indentation();
    const int MidY = Rect.top() + Rect.height() / 2;
    const bool Root = T->ShowRoot();
    P->save();
    P->setRenderHint(QPainter::Antialiasing, false);
    int Left = Rect.right() + 1 - Step;
    if (T->ShowLines()) {
      QPen Dots(ToQColor(clGrayText));
      Dots.setStyle(Qt::DotLine);
      P->setPen(Dots);
      const int MidX = Left + Step / 2;
      const bool First = !Node->Parent() && Node->Index() == 0;
      P->drawLine(MidX, First ? MidY : Rect.top(), MidX,
                  Node->GetNextSibling() ? Rect.bottom() : MidY);
      P->drawLine(MidX, MidY, Left + Step - 2, MidY);
      int X = Left;
      for (TTreeNode* A = Node->Parent(); A && (A->Parent() || Root); A = A->Parent()) {
        X -= Step;
        if (A->GetNextSibling()) P->drawLine(X + Step / 2, Rect.top(), X + Step / 2, Rect.bottom());
      }
    }
    if (T->ShowButtons() && (Node->HasChildren() || Node->Count() > 0)) {
      const QRect Box(Left + Step / 2 - 4, MidY - 4, 8, 8);
      P->setPen(ToQColor(clBtnShadow));
      P->setBrush(ToQColor(clWindow));
      P->drawRect(Box);
      P->setPen(ToQColor(clWindowText));
      P->drawLine(Box.left() + 2, MidY, Box.right() - 2, MidY);
      if (!Node->Expanded())
        P->drawLine(Box.center().x(), Box.top() + 2, Box.center().x(), Box.bottom() - 2);
    }
    P->restore();
  }

 private:
  // Runs the view's own handling of the user's input, then takes the view's new selection
  // through the control's change protocol.
  void UserInput(const std::function<void()>& Native) {
    {
      const TRestore Deferring(FDeferring, FDeferring + 1);
      Native();
    }
    if (FDeferring == 0) ViewSelectionChanged();
  }

  void ViewSelectionChanged() {
    TCustomTreeView* T = Tree();
    if (!T || FShowing > 0 || FDeferring > 0) return;
    const QModelIndex Current = currentIndex();
    TTreeNode* Node = selectionModel()->isSelected(Current) ? FModel->NodeOf(Current) : nullptr;
    if (Node == T->Selected()) return;
    bool Moved = false;
    if (Node) Guarded(T, [&] { Moved = TTreeAccess::SelectNode(T, Node); });
    if (!Moved && Control()) TTreeAccess::ShowSelection(T);
  }

  void ViewExpanded(const QModelIndex& Index, bool Expanded) {
    TCustomTreeView* T = Tree();
    TTreeNode* Node = FModel->NodeOf(Index);
    if (!T || FShowing > 0 || !Node || Node->Expanded() == Expanded) return;
    Guarded(T, [&] {
      if (Expanded)
        Node->Expand(false);
      else
        Node->Collapse(false);
    });
    // A veto, or a node that turned out to have no children, puts the view back.
    if (Control() && T->Items()->Contains(Node)) TTreeAccess::ShowExpanded(T, Node);
  }

  TTreeModel* FModel;
  int FDeferring = 0;
};

TTreeWidget* TreeWindow(const TCustomTreeView* Tree) {
  return dynamic_cast<TTreeWidget*>(WindowWidget(Tree));
}

}  // namespace

}  // namespace platform_detail

using platform_detail::TreeWindow;
using platform_detail::TTreeWidget;

// =============================================================================================
// TTreeNode

TTreeNode::TTreeNode(TTreeNodes* AOwner, TTreeNode* AParent) : FOwner(AOwner), FParent(AParent) {}

TTreeNode::~TTreeNode() {
  for (TTreeNode* Child : FChildren) delete Child;
}

TCustomTreeView* TTreeNode::TreeView() const { return FOwner->Owner(); }

TTreeNode* TTreeNode::Parent() const { return FParent == FOwner->FTop ? nullptr : FParent; }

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
  if (!FExpanded && Tree->CanExpand(this) && FOwner->Contains(this) && !FChildren.empty()) {
    FExpanded = true;
    Tree->ShowExpanded(this);
    Tree->Expand(this);
  }
  if (Recurse && FOwner->Contains(this))
    for (TTreeNode* Child : std::vector<TTreeNode*>(FChildren))
      if (FOwner->Contains(Child)) Child->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
  TCustomTreeView* Tree = TreeView();
  if (Recurse)
    for (TTreeNode* Child : std::vector<TTreeNode*>(FChildren))
      if (FOwner->Contains(Child)) Child->Collapse(true);
  if (!FExpanded || !FOwner->Contains(this) || !Tree->CanCollapse(this)) return;
  FExpanded = false;
  // A selection that disappears moves to the collapsed node, unless that is vetoed.
  if (Tree->Selected() && Tree->Selected()->HasAsParent(this)) Tree->SelectNode(this);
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
  return static_cast<int>(std::find(Order.begin(), Order.end(), this) - Order.begin());
}

TTreeNode* TTreeNode::GetFirstChild() const {
  return FChildren.empty() ? nullptr : FChildren.front();
}

TTreeNode* TTreeNode::GetLastChild() const {
  return FChildren.empty() ? nullptr : FChildren.back();
}

TTreeNode* TTreeNode::GetNextSibling() const {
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
  const TScopeExit End([Nodes = FOwner] { Nodes->EndUpdate(); });
  std::stable_sort(FChildren.begin(), FChildren.end(),
                   [Tree](TTreeNode* A, TTreeNode* B) { return Tree->CompareNodes(A, B, 0) < 0; });
  Renumber(0);
  FOwner->StructureChanged();
  if (Recurse)
    for (TTreeNode* Child : FChildren) Child->AlphaSort(true);
  return true;
}

void TTreeNode::Delete() { FOwner->Delete(this); }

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

TTreeNodes::TTreeNodes(TCustomTreeView* AOwner)
    : FOwner(AOwner), FTop(new TTreeNode(this, nullptr)) {}

TTreeNodes::~TTreeNodes() { delete FTop; }

const std::vector<TTreeNode*>& TTreeNodes::Order() const {
  if (!FOrderValid) {
    FOrder.clear();
    FOrder.reserve(static_cast<size_t>(FCount));
    std::vector<const TTreeNode*> Stack{FTop};
    while (!Stack.empty()) {
      const TTreeNode* N = Stack.back();
      Stack.pop_back();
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
  const size_t Position = Sibling && Contains(Sibling) ? static_cast<size_t>(Sibling->FIndex)
                                                       : Parent->FChildren.size();
  return InternalAdd(Parent, Position, S, nullptr);
}

TTreeNode* TTreeNodes::InternalAdd(TTreeNode* Parent, size_t Position, const AnsiString& S,
                                   void* Data) {
  auto* Model = FUpdateCount == 0 && TreeWindow(FOwner) ? TreeWindow(FOwner)->Model() : nullptr;
  auto* Node = new TTreeNode(this, Parent);
  Node->FText = S;
  Node->FData = Data;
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
  if (FUpdateCount > 0) FChangedInUpdate = true;
}

void TTreeNodes::AnnounceDeletion(TTreeNode* Node) {
  for (TTreeNode* Child : std::vector<TTreeNode*>(Node->FChildren))
    if (Contains(Child)) AnnounceDeletion(Child);
  if (Contains(Node)) FOwner->Delete(Node);
}

void TTreeNodes::Forget(TTreeNode* Node) {
  for (TTreeNode* Child : Node->FChildren) Forget(Child);
  FLive.erase(Node);
  --FCount;
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Contains(Node)) return;
  AnnounceDeletion(Node);
  if (!Contains(Node)) return;  // a handler deleted it
  const bool SelectionGone = FOwner->NodeRemoving(Node);
  TTreeNode* Parent = Node->FParent;
  const int Row = Node->FIndex;
  auto* Model = FUpdateCount == 0 && TreeWindow(FOwner) ? TreeWindow(FOwner)->Model() : nullptr;
  if (Model) Model->BeginRemove(Parent, Row);
  Parent->FChildren.erase(Parent->FChildren.begin() + Row);
  Parent->Renumber(static_cast<size_t>(Row));
  Forget(Node);
  StructureChanged();
  if (Model) Model->EndRemove();
  delete Node;
  if (Parent != FTop && Parent->FChildren.empty()) Parent->FHasChildren = false;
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
  if (--FUpdateCount > 0 || !FChangedInUpdate) return;
  FChangedInUpdate = false;
  FOwner->ShowAll();
}

// =============================================================================================
// TCustomTreeView

const TClassInfo& TCustomTreeView::StaticClass() {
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
  SetTabStop(true);
}

TCustomTreeView::~TCustomTreeView() {
  Destroying();
  TCustomTreeView::DestroyWnd();
  FItems->Clear();
  if (FImages) FImages->RemoveFreeNotification(this);
}

void TCustomTreeView::SetSelected(TTreeNode* Value) { SelectNode(Value); }

bool TCustomTreeView::SelectNode(TTreeNode* Node) {
  if (Node == FSelected) return true;
  if (Node && !FItems->Contains(Node)) return false;
  if (Node && (!CanChange(Node) || !FItems->Contains(Node))) return false;
  FSelected = Node;
  ShowSelection();
  Change(Node);
  return true;
}

void TCustomTreeView::SetDropTarget(TTreeNode* Value) {
  if (Value && !FItems->Contains(Value)) Value = nullptr;
  if (Value == FDropTarget) return;
  TTreeNode* Old = FDropTarget;
  FDropTarget = Value;
  if (Old) ShowNode(Old);
  if (Value) ShowNode(Value);
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) {
  TTreeWidget* W = TreeWindow(this);
  if (!W) return nullptr;
  return W->Model()->NodeOf(W->indexAt(W->viewport()->mapFrom(W, QPoint(X, Y))));
}

bool TCustomTreeView::IsEditing() const {
  TTreeWidget* W = TreeWindow(this);
  return W && W->Editing();
}

void TCustomTreeView::FullExpand() {
  for (TTreeNode* Node = FItems->GetFirstNode(); Node; Node = Node->GetNextSibling())
    Node->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* Node = FItems->GetFirstNode(); Node; Node = Node->GetNextSibling())
    Node->Collapse(true);
}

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
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  ApplySettings();
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    ApplySettings();
  }
}

bool TCustomTreeView::CanChange(TTreeNode* Node) {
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

void TCustomTreeView::Edit(TTreeNode* Node, AnsiString& S) { OnEdited(this, Node, S); }

void TCustomTreeView::Delete(TTreeNode* Node) { OnDeletion(this, Node); }

int TCustomTreeView::CompareNodes(TTreeNode* Node1, TTreeNode* Node2, int Data) {
  if (OnCompare) {
    int Result = 0;
    OnCompare(this, Node1, Node2, Data, Result);
    return Result;
  }
  return AnsiCompareText(Node1->Text(), Node2->Text());
}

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
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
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
  ApplySettings();
  ShowAll();
}

void TCustomTreeView::DestroyWnd() {
  if (TTreeWidget* W = TreeWindow(this)) {
    if (W->Editing()) W->EndEdit(true);
    W->Detach();
  }
  TWinControl::DestroyWnd();
}

void TCustomTreeView::ApplySettings() {
  TTreeWidget* W = TreeWindow(this);
  if (!W) return;
  W->setIndentation(FIndent);
  W->setRootIsDecorated(FShowRoot);
  W->setItemsExpandable(true);
  W->setEditTriggers(FReadOnly
                         ? QAbstractItemView::NoEditTriggers
                         : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  W->setFrameShape(FBorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
  W->setFrameShadow(QFrame::Sunken);
  if (FImages) W->setIconSize(QSize(FImages->Width(), FImages->Height()));
  QPalette P = W->palette();
  P.setColor(QPalette::Base, platform_detail::ToQColor(Color()));
  P.setColor(QPalette::Text, platform_detail::ToQColor(Font()->Color()));
  const QPalette::ColorGroup Shown = QPalette::Active;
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
  if (FItems->FUpdateCount > 0 && FItems->FChangedInUpdate) return;
  if (TTreeWidget* W = TreeWindow(this)) W->Model()->Changed(Node);
}

void TCustomTreeView::ShowHasChildren(TTreeNode* Node) {
  if (FItems->FUpdateCount > 0 && FItems->FChangedInUpdate) return;
  if (TTreeWidget* W = TreeWindow(this)) {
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
    Selection->setCurrentIndex(Index, QItemSelectionModel::ClearAndSelect);
  } else {
    Selection->clearSelection();
    Selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  W->viewport()->update();
}

void TCustomTreeView::ShowAll() {
  TTreeWidget* W = TreeWindow(this);
  if (!W) return;
  const TRestore Showing(W->FShowing, W->FShowing + 1);
  const int Vertical = W->verticalScrollBar()->value();
  const int Horizontal = W->horizontalScrollBar()->value();
  W->Model()->BeginReset();
  W->Model()->EndReset();
  for (TTreeNode* Node : FItems->Order())
    if (Node->FExpanded) W->setExpanded(W->Model()->IndexOf(Node), true);
  ShowSelection();
  W->LayOutNow();
  W->verticalScrollBar()->setValue(Vertical);
  W->horizontalScrollBar()->setValue(Horizontal);
}

// =============================================================================================
// TTreeView

const TClassInfo& TTreeView::StaticClass() {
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
  static const bool Registered = (RegisterClasses({&TTreeView::StaticClass()}), true);
  (void)Registered;
}
