// The registry classes: TRegistry reads and writes keys and typed values of
// the settings store; TRegIniFile reads and writes it as sections of values
// under one key, the way an ini file is read.
//
// An owner creates a TRegistry (root key HKEY_CURRENT_USER), opens a key
// with OpenKey and reads or writes the values of that key:
//
//     TRegistry Reg;
//     if (Reg.OpenKey("Software\\Maker\\Program", true)) Reg.WriteInteger("Runs", 1);
//
// or creates a TRegIniFile on a key path and names a section (a subkey of
// that key) at each read or write:
//
//     TRegIniFile Ini("Software\\Maker\\Program");
//     Ini.WriteString("Recent", "File 1", "report.txt");
//
// Key paths are backslash-separated and may be several levels deep, up to
// 512 levels below the root key (creating a deeper key raises
// ERegistryException); a path that begins with a backslash is taken from the
// root key, any other from the key that is open (or from the root when none
// is). Key names and value
// names ignore the case of the ASCII letters and keep the case they were
// first written with.
//
// The store is one database file for all root keys (see
// RegistryStoreFileName). Each write is a transaction of its own, so a crash
// leaves every value as it was before or after its write, and programs that
// write at once lose neither's values. Reads of a store that does not exist
// find nothing and do not create it. A store in a folder that this program
// cannot write (a read-only mount, say) is read all the same, and every
// write to it raises ERegistryException naming the file. A store that is damaged, that is not a
// settings store, or that another program keeps locked for more than a few
// seconds raises ERegistryException naming the file; it is never replaced.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/classes/Lists.h"
#include "platform/rtl/System.h"

// ---------------------------------------------------------------------------
// Windows-style names of the registry

// A handle of a root key or of an open key; 0 is no key.
enum HKEY : std::uintptr_t {};

constexpr HKEY HKEY_CLASSES_ROOT{0x80000000u};
constexpr HKEY HKEY_CURRENT_USER{0x80000001u};
constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};
constexpr HKEY HKEY_USERS{0x80000003u};
constexpr HKEY HKEY_CURRENT_CONFIG{0x80000005u};

// Access rights of an open key.
using REGSAM = std::uint32_t;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// The stored types of values.
constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;

// ---------------------------------------------------------------------------
// The store's location

// The folder that holds the store, registry.sqlite. By default it is the
// folder "gleaner" in the user's configuration folder ($XDG_CONFIG_HOME when
// that is an absolute path, else ~/.config), shared by every program built
// on this platform, as programs share the registry.
// An empty Folder returns to the default. Objects that have already used
// the store keep the file they opened.
void SetRegistryStoreFolder(const AnsiString& Folder);
AnsiString RegistryStoreFolder();
AnsiString RegistryStoreFileName();

// ---------------------------------------------------------------------------
// The registry classes

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  int DataSize = 0;  // in bytes; a string counts its terminating zero
};

namespace registry_detail {
class TRegistryStore;
struct TStoredValue;
}  // namespace registry_detail

class TRegistry : public TObject {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TRegistry();
  explicit TRegistry(REGSAM AAccess);
  ~TRegistry() override;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Changing the root key closes the open key.
  HKEY RootKey() const { return FRootKey; }
  virtual void SetRootKey(HKEY Value);
  HKEY CurrentKey() const { return static_cast<HKEY>(FCurrentKey); }
  // The path of the open key from the root, as the caller spelled it.
  const AnsiString& CurrentPath() const { return FCurrentPath; }
  // The access that keys are opened with (KEY_ALL_ACCESS by default).
  REGSAM Access() const { return FAccess; }
  void SetAccess(REGSAM Value) { FAccess = Value; }
  // True (the default): a write has reached the operating system when it
  // returns, and survives the program's crash. False: it has also reached
  // the disk, and survives a power failure; each write is then slower.
  bool LazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool Value);

  // Opens Key as the current key; with CanCreate, creates what is missing of
  // it. False, with the current key unchanged, when it cannot be opened.
  bool OpenKey(const AnsiString& Key, bool CanCreate);
  // Opens an existing key for reading; Access becomes KEY_READ.
  bool OpenKeyReadOnly(const AnsiString& Key);
  void CloseKey();
  bool KeyExists(const AnsiString& Key);
  // Creates Key and what is missing above it; raises "Failed to create key"
  // when that is not possible. The current key does not change.
  bool CreateKey(const AnsiString& Key);
  // Deletes Key with its values and every key below it. False when there is
  // no such key.
  bool DeleteKey(const AnsiString& Key);
  bool HasSubKeys();
  // Fill Strings (emptied first) with the names of the open key's subkeys,
  // in alphabetical order, or of its values, in the order they were created.
  void GetKeyNames(TStrings* Strings);
  void GetValueNames(TStrings* Strings);

  bool ValueExists(const AnsiString& Name);
  bool DeleteValue(const AnsiString& Name);  // false when there is no such value
  bool GetDataInfo(const AnsiString& ValueName, TRegDataInfo& Value);
  TRegDataType GetDataType(const AnsiString& ValueName);  // rdUnknown when missing
  int GetDataSize(const AnsiString& ValueName);           // -1 when missing

  // The reads raise ERegistryException "Invalid data type for 'Name'" for a
  // value of another type. A missing value reads as the empty string, as 0
  // bytes of binary data, and raises "Failed to get data for 'Name'" for an
  // integer or a flag. Writes replace a value of any type, and raise
  // "Failed to set data for 'Name'" when no key is open for writing.
  AnsiString ReadString(const AnsiString& Name);
  void WriteString(const AnsiString& Name, const AnsiString& Value);
  void WriteExpandString(const AnsiString& Name, const AnsiString& Value);
  int ReadInteger(const AnsiString& Name);
  void WriteInteger(const AnsiString& Name, int Value);
  bool ReadBool(const AnsiString& Name);  // an integer, true when not 0
  void WriteBool(const AnsiString& Name, bool Value);
  // Copies the value into Buffer and gives its size; raises when it holds
  // more than BufSize bytes.
  int ReadBinaryData(const AnsiString& Name, void* Buffer, int BufSize);
  void WriteBinaryData(const AnsiString& Name, const void* Buffer, int BufSize);

 private:
  friend class TRegIniFile;
  friend class TRegistryBatch;
  using TKeyId = std::int64_t;
  using TKeyPath = std::vector<AnsiString>;

  registry_detail::TRegistryStore& Store() { return *FStore; }
  // The key that a relative or an absolute path starts from.
  TKeyId BaseKey(bool Relative) const;
  bool BaseAllows(bool Relative, REGSAM Right) const;
  std::optional<TKeyId> FindKey(const AnsiString& Key);
  void ChangeKey(TKeyId Key, AnsiString Path, REGSAM KeyAccess);
  AnsiString PathFrom(bool Relative, const TKeyPath& Path) const;
  bool ReadValue(const AnsiString& Name, registry_detail::TStoredValue& Value);
  void WriteValue(const AnsiString& Name, const registry_detail::TStoredValue& Value);

  std::unique_ptr<registry_detail::TRegistryStore> FStore;
  HKEY FRootKey = HKEY_CURRENT_USER;
  TKeyId FCurrentKey = 0;
  AnsiString FCurrentPath;
  REGSAM FAccess = KEY_ALL_ACCESS;
  REGSAM FCurrentAccess = 0;  // the access the current key was opened with
  bool FLazyWrite = true;
};

// Makes the writes through one registry object (a TRegistry or a
// TRegIniFile), from the batch's construction to its Commit, one transaction
// of the store: other programs see none of them before Commit and all of
// them after, and a batch destroyed without Commit (an exception on the
// way) leaves the store as it was. Reads through the object see the batch's
// writes. A write that raises is undone alone, and the batch goes on.
//
//   TRegistryBatch Batch(Ini);
//   Ini.DeleteKey("Recent", "File 3");
//   Ini.WriteString("Recent", "File 1", "report.txt");
//   Batch.Commit();
//
// The store's write lock is taken at the first write and held until the
// batch ends, so the writes of other programs, and of other registry
// objects, wait meanwhile: keep a batch short, and write through the one
// object.
// A batch made while another of the same object is open joins it: only the
// outer one's Commit commits, and one that ends without Commit undoes them
// all.
class TRegistryBatch {
 public:
  explicit TRegistryBatch(TRegistry& Registry);
  ~TRegistryBatch();
  TRegistryBatch(const TRegistryBatch&) = delete;
  TRegistryBatch& operator=(const TRegistryBatch&) = delete;

  // Raises ERegistryException when the writes cannot be committed, or have
  // been undone by a failure; the store is then as it was before the batch.
  void Commit();

 private:
  registry_detail::TRegistryStore& FStore;
  bool FEnded = false;
};

// Sections of values under the key FileName. A section is a subkey path
// relative to that key (several levels are allowed; the empty section is
// the key itself). Reads of a missing section or value give the default;
// writes create the section, and the key itself, when they are missing.
//
// Creating the object opens the key when it exists and creates nothing; the
// first write creates it. Integers and flags are stored as decimal text, and
// read back from text: text that is not a number reads as the default.
class TRegIniFile : public TRegistry {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  explicit TRegIniFile(const AnsiString& FileName);
  TRegIniFile(const AnsiString& FileName, REGSAM AAccess);

  const AnsiString& FileName() const { return FFileName; }
  // Opens FileName under the new root key.
  void SetRootKey(HKEY Value) override;

  // A value of a type other than text raises ERegistryException "Invalid
  // data type for 'Ident'", for ReadInteger and ReadBool too.
  AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident,
                        const AnsiString& Default);
  int ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default);
  bool ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default);
  void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value);
  void WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value);
  void WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value);

  // The value names of a section; the sections (subkeys) of the key; the
  // section's text values as Name=Value lines. Strings is emptied first.
  void ReadSection(const AnsiString& Section, TStrings* Strings);
  void ReadSections(TStrings* Strings);
  void ReadSectionValues(const AnsiString& Section, TStrings* Strings);
  // Deletes the section with everything below it.
  void EraseSection(const AnsiString& Section);
  // Deletes one value of a section.
  void DeleteKey(const AnsiString& Section, const AnsiString& Ident);

 private:
  // Opens FileName when no key is open; false when it does not exist and
  // CanCreate is false.
  bool OpenFileKey(bool CanCreate);
  std::optional<TKeyId> FindSection(const AnsiString& Section);
  bool ReadSectionValue(const AnsiString& Section, const AnsiString& Ident,
                        registry_detail::TStoredValue& Value);
  void WriteSectionValue(const AnsiString& Section, const AnsiString& Ident,
                         const registry_detail::TStoredValue& Value);

  AnsiString FFileName;
};
