// The crossed-out circle drawn over a refused event strip or a marked beat tile.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

using CDC = platform::ui::DeviceContext;

// Shrinks `rect` by 3 pixels on every side (the caller's rectangle changes) and draws in it, with
// a 2-pixel red pen and no fill, the largest centred circle, r = min(width, height) / 2, and the
// circle's diagonal from the upper left to the lower right. The device context's pen and brush
// are restored. Does nothing without a device context or rectangle.
HOLTERVIEW_EXPORT void DrawCrossedMark(CDC* dc, RECT* rect);
