#include "app/Conversion.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

class SaveWordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "save-word-file-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    ::chmod(folder_.c_str(), 0755);
    fs::remove_all(folder_);
  }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode;
  }

  fs::path folder_;
  const Words words_ = {"apple", "car", "card"};
};

TEST_F(SaveWordFile, WritesEachWordWithItsLineEnd) {
  const std::string path = PathOf("list.txt");
  gleaner::SaveWordFile(words_, path);
  EXPECT_EQ(Read(path), "apple\r\ncar\r\ncard\r\n");
  gleaner::SaveWordFile(words_, path, gleaner::LineEnding::Lf);
  EXPECT_EQ(Read(path), "apple\ncar\ncard\n");
}

TEST_F(SaveWordFile, EmptyListGivesZeroBytes) {
  const std::string path = PathOf("list.txt");
  Write(path, "an earlier list\r\n");
  gleaner::SaveWordFile(Words{}, path);
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(SaveWordFile, NameIsTrimmedAndNothingElseIsLeftInTheFolder) {
  gleaner::SaveWordFile(words_, " \t" + PathOf("list.txt") + " \r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"list.txt"});
  EXPECT_EQ(Read(PathOf("list.txt")), "apple\r\ncar\r\ncard\r\n");
}

TEST_F(SaveWordFile, FailuresNameTheFileAndTheReason) {
  const std::string earlier = PathOf("earlier.txt");
  Write(earlier, "earlier\r\n");
  fs::create_directory(PathOf("sub"));
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {PathOf("missing/list.txt"), "No such file or directory"},
      {PathOf("sub"), "Is a directory"},
      {PathOf("earlier.txt/list.txt"), "Not a directory"},
      {"  ", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      gleaner::SaveWordFile(words_, c.name);
      ADD_FAILURE() << "saved";
    } catch (const std::runtime_error& error) {
      const std::string trimmed = c.name.find_first_not_of(' ') == std::string::npos ? "" : c.name;
      EXPECT_EQ(std::string(error.what()), "cannot create '" + trimmed + "': " + c.reason);
    }
  }
  EXPECT_EQ(Read(earlier), "earlier\r\n");
  EXPECT_TRUE(fs::is_empty(PathOf("sub")));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"earlier.txt", "sub"}));
}

// A file-size limit makes the write fail part-way, for root too.
TEST_F(SaveWordFile, FailedWriteLeavesTheEarlierFileAsItWas) {
  const std::string path = PathOf("list.txt");
  Write(path, "earlier\r\n");
  const Words many(100, "word");

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    gleaner::SaveWordFile(many, path);
  } catch (const gleaner::WordFileError& error) {
    message = error.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(message, "cannot create '" + path + "': File too large");
  EXPECT_EQ(Read(path), "earlier\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"list.txt"});
}

TEST_F(SaveWordFile, ReplacedFileKeepsItsPermissionBits) {
  const std::string path = PathOf("list.txt");
  Write(path, "earlier\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  gleaner::SaveWordFile(words_, path);
  EXPECT_EQ(ModeOf(path) & 07777, 0604u);

  const mode_t previous = ::umask(027);
  gleaner::SaveWordFile(words_, PathOf("new.txt"));
  ::umask(previous);
  EXPECT_EQ(ModeOf(PathOf("new.txt")) & 07777, 0640u);
}

TEST_F(SaveWordFile, LinkIsKeptAndItsFileReplaced) {
  const std::string target = PathOf("target.txt");
  const std::string link = PathOf("link.txt");
  Write(target, "earlier\r\n");
  fs::create_symlink(target, link);
  gleaner::SaveWordFile(words_, link);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(target), "apple\r\ncar\r\ncard\r\n");
}

TEST_F(SaveWordFile, DevicesAndPipesAreWrittenInPlace) {
  gleaner::SaveWordFile(words_, "/dev/null");
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));

  const std::string pipe = PathOf("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = Read(pipe); });
  try {
    gleaner::SaveWordFile(words_, pipe);
  } catch (const std::exception& error) {
    ADD_FAILURE() << error.what();
    ::close(::open(pipe.c_str(), O_WRONLY));  // lets the reader finish
  }
  reader.join();
  EXPECT_EQ(received, "apple\r\ncar\r\ncard\r\n");
  EXPECT_TRUE(S_ISFIFO(ModeOf(pipe)));
}

// A folder's permission bits do not hold root back, so these run only for other users.
TEST_F(SaveWordFile, ReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may create files in a read-only folder";
  const std::string path = PathOf("list.txt");
  Write(path, "earlier\r\n");
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);

  gleaner::SaveWordFile(words_, path);
  EXPECT_EQ(Read(path), "apple\r\ncar\r\ncard\r\n");
  EXPECT_THROW(gleaner::SaveWordFile(words_, PathOf("new.txt")), gleaner::WordFileError);
  EXPECT_EQ(Entries(), std::vector<std::string>{"list.txt"});
}

}  // namespace
