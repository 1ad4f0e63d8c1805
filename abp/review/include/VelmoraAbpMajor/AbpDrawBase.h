// The root of the ABP chart painters and of the report printer: the two device operations every
// ABP drawing needs. Lengths are millimetres turned into device pixels through the horizontal
// resolution of the device drawn on, so one painter serves a window's bitmap, a printer page, a
// preview and a PDF page alike; fonts are sized in points on that same resolution.
#pragma once

#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <platform/ui/DeviceContext.h>

#include <GdiTypes.h>

#include <QString>
#include <QStringList>

// The drawing vocabulary of the painters.
using CDC = platform::ui::DeviceContext;
using CPen = platform::ui::LogPen;
using CFont = platform::ui::LogFont;
using CRect = RECT;
using CStringArray = QStringList;

// The face of every ABP chart and report font (mapped to an installed face by the font table).
inline constexpr char16_t kAbpChartFace[] = u"微软雅黑";

class VELMORAABPMAJOR_EXPORT CAbpDrawBase {
public:
    CAbpDrawBase() = default;
    virtual ~CAbpDrawBase();

    // Makes `font`: cell height MulDiv(points, LOGPIXELSX, 72) of the device, weight 700 when
    // bold else 400, the given escapement (tenths of a degree) and face. Returns 0.
    virtual int CreateScaledFont(CDC* dc, CFont* font, int points, bool bold, int escapement,
                                 const char16_t* face);
    // Device pixels per tenth of a millimetre: LOGPIXELSX / 254.
    virtual float GetPixelsPerTenthMm(CDC* dc);

    // The millimetre unit of the device: ceil(10 x GetPixelsPerTenthMm), whole pixels.
    int Millimetre(CDC* dc);
};
