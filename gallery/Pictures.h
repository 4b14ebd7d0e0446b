// The tiles that the gallery offers to the textured panel.
#pragma once

#include "platform/vcl/Graphics.h"

namespace gallery {

// The program's own background tile, built into the gallery.
void LoadProgramTile(TBitmap& Tile);
// Two soft tones in 16-pixel squares: the tile grid is easy to see.
void DrawCheckerTile(TBitmap& Tile);
// A diagonal blend whose edges do not match, so that every seam shows.
void DrawGradientTile(TBitmap& Tile);

}  // namespace gallery
