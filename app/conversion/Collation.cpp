#include "app/conversion/Collation.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <mutex>
#include <queue>
#include <vector>

namespace gleaner::conversion {

namespace {

// A word as the byte-order sort sees it: its first 16 bytes as two numbers, and a long word's
// bytes for the rest.
struct ByteItem {
  std::uint64_t first;
  std::uint64_t second;
  const char* bytes;  // nullptr for a word of up to 16 letters
  std::size_t length;
};

bool Before(const ByteItem& a, const ByteItem& b) {
  if (a.first != b.first) return a.first < b.first;
  if (a.second != b.second) return a.second < b.second;
  // The same 16 bytes: the word that is just those comes before the longer ones.
  if (a.bytes == nullptr || b.bytes == nullptr) return a.bytes == nullptr && b.bytes != nullptr;
  return std::string_view(a.bytes + kShortWord, a.length - kShortWord) <
         std::string_view(b.bytes + kShortWord, b.length - kShortWord);
}

ByteItem ItemOf(ShortKey key, const char* bytes, std::size_t length) {
  return {OrderedHalf(key.low), OrderedHalf(key.high), bytes, length};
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
};

std::vector<ByteItem> SortedItems(const Slice& slice) {
  std::vector<ByteItem> items;
  items.reserve(slice.table.Size() / slice.parts + 16);
  slice.VisitShorts([&](ShortKey key) { items.push_back(ItemOf(key, nullptr, 0)); });
  slice.VisitLongs([&](std::string_view word) {
    items.push_back(
        ItemOf(PrefixKey(reinterpret_cast<const Byte*>(word.data())), word.data(), word.size()));
  });
  std::sort(items.begin(), items.end(), Before);
  return items;
}

void AppendWord(const ByteItem& item, WordList& out) {
  if (item.bytes != nullptr) {
    out.Append(std::string_view(item.bytes, item.length));
    return;
  }
  // Swapping the bytes back gives the key in memory order.
  char bytes[kShortWord];
  const std::size_t length = KeyBytes({OrderedHalf(item.first), OrderedHalf(item.second)}, bytes);
  out.Append(std::string_view(bytes, length));
}

using Runs = std::vector<std::vector<ByteItem>>;

// Merges [from[r], to[r]) of every run r into `out`.
void MergeRanges(const Runs& runs, std::vector<std::size_t> from,
                 const std::vector<std::size_t>& to, WordList& out) {
  using Head = std::size_t;  // a run whose next item is from[run]
  auto later = [&](Head a, Head b) { return Before(runs[b][from[b]], runs[a][from[a]]); };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
  std::size_t words = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    words += to[r] - from[r];
    if (from[r] < to[r]) heads.push(r);
  }
  out.Reserve(words, words * 8);
  while (!heads.empty()) {
    const Head r = heads.top();
    heads.pop();
    AppendWord(runs[r][from[r]++], out);
    if (from[r] < to[r]) heads.push(r);
  }
}

// Items that divide the merged runs into `ranges` parts of about equal size.
std::vector<ByteItem> Splitters(const Runs& runs, std::size_t ranges) {
  constexpr std::size_t kSamplesPerRange = 16;
  std::vector<ByteItem> samples;
  for (const auto& run : runs) {
    const std::size_t step = std::max<std::size_t>(1, run.size() / (ranges * kSamplesPerRange));
    for (std::size_t i = step / 2; i < run.size(); i += step) samples.push_back(run[i]);
  }
  std::sort(samples.begin(), samples.end(), Before);
  std::vector<ByteItem> splitters;
  for (std::size_t i = 1; i < ranges && !samples.empty(); ++i)
    splitters.push_back(samples[i * samples.size() / ranges]);
  return splitters;
}

WordList SortByBytes(const WordTable& table, ThreadTeam& team) {
  const unsigned members = team.Size();
  Runs runs(members);
  team.Run([&](unsigned member) { runs[member] = SortedItems({table, member, members}); });
  if (runs.size() == 1) {
    WordList list;
    list.Reserve(runs[0].size(), runs[0].size() * 8);
    for (const ByteItem& item : runs[0]) AppendWord(item, list);
    return list;
  }

  const std::vector<ByteItem> splitters = Splitters(runs, members);
  std::vector<WordList> segments(splitters.size() + 1);
  team.Run([&](unsigned member) {
    if (member >= segments.size()) return;
    std::vector<std::size_t> from(runs.size());
    std::vector<std::size_t> to(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const auto& run = runs[r];
      auto bound = [&](std::size_t s) {
        return std::size_t(std::lower_bound(run.begin(), run.end(), splitters[s], Before) -
                           run.begin());
      };
      from[r] = member == 0 ? 0 : bound(member - 1);
      to[r] = member == splitters.size() ? run.size() : bound(member);
    }
    MergeRanges(runs, std::move(from), to, segments[member]);
  });
  WordList list;
  std::size_t words = 0;
  std::size_t bytes = 0;
  for (const WordList& segment : segments) {
    words += segment.Size();
    bytes += segment.Bytes();
  }
  list.Reserve(words, bytes);
  for (const WordList& segment : segments) list.Append(segment);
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
  bool operator<(const KeyedWord& other) const {
    const int order = key.compare(other.key);
    return order != 0 ? order < 0 : word < other.word;
  }
};

std::vector<KeyedWord> SortedByLocale(const Slice& slice) {
  std::vector<KeyedWord> items;
  auto add = [&](std::string word) {
    std::string key = SortKey(word);
    items.push_back({std::move(key), std::move(word)});
  };
  slice.VisitShorts([&](ShortKey key) {
    char bytes[kShortWord];
    add(std::string(bytes, KeyBytes(key, bytes)));
  });
  slice.VisitLongs([&](std::string_view word) { add(std::string(word)); });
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
  while (!heads.empty()) {
    const std::size_t r = heads.top();
    heads.pop();
    list.Append(runs[r][next[r]++].word);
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

WordList SortWords(const WordTable& table, ThreadTeam& team) {
  return CollationIsByteOrder() ? SortByBytes(table, team) : SortByLocale(table, team);
}

}  // namespace gleaner::conversion
