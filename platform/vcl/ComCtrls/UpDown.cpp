// The up-down: its position between Min and Max, its associate, the arrows that step and repeat
// while held, and the arrow keys.

#include "platform/vcl/ComCtrls/UpDown.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/WinApi.h"

// =============================================================================================
// TCustomUpDown / TUpDown

namespace platform_detail {

// Steps an up-down when the up and down keys reach its associate's window, which the up-down
// does not own: it watches the keys on their way there.
class TUpDownKeys final : public QObject {
 public:
  // The filter is installed on the application object, not on the associate's widget, so it needs
  // no reinstalling when that widget is created late or replaced; eventFilter looks the widget up
  // afresh. UpdateKeys creates and deletes this object, and the QObject destructor takes the
  // filter out again.
  explicit TUpDownKeys(TCustomUpDown* AUpDown) : FUpDown(AUpDown) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return false;
    TWinControl* Associate = FUpDown->FAssociate;
    // An associate without a window yet gives a null widget, which matches no watched object.
    if (!Associate || Watched != WindowWidget(Associate)) return false;
    const auto* Key = static_cast<QKeyEvent*>(Event);
    if (Key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
      return false;
    if (Key->key() != Qt::Key_Up && Key->key() != Qt::Key_Down) return false;
    if (!FUpDown->IsEnabled()) return false;
    // The lambda holds the up-down, not this filter: a handler run by Step may call
    // SetArrowKeys(false), which deletes the filter while the step is still going on.
    TCustomUpDown* UpDown = FUpDown;
    const TUDBtnType Button = Key->key() == Qt::Key_Up ? btNext : btPrev;
    // An exception from OnChanging or OnClick goes to the application's handler here instead of
    // passing through Qt's event delivery.
    Guarded(UpDown, [UpDown, Button] { UpDown->Step(Button); });
    // The key is swallowed even when the position could not move, so the caret of an edit stays
    // put.
    return true;
  }

 private:
  TCustomUpDown* FUpDown;
};

}  // namespace platform_detail

namespace {

// MouseDown starts the timer with the long first delay; each accepted tick sets it again with the
// short one.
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
  // Widened before the negation, since the lowest int has no positive counterpart in int.
  AnsiString Digits = IntToStr(Value < 0 ? -static_cast<std::int64_t>(Value) : Value);
  if (Thousands) {
    const AnsiString Separator = ThousandsSeparator();
    // Works from the right, so an insertion leaves the places still to come unmoved: 1234567
    // becomes 1234,567 at 4 and 1,234,567 at 1. Three digits start at 0 and get no separator.
    for (int I = static_cast<int>(Digits.size()) - 3; I > 0; I -= 3)
      Digits.insert(static_cast<size_t>(I), Separator);
  }
  // The sign is added after the grouping; counted as a digit it would turn -100 into -,100.
  return Value < 0 ? "-" + Digits : Digits;
}

}  // namespace

// Names are listed in the order of the enumerators, and the defaults repeat the field initialisers
// in the header, so a change to either has to be made in both. The properties stay unpublished
// until TUpDown publishes them.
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

// The key filter and the text follower both hold a pointer to this object, so they are removed
// before it goes, as is the request to be told of the associate's end.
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
    // FollowAssociate works on FAssociate, so the old associate is let go before the field
    // changes.
    FollowAssociate(false);
    FAssociate->RemoveFreeNotification(this);
  }
  FAssociate = Value;
  if (Value) {
    Value->FreeNotification(this);
    FollowAssociate(true);
  }
  UpdateKeys();
  // While loading, the bounds, limits and position may not have been read yet; Loaded does the
  // placing and the writing of the text.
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
  // The cut keeps the low 16 bits: 40000 becomes -25536.
  FMin = static_cast<std::int16_t>(Value);
  if (ComponentState().Contains(csLoading)) return;
  // Position() already judges the text by the new limit. With 5 shown and Min set to 10, the text
  // is out of range, the stored 5 is used instead, and the clamp makes it 10.
  FPosition = Clamped(Position());
  ShowPosition();
}

void TCustomUpDown::SetMax(int Value) {
  FMax = static_cast<std::int16_t>(Value);
  if (ComponentState().Contains(csLoading)) return;
  FPosition = Clamped(Position());
  ShowPosition();
}

// Reads the text at the time of the call, which also serves associates that are no edits and so
// have no follower. The typed number is returned but not stored.
int TCustomUpDown::Position() const {
  int Typed = 0;
  if (TypedPosition(Typed)) return Typed;
  return FPosition;
}

void TCustomUpDown::SetPosition(int Value) {
  // Cut first, clamped afterwards: 70000 becomes 4464, and then 100 with the default limits.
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
  // FHeldButton keeps its value after the release, so the state of the press has to be asked as
  // well.
  return FPress.HeldInside() && FHeldButton == Button;
}

// std::clamp needs ordered bounds; Low and High order them even when Min is greater than Max.
int TCustomUpDown::Clamped(int Value) const { return std::clamp(Value, Low(), High()); }

bool TCustomUpDown::TypedPosition(int& Value) const {
  if (!FAssociate) return false;
  AnsiString Text = FAssociate->Text();
  const AnsiString Separator = ThousandsSeparator();
  // Separators are dropped wherever they stand, whether or not Thousands is set: 1,234 reads as
  // 1234.
  for (size_t At = Text.find(Separator); At != AnsiString::npos; At = Text.find(Separator, At))
    Text.erase(At, Separator.size());
  // An empty text is 0, as the window system's up-down reads it.
  long Number = 0;
  if (!Text.empty()) {
    char* End = nullptr;
    Number = std::strtol(Text.c_str(), &End, 10);
    // The number must reach the end of the text, so 12a and a lone minus sign fail. strtol skips
    // leading blanks, hence the separate test for them.
    if (*End != '\0' || std::isspace(static_cast<unsigned char>(Text[0]))) return false;
  }
  // Compared as long, before the narrowing; a number too long for strtol comes back as its extreme
  // value and fails here too. An empty text fails when 0 lies outside the range.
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
  // FPosition must be set before this call, because the text change can run the follower, which
  // reads the position back from the text.
  if (FAssociate) FAssociate->SetText(FormatPosition(FPosition, FThousands));
  NotifyAccessibleChange(this, acValue);
}

void TCustomUpDown::PlaceAtAssociate() {
  // Callers make sure that there is an associate. With udLeft, an associate at 100 and a width of
  // 15 put the up-down at 85.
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
  // Without a handler the change is allowed.
  bool Allow = true;
  OnChanging(this, Allow);
  return Allow;
}

void TCustomUpDown::Click(TUDBtnType Button) { OnClick(this, Button); }

void TCustomUpDown::Step(TUDBtnType Button) {
  // What the user typed in the associate counts.
  const int From = Clamped(Position());
  // Stored before the step is decided, so a typed number stays the position even if OnChanging
  // refuses the step.
  FPosition = From;
  // The next arrow moves toward Max, even when Max is below Min: with Min 10 and Max 0 it goes
  // from 5 to 4.
  const int Toward = FMax >= FMin ? 1 : -1;
  int To = From + FIncrement * Toward * (Button == btNext ? 1 : -1);
  if (To < Low() || To > High()) {
    if (FWrap) {
      const int Span = High() - Low() + 1;
      // The remainder of a negative number is negative in C++, hence the added Span. With 0 to 100
      // the span is 101: 101 gives 0, -1 gives 100, and 98 plus 5 gives 2.
      To = Low() + ((To - Low()) % Span + Span) % Span;
    } else {
      // A step too long for the room left still moves to the end: 98 plus 5 stops at 100.
      To = Clamped(To);
    }
  }
  if (To == From || !CanChange()) return;
  // OnClick comes last, so its handler finds the new position both stored and shown.
  FPosition = To;
  ShowPosition();
  Click(Button);
}

TUDBtnType TCustomUpDown::ArrowAt(int X, int Y) const {
  // The halves are split as in PaintWindow and must stay so; with an odd height the middle row
  // belongs to the lower arrow. The point is not checked against the client area.
  if (FOrientation == udVertical) return Y < Height() / 2 ? btNext : btPrev;
  return X < Width() / 2 ? btPrev : btNext;
}

void TCustomUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (!FPress.Press(Button, IsEnabled())) return;
  FHeldButton = ArrowAt(X, Y);
  Invalidate();
  // Started before the step: a handler that shows a message box ends the press, and StopRepeat
  // must find the timer to kill. Started afterwards, it would run on with no press.
  SetTimer(Handle(), RepeatTimer, FirstRepeatMs, nullptr);
  Step(FHeldButton);
}

void TCustomUpDown::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  // Sliding off the held arrow, even onto the other one, releases its pushed look and pauses the
  // stepping; sliding back resumes it, as the timer keeps running.
  if (FPress.Move(PtInRect(ClientRect(), Point(X, Y)) && ArrowAt(X, Y) == FHeldButton))
    Invalidate();
}

void TCustomUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) StopRepeat();
}

void TCustomUpDown::StopRepeat() {
  // Release, lost capture and disabling can follow one another for the same press; the later calls
  // end here.
  if (!FPress.Cancel()) return;
  if (HandleAllocated()) KillTimer(Handle(), RepeatTimer);
  Invalidate();
}

void TCustomUpDown::KeyDown(unsigned short& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // Handles keys when the up-down itself has the focus; TUpDownKeys covers the associate. The
  // inherited handling ran first and may have changed Key.
  if (!FArrowKeys || !Shift.Empty() || (Key != VK_UP && Key != VK_DOWN)) return;
  Step(Key == VK_UP ? btNext : btPrev);
  Key = 0;
}

void TCustomUpDown::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // HandleKeyPress asks this before it offers an arrow key to the form as a dialog key;
      // without the flag the form could take the key before KeyDown sees it.
      Message.Result = FArrowKeys ? DLGC_WANTARROWS : 0;
      return;
    case WM_TIMER:
      // A tick that arrives after the press has ended is dropped here.
      if (Message.WParam != static_cast<std::intptr_t>(RepeatTimer) || !FPress.Held()) return;
      // A press that lost the pointer (to a message box, say) repeats no more.
      if (!MouseCapture()) {
        StopRepeat();
        return;
      }
      // Set again under the same id, which replaces the 500 ms delay, and before Step so that a
      // handler ending the press can still kill it.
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
    // Cleared first, so that UpdateKeys finds no associate and drops the key filter.
    FAssociate = nullptr;
    UpdateKeys();
  }
}

void TCustomUpDown::Loaded() {
  TWinControl::Loaded();
  // Clamps the stored value rather than Position(), so the loaded position wins over whatever text
  // the associate was loaded with.
  FPosition = Clamped(FPosition);
  if (!FAssociate) return;
  PlaceAtAssociate();
  ShowPosition();
}

void TCustomUpDown::DestroyWnd() {
  // The press ends with the window it was made in; there is nothing left to redraw, so StopRepeat
  // is not used.
  FPress.Cancel();
  TWinControl::DestroyWnd();
}

const TClassInfo& TUpDown::StaticClass() {
  // Publish refers to properties by name, so a name here has to match one that this class's
  // ancestors registered.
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
