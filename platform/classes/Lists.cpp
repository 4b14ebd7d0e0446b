// The lists: TList's growth, bounds checks and moves; the text forms of TStrings (the whole
// text, comma text, names and values) and its loading and saving; TStringList's sorting, search
// and duplicates.
#include "platform/classes/Lists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>
#include <stdexcept>

#include "platform/rtl/SysUtils.h"

// ---------------------------------------------------------------------------
// TList

const TClassInfo& TList::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TList>("TList", &TObject::StaticClass()).Build();
  return Info;
}

void TList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Format("List index out of bounds (%d)", Index));
}

int TList::Add(void* Item) {
  FItems.push_back(Item);
  return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
  // Index may equal Count(), which appends; anything else must be an existing position.
  if (Index != Count()) CheckIndex(Index);
  FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int Index) {
  CheckIndex(Index);
  FItems.erase(FItems.begin() + Index);
}

int TList::Remove(void* Item) {
  const int Index = IndexOf(Item);
  // Only the first occurrence goes; the result is the index it had, or -1 when Item is not in the
  // list.
  if (Index >= 0) Delete(Index);
  return Index;
}

int TList::IndexOf(void* Item) const {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

void* TList::Items(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)];
}

void TList::SetItem(int Index, void* Item) {
  CheckIndex(Index);
  FItems[static_cast<size_t>(Index)] = Item;
}

void TList::Clear() { FItems.clear(); }

void* TList::First() const { return Items(0); }

// On an empty list this asks for index -1, so EListError is raised, just as First raises it for
// index 0.
void* TList::Last() const { return Items(Count() - 1); }

void TList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
}

// NewIndex is the position the item ends up at. With a, b, c, d, Move(0, 2) first leaves b, c, d
// and then inserts at 2, giving b, c, a, d.
void TList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  void* Item = FItems[static_cast<size_t>(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, Item);
}

// ---------------------------------------------------------------------------
// TStrings

const TClassInfo& TStrings::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TStrings>("TStrings", &TPersistent::StaticClass()).Build();
  return Info;
}

int TStrings::Add(const AnsiString& S) {
  const int Index = GetCount();
  Insert(Index, S);
  return Index;
}

int TStrings::AddObject(const AnsiString& S, TObject* Object) {
  const int Index = Add(S);
  PutObject(Index, Object);
  return Index;
}

void TStrings::InsertObject(int Index, const AnsiString& S, TObject* Object) {
  Insert(Index, S);
  PutObject(Index, Object);
}

void TStrings::Exchange(int Index1, int Index2) {
  // String and object of the first position are saved before Put overwrites them; the second
  // position is still intact when it is read.
  const AnsiString S = Get(Index1);
  TObject* O = GetObject(Index1);
  BeginUpdate();
  Put(Index1, Get(Index2));
  PutObject(Index1, GetObject(Index2));
  Put(Index2, S);
  PutObject(Index2, O);
  EndUpdate();
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  const AnsiString S = Get(CurIndex);
  TObject* O = GetObject(CurIndex);
  BeginUpdate();
  Delete(CurIndex);
  // NewIndex counts positions after the deletion, so it is the final index of the string.
  InsertObject(NewIndex, S, O);
  EndUpdate();
}

int TStrings::IndexOf(const AnsiString& S) const {
  const int N = GetCount();
  for (int I = 0; I < N; ++I)
    if (AnsiCompareText(Get(I), S) == 0) return I;
  return -1;
}

int TStrings::IndexOfObject(TObject* Object) const {
  const int N = GetCount();
  for (int I = 0; I < N; ++I)
    if (GetObject(I) == Object) return I;
  return -1;
}

void TStrings::Put(int Index, const AnsiString& S) {
  // The object has to be fetched before Delete, which drops it together with the string; the
  // replacement string then keeps it.
  TObject* O = GetObject(Index);
  BeginUpdate();
  Delete(Index);
  InsertObject(Index, S, O);
  EndUpdate();
}

// The base class stores no objects: reading gives null and PutObject discards its argument. A
// descendant that keeps objects overrides both.
TObject* TStrings::GetObject(int) const { return nullptr; }

void TStrings::PutObject(int, TObject*) {}

AnsiString TStrings::GetTextStr() const {
  AnsiString Text;
  const int N = GetCount();
  for (int I = 0; I < N; ++I) {
    // Every string is ended by a line break, the last included. An empty list gives an empty text,
    // while a single empty string gives one line break.
    Text += Get(I);
    Text += "\r\n";
  }
  return Text;
}

void TStrings::SetTextStr(const AnsiString& Value) {
  BeginUpdate();
  Clear();
  size_t Start = 0;
  while (Start < Value.size()) {
    size_t End = Value.find_first_of("\r\n", Start);
    if (End == AnsiString::npos) {
      Add(Value.substr(Start));
      break;
    }
    Add(Value.substr(Start, End - Start));
    Start = End + 1;
    // CR, LF and the pair CR LF each end one line. For "a\r\nb", End is 1, "a" is added, Start
    // becomes 2 and then 3 past the LF, and "b" follows. A break at the very end adds no empty
    // string, which matches what GetTextStr writes.
    if (Value[End] == '\r' && Start < Value.size() && Value[Start] == '\n') ++Start;
  }
  EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
  // Without this test, assigning a list to itself would clear it before it is read.
  if (Source == this) return;
  if (auto* Other = dynamic_cast<TStrings*>(Source)) {
    BeginUpdate();
    Clear();
    AddStrings(Other);
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

void TStrings::AddStrings(TStrings* Strings) {
  const int N = Strings->Count();
  // The source is copied in full before the first addition, so a list can be added to itself: it
  // is doubled once, and insertions do not disturb the reading.
  std::vector<std::pair<AnsiString, TObject*>> Copy;
  Copy.reserve(static_cast<size_t>(N));
  for (int I = 0; I < N; ++I) Copy.emplace_back(Strings->Get(I), Strings->GetObject(I));
  BeginUpdate();
  for (const auto& [S, O] : Copy) AddObject(S, O);
  EndUpdate();
}

bool TStrings::Equals(const TStrings& Other) const {
  const int N = GetCount();
  if (N != Other.GetCount()) return false;
  // Compares strings position by position; the objects play no part.
  for (int I = 0; I < N; ++I)
    if (Get(I) != Other.Get(I)) return false;
  return true;
}

void TStrings::BeginUpdate() {
  // Called before the count goes up, because TStringList reports a change only while the count is
  // zero. EndUpdate likewise lowers the count first. Nested pairs therefore report once, at the
  // outermost level.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::SaveToFile(const AnsiString& FileName) const {
  std::FILE* File = std::fopen(FileName.c_str(), "wb");
  if (!File) throw EFCreateError(Format("Cannot create file %s", FileName.c_str()));
  const AnsiString Content = GetTextStr();
  const size_t Written = Content.empty() ? 0 : std::fwrite(Content.data(), 1, Content.size(), File);
  // Buffered data may reach the disk only on closing, so a failed fclose counts as a failed write.
  // The file is closed before the exception is raised.
  const bool Closed = std::fclose(File) == 0;
  if (Written != Content.size() || !Closed) throw EWriteError("Stream write error");
}

namespace {

[[noreturn]] void CannotOpen(const AnsiString& FileName, const char* Reason) {
  throw EFOpenError(Format("Cannot open file %s: %s", FileName.c_str(), Reason));
}

[[noreturn]] void TooLargeToLoad(const AnsiString& FileName) {
  CannotOpen(FileName, "the file is too large to load into memory");
}

// A file larger than the machine's memory is refused before any of it is read.
std::uint64_t LoadLimit() {
  const long Pages = ::sysconf(_SC_PHYS_PAGES);
  const long PageSize = ::sysconf(_SC_PAGESIZE);
  // When the system does not tell its memory size, no limit applies. Otherwise 1048576 pages of
  // 4096 bytes, for example, give 4294967296.
  if (Pages <= 0 || PageSize <= 0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(Pages) * static_cast<std::uint64_t>(PageSize);
}

// Closes the descriptor on every way out of the reading, exceptions included. Copying is ruled out
// because two owners would close the same number twice; a negative descriptor from a failed open
// is left alone.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int Fd) : FFd(Fd) {}
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  int Get() const { return FFd; }

 private:
  int FFd;
};

// Only a regular file is read: a pipe or a terminal would wait for a writer, and a device such
// as /dev/zero never ends. Files whose size the system does not know (those of /proc report 0)
// are read to their end all the same.
AnsiString ReadRegularFile(const AnsiString& FileName) {
  struct stat Info {};
  if (::stat(FileName.c_str(), &Info) != 0) CannotOpen(FileName, std::strerror(errno));
  if (!S_ISREG(Info.st_mode)) CannotOpen(FileName, "not a regular file");
  // Non-blocking, so that a name replaced by a pipe since the look above cannot block the open.
  const TFileDescriptor File(
      ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (File.Get() < 0) CannotOpen(FileName, std::strerror(errno));
  // The name may lead to a different file by now, so type and size are taken again from the file
  // actually opened.
  if (::fstat(File.Get(), &Info) != 0) CannotOpen(FileName, std::strerror(errno));
  if (!S_ISREG(Info.st_mode)) CannotOpen(FileName, "not a regular file");

  const std::uint64_t Limit = LoadLimit();
  const auto Size = static_cast<std::uint64_t>(Info.st_size);
  AnsiString Content;
  // Equality with max_size is refused as well, since one byte is added to the size below.
  if (Size > Limit || Size >= Content.max_size()) TooLargeToLoad(FileName);
  try {
    // One byte more than the size, so that the end is seen without growing the buffer.
    Content.resize(static_cast<std::size_t>(Size) + 1);
    std::size_t Got = 0;
    for (;;) {
      // A 10-byte file gets an 11-byte buffer: the first read can bring 10 bytes, the next finds
      // the end with one byte free. A file reporting size 0 starts with 1 byte and the buffer
      // doubles to 2, 4, 8 as it fills.
      if (Got == Content.size()) {
        // Tested before doubling, so the new size cannot exceed the limit.
        if (Content.size() > Limit / 2) TooLargeToLoad(FileName);
        Content.resize(Content.size() * 2);
      }
      const ssize_t N = ::read(File.Get(), Content.data() + Got, Content.size() - Got);
      if (N == 0) break;
      if (N < 0) {
        // A signal interrupted the read before any data came; it is simply repeated.
        if (errno == EINTR) continue;
        CannotOpen(FileName, std::strerror(errno));
      }
      Got += static_cast<std::size_t>(N);
    }
    // Cuts off the unused tail of the buffer.
    Content.resize(Got);
  } catch (const std::bad_alloc&) {
    TooLargeToLoad(FileName);
  } catch (const std::length_error&) {
    TooLargeToLoad(FileName);
  }
  return Content;
}

}  // namespace

void TStrings::LoadFromFile(const AnsiString& FileName) {
  // The whole file is in memory before the list is touched, so a file that cannot be read leaves
  // the strings as they were.
  AnsiString Content = ReadRegularFile(FileName);
  try {
    LoadTextStr(std::move(Content));
  } catch (const std::bad_alloc&) {
    TooLargeToLoad(FileName);
  }
}

void TStrings::DefineProperties(TFiler& Filer) {
  Filer.DefineProperty(
      "Strings",
      [this](const TValue& Value) {
        // Checked before Clear, so a value of the wrong kind leaves the list unchanged.
        if (Value.Kind() != TValue::vkList) throw EPropertyError("Invalid property value");
        BeginUpdate();
        Clear();
        for (const AnsiString& S : Value.AsItems()) Add(S);
        EndUpdate();
      },
      [this] {
        // Only the strings are handed over, not the objects attached to them.
        std::vector<AnsiString> Items;
        for (int I = 0; I < GetCount(); ++I) Items.push_back(Get(I));
        return TValue::List(std::move(Items));
      },
      GetCount() > 0);
}

void TStrings::IndexError(int Index) const {
  throw EStringListError(Format("List index out of bounds (%d)", Index));
}

// ---------------------------------------------------------------------------
// TStringList

const TClassInfo& TStringList::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TStringList>("TStringList", &TStrings::StaticClass()).Build();
  return Info;
}

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
}

AnsiString TStringList::Get(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)].String;
}

int TStringList::GetCount() const { return static_cast<int>(FItems.size()); }

void TStringList::Put(int Index, const AnsiString& S) {
  // A string replaced in place could break the order that the binary search in Find relies on.
  // PutObject needs no such check, as objects do not affect the order.
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(Index);
  Changing();
  FItems[static_cast<size_t>(Index)].String = S;
  Changed();
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)].Object;
}

void TStringList::PutObject(int Index, TObject* Object) {
  CheckIndex(Index);
  Changing();
  FItems[static_cast<size_t>(Index)].Object = Object;
  Changed();
}

int TStringList::Add(const AnsiString& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const AnsiString& S, TObject* Object) {
  int Index = GetCount();
  // In a sorted list Find sets Index to the insertion point even when it finds nothing: adding "b"
  // to "a", "c" gives 1. An unsorted list skips the search, so FDuplicates has no effect there and
  // the string is appended.
  if (FSorted && Find(S, Index)) {
    // The string already present keeps its own object; the one passed in is not stored.
    if (FDuplicates == dupIgnore) return Index;
    if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(Index, S, Object);
  return Index;
}

void TStringList::Insert(int Index, const AnsiString& S) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  if (Index < 0 || Index > GetCount()) IndexError(Index);
  InsertItem(Index, S, nullptr);
}

void TStringList::InsertItem(int Index, const AnsiString& S, TObject* Object) {
  // Index is not checked here: Insert has tested it, and AddObject takes it from the count or from
  // Find.
  Changing();
  FItems.insert(FItems.begin() + Index, TItem{S, Object});
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list raises no change events.
  if (FItems.empty()) return;
  Changing();
  FItems.clear();
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
  Changed();
}

int TStringList::CompareStrings(const AnsiString& A, const AnsiString& B) const {
  return FCaseSensitive ? AnsiCompareStr(A, B) : AnsiCompareText(A, B);
}

int TStringList::IndexOf(const AnsiString& S) const {
  int Index = -1;
  // After a failed search Index holds an insertion point, not a match, so -1 has to be put in its
  // place.
  return Find(S, Index) ? Index : -1;
}

bool TStringList::Find(const AnsiString& S, int& Index) const {
  if (!FSorted) {
    for (size_t I = 0; I < FItems.size(); ++I) {
      if (CompareStrings(FItems[I].String, S) == 0) {
        Index = static_cast<int>(I);
        return true;
      }
    }
    // Without sorting the place for a missing string is the end.
    Index = GetCount();
    return false;
  }
  // Gives the first item not less than S. Among "a", "c", "e", a search for "d" sets Index to 2
  // and returns false; among equal strings the first is found. The items must have been sorted
  // with this same CompareStrings.
  auto It = std::lower_bound(FItems.begin(), FItems.end(), S,
                             [this](const TItem& Item, const AnsiString& Key) {
                               return CompareStrings(Item.String, Key) < 0;
                             });
  Index = static_cast<int>(It - FItems.begin());
  return It != FItems.end() && CompareStrings(It->String, S) == 0;
}

void TStringList::Sort() {
  CustomSort([](TStringList* List, int A, int B) {
    return List->CompareStrings(List->FItems[static_cast<size_t>(A)].String,
                                List->FItems[static_cast<size_t>(B)].String);
  });
}

void TStringList::CustomSort(const std::function<int(TStringList*, int, int)>& Compare) {
  if (FItems.size() < 2) return;
  std::vector<int> Order(FItems.size());
  std::iota(Order.begin(), Order.end(), 0);
  // Sorts positions rather than items, so Compare can look at the list by index while it stays
  // unchanged. For "c", "a", "b" the order becomes 1, 2, 0. Items that compare equal keep their
  // sequence.
  std::stable_sort(Order.begin(), Order.end(),
                   [&](int A, int B) { return Compare(this, A, B) < 0; });
  std::vector<TItem> Sorted;
  Sorted.reserve(FItems.size());
  for (int I : Order) Sorted.push_back(FItems[static_cast<size_t>(I)]);
  // Announced only now, with the result ready: if Compare throws, the list is untouched and no
  // event has been raised.
  Changing();
  FItems = std::move(Sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  // The items are put in order before the flag is set, since from then on Find searches by halves.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == FCaseSensitive) return;
  FCaseSensitive = Value;
  // The order depends on the kind of comparison, so a sorted list must be sorted again before the
  // next search.
  if (FSorted) Sort();
}

// BeginUpdate and EndUpdate call this while the count is zero, so a batch raises one OnChanging at
// its start and one OnChange at its end; the changes between them stay silent.
void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

void TStringList::Changed() {
  if (UpdateCount() == 0) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0) OnChanging(this);
}
