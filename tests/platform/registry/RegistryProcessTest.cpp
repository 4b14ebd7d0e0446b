// Programs that share the store: two writing at once, and one killed in the
// middle of its writes.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "RegistryTestSupport.h"
#include "RegistryWriter.h"

// The list of environment strings of this process, handed to posix_spawn so that the writer runs
// with the same environment.
extern char** environ;

namespace {

using registry_test::QueryFile;
using registry_test::WriteFileBytes;
using registry_test::WriterText;

// Runs the separate writer program against the fixture's store. A test starts the writers, creates
// the go file to release them, and collects their exit status before it judges the result.
class TRegistryProcessTest : public registry_test::TRegistryFixture {
 protected:
  AnsiString GoFile() const { return FRoot + "/go"; }

  // Starts the writer program; it waits for the go file.
  pid_t StartWriter(std::vector<AnsiString> Args) {
    // The first entry is the program itself, as argv[0], followed by the store folder, the go file
    // and the arguments of the test.
    Args.insert(Args.begin(), {REGISTRY_STORE_WRITER, FFolder, GoFile()});
    std::vector<char*> Argv;
    // The pointers refer to the strings in Args, so they are taken after the insert, which may
    // move them. Args must not change from here until the program is started.
    for (AnsiString& A : Args) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    pid_t Pid = 0;
    // posix_spawn returns the error number itself, with 0 for success, and does not report through
    // errno.
    EXPECT_EQ(posix_spawn(&Pid, REGISTRY_STORE_WRITER, nullptr, nullptr, Argv.data(), environ), 0);
    return Pid;
  }

  // Waits for the program to end and reaps it. The result is the raw status, which the WIFEXITED
  // and WIFSIGNALED macros have to decode.
  static int WaitStatus(pid_t Pid) {
    int Status = 0;
    EXPECT_EQ(waitpid(Pid, &Status, 0), Pid);
    return Status;
  }
};

TEST_F(TRegistryProcessTest, TwoProgramsWritingAtOnceLoseNoValue) {
  constexpr int Count = 1000;
  // Both start on a store that does not exist yet, so they also make it at once.
  const pid_t A = StartWriter({"ini", "Software\\Shared", "History", "A ", IntToStr(Count)});
  const pid_t B = StartWriter({"ini", "Software\\Shared", "History", "B ", IntToStr(Count)});
  // Written after both programs are started, so that they are released together and compete for
  // the store.
  WriteFileBytes(GoFile(), "");
  for (pid_t Pid : {A, B}) {
    const int Status = WaitStatus(Pid);
    ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "writer status " << Status;
  }

  TRegIniFile Ini("Software\\Shared");
  TStringList Names;
  Ini.ReadSection("History", &Names);
  // The prefixes keep the names apart, so 1000 values from each program must give 2000 names.
  // Fewer would mean a write was lost.
  EXPECT_EQ(Names.Count(), 2 * Count);
  int Right = 0;
  for (const char* Prefix : {"A ", "B "})
    for (int I = 0; I < Count; ++I) {
      const AnsiString Name = Prefix + IntToStr(I);
      // The comparison adds 1 for a right text and 0 for a wrong one. The value named "A 17" must
      // hold "A 17 text".
      Right += Ini.ReadString("History", Name, "") == Name + " text";
    }
  EXPECT_EQ(Right, 2 * Count);
  EXPECT_EQ(QueryFile(StoreFile(), "PRAGMA integrity_check"), "ok");
}

TEST_F(TRegistryProcessTest, AWriterKilledInTheMiddleLeavesTheStoreWhole) {
  constexpr int Count = 5000;
  {
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKey("Software\\Killed", true));
    for (int I = 0; I < Count; ++I) Reg.WriteString("V" + IntToStr(I), WriterText('o', I));
  }
  const pid_t Writer = StartWriter({"rewrite", "Software\\Killed", IntToStr(Count)});
  WriteFileBytes(GoFile(), "");

  // Kill it once a tenth of its writes are done.
  {
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKey("Software\\Killed", false));
    const AnsiString Watched = "V" + IntToStr(Count / 10);
    // The limit keeps the test from hanging if the writer makes no progress. The loop then ends
    // anyway and the checks below report the failure.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Reg.ReadString(Watched) != WriterText('n', Count / 10) &&
           std::chrono::steady_clock::now() < Deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(kill(Writer, SIGKILL), 0);
  const int Status = WaitStatus(Writer);
  // A program that has ended but was not yet waited for can still be signalled without an error,
  // so only the status shows whether the kill came in time.
  ASSERT_TRUE(WIFSIGNALED(Status)) << "the writer ended before it was killed: " << Status;

  EXPECT_EQ(QueryFile(StoreFile(), "PRAGMA integrity_check"), "ok");
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKey("Software\\Killed", false));
  int Old = 0, New = 0;
  // Each value must be entirely the old or entirely the new text. A mixture or a missing value
  // would mean that a write was left half done.
  for (int I = 0; I < Count; ++I) {
    const AnsiString Text = Reg.ReadString("V" + IntToStr(I));
    if (Text == WriterText('o', I))
      ++Old;
    else if (Text == WriterText('n', I))
      ++New;
    else
      ADD_FAILURE() << "V" << I << " is neither old nor new (" << Text.size() << " bytes)";
  }
  EXPECT_EQ(Old + New, Count);
  // The watched value is V500. If the writes go up from V0, seeing it changed means that at least
  // 501 values are new.
  EXPECT_GT(New, Count / 10);
  // Some old values must remain, otherwise the writer was not stopped in the middle.
  EXPECT_GT(Old, 0);
  // The store takes writes again.
  Reg.WriteString("After", "yes");
  EXPECT_EQ(TRegistry().KeyExists("Software\\Killed"), true);
  EXPECT_EQ(QueryFile(StoreFile(), "PRAGMA integrity_check"), "ok");
}

}  // namespace
