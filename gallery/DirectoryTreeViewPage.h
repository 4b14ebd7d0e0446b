// The gallery's page of the folder tree: a TDirectoryTreeView with an owner control for each of
// its settings, a path field to read and set the selected folder, Rebuild, GetFancyDriveName,
// and a log of the tree's own events.
//
// The page fills a sheet (any windowed container of about 780 x 540 pixels or more) with
// controls that the sheet owns; they follow the sheet's size. They are named, so that a test
// finds them: DirectoryTree, PathEdit, GetDirectoryButton, SetDirectoryButton, RebuildButton,
// FancyNameButton, EventLog.
#pragma once

#include "platform/vcl/Controls.h"

namespace gallery {

void AddDirectoryTreeViewPage(TWinControl* Sheet);

}  // namespace gallery
