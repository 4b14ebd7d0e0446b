#include "platform/vcl/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/GraphicsQt.h"

namespace {

TFileDialogHandler& Handler() {
  static TFileDialogHandler H;
  return H;
}

QString PathToQ(const AnsiString& Path) {
  return QFile::decodeName(QByteArray::fromStdString(Path));
}
AnsiString PathFromQ(const QString& Path) { return QFile::encodeName(Path).toStdString(); }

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

}  // namespace

std::vector<AnsiString> platform_detail::DialogNameFilters(const AnsiString& Filter) {
  std::vector<AnsiString> Result;
  if (Filter.empty()) return Result;
  const std::vector<AnsiString> Parts = Split(Filter, '|');
  for (size_t I = 0; I < Parts.size(); I += 2) {
    AnsiString Patterns;
    const AnsiString Given = I + 1 < Parts.size() ? Parts[I + 1] : AnsiString();
    for (AnsiString Pattern : Split(Given, ';')) {
      Pattern = Trim(Pattern);
      if (Pattern.empty()) continue;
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
  TFileDialogHandler Old = std::move(Handler());
  Handler() = std::move(NewHandler);
  return Old;
}

AnsiString GetHomeDir() {
  QString Home = QDir::homePath();
  while (Home.size() > 1 && Home.endsWith(QLatin1Char('/'))) Home.chop(1);
  return PathFromQ(Home);
}

AnsiString JoinPath(const AnsiString& Folder, const AnsiString& Name) {
  if (Folder.empty()) return Name;
  if (Folder.back() == '/') return Folder + Name;
  return Folder + "/" + Name;
}

// ---------------------------------------------------------------------------------------------
// TCommonDialog

const TClassInfo& TCommonDialog::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TCommonDialog>("TCommonDialog", &TComponent::StaticClass()).Build();
  return Info;
}

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

// ---------------------------------------------------------------------------------------------
// TOpenDialog

const TClassInfo& TOpenDialog::StaticClass() {
  static const TClassInfo Info = [] {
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

TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
  if (Handler()) {
    const bool Chosen = Handler()(*this);
    if (Chosen) {
      FFiles->Clear();
      FFiles->Add(FFileName);
    }
    return Chosen;
  }

  const bool Save = SaveDialog();
  QFileDialog Dialog(QApplication::activeWindow(), platform_detail::ToQString(FTitle));
  Dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (Save || !FOptions.Contains(ofFileMustExist))
    Dialog.setFileMode(QFileDialog::AnyFile);
  else
    Dialog.setFileMode(FOptions.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                             : QFileDialog::ExistingFile);
  // The descriptions already show their patterns.
  Dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (!FOptions.Contains(ofOverwritePrompt)) Dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (FOptions.Contains(ofNoDereferenceLinks)) Dialog.setOption(QFileDialog::DontResolveSymlinks);
  QStringList Filters;
  for (const AnsiString& F : platform_detail::DialogNameFilters(FFilter))
    Filters << platform_detail::ToQString(F);
  if (!Filters.isEmpty()) {
    Dialog.setNameFilters(Filters);
    const int Index = FFilterIndex >= 1 && FFilterIndex <= Filters.size() ? FFilterIndex : 1;
    Dialog.selectNameFilter(Filters[Index - 1]);
  }
  if (!FDefaultExt.empty()) Dialog.setDefaultSuffix(PathToQ(FDefaultExt));
  const QString Name = PathToQ(FFileName);
  if (!FInitialDir.empty())
    Dialog.setDirectory(PathToQ(FInitialDir));
  else if (!Name.isEmpty() && QFileInfo(Name).dir().exists())
    Dialog.setDirectory(QFileInfo(Name).absolutePath());
  if (!Name.isEmpty()) Dialog.selectFile(QFileInfo(Name).fileName());

  if (Dialog.exec() != QDialog::Accepted) return false;
  const QStringList Chosen = Dialog.selectedFiles();
  if (Chosen.isEmpty()) return false;
  FFiles->Clear();
  for (const QString& F : Chosen) FFiles->Add(PathFromQ(QDir::toNativeSeparators(F)));
  FFileName = FFiles->Strings(0);
  const int Selected = static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter()));
  if (Selected >= 0) FFilterIndex = Selected + 1;
  return true;
}

// ---------------------------------------------------------------------------------------------
// TSaveDialog

const TClassInfo& TSaveDialog::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TSaveDialog>("TSaveDialog", &TOpenDialog::StaticClass()).Creatable().Build();
  return Info;
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

void RegisterFileDialogsClasses() {
  RegisterClasses({&TOpenDialog::StaticClass(), &TSaveDialog::StaticClass()});
}
