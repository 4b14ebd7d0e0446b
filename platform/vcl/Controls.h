#pragma once
// The control hierarchy. A control keeps all of its state (bounds, alignment, visibility,
// colour, font, caption, parent, ...) in its own fields, so that it can be set up and examined
// without any window. A windowed control (TWinControl) creates its window on demand
// (HandleNeeded) and mirrors its state into it; the window can be destroyed and created again
// (RecreateWnd) without the object losing anything. Window events reach a control as messages
// through its virtual Dispatch; a class's message map is its override of Dispatch, which hands
// every message it does not handle to the inherited Dispatch.
//
// A graphic control (TGraphicControl, e.g. TLabel) has no window of its own: it paints on its
// parent's window after the parent has painted, and receives the mouse input that falls on it
// through its parent.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Messages.h"
#include "platform/win/Windows.h"

class TWinControl;
class TCustomForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = TSet<TAlign>;

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// Border styles of forms; panels use bsNone and bsSingle of the same type.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };

enum TCursor : int16_t {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22,
  crSize = -22,
};

enum TControlStyleFlag {
  csAcceptsControls,
  csCaptureMouse,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
};
using TControlStyle = TSet<TControlStyleFlag>;

// The styles a windowed control's window is created with; CreateParams fills them from the
// control's state, and the window is made from them:
//   WS_TABSTOP          the control takes part in Tab navigation (TabStop);
//   WS_BORDER           the platform draws a one-pixel frame around the window;
//   WS_EX_CLIENTEDGE    the platform draws a sunken three-dimensional edge instead;
//   WS_EX_TRANSPARENT   the parent's painting and the siblings beneath show through wherever
//                       the control paints nothing, and it is painted after them; without it
//                       the window covers what lies behind it (unless its Color is clNone).
struct TCreateParams {
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
};

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

using TMouseWheelEvent = TEvent<TObject*, TShiftState, int, TPoint, bool&>;
using TMouseWheelUpDownEvent = TEvent<TObject*, TShiftState, TPoint, bool&>;

// Drag and dock: the events are stored with layouts; the platform starts no drag itself.
class TControl;
class TDragObject;
class TDragDockObject;
class TPopupMenu;
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TStartDragEvent = TEvent<TObject*, TDragObject*&>;
using TDragOverEvent = TEvent<TObject*, TObject*, int, int, TDragState, bool&>;
using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;
using TStartDockEvent = TEvent<TObject*, TDragDockObject*&>;
using TDockOverEvent = TEvent<TObject*, TDragDockObject*, int, int, TDragState, bool&>;
using TDockDropEvent = TEvent<TObject*, TDragDockObject*, int, int>;
using TGetSiteInfoEvent = TEvent<TObject*, TControl*, TRect&, TPoint, bool&>;
using TUnDockEvent = TEvent<TObject*, TControl*, TWinControl*, bool&>;
// A right click or the menu key asks for a context menu at MousePos (client coordinates;
// (-1, -1) from the keyboard); a handler that shows its own sets Handled.
using TContextPopupEvent = TEvent<TObject*, TPoint, bool&>;

// The context number of a control's help topic; 0 for none.
using THelpContext = int;

// How the input method editor is set while a windowed control has the focus. Stored with
// layouts; this platform leaves the input method to the window system.
enum TImeMode {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
// The name of an input method editor; empty for the system's choice.
using TImeName = AnsiString;

// Scroll bars: the orientation, and the step that a scroll event reports. "Up" is towards the
// start: the left end of a horizontal bar, the top of a vertical one.
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

namespace platform_detail {
class TControlWidgetAccess;

// What a control's anchors keep along one axis (across or down): the control's start and extent
// as the program asked for them (an extent may be below 0, see TControl::SetBounds) and the
// parent's client extent when they were taken.
struct TAnchorSpan {
  int Start = 0;
  int Extent = 0;
  int ParentExtent = 0;
  // False while the reference waits for the parent to have a size (see UpdateAnchorRules).
  bool Taken = false;
  // The parent's client extent the control was last placed for; -1 before the first time.
  int PlacedFor = -1;
};
}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// TSizeConstraints: the smallest and the largest size a control may take, each 0 for no limit.
// A control's bounds stay within them however they are set; a form's window cannot be made
// smaller or larger by the user either. A largest size below the smallest lowers the smallest,
// and a smallest above the largest raises the largest.

class TSizeConstraints : public TPersistent {
 public:
  explicit TSizeConstraints(TControl* AControl) : FControl(AControl) {}

  // Default: 0 each.
  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int Value);
  void SetMinHeight(int Value);
  void SetMaxWidth(int Value);
  void SetMaxHeight(int Value);

  void Assign(TPersistent* Source) override;
  // Width and Height brought within the limits.
  void Constrain(int& Width, int& Height) const;

 private:
  void Changed();

  TControl* FControl;
  int FMinWidth = 0;
  int FMinHeight = 0;
  int FMaxWidth = 0;
  int FMaxHeight = 0;
};

// ---------------------------------------------------------------------------------------------
// TControl: the base of every control, windowed or not: its place in its parent, its look
// (colour, font, cursor, hint), its text, and the mouse input and events that every control has.

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Geometry, in the parent's client coordinates. Stored always (no default); ClientWidth and
  // ClientHeight, which forms publish, likewise.
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value);
  void SetTop(int Value);
  void SetWidth(int Value);
  void SetHeight(int Value);
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const;
  void SetBoundsRect(const TRect& Rect);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  virtual TRect ClientRect() const;
  // The client area's top-left corner in screen coordinates.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(const TPoint& Point) const;
  TPoint ScreenToClient(const TPoint& Point) const;

  // The side of the parent the control is kept against. Default: alNone.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  // The edges of the parent's client area the control keeps its distance to when that area
  // changes size: akRight alone moves it with the right edge, akLeft and akRight stretch it,
  // neither keeps its centre at the same proportion of the width; akTop and akBottom likewise
  // down. An aligned control follows its alignment instead. The distances are taken when the
  // anchors are set, when the control is placed in a parent, when its bounds are set and after
  // a layout is read; the parent's alignment (AlignControls) applies them. Default:
  // [akLeft, akTop], which keeps the control where it is.
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  // Whether the control sizes itself to its content. Default: false.
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  // The limits of the control's size. Default: none.
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* Value);  // copies

  // Whether the control is shown while its parent is. Default: true.
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  // Visible here and in every parent up to a shown top-level window.
  virtual bool Showing() const;
  void Show();
  void Hide();

  // Whether the control takes input; a disabled control is drawn greyed. Default: true.
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  // Enabled here and in every parent.
  bool IsEnabled() const;

  // The background colour. Default: clWindow; not stored while it follows the parent
  // (ParentColor). Setting it clears ParentColor.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // Whether Color follows the parent's. Default: false.
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  // The control's own font; stored only while it does not follow the parent (ParentFont).
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);  // copies
  // Whether Font follows the parent's. Default: true; a change of the font clears it.
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  // The pointer's shape over the control. Default: crDefault.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

  // The tool tip; the part before a '|' is shown. Default: "".
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& Value);
  // Whether the tool tip shows. Default: false; not stored while it follows the parent
  // (ParentShowHint). Setting it clears ParentShowHint.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  // Whether ShowHint follows the parent's. Default: true.
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);

  // A control has one text: a label's or button's caption is an edit's text. Default: "".
  AnsiString Caption() const { return GetText(); }
  void SetCaption(const AnsiString& Value) { SetText(Value); }
  AnsiString Text() const { return GetText(); }
  void SetText(const AnsiString& Value);

  // Dragging and docking, stored with layouts; the platform starts no drag itself. Defaults:
  // dmManual, dkDrag, false.
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  bool DockSite() const { return FDockSite; }
  void SetDockSite(bool Value) { FDockSite = Value; }
  // The cursor shown over the control while something is dragged over it. Default: crDrag.
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  // The help topic of the control. Default: 0.
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext Value) { FHelpContext = Value; }

  // A control with csSetCaption whose text is its name follows a change of the name.
  void SetName(const AnsiString& NewName) override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  // The menu shown for a right click (Menus.h). Default: none.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

  // Whether the control has a window of its own (it is a TWinControl).
  virtual bool IsWindowed() const { return false; }

  // Painting: Invalidate asks for a paint (with the background erased first unless the control
  // is csOpaque), Update paints what is pending at once, Repaint does both. InvalidateRect asks
  // for a part of the client area; with Erase false the paint sends no WM_ERASEBKGND for it.
  virtual void Invalidate();
  virtual void InvalidateRect(const TRect& Rect, bool Erase);
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  // Puts the control above (TopMost) or below its siblings.
  void BringToFront() { SetZOrder(true); }
  void SendToBack() { SetZOrder(false); }
  virtual void SetZOrder(bool TopMost);

  // Sends a message to the control at once (through Dispatch) and gives its Result.
  intptr_t Perform(unsigned Msg, intptr_t WParam, intptr_t LParam);
  // Handles a message: a class's override is its message map, which passes the messages it does
  // not handle to the inherited Dispatch.
  virtual void Dispatch(TMessage& Message);

  // Whether the control holds the pointer: a press on it does until the release; taking it
  // from another control makes that one lose it (WM_CANCELMODE).
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // Events, stored as the names of the form's methods. Default: none.

  // Raised when the left button, pressed on the control, is released over it (for a control
  // with csClickEvents), and by Click.
  TNotifyEvent OnClick;
  // Raised by a double click of the left button on a control with csDoubleClicks, before the
  // second press's OnMouseDown.
  TNotifyEvent OnDblClick;
  // Raised when a mouse button is pressed over the control, at the point in client coordinates.
  TMouseEvent OnMouseDown;
  // Raised when the pointer moves over the control, or anywhere while the control holds it.
  TMouseMoveEvent OnMouseMove;
  // Raised when a mouse button is released over the control, or anywhere while the control
  // holds the pointer (see MouseCapture).
  TMouseEvent OnMouseUp;
  // Raised when the pointer comes over the control.
  TNotifyEvent OnMouseEnter;
  // Raised when the pointer leaves the control.
  TNotifyEvent OnMouseLeave;
  // Raised when the mouse wheel turns over the control, before OnMouseWheelDown or
  // OnMouseWheelUp; a handler that sets Handled keeps them from being raised.
  TMouseWheelEvent OnMouseWheel;
  // Raised when the wheel turns towards the user and OnMouseWheel did not handle the turn.
  TMouseWheelUpDownEvent OnMouseWheelDown;
  // Raised when the wheel turns away from the user and OnMouseWheel did not handle the turn.
  TMouseWheelUpDownEvent OnMouseWheelUp;
  // Raised when the control's size has changed, except while a layout is read.
  TNotifyEvent OnResize;
  // Never raised: the platform starts no drag. Stored with layouts, as are the other events of
  // dragging and docking.
  TStartDragEvent OnStartDrag;
  // Never raised: the platform starts no drag.
  TDragOverEvent OnDragOver;
  // Never raised: the platform starts no drag.
  TDragDropEvent OnDragDrop;
  // Never raised: the platform starts no drag.
  TEndDragEvent OnEndDrag;
  // Never raised: the platform docks no control.
  TStartDockEvent OnStartDock;
  // Never raised: the platform docks no control.
  TDockOverEvent OnDockOver;
  // Never raised: the platform docks no control.
  TDockDropEvent OnDockDrop;
  // Never raised: the platform docks no control.
  TEndDragEvent OnEndDock;
  // Never raised: the platform docks no control.
  TGetSiteInfoEvent OnGetSiteInfo;
  // Never raised: a right click shows PopupMenu without asking.
  TContextPopupEvent OnContextPopup;

  // Component streaming: a control's parent component is its parent window control.
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  bool HasParent() const override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Raise OnClick and OnDblClick; a control that is clicked otherwise (a button by its key)
  // calls Click itself.
  virtual void Click();
  virtual void DblClick();

  // Accessibility (Accessibility.h). Describes the control (Item -1) or one of its items (0 to
  // AccessibleItemCount() - 1) for assistive technology.
  virtual void GetAccessibleInfo(TAccessibleInfo& Info, int Item = -1) const;
  // The parts of the control that are no controls of their own (cells, tabs). Default: 0.
  virtual int AccessibleItemCount() const;
  // Performs one of the actions the description offers, as the user does; false when the
  // control (or item) cannot do it now.
  virtual bool DoAccessibleAction(TAccessibleAction Action, int Item = -1);
  // Sets the value as the user would; false where it cannot be set.
  virtual bool SetAccessibleValue(int Value);
  // Whether the child controls are shown to assistive technology: not for a control that is
  // one thing made of several (a check box with its label). Default: true.
  virtual bool AccessibleChildrenShown() const { return true; }

 protected:
  // Mouse input, in client coordinates, as the window system delivers it; they raise
  // OnMouseDown, OnMouseMove and OnMouseUp. An override that handles the input itself calls
  // the inherited one for the events.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Raises OnMouseWheel, then OnMouseWheelDown or OnMouseWheelUp; true when one handled it.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual void Resize();
  void Loaded() override;

  // The control's text, as Caption and Text read it; a control that keeps its text elsewhere
  // (in an inner control) gives it from there.
  virtual AnsiString GetText() const { return FText; }
  // Called when the text has been stored; a windowed control passes it to its window.
  virtual void TextChanged();

  // Auto-sizing: AdjustSize asks CanAutoSize for the size and applies it.
  virtual void AdjustSize();
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight);

  // The default handling of a message that no message map took.
  virtual void DefaultHandler(TMessage& Message);

  // The control's state as the parent's window sees it changed: let the window follow.
  virtual void BoundsChanged();
  virtual void VisibleChanged();
  virtual void EnabledChanged();
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void CursorChanged();
  virtual void HintChanged();
  // The constraints changed: the bounds are brought within them.
  virtual void ConstraintsChanged();

  void RequestAlign();
  void ParentFontChanged();
  void ParentColorChanged();

  TCustomForm* ParentForm() const;

  // Whether the writer stores Color, Font and ShowHint: not while they follow the parent.
  bool IsColorStored() const { return !FParentColor; }
  bool IsFontStored() const { return !FParentFont; }
  bool IsShowHintStored() const { return !FParentShowHint; }
  bool EffectiveShowHint() const;

  AnsiString FText;
  TControlStyle FControlStyle;
  bool FAutoSize = false;

 private:
  friend class TWinControl;
  friend class TCustomForm;
  friend class TSizeConstraints;
  friend class platform_detail::TControlWidgetAccess;

  void FontObjectChanged(TObject* Sender);
  void WMMouse(TMessage& Message);

  // Anchors: the reference is taken from the control's bounds and the parent's client size;
  // AnchorToParent places the control by it in a parent whose client area is ParentWidth x
  // ParentHeight.
  bool HasDefaultAnchors() const { return FAnchors == TAnchors{akLeft, akTop}; }
  void UpdateAnchorRules();
  void AnchorToParent(int ParentWidth, int ParentHeight);
  // Whether the control follows the parent's width (or height) through its alignment or its
  // anchors, so that it cannot be what an auto-sized parent encloses along it.
  bool FollowsParentWidth() const;
  bool FollowsParentHeight() const;

  TWinControl* FParent = nullptr;
  TPopupMenu* FPopupMenu = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  // The size last asked for through SetBounds, which may be below 0 where Width and Height
  // are not.
  int FAskedWidth = 0;
  int FAskedHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  platform_detail::TAnchorSpan FAnchorAcross;
  platform_detail::TAnchorSpan FAnchorDown;
  bool FAnchorMoving = false;  // the anchors are placing the control: the reference stays
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = false;
  TFont* FFont = nullptr;
  bool FParentFont = true;
  bool FTakingParentFont = false;
  TCursor FCursor = crDefault;
  AnsiString FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  bool FDockSite = false;
  TCursor FDragCursor = crDrag;
  THelpContext FHelpContext = 0;
  bool FPressed = false;  // a button went down on the control and a click may follow
  bool FAutoSizing = false;
  std::unique_ptr<TSizeConstraints> FConstraints = std::make_unique<TSizeConstraints>(this);
};

// ---------------------------------------------------------------------------------------------
// TWinControl

// A control with a window of its own: it holds child controls, takes the keyboard focus and
// key input, and has a place in its parent's tab order.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Child controls, windowed and graphic, in their z-order (the last is on top).
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* AControl) const;
  // The top-most visible child at a point of the client area (enabled ones only unless asked).
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled,
                         bool AllowWinControls = false) const;

  // The window.
  void HandleNeeded();
  bool HandleAllocated() const { return FHandle != nullptr; }
  HWND Handle();
  void RecreateWnd();

  // The place in the parent's tab order. Default: -1 (a layout stores each control's place,
  // put in effect once the whole layout is read).
  int TabOrder() const;
  void SetTabOrder(int Value);
  // Whether Tab stops at the control. Default: false.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // The windowed children in tab order.
  std::vector<TWinControl*> TabList() const;

  virtual bool CanFocus() const;
  virtual void SetFocus();
  virtual bool Focused() const;

  bool Showing() const override;

  // Alignment of the children; DisableAlign/EnableAlign bracket a batch of changes.
  void DisableAlign();
  void EnableAlign();
  void Realign();

  // The three-dimensional look of the window's border (a sunken client edge rather than a flat
  // line). Default: true; not stored while it follows the parent (ParentCtl3D).
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  // Whether Ctl3D follows the parent's. Default: true; setting Ctl3D clears it.
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);
  // The input method editor's mode and name while the control has the focus. Defaults:
  // imDontCare and "".
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value) { FImeMode = Value; }
  const TImeName& ImeName() const { return FImeName; }
  void SetImeName(const TImeName& Value) { FImeName = Value; }

  // Events, stored as the names of the form's methods. Default: none.

  // Raised when the focus comes to the control or into a control inside it (the form's enter
  // notice; see TCustomForm::ActiveControl).
  TNotifyEvent OnEnter;
  // Raised when the focus leaves the control for one outside it (the form's exit notice).
  TNotifyEvent OnExit;
  // Raised when a key is pressed while the control has the focus, with its virtual key code;
  // a handler that sets Key to 0 keeps the key from the control.
  TKeyEvent OnKeyDown;
  // Raised for the character that a key press types while the control has the focus; a handler
  // that sets Key to 0 keeps the character from the control.
  TKeyPressEvent OnKeyPress;
  // Raised when a key is released while the control has the focus.
  TKeyEvent OnKeyUp;
  // Never raised: the platform docks no control.
  TUnDockEvent OnUnDock;

  bool IsWindowed() const override { return true; }
  TPoint ClientOrigin() const override;
  void SetZOrder(bool TopMost) override;

  void Dispatch(TMessage& Message) override;
  void Invalidate() override;
  void InvalidateRect(const TRect& Rect, bool Erase) override;
  void Update() override;

  // The writer stores, inside this control's block, its child controls that Root owns (then,
  // for the root, the owned components without a parent).
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

  // Focus traversal within this control: the next (or previous) focusable control after
  // CurControl in tab order, wrapping around; nullptr when there is none.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

 protected:
  // The styles of the window about to be made; an override adds to the inherited ones.
  virtual void CreateParams(TCreateParams& Params);
  // Make and destroy the window (HandleNeeded, RecreateWnd and the destructor call them); an
  // override calls the inherited one and does its own work after making, before destroying.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Makes the window itself; a control with a native window of its own overrides it.
  virtual void CreateWindowHandle(const TCreateParams& Params);
  // Brings the window up to date with the object's state; runs after the window is made.
  virtual void InitializeWindow();

  // Painting of the window: the erase message fills with Color unless a handler answered it;
  // the paint message runs PaintWindow and then paints the graphic children.
  virtual void PaintWindow(HDC DC);
  void PaintControls(HDC DC);
  void PaintHandler(TMessage& Message);
  void EraseBackground(TMessage& Message);

  // Raise OnEnter and OnExit as the focus comes and goes; an override calls the inherited one.
  virtual void DoEnter();
  virtual void DoExit();
  // Key input while the control has the focus; they raise OnKeyDown, OnKeyUp and OnKeyPress.
  virtual void KeyDown(unsigned short& Key, TShiftState Shift);
  virtual void KeyUp(unsigned short& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);

  // The rectangle in which the children are aligned.
  virtual void AdjustClientRect(TRect& Rect) const;
  // Places the aligned children in Rect, each taking its part of it, then the children that are
  // not aligned by their anchors (see TControl::Anchors), against the whole client area.
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  // With AutoSize the control encloses its visible children: it reaches to their right and
  // bottom edges (with its own borders around them); children that follow its width or height
  // through their alignment or their anchors (any other than akLeft across, akTop down) do not
  // count for that side.
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;

  void Loaded() override;
  void BoundsChanged() override;

  // Takes the parent's Ctl3D while ParentCtl3D is set.
  void ParentCtl3DChanged();
  bool IsCtl3DStored() const { return !FParentCtl3D; }

  // The window is a native control (a button, an edit): it paints itself and handles its own
  // input; the control is told of the input afterwards.
  bool FNativeWindow = false;

 private:
  friend class TControl;
  friend class platform_detail::TControlWidgetAccess;

  void FixupTabList();
  void AlignChildren();
  void GetTabOrderList(std::vector<TWinControl*>& List) const;

  // The window's opacity follows its styles and its colour.
  void UpdateOpacity();
  // A child was added, removed, moved, sized, shown or hidden.
  void ControlChanged();

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  HWND FHandle = nullptr;
  // The styles the window was made with (CreateParams), kept up to date with TabStop.
  uint32_t FWindowStyle = 0;
  uint32_t FWindowExStyle = 0;
  int FTabOrder = -1;  // the tab order read from a layout, put in place once it is loaded
  bool FTabStop = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  TImeMode FImeMode = imDontCare;
  TImeName FImeName;
  int FAlignLevel = 0;
  bool FAlignPending = false;
  bool FAligning = false;
};

// ---------------------------------------------------------------------------------------------
// TGraphicControl: a control without a window of its own.

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // During a paint, it draws on the parent's window with the origin at this control's corner,
  // clipped to it; at other times it draws nothing but measures text with the control's font.
  TCanvas* Canvas() const { return FCanvas.get(); }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Dispatch(TMessage& Message) override;

 protected:
  // Draws the control on Canvas; the platform calls it for every paint.
  virtual void Paint();

 private:
  friend class TWinControl;
  friend class platform_detail::TControlWidgetAccess;
  std::unique_ptr<TCanvas> FCanvas;
};

// ---------------------------------------------------------------------------------------------
// TCustomControl: a windowed control that paints itself in Paint.

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // During a paint, it draws on the window; at other times it draws nothing but measures text
  // with the control's font.
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  // Draws the control on Canvas; the platform calls it for every paint, after the erase
  // message (WM_ERASEBKGND).
  virtual void Paint();
  void PaintWindow(HDC DC) override;

 private:
  friend class platform_detail::TControlWidgetAccess;
  std::unique_ptr<TCanvas> FCanvas;
};

// ---------------------------------------------------------------------------------------------
// TCustomPanel / TPanel: a container with bevels and a centred caption.

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  ~TCustomPanel() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The bevels inside the border, the outer one first, each BevelWidth pixels wide, with
  // BorderWidth pixels of face between them. Defaults: bvNone, bvRaised, 1, 0.
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  // bsSingle gives the window a border (see CreateParams). Default: bsNone.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Whether a resize repaints the whole face. Default: true.
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool Value) { FFullRepaint = Value; }
  // A flag for designers that host other windows in the panel; the panel itself does not read
  // it. Default: false.
  bool Locked() const { return FLocked; }
  void SetLocked(bool Value) { FLocked = Value; }
  // Where the caption lies across the face. Default: taCenter.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);

  void Dispatch(TMessage& Message) override;

 protected:
  // A single border is a window border: a sunken edge with Ctl3D, else a flat frame.
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void AdjustClientRect(TRect& Rect) const override;

 private:
  // The width of the window border that BorderStyle and Ctl3D give.
  int BorderInset() const;

  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  bool FFullRepaint = true;
  bool FLocked = false;
  TAlignment FAlignment = taCenter;
};

// The panel of layouts: TCustomPanel's properties published, with Color's default clBtnFace.
class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

// The form a control lies on, or nullptr.
TCustomForm* GetParentForm(const TControl* Control);

// A caption's access key: the character after a single '&', upper-cased; 0 when there is none.
char GetHotkey(const AnsiString& Caption);
// The caption without its access-key marks ("&&" stands for one '&').
AnsiString StripHotkey(const AnsiString& Caption);
// Whether Key (any case) is the access key of Caption.
bool IsAccel(unsigned Key, const AnsiString& Caption);

// Registers TPanel and the names of the controls' enumerations for the layout reader;
// RegisterPlatformClasses calls it.
void RegisterControlsClasses();
