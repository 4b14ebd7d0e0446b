/*
 * Fills the help window's memo with the instructions and places the window once, to the left of
 * the main one. The constructor parks it off the screen; the first timer tick copies the main
 * window's top and height, works out the left edge and stops the timer. MainForm1 must be set by
 * then.
 */
#include "app/HelpForm.h"

#include "app/MainForm.h"
#include "app/ProgramSettings.h"

THelpForm1* HelpForm1 = nullptr;

namespace {

AnsiString HelpText() {
  const AnsiString Paragraphs[] = {
      AnsiString("This program creates a word list from a text file and is intended for use "
                 "with ") +
          ProgramSettings::CrosswordProgram + ", " + ProgramSettings::CrosswordProgramUrl,
      "1. Choose the input file that you want to convert to a word list. This file can be plain "
      "text or a web page (HTML).",
      "2. If you wish you can edit the text before continuing.",
      "3. If you wish, you can set the minimum word length to your chosen limit.",
      "4. Choose an output file name for the word list to be stored in.",
      "5. Click the Convert button to perform the conversion process.",
  };
  AnsiString Text;
  for (const AnsiString& P : Paragraphs) {
    // An empty Text marks the first paragraph, so blank lines stand only between paragraphs.
    if (!Text.empty()) Text += "\r\n\r\n";
    Text += P;
  }
  return Text;
}

}  // namespace

const TClassInfo& THelpForm1::StaticClass() {
  static const TClassInfo Info = TClassBuilder<THelpForm1>("THelpForm1", &TForm::StaticClass())
                                     .Field(PUBLISHED_FIELD(THelpForm1, Memo1))
                                     .Field(PUBLISHED_FIELD(THelpForm1, Timer1))
                                     .Method(PUBLISHED_METHOD(THelpForm1, Timer1Timer))
                                     .Build();
  return Info;
}

THelpForm1::THelpForm1(TComponent* Owner) : TForm(Owner) {
  InitLayout();
  // Off the screen until the first tick places it, once the main window has been centred.
  SetLeft(-1000);
  Memo1->SetText(HelpText());
}

void THelpForm1::Timer1Timer(TObject*) {
  SetTop(MainForm1->Top());
  SetHeight(MainForm1->Height());
  // With the main window at 500 and a width of 300 this gives 200; at 200 it gives -100, and 0 is
  // used instead.
  const int NewLeft = MainForm1->Left() - Width();
  SetLeft(NewLeft < 0 ? 0 : NewLeft);
  Timer1->SetEnabled(false);
}
