// The beat marker of the plug-ins' rhythm strips: a small heart whose tip points down at the
// beat.
#pragma once

namespace platform::ui {
class DeviceContext;
}

namespace plugin {

// Draws the heart with its tip at (x, y), 19 pixels wide and 12 high above the tip, outlined in
// the device context's pen and filled with its brush.
void DrawHeartMarker(platform::ui::DeviceContext& dc, int x, int y);

}  // namespace plugin
