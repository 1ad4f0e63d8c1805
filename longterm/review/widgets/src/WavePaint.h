// Small drawing helpers shared by the ECG strip painters: a pen selected for one scope, the
// default face and the millimetre grid of the strips.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>

#include <QString>

namespace wave_paint {

// Selects a pen for the life of the object and restores the previous one.
class PenScope {
public:
    PenScope(platform::ui::DeviceContext* dc, int style, int width, COLORREF colour)
        : m_dc(dc), m_old(dc->SelectPen(platform::ui::LogPen{style, width, colour}))
    {
    }
    ~PenScope() { m_dc->SelectPen(m_old); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    platform::ui::DeviceContext* m_dc;
    platform::ui::LogPen m_old;
};

inline QString DefaultFace() { return holterwidgets::ReviewFace(); }

inline constexpr COLORREF kGridMajor = RGB(255, 168, 168);  // every fifth millimetre
inline constexpr COLORREF kGridMinor = RGB(255, 205, 205);

// The millimetre grid over `area`: vertical lines at trunc(left + i x pxX) for
// i = 0..trunc(width / pxX), horizontal lines at top + trunc(i x pxY) for i = 0..trunc(height /
// pxY), every fifth line darker; the horizontal lines are drawn last. Nothing without a scale.
void DrawMillimetreGrid(platform::ui::DeviceContext* dc, const RECT& area, double pxX, double pxY);

}  // namespace wave_paint
