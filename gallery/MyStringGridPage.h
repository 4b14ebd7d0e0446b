// The gallery's page of TMyStringGrid.
#pragma once

#include "platform/vcl/Controls.h"

namespace gallery {

// Fills Sheet with a string grid of sample words to edit, owner controls for its shape and
// options, and a log of its events.
void AddMyStringGridPage(TWinControl* Sheet);

}  // namespace gallery
