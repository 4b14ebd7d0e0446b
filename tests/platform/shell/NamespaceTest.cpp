// The platform's namespace on a home folder made for each test: what the desktop and the
// folders hold, in which order, with which attributes, names and icons, and how parsing names
// come back to the same objects.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ShlObj.h"
#include "platform/vcl/Graphics.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using namespace shell_test;
using test_support::TTemporaryHome;

// Gives each test a home folder of its own with an empty Desktop in it, and one desktop object to
// question. Tests lay out files through Dir and File, then compare what the namespace reports with
// what they made.
class PlatformNamespace : public testing::Test {
 protected:
  PlatformNamespace() { fs::create_directories(Home + "/Desktop"); }
  ~PlatformNamespace() override {
    // A test may take the owner's rights away; the folder must go all the same.
    std::error_code Ignored;
    // This body runs before FHome is destroyed, so the rights are back when the folder is removed.
    // The error_code overload does not report a failure by throwing, which in a destructor would
    // end the program.
    fs::permissions(Home, fs::perms::owner_all, fs::perm_options::add, Ignored);
  }

  // Makes missing parents too, so "Desktop/folder/inner" needs one call.
  void Dir(const std::string& Path) { fs::create_directories(Home + "/" + Path); }
  // The folder must exist already: the stream makes no folders and fails silently, and the test
  // would then miss its file.
  void File(const std::string& Path) { std::ofstream(Home + "/" + Path) << "x"; }

  // Asks for the desktop at the first call and gives the same pointer afterwards. FDesktop keeps
  // the reference, so callers must not release it. The check is an EXPECT because an ASSERT cannot
  // be used in a function that returns a value.
  IShellFolder* Desktop() {
    if (!FDesktop.P) {
      EXPECT_EQ(SHGetDesktopFolder(&FDesktop.P), S_OK);
    }
    return FDesktop.P;
  }

  // The parsing name of what Path parses to, through the desktop.
  std::string Reparsed(const std::string& Path) {
    TList Parsed;
    ULONG Eaten = 0;
    if (FAILED(Desktop()->ParseDisplayName(nullptr, nullptr, Wide(Path).c_str(), &Eaten, &Parsed.P,
                                           nullptr)))
      return "<not parsed>";
    // Naming undoes parsing here, so an answer equal to Path shows that the path survives both
    // directions.
    return NameOf(Desktop(), Parsed.P, SHGDN_FORPARSING);
  }

  // Must stay above Home, which is initialised from it: members are built in the order of their
  // declaration.
  TTemporaryHome FHome{"gleaner-shell"};
  const std::string Home = FHome.Path();

 private:
  // Declared last and so destroyed first, while the temporary home still exists.
  TRef<IShellFolder> FDesktop;
};

TEST_F(PlatformNamespace, TheDesktopHoldsHomeAndComputerThenItsOwnItemsInAFileManagersOrder) {
  Dir("Desktop/beta");
  Dir("Desktop/Alpha");
  Dir("Desktop/.secret");
  File("Desktop/zeta.txt");
  File("Desktop/Apple.txt");
  File("Desktop/.hidden.txt");
  const DWORD Folders = SHCONTF_FOLDERS;
  const DWORD Files = SHCONTF_NONFOLDERS;
  // The items were made in another order, so this one comes from the namespace. Neither flag asks
  // for hidden items, so the two dot names are absent.
  EXPECT_EQ(
      Names(Desktop(), Folders | Files),
      (std::vector<std::string>{"Home", "Computer", "Alpha", "beta", "Apple.txt", "zeta.txt"}));
  EXPECT_EQ(Names(Desktop(), Folders),
            (std::vector<std::string>{"Home", "Computer", "Alpha", "beta"}));
  // Home and Computer count as folders, so a request for files alone leaves them out.
  EXPECT_EQ(Names(Desktop(), Files), (std::vector<std::string>{"Apple.txt", "zeta.txt"}));
  // The dot names join their own groups: .secret leads the desktop's folders, and .hidden.txt
  // leads the files, after beta.
  EXPECT_EQ(Names(Desktop(), Everything),
            (std::vector<std::string>{"Home", "Computer", ".secret", "Alpha", "beta", ".hidden.txt",
                                      "Apple.txt", "zeta.txt"}));
}

TEST_F(PlatformNamespace, ObjectsHaveTheAttributesOfWhatTheyAre) {
  Dir("Desktop/folder");
  File("Desktop/file.txt");
  Dir("Desktop/.dotfolder");
  // Link targets are relative to the folder that holds the link, so this one leads to
  // Desktop/folder, while "nowhere" leads to nothing.
  fs::create_directory_symlink("folder", Home + "/Desktop/link");
  fs::create_symlink("nowhere", Home + "/Desktop/dangling");
  struct Case {
    const char* Name;
    ULONG Has;
    ULONG HasNot;
  };
  // Every bit in Has must be set and every bit in HasNot clear; a bit in neither column goes
  // unchecked. "folder" is empty and must still report SFGAO_HASSUBFOLDER, so the flag does not
  // prove that there is a subfolder.
  const Case Cases[] = {
      {"Home", SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER,
       SFGAO_HIDDEN},
      {"Computer", SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER, SFGAO_FILESYSTEM},
      {"folder", SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER,
       SFGAO_HIDDEN | SFGAO_LINK},
      {"file.txt", SFGAO_FILESYSTEM | SFGAO_STREAM, SFGAO_FOLDER | SFGAO_HASSUBFOLDER},
      {".dotfolder", SFGAO_FOLDER | SFGAO_HIDDEN, 0},
      {"link", SFGAO_FOLDER | SFGAO_LINK | SFGAO_FILESYSTEM, 0},
      {"dangling", SFGAO_LINK | SFGAO_FILESYSTEM, SFGAO_FOLDER},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TList Id = Find(Desktop(), C.Name);
    ASSERT_NE(Id.P, nullptr);
    const ULONG Mask = AttributesOf(Desktop(), Id.P);
    EXPECT_EQ(Mask & C.Has, C.Has);
    EXPECT_EQ(Mask & C.HasNot, 0u);
  }
  // The desktop itself, asked through its own empty list.
  TList Own(platform_detail::CloneIdList(nullptr));
  EXPECT_EQ(AttributesOf(Desktop(), Own.P) & (SFGAO_FOLDER | SFGAO_FILESYSTEM),
            SFGAO_FOLDER | SFGAO_FILESYSTEM);
}

TEST_F(PlatformNamespace, FoldersBindAndFilesDoNot) {
  Dir("Desktop/folder/inner");
  File("Desktop/file.txt");
  TRef<IShellFolder> Folder(Bind(Desktop(), "folder"));
  ASSERT_NE(Folder.P, nullptr);
  EXPECT_EQ(Names(Folder.P, Everything), (std::vector<std::string>{"inner"}));
  EXPECT_EQ(Bind(Desktop(), "file.txt"), nullptr);

  TRef<IShellFolder> Computer(Bind(Desktop(), "Computer"));
  ASSERT_NE(Computer.P, nullptr);
  // The test prepares no mount table, so it can only require that there is a volume and that the
  // first one is the root.
  const auto Volumes = Ids(Computer.P, SHCONTF_FOLDERS);
  ASSERT_FALSE(Volumes.empty());
  EXPECT_EQ(NameOf(Computer.P, Volumes[0].P, SHGDN_FORPARSING), "/") << "the root comes first";
  EXPECT_TRUE(Names(Computer.P, SHCONTF_NONFOLDERS).empty());

  // Ids of several levels bind in one call.
  TList Deep;
  ULONG Eaten = 0;
  ASSERT_EQ(Desktop()->ParseDisplayName(nullptr, nullptr, Wide(Home + "/Desktop/folder").c_str(),
                                        &Eaten, &Deep.P, nullptr),
            S_OK);
  EXPECT_EQ(Eaten, (Home + "/Desktop/folder").size());
  TRef<IShellFolder> Again;
  ASSERT_EQ(Desktop()->BindToObject(Deep.P, nullptr, IID_IShellFolder, Again.Out()), S_OK);
  // Seeing "inner" proves that the bind went down to the last id and did not stop at a level
  // above.
  EXPECT_EQ(Names(Again.P, Everything), (std::vector<std::string>{"inner"}));
}

TEST_F(PlatformNamespace, DisplayNamesForTheFolderForParsingAndForShowing) {
  Dir("Desktop/Alpha");
  TList Alpha = Find(Desktop(), "Alpha");
  EXPECT_EQ(NameOf(Desktop(), Alpha.P, SHGDN_NORMAL), "Alpha");
  EXPECT_EQ(NameOf(Desktop(), Alpha.P, SHGDN_INFOLDER), "Alpha");
  EXPECT_EQ(NameOf(Desktop(), Alpha.P, SHGDN_FORPARSING), Home + "/Desktop/Alpha");
  // With SHGDN_INFOLDER the parsing name is relative to the folder asked, so the path before
  // "Alpha" falls away.
  EXPECT_EQ(NameOf(Desktop(), Alpha.P, SHGDN_FORPARSING | SHGDN_INFOLDER), "Alpha");
  TList HomeId = Find(Desktop(), "Home");
  EXPECT_EQ(NameOf(Desktop(), HomeId.P, SHGDN_FORPARSING), Home);
  TList Computer = Find(Desktop(), "Computer");
  // Computer has no path in the file system, so its parsing name is a "::" name, which
  // ParseDisplayName accepts as well.
  EXPECT_EQ(NameOf(Desktop(), Computer.P, SHGDN_FORPARSING), "::Computer");
  TList Own(platform_detail::CloneIdList(nullptr));
  EXPECT_EQ(NameOf(Desktop(), Own.P, SHGDN_NORMAL), "Desktop");
  EXPECT_EQ(NameOf(Desktop(), Own.P, SHGDN_FORPARSING), Home + "/Desktop");
}

TEST_F(PlatformNamespace, ParsingNamesComeBackToTheirObjects) {
  Dir("Desktop/Alpha");
  Dir("Documents/letters");
  // Each entry is already in the form that naming gives back, so the loop can expect its input
  // unchanged.
  const std::string Paths[] = {Home, Home + "/Documents/letters",        Home + "/Desktop/Alpha",
                               "/",  fs::temp_directory_path().string(), "::Computer"};
  for (const std::string& Path : Paths) {
    SCOPED_TRACE(Path);
    EXPECT_EQ(Reparsed(Path), Path);
  }
  // One object has one parsing name: the "..", the doubled slash and the slash at the end all
  // disappear.
  EXPECT_EQ(Reparsed(Home + "/Documents/../Documents//letters/"), Home + "/Documents/letters");
  // Parsing looks at the disk: a well-formed path to nothing is refused.
  EXPECT_EQ(Reparsed(Home + "/no such folder"), "<not parsed>");
  EXPECT_EQ(Reparsed("::Nothing"), "<not parsed>");

  // A relative name names one of the desktop's own items, the same object that it enumerates.
  TList Parsed;
  ULONG Eaten = 0;
  ASSERT_EQ(Desktop()->ParseDisplayName(nullptr, nullptr, Wide("Alpha").c_str(), &Eaten, &Parsed.P,
                                        nullptr),
            S_OK);
  TList Enumerated = Find(Desktop(), "Alpha");
  // CompareIDs puts the order into the low 16 bits of its HRESULT. The mask drops the status bits
  // above them, and 0 means the same object.
  EXPECT_EQ(Desktop()->CompareIDs(0, Parsed.P, Enumerated.P) & 0xFFFF, 0);
  // The empty name is the desktop itself.
  TList Itself;
  ASSERT_EQ(Desktop()->ParseDisplayName(nullptr, nullptr, u"", &Eaten, &Itself.P, nullptr), S_OK);
  EXPECT_TRUE(platform_detail::IdListEmpty(Itself.P));
}

TEST_F(PlatformNamespace, PathsUnderTheHomeFolderGoThroughHomeAndOthersThroughTheirVolume) {
  Dir("Documents");
  TList InHome;
  TList Root;
  ULONG Eaten = 0;
  ASSERT_EQ(Desktop()->ParseDisplayName(nullptr, nullptr, Wide(Home + "/Documents").c_str(), &Eaten,
                                        &InHome.P, nullptr),
            S_OK);
  ASSERT_EQ(Desktop()->ParseDisplayName(nullptr, nullptr, u"/", &Eaten, &Root.P, nullptr), S_OK);
  // The two ids are Home and Documents; for "/" they are Computer and the root volume.
  ASSERT_EQ(platform_detail::IdCount(InHome.P), 2);
  ASSERT_EQ(platform_detail::IdCount(Root.P), 2);
  // Keeps the first id only, so that the name asked for below is that of the object directly on
  // the desktop.
  TList HomeId(platform_detail::CloneIdList(InHome.P, 1));
  TList ComputerId(platform_detail::CloneIdList(Root.P, 1));
  EXPECT_EQ(NameOf(Desktop(), HomeId.P, SHGDN_NORMAL), "Home");
  EXPECT_EQ(NameOf(Desktop(), ComputerId.P, SHGDN_NORMAL), "Computer");
  // The root volume's label depends on the machine, so any name will do as long as there is one.
  EXPECT_NE(NameOf(Desktop(), Root.P, SHGDN_NORMAL), "<failed>");
}

TEST_F(PlatformNamespace, TheDesktopFolderIsTheOneTheUserDirsFileNames) {
  // Asks for the location afresh at each call, so the second call can see the user-dirs file
  // written in between.
  const auto DesktopPath = [] {
    LPITEMIDLIST Location = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOPDIRECTORY, &Location)))
      return std::string("<failed>");
    TList Owned(Location);
    AnsiString Path;
    EXPECT_TRUE(SHGetPathFromIDListA(Location, Path));
    return Path;
  };
  // Without a user-dirs file the answer falls back to Desktop in the home folder.
  EXPECT_EQ(DesktopPath(), Home + "/Desktop");

  Dir(".config");
  Dir("Schreibtisch/Brief");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the next question. The reader has to expand $HOME and pass over the comment and the
  // music entry.
  std::ofstream(Home + "/.config/user-dirs.dirs")
      << "# written by a test\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_MUSIC_DIR=\"$HOME/\"\n";
  EXPECT_EQ(DesktopPath(), Home + "/Schreibtisch");
  TRef<IShellFolder> Fresh;
  // Asks for a new object instead of calling Desktop(), which would keep the pointer from its
  // first use.
  ASSERT_EQ(SHGetDesktopFolder(&Fresh.P), S_OK);
  EXPECT_EQ(Names(Fresh.P, Everything), (std::vector<std::string>{"Home", "Computer", "Brief"}));

  // The computer is not in the file system; the desktop itself is.
  LPITEMIDLIST Location = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &Location), S_OK);
  TList Drives(Location);
  // The old text shows that a failing call empties the string and does not leave it as it was.
  AnsiString Path = "stale";
  EXPECT_FALSE(SHGetPathFromIDListA(Drives.P, Path));
  EXPECT_EQ(Path, "");
  // CSIDL_DESKTOP is the root of the namespace and CSIDL_DESKTOPDIRECTORY the folder on disk; both
  // must lead to the same path. Location can be reused because Drives already holds the previous
  // list.
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &Location), S_OK);
  TList Root(Location);
  EXPECT_TRUE(SHGetPathFromIDListA(Root.P, Path));
  EXPECT_EQ(Path, Home + "/Schreibtisch");
}

TEST_F(PlatformNamespace, AFolderThatIsGoneEnumeratesAsEmpty) {
  Dir("Desktop/gone/inner");
  // Bound before the folder is removed, since the case at hand is an object that outlives its
  // folder.
  TRef<IShellFolder> Gone(Bind(Desktop(), "gone"));
  ASSERT_NE(Gone.P, nullptr);
  fs::remove_all(Home + "/Desktop/gone");
  TRef<IEnumIDList> Enum;
  ASSERT_EQ(Gone->EnumObjects(nullptr, Everything, &Enum.P), S_OK);
  LPITEMIDLIST Id = nullptr;
  // Starts at 7 so that the 0 below proves that Next wrote the count. S_FALSE means that fewer
  // items came than were asked for.
  ULONG Fetched = 7;
  EXPECT_EQ(Enum->Next(1, &Id, &Fetched), S_FALSE);
  EXPECT_EQ(Fetched, 0u);
}

// A folder that may not be read cannot be enumerated, and says so, so that whoever asked may
// try again once it can be read; a folder beside it that may be read is read as usual.
TEST_F(PlatformNamespace, AFolderThatMayNotBeReadCannotBeEnumerated) {
  Dir("Desktop/locked/inner");
  Dir("Desktop/open/inner");
  // Only the locked folder's own bits keep a user who is not its owner out.
  fs::permissions(Home, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(Home + "/Desktop/locked", fs::perms::none);
  // Both folders are bound before the identity changes, so the refusal below can only come from
  // enumerating.
  TRef<IShellFolder> Locked(Bind(Desktop(), "locked"));
  TRef<IShellFolder> Open(Bind(Desktop(), "open"));
  ASSERT_NE(Locked.P, nullptr);
  ASSERT_NE(Open.P, nullptr);
  {
    // Root reads a folder whatever its permission bits say, so the bits are tested under another
    // identity, for the length of this block.
    test_support::TFilesAsNobody AsNobody;
    if (!AsNobody.Bound()) GTEST_SKIP() << "the file-system identity cannot be changed here";
    EXPECT_EQ(Names(Open.P, Everything), std::vector<std::string>{"inner"});
    TRef<IEnumIDList> Enum;
    EXPECT_EQ(Locked->EnumObjects(nullptr, Everything, &Enum.P), E_ACCESSDENIED);
    EXPECT_EQ(Enum.P, nullptr);
  }
  // Outside the block, because only the owner or root may change the bits. The same Locked object
  // is then asked again, which shows that it does not remember the refusal.
  fs::permissions(Home + "/Desktop/locked", fs::perms::owner_all);
  EXPECT_EQ(Names(Locked.P, Everything), std::vector<std::string>{"inner"}) << "tried again";
}

TEST_F(PlatformNamespace, ALoopOfSymbolicLinksIsReadOneLevelAtATime) {
  Dir("Desktop/loop");
  // From Desktop/loop the target ".." is Desktop, so up/loop leads back to the same folder. The
  // link "self" points to itself and never resolves.
  fs::create_directory_symlink("..", Home + "/Desktop/loop/up");
  fs::create_symlink("self", Home + "/Desktop/loop/self");
  TRef<IShellFolder> Level(Bind(Desktop(), "loop"));
  ASSERT_NE(Level.P, nullptr);
  EXPECT_EQ(Names(Level.P, SHCONTF_NONFOLDERS), (std::vector<std::string>{"self"}));
  // up/loop/up/loop/... level after level (the system resolves at most 40 links in a path).
  for (int I = 0; I < 30 && Level.P; ++I) {
    // Each round adds "up/loop" to the path, which holds one more link: 30 after the last round,
    // below the limit of 40.
    TRef<IShellFolder> Up(Bind(Level.P, "up"));
    ASSERT_NE(Up.P, nullptr);
    IShellFolder* Next = Bind(Up.P, "loop");
    ASSERT_NE(Next, nullptr);
    // Level.P is replaced by hand, so the old reference has to be released here; Level then owns
    // Next.
    Level.P->Release();
    Level.P = Next;
  }
  TList Self = Find(Level.P, "self");
  EXPECT_EQ(AttributesOf(Level.P, Self.P) & SFGAO_FOLDER, 0u);
}

TEST_F(PlatformNamespace, NamesThatAreNotUtf8SurviveTheRoundTrip) {
  // The byte E9 opens a three-byte sequence in UTF-8, and nothing follows it, so the name is not
  // valid UTF-8.
  const std::string Latin1 = "caf\xE9";
  Dir("Desktop/" + Latin1);
  TList Id = Find(Desktop(), Latin1);
  ASSERT_NE(Id.P, nullptr);
  const std::string Path = NameOf(Desktop(), Id.P, SHGDN_FORPARSING);
  EXPECT_EQ(Path, Home + "/Desktop/" + Latin1);
  EXPECT_EQ(Reparsed(Path), Path);
  TList Parsed;
  ULONG Eaten = 0;
  ASSERT_EQ(Desktop()->ParseDisplayName(nullptr, nullptr, Wide(Latin1).c_str(), &Eaten, &Parsed.P,
                                        nullptr),
            S_OK);
  // The raw byte has now passed through the wide form. Had it been lost or replaced there, parsing
  // would not have found this folder.
  EXPECT_EQ(Desktop()->CompareIDs(0, Parsed.P, Id.P) & 0xFFFF, 0);
}

TEST_F(PlatformNamespace, ComparisonPutsFoldersFirstAndTellsEveryTwoNamesApart) {
  Dir("Desktop/b");
  // Differs from the folder above only in case, so a comparison that ignores case would take the
  // two for one object.
  Dir("Desktop/B");
  File("Desktop/a");
  TList Lower = Find(Desktop(), "b");
  TList Upper = Find(Desktop(), "B");
  TList File = Find(Desktop(), "a");
  TList HomeId = Find(Desktop(), "Home");
  auto Order = [this](const TList& X, const TList& Y) {
    // The cast to short gives the 16 bits their sign back: 0xFFFF becomes -1, where the plain
    // masked value would be 65535 and never below zero.
    return static_cast<short>(Desktop()->CompareIDs(0, X.P, Y.P) & 0xFFFF);
  };
  EXPECT_NE(Order(Lower, Upper), 0);
  // Which of the two comes first is left open, but swapping them must swap the sign, or sorting
  // would have no fixed result.
  EXPECT_EQ(Order(Lower, Upper), -Order(Upper, Lower));
  // By name alone "a" would come before "b", so it is the kind that decides here.
  EXPECT_LT(Order(Lower, File), 0) << "folders before files";
  EXPECT_LT(Order(HomeId, Lower), 0) << "special objects first";
  EXPECT_EQ(Order(Lower, Lower), 0);
}

TEST_F(PlatformNamespace, IconsAreNamedByTheThemeAndExtractedAtTheAskedSizes) {
  Dir("Desktop/folder");
  File("Desktop/notes.txt");
  struct Case {
    const char* Object;
    const char* Normal;
    const char* Open;
  };
  const Case Cases[] = {{"folder", "folder", "folder-open"},
                        {"Home", "user-home", "user-home"},
                        {"Computer", "computer", "computer"}};
  // The buffer is zeroed and offered as 255 of its 256 bytes, so the last byte stays zero and the
  // text always ends inside it.
  const auto Location = [](IExtractIconA* Extractor, UINT Flags, int& Index, UINT& Out) {
    char File[256] = {};
    return SUCCEEDED(Extractor->GetIconLocation(Flags, File, 255, &Index, &Out))
               ? std::string(File)
               : std::string("<failed>");
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Object);
    TList Id = Find(Desktop(), C.Object);
    LPCITEMIDLIST Item = Id.P;
    TRef<IExtractIconA> Extractor;
    ASSERT_EQ(
        Desktop()->GetUIObjectOf(nullptr, 1, &Item, IID_IExtractIconA, nullptr, Extractor.Out()),
        S_OK);
    // A negative start makes the check for Index >= 0 prove that the call wrote it.
    int Index = -5;
    UINT Flags = 0;
    EXPECT_EQ(Location(Extractor.P, GIL_FORSHELL, Index, Flags), C.Normal);
    // The flag says that the location is no file to open, so the icon has to be obtained through
    // Extract.
    EXPECT_TRUE(Flags & GIL_NOTFILENAME);
    EXPECT_GE(Index, 0);
    EXPECT_EQ(Location(Extractor.P, GIL_OPENICON, Index, Flags), C.Open);

    // The counter runs on across objects, so only its growth by one is compared.
    const int Before = platform_detail::ShellIconExtractions();
    HICON Large = nullptr;
    HICON Small = nullptr;
    // The last argument packs both sizes: the low word 0x0020 is 32 for the large icon, the high
    // word 0x0010 is 16 for the small one.
    Extractor->Extract(C.Normal, static_cast<UINT>(Index), &Large, &Small, 0x00100020);
    EXPECT_EQ(platform_detail::ShellIconExtractions(), Before + 1);
    TIcon LargeIcon;
    TIcon SmallIcon;
    LargeIcon.SetHandle(Large);
    SmallIcon.SetHandle(Small);
    EXPECT_EQ(SmallIcon.Width(), 16);
    EXPECT_EQ(SmallIcon.Height(), 16);
    EXPECT_EQ(LargeIcon.Width(), 32);
  }
  TList Notes = Find(Desktop(), "notes.txt");
  LPCITEMIDLIST Item = Notes.P;
  TRef<IExtractIconA> Extractor;
  ASSERT_EQ(
      Desktop()->GetUIObjectOf(nullptr, 1, &Item, IID_IExtractIconA, nullptr, Extractor.Out()),
      S_OK);
  int Index = 0;
  UINT Flags = 0;
  EXPECT_EQ(Location(Extractor.P, GIL_FORSHELL, Index, Flags), "text-plain");
  // A name the theme does not know still gives the standard icon of its kind.
  HICON Large = nullptr;
  HICON Small = nullptr;
  Extractor->Extract("no-such-icon-anywhere", static_cast<UINT>(Index), &Large, &Small, 0x00100020);
  TIcon Fallback;
  Fallback.SetHandle(Small);
  EXPECT_FALSE(Fallback.Empty());
  // Large was given to no TIcon and has to be destroyed by hand, while Small went to Fallback.
  DestroyIcon(Large);
  // A location that does not fit the buffer is refused, not cut.
  char Tiny[4];
  // "text-plain" needs 11 bytes with its zero, and Tiny has 4.
  EXPECT_TRUE(FAILED(Extractor->GetIconLocation(GIL_FORSHELL, Tiny, sizeof Tiny, &Index, &Flags)));
}

TEST_F(PlatformNamespace, VolumesComeFromTheMountTableNamedByTheirLabels) {
  Dir("dev");
  for (const char* Device : {"sda1", "sdb1", "sdc1"}) File(std::string("dev/") + Device);
  Dir("labels");
  // A label is the name of a link that points to the device, so a volume's label is found by
  // matching the link's target with the device in the mount table.
  fs::create_symlink(Home + "/dev/sda1", Home + "/labels/rootfs");
  // The link's name holds the four characters \x20 where the label has a space, and the reader
  // must decode them.
  fs::create_symlink(Home + "/dev/sdb1", Home + "/labels/MY\\x20STICK");
  Dir("usb stick");
  Dir("net");
  Dir("ram");
  File("plain-file");
  // Of seven rows three remain: the root, the stick and the network folder. The proc, /boot and
  // tmpfs rows drop out, as does the one mounted on a plain file. The stick's path has its space
  // written as \040, the mount table's octal escape.
  std::ofstream(Home + "/mounts") << Home << "/dev/sda1 / ext4 rw 0 0\n"
                                  << "proc /proc proc rw 0 0\n"
                                  << Home << "/dev/sdc1 /boot ext4 rw 0 0\n"
                                  << Home << "/dev/sdb1 " << Home << "/usb\\040stick vfat rw 0 0\n"
                                  << "tmpfs " << Home << "/ram tmpfs rw 0 0\n"
                                  << "server:/export " << Home << "/net nfs4 rw 0 0\n"
                                  << Home << "/dev/sdc1 " << Home << "/plain-file ext4 rw 0 0\n";
  const auto Volumes = platform_detail::ReadShellVolumes(Home + "/mounts", Home + "/labels", Home);
  ASSERT_EQ(Volumes.size(), 3u);
  EXPECT_EQ(Volumes[0].MountPoint, "/");
  EXPECT_EQ(Volumes[0].Label, "rootfs");
  EXPECT_EQ(Volumes[1].MountPoint, Home + "/usb stick");
  EXPECT_EQ(Volumes[1].Label, "MY STICK");
  EXPECT_FALSE(Volumes[1].Remote);
  EXPECT_EQ(Volumes[2].MountPoint, Home + "/net");
  // No link names a label for the server's export, so the last part of the mount point serves as
  // the name.
  EXPECT_EQ(Volumes[2].Label, "net");
  EXPECT_TRUE(Volumes[2].Remote);

  // A missing table still yields the root. No device is known for it, so the "rootfs" link cannot
  // be matched and the general name is used.
  const auto Bare = platform_detail::ReadShellVolumes(Home + "/no-table", Home + "/labels", Home);
  ASSERT_EQ(Bare.size(), 1u);
  EXPECT_EQ(Bare[0].Label, "File System");
}

}  // namespace
