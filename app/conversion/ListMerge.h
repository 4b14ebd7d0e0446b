// ListMerge: the union of word lists, such as the lists of the parts of a corpus, with their
// counts summed: the list of the whole.
//
// A word list has one word a line, of the letters a to z in lower case, optionally followed by a
// tab and the number of times the word occurs, or by ';' and a score (ListLine.h); lines end
// with LF or CR LF. A line without a count counts 1. The union lists every word once, in the
// list order (Collation.h), with the sum of its counts.
//
// Every input is read twice. The first reading checks every line and learns whether the input is
// in the list order; it reads several inputs at once, one a thread. The second merges: the
// inputs in order are read side by side, a line of each at a time, so that the merge holds one
// line of each; the words of the others are gathered in memory and sorted first. So nothing of
// the union is given before every line is known to be good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/conversion/WordList.h"

namespace gleaner {

// A line of a word list that is neither a word nor a word, a tab and a count.
class ListLineError : public std::runtime_error {
 public:
  ListLineError(std::size_t input, std::uint64_t line, std::string reason);
  // The input's place among those merged, and the line's number in it, from 1.
  std::size_t Input() const noexcept { return input_; }
  std::uint64_t Line() const noexcept { return line_; }
  const std::string& Reason() const noexcept { return reason_; }

 private:
  std::size_t input_;
  std::uint64_t line_;
  std::string reason_;
};

// The counts of a word add up to more than 2^64 - 1.
class CountOverflow : public std::overflow_error {
 public:
  explicit CountOverflow(const std::string& word);
};

class ListMerge {
 public:
  // Word lists in open regular files, read by position (not closed by the merge).
  explicit ListMerge(std::vector<int> files);

  // Reads every input on up to `threads` threads, and checks its lines. Throws ListLineError for
  // the first bad line of the first input that has one, InputError (Collector.h) when reading
  // fails or memory runs out while an input is read. `shortest`: the least length of the words
  // whose counts Total adds up.
  void Check(unsigned threads, std::size_t shortest = 1);
  // After Check: whether the input is in the list order, each word after the one before it or
  // equal to it.
  bool InOrder(std::size_t input) const { return inOrder_[input]; }
  // After Check: the counts of every line of at least the shortest length, of all inputs, added
  // up (at most 2^64 - 1): the number of words that the union counts.
  std::uint64_t Total() const { return total_; }

  // After Check: gives the union, in order, to `take` in parts of many words, each a counted
  // list that `take` may change. Throws what Check throws (for a file that changed since) and
  // CountOverflow.
  void Merge(const std::function<void(WordList& part)>& take);

 private:
  std::vector<int> files_;
  std::vector<bool> inOrder_;
  std::uint64_t total_ = 0;
};

}  // namespace gleaner
