#pragma once
// The common controls: the rich edit, the up-down, the progress bar, the tool bar with its
// buttons, and the page control with its sheets.
//
// Each keeps its state in the object, so that it can be set up and read without a window;
// its window mirrors that state and can be made again (RecreateWnd) without losing any of it.

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/ButtonPress.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Graphics.h"

// ---------------------------------------------------------------------------------------------
// TCustomRichEdit / TRichEdit: a memo whose text may be formatted. Only its plain-text mode is
// provided: the text is held and loaded as plain bytes whatever PlainText says, and no
// formatting is read or written.

class TCustomRichEdit : public TCustomMemo {
 public:
  explicit TCustomRichEdit(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Whether the text is plain (it is always held so). Default: false.
  bool PlainText() const { return FPlainText; }
  void SetPlainText(bool Value) { FPlainText = Value; }
  // Whether the selection is hidden while another control has the focus. Default: true.
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  // Whether scroll bars that are not needed are hidden rather than shown disabled.
  // Default: true.
  bool HideScrollBars() const { return FHideScrollBars; }
  void SetHideScrollBars(bool Value);

 protected:
  void InitializeWindow() override;

 private:
  bool FPlainText = false;
  bool FHideSelection = true;
};

class TRichEdit : public TCustomRichEdit {
 public:
  explicit TRichEdit(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

// ---------------------------------------------------------------------------------------------
// TCustomUpDown / TUpDown: a pair of arrows that step a number between Min and Max, usually
// shown in an edit beside them (Associate).
//
//   auto* Size = new TEdit(Form);
//   Size->SetParent(Form);
//   auto* Arrows = new TUpDown(Form);
//   Arrows->SetParent(Form);
//   Arrows->SetAssociate(Size);   // placed at the edit's right side; the edit shows "0"
//   Arrows->SetPosition(8);       // the edit shows "8"
//
// Position is a 16-bit value, as are Min and Max: a value given to them is cut to 16 bits, and
// Position is then kept between Min and Max. The associate's text is the position: the up-down
// writes it on every change, and reads back what the user typed there when it is a number in
// the range. With Wrap a step past one end goes round to the other; without it the position
// stops at the end. A press on an arrow steps at once and then repeats while it is held; with
// ArrowKeys the up and down keys step too while the associate has the focus. Before a step
// changes the position OnChanging may refuse it; after it OnClick tells which arrow it was.
// A step that cannot move the position (at an end, without Wrap) raises neither.
//
// While the associate's text is no number in the range, the position is the last one it was.
//
// A new up-down is 15 x 22 pixels and no tab stop; associated, it takes the associate's height.

enum TUDAlignButton { udLeft, udRight };
enum TUDOrientation { udHorizontal, udVertical };
enum TUDBtnType { btNext, btPrev };

using TUDClickEvent = TEvent<TObject*, TUDBtnType>;
using TUDChangingEvent = TEvent<TObject*, bool&>;

namespace platform_detail {
class TUpDownKeys;
}

class TCustomUpDown : public TWinControl {
 public:
  explicit TCustomUpDown(TComponent* AOwner);
  ~TCustomUpDown() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The control whose text shows the position. Default: none.
  TWinControl* Associate() const { return FAssociate; }
  void SetAssociate(TWinControl* Value);
  // The side of the associate that the up-down is placed at. Default: udRight.
  TUDAlignButton AlignButton() const { return FAlignButton; }
  void SetAlignButton(TUDAlignButton Value);
  // Default: 0.
  int Min() const { return FMin; }
  void SetMin(int Value);
  // Default: 100.
  int Max() const { return FMax; }
  void SetMax(int Value);
  // Default: 0.
  int Position() const;
  void SetPosition(int Value);
  // How far one step moves. Default: 1.
  int Increment() const { return FIncrement; }
  void SetIncrement(int Value) { FIncrement = Value; }
  // Whether a step past one end goes round to the other. Default: false.
  bool Wrap() const { return FWrap; }
  void SetWrap(bool Value) { FWrap = Value; }
  // Default: udVertical (the next arrow on top; with udHorizontal it is on the right).
  TUDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TUDOrientation Value);
  // Whether the up and down keys step while the associate has the focus. Default: true.
  bool ArrowKeys() const { return FArrowKeys; }
  void SetArrowKeys(bool Value);
  // Whether the associate's text groups thousands. Default: true.
  bool Thousands() const { return FThousands; }
  void SetThousands(bool Value);

  // The arrow held down by the mouse and shown pressed, if any.
  bool ArrowPressed(TUDBtnType Button) const;

  void Dispatch(TMessage& Message) override;

  TUDClickEvent OnClick;
  TUDChangingEvent OnChanging;

 protected:
  using TWinControl::Click;
  // Asks OnChanging whether the position may change.
  virtual bool CanChange();
  // Raises OnClick.
  virtual void Click(TUDBtnType Button);
  // One step as a press on Button makes it.
  void Step(TUDBtnType Button);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void PaintWindow(HDC DC) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void DestroyWnd() override;

 private:
  friend class platform_detail::TUpDownKeys;

  int Low() const { return FMin < FMax ? FMin : FMax; }
  int High() const { return FMin < FMax ? FMax : FMin; }
  int Clamped(int Value) const;
  // The arrow under a point of the client area.
  TUDBtnType ArrowAt(int X, int Y) const;
  // The associate's text as a position in the range, if it is one.
  bool TypedPosition(int& Value) const;
  void ShowPosition();
  // Starts or stops taking the position from the associate's text as it changes.
  void FollowAssociate(bool Follow);
  void PlaceAtAssociate();
  void UpdateKeys();
  void StopRepeat();

  TWinControl* FAssociate = nullptr;
  TUDAlignButton FAlignButton = udRight;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FIncrement = 1;
  bool FWrap = false;
  TUDOrientation FOrientation = udVertical;
  bool FArrowKeys = true;
  bool FThousands = true;
  TButtonPress FPress;  // of an arrow, by the mouse
  TUDBtnType FHeldButton = btNext;
  std::unique_ptr<platform_detail::TUpDownKeys> FKeys;
};

class TUpDown : public TCustomUpDown {
 public:
  explicit TUpDown(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

// ---------------------------------------------------------------------------------------------
// TProgressBar: a bar that fills from Min to Position out of Min to Max, in blocks (or smooth).
// Position is kept between Min and Max. StepIt moves it by Step and, past Max, starts again at
// Min, as a task that goes round does; StepBy moves it by any amount and stops at the ends.
// A new bar is 150 x 16 pixels.

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* AOwner);
  ~TProgressBar() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Default: 0.
  int Min() const { return FMin; }
  void SetMin(int Value);
  // Default: 100.
  int Max() const { return FMax; }
  void SetMax(int Value);
  // Default: 0.
  int Position() const { return FPosition; }
  void SetPosition(int Value);
  // How far StepIt moves. Default: 10.
  int Step() const { return FStep; }
  void SetStep(int Value) { FStep = Value; }
  // Whether the bar fills smoothly rather than in blocks. Default: false.
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool Value);
  // Default: pbHorizontal (fills from the left; pbVertical fills from the bottom).
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation Value);

  void StepIt();
  void StepBy(int Delta);

  // The filled part of the client area.
  TRect FilledRect() const;

 protected:
  void PaintWindow(HDC DC) override;
  void Loaded() override;

 private:
  int Clamped(int Value) const;

  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FStep = 10;
  bool FSmooth = false;
  TProgressBarOrientation FOrientation = pbHorizontal;
};

// ---------------------------------------------------------------------------------------------
// TToolWindow / TToolBar / TToolButton: a row of buttons, usually small pictures from an image
// list (Images).
//
// The bar lays its buttons out from left to right in their order (Buttons), ButtonWidth by
// ButtonHeight each, separators and dividers as wide as they are; with Wrapable a button that
// does not fit goes to a new row. A button given to a bar goes to its end; setting its Left
// moves it among the others (past the last one it goes to the end). With AutoSize the bar
// takes the size of its rows (its width too when it is not aligned to the top or bottom).
//
// A tbsCheck button stays down when clicked and comes up at the next click. Check buttons
// with Grouped next to one another are a group in which one at most is down: a click on one
// puts the others up, and a click on the down one puts it up only when it has AllowAllUp.
// Down has followed the click by the time OnClick runs. The bar does not own Images; it lets
// go of an image list that is destroyed.
//
// A new bar is aligned to the top of its parent (Align, default alTop), 29 pixels high, with
// an edge along its top; a new button is 23 x 22 pixels.

enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder>;
enum TEdgeStyle { esNone, esRaised, esLowered };

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolBar;

class TToolWindow : public TWinControl {
 public:
  explicit TToolWindow(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The sides that have an edge. Default: [ebTop].
  TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders Value);
  // The inner line of the edge. Default: esRaised.
  TEdgeStyle EdgeInner() const { return FEdgeInner; }
  void SetEdgeInner(TEdgeStyle Value);
  // The outer line of the edge. Default: esLowered.
  TEdgeStyle EdgeOuter() const { return FEdgeOuter; }
  void SetEdgeOuter(TEdgeStyle Value);

 protected:
  // The room the edges take on each side.
  int EdgeWidth() const;
  void AdjustClientRect(TRect& Rect) const override;
  void PaintWindow(HDC DC) override;

 private:
  TEdgeBorders FEdgeBorders{ebTop};
  TEdgeStyle FEdgeInner = esRaised;
  TEdgeStyle FEdgeOuter = esLowered;
};

class TToolButton : public TGraphicControl {
 public:
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Default: tbsButton. A button made a separator or a divider becomes 8 pixels wide.
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle Value);
  // Default: false.
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // Whether a check button belongs to the group of its grouped neighbours. Default: false.
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool Value);
  // Whether a click puts up the down button of a group. Default: false.
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  // The picture of the bar's Images that the button shows; -1 for none. Default: -1.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // Whether the next button starts a new row. Default: false.
  bool Wrap() const { return FWrap; }
  void SetWrap(bool Value);

  // The bar the button is on, and its place there (-1 when on none).
  TToolBar* ToolBar() const;
  int Index() const;
  // Whether the face is drawn pressed in: held down by the mouse, or Down.
  bool Pressed() const { return FPress.HeldInside() || FDown; }
  bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }

  void SetParent(TWinControl* AParent) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void TextChanged() override;

 private:
  friend class TToolBar;
  // The check buttons of this one's group, itself included, in bar order.
  std::vector<TToolButton*> Group();

  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
  int FImageIndex = -1;
  bool FWrap = false;
  TButtonPress FPress;
  bool FMouseInControl = false;
};

class TToolBar : public TToolWindow {
 public:
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The buttons, separators included, from left to right.
  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TToolButton* Buttons(int Index) const;

  // Default: 23.
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value);
  // Default: 22.
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int Value);
  // The pictures of the buttons; not owned. Default: none.
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);
  // Whether buttons show their edge only while the pointer is over them. Default: false.
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // Whether buttons show their captions under their pictures. Default: false.
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool Value);
  // Whether buttons that do not fit go to a new row. Default: true.
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool Value);
  // The room before the first button of each row. Default: 0.
  int Indent() const { return FIndent; }
  void SetIndent(int Value);

  // The size of a button that is not a separator.
  TSize ButtonSize() const;

  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

 private:
  friend class TToolButton;
  void InsertButton(TToolButton* Button);
  void RemoveButton(TToolButton* Button);
  // Moves Button to where its new left edge puts it among the others.
  void MoveButton(TToolButton* Button, int ALeft);
  void LayoutButtons();
  void ButtonsChanged();
  // Where the buttons end (the right of the widest row and the bottom of the last).
  TPoint ContentExtent() const;

  std::vector<TToolButton*> FButtons;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
  TImageList* FImages = nullptr;
  bool FFlat = false;
  bool FShowCaptions = false;
  bool FWrapable = true;
  int FIndent = 0;
  bool FLayingOut = false;
};

// ---------------------------------------------------------------------------------------------
// TPageControl / TTabSheet: pages of controls, one shown at a time, chosen by their tabs.
//
// A sheet is put on a page control by making the page control its parent (or PageControl);
// its Caption is its tab's text. The first page becomes the active one. The user changes the
// page with a click on a tab, the arrow keys while the page control has the focus, and
// Ctrl+Tab (Ctrl+Shift+Tab backwards) from anywhere within it; OnChanging may refuse, and
// OnChange follows the change. SelectNextPage changes it as the user does; setting ActivePage
// raises neither event. With MultiLine the tabs that do not fit go to more rows, the row of
// the active tab next to the page; without it the tabs scroll with the arrows at their end.
//
// A new page control is 289 x 193 pixels and a tab stop (TabStop, default true); a sheet fills
// its display area and is shown only while it is the active page.

using TTabChangingEvent = TEvent<TObject*, bool&>;

class TTabSheet;

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int Index) const;
  // The page shown. Default: none (the first page once there is one).
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* Page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Index);
  // Whether tabs that do not fit go to more rows. Default: false.
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);

  // The page after (or before) Current whose tab is shown (with CheckTabVisible), going round;
  // the first (or last) such page for nullptr.
  TTabSheet* FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible) const;
  // Changes to that page as the user does: OnChanging may refuse, OnChange follows.
  void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

  // The part of the client area that the pages fill.
  TRect DisplayRect() const;
  // The page whose tab is at a point of the client area, or nullptr.
  TTabSheet* PageAt(int X, int Y) const;
  // The rectangle of a page's tab; empty when the tab is not shown.
  TRect TabRect(TTabSheet* Page) const;

  void Dispatch(TMessage& Message) override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  virtual bool CanChange();
  virtual void Change();
  // Changes to Page as the user does; false when OnChanging refused.
  bool ChangeByUser(TTabSheet* Page);

  void AdjustClientRect(TRect& Rect) const override;
  void PaintWindow(HDC DC) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void Loaded() override;

 private:
  friend class TTabSheet;
  struct TTabPlace {
    TTabSheet* Page;
    TRect Rect;
  };
  struct TTabLayout {
    std::vector<TTabPlace> Tabs;  // the tabs shown, with their rectangles
    int Rows = 1;
    int RowHeight = 0;
    bool Scrolls = false;  // single-line tabs that do not fit: the arrows are shown
    TRect LeftArrow;
    TRect RightArrow;
  };
  TTabLayout Layout() const;
  int TabsBottom() const;
  std::vector<TTabSheet*> VisibleTabs() const;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void TabsChanged();
  void ShowPage(TTabSheet* Page);
  void ScrollToActive();

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  bool FMultiLine = false;
  int FFirstTab = 0;  // the first tab shown while the tabs scroll
};

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* Value) { SetParent(Value); }
  // The sheet's place among the pages.
  int PageIndex() const;
  void SetPageIndex(int Value);
  // Whether the sheet's tab is shown. Default: true.
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  // The tab's place among the tabs shown, -1 when hidden.
  int TabIndex() const;

  void SetParent(TWinControl* AParent) override;

  // Raised when the sheet becomes the active page, and when it stops being it.
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

 protected:
  void TextChanged() override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

// Registers the classes of the common controls and their enumerations for the layout reader;
// may be called any number of times.
void RegisterComCtrlsClasses();
