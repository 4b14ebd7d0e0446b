#include "platform/vcl/StdCtrls.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"

using platform_detail::ToQColor;
using platform_detail::ToQFont;
using platform_detail::ToQString;
using platform_detail::WindowWidget;

// =============================================================================================
// TCustomLabel / TLabel

namespace {

int LabelTextFlags(TAlignment Alignment, TTextLayout Layout, bool WordWrap, bool ShowAccelChar) {
  int Flags = 0;
  switch (Alignment) {
    case taRightJustify:
      Flags |= Qt::AlignRight;
      break;
    case taCenter:
      Flags |= Qt::AlignHCenter;
      break;
    default:
      Flags |= Qt::AlignLeft;
      break;
  }
  switch (Layout) {
    case tlCenter:
      Flags |= Qt::AlignVCenter;
      break;
    case tlBottom:
      Flags |= Qt::AlignBottom;
      break;
    default:
      Flags |= Qt::AlignTop;
      break;
  }
  if (WordWrap) Flags |= Qt::TextWordWrap;
  if (ShowAccelChar) Flags |= Qt::TextShowMnemonic;
  return Flags;
}

}  // namespace

const TClassInfo& TCustomLabel::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TTextLayout>({"tlTop", "tlCenter", "tlBottom"});
    return TClassBuilder<TCustomLabel>("TCustomLabel", &TGraphicControl::StaticClass())
        .Property("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment,
                  Default(taLeftJustify), Unpublished)
        .Property("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl,
                  Unpublished)
        .Property("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout, Default(tlTop),
                  Unpublished)
        .Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar,
                  Default(true), Unpublished)
        .Property("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent,
                  Default(false), Unpublished)
        .Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap, Default(false),
                  Unpublished)
        .Build();
  }();
  return Info;
}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle << csOpaque << csReplicatable;
  SetBounds(0, 0, 65, 17);
  FAutoSize = true;
  SetParentColor(true);
}

TCustomLabel::~TCustomLabel() {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (Value)
    FControlStyle >> csOpaque;
  else
    FControlStyle << csOpaque;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  AdjustSize();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  AdjustSize();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (Value == FFocusControl) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR) {
    if (FFocusControl && Enabled() && FShowAccelChar &&
        IsAccel(static_cast<unsigned>(Message.WParam), Caption()) && FFocusControl->CanFocus()) {
      FFocusControl->SetFocus();
      Message.Result = 1;
    }
    return;
  }
  TGraphicControl::Dispatch(Message);
}

void TCustomLabel::DoDrawText(TRect& R, bool Measure) {
  AnsiString Text = Caption();
  // An empty caption (or a lone '&') still measures one line.
  if (Text.empty() || (FShowAccelChar && Text == "&")) Text += ' ';
  const QString Shown = ToQString(Text);
  const int Flags = LabelTextFlags(FAlignment, FLayout, FWordWrap, FShowAccelChar);
  const QFont QtFont = ToQFont(*Font());
  if (Measure) {
    const QFontMetrics Metrics(QtFont);
    const int Available = FWordWrap ? std::max(R.Width(), 1) : 1 << 20;
    const QRect Extent = Metrics.boundingRect(
        QRect(0, 0, Available, 1 << 20),
        Flags & ~(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom), Shown);
    R.Right = R.Left + Extent.width();
    R.Bottom = R.Top + Extent.height();
    return;
  }
  QPainter* Painter = platform_detail::PainterOf(Canvas()->Handle());
  if (!Painter) return;
  Painter->save();
  Painter->setFont(QtFont);
  const QRect Box(R.Left, R.Top, R.Width(), R.Height());
  if (IsEnabled()) {
    Painter->setPen(ToQColor(Font()->Color()));
    Painter->drawText(Box, Flags, Shown);
  } else {
    // Disabled text is engraved: a highlight shifted by one pixel under the shadow colour.
    Painter->setPen(ToQColor(clBtnHighlight));
    Painter->drawText(Box.translated(1, 1), Flags, Shown);
    Painter->setPen(ToQColor(clBtnShadow));
    Painter->drawText(Box, Flags, Shown);
  }
  Painter->restore();
}

void TCustomLabel::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  if (!FTransparent) {
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(R);
  }
  DoDrawText(R, false);
}

bool TCustomLabel::CanAutoSize(int& NewWidth, int& NewHeight) {
  TRect R = ClientRect();
  DoDrawText(R, true);
  if (!FWordWrap) NewWidth = R.Width();
  NewHeight = R.Height();
  return true;
}

void TCustomLabel::AdjustSize() {
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  int NewWidth = Width();
  int NewHeight = Height();
  if (!CanAutoSize(NewWidth, NewHeight)) return;
  // A right-justified label keeps its right edge.
  int NewLeft = Left();
  if (FAlignment == taRightJustify) NewLeft += Width() - NewWidth;
  SetBounds(NewLeft, Top(), NewWidth, NewHeight);
}

void TCustomLabel::TextChanged() {
  TGraphicControl::TextChanged();
  AdjustSize();
}

void TCustomLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustSize();
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustSize();
}

const TClassInfo& TLabel::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TLabel>("TLabel", &TCustomLabel::StaticClass())
          .Creatable()
          .Publish({"Left",           "Top",           "Width",       "Height",      "Align",
                    "Alignment",      "Anchors",       "AutoSize",    "Caption",     "Color",
                    "Cursor",         "DragKind",      "DragMode",    "Enabled",     "FocusControl",
                    "Font",           "Hint",          "Layout",      "ParentColor", "ParentFont",
                    "ParentShowHint", "ShowAccelChar", "ShowHint",    "Transparent", "Visible",
                    "WordWrap",       "OnClick",       "OnDblClick",  "OnMouseDown", "OnMouseMove",
                    "OnMouseUp",      "OnMouseEnter",  "OnMouseLeave"})
          .Publish("AutoSize", Default(true))
          .Publish("ParentColor", Default(true))
          .Build();
  return Info;
}

TLabel::TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}

// =============================================================================================
// TButtonControl / TButton

const TClassInfo& TButtonControl::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TButtonControl>("TButtonControl", &TWinControl::StaticClass()).Build();
  return Info;
}

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {}

const TClassInfo& TButton::StaticClass() {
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
  if (auto* Push = qobject_cast<QPushButton*>(WindowWidget(this))) Push->setDefault(Value);
}

void TButton::Click() {
  if (TCustomForm* Form = GetParentForm(this); Form && FModalResult != mrNone)
    Form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

namespace {

// Shows Button as the one that Enter presses, or not.
void ShowAsDefault(TButton* Button, bool Value) {
  if (auto* Push = qobject_cast<QPushButton*>(WindowWidget(Button))) Push->setDefault(Value);
}

// The form's default button, if it has one.
TButton* DefaultButtonOf(TCustomForm* Form) {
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
      if (!KeyDataToShiftState(Message.LParam).Empty()) break;
      // Enter goes to the focused button, else to the default one.
      bool Active = FDefault;
      if (TCustomForm* Form = GetParentForm(this))
        if (auto* Focused = dynamic_cast<TButton*>(Form->ActiveControl())) Active = Focused == this;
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
  Widget->setAutoDefault(false);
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
    Push->setShortcut(QKeySequence());
  }
  TButtonControl::TextChanged();
}
