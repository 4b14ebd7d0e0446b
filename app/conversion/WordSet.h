// WordSet: the words of word lists, such as a setter's own dictionary or /usr/share/dict/words,
// for keeping or dropping the words of another list. Each list is read once, into a block of
// its own at whose start its words close up, and the words are looked up by hash in a table
// sized to them.
//
// The lines are read as dictionary lines (ListLine.h): the lines of any list gleaner-cli reads,
// and besides, capitals lower-cased; empty lines, and words with an apostrophe or a byte from
// 0x80 up, passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/conversion/Streams.h"
#include "app/conversion/WordList.h"

namespace gleaner {

class WordSet {
 public:
  WordSet() = default;
  WordSet(WordSet&&) = default;
  WordSet& operator=(WordSet&&) = default;
  WordSet(const WordSet&) = delete;
  WordSet& operator=(const WordSet&) = delete;

  // Adds the words of a list, read from `source` to its end. Throws ListLineError (ListMerge.h)
  // for the first bad line, with `input` and the line's number; what the source throws; and
  // std::bad_alloc. A list that fails adds nothing.
  void Add(ByteSource& source, std::size_t input);
  // The same for a list held in memory.
  void Add(std::string_view list, std::size_t input);

  bool Contains(std::string_view word) const;
  // The distinct words.
  std::size_t Size() const { return words_.size(); }

 private:
  // A list's bytes, room for which is not filled before they are read.
  using Block = std::vector<char, word_list_detail::Unset<char>>;

  void Take(Block list, std::size_t input);
  // Puts words_[from] to words_[to - 1] in the table, but those that it holds already; the
  // others close up behind the words before them. Returns where they end.
  std::size_t Index(std::size_t from, std::size_t to);

  // A word's place in words_ plus 1 (0 in an empty slot), and the high half of its hash, which
  // tells most other words apart without reading them.
  struct Slot {
    std::uint32_t place;
    std::uint32_t tag;
  };

  std::vector<Block> blocks_;  // each list, its words back to back at its start
  std::vector<std::string_view> words_;
  std::vector<Slot> slots_;
};

}  // namespace gleaner
