#include "app/conversion/WordList.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <string>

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
  scored_ = false;
  counts_ = {};
}

void WordList::KeepIf(
    const std::function<bool(std::string_view word, std::uint64_t count)>& keeps) {
  // A word kept moves back to where the words kept before it end, never past where it stands.
  std::size_t kept = 0;
  std::size_t keptBytes = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < Size(); ++i) {
    const std::size_t end = ends_[i];
    if (keeps({bytes_.data() + begin, end - begin}, counted_ ? counts_[i] : 1)) {
      if (keptBytes != begin)
        std::memmove(bytes_.data() + keptBytes, bytes_.data() + begin, end - begin);
      keptBytes += end - begin;
      ends_[kept] = keptBytes;
      if (counted_) counts_[kept] = counts_[i];
      ++kept;
    }
    begin = end;
  }
  bytes_.resize(keptBytes);
  ends_.resize(kept);
  if (counted_) counts_.resize(kept);
}

WordList WordList::AtLeast(std::uint64_t minimum) const {
  if (!counted_) return *this;
  WordList kept;
  kept.counted_ = counted_;
  kept.scored_ = scored_;
  for (std::size_t i = 0; i < Size(); ++i)
    if (counts_[i] >= minimum) kept.Append((*this)[i], counts_[i]);
  return kept;
}

WordList WordList::ByFallingCount() const {
  if (!counted_) return *this;
  std::vector<std::size_t> order(Size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return counts_[a] > counts_[b]; });
  WordList ordered;
  ordered.counted_ = counted_;
  ordered.scored_ = scored_;
  ordered.Reserve(Size(), Bytes());
  for (std::size_t i : order) ordered.Append((*this)[i], counts_[i]);
  return ordered;
}

std::string WordList::Format(std::string_view lineEnd) const {
  std::string text;
  Format(0, Size(), lineEnd, text);
  return text;
}

void WordList::Format(std::size_t first, std::size_t last, std::string_view lineEnd,
                      std::string& text) const {
  const std::size_t begin = first == 0 ? 0 : ends_[first - 1];
  const std::size_t bytes = (last == 0 ? 0 : ends_[last - 1]) - begin;
  if (counted_) {
    // Each word, a tab (or ';'), its count and the line end.
    std::size_t size = bytes + (last - first) * (lineEnd.size() + 1);
    char digits[24];
    for (std::size_t i = first; i < last; ++i)
      size += std::size_t(std::to_chars(digits, digits + sizeof digits, counts_[i]).ptr - digits);
    text.resize(size);
    char* out = text.data();
    for (std::size_t i = first; i < last; ++i) {
      const std::string_view word = (*this)[i];
      out = std::copy(word.begin(), word.end(), out);
      *out++ = scored_ ? ';' : '\t';
      out = std::to_chars(out, text.data() + text.size(), counts_[i]).ptr;
      out = std::copy(lineEnd.begin(), lineEnd.end(), out);
    }
    return;
  }
  // Most words are short: they are copied 16 bytes at a time, the bytes past a word overwritten
  // by what follows it, into a text with 16 bytes to spare at its end; a line end of one or two
  // bytes is copied as two.
  constexpr std::size_t kCopy = 16;
  const std::size_t size = bytes + (last - first) * lineEnd.size();
  text.resize(size + kCopy);
  char* out = text.data();
  const char* from = bytes_.data();
  std::size_t at = begin;
  char end[2] = {};
  const bool shortEnd = lineEnd.size() <= sizeof end;
  if (shortEnd) lineEnd.copy(end, sizeof end);
  for (std::size_t i = first; i < last; ++i) {
    const std::size_t wordEnd = ends_[i];
    const std::size_t length = wordEnd - at;
    if (length <= kCopy && at + kCopy <= bytes_.size())
      std::memcpy(out, from + at, kCopy);
    else
      std::memcpy(out, from + at, length);
    out += length;
    if (shortEnd)
      std::memcpy(out, end, sizeof end);
    else
      std::memcpy(out, lineEnd.data(), lineEnd.size());
    out += lineEnd.size();
    at = wordEnd;
  }
  text.resize(size);
}

void WordList::Write(std::string_view lineEnd,
                     const std::function<void(std::string_view)>& write) const {
  // Parts small enough that the one text that every part is formatted into stays in the
  // processor's cache, and asks the system for few fresh pages.
  constexpr std::size_t kPart = std::size_t{1} << 18;
  std::string text;
  for (std::size_t first = 0; first < Size();) {
    const std::size_t begin = first == 0 ? 0 : ends_[first - 1];
    if (ends_[first] - begin > kPart) {
      // A word longer than a part is written from where it is, not copied.
      write((*this)[first]);
      std::string after;
      if (counted_) after.append(1, scored_ ? ';' : '\t').append(std::to_string(counts_[first]));
      write(after.append(lineEnd));
      ++first;
      continue;
    }
    std::size_t last = first + 1;
    while (last < Size() && ends_[last] - begin <= kPart) ++last;
    Format(first, last, lineEnd, text);
    write(text);
    first = last;
  }
}

std::vector<std::string> WordList::ToStrings() const {
  std::vector<std::string> words;
  words.reserve(Size());
  for (std::string_view word : *this) words.emplace_back(word);
  return words;
}

}  // namespace gleaner
