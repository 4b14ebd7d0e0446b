/*
 * These tests run small texts through the word extraction and compare the result, order included,
 * with word lists written out by hand or made by the reference conversion. Most go through
 * Extract, which wraps the lines in a line source; Check holds both the engine and the reference
 * to one table. Others drive the collector, the minimum-length parser and the list merge directly.
 * The collation tests change the process-wide locale, on which the expected order depends, so
 * their fixture puts the C locale back after each test.
 */
#include "app/Conversion.h"
#include "app/conversion/ListMerge.h"

#include <gtest/gtest.h>

#include "reference/ReferenceConversion.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

using Words = std::vector<std::string>;

// Owns its lines, so the views it hands out stay valid for as long as the object lives.
class Lines : public gleaner::LineSource {
 public:
  explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  std::size_t LineCount() const override { return lines_.size(); }
  // at() throws for an index past the end, so a conversion that reads too far fails its test
  // instead of reading stray memory.
  std::string_view Line(std::size_t index) const override { return lines_.at(index); }

 private:
  std::vector<std::string> lines_;
};

// The temporary source lives until the call has returned, and the result holds strings of its own,
// so nothing returned points into the lines.
Words Extract(std::vector<std::string> lines, std::int32_t minimum = 3) {
  return gleaner::ExtractWords(Lines(std::move(lines)), minimum);
}

// One row of a table. The words are compared element by element, so they must be written in the
// expected order and without repeats.
struct Case {
  const char* what;
  std::vector<std::string> lines;
  std::int32_t minimum;
  Words words;
};

// The engine and the reference conversion, each against the table.
void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Extract(c.lines, c.minimum), c.words);
    EXPECT_EQ(reference::ConvertLines(c.lines, c.minimum), c.words) << "the reference";
  }
}

TEST(ExtractWords, WordsAndSeparators) {
  using namespace std::string_literals;
  // Some literals are split because a hex escape takes in every hex digit that follows: "\xc9"
  // joined to "cole" would read the c as part of the number. The s suffix on the NUL case keeps
  // the whole six-byte string, where a plain literal would end at the NUL.
  Check({
      {"short words left out", {"The cat sat on the mat"}, 3, {"cat", "mat", "sat", "the"}},
      {"last word of a line", {"Hello"}, 3, {"hello"}},
      {"case folded, once", {"Apple apple APPLE"}, 3, {"apple"}},
      {"duplicates across lines", {"Word", "WORD", "wOrD word"}, 3, {"word"}},
      {"apostrophe", {"Don't"}, 1, {"don", "t"}},
      {"hyphen", {"e-mail"}, 1, {"e", "mail"}},
      {"digits", {"abc123def"}, 3, {"abc", "def"}},
      {"bytes 0x7b to 0x7f", {"ab{cd|ef}gh~ij\x7fkl"}, 2, {"ab", "cd", "ef", "gh", "ij", "kl"}},
      {"accented letters in UTF-8", {"caf\xc3\xa9 na\xc3\xafve"}, 1, {"caf", "na", "ve"}},
      {"accented letters in Latin-1",
       {"\xc9"
        "cole caf\xe9s"},
       1,
       {"caf", "cole", "s"}},
      {"every byte from 0x80",
       {"\x80"
        "word"
        "\xff"
        "end"
        "\xa0"
        "it"},
       2,
       {"end", "it", "word"}},
      {"NUL bytes", {"wor\0ds"s}, 2, {"ds", "wor"}},
      {"minimum of one", {"a b c a"}, 1, {"a", "b", "c"}},
      {"minimum above every word", {"The cat sat"}, 4, {}},
      {"empty input", {}, 3, {}},
      {"empty lines", {"", "", ""}, 0, {}},
      {"order", {"care car zebra Card ca cat"}, 2, {"ca", "car", "card", "care", "cat", "zebra"}},
  });
}

// Being inside a tag is a single state, not a depth. In "<<x>y" the second '<' changes nothing and
// the first '>' closes the tag, leaving y. The state outlasts a line end, so "see <a" hides
// "href=x" on the next line up to its '>'.
TEST(ExtractWords, Tags) {
  Check({
      {"paragraph", {"<p>Hello</p>"}, 3, {"hello"}},
      {"word before and after a tag", {"<b>bold</b>text"}, 3, {"bold", "text"}},
      {"tag between words", {"Hello<br>World"}, 3, {"hello", "world"}},
      {"tag across lines", {"see <a", "href=x>here"}, 3, {"here", "see"}},
      {"tag across several lines",
       {"one <a", "hidden words", "more hidden", "x>two"},
       3,
       {"one", "two"}},
      {"unclosed '<' hides the rest", {"alpha <beta", "gamma delta", "epsilon"}, 3, {"alpha"}},
      {"'>' outside a tag separates", {"one>two"}, 3, {"one", "two"}},
      {"'<' inside a tag is ignored", {"<a <b> word"}, 3, {"word"}},
      {"word right behind '>'", {"<<x>y"}, 1, {"y"}},
  });
}

TEST(ExtractWords, TagLeftOpenDoesNotReachTheNextConversion) {
  // This conversion ends inside a tag. If that state were kept anywhere outside the call, the next
  // one would lose both of its words.
  EXPECT_EQ(Extract({"text <open"}), (Words{"text"}));
  EXPECT_EQ(Extract({"fresh words"}), (Words{"fresh", "words"}));
}

// The count is asked for before every line, and the lines are read in order, once each.
TEST(ExtractWords, AsksTheCountBeforeEachLine) {
  // Writes down each call in order: "n" for the count, the index for a line. The overridden
  // methods are const, so the fields they change are mutable.
  class Recorded : public gleaner::LineSource {
   public:
    std::size_t LineCount() const override {
      calls_ += "n";
      return 3;
    }
    std::string_view Line(std::size_t index) const override {
      calls_ += std::to_string(index);
      line_ = "word" + std::string(index + 1, 'x');
      return line_;
    }
    const std::string& Calls() const { return calls_; }

   private:
    mutable std::string calls_;
    mutable std::string line_;
  };
  const Recorded lines;
  EXPECT_EQ(gleaner::ExtractWords(lines, 1), (Words{"wordx", "wordxx", "wordxxx"}));
  EXPECT_EQ(lines.Calls(), "n0n1n2n");
}

// Enough lines for many scans of gathered lines, with tags and references cut by line ends:
// the words are those of the reference, which reads one line at a time.
TEST(ExtractWords, ManyLinesAsScannedOneByOne) {
  std::vector<std::string> lines;
  for (int i = 0; i < 30000; ++i) {
    std::string word;
    // Spells i in base 26, lowest digit first: 30 becomes "eb". For 0 the word stays empty.
    for (int n = i; n > 0; n /= 26) word += char('a' + n % 26);
    const std::string forms[] = {
        "Plain " + word + " text",           "open <a " + word,           word + " still hidden",
        "x>" + word + "Shown &am",           "p; and &#x" + word + "e9;", "",
        word + "\tend&amp;" + word + "<br>", "<b>" + word + "</b>",
    };
    lines.push_back(forms[i % 8]);
  }
  for (std::int32_t minimum : {1, 3, 6}) {
    SCOPED_TRACE(minimum);
    const Words expected = reference::ConvertLines(lines, minimum);
    // Guards against an empty comparison: even with a minimum of 6, thousands of words must be
    // left.
    EXPECT_GT(expected.size(), 4000u);
    EXPECT_EQ(Extract(lines, minimum), expected);
    gleaner::WordCollector oneByOne(minimum, {});
    // The collector has to carry an open tag from one ScanLine call to the next, or the hidden
    // lines would add words.
    for (const std::string& line : lines) oneByOne.ScanLine(line);
    EXPECT_EQ(oneByOne.Finish(), expected) << "scanned a line at a time";
  }
}

// A line or a text longer than a chunk is scanned whole, in chunks, on one thread or several.
TEST(WordCollector, TextsLongerThanAChunkAreScannedWhole) {
  std::string line;
  // Builds at least 5000 bytes, far above the chunk size of 64 used below. Letter and length
  // together repeat after 234 words, so the same word turns up in chunks far apart and must still
  // be listed once.
  for (int i = 0; line.size() < 5000; ++i)
    line += "word" + std::string(1 + i % 9, char('a' + i % 26)) + " ";
  const Words expected = reference::ConvertLines({line, "<b", "x>tail"}, 3);
  for (unsigned threads : {1u, 3u}) {
    SCOPED_TRACE(threads);
    gleaner::WordCollector collector(3, {threads, 64});
    collector.ScanLine(line);
    collector.ScanLine("<b");
    collector.ScanLine("x>tail");
    EXPECT_EQ(collector.Finish(), expected);
  }
}

// A form that is not a whole reference is read as plain text. Six hex digits make a reference, but
// "&#xabcdefa;" has seven and leaves the word "xabcdefa". A reference does not continue over a
// line end, so "&am" and "p;" give "am" and "p".
TEST(ExtractWords, CharacterReferences) {
  Check({
      {"named references", {"&amp; &nbsp; &eacute; &quot; &lt;"}, 1, {}},
      {"upper-case names are lower-cased first", {"&AMP; &Eacute; &NBSP;"}, 1, {}},
      {"names with digits", {"&frac12; &sup2;"}, 1, {}},
      {"a reference ends the word before it",
       {"fish&amp;chips AT&amp;T"},
       1,
       {"at", "chips", "fish", "t"}},
      {"decimal", {"&#233;t&#1234567;"}, 1, {"t"}},
      {"hexadecimal", {"&#xE9;t&#XabCdEf;"}, 1, {"t"}},
      {"references are not tags", {"&lt;b&gt;bold"}, 1, {"b", "bold"}},
      {"inside a tag", {"<a title='&amp;x'>y"}, 1, {"y"}},
      {"unknown name", {"&nosuchname; word"}, 1, {"nosuchname", "word"}},
      {"no ';'", {"&amp &eacute"}, 1, {"amp", "eacute"}},
      {"space before the name", {"& amp;"}, 1, {"amp"}},
      {"seven hex digits", {"&#xabcdefa;"}, 1, {"xabcdefa"}},
      {"no hex digit", {"&#x;"}, 1, {"x"}},
      {"split over two lines", {"&am", "p;"}, 1, {"am", "p"}},
  });
}

// Each case shows a fault of taking the rules literally: what the literal reading gives, and
// what the conversion gives instead.
struct Mended {
  const char* what;
  std::vector<std::string> lines;
  std::int32_t minimum;
  // The list that must not come out; it has to differ from the expected words.
  Words literal;
  Words words;
};

TEST(ExtractWords, MendedFaults) {
  const std::vector<Mended> cases = {
      {"a minimum of 0 lets in no empty word", {"a  b", ""}, 0, {"", "a", "b"}, {"a", "b"}},
      {"a negative minimum lets in no empty word", {">x"}, -5, {"", "x"}, {"x"}},
      {"reference names are not words",
       {"Fish &amp; chips&nbsp;&eacute;t&eacute;"},
       3,
       {"amp", "chips", "eacute", "fish", "nbsp"},
       {"chips", "fish"}},
      {"hex references are not words",
       {"caf&#xe9; &#xbad;"},
       2,
       {"bad", "caf", "xbad", "xe"},
       {"caf"}},
  };
  for (const Mended& c : cases) {
    SCOPED_TRACE(c.what);
    const Words words = Extract(c.lines, c.minimum);
    // Also catches a row whose two lists are the same, which would show no difference between the
    // readings.
    EXPECT_NE(words, c.literal);
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(reference::ConvertLines(c.lines, c.minimum), c.words) << "the reference";
  }
}

// Blanks and control bytes before the number are skipped, then one sign may stand directly before
// the digits, and reading stops at the first other character. So "3.9" gives 3, while "- 3" gives
// 0, as does any text here without a number at its start.
TEST(ParseMinimumLength, Texts) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"", 0},
      {"3", 3},
      {"  4 ", 4},
      {"\t\n7\r", 7},
      {"\x01 12\x1f", 12},
      {"4x", 4},
      {"3.9", 3},
      {"+4", 4},
      {"-2", -2},
      {"- 3", 0},
      {"x3", 0},
      {"+", 0},
      {"00012", 12},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(gleaner::ParseMinimumLength(c.text), c.value);
  }
}

TEST(ParseMinimumLength, SaturatesInsteadOfWrapping) {
  // Wrapping 32-bit arithmetic would give 1215752191, 3 and -1215752191.
  EXPECT_EQ(gleaner::ParseMinimumLength("99999999999"), INT_MAX);
  // This is 2 to the power of 32, plus 3. Wrapped, it would look like an ordinary minimum of 3.
  EXPECT_EQ(gleaner::ParseMinimumLength("4294967299"), INT_MAX);
  // One more than the largest 32-bit value, the first number that has to saturate.
  EXPECT_EQ(gleaner::ParseMinimumLength("2147483648"), INT_MAX);
  EXPECT_EQ(gleaner::ParseMinimumLength("-99999999999"), INT_MIN);
  // At the largest minimum no word is long enough; a wrapped 3 would let both through.
  EXPECT_EQ(Extract({"cat horse"}, gleaner::ParseMinimumLength("4294967299")), Words{});
  EXPECT_EQ(Extract({"cat horse"}, gleaner::ParseMinimumLength("-4294967299")),
            (Words{"cat", "horse"}));
}

// The order follows the collation of LC_COLLATE. Locales other than C are built into a
// temporary folder; where that cannot be done here, those cases are skipped.
class Collation : public ::testing::Test {
 protected:
  // Runs once before the tests of the suite. LOCPATH is set after the locales are built, so that
  // later setlocale calls look in this folder.
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("conversion-locales-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    for (const char* name : {"en_US", "da_DK"}) {
      const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 '" +
                                  (folder_ / (std::string(name) + ".UTF-8")).string() +
                                  "' >/dev/null 2>&1";
      // The status decides nothing here: a locale that was not built shows itself when setlocale
      // returns null in a test.
      [[maybe_unused]] const int status = std::system(command.c_str());
    }
    ::setenv("LOCPATH", folder_.c_str(), 1);
  }
  static void TearDownTestSuite() {
    // Leaves the built locale before its folder is removed.
    std::setlocale(LC_COLLATE, "C");
    ::unsetenv("LOCPATH");
    std::filesystem::remove_all(folder_);
  }
  // Runs after failed and skipped tests too, so a Danish order cannot leak into the tests that
  // follow.
  void TearDown() override { std::setlocale(LC_COLLATE, "C"); }

  // Sorts by whatever locale is in force at the time of the call, so set the locale first.
  static Words SortedByStrcoll(Words words) {
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
      return std::strcoll(a.c_str(), b.c_str()) < 0;
    });
    return words;
  }

  static inline std::filesystem::path folder_;
};

TEST_F(Collation, OrderIsTheLocalesOrder) {
  const std::vector<std::string> text = {"aabenraa zebra abe aal car card care cab chat czar",
                                         "hus hav ost ole aa z zz ca"};
  std::string missing;
  for (const char* locale : {"C", "en_US.UTF-8", "da_DK.UTF-8"}) {
    SCOPED_TRACE(locale);
    if (std::setlocale(LC_COLLATE, locale) == nullptr) {
      missing += std::string(" ") + locale;
      // Goes on to the next locale, since skipping here would end the test before the others are
      // checked. The skip is reported after the loop.
      continue;
    }
    const Words words = Extract(text, 1);
    // The expected list is made from the result itself, so this checks the order alone. The count
    // below shows that no word was lost.
    EXPECT_EQ(words, SortedByStrcoll(words));
    EXPECT_EQ(words.size(), 18u);
  }
  if (!missing.empty()) GTEST_SKIP() << "locales that cannot be built here:" << missing;
}

TEST_F(Collation, DanishPutsAaAfterZ) {
  if (std::setlocale(LC_COLLATE, "da_DK.UTF-8") == nullptr)
    GTEST_SKIP() << "the da_DK locale cannot be built here";
  EXPECT_EQ(Extract({"aabenraa zebra abe"}), (Words{"abe", "zebra", "aabenraa"}));
  // Only the locale changes between the two conversions of the same text, so the order must be
  // taken from the locale at each call and not remembered.
  std::setlocale(LC_COLLATE, "C");
  EXPECT_EQ(Extract({"aabenraa zebra abe"}), (Words{"aabenraa", "abe", "zebra"}));
}

// Counted lists and merged lists keep the locale's order too: lists in the Danish order are in
// order for a Danish merge, and not for one in C.
TEST_F(Collation, CountsAndMergesFollowTheLocale) {
  if (std::setlocale(LC_COLLATE, "da_DK.UTF-8") == nullptr)
    GTEST_SKIP() << "the da_DK locale cannot be built here";
  gleaner::WordCollector::Options options{2};
  options.counts = true;
  gleaner::WordCollector collector(2, options);
  collector.ScanLine("aabenraa zebra abe zebra");
  EXPECT_EQ(collector.FinishList().Format("\n"), "abe\t1\nzebra\t2\naabenraa\t1\n");

  const std::vector<std::string> lists = {"abe\nzebra\naabenraa\n", "car\nhus\naa\n"};
  // Writes the lists to files, merges them under the current locale, returns the words and reports
  // through inOrder which lists were found in order.
  const auto merged = [&](std::vector<bool>& inOrder) {
    std::vector<FILE*> files;
    std::vector<int> fds;
    for (const std::string& list : lists) {
      files.push_back(std::tmpfile());
      std::fputs(list.c_str(), files.back());
      // The merge reads through the descriptor, past the stdio buffer, so the text must have
      // reached the file.
      std::fflush(files.back());
      fds.push_back(::fileno(files.back()));
    }
    gleaner::ListMerge merge(fds);
    merge.Check(2);
    inOrder = {merge.InOrder(0), merge.InOrder(1)};
    Words words;
    merge.Merge([&](gleaner::WordList& part) {
      // Copies each word, since the views belong to the part.
      for (std::string_view word : part) words.emplace_back(word);
    });
    // Closing a file also closes its descriptor, so this waits until the merge is done.
    for (FILE* file : files) std::fclose(file);
    return words;
  };
  std::vector<bool> inOrder;
  const Words danish = merged(inOrder);
  EXPECT_EQ(danish, SortedByStrcoll({"aa", "aabenraa", "abe", "car", "hus", "zebra"}));
  // A check that does not lean on strcoll: in C order the last word would be "zebra".
  EXPECT_EQ(danish.back(), "aabenraa");
  EXPECT_EQ(inOrder, (std::vector<bool>{true, true}));
  std::setlocale(LC_COLLATE, "C");
  // Both lists are now out of order, "aabenraa" after "zebra" and "aa" after "hus", yet the union
  // is complete and sorted.
  EXPECT_EQ(merged(inOrder), (Words{"aa", "aabenraa", "abe", "car", "hus", "zebra"}));
  EXPECT_EQ(inOrder, (std::vector<bool>{false, false}));
}

}  // namespace
