// The places of the file system that the platform's namespace shows: the path arithmetic, the
// order of names by the user's locale, the user's folders from the user-dirs file, and the
// volumes from the mount table.

#include "platform/shell/ShellPlaces.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <fstream>

#include "platform/shell/ShellNamespace.h"

namespace platform_detail {

// ---------------------------------------------------------------------------------------------
// Paths

AnsiString JoinPath(const AnsiString& Dir, std::string_view Name) {
  AnsiString Path = Dir;
  // The separator is added unless Dir already ends in one, so "/" and "mnt" give "/mnt" rather
  // than "//mnt"; an empty Dir counts as the root.
  if (Path.empty() || Path.back() != '/') Path += '/';
  Path += Name;
  return Path;
}

// Path is Dir or lies below it.
bool UnderPath(const AnsiString& Path, const AnsiString& Dir) {
  // A matching prefix is not enough, as the match must also end at a component boundary:
  // "/media/usb" lies under "/media", but "/mediaset" does not. The equal-size test comes before
  // the index, so Path[Dir.size()] is read only when Path is longer. The comparison is by bytes,
  // so both paths should be normalised first.
  if (Dir.empty() || Path.compare(0, Dir.size(), Dir) != 0) return false;
  return Path.size() == Dir.size() || Dir.back() == '/' || Path[Dir.size()] == '/';
}

std::vector<AnsiString> Components(std::string_view Path) {
  std::vector<AnsiString> Parts;
  size_t I = 0;
  while (I < Path.size()) {
    const size_t Slash = std::min(Path.find('/', I), Path.size());
    if (Slash > I) Parts.emplace_back(Path.substr(I, Slash - I));
    I = Slash + 1;
  }
  return Parts;
}

// An absolute path without empty, "." and ".." components (".." taken lexically) and without a
// trailing slash, "/" for the root.
AnsiString Normalise(std::string_view Path) {
  // Kept works as a stack that ".." pops: "/a/./b/../c" leaves a and c, giving "/a/c". At the root
  // ".." has nothing to pop and is ignored. A relative path comes out as if it started at the
  // root.
  std::vector<AnsiString> Kept;
  for (AnsiString& Part : Components(Path)) {
    if (Part == ".") continue;
    if (Part == "..") {
      if (!Kept.empty()) Kept.pop_back();
      continue;
    }
    Kept.push_back(std::move(Part));
  }
  AnsiString Result;
  for (const AnsiString& Part : Kept) Result += '/' + Part;
  return Result.empty() ? AnsiString("/") : Result;
}

// The part of Path below Dir (Path lies in Dir).
std::string_view PathBelow(const AnsiString& Path, const AnsiString& Dir) {
  // The result is a view into Path, so Path must outlive it. One more character is skipped for the
  // separator, except when Dir is "/" and already includes it.
  if (Path.size() <= Dir.size()) return {};
  return std::string_view(Path).substr(Dir.back() == '/' ? Dir.size() : Dir.size() + 1);
}

std::string_view BaseName(std::string_view Path) {
  const size_t Slash = Path.rfind('/');
  return Slash == std::string_view::npos ? Path : Path.substr(Slash + 1);
}

bool IsDirectory(const AnsiString& Path) {
  // stat follows symbolic links, so a link to a directory counts as one; a failing stat reads as
  // "not a directory".
  struct stat S;
  return ::stat(Path.c_str(), &S) == 0 && S_ISDIR(S.st_mode);
}

// ---------------------------------------------------------------------------------------------
// Ordering names: by the user's locale, ignoring case; the exact bytes break ties, so that only
// the same name compares equal.

namespace {

bool CollatesAsCodePoints() {
  // A null second argument makes setlocale report the current locale without changing it.
  const char* Name = std::setlocale(LC_COLLATE, nullptr);
  return !Name || std::strcmp(Name, "C") == 0 || std::strcmp(Name, "POSIX") == 0;
}

}  // namespace

std::wstring CollationKey(std::string_view Name) {
  std::wstring Wide;
  Wide.reserve(Name.size());
  std::mbstate_t State{};
  // In the "C" locale decoding is skipped, and each byte goes through the fallback below.
  const bool Utf8 = std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") != 0;
  for (size_t I = 0; I < Name.size();) {
    wchar_t C = 0;
    const size_t Used =
        Utf8 ? std::mbrtowc(&C, Name.data() + I, Name.size() - I, &State) : static_cast<size_t>(-1);
    // mbrtowc reports an invalid or incomplete sequence as a huge size_t, so this one test catches
    // both, as well as the 0 for a null character. The state is then reset, because a failed call
    // may leave it unusable, and one byte is consumed so that the loop advances. Byte 0xE9 becomes
    // U+00E9, for instance.
    if (Used == 0 || Used > Name.size() - I) {
      // Not a character of the locale: the byte stands for itself, as in Latin-1.
      C = static_cast<unsigned char>(Name[I]);
      State = {};
      ++I;
    } else {
      I += Used;
    }
    // Lowering the case before the transformation is what makes the order ignore case.
    Wide += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(C)));
  }
  if (CollatesAsCodePoints()) return Wide;
  // The first call measures the key without its terminator. The second is given Size + 1, and its
  // terminator lands on the one the string already keeps after its last character. If the text
  // can't be transformed, the lowered text serves as the key.
  const size_t Size = std::wcsxfrm(nullptr, Wide.c_str(), 0);
  if (Size == static_cast<size_t>(-1)) return Wide;
  std::wstring Key(Size, L'\0');
  std::wcsxfrm(Key.data(), Wide.c_str(), Size + 1);
  return Key;
}

HRESULT CompareResult(int Order) {
  // The order travels in the low 16 bits of a success code: -1 becomes 0x0000FFFF, which a caller
  // must cast back to a signed short to see the sign. Order has to fit in 16 bits, or its upper
  // part is lost.
  return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<std::uint16_t>(static_cast<int16_t>(Order)));
}

// ---------------------------------------------------------------------------------------------
// The user's folders: home, desktop, and the other folders of the user-dirs file.

namespace {

AnsiString HomeFolder() {
  const char* Home = std::getenv("HOME");
  // A relative or unset HOME is passed over for the password database, and "/" is the last resort.
  // Normalising here lets later code compare paths with the home folder by plain equality.
  if (Home && *Home == '/') return Normalise(Home);
  if (const passwd* User = ::getpwuid(::getuid()); User && User->pw_dir && *User->pw_dir == '/')
    return Normalise(User->pw_dir);
  return "/";
}

}  // namespace

std::shared_ptr<const TUserDirs> ReadUserDirs() {
  static const std::pair<const char*, const char*> Known[] = {
      {"XDG_DESKTOP_DIR", "user-desktop"},       {"XDG_DOCUMENTS_DIR", "folder-documents"},
      {"XDG_DOWNLOAD_DIR", "folder-download"},   {"XDG_MUSIC_DIR", "folder-music"},
      {"XDG_PICTURES_DIR", "folder-pictures"},   {"XDG_PUBLICSHARE_DIR", "folder-publicshare"},
      {"XDG_TEMPLATES_DIR", "folder-templates"}, {"XDG_VIDEOS_DIR", "folder-videos"}};
  auto Dirs = std::make_shared<TUserDirs>();
  // The defaults are set before the file is read, so they stand when it is missing or has no
  // desktop line.
  Dirs->Home = HomeFolder();
  Dirs->Desktop = JoinPath(Dirs->Home, "Desktop");
  const char* Config = std::getenv("XDG_CONFIG_HOME");
  const AnsiString ConfigDir =
      Config && *Config == '/' ? AnsiString(Config) : JoinPath(Dirs->Home, ".config");
  std::ifstream File(JoinPath(ConfigDir, "user-dirs.dirs"));
  for (std::string Line; std::getline(File, Line);) {
    const size_t Equals = Line.find('=');
    if (Line.empty() || Line[0] == '#' || Equals == std::string::npos) continue;
    const std::string Key = Line.substr(0, Equals);
    std::string Value = Line.substr(Equals + 1);
    // The size test keeps a lone quote from passing as both the opening and the closing one.
    if (Value.size() < 2 || Value.front() != '"' || Value.back() != '"') continue;
    Value = Value.substr(1, Value.size() - 2);
    if (Value.compare(0, 5, "$HOME") == 0)
      Value = Dirs->Home + Value.substr(5);
    else if (Value.empty() || Value[0] != '/')
      continue;
    // Normalising turns "$HOME/" into the home folder's own path, which the comparison below needs
    // to recognise a folder that is switched off.
    const AnsiString Path = Normalise(Value);
    for (const auto& [Name, Icon] : Known) {
      if (Key != Name) continue;
      if (Key == "XDG_DESKTOP_DIR") Dirs->Desktop = Path;
      // A folder set to the home folder itself is switched off.
      if (Path != Dirs->Home) Dirs->Icons.emplace_back(Path, Icon);
    }
  }
  // The desktop gets its icon here when no line gave its path one, as with the default folder. If
  // another listed folder shares that path, its entry is kept and none is added.
  if (std::none_of(Dirs->Icons.begin(), Dirs->Icons.end(),
                   [&](const auto& E) { return E.first == Dirs->Desktop; }) &&
      Dirs->Desktop != Dirs->Home)
    Dirs->Icons.emplace_back(Dirs->Desktop, "user-desktop");
  return Dirs;
}

// ---------------------------------------------------------------------------------------------
// The mount table

namespace {

// A field of the mount table, whose blanks and backslashes come as octal escapes.
AnsiString Unescape(std::string_view Field) {
  AnsiString Out;
  for (size_t I = 0; I < Field.size(); ++I) {
    // Three characters must follow the backslash, and a first digit of at most 3 keeps an octal
    // value within a byte. "\040" gives 0 + 4 * 8 + 0 = 32, a blank. Other backslashes are copied
    // as they are.
    if (Field[I] == '\\' && I + 3 < Field.size() && Field[I + 1] >= '0' && Field[I + 1] <= '3') {
      const int V = (Field[I + 1] - '0') * 64 + (Field[I + 2] - '0') * 8 + (Field[I + 3] - '0');
      Out += static_cast<char>(V);
      I += 3;
    } else {
      Out += Field[I];
    }
  }
  return Out;
}

// Labels of the block devices, by the device's real path; the label's "\x20" escapes decoded.
std::unordered_map<AnsiString, AnsiString> DeviceLabels(const AnsiString& Dir) {
  std::unordered_map<AnsiString, AnsiString> Labels;
  DIR* D = ::opendir(Dir.c_str());
  // Without the directory the map stays empty, and volumes are named by their folders.
  if (!D) return Labels;
  while (const dirent* E = ::readdir(D)) {
    if (E->d_name[0] == '.') continue;
    char Real[PATH_MAX];
    if (!::realpath(JoinPath(Dir, E->d_name).c_str(), Real)) continue;
    AnsiString Label;
    const std::string_view Raw = E->d_name;
    for (size_t I = 0; I < Raw.size(); ++I) {
      if (Raw.compare(I, 2, "\\x") == 0 && I + 3 < Raw.size()) {
        Label +=
            static_cast<char>(std::strtol(AnsiString(Raw.substr(I + 2, 2)).c_str(), nullptr, 16));
        I += 3;
      } else {
        Label += Raw[I];
      }
    }
    // emplace keeps an existing entry, so of several links to one device the first one read names
    // it.
    Labels.emplace(Real, Label);
  }
  ::closedir(D);
  return Labels;
}

bool Shown(const AnsiString& MountPoint, const AnsiString& Type, const AnsiString& Options,
           const AnsiString& Home) {
  static const char* const Hidden[] = {"tmpfs",  "ramfs",           "proc",       "sysfs", "devpts",
                                       "autofs", "fuse.gvfsd-fuse", "fuse.portal"};
  // The hidden types are tested before the options, so x-gvfs-show can't bring a tmpfs mount back.
  for (const char* T : Hidden)
    if (Type == T) return false;
  if (Options.find("x-gvfs-show") != AnsiString::npos) return true;
  return UnderPath(MountPoint, "/media") || UnderPath(MountPoint, "/run/media") ||
         UnderPath(MountPoint, "/mnt") || (UnderPath(MountPoint, Home) && MountPoint != Home);
}

bool Remote(const AnsiString& Type) {
  static const char* const Types[] = {"nfs",   "nfs4",       "cifs",  "smb3", "smbfs",
                                      "sshfs", "fuse.sshfs", "davfs", "9p"};
  return std::any_of(std::begin(Types), std::end(Types), [&](const char* T) { return Type == T; });
}

}  // namespace

std::vector<TShellVolume> ReadShellVolumes(const AnsiString& MountTable,
                                           const AnsiString& LabelsDir, const AnsiString& Home) {
  const auto Labels = DeviceLabels(LabelsDir);
  auto LabelOf = [&Labels](const AnsiString& Device) -> AnsiString {
    char Real[PATH_MAX];
    // Sources that are not absolute paths, such as "tmpfs", have no label. Resolving the device
    // matches the real paths that key Labels, even when the table names it through a link.
    if (Device.empty() || Device[0] != '/' || !::realpath(Device.c_str(), Real)) return {};
    auto It = Labels.find(Real);
    return It == Labels.end() ? AnsiString() : It->second;
  };
  // The root is entered before the table is read, so it is present and first even if the table
  // can't be opened. Volumes[0] below relies on this.
  std::vector<TShellVolume> Volumes{{"/", "File System", false, false}};
  std::ifstream Table(MountTable);
  for (std::string Line; std::getline(Table, Line);) {
    std::vector<AnsiString> F;
    // The four fields are device, mount point, type and options. Each is unescaped after the
    // split, so an escaped blank in a mount point doesn't cut the field in two.
    for (size_t I = 0; I < Line.size() && F.size() < 4;) {
      const size_t End = std::min(Line.find(' ', I), Line.size());
      F.push_back(Unescape(std::string_view(Line).substr(I, End - I)));
      I = End + 1;
    }
    if (F.size() < 4 || F[1].empty() || F[1][0] != '/') continue;
    const AnsiString MountPoint = Normalise(F[1]);
    if (MountPoint == "/") {
      if (AnsiString Label = LabelOf(F[0]); !Label.empty()) Volumes[0].Label = Label;
      continue;
    }
    // The directory test comes last, so the file system is not touched for mounts that are not
    // shown.
    if (!Shown(MountPoint, F[2], F[3], Home) || !IsDirectory(MountPoint)) continue;
    TShellVolume V{MountPoint, LabelOf(F[0]), false, Remote(F[2])};
    if (V.Label.empty()) V.Label = AnsiString(BaseName(MountPoint));
    V.Removable = UnderPath(MountPoint, "/media") || UnderPath(MountPoint, "/run/media");
    // A later mount on the same point hides the earlier one.
    auto Same = std::find_if(Volumes.begin() + 1, Volumes.end(),
                             [&](const TShellVolume& O) { return O.MountPoint == MountPoint; });
    // The replacement takes the earlier entry's place, so the order of the list doesn't change.
    if (Same != Volumes.end())
      *Same = V;
    else
      Volumes.push_back(V);
  }
  return Volumes;
}

}  // namespace platform_detail
