#pragma once
// The label of the standard controls (StdCtrls.h).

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
