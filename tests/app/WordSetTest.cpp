// Word sets: the words of lists read as dictionaries, capitals lower-cased, possessives,
// accented words and empty lines passed over, every other line that is no line of a word list
// named by its input and number; many words over several lists, read in reads of any size.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion/ListMerge.h"
#include "app/conversion/WordSet.h"
#include "fuzz/ScanCheck.h"

namespace {

TEST(WordSet, ReadsListsAsDictionaries) {
  const struct {
    const char* what;
    std::string list;
    std::set<std::string> words;
    // Near misses that must not be found: a prefix such as appl, a longer form such as apples, the
    // capitals as written, or the letters left over from an accented word.
    std::vector<std::string> absent;
  } cases[] = {
      {"words alone", "apple\nbee\n", {"apple", "bee"}, {"appl", "apples", "be"}},
      {"capitals lower-cased", "Apple\nBEE\nCaT\n", {"apple", "bee", "cat"}, {"Apple", "BEE"}},
      {"counts and scores", "apple\t3\nbee;50\r\ncat\r\n", {"apple", "bee", "cat"}, {}},
      {"possessives, accented words and empty lines passed over",
       "aardvark's\nAaron's\nCaf\xc3\xa9\n\xc3\xa9migr\xc3\xa9\n\n\r\nzebra\nna\xefve;20\n",
       {"zebra"},
       {"aardvark", "aardvarks", "aaron", "caf", "migr", "na", "ve"}},
      {"one word however often and in whatever case",
       "Bill\nbill\nBILL;3\nbill\t2\n",
       {"bill"},
       {}},
      {"a last line without its end", "apple\r\nbee", {"apple", "bee"}, {}},
      {"an empty list", "", {}, {"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gleaner::WordSet set;
    set.Add(c.list, 0);
    // The size and the lookups below together prove the set holds exactly these words, since one
    // extra entry would break the size.
    EXPECT_EQ(set.Size(), c.words.size());
    for (const std::string& word : c.words) EXPECT_TRUE(set.Contains(word)) << word;
    for (const std::string& word : c.absent) EXPECT_FALSE(set.Contains(word)) << word;
    // Asked in every case, the empty list included, so that an empty line never counts as a word.
    EXPECT_FALSE(set.Contains(""));
  }
}

TEST(WordSet, ABadLineIsNamedByItsInputAndNumberAndAddsNothing) {
  const struct {
    std::string line;
    // The reason quotes the line with its tab shown as '?'. Where a line holds both separators,
    // the first one decides the form named: apple, tab, 3;50 is judged as a count, and apple;50,
    // tab, 3 as a score.
    std::string reason;
  } cases[] = {
      {"two words", "'two words' is not a word of the letters a to z"},
      {"e-mail", "'e-mail' is not a word of the letters a to z"},
      {"R2D2", "'R2D2' is not a word of the letters a to z"},
      {"\t3", "'?3' is not a word of the letters a to z"},
      {";50", "';50' is not a word of the letters a to z"},
      {"apple\tmany", "'apple?many' is not a word, a tab and a count"},
      {"O'Brien\t-1", "'O'Brien?-1' is not a word, a tab and a count"},
      {"apple\t3;50", "'apple?3;50' is not a word, a tab and a count"},
      {"apple;", "'apple;' is not a word, a semicolon and a score"},
      {"Apple;high", "'Apple;high' is not a word, a semicolon and a score"},
      {"apple;50\t3", "'apple;50?3' is not a word, a semicolon and a score"},
      {"apple\t18446744073709551616",
       "the count '18446744073709551616' is larger than 18446744073709551615"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    gleaner::WordSet set;
    set.Add("kept\n", 0);
    try {
      set.Add("apple\nBee\n" + c.line + "\ncat\n", 4);
      ADD_FAILURE() << "no failure";
    } catch (const gleaner::ListLineError& error) {
      EXPECT_EQ(error.Input(), 4u);
      EXPECT_EQ(error.Line(), 3u);
      EXPECT_EQ(error.Reason(), c.reason);
    }
    // Adding is all or nothing for a list: apple stood before the bad line and is still not added,
    // while the earlier list's word stays.
    EXPECT_EQ(set.Size(), 1u);
    EXPECT_TRUE(set.Contains("kept"));
    EXPECT_FALSE(set.Contains("apple"));
  }
}

// The n-th word of an endless list of distinct words.
std::string WordNumber(unsigned n) {
  std::string word;
  // Writes n + 1 in base 26, lowest digit first: 0 gives "b", 25 gives "ab". The last letter is
  // the highest digit and so never 'a', which keeps the words of different numbers distinct.
  for (unsigned k = n + 1; k > 0; k /= 26) word += char('a' + k % 26);
  return word;
}

// Lists that overlap, with empty lines and scores, read in reads of a few bytes to a megabyte,
// each making the table grow.
TEST(WordSet, ManyWordsOverSeveralListsReadInParts) {
  // Each range leaves out its last number. Neighbours share 500 to 999 and 60000 to 69999, so the
  // 210500 words listed are 200000 distinct ones.
  const struct {
    unsigned first;
    unsigned last;
    std::size_t step;
  } lists[] = {{0, 1000, 3}, {500, 70000, 4096}, {60000, 200000, 1 << 20}};
  gleaner::WordSet set;
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    std::string list;
    for (unsigned n = lists[i].first; n < lists[i].last; ++n)
      list += (n % 4 == 0 ? "\n" : "") + WordNumber(n) + (n % 5 == 0 ? ";40\n" : "\n");
    scancheck::Trickle source(list, lists[i].step);
    set.Add(source, i);
  }
  EXPECT_EQ(set.Size(), 200000u);
  // Steps of 7 share no factor with the 4 and 5 used above, so the sample meets lines with and
  // without an empty line before them or a score.
  for (unsigned n = 0; n < 200000; n += 7) ASSERT_TRUE(set.Contains(WordNumber(n))) << n;
  for (unsigned n = 200000; n < 210000; ++n) ASSERT_FALSE(set.Contains(WordNumber(n))) << n;
}

// The dictionary of the system, where it has one: every line of letters, lower-cased.
TEST(WordSet, TheSystemsDictionary) {
  std::ifstream in("/usr/share/dict/words", std::ios::binary);
  if (!in) GTEST_SKIP() << "no /usr/share/dict/words here";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::set<std::string> expected;
  std::istringstream lines(bytes.str());
  std::vector<std::string> passedOver;
  for (std::string line; std::getline(lines, line);) {
    std::string word;
    // Only the bytes A to Z change, so an accented letter's bytes stay as they are and fail the
    // test for letters below.
    for (char c : line) word += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
      expected.insert(word);
    else
      passedOver.push_back(word);
  }
  gleaner::WordSet set;
  set.Add(bytes.str(), 0);
  // Keeps the test from passing on a nearly empty file.
  EXPECT_GT(expected.size(), 1000u);
  EXPECT_EQ(set.Size(), expected.size());
  for (const std::string& word : expected) ASSERT_TRUE(set.Contains(word)) << word;
  for (const std::string& word : passedOver) ASSERT_FALSE(set.Contains(word)) << word;
}

}  // namespace
