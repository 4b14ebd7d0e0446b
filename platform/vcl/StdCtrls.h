#pragma once
// The standard controls: labels, buttons, check boxes and combo boxes (the edits are in
// Edits.h, included at the end).
//
// Each keeps its state in the object, so that it can be set up and read without a window;
// its window mirrors that state and can be made again (RecreateWnd) without losing any of it.

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/classes/Lists.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };

// ---------------------------------------------------------------------------------------------
// TCustomLabel / TLabel: a line (or, with WordWrap, lines) of text painted on the parent.
// A '&' in the caption underlines the next character and makes it the access key, which moves
// the focus to FocusControl.

class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* AOwner);
  ~TCustomLabel() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // How the text lies across the label. Default: taLeftJustify.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // How the text lies from top to bottom. Default: tlTop.
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  // Whether the parent shows through behind the text. Default: false.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // Whether the text breaks into lines at the label's width. Default: false.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // Whether '&' marks the access key (else it is shown as it is). Default: true.
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  // The control that the access key focuses. Default: none.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void Paint() override;
  void AdjustSize() override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void TextChanged() override;
  void FontChanged() override;
  void Loaded() override;

  // Lays the caption out in Rect (and grows Rect to the text's extent when Measure is set).
  void DoDrawText(TRect& Rect, bool Measure);

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FTransparent = false;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

// ---------------------------------------------------------------------------------------------
// TButtonControl / TButton: a push button. Enter presses the form's Default button and Esc its
// Cancel button, unless the focused control takes those keys; a click sets the form's
// ModalResult to the button's ModalResult when that is not mrNone.

class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* AOwner);
  ~TButton() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Whether Enter presses this button when the focus is on no other button. Default: false.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  // Whether Esc presses this button. Default: false.
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  // What a click sets as the form's ModalResult; mrNone sets nothing. Default: mrNone.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }

  void Click() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateWindowHandle(const TCreateParams& Params) override;
  void InitializeWindow() override;
  void TextChanged() override;

 private:
  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
};

// ---------------------------------------------------------------------------------------------
// TCustomCheckBox / TCheckBox: a box with a caption beside it, checked, unchecked or (with
// AllowGrayed) grayed.
//
// Every change of State raises OnClick: a click or the space key (which move to the next state:
// unchecked, grayed when allowed, checked, unchecked again), the caption's access key, and a
// change made by the program through Checked or State. Setting the state it already has raises
// nothing, and nothing is raised while a stored layout is being read. State already holds the
// new value when OnClick runs. The focused box marks its caption.
//
// A new box is 97 x 17 pixels, a tab stop, and shows its parent's colour (ParentColor).
//
//   auto* Box = new TCheckBox(Form);
//   Box->SetParent(Form);
//   Box->SetCaption("&Wrap long lines");
//   Box->OnClick = [Box](TObject*) { Apply(Box->Checked()); };

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

namespace platform_detail {
struct TCheckBoxWindow;
}

class TCustomCheckBox : public TButtonControl {
 public:
  explicit TCustomCheckBox(TComponent* AOwner);
  ~TCustomCheckBox() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The side of the box that the caption lies on: taRightJustify puts the box on the left and
  // the caption to its right, taLeftJustify the other way round. Default: taRightJustify.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // Whether a click can make the box grayed (the program may set cbGrayed either way).
  // Default: false.
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value);
  // Whether State is cbChecked; setting it gives cbChecked or cbUnchecked. Default: false.
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool Value);
  // Default: cbUnchecked.
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState Value);

  void Dispatch(TMessage& Message) override;

 protected:
  // Moves to the next state, as a click does.
  virtual void Toggle();

  void CreateWindowHandle(const TCreateParams& Params) override;
  void InitializeWindow() override;
  void TextChanged() override;

 private:
  friend struct platform_detail::TCheckBoxWindow;
  void ApplyColors();

  TAlignment FAlignment = taRightJustify;
  bool FAllowGrayed = false;
  TCheckBoxState FState = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
 public:
  explicit TCheckBox(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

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

// Registers the classes of the standard controls (labels, buttons, check boxes, combo boxes)
// and their enumerations for the layout reader; may be called any number of times.
void RegisterStdCtrlsClasses();

// The edit controls belong to the standard controls too.
#include "platform/vcl/Edits.h"
