// The folder tree over the platform's own namespace, on a home folder made for each test: the
// selection as a path and back, the desktop folder and its neighbours, drops, drive names, and
// paths and names that a byte-limited or UTF-8-only design would lose.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/DirectoryTreeView.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/vcl/Forms.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using test_support::TTemporaryHome;

// Fixture that runs the tree against real folders. The folders are made in the constructor, so
// they exist before Make() reads them. Member order matters: FHome must come before Home, whose
// initializer reads FHome.Path(), and the destructor body deletes Tree while Form still exists.
class ShellTree : public testing::Test {
 protected:
  ShellTree() {
    // "Desktop" and "DesktopOld" both hold a "notes" folder, so a path test that compares leading
    // characters alone would confuse the two branches.
    for (const char* Dir : {"Desktop/notes", "DesktopOld/notes", "Documents/letters/2024"})
      fs::create_directories(Home + "/" + Dir);
    std::ofstream(Home + "/Documents/file.txt") << "x";
  }
  ~ShellTree() override { delete Tree; }

  // HandleNeeded() makes the window, and that fills the tree. A test that needs further folders or
  // settings on disk has to create them before calling this.
  TDirectoryTreeView* Make() {
    Tree = new TDirectoryTreeView(&Form);
    Tree->SetParent(&Form);
    Tree->SetBounds(0, 0, 300, 400);
    Tree->HandleNeeded();
    return Tree;
  }

  TTreeNode* Root() const { return Tree->Items()->Item(0); }
  // Looks at direct children by exact label and does not expand Parent, so a folder that has not
  // been read yet gives null just as a missing one does.
  TTreeNode* ChildOf(TTreeNode* Parent, const std::string& Text) const {
    for (TTreeNode* N = Parent->GetFirstChild(); N; N = N->GetNextSibling())
      if (N->Text() == Text) return N;
    return nullptr;
  }

  TTemporaryHome FHome{"gleaner-tree"};
  const std::string Home = FHome.Path();
  TForm Form{nullptr};
  TDirectoryTreeView* Tree = nullptr;
};

TEST_F(ShellTree, TheRootIsTheDesktopWithHomeOpenBelowIt) {
  Make();
  EXPECT_EQ(Root()->Text(), "Desktop");
  // The assertion stops the test before Item(2) is reached on a shorter list; a lower bound is
  // used because further objects may follow the three checked here.
  ASSERT_GE(Root()->Count(), 3);
  EXPECT_EQ(Root()->Item(0)->Text(), "Home");
  EXPECT_EQ(Root()->Item(1)->Text(), "Computer");
  EXPECT_EQ(Root()->Item(2)->Text(), "notes");
  EXPECT_TRUE(Root()->Item(0)->Expanded());
  std::vector<std::string> InHome;
  for (TTreeNode* N = Root()->Item(0)->GetFirstChild(); N; N = N->GetNextSibling())
    InHome.push_back(N->Text());
  EXPECT_EQ(InHome, (std::vector<std::string>{"Desktop", "DesktopOld", "Documents"}));

  Tree->SetSelected(Root());
  EXPECT_EQ(Tree->GetDirectory(), Home + "/Desktop") << "in its own letter case";
}

TEST_F(ShellTree, GetDirectoryAndSetDirectoryComeBackToTheSameFolder) {
  // The temporary directory has to stay last: the final check, that a file path leaves the
  // selection alone, expects the folder chosen by the last round of the loop.
  const std::string Paths[] = {Home,
                               Home + "/Documents",
                               Home + "/Documents/letters/2024",
                               Home + "/Desktop",
                               Home + "/DesktopOld/notes",
                               "/",
                               fs::temp_directory_path().string()};
  Make();
  for (const std::string& Path : Paths) {
    SCOPED_TRACE(Path);
    Tree->SetDirectory(Path);
    EXPECT_EQ(Tree->GetDirectory(), Path);
    const AnsiString Chosen = Tree->GetDirectory();
    // Moving to the root first makes the second SetDirectory() do real work; otherwise the
    // selection would already stand on the expected folder.
    Tree->SetSelected(Root());
    Tree->SetDirectory(Chosen);
    EXPECT_EQ(Tree->GetDirectory(), Path);
  }
  // A file is no folder of the tree: the selection stays.
  Tree->SetDirectory(Home + "/Documents/file.txt");
  EXPECT_EQ(Tree->GetDirectory(), fs::temp_directory_path().string());
}

TEST_F(ShellTree, AFolderInTheDesktopFolderIsTheRootsOwnChild) {
  Make();
  Tree->SetDirectory(Home + "/Desktop/notes");
  ASSERT_NE(Tree->Selected(), nullptr);
  // The same folder can be reached through Home > Desktop > notes and as the root's own child; a
  // path must resolve to the second.
  EXPECT_EQ(Tree->Selected()->Parent(), Root());
  EXPECT_EQ(Tree->GetDirectory(), Home + "/Desktop/notes");
  TTreeNode* DesktopInHome = ChildOf(Root()->Item(0), "Desktop");
  ASSERT_NE(DesktopInHome, nullptr);
  EXPECT_FALSE(DesktopInHome->Expanded()) << "its branch in the home folder is not walked";

  // Chosen in the home folder's branch, it comes back as the root's own after a rebuild.
  DesktopInHome->Expand(false);
  // ChildOf() sees children that have been read, hence the Expand() just before. This selects the
  // other node of the same folder, whose position is lost in the rebuild because only its path
  // leads back.
  Tree->SetSelected(ChildOf(DesktopInHome, "notes"));
  Tree->Rebuild();
  ASSERT_NE(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->Selected()->Parent(), Root());
}

TEST_F(ShellTree, AFolderBesideTheDesktopFolderWithALongerNameCanBeSelected) {
  Make();
  // "DesktopOld/notes" begins with the characters of the desktop folder's path, so the match has
  // to end at a separator to keep it out of the root's branch.
  Tree->SetDirectory(Home + "/DesktopOld/notes");
  ASSERT_NE(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->Selected()->Parent()->Text(), "DesktopOld");
  EXPECT_EQ(Tree->GetDirectory(), Home + "/DesktopOld/notes");
  Tree->SetDirectory(Home + "/Desktop");
  // The exact desktop path gives the root, not the node "Desktop" inside the home folder.
  EXPECT_EQ(Tree->Selected(), Root());
}

TEST_F(ShellTree, TheDesktopFolderIsTheOneTheUserChose) {
  fs::create_directories(Home + "/.config");
  fs::create_directories(Home + "/Bureau/lettres");
  // Written before Make(), since the desktop folder is looked up while the tree is set up.
  // $HOME/Bureau is expected to come back as Home + "/Bureau".
  std::ofstream(Home + "/.config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
  Make();
  Tree->SetSelected(Root());
  EXPECT_EQ(Tree->GetDirectory(), Home + "/Bureau");
  EXPECT_NE(ChildOf(Root(), "lettres"), nullptr);
  Tree->SetDirectory(Home + "/Bureau/lettres");
  EXPECT_EQ(Tree->Selected()->Parent(), Root());
}

TEST_F(ShellTree, OnlyObjectsOfTheFileSystemTakeADrop) {
  Make();
  EXPECT_FALSE(Tree->CanAcceptDrop());
  Tree->SetDropTarget(ChildOf(Root(), "Computer"));
  EXPECT_FALSE(Tree->CanAcceptDrop());
  // A target that refuses the drop still reports its parsing name, so a path that is not empty
  // does not mean a drop is possible.
  EXPECT_EQ(Tree->GetDropTargetPath(), "::Computer");
  Tree->SetDropTarget(ChildOf(Root(), "Home"));
  EXPECT_TRUE(Tree->CanAcceptDrop());
  EXPECT_EQ(Tree->GetDropTargetPath(), Home);
  Tree->SetDropTarget(Root());
  EXPECT_TRUE(Tree->CanAcceptDrop());
}

TEST_F(ShellTree, TheFileSystemRootIsNamedAsTheComputerShowsIt) {
  Make();
  // The label of "/" depends on the machine, so it is compared with the first node below Computer
  // instead of a fixed text.
  const AnsiString Name = Tree->GetFancyDriveName("/");
  EXPECT_FALSE(Name.empty());
  TTreeNode* Computer = ChildOf(Root(), "Computer");
  ASSERT_NE(Computer, nullptr);
  Computer->Expand(false);
  ASSERT_GT(Computer->Count(), 0);
  EXPECT_EQ(Computer->Item(0)->Text(), Name);
  EXPECT_EQ(Tree->GetFancyDriveName(Home), "Home");
  EXPECT_EQ(Tree->GetFancyDriveName(Home + "/Documents"), "Documents");
  EXPECT_EQ(Tree->GetFancyDriveName(Home + "/nowhere"), "");
  // Objects outside the file system are not selected unless allowed.
  Tree->SetSelected(Computer);
  EXPECT_NE(Tree->Selected(), Computer);
  Tree->SetNonFileSysEnabled(true);
  Tree->SetSelected(Computer);
  EXPECT_EQ(Tree->GetDirectory(), "::Computer");
  // Leaves Computer first, so that the parsing name has to bring the selection back to the same
  // node.
  Tree->SetSelected(Root());
  Tree->SetDirectory("::Computer");
  EXPECT_EQ(Tree->Selected(), Computer);
}

TEST_F(ShellTree, PathsLongerThan260BytesKeepEveryByte) {
  std::string Path = Home;
  // Each round adds 101 bytes, a slash and 100 letters, so three rounds give 303 bytes on top of
  // Home while each single name stays at 100. create_directory() makes one level, so the parent
  // has to come first.
  for (char Letter : {'a', 'b', 'c'}) {
    Path += "/" + std::string(100, Letter);
    fs::create_directory(Path);
  }
  ASSERT_GT(Path.size(), 300u);
  Make();
  Tree->SetDirectory(Path);
  ASSERT_NE(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->GetDirectory(), Path);
  EXPECT_EQ(Tree->Selected()->Text(), std::string(100, 'c'));
}

TEST_F(ShellTree, NamesThatAreNotUtf8ComeBackAsTheyAre) {
  // The byte E9 opens a three-byte sequence in UTF-8, but an "s" follows it here, so this name
  // cannot be decoded as UTF-8 and must pass through as raw bytes.
  const std::string Latin1 = "R\xE9sum\xE9s";
  fs::create_directories(Home + "/Documents/" + Latin1 + "/inner");
  Make();
  Tree->SetDirectory(Home + "/Documents/" + Latin1 + "/inner");
  ASSERT_NE(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->GetDirectory(), Home + "/Documents/" + Latin1 + "/inner");
  EXPECT_EQ(Tree->Selected()->Parent()->Text(), Latin1);
}

TEST_F(ShellTree, HiddenFoldersAppearWithShowHiddenAndTheSelectionStays) {
  fs::create_directories(Home + "/.cache/inner");
  Make();
  Tree->SetDirectory(Home + "/Documents/letters");
  EXPECT_EQ(ChildOf(Root()->Item(0), ".cache"), nullptr);
  // Changing the setting rebuilds the tree, so node pointers taken earlier must not be used
  // afterwards; the lookup below starts from Root() again.
  Tree->SetShowHidden(true);
  EXPECT_NE(ChildOf(Root()->Item(0), ".cache"), nullptr);
  EXPECT_EQ(Tree->GetDirectory(), Home + "/Documents/letters");
  Tree->SetDirectory(Home + "/.cache/inner");
  EXPECT_EQ(Tree->GetDirectory(), Home + "/.cache/inner");
}

// A folder the user may not read keeps its button when it is opened, and is read when it is
// opened again once the user may read it.
TEST_F(ShellTree, AFolderThatMayNotBeReadKeepsItsButtonAndIsReadOnceItMayBe) {
  fs::create_directories(Home + "/Locked/inner");
  // Another identity needs execute permission on the home folder to reach Locked at all; without
  // it the test would fail on the way there and not on Locked itself.
  fs::permissions(Home, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(Home + "/Locked", fs::perms::none);
  Make();
  TTreeNode* Locked = ChildOf(Root()->Item(0), "Locked");
  ASSERT_NE(Locked, nullptr);
  {
    test_support::TFilesAsNobody AsNobody;
    if (!AsNobody.Bound()) GTEST_SKIP() << "the file-system identity cannot be changed here";
    Locked->Expand(false);
    EXPECT_EQ(Locked->Count(), 0);
    EXPECT_TRUE(Locked->HasChildren()) << "the button stays";
    EXPECT_FALSE(Locked->Expanded());
    // The second try shows that a failed read was not remembered as an empty folder, which would
    // have taken the button away.
    Locked->Expand(false);
    EXPECT_EQ(Locked->Count(), 0);
    EXPECT_TRUE(Locked->HasChildren());
  }
  fs::permissions(Home + "/Locked", fs::perms::owner_all);
  // The same node is expanded without a rebuild, so the read has to be tried again on demand.
  Locked->Expand(false);
  ASSERT_EQ(Locked->Count(), 1);
  EXPECT_EQ(Locked->Item(0)->Text(), "inner");
  EXPECT_TRUE(Locked->Expanded());
}

TEST_F(ShellTree, EachKindOfIconIsExtractedOnceAndNothingIsLeftAllocated) {
  for (int I = 0; I < 20; ++I) fs::create_directory(Home + "/Documents/f" + std::to_string(I));
  const int Before = platform_detail::ShellIconExtractions();
  const int BlocksBefore = platform_detail::ShellAllocatorBlocks();
  Make();
  Tree->SetDirectory(Home + "/Documents");
  Tree->Selected()->Expand(false);
  const int Filled = platform_detail::ShellIconExtractions() - Before;
  // The root, its 3 children, the 3 folders in the home folder, and "letters" with the 20 new
  // folders below Documents make 28 nodes, so an icon extracted for each node would go far past
  // the limit of 8 below.
  EXPECT_GE(Tree->Items()->Count(), 25);
  // Desktop, home, computer, folder and open folder (and the special folders of user-dirs).
  EXPECT_LE(Filled, 8);
  EXPECT_GT(platform_detail::ShellAllocatorBlocks(), BlocksBefore + 20);
  delete Tree;
  // Cleared so that the fixture's destructor does not delete the tree a second time. The tree must
  // be gone before the blocks are counted, because its nodes hold id lists.
  Tree = nullptr;
  EXPECT_EQ(platform_detail::ShellAllocatorBlocks(), BlocksBefore);
}

}  // namespace
