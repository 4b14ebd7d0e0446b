#pragma once
// The push button of the standard controls (StdCtrls.h), with the base of the buttons.

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"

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
