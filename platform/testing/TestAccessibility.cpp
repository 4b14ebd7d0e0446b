// The test hooks of what assistive technology reads (TestHooks.h): the tree of interfaces as the
// toolkit's accessibility service gives it out, the text interface of a window, and the changes
// the controls report.

#include <QAccessible>
#include <QApplication>
#include <QRect>

#include <functional>
#include <utility>
#include <vector>

#include "platform/testing/TestHooks.h"
#include "platform/vcl/AccessibleQt.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"

namespace platform_detail {

// Reads what the toolkit's accessibility interfaces report into plain structures, and acts on
// controls through those same interfaces. Tree reading starts at a control's interface or at the
// focused object, and Read copies each node and its children down to a given depth, so a caller
// searches the copy with Find and Has. Text reading and replacing instead go through the interface
// of the window's widget. Actions and values are looked up afresh on the live interfaces, an
// action by a path of child indexes. An interface that is absent yields a default result, false or
// no effect.
void SetAccessibleChangeHook(std::function<void(TControl*, TAccessibleChange, int)> Hook) {
  AccessibleChangeHook() = std::move(Hook);
}

// A negative To reads to the end of the text: with 12 characters, From 3 and To -1 ask for the
// range 3 to 12. Found becomes true only once a text interface is there, which tells an empty text
// from a control that has none.
TAccessibleText ReadAccessibleText(TWinControl* Control, int From, int To) {
  TAccessibleText R;
  QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(WindowWidget(Control));
  QAccessibleTextInterface* Text = Face ? Face->textInterface() : nullptr;
  if (!Text) return R;
  R.Found = true;
  R.EditableTextRole = Face->role() == QAccessible::EditableText;
  R.MultiLine = Face->state().multiLine;
  R.ReadOnly = Face->state().readOnly;
  R.Editable = Face->editableTextInterface() != nullptr;
  R.Characters = Text->characterCount();
  R.Caret = Text->cursorPosition();
  R.Selections = Text->selectionCount();
  // Only the first selection is read. Without one, the two bounds keep the values that R started
  // with.
  if (R.Selections > 0) Text->selection(0, &R.SelectionStart, &R.SelectionEnd);
  R.Text = FromQString(Text->text(From, To < 0 ? R.Characters : To));
  // The calls below require somewhere to put the bounds of the piece they return; each overwrites
  // the last, and only the strings are kept.
  int Start = 0, End = 0;
  R.Line = FromQString(Text->textAtOffset(R.Caret, QAccessible::LineBoundary, &Start, &End));
  R.Word = FromQString(Text->textAtOffset(R.Caret, QAccessible::WordBoundary, &Start, &End));
  R.LineBefore =
      FromQString(Text->textBeforeOffset(R.Caret, QAccessible::LineBoundary, &Start, &End));
  return R;
}

// True means that an editable interface was there and was asked; replaceText gives no result of
// its own. Unlike in ReadAccessibleText, a negative To has no special meaning here and is passed
// on as it is.
bool ReplaceAccessibleText(TWinControl* Control, int From, int To, const AnsiString& Text) {
  QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(WindowWidget(Control));
  QAccessibleEditableTextInterface* Edit = Face ? Face->editableTextInterface() : nullptr;
  if (!Edit) return false;
  Edit->replaceText(From, To, ToQString(Text));
  return true;
}

namespace {

// Roles without a case share the name "other", so a search by role cannot tell them apart until
// they get a case.
const char* RoleName(QAccessible::Role Role) {
  switch (Role) {
    case QAccessible::Window:
      return "window";
    case QAccessible::Dialog:
      return "dialog";
    case QAccessible::Pane:
      return "panel";
    case QAccessible::Grouping:
      return "grouping";
    case QAccessible::Client:
      return "filler";
    case QAccessible::Button:
      return "push button";
    case QAccessible::CheckBox:
      return "check box";
    case QAccessible::RadioButton:
      return "radio button";
    case QAccessible::EditableText:
      return "text";
    case QAccessible::StaticText:
      return "label";
    case QAccessible::Link:
      return "link";
    case QAccessible::ComboBox:
      return "combo box";
    case QAccessible::List:
      return "list";
    case QAccessible::ListItem:
      return "list item";
    case QAccessible::SpinBox:
      return "spin button";
    case QAccessible::ScrollBar:
      return "scroll bar";
    case QAccessible::Slider:
      return "slider";
    case QAccessible::ProgressBar:
      return "progress bar";
    case QAccessible::PageTabList:
      return "page tab list";
    case QAccessible::PageTab:
      return "page tab";
    case QAccessible::ToolBar:
      return "tool bar";
    case QAccessible::Tree:
      return "tree";
    case QAccessible::TreeItem:
      return "tree item";
    case QAccessible::Table:
      return "table";
    case QAccessible::Cell:
      return "table cell";
    case QAccessible::RowHeader:
      return "row header";
    case QAccessible::ColumnHeader:
      return "column header";
    case QAccessible::Graphic:
      return "image";
    case QAccessible::Separator:
      return "separator";
    default:
      return "other";
  }
}

// The names come out in the order of this table, whatever order the states were set in.
std::vector<AnsiString> StateNames(const QAccessible::State& S) {
  const std::pair<bool, const char*> Flags[] = {
      {S.focused, "focused"},       {S.focusable, "focusable"},   {S.checkable, "checkable"},
      {S.checked, "checked"},       {S.checkStateMixed, "mixed"}, {S.pressed, "pressed"},
      {S.disabled, "disabled"},     {S.invisible, "invisible"},   {S.readOnly, "read only"},
      {S.selectable, "selectable"}, {S.selected, "selected"},     {S.expandable, "expandable"},
      {S.expanded, "expanded"},     {S.collapsed, "collapsed"},   {S.multiLine, "multi line"},
      {S.defaultButton, "default"}, {S.linked, "linked"},         {S.editable, "editable"},
  };
  std::vector<AnsiString> Names;
  for (const auto& [Set, Name] : Flags)
    if (Set) Names.push_back(Name);
  return Names;
}

TAccessibleNode Read(QAccessibleInterface* I, int Depth) {
  TAccessibleNode Node;
  if (!I || !I->isValid()) return Node;
  Node.Role = RoleName(I->role());
  Node.Name = FromQString(I->text(QAccessible::Name));
  Node.Description = FromQString(I->text(QAccessible::Description));
  Node.Value = FromQString(I->text(QAccessible::Value));
  Node.States = StateNames(I->state());
  if (QAccessibleValueInterface* V = I->valueInterface()) {
    // Tells a control whose value is 0 from one that has no value interface.
    Node.HasValue = true;
    Node.Current = V->currentValue().toDouble();
    Node.Minimum = V->minimumValue().toDouble();
    Node.Maximum = V->maximumValue().toDouble();
    Node.Step = V->minimumStepSize().toDouble();
  }
  if (QAccessibleActionInterface* A = I->actionInterface())
    for (const QString& Name : A->actionNames()) Node.Actions.push_back(FromQString(Name));
  if (QAccessibleTableInterface* T = I->tableInterface()) {
    Node.TableRows = T->rowCount();
    Node.TableColumns = T->columnCount();
  }
  const QRect R = I->rect();
  Node.Bounds = Bounds(R.x(), R.y(), R.width(), R.height());
  if (Depth > 0)
    for (int C = 0; C < I->childCount(); ++C) Node.Children.push_back(Read(I->child(C), Depth - 1));
  return Node;
}

// Path {2, 0} means the third child of the control, then that child's first child; an empty path
// is the control itself. Once a step finds nothing, the rest of the path stays nullptr.
QAccessibleInterface* Reached(TControl* Control, const std::vector<int>& Path) {
  QAccessibleInterface* I = AccessibleInterfaceOf(Control);
  for (int Index : Path) I = I ? I->child(Index) : nullptr;
  return I;
}

}  // namespace

bool TAccessibleNode::Has(const AnsiString& State) const {
  for (const AnsiString& S : States)
    if (S == State) return true;
  return false;
}

// Searches depth first, the node itself before its children, and both strings must match exactly.
// The result points into this tree, so it lasts only as long as the tree does, and nothing below
// the depth that was read can be found.
const TAccessibleNode* TAccessibleNode::Find(const AnsiString& WantedRole,
                                             const AnsiString& WantedName) const {
  if (Role == WantedRole && Name == WantedName) return this;
  for (const TAccessibleNode& C : Children)
    if (const TAccessibleNode* Found = C.Find(WantedRole, WantedName)) return Found;
  return nullptr;
}

TAccessibleNode ReadAccessible(TControl* Control, int Depth) {
  // Comes before the interface lookup, so that a windowed control has its window by then. The cast
  // is valid only under this test.
  if (Control->IsWindowed()) static_cast<TWinControl*>(Control)->HandleNeeded();
  return Read(AccessibleInterfaceOf(Control), Depth);
}

TAccessibleNode ReadAccessibleFocus() {
  QAccessibleInterface* App = QAccessible::queryAccessibleInterface(qApp);
  QAccessibleInterface* Focus = App ? App->focusChild() : nullptr;
  // Down to the innermost node that has the focus.
  while (Focus) {
    QAccessibleInterface* Inner = Focus->focusChild();
    // An object that holds the focus itself may name itself as its focus child; without the second
    // test the loop would never end.
    if (!Inner || Inner == Focus) break;
    Focus = Inner;
  }
  // Depth 0 leaves the children out; with no focus at all, the node is a default one.
  return Read(Focus, 0);
}

bool DoAccessibleActionAt(TControl* Control, const std::vector<int>& Path,
                          const AnsiString& Action) {
  QAccessibleInterface* I = Reached(Control, Path);
  QAccessibleActionInterface* A = I ? I->actionInterface() : nullptr;
  // The action must be among the names the object offers at this moment, spelled and cased alike.
  // True then tells that it was requested, not what it brought about.
  if (!A || !A->actionNames().contains(ToQString(Action))) return false;
  A->doAction(ToQString(Action));
  return true;
}

// Value is handed on without being held to the minimum and maximum, and a control without a value
// interface is passed over silently.
void SetAccessibleValueAt(TControl* Control, double Value) {
  if (QAccessibleInterface* I = AccessibleInterfaceOf(Control))
    if (QAccessibleValueInterface* V = I->valueInterface()) V->setCurrentValue(Value);
}

}  // namespace platform_detail
