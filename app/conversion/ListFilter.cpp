#include "app/conversion/ListFilter.h"

namespace gleaner {

bool ListFilter::Any() const {
  return shortest > 1 || longest != std::numeric_limits<std::size_t>::max() || minimumCount > 1 ||
         minimumScore > kLowestScore || excluded != nullptr || only != nullptr;
}

bool ListFilter::Keeps(std::string_view word, std::uint64_t count) const {
  if (word.size() < shortest || word.size() > longest || count < minimumCount) return false;
  if (minimumScore > kLowestScore && scale->Score(count) < minimumScore) return false;
  if (excluded != nullptr && excluded->Contains(word)) return false;
  return only == nullptr || only->Contains(word);
}

WordList ListFilter::Kept(const WordList& words) const {
  WordList kept;
  if (words.Counted()) kept.MarkCounted();
  if (words.Scored()) kept.MarkScored();
  for (std::size_t i = 0; i < words.Size(); ++i) {
    const std::uint64_t count = words.Counted() ? words.Count(i) : 1;
    if (!Keeps(words[i], count)) continue;
    if (words.Counted())
      kept.Append(words[i], count);
    else
      kept.Append(words[i]);
  }
  return kept;
}

}  // namespace gleaner
