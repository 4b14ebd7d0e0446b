#include "controls/CheckBoxEx.h"

#include "platform/vcl/WinApi.h"

namespace {

// The column of the inner box; its own text lies beyond it, unseen.
constexpr int BoxWidth = 15;

// The caption, which marks that the box has the focus with a dotted frame drawn over its text,
// opaque or not.
class TCaptionLabel final : public TLabel {
 public:
  TCaptionLabel(TComponent* AOwner, const TCheckBox* Box) : TLabel(AOwner), FBox(Box) {}

 protected:
  void Paint() override {
    TLabel::Paint();
    if (FBox->Focused()) DrawFocusRect(Canvas()->Handle(), ClientRect());
  }

 private:
  const TCheckBox* FBox;
};

}  // namespace

const TClassInfo& TCheckBoxEx::StaticClass() {
  // The inherited properties that the designer shows, with their inherited defaults, then the
  // control's own, which replace the platform's of the same names.
  static const TClassInfo Info =
      TClassBuilder<TCheckBoxEx>("TCheckBoxEx", &TCustomControl::StaticClass())
          .Creatable()
          .Publish({"Left",       "Top",         "Width",       "Height",         "OnDragDrop",
                    "OnDragOver", "OnEndDock",   "OnEndDrag",   "OnEnter",        "OnExit",
                    "OnKeyDown",  "OnKeyPress",  "OnKeyUp",     "OnMouseDown",    "OnMouseMove",
                    "OnMouseUp",  "OnStartDock", "OnStartDrag", "TabOrder",       "Font",
                    "ParentFont", "Hint",        "ShowHint",    "ParentShowHint", "HelpContext",
                    "Visible",    "Align",       "Anchors"})
          .Property("OnClick", &TCheckBoxEx::OnClick)
          .Property("Checked", &TCheckBoxEx::Checked, &TCheckBoxEx::SetChecked,
                    Default(DefaultChecked))
          .Property("Enabled", &TCheckBoxEx::Enabled, &TCheckBoxEx::SetEnabled,
                    Default(DefaultEnabled))
          .Property("TabStop", &TCheckBoxEx::TabStop, &TCheckBoxEx::SetTabStop,
                    Default(DefaultTabStop))
          .Property("Transparent", &TCheckBoxEx::Transparent, &TCheckBoxEx::SetTransparent,
                    Default(DefaultTransparent))
          .Property("Caption", &TCheckBoxEx::Caption, &TCheckBoxEx::SetCaption,
                    Default(DefaultCaption))
          .Build();
  return Info;
}

void TCheckBoxEx::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND)
    OnEraseBkgnd(Message);
  else
    TCustomControl::Dispatch(Message);
}

// The inner controls are owned by the control and go with it.
TCheckBoxEx::~TCheckBoxEx() = default;

TCheckBoxEx::TCheckBoxEx(TComponent* AOwner) : TCustomControl(AOwner) {
  // The control paints nothing of its own: the caption's background is the parent's colour,
  // as the box's is.
  SetParentColor(true);

  FCheckBox = new TCheckBox(this);
  FCheckBox->SetParent(this);
  FCheckBox->SetAlign(alLeft);
  FCheckBox->SetWidth(BoxWidth);
  FCheckBox->SetTabStop(FTabStop);
  FCheckBox->OnClick = [this](TObject* Sender) { CheckBoxClick(Sender); };
  FCheckBox->OnEnter = [this](TObject* Sender) { CheckBoxEnterExit(Sender); };
  FCheckBox->OnExit = [this](TObject* Sender) { CheckBoxEnterExit(Sender); };

  FLabel = new TCaptionLabel(this, FCheckBox);
  FLabel->SetParent(this);
  FLabel->SetAlign(alClient);
  FLabel->SetWordWrap(true);
  FLabel->OnClick = [this](TObject* Sender) { LabelClick(Sender); };

  SetWidth(64);
  SetHeight(15);
}

void TCheckBoxEx::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  // The box raises its click for this change too, which raises OnClick.
  FCheckBox->SetChecked(Value);
  UpdateMe();
  NotifyAccessibleChange(this, acState);
}

void TCheckBoxEx::CheckBoxClick(TObject*) {
  if (FChecked != FCheckBox->Checked()) NotifyAccessibleChange(this, acState);
  FChecked = FCheckBox->Checked();
  // A handler does not run while the owner's layout is still being read.
  if (!ComponentState().Contains(csLoading)) OnClick(this);
}

void TCheckBoxEx::LabelClick(TObject*) {
  if (FCheckBox->CanFocus()) FCheckBox->SetFocus();
  SetChecked(!FChecked);
}

void TCheckBoxEx::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  FLabel->SetEnabled(Value);
  FCheckBox->SetEnabled(Value);
  UpdateMe();
  NotifyAccessibleChange(this, acState);
}

void TCheckBoxEx::SetTabStop(bool Value) {
  if (Value == FTabStop) return;
  FTabStop = Value;
  FCheckBox->SetTabStop(Value);
}

void TCheckBoxEx::SetTransparent(bool Value) {
  if (Value == FLabel->Transparent()) return;
  FLabel->SetTransparent(Value);
  UpdateMe();
}

AnsiString TCheckBoxEx::GetText() const { return FCheckBox->Caption(); }

void TCheckBoxEx::SetCaption(const AnsiString& Value) {
  if (Value == FCheckBox->Caption()) return;
  FCheckBox->SetCaption(Value);
  FLabel->SetCaption(Value);
  UpdateMe();
}

void TCheckBoxEx::UpdateMe() {
  if (Transparent() && Parent()) Parent()->InvalidateRect(BoundsRect(), true);
  Invalidate();
}

void TCheckBoxEx::CheckBoxEnterExit(TObject*) {
  UpdateMe();
  // The focus is on the box, which assistive technology knows as this control.
  if (FCheckBox->Focused()) NotifyAccessibleChange(this, acFocus);
}

void TCheckBoxEx::GetAccessibleInfo(TAccessibleInfo& Info, int Item) const {
  TCustomControl::GetAccessibleInfo(Info, Item);
  if (Item >= 0) return;
  TAccessibleInfo Box;
  FCheckBox->GetAccessibleInfo(Box);
  Info.Role = arCheckBox;
  Info.Name = StripHotkey(FLabel->Caption());
  Info.State = Box.State;
  if (!FEnabled) Info.State << asDisabled;
  Info.Actions = {aaToggle};
}

bool TCheckBoxEx::DoAccessibleAction(TAccessibleAction Action, int Item) {
  if (Item >= 0 || Action != aaToggle) return TCustomControl::DoAccessibleAction(Action, Item);
  if (!FEnabled || !IsEnabled()) return false;
  SetChecked(!FChecked);
  return true;
}

void TCheckBoxEx::SetFocus() {
  if (CanFocus() && !FCheckBox->CanFocus()) return;
  TCustomControl::SetFocus();
}

void TCheckBoxEx::DoEnter() {
  TCustomControl::DoEnter();
  // A disabled box refuses the focus; the control then keeps it without complaint.
  if (FCheckBox->CanFocus()) FCheckBox->SetFocus();
}

void TCheckBoxEx::Resize() {
  FLabel->SetWidth(Width() - FCheckBox->Width());
  FLabel->SetHeight(Height());
}

// The caption draws the focus frame itself, so that an opaque one shows it too.
void TCheckBoxEx::Paint() {}

void TCheckBoxEx::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TCheckBoxEx::OnEraseBkgnd(TMessage& Message) { Message.Result = Transparent() ? 1 : 0; }

namespace Checkboxex {
void Register() { RegisterComponents("Additional", {&TCheckBoxEx::StaticClass()}); }
}  // namespace Checkboxex
