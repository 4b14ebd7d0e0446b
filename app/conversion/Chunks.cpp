#include "app/conversion/Chunks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <unistd.h>

#include "app/conversion/AccentFold.h"
#include "app/conversion/References.h"

namespace gleaner::conversion {

namespace {

// Whether the text [0, size) may be cut right before byte x, 0 < x < size. `known`: whether the
// text ends at `size`, so that a reference near its end is known; otherwise one that may reach
// past it is taken to run over the cut.
bool CutsAt(const Byte* text, std::size_t size, std::size_t x, bool known) {
  if (IsCutByte(text[x - 1])) return true;
  if (IsLetter(text[x - 1]) && IsLetter(text[x])) return false;
  // A reference that begins before x and ends after it: each is found again from its '&'.
  const std::size_t from = x > kReferenceReach ? x - kReferenceReach : 0;
  for (const Byte* amp = static_cast<const Byte*>(std::memchr(text + from, '&', x - from));
       amp != nullptr;
       amp = static_cast<const Byte*>(std::memchr(amp + 1, '&', std::size_t(text + x - amp - 1)))) {
    const auto at = std::size_t(amp - text);
    if (!known && at + kReferenceReach > size) return false;
    if (at + ReferenceLength(amp, text + size) > x) return false;
  }
  return true;
}

const Byte* BytesOf(const char* text) { return reinterpret_cast<const Byte*>(text); }

// The first place in [from, to) where the text may be cut, or `to`; 0 < from. A text that is
// folded before its scan is cut only where folding keeps the cut (IsFoldCutByte).
std::size_t FindCut(const Byte* text, std::size_t size, std::size_t from, std::size_t to,
                    bool known, bool folding = false) {
  if (folding) {
    for (std::size_t x = from; x < to; ++x)
      if (IsFoldCutByte(text[x - 1]) || IsFoldCutByte(text[x])) return x;
    return to;
  }
  for (std::size_t x = from; x < to; ++x) {
    // A run of letters is passed over at once.
    if (IsLetter(text[x - 1]) && IsLetter(text[x])) continue;
    if (CutsAt(text, size, x, known)) return x;
  }
  return to;
}

}  // namespace

}  // namespace gleaner::conversion

namespace gleaner {

std::size_t CutLength(std::string_view text) {
  using namespace conversion;
  const Byte* bytes = BytesOf(text.data());
  const std::size_t size = text.size();
  if (size > 0 && IsCutByte(bytes[size - 1])) return size;
  for (std::size_t x = size - std::min<std::size_t>(size, 1); x > 0; --x) {
    if (IsLetter(bytes[x - 1]) && IsLetter(bytes[x])) continue;
    if (CutsAt(bytes, size, x, false)) return x;
  }
  return 0;
}

}  // namespace gleaner

namespace gleaner::conversion {

std::size_t CutAt(std::string_view text, std::size_t at) {
  if (at == 0 || at >= text.size()) return std::min(at, text.size());
  return FindCut(BytesOf(text.data()), text.size(), at + 1, text.size(), true);
}

std::size_t CutWithin(std::string_view text, std::size_t at, std::size_t last) {
  if (at == 0 || at >= text.size() || last >= text.size()) return CutAt(text, at);
  const std::size_t cut = FindCut(BytesOf(text.data()), text.size(), at + 1, last + 1, true);
  return cut <= last ? cut : std::string_view::npos;
}

std::size_t ReadAt(int fd, std::uint64_t offset, std::size_t size, char* out) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, out + got, size - got, off_t(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  return got;
}

namespace {

// The bytes of a file from `base` on, read into a buffer as far as they are needed, or found
// where the file is mapped.
class FileWindow {
 public:
  FileWindow(int fd, std::uint64_t fileSize, std::uint64_t base, ByteBuffer& buffer,
             const char* mapped, bool folding)
      : fd_(fd),
        fileSize_(fileSize),
        base_(base),
        buffer_(buffer),
        mapped_(mapped),
        folding_(folding) {}

  // Reads on until the window holds the file up to `end` or the file ends; false when it ends
  // first.
  bool Reach(std::uint64_t end) {
    end = std::min(end, fileSize_);
    if (base_ + got_ >= end) return true;
    if (ended_) return false;
    const auto want = std::size_t(end - base_);
    if (mapped_ != nullptr) {
      got_ = want;
      return true;
    }
    buffer_.Reserve(want);
    const std::size_t more = ReadAt(fd_, base_ + got_, want - got_, buffer_.Data() + got_);
    got_ += more;
    // A file that shrank ends where it ends now.
    if (got_ < want) {
      ended_ = true;
      fileSize_ = base_ + got_;
    }
    return !ended_;
  }

  // The first cut after `after`, up to `last`; the file's end is one. npos when there is none.
  // Each place is decided by the bytes around it, with the reach of a reference before it, so
  // that the chunks that look at one place agree on it.
  std::uint64_t FirstCut(std::uint64_t after, std::uint64_t last) {
    for (std::uint64_t x = after + 1; x <= last;) {
      if (base_ + got_ < std::min(x + kReferenceReach + 1, fileSize_)) {
        // Twice as far as held, so that a long run is read in few reads.
        Reach(std::max(x + kReferenceReach + 1, base_ + 2 * got_ + 4096));
      }
      if (x >= fileSize_) return x == fileSize_ ? x : kNone;
      // The places decided by the bytes held.
      const std::uint64_t decided = std::min(
          {last + 1, fileSize_, base_ + got_ - std::min<std::uint64_t>(got_, kReferenceReach)});
      const std::uint64_t to = std::max(decided, x + 1);
      const std::uint64_t cut = base_ + FindCut(BytesOf(Data()), got_, std::size_t(x - base_),
                                                std::size_t(to - base_), true, folding_);
      if (cut < to) return cut;
      x = to;
    }
    return kNone;
  }

  static constexpr std::uint64_t kNone = ~std::uint64_t{0};

  // Where the run of letters that holds the bytes before and at `at` begins, no earlier than
  // `begin`, when a chunk may be cut there; kNone otherwise.
  std::uint64_t RunStart(std::uint64_t at, std::uint64_t begin) const {
    if (at >= base_ + got_) return kNone;
    const Byte* bytes = BytesOf(Data());
    if (folding_)
      return base_ + FoldRunStart(bytes, std::size_t(at - base_), std::size_t(begin - base_));
    const auto Letter = [&](std::uint64_t x) { return IsLetter(bytes[std::size_t(x - base_)]); };
    if (!Letter(at - 1) || !Letter(at)) return kNone;
    std::uint64_t start = at - 1;
    while (start > begin && Letter(start - 1)) --start;
    if (start > begin && !CutsAt(bytes, got_, std::size_t(start - base_), true)) return kNone;
    return start;
  }

  // Where the bytes held end: the file's end, where it shrank.
  std::uint64_t End() const { return base_ + got_; }
  std::string_view Text(std::uint64_t begin, std::uint64_t end) const {
    return {Data() + (begin - base_), std::size_t(end - begin)};
  }

 private:
  // The byte at base_.
  const char* Data() const { return mapped_ != nullptr ? mapped_ + base_ : buffer_.Data(); }

  int fd_;
  std::uint64_t fileSize_;
  std::uint64_t base_;
  ByteBuffer& buffer_;
  const char* mapped_;
  std::size_t got_ = 0;
  bool ended_ = false;
  bool folding_;
};

}  // namespace

FileChunk ReadFileChunk(int fd, std::uint64_t fileSize, std::size_t index, std::size_t size,
                        ByteBuffer& buffer, const char* mapped, bool folding) {
  // Bytes past the chunk's nominal end, read with it to find the cut that ends it.
  constexpr std::size_t kLookahead = 4096;
  const std::uint64_t from = std::uint64_t(index) * size;
  if (from >= fileSize) return {};
  const std::uint64_t nominalEnd = std::min<std::uint64_t>(from + size, fileSize);
  // The bytes before the chunk that a reference over its first cut may begin in.
  FileWindow window(fd, fileSize, from - std::min<std::uint64_t>(from, kReferenceReach), buffer,
                    mapped, folding);
  window.Reach(nominalEnd + kLookahead);

  // The chunk before ends, and this one starts, at the first cut after its nominal start; where
  // there is none up to the next chunk's start, this chunk is empty.
  std::uint64_t begin = 0;
  if (index > 0 && (begin = window.FirstCut(from, nominalEnd)) == FileWindow::kNone)
    return {{}, kNoRun, window.End()};
  // Only a run of letters goes on this far past the nominal end without a place to cut.
  const std::uint64_t far = nominalEnd + std::max<std::uint64_t>(size, kLookahead);
  std::uint64_t end = fileSize;
  if (nominalEnd < fileSize) {
    end = window.FirstCut(nominalEnd, std::min(far, fileSize));
    if (end == FileWindow::kNone) {
      if (const std::uint64_t run = window.RunStart(far, begin); run != FileWindow::kNone)
        return {window.Text(begin, run), run, window.End()};
      end = window.FirstCut(far, fileSize);
    }
  }
  return {window.Text(begin, std::max(begin, std::min(end, window.End()))), kNoRun, window.End()};
}

std::string_view ReadRun(int fd, std::uint64_t from, bool keep, ByteBuffer& buffer,
                         std::uint64_t& length) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  length = 0;
  for (;;) {
    const std::size_t at = keep ? std::size_t(length) : 0;
    buffer.Reserve(at + kPiece);
    char* const piece = buffer.Data() + at;
    const std::size_t got = ReadAt(fd, from + length, kPiece, piece);
    std::size_t letters = 0;
    while (letters < got && IsLetter(Byte(piece[letters]))) {
      piece[letters] = char(LowerAscii(Byte(piece[letters])));
      ++letters;
    }
    length += letters;
    if (letters < got || got < kPiece) break;
  }
  return keep ? std::string_view(buffer.Data(), std::size_t(length)) : std::string_view();
}

Byte LastTagMark(const Byte* begin, const Byte* end) {
  if (begin == end) return 0;
  const auto* open = static_cast<const Byte*>(::memrchr(begin, '<', std::size_t(end - begin)));
  const Byte* from = open != nullptr ? open : begin;
  if (::memrchr(from, '>', std::size_t(end - from)) != nullptr) return '>';
  return open != nullptr ? '<' : 0;
}

TagStates::TagStates(std::size_t chunks, bool startsInTag)
    : count_(chunks),
      startsInTag_(startsInTag),
      ends_(std::make_unique<std::atomic<signed char>[]>(chunks)) {
  for (std::size_t i = 0; i < chunks; ++i) ends_[i].store(kUnknown, std::memory_order_relaxed);
}

void TagStates::Publish(std::size_t i, bool inTag) {
  ends_[i].store(inTag ? 1 : 0, std::memory_order_release);
  ends_[i].notify_all();
}

bool TagStates::Settle(std::size_t i, bool startsInput, Byte lastMark) {
  if (lastMark != 0) Publish(i, lastMark == '<');
  bool start = startsInTag_;
  if (startsInput) {
    start = false;
  } else if (i > 0) {
    signed char before;
    while ((before = ends_[i - 1].load(std::memory_order_acquire)) == kUnknown)
      ends_[i - 1].wait(kUnknown, std::memory_order_acquire);
    start = before == 1;
  }
  if (lastMark == 0) Publish(i, start);
  return start;
}

bool TagStates::EndsInTag() const {
  return count_ == 0 ? startsInTag_ : ends_[count_ - 1].load(std::memory_order_acquire) == 1;
}

}  // namespace gleaner::conversion
