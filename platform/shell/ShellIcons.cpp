// Icons of the platform's namespace, from the icon theme with the toolkit's standard icons where
// the theme has none.

#include "platform/shell/ShellIcons.h"

#include <QApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPixmap>
#include <QStyle>

#include <cstring>
#include <utility>

#include "platform/shell/ShellNamespace.h"
#include "platform/vcl/GraphicsQt.h"

namespace platform_detail {

namespace {

// Icons are handed out in two steps: a location, made of a theme name and a fallback index, is
// chosen first, and a picture is drawn from it only when a caller asks. The extractor copies its
// stored location out through GetIconLocation and takes the name and index back in Extract, which
// looks up the icon and turns it into handles. Extract relies on its arguments alone, not on the
// stored locations. A process-wide counter records the extractions that found an icon.
int GExtractions = 0;

QStyle::StandardPixmap StandardPixmapOf(UINT Index) {
  switch (Index) {
    case siFolder:
      return QStyle::SP_DirClosedIcon;
    case siFolderOpen:
      return QStyle::SP_DirOpenIcon;
    case siHome:
      return QStyle::SP_DirHomeIcon;
    case siDesktop:
      return QStyle::SP_DesktopIcon;
    case siComputer:
      return QStyle::SP_ComputerIcon;
    case siHardDisk:
      return QStyle::SP_DriveHDIcon;
    case siRemovable:
      return QStyle::SP_DriveFDIcon;
    case siNetwork:
      return QStyle::SP_DriveNetIcon;
    case siLink:
      return QStyle::SP_FileLinkIcon;
    // siFile lands here too, as does an index with no case of its own, so the lookup always has an
    // answer.
    default:
      return QStyle::SP_FileIcon;
  }
}

// The theme's icon of Name, or of the generic name of its kind ("text-x-generic" for
// "text-plain"), or the standard icon.
QIcon IconOf(const char* Name, UINT Standard) {
  const QString ThemeName = QString::fromUtf8(Name);
  if (!ThemeName.isEmpty()) {
    QIcon Icon = QIcon::fromTheme(ThemeName);
    // A name without a hyphen has no kind to fall back on and goes straight to the standard icon.
    if (Icon.isNull() && ThemeName.contains(QLatin1Char('-')))
      Icon = QIcon::fromTheme(ThemeName.section(QLatin1Char('-'), 0, 0) +
                              QStringLiteral("-x-generic"));
    if (!Icon.isNull()) return Icon;
  }
  // Widget styles need a QApplication. Under a plain QCoreApplication the result is a null icon,
  // which Extract reports as S_FALSE.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
  return QApplication::style()->standardIcon(StandardPixmapOf(Standard));
}

HICON IconHandle(const QIcon& Icon, int Size) {
  if (Icon.isNull() || Size <= 0) return nullptr;
  const QPixmap Pixmap = Icon.pixmap(Size, Size);
  if (Pixmap.isNull()) return nullptr;
  QImage Image = Pixmap.toImage();
  // The theme may hold no picture of the exact size. Scaling keeps the proportions, so 16x8 asked
  // for at 32 becomes 32x16, not a square.
  if (Image.width() != Size || Image.height() != Size)
    Image = Image.scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return NewIconHandle(Image);
}

class TIconExtractor final : public TComObject<IExtractIconA, IID_IExtractIconA> {
 public:
  TIconExtractor(TIconLocation Normal, TIconLocation Open)
      : FNormal(std::move(Normal)), FOpen(std::move(Open)) {}

  HRESULT GetIconLocation(UINT Flags, LPSTR IconFile, UINT Size, int* Index,
                          UINT* LocationFlags) override {
    const TIconLocation& L = (Flags & GIL_OPENICON) ? FOpen : FNormal;
    if (!IconFile || !Index) return E_POINTER;
    // The extra one is for the terminating zero: a name of 10 characters needs a Size of at least
    // 11. The test comes before the copy, so a short buffer is left untouched.
    if (L.Name.size() + 1 > Size) return E_INVALIDARG;
    std::memcpy(IconFile, L.Name.c_str(), L.Name.size() + 1);
    *Index = L.Standard;
    // GIL_NOTFILENAME tells the caller that the name is no path to load from, so it has to come
    // back through Extract.
    if (LocationFlags) *LocationFlags = GIL_NOTFILENAME | GIL_PERCLASS;
    return S_OK;
  }

  HRESULT Extract(LPCSTR IconFile, UINT Index, HICON* Large, HICON* Small, UINT IconSize) override {
    // Both results are cleared first, so a return of S_FALSE leaves null handles.
    if (Large) *Large = nullptr;
    if (Small) *Small = nullptr;
    const QIcon Icon = IconOf(IconFile ? IconFile : "", Index);
    if (Icon.isNull()) return S_FALSE;
    // The low word of IconSize is the large size and the high word the small one: 0x00100020 asks
    // for 32 and 16.
    if (Large) *Large = IconHandle(Icon, static_cast<int>(IconSize & 0xFFFF));
    if (Small) *Small = IconHandle(Icon, static_cast<int>(IconSize >> 16));
    // Counts calls, not handles: asking for both sizes at once adds one.
    ++GExtractions;
    return S_OK;
  }

 private:
  TIconLocation FNormal;
  TIconLocation FOpen;
};

}  // namespace

int ShellIconExtractions() { return GExtractions; }

TIconLocation FileIconLocation(std::string_view FileName) {
  // Built on the first call and kept for later ones.
  static QMimeDatabase Types;
  // MatchExtension goes by the name alone, so the file is not opened and need not exist.
  // "notes.txt" gives "text-plain".
  const QMimeType Type = Types.mimeTypeForFile(
      QString::fromUtf8(FileName.data(), static_cast<qsizetype>(FileName.size())),
      QMimeDatabase::MatchExtension);
  return {Type.iconName().toUtf8().toStdString(), siFile};
}

IExtractIconA* NewIconExtractor(TIconLocation Normal, TIconLocation Open) {
  return new TIconExtractor(std::move(Normal), std::move(Open));
}

}  // namespace platform_detail
