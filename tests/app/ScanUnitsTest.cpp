// The pieces of the scan on their own: the byte masks of every vector code, the length filter,
// the cuts between chunks and the tag states that the chunks hand on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "app/conversion/ByteClass.h"
#include "app/conversion/Chunks.h"
#include "app/conversion/Classify.h"
#include "app/conversion/MappedFile.h"
#include "app/conversion/Scanner.h"

namespace {

namespace conversion = gleaner::conversion;
using conversion::Byte;

// Bytes drawn mostly from those that the masks tell apart, the ASCII letters' neighbours among
// them ('@', '[', '`', '{'), and now and then any byte.
std::string RandomBytes(std::mt19937& random, std::size_t size) {
  static const std::string kPicks = "aAzZmM@[`{<>&;#\n\r 09\x80\xc1\xda\xe1\xfa";
  std::string bytes(size, '\0');
  for (char& c : bytes) c = random() % 4 == 0 ? char(random()) : kPicks[random() % kPicks.size()];
  return bytes;
}

conversion::BlockMasks MasksByDefinition(const Byte* p, std::size_t size) {
  conversion::BlockMasks masks{0, 0, 0, 0};
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    const Byte c = p[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) masks.letters |= bit;
    if (c == '<') masks.opens |= bit;
    if (c == '>') masks.closes |= bit;
    if (c == '&') masks.amps |= bit;
  }
  return masks;
}

class EveryVectorCode : public ::testing::Test {
 protected:
  void TearDown() override { conversion::UseVectorCode(active_); }
  const conversion::VectorCode active_ = conversion::ActiveVectorCode();
};

TEST_F(EveryVectorCode, MasksAreThoseOfEachByte) {
  std::mt19937 random(3);
  const std::string text = RandomBytes(random, 64 * 200 + 37);
  const auto* bytes = reinterpret_cast<const Byte*>(text.data());
  const std::size_t blocks = text.size() / 64;
  for (conversion::VectorCode code : conversion::SupportedVectorCodes()) {
    SCOPED_TRACE(conversion::VectorCodeName(code));
    conversion::UseVectorCode(code);
    EXPECT_EQ(conversion::ActiveVectorCode(), code);
    std::vector<conversion::BlockMasks> masks(blocks);
    conversion::ClassifyBlocks(bytes, blocks, masks.data());
    for (std::size_t b = 0; b < blocks; ++b) {
      const conversion::BlockMasks expected = MasksByDefinition(bytes + 64 * b, 64);
      ASSERT_EQ(masks[b].letters, expected.letters) << "block " << b;
      ASSERT_EQ(masks[b].opens, expected.opens) << "block " << b;
      ASSERT_EQ(masks[b].closes, expected.closes) << "block " << b;
      ASSERT_EQ(masks[b].amps, expected.amps) << "block " << b;
    }
    for (std::size_t size = 0; size < 64; size += 7) {
      const conversion::BlockMasks partial = conversion::ClassifyPartialBlock(bytes + 11, size);
      const conversion::BlockMasks expected = MasksByDefinition(bytes + 11, size);
      EXPECT_EQ(partial.letters, expected.letters) << size << " bytes";
      EXPECT_EQ(partial.opens, expected.opens) << size << " bytes";
      EXPECT_EQ(partial.closes, expected.closes) << size << " bytes";
      EXPECT_EQ(partial.amps, expected.amps) << size << " bytes";
    }
  }
}

// The runs of letters wholly within a block, of at least the minimum, by looking at each bit.
void RunsByDefinition(std::uint64_t letters, std::size_t minimum, std::uint64_t& starts,
                      std::uint64_t& ends) {
  starts = ends = 0;
  for (unsigned i = 0; i < 64;) {
    if ((letters >> i & 1) == 0) {
      ++i;
      continue;
    }
    unsigned j = i;
    while (j + 1 < 64 && (letters >> (j + 1) & 1) != 0) ++j;
    if (j - i + 1 >= minimum) {
      starts |= std::uint64_t{1} << i;
      ends |= std::uint64_t{1} << j;
    }
    i = j + 1;
  }
}

TEST(LengthFilter, KeepsTheRunsOfAtLeastTheMinimum) {
  std::mt19937_64 random(5);
  std::vector<std::uint64_t> masks = {0,
                                      ~std::uint64_t{0},
                                      1,
                                      std::uint64_t{1} << 63,
                                      0x5555555555555555ull,
                                      0x7ffffffffffffffeull};
  for (int i = 0; i < 300; ++i) masks.push_back(random() & random());  // runs of many lengths
  for (int i = 0; i < 300; ++i) masks.push_back(random() | random() | random());
  for (std::size_t minimum : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 33, 63, 64, 65, 100}) {
    const conversion::LengthFilter filter(minimum);
    for (std::uint64_t letters : masks) {
      std::uint64_t starts, ends, expectedStarts, expectedEnds;
      filter.Select(letters, starts, ends);
      RunsByDefinition(letters, minimum, expectedStarts, expectedEnds);
      ASSERT_EQ(starts, expectedStarts) << "minimum " << minimum << ", letters " << letters;
      ASSERT_EQ(ends, expectedEnds) << "minimum " << minimum << ", letters " << letters;
    }
  }
}

TEST(Cuts, NeverInAWordOrAReference) {
  const struct {
    std::string_view text;
    std::size_t at;
    std::size_t cut;
  } cases[] = {
      {"one two", 0, 0},        // the start is a cut
      {"one two", 7, 7},        // and so is the end
      {"one two", 1, 3},        // before the space: the word ends there as well
      {"one two", 3, 4},        // after it
      {"one\ntwo", 3, 4},       // a line break
      {"a&amp;b c", 1, 6},      // not in a reference: after it
      {"x &#233;y z", 3, 8},    // nor in a numeric one
      {"x 12345 y", 2, 3},      // between digits, far from any '&'
      {"word123more", 1, 4},    // between a letter and a digit, not between two letters
      {"ab&cd;x", 1, 2},        // before an '&', whatever follows it
      {"a&&&&b", 2, 3},         // after an '&' that an '&' follows: no reference
      {"word<tag>more", 4, 5},  // '<' and '>' are cuts: the tag state goes on from chunk to chunk
      {"caf\xc3\xa9 x", 3, 4},  // bytes from 0x80 separate words
      {"nothingtocut", 3, 12},  // to the end when there is nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.at));
    EXPECT_EQ(conversion::CutAt(c.text, c.at), c.cut);
  }
  // What follows a stream's block is not known yet: a reference that may reach past the block
  // is taken to go on.
  EXPECT_EQ(gleaner::CutLength("one two\nthree fo"), 14u);
  EXPECT_EQ(gleaner::CutLength("words &amp"), 6u);
  EXPECT_EQ(gleaner::CutLength("&amp;"), 0u);
  EXPECT_EQ(gleaner::CutLength("a1a1a1"), 5u);
  EXPECT_EQ(gleaner::CutLength("word&amp"), 4u);
  EXPECT_EQ(gleaner::CutLength("onlyletters"), 0u);
  EXPECT_EQ(gleaner::CutLength(""), 0u);
}

// Lines far longer than a chunk are cut near the chunk's size all the same, so that they are
// divided between the threads.
TEST(Cuts, LongLinesAreCutNearTheChunkSize) {
  std::string line;
  while (line.size() < 200000) line += "Words of a very long line, extraordinarily long indeed ";
  const std::string text = line + "\n" + line + "\n" + line;
  constexpr std::size_t kChunk = 4096;
  std::size_t from = 0;
  std::size_t chunks = 0;
  for (std::size_t k = 1; from < text.size(); ++k, ++chunks) {
    const std::size_t to = conversion::CutAt(text, k * kChunk);
    ASSERT_LE(to - from, kChunk + 16) << "chunk " << k;
    from = to;
  }
  EXPECT_GE(chunks, text.size() / kChunk);
}

class FileChunks : public ::testing::Test {
 protected:
  void SetUp() override { file_ = std::tmpfile(); }
  void TearDown() override { std::fclose(file_); }
  void Write(const std::string& text) {
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file_), text.size());
    std::fflush(file_);
  }
  FILE* file_ = nullptr;
};

// A file read a chunk at a time, copied or where it is mapped, is cut where the same text in
// memory is; a chunk that ends in a run of letters too long to read with it gives the run apart,
// read in lower case.
TEST_F(FileChunks, AreTheChunksOfTheTextInMemory) {
  std::mt19937 random(9);
  std::string text = RandomBytes(random, 20000);
  text += std::string(9000, 'x') + " end";  // a run longer than what is read beyond a chunk
  // Runs without a byte to cut after, but with places between letters and other bytes.
  for (int i = 0; i < 3000; ++i) text += "a1&#"[random() % 4];
  for (int i = 0; i < 100; ++i) text += "&amp;x&#233;&frac12"[random() % 19];
  Write(text);
  const conversion::MappedFile map(::fileno(file_), text.size());
  ASSERT_TRUE(map.Mapped());
  for (const char* mapped : {static_cast<const char*>(nullptr), map.Bytes().data()}) {
    for (std::size_t size : {1, 2, 63, 64, 100, 999, 4096, 5000, 30000}) {
      SCOPED_TRACE(::testing::Message() << size << (mapped != nullptr ? ", mapped" : ", read"));
      conversion::ByteBuffer buffer;
      conversion::ByteBuffer runBuffer;
      std::string joined;
      std::size_t runs = 0;
      for (std::size_t k = 0; k * size < text.size(); ++k) {
        const std::size_t from = conversion::CutAt(text, k * size);
        const std::size_t to = conversion::CutAt(text, (k + 1) * size);
        const conversion::FileChunk chunk =
            conversion::ReadFileChunk(::fileno(file_), text.size(), k, size, buffer, mapped);
        std::string read(chunk.text);
        if (chunk.run != conversion::kNoRun) {
          ++runs;
          ASSERT_EQ(chunk.run, from + read.size()) << "chunk " << k;
          std::uint64_t length = 0;
          const std::string_view run =
              conversion::ReadRun(::fileno(file_), chunk.run, true, runBuffer, length);
          ASSERT_EQ(run.size(), length);
          std::uint64_t passed = 0;
          conversion::ReadRun(::fileno(file_), chunk.run, false, runBuffer, passed);
          EXPECT_EQ(passed, length) << "a run read past";
          std::string expected = text.substr(chunk.run, run.size());
          for (char& c : expected) c = char(conversion::LowerAscii(Byte(c)));
          ASSERT_EQ(run, expected) << "the run of chunk " << k;
          read += text.substr(chunk.run, run.size());
        }
        ASSERT_EQ(read, std::string_view(text).substr(from, to - from)) << "chunk " << k;
        joined += read;
      }
      EXPECT_EQ(joined, text);
      // The run of 9000 letters, beyond what small chunks read ahead.
      if (size < 4096) {
        EXPECT_GE(runs, 1u);
      }
    }
  }
}

// A file that is shorter than it was said to be ends where it ends.
TEST_F(FileChunks, AFileThatShrankEndsEarly) {
  Write("alpha beta gamma");
  conversion::ByteBuffer buffer;
  EXPECT_EQ(conversion::ReadFileChunk(::fileno(file_), 1000, 0, 10, buffer).text, "alpha beta ");
  EXPECT_EQ(conversion::ReadFileChunk(::fileno(file_), 1000, 1, 10, buffer).text, "gamma");
  EXPECT_EQ(conversion::ReadFileChunk(::fileno(file_), 1000, 2, 10, buffer).text, "");
}

// A mapped file reads as it is; once it shrinks, it reads as zero bytes past its new end, which
// separate words, and says so.
TEST_F(FileChunks, AMappedFileThatShrankReadsZerosPastItsEnd) {
  const std::string text = std::string(3 * 4096 + 100, 'q');
  Write(text);
  const conversion::MappedFile map(::fileno(file_), text.size());
  ASSERT_TRUE(map.Mapped());
  EXPECT_EQ(map.Bytes(), text);
  EXPECT_FALSE(map.Shrank());
  ASSERT_EQ(::ftruncate(::fileno(file_), 100), 0);
  const std::string_view bytes = map.Bytes();
  EXPECT_EQ(bytes.substr(0, 100), text.substr(0, 100));
  EXPECT_EQ(bytes.substr(100), std::string(text.size() - 100, '\0'));
  EXPECT_TRUE(map.Shrank());
}

// The handler that mends a mapped file's lost pages acts on those alone. Each case runs in a
// process of its own, with a SIGBUS disposition of its own set before the first file is mapped,
// while a file mapped here is being read: a fault in a mapping of somebody else's, one in a
// mapping made where a mapped file was unmapped, and a SIGBUS that a process sent go to that
// disposition, as they would without the handler.
namespace bus_errors {

enum class Before { kDefault, kIgnored, kHandler, kInfoHandler };
enum class Cause { kForeignMapping, kWhereAMappedFileWas, kSent };
constexpr int kHandled = 7;

void Handler(int) { ::_exit(kHandled); }
void InfoHandler(int, siginfo_t* info, void*) {
  ::_exit(info->si_code == BUS_ADRERR || info->si_code == SI_TKILL ? kHandled : 1);
}

// A file of `size` bytes, open for reading; `path` may be cut short.
int OpenFileOf(std::size_t size, std::string& path) {
  char name[] = "/tmp/bus-errors-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0 || ::ftruncate(fd, off_t(size)) != 0) std::abort();
  const std::string text(size, 'q');
  if (::pwrite(fd, text.data(), size, 0) != ssize_t(size)) std::abort();
  path = name;
  return fd;
}

void Set(Before before) {
  struct sigaction action {};
  ::sigemptyset(&action.sa_mask);
  switch (before) {
    case Before::kDefault:
      action.sa_handler = SIG_DFL;
      break;
    case Before::kIgnored:
      action.sa_handler = SIG_IGN;
      break;
    case Before::kHandler:
      action.sa_handler = Handler;
      break;
    case Before::kInfoHandler:
      action.sa_sigaction = InfoHandler;
      action.sa_flags = SA_SIGINFO;
      break;
  }
  ::sigaction(SIGBUS, &action, nullptr);
}

// Reads a mapping of a file that has been cut to nothing: SIGBUS.
void ReadLostPage(int fd, const std::string& path, std::size_t size) {
  auto* bytes = static_cast<volatile char*>(::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0));
  if (bytes == MAP_FAILED || ::truncate(path.c_str(), 0) != 0) std::abort();
  (void)bytes[size / 2];
}

void ReadWhile(Before before, Cause cause) {
  constexpr std::size_t kSize = 8 * 4096;
  Set(before);
  std::string scannedPath, otherPath;
  const int scanned = OpenFileOf(kSize, scannedPath);
  const int other = OpenFileOf(kSize, otherPath);
  ::unlink(scannedPath.c_str());
  const conversion::MappedFile live(scanned, kSize);
  if (!live.Mapped()) std::abort();
  switch (cause) {
    case Cause::kForeignMapping:
      ReadLostPage(other, otherPath, kSize);
      break;
    case Cause::kWhereAMappedFileWas: {
      // Mapped and unmapped again: a mapping of the same size is likely made where it was.
      { const conversion::MappedFile gone(other, kSize); }
      ReadLostPage(other, otherPath, kSize);
      break;
    }
    case Cause::kSent:
      ::raise(SIGBUS);
      break;
  }
  ::unlink(otherPath.c_str());
  // The mapped file was read whole throughout.
  for (char c : live.Bytes())
    if (c != 'q') ::_exit(2);
  ::_exit(0);
}

}  // namespace bus_errors

TEST(BusErrors, OnlyAMappedFilesLostPagesAreMended) {
  using namespace bus_errors;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto killed = ::testing::KilledBySignal(SIGBUS);
  const auto handled = ::testing::ExitedWithCode(kHandled);
  const auto ignored = ::testing::ExitedWithCode(0);
  for (Cause cause : {Cause::kForeignMapping, Cause::kWhereAMappedFileWas, Cause::kSent}) {
    SCOPED_TRACE(int(cause));
    EXPECT_EXIT(ReadWhile(Before::kDefault, cause), killed, "");
    EXPECT_EXIT(ReadWhile(Before::kHandler, cause), handled, "");
    EXPECT_EXIT(ReadWhile(Before::kInfoHandler, cause), handled, "");
    // An ignored SIGBUS that a process sent stays ignored; a fault ends the process all the same.
    if (cause == Cause::kSent)
      EXPECT_EXIT(ReadWhile(Before::kIgnored, cause), ignored, "");
    else
      EXPECT_EXIT(ReadWhile(Before::kIgnored, cause), killed, "");
  }
}

// A program that sets a SIGBUS handler of its own after a file was mapped has its files read
// with pread from then on, since a file that shrank under a mapping would now end it.
TEST(BusErrors, NoFileIsMappedOnceTheHandlerIsReplaced) {
  std::string path;
  const int fd = bus_errors::OpenFileOf(4096, path);
  ::unlink(path.c_str());
  EXPECT_TRUE(conversion::MappedFile(fd, 4096).Mapped());
  struct sigaction ours {
  }, theirs{};
  theirs.sa_handler = bus_errors::Handler;
  ::sigemptyset(&theirs.sa_mask);
  ASSERT_EQ(::sigaction(SIGBUS, &theirs, &ours), 0);
  EXPECT_FALSE(conversion::MappedFile(fd, 4096).Mapped());
  ASSERT_EQ(::sigaction(SIGBUS, &ours, nullptr), 0);
  EXPECT_TRUE(conversion::MappedFile(fd, 4096).Mapped());
  ::close(fd);
}

// A descriptor open only for writing is not mapped; its chunks are read, and reading them fails.
TEST_F(FileChunks, AFileThatCannotBeMappedIsRead) {
  const int unreadable = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const conversion::MappedFile map(unreadable, 100);
  EXPECT_FALSE(map.Mapped());
  EXPECT_TRUE(map.Bytes().empty());
  ::close(unreadable);
}

TEST_F(FileChunks, AReadThatFailsThrows) {
  conversion::ByteBuffer buffer;
  EXPECT_THROW(conversion::ReadFileChunk(-1, 100, 0, 10, buffer), std::system_error);
}

// The state at each chunk's start, settled by threads that take the chunks in order, each after
// a pause of its own: the state that a scan of the chunks one after another gives.
TEST(TagStates, EachChunkLearnsTheStateItStartsIn) {
  std::mt19937 random(11);
  constexpr std::size_t kChunks = 400;
  struct Chunk {
    bool startsInput;
    Byte mark;
  };
  std::vector<Chunk> chunks(kChunks);
  for (Chunk& chunk : chunks) {
    const unsigned roll = random() % 10;
    chunk = {roll == 0, Byte(roll < 4 ? 0 : roll < 7 ? '<' : '>')};
  }
  for (bool startsInTag : {false, true}) {
    std::vector<bool> expected;
    bool state = startsInTag;
    for (const Chunk& chunk : chunks) {
      if (chunk.startsInput) state = false;
      expected.push_back(state);
      if (chunk.mark != 0) state = chunk.mark == '<';
    }
    conversion::TagStates states(kChunks, startsInTag);
    std::vector<char> found(kChunks);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 6; ++t) {
      threads.emplace_back([&, t] {
        std::mt19937 pause(t);
        for (std::size_t i; (i = next.fetch_add(1)) < kChunks;) {
          if (pause() % 8 == 0) std::this_thread::yield();
          found[i] = states.Settle(i, chunks[i].startsInput, chunks[i].mark);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < kChunks; ++i)
      ASSERT_EQ(found[i] != 0, expected[i])
          << "chunk " << i << ", starting in a tag " << startsInTag;
    EXPECT_EQ(states.EndsInTag(), state);
  }
}

// The bytes inside tags of a block, found with one addition, are those of a walk through it.
TEST(TagBytes, AreThoseOfAWalkThroughTheBlock) {
  std::mt19937 random(13);
  for (int round = 0; round < 2000; ++round) {
    std::string block(64, 'x');
    for (char& c : block) c = "<>xx"[random() % (round % 2 == 0 ? 4 : 3)];
    const auto* p = reinterpret_cast<const Byte*>(block.data());
    const conversion::BlockMasks masks = MasksByDefinition(p, 64);
    for (bool startsInTag : {false, true}) {
      std::uint64_t expected = 0;
      bool inTag = startsInTag;
      for (unsigned i = 0; i < 64; ++i) {
        if (block[i] == '<') inTag = true;
        if (block[i] == '>') inTag = false;
        if (inTag) expected |= std::uint64_t{1} << i;
      }
      ASSERT_EQ(conversion::TagBytes(masks, startsInTag), expected) << block << " " << startsInTag;
    }
  }
}

TEST(TagStates, LastMarkOfAChunk) {
  const auto mark = [](std::string_view text) {
    const auto* p = reinterpret_cast<const Byte*>(text.data());
    return char(conversion::LastTagMark(p, p + text.size()));
  };
  EXPECT_EQ(mark("plain text"), 0);
  EXPECT_EQ(mark("a <b c"), '<');
  EXPECT_EQ(mark("a <b> c"), '>');
  EXPECT_EQ(mark("a > b < c"), '<');
  EXPECT_EQ(mark(""), 0);
}

}  // namespace
