#pragma once
// The places of the file system that the platform's namespace shows, for the namespace's own
// sources only: the path arithmetic, the order of names, and the user's folders. The mounted
// volumes are read by ReadShellVolumes (ShellNamespace.h).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/shell/ShlObj.h"

namespace platform_detail {

// ---------------------------------------------------------------------------------------------
// Paths

// Dir and Name joined by one '/'.
AnsiString JoinPath(const AnsiString& Dir, std::string_view Name);
// Path is Dir or lies below it.
bool UnderPath(const AnsiString& Path, const AnsiString& Dir);
// The non-empty components of Path, in order.
std::vector<AnsiString> Components(std::string_view Path);
// An absolute path without empty, "." and ".." components (".." taken lexically) and without a
// trailing slash, "/" for the root.
AnsiString Normalise(std::string_view Path);
// The part of Path below Dir (Path lies in Dir).
std::string_view PathBelow(const AnsiString& Path, const AnsiString& Dir);
// The last component of Path.
std::string_view BaseName(std::string_view Path);
// Whether Path is a directory, following a symbolic link.
bool IsDirectory(const AnsiString& Path);

// ---------------------------------------------------------------------------------------------
// Ordering names: by the user's locale, ignoring case; the exact bytes break ties, so that only
// the same name compares equal.

// The key that orders Name among others: its characters lower-cased, transformed for the
// locale's collation.
std::wstring CollationKey(std::string_view Name);

inline int Sign(int V) { return (V > 0) - (V < 0); }

// Collation keys, made once per name.
class TNameKeys {
 public:
  int Compare(std::string_view A, std::string_view B) {
    if (A == B) return 0;
    const int ByKey = Sign(Key(A).compare(Key(B)));
    return ByKey != 0 ? ByKey : Sign(A.compare(B));
  }

 private:
  const std::wstring& Key(std::string_view Name) {
    auto It = FKeys.find(AnsiString(Name));
    if (It == FKeys.end()) It = FKeys.emplace(AnsiString(Name), CollationKey(Name)).first;
    return It->second;
  }
  std::unordered_map<AnsiString, std::wstring> FKeys;
};

// The result of a comparison of ids as CompareIDs gives it.
HRESULT CompareResult(int Order);

// ---------------------------------------------------------------------------------------------
// The user's folders: home, desktop, and the other folders of the user-dirs file.

struct TUserDirs {
  AnsiString Home;
  AnsiString Desktop;
  std::vector<std::pair<AnsiString, const char*>> Icons;  // folder path, icon name
};

// The user's folders as the user-dirs file and the environment give them now.
std::shared_ptr<const TUserDirs> ReadUserDirs();

}  // namespace platform_detail
