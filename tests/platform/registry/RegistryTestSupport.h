// What the registry tests share: a fixture that points the store at a
// folder of its own, and looks into the database from outside.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/registry/Registry.h"
#include "tests/support/TestEnvironment.h"

namespace registry_test {

inline std::vector<AnsiString> Lines(const TStrings& S) {
  std::vector<AnsiString> R;
  for (int I = 0; I < S.Count(); ++I) R.push_back(S.Strings(I));
  return R;
}

inline AnsiString FileBytes(const AnsiString& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const AnsiString& Path, const AnsiString& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

// Runs Call and gives the message of the ERegistryException it raises, or
// "(no error)".
inline AnsiString RegistryError(const std::function<void()>& Call) {
  try {
    Call();
  } catch (const ERegistryException& E) {
    return E.Message();
  }
  return "(no error)";
}

// The first column of the first row of a query on the database file, as
// text; "(error)" when the query fails.
inline AnsiString QueryFile(const AnsiString& File, const char* Sql) {
  sqlite3* Db = nullptr;
  AnsiString Result = "(error)";
  if (sqlite3_open_v2(File.c_str(), &Db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* S = nullptr;
    if (sqlite3_prepare_v2(Db, Sql, -1, &S, nullptr) == SQLITE_OK && sqlite3_step(S) == SQLITE_ROW)
      Result = reinterpret_cast<const char*>(sqlite3_column_text(S, 0));
    sqlite3_finalize(S);
  }
  sqlite3_close_v2(Db);
  return Result;
}

// Runs statements on the database file, making it when it is missing.
inline bool ExecFile(const AnsiString& File, const char* Sql) {
  sqlite3* Db = nullptr;
  bool Done = sqlite3_open(File.c_str(), &Db) == SQLITE_OK &&
              sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close_v2(Db);
  return Done;
}

class TRegistryFixture : public testing::Test {
 protected:
  void SetUp() override { SetRegistryStoreFolder(FFolder); }
  void TearDown() override { SetRegistryStoreFolder(""); }

  AnsiString StoreFile() const { return FFolder + "/registry.sqlite"; }

  test_support::TTemporaryFolder FTemporary{"registry-test"};
  const AnsiString FRoot = FTemporary.Path();
  // Not made here: the first write makes it.
  const AnsiString FFolder = FRoot + "/settings";
};

}  // namespace registry_test
