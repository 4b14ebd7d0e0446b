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
  std::vector<char> list(std::size_t{1} << 16);
  std::size_t got = 0;
  for (;;) {
    if (got == list.size()) list.resize(list.size() * 2);
    const std::size_t read = source.Read(list.data() + got, list.size() - got);
    if (read == 0) break;
    got += read;
  }
  list.resize(got);
  Take(std::move(list), input);
}

void WordSet::Add(std::string_view list, std::size_t input) {
  Take(std::vector<char>(list.begin(), list.end()), input);
}

void WordSet::Take(std::vector<char> list, std::size_t input) {
  // Each word taken moves to the front of the list, lower-cased: it never goes past where it
  // stands, so the bytes after it are still to be read.
  char* const bytes = list.data();
  std::vector<std::pair<std::size_t, std::size_t>> places;  // of the words at the front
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
    if (parsed.fault != ListLine::Fault::kNone)
      throw ListLineError(input, number, ListLineFault(parsed.fault, line));
    if (parsed.skipped) continue;
    char* to = bytes + front;
    for (char c : parsed.word)
      *to++ = parsed.capitals && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    places.emplace_back(front, parsed.word.size());
    front += parsed.word.size();
  }

  // What may fail is done before the set changes.
  std::vector<char> block(list.begin(), list.begin() + std::ptrdiff_t(front));
  const std::size_t before = words_.size();
  if (before + places.size() >= std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("too many words in the lists");
  words_.reserve(before + places.size());
  blocks_.reserve(blocks_.size() + 1);
  std::vector<std::uint32_t> slots;
  if (SlotsFor(before + places.size()) > slots_.size())
    slots.resize(SlotsFor(before + places.size()));

  for (const auto& [from, length] : places) words_.emplace_back(block.data() + from, length);
  blocks_.push_back(std::move(block));
  if (!slots.empty()) {
    slots_ = std::move(slots);
    Index(0, before);
  }
  Index(before, words_.size());
}

void WordSet::Index(std::size_t from, std::size_t to) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t kept = from;
  for (std::size_t i = from; i < to; ++i) {
    const std::string_view word = words_[i];
    std::size_t slot = Hash(word) & mask;
    while (slots_[slot] != 0 && words_[slots_[slot] - 1] != word) slot = (slot + 1) & mask;
    if (slots_[slot] != 0) continue;
    words_[kept] = word;
    slots_[slot] = std::uint32_t(kept + 1);
    ++kept;
  }
  if (to == words_.size()) words_.resize(kept);
}

bool WordSet::Contains(std::string_view word) const {
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Hash(word) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t place = slots_[slot];
    if (place == 0) return false;
    if (words_[place - 1] == word) return true;
  }
}

}  // namespace gleaner
