#pragma once
// The main window: the input file and its text, the minimum word length, the output file, and
// the buttons that convert, close, and show the help window and the about box.

#include "controls/TexturedPanel.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The program's title: the main window's caption and the about box's name.
extern AnsiString ProgramTitle;

class TMainForm1 : public TForm {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TButton* ConvertButton = nullptr;
  TEdit* Edit3 = nullptr;
  TLabel* Label3 = nullptr;
  TEdit* Edit1 = nullptr;
  TEdit* Edit2 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TButton* CloseButton = nullptr;
  TOpenDialog* OpenDialog = nullptr;
  TSaveDialog* SaveDialog = nullptr;
  TButton* BrowseButton1 = nullptr;
  TButton* BrowseButton2 = nullptr;
  TRichEdit* Memo1 = nullptr;
  TRichEdit* Memo2 = nullptr;
  TTexturedPanel* MainPanel = nullptr;
  TSpeedButton* HelpTool = nullptr;
  TSpeedButton* AboutButton = nullptr;
  TTimer* Timer1 = nullptr;

  void ConvertButtonClick(TObject* Sender);
  void CloseButtonClick(TObject* Sender);
  void BrowseButton1Click(TObject* Sender);
  void BrowseButton2Click(TObject* Sender);
  void HelpToolClick(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void AboutButtonClick(TObject* Sender);
  // F1 shows and hides the help window and Shift+F1 opens the about box, as their speed
  // buttons do: those take no focus, so that the keyboard has these keys for them.
  void FormKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);

  explicit TMainForm1(TComponent* Owner);

 protected:
  // The window accepts files dropped on it, or on any control in it: the first one dropped is
  // loaded as the input file's button loads the file chosen in its dialog.
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;

 private:
  void WMDropFiles(TMessage& Message);
  // Loads the input file, from the open dialog or dropped on the window: its name into Edit1,
  // its text into the input pane, the text it holds for a compressed file.
  void LoadInputFile(const AnsiString& FileName);
};

extern TMainForm1* MainForm1;
