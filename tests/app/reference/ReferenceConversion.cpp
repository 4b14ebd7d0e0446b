/*
 * Computes the word lists and counts that the tests hold other results against, walking plain
 * strings one character at a time. A text is cut into lines, each line is lower-cased and scanned,
 * and finished words go into one sorted map of counts. Whether the scan is inside a tag passes
 * from line to line, so several inputs need a reset between them while the counts run on. Folding
 * is a separate pass over an input's bytes, to be made before the scan; it shares with the scan
 * the recognition of character references.
 */
#include "reference/ReferenceConversion.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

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
    // Seven decimal or six hex digits stay below 2 to the 24th, so the later std::stoul and
    // char32_t cannot overflow.
    const bool counted = digits >= 1 && digits <= (hex ? 6u : 7u);
    return counted && p < line.size() && line[p] == ';' ? p + 1 - at : 0;
  }
  while (p < line.size() && (IsLetter(line[p]) || IsDecimal(line[p]))) ++p;
  if (p == at + 1 || p >= line.size() || line[p] != ';') return 0;
  // The names in the set end in ';' too: for "&amp;" the text looked up is "amp;" and the result
  // is 5.
  const std::string name = line.substr(at + 1, p - at);  // with its ';'
  return ReferenceNames().count(name) != 0 ? p + 1 - at : 0;
}

// Converts with iconv, the whole input or nothing: false when iconv stops early.
bool Convert(const char* to, const char* from, std::string_view input, std::string& output) {
  const iconv_t converter = ::iconv_open(to, from);
  if (converter == iconv_t(-1)) throw std::runtime_error(std::string("iconv_open ") + to);
  // A byte of UTF-8 or WINDOWS-1252 gives at most 4 bytes of UTF-32, so the room suffices; a full
  // buffer would count as a failed conversion.
  output.assign(input.size() * 8 + 16, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  const std::size_t done = ::iconv(converter, &in, &inLeft, &out, &outLeft);
  ::iconv_close(converter);
  output.resize(output.size() - outLeft);
  // A sequence cut off at the end is a failure too, which sends Fold to its other decoding.
  return done != std::size_t(-1) && inLeft == 0;
}

std::u32string CodePoints(const std::string& utf32) {
  std::u32string points(utf32.size() / 4, U'\0');
  std::memcpy(points.data(), utf32.data(), points.size() * 4);
  return points;
}

std::string Utf8Of(char32_t c) {
  std::string utf8;
  if (!Convert("UTF-8", "UTF-32LE", std::string_view(reinterpret_cast<const char*>(&c), 4), utf8))
    throw std::runtime_error("a code point iconv cannot write");
  return utf8;
}

// The letters a character folds to; "keep" when it does not fold.
struct Folded {
  bool folds;
  std::string letters;
};

Folded FoldCodePoint(char32_t c) {
  if (c >= 0x300 && c <= 0x36F) return {true, ""};
  // Stops the 0 of an unknown name, and numbers beyond Unicode, before Utf8Of, which would throw
  // on the latter.
  if (!::iswalpha(wint_t(c))) return {false, ""};
  std::string ascii;
  if (!Convert("ASCII//TRANSLIT", "UTF-8", Utf8Of(c), ascii)) return {false, ""};
  if (ascii.empty() || ascii.size() > 3) return {false, ""};
  for (char& letter : ascii) {
    if (letter >= 'A' && letter <= 'Z') letter = char(letter - 'A' + 'a');
    // Turns down a spelling with '?' or another non-letter, while U+00DF, spelled "ss", folds.
    if (letter < 'a' || letter > 'z') return {false, ""};
  }
  return {true, ascii};
}

const std::map<std::string, char32_t>& LetterNames() {
  static const std::map<std::string, char32_t> names = {
#include "app/conversion/AccentReferences.inc"
  };
  return names;
}

// The character of the reference [at, at + length) of a lower-cased copy of the text.
char32_t ReferenceCharacter(const std::string& lowered, std::size_t at, std::size_t length) {
  if (lowered[at + 1] != '#') {
    const auto found = LetterNames().find(lowered.substr(at + 1, length - 1));
    return found == LetterNames().end() ? 0 : found->second;
  }
  const bool hex = lowered[at + 2] == 'x';
  // For "&#xe9;" (length 6) this takes 2 digits from the fourth character, for "&#233;" (also 6) 3
  // digits from the third.
  const std::string digits = lowered.substr(at + (hex ? 3 : 2), length - (hex ? 4 : 3));
  return char32_t(std::stoul(digits, nullptr, hex ? 16 : 10));
}

}  // namespace

std::string Fold(std::string_view input) {
  // iconv's transliteration follows the locale of the thread.
  const locale_t utf8 = ::newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(nullptr));
  if (utf8 == locale_t(nullptr)) throw std::runtime_error("no C.UTF-8 locale");
  const locale_t before = ::uselocale(utf8);
  // Each character with the bytes it was written with.
  std::u32string points;
  std::vector<std::string> bytes;
  std::string utf32;
  if (Convert("UTF-32LE", "UTF-8", input, utf32)) {
    points = CodePoints(utf32);
    for (char32_t c : points) bytes.push_back(Utf8Of(c));
  } else {
    for (char byte : input) {
      const bool known = Convert("UTF-32LE", "WINDOWS-1252", std::string_view(&byte, 1), utf32);
      // WINDOWS-1252 leaves some bytes undefined; they become U+FFFD, which is no letter, so the
      // byte itself is kept.
      points.push_back(known ? CodePoints(utf32)[0] : char32_t(0xFFFD));
      bytes.emplace_back(1, byte);
    }
  }
  // One byte for each character, 0x80 for those beyond ASCII, so an index into points is also an
  // index into lowered.
  std::string lowered;
  for (char32_t c : points)
    lowered += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c < 0x80 ? char(c) : '\x80';
  std::string folded;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i] == '&') {
      if (const std::size_t length = ReferenceAt(lowered, i)) {
        const Folded letter = FoldCodePoint(ReferenceCharacter(lowered, i, length));
        folded += letter.folds ? letter.letters : lowered.substr(i, length);
        i += length - 1;
        continue;
      }
    }
    // ASCII is left out because iswalpha and iconv would accept 'A' and turn it into 'a'.
    const Folded letter = points[i] < 0x80 ? Folded{false, ""} : FoldCodePoint(points[i]);
    folded += letter.folds ? letter.letters : bytes[i];
  }
  ::uselocale(before);
  ::freelocale(utf8);
  return folded;
}

void Conversion::Keep(const std::string& line, std::size_t start, std::size_t end) {
  const std::size_t length = end - start;
  // The signed comparison lets a zero or negative minimum keep all words but the empty one.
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
  // The added space ends a word that reaches the end of the line, so nothing is left to do after
  // the loop.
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
      inTag_ = true;
      continue;
    }
    if (c == '&') {
      // The jump lands on the ';': "&amp;" moves p by 4, and the next word starts after it.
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
    // Without the reset, a tag left open by one input would swallow the start of the next.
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
  // No reset here: a tag opened on one line hides the words of the following lines until its '>'.
  for (const std::string& line : lines) conversion.Line(line);
  return conversion.Words();
}

}  // namespace reference
