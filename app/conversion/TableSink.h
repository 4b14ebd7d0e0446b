// TableSink: what a scanning thread does with each word it finds. The words wait in a short
// queue while their slots are fetched into the cache, and are added to the table all at once;
// between additions the thread passes the growth gate.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "app/conversion/GrowthGate.h"
#include "app/conversion/WordKey.h"
#include "app/conversion/WordTable.h"

namespace gleaner::conversion {

class TableSink {
 public:
  TableSink(WordTable& table, GrowthGate& gate, unsigned member)
      : table_(table), gate_(gate), member_(member), lookout_(table.ShortLookout()) {}

  void operator()(const Byte* s, std::size_t length, const Byte* end) {
    if (length > kShortWord) return AddLong(s, length);
    const ShortKey key = MakeShortKey(s, length, end);
    const std::uint64_t hash = HashShort(key);
    lookout_.Prefetch(hash);
    *next_++ = {key, hash};
    if (next_ == queue_.end()) Flush();
  }

  // Adds the words still queued; called when the scan ends, too.
  void Flush() {
    table_.AddShorts(queue_.begin(), next_, member_);
    next_ = queue_.begin();
    Settle();
  }

 private:
  using Token = WordTable::ShortToken;
  static constexpr std::size_t kQueue = WordTable::kAddsBetweenLooks;

  void Settle() {
    if (table_.Crowded()) gate_.Request();
    gate_.Pass();
    lookout_ = table_.ShortLookout();
  }
  [[gnu::noinline]] void AddLong(const Byte* s, std::size_t length);

  WordTable& table_;
  GrowthGate& gate_;
  unsigned member_;
  WordTable::Lookout lookout_;
  std::array<Token, kQueue> queue_;
  Token* next_ = queue_.begin();
  std::vector<Byte> lower_;
};

}  // namespace gleaner::conversion
