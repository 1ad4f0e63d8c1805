// The 31 report pages drawn as their callers draw them: the page set each caller uses (the
// image-drawing set for the late-potential page, the record card and the activity page), the
// orientation it asks for and the arguments it hands over. The whole-report check and the
// report benchmark print the whole report through it.
#pragma once

#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintManager.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <HolterResults.h>
#include <SaecgWave.h>
#include <TwaParam.h>
#include <VelmoraZip/Alternans.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace report_slots {

inline constexpr int kSlots = 31;

// The pages their callers ask for in landscape.
inline bool Landscape(int slot)
{
    return slot == 9 || slot == 18 || slot == 19 || slot == 24;
}

// The pages their callers draw through the image-drawing set.
inline bool ImageSet(int slot)
{
    return slot == 12 || slot == 28 || slot == 29;
}

// What the callers hand over.
struct Arguments {
    SHRTResult Hrt{};
    std::array<int, 6> HrtAxes{0, 1, 27, 400, 100, 1200};
    std::u16string HrtStatement;
    int DCCentre = 0;
    int ECGStart = 0;
    tagTwaParam TwaParam;
    const out_twa_res* Twa = nullptr;
    std::vector<SSAECGWave> X, Y, Z;
    std::array<int, 3> Mins{}, Maxs{};
    // The AF page as the AF list's print hands it over: the minute map, the AF seconds, the
    // episode count and flag 1.
    std::map<int, int> AF;
    int AFSeconds = 0;
    int AFEpisodes = 0;
    int Segment = 10;  // the segment of the HRV segment pages
};

// Draws slot `slot` (sub-page 0 of the paged ones) through the callers' page set, or through the
// image-drawing set for every slot when `imageSetEverywhere` is set.
inline long DrawSlot(int slot, CDC* dc, CPrintInfo* info, Arguments& a, bool imageSetEverywhere = false)
{
    CHolterReportInterface* set = imageSetEverywhere || ImageSet(slot)
                                      ? static_cast<CHolterReportInterface*>(CPrintManager::GetInstance())
                                      : CHolterReportFactory::GetInstance(EPrintType(0));
    RECT rect{};
    switch (slot) {
    case 0: return set->Print24HHRate(dc, info);
    case 1: return set->PrintPaceData(dc, info);
    case 2: return set->Print24HGraph(dc, info);
    case 3: return set->PrintHeartBeat(dc, info);
    case 4: return set->PrintSTEvent(dc, info, 0);
    case 5: return set->PrintQTReport(dc, info);
    case 6: return set->PrintSTReport(dc, info, 1);
    case 7: return set->PrintSmallSegment(dc, info, 0);
    case 8: return set->PrintBigSegment(dc, info, 0);
    case 9: return set->PrintLeadSegment(dc, info, 0);
    case 10: return set->PrintFullView(dc, info, 0);
    case 11: return set->PrintECGReport(dc, info, a.ECGStart, 25.0f, 10.0f, false);
    case 12:
        return set->PrintSAECGReport(dc, info, rect, a.X.data(), a.Y.data(), a.Z.data(), static_cast<int>(a.X.size()),
                                     a.Mins.data(), a.Maxs.data());
    case 13: return set->PrintHRVTDReport(dc, info, a.Segment);
    case 14: return set->PrintHRVTDReport(dc, info);
    case 15: return set->PrintHRVFDReport(dc, info, a.Segment);
    case 16: return set->PrintHRVFDReport(dc, info);
    case 17: return set->PrintHRVNLReport(dc, info, a.Segment);
    case 18: return set->PrintHRV3DReport(dc, info, 0);
    case 19: {
        // The HRV page prints its statistics list as pages of its own, numbered from 1: the
        // first page of the list.
        CPrintInfo first = *info;
        first.m_nCurPage = 1;
        return set->PrintHRVStatics(dc, &first);
    }
    case 20: return set->PrintSleepReport(dc, info, 1);
    case 21: return set->PrintSleepRiskReport(dc, info);
    case 22: return set->PrintHRTReport(dc, info, a.HrtStatement.c_str(), a.HrtAxes.data(), &a.Hrt);
    case 23: return set->PrintDCReport(dc, info, rect, a.DCCentre, 25.0f, 10.0f);
    case 24: return set->PrintFCGReport(dc, info, rect);
    case 25: return set->PrintHolterSummary(dc, info, 0);
    case 26: return set->PrintAFReport(dc, info, a.AF, a.AFSeconds, a.AFEpisodes, 1);
    case 27: return set->PrintTWAReport(dc, info, a.Twa, &a.TwaParam);
    case 28: return set->PrintRecordCard(dc, info);
    case 29: return set->PrintActivity(dc, info);
    case 30: return set->PrintTIBReport(dc, info);
    }
    return 0;
}

// A window of the review module as the print frame sees it: the 31 slots as pages 1 to 31 in
// their orientations.
class ReportOwner : public QWidget, public platform::ui::WindowMessageTarget {
public:
    explicit ReportOwner(Arguments& a) : m_args(a) {}
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        auto* info = reinterpret_cast<CPrintInfo*>(lParam);
        switch (message) {
        case WM_HOLTER_PRINT_PREPARE:
            result = kSlots;
            return true;
        case WM_HOLTER_PRINT_PREPAREDC:
            result = Landscape(static_cast<int>(info->m_nCurPage) - 1) ? 2 : 1;
            return true;
        case WM_HOLTER_PRINT_PAGE:
            result = DrawSlot(static_cast<int>(info->m_nCurPage) - 1, reinterpret_cast<CDC*>(wParam), info, m_args);
            return true;
        case WM_HOLTER_PRINT_CLOSED:
            return true;
        }
        return false;
    }

private:
    Arguments& m_args;
};

// Prints the whole report once through a print frame of `owner`, as its print button does (the
// printer and the print dialog's answer are the caller's); false when the frame cannot be made.
inline bool PrintThroughFrame(ReportOwner& owner)
{
    auto* frame = new CPrintFrame;
    const bool created = frame->CreateFrame(&owner) == 1;
    if (created)
        frame->DoPrint();
    frame->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return created;
}

}  // namespace report_slots
