// ArchiveSource: inputs that are compressed (gzip, bzip2, xz, zstd) or archives (tar and zip,
// either of them compressed), known by their first bytes, whatever their names, and read through
// libarchive. Each member of an archive that is a regular file is a text of its own; a
// compressed file that holds no archive is one text.
//
// An owner opens a reader on a file or a stream, goes from member to member with NextMember and
// reads each member's bytes from Member, a ByteSource that ScanStream (Streams.h) takes. The
// unit is kept apart from the rest of the engine, so that only the programs that read archives
// link libarchive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/conversion/Streams.h"

namespace gleaner {

// How many of its first bytes IsArchive needs to know an input.
constexpr std::size_t kArchiveHeadSize = 512;

// Whether an input that starts with these bytes (its first kArchiveHeadSize, or the whole of a
// shorter one) is compressed or an archive.
bool IsArchive(std::string_view head);

// What is wrong with an archive or its data: the member where it was found (empty for a
// compressed file that holds one text, or when no member had begun) and the reason, in one line.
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

  // Goes on to the next member that is a regular file; false after the last. Throws
  // ArchiveError.
  bool NextMember();
  // The member's name as the archive gives it, control characters shown as '?'; empty for the
  // text of a compressed file.
  const std::string& MemberName() const;
  // The bytes of the member; its reads throw ArchiveError.
  ByteSource& Member();

  // The bytes of the input read so far, at most its size for a file; may be read from another
  // thread.
  std::uint64_t BytesRead() const noexcept;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace gleaner
