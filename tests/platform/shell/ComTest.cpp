// The COM-style basics: reference counting, the shell allocator, id lists and the conversion
// between 8-bit and wide text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell/ComObj.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ShlObj.h"

namespace {

using platform_detail::ShellAllocatorBlocks;

// Asks for the size first, then converts. With length -1 the count includes the terminator, so
// "abc" gives 4 units and pop_back leaves 3; a size of 0 would leave nothing to pop.
std::u16string Wide(const std::string& Text) {
  const int Units = MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, nullptr, 0);
  std::u16string W(static_cast<size_t>(Units), u'\0');
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, W.data(), Units), Units);
  W.pop_back();
  return W;
}

std::string Narrow(const std::u16string& W, BOOL* UsedDefault = nullptr) {
  const int Bytes = WideCharToMultiByte(CP_ACP, 0, W.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string Text(static_cast<size_t>(Bytes), '\0');
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, W.c_str(), -1, Text.data(), Bytes, nullptr, UsedDefault),
            Bytes);
  Text.pop_back();
  return Text;
}

TEST(TextConversion, Utf8AndAnyOtherBytesSurviveTheWayThroughWideText) {
  const std::string Cases[] = {
      "",
      "plain",
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xB2",  // two-, three- and four-byte characters
      "caf\xE9",                                    // Latin-1, not UTF-8
      "\xC0\xAF",                                   // an overlong '/'
      "\xED\xA0\x80",                               // an encoded surrogate
      "half \xE2\x82",                              // a sequence cut short
      "\xFF\xFE\x80",
  };
  for (const std::string& Text : Cases) {
    SCOPED_TRACE(Text);
    EXPECT_EQ(Narrow(Wide(Text)), Text);
  }
  EXPECT_EQ(Wide("caf\xC3\xA9"), u"caf\u00E9");
  EXPECT_EQ(Wide("\xF0\x9F\x8C\xB2"), u"\U0001F332");
  // A stray byte is carried as U+DC00 plus the byte, not as a character.
  EXPECT_EQ(Wide("a\xE9"), std::u16string(u"a\xDCE9"));
}

TEST(TextConversion, SizesBuffersAndStrictDecoding) {
  // The size asked for includes the terminator when the text is taken up to it.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);
  // An explicit length of 3 adds no terminator to the count.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
  char16_t Small[2];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, Small, 2), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "caf\xE9", -1, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "caf\xC3\xA9", -1, nullptr, 0), 5);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 0) << "an unknown code page";

  char Bytes[3];
  // Each é takes two bytes, so with the terminator 5 are needed and 3 do not suffice.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9\u00E9", -1, Bytes, 3, nullptr, nullptr), 0);
  // A lone surrogate that stands for no byte has no 8-bit form.
  BOOL Used = FALSE;
  EXPECT_EQ(Narrow(std::u16string(u"x\xD800y"), &Used), "x?y");
  EXPECT_TRUE(Used);
  // U+DFFF lies above U+DCFF, the highest value that carries a byte, so the given default replaces
  // it; the 2 counts '#' and the terminator.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\xDFFF", -1, Bytes, 3, "#", nullptr), 2);
  EXPECT_EQ(Bytes[0], '#');
}

// A do-nothing allocator that exists to show when the last Release destroys it. The flag belongs
// to the caller and must outlive the object, because the destructor writes to it.
class TCounted final : public TComObject<IMalloc, IID_IMalloc> {
 public:
  explicit TCounted(bool& Gone) : FGone(Gone) {}
  ~TCounted() override { FGone = true; }
  void* Alloc(SIZE_T) override { return nullptr; }
  void* Realloc(void*, SIZE_T) override { return nullptr; }
  void Free(void*) override {}
  SIZE_T GetSize(void*) override { return 0; }
  int DidAlloc(void*) override { return 0; }
  void HeapMinimize() override {}

 private:
  bool& FGone;
};

TEST(ComObject, LivesUntilTheLastReferenceIsGivenBack) {
  bool Gone = false;
  // A new object starts with one reference, held by its creator. AddRef makes 2 and the successful
  // query 3, the refused query adds none, so three releases count down 2, 1, 0.
  IMalloc* Object = new TCounted(Gone);
  EXPECT_EQ(Object->AddRef(), 2u);
  void* Same = nullptr;
  ASSERT_EQ(Object->QueryInterface(IID_IUnknown, &Same), S_OK);
  EXPECT_EQ(Same, static_cast<IMalloc*>(Object));
  // Starts non-null so that the check below proves a refused query clears the pointer.
  void* Other = &Gone;
  EXPECT_EQ(Object->QueryInterface(IID_IShellFolder, &Other), E_NOINTERFACE);
  EXPECT_EQ(Other, nullptr);
  EXPECT_EQ(Object->Release(), 2u);
  EXPECT_EQ(Object->Release(), 1u);
  EXPECT_FALSE(Gone);
  EXPECT_EQ(Object->Release(), 0u);
  EXPECT_TRUE(Gone);
}

TEST(ComObject, ResultCodesAndInitialisation) {
  EXPECT_TRUE(SUCCEEDED(S_OK));
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_EQ(MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0xFFFF) & 0xFFFF, 0xFFFF);
  EXPECT_TRUE(FAILED(MAKE_HRESULT(SEVERITY_ERROR, 7, 2)));
  // Severity in the top bit, facility 7 from bit 16 and code 2 make 0x80070002.
  EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, 7, 2), E_FILE_NOT_FOUND);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  // S_FALSE still counts as a success and needs its own CoUninitialize; S_OK from the third call
  // shows that the two calls brought the count back to zero.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

TEST(ShellAllocator, CountsTheBlocksItHasHandedOut) {
  IMalloc* Malloc = nullptr;
  ASSERT_EQ(SHGetMalloc(&Malloc), S_OK);
  // Counts are compared with this starting value, as other code in the process may hold blocks of
  // its own.
  const int Before = ShellAllocatorBlocks();
  void* A = Malloc->Alloc(10);
  void* B = Malloc->Alloc(0);
  ASSERT_NE(A, nullptr);
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(ShellAllocatorBlocks(), Before + 2);
  EXPECT_EQ(Malloc->GetSize(A), 10u);
  EXPECT_EQ(Malloc->DidAlloc(A), 1);
  int Foreign = 0;
  EXPECT_EQ(Malloc->DidAlloc(&Foreign), 0);
  EXPECT_EQ(Malloc->DidAlloc(nullptr), -1);
  A = Malloc->Realloc(A, 100);
  ASSERT_NE(A, nullptr);
  EXPECT_EQ(Malloc->GetSize(A), 100u);
  EXPECT_EQ(ShellAllocatorBlocks(), Before + 2);
  Malloc->Free(A);
  Malloc->Free(A);         // a second free is ignored
  Malloc->Free(&Foreign);  // and so is a block of another allocator
  // Resizing to 0 frees the block and returns null, so B needs no Free.
  EXPECT_EQ(Malloc->Realloc(B, 0), nullptr);
  EXPECT_EQ(ShellAllocatorBlocks(), Before);
  Malloc->Release();
}

TEST(ItemIds, ListsAreCountedIdsEndedByAZeroCount) {
  const int Before = ShellAllocatorBlocks();
  using namespace platform_detail;
  LPITEMIDLIST A = MakeIdList("ab");
  LPITEMIDLIST B = MakeIdList("xyz");
  ASSERT_NE(A, nullptr);
  // The count includes its own two bytes: 2 + 2 = 4 for "ab". The closing zero count adds 2 more,
  // which makes the list 6 bytes, low byte of the count first.
  EXPECT_EQ(A->mkid.cb, 4);
  EXPECT_EQ(IdListSize(A), 6u);
  const auto* Bytes = reinterpret_cast<const BYTE*>(A);
  EXPECT_EQ(std::vector<BYTE>(Bytes, Bytes + 6), (std::vector<BYTE>{4, 0, 'a', 'b', 0, 0}));
  LPITEMIDLIST Both = CombineIdLists(A, B);
  EXPECT_EQ(IdCount(Both), 2);
  EXPECT_EQ(IdListSize(Both), 4u + 5u + 2u);
  EXPECT_EQ(IdBytes(NextId(Both)), "xyz");
  LPITEMIDLIST Last = LastId(Both);
  EXPECT_EQ(IdCount(Last), 1);
  EXPECT_EQ(IdBytes(Last), "xyz");
  LPITEMIDLIST Head = CloneIdList(Both, 1);
  EXPECT_EQ(IdBytes(Head), "ab");
  EXPECT_EQ(IdCount(Head), 1);
  LPITEMIDLIST Empty = CloneIdList(nullptr);
  EXPECT_TRUE(IdListEmpty(Empty));
  EXPECT_EQ(IdListSize(Empty), 2u);
  // 0xFFFE bytes plus the two of the count make 0x10000, one more than 16 bits hold.
  EXPECT_EQ(MakeIdList(std::string(0xFFFE, 'x')), nullptr) << "too long for a 16-bit count";
  for (LPITEMIDLIST L : {A, B, Both, Last, Head, Empty}) ShellMalloc().Free(L);
  EXPECT_EQ(ShellAllocatorBlocks(), Before);
}

TEST(ItemIds, DisplayNamesOfEveryKindBecomeText) {
  using namespace platform_detail;
  const int Before = ShellAllocatorBlocks();
  STRRET Name{};
  ASSERT_EQ(SetStrRet(&Name, "caf\xE9"), S_OK);
  EXPECT_EQ(Name.uType, STRRET_WSTR);
  // Reading the name also frees its wide text, so it can be read once per SetStrRet.
  EXPECT_EQ(StrRetText(Name, nullptr), "caf\xE9");
  EXPECT_EQ(ShellAllocatorBlocks(), Before) << "the wide name is freed";

  LPITEMIDLIST List = MakeIdList(std::string("id\0name", 7));
  Name.uType = STRRET_OFFSET;
  // Offsets count from the start of the list: 2 bytes of count, "id" and its zero byte put "name"
  // at 5. The whole list has 2 + 7 + 2 = 11 bytes, so 200 is outside.
  Name.uOffset = 5;
  EXPECT_EQ(StrRetText(Name, List), "name");
  Name.uOffset = 200;
  EXPECT_EQ(StrRetText(Name, List), "") << "an offset outside the list reads nothing";
  ShellMalloc().Free(List);

  Name.uType = STRRET_CSTR;
  std::string Long(MAX_PATH, 'x');
  std::copy(Long.begin(), Long.end(), Name.cStr);  // no terminator
  // The array is full, so reading has to stop at its end instead of at a zero byte.
  EXPECT_EQ(StrRetText(Name, nullptr).size(), static_cast<size_t>(MAX_PATH));
}

}  // namespace
