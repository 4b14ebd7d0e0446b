// Scores: 12 points for each tenfold of a word's rate per billion words, held within 1 to 100;
// the same rate scores alike whatever the size of the corpus; scored lists are written as
// word;score lines; and a least score drops the words below it, each judged by its own count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/conversion/ListFilter.h"
#include "app/conversion/Scores.h"
#include "fuzz/ScanCheck.h"

namespace {

constexpr std::uint64_t kMost = ~std::uint64_t{0};

TEST(Scores, TwelvePointsForEachTenfoldOfTheRatePerBillion) {
  const struct {
    std::uint64_t count;
    std::uint64_t total;
    int score;
  } cases[] = {
      {1, 1'000'000'000, 1},  // 0 points, held at the lowest score
      {1, 100'000'000, 12},
      {1, 1'000'000, 36},
      {1, 10'000, 60},
      {1, 100, 84},
      {1, 10, 96},
      {1, 1, 100},                // 108 points, held at the highest score
      {3, 1000, 78},              // 12 x log10(3,000,000) = 77.7
      {5, 200'000, 53},           // 12 x log10(25,000) = 52.8
      {2, 1'000'000'000, 4},      // 12 x log10(2) = 3.6
      {7, 1'000'000'000'000, 1},  // below one in a billion
      {0, 5, 1},
      {kMost, kMost, 100},
      {1, kMost, 1},
      {1'000'000'000, kMost, 1},  // 12 x log10(5.4e-2) = -15.2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " of " << c.total);
    EXPECT_EQ(gleaner::ScoreScale(c.total).Score(c.count), c.score);
  }
}

// A word's score follows its rate, not the corpus's size: a hundred or a million times the text,
// with every count as many times larger, scores every word alike.
TEST(Scores, TheSameRateScoresAlikeInACorpusOfAnySize) {
  for (std::uint64_t total : {1000ull, 123457ull, 5'000'003ull}) {
    for (std::uint64_t count = 1; count <= total; count = count * 3 + 1) {
      SCOPED_TRACE(::testing::Message() << count << " of " << total);
      const int score = gleaner::ScoreScale(total).Score(count);
      EXPECT_EQ(gleaner::ScoreScale(total * 100).Score(count * 100), score);
      EXPECT_EQ(gleaner::ScoreScale(total * 1'000'000).Score(count * 1'000'000), score);
    }
  }
}

// More frequent never scores lower, and the whole range from the lowest to the highest is used.
TEST(Scores, RiseWithTheCountOverTheWholeRange) {
  const std::uint64_t total = 1'000'000'000'000;
  const gleaner::ScoreScale scale(total);
  int before = 0;
  std::vector<bool> seen(gleaner::kHighestScore + 1);
  for (std::uint64_t count = 1; count <= total; count += count / 50 + 1) {
    const int score = scale.Score(count);
    ASSERT_GE(score, before) << count;
    seen[std::size_t(score)] = true;
    before = score;
  }
  for (int score = gleaner::kLowestScore; score <= gleaner::kHighestScore; ++score)
    EXPECT_TRUE(seen[std::size_t(score)]) << score;
}

using scancheck::CountedList;

TEST(Scores, AScoredListIsWrittenAsWordSemicolonScore) {
  gleaner::WordList list = CountedList({{"apple", 1}, {"bee", 10}, {"cat", 89}, {"dog", 0}});
  EXPECT_EQ(gleaner::TotalCount(list), 100u);
  gleaner::ScoreList(list, gleaner::ScoreScale(gleaner::TotalCount(list)));
  EXPECT_TRUE(list.Scored());
  EXPECT_EQ(list.Format("\r\n"), "apple;84\r\nbee;96\r\ncat;100\r\ndog;1\r\n");
  EXPECT_EQ(list.ByFallingCount().Format("\n"), "cat;100\nbee;96\napple;84\ndog;1\n");
  std::string written;
  list.Write("\n", [&](std::string_view part) { written += part; });
  EXPECT_EQ(written, "apple;84\nbee;96\ncat;100\ndog;1\n");
  list.DropCounts();
  EXPECT_EQ(list.Format("\n"), "apple\nbee\ncat\ndog\n");
}

// A word longer than a part of the output is written from where the list holds it.
TEST(Scores, ALongWordIsWrittenWithItsScore) {
  const std::string word(3u << 20, 'q');
  gleaner::WordList list = CountedList({{"a", 9}, {word, 1}});
  gleaner::ScoreList(list, gleaner::ScoreScale(10));
  std::string written;
  list.Write("\n", [&](std::string_view part) { written += part; });
  EXPECT_EQ(written, "a;100\n" + word + ";96\n");
}

TEST(Scores, TotalsAddUpToTheLargestCountAtMost) {
  EXPECT_EQ(gleaner::TotalCount(CountedList({})), 0u);
  EXPECT_EQ(gleaner::TotalCount(CountedList({{"a", kMost - 1}, {"b", 1}})), kMost);
  EXPECT_EQ(gleaner::TotalCount(CountedList({{"a", kMost - 1}, {"b", 5}, {"c", 0}})), kMost);
  EXPECT_EQ(gleaner::AddCounts(kMost, kMost), kMost);
  EXPECT_EQ(gleaner::AddCounts(2, 3), 5u);
}

// Each word is kept or dropped by its own length and count: a list in parts keeps what it keeps
// whole.
TEST(ListFilter, KeepsByLengthCountAndScore) {
  const gleaner::WordList list = CountedList({{"a", 50},
                                              {"ab", 20},
                                              {"abc", 12},
                                              {"abcd", 9},
                                              {"abcde", 5},
                                              {"abcdef", 3},
                                              {"abcdefg", 1}});
  const gleaner::ScoreScale scale(gleaner::TotalCount(list));  // of 100
  const struct {
    const char* what;
    gleaner::ListFilter filter;
    const char* kept;
  } cases[] = {
      {"nothing dropped", {}, "a:50 ab:20 abc:12 abcd:9 abcde:5 abcdef:3 abcdefg:1 "},
      {"2 to 4 letters", {.shortest = 2, .longest = 4}, "ab:20 abc:12 abcd:9 "},
      {"at most 1 letter", {.longest = 1}, "a:50 "},
      {"a count of 9", {.minimumCount = 9}, "a:50 ab:20 abc:12 abcd:9 "},
      // 1 of 100 scores 84, 3 of 100 90, 5 of 100 92, 9 of 100 95, 12 of 100 97.
      {"a score of 92", {.minimumScore = 92, .scale = scale}, "a:50 ab:20 abc:12 abcd:9 abcde:5 "},
      {"a score of 93", {.minimumScore = 93, .scale = scale}, "a:50 ab:20 abc:12 abcd:9 "},
      {"a score of 97, 3 letters", {.shortest = 3, .minimumScore = 97, .scale = scale}, "abc:12 "},
      {"a score of 1",
       {.minimumScore = 1, .scale = scale},
       "a:50 ab:20 abc:12 abcd:9 abcde:5 abcdef:3 abcdefg:1 "},
  };
  const auto shown = [](const gleaner::WordList& words) {
    std::string text;
    for (std::size_t i = 0; i < words.Size(); ++i)
      text += std::string(words[i]) + ":" + std::to_string(words.Count(i)) + " ";
    return text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gleaner::WordList kept = list;
    c.filter.Apply(kept);
    EXPECT_TRUE(kept.Counted());
    EXPECT_EQ(shown(kept), c.kept);
    EXPECT_EQ(c.filter.Any(), shown(kept) != shown(list));
    // The list in parts of three words.
    std::string parts;
    for (std::size_t at = 0; at < list.Size(); at += 3) {
      gleaner::WordList part;
      part.MarkCounted();
      for (std::size_t i = at; i < std::min(at + 3, list.Size()); ++i)
        part.Append(list[i], list.Count(i));
      c.filter.Apply(part);
      parts += shown(part);
    }
    EXPECT_EQ(parts, c.kept);
  }
  // A list without counts counts each word once.
  gleaner::WordList plain = list;
  plain.DropCounts();
  gleaner::ListFilter{.shortest = 3, .longest = 5, .minimumCount = 1}.Apply(plain);
  EXPECT_FALSE(plain.Counted());
  EXPECT_EQ(plain.Format("\n"), "abc\nabcd\nabcde\n");
  gleaner::ListFilter{.minimumCount = 2}.Apply(plain);
  EXPECT_EQ(plain.Format("\n"), "");
}

}  // namespace
