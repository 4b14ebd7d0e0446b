#include "app/conversion/WordKey.h"

namespace gleaner::conversion {

std::uint64_t HashLong(const Byte* lower, std::size_t length) {
  std::uint64_t h = HashShort(PrefixKey(lower)) ^ (length * 0x9e3779b97f4a7c15ull);
  std::size_t at = kShortWord;
  for (; at + 8 < length; at += 8) h = Mix(h ^ key_detail::Load64(lower + at));
  // The last eight bytes, overlapping those before them when the length is not a multiple.
  return Mix(h ^ key_detail::Load64(lower + length - 8));
}

void LowerWord(const Byte* s, std::size_t length, Byte* out) {
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const std::uint64_t chunk = key_detail::Load64(s + i) | key_detail::kCaseBits;
    std::memcpy(out + i, &chunk, 8);
  }
  for (; i < length; ++i) out[i] = Byte(s[i] | 0x20);
}

}  // namespace gleaner::conversion
