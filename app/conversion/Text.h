// Text: the helpers that read what a user typed, the trimming of names and the minimum word
// length, and the one that shows a name in a message.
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

// A name (of a file, of a member of an archive) as a message shows it: every control character
// (C0, DEL and C1) and every byte that is not part of valid UTF-8 becomes '?', so that a name
// cannot move a terminal's cursor or change its colours.
std::string ShownName(std::string_view name);

}  // namespace gleaner
