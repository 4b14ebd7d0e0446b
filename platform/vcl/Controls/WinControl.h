#pragma once
// The windowed control (Controls.h): a control with a window of its own, which holds children.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls/Control.h"
#include "platform/vcl/Controls/ControlTypes.h"
#include "platform/win/Windows.h"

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
