// TableSink: what a scanning thread does with each word it finds. A few words make most of a
// text: the thread keeps the words it met last in a small cache of its own, and what is found
// there needs no look at the table. The others wait in a short queue while their slots are
// fetched into the processor's cache, and are added to the table all at once; between additions
// the thread passes the growth gate. Where the first words show that the cache holds too few of
// them (a text of a vast vocabulary), it is no longer asked, and makes room for the table.
//
// CountingSink does the same for a table that counts, and counts every word it is given: its
// cache keeps how often it met each word since, so that the threads do not all add to the same
// counts at once, and it adds to the table what falls out of it.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "app/conversion/GrowthGate.h"
#include "app/conversion/Scanner.h"
#include "app/conversion/WordKey.h"
#include "app/conversion/WordTable.h"

namespace gleaner::conversion {

class TableSink {
 public:
  // `text`: how many bytes of text the sink may be given, which its cache is sized by.
  TableSink(WordTable& table, GrowthGate& gate, unsigned member, std::size_t text);

  // The words of a window of text (Scanner.h). A call of its own, so that the loop over the
  // words is compiled apart from the scan's.
  [[gnu::noinline]] void Take(const WordBatch& batch);
  // One word.
  void Take(const Byte* s, std::size_t length, const Byte* end) {
    if (length > kShortWord) return AddLong(s, length);
    cached_ ? TakeShort<true>(MakeShortKey(s, length, end))
            : TakeShort<false>(MakeShortKey(s, length, end));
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
  static constexpr unsigned kMostCacheBits = 14;
  // The words that decide whether the cache is kept.
  static constexpr std::size_t kTrial = std::size_t{1} << 16;

  template <bool kRoomy, bool kCached>
  void TakeAll(const WordBatch& batch);
  template <bool kCached>
  void TakeShort(const ShortKey& key) {
    const std::uint64_t hash = HashShort(key);
    if constexpr (kCached) {
      ShortKey& held = seen_[hash >> cacheShift_];
      if (held == key) return;
      held = key;
      ++queued_;
    }
    Queue(key, hash);
  }
  void Queue(const ShortKey& key, std::uint64_t hash) {
    lookout_.Prefetch(hash);
    Token* const token = next_++;
    token->key.low = key.low;
    token->key.high = key.high;
    token->hash = hash;
    if (next_ == queue_.end()) Flush();
  }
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
  unsigned cacheShift_;
  std::vector<ShortKey> seen_;  // a word's place is the top bits of its hash; no word is {0, 0}
  bool cached_ = true;
  std::size_t tried_ = 0;   // words given while the cache is on trial
  std::size_t queued_ = 0;  // of them, those it did not hold
  std::array<Token, kQueue> queue_;
  Token* next_ = queue_.begin();
  std::vector<Byte> lower_;
};

class CountingSink {
 public:
  // The cache is as large as `text`, the bytes of text that the sink may be given, has use for:
  // a small text (a member of an archive) takes a small one.
  CountingSink(WordTable& table, GrowthGate& gate, unsigned member, std::size_t text);

  // The words of a window of text (Scanner.h).
  void Take(const WordBatch& batch) {
    for (const FoundWord* word = batch.begin; word != batch.end; ++word)
      Take(batch.window + word->at, word->length, batch.textEnd);
  }
  // One word.
  void Take(const Byte* s, std::size_t length, const Byte* end) {
    if (length > kShortWord) {
      AddLong(s, length);
    } else {
      const ShortKey key = MakeShortKey(s, length, end);
      const std::uint64_t hash = HashShort(key);
      Token& kept = cache_[hash >> cacheShift_];
      if (kept.key == key) {
        ++kept.count;
      } else {
        if (kept.count != 0) Evict(kept);
        kept = {key, hash, 1};
      }
    }
    // At most one word is queued for each word given.
    if (++given_ == kQueue) AddQueued();
  }

  // Adds every word kept and queued; called when the scan ends.
  void Flush();

 private:
  using Token = WordTable::CountedToken;
  static constexpr std::size_t kQueue = WordTable::kAddsBetweenLooks;
  static constexpr unsigned kMostCacheBits = 12;

  void Evict(const Token& token) {
    lookout_.Prefetch(token.hash);
    *next_++ = token;
  }
  void AddQueued() {
    table_.AddCountedShorts(queue_.begin(), next_, member_, gate_.Alone());
    next_ = queue_.begin();
    given_ = 0;
    Settle();
  }
  void Settle() {
    if (table_.Crowded()) gate_.Request();
    gate_.Pass();
    lookout_ = table_.ShortCountLookout();
  }
  [[gnu::noinline]] void AddLong(const Byte* s, std::size_t length);

  WordTable& table_;
  GrowthGate& gate_;
  unsigned member_;
  WordTable::CountLookout lookout_;
  unsigned cacheShift_;
  std::vector<Token> cache_;  // a word's place is the top bits of its hash; free places count 0
  std::array<Token, kQueue> queue_;
  Token* next_ = queue_.begin();
  unsigned given_ = 0;
  std::vector<Byte> lower_;
};

}  // namespace gleaner::conversion
