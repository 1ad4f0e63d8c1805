// The page set that draws directly on the device context.
#pragma once

#include <HolterReport/ReportPageSet.h>

class HOLTERREPORT_EXPORT CHolterReportGDI : public CReportPageSet {
public:
    CHolterReportGDI() = default;
    ~CHolterReportGDI() = default;

    // Pages of saved segments: ten (type 0), three (type 1) or one (type 2) a page, rounded up;
    // any other type 1. 1 when the engine has no segment store.
    long GetSegmentPage(SegmentType type);
    // Pages of the ST event list, 35 events a page; 1 without an event store.
    long GetSTEventPage();
    // Pages of the short-term HRV statistics, 42 rows a page; -1 without an HRV store.
    long GetHRVStaticsPage();

    // The heart-rate pages: two hour-by-hour tables (24-hour heart rate); the bradycardia and
    // tachycardia table under a heart-rate trend (heart beat); the banded 24-hour chart over
    // its table (24-hour graph). 0.
    long Print24HHRate(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintHeartBeat(CDC* pDC, CPrintInfo* pInfo) override;
    long Print24HGraph(CDC* pDC, CPrintInfo* pInfo) override;

    // CPrintManager::SaveAsPDF into the report's default PDF path (CDataManager::GetPDFPath);
    // 0 when there is none.
    long SaveAsPDF(const std::vector<std::string>& images, const std::vector<int>& orientations, int paper);

protected:
    long DrawFurniturePage(CDC* pDC, CPrintInfo* pInfo, int flags) override;
    // The image-drawing page set's graphics library object.
    IGdiPlus* Canvas() override;
};
