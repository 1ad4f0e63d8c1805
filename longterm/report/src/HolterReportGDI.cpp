#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include "PageCounts.h"

#include <platform/ui/DeviceContext.h>

long CHolterReportGDI::GetSegmentPage(SegmentType type)
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    return report_pages::SegmentPages(store != nullptr ? store->GetSementRst() : nullptr, type, false);
}

long CHolterReportGDI::GetSTEventPage()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    return report_pages::STEventPages(store != nullptr ? store->GetSTEventRst() : nullptr, false);
}

long CHolterReportGDI::GetHRVStaticsPage()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    return report_pages::HRVStaticsPages(store != nullptr ? store->GetHRVRst() : nullptr, false);
}

long CHolterReportGDI::DrawFurniturePage(CDC* pDC, CPrintInfo* pInfo, int flags)
{
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid())
        return 0;
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT body = pInfo->m_rectDraw;
    painter.DrawPageFrame(body, CDataManager::GetInstance()->GetHospitalName() + "\n", pInfo, flags);
    return 0;
}
