/*
 * Turns a compressed regular file into one string, held in memory up to a byte limit set by the
 * caller. The file is opened once, and its type check, the look at its first bytes and the
 * decompression all use that descriptor. Until the content proves compressed, a failure gives an
 * empty optional; after that, failures of reading, memory or size come out as FileTextError.
 */
#include "app/conversion/FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <vector>

#include "app/conversion/ArchiveSource.h"
#include "app/conversion/FileDescriptor.h"
#include "app/conversion/Text.h"

namespace gleaner {

namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 20;

bool IsCompressed(Content content) {
  return content == Content::kGzip || content == Content::kBzip2 || content == Content::kXz ||
         content == Content::kZstd;
}

// Rounds down to whole millions: 999999 gives "999999 bytes", 1999999 gives "1 MB".
std::string Megabytes(std::uint64_t bytes) {
  if (bytes < 1000000) return std::to_string(bytes) + " bytes";
  return std::to_string(bytes / 1000000) + " MB";
}

// Every text of the reader, one after another, while they stay within `largest` bytes.
std::string ReadAll(ArchiveReader& reader, const std::string& shown, std::uint64_t largest) {
  std::string text;
  std::vector<char> block(kReadSize);
  const auto add = [&](const char* bytes, std::size_t size) {
    // The text never exceeds the limit, so this subtraction cannot wrap, as adding the sizes
    // could.
    if (size > largest - text.size())
      throw FileTextError("cannot read " + shown + ": its text is larger than " +
                          Megabytes(largest) + ", too large to load");
    text.append(bytes, size);
  };
  while (reader.NextMember()) {
    // The break goes in only once another member follows, and it counts towards the limit: "a" and
    // "b" become "a\nb".
    if (!text.empty() && text.back() != '\n') add("\n", 1);
    ByteSource& member = reader.Member();
    for (;;) {
      // One byte beyond the limit is enough to know that the text is too large.
      const auto room = std::size_t(std::min<std::uint64_t>(largest - text.size() + 1, kReadSize));
      // With a limit of 10 and 8 bytes held, up to 3 are asked for; getting all 3 makes add throw.
      const std::size_t got = member.Read(block.data(), room);
      if (got == 0) break;
      add(block.data(), got);
    }
  }
  return text;
}

}  // namespace

std::optional<std::string> ReadCompressedText(const std::string& path, std::uint64_t largest) {
  // Not blocking, so that a name that is a pipe by now cannot hold the caller.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  std::string head;
  try {
    head = ReadFileHead(file.Get());
  } catch (const std::system_error&) {
    return std::nullopt;  // the caller's own reading reports it
  }
  if (!IsCompressed(ContentOf(head))) return std::nullopt;

  const std::string shown = "'" + ShownName(path) + "'";
  try {
    ArchiveReader reader(file.Get());
    return ReadAll(reader, shown, largest);
  } catch (const FileTextError&) {
    throw;
  } catch (const ArchiveError& error) {
    throw FileTextError("cannot read " + shown + ": " + error.what());
  } catch (const std::system_error& error) {
    // Worded like the bad_alloc case below.
    if (error.code().value() == ENOMEM) throw FileTextError("out of memory while reading " + shown);
    throw FileTextError("cannot read " + shown + ": " + std::strerror(error.code().value()));
  } catch (const std::bad_alloc&) {
    throw FileTextError("out of memory while reading " + shown);
  }
}

std::uint64_t LargestPaneText() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return std::numeric_limits<std::uint32_t>::max();
  // Widened before multiplying, so a 32-bit long cannot overflow: 2000000 pages of 4096 bytes give
  // 819200000.
  return std::uint64_t(pages) * std::uint64_t(pageSize) / 10;
}

}  // namespace gleaner
