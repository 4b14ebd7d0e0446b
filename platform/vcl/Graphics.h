// Graphics objects: fonts, brushes and pens, bitmaps, icons, pictures and
// image lists, and the canvas that draws with them.
//
// A canvas draws either into a bitmap (TBitmap::Canvas) or, for the time of
// one paint, onto a window. Its Handle is the device context that DrawEdge,
// DrawFrameControl and DrawFocusRect take (platform/vcl/WinApi.h).
#pragma once

#include "platform/vcl/Graphics/Canvas.h"
#include "platform/vcl/Graphics/GraphicsObjects.h"
#include "platform/vcl/Graphics/Pictures.h"
