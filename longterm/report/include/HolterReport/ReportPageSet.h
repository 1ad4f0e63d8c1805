// The base of both page sets: every page operation of the interface, each drawing the page
// furniture (title bar, patient block, footer) through the set's own DrawFurniturePage until the
// page's body is built.
#pragma once

#include <HolterReport/HolterReportInterface.h>

#include <string>
#include <vector>

class IGdiPlus;
class QImage;

class HOLTERREPORT_EXPORT CReportPageSet : public CHolterReportInterface {
public:
    long Print24HHRate(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintPaceData(CDC* pDC, CPrintInfo* pInfo) override;
    long Print24HGraph(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintHeartBeat(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintSTEvent(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintQTReport(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintSTReport(CDC* pDC, CPrintInfo* pInfo, int mode) override;
    long PrintSmallSegment(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintBigSegment(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintLeadSegment(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintFullView(CDC* pDC, CPrintInfo* pInfo, int fragment) override;
    long PrintECGReport(CDC* pDC, CPrintInfo* pInfo, int start, float speed, float gain, bool browserMode) override;
    long PrintSAECGReport(CDC* pDC, CPrintInfo* pInfo, RECT& rect, const SSAECGWave* x, const SSAECGWave* y,
                          const SSAECGWave* z, int count, int* values, int* flags) override;
    long PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo, int segment) override;
    long PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo, int segment) override;
    long PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintHRVNLReport(CDC* pDC, CPrintInfo* pInfo, int segment) override;
    long PrintHRV3DReport(CDC* pDC, CPrintInfo* pInfo, int mode) override;
    long PrintHRVStatics(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintSleepReport(CDC* pDC, CPrintInfo* pInfo, int mode) override;
    long PrintSleepRiskReport(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintHRTReport(CDC* pDC, CPrintInfo* pInfo, const char16_t* text, int* values,
                        const SHRTResult* result) override;
    long PrintDCReport(CDC* pDC, CPrintInfo* pInfo, RECT& rect, int value, float speed, float gain) override;
    long PrintFCGReport(CDC* pDC, CPrintInfo* pInfo, RECT& rect) override;
    long PrintHolterSummary(CDC* pDC, CPrintInfo* pInfo, int page) override;
    long PrintAFReport(CDC* pDC, CPrintInfo* pInfo, std::map<int, int>& afMap, int first, int second,
                       int mode) override;
    long PrintTWAReport(CDC* pDC, CPrintInfo* pInfo, const out_twa_res* result, const tagTwaParam* param) override;
    long PrintRecordCard(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintActivity(CDC* pDC, CPrintInfo* pInfo) override;
    long PrintTIBReport(CDC* pDC, CPrintInfo* pInfo) override;

    // Device pixels per 0.1 mm of the device context: LOGPIXELSX / 254 (0 without one).
    static float GetLoMetric(CDC* pDC);

    // Saves a rendered page as "<folder>/<title><extension>" (UTF-8), type 0 ".bmp", 1 ".png",
    // 2 ".jpg", 3 ".gif", 4 ".tiff", through the graphics library's encoders. A missing folder is
    // created (one level). The file is written beside the target and renamed over it. 0 when
    // written; 1 for a null bitmap, an empty folder or title, another type, or a failed write
    // (an older file of that name then stays as it was).
    long SaveAsImage(const QImage& bitmap, const char* folder, const char* title, int type);

protected:
    CReportPageSet() = default;
    ~CReportPageSet() = default;
    // Draws the frame of a page whose body is not drawn: hospital name and an empty page title,
    // the patient block when `flags` bit 0 is set, the footer. Returns 0.
    virtual long DrawFurniturePage(CDC* pDC, CPrintInfo* pInfo, int flags) = 0;
    // The graphics library object whose encoders save images (null when it is missing).
    virtual IGdiPlus* Canvas() = 0;
    // Joins page image files into the PDF at pdfPath; see CPrintManager::SaveAsPDF.
    static long JoinPagesAsPDF(const char* pdfPath, const std::vector<std::string>& images,
                               const std::vector<int>& orientations, int paper);
};
