// Text: the two helpers that read what a user typed, the trimming of names and the minimum word
// length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gleaner {

// Removes every character whose code is 0 to 32 from both ends.
std::string TrimText(std::string_view text);

// The minimum word length typed by the user: an optional sign and the leading digits of the
// trimmed text; 0 when there are none. Never fails; saturates at the 32-bit limits.
std::int32_t ParseMinimumLength(std::string_view text);

}  // namespace gleaner
