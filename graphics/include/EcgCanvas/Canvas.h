// Helpers for programs that use the graphics library: the scale conventions of its painters.
// The library's interfaces are IGdiPlus.h and IGraphics.h in the shared include folder.
#pragma once

namespace ecgcanvas {

// Pixels per tenth of a millimetre on a device of `dpi` dots per inch (s of the painters).
constexpr float TenthMillimetreScale(int dpi) { return float(dpi) / 254.0f; }
// Pixels per millimetre.
constexpr float PixelsPerMillimetre(int dpi) { return float(dpi) / 25.4f; }

}  // namespace ecgcanvas
