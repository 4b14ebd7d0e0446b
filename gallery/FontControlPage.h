// The gallery's page of TFontControl.
#pragma once

#include "platform/vcl/Controls.h"

namespace gallery {

// Fills Sheet with a font tool bar that drives the font of a sample text, a colour dialog
// behind its colour button, owner controls for its tools and properties, and a log of its
// events.
void AddFontControlPage(TWinControl* Sheet);

}  // namespace gallery
