/*
 * Cleans up text that comes from outside: parsing a length trims its input first and then reads
 * digits, while showing a name walks it one UTF-8 sequence at a time.
 */
#include "app/conversion/Text.h"

#include <algorithm>

#include "app/conversion/Utf8.h"

namespace gleaner {

namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative, count as blank, and
// be trimmed off names ending in UTF-8 letters.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

using Byte = unsigned char;

// The length of the valid UTF-8 sequence at the start of the text, or 0 when it starts with none.
std::size_t SequenceLength(std::string_view text) {
  const auto* p = reinterpret_cast<const Byte*>(text.data());
  if (p[0] < 0x80) return 1;
  std::size_t length;
  // DecodeUtf8 sets the length to 1 on failure too, so 0 is returned to tell a bad byte from a
  // valid character.
  return conversion::DecodeUtf8(p, p + text.size(), length) == char32_t(-1) ? 0 : length;
}

// Whether the valid sequence is a control character: C0, DEL, or C1 (U+0080 to U+009F).
bool IsControl(std::string_view sequence) {
  const Byte lead = Byte(sequence[0]);
  if (sequence.size() == 1) return lead < 0x20 || lead == 0x7f;
  return lead == 0xc2 && Byte(sequence[1]) <= 0x9f;
}

}  // namespace

std::string TrimText(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::int32_t ParseMinimumLength(std::string_view text) {
  const std::string trimmed = TrimText(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-'))
    negative = trimmed[i++] == '-';
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t value = 0;
  for (; i < trimmed.size() && IsDigit(trimmed[i]); ++i)
    value = std::min(kLimit, value * 10 + (trimmed[i] - '0'));
  // The cap itself fits only when negated: "-9999999999" gives -2147483648, "9999999999" gives
  // 2147483647.
  if (negative) return std::int32_t(-value);
  return std::int32_t(std::min(value, kLimit - 1));
}

std::string ShownName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  while (!name.empty()) {
    const std::size_t length = SequenceLength(name);
    const std::string_view sequence = name.substr(0, std::max<std::size_t>(length, 1));
    if (length == 0 || IsControl(sequence))
      shown += '?';
    else
      shown += sequence;
    name.remove_prefix(sequence.size());
  }
  return shown;
}

}  // namespace gleaner
