// Word counts: a collector made to count gives each word with the number of times it occurs,
// exactly, on any number of threads and in every way of scanning; counted lists are filtered,
// ordered by count and written as word, tab, count.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/Conversion.h"
#include "fuzz/RandomText.h"
#include "fuzz/ScanCheck.h"

namespace {

using scancheck::CountedList;
using scancheck::Counts;
using scancheck::CountsOf;

// Random texts of the differential tests, on one thread and on four, in chunks and blocks of many
// sizes, counted as the reference counts them.
TEST(Counts, EqualTheReferenceOnOneAndFourThreads) {
  std::mt19937 random(20240612);
  for (int round = 0; round < 30; ++round) {
    const std::string first = scancheck::RandomText(random, 200 + random() % 3000);
    const std::string second = scancheck::RandomText(random, random() % 500);
    const std::vector<std::string_view> inputs = {first, second};
    const std::size_t chunk = 1 + random() % 200;
    const std::size_t block = 1 + random() % 500;
    const std::int32_t minimum = std::int32_t(random() % 5);
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(::testing::Message()
                   << "round " << round << ", " << threads << " threads, chunks of " << chunk
                   << ", minimum " << minimum);
      EXPECT_EQ(scancheck::CheckCounts(inputs, minimum, threads, chunk, block), "");
    }
  }
}

// The words that every thread meets all the time, short and long, are counted exactly.
TEST(Counts, FrequentWordsOnManyThreadsAreCountedExactly) {
  std::string text;
  constexpr int kLines = 40000;
  for (int i = 0; i < kLines; ++i)
    text += "The the THE counterrevolutionaries <b>and</b> word" +
            std::string(1, char('a' + i % 26)) + "\n";
  const std::string_view input = text;
  for (unsigned threads : {1u, 4u, 8u}) {
    SCOPED_TRACE(threads);
    gleaner::WordCollector::Options options{threads, 4096};
    options.counts = true;
    gleaner::WordCollector collector(3, options);
    collector.ScanInputs(std::span(&input, 1));
    const Counts counts = CountsOf(collector.FinishList());
    EXPECT_EQ(counts.at("the"), 3u * kLines);
    EXPECT_EQ(counts.at("counterrevolutionaries"), std::uint64_t(kLines));
    EXPECT_EQ(counts.at("and"), std::uint64_t(kLines));
    EXPECT_EQ(counts.at("worda"), std::uint64_t((kLines + 25) / 26));
    EXPECT_EQ(counts.size(), 3u + 26u);
  }
}

// Many distinct words, each as often as its number says, so that the table grows many times
// while the threads count.
TEST(Counts, ExactWhileTheTableGrows) {
  std::mt19937 random(5);
  std::vector<std::string> words;
  for (unsigned n = 0; n < 60000; ++n) {
    std::string word;
    for (unsigned k = n, length = 0; length < 3 + n % 20; ++length, k = k / 26 + length * 7)
      word += char('a' + k % 26);
    words.push_back(word);
  }
  std::vector<std::string> occurrences;
  Counts expected;
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t k = 0; k < 1 + i % 4; ++k) occurrences.push_back(words[i]);
    expected[words[i]] += 1 + i % 4;
  }
  std::shuffle(occurrences.begin(), occurrences.end(), random);
  std::string text;
  for (const std::string& word : occurrences) text += word + (random() % 8 == 0 ? "\n" : " ");
  const std::string_view input = text;
  for (unsigned threads : {1u, 4u, 7u}) {
    SCOPED_TRACE(threads);
    gleaner::WordCollector::Options options{threads, 8192};
    options.counts = true;
    gleaner::WordCollector collector(1, options);
    collector.ScanInputs(std::span(&input, 1));
    EXPECT_EQ(CountsOf(collector.FinishList()), expected);
  }
}

TEST(Counts, ACollectorThatDoesNotCountGivesAListWithoutCounts) {
  gleaner::WordCollector collector(3, {2});
  collector.ScanLine("some words and some more");
  const gleaner::WordList list = collector.FinishList();
  EXPECT_FALSE(list.Counted());
  EXPECT_EQ(list.Format("\n"), "and\nmore\nsome\nwords\n");
}

TEST(CountedList, FiltersOrdersAndFormats) {
  const gleaner::WordList list = CountedList(
      {{"apple", 3}, {"bee", 1}, {"cat", 7}, {"dog", 3}, {"eel", 18446744073709551615u}});
  EXPECT_EQ(list.Format("\r\n"),
            "apple\t3\r\nbee\t1\r\ncat\t7\r\ndog\t3\r\neel\t18446744073709551615\r\n");
  EXPECT_EQ(gleaner::FormatWordList(list, gleaner::LineEnding::Lf),
            "apple\t3\nbee\t1\ncat\t7\ndog\t3\neel\t18446744073709551615\n");
  EXPECT_EQ(list.AtLeast(3).Format("\n"), "apple\t3\ncat\t7\ndog\t3\neel\t18446744073709551615\n");
  EXPECT_EQ(list.AtLeast(8).Format("\n"), "eel\t18446744073709551615\n");
  // Falling counts; words of one count keep the list's order.
  EXPECT_EQ(list.ByFallingCount().Format("\n"),
            "eel\t18446744073709551615\ncat\t7\napple\t3\ndog\t3\nbee\t1\n");
  gleaner::WordList words = list.ByFallingCount();
  words.DropCounts();
  EXPECT_EQ(words.Format("\n"), "eel\ncat\napple\ndog\nbee\n");
  EXPECT_EQ(CountedList({}).Format("\n"), "");
}

// A list written in parts is the list formatted at once, line end after line end, whatever the
// parts hold: parts of long words before parts of short ones, which are formatted into the text
// that the longer parts left behind.
TEST(WordList, WrittenInPartsAsFormatted) {
  std::vector<std::pair<std::string, std::uint64_t>> words;
  for (unsigned n = 0; n < 120000; ++n) {
    // Long words first, then ever shorter ones, in byte order.
    const std::size_t length = n < 20000 ? 40 : n < 60000 ? 9 : 1 + n % 3;
    std::string word = std::string(1, char('a' + n * 26 / 120000)) + std::to_string(100000 + n);
    for (char& c : word)
      if (c >= '0' && c <= '9') c = char('a' + (c - '0'));
    word.resize(length, 'z');
    words.emplace_back(std::move(word), n);
  }
  for (const bool counted : {false, true})
    for (const std::string_view lineEnd : {"\n", "\r\n", "", "<br>\n"}) {
      SCOPED_TRACE(::testing::Message() << (counted ? "counted, " : "") << lineEnd.size());
      gleaner::WordList list;
      std::string expected;
      if (counted) list.MarkCounted();
      for (const auto& [word, count] : words) {
        counted ? list.Append(word, count) : list.Append(word);
        expected.append(word);
        if (counted) expected.append("\t" + std::to_string(count));
        expected.append(lineEnd);
      }
      std::string written;
      std::size_t parts = 0;
      list.Write(lineEnd, [&](std::string_view part) {
        written += part;
        ++parts;
      });
      EXPECT_GT(parts, 2u);
      EXPECT_EQ(written, expected);
      EXPECT_EQ(list.Format(lineEnd), expected);
    }
}

}  // namespace
