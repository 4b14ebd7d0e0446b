#include "app/Conversion.h"

#include <gtest/gtest.h>

#include <grp.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// The user that permission tests run as when the tests run as root, whom permission bits do not
// hold back: "nobody".
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// Runs the check as a user other than root: in a child process that drops root's rights when
// the tests run as root, else here. The check returns what went wrong, or nothing.
std::string AsOrdinaryUser(const std::function<std::string()>& check) {
  if (::geteuid() != 0) return check();
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    std::string result = "cannot become another user";
    if (::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0)
      result = check();
    [[maybe_unused]] const ssize_t written = ::write(pipe[1], result.data(), result.size());
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, std::size_t(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return result;
}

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
  // Lets another user create files in the folder, as the folders of the user's own would.
  void OpenFolderToOthers() { ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0); }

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

// A list written in parts replaces the file when it is committed, and only then; a writer that
// ends without committing leaves the earlier file as it was and nothing beside it.
TEST_F(SaveWordFile, AWriterReplacesTheFileOnlyWhenCommitted) {
  const std::string path = PathOf("list.txt");
  Write(path, "earlier\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    gleaner::WordFileWriter writer(path);
    writer.Write("apple\n");
    writer.Write("car\n");
    EXPECT_EQ(Read(path), "earlier\r\n");
  }
  EXPECT_EQ(Read(path), "earlier\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"list.txt"});
  {
    gleaner::WordFileWriter writer(" " + path + " ");
    writer.Write("apple\n");
    writer.Write("car\n");
    writer.Commit();
  }
  EXPECT_EQ(Read(path), "apple\ncar\n");
  EXPECT_EQ(ModeOf(path) & 0777, 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"list.txt"});
  EXPECT_THROW(gleaner::WordFileWriter(PathOf("missing/list.txt")), gleaner::WordFileError);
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

  EXPECT_EQ(message, "cannot write '" + path + "': File too large");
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

// A folder that allows no new file: a writable file in it is written in place; no new file can
// be made.
TEST_F(SaveWordFile, ReadOnlyFolder) {
  const std::string path = PathOf("list.txt");
  Write(path, "earlier\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
  const Words words = words_;
  const std::string newPath = PathOf("new.txt");
  EXPECT_EQ(AsOrdinaryUser([&]() -> std::string {
              try {
                gleaner::SaveWordFile(words, path);
              } catch (const std::exception& error) {
                return error.what();
              }
              try {
                gleaner::SaveWordFile(words, newPath);
                return "a new file was made";
              } catch (const gleaner::WordFileError&) {
              }
              return {};
            }),
            "");
  EXPECT_EQ(Read(path), "apple\r\ncar\r\ncard\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"list.txt"});
}

// A folder that allows no new file: the file is left as it was until the list is complete, so
// that a writer that ends without committing, or a list still being made from the file itself,
// finds it whole.
TEST_F(SaveWordFile, ReadOnlyFolderKeepsTheFileUntilTheListIsComplete) {
  const std::string path = PathOf("list.txt");
  Write(path, "earlier\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
  EXPECT_EQ(AsOrdinaryUser([&]() -> std::string {
              try {
                {
                  gleaner::WordFileWriter abandoned(path);
                  abandoned.Write("half of a list\n");
                  if (Read(path) != "earlier\r\n") return "changed while written";
                }
                if (Read(path) != "earlier\r\n") return "changed without a commit";
                gleaner::WordFileWriter writer(path);
                writer.Write("apple\n");
                const std::string before = Read(path);
                writer.Write("car\n");
                writer.Commit();
                return before == "earlier\r\n" ? "" : "changed before the commit";
              } catch (const std::exception& error) {
                return error.what();
              }
            }),
            "");
  EXPECT_EQ(Read(path), "apple\ncar\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"list.txt"});
}

// A file that the user may not write is neither replaced nor changed, though the folder would let
// a new file take its place.
TEST_F(SaveWordFile, WriteProtectedFileIsNotReplaced) {
  OpenFolderToOthers();
  const std::string path = PathOf("list.txt");
  Write(path, "earlier\r\n");
  ASSERT_EQ(::chown(path.c_str(), ::geteuid() == 0 ? kOtherUser : ::geteuid(), gid_t(-1)), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  const Words words = words_;
  EXPECT_EQ(AsOrdinaryUser([&]() -> std::string {
              try {
                gleaner::SaveWordFile(words, path);
                return "saved";
              } catch (const gleaner::WordFileError& error) {
                return error.what();
              }
            }),
            "cannot create '" + path + "': Permission denied");
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(Read(path), "earlier\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"list.txt"});
}

// Where the user may give it, a replaced file keeps its owner and group.
TEST_F(SaveWordFile, ReplacedFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const std::string path = PathOf("list.txt");
  Write(path, "earlier\r\n");
  ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
  gleaner::SaveWordFile(words_, path);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kOtherUser);
  EXPECT_EQ(info.st_gid, kOtherGroup);
  EXPECT_EQ(Read(path), "apple\r\ncar\r\ncard\r\n");
}

// A save that is killed half-way leaves no file behind: the new content is an unnamed file until
// it replaces the old one. The kill comes from a limit on the file size, which ends the process
// in the middle of its write.
TEST_F(SaveWordFile, KilledSaveLeavesNothingBehind) {
  const int probe = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "the file system of " << folder_ << " has no unnamed files";
  ::close(probe);
  const std::string path = PathOf("list.txt");
  Write(path, "earlier\r\n");
  const Words many(200000, "longerword");
  const pid_t child = ::fork();
  if (child == 0) {
    struct rlimit small {
      1 << 20, 1 << 20
    };
    struct rlimit noCore {
      0, 0
    };
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    try {
      gleaner::SaveWordFile(many, path);
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(Entries(), std::vector<std::string>{"list.txt"});
  EXPECT_EQ(Read(path), "earlier\r\n");
}

// A link that leads nowhere is kept, and the file it names is made; a loop of links fails with
// the system's reason.
TEST_F(SaveWordFile, DanglingLinksAndLoops) {
  const std::string target = PathOf("target.txt");
  fs::create_symlink(target, PathOf("link.txt"));
  fs::create_symlink("link.txt", PathOf("second.txt"));  // relative, through the first
  gleaner::SaveWordFile(words_, PathOf("second.txt"));
  EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
  EXPECT_TRUE(fs::is_symlink(PathOf("second.txt")));
  EXPECT_EQ(Read(target), "apple\r\ncar\r\ncard\r\n");

  fs::create_symlink("loop-b", PathOf("loop-a"));
  fs::create_symlink("loop-a", PathOf("loop-b"));
  try {
    gleaner::SaveWordFile(words_, PathOf("loop-a"));
    ADD_FAILURE() << "saved";
  } catch (const gleaner::WordFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot create '" + PathOf("loop-a") + "': " + std::strerror(ELOOP));
  }
  EXPECT_TRUE(fs::is_symlink(PathOf("loop-a")));
  EXPECT_TRUE(fs::is_symlink(PathOf("loop-b")));
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"link.txt", "loop-a", "loop-b", "second.txt", "target.txt"}));
}

}  // namespace
