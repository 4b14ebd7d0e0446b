// The combo box: its items, kept in the object and in order when sorted, the selected item and
// the text, the style, the height that its font or its items give it, and its events. Its
// windows are in ComboBoxWindow.cpp.

#include "platform/vcl/StdCtrls.h"

#include <QFontMetrics>

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/StdCtrls/ComboBoxQt.h"

using platform_detail::TComboBoxWindow;
using platform_detail::ToQFont;

// =============================================================================================
// TCustomComboBox / TComboBox

const TClassInfo& TCustomComboBox::StaticClass() {
  // The lambda runs once, on the first call; later calls return the same object.
  static const TClassInfo Info = [] {
    // The names stand in the order in which TComboBoxStyle declares its values, so the two lists
    // have to change together.
    RegisterEnum<TComboBoxStyle>(
        {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    using C = TCustomComboBox;
    return TClassBuilder<C>("TCustomComboBox", &TWinControl::StaticClass())
        .Property("Style", &C::Style, &C::SetStyle, ::Default(csDropDown), Unpublished)
        .Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount, ::Default(8),
                  Unpublished)
        .Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight, ::Default(16),
                  Stored(&C::IsItemHeightStored), Unpublished)
        .Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex, ::Default(-1), Unpublished)
        .Property("MaxLength", &C::MaxLength, &C::SetMaxLength, ::Default(0), Unpublished)
        .Property("Sorted", &C::Sorted, &C::SetSorted, ::Default(false), Unpublished)
        .Property("Text", &TControl::Text, &TControl::SetText, ::Default(""),
                  Stored(&C::IsTextStored), Unpublished)
        .Property("Items", &C::Items, &C::SetItems, Unpublished)
        .Property("OnChange", &C::OnChange, Unpublished)
        .Property("OnCloseUp", &C::OnCloseUp, Unpublished)
        .Property("OnDrawItem", &C::OnDrawItem, Unpublished)
        .Property("OnDropDown", &C::OnDropDown, Unpublished)
        .Property("OnMeasureItem", &C::OnMeasureItem, Unpublished)
        .Property("OnSelect", &C::OnSelect, Unpublished)
        .Publish("TabStop", ::Default(true))
        .Build();
  }();
  return Info;
}

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner),
      FItems(std::make_unique<platform_detail::TComboBoxStrings>(this)),
      FCanvas(std::make_unique<TCanvas>()) {
  FNativeWindow = true;
  // csFixedHeight goes with the default style csDropDown; SetStyle takes it away for csSimple and
  // puts it back for the others.
  FControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight};
  // The 21 is only a starting value: SetBounds replaces it by FixedHeight() unless the control is
  // loading.
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
}

TCustomComboBox::~TCustomComboBox() {
  // The window goes first: it draws from the items while it lives.
  DestroyWnd();
}

TStrings* TCustomComboBox::Items() const { return FItems.get(); }

void TCustomComboBox::SetItems(TStrings* Value) {
  // Null is ignored and leaves the list as it is.
  if (Value) FItems->Assign(Value);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (Value == FStyle) return;
  // The text shown so far stays, as far as the new style can show it.
  FText = GetText();
  // GetText() depends on the style, so it has to be read before this line. A typed text that
  // matches no item becomes empty on the way through a style without a field, and does not come
  // back with the old style.
  FStyle = Value;
  if (HasEdit() && FItemIndex < 0) FItemIndex = FItems->IndexOf(FText);
  if (Value == csSimple)
    FControlStyle >> csFixedHeight;
  else
    FControlStyle << csFixedHeight;
  // The height is settled before the window is made again, and the window has to be made again
  // because CreateWindowHandle picks its kind by the style.
  AdjustHeight();
  RecreateWnd();
}

void TCustomComboBox::SetItemIndex(int Value) {
  if (ComponentState().Contains(csLoading)) {
    // The items may not have been read yet, so the index is kept unchecked until Loaded applies
    // it.
    FLoadedItemIndex = Value;
    return;
  }
  // With three items, 3 and -7 both become -1.
  if (Value < 0 || Value >= FItems->Count()) Value = -1;
  // Setting -1 while nothing is selected ends here, so a typed text that matches no item stays in
  // the field.
  if (Value == FItemIndex) return;
  FItemIndex = Value;
  // Selecting nothing empties the field, as in the window system's combo box.
  FText = Value >= 0 ? FItems->Strings(Value) : AnsiString();
  TComboBoxWindow::ShowSelection(this);
}

void TCustomComboBox::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  // Sort moves the items without telling the combo box, so the selected item's new place is passed
  // on here. Turning Sorted off leaves the present order.
  if (Value) ItemsReordered(FItems->Sort(FItemIndex));
}

int TCustomComboBox::ItemHeight() const {
  if (IsOwnerDrawn()) return FItemHeight;
  return QFontMetrics(ToQFont(*Font())).height();
}

void TCustomComboBox::SetItemHeight(int Value) {
  // The value is kept in the other styles too, and takes effect if the style later becomes an
  // owner-drawn one.
  if (Value <= 0 || Value == FItemHeight) return;
  FItemHeight = Value;
  if (!IsOwnerDrawn()) return;
  AdjustHeight();
  RecreateWnd();
}

void TCustomComboBox::Clear() {
  // The text goes first: clearing the list refreshes the window from FText, and in a style with a
  // field ItemsCleared does not empty it.
  FText.clear();
  FItems->Clear();
}

int TCustomComboBox::FixedHeight() const {
  // With the default ItemHeight of 16 this gives 22.
  if (IsOwnerDrawn()) return FItemHeight + 6;
  // The field's frame and margins around a line of text: 21 with the layouts' usual font.
  return QFontMetrics(ToQFont(*Font())).height() + 9;
}

void TCustomComboBox::AdjustHeight() {
  if (FStyle == csSimple || ComponentState().Contains(csLoading)) return;
  // The current height is passed only to fill the argument; SetBounds puts FixedHeight() in its
  // place.
  SetBounds(Left(), Top(), Width(), Height());
}

void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // While loading, the height is taken as read, since style, font and item height may still
  // change; Loaded corrects it at the end.
  if (FStyle != csSimple && !ComponentState().Contains(csLoading)) AHeight = FixedHeight();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

AnsiString TCustomComboBox::GetText() const {
  if (HasEdit()) return FText;
  return FItemIndex >= 0 ? FItems->Strings(FItemIndex) : AnsiString();
}

void TCustomComboBox::TextChanged() {
  // While loading, the text is left alone, because the items it would be matched against may not
  // be there yet.
  if (!ComponentState().Contains(csLoading)) {
    FItemIndex = FItems->IndexOf(FText);
    // Without a field the text takes the item's own spelling: setting "RED" with an item "Red"
    // gives "Red", and a text that matches no item gives an empty one.
    if (!HasEdit()) FText = GetText();
    TComboBoxWindow::ShowSelection(this);
  }
  TWinControl::TextChanged();
}

void TCustomComboBox::FontChanged() {
  TWinControl::FontChanged();
  AdjustHeight();
}

void TCustomComboBox::Loaded() {
  TWinControl::Loaded();
  const int Pending = FLoadedItemIndex;
  // Reset so that the index is applied only once.
  FLoadedItemIndex = -1;
  if (Pending >= 0 && Pending < FItems->Count()) {
    FItemIndex = Pending;
    const AnsiString Item = FItems->Strings(Pending);
    // In a field, a text that differs from the item only in case is kept as it was read; any other
    // difference gives way to the item's text.
    if (!HasEdit() || !AnsiSameText(FText, Item)) FText = Item;
  } else if (HasEdit()) {
    FItemIndex = FItems->IndexOf(FText);
  }
  // SetBounds and AdjustHeight leave the height alone under csLoading, so it is fitted here.
  AdjustHeight();
  TComboBoxWindow::ShowSelection(this);
}

void TCustomComboBox::ItemInserted(int Index) {
  // The item is already in the list. An insertion at 2 moves a selection at 2 to 3; a selection of
  // -1 stays, as Index is never negative.
  if (FItemIndex >= Index) ++FItemIndex;
  TComboBoxWindow::ShowInserted(this, Index);
}

void TCustomComboBox::ItemDeleted(int Index) {
  if (FItemIndex == Index) {
    FItemIndex = -1;
    // A field keeps its text although the item it came from is gone.
    if (!HasEdit()) FText.clear();
  } else if (FItemIndex > Index) {
    --FItemIndex;
  }
  TComboBoxWindow::ShowDeleted(this, Index);
}

void TCustomComboBox::ItemsCleared() {
  FItemIndex = -1;
  if (!HasEdit()) FText.clear();
  if (TComboBoxWindow::ShowNow(this)) TComboBoxWindow::ShowItems(this);
}

void TCustomComboBox::ItemChanged(int Index) { TComboBoxWindow::ShowChanged(this, Index); }

void TCustomComboBox::ItemsReordered(int NewItemIndex) {
  // Also called at the end of an update bracket with the index unchanged, just to have the whole
  // list shown again.
  FItemIndex = NewItemIndex;
  if (TComboBoxWindow::ShowNow(this)) TComboBoxWindow::ShowItems(this);
}

void TCustomComboBox::Change() {
  NotifyAccessibleChange(this, acValue);
  OnChange(this);
}

void TCustomComboBox::Select() {
  NotifyAccessibleChange(this, acValue);
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

void TCustomComboBox::DropDown() { OnDropDown(this); }
void TCustomComboBox::CloseUp() { OnCloseUp(this); }

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    // A handler replaces the default drawing entirely. TComboBoxWindow::DrawItem has set the
    // canvas's font and colours before this call.
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas->FillRect(Rect);
  FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

// Height comes in holding the ItemHeight that was set, which a handler may overwrite.
void TCustomComboBox::MeasureItem(int Index, int& Height) { OnMeasureItem(this, Index, Height); }

const TClassInfo& TComboBox::StaticClass() {
  // Only this class is creatable; the properties that TCustomComboBox builds as Unpublished are
  // published here by name.
  static const TClassInfo Info =
      TClassBuilder<TComboBox>("TComboBox", &TCustomComboBox::StaticClass())
          .Creatable()
          .Publish(
              {"Left",          "Top",         "Width",       "Height",        "Style",
               "Anchors",       "Color",       "Cursor",      "DragKind",      "DragMode",
               "DropDownCount", "Enabled",     "Font",        "Hint",          "ItemHeight",
               "ItemIndex",     "MaxLength",   "ParentColor", "ParentFont",    "ParentShowHint",
               "PopupMenu",     "ShowHint",    "Sorted",      "TabOrder",      "TabStop",
               "Text",          "Visible",     "Ctl3D",       "ParentCtl3D",   "DragCursor",
               "HelpContext",   "ImeMode",     "ImeName",     "OnChange",      "OnClick",
               "OnCloseUp",     "OnDblClick",  "OnDragDrop",  "OnDragOver",    "OnDrawItem",
               "OnDropDown",    "OnEndDock",   "OnEndDrag",   "OnEnter",       "OnExit",
               "OnKeyDown",     "OnKeyPress",  "OnKeyUp",     "OnMeasureItem", "OnSelect",
               "OnStartDock",   "OnStartDrag", "Items"})
          .Build();
  return Info;
}

TComboBox::TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
