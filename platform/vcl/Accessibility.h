#pragma once
// What assistive technology (a screen reader, a magnifier, a switch device) is told of a
// control, and what it may do with it.
//
// Every control describes itself in a TAccessibleInfo through TControl::GetAccessibleInfo:
// its role (what kind of thing it is), its name, its state and, where it has one, its value
// and the actions it offers. The platform's controls describe themselves by their meaning in
// the class library; a control of a library overrides GetAccessibleInfo (and the other
// accessibility members of TControl) to tell what it is. Parts of a control that are no
// controls of their own (a grid's cells, a page control's tabs) are its items, numbered from 0
// and described by the same call.
//
// The description is plain data, read without any window; the platform hands it to the window
// system's accessibility service and announces the changes the controls report through
// NotifyAccessibleChange.

#include <vector>

#include "platform/rtl/System.h"
#include "platform/win/Windows.h"

class TComponent;
class TControl;
class TWinControl;

enum TAccessibleRole {
  arNone,          // nothing a user meets: a container that only holds its children
  arWindow,        // a form
  arDialog,        // a form with a dialog frame
  arPanel,         // a panel, a page, a group of controls
  arPushButton,    // a button, a speed button, a tool button
  arCheckBox,      // a check box, also a check button of a tool bar
  arRadioButton,   // a radio button
  arEdit,          // a field or pane of text
  arStaticText,    // a label
  arLink,          // a hyperlink label
  arComboBox,      // a combo box
  arList,          // a list of items
  arListItem,      // an item of a list
  arSpinButton,    // an up-down
  arScrollBar,     // a scroll bar
  arSlider,        // a track bar
  arProgressBar,   // a progress bar
  arPageTabList,   // a page control
  arPageTab,       // one tab of a page control
  arToolBar,       // a tool bar
  arTree,          // a tree view
  arTreeItem,      // a node of a tree view
  arTable,         // a grid
  arCell,          // a cell of a grid
  arRowHeader,     // a cell of a fixed column
  arColumnHeader,  // a cell of a fixed row
  arGraphic,       // a picture, a shape, a bevel
  arSeparator,     // a separator of a tool bar
};

enum TAccessibleStateFlag {
  asFocused,     // has the keyboard focus
  asFocusable,   // can take the keyboard focus
  asCheckable,   // can be checked (a check box, a check button)
  asChecked,     // is checked
  asMixed,       // a check box that is grayed
  asPressed,     // a button held down or down
  asDisabled,    // takes no input (the control or a parent is disabled)
  asInvisible,   // not shown (the control or a parent is hidden)
  asReadOnly,    // its text cannot be edited
  asSelectable,  // an item that can be selected
  asSelected,    // an item that is selected
  asExpandable,  // a tree item that has children
  asExpanded,    // a tree item whose children are shown
  asMultiLine,   // a field of several lines
  asDefault,     // the button Enter presses
  asTraversed,   // a link that has been followed
};
using TAccessibleState = TSet<TAccessibleStateFlag>;

// What assistive technology may ask a control to do, as a user would with the mouse or keys.
enum TAccessibleAction {
  aaPress,          // press a button, choose a tab
  aaToggle,         // check or uncheck
  aaIncrement,      // one step up (an arrow of a scroll bar or an up-down)
  aaDecrement,      // one step down
  aaPageIncrement,  // one page up (the track after a scroll bar's thumb)
  aaPageDecrement,  // one page down (the track before the thumb)
  aaExpand,         // show a tree item's children
  aaCollapse,       // hide them
  aaJump,           // follow a link
  aaFocus,          // give the keyboard focus
};

// The numeric value of a control that has one (a scroll bar, an up-down, a progress bar).
struct TAccessibleValue {
  // The range, and where in it the control stands.
  int Min = 0;
  int Max = 0;
  int Position = 0;
  // The step of one arrow, and of one page (0 where there is no page step).
  int Step = 0;
  int LargeStep = 0;
  bool operator==(const TAccessibleValue&) const = default;
};

struct TAccessibleInfo {
  // What kind of thing it is.
  TAccessibleRole Role = arNone;
  // What the control is called: its caption without the access-key mark, or what its label
  // says (see AccessibleLabelName).
  AnsiString Name;
  // More about it: a link's address, a hint that is not the name.
  AnsiString Description;
  // The text it holds, for a control whose text is its value (an edit, a combo box, a cell).
  AnsiString Text;
  // Its state flags.
  TAccessibleState State;
  // Whether it has a numeric value, and the value.
  bool HasValue = false;
  TAccessibleValue Value;
  // What may be done with it, for DoAccessibleAction.
  std::vector<TAccessibleAction> Actions;
  // For an item: its rectangle in the control's client coordinates, and for a cell its column
  // and row.
  TRect Bounds{0, 0, 0, 0};
  int Column = -1;
  int Row = -1;
  // For a table and its cells: the columns and rows it has; the cell in column C of row R is
  // the table's item R * TableColumns + C.
  int TableColumns = 0;
  int TableRows = 0;
};

// The changes a control announces.
enum TAccessibleChange {
  acName,       // its name or description
  acState,      // a flag of its state (checked, pressed, enabled, shown, selected)
  acValue,      // its value or its text
  acFocus,      // it (or its item) now has the keyboard focus
  acSelection,  // the selected item changed
  acStructure,  // items or children came or went
};

// Tells assistive technology that Control (or its item Item, 0 and up) changed. Costs next to
// nothing while no assistive technology listens.
void NotifyAccessibleChange(TControl* Control, TAccessibleChange Change, int Item = -1);

// The name that labels give to a control without a caption of its own: the caption of the
// label whose FocusControl it is, else of the label that comes just before it among its
// parent's controls with no windowed control between them, else the control's hint (its tool
// tip's part); "" when there is none. The access-key mark is removed.
AnsiString AccessibleLabelName(const TControl* Control);

// The state every control has: invisible when it is not shown, disabled when it or a parent
// is, focusable and focused for a windowed control that can take the focus and has it.
TAccessibleState AccessibleBaseState(const TControl* Control);

// Clicks Control in its middle, as the left mouse button does: for the press action of a
// control whose click is its mouse handling (a speed button, a tool button, a link).
void AccessibleClick(TControl* Control);

// The tool tip's part of a hint (before a '|').
AnsiString GetShortHint(const AnsiString& Hint);

// A control of class T with a name of its own: for the inner parts of a compound control that
// no label names (the name list of a font bar, say).
template <class T>
class TAccessiblyNamed : public T {
 public:
  // A control of class T owned by AOwner and called Name.
  TAccessiblyNamed(TComponent* AOwner, const AnsiString& Name) : T(AOwner), FAccessibleName(Name) {}
  // What T tells, with Name as the name.
  void GetAccessibleInfo(TAccessibleInfo& Info, int Item = -1) const override {
    T::GetAccessibleInfo(Info, Item);
    if (Item < 0) Info.Name = FAccessibleName;
  }

 private:
  AnsiString FAccessibleName;
};
