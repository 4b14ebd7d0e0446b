// Character references: `&amp;`, `&eacute;`, `&#233;`, `&#xE9;` are markup, not words.
#pragma once

#include <cstddef>

#include "app/conversion/ByteClass.h"

namespace gleaner::conversion {

// The length of the character reference that starts at the '&' (its '&' and ';' included), or 1
// when none does: the '&' alone is then an ordinary separator. A named reference is one of the
// HTML names, in either case; a decimal one has 1 to 7 digits, a hexadecimal one 1 to 6.
std::size_t ReferenceLength(const Byte* amp, const Byte* end);

// How many bytes from its '&' decide a reference at most: ReferenceLength reads no byte past
// them, so it gives the same for any text that holds them.
constexpr std::size_t kReferenceReach = 40;

}  // namespace gleaner::conversion
