/*
 * Gives long words to the table directly in lower case, past the queue of short ones, and empties
 * a counting sink's cache at the end of a scan.
 */
#include "app/conversion/TableSink.h"

namespace gleaner::conversion {

void TableSink::AddLong(const Byte* s, std::size_t length) {
  lower_.resize(length);
  LowerWord(s, length, lower_.data());
  table_.AddLong(lower_.data(), length, HashLong(lower_.data(), length), member_);
  Settle();
}

CountingSink::CountingSink(WordTable& table, GrowthGate& gate, unsigned member)
    : table_(table),
      gate_(gate),
      member_(member),
      lookout_(table.ShortCountLookout()),
      cache_(std::size_t{1} << kCacheBits, Token{{0, 0}, 0, 0}) {}

void CountingSink::AddLong(const Byte* s, std::size_t length) {
  lower_.resize(length);
  LowerWord(s, length, lower_.data());
  // The gate is passed later, by the AddQueued that given_ brings on.
  table_.AddCountedLong(lower_.data(), length, HashLong(lower_.data(), length), 1, member_);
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
