#include "platform/vcl/ComCtrls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QObject>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>

#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ButtonFace.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

// =============================================================================================
// TCustomRichEdit / TRichEdit

namespace {

void ApplyHideSelection(TWinControl* Control, bool Hide) {
  QWidget* W = platform_detail::WindowWidget(Control);
  if (!W) return;
  // A hidden selection is drawn in the base colour while the pane has no focus.
  QPalette P = W->palette();
  if (Hide) {
    P.setColor(QPalette::Inactive, QPalette::Highlight,
               P.color(QPalette::Inactive, QPalette::Base));
    P.setColor(QPalette::Inactive, QPalette::HighlightedText,
               P.color(QPalette::Inactive, QPalette::Text));
  } else {
    P.setColor(QPalette::Inactive, QPalette::Highlight,
               P.color(QPalette::Active, QPalette::Highlight));
    P.setColor(QPalette::Inactive, QPalette::HighlightedText,
               P.color(QPalette::Active, QPalette::HighlightedText));
  }
  W->setPalette(P);
}

}  // namespace

const TClassInfo& TCustomRichEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TCustomRichEdit>("TCustomRichEdit", &TCustomMemo::StaticClass())
          .Property("HideScrollBars", &TCustomRichEdit::HideScrollBars,
                    &TCustomRichEdit::SetHideScrollBars, Default(true), Unpublished)
          .Property("HideSelection", &TCustomRichEdit::HideSelection,
                    &TCustomRichEdit::SetHideSelection, Default(true), Unpublished)
          .Property("PlainText", &TCustomRichEdit::PlainText, &TCustomRichEdit::SetPlainText,
                    Default(false), Unpublished)
          .Build();
  return Info;
}

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {
  FHideScrollBars = true;
}

void TCustomRichEdit::SetHideSelection(bool Value) {
  if (Value == FHideSelection) return;
  FHideSelection = Value;
  ApplyHideSelection(this, Value);
}

void TCustomRichEdit::SetHideScrollBars(bool Value) {
  if (Value == FHideScrollBars) return;
  FHideScrollBars = Value;
  ApplyScrollBars();
}

void TCustomRichEdit::InitializeWindow() {
  TCustomMemo::InitializeWindow();
  ApplyHideSelection(this, FHideSelection);
}

const TClassInfo& TRichEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TRichEdit>("TRichEdit", &TCustomRichEdit::StaticClass())
          .Creatable()
          .Publish({"Left",      "Top",        "Width",          "Height",        "Align",
                    "Anchors",   "Color",      "Cursor",         "DragKind",      "DragMode",
                    "Enabled",   "Font",       "HideScrollBars", "HideSelection", "Hint",
                    "Lines",     "MaxLength",  "ParentColor",    "ParentFont",    "ParentShowHint",
                    "PlainText", "ReadOnly",   "ScrollBars",     "ShowHint",      "TabOrder",
                    "TabStop",   "Visible",    "WantReturns",    "WantTabs",      "WordWrap",
                    "OnChange",  "OnClick",    "OnDblClick",     "OnEnter",       "OnExit",
                    "OnKeyDown", "OnKeyPress", "OnKeyUp",        "OnMouseDown",   "OnMouseMove",
                    "OnMouseUp"})
          .Build();
  return Info;
}

TRichEdit::TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}

// =============================================================================================
// TCustomUpDown / TUpDown

namespace platform_detail {

// Steps an up-down when the up and down keys reach its associate's window, which the up-down
// does not own: it watches the keys on their way there.
class TUpDownKeys final : public QObject {
 public:
  explicit TUpDownKeys(TCustomUpDown* AUpDown) : FUpDown(AUpDown) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return false;
    TWinControl* Associate = FUpDown->FAssociate;
    if (!Associate || Watched != WindowWidget(Associate)) return false;
    const auto* Key = static_cast<QKeyEvent*>(Event);
    if (Key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
      return false;
    if (Key->key() != Qt::Key_Up && Key->key() != Qt::Key_Down) return false;
    if (!FUpDown->IsEnabled()) return false;
    TCustomUpDown* UpDown = FUpDown;
    const TUDBtnType Button = Key->key() == Qt::Key_Up ? btNext : btPrev;
    Guarded(UpDown, [UpDown, Button] { UpDown->Step(Button); });
    return true;
  }

 private:
  TCustomUpDown* FUpDown;
};

}  // namespace platform_detail

namespace {

constexpr std::uintptr_t RepeatTimer = 1;
constexpr unsigned FirstRepeatMs = 500;
constexpr unsigned RepeatMs = 100;

// The locale's thousands separator; a comma where the locale has none.
AnsiString ThousandsSeparator() {
  const std::lconv* Conv = std::localeconv();
  if (Conv && Conv->thousands_sep && *Conv->thousands_sep) return Conv->thousands_sep;
  return ",";
}

AnsiString FormatPosition(int Value, bool Thousands) {
  AnsiString Digits = IntToStr(Value < 0 ? -static_cast<std::int64_t>(Value) : Value);
  if (Thousands) {
    const AnsiString Separator = ThousandsSeparator();
    for (int I = static_cast<int>(Digits.size()) - 3; I > 0; I -= 3)
      Digits.insert(static_cast<size_t>(I), Separator);
  }
  return Value < 0 ? "-" + Digits : Digits;
}

}  // namespace

const TClassInfo& TCustomUpDown::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TUDAlignButton>({"udLeft", "udRight"});
    RegisterEnum<TUDOrientation>({"udHorizontal", "udVertical"});
    RegisterEnum<TUDBtnType>({"btNext", "btPrev"});
    using C = TCustomUpDown;
    return TClassBuilder<C>("TCustomUpDown", &TWinControl::StaticClass())
        .Property("AlignButton", &C::AlignButton, &C::SetAlignButton, Default(udRight), Unpublished)
        .Property("Associate", &C::Associate, &C::SetAssociate, Unpublished)
        .Property("ArrowKeys", &C::ArrowKeys, &C::SetArrowKeys, Default(true), Unpublished)
        .Property("Increment", &C::Increment, &C::SetIncrement, Default(1), Unpublished)
        .Property("Max", &C::Max, &C::SetMax, Default(100), Unpublished)
        .Property("Min", &C::Min, &C::SetMin, Default(0), Unpublished)
        .Property("Orientation", &C::Orientation, &C::SetOrientation, Default(udVertical),
                  Unpublished)
        .Property("Position", &C::Position, &C::SetPosition, Default(0), Unpublished)
        .Property("Thousands", &C::Thousands, &C::SetThousands, Default(true), Unpublished)
        .Property("Wrap", &C::Wrap, &C::SetWrap, Default(false), Unpublished)
        .Property("OnChanging", &C::OnChanging, Unpublished)
        .Property("OnClick", &C::OnClick, Unpublished)
        .Build();
  }();
  return Info;
}

TCustomUpDown::TCustomUpDown(TComponent* AOwner) : TWinControl(AOwner) {
  // The arrows step on the press and repeat while held; there is no click of the control.
  FControlStyle = {csCaptureMouse, csOpaque};
  SetBounds(0, 0, 15, 22);
  SetColor(clBtnFace);
}

TCustomUpDown::~TCustomUpDown() {
  FKeys.reset();
  if (FAssociate) {
    FollowAssociate(false);
    FAssociate->RemoveFreeNotification(this);
  }
}

void TCustomUpDown::SetAssociate(TWinControl* Value) {
  if (Value == FAssociate || Value == this) return;
  if (FAssociate) {
    FollowAssociate(false);
    FAssociate->RemoveFreeNotification(this);
  }
  FAssociate = Value;
  if (Value) {
    Value->FreeNotification(this);
    FollowAssociate(true);
  }
  UpdateKeys();
  if (!Value || ComponentState().Contains(csLoading)) return;
  PlaceAtAssociate();
  ShowPosition();
}

void TCustomUpDown::SetAlignButton(TUDAlignButton Value) {
  if (Value == FAlignButton) return;
  FAlignButton = Value;
  if (FAssociate && !ComponentState().Contains(csLoading)) PlaceAtAssociate();
}

void TCustomUpDown::SetMin(int Value) {
  FMin = static_cast<std::int16_t>(Value);
  if (ComponentState().Contains(csLoading)) return;
  FPosition = Clamped(Position());
  ShowPosition();
}

void TCustomUpDown::SetMax(int Value) {
  FMax = static_cast<std::int16_t>(Value);
  if (ComponentState().Contains(csLoading)) return;
  FPosition = Clamped(Position());
  ShowPosition();
}

int TCustomUpDown::Position() const {
  int Typed = 0;
  if (TypedPosition(Typed)) return Typed;
  return FPosition;
}

void TCustomUpDown::SetPosition(int Value) {
  const int Cut = static_cast<std::int16_t>(Value);
  if (ComponentState().Contains(csLoading)) {
    FPosition = Cut;
    return;
  }
  FPosition = Clamped(Cut);
  ShowPosition();
}

void TCustomUpDown::SetOrientation(TUDOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  Invalidate();
}

void TCustomUpDown::SetArrowKeys(bool Value) {
  if (Value == FArrowKeys) return;
  FArrowKeys = Value;
  UpdateKeys();
}

void TCustomUpDown::SetThousands(bool Value) {
  if (Value == FThousands) return;
  FThousands = Value;
  if (!ComponentState().Contains(csLoading)) ShowPosition();
}

bool TCustomUpDown::ArrowPressed(TUDBtnType Button) const {
  return FPress.HeldInside() && FHeldButton == Button;
}

int TCustomUpDown::Clamped(int Value) const { return std::clamp(Value, Low(), High()); }

bool TCustomUpDown::TypedPosition(int& Value) const {
  if (!FAssociate) return false;
  AnsiString Text = FAssociate->Text();
  const AnsiString Separator = ThousandsSeparator();
  for (size_t At = Text.find(Separator); At != AnsiString::npos; At = Text.find(Separator, At))
    Text.erase(At, Separator.size());
  // An empty text is 0, as the window system's up-down reads it.
  long Number = 0;
  if (!Text.empty()) {
    char* End = nullptr;
    Number = std::strtol(Text.c_str(), &End, 10);
    if (*End != '\0' || std::isspace(static_cast<unsigned char>(Text[0]))) return false;
  }
  if (Number < Low() || Number > High()) return false;
  Value = static_cast<int>(Number);
  return true;
}

void TCustomUpDown::FollowAssociate(bool Follow) {
  auto* Edit = dynamic_cast<TCustomEdit*>(FAssociate);
  if (!Edit) return;
  if (!Follow) {
    platform_detail::ClearTextFollower(Edit, this);
    return;
  }
  // Every number in the range that the edit comes to hold becomes the position, so that a text
  // that is none (out of the range, say) leaves the last one that was.
  platform_detail::SetTextFollower(Edit, this, [this] {
    int Typed = 0;
    if (!ComponentState().Contains(csLoading) && TypedPosition(Typed)) FPosition = Typed;
  });
}

void TCustomUpDown::ShowPosition() {
  if (FAssociate) FAssociate->SetText(FormatPosition(FPosition, FThousands));
  NotifyAccessibleChange(this, acValue);
}

void TCustomUpDown::PlaceAtAssociate() {
  const TRect A = FAssociate->BoundsRect();
  const int NewLeft = FAlignButton == udRight ? A.Right : A.Left - Width();
  SetBounds(NewLeft, A.Top, Width(), A.Height());
}

void TCustomUpDown::UpdateKeys() {
  if (FArrowKeys && FAssociate && QCoreApplication::instance()) {
    if (!FKeys) FKeys = std::make_unique<platform_detail::TUpDownKeys>(this);
  } else {
    FKeys.reset();
  }
}

bool TCustomUpDown::CanChange() {
  bool Allow = true;
  OnChanging(this, Allow);
  return Allow;
}

void TCustomUpDown::Click(TUDBtnType Button) { OnClick(this, Button); }

void TCustomUpDown::Step(TUDBtnType Button) {
  // What the user typed in the associate counts.
  const int From = Clamped(Position());
  FPosition = From;
  const int Toward = FMax >= FMin ? 1 : -1;
  int To = From + FIncrement * Toward * (Button == btNext ? 1 : -1);
  if (To < Low() || To > High()) {
    if (FWrap) {
      const int Span = High() - Low() + 1;
      To = Low() + ((To - Low()) % Span + Span) % Span;
    } else {
      To = Clamped(To);
    }
  }
  if (To == From || !CanChange()) return;
  FPosition = To;
  ShowPosition();
  Click(Button);
}

TUDBtnType TCustomUpDown::ArrowAt(int X, int Y) const {
  if (FOrientation == udVertical) return Y < Height() / 2 ? btNext : btPrev;
  return X < Width() / 2 ? btPrev : btNext;
}

void TCustomUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (!FPress.Press(Button, IsEnabled())) return;
  FHeldButton = ArrowAt(X, Y);
  Invalidate();
  SetTimer(Handle(), RepeatTimer, FirstRepeatMs, nullptr);
  Step(FHeldButton);
}

void TCustomUpDown::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  if (FPress.Move(PtInRect(ClientRect(), Point(X, Y)) && ArrowAt(X, Y) == FHeldButton))
    Invalidate();
}

void TCustomUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) StopRepeat();
}

void TCustomUpDown::StopRepeat() {
  if (!FPress.Cancel()) return;
  if (HandleAllocated()) KillTimer(Handle(), RepeatTimer);
  Invalidate();
}

void TCustomUpDown::KeyDown(unsigned short& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (!FArrowKeys || !Shift.Empty() || (Key != VK_UP && Key != VK_DOWN)) return;
  Step(Key == VK_UP ? btNext : btPrev);
  Key = 0;
}

void TCustomUpDown::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = FArrowKeys ? DLGC_WANTARROWS : 0;
      return;
    case WM_TIMER:
      if (Message.WParam != static_cast<std::intptr_t>(RepeatTimer) || !FPress.Held()) return;
      // A press that lost the pointer (to a message box, say) repeats no more.
      if (!MouseCapture()) {
        StopRepeat();
        return;
      }
      SetTimer(Handle(), RepeatTimer, RepeatMs, nullptr);
      if (FPress.HeldInside()) Step(FHeldButton);
      return;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      StopRepeat();
      break;
    case CM_ENABLEDCHANGED:
      if (!Enabled()) StopRepeat();
      break;
    default:
      break;
  }
  TWinControl::Dispatch(Message);
}

void TCustomUpDown::PaintWindow(HDC DC) {
  const bool Vertical = FOrientation == udVertical;
  const int W = Width();
  const int H = Height();
  for (const TUDBtnType Button : {btNext, btPrev}) {
    TRect R;
    unsigned State = 0;
    if (Vertical) {
      R = Button == btNext ? Rect(0, 0, W, H / 2) : Rect(0, H / 2, W, H);
      State = Button == btNext ? DFCS_SCROLLUP : DFCS_SCROLLDOWN;
    } else {
      R = Button == btPrev ? Rect(0, 0, W / 2, H) : Rect(W / 2, 0, W, H);
      State = Button == btNext ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT;
    }
    if (ArrowPressed(Button)) State |= DFCS_PUSHED;
    if (!IsEnabled()) State |= DFCS_INACTIVE;
    DrawFrameControl(DC, R, DFC_SCROLL, State);
  }
}

void TCustomUpDown::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FAssociate) {
    FAssociate = nullptr;
    UpdateKeys();
  }
}

void TCustomUpDown::Loaded() {
  TWinControl::Loaded();
  FPosition = Clamped(FPosition);
  if (!FAssociate) return;
  PlaceAtAssociate();
  ShowPosition();
}

void TCustomUpDown::DestroyWnd() {
  FPress.Cancel();
  TWinControl::DestroyWnd();
}

const TClassInfo& TUpDown::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TUpDown>("TUpDown", &TCustomUpDown::StaticClass())
          .Creatable()
          .Publish({"Left",      "Top",       "Width",       "Height",      "AlignButton",
                    "Anchors",   "Associate", "ArrowKeys",   "Enabled",     "Hint",
                    "Increment", "Max",       "Min",         "Orientation", "ParentShowHint",
                    "PopupMenu", "Position",  "ShowHint",    "TabOrder",    "TabStop",
                    "Thousands", "Visible",   "Wrap",        "OnChanging",  "OnClick",
                    "OnEnter",   "OnExit",    "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TUpDown::TUpDown(TComponent* AOwner) : TCustomUpDown(AOwner) {}

// =============================================================================================
// TProgressBar

const TClassInfo& TProgressBar::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TProgressBarOrientation>({"pbHorizontal", "pbVertical"});
    using C = TProgressBar;
    return TClassBuilder<C>("TProgressBar", &TWinControl::StaticClass())
        .Creatable()
        .Publish({"Left", "Top", "Width", "Height", "Align", "Anchors", "DragKind", "DragMode",
                  "Enabled", "Hint"})
        .Property("Min", &C::Min, &C::SetMin, Default(0))
        .Property("Max", &C::Max, &C::SetMax, Default(100))
        .Property("Orientation", &C::Orientation, &C::SetOrientation, Default(pbHorizontal))
        .Publish({"ParentShowHint", "PopupMenu"})
        .Property("Position", &C::Position, &C::SetPosition, Default(0))
        .Property("Smooth", &C::Smooth, &C::SetSmooth, Default(false))
        .Property("Step", &C::Step, &C::SetStep, Default(10))
        .Publish({"ShowHint", "TabOrder", "TabStop", "Visible", "OnDragDrop", "OnDragOver",
                  "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                  "OnStartDrag"})
        .Build();
  }();
  return Info;
}

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  SetBounds(0, 0, 150, 16);
  SetColor(clBtnFace);
}

TProgressBar::~TProgressBar() = default;

int TProgressBar::Clamped(int Value) const {
  if (Value > FMax) Value = FMax;
  if (Value < FMin) Value = FMin;
  return Value;
}

void TProgressBar::SetMin(int Value) {
  if (Value == FMin) return;
  FMin = Value;
  if (!ComponentState().Contains(csLoading)) FPosition = Clamped(FPosition);
  Invalidate();
}

void TProgressBar::SetMax(int Value) {
  if (Value == FMax) return;
  FMax = Value;
  if (!ComponentState().Contains(csLoading)) FPosition = Clamped(FPosition);
  Invalidate();
}

void TProgressBar::SetPosition(int Value) {
  if (!ComponentState().Contains(csLoading)) Value = Clamped(Value);
  if (Value == FPosition) return;
  FPosition = Value;
  Invalidate();
  NotifyAccessibleChange(this, acValue);
}

void TProgressBar::SetSmooth(bool Value) {
  if (Value == FSmooth) return;
  FSmooth = Value;
  Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  Invalidate();
}

void TProgressBar::StepIt() {
  int Next = FPosition + FStep;
  if (Next > FMax)
    Next = FMin;
  else if (Next < FMin)
    Next = FMax;
  SetPosition(Next);
}

void TProgressBar::StepBy(int Delta) { SetPosition(FPosition + Delta); }

TRect TProgressBar::FilledRect() const {
  TRect Inner = ClientRect();
  InflateRect(Inner, -1, -1);
  const std::int64_t Span = static_cast<std::int64_t>(FMax) - FMin;
  if (Span <= 0 || Inner.Width() <= 0 || Inner.Height() <= 0) return Rect(0, 0, 0, 0);
  const std::int64_t Done = static_cast<std::int64_t>(FPosition) - FMin;
  if (FOrientation == pbHorizontal) {
    const int Right = Inner.Left + static_cast<int>(Done * Inner.Width() / Span);
    return Rect(Inner.Left, Inner.Top, Right, Inner.Bottom);
  }
  const int Top = Inner.Bottom - static_cast<int>(Done * Inner.Height() / Span);
  return Rect(Inner.Left, Top, Inner.Right, Inner.Bottom);
}

void TProgressBar::PaintWindow(HDC DC) {
  TRect Frame = ClientRect();
  DrawEdge(DC, Frame, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  // The bar is opaque, so nothing is erased before it paints: the part past the position is
  // painted too, else the blocks of a higher position would stay when it goes down.
  FillRect(DC, Frame, Color());
  const TRect Filled = FilledRect();
  if (Filled.Width() <= 0 || Filled.Height() <= 0) return;
  if (FSmooth) {
    FillRect(DC, Filled, clHighlight);
    return;
  }
  // Blocks two thirds as long as the bar is thick, two pixels apart; the last one may reach
  // past the position, as the classic bar draws it.
  constexpr int Gap = 2;
  if (FOrientation == pbHorizontal) {
    const int Block = std::max(1, Frame.Height() * 2 / 3);
    for (int X = Frame.Left; X < Filled.Right; X += Block + Gap)
      FillRect(DC, Rect(X, Frame.Top, std::min(X + Block, Frame.Right), Frame.Bottom), clHighlight);
  } else {
    const int Block = std::max(1, Frame.Width() * 2 / 3);
    for (int Y = Frame.Bottom; Y > Filled.Top; Y -= Block + Gap)
      FillRect(DC, Rect(Frame.Left, std::max(Y - Block, Frame.Top), Frame.Right, Y), clHighlight);
  }
}

void TProgressBar::Loaded() {
  TWinControl::Loaded();
  FPosition = Clamped(FPosition);
}

// =============================================================================================
// TToolWindow

namespace {

unsigned OuterEdge(TEdgeStyle Style) {
  return Style == esRaised ? BDR_RAISEDOUTER : Style == esLowered ? BDR_SUNKENOUTER : 0;
}

unsigned InnerEdge(TEdgeStyle Style) {
  return Style == esRaised ? BDR_RAISEDINNER : Style == esLowered ? BDR_SUNKENINNER : 0;
}

}  // namespace

const TClassInfo& TToolWindow::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TEdgeBorder>({"ebLeft", "ebTop", "ebRight", "ebBottom"});
    RegisterEnum<TEdgeStyle>({"esNone", "esRaised", "esLowered"});
    using C = TToolWindow;
    return TClassBuilder<C>("TToolWindow", &TWinControl::StaticClass())
        .Property("EdgeBorders", &C::EdgeBorders, &C::SetEdgeBorders, Default(TEdgeBorders{ebTop}),
                  Unpublished)
        .Property("EdgeInner", &C::EdgeInner, &C::SetEdgeInner, Default(esRaised), Unpublished)
        .Property("EdgeOuter", &C::EdgeOuter, &C::SetEdgeOuter, Default(esLowered), Unpublished)
        .Build();
  }();
  return Info;
}

TToolWindow::TToolWindow(TComponent* AOwner) : TWinControl(AOwner) {}

void TToolWindow::SetEdgeBorders(TEdgeBorders Value) {
  if (Value == FEdgeBorders) return;
  FEdgeBorders = Value;
  Realign();
  AdjustSize();
  Invalidate();
}

void TToolWindow::SetEdgeInner(TEdgeStyle Value) {
  if (Value == FEdgeInner) return;
  FEdgeInner = Value;
  Realign();
  AdjustSize();
  Invalidate();
}

void TToolWindow::SetEdgeOuter(TEdgeStyle Value) {
  if (Value == FEdgeOuter) return;
  FEdgeOuter = Value;
  Realign();
  AdjustSize();
  Invalidate();
}

int TToolWindow::EdgeWidth() const {
  return (FEdgeInner != esNone ? 1 : 0) + (FEdgeOuter != esNone ? 1 : 0);
}

void TToolWindow::AdjustClientRect(TRect& R) const {
  const int E = EdgeWidth();
  if (FEdgeBorders.Contains(ebLeft)) R.Left += E;
  if (FEdgeBorders.Contains(ebTop)) R.Top += E;
  if (FEdgeBorders.Contains(ebRight)) R.Right -= E;
  if (FEdgeBorders.Contains(ebBottom)) R.Bottom -= E;
}

void TToolWindow::PaintWindow(HDC DC) {
  const unsigned Edge = OuterEdge(FEdgeOuter) | InnerEdge(FEdgeInner);
  unsigned Sides = 0;
  if (FEdgeBorders.Contains(ebLeft)) Sides |= BF_LEFT;
  if (FEdgeBorders.Contains(ebTop)) Sides |= BF_TOP;
  if (FEdgeBorders.Contains(ebRight)) Sides |= BF_RIGHT;
  if (FEdgeBorders.Contains(ebBottom)) Sides |= BF_BOTTOM;
  if (Edge == 0 || Sides == 0) return;
  TRect R = ClientRect();
  DrawEdge(DC, R, Edge, Sides);
}

// =============================================================================================
// TToolButton

namespace {

constexpr int SeparatorWidth = 8;
constexpr int DropDownArrowWidth = 12;

}  // namespace

const TClassInfo& TToolButton::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TToolButtonStyle>(
        {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"});
    using C = TToolButton;
    return TClassBuilder<C>("TToolButton", &TGraphicControl::StaticClass())
        .Creatable()
        .Publish({"Left", "Top", "Width", "Height"})
        .Property("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp, Default(false))
        .Publish({"Caption", "DragKind", "DragMode"})
        .Property("Down", &C::Down, &C::SetDown, Default(false))
        .Publish({"Enabled"})
        .Property("Grouped", &C::Grouped, &C::SetGrouped, Default(false))
        .Publish({"Hint"})
        .Property("ImageIndex", &C::ImageIndex, &C::SetImageIndex, Default(-1))
        .Publish({"ParentShowHint", "PopupMenu", "ShowHint"})
        .Property("Style", &C::Style, &C::SetStyle, Default(tbsButton))
        .Publish({"Visible"})
        .Property("Wrap", &C::Wrap, &C::SetWrap, Default(false))
        .Publish({"OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove",
                  "OnMouseUp", "OnStartDrag"})
        .Build();
  }();
  return Info;
}

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // The button raises its click itself, once Down has followed the click.
  FControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() {
  if (TToolBar* Bar = ToolBar()) Bar->RemoveButton(this);
}

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

int TToolButton::Index() const {
  const TToolBar* Bar = ToolBar();
  if (!Bar) return -1;
  const auto& List = Bar->FButtons;
  const auto It = std::find(List.begin(), List.end(), this);
  return It == List.end() ? -1 : static_cast<int>(It - List.begin());
}

void TToolButton::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  if (TToolBar* Old = ToolBar()) Old->RemoveButton(this);
  TGraphicControl::SetParent(AParent);
  if (TToolBar* Bar = ToolBar()) Bar->InsertButton(this);
}

void TToolButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TToolBar* Bar = ToolBar();
  const bool Placing = Bar && !Bar->FLayingOut && !ComponentState().Contains(csLoading);
  const bool Moved = ALeft != Left();
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!Placing) return;
  if (Moved)
    Bar->MoveButton(this, ALeft);
  else
    Bar->ButtonsChanged();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  if (IsSeparator()) FDown = false;
  if (IsSeparator() && !ComponentState().Contains(csLoading)) SetWidth(SeparatorWidth);
  if (TToolBar* Bar = ToolBar()) Bar->ButtonsChanged();
  Invalidate();
}

std::vector<TToolButton*> TToolButton::Group() {
  TToolBar* Bar = ToolBar();
  if (!Bar || FStyle != tbsCheck || !FGrouped) return {this};
  const auto& List = Bar->FButtons;
  auto InGroup = [](const TToolButton* B) { return B->FStyle == tbsCheck && B->FGrouped; };
  const auto Here = std::find(List.begin(), List.end(), this);
  auto First = Here;
  while (First != List.begin() && InGroup(*(First - 1))) --First;
  auto Last = Here;
  while (Last + 1 != List.end() && InGroup(*(Last + 1))) ++Last;
  return std::vector<TToolButton*>(First, Last + 1);
}

void TToolButton::SetDown(bool Value) {
  if (IsSeparator()) Value = false;
  if (Value == FDown) return;
  FDown = Value;
  if (Value)
    for (TToolButton* Other : Group())
      if (Other != this && Other->FDown) {
        Other->FDown = false;
        Other->Invalidate();
        NotifyAccessibleChange(Other, acState);
      }
  Invalidate();
  NotifyAccessibleChange(this, acState);
}

void TToolButton::SetGrouped(bool Value) {
  if (Value == FGrouped) return;
  FGrouped = Value;
  // One button at most of a group is down: this one keeps its state.
  if (Value && FDown) {
    FDown = false;
    SetDown(true);
  }
}

void TToolButton::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Invalidate();
}

void TToolButton::SetWrap(bool Value) {
  if (Value == FWrap) return;
  FWrap = Value;
  if (TToolBar* Bar = ToolBar()) Bar->ButtonsChanged();
}

void TToolButton::TextChanged() {
  TGraphicControl::TextChanged();
  if (TToolBar* Bar = ToolBar(); Bar && Bar->ShowCaptions()) Bar->ButtonsChanged();
}

void TToolButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      const bool Inside = Message.Msg == CM_MOUSEENTER;
      if (Inside != FMouseInControl) {
        FMouseInControl = Inside;
        if (TToolBar* Bar = ToolBar(); Bar && Bar->Flat() && IsEnabled()) Invalidate();
      }
      break;
    }
    case CM_ENABLEDCHANGED:
      if (!Enabled()) FPress.Cancel();
      break;
    case CM_VISIBLECHANGED:
      if (TToolBar* Bar = ToolBar()) Bar->ButtonsChanged();
      break;
    default:
      break;
  }
  TGraphicControl::Dispatch(Message);
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (FPress.Press(Button, IsEnabled() && !IsSeparator())) Invalidate();
}

void TToolButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (FPress.Move(PtInRect(ClientRect(), Point(X, Y)))) Invalidate();
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FPress.Release(Button)) return;
  const bool Clicked = PtInRect(ClientRect(), Point(X, Y));
  if (Clicked && FStyle == tbsCheck) {
    if (!FGrouped)
      SetDown(!FDown);
    else if (!FDown)
      SetDown(true);
    else if (FAllowAllUp)
      SetDown(false);
  }
  Invalidate();
  if (Clicked) Click();
}

void TToolButton::Paint() {
  TCanvas* C = Canvas();
  HDC DC = C->Handle();
  const TRect Face = ClientRect();
  TToolBar* Bar = ToolBar();
  const bool Flat = Bar && Bar->Flat();
  if (IsSeparator()) {
    // A line down the middle: always for a divider, on a flat bar for a separator.
    if (FStyle == tbsDivider || Flat) {
      const int X = Face.Width() / 2 - 1;
      TRect Line = Rect(X, Face.Top + 1, X + 2, Face.Bottom - 1);
      DrawEdge(DC, Line, EDGE_ETCHED, BF_LEFT);
    }
    return;
  }
  const bool Enabled = IsEnabled();
  const bool Sunken = Pressed();
  if (!Flat) {
    TRect R = Face;
    DrawFrameControl(DC, R, DFC_BUTTON, DFCS_BUTTONPUSH | (Sunken ? DFCS_PUSHED : 0u));
  }
  if (FDown && !FPress.HeldInside()) {
    // A button that stays down shows a checkered face, as the classic look has it.
    TRect Inner = Face;
    InflateRect(Inner, -2, -2);
    PaintDownPattern(C, Inner);
  }
  if (Flat) PaintFlatEdge(C, Face, Sunken, FMouseInControl && Enabled);

  // The picture, and under it the caption when the bar shows captions.
  TRect Content = Face;
  if (FStyle == tbsDropDown) Content.Right -= DropDownArrowWidth;
  TImageList* Images = Bar ? Bar->Images() : nullptr;
  const bool HasImage = Images && FImageIndex >= 0 && FImageIndex < Images->Count();
  const bool HasCaption = Bar && Bar->ShowCaptions() && !Caption().empty();
  const int IW = HasImage ? Images->Width() : 0;
  const int IH = HasImage ? Images->Height() : 0;
  C->SetFont(Font());
  const AnsiString Text = StripHotkey(Caption());
  const TSize TextSize = HasCaption ? C->TextExtent(Text) : TSize{0, 0};
  const int Total = IH + (HasImage && HasCaption ? 1 : 0) + TextSize.cy;
  int Y = Content.Top + (Content.Height() - Total) / 2;
  const int Shift = Sunken ? 1 : 0;
  if (HasImage) {
    Images->Draw(C, Content.Left + (Content.Width() - IW) / 2 + Shift, Y + Shift, FImageIndex,
                 Enabled);
    Y += IH + 1;
  }
  if (HasCaption) {
    C->Brush()->SetStyle(bsClear);
    if (!Enabled) C->Font()->SetColor(clGrayText);
    C->TextOut(Content.Left + (Content.Width() - TextSize.cx) / 2 + Shift, Y + Shift, Text);
  }
  if (FStyle == tbsDropDown) {
    // The arrow of the drop-down part, behind a line.
    const int AX = Content.Right;
    TRect Line = Rect(AX, Face.Top + 3, AX + 2, Face.Bottom - 3);
    DrawEdge(DC, Line, EDGE_ETCHED, BF_LEFT);
    const int CX = AX + DropDownArrowWidth / 2 + Shift;
    const int CY = Face.Top + Face.Height() / 2 + Shift;
    const TColor Ink = Enabled ? clBtnText : clGrayText;
    C->Pen()->SetColor(Ink);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Ink);
    C->Polygon({Point(CX - 2, CY - 1), Point(CX + 2, CY - 1), Point(CX, CY + 1)});
  }
}

// =============================================================================================
// TToolBar

const TClassInfo& TToolBar::StaticClass() {
  static const TClassInfo Info = [] {
    using C = TToolBar;
    return TClassBuilder<C>("TToolBar", &TToolWindow::StaticClass())
        .Creatable()
        .Publish({"Left", "Top", "Width", "Height"})
        .Publish("Align", Default(alTop))
        .Publish({"Anchors", "AutoSize"})
        .Property("ButtonHeight", &C::ButtonHeight, &C::SetButtonHeight, Default(22))
        .Property("ButtonWidth", &C::ButtonWidth, &C::SetButtonWidth, Default(23))
        .Publish({"Caption", "Color"})
        .Publish("Color", Default(clBtnFace))
        .Publish({"DragKind", "DragMode", "EdgeBorders", "EdgeInner", "EdgeOuter", "Enabled"})
        .Property("Flat", &C::Flat, &C::SetFlat, Default(false))
        .Publish({"Font", "Hint"})
        .Property("Images", &C::Images, &C::SetImages)
        .Property("Indent", &C::Indent, &C::SetIndent, Default(0))
        .Publish({"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"})
        .Property("ShowCaptions", &C::ShowCaptions, &C::SetShowCaptions, Default(false))
        .Publish({"ShowHint", "TabOrder", "TabStop", "Visible"})
        .Property("Wrapable", &C::Wrapable, &C::SetWrapable, Default(true))
        .Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove",
                  "OnMouseUp", "OnResize"})
        .Build();
  }();
  return Info;
}

TToolBar::TToolBar(TComponent* AOwner) : TToolWindow(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csSetCaption};
  SetBounds(0, 0, 150, 29);
  SetColor(clBtnFace);
  SetAlign(alTop);
}

TToolBar::~TToolBar() {
  if (FImages) FImages->RemoveFreeNotification(this);
}

TToolButton* TToolBar::Buttons(int Index) const {
  if (Index < 0 || Index >= ButtonCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FButtons[static_cast<size_t>(Index)];
}

void TToolBar::SetButtonWidth(int Value) {
  if (Value < 1 || Value == FButtonWidth) return;
  FButtonWidth = Value;
  ButtonsChanged();
}

void TToolBar::SetButtonHeight(int Value) {
  if (Value < 1 || Value == FButtonHeight) return;
  FButtonHeight = Value;
  ButtonsChanged();
}

void TToolBar::SetImages(TImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  ButtonsChanged();
}

void TToolBar::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TToolBar::SetShowCaptions(bool Value) {
  if (Value == FShowCaptions) return;
  FShowCaptions = Value;
  ButtonsChanged();
}

void TToolBar::SetWrapable(bool Value) {
  if (Value == FWrapable) return;
  FWrapable = Value;
  ButtonsChanged();
}

void TToolBar::SetIndent(int Value) {
  if (Value == FIndent) return;
  FIndent = Value;
  ButtonsChanged();
}

TSize TToolBar::ButtonSize() const {
  const int IW = FImages ? FImages->Width() : 16;
  const int IH = FImages ? FImages->Height() : 16;
  int W = std::max(FButtonWidth, IW + 7);
  int H = std::max(FButtonHeight, IH + 6);
  if (FShowCaptions) {
    const QFontMetrics Metrics(platform_detail::ToQFont(*Font()));
    int TextWidth = 0;
    for (const TToolButton* B : FButtons)
      if (!B->IsSeparator())
        TextWidth =
            std::max(TextWidth, static_cast<int>(Metrics.horizontalAdvance(
                                    platform_detail::ToQString(StripHotkey(B->Caption())))));
    W = std::max(W, TextWidth + 8);
    H = std::max(H, IH + Metrics.height() + 8);
  }
  return TSize{W, H};
}

void TToolBar::InsertButton(TToolButton* Button) {
  if (std::find(FButtons.begin(), FButtons.end(), Button) != FButtons.end()) return;
  FButtons.push_back(Button);
  ButtonsChanged();
}

void TToolBar::RemoveButton(TToolButton* Button) {
  const auto It = std::find(FButtons.begin(), FButtons.end(), Button);
  if (It == FButtons.end()) return;
  FButtons.erase(It);
  if (!ComponentState().Contains(csDestroying)) ButtonsChanged();
}

void TToolBar::MoveButton(TToolButton* Button, int ALeft) {
  FButtons.erase(std::find(FButtons.begin(), FButtons.end(), Button));
  // Before the first button that starts at or after the new left edge; else at the end.
  auto At = std::find_if(FButtons.begin(), FButtons.end(),
                         [ALeft](const TToolButton* B) { return B->Left() >= ALeft; });
  FButtons.insert(At, Button);
  ButtonsChanged();
}

void TToolBar::ButtonsChanged() {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  Realign();
  AdjustSize();
  Invalidate();
}

void TToolBar::LayoutButtons() {
  TRect R = ClientRect();
  AdjustClientRect(R);
  const TSize Size = ButtonSize();
  // A bar that takes its width from its buttons has nothing to wrap.
  const bool OwnWidth =
      AutoSize() && (Align() == alNone || Align() == alLeft || Align() == alRight);
  const int RowStart = R.Left + FIndent;
  int X = RowStart;
  int Y = R.Top;
  bool RowEmpty = true;
  FLayingOut = true;
  const TScopeExit Done([this] { FLayingOut = false; });
  for (TToolButton* B : FButtons) {
    if (!B->Visible()) continue;
    int W = Size.cx;
    if (B->IsSeparator()) W = B->Width();
    if (B->Style() == tbsDropDown) W += DropDownArrowWidth;
    if (FWrapable && !OwnWidth && !RowEmpty && X + W > R.Right) {
      X = RowStart;
      Y += Size.cy;
    }
    B->TGraphicControl::SetBounds(X, Y, W, Size.cy);
    X += W;
    RowEmpty = false;
    if (B->Wrap()) {
      X = RowStart;
      Y += Size.cy;
      RowEmpty = true;
    }
  }
}

TPoint TToolBar::ContentExtent() const {
  TRect R = ClientRect();
  AdjustClientRect(R);
  TPoint Extent = Point(R.Left + FIndent, R.Top);
  for (const TToolButton* B : FButtons) {
    if (!B->Visible()) continue;
    Extent.x = std::max(Extent.x, B->Left() + B->Width());
    Extent.y = std::max(Extent.y, B->Top() + B->Height());
  }
  return Extent;
}

void TToolBar::AlignControls(TControl* AControl, TRect& Rect) {
  LayoutButtons();
  TToolWindow::AlignControls(AControl, Rect);
}

bool TToolBar::CanAutoSize(int& NewWidth, int& NewHeight) {
  LayoutButtons();
  const TPoint Extent = ContentExtent();
  const TRect Full = ClientRect();
  TRect Inner = Full;
  AdjustClientRect(Inner);
  if (Align() == alNone || Align() == alLeft || Align() == alRight)
    NewWidth = Extent.x + (Full.Right - Inner.Right);
  if (Align() == alNone || Align() == alTop || Align() == alBottom)
    NewHeight = Extent.y + (Full.Bottom - Inner.Bottom);
  return true;
}

void TToolBar::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  // The buttons in their order on the bar, which is the order a layout gives them back in.
  for (TToolButton* B : FButtons)
    if (B->Owner() == Root) Proc(B);
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    const bool Button = std::find(FButtons.begin(), FButtons.end(), C) != FButtons.end();
    if (!Button && C->Owner() == Root) Proc(C);
  }
  TComponent::GetChildren(Proc, Root);
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TToolWindow::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    ButtonsChanged();
  }
}

void TToolBar::Loaded() {
  TToolWindow::Loaded();
  ButtonsChanged();
}

void TToolBar::Resize() {
  // A narrower or wider bar may have another number of rows.
  AdjustSize();
  TToolWindow::Resize();
}

// =============================================================================================
// TPageControl

namespace {

// The classic tab: text padded by 6 pixels on each side, rows 7 pixels taller than the text,
// 2 pixels of room above them for the active tab, which stands out by 2 pixels on each side.
constexpr int TabPadding = 6;
constexpr int TabsTop = 2;
constexpr int ActiveRise = 2;
constexpr int PageInset = 4;

}  // namespace

const TClassInfo& TPageControl::StaticClass() {
  static const TClassInfo Info = [] {
    using C = TPageControl;
    return TClassBuilder<C>("TPageControl", &TWinControl::StaticClass())
        .Creatable()
        .Publish({"Left", "Top", "Width", "Height"})
        .Property("ActivePage", &C::ActivePage, &C::SetActivePage)
        .Publish({"Align", "Anchors", "DragKind", "DragMode", "Enabled", "Font", "Hint"})
        .Property("MultiLine", &C::MultiLine, &C::SetMultiLine, Default(false))
        .Publish({"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"})
        .Publish("TabStop", Default(true))
        .Publish({"Visible"})
        .Property("OnChange", &C::OnChange)
        .Property("OnChanging", &C::OnChanging)
        .Publish({"OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"})
        .Build();
  }();
  return Info;
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csSetCaption};
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
  SetColor(clBtnFace);
}

TPageControl::~TPageControl() {
  // The sheets may outlive the page control (their owner destroys them): they forget it.
  for (TTabSheet* Page : FPages) Page->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FPages[static_cast<size_t>(Index)];
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  if (Page && Page->FPageControl != this) return;
  ShowPage(Page);
}

int TPageControl::ActivePageIndex() const {
  const auto It = std::find(FPages.begin(), FPages.end(), FActivePage);
  return It == FPages.end() ? -1 : static_cast<int>(It - FPages.begin());
}

void TPageControl::SetActivePageIndex(int Index) {
  SetActivePage(Index >= 0 && Index < PageCount() ? FPages[static_cast<size_t>(Index)] : nullptr);
}

void TPageControl::SetMultiLine(bool Value) {
  if (Value == FMultiLine) return;
  FMultiLine = Value;
  FFirstTab = 0;
  ScrollToActive();
  TabsChanged();
}

std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
  std::vector<TTabSheet*> Tabs;
  for (TTabSheet* Page : FPages)
    if (Page->TabVisible()) Tabs.push_back(Page);
  return Tabs;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* Current, bool GoForward,
                                      bool CheckTabVisible) const {
  const int Count = PageCount();
  if (Count == 0) return nullptr;
  int Start = -1;
  for (int I = 0; I < Count; ++I)
    if (FPages[static_cast<size_t>(I)] == Current) Start = I;
  if (Start < 0) Start = GoForward ? Count - 1 : 0;
  int I = Start;
  for (int Step = 0; Step < Count; ++Step) {
    I = GoForward ? (I + 1) % Count : (I + Count - 1) % Count;
    TTabSheet* Page = FPages[static_cast<size_t>(I)];
    if (!CheckTabVisible || Page->TabVisible()) return Page;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
  TTabSheet* Page = FindNextPage(FActivePage, GoForward, CheckTabVisible);
  if (Page && Page != FActivePage) ChangeByUser(Page);
}

bool TPageControl::CanChange() {
  bool Allow = true;
  OnChanging(this, Allow);
  return Allow;
}

void TPageControl::Change() { OnChange(this); }

bool TPageControl::ChangeByUser(TTabSheet* Page) {
  if (!CanChange()) return false;
  SetActivePage(Page);
  Change();
  return true;
}

void TPageControl::ShowPage(TTabSheet* Page) {
  if (Page == FActivePage) return;
  TTabSheet* Old = FActivePage;
  TCustomForm* Form = GetParentForm(this);
  TWinControl* Focus = Form ? Form->ActiveControl() : nullptr;
  const bool FocusInOld = Old && Focus && Old->ContainsControl(Focus);
  FActivePage = Page;
  if (Page) {
    Page->BringToFront();
    Page->SetVisible(true);
  }
  // The focus leaves a page that is put away for the tabs, not for some other control.
  if (FocusInOld && CanFocus()) SetFocus();
  if (Old) Old->SetVisible(false);
  ScrollToActive();
  TabsChanged();
  if (Page && Page->TabIndex() >= 0) NotifyAccessibleChange(this, acSelection, Page->TabIndex());
  if (Old) Old->OnHide(Old);
  if (Page) Page->OnShow(Page);
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  if (!FActivePage && Page->TabVisible())
    ShowPage(Page);
  else
    Page->SetVisible(false);
  TabsChanged();
  NotifyAccessibleChange(this, acStructure);
}

void TPageControl::RemovePage(TTabSheet* Page) {
  const auto It = std::find(FPages.begin(), FPages.end(), Page);
  if (It == FPages.end()) return;
  TTabSheet* Next = nullptr;
  if (Page == FActivePage && !ComponentState().Contains(csDestroying)) {
    Next = FindNextPage(Page, true, true);
    if (Next == Page) Next = nullptr;
  }
  FPages.erase(It);
  Page->FPageControl = nullptr;
  if (Page == FActivePage) {
    if (Next)
      ShowPage(Next);
    else
      FActivePage = nullptr;
  }
  FFirstTab = std::clamp(FFirstTab, 0, std::max(0, static_cast<int>(VisibleTabs().size()) - 1));
  TabsChanged();
  NotifyAccessibleChange(this, acStructure);
}

void TPageControl::TabsChanged() {
  if (ComponentState().Contains(csDestroying)) return;
  Invalidate();
  Realign();
}

TPageControl::TTabLayout TPageControl::Layout() const {
  TTabLayout L;
  const QFontMetrics Metrics(platform_detail::ToQFont(*Font()));
  L.RowHeight = Metrics.height() + 7;
  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  std::vector<int> Widths;
  for (const TTabSheet* Page : Tabs)
    Widths.push_back(
        Metrics.horizontalAdvance(platform_detail::ToQString(StripHotkey(Page->Caption()))) +
        2 * TabPadding);
  const int Left = ActiveRise;
  const int Right = Width() - ActiveRise;

  if (FMultiLine) {
    // Rows filled from the left; then each row but a lone one stretched to the full width.
    std::vector<std::vector<size_t>> Rows(1);
    int X = Left;
    for (size_t I = 0; I < Tabs.size(); ++I) {
      if (!Rows.back().empty() && X + Widths[I] > Right) {
        Rows.emplace_back();
        X = Left;
      }
      Rows.back().push_back(I);
      X += Widths[I];
    }
    L.Rows = static_cast<int>(Rows.size());
    // The row of the active tab lies next to the page; the rows after it come first.
    size_t ActiveRow = Rows.size() - 1;
    for (size_t R = 0; R < Rows.size(); ++R)
      for (size_t I : Rows[R])
        if (Tabs[I] == FActivePage) ActiveRow = R;
    for (size_t V = 0; V < Rows.size(); ++V) {
      const std::vector<size_t>& Row = Rows[(ActiveRow + 1 + V) % Rows.size()];
      int Used = 0;
      for (size_t I : Row) Used += Widths[I];
      const int Extra = Rows.size() > 1 ? std::max(0, Right - Left - Used) : 0;
      const int Y = TabsTop + static_cast<int>(V) * L.RowHeight;
      X = Left;
      for (size_t K = 0; K < Row.size(); ++K) {
        const int Share = Extra * static_cast<int>(K + 1) / static_cast<int>(Row.size()) -
                          Extra * static_cast<int>(K) / static_cast<int>(Row.size());
        const int W = Widths[Row[K]] + Share;
        L.Tabs.push_back({Tabs[Row[K]], Rect(X, Y, X + W, Y + L.RowHeight)});
        X += W;
      }
    }
    return L;
  }

  int Total = 0;
  for (int W : Widths) Total += W;
  L.Scrolls = Total > Right - Left && Tabs.size() > 1;
  int End = Right;
  if (L.Scrolls) {
    const int Size = L.RowHeight - 2;
    L.RightArrow = Bounds(Width() - ActiveRise - Size, TabsTop, Size, Size);
    L.LeftArrow = Bounds(L.RightArrow.Left - Size, TabsTop, Size, Size);
    End = L.LeftArrow.Left;
  }
  int X = Left;
  for (size_t I = L.Scrolls ? static_cast<size_t>(FFirstTab) : 0; I < Tabs.size() && X < End; ++I) {
    L.Tabs.push_back({Tabs[I], Rect(X, TabsTop, X + Widths[I], TabsTop + L.RowHeight)});
    X += Widths[I];
  }
  return L;
}

int TPageControl::TabsBottom() const {
  const TTabLayout L = Layout();
  return TabsTop + L.Rows * L.RowHeight;
}

TRect TPageControl::DisplayRect() const {
  const int Top = TabsBottom() + PageInset;
  return Rect(PageInset, Top, std::max(PageInset, Width() - PageInset),
              std::max(Top, Height() - PageInset));
}

void TPageControl::AdjustClientRect(TRect& R) const {
  const TRect Display = DisplayRect();
  IntersectRect(R, R, Display);
}

TTabSheet* TPageControl::PageAt(int X, int Y) const {
  const TTabLayout L = Layout();
  const TPoint P = Point(X, Y);
  if (L.Scrolls && X >= L.LeftArrow.Left) return nullptr;
  // The active tab stands out over its neighbours.
  for (const TTabPlace& T : L.Tabs) {
    if (T.Page != FActivePage) continue;
    TRect R = T.Rect;
    R.Left -= ActiveRise;
    R.Right += ActiveRise;
    R.Top -= ActiveRise;
    if (PtInRect(R, P)) return T.Page;
  }
  for (const TTabPlace& T : L.Tabs)
    if (PtInRect(T.Rect, P)) return T.Page;
  return nullptr;
}

TRect TPageControl::TabRect(TTabSheet* Page) const {
  for (const TTabPlace& T : Layout().Tabs)
    if (T.Page == Page) return T.Rect;
  return Rect(0, 0, 0, 0);
}

void TPageControl::ScrollToActive() {
  if (FMultiLine || !FActivePage) return;
  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  const auto It = std::find(Tabs.begin(), Tabs.end(), FActivePage);
  if (It == Tabs.end()) return;
  const int Active = static_cast<int>(It - Tabs.begin());
  if (Active < FFirstTab) FFirstTab = Active;
  for (;;) {
    const TTabLayout L = Layout();
    if (!L.Scrolls || FFirstTab >= Active) break;
    const TRect R = TabRect(FActivePage);
    if (R.Right > R.Left && R.Right <= L.LeftArrow.Left) break;
    ++FFirstTab;
  }
}

void TPageControl::PaintWindow(HDC DC) {
  TCanvas* C = platform_detail::CanvasOf(DC);
  QPainter* Painter = platform_detail::PainterOf(DC);
  if (!C || !Painter) return;
  const TTabLayout L = Layout();
  const int Bottom = TabsTop + L.Rows * L.RowHeight;
  TRect Frame = Rect(0, Bottom, Width(), Height());
  DrawEdge(DC, Frame, EDGE_RAISED, BF_RECT);

  Painter->save();
  if (L.Scrolls) Painter->setClipRect(QRect(0, 0, L.LeftArrow.Left, Height()));
  C->SetFont(Font());
  const bool Enabled = IsEnabled();
  auto DrawTab = [&](const TTabPlace& T, bool Active) {
    TRect R = T.Rect;
    if (Active) {
      R.Left -= ActiveRise;
      R.Right += ActiveRise;
      R.Top -= ActiveRise;
      R.Bottom += 2;  // over the page's top edge, so that the tab opens into the page
    }
    FillRect(DC, R, Color());
    TRect Edge = R;
    DrawEdge(DC, Edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    // Cut corners.
    C->SetPixel(R.Left, R.Top, Color());
    C->SetPixel(R.Right - 1, R.Top, Color());
    const AnsiString Text = StripHotkey(T.Page->Caption());
    const TSize Size = C->TextExtent(Text);
    const int X = R.Left + (R.Width() - Size.cx) / 2;
    const int Y = T.Rect.Top + (L.RowHeight - Size.cy) / 2 - (Active ? 1 : 0);
    C->Brush()->SetStyle(bsClear);
    if (Enabled && T.Page->Enabled()) {
      C->Font()->SetColor(Font()->Color());
      C->TextOut(X, Y, Text);
    } else {
      C->Font()->SetColor(clBtnHighlight);
      C->TextOut(X + 1, Y + 1, Text);
      C->Font()->SetColor(clBtnShadow);
      C->TextOut(X, Y, Text);
    }
    if (Active && Focused()) {
      TRect Mark = Rect(X - 3, Y - 1, X + Size.cx + 3, Y + Size.cy + 1);
      IntersectRect(Mark, Mark, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2));
      DrawFocusRect(DC, Mark);
    }
  };
  for (const TTabPlace& T : L.Tabs)
    if (T.Page != FActivePage) DrawTab(T, false);
  for (const TTabPlace& T : L.Tabs)
    if (T.Page == FActivePage) DrawTab(T, true);
  Painter->restore();

  if (L.Scrolls) {
    const std::vector<TTabSheet*> Tabs = VisibleTabs();
    const bool LastShown = !L.Tabs.empty() && L.Tabs.back().Page == Tabs.back() &&
                           L.Tabs.back().Rect.Right <= L.LeftArrow.Left;
    TRect Left = L.LeftArrow;
    TRect Right = L.RightArrow;
    DrawFrameControl(DC, Left, DFC_SCROLL, DFCS_SCROLLLEFT | (FFirstTab == 0 ? DFCS_INACTIVE : 0u));
    DrawFrameControl(DC, Right, DFC_SCROLL, DFCS_SCROLLRIGHT | (LastShown ? DFCS_INACTIVE : 0u));
  }
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !IsEnabled()) return;
  const TTabLayout L = Layout();
  const TPoint P = Point(X, Y);
  if (L.Scrolls && PtInRect(L.LeftArrow, P)) {
    if (FFirstTab > 0) --FFirstTab;
    Invalidate();
    return;
  }
  if (L.Scrolls && PtInRect(L.RightArrow, P)) {
    const std::vector<TTabSheet*> Tabs = VisibleTabs();
    const bool LastShown = !L.Tabs.empty() && L.Tabs.back().Page == Tabs.back() &&
                           L.Tabs.back().Rect.Right <= L.LeftArrow.Left;
    if (!LastShown) ++FFirstTab;
    Invalidate();
    return;
  }
  TTabSheet* Page = PageAt(X, Y);
  if (!Page) return;
  if (CanFocus()) SetFocus();
  if (Page != FActivePage) ChangeByUser(Page);
}

void TPageControl::KeyDown(unsigned short& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (!Shift.Empty()) return;
  if (Key != VK_LEFT && Key != VK_UP && Key != VK_RIGHT && Key != VK_DOWN) return;
  // The arrows go to the neighbouring tab, without going round.
  const std::vector<TTabSheet*> Tabs = VisibleTabs();
  const auto It = std::find(Tabs.begin(), Tabs.end(), FActivePage);
  if (It != Tabs.end()) {
    const bool Forward = Key == VK_RIGHT || Key == VK_DOWN;
    if (Forward && It + 1 != Tabs.end()) ChangeByUser(*(It + 1));
    if (!Forward && It != Tabs.begin()) ChangeByUser(*(It - 1));
  }
  Key = 0;
}

void TPageControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS;
      return;
    case CM_DIALOGKEY: {
      const auto Key = static_cast<unsigned short>(Message.WParam);
      const TShiftState Shift = KeyDataToShiftState(Message.LParam);
      TCustomForm* Form = GetParentForm(this);
      const bool FocusWithin =
          Form && Form->ActiveControl() && ContainsControl(Form->ActiveControl());
      if (Key == VK_TAB && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && FocusWithin) {
        SelectNextPage(!Shift.Contains(ssShift));
        Message.Result = 1;
        return;
      }
      break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate();
      break;
    case CM_FONTCHANGED:
      TWinControl::Dispatch(Message);
      TabsChanged();
      return;
    default:
      break;
  }
  TWinControl::Dispatch(Message);
}

void TPageControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  // The sheets in page order, which is the order a layout gives them back in.
  for (TTabSheet* Page : FPages)
    if (Page->Owner() == Root) Proc(Page);
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    const bool Page = std::find(FPages.begin(), FPages.end(), C) != FPages.end();
    if (!Page && C->Owner() == Root) Proc(C);
  }
  TComponent::GetChildren(Proc, Root);
}

void TPageControl::Loaded() {
  TWinControl::Loaded();
  if (!FActivePage) ShowPage(FindNextPage(nullptr, true, true));
}

// =============================================================================================
// TTabSheet

const TClassInfo& TTabSheet::StaticClass() {
  static const TClassInfo Info = [] {
    using C = TTabSheet;
    return TClassBuilder<C>("TTabSheet", &TWinControl::StaticClass())
        .Creatable()
        .Publish({"Caption", "DragMode", "Enabled", "Font", "Hint", "ParentFont", "ParentShowHint",
                  "PopupMenu", "ShowHint"})
        .Property("TabVisible", &C::TabVisible, &C::SetTabVisible, Default(true))
        .Publish({"OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"})
        .Property("OnHide", &C::OnHide)
        .Property("OnShow", &C::OnShow)
        .Build();
  }();
  return Info;
}

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle << csAcceptsControls;
  SetVisible(false);
  SetAlign(alClient);
  SetParentColor(true);
}

TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  if (FPageControl) FPageControl->RemovePage(this);
  TWinControl::SetParent(AParent);
  if (auto* Pages = dynamic_cast<TPageControl*>(AParent)) Pages->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& Pages = FPageControl->FPages;
  return static_cast<int>(std::find(Pages.begin(), Pages.end(), this) - Pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
  if (!FPageControl) return;
  auto& Pages = FPageControl->FPages;
  Value = std::clamp(Value, 0, static_cast<int>(Pages.size()) - 1);
  Pages.erase(std::find(Pages.begin(), Pages.end(), this));
  Pages.insert(Pages.begin() + Value, this);
  FPageControl->TabsChanged();
}

void TTabSheet::SetTabVisible(bool Value) {
  if (Value == FTabVisible) return;
  FTabVisible = Value;
  if (!FPageControl) return;
  if (!Value && FPageControl->FActivePage == this) {
    TTabSheet* Next = FPageControl->FindNextPage(this, true, true);
    FPageControl->ShowPage(Next == this ? nullptr : Next);
  } else if (Value && !FPageControl->FActivePage) {
    FPageControl->ShowPage(this);
  }
  FPageControl->ScrollToActive();
  FPageControl->TabsChanged();
}

int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  const std::vector<TTabSheet*> Tabs = FPageControl->VisibleTabs();
  return static_cast<int>(std::find(Tabs.begin(), Tabs.end(), this) - Tabs.begin());
}

void TTabSheet::TextChanged() {
  TWinControl::TextChanged();
  if (FPageControl) FPageControl->TabsChanged();
}

// =============================================================================================
// Registration

void RegisterComCtrlsClasses() {
  RegisterClasses({&TRichEdit::StaticClass(), &TUpDown::StaticClass(), &TProgressBar::StaticClass(),
                   &TToolBar::StaticClass(), &TToolButton::StaticClass(),
                   &TPageControl::StaticClass(), &TTabSheet::StaticClass()});
}
