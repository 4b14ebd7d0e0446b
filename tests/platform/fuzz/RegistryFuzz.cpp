// Fuzz target: key paths and value names through the registry classes, on a store of its own in
// a temporary folder, made anew for each input. The input is a list of operations, one a line:
// its first byte names the operation, the rest is its argument, with '=' between a name and a
// value. Each operation may raise ERegistryException and nothing else, and what it wrote reads
// back: a value written is read as written, a key made exists, a key deleted does not.
//
//   o/O path      OpenKey, creating it / not          c path   CreateKey    d path   DeleteKey
//   w name=value  WriteString into the open key        x name   DeleteValue
//   k, v          GetKeyNames, GetValueNames           C        CloseKey     R        other root
//   i section=name=value  a TRegIniFile's WriteString   e section  EraseSection
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/registry/Registry.h"

namespace {

std::string Folder;

[[noreturn]] void Differs(const std::string& What) {
  std::fprintf(stderr, "differs: %s\n", What.c_str());
  std::abort();
}

// Text before and after the first '=' of Arg.
std::pair<AnsiString, AnsiString> Split(const AnsiString& Arg) {
  const size_t Equals = Arg.find('=');
  if (Equals == AnsiString::npos) return {Arg, ""};
  return {Arg.substr(0, Equals), Arg.substr(Equals + 1)};
}

void Perform(char Op, const AnsiString& Arg, TRegistry& Reg, TRegIniFile& Ini) {
  switch (Op) {
    case 'o':
    case 'O':
      Reg.OpenKey(Arg, Op == 'o');
      break;
    case 'c':
      Reg.CreateKey(Arg);
      if (!Reg.KeyExists(Arg)) Differs("a key made is missing: " + Arg);
      break;
    case 'd':
      if (Reg.DeleteKey(Arg) && Reg.KeyExists(Arg)) Differs("a key deleted is there: " + Arg);
      break;
    case 'w': {
      const auto [Name, Value] = Split(Arg);
      Reg.WriteString(Name, Value);
      if (Reg.ReadString(Name) != Value) Differs("a value reads otherwise: " + Name);
      break;
    }
    case 'x':
      if (Reg.DeleteValue(Arg) && Reg.ValueExists(Arg)) Differs("a value deleted is there: " + Arg);
      break;
    case 'k':
    case 'v': {
      TStringList Names;
      if (Op == 'k')
        Reg.GetKeyNames(&Names);
      else
        Reg.GetValueNames(&Names);
      break;
    }
    case 'C':
      Reg.CloseKey();
      break;
    case 'R':
      Reg.SetRootKey(Reg.RootKey() == HKEY_CURRENT_USER ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
      break;
    case 'i': {
      const auto [Section, Rest] = Split(Arg);
      const auto [Name, Value] = Split(Rest);
      Ini.WriteString(Section, Name, Value);
      if (Ini.ReadString(Section, Name, "(missing)") != Value)
        Differs("a section's value reads otherwise: " + Section + " " + Name);
      break;
    }
    case 'e':
      Ini.EraseSection(Arg);
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string Template = (std::filesystem::temp_directory_path() / "registry-fuzz-XXXXXX").string();
  if (!mkdtemp(Template.data())) std::abort();
  Folder = Template;
  SetRegistryStoreFolder(Folder);
  std::atexit([] { std::filesystem::remove_all(Folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  for (const char* Side : {"", "-wal", "-shm"})
    std::filesystem::remove(Folder + "/registry.sqlite" + Side);
  std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  TRegistry Reg;
  TRegIniFile Ini("Software\\Fuzz");
  for (int Ops = 0; !Text.empty() && Ops < 64; ++Ops) {
    const size_t End = Text.find('\n');
    const std::string_view Line = Text.substr(0, End);
    Text = End == std::string_view::npos ? std::string_view() : Text.substr(End + 1);
    if (Line.empty()) continue;
    try {
      Perform(Line[0], AnsiString(Line.substr(1)), Reg, Ini);
    } catch (const ERegistryException&) {
    }
  }
  return 0;
}
