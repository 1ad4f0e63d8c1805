// Device fonts of the report pages and the review painters made from a tagUserFont: the size
// code's size on the device's vertical resolution, semibold when bold, running top to bottom
// (escapement 2700) when vertical.
#pragma once

#include <HolterReport/HolterReportExport.h>
#include <HolterBase/UserFont.h>

#include <platform/ui/DeviceContext.h>

#include <optional>

class HOLTERREPORT_EXPORT CMyFont {
public:
    explicit CMyFont(platform::ui::DeviceContext* pDC) : m_pDC(pDC) {}
    ~CMyFont() = default;

    // The font for `description` on the device, made on the first call; later calls return the
    // same font whatever they pass (a caller needing two fonts uses two objects). A null
    // description gives the default description (size code 0, regular).
    const platform::ui::LogFont& GetMyFont(const tagUserFont* description);

    // The font of a description on a device of `dpiY` pixels per inch vertically.
    static platform::ui::LogFont MakeFont(const tagUserFont& description, int dpiY);

private:
    platform::ui::DeviceContext* m_pDC;
    std::optional<platform::ui::LogFont> m_font;
};

// The face of every report page.
inline constexpr char16_t kReportFace[] = u"微软雅黑";

// A description with the report face.
HOLTERREPORT_EXPORT tagUserFont ReportUserFont(int sizeCode, bool bold, bool vertical = false);
