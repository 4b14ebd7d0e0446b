// The gallery's page of TTexturedPanel.
#pragma once

#include "platform/vcl/Controls.h"

namespace gallery {

// Fills Sheet with a textured panel, owner controls for its properties and a log of its events.
void AddTexturedPanelPage(TWinControl* Sheet);

}  // namespace gallery
