/*
 * Trims text and reads a signed number from its start, stopping at the first character that is not
 * a digit.
 */
#include "app/conversion/Text.h"

#include <algorithm>

namespace gleaner {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
  // Clamping at each digit keeps the product far below 64-bit overflow, however many digits
  // follow.
  for (; i < trimmed.size() && IsDigit(trimmed[i]); ++i)
    value = std::min(kLimit, value * 10 + (trimmed[i] - '0'));
  // 2^31 fits only as a negative: 9999999999 gives 2147483647, with a minus sign -2147483648.
  if (negative) return std::int32_t(-value);
  return std::int32_t(std::min(value, kLimit - 1));
}

}  // namespace gleaner
