// Alignment and anchors: how a windowed control places its aligned children edge by edge, and how
// a control anchored to its parent's edges keeps its distances to them as the parent's size
// changes; and the size an auto-sized windowed control takes from its children.

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/rtl/Guards.h"
#include "platform/vcl/Controls.h"

namespace {

// A control's extent along one axis as SetBounds was last asked for it (possibly below 0),
// unless the extent has been set otherwise since.
int AskedExtent(int Asked, int Extent) { return std::max(Asked, 0) == Extent ? Asked : Extent; }

// The anchors' reference along one axis. In a parent with no size along it, a control whose far
// edge (anchored to it) or centre (anchored to neither edge) lies within the parent was placed
// by that empty size and keeps its distance from it; one that lies beyond it was placed for the
// size the parent is going to have, and takes its reference once the parent has a size.
platform_detail::TAnchorSpan TakeSpan(int Start, int Extent, int ParentExtent, bool Far) {
  const std::int64_t Point = std::int64_t{Start} + (Far ? Extent : Extent / 2);
  return {Start, Extent, ParentExtent, ParentExtent > 0 || Point <= 0, ParentExtent};
}

// The parent's extent a control's bounds are for when they are set: the parent's client extent,
// except while the parent places its children (Aligning). A control not placed yet then still
// stands where the parent's previous size put it, so that a change of its bounds meanwhile (its
// auto-size, when a sibling's OnResize changes its caption) is taken at that size, and the
// parent goes on to place it by its new one.
int ReferenceExtent(const platform_detail::TAnchorSpan& Span, int ParentExtent, bool Aligning) {
  return Aligning && Span.PlacedFor >= 0 ? Span.PlacedFor : ParentExtent;
}

// The start and extent along one axis in a parent of client extent Parent; Near and Far tell
// whether the control is anchored to the near (left, top) and the far (right, bottom) edge.
void PlaceSpan(platform_detail::TAnchorSpan& Span, bool Near, bool Far, int Parent, int& Start,
               int& Extent) {
  Span.PlacedFor = Parent;
  if (Near && !Far) return;
  if (!Span.Taken) {
    if (Parent <= 0) return;
    Span.ParentExtent = Parent;
    Span.Taken = true;
  }
  // Edges carried beyond the 32-bit range stop at its end.
  const int Grown = Parent - Span.ParentExtent;
  Start = Span.Start;
  Extent = Span.Extent;
  if (Near) {
    Extent = SaturatedInt(std::int64_t{Extent} + Grown);
  } else if (Far) {
    Start = SaturatedInt(std::int64_t{Start} + Grown);
  } else {
    // The centre stays at the same proportion of the extent; taken in a parent that had none,
    // at the same distance from the middle.
    const double Centre = Span.Start + Span.Extent / 2.0;
    const double NewCentre =
        Span.ParentExtent > 0 ? Centre * Parent / Span.ParentExtent : Centre + Parent / 2.0;
    Start = SaturatedInt(std::llround(
        std::clamp(NewCentre - Span.Extent / 2.0, double{INT32_MIN}, double{INT32_MAX})));
  }
}

}  // namespace

void TControl::UpdateAnchorRules() {
  if (FAnchorMoving) return;
  // An aligned control takes its reference when it stops being aligned; one being read, once
  // the whole layout is read. Until then its parent does not place it by its anchors.
  if (!FParent || FAlign != alNone || HasDefaultAnchors() || ComponentState().Contains(csLoading)) {
    FAnchorAcross.PlacedFor = FAnchorDown.PlacedFor = -1;
    return;
  }
  const TRect Client = FParent->ClientRect();
  const bool Aligning = FParent->FAligning;
  FAnchorAcross = TakeSpan(FLeft, AskedExtent(FAskedWidth, FWidth),
                           ReferenceExtent(FAnchorAcross, Client.Width(), Aligning),
                           FAnchors.Contains(akRight));
  FAnchorDown = TakeSpan(FTop, AskedExtent(FAskedHeight, FHeight),
                         ReferenceExtent(FAnchorDown, Client.Height(), Aligning),
                         FAnchors.Contains(akBottom));
}

void TControl::AnchorToParent(int ParentWidth, int ParentHeight) {
  int NewLeft = FLeft;
  int NewTop = FTop;
  int NewWidth = AskedExtent(FAskedWidth, FWidth);
  int NewHeight = AskedExtent(FAskedHeight, FHeight);
  PlaceSpan(FAnchorAcross, FAnchors.Contains(akLeft), FAnchors.Contains(akRight), ParentWidth,
            NewLeft, NewWidth);
  PlaceSpan(FAnchorDown, FAnchors.Contains(akTop), FAnchors.Contains(akBottom), ParentHeight,
            NewTop, NewHeight);
  const TRestore Moving(FAnchorMoving, true);
  SetBounds(NewLeft, NewTop, NewWidth, NewHeight);
}

bool TControl::FollowsParentWidth() const {
  if (FAlign == alNone) return (FAnchors & TAnchors{akLeft, akRight}) != TAnchors{akLeft};
  return FAlign == alTop || FAlign == alBottom || FAlign == alClient;
}

bool TControl::FollowsParentHeight() const {
  if (FAlign == alNone) return (FAnchors & TAnchors{akTop, akBottom}) != TAnchors{akTop};
  return FAlign == alLeft || FAlign == alRight || FAlign == alClient;
}

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FAlignPending) Realign();
}

void TWinControl::Realign() {
  if (FAlignLevel > 0 || FAligning || ComponentState().Contains(csLoading) ||
      ComponentState().Contains(csDestroying)) {
    FAlignPending = true;
    return;
  }
  AlignChildren();
}

void TWinControl::AlignChildren() {
  FAlignPending = false;
  {
    const TRestore Aligning(FAligning, true);
    TRect R = ClientRect();
    AdjustClientRect(R);
    AlignControls(nullptr, R);
  }
  AdjustSize();
}

void TWinControl::ControlChanged() {
  // Alignment moves children by the batch and sizes the control once it is done.
  if (!FAligning && !ComponentState().Contains(csDestroying)) AdjustSize();
}

bool TWinControl::CanAutoSize(int& NewWidth, int& NewHeight) {
  TRect Area = ClientRect();
  AdjustClientRect(Area);
  int Right = -1;
  int Bottom = -1;
  for (const TControl* C : FControls) {
    if (!C->Visible()) continue;
    if (!C->FollowsParentWidth()) Right = std::max(Right, C->Left() + C->Width());
    if (!C->FollowsParentHeight()) Bottom = std::max(Bottom, C->Top() + C->Height());
  }
  if (Right < 0 && Bottom < 0) return false;
  const TRect Client = ClientRect();
  // The borders outside the children: the bevels within the client area and the frame beyond.
  if (Right >= 0) NewWidth = Right + (Client.Right - Area.Right) + (Width() - Client.Width());
  if (Bottom >= 0)
    NewHeight = Bottom + (Client.Bottom - Area.Bottom) + (Height() - Client.Height());
  return true;
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::AlignControls(TControl*, TRect& R) {
  static const TAlign Order[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign A : Order) {
    std::vector<TControl*> List;
    for (TControl* C : FControls)
      if (C->FAlign == A && C->FVisible) List.push_back(C);
    // Among controls of one alignment, the one nearer the edge it aligns to comes first.
    auto Key = [A](const TControl* C) {
      switch (A) {
        case alTop:
          return C->FTop;
        case alBottom:
          return -(C->FTop + C->FHeight);
        case alLeft:
          return C->FLeft;
        case alRight:
          return -(C->FLeft + C->FWidth);
        default:
          return 0;
      }
    };
    std::stable_sort(List.begin(), List.end(),
                     [&Key](const TControl* X, const TControl* Y) { return Key(X) < Key(Y); });
    for (TControl* C : List) {
      const int W = std::max(R.Width(), 0);
      const int H = std::max(R.Height(), 0);
      switch (A) {
        case alTop:
          C->SetBounds(R.Left, R.Top, W, C->FHeight);
          R.Top += C->FHeight;
          break;
        case alBottom:
          C->SetBounds(R.Left, R.Bottom - C->FHeight, W, C->FHeight);
          R.Bottom -= C->FHeight;
          break;
        case alLeft:
          C->SetBounds(R.Left, R.Top, C->FWidth, H);
          R.Left += C->FWidth;
          break;
        case alRight:
          C->SetBounds(R.Right - C->FWidth, R.Top, C->FWidth, H);
          R.Right -= C->FWidth;
          break;
        case alClient:
          C->SetBounds(R.Left, R.Top, W, H);
          break;
        default:
          break;
      }
    }
  }
  // The controls that are not aligned keep their distances to the edges of the client area
  // they are anchored to. The distances are to the parent's edges, as they were measured, not
  // to what the aligned controls left: showing, hiding or sizing an aligned sibling does not
  // move them. Hidden ones follow too, so that they are in place when shown.
  const TRect Client = ClientRect();
  for (TControl* C : std::vector<TControl*>(FControls))
    if (C->FAlign == alNone && !C->HasDefaultAnchors() && !C->ComponentState().Contains(csLoading))
      C->AnchorToParent(Client.Width(), Client.Height());
}
