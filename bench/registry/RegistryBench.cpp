// The cost of the registry classes over their database: each figure beside
// the same work done with one bare prepared SQLite statement per value
// (autocommit, WAL, the same synchronous setting), and their ratio.
//
//   gleaner-registry-bench [COUNT]     COUNT values a run (default 20000)
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/registry/Registry.h"
#include "platform/rtl/SysUtils.h"

namespace {

double Seconds(const std::function<void()>& Work) {
  const auto Start = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

AnsiString Name(int I) { return "Value " + IntToStr(I); }
AnsiString Text(int I) { return "C:\\Documents\\report " + IntToStr(I) + ".txt"; }

// The bare peer: one table of names and texts, one statement a value.
class TBareStore {
 public:
  // The table must exist before the two statements are prepared, since SQLite resolves table and
  // column names when it compiles them. In WAL mode FULL syncs the log at every commit, while
  // NORMAL leaves syncing to the checkpoints, so Durable decides whether each Write waits for the
  // disk.
  TBareStore(const AnsiString& File, bool Durable) {
    sqlite3_open(File.c_str(), &FDb);
    sqlite3_exec(FDb, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(FDb, Durable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(FDb, "CREATE TABLE IF NOT EXISTS v(name BLOB PRIMARY KEY, data BLOB)", nullptr,
                 nullptr, nullptr);
    // The name is the primary key, so writing a name again replaces its row instead of failing.
    // Both statements are compiled once here and reused for every value, which keeps parsing out
    // of the timed loops.
    sqlite3_prepare_v2(FDb, "INSERT OR REPLACE INTO v VALUES(?1, ?2)", -1, &FWrite, nullptr);
    sqlite3_prepare_v2(FDb, "SELECT data FROM v WHERE name = ?1", -1, &FRead, nullptr);
  }
  // The statements go first: sqlite3_close refuses to close a connection that still has
  // unfinalized statements.
  ~TBareStore() {
    sqlite3_finalize(FWrite);
    sqlite3_finalize(FRead);
    sqlite3_close(FDb);
  }
  void Write(const AnsiString& Name, const AnsiString& Data) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes. The binding outlasts this call, because a
    // reset does not clear it, while the caller's string may be a temporary.
    sqlite3_bind_blob(FWrite, 1, Name.data(), int(Name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(FWrite, 2, Data.data(), int(Data.size()), SQLITE_TRANSIENT);
    sqlite3_step(FWrite);
    // The reset makes the statement ready for its next run.
    sqlite3_reset(FWrite);
  }
  std::size_t Read(const AnsiString& Name) {
    sqlite3_bind_blob(FRead, 1, Name.data(), int(Name.size()), SQLITE_TRANSIENT);
    // The size is taken before the reset, while the row is still current. A name that is not in
    // the table gives 0.
    std::size_t Size =
        sqlite3_step(FRead) == SQLITE_ROW ? std::size_t(sqlite3_column_bytes(FRead, 0)) : 0;
    sqlite3_reset(FRead);
    return Size;
  }

 private:
  sqlite3* FDb = nullptr;
  sqlite3_stmt* FWrite = nullptr;
  sqlite3_stmt* FRead = nullptr;
};

// Ours and Bare are total seconds for Count values: 0.5 s for 20000 values prints as 25.00 us. A
// ratio above 1 means that the registry took longer.
void Report(const char* What, int Count, double Ours, double Bare) {
  std::printf("%-44s %9.2f us %9.2f us   x%.2f\n", What, Ours * 1e6 / Count, Bare * 1e6 / Count,
              Ours / Bare);
}

}  // namespace

int main(int Argc, char** Argv) {
  const int Count = Argc > 1 ? std::atoi(Argv[1]) : 20000;
  // Synchronous writes are slow, so that run gets a fortieth of the values, at least one: 20000
  // gives 500, and 39 gives 1.
  const int DurableCount = Count / 40 > 0 ? Count / 40 : 1;
  // mkdtemp replaces the six X's in place, so this has to be a writable array and not a pointer to
  // a literal.
  char Template[] = "/tmp/gleaner-registry-bench-XXXXXX";
  if (!mkdtemp(Template)) return 1;
  const AnsiString Folder = Template;
  SetRegistryStoreFolder(Folder + "/store");

  std::printf("%-44s %12s %12s %8s\n", "per value", "registry", "bare SQLite", "ratio");
  {
    TRegistry Reg;
    Reg.OpenKey("Software\\Bench\\Lazy", true);
    TBareStore Bare(Folder + "/bare-lazy.sqlite", false);
    const double Ours = Seconds([&] {
      for (int I = 0; I < Count; ++I) Reg.WriteString(Name(I), Text(I));
    });
    const double Theirs = Seconds([&] {
      for (int I = 0; I < Count; ++I) Bare.Write(Name(I), Text(I));
    });
    Report("WriteString, one open key", Count, Ours, Theirs);

    // Both read loops add to this sum, and its test after them gives the reads a visible use, so
    // the compiler cannot drop them as dead work.
    std::size_t Sink = 0;
    // Reads back the names written by the loops above, so it has to follow them.
    const double OursRead = Seconds([&] {
      for (int I = 0; I < Count; ++I) Sink += Reg.ReadString(Name(I)).size();
    });
    const double TheirsRead = Seconds([&] {
      for (int I = 0; I < Count; ++I) Sink += Bare.Read(Name(I));
    });
    Report("ReadString, one open key", Count, OursRead, TheirsRead);
    if (Sink == 0) std::printf("(nothing read)\n");
  }
  {
    TRegIniFile Ini("Software\\Bench\\Ini");
    TBareStore Bare(Folder + "/bare-ini.sqlite", false);
    const double Ours = Seconds([&] {
      for (int I = 0; I < Count; ++I) Ini.WriteString("History", Name(I), Text(I));
    });
    const double Theirs = Seconds([&] {
      for (int I = 0; I < Count; ++I) Bare.Write(Name(I), Text(I));
    });
    Report("TRegIniFile::WriteString into a section", Count, Ours, Theirs);
  }
  {
    TRegistry Reg;
    Reg.SetLazyWrite(false);
    Reg.OpenKey("Software\\Bench\\Durable", true);
    TBareStore Bare(Folder + "/bare-durable.sqlite", true);
    const double Ours = Seconds([&] {
      for (int I = 0; I < DurableCount; ++I) Reg.WriteString(Name(I), Text(I));
    });
    const double Theirs = Seconds([&] {
      for (int I = 0; I < DurableCount; ++I) Bare.Write(Name(I), Text(I));
    });
    Report("WriteString, LazyWrite off (synchronous)", DurableCount, Ours, Theirs);
  }
  // The blocks above have ended, so the bare databases are closed before their files are removed.
  std::filesystem::remove_all(Folder);
  return 0;
}
