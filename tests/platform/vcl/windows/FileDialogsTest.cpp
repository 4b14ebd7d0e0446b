// The file dialogs: their filters as the window system takes them, and the test double that
// plays the user.

#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/FileDialogs.h"

namespace {

TEST(FileDialogs, FiltersKeepTheirDescriptionsAndStarDotStarMatchesEveryFile) {
  struct Case {
    const char* Filter;
    std::vector<AnsiString> Expected;
  };
  const Case Cases[] = {
      {"", {}},
      {"Text files (*.txt)|*.txt|All files (*.*)|*.*",
       {"Text files (*.txt) (*.txt)", "All files (*.*) (*)"}},
      {"HTML files (*.htm;*.html;*.shtml)|*.htm;*.html;*.shtml",
       {"HTML files (*.htm;*.html;*.shtml) (*.htm *.html *.shtml)"}},
      {"Anything", {"Anything (*)"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Filter);
    EXPECT_EQ(platform_detail::DialogNameFilters(C.Filter), C.Expected);
  }
}

TEST(FileDialogs, TheHandlerPlaysTheUser) {
  TSaveDialog Save(nullptr);
  TOpenDialog Open(nullptr);
  std::vector<bool> SawSave;
  SetFileDialogHandler([&](TOpenDialog& Dialog) {
    SawSave.push_back(Dialog.SaveDialog());
    if (Dialog.SaveDialog()) return false;
    Dialog.SetFileName("/tmp/chosen.txt");
    return true;
  });
  EXPECT_TRUE(Open.Execute());
  EXPECT_EQ(Open.FileName(), "/tmp/chosen.txt");
  EXPECT_EQ(Open.Files()->Count(), 1);
  Save.SetFileName("/tmp/kept.txt");
  EXPECT_FALSE(Save.Execute());
  EXPECT_EQ(Save.FileName(), "/tmp/kept.txt");
  EXPECT_EQ(SawSave, (std::vector<bool>{false, true}));
  SetFileDialogHandler({});
}

TEST(FileDialogs, PathsJoinUnderTheHomeFolder) {
  const AnsiString Home = GetHomeDir();
  ASSERT_FALSE(Home.empty());
  EXPECT_EQ(Home.front(), '/');
  EXPECT_EQ(JoinPath(Home, "Gleaner.txt"), Home == "/" ? "/Gleaner.txt" : Home + "/Gleaner.txt");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
}

}  // namespace
