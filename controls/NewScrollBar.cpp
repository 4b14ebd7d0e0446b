/*
 * Draws a scroll bar itself and runs its mouse, timer, keyboard and accessibility input over one
 * integer position, kept between 0 and Range less Page. RectFromHit turns that position into
 * rectangles that painting, hit testing and redraws share, so what is drawn is what can be
 * clicked. Steps go through ScrollAction to SetPosition, which raises the event, stores and
 * redraws; a thumb drag stores the position itself. Input runs inside RunInput, so that a lost
 * press ends only after the outermost step. FPressedArea holds where the press began; FActiveArea
 * drops to haNone while the pointer is off a pressed step area.
 */
#include "controls/NewScrollBar.h"

#include <algorithm>
#include <climits>

#include "platform/rtl/Guards.h"
#include "platform/vcl/WinApi.h"

namespace {

// Keeps the thumb large enough to grab when Range dwarfs Page: a page of 10 in a range of 10000 on
// a track of 94 pixels would round to a length of 0.
constexpr int MinThumbLength = 8;
// EDGE_RAISED draws an outer and an inner line, so the face of the thumb begins two pixels in.
constexpr int ThumbEdgeWidth = 2;

// How far the track's colour is lightened when it would match the buttons,
// and how far a pressed page area is darkened.
constexpr int TrackLighter = 16;
constexpr int TrackDarker = 80;

// Adds Delta to red, green and blue alike. The clamp stops a channel from wrapping into its
// neighbour: 250 raised by 16 gives 255, and 40 lowered by 80 gives 0.
DWORD ShiftChannels(DWORD Colour, int Delta) {
  auto Shift = [Delta](int Channel) { return std::clamp(Channel + Delta, 0, 255); };
  return RGB(Shift(GetRValue(Colour)), Shift(GetGValue(Colour)), Shift(GetBValue(Colour)));
}

}  // namespace

const TClassInfo& TNewScrollBar::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TFocusType>({"ftNone", "ftRect"});
    RegisterEnum<TButtonType>({"btSeparate", "btTogether"});
    TClassBuilder<TNewScrollBar> Builder("TNewScrollBar", &TCustomControl::StaticClass());
    Builder.Creatable();
    // The inherited properties that the designer shows, with their inherited
    // defaults; those the platform does not have yet are published once it has.
    static constexpr const char* Inherited[] = {
        "Left",        "Top",        "Width",     "Height",      "ShowHint",    "Enabled",
        "Visible",     "Cursor",     "Align",     "DragCursor",  "OnClick",     "OnDblClick",
        "OnDragDrop",  "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp",
        "OnStartDrag", "OnEnter",    "OnExit",    "TabStop",     "TabOrder"};
    for (const char* Name : Inherited)
      if (TCustomControl::StaticClass().FindAnyProperty(Name)) Builder.Publish({Name});
    using C = TNewScrollBar;
    // SetPosition clamps to Range less Page, so a position meant for a long range must be set
    // after those two, as it is in this order.
    Builder.Property("Line", &C::Line, &C::SetLine, Default(DefaultLine))
        .Property("Page", &C::Page, &C::SetPage, Default(DefaultPage))
        .Property("Range", &C::Range, &C::SetRange, Default(DefaultRange))
        .Property("Position", &C::Position, &C::SetPosition, Default(DefaultPosition))
        .Property("Tracking", &C::Tracking, &C::SetTracking, Default(DefaultTracking))
        .Property("AutoHide", &C::AutoHide, &C::SetAutoHide, Default(DefaultAutoHide))
        .Property("TimerId", &C::TimerId, &C::SetTimerId, Default(DefaultTimerId))
        .Property("TimerMs", &C::TimerMs, &C::SetTimerMs, Default(DefaultTimerMs))
        .Property("Kind", &C::Kind, &C::SetKind, Default(DefaultKind))
        .Property("FocusType", &C::FocusType, &C::SetFocusType, Default(DefaultFocusType))
        .Property("OnScroll", &C::OnScroll)
        .Property("ButtonType", &C::ButtonType, &C::SetButtonType, Default(DefaultButtonType));
    return Builder.Build();
  }();
  return Info;
}

// ---------------------------------------------------------------------------
// The message map

void TNewScrollBar::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      // Paint covers every pixel itself.
      Message.Result = 1;
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocusChange(Message);
      break;
    case WM_GETDLGCODE:
      OnGetDlgCode(Message);
      break;
    case WM_TIMER:
      OnTimer(Message);
      break;
    case WM_CANCELMODE:
      OnCancelMode(Message);
      break;
    default:
      TCustomControl::Dispatch(Message);
      break;
  }
}

TNewScrollBar::~TNewScrollBar() = default;

TNewScrollBar::TNewScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetWidth(128);
  SetHeight(GetSystemMetrics(SM_CYHSCROLL));
  FButtonSize = GetSystemMetrics(SM_CXHSCROLL);
}

// ---------------------------------------------------------------------------
// The value model

int TNewScrollBar::ClampPos(int Value) const {
  // The last position is the one that shows the final page: a range of 100 with a page of 10
  // allows 0 to 90. A page as large as the range, or larger, leaves only 0.
  const int Max = std::max(0, FRange - FPage);
  if (Value < 0) return 0;
  return std::min(Value, Max);
}

void TNewScrollBar::SetPage(int Value) {
  Value = std::max(Value, 0);
  if (Value == FPage) return;
  FPage = Value;
  UpdateAfterChange();
}

void TNewScrollBar::SetRange(int Value) {
  // GetThumbParams divides by the range, so it may not fall below 1.
  Value = std::max(Value, 1);
  if (Value == FRange) return;
  FRange = Value;
  UpdateAfterChange();
}

void TNewScrollBar::SetAutoHide(bool Value) {
  if (Value == FAutoHide) return;
  FAutoHide = Value;
  UpdateAfterChange();
}

// Shared by the setters of Page, Range and AutoHide, after the new value is stored. A position
// that no longer fits is pulled in by SetPosition, which raises OnScroll for it.
void TNewScrollBar::UpdateAfterChange() {
  SetPosition(ClampPos(FPosition));
  // During loading the properties arrive one at a time, and a new Page may be compared with a
  // Range not yet read. The rule therefore waits for Loaded, when both are final.
  if (ComponentState().Contains(csLoading))
    FVisibilityPending = true;
  else
    ApplyVisibilityRule();
  // SetPosition redraws only when the position moved, but a new page or range changes the thumb's
  // length even where it did not.
  InvalidateRect(ContainerRect(), false);
}

void TNewScrollBar::ApplyVisibilityRule() {
  // Without AutoHide the visibility is the owner's: switching it off does not bring back a bar
  // that the rule has hidden.
  if (!FAutoHide) return;
  if (FRange > FPage && !Visible())
    ShowScrollBar(true);
  else if (FRange <= FPage && Visible())
    ShowScrollBar(false);
}

void TNewScrollBar::Loaded() {
  TCustomControl::Loaded();
  // Set only when a setter really changed something during loading; otherwise the visibility stays
  // as the layout gave it.
  if (FVisibilityPending) ApplyVisibilityRule();
  FVisibilityPending = false;
}

void TNewScrollBar::ShowScrollBar(bool Value) { SetVisible(Value); }

void TNewScrollBar::SetPosition(int Value) {
  const int P = ClampPos(Value);
  if (P == FPosition) return;
  // The event comes before the store: while the handler runs, FPosition still holds the old value
  // and only the argument carries the new one.
  ScrollEvent(scPosition, P);
  FPosition = P;
  InvalidateRect(ContainerRect(), false);
  NotifyAccessibleChange(this, acValue);
}

void TNewScrollBar::ScrollEvent(TScrollCode Code, int Pos) {
  // The handler works on this copy, so nothing it writes there changes the position being set.
  int Copy = Pos;
  OnScroll(this, Code, Copy);
}

// Turns a step into a target position and leaves the limits to SetPosition. The event raised for
// the move is scPosition, whatever Code was; a step that ends where it began, as at either end of
// the range, raises none.
void TNewScrollBar::ScrollAction(TScrollCode Code) {
  // In 64 bits: Line is stored unchecked, and a step past the ends of int
  // must still land on the nearer end.
  long long P = FPosition;
  switch (Code) {
    case scLineUp:
      P -= FLine;
      break;
    case scLineDown:
      P += FLine;
      break;
    case scPageUp:
      P -= FPage;
      break;
    case scPageDown:
      P += FPage;
      break;
    case scTop:
      P = 0;
      break;
    case scBottom:
      // One page too far on purpose: SetPosition brings it back to the last position, 90 for a
      // range of 100 and a page of 10.
      P = FRange;
      break;
    default:
      break;
  }
  SetPosition(static_cast<int>(std::clamp<long long>(P, INT_MIN, INT_MAX)));
}

void TNewScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  // The button size is measured along the bar, so it follows the direction. Width and height are
  // left as they are; AutoSize sets the thickness for the new direction.
  FButtonSize = GetSystemMetrics(FKind == sbHorizontal ? SM_CXHSCROLL : SM_CYVSCROLL);
  Invalidate();
}

void TNewScrollBar::AutoSize() {
  if (FKind == sbHorizontal)
    SetHeight(GetSystemMetrics(SM_CYHSCROLL));
  else
    SetWidth(GetSystemMetrics(SM_CXVSCROLL));
}

void TNewScrollBar::SetButtonType(TButtonType Value) {
  if (Value == FButtonType) return;
  FButtonType = Value;
  Invalidate();
}

void TNewScrollBar::SetFocusType(TFocusType Value) {
  if (Value == FFocusType) return;
  FFocusType = Value;
  Invalidate();
}

// ---------------------------------------------------------------------------
// The geometry

int TNewScrollBar::BarLength() const { return FKind == sbHorizontal ? Width() : Height(); }

// The length that thumb and page areas share. Both button types take two buttons from it: a bar of
// 128 with buttons of 17 leaves 94.
int TNewScrollBar::TrackLength() const { return BarLength() - 2 * FButtonSize; }

// Builds a rectangle from two places along the bar, across its full thickness. The rest of the
// geometry can so be worked out once for both directions: 17 to 64 is a span of X on a horizontal
// bar and of Y on a vertical one.
TRect TNewScrollBar::AxisRect(int From, int To) const {
  return FKind == sbHorizontal ? Rect(From, 0, To, Height()) : Rect(0, From, Width(), To);
}

int TNewScrollBar::AlongAxis(int X, int Y) const { return FKind == sbHorizontal ? X : Y; }

// Scales page and position from range units to track pixels, with MulDiv rounding to the nearest.
// On a track of 94 with a range of 100, a page of 10 gives a length of 9 and position 50 gives 47,
// or 64 from the bar's edge with separate buttons of 17.
void TNewScrollBar::GetThumbParams(int& Pos, int& Len) const {
  const int T = TrackLength();
  if (FPage > FRange)
    Len = T;
  else
    Len = std::max(MulDiv(FPage, T, FRange), MinThumbLength);
  Pos = MulDiv(FPosition, T, FRange);
  // The minimum length can push the thumb past the end. With a page of 1 in a range of 100,
  // position 99 gives 93, and 93 plus 8 exceeds 94, so the thumb starts at 86.
  if (Pos + Len > T) Pos = T - Len;
  if (FButtonType == btSeparate) Pos += FButtonSize;
}

// The way back from GetThumbParams: a thumb start in bar pixels becomes a position. With separate
// buttons of 17, a track of 94 and a range of 100, 64 gives 47 and then 50. The result is not
// clamped here.
int TNewScrollBar::ThumbPosition(int Offset) const {
  if (FButtonType == btSeparate) Offset -= FButtonSize;
  return MulDiv(Offset, FRange, TrackLength());
}

// The one place that lays out the bar. Separate buttons stand at both ends; joined ones stand side
// by side at the far end, and the track starts at 0. For a length of 128 and buttons of 17, the
// joined pair takes 94 to 111 and 111 to 128.
TRect TNewScrollBar::RectFromHit(int Hit) const {
  const int L = BarLength();
  const int B = FButtonSize;
  const bool Separate = FButtonType == btSeparate;
  int Pos = 0;
  int Len = 0;
  GetThumbParams(Pos, Len);
  switch (Hit) {
    case haLineUp:
      return Separate ? AxisRect(0, B) : AxisRect(L - 2 * B, L - B);
    case haPageUp:
      return AxisRect(Separate ? B : 0, Pos);
    case haThumb:
      return AxisRect(Pos, Pos + Len);
    case haPageDown:
      return AxisRect(Pos + Len, Separate ? L - B : L - 2 * B);
    case haLineDown:
      return AxisRect(L - B, L);
    default:
      return Rect(0, 0, 0, 0);
  }
}

// The whole track without the arrows, which a change of position never alters. UnionRect skips
// empty rectangles, so a page area that has vanished beside a thumb at the end does no harm.
TRect TNewScrollBar::ContainerRect() const {
  TRect Upper;
  UnionRect(Upper, RectFromHit(haThumb), RectFromHit(haPageUp));
  TRect Whole;
  UnionRect(Whole, Upper, RectFromHit(haPageDown));
  return Whole;
}

// PtInRect leaves out the right and bottom edges, so a point on the border between two
// neighbouring areas belongs to the later one alone.
int TNewScrollBar::HitTest(int X, int Y) const {
  for (int Hit : {haThumb, haPageUp, haPageDown, haLineUp, haLineDown})
    if (PtInRect(RectFromHit(Hit), Point(X, Y))) return Hit;
  return haNone;
}

TScrollCode TNewScrollBar::ScrollCodeFromHit(int Hit) {
  switch (Hit) {
    case haLineUp:
      return scLineUp;
    case haPageUp:
      return scPageUp;
    case haThumb:
      return scTrack;
    case haPageDown:
      return scPageDown;
    case haLineDown:
      return scLineDown;
    default:
      // No step: ScrollAction leaves the position alone for it.
      return scEndScroll;
  }
}

// The areas that act at once and repeat while held; the thumb moves only by dragging.
bool TNewScrollBar::IsStepArea(int Hit) {
  return Hit == haLineUp || Hit == haPageUp || Hit == haPageDown || Hit == haLineDown;
}

// ---------------------------------------------------------------------------
// The mouse and the repeat timer

// Runs one input step. A WM_CANCELMODE that arrives meanwhile (a handler
// opened a modal window) only marks the press as lost; the press ends here,
// after the step, so that its last events report where the step arrived.
template <class F>
void TNewScrollBar::RunInput(F&& Step) {
  {
    // The inner block makes the guard end before EndCancelledPress, which does nothing while the
    // depth is above 0. A step nested in another thus leaves the ending to the outermost one.
    const TRestore Depth(FInputDepth, FInputDepth + 1);
    Step();
  }
  EndCancelledPress();
}

void TNewScrollBar::EndCancelledPress() {
  if (FInputDepth > 0 || !FCancelPending) return;
  // Cleared before the call below, since RunInput comes back here at the end and would otherwise
  // start over without end.
  FCancelPending = false;
  RunInput([this] { EndPress(); });
}

// A press that reaches a bar which cannot take the focus (sent by a program,
// or to a bar outside any form) still scrolls.
void TNewScrollBar::TakeFocus() {
  if (CanFocus()) SetFocus();
}

void TNewScrollBar::StopRepeat() {
  if (FTimerHandle != 0 && HandleAllocated()) KillTimer(Handle(), FTimerHandle);
}

void TNewScrollBar::EndPress() {
  // Makes a second ending harmless: a release that follows a cancelled press raises no further
  // scEndScroll.
  if (FPressedArea == haNone) return;
  // The final place of a drag is reported even without Tracking, when the moves themselves raised
  // nothing.
  if (FPressedArea == haThumb)
    ScrollEvent(scTrack, FPosition);
  else
    InvalidateRect(RectFromHit(FPressedArea), false);
  // Cleared after the redraw, which needs the area, and before the last event, so that a handler
  // finds the bar no longer pressed.
  FActiveArea = FPressedArea = haNone;
  ScrollEvent(scEndScroll, FPosition);
}

void TNewScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  RunInput([&] {
    FCancelPending = false;
    TakeFocus();
    int Pos = 0;
    int Len = 0;
    GetThumbParams(Pos, Len);
    // Taken before any step moves the thumb: the distance from its start to the pointer, which
    // MouseMove takes off again so that the thumb does not jump. Gripped at 70 with the thumb at
    // 64, it is 6, and a move to 80 puts the start at 74.
    FDragOffset = AlongAxis(X, Y) - Pos;
    const int Hit = HitTest(X, Y);
    FPressedArea = FActiveArea = Hit;
    if (IsStepArea(Hit)) {
      InvalidateRect(RectFromHit(Hit), false);
      ScrollAction(ScrollCodeFromHit(Hit));
    }
    // Started for every press, also where its ticks do nothing; not when the
    // first step already lost the pointer, as no release would stop it.
    if (FTimerId != 0 && !FCancelPending)
      FTimerHandle = SetTimer(Handle(), static_cast<std::uintptr_t>(FTimerId),
                              static_cast<unsigned>(FTimerMs), nullptr);
    else
      FTimerHandle = 0;
    // Asked for again because a handler run by the step may have moved the focus elsewhere.
    TakeFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
  });
}

void TNewScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  RunInput([&] {
    if (FPressedArea == haThumb && !FCancelPending) {
      // The pointer is held to the track before the conversion: beyond either
      // end the position is that end's anyway, and a large Range cannot
      // overflow the conversion there.
      int Offset = AlongAxis(X, Y) - FDragOffset;
      const int Start = FButtonType == btSeparate ? FButtonSize : 0;
      if (TrackLength() > 0) Offset = std::clamp(Offset, Start, Start + TrackLength());
      const int P = ClampPos(ThumbPosition(Offset));
      if (P != FPosition) {
        // Without Tracking the thumb still follows the pointer and FPosition changes, but OnScroll
        // hears of it only from EndPress.
        if (FTracking) ScrollEvent(scTrack, P);
        FPosition = P;
        InvalidateRect(ContainerRect(), false);
        InvalidateRect(RectFromHit(haThumb), false);
        // Paints at once, so that the thumb keeps up with the pointer instead of waiting for the
        // queue to empty.
        Update();
        NotifyAccessibleChange(this, acValue);
      }
    } else if (FPressedArea != haNone && !FCancelPending) {
      const int Hit = HitTest(X, Y);
      if (Hit != FActiveArea) {
        const int Previous = FActiveArea;
        // Off the pressed area the button springs up and the repeat pauses, as OnTimer looks at
        // FActiveArea; coming back resumes both. Another area that the pointer crosses never
        // becomes active.
        FActiveArea = Hit == FPressedArea ? Hit : haNone;
        if (FActiveArea != Previous) InvalidateRect(RectFromHit(FPressedArea), false);
      }
    }
    TCustomControl::MouseMove(Shift, X, Y);
  });
}

void TNewScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  RunInput([&] {
    // The timer goes first, so that no tick falls into the events that EndPress raises.
    StopRepeat();
    EndPress();
    TCustomControl::MouseUp(Button, Shift, X, Y);
  });
}

void TNewScrollBar::OnTimer(TMessage&) {
  RunInput([this] {
    // A tick still queued after the press has ended finds haNone here and does nothing.
    if (IsStepArea(FActiveArea)) ScrollAction(ScrollCodeFromHit(FActiveArea));
  });
}

// The pointer was taken away during a press, and no release will come: the
// press ends as a release would.
void TNewScrollBar::OnCancelMode(TMessage& Message) {
  StopRepeat();
  if (IsStepArea(FActiveArea)) {
    // Done now, even inside a running step, so that timer ticks cannot go on scrolling while the
    // end of the press waits.
    FActiveArea = haNone;
    InvalidateRect(RectFromHit(FPressedArea), false);
  }
  // With no step running, the next call ends the press at once; otherwise the outermost RunInput
  // does so when its step returns. Until then MouseMove ignores the drag.
  FCancelPending = true;
  EndCancelledPress();
  TCustomControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Focus and painting

void TNewScrollBar::OnFocusChange(TMessage& Message) {
  // The focus rectangle comes and goes with the focus, so the bar is painted anew for both
  // messages.
  Repaint();
  // The platform's own handling follows; it may raise OnEnter and OnExit.
  TCustomControl::Dispatch(Message);
}

// The bar takes the arrow keys; the others it handles are no dialog keys.
void TNewScrollBar::OnGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// One complete step for a key or an accessible action, closed with scEndScroll as a mouse press
// is, even when the position did not move.
void TNewScrollBar::StepAndEnd(TScrollCode Code) {
  RunInput([&] {
    ScrollAction(Code);
    ScrollEvent(scEndScroll, FPosition);
  });
}

void TNewScrollBar::KeyDown(unsigned short& Key, TShiftState Shift) {
  // Runs first and takes Key by reference, so the switch below acts on whatever key it leaves.
  TCustomControl::KeyDown(Key, Shift);
  TScrollCode Code;
  switch (Key) {
    case VK_LEFT:
    case VK_UP:
      Code = scLineUp;
      break;
    case VK_RIGHT:
    case VK_DOWN:
      Code = scLineDown;
      break;
    case VK_PRIOR:
      Code = scPageUp;
      break;
    case VK_NEXT:
      Code = scPageDown;
      break;
    case VK_HOME:
      Code = scTop;
      break;
    case VK_END:
      Code = scBottom;
      break;
    default:
      return;
  }
  // Held by the mouse, the bar goes on with the press alone.
  if (FPressedArea == haNone && Shift.Empty()) StepAndEnd(Code);
  // The key counts as used even when a held press or a shift key kept it from scrolling.
  Key = 0;
}

// ---------------------------------------------------------------------------
// Assistive technology

void TNewScrollBar::GetAccessibleInfo(TAccessibleInfo& Info, int Item) const {
  TCustomControl::GetAccessibleInfo(Info, Item);
  if (Item >= 0) return;
  Info.Role = arScrollBar;
  Info.Name = AccessibleLabelName(this);
  Info.HasValue = true;
  // Clamping the range itself gives the highest position that can be reached, 90 for a range of
  // 100 and a page of 10, rather than the range.
  Info.Value = {0, ClampPos(FRange), FPosition, FLine, FPage};
  Info.Actions = {aaDecrement, aaPageDecrement, aaPageIncrement, aaIncrement};
}

bool TNewScrollBar::DoAccessibleAction(TAccessibleAction Action, int Item) {
  // A disabled bar performs none of its own steps; the request goes to the base class instead.
  if (Item >= 0 || !IsEnabled()) return TCustomControl::DoAccessibleAction(Action, Item);
  switch (Action) {
    case aaDecrement:
      StepAndEnd(scLineUp);
      return true;
    case aaPageDecrement:
      StepAndEnd(scPageUp);
      return true;
    case aaPageIncrement:
      StepAndEnd(scPageDown);
      return true;
    case aaIncrement:
      StepAndEnd(scLineDown);
      return true;
    default:
      return TCustomControl::DoAccessibleAction(Action, Item);
  }
}

bool TNewScrollBar::SetAccessibleValue(int Value) {
  if (!IsEnabled()) return false;
  RunInput([&] {
    // Raises scPosition when the value changes; the scEndScroll after it marks the change as
    // finished, as for other input.
    SetPosition(Value);
    ScrollEvent(scEndScroll, FPosition);
  });
  return true;
}

void TNewScrollBar::ComputeColours() {
  DWORD Track = GetSysColor(COLOR_SCROLLBAR);
  // A track in the colour of the buttons would hide the thumb, whose face is clBtnFace, so it is
  // made lighter.
  if (Track == GetSysColor(COLOR_BTNFACE)) Track = ShiftChannels(Track, TrackLighter);
  FTrackColour = static_cast<TColor>(Track);
  FTrackDownColour = static_cast<TColor>(ShiftChannels(Track, -TrackDarker));
}

void TNewScrollBar::Paint() {
  // In the designer a hidden bar is still drawn, so that it can be seen and selected.
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  const bool Active = Enabled() && (!Parent() || Parent()->Enabled());
  const unsigned Inactive = Active ? 0 : DFCS_INACTIVE;
  // Worked out at each painting, so a change of the system colours shows with the next one.
  ComputeColours();

  TCanvas* Surface = Canvas();
  const HDC DC = Surface->Handle();
  const bool Horizontal = FKind == sbHorizontal;
  auto Arrow = [&](int Hit, unsigned Direction) {
    TRect R = RectFromHit(Hit);
    DrawFrameControl(DC, R, DFC_SCROLL,
                     Direction | Inactive | (FActiveArea == Hit ? DFCS_PUSHED : 0));
  };
  auto Fill = [Surface](const TRect& R, TColor Colour) {
    if (IsRectEmpty(R)) return;
    Surface->Brush()->SetStyle(bsSolid);
    Surface->Brush()->SetColor(Colour);
    Surface->FillRect(R);
  };
  auto Track = [&](int Hit) {
    Fill(RectFromHit(Hit), FActiveArea == Hit ? FTrackDownColour : FTrackColour);
  };

  Arrow(haLineUp, Horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP);
  Arrow(haLineDown, Horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN);
  Track(haPageUp);
  Track(haPageDown);
  // Drawn after the track, whose fill would wipe it out, and before the thumb, which covers the
  // part beneath it.
  if (FFocusType == ftRect && HandleAllocated() && GetFocus() == Handle())
    DrawFocusRect(DC, ContainerRect());
  TRect Thumb = RectFromHit(haThumb);
  if (IsRectEmpty(Thumb)) return;
  DrawEdge(DC, Thumb, EDGE_RAISED, BF_RECT);
  // Shrinks to the area inside the raised edge; Fill skips it when nothing is left.
  InflateRect(Thumb, -ThumbEdgeWidth, -ThumbEdgeWidth);
  Fill(Thumb, clBtnFace);
}

namespace Newscrollbar {
void Register() { RegisterComponents("Additional", {&TNewScrollBar::StaticClass()}); }
}  // namespace Newscrollbar
