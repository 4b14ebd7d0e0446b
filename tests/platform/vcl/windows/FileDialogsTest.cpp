// The file dialogs: their filters as the window system takes them, the options that refuse a
// name or ask before taking it (with the test double and with the real dialog), and the
// nothing that they keep on disk.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/WinApi.h"
#include "tests/support/TestEnvironment.h"

// Tests the file dialogs at three levels. Filter strings and paths are checked as plain
// conversions, and the options that refuse or question a name are checked first through a handler
// that stands in for the dialog, then on the real dialog. The real one is worked by a timer that
// enters names while Execute runs, and the message boxes it raises are answered from a queue. The
// handlers for dialogs and message boxes outlive a single test, so each test or its fixture puts
// them back before the objects they refer to are gone. The last part runs a separate program with
// a private home folder, to see what the dialogs leave on disk.
extern char** environ;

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
  // The handler takes the place of the user: true accepts the name it set on the dialog, false
  // cancels, which must leave the earlier FileName as it was.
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
  // The handler holds a reference to the local SawSave, so it has to go before this test returns;
  // the tests of the real dialog also need no handler in place.
  SetFileDialogHandler({});
}

struct TAsked {
  AnsiString Text;
  AnsiString Caption;
  unsigned Flags;
};

// A folder of its own with one existing file, and a message box that records what it is asked
// and gives the answers queued in Answers (IDOK once they run out).
class FileDialogOptions : public testing::Test {
 protected:
  // The stream is a temporary, so the file is written and closed by the end of that statement,
  // before a dialog looks for it. The message box handler captures this fixture, hence the earlier
  // one is kept for TearDown.
  void SetUp() override {
    Existing = (Folder / "existing.txt").string();
    std::ofstream(Existing) << "kept";
    Previous = SetMessageBoxHandler(
        [this](const AnsiString& Text, const AnsiString& Caption, unsigned Flags) {
          Asked.push_back({Text, Caption, Flags});
          if (Answers.empty()) return IDOK;
          const int Answer = Answers.front();
          Answers.erase(Answers.begin());
          return Answer;
        });
  }
  void TearDown() override {
    SetMessageBoxHandler(Previous);
    SetFileDialogHandler({});
  }

  std::string In(const std::string& Name) const { return (Folder / Name).string(); }

  // Must stay declared before Folder, which is initialised from it: members are initialised in the
  // order of their declaration.
  test_support::TTemporaryFolder FFolder{"gleaner-dialogs"};
  const std::filesystem::path Folder = FFolder.Path();
  std::string Existing;
  std::vector<TAsked> Asked;
  std::vector<int> Answers;
  TMessageBoxHandler Previous;
};

// Each row gives one choice of name and the answer to the box it may raise. A refusal for a
// missing folder or file only informs, so those rows queue no answer and get IDOK; the prompts to
// replace or create depend on IDYES or IDNO. When both the folder and the file are missing, the
// message names the folder.
TEST_F(FileDialogOptions, TheDoubleRefusesOrAsksAsTheOptionsSay) {
  const AnsiString Folderless = "\nThe folder does not exist.\nCheck the name and try again.";
  const AnsiString Fileless = "\nThe file does not exist.\nCheck the name and try again.";
  struct Case {
    const char* Name;
    bool Save;
    TOpenOptions Options;
    std::string Chosen;
    std::vector<int> Answers;
    bool Taken;
    AnsiString Message;  // after the chosen name; empty for none
  };
  const Case Cases[] = {
      {"no checks", true, {}, In("no/such/list.txt"), {}, true, ""},
      {"missing folder", true, {ofPathMustExist}, In("no/such/list.txt"), {}, false, Folderless},
      {"missing file in a folder that exists",
       true,
       {ofPathMustExist},
       In("new.txt"),
       {},
       true,
       ""},
      {"missing file", false, {ofFileMustExist}, In("new.txt"), {}, false, Fileless},
      {"missing folder of a missing file",
       false,
       {ofFileMustExist},
       In("no/new.txt"),
       {},
       false,
       Folderless},
      {"existing file", false, {ofFileMustExist}, Existing, {}, true, ""},
      {"replace: yes",
       true,
       {ofOverwritePrompt},
       Existing,
       {IDYES},
       true,
       " already exists.\nDo you want to replace it?"},
      {"replace: no",
       true,
       {ofOverwritePrompt},
       Existing,
       {IDNO},
       false,
       " already exists.\nDo you want to replace it?"},
      {"opening never asks to replace", false, {ofOverwritePrompt}, Existing, {}, true, ""},
      {"new file: no",
       true,
       {ofCreatePrompt},
       In("new.txt"),
       {IDNO},
       false,
       " does not exist.\nDo you want to create it?"},
      {"new file: yes",
       true,
       {ofCreatePrompt},
       In("new.txt"),
       {IDYES},
       true,
       " does not exist.\nDo you want to create it?"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Asked.clear();
    Answers = C.Answers;
    TSaveDialog Save(nullptr);
    TOpenDialog Open(nullptr);
    TOpenDialog& Dialog = C.Save ? Save : Open;
    Dialog.SetOptions(C.Options);
    // The user's first choice; a refused one brings a second call, where the user cancels.
    int Calls = 0;
    SetFileDialogHandler([&](TOpenDialog& D) {
      if (++Calls > 1) return false;
      D.SetFileName(C.Chosen);
      return true;
    });
    EXPECT_EQ(Dialog.Execute(), C.Taken);
    // A taken name ends Execute after one call. A refused one must bring the user back to the
    // dialog, where the second call cancels, so a count of 2 shows that the refusal did not itself
    // end Execute.
    EXPECT_EQ(Calls, C.Taken ? 1 : 2);
    if (C.Message.empty()) {
      EXPECT_TRUE(Asked.empty());
    } else {
      ASSERT_EQ(Asked.size(), 1u);
      EXPECT_EQ(Asked[0].Text, C.Chosen + C.Message);
      EXPECT_EQ(Asked[0].Caption, C.Save ? "Save As" : "Open");
    }
  }
}

// Plays the user of the real dialog: one step on each tick while a dialog is shown. A dialog
// still shown after the last step is cancelled, so that a test that fails does not hang.
class TDialogUser {
 public:
  // Has to be constructed before Execute is called, since Execute does not return until the dialog
  // closes and the steps run from timer ticks in the meantime. The timer's handler captures this,
  // so the object must stay where it was made.
  explicit TDialogUser(std::vector<std::function<void()>> Steps) : FSteps(std::move(Steps)) {
    FTimer.SetInterval(10);
    FTimer.OnTimer = [this](TObject*) {
      if (!platform_detail::ShownFileDialog().Shown) return;
      if (FNext < FSteps.size()) {
        // FNext moves on before the step runs, so a tick that arrived during a step would take the
        // next one and not repeat it.
        FSteps[FNext++]();
      } else {
        FStayedOpen = true;
        platform_detail::CancelFileDialog();
      }
    };
  }
  bool StayedOpen() const { return FStayedOpen; }

 private:
  std::vector<std::function<void()>> FSteps;
  std::size_t FNext = 0;
  bool FStayedOpen = false;
  // Declared last so that it is destroyed first, while the steps its handler uses still exist.
  TTimer FTimer{nullptr};
};

TEST_F(FileDialogOptions, TheRealSaveDialogStaysOpenForAMissingFolderAndAsksBeforeReplacing) {
  TSaveDialog Dialog(nullptr);
  Dialog.SetOptions({ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing});
  Dialog.SetInitialDir(Folder.string());
  // Used in order: IDOK closes the notice about the missing folder, IDNO declines to replace the
  // existing file, and IDYES accepts when the same name is entered again.
  Answers = {IDOK, IDNO, IDYES};
  platform_detail::TShownFileDialog Shown;
  std::vector<bool> OpenBeforeStep;
  auto Enter = [&](const std::string& Name) {
    // Name is copied because the step runs long after Enter has returned, when the argument it was
    // given is gone; the test's locals outlive the dialog and can be held by reference.
    return [&, Name] {
      OpenBeforeStep.push_back(platform_detail::ShownFileDialog().Shown);
      platform_detail::EnterFileDialogName(Name);
    };
  };
  // The first step only records how the dialog looks, as that can be read only while it is up. The
  // other three enter one name each, and each uses one of the queued answers.
  TDialogUser User({[&] { Shown = platform_detail::ShownFileDialog(); },
                    Enter(In("no/such/list.txt")), Enter(Existing), Enter(Existing)});
  ASSERT_TRUE(Dialog.Execute());
  EXPECT_FALSE(User.StayedOpen());
  EXPECT_EQ(Dialog.FileName(), Existing);
  // Three entries mean that all three names were entered, so the dialog was still up after the
  // missing folder and after the answer IDNO.
  EXPECT_EQ(OpenBeforeStep, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Shown.Title, "Save As");
  EXPECT_EQ(Shown.Folder, Folder.string());
  EXPECT_TRUE(Shown.Resizable);
  EXPECT_FALSE(Shown.ReadOnlyBox);
  // The same classic look as the program's windows.
  EXPECT_EQ(Shown.Style, "windows");
  EXPECT_TRUE(Shown.LayoutsFont);
  ASSERT_EQ(Asked.size(), 3u);
  EXPECT_EQ(Asked[0].Text,
            In("no/such/list.txt") + "\nThe folder does not exist.\nCheck the name and try again.");
  EXPECT_EQ(Asked[1].Text, Existing + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(Asked[2].Text, Asked[1].Text);
}

TEST_F(FileDialogOptions, TheRealOpenDialogStaysOpenForAMissingFile) {
  TOpenDialog Dialog(nullptr);
  Dialog.SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
  Dialog.SetInitialDir(Folder.string());
  // The first name is a full path to a missing file. The second is a bare name, which the dialog
  // has to resolve against its initial folder to give the full path expected below.
  TDialogUser User({[&] { platform_detail::EnterFileDialogName(In("gone.txt")); },
                    [&] { platform_detail::EnterFileDialogName("existing.txt"); }});
  ASSERT_TRUE(Dialog.Execute());
  EXPECT_FALSE(User.StayedOpen());
  EXPECT_EQ(Dialog.FileName(), Existing);
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Text,
            In("gone.txt") + "\nThe file does not exist.\nCheck the name and try again.");
  EXPECT_EQ(Asked[0].Caption, "Open");
}

// The read-only box is shown when ofHideReadOnly is absent, so the last row, which sets only
// ofEnableSizing, expects it.
TEST_F(FileDialogOptions, SizingAndTheReadOnlyBoxFollowTheirOptions) {
  struct Case {
    TOpenOptions Options;
    bool Resizable;
    bool ReadOnlyBox;
  };
  const Case Cases[] = {
      {{ofHideReadOnly, ofEnableSizing}, true, false},
      {{ofHideReadOnly}, false, false},
      {{ofEnableSizing}, true, true},
  };
  for (const Case& C : Cases) {
    TOpenDialog Dialog(nullptr);
    Dialog.SetOptions(C.Options);
    Dialog.SetInitialDir(Folder.string());
    platform_detail::TShownFileDialog Shown;
    TDialogUser User({[&] {
      Shown = platform_detail::ShownFileDialog();
      platform_detail::CancelFileDialog();
    }});
    EXPECT_FALSE(Dialog.Execute());
    // Shows that the step ran while the dialog was up; without it the two checks below could be
    // comparing a record that was never filled in.
    EXPECT_TRUE(Shown.Shown);
    EXPECT_EQ(Shown.Resizable, C.Resizable);
    EXPECT_EQ(Shown.ReadOnlyBox, C.ReadOnlyBox);
  }
}

// Runs in a child process so that the home and configuration folders can be set from its start
// without touching the environment of the other tests.
TEST(FileDialogsOnDisk, TheDialogsReadAndWriteNoSettingsOfTheirOwn) {
  const test_support::TTemporaryFolder HomeFolder("gleaner-dialog-home");
  const test_support::TTemporaryFolder PlaceFolder("gleaner-dialog-files");
  const std::filesystem::path Home = HomeFolder.Path();
  const std::filesystem::path Place = PlaceFolder.Path();
  std::filesystem::create_directory(Home / "config");
  std::ofstream(Place / "chosen.txt") << "words";

  // The probe runs with the private folders alone; caches (of the font system) go elsewhere.
  std::vector<std::string> Env = {
      "HOME=" + Home.string(), "XDG_CONFIG_HOME=" + (Home / "config").string(),
      "XDG_CACHE_HOME=" + (Place / "cache").string(), "QT_QPA_PLATFORM=offscreen"};
  // Variables are let through by prefix: "LC_" admits the whole family, such as LC_ALL, while the
  // "=" in "PATH=" limits it to that one name. The test's own HOME is not passed on, so the
  // private one above is the only one the probe gets.
  for (char** E = environ; *E; ++E) {
    const std::string Var = *E;
    // The locale, and the sanitizers' settings of a sanitizer build, go through as well.
    for (const char* Kept :
         {"PATH=", "LANG=", "LC_", "ASAN_OPTIONS=", "LSAN_OPTIONS=", "UBSAN_OPTIONS="})
      if (Var.rfind(Kept, 0) == 0) Env.push_back(Var);
  }
  // These point into the strings of Env, which must not grow or change from here until the spawn.
  // The null at the end marks the end of the list for posix_spawn.
  std::vector<char*> EnvP;
  for (std::string& E : Env) EnvP.push_back(E.data());
  EnvP.push_back(nullptr);
  std::string Probe = GLEANER_DIALOG_STATE_PROBE;
  std::string Arg = Place.string();
  char* Argv[] = {Probe.data(), Arg.data(), nullptr};
  pid_t Pid = 0;
  ASSERT_EQ(posix_spawn(&Pid, Probe.c_str(), nullptr, nullptr, Argv, EnvP.data()), 0);
  int Status = 0;
  ASSERT_EQ(waitpid(Pid, &Status, 0), Pid);
  // The exit code is meaningful only after a normal exit, so WIFEXITED is tested first. The probe
  // returns 0 only if both dialogs took the name; otherwise an empty home folder would prove
  // nothing.
  EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "the probe failed: " << Status;

  std::vector<std::string> Left;
  // The config folder was made by this test and is skipped, but the walk goes into it, so anything
  // written below it is still reported.
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Home))
    if (Entry.path() != Home / "config") Left.push_back(Entry.path().string());
  EXPECT_EQ(Left, std::vector<std::string>{});
}

TEST(FileDialogs, PathsJoinUnderTheHomeFolder) {
  const AnsiString Home = GetHomeDir();
  ASSERT_FALSE(Home.empty());
  EXPECT_EQ(Home.front(), '/');
  // JoinPath puts exactly one slash between the parts, so a home folder of "/" must give
  // "/Gleaner.txt" and not "//Gleaner.txt".
  EXPECT_EQ(JoinPath(Home, "Gleaner.txt"), Home == "/" ? "/Gleaner.txt" : Home + "/Gleaner.txt");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
}

}  // namespace
