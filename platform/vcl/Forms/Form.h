#pragma once
// The form (Forms.h): a top-level window that reads its stored layout.

#include <functional>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"

class TCustomForm;
class TButtonControl;

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter,
};

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

// ---------------------------------------------------------------------------------------------
// TCustomForm / TForm

class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Left, Top, Width and Height are the outer frame of the window; the client size excludes
  // the frame and the caption.
  TRect ClientRect() const override;
  void SetClientSize(int AWidth, int AHeight);

  // The frame of the window. Default: bsSizeable.
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  // The buttons of the caption. Default: [biSystemMenu, biMinimize, biMaximize].
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  // Where the window is put when first shown. Default: poDesigned.
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  // Default: wsNormal.
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  // Whether the form sees a key before the focused control. Default: false.
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  // The layout's screen density and text height, stored always (no default); Scaled (default
  // true) and OldCreateOrder (default false) are kept as the layout says.
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value) { FTextHeight = Value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }

  void SetVisible(bool Value) override;
  bool Showing() const override;
  void Show();
  void Hide();
  // Asks the form to close: OnCloseQuery may refuse, OnClose chooses what happens. Closing
  // the main form ends the application's Run; another form is hidden.
  void Close();
  bool CloseQuery();
  // Shows the form modally and runs a nested message loop until ModalResult is set (by
  // code, by a button's ModalResult or, with mrCancel, by closing the window).
  int ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value);
  bool Modal() const { return FModalLoop != nullptr; }

  // The control that gets the focus when the form is shown (and that has it while shown).
  // When the focus moves from one control of the form to another, each container that it
  // leaves hears CM_EXIT (OnExit), innermost first, up to the one that holds both controls;
  // then each container that it enters hears CM_ENTER (OnEnter), outermost first, down to the
  // control itself.
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* Control);
  void FocusControl(TWinControl* Control);
  bool Active() const;

  // Handles a dialog key (Tab, Enter, Esc, arrows) that the focused control does not take.
  // Before a key reaches the focused control, the control is asked WM_GETDLGCODE: without
  // DLGC_WANTTAB, DLGC_WANTARROWS or DLGC_WANTALLKEYS (Enter, Esc) the form handles those
  // keys; without DLGC_WANTCHARS a typed letter is tried as an access key first.
  bool DialogKey(unsigned short Key, TShiftState Shift);
  // Handles an access key; true when some control took it.
  bool DialogChar(char Key, bool AltDown);

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Events, stored as the names of the form's methods. Default: none.
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  // Reads the stored layout registered under the form's class name into this form (for the
  // constructor of a derived form), then raises OnCreate; a layout that sets Visible shows the
  // form once the constructor has finished. The layout and the class's published fields must
  // match one to one (TFieldCheck::Strict): a component without a field, or a field without a
  // component, fails the construction with EReadError.
  void InitLayout();

  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void InitializeWindow() override;
  void DestroyWnd() override;
  void BoundsChanged() override;
  void ConstraintsChanged() override;
  void VisibleChanged() override;
  void TextChanged() override;
  void Loaded() override;

  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void DoCreate();

 private:
  friend class platform_detail::TControlWidgetAccess;
  friend class TApplication;

  void ShowWindow(bool Activate);
  void ShowFromLayout();
  void HideWindow();
  void ApplyWindowFlags();
  // The smallest and largest client size the window may be given, from the constraints.
  void ApplyWindowLimits();
  void PlaceOnFirstShow();
  void FrameSize(int& DX, int& DY) const;
  bool FramePresent() const;
  void FrameOffset(int& DX, int& DY) const;
  void WindowMoved(int ALeft, int ATop);
  void WindowResized(int AClientWidth, int AClientHeight);
  void WindowActivated(bool Active);
  void CloseFromWindow();
  void FocusMoved(TWinControl* Control);
  void ControlRemoving(TWinControl* Control);

  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  bool FKeyPreview = false;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FScaled = true;
  bool FOldCreateOrder = false;
  TModalResult FModalResult = mrNone;
  void* FModalLoop = nullptr;
  TWinControl* FActiveControl = nullptr;
  // The innermost control that has heard CM_ENTER and not yet CM_EXIT; nullptr for the form.
  TWinControl* FFocusedControl = nullptr;
  // Counts focus moves, so that a move made by an enter or exit handler ends the one under way.
  unsigned FFocusMoves = 0;
  bool FPlaced = false;
  bool FShowPending = false;
  // The frame as the window system reported it once shown; an estimate before.
  bool FFrameKnown = false;
  // Centred before the window manager framed the window: centred again once it has.
  bool FCentreWhenFramed = false;
  int FFrameLeft = 0;
  int FFrameTop = 0;
  int FFrameRight = 0;
  int FFrameBottom = 0;
};

// The form of layouts: TCustomForm's properties published, with the defaults Color clBtnFace,
// ParentFont false and Visible false.
class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};
