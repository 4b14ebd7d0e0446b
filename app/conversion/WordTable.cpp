/*
 * Adds long words to the shared table and grows both tables of slots. A long word is copied into a
 * block of the member that adds it, and one compare-and-swap of the record's pointer into a free
 * slot makes it visible to the others. Growth runs in three steps: PrepareGrowth allocates,
 * MoveSlots fills the new arrays part by part, CompleteGrowth swaps them in. Reserve does all
 * three steps on one thread. Nobody may add during them, since adding threads read the arrays and
 * shifts without a lock.
 */
#include "app/conversion/WordTable.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gleaner::conversion {

namespace {

constexpr std::size_t kFirstShortSlots = 4096;
constexpr std::size_t kFirstLongSlots = 256;
constexpr std::size_t kRecordBlock = std::size_t{1} << 20;

// `slots` must be a power of two above 1. The shift leaves the top bits of a hash as the index:
// 4096 slots give 64 - 12 = 52, so the index runs from 0 to 4095.
unsigned ShiftFor(std::size_t slots) { return unsigned(64 - std::countr_zero(slots)); }

}  // namespace

// Keeps a pointer to `memory` for later blocks and growth, so the source has to outlive the table.
WordTable::WordTable(MemorySource& memory, unsigned members, bool counts)
    : memory_(&memory),
      counts_(counts),
      shorts_(memory, kFirstShortSlots),
      shortShift_(ShiftFor(kFirstShortSlots)),
      longs_(memory, kFirstLongSlots),
      longShift_(ShiftFor(kFirstLongSlots)),
      members_(std::max(members, 1u)) {
  if (counts_) {
    shortCounts_ = ZeroedArray<std::uint64_t>(memory, kFirstShortSlots);
    longCounts_ = ZeroedArray<std::uint64_t>(memory, kFirstLongSlots);
  }
}

WordTable::~WordTable() = default;

WordTable::LongRecord* WordTable::NewRecord(const Byte* lower, std::size_t length,
                                            std::uint64_t hash, unsigned member) {
  Member& own = members_[member];
  // Rounded up so that the next record starts aligned. With a header of 16 bytes and an alignment
  // of 8, a word of 17 letters takes 40 bytes.
  const std::size_t size = (sizeof(LongRecord) + length + alignof(LongRecord) - 1) /
                           alignof(LongRecord) * alignof(LongRecord);
  // What is left of the old block is given up. A record larger than kRecordBlock gets a block of
  // its own size.
  if (size > own.blockLeft) {
    const std::size_t block = std::max(size, kRecordBlock);
    own.blocks.reserve(own.blocks.size() + 1);
    own.blocks.emplace_back(*memory_, block, ZeroedArray<char>::WrittenFirst{});
    own.blockLeft = block;
  }
  ZeroedArray<char>& block = own.blocks.back();
  char* at = block.Data() + (block.Size() - own.blockLeft);
  own.blockLeft -= size;
  auto* record = new (at) LongRecord{hash, length};
  std::memcpy(record + 1, lower, length);
  return record;
}

std::uint64_t WordTable::WaitPublished(ShortSlot& slot) {
  std::atomic_ref<std::uint64_t> high(slot.high);
  std::uint64_t value;
  while (((value = high.load(std::memory_order_acquire)) & kPublished) == 0)
    std::this_thread::yield();
  return value;
}

// Probes from the hash's slot until it meets the word or a free slot; it ends only because Crowded
// and growth keep slots free. Returns true just for the thread whose record went in.
template <WordTable::Counting kMode>
bool WordTable::AddLong(const Byte* lower, std::size_t length, std::uint64_t hash,
                        std::uint64_t count, unsigned member) {
  const std::string_view word(reinterpret_cast<const char*>(lower), length);
  LongRecord* mine = nullptr;
  const std::size_t mask = longs_.Size() - 1;
  for (std::size_t i = hash >> longShift_;; i = (i + 1) & mask) {
    std::atomic_ref<LongRecord*> slot(longs_[i]);
    LongRecord* found = slot.load(std::memory_order_acquire);
    if (found == nullptr) {
      // The record is made at the first free slot and kept in `mine`, so losing that slot to a
      // different word costs no second copy.
      if (mine == nullptr) {
        if (!IsWord(lower, length)) return false;
        mine = NewRecord(lower, length, hash, member);
      }
      // Release order lets a thread that loads the pointer read the whole record. On failure
      // `found` holds the winner's record, which is compared below before the probe moves on.
      if (slot.compare_exchange_strong(found, mine, std::memory_order_acq_rel)) {
        if constexpr (kMode != Counting::kNone) AddCount<kMode>(longCounts_[i], count);
        Member& own = members_[member];
        if (++own.longsAdded == kCountStep) {
          own.longsAdded = 0;
          longTotal_.fetch_add(kCountStep, std::memory_order_relaxed);
        }
        return true;
      }
    }
    if (found->hash == hash && found->Word() == word) {
      // Another thread added it first; the record made for it stays unused in the block.
      if constexpr (kMode != Counting::kNone) AddCount<kMode>(longCounts_[i], count);
      return false;
    }
  }
}

// The template's body is visible only here, so the two modes that the header's inline functions
// call are instantiated for other files.
template bool WordTable::AddLong<WordTable::Counting::kNone>(const Byte*, std::size_t,
                                                             std::uint64_t, std::uint64_t,
                                                             unsigned);
template bool WordTable::AddLong<WordTable::Counting::kShared>(const Byte*, std::size_t,
                                                               std::uint64_t, std::uint64_t,
                                                               unsigned);

void WordTable::PrepareGrowth() {
  // Four times as many slots, or more where that would be crowded at once: every growth holds
  // every thread, so a table that grows at all grows in few, large steps, and is at most an
  // eighth full once grown.
  const std::uint64_t slack = std::uint64_t(kCountStep + kAddsBetweenLooks) * members_.size();
  // Gives 0 for a table that need not grow. With one member the slack is 96: at 1984 words in 4096
  // slots, (1984 + 96) * 2 = 4160 is too many, and the table goes to 16384 slots.
  const auto needed = [&](std::uint64_t words, std::size_t slots) {
    const std::size_t wanted = std::bit_ceil(std::size_t((words + slack) * 2 + 1));
    return (words + slack) * 2 > slots ? std::max(wanted, slots * 4) : 0;
  };
  const std::size_t shortSlots = needed(shortTotal_.load(), shorts_.Size());
  const std::size_t longSlots = needed(longTotal_.load(), longs_.Size());
  ZeroedArray<ShortSlot> shorts;
  ZeroedArray<LongRecord*> longs;
  ZeroedArray<std::uint64_t> shortCounts;
  ZeroedArray<std::uint64_t> longCounts;
  if (shortSlots != 0) shorts = ZeroedArray<ShortSlot>(*memory_, shortSlots);
  if (longSlots != 0) longs = ZeroedArray<LongRecord*>(*memory_, longSlots);
  if (counts_ && shortSlots != 0) shortCounts = ZeroedArray<std::uint64_t>(*memory_, shortSlots);
  if (counts_ && longSlots != 0) longCounts = ZeroedArray<std::uint64_t>(*memory_, longSlots);
  // Reached only when every allocation has succeeded. An array left empty here tells the next two
  // steps to leave that table alone.
  grownShorts_ = std::move(shorts);
  grownLongs_ = std::move(longs);
  grownShortCounts_ = std::move(shortCounts);
  grownLongCounts_ = std::move(longCounts);
}

// Both numbers are whole totals, with nothing added for words already present. For 10000 words and
// one member, (10000 + 96) * 2 = 20192 gives 32768 slots. A table is never made smaller.
void WordTable::Reserve(std::size_t shortWords, std::size_t longWords) {
  // As many slots as keep the table at most half full with the words that the members may add
  // before they look at it again.
  const std::uint64_t slack = std::uint64_t(kCountStep + kAddsBetweenLooks) * members_.size();
  const auto slotsFor = [&](std::size_t words) {
    return std::bit_ceil(std::size_t((words + slack) * 2));
  };
  const std::size_t shortSlots = slotsFor(shortWords);
  const std::size_t longSlots = slotsFor(longWords);
  ZeroedArray<ShortSlot> shorts;
  ZeroedArray<LongRecord*> longs;
  ZeroedArray<std::uint64_t> shortCounts;
  ZeroedArray<std::uint64_t> longCounts;
  if (shortSlots > shorts_.Size()) {
    shorts = ZeroedArray<ShortSlot>(*memory_, shortSlots);
    if (counts_) shortCounts = ZeroedArray<std::uint64_t>(*memory_, shortSlots);
  }
  if (longSlots > longs_.Size()) {
    longs = ZeroedArray<LongRecord*>(*memory_, longSlots);
    if (counts_) longCounts = ZeroedArray<std::uint64_t>(*memory_, longSlots);
  }
  grownShorts_ = std::move(shorts);
  grownShortCounts_ = std::move(shortCounts);
  grownLongs_ = std::move(longs);
  grownLongCounts_ = std::move(longCounts);
  MoveSlots(0, 1);
  CompleteGrowth();
}

// Compares no keys, because the entries of the old table are distinct; moving one twice would
// store it twice. The mark is taken off before hashing, as the hash is of the bare key.
std::size_t WordTable::PlaceShort(ZeroedArray<ShortSlot>& slots, const ShortSlot& slot) {
  const ShortKey key{slot.low, slot.high & ~kPublished};
  const std::size_t mask = slots.Size() - 1;
  for (std::size_t i = HashShort(key) >> ShiftFor(slots.Size());; i = (i + 1) & mask) {
    std::atomic_ref<std::uint64_t> low(slots[i].low);
    std::uint64_t free = 0;
    if (low.load(std::memory_order_relaxed) == 0 &&
        low.compare_exchange_strong(free, slot.low, std::memory_order_relaxed)) {
      // A plain write will do: only the thread that took the slot writes this half, and other
      // movers look at `low` alone.
      slots[i].high = slot.high;
      return i;
    }
  }
}

std::size_t WordTable::PlaceLong(ZeroedArray<LongRecord*>& slots, LongRecord* record) {
  const std::size_t mask = slots.Size() - 1;
  for (std::size_t i = record->hash >> ShiftFor(slots.Size());; i = (i + 1) & mask) {
    std::atomic_ref<LongRecord*> slot(slots[i]);
    LongRecord* free = nullptr;
    if (slot.load(std::memory_order_relaxed) == nullptr &&
        slot.compare_exchange_strong(free, record, std::memory_order_relaxed))
      return i;
  }
}

// Every part from 0 to parts - 1 must be moved exactly once. Neighbouring parts share a bound, so
// no slot is missed: 4096 slots in 3 parts split at 1365 and 2730.
void WordTable::MoveSlots(unsigned part, unsigned parts) {
  if (grownShorts_.Size() != 0) {
    const std::size_t from = shorts_.Size() * part / parts;
    const std::size_t to = shorts_.Size() * (part + 1) / parts;
    if (counts_) {
      for (std::size_t i = from; i < to; ++i)
        if (shorts_[i].low != 0)
          grownShortCounts_[PlaceShort(grownShorts_, shorts_[i])] = shortCounts_[i];
    } else {
      for (std::size_t i = from; i < to; ++i)
        if (shorts_[i].low != 0) PlaceShort(grownShorts_, shorts_[i]);
    }
  }
  if (grownLongs_.Size() != 0) {
    const std::size_t from = longs_.Size() * part / parts;
    const std::size_t to = longs_.Size() * (part + 1) / parts;
    if (counts_) {
      for (std::size_t i = from; i < to; ++i)
        if (longs_[i] != nullptr)
          grownLongCounts_[PlaceLong(grownLongs_, longs_[i])] = longCounts_[i];
    } else {
      for (std::size_t i = from; i < to; ++i)
        if (longs_[i] != nullptr) PlaceLong(grownLongs_, longs_[i]);
    }
  }
}

// The shift must change together with its array, or lookups would start at the wrong slots.
// Pointers from ShortLookout or ShortCountLookout have to be fetched again afterwards.
void WordTable::CompleteGrowth() noexcept {
  if (grownShorts_.Size() != 0) {
    shorts_ = std::move(grownShorts_);
    shortCounts_ = std::move(grownShortCounts_);
    shortShift_ = ShiftFor(shorts_.Size());
  }
  if (grownLongs_.Size() != 0) {
    longs_ = std::move(grownLongs_);
    longCounts_ = std::move(grownLongCounts_);
    longShift_ = ShiftFor(longs_.Size());
  }
}

// Adds the remainders not yet given to the totals: after 150 short words from one member, 128 are
// in shortTotal_ and 22 in shortsAdded. Those remainders are plain integers, so adding threads
// must have finished.
std::size_t WordTable::Size() const {
  std::size_t size = shortTotal_.load() + longTotal_.load();
  for (const Member& member : members_) size += member.shortsAdded + member.longsAdded;
  return size;
}

}  // namespace gleaner::conversion
