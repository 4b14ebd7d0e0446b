#include "app/conversion/ArchiveSource.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/conversion/Text.h"

namespace gleaner {

namespace {

using Byte = unsigned char;

constexpr std::size_t kReadSize = std::size_t{1} << 20;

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

// A message of a library's, on one line.
std::string OneLine(const char* text, const char* otherwise) {
  std::string line = text != nullptr && *text != '\0' ? text : otherwise;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

// What a layer throws: the reason alone; the reader adds where it was found.
[[noreturn]] void Damaged(const char* reason) {
  throw ArchiveError({}, OneLine(reason, "damaged data"));
}

// The bytes of the input itself: a regular file read by position, in which libarchive may also
// seek, or a stream. It counts what it reads.
class InputBytes final : public ByteSource {
 public:
  explicit InputBytes(int fd) : fd_(fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw ArchiveError({}, std::strerror(errno));
    size_ = std::uint64_t(std::max<off_t>(info.st_size, 0));
  }
  explicit InputBytes(ByteSource& stream) : stream_(&stream) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    if (cancelled_.load(std::memory_order_relaxed))
      throw std::system_error(ECANCELED, std::generic_category());
    const std::size_t got = stream_ != nullptr ? stream_->Read(buffer, size) : ReadAt(buffer, size);
    read_.fetch_add(got, std::memory_order_relaxed);
    return got;
  }
  void Cancel() override {
    cancelled_.store(true, std::memory_order_relaxed);
    if (stream_ != nullptr) stream_->Cancel();
  }

  bool IsFile() const { return stream_ == nullptr; }
  // The first bytes of a file, read without moving on.
  std::string Head() const { return ReadFileHead(fd_); }

  std::int64_t Seek(std::int64_t offset, int whence) {
    const auto base = whence == SEEK_SET   ? 0
                      : whence == SEEK_CUR ? std::int64_t(position_)
                                           : std::int64_t(size_);
    if (offset < -base) return -1;
    position_ = std::uint64_t(base + offset);
    return std::int64_t(position_);
  }
  std::int64_t Skip(std::int64_t request) {
    const std::uint64_t left = size_ > position_ ? size_ - position_ : 0;
    const auto skipped =
        std::min<std::uint64_t>(std::uint64_t(std::max<std::int64_t>(request, 0)), left);
    position_ += skipped;
    return std::int64_t(skipped);
  }

  std::uint64_t BytesRead() const noexcept {
    const std::uint64_t read = read_.load(std::memory_order_relaxed);
    // A zip archive's directory is read twice, as it is found and as the members are.
    return IsFile() ? std::min(read, size_) : read;
  }

 private:
  std::size_t ReadAt(char* buffer, std::size_t size) {
    for (;;) {
      const ssize_t got = ::pread(fd_, buffer, size, off_t(position_));
      if (got >= 0) {
        position_ += std::uint64_t(got);
        return std::size_t(got);
      }
      if (errno != EINTR) throw std::system_error(errno, std::generic_category());
    }
  }

  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  ByteSource* stream_ = nullptr;
  std::atomic<std::uint64_t> read_{0};
  std::atomic<bool> cancelled_{false};
};

// One level of an input: the members of an archive, or the one text of a compressed stream,
// read from the level below. Its reads are the current member's bytes.
class Layer : public ByteSource {
 public:
  // Goes on to the next member; false after the last.
  virtual bool Next() = 0;
  // The member's name; empty for the text of a compressed stream.
  virtual const std::string& Name() const = 0;
};

// A level that libarchive reads: a tar or zip archive, or a text compressed with bzip2, xz or
// zstd. The members of a sparse file are read without their holes.
class LibraryLayer final : public Layer {
 public:
  // `file`: the input itself, read by position, in which a zip archive finds its directory.
  LibraryLayer(Content content, ByteSource& below, InputBytes* file) : below_(below), file_(file) {
    handle_.reset(archive_read_new());
    if (handle_ == nullptr) throw std::bad_alloc();
    archive* const handle = handle_.get();
    switch (content) {
      case Content::kBzip2:
        archive_read_support_filter_bzip2(handle);
        break;
      case Content::kXz:
        archive_read_support_filter_xz(handle);
        break;
      case Content::kZstd:
        archive_read_support_filter_zstd(handle);
        break;
      case Content::kTar:
        archive_read_support_format_tar(handle);
        break;
      case Content::kZip:
        archive_read_support_format_zip(handle);
        break;
      case Content::kText:
      case Content::kGzip:
        break;
    }
    raw_ = content == Content::kBzip2 || content == Content::kXz || content == Content::kZstd;
    if (raw_) {
      // The text a compressed stream holds, none for an empty one.
      archive_read_support_format_raw(handle);
      archive_read_support_format_empty(handle);
    }
    archive_read_set_callback_data(handle, this);
    archive_read_set_read_callback(handle, &LibraryLayer::ReadBelow);
    if (file_ != nullptr) {
      archive_read_set_seek_callback(handle, &LibraryLayer::SeekFile);
      archive_read_set_skip_callback(handle, &LibraryLayer::SkipFile);
    }
    if (archive_read_open1(handle) != ARCHIVE_OK) Fail();
  }

  bool Next() override {
    archive* const handle = handle_.get();
    for (;;) {
      archive_entry* entry = nullptr;
      const int status = archive_read_next_header(handle, &entry);
      if (status == ARCHIVE_EOF) return false;
      if (status != ARCHIVE_OK && status != ARCHIVE_WARN) Fail();
      // A hard link of a tar archive holds no bytes: they are the earlier member's.
      if (archive_entry_filetype(entry) != AE_IFREG ||
          (archive_entry_hardlink(entry) != nullptr && archive_entry_size(entry) == 0))
        continue;
      if (raw_) {
        name_.clear();
      } else {
        const char* name = archive_entry_pathname(entry);
        if (name == nullptr) name = archive_entry_pathname_utf8(entry);
        name_ = ShownName(name != nullptr ? name : "?");
      }
      data_ = nullptr;
      left_ = 0;
      position_ = 0;
      ended_ = false;
      return true;
    }
  }

  const std::string& Name() const override { return name_; }

  std::size_t Read(char* out, std::size_t size) override {
    while (left_ == 0) {
      if (ended_ || size == 0) return 0;
      const void* block = nullptr;
      std::size_t length = 0;
      la_int64_t offset = 0;
      const int status = archive_read_data_block(handle_.get(), &block, &length, &offset);
      if (status == ARCHIVE_EOF) {
        ended_ = true;
        return 0;
      }
      if (status != ARCHIVE_OK && status != ARCHIVE_WARN) Fail();
      data_ = static_cast<const char*>(block);
      left_ = length;
      if (offset > position_) {
        // A hole of a sparse file holds only zeros, which separate words as one zero does.
        position_ = offset;
        *out = '\0';
        return 1;
      }
    }
    const std::size_t n = std::min(size, left_);
    std::memcpy(out, data_, n);
    data_ += n;
    left_ -= n;
    position_ += la_int64_t(n);
    return n;
  }

 private:
  static la_ssize_t ReadBelow(archive* handle, void* data, const void** block) {
    auto& self = *static_cast<LibraryLayer*>(data);
    try {
      self.buffer_.resize(kReadSize);
      const std::size_t got = self.below_.Read(self.buffer_.data(), self.buffer_.size());
      *block = self.buffer_.data();
      return la_ssize_t(got);
    } catch (const std::system_error& error) {
      archive_set_error(handle, error.code().value(), "%s", std::strerror(error.code().value()));
    } catch (const ArchiveError& error) {
      archive_set_error(handle, EIO, "%s", error.Reason().c_str());
    } catch (...) {
      // Memory that ran out, say: thrown again once libarchive has returned.
      self.failure_ = std::current_exception();
      archive_set_error(handle, EIO, "%s", "reading failed");
    }
    return ARCHIVE_FATAL;
  }

  [[noreturn]] void Fail() {
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    Damaged(archive_error_string(handle_.get()));
  }
  static la_int64_t SeekFile(archive*, void* data, la_int64_t offset, int whence) {
    const std::int64_t at = static_cast<LibraryLayer*>(data)->file_->Seek(offset, whence);
    return at < 0 ? ARCHIVE_FATAL : at;
  }
  static la_int64_t SkipFile(archive*, void* data, la_int64_t request) {
    return static_cast<LibraryLayer*>(data)->file_->Skip(request);
  }

  ByteSource& below_;
  InputBytes* file_;
  std::unique_ptr<archive, int (*)(archive*)> handle_{nullptr, &archive_read_free};
  bool raw_ = false;
  std::vector<char> buffer_;
  std::string name_;
  // The block of the member's data being given, and where the next byte is in the member.
  const char* data_ = nullptr;
  std::size_t left_ = 0;
  la_int64_t position_ = 0;
  bool ended_ = false;
  std::exception_ptr failure_;
};

// A gzip stream, decompressed through zlib, which checks each member's CRC and length: one
// text, of every member of the stream in turn. Bytes after the last member that do not begin
// another are not read.
class GzipLayer final : public Layer {
 public:
  explicit GzipLayer(ByteSource& below) : below_(below), input_(kInput) {
    // 16: gzip members, with their header and trailer.
    if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~GzipLayer() override { inflateEnd(&stream_); }
  GzipLayer(const GzipLayer&) = delete;
  GzipLayer& operator=(const GzipLayer&) = delete;

  bool Next() override { return !std::exchange(given_, true); }
  const std::string& Name() const override { return name_; }

  std::size_t Read(char* out, std::size_t size) override {
    while (!ended_ && size > 0) {
      if (stream_.avail_in == 0 && !belowEnded_) Refill();
      stream_.next_out = reinterpret_cast<Bytef*>(out);
      stream_.avail_out = uInt(std::min<std::size_t>(size, UINT_MAX));
      const uInt room = stream_.avail_out;
      const int status = inflate(&stream_, Z_NO_FLUSH);
      const std::size_t made = room - stream_.avail_out;
      if (status == Z_STREAM_END) {
        if (AnotherMember())
          inflateReset(&stream_);
        else
          ended_ = true;
      } else if (status == Z_MEM_ERROR) {
        throw std::bad_alloc();
      } else if (status != Z_OK && status != Z_BUF_ERROR) {
        Damaged(stream_.msg);
      } else if (made == 0 && stream_.avail_in == 0 && belowEnded_) {
        Damaged("the data ends inside a gzip member");
      }
      if (made > 0) return made;
    }
    return 0;
  }

 private:
  static constexpr std::size_t kInput = std::size_t{1} << 17;

  // Reads more input after what is left of it.
  void Refill() {
    const std::size_t left = stream_.avail_in;
    if (left > 0) std::memmove(input_.data(), stream_.next_in, left);
    const std::size_t got = below_.Read(input_.data() + left, input_.size() - left);
    belowEnded_ = got == 0;
    stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
    stream_.avail_in = uInt(left + got);
  }

  // After the end of a member: whether another begins.
  bool AnotherMember() {
    while (stream_.avail_in < 2 && !belowEnded_) Refill();
    return stream_.avail_in >= 2 && stream_.next_in[0] == 0x1f && stream_.next_in[1] == 0x8b;
  }

  ByteSource& below_;
  std::vector<char> input_;
  z_stream stream_{};
  bool belowEnded_ = false;
  bool ended_ = false;
  bool given_ = false;
  std::string name_;
};

}  // namespace

std::string ReadFileHead(int fd) {
  std::string head(kArchiveHeadSize, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::pread(fd, head.data() + got, head.size() - got, off_t(got));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    got += std::size_t(n);
  }
  head.resize(got);
  return head;
}

Content ContentOf(std::string_view head) {
  using namespace std::string_view_literals;
  if (head.starts_with("\x1f\x8b\x08"sv)) return Content::kGzip;
  if (head.starts_with("\xfd"
                       "7zXZ\0"sv))
    return Content::kXz;
  if (head.starts_with("\x28\xb5\x2f\xfd"sv)) return Content::kZstd;
  // zip: a member, the end of an empty archive, a split archive.
  if (head.starts_with("PK\x03\x04"sv) || head.starts_with("PK\x05\x06"sv) ||
      head.starts_with("PK\x07\x08"sv))
    return Content::kZip;
  // bzip2: "BZh", the block size, then the magic of a block or of the end of the stream.
  if (head.size() >= 10 && head.starts_with("BZh") && head[3] >= '1' && head[3] <= '9') {
    const std::string_view block = head.substr(4, 6);
    if (block == "\x31\x41\x59\x26\x53\x59"sv || block == "\x17\x72\x45\x38\x50\x90"sv)
      return Content::kBzip2;
  }
  return IsTarHeader(head) ? Content::kTar : Content::kText;
}

bool IsArchive(std::string_view head) { return ContentOf(head) != Content::kText; }

// The base class is initialised before the members, so the message is built from both strings
// before they are moved from. "a.txt" and "damaged data" give "a.txt: damaged data".
ArchiveError::ArchiveError(std::string member, std::string reason)
    : std::runtime_error(member.empty() ? reason : member + ": " + reason),
      member_(std::move(member)),
      reason_(std::move(reason)) {}

namespace {

// A text that begins with zero bytes: as many zeros as were read past, then the rest.
class AfterZeros final : public ByteSource {
 public:
  AfterZeros(std::uint64_t zeros, std::string head, ByteSource& rest)
      : zeros_(zeros), rest_(std::move(head), rest) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (zeros_ == 0) return rest_.Read(buffer, size);
    const auto n = std::size_t(std::min<std::uint64_t>(zeros_, size));
    std::memset(buffer, 0, n);
    zeros_ -= n;
    return n;
  }
  void Cancel() override { rest_.Cancel(); }

 private:
  std::uint64_t zeros_;
  PrefixedSource rest_;
};

// The text that starts with `head` and goes on in `rest`; none where it is nothing but zero
// blocks, which is an empty tar archive.
std::unique_ptr<ByteSource> TextOf(std::string head, ByteSource& rest) {
  constexpr std::size_t kBlock = 512;
  const auto zero = [](const std::string& bytes) {
    return bytes.find_first_not_of('\0') == std::string::npos;
  };
  if (head.size() < kBlock || !zero(head))
    return std::make_unique<PrefixedSource>(std::move(head), rest);
  std::uint64_t zeros = 0;
  std::string read(std::size_t{1} << 16, '\0');
  for (;;) {
    std::size_t got = 0;
    for (std::size_t n;
         got < read.size() && (n = rest.Read(read.data() + got, read.size() - got)) > 0;)
      got += n;
    read.resize(got);
    if (!zero(read)) {
      zeros += head.size();
      return std::make_unique<AfterZeros>(zeros, std::move(read), rest);
    }
    zeros += got;
    if (got == 0) break;
    read.resize(read.capacity());
  }
  zeros += head.size();
  if (zeros % kBlock == 0) return nullptr;
  return std::make_unique<AfterZeros>(zeros, std::string(), rest);
}

}  // namespace

struct ArchiveReader::Impl {
  // A level, and the source it reads: the member of the level below, its first bytes given back.
  struct Level {
    std::unique_ptr<PrefixedSource> from;
    std::unique_ptr<Layer> layer;
  };

  // The current text, whose reads name it when they fail.
  class Text final : public ByteSource {
   public:
    explicit Text(Impl& reader) : reader_(reader) {}
    std::size_t Read(char* buffer, std::size_t size) override {
      try {
        return reader_.text->Read(buffer, size);
      } catch (const ArchiveError& error) {
        throw ArchiveError(reader_.name, error.Reason());
      }
    }
    void Cancel() override { reader_.input.Cancel(); }

   private:
    Impl& reader_;
  };

  explicit Impl(int fd) : input(fd) { Start(input.Head()); }
  explicit Impl(ByteSource& source) : input(source) {
    std::string head = ReadHead(input);
    Start(std::move(head));
  }

  // The first bytes of a stream, which tell what it holds.
  static std::string ReadHead(ByteSource& source) {
    std::string head(kArchiveHeadSize, '\0');
    std::size_t got = 0;
    for (std::size_t n;
         got < head.size() && (n = source.Read(head.data() + got, head.size() - got)) > 0;)
      got += n;
    head.resize(got);
    return head;
  }

  // The names of the members that hold level `depth`.
  std::string PathTo(std::size_t depth) const {
    std::string path;
    for (std::size_t i = 0; i < depth; ++i) {
      const std::string& name = levels[i].layer->Name();
      if (name.empty()) continue;
      if (!path.empty()) path += ": ";
      path += name;
    }
    return path;
  }

  // Reading starts at the input itself: a file is read by position from its start.
  void Start(std::string head) {
    const Content content = ContentOf(head);
    if (content == Content::kText) {
      if (input.IsFile()) input.Skip(std::int64_t(head.size()));
      whole = TextOf(std::move(head), input);
      return;
    }
    if (input.IsFile()) {
      Open(content, input, &input);
    } else {
      auto from = std::make_unique<PrefixedSource>(std::move(head), input);
      ByteSource& below = *from;
      Open(content, below, nullptr);
      levels.back().from = std::move(from);
    }
  }

  void Open(Content content, ByteSource& below, InputBytes* file) {
    if (levels.size() == kDeepestNesting)
      throw ArchiveError(PathTo(levels.size()), "compressed files and archives nested more than " +
                                                    std::to_string(kDeepestNesting) + " deep");
    std::unique_ptr<Layer> layer;
    try {
      if (content == Content::kGzip)
        layer = std::make_unique<GzipLayer>(below);
      else
        layer = std::make_unique<LibraryLayer>(content, below, file);
    } catch (const ArchiveError& error) {
      throw ArchiveError(PathTo(levels.size()), error.Reason());
    }
    levels.push_back({nullptr, std::move(layer)});
  }

  bool Next() {
    if (levels.empty()) {
      if (!whole) return false;
      current = std::move(whole);
      text = current.get();
      name.clear();
      return true;
    }
    while (!levels.empty()) {
      Layer& top = *levels.back().layer;
      bool more = false;
      std::string head;
      try {
        more = top.Next();
        if (more) head = ReadHead(top);
      } catch (const ArchiveError& error) {
        // Where the member had begun, it is named.
        throw ArchiveError(PathTo(levels.size() - (more ? 0 : 1)), error.Reason());
      }
      if (!more) {
        levels.pop_back();
        continue;
      }
      const Content content = ContentOf(head);
      if (content == Content::kText) {
        // An empty compressed stream holds no text.
        if (head.empty() && top.Name().empty()) continue;
        name = PathTo(levels.size());
        try {
          current = TextOf(std::move(head), top);
        } catch (const ArchiveError& error) {
          throw ArchiveError(name, error.Reason());
        }
        if (current == nullptr) continue;
        text = current.get();
        return true;
      }
      auto from = std::make_unique<PrefixedSource>(std::move(head), top);
      ByteSource& below = *from;
      Open(content, below, nullptr);
      levels.back().from = std::move(from);
    }
    return false;
  }

  InputBytes input;
  std::unique_ptr<ByteSource> whole;  // the input, when it is one text, until it is given
  std::vector<Level> levels;
  std::unique_ptr<ByteSource> current;
  ByteSource* text = nullptr;
  std::string name;
  Text reads{*this};
};

ArchiveReader::ArchiveReader(int fd) : impl_(std::make_unique<Impl>(fd)) {}

ArchiveReader::ArchiveReader(ByteSource& source) : impl_(std::make_unique<Impl>(source)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
ArchiveReader::~ArchiveReader() = default;

bool ArchiveReader::NextMember() { return impl_->Next(); }

const std::string& ArchiveReader::MemberName() const { return impl_->name; }

ByteSource& ArchiveReader::Member() { return impl_->reads; }

std::uint64_t ArchiveReader::BytesRead() const noexcept { return impl_->input.BytesRead(); }

}  // namespace gleaner
