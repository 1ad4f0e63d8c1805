/*
 * Supplies page counts, frame-only pages and PDF output for the direct-drawing report. The count
 * methods forward to report_pages with false as the last argument, and the canvas is borrowed from
 * the CPrintManager singleton.
 */
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>

#include "PageCounts.h"

#include <platform/ui/DeviceContext.h>

long CHolterReportGDI::GetSegmentPage(SegmentType type)
{
    return report_pages::SegmentPages(type, false);
}

long CHolterReportGDI::GetSTEventPage()
{
    return report_pages::STEventPages(false);
}

long CHolterReportGDI::GetHRVStaticsPage()
{
    return report_pages::HRVStaticsPages(false);
}

long CHolterReportGDI::DrawFurniturePage(CDC* pDC, CPrintInfo* pInfo, int flags)
{
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid())
        return 0;
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT body = pInfo->m_rectDraw;
    // Nothing follows the line break, so the title's second line stays empty on these pages.
    painter.DrawPageFrame(body, report_data::Accessor()->GetHospitalName() + "\n", pInfo, flags);
    return 0;
}

IGdiPlus* CHolterReportGDI::Canvas()
{
    return CPrintManager::GetInstance()->GdiPlus();
}

long CHolterReportGDI::SaveAsPDF(const std::vector<std::string>& images, const std::vector<int>& orientations,
                                 int paper)
{
    char path[4096] = {};
    report_data::Accessor()->GetPDFPath(path, int(sizeof path));
    // The buffer starts zeroed, so if GetPDFPath writes nothing the path reads as empty and no
    // file is joined.
    if (path[0] == 0)
        return 0;
    return JoinPagesAsPDF(path, images, orientations, paper);
}
