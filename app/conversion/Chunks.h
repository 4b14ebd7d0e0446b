// Chunks: how a text is divided between threads and how each part learns the tag state it starts
// in, and where a stream may be cut into the texts that a collector takes one after another.
//
// A text is cut only where its parts scan as the whole does, given the tag state at each cut:
// right after a byte that no word and no character reference contains (a space, a line break,
// most punctuation), or between two bytes that are not both letters where no reference runs
// over (in "x1y2&amp;z", before '1', 'y', '2', '&' and 'z'). So only a run of letters, a word or
// the inside of a tag, goes on without a place to cut. The tag state at a cut is set by the
// part's last '<' or '>', whatever the part started in; only a part without either passes on the
// state it started in.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/conversion/ByteClass.h"
#include "app/conversion/Memory.h"

namespace gleaner {

// The length of the longest start of the text that may be cut from the rest, whatever bytes
// follow the text; 0 when there is none. A stream read in blocks is handed to
// WordCollector::ScanContinued cut there, and what is left goes in front of the next block.
std::size_t CutLength(std::string_view text);

}  // namespace gleaner

namespace gleaner::conversion {

// The first cut after `at`, or the size when there is none. Cuts at 0 and at the size are the
// ends.
std::size_t CutAt(std::string_view text, std::size_t at);
// The first cut after `at` and no later than `last`; npos when there is none.
std::size_t CutWithin(std::string_view text, std::size_t at, std::size_t last);

// A chunk of a file: its text, and `run`, where a run of letters begins that the chunk ends in
// when the run goes on too far to be read with the rest (a word, or the inside of a tag); kNoRun
// when there is none. The chunk ends with the run, which ReadRun reads once the scan knows
// whether it is inside a tag.
constexpr std::uint64_t kNoRun = ~std::uint64_t{0};
// `reached`: the end of the bytes of the file looked at to find the chunk's ends.
struct FileChunk {
  std::string_view text;
  std::uint64_t run = kNoRun;
  std::uint64_t reached = 0;
};

// The chunk `index` of chunks of about `size` bytes of an open file: the bytes from the first cut
// after index * size to the first cut after the next chunk's start, read with pread into
// `buffer`, which grows where a chunk must; or, where the file is mapped at `mapped`
// (MappedFile.h), found where they are. A file that ends early (it shrank) ends there. Throws
// std::system_error when reading fails. `folding`: the chunks are folded before their scan
// (AccentFold.h), cut only where folding keeps the cut, and `run` is a run that FoldedRun reads;
// a folded chunk is changed where it lies, so it is never one of a mapping.
FileChunk ReadFileChunk(int fd, std::uint64_t fileSize, std::size_t index, std::size_t size,
                        ByteBuffer& buffer, const char* mapped = nullptr, bool folding = false);

// Reads [offset, offset + size) of the file into `out`; fewer bytes where the file ends first.
// Throws std::system_error when reading fails.
std::size_t ReadAt(int fd, std::uint64_t offset, std::size_t size, char* out);

// The run of letters of a file from `from` up to the first byte that is no letter: when `keep`,
// read into `buffer` and given in lower case; otherwise only read past, with little memory.
// `length` is set to the run's length. Throws std::system_error when reading fails.
std::string_view ReadRun(int fd, std::uint64_t from, bool keep, ByteBuffer& buffer,
                         std::uint64_t& length);

// The last '<' or '>' of [begin, end), or 0 when there is neither.
Byte LastTagMark(const Byte* begin, const Byte* end);

// The tag states at the starts of the chunks of a scan, settled while the chunks are scanned:
// each chunk publishes the state at its end as soon as it knows it, which is at once when it
// holds a '<' or '>', and waits only for the chunk before it. Chunks are taken in order, so the
// chunk waited for has been taken by a thread that will settle it; nothing that can fail happens
// between taking a chunk and settling it.
class TagStates {
 public:
  TagStates(std::size_t chunks, bool startsInTag);

  // Whether chunk i starts in a tag. `startsInput`: the chunk begins an input, outside any tag.
  bool Settle(std::size_t i, bool startsInput, Byte lastMark);
  // Once every chunk has settled: whether the last ends in a tag.
  bool EndsInTag() const;

 private:
  enum : signed char { kUnknown = -1 };
  void Publish(std::size_t i, bool inTag);

  std::size_t count_;
  bool startsInTag_;
  std::unique_ptr<std::atomic<signed char>[]> ends_;
};

}  // namespace gleaner::conversion
