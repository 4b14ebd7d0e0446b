// The cost of the registry classes over their database: each figure beside
// the same work done with one bare prepared SQLite statement per value
// (autocommit, WAL, the same synchronous setting), and their ratio. Then a
// history combo box's SaveState of ten entries, one transaction of the
// store, beside the same calls made one transaction each (as SaveState made
// them before) and beside bare SQLite writing the eleven values in one
// transaction: time, transactions, statements and disk syncs per save.
//
//   gleaner-registry-bench [COUNT]     COUNT values a run (default 20000)
#include <dlfcn.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "controls/HistoryComboBox.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"

namespace {

// Raised by the fdatasync below from whichever thread syncs, hence atomic. It is never set back to
// zero: Measure reads it before and after its saves and takes the difference.
std::atomic<std::uint64_t> Syncs{0};

}  // namespace

// Every disk sync of the process is counted: SQLite makes each with fdatasync.
extern "C" int fdatasync(int Fd) {
  // This definition takes the place of the C library's for the whole process, so a plain call to
  // fdatasync here would call itself without end. RTLD_NEXT finds the next definition in load
  // order, the real one, and the static keeps it after the first call.
  static const auto Real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
  ++Syncs;
  return Real(Fd);
}

namespace {

// Wall time on a clock that never goes back. The callers for single values put their whole loop
// inside Work, so the cost of the std::function call falls once on a run and not on each value.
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
  // Durable chooses the peer's synchronous setting: in WAL mode FULL syncs the log at each commit,
  // while NORMAL leaves syncing to the checkpoints. The table must exist before the two statements
  // are prepared, since preparing looks up its name.
  TBareStore(const AnsiString& File, bool Durable) {
    sqlite3_open(File.c_str(), &FDb);
    sqlite3_exec(FDb, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(FDb, Durable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(FDb, "CREATE TABLE IF NOT EXISTS v(name BLOB PRIMARY KEY, data BLOB)", nullptr,
                 nullptr, nullptr);
    sqlite3_prepare_v2(FDb, "INSERT OR REPLACE INTO v VALUES(?1, ?2)", -1, &FWrite, nullptr);
    sqlite3_prepare_v2(FDb, "SELECT data FROM v WHERE name = ?1", -1, &FRead, nullptr);
  }
  // The statements go first: sqlite3_close refuses to close a connection that still has
  // unfinalized ones.
  ~TBareStore() {
    sqlite3_finalize(FWrite);
    sqlite3_finalize(FRead);
    sqlite3_close(FDb);
  }
  void Exec(const char* Sql) { sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr); }
  // Outside a BEGIN each call commits by itself; between Exec("BEGIN IMMEDIATE") and
  // Exec("COMMIT") the calls share one transaction. A name written again replaces its row, so
  // repeated saves do not grow the table.
  void Write(const AnsiString& Name, const AnsiString& Data) {
    sqlite3_bind_blob(FWrite, 1, Name.data(), int(Name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(FWrite, 2, Data.data(), int(Data.size()), SQLITE_TRANSIENT);
    sqlite3_step(FWrite);
    // A statement that has been stepped must be reset before it takes new bindings, or the next
    // Write could not bind.
    sqlite3_reset(FWrite);
  }
  std::size_t Read(const AnsiString& Name) {
    sqlite3_bind_blob(FRead, 1, Name.data(), int(Name.size()), SQLITE_TRANSIENT);
    // The size is taken before the reset, which ends the row's validity. A name without a row
    // gives 0.
    std::size_t Size =
        sqlite3_step(FRead) == SQLITE_ROW ? std::size_t(sqlite3_column_bytes(FRead, 0)) : 0;
    // After a row the statement is still active and holds its read transaction open; the reset
    // ends it.
    sqlite3_reset(FRead);
    return Size;
  }

 private:
  sqlite3* FDb = nullptr;
  sqlite3_stmt* FWrite = nullptr;
  sqlite3_stmt* FRead = nullptr;
};

// Ours and Bare are seconds for the whole run of Count values: 0.5 s over 20000 values prints as
// 25.00 us. A ratio above 1 means that the registry took longer.
void Report(const char* What, int Count, double Ours, double Bare) {
  std::printf("%-44s %9.2f us %9.2f us   x%.2f\n", What, Ours * 1e6 / Count, Bare * 1e6 / Count,
              Ours / Bare);
}

// What one way of saving a history costs a save.
struct TSaveCost {
  double Seconds = 0;
  double Commits = 0;
  double Statements = 0;
  double Syncs = 0;
};

// Takes the store's counts and the syncs on both sides of the run and divides the differences by
// Saves, which must not be 0. The syncs are those of the whole process, so nothing else should be
// writing meanwhile.
TSaveCost Measure(int Saves, const std::function<void()>& Save) {
  const registry_detail::TStoreCounts Counts = registry_detail::StoreCounts();
  const std::uint64_t SyncsBefore = Syncs;
  TSaveCost Cost;
  Cost.Seconds = Seconds([&] {
                   for (int I = 0; I < Saves; ++I) Save();
                 }) /
                 Saves;
  const registry_detail::TStoreCounts After = registry_detail::StoreCounts();
  Cost.Commits = double(After.Commits - Counts.Commits) / Saves;
  Cost.Statements = double(After.Statements - Counts.Statements) / Saves;
  Cost.Syncs = double(Syncs - SyncsBefore) / Saves;
  return Cost;
}

// The store's own counts are not known for bare SQLite.
void ReportSave(const char* What, const TSaveCost& Cost, const TSaveCost& Batched,
                bool Store = true) {
  const AnsiString Commits = Store ? Format("%.1f", Cost.Commits) : "-";
  const AnsiString Statements = Store ? Format("%.1f", Cost.Statements) : "-";
  // The ratio is to the SaveState row, which therefore prints x1.00; a bare row below 1 means that
  // SQLite alone was faster, the other way round from Report.
  std::printf("  %-34s %9.1f us %8s %10s %7.1f   x%.2f\n", What, Cost.Seconds * 1e6,
              Commits.c_str(), Statements.c_str(), Cost.Syncs, Cost.Seconds / Batched.Seconds);
}

// SaveState as it was before it was one transaction: the same calls on the store, each a
// transaction of its own.
void SaveEachWrite(THistoryComboBox& Combo, TRegIniFile& Ini) {
  TStringList Names;
  Ini.ReadSection("Find", &Names);
  // Old entries go first, so that a shorter list leaves none behind; the selection's entry is
  // spared because the last call overwrites it. With ten entries, saving over a full list makes
  // ten deletes and eleven writes.
  for (int I = 0; I < Names.Count(); ++I)
    if (Names.Strings(I) != Combo.GetSelEntry("Text")) Ini.DeleteKey("Find", Names.Strings(I));
  for (int I = 0; I < Combo.Items()->Count(); ++I)
    Ini.WriteString("Find", Combo.GetNumEntry("Text", I), Combo.Items()->Strings(I));
  Ini.WriteInteger("Find", Combo.GetSelEntry("Text"), Combo.ItemIndex());
}

void BenchHistorySave(const AnsiString& Folder, int Saves) {
  std::printf("\nTHistoryComboBox::SaveState, 10 entries  %12s %8s %10s %7s %8s\n", "per save",
              "commits", "statements", "syncs", "ratio");
  THistoryComboBox Combo(nullptr);
  for (int I = 10; I >= 1; --I) Combo.AddToHistory(Text(I), true);
  for (const bool Lazy : {true, false}) {
    std::printf(" LazyWrite %s\n", Lazy ? "on" : "off (each commit synced)");
    // Each mode has its own key and its own bare file, so neither starts from the other's values.
    TRegIniFile Ini(Lazy ? "Software\\Bench\\History" : "Software\\Bench\\DurableHistory");
    Ini.SetLazyWrite(Lazy);
    TBareStore Bare(Folder + (Lazy ? "/bare-history.sqlite" : "/bare-durable-history.sqlite"),
                    !Lazy);
    // Synced saves are slow, so fewer are made: 1000 becomes 101. The added 1 keeps the count
    // above zero when Saves is below 10.
    const int Count = Lazy ? Saves : Saves / 10 + 1;
    const TSaveCost Batched = Measure(Count, [&] { Combo.SaveState(&Ini, "Find", "Text", true); });
    const TSaveCost EachWrite = Measure(Count, [&] { SaveEachWrite(Combo, Ini); });
    const TSaveCost BareCost = Measure(Count, [&] {
      // IMMEDIATE takes the write lock at the start; the eleven writes that follow then share one
      // commit.
      Bare.Exec("BEGIN IMMEDIATE");
      for (int I = 0; I < Combo.Items()->Count(); ++I)
        Bare.Write(Combo.GetNumEntry("Text", I), Combo.Items()->Strings(I));
      Bare.Write(Combo.GetSelEntry("Text"), IntToStr(Combo.ItemIndex()));
      Bare.Exec("COMMIT");
    });
    ReportSave("one transaction (SaveState)", Batched, Batched);
    ReportSave("a transaction a call (as before)", EachWrite, Batched);
    ReportSave("bare SQLite, one transaction", BareCost, Batched, false);
  }
}

}  // namespace

int main(int Argc, char** Argv) {
  const int Count = Argc > 1 ? std::atoi(Argv[1]) : 20000;
  // The synced run gets a fortieth of the values, 500 for the default 20000, but at least one.
  const int DurableCount = Count / 40 > 0 ? Count / 40 : 1;
  // A writable array, because mkdtemp puts the folder's real name over the X's in place.
  char Template[] = "/tmp/gleaner-registry-bench-XXXXXX";
  if (!mkdtemp(Template)) return 1;
  const AnsiString Folder = Template;
  // Set before the first registry object is made, so that the store lies in the temporary folder
  // and goes with it at the end.
  SetRegistryStoreFolder(Folder + "/store");
  // The 0 keeps a platform already set in the environment. It has to come before Initialize to
  // have an effect.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application->Initialize();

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

    // Adding up the sizes gives the reads a result that is used, so they cannot be dropped as dead
    // code, and a sum of 0 shows that nothing came back.
    std::size_t Sink = 0;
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
      // The section is named in every call, so this figure includes reaching it each time, unlike
      // the runs with one open key above.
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
    // The peer is durable too, so that both sides pay for a sync at each commit.
    TBareStore Bare(Folder + "/bare-durable.sqlite", true);
    const double Ours = Seconds([&] {
      for (int I = 0; I < DurableCount; ++I) Reg.WriteString(Name(I), Text(I));
    });
    const double Theirs = Seconds([&] {
      for (int I = 0; I < DurableCount; ++I) Bare.Write(Name(I), Text(I));
    });
    Report("WriteString, LazyWrite off (synchronous)", DurableCount, Ours, Theirs);
  }
  BenchHistorySave(Folder, Count / 20 > 0 ? Count / 20 : 1);
  std::filesystem::remove_all(Folder);
  return 0;
}
