#include "gallery/DirectoryTreeViewPage.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "controls/DirectoryTreeView.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"

namespace gallery {

namespace {

constexpr int Margin = 8;
constexpr int TreeWidth = 300;
constexpr int OwnerLeft = Margin + TreeWidth + 12;
constexpr int ButtonWidth = 222;
constexpr int ButtonHeight = 25;
constexpr int RowStep = 29;

// One value an owner control offers: its name on the button and how it is applied.
struct TChoice {
  AnsiString Name;
  std::function<void()> Apply;
};

class TPageBuilder {
 public:
  explicit TPageBuilder(TWinControl* Sheet) : FSheet(Sheet) {}

  TLabel* Label(int Left, int Top, const AnsiString& Caption) {
    auto* L = new TLabel(FSheet);
    L->SetParent(FSheet);
    L->SetLeft(Left);
    L->SetTop(Top);
    L->SetCaption(Caption);
    return L;
  }

  // A button that shows "Property: choice" and moves to the next choice on every click,
  // applying it. The first choice is the control's own value and is not applied.
  TButton* Choice(int Left, int Top, const AnsiString& Property, std::vector<TChoice> Choices) {
    auto* Button = new TButton(FSheet);
    Button->SetParent(FSheet);
    Button->SetBounds(Left, Top, ButtonWidth, ButtonHeight);
    auto Shared = std::make_shared<std::vector<TChoice>>(std::move(Choices));
    auto Current = std::make_shared<std::size_t>(0);
    Button->SetCaption(Property + ": " + (*Shared)[0].Name);
    Button->OnClick = [Button, Property, Shared, Current](TObject*) {
      *Current = (*Current + 1) % Shared->size();
      const TChoice& Next = (*Shared)[*Current];
      Button->SetCaption(Property + ": " + Next.Name);
      Next.Apply();
    };
    return Button;
  }

  // A yes/no choice for a property read by Get and written by Set.
  TButton* Toggle(int Left, int Top, const AnsiString& Property, std::function<bool()> Get,
                  std::function<void(bool)> Set) {
    const bool Now = Get();
    auto Name = [](bool V) { return AnsiString(V ? "yes" : "no"); };
    return Choice(Left, Top, Property,
                  {TChoice{Name(Now), [Set, Now] { Set(Now); }},
                   TChoice{Name(!Now), [Set, Now] { Set(!Now); }}});
  }

  TButton* Action(int Left, int Top, int Width, const AnsiString& Name, const AnsiString& Caption,
                  std::function<void()> Run) {
    auto* Button = new TButton(FSheet);
    Button->SetName(Name);
    Button->SetParent(FSheet);
    Button->SetBounds(Left, Top, Width, ButtonHeight);
    Button->SetCaption(Caption);
    Button->OnClick = [Run](TObject*) { Run(); };
    return Button;
  }

 private:
  TWinControl* FSheet;
};

}  // namespace

void AddDirectoryTreeViewPage(TWinControl* Sheet) {
  TPageBuilder Page(Sheet);
  const int Height = Sheet->ClientHeight();
  const int Width = Sheet->ClientWidth();

  // The log comes first, so that it hears of the first filling.
  auto* Log = new TMemo(Sheet);
  auto Note = [Log](const AnsiString& Line) { Log->Lines()->Add(Line); };
  auto* PathEdit = new TEdit(Sheet);

  auto* Tree = new TDirectoryTreeView(Sheet);
  Tree->SetName("DirectoryTree");
  Tree->OnDirOpening = [Note](TObject*, AnsiString Path, const TTreeItemData*, bool&) {
    Note("OnDirOpening \"" + Path + "\"");
  };
  Tree->OnDirOpened = [Note, PathEdit](TObject*, AnsiString Path, const TTreeItemData*) {
    Note("OnDirOpened \"" + Path + "\"");
    PathEdit->SetText(Path);
  };
  Tree->OnFilled = [Note](TObject*) { Note("OnFilled"); };
  Tree->SetParent(Sheet);
  Tree->SetBounds(Margin, Margin, TreeWidth, Height - 2 * Margin);
  Tree->SetAnchors({akLeft, akTop, akBottom});

  TLabel* Heading = Page.Label(OwnerLeft, Margin, "TDirectoryTreeView");
  Heading->Font()->SetStyle({fsBold});
  Heading->Font()->SetHeight(-13);
  Page.Label(OwnerLeft, Margin + 20,
             "The shell namespace from the desktop down, read as nodes are opened.");

  // The settings, in two columns.
  const int Left = OwnerLeft;
  const int Right = OwnerLeft + ButtonWidth + 6;
  int Top = Margin + 44;
  auto Types = [Tree](TDirTreeObjectType Type) {
    return [Tree, Type](bool On) {
      TDirTreeObjectTypes Set = Tree->ObjectTypes();
      if (On)
        Set << Type;
      else
        Set >> Type;
      Tree->SetObjectTypes(Set);
    };
  };
  auto Has = [Tree](TDirTreeObjectType Type) {
    return [Tree, Type] { return Tree->ObjectTypes().Contains(Type); };
  };
  Page.Toggle(Left, Top, "otFolders", Has(otFolders), Types(otFolders));
  Page.Toggle(Right, Top, "otFileObjects", Has(otFileObjects), Types(otFileObjects));
  Page.Toggle(Left, Top += RowStep, "otAncestors", Has(otAncestors), Types(otAncestors));
  Page.Toggle(Right, Top, "otParents", Has(otParents), Types(otParents));
  Page.Toggle(
      Left, Top += RowStep, "ShowHidden", [Tree] { return Tree->ShowHidden(); },
      [Tree](bool V) { Tree->SetShowHidden(V); });
  Page.Toggle(
      Right, Top, "NonFileSysEnabled", [Tree] { return Tree->NonFileSysEnabled(); },
      [Tree](bool V) { Tree->SetNonFileSysEnabled(V); });
  Page.Toggle(
      Left, Top += RowStep, "EnableFloppyA", [Tree] { return Tree->EnableFloppyA(); },
      [Tree](bool V) { Tree->SetEnableFloppyA(V); });
  Page.Toggle(
      Right, Top, "EnableFloppyB", [Tree] { return Tree->EnableFloppyB(); },
      [Tree](bool V) { Tree->SetEnableFloppyB(V); });
  Page.Toggle(
      Left, Top += RowStep, "AllowEdit", [Tree] { return Tree->AllowEdit(); },
      [Tree](bool V) { Tree->SetAllowEdit(V); });
  Page.Toggle(
      Right, Top, "Enabled", [Tree] { return Tree->Enabled(); },
      [Tree](bool V) { Tree->SetEnabled(V); });
  Page.Toggle(
      Left, Top += RowStep, "ShowLines", [Tree] { return Tree->ShowLines(); },
      [Tree](bool V) { Tree->SetShowLines(V); });
  Page.Toggle(
      Right, Top, "ShowButtons", [Tree] { return Tree->ShowButtons(); },
      [Tree](bool V) { Tree->SetShowButtons(V); });
  Page.Toggle(
      Left, Top += RowStep, "ShowRoot", [Tree] { return Tree->ShowRoot(); },
      [Tree](bool V) { Tree->SetShowRoot(V); });
  Page.Toggle(
      Right, Top, "HideSelection", [Tree] { return Tree->HideSelection(); },
      [Tree](bool V) { Tree->SetHideSelection(V); });
  auto IndentChoice = [Tree](int Value) {
    return TChoice{IntToStr(Value), [Tree, Value] { Tree->SetIndent(Value); }};
  };
  Page.Choice(Left, Top += RowStep, "Indent",
              {IndentChoice(Tree->Indent()), IndentChoice(30), IndentChoice(12)});
  Page.Choice(Right, Top, "BorderStyle",
              {TChoice{"bsSingle", [Tree] { Tree->SetBorderStyle(bsSingle); }},
               TChoice{"bsNone", [Tree] { Tree->SetBorderStyle(bsNone); }}});
  auto ColourChoice = [Tree](TColor Colour) {
    return TChoice{ColorToString(Colour), [Tree, Colour] { Tree->SetColor(Colour); }};
  };
  Page.Choice(Left, Top += RowStep, "Color",
              {ColourChoice(Tree->Color()), ColourChoice(clInfoBk), ColourChoice(clBtnFace)});
  auto FontChoice = [Tree](const char* Name, int FontHeight) {
    return TChoice{Name, [Tree, FontHeight] { Tree->Font()->SetHeight(FontHeight); }};
  };
  Page.Choice(
      Right, Top, "Font.Height",
      {FontChoice("-11", Tree->Font()->Height()), FontChoice("-14", -14), FontChoice("-18", -18)});

  // The selection as a path.
  Top += RowStep + 8;
  Page.Label(Left, Top + 4, "Path");
  PathEdit->SetName("PathEdit");
  PathEdit->SetParent(Sheet);
  PathEdit->SetBounds(Left + 36, Top, Width - Left - 36 - Margin, 21);
  PathEdit->SetAnchors({akLeft, akTop, akRight});
  PathEdit->SetText("");

  Top += RowStep;
  const int Small = (2 * ButtonWidth + 6 - 3 * 6) / 4;
  Page.Action(Left, Top, Small, "GetDirectoryButton", "GetDirectory",
              [Tree, PathEdit] { PathEdit->SetText(Tree->GetDirectory()); });
  Page.Action(Left + (Small + 6), Top, Small, "SetDirectoryButton", "SetDirectory",
              [Tree, PathEdit, Note] {
                Note("SetDirectory(\"" + PathEdit->Text() + "\")");
                Tree->SetDirectory(PathEdit->Text());
              });
  Page.Action(Left + 2 * (Small + 6), Top, Small, "RebuildButton", "Rebuild", [Tree, Note] {
    Note("Rebuild");
    Tree->Rebuild();
  });
  Page.Action(Left + 3 * (Small + 6), Top, Small, "FancyNameButton", "GetFancyDriveName",
              [Tree, PathEdit, Note] {
                Note("GetFancyDriveName(\"" + PathEdit->Text() + "\") = \"" +
                     Tree->GetFancyDriveName(PathEdit->Text()) + "\"");
              });

  // The tree's events.
  Top += RowStep + 4;
  Page.Label(Left, Top, "Events");
  Log->SetName("EventLog");
  Log->SetParent(Sheet);
  Log->SetBounds(Left, Top + 18, Width - Left - Margin, Height - Top - 18 - Margin);
  Log->SetAnchors({akLeft, akTop, akRight, akBottom});
  Log->SetReadOnly(true);
  Log->SetScrollBars(ssVertical);
  Log->SetWordWrap(false);
  Log->SetText("");
}

}  // namespace gallery
