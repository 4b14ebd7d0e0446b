// ListLine: a line of a word list, read as --merge reads it and, with what dictionaries hold
// besides, as --exclude and --only read it.
//
// A line of a word list is a word of the letters a to z alone (it counts 1), followed by a tab
// and a count (the number of times the word occurs), or followed by ';' and a score (Scores.h;
// the line counts 1, since a score is not a count). Counts and scores are decimal digits alone;
// a count fits 64 bits. The line is given without its LF or CR LF.
//
// A dictionary line is such a line whose word may also hold capitals, taken lower-cased. A line
// that no word of a list can match, though a dictionary holds it, is skipped: an empty line, and
// a word with an apostrophe or a byte from 0x80 up (a possessive such as "Aaron's", an accented
// word such as "émigré"). Any other line that is not a line of a word list is a fault.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace gleaner {

struct ListLine {
  enum class Fault { kNone, kEmpty, kNotAWord, kNotACount, kCountTooLarge, kNotAScore };
  std::string_view word;
  std::uint64_t count = 1;
  Fault fault = Fault::kNone;
  // Only of a dictionary line: the line is skipped; or the word holds capitals, to be
  // lower-cased.
  bool skipped = false;
  bool capitals = false;
};

// What a message says of the fault of a line.
std::string ListLineFault(ListLine::Fault fault, std::string_view line);

namespace list_line_detail {

inline bool IsLetter(char c) { return static_cast<unsigned char>(c - 'a') < 26; }
inline bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c - '0') >= 10) return false;
  return true;
}

// What follows the word, from its tab or ';' on, into `parsed`.
inline void ParseTail(std::string_view tail, ListLine& parsed) {
  const std::string_view digits = tail.substr(1);
  if (tail[0] == ';') {
    if (!IsDigits(digits)) parsed.fault = ListLine::Fault::kNotAScore;
    return;
  }
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), parsed.count);
  if (digits.empty() || static_cast<unsigned char>(digits[0] - '0') >= 10 ||
      end != digits.data() + digits.size())
    parsed.fault = ListLine::Fault::kNotACount;
  else if (error == std::errc::result_out_of_range)
    parsed.fault = ListLine::Fault::kCountTooLarge;
}

}  // namespace list_line_detail

// A line of a word list.
inline ListLine ParseListLine(std::string_view line) {
  using namespace list_line_detail;
  ListLine parsed;
  std::size_t letters = 0;
  while (letters < line.size() && IsLetter(line[letters])) ++letters;
  parsed.word = line.substr(0, letters);
  if (line.empty()) {
    parsed.fault = ListLine::Fault::kEmpty;
  } else if (letters < line.size()) {
    if (letters == 0 || (line[letters] != '\t' && line[letters] != ';'))
      parsed.fault = ListLine::Fault::kNotAWord;
    else
      ParseTail(line.substr(letters), parsed);
  }
  return parsed;
}

// A line of a dictionary: its word is as the line holds it, capitals and all.
inline ListLine ParseDictionaryLine(std::string_view line) {
  using namespace list_line_detail;
  ListLine parsed;
  std::size_t end = 0;
  bool other = false;
  for (; end < line.size() && line[end] != '\t' && line[end] != ';'; ++end) {
    const char c = line[end];
    if (IsLetter(c)) continue;
    if (static_cast<unsigned char>(c - 'A') < 26)
      parsed.capitals = true;
    else if (c == '\'' || static_cast<unsigned char>(c) >= 0x80)
      parsed.skipped = true;
    else
      other = true;
  }
  parsed.word = line.substr(0, end);
  if (line.empty()) {
    parsed.skipped = true;
  } else if (other || end == 0) {
    parsed.fault = ListLine::Fault::kNotAWord;
  } else if (end < line.size()) {
    ParseTail(line.substr(end), parsed);
  }
  return parsed;
}

}  // namespace gleaner
