// The segment page and the scatter-plot page in the real module window on the review kit's
// day-long case (beats from the reference annotations): segments saved at ventricular beats as
// the beat browser saves them appear with their count; one is deleted, brought back and moved to
// another type; on the scatter-plot page three N points marked in the Lorenz plot show as tiles
// and are relabelled V. The window refreshes both pages, and everything survives a save and a
// reopen.
#include "RealCaseSupport.h"

#include <HolterReviewKit.h>

#include <HolterRhythm/DlgLorenzRRPoint.h>
#include <HolterRhythm/VelmoraPlotDlg.h>
#include <HolterTemplates/DlgSegmentMain.h>
#include <HolterTemplates/DlgSegmentWidget.h>

#include <HolterPageParts/SegmentSubDlg.h>
#include <HolterPageParts/SegmentSubPanelDlg.h>

#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using realcase::Deliver;
using realcase::TypeAt;

size_t SegmentsOf(int type)
{
    std::vector<SSegment> out;
    CHolterDataGetSingleton::GetInstance()->GetSegment(out, static_cast<EEventType>(type));
    return out.size();
}

TEST(RealCaseSegmentsAndPlot, EditsReachTheEngineAndSurviveASaveAndReopen)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    ASSERT_TRUE(kase.FillFromReference());
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    const int rate = CPatientManager::GetPatientInInstance()->GetSampleRate();

    // Five segments at the first ventricular beats, saved as the beat browser saves them.
    std::vector<int> ventricular;
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    for (int i = 0; i < beats->GetSize() && ventricular.size() < 5; ++i) {
        int r = 0;
        tagDecResult* beat = nullptr;
        if (beats->GetAt(i, &r, &beat) && beat->TemplateType == TEMPLATE_V && r > 4 * rate)
            ventricular.push_back(r);
    }
    ASSERT_EQ(ventricular.size(), 5u);
    for (int r : ventricular) {
        SSegment s;
        s.Type = EVENT_VPB;
        s.Begin = r - 4 * rate;
        s.End = r + 4 * rate;
        s.ExactPosition = 1;
        CHolterDataGetSingleton::GetInstance()->AddSegment(s);
    }

    std::vector<int> relabelled;
    bool done = false;
    CModules window;
    window.SetDiagnosisInfo(info);
    window.resize(1600, 1000);
    QTimer::singleShot(0, &window, [&] {
        window.SwitchModule(MODULE_SEGMENT);
        auto* page = dynamic_cast<CDlgSegmentMain*>(window.Page(MODULE_SEGMENT)->Window());
        ASSERT_NE(page, nullptr);
        Deliver();
        ASSERT_EQ(page->TypeList()->count(), 2);
        EXPECT_TRUE(page->TypeList()->item(0)->text().endsWith(QStringLiteral("(5)")));
        CDlgSegmentWavePanel& panel = *page->Widget()->Panel();
        ASSERT_EQ(panel.ListInUse().size(), 5u);
        EXPECT_TRUE(panel.Tiles()[0]->HasWaves());

        // Delete one (the window reloads the page), undo, then move one to ventricular couplets.
        panel.OnTileClick(1, 0, false, false);
        panel.OnTileClick(1, 2, false, false);
        panel.DeleteSegments(0);
        EXPECT_EQ(panel.ListInUse().size(), 4u);
        EXPECT_EQ(SegmentsOf(EVENT_VPB), 4u);
        panel.Undo();
        EXPECT_EQ(SegmentsOf(EVENT_VPB), 5u);
        EXPECT_EQ(panel.ListInUse().size(), 5u);
        panel.OnTileClick(0, 0, false, false);
        panel.OnTileClick(0, 2, false, false);
        panel.ChangeSelectedType(EVENT_V_COUPLET);
        EXPECT_EQ(SegmentsOf(EVENT_VPB), 4u);
        EXPECT_EQ(SegmentsOf(EVENT_V_COUPLET), 1u);
        EXPECT_EQ(page->TypeList()->count(), 3);
        Deliver();
        reviewkit::GrabToPng(&window, "segment-module-window-real-case");

        // The scatter-plot page: three N points marked in the plot become tiles, relabelled V.
        window.SwitchModule(MODULE_PLOT);
        auto* plot = dynamic_cast<CVelmoraPlotDlg*>(window.Page(MODULE_PLOT)->Window());
        ASSERT_NE(plot, nullptr);
        Deliver();
        ASSERT_NE(plot->PlotPanel(), nullptr);
        std::vector<SRRPeriod> marked;
        for (const SRRPeriod& p : plot->PlotPanel()->Plot()->DataPoints())
            if (TypeAt(p.FirstPos) == TEMPLATE_N && marked.size() < 3)
                marked.push_back(p);
        ASSERT_EQ(marked.size(), 3u);
        intptr_t result = 0;
        plot->PlotPanel()->OnWindowMessage(WM_HOLTER_LORENZ_MARKED, reinterpret_cast<uintptr_t>(&marked), 0, result);
        CSegmentSubPanelDlg& tiles = *plot->BeatPage()->TilePanel();
        ASSERT_EQ(tiles.BeatList().size(), 3u);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(tiles.BeatList()[k], marked[k].FirstPos);
        plot->BeatPage()->OnCommand(IDC_PLOTSEG_SELECT_ALL);
        plot->BeatPage()->OnCommand(IDC_PLOTSEG_TYPE_V);
        for (const SRRPeriod& p : marked) {
            relabelled.push_back(p.FirstPos);
            EXPECT_EQ(TypeAt(p.FirstPos), TEMPLATE_V) << p.FirstPos;
        }
        Deliver();
        reviewkit::GrabToPng(&window, "scatter-module-window-real-case");
        done = true;
        window.EndDialog(-1);
    });
    realcase::RunGuarded(window);
    ASSERT_TRUE(done);

    ASSERT_TRUE(kase.SaveAndReopen());
    EXPECT_EQ(SegmentsOf(EVENT_VPB), 4u);
    EXPECT_EQ(SegmentsOf(EVENT_V_COUPLET), 1u);
    for (int r : relabelled)
        EXPECT_EQ(TypeAt(r), TEMPLATE_V) << r;
}

}  // namespace
