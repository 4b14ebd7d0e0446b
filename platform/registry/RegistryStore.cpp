// The SQLite file behind the registry classes: where it lives, opening it for reading or for
// writing, the schema, the statements on keys and values, batches as one transaction, and the
// errors named after the file.
#include "platform/registry/RegistryStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>
#include <utility>

namespace registry_detail {

namespace {

// "GlRg" in the file's header: the file is a settings store of this format.
constexpr int StoreApplicationId = 0x476C5267;
// The highest format CheckSchema accepts. SchemaSql writes the same number as user_version in its
// text, so the two change together.
constexpr int StoreFormat = 1;

// The store stayed locked; an operation may be tried again.
class EStoreBusy : public ERegistryException {
 public:
  using ERegistryException::ERegistryException;
};

TStoreCounts& Counts() {
  static TStoreCounts Counts;
  return Counts;
}

// One value for the whole process. Open hands it to the connection and Retry reads it for each
// operation, so a change made after opening moves Retry's deadline but not the wait inside SQLite.
int& BusyTimeout() {
  static int Milliseconds = 10000;
  return Milliseconds;
}

// Empty means that no folder was set and RegistryStoreFolder works one out. A static inside the
// function is built at first use, so it can be set during start-up too.
AnsiString& FolderOverride() {
  static AnsiString Folder;
  return Folder;
}

// The id of each root key's row; the rows are made with the tables.
struct TRootRow {
  HKEY Root;
  TKeyId Id;
  const char* Name;
};
// The ids are repeated in the INSERT of SchemaSql and must agree with it, because RootId answers
// from this table without looking at the file. No row may use 0, which stands for "no key"
// throughout.
constexpr TRootRow RootRows[] = {
    {HKEY_CLASSES_ROOT, 1, "HKEY_CLASSES_ROOT"},     {HKEY_CURRENT_USER, 2, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, 3, "HKEY_LOCAL_MACHINE"},   {HKEY_USERS, 4, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, 5, "HKEY_CURRENT_CONFIG"},
};

// AUTOINCREMENT keeps the ids of deleted keys from being given again. The
// names are blobs: they are bytes in the user's code page, not always UTF-8.
constexpr const char* SchemaSql = R"sql(
CREATE TABLE keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  UNIQUE(parent, folded));
CREATE TABLE key_values(
  id INTEGER PRIMARY KEY,
  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  type INTEGER NOT NULL,
  data,
  UNIQUE(key, folded));
INSERT INTO keys(id, parent, name, folded) VALUES
  (1, NULL, CAST('HKEY_CLASSES_ROOT' AS BLOB), CAST('hkey_classes_root' AS BLOB)),
  (2, NULL, CAST('HKEY_CURRENT_USER' AS BLOB), CAST('hkey_current_user' AS BLOB)),
  (3, NULL, CAST('HKEY_LOCAL_MACHINE' AS BLOB), CAST('hkey_local_machine' AS BLOB)),
  (4, NULL, CAST('HKEY_USERS' AS BLOB), CAST('hkey_users' AS BLOB)),
  (5, NULL, CAST('HKEY_CURRENT_CONFIG' AS BLOB), CAST('hkey_current_config' AS BLOB));
PRAGMA application_id = 1198281319;
PRAGMA user_version = 1;
)sql";
// The compiler cannot look into the SQL text, so the decimal form used there is repeated here. A
// new id has to be changed in all three places.
static_assert(StoreApplicationId == 1198281319);

// Each statement has its fixed text; names and data are bound parameters.
constexpr const char* StatementSql[] = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "SAVEPOINT write",
    "RELEASE write",
    "SELECT (SELECT application_id FROM pragma_application_id), (SELECT user_version FROM "
    "pragma_user_version), (SELECT count(*) FROM sqlite_master)",
    "SELECT 1 FROM keys WHERE id = ?1",
    "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2",
    "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)",
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded, name",
    "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1",
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN tree t ON "
    "k.parent = t.id) DELETE FROM key_values WHERE key IN tree",
    "WITH RECURSIVE tree(id, depth) AS (SELECT ?1, 0 UNION ALL SELECT k.id, t.depth + 1 FROM "
    "keys k JOIN tree t ON k.parent = t.id) SELECT id FROM tree ORDER BY depth DESC",
    "DELETE FROM keys WHERE id = ?1",
    "WITH RECURSIVE up(id) AS (SELECT parent FROM keys WHERE id = ?1 UNION ALL SELECT k.parent "
    "FROM keys k JOIN up u ON k.id = u.id) SELECT count(*) FROM up WHERE id IS NOT NULL",
    "SELECT type, data FROM key_values WHERE key = ?1 AND folded = ?2",
    "SELECT name FROM key_values WHERE key = ?1 ORDER BY id",
    "INSERT INTO key_values(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM key_values WHERE key = ?1 AND folded = ?2",
};

// Keys nest at most this many levels below their root key, as the registry's do.
constexpr std::size_t MaxKeyDepth = 512;

// Every program on this platform shares one store, as programs share the registry: settings
// one program writes under a common key are there for the others.
constexpr const char* StoreFolderName = "gleaner";

// An unset or empty HOME falls through to the user's entry in the password database, and then to
// the root folder.
AnsiString HomeFolder() {
  if (const char* Home = std::getenv("HOME"); Home && *Home) return Home;
  if (const passwd* User = getpwuid(getuid()); User && User->pw_dir) return User->pw_dir;
  return "/";
}

// "/a/b" gives "/a", "/a" gives "/", and "a" gives ".". Both "/" and "." give themselves, which is
// what ends the recursion in MakeFolder.
AnsiString ParentFolder(const AnsiString& Path) {
  const auto Slash = Path.find_last_of('/');
  if (Slash == AnsiString::npos) return ".";
  return Slash == 0 ? AnsiString("/") : Path.substr(0, Slash);
}

// Creates Folder and the folders above it that are missing; a new folder is
// the user's alone.
void MakeFolder(const AnsiString& Folder) {
  struct stat Info {};
  if (stat(Folder.c_str(), &Info) == 0) return;
  const AnsiString Parent = ParentFolder(Folder);
  if (Parent != Folder) MakeFolder(Parent);
  // Another program may make the same folder between the stat above and this call, so EEXIST
  // counts as success.
  if (mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw ERegistryException(Format("Cannot create the folder %s for the settings store: %s",
                                    Folder.c_str(), std::strerror(errno)));
}

// Why this program cannot make files in Folder (a read-only mount, permissions that keep it
// out), or nothing when it can.
std::optional<AnsiString> WhyNotWritable(const AnsiString& Folder) {
  if (faccessat(AT_FDCWD, Folder.c_str(), W_OK, AT_EACCESS) == 0) return std::nullopt;
  return Format("its folder %s: %s", Folder.c_str(), std::strerror(errno));
}

bool Exists(const AnsiString& Path) {
  struct stat Info {};
  return stat(Path.c_str(), &Info) == 0;
}

// The file's name as an SQLite URI, which takes options after '?'.
AnsiString FileUri(const AnsiString& FileName) {
  AnsiString Uri = FileName.starts_with('/') ? "file://" : "file:";
  for (char C : FileName) {
    if (C == '%' || C == '?' || C == '#')
      Uri += Format("%%%02X", static_cast<unsigned char>(C));
    else
      Uri += C;
  }
  return Uri;
}

// ENOTDIR means that a part of the path is not a folder, so the file cannot exist either. Other
// errors, such as a folder that may not be searched, raise, so that a store that cannot be reached
// is not taken for an empty one.
bool FileMissing(const AnsiString& FileName) {
  struct stat Info {};
  if (stat(FileName.c_str(), &Info) == 0) return false;
  if (errno == ENOENT || errno == ENOTDIR) return true;
  throw ERegistryException(
      Format("Cannot open the settings store %s: %s", FileName.c_str(), std::strerror(errno)));
}

}  // namespace

void SetBusyTimeout(int Milliseconds) { BusyTimeout() = Milliseconds; }

TStoreCounts StoreCounts() { return Counts(); }

// "Software" becomes "software"; bytes outside A to Z stay as they are, whatever the locale. The
// result is stored in the folded columns, so a different rule would no longer find rows already
// written.
AnsiString FoldName(const AnsiString& Name) {
  AnsiString Folded = Name;
  for (char& C : Folded)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return Folded;
}

// ---------------------------------------------------------------------------
// A prepared statement in use: parameters are bound in order, and the
// statement is reset when the query ends, which also ends its read.

class TQuery {
 public:
  TQuery(TRegistryStore& Store, TRegistryStore::TStatementId Id)
      : FStore(Store), FStatement(Store.Statement(Id)) {
    ++Counts().Statements;
  }
  ~TQuery() {
    sqlite3_reset(FStatement);
    sqlite3_clear_bindings(FStatement);
  }
  TQuery(const TQuery&) = delete;
  TQuery& operator=(const TQuery&) = delete;

  // SQLite counts parameters from 1, hence the increment first. The order of the chained calls
  // must follow ?1, ?2 and so on in the statement's text.
  TQuery& Bind(std::int64_t Value) {
    Check(sqlite3_bind_int64(FStatement, ++FBound, Value));
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once. WriteValue relies on it: the temporary
  // from FoldName is gone before the statement runs.
  TQuery& Bind(const AnsiString& Bytes) {
    // data() is never null, so an empty text binds an empty blob, not NULL.
    Check(sqlite3_bind_blob(FStatement, ++FBound, Bytes.data(), static_cast<int>(Bytes.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  // True for a row, false at the end.
  bool Next() {
    const int Code = sqlite3_step(FStatement);
    if (Code == SQLITE_ROW) return true;
    if (Code == SQLITE_DONE) return false;
    FStore.Fail(Code);
  }
  // Stepping to the end completes the statement, so a COMMIT may follow while the TQuery still
  // exists, as in WriteValue.
  void Run() {
    while (Next()) {
    }
  }

  std::int64_t Integer(int Column) const { return sqlite3_column_int64(FStatement, Column); }
  bool IsInteger(int Column) const {
    return sqlite3_column_type(FStatement, Column) == SQLITE_INTEGER;
  }
  AnsiString Bytes(int Column) const {
    // The pointer is null for an empty blob and lasts only until the next step or reset, so the
    // bytes are copied out. The size is asked for after the blob, so that it belongs to the form
    // just fetched.
    const void* Data = sqlite3_column_blob(FStatement, Column);
    const int Size = sqlite3_column_bytes(FStatement, Column);
    return Data ? AnsiString(static_cast<const char*>(Data), static_cast<size_t>(Size))
                : AnsiString();
  }

 private:
  void Check(int Code) {
    if (Code != SQLITE_OK) FStore.Fail(Code);
  }

  TRegistryStore& FStore;
  // Borrowed from the store's cache, which finalizes it.
  sqlite3_stmt* FStatement;
  int FBound = 0;
};

// BEGIN IMMEDIATE takes the write lock at once (waiting for another
// program's write), so that what a write reads is still true when it
// writes. Without Commit the transaction is rolled back. In a batch, the
// write is a savepoint of the batch's transaction instead, undone alone
// without Commit, unless the transaction is to stand Alone.
class TWriteTransaction {
 public:
  explicit TWriteTransaction(TRegistryStore& Store, bool Alone = false)
      : FStore(Store), FInBatch(!Alone && Store.FBatches > 0) {
    if (FInBatch) {
      Store.JoinBatch();
      TQuery(Store, TRegistryStore::stSavepoint).Run();
    } else {
      TQuery(Store, TRegistryStore::stBegin).Run();
    }
  }
  ~TWriteTransaction() {
    // An error may have rolled the transaction back already.
    if (FDone || sqlite3_get_autocommit(FStore.FDb)) return;
    sqlite3_exec(FStore.FDb, FInBatch ? "ROLLBACK TO write; RELEASE write" : "ROLLBACK", nullptr,
                 nullptr, nullptr);
  }
  TWriteTransaction(const TWriteTransaction&) = delete;
  TWriteTransaction& operator=(const TWriteTransaction&) = delete;

  void Commit() {
    if (FInBatch) {
      TQuery(FStore, TRegistryStore::stRelease).Run();
    } else {
      TQuery(FStore, TRegistryStore::stCommit).Run();
      ++Counts().Commits;
    }
    FDone = true;
  }

 private:
  TRegistryStore& FStore;
  const bool FInBatch;
  bool FDone = false;
};

// ---------------------------------------------------------------------------
// TRegistryStore

TRegistryStore::TRegistryStore() = default;

TRegistryStore::~TRegistryStore() {
  // Statements go before their connection. Entries never prepared are null, which SQLite accepts
  // here, as it does a null connection below.
  for (sqlite3_stmt* S : FStatements) sqlite3_finalize(S);
  sqlite3_close_v2(FDb);
}

TKeyId TRegistryStore::RootId(HKEY Root) {
  for (const TRootRow& Row : RootRows)
    if (Row.Root == Root) return Row.Id;
  return 0;
}

// Before the file is opened the wish is only remembered; Open applies it.
void TRegistryStore::SetDurable(bool Value) {
  FDurable = Value;
  if (FDb) ApplySynchronous();
}

void TRegistryStore::ApplySynchronous() {
  // With the WAL journal, NORMAL does not sync at each commit: a power failure may lose the latest
  // commits but does not damage the file. FULL syncs the log at each commit.
  Exec(FDurable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
}

[[noreturn]] void TRegistryStore::Fail(int Code) const {
  // The text belongs to the connection and is replaced by later calls on it, so it is formatted
  // into the exception before unwinding resets any statement.
  const char* Detail = FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(Code);
  const char* File = FFileName.c_str();
  // Open turns extended codes on; the low byte holds the primary code. SQLITE_BUSY_SNAPSHOT, 517,
  // gives 517 & 0xFF = 5, which is SQLITE_BUSY.
  switch (Code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      throw ERegistryException(
          Format("The settings store %s is damaged and cannot be used (%s). It has been left as it "
                 "is; move it away to start with an empty store.",
                 File, Detail));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw EStoreBusy(
          Format("The settings store %s is locked by another program (%s).", File, Detail));
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
      throw ERegistryException(
          Format("The settings store %s cannot be written (%s).", File, Detail));
    case SQLITE_CANTOPEN:
      throw ERegistryException(
          Format("The settings store %s cannot be opened (%s).", File, Detail));
    default:
      throw ERegistryException(Format("The settings store %s failed (%s).", File, Detail));
  }
}

void TRegistryStore::BeginBatch() { ++FBatches; }

void TRegistryStore::JoinBatch() {
  if (!FBatchBegun) {
    TQuery(*this, stBegin).Run();
    FBatchBegun = true;
  } else if (sqlite3_get_autocommit(FDb)) {
    // SQLite rolled the transaction back on an error of an earlier write.
    FBatchUndone = true;
  }
  if (FBatchUndone) FailBatch();
}

void TRegistryStore::UndoBatch() {
  FBatchUndone = true;
  if (FBatchBegun && !sqlite3_get_autocommit(FDb))
    sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

void TRegistryStore::EndBatch(bool Commit) {
  if (!Commit) UndoBatch();
  if (--FBatches > 0) return;
  const bool Begun = std::exchange(FBatchBegun, false);
  const bool Undone = std::exchange(FBatchUndone, false) || (Begun && sqlite3_get_autocommit(FDb));
  if (Undone) {
    if (Commit) FailBatch();
    return;
  }
  if (!Begun) return;
  try {
    TQuery(*this, stCommit).Run();
    ++Counts().Commits;
  } catch (...) {
    if (!sqlite3_get_autocommit(FDb)) sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

[[noreturn]] void TRegistryStore::FailBatch() const {
  throw ERegistryException(Format(
      "The writes of a batch to the settings store %s were undone after a failure; the store is "
      "as it was before the batch.",
      FFileName.c_str()));
}

void TRegistryStore::Exec(const char* Sql) {
  ++Counts().Statements;
  const int Code = sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr);
  if (Code != SQLITE_OK) Fail(Code);
}

sqlite3_stmt* TRegistryStore::Statement(TStatementId Id) {
  // This checks the count only. The texts must also stand in the order of TStatementId, since the
  // enum value is the index.
  static_assert(std::size(StatementSql) == stCount);
  sqlite3_stmt*& S = FStatements[Id];
  // Prepared at first use, not on opening, because statements that name the tables cannot be
  // compiled until the tables exist.
  if (!S) {
    const int Code =
        sqlite3_prepare_v3(FDb, StatementSql[Id], -1, SQLITE_PREPARE_PERSISTENT, &S, nullptr);
    if (Code != SQLITE_OK) {
      // An empty slot lets a retry prepare the statement again.
      S = nullptr;
      Fail(Code);
    }
  }
  return S;
}

void TRegistryStore::Open(bool Create) {
  FFileName = RegistryStoreFileName();
  const AnsiString Folder = ParentFolder(FFileName);
  if (Create) MakeFolder(Folder);
  FNotWritable = WhyNotWritable(Folder);
  if (FNotWritable && Create) FailToWrite();
  int Flags = SQLITE_OPEN_READWRITE | (Create ? SQLITE_OPEN_CREATE : 0);
  AnsiString Name = FFileName;
  if (FNotWritable) {
    // The log's side files cannot be made here. While another program has the store open they
    // are there, and reading through them finds its latest writes; else the file holds every
    // write, and is read as it stands, without them.
    Flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    Name = FileUri(FFileName);
    if (!Exists(FFileName + "-wal") || !Exists(FFileName + "-shm")) Name += "?immutable=1";
  }
  const int Code = sqlite3_open_v2(Name.c_str(), &FDb, Flags, nullptr);
  if (Code != SQLITE_OK) {
    const AnsiString Detail = FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(Code);
    sqlite3_close_v2(FDb);
    FDb = nullptr;
    throw ERegistryException(
        Format("The settings store %s cannot be opened (%s).", FFileName.c_str(), Detail.c_str()));
  }
  sqlite3_extended_result_codes(FDb, 1);
  sqlite3_busy_timeout(FDb, BusyTimeout());
  // Neither reads the file, so a damaged one is still untouched here.
  Exec("PRAGMA foreign_keys = ON");
  ApplySynchronous();
}

bool TRegistryStore::CheckSchema() {
  // Once the tables have been seen the file is not asked again by this object.
  if (FSchemaReady) return true;
  // One statement, so that all three come from one state of the file, also
  // while another program is making the tables.
  TQuery Q(*this, stSchema);
  if (!Q.Next()) return false;
  const std::int64_t Id = Q.Integer(0), Version = Q.Integer(1), Objects = Q.Integer(2);
  // An empty file, perhaps one another program has just created, counts as a store not made yet.
  // With an id of 0 but some tables present, it is someone else's database and raises below.
  if (Id == 0 && Objects == 0) return false;
  if (Id != StoreApplicationId)
    throw ERegistryException(Format(
        "The file %s is not a settings store; it has been left as it is.", FFileName.c_str()));
  // Tested after the id, since the version number of a foreign file says nothing about this
  // format.
  if (Version > StoreFormat)
    throw ERegistryException(
        Format("The settings store %s was written by a newer version of the program "
               "(format %d); it has been left as it is.",
               FFileName.c_str(), static_cast<int>(Version)));
  FSchemaReady = true;
  return true;
}

// Must run inside a write transaction, as Writer does it. The two header numbers are part of that
// transaction, so other programs see either an empty file or the complete store.
void TRegistryStore::CreateSchema() { Exec(SchemaSql); }

sqlite3* TRegistryStore::Reader() {
  if (!FDb) {
    // A missing store is simply empty to a reader. Once a connection is open, the file name is not
    // looked up again.
    if (FileMissing(RegistryStoreFileName())) return nullptr;
    Open(false);
  }
  return CheckSchema() ? FDb : nullptr;
}

[[noreturn]] void TRegistryStore::FailToWrite() const {
  throw ERegistryException(Format("The settings store %s cannot be written (%s).",
                                  FFileName.c_str(), FNotWritable.value_or("").c_str()));
}

sqlite3* TRegistryStore::Writer() {
  if (!FDb) Open(true);
  if (FNotWritable) FailToWrite();
  if (!FWriteReady) {
    // A file that is not this store raises here, before anything is written.
    const bool Made = CheckSchema();
    // WAL lets readers go on while a program writes, and a commit is one
    // append to the log. A file system without it keeps the rollback journal.
    Exec("PRAGMA journal_mode = WAL");
    if (!Made) {
      // Made for good, whatever becomes of a batch that is waiting to begin.
      TWriteTransaction Transaction(*this, true);
      const bool MadeMeanwhile = CheckSchema();
      if (!MadeMeanwhile) CreateSchema();
      Transaction.Commit();
      FSchemaReady = true;
    }
    FWriteReady = true;
  }
  return FDb;
}

// The busy handler waits while another connection writes, but SQLite
// returns at once where waiting could deadlock (two connections changing the
// journal mode of a new file, say). Such an operation, rolled back, is tried
// again until the timeout has passed.
template <class F>
auto TRegistryStore::Retry(F Operation) -> decltype(Operation()) {
  // The deadline is looked at only after a failed attempt, so an operation runs at least once even
  // with a timeout of 0.
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeout());
  for (int Attempt = 1;; ++Attempt) {
    try {
      return Operation();
    } catch (const EStoreBusy&) {
      if (std::chrono::steady_clock::now() >= Deadline) throw;
    }
    // The pause grows by a millisecond per attempt, from 1 up to 20, so short conflicts clear
    // quickly and long ones do not keep the processor busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(Attempt, 20)));
  }
}

bool TRegistryStore::KeyExists(TKeyId Key) {
  TQuery Q(*this, stKeyExists);
  return Q.Bind(Key).Next();
}

// Goes down one level per name. An empty Path gives Base back unchecked, so callers that need Base
// to exist ask KeyExists first.
std::optional<TKeyId> TRegistryStore::FindPath(TKeyId Base, const TKeyPath& Path) {
  TKeyId Id = Base;
  for (const AnsiString& Name : Path) {
    // Declared inside the loop so that the shared statement is reset before the next level uses
    // it.
    TQuery Q(*this, stFindChild);
    if (!Q.Bind(Id).Bind(FoldName(Name)).Next()) return std::nullopt;
    Id = Q.Integer(0);
  }
  return Id;
}

std::size_t TRegistryStore::KeyDepth(TKeyId Key) {
  TQuery Q(*this, stKeyDepth);
  Q.Bind(Key).Next();
  return static_cast<std::size_t>(Q.Integer(0));
}

std::optional<TKeyId> TRegistryStore::CreatePath(TKeyId Base, const TKeyPath& Path) {
  if (!KeyExists(Base)) return std::nullopt;
  TKeyId Id = Base;
  bool DepthChecked = false;
  for (const AnsiString& Name : Path) {
    const AnsiString Folded = FoldName(Name);
    {
      TQuery Q(*this, stFindChild);
      if (Q.Bind(Id).Bind(Folded).Next()) {
        Id = Q.Integer(0);
        continue;
      }
    }
    if (!DepthChecked) {
      const std::size_t Depth = KeyDepth(Base) + Path.size();
      if (Depth > MaxKeyDepth)
        throw ERegistryException(
            Format("Cannot create a key %zu levels below its root key: keys nest at most %zu "
                   "levels deep.",
                   Depth, MaxKeyDepth));
      DepthChecked = true;
    }
    TQuery(*this, stInsertKey).Bind(Id).Bind(Name).Bind(Folded).Run();
    Id = sqlite3_last_insert_rowid(FDb);
  }
  return Id;
}

std::optional<TKeyId> TRegistryStore::FindKey(TKeyId Base, const TKeyPath& Path) {
  return Retry([&]() -> std::optional<TKeyId> {
    if (Base == 0) return std::nullopt;
    // No lookup is made here, so this answer says nothing about whether the row exists.
    if (Path.empty()) return Base;
    if (!Reader()) return std::nullopt;
    return FindPath(Base, Path);
  });
}

std::optional<TKeyId> TRegistryStore::CreateKey(TKeyId Base, const TKeyPath& Path) {
  return Retry([&]() -> std::optional<TKeyId> {
    if (Base == 0) return std::nullopt;
    // Comes before the transaction because it may run one of its own to make the tables, and
    // SQLite does not nest them.
    Writer();
    TWriteTransaction Transaction(*this);
    const std::optional<TKeyId> Id = CreatePath(Base, Path);
    if (Id) Transaction.Commit();
    return Id;
  });
}

bool TRegistryStore::DeleteKey(TKeyId Base, const TKeyPath& Path) {
  return Retry([&] {
    if (Base == 0 || Path.empty() || !Reader()) return false;
    Writer();
    TWriteTransaction Transaction(*this);
    const std::optional<TKeyId> Id = FindPath(Base, Path);
    if (!Id) return false;
    TQuery(*this, stDeleteTreeValues).Bind(*Id).Run();
    // The deepest keys first, so that no deletion finds a subkey left to cascade to: a cascade
    // through every level would stop at SQLite's limit of nested triggers.
    std::vector<TKeyId> Tree;
    {
      TQuery Q(*this, stTreeKeys);
      Q.Bind(*Id);
      while (Q.Next()) Tree.push_back(Q.Integer(0));
    }
    for (TKeyId Key : Tree) TQuery(*this, stDeleteKey).Bind(Key).Run();
    Transaction.Commit();
    return true;
  });
}

// Id must name a statement with one parameter, the key. The list is built inside the lambda, so a
// retry starts with an empty one and no name appears twice.
std::vector<AnsiString> TRegistryStore::NamesOf(TKeyId Key, TStatementId Id) {
  return Retry([&] {
    std::vector<AnsiString> Names;
    if (Key == 0 || !Reader()) return Names;
    TQuery Q(*this, Id);
    Q.Bind(Key);
    while (Q.Next()) Names.push_back(Q.Bytes(0));
    return Names;
  });
}

// Sorted by the folded name, so letter case does not affect the order.
std::vector<AnsiString> TRegistryStore::SubKeyNames(TKeyId Key) { return NamesOf(Key, stSubKeys); }

bool TRegistryStore::HasSubKeys(TKeyId Key) {
  return Retry([&] {
    if (Key == 0 || !Reader()) return false;
    TQuery Q(*this, stHasSubKeys);
    return Q.Bind(Key).Next();
  });
}

std::optional<TStoredValue> TRegistryStore::ReadValue(TKeyId Key, const AnsiString& Name) {
  return Retry([&]() -> std::optional<TStoredValue> {
    if (Key == 0 || !Reader()) return std::nullopt;
    TQuery Q(*this, stReadValue);
    if (!Q.Bind(Key).Bind(FoldName(Name)).Next()) return std::nullopt;
    TStoredValue Value;
    Value.Type = static_cast<std::uint32_t>(Q.Integer(0));
    // The stored form decides which field is filled, matching what WriteValue binds; the other
    // field keeps its default.
    if (Q.IsInteger(1))
      Value.Number = static_cast<std::int32_t>(Q.Integer(1));
    else
      Value.Bytes = Q.Bytes(1);
    return Value;
  });
}

// In order of row id. Overwriting a value updates its row in place, so it keeps its position in
// the list.
std::vector<AnsiString> TRegistryStore::ValueNames(TKeyId Key) {
  return NamesOf(Key, stValueNames);
}

bool TRegistryStore::WriteValue(TKeyId Key, const TKeyPath& Sub, bool MayCreate,
                                const AnsiString& Name, const TStoredValue& Value) {
  return Retry([&] {
    if (Key == 0) return false;
    Writer();
    TWriteTransaction Transaction(*this);
    // KeyExists is needed because FindPath would accept a deleted Key when Sub is empty;
    // CreatePath makes that check itself.
    const std::optional<TKeyId> Target =
        MayCreate ? CreatePath(Key, Sub) : (KeyExists(Key) ? FindPath(Key, Sub) : std::nullopt);
    if (!Target) return false;
    TQuery Q(*this, stWriteValue);
    // If the folded name exists already, only type and data are replaced. Writing "WIDTH" over
    // "Width" changes the value, and the name still reads "Width".
    Q.Bind(*Target).Bind(Name).Bind(FoldName(Name)).Bind(static_cast<std::int64_t>(Value.Type));
    if (Value.Type == REG_DWORD)
      Q.Bind(static_cast<std::int64_t>(Value.Number));
    else
      Q.Bind(Value.Bytes);
    Q.Run();
    Transaction.Commit();
    return true;
  });
}

bool TRegistryStore::DeleteValue(TKeyId Key, const AnsiString& Name) {
  return Retry([&] {
    if (Key == 0 || !Reader()) return false;
    Writer();
    TWriteTransaction Transaction(*this);
    TQuery(*this, stDeleteValue).Bind(Key).Bind(FoldName(Name)).Run();
    // Counts the rows of the latest DELETE, so it must be read before another change on this
    // connection. It is 0 when the value was not there and otherwise 1, as a folded name is unique
    // within its key.
    const bool Deleted = sqlite3_changes(FDb) > 0;
    Transaction.Commit();
    return Deleted;
  });
}

}  // namespace registry_detail

// ---------------------------------------------------------------------------
// The store's location

void SetRegistryStoreFolder(const AnsiString& Folder) {
  // Affects stores that have not opened their file yet; an open one stays with its file. An empty
  // text brings back the default location.
  registry_detail::FolderOverride() = Folder;
}

AnsiString RegistryStoreFolder() {
  if (const AnsiString& Folder = registry_detail::FolderOverride(); !Folder.empty()) return Folder;
  // Used only when it is an absolute path. With it unset, or set to a relative "cfg", and HOME as
  // /home/u, the result is /home/u/.config/gleaner.
  const char* Config = std::getenv("XDG_CONFIG_HOME");
  const AnsiString Base =
      Config && Config[0] == '/' ? AnsiString(Config) : registry_detail::HomeFolder() + "/.config";
  return Base + "/" + registry_detail::StoreFolderName;
}

// Only puts the name together; the folder and the file are created by Open when a write needs
// them.
AnsiString RegistryStoreFileName() { return RegistryStoreFolder() + "/registry.sqlite"; }
