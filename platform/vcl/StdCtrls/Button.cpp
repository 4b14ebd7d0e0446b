// The push button: its native window, the form's default and cancel buttons, and the modal
// result that a click gives the form.

#include "platform/vcl/StdCtrls.h"

#include <QKeySequence>
#include <QPushButton>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"

using platform_detail::ToQString;
using platform_detail::WindowWidget;

// =============================================================================================
// TButtonControl / TButton

const TClassInfo& TButtonControl::StaticClass() {
  // Built on the first call and shared afterwards. Without Creatable(), unlike TButton below, this
  // class serves only as a base.
  static const TClassInfo Info =
      TClassBuilder<TButtonControl>("TButtonControl", &TWinControl::StaticClass()).Build();
  return Info;
}

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {}

const TClassInfo& TButton::StaticClass() {
  // The leading :: is needed because inside TButton the plain name Default means the method. The
  // defaults given here must agree with a new button's values: the field initialisers, and for
  // TabStop the constructor's SetTabStop(true).
  static const TClassInfo Info =
      TClassBuilder<TButton>("TButton", &TButtonControl::StaticClass())
          .Creatable()
          .Publish({"Left", "Top", "Width", "Height"})
          .Property("Cancel", &TButton::Cancel, &TButton::SetCancel, ::Default(false))
          .Property("Default", &TButton::Default, &TButton::SetDefault, ::Default(false))
          .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult,
                    ::Default(mrNone))
          .Publish({"Anchors",     "Caption",   "Cursor",     "DragKind",   "DragMode",
                    "Enabled",     "Font",      "Hint",       "ParentFont", "ParentShowHint",
                    "ShowHint",    "TabOrder",  "Visible",    "OnClick",    "OnEnter",
                    "OnExit",      "OnKeyDown", "OnKeyPress", "OnKeyUp",    "OnMouseDown",
                    "OnMouseMove", "OnMouseUp"})
          .Publish("TabStop", ::Default(true))
          .Build();
  return Info;
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  FControlStyle = {csSetCaption, csDoubleClicks};
  FNativeWindow = true;
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

TButton::~TButton() = default;

void TButton::SetDefault(bool Value) {
  if (Value == FDefault) return;
  FDefault = Value;
  // Without a window the cast gives null and only the field changes; InitializeWindow passes the
  // value on when a window is made.
  if (auto* Push = qobject_cast<QPushButton*>(WindowWidget(this))) Push->setDefault(Value);
}

void TButton::Click() {
  // The form's result is set before the inherited Click, so code that runs from there finds it
  // already in place.
  if (TCustomForm* Form = GetParentForm(this); Form && FModalResult != mrNone)
    Form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

namespace {

// Shows Button as the one that Enter presses, or not.
void ShowAsDefault(TButton* Button, bool Value) {
  // Touches only the widget, never FDefault, so the property survives while the look moves about
  // with the focus.
  if (auto* Push = qobject_cast<QPushButton*>(WindowWidget(Button))) Push->setDefault(Value);
}

// The form's default button, if it has one.
TButton* DefaultButtonOf(TCustomForm* Form) {
  // Searches the components the form owns, in their order, and the first button with Default set
  // wins. A null form ends the loop at once and gives null.
  for (int I = 0; Form && I < Form->ComponentCount(); ++I)
    if (auto* Button = dynamic_cast<TButton*>(Form->Components(I)); Button && Button->Default())
      return Button;
  return nullptr;
}

}  // namespace

void TButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // Enter presses the focused button, so the default look goes with the focus and comes back
    // to the default button when the focus leaves the buttons.
    case WM_SETFOCUS:
      // Say OK is the default and Cancel gets the focus: OK loses the look and Cancel gains it.
      // When Cancel loses the focus, it falls back to its own FDefault, false, and OK is marked
      // again.
      if (TButton* Default = DefaultButtonOf(GetParentForm(this)); Default && Default != this)
        ShowAsDefault(Default, false);
      ShowAsDefault(this, true);
      break;
    case WM_KILLFOCUS:
      ShowAsDefault(this, FDefault);
      if (TButton* Default = DefaultButtonOf(GetParentForm(this))) ShowAsDefault(Default, true);
      break;
    case WM_GETDLGCODE:
      Message.Result =
          FDefault ? DLGC_BUTTON | DLGC_DEFPUSHBUTTON : DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return;
    case CM_DIALOGKEY: {
      const auto Key = static_cast<unsigned short>(Message.WParam);
      // With Alt, Shift or Ctrl held the key is left to the inherited Dispatch.
      if (!KeyDataToShiftState(Message.LParam).Empty()) break;
      // Enter goes to the focused button, else to the default one.
      bool Active = FDefault;
      // With the focus in an edit the cast gives null and Active stays FDefault. With another
      // button focused, Active becomes false even for the default button, so one Enter can't press
      // both.
      if (TCustomForm* Form = GetParentForm(this))
        if (auto* Focused = dynamic_cast<TButton*>(Form->ActiveControl())) Active = Focused == this;
      // Esc ignores Active: it depends on FCancel alone, wherever the focus is. Result stays
      // untouched unless the button was pressed.
      if (((Key == VK_RETURN && Active) || (Key == VK_ESCAPE && FCancel)) && CanFocus()) {
        Click();
        Message.Result = 1;
      }
      return;
    }
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<unsigned>(Message.WParam), Caption()) && CanFocus()) {
        Click();
        Message.Result = 1;
      }
      return;
    default:
      break;
  }
  TButtonControl::Dispatch(Message);
}

void TButton::CreateWindowHandle(const TCreateParams&) {
  using TButtonWidget = platform_detail::TControlWidgetT<QPushButton>;
  auto* Widget = new TButtonWidget(this, platform_detail::ParentWidgetOf(this));
  // Qt would otherwise let a focused button in a dialog become the default by itself, competing
  // with the focus handling in Dispatch.
  Widget->setAutoDefault(false);
  // Widget is also the connection's context, so the connection ends with it. The control is looked
  // up at click time and may be null by then.
  QObject::connect(Widget, &QPushButton::clicked, Widget, [Widget] {
    if (TWinControl* Control = Widget->Control())
      platform_detail::Guarded(Control, [Control] { Control->Click(); });
  });
  platform_detail::AttachWidget(this, Widget);
}

void TButton::InitializeWindow() {
  TButtonControl::InitializeWindow();
  auto* Push = qobject_cast<QPushButton*>(WindowWidget(this));
  Push->setDefault(FDefault);
  Push->setText(ToQString(Caption()));
  // Access keys are the form's business, not the widget's own shortcut.
  Push->setShortcut(QKeySequence());
}

void TButton::TextChanged() {
  if (auto* Push = qobject_cast<QPushButton*>(WindowWidget(this))) {
    Push->setText(ToQString(Caption()));
    // Must follow setText, which makes Qt derive a shortcut from the caption's ampersand: "&OK"
    // would claim Alt+O, which Dispatch already answers through CM_DIALOGCHAR.
    Push->setShortcut(QKeySequence());
  }
  TButtonControl::TextChanged();
}
