// The folder tree over a namespace made up for each test: what it shows, how it reads and
// orders it, how the selection and the paths behave, what each failing shell call does, the
// icon cache, and that every id list and every shell object is given back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/DirectoryTreeView.h"
#include "platform/classes/Streaming.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/shell/TestShell.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestHooks.h"

namespace {

using platform_detail::ShellAllocatorBlocks;
using platform_detail::TTestShell;
using platform_detail::TTestShellItem;
using platform_detail::TTestShellScope;

// SFGAO_HASSUBFOLDER is part of the set even for folders that turn out empty, such as Deep, so
// they start with a button until they are read.
constexpr SFGAOF FsFolder =
    SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;

// The tree with its shared state and inner steps in reach.
class TProbeTree : public TDirectoryTreeView {
 public:
  using TDirectoryTreeView::TDirectoryTreeView;
  // The count is that of the owners of the weakly held shared state, so it drops to 0 once the
  // last tree is gone.
  static int Users() { return static_cast<int>(SharedState.use_count()); }
  // The local owner ends with this call, so the raw pointer returned is valid only as long as some
  // tree keeps the shared state alive.
  static TImageList* SharedImages() {
    const auto Shared = SharedState.lock();
    return Shared ? Shared->ImageList.get() : nullptr;
  }
  static AnsiString Desktop() {
    const auto Shared = SharedState.lock();
    return Shared ? Shared->DesktopPath : AnsiString();
  }
  // -1 means there is no shared state at all, which keeps it apart from 0, an existing cache that
  // is empty.
  static int CacheEntries() {
    const auto Shared = SharedState.lock();
    return Shared ? Shared->IconCache->Count() : -1;
  }
  std::uint32_t AttrMask() const { return FAttrMask; }
  using TCustomTreeView::Images;
  using TDirectoryTreeView::RecreateWndSafe;
};

// The cast is unchecked: it relies on the tree storing a TTreeItemData with the node, as it does
// for shell objects and simple nodes alike.
const TTreeItemData* DataOf(const TTreeNode* Node) {
  return static_cast<const TTreeItemData*>(Node->Data());
}

// The desktop of a made-up system:
//   Desktop (/home/user/Desktop)
//     Computer (::Computer, outside the file system)
//       Floppy (A:)                 /a
//       Disk (C:)                   /
//         Data                      /Data
//           Deep                    /Data/Deep
//           .hidden (hidden)        /Data/.hidden
//           readme.txt (a file)     /Data/readme.txt
//         home > user > Desktop > notes, and DesktopOld > notes
//       Printers (::Printers, outside the file system)
//     notes                         /home/user/Desktop/notes
class DirectoryTree : public testing::Test {
 protected:
  // Objects whose path does not follow from their parent's get a ParsingName by hand; the others
  // are reached by parent path and name, as "/" and "Data" give "/Data". Tests change these items
  // before Make(), or before the branch concerned is read.
  DirectoryTree() {
    TTestShellItem* Desktop = Shell.Desktop();
    Computer = Desktop->Add("Computer", SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER);
    Computer->ParsingName = "::Computer";
    Floppy = Computer->Add("Floppy (A:)", FsFolder);
    Floppy->ParsingName = "/a";
    Disk = Computer->Add("Disk (C:)", FsFolder);
    Disk->ParsingName = "/";
    Data = Disk->Add("Data", FsFolder);
    Deep = Data->Add("Deep", FsFolder);
    Hidden = Data->Add(".hidden", FsFolder | SFGAO_HIDDEN);
    Data->Add("readme.txt", SFGAO_FILESYSTEM);
    User = Disk->Add("home", FsFolder)->Add("user", FsFolder);
    User->Add("Desktop", FsFolder)->Add("notes", FsFolder);
    User->Add("DesktopOld", FsFolder)->Add("notes", FsFolder);
    // Printers carries neither the file-system flags nor SFGAO_HASSUBFOLDER, which makes it the
    // object that the filter, selection and drop tests expect to be refused.
    Printers = Computer->Add("Printers", SFGAO_FOLDER);
    Printers->ParsingName = "::Printers";
    Notes = Desktop->Add("notes", FsFolder);
    // The order places "notes" behind Computer, whose order is left at its default, so Computer
    // stays the root's first child, the one that is opened on filling.
    Notes->Order = 1;
  }

  ~DirectoryTree() override {
    delete Tree;
    Tree = nullptr;
  }

  // A tree on the form, filled.
  TProbeTree* Make(TDirTreeObjectTypes Types = {otFolders}) {
    // The handlers are attached before HandleNeeded(), so the events of the first filling are
    // logged too. Tree is assigned first because the handlers compare Sender with it; a "?" in the
    // log means that the event came from another tree.
    auto* T = new TProbeTree(&Form);
    Tree = T;
    T->OnFilled = [this](TObject* Sender) { Log.push_back(Sender == Tree ? "filled" : "filled?"); };
    T->OnDirOpening = [this](TObject*, AnsiString Path, const TTreeItemData*, bool& Allow) {
      // Logged before the veto is decided, so a refused folder still leaves an "opening" entry.
      // Refused starts as "-", which is no path of the made-up system, so nothing is refused by
      // default.
      Log.push_back("opening " + Path);
      if (Path == Refused) Allow = false;
    };
    T->OnDirOpened = [this](TObject* Sender, AnsiString Path, const TTreeItemData*) {
      Log.push_back((Sender == Tree ? "opened " : "opened? ") + Path);
    };
    T->SetObjectTypes(Types);
    T->SetParent(&Form);
    T->SetBounds(0, 0, 300, 400);
    T->HandleNeeded();
    return T;
  }

  // Selects the node of Path and opens it.
  TTreeNode* Open(const AnsiString& Path) {
    // A path that is not found leaves the former selection in place, and that node would then be
    // expanded, so callers should pass a path the tree shows.
    Tree->SetDirectory(Path);
    TTreeNode* Selected = Tree->Selected();
    EXPECT_NE(Selected, nullptr) << Path;
    // EXPECT_NE reports a failure but does not stop, so null still has to be caught here.
    if (Selected) Selected->Expand(false);
    return Selected;
  }

  // The labels in tree order, one '.' a level.
  std::vector<std::string> Shown() const {
    std::vector<std::string> Result;
    // Counts the nodes of collapsed branches as well; a folder that has not been read contributes
    // no children.
    for (int I = 0; I < Tree->Items()->Count(); ++I) {
      const TTreeNode* N = Tree->Items()->Item(I);
      Result.push_back(std::string(static_cast<size_t>(N->Level()), '.') + N->Text());
    }
    return Result;
  }

  // Gives the first match in tree order. Once the drive's branch has been read down to
  // /home/user/Desktop, "notes" means the node there, because Computer's branch comes before the
  // root's own "notes".
  TTreeNode* Node(const std::string& Text) const {
    for (int I = 0; I < Tree->Items()->Count(); ++I)
      if (Tree->Items()->Item(I)->Text() == Text) return Tree->Items()->Item(I);
    ADD_FAILURE() << Text << " is not in the tree";
    return nullptr;
  }

  // Members are destroyed from the last to the first, so Form, with the trees it still owns, goes
  // while the test shell is in place. Moving Form above Shell and InPlace would let trees outlive
  // the shell they return their objects to.
  TTestShell Shell;
  TTestShellScope InPlace{Shell};
  // Initialized after InPlace and before a tree exists, so tests can compare with it once their
  // trees are deleted.
  int BlocksBefore = ShellAllocatorBlocks();
  std::vector<std::string> Log;
  std::string Refused = "-";
  TForm Form{nullptr};
  TProbeTree* Tree = nullptr;
  TTestShellItem* Computer;
  TTestShellItem* Floppy;
  TTestShellItem* Disk;
  TTestShellItem* Data;
  TTestShellItem* Deep;
  TTestShellItem* Hidden;
  TTestShellItem* User;
  TTestShellItem* Printers;
  TTestShellItem* Notes;
};

// ---------------------------------------------------------------------------------------------
// The shared state and the published interface

TEST_F(DirectoryTree, TheFirstInstanceSetsTheSharedStateUpAndTheLastTearsItDown) {
  EXPECT_EQ(TProbeTree::Users(), 0);
  auto* First = new TProbeTree(nullptr);
  auto* Second = new TProbeTree(nullptr);
  EXPECT_EQ(TProbeTree::Users(), 2);
  ASSERT_NE(TProbeTree::SharedImages(), nullptr);
  EXPECT_EQ(First->Images(), TProbeTree::SharedImages());
  EXPECT_EQ(Second->Images(), TProbeTree::SharedImages());
  EXPECT_EQ(TProbeTree::SharedImages()->Width(), 16);
  EXPECT_EQ(TProbeTree::Desktop(), "/home/user/Desktop");
  First->HandleNeeded();
  Second->HandleNeeded();
  delete First;
  EXPECT_EQ(TProbeTree::Users(), 1);
  EXPECT_EQ(Second->Images(), TProbeTree::SharedImages());
  // Desktop, Computer, Disk, Printers and notes: the second tree keeps its nodes and images
  // although the instance that set up the shared state is gone.
  EXPECT_EQ(Second->Items()->Count(), 5);
  delete Second;
  EXPECT_EQ(TProbeTree::Users(), 0);
  EXPECT_EQ(TProbeTree::SharedImages(), nullptr);
  EXPECT_EQ(TProbeTree::CacheEntries(), -1);
  EXPECT_EQ(ShellAllocatorBlocks(), BlocksBefore);
  EXPECT_EQ(Shell.LiveObjects(), 0);

  // A later first instance starts anew, with the shell as it is then.
  Shell.DesktopDirectory = "/elsewhere";
  // No window is made for this tree, so no node has asked for an icon and the new image list is
  // still empty.
  TProbeTree Later(nullptr);
  EXPECT_EQ(TProbeTree::Desktop(), "/elsewhere");
  EXPECT_EQ(TProbeTree::SharedImages()->Count(), 0);
}

TEST_F(DirectoryTree, ANewTreeShowsFoldersAndPublishesWhatADesignerSees) {
  TProbeTree Fresh(nullptr);
  EXPECT_EQ(Fresh.ObjectTypes(), TDirTreeObjectTypes{otFolders});
  EXPECT_EQ(Fresh.AttrMask(), SFGAO_FOLDER);
  EXPECT_FALSE(Fresh.ShowHidden());
  EXPECT_FALSE(Fresh.EnableFloppyA());
  EXPECT_FALSE(Fresh.EnableFloppyB());
  EXPECT_FALSE(Fresh.NonFileSysEnabled());
  EXPECT_FALSE(Fresh.AllowEdit());
  EXPECT_FALSE(Fresh.HandleAllocated()) << "the shell is read when the window is made";
  EXPECT_EQ(Fresh.Items()->Count(), 0);

  std::vector<std::string> Published;
  for (const auto& P : TDirectoryTreeView::StaticClass().Properties())
    Published.push_back(P->Name());
  const std::vector<std::string> Own = {"NonFileSysEnabled", "OnDirOpened",   "OnDirOpening",
                                        "OnFilled",          "AllowEdit",     "ObjectTypes",
                                        "ShowHidden",        "EnableFloppyA", "EnableFloppyB"};
  // Guards the subtraction below: the tree's own nine properties are compared as the tail of the
  // list, after the inherited ones, and a shorter list would put the iterator before its
  // beginning.
  ASSERT_GE(Published.size(), Own.size());
  EXPECT_EQ(
      std::vector<std::string>(Published.end() - static_cast<long>(Own.size()), Published.end()),
      Own);
  // These must be absent, the group below present exactly once, so publishing an inherited
  // property a second time fails as well.
  for (const char* Hidden :
       {"Images", "OnChange", "OnChanging", "OnExpanding", "OnCompare", "OnDeletion", "OnEditing"})
    EXPECT_EQ(std::count(Published.begin(), Published.end(), Hidden), 0) << Hidden;
  for (const char* Inherited :
       {"Color", "BorderStyle", "ShowLines", "ShowButtons", "HideSelection", "Indent", "Align",
        "Font", "OnClick", "OnStartDock", "PopupMenu", "ShowRoot"})
    EXPECT_EQ(std::count(Published.begin(), Published.end(), Inherited), 1) << Inherited;

  Directorytreeview::Register();
  const auto Entries = Palette();
  EXPECT_NE(std::find(Entries.begin(), Entries.end(), TPaletteEntry{"Win32", "TDirectoryTreeView"}),
            Entries.end());
}

TEST_F(DirectoryTree, ALayoutStoresObjectTypesUnlessItIsEmpty) {
  RegisterClass(TDirectoryTreeView::StaticClass());
  auto Written = [this](TDirTreeObjectTypes Types) {
    auto* T = new TDirectoryTreeView(&Form);
    // The owner's component count grows with each call, which gives each tree a different name on
    // the form. Form owns the trees, so nothing is deleted here.
    T->SetName("Tree" + std::to_string(Form.ComponentCount()));
    T->SetParent(&Form);
    T->SetObjectTypes(Types);
    return WriteComponent(T);
  };
  const AnsiString Default = Written({otFolders});
  EXPECT_NE(Default.find("ObjectTypes = [otFolders]"), AnsiString::npos) << Default;
  const AnsiString Empty = Written({});
  EXPECT_EQ(Empty.find("ObjectTypes"), AnsiString::npos) << Empty;
  TForm Read(nullptr);
  auto* Back = dynamic_cast<TDirectoryTreeView*>(ReadComponent(Empty, &Read, &Read));
  ASSERT_NE(Back, nullptr);
  // An empty set is not written, so reading the layout leaves the constructor's value: {} goes out
  // and {otFolders} comes back.
  EXPECT_EQ(Back->ObjectTypes(), TDirTreeObjectTypes{otFolders});
  auto* Loaded = dynamic_cast<TDirectoryTreeView*>(
      ReadComponent(Written({otFileObjects, otParents}), &Read, &Read));
  ASSERT_NE(Loaded, nullptr);
  EXPECT_EQ(Loaded->ObjectTypes(), (TDirTreeObjectTypes{otFileObjects, otParents}));
  EXPECT_FALSE(Loaded->HandleAllocated()) << "loading rebuilds nothing";
}

// ---------------------------------------------------------------------------------------------
// Filling, filters and order

TEST_F(DirectoryTree, FillingShowsTheRootWithItsFirstChildOpen) {
  Make();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Desktop", ".Computer", "..Disk (C:)", "..Printers",
                                               ".notes"}));
  EXPECT_EQ(Log, (std::vector<std::string>{"filled"}));
  TTreeNode* Root = Tree->Items()->Item(0);
  EXPECT_TRUE(Root->Expanded());
  EXPECT_TRUE(Node("Computer")->Expanded());
  EXPECT_FALSE(Node("Disk (C:)")->Expanded());
  // The button comes from the object's attributes alone; the drive has not been enumerated at this
  // point.
  EXPECT_TRUE(Node("Disk (C:)")->HasChildren());
  EXPECT_TRUE(DataOf(Root)->Enumerated);
  // The root has no parent folder, so its own folder stands in both fields.
  EXPECT_EQ(DataOf(Root)->Folder, DataOf(Root)->ParentFolder);
  EXPECT_FALSE(DataOf(Node("Disk (C:)"))->Enumerated);
  EXPECT_EQ(Data->EnumCount, 0) << "nothing below is read";
}

// One set of object types with the attribute mask it should give and the labels that pass it,
// written as Shown() returns them.
struct TTypesCase {
  TDirTreeObjectTypes Types;
  std::uint32_t Mask;
  std::vector<std::string> Shown;
};

TEST_F(DirectoryTree, ObjectTypesChooseWhichObjectsAreShown) {
  // Without this flag Printers would be missing from the otParents case, which lets through
  // objects with SFGAO_HASSUBFOLDER.
  Printers->Attributes |= SFGAO_HASSUBFOLDER;
  // An object passes when it has at least one bit of the mask. Computer is an ancestor but not a
  // file object, so {otFileObjects} drops it together with its drives, while adding otAncestors
  // brings it back. The empty set gives mask 0, which nothing passes, not even the root.
  const TTypesCase Cases[] = {
      {{}, 0, {}},
      {{otFolders}, SFGAO_FOLDER, {"Desktop", ".Computer", "..Disk (C:)", "..Printers", ".notes"}},
      {{otFileObjects}, SFGAO_FILESYSTEM, {"Desktop", ".notes"}},
      {{otAncestors}, SFGAO_FILESYSANCESTOR, {"Desktop", ".Computer", "..Disk (C:)", ".notes"}},
      {{otParents},
       SFGAO_HASSUBFOLDER,
       {"Desktop", ".Computer", "..Disk (C:)", "..Printers", ".notes"}},
      {{otFileObjects, otAncestors},
       SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR,
       {"Desktop", ".Computer", "..Disk (C:)", ".notes"}},
  };
  for (const TTypesCase& C : Cases) {
    SCOPED_TRACE(C.Mask);
    Log.clear();
    Make(C.Types);
    EXPECT_EQ(Tree->AttrMask(), C.Mask);
    EXPECT_EQ(Shown(), C.Shown);
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "filled"), 1) << "also when nothing shows";
    delete Tree;
    Tree = nullptr;
  }
}

TEST_F(DirectoryTree, AnObjectThatDoesNotOpenAsAFolderIsNeverShown) {
  Make({otFolders, otFileObjects});
  Node("Disk (C:)")->Expand(false);
  Node("Data")->Expand(false);
  EXPECT_EQ(Node("Data")->Count(), 1) << "Deep; no readme.txt, and .hidden is hidden";
  // Its attributes match both chosen types, so being impossible to open is all that keeps it out.
  Shell.Desktop()->Add("plain", SFGAO_FOLDER | SFGAO_FILESYSTEM)->Bindable = false;
  Tree->Rebuild();
  const auto Labels = Shown();
  EXPECT_EQ(std::count(Labels.begin(), Labels.end(), ".plain"), 0);
}

TEST_F(DirectoryTree, HiddenObjectsAreShownOnlyWhenAskedFor) {
  Make();
  Open("/Data");
  EXPECT_EQ(Node("Data")->Count(), 1);
  Log.clear();
  Tree->SetShowHidden(false);
  EXPECT_TRUE(Log.empty()) << "an equal value rebuilds nothing";
  Tree->SetShowHidden(true);
  // The rebuild made new nodes, so Data has to be looked up and expanded again before its children
  // can be counted.
  Node("Data")->Expand(false);
  EXPECT_EQ(Node("Data")->Count(), 2);
  EXPECT_EQ(Node("Data")->Item(0)->Text(), "Deep");
  EXPECT_EQ(Node("Data")->Item(1)->Text(), ".hidden");
}

TEST_F(DirectoryTree, LabelsWithAOrBColonAreLeftOutOnEveryLevel) {
  // The text is searched for anywhere in the label, not just in a drive's brackets. "A: and B:"
  // holds both, so it needs both switches: with B alone enabled, "Backup B: old" appears and "A:
  // and B:" still does not.
  Data->Add("Backup B: old", FsFolder);
  Data->Add("A: and B:", FsFolder);
  struct Case {
    bool A;
    bool B;
    std::vector<std::string> UnderComputer;
    std::vector<std::string> UnderData;
  };
  const Case Cases[] = {
      {false, false, {"Disk (C:)", "Printers"}, {"Deep"}},
      {true, false, {"Floppy (A:)", "Disk (C:)", "Printers"}, {"Deep"}},
      {false, true, {"Disk (C:)", "Printers"}, {"Deep", "Backup B: old"}},
      {true,
       true,
       {"Floppy (A:)", "Disk (C:)", "Printers"},
       {"Deep", "Backup B: old", "A: and B:"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::to_string(C.A) + std::to_string(C.B));
    Make();
    // The setters are called on a tree that is already filled, so the expected labels also depend
    // on each change rebuilding it.
    Tree->SetEnableFloppyA(C.A);
    Tree->SetEnableFloppyB(C.B);
    std::vector<std::string> Labels;
    for (TTreeNode* N = Node("Computer")->GetFirstChild(); N; N = N->GetNextSibling())
      Labels.push_back(N->Text());
    EXPECT_EQ(Labels, C.UnderComputer);
    Open("/Data");
    Labels.clear();
    for (TTreeNode* N = Node("Data")->GetFirstChild(); N; N = N->GetNextSibling())
      Labels.push_back(N->Text());
    EXPECT_EQ(Labels, C.UnderData);
    delete Tree;
    Tree = nullptr;
  }
}

TEST_F(DirectoryTree, AFolderWithNothingToShowLosesItsButton) {
  Make();
  Tree->SetDirectory("/Data/Deep");
  TTreeNode* DeepNode = Node("Deep");
  ASSERT_NE(DeepNode, nullptr);
  // Deep claims subfolders through its attributes but has none. The first expansion finds that
  // out, removes the button and marks the node as enumerated, which is why the second one does not
  // ask the shell again.
  EXPECT_TRUE(DeepNode->HasChildren());
  DeepNode->Expand(false);
  EXPECT_FALSE(DeepNode->HasChildren());
  EXPECT_FALSE(DeepNode->Expanded());
  EXPECT_TRUE(DataOf(DeepNode)->Enumerated);
  DeepNode->Expand(false);
  EXPECT_EQ(Deep->EnumCount, 1) << "read once";
}

TEST_F(DirectoryTree, SiblingsStandInTheShellsOrderNotByLabel) {
  for (const char* Name : {"zebra", "apple", "mango"}) Data->Add(Name, FsFolder);
  // The shell orders by Order, then by when the object came: put "mango" first.
  Data->Children.back()->Order = -1;
  Make();
  Open("/Data");
  std::vector<std::string> Labels;
  for (TTreeNode* N = Node("Data")->GetFirstChild(); N; N = N->GetNextSibling())
    Labels.push_back(N->Text());
  EXPECT_EQ(Labels, (std::vector<std::string>{"mango", "Deep", "zebra", "apple"}));
}

TEST_F(DirectoryTree, SimpleNodesSurviveAnExpansionAndStandAfterTheShellsObjects) {
  Make();
  TTreeNode* DiskNode = Node("Disk (C:)");
  // Added while the drive is still unread, so the later expansion has to fill in the shell's
  // objects without clearing the children already there.
  TTreeNode* Favourite = Tree->AddSimpleNode(DiskNode, "Favourite");
  TTreeNode* Top = Tree->AddSimpleNode(nullptr, "Top");
  EXPECT_FALSE(Favourite->HasChildren());
  EXPECT_EQ(Favourite->ImageIndex(), 0);
  // A node without an id list belongs to the owner of the tree: its path is simply its label, and
  // expanding it reads nothing.
  EXPECT_EQ(DataOf(Favourite)->IdList, nullptr);
  DiskNode->Expand(false);
  EXPECT_TRUE(Tree->Items()->Contains(Favourite));
  EXPECT_EQ(DiskNode->GetLastChild(), Favourite);
  EXPECT_EQ(DiskNode->Item(0)->Text(), "Data");
  EXPECT_EQ(Tree->GetPathForNode(Favourite, SHGDN_FORPARSING), "Favourite");
  EXPECT_EQ(Tree->GetPathForNode(Top, SHGDN_FORPARSING), "Top");
  // The owner's node never reads the shell.
  Favourite->Expand(false);
  EXPECT_EQ(Favourite->Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Failing shell calls

TEST_F(DirectoryTree, WithoutTheDesktopTheTreeStaysEmptyAndIsStillFilled) {
  // The two calls fail at different steps of the filling. Each has to end in an empty tree, with
  // one OnFilled and no id list left behind.
  for (bool Location : {true, false}) {
    SCOPED_TRACE(Location ? "the desktop's location fails" : "the desktop folder fails");
    Shell.FailDesktopLocation = Location;
    Shell.FailDesktopFolder = !Location;
    Log.clear();
    Make();
    EXPECT_EQ(Tree->Items()->Count(), 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"filled"}));
    EXPECT_EQ(Tree->GetDirectory(), "");
    delete Tree;
    Tree = nullptr;
    EXPECT_EQ(ShellAllocatorBlocks(), BlocksBefore);
  }
}

TEST_F(DirectoryTree, WithoutTheDesktopDirectoryTheRootHasNoPath) {
  Shell.DesktopDirectory.clear();
  Make();
  // The root is still shown and can be selected; it is only its path that is missing.
  Tree->SetSelected(Tree->Items()->Item(0));
  EXPECT_EQ(TProbeTree::Desktop(), "");
  EXPECT_EQ(Tree->GetDirectory(), "");
}

TEST_F(DirectoryTree, AnObjectWhoseNameCannotBeHadIsLeftOut) {
  Printers->FailName = true;
  Make();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Desktop", ".Computer", "..Disk (C:)", ".notes"}));
  delete Tree;
  Tree = nullptr;
  EXPECT_EQ(ShellAllocatorBlocks(), BlocksBefore) << "its id list was freed";
}

TEST_F(DirectoryTree, AnObjectWhoseAttributesCannotBeHadCountsAsHavingThemAll) {
  TTestShellItem* Odd = Shell.Desktop()->Add("odd", 0);
  // Set by hand because the item has no attributes that would mark it as a folder, and an object
  // that does not open would be left out whatever its attributes are.
  Odd->Bindable = true;
  Odd->FailAttributes = true;
  Odd->Order = 2;
  // With attributes of 0 the item would not pass SFGAO_FILESYSTEM. It appears because a failed
  // query counts as all bits set, which also gives it a button and lets it be selected below.
  Make({otFileObjects});
  TTreeNode* OddNode = Node("odd");
  ASSERT_NE(OddNode, nullptr);
  EXPECT_TRUE(OddNode->HasChildren());
  Tree->SetNonFileSysEnabled(false);
  Tree->SetSelected(OddNode);
  EXPECT_EQ(Tree->Selected(), OddNode) << "it counts as in the file system";
}

TEST_F(DirectoryTree, AFailedEnumerationKeepsTheButtonAndIsTriedAgain) {
  Data->FailEnum = true;
  Make();
  Tree->SetDirectory("/Data");
  TTreeNode* DataNode = Node("Data");
  // Reaching a folder reads its parents, not the folder itself, so Data can be selected although
  // its own enumeration fails.
  EXPECT_EQ(Tree->Selected(), DataNode);
  DataNode->Expand(false);
  EXPECT_EQ(DataNode->Count(), 0);
  EXPECT_TRUE(DataNode->HasChildren());
  // Left false on failure, unlike for an empty folder, so the next expansion tries again. The
  // count of 1 at the end shows that the test shell does not count the failed attempt.
  EXPECT_FALSE(DataOf(DataNode)->Enumerated);
  Data->FailEnum = false;
  DataNode->Expand(false);
  EXPECT_EQ(DataNode->Count(), 1);
  EXPECT_TRUE(DataNode->Expanded());
  EXPECT_EQ(Data->EnumCount, 1);
}

TEST_F(DirectoryTree, AnObjectThatCannotBeOpenedIsLeftOut) {
  Printers->FailBind = true;
  Make();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Desktop", ".Computer", "..Disk (C:)", ".notes"}));
  delete Tree;
  Tree = nullptr;
  EXPECT_EQ(ShellAllocatorBlocks(), BlocksBefore);
}

TEST_F(DirectoryTree, APathThatCannotBeHadIsTheEmptyText) {
  Notes->FailParsingName = true;
  Make();
  Tree->SetSelected(Node("notes"));
  EXPECT_EQ(Tree->Selected(), Node("notes"));
  EXPECT_EQ(Tree->GetDirectory(), "");
  // The selection goes through and OnDirOpened still fires, with an empty path after the prefix.
  EXPECT_EQ(Log.back(), "opened ");
}

TEST_F(DirectoryTree, NamesComeInEveryKindAndInFull) {
  // The shell can return a name as an offset into the id list or in a character buffer inside the
  // result, besides an allocated string; each kind needs its own way of reading.
  Deep->NameKind = STRRET_OFFSET;
  Data->NameKind = STRRET_CSTR;
  // 300 bytes go past the classic 260-byte path buffer, so a name copied through one would come
  // back shortened.
  const std::string Long(300, 'n');
  Data->Add(Long, FsFolder);
  Make();
  Tree->SetDirectory("/Data/Deep");
  EXPECT_EQ(Tree->Selected()->Text(), "Deep");
  EXPECT_EQ(Tree->GetDirectory(), "/Data/Deep");
  EXPECT_EQ(Tree->Selected()->Parent()->Text(), "Data");
  EXPECT_EQ(Tree->Selected()->GetNextSibling()->Text(), Long);
  Tree->SetDirectory("/Data/" + Long);
  EXPECT_EQ(Tree->GetDirectory(), "/Data/" + Long);
}

// ---------------------------------------------------------------------------------------------
// Paths

TEST_F(DirectoryTree, SetDirectoryWalksThePathExpandingOnlyWhatItPasses) {
  Make();
  Log.clear();
  Tree->SetDirectory("/Data/Deep");
  ASSERT_NE(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->Selected()->Text(), "Deep");
  EXPECT_EQ(Tree->GetDirectory(), "/Data/Deep");
  // The folders passed on the way are expanded without events of their own; only the folder
  // finally selected is reported, before and after.
  EXPECT_EQ(Log, (std::vector<std::string>{"opening /Data/Deep", "opened /Data/Deep"}));
  EXPECT_TRUE(Node("Disk (C:)")->Expanded());
  EXPECT_TRUE(Node("Data")->Expanded());
  EXPECT_FALSE(Node("home")->Expanded());
  EXPECT_EQ(Tree->GetSelectedPath(SHGDN_NORMAL), "Deep");

  // A drive root: the drive's node under the computer.
  Tree->SetDirectory("/");
  EXPECT_EQ(Tree->Selected()->Text(), "Disk (C:)");
  // Another object whose parsing name the desktop knows.
  Tree->SetNonFileSysEnabled(true);
  Tree->SetDirectory("::Printers");
  EXPECT_EQ(Tree->Selected()->Text(), "Printers");
  EXPECT_EQ(Tree->GetDirectory(), "::Printers");
}

TEST_F(DirectoryTree, APathNotInTheTreeExpandsWhatWasFoundAndSelectsNothing) {
  Make();
  Tree->SetDirectory("/home");
  TTreeNode* Before = Tree->Selected();
  ASSERT_NE(Before, nullptr);
  // The path is valid for the shell, but the tree leaves hidden objects out. The walk therefore
  // stops at Data, which stays expanded, and the former selection is kept.
  Tree->SetDirectory("/Data/.hidden");
  EXPECT_EQ(Tree->Selected(), Before);
  EXPECT_TRUE(Node("Data")->Expanded());
  EXPECT_EQ(Node("Data")->Count(), 1);

  Tree->SetDirectory("/no/such/place");
  EXPECT_EQ(Tree->Selected(), Before) << "a path the shell cannot parse changes nothing";
  Tree->SetDirectory("/a");
  EXPECT_EQ(Tree->Selected(), Before) << "the floppy is left out";
}

TEST_F(DirectoryTree, ATextWithoutSlashOrColonIsTheLabelOfANodeInTheTree) {
  Make();
  Tree->AddSimpleNode(Tree->Items()->Item(0), "Bookmarks");
  Tree->SetDirectory("notes");
  EXPECT_EQ(Tree->Selected(), Node("notes"));
  Tree->SetDirectory("Bookmarks");
  EXPECT_EQ(Tree->Selected()->Text(), "Bookmarks");
  EXPECT_EQ(Log.back(), "opened Bookmarks");
  TTreeNode* Before = Tree->Selected();
  // Labels are compared with their letter case, so this does not match "notes".
  Tree->SetDirectory("NOTES");
  Tree->SetDirectory("Data");  // not read yet: nothing is expanded to find it
  EXPECT_EQ(Tree->Selected(), Before);
  EXPECT_FALSE(Node("Disk (C:)")->Expanded());
}

TEST_F(DirectoryTree, TheDesktopDirectoryIsTheRootAndWhatIsBelowItIsTheRootsOwn) {
  Make();
  Tree->SetDirectory("/home/user/Desktop");
  EXPECT_EQ(Tree->Selected(), Tree->Items()->Item(0));
  EXPECT_EQ(Tree->GetDirectory(), "/home/user/Desktop");

  Tree->SetDirectory("/home/user/Desktop/notes");
  EXPECT_EQ(Tree->Selected(), Node("notes"));
  EXPECT_EQ(Tree->Selected()->Parent(), Tree->Items()->Item(0));
  EXPECT_FALSE(Node("Disk (C:)")->Expanded()) << "the drive's branch is not walked";

  // The letter case is the file system's: on this platform another case is another folder.
  User->Add("DESKTOP", FsFolder)->Add("notes", FsFolder);
  Tree->SetDirectory("/home/user/DESKTOP/notes");
  ASSERT_NE(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->Selected()->Parent()->Text(), "DESKTOP");
}

TEST_F(DirectoryTree, AFolderBesideTheDesktopDirectoryWithALongerNameIsFound) {
  Make();
  // The first 18 characters equal "/home/user/Desktop", but the next one is "O" and not a slash,
  // so the walk must go through the drive and not through the root's own children.
  Tree->SetDirectory("/home/user/DesktopOld/notes");
  ASSERT_NE(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->GetDirectory(), "/home/user/DesktopOld/notes");
  EXPECT_EQ(Tree->Selected()->Parent()->Text(), "DesktopOld");
}

TEST_F(DirectoryTree, PathOperationsOnAnEmptyTreeFailWithInvalidIndex) {
  // No object types means mask 0, so there is not even a root node for the path operations to
  // start from.
  Make({});
  for (const char* Path : {"/Data", "/home/user/Desktop"}) {
    SCOPED_TRACE(Path);
    try {
      Tree->SetDirectory(Path);
      ADD_FAILURE() << "no error";
    } catch (const ETreeViewError& E) {
      // The error comes from asking for the root of an empty tree. A plain label or a path that
      // fails to parse ends before that step, which is why the calls further down do not throw.
      EXPECT_EQ(E.Message(), "Invalid index");
    }
  }
  EXPECT_THROW(Tree->GetFancyDriveName("/"), ETreeViewError);
  EXPECT_NO_THROW(Tree->SetDirectory("notes"));
  EXPECT_NO_THROW(Tree->SetDirectory("/no/such/place")) << "it fails to parse before";
  EXPECT_EQ(Tree->GetDirectory(), "");
  EXPECT_EQ(Tree->GetDropTargetPath(), "");
  delete Tree;
  Tree = nullptr;
  // The shell had already parsed the paths when the exception was raised, so their id lists must
  // be freed on the way out too.
  EXPECT_EQ(ShellAllocatorBlocks(), BlocksBefore);
}

TEST_F(DirectoryTree, PathOperationsMakeTheWindowWhenThereIsNone) {
  // Built without Make(), which would already have created the window and hidden what is tested
  // here.
  auto* Fresh = new TProbeTree(&Form);
  Tree = Fresh;
  EXPECT_EQ(Fresh->GetFancyDriveName("/"), "Disk (C:)");
  EXPECT_TRUE(Fresh->HandleAllocated());
  EXPECT_EQ(Fresh->GetFancyDriveName("/nowhere"), "");
  EXPECT_EQ(Fresh->GetFancyDriveName("::Computer"), "Computer");
}

TEST_F(DirectoryTree, RebuildingKeepsTheSelectedFolderWithoutTellingOnDirOpened) {
  Make();
  Tree->SetDirectory("/Data/Deep");
  Log.clear();
  Tree->SetShowHidden(true);
  ASSERT_NE(Tree->Selected(), nullptr);
  // One reading came from the walk in SetDirectory() and one from the rebuild, which walks to the
  // remembered path again.
  EXPECT_EQ(Data->EnumCount, 2) << "the tree was read anew";
  EXPECT_EQ(Tree->GetDirectory(), "/Data/Deep");
  // OnDirOpening is asked again and can veto, but OnDirOpened stays silent because the user has
  // not moved to another folder.
  EXPECT_EQ(Log, (std::vector<std::string>{"filled", "opening /Data/Deep"}));
  Tree->SetSelected(Node("notes"));
  EXPECT_EQ(Log.back(), "opened /home/user/Desktop/notes") << "OnDirOpened is back";

  // A folder of the desktop directory comes back as the root's own, also when it was chosen in
  // the branch of its drive.
  Tree->SetDirectory("/home/user");
  TTreeNode* User = Tree->Selected();
  User->Expand(false);
  // User's first child is its Desktop folder and that folder's first child is "notes", the second
  // node for the same path as the root's own child.
  User->Item(0)->Expand(false);
  TTreeNode* InDrive = User->Item(0)->Item(0);
  ASSERT_EQ(InDrive->Text(), "notes");
  Tree->SetSelected(InDrive);
  Tree->Rebuild();
  ASSERT_NE(Tree->Selected(), nullptr);
  EXPECT_EQ(Tree->Selected()->Parent(), Tree->Items()->Item(0));
  EXPECT_EQ(Tree->GetDirectory(), "/home/user/Desktop/notes");

  Refused = "/home/user/Desktop/notes";
  Tree->Rebuild();
  // The old nodes are gone after a rebuild, so a vetoed reselection has no former node to fall
  // back on and leaves nothing selected.
  EXPECT_EQ(Tree->Selected(), nullptr) << "OnDirOpening vetoed the new selection";
}

TEST_F(DirectoryTree, SelectingAnObjectOutsideTheFileSystemNeedsNonFileSysEnabled) {
  Make();
  Tree->SetSelected(Node("notes"));
  Log.clear();
  Tree->SetSelected(Node("Printers"));
  EXPECT_EQ(Tree->Selected(), Node("notes"));
  EXPECT_TRUE(Log.empty()) << "no event at all";

  Tree->SetNonFileSysEnabled(true);
  Tree->SetSelected(Node("Printers"));
  EXPECT_EQ(Tree->Selected(), Node("Printers"));
  // For an object outside the file system OnDirOpening fires and OnDirOpened does not, so code
  // that relies on the latter is not told of this selection.
  EXPECT_EQ(Log, (std::vector<std::string>{"opening ::Printers"})) << "told before, not after";

  Refused = "/home/user/Desktop/notes";
  Tree->SetSelected(Node("notes"));
  EXPECT_EQ(Tree->Selected(), Node("Printers")) << "OnDirOpening vetoed";
}

TEST_F(DirectoryTree, TheDropTargetCanTakeADropWhenItIsInTheFileSystem) {
  TTestShellItem* Odd = Data->Add("odd", SFGAO_FOLDER);
  // The item has no file-system flag, but attributes that cannot be had count as all present, so
  // it accepts a drop like Data does.
  Odd->FailAttributes = true;
  Make();
  EXPECT_FALSE(Tree->CanAcceptDrop());
  EXPECT_EQ(Tree->GetDropTargetPath(), "");
  // "Data" and "odd" have nodes only after their parents are read, and Node() fails the test for a
  // label that is missing.
  Open("/Data");
  struct Case {
    const char* Label;
    bool Accepts;
    const char* Path;
  };
  Tree->AddSimpleNode(nullptr, "Simple");
  // Accepting and having a path are independent: Printers reports "::Printers" and refuses. A
  // simple node has no shell object behind it, yet accepts, with its label as the path.
  const Case Cases[] = {{"Printers", false, "::Printers"},
                        {"Data", true, "/Data"},
                        {"Simple", true, "Simple"},
                        {"odd", true, "/Data/odd"},
                        {"Desktop", true, "/home/user/Desktop"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Label);
    Tree->SetDropTarget(Node(C.Label));
    EXPECT_EQ(Tree->CanAcceptDrop(), C.Accepts);
    EXPECT_EQ(Tree->GetDropTargetPath(), C.Path);
  }
}

TEST_F(DirectoryTree, LabelsAreEditedOnlyWithAllowEditAndTheShellIsNotTold) {
  Make();
  Form.Show();
  platform_detail::ProcessEvents();
  Tree->SetSelected(Node("notes"));
  // Editing takes place in a focused window on screen, hence the shown form and the processed
  // events before this.
  Tree->SetFocus();
  EXPECT_FALSE(Node("notes")->EditText());
  Tree->SetAllowEdit(true);
  ASSERT_TRUE(Node("notes")->EditText());
  platform_detail::SendKey('X', {}, 'x');
  Node("notes")->EndEdit(false);
  EXPECT_EQ(Tree->Selected()->Text(), "x");
  // The path is worked out from the node's id list and not from its label, so it still names the
  // old folder after the label became "x".
  EXPECT_EQ(Tree->GetDirectory(), "/home/user/Desktop/notes");
  EXPECT_EQ(Notes->Name, "notes");
}

TEST_F(DirectoryTree, InTheDesignerOnlyTheFirstTwoNodesOpen) {
  auto* Designed = new TProbeTree(&Form);
  Tree = Designed;
  // Has to come before the parent and the window, because the tree is filled when the window is
  // made; Make() would be too late for it.
  Designed->SetDesigning(true);
  Designed->SetParent(&Form);
  Designed->HandleNeeded();
  EXPECT_TRUE(Node("Computer")->Expanded());
  Node("Disk (C:)")->Expand(false);
  EXPECT_FALSE(Node("Disk (C:)")->Expanded());
  // The expansion is refused before the shell is asked, so the drive is not enumerated at all.
  EXPECT_EQ(Disk->EnumCount, 0);
}

// ---------------------------------------------------------------------------------------------
// Icons

TEST_F(DirectoryTree, EachIconLocationIsExtractedOnceForAllNodesAndInstances) {
  Make();
  TTreeNode* DiskNode = Node("Disk (C:)");
  TTreeNode* NotesNode = Node("notes");
  EXPECT_EQ(DiskNode->ImageIndex(), NotesNode->ImageIndex());
  EXPECT_EQ(DiskNode->SelectedIndex(), NotesNode->SelectedIndex());
  EXPECT_NE(DiskNode->ImageIndex(), DiskNode->SelectedIndex());
  // The made-up objects share one icon file: index 0 is the closed icon and index 1 the open one,
  // so all nodes together need two extractions.
  EXPECT_EQ(Shell.Extractions("test.icons", 0), 1);
  EXPECT_EQ(Shell.Extractions("test.icons", 1), 1);
  TProbeTree* First = Tree;
  // Make() stores the new tree in Tree, so the first one is kept aside and deleted by hand at the
  // end. While it lives, the shared cache stays filled, and the second tree adds no extraction.
  Tree = nullptr;
  Make();
  Tree->SetDirectory("/Data/Deep");
  EXPECT_EQ(Shell.Extractions(), 2);
  EXPECT_EQ(TProbeTree::SharedImages()->Count(), 2);
  delete First;
}

TEST_F(DirectoryTree, TheCacheIgnoresTheCaseOfFileNamesButNotTheIndex) {
  // Computer is read before the drive, so the location is cached under the lower-case name and the
  // drive's spelling finds that entry: no extraction is made under "TEST.ICONS". The indexes -3
  // and 3 must stay two different entries.
  Disk->IconFile = "TEST.ICONS";
  Printers->IconIndex = -3;
  Notes->IconIndex = 3;
  Make();
  EXPECT_EQ(Node("Disk (C:)")->ImageIndex(), Node("Computer")->ImageIndex());
  EXPECT_NE(Node("Printers")->ImageIndex(), Node("notes")->ImageIndex());
  EXPECT_EQ(Shell.Extractions("TEST.ICONS", 0), 0);
  EXPECT_EQ(Shell.Extractions("test.icons", -3), 1);
  EXPECT_EQ(Shell.Extractions("test.icons", 3), 1);
}

TEST_F(DirectoryTree, AnIconThatGivesNoImageIsRecordedAndExtractedAgain) {
  Shell.EmptyIcons = {{"test.icons", 1}};
  Make();
  const int Entries = TProbeTree::CacheEntries();
  EXPECT_EQ(Node("Computer")->SelectedIndex(), -1);
  EXPECT_EQ(Node("notes")->SelectedIndex(), -1);
  // A failed extraction is not reused, so each node tries for itself: 5 nodes give 5 tries.
  // Reading the drive adds Data and home, and both numbers become 7.
  EXPECT_EQ(Shell.Extractions("test.icons", 1), Tree->Items()->Count());
  Tree->SetDirectory("/Data");
  EXPECT_EQ(Shell.Extractions("test.icons", 1), Tree->Items()->Count());
  EXPECT_GT(TProbeTree::CacheEntries(), Entries) << "every failed extraction adds an entry";
}

TEST_F(DirectoryTree, WithoutAnExtractorOrALocationTheNodeKeepsItsPositions) {
  // Each would otherwise get an image of its own, at a position above 0.
  Printers->IconIndex = 7;
  // Each node has two positions, closed and open, which are set independently. Without an
  // extractor both stay at 0; a failing location leaves just its own position at 0, as for the
  // open icon of "notes" and the closed one of the drive.
  Printers->NoExtractor = true;
  Notes->OpenIconIndex = 9;
  Notes->FailOpenIconLocation = true;
  Disk->IconIndex = 6;
  Disk->FailIconLocation = true;
  Make();
  EXPECT_EQ(Node("Printers")->ImageIndex(), 0);
  EXPECT_EQ(Node("Printers")->SelectedIndex(), 0);
  EXPECT_EQ(Node("notes")->SelectedIndex(), 0);
  EXPECT_EQ(Node("notes")->ImageIndex(), Node("Computer")->ImageIndex());
  EXPECT_EQ(Node("Disk (C:)")->ImageIndex(), 0);
  EXPECT_GT(Node("Disk (C:)")->SelectedIndex(), 0);
  EXPECT_EQ(Shell.Extractions("test.icons", 7) + Shell.Extractions("test.icons", 9) +
                Shell.Extractions("test.icons", 6),
            0);
  EXPECT_EQ(Node("Disk (C:)")->SelectedIndex(), Node("Computer")->SelectedIndex());
}

TEST_F(DirectoryTree, AfterClearIconCacheKnownLocationsAreExtractedAgainAtTheEnd) {
  Make();
  const int Count = TProbeTree::SharedImages()->Count();
  const int Kept = Node("notes")->ImageIndex();
  Tree->ClearIconCache();
  EXPECT_EQ(TProbeTree::CacheEntries(), 0);
  EXPECT_EQ(Node("notes")->ImageIndex(), Kept);
  // Clearing forgets the locations but keeps the images, so the positions stored in existing nodes
  // remain valid.
  EXPECT_LT(Kept, TProbeTree::SharedImages()->Count());
  Tree->SetDirectory("/Data");
  // The known locations are extracted once more and appended. With 2 images before, Data gets
  // positions 2 and 3 while the older nodes still use 0 and 1.
  EXPECT_EQ(Node("Data")->ImageIndex(), Count);
  EXPECT_EQ(Node("Data")->SelectedIndex(), Count + 1);
  EXPECT_EQ(Shell.Extractions("test.icons", 0), 2);
}

TEST_F(DirectoryTree, AddSimpleBitmapAddsAStripMaskedByItsCornerColour) {
  Make();
  const int Before = TProbeTree::SharedImages()->Count();
  TBitmap Strip;
  Strip.SetSize(48, 16);
  Strip.Canvas()->Brush()->SetColor(clFuchsia);
  Strip.Canvas()->FillRect(Rect(0, 0, 48, 16));
  // The strip is three pictures of 16 by 16, with a green pixel at x = 5, 21 and 37, so each
  // picture has one at (5, 5).
  for (int I = 0; I < 3; ++I) Strip.Canvas()->SetPixel(16 * I + 5, 5, clGreen);
  // The result is the position of the strip's first picture; the others follow it, so Before + 2
  // below is the third.
  EXPECT_EQ(Tree->AddSimpleBitmap(&Strip), Before);
  EXPECT_EQ(TProbeTree::SharedImages()->Count(), Before + 3);
  TBitmap Picture;
  TProbeTree::SharedImages()->GetBitmap(Before + 2, &Picture);
  EXPECT_EQ(Picture.Canvas()->Pixels(0, 0), clWhite) << "the corner's colour is transparent";
  EXPECT_EQ(Picture.Canvas()->Pixels(5, 5), clGreen);
  EXPECT_EQ(Strip.Width(), 48) << "the caller keeps the bitmap";
  TTreeNode* Own = Tree->AddSimpleNode(nullptr, "Mine");
  Own->SetImageIndex(Before + 1);
  EXPECT_EQ(Own->ImageIndex(), Before + 1);
}

// ---------------------------------------------------------------------------------------------
// Resources

TEST_F(DirectoryTree, EveryIdListAndEveryShellObjectIsGivenBack) {
  Make();
  // The calls from here on run the paths that take and release id lists: two rebuilds by changed
  // settings, walks by path, a name lookup, a simple node and a recreated window.
  Tree->SetShowHidden(true);
  Tree->SetDirectory("/Data/Deep");
  Tree->SetDirectory("/home/user/Desktop/notes");
  Tree->SetObjectTypes({otFolders, otFileObjects});
  Tree->GetFancyDriveName("/");
  Tree->AddSimpleNode(Open("/Data"), "mine");
  Tree->RecreateWnd();
  TProbeTree* Other = Make();
  Other->SetDirectory("/Data");
  EXPECT_GT(ShellAllocatorBlocks(), BlocksBefore);
  EXPECT_GT(Shell.LiveObjects(), 0);
  // Destroys both trees, since Form owns them and Make() replaced the only pointer to the first.
  // Tree is cleared next, or the fixture's destructor would delete the second one again.
  Form.DestroyComponents();
  Tree = nullptr;
  EXPECT_EQ(TProbeTree::Users(), 0);
  EXPECT_EQ(ShellAllocatorBlocks(), BlocksBefore);
  EXPECT_EQ(Shell.LiveObjects(), 0);
}

}  // namespace
