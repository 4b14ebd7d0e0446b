#pragma once
// The file dialogs: the window system's dialogs for choosing a file to open or a name to save
// under, as components that a form's layout places.
//
// Filter is a list of description|patterns pairs ("Text files (*.txt)|*.txt|All files
// (*.*)|*.*"); patterns are separated by ';', and "*.*" matches every file. FilterIndex
// counts the pairs from 1. Execute shows the dialog modally (timers keep ticking) and gives
// true when the user chose a file, whose full name is then in FileName (and, with
// ofAllowMultiSelect, every chosen name in Files). Tests replace the dialog with
// SetFileDialogHandler.

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Lists.h"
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

  // Added to a chosen name that has no extension; empty for none.
  const AnsiString& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const AnsiString& Value) { FDefaultExt = Value; }
  const AnsiString& FileName() const { return FFileName; }
  void SetFileName(const AnsiString& Value) { FFileName = Value; }
  TStrings* Files() const { return FFiles.get(); }
  const AnsiString& Filter() const { return FFilter; }
  void SetFilter(const AnsiString& Value) { FFilter = Value; }
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int Value) { FFilterIndex = Value; }
  // The folder the dialog starts in; empty for the folder of FileName, else the current one.
  const AnsiString& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const AnsiString& Value) { FInitialDir = Value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }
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

// Replaces the window system's dialog (tests): the handler plays the user, setting FileName
// (and FilterIndex) and giving whether a file was chosen. An empty handler restores the
// dialog. Returns the previous handler.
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
}  // namespace platform_detail

// Registers the dialogs for the layout reader (RegisterPlatformClasses calls it).
void RegisterFileDialogsClasses();
