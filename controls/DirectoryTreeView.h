// TDirectoryTreeView: a tree of the shell namespace. The desktop is the single root; under it
// stand the objects the desktop holds, and under each object what it holds in turn, each node
// labelled with the shell's name of the object and drawn with its shell icons. A node's
// children are read from the shell when it is first expanded.
//
// An owner places it, chooses what it shows, and hears where the user goes:
//
//   auto* Tree = new TDirectoryTreeView(Form);
//   Tree->SetParent(Form);
//   Tree->SetAlign(alLeft);
//   Tree->SetShowHidden(true);
//   Tree->OnDirOpened = [](TObject*, AnsiString Path, const TTreeItemData*) { Open(Path); };
//   Tree->SetDirectory(HomePath);
//
// ObjectTypes chooses which objects are shown (an object shows when it has one of the chosen
// kinds), ShowHidden whether hidden objects are, EnableFloppyA and EnableFloppyB whether objects
// whose label holds "A:" or "B:" are. A change of these rebuilds the tree and selects the folder
// that was selected. OnDirOpening is asked before the selection moves (and may veto it), and
// OnDirOpened is told when it has moved to an object of the file system; with NonFileSysEnabled
// false, objects outside the file system cannot be selected at all. OnFilled is told whenever the
// tree has been filled from the shell.
//
// GetDirectory and SetDirectory read and set the selection as a path (a text with '/' or ':' in
// it; any other text selects the node with that label); GetFancyDriveName gives the shell's name
// of a path, such as a volume's label. Every instance draws from one image list and one icon
// cache, so each distinct icon is fetched from the shell once.
//
// The node data (TTreeItemData) belongs to the control; an owner adds nodes of its own with
// AddSimpleNode. Node pointers are invalid after the tree is rebuilt. The data holds its shell
// objects through TShellRef (one counted reference) and its id list through TIdList (freed
// through its allocator), which give them back by themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/classes/Classes.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/System.h"
#include "platform/shell/ShlObj.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TreeView.h"

enum TDirTreeObjectType : std::uint8_t {
  otFolders,      // objects that are folders (SFGAO_FOLDER)
  otFileObjects,  // objects of the file system (SFGAO_FILESYSTEM)
  otAncestors,    // objects that hold objects of the file system (SFGAO_FILESYSANCESTOR)
  otParents,      // objects that hold folders (SFGAO_HASSUBFOLDER)
};
using TDirTreeObjectTypes = TSet<TDirTreeObjectType>;

// One counted reference to a shell interface, or none; the reference is given back when it goes.
template <class I>
class TShellRef {
 public:
  TShellRef() = default;
  // Takes over a reference that the caller holds.
  explicit TShellRef(I* Pointer) : FPointer(Pointer) {}
  // A reference of its own to Pointer (none for nullptr).
  static TShellRef Share(I* Pointer) {
    if (Pointer) Pointer->AddRef();
    return TShellRef(Pointer);
  }
  TShellRef(TShellRef&& Other) noexcept : FPointer(Other.Detach()) {}
  TShellRef& operator=(TShellRef&& Other) noexcept {
    Reset(Other.Detach());
    return *this;
  }
  ~TShellRef() { Reset(); }

  // The interface, without a reference for the caller.
  I* Get() const { return FPointer; }
  I* operator->() const { return FPointer; }
  explicit operator bool() const { return FPointer != nullptr; }
  // Where a call that hands out a reference stores it; the reference held before is given back.
  I** Out() {
    Reset();
    return &FPointer;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  // Gives the reference up to the caller.
  I* Detach() {
    I* Pointer = FPointer;
    FPointer = nullptr;
    return Pointer;
  }
  // Gives the reference back and takes over Value's, which the caller held.
  void Reset(I* Value = nullptr) {
    if (FPointer) FPointer->Release();
    FPointer = Value;
  }

  // Whether both stand for the same object.
  friend bool operator==(const TShellRef& A, const TShellRef& B) {
    return A.FPointer == B.FPointer;
  }
  friend bool operator==(const TShellRef& A, std::nullptr_t) { return A.FPointer == nullptr; }

 private:
  I* FPointer = nullptr;
};

// A block of a shell allocator (an item id list, a wide name), or none; freed through the
// allocator when it goes. The allocator must outlive the block.
template <class T>
class TShellMemory {
 public:
  // No block yet, to be freed through Allocator once there is one.
  explicit TShellMemory(IMalloc* Allocator) : FAllocator(Allocator) {}
  // Takes Block over.
  TShellMemory(T* Block, IMalloc* Allocator) : FAllocator(Allocator), FBlock(Block) {}
  TShellMemory(const TShellMemory&) = delete;
  TShellMemory& operator=(const TShellMemory&) = delete;
  ~TShellMemory() { Reset(); }

  // The block, which stays this object's.
  T* Get() const { return FBlock; }
  // Where a call that hands out a block stores it; the block held before is freed.
  T** Out() {
    Reset();
    return &FBlock;
  }
  // Gives the block up to the caller.
  T* Detach() {
    T* Block = FBlock;
    FBlock = nullptr;
    return Block;
  }
  // Frees the block now; without an allocator it is only let go.
  void Reset() {
    if (FBlock && FAllocator) FAllocator->Free(FBlock);
    FBlock = nullptr;
  }

  friend bool operator==(const TShellMemory& A, std::nullptr_t) { return A.FBlock == nullptr; }

 private:
  IMalloc* FAllocator;
  T* FBlock = nullptr;
};

// An item id list and the allocator that frees it.
using TIdList = TShellMemory<ITEMIDLIST>;

// The shell object behind a node. A node without data, or with the empty data of a simple node,
// stands for no shell object. The fields are declared in the reverse of the order in which the
// data gives them back: the id list first, then the allocator, then the folders.
class TTreeItemData {
 public:
  // The data of a simple node: every field none.
  TTreeItemData();
  // Takes IdList over and adds one reference to each of the others that is set.
  TTreeItemData(LPITEMIDLIST AIdList, IShellFolder* AFolder, IShellFolder* AParentFolder,
                IMalloc* AAllocator);
  virtual ~TTreeItemData();
  TTreeItemData(const TTreeItemData&) = delete;
  TTreeItemData& operator=(const TTreeItemData&) = delete;

  TShellRef<IShellFolder> ParentFolder;  // the folder that holds it (the root's is its Folder)
  TShellRef<IShellFolder> Folder;        // the object opened as a folder
  TShellRef<IMalloc> Allocator;          // frees IdList
  TIdList IdList{nullptr};  // relative to ParentFolder; the root's is the desktop's own
  bool Enumerated = false;  // its children have been read into the tree
};

// An entry of the icon cache: where the image of one icon location stands in the image list.
class TTreeIconInfo {
 public:
  // The entry of the location (AIconFile, AIconIndex), whose image is AImageListIndex.
  TTreeIconInfo(const AnsiString& AIconFile, int AIconIndex, int AImageListIndex);
  ~TTreeIconInfo();

  int IconIndex;       // the icon's index within IconFile, as the shell gave it
  int ImageListIndex;  // -1 when the image list refused the icon
  // The file that holds the icon, as the shell named it.
  AnsiString IconFile;
};

// The icon locations seen so far, in the order they were added (Add); owns its entries.
class TTreeIconCache : public TList {
 public:
  TTreeIconCache();
  ~TTreeIconCache() override;

  // The image of the first entry of the location (the file name ignoring case) that has one;
  // -1 when there is none.
  int FindImage(const AnsiString& FileName, int IconIndex) const;
  // Destroys every entry and empties the list.
  void FreeAll();
};

using TDirOpenedEvent = TEvent<TObject*, AnsiString, const TTreeItemData*>;
using TDirOpeningEvent = TEvent<TObject*, AnsiString, const TTreeItemData*, bool&>;

class TDirectoryTreeView : public TCustomTreeView {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  ~TDirectoryTreeView() override;
  // A tree that shows the folders (ObjectTypes {otFolders}), owned by AOwner; the first
  // instance sets up the state that all share. The tree is filled when its window is made.
  explicit TDirectoryTreeView(TComponent* AOwner);

  // Objects outside the file system may be selected; takes effect at the next change of the
  // selection. Default: false.
  bool NonFileSysEnabled() const { return FNonFileSysEnabled; }
  void SetNonFileSysEnabled(bool Value) { FNonFileSysEnabled = Value; }
  // Node labels may be edited (the shell is not told). Default: false.
  bool AllowEdit() const { return FAllowEdit; }
  void SetAllowEdit(bool Value) { FAllowEdit = Value; }
  // Which kinds of objects are shown. Stored default: the empty set; a new control has
  // {otFolders}, so that an empty set chosen in a designer is not stored.
  TDirTreeObjectTypes ObjectTypes() const { return FObjectTypes; }
  void SetObjectTypes(TDirTreeObjectTypes Value);
  // Hidden objects are shown. Default: false.
  bool ShowHidden() const { return FShowHidden; }
  void SetShowHidden(bool Value);
  // Objects whose label holds "A:" (or "B:") are shown. Default: false.
  bool EnableFloppyA() const { return FEnableFloppyA; }
  void SetEnableFloppyA(bool Value);
  bool EnableFloppyB() const { return FEnableFloppyB; }
  void SetEnableFloppyB(bool Value);

  // Raised when the selection has moved to an object of the file system (or to a simple
  // node), with its path as GetDirectory gives it and its node data. Default: none.
  TDirOpenedEvent OnDirOpened;
  // Raised before the selection moves to another node, with its path and node data; a handler
  // that sets AllowOpen to false keeps the selection where it is. Not raised for an object
  // outside the file system while NonFileSysEnabled is false: that move is refused.
  // Default: none.
  TDirOpeningEvent OnDirOpening;
  // Raised whenever the tree has been filled from the shell (when its window is made, and so
  // at every rebuild), also when it stays empty. Default: none.
  TNotifyEvent OnFilled;

  // The path of the selected node (GetPathForNode with Flags, the shell's SHGDN_ values); the
  // empty text when nothing is selected.
  AnsiString GetSelectedPath(int Flags);
  // The selected node's parsing name: a full path for an object of the file system.
  AnsiString GetDirectory();
  // Selects the node of Path, expanding the tree on the way (see the header comment).
  void SetDirectory(const AnsiString& Path);
  // Reads the tree anew from the shell and selects the folder that was selected.
  void Rebuild();
  // The path of the node under a drag, and whether it can take a drop (it is in the file system).
  AnsiString GetDropTargetPath();
  bool CanAcceptDrop();
  // The shell's name of the object that Path names (a volume's label for its mount point); the
  // empty text when it cannot be parsed or named.
  AnsiString GetFancyDriveName(const AnsiString& Path);

  // A node of the owner's own: a child of Parent (top-level for nullptr) with Label, standing
  // for no shell object. Its path is its label.
  TTreeNode* AddSimpleNode(TTreeNode* Parent, const AnsiString& Label);
  // The path of Node: its label for a simple node, DesktopPath for the root, else the shell's
  // display name of the kind that Flags (SHGDN_ values) choose.
  AnsiString GetPathForNode(TTreeNode* Node, int Flags);

  // Forgets the cached icon locations (of every instance); images already shown stay.
  void ClearIconCache();
  // Adds Bitmap's pictures (one for every 16 pixels of its width) to the shared image list,
  // transparent where they have the colour of the pixel at (0, 0); gives the first position.
  int AddSimpleBitmap(TBitmap* Bitmap);

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;

  // Adds the desktop as the root, expands it and its first child, and raises OnFilled.
  void FillTree();
  // Adds the object of IdList under Parent, labelled with its name in ParentFolder (the folder
  // that holds it), when the floppy settings let its label pass and it has one of the
  // attributes of ObjectTypes; Folder is the object opened as a folder. The node's data takes
  // IdList over, or it is freed. Gives the new node, or nullptr.
  TTreeNode* AddChildNode(TTreeNode* Parent, LPITEMIDLIST IdList, IShellFolder* Folder,
                          IShellFolder* ParentFolder);
  // Sets FAttrMask from ObjectTypes.
  void SetAttrMask();
  // Makes the window, and with it the whole tree, anew and selects the folder that was
  // selected; does nothing while a layout is read.
  void RecreateWndSafe();
  // The child of Node whose object is Id in Folder, or nullptr.
  TTreeNode* FindChildNode(IShellFolder* Folder, TTreeNode* Node, LPCITEMIDLIST Id);
  // Gives Node its images, closed and open, from the shared icon cache and image list.
  void AddIcon(TTreeNode* Node, IShellFolder* Folder);
  // Adds the icon at (FileName, IconIndex) that Extractor gives to the shared image list;
  // gives its position, or -1 when there is none.
  int ExtractIconToImageList(IExtractIconA* Extractor, const AnsiString& FileName, int IconIndex);

  // The handlers of the inherited tree events.
  void Expanding(TObject* Sender, TTreeNode* Node, bool& AllowExpansion);
  void Deletion(TObject* Sender, TTreeNode* Node);
  void Editing(TObject* Sender, TTreeNode* Node, bool& AllowEditing);
  void Compare(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, int Data, int& Result);
  void Changing(TObject* Sender, TTreeNode* Node, bool& AllowChange);
  void Changed(TObject* Sender, TTreeNode* Node);

  // The state that all instances share: made with the first instance and destroyed with the
  // last, which hold it through FShared.
  class TSharedState {
   public:
    // Starts the object library, takes the shell allocator and reads the desktop's path.
    TSharedState();
    TSharedState(const TSharedState&) = delete;
    TSharedState& operator=(const TSharedState&) = delete;

    // Shuts the object library down once everything below has gone.
    TScopeExit<void (*)()> ComLibrary;
    // Allocates and frees the item id lists.
    TShellRef<IMalloc> Malloc;
    // The images of every instance's nodes; goes after the icon cache.
    std::unique_ptr<TImageList> ImageList;
    // The icon locations seen so far and their images.
    std::unique_ptr<TTreeIconCache> IconCache;
    // The desktop directory's path, in the file system's own case; empty when the shell does
    // not give it.
    AnsiString DesktopPath;
  };
  // The shared state while an instance lives; empty before the first and after the last.
  static std::weak_ptr<TSharedState> SharedState;
  // This instance's hold on the shared state.
  std::shared_ptr<TSharedState> FShared;

  // The shell attributes of ObjectTypes: an object is shown when it has one of them.
  std::uint32_t FAttrMask = SFGAO_FOLDER;
  // While the control is designed, expanding a node is refused as long as this holds; FillTree
  // clears it while it expands the first two nodes.
  bool FLockDesignExpand = true;

 private:
  // Node 0, the root; making the window, and so filling the tree, first. ETreeViewError
  // "Invalid index" when the tree stays empty.
  TTreeNode* RootNode();
  // Whether the shell gives the object of Data the attribute SFGAO_FILESYSTEM.
  static bool InFileSystem(const TTreeItemData* Data);
  // The shared shell allocator.
  IMalloc* Malloc() const { return FShared->Malloc.Get(); }

  // The published defaults. A new tree adds otFolders to the stored default of ObjectTypes.
  static constexpr TDirTreeObjectTypes DefaultObjectTypes{};
  static constexpr bool DefaultShowHidden = false;
  static constexpr bool DefaultEnableFloppyA = false;
  static constexpr bool DefaultEnableFloppyB = false;
  static constexpr bool DefaultNonFileSysEnabled = false;
  static constexpr bool DefaultAllowEdit = false;

  TDirTreeObjectTypes FObjectTypes = DefaultObjectTypes;
  bool FShowHidden = DefaultShowHidden;
  bool FEnableFloppyA = DefaultEnableFloppyA;
  bool FEnableFloppyB = DefaultEnableFloppyB;
  bool FNonFileSysEnabled = DefaultNonFileSysEnabled;
  bool FAllowEdit = DefaultAllowEdit;
};

// Turns a display name into text (the whole name, whatever its length); a wide name is freed
// with the shell allocator. A kind it does not know leaves Text as it was.
void StrRetToText(LPCITEMIDLIST IdList, STRRET& Name, AnsiString& Text);
// A one-level copy of IdList's first id, from Allocator, for the caller to free.
LPITEMIDLIST CopyFirstItemId(LPCITEMIDLIST IdList, IMalloc* Allocator);
// The id after the one at IdList; nullptr at the end of the list.
LPCITEMIDLIST NextItemId(LPCITEMIDLIST IdList);

namespace Directorytreeview {
// Puts TDirectoryTreeView on the designer's palette page "Win32".
void Register();
}  // namespace Directorytreeview
