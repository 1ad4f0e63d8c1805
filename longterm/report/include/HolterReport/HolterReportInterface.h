// The report-page interface: the 31 page operations of the long-term report in their fixed slot
// order. A caller takes a page set (the direct-drawing set or the image-drawing set) from
// CHolterReportFactory or CPrintManager::GetInstance and calls the page that belongs to the page
// being printed, previewed or rendered. Every page takes the device context and the print
// information first, lays itself out in pInfo->m_rectDraw and returns 0 (callers ignore it).
#pragma once

#include <HolterReport/HolterReportExport.h>
#include <HolterReport/PrintInfo.h>

#include <GdiTypes.h>

#include <map>

namespace platform::ui {
class DeviceContext;
}
// The device context every page draws on (widget, image, printer or PDF page alike).
using CDC = platform::ui::DeviceContext;

struct SSAECGWave;
struct SHRTResult;
struct out_twa_res;
struct tagTwaParam;

// Which page set the factory hands out.
enum EPrintType : int {
    PRINT_TYPE_GDI = 0,      // draws directly on the device context
    PRINT_TYPE_GDIPLUS = 1,  // draws into a white image put on the device context
};

// Saved-segment page kinds of GetSegmentPage.
enum SegmentType : int {
    SEGMENT_SMALL = 0,  // ten segments a page
    SEGMENT_BIG = 1,    // three a page
    SEGMENT_LEAD = 2,   // one a page
};

// No virtual destructor: page sets are never deleted through this interface.
class HOLTERREPORT_EXPORT CHolterReportInterface {
public:
    virtual long Print24HHRate(CDC* pDC, CPrintInfo* pInfo) = 0;                       // 0
    virtual long PrintPaceData(CDC* pDC, CPrintInfo* pInfo) = 0;                       // 1
    virtual long Print24HGraph(CDC* pDC, CPrintInfo* pInfo) = 0;                       // 2
    virtual long PrintHeartBeat(CDC* pDC, CPrintInfo* pInfo) = 0;                      // 3
    virtual long PrintSTEvent(CDC* pDC, CPrintInfo* pInfo, int page) = 0;              // 4
    virtual long PrintQTReport(CDC* pDC, CPrintInfo* pInfo) = 0;                       // 5
    virtual long PrintSTReport(CDC* pDC, CPrintInfo* pInfo, int mode) = 0;             // 6
    virtual long PrintSmallSegment(CDC* pDC, CPrintInfo* pInfo, int page) = 0;         // 7
    virtual long PrintBigSegment(CDC* pDC, CPrintInfo* pInfo, int page) = 0;           // 8
    virtual long PrintLeadSegment(CDC* pDC, CPrintInfo* pInfo, int page) = 0;          // 9
    virtual long PrintFullView(CDC* pDC, CPrintInfo* pInfo, int fragment) = 0;         // 10
    virtual long PrintECGReport(CDC* pDC, CPrintInfo* pInfo, int start, float speed, float gain,
                                bool browserMode) = 0;                                 // 11
    virtual long PrintSAECGReport(CDC* pDC, CPrintInfo* pInfo, RECT& rect, const SSAECGWave* x,
                                  const SSAECGWave* y, const SSAECGWave* z, int count, int* values,
                                  int* flags) = 0;                                     // 12
    virtual long PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo, int segment) = 0;       // 13
    virtual long PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo) = 0;                    // 14
    virtual long PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo, int segment) = 0;       // 15
    virtual long PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo) = 0;                    // 16
    virtual long PrintHRVNLReport(CDC* pDC, CPrintInfo* pInfo, int segment) = 0;       // 17
    virtual long PrintHRV3DReport(CDC* pDC, CPrintInfo* pInfo, int mode) = 0;          // 18
    virtual long PrintHRVStatics(CDC* pDC, CPrintInfo* pInfo) = 0;                     // 19
    virtual long PrintSleepReport(CDC* pDC, CPrintInfo* pInfo, int mode) = 0;          // 20
    virtual long PrintSleepRiskReport(CDC* pDC, CPrintInfo* pInfo) = 0;                // 21
    virtual long PrintHRTReport(CDC* pDC, CPrintInfo* pInfo, const char16_t* text, int* values,
                                const SHRTResult* result) = 0;                         // 22
    virtual long PrintDCReport(CDC* pDC, CPrintInfo* pInfo, RECT& rect, int value, float speed,
                               float gain) = 0;                                        // 23
    virtual long PrintFCGReport(CDC* pDC, CPrintInfo* pInfo, RECT& rect) = 0;          // 24
    virtual long PrintHolterSummary(CDC* pDC, CPrintInfo* pInfo, int page) = 0;        // 25
    virtual long PrintAFReport(CDC* pDC, CPrintInfo* pInfo, std::map<int, int>& afMap, int first,
                               int second, int mode) = 0;                              // 26
    virtual long PrintTWAReport(CDC* pDC, CPrintInfo* pInfo, const out_twa_res* result,
                                const tagTwaParam* param) = 0;                         // 27
    virtual long PrintRecordCard(CDC* pDC, CPrintInfo* pInfo) = 0;                     // 28
    virtual long PrintActivity(CDC* pDC, CPrintInfo* pInfo) = 0;                       // 29
    virtual long PrintTIBReport(CDC* pDC, CPrintInfo* pInfo) = 0;                      // 30

protected:
    CHolterReportInterface() = default;
    CHolterReportInterface(const CHolterReportInterface&) = default;
    CHolterReportInterface& operator=(const CHolterReportInterface&) = default;
    ~CHolterReportInterface() = default;
};
