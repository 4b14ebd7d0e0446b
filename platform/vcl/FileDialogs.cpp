// The open and save dialogs over the toolkit's own: the filter, the initial folder, the
// options (overwrite prompt, the file that must exist), and the handler that tests put in
// their place.
#include "platform/vcl/FileDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QStyle>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

namespace {

// Holds the handler in a function-local static, built at first use. The reference lets
// SetFileDialogHandler move the value out and a new one in; while it is empty, Execute shows the
// real dialog.
TFileDialogHandler& Handler() {
  static TFileDialogHandler H;
  return H;
}

// Paths cross to the toolkit through its file name encoding, and PathFromQ is the way back. Names
// for the file system use this pair, while captions and filters use ToQString.
QString PathToQ(const AnsiString& Path) {
  return QFile::decodeName(QByteArray::fromStdString(Path));
}
AnsiString PathFromQ(const QString& Path) { return QFile::encodeName(Path).toStdString(); }

// Keeps empty parts, so that positions still pair up in DialogNameFilters: "a||b" gives "a", ""
// and "b". An empty S gives one empty part, never an empty list.
std::vector<AnsiString> Split(const AnsiString& S, char Separator) {
  std::vector<AnsiString> Parts;
  size_t Start = 0;
  for (;;) {
    const size_t End = S.find(Separator, Start);
    Parts.push_back(S.substr(Start, End == AnsiString::npos ? AnsiString::npos : End - Start));
    if (End == AnsiString::npos) return Parts;
    Start = End + 1;
  }
}

// The toolkit's dialog keeps its history, last folder and column widths in the user's settings
// folder and reads them back at the next start; the program keeps no files. Its settings are
// sent to a folder that cannot exist, so that nothing is read or written (the dialog still
// remembers its last folder in memory for the rest of the run).
void KeepDialogStateOffDisk() {
  [[maybe_unused]] static const bool Done = [] {
    // A device file cannot hold a folder, so no settings file can be opened or created below this
    // path.
    const QString Nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Nowhere);
    return true;
  }();
}

// Shared by the dialog's caption and the message boxes of AcceptFileName, so both carry the same
// title, also when a handler stands in for the dialog.
AnsiString DialogTitle(const TOpenDialog& Dialog) {
  if (!Dialog.Title().empty()) return Dialog.Title();
  return Dialog.SaveDialog() ? "Save As" : "Open";
}

// Whether the dialog may close with Name chosen, as its options ask; a name it refuses is
// explained in a message box over the dialog (Owner), and the dialog stays open.
bool AcceptFileName(const TOpenDialog& Dialog, const AnsiString& Name, HWND Owner) {
  const TOpenOptions Options = Dialog.Options();
  const AnsiString Caption = DialogTitle(Dialog);
  auto Tell = [&](const AnsiString& Text, unsigned Flags) {
    return MessageBox(Owner, Text.c_str(), Caption.c_str(), Flags);
  };
  // Describes what a link points to, so a link whose target is gone counts as a file that does not
  // exist.
  const QFileInfo Info(PathToQ(Name));
  const bool Exists = Info.exists();
  // Runs before the file's own check, so that a missing folder gets its own message. With
  // ofFileMustExist alone, "/tmp/none/a.txt" is refused here when "/tmp/none" is missing.
  if ((Options.Contains(ofPathMustExist) || Options.Contains(ofFileMustExist)) &&
      !QFileInfo(Info.absolutePath()).isDir()) {
    Tell(Name + "\nThe folder does not exist.\nCheck the name and try again.",
         MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (Options.Contains(ofFileMustExist) && !Exists) {
    Tell(Name + "\nThe file does not exist.\nCheck the name and try again.",
         MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Exists is part of the test because a file that is not there is not writable either; without it
  // every new name would be refused as write-protected.
  if (Options.Contains(ofNoReadOnlyReturn) && Exists && !Info.isWritable()) {
    Tell(Name + "\nThe file is write-protected.\nChoose another name.", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The questions come after the refusals, so the user is not asked about a name that would then
  // be turned down. The second button, No, is preset, so a stray Enter does not agree to replace
  // the file.
  if (Dialog.SaveDialog() && Options.Contains(ofOverwritePrompt) && Exists)
    return Tell(Name + " already exists.\nDo you want to replace it?",
                MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
  if (Options.Contains(ofCreatePrompt) && !Exists)
    return Tell(Name + " does not exist.\nDo you want to create it?", MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
  return true;
}

// The toolkit's own dialog, which follows the application's style and font, with the checks of
// the component's options.
class TPlatformFileDialog final : public QFileDialog {
 public:
  // Keeps a reference to Component, which must therefore outlive the dialog; Execute meets this by
  // making the dialog a local variable of the component's own call.
  TPlatformFileDialog(QWidget* Parent, const TOpenDialog& Component)
      : QFileDialog(Parent), FComponent(Component) {
    // The widget-based dialog is needed: AddReadOnlyBox extends its grid layout and
    // EnterFileDialogName looks up its name field.
    setOption(QFileDialog::DontUseNativeDialog);
    // Asked by AcceptFileName, with the other checks.
    setOption(QFileDialog::DontConfirmOverwrite);
    setSizeGripEnabled(Component.Options().Contains(ofEnableSizing));
  }

  // The "Read-only" box, shown unless the options hide it; nullptr when hidden.
  QCheckBox* ReadOnlyBox() const { return FReadOnlyBox; }
  bool Resizable() const { return FComponent.Options().Contains(ofEnableSizing); }

 protected:
  // Checks each selected name before the toolkit closes the dialog. The first refusal returns
  // without calling the base method, which keeps the dialog open with no result set.
  void accept() override {
    const QStringList Files = selectedFiles();
    // A folder is opened by the dialog itself.
    if (Files.size() != 1 || !QFileInfo(Files.front()).isDir()) {
      for (const QString& File : Files)
        if (!AcceptFileName(FComponent, PathFromQ(File), platform_detail::HwndOf(this))) return;
    }
    QFileDialog::accept();
  }

  void showEvent(QShowEvent* Event) override {
    // The flag keeps a later show event from adding a second box.
    if (!FShownOnce) {
      FShownOnce = true;
      AddReadOnlyBox();
    }
    QFileDialog::showEvent(Event);
    // Fixes the size at the larger of hint and current size, taken separately for width and
    // height: a hint of 500x300 and a size of 450x350 give 500x350. ShownFileDialog recognises
    // this state by equal minimum and maximum sizes.
    if (!Resizable()) setFixedSize(sizeHint().expandedTo(size()));
  }

 private:
  void AddReadOnlyBox() {
    if (FComponent.Options().Contains(ofHideReadOnly)) return;
    auto* Grid = qobject_cast<QGridLayout*>(layout());
    // Without a grid there is no box; ReadOnlyBox then gives nullptr and Execute leaves ofReadOnly
    // as it was.
    if (!Grid) return;
    FReadOnlyBox = new QCheckBox(tr("&Read-only"), this);
    FReadOnlyBox->setChecked(FComponent.Options().Contains(ofReadOnly));
    // Rows count from 0, so rowCount is the first free row: in a grid of 4 rows the box goes into
    // row 4, across all columns.
    Grid->addWidget(FReadOnlyBox, Grid->rowCount(), 0, 1, Grid->columnCount());
  }

  const TOpenDialog& FComponent;
  QPointer<QCheckBox> FReadOnlyBox;
  bool FShownOnce = false;
};

// The dialog being shown, for the tests' hooks.
QPointer<TPlatformFileDialog> GShownDialog;

}  // namespace

// Turns "Text|*.txt; *.log|All|*.*" into "Text (*.txt *.log)" and "All (*)". The order of the
// pairs is kept, because Execute maps FilterIndex to a position in this list. An empty Filter
// gives no entries.
std::vector<AnsiString> platform_detail::DialogNameFilters(const AnsiString& Filter) {
  std::vector<AnsiString> Result;
  if (Filter.empty()) return Result;
  const std::vector<AnsiString> Parts = Split(Filter, '|');
  for (size_t I = 0; I < Parts.size(); I += 2) {
    AnsiString Patterns;
    // A last description without a '|' after it has no patterns part; it gets an empty one here
    // and ends up with "*".
    const AnsiString Given = I + 1 < Parts.size() ? Parts[I + 1] : AnsiString();
    for (AnsiString Pattern : Split(Given, ';')) {
      Pattern = Trim(Pattern);
      if (Pattern.empty()) continue;
      // The dot is literal in the toolkit's wildcards, so "*.*" would miss a name such as
      // "Makefile".
      if (Pattern == "*.*") Pattern = "*";
      if (!Patterns.empty()) Patterns += ' ';
      Patterns += Pattern;
    }
    if (Patterns.empty()) Patterns = "*";
    Result.push_back(Trim(Parts[I]) + " (" + Patterns + ")");
  }
  return Result;
}

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler NewHandler) {
  // The old handler is moved out before the new one is stored, so a caller can keep the result and
  // pass it back later to restore it.
  TFileDialogHandler Old = std::move(Handler());
  Handler() = std::move(NewHandler);
  return Old;
}

AnsiString GetHomeDir() {
  // Trailing separators are removed down to a length of 1, so a home of "/" stays "/" instead of
  // becoming empty.
  QString Home = QDir::homePath();
  while (Home.size() > 1 && Home.endsWith(QLatin1Char('/'))) Home.chop(1);
  return PathFromQ(Home);
}

// An empty Folder leaves Name as it is, instead of turning "a" into "/a" at the root. A Folder
// that ends in '/' gets no second one: "/" and "a" give "/a".
AnsiString JoinPath(const AnsiString& Folder, const AnsiString& Name) {
  if (Folder.empty()) return Name;
  if (Folder.back() == '/') return Folder + Name;
  return Folder + "/" + Name;
}

// ---------------------------------------------------------------------------------------------
// TCommonDialog

const TClassInfo& TCommonDialog::StaticClass() {
  // Not marked Creatable, since Execute is pure virtual and no object of this class can exist by
  // itself.
  static const TClassInfo Info =
      TClassBuilder<TCommonDialog>("TCommonDialog", &TComponent::StaticClass()).Build();
  return Info;
}

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

// ---------------------------------------------------------------------------------------------
// TOpenDialog

const TClassInfo& TOpenDialog::StaticClass() {
  static const TClassInfo Info = [] {
    // The names follow the declaration order of TOpenOption; a new option has to be added at the
    // same place in both lists.
    RegisterEnum<TOpenOption>({"ofReadOnly",
                               "ofOverwritePrompt",
                               "ofHideReadOnly",
                               "ofNoChangeDir",
                               "ofShowHelp",
                               "ofNoValidate",
                               "ofAllowMultiSelect",
                               "ofExtensionDifferent",
                               "ofPathMustExist",
                               "ofFileMustExist",
                               "ofCreatePrompt",
                               "ofShareAware",
                               "ofNoReadOnlyReturn",
                               "ofNoTestFileCreate",
                               "ofNoNetworkButton",
                               "ofNoLongNames",
                               "ofOldStyleDialog",
                               "ofNoDereferenceLinks",
                               "ofEnableIncludeNotify",
                               "ofEnableSizing",
                               "ofDontAddToRecent",
                               "ofForceShowHidden"});
    // The defaults given here repeat the initial values of the fields in the header, such as 1 for
    // FilterIndex; change both together.
    return TClassBuilder<TOpenDialog>("TOpenDialog", &TCommonDialog::StaticClass())
        .Creatable()
        .Property("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt,
                  Default(AnsiString()))
        .Property("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName,
                  Default(AnsiString()))
        .Property("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter, Default(AnsiString()))
        .Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex,
                  Default(1))
        .Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir,
                  Default(AnsiString()))
        .Property("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions,
                  Default(TOpenOptions{ofHideReadOnly, ofEnableSizing}))
        .Property("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle, Default(AnsiString()))
        .Build();
  }();
  return Info;
}

// The list exists for the component's whole life, so Files is never null. Execute replaces its
// contents, not the list.
TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

// Both paths pass names through AcceptFileName. When the real dialog is cancelled, FileName,
// Files, FilterIndex and Options keep their values; a handler works on the component directly, so
// what it set before giving false remains.
bool TOpenDialog::Execute() {
  if (Handler()) {
    // The handler answers again after a refused name, as the user would.
    do {
      if (!Handler()(*this)) return false;
    } while (!AcceptFileName(*this, FFileName, nullptr));
    FFiles->Clear();
    FFiles->Add(FFileName);
    return true;
  }

  // Has to come before the dialog is constructed, because a changed settings path only affects
  // settings objects made afterwards.
  KeepDialogStateOffDisk();
  const bool Save = SaveDialog();
  TPlatformFileDialog Dialog(QApplication::activeWindow(), *this);
  Dialog.setWindowTitle(platform_detail::ToQString(DialogTitle(*this)));
  Dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The modes for existing files make the toolkit itself turn down a new name, so they are used
  // only where the options demand an existing file. Elsewhere any name may be typed and
  // AcceptFileName decides.
  if (Save || !FOptions.Contains(ofFileMustExist))
    Dialog.setFileMode(QFileDialog::AnyFile);
  else
    Dialog.setFileMode(FOptions.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                             : QFileDialog::ExistingFile);
  // The descriptions already show their patterns.
  Dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (FOptions.Contains(ofNoDereferenceLinks)) Dialog.setOption(QFileDialog::DontResolveSymlinks);
  QStringList Filters;
  for (const AnsiString& F : platform_detail::DialogNameFilters(FFilter))
    Filters << platform_detail::ToQString(F);
  if (!Filters.isEmpty()) {
    Dialog.setNameFilters(Filters);
    // FilterIndex counts from 1 and the list from 0. An index outside the list, such as 0 or 5
    // with 3 entries, selects the first entry.
    const int Index = FFilterIndex >= 1 && FFilterIndex <= Filters.size() ? FFilterIndex : 1;
    Dialog.selectNameFilter(Filters[Index - 1]);
  }
  if (!FDefaultExt.empty()) Dialog.setDefaultSuffix(PathToQ(FDefaultExt));
  const QString Name = PathToQ(FFileName);
  // InitialDir wins over the folder of FileName. A bare name such as "a.txt" resolves to the
  // current folder; a name whose folder is missing leaves the start folder to the toolkit.
  if (!FInitialDir.empty())
    Dialog.setDirectory(PathToQ(FInitialDir));
  else if (!Name.isEmpty() && QFileInfo(Name).dir().exists())
    Dialog.setDirectory(QFileInfo(Name).absolutePath());
  // Only the last part is proposed, as the folder is already set: "/a/b.txt" with an InitialDir of
  // "/c" proposes "b.txt" in "/c".
  if (!Name.isEmpty()) Dialog.selectFile(QFileInfo(Name).fileName());

  // exec runs an event loop in which another file dialog can be opened; the outer one is
  // remembered so that the hooks find it again afterwards.
  const QPointer<TPlatformFileDialog> Outer = GShownDialog;
  GShownDialog = &Dialog;
  const int Result = Dialog.exec();
  GShownDialog = Outer;
  if (Result != QDialog::Accepted) return false;
  const QStringList Chosen = Dialog.selectedFiles();
  if (Chosen.isEmpty()) return false;
  FFiles->Clear();
  for (const QString& F : Chosen) FFiles->Add(PathFromQ(QDir::toNativeSeparators(F)));
  FFileName = FFiles->Strings(0);
  // Without filters, or when the selected one is not in the list, the position is -1 and
  // FilterIndex stays as it was; position 1 gives FilterIndex 2.
  const int Selected = static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter()));
  if (Selected >= 0) FFilterIndex = Selected + 1;
  if (const QCheckBox* ReadOnly = Dialog.ReadOnlyBox()) {
    if (ReadOnly->isChecked())
      FOptions << ofReadOnly;
    else
      FOptions >> ofReadOnly;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// TSaveDialog

const TClassInfo& TSaveDialog::StaticClass() {
  // Adds no properties of its own; the SaveDialog override is what switches the title, the accept
  // mode and the overwrite question.
  static const TClassInfo Info =
      TClassBuilder<TSaveDialog>("TSaveDialog", &TOpenDialog::StaticClass()).Creatable().Build();
  return Info;
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

// ---------------------------------------------------------------------------------------------
// Test hooks

platform_detail::TShownFileDialog platform_detail::ShownFileDialog() {
  TShownFileDialog Shown;
  const TPlatformFileDialog* Dialog = GShownDialog;
  // The pointer is set shortly before exec makes the dialog visible, so both conditions are
  // tested.
  if (!Dialog || !Dialog->isVisible()) return Shown;
  Shown.Shown = true;
  Shown.Title = FromQString(Dialog->windowTitle());
  Shown.Folder = PathFromQ(Dialog->directory().absolutePath());
  Shown.Resizable = Dialog->minimumSize() != Dialog->maximumSize();
  Shown.ReadOnlyBox = Dialog->ReadOnlyBox() != nullptr;
  Shown.Style = FromQString(Dialog->style()->name());
  // QFontInfo describes the font really used after substitution. Both sides are resolved this way,
  // so the comparison holds even where the layouts' face is replaced by another.
  const QFontInfo Face(Dialog->font());
  const QFontInfo Layouts(ToQFont(TFont()));
  Shown.LayoutsFont = Face.family() == Layouts.family() && Face.pixelSize() == Layouts.pixelSize();
  return Shown;
}

bool platform_detail::EnterFileDialogName(const AnsiString& Name) {
  TPlatformFileDialog* Dialog = GShownDialog;
  if (!Dialog || !Dialog->isVisible()) return false;
  auto* Field = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!Field) return false;
  Field->setFocus(Qt::OtherFocusReason);
  Field->setText(PathToQ(Name));
  QKeyEvent Press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  // Delivered at once, so the dialog's reaction, including a message box about a refused name,
  // runs before this returns. A true result means that Enter was sent, not that the name was
  // accepted.
  QCoreApplication::sendEvent(Field, &Press);
  return true;
}

bool platform_detail::CancelFileDialog() {
  TPlatformFileDialog* Dialog = GShownDialog;
  if (!Dialog || !Dialog->isVisible()) return false;
  // Ends exec with a result other than Accepted, so Execute gives false and changes nothing in the
  // component.
  Dialog->reject();
  return true;
}

void RegisterFileDialogsClasses() {
  // TCommonDialog is left out because a layout cannot create an abstract class.
  RegisterClasses({&TOpenDialog::StaticClass(), &TSaveDialog::StaticClass()});
}
