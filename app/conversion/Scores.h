// Scores: how common a word is, as a whole number from 1 to 100, for the word;score lines that
// crossword-construction programs read. The score comes from the word's rate among all the words
// counted (the sum of the counts of the list, before any filter drops a word):
//
//   score = 12 x log10(count x 10^9 / total), rounded to the nearest whole number, and held
//           within 1 to 100
//
// that is 12 points for each tenfold of the word's rate per billion words: a word met once in a
// million words scores 36, once in ten thousand 60, once in a hundred 84. A score depends on the
// rate alone, not on the size of the corpus, so that corpora of any size score alike; and the
// list of a whole corpus and the merge of its parts' count lists, which hold the same counts and
// the same total, give the same scores.
#pragma once

#include <cstdint>

#include "app/conversion/WordList.h"

namespace gleaner {

constexpr int kLowestScore = 1;
constexpr int kHighestScore = 100;

class ScoreScale {
 public:
  // `total`: the words counted, the sum of the counts of the list.
  explicit ScoreScale(std::uint64_t total);
  // The score of a word counted `count` times; a count of 0 scores the lowest.
  int Score(std::uint64_t count) const;

 private:
  double logTotal_;
};

// a + b, or 2^64 - 1 where the sum is larger: added up so, counts give the same sum in any order
// and in any groups.
inline std::uint64_t AddCounts(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum;
  return __builtin_add_overflow(a, b, &sum) ? ~std::uint64_t{0} : sum;
}

// The counts of a counted list added up (AddCounts).
std::uint64_t TotalCount(const WordList& words);

// Gives each word of a counted list its score in place of its count: the list is then written
// as word;score lines.
void ScoreList(WordList& words, const ScoreScale& scale);

}  // namespace gleaner
