#pragma once
// The file dialogs: dialogs for choosing a file to open or a name to save under, as components
// that a form's layout places.
//
// Filter is a list of description|patterns pairs ("Text files (*.txt)|*.txt|All files
// (*.*)|*.*"); patterns are separated by ';', and "*.*" matches every file. FilterIndex
// counts the pairs from 1. Execute shows the dialog modally (timers keep ticking) and gives
// true when the user chose a file, whose full name is then in FileName (and, with
// ofAllowMultiSelect, every chosen name in Files).
//
// The dialog is the toolkit's own, in the application's style and font, and keeps nothing on
// disk. The options that it honours:
//   ofPathMustExist     a name in a folder that does not exist is refused
//   ofFileMustExist     a file that does not exist is refused (its folder must exist too)
//   ofOverwritePrompt   (save) choosing an existing file asks before the dialog closes
//   ofCreatePrompt      choosing a file that does not exist asks before the dialog closes
//   ofNoReadOnlyReturn  a write-protected file is refused
//   ofHideReadOnly      hides the "Read-only" box; shown, its state is ofReadOnly after Execute
//   ofEnableSizing      the dialog can be resized; without it its size is fixed
//   ofAllowMultiSelect  (open, with ofFileMustExist) several files may be chosen
//   ofNoDereferenceLinks  a chosen link is given as it is, not as what it points to
// A refused name is explained in a message box, and the dialog stays open for another choice.
// Tests replace the dialog with SetFileDialogHandler, or drive it with the hooks at the end.

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/classes/Lists.h"
#include "platform/rtl/System.h"

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden,
};
using TOpenOptions = TSet<TOpenOption>;

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  virtual bool Execute() = 0;
};

class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  bool Execute() override;
  // Whether the dialog asks for a name to save under.
  virtual bool SaveDialog() const { return false; }

  // Added to a chosen name that has no extension; default empty, for none.
  const AnsiString& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const AnsiString& Value) { FDefaultExt = Value; }
  // The chosen file's full name; before Execute, the name the dialog proposes. Default empty.
  const AnsiString& FileName() const { return FFileName; }
  void SetFileName(const AnsiString& Value) { FFileName = Value; }
  TStrings* Files() const { return FFiles.get(); }
  // Default empty: every file is shown.
  const AnsiString& Filter() const { return FFilter; }
  void SetFilter(const AnsiString& Value) { FFilter = Value; }
  // The entry of Filter that is selected, from 1; set to the user's choice. Default 1.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int Value) { FFilterIndex = Value; }
  // The folder the dialog starts in; default empty, for the folder of FileName, else the one
  // the last dialog of the run showed, else the current folder.
  const AnsiString& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const AnsiString& Value) { FInitialDir = Value; }
  // Default [ofHideReadOnly, ofEnableSizing].
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }
  // The dialog's caption; default empty, for "Open" or "Save As".
  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& Value) { FTitle = Value; }

 private:
  AnsiString FDefaultExt;
  AnsiString FFileName;
  std::unique_ptr<TStringList> FFiles;
  AnsiString FFilter;
  int FFilterIndex = 1;
  AnsiString FInitialDir;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
  AnsiString FTitle;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  bool SaveDialog() const override { return true; }
};

// Replaces the dialog (tests): the handler plays the user, setting FileName (and FilterIndex)
// and giving whether a file was chosen. A name that the options refuse is reported as the
// dialog reports it, and the handler is asked again. An empty handler restores the dialog.
// Returns the previous handler.
using TFileDialogHandler = std::function<bool(TOpenDialog& Dialog)>;
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler Handler);

// The user's home folder, as a full path without a trailing separator.
AnsiString GetHomeDir();
// Folder and file name joined with the platform's separator.
AnsiString JoinPath(const AnsiString& Folder, const AnsiString& Name);

namespace platform_detail {
// The entries of a Filter as the window system's dialog takes them: the description, then
// the patterns in parentheses, separated by spaces ("*.*" as "*").
std::vector<AnsiString> DialogNameFilters(const AnsiString& Filter);

// Tests: what the dialog being shown offers; Shown is false while no dialog is shown.
struct TShownFileDialog {
  bool Shown = false;
  AnsiString Title;
  AnsiString Folder;
  bool Resizable = false;
  bool ReadOnlyBox = false;
  // The name of the style it is drawn in ("windows" for the classic one), and whether its text
  // is in the layouts' face and height.
  AnsiString Style;
  bool LayoutsFont = false;
};
TShownFileDialog ShownFileDialog();
// Tests: types Name into the name field of the dialog being shown and presses Enter, as a user
// picks a name; false when no dialog is shown.
bool EnterFileDialogName(const AnsiString& Name);
// Tests: closes the dialog being shown as its Cancel button does; false when none is shown.
bool CancelFileDialog();
}  // namespace platform_detail

// Registers the dialogs for the layout reader (RegisterPlatformClasses calls it).
void RegisterFileDialogsClasses();
