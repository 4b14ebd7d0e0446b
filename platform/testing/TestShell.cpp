// The made-up namespace's objects: its enumerator, icon extractor and folders, which answer
// from the items that the test built, and the entry points that hand them out while a
// TTestShellScope lives.
#include "platform/testing/TestShell.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "platform/vcl/GraphicsQt.h"

namespace platform_detail {

namespace {

// An id of the test namespace: the item's serial number, then its name and its parsing name,
// each with a terminator (where STRRET_OFFSET names point).
constexpr size_t SerialSize = sizeof(std::uint32_t);
// The name starts at byte 6 of an id: 2 bytes of size, then 4 of serial number. GetDisplayNameOf
// relies on this, so it must change together with the layout that IdOf writes.
constexpr UINT NameOffset = sizeof(USHORT) + SerialSize;

// Gives 0 for an id too short to hold a serial number, which Find then turns into nullptr. The
// bytes are copied out because an id inside a list need not be aligned for a 32-bit read.
std::uint32_t SerialOf(LPCITEMIDLIST IdList) {
  const std::string_view B = IdBytes(IdList);
  if (B.size() < SerialSize) return 0;
  std::uint32_t Serial;
  std::memcpy(&Serial, B.data(), SerialSize);
  return Serial;
}

// SHGDN_INFOLDER wins over SHGDN_FORPARSING: both together still give the plain name, and the full
// parsing name comes only for SHGDN_FORPARSING without it.
AnsiString TextOf(const TTestShellItem& Item, DWORD Flags) {
  return (Flags & SHGDN_FORPARSING) && !(Flags & SHGDN_INFOLDER) ? Item.FullParsingName()
                                                                 : Item.Name;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Objects

class TTestEnum final : public TComObject<IEnumIDList, IID_IEnumIDList> {
 public:
  // Shell and the items are borrowed, not owned. The destructor still writes to Shell's count, so
  // the shell must outlive every enumerator made from it.
  TTestEnum(TTestShell* Shell, std::vector<const TTestShellItem*> Items)
      : FShell(Shell), FItems(std::move(Items)) {
    ++FShell->FLive;
  }
  ~TTestEnum() override { --FShell->FLive; }

  HRESULT Next(ULONG Count, LPITEMIDLIST* Items, ULONG* Fetched) override {
    // Without Fetched a caller could not tell how many of several slots were filled, so it may be
    // left out only when at most one item is asked for.
    if (!Items || (Count > 1 && !Fetched)) return E_POINTER;
    // Each id list handed out is a fresh allocation that the caller frees. With 2 items left and
    // Count 3, two slots are filled, Fetched becomes 2 and the result is S_FALSE; the third slot
    // is not written.
    ULONG Got = 0;
    while (Got < Count && FNext < FItems.size()) Items[Got++] = FShell->IdOf(FItems[FNext++]);
    if (Fetched) *Fetched = Got;
    return Got == Count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG Count) override {
    FNext = std::min(FItems.size(), FNext + Count);
    return FNext < FItems.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    FNext = 0;
    return S_OK;
  }

 private:
  TTestShell* FShell;
  std::vector<const TTestShellItem*> FItems;
  size_t FNext = 0;
};

// Reads its item at each call instead of copying the icon settings, so a test can change locations
// or failures after the extractor was handed out.
class TTestExtractor final : public TComObject<IExtractIconA, IID_IExtractIconA> {
 public:
  TTestExtractor(TTestShell* Shell, const TTestShellItem* Item) : FShell(Shell), FItem(Item) {
    ++FShell->FLive;
  }
  ~TTestExtractor() override { --FShell->FLive; }

  HRESULT GetIconLocation(UINT Flags, LPSTR IconFile, UINT Size, int* Index,
                          UINT* LocationFlags) override {
    const bool Open = Flags & GIL_OPENICON;
    if ((Open ? FItem->FailOpenIconLocation : FItem->FailIconLocation)) return E_FAIL;
    const AnsiString& File = Open ? FItem->OpenIconFile : FItem->IconFile;
    // The terminator has to fit as well: "test.icons" has 10 characters and needs a Size of at
    // least 11. A name that does not fit is refused, not cut.
    if (!IconFile || !Index || File.size() + 1 > Size) return E_INVALIDARG;
    std::memcpy(IconFile, File.c_str(), File.size() + 1);
    *Index = Open ? FItem->OpenIconIndex : FItem->IconIndex;
    if (LocationFlags) *LocationFlags = 0;
    return S_OK;
  }

  HRESULT Extract(LPCSTR IconFile, UINT Index, HICON* Large, HICON* Small, UINT IconSize) override {
    // Index arrives unsigned but locations are kept with a signed index, so the cast brings a
    // negative index back to the value that EmptyIcons and Extractions use.
    const std::pair<AnsiString, int> Location(IconFile ? IconFile : "", static_cast<int>(Index));
    // Counted before the check for empty icons, so that an attempt which yields no icon still
    // shows in both figures.
    ++FShell->FExtractions;
    ++FShell->FExtractionsByLocation[Location];
    if (Large) *Large = nullptr;
    if (Small) *Small = nullptr;
    const auto& Empty = FShell->EmptyIcons;
    // An empty location succeeds with both handles null; a caller has to look at the handles and
    // not just at the result.
    if (std::find(Empty.begin(), Empty.end(), Location) != Empty.end()) return S_OK;
    // Each location has a colour of its own.
    const auto Hash = std::hash<std::string>()(Location.first + '#' + std::to_string(Index));
    // The three low bytes of the hash become red, green and blue. std::hash promises equal results
    // only within one run of the program, so compare colours between icons, never with a figure
    // written into a test.
    const QColor Colour(static_cast<int>(Hash & 0xFF), static_cast<int>((Hash >> 8) & 0xFF),
                        static_cast<int>((Hash >> 16) & 0xFF));
    auto Make = [&Colour](UINT Side) {
      QImage Image(static_cast<int>(Side), static_cast<int>(Side), QImage::Format_ARGB32);
      Image.fill(Colour);
      return NewIconHandle(Image);
    };
    // IconSize packs two sides: the large one in the low word, the small one in the high word.
    // 0x00100020 asks for 32 and 16 pixels.
    if (Large) *Large = Make(IconSize & 0xFFFF);
    if (Small) *Small = Make(IconSize >> 16);
    return S_OK;
  }

 private:
  TTestShell* FShell;
  const TTestShellItem* FItem;
};

// Holds no state of its own beyond its two pointers. Several folder objects may stand for the same
// item, and they share its children, failure switches and EnumCount.
class TTestFolder final : public TComObject<IShellFolder, IID_IShellFolder> {
 public:
  TTestFolder(TTestShell* Shell, TTestShellItem* Item) : FShell(Shell), FItem(Item) {
    ++FShell->FLive;
  }
  ~TTestFolder() override { --FShell->FLive; }

  HRESULT ParseDisplayName(HWND, IBindCtx*, LPCWSTR DisplayName, ULONG* Eaten, LPITEMIDLIST* IdList,
                           ULONG* Attributes) override {
    if (!DisplayName || !IdList) return E_POINTER;
    *IdList = nullptr;
    // Tried in turn: an empty name for the desktop itself, a full parsing name anywhere below this
    // folder, then a path of plain names. With "C:" parsed as "/c", its child Data is found from
    // the desktop as "/c/Data" by the second and as "C:/Data" by the third.
    const AnsiString Name = NarrowText(DisplayName);
    const TTestShellItem* Found = Name.empty() && FItem == FShell->Desktop() ? FItem : nullptr;
    // A std::function, since the lambda has to call itself. It visits a parent before its
    // children, and the test of Found keeps the first match when parsing names repeat.
    std::function<void(const TTestShellItem*)> Search = [&](const TTestShellItem* I) {
      for (const auto& C : I->Children) {
        if (!Found && C->FullParsingName() == Name) Found = C.get();
        Search(C.get());
      }
    };
    if (!Found) Search(FItem);
    if (!Found) Found = ByNames(Name);
    if (!Found) return E_FILE_NOT_FOUND;
    *IdList = PathTo(Found);
    // The whole name counts as used. The length is taken from the wide text, as the narrowed Name
    // may have a different number of units.
    if (Eaten) *Eaten = static_cast<ULONG>(std::char_traits<char16_t>::length(DisplayName));
    // Only attributes that the caller asked for can come back; the mask is narrowed, never
    // widened.
    if (Attributes) *Attributes &= Found->Attributes;
    return S_OK;
  }

  HRESULT EnumObjects(HWND, DWORD Flags, IEnumIDList** Enum) override {
    if (!Enum) return E_POINTER;
    *Enum = nullptr;
    if (FItem->FailEnum) return E_FAIL;
    ++FItem->EnumCount;
    // A snapshot in the order of adding: children added later do not appear in this enumerator,
    // and sorting by Order is left to callers of CompareIDs.
    std::vector<const TTestShellItem*> Shown;
    for (const auto& C : FItem->Children) {
      // The attribute decides here, not Bindable, so an item can be listed as a folder and still
      // refuse to open. A hidden folder needs both SHCONTF_FOLDERS and SHCONTF_INCLUDEHIDDEN to be
      // listed.
      const bool Folder = C->Attributes & SFGAO_FOLDER;
      if (!(Flags & (Folder ? SHCONTF_FOLDERS : SHCONTF_NONFOLDERS))) continue;
      if ((C->Attributes & SFGAO_HIDDEN) && !(Flags & SHCONTF_INCLUDEHIDDEN)) continue;
      Shown.push_back(C.get());
    }
    *Enum = new TTestEnum(FShell, std::move(Shown));
    return S_OK;
  }

  HRESULT BindToObject(LPCITEMIDLIST IdList, IBindCtx*, REFIID Iid, void** Object) override {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    if (!IsEqualIID(Iid, IID_IShellFolder)) return E_NOINTERFACE;
    TTestShellItem* Item = Walk(IdList);
    // An empty list names this folder itself, which cannot be bound from here. Refusing it also
    // leaves the loop below at least one item to check.
    if (!Item || Item == FItem) return E_INVALIDARG;
    // Each level on the way must open, not just the last: for C:/Data, FailBind on "C:" makes
    // binding to Data from the desktop fail too. The climb ends because Walk found Item below this
    // folder.
    for (TTestShellItem* I = Item; I != FItem; I = I->Parent)
      if (I->FailBind || !I->Bindable) return E_FAIL;
    *Object = static_cast<IShellFolder*>(new TTestFolder(FShell, Item));
    return S_OK;
  }

  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST IdList1, LPCITEMIDLIST IdList2) override {
    const TTestShellItem* A = Walk(IdList1);
    const TTestShellItem* B = Walk(IdList2);
    if (!A || !B) return E_INVALIDARG;
    // The order travels in the low word of a success code: -1 becomes 0xFFFF, giving 0x0000FFFF,
    // which callers read back as a signed 16-bit number. Without the step through 16 bits the sign
    // would spill into the severity bit.
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0,
                        static_cast<std::uint16_t>(static_cast<std::int16_t>(Order(A, B))));
  }

  HRESULT GetAttributesOf(UINT Count, LPCITEMIDLIST* IdLists, ULONG* InOut) override {
    if (!InOut || (Count > 0 && !IdLists)) return E_POINTER;
    // What remains is common to all the items: asked for folder and hidden, a plain folder
    // together with a hidden one leaves only folder.
    for (UINT I = 0; I < Count; ++I) {
      const TTestShellItem* Item = Walk(IdLists[I]);
      if (!Item) return E_INVALIDARG;
      if (Item->FailAttributes) return E_FAIL;
      *InOut &= Item->Attributes;
    }
    return S_OK;
  }

  HRESULT GetUIObjectOf(HWND, UINT Count, LPCITEMIDLIST* IdLists, REFIID Iid, UINT*,
                        void** Object) override {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    if (!IsEqualIID(Iid, IID_IExtractIconA)) return E_NOINTERFACE;
    // Icons are given for one item at a time; any other Count ends in E_INVALIDARG. An empty list
    // asks for this folder's own icon.
    const TTestShellItem* Item = Count == 1 && IdLists ? Walk(IdLists[0]) : nullptr;
    if (!Item) return E_INVALIDARG;
    if (Item->NoExtractor) return E_FAIL;
    *Object = static_cast<IExtractIconA*>(new TTestExtractor(FShell, Item));
    return S_OK;
  }

  HRESULT GetDisplayNameOf(LPCITEMIDLIST IdList, DWORD Flags, STRRET* Name) override {
    if (!Name) return E_POINTER;
    const TTestShellItem* Item = Walk(IdList);
    if (!Item) return E_INVALIDARG;
    if (Item->FailName || (Item->FailParsingName && (Flags & SHGDN_FORPARSING))) return E_FAIL;
    const AnsiString Text = TextOf(*Item, Flags);
    switch (Item->NameKind) {
      case STRRET_OFFSET: {
        // Into the last id, where the id keeps the name and then the parsing name.
        UINT Offset = 0;
        // Sums the sizes of all ids before the last, since the offset counts from the start of the
        // whole list.
        for (LPCITEMIDLIST P = IdList; !IdListEmpty(NextId(P)); P = NextId(P)) Offset += P->mkid.cb;
        Offset += NameOffset;
        // Steps over the name and its terminator to the parsing name: for a single id named
        // "Data", from 6 to 6 + 4 + 1 = 11. When the two texts are equal, the first copy serves.
        if (Text != Item->Name) Offset += static_cast<UINT>(Item->Name.size()) + 1;
        Name->uType = STRRET_OFFSET;
        Name->uOffset = Offset;
        return S_OK;
      }
      case STRRET_CSTR: {
        Name->uType = STRRET_CSTR;
        // A longer text is cut to the fixed buffer, with one byte kept for the terminator.
        const size_t N = std::min(Text.size(), sizeof Name->cStr - 1);
        std::memcpy(Name->cStr, Text.data(), N);
        Name->cStr[N] = '\0';
        return S_OK;
      }
      default:
        return SetStrRet(Name, Text);
    }
  }

 private:
  // The item that IdList names below this folder: this folder's own for an empty list.
  TTestShellItem* Walk(LPCITEMIDLIST IdList) const {
    TTestShellItem* Item = FItem;
    for (LPCITEMIDLIST P = IdList; !IdListEmpty(P); P = NextId(P)) {
      TTestShellItem* Child = FShell->ItemOfId(P);
      // A serial number alone would find an item anywhere in the namespace. Checking the parent
      // refuses ids that belong to another folder or stand in the wrong order.
      if (!Child || Child->Parent != Item) return nullptr;
      Item = Child;
    }
    return IdList ? Item : nullptr;
  }

  // The item reached from this folder by the '/'-separated names of Path.
  const TTestShellItem* ByNames(const AnsiString& Path) const {
    const TTestShellItem* Item = FItem;
    size_t I = 0;
    // Runs once more when a '/' ends the path, looking for a child with an empty name, so "C:/"
    // normally finds nothing. Among siblings of the same name the last one added is taken.
    while (Item && I <= Path.size()) {
      const size_t Slash = std::min(Path.find('/', I), Path.size());
      const AnsiString Part = Path.substr(I, Slash - I);
      const TTestShellItem* Next = nullptr;
      for (const auto& C : Item->Children)
        if (C->Name == Part) Next = C.get();
      Item = Next;
      I = Slash + 1;
    }
    return Item == FItem ? nullptr : Item;
  }

  LPITEMIDLIST PathTo(const TTestShellItem* Item) const {
    std::vector<const TTestShellItem*> Chain;
    for (const TTestShellItem* I = Item; I && I != FItem; I = I->Parent) Chain.push_back(I);
    LPITEMIDLIST List = CloneIdList(nullptr);
    // The chain was gathered from the item upwards, so it is walked backwards to put the outermost
    // id first. CombineIdLists builds a new list, so both inputs are freed each round; otherwise a
    // test that counts allocator blocks would see them left over.
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
      LPITEMIDLIST One = FShell->IdOf(*It);
      LPITEMIDLIST Longer = CombineIdLists(List, One);
      ShellMalloc().Free(One);
      ShellMalloc().Free(List);
      List = Longer;
    }
    return List;
  }

  static int Order(const TTestShellItem* A, const TTestShellItem* B) {
    if (A == B) return 0;
    // Different items never compare as equal: a tie in Order is settled by the serial number,
    // which grows with each item added.
    if (A->Order != B->Order) return A->Order < B->Order ? -1 : 1;
    return A->FSerial < B->FSerial ? -1 : 1;
  }

  TTestShell* FShell;
  TTestShellItem* FItem;
};

// ---------------------------------------------------------------------------------------------
// Items

TTestShellItem* TTestShellItem::Add(const AnsiString& AName, SFGAOF AAttributes) {
  auto Child = std::make_unique<TTestShellItem>();
  Child->Name = AName;
  Child->Attributes = AAttributes;
  Child->Bindable = (AAttributes & SFGAO_FOLDER) != 0;
  Child->Parent = this;
  // Taken before the move empties Child. It stays valid as Children grows, because the vector
  // moves only the owning pointers.
  TTestShellItem* Added = Child.get();
  Children.push_back(std::move(Child));
  // Uses this item's own shell, so Add works only on an item that is already registered, such as
  // the desktop or something added below it.
  FShell->Register(Added);
  return Added;
}

AnsiString TTestShellItem::FullParsingName() const {
  if (!ParsingName.empty()) return ParsingName;
  if (!Parent) return FShell->DesktopDirectory;
  // Worked out afresh at each call, so changing a parent's parsing name changes its descendants'
  // too. Below "/c", Data gives "/c/Data"; below "/", it gives "/Data" without a second slash.
  const AnsiString Above = Parent->FullParsingName();
  return (Above.empty() || Above.back() != '/' ? Above + '/' : Above) + Name;
}

// ---------------------------------------------------------------------------------------------
// The namespace

TTestShell::TTestShell() : FDesktop(std::make_unique<TTestShellItem>()) {
  FDesktop->Name = "Desktop";
  FDesktop->Attributes =
      SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
  FDesktop->Bindable = true;
  FItems.push_back(nullptr);  // serial 0 names nothing
  Register(FDesktop.get());
}

TTestShell::~TTestShell() = default;

void TTestShell::Register(TTestShellItem* Item) {
  Item->FShell = this;
  // The serial number is the item's index in FItems, which lets Find look it up directly. Entries
  // are never taken out, so an item must stay in the tree as long as an id may name it.
  Item->FSerial = static_cast<std::uint32_t>(FItems.size());
  FItems.push_back(Item);
}

TTestShellItem* TTestShell::Find(std::uint32_t Serial) const {
  return Serial < FItems.size() ? FItems[Serial] : nullptr;
}

TTestShellItem* TTestShell::ItemOfId(LPCITEMIDLIST IdList) const {
  return IdListEmpty(IdList) ? nullptr : Find(SerialOf(IdList));
}

LPITEMIDLIST TTestShell::IdOf(const TTestShellItem* Item) const {
  // For Data below "/c" this makes 4 + 5 + 8 = 17 bytes. The names are copied as they are now,
  // while lookups use just the serial number, so an id still finds its item after a rename.
  std::string Bytes(SerialSize, '\0');
  std::memcpy(Bytes.data(), &Item->FSerial, SerialSize);
  Bytes += Item->Name;
  Bytes += '\0';
  Bytes += Item->FullParsingName();
  Bytes += '\0';
  return MakeIdList(Bytes);
}

int TTestShell::Extractions(const AnsiString& File, int Index) const {
  // Looks the location up without operator[], which would add an entry and is not allowed in a
  // const method.
  auto It = FExtractionsByLocation.find({File, Index});
  return It == FExtractionsByLocation.end() ? 0 : It->second;
}

TTestShellItem* TTestShell::ItemOf(LPCITEMIDLIST IdList) {
  if (!IdList) return nullptr;
  // Follows the same parent check as a folder's Walk, but starts at the desktop: an empty list
  // gives the desktop, a null one nullptr.
  TTestShellItem* Item = FDesktop.get();
  for (LPCITEMIDLIST P = IdList; !IdListEmpty(P); P = NextId(P)) {
    TTestShellItem* Child = ItemOfId(P);
    if (!Child || Child->Parent != Item) return nullptr;
    Item = Child;
  }
  return Item;
}

LPITEMIDLIST TTestShell::IdListOf(const TTestShellItem* Item) {
  std::vector<const TTestShellItem*> Chain;
  // Stops short of the desktop, which has no id of its own in an absolute list.
  for (const TTestShellItem* I = Item; I && I != FDesktop.get(); I = I->Parent) Chain.push_back(I);
  LPITEMIDLIST List = CloneIdList(nullptr);
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
    LPITEMIDLIST One = IdOf(*It);
    LPITEMIDLIST Longer = CombineIdLists(List, One);
    ShellMalloc().Free(One);
    ShellMalloc().Free(List);
    List = Longer;
  }
  return List;
}

HRESULT TTestShell::GetDesktopFolder(IShellFolder** Folder) {
  if (FailDesktopFolder) return E_FAIL;
  *Folder = new TTestFolder(this, FDesktop.get());
  return S_OK;
}

HRESULT TTestShell::GetSpecialFolderLocation(int Folder, LPITEMIDLIST* IdList) {
  if (Folder == CSIDL_DESKTOP) {
    // This switch covers CSIDL_DESKTOP alone; the desktop directory can still be located while it
    // is set, and fails by an empty DesktopDirectory instead.
    if (FailDesktopLocation) return E_FAIL;
    *IdList = CloneIdList(nullptr);
    return S_OK;
  }
  if (Folder != CSIDL_DESKTOPDIRECTORY || DesktopDirectory.empty()) return E_FAIL;
  // The desktop directory is the desktop's own folder in the file system.
  *IdList = CloneIdList(nullptr);
  return S_OK;
}

}  // namespace platform_detail
