/*
 * Recognises compressed files and archives by their first bytes and decodes them through
 * libarchive, one regular member at a time. Impl stands on both sides of the library: its
 * callbacks supply the raw input, and as a ByteSource it hands out the decoded bytes of the
 * current member. Next must find a member before Read is used. A file is read by position and can
 * be sought, while a stream is only read forward. The cancel flag and the byte count are atomic,
 * so another thread can use them during a read.
 */
#include "app/conversion/ArchiveSource.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace gleaner {

namespace {

using Byte = unsigned char;

bool StartsWith(std::string_view head, std::string_view magic) { return head.starts_with(magic); }

// A tar header block: its checksum, the sum of its bytes with the checksum field read as spaces,
// is the octal number in that field. An all-zero block, the end of an archive, is none.
bool IsTarHeader(std::string_view head) {
  constexpr std::size_t kBlock = 512;
  constexpr std::size_t kSumAt = 148;
  constexpr std::size_t kSumSize = 8;
  if (head.size() < kBlock) return false;
  unsigned sum = 0;
  for (std::size_t i = 0; i < kBlock; ++i)
    sum += i >= kSumAt && i < kSumAt + kSumSize ? unsigned(' ') : unsigned(Byte(head[i]));
  // With the field read as eight spaces, a block of zeros sums to 8 * 32 = 256, which identifies
  // it here.
  if (sum == kSumSize * unsigned(' ')) return false;
  std::size_t i = kSumAt;
  while (i < kSumAt + kSumSize && head[i] == ' ') ++i;
  unsigned stored = 0;
  std::size_t digits = 0;
  // Parsing stops at the first byte that is no octal digit, such as the zero or space that ends
  // the field: "0400" followed by a zero byte gives 256.
  for (; i < kSumAt + kSumSize && head[i] >= '0' && head[i] <= '7'; ++i, ++digits)
    stored = stored * 8 + unsigned(head[i] - '0');
  return digits > 0 && stored == sum;
}

// A message of libarchive's, on one line.
std::string OneLine(const char* text, const char* otherwise) {
  std::string line = text != nullptr && *text != '\0' ? text : otherwise;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 names whole. The cast matters: where char
// is signed they would compare as negative and be replaced too.
std::string Shown(const char* name) {
  std::string shown = name != nullptr ? name : "?";
  for (char& c : shown)
    if (Byte(c) < 0x20 || c == 0x7f) c = '?';
  return shown;
}

constexpr std::size_t kReadSize = std::size_t{1} << 20;

}  // namespace

bool IsArchive(std::string_view head) {
  using namespace std::string_view_literals;
  if (StartsWith(head, "\x1f\x8b\x08"sv)) return true;  // gzip
  // The literal is split because the 7 is a hex digit and would otherwise join the escape. The sv
  // suffix keeps the zero byte at the end as part of the magic.
  if (StartsWith(head,
                 "\xfd"
                 "7zXZ\0"sv))
    return true;                                            // xz
  if (StartsWith(head, "\x28\xb5\x2f\xfd"sv)) return true;  // zstd
  if (StartsWith(head, "PK\x03\x04"sv) || StartsWith(head, "PK\x05\x06"sv) ||
      StartsWith(head, "PK\x07\x08"sv))
    return true;  // zip: a member, the end of an empty archive, a split archive
  // bzip2: "BZh", the block size, then the magic of a block or of the end of the stream.
  if (head.size() >= 10 && StartsWith(head, "BZh") && head[3] >= '1' && head[3] <= '9') {
    const std::string_view block = head.substr(4, 6);
    if (block == "\x31\x41\x59\x26\x53\x59"sv || block == "\x17\x72\x45\x38\x50\x90"sv) return true;
  }
  return IsTarHeader(head);
}

// The base class is initialised before the members, so the message is built from both strings
// before they are moved from. "a.txt" and "damaged data" give "a.txt: damaged data".
ArchiveError::ArchiveError(std::string member, std::string reason)
    : std::runtime_error(member.empty() ? reason : member + ": " + reason),
      member_(std::move(member)),
      reason_(std::move(reason)) {}

struct ArchiveReader::Impl final : ByteSource {
  explicit Impl(int file) : fd(file) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw ArchiveError({}, std::strerror(errno));
    size = std::uint64_t(std::max<off_t>(info.st_size, 0));
    Open(true);
  }
  explicit Impl(ByteSource& source) : stream(&source) { Open(false); }
  // libarchive keeps this object's address as callback data, so the object must not be copied.
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Open(bool seekable) {
    owner.reset(archive_read_new());
    if (owner == nullptr) throw std::bad_alloc();
    handle = owner.get();
    archive_read_support_filter_gzip(handle);
    archive_read_support_filter_bzip2(handle);
    archive_read_support_filter_xz(handle);
    archive_read_support_filter_zstd(handle);
    archive_read_support_format_tar(handle);
    archive_read_support_format_zip(handle);
    // Input without any bytes then counts as an archive with no members, not as an error.
    archive_read_support_format_empty(handle);
    // A compressed file that holds no archive is one text.
    archive_read_support_format_raw(handle);
    archive_read_set_callback_data(handle, this);
    archive_read_set_read_callback(handle, &Impl::ReadInput);
    if (seekable) {
      // The zip format then reads its members from the directory at the end.
      archive_read_set_seek_callback(handle, &Impl::SeekInput);
      archive_read_set_skip_callback(handle, &Impl::SkipInput);
    }
    // Opening already reads input to detect the filters, so the callbacks must be set before this
    // call.
    if (archive_read_open1(handle) != ARCHIVE_OK) Fail({});
  }

  [[noreturn]] void Fail(const std::string& where) {
    throw ArchiveError(where, OneLine(archive_error_string(handle), "damaged data"));
  }

  // libarchive calls this while it opens, reads headers or reads data. Exceptions from the source
  // must not pass through C code, so they are stored as the handle's error, which Fail later turns
  // into an ArchiveError.
  static la_ssize_t ReadInput(archive* handle, void* data, const void** block) {
    auto& self = *static_cast<Impl*>(data);
    // The flag is checked once per block, so a cancel takes effect when libarchive next asks for
    // input.
    if (self.cancelled.load(std::memory_order_relaxed)) {
      archive_set_error(handle, ECANCELED, "%s", "reading stopped");
      return ARCHIVE_FATAL;
    }
    // libarchive uses the block after this function returns, so it lives in a member. The size is
    // the same each time, so later calls don't reallocate.
    self.buffer.resize(kReadSize);
    try {
      const std::size_t got =
          self.stream != nullptr ? self.stream->Read(self.buffer.data(), kReadSize) : self.ReadAt();
      self.read.fetch_add(got, std::memory_order_relaxed);
      *block = self.buffer.data();
      // Zero tells libarchive that the input has ended.
      return la_ssize_t(got);
    } catch (const std::system_error& error) {
      archive_set_error(handle, error.code().value(), "%s", std::strerror(error.code().value()));
    } catch (const std::exception& error) {
      archive_set_error(handle, EIO, "%s", error.what());
    }
    return ARCHIVE_FATAL;
  }

  std::size_t ReadAt() {
    for (;;) {
      // The descriptor's own offset is neither used nor moved; position alone says where the next
      // read starts, and seeks and skips change only that.
      const ssize_t got = ::pread(fd, buffer.data(), kReadSize, off_t(position));
      if (got >= 0) {
        position += std::uint64_t(got);
        return std::size_t(got);
      }
      if (errno != EINTR) throw std::system_error(errno, std::generic_category());
    }
  }

  static la_int64_t SeekInput(archive*, void* data, la_int64_t offset, int whence) {
    auto& self = *static_cast<Impl*>(data);
    const auto base = whence == SEEK_SET   ? 0
                      : whence == SEEK_CUR ? la_int64_t(self.position)
                                           : la_int64_t(self.size);
    // A target before the start is refused: in a file of 1000 bytes, -22 from the end gives 978,
    // but -1200 fails. A target past the end is allowed, and reading there yields no bytes.
    if (offset < -base) return ARCHIVE_FATAL;
    self.position = std::uint64_t(base + offset);
    return la_int64_t(self.position);
  }

  static la_int64_t SkipInput(archive*, void* data, la_int64_t request) {
    auto& self = *static_cast<Impl*>(data);
    const std::uint64_t left = self.size > self.position ? self.size - self.position : 0;
    // The skip is cut to what is left: at 900 of 1000 bytes, a request for 300 moves on by 100.
    // Skipped bytes don't enter the count of bytes read.
    const auto skipped =
        std::min<std::uint64_t>(std::uint64_t(std::max<la_int64_t>(request, 0)), left);
    self.position += skipped;
    return la_int64_t(skipped);
  }

  bool Next() {
    for (;;) {
      archive_entry* entry = nullptr;
      const int status = archive_read_next_header(handle, &entry);
      if (status == ARCHIVE_EOF) return false;
      // After a warning the entry is still usable; other failures end the reading.
      if (status != ARCHIVE_OK && status != ARCHIVE_WARN) Fail({});
      // A hard link of a tar archive holds no bytes: they are the earlier member's.
      if (archive_entry_filetype(entry) != AE_IFREG ||
          (archive_entry_hardlink(entry) != nullptr && archive_entry_size(entry) == 0))
        continue;
      if (archive_format(handle) == ARCHIVE_FORMAT_RAW) {
        member.clear();
      } else {
        const char* name = archive_entry_pathname(entry);
        // The first call gives null when the name can't be expressed in the current locale, hence
        // the UTF-8 form as a second try.
        member = Shown(name != nullptr ? name : archive_entry_pathname_utf8(entry));
      }
      return true;
    }
  }

  std::size_t Read(char* out, std::size_t bytes) override {
    const la_ssize_t got = archive_read_data(handle, out, bytes);
    // Every negative status counts as failure here, warnings included, and is reported under the
    // current member's name. Zero is the member's end.
    if (got < 0) Fail(member);
    return std::size_t(got);
  }

  void Cancel() override {
    cancelled.store(true, std::memory_order_relaxed);
    if (stream != nullptr) stream->Cancel();
  }

  std::unique_ptr<archive, int (*)(archive*)> owner{nullptr, &archive_read_free};
  archive* handle = nullptr;
  int fd = -1;  // a regular file, read by position
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  ByteSource* stream = nullptr;  // or a stream
  std::vector<char> buffer;
  std::string member;
  std::atomic<std::uint64_t> read{0};
  std::atomic<bool> cancelled{false};
};

ArchiveReader::ArchiveReader(int fd) : impl_(std::make_unique<Impl>(fd)) {}

ArchiveReader::ArchiveReader(ByteSource& source) : impl_(std::make_unique<Impl>(source)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
ArchiveReader::~ArchiveReader() = default;

bool ArchiveReader::NextMember() { return impl_->Next(); }

const std::string& ArchiveReader::MemberName() const { return impl_->member; }

// The same object serves every member, so after NextMember an earlier reference reads the new
// member.
ByteSource& ArchiveReader::Member() { return *impl_; }

std::uint64_t ArchiveReader::BytesRead() const noexcept {
  const std::uint64_t read = impl_->read.load(std::memory_order_relaxed);
  // A zip archive's directory is read twice, as it is found and as the members are.
  return impl_->stream != nullptr ? read : std::min(read, impl_->size);
}

}  // namespace gleaner
