#include "app/Conversion.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <bit>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <queue>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gleaner {

namespace {

using Byte = unsigned char;

// ---------------------------------------------------------------------------------------------
// Byte classes and character references

enum ByteClass : Byte { kSeparator, kLetter, kTagOpen, kAmpersand };

constexpr std::array<Byte, 256> MakeClasses() {
  std::array<Byte, 256> classes{};
  for (int c = 'a'; c <= 'z'; ++c) {
    classes[c] = kLetter;
    classes[c - 'a' + 'A'] = kLetter;
  }
  classes['<'] = kTagOpen;
  classes['&'] = kAmpersand;
  return classes;
}

constexpr std::array<Byte, 256> kClass = MakeClasses();

constexpr std::string_view kReferenceNames[] = {
#include "app/ConversionEntities.inc"
};

constexpr std::size_t LongestReferenceName() {
  std::size_t longest = 0;
  for (std::string_view name : kReferenceNames) longest = std::max(longest, name.size());
  return longest;
}

constexpr std::size_t kLongestReferenceName = LongestReferenceName();

constexpr bool IsDigit(Byte c) { return c >= '0' && c <= '9'; }
constexpr bool IsHexDigit(Byte c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool IsAlphanumeric(Byte c) { return kClass[c] == kLetter || IsDigit(c); }
constexpr Byte LowerAscii(Byte c) { return c >= 'A' && c <= 'Z' ? Byte(c | 0x20) : c; }

// The length of the character reference that starts at the '&', or 1 when none does: the '&'
// alone is then an ordinary separator.
std::size_t ReferenceLength(const Byte* amp, const Byte* end) {
  const Byte* p = amp + 1;
  if (p < end && *p == '#') {
    ++p;
    const bool hex = p < end && LowerAscii(*p) == 'x';
    if (hex) ++p;
    const std::size_t maxDigits = hex ? 6 : 7;
    const Byte* digits = p;
    while (p < end && std::size_t(p - digits) <= maxDigits && (hex ? IsHexDigit(*p) : IsDigit(*p)))
      ++p;
    const std::size_t count = std::size_t(p - digits);
    if (count >= 1 && count <= maxDigits && p < end && *p == ';') return std::size_t(p + 1 - amp);
    return 1;
  }
  char name[kLongestReferenceName];
  std::size_t length = 0;
  while (p < end && IsAlphanumeric(*p)) {
    if (length + 1 >= kLongestReferenceName) return 1;
    name[length++] = char(LowerAscii(*p++));
  }
  if (length == 0 || p == end || *p != ';') return 1;
  name[length++] = ';';
  const std::string_view candidate(name, length);
  return std::binary_search(std::begin(kReferenceNames), std::end(kReferenceNames), candidate)
             ? length + 1
             : 1;
}

#if defined(__SSE2__)
// Bit i is set when byte i of the block is a letter.
inline unsigned LetterBits(__m128i block) {
  const __m128i folded = _mm_or_si128(block, _mm_set1_epi8(0x20));
  const __m128i offset = _mm_sub_epi8(folded, _mm_set1_epi8('a'));
  return unsigned(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(25)), offset)));
}
#endif

// The first byte from p on that is a letter, '<' or '&'.
inline const Byte* SkipSeparators(const Byte* p, const Byte* end) {
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('<')),
                                       _mm_cmpeq_epi8(block, _mm_set1_epi8('&')));
    if (const unsigned bits = LetterBits(block) | unsigned(_mm_movemask_epi8(marks)))
      return p + __builtin_ctz(bits);
  }
#endif
  while (p < end && kClass[*p] == kSeparator) ++p;
  return p;
}

// The first byte from p on that is not a letter.
inline const Byte* SkipLetters(const Byte* p, const Byte* end) {
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (const unsigned bits = ~LetterBits(block) & 0xffffu) return p + __builtin_ctz(bits);
  }
#endif
  while (p < end && kClass[*p] == kLetter) ++p;
  return p;
}

#if defined(__SSE2__)
// Words in blocks of 64 bytes, found with bit operations on the block's letter mask. Returns
// at a '<' or '&', at the start of a word that the byte-wise scan must finish, or where fewer
// than 64 bytes are left.
template <class Sink>
const Byte* ScanBlocks(const Byte* p, const Byte* end, std::size_t minimum, Sink& sink) {
  const Byte* pending = nullptr;  // a word that runs on from the block before
  auto emit = [&](const Byte* start, std::size_t length) {
    if (length >= minimum) sink(start, length, end);
  };
  while (end - p >= 64) {
    std::uint64_t letters = 0;
    std::uint64_t marks = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      const __m128i mark = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('<')),
                                        _mm_cmpeq_epi8(block, _mm_set1_epi8('&')));
      letters |= std::uint64_t(LetterBits(block)) << (16 * i);
      marks |= std::uint64_t(unsigned(_mm_movemask_epi8(mark))) << (16 * i);
    }
    const int limit = marks != 0 ? __builtin_ctzll(marks) : 64;
    if (limit < 64) letters &= (std::uint64_t{1} << limit) - 1;
    if (pending != nullptr) {
      if (letters == ~std::uint64_t{0}) {
        p += 64;
        continue;
      }
      const int run = __builtin_ctzll(~letters);
      emit(pending, std::size_t(p + run - pending));
      letters &= ~std::uint64_t{0} << run;
      pending = nullptr;
    }
    while (letters != 0) {
      const int start = __builtin_ctzll(letters);
      const std::uint64_t after = ~(letters >> start);
      const int stop = after == 0 ? 64 : start + __builtin_ctzll(after);
      if (stop == 64) {
        pending = p + start;
        break;
      }
      emit(p + start, std::size_t(stop - start));
      letters &= ~std::uint64_t{0} << stop;
    }
    if (limit < 64) return p + limit;
    p += 64;
  }
  return pending != nullptr ? pending : p;
}
#endif

// The scan of one range of text. Line breaks, like every byte that is not a letter, '<' or '&',
// separate words, so a range that ends at a line break scans as its lines do one by one. The
// sink receives each word of at least `minimum` letters, in the case of the text.
template <class Sink>
void ScanRange(const Byte* p, const Byte* end, bool& inTag, std::size_t minimum, Sink& sink) {
  for (;;) {
    if (inTag) {
      const auto* close = static_cast<const Byte*>(std::memchr(p, '>', std::size_t(end - p)));
      if (close == nullptr) return;
      p = close + 1;
      inTag = false;
    }
    for (;;) {
#if defined(__SSE2__)
      p = ScanBlocks(p, end, minimum, sink);
#endif
      p = SkipSeparators(p, end);
      if (p == end) return;
      const Byte kind = kClass[*p];
      if (kind == kLetter) {
        const Byte* start = p;
        p = SkipLetters(p + 1, end);
        if (std::size_t(p - start) >= minimum) sink(start, std::size_t(p - start), end);
      } else if (kind == kTagOpen) {
        ++p;
        inTag = true;
        break;
      } else {
        p += ReferenceLength(p, end);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Word keys and hashes. A word's first eight lower-case bytes, big-endian and padded with zero
// bytes, order words as their bytes do and identify every word of up to eight letters.

constexpr std::uint64_t kLowerBits = 0x2020202020202020ull;

std::uint64_t LoadKey(const Byte* s, std::size_t n, const Byte* end) {
  std::uint64_t v = 0;
  if (end - s >= 8)
    std::memcpy(&v, s, 8);
  else
    std::memcpy(&v, s, n);
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t mask = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
    return __builtin_bswap64((v | kLowerBits) & mask);
  } else {
    const std::uint64_t mask = n >= 8 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> (8 * n));
    return (v | kLowerBits) & mask;
  }
}

constexpr std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return x;
}

// The hash of a word of more than eight letters, all in `lower`, lower-cased.
[[gnu::noinline]] std::uint64_t HashLongWord(std::uint64_t key, const Byte* lower,
                                             std::size_t length) {
  std::uint64_t h = key ^ (length * 0x9e3779b97f4a7c15ull);
  std::uint64_t chunk = 0;
  std::size_t at = 8;
  for (; at + 8 < length; at += 8) {
    std::memcpy(&chunk, lower + at, 8);
    h = Mix(h ^ chunk);
  }
  // The last eight bytes, overlapping those before them when the length is not a multiple.
  std::memcpy(&chunk, lower + length - 8, 8);
  return Mix(h ^ chunk);
}

inline std::uint64_t HashWord(std::uint64_t key, const Byte* lower, std::size_t length) {
  return length <= 8 ? Mix(key) : HashLongWord(key, lower, length);
}

void WriteKeyBytes(std::uint64_t key, std::size_t length, char* out) {
  for (std::size_t i = 0; i < length; ++i) out[i] = char(key >> (56 - 8 * i));
}

// ---------------------------------------------------------------------------------------------
// The set of distinct words of one part of the hash space.

class Arena {
 public:
  char* Allocate(std::size_t n) {
    if (n > left_) {
      const std::size_t size = std::max(n, kBlock);
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
      next_ = blocks_.back().get();
      left_ = size;
    }
    char* result = next_;
    next_ += n;
    left_ -= n;
    return result;
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

// Each thread works on its own sets and tables; keeping them on cache lines of their own spares
// the threads from invalidating each other's.
constexpr std::size_t kCacheLine = 128;

class alignas(kCacheLine) WordSet {
 public:
  struct Slot {
    std::uint64_t key;
    std::uint32_t length;  // 0 marks a free slot; saturates for words of 4 GB and more
    std::uint32_t index;
  };

  WordSet() : slots_(kInitialSlots), mask_(kInitialSlots - 1) {}

  void Insert(std::uint64_t key, std::uint64_t hash, std::size_t length, const Byte* lower) {
    if ((words_.size() + 1) * 2 > slots_.size()) Grow();
    const auto length32 = std::uint32_t(std::min<std::size_t>(length, UINT32_MAX));
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.length == 0) {
        slot = {key, length32, std::uint32_t(words_.size())};
        char* bytes = arena_.Allocate(length);
        if (length <= 8)
          WriteKeyBytes(key, length, bytes);
        else
          std::memcpy(bytes, lower, length);
        words_.emplace_back(bytes, length);
        hashes_.push_back(hash);
        return;
      }
      if (slot.key == key && slot.length == length32 &&
          (length <= 8 ||
           words_[slot.index] == std::string_view(reinterpret_cast<const char*>(lower), length)))
        return;
    }
  }

  void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & mask_]); }
  // Without a branch, which would be mispredicted for about every other word: a word of
  // another set fetches the first slot, which costs next to nothing.
  void PrefetchIf(std::uint64_t hash, bool wanted) const {
    __builtin_prefetch(&slots_[hash & mask_ & -std::size_t(wanted)]);
  }

  const std::vector<Slot>& Slots() const { return slots_; }
  const std::vector<std::string_view>& Words() const { return words_; }
  std::size_t Size() const { return words_.size(); }

 private:
  static constexpr std::size_t kInitialSlots = 1024;

  void Grow() {
    std::vector<Slot> bigger(slots_.size() * 2);
    const std::size_t mask = bigger.size() - 1;
    for (const Slot& slot : slots_) {
      if (slot.length == 0) continue;
      std::size_t i = hashes_[slot.index] & mask;
      while (bigger[i].length != 0) i = (i + 1) & mask;
      bigger[i] = slot;
    }
    slots_ = std::move(bigger);
    mask_ = mask;
  }

  std::vector<Slot> slots_;
  std::size_t mask_;
  std::vector<std::string_view> words_;
  std::vector<std::uint64_t> hashes_;
  Arena arena_;
};

// ---------------------------------------------------------------------------------------------
// Collation

// Whether the current collation orders words of 'a' to 'z' as their bytes do, judged on every
// word of up to three letters; remembered per locale name.
bool CollationIsByteOrder() {
  static std::mutex mutex;
  static std::string probedName;
  static bool probed = false;
  static bool byteOrder = true;

  const char* current = std::setlocale(LC_COLLATE, nullptr);
  const std::string name = current != nullptr ? current : "C";
  std::lock_guard lock(mutex);
  if (probed && name == probedName) return byteOrder;

  bool ordered = true;
  if (name != "C" && name != "POSIX") {
    // Listing the words with each prefix before its extensions gives byte order.
    std::vector<std::string> words;
    words.reserve(26 + 26 * 26 + 26 * 26 * 26);
    for (char a = 'a'; a <= 'z'; ++a) {
      words.push_back({a});
      for (char b = 'a'; b <= 'z'; ++b) {
        words.push_back({a, b});
        for (char c = 'a'; c <= 'z'; ++c) words.push_back({a, b, c});
      }
    }
    for (std::size_t i = 1; i < words.size() && ordered; ++i)
      ordered = std::strcoll(words[i - 1].c_str(), words[i].c_str()) < 0;
  }
  probedName = name;
  probed = true;
  byteOrder = ordered;
  return byteOrder;
}

std::string SortKey(std::string_view word) {
  const std::string text(word);
  std::string key(text.size() * 4 + 16, '\0');
  std::size_t needed = std::strxfrm(key.data(), text.c_str(), key.size());
  if (needed >= key.size()) {
    key.resize(needed + 1);
    needed = std::strxfrm(key.data(), text.c_str(), key.size());
  }
  key.resize(needed);
  return key;
}

struct PrefixItem {
  std::uint64_t key;
  std::string_view word;
  bool operator<(const PrefixItem& other) const {
    return key != other.key ? key < other.key : word < other.word;
  }
};

struct CollationItem {
  std::string key;
  std::string_view word;
  bool operator<(const CollationItem& other) const {
    const int order = key.compare(other.key);
    return order != 0 ? order < 0 : word < other.word;
  }
};

template <class Item>
std::vector<std::string> Merge(std::vector<std::vector<Item>>& runs) {
  std::size_t total = 0;
  for (const auto& run : runs) total += run.size();
  std::vector<std::string> result;
  result.reserve(total);
  if (runs.size() == 1) {
    for (const Item& item : runs[0]) result.emplace_back(item.word);
    return result;
  }
  using Head = std::pair<const Item*, std::size_t>;  // the smallest item of a run, the run
  auto later = [](const Head& a, const Head& b) { return *b.first < *a.first; };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
  std::vector<std::size_t> next(runs.size(), 1);
  for (std::size_t r = 0; r < runs.size(); ++r)
    if (!runs[r].empty()) heads.push({&runs[r][0], r});
  while (!heads.empty()) {
    const auto [item, r] = heads.top();
    heads.pop();
    result.emplace_back(item->word);
    if (next[r] < runs[r].size()) heads.push({&runs[r][next[r]++], r});
  }
  return result;
}

template <class Work>
void RunOnThreads(unsigned threads, Work work) {
  std::vector<std::jthread> helpers;
  helpers.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back([&work, t] { work(t); });
  work(0u);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The collector

struct WordCollector::Impl {
  struct Token {
    std::uint64_t key;
    std::uint64_t hash;
    std::size_t length;
    std::size_t offset;  // in the batch's bytes, for words longer than eight letters
  };
  struct Batch {
    std::vector<Token> tokens;
    std::string bytes;
  };
  struct alignas(kCacheLine) Inbox {
    std::mutex mutex;
    std::vector<Batch> batches;
    // Batches taken and emptied, kept with their memory for the threads that send here.
    std::vector<Batch> spare;
  };
  // What a thread keeps between scans: the short words it has lately put into a set or passed
  // on to another thread's, so that a common word costs one look in a small table that stays
  // in the cache, and goes to another thread once instead of at every occurrence.
  struct alignas(kCacheLine) Worker {
    struct Seen {
      std::uint64_t key;
      std::uint64_t rest;
    };
    static constexpr std::size_t kSeenSlots = std::size_t{1} << 14;
    std::vector<Seen> seen = std::vector<Seen>(kSeenSlots);
    std::vector<Batch> outbox;
    // Words found and not yet taken: their table slots are fetched into the cache meanwhile.
    static constexpr std::size_t kPending = 32;
    std::array<Token, kPending> pending;
    std::size_t pendingCount = 0;
    std::string pendingBytes;
    std::string lower;
  };
  struct Chunk {
    const Byte* begin;
    const Byte* end;
    bool startsInput;
    bool startsInTag;
    Byte lastMark;  // the last '<' or '>' in the chunk, or 0
  };
  struct Piece {
    std::string_view text;
    bool startsInput;
  };

  static constexpr std::size_t kBatchTokens = 4096;

  Impl(std::int32_t minimumLength, Options opts)
      : minimum(std::size_t(std::max<std::int32_t>(minimumLength, 1))),
        options(opts),
        threads(std::max(1u, opts.threads)),
        sets(threads),
        inboxes(threads),
        workers(threads) {
    options.chunkSize = std::max<std::size_t>(options.chunkSize, 1);
    for (Worker& worker : workers) worker.outbox.resize(threads);
  }

  std::size_t PartOf(std::uint64_t hash) const {
    return std::size_t(((hash >> 32) * threads) >> 32);
  }

  // Lower-cases the word into `lower` when it is longer than eight letters.
  static std::uint64_t KeyOf(const Byte* s, std::size_t length, const Byte* end, std::string& lower,
                             std::uint64_t& hash) {
    if (length <= 8) {
      const std::uint64_t key = LoadKey(s, length, end);
      hash = HashWord(key, nullptr, length);
      return key;
    }
    lower.resize(length);
    auto* out = reinterpret_cast<Byte*>(lower.data());
    std::size_t i = 0;
    for (std::uint64_t chunk = 0; i + 8 <= length; i += 8) {
      std::memcpy(&chunk, s + i, 8);
      chunk |= kLowerBits;
      std::memcpy(out + i, &chunk, 8);
    }
    for (; i < length; ++i) out[i] = Byte(s[i] | 0x20);
    const std::uint64_t key = LoadKey(out, 8, out + length);
    hash = HashWord(key, out, length);
    return key;
  }

  static std::size_t SeenSlot(std::uint64_t hash) {
    return (hash >> 16) & (Worker::kSeenSlots - 1);
  }

  // Notes a word found by thread `self`; its lower-case bytes are kept when it is longer than
  // eight letters.
  void Found(unsigned self, bool alone, const Byte* s, std::size_t length, const Byte* end) {
    Worker& worker = workers[self];
    Token& token = worker.pending[worker.pendingCount++];
    token.length = length;
    token.offset = worker.pendingBytes.size();
    token.key = KeyOf(s, length, end, worker.lower, token.hash);
    if (length > 8) worker.pendingBytes.append(worker.lower);
    __builtin_prefetch(&worker.seen[SeenSlot(token.hash)]);
    if (alone)
      sets[PartOf(token.hash)].Prefetch(token.hash);
    else
      sets[self].PrefetchIf(token.hash, PartOf(token.hash) == self);
    if (worker.pendingCount == Worker::kPending) TakePending(self, alone);
  }

  // Takes the words found: into the set when the word's part is the thread's own (or when one
  // thread scans alone), else into the batch for the part's owner.
  void TakePending(unsigned self, bool alone) {
    Worker& worker = workers[self];
    const auto* bytes = reinterpret_cast<const Byte*>(worker.pendingBytes.data());
    for (std::size_t i = 0; i < worker.pendingCount; ++i) {
      const Token& token = worker.pending[i];
      const Byte* lower = bytes + token.offset;
      if (token.length <= 16) {
        const std::uint64_t rest =
            token.length <= 8 ? 0 : LoadKey(lower + 8, token.length - 8, lower + token.length);
        Worker::Seen& seen = worker.seen[SeenSlot(token.hash)];
        if (seen.key == token.key && seen.rest == rest) continue;
        seen = {token.key, rest};
      }
      if (alone) {
        sets[PartOf(token.hash)].Insert(token.key, token.hash, token.length, lower);
        continue;
      }
      // The thread's own words go through its own outbox too: choosing between the set and a
      // batch would be a branch mispredicted for about every other word.
      const std::size_t part = PartOf(token.hash);
      Batch& batch = worker.outbox[part];
      batch.tokens.push_back({token.key, token.hash, token.length, batch.bytes.size()});
      if (token.length > 8) batch.bytes.append(reinterpret_cast<const char*>(lower), token.length);
      if (batch.tokens.size() >= kBatchTokens && part != self) Send(part, batch);
    }
    worker.pendingCount = 0;
    worker.pendingBytes.clear();
    if (!alone) {
      Batch& own = worker.outbox[self];
      const auto* ownBytes = reinterpret_cast<const Byte*>(own.bytes.data());
      for (const Token& token : own.tokens)
        sets[self].Insert(token.key, token.hash, token.length, ownBytes + token.offset);
      own.tokens.clear();
      own.bytes.clear();
    }
  }

  void Send(std::size_t part, Batch& batch) {
    Inbox& inbox = inboxes[part];
    {
      std::lock_guard lock(inbox.mutex);
      inbox.batches.push_back(std::move(batch));
      if (!inbox.spare.empty()) {
        batch = std::move(inbox.spare.back());
        inbox.spare.pop_back();
        return;
      }
    }
    batch = Batch{};
    batch.tokens.reserve(kBatchTokens);
  }

  void Drain(unsigned self) {
    Inbox& inbox = inboxes[self];
    std::vector<Batch> batches;
    {
      std::lock_guard lock(inbox.mutex);
      batches.swap(inbox.batches);
    }
    if (batches.empty()) return;
    // The words come from other threads' text, so their slots are not in the cache yet.
    constexpr std::size_t kAhead = 16;
    WordSet& set = sets[self];
    for (Batch& batch : batches) {
      const std::vector<Token>& tokens = batch.tokens;
      const auto* bytes = reinterpret_cast<const Byte*>(batch.bytes.data());
      for (std::size_t i = 0; i < std::min(kAhead, tokens.size()); ++i)
        set.Prefetch(tokens[i].hash);
      for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i + kAhead < tokens.size()) set.Prefetch(tokens[i + kAhead].hash);
        const Token& token = tokens[i];
        set.Insert(token.key, token.hash, token.length, bytes + token.offset);
      }
      batch.tokens.clear();
      batch.bytes.clear();
    }
    std::lock_guard lock(inbox.mutex);
    for (Batch& batch : batches) inbox.spare.push_back(std::move(batch));
  }

  // Kept out of line so that a scanning thread runs the same compact loop as a scan on one
  // thread, not one merged into the thread's other work.
  template <bool kAlone>
  [[gnu::noinline]] void ScanPart(unsigned self, const Byte* begin, const Byte* end, bool& state) {
    auto sink = [this, self](const Byte* s, std::size_t length, const Byte* wordEnd) {
      Found(self, kAlone, s, length, wordEnd);
    };
    ScanRange(begin, end, state, minimum, sink);
    TakePending(self, kAlone);
  }

  void ScanSequentially(std::string_view text) {
    const auto* begin = reinterpret_cast<const Byte*>(text.data());
    ScanPart<true>(0, begin, begin + text.size(), inTag);
    scanned.fetch_add(text.size(), std::memory_order_relaxed);
  }

  static std::size_t NextCut(std::string_view text, std::size_t from) {
    constexpr std::size_t kWindow = 1 << 16;
    const std::size_t window = std::min(text.size() - from, kWindow);
    for (char lineBreak : {'\n', '\r'})
      if (const void* found = std::memchr(text.data() + from, lineBreak, window))
        return std::size_t(static_cast<const char*>(found) - text.data()) + 1;
    const std::size_t cut = CutLength(text.substr(from));
    return cut == 0 ? text.size() : from + cut;
  }

  static Byte LastMark(const Chunk& chunk) {
    const auto size = std::size_t(chunk.end - chunk.begin);
    const void* open = memrchr(chunk.begin, '<', size);
    const Byte* from = open != nullptr ? static_cast<const Byte*>(open) : chunk.begin;
    if (memrchr(from, '>', std::size_t(chunk.end - from)) != nullptr) return '>';
    return open != nullptr ? '<' : 0;
  }

  void ScanPieces(std::span<const Piece> pieces) {
    std::size_t total = 0;
    for (const Piece& piece : pieces) total += piece.text.size();
    if (threads == 1 || total < 2 * options.chunkSize) {
      // In steps, so that BytesScanned moves while a large input is scanned.
      for (const Piece& piece : pieces) {
        if (piece.startsInput) inTag = false;
        for (std::size_t at = 0; at < piece.text.size();) {
          const std::size_t target = at + options.chunkSize;
          const std::size_t cut =
              target >= piece.text.size() ? piece.text.size() : NextCut(piece.text, target);
          ScanSequentially(piece.text.substr(at, cut - at));
          at = cut;
        }
      }
      return;
    }

    std::vector<Chunk> chunks;
    chunks.reserve(total / options.chunkSize + pieces.size() + 1);
    for (const Piece& piece : pieces) {
      if (piece.text.empty()) {
        if (piece.startsInput) chunks.push_back({nullptr, nullptr, true, false, 0});
        continue;
      }
      const auto* base = reinterpret_cast<const Byte*>(piece.text.data());
      for (std::size_t at = 0; at < piece.text.size();) {
        const std::size_t target = at + options.chunkSize;
        const std::size_t cut =
            target >= piece.text.size() ? piece.text.size() : NextCut(piece.text, target);
        chunks.push_back({base + at, base + cut, piece.startsInput && at == 0, false, 0});
        at = cut;
      }
    }

    // The state at a chunk's end is set by its last '<' or '>', whatever it started in, so the
    // marks found in parallel settle where every chunk starts.
    auto settle = [this, &chunks]() noexcept {
      bool state = inTag;
      for (Chunk& chunk : chunks) {
        if (chunk.startsInput) state = false;
        chunk.startsInTag = state;
        if (chunk.lastMark != 0) state = chunk.lastMark == '<';
      }
      inTag = state;
    };
    std::barrier sync(std::ptrdiff_t(threads), settle);
    std::atomic<std::size_t> nextMark{0};
    std::atomic<std::size_t> nextScan{0};

    RunOnThreads(threads, [&](unsigned self) {
      for (std::size_t i; (i = nextMark.fetch_add(1, std::memory_order_relaxed)) < chunks.size();)
        if (chunks[i].begin != nullptr) chunks[i].lastMark = LastMark(chunks[i]);
      sync.arrive_and_wait();

      for (std::size_t i; (i = nextScan.fetch_add(1, std::memory_order_relaxed)) < chunks.size();) {
        Chunk& chunk = chunks[i];
        if (chunk.begin == nullptr) continue;
        bool state = chunk.startsInTag;
        ScanPart<false>(self, chunk.begin, chunk.end, state);
        scanned.fetch_add(std::size_t(chunk.end - chunk.begin), std::memory_order_relaxed);
        Drain(self);
      }
      Worker& worker = workers[self];
      for (std::size_t part = 0; part < threads; ++part)
        if (!worker.outbox[part].tokens.empty()) Send(part, worker.outbox[part]);
      sync.arrive_and_wait();
      Drain(self);
    });
  }

  std::vector<std::string> Finish() {
    std::vector<std::string> result;
    if (CollationIsByteOrder()) {
      std::vector<std::vector<PrefixItem>> runs(threads);
      RunOnThreads(threads, [&](unsigned part) {
        const WordSet& set = sets[part];
        auto& run = runs[part];
        run.reserve(set.Size());
        for (const WordSet::Slot& slot : set.Slots())
          if (slot.length != 0) run.push_back({slot.key, set.Words()[slot.index]});
        std::sort(run.begin(), run.end());
      });
      result = Merge(runs);
    } else {
      std::vector<std::vector<CollationItem>> runs(threads);
      RunOnThreads(threads, [&](unsigned part) {
        auto& run = runs[part];
        run.reserve(sets[part].Size());
        for (std::string_view word : sets[part].Words()) run.push_back({SortKey(word), word});
        std::sort(run.begin(), run.end());
      });
      result = Merge(runs);
    }
    sets = std::vector<WordSet>(threads);
    for (Worker& worker : workers)
      std::fill(worker.seen.begin(), worker.seen.end(), Worker::Seen{});
    inTag = false;
    return result;
  }

  std::size_t minimum;
  Options options;
  unsigned threads;
  bool inTag = false;
  std::vector<WordSet> sets;
  std::vector<Inbox> inboxes;
  std::vector<Worker> workers;
  std::atomic<std::uint64_t> scanned{0};
};

WordCollector::WordCollector(std::int32_t minimum, Options options)
    : impl_(std::make_unique<Impl>(minimum, options)) {}

WordCollector::~WordCollector() = default;

void WordCollector::ScanLine(std::string_view line) { impl_->ScanSequentially(line); }

void WordCollector::ScanInputs(std::span<const std::string_view> inputs) {
  std::vector<Impl::Piece> pieces;
  pieces.reserve(inputs.size());
  for (std::string_view input : inputs) pieces.push_back({input, true});
  impl_->ScanPieces(pieces);
}

void WordCollector::ScanContinued(std::string_view text) {
  const Impl::Piece piece{text, false};
  impl_->ScanPieces(std::span(&piece, 1));
}

void WordCollector::StartInput() { impl_->inTag = false; }

std::uint64_t WordCollector::BytesScanned() const noexcept {
  return impl_->scanned.load(std::memory_order_relaxed);
}

std::vector<std::string> WordCollector::Finish() { return impl_->Finish(); }

std::size_t CutLength(std::string_view text) {
  const void* lf = memrchr(text.data(), '\n', text.size());
  const void* cr = memrchr(text.data(), '\r', text.size());
  const void* last = std::max(lf, cr, std::less<>());
  if (last != nullptr) return std::size_t(static_cast<const char*>(last) - text.data()) + 1;
  for (std::size_t i = text.size(); i > 0; --i) {
    const auto c = Byte(text[i - 1]);
    if (!IsAlphanumeric(c) && c != '&' && c != '#' && c != ';') return i;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Text helpers and the line-by-line conversion

std::string TrimText(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && Byte(text[begin]) <= 32) ++begin;
  while (end > begin && Byte(text[end - 1]) <= 32) --end;
  return std::string(text.substr(begin, end - begin));
}

std::int32_t ParseMinimumLength(std::string_view text) {
  const std::string trimmed = TrimText(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-'))
    negative = trimmed[i++] == '-';
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t value = 0;
  for (; i < trimmed.size() && IsDigit(Byte(trimmed[i])); ++i)
    value = std::min(kLimit, value * 10 + (trimmed[i] - '0'));
  if (negative) return std::int32_t(-value);
  return std::int32_t(std::min(value, kLimit - 1));
}

std::vector<std::string> ExtractWords(const LineSource& lines, std::int32_t minimum) {
  // Lines are gathered into buffers, each line ended by a break, and scanned a buffer at a time:
  // the scan of a buffer of many lines gives the words of its lines scanned one by one, at a far
  // smaller cost per line.
  constexpr std::size_t kBuffer = std::size_t{1} << 16;
  WordCollector collector(minimum, {});
  std::string buffer;
  buffer.reserve(kBuffer + 256);
  for (std::size_t i = 0; i < lines.LineCount(); ++i) {
    buffer += lines.Line(i);
    buffer += '\n';
    if (buffer.size() >= kBuffer) {
      collector.ScanContinued(buffer);
      buffer.clear();
    }
  }
  if (!buffer.empty()) collector.ScanContinued(buffer);
  return collector.Finish();
}

// ---------------------------------------------------------------------------------------------
// Saving

std::string FormatWordList(const std::vector<std::string>& words, LineEnding ending) {
  const std::string_view lineEnd = ending == LineEnding::CrLf ? "\r\n" : "\n";
  std::size_t size = 0;
  for (const std::string& word : words) size += word.size() + lineEnd.size();
  std::string content;
  content.reserve(size);
  for (const std::string& word : words) {
    content += word;
    content += lineEnd;
  }
  return content;
}

WordFileError::WordFileError(std::string fileName, int errorNumber)
    : std::runtime_error("cannot create '" + fileName + "': " + std::strerror(errorNumber)),
      fileName_(std::move(fileName)),
      errorNumber_(errorNumber) {}

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, so that a failure to close can be reported: 0, or the error number.
  int Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// 0, or the error number.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    bytes.remove_prefix(std::size_t(written));
  }
  return 0;
}

void WriteInPlace(const std::string& name, std::string_view content) {
  FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.Get() < 0) throw WordFileError(name, errno);
  if (const int error = WriteAll(file.Get(), content)) throw WordFileError(name, error);
  if (const int error = file.Close()) throw WordFileError(name, error);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file beside the target, with the mode a newly created file gets.
int CreateTemporary(const std::string& folder, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto stamp = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t tag = Mix(stamp ^ (std::uint64_t(::getpid()) << 32) ^ counter++);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(tag));
    name = folder + "/.gleaner-" + suffix + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

void SaveWordFile(const std::vector<std::string>& words, std::string_view outputName,
                  LineEnding ending) {
  const std::string name = TrimText(outputName);
  if (name.empty()) throw WordFileError(name, ENOENT);
  const std::string content = FormatWordList(words, ending);

  struct stat existing {};
  const bool exists = ::stat(name.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    WriteInPlace(name, content);
    return;
  }

  // A link is kept, and the file it leads to is replaced.
  std::string target = name;
  if (exists) {
    if (char* resolved = ::realpath(name.c_str(), nullptr)) {
      target = resolved;
      std::free(resolved);
    }
  }

  std::string temporary;
  FileDescriptor file(CreateTemporary(FolderOf(target), temporary));
  if (file.Get() < 0) {
    const int error = errno;
    if (exists && (error == EACCES || error == EPERM || error == EROFS))
      return WriteInPlace(target, content);
    throw WordFileError(name, error);
  }
  int error = 0;
  if (exists && ::fchmod(file.Get(), existing.st_mode & 07777) != 0) error = errno;
  if (error == 0) error = WriteAll(file.Get(), content);
  if (error == 0 && ::fsync(file.Get()) != 0) error = errno;
  if (const int closeError = file.Close(); error == 0) error = closeError;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    throw WordFileError(name, error);
  }
}

}  // namespace gleaner
