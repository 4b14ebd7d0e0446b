// The gallery's page of the folder tree: a TDirectoryTreeView in the sample area, an owner
// control for each of its settings, a path field to read and set the selected folder, Rebuild,
// GetFancyDriveName of the selection, and a log of the tree's own events.
//
// The page fills a sheet with controls that the sheet owns, built with the page kit; they
// follow the sheet's size. Some are named, so that a test finds them: DirectoryTree, PathEdit,
// GetDirectoryButton, SetDirectoryButton, RebuildButton, FancyNameButton, EventLog.
#pragma once

#include "platform/vcl/Controls.h"

namespace gallery {

void AddDirectoryTreeViewPage(TWinControl* Sheet);

}  // namespace gallery
