// Word keys: a word of up to 16 letters is its own key, its lower-case bytes in two 64-bit
// halves padded with zero bytes, so that it is stored, compared and hashed without its bytes.
// Longer words keep their bytes, with the key of their first 16.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/conversion/ByteClass.h"

namespace gleaner::conversion {

constexpr std::size_t kShortWord = 16;

// Bytes 0 to 7 and 8 to 15 of the word, in memory order, lower case, zero past its end. No word
// has the key {0, 0}: it marks an empty slot.
struct ShortKey {
  std::uint64_t low;
  std::uint64_t high;
  bool operator==(const ShortKey&) const = default;
};

namespace key_detail {

constexpr std::uint64_t kCaseBits = 0x2020202020202020ull;

// The first n bytes of a 64-bit word in memory order.
constexpr std::uint64_t FirstBytes(std::size_t n) {
  if (n >= 8) return ~std::uint64_t{0};
  if constexpr (std::endian::native == std::endian::little)
    return (std::uint64_t{1} << (8 * n)) - 1;
  else
    return n == 0 ? 0 : ~(~std::uint64_t{0} >> (8 * n));
}

struct HalfMasks {
  std::uint64_t low;
  std::uint64_t high;
};

constexpr std::array<HalfMasks, kShortWord + 1> MakeMasks() {
  std::array<HalfMasks, kShortWord + 1> masks{};
  for (std::size_t n = 0; n <= kShortWord; ++n)
    masks[n] = {FirstBytes(n), FirstBytes(n > 8 ? n - 8 : 0)};
  return masks;
}

inline constexpr std::array<HalfMasks, kShortWord + 1> kMasks = MakeMasks();

inline std::uint64_t Load64(const Byte* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

}  // namespace key_detail

// The key of a word of 1 to 16 letters at s; `end` bounds what may be read.
inline ShortKey MakeShortKey(const Byte* s, std::size_t length, const Byte* end) {
  using namespace key_detail;
  std::uint64_t low;
  std::uint64_t high;
  if (end - s >= 16) [[likely]] {
    low = Load64(s);
    high = Load64(s + 8);
  } else {
    Byte copy[16] = {};
    std::memcpy(copy, s, length);
    low = Load64(copy);
    high = Load64(copy + 8);
  }
  // Setting bit 5 lower-cases a letter; the bytes past the word are cleared after it.
  return {(low | kCaseBits) & kMasks[length].low, (high | kCaseBits) & kMasks[length].high};
}

// The same, where 16 bytes may be read from s.
inline ShortKey MakeShortKeyFrom16(const Byte* s, std::size_t length) {
  using namespace key_detail;
  return {(Load64(s) | kCaseBits) & kMasks[length].low,
          (Load64(s + 8) | kCaseBits) & kMasks[length].high};
}

// The key of the first 16 bytes of a lower-case word longer than that.
inline ShortKey PrefixKey(const Byte* lower) {
  return {key_detail::Load64(lower), key_detail::Load64(lower + 8)};
}

constexpr std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 31;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return x;
}

// Tables take their slot from the top bits of a hash, which depend on every bit of the key.
inline std::uint64_t HashShort(ShortKey key) {
  return key.low * 0x9e3779b97f4a7c15ull ^ key.high * 0xc2b2ae3d27d4eb4full;
}

// The hash of a lower-case word longer than 16 bytes.
std::uint64_t HashLong(const Byte* lower, std::size_t length);

// Lower-cases a word of letters into `out`.
void LowerWord(const Byte* s, std::size_t length, Byte* out);

// Whether the lower-case bytes are the letters a to z.
constexpr bool IsWord(const Byte* lower, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (lower[i] < 'a' || lower[i] > 'z') return false;
  return length > 0;
}

// Whether a key holds a word of the letters a to z, its bytes past the word zero.
inline bool IsWord(ShortKey key) {
  Byte bytes[kShortWord];
  std::memcpy(bytes, &key.low, 8);
  std::memcpy(bytes + 8, &key.high, 8);
  std::size_t length = 0;
  while (length < kShortWord && bytes[length] != 0) ++length;
  for (std::size_t i = length; i < kShortWord; ++i)
    if (bytes[i] != 0) return false;
  return IsWord(bytes, length);
}

// The length of the word of a short key: the bytes up to the first zero one.
inline std::size_t KeyLength(ShortKey key) {
  const auto zeroBytes = [](std::uint64_t half) {
    if constexpr (std::endian::native == std::endian::little)
      return std::size_t(std::countl_zero(half)) / 8;
    else
      return std::size_t(std::countr_zero(half)) / 8;
  };
  return key.high != 0 ? kShortWord - zeroBytes(key.high) : 8 - zeroBytes(key.low);
}

// The bytes of a short key, in order (all 16); returns the word's length.
inline std::size_t KeyBytes(ShortKey key, char* out) {
  std::memcpy(out, &key.low, 8);
  std::memcpy(out + 8, &key.high, 8);
  return KeyLength(key);
}

// The key's bytes as one number each half, so that comparing numbers compares the words in the
// order of their bytes.
inline std::uint64_t OrderedHalf(std::uint64_t half) {
  if constexpr (std::endian::native == std::endian::little)
    return __builtin_bswap64(half);
  else
    return half;
}

}  // namespace gleaner::conversion
