// Scanner: the words of a text, outside tags and character references, found in the bit masks
// of Classify. A sink receives every word of at least the minimum length, in the case of the
// text, as a pointer into it and a length.
//
// The scan keeps one state across texts, whether it is inside a tag; everything else ends with
// the text: its end separates words, and a reference must end within it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/conversion/ByteClass.h"
#include "app/conversion/Classify.h"
#include "app/conversion/References.h"

namespace gleaner::conversion {

// Selects, from the letters of a block, the runs of at least `minimum` letters, by and-ing the
// mask with itself shifted: a bit survives n shifts to the right when the n bytes after it are
// letters too.
class LengthFilter {
 public:
  explicit LengthFilter(std::size_t minimum);

  std::size_t Minimum() const { return minimum_; }

  // The first and the last letter of each run of at least the minimum length; every run of
  // `letters` must lie within the block.
  void Select(std::uint64_t letters, std::uint64_t& starts, std::uint64_t& ends) const {
    std::uint64_t head = letters;  // bytes followed by enough letters
    std::uint64_t tail = letters;  // bytes preceded by enough letters
    for (unsigned i = 0; i < steps_; ++i) {
      head &= head >> shifts_[i];
      tail &= tail << shifts_[i];
    }
    starts = letters & ~(letters << 1) & head & keep_;
    ends = letters & ~(letters >> 1) & tail & keep_;
  }

 private:
  std::size_t minimum_;
  unsigned shifts_[8] = {};
  unsigned steps_ = 0;
  std::uint64_t keep_ = ~std::uint64_t{0};  // nothing survives when no run fits in a block
};

inline LengthFilter::LengthFilter(std::size_t minimum)
    : minimum_(std::max<std::size_t>(minimum, 1)) {
  if (minimum_ > kBlockBytes) {
    keep_ = 0;
    return;
  }
  // After shifting by 1, 2, 4, ... a bit stands for that many bytes; a last shift by the rest
  // overlaps them.
  std::size_t covered = 1;
  while (covered * 2 <= minimum_) {
    shifts_[steps_++] = unsigned(covered);
    covered *= 2;
  }
  if (covered < minimum_) shifts_[steps_++] = unsigned(minimum_ - covered);
}

namespace scan_detail {

// Of bits that are not all clear.
inline unsigned LowestBit(std::uint64_t bits) { return unsigned(__builtin_ctzll(bits)); }
inline std::uint64_t BitsFrom(unsigned position) { return ~std::uint64_t{0} << position; }

}  // namespace scan_detail

// The bytes of a block that lie inside tags, given whether the block starts inside one: from
// each '<' up to the next '>' (the '<' among them, the '>' not), since a '<' inside a tag changes
// nothing. Between two '>' the bytes are a run of set bits of ~closes; adding the run's '<' bits
// to it carries from its first '<' to its end and clears those bits.
inline std::uint64_t TagBytes(const BlockMasks& masks, bool startsInTag) {
  const std::uint64_t stretches = ~masks.closes;
  const std::uint64_t opens = masks.opens | (std::uint64_t(startsInTag) & stretches);
  return (stretches & ~(stretches + opens)) | opens;
}

// Scans [begin, end) from the tag state `inTag`, which it leaves as the text ends.
template <class Sink>
void ScanText(const Byte* begin, const Byte* end, bool& inTag, const LengthFilter& filter,
              Sink& sink) {
  using scan_detail::BitsFrom;
  using scan_detail::LowestBit;
  constexpr std::size_t kWindow = 32;  // blocks classified at once
  BlockMasks masks[kWindow];
  const std::size_t minimum = filter.Minimum();
  const Byte* p = begin;
  // A word that began in an earlier block and runs on.
  const Byte* pending = nullptr;

  while (p < end) {
    if (inTag) {
      // A tag longer than what is left of a window is skipped at the speed of memchr.
      const auto* close = static_cast<const Byte*>(std::memchr(p, '>', std::size_t(end - p)));
      if (close == nullptr) return;
      p = close + 1;
      inTag = false;
      continue;
    }
    const auto left = std::size_t(end - p);
    const std::size_t whole = std::min(kWindow, left / kBlockBytes);
    std::size_t count = whole;
    ClassifyBlocks(p, whole, masks);
    if (whole < kWindow && left % kBlockBytes != 0)
      masks[count++] = ClassifyPartialBlock(p + whole * kBlockBytes, left % kBlockBytes);
    // Whether the byte after the window is a letter, which a word at its end runs on into.
    const Byte* windowEnd = p + count * kBlockBytes;
    const bool letterAfter = windowEnd < end && IsLetter(*windowEnd);

    std::size_t b = 0;
    unsigned from = 0;  // the position in the window: block b, byte `from`
    std::uint64_t inside = TagBytes(masks[0], false);
    const Byte* next = std::min(windowEnd, end);
    while (b < count) {
      const Byte* base = p + b * kBlockBytes;
      const std::uint64_t outside = ~inside & BitsFrom(from);
      std::uint64_t letters = masks[b].letters & outside;
      const std::uint64_t amps = masks[b].amps & outside;
      const unsigned stop = amps != 0 ? LowestBit(amps) : unsigned(kBlockBytes);
      if (stop < kBlockBytes) letters &= ~BitsFrom(stop);

      if (pending != nullptr) {
        if (letters == ~std::uint64_t{0}) {
          inTag = false;
          if (++b < count) inside = TagBytes(masks[b], false);
          continue;
        }
        const unsigned wordEnd = LowestBit(~letters);
        const auto length = std::size_t(base + wordEnd - pending);
        if (length >= minimum) sink(pending, length, end);
        pending = nullptr;
        letters &= BitsFrom(wordEnd);
      }
      if (stop == kBlockBytes && (letters >> 63) != 0 &&
          (b + 1 < count ? (masks[b + 1].letters & 1) != 0 : letterAfter)) {
        const unsigned start = 64 - unsigned(std::countl_one(letters));
        pending = base + start;
        letters &= start == 0 ? 0 : ~BitsFrom(start);
      }

      std::uint64_t starts;
      std::uint64_t ends;
      filter.Select(letters, starts, ends);
      while (starts != 0) {
        const unsigned s = LowestBit(starts);
        sink(base + s, std::size_t(LowestBit(ends) - s + 1), end);
        starts &= starts - 1;
        ends &= ends - 1;
      }
      if (stop == kBlockBytes) {
        inTag = (inside >> 63) != 0;
        if (++b < count) inside = TagBytes(masks[b], inTag);
        from = 0;
        continue;
      }

      // A character reference is passed over whole; it holds no '<' or '>', so the scan is
      // outside any tag after it as before it.
      const Byte* mark = base + stop;
      const auto offset = std::size_t(mark + ReferenceLength(mark, end) - p);
      if (offset >= count * kBlockBytes) {
        inTag = false;
        next = p + offset;
        break;
      }
      if (offset / kBlockBytes != b) {
        b = offset / kBlockBytes;
        inside = TagBytes(masks[b], false);
      }
      from = unsigned(offset % kBlockBytes);
    }
    p = next;
  }
  // A word that runs on to the end of the text, which ends it.
  if (pending != nullptr && std::size_t(end - pending) >= minimum)
    sink(pending, std::size_t(end - pending), end);
}

}  // namespace gleaner::conversion
