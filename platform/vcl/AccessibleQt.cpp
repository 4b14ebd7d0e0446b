// The controls' descriptions (Accessibility.h) handed to the toolkit's accessibility service:
// an interface for each window of a control, one for each graphic control (which has no window
// of its own) and one for each item of a control, and the changes the controls report turned
// into the service's events.
//
// A native window (a push button, an edit, a combo box, a tree) keeps the toolkit's own
// interface, which knows its text, its list and its items; the platform gives it the control's
// name and description.

#include "platform/vcl/AccessibleQt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <climits>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/StdCtrls.h"

namespace platform_detail {

namespace {

// Answers the toolkit's accessibility queries from a fresh TAccessibleInfo and turns reported
// changes into its events. Factory gives a control's window a TWindowAccessible unless the
// toolkit's own interface stays; a graphic control or an item gets a TPartAccessible, made by
// PartOf on first request and kept in GParts. Requests go back to the control through Perform or
// setCurrentValue. NotifyAccessibleChange calls the hook below, drops outdated items, renews names
// on native windows and then calls Announce. ForgetAccessible must be called before a control's
// memory goes, since GParts and GAnnounced are keyed by its address.
std::function<void(TControl*, TAccessibleChange, int)> GChangeHook;

TAccessibleInfo InfoOf(const TControl* Control, int Item) {
  TAccessibleInfo Info;
  Control->GetAccessibleInfo(Info, Item);
  return Info;
}

QAccessible::Role QtRole(TAccessibleRole Role) {
  switch (Role) {
    case arWindow:
      return QAccessible::Window;
    case arDialog:
      return QAccessible::Dialog;
    case arPanel:
      return QAccessible::Pane;
    case arPushButton:
      return QAccessible::Button;
    case arCheckBox:
      return QAccessible::CheckBox;
    case arRadioButton:
      return QAccessible::RadioButton;
    case arEdit:
      return QAccessible::EditableText;
    case arStaticText:
      return QAccessible::StaticText;
    case arLink:
      return QAccessible::Link;
    case arComboBox:
      return QAccessible::ComboBox;
    case arList:
      return QAccessible::List;
    case arListItem:
      return QAccessible::ListItem;
    case arSpinButton:
      return QAccessible::SpinBox;
    case arScrollBar:
      return QAccessible::ScrollBar;
    case arSlider:
      return QAccessible::Slider;
    case arProgressBar:
      return QAccessible::ProgressBar;
    case arPageTabList:
      return QAccessible::PageTabList;
    case arPageTab:
      return QAccessible::PageTab;
    case arToolBar:
      return QAccessible::ToolBar;
    case arTree:
      return QAccessible::Tree;
    case arTreeItem:
      return QAccessible::TreeItem;
    case arTable:
      return QAccessible::Table;
    case arCell:
      return QAccessible::Cell;
    case arRowHeader:
      return QAccessible::RowHeader;
    case arColumnHeader:
      return QAccessible::ColumnHeader;
    case arGraphic:
      return QAccessible::Graphic;
    case arSeparator:
      return QAccessible::Separator;
    case arNone:
      break;
  }
  // A container with no role of its own becomes a plain grouping, as does any value outside the
  // enumeration.
  return QAccessible::Grouping;
}

QAccessible::State QtState(const TAccessibleInfo& Info) {
  const TAccessibleState S = Info.State;
  QAccessible::State State;
  State.focused = S.Contains(asFocused);
  State.focusable = S.Contains(asFocusable);
  State.checkable = S.Contains(asCheckable);
  State.checked = S.Contains(asChecked);
  State.checkStateMixed = S.Contains(asMixed);
  State.pressed = S.Contains(asPressed);
  State.disabled = S.Contains(asDisabled);
  State.invisible = S.Contains(asInvisible);
  State.readOnly = S.Contains(asReadOnly);
  State.selectable = S.Contains(asSelectable);
  State.selected = S.Contains(asSelected);
  State.expandable = S.Contains(asExpandable);
  State.expanded = S.Contains(asExpanded);
  // The toolkit has a flag for collapsed as well as one for expanded; here it is derived, so a
  // control that cannot expand is neither.
  State.collapsed = S.Contains(asExpandable) && !S.Contains(asExpanded);
  State.multiLine = S.Contains(asMultiLine);
  State.defaultButton = S.Contains(asDefault);
  State.traversed = S.Contains(asTraversed);
  // These two come from the role: a description carrying flags alone, as ChangedStates makes, has
  // the role arNone and sets neither.
  State.linked = Info.Role == arLink;
  State.editable = Info.Role == arEdit && !S.Contains(asReadOnly);
  return State;
}

// The names are also the keys by which Perform finds the action again, so no two actions may share
// one. The page, tree and link actions have names of the platform's own.
QString ActionName(TAccessibleAction Action) {
  switch (Action) {
    case aaPress:
      return QAccessibleActionInterface::pressAction();
    case aaToggle:
      return QAccessibleActionInterface::toggleAction();
    case aaIncrement:
      return QAccessibleActionInterface::increaseAction();
    case aaDecrement:
      return QAccessibleActionInterface::decreaseAction();
    case aaPageIncrement:
      return QStringLiteral("PageIncrease");
    case aaPageDecrement:
      return QStringLiteral("PageDecrease");
    case aaExpand:
      return QStringLiteral("Expand");
    case aaCollapse:
      return QStringLiteral("Collapse");
    case aaJump:
      return QStringLiteral("Jump");
    case aaFocus:
      return QAccessibleActionInterface::setFocusAction();
  }
  return QString();
}

QStringList ActionNames(const TAccessibleInfo& Info) {
  QStringList Names;
  for (TAccessibleAction A : Info.Actions) Names << ActionName(A);
  return Names;
}

// Looks the name up among the actions the control or item offers at this moment; a name it does
// not offer does nothing. The loop runs over a copy of the description, so the action may change
// the control meanwhile, and the return keeps it from being done twice.
void Perform(TControl* Control, int Item, const QString& Name) {
  const TAccessibleInfo Info = InfoOf(Control, Item);
  for (TAccessibleAction A : Info.Actions)
    if (ActionName(A) == Name) {
      Guarded(Control, [&] { Control->DoAccessibleAction(A, Item); });
      return;
    }
}

QString InfoText(const TAccessibleInfo& Info, QAccessible::Text Which) {
  switch (Which) {
    case QAccessible::Name:
      return ToQString(Info.Name);
    case QAccessible::Description:
      return ToQString(Info.Description);
    case QAccessible::Value:
      // Text goes before the number: a combo box gives its text, while an up-down at 7, which has
      // no text, gives "7".
      if (!Info.Text.empty()) return ToQString(Info.Text);
      if (Info.HasValue) return QString::number(Info.Value.Position);
      return QString();
    default:
      return QString();
  }
}

// ---------------------------------------------------------------------------------------------
// Interfaces without a window: graphic controls and items. They are registered with the
// service by hand and live until their control goes (or its items change).

std::map<std::pair<const TControl*, int>, QAccessible::Id> GParts;
// The state last announced of each control and item that announced a change of state.
std::map<std::pair<const TControl*, int>, TAccessibleState> GAnnounced;

// Declared ahead because parts ask it for their parents and header cells, while it makes parts
// through PartOf. An item of -1 means the control itself.
QAccessibleInterface* InterfaceOf(const TControl* Control, int Item = -1);

// The screen position of a point of Control's client area.
QPoint ScreenPoint(const TControl* Control, int X, int Y) {
  const TPoint P = Control->ClientToScreen(Point(X, Y));
  return QPoint(P.x, P.y);
}

// The value interface of anything whose description has a value.
class TValueAccess : public QAccessibleValueInterface {
 public:
  QVariant currentValue() const override { return Value().Position; }
  QVariant maximumValue() const override { return Value().Max; }
  QVariant minimumValue() const override { return Value().Min; }
  QVariant minimumStepSize() const override { return Value().Step; }
  void setCurrentValue(const QVariant& V) override {
    // The control may refuse the number; SetAccessibleValue tells so by its result, which this
    // interface has no way to pass on.
    if (TControl* C = Described()) Guarded(C, [&] { C->SetAccessibleValue(V.toInt()); });
  }

 protected:
  // The control described, nullptr once it is gone, and the item of it (-1 for itself).
  virtual TControl* Described() const = 0;
  virtual int DescribedItem() const { return -1; }

  // Describes the control again on each query instead of keeping a copy, so an answer cannot be
  // out of date. Once the control is gone it is the blank description, with the role arNone, no
  // value and no actions.
  TAccessibleInfo Info() const {
    TControl* C = Described();
    return C ? InfoOf(C, DescribedItem()) : TAccessibleInfo();
  }

 private:
  TAccessibleValue Value() const { return Info().Value; }
};

// Stands for something that has no window: a graphic control (item -1) or an item of a control.
// With no QObject behind it the toolkit cannot make or find it by itself, hence the registration
// in PartOf. It does not own FControl; Forget cuts it off, after which it is invalid and answers
// as empty.
class TPartAccessible final : public QAccessibleInterface,
                              public QAccessibleActionInterface,
                              public TValueAccess,
                              public QAccessibleTableCellInterface {
 public:
  TPartAccessible(TControl* Control, int Item) : FControl(Control), FItem(Item) {}

  bool isValid() const override { return FControl != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    if (!FControl) return nullptr;
    // An item of a windowed control lies in that control's window; a graphic control, and an item
    // of one, in its parent's.
    const TWinControl* Host = FItem >= 0 && FControl->IsWindowed()
                                  ? static_cast<const TWinControl*>(FControl)
                                  : FControl->Parent();
    QWidget* W = WindowWidget(Host);
    // The handle is asked of the top-level widget, since a child widget commonly has none of its
    // own.
    return W ? W->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    if (!FControl) return nullptr;
    return FItem >= 0 ? InterfaceOf(FControl) : InterfaceOf(FControl->Parent());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text T) const override { return InfoText(Info(), T); }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QtRole(Info().Role); }
  QAccessible::State state() const override { return QtState(Info()); }
  QRect rect() const override {
    if (!FControl) return QRect();
    if (FItem >= 0) {
      const TRect B = Info().Bounds;
      return QRect(ScreenPoint(FControl, B.Left, B.Top), QSize(B.Width(), B.Height()));
    }
    return QRect(ScreenPoint(FControl, 0, 0), QSize(FControl->Width(), FControl->Height()));
  }

  void* interface_cast(QAccessible::InterfaceType T) override {
    // The value and cell interfaces are given only when the description has a value or a row, so
    // that a plain picture or a tab is not taken for a number or a cell.
    switch (T) {
      case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface*>(this);
      case QAccessible::ValueInterface:
        return Info().HasValue ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
      case QAccessible::TableCellInterface:
        return Info().Row >= 0 ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
      default:
        return nullptr;
    }
  }

  QStringList actionNames() const override { return ActionNames(Info()); }
  void doAction(const QString& Name) override {
    if (FControl) Perform(FControl, FItem, Name);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // A cell of a table.
  bool isSelected() const override { return Info().State.Contains(asSelected); }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    return Headers(arColumnHeader, true);
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override {
    return Headers(arRowHeader, false);
  }
  int columnIndex() const override { return Info().Column; }
  int rowIndex() const override { return Info().Row; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override {
    return FControl ? InterfaceOf(FControl) : nullptr;
  }

  void Forget() { FControl = nullptr; }

 protected:
  TControl* Described() const override { return FControl; }
  int DescribedItem() const override { return FItem; }

 private:
  // The header cells at the start of this cell's column (or row).
  QList<QAccessibleInterface*> Headers(TAccessibleRole Role, bool Down) const {
    // Steps along the cell's column (or row) from its start and stops at the first cell that is
    // not a header of the wanted kind, or at this cell itself. With 4 columns and 1 fixed row, the
    // cell in column 2 of row 3 takes item 2, a column header, then meets item 6, which is none,
    // and stops.
    const TAccessibleInfo Cell = Info();
    QList<QAccessibleInterface*> List;
    if (!FControl) return List;
    const int Count = Down ? Cell.TableRows : Cell.TableColumns;
    for (int I = 0; I < Count; ++I) {
      const int Item =
          Down ? I * Cell.TableColumns + Cell.Column : Cell.Row * Cell.TableColumns + I;
      if (Item == FItem || InfoOf(FControl, Item).Role != Role) break;
      List << InterfaceOf(FControl, Item);
    }
    return List;
  }

  TControl* FControl;
  int FItem;
};

// Keeps one interface for each control and item, so that a part has the same identity from one
// query to the next; indexOfChild compares pointers and depends on it.
QAccessibleInterface* PartOf(const TControl* Control, int Item) {
  const auto Key = std::make_pair(Control, Item);
  auto It = GParts.find(Key);
  if (It != GParts.end()) {
    // The map holds the service's id, not a pointer: when the service has already dropped the
    // interface the lookup gives null, and the stale entry is replaced.
    if (QAccessibleInterface* I = QAccessible::accessibleInterface(It->second)) return I;
    GParts.erase(It);
  }
  auto* Part = new TPartAccessible(const_cast<TControl*>(Control), Item);
  // Once registered, the interface belongs to the service and is deleted through it, in
  // ForgetParts.
  GParts[Key] = QAccessible::registerAccessibleInterface(Part);
  return Part;
}

// Forgets the parts of Control: its items and, with Whole, the control itself.
void ForgetParts(const TControl* Control, bool Whole) {
  // Keys sort by control and then by item, so the entries of a control lie together: from -1 they
  // take in the control itself, from 0 its items only. The keys are bare addresses; entries left
  // behind could pass to a new control made at the same address.
  GAnnounced.erase(GAnnounced.lower_bound(std::make_pair(Control, Whole ? -1 : 0)),
                   GAnnounced.upper_bound(std::make_pair(Control, INT_MAX)));
  auto It = GParts.lower_bound(std::make_pair(Control, Whole ? -1 : 0));
  while (It != GParts.end() && It->first.first == Control) {
    if (auto* Part = dynamic_cast<TPartAccessible*>(QAccessible::accessibleInterface(It->second)))
      Part->Forget();
    QAccessible::deleteAccessibleInterface(It->second);
    It = GParts.erase(It);
  }
}

QAccessibleInterface* InterfaceOf(const TControl* Control, int Item) {
  // A null control stands for what is above a control without a parent: the application.
  if (!Control) return QAccessible::queryAccessibleInterface(qApp);
  if (Item >= 0 || !Control->IsWindowed()) return PartOf(Control, Item);
  QWidget* W = WindowWidget(static_cast<const TWinControl*>(Control));
  // Without a window there is no interface to give, so callers must expect nullptr.
  return W ? QAccessible::queryAccessibleInterface(W) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The interface of a window that is not a native one.

class TWindowAccessible final : public QAccessibleWidget,
                                public TValueAccess,
                                public QAccessibleTableInterface {
 public:
  explicit TWindowAccessible(QWidget* Widget) : QAccessibleWidget(Widget) {}

  bool isValid() const override { return QAccessibleWidget::isValid() && Control(); }

  QAccessible::Role role() const override { return QtRole(Info().Role); }
  QString text(QAccessible::Text T) const override { return InfoText(Info(), T); }
  // The control tells its own state; only what concerns the window (active, modal, movable,
  // sizeable) is taken from the toolkit.
  QAccessible::State state() const override {
    const QAccessible::State Widget = QAccessibleWidget::state();
    QAccessible::State State = QtState(Info());
    State.active = Widget.active;
    State.modal = Widget.modal;
    State.movable = Widget.movable;
    State.sizeable = Widget.sizeable;
    return State;
  }

  int childCount() const override { return static_cast<int>(Children().size()); }
  // The list is built afresh on each call, so an index holds only until items or child controls
  // come or go.
  QAccessibleInterface* child(int Index) const override {
    const std::vector<QAccessibleInterface*> List = Children();
    return Index >= 0 && Index < static_cast<int>(List.size()) ? List[static_cast<size_t>(Index)]
                                                               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    const std::vector<QAccessibleInterface*> List = Children();
    for (size_t I = 0; I < List.size(); ++I)
      if (List[I] == Child) return static_cast<int>(I);
    return -1;
  }
  QAccessibleInterface* childAt(int X, int Y) const override {
    const QPoint At(X, Y);
    // Goes as deep as it can: a child that has an inner part at the point gives way to that part.
    // Items come before child controls in the list, so where both cover the point the item is
    // taken.
    for (QAccessibleInterface* C : Children())
      if (C && !C->state().invisible && C->rect().contains(At)) {
        if (QAccessibleInterface* Inner = C->childAt(X, Y)) return Inner;
        return C;
      }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    TWinControl* C = Control();
    // The items are searched only while the control itself has the focus, since each of them has
    // to be described; if none is focused the toolkit's answer stands.
    if (C && C->Focused())
      for (int I = 0; I < C->AccessibleItemCount(); ++I)
        if (InfoOf(C, I).State.Contains(asFocused)) return InterfaceOf(C, I);
    return QAccessibleWidget::focusChild();
  }

  void* interface_cast(QAccessible::InterfaceType T) override {
    switch (T) {
      case QAccessible::ValueInterface:
        return Info().HasValue ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
      case QAccessible::TableInterface:
        return Info().Role == arTable ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
      default:
        return QAccessibleWidget::interface_cast(T);
    }
  }

  QStringList actionNames() const override { return ActionNames(Info()); }
  void doAction(const QString& Name) override {
    if (TWinControl* C = Control()) Perform(C, -1, Name);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // A table: its items are its cells.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int Row, int Column) const override {
    // With the control gone the description has no rows and no columns, so the range test turns
    // each cell away before Control() is used.
    const TAccessibleInfo Table = Info();
    if (Row < 0 || Column < 0 || Row >= Table.TableRows || Column >= Table.TableColumns)
      return nullptr;
    return InterfaceOf(Control(), Row * Table.TableColumns + Column);
  }
  int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> List;
    TWinControl* C = Control();
    // Describes each cell in turn, so the work grows with the grid: 100 columns by 1000 rows take
    // 100000 descriptions, and selectedCellCount does the same work.
    for (int I = 0; C && I < C->AccessibleItemCount(); ++I)
      if (InfoOf(C, I).State.Contains(asSelected)) List << InterfaceOf(C, I);
    return List;
  }
  QString columnDescription(int) const override { return QString(); }
  QString rowDescription(int) const override { return QString(); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return Info().TableColumns; }
  int rowCount() const override { return Info().TableRows; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 protected:
  TControl* Described() const override { return Control(); }

 private:
  // Looked up from the widget on each use instead of stored, so that no pointer to a destroyed
  // control is kept here.
  TWinControl* Control() const { return ControlOfWidget(widget()); }
  // The items, then the child controls shown, then the window's other child windows (a
  // grid's scroll bars).
  std::vector<QAccessibleInterface*> Children() const {
    std::vector<QAccessibleInterface*> List;
    TWinControl* C = Control();
    if (!C) return List;
    for (int I = 0; I < C->AccessibleItemCount(); ++I) List.push_back(InterfaceOf(C, I));
    if (C->AccessibleChildrenShown())
      for (TControl* Child : TControlWidgetAccess::Children(C))
        if (QAccessibleInterface* I = InterfaceOf(Child)) List.push_back(I);
    for (QObject* O : widget()->children()) {
      auto* W = qobject_cast<QWidget*>(O);
      // Passed over are windows of their own, such as popups, and the widgets of controls: those
      // were listed above, or left out by AccessibleChildrenShown.
      if (!W || W->isWindow() || ControlOfWidget(W)) continue;
      if (QAccessibleInterface* I = QAccessible::queryAccessibleInterface(W)) List.push_back(I);
    }
    return List;
  }
};

// Whether Control's window keeps the toolkit's interface: a native window of a toolkit class,
// but for a combo box, which the toolkit names by its text rather than by its label.
bool UsesToolkitInterface(const TWinControl* Control, const QWidget* Widget) {
  // A widget whose meta-object is QWidget's own is a plain surface with no meaning the toolkit
  // could tell, so it gets the platform's interface.
  return Widget && TControlWidgetAccess::NativeWindow(Control) &&
         Widget->metaObject() != &QWidget::staticMetaObject &&
         !dynamic_cast<const TCustomComboBox*>(Control);
}

bool UsesToolkitInterface(const TWinControl* Control) {
  return UsesToolkitInterface(Control, WindowWidget(Control));
}

QAccessibleInterface* Factory(const QString&, QObject* Object) {
  auto* Widget = qobject_cast<QWidget*>(Object);
  TWinControl* Control = ControlOfWidget(Widget);
  // Returning nullptr leaves the object to the toolkit's other factories and so to its own
  // interface.
  if (!Control || UsesToolkitInterface(Control, Widget)) return nullptr;
  return new TWindowAccessible(Widget);
}

// A native window shows the control's name and description through the toolkit's interface.
void ApplyName(TWinControl* Control) {
  if (!UsesToolkitInterface(Control)) return;
  const TAccessibleInfo Info = InfoOf(Control, -1);
  QWidget* W = WindowWidget(Control);
  const QString Name = ToQString(Info.Name);
  const QString Description = ToQString(Info.Description);
  // Setting the name makes the toolkit announce it, so one that has not changed is not set again.
  if (W->accessibleName() != Name) W->setAccessibleName(Name);
  if (W->accessibleDescription() != Description) W->setAccessibleDescription(Description);
}

// The changes of state that a change of Control's state made, from the state last announced.
QAccessible::State ChangedStates(const TControl* Control, int Item) {
  const TAccessibleState Now = InfoOf(Control, Item).State;
  // The first time, the entry is made empty, so each flag now set counts as changed.
  TAccessibleState& Before = GAnnounced[std::make_pair(Control, Item)];
  // The flags in one set but not in the other: focused before, focused and checked now, gives
  // checked. The event carries which flags changed, not their new values.
  const TAccessibleState Changed = (Now - Before) | (Before - Now);
  Before = Now;
  TAccessibleInfo Flags;
  Flags.State = Changed;
  return QtState(Flags);
}

void Announce(TControl* Control, TAccessibleChange Change, int Item) {
  QAccessibleInterface* Target = InterfaceOf(Control, Item);
  if (!Target) return;
  switch (Change) {
    case acName: {
      QAccessibleEvent Event(Target, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&Event);
      break;
    }
    case acState: {
      // ChangedStates also stores the state as announced, so it must be called once for each
      // event; a second call would find no change.
      QAccessibleStateChangeEvent Event(Target, ChangedStates(Control, Item));
      QAccessible::updateAccessibility(&Event);
      break;
    }
    case acValue: {
      // A field's text is announced by its own text events.
      if (!Target->valueInterface() && Target->role() != QAccessible::ComboBox) break;
      const TAccessibleInfo Info = InfoOf(Control, Item);
      QAccessibleValueChangeEvent Event(
          Target, Info.HasValue ? QVariant(Info.Value.Position) : QVariant(ToQString(Info.Text)));
      QAccessible::updateAccessibility(&Event);
      break;
    }
    case acFocus: {
      QAccessibleEvent Event(Target, QAccessible::Focus);
      QAccessible::updateAccessibility(&Event);
      break;
    }
    case acSelection: {
      QAccessibleEvent Event(Target, QAccessible::Selection);
      QAccessible::updateAccessibility(&Event);
      break;
    }
    case acStructure: {
      QAccessibleEvent Event(Target, QAccessible::ObjectReorder);
      QAccessible::updateAccessibility(&Event);
      break;
    }
  }
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(Factory); }

// A name can be set only on an existing window, so it is applied when the window is made and again
// when a name changes later.
void AccessibleWindowMade(TWinControl* Control) { ApplyName(Control); }

void ForgetAccessible(const TControl* Control) { ForgetParts(Control, true); }

std::function<void(TControl*, TAccessibleChange, int)>& AccessibleChangeHook() {
  return GChangeHook;
}

QAccessibleInterface* AccessibleInterfaceOf(const TControl* Control) {
  return InterfaceOf(Control);
}

}  // namespace platform_detail

void NotifyAccessibleChange(TControl* Control, TAccessibleChange Change, int Item) {
  using namespace platform_detail;
  // A control being destroyed is left alone: describing it now could reach into a derived part
  // that is already gone.
  if (!Control || Control->ComponentState().Contains(csDestroying)) return;
  // The hook gets each change as reported, before an acName may become acValue below, and whether
  // or not assistive technology is active.
  if (GChangeHook) GChangeHook(Control, Change, Item);
  // Items may now have other numbers, so their interfaces and last announced states are dropped;
  // the control's own stay. This is done while nothing listens as well, as parts may have been
  // made earlier.
  if (Change == acStructure) ForgetParts(Control, false);
  // The text of an edit or a combo box is its value, not its name.
  if (Change == acName) {
    const TAccessibleRole Role = InfoOf(Control, -1).Role;
    if (Role == arEdit || Role == arComboBox) Change = acValue;
  }
  if (Change == acName) {
    // A label names the controls beside it: their names may have changed with its caption.
    if (auto* Label = dynamic_cast<TCustomLabel*>(Control); Label && Label->Parent()) {
      // A label's position can name a windowed sibling after it, so all of them are renewed; its
      // FocusControl may stand in another container and is renewed by itself.
      for (TControl* Sibling : TControlWidgetAccess::Children(Label->Parent()))
        if (Sibling->IsWindowed()) ApplyName(static_cast<TWinControl*>(Sibling));
      if (Label->FocusControl()) ApplyName(Label->FocusControl());
    }
    if (Control->IsWindowed()) ApplyName(static_cast<TWinControl*>(Control));
  }
  // The names on native windows are renewed above in any case, so that the toolkit has them when
  // it is asked later; only the events are saved while nothing listens.
  if (!QAccessible::isActive() || !qApp) return;
  Announce(Control, Change, Item);
}
