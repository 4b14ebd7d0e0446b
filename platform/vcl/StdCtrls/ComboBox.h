#pragma once
// The combo box of the standard controls (StdCtrls.h).

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/classes/Lists.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"

// ---------------------------------------------------------------------------------------------
// TCustomComboBox / TComboBox: a list of texts to choose from, with (csDropDown, csSimple) or
// without (csDropDownList and the owner-drawn styles) a field to type in.
//
// Items is kept in the object and shown in the window. ItemIndex names the selected item, -1
// for none; setting an index outside the list selects nothing, and selecting nothing empties
// the text. Text is the field's text in the styles with a field, else the selected item's text
// (empty when none is selected). Setting Text, or typing, selects the first item equal to it
// ignoring case (none when there is no such item); a style without a field shows that item's
// own text. Items->Clear() keeps a typed text; Clear() empties the text and the list.
//
// The events come from the user only, as the class library has them: typing raises OnChange;
// choosing an item from the list (or with the arrow keys) raises OnClick and then OnSelect, or
// OnChange when OnSelect is not assigned; dropping the list raises OnDropDown first, so that a
// handler may fill it. A change made by the program raises none of them.
//
// With Sorted the items are kept in the order of the locale's comparison ignoring case, as a
// sorted TStringList keeps its lines (Add puts a text at its place; Insert puts it where asked).
// The owner-drawn styles call OnDrawItem for every item that is shown, and for the selected
// item in the closed box (with odComboBoxEdit); csOwnerDrawVariable asks OnMeasureItem for the
// height of each item.
//
// A new combo box is a csDropDown of 145 pixels, a tab stop, and as high as its font makes it
// (21 pixels with the layouts' usual font); only a csSimple one takes the height it is given.

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

enum TOwnerDrawStateFlag {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;

using TDrawItemEvent = TEvent<TWinControl*, int, TRect, TOwnerDrawState>;
using TMeasureItemEvent = TEvent<TWinControl*, int, int&>;

namespace platform_detail {
class TComboBoxStrings;
struct TComboBoxWindow;
}  // namespace platform_detail

class TCustomComboBox : public TWinControl {
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Whether there is a field to type in (csDropDown, csSimple) or the text is only picked from
  // the list (csDropDownList, and the owner-drawn styles, whose items OnDrawItem draws).
  // Default: csDropDown.
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  // The texts of the list; SetItems copies. Default: empty.
  TStrings* Items() const;
  void SetItems(TStrings* Value);
  // The selected item, -1 for none. Default: -1.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  // Whether the items are kept in order. Default: false.
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  // How many items the dropped list shows at once. Default: 8.
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value);
  // The height of an item of the list: ItemHeight as set for the owner-drawn styles, else the
  // font's. Default: 16.
  int ItemHeight() const;
  void SetItemHeight(int Value);
  // The most characters the user may type; 0 for no limit. Default: 0.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  // Whether the list is dropped down (never while there is no window).
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);

  // The canvas that OnDrawItem draws on; it draws only while an item is being drawn.
  TCanvas* Canvas() const { return FCanvas.get(); }

  // Empties the text and the list.
  void Clear();

  // Every style but csSimple has the height that its font (or ItemHeight) gives.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Dispatch(TMessage& Message) override;

  // Raised when the user changes the text by typing, and when the user picks another item
  // while OnSelect has no handler.
  TNotifyEvent OnChange;
  // Raised when the user picks another item from the list, after OnClick.
  TNotifyEvent OnSelect;
  // Raised when the list is about to drop down.
  TNotifyEvent OnDropDown;
  // Raised when the dropped list closes.
  TNotifyEvent OnCloseUp;
  // Raised to draw an item of an owner-drawn style on Canvas, in Rect; without a handler the
  // item's text is drawn.
  TDrawItemEvent OnDrawItem;
  // Raised for the height of each item of the style csOwnerDrawVariable.
  TMeasureItemEvent OnMeasureItem;

 protected:
  // Raise their events.
  virtual void Change();
  virtual void Select();  // OnSelect, or Change when OnSelect is not assigned
  virtual void DropDown();
  virtual void CloseUp();
  // Draws an item of an owner-drawn style: OnDrawItem when assigned, else the item's text on
  // the canvas's brush.
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);

  AnsiString GetText() const override;
  void TextChanged() override;
  void FontChanged() override;
  void Loaded() override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void InitializeWindow() override;

 private:
  friend class platform_detail::TComboBoxStrings;
  friend struct platform_detail::TComboBoxWindow;

  bool HasEdit() const { return FStyle == csDropDown || FStyle == csSimple; }
  bool IsOwnerDrawn() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
  bool IsTextStored() const { return HasEdit(); }
  bool IsItemHeightStored() const { return IsOwnerDrawn(); }
  int FixedHeight() const;
  void AdjustHeight();
  // The list changed at Index (inserted, deleted); the selection follows its item.
  void ItemInserted(int Index);
  void ItemDeleted(int Index);
  void ItemChanged(int Index);
  void ItemsCleared();
  void ItemsReordered(int NewItemIndex);

  std::unique_ptr<platform_detail::TComboBoxStrings> FItems;
  std::unique_ptr<TCanvas> FCanvas;
  TComboBoxStyle FStyle = csDropDown;
  int FItemIndex = -1;
  int FLoadedItemIndex = -1;  // read from a layout, applied once the items are there
  bool FSorted = false;
  int FDropDownCount = 8;
  int FItemHeight = 16;
  int FMaxLength = 0;
};

class TComboBox : public TCustomComboBox {
 public:
  explicit TComboBox(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};
