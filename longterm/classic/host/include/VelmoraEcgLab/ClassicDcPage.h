// The older module's deceleration- and acceleration-capacity page (module 8 of the analysis-module
// panel): the review's capacity page over the older data controller's beats, registered while the
// older module's window runs. The capacity runner takes the controller's beats (in the engine's
// records) and keeps its results here; while the page shows a deceleration result the older
// build's overlay (COverLayDCDlg) stands over the averaged curve's half of the page's charts with
// every anchor window of the shown half window and their average.
#pragma once

#include <VelmoraEcgLab/ClassicViewData.h>
#include <VelmoraEcgLab/OverLayDCDlg.h>
#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <HolterRhythm/DcData.h>

#include <QPointer>

#include <cstdint>
#include <vector>

namespace classichost {

class VELMORAECGLAB_EXPORT CClassicDcData final : public IDcData {
public:
    CClassicDcData();
    ~CClassicDcData() override;

    void Run(HolterDCACMap*& dc, HolterDCACMap*& ac) override;
    IHolterViewData* Beats() override { return &m_beats; }
    // A deceleration result: the overlay made (once per page) and handed the half window, its
    // record, its anchor windows of normal-to-normal intervals, their smallest and largest
    // interval, the number of intervals (the further value) and the half window (the title
    // number), placed over `area` and drawn. An acceleration result hides it.
    void ResultShown(QWidget* page, const QRect& area, int halfWindow, int mode) override;

    // The overlay of the page shown last (null before the first deceleration result).
    COverLayDCDlg* Overlay() const { return m_overlay.data(); }
    // The normal-to-normal intervals (ms) of the last run.
    const std::vector<int16_t>& NNSeries() const { return m_nn; }

private:
    CClassicViewData m_beats;
    HolterDCACMap m_dc;
    HolterDCACMap m_ac;
    std::vector<int16_t> m_nn;
    // The anchor windows handed to the overlay, kept while it may draw.
    std::vector<int32_t> m_windowValues;
    std::vector<int32_t*> m_windows;
    int m_nWindowsHalf = -1;  // the half window they were cut for (-1: none since the run)
    QPointer<COverLayDCDlg> m_overlay;
};

// For its lifetime the capacity page reads CClassicDcData; the provider set before comes back at
// its end.
class VELMORAECGLAB_EXPORT CClassicDcPage {
public:
    CClassicDcPage();
    ~CClassicDcPage();
    CClassicDcPage(const CClassicDcPage&) = delete;
    CClassicDcPage& operator=(const CClassicDcPage&) = delete;

    static CClassicDcData& Data();

private:
    IDcData* m_previous = nullptr;
};

}  // namespace classichost
