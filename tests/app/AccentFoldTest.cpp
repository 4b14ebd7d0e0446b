// Folding accented letters before the scan: the words of files, each decided to be UTF-8 or
// Windows-1252 as a whole, on one thread and on several, against the reference's folding.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/Conversion.h"
#include "app/conversion/AccentFold.h"
#include "reference/ReferenceConversion.h"

namespace {

using Words = std::vector<std::string>;

// Texts written to temporary files, which go when it does.
class Files {
 public:
  gleaner::WordCollector::InputFile Add(std::string_view bytes) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fflush(file);
    files_.emplace_back(file, &std::fclose);
    return {::fileno(file), bytes.size()};
  }

 private:
  std::vector<std::unique_ptr<std::FILE, int (*)(std::FILE*)>> files_;
};

struct Scan {
  unsigned threads = 1;
  std::size_t chunkSize = std::size_t{1} << 20;
  bool fold = true;
};

Words Collect(const std::vector<std::string>& inputs, const Scan& scan, std::int32_t minimum = 3) {
  Files files;
  std::vector<gleaner::WordCollector::InputFile> open;
  for (const std::string& input : inputs) open.push_back(files.Add(input));
  gleaner::WordCollector::Options options{scan.threads, scan.chunkSize};
  options.foldAccents = scan.fold;
  gleaner::WordCollector collector(minimum, options);
  collector.ScanFiles(open);
  return collector.Finish();
}

Words ReferenceWords(const std::vector<std::string>& inputs, std::int32_t minimum = 3) {
  std::vector<std::string> folded;
  for (const std::string& input : inputs) folded.push_back(reference::Fold(input));
  return reference::Convert({folded.begin(), folded.end()}, minimum);
}

struct Case {
  const char* name;
  std::string input;
  Words folded;  // with the option
  Words plain;   // without it, as ever
};

TEST(FoldAccents, Words) {
  const Case cases[] = {
      {"UTF-8",
       "caf\xc3\xa9 Stra\xc3\x9f"
       "e \xc3\x86sop \xc5\x93uvre S\xc3\xb8ren \xc5\x81\xc3\xb3"
       "d\xc5\xba "
       "\xc4\xb1rmak Espa\xc3\xb1"
       "a",
       {"aesop", "cafe", "espana", "irmak", "lodz", "oeuvre", "soren", "strasse"},
       {"caf", "espa", "ren", "rmak", "sop", "stra", "uvre"}},
      {"UTF-8, a combining mark", "nai\xcc\x88ve", {"naive"}, {"nai"}},
      {"UTF-8, ligatures", "\xef\xac\x81le \xc3\xbeorn", {"file", "thorn"}, {"orn"}},
      {"Windows-1252",
       "caf\xe9 Stra\xdf"
       "e \x9cuvre na\xefve \xc6sop",
       {"aesop", "cafe", "naive", "oeuvre", "strasse"},
       {"caf", "sop", "stra", "uvre"}},
      // One byte that is no UTF-8 makes the whole file Windows-1252: é as two characters, Ã
      // and ©, the first a letter and the second none.
      {"invalid UTF-8", "caf\xc3\xa9 na\xefve", {"cafa", "naive"}, {"caf"}},
      {"a sequence cut short at the end", "caf\xc3\xa9 fin\xc3", {"cafa", "fina"}, {"caf", "fin"}},
      {"references",
       "caf&eacute;s &#233;cole &#xE9;t&Eacute; &szlig;tra &AElig;on",
       {"aeon", "cafes", "ecole", "ete", "sstra"},
       {"caf", "cole", "tra"}},
      {"references of no letter stay markup",
       "it&amp;eacute; a&nbsp;bcd &#8482;tm",
       {"bcd", "eacute"},
       {"bcd", "eacute"}},
      {"other scripts",
       "\xce\xb1\xce\xb2\xce\xb3 \xd0\xbc\xd0\xb8\xd1\x80 abc\xe2\x84\xa2"
       "def",
       {"abc", "def"},
       {"abc", "def"}},
      {"tags", "<p title=\"\xc3\xa9t\xc3\xa9\">caf\xc3\xa9</p>", {"cafe"}, {"caf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Collect({c.input}, {}), c.folded);
    EXPECT_EQ(Collect({c.input}, {.fold = false}), c.plain);
    EXPECT_EQ(ReferenceWords({c.input}), c.folded) << "the reference disagrees with the case";
  }
}

// The references of letters fold only with the option: the plain list is as ever.
TEST(FoldAccents, ReferencesAreMarkupWithoutTheOption) {
  const std::string page = "&eacute;t&eacute; caf&#233; &#xE9;cole";
  EXPECT_EQ(Collect({page}, {.fold = false}, 1), (Words{"caf", "cole", "t"}));
  EXPECT_EQ(Collect({page}, {}, 1), (Words{"cafe", "ecole", "ete"}));
}

// Each file is decided on its own, and as a whole: a byte that is no UTF-8 far from a letter
// in UTF-8, in another chunk, still makes that letter Windows-1252.
TEST(FoldAccents, EachFileIsDecidedAsAWhole) {
  std::string late = "caf\xc3\xa9 ";
  late += std::string(5000, 'x') + " na\xefve";
  for (const Scan& scan : {Scan{1, 16}, Scan{4, 16}, Scan{4, 1 << 20}}) {
    SCOPED_TRACE(testing::Message() << scan.threads << " threads, chunks of " << scan.chunkSize);
    const Words words = Collect({"caf\xc3\xa9", late, "caf\xe9 cr\xc3\xa8me"}, scan);
    EXPECT_EQ(words, (Words{"cafa", "cafe", "cra", "naive", std::string(5000, 'x')}));
  }
}

// Random texts of UTF-8 letters and others, references, tags and invalid bytes: on any number of
// threads and chunks of any size, the words are the reference's, so that no letter, sequence or
// reference is cut where the text is divided.
TEST(FoldAccents, AgreesWithTheReferenceWhereverTheTextIsCut) {
  const std::vector<std::string> pieces = {"a",
                                           "e",
                                           "Z",
                                           "q",
                                           " ",
                                           "\n",
                                           "-",
                                           "'",
                                           "<",
                                           ">",
                                           "&",
                                           ";",
                                           "#",
                                           "1",
                                           "\xc3\xa9",
                                           "\xc3\x89",
                                           "\xc3\xb1",
                                           "\xc3\x9f",
                                           "\xc3\xa6",
                                           "\xc5\x93",
                                           "\xc3\xb8",
                                           "\xc5\x82",
                                           "\xc4\xb1",
                                           "\xc3\xbc",
                                           "\xcc\x81",
                                           "\xce\xb1",
                                           "\xd0\xb6",
                                           "\xe2\x80\x94",
                                           "\xef\xac\x81",
                                           "&eacute;",
                                           "&#233;",
                                           "&#xdf;",
                                           "&amp;",
                                           "&Oslash;",
                                           "&#945;"};
  std::mt19937 random(23);
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> inputs(1 + round % 3);
    for (std::string& input : inputs) {
      const std::size_t count = 50 + random() % 400;
      for (std::size_t i = 0; i < count; ++i) input += pieces[random() % pieces.size()];
      // Some inputs are Windows-1252: a byte that is no UTF-8 anywhere in them.
      if (random() % 3 == 0) input.insert(random() % input.size(), "\xe9");
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    const Words expected = ReferenceWords(inputs, 2);
    for (const Scan& scan : {Scan{1, 1 << 20}, Scan{1, 7}, Scan{4, 5}, Scan{3, 64}})
      ASSERT_EQ(Collect(inputs, scan, 2), expected)
          << scan.threads << " threads, chunks of " << scan.chunkSize;
  }
}

// A random run of letters, accented letters, other characters and references, with no ASCII
// byte in it that a folding scan may cut at.
std::string LongRun(std::mt19937& random, std::size_t size) {
  const std::vector<std::string> pieces = {"a",
                                           "Z",
                                           "q",
                                           "1",
                                           "#",
                                           ";",
                                           "&",
                                           "\xc3\xa9",
                                           "\xc3\x9f",
                                           "\xc5\x93",
                                           "\xcc\x81",
                                           "\xce\xb1",
                                           "\xe2\x82\xac",
                                           "&eacute;",
                                           "&#233;",
                                           "&amp;",
                                           "&#xdf;",
                                           "&aacute"};
  std::string run;
  while (run.size() < size) run += pieces[random() % pieces.size()];
  return run;
}

// A run with no place to cut far longer than a chunk is read a piece at a time, each piece
// folded and scanned on its own; the words are those of the whole, whether the run is one long
// word, many words, inside a tag or in a Windows-1252 file.
TEST(FoldAccents, ARunLongerThanAChunkIsScannedInPieces) {
  std::mt19937 random(5);
  std::string longWord;
  for (int i = 0; i < 30000; ++i) longWord += "\xc3\xa9";
  const std::string run = LongRun(random, 200000);
  std::string ampersands;
  for (int i = 0; i < 20000; ++i) ampersands += "&&ab&eacute";
  const Case cases[] = {
      {"one long word",
       "caf\xc3\xa9 " + longWord + "s end",
       {"cafe", std::string(30000, 'e') + "s", "end"},
       {}},
      {"many words", "start " + run + " end", {}, {}},
      {"inside a tag", "start <p " + run + "> end <" + run, {}, {}},
      {"Windows-1252", "na\xefve " + run + " end", {}, {}},
      {"an ampersand in every few bytes", "x " + ampersands + " y", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Words expected = ReferenceWords({c.input});
    if (!c.folded.empty()) {
      EXPECT_EQ(expected, c.folded) << "the reference disagrees with the case";
    }
    for (const Scan& scan : {Scan{1, 4096}, Scan{4, 4096}, Scan{3, 5000}, Scan{2, 1 << 20}})
      EXPECT_EQ(Collect({c.input}, scan), expected)
          << scan.threads << " threads, chunks of " << scan.chunkSize;
  }
}

// The pieces of a run: each at most the piece's size, together the run up to its first byte
// that cuts, each valid UTF-8 as the run is, and folded one by one as the run is folded whole,
// in either encoding.
TEST(FoldAccents, ARunIsReadInPiecesThatFoldAsItDoes) {
  using gleaner::conversion::FoldText;
  using gleaner::conversion::TextEncoding;
  std::mt19937 random(7);
  const std::string run = LongRun(random, 300000);
  Files files;
  const gleaner::WordCollector::InputFile file = files.Add("ab" + run + " after");
  gleaner::conversion::FoldRun pieces(file.fd, 2, 4096);
  std::string joined;
  std::string foldedUtf8;
  std::string folded1252;
  std::string out;
  std::size_t count = 0;
  for (std::string_view piece; pieces.Next(piece); ++count) {
    ASSERT_LE(piece.size(), 4096u);
    ASSERT_TRUE(gleaner::conversion::IsValidUtf8(piece)) << "piece " << count;
    joined += piece;
    foldedUtf8 += FoldText(piece, TextEncoding::kUtf8, out);
    folded1252 += FoldText(piece, TextEncoding::kWindows1252, out);
  }
  EXPECT_EQ(joined, run);
  EXPECT_EQ(pieces.Length(), run.size());
  EXPECT_GT(count, run.size() / 4096);
  EXPECT_EQ(foldedUtf8, FoldText(run, TextEncoding::kUtf8, out));
  EXPECT_EQ(folded1252, FoldText(run, TextEncoding::kWindows1252, out));
}

// ASCII text, which the scan folds without looking for other bytes, folds its references as
// either encoding does.
TEST(FoldAccents, AsciiTextFoldsItsReferencesAsEitherEncoding) {
  using gleaner::conversion::TextEncoding;
  const std::string text =
      "caf&eacute; &amp;eacute; &#233;t&#xE9; &#65;B &AElig;on &eacute &nbsp;x &#8482; &&szlig;";
  std::string out;
  const std::string ascii(gleaner::conversion::FoldText(text, TextEncoding::kAscii, out));
  EXPECT_EQ(ascii, "cafe &amp;eacute; ete aB aeon &eacute &nbsp;x &#8482; &ss");
  EXPECT_EQ(ascii, gleaner::conversion::FoldText(text, TextEncoding::kUtf8, out));
  EXPECT_EQ(ascii, gleaner::conversion::FoldText(text, TextEncoding::kWindows1252, out));
  std::string inPlace = text;
  EXPECT_EQ(gleaner::conversion::FoldAsciiInPlace(inPlace.data(), inPlace.size()), ascii);
}

// A text without a byte from 0x80 up or a reference of a letter folds to itself, in place.
TEST(FoldAccents, TextWithNothingToFoldIsPassedThrough) {
  std::string out;
  const std::string text = "plain <b>text</b> &amp; more";
  EXPECT_EQ(
      gleaner::conversion::FoldText(text, gleaner::conversion::TextEncoding::kUtf8, out).data(),
      text.data());
}

}  // namespace
