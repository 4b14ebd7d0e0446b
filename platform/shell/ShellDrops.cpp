// Dropped files (ShellApi.h): the drop records that an HDROP names, and the addresses of a drop
// read as the paths of local files.

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/shell/ShellApi.h"

namespace {

struct TDropRecord {
  std::vector<AnsiString> Files;
  TPoint Point;
  bool InClient = false;
};

// The drops not yet released. A handle is only ever looked up here, so that one released, or
// one that was never a drop, reads as an empty drop instead of freed memory.
std::unordered_map<HDROP, std::unique_ptr<TDropRecord>>& Drops() {
  static std::unordered_map<HDROP, std::unique_ptr<TDropRecord>> Live;
  return Live;
}

const TDropRecord* RecordOf(HDROP Drop) {
  const auto It = Drops().find(Drop);
  return It == Drops().end() ? nullptr : It->second.get();
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Text with its escapes turned into bytes; false for a malformed escape or a zero byte, which
// no path holds.
bool Unescape(std::string_view Text, AnsiString& Out) {
  Out.clear();
  for (std::size_t I = 0; I < Text.size(); ++I) {
    char C = Text[I];
    if (C == '%') {
      if (I + 2 >= Text.size()) return false;
      const int High = HexDigit(Text[I + 1]);
      const int Low = HexDigit(Text[I + 2]);
      if (High < 0 || Low < 0) return false;
      C = static_cast<char>(High * 16 + Low);
      I += 2;
    }
    if (C == '\0') return false;
    Out += C;
  }
  return true;
}

bool SameLetters(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return (X | 0x20) == (Y | 0x20);
         });
}

bool IsThisMachine(std::string_view Host) {
  if (Host.empty() || SameLetters(Host, "localhost")) return true;
  char Name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(Name, sizeof Name - 1) != 0) return false;
  return SameLetters(Host, Name);
}

// The path of a file: address, or nothing.
bool LocalFileOf(std::string_view Address, AnsiString& Path) {
  constexpr std::string_view Scheme = "file:";
  if (Address.size() < Scheme.size() || !SameLetters(Address.substr(0, Scheme.size()), Scheme))
    return false;
  Address.remove_prefix(Scheme.size());
  if (Address.starts_with("//")) {
    Address.remove_prefix(2);
    const std::size_t Slash = Address.find('/');
    if (Slash == std::string_view::npos || !IsThisMachine(Address.substr(0, Slash))) return false;
    Address.remove_prefix(Slash);
  }
  // A query or a fragment is no part of a file's path.
  Address = Address.substr(0, Address.find_first_of("?#"));
  if (!Address.starts_with('/')) return false;
  return Unescape(Address, Path);
}

}  // namespace

UINT DragQueryFile(HDROP Drop, UINT File, char* Buffer, UINT Size) {
  const TDropRecord* Record = RecordOf(Drop);
  if (!Record) return 0;
  if (File == DRAGQUERY_COUNT) return static_cast<UINT>(Record->Files.size());
  if (File >= Record->Files.size()) return 0;
  const AnsiString& Name = Record->Files[File];
  const auto Length = static_cast<UINT>(std::min<std::size_t>(Name.size(), UINT_MAX - 1));
  if (!Buffer) return Length;
  if (Size == 0) return 0;
  const UINT Copied = std::min(Length, Size - 1);
  std::memcpy(Buffer, Name.data(), Copied);
  Buffer[Copied] = '\0';
  return Copied;
}

BOOL DragQueryPoint(HDROP Drop, TPoint* Point) {
  const TDropRecord* Record = RecordOf(Drop);
  if (Point) *Point = Record ? Record->Point : TPoint{};
  return Record && Record->InClient ? 1 : 0;
}

void DragFinish(HDROP Drop) { Drops().erase(Drop); }

namespace platform_detail {

HDROP NewDrop(std::vector<AnsiString> Files, TPoint Point, bool InClient) {
  auto Record = std::make_unique<TDropRecord>(TDropRecord{std::move(Files), Point, InClient});
  const auto Handle = reinterpret_cast<HDROP>(Record.get());
  Drops().emplace(Handle, std::move(Record));
  return Handle;
}

std::vector<AnsiString> LocalFilesOfUriList(const AnsiString& UriList) {
  std::vector<AnsiString> Files;
  std::string_view Rest = UriList;
  while (!Rest.empty()) {
    const std::size_t End = Rest.find('\n');
    std::string_view Line = Rest.substr(0, End);
    Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
    while (!Line.empty() && (Line.back() == '\r' || Line.back() == ' ')) Line.remove_suffix(1);
    while (!Line.empty() && Line.front() == ' ') Line.remove_prefix(1);
    AnsiString Path;
    if (!Line.empty() && Line.front() != '#' && LocalFileOf(Line, Path))
      Files.push_back(std::move(Path));
  }
  return Files;
}

}  // namespace platform_detail
