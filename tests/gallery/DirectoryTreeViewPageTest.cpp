// The gallery's page of the folder tree, on a sheet of its own: its owner controls reach the
// tree and its log shows the tree's events.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/DirectoryTreeView.h"
#include "gallery/DirectoryTreeViewPage.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestHooks.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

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
  ~TreePage() override { Form.DestroyComponents(); }

  template <class T>
  T* Find(const char* Name) {
    auto* Found = dynamic_cast<T*>(Sheet->FindComponent(Name));
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
  }

  TButton* ButtonStarting(const std::string& Caption) {
    for (int I = 0; I < Sheet->ComponentCount(); ++I)
      if (auto* B = dynamic_cast<TButton*>(Sheet->Components(I));
          B && B->Caption().rfind(Caption, 0) == 0)
        return B;
    ADD_FAILURE() << "no button " << Caption;
    return nullptr;
  }

  bool Logged(const std::string& Line) {
    const AnsiString Text = Find<TMemo>("EventLog")->Text();
    return Text.find(Line) != AnsiString::npos;
  }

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

  Find<TEdit>("PathEdit")->SetText(Home + "/Documents");
  Find<TButton>("SetDirectoryButton")->Click();
  EXPECT_EQ(Tree->GetDirectory(), Home + "/Documents");
  EXPECT_TRUE(Logged("OnDirOpening \"" + Home + "/Documents\""));
  EXPECT_TRUE(Logged("OnDirOpened \"" + Home + "/Documents\""));

  Find<TEdit>("PathEdit")->SetText("");
  Find<TButton>("GetDirectoryButton")->Click();
  EXPECT_EQ(Find<TEdit>("PathEdit")->Text(), Home + "/Documents");

  Find<TEdit>("PathEdit")->SetText(Home);
  Find<TButton>("FancyNameButton")->Click();
  EXPECT_TRUE(Logged("= \"Home\""));

  Find<TButton>("RebuildButton")->Click();
  EXPECT_EQ(Tree->GetDirectory(), Home + "/Documents");
}

TEST_F(TreePage, EachOwnerControlSetsItsPropertyAndShowsTheNewValue) {
  auto* Tree = Find<TDirectoryTreeView>("DirectoryTree");
  ASSERT_NE(Tree, nullptr);
  TButton* Hidden = ButtonStarting("ShowHidden");
  ASSERT_NE(Hidden, nullptr);
  EXPECT_EQ(Hidden->Caption(), "ShowHidden: no");
  Hidden->Click();
  EXPECT_TRUE(Tree->ShowHidden());
  EXPECT_EQ(Hidden->Caption(), "ShowHidden: yes");
  Hidden->Click();
  EXPECT_FALSE(Tree->ShowHidden());

  ButtonStarting("otFileObjects")->Click();
  EXPECT_EQ(Tree->ObjectTypes(), (TDirTreeObjectTypes{otFolders, otFileObjects}));
  ButtonStarting("otFolders")->Click();
  EXPECT_EQ(Tree->ObjectTypes(), TDirTreeObjectTypes{otFileObjects});
  ButtonStarting("Indent")->Click();
  EXPECT_EQ(Tree->Indent(), 30);
  ButtonStarting("ShowLines")->Click();
  EXPECT_FALSE(Tree->ShowLines());
  ButtonStarting("NonFileSysEnabled")->Click();
  EXPECT_TRUE(Tree->NonFileSysEnabled());
  ButtonStarting("AllowEdit")->Click();
  EXPECT_TRUE(Tree->AllowEdit());
  ButtonStarting("BorderStyle")->Click();
  EXPECT_EQ(Tree->BorderStyle(), bsNone);
}

}  // namespace
