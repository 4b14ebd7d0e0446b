#include "app/conversion/WordList.h"

#include <cstring>

namespace gleaner {

void WordList::Append(const WordList& other) {
  const std::size_t base = bytes_.size();
  bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
  ends_.reserve(ends_.size() + other.ends_.size());
  for (std::size_t end : other.ends_) ends_.push_back(base + end);
}

std::string WordList::Format(std::string_view lineEnd) const {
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
