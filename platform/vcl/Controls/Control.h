#pragma once
// The base of every control (Controls.h), with the limits of its size.

#include <cstdint>
#include <memory>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Controls/ControlTypes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Messages.h"
#include "platform/win/Windows.h"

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
