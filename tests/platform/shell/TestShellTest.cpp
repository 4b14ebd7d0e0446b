// The namespace that tests make up: it answers as it was told, fails where it was told, and
// counts its objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "platform/testing/TestShell.h"

namespace {

using namespace shell_test;
using platform_detail::TTestShell;
using platform_detail::TTestShellItem;
using platform_detail::TTestShellScope;

// Builds a tree of made-up shell items, puts it in the platform's place with a scope object, and
// reads it back through the ordinary shell calls. Each test first sets up its items, then makes
// the scope, and then walks the folders with the shell_test helpers. One test checks names, order,
// parsing and the count of live objects; the other sets failure flags and checks what the caller
// is left with.
TEST(TestShell, AnswersThroughThePlatformsEntryPoints) {
  TTestShell Shell;
  TTestShellItem* C = Shell.Desktop()->Add("C:", SFGAO_FOLDER | SFGAO_FILESYSTEM);
  C->ParsingName = "/c";
  TTestShellItem* Data = C->Add("Data", SFGAO_FOLDER | SFGAO_FILESYSTEM);
  // The two name kinds make the folder hand out names in different STRRET forms, an offset for
  // Data and a C string for Network, and the reader has to get plain text from both.
  Data->NameKind = STRRET_OFFSET;
  TTestShellItem* Net = Shell.Desktop()->Add("Network", SFGAO_FOLDER);
  Net->ParsingName = "::Network";
  Net->NameKind = STRRET_CSTR;
  // Puts Network ahead of "C:" in the lists expected below, although it was added after it.
  Net->Order = -1;
  Shell.Desktop()->Add("hidden", SFGAO_FOLDER | SFGAO_HIDDEN);
  TTestShellScope InPlace(Shell);
  {
    // The inner block ends the lives of the folder references and id lists before the count is
    // read again. One reference held beyond it would keep LiveObjects above zero.
    TRef<IShellFolder> Desktop;
    ASSERT_EQ(SHGetDesktopFolder(&Desktop.P), S_OK);
    EXPECT_EQ(Names(Desktop.P, SHCONTF_FOLDERS), (std::vector<std::string>{"Network", "C:"}));
    EXPECT_EQ(Names(Desktop.P, Everything), (std::vector<std::string>{"Network", "C:", "hidden"}));
    TRef<IShellFolder> Drive(Bind(Desktop.P, "C:"));
    ASSERT_NE(Drive.P, nullptr);
    TList DataId = Find(Drive.P, "Data");
    // Data has no parsing name of its own, so its full name is its parent's "/c" joined with
    // "Data".
    EXPECT_EQ(NameOf(Drive.P, DataId.P, SHGDN_FORPARSING), "/c/Data");
    TList Parsed;
    ULONG Eaten = 0;
    ASSERT_EQ(Desktop->ParseDisplayName(nullptr, nullptr, Wide("/c/Data").c_str(), &Eaten,
                                        &Parsed.P, nullptr),
              S_OK);
    EXPECT_EQ(Shell.ItemOf(Parsed.P), Data);
    AnsiString Path;
    EXPECT_TRUE(SHGetPathFromIDListA(Parsed.P, Path));
    EXPECT_EQ(Path, "/c/Data");
    EXPECT_GT(Shell.LiveObjects(), 0);
  }
  EXPECT_EQ(Shell.LiveObjects(), 0);
}

TEST(TestShell, FailsTheCallsItWasToldToFail) {
  TTestShell Shell;
  TTestShellItem* A = Shell.Desktop()->Add("A", SFGAO_FOLDER);
  A->FailEnum = true;
  A->FailParsingName = true;
  A->FailAttributes = true;
  TTestShellItem* B = Shell.Desktop()->Add("B", SFGAO_FOLDER);
  B->FailBind = true;
  B->NoExtractor = true;
  TTestShellScope InPlace(Shell);
  TRef<IShellFolder> Desktop;
  ASSERT_EQ(SHGetDesktopFolder(&Desktop.P), S_OK);
  TRef<IShellFolder> OpenA(Bind(Desktop.P, "A"));
  ASSERT_NE(OpenA.P, nullptr);
  IEnumIDList* Enum = nullptr;
  // The flag on A acts on the folder opened from A. The desktop still lists A, so Find works
  // below.
  EXPECT_TRUE(FAILED(OpenA->EnumObjects(nullptr, Everything, &Enum)));
  EXPECT_EQ(A->EnumCount, 0);
  TList AId = Find(Desktop.P, "A");
  EXPECT_EQ(NameOf(Desktop.P, AId.P, SHGDN_INFOLDER), "A");
  EXPECT_EQ(NameOf(Desktop.P, AId.P, SHGDN_FORPARSING), "<failed>");
  // AttributesOf starts with all bits set and ignores the call's result, so a full mask means the
  // failed call left it untouched.
  EXPECT_EQ(AttributesOf(Desktop.P, AId.P), 0xFFFFFFFFu);
  EXPECT_EQ(Bind(Desktop.P, "B"), nullptr);
  TList BId = Find(Desktop.P, "B");
  LPCITEMIDLIST Item = BId.P;
  // Starts non-null, so the check for nullptr proves that the failing call cleared it.
  void* Extractor = &Item;
  EXPECT_TRUE(
      FAILED(Desktop->GetUIObjectOf(nullptr, 1, &Item, IID_IExtractIconA, nullptr, &Extractor)));
  EXPECT_EQ(Extractor, nullptr);

  // Set while the scope is already in place: the flag is looked at when the call is made.
  Shell.FailDesktopFolder = true;
  IShellFolder* None = nullptr;
  EXPECT_TRUE(FAILED(SHGetDesktopFolder(&None)));
  Shell.FailDesktopLocation = true;
  LPITEMIDLIST List = nullptr;
  EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &List)));
  Shell.DesktopDirectory.clear();
  EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOPDIRECTORY, &List)));
}

}  // namespace
