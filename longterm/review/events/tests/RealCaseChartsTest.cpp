// The four review charts on the kit's day-long case (MIT-BIH 100 and 208 in turn, beats from the
// reference annotations, events and statistics from the real runner): the N-N interval chart
// holds the engine's interval bins, relabelling one bin's beats A through its menu reaches the
// engine and survives a save and reopen, the trend shows the whole day, and the histograms count
// the case's ventricular events.
#include "ReviewFixture.h"

#include <HolterPageParts/DlgDrawRRBarChart.h>
#include <HolterPageParts/DlgEventHistgram.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgTimeEventHis.h>
#include <HolterPageParts/ReviewCharts.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>

#include <QMenu>

#include <gtest/gtest.h>

using namespace holter_review;

namespace {

using reviewtest::TypeAt;

TEST(RealCaseCharts, IntervalChartRelabelSurvivesSaveAndReopen)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    ASSERT_TRUE(kase.FillFromReference());
    reviewkit::HubHost hub;
    reviewtest::MessageLog page;
    page.resize(1600, 900);
    page.show();

    // The N-N chart of the beat-type histogram page.
    auto chart = std::make_unique<CDlgDrawRRBarChart>(&page);
    chart->SetBarChartSpace(300, 30);
    chart->SetDrawBarChartInfoX(0, 2400);
    chart->SetTemplateType(TEMPLATE_N, TEMPLATE_N, false);
    chart->SetHistogramType(CDlgDrawRRBarChart::HISTOGRAM_REPORT);
    chart->SetChartType(RR_BAR_CHART_EDITABLE);
    chart->resize(40 + 480 + 5, 20 + 300 + 32);
    chart->Create(IDD_RR_BAR_CHART, &page);
    chart->show();
    std::map<int, std::vector<int>> expected;
    CHolterDataGetSingleton::GetInstance()->CalcHistoInterval(TEMPLATE_N, TEMPLATE_N, expected, chart->XMin(),
                                                              chart->EffectiveBinWidth());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(chart->BeatsByBin(), expected);
    EXPECT_EQ(page.Count(WM_HOLTER_BEATS_SELECT), 1);
    reviewkit::GrabToPng(chart.get(), "real-rr-bar-chart");

    // The first bin under 100 beats, relabelled A from its bar's menu.
    int bin = -1;
    for (const auto& [b, beats] : expected)
        if (b >= 0 && b < static_cast<int>(chart->Counts().size()) && !beats.empty() && beats.size() < 100) {
            bin = b;
            break;
        }
    ASSERT_GE(bin, 0);
    const std::vector<int> beats = expected[bin];
    chart->SetMenuRunner([](QMenu&, QPoint) { return ID_RR_BAR_RELABEL_A; });
    const int x = charts::BarLeft(bin, chart->BarWidth(), chart->ChartRect().left) + 1;
    chart->OnRButtonDown(QPoint(x, chart->ChartRect().bottom - 1));
    for (int r : beats)
        ASSERT_EQ(TypeAt(r), TEMPLATE_A) << r;
    EXPECT_EQ(chart->Counts()[static_cast<size_t>(bin)], 0);
    chart.reset();

    ASSERT_TRUE(kase.SaveAndReopen());
    for (int r : beats)
        EXPECT_EQ(TypeAt(r), TEMPLATE_A) << r;

    // The day's trend and the ventricular events.
    CDlgHRTrendWave trend(&page);
    trend.SetYRange(0, 240, 60);
    trend.SetXRange(0, 1440, 60);
    trend.Create(IDD_HR_TREND, &page);
    trend.resize(1440 + 35, 300);
    trend.show();
    trend.UpdateWnd();
    EXPECT_GE(trend.RecordCount(), 1440);
    EXPECT_EQ(trend.ShownMinuteCount(), 1440);
    reviewkit::GrabToPng(&trend, "real-hr-trend");

    const int ventricular = CHolterDataGetSingleton::GetInstance()->GetEventCount(EVENT_VPB);
    ASSERT_GT(ventricular, 0);
    CDlgTimeEventHis times(&page);
    times.m_nEventType = EVENT_VPB;
    times.Create(IDD_TIME_EVENT_HISTOGRAM, &page);
    times.resize(1440 + 35, 241);
    times.show();
    times.UpdateWnd();
    EXPECT_EQ(static_cast<int>(times.SelectedPositions().size()), ventricular);
    reviewkit::GrabToPng(&times, "real-time-event-histogram");

    CDlgEventHistgram histogram;
    histogram.Create(IDD_EVENT_HISTOGRAM_VIEW, &page);
    histogram.resize(660, 300);
    histogram.show();
    histogram.SetEventType(EVENT_VPB, true);
    size_t counted = 0;
    for (const auto& [value, list] : histogram.m_mapEvents)
        counted += list.size();
    EXPECT_GT(counted, 0u);
    EXPECT_LE(static_cast<int>(counted), ventricular);
    EXPECT_EQ(histogram.m_selectionList.size(), counted);
    reviewkit::GrabToPng(&histogram, "real-event-histogram");
}

}  // namespace
