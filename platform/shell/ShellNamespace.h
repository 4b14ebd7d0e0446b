// The namespace behind the shell's entry points, and what its implementations share.
//
// The namespace of this platform is rooted at the desktop, whose file-system path is the user's
// desktop folder (the XDG desktop directory, else ~/Desktop). The desktop holds, in this order,
// the home folder ("Home"), the computer ("Computer", outside the file system), which holds the
// file-system root and each mounted volume (named by its label), and then the desktop folder's
// own items. Every other folder holds what its directory holds. Siblings stand in a file
// manager's order: special objects first, folders before files, names by the user's locale
// ignoring case. Parsing names are absolute paths for file-system objects and "::" names for
// the others ("::Computer"); the desktop also parses a path relative to the desktop folder.
// Folders are read lazily, when they are enumerated; a folder that may not be read fails to
// enumerate (E_ACCESSDENIED), one that is gone enumerates as empty, and so does the desktop
// when its own folder cannot be read, for it still holds the home folder and the computer.
// Icons come from the icon theme, with the toolkit's standard icons where the theme has none:
// a location is an icon name (GIL_NOTFILENAME) and the standard icon's number.
//
// A test puts a namespace of its own in place of this one (SetShellNamespace, TestShell.h).
#pragma once

#include <string_view>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/shell/ShlObj.h"

namespace platform_detail {

// The objects behind SHGetDesktopFolder, SHGetSpecialFolderLocation and SHGetPathFromIDListA.
class TShellNamespace {
 public:
  virtual ~TShellNamespace() = default;
  virtual HRESULT GetDesktopFolder(IShellFolder** Folder) = 0;
  virtual HRESULT GetSpecialFolderLocation(int Folder, LPITEMIDLIST* IdList) = 0;
};

// Makes Namespace the one the entry points use; nullptr puts the platform's own back. The
// caller keeps Namespace alive while it is in place.
void SetShellNamespace(TShellNamespace* Namespace);
TShellNamespace& CurrentShellNamespace();
TShellNamespace& PlatformShellNamespace();

// The blocks that the shell allocator has handed out and not taken back.
int ShellAllocatorBlocks();
// The icons that the platform's namespace has extracted (Extract calls that gave an icon).
int ShellIconExtractions();

// A volume of the computer.
struct TShellVolume {
  AnsiString MountPoint;
  AnsiString Label;
  bool Removable = false;  // mounted under /media or /run/media
  bool Remote = false;     // a network file system
};
// The volumes of a mount table (in the form of /proc/self/mounts), the file-system root first:
// those mounted under /media, /run/media, /mnt or the home folder, or marked x-gvfs-show, that
// are directories and no memory or kernel file systems. A volume is named by its device's label
// (the links in LabelsDir are named by label and point at devices), else by its folder's name;
// the root is "File System" unless its device has a label.
std::vector<TShellVolume> ReadShellVolumes(const AnsiString& MountTable,
                                           const AnsiString& LabelsDir, const AnsiString& Home);

// --- For the namespaces' implementations ------------------------------------------------------

// The shell allocator itself (no reference added).
IMalloc& ShellMalloc();

// The byte count of an id list, its terminator included.
SIZE_T IdListSize(LPCITEMIDLIST IdList);
// Whether the list holds no id (the desktop's own list).
bool IdListEmpty(LPCITEMIDLIST IdList);
// The list after its first id; the terminator stays where it is.
LPCITEMIDLIST NextId(LPCITEMIDLIST IdList);
// The number of ids in the list.
int IdCount(LPCITEMIDLIST IdList);
// A copy of the list, or of its first Count ids, from the shell allocator.
LPITEMIDLIST CloneIdList(LPCITEMIDLIST IdList, int Count = -1);
// A copy of the list's last id as a one-level list.
LPITEMIDLIST LastId(LPCITEMIDLIST IdList);
// A one-level list whose id holds Bytes; nullptr when they do not fit in an id.
LPITEMIDLIST MakeIdList(std::string_view Bytes);
// A new list: First followed by Second.
LPITEMIDLIST CombineIdLists(LPCITEMIDLIST First, LPCITEMIDLIST Second);
// The bytes of the list's first id after its count.
std::string_view IdBytes(LPCITEMIDLIST IdList);

// Wide text (a display name given to ParseDisplayName, say) as 8-bit text, without its
// terminator.
AnsiString NarrowText(LPCWSTR Text);
// Fills Name with wide text (STRRET_WSTR) from the shell allocator.
HRESULT SetStrRet(STRRET* Name, const AnsiString& Text);
// The text of Name, which IdList's first id gave (for STRRET_OFFSET); frees a wide text.
AnsiString StrRetText(STRRET& Name, LPCITEMIDLIST IdList);

// The display name of IdList (relative to Folder), or false.
bool DisplayNameOf(IShellFolder* Folder, LPCITEMIDLIST IdList, DWORD Flags, AnsiString& Name);

// For a multi-level IdList: binds Folder to all but the last id. Parent gets the folder that
// holds the last id (Folder itself, with a reference added, for a one-level list) and Last
// points into IdList at that id.
HRESULT BindToParent(IShellFolder* Folder, LPCITEMIDLIST IdList, IShellFolder** Parent,
                     LPCITEMIDLIST* Last);

}  // namespace platform_detail
