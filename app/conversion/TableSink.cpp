#include "app/conversion/TableSink.h"

#include <algorithm>
#include <bit>

namespace gleaner::conversion {

namespace {

// The word in lower case: itself where it is (a long word that a stream keeps is lowered where
// it is kept), else lowered into `out`.
const Byte* Lowered(const Byte* s, std::size_t length, std::vector<Byte>& out) {
  Byte upper = 0;
  for (std::size_t i = 0; i < length; ++i) upper |= Byte(~s[i]);
  if ((upper & 0x20) == 0) return s;
  out.resize(length);
  LowerWord(s, length, out.data());
  return out.data();
}

// A place for about every 64 bytes of text, from 64 places up to 2 to the `most`.
unsigned CacheBits(std::size_t text, unsigned most) {
  return std::clamp(unsigned(std::bit_width(text / 64)), 6u, most);
}

}  // namespace

TableSink::TableSink(WordTable& table, GrowthGate& gate, unsigned member, std::size_t text)
    : table_(table),
      gate_(gate),
      member_(member),
      lookout_(table.ShortLookout()),
      cacheShift_(64 - CacheBits(text, kMostCacheBits)),
      seen_(std::size_t{1} << (64 - cacheShift_), ShortKey{0, 0}) {}

void TableSink::Take(const WordBatch& batch) {
  if (!cached_) return batch.roomy ? TakeAll<true, false>(batch) : TakeAll<false, false>(batch);
  batch.roomy ? TakeAll<true, true>(batch) : TakeAll<false, true>(batch);
  if (tried_ < kTrial && (tried_ += std::size_t(batch.end - batch.begin)) >= kTrial)
    cached_ = queued_ * 2 < tried_;
}

// What the loop reads of the sink and of the batch is held apart from the words it writes, which
// might otherwise be taken to change it; keys are copied a half at a time, which keeps them in
// the registers that hash them.
template <bool kRoomy, bool kCached>
void TableSink::TakeAll(const WordBatch& batch) {
  ShortKey* const seen = seen_.data();
  const unsigned shift = cacheShift_;
  const Byte* const window = batch.window;
  const Byte* const end = batch.textEnd;
  const FoundWord* const last = batch.end;
  std::size_t queued = 0;
  for (const FoundWord* word = batch.begin; word != last; ++word) {
    const Byte* s = window + word->at;
    const std::size_t length = word->length;
    if (length > kShortWord) [[unlikely]] {
      AddLong(s, length);
      continue;
    }
    const ShortKey key = kRoomy ? MakeShortKeyFrom16(s, length) : MakeShortKey(s, length, end);
    const std::uint64_t low = key.low;
    const std::uint64_t high = key.high;
    const std::uint64_t hash = HashShort({low, high});
    if constexpr (kCached) {
      ShortKey& held = seen[hash >> shift];
      if (held.low == low && held.high == high) continue;
      held.low = low;
      held.high = high;
      ++queued;
    }
    Queue({low, high}, hash);
  }
  queued_ += queued;
}

void TableSink::AddLong(const Byte* s, std::size_t length) {
  const Byte* lower = Lowered(s, length, lower_);
  table_.AddLong(lower, length, HashLong(lower, length), member_);
  Settle();
}

CountingSink::CountingSink(WordTable& table, GrowthGate& gate, unsigned member, std::size_t text)
    : table_(table),
      gate_(gate),
      member_(member),
      lookout_(table.ShortCountLookout()),
      cacheShift_(64 - CacheBits(text, kMostCacheBits)),
      cache_(std::size_t{1} << (64 - cacheShift_), Token{{0, 0}, 0, 0}) {}

void CountingSink::AddLong(const Byte* s, std::size_t length) {
  const Byte* lower = Lowered(s, length, lower_);
  table_.AddCountedLong(lower, length, HashLong(lower, length), 1, member_);
}

void CountingSink::Flush() {
  AddQueued();
  for (Token& kept : cache_) {
    if (kept.count == 0) continue;
    Evict(kept);
    kept.count = 0;
    // The cache can hold more words than the queue, which must have room for the next Evict.
    if (next_ == queue_.end()) AddQueued();
  }
  AddQueued();
}

}  // namespace gleaner::conversion
