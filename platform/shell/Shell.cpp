// The shell allocator, the item id list helpers and the entry points, which go to the namespace
// in place (the platform's own, or one that a test put there).

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ShlObj.h"

namespace platform_detail {

namespace {

// The one shell allocator. It lives for the whole program; references are counted but never
// destroy it.
class TShellAllocator final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID Iid, void** Object) override {
    if (!Object) return E_POINTER;
    if (IsEqualIID(Iid, IID_IMalloc) || IsEqualIID(Iid, IID_IUnknown)) {
      // The reference is added before the pointer is handed out, so the caller owes one Release
      // even though the allocator itself stays.
      AddRef();
      *Object = static_cast<IMalloc*>(this);
      return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++FRefCount; }
  // The count stops at 1, the program's own reference, so surplus Release calls neither reach 0
  // nor wrap round.
  ULONG Release() override { return FRefCount > 1 ? --FRefCount : 1; }

  void* Alloc(SIZE_T Size) override {
    // A request for 0 bytes still takes 1, so that success gives a real block; the map records the
    // 0 that was asked for, and GetSize reports that.
    void* Block = std::malloc(Size == 0 ? 1 : Size);
    if (Block) FBlocks.emplace(Block, Size);
    return Block;
  }
  // Null acts as Alloc, size 0 frees the block and gives nullptr, and a block that is not in the
  // map is refused untouched.
  void* Realloc(void* Block, SIZE_T Size) override {
    if (!Block) return Alloc(Size);
    auto It = FBlocks.find(Block);
    if (It == FBlocks.end()) return nullptr;
    if (Size == 0) {
      Free(Block);
      return nullptr;
    }
    void* Moved = std::realloc(Block, Size);
    // On failure std::realloc leaves the old block valid, and its map entry is still there, so the
    // caller can go on using and freeing it.
    if (!Moved) return nullptr;
    FBlocks.erase(It);
    FBlocks.emplace(Moved, Size);
    return Moved;
  }
  void Free(void* Block) override {
    // A block of another allocator, or one freed twice, is left alone.
    if (Block && FBlocks.erase(Block)) std::free(Block);
  }
  SIZE_T GetSize(void* Block) override {
    auto It = FBlocks.find(Block);
    return It == FBlocks.end() ? static_cast<SIZE_T>(-1) : It->second;
  }
  int DidAlloc(void* Block) override {
    if (!Block) return -1;
    return FBlocks.count(Block) ? 1 : 0;
  }
  void HeapMinimize() override {}

  int Blocks() const { return static_cast<int>(FBlocks.size()); }

 private:
  ULONG FRefCount = 1;
  std::unordered_map<void*, SIZE_T> FBlocks;
};

TShellAllocator& Allocator() {
  static TShellAllocator* Instance = new TShellAllocator;  // never destroyed: blocks may outlive
  return *Instance;
}

TShellNamespace* GNamespace = nullptr;

USHORT CountAt(const BYTE* P) {
  // Ids are packed end to end, so a count can lie at an odd address; memcpy reads it without any
  // demand on alignment.
  USHORT Count;
  std::memcpy(&Count, P, sizeof Count);
  return Count;
}

void PutCount(BYTE* P, USHORT Count) { std::memcpy(P, &Count, sizeof Count); }

}  // namespace

IMalloc& ShellMalloc() { return Allocator(); }

int ShellAllocatorBlocks() { return Allocator().Blocks(); }

void SetShellNamespace(TShellNamespace* Namespace) { GNamespace = Namespace; }

TShellNamespace& CurrentShellNamespace() {
  return GNamespace ? *GNamespace : PlatformShellNamespace();
}

// Steps from count to count up to the zero count and includes that one: ids of 4 and 6 bytes give
// 4 + 6 + 2 = 12. Null gives 0 and an empty list 2.
SIZE_T IdListSize(LPCITEMIDLIST IdList) {
  if (!IdList) return 0;
  const auto* P = reinterpret_cast<const BYTE*>(IdList);
  SIZE_T Size = 0;
  while (USHORT Count = CountAt(P + Size)) Size += Count;
  return Size + sizeof(USHORT);
}

bool IdListEmpty(LPCITEMIDLIST IdList) { return !IdList || IdList->mkid.cb == 0; }

// At the end of a list it returns its argument, so a step too many stays on the terminator.
LPCITEMIDLIST NextId(LPCITEMIDLIST IdList) {
  if (IdListEmpty(IdList)) return IdList;
  return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(IdList) + IdList->mkid.cb);
}

int IdCount(LPCITEMIDLIST IdList) {
  int Count = 0;
  for (; !IdListEmpty(IdList); IdList = NextId(IdList)) ++Count;
  return Count;
}

// A negative Count copies every id, and a Count beyond the last id stops at the end. A null IdList
// gives a list that is only a terminator, which is how the namespace makes its empty list. The
// caller frees the copy with the shell allocator.
LPITEMIDLIST CloneIdList(LPCITEMIDLIST IdList, int Count) {
  SIZE_T Size = 0;
  LPCITEMIDLIST P = IdList;
  for (int I = 0; !IdListEmpty(P) && (Count < 0 || I < Count); ++I, P = NextId(P))
    Size += P->mkid.cb;
  auto* Copy = static_cast<BYTE*>(Allocator().Alloc(Size + sizeof(USHORT)));
  if (!Copy) return nullptr;
  if (Size) std::memcpy(Copy, IdList, Size);
  PutCount(Copy + Size, 0);
  return reinterpret_cast<LPITEMIDLIST>(Copy);
}

LPITEMIDLIST LastId(LPCITEMIDLIST IdList) {
  LPCITEMIDLIST Last = IdList;
  // Last trails P by one id, so it ends on the final id and not on the terminator. For an empty
  // list it never moves, and the clone is an empty list.
  for (LPCITEMIDLIST P = IdList; !IdListEmpty(P); P = NextId(P)) Last = P;
  return CloneIdList(Last, 1);
}

LPITEMIDLIST MakeIdList(std::string_view Bytes) {
  const SIZE_T IdSize = Bytes.size() + sizeof(USHORT);
  // The count is 16 bits wide and includes itself, so Bytes may hold at most 65535 - 2 = 65533
  // bytes; anything longer gives nullptr instead of a truncated count.
  if (IdSize > 0xFFFF) return nullptr;
  // Four bytes of content make an id of 6 and a block of 8: count, content and the closing zero
  // count.
  auto* List = static_cast<BYTE*>(Allocator().Alloc(IdSize + sizeof(USHORT)));
  if (!List) return nullptr;
  PutCount(List, static_cast<USHORT>(IdSize));
  if (!Bytes.empty()) std::memcpy(List + sizeof(USHORT), Bytes.data(), Bytes.size());
  PutCount(List + IdSize, 0);
  return reinterpret_cast<LPITEMIDLIST>(List);
}

LPITEMIDLIST CombineIdLists(LPCITEMIDLIST First, LPCITEMIDLIST Second) {
  const SIZE_T A = IdListSize(First) - sizeof(USHORT);
  // B includes Second's terminator, so copying Second also closes the new list. When Second is
  // null, B is 0 and room for a terminator of its own is added.
  const SIZE_T B = IdListSize(Second);
  auto* List = static_cast<BYTE*>(Allocator().Alloc(A + (B ? B : sizeof(USHORT))));
  if (!List) return nullptr;
  if (A) std::memcpy(List, First, A);
  if (B)
    std::memcpy(List + A, Second, B);
  else
    PutCount(List + A, 0);
  return reinterpret_cast<LPITEMIDLIST>(List);
}

// The view points into IdList and is valid only as long as that list. A count of 1, too small to
// cover itself, reads as no bytes.
std::string_view IdBytes(LPCITEMIDLIST IdList) {
  if (IdListEmpty(IdList) || IdList->mkid.cb < sizeof(USHORT)) return {};
  return {reinterpret_cast<const char*>(IdList) + sizeof(USHORT),
          static_cast<size_t>(IdList->mkid.cb - sizeof(USHORT))};
}

HRESULT SetStrRet(STRRET* Name, const AnsiString& Text) {
  if (!Name) return E_POINTER;
  // The count of -1 includes the terminator, so the second call fills the block exactly.
  const int Units = MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, nullptr, 0);
  auto* Wide = static_cast<LPWSTR>(Allocator().Alloc(static_cast<SIZE_T>(Units) * sizeof(WCHAR)));
  if (!Wide) return E_OUTOFMEMORY;
  MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, Wide, Units);
  Name->uType = STRRET_WSTR;
  Name->pOleStr = Wide;
  return S_OK;
}

AnsiString NarrowText(LPCWSTR Text) {
  // "ab" needs 3 bytes, of which the last is dropped below. A failed conversion needs 0, and then
  // there is no terminator to drop.
  const int Bytes = WideCharToMultiByte(CP_ACP, 0, Text, -1, nullptr, 0, nullptr, nullptr);
  AnsiString Result(static_cast<size_t>(Bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, Text, -1, Result.data(), Bytes, nullptr, nullptr);
  if (!Result.empty()) Result.pop_back();  // the terminator
  return Result;
}

// Takes over what Name owns: a wide string is freed here and its pointer cleared, so a second call
// gives empty text instead of freeing twice.
AnsiString StrRetText(STRRET& Name, LPCITEMIDLIST IdList) {
  switch (Name.uType) {
    case STRRET_WSTR: {
      AnsiString Text;
      if (Name.pOleStr) {
        Text = NarrowText(Name.pOleStr);
        Allocator().Free(Name.pOleStr);
        Name.pOleStr = nullptr;
      }
      return Text;
    }
    case STRRET_OFFSET: {
      // The text lies inside the id list; it never reads past the list's end.
      const SIZE_T Size = IdListSize(IdList);
      // The offset counts from the start of the list. A null list has size 0, so every offset is
      // refused before the pointer is used.
      if (Name.uOffset >= Size) return {};
      const char* Start = reinterpret_cast<const char*>(IdList) + Name.uOffset;
      const size_t Room = Size - Name.uOffset;
      return AnsiString(Start, strnlen(Start, Room));
    }
    case STRRET_CSTR:
      // The text may fill the whole array without a terminator, so the search for one is bounded.
      return AnsiString(Name.cStr, strnlen(Name.cStr, sizeof Name.cStr));
    default:
      return {};
  }
}

bool DisplayNameOf(IShellFolder* Folder, LPCITEMIDLIST IdList, DWORD Flags, AnsiString& Name) {
  STRRET Ret{};
  if (!Folder || FAILED(Folder->GetDisplayNameOf(IdList, Flags, &Ret))) return false;
  Name = StrRetText(Ret, IdList);
  return true;
}

// On success *Parent carries a reference for the caller, while *Last points into IdList and must
// not be freed or outlive it.
HRESULT BindToParent(IShellFolder* Folder, LPCITEMIDLIST IdList, IShellFolder** Parent,
                     LPCITEMIDLIST* Last) {
  *Parent = nullptr;
  const int Count = IdCount(IdList);
  if (Count == 0) return E_INVALIDARG;
  LPCITEMIDLIST P = IdList;
  // With three ids this steps twice, to the third, and Head below holds the first two, which
  // Folder binds in one call.
  for (int I = 1; I < Count; ++I) P = NextId(P);
  *Last = P;
  if (Count == 1) {
    // Folder is its own parent here; the extra reference lets the caller release Parent in the
    // same way in both cases.
    Folder->AddRef();
    *Parent = Folder;
    return S_OK;
  }
  LPITEMIDLIST Head = CloneIdList(IdList, Count - 1);
  if (!Head) return E_OUTOFMEMORY;
  const HRESULT Result =
      Folder->BindToObject(Head, nullptr, IID_IShellFolder, reinterpret_cast<void**>(Parent));
  Allocator().Free(Head);
  return Result;
}

}  // namespace platform_detail

using namespace platform_detail;

HRESULT SHGetMalloc(IMalloc** Malloc) {
  if (!Malloc) return E_POINTER;
  Allocator().AddRef();
  *Malloc = &Allocator();
  return S_OK;
}

HRESULT SHGetDesktopFolder(IShellFolder** Folder) {
  if (!Folder) return E_POINTER;
  *Folder = nullptr;
  return CurrentShellNamespace().GetDesktopFolder(Folder);
}

HRESULT SHGetSpecialFolderLocation(HWND, int Folder, LPITEMIDLIST* IdList) {
  if (!IdList) return E_POINTER;
  *IdList = nullptr;
  return CurrentShellNamespace().GetSpecialFolderLocation(Folder, IdList);
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST IdList, AnsiString& Path) {
  Path.clear();
  if (!IdList) return FALSE;
  IShellFolder* Desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&Desktop))) return FALSE;
  IShellFolder* Parent = Desktop;
  LPCITEMIDLIST Last = IdList;
  bool Found = true;
  // BindToParent refuses an empty list, which stands for the desktop itself. Either way Parent
  // ends up with a reference of its own, separate from the one that Desktop holds.
  if (!IdListEmpty(IdList)) {
    Found = SUCCEEDED(BindToParent(Desktop, IdList, &Parent, &Last));
  } else {
    Parent->AddRef();
  }
  if (Found) {
    // GetAttributesOf only removes flags from those passed in, so the bit survives only for an
    // object that has a path.
    ULONG Attributes = SFGAO_FILESYSTEM;
    Found = SUCCEEDED(Parent->GetAttributesOf(1, &Last, &Attributes)) &&
            (Attributes & SFGAO_FILESYSTEM) && DisplayNameOf(Parent, Last, SHGDN_FORPARSING, Path);
    Parent->Release();
  }
  Desktop->Release();
  if (!Found) Path.clear();
  return Found ? TRUE : FALSE;
}
