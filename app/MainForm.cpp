/*
 * Runs the main window's side of a conversion: it loads text into the input pane, turns that pane
 * into a word list and saves the list. The open dialog and a dropped file both go through
 * LoadInputFile, so the pane is filled the same way either way. Converting reads the pane rather
 * than the input file, so edits made there count. A timer, not the handlers, keeps the buttons in
 * step with the panes and the help window. HelpForm1 and AboutForm1 are used without a null check
 * and must exist before their handlers run.
 */
#include "app/MainForm.h"

#include <optional>
#include <string>
#include <vector>

#include "app/AboutForm.h"
#include "app/Conversion.h"
#include "app/HelpForm.h"
#include "app/PaneLines.h"
#include "app/conversion/FileText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ShellApi.h"
#include "platform/vcl/WinApi.h"

AnsiString ProgramTitle = "Gleaner V1.0";

TMainForm1* MainForm1 = nullptr;

namespace {

// The hour-glass from its construction to the end of the scope, however the scope ends.
class THourGlass final {
 public:
  // Ends on crDefault rather than the cursor shown before, so an inner scope would end the
  // hourglass of an outer one.
  THourGlass() { Screen->SetCursor(crHourGlass); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;
  ~THourGlass() { Screen->SetCursor(crDefault); }
};

}  // namespace

// Builds the class's table of published members once, on the first call, and returns that same
// object afterwards. FormKeyDown is not in it, which is why the constructor connects that handler
// itself.
const TClassInfo& TMainForm1::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TMainForm1>("TMainForm1", &TForm::StaticClass())
                                     .Field(PUBLISHED_FIELD(TMainForm1, ConvertButton))
                                     .Field(PUBLISHED_FIELD(TMainForm1, Edit3))
                                     .Field(PUBLISHED_FIELD(TMainForm1, Label3))
                                     .Field(PUBLISHED_FIELD(TMainForm1, Edit1))
                                     .Field(PUBLISHED_FIELD(TMainForm1, Edit2))
                                     .Field(PUBLISHED_FIELD(TMainForm1, Label1))
                                     .Field(PUBLISHED_FIELD(TMainForm1, Label2))
                                     .Field(PUBLISHED_FIELD(TMainForm1, CloseButton))
                                     .Field(PUBLISHED_FIELD(TMainForm1, OpenDialog))
                                     .Field(PUBLISHED_FIELD(TMainForm1, SaveDialog))
                                     .Field(PUBLISHED_FIELD(TMainForm1, BrowseButton1))
                                     .Field(PUBLISHED_FIELD(TMainForm1, BrowseButton2))
                                     .Field(PUBLISHED_FIELD(TMainForm1, Memo1))
                                     .Field(PUBLISHED_FIELD(TMainForm1, Memo2))
                                     .Field(PUBLISHED_FIELD(TMainForm1, MainPanel))
                                     .Field(PUBLISHED_FIELD(TMainForm1, HelpTool))
                                     .Field(PUBLISHED_FIELD(TMainForm1, AboutButton))
                                     .Field(PUBLISHED_FIELD(TMainForm1, Timer1))
                                     .Method(PUBLISHED_METHOD(TMainForm1, ConvertButtonClick))
                                     .Method(PUBLISHED_METHOD(TMainForm1, CloseButtonClick))
                                     .Method(PUBLISHED_METHOD(TMainForm1, BrowseButton1Click))
                                     .Method(PUBLISHED_METHOD(TMainForm1, BrowseButton2Click))
                                     .Method(PUBLISHED_METHOD(TMainForm1, HelpToolClick))
                                     .Method(PUBLISHED_METHOD(TMainForm1, Timer1Timer))
                                     .Method(PUBLISHED_METHOD(TMainForm1, AboutButtonClick))
                                     .Build();
  return Info;
}

TMainForm1::TMainForm1(TComponent* Owner) : TForm(Owner) {
  // Has to come first: the component pointers start as null, and the lines below use them and
  // replace values the layout has set.
  InitLayout();
  SetCaption(ProgramTitle);
  // The layout keeps the Windows defaults ("C:\Gleaner.txt", "C:\"); here both are the home
  // folder.
  Edit2->SetText(JoinPath(GetHomeDir(), "Gleaner.txt"));
  SaveDialog->SetInitialDir(GetHomeDir());
  // With key preview the form gets key presses before the focused control, so F1 works while a
  // pane or edit box has the focus.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject* Sender, unsigned short& Key, TShiftState Shift) {
    FormKeyDown(Sender, Key, Shift);
  };
}

void TMainForm1::ConvertButtonClick(TObject*) {
  const THourGlass Busy;
  {
    const std::int32_t Minimum = gleaner::ParseMinimumLength(Edit3->Text());
    // The pane's lines end at its line breaks only, never where it wraps the text.
    const std::vector<std::string> Words = gleaner::ExtractWords(TPaneLines(Memo1), Minimum);
    // The list is shown before it is saved, so a failed save still leaves the words in the pane.
    Memo2->Lines()->SetText(gleaner::FormatWordList(Words));
    // Only saving is guarded here; an exception from parsing the minimum or extracting the words
    // leaves the handler.
    try {
      gleaner::SaveWordFile(Words, Edit2->Text());
    } catch (...) {
      MessageBox(nullptr, "Unable to create the output file", "Error", MB_OK | MB_ICONEXCLAMATION);
    }
  }
  CloseButton->SetFocus();
}

void TMainForm1::CloseButtonClick(TObject*) { Close(); }

void TMainForm1::BrowseButton1Click(TObject*) {
  if (!OpenDialog->Execute()) return;
  LoadInputFile(OpenDialog->FileName());
}

void TMainForm1::LoadInputFile(const AnsiString& FileName) {
  Edit1->SetText(FileName);
  const AnsiString Name = Trim(Edit1->Text());
  // A compressed file is read whole before the pane changes, so that damaged data leaves the
  // pane as it was.
  const std::optional<std::string> Text =
      gleaner::ReadCompressedText(Name, gleaner::LargestPaneText());
  // The choice below tests whether there is a value, not whether it has any text, so a compressed
  // file that holds nothing gives an empty pane instead of being loaded raw.
  Memo1->Lines()->Clear();
  if (Text)
    Memo1->Lines()->SetText(*Text);
  else
    Memo1->Lines()->LoadFromFile(Name);
  // The old list belongs to the previous input; it is cleared only once loading has succeeded.
  Memo2->Lines()->Clear();
  Edit1->SetFocus();
  Memo1->SetSelStart(0);
  Memo1->SetSelLength(0);
}

void TMainForm1::BrowseButton2Click(TObject*) {
  // Choosing a name writes nothing; the file is created by the next conversion.
  if (!SaveDialog->Execute()) return;
  Edit2->SetText(SaveDialog->FileName());
  Memo1->SetFocus();
}

void TMainForm1::HelpToolClick(TObject*) { HelpForm1->SetVisible(!HelpForm1->Visible()); }

// The help window's visibility is read afresh on each tick, so the speed button follows it however
// it was changed.
void TMainForm1::Timer1Timer(TObject*) {
  ConvertButton->SetEnabled(Memo1->Lines()->Count() > 0);
  HelpTool->SetDown(HelpForm1->Visible());
}

void TMainForm1::AboutButtonClick(TObject*) { AboutForm1->ShowModal(); }

void TMainForm1::CreateWnd() {
  // The base call creates the window whose handle is registered next. Registration belongs to that
  // handle, so it is done here, for each window created, and not once in the constructor.
  TForm::CreateWnd();
  DragAcceptFiles(Handle(), true);
}

void TMainForm1::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_DROPFILES:
      WMDropFiles(Message);
      break;
    default:
      TForm::Dispatch(Message);
      break;
  }
}

void TMainForm1::WMDropFiles(TMessage& Message) {
  const auto Drop = reinterpret_cast<HDROP>(Message.WParam);
  AnsiString Name;
  if (DragQueryFile(Drop, DRAGQUERY_COUNT, nullptr, 0) > 0) {
    // The first query returns the length without the terminating null, and the second is given
    // room for it: a name of 12 characters resizes to 12 and passes 13.
    Name.resize(DragQueryFile(Drop, 0, nullptr, 0));
    Name.resize(DragQueryFile(Drop, 0, Name.data(), static_cast<UINT>(Name.size() + 1)));
  }
  // Frees the drop's memory, so the name is copied out before it, and loading waits until after it
  // so that an exception there cannot skip it.
  DragFinish(Drop);
  Message.Result = 0;
  if (!Name.empty()) LoadInputFile(Name);
}

void TMainForm1::FormKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift) {
  if (Key != VK_F1) return;
  if (Shift.Empty()) {
    // A zero key marks the press as handled. F1 with other modifiers, such as Ctrl+F1 or
    // Ctrl+Shift+F1, matches neither branch and keeps its key.
    Key = 0;
    HelpToolClick(Sender);
  } else if (Shift == TShiftState{ssShift}) {
    Key = 0;
    AboutButtonClick(Sender);
  }
}
