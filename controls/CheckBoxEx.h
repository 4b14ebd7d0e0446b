// TCheckBoxEx: a check box whose caption is shown by a separate label beside
// the box. The caption wraps onto as many lines as the control's height
// gives it, and the label can be transparent, so that the parent's face (a
// picture, say) shows through behind the text.
//
//   auto* Box = new TCheckBoxEx(Form);
//   Box->SetParent(Panel);
//   Box->SetBounds(16, 40, 180, 30);
//   Box->SetCaption("Keep words with capitals as they are");
//   Box->SetTransparent(true);
//   Box->OnClick = [Box](TObject*) { Apply(Box->Checked()); };
//
// OnClick is raised once for every change of Checked: a click on the box or
// on the caption, the space key, and a change made by the program; Checked
// already holds the new state, and the sender is this control. Nothing is
// raised while a stored layout is being read.
//
// The control is made of an inner check box, a 15-pixel column at the left
// that takes the focus, and an inner label that fills the rest. Enabled and
// TabStop are the control's own and are passed on to both (Enabled) or to the
// box (TabStop); the control itself always counts as enabled for the
// platform and is never a tab stop: the focus it is given goes on to the box,
// and giving it the focus while it is disabled does nothing.
#pragma once

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Windows.h"

class TCheckBoxEx : public TCustomControl {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  void Dispatch(TMessage& Message) override;
  ~TCheckBoxEx() override;
  // An unchecked, enabled box with an empty caption, a tab stop, taking its parent's colour,
  // owned by AOwner; the inner box and label are owned by the control.
  explicit TCheckBoxEx(TComponent* AOwner);

  // Whether the box is checked. Default: false.
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  // Whether the box and the caption take input and are drawn enabled. The
  // platform's own enabled state of this control stays on. Default: true.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) override;
  // Whether Tab stops at the box. Default: true.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // Whether the parent shows through behind the caption. The focus rectangle
  // around the caption is seen either way. Default: false.
  bool Transparent() const { return FLabel->Transparent(); }
  void SetTransparent(bool Value);
  // The caption, shown by the label; '&' marks the box's access key.
  // Default: "".
  void SetCaption(const AnsiString& Value);

  // The control's own click event, raised at every change of Checked.
  // Default: none.
  TNotifyEvent OnClick;

  // Repaints the control and, while it is transparent, first the parent's
  // face beneath it.
  void UpdateMe();

  // Focuses the box; does nothing while the box cannot take the focus and
  // the control itself could.
  void SetFocus() override;

  // To assistive technology the control is one check box, named by its
  // caption; the box and the label are not shown apart.
  void GetAccessibleInfo(TAccessibleInfo& Info, int Item = -1) const override;
  bool DoAccessibleAction(TAccessibleAction Action, int Item = -1) override;
  bool AccessibleChildrenShown() const override { return false; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Resize() override;
  void DoEnter() override;
  AnsiString GetText() const override;

  // The inner box was clicked: Checked follows it and OnClick is raised (not while a layout
  // is read).
  void CheckBoxClick(TObject* Sender);
  // The label was clicked: the box takes the focus when it can, and Checked turns over.
  void LabelClick(TObject* Sender);
  // The inner box gained or lost the focus: repaints, so that the focus mark follows.
  void CheckBoxEnterExit(TObject* Sender);
  // Answers the erase message: while the control is transparent the parent's face is left
  // alone.
  void OnEraseBkgnd(TMessage& Message);

 private:
  // The published defaults, which a new control has (the caption and transparency through its
  // inner label).
  static constexpr bool DefaultChecked = false;
  static constexpr bool DefaultEnabled = true;
  static constexpr bool DefaultTabStop = true;
  static constexpr bool DefaultTransparent = false;
  static constexpr const char* DefaultCaption = "";

  TCheckBox* FCheckBox = nullptr;
  TLabel* FLabel = nullptr;
  bool FChecked = DefaultChecked;
  bool FEnabled = DefaultEnabled;
  bool FTabStop = DefaultTabStop;
};

namespace Checkboxex {
// Puts TCheckBoxEx on the designer's palette page "Additional".
void Register();
}  // namespace Checkboxex
