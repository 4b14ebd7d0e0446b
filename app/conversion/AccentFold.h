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
// one that does not: a text cut right after or right before an ASCII byte that no word or
// reference contains folds as its two parts do.
//
// The tables are made from ICU when the program is built (MakeFoldTables.cpp); the program itself
// does not load ICU.
//
// A scan of files that folds (WordCollector::Options::foldAccents) holds back the chunks that
// hold bytes from 0x80 up, until each file's encoding is known from all of them (HeldChunks);
// chunks of ASCII bytes alone fold their references and are scanned at once. A run without such
// a cut that goes on far past a chunk's end is read on its own, a piece at a time (FoldedRun).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion/ByteClass.h"
#include "app/conversion/Chunks.h"
#include "app/conversion/Memory.h"

namespace gleaner::conversion {

// kAscii: a text known to hold no byte from 0x80 up, of either encoding.
enum class TextEncoding : unsigned char { kUtf8, kWindows1252, kAscii };

// Whether every byte is below 0x80.
bool IsAscii(std::string_view text);
// Whether the text is UTF-8 as the standard has it: no overlong form, no surrogate, nothing past
// U+10FFFF, no sequence cut short by the end.
bool IsValidUtf8(std::string_view text);

// The folding of `text` read in `encoding`: the text itself when nothing in it folds, otherwise
// the folded text in `out`, which keeps its room for the next call.
std::string_view FoldText(std::string_view text, TextEncoding encoding, std::string& out);
// The folding of ASCII text, written over the text itself: its references only shrink.
std::string_view FoldAsciiInPlace(char* text, std::size_t size);

// Where a folding scan may cut a text: right after or right before an ASCII byte that no word or
// reference holds.
constexpr bool IsFoldCutByte(Byte c) { return c < 0x80 && IsCutByte(c); }

// Where the run of bytes that holds the byte at `at` begins, no earlier than `begin`: right after
// the last byte before it that a folding scan may cut at.
inline std::size_t FoldRunStart(const Byte* bytes, std::size_t at, std::size_t begin) {
  while (at > begin && !IsFoldCutByte(bytes[at - 1])) --at;
  return at;
}

// The bytes of a file from `from` (FileChunk::run of a folding scan) up to its first byte that a
// folding scan may cut at, or to its end, read about `piece` bytes at a time. Each piece ends at
// a character start that no character reference runs over, before or after folding, so that the
// pieces fold as the whole run does and are each valid UTF-8 when the run is.
class FoldRun {
 public:
  FoldRun(int fd, std::uint64_t from, std::size_t piece);

  // The next piece; false once the run has ended. Throws std::system_error when reading fails.
  bool Next(std::string_view& piece);
  // The bytes of the run read so far.
  std::uint64_t Length() const { return at_ - from_; }

 private:
  int fd_;
  std::uint64_t from_;
  std::uint64_t at_;
  std::size_t piece_;
  bool ended_ = false;
  ByteBuffer buffer_;
};

// A run (FoldRun) as a scan takes it, from a tag state that it does not change: with `keep`,
// its folding in `encoding` in texts that each end with a byte that is no letter, or with the
// run; the letters after that byte, a word that goes on, begin the next text. Without `keep`
// (inside a tag), the run is only read past.
class FoldedRun {
 public:
  FoldedRun(int fd, std::uint64_t from, std::size_t piece, TextEncoding encoding, bool keep)
      : run_(fd, from, piece), encoding_(encoding), keep_(keep) {}

  // The next text to scan; false once the run has ended.
  bool Next(std::string_view& text);
  std::uint64_t Length() const { return run_.Length(); }

 private:
  FoldRun run_;
  TextEncoding encoding_;
  bool keep_;
  std::string folded_;
  std::string joined_;     // the letters kept from before, then the next piece's folding
  std::size_t given_ = 0;  // the bytes of joined_ given to the scan last
};

// The chunks of a scan that wait for their files' encodings, and those encodings. Any thread may
// hold a chunk; the scan takes the held chunks once every chunk has been seen.
class HeldChunks {
 public:
  explicit HeldChunks(std::size_t inputs);

  // Holds the chunk of a file when it or its run (FoldRun) has a byte from 0x80 up, checking
  // them as UTF-8 for its input; a chunk starts and ends at an ASCII byte or at an end of its
  // input, so that its input is UTF-8 when each of its chunks is. `inTag`: the tag state it
  // starts in; `piece`: how much of a run is read at a time. Throws std::system_error when
  // reading the run fails.
  bool Hold(std::size_t chunk, std::size_t input, bool inTag, const FileChunk& fetched, int fd,
            std::size_t piece);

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
  // Whether the text is ASCII; otherwise it is checked as UTF-8 for its input.
  bool Ascii(std::size_t input, std::string_view text);

  std::unique_ptr<std::atomic<bool>[]> notUtf8_;
};

}  // namespace gleaner::conversion
