#include "gallery/DirectoryTreeViewPage.h"

#include <memory>

#include "controls/DirectoryTreeView.h"
#include "gallery/PageKit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Windows.h"

namespace gallery {

namespace {

AnsiString Quoted(const AnsiString& Text) { return "\"" + Text + "\""; }

// The tree fills the sample area, inside a margin.
TDirectoryTreeView* AddTree(TWinControl* Sheet, TWinControl* Sample) {
  TPanel* Margin = AddPanel(Sample, alClient);
  Margin->SetBorderWidth(8);
  auto* Tree = new TDirectoryTreeView(Sheet);
  Tree->SetName("DirectoryTree");
  Tree->SetParent(Margin);
  Tree->SetAlign(alClient);
  return Tree;
}

// The tree's own events; Refuse makes OnDirOpening veto every move of the selection.
void LogEvents(TDirectoryTreeView* Tree, TEventLog* Log, const std::shared_ptr<bool>& Refuse) {
  Tree->OnDirOpening = [Log, Refuse](TObject*, AnsiString Path, const TTreeItemData*, bool& Allow) {
    if (*Refuse) Allow = false;
    Log->Add("OnDirOpening " + Quoted(Path) + (Allow ? "" : ": refused"));
  };
  Tree->OnDirOpened = [Log](TObject*, AnsiString Path, const TTreeItemData*) {
    Log->Add("OnDirOpened " + Quoted(Path));
  };
  Tree->OnFilled = [Log](TObject*) { Log->Add("OnFilled"); };
}

// The path field and the operations on the selection, each named for the page's tests.
void AddOperations(TGalleryPage& Page, TDirectoryTreeView* Tree, TEventLog* Log) {
  TEdit* PathEdit = Page.AddEdit("Path", "", [](const AnsiString&) {});
  PathEdit->SetName("PathEdit");
  PathEdit->SetText("");  // a name given to an edit becomes its text too
  auto SetDirectory = [Tree, PathEdit, Log] {
    Log->Add("SetDirectory(" + Quoted(PathEdit->Text()) + ")");
    Tree->SetDirectory(PathEdit->Text());
  };
  // Enter in the field does what the button does.
  PathEdit->OnKeyDown = [SetDirectory](TObject*, unsigned short& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    Key = 0;
    SetDirectory();
  };
  Page.AddButton("SetDirectory(Path)", SetDirectory)->SetName("SetDirectoryButton");
  TButton* Get = Page.AddButton("GetDirectory into Path", [Tree, PathEdit, Log] {
    const AnsiString Path = Tree->GetDirectory();
    Log->Add("GetDirectory = " + Quoted(Path));
    PathEdit->SetText(Path);
  });
  Get->SetName("GetDirectoryButton");
  TButton* Rebuild = Page.AddButton("Rebuild", [Tree, Log] {
    Log->Add("Rebuild");
    Tree->Rebuild();
  });
  Rebuild->SetName("RebuildButton");
  TButton* Fancy = Page.AddButton("GetFancyDriveName(selected)", [Tree, Log] {
    const AnsiString Path = Tree->GetDirectory();
    Log->Add("GetFancyDriveName(" + Quoted(Path) + ") = " + Quoted(Tree->GetFancyDriveName(Path)));
  });
  Fancy->SetName("FancyNameButton");
}

}  // namespace

void AddDirectoryTreeViewPage(TWinControl* Sheet) {
  TGalleryPage Page(Sheet, "TDirectoryTreeView",
                    "The shell namespace from the desktop down, read as nodes are opened: click a "
                    "button, press Right or double-click.");
  TEventLog* Log = Page.Log();
  Log->SetName("EventLog");
  Log->Clear();  // a name given to a memo becomes its text too
  TDirectoryTreeView* Tree = AddTree(Sheet, Page.Sample());
  // Hooked before the tree has a window, so that the log hears of the first filling.
  auto Refuse = std::make_shared<bool>(false);
  LogEvents(Tree, Log, Refuse);
  AddOperations(Page, Tree, Log);
  Page.AddCheckBox("Veto opening", *Refuse, [Refuse](bool On) { *Refuse = On; });
  Page.AddNote(
      "ObjectTypes, ShowHidden and the floppies rebuild the tree, which selects the folder "
      "again without OnDirOpened. A plain file never shows, also with otFileObjects. F2 edits a "
      "label while AllowEdit is on.",
      4);
  Page.Inspect(Tree);
}

}  // namespace gallery
