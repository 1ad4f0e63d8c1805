// The saved strips of the review kit's day-long case (MIT-BIH 100 and 208 in turn) analysed
// whole by the analysis manager, in the real module window: every strip's caption states the
// rate its beats show, and its leads come in the recording's order (an ST strip's own lead
// first). Picture of the first page kept.
#include "RealCaseSupport.h"

#include <HolterReviewKit.h>

#include <HolterTemplates/DlgSegmentMain.h>
#include <HolterTemplates/DlgSegmentWidget.h>

#include <HolterPageParts/ModulePage.h>
#include <HolterPageParts/SegmentSubDlg.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>

#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Rates of the RR intervals between the beats whose R lies in [first, last].
std::vector<double> BeatRates(int64_t first, int64_t last, int rate)
{
    // Walks the whole beat map on each call and keeps the positions inside the range, both ends
    // included. The differences taken below rely on GetAt handing out the beats by rising
    // position.
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    std::vector<int> rs;
    for (int i = 0; i < beats->GetSize(); ++i) {
        int key = 0;
        tagDecResult* beat = nullptr;
        if (beats->GetAt(i, &key, &beat) && key >= first && key <= last)
            rs.push_back(key);
    }
    // One rate per neighbouring pair: beats 128 samples apart at 256 Hz give 60.0 * 256 / 128 =
    // 120. Fewer than two beats in the range give an empty list, which the caller has to handle.
    std::vector<double> out;
    for (size_t k = 1; k < rs.size(); ++k)
        out.push_back(60.0 * rate / (rs[k] - rs[k - 1]));
    return out;
}

TEST(SegmentRealCase, StripsStateTheRateOfTheirBeatsWithTheLeadsInOrder)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    // The analysis saves three strips of every event kind it finds (the shipped settings save
    // some of each).
    SAutoSaveSegmentCnt counts{};
    CEnvSingleton::Instance()->GetAutoSaveCfg(counts);
    // The settings live in a process-wide singleton, so the destructor puts them back even when an
    // ASSERT leaves the test early. The copy has to be taken here, before the loop below
    // overwrites the counts.
    struct Restore {
        SAutoSaveSegmentCnt saved;
        ~Restore() { CEnvSingleton::Instance()->SetAutoSaveCfg(saved); }
    } restore{counts};
    for (int32_t* n : {&counts.nPac, &counts.nPairPac, &counts.nABigeminy, &counts.nAT, &counts.nPvc, &counts.nPairPvc,
                       &counts.nVRuns, &counts.nVBigeminy, &counts.nVTrigeminy, &counts.nVT, &counts.nAfib,
                       &counts.nSTup, &counts.nSTdown, &counts.nTach, &counts.nBrad, &counts.nFastestHR,
                       &counts.nSlowestHR, &counts.nLongRR})
        *n = 3;
    // Has to come before AnalyseAll, which saves the strips by these counts.
    CEnvSingleton::Instance()->SetAutoSaveCfg(counts);
    ASSERT_TRUE(kase.AnalyseAll());
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    const int rate = kase.Recording().rate;

    bool checked = false;
    CModules window;
    window.SetDiagnosisInfo(info);
    window.resize(1600, 1000);
    std::vector<SSegment> saved;
    CHolterDataGetSingleton::GetInstance()->GetSegment(saved, static_cast<EEventType>(0));
    std::printf("%zu strips saved by the analysis\n", saved.size());
    ASSERT_FALSE(saved.empty());
    // Fires once DoModal below turns the event loop. The captured locals outlive it because
    // DoModal blocks this function until the dialog ends.
    QTimer::singleShot(0, &window, [&] {
        // A failed ASSERT returns from the lambda only, not from the test. This destructor closes
        // the window on every way out, so DoModal does not wait for the guard.
        struct End {
            CModules& w;
            ~End() { w.EndDialog(-1); }
        } end{window};
        window.SwitchModule(MODULE_SEGMENT);
        auto* page = dynamic_cast<CDlgSegmentMain*>(window.Page(MODULE_SEGMENT)->Window());
        ASSERT_NE(page, nullptr);
        realcase::Deliver();
        page->UpdateWnd();
        // The last line of the type list shows the strips of every type.
        ASSERT_GT(page->TypeList()->count(), 0);
        page->TypeList()->setCurrentRow(page->TypeList()->count() - 1);
        realcase::Deliver();
        CDlgSegmentWavePanel& panel = *page->Widget()->Panel();
        ASSERT_FALSE(panel.ListInUse().empty());
        reviewkit::GrabToPng(&window, "saved-strips-module-window");
        int strips = 0;
        int stStrips = 0;
        // Makes at least one pass even when the page count is zero. Paging comes before the checks
        // and is left out on the first pass, so the page already shown is checked too.
        for (int p = 0; p < std::max(1, panel.PageCount()); ++p) {
            if (p > 0)
                panel.PageDown();
            realcase::Deliver();
            for (const CSegmentSubDlg* tile : panel.Tiles()) {
                // Tile numbers restart on each page: tile 3 of a page starting at 16 shows strip
                // 19. With 17 strips, tile 1 of that page would be index 17, past the end, and is
                // skipped.
                const int index = panel.FirstIndex() + tile->m_nTileIndex;
                if (tile->isHidden() || index >= static_cast<int>(panel.ListInUse().size()))
                    continue;
                const SSegment& segment = panel.ListInUse()[static_cast<size_t>(index)];
                SCOPED_TRACE(testing::Message() << "strip " << index << " type " << segment.Type << " at "
                                                << segment.Begin);
                ++strips;
                const bool st = (segment.Type == EVENT_ST_ELEVATION || segment.Type == EVENT_ST_DEPRESSION) &&
                                segment.HeartRate >= WAVE_I && segment.HeartRate <= WAVE_V6;
                std::vector<EWaveType> leads = tile->m_vecLeads;
                if (st) {
                    ++stStrips;
                    ASSERT_FALSE(leads.empty());
                    EXPECT_EQ(leads.front(), static_cast<EWaveType>(segment.HeartRate));
                    // With its own lead taken off the front, the rest must be in order like any
                    // other strip: III, I, II leaves I, II.
                    leads.erase(leads.begin());
                }
                EXPECT_TRUE(std::is_sorted(leads.begin(), leads.end()));
                // Half the tile's visible time in samples; dividing by 2000 turns milliseconds
                // into seconds and halves them. A window of 8000 ms at 256 Hz gives 1024 samples
                // on each side of the centre.
                const int64_t half = static_cast<int64_t>(CSegmentSubDlg::WindowMs(tile->width(), tile->logicalDpiX())) *
                                     rate / 2000;
                const std::vector<double> rates =
                    BeatRates(tile->m_nSegmentCentre - half, tile->m_nSegmentCentre + half, rate);
                // Without an interval there is no rate to compare, and the iterators below could
                // not be dereferenced. The strip still counts as checked for its leads.
                if (rates.empty())
                    continue;
                const auto [low, high] = std::minmax_element(rates.begin(), rates.end());
                // The margin of one allows for rounding: beat rates from 72.6 to 75.9 accept a
                // caption from 71 to 76.
                EXPECT_GE(tile->m_nTileRate, static_cast<int>(*low) - 1);
                EXPECT_LE(tile->m_nTileRate, static_cast<int>(*high) + 1);
            }
        }
        std::printf("%d saved strips checked, %d of them ST strips\n", strips, stStrips);
        EXPECT_GT(strips, 0);
        // Reached only when no ASSERT above has left the lambda, so the test's last line also
        // catches steps that were cut short.
        checked = true;
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &window, [&] { window.EndDialog(-1); });
    guard.start(300000);
    window.DoModal();
    EXPECT_TRUE(checked);
}

}  // namespace
