// FileDescriptor: an open file descriptor that closes itself, or is closed early so that a
// failure to close can be reported.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace gleaner {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, so that a failure to close can be reported: 0, or the error number.
  int Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

}  // namespace gleaner
