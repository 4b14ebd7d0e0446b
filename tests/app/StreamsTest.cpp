// Streams read while they are scanned: failures of the reading, of the reading thread and of the
// scan, and text that holds no place to cut.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/Conversion.h"
#include "fixtures/Within.h"
#include "fuzz/ScanCheck.h"
#include "reference/ReferenceConversion.h"

namespace {

using Words = std::vector<std::string>;

// Gives its text in reads of `step` bytes, then fails if told to.
class Source final : public gleaner::ByteSource {
 public:
  Source(std::string text, std::size_t step, bool fails = false)
      : text_(std::move(text)), step_(step), fails_(fails) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (at_ == text_.size() && fails_) throw std::system_error(EIO, std::generic_category());
    const std::size_t n = std::min({size, step_, text_.size() - at_});
    text_.copy(buffer, n, at_);
    at_ += n;
    return n;
  }

 private:
  std::string text_;
  std::size_t step_;
  bool fails_;
  std::size_t at_ = 0;
};

std::string SampleText(std::size_t size) {
  std::string text;
  for (unsigned n = 0; text.size() < size; ++n)
    text += "Word" + std::string(1 + n % 5, char('a' + n % 26)) + (n % 9 == 0 ? "<b\n>" : " ");
  return text;
}

TEST(ScanStream, GivesTheWordsOfTheWholeStream) {
  const std::string text = SampleText(300000);
  const Words expected = reference::Convert({text}, 3);
  for (std::size_t step : {1, 7, 4096, 1 << 20}) {
    SCOPED_TRACE(step);
    gleaner::WordCollector collector(3, {3, 8192});
    Source source(text, step);
    Within([&] { gleaner::ScanStream(collector, source, {20000}); });
    EXPECT_EQ(collector.Finish(), expected);
  }
}

// The first bytes, taken from a stream to look at them, come back in front of the rest, in reads
// of any size.
TEST(ScanStream, APrefixedSourceGivesItsHeadAndThenTheRest) {
  const std::string text = SampleText(50000);
  for (std::size_t split : {std::size_t{0}, std::size_t{1}, std::size_t{512}, text.size()}) {
    SCOPED_TRACE(split);
    Source rest(text.substr(split), 100);
    gleaner::PrefixedSource source(text.substr(0, split), rest);
    std::string read;
    char buffer[300];
    for (std::size_t got; (got = source.Read(buffer, 1 + read.size() % sizeof buffer)) > 0;)
      read.append(buffer, got);
    EXPECT_EQ(read, text);
  }
}

// A run without a place to cut, far longer than a block, is held until it ends.
TEST(ScanStream, ABlockWithNothingToCutGrows) {
  const std::string text = "start " + std::string(100000, 'Q') + " end<i\n>tag";
  gleaner::WordCollector collector(1, {});
  Source source(text, 1000);
  gleaner::ScanStream(collector, source, {64});
  EXPECT_EQ(collector.Finish(), (Words{"end", std::string(100000, 'q'), "start", "tag"}));
}

// Runs far longer than a block with no byte to cut after: a word, the inside of a tag, and runs
// of digits, '&', '#' and ';' with letters, which are cut between a letter and another byte where
// no reference runs over. Every way of scanning gives the reference's words and counts.
TEST(ScanStream, RunsLongerThanABlockWithoutAByteToCutAfter) {
  const auto repeated = [](const std::string& piece, std::size_t size) {
    std::string text;
    while (text.size() < size) text += piece;
    return text;
  };
  const std::string word = std::string(5000, 'W') + "ord";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a word", "before " + word + " after " + word},
      {"a word inside a tag", "before <" + word + "> after <" + word},
      {"letters and digits", "x " + repeated("abc123", 6000) + " y"},
      {"references", "x " + repeated("&amp;", 2000) + repeated("&#233;", 1000) + "end"},
      {"references without their ';'", repeated("&amp", 3000) + repeated("&#1234", 900)},
      {"ampersands", "a" + repeated("&", 5000) + "b " + repeated("&a", 3000)},
      {"long names", repeated("&counterclockwisecontourintegral;word", 200)},
      {"a tag of letters and digits", "<" + repeated("ab12&", 3000) + ">shown"},
  };
  for (const auto& c : cases) {
    for (unsigned threads : {1u, 3u}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", " << threads << " threads");
      EXPECT_EQ(scancheck::Check({c.text}, 1, threads, 64, 64), "");
      EXPECT_EQ(scancheck::Check({c.text}, 3, threads, 100, 1000), "");
      EXPECT_EQ(scancheck::CheckCounts({c.text}, 2, threads, 64, 200), "");
    }
  }
}

TEST(ScanStream, AReadThatFailsEndsTheScanWithItsError) {
  gleaner::WordCollector collector(3, {2, 4096});
  Source source(SampleText(50000), 999, true);
  try {
    Within([&] { gleaner::ScanStream(collector, source, {8192}); });
    ADD_FAILURE() << "no failure";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), EIO);
  }
}

class NoThreads final : public gleaner::ThreadStarter {
 public:
  std::thread Start(std::function<void()>) override {
    throw std::system_error(EAGAIN, std::generic_category());
  }
};

TEST(ScanStream, WithoutAReadingThreadReadingAndScanningTakeTurns) {
  const std::string text = SampleText(100000);
  NoThreads none;
  gleaner::WordCollector collector(3, {});
  Source source(text, 333);
  gleaner::ScanStream(collector, source, {4096, &none});
  EXPECT_EQ(collector.Finish(), reference::Convert({text}, 3));
}

class NoMemory final : public gleaner::MemorySource {
 public:
  void* Allocate(std::size_t bytes) override {
    if (++calls_ > 2) throw std::bad_alloc();
    return gleaner::SystemMemory().Allocate(bytes);
  }
  void Release(void* block, std::size_t bytes) noexcept override {
    gleaner::SystemMemory().Release(block, bytes);
  }

 private:
  int calls_ = 0;
};

// A pipe that stays open without more to read, as a terminal that nobody types into: when the
// scan fails, the read that waits is ended, and the failure comes back.
TEST(ScanStream, AFailedScanEndsAReadThatWaits) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  std::string text;
  for (unsigned n = 0; text.size() < 30000; ++n)
    text += "longwordnumber" + std::string(5, char('a' + n % 26)) +
            std::string(1 + n % 3, char('a' + n / 26 % 26)) + " ";
  ASSERT_EQ(::write(pipe[1], text.data(), text.size()), ssize_t(text.size()));
  NoMemory memory;
  gleaner::WordCollector collector(3, {1, 1 << 20, nullptr, &memory});
  gleaner::DescriptorSource source(pipe[0]);
  EXPECT_THROW(Within([&] { gleaner::ScanStream(collector, source, {4096}); }), std::bad_alloc);
  ::close(pipe[0]);
  ::close(pipe[1]);
}

}  // namespace
