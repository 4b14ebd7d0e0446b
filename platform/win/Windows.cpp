// The pure functions of the Windows-style types: MulDiv and the rectangle and point
// arithmetic.
#include "platform/win/Windows.h"

#include <cstdint>
#include <limits>

// Scales integers through a 64-bit product and does the arithmetic of half-open rectangles,
// keeping no state between calls. UnionRect and IntersectRect both rest on IsRectEmpty, so an
// inverted rectangle counts as empty to them too. Both read A and B in full before they write
// Dest, so Dest may be A or B itself.
int MulDiv(int Number, int Numerator, int Denominator) {
  if (Denominator == 0) return -1;
  std::int64_t Product = static_cast<std::int64_t>(Number) * Numerator;
  std::int64_t Divisor = Denominator;
  // Moving the sign into the product leaves a positive divisor, which the rounding below relies
  // on.
  if (Divisor < 0) {
    Product = -Product;
    Divisor = -Divisor;
  }
  // Round half away from zero: add half the divisor to the magnitude.
  std::int64_t Half = Divisor / 2;
  // 5 * 1 / 2 gives (5 + 1) / 2 = 3 and -5 * 1 / 2 gives -3; adding Half to the negative product
  // directly would give -2.
  std::int64_t Quotient =
      Product >= 0 ? (Product + Half) / Divisor : -((-Product + Half) / Divisor);
  if (Quotient > std::numeric_limits<int>::max() || Quotient < std::numeric_limits<int>::min())
    return -1;
  return static_cast<int>(Quotient);
}

bool PtInRect(const TRect& R, const TPoint& P) {
  return P.x >= R.Left && P.x < R.Right && P.y >= R.Top && P.y < R.Bottom;
}

bool IsRectEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

bool EqualRect(const TRect& A, const TRect& B) { return A == B; }

bool SetRect(TRect& R, int Left, int Top, int Right, int Bottom) {
  R = {Left, Top, Right, Bottom};
  return true;
}

bool SetRectEmpty(TRect& R) {
  R = {};
  return true;
}

bool UnionRect(TRect& Dest, const TRect& A, const TRect& B) {
  const bool AEmpty = IsRectEmpty(A);
  const bool BEmpty = IsRectEmpty(B);
  if (AEmpty && BEmpty) {
    Dest = {};
    return false;
  }
  if (AEmpty) {
    Dest = B;
  } else if (BEmpty) {
    Dest = A;
  } else {
    Dest = {A.Left < B.Left ? A.Left : B.Left, A.Top < B.Top ? A.Top : B.Top,
            A.Right > B.Right ? A.Right : B.Right, A.Bottom > B.Bottom ? A.Bottom : B.Bottom};
  }
  return true;
}

bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B) {
  const TRect R{A.Left > B.Left ? A.Left : B.Left, A.Top > B.Top ? A.Top : B.Top,
                A.Right < B.Right ? A.Right : B.Right, A.Bottom < B.Bottom ? A.Bottom : B.Bottom};
  // Rectangles that merely touch end up here too, since the larger Left then equals the smaller
  // Right.
  if (IsRectEmpty(R)) {
    Dest = {};
    return false;
  }
  Dest = R;
  return true;
}

bool OffsetRect(TRect& R, int DX, int DY) {
  R.Left += DX;
  R.Right += DX;
  R.Top += DY;
  R.Bottom += DY;
  return true;
}

bool InflateRect(TRect& R, int DX, int DY) {
  R.Left -= DX;
  R.Right += DX;
  R.Top -= DY;
  R.Bottom += DY;
  return true;
}
