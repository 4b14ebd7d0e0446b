#include "gallery/DirectoryTreeViewPage.h"

#include <functional>
#include <memory>
#include <vector>

#include "controls/DirectoryTreeView.h"
#include "gallery/PageKit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Windows.h"

namespace gallery {

namespace {

AnsiString Quoted(const AnsiString& Text) { return "\"" + Text + "\""; }

// The owner control of one kind of ObjectTypes: it adds the kind to the set or takes it out.
TGalleryPage::TFlag TypeFlag(TDirectoryTreeView* Tree, const AnsiString& Caption,
                             TDirTreeObjectType Type) {
  return {Caption, Tree->ObjectTypes().Contains(Type), [Tree, Type](bool On) {
            TDirTreeObjectTypes Types = Tree->ObjectTypes();
            if (On)
              Types << Type;
            else
              Types >> Type;
            Tree->SetObjectTypes(Types);
          }};
}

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

void AddSettings(TGalleryPage& Page, TDirectoryTreeView* Tree,
                 const std::shared_ptr<bool>& Refuse) {
  Page.AddFlags(
      {TypeFlag(Tree, "otFolders", otFolders),
       TypeFlag(Tree, "otFileObjects", otFileObjects),
       TypeFlag(Tree, "otAncestors", otAncestors),
       TypeFlag(Tree, "otParents", otParents),
       {"ShowHidden", Tree->ShowHidden(), [Tree](bool On) { Tree->SetShowHidden(On); }},
       {"AllowEdit", Tree->AllowEdit(), [Tree](bool On) { Tree->SetAllowEdit(On); }},
       {"EnableFloppyA", Tree->EnableFloppyA(), [Tree](bool On) { Tree->SetEnableFloppyA(On); }},
       {"EnableFloppyB", Tree->EnableFloppyB(), [Tree](bool On) { Tree->SetEnableFloppyB(On); }},
       {"Enabled", Tree->Enabled(), [Tree](bool On) { Tree->SetEnabled(On); }},
       {"ShowLines", Tree->ShowLines(), [Tree](bool On) { Tree->SetShowLines(On); }},
       {"ShowButtons", Tree->ShowButtons(), [Tree](bool On) { Tree->SetShowButtons(On); }},
       {"ShowRoot", Tree->ShowRoot(), [Tree](bool On) { Tree->SetShowRoot(On); }},
       {"HideSelection", Tree->HideSelection(), [Tree](bool On) { Tree->SetHideSelection(On); }},
       {"Veto opening", *Refuse, [Refuse](bool On) { *Refuse = On; }}});
  // Its caption is too long for a third of the column.
  Page.AddCheckBox("NonFileSysEnabled", Tree->NonFileSysEnabled(),
                   [Tree](bool On) { Tree->SetNonFileSysEnabled(On); });
  Page.AddNumber("Indent", 0, 60, Tree->Indent(), [Tree](int Value) { Tree->SetIndent(Value); });
  Page.AddChoice("BorderStyle", {"bsSingle", "bsNone"},
                 [Tree](int Index) { Tree->SetBorderStyle(Index == 0 ? bsSingle : bsNone); });
  Page.AddColourChoice("Color", {Tree->Color(), clInfoBk, clBtnFace, clYellow},
                       [Tree](TColor Colour) { Tree->SetColor(Colour); });
  Page.AddNumber("Font.Height", -40, -6, Tree->Font()->Height(),
                 [Tree](int Height) { Tree->Font()->SetHeight(Height); });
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
  AddSettings(Page, Tree, Refuse);
  AddOperations(Page, Tree, Log);
  Page.AddNote(
      "ObjectTypes, ShowHidden and the floppies rebuild the tree, which selects the folder "
      "again without OnDirOpened. A plain file never shows, also with otFileObjects. F2 edits a "
      "label while AllowEdit is on.",
      4);
}

}  // namespace gallery
