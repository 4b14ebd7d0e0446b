/*
 * Judges each word by length, count, score and set membership, cheapest tests first, and drops
 * from a list those that fail.
 */
#include "app/conversion/ListFilter.h"

namespace gleaner {

bool ListFilter::Any() const {
  return shortest > 1 || longest != std::numeric_limits<std::size_t>::max() || minimumCount > 1 ||
         minimumScore > kLowestScore || excluded != nullptr || only != nullptr;
}

bool ListFilter::Keeps(std::string_view word, std::uint64_t count) const {
  if (word.size() < shortest || word.size() > longest || count < minimumCount) return false;
  // `scale` is read only when a least score above the lowest is set, and must hold a value then.
  if (minimumScore > kLowestScore && scale->Score(count) < minimumScore) return false;
  if (excluded != nullptr && excluded->Contains(word)) return false;
  return only == nullptr || only->Contains(word);
}

void ListFilter::Apply(WordList& words) const {
  words.KeepIf([this](std::string_view word, std::uint64_t count) { return Keeps(word, count); });
}

}  // namespace gleaner
