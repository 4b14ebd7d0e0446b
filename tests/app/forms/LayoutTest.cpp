// The three windows as their layouts build them: every control's place, size and tab order,
// the order the controls are made in, and their settings.

#include "ProgramWindows.h"

#include "app/ProgramSettings.h"

namespace {

// One expected row for ExpectPlaces. Left and Top count from the control's parent, so those inside
// MainPanel are measured from the panel's corner.
struct TPlace {
  const char* Name;
  int Left, Top, Width, Height;
  int TabOrder;  // -1 for a control without a window
};

// A name that is not found ends the function at once, so the rows after it go unchecked; a wrong
// place or tab order is reported and the loop goes on.
void ExpectPlaces(TCustomForm* Form, const std::vector<TPlace>& Places) {
  for (const TPlace& P : Places) {
    SCOPED_TRACE(P.Name);
    // The form is asked for the name, not the parent, so controls that sit inside the panel are
    // found as well. The cast gives null both for a missing component and for one that is no
    // control.
    auto* Control = dynamic_cast<TControl*>(Form->FindComponent(P.Name));
    ASSERT_NE(Control, nullptr);
    // Bounds turns a width and height into right and bottom edges: Edit1 with 48, 4, 177, 21 must
    // have the rectangle 48, 4, 225, 25.
    EXPECT_EQ(Control->BoundsRect(), Bounds(P.Left, P.Top, P.Width, P.Height));
    auto* Windowed = dynamic_cast<TWinControl*>(Control);
    // Labels and speed buttons have no window and so no tab order; the -1 makes their rows also
    // check that they are not windowed.
    EXPECT_EQ(Windowed ? Windowed->TabOrder() : -1, P.TabOrder);
  }
}

// Gives the direct children only, in the parent's own order, which the tests compare exactly.
std::vector<AnsiString> ChildNames(TWinControl* Parent) {
  std::vector<AnsiString> Names;
  for (int I = 0; I < Parent->ControlCount(); ++I) Names.push_back(Parent->Controls(I)->Name());
  return Names;
}

using Layout = ProgramWindows;

TEST_F(Layout, MainWindowControlsStandWhereTheLayoutPutsThem) {
  EXPECT_EQ(MainForm1->ClientWidth(), 509);
  EXPECT_EQ(MainForm1->ClientHeight(), 257);
  EXPECT_EQ(MainForm1->BorderStyle(), bsSingle);
  EXPECT_EQ(MainForm1->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  EXPECT_EQ(MainForm1->Position(), poScreenCenter);
  EXPECT_EQ(MainForm1->Caption(), "Gleaner V1.0");
  // The caption is compared with the literal and with ProgramTitle, so a change of the title must
  // be made in all of these places.
  EXPECT_EQ(MainForm1->Caption(), ProgramTitle);
  EXPECT_EQ(MainForm1->Color(), clBtnFace);
  EXPECT_EQ(MainForm1->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(MainForm1->Font()->Height(), -11);
  EXPECT_EQ(MainForm1->ActiveControl(), MainForm1->ConvertButton);

  // Tab order counts within one parent, which is why MainPanel and Edit1 can both have 0. Inside
  // the panel it runs from the input name at 0 to CloseButton at 8.
  ExpectPlaces(MainForm1, {
                              {"MainPanel", 0, 0, 509, 257, 0},
                              {"Label1", 12, 7, 45, 17, -1},
                              {"Edit1", 48, 4, 177, 21, 0},
                              {"BrowseButton1", 228, 5, 20, 20, 1},
                              {"Label2", 256, 7, 45, 17, -1},
                              {"Edit2", 300, 4, 169, 21, 2},
                              {"BrowseButton2", 472, 5, 20, 20, 3},
                              {"Memo1", 12, 32, 237, 181, 4},
                              {"Memo2", 256, 32, 237, 181, 5},
                              {"Label3", 16, 228, 121, 17, -1},
                              {"Edit3", 132, 226, 49, 21, 6},
                              {"ConvertButton", 256, 224, 75, 25, 7},
                              {"CloseButton", 346, 224, 75, 25, 8},
                              {"HelpTool", 436, 226, 23, 22, -1},
                              {"AboutButton", 468, 226, 23, 22, -1},
                          });
  EXPECT_EQ(ChildNames(MainForm1), (std::vector<AnsiString>{"MainPanel"}));
  // The controls without a window come first, then the windowed ones. Neither group follows the
  // tab order: ConvertButton leads the windowed ones here but is number 7 for the Tab key.
  EXPECT_EQ(ChildNames(MainForm1->MainPanel),
            (std::vector<AnsiString>{"Label3", "Label1", "Label2", "HelpTool", "AboutButton",
                                     "ConvertButton", "Edit3", "Edit1", "Edit2", "CloseButton",
                                     "BrowseButton1", "BrowseButton2", "Memo1", "Memo2"}));
  const int Count = MainForm1->ComponentCount();
  // Stops the test before Count - 3 could become a negative index.
  ASSERT_GE(Count, 3);
  // The two dialogs and the timer are the last components made, so they are counted from the end,
  // whatever number of components comes before them.
  EXPECT_EQ(MainForm1->Components(Count - 3), MainForm1->OpenDialog);
  EXPECT_EQ(MainForm1->Components(Count - 2), MainForm1->SaveDialog);
  EXPECT_EQ(MainForm1->Components(Count - 1), MainForm1->Timer1);
}

TEST_F(Layout, MainWindowControlsHaveTheirSettings) {
  TMainForm1* F = MainForm1;
  EXPECT_EQ(F->MainPanel->Align(), alClient);
  EXPECT_EQ(F->MainPanel->Color(), clBtnFace);
  EXPECT_EQ(F->MainPanel->Bitmap()->Width(), 80);
  EXPECT_EQ(F->MainPanel->Bitmap()->Height(), 80);
  for (TLabel* L : {F->Label1, F->Label2, F->Label3}) {
    SCOPED_TRACE(L->Name());
    EXPECT_FALSE(L->AutoSize());
    EXPECT_TRUE(L->Transparent());
  }
  EXPECT_EQ(F->Label1->Caption(), "&Input:");
  // The access key marked by & in a label's caption moves the focus to this control, as a label
  // cannot take the focus itself.
  EXPECT_EQ(F->Label1->FocusControl(), F->Edit1);
  EXPECT_EQ(F->Label2->Caption(), "&Output:");
  EXPECT_EQ(F->Label2->FocusControl(), F->Edit2);
  EXPECT_EQ(F->Label3->Caption(), "&Minimum word length:");
  EXPECT_EQ(F->Label3->FocusControl(), F->Edit3);

  EXPECT_TRUE(F->Edit1->ReadOnly());
  EXPECT_EQ(F->Edit1->Color(), clBtnFace);
  EXPECT_EQ(F->Edit1->Text(), "");
  // The default output file is in the home folder rather than at "C:\".
  EXPECT_EQ(F->Edit2->Text(), JoinPath(GetHomeDir(), "Gleaner.txt"));
  EXPECT_EQ(F->Edit3->Text(), "3");
  EXPECT_EQ(F->BrowseButton1->Caption(), "...");
  EXPECT_EQ(F->BrowseButton2->Caption(), "...");

  EXPECT_TRUE(F->Memo1->PlainText());
  EXPECT_TRUE(F->Memo1->WordWrap());
  EXPECT_FALSE(F->Memo1->ReadOnly());
  EXPECT_EQ(F->Memo1->ScrollBars(), ssVertical);
  EXPECT_EQ(F->Memo1->Text(), "");
  EXPECT_TRUE(F->Memo2->PlainText());
  EXPECT_TRUE(F->Memo2->ReadOnly());
  EXPECT_EQ(F->Memo2->Color(), clBtnFace);
  EXPECT_EQ(F->Memo2->ScrollBars(), ssVertical);

  EXPECT_EQ(F->ConvertButton->Caption(), "&Convert");
  // Default makes Enter press this button, and Cancel below makes Esc press CloseButton, when the
  // focused control does not take the key itself.
  EXPECT_TRUE(F->ConvertButton->Default());
  EXPECT_EQ(F->CloseButton->Caption(), "&Close");
  EXPECT_TRUE(F->CloseButton->Cancel());

  struct Tool {
    TSpeedButton* Button;
    const char* Hint;
    // A speed button with a group other than 0 stays down when pressed, as HelpTool must to show
    // whether the help is open. With 0 it springs back.
    int GroupIndex;
    bool Down;
  };
  for (const Tool& T :
       {Tool{F->HelpTool, "Help", 1, true}, Tool{F->AboutButton, "About", 0, false}}) {
    SCOPED_TRACE(T.Hint);
    EXPECT_EQ(T.Button->Hint(), T.Hint);
    EXPECT_TRUE(T.Button->ShowHint());
    EXPECT_TRUE(T.Button->Flat());
    EXPECT_EQ(T.Button->Margin(), 2);
    EXPECT_EQ(T.Button->GroupIndex(), T.GroupIndex);
    EXPECT_EQ(T.Button->Down(), T.Down);
    EXPECT_EQ(T.Button->Glyph()->Width(), 16);
    EXPECT_EQ(T.Button->Glyph()->Height(), 16);
  }
  // HelpTool is alone in its group, and without this a second click could not bring it up again.
  EXPECT_TRUE(F->HelpTool->AllowAllUp());

  EXPECT_EQ(F->OpenDialog->Filter(),
            "Text files (*.txt)|*.txt|Email files (*.eml)|*.eml|HTML files (*.htm;*.html;*.shtml)|"
            "*.htm;*.html;*.shtml|All files (*.*)|*.*");
  // Filter indexes count from 1, so this is the text files entry.
  EXPECT_EQ(F->OpenDialog->FilterIndex(), 1);
  EXPECT_EQ(F->OpenDialog->InitialDir(), "");
  EXPECT_EQ(F->OpenDialog->DefaultExt(), "");
  // Only the open dialog demands that the file exists. The save dialog below asks before
  // overwriting instead, since a new name is normal there.
  EXPECT_EQ(F->OpenDialog->Options(),
            (TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing}));
  EXPECT_EQ(F->SaveDialog->Filter(), "Text files (*.txt)|*.txt|All files (*.*)|*.*");
  EXPECT_EQ(F->SaveDialog->FilterIndex(), 1);
  EXPECT_EQ(F->SaveDialog->InitialDir(), GetHomeDir());
  EXPECT_EQ(F->SaveDialog->DefaultExt(), "");
  EXPECT_EQ(F->SaveDialog->Options(),
            (TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing}));
  EXPECT_EQ(F->Timer1->Interval(), 100u);
  EXPECT_TRUE(MainTimerEnabled);
}

TEST_F(Layout, HelpWindowHasItsBorderTextAndTimer) {
  THelpForm1* F = HelpForm1;
  EXPECT_EQ(F->Caption(), "Gleaner Help");
  EXPECT_EQ(F->BorderStyle(), bsSizeToolWin);
  EXPECT_EQ(F->BorderIcons(), (TBorderIcons{biSystemMenu}));
  EXPECT_TRUE(F->Visible());
  {
    // Before it is shown and placed: the stored size, off the screen.
    THelpForm1 Fresh(nullptr);
    // HelpForm1 is already placed, so a second form is built to see the stored bounds. Its right
    // edge is at -1000 + 260 = -740. It has no owner and is destroyed at the end of the block.
    EXPECT_EQ(Fresh.BoundsRect(), Bounds(-1000, 13, 260, 253));
  }
  EXPECT_EQ(F->Memo1->Align(), alClient);
  EXPECT_EQ(F->Memo1->BoundsRect(), Rect(0, 0, F->ClientWidth(), F->ClientHeight()));
  EXPECT_TRUE(F->Memo1->ReadOnly());
  EXPECT_TRUE(F->Memo1->WordWrap());
  EXPECT_EQ(F->Memo1->ScrollBars(), ssVertical);
  EXPECT_EQ(F->Memo1->TabOrder(), 0);
  EXPECT_EQ(F->Timer1->Interval(), 100u);

  // The first piece is made an AnsiString so that + joins text; two plain literals or char
  // pointers cannot be added.
  const AnsiString Expected =
      AnsiString(
          "This program creates a word list from a text file and is intended for use with ") +
      ProgramSettings::CrosswordProgram + ", " + ProgramSettings::CrosswordProgramUrl +
      "\r\n\r\n"
      "1. Choose the input file that you want to convert to a word list. This file can be plain "
      "text or a web page (HTML).\r\n\r\n"
      "2. If you wish you can edit the text before continuing.\r\n\r\n"
      "3. If you wish, you can set the minimum word length to your chosen limit.\r\n\r\n"
      "4. Choose an output file name for the word list to be stored in.\r\n\r\n"
      "5. Click the Convert button to perform the conversion process.";
  EXPECT_EQ(F->Memo1->Text(), Expected);
}

TEST_F(Layout, AboutBoxControlsStandWhereTheLayoutPutsThem) {
  TAboutForm1* F = AboutForm1;
  EXPECT_EQ(F->Caption(), "About Gleaner");
  EXPECT_EQ(F->ClientWidth(), 342);
  EXPECT_EQ(F->ClientHeight(), 228);
  EXPECT_EQ(F->BorderStyle(), bsDialog);
  EXPECT_EQ(F->Position(), poScreenCenter);
  EXPECT_FALSE(F->Visible());
  // Label1 begins at 108 while DisclaimerLabel reaches down to 60 + 57 = 117. The overlap does not
  // show as long as the disclaimer's caption is empty, which is checked further down.
  ExpectPlaces(F, {
                      {"MainPanel", 0, 0, 342, 228, 0},
                      {"Image", 28, 20, 32, 32, -1},
                      {"NameLabel", 84, 16, 221, 16, -1},
                      {"Label2", 84, 36, 221, 16, -1},
                      {"DisclaimerLabel", 26, 60, 290, 57, -1},
                      {"Label1", 26, 108, 290, 49, -1},
                      {"OKButton", 134, 196, 75, 25, 0},
                  });
  // The links size themselves to their text.
  EXPECT_EQ(F->HyperLabel1->BoundsRect().Left, 25);
  // Only the left and top edges of the links are checked, because their width and height depend on
  // the font in use.
  EXPECT_EQ(F->HyperLabel1->BoundsRect().Top, 164);
  EXPECT_EQ(F->HyperLabel2->BoundsRect().Left, 213);
  EXPECT_EQ(F->HyperLabel2->BoundsRect().Top, 164);
  EXPECT_EQ(ChildNames(F->MainPanel),
            (std::vector<AnsiString>{"Image", "NameLabel", "Label2", "DisclaimerLabel",
                                     "HyperLabel1", "HyperLabel2", "Label1", "OKButton"}));

  EXPECT_TRUE(F->Image->AutoSize());
  EXPECT_TRUE(F->Image->Center());
  EXPECT_TRUE(F->Image->Stretch());
  // An assertion rather than an expectation: the lines below read the picture, which is of use
  // only if an icon was loaded.
  ASSERT_NE(dynamic_cast<TIcon*>(F->Image->Picture()->Graphic()), nullptr);
  EXPECT_EQ(F->Image->Picture()->Width(), 32);
  for (TLabel* L : {F->NameLabel, F->Label2}) {
    SCOPED_TRACE(L->Name());
    EXPECT_EQ(L->Font()->Style(), (TFontStyles{fsBold}));
    EXPECT_FALSE(L->AutoSize());
    EXPECT_TRUE(L->Transparent());
  }
  EXPECT_EQ(F->Label2->Caption(), ProgramSettings::Copyright);
  EXPECT_EQ(F->DisclaimerLabel->Caption(), "");
  for (TLabel* L : {F->DisclaimerLabel, F->Label1}) EXPECT_TRUE(L->WordWrap());
  const AnsiString Domain = ProgramSettings::CrosswordProgramDomain;
  // The caption is built from the same settings as the links, so the test follows a change of
  // those names but holds the words around them fixed.
  EXPECT_EQ(F->Label1->Caption(), AnsiString("Copperkettle Software is not affiliated with ") +
                                      ProgramSettings::CrosswordProgram + " or " + Domain +
                                      ". This product is not officially endorsed by " + Domain);

  struct Link {
    THyperLabel* Label;
    AnsiString Caption, URL;
  };
  for (const Link& L : {Link{F->HyperLabel1, "Copperkettle Software", ProgramSettings::MakerUrl},
                        Link{F->HyperLabel2, ProgramSettings::CrosswordProgram,
                             ProgramSettings::CrosswordProgramUrl}}) {
    SCOPED_TRACE(L.Caption);
    // Shown as the layout has it, with an access key marked, which follows the link.
    EXPECT_EQ(StripHotkey(L.Label->Caption()), L.Caption);
    // GetHotkey gives 0 for a caption without an access key. Which letter is marked is left open
    // here.
    EXPECT_NE(GetHotkey(L.Label->Caption()), 0);
    EXPECT_EQ(L.Label->URL(), L.URL);
    EXPECT_EQ(L.Label->Cursor(), crHandPoint);
    EXPECT_EQ(L.Label->Font()->Color(), clNavy);
    EXPECT_EQ(L.Label->Font()->Style(), (TFontStyles{fsUnderline}));
    EXPECT_EQ(L.Label->HyperColour(), clBlue);
    EXPECT_EQ(L.Label->PressedColour(), clRed);
  }
  EXPECT_EQ(F->OKButton->Caption(), "OK");
  // OKButton is both Default and Cancel, so Enter and Esc close the box alike, and both give mrOk.
  EXPECT_TRUE(F->OKButton->Default());
  EXPECT_TRUE(F->OKButton->Cancel());
  EXPECT_EQ(F->OKButton->ModalResult(), mrOk);
}

}  // namespace
