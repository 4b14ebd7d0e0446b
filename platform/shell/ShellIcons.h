// The icons of the platform's namespace (for the namespace's own sources only). A location is
// an icon name of the icon theme and, as its index, the standard icon shown where the theme
// has no icon of that name.
#pragma once

#include <string_view>

#include "platform/rtl/System.h"
#include "platform/shell/ShlObj.h"

namespace platform_detail {

enum TStandardIcon {
  siFile,
  siFolder,
  siFolderOpen,
  siHome,
  siDesktop,
  siComputer,
  siHardDisk,
  siRemovable,
  siNetwork,
  siLink,
};

struct TIconLocation {
  AnsiString Name;
  TStandardIcon Standard = siFile;
};

// The location of a file's icon, from the type its name says it has.
TIconLocation FileIconLocation(std::string_view FileName);

// An extractor that gives Normal, and Open for GIL_OPENICON, with one reference.
IExtractIconA* NewIconExtractor(TIconLocation Normal, TIconLocation Open);

}  // namespace platform_detail
