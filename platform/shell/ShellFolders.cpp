// The platform's namespace: the desktop, the home folder, the computer with its volumes, and the
// folders and files of the file system. See ShellNamespace.h for its shape.
//
// Item ids, after their 16-bit count:
//   'S' code                        a special object: 'H' the home folder, 'C' the computer
//   'V' flags mount-point 0 label 0 a volume of the computer (flags: removable, remote)
//   'F' flags name 0                a directory entry (flags: folder, symbolic link)
// A name is kept as the bytes the file system gives, so that any name round-trips.

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/shell/ShellIcons.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ShellPlaces.h"

namespace platform_detail {

namespace {

constexpr char KindSpecial = 'S';
constexpr char KindVolume = 'V';
constexpr char KindFile = 'F';
constexpr char SpecialHome = 'H';
constexpr char SpecialComputer = 'C';
// These bits are stored in the ids, so an id tells what the entry was when the id was made. File
// and volume flags share values and are told apart by the kind byte.
constexpr unsigned char FileFolder = 1;
constexpr unsigned char FileLink = 2;
constexpr unsigned char VolumeRemovable = 1;
constexpr unsigned char VolumeRemote = 2;

// The computer has no path, so the desktop's ChildName gives this text as its parsing name and
// Parse accepts exactly this text back.
const char* const ComputerParsingName = "::Computer";

// SFGAO_FILESYSTEM is left out because the computer is a folder without a directory behind it; the
// other folders add it.
constexpr SFGAOF FolderAttributes =
    SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_STORAGEANCESTOR;

// ---------------------------------------------------------------------------------------------
// Volumes: the file-system root and the mounted volumes a user sees (under /media, /run/media,
// /mnt or the home folder, or marked to be shown), from the mount table.

struct TVolume {
  AnsiString MountPoint;
  AnsiString Label;
  unsigned char Flags = 0;
};

// The mount table is read afresh at each call, so a volume mounted or removed since shows in the
// next enumeration or parse.
std::vector<TVolume> ReadVolumes(const AnsiString& Home) {
  std::vector<TVolume> Volumes;
  const char* Table = ::access("/proc/self/mounts", R_OK) == 0 ? "/proc/self/mounts" : "/etc/mtab";
  for (const TShellVolume& V : ReadShellVolumes(Table, "/dev/disk/by-label", Home))
    Volumes.push_back({V.MountPoint, V.Label,
                       static_cast<unsigned char>((V.Removable ? VolumeRemovable : 0) |
                                                  (V.Remote ? VolumeRemote : 0))});
  return Volumes;
}

// The volume that holds Path: the one with the longest mount point above it.
const TVolume& VolumeOf(const std::vector<TVolume>& Volumes, const AnsiString& Path) {
  // Volumes must not be empty, as its first entry is the fallback. With "/" and "/mnt/usb", the
  // path "/mnt/usb/a" picks the second, 8 characters against 1. The result refers into Volumes, so
  // the caller has to keep the vector alive.
  const TVolume* Best = &Volumes[0];
  for (const TVolume& V : Volumes)
    if (UnderPath(Path, V.MountPoint) && V.MountPoint.size() > Best->MountPoint.size()) Best = &V;
  return *Best;
}

// ---------------------------------------------------------------------------------------------
// Item ids

std::string SpecialBytes(char Code) { return std::string{KindSpecial, Code}; }

// A folder named "a" becomes four bytes: 'F', 1, 'a' and 0. ReadItem checks for this layout, so
// the two must change together.
std::string FileBytes(std::string_view Name, unsigned char Flags) {
  std::string B{KindFile, static_cast<char>(Flags)};
  B += Name;
  B += '\0';
  return B;
}

std::string VolumeBytes(const TVolume& V) {
  std::string B{KindVolume, static_cast<char>(V.Flags)};
  B += V.MountPoint;
  B += '\0';
  B += V.Label;
  B += '\0';
  return B;
}

// A list of the ids whose bytes are given, in order.
LPITEMIDLIST ListOf(const std::vector<std::string>& Ids) {
  // Starts from an empty list and replaces it with a longer one for each id. Both inputs are freed
  // in every round, whether or not the join worked, so a failure leaves nothing allocated and
  // gives nullptr.
  LPITEMIDLIST List = CloneIdList(nullptr);
  for (const std::string& Bytes : Ids) {
    LPITEMIDLIST One = MakeIdList(Bytes);
    LPITEMIDLIST Longer = One && List ? CombineIdLists(List, One) : nullptr;
    ShellMalloc().Free(One);
    ShellMalloc().Free(List);
    if (!Longer) return nullptr;
    List = Longer;
  }
  return List;
}

// One id taken apart. Name and Label are views into the id list's bytes, so whatever must outlive
// the list has to copy them, as the binding of a volume does.
struct TItem {
  char Kind = 0;
  unsigned char Flags = 0;
  char Code = 0;           // of a special object
  std::string_view Name;   // of a directory entry; a volume's mount point
  std::string_view Label;  // of a volume
};

// Reads the first id of IdList; false when it is not one of this namespace's.
bool ReadItem(LPCITEMIDLIST IdList, TItem& Item) {
  const std::string_view B = IdBytes(IdList);
  if (B.size() < 2) return false;
  Item = TItem{};
  Item.Kind = B[0];
  switch (Item.Kind) {
    case KindSpecial:
      Item.Code = B[1];
      // A special id has nothing after its code, so a longer one is refused as foreign.
      return B.size() == 2 && (Item.Code == SpecialHome || Item.Code == SpecialComputer);
    case KindFile: {
      Item.Flags = static_cast<unsigned char>(B[1]);
      // The least is kind, flags, one character and the zero, so Name is never empty and
      // EntryAttributes may read its first character. For "ab" there are 5 bytes, and Name takes 5
      // - 3 = 2 of them from position 2.
      if (B.size() < 4 || B.back() != '\0') return false;
      Item.Name = B.substr(2, B.size() - 3);
      // A slash would make one id stand for several levels, and an inner zero would cut the path
      // short in system calls.
      return Item.Name.find('\0') == std::string_view::npos &&
             Item.Name.find('/') == std::string_view::npos;
    }
    case KindVolume: {
      Item.Flags = static_cast<unsigned char>(B[1]);
      // The first zero ends the mount point and the last one the label. For "/" with label "X"
      // there are 6 bytes, End is 3 and the label is 6 - 3 - 2 = 1 character at position 4. The
      // label may be empty, but its zero has to be there.
      const size_t End = B.find('\0', 2);
      if (End == std::string_view::npos || B.back() != '\0' || End + 1 >= B.size()) return false;
      Item.Name = B.substr(2, End - 2);
      Item.Label = B.substr(End + 1, B.size() - End - 2);
      return !Item.Name.empty() && Item.Name[0] == '/';
    }
    default:
      return false;
  }
}

// The flags of the directory entry at Path, following a symbolic link; false when there is no
// entry.
bool EntryFlags(const AnsiString& Path, unsigned char& Flags) {
  struct stat S;
  // lstat looks at the link itself and stat, further down, at its target, so a link to a directory
  // gets both bits: 1 | 2 = 3.
  if (::lstat(Path.c_str(), &S) != 0) return false;
  Flags = 0;
  if (S_ISLNK(S.st_mode)) {
    Flags |= FileLink;
    if (::stat(Path.c_str(), &S) != 0) return true;  // a dangling link is a file
  }
  if (S_ISDIR(S.st_mode)) Flags |= FileFolder;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Enumerators

// The entries of a directory, read as they are asked for.
class TDirEnum final : public TComObject<IEnumIDList, IID_IEnumIDList> {
 public:
  // First holds finished ids that are given before the directory's entries. Flags filters only the
  // entries, so the caller must already have left out of First what was not asked for.
  TDirEnum(AnsiString Dir, DWORD Flags, std::vector<std::string> First = {})
      : FDir(std::move(Dir)), FFlags(Flags), FFirst(std::move(First)) {}
  ~TDirEnum() override {
    if (FStream) ::closedir(FStream);
  }

  HRESULT Next(ULONG Count, LPITEMIDLIST* Items, ULONG* Fetched) override {
    // Without Fetched the caller could not tell how many items a short batch holds, so it may be
    // missing only when at most one is asked for.
    if (!Items || (Count > 1 && !Fetched)) return E_POINTER;
    ULONG Got = 0;
    while (Got < Count) {
      std::string Bytes;
      if (!NextBytes(Bytes)) break;
      LPITEMIDLIST Item = MakeIdList(Bytes);
      // An id that could not be made is passed over without ending the enumeration; Got stays, so
      // the next entry takes the slot.
      if (!Item) continue;
      Items[Got++] = Item;
    }
    if (Fetched) *Fetched = Got;
    // S_FALSE marks a batch cut short by the end. Slots from Got on are left unwritten, so the
    // caller must go by the count.
    return Got == Count ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG Count) override {
    std::string Bytes;
    // Goes through the same filter as Next, so only entries that Next would have given are
    // counted.
    for (ULONG I = 0; I < Count; ++I)
      if (!NextBytes(Bytes)) return S_FALSE;
    return S_OK;
  }

  HRESULT Reset() override {
    // Rewinds both sources. A directory that failed to open stays empty, since FOpened is not
    // cleared and no second attempt is made.
    FFirstDone = 0;
    if (FStream) ::rewinddir(FStream);
    return S_OK;
  }

  // Opens the directory at once, so that a directory that cannot be read is told as a failure;
  // one that is gone has nothing in it. Without Open the directory is read when first asked
  // for, and one that cannot be read gives nothing.
  HRESULT Open() {
    FOpened = true;
    FStream = ::opendir(FDir.c_str());
    // A directory that is missing counts as opened with no stream, which NextBytes reads as having
    // no entries. errno has to be read here, before another call can change it.
    if (FStream || errno == ENOENT || errno == ENOTDIR) return S_OK;
    switch (errno) {
      case EACCES:
      case EPERM:
        return E_ACCESSDENIED;
      case ENOMEM:
        return E_OUTOFMEMORY;
      default:
        return E_FAIL;
    }
  }

 private:
  bool NextBytes(std::string& Bytes) {
    // The finished ids come first; the directory is not touched until they are used up.
    if (FFirstDone < FFirst.size()) {
      Bytes = FFirst[FFirstDone++];
      return true;
    }
    if (FDir.empty()) return false;
    if (!FOpened) {
      FOpened = true;
      FStream = ::opendir(FDir.c_str());
    }
    if (!FStream) return false;
    while (const dirent* E = ::readdir(FStream)) {
      const std::string_view Name = E->d_name;
      if (Name == "." || Name == "..") continue;
      if (Name[0] == '.' && !(FFlags & SHCONTF_INCLUDEHIDDEN)) continue;
      unsigned char Flags = 0;
      if (E->d_type == DT_DIR) {
        // The type in the directory record saves a stat for each plain directory or file.
        Flags = FileFolder;
      } else if (E->d_type == DT_LNK || E->d_type == DT_UNKNOWN) {
        // A link needs its target looked at, and some file systems report no type, so these cases
        // ask the file system. An entry that has vanished in the meantime is left out.
        if (!EntryFlags(JoinPath(FDir, Name), Flags)) continue;
      }
      // A link to a directory carries the folder bit and is therefore listed among the folders.
      if (!(FFlags & ((Flags & FileFolder) ? SHCONTF_FOLDERS : SHCONTF_NONFOLDERS))) continue;
      Bytes = FileBytes(Name, Flags);
      return true;
    }
    return false;
  }

  AnsiString FDir;  // empty: no directory, only the first ids
  DWORD FFlags;
  std::vector<std::string> FFirst;
  size_t FFirstDone = 0;
  // Tells a directory not yet tried from one that could not be opened, which a null FStream alone
  // cannot.
  bool FOpened = false;
  DIR* FStream = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Folders

// What every folder of this namespace does alike: ids of several levels go to the folder that
// holds their last id; a folder itself answers for ids of one level.
class TFolder : public TComObject<IShellFolder, IID_IShellFolder> {
 public:
  // Folders bound from this one share the same user directories, which live until the last of
  // these folders is released.
  explicit TFolder(std::shared_ptr<const TUserDirs> User) : FUser(std::move(User)) {}

  HRESULT ParseDisplayName(HWND, IBindCtx*, LPCWSTR DisplayName, ULONG* Eaten, LPITEMIDLIST* IdList,
                           ULONG* Attributes) override {
    if (!DisplayName || !IdList) return E_POINTER;
    *IdList = nullptr;
    const AnsiString Name = NarrowText(DisplayName);
    const HRESULT Result = Parse(Name, IdList);
    if (FAILED(Result)) return Result;
    // ListOf reports failure only by nullptr, so a Parse can succeed without a list; that case is
    // turned into an error here for every kind of folder.
    if (!*IdList) return E_OUTOFMEMORY;
    // Parse takes the whole text or fails, so on success all of it counts as eaten.
    if (Eaten) *Eaten = static_cast<ULONG>(std::char_traits<char16_t>::length(DisplayName));
    if (Attributes) {
      LPCITEMIDLIST List = *IdList;
      // Attributes comes in as the flags asked about and goes out as those that the new item has.
      GetAttributesOf(1, &List, Attributes);
    }
    return S_OK;
  }

  HRESULT BindToObject(LPCITEMIDLIST IdList, IBindCtx*, REFIID Iid, void** Object) override {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    if (!IsEqualIID(Iid, IID_IShellFolder)) return E_NOINTERFACE;
    TItem Item;
    if (IdListEmpty(IdList) || !ReadItem(IdList, Item)) return E_INVALIDARG;
    IShellFolder* Child = nullptr;
    // Each folder binds one id and passes the rest to the child, so a list of three ids goes
    // through three folders. At the last id the child's reference goes to the caller; before that
    // it is released once the deeper call is done.
    const HRESULT Result = BindChild(Item, &Child);
    if (FAILED(Result)) return Result;
    LPCITEMIDLIST Rest = NextId(IdList);
    if (IdListEmpty(Rest)) {
      *Object = Child;
      return S_OK;
    }
    const HRESULT Deeper = Child->BindToObject(Rest, nullptr, Iid, Object);
    Child->Release();
    return Deeper;
  }

  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST IdList1, LPCITEMIDLIST IdList2) override {
    // Settles lists of which at least one has ended: the ended one sorts first (0 - 1 = -1), so a
    // folder comes before its contents, and two ended ones are equal.
    if (IdListEmpty(IdList1) || IdListEmpty(IdList2))
      return CompareResult(
          Sign(static_cast<int>(!IdListEmpty(IdList1)) - static_cast<int>(!IdListEmpty(IdList2))));
    TItem A;
    TItem B;
    if (!ReadItem(IdList1, A) || !ReadItem(IdList2, B)) return E_INVALIDARG;
    // Only when the first ids are equal do the later ones matter, which is why binding A alone
    // serves for both lists below.
    if (const int Order = CompareChildren(A, B); Order != 0) return CompareResult(Order);
    LPCITEMIDLIST RestA = NextId(IdList1);
    LPCITEMIDLIST RestB = NextId(IdList2);
    // Ended lists are settled before any binding, because an id for a file has no folder to bind:
    // two equal file ids compare as equal instead of failing.
    if (IdListEmpty(RestA) || IdListEmpty(RestB)) return CompareIDs(0, RestA, RestB);
    IShellFolder* Child = nullptr;
    if (FAILED(BindChild(A, &Child))) return E_FAIL;
    const HRESULT Result = Child->CompareIDs(0, RestA, RestB);
    Child->Release();
    return Result;
  }

  HRESULT GetAttributesOf(UINT Count, LPCITEMIDLIST* IdLists, ULONG* InOut) override {
    if (!InOut || (Count > 0 && !IdLists)) return E_POINTER;
    // InOut holds the flags asked about, and each item removes those it lacks, so what remains is
    // common to all the items. A failure partway leaves it already narrowed by the items before.
    for (UINT I = 0; I < Count; ++I) {
      SFGAOF Attributes = 0;
      if (IdListEmpty(IdLists[I])) {
        if (!OwnAttributes(Attributes)) return E_INVALIDARG;
      } else if (IdCount(IdLists[I]) > 1) {
        IShellFolder* Parent = nullptr;
        LPCITEMIDLIST Last = nullptr;
        if (FAILED(BindToParent(this, IdLists[I], &Parent, &Last))) return E_INVALIDARG;
        // The parent narrows the flags it is given, so it must start from those still wanted;
        // starting from 0 would lose them all.
        Attributes = *InOut;
        const HRESULT Result = Parent->GetAttributesOf(1, &Last, &Attributes);
        Parent->Release();
        if (FAILED(Result)) return Result;
      } else {
        TItem Item;
        if (!ReadItem(IdLists[I], Item)) return E_INVALIDARG;
        Attributes = ChildAttributes(Item);
      }
      *InOut &= Attributes;
    }
    return S_OK;
  }

  HRESULT GetUIObjectOf(HWND, UINT Count, LPCITEMIDLIST* IdLists, REFIID Iid, UINT*,
                        void** Object) override {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    if (!IsEqualIID(Iid, IID_IExtractIconA)) return E_NOINTERFACE;
    // An extractor serves a single item, so several at once are refused.
    if (Count != 1 || !IdLists) return E_INVALIDARG;
    TIconLocation Normal;
    TIconLocation Open;
    if (IdListEmpty(IdLists[0])) {
      if (!OwnIcons(Normal, Open)) return E_INVALIDARG;
    } else if (IdCount(IdLists[0]) > 1) {
      IShellFolder* Parent = nullptr;
      LPCITEMIDLIST Last = nullptr;
      if (FAILED(BindToParent(this, IdLists[0], &Parent, &Last))) return E_INVALIDARG;
      // The parent sees a list of one id and takes the last branch, so this goes no further than
      // one call.
      const HRESULT Result = Parent->GetUIObjectOf(nullptr, 1, &Last, Iid, nullptr, Object);
      Parent->Release();
      return Result;
    } else {
      TItem Item;
      if (!ReadItem(IdLists[0], Item)) return E_INVALIDARG;
      ChildIcons(Item, Normal, Open);
    }
    *Object = static_cast<IExtractIconA*>(NewIconExtractor(std::move(Normal), std::move(Open)));
    return S_OK;
  }

  HRESULT GetDisplayNameOf(LPCITEMIDLIST IdList, DWORD Flags, STRRET* Name) override {
    if (!Name) return E_POINTER;
    AnsiString Text;
    if (IdListEmpty(IdList)) {
      if (!OwnName(Flags, Text)) return E_INVALIDARG;
    } else if (IdCount(IdList) > 1) {
      IShellFolder* Parent = nullptr;
      LPCITEMIDLIST Last = nullptr;
      if (FAILED(BindToParent(this, IdList, &Parent, &Last))) return E_INVALIDARG;
      // The parent fills Name itself, so this result is returned as it is, without SetStrRet.
      const HRESULT Result = Parent->GetDisplayNameOf(Last, Flags, Name);
      Parent->Release();
      return Result;
    } else {
      TItem Item;
      if (!ReadItem(IdList, Item)) return E_INVALIDARG;
      Text = ChildName(Item, Flags);
    }
    return SetStrRet(Name, Text);
  }

 protected:
  // The ids of the objects at the absolute, normalised Path, which exists.
  HRESULT Locate(const AnsiString& Path, bool Check, std::vector<std::string>& Ids);
  // The ids of Rest's components below the folder Dir; with Check, each must exist.
  HRESULT EntryIds(const AnsiString& Dir, std::string_view Rest, bool Check,
                   std::vector<std::string>& Ids);

  // An implementation sets *IdList only when it succeeds, and may succeed with nullptr when the
  // list could not be built; its callers check for that.
  virtual HRESULT Parse(const AnsiString& Name, LPITEMIDLIST* IdList) = 0;
  virtual HRESULT BindChild(const TItem& Item, IShellFolder** Child) = 0;
  // Zero makes CompareIDs go on to the ids that follow, looked up below A.
  virtual int CompareChildren(const TItem& A, const TItem& B) = 0;
  virtual SFGAOF ChildAttributes(const TItem& Item) = 0;
  virtual AnsiString ChildName(const TItem& Item, DWORD Flags) = 0;
  virtual void ChildIcons(const TItem& Item, TIconLocation& Normal, TIconLocation& Open) = 0;
  // The folder's own answers, for an empty id list: only the desktop gives them.
  virtual bool OwnAttributes(SFGAOF&) { return false; }
  virtual bool OwnName(DWORD, AnsiString&) { return false; }
  virtual bool OwnIcons(TIconLocation&, TIconLocation&) { return false; }

  // Directory entries of the folder Dir.
  int CompareEntries(const TItem& A, const TItem& B);
  SFGAOF EntryAttributes(const TItem& Item);
  AnsiString EntryName(const AnsiString& Dir, const TItem& Item, DWORD Flags);
  void EntryIcons(const AnsiString& Dir, const TItem& Item, TIconLocation& Normal,
                  TIconLocation& Open);
  HRESULT BindEntry(const AnsiString& Dir, const TItem& Item, IShellFolder** Child);

  std::shared_ptr<const TUserDirs> FUser;
  TNameKeys FKeys;
};

// A directory of the file system: the home folder, a volume or any folder below them.
class TFileFolder final : public TFolder {
 public:
  TFileFolder(std::shared_ptr<const TUserDirs> User, AnsiString Dir)
      : TFolder(std::move(User)), FDir(std::move(Dir)) {}

  HRESULT EnumObjects(HWND, DWORD Flags, IEnumIDList** Enum) override {
    if (!Enum) return E_POINTER;
    *Enum = nullptr;
    auto* Entries = new TDirEnum(FDir, Flags);
    const HRESULT Result = Entries->Open();
    if (FAILED(Result)) {
      // The enumerator starts with one reference, so this Release destroys it.
      Entries->Release();
      return Result;
    }
    *Enum = Entries;
    return S_OK;
  }

 protected:
  HRESULT Parse(const AnsiString& Name, LPITEMIDLIST* IdList) override {
    // A folder parses only names relative to itself; absolute paths are for the desktop and the
    // computer.
    if (Name.empty() || Name[0] == '/') return E_INVALIDARG;
    std::vector<std::string> Ids;
    const HRESULT Result = EntryIds(FDir, Name, true, Ids);
    if (SUCCEEDED(Result)) *IdList = ListOf(Ids);
    return Result;
  }
  HRESULT BindChild(const TItem& Item, IShellFolder** Child) override {
    return Item.Kind == KindFile ? BindEntry(FDir, Item, Child) : E_INVALIDARG;
  }
  int CompareChildren(const TItem& A, const TItem& B) override { return CompareEntries(A, B); }
  SFGAOF ChildAttributes(const TItem& Item) override { return EntryAttributes(Item); }
  AnsiString ChildName(const TItem& Item, DWORD Flags) override {
    return EntryName(FDir, Item, Flags);
  }
  void ChildIcons(const TItem& Item, TIconLocation& Normal, TIconLocation& Open) override {
    EntryIcons(FDir, Item, Normal, Open);
  }

 private:
  AnsiString FDir;
};

// The computer: the file-system root and the mounted volumes.
class TComputerFolder final : public TFolder {
 public:
  using TFolder::TFolder;

  HRESULT EnumObjects(HWND, DWORD Flags, IEnumIDList** Enum) override {
    if (!Enum) return E_POINTER;
    std::vector<std::string> Ids;
    // Volumes are all folders, so a request for files alone gets an enumerator with nothing in it.
    // The empty directory name passed below makes the enumeration end after these ids.
    if (Flags & SHCONTF_FOLDERS)
      for (const TVolume& V : ReadVolumes(FUser->Home)) Ids.push_back(VolumeBytes(V));
    *Enum = new TDirEnum(AnsiString(), Flags, std::move(Ids));
    return S_OK;
  }

 protected:
  HRESULT Parse(const AnsiString& Name, LPITEMIDLIST* IdList) override {
    if (Name.empty() || Name[0] != '/') return E_INVALIDARG;
    const AnsiString Path = Normalise(Name);
    // Kept in a variable because V refers into it until the ids are made.
    const auto Volumes = ReadVolumes(FUser->Home);
    const TVolume& V = VolumeOf(Volumes, Path);
    std::vector<std::string> Ids{VolumeBytes(V)};
    // For "/mnt/usb/a" on a volume mounted at "/mnt/usb" the list gets two ids, the volume and
    // "a".
    const HRESULT Result = EntryIds(V.MountPoint, PathBelow(Path, V.MountPoint), true, Ids);
    if (SUCCEEDED(Result)) *IdList = ListOf(Ids);
    return Result;
  }
  HRESULT BindChild(const TItem& Item, IShellFolder** Child) override {
    if (Item.Kind != KindVolume) return E_INVALIDARG;
    *Child = new TFileFolder(FUser, AnsiString(Item.Name));
    return S_OK;
  }
  int CompareChildren(const TItem& A, const TItem& B) override {
    if (A.Kind != KindVolume || B.Kind != KindVolume) return Sign(A.Kind - B.Kind);
    if (A.Name == B.Name) return 0;
    // The root comes first whatever its label is.
    if (A.Name == "/" || B.Name == "/") return A.Name == "/" ? -1 : 1;
    const int ByLabel = FKeys.Compare(A.Label, B.Label);
    // Two volumes can have the same label, so the mount point decides between them; otherwise
    // different volumes would compare as equal.
    return ByLabel != 0 ? ByLabel : Sign(A.Name.compare(B.Name));
  }
  SFGAOF ChildAttributes(const TItem& Item) override {
    if (Item.Kind != KindVolume) return 0;
    return FolderAttributes | SFGAO_FILESYSTEM |
           ((Item.Flags & VolumeRemovable) ? SFGAO_REMOVABLE : 0);
  }
  AnsiString ChildName(const TItem& Item, DWORD Flags) override {
    if (Item.Kind != KindVolume) return {};
    return AnsiString((Flags & SHGDN_FORPARSING) ? Item.Name : Item.Label);
  }
  void ChildIcons(const TItem& Item, TIconLocation& Normal, TIconLocation& Open) override {
    // Remote is tested first, so a volume with both flags gets the network icon.
    if (Item.Flags & VolumeRemote)
      Normal = {"folder-remote", siNetwork};
    else if (Item.Flags & VolumeRemovable)
      Normal = {"drive-removable-media", siRemovable};
    else
      Normal = {"drive-harddisk", siHardDisk};
    Open = Normal;
  }
};

// The root: the home folder, the computer and the desktop folder's own items.
class TDesktopFolder final : public TFolder {
 public:
  using TFolder::TFolder;

  HRESULT EnumObjects(HWND, DWORD Flags, IEnumIDList** Enum) override {
    if (!Enum) return E_POINTER;
    std::vector<std::string> Specials;
    // The enumerator does not filter its first ids, so the special folders are left out here when
    // folders are not wanted.
    if (Flags & SHCONTF_FOLDERS)
      Specials = {SpecialBytes(SpecialHome), SpecialBytes(SpecialComputer)};
    *Enum = new TDirEnum(FUser->Desktop, Flags, std::move(Specials));
    return S_OK;
  }

  // The absolute ids of Path, made from the path alone.
  HRESULT Location(const AnsiString& Path, LPITEMIDLIST* IdList) {
    std::vector<std::string> Ids;
    // Without the check nothing on disk has to exist and every component is marked as a folder, so
    // this suits only paths that are meant to be folders.
    const HRESULT Result = Locate(Normalise(Path), false, Ids);
    if (SUCCEEDED(Result)) *IdList = ListOf(Ids);
    // A success without a list means that the list could not be built. ParseDisplayName does the
    // same for Parse, but this method is called directly.
    return SUCCEEDED(Result) && !*IdList ? E_OUTOFMEMORY : Result;
  }

 protected:
  HRESULT Parse(const AnsiString& Name, LPITEMIDLIST* IdList) override {
    std::vector<std::string> Ids;
    HRESULT Result = S_OK;
    if (Name.empty()) {
      // The desktop itself.
    } else if (Name.compare(0, 2, "::") == 0) {
      if (Name != ComputerParsingName) return E_INVALIDARG;
      Ids.push_back(SpecialBytes(SpecialComputer));
    } else if (Name[0] == '/') {
      Result = Locate(Normalise(Name), true, Ids);
    } else {
      // A name that is neither absolute nor special is looked up in the desktop directory, whose
      // entries are the desktop's own items.
      Result = EntryIds(FUser->Desktop, Name, true, Ids);
    }
    // An empty name leaves Ids empty, and the list made from it is the empty one that stands for
    // the desktop.
    if (SUCCEEDED(Result)) *IdList = ListOf(Ids);
    return Result;
  }

  HRESULT BindChild(const TItem& Item, IShellFolder** Child) override {
    if (Item.Kind == KindFile) return BindEntry(FUser->Desktop, Item, Child);
    if (Item.Kind != KindSpecial) return E_INVALIDARG;
    if (Item.Code == SpecialHome)
      *Child = new TFileFolder(FUser, FUser->Home);
    else
      *Child = new TComputerFolder(FUser);
    return S_OK;
  }

  int CompareChildren(const TItem& A, const TItem& B) override {
    const bool SpecialA = A.Kind == KindSpecial;
    const bool SpecialB = B.Kind == KindSpecial;
    if (SpecialA && SpecialB) return Rank(A.Code) - Rank(B.Code);
    // Home and computer sort before every directory entry.
    if (SpecialA || SpecialB) return SpecialA ? -1 : 1;
    return CompareEntries(A, B);
  }

  SFGAOF ChildAttributes(const TItem& Item) override {
    if (Item.Kind == KindFile) return EntryAttributes(Item);
    if (Item.Kind != KindSpecial) return 0;
    // Home is a real directory, while the computer lacks SFGAO_FILESYSTEM, so SHGetPathFromIDListA
    // gives no path for it.
    return Item.Code == SpecialHome ? FolderAttributes | SFGAO_FILESYSTEM : FolderAttributes;
  }

  AnsiString ChildName(const TItem& Item, DWORD Flags) override {
    if (Item.Kind == KindFile) return EntryName(FUser->Desktop, Item, Flags);
    const bool Parsing = Flags & SHGDN_FORPARSING;
    if (Item.Code == SpecialHome) return Parsing ? FUser->Home : AnsiString("Home");
    return Parsing ? AnsiString(ComputerParsingName) : AnsiString("Computer");
  }

  void ChildIcons(const TItem& Item, TIconLocation& Normal, TIconLocation& Open) override {
    if (Item.Kind == KindFile) return EntryIcons(FUser->Desktop, Item, Normal, Open);
    Normal = Item.Code == SpecialHome ? TIconLocation{"user-home", siHome}
                                      : TIconLocation{"computer", siComputer};
    Open = Normal;
  }

  bool OwnAttributes(SFGAOF& Attributes) override {
    // Answers for the empty id list; the file-system bit lets SHGetPathFromIDListA give the
    // desktop directory as the desktop's path.
    Attributes = FolderAttributes | SFGAO_FILESYSTEM;
    return true;
  }
  bool OwnName(DWORD Flags, AnsiString& Name) override {
    Name = (Flags & SHGDN_FORPARSING) ? FUser->Desktop : AnsiString("Desktop");
    return true;
  }
  bool OwnIcons(TIconLocation& Normal, TIconLocation& Open) override {
    Normal = Open = {"user-desktop", siDesktop};
    return true;
  }

 private:
  // The order is set explicitly because the codes themselves would put 'C', the computer, before
  // 'H', the home folder.
  static int Rank(char Code) { return Code == SpecialHome ? 0 : 1; }
};

HRESULT TFolder::EntryIds(const AnsiString& Dir, std::string_view Rest, bool Check,
                          std::vector<std::string>& Ids) {
  AnsiString Path = Dir;
  std::vector<AnsiString> Parts = Components(Rest);
  for (size_t I = 0; I < Parts.size(); ++I) {
    if (Parts[I] == ".") continue;
    // A chain of ids only goes downwards, so a step up cannot be written as an id and is refused.
    if (Parts[I] == "..") return E_INVALIDARG;
    Path = JoinPath(Path, Parts[I]);
    // Used as it stands when Check is false; otherwise EntryFlags replaces it with what is on
    // disk.
    unsigned char Flags = FileFolder;
    if (Check && !EntryFlags(Path, Flags)) return E_FILE_NOT_FOUND;
    // Only the last component may be something other than a folder: "a.txt/b" fails at its first
    // component, even if the second was never looked at.
    if (I + 1 < Parts.size() && !(Flags & FileFolder)) return E_FILE_NOT_FOUND;
    Ids.push_back(FileBytes(Parts[I], Flags));
  }
  return S_OK;
}

HRESULT TFolder::Locate(const AnsiString& Path, bool Check, std::vector<std::string>& Ids) {
  if (Check && ::access(Path.c_str(), F_OK) != 0) return E_FILE_NOT_FOUND;
  // Home is tested before the volumes, so a path below it always starts with the home id, even
  // when another volume is mounted there. Any other path, such as "/etc" on the root volume,
  // becomes computer, volume, "etc".
  if (UnderPath(Path, FUser->Home)) {
    Ids.push_back(SpecialBytes(SpecialHome));
    return EntryIds(FUser->Home, PathBelow(Path, FUser->Home), Check, Ids);
  }
  const auto Volumes = ReadVolumes(FUser->Home);
  const TVolume& V = VolumeOf(Volumes, Path);
  Ids.push_back(SpecialBytes(SpecialComputer));
  Ids.push_back(VolumeBytes(V));
  return EntryIds(V.MountPoint, PathBelow(Path, V.MountPoint), Check, Ids);
}

int TFolder::CompareEntries(const TItem& A, const TItem& B) {
  if (A.Kind != KindFile || B.Kind != KindFile) return Sign(A.Kind - B.Kind);
  const bool FolderA = A.Flags & FileFolder;
  const bool FolderB = B.Flags & FileFolder;
  // Folders come before files whatever their names; names decide only within each group.
  if (FolderA != FolderB) return FolderA ? -1 : 1;
  return FKeys.Compare(A.Name, B.Name);
}

SFGAOF TFolder::EntryAttributes(const TItem& Item) {
  if (Item.Kind != KindFile) return 0;
  SFGAOF Attributes = SFGAO_FILESYSTEM;
  Attributes |= (Item.Flags & FileFolder) ? FolderAttributes : SFGAO_STREAM;
  if (Item.Flags & FileLink) Attributes |= SFGAO_LINK;
  // The same leading dot that makes the enumerator leave an entry out unless hidden ones are asked
  // for.
  if (Item.Name[0] == '.') Attributes |= SFGAO_HIDDEN;
  return Attributes;
}

AnsiString TFolder::EntryName(const AnsiString& Dir, const TItem& Item, DWORD Flags) {
  // The full path is given only for a parsing name that is not limited to the folder;
  // SHGDN_INFOLDER brings it back to the bare name.
  if ((Flags & SHGDN_FORPARSING) && !(Flags & SHGDN_INFOLDER)) return JoinPath(Dir, Item.Name);
  return AnsiString(Item.Name);
}

void TFolder::EntryIcons(const AnsiString& Dir, const TItem& Item, TIconLocation& Normal,
                         TIconLocation& Open) {
  if (!(Item.Flags & FileFolder)) {
    Normal = FileIconLocation(Item.Name);
    // An empty name means that no icon was found for this file name, so the general file icon
    // takes its place.
    if (Normal.Name.empty()) Normal = {"text-x-generic", siFile};
    Open = Normal;
    return;
  }
  Normal = {"folder", siFolder};
  Open = {"folder-open", siFolderOpen};
  const AnsiString Path = JoinPath(Dir, Item.Name);
  // A folder with an icon of its own shows that icon both closed and open. The paths are compared
  // as text, so a link to such a folder keeps the ordinary icon.
  for (const auto& [Special, Icon] : FUser->Icons)
    if (Special == Path) Normal = Open = {Icon, siFolder};
}

HRESULT TFolder::BindEntry(const AnsiString& Dir, const TItem& Item, IShellFolder** Child) {
  if (Item.Kind != KindFile) return E_INVALIDARG;
  // The flag stored in the id decides, not the disk. A folder removed since the id was made still
  // binds, and its enumeration then finds nothing.
  if (!(Item.Flags & FileFolder)) return E_NOINTERFACE;
  *Child = new TFileFolder(FUser, JoinPath(Dir, Item.Name));
  return S_OK;
}

class TPlatformNamespace final : public TShellNamespace {
 public:
  // The user directories are read anew for each desktop, so folders handed out earlier keep the
  // ones they started with.
  HRESULT GetDesktopFolder(IShellFolder** Folder) override {
    *Folder = new TDesktopFolder(ReadUserDirs());
    return S_OK;
  }

  HRESULT GetSpecialFolderLocation(int Folder, LPITEMIDLIST* IdList) override {
    const auto User = ReadUserDirs();
    switch (Folder) {
      case CSIDL_DESKTOP:
        *IdList = CloneIdList(nullptr);
        return *IdList ? S_OK : E_OUTOFMEMORY;
      case CSIDL_DESKTOPDIRECTORY:
        // The desktop directory seen as an ordinary folder gets the ids of its path, unlike
        // CSIDL_DESKTOP, whose list is empty.
        return Located(User, User->Desktop, IdList);
      case CSIDL_PERSONAL:
      case CSIDL_PROFILE:
        return Located(User, User->Home, IdList);
      case CSIDL_DRIVES:
        *IdList = ListOf({SpecialBytes(SpecialComputer)});
        return *IdList ? S_OK : E_OUTOFMEMORY;
      default:
        return E_INVALIDARG;
    }
  }

 private:
  static HRESULT Located(const std::shared_ptr<const TUserDirs>& User, const AnsiString& Path,
                         LPITEMIDLIST* IdList) {
    // A desktop is made only to reach Location. The id list is a separate block, so it stays valid
    // when the desktop is released.
    TDesktopFolder* Desktop = new TDesktopFolder(User);
    const HRESULT Result = Desktop->Location(Path, IdList);
    Desktop->Release();
    return Result;
  }
};

}  // namespace

TShellNamespace& PlatformShellNamespace() {
  static TPlatformNamespace Instance;
  return Instance;
}

}  // namespace platform_detail
