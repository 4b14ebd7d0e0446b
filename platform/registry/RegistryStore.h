// The database behind the registry classes: keys and typed values of every
// root key in one SQLite file. Internal to platform/registry (and its tests).
//
// Keys are rows that name their parent; a root key is a row of its own with
// a fixed id, so a root can be opened before the file exists. A key's id is
// never used again after the key is deleted, so an id held by an open
// TRegistry stops finding anything once another program deletes its key, as
// a handle of a deleted key does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/rtl/System.h"

struct sqlite3;
struct sqlite3_stmt;

namespace registry_detail {

using TKeyId = std::int64_t;
using TKeyPath = std::vector<AnsiString>;

struct TStoredValue {
  std::uint32_t Type = REG_NONE;
  AnsiString Bytes;         // text (without a terminating zero) or binary data
  std::int32_t Number = 0;  // REG_DWORD
};

// What the stores of this process have asked of SQLite so far: statements
// run and transactions committed. For benchmarks and tests.
struct TStoreCounts {
  std::uint64_t Statements = 0;
  std::uint64_t Commits = 0;
};
TStoreCounts StoreCounts();

// How long a write waits for another program's write to finish before it
// raises ERegistryException (10 s by default). For tests.
void SetBusyTimeout(int Milliseconds);

// The same letters in one case, for comparing names: ASCII letters only.
AnsiString FoldName(const AnsiString& Name);

class TRegistryStore {
 public:
  TRegistryStore();
  ~TRegistryStore();
  TRegistryStore(const TRegistryStore&) = delete;
  TRegistryStore& operator=(const TRegistryStore&) = delete;

  // The id of a root key's row; 0 for a handle that is no root key.
  static TKeyId RootId(HKEY Root);

  // Durable: each commit reaches the disk before it returns.
  void SetDurable(bool Value);

  // The writes between BeginBatch and its EndBatch are one transaction,
  // begun at the first of them; each write is undone alone when it fails. A
  // batch begun inside another joins it. EndBatch(false) undoes every write
  // of the batch; EndBatch(true) of the outermost one commits them, and
  // raises ERegistryException when they cannot be committed or were undone.
  void BeginBatch();
  void EndBatch(bool Commit);

  // Path below Base, which must exist; nothing when any part is missing.
  std::optional<TKeyId> FindKey(TKeyId Base, const TKeyPath& Path);
  // Creates what is missing of Path below Base in one transaction; nothing
  // when Base does not exist. A key more than 512 levels below its root
  // raises ERegistryException.
  std::optional<TKeyId> CreateKey(TKeyId Base, const TKeyPath& Path);
  // Deletes the key at Path (not empty) below Base with everything below it.
  bool DeleteKey(TKeyId Base, const TKeyPath& Path);
  std::vector<AnsiString> SubKeyNames(TKeyId Key);
  bool HasSubKeys(TKeyId Key);

  std::optional<TStoredValue> ReadValue(TKeyId Key, const AnsiString& Name);
  std::vector<AnsiString> ValueNames(TKeyId Key);
  // Writes a value of the key at Sub below Key, creating the missing keys of
  // Sub when MayCreate, all in one transaction. False when the key does not
  // exist and is not created.
  bool WriteValue(TKeyId Key, const TKeyPath& Sub, bool MayCreate, const AnsiString& Name,
                  const TStoredValue& Value);
  bool DeleteValue(TKeyId Key, const AnsiString& Name);

 private:
  friend class TQuery;
  friend class TWriteTransaction;

  enum TStatementId {
    stBegin,
    stCommit,
    stSavepoint,
    stRelease,
    stSchema,
    stKeyExists,
    stFindChild,
    stInsertKey,
    stSubKeys,
    stHasSubKeys,
    stDeleteTreeValues,
    stTreeKeys,
    stDeleteKey,
    stKeyDepth,
    stReadValue,
    stValueNames,
    stWriteValue,
    stDeleteValue,
    stCount
  };

  // The connection for reading: nothing while the store does not exist (or
  // is still an empty file). In a folder that cannot be written it reads
  // the file without making the log's side files.
  sqlite3* Reader();
  // The connection for writing: creates the folder, the file and the
  // tables when they are missing. Raises ERegistryException naming the file
  // when its folder cannot be written.
  sqlite3* Writer();
  void Open(bool Create);
  // True when the file holds this store's tables; false when it is empty.
  bool CheckSchema();
  void CreateSchema();
  void ApplySynchronous();
  void Exec(const char* Sql);
  sqlite3_stmt* Statement(TStatementId Id);
  // The names that the statement, bound to Key, gives in its first column.
  std::vector<AnsiString> NamesOf(TKeyId Key, TStatementId Id);
  [[noreturn]] void Fail(int Code) const;
  [[noreturn]] void FailBatch() const;
  // Begins the batch's transaction at its first write; raises when the
  // batch has been undone.
  void JoinBatch();
  void UndoBatch();
  [[noreturn]] void FailToWrite() const;
  template <class F>
  auto Retry(F Operation) -> decltype(Operation());

  bool KeyExists(TKeyId Key);
  // How many levels below its root key Key lies.
  std::size_t KeyDepth(TKeyId Key);
  std::optional<TKeyId> FindPath(TKeyId Base, const TKeyPath& Path);
  std::optional<TKeyId> CreatePath(TKeyId Base, const TKeyPath& Path);

  AnsiString FFileName;
  sqlite3* FDb = nullptr;
  bool FSchemaReady = false;
  bool FWriteReady = false;
  bool FDurable = false;
  int FBatches = 0;  // batches open, one inside another
  bool FBatchBegun = false;
  bool FBatchUndone = false;
  // Why the store's folder cannot be written, when it cannot: the store is then open for
  // reading only.
  std::optional<AnsiString> FNotWritable;
  std::array<sqlite3_stmt*, stCount> FStatements{};
};

}  // namespace registry_detail
