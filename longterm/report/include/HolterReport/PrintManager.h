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

    // The pages this set draws beyond the page furniture.
    long Print24HHRate(CDC* pDC, CPrintInfo* pInfo) override;
    long Print24HGraph(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintHeartBeat(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintPaceData(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintQTReport(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintSTEvent(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintSTReport(CDC* pDC, CPrintInfo* pInfo, int mode) override;
    long PrintTIBReport(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintAFReport(CDC* pDC, CPrintInfo* pInfo, std::map<int, int>& afMap, int afSeconds, int afEvents,
                       int flag) override;
    // The strip pages drawn through the page image: strips from the segments' begins, the lead
    // segment at 25 mm/s and 10 mm/mV, the ECG strip without a rate search. 0.
    long PrintSmallSegment(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintBigSegment(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintLeadSegment(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintFullView(CDC* pDC, CPrintInfo* pInfo, int fragment) override;
    long PrintECGReport(CDC* pDC, CPrintInfo* pInfo, int start, float speed, float gain, bool paceMarks) override;
    // The blank record card (no case value, 15 ruled diary rows) and the activity diary of the
    // case (the title with the analysis day when the case has several days). 0.
    long PrintRecordCard(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintActivity(CDC* pDC, CPrintInfo* pInfo) override;
    // The HRV time-domain pages of the whole recording and of one segment. 0.
    long PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo, int segment) override;
    // The HRV frequency-domain pages of the whole recording and of one segment. 0.
    long PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo, int segment) override;
    // The HRV nonlinear page of one segment. 0.
    long PrintHRVNLReport(CDC* pDC, CPrintInfo* pInfo, int segment) override;
    // The HRV statistics list, page m_nCurPage - 1 (42 segments a page), and the sleep-risk table
    // with its conclusion box. 0.
    long PrintHRVStatics(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintSleepRiskReport(CDC* pDC, CPrintInfo* pInfo) override;
    // The HRT page: the caller's statement over the RR curve, the step curve with the TO and TS
    // marks (`axes`: x minimum, step, maximum, y minimum, step, maximum), and the conclusion box. 0.
    long PrintHRTReport(CDC* pDC, CPrintInfo* pInfo, const char16_t* text, int* axes,
                        const SHRTResult* result) override;
    // The DC page: heart-rate band marked at `centre`, the 60 mm area handed back in `chart` for the
    // caller's curves, the strip centred on `centre` and the conclusion box; without hour records
    // nothing is drawn and `chart` stays untouched. 0.
    long PrintDCReport(CDC* pDC, CPrintInfo* pInfo, RECT& chart, int centre, float speed, float gain) override;
    // The FCG page: the frame; `body` receives the body for the caller's cardiogram. 0.
    long PrintFCGReport(CDC* pDC, CPrintInfo* pInfo, RECT& body) override;
    // The late-potential page: heart-rate band, the 60 mm band under it handed back in `band` for
    // the caller's result views, the X, Y and Z strips of `count` records from the caller's lead
    // view (`mins`, `maxs`: their extremes) and the conclusion box; without hour records nothing is drawn
    // and `band` untouched. 0.
    long PrintSAECGReport(CDC* pDC, CPrintInfo* pInfo, RECT& band, const SSAECGWave* x, const SSAECGWave* y,
                          const SSAECGWave* z, int count, int* mins, int* maxs) override;
    // The TWA page: heart-rate band, result block (trend, averaged beats, values), the marked
    // strip of the analysed lead and the conclusion box; without hour records nothing is drawn. 0.
    long PrintTWAReport(CDC* pDC, CPrintInfo* pInfo, const out_twa_res* result, const tagTwaParam* param) override;
    // The marked strip alone over `rect` of any device context (no averaged beats, no conclusion
    // box): drawn into a white image put over the rectangle with white left out,
    // so what lies under the rectangle shows through. 0.
    long DrawTWAFrame(CDC* pDC, const RECT& rect, const out_twa_res* result, const tagTwaParam* param);
    // The day/night page in its report form (mode non-zero: spectra and comparison tables) or its
    // view form (0: scatter plots and histograms), and the 3-D spectrum page (landscape; `fromView`
    // non-zero gives the footer the second label). 0.
    long PrintSleepReport(CDC* pDC, CPrintInfo* pInfo, int mode) override;
    long PrintHRV3DReport(CDC* pDC, CPrintInfo* pInfo, int fromView) override;
    // The summary page under the plain title bar (no logo head), the page argument unused.
    long PrintHolterSummary(CDC* pDC, CPrintInfo* pInfo, int page) override;

    // Joins the page image files (UTF-8 paths) into one PDF at `pdfPath` (UTF-8), written beside
    // it and renamed: page i takes image i's size at the image's resolution (a 96-dpi A4 image
    // gives 595 x 842 points); an image that states no resolution fills the paper's page: paper
    // 1 is 501 x 709 points, any other A4, 595 x 842, and orientation i == 2 swaps the sides.
    // Author "Velmora". 1 on success (an empty list gives a PDF of no pages); 0 when an image
    // cannot be loaded or the file cannot be written, leaving no file.
    long SaveAsPDF(const char* pdfPath, const std::vector<std::string>& images, const std::vector<int>& orientations,
                   int paper);

    // The graphics library object (null when it could not be loaded) and its start-up result.
    IGdiPlus* GdiPlus() const { return m_gdiPlus; }
    uintptr_t StartupToken() const { return m_token; }

protected:
    long DrawFurniturePage(CDC* pDC, CPrintInfo* pInfo, int flags) override;
    IGdiPlus* Canvas() override { return m_gdiPlus; }

private:
    IGdiPlus* m_gdiPlus = nullptr;
    uintptr_t m_token = 0;
};
