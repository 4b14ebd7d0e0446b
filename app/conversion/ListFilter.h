// ListFilter: what a word list keeps of its words on the way out: words within a range of
// lengths, with at least a count or a score, and in a set of words or not in one. Each word is
// judged by itself and its count alone, so that a list divided into parts, as the parts of a
// merge come, keeps the same words as the list whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "app/conversion/Scores.h"
#include "app/conversion/WordList.h"
#include "app/conversion/WordSet.h"

namespace gleaner {

struct ListFilter {
  // Letters of the words kept.
  std::size_t shortest = 0;
  std::size_t longest = std::numeric_limits<std::size_t>::max();
  std::uint64_t minimumCount = 0;
  // Scores are those of `scale`, which a least score above the lowest needs.
  int minimumScore = 0;
  std::optional<ScoreScale> scale = std::nullopt;
  // Words in `excluded` are dropped; with `only`, words not in it are.
  const WordSet* excluded = nullptr;
  const WordSet* only = nullptr;

  // Whether it drops any word at all.
  bool Any() const;
  bool Keeps(std::string_view word, std::uint64_t count) const;
  // Drops the words of a list that it does not keep; a list without counts is judged as if each
  // word were counted once.
  void Apply(WordList& words) const;
};

}  // namespace gleaner
