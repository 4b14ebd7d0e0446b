/*
 * Turns text into a sorted map of its lower-case words and their counts. Text cuts its input into
 * lines, Line scans one and hands the words it ends to Keep, and Keep fills the map that Words and
 * Counts read. The tag state and the counts outlive a line: StartInput resets only the tag state,
 * so the counts add up over several inputs.
 */
#include "reference/ReferenceConversion.h"

#include <algorithm>
#include <set>

namespace reference {

namespace {

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDecimal(c) || (c >= 'a' && c <= 'f'); }

const std::set<std::string>& ReferenceNames() {
  static const std::set<std::string> names = {
#include "app/conversion/ReferenceNames.inc"
  };
  return names;
}

// The length of the character reference at `at` (a '&') in a lower-cased line, or 0.
std::size_t ReferenceAt(const std::string& line, std::size_t at) {
  std::size_t p = at + 1;
  if (p < line.size() && line[p] == '#') {
    ++p;
    const bool hex = p < line.size() && line[p] == 'x';
    if (hex) ++p;
    const std::size_t first = p;
    while (p < line.size() && (hex ? IsHex(line[p]) : IsDecimal(line[p]))) ++p;
    const std::size_t digits = p - first;
    const bool counted = digits >= 1 && digits <= (hex ? 6u : 7u);
    // For "&#233;" at 0 the digits start at 2 and p stops at 5, on the ';', so the length is 6.
    return counted && p < line.size() && line[p] == ';' ? p + 1 - at : 0;
  }
  while (p < line.size() && (IsLetter(line[p]) || IsDecimal(line[p]))) ++p;
  if (p == at + 1 || p >= line.size() || line[p] != ';') return 0;
  const std::string name = line.substr(at + 1, p - at);  // with its ';'
  return ReferenceNames().count(name) != 0 ? p + 1 - at : 0;
}

}  // namespace

void Conversion::Keep(const std::string& line, std::size_t start, std::size_t end) {
  const std::size_t length = end - start;
  // The comparison is signed, so a zero or negative minimum keeps every word that is not empty.
  if (length == 0 || std::int64_t(length) < std::int64_t(minimum_)) return;
  ++counts_[line.substr(start, length)];
}

std::vector<std::string> Conversion::Words() const {
  std::vector<std::string> words;
  for (const auto& [word, count] : counts_) words.push_back(word);
  return words;
}

void Conversion::Line(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  // The space ends a word that reaches the line's end, so the loop needs no Keep after it.
  line += ' ';
  std::size_t start = 0;
  for (std::size_t p = 0; p < line.size(); ++p) {
    const char c = line[p];
    if (inTag_) {
      if (c == '>') {
        inTag_ = false;
        start = p + 1;
      }
      continue;
    }
    if (IsLetter(c)) continue;
    Keep(line, start, p);
    if (c == '<') {
      // The start may stay stale here, as the closing '>' sets it anew.
      inTag_ = true;
      continue;
    }
    if (c == '&') {
      // Stops on the ';' so that the start falls just after it: in "a&amp;b" p goes from 1 to 5
      // and the next word starts at 6. Without a match only the '&' is passed, and the letters
      // after it count as a word.
      if (const std::size_t length = ReferenceAt(line, p)) p += length - 1;
    }
    start = p + 1;
  }
}

void Conversion::Text(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    Line(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) Line(text.substr(start));
}

std::vector<std::string> Convert(const std::vector<std::string_view>& inputs,
                                 std::int32_t minimum) {
  Conversion conversion(minimum);
  for (std::string_view input : inputs) {
    conversion.StartInput();
    conversion.Text(input);
  }
  return conversion.Words();
}

std::map<std::string, std::uint64_t> Count(const std::vector<std::string_view>& inputs,
                                           std::int32_t minimum) {
  Conversion conversion(minimum);
  for (std::string_view input : inputs) {
    conversion.StartInput();
    conversion.Text(input);
  }
  return conversion.Counts();
}

std::vector<std::string> ConvertLines(const std::vector<std::string>& lines, std::int32_t minimum) {
  Conversion conversion(minimum);
  // With no StartInput between lines, a tag left open in one goes on into the next.
  for (const std::string& line : lines) conversion.Line(line);
  return conversion.Words();
}

}  // namespace reference
