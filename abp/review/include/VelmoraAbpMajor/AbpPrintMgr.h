// The printed ambulatory blood-pressure report. Each page operation draws one page of one kind
// onto the device context it is handed (a printer page, a preview page or an A4 image alike),
// reading the open case from the ABP data manager, the case record from the patient manager and
// the settings from the settings store at the moment it draws; nothing is kept between calls.
// Every page but the patient notice carries the report frame: a title banner with the hospital
// name, the patient block and a footer with the page number and the print date.
//
// Page sequence of a report (the caller lists the checked kinds in this order, a multi-page kind
// with one entry per page): summary, trend charts, histograms, pies, differential table (40 rows
// a page), standard deviations (40), measurement table (40), scatter diagrams, waves (3 a page).
#pragma once

#include <VelmoraAbpMajor/AbpDrawBase.h>

#include <HolterReport/PrintInfo.h>

class VELMORAABPMAJOR_EXPORT CAbpPrintMgr : public CAbpDrawBase {
public:
    static CAbpPrintMgr* GetInstance();

    // A copy is a new printer (there is nothing to copy); assignment changes nothing.
    CAbpPrintMgr(const CAbpPrintMgr&);
    CAbpPrintMgr& operator=(const CAbpPrintMgr&);

    void PrintSummaryReport(CDC* dc, CPrintInfo* info);
    // The patient's sheet of measurement instructions, four copies to cut apart; no frame.
    void PrintNoticeReport(CDC* dc, CPrintInfo* info);
    void PrintTrendWaveReport(CDC* dc, CPrintInfo* info);
    void PrintHistogramReport(CDC* dc, CPrintInfo* info);
    void PrintPieChartReport(CDC* dc, CPrintInfo* info);
    void PrintPointReport(CDC* dc, CPrintInfo* info);
    // Page `page` (from 0) of the kinds with more than one page.
    void PrintWaveReport(CDC* dc, CPrintInfo* info, int page);
    void PrintDiffrentialReport(CDC* dc, CPrintInfo* info, int page);
    void PrintSDReport(CDC* dc, CPrintInfo* info, int page);
    void PrintDataReport(CDC* dc, CPrintInfo* info, int page);

    // Rows per page of the table pages and waves per wave page.
    static constexpr int kTableRowsPerPage = 40;
    static constexpr int kWavesPerPage = 3;

private:
    // The geometry tests reach the frame's parts and the summary's body through this.
    friend struct AbpPrintMgrProbe;

    CAbpPrintMgr();
    ~CAbpPrintMgr() override;

    // Banner, hospital name, footer and patient block; `rect` comes in as the page and goes out
    // as the content area.
    void PrintReportFrame(CDC* dc, const QString& title, int page, int pageCount, CRect& rect);
    // The patient block at the top of `rect`, whose top moves below it; returns its height.
    long PrintPatientInfo(CDC* dc, CRect& rect);
    // A grid of rows x columns cells (lines drawn when `grid` is set) holding `texts` row by row,
    // each drawn with the DrawText `format`. Returns 0.
    long PrintListInfo(CDC* dc, CRect& rect, int rows, int columns, CFont& font, CStringArray& texts, int grid,
                       int format);
    // The summary page's content inside the area the frame leaves.
    void PrintSummaryBody(CDC* dc, CRect content);
    // Title, frame and content area of a framed page.
    CRect BeginFramedPage(CDC* dc, CPrintInfo* info, const QString& title);
};
