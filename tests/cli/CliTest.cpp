// gleaner-cli end to end: the built program run through the shell, as a user runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string out;
  std::string err;
};

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "gleaner-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Runs "gleaner-cli ARGS" in the test's folder; ARGS may hold shell redirections and pipes
  // are written around it as "PREFIX gleaner-cli ARGS".
  Result Run(const std::string& args, const std::string& prefix = "") const {
    const std::string command = "cd '" + folder_.string() + "' && " + prefix +
                                "'" GLEANER_CLI "' " + args + " >.out 2>.err";
    const int status = std::system(command.c_str());
    Result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(".out"), Read(".err")};
    fs::remove(PathOf(".out"));
    fs::remove(PathOf(".err"));
    return result;
  }

  fs::path folder_;
};

TEST_F(Cli, StandardInputToStandardOutput) {
  Write("in.txt", "The cat sat on the mat\n<p>Hello</p> &amp;\n");
  const Result result = Run("< in.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "cat\r\nhello\r\nmat\r\nsat\r\nthe\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Run("", "cat in.txt | ").out, result.out);
  EXPECT_EQ(Run("-", "cat in.txt | ").out, result.out);
}

TEST_F(Cli, Options) {
  Write("in.txt", "Don't e-mail a cat\n");
  const struct {
    const char* args;
    const char* out;
  } cases[] = {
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.out);
  }
  EXPECT_EQ(Run("--version").out, "gleaner-cli " GLEANER_VERSION "\n");
  const Result help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: gleaner-cli [OPTIONS] [FILE...]\n", 0), 0u);
}

TEST_F(Cli, SeveralFilesFeedOneListEachStartingOutsideATag) {
  Write("one.txt", "alpha <b class=\n");
  Write("two.txt", "beta> gamma\r\nalpha\rdelta");
  Write("three.txt", "epsilon");
  const Result result = Run("one.txt - two.txt", "cat three.txt | ");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "alpha\r\nbeta\r\ndelta\r\nepsilon\r\ngamma\r\n");
}

TEST_F(Cli, OutputFile) {
  Write("in.txt", "Words for the file\n");
  const Result result = Run("-o ' out.txt ' in.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Read("out.txt"), "file\r\nfor\r\nthe\r\nwords\r\n");
  EXPECT_EQ(Run("--output=out.txt --lf in.txt").status, 0);
  EXPECT_EQ(Read("out.txt"), "file\nfor\nthe\nwords\n");
}

// Many threads on an input large enough to be divided give the one-thread list.
TEST_F(Cli, ThreadsAgree) {
  std::string text;
  for (int i = 0; text.size() < (std::size_t{5} << 20); ++i)
    text += "<tag attr=" + std::to_string(i % 97) + ">Word" + std::string(1, char('a' + i % 26)) +
            std::to_string(i) + " sample&amp;text line\n" + std::string(i % 5, 'q') + "\r";
  Write("big.txt", text);
  const Result one = Run("-j 1 big.txt");
  ASSERT_EQ(one.status, 0);
  EXPECT_NE(one.out.find("worda\r\n"), std::string::npos);
  EXPECT_EQ(one.out.find("amp\r\n"), std::string::npos);
  EXPECT_EQ(Run("-j 8 big.txt").out, one.out);
  EXPECT_EQ(Run("-j 8", "cat big.txt | ").out, one.out);
}

TEST_F(Cli, FailuresGiveOneLineAndWriteNothing) {
  Write("in.txt", "some words\n");
  fs::create_directory(PathOf("folder"));
  const struct {
    const char* args;
    int status;
    const char* err;
  } cases[] = {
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(PathOf("out.txt")));
  }
}

// The user that tests run as when they run as root, whom permission bits and process limits do
// not hold back.
constexpr const char* kAsOtherUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

bool CanRunAsOtherUser() {
  return ::geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") == 0;
}

// An output file that the user may not write is left as it was, and the failure names it.
TEST_F(Cli, WriteProtectedOutputIsNotReplaced) {
  if (!CanRunAsOtherUser()) GTEST_SKIP() << "setpriv is needed to run as another user";
  fs::permissions(folder_, fs::perms::all);
  Write("in.txt", "some words\n");
  Write("out.txt", "earlier\n");
  fs::permissions(PathOf("out.txt"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Result result = Run("-o out.txt in.txt", ::geteuid() == 0 ? kAsOtherUser : "");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "gleaner-cli: cannot create 'out.txt': Permission denied\n");
  EXPECT_EQ(Read("out.txt"), "earlier\n");
}

// Files whose size the system gives as 0 may hold data all the same.
TEST_F(Cli, FilesOfSizeZeroAreReadAsStreams) {
  if (!fs::exists("/proc/version")) GTEST_SKIP() << "no /proc/version here";
  const Result file = Run("/proc/version");
  const Result piped = Run("", "cat /proc/version | ");
  EXPECT_EQ(file.status, 0);
  EXPECT_NE(file.out, "");
  EXPECT_EQ(file.out, piped.out);
}

// Threads that cannot be created leave the scan to fewer, with the same list: the process limit
// of an ordinary user allows the program one thread besides its own.
TEST_F(Cli, ThreadsThatCannotBeCreatedLeaveTheWorkToFewer) {
  if (!CanRunAsOtherUser() || std::system("command -v prlimit >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "prlimit and setpriv are needed";
  fs::permissions(folder_, fs::perms::all);
  std::string text;
  for (int i = 0; text.size() < (std::size_t{6} << 20); ++i)
    text += "Word" + std::string(1 + i % 7, char('a' + i % 26)) + " <b>x</b> line\n";
  Write("big.txt", text);
  const Result one = Run("-j 1 big.txt");
  ASSERT_EQ(one.status, 0);
  const std::string prefix =
      std::string("prlimit --nproc=2 ") + (::geteuid() == 0 ? kAsOtherUser : "");
  const Result limited = Run("-j 8 big.txt", prefix);
  EXPECT_EQ(limited.status, 0) << limited.err;
  EXPECT_EQ(limited.out, one.out);
}

}  // namespace
