// A shell namespace that a test makes up: its objects, their attributes, names, order and icons,
// and the calls that fail, all set by the test. Put in place of the platform's namespace (for
// as long as a TTestShellScope lives), it answers SHGetDesktopFolder, SHGetSpecialFolderLocation
// and SHGetPathFromIDListA.
//
//   TTestShell Shell;
//   TTestShellItem* C = Shell.Desktop()->Add("C:", SFGAO_FOLDER | SFGAO_FILESYSTEM);
//   C->ParsingName = "/c";
//   C->Add("Data", SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER);
//   TTestShellScope InPlace(Shell);
//
// Its objects count themselves (LiveObjects), so that a test can show that every reference was
// given back; the shell allocator counts the id lists and names (ShellAllocatorBlocks).
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ShlObj.h"

namespace platform_detail {

class TTestShell;

struct TTestShellItem {
  // The in-folder, normal and editing name.
  AnsiString Name;
  // The SHGDN_FORPARSING name; when empty, the parent's parsing name, '/' and Name.
  AnsiString ParsingName;
  SFGAOF Attributes = 0;
  // Whether BindToObject opens it as a folder. Default: it has SFGAO_FOLDER.
  bool Bindable = false;
  // How GetDisplayNameOf gives names: STRRET_WSTR, STRRET_OFFSET or STRRET_CSTR.
  UINT NameKind = STRRET_WSTR;
  // Siblings are ordered by Order, then by when they were added.
  int Order = 0;

  // Icons: GetUIObjectOf gives an extractor unless NoExtractor is set.
  bool NoExtractor = false;
  AnsiString IconFile = "test.icons";
  int IconIndex = 0;
  AnsiString OpenIconFile = "test.icons";
  int OpenIconIndex = 1;
  bool FailIconLocation = false;      // GetIconLocation with GIL_FORSHELL fails
  bool FailOpenIconLocation = false;  // with GIL_OPENICON

  // Failing calls made for this object (or, for FailEnum, on it as a folder).
  bool FailName = false;         // GetDisplayNameOf, any kind
  bool FailParsingName = false;  // GetDisplayNameOf with SHGDN_FORPARSING
  bool FailAttributes = false;   // GetAttributesOf (the mask is left alone)
  bool FailBind = false;         // BindToObject
  bool FailEnum = false;         // EnumObjects

  // How often it was enumerated (EnumObjects that succeeded).
  int EnumCount = 0;

  TTestShellItem* Parent = nullptr;
  std::vector<std::unique_ptr<TTestShellItem>> Children;

  // A new child, bindable when Attributes has SFGAO_FOLDER.
  TTestShellItem* Add(const AnsiString& AName, SFGAOF AAttributes);
  AnsiString FullParsingName() const;

 private:
  friend class TTestShell;
  friend class TTestFolder;
  TTestShell* FShell = nullptr;
  std::uint32_t FSerial = 0;
};

class TTestShell : public TShellNamespace {
 public:
  // A desktop named "Desktop", a folder in the file system.
  TTestShell();
  ~TTestShell() override;
  TTestShell(const TTestShell&) = delete;
  TTestShell& operator=(const TTestShell&) = delete;

  TTestShellItem* Desktop() { return FDesktop.get(); }

  // The desktop directory's path (CSIDL_DESKTOPDIRECTORY, the desktop's parsing name); when
  // empty, asking for the location fails.
  AnsiString DesktopDirectory = "/home/user/Desktop";
  bool FailDesktopLocation = false;  // SHGetSpecialFolderLocation with CSIDL_DESKTOP
  bool FailDesktopFolder = false;    // SHGetDesktopFolder
  // Icon locations whose Extract gives no icon.
  std::vector<std::pair<AnsiString, int>> EmptyIcons;

  // Extract calls, in all and for one location.
  int Extractions() const { return FExtractions; }
  int Extractions(const AnsiString& File, int Index) const;
  // Folders, enumerators and extractors not yet released.
  int LiveObjects() const { return FLive; }

  // The item of an id list relative to the desktop, or nullptr.
  TTestShellItem* ItemOf(LPCITEMIDLIST IdList);
  // The absolute id list of Item, for the caller to free with the shell allocator.
  LPITEMIDLIST IdListOf(const TTestShellItem* Item);

  HRESULT GetDesktopFolder(IShellFolder** Folder) override;
  HRESULT GetSpecialFolderLocation(int Folder, LPITEMIDLIST* IdList) override;

 private:
  friend struct TTestShellItem;
  friend class TTestFolder;
  friend class TTestEnum;
  friend class TTestExtractor;

  void Register(TTestShellItem* Item);
  TTestShellItem* Find(std::uint32_t Serial) const;
  TTestShellItem* ItemOfId(LPCITEMIDLIST IdList) const;  // the first id only
  LPITEMIDLIST IdOf(const TTestShellItem* Item) const;   // one level

  std::unique_ptr<TTestShellItem> FDesktop;
  std::vector<TTestShellItem*> FItems;  // by serial number
  std::map<std::pair<AnsiString, int>, int> FExtractionsByLocation;
  int FExtractions = 0;
  int FLive = 0;
};

// Puts Shell in place of the platform's namespace for its own lifetime.
class TTestShellScope {
 public:
  explicit TTestShellScope(TTestShell& Shell) { SetShellNamespace(&Shell); }
  ~TTestShellScope() { SetShellNamespace(nullptr); }
  TTestShellScope(const TTestShellScope&) = delete;
  TTestShellScope& operator=(const TTestShellScope&) = delete;
};

}  // namespace platform_detail
