// The gallery's chart sheets: the axis and grid painter framing a heart-rate histogram and a
// day-long heart-rate trend on a time axis, with made-up values.
#pragma once

#include "GallerySheets.h"

#include <vector>

namespace gallery {

std::vector<Sheet> ChartSheets();

}  // namespace gallery
