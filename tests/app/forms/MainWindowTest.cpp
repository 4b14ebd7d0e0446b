// The main window at work: converting what the input pane holds, the timer that follows the
// pane and the help window, and the two file buttons.

#include "ProgramWindows.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

using platform_detail::ProcessEvents;
using platform_detail::SendKey;
using platform_detail::SendText;

using MainWindow = ProgramWindows;

TEST_F(MainWindow, ConvertSavesTheListShowsItAndMovesTheFocusToClose) {
  struct Case {
    const char* Name;
    std::string Input;
    bool Typed;  // else loaded from a file
    const char* Minimum;
    std::string File;
  };
  // Longer than the pane is wide: it is still one word.
  const std::string Long(120, 'w');
  // In the first case "on" is shorter than 3 and is dropped, while "The" and "the" become one
  // lower-case word, and the list is sorted. In the third the byte E9 ends a word, so "na\xefve"
  // gives "na" and "ve", and the repeated "caf" appears once. The last case expects an empty file,
  // not a missing one.
  const Case Cases[] = {
      {"typed", "The cat sat\non the mat", true, "3", "cat\r\nmat\r\nsat\r\nthe\r\n"},
      {"tags across lines", "see <a\r\nhref=x>here\r\n<p>Hello</p>\r\n", false, "3",
       "hello\r\nhere\r\nsee\r\n"},
      {"Windows-1252 bytes", "caf\xe9 na\xefve caf\xe9", false, " 2 ", "caf\r\nna\r\nve\r\n"},
      {"long word", "a " + Long + " b\r\n", false, "4x", Long + "\r\n"},
      {"nothing long enough", "a bb ccc", false, "5", ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (C.Typed) {
      // Typing adds to what the pane holds, so it is emptied first; loading a file replaces the
      // text by itself.
      MainForm1->Memo1->Clear();
      MainForm1->Memo1->SetFocus();
      ProcessEvents();
      SendText(C.Input);
    } else {
      MainForm1->Memo1->Lines()->LoadFromFile(WriteFile("input.txt", C.Input));
    }
    MainForm1->Edit3->SetText(C.Minimum);
    const std::string Output = Path("words.txt");
    // The blanks and the tab around the name must be cut off, or the file would not be found under
    // Output below.
    MainForm1->Edit2->SetText("  " + Output + "\t");
    Click(MainForm1->ConvertButton);

    EXPECT_EQ(ReadFile(Output), C.File);
    EXPECT_EQ(MainForm1->Memo2->Text(), C.File);
    EXPECT_TRUE(MainForm1->CloseButton->Focused());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_TRUE(Messages.empty());
    // Takes the focus off CloseButton, so that the next turn's check proves a new move.
    MainForm1->Memo1->SetFocus();
  }
}

TEST_F(MainWindow, AFailedSaveIsReportedAndTheListStaysShown) {
  MainForm1->Memo1->SetText("Apple apple APPLE pear");
  // Three ways to fail: the folder does not exist, the name is blank, and the name is that of a
  // folder.
  for (const std::string& Output :
       {Path("missing/words.txt"), std::string("   "), Folder.string()}) {
    SCOPED_TRACE(Output);
    Messages.clear();
    MainForm1->Memo2->Clear();
    MainForm1->Edit2->SetText(Output);
    Click(MainForm1->ConvertButton);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Unable to create the output file");
    EXPECT_EQ(Messages[0].Caption, "Error");
    EXPECT_EQ(Messages[0].Flags, 0x30u);
    // The list is shown although nothing was saved, so the user does not lose the result. The
    // three spellings of apple count as one word.
    EXPECT_EQ(LinesOf(MainForm1->Memo2->Lines()), (std::vector<AnsiString>{"apple", "pear"}));
    EXPECT_TRUE(MainForm1->CloseButton->Focused());
    EXPECT_EQ(Screen->Cursor(), crDefault);
  }
}

TEST_F(MainWindow, EnterConvertsAndEscClosesExceptInThePanesWhichTakeThem) {
  MainForm1->Memo1->SetText("Enter words");
  MainForm1->Edit2->SetText(Path("enter.txt"));
  MainForm1->Memo1->SetFocus();
  ProcessEvents();
  SendKey(VK_RETURN, {}, '\r');
  SendKey(VK_ESCAPE);
  // An empty result pane shows that no conversion ran, so Enter did not reach the Default button.
  EXPECT_EQ(MainForm1->Memo2->Text(), "") << "the input pane took Enter";
  EXPECT_TRUE(MainForm1->Visible()) << "the input pane took Esc";

  // A single-line edit leaves Enter to the form, whose Default button then converts.
  MainForm1->Edit3->SetFocus();
  ProcessEvents();
  SendKey(VK_RETURN, {}, '\r');
  EXPECT_EQ(ReadFile(Path("enter.txt")), "enter\r\nwords\r\n");
  // Converting has moved the focus to CloseButton, where Esc would close the window in any case.
  // The result pane must therefore be focused before the next key is tried.
  ASSERT_TRUE(MainForm1->CloseButton->Focused());
  MainForm1->Memo2->SetFocus();
  ProcessEvents();
  SendKey(VK_ESCAPE);
  EXPECT_TRUE(MainForm1->Visible()) << "the result pane took Esc";
  MainForm1->Edit3->SetFocus();
  ProcessEvents();
  SendKey(VK_ESCAPE);
  EXPECT_FALSE(MainForm1->Visible()) << "Esc pressed Close";
}

TEST_F(MainWindow, TheTimerEnablesConvertWhileThePaneHasLines) {
  // The button's state changes only when the timer's handler runs, so each change of the text is
  // followed by a MainTick before the check.
  MainTick();
  EXPECT_FALSE(MainForm1->ConvertButton->Enabled()) << "an empty pane";
  MainForm1->Memo1->SetFocus();
  ProcessEvents();
  SendText("x");
  MainTick();
  EXPECT_TRUE(MainForm1->ConvertButton->Enabled()) << "typed text";
  SendKey(VK_BACK);
  MainTick();
  EXPECT_FALSE(MainForm1->ConvertButton->Enabled()) << "the text deleted";
  // The rule is about lines, not words: a lone line break is one empty line and enables the
  // button, though it holds nothing to convert.
  MainForm1->Memo1->Lines()->LoadFromFile(WriteFile("breaks.txt", "\r\n"));
  MainTick();
  EXPECT_TRUE(MainForm1->ConvertButton->Enabled()) << "one empty line";
  MainForm1->Memo1->Lines()->LoadFromFile(WriteFile("empty.txt", ""));
  MainTick();
  EXPECT_FALSE(MainForm1->ConvertButton->Enabled()) << "an empty file";
}

TEST_F(MainWindow, TheHelpButtonFollowsTheHelpWindow) {
  ProcessEvents();
  ASSERT_TRUE(HelpForm1->Visible());
  MainTick();
  EXPECT_TRUE(MainForm1->HelpTool->Down());
  HelpForm1->Close();  // as its close box does
  ProcessEvents();
  EXPECT_FALSE(HelpForm1->Visible());
  // Closing the help window does not touch the button; the next tick brings it up.
  MainTick();
  EXPECT_FALSE(MainForm1->HelpTool->Down());

  Click(MainForm1->HelpTool);
  EXPECT_TRUE(HelpForm1->Visible());
  // No tick is needed here, since the click itself puts the button down.
  EXPECT_TRUE(MainForm1->HelpTool->Down());
  Click(MainForm1->HelpTool);
  EXPECT_FALSE(HelpForm1->Visible());
  MainTick();
  EXPECT_FALSE(MainForm1->HelpTool->Down());
}

TEST_F(MainWindow, TheInputButtonLoadsTheChosenFileOrChangesNothing) {
  const std::string Chosen = WriteFile("chosen.html", "<p>Loaded\r\ntext</p>\r\n");
  MainForm1->Edit1->SetText("before.txt");
  MainForm1->Memo1->SetText("before");
  MainForm1->Memo2->SetText("result");

  std::vector<AnsiString> Filters;
  SetFileDialogHandler([&](TOpenDialog& Dialog) {
    Filters.push_back(Dialog.Filter());
    // False stands for a cancelled dialog. The filter is recorded because the unchanged fields
    // below would also be seen if no dialog had come up.
    return false;
  });
  Click(MainForm1->BrowseButton1);
  ASSERT_EQ(Filters.size(), 1u) << "the open dialog was shown";
  EXPECT_EQ(Filters[0], MainForm1->OpenDialog->Filter());
  EXPECT_EQ(MainForm1->Edit1->Text(), "before.txt");
  EXPECT_EQ(MainForm1->Memo1->Text(), "before");
  EXPECT_EQ(MainForm1->Memo2->Text(), "result");

  SetFileDialogHandler([&](TOpenDialog& Dialog) {
    Dialog.SetFileName(Chosen);
    return true;
  });
  Click(MainForm1->BrowseButton1);
  EXPECT_EQ(MainForm1->Edit1->Text(), Chosen);
  EXPECT_EQ(MainForm1->Memo1->Text(), "<p>Loaded\r\ntext</p>\r\n");
  EXPECT_EQ(MainForm1->Memo2->Text(), "");
  EXPECT_TRUE(MainForm1->Edit1->Focused());
  EXPECT_EQ(MainForm1->Memo1->SelStart(), 0);
  EXPECT_EQ(MainForm1->Memo1->SelLength(), 0);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(MainWindow, AnInputThatCannotBeLoadedShowsThePlatformsMessageWithTheReason) {
  const std::string Pipe = Path("pipe");
  ASSERT_EQ(mkfifo(Pipe.c_str(), 0600), 0);
  struct Case {
    std::string Name;
    std::string Reason;
  };
  // A pipe would block the window until a writer came; /dev/zero would fill the memory.
  const Case Cases[] = {
      {Pipe, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {Path("gone.txt"), std::strerror(ENOENT)},
  };
  // As if the file went away between the dialog and the load, which the dialog itself refuses.
  MainForm1->OpenDialog->SetOptions(MainForm1->OpenDialog->Options() >> ofFileMustExist);
  // Edit2 gets the focus on each turn, so the last check can show that a failed load does not move
  // it to Edit1, as a successful one does.
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Messages.clear();
    MainForm1->Memo1->SetText("before");
    MainForm1->Memo2->SetText("result");
    MainForm1->Edit2->SetFocus();
    SetFileDialogHandler([&](TOpenDialog& Dialog) {
      Dialog.SetFileName(C.Name);
      return true;
    });
    Click(MainForm1->BrowseButton1);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Cannot open file " + C.Name + ": " + C.Reason);
    // The name of the failed file stays shown and the input pane is emptied, so no old text stands
    // under the new name. The former result is kept.
    EXPECT_EQ(MainForm1->Edit1->Text(), C.Name);
    EXPECT_EQ(MainForm1->Memo1->Text(), "");
    EXPECT_EQ(MainForm1->Memo2->Text(), "result");
    EXPECT_FALSE(MainForm1->Edit1->Focused());
  }
}

TEST_F(MainWindow, TheOpenDialogRefusesAMissingFileAndLetsTheUserChooseAgain) {
  const std::string Real = WriteFile("real.txt", "real words");
  std::vector<std::string> Answers = {Path("missing.txt"), Path("no/such/folder.txt"), Real};
  std::size_t Asked = 0;
  SetFileDialogHandler([&](TOpenDialog& Dialog) {
    // Each time the dialog asks, it gets the next answer. A fourth question would make at() throw
    // instead of reading past the end.
    Dialog.SetFileName(Answers.at(Asked++));
    return true;
  });
  Click(MainForm1->BrowseButton1);
  // Both wrong names are refused within the same click: the dialog asks again until it gets the
  // real file.
  EXPECT_EQ(Asked, 3u);
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[0].Text,
            Path("missing.txt") + "\nThe file does not exist.\nCheck the name and try again.");
  EXPECT_EQ(Messages[1].Text, Path("no/such/folder.txt") +
                                  "\nThe folder does not exist.\nCheck the name and try again.");
  EXPECT_EQ(Messages[1].Caption, "Open");
  EXPECT_EQ(MainForm1->Edit1->Text(), Real);
  EXPECT_EQ(MainForm1->Memo1->Text(), "real words");
}

TEST_F(MainWindow, TheSaveDialogRefusesAMissingFolderAndAsksBeforeReplacingAFile) {
  const std::string Existing = WriteFile("existing.txt", "keep");
  const std::string Fresh = Path("fresh.txt");
  // The first name is refused for its folder, the second because replacing is not confirmed, and
  // the third is new and is taken without a question.
  std::vector<std::string> Answers = {Path("no/such/list.txt"), Existing, Fresh};
  std::size_t Asked = 0;
  SetFileDialogHandler([&](TOpenDialog& Dialog) {
    Dialog.SetFileName(Answers.at(Asked++));
    return true;
  });
  // The fixture's box answers OK, which is no "Yes": the existing file is not taken.
  Click(MainForm1->BrowseButton2);
  EXPECT_EQ(Asked, 3u);
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[0].Text, Path("no/such/list.txt") +
                                  "\nThe folder does not exist.\nCheck the name and try again.");
  EXPECT_EQ(Messages[0].Flags, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(Messages[1].Text, Existing + " already exists.\nDo you want to replace it?");
  // The second button, No, is the default, so a hasty Enter does not replace the file.
  EXPECT_EQ(Messages[1].Flags, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
  EXPECT_EQ(Messages[1].Caption, "Save As");
  EXPECT_EQ(MainForm1->Edit2->Text(), Fresh);
  // Choosing a name writes nothing; the file is made only by a conversion.
  EXPECT_EQ(ReadFile(Existing), "keep");
}

TEST_F(MainWindow, WhileTheFailureMessageIsUpTheMainWindowTakesInputAndItsTimerTicks) {
  SetMessageBoxHandler({});  // the real box, owned by no window
  // Here the window's own timer has to run, not just MainTick, because the test is about what goes
  // on while the box is up.
  MainForm1->Timer1->SetEnabled(true);
  MainForm1->Memo1->SetText("Apple pear");
  MainForm1->Edit2->SetText(Path("missing/words.txt"));
  // Enables the button for the text just set; a disabled button would ignore the click, and no box
  // would come.
  MainTick();
  ASSERT_TRUE(MainForm1->ConvertButton->Enabled());

  std::vector<AnsiString> Shown;
  AnsiString Typed;
  bool TimerTicked = false;
  int Ticks = 0;
  TTimer User(nullptr);
  User.SetInterval(20);
  // Click does not return while the box is up, so the user's part is played from this timer. The
  // first tick types and empties the pane, and the later ones wait for the main timer to notice.
  User.OnTimer = [&](TObject*) {
    if (++Ticks == 1) {
      Shown = platform_detail::ShownMessageBoxes();
      // The user goes back to the main window, types a minimum and empties the input pane.
      MainForm1->Edit3->SetFocus();
      MainForm1->Edit3->SetText("");
      platform_detail::TypeIntoForm(MainForm1, '5');
      Typed = MainForm1->Edit3->Text();
      MainForm1->Memo1->Clear();
      return;
    }
    // The main window's own timer disables Convert for the empty pane.
    TimerTicked = !MainForm1->ConvertButton->Enabled();
    // After 150 ticks of 20 ms, about three seconds, the box is answered anyway, so a timer that
    // never ticks fails the test instead of hanging it.
    if (TimerTicked || Ticks > 150) {
      User.SetEnabled(false);
      platform_detail::AnswerMessageBox(IDOK);
    }
  };
  // Returns only after the box has been answered; the variables caught by reference above are
  // filled by then.
  Click(MainForm1->ConvertButton);
  EXPECT_EQ(Shown, std::vector<AnsiString>{"Unable to create the output file"});
  EXPECT_EQ(Typed, "5");
  EXPECT_TRUE(TimerTicked);
  EXPECT_TRUE(platform_detail::ShownMessageBoxes().empty());
  EXPECT_TRUE(MainForm1->CloseButton->Focused());
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(MainWindow, AConversionThatFailsRestoresTheCursorAndShowsTheError) {
  MainForm1->Memo1->SetText("some words");
  MainForm1->Edit2->SetText(Path("words.txt"));
  // Putting the word list into the result pane sets off this handler, so the exception comes in
  // the middle of the conversion, while the busy cursor may be set.
  MainForm1->Memo2->OnChange = [](TObject*) { throw EOutOfResources("Out of system resources"); };
  Click(MainForm1->ConvertButton);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  ASSERT_EQ(Messages.size(), 1u);
  // The exception does not leave Click: its own text reaches the user as a message.
  EXPECT_EQ(Messages[0].Text, "Out of system resources");
}

TEST_F(MainWindow, TheOutputButtonTakesTheChosenName) {
  const AnsiString Before = MainForm1->Edit2->Text();
  bool Save = false;
  SetFileDialogHandler([&](TOpenDialog& Dialog) {
    // Both file buttons use the same handler, and this flag tells that the save dialog was the one
    // shown.
    Save = Dialog.SaveDialog();
    return false;
  });
  Click(MainForm1->BrowseButton2);
  EXPECT_TRUE(Save);
  EXPECT_EQ(MainForm1->Edit2->Text(), Before);

  SetFileDialogHandler([&](TOpenDialog& Dialog) {
    Dialog.SetFileName(Path("list"));
    return true;
  });
  Click(MainForm1->BrowseButton2);
  // The name is taken as it was given, with no extension added, in line with the dialog's empty
  // DefaultExt.
  EXPECT_EQ(MainForm1->Edit2->Text(), Path("list"));
  EXPECT_TRUE(MainForm1->Memo1->Focused());
}

}  // namespace
