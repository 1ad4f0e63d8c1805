// Every page of both sets draws its frame; the bodies come with the pages themselves.
#include <HolterReport/ReportPageSet.h>

#include "PageOutput.h"

#include <platform/ui/DeviceContext.h>

namespace {
// Goes to DrawFurniturePage as its third argument. Every page method below passes this value apart
// from PrintRecordCard.
constexpr int kWithPatient = 1;
constexpr int kWithoutPatient = 0;  // the record card has no patient block
}  // namespace

// Gives the number of device pixels in a tenth of a millimetre: an inch is 25.4 mm, so it holds
// 254 tenths. At 300 dots per inch the result is 300 / 254, about 1.18; at 254 it is exactly 1.
// Just the horizontal resolution is read, so the result fits the vertical axis only where both
// resolutions agree.
float CReportPageSet::GetLoMetric(CDC* pDC)
{
    // Without a device the scale is 0, not 1: lengths multiplied by it collapse to nothing, and a
    // caller must test for 0 before dividing by it.
    if (pDC == nullptr)
        return 0;
    // The float divisor keeps the fraction; integer division would turn 300 dots per inch into 1
    // and 200 into 0.
    return static_cast<float>(pDC->GetDeviceCaps(platform::ui::LOGPIXELSX)) / 254.0f;
}

// The page methods return the result of DrawFurniturePage unchanged, so its status reaches the
// caller as it is. They add no state or drawing of their own, so a change to that method reaches
// all of them at once.
long CReportPageSet::Print24HHRate(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintPaceData(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::Print24HGraph(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintHeartBeat(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintSTEvent(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintQTReport(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintSTReport(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintSmallSegment(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintBigSegment(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintLeadSegment(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintFullView(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintECGReport(CDC* pDC, CPrintInfo* pInfo, int, float, float, bool)
{
    return DrawFurniturePage(pDC, pInfo, kWithPatient);
}
// The RECT comes by non-const reference but stays as the caller set it. The wave and int pointers
// are not dereferenced here, so null does no harm in this method.
long CReportPageSet::PrintSAECGReport(CDC* pDC, CPrintInfo* pInfo, RECT&, const SSAECGWave*, const SSAECGWave*,
                                      const SSAECGWave*, int, int*, int*)
{
    return DrawFurniturePage(pDC, pInfo, kWithPatient);
}
// This overload and the one below without the int end in the same call; change them together to
// keep their frames alike.
long CReportPageSet::PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintHRVTDReport(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintHRVFDReport(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintHRVNLReport(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintHRV3DReport(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintHRVStatics(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintSleepReport(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintSleepRiskReport(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintHRTReport(CDC* pDC, CPrintInfo* pInfo, const char16_t*, int*, const SHRTResult*)
{
    return DrawFurniturePage(pDC, pInfo, kWithPatient);
}
long CReportPageSet::PrintDCReport(CDC* pDC, CPrintInfo* pInfo, RECT&, int, float, float)
{
    return DrawFurniturePage(pDC, pInfo, kWithPatient);
}
long CReportPageSet::PrintFCGReport(CDC* pDC, CPrintInfo* pInfo, RECT&) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintHolterSummary(CDC* pDC, CPrintInfo* pInfo, int) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintAFReport(CDC* pDC, CPrintInfo* pInfo, std::map<int, int>&, int, int, int)
{
    return DrawFurniturePage(pDC, pInfo, kWithPatient);
}
long CReportPageSet::PrintTWAReport(CDC* pDC, CPrintInfo* pInfo, const out_twa_res*, const tagTwaParam*)
{
    return DrawFurniturePage(pDC, pInfo, kWithPatient);
}
// The only page that passes kWithoutPatient.
long CReportPageSet::PrintRecordCard(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithoutPatient); }
long CReportPageSet::PrintActivity(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }
long CReportPageSet::PrintTIBReport(CDC* pDC, CPrintInfo* pInfo) { return DrawFurniturePage(pDC, pInfo, kWithPatient); }

// Puts this object's Canvas() ahead of the caller's arguments, which go on as they are, and
// returns the result of the report_output function.
long CReportPageSet::SaveAsImage(const QImage& bitmap, const char* folder, const char* title, int type)
{
    return report_output::SaveAsImage(Canvas(), bitmap, folder, title, type);
}

// Unlike SaveAsImage this needs no Canvas(): everything comes from the arguments, so the result
// does not depend on what this object has drawn.
long CReportPageSet::JoinPagesAsPDF(const char* pdfPath, const std::vector<std::string>& images,
                                    const std::vector<int>& orientations, int paper)
{
    return report_output::SaveAsPDF(pdfPath, images, orientations, paper);
}
