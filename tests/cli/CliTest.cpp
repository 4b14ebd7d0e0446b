// gleaner-cli end to end: the built program run through the shell, as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "fixtures/Archives.h"
#include "fixtures/LongWords.h"
#include "fuzz/RandomText.h"
#include "reference/ReferenceConversion.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Filter;
using fixtures::Format;
using fixtures::Make;

// What one run left behind: the exit status, and the whole of standard output and standard error
// byte for byte, so that line ends are compared too.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// Gives each test a new folder through which files and results pass: Write puts the inputs there,
// Run works inside it, and Read fetches what was written. Names are relative to it, which is why
// the expected messages hold short names such as 'in.txt'.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the six X's, so pattern must be a string that can
    // change, and folder_ is taken from it only after the call has succeeded.
    std::string pattern = (fs::temp_directory_path() / "gleaner-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // Binary mode keeps CR LF as given, and an earlier file of that name is replaced. The stream is
  // a temporary, closed at the end of the statement, so the bytes are in the file before the next
  // run starts.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as the empty string, so a test that must tell a missing
  // file from an empty one asks fs::exists.
  std::string Read(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Runs "gleaner-cli ARGS" in the test's folder; ARGS may hold shell redirections and pipes
  // are written around it as "PREFIX gleaner-cli ARGS".
  Result Run(const std::string& args, const std::string& prefix = "") const {
    // With "cat in.txt | " as prefix the command is: cd 'FOLDER' && cat in.txt | 'PROGRAM' ARGS
    // >.out 2>.err. The redirections come last and so belong to the program, not to cat. A limit
    // set by ulimit in the prefix holds for this shell and what it starts, and ends with it.
    const std::string command = "cd '" + folder_.string() + "' && " + prefix +
                                "'" GLEANER_CLI "' " + args + " >.out 2>.err";
    const int status = std::system(command.c_str());
    // In a pipe the shell reports the status of the last command, here the program's. A shell that
    // did not exit normally gives -1, which no test expects.
    Result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(".out"), Read(".err")};
    fs::remove(PathOf(".out"));
    fs::remove(PathOf(".err"));
    return result;
  }

  // Each command line succeeds, says nothing on standard error and writes `out`.
  struct Written {
    // Both pointers are borrowed: a text passed through c_str() must outlive the call of
    // ExpectWritten.
    const char* args;
    const char* out;
  };
  void ExpectWritten(std::initializer_list<Written> cases) const {
    for (const Written& c : cases) {
      // The trace puts the command line into a failure's message; without it, the failures of a
      // whole table would point at the same few checks.
      SCOPED_TRACE(c.args);
      const Result result = Run(c.args);
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.out, c.out);
    }
  }
  // Each command line fails with `status` and the one message `err`, and writes nothing, to
  // standard output or to out.txt.
  struct Refused {
    const char* args;
    int status;
    const char* err;
  };
  void ExpectRefused(std::initializer_list<Refused> cases) const {
    for (const Refused& c : cases) {
      SCOPED_TRACE(c.args);
      const Result result = Run(c.args);
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(result.err, c.err);
      EXPECT_EQ(result.out, "");
      // Callers must not create out.txt themselves before this, or the check fails whatever the
      // program does.
      EXPECT_FALSE(fs::exists(PathOf("out.txt")));
    }
  }

  fs::path folder_;
};

TEST_F(Cli, StandardInputToStandardOutput) {
  // 'on' falls short of the default minimum of three letters, the tags and the reference add
  // nothing, and 'the' is listed once although the text has it twice.
  Write("in.txt", "The cat sat on the mat\n<p>Hello</p> &amp;\n");
  const Result result = Run("< in.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "cat\r\nhello\r\nmat\r\nsat\r\nthe\r\n");
  EXPECT_EQ(result.err, "");
  // Without a file name, and with '-' in its place, the program reads the pipe.
  EXPECT_EQ(Run("", "cat in.txt | ").out, result.out);
  EXPECT_EQ(Run("-", "cat in.txt | ").out, result.out);
}

TEST_F(Cli, Options) {
  // The apostrophe, the hyphen and the blanks split this into don, t, e, mail, a and cat; the
  // minimum decides which of the six are listed.
  Write("in.txt", "Don't e-mail a cat\n");
  // The value of -m is read leniently: ' 4x' counts as 4, an empty value or -7 keeps the six
  // words, and 99999999999, beyond 32 bits, keeps none and is still no error. --max is strict
  // about such values.
  ExpectWritten({
      {"in.txt", "cat\r\ndon\r\nmail\r\n"},
      {"-m 1 in.txt", "a\r\ncat\r\ndon\r\ne\r\nmail\r\nt\r\n"},
      {"-m1 in.txt", "a\r\ncat\r\ndon\r\ne\r\nmail\r\nt\r\n"},
      {"--min=4 in.txt", "mail\r\n"},
      {"--min ' 4x' in.txt", "mail\r\n"},
      {"--min -7 in.txt", "a\r\ncat\r\ndon\r\ne\r\nmail\r\nt\r\n"},
      {"--min 99999999999 in.txt", ""},
      {"--lf in.txt", "cat\ndon\nmail\n"},
      {"-j 3 in.txt", "cat\r\ndon\r\nmail\r\n"},
      {"--threads=1 in.txt", "cat\r\ndon\r\nmail\r\n"},
      {"-- in.txt", "cat\r\ndon\r\nmail\r\n"},
      {"in.txt -m 1 --lf", "a\ncat\ndon\ne\nmail\nt\n"},  // options after the files
      {"--min= in.txt", "a\r\ncat\r\ndon\r\ne\r\nmail\r\nt\r\n"},
      {"-m '' in.txt", "a\r\ncat\r\ndon\r\ne\r\nmail\r\nt\r\n"},
  });
  EXPECT_EQ(Run("--version").out, "gleaner-cli " GLEANER_VERSION "\n");
  const Result help = Run("--help");
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the start, so this asks whether the help begins with
  // the usage line. The same form serves for messages further down.
  EXPECT_EQ(help.out.rfind("Usage: gleaner-cli [OPTIONS] [FILE...]\n", 0), 0u);
}

TEST_F(Cli, SeveralFilesFeedOneListEachStartingOutsideATag) {
  // The tag left open here must end with its file. Carried over, it would hide epsilon, which
  // comes next from standard input, and then beta, up to the '>' in two.txt.
  Write("one.txt", "alpha <b class=\n");
  // Holds a CR LF, a CR alone and a last line without a break. Outside a tag the '>' is a
  // separator like others.
  Write("two.txt", "beta> gamma\r\nalpha\rdelta");
  Write("three.txt", "epsilon");
  const Result result = Run("one.txt - two.txt", "cat three.txt | ");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "alpha\r\nbeta\r\ndelta\r\nepsilon\r\ngamma\r\n");
}

// Folding reaches every kind of input: a file, standard input, a compressed text and the
// members of an archive, each decided to be UTF-8 or Windows-1252 on its own.
TEST_F(Cli, FoldAccentsInEveryKindOfInput) {
  // The literal is split after \x9f because the e that follows is a hex digit and would be read as
  // part of the escape.
  const std::string utf8 =
      "caf\xc3\xa9 Stra\xc3\x9f"
      "e <b>na\xc3\xafve</b>\n";
  // In UTF-8 the byte 0xE6 needs continuation bytes, and 'o' is none, so this text is taken as
  // Windows-1252, where 0x9C is the ligature oe. The two references fold as well, which makes
  // deja.
  const std::string windows1252 = "\xe6on \x9cuvre d&eacute;j&agrave;\n";
  Write("utf8.txt", utf8);
  Write("text.gz", Make(Format::kRaw, Filter::kGzip, {{"text", windows1252}}));
  Write("both.tar", Make(Format::kTar, Filter::kNone, {{"a", utf8}, {"b", windows1252}}));
  const char* const words = "aeon\ncafe\ndeja\nnaive\noeuvre\nstrasse\n";
  // The last case shows what folding changes: without it the accented bytes separate words, which
  // leaves caf, stra and uvre, while na, ve, on and the single letters are too short.
  ExpectWritten({{"--lf --fold-accents utf8.txt text.gz", words},
                 {"--lf --fold-accents both.tar", words},
                 {"--lf --fold-accents - text.gz < utf8.txt", words},
                 {"--lf utf8.txt text.gz", "caf\nstra\nuvre\n"}});
}

TEST_F(Cli, OutputFile) {
  Write("in.txt", "Words for the file\n");
  // Blanks around the name are dropped, so the file is found as out.txt below.
  const Result result = Run("-o ' out.txt ' in.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Read("out.txt"), "file\r\nfor\r\nthe\r\nwords\r\n");
  // The new list has 19 bytes and the one already there 23, so a file not cut to its new length
  // would show the old tail.
  EXPECT_EQ(Run("--output=out.txt --lf in.txt").status, 0);
  EXPECT_EQ(Read("out.txt"), "file\nfor\nthe\nwords\n");
}

// Many threads on an input large enough to be divided give the one-thread list.
TEST_F(Cli, ThreadsAgree) {
  std::string text;
  // Each round gives a number inside a tag, a word ended by digits, a reference between two words,
  // an LF, up to four letters q and a lone CR, so a division between threads may fall inside a
  // tag, a reference or a word.
  for (int i = 0; text.size() < (std::size_t{5} << 20); ++i)
    text += "<tag attr=" + std::to_string(i % 97) + ">Word" + std::string(1, char('a' + i % 26)) +
            std::to_string(i) + " sample&amp;text line\n" + std::string(i % 5, 'q') + "\r";
  Write("big.txt", text);
  const Result one = Run("-j 1 big.txt");
  ASSERT_EQ(one.status, 0);
  // Equal lists could be wrong together, so the one-thread list is checked by itself: worda must
  // be there, and amp, the inside of a reference, must not.
  EXPECT_NE(one.out.find("worda\r\n"), std::string::npos);
  EXPECT_EQ(one.out.find("amp\r\n"), std::string::npos);
  EXPECT_EQ(Run("-j 8 big.txt").out, one.out);
  EXPECT_EQ(Run("-j 8", "cat big.txt | ").out, one.out);
}

// Status 2 goes with a file that cannot be opened, created or written, status 1 with a command
// line that is not understood; the latter adds a second line that points to --help.
TEST_F(Cli, FailuresGiveOneLineAndWriteNothing) {
  Write("in.txt", "some words\n");
  Write("list.txt", "apple\nbee\n");
  fs::create_directory(PathOf("folder"));
  // 18446744073709551616 is 2 to the 64th, one more than a 64-bit count holds. After "--" the
  // argument -m is a file name, hence status 2. In the printf cases the shell makes the bytes:
  // \302\233 is one control character of two bytes and shows as one '?', and the lone byte \351,
  // which is not UTF-8, shows as one too.
  ExpectRefused({
      {"missing.txt -o out.txt", 2,
       "gleaner-cli: cannot open 'missing.txt': No such file or directory\n"},
      {"in.txt folder -o out.txt", 2, "gleaner-cli: cannot open 'folder': Is a directory\n"},
      {"in.txt -o nowhere/out.txt", 2,
       "gleaner-cli: cannot create 'nowhere/out.txt': No such file or directory\n"},
      {"in.txt -o folder", 2, "gleaner-cli: cannot create 'folder': Is a directory\n"},
      {"--bogus in.txt", 1,
       "gleaner-cli: unknown option '--bogus'\nTry 'gleaner-cli --help' for more information.\n"},
      {"-j 0 in.txt", 1,
       "gleaner-cli: invalid thread count '0'\nTry 'gleaner-cli --help' for more information.\n"},
      {"in.txt -m", 1,
       "gleaner-cli: option '-m' needs a value\nTry 'gleaner-cli --help' for more information.\n"},
      {"in.txt --min", 1,
       "gleaner-cli: option '--min' needs a value\nTry 'gleaner-cli --help' for more "
       "information.\n"},
      {"--mi 4 in.txt", 1,  // a long option is known by its whole name
       "gleaner-cli: unknown option '--mi'\nTry 'gleaner-cli --help' for more information.\n"},
      {"-xyz in.txt", 1,
       "gleaner-cli: unknown option '-xyz'\nTry 'gleaner-cli --help' for more information.\n"},
      {"--lf=1 in.txt", 1,
       "gleaner-cli: unknown option '--lf=1'\nTry 'gleaner-cli --help' for more information.\n"},
      {"--threads= in.txt", 1,
       "gleaner-cli: invalid thread count ''\nTry 'gleaner-cli --help' for more information.\n"},
      {"-j 12345 in.txt", 1,
       "gleaner-cli: invalid thread count '12345'\nTry 'gleaner-cli --help' for more "
       "information.\n"},
      {"in.txt -- -m", 2, "gleaner-cli: cannot open '-m': No such file or directory\n"},
      {"--min-count x in.txt", 1,
       "gleaner-cli: invalid count 'x'\nTry 'gleaner-cli --help' for more information.\n"},
      {"--min-count -1 in.txt", 1,
       "gleaner-cli: invalid count '-1'\nTry 'gleaner-cli --help' for more information.\n"},
      {"--min-count 18446744073709551616 in.txt", 1,
       "gleaner-cli: invalid count '18446744073709551616'\nTry 'gleaner-cli --help' for more "
       "information.\n"},
      {"--sort size in.txt", 1,
       "gleaner-cli: invalid order 'size' (word or count)\nTry 'gleaner-cli --help' for more "
       "information.\n"},
      {"--sort in.txt", 1,
       "gleaner-cli: invalid order 'in.txt' (word or count)\nTry 'gleaner-cli --help' for more "
       "information.\n"},
      {"--counts=1 in.txt", 1,
       "gleaner-cli: unknown option '--counts=1'\nTry 'gleaner-cli --help' for more "
       "information.\n"},
      // A name's control characters, and bytes that are not UTF-8, are shown as '?'.
      {"\"$(printf 'new\\nline.txt')\"", 2,
       "gleaner-cli: cannot open 'new?line.txt': No such file or directory\n"},
      {"\"$(printf 'red\\033[31m.txt')\"", 2,
       "gleaner-cli: cannot open 'red?[31m.txt': No such file or directory\n"},
      {"\"$(printf 'c1\\302\\2332J.txt')\"", 2,
       "gleaner-cli: cannot open 'c1?2J.txt': No such file or directory\n"},
      {"\"$(printf 'latin\\351.txt')\"", 2,
       "gleaner-cli: cannot open 'latin?.txt': No such file or directory\n"},
      {"in.txt -o \"$(printf 'no\\033[2Jwhere/out.txt')\"", 2,
       "gleaner-cli: cannot create 'no?[2Jwhere/out.txt': No such file or directory\n"},
      // A full disk is told as such.
      {"in.txt -o /dev/full", 2,
       "gleaner-cli: cannot write '/dev/full': No space left on device\n"},
      {"--merge list.txt -o /dev/full", 2,
       "gleaner-cli: cannot write '/dev/full': No space left on device\n"},
  });
}

// Memory that runs out is told with the input being read: here a word of 400 MB, compressed,
// under a limit of 200 MB.
TEST_F(Cli, OutOfMemoryNamesTheInputBeingRead) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
  // gzip members one after another hold their texts one after another.
  const std::string member =
      Make(Format::kRaw, Filter::kGzip, {{"text", std::string(1 << 20, 'a')}});
  std::string word;
  // 400 copies of a member that holds 1 MiB of the letter a unpack to 400 MiB without a separator,
  // so the word cannot be finished before the input ends, while the file itself stays small.
  for (int i = 0; i < 400; ++i) word += member;
  Write("word.gz", word);
  Write("lists.tar", Make(Format::kTar, Filter::kNone, {{"word.gz", word}}));
  const struct {
    const char* args;
    const char* prefix;
    const char* err;
  } cases[] = {
      {"-j 1 word.gz", "", "gleaner-cli: out of memory while reading 'word.gz'\n"},
      {"-j 1", "cat word.gz | ", "gleaner-cli: out of memory while reading standard input\n"},
      {"-j 1 lists.tar", "", "gleaner-cli: out of memory while reading 'lists.tar': word.gz\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // ulimit -v counts in units of 1024 bytes. Set in the shell, it binds cat as well as the
    // program.
    const Result result = Run(c.args, std::string("ulimit -v 200000 && ") + c.prefix);
    // Status 2 shows that the program ended by itself; one killed by a signal would give another
    // status and no such message.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

// Compressed files and archives are known by their content, on standard input too; every file
// of an archive starts outside a tag.
TEST_F(Cli, CompressedFilesAndArchives) {
  const std::string text = "The cat sat on the mat\n<p>Hello</p> &amp;\n";
  const std::string words = "cat\nhello\nmat\nsat\nthe\n";
  // alpha ends two.txt without a line break and Epsilon starts three.txt: read as one stream they
  // would give alphaepsilon. The tag left open in one.txt would hide beta in the same way.
  const std::vector<fixtures::Member> members = {{"one.txt", "alpha <b class=\n"},
                                                 {"docs/", "", true},
                                                 {"docs/two.txt", "beta> gamma\r\nalpha"},
                                                 {"three.txt", "Epsilon"}};
  const std::string memberWords = "alpha\nbeta\nepsilon\ngamma\n";
  // out points into words and memberWords, which live as long as the test. In sparse.tar the
  // second piece starts at 10 x 2^40 and is six bytes long, so the size given is that offset plus
  // 6.
  const struct {
    const char* name;
    std::string bytes;
    const char* out;
  } cases[] = {
      {"text.gz", Make(Format::kRaw, Filter::kGzip, {{"text", text}}), words.c_str()},
      {"text.bz2", Make(Format::kRaw, Filter::kBzip2, {{"text", text}}), words.c_str()},
      {"text.xz", Make(Format::kRaw, Filter::kXz, {{"text", text}}), words.c_str()},
      {"text.zst", Make(Format::kRaw, Filter::kZstd, {{"text", text}}), words.c_str()},
      {"corpus.tar", Make(Format::kTar, Filter::kNone, members), memberWords.c_str()},
      {"corpus.tar.gz", Make(Format::kTar, Filter::kGzip, members), memberWords.c_str()},
      {"corpus.tar.xz", Make(Format::kTar, Filter::kXz, members), memberWords.c_str()},
      {"corpus.tar.zst", Make(Format::kTar, Filter::kZstd, members), memberWords.c_str()},
      {"corpus.tar.bz2", Make(Format::kTar, Filter::kBzip2, members), memberWords.c_str()},
      {"corpus.zip", Make(Format::kZip, Filter::kNone, members), memberWords.c_str()},
      {"stored.zip", Make(Format::kStoredZip, Filter::kNone, members), memberWords.c_str()},
      {"empty.zip", Make(Format::kZip, Filter::kNone, {}), ""},
      {"empty.tar", Make(Format::kTar, Filter::kNone, {}), ""},
      {"empty.tar.gz", Make(Format::kTar, Filter::kGzip, {}), ""},
      // Known by content, not by name.
      {"notes.txt", Make(Format::kRaw, Filter::kGzip, {{"text", text}}), words.c_str()},
      {"plain.gz", text, words.c_str()},
      // Zero blocks first are text, not an empty tar archive.
      {"zeros.gz", Make(Format::kRaw, Filter::kGzip, {{"text", std::string(1024, '\0') + text}}),
       words.c_str()},
      // A member is read by its content, as a file of its own.
      {"nested.tar",
       Make(Format::kTar, Filter::kNone,
            {{"text.gz", Make(Format::kRaw, Filter::kGzip, {{"text", text}})},
             {"more.tar.zst", Make(Format::kTar, Filter::kZstd, members)}}),
       "alpha\nbeta\ncat\nepsilon\ngamma\nhello\nmat\nsat\nthe\n"},
      // A hole of 10 TB in a sparse member is not read.
      {"sparse.tar",
       fixtures::SparseTar("sparse.txt", {{0, "hello "}, {std::uint64_t{10} << 40, "world\n"}},
                           (std::uint64_t{10} << 40) + 6),
       "hello\nworld\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, c.bytes);
    const std::string name = std::string("'") + c.name + "'";
    // By name and by redirection the program gets a file it can seek in, through cat a pipe it can
    // only read forward. The list must not depend on that, nor on an explicit '-' with one thread.
    for (const auto& [args, prefix] : {std::pair<std::string, std::string>{"--lf " + name, ""},
                                       {"--lf < " + name, ""},
                                       {"--lf", "cat " + name + " | "},
                                       {"--lf -j 1 -", "cat " + name + " | "}}) {
      SCOPED_TRACE(prefix + args);
      const Result result = Run(args, prefix);
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.out, c.out);
    }
  }
  // With plain files, before and after them.
  Write("plain.txt", "Zebra <i");
  // plain.txt is named twice, hence zebra 2, and its open tag must not reach the archive that
  // follows. 'the' is 2 from text.xz alone, alpha 2 from two members of the archive.
  const Result mixed = Run("--lf --counts plain.txt corpus.tar.gz text.xz plain.txt");
  EXPECT_EQ(mixed.status, 0);
  EXPECT_EQ(mixed.out,
            "alpha\t2\nbeta\t1\ncat\t1\nepsilon\t1\ngamma\t1\nhello\t1\nmat\t1\nsat\t1\n"
            "the\t2\nzebra\t2\n");
}

// The list of an input that ends in a word longer than a scan block, right at a multiple of the
// block or of a page, is the reference's: for a file, standard input and the text of an archive,
// on one thread and on several.
TEST_F(Cli, AWordLongerThanABlockThatEndsTheInputIsListed) {
  // The fixed seed makes the texts the same in each run, so a failure can be repeated.
  std::mt19937 random(4096);
  for (std::size_t end : {128, 256, 4096, 65536}) {
    for (std::size_t length : {60, 100, 200}) {
      // Of these sizes only a word of 200 letters that should end at 128 does not fit.
      if (length > end) continue;
      // The word ends either the input itself or the last line of it, with a single LF after it.
      for (const char* after : {"", "\n"}) {
        const std::string text = fixtures::EndingInALongWord(random, end, length, after);
        std::string expected;
        // 3 is the program's default minimum, which holds below because no -m is given.
        for (const std::string& word : reference::Convert({text}, 3)) expected += word + "\n";
        Write("in.txt", text);
        Write("in.tar", Make(Format::kTar, Filter::kNone, {{"in.txt", text}}));
        Write("in.gz", Make(Format::kRaw, Filter::kGzip, {{"text", text}}));
        for (const auto& [args, prefix] : {std::pair<std::string, std::string>{"in.txt", ""},
                                           {"-j 4 in.txt", ""},
                                           {"< in.txt", ""},
                                           {"-j 4", "cat in.txt | "},
                                           {"in.tar", ""},
                                           {"-j 4 in.gz", ""}}) {
          SCOPED_TRACE(::testing::Message() << prefix << args << ": a word of " << length
                                            << " letters ending at " << end);
          const Result result = Run("--lf " + args, prefix);
          EXPECT_EQ(result.status, 0);
          EXPECT_EQ(result.out, expected);
        }
      }
    }
  }
}

// Damaged data ends the run with one line naming the file, and the member, and writes nothing.
TEST_F(Cli, DamagedArchivesGiveOneLineAndWriteNothing) {
  std::string noise;
  std::mt19937 random(8);
  // Random words keep the compressed data long, so that the cuts and changes below fall into the
  // data and not into a header.
  while (noise.size() < 300000)
    noise += std::string(1 + random() % 9, char('a' + random() % 26)) + " ";
  std::string truncatedGzip = Make(Format::kRaw, Filter::kGzip, {{"text", noise}});
  truncatedGzip.resize(truncatedGzip.size() / 2);
  std::string corruptBzip2 = Make(Format::kRaw, Filter::kBzip2, {{"text", noise}});
  // Inverting 40 bytes well past the start leaves the header whole: the file is still known as
  // bzip2 and fails while it is being read.
  for (std::size_t i = 200; i < 240; ++i) corruptBzip2[i] = char(~corruptBzip2[i]);
  std::string truncatedTar =
      Make(Format::kTar, Filter::kGzip, {{"first.txt", "some words"}, {"second.txt", noise}});
  // The cut leaves the short first.txt whole and falls within second.txt, which is why the message
  // must name the second member.
  truncatedTar.resize(truncatedTar.size() * 2 / 3);
  // gzip ends each member with the CRC and the length of its data.
  const std::string gzip = Make(Format::kRaw, Filter::kGzip, {{"text", noise}});
  // Flipping one bit makes sure that the byte differs from before. In a gzip file, size - 8 is the
  // first byte of the CRC and size - 4 the first byte of the length, so each check is hit on its
  // own.
  const auto changed = [](std::string bytes, std::size_t at) {
    bytes[at] = char(bytes[at] ^ 0x10);
    return bytes;
  };
  std::string deep = Make(Format::kRaw, Filter::kGzip, {{"text", "deep words"}});
  // One layer above and eight here make nine layers of gzip, which the program must refuse with a
  // message like the one for damaged data.
  for (int level = 1; level < 9; ++level)
    deep = Make(Format::kRaw, Filter::kGzip, {{"text", deep}});
  const struct {
    const char* name;
    std::string bytes;
    const char* start;
  } cases[] = {
      {"truncated.gz", truncatedGzip, "gleaner-cli: cannot read 'truncated.gz': "},
      {"corrupt.bz2", corruptBzip2, "gleaner-cli: cannot read 'corrupt.bz2': "},
      {"truncated.tgz", truncatedTar, "gleaner-cli: cannot read 'truncated.tgz': second.txt: "},
      {"changed.gz", changed(gzip, gzip.size() / 2), "gleaner-cli: cannot read 'changed.gz': "},
      {"crc.gz", changed(gzip, gzip.size() - 8), "gleaner-cli: cannot read 'crc.gz': "},
      {"length.gz", changed(gzip, gzip.size() - 4), "gleaner-cli: cannot read 'length.gz': "},
      {"member.tar",
       Make(Format::kTar, Filter::kNone,
            {{"first.txt", "some words"}, {"second.gz", changed(gzip, gzip.size() - 8)}}),
       "gleaner-cli: cannot read 'member.tar': second.gz: "},
      {"deep.gz", deep, "gleaner-cli: cannot read 'deep.gz': "},
  };
  for (const auto& c : cases) {
    Write(c.name, c.bytes);
    // The empty prefix runs the program on the named file; the other pipes the same bytes to it.
    for (const std::string prefix : {"", "cat "}) {
      SCOPED_TRACE(prefix + c.name);
      const Result result = prefix.empty() ? Run(std::string(c.name) + " -o out.txt")
                                           : Run("-o out.txt", prefix + c.name + " | ");
      EXPECT_EQ(result.status, 2);
      // Through the pipe the program cannot know the name, so the quoted name gives way to
      // "standard input". For 'crc.gz' that is 6 characters and 2 quotes, so 8 are replaced from
      // the first quote on; a member's name after it stays.
      const std::string expected =
          prefix.empty()
              ? std::string(c.start)
              : std::string(c.start).replace(std::string(c.start).find('\''),
                                             std::string(c.name).size() + 2, "standard input");
      EXPECT_EQ(result.err.rfind(expected, 0), 0u) << result.err;
      // The wording of the reason is left open, but there must be one: more than the known start
      // and the line break.
      EXPECT_GT(result.err.size(), expected.size() + 1);
      // The first line break is also the last character, so nothing follows the message.
      EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line";
      EXPECT_EQ(result.out, "");
      EXPECT_FALSE(fs::exists(PathOf("out.txt")));
    }
  }
}

TEST_F(Cli, CountsMinimumCountAndOrder) {
  // 'the' occurs four times, in three spellings, and once more inside a tag, where it does not
  // count. Together with more.txt, hat rises from 1 to 4.
  Write("in.txt", "The cat and the hat. THE END, and the cat\nsat <the>\n");
  Write("more.txt", "hat hat hat\n");
  // Words with equal counts stay in the order of the words: hat before the at 4, and before cat at
  // 2. A --min-count of 0 drops nothing. The counts work without being written, as --sort=count
  // without --counts shows.
  ExpectWritten({
      {"--counts in.txt", "and\t2\r\ncat\t2\r\nend\t1\r\nhat\t1\r\nsat\t1\r\nthe\t4\r\n"},
      {"--counts --lf in.txt more.txt", "and\t2\ncat\t2\nend\t1\nhat\t4\nsat\t1\nthe\t4\n"},
      {"--counts --lf --min-count 2 in.txt", "and\t2\ncat\t2\nthe\t4\n"},
      {"--min-count=2 --lf in.txt", "and\ncat\nthe\n"},
      {"--min-count 0 --lf in.txt", "and\ncat\nend\nhat\nsat\nthe\n"},
      {"--min-count 5 --lf in.txt", ""},
      {"--sort count --counts --lf in.txt more.txt",
       "hat\t4\nthe\t4\nand\t2\ncat\t2\nend\t1\nsat\t1\n"},
      {"--sort=count --lf in.txt", "the\nand\ncat\nend\nhat\nsat\n"},
      {"--sort word --counts --lf -m 4 in.txt", ""},
      {"--sort word --lf -m 1 in.txt", "and\ncat\nend\nhat\nsat\nthe\n"},
      {"--counts --sort count --min-count 2 --lf -j 4 in.txt", "the\t4\nand\t2\ncat\t2\n"},
  });
  EXPECT_EQ(Run("--counts -o out.txt in.txt").status, 0);
  EXPECT_EQ(Read("out.txt"), "and\t2\r\ncat\t2\r\nend\t1\r\nhat\t1\r\nsat\t1\r\nthe\t4\r\n");
}

// Counts on one thread and on four agree, for files and streams alike, and add up to the words.
TEST_F(Cli, CountsAgreeOnOneAndFourThreads) {
  std::string text;
  std::map<std::string, std::uint64_t> expected;
  std::mt19937 random(12);
  while (text.size() < (std::size_t{4} << 20)) {
    // A word has at least three letters, w and two more, so the default minimum drops none and the
    // map counts just what the program must list.
    const std::string word = "w" + std::string(1 + random() % 3, char('a' + random() % 26)) +
                             std::string(1, char('a' + random() % 26));
    // In tags or not, a word is followed by a space or an LF, so neighbours never join, and the
    // tags themselves add no words.
    text += (random() % 2 == 0 ? word : "<b>" + word + "</b>") + (random() % 7 == 0 ? "\n" : " ");
    ++expected[word];
  }
  Write("big.txt", text);
  std::string model;
  // std::map gives the words in the order of their bytes, which is the order of the list.
  for (const auto& [word, count] : expected) model += word + "\t" + std::to_string(count) + "\n";
  EXPECT_EQ(Run("--counts --lf -j 1 big.txt").out, model);
  EXPECT_EQ(Run("--counts --lf -j 4 big.txt").out, model);
  EXPECT_EQ(Run("--counts --lf -j 4", "cat big.txt | ").out, model);
  Write("big.txt.gz", Make(Format::kRaw, Filter::kGzip, {{"text", text}}));
  EXPECT_EQ(Run("--counts --lf -j 4 big.txt.gz").out, model);
}

TEST_F(Cli, MergeOfWordLists) {
  // Lists may end their lines in CR LF or LF, and a line without a count stands for 1: apple in
  // a.txt and in plain.txt makes 2 + 1 = 3.
  Write("a.txt", "apple\t2\r\nbee\t1\r\ncat\t5\r\n");
  Write("b.txt", "bee\t4\ndog\t1\n");
  Write("plain.txt", "apple\nzebra\n");
  // A list need not be in order: dog after apple after zebra is accepted, and the merged list is
  // sorted all the same.
  Write("unsorted.txt", "zebra\t3\napple\ndog\t2\n");
  Write("empty.txt", "");
  // --min-count looks at the sums, not at the single lists: over a.txt, b.txt and unsorted.txt,
  // dog has 1 + 2 = 3, which passes 3 but not 4, although no single list has 3 of it.
  ExpectWritten({
      {"--merge --counts --lf a.txt b.txt", "apple\t2\nbee\t5\ncat\t5\ndog\t1\n"},
      {"--merge --lf a.txt b.txt", "apple\nbee\ncat\ndog\n"},
      {"--merge a.txt b.txt", "apple\r\nbee\r\ncat\r\ndog\r\n"},
      {"--merge --counts --lf a.txt plain.txt", "apple\t3\nbee\t1\ncat\t5\nzebra\t1\n"},
      {"--merge --counts --lf unsorted.txt b.txt empty.txt",
       "apple\t1\nbee\t4\ndog\t3\nzebra\t3\n"},
      {"--merge --counts --lf --min-count 3 a.txt b.txt unsorted.txt",
       "apple\t3\nbee\t5\ncat\t5\ndog\t3\nzebra\t3\n"},
      {"--merge --counts --lf --min-count 4 a.txt b.txt unsorted.txt", "bee\t5\ncat\t5\n"},
      {"--merge --lf --sort count a.txt b.txt unsorted.txt", "bee\ncat\napple\ndog\nzebra\n"},
      {"--merge --counts --lf --sort count --min-count 4 a.txt b.txt", "bee\t5\ncat\t5\n"},
      {"--merge --lf -m 4 a.txt plain.txt", "apple\nzebra\n"},
      {"--merge --counts --lf -j 1 empty.txt", ""},
  });
  // From standard input, an output file, and lists in an archive.
  EXPECT_EQ(Run("--merge --counts --lf - b.txt", "cat a.txt | ").out,
            "apple\t2\nbee\t5\ncat\t5\ndog\t1\n");
  EXPECT_EQ(Run("--merge --counts -o merged.txt a.txt b.txt").status, 0);
  EXPECT_EQ(Read("merged.txt"), "apple\t2\r\nbee\t5\r\ncat\t5\r\ndog\t1\r\n");
  // The lists inside the archive are merged as if they were named one by one, so the sums must
  // equal those of a.txt and b.txt.
  Write("lists.tar.gz",
        Make(Format::kTar, Filter::kGzip, {{"a.txt", Read("a.txt")}, {"b.txt", Read("b.txt")}}));
  EXPECT_EQ(Run("--merge --counts --lf lists.tar.gz").out, "apple\t2\nbee\t5\ncat\t5\ndog\t1\n");
}

TEST_F(Cli, MergeFailuresNameTheFileAndTheLine) {
  Write("good.txt", "apple\nbee\n");
  Write("bad.txt", "apple\r\nbee\t2\r\nHello world\r\ncat\r\n");
  Write("count.txt", "apple\t12x\n");
  // Line numbers start again with each member: the empty line is the second of bad.txt, though the
  // third of the archive.
  Write("lists.tar",
        Make(Format::kTar, Filter::kNone, {{"good.txt", "apple\n"}, {"bad.txt", "x\n\n"}}));
  // In the quoted line of count.txt the tab shows as '?', like other control characters in
  // messages. Good lists named before the bad one do not lead to an output file.
  ExpectRefused({
      {"--merge good.txt bad.txt -o out.txt", 2,
       "gleaner-cli: 'bad.txt': line 3: 'Hello world' is not a word of the letters a to z\n"},
      {"--merge --counts count.txt good.txt -o out.txt", 2,
       "gleaner-cli: 'count.txt': line 1: 'apple?12x' is not a word, a tab and a count\n"},
      {"--merge lists.tar -o out.txt", 2,
       "gleaner-cli: 'lists.tar': bad.txt: line 2: an empty line, which is no word\n"},
      {"--merge good.txt missing.txt -o out.txt", 2,
       "gleaner-cli: cannot open 'missing.txt': No such file or directory\n"},
  });
  // Standard input has no name to quote, so the message gives those two words without quotes.
  const Result piped = Run("--merge good.txt -", "cat bad.txt | ");
  EXPECT_EQ(piped.status, 2);
  EXPECT_EQ(piped.err,
            "gleaner-cli: standard input: line 3: 'Hello world' is not a word of the letters a to "
            "z\n");
  EXPECT_EQ(piped.out, "");
}

// The lists of the parts of a corpus, made one by one, merge into the list of the whole corpus:
// with counts and without, with a least count, ordered by count.
TEST_F(Cli, TheMergeOfThePartsIsTheListOfTheWhole) {
  std::mt19937 random(31);
  std::string files;
  std::string countLists;
  std::string plainLists;
  for (int part = 0; part < 5; ++part) {
    std::string text;
    while (text.size() < std::size_t(200000 + part * 50000)) {
      // A word is one or two equal capitals and one to three equal small letters, so 2 to 5
      // letters long: -m 2 keeps them all, while the default of 3 would drop some.
      text += std::string(1 + random() % 2, char('A' + random() % 26)) +
              std::string(1 + random() % 3, char('a' + random() % 26));
      text += random() % 17 == 0 ? " <a href=x>" : random() % 9 == 0 ? "\r\n" : " ";
    }
    // The third part ends inside a tag; when the parts are scanned in one run, the fourth must not
    // start there.
    if (part == 2) text += " <never closed";
    const std::string name = "part" + std::to_string(part) + ".txt";
    Write(name, text);
    files += " " + name;
    // The counted lists are written with LF, the plain ones below with CR LF, and a merge has to
    // read both. The "--" ends the options before the file name.
    ASSERT_EQ(Run("--counts --lf -m 2 -j 2 -o counts" + name + " -- " + name).status, 0);
    ASSERT_EQ(Run("-m 2 -o plain" + name + " " + name).status, 0);
    countLists += " counts" + name;
    plainLists += " plain" + name;
  }
  Write("empty.txt", "");
  // An input without words gives a list without lines, which must change nothing in the merges.
  ASSERT_EQ(Run("--counts --lf -o countsempty.txt empty.txt").status, 0);
  countLists += " countsempty.txt";
  // Dictionaries of some words of the parts, for the filters.
  std::string some;
  std::string others;
  // The words come from two of the five parts and are then thinned at random, so --only and
  // --exclude both find words to keep and words to drop.
  std::istringstream words(Read("countspart0.txt") + Read("countspart3.txt"));
  for (std::string line; std::getline(words, line);) {
    const std::string word = line.substr(0, line.find('\t'));
    if (random() % 3 == 0) some += word + "\n";
    // The line has a capital and a score: for aab it is Aab;50, which must still match aab.
    if (random() % 2 == 0) others += char(word[0] - 'a' + 'A') + word.substr(1) + ";50\n";
  }
  Write("some.txt", some);
  Write("others.txt", others);
  for (const std::string options :
       {"--counts --lf", "--lf", "--counts --lf --min-count 3", "--counts --lf --sort count",
        "--lf --min-count 2 --sort count", "--scores --lf", "--scores --lf --sort count",
        "--scores --lf --min-score 66 --min-count 2", "--lf --min-score 65 --sort count",
        "--counts --lf --max 3 --exclude some.txt", "--scores --lf --only others.txt --max 4",
        "--scores --lf --exclude some.txt --only others.txt --sort count"}) {
    SCOPED_TRACE(options);
    // The expected list comes from one scan of the parts with -m 2, the minimum that the lists
    // were made with.
    const Result whole = Run(options + " -m 2" + files);
    ASSERT_EQ(whole.status, 0);
    // Two empty lists would agree as well, so the list of the whole must have some size.
    EXPECT_GT(whole.out.size(), 1000u);
    // No -m is given here: a merge has no default minimum of three letters, so the two-letter
    // words of the lists remain.
    const Result merged = Run("--merge " + options + countLists);
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(merged.err, "");
    EXPECT_EQ(merged.out, whole.out);
  }
  // Lists without counts merge into the words of the whole.
  EXPECT_EQ(Run("--merge" + plainLists).out, Run("-m 2" + files).out);
}

TEST_F(Cli, MaximumAndMinimumLength) {
  // abracadabra has 11 letters and supercalifragilistic 20, the lengths on which the limits turn:
  // --max 20 keeps the longer word and --max 19 drops it.
  Write("in.txt", "I am the cat: abracadabra, SUPERCALIFRAGILISTIC ok\n");
  // am, with two letters, is kept by a merge without -m. cat;40 gives a score and no count, so
  // with --counts it stands for 1.
  Write("list.txt", "abracadabra\t2\nam\ncat;40\nsupercalifragilistic\t1\nthe\t3\n");
  ExpectWritten({
      {"--lf --max 3 in.txt", "cat\nthe\n"},
      {"--lf -m 1 --max 2 in.txt", "am\ni\nok\n"},
      {"--lf -m 4 --max 11 in.txt", "abracadabra\n"},
      {"--lf --max=20 in.txt", "abracadabra\ncat\nsupercalifragilistic\nthe\n"},
      {"--lf --max 19 in.txt", "abracadabra\ncat\nthe\n"},
      {"--lf --max 2 in.txt", ""},
      {"--lf --counts -m 3 --max 3 in.txt", "cat\t1\nthe\t1\n"},
      {"--lf --merge --max 3 list.txt", "am\ncat\nthe\n"},
      {"--lf --merge -m 3 --max 11 --counts list.txt", "abracadabra\t2\ncat\t1\nthe\t3\n"},
  });
}

TEST_F(Cli, ScoresAndLeastScore) {
  // 11 words: 'the' 4 times, 'and' and 'cat' twice, the others once.
  Write("in.txt", "The cat and the hat. THE END, and the cat\nsat <the>\n");
  // By the formula, a word found once among 11 has 12 x log10(10^9 / 11) = 95.5, which rounds to
  // 96; twice gives 99.1, so 99; four times gives 102.7, held at 100.
  Write("in.txt.scores", "and;99\ncat;99\nend;96\nhat;96\nsat;96\nthe;100\n");
  // 9000 a, 1000 cat and 100 dog make 10100 words, and dog scores 84. With -m 3 the total is 1100
  // and dog scores 96: the minimum length enters the total, while --min-count does not.
  std::string shortWords;
  for (int i = 0; i < 9000; ++i) shortWords += "a ";
  for (int i = 0; i < 100; ++i) shortWords += "cat cat cat cat cat cat cat cat cat cat dog\n";
  Write("short.txt", shortWords);
  Write("short.counts", "a\t9000\ncat\t1000\ndog\t100\n");
  ExpectWritten({
      {"--scores in.txt", "and;99\r\ncat;99\r\nend;96\r\nhat;96\r\nsat;96\r\nthe;100\r\n"},
      {"--scores --lf --sort count in.txt", "the;100\nand;99\ncat;99\nend;96\nhat;96\nsat;96\n"},
      {"--scores --lf --min-score 99 in.txt", "and;99\ncat;99\nthe;100\n"},
      {"--lf --min-score 99 in.txt", "and\ncat\nthe\n"},
      {"--lf --counts --min-score=100 in.txt", "the\t4\n"},
      {"--lf --scores --min-score 0 in.txt", "and;99\ncat;99\nend;96\nhat;96\nsat;96\nthe;100\n"},
      // Dropping words leaves the scores of the others alone.
      {"--lf --scores --max 3 --min-count 2 in.txt", "and;99\ncat;99\nthe;100\n"},
      // A merge with -m scores by the words of that length, as a scan with that -m does.
      {"--lf --merge --scores -m 3 short.counts", "cat;100\ndog;96\n"},
      {"--lf --scores -m 3 short.txt", "cat;100\ndog;96\n"},
      {"--lf --merge --scores short.counts", "a;100\ncat;96\ndog;84\n"},
      // A merge of scored lists counts each line once.
      {"--lf --merge --counts in.txt.scores in.txt.scores",
       "and\t2\ncat\t2\nend\t2\nhat\t2\nsat\t2\nthe\t2\n"},
  });
}

// The score of the manual page's formula: 12 x log10(count x 10^9 / total), rounded, within 1 to
// 100.
int ModelScore(std::uint64_t count, std::uint64_t total) {
  // count must be at least 1, as the logarithm of 0 is not finite. A word that makes up the whole
  // text would reach 12 x 9 = 108 and is held at 100.
  const long points = std::lround(12 * std::log10(double(count) * 1e9 / double(total)));
  return int(std::clamp(points, 1L, 100L));
}

// Scores of the texts of the differential tests, on four threads, against the formula over the
// reference's counts: written by word and by count, and as a least score of lines of words,
// counts or scores.
TEST_F(Cli, ScoresAreTheFormulaOverTheReferencesCounts) {
  std::mt19937 random(2023);
  std::vector<std::string> texts;
  std::string files;
  // Texts repeated from 1 to 60 times, so that the counts spread over many scores.
  for (int times : {1, 2, 3, 7, 20, 60}) {
    const std::string text = scancheck::RandomText(random, 1500 + random() % 1500);
    const std::size_t i = texts.size();
    texts.emplace_back();
    // Repeating a whole text multiplies the counts of its words by the same number, here from 1 to
    // 60.
    for (int k = 0; k < times; ++k) texts.back() += text;
    Write("in" + std::to_string(i) + ".txt", texts.back());
    files += " in" + std::to_string(i) + ".txt";
  }
  // The views point into texts, so they are made after the last string is added: growth of the
  // vector could move the strings.
  const std::vector<std::string_view> inputs(texts.begin(), texts.end());
  for (std::int32_t minimum : {1, 3}) {
    SCOPED_TRACE(minimum);
    const std::map<std::string, std::uint64_t> counts = reference::Count(inputs, minimum);
    std::uint64_t total = 0;
    // The total covers only words that reach the minimum, so it has to be summed anew for each of
    // the two minimums.
    for (const auto& entry : counts) total += entry.second;
    std::vector<std::pair<std::string, std::uint64_t>> byCount(counts.begin(), counts.end());
    // counts comes in the order of the words, and a stable sort keeps that order among equal
    // counts, as --sort count does.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // The lines of the words that score at least `least`: WORD;SCORE, WORD<TAB>COUNT or WORD.
    const auto model = [&](const auto& entries, int least, const std::string& form) {
      std::string text;
      for (const auto& [word, count] : entries) {
        const int score = ModelScore(count, total);
        // A least score of 0 drops nothing, as ModelScore gives at least 1. The total stays that
        // of all counted words, so leaving some out does not change the scores of the rest.
        if (score < least) continue;
        text += word;
        if (form == "scores") text += ";" + std::to_string(score);
        if (form == "counts") text += "\t" + std::to_string(count);
        text += "\n";
      }
      return text;
    };
    // The corpus spreads its words over many scores, or equal lists would prove little.
    std::set<int> scores;
    for (const auto& entry : counts) scores.insert(ModelScore(entry.second, total));
    EXPECT_GE(scores.size(), 6u);
    const std::string common = " -m " + std::to_string(minimum) + " -j 4 --lf" + files;
    EXPECT_EQ(Run("--scores" + common).out, model(counts, 0, "scores"));
    EXPECT_EQ(Run("--scores --sort count" + common).out, model(byCount, 0, "scores"));
    EXPECT_EQ(Run("--scores --min-score 60" + common).out, model(counts, 60, "scores"));
    EXPECT_EQ(Run("--min-score 60" + common).out, model(counts, 60, "words"));
    EXPECT_EQ(Run("--counts --min-score 60 --sort count" + common).out,
              model(byCount, 60, "counts"));
    // The limit of 60 must drop some words, or the checks above would not show that it has an
    // effect.
    EXPECT_NE(model(counts, 60, "words"), model(counts, 0, "words"));
  }
}

// Builds the form the program writes with --lf; no words give the empty text.
std::string Lines(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += word + "\n";
  return text;
}

// The words of `words` that are in `set`, or not in it; both sorted.
std::vector<std::string> In(const std::vector<std::string>& words,
                            const std::vector<std::string>& set, bool in = true) {
  std::vector<std::string> kept;
  // Both algorithms need ranges sorted by < and give a sorted one, so the result can go into a
  // further call, as for inSecondOnly.
  if (in)
    std::set_intersection(words.begin(), words.end(), set.begin(), set.end(),
                          std::back_inserter(kept));
  else
    std::set_difference(words.begin(), words.end(), set.begin(), set.end(),
                        std::back_inserter(kept));
  return kept;
}

// --exclude and --only against set operations on the reference's words, with dictionaries as
// setters and systems keep them: capitals, possessives, accented words, scores, counts, empty
// lines; compressed, in an archive, several of them, from standard input, and in a merge.
TEST_F(Cli, ExcludeAndOnlyAreSetOperations) {
  std::mt19937 random(77);
  const std::string text = scancheck::RandomText(random, 60000);
  Write("in.txt", text);
  // Comes sorted and without duplicates, as the set operations need it, with the program's default
  // minimum of 3.
  const std::vector<std::string> words = reference::Convert({text}, 3);
  ASSERT_GT(words.size(), 1000u);
  std::vector<std::string> first;
  std::vector<std::string> second;
  std::string firstList = "\n";
  std::string secondList;
  for (const std::string& word : words) {
    const std::string capitalized = char(word[0] - 'a' + 'A') + word.substr(1);
    // A word goes into one list at most: two cases of six put it into first, two into second and
    // two into neither. As words is sorted, first and second come out sorted too.
    switch (random() % 6) {
      case 0:
        first.push_back(word);
        firstList += capitalized + "\n";
        break;
      case 1:
        first.push_back(word);
        // The line with the score is what makes the word match; the possessive after it is
        // accepted and matches nothing.
        firstList += word + ";" + std::to_string(random() % 101) + "\r\n" + capitalized + "'s\n";
        break;
      case 2:
      case 3:
        second.push_back(word);
        secondList += word + "\t" + std::to_string(1 + random() % 9) + "\n";
        break;
      default:  // only as a possessive or an accented word, which no word matches
        firstList += word + "'s\n" + word + "\xc3\xa9\n";
    }
  }
  // zz is too short to be among the words, and the last line begins with an accented letter:
  // entries without a match must change nothing and must not be errors.
  firstList += "zz\nQUIXOTICALLYSPEAKING\n\xc3\xa9t\xc3\xa9\n";
  Write("first.txt", firstList);
  Write("second.txt.gz", Make(Format::kRaw, Filter::kGzip, {{"text", secondList}}));
  Write("both.tar",
        Make(Format::kTar, Filter::kNone, {{"a.txt", firstList}, {"b.txt", secondList}}));
  Write("empty.txt", "");
  Write("words.txt", Lines(words));
  // The expected result of two lists, for one option given twice as for both lists in one archive.
  std::vector<std::string> either;
  std::set_union(first.begin(), first.end(), second.begin(), second.end(),
                 std::back_inserter(either));
  const std::string inFirst = Lines(In(words, first));
  const std::string notInFirst = Lines(In(words, first, false));
  const std::string inEither = Lines(In(words, either));
  const std::string inNeither = Lines(In(words, either, false));
  const std::string inSecondOnly = Lines(In(In(words, second), first, false));
  const std::string all = Lines(words);
  // Several lists of one option act as their union. With both options a word must be in an --only
  // list and in no --exclude list. An empty --only list lets nothing through; an empty --exclude
  // list drops nothing.
  ExpectWritten({
      {"--lf --only first.txt in.txt", inFirst.c_str()},
      {"--lf --exclude first.txt in.txt", notInFirst.c_str()},
      {"--lf --only first.txt --only second.txt.gz in.txt", inEither.c_str()},
      {"--lf --only both.tar in.txt", inEither.c_str()},
      {"--lf --exclude both.tar in.txt", inNeither.c_str()},
      {"--lf --exclude first.txt --only second.txt.gz in.txt", inSecondOnly.c_str()},
      {"--lf --only=empty.txt in.txt", ""},
      {"--lf --exclude empty.txt in.txt", all.c_str()},
      {"--lf --merge --exclude first.txt --only second.txt.gz words.txt", inSecondOnly.c_str()},
  });
  // Here standard input is the list, while the words come from the named file.
  EXPECT_EQ(Run("--lf --only - in.txt", "cat first.txt | ").out, inFirst);
  EXPECT_EQ(Run("--lf --exclude - --merge words.txt", "cat first.txt | ").out, notInFirst);
  // Two empty texts would agree too, so the expected ones must hold something.
  EXPECT_NE(inFirst, "");
  EXPECT_NE(inSecondOnly, "");
}

TEST_F(Cli, BadListsAndBadValuesAreErrors) {
  Write("in.txt", "some words\n");
  // Bare and scored lines, and capitals, may stand in one list, so the failures below come from
  // the other files.
  Write("good.txt", "apple\nBee;40\n");
  Write("bad.txt", "apple\nbee\t2\nHello world\n");
  Write("score.txt", "apple;high\n");
  Write("lists.tar",
        Make(Format::kTar, Filter::kNone, {{"good.txt", "apple\n"}, {"bad.txt", "x\ny-z\n"}}));
  fs::create_directory(PathOf("folder"));
  // --max refuses what -m takes: 0, -3 and 4x are errors here. "--only -" without a file fails
  // because the input would be standard input as well. A bad second list is found as the first
  // would be, and a member of an archive is named with its own line number.
  ExpectRefused({
      {"--only bad.txt in.txt -o out.txt", 2,
       "gleaner-cli: 'bad.txt': line 3: 'Hello world' is not a word of the letters a to z\n"},
      {"--exclude good.txt --exclude bad.txt in.txt -o out.txt", 2,
       "gleaner-cli: 'bad.txt': line 3: 'Hello world' is not a word of the letters a to z\n"},
      {"--only score.txt in.txt -o out.txt", 2,
       "gleaner-cli: 'score.txt': line 1: 'apple;high' is not a word, a semicolon and a score\n"},
      {"--merge score.txt -o out.txt", 2,
       "gleaner-cli: 'score.txt': line 1: 'apple;high' is not a word, a semicolon and a score\n"},
      {"--only lists.tar in.txt -o out.txt", 2,
       "gleaner-cli: 'lists.tar': bad.txt: line 2: 'y-z' is not a word of the letters a to z\n"},
      {"--merge --only bad.txt good.txt -o out.txt", 2,
       "gleaner-cli: 'bad.txt': line 3: 'Hello world' is not a word of the letters a to z\n"},
      {"--only missing.txt in.txt -o out.txt", 2,
       "gleaner-cli: cannot open 'missing.txt': No such file or directory\n"},
      {"--exclude folder in.txt -o out.txt", 2,
       "gleaner-cli: cannot open 'folder': Is a directory\n"},
      {"--only good.txt missing.txt -o out.txt", 2,
       "gleaner-cli: cannot open 'missing.txt': No such file or directory\n"},
      {"--max 0 in.txt", 1,
       "gleaner-cli: invalid length '0' (at least 1)\nTry 'gleaner-cli --help' for more "
       "information.\n"},
      {"--max -3 in.txt", 1,
       "gleaner-cli: invalid length '-3'\nTry 'gleaner-cli --help' for more information.\n"},
      {"--max 4x in.txt", 1,
       "gleaner-cli: invalid length '4x'\nTry 'gleaner-cli --help' for more information.\n"},
      {"--min-score 101 in.txt", 1,
       "gleaner-cli: invalid score '101' (0 to 100)\nTry 'gleaner-cli --help' for more "
       "information.\n"},
      {"--min-score high in.txt", 1,
       "gleaner-cli: invalid score 'high'\nTry 'gleaner-cli --help' for more information.\n"},
      {"--scores --counts in.txt", 1,
       "gleaner-cli: --scores and --counts write different lines: give one of them\nTry "
       "'gleaner-cli --help' for more information.\n"},
      {"--only - --exclude - in.txt", 1,
       "gleaner-cli: standard input can be read only once: as one list, or as the input\nTry "
       "'gleaner-cli --help' for more information.\n"},
      {"--only -", 1,
       "gleaner-cli: standard input can be read only once: as one list, or as the input\nTry "
       "'gleaner-cli --help' for more information.\n"},
      {"in.txt --only", 1,
       "gleaner-cli: option '--only' needs a value\nTry 'gleaner-cli --help' for more "
       "information.\n"},
      {"--scor in.txt", 1,
       "gleaner-cli: unknown option '--scor'\nTry 'gleaner-cli --help' for more information.\n"},
  });
  // Damaged compressed data in a list.
  std::string gzip = Make(Format::kRaw, Filter::kGzip, {{"text", std::string(100000, 'a') + "\n"}});
  // The first half still begins as gzip, so it is known as such and fails when its data ends too
  // soon.
  gzip.resize(gzip.size() / 2);
  Write("damaged.gz", gzip);
  const Result damaged = Run("--only damaged.gz in.txt -o out.txt");
  EXPECT_EQ(damaged.status, 2);
  // Only the start is compared, as the reason after it is left open; the whole message is printed
  // when this fails.
  EXPECT_EQ(damaged.err.rfind("gleaner-cli: cannot read 'damaged.gz': ", 0), 0u) << damaged.err;
  EXPECT_FALSE(fs::exists(PathOf("out.txt")));
}

// Small packages of the system's own, whose data archive holds compressed files: their bytes,
// from the package cache, where it holds any.
std::vector<std::pair<std::string, std::string>> PackageData(std::size_t most) {
  const fs::path cache = "/var/cache/apt/archives";
  std::vector<fs::path> packages;
  // With an error_code, a folder that is missing gives an empty range instead of an exception, and
  // so an empty result.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(cache, error))
    if (entry.path().extension() == ".deb" && entry.file_size(error) < 100000)
      packages.push_back(entry.path());
  // The order of a folder's entries is not fixed; sorting makes the choice the same as long as the
  // folder holds the same packages.
  std::sort(packages.begin(), packages.end());
  std::vector<std::pair<std::string, std::string>> found;
  for (const fs::path& package : packages) {
    // Counts the data archives found, not the packages opened, so packages without a .gz file do
    // not use up the limit.
    if (found.size() == most) break;
    std::ifstream in(package, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A .deb package is itself an archive; its files lie in the member whose name starts with
    // data.tar, with an ending that depends on the compression.
    for (const fixtures::Member& member : fixtures::Unpack(bytes.str())) {
      if (member.name.rfind("data.tar", 0) != 0) continue;
      const std::vector<fixtures::Member> files = fixtures::Unpack(member.bytes);
      if (std::any_of(files.begin(), files.end(),
                      [](const fixtures::Member& file) { return file.name.ends_with(".gz"); }))
        found.emplace_back(package.filename().string() + ": " + member.name, member.bytes);
    }
  }
  return found;
}

// An archive gives the list of its files unpacked and named one by one on the command line: a
// compressed file in it is decompressed, an archive in it read as its files, as they would be.
// The data archives of packages, made here and, where the system keeps any, its own.
TEST_F(Cli, AnArchiveListsAsItsFilesUnpacked) {
  const std::string changelog =
      "gleaner (1.0-1) unstable; urgency=medium\n\n  * Initial release, Closes: #123456\n";
  // Compressed files stand beside a plain one and an archive within the archive: to reach "packed
  // sample", the outer tar.xz, the samples.tar.bz2 and the two.txt.xz have to be opened in turn.
  std::vector<std::pair<std::string, std::string>> archives = {
      {"a package's data made here",
       Make(Format::kTar, Filter::kXz,
            {{"./usr/share/doc/gleaner/changelog.Debian.gz",
              Make(Format::kRaw, Filter::kGzip, {{"text", changelog}})},
             {"./usr/share/doc/gleaner/copyright", "Copyright notice <b>text</b>\n"},
             {"./usr/share/man/man1/gleaner-cli.1.gz",
              Make(Format::kRaw, Filter::kGzip, {{"text", ".TH MANUAL page\n.SH NAME\n"}})},
             {"./usr/share/gleaner/samples.tar.bz2",
              Make(Format::kTar, Filter::kBzip2,
                   {{"one.txt", "sample words"},
                    {"two.txt.xz",
                     Make(Format::kRaw, Filter::kXz, {{"text", "packed sample"}})}})}})}};
  for (auto& found : PackageData(3)) archives.push_back(std::move(found));
  for (const auto& [what, bytes] : archives) {
    SCOPED_TRACE(what);
    fs::remove_all(PathOf("files"));
    fs::create_directory(PathOf("files"));
    const std::vector<fixtures::Member> files = fixtures::Unpack(bytes);
    ASSERT_FALSE(files.empty());
    // Numbers stand in for the names, so no folders have to be made for them, and the compressed
    // files have to be known by their content.
    for (std::size_t i = 0; i < files.size(); ++i)
      Write("files/" + std::to_string(i), files[i].bytes);
    Write("data.tar.xz", bytes);
    const Result archive = Run("--lf --counts data.tar.xz");
    const Result unpacked = Run("--lf --counts files/*");
    EXPECT_EQ(archive.status, 0);
    EXPECT_EQ(archive.err, "");
    EXPECT_NE(archive.out, "");
    EXPECT_EQ(archive.out, unpacked.out);
  }
  EXPECT_NE(Run("--lf data.tar.xz", "").out.find("initial"), std::string::npos);
}

// More inputs than may be open at once: each is opened when its turn comes, and lists are merged
// in rounds; with counts, the list is that of one input of them all together.
TEST_F(Cli, MoreInputsThanMayBeOpenAtOnce) {
  std::string all;
  std::string files;
  for (int i = 0; i < 1500; ++i) {
    std::string word = "word";
    // Adds the digits of i in base 26, lowest first: 0 gives word, 1 gives wordb and 26 gives
    // wordab. The last digit added is never a, so the 1500 words differ.
    for (int n = i; n > 0; n /= 26) word += char('a' + n % 26);
    // The tag repeats the word with an x added, so a tag that was not skipped would show as an
    // extra word.
    const std::string text = word + " common <b title=" + word + "x>\n";
    Write("in" + std::to_string(i) + ".txt", text);
    all += text;
    files += " in" + std::to_string(i) + ".txt";
  }
  Write("all.txt", all);
  // The list of the joined texts is the one to reach by the other ways.
  const Result whole = Run("--lf --counts all.txt");
  ASSERT_EQ(whole.status, 0);
  EXPECT_NE(whole.out.find("common\t1500\n"), std::string::npos);
  // The pattern in*.txt leaves out all.txt, which would double the counts.
  ExpectWritten({{"--lf --counts in*.txt", whole.out.c_str()}});
  // 1500 files under a limit of 1024: a program that held them all open would fail.
  const Result limited = Run("--lf --counts" + files, "ulimit -n 1024 && ");
  EXPECT_EQ(limited.status, 0) << limited.err;
  EXPECT_EQ(limited.out, whole.out);
  // The list of each input, as --counts writes it.
  fs::create_directory(PathOf("lists"));
  for (int i = 0; i < 1500; ++i) {
    // The same words as above, so the lists written here are those that --counts would give for
    // the inputs one by one.
    std::string word = "word";
    for (int n = i; n > 0; n /= 26) word += char('a' + n % 26);
    Write("lists/" + std::to_string(i), "common\t1\n" + word + "\t1\n");
  }
  // With at most 40 files open at a time, a first round over 1500 lists leaves at least 38, so
  // further merging is needed.
  for (const char* limit : {"1024", "40"}) {
    SCOPED_TRACE(limit);
    const Result merged =
        Run("--merge --counts --lf lists/*", std::string("ulimit -n ") + limit + " && ");
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, whole.out);
  }
  // The rounds keep the counts of every word: the scores are those of the whole.
  const Result scored = Run("--lf --scores all.txt");
  // common is half of the words and reaches the cap of 100; a word found once has 12 x log10(10^9
  // / 3000) = 66.3, so 66.
  EXPECT_NE(scored.out.find("common;100\nword;66\n"), std::string::npos);  // of 3000 words
  // A round that lost counts would change the total, and with it the scores.
  EXPECT_EQ(Run("--merge --scores --lf lists/*", "ulimit -n 40 && ").out, scored.out);
}

TEST_F(Cli, HelpShowsEveryOptionWithAnExample) {
  const Result help = Run("--help");
  EXPECT_EQ(help.status, 0);
  // The texts are looked for anywhere in the help, so its order and layout are free, but the
  // spelling of each option with its value is not.
  for (const char* option :
       {"-m, --min N", "--max N", "-o, --output FILE", "--lf", "-j, --threads N", "--counts",
        "--min-count N", "--scores", "--min-score N", "--exclude LIST", "--only LIST",
        "--sort ORDER", "--merge", "--help", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // The examples are looked for, not run. Where one ends in a blank, something must follow the
  // option's value: "-m 4 " is not satisfied by "-m 40".
  for (const char* example :
       {"gleaner-cli -m 4 ", "gleaner-cli -m 3 --max 21 ", "gleaner-cli -o words.txt",
        "gleaner-cli --lf", "gleaner-cli -j 4", "gleaner-cli --counts book.txt",
        "gleaner-cli --min-count 2", "gleaner-cli --scores ", "gleaner-cli --scores --min-score ",
        "gleaner-cli --exclude ", "gleaner-cli --only /usr/share/dict/words ",
        "gleaner-cli --counts --sort count", "gleaner-cli --merge --counts"})
    EXPECT_NE(help.out.find(example), std::string::npos) << example;
}

// The user that tests run as when they run as root, whom permission bits and process limits do
// not hold back.
constexpr const char* kAsOtherUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// A user other than root is already held by permissions and limits, so setpriv is asked for only
// when the tests run as root. command -v gives 0 when the shell finds the program.
bool CanRunAsOtherUser() {
  return ::geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") == 0;
}

// An output file that the user may not write is left as it was, and the failure names it.
TEST_F(Cli, WriteProtectedOutputIsNotReplaced) {
  if (!CanRunAsOtherUser()) GTEST_SKIP() << "setpriv is needed to run as another user";
  // mkdtemp makes the folder for its owner alone, so another user could not even enter it.
  fs::permissions(folder_, fs::perms::all);
  Write("in.txt", "some words\n");
  Write("out.txt", "earlier\n");
  // Read-only for everyone, but in a folder that takes new files: a new file could be renamed over
  // this one, and that must not happen.
  fs::permissions(PathOf("out.txt"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // For root the prefix changes the user of the program alone; the shell, which opens .out and
  // .err, keeps its rights.
  const Result result = Run("-o out.txt in.txt", ::geteuid() == 0 ? kAsOtherUser : "");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "gleaner-cli: cannot create 'out.txt': Permission denied\n");
  EXPECT_EQ(Read("out.txt"), "earlier\n");
}

// A list that the user may not read is an error, before any input is read.
TEST_F(Cli, AListThatMayNotBeReadIsAnError) {
  if (!CanRunAsOtherUser()) GTEST_SKIP() << "setpriv is needed to run as another user";
  fs::permissions(folder_, fs::perms::all);
  Write("in.txt", "some words\n");
  Write("locked.txt", "some\n");
  // Without permission bits even the owner is refused, so the test works for an ordinary user as
  // well as for the other user that root switches to.
  fs::permissions(PathOf("locked.txt"), fs::perms::none);
  for (const char* option : {"--only", "--exclude"}) {
    SCOPED_TRACE(option);
    const Result result =
        Run(std::string(option) + " locked.txt in.txt", ::geteuid() == 0 ? kAsOtherUser : "");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "gleaner-cli: cannot open 'locked.txt': Permission denied\n");
    EXPECT_EQ(result.out, "");
  }
}

// In a folder that takes no new file, a merge onto one of its own inputs reads that input whole
// before it is written; a merge that fails leaves the output as it was.
TEST_F(Cli, AMergeOntoItsOwnInputInAFolderThatTakesNoNewFile) {
  if (!CanRunAsOtherUser()) GTEST_SKIP() << "setpriv is needed to run as another user";
  // The first case reads and writes out.txt in one run, and apple becomes 2 + 5 = 7. The other two
  // fail on the sum of apple, once with out.txt among the inputs and once without, and must leave
  // it alone.
  const struct {
    const char* args;
    int status;
    const char* output;  // out.txt afterwards
  } cases[] = {
      {"--merge --counts --lf out.txt b.txt -o out.txt", 0, "apple\t7\nbanana\t3\ncherry\t1\n"},
      {"--merge --counts --lf out.txt huge.txt b.txt -o out.txt", 2, "apple\t2\nbanana\t3\n"},
      {"--merge --counts --lf huge.txt b.txt -o out.txt", 2, "apple\t2\nbanana\t3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    fs::permissions(folder_, fs::perms::all);
    // Written anew for each case, since the first one changes it.
    Write("out.txt", "apple\t2\nbanana\t3\n");
    Write("b.txt", "apple\t5\ncherry\t1\n");
    // The largest 64-bit count, 2 to the 64th less 1: the 2 of out.txt or the 5 of b.txt takes the
    // sum past it, and the merge must fail.
    Write("huge.txt", "apple\t18446744073709551615\n");
    // The other user may write out.txt itself, so only the folder's mode stands in the way.
    fs::permissions(PathOf("out.txt"), fs::perms::all);
    // Mode 0555: files in the folder can be opened but none made or removed, so the result cannot
    // be built beside out.txt and renamed to it.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    const Result result = Run(c.args, ::geteuid() == 0 ? kAsOtherUser : "");
    // The folder must take files again, for the next case and for the removal in TearDown.
    fs::permissions(folder_, fs::perms::all);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(Read("out.txt"), c.output);
    EXPECT_EQ(result.out, "");
  }
}

// Files whose size the system gives as 0 may hold data all the same.
TEST_F(Cli, FilesOfSizeZeroAreReadAsStreams) {
  if (!fs::exists("/proc/version")) GTEST_SKIP() << "no /proc/version here";
  const Result file = Run("/proc/version");
  // Through cat the same bytes come from a pipe, which has no size to go by, so this is the list
  // to reach.
  const Result piped = Run("", "cat /proc/version | ");
  EXPECT_EQ(file.status, 0);
  // A program that went by the size of 0 would write an empty list, as it does for an empty file.
  EXPECT_NE(file.out, "");
  EXPECT_EQ(file.out, piped.out);
}

// Threads that cannot be created leave the scan to fewer, with the same list: the process limit
// of an ordinary user allows the program one thread besides its own.
TEST_F(Cli, ThreadsThatCannotBeCreatedLeaveTheWorkToFewer) {
  if (!CanRunAsOtherUser() || std::system("command -v prlimit >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "prlimit and setpriv are needed";
  // Lets the other user enter the folder and open big.txt.
  fs::permissions(folder_, fs::perms::all);
  std::string text;
  // More text than ThreadsAgree uses, so that -j 8 has parts to give to threads; the number of
  // letters after Word runs from 1 to 7.
  for (int i = 0; text.size() < (std::size_t{6} << 20); ++i)
    text += "Word" + std::string(1 + i % 7, char('a' + i % 26)) + " <b>x</b> line\n";
  Write("big.txt", text);
  const Result one = Run("-j 1 big.txt");
  ASSERT_EQ(one.status, 0);
  // prlimit and setpriv each replace themselves with the next program, so they add no process to
  // the count, and the limit set first stays in force after the change of user.
  const std::string prefix =
      std::string("prlimit --nproc=2 ") + (::geteuid() == 0 ? kAsOtherUser : "");
  const Result limited = Run("-j 8 big.txt", prefix);
  EXPECT_EQ(limited.status, 0) << limited.err;
  // A share that no thread took over could show here as missing words.
  EXPECT_EQ(limited.out, one.out);
}

}  // namespace
