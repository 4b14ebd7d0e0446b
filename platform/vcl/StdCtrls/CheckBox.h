#pragma once
// The check box of the standard controls (StdCtrls.h).

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls/Button.h"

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
