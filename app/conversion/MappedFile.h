// MappedFile: a regular file read where it lies in the system's page cache, through a read-only
// mapping, instead of copied out of it. The threads that scan a file read its chunks in place
// and give each chunk's pages back once it is scanned, so that what the process holds stays near
// one chunk a thread however large the file.
//
// A file that shrinks while it is mapped has pages that are no longer there, and reading them
// raises SIGBUS. The first mapping installs a handler, once for the process, that maps zero
// pages over what is gone of a file mapped here (and not yet unmapped), so that the file reads
// as zero bytes past its new end (which separate words) and the scan ends cleanly. Every other
// SIGBUS (a fault elsewhere, one that is not a missing page, a signal sent by a process) goes to
// the disposition that was there before: its handler, or the default action. Where a program
// has set a SIGBUS handler of its own since, files are no longer mapped but read with pread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gleaner::conversion {

class MappedFile {
 public:
  // Maps the first `size` bytes of an open file. A file that cannot be mapped (a descriptor not
  // open for reading, a file system without mappings, too many mappings at once) is not, and
  // is read as before.
  MappedFile(int fd, std::uint64_t size);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool Mapped() const { return bytes_ != nullptr; }
  // The file's bytes; empty when it is not mapped.
  std::string_view Bytes() const { return {bytes_, bytes_ != nullptr ? std::size_t(size_) : 0}; }

  // Gives back the pages that hold [from, to) of the file, and those before `from` that reading
  // there may have brought in with it (the system maps a few pages around each that is read).
  // They are read again from the page cache if they are wanted again.
  void Release(std::uint64_t from, std::uint64_t to) const noexcept;

  // Whether a part of the file was gone when it was read (it shrank), so that it read as zeros.
  bool Shrank() const noexcept;

 private:
  char* bytes_ = nullptr;
  std::uint64_t size_ = 0;
  std::size_t place_ = 0;  // in the table of mappings that the handler looks at
};

}  // namespace gleaner::conversion
