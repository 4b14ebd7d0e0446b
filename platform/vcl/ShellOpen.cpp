// Opening an address through the desktop's handler.

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdint>
#include <utility>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/WinApi.h"

namespace {

// A function-local static is built on first use, so a handler can also be set while other files'
// statics are still being initialised.
TShellOpenHandler& Handler() {
  static TShellOpenHandler H;
  return H;
}

HINSTANCE Result(int Code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(Code)); }

// Text with a longer scheme stays an address; the rest becomes an absolute local file. With
// Directory "/tmp", "a.txt" gives /tmp/a.txt; without one it is resolved against the current
// folder.
QUrl UrlOf(const AnsiString& File, const char* Directory) {
  const QString Text = platform_detail::ToQString(File);
  const QUrl Url(Text, QUrl::TolerantMode);
  // A scheme of one letter is a drive letter, not a scheme.
  if (Url.isValid() && Url.scheme().size() > 1) return Url;
  QString Path = Text;
  if (Directory && *Directory && QFileInfo(Path).isRelative())
    Path = QDir(platform_detail::ToQString(Directory)).filePath(Path);
  return QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath());
}

}  // namespace

TShellOpenHandler SetShellOpenHandler(TShellOpenHandler NewHandler) {
  return std::exchange(Handler(), std::move(NewHandler));
}

// The result keeps the Windows convention that a value above 32 means success, so 42 only has to
// exceed that. An empty verb counts as "open".
HINSTANCE ShellExecute(HWND, const char* Verb, const char* File, const char*, const char* Directory,
                       int) {
  const AnsiString VerbValue = Verb ? Verb : "";
  const AnsiString FileValue = File ? File : "";
  if (!VerbValue.empty() && !AnsiSameText(VerbValue, "open")) return Result(SE_ERR_NOASSOC);
  if (FileValue.empty()) return Result(SE_ERR_FNF);
  // An installed handler is asked before the desktop, so it also works when no QCoreApplication
  // exists.
  if (Handler())
    return Result(Handler()(VerbValue.empty() ? AnsiString("open") : VerbValue, FileValue)
                      ? 42
                      : SE_ERR_NOASSOC);
  if (!QCoreApplication::instance()) return Result(SE_ERR_NOASSOC);
  return Result(QDesktopServices::openUrl(UrlOf(FileValue, Directory)) ? 42 : SE_ERR_NOASSOC);
}
