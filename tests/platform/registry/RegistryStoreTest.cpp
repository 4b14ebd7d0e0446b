// The store as a file: where it is, when it is made, and what happens to a
// file that is damaged, foreign or locked.
#include <errno.h>

#include "RegistryTestSupport.h"
#include "platform/registry/RegistryStore.h"

namespace {

using registry_test::ExecFile;
using registry_test::FileBytes;
using registry_test::QueryFile;
using registry_test::RegistryError;
using registry_test::WriteFileBytes;

// Works on the store file itself: a test puts a file in place or changes it from outside, then
// uses the registry classes and checks both the error and the file.
class TRegistryStoreTest : public registry_test::TRegistryFixture {
 protected:
  // The order of the entries is not defined, so a test that expects more than one would have to
  // sort them. The folder must exist, or the iterator throws.
  std::vector<AnsiString> FolderEntries() const {
    std::vector<AnsiString> Entries;
    for (const auto& E : std::filesystem::directory_iterator(FFolder))
      Entries.push_back(E.path().filename().string());
    return Entries;
  }

  // Every kind of access, each of which must raise on a file that cannot be
  // used as the store.
  std::vector<std::pair<const char*, std::function<void()>>> EveryAccess() const {
    // Each entry makes its own object and captures nothing, so the calls are independent and can
    // run in a row against the same file. The name goes with SCOPED_TRACE to tell which access
    // failed.
    return {
        {"OpenKey", [] { TRegistry().OpenKey("Software", false); }},
        {"KeyExists", [] { TRegistry().KeyExists("Software"); }},
        {"ReadString at the root",
         [] {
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
  // Deleting counts as a write elsewhere, but with no store there is nothing to delete, so it
  // reports false and makes no file.
  EXPECT_FALSE(Reg.DeleteValue("V"));
  EXPECT_FALSE(Reg.OpenKey("Software\\Maker", false));
  EXPECT_FALSE(Reg.OpenKeyReadOnly("Software"));
  EXPECT_FALSE(Reg.KeyExists("Software"));
  EXPECT_FALSE(Reg.DeleteKey("Software"));
  EXPECT_FALSE(Reg.HasSubKeys());
  TStringList List;
  Reg.GetKeyNames(&List);
  EXPECT_EQ(List.Count(), 0);

  TRegIniFile Ini("Software\\Maker\\Program");
  // The key does not exist, and creating the object neither makes it nor raises, so no key is
  // open.
  EXPECT_EQ(Ini.CurrentKey(), 0u);
  EXPECT_EQ(Ini.ReadString("Recent", "File 1", "default"), "default");
  EXPECT_EQ(Ini.ReadInteger("Recent", "Index", -1), -1);
  Ini.ReadSections(&List);
  Ini.ReadSection("Recent", &List);
  Ini.DeleteKey("Recent", "File 1");
  Ini.EraseSection("Recent");
  Ini.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(Ini.ReadString("Recent", "File 1", "default"), "default");

  // Not even the folder was made, although deletes, erasing a section and changing the root were
  // among the calls.
  EXPECT_FALSE(std::filesystem::exists(FFolder));
}

TEST_F(TRegistryStoreTest, TheFirstWriteMakesTheFolderAndTheStore) {
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Software\\Maker", true));
  ASSERT_TRUE(std::filesystem::exists(StoreFile()));
  // The folder is open to its owner alone, mode 0700, so other users cannot reach the settings in
  // it.
  EXPECT_EQ(std::filesystem::status(FFolder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // SQLite keeps write-ahead logging as a property of the database file, so the mode can be read
  // back from the file.
  EXPECT_EQ(QueryFile(StoreFile(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(QueryFile(StoreFile(), "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(QueryFile(StoreFile(), "SELECT count(*) FROM keys WHERE parent = 2"), "1");
}

TEST_F(TRegistryStoreTest, TheDefaultFolderIsSharedInTheConfigurationFolder) {
  const test_support::TScopedEnvironmentVariable Xdg("XDG_CONFIG_HOME"), Home("HOME");
  SetRegistryStoreFolder("");
  const AnsiString Program = "gleaner";

  // Points below the fixture's root, so the store made by CreateKey below does not land in the
  // real configuration folder of whoever runs the tests.
  setenv("XDG_CONFIG_HOME", (FRoot + "/xdg").c_str(), 1);
  EXPECT_EQ(RegistryStoreFolder(), FRoot + "/xdg/" + Program);
  EXPECT_EQ(RegistryStoreFileName(), FRoot + "/xdg/" + Program + "/registry.sqlite");
  TRegistry().CreateKey("Made");
  EXPECT_TRUE(std::filesystem::exists(FRoot + "/xdg/" + Program + "/registry.sqlite"));

  // A relative or empty XDG_CONFIG_HOME is not used.
  setenv("HOME", (FRoot + "/home").c_str(), 1);
  // Both values have to fall back to .config below HOME, the same result as when the variable is
  // not set at all.
  for (const char* Value : {"relative/config", ""}) {
    setenv("XDG_CONFIG_HOME", Value, 1);
    EXPECT_EQ(RegistryStoreFolder(), FRoot + "/home/.config/" + Program) << Value;
  }
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(RegistryStoreFolder(), FRoot + "/home/.config/" + Program);

  SetRegistryStoreFolder(FFolder);
  // Choosing a folder explicitly takes precedence over the environment again.
  EXPECT_EQ(RegistryStoreFileName(), StoreFile());
}

TEST_F(TRegistryStoreTest, ADamagedFileRaisesAndIsLeftAsItIs) {
  std::filesystem::create_directories(FFolder);
  AnsiString Garbage;
  // A fixed pattern, the same on every run. It begins with the bytes 13 and 151, so it cannot pass
  // for the text header of an SQLite file.
  for (int I = 0; I < 8192; ++I) Garbage.push_back(static_cast<char>((I * 7919 + 13) % 251));
  WriteFileBytes(StoreFile(), Garbage);

  for (const auto& [What, Access] : EveryAccess()) {
    SCOPED_TRACE(What);
    const AnsiString Message = RegistryError(Access);
    // The message must name the file, so that a user can tell which one to look at.
    EXPECT_NE(Message.find(StoreFile()), AnsiString::npos) << Message;
    EXPECT_NE(Message.find("damaged"), AnsiString::npos) << Message;
  }
  // Compared inside EXPECT_TRUE, so a failure does not print thousands of raw bytes.
  EXPECT_TRUE(FileBytes(StoreFile()) == Garbage);
  // No journal, copy or replacement may be left beside the damaged file either.
  EXPECT_EQ(FolderEntries(), std::vector<AnsiString>{"registry.sqlite"});
}

TEST_F(TRegistryStoreTest, ADatabaseOfAnotherProgramIsNotTaken) {
  std::filesystem::create_directories(FFolder);
  // A sound SQLite database, but with a table that the store does not know, so the refusal has to
  // come from looking at its contents.
  ASSERT_TRUE(ExecFile(StoreFile(), "CREATE TABLE notes(text)"));
  const AnsiString Before = FileBytes(StoreFile());
  // An empty file would be accepted as a new store, as a later test shows, and the checks below
  // would then test something else.
  ASSERT_FALSE(Before.empty());

  for (const auto& [What, Access] : EveryAccess()) {
    SCOPED_TRACE(What);
    const AnsiString Message = RegistryError(Access);
    EXPECT_NE(Message.find(StoreFile() + " is not a settings store"), AnsiString::npos) << Message;
  }
  EXPECT_TRUE(FileBytes(StoreFile()) == Before);
}

TEST_F(TRegistryStoreTest, AStoreOfANewerFormatIsNotTaken) {
  TRegistry().CreateKey("Software");
  // user_version is a number in the file header that SQLite leaves to the application. The store
  // is otherwise valid, so this number alone must cause the refusal, and even for a read.
  ASSERT_TRUE(ExecFile(StoreFile(), "PRAGMA user_version = 99"));
  const AnsiString Message = RegistryError([] { TRegistry().KeyExists("Software"); });
  EXPECT_NE(Message.find("newer version"), AnsiString::npos) << Message;
}

TEST_F(TRegistryStoreTest, AnEmptyFileBecomesTheStoreAtTheFirstWrite) {
  std::filesystem::create_directories(FFolder);
  WriteFileBytes(StoreFile(), "");
  TRegIniFile Ini("Software");
  // SQLite takes a file of length zero for an empty database. The read finds no tables in it and
  // has to give the default without raising.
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
  // A short wait, so that the refused write below fails quickly and the test does not sit out the
  // usual time.
  registry_detail::SetBusyTimeout(200);
  sqlite3* Lock = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &Lock), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without waiting for a first change. Readers are not
  // held up by it in write-ahead mode.
  ASSERT_EQ(sqlite3_exec(Lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  TRegIniFile Other("Software");
  const AnsiString Message = RegistryError([&] { Other.WriteString("S", "V", "during"); });
  EXPECT_NE(Message.find(StoreFile() + " is locked by another program"), AnsiString::npos)
      << Message;
  EXPECT_EQ(Other.ReadString("S", "V", ""), "before");

  sqlite3_exec(Lock, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(Lock);
  // The timeout is set through a free function and not on an object, so the long wait is put back
  // here and does not stay short for what follows.
  registry_detail::SetBusyTimeout(10000);
  Other.WriteString("S", "V", "after");
  EXPECT_EQ(Ini.ReadString("S", "V", ""), "after");
}

TEST_F(TRegistryStoreTest, AFolderThatCannotBeMadeRaises) {
  std::filesystem::create_directories(FRoot);
  WriteFileBytes(FRoot + "/file", "not a folder");
  // The path runs through an ordinary file, so creating the folder must fail whatever rights the
  // user has.
  SetRegistryStoreFolder(FRoot + "/file/settings");
  // A store that cannot exist reads like a missing one. Only the write below needs the folder, and
  // its message names it.
  EXPECT_FALSE(TRegistry().KeyExists("Software"));  // reads still find nothing
  const AnsiString Message = RegistryError([] { TRegistry().CreateKey("Software"); });
  EXPECT_NE(Message.find(FRoot + "/file/settings"), AnsiString::npos) << Message;
}

}  // namespace
