// The gallery's page of THyperLabel.
#pragma once

#include "platform/vcl/Controls.h"

namespace gallery {

// Fills Sheet with a hyperlink label on a tiled face, owner controls for its properties and a
// log of its events.
void AddHyperLabelPage(TWinControl* Sheet);

}  // namespace gallery
