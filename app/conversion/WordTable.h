// WordTable: the set of distinct words of a collection, that every thread of the collector adds
// to at once, without locks. Words of up to 16 letters live in the table itself as their keys
// (open addressing, linear probing); longer ones are records of their bytes, which the table
// points to.
//
// A thread takes a free slot by writing the first half of the key with one compare-and-swap and
// then publishes the second half with a mark; a thread that finds the first half of its key
// waits for the mark before it compares. The table grows while every adding thread waits
// (GrowthGate), each moving a part of the slots.
//
// The table holds words of the letters a to z alone, which the sort relies on: a word whose
// bytes changed while it was read (a mapped file written to or cut short while it is scanned)
// is none, and is not added. Only a word new to the table is looked at so.
//
// A table made to count keeps the number of times each word was added in arrays beside its slots,
// indexed and moved with them; threads add to a count with an atomic addition. A table that does
// not count has no such arrays, and adds its words as if there were none.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <thread>
#include <vector>

#include "app/conversion/Memory.h"
#include "app/conversion/WordKey.h"

namespace gleaner::conversion {

class WordTable {
 public:
  WordTable(MemorySource& memory, unsigned members, bool counts = false);
  ~WordTable();
  WordTable(const WordTable&) = delete;
  WordTable& operator=(const WordTable&) = delete;

  // A short word waiting to be added.
  struct ShortToken {
    ShortKey key;
    std::uint64_t hash;
  };

  // Each adds the words unless they are there. `member` is the calling thread's place in its
  // team, 0 when one thread works alone.
  void AddShorts(const ShortToken* begin, const ShortToken* end, unsigned member) {
    ShortSlot* const slots = shorts_.Data();
    const std::size_t mask = shorts_.Size() - 1;
    const unsigned shift = shortShift_;
    for (const ShortToken* token = begin; token != end; ++token)
      AddShort<Counting::kNone>(slots, mask, shift, token->key, token->hash, 0, member);
  }
  // Says whether the word was new.
  bool AddShort(ShortKey key, std::uint64_t hash, unsigned member) {
    return AddShort<Counting::kNone>(shorts_.Data(), shorts_.Size() - 1, shortShift_, key, hash, 0,
                                     member);
  }
  bool AddLong(const Byte* lower, std::size_t length, std::uint64_t hash, unsigned member) {
    return AddLong<Counting::kNone>(lower, length, hash, 0, member);
  }

  // In a table that counts: each adds the words unless they are there, and adds to their counts.
  // `alone`: no other thread adds meanwhile, so the counts need no atomic additions, which
  // would hold up the loads of the words after them.
  struct CountedToken {
    ShortKey key;
    std::uint64_t hash;
    std::uint64_t count;
  };
  void AddCountedShorts(const CountedToken* begin, const CountedToken* end, unsigned member,
                        bool alone) {
    alone ? AddCountedShorts<Counting::kAlone>(begin, end, member)
          : AddCountedShorts<Counting::kShared>(begin, end, member);
  }
  bool AddCountedShort(ShortKey key, std::uint64_t hash, std::uint64_t count, unsigned member) {
    return AddShort<Counting::kShared>(shorts_.Data(), shorts_.Size() - 1, shortShift_, key, hash,
                                       count, member);
  }
  bool AddCountedLong(const Byte* lower, std::size_t length, std::uint64_t hash,
                      std::uint64_t count, unsigned member) {
    return AddLong<Counting::kShared>(lower, length, hash, count, member);
  }
  bool Counts() const { return counts_; }

  // Where a short word of this hash is looked for first, as long as the table does not grow:
  // a scanning thread fetches it into the cache while other words go before it.
  struct Lookout {
    const void* slots;
    unsigned shift;
    const void* At(std::uint64_t hash) const {
      return static_cast<const ShortSlot*>(slots) + (hash >> shift);
    }
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(At(hash)); }
  };
  Lookout ShortLookout() const { return {shorts_.Data(), shortShift_}; }
  // In a table that counts, where the count of a short word of this hash is looked for first.
  struct CountLookout {
    const void* slots;
    const std::uint64_t* counts;
    unsigned shift;
    void Prefetch(std::uint64_t hash) const {
      __builtin_prefetch(static_cast<const ShortSlot*>(slots) + (hash >> shift));
      __builtin_prefetch(counts + (hash >> shift));
    }
  };
  CountLookout ShortCountLookout() const {
    return {shorts_.Data(), shortCounts_.Data(), shortShift_};
  }

  // The most words that a member may add between two looks at Crowded.
  static constexpr unsigned kAddsBetweenLooks = 32;

  // Whether the table should grow before many more words come: counting the words that members
  // added and have not counted yet, and those they may add before they look again, it stays at
  // most half full.
  bool Crowded() const {
    const std::uint64_t slack = std::uint64_t(kCountStep + kAddsBetweenLooks) * members_.size();
    return (shortTotal_.load(std::memory_order_relaxed) + slack) * 2 > shorts_.Size() ||
           (longTotal_.load(std::memory_order_relaxed) + slack) * 2 > longs_.Size();
  }
  // Makes room for about this many short and long words at once, while no member adds.
  void Reserve(std::size_t shortWords, std::size_t longWords);

  // Growing, while no member adds: one member prepares, every member moves its part of the
  // slots, one member completes. Only Prepare may fail (std::bad_alloc), and leaves the table
  // as it was then.
  void PrepareGrowth();
  void MoveSlots(unsigned part, unsigned parts);
  void CompleteGrowth() noexcept;

  // The words, for sorting: slot ranges of each table, visited with their keys or bytes.
  std::size_t ShortSlots() const { return shorts_.Size(); }
  std::size_t LongSlots() const { return longs_.Size(); }
  template <class Visit>
  void VisitShorts(std::size_t from, std::size_t to, Visit&& visit) const {
    for (std::size_t i = from; i < to; ++i)
      if (shorts_[i].low != 0) visit(ShortKey{shorts_[i].low, shorts_[i].high & ~kPublished});
  }
  template <class Visit>
  void VisitLongs(std::size_t from, std::size_t to, Visit&& visit) const {
    for (std::size_t i = from; i < to; ++i)
      if (const LongRecord* record = longs_[i]) visit(record->Word());
  }
  // The same, with each word's count, in a table that counts.
  template <class Visit>
  void VisitCountedShorts(std::size_t from, std::size_t to, Visit&& visit) const {
    for (std::size_t i = from; i < to; ++i)
      if (shorts_[i].low != 0)
        visit(ShortKey{shorts_[i].low, shorts_[i].high & ~kPublished}, shortCounts_[i]);
  }
  template <class Visit>
  void VisitCountedLongs(std::size_t from, std::size_t to, Visit&& visit) const {
    for (std::size_t i = from; i < to; ++i)
      if (const LongRecord* record = longs_[i]) visit(record->Word(), longCounts_[i]);
  }
  // Words in the table, counted exactly once no thread adds.
  std::size_t Size() const;

 private:
  struct ShortSlot {
    std::uint64_t low;   // 0 marks a free slot: no word starts with a zero byte
    std::uint64_t high;  // with kPublished once the slot is complete
  };
  struct LongRecord {
    std::uint64_t hash;
    std::size_t length;
    std::string_view Word() const { return {reinterpret_cast<const char*>(this + 1), length}; }
  };
  // The top bit of the last byte, which no letter has.
  static constexpr std::uint64_t kPublished = key_detail::FirstBytes(8) &
                                              ~key_detail::FirstBytes(7) &
                                              (std::uint64_t{0x80} * 0x0101010101010101ull);
  static constexpr unsigned kCountStep = 64;

  // Words added by one member, given to the totals in steps.
  struct alignas(kCacheLine) Member {
    unsigned shortsAdded = 0;
    unsigned longsAdded = 0;
    std::vector<ZeroedArray<char>> blocks;  // where its long records live
    std::size_t blockLeft = 0;
  };

  enum class Counting { kNone, kShared, kAlone };

  template <Counting kMode>
  void AddCountedShorts(const CountedToken* begin, const CountedToken* end, unsigned member) {
    ShortSlot* const slots = shorts_.Data();
    const std::size_t mask = shorts_.Size() - 1;
    const unsigned shift = shortShift_;
    for (const CountedToken* token = begin; token != end; ++token)
      AddShort<kMode>(slots, mask, shift, token->key, token->hash, token->count, member);
  }
  template <Counting kMode>
  bool AddShort(ShortSlot* slots, std::size_t mask, unsigned shift, ShortKey key,
                std::uint64_t hash, std::uint64_t count, unsigned member) {
    for (std::size_t i = hash >> shift;; i = (i + 1) & mask) {
      std::atomic_ref<std::uint64_t> low(slots[i].low);
      std::uint64_t found = low.load(std::memory_order_acquire);
      if (found == 0) {
        if (!IsWord(key)) [[unlikely]]
          return false;
        if (low.compare_exchange_strong(found, key.low, std::memory_order_acq_rel)) {
          std::atomic_ref<std::uint64_t>(slots[i].high)
              .store(key.high | kPublished, std::memory_order_release);
          if constexpr (kMode != Counting::kNone) AddCount<kMode>(shortCounts_[i], count);
          Added(member);
          return true;
        }
      }
      if (found == key.low && PublishedHigh(slots[i]) == (key.high | kPublished)) {
        if constexpr (kMode != Counting::kNone) AddCount<kMode>(shortCounts_[i], count);
        return false;
      }
    }
  }
  // A table that does not count has no counts to add to.
  template <Counting kMode>
  static void AddCount(std::uint64_t& total, std::uint64_t count) {
    if constexpr (kMode == Counting::kShared)
      std::atomic_ref<std::uint64_t>(total).fetch_add(count, std::memory_order_relaxed);
    else
      total += count;
  }
  template <Counting kMode>
  bool AddLong(const Byte* lower, std::size_t length, std::uint64_t hash, std::uint64_t count,
               unsigned member);
  static std::uint64_t PublishedHigh(ShortSlot& slot) {
    const std::uint64_t value =
        std::atomic_ref<std::uint64_t>(slot.high).load(std::memory_order_acquire);
    return (value & kPublished) != 0 ? value : WaitPublished(slot);
  }
  // The thread that took the slot is about to publish it.
  [[gnu::noinline]] static std::uint64_t WaitPublished(ShortSlot& slot);
  void Added(unsigned member) {
    if (++members_[member].shortsAdded == kCountStep) {
      members_[member].shortsAdded = 0;
      shortTotal_.fetch_add(kCountStep, std::memory_order_relaxed);
    }
  }
  LongRecord* NewRecord(const Byte* lower, std::size_t length, std::uint64_t hash, unsigned member);
  // Each puts an entry in a table of new slots, and returns its place there.
  static std::size_t PlaceShort(ZeroedArray<ShortSlot>& slots, const ShortSlot& slot);
  static std::size_t PlaceLong(ZeroedArray<LongRecord*>& slots, LongRecord* record);

  MemorySource* memory_;
  bool counts_;
  ZeroedArray<ShortSlot> shorts_;
  unsigned shortShift_;  // 64 less the bits of a slot's index
  ZeroedArray<LongRecord*> longs_;
  unsigned longShift_;
  ZeroedArray<std::uint64_t> shortCounts_;  // beside the slots, in a table that counts
  ZeroedArray<std::uint64_t> longCounts_;
  ZeroedArray<ShortSlot> grownShorts_;  // while the table grows
  ZeroedArray<LongRecord*> grownLongs_;
  ZeroedArray<std::uint64_t> grownShortCounts_;
  ZeroedArray<std::uint64_t> grownLongCounts_;
  std::vector<Member> members_;
  alignas(kCacheLine) std::atomic<std::uint64_t> shortTotal_{0};
  std::atomic<std::uint64_t> longTotal_{0};
};

}  // namespace gleaner::conversion
