#include "platform/vcl/StdCtrls.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <vector>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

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
  NotifyAccessibleChange(this, acName);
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

// =============================================================================================
// TCustomCheckBox / TCheckBox

namespace platform_detail {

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
  void nextCheckState() override {
    if (auto* Box = dynamic_cast<TCustomCheckBox*>(Control()))
      platform_detail::Guarded(Box, [Box] { platform_detail::TCheckBoxWindow::Toggle(Box); });
  }

  // The focus mark is shown whenever the box has the focus, not only after keyboard use as the
  // style would have it.
  void paintEvent(QPaintEvent* E) override {
    QCheckBox::paintEvent(E);
    if (!hasFocus()) return;
    QStyleOptionButton Button;
    initStyleOption(&Button);
    QStyleOptionFocusRect Mark;
    Mark.QStyleOption::operator=(Button);
    Mark.rect = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &Button, this);
    Mark.state |= QStyle::State_KeyboardFocusChange;
    Mark.backgroundColor = palette().color(backgroundRole());
    QPainter Painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Mark, &Painter, this);
  }
};

QCheckBox* CheckWindow(const TWinControl* Control) {
  return qobject_cast<QCheckBox*>(WindowWidget(Control));
}

}  // namespace

const TClassInfo& TCustomCheckBox::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TCheckBoxState>({"cbUnchecked", "cbChecked", "cbGrayed"});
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
  if (Value == taCenter) Value = taRightJustify;
  if (Value == FAlignment) return;
  FAlignment = Value;
  if (QCheckBox* W = CheckWindow(this))
    W->setLayoutDirection(Value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCustomCheckBox::SetAllowGrayed(bool Value) { FAllowGrayed = Value; }

void TCustomCheckBox::SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }

void TCustomCheckBox::SetState(TCheckBoxState Value) {
  if (Value == FState) return;
  FState = Value;
  if (QCheckBox* W = CheckWindow(this)) W->setCheckState(QtCheckState(Value));
  NotifyAccessibleChange(this, acState);
  if (!ComponentState().Contains(csLoading)) Click();
}

void TCustomCheckBox::Toggle() {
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
        SetFocus();
        Toggle();
        Message.Result = 1;
      }
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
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
    W->setShortcut(QKeySequence());
  }
  TButtonControl::TextChanged();
}

void TCustomCheckBox::ApplyColors() {
  QWidget* W = WindowWidget(this);
  if (!W) return;
  QPalette P = W->palette();
  P.setColor(QPalette::WindowText, ToQColor(Font()->Color()));
  P.setColor(QPalette::Window, ToQColor(Color()));
  W->setPalette(P);
  // A box that follows its parent's colour lets the parent (a picture, say) show through.
  W->setAutoFillBackground(!ParentColor());
}

const TClassInfo& TCheckBox::StaticClass() {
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

// =============================================================================================
// TCustomComboBox / TComboBox

namespace platform_detail {

// The list of a combo box. The items live here; every change is passed to the combo box, which
// keeps its selection on the same item and shows the change in its window (all at once at the
// end of a BeginUpdate/EndUpdate bracket).
class TComboBoxStrings final : public TStrings {
 public:
  explicit TComboBoxStrings(TCustomComboBox* ACombo) : FCombo(ACombo) {}

  int Add(const AnsiString& S) override { return AddObject(S, nullptr); }

  int AddObject(const AnsiString& S, TObject* Object) override {
    const int Index = FCombo->FSorted ? SortedPlace(S) : Count();
    InsertItem(Index, S, Object);
    return Index;
  }

  // At Index even in a sorted list, as the list box of the window system does.
  void Insert(int Index, const AnsiString& S) override {
    if (Index < 0 || Index > Count()) IndexError(Index);
    InsertItem(Index, S, nullptr);
  }

  void Delete(int Index) override {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
    FCombo->ItemDeleted(Index);
  }

  void Clear() override {
    FItems.clear();
    FCombo->ItemsCleared();
  }

  // Puts the items in order, equal ones keeping theirs; gives the new place of the item that
  // was at Index (or -1).
  int Sort(int Index) {
    std::vector<size_t> Order(FItems.size());
    for (size_t I = 0; I < Order.size(); ++I) Order[I] = I;
    std::stable_sort(Order.begin(), Order.end(), [this](size_t A, size_t B) {
      return AnsiCompareText(FItems[A].Text, FItems[B].Text) < 0;
    });
    std::vector<TItem> Sorted;
    Sorted.reserve(FItems.size());
    int NewIndex = -1;
    for (size_t I = 0; I < Order.size(); ++I) {
      if (static_cast<int>(Order[I]) == Index) NewIndex = static_cast<int>(I);
      Sorted.push_back(std::move(FItems[Order[I]]));
    }
    FItems = std::move(Sorted);
    return NewIndex;
  }

  // Whether the window still has to be shown changes made inside BeginUpdate/EndUpdate.
  bool WindowStale = false;

 protected:
  AnsiString Get(int Index) const override {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].Text;
  }

  int GetCount() const override { return static_cast<int>(FItems.size()); }

  void Put(int Index, const AnsiString& S) override {
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)].Text = S;
    FCombo->ItemChanged(Index);
  }

  TObject* GetObject(int Index) const override {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)].Object;
  }

  void PutObject(int Index, TObject* Object) override {
    CheckIndex(Index);
    FItems[static_cast<size_t>(Index)].Object = Object;
  }

  void SetUpdateState(bool Updating) override {
    if (!Updating && WindowStale) FCombo->ItemsReordered(FCombo->FItemIndex);
  }

 private:
  struct TItem {
    AnsiString Text;
    TObject* Object = nullptr;
  };

  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
  }

  // After the items that come before S or are equal to it.
  int SortedPlace(const AnsiString& S) const {
    auto It = std::upper_bound(
        FItems.begin(), FItems.end(), S,
        [](const AnsiString& A, const TItem& B) { return AnsiCompareText(A, B.Text) < 0; });
    return static_cast<int>(It - FItems.begin());
  }

  void InsertItem(int Index, const AnsiString& S, TObject* Object) {
    FItems.insert(FItems.begin() + Index, TItem{S, Object});
    FCombo->ItemInserted(Index);
  }

  TCustomComboBox* FCombo;
  std::vector<TItem> FItems;
};

// The combo box's side of its window: what the user does reaches the control here, and what the
// control holds is shown here.
struct TComboBoxWindow {
  static void UserSelected(TCustomComboBox* Combo, int Index);
  static void UserEdited(TCustomComboBox* Combo, const QString& Text);
  static void DropDown(TCustomComboBox* Combo) { Combo->DropDown(); }
  static void CloseUp(TCustomComboBox* Combo) { Combo->CloseUp(); }
  // The face of a list without a field: the selected item's text on the box's colour.
  static void DrawFace(TCustomComboBox* Combo, QPainter* Painter, const QRect& Rect, bool Focused);
  static void DrawItem(TCustomComboBox* Combo, QPainter* Painter, int Index, const QRect& Rect,
                       TOwnerDrawState State);
  static int ItemHeight(TCustomComboBox* Combo, int Index);

  // The whole list and the selection, one item, or the selection and the text.
  static void ShowItems(TCustomComboBox* Combo);
  static void ShowInserted(TCustomComboBox* Combo, int Index);
  static void ShowDeleted(TCustomComboBox* Combo, int Index);
  static void ShowChanged(TCustomComboBox* Combo, int Index);
  static void ShowSelection(TCustomComboBox* Combo);
  // Whether a change of the list is to be shown now (else once the update bracket ends).
  static bool ShowNow(TCustomComboBox* Combo);
};

}  // namespace platform_detail

namespace {

using platform_detail::TComboBoxWindow;

TCustomComboBox* ComboOf(QWidget* Widget) {
  return dynamic_cast<TCustomComboBox*>(platform_detail::ControlOfWidget(Widget));
}

TRect ToTRect(const QRect& R) { return Bounds(R.x(), R.y(), R.width(), R.height()); }

// Draws the items of the owner-drawn styles through the control.
class TOwnerDrawDelegate final : public QAbstractItemDelegate {
 public:
  explicit TOwnerDrawDelegate(QWidget* AWindow)
      : QAbstractItemDelegate(AWindow), FWindow(AWindow) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    TCustomComboBox* Combo = ComboOf(FWindow);
    if (!Combo) return;
    TOwnerDrawState State;
    if (Option.state & QStyle::State_Selected) State << odSelected;
    if (Option.state & QStyle::State_HasFocus) State << odFocused;
    if (!(Option.state & QStyle::State_Enabled)) State << odDisabled;
    platform_detail::Guarded(
        Combo, [&] { TComboBoxWindow::DrawItem(Combo, Painter, Index.row(), Option.rect, State); });
  }

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    TCustomComboBox* Combo = ComboOf(FWindow);
    int Height = 16;
    if (Combo)
      platform_detail::Guarded(Combo,
                               [&] { Height = TComboBoxWindow::ItemHeight(Combo, Index.row()); });
    return QSize(Option.rect.width(), std::max(Height, 1));
  }

 private:
  QWidget* FWindow;
};

// The window of the styles with a drop-down list.
class TComboWidget final : public platform_detail::TControlWidgetT<QComboBox> {
 public:
  using TControlWidgetT::TControlWidgetT;

  void showPopup() override {
    if (TCustomComboBox* Combo = ComboOf(this)) {
      platform_detail::Guarded(Combo, [Combo] { TComboBoxWindow::DropDown(Combo); });
      if (!Control()) return;
      TComboBoxWindow::ShowSelection(Combo);
    }
    QComboBox::showPopup();
    // With nothing selected the dropped list marks no item, so that Down goes to the first.
    if (currentIndex() < 0 && view()->selectionModel()) view()->selectionModel()->clear();
  }

  void hidePopup() override {
    QComboBox::hidePopup();
    if (TCustomComboBox* Combo = ComboOf(this))
      platform_detail::Guarded(Combo, [Combo] { TComboBoxWindow::CloseUp(Combo); });
  }

 protected:
  void keyPressEvent(QKeyEvent* E) override {
    // Enter and Esc belong to the form (its default and cancel buttons), not to the field.
    if (E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter || E->key() == Qt::Key_Escape) {
      E->ignore();
      return;
    }
    QComboBox::keyPressEvent(E);
  }

  void paintEvent(QPaintEvent* E) override {
    TCustomComboBox* Combo = ComboOf(this);
    const TComboBoxStyle Style = Combo ? Combo->Style() : csDropDown;
    if (Style != csDropDownList && Style != csOwnerDrawFixed && Style != csOwnerDrawVariable) {
      QComboBox::paintEvent(E);
      return;
    }
    // The frame and the button as the style draws them, the face by the control: the style
    // would give a list without a field the face of a button.
    QStylePainter Painter(this);
    QStyleOptionComboBox Option;
    initStyleOption(&Option);
    Option.currentText.clear();
    Option.currentIcon = QIcon();
    Painter.drawComplexControl(QStyle::CC_ComboBox, Option);
    const QRect Field =
        style()->subControlRect(QStyle::CC_ComboBox, &Option, QStyle::SC_ComboBoxEditField, this);
    if (Style == csDropDownList) {
      platform_detail::Guarded(
          Combo, [&] { TComboBoxWindow::DrawFace(Combo, &Painter, Field, hasFocus()); });
      return;
    }
    TOwnerDrawState State{odComboBoxEdit};
    if (hasFocus()) State << odSelected << odFocused;
    if (!isEnabled()) State << odDisabled;
    platform_detail::Guarded(Combo, [&] {
      TComboBoxWindow::DrawItem(Combo, &Painter, Combo->ItemIndex(), Field, State);
    });
  }
};

// The window of csSimple: a field above a list that is always shown. The window itself takes the
// focus and passes the keys on to the field, as the drop-down combo box of the toolkit does.
class TSimpleComboWidget final : public platform_detail::TControlWidgetT<QWidget> {
 public:
  TSimpleComboWidget(TWinControl* AControl, QWidget* AParent)
      : TControlWidgetT(AControl, AParent), Edit(new QLineEdit(this)), List(new QListWidget(this)) {
    Edit->setFocusProxy(this);
    List->setFocusProxy(this);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    setAttribute(Qt::WA_InputMethodEnabled);
  }

  QLineEdit* Edit;
  QListWidget* List;
  // The program is changing the window: its signals are not the user's.
  bool Showing = false;

 protected:
  void resizeEvent(QResizeEvent* E) override {
    const int EditHeight = std::min(height(), Edit->sizeHint().height());
    Edit->setGeometry(0, 0, width(), EditHeight);
    List->setGeometry(0, EditHeight, width(), std::max(0, height() - EditHeight));
    TControlWidgetT::resizeEvent(E);
  }

  void keyPressEvent(QKeyEvent* E) override {
    TCustomComboBox* Combo = ComboOf(this);
    const int Count = List->count();
    int Step = 0;
    switch (E->key()) {
      case Qt::Key_Up:
        Step = -1;
        break;
      case Qt::Key_Down:
        Step = 1;
        break;
      case Qt::Key_PageUp:
        Step = -std::max(1, List->height() / std::max(1, List->sizeHintForRow(0)) - 1);
        break;
      case Qt::Key_PageDown:
        Step = std::max(1, List->height() / std::max(1, List->sizeHintForRow(0)) - 1);
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
        E->ignore();
        return;
      default:
        static_cast<QObject*>(Edit)->event(E);
        return;
    }
    if (Combo && Count > 0) {
      const int From = Combo->ItemIndex();
      const int To = From < 0 ? 0 : std::clamp(From + Step, 0, Count - 1);
      if (To != From) TComboBoxWindow::UserSelected(Combo, To);
    }
    E->accept();
  }

  void keyReleaseEvent(QKeyEvent* E) override { static_cast<QObject*>(Edit)->event(E); }
  void focusInEvent(QFocusEvent* E) override { static_cast<QObject*>(Edit)->event(E); }
  void focusOutEvent(QFocusEvent* E) override { static_cast<QObject*>(Edit)->event(E); }
  void inputMethodEvent(QInputMethodEvent* E) override { static_cast<QObject*>(Edit)->event(E); }
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override {
    return Edit->inputMethodQuery(Query);
  }
};

QComboBox* DropWindow(const TWinControl* Control) {
  return qobject_cast<QComboBox*>(WindowWidget(Control));
}

TSimpleComboWidget* SimpleWindow(const TWinControl* Control) {
  return dynamic_cast<TSimpleComboWidget*>(WindowWidget(Control));
}

// Makes Index the window's current item without touching what the field shows.
void SetCurrentKeepingText(QComboBox* W, int Index) {
  if (W->currentIndex() == Index) return;
  QLineEdit* Edit = W->lineEdit();
  if (!Edit) {
    W->setCurrentIndex(Index);
    return;
  }
  const QString Text = Edit->text();
  const int Cursor = Edit->cursorPosition();
  W->setCurrentIndex(Index);
  if (Edit->text() != Text) {
    Edit->setText(Text);
    Edit->setCursorPosition(Cursor);
  }
}

void ShowEditText(QLineEdit* Edit, const AnsiString& Text) {
  const QString Shown = ToQString(Text);
  if (Edit->text() != Shown) Edit->setText(Shown);
}

}  // namespace

namespace platform_detail {

void TComboBoxWindow::UserSelected(TCustomComboBox* Combo, int Index) {
  if (Index < 0 || Index >= Combo->FItems->Count()) return;
  const AnsiString Item = Combo->FItems->Strings(Index);
  const bool Changed = Index != Combo->FItemIndex || Combo->GetText() != Item;
  Combo->FItemIndex = Index;
  Combo->FText = Item;
  ShowSelection(Combo);
  if (!Changed) return;
  Combo->Click();
  Combo->Select();
}

void TComboBoxWindow::UserEdited(TCustomComboBox* Combo, const QString& Text) {
  Combo->FText = FromQString(Text);
  Combo->FItemIndex = Combo->FItems->IndexOf(Combo->FText);
  if (QComboBox* W = DropWindow(Combo)) SetCurrentKeepingText(W, Combo->FItemIndex);
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) {
    W->Showing = true;
    W->List->setCurrentRow(Combo->FItemIndex);
    if (Combo->FItemIndex < 0) W->List->clearSelection();
    W->Showing = false;
  }
  Combo->Change();
}

namespace {

// The box's canvas draws on Painter within Rect until the scope ends, with the box's font on a
// brush of its colour.
auto ComboPaint(TCustomComboBox* Combo, QPainter* Painter, const QRect& Rect) {
  TCanvas* Canvas = Combo->Canvas();
  BeginPaintCanvas(Canvas, Painter, Rect);
  Canvas->SetFont(Combo->Font());
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Combo->Color());
  return TScopeExit([Canvas] { EndPaintCanvas(Canvas); });
}

}  // namespace

void TComboBoxWindow::DrawFace(TCustomComboBox* Combo, QPainter* Painter, const QRect& Rect,
                               bool Focused) {
  const auto Paint = ComboPaint(Combo, Painter, Rect);
  TCanvas* Canvas = Combo->Canvas();
  const TRect R = ToTRect(Rect);
  Canvas->FillRect(R);
  if (!Combo->IsEnabled()) {
    Canvas->Font()->SetColor(clGrayText);
  } else if (Focused) {
    Canvas->Brush()->SetColor(clHighlight);
    Canvas->Font()->SetColor(clHighlightText);
    Canvas->FillRect(R);
  }
  const AnsiString Text = Combo->GetText();
  Canvas->TextOut(R.Left + 2, R.Top + (R.Height() - Canvas->TextHeight(Text)) / 2, Text);
  if (Focused && Combo->IsEnabled()) DrawFocusRect(Canvas->Handle(), R);
}

void TComboBoxWindow::DrawItem(TCustomComboBox* Combo, QPainter* Painter, int Index,
                               const QRect& Rect, TOwnerDrawState State) {
  const auto Paint = ComboPaint(Combo, Painter, Rect);
  TCanvas* Canvas = Combo->Canvas();
  const TRect R = ToTRect(Rect);
  const bool Item = Index >= 0 && Index < Combo->FItems->Count();
  if (Item && State.Contains(odSelected)) {
    Canvas->Brush()->SetColor(clHighlight);
    Canvas->Font()->SetColor(clHighlightText);
  }
  if (Item)
    Combo->DrawItem(Index, R, State);
  else
    Canvas->FillRect(R);
  if (State.Contains(odFocused)) DrawFocusRect(Canvas->Handle(), R);
}

int TComboBoxWindow::ItemHeight(TCustomComboBox* Combo, int Index) {
  int Height = Combo->FItemHeight;
  if (Combo->Style() == csOwnerDrawVariable) Combo->MeasureItem(Index, Height);
  return Height;
}

bool TComboBoxWindow::ShowNow(TCustomComboBox* Combo) {
  if (!Combo->HandleAllocated()) return false;
  if (Combo->FItems->UpdateCount() > 0) {
    Combo->FItems->WindowStale = true;
    return false;
  }
  return true;
}

void TComboBoxWindow::ShowItems(TCustomComboBox* Combo) {
  Combo->FItems->WindowStale = false;
  QStringList Texts;
  Texts.reserve(Combo->FItems->Count());
  for (int I = 0; I < Combo->FItems->Count(); ++I)
    Texts.append(ToQString(Combo->FItems->Strings(I)));
  if (QComboBox* W = DropWindow(Combo)) {
    const QSignalBlocker Blocker(W);
    W->clear();
    W->addItems(Texts);
  }
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) {
    W->Showing = true;
    W->List->clear();
    W->List->addItems(Texts);
    W->Showing = false;
  }
  ShowSelection(Combo);
}

void TComboBoxWindow::ShowInserted(TCustomComboBox* Combo, int Index) {
  if (!ShowNow(Combo)) return;
  const QString Text = ToQString(Combo->FItems->Strings(Index));
  if (QComboBox* W = DropWindow(Combo)) {
    const QSignalBlocker Blocker(W);
    W->insertItem(Index, Text);
  }
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) {
    W->Showing = true;
    W->List->insertItem(Index, Text);
    W->Showing = false;
  }
  ShowSelection(Combo);
}

void TComboBoxWindow::ShowDeleted(TCustomComboBox* Combo, int Index) {
  if (!ShowNow(Combo)) return;
  if (QComboBox* W = DropWindow(Combo)) {
    const QSignalBlocker Blocker(W);
    W->removeItem(Index);
  }
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) {
    W->Showing = true;
    delete W->List->takeItem(Index);
    W->Showing = false;
  }
  ShowSelection(Combo);
}

void TComboBoxWindow::ShowChanged(TCustomComboBox* Combo, int Index) {
  if (!ShowNow(Combo)) return;
  const QString Text = ToQString(Combo->FItems->Strings(Index));
  if (QComboBox* W = DropWindow(Combo)) {
    const QSignalBlocker Blocker(W);
    W->setItemText(Index, Text);
  }
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) W->List->item(Index)->setText(Text);
  ShowSelection(Combo);
}

void TComboBoxWindow::ShowSelection(TCustomComboBox* Combo) {
  if (QComboBox* W = DropWindow(Combo)) {
    const QSignalBlocker Blocker(W);
    W->setCurrentIndex(Combo->FItemIndex);
    if (QLineEdit* Edit = W->lineEdit()) ShowEditText(Edit, Combo->FText);
    W->update();
  }
  if (TSimpleComboWidget* W = SimpleWindow(Combo)) {
    W->Showing = true;
    W->List->setCurrentRow(Combo->FItemIndex);
    if (Combo->FItemIndex < 0) W->List->clearSelection();
    ShowEditText(W->Edit, Combo->FText);
    W->Showing = false;
  }
}

}  // namespace platform_detail

const TClassInfo& TCustomComboBox::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TComboBoxStyle>(
        {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    using C = TCustomComboBox;
    return TClassBuilder<C>("TCustomComboBox", &TWinControl::StaticClass())
        .Property("Style", &C::Style, &C::SetStyle, ::Default(csDropDown), Unpublished)
        .Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount, ::Default(8),
                  Unpublished)
        .Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight, ::Default(16),
                  Stored(&C::IsItemHeightStored), Unpublished)
        .Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex, ::Default(-1), Unpublished)
        .Property("MaxLength", &C::MaxLength, &C::SetMaxLength, ::Default(0), Unpublished)
        .Property("Sorted", &C::Sorted, &C::SetSorted, ::Default(false), Unpublished)
        .Property("Text", &TControl::Text, &TControl::SetText, ::Default(""),
                  Stored(&C::IsTextStored), Unpublished)
        .Property("Items", &C::Items, &C::SetItems, Unpublished)
        .Property("OnChange", &C::OnChange, Unpublished)
        .Property("OnCloseUp", &C::OnCloseUp, Unpublished)
        .Property("OnDrawItem", &C::OnDrawItem, Unpublished)
        .Property("OnDropDown", &C::OnDropDown, Unpublished)
        .Property("OnMeasureItem", &C::OnMeasureItem, Unpublished)
        .Property("OnSelect", &C::OnSelect, Unpublished)
        .Publish("TabStop", ::Default(true))
        .Build();
  }();
  return Info;
}

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner),
      FItems(std::make_unique<platform_detail::TComboBoxStrings>(this)),
      FCanvas(std::make_unique<TCanvas>()) {
  FNativeWindow = true;
  FControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight};
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
}

TCustomComboBox::~TCustomComboBox() {
  // The window goes first: it draws from the items while it lives.
  DestroyWnd();
}

TStrings* TCustomComboBox::Items() const { return FItems.get(); }

void TCustomComboBox::SetItems(TStrings* Value) {
  if (Value) FItems->Assign(Value);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (Value == FStyle) return;
  // The text shown so far stays, as far as the new style can show it.
  FText = GetText();
  FStyle = Value;
  if (HasEdit() && FItemIndex < 0) FItemIndex = FItems->IndexOf(FText);
  if (Value == csSimple)
    FControlStyle >> csFixedHeight;
  else
    FControlStyle << csFixedHeight;
  AdjustHeight();
  RecreateWnd();
}

void TCustomComboBox::SetItemIndex(int Value) {
  if (ComponentState().Contains(csLoading)) {
    FLoadedItemIndex = Value;
    return;
  }
  if (Value < 0 || Value >= FItems->Count()) Value = -1;
  if (Value == FItemIndex) return;
  FItemIndex = Value;
  // Selecting nothing empties the field, as in the window system's combo box.
  FText = Value >= 0 ? FItems->Strings(Value) : AnsiString();
  TComboBoxWindow::ShowSelection(this);
}

void TCustomComboBox::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  if (Value) ItemsReordered(FItems->Sort(FItemIndex));
}

void TCustomComboBox::SetDropDownCount(int Value) {
  if (Value < 1) Value = 1;
  FDropDownCount = Value;
  if (QComboBox* W = DropWindow(this)) W->setMaxVisibleItems(Value);
}

int TCustomComboBox::ItemHeight() const {
  if (IsOwnerDrawn()) return FItemHeight;
  return QFontMetrics(ToQFont(*Font())).height();
}

void TCustomComboBox::SetItemHeight(int Value) {
  if (Value <= 0 || Value == FItemHeight) return;
  FItemHeight = Value;
  if (!IsOwnerDrawn()) return;
  AdjustHeight();
  RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FMaxLength) return;
  FMaxLength = Value;
  const int Limit = Value == 0 ? 32767 : Value;
  if (QComboBox* W = DropWindow(this); W && W->lineEdit()) W->lineEdit()->setMaxLength(Limit);
  if (TSimpleComboWidget* W = SimpleWindow(this)) W->Edit->setMaxLength(Limit);
}

bool TCustomComboBox::DroppedDown() const {
  QComboBox* W = DropWindow(this);
  return W && W->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (Value == DroppedDown()) return;
  if (Value) {
    if (!Showing()) return;
    HandleNeeded();
    if (QComboBox* W = DropWindow(this)) W->showPopup();
  } else if (QComboBox* W = DropWindow(this)) {
    W->hidePopup();
  }
}

void TCustomComboBox::Clear() {
  FText.clear();
  FItems->Clear();
}

int TCustomComboBox::FixedHeight() const {
  if (IsOwnerDrawn()) return FItemHeight + 6;
  // The field's frame and margins around a line of text: 21 with the layouts' usual font.
  return QFontMetrics(ToQFont(*Font())).height() + 9;
}

void TCustomComboBox::AdjustHeight() {
  if (FStyle == csSimple || ComponentState().Contains(csLoading)) return;
  SetBounds(Left(), Top(), Width(), Height());
}

void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FStyle != csSimple && !ComponentState().Contains(csLoading)) AHeight = FixedHeight();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

AnsiString TCustomComboBox::GetText() const {
  if (HasEdit()) return FText;
  return FItemIndex >= 0 ? FItems->Strings(FItemIndex) : AnsiString();
}

void TCustomComboBox::TextChanged() {
  if (!ComponentState().Contains(csLoading)) {
    FItemIndex = FItems->IndexOf(FText);
    if (!HasEdit()) FText = GetText();
    TComboBoxWindow::ShowSelection(this);
  }
  TWinControl::TextChanged();
}

void TCustomComboBox::FontChanged() {
  TWinControl::FontChanged();
  AdjustHeight();
}

void TCustomComboBox::Loaded() {
  TWinControl::Loaded();
  const int Pending = FLoadedItemIndex;
  FLoadedItemIndex = -1;
  if (Pending >= 0 && Pending < FItems->Count()) {
    FItemIndex = Pending;
    const AnsiString Item = FItems->Strings(Pending);
    if (!HasEdit() || !AnsiSameText(FText, Item)) FText = Item;
  } else if (HasEdit()) {
    FItemIndex = FItems->IndexOf(FText);
  }
  AdjustHeight();
  TComboBoxWindow::ShowSelection(this);
}

void TCustomComboBox::ItemInserted(int Index) {
  if (FItemIndex >= Index) ++FItemIndex;
  TComboBoxWindow::ShowInserted(this, Index);
}

void TCustomComboBox::ItemDeleted(int Index) {
  if (FItemIndex == Index) {
    FItemIndex = -1;
    if (!HasEdit()) FText.clear();
  } else if (FItemIndex > Index) {
    --FItemIndex;
  }
  TComboBoxWindow::ShowDeleted(this, Index);
}

void TCustomComboBox::ItemsCleared() {
  FItemIndex = -1;
  if (!HasEdit()) FText.clear();
  if (TComboBoxWindow::ShowNow(this)) TComboBoxWindow::ShowItems(this);
}

void TCustomComboBox::ItemChanged(int Index) { TComboBoxWindow::ShowChanged(this, Index); }

void TCustomComboBox::ItemsReordered(int NewItemIndex) {
  FItemIndex = NewItemIndex;
  if (TComboBoxWindow::ShowNow(this)) TComboBoxWindow::ShowItems(this);
}

void TCustomComboBox::Change() {
  NotifyAccessibleChange(this, acValue);
  OnChange(this);
}

void TCustomComboBox::Select() {
  NotifyAccessibleChange(this, acValue);
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

void TCustomComboBox::DropDown() { OnDropDown(this); }
void TCustomComboBox::CloseUp() { OnCloseUp(this); }

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas->FillRect(Rect);
  FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

void TCustomComboBox::MeasureItem(int Index, int& Height) { OnMeasureItem(this, Index, Height); }

void TCustomComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      TWinControl::Dispatch(Message);
      if (QWidget* W = WindowWidget(this)) {
        QPalette P = W->palette();
        P.setColor(QPalette::Base, ToQColor(Color()));
        P.setColor(QPalette::Text, ToQColor(Font()->Color()));
        P.setColor(QPalette::Disabled, QPalette::Text, ToQColor(clGrayText));
        W->setPalette(P);
      }
      return;
    default:
      TWinControl::Dispatch(Message);
  }
}

void TCustomComboBox::CreateWindowHandle(const TCreateParams&) {
  QWidget* Parent = platform_detail::ParentWidgetOf(this);
  if (FStyle == csSimple) {
    auto* W = new TSimpleComboWidget(this, Parent);
    platform_detail::AttachWidget(this, W);
    QObject::connect(W->Edit, &QLineEdit::textEdited, W, [W](const QString& Text) {
      if (TCustomComboBox* Combo = ComboOf(W))
        platform_detail::Guarded(Combo, [&] { TComboBoxWindow::UserEdited(Combo, Text); });
    });
    QObject::connect(W->List, &QListWidget::currentRowChanged, W, [W](int Row) {
      if (W->Showing || Row < 0) return;
      if (TCustomComboBox* Combo = ComboOf(W))
        platform_detail::Guarded(Combo, [&] { TComboBoxWindow::UserSelected(Combo, Row); });
    });
    QObject::connect(W->List, &QListWidget::itemDoubleClicked, W, [W](QListWidgetItem*) {
      if (TCustomComboBox* Combo = ComboOf(W))
        platform_detail::Guarded(Combo, [Combo] { Combo->DblClick(); });
    });
    return;
  }
  auto* W = new TComboWidget(this, Parent);
  platform_detail::AttachWidget(this, W);
  if (HasEdit()) {
    W->setEditable(true);
    W->setCompleter(nullptr);
    W->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(W->lineEdit(), &QLineEdit::textEdited, W, [W](const QString& Text) {
      if (TCustomComboBox* Combo = ComboOf(W))
        platform_detail::Guarded(Combo, [&] { TComboBoxWindow::UserEdited(Combo, Text); });
    });
  }
  if (IsOwnerDrawn()) W->setItemDelegate(new TOwnerDrawDelegate(W));
  QObject::connect(W, &QComboBox::activated, W, [W](int Index) {
    if (TCustomComboBox* Combo = ComboOf(W))
      platform_detail::Guarded(Combo, [&] { TComboBoxWindow::UserSelected(Combo, Index); });
  });
}

void TCustomComboBox::InitializeWindow() {
  TWinControl::InitializeWindow();
  const int Limit = FMaxLength == 0 ? 32767 : FMaxLength;
  if (QComboBox* W = DropWindow(this)) {
    W->setMaxVisibleItems(FDropDownCount);
    W->setDuplicatesEnabled(true);
    if (W->lineEdit()) W->lineEdit()->setMaxLength(Limit);
  }
  if (TSimpleComboWidget* W = SimpleWindow(this)) W->Edit->setMaxLength(Limit);
  TMessage Colors{CM_COLORCHANGED, 0, 0, 0};
  Dispatch(Colors);
  TComboBoxWindow::ShowItems(this);
}

const TClassInfo& TComboBox::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TComboBox>("TComboBox", &TCustomComboBox::StaticClass())
          .Creatable()
          .Publish(
              {"Left",          "Top",         "Width",       "Height",        "Style",
               "Anchors",       "Color",       "Cursor",      "DragKind",      "DragMode",
               "DropDownCount", "Enabled",     "Font",        "Hint",          "ItemHeight",
               "ItemIndex",     "MaxLength",   "ParentColor", "ParentFont",    "ParentShowHint",
               "PopupMenu",     "ShowHint",    "Sorted",      "TabOrder",      "TabStop",
               "Text",          "Visible",     "Ctl3D",       "ParentCtl3D",   "DragCursor",
               "HelpContext",   "ImeMode",     "ImeName",     "OnChange",      "OnClick",
               "OnCloseUp",     "OnDblClick",  "OnDragDrop",  "OnDragOver",    "OnDrawItem",
               "OnDropDown",    "OnEndDock",   "OnEndDrag",   "OnEnter",       "OnExit",
               "OnKeyDown",     "OnKeyPress",  "OnKeyUp",     "OnMeasureItem", "OnSelect",
               "OnStartDock",   "OnStartDrag", "Items"})
          .Build();
  return Info;
}

TComboBox::TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}

// =============================================================================================
// Registration

void RegisterStdCtrlsClasses() {
  RegisterClasses({&TLabel::StaticClass(), &TButton::StaticClass(), &TCheckBox::StaticClass(),
                   &TComboBox::StaticClass()});
}
