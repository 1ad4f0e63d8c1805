// Drawing helpers shared by the VCG windows.
#pragma once

#include <platform/ui/DeviceContext.h>

// Saves a device context's state and restores it at scope end.
class VcgDcStateGuard {
public:
    explicit VcgDcStateGuard(platform::ui::DeviceContext& dc) : dc_(dc), level_(dc.SaveDC()) {}
    ~VcgDcStateGuard() { dc_.RestoreDC(level_); }
    VcgDcStateGuard(const VcgDcStateGuard&) = delete;
    VcgDcStateGuard& operator=(const VcgDcStateGuard&) = delete;

private:
    platform::ui::DeviceContext& dc_;
    int level_;
};

// Device pixels per millimetre across (HORZRES / HORZSIZE) or down (VERTRES / VERTSIZE); 1 for a
// device without a size.
inline double VcgPixelsPerMm(const platform::ui::DeviceContext& dc, bool across)
{
    using namespace platform::ui;
    const int size = dc.GetDeviceCaps(across ? HORZSIZE : VERTSIZE);
    return size > 0 ? static_cast<double>(dc.GetDeviceCaps(across ? HORZRES : VERTRES)) / size : 1.0;
}

// The drawing rectangle in micrometres of a window's client area of `width` x `height` pixels.
inline RECT VcgClientRectMicrometres(const platform::ui::DeviceContext& dc, int width, int height)
{
    using namespace platform::ui;
    const double hs = dc.GetDeviceCaps(HORZSIZE), hr = dc.GetDeviceCaps(HORZRES);
    const double vs = dc.GetDeviceCaps(VERTSIZE), vr = dc.GetDeviceCaps(VERTRES);
    return RECT{0, 0, hr > 0 ? static_cast<int>(hs * width / hr * 1000) : 0,
                vr > 0 ? static_cast<int>(vs * height / vr * 1000) : 0};
}
