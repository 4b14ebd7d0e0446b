// The word table that every thread adds to at once, and the gate that holds them while it grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/conversion/GrowthGate.h"
#include "app/conversion/Memory.h"
#include "app/conversion/WordKey.h"
#include "app/conversion/WordTable.h"

namespace {

namespace conversion = gleaner::conversion;
using conversion::Byte;

std::string WordOf(unsigned n, unsigned length) {
  std::string word;
  for (unsigned i = 0; i < length; ++i, n /= 26) word += char('a' + n % 26);
  return word;
}

// Adds a word as a scanning thread does.
bool Add(conversion::WordTable& table, const std::string& word, unsigned member) {
  const auto* bytes = reinterpret_cast<const Byte*>(word.data());
  if (word.size() <= conversion::kShortWord) {
    const conversion::ShortKey key =
        conversion::MakeShortKey(bytes, word.size(), bytes + word.size());
    return table.AddShort(key, conversion::HashShort(key), member);
  }
  return table.AddLong(bytes, word.size(), conversion::HashLong(bytes, word.size()), member);
}

std::multiset<std::string> Contents(const conversion::WordTable& table) {
  std::multiset<std::string> words;
  table.VisitShorts(0, table.ShortSlots(), [&](conversion::ShortKey key) {
    char bytes[conversion::kShortWord];
    words.insert(std::string(bytes, conversion::KeyBytes(key, bytes)));
  });
  table.VisitLongs(0, table.LongSlots(), [&](std::string_view word) { words.emplace(word); });
  return words;
}

// Runs the work on `members` threads that add to one table through one gate, each leaving the
// gate when it is done; fails the test rather than hang.
template <class Work>
void OnThreads(conversion::GrowthGate& gate, unsigned members, Work work) {
  std::vector<std::future<void>> done;
  for (unsigned member = 0; member < members; ++member)
    done.push_back(std::async(std::launch::async, [&, member] {
      const conversion::GrowthGate::Member leaves(gate);
      work(member);
    }));
  for (auto& future : done)
    ASSERT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "a thread hangs";
  for (auto& future : done) future.get();
}

// Threads that add the same words and words of their own, short and long, so that the table
// grows many times while they run: every word is there once, and each was new to one thread.
TEST(WordTable, ThreadsAddAtOnceWhileItGrows) {
  constexpr unsigned kMembers = 6;
  conversion::WordTable table(gleaner::SystemMemory(), kMembers);
  conversion::GrowthGate gate(table, kMembers);
  std::atomic<unsigned> firsts{0};
  const auto wordsOf = [](unsigned member) {
    std::vector<std::string> words;
    for (unsigned n = 0; n < 40000; ++n) {
      words.push_back(WordOf(n, 1 + n % 22));                      // everybody's
      words.push_back(WordOf(n * kMembers + member, 3 + n % 19));  // the thread's own
    }
    return words;
  };
  OnThreads(gate, kMembers, [&](unsigned member) {
    const std::vector<std::string> words = wordsOf(member);
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (Add(table, words[i], member)) ++firsts;
      if (i % 32 == 31) {
        if (table.Crowded()) gate.Request();
        gate.Pass();
      }
    }
  });
  std::multiset<std::string> expected;
  for (unsigned member = 0; member < kMembers; ++member)
    for (const std::string& word : wordsOf(member)) expected.insert(word);
  const std::set<std::string> distinct(expected.begin(), expected.end());
  const std::multiset<std::string> contents = Contents(table);
  EXPECT_EQ(contents, std::multiset<std::string>(distinct.begin(), distinct.end()));
  EXPECT_EQ(table.Size(), distinct.size());
  EXPECT_EQ(firsts.load(), distinct.size());
  EXPECT_GT(table.ShortSlots(), 8 * 4096u) << "the table grew";
}

// A table that counts: threads that add the same words and words of their own while it grows
// find every word once with the sum of what each added, 64-bit counts included.
TEST(WordTable, ACountingTableSumsWhatEveryThreadAdds) {
  constexpr unsigned kMembers = 5;
  conversion::WordTable table(gleaner::SystemMemory(), kMembers, true);
  conversion::GrowthGate gate(table, kMembers);
  constexpr std::uint64_t kLarge = std::uint64_t{1} << 40;
  const auto add = [&](const std::string& word, std::uint64_t count, unsigned member) {
    const auto* bytes = reinterpret_cast<const Byte*>(word.data());
    if (word.size() > conversion::kShortWord) {
      table.AddCountedLong(bytes, word.size(), conversion::HashLong(bytes, word.size()), count,
                           member);
      return;
    }
    const conversion::ShortKey key =
        conversion::MakeShortKey(bytes, word.size(), bytes + word.size());
    table.AddCountedShort(key, conversion::HashShort(key), count, member);
  };
  OnThreads(gate, kMembers, [&](unsigned member) {
    for (unsigned n = 0; n < 30000; ++n) {
      add(WordOf(n % 500, 4), n < 10 ? kLarge : 1, member);       // everybody's
      add(WordOf(n * kMembers + member, 5 + n % 17), 2, member);  // the thread's own
      if (n % 16 == 15) {
        if (table.Crowded()) gate.Request();
        gate.Pass();
      }
    }
  });
  std::map<std::string, std::uint64_t> counts;
  table.VisitCountedShorts(0, table.ShortSlots(),
                           [&](conversion::ShortKey key, std::uint64_t count) {
                             char bytes[conversion::kShortWord];
                             counts[std::string(bytes, conversion::KeyBytes(key, bytes))] += count;
                           });
  table.VisitCountedLongs(0, table.LongSlots(), [&](std::string_view word, std::uint64_t count) {
    counts[std::string(word)] += count;
  });
  std::map<std::string, std::uint64_t> expected;
  for (unsigned member = 0; member < kMembers; ++member) {
    for (unsigned n = 0; n < 30000; ++n) {
      expected[WordOf(n % 500, 4)] += n < 10 ? kLarge : 1;
      expected[WordOf(n * kMembers + member, 5 + n % 17)] += 2;
    }
  }
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(counts.at(WordOf(3, 4)), kMembers * (kLarge + 59));
  EXPECT_EQ(counts.at(WordOf(13, 4)), kMembers * 60u);
  EXPECT_GT(table.ShortSlots(), 8 * 4096u) << "the table grew";
}

// Many threads that each add their queue's worth of new words between two looks never fill the
// first table, which is far smaller than all of that together.
TEST(WordTable, ManyThreadsNeverFillIt) {
  constexpr unsigned kMembers = 256;
  conversion::WordTable table(gleaner::SystemMemory(), kMembers);
  conversion::GrowthGate gate(table, kMembers);
  OnThreads(gate, kMembers, [&](unsigned member) {
    for (unsigned n = 0; n < 400; ++n) {
      Add(table, WordOf(n * kMembers + member, 9), member);
      if (n % conversion::WordTable::kAddsBetweenLooks == 0) {
        if (table.Crowded()) gate.Request();
        gate.Pass();
      }
    }
  });
  EXPECT_EQ(table.Size(), 400u * kMembers);
  EXPECT_EQ(Contents(table).size(), 400u * kMembers);
}

// A thread that leaves while the others wait at the gate for it lets the growth go on.
TEST(GrowthGate, AThreadThatLeavesLetsTheOthersGrowTheTable) {
  conversion::WordTable table(gleaner::SystemMemory(), 3);
  conversion::GrowthGate gate(table, 3);
  const std::size_t slots = table.ShortSlots();
  OnThreads(gate, 3, [&](unsigned member) {
    if (member == 2) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return;  // leaves without adding
    }
    for (unsigned n = 0; n < 5000; ++n) {
      Add(table, WordOf(n * 2 + member, 6), member);
      if (table.Crowded()) gate.Request();
      gate.Pass();
    }
  });
  EXPECT_GT(table.ShortSlots(), slots);
  EXPECT_EQ(table.Size(), 10000u);
}

// Memory that runs out after a number of blocks.
class ScarceMemory final : public gleaner::MemorySource {
 public:
  explicit ScarceMemory(int blocks) : left_(blocks) {}
  void* Allocate(std::size_t bytes) override {
    if (left_.fetch_sub(1) <= 0) throw std::bad_alloc();
    return gleaner::SystemMemory().Allocate(bytes);
  }
  void Release(void* block, std::size_t bytes) noexcept override {
    gleaner::SystemMemory().Release(block, bytes);
  }

 private:
  std::atomic<int> left_;
};

// When the table cannot get the memory to grow, every thread learns it, and none waits on.
TEST(GrowthGate, AGrowthWithoutMemoryFailsOnEveryThread) {
  ScarceMemory memory(2);  // the table's first two arrays, and no more
  conversion::WordTable table(memory, 4);
  conversion::GrowthGate gate(table, 4);
  std::atomic<unsigned> failed{0};
  OnThreads(gate, 4, [&](unsigned member) {
    try {
      for (unsigned n = 0;; ++n) {
        Add(table, WordOf(n * 4 + member, 7), member);
        if (table.Crowded()) gate.Request();
        gate.Pass();
      }
    } catch (const std::bad_alloc&) {
      ++failed;
    }
  });
  EXPECT_EQ(failed.load(), 4u);
}

// A block for values written before they are read is as zeroed as any other, where the bytes of
// a block freed just before would be reused as they were left.
TEST(SystemMemory, BlocksWrittenFirstAreZeroedWhereMemoryWasUsedBefore) {
  for (const std::size_t bytes :
       {std::size_t{48}, std::size_t{100000}, std::size_t{1} << 20, std::size_t{4} << 20}) {
    SCOPED_TRACE(bytes);
    void* used = std::malloc(bytes);
    ASSERT_NE(used, nullptr);
    std::memset(used, 0xab, bytes);
    std::free(used);
    gleaner::MemorySource& memory = gleaner::SystemMemory();
    auto* block = static_cast<unsigned char*>(memory.AllocateWritten(bytes));
    EXPECT_TRUE(std::all_of(block, block + bytes, [](unsigned char byte) { return byte == 0; }));
    std::memset(block, 0xcd, bytes);
    memory.Release(block, bytes);
  }
}

TEST(WordKey, ShortKeysAreTheWordsLowerCase) {
  const std::string text = "HeLLo world, Sixteen-letters-x abcdefghijklmnop";
  const auto* bytes = reinterpret_cast<const Byte*>(text.data());
  const auto key = [&](std::size_t at, std::size_t length) {
    char out[conversion::kShortWord];
    const conversion::ShortKey k =
        conversion::MakeShortKey(bytes + at, length, bytes + text.size());
    return std::string(out, conversion::KeyBytes(k, out));
  };
  EXPECT_EQ(key(0, 5), "hello");
  EXPECT_EQ(key(6, 5), "world");
  EXPECT_EQ(key(13, 7), "sixteen");
  EXPECT_EQ(key(text.size() - 16, 16), "abcdefghijklmnop");  // at the very end of the text
  EXPECT_EQ(key(text.size() - 3, 3), "nop");
}

}  // namespace
