#pragma once
// The grid's parts that its sources share, for the platform's own sources only: one axis of the
// grid as plain arithmetic, the timer of a drag's scrolling, and the checks and moves of column
// and row indexes.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/vcl/Grids.h"

namespace platform_detail {

// The timer that scrolls the grid while a drag holds the pointer beyond its cells.
constexpr std::uintptr_t DragScrollTimer = 1;
constexpr int DragScrollInterval = 60;

[[noreturn]] inline void IndexOutOfRange() {
  throw EInvalidGridOperation("Grid index out of range");
}

inline void CheckIndex(int Index, int Count) {
  if (Index < 0 || Index >= Count) IndexOutOfRange();
}

// Where the item at Index ends up when the item at FromIndex moves to ToIndex.
inline void MoveIndex(int& Index, int FromIndex, int ToIndex) {
  if (Index == FromIndex)
    Index = ToIndex;
  else if (FromIndex < ToIndex && Index > FromIndex && Index <= ToIndex)
    --Index;
  else if (FromIndex > ToIndex && Index >= ToIndex && Index < FromIndex)
    ++Index;
}

}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// One axis of the grid (the columns or the rows) as plain arithmetic: the extent of each line
// (a column or a row), the fixed ones, the first scrolled one in view and the room for them.

struct TCustomGrid::TAxis {
  int Count;
  int Fixed;
  int First;
  int DefaultSize;
  const std::vector<int>* Sizes;
  int Line;    // the width of the grid line after each one
  int Extent;  // the client width (height)

  int Size(int I) const { return Sizes->empty() ? DefaultSize : (*Sizes)[static_cast<size_t>(I)]; }

  int FixedExtent() const {
    int E = 0;
    for (int I = 0; I < Fixed; ++I) E += Size(I) + Line;
    return E;
  }

  // Calls Fn(Index, Start, Size) for each one in view, even in part: the fixed ones, then
  // those from First on.
  template <class F>
  void ForEachVisible(F&& Fn) const {
    int Pos = 0;
    for (int I = 0; I < Fixed && Pos < Extent; ++I) {
      Fn(I, Pos, Size(I));
      Pos += Size(I) + Line;
    }
    for (int I = First; I < Count && Pos < Extent; ++I) {
      Fn(I, Pos, Size(I));
      Pos += Size(I) + Line;
    }
  }

  // The largest First that still fills the room: from it, the last one ends in view.
  int MaxFirst() const {
    const int Room = Extent - FixedExtent();
    int Used = 0;
    int I = Count - 1;
    for (; I >= Fixed; --I) {
      const int S = Size(I) + Line;
      if (Used + S > Room) break;
      Used += S;
    }
    return std::clamp(I + 1, Fixed, Count - 1);
  }

  // How many from First lie wholly in view.
  int FullyVisible() const {
    const int Room = Extent - FixedExtent();
    int Pos = 0;
    int N = 0;
    for (int I = First; I < Count && Pos + Size(I) <= Room; ++I, ++N) Pos += Size(I) + Line;
    return N;
  }

  // The First nearest to the present one that shows Index wholly (or, when it is larger than
  // the room, from its start).
  int FirstShowing(int Index) const {
    if (Index < Fixed) return First;
    if (Index < First) return Index;
    const int Room = Extent - FixedExtent();
    int Pos = 0;
    for (int I = First; I < Index && Pos <= Room; ++I) Pos += Size(I) + Line;
    if (Pos + Size(Index) <= Room) return First;
    int Used = Size(Index);
    int F = Index;
    while (F - 1 >= Fixed && Used + Size(F - 1) + Line <= Room) {
      Used += Size(F - 1) + Line;
      --F;
    }
    return F;
  }

  // The one whose extent (with its line) holds Pos; -1 for none.
  int IndexAt(int Pos) const {
    int Found = -1;
    if (Pos < 0 || Pos >= Extent) return Found;
    ForEachVisible([&](int I, int Start, int S) {
      if (Pos >= Start && Pos < Start + S + Line) Found = I;
    });
    return Found;
  }

  // Where Index starts in view; -1 when it is not in view.
  int StartOf(int Index) const {
    int Found = -1;
    ForEachVisible([&](int I, int Start, int) {
      if (I == Index) Found = Start;
    });
    return Found;
  }

  // Where the last one in view ends, with its line, at most the room.
  int VisibleEnd() const {
    int End = 0;
    ForEachVisible([&](int, int Start, int S) { End = Start + S + Line; });
    return std::min(End, Extent);
  }
};
