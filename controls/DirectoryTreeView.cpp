/*
 * Shows the shell's namespace as a tree that starts at the desktop and is filled on demand:
 * creating the window adds the root and opens the first two nodes, and a further folder is
 * enumerated when it is first expanded. AddChildNode filters a shell object and gives its node a
 * TTreeItemData with the id list and folders; expanding, sorting, selection events and paths work
 * from that data. Living instances share the allocator, icon cache, image list and desktop path. A
 * changed filter setting goes through RecreateWndSafe, which refills the tree and looks up the
 * former path again.
 */
#include "controls/DirectoryTreeView.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"

// Weak, so that the state lives as long as some instance holds FShared; a tree made after the last
// one has gone starts a new state.
std::weak_ptr<TDirectoryTreeView::TSharedState> TDirectoryTreeView::SharedState;

namespace {

TTreeItemData* DataOf(const TTreeNode* Node) {
  return Node ? static_cast<TTreeItemData*>(Node->Data()) : nullptr;
}

// Starts the object library and gives what shuts it down again.
void (*StartComLibrary())() {
  CoInitialize(nullptr);
  return &CoUninitialize;
}

// Path as wide text for ParseDisplayName; empty when it cannot be converted.
std::u16string Widened(const AnsiString& Path) {
  // The length -1 makes the count include the terminator, so even an empty path gives one unit,
  // and 0 means that the conversion failed.
  const int Units = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, Path.c_str(), -1, nullptr, 0);
  if (Units <= 0) return {};
  std::u16string Wide(static_cast<size_t>(Units), u'\0');
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, Path.c_str(), -1, Wide.data(), Units);
  return Wide;
}

// Parses Path through Folder into Parsed; false when it cannot be converted or does not parse.
bool ParsePath(IShellFolder* Folder, const AnsiString& Path, TIdList& Parsed) {
  const std::u16string Wide = Widened(Path);
  ULONG Eaten = 0;
  return !Wide.empty() &&
         SUCCEEDED(Folder->ParseDisplayName(nullptr, nullptr, Wide.c_str(), &Eaten, Parsed.Out(),
                                            nullptr)) &&
         Parsed.Get() != nullptr;
}

bool SameFileName(const AnsiString& A, const AnsiString& B) {
  return FileNamesIgnoreCase ? AnsiLowerCase(A) == AnsiLowerCase(B) : A == B;
}

// The byte count of a whole id list, its terminator included.
size_t ListSize(LPCITEMIDLIST IdList) {
  // NextItemId gives nullptr at the terminator, so the loop adds the real items only: items of 20
  // and 30 bytes give 50, and 52 with the terminator.
  size_t Size = 0;
  for (LPCITEMIDLIST P = IdList; P && P->mkid.cb; P = NextItemId(P)) Size += P->mkid.cb;
  return Size + sizeof(USHORT);
}

}  // namespace

// =============================================================================================
// Shell helpers

void StrRetToText(LPCITEMIDLIST IdList, STRRET& Name, AnsiString& Text) {
  // An unknown type or a null wide pointer leaves Text as it was, so the callers pass in an empty
  // string.
  switch (Name.uType) {
    case STRRET_WSTR: {
      if (!Name.pOleStr) return;
      // The count includes the terminator: four single-byte characters need 5 bytes, and pop_back
      // leaves 4. A failed conversion gives 0; one byte is kept then, so that pop_back has
      // something to remove.
      const int Bytes =
          WideCharToMultiByte(CP_ACP, 0, Name.pOleStr, -1, nullptr, 0, nullptr, nullptr);
      Text.assign(static_cast<size_t>(Bytes > 0 ? Bytes : 1), '\0');
      if (Bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, Name.pOleStr, -1, Text.data(), Bytes, nullptr, nullptr);
      Text.pop_back();  // the terminator
      // The wide name goes back to the shell allocator that gave it.
      TShellRef<IMalloc> Shell;
      SHGetMalloc(Shell.Out());
      // Given is declared after Shell and so destroyed before it, which frees the name while the
      // allocator is still held. The exchange leaves no pointer to freed memory in Name.
      const TShellMemory<WCHAR> Given(std::exchange(Name.pOleStr, nullptr), Shell.Get());
      return;
    }
    case STRRET_OFFSET: {
      // The text lies inside the id list; it is never read past the list's end.
      const size_t Size = IdList ? ListSize(IdList) : 0;
      if (Name.uOffset >= Size) {
        Text.clear();
        return;
      }
      const char* Start = reinterpret_cast<const char*>(IdList) + Name.uOffset;
      Text.assign(Start, strnlen(Start, Size - Name.uOffset));
      return;
    }
    case STRRET_CSTR:
      Text.assign(Name.cStr, strnlen(Name.cStr, sizeof Name.cStr));
      return;
    default:
      return;
  }
}

// The result is a complete list of one item, which the caller must free with the same allocator.
// An item of 20 bytes takes 22, the last 2 for the terminator. A null or empty list gives just a
// terminator; nullptr means that the allocation failed.
LPITEMIDLIST CopyFirstItemId(LPCITEMIDLIST IdList, IMalloc* Allocator) {
  const USHORT Size = IdList ? IdList->mkid.cb : 0;
  auto* Copy = static_cast<BYTE*>(Allocator->Alloc(Size + sizeof(USHORT)));
  if (!Copy) return nullptr;
  if (Size) std::memcpy(Copy, IdList, Size);
  const USHORT Terminator = 0;
  // Copied as bytes, because Copy + Size need not be aligned for a USHORT.
  std::memcpy(Copy + Size, &Terminator, sizeof Terminator);
  return reinterpret_cast<LPITEMIDLIST>(Copy);
}

LPCITEMIDLIST NextItemId(LPCITEMIDLIST IdList) {
  if (!IdList || IdList->mkid.cb == 0) return nullptr;
  auto Next =
      reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(IdList) + IdList->mkid.cb);
  return Next->mkid.cb == 0 ? nullptr : Next;
}

// =============================================================================================
// TTreeItemData

TTreeItemData::TTreeItemData() = default;

// Takes over AIdList and shares the folders and the allocator. IdList is built from the member
// Allocator, which must therefore stay declared before it; destruction runs in reverse, so the
// list is freed before the allocator is released.
TTreeItemData::TTreeItemData(LPITEMIDLIST AIdList, IShellFolder* AFolder,
                             IShellFolder* AParentFolder, IMalloc* AAllocator)
    : ParentFolder(TShellRef<IShellFolder>::Share(AParentFolder)),
      Folder(TShellRef<IShellFolder>::Share(AFolder)),
      Allocator(TShellRef<IMalloc>::Share(AAllocator)),
      IdList(AIdList, Allocator.Get()) {}

TTreeItemData::~TTreeItemData() = default;

// =============================================================================================
// TTreeIconInfo / TTreeIconCache

TTreeIconInfo::TTreeIconInfo(const AnsiString& AIconFile, int AIconIndex, int AImageListIndex)
    : IconIndex(AIconIndex), ImageListIndex(AImageListIndex), IconFile(AIconFile) {}

TTreeIconInfo::~TTreeIconInfo() = default;

TTreeIconCache::TTreeIconCache() = default;

TTreeIconCache::~TTreeIconCache() { FreeAll(); }

// Matches the file name without regard to case. A record whose position is -1 is passed over, so
// an icon that could not be added is tried again the next time.
int TTreeIconCache::FindImage(const AnsiString& FileName, int IconIndex) const {
  for (int I = 0; I < Count(); ++I) {
    const auto* Info = static_cast<const TTreeIconInfo*>(Items(I));
    if (Info->IconIndex == IconIndex && Info->ImageListIndex >= 0 &&
        AnsiCompareText(Info->IconFile, FileName) == 0)
      return Info->ImageListIndex;
  }
  return -1;
}

void TTreeIconCache::FreeAll() {
  for (int I = 0; I < Count(); ++I) delete static_cast<TTreeIconInfo*>(Items(I));
  Clear();
}

// =============================================================================================
// TDirectoryTreeView: construction and the shared state

const TClassInfo& TDirectoryTreeView::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TDirTreeObjectType>({"otFolders", "otFileObjects", "otAncestors", "otParents"});
    TClassBuilder<TDirectoryTreeView> Builder("TDirectoryTreeView",
                                              &TCustomTreeView::StaticClass());
    Builder.Creatable();
    // The inherited properties that the designer shows, with their inherited defaults.
    static constexpr const char* Inherited[] = {
        "Left",        "Top",         "Width",       "Height",         "Color",
        "Ctl3D",       "BorderStyle", "ParentColor", "ParentCtl3D",    "DragCursor",
        "ShowLines",   "DragMode",    "DragKind",    "ShowButtons",    "HideSelection",
        "Indent",      "Align",       "Enabled",     "Font",           "TabOrder",
        "TabStop",     "Visible",     "OnClick",     "OnEnter",        "OnExit",
        "OnStartDrag", "OnDragOver",  "OnDragDrop",  "OnEndDrag",      "OnStartDock",
        "OnDockOver",  "OnDockDrop",  "OnEndDock",   "OnGetSiteInfo",  "OnMouseDown",
        "OnMouseMove", "OnMouseUp",   "OnDblClick",  "OnKeyDown",      "OnKeyPress",
        "OnKeyUp",     "PopupMenu",   "ParentFont",  "ParentShowHint", "ShowHint",
        "ShowRoot"};
    for (const char* Name : Inherited) Builder.Publish({Name});
    using C = TDirectoryTreeView;
    Builder.Property("NonFileSysEnabled", &C::FNonFileSysEnabled,
                     Default(DefaultNonFileSysEnabled));
    Builder.Property("OnDirOpened", &C::OnDirOpened);
    Builder.Property("OnDirOpening", &C::OnDirOpening);
    Builder.Property("OnFilled", &C::OnFilled);
    Builder.Property("AllowEdit", &C::FAllowEdit, Default(DefaultAllowEdit));
    Builder.Property("ObjectTypes", &C::ObjectTypes, &C::SetObjectTypes,
                     Default(DefaultObjectTypes));
    Builder.Property("ShowHidden", &C::ShowHidden, &C::SetShowHidden, Default(DefaultShowHidden));
    Builder.Property("EnableFloppyA", &C::EnableFloppyA, &C::SetEnableFloppyA,
                     Default(DefaultEnableFloppyA));
    Builder.Property("EnableFloppyB", &C::EnableFloppyB, &C::SetEnableFloppyB,
                     Default(DefaultEnableFloppyB));
    return Builder.Build();
  }();
  return Info;
}

// ComLibrary is initialised before the body runs, because the body already calls the shell.
TDirectoryTreeView::TSharedState::TSharedState() : ComLibrary(StartComLibrary()) {
  SHGetMalloc(Malloc.Out());
  IconCache = std::make_unique<TTreeIconCache>();
  ImageList = std::make_unique<TImageList>(nullptr);
  ImageList->SetWidth(16);
  ImageList->SetHeight(16);
  TIdList Desktop(Malloc.Get());
  // This is the desktop's directory in the file system, not the top of the namespace that FillTree
  // uses as the root. If it cannot be found, DesktopPath stays empty and SetDirectory skips its
  // desktop case.
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOPDIRECTORY, Desktop.Out()))) {
    SHGetPathFromIDListA(Desktop.Get(), DesktopPath);
    if (FileNamesIgnoreCase) DesktopPath = AnsiLowerCase(DesktopPath);
  }
}

TDirectoryTreeView::~TDirectoryTreeView() {
  Destroying();
  // The last instance destroys the shared state; every instance that showed the image list is
  // told, through free notification.
  FShared.reset();
  // The remaining nodes go while this control is whole, so that Deletion frees their data;
  // each holds its own references to the allocator and to its folders.
  TCustomTreeView::DestroyWnd();
  Items()->Clear();
}

TDirectoryTreeView::TDirectoryTreeView(TComponent* AOwner)
    : TCustomTreeView(AOwner), FShared(SharedState.lock()) {
  if (!FShared) {
    FShared = std::make_shared<TSharedState>();
    SharedState = FShared;
  }
  SetImages(FShared->ImageList.get());
  // The base class's events carry the control's own work: without OnDeletion the nodes' data would
  // leak, and without OnExpanding no folder would be filled.
  TCustomTreeView::OnEditing = [this](TObject* S, TTreeNode* N, bool& A) { Editing(S, N, A); };
  TCustomTreeView::OnCompare = [this](TObject* S, TTreeNode* A, TTreeNode* B, int D, int& R) {
    Compare(S, A, B, D, R);
  };
  TCustomTreeView::OnDeletion = [this](TObject* S, TTreeNode* N) { Deletion(S, N); };
  TCustomTreeView::OnExpanding = [this](TObject* S, TTreeNode* N, bool& A) { Expanding(S, N, A); };
  TCustomTreeView::OnChange = [this](TObject* S, TTreeNode* N) { Changed(S, N); };
  TCustomTreeView::OnChanging = [this](TObject* S, TTreeNode* N, bool& A) { Changing(S, N, A); };
  // The mask is set directly, since SetObjectTypes would go on to RecreateWndSafe; the tree is
  // first filled in CreateWnd.
  FObjectTypes << otFolders;
  SetAttrMask();
}

void TDirectoryTreeView::CreateWnd() {
  TCustomTreeView::CreateWnd();
  FillTree();
}

void TDirectoryTreeView::DestroyWnd() {
  // Clearing first lets Deletion free the nodes' data, and the next FillTree starts with no nodes
  // left over.
  Items()->Clear();
  TCustomTreeView::DestroyWnd();
}

// =============================================================================================
// Filling and expanding

void TDirectoryTreeView::FillTree() {
  // The root gets the desktop folder both as its own and as its parent folder, and GetPathForNode
  // recognises it by that equality. Detach hands the id list to AddChildNode.
  TIdList DesktopList(Malloc());
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, DesktopList.Out()))) {
    TShellRef<IShellFolder> Desktop;
    if (SUCCEEDED(SHGetDesktopFolder(Desktop.Out())) && Desktop)
      AddChildNode(nullptr, DesktopList.Detach(), Desktop.Get(), Desktop.Get());
  }
  {
    // In the designer Expanding does nothing while this lock is on, so it is lifted for these two
    // nodes. Item(0) is the root; once it is open, Item(1) is its first child. The lock is on
    // again before OnFilled runs.
    FLockDesignExpand = false;
    TScopeExit Lock([this] { FLockDesignExpand = true; });
    if (Items()->Count() >= 1) Items()->Item(0)->Expand(false);
    if (Items()->Count() >= 2) Items()->Item(1)->Expand(false);
  }
  // Nodes added by the owner go whenever the window is recreated; this event comes after each
  // filling, so they can be added again here.
  if (OnFilled) OnFilled(this);
}

// IdList is taken over whether or not a node results, and must be relative to ParentFolder, which
// is asked for the name and the attributes. Folder is the object itself, opened. The result is
// nullptr when the name cannot be read or the object is filtered out.
TTreeNode* TDirectoryTreeView::AddChildNode(TTreeNode* Parent, LPITEMIDLIST IdList,
                                            IShellFolder* Folder, IShellFolder* ParentFolder) {
  // Freed here unless a node takes it over.
  TIdList Owned(IdList, Malloc());
  STRRET Name{};
  if (SUCCEEDED(ParentFolder->GetDisplayNameOf(IdList, SHGDN_INFOLDER, &Name))) {
    AnsiString Label;
    StrRetToText(IdList, Name, Label);
    const bool Floppy = (!FEnableFloppyA && Label.find("A:") != AnsiString::npos) ||
                        (!FEnableFloppyB && Label.find("B:") != AnsiString::npos);
    if (!Floppy) {
      ULONG Mask = 0xFFFFFFFF;
      LPCITEMIDLIST Item = IdList;
      ParentFolder->GetAttributesOf(1, &Item, &Mask);
      // One common bit is enough: with otFolders and otFileObjects chosen, an object that is
      // either passes. With no type chosen the mask is 0 and nothing passes.
      if (Mask & FAttrMask) {
        TTreeNode* Node = Items()->AddChild(Parent, Label);
        // The data must be in place before AddIcon, which reads the id list back from the node.
        // The expand button is set from the attribute alone, without reading the folder; Expanding
        // corrects it if no child is shown.
        Node->SetData(new TTreeItemData(Owned.Detach(), Folder, ParentFolder, Malloc()));
        Node->SetHasChildren(Folder != nullptr && (Mask & SFGAO_HASSUBFOLDER) != 0);
        AddIcon(Node, ParentFolder);
        return Node;
      }
    }
  }
  return nullptr;
}

// The data has neither folder nor id list, so Expanding leaves the node alone, Compare puts it
// after the shell's objects and GetPathForNode gives its label.
TTreeNode* TDirectoryTreeView::AddSimpleNode(TTreeNode* Parent, const AnsiString& Label) {
  TTreeNode* Node = Items()->AddChild(Parent, Label);
  Node->SetData(new TTreeItemData);
  return Node;
}

void TDirectoryTreeView::Expanding(TObject*, TTreeNode* Node, bool&) {
  if (ComponentState().Contains(csDesigning) && FLockDesignExpand) return;
  TTreeItemData* Data = DataOf(Node);
  if (!Data || !Data->Folder || Data->Enumerated) return;

  const TCursor Saved = Screen ? Screen->Cursor() : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  Items()->BeginUpdate();
  // The children are sorted, the update ended and the cursor restored whatever happens.
  TScopeExit Finish([this, Node, Saved] {
    // The node is looked up first in case it has been deleted meanwhile. Sorting before EndUpdate
    // lets the children appear in their final order.
    if (Items()->Contains(Node)) Node->AlphaSort();
    Items()->EndUpdate();
    if (Screen) Screen->SetCursor(Saved);
  });

  DWORD Flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
  if (FShowHidden) Flags |= SHCONTF_INCLUDEHIDDEN;
  TShellRef<IEnumIDList> Enum;
  // Enumerated stays false on this way out, so the next expansion tries again.
  if (FAILED(Data->Folder->EnumObjects(nullptr, Flags, Enum.Out())) || !Enum) return;
  TIdList Item(Malloc());
  while (Enum->Next(1, Item.Out(), nullptr) == S_OK) {
    TIdList Copy(CopyFirstItemId(Item.Get(), Malloc()), Malloc());
    Item.Reset();
    if (!Copy.Get()) continue;
    TShellRef<IShellFolder> Child;
    // An object that cannot be opened as a folder is never shown.
    if (FAILED(
            Data->Folder->BindToObject(Copy.Get(), nullptr, IID_IShellFolder, Child.OutVoid())) ||
        !Child)
      continue;
    AddChildNode(Node, Copy.Detach(), Child.Get(), Data->Folder.Get());
  }
  Enum.Reset();
  // The filters may have dropped each object found, and the node would then keep an expand button
  // that opens nothing.
  if (Node->Count() == 0) Node->SetHasChildren(false);
  Data->Enumerated = true;
}

// Frees what AddChildNode or AddSimpleNode allocated, so a data pointer given to OnDirOpening or
// OnDirOpened must not be kept beyond the life of its node.
void TDirectoryTreeView::Deletion(TObject*, TTreeNode* Node) {
  delete DataOf(Node);
  Node->SetData(nullptr);
}

void TDirectoryTreeView::Editing(TObject*, TTreeNode*, bool& AllowEditing) {
  AllowEditing = FAllowEdit;
}

void TDirectoryTreeView::Compare(TObject*, TTreeNode* Node1, TTreeNode* Node2, int, int& Result) {
  const TTreeItemData* A = DataOf(Node1);
  const TTreeItemData* B = DataOf(Node2);
  const bool ShellA = A && A->IdList.Get() && A->ParentFolder;
  const bool ShellB = B && B->IdList.Get();
  if (ShellA && ShellB) {
    // Both id lists must be relative to the folder that compares them. Siblings meet this, so the
    // parent folder of A serves for both.
    const HRESULT Order = A->ParentFolder->CompareIDs(0, A->IdList.Get(), B->IdList.Get());
    // The order is a signed number in the low 16 bits: 0xFFFF has to become -1, where the masked
    // value alone would be 65535.
    Result = static_cast<std::int16_t>(static_cast<std::uint32_t>(Order) & 0xFFFF);
    return;
  }
  // The owner's own nodes stand after the shell's objects, in the order they were added.
  Result = ShellA ? -1 : ShellB ? 1 : 0;
}

// =============================================================================================
// Selection and paths

bool TDirectoryTreeView::InFileSystem(const TTreeItemData* Data) {
  // Data and its ParentFolder must not be null; the callers test both. The mask goes in with all
  // bits set to ask for all attributes, and comes back with those the object has.
  ULONG Mask = 0xFFFFFFFF;
  LPCITEMIDLIST Item = Data->IdList.Get();
  Data->ParentFolder->GetAttributesOf(1, &Item, &Mask);
  return (Mask & SFGAO_FILESYSTEM) != 0;
}

void TDirectoryTreeView::Changing(TObject* Sender, TTreeNode* Node, bool& AllowChange) {
  const TTreeItemData* Data = DataOf(Node);
  // An object refused here does not reach OnDirOpening. The owner's own nodes have no
  // ParentFolder, so they pass this test and the handler decides.
  if (!FNonFileSysEnabled && Data && Data->ParentFolder && !InFileSystem(Data)) {
    AllowChange = false;
    return;
  }
  if (OnDirOpening) OnDirOpening(Sender, GetPathForNode(Node, SHGDN_FORPARSING), Data, AllowChange);
}

void TDirectoryTreeView::Changed(TObject* Sender, TTreeNode* Node) {
  if (!OnDirOpened || !Node) return;
  const TTreeItemData* Data = DataOf(Node);
  // An object outside the file system can be selected when FNonFileSysEnabled is set, but
  // OnDirOpened is not raised for it.
  if (Data && Data->ParentFolder && !InFileSystem(Data)) return;
  OnDirOpened(Sender, GetPathForNode(Node, SHGDN_FORPARSING), Data);
}

AnsiString TDirectoryTreeView::GetPathForNode(TTreeNode* Node, int Flags) {
  const TTreeItemData* Data = DataOf(Node);
  // An owner's node gives its label, and the root gives the desktop's directory. Other nodes are
  // named by their parent folder in the form that Flags asks for; the path is empty if that fails.
  if (!Data || !Data->Folder) return Node ? Node->Text() : AnsiString();
  if (Data->Folder == Data->ParentFolder) return FShared->DesktopPath;
  STRRET Name{};
  AnsiString Path;
  if (SUCCEEDED(Data->ParentFolder->GetDisplayNameOf(Data->IdList.Get(), static_cast<DWORD>(Flags),
                                                     &Name)))
    StrRetToText(Data->IdList.Get(), Name, Path);
  return Path;
}

AnsiString TDirectoryTreeView::GetSelectedPath(int Flags) {
  return Selected() ? GetPathForNode(Selected(), Flags) : AnsiString();
}

AnsiString TDirectoryTreeView::GetDirectory() { return GetSelectedPath(SHGDN_FORPARSING); }

TTreeNode* TDirectoryTreeView::RootNode() {
  // The nodes are made in CreateWnd, so the window must exist before the first one is asked for.
  HandleNeeded();
  return Items()->Item(0);
}

void TDirectoryTreeView::SetDirectory(const AnsiString& Path) {
  // Text without a slash or colon is taken as a label, and the first node in tree order with
  // exactly that text is selected. A name inside a folder that was not yet expanded is not found.
  if (Path.find_first_of("/:") == AnsiString::npos) {
    for (int I = 0; I < Items()->Count(); ++I) {
      TTreeNode* Node = Items()->Item(I);
      if (Node->Text() == Path) {
        Node->SetSelected(true);
        // Selecting runs the owner's handlers, which may delete the node, so it is checked again
        // before use.
        if (Items()->Contains(Node)) Node->MakeVisible();
        return;
      }
    }
    return;
  }

  AnsiString Rest = Path;
  const AnsiString& DesktopPath = FShared->DesktopPath;
  // With "/u/Desktop" as DesktopPath, N is 10. In "/u/Desktop/Work" Path[10] is the separator, so
  // Rest becomes "Work" and is parsed relative to the desktop folder.
  const size_t N = DesktopPath.size();
  // The desktop directory counts only as a whole name: the path ends there or goes on with a
  // separator ("~/DesktopOld" is not below "~/Desktop").
  if (N > 0 && Path.size() >= N && SameFileName(Path.substr(0, N), DesktopPath) &&
      (Path.size() == N || Path[N] == '/' || DesktopPath.back() == '/')) {
    if (Path.size() == N) {
      RootNode()->SetSelected(true);
      return;
    }
    // The rest is walked from the root's own children, not through the drive that holds it.
    Rest = Path.substr(DesktopPath.back() == '/' ? N : N + 1);
  }

  TShellRef<IShellFolder> Folder;
  if (FAILED(SHGetDesktopFolder(Folder.Out())) || !Folder) return;
  TIdList Parsed(Malloc());
  if (!ParsePath(Folder.Get(), Rest, Parsed)) return;

  // The walk goes down one id at a time and keeps Folder the opened folder of Current. Alive is
  // cleared in each round and set again only when the child node is found and its folder opens, so
  // a failure ends the loop and leaves the selection alone.
  TTreeNode* Current = RootNode();
  bool Alive = true;
  for (LPCITEMIDLIST Id = Parsed.Get(); Alive && Id && Id->mkid.cb != 0; Id = NextItemId(Id)) {
    Alive = false;
    TIdList Copy(CopyFirstItemId(Id, Malloc()), Malloc());
    if (!Copy.Get()) break;
    // Expanding loads the children that FindChildNode searches.
    Current->Expand(false);
    Current = FindChildNode(Folder.Get(), Current, Copy.Get());
    TShellRef<IShellFolder> Opened;
    if (Current &&
        SUCCEEDED(Folder->BindToObject(Copy.Get(), nullptr, IID_IShellFolder, Opened.OutVoid())) &&
        Opened) {
      Folder = std::move(Opened);
      Alive = true;
    }
  }
  if (Alive && Current) {
    Current->SetSelected(true);
    if (Items()->Contains(Current)) Current->MakeVisible();
  }
}

// Folder must be the one that Node stands for, since Id and the children's lists are relative to
// it. The owner's nodes have no id list and are skipped.
TTreeNode* TDirectoryTreeView::FindChildNode(IShellFolder* Folder, TTreeNode* Node,
                                             LPCITEMIDLIST Id) {
  for (TTreeNode* Child = Node->GetFirstChild(); Child; Child = Child->GetNextSibling()) {
    const TTreeItemData* Data = DataOf(Child);
    if (!Data || !Data->IdList.Get()) continue;
    const HRESULT Order = Folder->CompareIDs(0, Id, Data->IdList.Get());
    // A failed comparison does not make two objects the same.
    if (SUCCEEDED(Order) && (static_cast<std::uint32_t>(Order) & 0xFFFF) == 0) return Child;
  }
  return nullptr;
}

void TDirectoryTreeView::RecreateWndSafe() {
  // While a layout is being read, a setter therefore only stores its value.
  if (ComponentState().Contains(csLoading)) return;
  TRestore Quiet(OnDirOpened, TDirOpenedEvent());
  // The path is read before the window goes, because the selected node goes with it. OnDirOpened
  // is empty meanwhile, so finding the same directory again is not reported as opening it.
  const AnsiString Path = GetDirectory();
  RecreateWnd();
  SetDirectory(Path);
}

void TDirectoryTreeView::Rebuild() { RecreateWndSafe(); }

AnsiString TDirectoryTreeView::GetDropTargetPath() {
  return DropTarget() ? GetPathForNode(DropTarget(), SHGDN_FORPARSING) : AnsiString();
}

// An owner's node accepts the drop, and a shell object does so only when it lies in the file
// system.
bool TDirectoryTreeView::CanAcceptDrop() {
  const TTreeNode* Target = DropTarget();
  if (!Target) return false;
  const TTreeItemData* Data = DataOf(Target);
  if (!Data || !Data->ParentFolder) return true;
  return InFileSystem(Data);
}

AnsiString TDirectoryTreeView::GetFancyDriveName(const AnsiString& Path) {
  const TTreeItemData* Root = DataOf(RootNode());
  if (!Root || !Root->Folder) return {};
  IShellFolder* Folder = Root->Folder.Get();
  TIdList Parsed(Malloc());
  // Parsing through the root's folder gives a list relative to it, so the same folder can then be
  // asked for the display name.
  if (!ParsePath(Folder, Path, Parsed)) return {};
  STRRET Name{};
  AnsiString Result;
  if (SUCCEEDED(Folder->GetDisplayNameOf(Parsed.Get(), SHGDN_NORMAL, &Name)))
    StrRetToText(Parsed.Get(), Name, Result);
  return Result;
}

// =============================================================================================
// Settings

void TDirectoryTreeView::SetAttrMask() {
  // AddChildNode tests only this mask, so it must be rebuilt after each change of FObjectTypes and
  // before the tree is refilled.
  FAttrMask = 0;
  if (FObjectTypes.Contains(otFolders)) FAttrMask |= SFGAO_FOLDER;
  if (FObjectTypes.Contains(otFileObjects)) FAttrMask |= SFGAO_FILESYSTEM;
  if (FObjectTypes.Contains(otAncestors)) FAttrMask |= SFGAO_FILESYSANCESTOR;
  if (FObjectTypes.Contains(otParents)) FAttrMask |= SFGAO_HASSUBFOLDER;
}

void TDirectoryTreeView::SetObjectTypes(TDirTreeObjectTypes Value) {
  if (Value == FObjectTypes) return;
  FObjectTypes = Value;
  SetAttrMask();
  RecreateWndSafe();
}

void TDirectoryTreeView::SetShowHidden(bool Value) {
  if (Value == FShowHidden) return;
  FShowHidden = Value;
  // The flag is read only while a folder is enumerated, so folders already loaded follow it only
  // after a refill.
  RecreateWndSafe();
}

void TDirectoryTreeView::SetEnableFloppyA(bool Value) {
  if (Value == FEnableFloppyA) return;
  FEnableFloppyA = Value;
  RecreateWndSafe();
}

void TDirectoryTreeView::SetEnableFloppyB(bool Value) {
  if (Value == FEnableFloppyB) return;
  FEnableFloppyB = Value;
  RecreateWndSafe();
}

// =============================================================================================
// Icons

void TDirectoryTreeView::AddIcon(TTreeNode* Node, IShellFolder* Folder) {
  const TTreeItemData* Data = DataOf(Node);
  if (!Data || !Folder) return;
  TShellRef<IExtractIconA> Extractor;
  LPCITEMIDLIST Item = Data->IdList.Get();
  // The parent folder is asked, as the id list is relative to it. An object without an extractor
  // leaves the node's image indexes as they were.
  Folder->GetUIObjectOf(nullptr, 1, &Item, IID_IExtractIconA, nullptr, Extractor.OutVoid());
  if (!Extractor) return;
  char File[256] = {};
  int Index = 0;
  UINT Flags = 0;
  // Only 255 of the 256 zeroed bytes are offered, so the last one stays zero and ends the name.
  // The buffer is cleared again for the second call.
  if (SUCCEEDED(Extractor->GetIconLocation(GIL_FORSHELL, File, 255, &Index, &Flags)))
    Node->SetImageIndex(ExtractIconToImageList(Extractor.Get(), File, Index));
  std::memset(File, 0, sizeof File);
  if (SUCCEEDED(Extractor->GetIconLocation(GIL_OPENICON, File, 255, &Index, &Flags)))
    Node->SetSelectedIndex(ExtractIconToImageList(Extractor.Get(), File, Index));
}

int TDirectoryTreeView::ExtractIconToImageList(IExtractIconA* Extractor, const AnsiString& FileName,
                                               int IconIndex) {
  TTreeIconCache& IconCache = *FShared->IconCache;
  const int Cached = IconCache.FindImage(FileName, IconIndex);
  if (Cached >= 0) return Cached;
  HICON Large = nullptr;
  HICON Small = nullptr;
  Extractor->Extract(FileName.c_str(), static_cast<UINT>(IconIndex), &Large, &Small, 0x00100020);
  auto Icon = std::make_unique<TIcon>();
  Icon->SetHandle(Small);
  const int Position = Images() ? Images()->AddIcon(Icon.get()) : -1;
  IconCache.Add(new TTreeIconInfo(FileName, IconIndex, Position));
  // Icon must let go of Small before it is destroyed, or the handle would be destroyed twice. The
  // image list has its own copy of the picture, so both handles can go.
  Icon->ReleaseHandle();
  Icon.reset();
  if (Small) DestroyIcon(Small);
  if (Large) DestroyIcon(Large);
  return Position;
}

// This reaches every living tree, as the cache is shared. Only the records go: the images stay in
// the list, so indexes held by nodes remain valid, and icons needed later are extracted and added
// again.
void TDirectoryTreeView::ClearIconCache() { FShared->IconCache->FreeAll(); }

int TDirectoryTreeView::AddSimpleBitmap(TBitmap* Bitmap) {
  if (!Bitmap || !Images()) return -1;
  // The colour of the top left pixel becomes the transparent one. The list is the shared one
  // unless the owner has set another, so the picture is added for the other trees too.
  return Images()->AddMasked(Bitmap, Bitmap->Canvas()->Pixels(0, 0));
}

namespace Directorytreeview {
void Register() { RegisterComponents("Win32", {&TDirectoryTreeView::StaticClass()}); }
}  // namespace Directorytreeview
