#include "fixtures/LongWords.h"
#include "fuzz/RandomText.h"
#include "fuzz/ScanCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using scancheck::RandomText;

// Random texts, scanned on many numbers of threads in chunks of many sizes, give the reference's
// words.
TEST(ParallelScan, EqualsTheReference) {
  std::mt19937 random(20240611);
  const unsigned kThreads[] = {1, 2, 3, 4, 7, 8, 16};
  for (int round = 0; round < 40; ++round) {
    const std::string first = RandomText(random, 200 + random() % 3000);
    const std::string second = RandomText(random, random() % 500);
    const std::string joined = first + second;
    const std::vector<std::string_view> inputs =
        round % 3 == 0 ? std::vector<std::string_view>{first, "", second}
                       : std::vector<std::string_view>{joined};
    for (int pick = 0; pick < 2; ++pick) {
      const unsigned threads = kThreads[random() % std::size(kThreads)];
      const std::size_t chunk = 1 + random() % 200;
      const std::size_t block = 1 + random() % 500;
      const std::int32_t minimum = std::int32_t(random() % 6) - 1;
      SCOPED_TRACE(::testing::Message()
                   << "round " << round << ", " << threads << " threads, chunks of " << chunk
                   << ", blocks of " << block << ", minimum " << minimum);
      EXPECT_EQ(scancheck::Check(inputs, minimum, threads, chunk, block), "");
    }
  }
}

// The faults of the rules taken literally, which the conversion mends, hold in every way of
// scanning: no empty word for a minimum of 0 or below, a saturated minimum, references as markup.
TEST(ParallelScan, MendedFaultsInEveryWayOfScanning) {
  const struct {
    const char* what;
    std::string text;
    std::int32_t minimum;
  } cases[] = {
      {"a minimum of 0", "a  b\n\n>x <a>b  c\r\n", 0},
      {"a negative minimum", ">x\n  y\r\r\n", -5},
      {"the lowest minimum", "one  two\n", gleaner::ParseMinimumLength("-99999999999")},
      {"the highest minimum", "one two\n", gleaner::ParseMinimumLength("99999999999")},
      {"named references", "Fish &amp; chips&nbsp;&eacute;t&eacute; &AMP;&Nbsp; &frac12;x\n", 1},
      {"numeric references", "caf&#xe9; &#xbad; &#233;t &#1234567;&#12345678; &#x1234567;\n", 1},
  };
  for (const auto& c : cases) {
    std::string text;
    while (text.size() < 3000) text += c.text;
    for (unsigned threads : {1u, 3u}) {
      for (std::size_t chunk : {1, 5, 64}) {
        SCOPED_TRACE(::testing::Message()
                     << c.what << ", " << threads << " threads, chunks of " << chunk);
        EXPECT_EQ(scancheck::Check({text}, c.minimum, threads, chunk, 97), "");
      }
    }
  }
}

// A line with no break in it is cut elsewhere; a tag that is never closed hides all the rest.
TEST(ParallelScan, LongLinesAndUnclosedTags) {
  std::mt19937 random(7);
  std::string longLine;
  while (longLine.size() < 20000)
    longLine += "Words of a very long line, extraordinarily long <i>indeed</i> ";
  const std::string unclosed = RandomText(random, 2000) + "<never closed " + longLine;
  for (const std::string& text : {longLine, unclosed}) {
    for (unsigned threads : {2u, 5u}) {
      SCOPED_TRACE(threads);
      EXPECT_EQ(scancheck::Check({text}, 2, threads, 64, 300), "");
    }
  }
}

// Words longer than a scan block that end where the text ends, at a multiple of the block or of
// a page, with and without a line end after them; alone and after other inputs.
TEST(ParallelScan, LongWordsEndingAtABlockBoundary) {
  std::mt19937 random(64);
  for (std::size_t end : {64, 128, 192, 4096, 8192}) {
    for (std::size_t length : {60, 63, 64, 65, 127, 128, 129, 200}) {
      if (length > end) continue;
      for (const char* after : {"", "\n", "\r\n"}) {
        const std::string input = fixtures::EndingInALongWord(random, end, length, after);
        const std::string other = fixtures::Letters(random, 70) + "\n";
        for (unsigned threads : {1u, 3u}) {
          SCOPED_TRACE(::testing::Message()
                       << "a word of " << length << " letters ending at " << end << ", "
                       << std::strlen(after) << " bytes after it, " << threads << " threads");
          EXPECT_EQ(scancheck::Check({input}, 3, threads, 64, 64), "");
          EXPECT_EQ(scancheck::Check({other, input}, 3, threads, 4096, 4096), "");
        }
      }
    }
  }
}

// Each scanning thread keeps the words it met last in a cache of its own, and stops asking it
// once the first many words show that it holds too few: texts longer than that trial, of a
// small vocabulary (the cache is kept) and of a vast one (it is dropped), in either order.
TEST(ParallelScan, TextsOfSmallAndVastVocabularies) {
  std::mt19937 random(22);
  std::vector<std::string> common;
  for (int i = 0; i < 40; ++i) common.push_back(fixtures::Letters(random, 3 + random() % 8));
  std::string few;
  std::string many;
  while (few.size() < 1500000) few += common[random() % common.size()] + " \n"[random() % 2];
  while (many.size() < 1500000) many += fixtures::Letters(random, 4 + random() % 14) + " ";
  for (const std::string& order : {few + many, many + few}) {
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(threads);
      EXPECT_EQ(scancheck::Check({order}, 3, threads, std::size_t{1} << 18, std::size_t{1} << 20),
                "");
    }
  }
}

}  // namespace
