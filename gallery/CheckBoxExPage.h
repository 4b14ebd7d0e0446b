// The gallery's page of TCheckBoxEx.
#pragma once

#include "platform/vcl/Controls.h"

namespace gallery {

// Fills Sheet with check boxes with label, one over a tiled face, owner controls for their
// properties and a log of their events.
void AddCheckBoxExPage(TWinControl* Sheet);

}  // namespace gallery
