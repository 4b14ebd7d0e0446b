// The gallery's page of TNewScrollBar.
#pragma once

#include "platform/vcl/Controls.h"

namespace gallery {

// Fills Sheet with a scroll bar that the column sets, both kinds and both button layouts side
// by side, owner controls for the bar's properties and a log of OnScroll.
void AddNewScrollBarPage(TWinControl* Sheet);

}  // namespace gallery
