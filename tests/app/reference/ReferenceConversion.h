// The conversion written straight from its rules, one character at a time, as a reference for
// the tests: no vector code, no bit masks, no tables of keys, and nothing shared with the engine
// but the list of the names of character references.
//
// The rules: each line is lower-cased (A to Z) and given a trailing space, then read character
// by character with two values, whether the scan is inside a tag (kept from line to line, and
// cleared when an input starts) and where the pending word starts (the line's start, and the
// place after every separator). Outside a tag a letter lengthens the pending word; any other
// character ends it, and a word at least the minimum long (and never the empty word) is kept;
// '<' then opens a tag, and a character reference is passed over whole. Inside a tag only '>'
// counts: it closes the tag, and the next word starts after it. A character reference is '&'
// followed by a known name, by '#' and 1 to 7 decimal digits, or by "#x" and 1 to 6 hex digits,
// and then ';'. The list holds each word once, in the order of the bytes, and with its count, the
// number of times it was kept.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

class Conversion {
 public:
  explicit Conversion(std::int32_t minimum) : minimum_(minimum) {}

  // An input starts outside any tag.
  void StartInput() { inTag_ = false; }
  // One line, without its line break.
  void Line(std::string_view line);
  // A text of lines ended by CR LF, LF or CR (the last may have no break).
  void Text(std::string_view text);

  std::vector<std::string> Words() const;
  const std::map<std::string, std::uint64_t>& Counts() const { return counts_; }

 private:
  void Keep(const std::string& line, std::size_t start, std::size_t end);

  std::int32_t minimum_;
  bool inTag_ = false;
  std::map<std::string, std::uint64_t> counts_;
};

// The words of each input, each scanned from its start, together.
std::vector<std::string> Convert(const std::vector<std::string_view>& inputs, std::int32_t minimum);
// The words of each input, each scanned from its start, with the number of times each occurs.
std::map<std::string, std::uint64_t> Count(const std::vector<std::string_view>& inputs,
                                           std::int32_t minimum);
// The words of lines, as the main window gives them.
std::vector<std::string> ConvertLines(const std::vector<std::string>& lines, std::int32_t minimum);

// An input folded as --fold-accents folds it before its scan, written from the rule through the
// C library's iconv instead of the engine's tables: the input is decoded as UTF-8 when iconv
// takes it as UTF-8, otherwise byte by byte as WINDOWS-1252; a letter (iswalpha) whose
// transliteration to ASCII (ASCII//TRANSLIT, in the C.UTF-8 locale) is one to three letters a to
// z is written as them in small letters, a combining diacritical mark (U+0300 to U+036F) as
// nothing, and so is a character reference of either (the letters' names from the engine's
// list); everything else is kept as it is.
std::string Fold(std::string_view input);

}  // namespace reference
