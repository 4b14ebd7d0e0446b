/*
 * Decides whether a '&' begins a complete character reference and how many bytes it takes, 1
 * standing for none. ReferenceLength goes by the byte after the '&': a '#' leads to a count of
 * digits, a letter or digit to a lookup in a hash table, which is filled once, by the first name
 * that gets that far. A reference that `end` cuts off before its ';' does not count.
 */
#include "app/conversion/References.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace gleaner::conversion {

namespace {

constexpr std::string_view kNames[] = {
#include "app/conversion/ReferenceNames.inc"
};

constexpr std::size_t LongestName() {
  std::size_t longest = 0;
  for (std::string_view name : kNames) longest = std::max(longest, name.size());
  return longest;
}

// Names with their ';'.
constexpr std::size_t kLongestName = LongestName();
// A name is read to one byte past the longest; a numeric reference to one digit past the most.
static_assert(kLongestName + 1 <= kReferenceReach && 3 + 7 + 1 <= kReferenceReach);

constexpr bool IsHexDigit(Byte c) {
  return IsDigit(c) || (LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f');
}

std::size_t NumericLength(const Byte* amp, const Byte* end) {
  const Byte* p = amp + 2;
  const bool hex = p < end && LowerAscii(*p) == 'x';
  if (hex) ++p;
  const std::size_t maxDigits = hex ? 6 : 7;
  const Byte* digits = p;
  // Goes on to one digit past the most allowed, so that a number too long fails the check below:
  // eight decimal digits give a count of 8, over 7.
  while (p < end && std::size_t(p - digits) <= maxDigits && (hex ? IsHexDigit(*p) : IsDigit(*p)))
    ++p;
  const auto count = std::size_t(p - digits);
  if (count >= 1 && count <= maxDigits && p < end && *p == ';') return std::size_t(p + 1 - amp);
  return 1;
}

// The names in an open-addressing table, so that a name is found with one or two comparisons.
class NameTable {
 public:
  NameTable() {
    for (std::string_view name : kNames) {
      std::size_t i = SlotOf(name);
      while (!slots_[i].empty()) i = (i + 1) % kSlots;
      slots_[i] = name;
    }
  }
  bool Contains(std::string_view name) const {
    for (std::size_t i = SlotOf(name);; i = (i + 1) % kSlots) {
      if (slots_[i] == name) return true;
      if (slots_[i].empty()) return false;
    }
  }

 private:
  static constexpr std::size_t kSlots = 8192;
  static std::size_t SlotOf(std::string_view name) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : name) h = (h ^ Byte(c)) * 0x100000001b3ull;
    // The shift leaves the top 13 bits, 0 to 8191, one value for each slot.
    return std::size_t(h >> 51) % kSlots;
  }
  std::array<std::string_view, kSlots> slots_{};
};

// Empty slots must remain, since the search for an unknown name ends only at one.
static_assert(std::size(kNames) < 8192 / 2);

std::size_t NamedLength(const Byte* amp, const Byte* end) {
  char name[kLongestName];
  std::size_t length = 0;
  const Byte* p = amp + 1;
  for (; p < end && IsAlphanumeric(*p); ++p) {
    // Keeps a place in the buffer for the ';' added after the loop.
    if (length + 1 >= kLongestName) return 1;
    name[length++] = char(LowerAscii(*p));
  }
  if (length == 0 || p == end || *p != ';') return 1;
  name[length++] = ';';
  static const NameTable table;
  // The 1 added is the '&': `&AMP;` is looked up as `amp;`, 4 bytes, and gives 5 when found.
  return table.Contains(std::string_view(name, length)) ? length + 1 : 1;
}

}  // namespace

std::size_t ReferenceLength(const Byte* amp, const Byte* end) {
  if (end - amp < 3) return 1;
  if (amp[1] == '#') return NumericLength(amp, end);
  return IsAlphanumeric(amp[1]) ? NamedLength(amp, end) : 1;
}

}  // namespace gleaner::conversion
