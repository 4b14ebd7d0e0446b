#include "app/conversion/WordFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/conversion/FileDescriptor.h"
#include "app/conversion/Text.h"
#include "app/conversion/WordKey.h"

namespace gleaner {

namespace {

template <class Words>
std::string Format(const Words& words, LineEnding ending) {
  const std::string_view lineEnd = ending == LineEnding::CrLf ? "\r\n" : "\n";
  std::size_t size = 0;
  for (std::string_view word : words) size += word.size() + lineEnd.size();
  std::string content;
  content.resize(size);
  char* out = content.data();
  for (std::string_view word : words) {
    std::memcpy(out, word.data(), word.size());
    out += word.size();
    std::memcpy(out, lineEnd.data(), lineEnd.size());
    out += lineEnd.size();
  }
  return content;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Where a save writes: the file that the name leads to through its links, which exists or not.
struct Destination {
  std::string path;
  bool exists = false;
  struct stat info {};
};

Destination Resolve(const std::string& name) {
  constexpr int kMostLinks = 40;  // as the system allows in one path
  Destination destination{name};
  for (int links = 0;; ++links) {
    if (::lstat(destination.path.c_str(), &destination.info) != 0) {
      if (errno != ENOENT) throw WordFileError(name, errno);
      return destination;
    }
    if (!S_ISLNK(destination.info.st_mode)) {
      destination.exists = true;
      return destination;
    }
    if (links == kMostLinks) throw WordFileError(name, ELOOP);
    std::string target(std::size_t(destination.info.st_size) + 1, '\0');
    ssize_t length;
    while ((length = ::readlink(destination.path.c_str(), target.data(), target.size())) >=
           ssize_t(target.size()))
      target.resize(target.size() * 2);
    if (length < 0) throw WordFileError(name, errno);
    target.resize(std::size_t(length));
    destination.path = target.starts_with('/') ? target : FolderOf(destination.path) + "/" + target;
  }
}

// A name for a new file in the folder, unlikely to be taken.
std::string TemporaryName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::uint64_t tag = conversion::Mix(stamp ^ (std::uint64_t(::getpid()) << 32) ^ counter++);
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(tag));
  return folder + "/.gleaner-" + suffix + ".tmp";
}

// The new content, written beside the file it replaces: an unnamed file where the file system
// has them (and the system shows open files under /proc, through which it gets its name), so
// that a save killed half-way leaves nothing; else a hidden one.
class NewFile {
 public:
  explicit NewFile(const std::string& folder) : folder_(folder) {
#if defined(O_TMPFILE)
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      shownAs_ = "/proc/self/fd/" + std::to_string(fd_);
      if (::access(shownAs_.c_str(), F_OK) == 0) return;
      ::close(fd_);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return;
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
      name_ = TemporaryName(folder);
      fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) return;
      name_.clear();
      if (errno != EEXIST) return;
    }
  }
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  int Descriptor() const { return fd_; }

  // Puts the written file in the place of `path`: 0, or the error number.
  int Install(const std::string& path, bool replaces) {
    if (name_.empty()) {
      // An unnamed file is named while it is open: in one step where nothing is replaced;
      // otherwise a hidden name first, for the rename that replaces the old file at once.
      if (!replaces && Link(path) == 0) return Close();
      const std::string hidden = TemporaryName(folder_);
      if (const int error = Link(hidden)) return error;
      name_ = hidden;
    }
    if (const int error = Close()) return error;
    if (::rename(name_.c_str(), path.c_str()) != 0) return errno;
    name_.clear();
    return 0;
  }

 private:
  int Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
  }

  int Link(const std::string& path) const {
    const bool linked =
        ::linkat(AT_FDCWD, shownAs_.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    return linked ? 0 : errno;
  }

  std::string folder_;
  std::string name_;     // the hidden name, while the file has one
  std::string shownAs_;  // the unnamed file under /proc
  int fd_ = -1;
};

bool GiveTo(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group) == 0; }

// The replaced file's permission bits, and its owner and group where the user may give them (or
// its group alone); another user's file otherwise becomes the user's, as a new one would.
int TakeOver(int fd, const struct stat& existing) {
  if (!GiveTo(fd, existing.st_uid, existing.st_gid)) GiveTo(fd, uid_t(-1), existing.st_gid);
  return ::fchmod(fd, existing.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace

struct WordFileWriter::Impl {
  explicit Impl(std::string_view outputName) : name(TrimText(outputName)) {
    if (name.empty()) throw WordFileError(name, ENOENT);
    destination = Resolve(name);
    const struct stat& existing = destination.info;
    if (destination.exists && !S_ISREG(existing.st_mode)) {
      OpenInPlace();
      return;
    }
    // The atomic replace would go round a file that the user may not write.
    if (destination.exists &&
        ::faccessat(AT_FDCWD, destination.path.c_str(), W_OK, AT_EACCESS) != 0)
      throw WordFileError(name, errno);

    file = std::make_unique<NewFile>(FolderOf(destination.path));
    if (file->Descriptor() < 0) {
      const int error = errno;
      file.reset();
      if (!destination.exists || (error != EACCES && error != EPERM && error != EROFS))
        throw WordFileError(name, error);
      // The folder takes no new file: the list is written to a temporary file elsewhere, and
      // copied over the file only once it is complete, so that the file (which may be an input
      // still to be read) stays as it was until then.
      spill = std::make_unique<FileDescriptor>(OpenTemporaryFile());
      if (spill->Get() < 0) throw WordFileError(name, error);
      return;
    }
    if (destination.exists)
      if (const int error = TakeOver(file->Descriptor(), existing))
        throw WordFileError(name, error);
  }

  void OpenInPlace() {
    inPlace = std::make_unique<FileDescriptor>(
        ::open(destination.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (inPlace->Get() < 0) throw WordFileError(name, errno);
  }

  int Descriptor() const {
    return inPlace ? inPlace->Get() : spill ? spill->Get() : file->Descriptor();
  }

  void Write(std::string_view bytes) {
    if (const int error = WriteAll(Descriptor(), bytes)) throw WordFileError(name, error, true);
  }

  void Commit() {
    // What a full disk holds back may show only when the file is flushed or closed.
    if (spill) CopyInPlace();
    if (inPlace) {
      if (const int error = inPlace->Close()) throw WordFileError(name, error, true);
      return;
    }
    if (::fsync(file->Descriptor()) != 0) throw WordFileError(name, errno, true);
    if (const int error = file->Install(destination.path, destination.exists))
      throw WordFileError(name, error);
  }

  // The complete list, from the temporary file, over the file's content.
  void CopyInPlace() {
    OpenInPlace();
    std::vector<char> buffer(std::size_t{1} << 20);
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(spill->Get(), buffer.data(), buffer.size(), at);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw WordFileError(name, errno, true);
      if (got == 0) break;
      Write({buffer.data(), std::size_t(got)});
      at += got;
    }
    if (::fsync(inPlace->Get()) != 0 && errno != EINVAL) throw WordFileError(name, errno, true);
  }

  std::string name;
  Destination destination;
  std::unique_ptr<NewFile> file;            // the new content, beside the file it replaces
  std::unique_ptr<FileDescriptor> spill;    // or in a temporary file, to be copied over it
  std::unique_ptr<FileDescriptor> inPlace;  // or the file itself, written in place
};

WordFileWriter::WordFileWriter(std::string_view outputName)
    : impl_(std::make_unique<Impl>(outputName)) {}

WordFileWriter::~WordFileWriter() = default;

void WordFileWriter::Write(std::string_view bytes) { impl_->Write(bytes); }

void WordFileWriter::Commit() { impl_->Commit(); }

namespace {

void Save(const std::vector<std::string>& words, std::string_view outputName, LineEnding ending) {
  WordFileWriter writer(outputName);
  writer.Write(FormatWordList(words, ending));
  writer.Commit();
}

void Save(const WordList& words, std::string_view outputName, LineEnding ending) {
  WordFileWriter writer(outputName);
  words.Write(ending == LineEnding::CrLf ? "\r\n" : "\n",
              [&](std::string_view part) { writer.Write(part); });
  writer.Commit();
}

}  // namespace

int OpenTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  const std::string where = folder != nullptr && *folder != '\0' ? folder : "/tmp";
#if defined(O_TMPFILE)
  const int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
#endif
  std::string name = where + "/gleaner-XXXXXX";
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

std::string FormatWordList(const std::vector<std::string>& words, LineEnding ending) {
  return Format(words, ending);
}

std::string FormatWordList(const WordList& words, LineEnding ending) {
  return words.Format(ending == LineEnding::CrLf ? "\r\n" : "\n");
}

WordFileError::WordFileError(std::string fileName, int errorNumber, bool writing)
    : std::runtime_error(std::string(writing ? "cannot write '" : "cannot create '") +
                         ShownName(fileName) + "': " + std::strerror(errorNumber)),
      fileName_(std::move(fileName)),
      errorNumber_(errorNumber),
      writing_(writing) {}

void SaveWordFile(const std::vector<std::string>& words, std::string_view outputName,
                  LineEnding ending) {
  Save(words, outputName, ending);
}

void SaveWordFile(const WordList& words, std::string_view outputName, LineEnding ending) {
  Save(words, outputName, ending);
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    bytes.remove_prefix(std::size_t(written));
  }
  return 0;
}

}  // namespace gleaner
