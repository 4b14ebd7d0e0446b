#pragma once
// The standard controls: labels and buttons.

#include "platform/classes/Classes.h"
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

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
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

  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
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

// The edit controls belong to the standard controls too.
#include "platform/vcl/Edits.h"
