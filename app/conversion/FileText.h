// FileText: the whole text of a file known by its content, for a program that holds it all (the
// main window's input pane). A file compressed with gzip, bzip2, xz or zstd gives the text it
// holds, decompressed, as gleaner-cli reads it; where that text is an archive, the texts of its
// members follow one another, each ending with a line break. Any other file, an archive among
// them, is left to the caller, which takes its bytes as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace gleaner {

// What is wrong with a compressed file, in a message that names it: for damaged data the same
// as gleaner-cli's for that fault ("cannot read 'name': reason").
class FileTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of the file `path` when it is compressed, all of it: damaged data, a failed read and
// a text of more than `largest` bytes throw FileTextError, never more than `largest` bytes of
// text being held. std::nullopt when `path` is no regular file that can be opened, or when its
// first bytes do not mark it compressed.
std::optional<std::string> ReadCompressedText(const std::string& path, std::uint64_t largest);

// The largest text that a window's pane is given: a tenth of the machine's memory, for the text
// is held twice while it goes in (as it was read and in the pane's store), and the machine must
// keep room for everything else.
std::uint64_t LargestPaneText();

}  // namespace gleaner
