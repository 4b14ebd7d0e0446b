// Scanner: the words of a text, outside tags and character references, found in the bit masks
// of Classify. A sink receives every word of at least the minimum length, in the case of the
// text: most in batches, a window of the text at a time (WordBatch), the rest one by one.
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
#include "app/conversion/ClassifyX86.h"
#include "app/conversion/References.h"
#include "app/conversion/WordKey.h"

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

// The bits below bit n, for n from 0 to 64.
inline std::uint64_t BitsBelow(unsigned n) {
  return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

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

// One block of 64 bytes as the scan reads it: what each byte is, and which bytes lie inside tags.
class ScanBlock {
 public:
  ScanBlock(const BlockMasks& bytes, bool startsInTag)
      : bytes_(bytes), insideTags_(TagBytes(bytes, startsInTag)) {}

  // The bytes from each '<' up to the next '>', which hold no word.
  std::uint64_t InsideTags() const { return insideTags_; }
  // Whether the block ends inside a tag, which the next block then starts in.
  bool EndsInTag() const { return (insideTags_ >> 63) != 0; }
  // The letters outside tags: the words and the names of character references.
  std::uint64_t Letters() const { return bytes_.letters & ~insideTags_; }
  // The '&' outside tags, where a character reference may start.
  std::uint64_t Ampersands() const { return bytes_.amps & ~insideTags_; }

 private:
  BlockMasks bytes_;
  std::uint64_t insideTags_;
};

// A word found in a window of the text: `length` letters from `at` bytes into the window.
struct FoundWord {
  std::uint32_t at;
  std::uint32_t length;
};

// The words found in a window of a text, for a sink to take at once.
struct WordBatch {
  const Byte* window;
  const FoundWord* begin;
  const FoundWord* end;
  const Byte* textEnd;  // no byte from here on may be read
  bool roomy;           // 16 bytes may be read from the start of every word
};

// The scan of a text, block after block. What goes on past a block is carried in the scanner,
// so that each block is read on its own: whether the block ended inside a tag, a word that runs
// on into the next block, and the bytes of the next block that a character reference holds. The
// words of a window of blocks are gathered first and then given to the sink, so that the loop
// that finds them does not branch on how many there are.
class TextScanner {
 public:
  TextScanner(const LengthFilter& filter, bool inTag) : filter_(filter), inTag_(inTag) {}

  // Scans [begin, end), which ends every word and reference in it; the tag state goes on.
  // `Classify::Blocks(p, count, masks)` gives the masks of whole blocks.
  template <class Classify, class Sink>
  void Scan(const Byte* begin, const Byte* end, Sink& sink);

  // Whether the text scanned last ended inside a tag.
  bool InTag() const { return inTag_; }

 private:
  static constexpr unsigned kWindow = 16;   // blocks classified at once
  static constexpr unsigned kGathered = 8;  // words gathered from a block without a branch
  static constexpr std::size_t kWindowBytes = kWindow * kBlockBytes;
  // Up to 32 runs of letters lie within a block, and one more may end in it; the last block's
  // gathering writes up to kGathered places past them.
  static constexpr unsigned kMostWords = kWindow * 33 + kGathered;

  using Word = FoundWord;

  // Reads the block `at` bytes into the window that starts at `window`: gathers the words that
  // end in it from `out` on, and returns where the next go.
  [[gnu::always_inline]] Word* Read(const ScanBlock& block, const Byte* window, unsigned at,
                                    const Byte* end, Word* out);
  // The letters of the block at `base` that are no part of a character reference; the
  // references begin at `amps` (a '&' that begins none is a separator).
  std::uint64_t PassReferences(std::uint64_t letters, std::uint64_t amps, const Byte* base,
                               const Byte* end);
  // The runs of letters of the block `at` bytes into its window, from the bits of their first
  // and last letters, in order.
  [[gnu::always_inline]] static Word* Gather(unsigned at, std::uint64_t starts, std::uint64_t ends,
                                             Word* out);

  LengthFilter filter_;
  bool inTag_;                   // the block read last ended inside a tag
  const Byte* word_ = nullptr;   // a word that runs on from the block read last
  unsigned reach_ = 0;           // the bytes of the next block that a character reference holds
  const Byte* early_ = nullptr;  // a word that began before the window and ends in it
  std::size_t earlyLength_ = 0;
};

inline std::uint64_t TextScanner::PassReferences(std::uint64_t letters, std::uint64_t amps,
                                                 const Byte* base, const Byte* end) {
  using scan_detail::BitsBelow;
  while (amps != 0) {
    const auto amp = unsigned(std::countr_zero(amps));
    amps &= amps - 1;
    const std::size_t length = ReferenceLength(base + amp, end);
    if (length == 1) continue;
    const std::size_t stop = amp + length;
    if (stop >= kBlockBytes) {
      reach_ = unsigned(stop - kBlockBytes);
      return letters & BitsBelow(amp);
    }
    // It holds no '&'.
    const std::uint64_t held = BitsBelow(unsigned(stop)) & ~BitsBelow(amp);
    letters &= ~held;
    amps &= ~held;
  }
  return letters;
}

inline TextScanner::Word* TextScanner::Gather(unsigned at, std::uint64_t starts, std::uint64_t ends,
                                              Word* out) {
  const auto count = unsigned(std::popcount(starts));
  // Past the last run, countr_zero gives 64 and the place is not counted.
#pragma GCC unroll 8
  for (unsigned i = 0; i < kGathered; ++i) {
    const auto first = unsigned(std::countr_zero(starts));
    out[i] = {at + first, unsigned(std::countr_zero(ends)) + 1 - first};
    starts &= starts - 1;
    ends &= ends - 1;
  }
  if (count > kGathered) [[unlikely]]
    for (unsigned i = kGathered; i < count; ++i) {
      const auto first = unsigned(std::countr_zero(starts));
      out[i] = {at + first, unsigned(std::countr_zero(ends)) + 1 - first};
      starts &= starts - 1;
      ends &= ends - 1;
    }
  return out + count;
}

inline TextScanner::Word* TextScanner::Read(const ScanBlock& block, const Byte* window, unsigned at,
                                            const Byte* end, Word* out) {
  std::uint64_t letters = block.Letters();
  std::uint64_t amps = block.Ampersands();
  // A reference from the block before.
  const std::uint64_t held = scan_detail::BitsBelow(reach_);
  reach_ = 0;
  letters &= ~held;
  amps &= ~held;
  if (amps != 0) [[unlikely]]
    letters = PassReferences(letters, amps, window + at, end);

  // A word that runs on from the block before ends at the block's first byte that is no letter.
  if (word_ != nullptr) {
    const auto head = unsigned(std::countr_one(letters));
    if (head == kBlockBytes) return out;
    const auto length = std::size_t(window + at + head - word_);
    if (word_ < window) {
      early_ = word_;
      earlyLength_ = length;
    } else {
      *out = {std::uint32_t(word_ - window), std::uint32_t(length)};
      out += length >= filter_.Minimum() ? 1 : 0;
    }
    word_ = nullptr;
    letters &= letters + 1;
  }
  // A word that the block ends in may run on into the next.
  if ((letters >> 63) != 0) {
    const auto tail = unsigned(std::countl_one(letters));
    word_ = window + at + kBlockBytes - tail;
    letters &= tail == kBlockBytes ? 0 : ~std::uint64_t{0} >> tail;
  }
  std::uint64_t starts;
  std::uint64_t ends;
  filter_.Select(letters, starts, ends);
  return Gather(at, starts, ends, out);
}

template <class Classify, class Sink>
void TextScanner::Scan(const Byte* begin, const Byte* end, Sink& sink) {
  BlockMasks masks[kWindow];
  Word words[kMostWords];
  const Byte* p = begin;
  while (p < end) {
    if (inTag_) {
      // A tag longer than what is left of a window is skipped at the speed of memchr; no word
      // and no reference runs on into a tag.
      const auto* close = static_cast<const Byte*>(std::memchr(p, '>', std::size_t(end - p)));
      if (close == nullptr) return;
      p = close + 1;
      inTag_ = false;
      continue;
    }
    const auto left = std::size_t(end - p);
    const auto whole = unsigned(std::min<std::size_t>(kWindow, left / kBlockBytes));
    unsigned count = whole;
    Classify::Blocks(p, whole, masks);
    if (whole < kWindow && left % kBlockBytes != 0)
      masks[count++] = ClassifyPartialBlock(p + whole * kBlockBytes, left % kBlockBytes);
    Word* out = words;
    for (unsigned b = 0; b < count; ++b) {
      const ScanBlock block(masks[b], inTag_);
      out = Read(block, p, b * unsigned(kBlockBytes), end, out);
      inTag_ = block.EndsInTag();
    }
    sink.Take(WordBatch{p, words, out, end, std::size_t(end - p) >= kWindowBytes + kShortWord});
    if (early_ != nullptr) {
      if (earlyLength_ >= filter_.Minimum()) sink.Take(early_, earlyLength_, end);
      early_ = nullptr;
    }
    p = count == whole ? p + count * kBlockBytes : end;
  }
  // The end of the text ends a word that runs on to it.
  if (word_ != nullptr) {
    const auto length = std::size_t(end - word_);
    if (length >= filter_.Minimum()) sink.Take(word_, length, end);
    word_ = nullptr;
  }
  reach_ = 0;
}

namespace scan_detail {

// Classifies with the vector code chosen at start-up (Classify.h).
struct ChosenClassify {
  static void Blocks(const Byte* p, std::size_t blocks, BlockMasks* out) {
    ClassifyBlocks(p, blocks, out);
  }
};

template <class Classify, class Sink>
void ScanWith(const Byte* begin, const Byte* end, bool& inTag, const LengthFilter& filter,
              Sink& sink) {
  TextScanner scanner(filter, inTag);
  scanner.Scan<Classify>(begin, end, sink);
  inTag = scanner.InTag();
}

#if defined(GLEANER_HAVE_X86_VECTORS)
struct Avx2Classify {
  [[gnu::target("avx2")]] static void Blocks(const Byte* p, std::size_t blocks, BlockMasks* out) {
    for (std::size_t b = 0; b < blocks; ++b) out[b] = x86::ClassifyBlockAvx2(p + b * kBlockBytes);
  }
};

// The scan for processors with AVX2, compiled for it and for the bit instructions that come with
// it, with all that it calls inlined so that it is compiled so too: the sink and the table's
// additions among them.
template <class Sink>
[[gnu::target("avx2,bmi,bmi2,popcnt"), gnu::flatten]] void ScanAvx2(const Byte* begin,
                                                                    const Byte* end, bool& inTag,
                                                                    const LengthFilter& filter,
                                                                    Sink& sink) {
  ScanWith<Avx2Classify>(begin, end, inTag, filter, sink);
}
#endif

}  // namespace scan_detail

// Scans [begin, end) from the tag state `inTag`, which it leaves as the text ends, with the
// vector code chosen at start-up.
template <class Sink>
void ScanText(const Byte* begin, const Byte* end, bool& inTag, const LengthFilter& filter,
              Sink& sink) {
#if defined(GLEANER_HAVE_X86_VECTORS)
  if (ActiveVectorCode() == VectorCode::Avx2)
    return scan_detail::ScanAvx2(begin, end, inTag, filter, sink);
#endif
  scan_detail::ScanWith<scan_detail::ChosenClassify>(begin, end, inTag, filter, sink);
}

}  // namespace gleaner::conversion
