#pragma once
// The parts of a face that the drawn buttons (the speed button, the tool button) paint alike,
// in the classic look. Each button decides where they go and when.

#include "platform/vcl/Graphics.h"

// Fills Rect with the checkered face of a button that stays down while the mouse does not
// hold it.
void PaintDownPattern(TCanvas* Canvas, const TRect& Rect);

// The edge of a flat button's Face: sunken while it shows pressed, raised while the pointer is
// over it (Hot), none otherwise.
void PaintFlatEdge(TCanvas* Canvas, const TRect& Face, bool Sunken, bool Hot);
