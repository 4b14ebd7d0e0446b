// Failures inside a threaded scan: a thread that cannot be created, memory that runs out on a
// helper thread, a file that cannot be read, a file that shrinks while it is read. Each ends the
// call with an exception, a smaller team or the words that were there, never a hang or an abort.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/Conversion.h"
#include "app/conversion/ThreadTeam.h"
#include "fixtures/Within.h"
#include "reference/ReferenceConversion.h"

namespace {

using Words = std::vector<std::string>;

std::string Text(std::size_t size) {
  std::mt19937 random(17);
  std::string text;
  while (text.size() < size) {
    for (int n = 2 + int(random() % 9); n > 0; --n) text += char('a' + random() % 26);
    text += random() % 11 == 0 ? "\n" : random() % 13 == 0 ? " <i>" : " ";
  }
  return text;
}

// Creates `allowed` threads, then fails as the system does when it may create no more.
class LimitedThreads final : public gleaner::ThreadStarter {
 public:
  explicit LimitedThreads(int allowed) : left_(allowed) {}
  std::thread Start(std::function<void()> body) override {
    if (left_-- <= 0) throw std::system_error(EAGAIN, std::generic_category());
    return std::thread(std::move(body));
  }

 private:
  int left_;
};

TEST(ThreadFailures, ThreadsThatCannotBeCreatedLeaveAScanOnFewer) {
  const std::string text = Text(600000);
  const std::string_view input = text;
  const Words expected = reference::Convert({input}, 3);
  for (int allowed : {0, 1, 3}) {
    SCOPED_TRACE(allowed);
    LimitedThreads starter(allowed);
    gleaner::WordCollector collector(3, {8, 4096, &starter});
    EXPECT_EQ(collector.Threads(), unsigned(allowed + 1));
    const Words words = Within([&] {
      collector.ScanInputs(std::span(&input, 1));
      return collector.Finish();
    });
    EXPECT_EQ(words, expected);
  }
}

// Memory that runs out for every thread but the one that made the source, after a number of
// blocks: the helper threads' allocations fail, the caller's go on.
class HelperMemory final : public gleaner::MemorySource {
 public:
  explicit HelperMemory(int helperBlocks)
      : owner_(std::this_thread::get_id()), left_(helperBlocks) {}
  void* Allocate(std::size_t bytes) override {
    if (std::this_thread::get_id() != owner_ && left_.fetch_sub(1) <= 0) throw std::bad_alloc();
    return gleaner::SystemMemory().Allocate(bytes);
  }
  void Release(void* block, std::size_t bytes) noexcept override {
    gleaner::SystemMemory().Release(block, bytes);
  }

 private:
  std::thread::id owner_;
  std::atomic<int> left_;
};

TEST(ThreadFailures, MemoryThatRunsOutOnAHelperEndsTheScanWithTheFailure) {
  // Long words live in blocks that each thread takes for itself, so the helpers allocate.
  std::string text;
  for (unsigned n = 0; text.size() < 4000000; ++n)
    text +=
        "prefixofalongword" + std::string(1 + n % 7, char('a' + n % 26)) + std::to_string(n) + " ";
  const std::string_view input = text;
  for (int blocks : {0, 1}) {
    SCOPED_TRACE(blocks);
    HelperMemory memory(blocks);
    gleaner::WordCollector collector(3, {4, 4096, nullptr, &memory});
    ASSERT_EQ(collector.Threads(), 4u);
    const bool threw = Within([&] {
      try {
        collector.ScanInputs(std::span(&input, 1));
      } catch (const std::bad_alloc&) {
        return true;
      }
      return false;
    });
    EXPECT_TRUE(threw);
  }
}

TEST(ThreadFailures, AFileThatCannotBeReadNamesItsPlace) {
  const std::string text = Text(100000);
  FILE* readable = std::tmpfile();
  ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), readable), text.size());
  std::fflush(readable);
  const int unreadable = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    gleaner::WordCollector collector(3, {threads, 4096});
    const gleaner::WordCollector::InputFile files[] = {{::fileno(readable), text.size()},
                                                       {unreadable, text.size()}};
    try {
      Within([&] { collector.ScanFiles(files); });
      ADD_FAILURE() << "read";
    } catch (const gleaner::InputError& error) {
      EXPECT_EQ(error.Input(), 1u);
      EXPECT_EQ(error.ErrorNumber(), EBADF);
    }
  }
  ::close(unreadable);
  std::fclose(readable);
}

// A file shorter than it was said to be (it shrank after it was looked at), by less than a page
// and by many: it ends where it ends, whether it is read in place or copied, on one thread or
// several.
TEST(ShrinkingFiles, AFileThatShrankBeforeItsScanEndsWhereItEnds) {
  const std::string text = Text(300000);
  FILE* file = std::tmpfile();
  ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
  std::fflush(file);
  const Words expected = reference::Convert({text}, 3);
  for (std::uint64_t said : {text.size() + 100, text.size() + 4096 * 3 + 17, text.size() * 4}) {
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(::testing::Message() << said << " bytes said, " << threads << " threads");
      gleaner::WordCollector collector(3, {threads, 8192});
      const gleaner::WordCollector::InputFile files[] = {{::fileno(file), said}};
      EXPECT_EQ(Within([&] {
                  collector.ScanFiles(files);
                  return collector.Finish();
                }),
                expected);
    }
  }
  std::fclose(file);
}

// A file cut shorter again and again while threads scan it: the scan ends, and lists words of
// the file's text alone, or the start of one that a cut went through.
TEST(ShrinkingFiles, AFileThatShrinksWhileItIsScannedEndsCleanly) {
  const std::string text = Text(4000000);
  const std::set<std::string> all = [&] {
    const Words words = reference::Convert({text}, 1);
    return std::set<std::string>(words.begin(), words.end());
  }();
  const auto startsAWord = [&](const std::string& word) {
    const auto after = all.lower_bound(word);
    return after != all.end() && after->starts_with(word);
  };
  const std::string path =
      (std::filesystem::temp_directory_path() / ("shrinking-" + std::to_string(::getpid())))
          .string();
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    {
      std::FILE* out = std::fopen(path.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), out), text.size());
      std::fclose(out);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::atomic<bool> scanning{true};
    std::thread cutter([&] {
      for (off_t size = off_t(text.size()); scanning.load() && size > 0; size -= 100000 + round)
        if (::truncate(path.c_str(), size) != 0) break;
    });
    gleaner::WordCollector collector(3, {4, 65536});
    const gleaner::WordCollector::InputFile files[] = {{fd, text.size()}};
    const Words words = Within([&] {
      collector.ScanFiles(files);
      return collector.Finish();
    });
    scanning.store(false);
    cutter.join();
    ::close(fd);
    for (const std::string& word : words) ASSERT_TRUE(startsAWord(word)) << word;
  }
  std::filesystem::remove(path);
}

TEST(ThreadTeam, EveryMemberRunsAndTheFirstFailureComesBack) {
  gleaner::conversion::ThreadTeam team(5, gleaner::SystemThreads());
  ASSERT_EQ(team.Size(), 5u);
  std::vector<int> ran(5, 0);
  team.Run([&](unsigned member) { ++ran[member]; });
  EXPECT_EQ(ran, std::vector<int>(5, 1));
  EXPECT_THROW(Within([&] {
                 team.Run([&](unsigned member) {
                   if (member == 3) throw std::runtime_error("helper failed");
                   while (!team.Failing()) std::this_thread::yield();  // long work stops early
                 });
               }),
               std::runtime_error);
  // The team goes on working after a failure.
  team.Run([&](unsigned member) { ++ran[member]; });
  EXPECT_EQ(ran, std::vector<int>(5, 2));
}

}  // namespace
