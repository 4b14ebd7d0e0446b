// The gallery's page of TProgressPanel.
#pragma once

#include "platform/vcl/Controls.h"

namespace gallery {

// Fills Sheet with a progress panel whose rows advance on a timer, a second panel as a
// designer shows it, owner controls for the spacing, the highlight and the rows, and a log.
void AddProgressPanelPage(TWinControl* Sheet);

}  // namespace gallery
