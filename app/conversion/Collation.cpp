#include "app/conversion/Collation.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <type_traits>
#include <vector>

namespace gleaner::conversion {

namespace {

// A word as the byte-order sort sees it: its first 16 bytes as two numbers, and a long word's
// bytes for the rest; with its count when the table counts.
struct ByteItem {
  std::uint64_t first;
  std::uint64_t second;
  const std::string_view* word;  // nullptr for a word of up to 16 letters
};
struct CountedByteItem : ByteItem {
  std::uint64_t count;
};

// The same 16 bytes: the word that is just those comes before the longer ones.
[[gnu::noinline]] bool LongBefore(const ByteItem& a, const ByteItem& b) {
  if (a.word == nullptr || b.word == nullptr) return a.word == nullptr && b.word != nullptr;
  return a.word->substr(kShortWord) < b.word->substr(kShortWord);
}

struct Before {
  bool operator()(const ByteItem& a, const ByteItem& b) const {
    if (a.first != b.first) return a.first < b.first;
    if (a.second != b.second) return a.second < b.second;
    return LongBefore(a, b);
  }
};

ByteItem ItemOf(ShortKey key, const std::string_view* word) {
  return {OrderedHalf(key.low), OrderedHalf(key.high), word};
}

// A slice of the table, `part` of `parts`.
struct Slice {
  const WordTable& table;
  unsigned part;
  unsigned parts;

  template <class Visit>
  void VisitShorts(Visit&& visit) const {
    const std::size_t slots = table.ShortSlots();
    table.VisitShorts(slots * part / parts, slots * (part + 1) / parts, visit);
  }
  template <class Visit>
  void VisitLongs(Visit&& visit) const {
    const std::size_t slots = table.LongSlots();
    table.VisitLongs(slots * part / parts, slots * (part + 1) / parts, visit);
  }
  template <class Visit>
  void VisitCountedShorts(Visit&& visit) const {
    const std::size_t slots = table.ShortSlots();
    table.VisitCountedShorts(slots * part / parts, slots * (part + 1) / parts, visit);
  }
  template <class Visit>
  void VisitCountedLongs(Visit&& visit) const {
    const std::size_t slots = table.LongSlots();
    table.VisitCountedLongs(slots * part / parts, slots * (part + 1) / parts, visit);
  }
};

// The long words of a slice, which the first visit of its items gathers, with their counts in a
// table that counts.
struct LongWords {
  std::vector<std::string_view> words;
  std::vector<std::uint64_t> counts;
};

// Visits the items of a slice of the table, of type ByteItem or CountedByteItem.
template <class Item, class Visit>
void VisitItems(const Slice& slice, LongWords& longs, Visit&& visit) {
  constexpr bool kCounts = std::is_same_v<Item, CountedByteItem>;
  if constexpr (kCounts) {
    if (longs.words.empty())
      slice.VisitCountedLongs([&](std::string_view word, std::uint64_t count) {
        longs.words.push_back(word);
        longs.counts.push_back(count);
      });
    slice.VisitCountedShorts([&](ShortKey key, std::uint64_t count) {
      visit(Item{ItemOf(key, nullptr), count});
    });
  } else {
    if (longs.words.empty())
      slice.VisitLongs([&](std::string_view word) { longs.words.push_back(word); });
    slice.VisitShorts([&](ShortKey key) { visit(ItemOf(key, nullptr)); });
  }
  for (std::size_t i = 0; i < longs.words.size(); ++i) {
    const std::string_view& word = longs.words[i];
    const ByteItem item = ItemOf(PrefixKey(reinterpret_cast<const Byte*>(word.data())), &word);
    if constexpr (kCounts)
      visit(Item{item, longs.counts[i]});
    else
      visit(item);
  }
}

// Swapping the bytes back gives the key in memory order.
ShortKey KeyOf(const ByteItem& item) { return {OrderedHalf(item.first), OrderedHalf(item.second)}; }

std::size_t LengthOf(const ByteItem& item) {
  return item.word != nullptr ? item.word->size() : KeyLength(KeyOf(item));
}

// Puts the item's word in place `index` of the list, its bytes from `at`.
std::size_t Place(const ByteItem& item, std::size_t index, std::size_t at, WordList& list) {
  if (item.word != nullptr) return list.Place(index, at, *item.word);
  char bytes[kShortWord];
  const std::size_t length = KeyBytes(KeyOf(item), bytes);
  return list.Place(index, at, std::string_view(bytes, length));
}
std::size_t Place(const CountedByteItem& item, std::size_t index, std::size_t at, WordList& list) {
  list.PlaceCount(index, item.count);
  return Place(static_cast<const ByteItem&>(item), index, at, list);
}

// Words start with a letter, and their second byte is a letter or their end: 26 times 27
// buckets, in the order of the bytes.
constexpr std::size_t kBuckets = 26 * 27;

std::size_t BucketOf(const ByteItem& item) {
  const auto first = unsigned(item.first >> 56) - 'a';
  const auto second = unsigned(item.first >> 48) & 0xff;
  return first * 27 + (second == 0 ? 0 : second - 'a' + 1);
}

using Counts = std::vector<std::size_t>;

// A sort by buckets on every member of the team: each counts the words of its slice of the
// table by bucket; each puts them in their buckets' places; each sorts a range of buckets, of
// about equal size, and lists their words.
template <class Item>
WordList SortByBytes(const WordTable& table, ThreadTeam& team) {
  const unsigned members = team.Size();
  std::vector<LongWords> longWords(members);
  std::vector<Counts> counts(members, Counts(kBuckets, 0));
  team.Run([&](unsigned member) {
    VisitItems<Item>({table, member, members}, longWords[member],
                     [&](const Item& item) { ++counts[member][BucketOf(item)]; });
  });

  // Where each member's words of each bucket go: bucket after bucket, member after member.
  std::vector<Counts> places(members, Counts(kBuckets, 0));
  Counts bucketStarts(kBuckets + 1, 0);
  std::size_t total = 0;
  for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
    bucketStarts[bucket] = total;
    for (unsigned member = 0; member < members; ++member) {
      places[member][bucket] = total;
      total += counts[member][bucket];
    }
  }
  bucketStarts[kBuckets] = total;
  // The buckets that each member sorts.
  Counts rangeStarts(members + 1, kBuckets);
  rangeStarts[0] = 0;
  for (std::size_t bucket = 0, member = 1; bucket < kBuckets && member < members; ++bucket)
    while (member < members && bucketStarts[bucket + 1] * members >= total * member)
      rangeStarts[member++] = bucket + 1;

  // Not zeroed first: every item is written before it is read.
  const std::unique_ptr<Item[]> items(new Item[total]);
  team.Run([&](unsigned member) {
    Counts& place = places[member];
    VisitItems<Item>({table, member, members}, longWords[member],
                     [&](const Item& item) { items[place[BucketOf(item)]++] = item; });
  });
  // Each member sorts its buckets and counts their bytes; then it lists their words in its part
  // of the list.
  Counts bytes(members + 1, 0);
  team.Run([&](unsigned member) {
    for (std::size_t bucket = rangeStarts[member]; bucket < rangeStarts[member + 1]; ++bucket)
      std::sort(&items[bucketStarts[bucket]], &items[bucketStarts[bucket + 1]], Before());
    for (std::size_t i = bucketStarts[rangeStarts[member]];
         i < bucketStarts[rangeStarts[member + 1]]; ++i)
      bytes[member + 1] += LengthOf(items[i]);
  });
  for (unsigned member = 0; member < members; ++member) bytes[member + 1] += bytes[member];
  WordList list;
  list.Resize(total, bytes[members], std::is_same_v<Item, CountedByteItem>);
  team.Run([&](unsigned member) {
    std::size_t at = bytes[member];
    for (std::size_t i = bucketStarts[rangeStarts[member]];
         i < bucketStarts[rangeStarts[member + 1]]; ++i)
      at = Place(items[i], i, at, list);
  });
  return list;
}

std::string SortKey(const std::string& word) {
  std::string key(word.size() * 4 + 16, '\0');
  std::size_t needed = std::strxfrm(key.data(), word.c_str(), key.size());
  if (needed >= key.size()) {
    key.resize(needed + 1);
    needed = std::strxfrm(key.data(), word.c_str(), key.size());
  }
  key.resize(needed);
  return key;
}

struct KeyedWord {
  std::string key;
  std::string word;
  std::uint64_t count;
  bool operator<(const KeyedWord& other) const {
    const int order = key.compare(other.key);
    return order != 0 ? order < 0 : word < other.word;
  }
};

std::vector<KeyedWord> SortedByLocale(const Slice& slice) {
  std::vector<KeyedWord> items;
  auto add = [&](std::string word, std::uint64_t count) {
    std::string key = SortKey(word);
    items.push_back({std::move(key), std::move(word), count});
  };
  const auto addShort = [&](ShortKey key, std::uint64_t count) {
    char bytes[kShortWord];
    add(std::string(bytes, KeyBytes(key, bytes)), count);
  };
  const auto addLong = [&](std::string_view word, std::uint64_t count) {
    add(std::string(word), count);
  };
  if (slice.table.Counts()) {
    slice.VisitCountedShorts(addShort);
    slice.VisitCountedLongs(addLong);
  } else {
    slice.VisitShorts([&](ShortKey key) { addShort(key, 0); });
    slice.VisitLongs([&](std::string_view word) { addLong(word, 0); });
  }
  std::sort(items.begin(), items.end());
  return items;
}

WordList SortByLocale(const WordTable& table, ThreadTeam& team) {
  const unsigned members = team.Size();
  std::vector<std::vector<KeyedWord>> runs(members);
  team.Run([&](unsigned member) { runs[member] = SortedByLocale({table, member, members}); });
  std::vector<std::size_t> next(runs.size(), 0);
  auto later = [&](std::size_t a, std::size_t b) { return runs[b][next[b]] < runs[a][next[a]]; };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heads(later);
  for (std::size_t r = 0; r < runs.size(); ++r)
    if (!runs[r].empty()) heads.push(r);
  WordList list;
  if (table.Counts()) list.MarkCounted();
  while (!heads.empty()) {
    const std::size_t r = heads.top();
    heads.pop();
    const KeyedWord& item = runs[r][next[r]++];
    if (table.Counts())
      list.Append(item.word, item.count);
    else
      list.Append(item.word);
    if (next[r] < runs[r].size()) heads.push(r);
  }
  return list;
}

}  // namespace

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

int CompareWords(std::string_view a, std::string_view b, bool byteOrder) {
  if (!byteOrder) {
    const int order = std::strcoll(std::string(a).c_str(), std::string(b).c_str());
    if (order != 0) return order;
  }
  return a.compare(b);
}

WordList SortWords(const WordTable& table, ThreadTeam& team) {
  if (!CollationIsByteOrder()) return SortByLocale(table, team);
  return table.Counts() ? SortByBytes<CountedByteItem>(table, team)
                        : SortByBytes<ByteItem>(table, team);
}

}  // namespace gleaner::conversion
