/*
 * Joins, filters, reorders and prints word lists whose words are end offsets into one block of
 * bytes. Filtering and ordering leave their list alone and build a new one through Append. Format
 * turns a list into the bytes of a file, its layout chosen by whether the list is counted.
 */
#include "app/conversion/WordList.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>

namespace gleaner {

void WordList::Append(const WordList& other) {
  // Ends are offsets into the whole block, so the appended ones shift by its old size: after 4
  // bytes, ends 2 and 5 become 6 and 9.
  const std::size_t base = bytes_.size();
  bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
  ends_.reserve(ends_.size() + other.ends_.size());
  for (std::size_t end : other.ends_) ends_.push_back(base + end);
  counts_.insert(counts_.end(), other.counts_.begin(), other.counts_.end());
}

void WordList::DropCounts() {
  counted_ = false;
  counts_ = {};
}

WordList WordList::AtLeast(std::uint64_t minimum) const {
  if (!counted_) return *this;
  WordList kept;
  kept.counted_ = counted_;
  for (std::size_t i = 0; i < Size(); ++i)
    if (counts_[i] >= minimum) kept.Append((*this)[i], counts_[i]);
  return kept;
}

WordList WordList::ByFallingCount() const {
  if (!counted_) return *this;
  std::vector<std::size_t> order(Size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts positions, not words: counts 2, 5, 2 give the order 1, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return counts_[a] > counts_[b]; });
  WordList ordered;
  // Set before Reserve, which makes room for counts only in a counted list.
  ordered.counted_ = counted_;
  ordered.Reserve(Size(), Bytes());
  for (std::size_t i : order) ordered.Append((*this)[i], counts_[i]);
  return ordered;
}

namespace {

// Each word, a tab, its count and the line end.
std::string FormatCounted(const WordList& list, std::string_view lineEnd) {
  // Measured exactly, tab included, so that to_chars below has room: a 4-letter word counted 12
  // times takes 4 + 1 + 2 + 2 = 9 bytes with CRLF.
  std::size_t size = list.Bytes() + list.Size() * (lineEnd.size() + 1);
  char digits[24];
  for (std::size_t i = 0; i < list.Size(); ++i)
    size += std::size_t(std::to_chars(digits, digits + sizeof digits, list.Count(i)).ptr - digits);
  std::string text(size, '\0');
  char* out = text.data();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const std::string_view word = list[i];
    out = std::copy(word.begin(), word.end(), out);
    *out++ = '\t';
    out = std::to_chars(out, text.data() + text.size(), list.Count(i)).ptr;
    out = std::copy(lineEnd.begin(), lineEnd.end(), out);
  }
  return text;
}

}  // namespace

std::string WordList::Format(std::string_view lineEnd) const {
  if (counted_) return FormatCounted(*this, lineEnd);
  // Most words are short: they are copied 16 bytes at a time, the bytes past a word overwritten
  // by what follows it, into a text with 16 bytes to spare at its end.
  constexpr std::size_t kCopy = 16;
  const std::size_t size = bytes_.size() + ends_.size() * lineEnd.size();
  std::string text(size + kCopy, '\0');
  char* out = text.data();
  const char* bytes = bytes_.data();
  std::size_t begin = 0;
  for (const std::size_t end : ends_) {
    const std::size_t length = end - begin;
    // A short word near the end of the block is copied by its exact length, as reading 16 bytes
    // there would run past the block.
    if (length <= kCopy && begin + kCopy <= bytes_.size())
      std::memcpy(out, bytes + begin, kCopy);
    else
      std::memcpy(out, bytes + begin, length);
    out += length;
    std::memcpy(out, lineEnd.data(), lineEnd.size());
    out += lineEnd.size();
    begin = end;
  }
  text.resize(size);
  return text;
}

std::vector<std::string> WordList::ToStrings() const {
  std::vector<std::string> words;
  words.reserve(Size());
  for (std::string_view word : *this) words.emplace_back(word);
  return words;
}

}  // namespace gleaner
