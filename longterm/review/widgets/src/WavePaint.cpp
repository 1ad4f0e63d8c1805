/*
 * Draws the millimetre grid behind the strips in two passes, verticals and then horizontals, and
 * leaves the device context with the pen it came with.
 */
#include "WavePaint.h"

namespace wave_paint {

using namespace platform::ui;

void DrawMillimetreGrid(DeviceContext* dc, const RECT& area, double pxX, double pxY)
{
    if (dc == nullptr || pxX <= 0.0 || pxY <= 0.0)
        return;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // This selection serves to learn the caller's pen, which is put back at the end.
    const LogPen old = dc->SelectPen(LogPen{PS_SOLID, 1, kGridMinor});
    const LogPen major{PS_SOLID, 1, kGridMajor};
    const LogPen minor{PS_SOLID, 1, kGridMinor};
    const int columns = static_cast<int>(width / pxX);
    for (int i = 0; i <= columns; ++i) {
        dc->SelectPen(i % 5 == 0 ? major : minor);
        const int x = static_cast<int>(area.left + i * pxX);
        dc->MoveTo(x, area.top);
        dc->LineTo(x, area.bottom);
    }
    const int rows = static_cast<int>(height / pxY);
    for (int i = 0; i <= rows; ++i) {
        dc->SelectPen(i % 5 == 0 ? major : minor);
        const int y = area.top + static_cast<int>(i * pxY);
        dc->MoveTo(area.left, y);
        dc->LineTo(area.right, y);
    }
    dc->SelectPen(old);
}

}  // namespace wave_paint
