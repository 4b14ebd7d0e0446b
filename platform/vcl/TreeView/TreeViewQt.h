/*
 * Shows the nodes of a TCustomTreeView in a Qt tree without copying them: the model's indexes
 * carry the node pointers, and a pointer is turned back into a node only if the control still
 * holds it. User input goes through Qt's own handling first. The selection or expansion that
 * results is then offered to the control, whose state rules: where the two still differ, the view
 * is set back to match it. Two counters, FShowing and FDeferring, keep the view's signals from
 * reaching the control while the program changes the view or while one input is still being
 * handled.
 */
#pragma once
// The tree view's window, for the platform's own sources only: the model that reads the nodes for
// a Qt tree, the classic look of its items, and the tree window itself, which hands the user's
// selections, expansions and edits to the control.

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <functional>

#include "platform/rtl/Guards.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/TreeView.h"

namespace platform_detail {

class TTreeModel;
class TTreeWidget;

// The tree's inner state, for the model and the window.
class TTreeAccess {
 public:
  // The node whose children form the top level. The model gives it no index of its own; an invalid
  // index stands for it.
  static TTreeNode* Top(const TCustomTreeView* Tree) { return Tree->FItems->FTop; }
  // The model asks this before it dereferences a pointer kept in an index, as the node may have
  // been deleted since the index was made.
  static bool Live(const TCustomTreeView* Tree, const TTreeNode* Node) {
    return Tree->FItems->Contains(Node);
  }
  // Row is not checked here and must lie from 0 to Count() - 1; index() tests that before it
  // calls.
  static TTreeNode* ChildAt(const TTreeNode* Node, int Row) {
    return Node->FChildren[static_cast<size_t>(Row)];
  }
  static TTreeNode* RawParent(const TTreeNode* Node) { return Node->FParent; }
  static TImageList* Images(const TCustomTreeView* Tree) { return Tree->FImages; }
  // On a read-only tree the test stops at FReadOnly, so the control's own CanEdit is not asked.
  static bool CanEdit(TCustomTreeView* Tree, TTreeNode* Node) {
    return !Tree->FReadOnly && Tree->CanEdit(Node);
  }
  // The text stored is S as it stands after Edit has run, not the text typed. Contains is asked
  // only then, because handlers run by Edit may delete the node, and in that case nothing is
  // stored.
  static void Edited(TCustomTreeView* Tree, TTreeNode* Node, const AnsiString& Text) {
    AnsiString S = Text;
    Tree->Edit(Node, S);
    if (Tree->FItems->Contains(Node)) Node->SetText(S);
  }
  static bool SelectNode(TCustomTreeView* Tree, TTreeNode* Node) { return Tree->SelectNode(Node); }
  static void ShowSelection(TCustomTreeView* Tree) { Tree->ShowSelection(); }
  static void ShowExpanded(TCustomTreeView* Tree, TTreeNode* Node) { Tree->ShowExpanded(Node); }
};

// Whether the node is the drop target, which is drawn as a selected one.
constexpr int DropTargetRole = Qt::UserRole + 1;

// The picture at Index of Images, or a null one.
inline QPixmap PictureOf(TImageList* Images, int Index) {
  // An index of -1, or one equal to Count(), gives a null pixmap, which data() turns into no
  // decoration.
  if (!Images || Index < 0 || Index >= Images->Count()) return {};
  QImage Image(Images->Width(), Images->Height(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it must be cleared before a picture with transparent
  // parts is drawn on it.
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  TCanvas* Canvas = NewPaintCanvas(&Painter, Image.rect());
  Images->Draw(Canvas, 0, 0, Index);
  // The order of ending matters: the canvas draws through Painter and goes first, then Painter
  // lets go of Image, and only then is Image read.
  EndPaintCanvas(Canvas);
  delete Canvas;
  Painter.end();
  return QPixmap::fromImage(Image);
}

// A one-column model that keeps no rows of its own; each answer is read from the nodes when Qt
// asks. An index holds the node in its internal pointer and the node's place among its siblings as
// its row.
class TTreeModel final : public QAbstractItemModel {
 public:
  TTreeModel(TCustomTreeView* Tree, QObject* Parent) : QAbstractItemModel(Parent), FTree(Tree) {}

  // From here on node lookups give null, so the model looks empty to a view that outlives its
  // control.
  void Detach() { FTree = nullptr; }

  // Qt may hold an index longer than the node lives, so one whose node has left the tree gives
  // null here. Callers must test the result.
  TTreeNode* NodeOf(const QModelIndex& Index) const {
    if (!FTree || !Index.isValid()) return nullptr;
    auto* Node = static_cast<TTreeNode*>(Index.internalPointer());
    return TTreeAccess::Live(FTree, Node) ? Node : nullptr;
  }
  // A node outside the tree gives the invalid index. Take care when using that as a parent: Qt
  // reads it as the top level.
  QModelIndex IndexOf(TTreeNode* Node) const {
    if (!FTree || !TTreeAccess::Live(FTree, Node)) return {};
    return createIndex(Node->Index(), 0, Node);
  }

  QModelIndex index(int Row, int Column, const QModelIndex& Parent) const override {
    TTreeNode* P = ParentNode(Parent);
    if (!P || Column != 0 || Row < 0 || Row >= P->Count()) return {};
    return createIndex(Row, 0, TTreeAccess::ChildAt(P, Row));
  }
  // The row of the result is the parent's place among its own siblings, not the child's. For the
  // third child of the second top-level node it is 1. A top-level node has no parent to show and
  // gives the invalid index.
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
  // A node may claim children that are not there yet, HasChildren() being true with Count() at 0.
  // It must still count as a parent, or the user could not expand it to have them filled in. For
  // the top level only real rows count.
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
        // Without a pixmap for this mode Qt would derive one from the Normal pixmap, tinted by the
        // style.
        Icon.addPixmap(Picture, QIcon::Selected);
        return Icon;
      }
      case DropTargetRole:
        return Node == FTree->DropTarget();
      default:
        return {};
    }
  }

  // The editable flag speaks for the tree as a whole. Whether this one node may be edited is asked
  // later, in the window's edit().
  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    if (!NodeOf(Index)) return Qt::NoItemFlags;
    Qt::ItemFlags Flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!FTree->ReadOnly()) Flags |= Qt::ItemIsEditable;
    return Flags;
  }

  // FTree is copied first because the handlers run inside Guarded could lead to Detach, which
  // clears it. The result is true once the text was handed on, whatever the control made of it,
  // and dataChanged is not sent from here; Changed() sends it.
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override {
    TTreeNode* Node = NodeOf(Index);
    if (!Node || Role != Qt::EditRole) return false;
    TCustomTreeView* Tree = FTree;
    Guarded(Tree, [&] { TTreeAccess::Edited(Tree, Node, FromQString(Value.toString())); });
    return true;
  }

  // Qt needs this call before the node list changes and EndInsert after it. Row is the place the
  // new node will take: 3 when appending to a parent with three children.
  void BeginInsert(TTreeNode* Parent, int Row) { beginInsertRows(ParentIndex(Parent), Row, Row); }
  void EndInsert() { endInsertRows(); }
  // Call this while the node is still in its parent's list at Row, take it out, then call
  // EndRemove.
  void BeginRemove(TTreeNode* Parent, int Row) { beginRemoveRows(ParentIndex(Parent), Row, Row); }
  void EndRemove() { endRemoveRows(); }
  // A reset makes the view drop its selection and its expanded items, so both have to be shown
  // again after EndReset.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void Changed(TTreeNode* Node) {
    const QModelIndex I = IndexOf(Node);
    if (I.isValid()) emit dataChanged(I, I);
  }
  // The view lays the items out again (a button came or went).
  void Relayout() {
    // Nothing moves between the two signals, so rows and persistent indexes stay valid and need no
    // mapping.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
  }

 private:
  // An invalid index means the top level, while a valid one whose node is gone gives null. Keeping
  // them apart stops a dead parent from reporting the top-level rows as its children.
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

  // Paints in two passes: the style draws the item without text, selection or focus, then the
  // label, its highlight and its focus frame are drawn by hand over that.
  void paint(QPainter* P, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    QStyleOptionViewItem O = Option;
    initStyleOption(&O, Index);
    const QWidget* View = O.widget;
    QStyle* Style = View ? View->style() : QApplication::style();
    // A drop target is marked just like a selected item, although Qt does not have it in its
    // selection.
    const bool Marked = (O.state & QStyle::State_Selected) || Index.data(DropTargetRole).toBool();
    const bool Focused = View && View->hasFocus();
    const QString Text = O.text;
    O.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    O.text.clear();
    Style->drawControl(QStyle::CE_ItemViewItem, &O, P, View);

    // The text goes back in before the style is asked for the label's rectangle, since the layout
    // depends on it.
    O.text = Text;
    QRect Label = Style->subElementRect(QStyle::SE_ItemViewItemText, &O, View);
    // Six pixels are added to the text, three on each side: a text 40 pixels wide gets a label of
    // 46, unless the column leaves less. The text is drawn three pixels in to match.
    Label.setWidth(std::min(Label.width(), O.fontMetrics.horizontalAdvance(Text) + 6));
    const QPalette::ColorGroup Group = Focused ? QPalette::Active : QPalette::Inactive;
    P->save();
    if (Marked) P->fillRect(Label, O.palette.brush(Group, QPalette::Highlight));
    P->setFont(O.font);
    P->setPen(O.palette.color(Group, Marked ? QPalette::HighlightedText : QPalette::Text));
    P->drawText(Label.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                Text);
    P->restore();
    // Option is tested rather than O, whose focus flag was cleared above.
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

// One style object serves all tree windows. setStyle does not take ownership, so the application
// is made the parent, and the QPointer turns null when the application deletes it; a later call
// then makes a new one.
inline QStyle* TreeStyle() {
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
    // Qt measures one row and uses its height for the rest, which spares it from asking for the
    // size of every item.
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
    // The selection model exists only once setModel has run, so these connections must come after
    // it. Both signals are needed, as the current item and the selection can change one without
    // the other.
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

  // The model keeps a tree pointer of its own, apart from the base class's control, so both have
  // to be cut.
  void Detach() {
    FModel->Detach();
    TControlWidgetBase::Detach();
  }

  // Qt puts off laying out items until the event loop runs; this does it at once, for callers that
  // need item positions now.
  void LayOutNow() { executeDelayedItemsLayout(); }
  // AllEditTriggers marks an edit begun by the program, which lets edit() skip the test for the
  // selected node.
  bool StartEdit(const QModelIndex& Index) { return edit(Index, AllEditTriggers, nullptr); }
  bool Editing() const { return state() == EditingState; }
  void EndEdit(bool Cancel) {
    for (QObject* Child : viewport()->children()) {
      auto* Editor = qobject_cast<QLineEdit*>(Child);
      // Qt hides a closed editor and deletes it later, so a hidden one may still be among the
      // children and must be passed over.
      if (!Editor || !Editor->isVisible()) continue;
      // Committing goes through the delegate to the model's setData, so it has to come before the
      // editor is closed.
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
        // With a frame two pixels wide, a click at (0, 0) of the viewport is passed on as (2, 2)
        // of the window.
        QMouseEvent Mapped(Mouse->type(), viewport()->mapTo(this, Mouse->position()),
                           Mouse->scenePosition(), Mouse->globalPosition(), Mouse->button(),
                           Mouse->buttons(), Mouse->modifiers(), Mouse->pointingDevice());
        // The control sees the mapped event, but Qt's handler gets E itself, since the view works
        // in viewport coordinates. Qt reads the accepted flag from E, hence the copy afterwards.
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
    // Qt calls this from its key handling, so the scope often nests in the one of keyPressEvent,
    // and only the outer one reports the new selection.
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
    // Qt calls edit() for many events that are not enabled as triggers. Those start nothing and go
    // on to the base class without the control being asked.
    const bool Starts = Trigger == AllEditTriggers || (editTriggers() & Trigger);
    // The user edits the selected node's label; the program may edit any.
    if (Starts && Trigger != AllEditTriggers && Node != T->Selected()) return false;
    if (Starts && state() != EditingState) {
      bool Allow = false;
      Guarded(T, [&] { Allow = TTreeAccess::CanEdit(T, Node); });
      // The handlers asked above may have removed the node or closed the window, so both are
      // looked up again before an editor opens.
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
    // The node's own column is the last Step pixels of Rect. With Rect from 0 to 39 and a Step of
    // 20, Left is 20 and the lines meet at 30.
    int Left = Rect.right() + 1 - Step;
    if (T->ShowLines()) {
      QPen Dots(ToQColor(clGrayText));
      Dots.setStyle(Qt::DotLine);
      P->setPen(Dots);
      const int MidX = Left + Step / 2;
      // The very first node has nothing above it, so its vertical line starts at the middle of the
      // row. For a last sibling it ends there.
      const bool First = !Node->Parent() && Node->Index() == 0;
      P->drawLine(MidX, First ? MidY : Rect.top(), MidX,
                  Node->GetNextSibling() ? Rect.bottom() : MidY);
      P->drawLine(MidX, MidY, Left + Step - 2, MidY);
      int X = Left;
      // Each ancestor lies one column further left, and gets a line through the row only if a
      // sibling of it follows below. Top-level ancestors have a column only when the root is
      // shown.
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
      // One click can change the current item and the selection in separate signals. They are
      // ignored while this count is up, so the control sees just the final state. The block must
      // close before the test below.
      const TRestore Deferring(FDeferring, FDeferring + 1);
      Native();
    }
    if (FDeferring == 0) ViewSelectionChanged();
  }

  void ViewSelectionChanged() {
    TCustomTreeView* T = Tree();
    if (!T || FShowing > 0 || FDeferring > 0) return;
    const QModelIndex Current = currentIndex();
    // The current item counts only if it is selected too; otherwise the view has no selection to
    // offer.
    TTreeNode* Node = selectionModel()->isSelected(Current) ? FModel->NodeOf(Current) : nullptr;
    // Equal states end here, which also stops the signals that come from setting the view back.
    if (Node == T->Selected()) return;
    bool Moved = false;
    if (Node) Guarded(T, [&] { Moved = TTreeAccess::SelectNode(T, Node); });
    // Reached with a refusal or with no item selected. If A is selected in the control and the
    // move to B is refused, the view returns to A. Control() is tested again because handlers may
    // have closed the window.
    if (!Moved && Control()) TTreeAccess::ShowSelection(T);
  }

  void ViewExpanded(const QModelIndex& Index, bool Expanded) {
    TCustomTreeView* T = Tree();
    TTreeNode* Node = FModel->NodeOf(Index);
    // A node already in the wanted state needs no call, as when the control itself began the
    // change.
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
  // The number of UserInput scopes now open.
  int FDeferring = 0;
};

// Gives null if the control's widget is not a TTreeWidget or there is none, so callers must test
// it.
inline TTreeWidget* TreeWindow(const TCustomTreeView* Tree) {
  return dynamic_cast<TTreeWidget*>(WindowWidget(Tree));
}

}  // namespace platform_detail
