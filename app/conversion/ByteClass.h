// Byte classes: which bytes make words, which open markup, and after which bytes a text may be
// cut without cutting a word or a character reference.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gleaner::conversion {

using Byte = unsigned char;

// The letters a to z in either case. Every other byte separates words, the bytes from 0x80 up
// among them.
constexpr bool IsLetter(Byte c) {
  const Byte folded = Byte(c | 0x20);
  return folded >= 'a' && folded <= 'z';
}
constexpr bool IsDigit(Byte c) { return c >= '0' && c <= '9'; }
constexpr bool IsAlphanumeric(Byte c) { return IsLetter(c) || IsDigit(c); }
constexpr Byte LowerAscii(Byte c) { return c >= 'A' && c <= 'Z' ? Byte(c | 0x20) : c; }

// A byte that no word and no character reference contains: a text cut right after it scans as
// its two parts do one after the other, given the tag state at the cut.
constexpr bool IsCutByte(Byte c) { return !IsAlphanumeric(c) && c != '&' && c != '#' && c != ';'; }

}  // namespace gleaner::conversion
