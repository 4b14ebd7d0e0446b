// The gallery's page of the folder tree, on a sheet of its own: its owner controls reach the
// tree and its log shows the tree's events.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/DirectoryTreeView.h"
#include "gallery/DirectoryTreeViewPage.h"
#include "gallery/PropertyInspector.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestHooks.h"
#include "platform/win/Windows.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

// Builds the whole page for each test in a temporary home folder. The folders are made before the
// page is added, and pending events are processed before the test body starts, so tests find the
// tree already filled. The helpers look controls up by component name or by visible caption and
// work them through simulated input.
class TreePage : public testing::Test {
 protected:
  TreePage() {
    fs::create_directories(Home + "/Desktop");
    fs::create_directories(Home + "/Documents/.secret");
    Form.SetClientSize(800, 560);
    Sheet->SetParent(&Form);
    Sheet->SetAlign(alClient);
    gallery::AddDirectoryTreeViewPage(Sheet);
    Form.Show();
    platform_detail::ProcessEvents();
  }
  // Frees what the form owns, the sheet and its page among it, before any member of the fixture is
  // destroyed, so the form and the home folder still exist while the controls go.
  ~TreePage() override { Form.DestroyComponents(); }

  template <class T>
  T* Find(const char* Name) {
    // A component of another class counts as not found. The failure is recorded without ending the
    // test, so a test that goes on using the result asserts it first.
    auto* Found = dynamic_cast<T*>(Sheet->FindComponent(Name));
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
  }

  // The control of class T on the page, at any depth, whose caption is Caption.
  template <class T>
  T* Captioned(const std::string& Caption) {
    // The failure is reported here and not in CaptionedIn, whose recursion comes back empty from
    // every branch that lacks the caption.
    if (T* Found = CaptionedIn<T>(Sheet, Caption)) return Found;
    ADD_FAILURE() << "nothing captioned " << Caption;
    return nullptr;
  }
  template <class T>
  static T* CaptionedIn(TWinControl* Parent, const std::string& Caption) {
    // Goes depth first in control order: a control's descendants are searched before its next
    // sibling, and the first match wins.
    for (int I = 0; I < Parent->ControlCount(); ++I) {
      TControl* C = Parent->Controls(I);
      if (auto* Found = dynamic_cast<T*>(C); Found && Found->Caption() == Caption) return Found;
      if (auto* Win = dynamic_cast<TWinControl*>(C))
        if (T* Found = CaptionedIn<T>(Win, Caption)) return Found;
    }
    return nullptr;
  }

  // Scrolls the column, as the user does, until Control is in view.
  void Reveal(const TControl* Control) {
    // Does nothing on a page without an inspector. The events are processed so that the scrolling
    // has taken effect before input is sent.
    if (auto* Inspector = FirstIn<gallery::TPropertyInspector>(Sheet)) {
      Inspector->ScrollInView(Control);
      platform_detail::ProcessEvents();
    }
  }
  template <class T>
  static T* FirstIn(TWinControl* Parent) {
    for (int I = 0; I < Parent->ControlCount(); ++I) {
      if (auto* Found = dynamic_cast<T*>(Parent->Controls(I))) return Found;
      if (auto* Win = dynamic_cast<TWinControl*>(Parent->Controls(I)))
        if (T* Found = FirstIn<T>(Win)) return Found;
    }
    return nullptr;
  }

  // Clicks the check box of Caption, as the user does, and gives whether it is checked then.
  bool Toggle(const std::string& Caption) {
    auto* Box = Captioned<TCheckBox>(Caption);
    // The false for a missing box looks like "unchecked" to the caller, but Captioned has already
    // recorded the failure.
    if (!Box) return false;
    Reveal(Box);
    platform_detail::SendMouse(Box, platform_detail::TMouseAction::Press, 6, 8);
    platform_detail::SendMouse(Box, platform_detail::TMouseAction::Release, 6, 8);
    platform_detail::ProcessEvents();
    return Box->Checked();
  }

  // The field of the column's row labelled Caption: the windowed control beside the label.
  template <class T>
  T* Field(const std::string& Caption) {
    TLabel* Label = Captioned<TLabel>(Caption);
    if (!Label) return nullptr;
    Reveal(Label);
    // Label and field are matched by position: the field must lie to the right and span the
    // label's middle. A label at top 10 with height 13 has its middle at 16, which a field at top
    // 4 with height 21 covers (4 to 24). The bottom bound is exclusive, so a field ending exactly
    // at the middle does not match.
    const int Middle = Label->Top() + Label->Height() / 2;
    TWinControl* Row = Label->Parent();
    for (int I = 0; I < Row->ControlCount(); ++I)
      if (auto* F = dynamic_cast<T*>(Row->Controls(I));
          F && F->Left() > Label->Left() && F->Top() <= Middle && Middle < F->Top() + F->Height())
        return F;
    ADD_FAILURE() << "no field beside " << Caption;
    return nullptr;
  }

  // Types Text into Edit, replacing what it held, and presses Enter there.
  void TypeAndEnter(TEdit* Edit, const std::string& Text) {
    // The text and key are sent without naming a control, so the focus decides where they go.
    // Selecting everything first makes the typed text replace the old value.
    Edit->SetFocus();
    Edit->SelectAll();
    platform_detail::ProcessEvents();
    platform_detail::SendText(Text);
    platform_detail::SendKey(VK_RETURN, {}, '\r');
    platform_detail::ProcessEvents();
  }

  // Chooses the entry Item of the choice labelled Caption with the arrow keys, as the user does.
  void Choose(const std::string& Caption, const AnsiString& Item) {
    auto* Combo = Field<TComboBox>(Caption);
    if (!Combo) return;
    const int Wanted = Combo->Items()->IndexOf(Item);
    ASSERT_GE(Wanted, 0) << Item;
    Combo->SetFocus();
    platform_detail::ProcessEvents();
    // The direction is settled once, from the starting entry; with nothing chosen (-1) it is down.
    // If the entry is already current, the loop sends no key at all.
    const unsigned short Key = Wanted > Combo->ItemIndex() ? VK_DOWN : VK_UP;
    // The limit of 100 steps ends the loop when the keys do not move the choice; the caller's
    // check of the tree then shows the failure.
    for (int Step = 0; Step < 100 && Combo->ItemIndex() != Wanted; ++Step) {
      platform_detail::SendKey(Key);
      platform_detail::ProcessEvents();
    }
  }

  bool Logged(const std::string& Line) {
    // Searches the whole log for a piece of text, so a match means that the line was written at
    // some time in this test, not that it is the latest. A piece also matches a longer line, such
    // as one ending in ": refused".
    const AnsiString Text = Find<TMemo>("EventLog")->Text();
    return Text.find(Line) != AnsiString::npos;
  }

  // The order of these members matters: Home reads FHome, and Sheet is created with Form as its
  // owner. Destruction runs the other way, so the folder outlives the form.
  test_support::TTemporaryHome FHome{"gleaner-page"};
  const std::string Home = FHome.Path();
  TForm Form{nullptr};
  TPanel* Sheet = new TPanel(&Form);
};

TEST_F(TreePage, ThePathFieldAndTheButtonsDriveTheTreeAndTheLogShowsItsEvents) {
  auto* Tree = Find<TDirectoryTreeView>("DirectoryTree");
  ASSERT_NE(Tree, nullptr);
  EXPECT_GT(Tree->Items()->Count(), 2);
  EXPECT_TRUE(Logged("OnFilled"));
  EXPECT_EQ(Find<TEdit>("PathEdit")->Text(), "") << "the field starts empty, not with its name";

  Find<TEdit>("PathEdit")->SetText(Home + "/Documents");
  Find<TButton>("SetDirectoryButton")->Click();
  EXPECT_EQ(Tree->GetDirectory(), Home + "/Documents");
  EXPECT_TRUE(Logged("OnDirOpening \"" + Home + "/Documents\""));
  EXPECT_TRUE(Logged("OnDirOpened \"" + Home + "/Documents\""));

  // Emptied first, so that the path seen afterwards can only have come from the Get button.
  Find<TEdit>("PathEdit")->SetText("");
  Find<TButton>("GetDirectoryButton")->Click();
  EXPECT_EQ(Find<TEdit>("PathEdit")->Text(), Home + "/Documents");

  // The fancy name is the selection's.
  Find<TEdit>("PathEdit")->SetText(Home);
  Find<TButton>("SetDirectoryButton")->Click();
  Find<TButton>("FancyNameButton")->Click();
  EXPECT_TRUE(Logged("GetFancyDriveName(\"" + Home + "\") = \"Home\""));

  // Rebuilding must bring the selection back, not just the items.
  Find<TButton>("RebuildButton")->Click();
  EXPECT_EQ(Tree->GetDirectory(), Home);
}

TEST_F(TreePage, EnterInThePathFieldSetsTheDirectory) {
  auto* Tree = Find<TDirectoryTreeView>("DirectoryTree");
  ASSERT_NE(Tree, nullptr);
  TypeAndEnter(Find<TEdit>("PathEdit"), Home + "/Documents");
  EXPECT_EQ(Tree->GetDirectory(), Home + "/Documents");
  EXPECT_TRUE(Logged("SetDirectory(\"" + Home + "/Documents\")"));
}

// Toggle flips whatever state it finds, so each expectation rests on the tree's starting value:
// ShowLines starts on and goes off, AllowEdit starts off and goes on. The controls are used in
// turn on one page, so the object types build up from {otFolders}.
TEST_F(TreePage, EachOwnerControlSetsItsProperty) {
  auto* Tree = Find<TDirectoryTreeView>("DirectoryTree");
  ASSERT_NE(Tree, nullptr);
  // Each check box starts at the tree's value.
  EXPECT_TRUE(Captioned<TCheckBox>("otFolders")->Checked());
  EXPECT_FALSE(Captioned<TCheckBox>("ShowHidden")->Checked());
  EXPECT_TRUE(Captioned<TCheckBox>("ShowLines")->Checked());

  EXPECT_TRUE(Toggle("ShowHidden"));
  EXPECT_TRUE(Tree->ShowHidden());
  EXPECT_FALSE(Toggle("ShowHidden"));
  EXPECT_FALSE(Tree->ShowHidden());

  EXPECT_TRUE(Toggle("otFileObjects"));
  EXPECT_EQ(Tree->ObjectTypes(), (TDirTreeObjectTypes{otFolders, otFileObjects}));
  EXPECT_FALSE(Toggle("otFolders"));
  EXPECT_EQ(Tree->ObjectTypes(), TDirTreeObjectTypes{otFileObjects});
  // The results of these two clicks are not looked at, because the set compared next proves both.
  Toggle("otAncestors");
  Toggle("otParents");
  EXPECT_EQ(Tree->ObjectTypes(), (TDirTreeObjectTypes{otFileObjects, otAncestors, otParents}));

  Toggle("ShowLines");
  EXPECT_FALSE(Tree->ShowLines());
  Toggle("ShowButtons");
  EXPECT_FALSE(Tree->ShowButtons());
  Toggle("ShowRoot");
  EXPECT_FALSE(Tree->ShowRoot());
  Toggle("HideSelection");
  EXPECT_FALSE(Tree->HideSelection());
  Toggle("NonFileSysEnabled");
  EXPECT_TRUE(Tree->NonFileSysEnabled());
  Toggle("AllowEdit");
  EXPECT_TRUE(Tree->AllowEdit());
  Toggle("EnableFloppyA");
  EXPECT_TRUE(Tree->EnableFloppyA());
  Toggle("EnableFloppyB");
  EXPECT_TRUE(Tree->EnableFloppyB());
  // From here on the tree is disabled, and the fields and choices below must still reach it.
  Toggle("Enabled");
  EXPECT_FALSE(Tree->Enabled());

  TypeAndEnter(Field<TEdit>("Indent"), "30");
  EXPECT_EQ(Tree->Indent(), 30);
  TypeAndEnter(Field<TEdit>("Font.Height"), "-18");
  EXPECT_EQ(Tree->Font()->Height(), -18);
  Choose("BorderStyle", "bsNone");
  EXPECT_EQ(Tree->BorderStyle(), bsNone);
  Choose("Color", "clInfoBk");
  EXPECT_EQ(Tree->Color(), clInfoBk);
}

TEST_F(TreePage, VetoOpeningKeepsTheSelectionWhereItWas) {
  auto* Tree = Find<TDirectoryTreeView>("DirectoryTree");
  ASSERT_NE(Tree, nullptr);
  // The selection is placed before the veto is switched on, since afterwards this move would be
  // refused as well.
  Tree->SetDirectory(Home);
  ASSERT_EQ(Tree->GetDirectory(), Home);
  EXPECT_TRUE(Toggle("Veto opening"));
  // Calls the tree directly, not through the path field, so the refusal has to come from the
  // page's handler of the tree's event.
  Tree->SetDirectory(Home + "/Documents");
  EXPECT_EQ(Tree->GetDirectory(), Home);
  EXPECT_TRUE(Logged("OnDirOpening \"" + Home + "/Documents\": refused"));
}

}  // namespace
