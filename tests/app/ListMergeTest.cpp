// The merge of word lists: the union of lists in order or not, counts summed, every bad line
// named by its input and number, and the merge of the lists of a corpus's parts equal to the
// list of the whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/Conversion.h"
#include "app/conversion/ListMerge.h"
#include "fuzz/RandomText.h"

namespace {

// Files holding the lists, open for reading, removed with the object.
class ListFiles {
 public:
  // Puts each list in a temporary file of its own, in the order given, so a list's index here is
  // the input number that the merge reports. A file that cannot be made or filled aborts the whole
  // test program, since no result could be trusted after it.
  explicit ListFiles(const std::vector<std::string>& lists) {
    for (const std::string& list : lists) {
      FILE* file = std::tmpfile();
      if (file == nullptr || std::fwrite(list.data(), 1, list.size(), file) != list.size())
        std::abort();
      // The merge reads through the descriptor, which sees nothing of what still sits in the
      // stream's buffer; without the flush a short list would look empty.
      std::fflush(file);
      files_.push_back(file);
      fds_.push_back(::fileno(file));
    }
  }
  ~ListFiles() {
    // Closing the stream closes its descriptor too and deletes the temporary file, so a merge must
    // be done with the descriptors before this object goes.
    for (FILE* file : files_) std::fclose(file);
  }
  // A copy would close the same streams a second time.
  ListFiles(const ListFiles&) = delete;
  ListFiles& operator=(const ListFiles&) = delete;
  const std::vector<int>& Descriptors() const { return fds_; }

 private:
  std::vector<FILE*> files_;
  // Borrowed from the streams in files_, index for index; never closed on their own.
  std::vector<int> fds_;
};

// What a merge gave: its parts joined into one text, and for each input whether its words came in
// order.
struct Merged {
  std::string list;  // word, tab, count, LF
  std::vector<bool> inOrder;
};

// Runs a whole merge over the lists: Check reads and judges the lines, then InOrder can be asked
// and Merge hands over the result part by part. Failures of either step pass through to the
// caller, which the overflow test relies on.
Merged Merge(const std::vector<std::string>& lists, unsigned threads = 2) {
  const ListFiles files(lists);
  gleaner::ListMerge merge(files.Descriptors());
  merge.Check(threads);
  Merged merged;
  for (std::size_t i = 0; i < lists.size(); ++i) merged.inOrder.push_back(merge.InOrder(i));
  // Called once for each part; appending them as they come gives the full list only because the
  // parts follow each other in word order.
  merge.Merge([&](gleaner::WordList& part) {
    EXPECT_TRUE(part.Counted());
    merged.list += part.Format("\n");
  });
  return merged;
}

TEST(ListMerge, TheUnionInOrderWithCountsSummed) {
  // In the list out of order, zebra adds up to 2 + 1 = 3 and apple to 1 + 1 = 2. A repeated word
  // leaves a list in order: apple, apple 3 gives 4 and still true. The 64-bit case ends exactly at
  // the largest count, 18446744073709551000 + 615.
  const struct {
    const char* what;
    std::vector<std::string> lists;
    const char* merged;
    std::vector<bool> inOrder;
  } cases[] = {
      {"lists in order",
       {"apple\t2\nbee\t1\ncat\t5\n", "bee\t4\ndog\t1\n"},
       "apple\t2\nbee\t5\ncat\t5\ndog\t1\n",
       {true, true}},
      {"lines without counts count 1",
       {"apple\nbee\n", "bee\t4\ncar\n", "bee\n"},
       "apple\t1\nbee\t6\ncar\t1\n",
       {true, true, true}},
      {"CR LF, and a last line without its end",
       {"apple\t2\r\nbee\r\n", "apple\ncat\t3"},
       "apple\t3\nbee\t1\ncat\t3\n",
       {true, true}},
      {"a list out of order",
       {"zebra\t2\napple\t1\nzebra\napple\n", "bee\t4\n"},
       "apple\t2\nbee\t4\nzebra\t3\n",
       {false, true}},
      {"lists in order and out of it",
       {"cat\napple\n", "apple\t7\ndog\n", "dog\nbee\t2\n"},
       "apple\t8\nbee\t2\ncat\t1\ndog\t2\n",
       {false, true, false}},
      {"a word that repeats in a list in order",
       {"apple\napple\t3\nbee\n"},
       "apple\t4\nbee\t1\n",
       {true}},
      {"prefixes come first",
       {"card\ncare\n", "car\ncards\n"},
       "car\t1\ncard\t1\ncards\t1\ncare\t1\n",
       {true, true}},
      {"empty lists", {"", ""}, "", {true, true}},
      {"no list", {}, "", {}},
      {"scored lines count 1, as words alone",
       {"apple;50\nbee;7\r\ncat;100", "apple\t2\nbee\n"},
       "apple\t3\nbee\t2\ncat\t1\n",
       {true, true}},
      {"64-bit counts",
       {"big\t18446744073709551000\n", "big\t615\n"},
       "big\t18446744073709551615\n",
       {true, true}},
  };
  for (const auto& c : cases) {
    for (unsigned threads : {1u, 3u}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", " << threads << " threads");
      const Merged merged = Merge(c.lists, threads);
      EXPECT_EQ(merged.list, c.merged);
      EXPECT_EQ(merged.inOrder, c.inOrder);
    }
  }
}

// The reasons quote the line with a tab shown as '?', while the bytes of an accented letter stay
// as they are, and a line past 40 characters is cut there and ends in dots. The word is judged
// before what follows it, so 'Word;50' fails as a word; after a good word, the first tab or
// semicolon decides whether a count or a score is expected.
TEST(ListMerge, ABadLineIsNamedByItsInputAndNumber) {
  const struct {
    std::string line;
    std::string reason;
  } cases[] = {
      {"Hello", "'Hello' is not a word of the letters a to z"},
      {"two words", "'two words' is not a word of the letters a to z"},
      {"", "an empty line, which is no word"},
      {"\r", "an empty line, which is no word"},
      {"\t3", "'?3' is not a word of the letters a to z"},
      {"caf\xc3\xa9", "'caf\xc3\xa9' is not a word of the letters a to z"},
      {"word\t", "'word?' is not a word, a tab and a count"},
      {"word\tmany", "'word?many' is not a word, a tab and a count"},
      {"word\t-1", "'word?-1' is not a word, a tab and a count"},
      {"word\t+1", "'word?+1' is not a word, a tab and a count"},
      {"word\t1 ", "'word?1 ' is not a word, a tab and a count"},
      {"word\t1\t2", "'word?1?2' is not a word, a tab and a count"},
      {"word;", "'word;' is not a word, a semicolon and a score"},
      {"word;high", "'word;high' is not a word, a semicolon and a score"},
      {"word;-5", "'word;-5' is not a word, a semicolon and a score"},
      {"word;50\t3", "'word;50?3' is not a word, a semicolon and a score"},
      {"word;50;", "'word;50;' is not a word, a semicolon and a score"},
      {"word\t3;50", "'word?3;50' is not a word, a tab and a count"},
      {";50", "';50' is not a word of the letters a to z"},
      {"Word;50", "'Word;50' is not a word of the letters a to z"},
      {"word\t18446744073709551616",
       "the count '18446744073709551616' is larger than 18446744073709551615"},
      {std::string(60, 'x') + "!",
       "'" + std::string(40, 'x') + "...' is not a word of the letters a to z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The first input that has a bad line is named, though a later one has one too.
    const ListFiles files({"apple\nbee\n", "apple\t1\nbee\n" + c.line + "\ncat\n", "Bad\n"});
    gleaner::ListMerge merge(files.Descriptors());
    try {
      merge.Check(3);
      ADD_FAILURE() << "no failure";
    } catch (const gleaner::ListLineError& error) {
      // Inputs are numbered from 0 and lines from 1: the bad line is the third line of the second
      // list.
      EXPECT_EQ(error.Input(), 1u);
      EXPECT_EQ(error.Line(), 3u);
      EXPECT_EQ(error.Reason(), c.reason);
      EXPECT_EQ(std::string(error.what()), "line 3: " + c.reason);
    }
  }
}

// The sum passes the limit in three ways: between two lists, between repeated lines of a list in
// order, and inside a list out of order, where zed stands before big.
TEST(ListMerge, CountsThatAddUpPastSixtyFourBitsFail) {
  for (const std::vector<std::string>& lists :
       {std::vector<std::string>{"big\t18446744073709551615\n", "big\n"},
        std::vector<std::string>{"big\t18446744073709551615\nbig\n"},
        std::vector<std::string>{"zed\nbig\t18446744073709551615\nbig\n"}}) {
    EXPECT_THROW(Merge(lists), gleaner::CountOverflow);
  }
}

// The total is that of every line of at least the shortest length, in any list, in order or not,
// and of lists without counts or with scores; 2^64 - 1 at most.
TEST(ListMerge, TheTotalAddsUpTheCountsOfTheWordsLongEnough) {
  // With a shortest length of 1, the first row gives 2 + 1 + 5 + 4 + 1 = 13, dog counting 1; with
  // 4, only apple is long enough, which leaves 2. In the zebra rows the score 90 is not added: 7 +
  // 1 + 1 + 100 = 109, or 9 without the one-letter word. The row with tiny would pass the limit
  // and stays at it instead of failing.
  const struct {
    std::vector<std::string> lists;
    std::size_t shortest;
    std::uint64_t total;
  } cases[] = {
      {{"apple\t2\nbee\t1\ncat\t5\n", "bee\t4\ndog\n"}, 1, 13},
      {{"apple\t2\nbee\t1\ncat\t5\n", "bee\t4\ndog\n"}, 4, 2},
      {{"zebra\t7\napple\napple;90\n", "a\t100\n"}, 1, 109},
      {{"zebra\t7\napple\napple;90\n", "a\t100\n"}, 2, 9},
      {{"big\t18446744073709551615\n", "tiny\t5\n"}, 1, 18446744073709551615u},
      {{"", ""}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lists[0] << " from " << c.shortest);
    const ListFiles files(c.lists);
    gleaner::ListMerge merge(files.Descriptors());
    // The total is known after Check alone; no Merge is needed.
    merge.Check(2, c.shortest);
    EXPECT_EQ(merge.Total(), c.total);
  }
}

// More words than one part holds come in order, part after part.
TEST(ListMerge, ManyWordsComeInOrderInParts) {
  std::vector<std::string> words;
  for (unsigned n = 0; n < 150000; ++n) {
    std::string word;
    // Writes n in base 26 with the lowest digit first, so 1 gives "baaa" and 27 gives "bbaa". Four
    // letters allow 456976 words, more than 150000, so all are distinct, and they do not come out
    // sorted.
    for (unsigned k = n; word.size() < 4; k /= 26) word += char('a' + k % 26);
    words.push_back(word);
  }
  std::string even;
  std::string odd;
  std::string expected;
  std::vector<std::string> sorted = words;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Neighbouring words go to different lists, so the merge has to change lists at every word.
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    (i % 2 == 0 ? even : odd) += sorted[i] + "\n";
    expected += sorted[i] + "\t1\n";
  }
  // The words once more, in an order of their own (7919 is prime to their number).
  std::string shuffled;
  // The step wraps round the end: index 19 gives 150461 mod 150000 = 461, below the one before it,
  // so this list is out of order yet holds every word once.
  for (std::size_t i = 0; i < sorted.size(); ++i)
    shuffled += sorted[(i * 7919) % sorted.size()] + "\n";
  EXPECT_EQ(Merge({even, odd}).list, expected);
  const Merged withShuffled = Merge({even, shuffled});
  EXPECT_EQ(withShuffled.inOrder, (std::vector<bool>{true, false}));
  // Words at even places are in both lists and count 2; those at odd places are in the shuffled
  // list only and count 1.
  std::string doubled;
  for (std::size_t i = 0; i < sorted.size(); ++i)
    doubled += sorted[i] + (i % 2 == 0 ? "\t2\n" : "\t1\n");
  EXPECT_EQ(withShuffled.list, doubled);
}

// The lists of the parts of a corpus, each part an input of its own, merge into the list of the
// whole: with counts, and without them.
TEST(ListMerge, TheMergeOfThePartsIsTheWhole) {
  std::mt19937 random(99);
  std::vector<std::string> parts;
  for (int i = 0; i < 6; ++i) parts.push_back(scancheck::RandomText(random, 500 + random() % 4000));
  parts.push_back("");
  // Views into the strings of parts, which must not change from here on.
  const std::vector<std::string_view> inputs(parts.begin(), parts.end());
  for (std::int32_t minimum : {1, 3}) {
    SCOPED_TRACE(minimum);
    gleaner::WordCollector::Options options{3, 512};
    options.counts = true;
    gleaner::WordCollector whole(minimum, options);
    whole.ScanInputs(inputs);
    gleaner::WordList all = whole.FinishList();

    std::vector<std::string> counted;
    std::vector<std::string> plain;
    for (const std::string& part : parts) {
      gleaner::WordCollector collector(minimum, options);
      collector.ScanInputs(std::vector<std::string_view>{part});
      gleaner::WordList list = collector.FinishList();
      // Either line end may be drawn for a part, so one merge can meet both kinds.
      counted.push_back(list.Format(random() % 2 == 0 ? "\n" : "\r\n"));
      // Must follow the formatting above, which still needs the counts.
      list.DropCounts();
      plain.push_back(list.Format("\n"));
    }
    EXPECT_EQ(Merge(counted).list, all.Format("\n"));
    // Without counts, the words are the same; each counts once in each list that holds it.
    gleaner::WordList merged;
    const ListFiles files(plain);
    gleaner::ListMerge merge(files.Descriptors());
    merge.Check(2);
    // The merge counts a plain line as 1, so its parts carry counts that say how many lists hold a
    // word; they are dropped to leave the words alone for the comparison.
    merge.Merge([&](gleaner::WordList& part) {
      part.DropCounts();
      merged.Append(part);
    });
    // Only now, as the comparison with the counted lists needed them.
    all.DropCounts();
    EXPECT_EQ(merged.Format("\n"), all.Format("\n"));
  }
}

}  // namespace
