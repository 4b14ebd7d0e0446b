#include "app/conversion/WordSet.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "app/conversion/ListLine.h"
#include "app/conversion/ListMerge.h"

namespace gleaner {

namespace {

std::uint64_t Hash(std::string_view word) {
  constexpr std::uint64_t kMix = 0xbf58476d1ce4e5b9ull;
  std::uint64_t hash = 0x9e3779b97f4a7c15ull ^ word.size();
  const char* at = word.data();
  std::size_t left = word.size();
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, at, 8);
    hash = (hash ^ bytes) * kMix;
    hash ^= hash >> 31;
  }
  if (left > 0) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, at, left);
    hash = (hash ^ bytes) * kMix;
    hash ^= hash >> 31;
  }
  hash *= 0x94d049bb133111ebull;
  return hash ^ (hash >> 32);
}

// At least twice the words, so that a search that misses meets an empty slot soon.
std::size_t SlotsFor(std::size_t words) {
  return std::bit_ceil(std::max<std::size_t>(16, 2 * words));
}

}  // namespace

void WordSet::Add(ByteSource& source, std::size_t input) {
  // Room that is not touched costs nothing: most dictionaries fit the first.
  Block list;
  list.resize(std::size_t{4} << 20);
  std::size_t got = 0;
  for (;;) {
    if (got == list.size()) list.resize(list.size() * 2);
    const std::size_t read = source.Read(list.data() + got, list.size() - got);
    if (read == 0) break;
    got += read;
  }
  list.resize(got);
  if (list.capacity() - got > (std::size_t{1} << 20)) list.shrink_to_fit();
  Take(std::move(list), input);
}

void WordSet::Add(std::string_view list, std::size_t input) {
  Take(Block(list.begin(), list.end()), input);
}

void WordSet::Take(Block list, std::size_t input) {
  const std::size_t before = words_.size();
  const std::size_t lines = std::size_t(std::count(list.begin(), list.end(), '\n')) + 1;
  if (before + lines >= std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("too many words in the lists");
  // What may fail is done before the set changes, but for the words, which are taken back.
  words_.reserve(before + lines);
  blocks_.reserve(blocks_.size() + 1);
  std::vector<Slot> slots;
  if (SlotsFor(before + lines) > slots_.size()) slots.resize(SlotsFor(before + lines), Slot{0, 0});

  // Each word taken moves to the front of the list, lower-cased: it never goes past where it
  // stands, so the bytes after it are still to be read. The list's block stays where it is.
  char* const bytes = list.data();
  std::size_t front = 0;
  std::uint64_t number = 0;
  for (std::size_t at = 0; at < list.size();) {
    const auto* newline = static_cast<const char*>(std::memchr(bytes + at, '\n', list.size() - at));
    const std::size_t end = newline != nullptr ? std::size_t(newline - bytes) : list.size();
    std::string_view line(bytes + at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    ++number;
    const ListLine parsed = ParseDictionaryLine(line);
    if (parsed.fault != ListLine::Fault::kNone) {
      words_.resize(before);
      throw ListLineError(input, number, ListLineFault(parsed.fault, line));
    }
    if (parsed.skipped) continue;
    char* const word = bytes + front;
    char* to = word;
    for (char c : parsed.word)
      *to++ = parsed.capitals && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    words_.emplace_back(word, parsed.word.size());
    front += parsed.word.size();
  }
  blocks_.push_back(std::move(list));
  if (!slots.empty()) {
    slots_ = std::move(slots);
    Index(0, before);
  }
  words_.resize(Index(before, words_.size()));
}

std::size_t WordSet::Index(std::size_t from, std::size_t to) {
  const std::size_t mask = slots_.size() - 1;
  // The slots of the words a few places ahead are asked for while this one is put in its own,
  // so that the table's memory is read several places at a time.
  constexpr std::size_t kAhead = 16;
  std::uint64_t ahead[kAhead];
  for (std::size_t i = from; i < std::min(to, from + kAhead); ++i) {
    ahead[i % kAhead] = Hash(words_[i]);
    __builtin_prefetch(&slots_[ahead[i % kAhead] & mask]);
  }
  std::size_t kept = from;
  for (std::size_t i = from; i < to; ++i) {
    const std::string_view word = words_[i];
    const std::uint64_t hash = ahead[i % kAhead];
    if (i + kAhead < to) {
      ahead[i % kAhead] = Hash(words_[i + kAhead]);
      __builtin_prefetch(&slots_[ahead[i % kAhead] & mask]);
    }
    const auto tag = std::uint32_t(hash >> 32);
    std::size_t slot = hash & mask;
    for (; slots_[slot].place != 0; slot = (slot + 1) & mask)
      if (slots_[slot].tag == tag && words_[slots_[slot].place - 1] == word) break;
    if (slots_[slot].place != 0) continue;
    words_[kept] = word;
    slots_[slot] = {std::uint32_t(kept + 1), tag};
    ++kept;
  }
  return kept;
}

bool WordSet::Contains(std::string_view word) const {
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t hash = Hash(word);
  const auto tag = std::uint32_t(hash >> 32);
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& at = slots_[slot];
    if (at.place == 0) return false;
    if (at.tag == tag && words_[at.place - 1] == word) return true;
  }
}

}  // namespace gleaner
