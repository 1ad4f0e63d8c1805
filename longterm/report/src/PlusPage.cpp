#include "PlusPage.h"

#include <HolterReport/ReportPageSet.h>
#include <HolterReport/PlusPages.h>
#include <HolterReport/ReportPainter.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/FontFaces.h>

#include <QImage>

#include <utility>

namespace report_pages {

QFont GenericFont(float points, bool bold)
{
    QFont font(platform::ui::GenericSansSerifFace());
    font.setPointSizeF(points > 0 ? points : 1);
    font.setBold(bold);
    return font;
}

long DrawPlusPage(CDC* pDC, const CPrintInfo* pInfo,
                  const std::function<void(CReportPainterPlus& painter, QRectF& page)>& draw)
{
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid())
        return 0;
    const RECT& target = pInfo->m_rectDraw;
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    if (width <= 0 || height <= 0)
        return 0;
    // Premultiplied: the raster painter draws on it directly (a plain ARGB32 image has every span
    // converted there and back), and the page is opaque until its white is keyed out, so the
    // pixels are the same.
    QImage page(width, height, QImage::Format_ARGB32_Premultiplied);
    if (page.isNull())
        return 0;
    // The image pages give their font sizes in points already multiplied by the scale (device
    // pixels per 0.1 mm), as for a page image of the screen's 96 dpi: a size of 25 x scale points
    // is 25 x scale x 96 / 72 image pixels, about 3.3 mm of text at any target resolution. The
    // image therefore keeps 96 dpi as its logical resolution; at the target's own resolution
    // the points would be converted a second time and the text would grow with the dpi (6.25
    // times too large at 600 dpi).
    page.setDotsPerMeterX(kPlusPageDotsPerMeter);
    page.setDotsPerMeterY(kPlusPageDotsPerMeter);
    const float scale = CReportPageSet::GetLoMetric(pDC);
    {
        CReportPainterPlus painter(scale, &page, true);
        QRectF rect(0, 0, width, height);
        draw(painter, rect);
    }
    CReportPainterPlus onTarget(scale, pDC);
    onTarget.DrawImage(std::move(page), target);
    return 0;
}

long DrawTitledPlusPage(CDC* pDC, const CPrintInfo* pInfo, unsigned titleId,
                        const std::function<void(CReportPainterPlus& painter, const QRectF& body)>& body)
{
    return DrawPlusPage(pDC, pInfo, [&](CReportPainterPlus& painter, QRectF& page) {
        report_plus::OpenPlusPage(painter, page, pInfo, titleId);
        body(painter, page);
    });
}

}  // namespace report_pages
