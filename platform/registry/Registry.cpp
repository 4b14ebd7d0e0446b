// TRegistry and TRegIniFile over the settings store: key paths relative to the current key,
// the typed values and their sizes, and the sections of an ini-style view.
#include "platform/registry/Registry.h"

#include <cstring>

#include "platform/registry/RegistryStore.h"
#include "platform/rtl/SysUtils.h"

using registry_detail::TStoredValue;

namespace {

// The empty path counts as relative, so it stands for the open key itself, or for the root key
// when none is open.
bool IsRelative(const AnsiString& Key) { return Key.empty() || Key[0] != '\\'; }

// The names of a key path; empty names (a leading, trailing or doubled
// backslash) are left out.
std::vector<AnsiString> SplitKeyPath(const AnsiString& Key) {
  std::vector<AnsiString> Names;
  size_t Start = 0;
  // Start always moves past the separator just found, so the loop ends. For \A\\B the ranges are
  // 0-0 (skipped), 1-2 (A), 3-3 (skipped) and 4-5 (B); Start is then 6, beyond the size of 5.
  while (Start <= Key.size()) {
    size_t End = Key.find('\\', Start);
    if (End == AnsiString::npos) End = Key.size();
    if (End > Start) Names.push_back(Key.substr(Start, End - Start));
    Start = End + 1;
  }
  return Names;
}

AnsiString JoinKeyPath(const std::vector<AnsiString>& Names) {
  AnsiString Path;
  for (const AnsiString& Name : Names) {
    if (!Path.empty()) Path += '\\';
    Path += Name;
  }
  return Path;
}

// Expandable strings pass as text too, so the string reads give their bytes as stored, with
// nothing replaced in them.
bool IsText(const TStoredValue& Value) {
  return Value.Type == REG_SZ || Value.Type == REG_EXPAND_SZ;
}

// Types without a case here, REG_NONE among them, become rdUnknown, which ReadBinaryData accepts
// as plain bytes.
TRegDataType DataType(std::uint32_t Type) {
  switch (Type) {
    case REG_SZ:
      return rdString;
    case REG_EXPAND_SZ:
      return rdExpandString;
    case REG_DWORD:
      return rdInteger;
    case REG_BINARY:
      return rdBinary;
    default:
      return rdUnknown;
  }
}

// An integer is held in Number, not in Bytes, so its size is fixed. Bytes holds no terminating
// zero, so one is added for text: "abc" counts 4, three bytes of binary data count 3.
int DataSize(const TStoredValue& Value) {
  if (Value.Type == REG_DWORD) return 4;
  return static_cast<int>(Value.Bytes.size()) + (IsText(Value) ? 1 : 0);
}

// Text goes into Bytes and an integer into Number; Type tells a reader which of the two to use.
TStoredValue TextValue(std::uint32_t Type, const AnsiString& Text) {
  TStoredValue Value;
  Value.Type = Type;
  Value.Bytes = Text;
  return Value;
}

TStoredValue IntegerValue(int Number) {
  TStoredValue Value;
  Value.Type = REG_DWORD;
  Value.Number = Number;
  return Value;
}

// For a value that exists but has the wrong type or does not fit the caller's buffer; a missing
// value is reported by GetDataError.
[[noreturn]] void ReadError(const AnsiString& Name) {
  throw ERegistryException(Format("Invalid data type for '%s'", Name.c_str()));
}

[[noreturn]] void GetDataError(const AnsiString& Name) {
  throw ERegistryException(Format("Failed to get data for '%s'", Name.c_str()));
}

[[noreturn]] void SetDataError(const AnsiString& Name) {
  throw ERegistryException(Format("Failed to set data for '%s'", Name.c_str()));
}

[[noreturn]] void CreateKeyError(const AnsiString& Key) {
  throw ERegistryException(Format("Failed to create key %s", Key.c_str()));
}

}  // namespace

// ---------------------------------------------------------------------------
// TRegistry

const TClassInfo& TRegistry::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TRegistry>("TRegistry", &TObject::StaticClass()).Build();
  return Info;
}

TRegistry::TRegistry() : FStore(std::make_unique<registry_detail::TRegistryStore>()) {}

// Delegating creates the store first. No key is opened here; the access applies to the keys opened
// later.
TRegistry::TRegistry(REGSAM AAccess) : TRegistry() { FAccess = AAccess; }

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY Value) {
  if (Value == FRootKey) return;
  // The open key lies below the old root, so it is closed before the root changes. Setting the
  // same root again returns above and leaves it open.
  CloseKey();
  FRootKey = Value;
}

void TRegistry::SetLazyWrite(bool Value) {
  FLazyWrite = Value;
  Store().SetDurable(!Value);
}

TRegistry::TKeyId TRegistry::BaseKey(bool Relative) const {
  if (Relative && FCurrentKey != 0) return FCurrentKey;
  return registry_detail::TRegistryStore::RootId(FRootKey);
}

// A root key may always be added to; an open key as its access allows.
bool TRegistry::BaseAllows(bool Relative, REGSAM Right) const {
  // All bits of Right must be present. A key opened with KEY_READ (0x20019) refuses
  // KEY_CREATE_SUB_KEY (0x0004), as the two share no bit; KEY_ALL_ACCESS (0xF003F) contains it.
  if (Relative && FCurrentKey != 0) return (FCurrentAccess & Right) == Right;
  return true;
}

std::optional<TRegistry::TKeyId> TRegistry::FindKey(const AnsiString& Key) {
  const bool Relative = IsRelative(Key);
  return Store().FindKey(BaseKey(Relative), SplitKeyPath(Key));
}

AnsiString TRegistry::PathFrom(bool Relative, const TKeyPath& Path) const {
  const AnsiString Below = JoinKeyPath(Path);
  // With Software\Maker open, the relative path Program gives Software\Maker\Program, while \Other
  // gives just Other. To open such a path again while a key is open, a caller must put a backslash
  // in front.
  if (!Relative || FCurrentKey == 0 || FCurrentPath.empty()) return Below;
  return Below.empty() ? FCurrentPath : FCurrentPath + "\\" + Below;
}

// Path is taken by value because CloseKey clears FCurrentPath: a reference to that member would be
// empty before it could be stored.
void TRegistry::ChangeKey(TKeyId Key, AnsiString Path, REGSAM KeyAccess) {
  CloseKey();
  FCurrentKey = Key;
  FCurrentPath = std::move(Path);
  FCurrentAccess = KeyAccess;
}

bool TRegistry::OpenKey(const AnsiString& Key, bool CanCreate) {
  const bool Relative = IsRelative(Key);
  const TKeyPath Path = SplitKeyPath(Key);
  const TKeyId Base = BaseKey(Relative);
  // Looking first keeps the opening of an existing key from writing.
  std::optional<TKeyId> Id = Store().FindKey(Base, Path);
  // Only creation below the open key needs that key's right to create subkeys; when the right is
  // lacking, a missing key simply gives false.
  if (!Id && CanCreate && BaseAllows(Relative, KEY_CREATE_SUB_KEY))
    Id = Store().CreateKey(Base, Path);
  if (!Id) return false;
  // The key keeps the access in force now, so a later SetAccess affects only keys opened after it.
  // PathFrom is evaluated before ChangeKey runs, while the old path is still there.
  ChangeKey(*Id, PathFrom(Relative, Path), FAccess);
  return true;
}

bool TRegistry::OpenKeyReadOnly(const AnsiString& Key) {
  const bool Relative = IsRelative(Key);
  const TKeyPath Path = SplitKeyPath(Key);
  const std::optional<TKeyId> Id = Store().FindKey(BaseKey(Relative), Path);
  if (!Id) return false;
  // Changed only once the key is found, and it stays changed: later calls of OpenKey also open
  // with KEY_READ until SetAccess is called.
  FAccess = KEY_READ;
  ChangeKey(*Id, PathFrom(Relative, Path), KEY_READ);
  return true;
}

void TRegistry::CloseKey() {
  // Writes are committed as they are made, so there is nothing to flush.
  FCurrentKey = 0;
  FCurrentPath.clear();
  // Zero rights also mark that no key is open: the tests in the value and name methods then fail
  // by themselves, so reads find nothing and writes raise.
  FCurrentAccess = 0;
}

bool TRegistry::KeyExists(const AnsiString& Key) { return FindKey(Key).has_value(); }

bool TRegistry::CreateKey(const AnsiString& Key) {
  const bool Relative = IsRelative(Key);
  const TKeyPath Path = SplitKeyPath(Key);
  const TKeyId Base = BaseKey(Relative);
  // An existing key succeeds even when the open key gives no right to create. Failure raises, so
  // the result is never false.
  if (Store().FindKey(Base, Path)) return true;
  if (!BaseAllows(Relative, KEY_CREATE_SUB_KEY) || !Store().CreateKey(Base, Path))
    CreateKeyError(Key);
  return true;
}

bool TRegistry::DeleteKey(const AnsiString& Key) {
  const bool Relative = IsRelative(Key);
  return Store().DeleteKey(BaseKey(Relative), SplitKeyPath(Key));
}

bool TRegistry::HasSubKeys() {
  if ((FCurrentAccess & KEY_ENUMERATE_SUB_KEYS) == 0) return false;
  return Store().HasSubKeys(FCurrentKey);
}

void TRegistry::GetKeyNames(TStrings* Strings) {
  if (!Strings) return;
  Strings->BeginUpdate();
  Strings->Clear();
  // Without the right, or with no key open, the list is left empty and no error is raised.
  if (FCurrentAccess & KEY_ENUMERATE_SUB_KEYS)
    for (const AnsiString& Name : Store().SubKeyNames(FCurrentKey)) Strings->Add(Name);
  Strings->EndUpdate();
}

void TRegistry::GetValueNames(TStrings* Strings) {
  if (!Strings) return;
  Strings->BeginUpdate();
  Strings->Clear();
  if (FCurrentAccess & KEY_QUERY_VALUE)
    for (const AnsiString& Name : Store().ValueNames(FCurrentKey)) Strings->Add(Name);
  Strings->EndUpdate();
}

// False covers a missing value, a missing right and no open key alike, and leaves Value untouched.
bool TRegistry::ReadValue(const AnsiString& Name, TStoredValue& Value) {
  if ((FCurrentAccess & KEY_QUERY_VALUE) == 0) return false;
  std::optional<TStoredValue> Stored = Store().ReadValue(FCurrentKey, Name);
  if (!Stored) return false;
  Value = std::move(*Stored);
  return true;
}

void TRegistry::WriteValue(const AnsiString& Name, const TStoredValue& Value) {
  // The empty path and false address the current key itself and ask for no key to be created.
  if ((FCurrentAccess & KEY_SET_VALUE) == 0 ||
      !Store().WriteValue(FCurrentKey, {}, false, Name, Value))
    SetDataError(Name);
}

bool TRegistry::ValueExists(const AnsiString& Name) {
  TStoredValue Value;
  return ReadValue(Name, Value);
}

bool TRegistry::DeleteValue(const AnsiString& Name) {
  if ((FCurrentAccess & KEY_SET_VALUE) == 0) return false;
  return Store().DeleteValue(FCurrentKey, Name);
}

bool TRegistry::GetDataInfo(const AnsiString& ValueName, TRegDataInfo& Value) {
  TStoredValue Stored;
  if (!ReadValue(ValueName, Stored)) {
    // Clears whatever the caller's record held. A stored value of an unknown type also gives
    // rdUnknown but returns true, so only the result tells it from a missing value.
    Value = TRegDataInfo{};
    return false;
  }
  Value.RegData = DataType(Stored.Type);
  Value.DataSize = DataSize(Stored);
  return true;
}

TRegDataType TRegistry::GetDataType(const AnsiString& ValueName) {
  TRegDataInfo Info;
  return GetDataInfo(ValueName, Info) ? Info.RegData : rdUnknown;
}

int TRegistry::GetDataSize(const AnsiString& ValueName) {
  TRegDataInfo Info;
  return GetDataInfo(ValueName, Info) ? Info.DataSize : -1;
}

AnsiString TRegistry::ReadString(const AnsiString& Name) {
  TStoredValue Value;
  if (!ReadValue(Name, Value)) return {};
  if (!IsText(Value)) ReadError(Name);
  return Value.Bytes;
}

void TRegistry::WriteString(const AnsiString& Name, const AnsiString& Value) {
  WriteValue(Name, TextValue(REG_SZ, Value));
}

void TRegistry::WriteExpandString(const AnsiString& Name, const AnsiString& Value) {
  WriteValue(Name, TextValue(REG_EXPAND_SZ, Value));
}

int TRegistry::ReadInteger(const AnsiString& Name) {
  TStoredValue Value;
  if (!ReadValue(Name, Value)) GetDataError(Name);
  if (Value.Type != REG_DWORD) ReadError(Name);
  return Value.Number;
}

void TRegistry::WriteInteger(const AnsiString& Name, int Value) {
  WriteValue(Name, IntegerValue(Value));
}

bool TRegistry::ReadBool(const AnsiString& Name) { return ReadInteger(Name) != 0; }

void TRegistry::WriteBool(const AnsiString& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

int TRegistry::ReadBinaryData(const AnsiString& Name, void* Buffer, int BufSize) {
  TStoredValue Value;
  if (!ReadValue(Name, Value)) return 0;
  const int Size = DataSize(Value);
  const TRegDataType Type = DataType(Value.Type);
  // Strings and integers are refused whatever the buffer. A negative BufSize is below any size, so
  // it raises even for an empty value.
  if ((Type != rdBinary && Type != rdUnknown) || Size > BufSize) ReadError(Name);
  // An empty value copies nothing, so Buffer may be null in that case.
  if (Size > 0) std::memcpy(Buffer, Value.Bytes.data(), static_cast<size_t>(Size));
  return Size;
}

void TRegistry::WriteBinaryData(const AnsiString& Name, const void* Buffer, int BufSize) {
  // A null Buffer is accepted with a size of 0 and writes an empty value.
  if (BufSize < 0 || (BufSize > 0 && !Buffer)) SetDataError(Name);
  TStoredValue Value;
  Value.Type = REG_BINARY;
  if (BufSize > 0)
    Value.Bytes.assign(static_cast<const char*>(Buffer), static_cast<size_t>(BufSize));
  WriteValue(Name, Value);
}

// ---------------------------------------------------------------------------
// TRegistryBatch

TRegistryBatch::TRegistryBatch(TRegistry& Registry) : FStore(Registry.Store()) {
  FStore.BeginBatch();
}

TRegistryBatch::~TRegistryBatch() {
  if (!FEnded) FStore.EndBatch(false);
}

void TRegistryBatch::Commit() {
  if (FEnded) return;
  FEnded = true;
  FStore.EndBatch(true);
}

// ---------------------------------------------------------------------------
// TRegIniFile

const TClassInfo& TRegIniFile::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TRegIniFile>("TRegIniFile", &TRegistry::StaticClass()).Build();
  return Info;
}

TRegIniFile::TRegIniFile(const AnsiString& FileName) : TRegIniFile(FileName, KEY_ALL_ACCESS) {}

TRegIniFile::TRegIniFile(const AnsiString& FileName, REGSAM AAccess)
    : TRegistry(AAccess), FFileName(FileName) {
  // The result is ignored on purpose of the rule that creating the object creates no key: a
  // missing key is looked for again at the next use.
  OpenFileKey(false);
}

void TRegIniFile::SetRootKey(HKEY Value) {
  if (Value == RootKey()) return;
  TRegistry::SetRootKey(Value);
  // The base class has closed the old key, so this looks up FileName under the new root.
  OpenFileKey(false);
}

bool TRegIniFile::OpenFileKey(bool CanCreate) {
  // Any open key is enough, even one the caller opened with OpenKey; relative sections then lie
  // below that key. FileName is looked up only when none is open, hence from the root.
  return CurrentKey() != 0 || OpenKey(FFileName, CanCreate);
}

// A relative section lies below the open key; while the key named by
// FileName does not exist, so does no relative section.
std::optional<TRegistry::TKeyId> TRegIniFile::FindSection(const AnsiString& Section) {
  if (IsRelative(Section) && !OpenFileKey(false)) return std::nullopt;
  return FindKey(Section);
}

bool TRegIniFile::ReadSectionValue(const AnsiString& Section, const AnsiString& Ident,
                                   TStoredValue& Value) {
  // An absolute section can be read with no key open, so the right is taken from Access and not
  // from the current key.
  if ((Access() & KEY_QUERY_VALUE) == 0) return false;
  const std::optional<TKeyId> Key = FindSection(Section);
  if (!Key) return false;
  std::optional<TStoredValue> Stored = Store().ReadValue(*Key, Ident);
  if (!Stored) return false;
  Value = std::move(*Stored);
  return true;
}

void TRegIniFile::WriteSectionValue(const AnsiString& Section, const AnsiString& Ident,
                                    const TStoredValue& Value) {
  // Tested before OpenFileKey, so that a refused write does not create the key of FileName.
  if ((Access() & KEY_SET_VALUE) == 0) SetDataError(Ident);
  const bool Relative = IsRelative(Section);
  if (Relative && !OpenFileKey(true)) CreateKeyError(FFileName);
  const TKeyPath Path = SplitKeyPath(Section);
  // BaseKey must be called after OpenFileKey: with no key open it would give the root, and the
  // section would be written there.
  if (!Store().WriteValue(BaseKey(Relative), Path, BaseAllows(Relative, KEY_CREATE_SUB_KEY), Ident,
                          Value)) {
    // An empty path has no section to create, so the failure is reported for the value; otherwise
    // it is reported for the section.
    if (Path.empty()) SetDataError(Ident);
    CreateKeyError(Section);
  }
}

AnsiString TRegIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident,
                                   const AnsiString& Default) {
  TStoredValue Value;
  if (!ReadSectionValue(Section, Ident, Value)) return Default;
  if (!IsText(Value)) ReadError(Ident);
  return Value.Bytes;
}

int TRegIniFile::ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default) {
  TStoredValue Value;
  if (!ReadSectionValue(Section, Ident, Value)) return Default;
  if (!IsText(Value)) ReadError(Ident);
  // The text "12" gives 12, while "abc" gives Default, just as a missing value does.
  return StrToIntDef(Value.Bytes, Default);
}

bool TRegIniFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) {
  // Default travels through as 1 or 0, so text that is not a number gives it back; any number but
  // 0 is true.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident,
                              const AnsiString& Value) {
  WriteSectionValue(Section, Ident, TextValue(REG_SZ, Value));
}

void TRegIniFile::WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value) {
  // Stored as text because ReadInteger of this class raises for a value of type REG_DWORD.
  WriteString(Section, Ident, IntToStr(Value));
}

void TRegIniFile::WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

void TRegIniFile::ReadSection(const AnsiString& Section, TStrings* Strings) {
  if (!Strings) return;
  Strings->BeginUpdate();
  Strings->Clear();
  if (Access() & KEY_QUERY_VALUE)
    if (const std::optional<TKeyId> Key = FindSection(Section))
      for (const AnsiString& Name : Store().ValueNames(*Key)) Strings->Add(Name);
  Strings->EndUpdate();
}

void TRegIniFile::ReadSections(TStrings* Strings) {
  if (!Strings) return;
  // Tries again for a key that was missing earlier, so sections created since then are listed.
  if (!OpenFileKey(false)) {
    Strings->Clear();
    return;
  }
  GetKeyNames(Strings);
}

void TRegIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings) {
  if (!Strings) return;
  TStringList Names;
  // The names are gathered in a list of their own before Strings is emptied. A value that
  // disappears before it is read gives a line with nothing after the equals sign.
  ReadSection(Section, &Names);
  Strings->BeginUpdate();
  Strings->Clear();
  for (int I = 0; I < Names.Count(); ++I) {
    const AnsiString Name = Names.Strings(I);
    Strings->Add(Name + "=" + ReadString(Section, Name, ""));
  }
  Strings->EndUpdate();
}

void TRegIniFile::EraseSection(const AnsiString& Section) {
  // Without this test, a relative section would be taken from the root key while the key of
  // FileName is missing, and a key of that name there would be deleted.
  if (IsRelative(Section) && !OpenFileKey(false)) return;
  // The class name is needed because the two-argument DeleteKey of this class hides the inherited
  // one.
  TRegistry::DeleteKey(Section);
}

void TRegIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident) {
  // A missing right, section or value is passed over silently, unlike in the writes, which raise.
  if ((Access() & KEY_SET_VALUE) == 0) return;
  if (const std::optional<TKeyId> Key = FindSection(Section)) Store().DeleteValue(*Key, Ident);
}
