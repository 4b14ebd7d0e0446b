// Utf8: the decoding of one UTF-8 sequence as the standard has it (no overlong form, no
// surrogate, nothing past U+10FFFF, no sequence cut short), for the folding of accents and for
// the names that messages show.
#pragma once

#include <cstddef>

#include "app/conversion/ByteClass.h"

namespace gleaner::conversion {

inline constexpr bool IsContinuation(Byte c) { return (c & 0xC0) == 0x80; }

// The character of the UTF-8 sequence at p and its length; -1 and 1 for a byte that begins no
// valid sequence.
inline char32_t DecodeUtf8(const Byte* p, const Byte* end, std::size_t& length) {
  constexpr char32_t kInvalid = char32_t(-1);
  length = 1;
  const Byte c = *p;
  std::size_t n;
  char32_t value;
  char32_t least;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, value = c & 0x1F, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, value = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, value = c & 0x07, least = 0x10000;
  } else {
    return kInvalid;
  }
  if (std::size_t(end - p) < n) return kInvalid;
  for (std::size_t i = 1; i < n; ++i) {
    if (!IsContinuation(p[i])) return kInvalid;
    value = (value << 6) | (p[i] & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kInvalid;
  length = n;
  return value;
}

}  // namespace gleaner::conversion
