// The histogram page in the real module window on the review kit's day-long case (MIT-BIH 100
// and 208 in turn, beats from the reference annotations): the physician picks the V-to-V kind,
// the bar with the most beats, brushes three tiles to N; the types reach the engine, the page is
// refreshed by the window, and the types survive a save and a reopen.
#include "RealCaseSupport.h"

#include <HolterReviewKit.h>

#include <HolterTemplates/EditSegmentDlg.h>
#include <HolterTemplates/HBHistogramDlg.h>

#include <HolterPageParts/DlgDrawRRBarChart.h>
#include <HolterPageParts/SegmentSubDlg.h>
#include <HolterPageParts/SegmentSubPanelDlg.h>

#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using realcase::Deliver;
using realcase::TypeAt;

TEST(RealCaseHistogram, BrushedTypesReachTheEngineAndSurviveASaveAndReopen)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    ASSERT_TRUE(kase.FillFromReference());
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);

    std::vector<int> brushed;
    int refreshesSeen = 0;
    CModules window;
    window.SetDiagnosisInfo(info);
    window.resize(1600, 1000);
    QTimer::singleShot(0, &window, [&] {
        window.SwitchModule(MODULE_HB_HISTOGRAM);
        auto* page = dynamic_cast<CHBHistogramDlg*>(window.Page(MODULE_HB_HISTOGRAM)->Window());
        ASSERT_NE(page, nullptr);
        page->KindList()->setCurrentRow(8);  // V-V
        Deliver();
        // The bar with the most beats, clicked.
        CDlgDrawRRBarChart& chart = *page->Chart();
        int bin = -1;
        size_t most = 0;
        for (const auto& [b, beats] : chart.BeatsByBin())
            if (b >= 0 && b < static_cast<int>(chart.Counts().size()) && beats.size() > most) {
                bin = b;
                most = beats.size();
            }
        ASSERT_GE(most, 3u);
        const int x = chart.ChartRect().left + static_cast<int>(bin * chart.BarWidth()) + 1;
        chart.OnLButtonDown(QPoint(x, chart.ChartRect().bottom - 2));
        chart.OnLButtonUp(QPoint(x, chart.ChartRect().bottom - 2));
        Deliver();
        CSegmentSubPanelDlg& panel = *page->EditDialog()->Panel();
        ASSERT_GE(panel.BeatList().size(), 3u);
        for (int r : panel.BeatList())
            ASSERT_EQ(TypeAt(r), TEMPLATE_V) << r;

        // Brush N, three clicks.
        page->EditDialog()->OnBrushChoice(TEMPLATE_N, QStringLiteral("N"));
        // Each relabel recomputes the V-to-V list at once: the next click meets the new list.
        for (int tile : {0, 1, 2}) {
            ASSERT_GT(panel.BeatList().size(), static_cast<size_t>(tile));
            brushed.push_back(panel.BeatList()[static_cast<size_t>(tile)]);
            intptr_t result = 0;
            panel.OnWindowMessage(holter_templates::WM_HOLTER_TILE_CLICK, static_cast<uintptr_t>(tile), 0, result);
            panel.OnWindowMessage(holter_templates::WM_HOLTER_TILE_CLICK, static_cast<uintptr_t>(tile), 2, result);
            Deliver();
        }
        for (int r : brushed)
            EXPECT_EQ(TypeAt(r), TEMPLATE_N) << r;
        // The window refreshed the page: the relabelled beats left the V-to-V list.
        for (int r : brushed)
            EXPECT_EQ(std::count(panel.BeatList().begin(), panel.BeatList().end(), r), 0) << r;
        refreshesSeen = 1;
        reviewkit::GrabToPng(&window, "hb-histogram-module-window");
        window.EndDialog(-1);
    });
    realcase::RunGuarded(window);
    ASSERT_EQ(refreshesSeen, 1);
    ASSERT_EQ(brushed.size(), 3u);

    ASSERT_TRUE(kase.SaveAndReopen());
    for (int r : brushed)
        EXPECT_EQ(TypeAt(r), TEMPLATE_N) << r;
}

}  // namespace
