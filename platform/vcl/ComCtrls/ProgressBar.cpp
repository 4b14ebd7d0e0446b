// The progress bar: its position between Min and Max, its steps, and its blocks or smooth fill.

#include "platform/vcl/ComCtrls/ProgressBar.h"

#include <algorithm>
#include <cstdint>

#include "platform/vcl/WinApi.h"

// =============================================================================================
// TProgressBar

const TClassInfo& TProgressBar::StaticClass() {
  static const TClassInfo Info = [] {
    // The enumeration's names are registered before the Orientation property that uses them is
    // described.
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

// Min is tested last, so it wins if the limits are crossed: with Min 50 and Max 20 every value
// becomes 50.
int TProgressBar::Clamped(int Value) const {
  if (Value > FMax) Value = FMax;
  if (Value < FMin) Value = FMin;
  return Value;
}

void TProgressBar::SetMin(int Value) {
  if (Value == FMin) return;
  FMin = Value;
  // While a layout loads, the limits may be only half read: a position of 300 would be cut to 100
  // if the Max of 500 had not arrived yet. Loaded does the clamping instead.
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
  // Clamping comes before the comparison, so setting 120 on a bar already at its Max of 100
  // neither repaints nor notifies.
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
  // Passing a limit goes round to the other one: with a step of 10 and a Max of 100, 90 goes to
  // 100 but 95 goes to Min. A negative step goes round from Min to Max.
  if (Next > FMax)
    Next = FMin;
  else if (Next < FMin)
    Next = FMax;
  SetPosition(Next);
}

// Unlike StepIt this stops at the limits: 95 plus 10 gives 100.
void TProgressBar::StepBy(int Delta) { SetPosition(FPosition + Delta); }

TRect TProgressBar::FilledRect() const {
  TRect Inner = ClientRect();
  InflateRect(Inner, -1, -1);
  // In 64 bits, because both the span of two int limits and the product with the pixels below can
  // exceed an int.
  const std::int64_t Span = static_cast<std::int64_t>(FMax) - FMin;
  if (Span <= 0 || Inner.Width() <= 0 || Inner.Height() <= 0) return Rect(0, 0, 0, 0);
  const std::int64_t Done = static_cast<std::int64_t>(FPosition) - FMin;
  if (FOrientation == pbHorizontal) {
    // Multiplying before dividing keeps the precision: on a bar 150 wide the inside is 148, so 25
    // of 100 gives 37 pixels and a right edge at 38.
    const int Right = Inner.Left + static_cast<int>(Done * Inner.Width() / Span);
    return Rect(Inner.Left, Inner.Top, Right, Inner.Bottom);
  }
  // A vertical bar fills from the bottom up, so the position moves the top edge.
  const int Top = Inner.Bottom - static_cast<int>(Done * Inner.Height() / Span);
  return Rect(Inner.Left, Top, Inner.Right, Inner.Bottom);
}

void TProgressBar::PaintWindow(HDC DC) {
  TRect Frame = ClientRect();
  // BF_ADJUST shrinks Frame to the inside of the edge, and the background and blocks below are
  // drawn within it.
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
    // On a bar 16 high the inside is 14, which gives blocks of 9 starting every 11 pixels. Filled
    // up to 38, they start at 1, 12, 23 and 34, and the last ends at 43.
    const int Block = std::max(1, Frame.Height() * 2 / 3);
    for (int X = Frame.Left; X < Filled.Right; X += Block + Gap)
      FillRect(DC, Rect(X, Frame.Top, std::min(X + Block, Frame.Right), Frame.Bottom), clHighlight);
  } else {
    const int Block = std::max(1, Frame.Width() * 2 / 3);
    // The blocks are stacked from the bottom, and the topmost is cut at the frame.
    for (int Y = Frame.Bottom; Y > Filled.Top; Y -= Block + Gap)
      FillRect(DC, Rect(Frame.Left, std::max(Y - Block, Frame.Top), Frame.Right, Y), clHighlight);
  }
}

void TProgressBar::Loaded() {
  TWinControl::Loaded();
  // Min, Max and Position are all read by now, so the clamping put off by the setters can be done.
  FPosition = Clamped(FPosition);
}
