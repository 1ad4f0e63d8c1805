#include "PlusPage.h"

#include <HolterReport/ReportPageSet.h>
#include <HolterReport/ReportPainter.h>

#include <platform/ui/DeviceContext.h>

#include <QImage>

namespace report_pages {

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
    QImage page(width, height, QImage::Format_ARGB32);
    if (page.isNull())
        return 0;
    // The image has the target's resolution, so point sizes come out as on the target.
    const int dpiX = pDC->GetDeviceCaps(platform::ui::LOGPIXELSX);
    const int dpiY = pDC->GetDeviceCaps(platform::ui::LOGPIXELSY);
    page.setDotsPerMeterX(static_cast<int>(dpiX / 0.0254 + 0.5));
    page.setDotsPerMeterY(static_cast<int>(dpiY / 0.0254 + 0.5));
    const float scale = CReportPageSet::GetLoMetric(pDC);
    {
        CReportPainterPlus painter(scale, &page, true);
        QRectF rect(0, 0, width, height);
        draw(painter, rect);
    }
    CReportPainterPlus onTarget(scale, pDC);
    onTarget.DrawImage(page, target);
    return 0;
}

}  // namespace report_pages
