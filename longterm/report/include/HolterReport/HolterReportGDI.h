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

    // The pacing page: paced beats by the hour over the RR-interval histogram. 0.
    long PrintPaceData(CDC* pDC, CPrintInfo* pInfo) override;
    // The QT page: heart rate, RR, QT, QTd and QTc by the hour over the QT trend chart. 0.
    long PrintQTReport(CDC* pDC, CPrintInfo* pInfo) override;

    // The ST pages: sub-page `page` (0-based, 35 events a page) of the numbered ST event list
    // over the ST criteria; the heart-rate and per-channel ST trend chart, with the ST parameter
    // box under it when `mode` is non-zero; the hour-by-hour ST time in band of every lead. 0.
    long PrintSTEvent(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintSTReport(CDC* pDC, CPrintInfo* pInfo, int mode) override;
    long PrintTIBReport(CDC* pDC, CPrintInfo* pInfo) override;

    // The summary page, the report's first page; the int is not used. 0.
    long PrintHolterSummary(CDC* pDC, CPrintInfo* pInfo, int page) override;

    // The AF page: heart-rate band, AF share of every minute (afMap: minute -> per mille) and the
    // conclusion with the AF time of `afSeconds`, the AF burden and `afEvents`; `flag` 1 adds
    // the signature. 0.
    long PrintAFReport(CDC* pDC, CPrintInfo* pInfo, std::map<int, int>& afMap, int afSeconds, int afEvents,
                       int flag) override;

    // The strip pages: sub-page `page` of the saved segments ten or three a page (1 without a
    // segment container), segment number `page` alone on a landscape page (1 without a
    // container), full-disclosure fragment `fragment`, and the ECG strip of the beat browser
    // from `start` with its mean rate and, when asked, pace marks. 0.
    long PrintSmallSegment(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintBigSegment(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintLeadSegment(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintFullView(CDC* pDC, CPrintInfo* pInfo, int fragment) override;
    long PrintECGReport(CDC* pDC, CPrintInfo* pInfo, int start, float speed, float gain, bool paceMarks) override;

    // The HRV time-domain pages: the whole recording's heart-rate, SDNN, RMSSD and pNN50 trends,
    // histograms and table; and one 5-minute segment's heart-rate trend, histograms, table and
    // conclusion box (-1 shows the whole recording's table). 0.
    long PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo, int segment) override;
    long PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo) override;
    // The HRV frequency-domain pages: the whole recording's spectra, scatter plots and table; and
    // one segment's heart-rate trend, band-coloured spectra, tables and conclusion box. 0.
    long PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo, int segment) override;
    long PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo) override;
    // The HRV nonlinear page of one segment: heart-rate trend, scatter plots, DFA chart, table and
    // conclusion box. 0.
    long PrintHRVNLReport(CDC* pDC, CPrintInfo* pInfo, int segment) override;
    // The HRV 3-D spectrum page (landscape): every segment's two spectra along the day; `fromView`
    // non-zero gives the footer the second label. 0.
    long PrintHRV3DReport(CDC* pDC, CPrintInfo* pInfo, int fromView) override;
    // The HRV statistics list, page m_nCurPage - 1 (42 segments a page); the day/night page in its
    // report form (mode non-zero: spectra and comparison tables) or view form (0: scatter plots
    // and histograms); the sleep-risk table with its conclusion box. 0.
    long PrintHRVStatics(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintSleepReport(CDC* pDC, CPrintInfo* pInfo, int mode) override;
    long PrintSleepRiskReport(CDC* pDC, CPrintInfo* pInfo) override;

    // The HRT page: the caller's statement over the RR curve, the step curve with the TO and TS
    // marks (`axes`: x minimum, step, maximum, y minimum, step, maximum), and the conclusion box. 0.
    long PrintHRTReport(CDC* pDC, CPrintInfo* pInfo, const char16_t* text, int* axes,
                        const SHRTResult* result) override;
    // The DC page: heart-rate band marked at `centre`, the 60 mm area handed back in `chart` for the
    // caller's curves, the strip centred on `centre` and the conclusion box; without hour records
    // the frame alone and `chart` untouched. 0.
    long PrintDCReport(CDC* pDC, CPrintInfo* pInfo, RECT& chart, int centre, float speed, float gain) override;
    // The FCG page: the frame; `body` receives the body for the caller's cardiogram. 0.
    long PrintFCGReport(CDC* pDC, CPrintInfo* pInfo, RECT& body) override;
    // The late-potential page: heart-rate band, the 60 mm band under it handed back in `band` for
    // the caller's result views, the X, Y and Z strips of `count` records from the caller's lead
    // view (`mins`, `maxs`: their extremes) and the conclusion box; without hour records the frame alone
    // and `band` untouched. 0.
    long PrintSAECGReport(CDC* pDC, CPrintInfo* pInfo, RECT& band, const SSAECGWave* x, const SSAECGWave* y,
                          const SSAECGWave* z, int count, int* mins, int* maxs) override;
    // The TWA page: heart-rate band, result block (trend, averaged beats, values), the marked
    // strip of the analysed lead and the conclusion box; without hour records the frame alone. 0.
    long PrintTWAReport(CDC* pDC, CPrintInfo* pInfo, const out_twa_res* result, const tagTwaParam* param) override;
    // The marked strip alone over `rect` of any device context (no averaged beats, no conclusion
    // box). 0.
    long DrawTWAFrame(CDC* pDC, const RECT& rect, const out_twa_res* result, const tagTwaParam* param);
    // The blank record card handed to the patient (fill-in fields, 15 ruled diary rows, notes)
    // and the case's activity diary in a two-column table. 0.
    long PrintRecordCard(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintActivity(CDC* pDC, CPrintInfo* pInfo) override;

    // CPrintManager::SaveAsPDF into the report's default PDF path (CDataManager::GetPDFPath);
    // 0 when there is none.
    long SaveAsPDF(const std::vector<std::string>& images, const std::vector<int>& orientations, int paper);

protected:
    long DrawFurniturePage(CDC* pDC, CPrintInfo* pInfo, int flags) override;
    // The image-drawing page set's graphics library object.
    IGdiPlus* Canvas() override;
};
