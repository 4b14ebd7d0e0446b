// The check box: its state, checked, unchecked or grayed, what a click or the space key makes of
// it, and its window.

#include "platform/vcl/StdCtrls.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"

using platform_detail::ToQColor;
using platform_detail::ToQString;
using platform_detail::WindowWidget;

// =============================================================================================
// TCustomCheckBox / TCheckBox

namespace platform_detail {

// Toggle is protected, and the widget class below lives in an unnamed namespace that the header
// can't name as a friend. This struct is the friend and forwards the call, which stays virtual.
struct TCheckBoxWindow {
  static void Toggle(TCustomCheckBox* Box) { Box->Toggle(); }
};

}  // namespace platform_detail

namespace {

Qt::CheckState QtCheckState(TCheckBoxState State) {
  switch (State) {
    case cbChecked:
      return Qt::Checked;
    case cbGrayed:
      return Qt::PartiallyChecked;
    default:
      return Qt::Unchecked;
  }
}

// The check box's window. What a click or the space key makes of the state is the control's
// business: the window only shows it.
class TCheckBoxWidget final : public platform_detail::TControlWidgetT<QCheckBox> {
 public:
  using TControlWidgetT::TControlWidgetT;

 protected:
  // Qt calls this on a click in place of its own state change. The inherited version is left out
  // on purpose: Toggle picks the state and SetState sends it back through setCheckState. With
  // AllowGrayed, an unchecked box goes to cbGrayed and the widget then shows PartiallyChecked.
  void nextCheckState() override {
    if (auto* Box = dynamic_cast<TCustomCheckBox*>(Control()))
      platform_detail::Guarded(Box, [Box] { platform_detail::TCheckBoxWindow::Toggle(Box); });
  }

  // The focus mark is shown whenever the box has the focus, not only after keyboard use as the
  // style would have it.
  void paintEvent(QPaintEvent* E) override {
    // The box is painted first so that the focus mark lies on top of it.
    QCheckBox::paintEvent(E);
    if (!hasFocus()) return;
    QStyleOptionButton Button;
    initStyleOption(&Button);
    QStyleOptionFocusRect Mark;
    // Copies only the common base part, such as state, palette and direction; the rectangle and
    // background are set separately below.
    Mark.QStyleOption::operator=(Button);
    Mark.rect = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &Button, this);
    // Styles may leave out the focus frame unless this flag says that the focus came from the
    // keyboard.
    Mark.state |= QStyle::State_KeyboardFocusChange;
    Mark.backgroundColor = palette().color(backgroundRole());
    QPainter Painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Mark, &Painter, this);
  }
};

// Null while the control has no window, so setters that may run before one exists test the result.
QCheckBox* CheckWindow(const TWinControl* Control) {
  return qobject_cast<QCheckBox*>(WindowWidget(Control));
}

}  // namespace

const TClassInfo& TCustomCheckBox::StaticClass() {
  // The lambda registers the enumeration's names once, before the State property that uses them is
  // described. The names follow the order of the enum: cbUnchecked 0, cbChecked 1, cbGrayed 2.
  static const TClassInfo Info = [] {
    RegisterEnum<TCheckBoxState>({"cbUnchecked", "cbChecked", "cbGrayed"});
    // The properties are described here but left unpublished; TCheckBox publishes them by name.
    return TClassBuilder<TCustomCheckBox>("TCustomCheckBox", &TButtonControl::StaticClass())
        .Property("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment,
                  ::Default(taRightJustify), Unpublished)
        .Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed,
                  ::Default(false), Unpublished)
        .Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked,
                  ::Default(false), Unpublished)
        .Property("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState,
                  ::Default(cbUnchecked), Unpublished)
        .Build();
  }();
  return Info;
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  // The click comes from the window once the state has moved on, not from the mouse messages.
  FControlStyle = {csSetCaption, csDoubleClicks};
  FNativeWindow = true;
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
  SetParentColor(true);
}

TCustomCheckBox::~TCustomCheckBox() = default;

void TCustomCheckBox::SetAlignment(TAlignment Value) {
  // There is no centred layout, so taCenter counts as taRightJustify. This comes before the
  // comparison, so taCenter on a new box changes nothing.
  if (Value == taCenter) Value = taRightJustify;
  if (Value == FAlignment) return;
  FAlignment = Value;
  // A check box draws its indicator at the leading edge, so right-to-left puts the box on the
  // right and the caption on its left.
  if (QCheckBox* W = CheckWindow(this))
    W->setLayoutDirection(Value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// Only Toggle reads this, so a box that is already grayed stays grayed when the flag is turned
// off.
void TCustomCheckBox::SetAllowGrayed(bool Value) { FAllowGrayed = Value; }

// On a grayed box Checked is already false, yet SetChecked(false) still moves it to cbUnchecked
// and raises a click.
void TCustomCheckBox::SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }

void TCustomCheckBox::SetState(TCheckBoxState Value) {
  // Besides saving work, this ends the recursion when an OnClick handler sets the same state
  // again.
  if (Value == FState) return;
  // The field changes before the window, the accessibility notice and Click, so each of them finds
  // the new state.
  FState = Value;
  if (QCheckBox* W = CheckWindow(this)) W->setCheckState(QtCheckState(Value));
  NotifyAccessibleChange(this, acState);
  if (!ComponentState().Contains(csLoading)) Click();
}

void TCustomCheckBox::Toggle() {
  // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it grayed is
  // skipped. A box that the program made grayed still moves on to checked.
  switch (FState) {
    case cbUnchecked:
      SetState(FAllowGrayed ? cbGrayed : cbChecked);
      break;
    case cbChecked:
      SetState(cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbChecked);
      break;
  }
}

void TCustomCheckBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_BUTTON;
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<unsigned>(Message.WParam), Caption()) && CanFocus()) {
        // The focus moves first, as with a mouse click, so Toggle's OnClick runs after the focus
        // change.
        SetFocus();
        Toggle();
        Message.Result = 1;
      }
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      // The inherited handling comes first, so that ApplyColors has the last word on the palette.
      TButtonControl::Dispatch(Message);
      ApplyColors();
      return;
    default:
      TButtonControl::Dispatch(Message);
  }
}

void TCustomCheckBox::CreateWindowHandle(const TCreateParams&) {
  platform_detail::AttachWidget(this,
                                new TCheckBoxWidget(this, platform_detail::ParentWidgetOf(this)));
}

void TCustomCheckBox::InitializeWindow() {
  TButtonControl::InitializeWindow();
  QCheckBox* W = CheckWindow(this);
  // Written straight to the widget, not through SetState, so making the window or making it again
  // raises no OnClick.
  W->setCheckState(QtCheckState(FState));
  W->setLayoutDirection(FAlignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  W->setText(ToQString(Caption()));
  // Access keys are the form's business, not the widget's own shortcut.
  W->setShortcut(QKeySequence());
  ApplyColors();
}

void TCustomCheckBox::TextChanged() {
  if (QCheckBox* W = CheckWindow(this)) {
    W->setText(ToQString(Caption()));
    // Setting the text brings back Qt's own shortcut for the ampersand letter, so it is cleared
    // after each change.
    W->setShortcut(QKeySequence());
  }
  TButtonControl::TextChanged();
}

void TCustomCheckBox::ApplyColors() {
  QWidget* W = WindowWidget(this);
  // Colours set before there is a window aren't lost: InitializeWindow calls this again once it
  // exists.
  if (!W) return;
  // Starts from the widget's current palette so that roles other than these two keep their
  // colours.
  QPalette P = W->palette();
  P.setColor(QPalette::WindowText, ToQColor(Font()->Color()));
  P.setColor(QPalette::Window, ToQColor(Color()));
  W->setPalette(P);
  // A box that follows its parent's colour lets the parent (a picture, say) show through.
  W->setAutoFillBackground(!ParentColor());
}

const TClassInfo& TCheckBox::StaticClass() {
  // ParentColor and TabStop are published a second time to give them the default true, matching
  // what the TCustomCheckBox constructor sets.
  static const TClassInfo Info =
      TClassBuilder<TCheckBox>("TCheckBox", &TCustomCheckBox::StaticClass())
          .Creatable()
          .Publish({"Left",        "Top",         "Width",       "Height",         "Alignment",
                    "AllowGrayed", "Anchors",     "Caption",     "Checked",        "Color",
                    "Cursor",      "DragKind",    "DragMode",    "Enabled",        "Font",
                    "Hint",        "ParentColor", "ParentFont",  "ParentShowHint", "PopupMenu",
                    "ShowHint",    "State",       "TabOrder",    "TabStop",        "Visible",
                    "Ctl3D",       "ParentCtl3D", "DragCursor",  "HelpContext",    "OnClick",
                    "OnDragDrop",  "OnDragOver",  "OnEndDock",   "OnEndDrag",      "OnEnter",
                    "OnExit",      "OnKeyDown",   "OnKeyPress",  "OnKeyUp",        "OnMouseDown",
                    "OnMouseMove", "OnMouseUp",   "OnStartDock", "OnStartDrag"})
          .Publish("ParentColor", ::Default(true))
          .Publish("TabStop", ::Default(true))
          .Build();
  return Info;
}

TCheckBox::TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
