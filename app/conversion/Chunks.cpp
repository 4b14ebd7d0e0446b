#include "app/conversion/Chunks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace gleaner {

std::size_t CutLength(std::string_view text) {
  for (std::size_t i = text.size(); i > 0; --i)
    if (conversion::IsCutByte(conversion::Byte(text[i - 1]))) return i;
  return 0;
}

}  // namespace gleaner

namespace gleaner::conversion {

std::size_t CutAt(std::string_view text, std::size_t at) {
  if (at == 0 || at >= text.size()) return std::min(at, text.size());
  for (std::size_t i = at; i < text.size(); ++i)
    if (IsCutByte(Byte(text[i]))) return i + 1;
  return text.size();
}

namespace {

// Reads [offset, offset + size) of the file into `out`; fewer bytes where the file ends first.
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

}  // namespace

// The first byte in [from, to) of the text that no word or reference contains, or npos.
std::size_t FindCutByte(std::string_view text, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (IsCutByte(Byte(text[i]))) return i;
  return std::string_view::npos;
}

std::string_view ReadFileChunk(int fd, std::uint64_t fileSize, std::size_t index, std::size_t size,
                               std::vector<char>& buffer) {
  // Bytes past the chunk's nominal end, read with it to find the cut that ends it.
  constexpr std::size_t kLookahead = 4096;
  constexpr auto npos = std::string_view::npos;
  const std::uint64_t from = std::uint64_t(index) * size;
  if (from >= fileSize) return {};
  const std::uint64_t available = fileSize - from;
  const auto nominal = std::size_t(std::min<std::uint64_t>(size, available));
  std::size_t want = std::size_t(std::min<std::uint64_t>(available, nominal + kLookahead));
  if (buffer.size() < want) buffer.resize(want);
  std::size_t got = ReadAt(fd, from, want, buffer.data());
  bool ended = got < want || got == available;

  // The chunk before ends, and this one starts, after the first cut byte at its nominal start or
  // later; where there is none before the next chunk's start, this chunk is empty.
  std::size_t begin = 0;
  if (index > 0) {
    const std::size_t cut = FindCutByte({buffer.data(), got}, 0, std::min(nominal, got));
    if (cut == npos) return {};
    begin = cut + 1;
  }
  if (got <= nominal) return {buffer.data() + begin, got - begin};
  std::size_t cut = FindCutByte({buffer.data(), got}, nominal, got);
  while (cut == npos && !ended) {
    want = std::size_t(std::min<std::uint64_t>(available, got + std::max(got, kLookahead)));
    buffer.resize(want);
    const std::size_t more = ReadAt(fd, from + got, want - got, buffer.data() + got);
    ended = got + more < want || got + more == available;
    cut = FindCutByte({buffer.data(), got + more}, got, got + more);
    got += more;
  }
  const std::size_t end = cut == npos ? got : cut + 1;
  return {buffer.data() + begin, end - begin};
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
