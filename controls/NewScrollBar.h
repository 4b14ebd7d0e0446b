// TNewScrollBar: a scroll bar that draws and drives itself. It is horizontal
// or vertical, has two arrow buttons (one at each end, or both together at
// the far end), a proportional thumb of at least 8 pixels, hides itself while
// everything fits on one page, and repeats a step by a timer while an arrow
// button or a page area is held.
//
//   auto* Bar = new TNewScrollBar(Form);
//   Bar->SetParent(Form);
//   Bar->SetBounds(8, 120, 240, 16);
//   Bar->SetRange(1000);  // the positions run from 0 to Range - Page
//   Bar->SetPage(50);     // one screenful; also the thumb's share of the track
//   Bar->OnScroll = [](TObject*, TScrollCode Code, int& Pos) { ... };
//
// Every change is reported through OnScroll before Position takes the new
// value, which the handler receives in Pos (writing to Pos changes nothing):
// scPosition for a change made by the program or by an arrow button or page
// area, scTrack while the thumb is dragged (with Tracking on) and once more
// when it is let go, then scEndScroll when any press ends. Any mouse button
// presses. A press that loses the pointer without a release (a modal window
// opened from a handler, another window taking the pointer) ends as a
// release would.
//
// The value model and the geometry (thumb, areas, hit test) are plain
// arithmetic on the object and its size; they need no window.
#pragma once

#include <cstdint>

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/win/Windows.h"

// Whether the bar marks that it has the focus: ftRect draws a dotted
// rectangle around the track.
enum TFocusType { ftNone, ftRect };
// Where the arrow buttons sit: one at each end, or both at the far end (the
// right of a horizontal bar, the bottom of a vertical one).
enum TButtonType { btSeparate, btTogether };

// The areas of the bar, as HitTest and RectFromHit number them.
constexpr int haLineUp = 0;    // the arrow button that steps towards 0
constexpr int haPageUp = 1;    // the track before the thumb
constexpr int haThumb = 2;     // the thumb
constexpr int haPageDown = 3;  // the track after the thumb
constexpr int haLineDown = 4;  // the arrow button that steps towards the end
constexpr int haNone = 5;      // no area; also: nothing is pressed

using TNewScrollEvent = TEvent<TObject*, TScrollCode, int&>;

class TNewScrollBar : public TCustomControl {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  void Dispatch(TMessage& Message) override;
  ~TNewScrollBar() override;
  // A horizontal bar of Range 1, Page 1 and Position 0 (so hidden while AutoHide holds),
  // owned by AOwner.
  explicit TNewScrollBar(TComponent* AOwner);

  // --- The value model -----------------------------------------------------

  // The distance of one arrow-button step; stored as given. Default: 20.
  int Line() const { return FLine; }
  void SetLine(int Value) { FLine = Value; }
  // The extent of one page: the step of the page areas and the thumb's share
  // of the track; a negative value stores 0. Default: 1.
  int Page() const { return FPage; }
  void SetPage(int Value);
  // The extent of the whole; a value below 1 stores 1. Default: 1.
  int Range() const { return FRange; }
  void SetRange(int Value);
  // The current position, from 0 to max(0, Range - Page); a value outside is
  // pulled to the nearer end. Default: 0.
  int Position() const { return FPosition; }
  virtual void SetPosition(int Value);
  // Whether the handler hears of every position the dragged thumb passes
  // (scTrack), rather than only the last. Default: false.
  bool Tracking() const { return FTracking; }
  void SetTracking(bool Value) { FTracking = Value; }
  // Whether the bar hides while Range <= Page and shows again once Range >
  // Page; applied at every change of Page, Range or AutoHide. Default: true.
  bool AutoHide() const { return FAutoHide; }
  void SetAutoHide(bool Value);

  // The identifier and period in milliseconds of the repeat timer, read at
  // each press; with TimerId 0 a press makes one step and nothing repeats.
  // Defaults: 123 and 100.
  int TimerId() const { return FTimerId; }
  void SetTimerId(int Value) { FTimerId = Value; }
  int TimerMs() const { return FTimerMs; }
  void SetTimerMs(int Value) { FTimerMs = Value; }

  // The orientation; changing it keeps Width and Height. Default: sbHorizontal.
  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  // The focus mark. Default: ftRect.
  TFocusType FocusType() const { return FFocusType; }
  void SetFocusType(TFocusType Value);
  // Where the arrow buttons sit. Default: btTogether.
  TButtonType ButtonType() const { return FButtonType; }
  void SetButtonType(TButtonType Value);

  // Raised before every change of Position and at the end of every press.
  // Default: none.
  TNewScrollEvent OnScroll;

  // The nearest valid position to Value.
  int ClampPos(int Value) const;
  // Performs one step (scLineUp ... scBottom) through SetPosition; the change
  // is reported as scPosition. Codes that are no step change nothing.
  void ScrollAction(TScrollCode Code);
  // Sets Visible; the visibility rule of AutoHide calls it.
  virtual void ShowScrollBar(bool Value);
  // Gives the bar the system's scroll bar thickness (Height of a horizontal
  // bar, Width of a vertical one); the length stays.
  void AutoSize();

  // --- The geometry, in client pixels --------------------------------------

  // The thumb's leading edge and length along the bar's axis.
  void GetThumbParams(int& Pos, int& Len) const;
  // The position at which the thumb's leading edge would be at pixel Offset
  // along the axis; not clamped (pass it through ClampPos).
  int ThumbPosition(int Offset) const;
  // The rectangle of an area (haLineUp ... haLineDown); (0, 0, 0, 0) for any
  // other code. A page area whose start is not before its end is empty.
  TRect RectFromHit(int Hit) const;
  // The whole track: the page areas and the thumb.
  TRect ContainerRect() const;
  // The area under a client point (the thumb wins where it overlaps another
  // area), or haNone.
  int HitTest(int X, int Y) const;
  // The step that pressing an area performs; haThumb gives scTrack, and a
  // code of no area scEndScroll, with which ScrollAction does nothing.
  static TScrollCode ScrollCodeFromHit(int Hit);

  // --- Assistive technology ------------------------------------------------

  // A scroll bar from 0 to Range - Page at Position, stepping by Line and Page; its arrow
  // buttons and page areas are its actions.
  void GetAccessibleInfo(TAccessibleInfo& Info, int Item = -1) const override;
  // Steps as a press on the area does, and a release ends it (scEndScroll).
  bool DoAccessibleAction(TAccessibleAction Action, int Item = -1) override;
  bool SetAccessibleValue(int Value) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // The arrow keys step by Line, Page Up and Page Down by Page, Home and End go to the ends;
  // each key is a step as a press on an area is, ended by scEndScroll.
  void KeyDown(unsigned short& Key, TShiftState Shift) override;
  void Loaded() override;

  // Re-clamps Position, applies the visibility rule and repaints the track.
  void UpdateAfterChange();
  // Calls OnScroll with a copy of Pos.
  void ScrollEvent(TScrollCode Code, int Pos);
  // The colours of the page areas, from the system's scroll bar colour.
  void ComputeColours();

  // The bar gained or lost the focus: repaints its focus mark.
  void OnFocusChange(TMessage& Message);
  // Asks for no keys: Tab, the arrows and Enter stay with the form.
  void OnGetDlgCode(TMessage& Message);
  // The repeat timer: steps once more while the pressed arrow button or page area is held.
  void OnTimer(TMessage& Message);
  // The press lost the pointer: it ends as a release would.
  void OnCancelMode(TMessage& Message);

 private:
  // The bar's length along its axis and the track's length.
  int BarLength() const;
  int TrackLength() const;
  // The rectangle spanning the bar's thickness from From to To along its axis.
  TRect AxisRect(int From, int To) const;
  // The pointer's coordinate along the axis.
  int AlongAxis(int X, int Y) const;
  static bool IsStepArea(int Hit);
  void ApplyVisibilityRule();
  void TakeFocus();
  // One step from the keyboard or assistive technology, with the press's end.
  void StepAndEnd(TScrollCode Code);

  template <class F>
  void RunInput(F&& Step);
  void EndCancelledPress();
  void StopRepeat();
  void EndPress();

  // The published defaults, which a new bar has.
  static constexpr int DefaultLine = 20;
  static constexpr int DefaultPage = 1;
  static constexpr int DefaultRange = 1;
  static constexpr int DefaultPosition = 0;
  static constexpr bool DefaultTracking = false;
  static constexpr bool DefaultAutoHide = true;
  static constexpr int DefaultTimerId = 123;
  static constexpr int DefaultTimerMs = 100;
  static constexpr TScrollBarKind DefaultKind = sbHorizontal;
  static constexpr TFocusType DefaultFocusType = ftRect;
  static constexpr TButtonType DefaultButtonType = btTogether;

  int FLine = DefaultLine;
  int FPage = DefaultPage;
  int FRange = DefaultRange;
  int FPosition = DefaultPosition;
  bool FTracking = DefaultTracking;
  bool FAutoHide = DefaultAutoHide;
  int FTimerId = DefaultTimerId;
  int FTimerMs = DefaultTimerMs;
  TScrollBarKind FKind = DefaultKind;
  TFocusType FFocusType = DefaultFocusType;
  TButtonType FButtonType = DefaultButtonType;

  // The length of one arrow button along the axis, from the system metrics.
  int FButtonSize = 0;
  // The area shown pressed and repeated by the timer: the pressed area while
  // the pointer is over it (always during a thumb drag), else haNone.
  int FActiveArea = haNone;
  // The area in which the current press began; haNone when there is none.
  int FPressedArea = haNone;
  // From the thumb's leading edge to the press point, along the axis.
  int FDragOffset = 0;
  // What starting the repeat timer returned; 0 when none was started.
  std::uintptr_t FTimerHandle = 0;
  TColor FTrackColour = clBlack;
  TColor FTrackDownColour = clBlack;

  // The visibility rule was due while a layout was read: it runs once the
  // whole layout is in, so that the stored AutoHide and Visible hold.
  bool FVisibilityPending = false;

  // How deep the bar is in handling input, and whether the pointer was lost
  // meanwhile: the press then ends once the step under way is complete, so
  // that the last events carry the position the step arrived at.
  int FInputDepth = 0;
  bool FCancelPending = false;
};

namespace Newscrollbar {
// Puts TNewScrollBar on the designer's palette page "Additional".
void Register();
}  // namespace Newscrollbar
