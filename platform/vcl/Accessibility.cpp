// How the platform's controls describe themselves to assistive technology: the meaning each
// class has in the class library, as plain data. AccessibleQt.cpp hands it to the window
// system.

#include "platform/vcl/Accessibility.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Images.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/WinApi.h"

namespace {

// Builds a plain description of a control, or of one numbered item of it, by testing the control's
// class at run time, and carries requests back to the control as clicks, keys or calls.
// GetAccessibleInfo sends an item of 0 or more to DescribeTab, DescribeCell or DescribeChoice and
// describes the control itself for a negative one. Description, count and action must number items
// alike: tabs by ShownTabs, cells row by row, choices by list index. Nothing is remembered between
// calls, so each answer shows the controls as they are at that moment.
template <class T>
const T* As(const TControl* Control) {
  return dynamic_cast<const T*>(Control);
}

// With ShowAccelChar off the access-key mark is ordinary text of the caption, so it stays in the
// name.
AnsiString LabelCaption(const TCustomLabel* Label) {
  return Label->ShowAccelChar() ? StripHotkey(Label->Caption()) : Label->Caption();
}

// The name of a control whose caption is its name; a button without a caption (a picture
// only) is named by its hint.
AnsiString CaptionName(const TControl* Control) {
  const AnsiString Name = StripHotkey(Control->Caption());
  return Name.empty() ? GetShortHint(Control->Hint()) : Name;
}

void AddCheckState(TAccessibleInfo& Info, bool Checked) {
  Info.State << asCheckable;
  if (Checked) Info.State << asChecked;
}

// The tabs shown, in their order; an item of a page control is one of them.
std::vector<TTabSheet*> ShownTabs(const TPageControl* Pages) {
  std::vector<TTabSheet*> Tabs;
  // Hidden tabs take no number: with pages A, B and C and B hidden, item 1 is C. Item numbers
  // therefore shift when TabVisible changes, and must not be used as page indexes.
  for (int I = 0; I < Pages->PageCount(); ++I)
    if (Pages->Pages(I)->TabVisible()) Tabs.push_back(Pages->Pages(I));
  return Tabs;
}

void DescribeTab(const TPageControl* Pages, int Item, TAccessibleInfo& Info) {
  const std::vector<TTabSheet*> Tabs = ShownTabs(Pages);
  if (Item < 0 || Item >= static_cast<int>(Tabs.size())) return;
  TTabSheet* Page = Tabs[static_cast<size_t>(Item)];
  Info.Role = arPageTab;
  Info.Name = StripHotkey(Page->Caption());
  // A tab takes over whether the page control is disabled or hidden, but not its focus flags,
  // which speak for the control as a whole; asFocused comes back below for the active tab alone.
  Info.State = AccessibleBaseState(Pages) - TAccessibleState{asFocused, asFocusable};
  Info.State << asSelectable;
  if (Page == Pages->ActivePage()) {
    Info.State << asSelected;
    if (Pages->Focused()) Info.State << asFocused;
  }
  Info.Bounds = Pages->TabRect(Page);
  if (IsRectEmpty(Info.Bounds)) Info.State << asInvisible;
  Info.Actions = {aaPress};
}

// Items are described whether or not the list is open; while it is closed they are marked
// invisible, yet DoAccessibleAction still accepts them.
void DescribeChoice(const TCustomComboBox* Combo, int Item, TAccessibleInfo& Info) {
  if (Item < 0 || Item >= Combo->Items()->Count()) return;
  Info.Role = arListItem;
  Info.Name = Combo->Items()->Strings(Item);
  Info.State = AccessibleBaseState(Combo) - TAccessibleState{asFocused, asFocusable};
  Info.State << asSelectable;
  if (Item == Combo->ItemIndex()) Info.State << asSelected;
  if (!Combo->DroppedDown()) Info.State << asInvisible;
  Info.Actions = {aaPress};
}

void DescribeCell(const TCustomGrid* Grid, int Item, TAccessibleInfo& Info) {
  const int Columns = Grid->ColCount();
  // With no columns or no rows the product is 0, so an item of 0 or more returns here and the
  // division below never meets a zero divisor.
  if (Item < 0 || Item >= Columns * Grid->RowCount()) return;
  // Items run along the rows: with 5 columns, item 13 is column 3 of row 2.
  const int Col = Item % Columns;
  const int Row = Item / Columns;
  Info.Column = Col;
  Info.Row = Row;
  Info.TableColumns = Columns;
  Info.TableRows = Grid->RowCount();
  // Rows are tested first, so a cell in both a fixed row and a fixed column is a column header.
  if (Row < Grid->FixedRows())
    Info.Role = arColumnHeader;
  else if (Col < Grid->FixedCols())
    Info.Role = arRowHeader;
  else
    Info.Role = arCell;
  if (auto* Strings = dynamic_cast<const TStringGrid*>(Grid)) {
    Info.Text = Strings->Cells(Col, Row);
    Info.Name = Info.Text;
  }
  Info.State = AccessibleBaseState(Grid) - TAccessibleState{asFocused, asFocusable};
  Info.Bounds = Grid->CellRect(Col, Row);
  if (IsRectEmpty(Info.Bounds)) Info.State << asInvisible;
  if (Info.Role != arCell) return;
  Info.State << asSelectable;
  const TGridRect Selection = Grid->Selection();
  if (Col >= Selection.Left && Col <= Selection.Right && Row >= Selection.Top &&
      Row <= Selection.Bottom)
    Info.State << asSelected;
  // At most one cell has the focus, the current one while the grid itself is focused; focusChild
  // in AccessibleQt.cpp finds the focused item by this flag.
  if (Col == Grid->Col() && Row == Grid->Row() && Grid->Focused()) Info.State << asFocused;
  Info.Actions = {aaFocus};
}

bool Focus(TControl* Control) {
  auto* Win = dynamic_cast<TWinControl*>(Control);
  if (!Win || !Win->CanFocus()) return false;
  Win->SetFocus();
  return true;
}

}  // namespace

// "Save|Saves the file" gives "Save"; a hint without a bar is returned whole, and one that begins
// with a bar gives an empty string.
AnsiString GetShortHint(const AnsiString& Hint) {
  const size_t Bar = Hint.find('|');
  return Bar == AnsiString::npos ? Hint : Hint.substr(0, Bar);
}

namespace {

// Searches twice: first the whole form for a label whose FocusControl is this control, then the
// siblings before it. A label found in either search ends it, even with an empty caption, and
// AccessibleLabelName then falls back to the hint.
AnsiString LabelName(const TControl* Control) {
  const TWinControl* Parent = Control->Parent();
  if (!Parent) return "";
  // A label anywhere on the form may name its focus control.
  if (const TCustomForm* Form = GetParentForm(Control)) {
    // A stack of containers replaces recursion. It starts with the form, and each windowed child
    // found is pushed, so nested panels are searched too; if several labels name the control, the
    // first one met wins.
    std::vector<const TWinControl*> Pending{Form};
    while (!Pending.empty()) {
      const TWinControl* Container = Pending.back();
      Pending.pop_back();
      for (int I = 0; I < Container->ControlCount(); ++I) {
        const TControl* Child = Container->Controls(I);
        if (auto* Label = As<TCustomLabel>(Child); Label && Label->FocusControl() == Control)
          return LabelCaption(Label);
        if (auto* Win = As<TWinControl>(Child)) Pending.push_back(Win);
      }
    }
  }
  // Else the label before it among its parent's controls, unless another windowed control
  // stands between them or the label names another control.
  int Index = -1;
  // If the control is not found Index stays -1, the loop below would start at -2 and does not run,
  // and the name is empty.
  for (int I = 0; I < Parent->ControlCount(); ++I)
    if (Parent->Controls(I) == Control) Index = I;
  // Walks back from the control. With a label, an image and an edit in that order, the edit passes
  // over the image and takes the label; with a label and two edits, the second edit stops at the
  // first.
  for (int I = Index - 1; I >= 0; --I) {
    const TControl* Before = Parent->Controls(I);
    if (auto* Label = As<TCustomLabel>(Before))
      return Label->FocusControl() ? AnsiString() : LabelCaption(Label);
    if (Before->IsWindowed()) break;
  }
  return "";
}

}  // namespace

AnsiString AccessibleLabelName(const TControl* Control) {
  const AnsiString Name = LabelName(Control);
  return Name.empty() ? GetShortHint(Control->Hint()) : Name;
}

TAccessibleState AccessibleBaseState(const TControl* Control) {
  TAccessibleState State;
  const TCustomForm* Form = GetParentForm(Control);
  // The form is judged by Visible alone, as is a control that stands on no form; for the rest
  // Showing must hold as well.
  const bool Shown =
      Form ? Control->Visible() && (Control == Form || Control->Showing()) : Control->Visible();
  if (!Shown) State << asInvisible;
  if (!Control->IsEnabled()) State << asDisabled;
  if (auto* Win = As<TWinControl>(Control)) {
    // A control that could take the focus but is not a tab stop is not told as focusable; the form
    // is excepted from the tab stop test.
    if (Win->CanFocus() && (Win->TabStop() || Win == Form)) State << asFocusable;
    if (Win->Focused()) State << asFocused;
  }
  return State;
}

void AccessibleClick(TControl* Control) {
  const intptr_t Middle = MakeMouseLParam(Control->Width() / 2, Control->Height() / 2);
  // The button-down carries MK_LBUTTON because the button is held at that moment, the button-up 0
  // because it is released. Both go to the control itself, wherever the mouse pointer stands.
  Control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Middle);
  Control->Perform(WM_LBUTTONUP, 0, Middle);
}

// ---------------------------------------------------------------------------------------------
// The platform's controls

void TControl::GetAccessibleInfo(TAccessibleInfo& Info, int Item) const {
  // Starts from a blank description, so a caller may reuse Info without flags or actions left over
  // from an earlier call.
  Info = TAccessibleInfo();
  if (auto* Pages = As<TPageControl>(this); Pages && Item >= 0)
    return DescribeTab(Pages, Item, Info);
  if (auto* Grid = As<TCustomGrid>(this); Grid && Item >= 0) return DescribeCell(Grid, Item, Info);
  if (auto* Combo = As<TCustomComboBox>(this); Combo && Item >= 0)
    return DescribeChoice(Combo, Item, Info);
  if (Item >= 0) return;

  Info.State = AccessibleBaseState(this);
  // The first class that matches decides. The IsWindowed branch near the end takes any windowed
  // control left over, so a test for a further windowed class must stand above it.
  if (auto* Form = As<TCustomForm>(this)) {
    Info.Role = Form->BorderStyle() == bsDialog ? arDialog : arWindow;
    Info.Name = Form->Caption();
  } else if (auto* Label = As<TCustomLabel>(this)) {
    Info.Role = arStaticText;
    Info.Name = LabelCaption(Label);
  } else if (auto* Button = As<TButton>(this)) {
    Info.Role = arPushButton;
    Info.Name = CaptionName(this);
    if (Button->Default()) Info.State << asDefault;
    Info.Actions = {aaPress};
  } else if (auto* Box = As<TCustomCheckBox>(this)) {
    Info.Role = arCheckBox;
    Info.Name = CaptionName(this);
    AddCheckState(Info, Box->State() == cbChecked);
    if (Box->State() == cbGrayed) Info.State << asMixed;
    Info.Actions = {aaToggle};
  } else if (auto* Speed = As<TSpeedButton>(this)) {
    Info.Role = arPushButton;
    Info.Name = CaptionName(this);
    // A button in a group shows a choice by being down, so it is told as checkable; with group
    // index 0 it is a plain push button.
    if (Speed->GroupIndex() != 0) AddCheckState(Info, Speed->Down());
    if (Speed->Pressed()) Info.State << asPressed;
    Info.Actions = {aaPress};
  } else if (auto* Tool = As<TToolButton>(this)) {
    if (Tool->IsSeparator()) {
      Info.Role = arSeparator;
    } else {
      Info.Role = arPushButton;
      Info.Name = CaptionName(this);
      if (Tool->Style() == tbsCheck) AddCheckState(Info, Tool->Down());
      if (Tool->Pressed()) Info.State << asPressed;
      Info.Actions = {aaPress};
    }
  } else if (auto* Edit = As<TCustomEdit>(this)) {
    Info.Role = arEdit;
    Info.Name = AccessibleLabelName(this);
    if (Edit->ReadOnly()) Info.State << asReadOnly;
    // A memo's text may be large: assistive technology reads it from the window in pieces.
    if (As<TCustomMemo>(this))
      Info.State << asMultiLine;
    else
      Info.Text = Edit->Text();
  } else if (auto* Combo = As<TCustomComboBox>(this)) {
    Info.Role = arComboBox;
    Info.Name = AccessibleLabelName(this);
    Info.Text = Combo->Text();
    if (Combo->DroppedDown()) Info.State << asExpanded;
    Info.State << asExpandable;
    Info.Actions = {aaPress};
  } else if (auto* UpDown = As<TCustomUpDown>(this)) {
    Info.Role = arSpinButton;
    // It steps the number its associate shows, and is called as that is.
    Info.Name = AccessibleLabelName(UpDown->Associate() ? UpDown->Associate() : this);
    // The associate is the part that takes the focus and shows the number.
    if (UpDown->Associate() && UpDown->Associate()->Focused()) Info.State << asFocused;
    Info.HasValue = true;
    // An up-down's Min may be greater than its Max; the range is given in rising order, so 10 and
    // 0 become 0 to 10. The final 0 says that there is no page step.
    Info.Value = {std::min(UpDown->Min(), UpDown->Max()), std::max(UpDown->Min(), UpDown->Max()),
                  UpDown->Position(), UpDown->Increment(), 0};
    Info.Actions = {aaIncrement, aaDecrement};
  } else if (auto* Bar = As<TProgressBar>(this)) {
    Info.Role = arProgressBar;
    Info.Name = AccessibleLabelName(this);
    Info.HasValue = true;
    Info.Value = {Bar->Min(), Bar->Max(), Bar->Position(), 0, 0};
  } else if (As<TToolWindow>(this)) {
    Info.Role = arToolBar;
    Info.Name = GetShortHint(Hint());
  } else if (auto* Pages = As<TPageControl>(this)) {
    Info.Role = arPageTabList;
    Info.Name = AccessibleLabelName(this);
    if (Pages->ActivePage()) Info.Description = StripHotkey(Pages->ActivePage()->Caption());
  } else if (As<TTabSheet>(this)) {
    Info.Role = arPanel;
    Info.Name = StripHotkey(Caption());
  } else if (auto* Grid = As<TCustomGrid>(this)) {
    Info.Role = arTable;
    Info.Name = AccessibleLabelName(this);
    Info.TableColumns = Grid->ColCount();
    Info.TableRows = Grid->RowCount();
  } else if (As<TCustomTreeView>(this)) {
    Info.Role = arTree;
    Info.Name = AccessibleLabelName(this);
  } else if (As<TImage>(this)) {
    Info.Role = arGraphic;
    Info.Name = GetShortHint(Hint());
  } else if (IsWindowed()) {
    // A panel, or a control the platform knows nothing more of: a group of controls.
    Info.Role = arPanel;
    Info.Name = StripHotkey(Caption());
  } else {
    Info.Role = arGraphic;
    Info.Name = GetShortHint(Hint());
  }
}

// The numbers below this count are those the describing functions accept: a grid of 4 columns and
// 3 rows has 12 items, 0 to 11.
int TControl::AccessibleItemCount() const {
  if (auto* Pages = As<TPageControl>(this)) return static_cast<int>(ShownTabs(Pages).size());
  if (auto* Grid = As<TCustomGrid>(this)) return Grid->ColCount() * Grid->RowCount();
  if (auto* Combo = As<TCustomComboBox>(this)) return Combo->Items()->Count();
  return 0;
}

bool TControl::DoAccessibleAction(TAccessibleAction Action, int Item) {
  if (!IsEnabled()) return false;
  if (Action == aaFocus && Item < 0) return Focus(this);
  if (auto* Pages = dynamic_cast<TPageControl*>(this); Pages && Item >= 0) {
    const std::vector<TTabSheet*> Tabs = ShownTabs(Pages);
    if (Action != aaPress || Item >= static_cast<int>(Tabs.size())) return false;
    // Chosen as a click on the tab chooses it, so that OnChanging may refuse.
    const TRect Tab = Pages->TabRect(Tabs[static_cast<size_t>(Item)]);
    // With no rectangle there is no point to click, so the page is set directly.
    if (IsRectEmpty(Tab)) {
      Pages->SetActivePage(Tabs[static_cast<size_t>(Item)]);
      return true;
    }
    const intptr_t At = MakeMouseLParam((Tab.Left + Tab.Right) / 2, (Tab.Top + Tab.Bottom) / 2);
    Perform(WM_LBUTTONDOWN, MK_LBUTTON, At);
    Perform(WM_LBUTTONUP, 0, At);
    return true;
  }
  if (auto* Grid = dynamic_cast<TCustomGrid*>(this); Grid && Item >= 0) {
    const int Col = Item % Grid->ColCount();
    const int Row = Item / Grid->ColCount();
    if (Action != aaFocus || Col < Grid->FixedCols() || Row < Grid->FixedRows() ||
        Row >= Grid->RowCount())
      return false;
    Grid->SetSelection({Col, Row, Col, Row});
    return true;
  }
  if (auto* Combo = dynamic_cast<TCustomComboBox*>(this); Combo && Item >= 0) {
    if (Action != aaPress || Item >= Combo->Items()->Count()) return false;
    // Chosen as from the list, with the events of a choice.
    Combo->SetItemIndex(Item);
    Combo->SetDroppedDown(false);
    Combo->OnClick(Combo);
    if (Combo->OnSelect)
      Combo->OnSelect(Combo);
    else
      Combo->OnChange(Combo);
    return true;
  }
  if (auto* Combo = dynamic_cast<TCustomComboBox*>(this); Combo && Action == aaPress) {
    Combo->SetDroppedDown(!Combo->DroppedDown());
    return true;
  }
  if (Item >= 0) return false;
  if (auto* Button = dynamic_cast<TButton*>(this); Button && Action == aaPress) {
    Button->Click();
    return true;
  }
  if (auto* Box = dynamic_cast<TCustomCheckBox*>(this); Box && Action == aaToggle) {
    Box->SetChecked(!Box->Checked());
    return true;
  }
  if ((dynamic_cast<TSpeedButton*>(this) || dynamic_cast<TToolButton*>(this)) &&
      Action == aaPress) {
    AccessibleClick(this);
    return true;
  }
  if (auto* UpDown = dynamic_cast<TCustomUpDown*>(this);
      UpDown && (Action == aaIncrement || Action == aaDecrement)) {
    // A step as the arrow keys make it, with OnChanging and OnClick.
    const int Before = UpDown->Position();
    UpDown->Perform(WM_KEYDOWN, Action == aaIncrement ? VK_UP : VK_DOWN, 0);
    // With ArrowKeys off the key may do nothing, so the step is made directly: from 20 by 5 to 25
    // or 15. With ArrowKeys on an unchanged position is left as it is, since the range may have
    // ended or a handler refused.
    if (UpDown->Position() == Before && !UpDown->ArrowKeys())
      UpDown->SetPosition(Before + (Action == aaIncrement ? 1 : -1) * UpDown->Increment());
    return true;
  }
  return false;
}

bool TControl::SetAccessibleValue(int Value) {
  auto* UpDown = dynamic_cast<TCustomUpDown*>(this);
  // Only an up-down takes a number from outside; a progress bar has a value but refuses to be set.
  if (!UpDown || !IsEnabled()) return false;
  UpDown->SetPosition(Value);
  return true;
}
