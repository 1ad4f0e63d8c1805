// The page set that draws each page into a white 32-bit image and puts the image on the device
// context with white as the transparent key, so only the ink reaches the target. It starts the
// graphics library's drawing back end for its lifetime, and is the entry of the page counts the
// review module uses.
#pragma once

#include <HolterReport/ReportPageSet.h>

#include <cstdint>

class IGdiPlus;

class HOLTERREPORT_EXPORT CPrintManager : public CReportPageSet {
public:
    CPrintManager();
    ~CPrintManager();
    CPrintManager(const CPrintManager&) = delete;
    CPrintManager& operator=(const CPrintManager&) = delete;

    // The process's own image-drawing page set (not the factory's), made on first use.
    static CPrintManager* GetInstance();

    // The page counts of CHolterReportGDI, except without a store: 0 pages of segments of types
    // 0 to 2 (1 for other types), 0 ST event pages, 0 HRV statistics pages.
    long GetSegmentPage(SegmentType type);
    long GetSTEventPage();
    long GetHRVStaticsPage();

    // The graphics library object (null when it could not be loaded) and its start-up result.
    IGdiPlus* GdiPlus() const { return m_gdiPlus; }
    uintptr_t StartupToken() const { return m_token; }

protected:
    long DrawFurniturePage(CDC* pDC, CPrintInfo* pInfo, int flags) override;

private:
    IGdiPlus* m_gdiPlus = nullptr;
    uintptr_t m_token = 0;
};
