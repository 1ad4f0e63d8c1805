// The gallery's ECG strip sheets: ten seconds of MIT-BIH 208 painted three leads high by the
// multi-lead painter, and one beat of it with the ST measure lines of the single-lead painter.
// They need the shared recordings (built in with the WFDB reader of the test support); without
// them there are no strip sheets.
#pragma once

#include "GallerySheets.h"

#include <vector>

namespace gallery {

std::vector<Sheet> StripSheets();

}  // namespace gallery
