/*
 * Turns word counts into scores on a logarithmic scale, relative to a total. The total must be
 * summed before ScoreList runs, since that places scores as the counts.
 */
#include "app/conversion/Scores.h"

#include <algorithm>
#include <cmath>

namespace gleaner {

namespace {

constexpr double kPointsPerTenfold = 12;
// The rate is counted per billion words.
constexpr double kLogBillion = 9;

}  // namespace

ScoreScale::ScoreScale(std::uint64_t total) : logTotal_(std::log10(double(total))) {}

int ScoreScale::Score(std::uint64_t count) const {
  if (count == 0) return kLowestScore;
  // A count of 1 in a million gives 12 * (0 - 6 + 9) = 36; ten times the count adds 12.
  const double points =
      std::round(kPointsPerTenfold * (std::log10(double(count)) - logTotal_ + kLogBillion));
  return int(std::clamp(points, double(kLowestScore), double(kHighestScore)));
}

std::uint64_t TotalCount(const WordList& words) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < words.Size(); ++i) total = AddCounts(total, words.Count(i));
  return total;
}

void ScoreList(WordList& words, const ScoreScale& scale) {
  for (std::size_t i = 0; i < words.Size(); ++i)
    words.PlaceCount(i, std::uint64_t(scale.Score(words.Count(i))));
  words.MarkScored();
}

}  // namespace gleaner
