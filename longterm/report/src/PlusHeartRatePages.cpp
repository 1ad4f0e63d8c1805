// The heart-rate pages of the image-drawing page set.
#include <HolterReport/PrintManager.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include "PageParts.h"
#include "PlusPage.h"
#include <HolterReport/PlusPages.h>

using namespace report_page;

namespace {

constexpr unsigned kTitle24HHRate = 49506;

}  // namespace

namespace report_plus {

void OpenPlusPage(CReportPainterPlus& painter, QRectF& page, const CPrintInfo* pInfo, unsigned titleId)
{
    const std::string title =
        CDataManager::GetInstance()->GetHospitalName() + "\n" + Rc(titleId) + AnalysisDaySuffix();
    painter.DrawPageFrame(page, title, pInfo, kFramePatientBlock);
}

void Draw24HHRateBody(CReportPainterPlus& painter, const QRectF& body)
{
    const float s = painter.m_scale;
    const TextStyle style(25 * s, 20 * s, true);
    const double H = body.height();
    const double tableHeight = H / 2 - 30 * s;

    const QRectF upper(body.x(), body.y(), body.width(), tableHeight);
    const std::vector<std::string> subUpper =
        Texts({49557, 49617, 49618, 49621, 49622, 49623, 49624, 49626, 49627});
    painter.DrawReportTable(upper, HourTableLayout({1, 1, 1, 6}), style, Texts({0, 0, 49614, 49615}), &subUpper,
                            kTableHourlyUpper);

    const QRectF lower(body.x(), body.y() + H / 2, body.width(), tableHeight);
    const std::vector<std::string> subLower =
        Texts({49557, 49617, 49618, 49621, 49622, 49623, 49625, 49626, 49627});
    painter.DrawReportTable(lower, HourTableLayout({1, 1, 1, 6}), style, Texts({0, 0, 49614, 49616}), &subLower,
                            kTableHourlyLower);
}

}  // namespace report_plus

long CPrintManager::Print24HHRate(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawPlusPage(pDC, pInfo, [&](CReportPainterPlus& painter, QRectF& page) {
        report_plus::OpenPlusPage(painter, page, pInfo, kTitle24HHRate);
        report_plus::Draw24HHRateBody(painter, page);
    });
}
