// AccentFold: letters with diacritics and ligatures written as the letters a to z they are made
// of (é as e, ñ as n, ß as ss, æ as ae, ø as o, ł as l), so that a scan finds "cafe" in "café"
// and "strasse" in "Straße".
//
// A text is read as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise. A character
// folds when it is a letter of the Latin script that ICU's Latin-ASCII transliteration writes
// with the letters a to z alone; a combining mark folds to nothing, as part of the letter before
// it; every other character (digits, punctuation, letters of other scripts) is kept as it is, a
// separator for the scan. A character reference of a letter that folds (`&eacute;`, `&#233;`,
// `&#xE9;`, and `&#65;` as well) is replaced by the letter's folding; any other reference stays
// markup. Folding keeps every '<' and '>', and makes no byte that cuts a text (Chunks.h) out of
// one that does not: a text cut right after an ASCII byte that no word or reference contains
// folds as its two parts do.
//
// A scan of files that folds (WordCollector::Options::foldAccents) holds back the chunks that
// hold bytes from 0x80 up, until each file's encoding is known from all of them (HeldChunks);
// chunks of ASCII bytes alone fold their references and are scanned at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion/ByteClass.h"

namespace gleaner::conversion {

enum class TextEncoding : unsigned char { kUtf8, kWindows1252 };

// Whether every byte is below 0x80.
bool IsAscii(std::string_view text);
// Whether the text is UTF-8 as the standard has it: no overlong form, no surrogate, nothing past
// U+10FFFF, no sequence cut short by the end.
bool IsValidUtf8(std::string_view text);

// The folding of `text` read in `encoding`: the text itself when nothing in it folds, otherwise
// the folded text in `out`, which keeps its room for the next call.
std::string_view FoldText(std::string_view text, TextEncoding encoding, std::string& out);

// Where a folding scan may cut a text: right after an ASCII byte that no word or reference holds.
constexpr bool IsFoldCutByte(Byte c) { return c < 0x80 && IsCutByte(c); }

// The chunks of a scan that wait for their files' encodings, and those encodings. Any thread may
// hold a chunk; the scan takes the held chunks once every chunk has been seen.
class HeldChunks {
 public:
  explicit HeldChunks(std::size_t inputs);

  // Holds the chunk when it has a byte from 0x80 up, checking it as UTF-8 for its input; a chunk
  // starts and ends right after an ASCII byte or at an end of its input, so that its input is
  // UTF-8 when each of its chunks is. `inTag`: the tag state it starts in.
  bool Hold(std::size_t chunk, std::size_t input, bool inTag, std::string_view text);

  struct Held {
    std::size_t chunk;
    std::size_t input;
    bool inTag;
  };
  // The chunks held, in the order of the scan; none are held afterwards.
  std::vector<Held> Take();
  TextEncoding EncodingOf(std::size_t input) const;

 private:
  std::mutex mutex_;
  std::vector<Held> held_;
  std::unique_ptr<std::atomic<bool>[]> notUtf8_;
};

}  // namespace gleaner::conversion
