/*
 * Checks the integer scaling, rectangle and colour helpers declared in the platform header against
 * fixed expected values. Most tests walk a table of cases, and a scoped trace prints the inputs of
 * the failing row, since the expectation line is the same for all rows. The expectations are
 * non-fatal, so one bad row does not hide those after it. The tests share no state.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/win/Windows.h"

namespace {

TEST(MulDivTest, RoundsToNearestAndFailsAsMinusOne) {
  struct TCase {
    int Number, Numerator, Denominator, Expected;
  };
  // A result of -1 marks failure, both for a zero divisor and for a quotient outside the int
  // range: INT_MIN * -1 / 1 would be 2147483648, one more than INT_MAX.
  const TCase Cases[] = {
      {10, 3, 2, 15},
      {7, 1, 2, 4},    // 3.5 rounds up
      {-5, 1, 2, -3},  // -2.5 rounds away from zero
      {5, -1, 2, -3},
      {5, 1, -2, -3},
      {-5, -1, -2, -3},
      {-5, 1, -2, 3},
      {10, 1, 3, 3},  // 3.33
      {20, 1, 3, 7},  // 6.67
      {7, 1, 0, -1},  // no divisor
      {0, 0, 0, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 62 bits
      {INT_MAX, 2, 1, -1},                   // the result needs more than 32 bits
      {INT_MIN, 1, 1, INT_MIN},
      {INT_MIN, -1, 1, -1},
      {100, 72, 96, 75},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Number << " * " << C.Numerator << " / " << C.Denominator);
    EXPECT_EQ(MulDiv(C.Number, C.Numerator, C.Denominator), C.Expected);
  }
}

TEST(RectTest, PtInRectExcludesRightAndBottom) {
  const TRect R = Rect(10, 20, 30, 40);
  struct TCase {
    TPoint P;
    bool Inside;
  };
  const TCase Cases[] = {
      {{10, 20}, true}, {{29, 39}, true},  {{30, 25}, false}, {{15, 40}, false},
      {{9, 25}, false}, {{15, 19}, false}, {{20, 30}, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.P.x << ", " << C.P.y);
    EXPECT_EQ(PtInRect(R, C.P), C.Inside);
  }
  // With Left equal to Right no x satisfies 5 <= x < 5, so even a point on the left edge is
  // outside.
  EXPECT_FALSE(PtInRect(Rect(5, 5, 5, 9), Point(5, 6)));
}

TEST(RectTest, UnionRectIgnoresEmptyRectangles) {
  struct TCase {
    TRect A, B, Expected;
    bool Result;
  };
  // A rectangle counts as empty when either extent is zero or negative, as with Rect(4, 4, 2, 8),
  // whose right edge lies before its left.
  const TCase Cases[] = {
      {Rect(0, 0, 10, 10), Rect(5, 5, 20, 15), Rect(0, 0, 20, 15), true},
      {Rect(30, 40, 50, 60), Rect(0, 0, 10, 10), Rect(0, 0, 50, 60), true},
      {Rect(0, 0, 0, 0), Rect(5, 5, 20, 15), Rect(5, 5, 20, 15), true},  // first empty
      {Rect(100, 0, 120, 16), Rect(3, 3, 3, 50), Rect(100, 0, 120, 16),
       true},                                                         // second of zero width
      {Rect(4, 4, 2, 8), Rect(7, 7, 9, 7), Rect(0, 0, 0, 0), false},  // both empty
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message()
                 << C.A.Left << "," << C.A.Top << "," << C.A.Right << "," << C.A.Bottom);
    // Starts from values no row expects, so the both-empty row proves that UnionRect writes zeros
    // even when it returns false.
    TRect Dest = Rect(-1, -1, -1, -1);
    EXPECT_EQ(UnionRect(Dest, C.A, C.B), C.Result);
    EXPECT_EQ(Dest, C.Expected);
  }
}

TEST(RectTest, IntersectOffsetAndInflate) {
  TRect R;
  EXPECT_TRUE(IntersectRect(R, Rect(0, 0, 10, 10), Rect(5, 2, 20, 8)));
  EXPECT_EQ(R, Rect(5, 2, 10, 8));
  // The rectangles only share the edge x = 10, which leaves zero width; R still holds the previous
  // overlap, so the next check shows that it is cleared.
  EXPECT_FALSE(IntersectRect(R, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
  EXPECT_EQ(R, Rect(0, 0, 0, 0));

  // Bounds takes a width and a height, not edges: 10 + 30 = 40 and 20 + 40 = 60.
  R = Bounds(10, 20, 30, 40);
  EXPECT_EQ(R, Rect(10, 20, 40, 60));
  OffsetRect(R, -10, 5);
  EXPECT_EQ(R, Rect(0, 25, 30, 65));
  // Each amount applies to both opposite sides, so the width changes by twice -2, from 30 to 26,
  // and the height by twice 3, from 40 to 46.
  InflateRect(R, -2, 3);
  EXPECT_EQ(R, Rect(2, 22, 28, 68));
  EXPECT_EQ(R.Width(), 26);
  EXPECT_EQ(R.Height(), 46);
}

TEST(RectTest, EdgesAndExtentsBeyondTheIntegerRangeStopAtItsEnds) {
  struct TCase {
    TRect R;
    TRect Expected;
    int Width, Height;
  };
  // Edges clamp first and extents are then taken from the clamped edges: 8 + INT_MAX stops at
  // INT_MAX, leaving a width of INT_MAX - 8. The row from -1 to INT_MAX exceeds the range by just
  // one.
  const TCase Cases[] = {
      {Bounds(8, 0, INT_MAX, 10), Rect(8, 0, INT_MAX, 10), INT_MAX - 8, 10},
      {Bounds(0, -8, 10, INT_MIN), Rect(0, -8, 10, INT_MIN), 10, INT_MIN + 8},
      {Bounds(INT_MAX, INT_MIN, INT_MAX, INT_MIN), Rect(INT_MAX, INT_MIN, INT_MAX, INT_MIN), 0, 0},
      {Rect(INT_MIN, INT_MAX, INT_MAX, INT_MIN), Rect(INT_MIN, INT_MAX, INT_MAX, INT_MIN), INT_MAX,
       INT_MIN},
      {Rect(-1, 1, INT_MAX, INT_MIN), Rect(-1, 1, INT_MAX, INT_MIN), INT_MAX, INT_MIN},
      {Bounds(-5, 7, 10, 20), Rect(-5, 7, 5, 27), 10, 20},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message()
                 << C.R.Left << "," << C.R.Top << "," << C.R.Right << "," << C.R.Bottom);
    EXPECT_EQ(C.R, C.Expected);
    EXPECT_EQ(C.R.Width(), C.Width);
    EXPECT_EQ(C.R.Height(), C.Height);
  }
}

TEST(ColorTest, SystemColoursCarryTheirIndex) {
  EXPECT_EQ(static_cast<std::uint32_t>(clBtnFace), 0x8000000Fu);
  EXPECT_EQ(static_cast<std::uint32_t>(clWindow), 0x80000005u);
  EXPECT_EQ(static_cast<std::uint32_t>(clWindowText), 0x80000008u);
  EXPECT_TRUE(IsSystemColor(cl3DDkShadow));
  EXPECT_EQ(SystemColorIndex(cl3DDkShadow), COLOR_3DDKSHADOW);
  EXPECT_FALSE(IsSystemColor(clNavy));
  EXPECT_FALSE(IsSystemColor(clNone));
  // Red sits in the lowest byte and blue in the third, so the hexadecimal digits read in reverse
  // order of the arguments.
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
}

}  // namespace
