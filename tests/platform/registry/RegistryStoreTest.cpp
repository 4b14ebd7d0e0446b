// The store as a file: where it is, when it is made, and what happens to a
// file that is damaged, foreign or locked.
#include <errno.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "RegistryTestSupport.h"
#include "platform/registry/RegistryStore.h"

namespace {

using registry_test::ExecFile;
using registry_test::FileBytes;
using registry_test::QueryFile;
using registry_test::RegistryError;
using registry_test::WriteFileBytes;

// Shared helpers for the tests of the store file. The tests work on the fixture's FFolder and
// StoreFile(), and TUnwritableStoreTest below builds on this class for folders that refuse writes.
class TRegistryStoreTest : public registry_test::TRegistryFixture {
 protected:
  // directory_iterator gives no fixed order and throws when the folder is missing. The callers
  // compare with no entry or a single one, so the order does not matter to them; a test that
  // expects more must sort first.
  std::vector<AnsiString> FolderEntries() const {
    std::vector<AnsiString> Entries;
    for (const auto& E : std::filesystem::directory_iterator(FFolder))
      Entries.push_back(E.path().filename().string());
    return Entries;
  }

  // Every kind of access, each of which must raise on a file that cannot be
  // used as the store.
  std::vector<std::pair<const char*, std::function<void()>>> EveryAccess() const {
    // Every entry builds its object inside the lambda, so an error raised by a constructor counts
    // as well as one raised by the call.
    return {
        {"OpenKey", [] { TRegistry().OpenKey("Software", false); }},
        {"KeyExists", [] { TRegistry().KeyExists("Software"); }},
        {"ReadString at the root",
         [] {
           // Either OpenKey or ReadString may be the call that raises: the caller looks at the
           // message and not at which step gave it.
           TRegistry Reg;
           Reg.OpenKey("", false);
           Reg.ReadString("V");
         }},
        {"CreateKey", [] { TRegistry().CreateKey("Software"); }},
        {"DeleteKey", [] { TRegistry().DeleteKey("Software"); }},
        {"creating a TRegIniFile", [] { TRegIniFile Ini("Software\\Maker"); }},
        {"TRegIniFile::WriteString",
         [] { TRegIniFile("\\").WriteString("Section", "Name", "value"); }},
    };
  }
};

TEST_F(TRegistryStoreTest, AMissingStoreIsReadWithoutBeingMade) {
  TRegistry Reg;
  EXPECT_TRUE(Reg.OpenKey("", false));  // a root key is always there
  EXPECT_FALSE(Reg.ValueExists("V"));
  EXPECT_EQ(Reg.ReadString("V"), "");
  EXPECT_FALSE(Reg.DeleteValue("V"));
  EXPECT_FALSE(Reg.OpenKey("Software\\Maker", false));
  EXPECT_FALSE(Reg.OpenKeyReadOnly("Software"));
  EXPECT_FALSE(Reg.KeyExists("Software"));
  EXPECT_FALSE(Reg.DeleteKey("Software"));
  EXPECT_FALSE(Reg.HasSubKeys());
  TStringList List;
  Reg.GetKeyNames(&List);
  EXPECT_EQ(List.Count(), 0);

  // A TRegIniFile made with no store has no key open, so its reads must fall back to the caller's
  // defaults.
  TRegIniFile Ini("Software\\Maker\\Program");
  EXPECT_EQ(Ini.CurrentKey(), 0u);
  EXPECT_EQ(Ini.ReadString("Recent", "File 1", "default"), "default");
  EXPECT_EQ(Ini.ReadInteger("Recent", "Index", -1), -1);
  // These four calls have no result to check. They are here because a section listing or a delete
  // could make the store by accident, which the last line of the test would show.
  Ini.ReadSections(&List);
  Ini.ReadSection("Recent", &List);
  Ini.DeleteKey("Recent", "File 1");
  Ini.EraseSection("Recent");
  // Changing the root key on a live object is one more step that must get by without a file.
  Ini.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(Ini.ReadString("Recent", "File 1", "default"), "default");

  // The check is on the folder and not on the file, so a folder made without a store in it fails
  // too.
  EXPECT_FALSE(std::filesystem::exists(FFolder));
}

TEST_F(TRegistryStoreTest, TheFirstWriteMakesTheFolderAndTheStore) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Software\\Maker", true));
  ASSERT_TRUE(std::filesystem::exists(StoreFile()));
  // perms::all covers the nine rwx bits, so set-id and sticky bits are left out of the comparison.
  // The result must be 0700: the owner has full access, group and others none.
  EXPECT_EQ(std::filesystem::status(FFolder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // WAL mode is recorded in the database file itself, so the separate connection that QueryFile
  // uses sees what the store has set.
  EXPECT_EQ(QueryFile(StoreFile(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(QueryFile(StoreFile(), "PRAGMA integrity_check"), "ok");
  // OpenKey made two keys, but only Software lies directly under row 2. Maker has Software as its
  // parent, so the count is 1.
  EXPECT_EQ(QueryFile(StoreFile(), "SELECT count(*) FROM keys WHERE parent = 2"), "1");
}

TEST_F(TRegistryStoreTest, TheDefaultFolderIsSharedInTheConfigurationFolder) {
  const test_support::TScopedEnvironmentVariable Xdg("XDG_CONFIG_HOME"), Home("HOME");
  SetRegistryStoreFolder("");
  const AnsiString Program = "gleaner";

  setenv("XDG_CONFIG_HOME", (FRoot + "/xdg").c_str(), 1);
  EXPECT_EQ(RegistryStoreFolder(), FRoot + "/xdg/" + Program);
  EXPECT_EQ(RegistryStoreFileName(), FRoot + "/xdg/" + Program + "/registry.sqlite");
  // Creating a key is a write, so it also has to make the folders that lead to the store.
  TRegistry().CreateKey("Made");
  EXPECT_TRUE(std::filesystem::exists(FRoot + "/xdg/" + Program + "/registry.sqlite"));

  // A relative or empty XDG_CONFIG_HOME is not used.
  setenv("HOME", (FRoot + "/home").c_str(), 1);
  // Both values must fall back to .config under HOME. Taking "relative/config" as it is would make
  // the store's place depend on the working directory.
  for (const char* Value : {"relative/config", ""}) {
    setenv("XDG_CONFIG_HOME", Value, 1);
    EXPECT_EQ(RegistryStoreFolder(), FRoot + "/home/.config/" + Program) << Value;
  }
  // An unset variable is a case apart from an empty one, since getenv gives null for it.
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(RegistryStoreFolder(), FRoot + "/home/.config/" + Program);

  // A folder set by the program wins over the environment, in which HOME still points elsewhere at
  // this moment.
  SetRegistryStoreFolder(FFolder);
  EXPECT_EQ(RegistryStoreFileName(), StoreFile());
}

TEST_F(TRegistryStoreTest, ADamagedFileRaisesAndIsLeftAsItIs) {
  std::filesystem::create_directories(FFolder);
  AnsiString Garbage;
  // The bytes start 13, 151, 38 and so cannot be taken for the header of an SQLite file, which
  // starts with the letter S. They are the same on every run, and the largest product, 8191 *
  // 7919, fits easily in an int.
  for (int I = 0; I < 8192; ++I) Garbage.push_back(static_cast<char>((I * 7919 + 13) % 251));
  WriteFileBytes(StoreFile(), Garbage);

  for (const auto& [What, Access] : EveryAccess()) {
    SCOPED_TRACE(What);
    const AnsiString Message = RegistryError(Access);
    EXPECT_NE(Message.find(StoreFile()), AnsiString::npos) << Message;
    EXPECT_NE(Message.find("damaged"), AnsiString::npos) << Message;
  }
  // Compared inside EXPECT_TRUE, so a failure does not print two blocks of 8192 raw bytes.
  EXPECT_TRUE(FileBytes(StoreFile()) == Garbage);
  // The refused accesses must not leave a journal, log or renamed copy beside the damaged file.
  EXPECT_EQ(FolderEntries(), std::vector<AnsiString>{"registry.sqlite"});
}

TEST_F(TRegistryStoreTest, ADatabaseOfAnotherProgramIsNotTaken) {
  std::filesystem::create_directories(FFolder);
  // This is a sound SQLite file with a table the store does not know, so it has to be refused for
  // its content and not as damaged.
  ASSERT_TRUE(ExecFile(StoreFile(), "CREATE TABLE notes(text)"));
  const AnsiString Before = FileBytes(StoreFile());
  // If the file were still empty, the comparison at the end would pass without proving anything.
  ASSERT_FALSE(Before.empty());

  for (const auto& [What, Access] : EveryAccess()) {
    SCOPED_TRACE(What);
    const AnsiString Message = RegistryError(Access);
    EXPECT_NE(Message.find(StoreFile() + " is not a settings store"), AnsiString::npos) << Message;
  }
  EXPECT_TRUE(FileBytes(StoreFile()) == Before);
}

TEST_F(TRegistryStoreTest, AStoreOfANewerFormatIsNotTaken) {
  // Starts from a real store, so that the version number is the one thing wrong with it.
  TRegistry().CreateKey("Software");
  ASSERT_TRUE(ExecFile(StoreFile(), "PRAGMA user_version = 99"));
  const AnsiString Message = RegistryError([] { TRegistry().KeyExists("Software"); });
  EXPECT_NE(Message.find("newer version"), AnsiString::npos) << Message;
}

// SQLite takes a file of zero bytes for an empty database, so this is neither damaged nor foreign.
// Reading must give defaults, and the write must set the store up in the same file.
TEST_F(TRegistryStoreTest, AnEmptyFileBecomesTheStoreAtTheFirstWrite) {
  std::filesystem::create_directories(FFolder);
  WriteFileBytes(StoreFile(), "");
  // Ini is made while the file holds nothing, and the same object writes later. WriteString
  // therefore has to make the key Software that the constructor could not find.
  TRegIniFile Ini("Software");
  EXPECT_EQ(Ini.ReadString("S", "V", "default"), "default");
  Ini.WriteString("S", "V", "stored");
  EXPECT_EQ(TRegIniFile("Software").ReadString("S", "V", ""), "stored");
}

// Another program holds the write lock for longer than a write waits: the
// write raises and changes nothing, reads go on, and a write after the lock
// is released succeeds.
TEST_F(TRegistryStoreTest, AStoreLockedTooLongRaisesOnWrite) {
  TRegIniFile Ini("Software");
  Ini.WriteString("S", "V", "before");
  // Shortened from the 10000 set again below, so that the refused write gives up soon.
  registry_detail::SetBusyTimeout(200);
  sqlite3* Lock = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &Lock), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without changing anything. In WAL mode readers
  // go on beside it.
  ASSERT_EQ(sqlite3_exec(Lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  // Made while the lock is held: opening an existing key must not need the write lock.
  TRegIniFile Other("Software");
  const AnsiString Message = RegistryError([&] { Other.WriteString("S", "V", "during"); });
  EXPECT_NE(Message.find(StoreFile() + " is locked by another program"), AnsiString::npos)
      << Message;
  EXPECT_EQ(Other.ReadString("S", "V", ""), "before");

  // Nothing was written in this transaction, so COMMIT only gives the lock back.
  sqlite3_exec(Lock, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(Lock);
  registry_detail::SetBusyTimeout(10000);
  // The object whose write was refused is used again, which shows that the failure left no
  // half-open transaction in it.
  Other.WriteString("S", "V", "after");
  EXPECT_EQ(Ini.ReadString("S", "V", ""), "after");
}

// What a child process gave: Body's text once Prepare (run in the child first) has made its
// conditions, or, when Prepare could not, why not.
struct TChildResult {
  bool Prepared = false;
  AnsiString Text;
};

// Runs both functions in a forked child, because a change of user or of mount namespace holds for
// the whole process and could not be undone for the tests that follow. The child sends one mark
// and then the text through a pipe: "+read ..." when Body ran, "-cannot ..." when Prepare failed.
// Even an empty result is thus one byte long, and receiving nothing means that the child died.
TChildResult RunInChild(const std::function<AnsiString()>& Prepare,
                        const std::function<AnsiString()>& Body) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return {false, "no pipe"};
  const pid_t Pid = fork();
  if (Pid == 0) {
    close(Pipe[0]);
    AnsiString Text = Prepare();
    // Taken before Body runs, because Body's result replaces the text that tells whether Prepare
    // succeeded.
    const char Mark = Text.empty() ? '+' : '-';
    if (Text.empty()) {
      try {
        Text = Body();
      } catch (const Exception& E) {
        Text = "(raised " + E.Message() + ")";
      }
    }
    Text.insert(Text.begin(), Mark);
    // write may take fewer bytes than it was given, so the rest is sent in further rounds.
    for (size_t Done = 0; Done < Text.size();) {
      const ssize_t N = write(Pipe[1], Text.data() + Done, Text.size() - Done);
      if (N <= 0) break;
      Done += static_cast<size_t>(N);
    }
    // _exit skips the exit handlers, static destructors and stdio buffers copied from the test
    // program, and keeps the child from running on into the remaining tests.
    _exit(0);
  }
  // The parent must close its own writing end first. While a copy of it is open, read never
  // reports the end and the loop below would hang.
  close(Pipe[1]);
  AnsiString Text;
  char Buffer[4096];
  // The pipe is emptied before waitpid. The other way round, a child with more text than the pipe
  // holds would block in write while the parent waited for it to end.
  for (ssize_t N; (N = read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
    Text.append(Buffer, static_cast<size_t>(N));
  close(Pipe[0]);
  int Status = 0;
  waitpid(Pid, &Status, 0);
  // This is the raw wait status and not the exit code: an exit with code 1 shows as 256, a death
  // by signal 9 as 9.
  if (Text.empty()) return {false, "the child ended with status " + IntToStr(Status)};
  return {Text[0] == '+', Text.substr(1)};
}

// The two ways a folder cannot be written, as a child process meets them. Each gives an empty
// text when it has made its condition, else why it could not.
AnsiString WithoutWritePermission(const AnsiString& Folder) {
  // Root writes whatever the permissions say; the child goes on as nobody.
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
    return Format("cannot become another user: %s", std::strerror(errno));
  // access judges by the real user ID, which setuid has changed along with the effective one when
  // root calls it.
  if (access(Folder.c_str(), W_OK) == 0) return "the folder can still be written";
  return {};
}

// Makes Folder read-only for the calling process alone. The steps depend on their order: a mount
// namespace of its own, then private propagation so that no mount reaches the parent, then the
// folder bound onto itself to become a mount point, then that mount made read-only. The last step
// is a call of its own because a plain bind ignores MS_RDONLY. The first failure ends the chain,
// so errno belongs to it.
AnsiString OnAReadOnlyMount(const AnsiString& Folder) {
  // Mounting needs a privilege that an ordinary user gains only inside a new user namespace; root
  // has no need of one.
  const int Flags = CLONE_NEWNS | (geteuid() == 0 ? 0 : CLONE_NEWUSER);
  if (unshare(Flags) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(Folder.c_str(), Folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      mount(nullptr, Folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    return Format("cannot make a read-only mount: %s", std::strerror(errno));
  return {};
}

// What the registry classes read and write in the store, shown as one text.
AnsiString ReadsAndWrites() {
  TRegIniFile Ini("Software\\Maker");
  // The two defaults, "(none)" and -1, show in the text when nothing is stored.
  AnsiString Text = "read " + Ini.ReadString("Recent", "File 1", "(none)");
  Text += ", " + IntToStr(Ini.ReadInteger("Recent", "Index", -1));
  TRegistry Reg;
  Text += Reg.OpenKey("Software\\Maker\\Recent", false) ? ", opened" : ", not opened";
  TStringList Names;
  Reg.GetValueNames(&Names);
  Text += ", " + IntToStr(Names.Count()) + " values";
  // Every write has its own RegistryError, so one refusal does not hide the next. A call that
  // raises nothing shows as "(no error)".
  Text += "; write: " + RegistryError([&] { Ini.WriteString("Recent", "File 1", "other"); });
  // The leading backslash starts at the root, so this does not depend on whether Recent could be
  // opened above.
  Text += "; create: " + RegistryError([&] { Reg.CreateKey("\\Made"); });
  Text += "; delete: " + RegistryError([&] { Reg.DeleteValue("File 1"); });
  Text += "; erase: " + RegistryError([&] { Ini.EraseSection("Recent"); });
  return Text;
}

// Runs the same reads and writes against a folder that refuses writes, in two ways: by its
// permissions and by a read-only mount. A test prepares the store, ReadInEachWay gives one text
// for each way that could be made, and the test compares it with the text built from AllRefused.
class TUnwritableStoreTest : public TRegistryStoreTest {
 protected:
  void SetUp() override {
    TRegistryStoreTest::SetUp();
    std::filesystem::create_directories(FFolder);
    // Open for other users to read, as a folder shared with them is.
    std::filesystem::permissions(FRoot, std::filesystem::perms(0755));
  }
  void TearDown() override {
    // Set again here in case a test ended while the folder was still 0555, since an ordinary user
    // cannot remove entries from such a folder.
    std::filesystem::permissions(FFolder, std::filesystem::perms(0700));
    TRegistryStoreTest::TearDown();
  }

  // Ini is local, so its connection is closed on return. SQLite then moves the log into the main
  // file and removes it, and the folder is left with registry.sqlite alone.
  void StoreHistory() {
    TRegIniFile Ini("Software\\Maker");
    Ini.WriteString("Recent", "File 1", "report.txt");
    Ini.WriteInteger("Recent", "Index", 0);
  }

  // Runs ReadsAndWrites in a child process with the folder made unwritable in each way, and
  // gives the texts by way; skips the ways that cannot be made on this machine.
  std::vector<std::pair<AnsiString, AnsiString>> ReadInEachWay() {
    // 0555 lets everyone list and enter the folder but not write to it. It is set here by the
    // owner, as a child that has become another user could not do it.
    std::filesystem::permissions(FFolder, std::filesystem::perms(0555));
    std::vector<std::pair<AnsiString, AnsiString>> Texts;
    // The reasons are the system's own texts for EACCES and EROFS. They also serve as the expected
    // end of the store's error message, so they must match it letter for letter.
    const std::pair<const char*, AnsiString (*)(const AnsiString&)> Ways[] = {
        {"Permission denied", WithoutWritePermission},
        {"Read-only file system", OnAReadOnlyMount},
    };
    for (const auto& [Reason, Make] : Ways) {
      const TChildResult Result = RunInChild([&] { return Make(FFolder); }, ReadsAndWrites);
      if (!Result.Prepared) {
        std::printf("Not tested on this machine (%s): %s\n", Reason, Result.Text.c_str());
        continue;
      }
      Texts.emplace_back(Reason, Result.Text);
    }
    // The folder is made writable again before the caller looks at the store itself.
    std::filesystem::permissions(FFolder, std::filesystem::perms(0700));
    // Without this, a machine that allows neither way would pass the tests with loops that run
    // zero times.
    if (Texts.empty()) ADD_FAILURE() << "neither way of an unwritable folder could be made";
    return Texts;
  }

  AnsiString Refused(const AnsiString& Reason) const {
    return "The settings store " + StoreFile() + " cannot be written (its folder " + FFolder +
           ": " + Reason + ").";
  }
  // Deleting and erasing need an open key, which only a store that exists has.
  AnsiString AllRefused(const AnsiString& Reason, bool Exists = true) const {
    const AnsiString R = Refused(Reason);
    // With no store there is no open key, so DeleteValue and EraseSection find nothing to do and
    // return without an error.
    const AnsiString Deletes = Exists ? R : "(no error)";
    return "write: " + R + "; create: " + R + "; delete: " + Deletes + "; erase: " + Deletes;
  }
};

TEST_F(TUnwritableStoreTest, AStoreInAFolderThatCannotBeWrittenIsReadAndRefusesWrites) {
  StoreHistory();
  ASSERT_EQ(FolderEntries(), std::vector<AnsiString>{"registry.sqlite"});
  // The child may run as another user, who can read the store only with these permissions.
  std::filesystem::permissions(StoreFile(), std::filesystem::perms(0644));
  const AnsiString Before = FileBytes(StoreFile());
  for (const auto& [Reason, Text] : ReadInEachWay())
    EXPECT_EQ(Text, "read report.txt, 0, opened, 2 values; " + AllRefused(Reason)) << Reason;
  EXPECT_TRUE(FileBytes(StoreFile()) == Before);
  EXPECT_EQ(FolderEntries(), std::vector<AnsiString>{"registry.sqlite"});
}

// Another program has the store open, with writes in its log that are not yet in the file.
TEST_F(TUnwritableStoreTest, WritesStillInTheLogOfAnotherProgramAreRead) {
  StoreHistory();
  // Stays open until the end of the test. Closing the last connection would move the log into the
  // file and take away the case under test.
  TRegIniFile Open("Software\\Maker");
  Open.WriteString("Recent", "File 1", "newer.txt");
  ASSERT_TRUE(std::filesystem::exists(StoreFile() + "-wal"));
  // A reader of a WAL database needs the log and its shared index as well as the main file, so all
  // three are opened to other users.
  for (const char* Side : {"", "-wal", "-shm"})
    std::filesystem::permissions(StoreFile() + Side, std::filesystem::perms(0644));
  for (const auto& [Reason, Text] : ReadInEachWay())
    EXPECT_EQ(Text, "read newer.txt, 0, opened, 2 values; " + AllRefused(Reason)) << Reason;
  EXPECT_EQ(Open.ReadString("Recent", "File 1", ""), "newer.txt");
}

TEST_F(TUnwritableStoreTest, NoStoreInAFolderThatCannotBeWrittenReadsAsEmpty) {
  for (const auto& [Reason, Text] : ReadInEachWay())
    EXPECT_EQ(Text, "read (none), -1, not opened, 0 values; " + AllRefused(Reason, false))
        << Reason;
  // The refused writes must not have left even an empty file.
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(TRegistryStoreTest, AFolderThatCannotBeMadeRaises) {
  std::filesystem::create_directories(FRoot);
  // A plain file stands where a parent folder is needed. Making a folder below it fails for root
  // too, which missing permissions would not ensure.
  WriteFileBytes(FRoot + "/file", "not a folder");
  SetRegistryStoreFolder(FRoot + "/file/settings");
  EXPECT_FALSE(TRegistry().KeyExists("Software"));  // reads still find nothing
  const AnsiString Message = RegistryError([] { TRegistry().CreateKey("Software"); });
  EXPECT_NE(Message.find(FRoot + "/file/settings"), AnsiString::npos) << Message;
}

}  // namespace
