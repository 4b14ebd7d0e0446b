// The shell namespace: the tree of objects that a file manager shows, from the desktop down
// through the home folder, the computer with its volumes, and every folder and file in them.
//
// A folder (IShellFolder) names each object it holds by an item id: a counted run of bytes that
// only that folder reads. An item id list is a run of item ids, each starting with its 16-bit
// byte count (the count included), ended by a 16-bit zero; the list of the desktop itself is
// the terminator alone. Lists handed out by the shell belong to the receiver, who frees them
// with the shell allocator (SHGetMalloc). Display names come back as STRRET values, whose wide
// text (STRRET_WSTR) is also freed with the shell allocator.
//
// The namespace of this platform is described in ShellNamespace.h; tests put a namespace of
// their own in its place (TestShell.h) behind the same entry points.
#pragma once

#include "platform/rtl/System.h"
#include "platform/shell/ComObj.h"
// DestroyIcon, which frees the icon handles that IExtractIconA::Extract gives.
#include "platform/vcl/WinApi.h"

constexpr int MAX_PATH = 260;

struct IBindCtx;  // bind contexts are not used: pass nullptr

// ---------------------------------------------------------------------------------------------
// The shell allocator. It counts the blocks it has handed out and not yet taken back.

inline constexpr IID IID_IMalloc{0x00000002, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IMalloc : IUnknown {
  // nullptr when the memory cannot be had. Realloc of nullptr allocates; of size 0 frees.
  virtual void* Alloc(SIZE_T Size) = 0;
  virtual void* Realloc(void* Block, SIZE_T Size) = 0;
  // Freeing nullptr does nothing.
  virtual void Free(void* Block) = 0;
  // The size of a block; (SIZE_T)-1 for nullptr.
  virtual SIZE_T GetSize(void* Block) = 0;
  // 1 when the block comes from this allocator, 0 when it does not, -1 for nullptr.
  virtual int DidAlloc(void* Block) = 0;
  virtual void HeapMinimize() = 0;

 protected:
  ~IMalloc() = default;
};

// The shell allocator, with one reference for the caller.
HRESULT SHGetMalloc(IMalloc** Malloc);

// ---------------------------------------------------------------------------------------------
// Item ids

#pragma pack(push, 1)
struct SHITEMID {
  USHORT cb;     // the byte count of the id, these two bytes included; 0 ends a list
  BYTE abID[1];  // the folder's own bytes (cb - 2 of them)
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
#pragma pack(pop)
static_assert(sizeof(SHITEMID) == 3, "an item id is a 16-bit count followed by its bytes");

using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// ---------------------------------------------------------------------------------------------
// Display names

constexpr UINT STRRET_WSTR = 0;    // pOleStr: wide text from the shell allocator
constexpr UINT STRRET_OFFSET = 1;  // uOffset: 8-bit text inside the item id, at this offset
constexpr UINT STRRET_CSTR = 2;    // cStr: 8-bit text held in place

struct STRRET {
  UINT uType;
  union {
    LPWSTR pOleStr;
    UINT uOffset;
    char cStr[MAX_PATH];
  };
};

// Kinds of display name (GetDisplayNameOf).
constexpr DWORD SHGDN_NORMAL = 0x0000;         // for showing outside the folder
constexpr DWORD SHGDN_INFOLDER = 0x0001;       // for showing inside the folder
constexpr DWORD SHGDN_FOREDITING = 0x1000;     // for editing in place
constexpr DWORD SHGDN_FORADDRESSBAR = 0x4000;  // for an address bar
constexpr DWORD SHGDN_FORPARSING = 0x8000;     // for ParseDisplayName: a path or a "::" name

// ---------------------------------------------------------------------------------------------
// Attributes (GetAttributesOf)

using SFGAOF = ULONG;
constexpr SFGAOF SFGAO_CANCOPY = 0x00000001;
constexpr SFGAOF SFGAO_CANMOVE = 0x00000002;
constexpr SFGAOF SFGAO_CANLINK = 0x00000004;
constexpr SFGAOF SFGAO_STORAGE = 0x00000008;
constexpr SFGAOF SFGAO_CANRENAME = 0x00000010;
constexpr SFGAOF SFGAO_CANDELETE = 0x00000020;
constexpr SFGAOF SFGAO_HASPROPSHEET = 0x00000040;
constexpr SFGAOF SFGAO_DROPTARGET = 0x00000100;
constexpr SFGAOF SFGAO_LINK = 0x00010000;
constexpr SFGAOF SFGAO_SHARE = 0x00020000;
constexpr SFGAOF SFGAO_READONLY = 0x00040000;
constexpr SFGAOF SFGAO_HIDDEN = 0x00080000;
constexpr SFGAOF SFGAO_NONENUMERATED = 0x00100000;
constexpr SFGAOF SFGAO_STREAM = 0x00400000;
constexpr SFGAOF SFGAO_STORAGEANCESTOR = 0x00800000;
constexpr SFGAOF SFGAO_REMOVABLE = 0x02000000;
constexpr SFGAOF SFGAO_BROWSABLE = 0x08000000;
constexpr SFGAOF SFGAO_FILESYSANCESTOR = 0x10000000;
constexpr SFGAOF SFGAO_FOLDER = 0x20000000;
constexpr SFGAOF SFGAO_FILESYSTEM = 0x40000000;
constexpr SFGAOF SFGAO_HASSUBFOLDER = 0x80000000;

// ---------------------------------------------------------------------------------------------
// Enumeration (EnumObjects)

constexpr DWORD SHCONTF_FOLDERS = 0x0020;
constexpr DWORD SHCONTF_NONFOLDERS = 0x0040;
constexpr DWORD SHCONTF_INCLUDEHIDDEN = 0x0080;

inline constexpr IID IID_IEnumIDList{0x000214F2, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IEnumIDList : IUnknown {
  // Gives up to Count item ids (one-level lists owned by the caller) and, when Fetched is not
  // nullptr, how many; S_OK when all Count came, S_FALSE when fewer did (the end).
  virtual HRESULT Next(ULONG Count, LPITEMIDLIST* Items, ULONG* Fetched) = 0;
  virtual HRESULT Skip(ULONG Count) = 0;
  virtual HRESULT Reset() = 0;

 protected:
  ~IEnumIDList() = default;
};

// ---------------------------------------------------------------------------------------------
// Icons (GetUIObjectOf with IID_IExtractIconA)

// Asked of GetIconLocation.
constexpr UINT GIL_OPENICON = 0x0001;  // the icon of the object while it is open
constexpr UINT GIL_FORSHELL = 0x0002;  // the icon that a file manager shows
constexpr UINT GIL_ASYNC = 0x0020;
constexpr UINT GIL_DEFAULTICON = 0x0040;
constexpr UINT GIL_FORSHORTCUT = 0x0080;
// Told by GetIconLocation.
constexpr UINT GIL_SIMULATEDOC = 0x0001;
constexpr UINT GIL_PERINSTANCE = 0x0002;
constexpr UINT GIL_PERCLASS = 0x0004;
constexpr UINT GIL_NOTFILENAME = 0x0008;  // the location is a name for Extract, not a file
constexpr UINT GIL_DONTCACHE = 0x0010;

inline constexpr IID IID_IExtractIconA{0x000214EB, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IExtractIconA : IUnknown {
  // The location of the icon: a file name (at most Size - 1 bytes and a terminator go into
  // IconFile) and an icon index within it; E_INVALIDARG when the name does not fit.
  virtual HRESULT GetIconLocation(UINT Flags, LPSTR IconFile, UINT Size, int* Index,
                                  UINT* LocationFlags) = 0;
  // The icons of a location: a large one and a small one, whose sizes in pixels are the low
  // and the high word of IconSize. The handles belong to the caller (DestroyIcon). S_FALSE
  // when there is no such icon (both handles are then nullptr).
  virtual HRESULT Extract(LPCSTR IconFile, UINT Index, HICON* Large, HICON* Small,
                          UINT IconSize) = 0;

 protected:
  ~IExtractIconA() = default;
};

// ---------------------------------------------------------------------------------------------
// Folders

inline constexpr IID IID_IShellFolder{0x000214E6, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IShellFolder : IUnknown {
  // Turns a parsing name (SHGDN_FORPARSING) into an item id list relative to this folder.
  // Eaten, when not nullptr, gets the number of characters taken; Attributes, when not nullptr,
  // is an in/out attribute mask as GetAttributesOf takes it.
  virtual HRESULT ParseDisplayName(HWND Owner, IBindCtx* BindCtx, LPCWSTR DisplayName, ULONG* Eaten,
                                   LPITEMIDLIST* IdList, ULONG* Attributes) = 0;
  // An enumerator of the objects in the folder: folders, non-folders and hidden objects as
  // the SHCONTF_ flags choose.
  virtual HRESULT EnumObjects(HWND Owner, DWORD Flags, IEnumIDList** Enum) = 0;
  // The object of IdList (relative to this folder) opened as a folder: IID_IShellFolder.
  virtual HRESULT BindToObject(LPCITEMIDLIST IdList, IBindCtx* BindCtx, REFIID Iid,
                               void** Object) = 0;
  // The order of two objects of this folder in the low 16 bits of a success result, read as a
  // signed number: negative, 0 (the same object) or positive. Param 0 orders by name.
  virtual HRESULT CompareIDs(LPARAM Param, LPCITEMIDLIST IdList1, LPCITEMIDLIST IdList2) = 0;
  // Clears in *InOut the attributes that not all Count objects have.
  virtual HRESULT GetAttributesOf(UINT Count, LPCITEMIDLIST* IdLists, ULONG* InOut) = 0;
  // An object serving the Count objects: IID_IExtractIconA for one object's icons.
  virtual HRESULT GetUIObjectOf(HWND Owner, UINT Count, LPCITEMIDLIST* IdLists, REFIID Iid,
                                UINT* Reserved, void** Object) = 0;
  // The name of an object of this folder, of the kind that the SHGDN_ flags choose.
  virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST IdList, DWORD Flags, STRRET* Name) = 0;

 protected:
  ~IShellFolder() = default;
};

// ---------------------------------------------------------------------------------------------
// Entry points

// Special folders (SHGetSpecialFolderLocation).
constexpr int CSIDL_DESKTOP = 0x0000;           // the root of the namespace
constexpr int CSIDL_PERSONAL = 0x0005;          // the user's documents: the home folder here
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;  // the folder that holds the desktop's files
constexpr int CSIDL_DRIVES = 0x0011;            // the computer, which holds the volumes
constexpr int CSIDL_PROFILE = 0x0028;           // the user's home folder

// Whether file names that differ only in letter case name the same file: not on this platform.
constexpr bool FileNamesIgnoreCase = false;

// The desktop folder, with one reference for the caller.
HRESULT SHGetDesktopFolder(IShellFolder** Folder);
// The absolute item id list (relative to the desktop) of a special folder, for the caller to
// free with the shell allocator. Owner is not used.
HRESULT SHGetSpecialFolderLocation(HWND Owner, int Folder, LPITEMIDLIST* IdList);
// The file-system path of an absolute item id list, in full (this platform has no length
// limit); FALSE, with an empty path, when the object is not in the file system.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST IdList, AnsiString& Path);
