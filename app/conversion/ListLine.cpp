/*
 * Words the message for a line's fault, quoting the line cut short and without control bytes.
 */
#include "app/conversion/ListLine.h"

#include <limits>

namespace gleaner {

namespace {

// A line as a message shows it: at most 40 bytes of it, control bytes as '?'.
std::string Shown(std::string_view line) {
  constexpr std::size_t kMost = 40;
  std::string shown(line.substr(0, kMost));
  // Without the cast, bytes from 0x80 up would fall below 0x20 where char is signed, and UTF-8
  // letters would turn into '?'.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return "'" + shown + (line.size() > kMost ? "...'" : "'");
}

}  // namespace

std::string ListLineFault(ListLine::Fault fault, std::string_view line) {
  switch (fault) {
    case ListLine::Fault::kNone:
      break;
    case ListLine::Fault::kEmpty:
      return "an empty line, which is no word";
    case ListLine::Fault::kNotAWord:
      return Shown(line) + " is not a word of the letters a to z";
    case ListLine::Fault::kNotACount:
      return Shown(line) + " is not a word, a tab and a count";
    case ListLine::Fault::kCountTooLarge:
      // ParseTail sets this fault only after a tab, so the find succeeds and just the digits are
      // quoted.
      return "the count " + Shown(line.substr(line.find('\t') + 1)) + " is larger than " +
             std::to_string(std::numeric_limits<std::uint64_t>::max());
    case ListLine::Fault::kNotAScore:
      return Shown(line) + " is not a word, a semicolon and a score";
  }
  return {};
}

}  // namespace gleaner
