// Collation: the order of the word list, that of the LC_COLLATE locale. Where that orders words
// of a to z as their bytes do (the C locale, and English ones), the words are sorted as numbers
// made of their first 16 bytes, in buckets of their first two letters; otherwise by the locale's
// sort keys.
#pragma once

#include <string>
#include <string_view>

#include "app/conversion/ThreadTeam.h"
#include "app/conversion/WordList.h"
#include "app/conversion/WordTable.h"

namespace gleaner::conversion {

// Whether the current collation orders words of a to z as their bytes do, judged on every word
// of up to three letters; remembered for each locale name.
bool CollationIsByteOrder();

// The order of two words in the current collation: negative, 0 (the same bytes) or positive.
// Words that the collation finds equal are ordered by their bytes. `byteOrder`: what
// CollationIsByteOrder says, asked once by the caller.
int CompareWords(std::string_view a, std::string_view b, bool byteOrder);

// The words of the table in the current collation's order, sorted on every member of the team:
// in byte order, each sorts the words of a range of first two letters; otherwise each sorts a
// slice of the table by the locale's keys, and the slices are merged.
WordList SortWords(const WordTable& table, ThreadTeam& team);

}  // namespace gleaner::conversion
