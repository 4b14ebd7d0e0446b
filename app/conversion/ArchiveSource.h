// ArchiveSource: inputs that are compressed (gzip, bzip2, xz, zstd) or archives (tar and zip),
// known by their first bytes, whatever their names, and read as the texts they hold. A
// compressed input holds one text; an archive holds its members that are regular files. Each
// text is read by its content in turn, as a file of its own would be: a compressed member is
// decompressed, an archive member is read as its members, down to kDeepestNesting levels.
//
// An owner opens a reader on a file or a stream, goes from text to text with NextMember and
// reads each text's bytes from Member, a ByteSource that ScanStream (Streams.h) takes. gzip is
// decompressed here, through zlib, so that the check of each of its members (the CRC and the
// length of the data) holds; the other formats are read through libarchive, which checks
// theirs. The unit is kept apart from the rest of the engine, so that only the programs that
// read archives link these libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/conversion/Streams.h"

namespace gleaner {

// How many of its first bytes ContentOf needs to know an input.
constexpr std::size_t kArchiveHeadSize = 512;

// How many compressed streams and archives may hold one another; a text nested deeper is
// damaged input.
constexpr std::size_t kDeepestNesting = 8;

// What an input is, by its first bytes. A tar archive is known by a valid header: an input that
// starts with zero blocks is text (of no words, where it is nothing else).
enum class Content { kText, kGzip, kBzip2, kXz, kZstd, kTar, kZip };

// What an input that starts with these bytes (its first kArchiveHeadSize, or the whole of a
// shorter one) is.
Content ContentOf(std::string_view head);
// The first kArchiveHeadSize bytes of an open file (fewer when it is shorter), read without
// moving its offset; a failed read throws std::system_error.
std::string ReadFileHead(int fd);
// Whether it is compressed or an archive.
bool IsArchive(std::string_view head);

// What is wrong with an archive or its data: where it was found (the names of the members that
// hold it, outermost first, joined by ": "; empty for the text of a compressed file, or when no
// member had begun) and the reason, in one line.
class ArchiveError : public std::runtime_error {
 public:
  ArchiveError(std::string member, std::string reason);
  const std::string& Member() const noexcept { return member_; }
  const std::string& Reason() const noexcept { return reason_; }

 private:
  std::string member_;
  std::string reason_;
};

class ArchiveReader {
 public:
  // A regular file, open for reading, read from its start by position (not closed by the
  // reader).
  explicit ArchiveReader(int fd);
  // A stream: the bytes of `source`, from where it stands.
  explicit ArchiveReader(ByteSource& source);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // Goes on to the next text: the next member that is a regular file, or the text it holds; an
  // input that is neither compressed nor an archive is one text. False after the last. Throws
  // ArchiveError.
  bool NextMember();
  // Where the text is: the names of the members that hold it, outermost first, joined by ": ",
  // each shown as ShownName (Text.h) shows it; empty for the text of a compressed file.
  const std::string& MemberName() const;
  // The bytes of the text; its reads throw ArchiveError.
  ByteSource& Member();

  // The bytes of the input read so far, at most its size for a file; may be read from another
  // thread.
  std::uint64_t BytesRead() const noexcept;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace gleaner
