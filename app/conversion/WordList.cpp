#include "app/conversion/WordList.h"

namespace gleaner {

void WordList::Append(const WordList& other) {
  const std::size_t base = bytes_.size();
  bytes_ += other.bytes_;
  ends_.reserve(ends_.size() + other.ends_.size());
  for (std::size_t end : other.ends_) ends_.push_back(base + end);
}

std::vector<std::string> WordList::ToStrings() const {
  std::vector<std::string> words;
  words.reserve(Size());
  for (std::string_view word : *this) words.emplace_back(word);
  return words;
}

}  // namespace gleaner
