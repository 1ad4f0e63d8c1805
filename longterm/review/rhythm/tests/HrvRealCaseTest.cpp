// The short-term and long-term HRV pages on the review kit's day-long case (MIT-BIH 100 and 208
// in turn) analysed whole by the analysis manager, opened through the analysis panel: minute 52
// shows segment 10 as the engine has it, the 3-D spectra stack all 288 segments, the list has a
// row per segment, every sub-page prints its pages in its orientation, and the long-term table
// holds the engine's day and night records, also after a re-analysis with other day hours.
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgHRVLongTimeMain.h>
#include <HolterRhythm/DlgHRVMain.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterReviewKit.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kSegments = 288;


// The day/night table against the engine's records: each value column as the table formats it.
void ExpectTableHolds(QTableWidget* list, const HHRV_Out_Parameter& day, const HHRV_Out_Parameter& night)
{
    ASSERT_EQ(list->rowCount(), 3);
    ASSERT_EQ(list->columnCount(), 24);
    const auto real = [](double v) { return QString::asprintf("%.2f", v); };
    struct Column {
        int column;
        QString day, night, difference;
    };
    const Column checked[] = {
        {1, real(day.Timedomain.MeanNN), real(night.Timedomain.MeanNN),
         real(double(day.Timedomain.MeanNN) - double(night.Timedomain.MeanNN))},
        {3, real(day.Timedomain.MeanHR), real(night.Timedomain.MeanHR),
         real(double(day.Timedomain.MeanHR) - double(night.Timedomain.MeanHR))},
        {6, QString::number(day.Timedomain.NN50), QString::number(night.Timedomain.NN50),
         QString::number(day.Timedomain.NN50 - night.Timedomain.NN50)},
        {10, real(day.Fredomain.Welch.TP), real(night.Fredomain.Welch.TP),
         real(double(day.Fredomain.Welch.TP) - double(night.Fredomain.Welch.TP))},
        {23, real(day.Fredomain.AR.HFnorm), real(night.Fredomain.AR.HFnorm),
         real(double(day.Fredomain.AR.HFnorm) - double(night.Fredomain.AR.HFnorm))},
    };
    for (const Column& c : checked) {
        EXPECT_EQ(list->item(0, c.column)->text(), c.day) << c.column;
        EXPECT_EQ(list->item(1, c.column)->text(), c.night) << c.column;
        EXPECT_EQ(list->item(2, c.column)->text(), c.difference) << c.column;
    }
}

TEST(HrvRealCase, PagesShowTheEngineResultsOfTheDayAndPrintEverySubPage)
{
    // The analysis manager runs its steps on the long-term thread pool.
    CThreadManager::GetInstance()->RunThreadPool(4);
    struct PoolStop {
        ~PoolStop() { CThreadManager::GetInstance()->QuitThreadPool(); }
    } poolStop;
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.OpenAnalysed());
    CHolterAnalyseManager* manager = CHolterAnalyseManager::GetInstance();
    CHolterUpdate* hub = CHolterUpdate::GetInstance();
    // The short-term run the panel would start on its first showing of the page.
    ASSERT_EQ(manager->ExecuteOperation(ANALYSE_HRV_SHORT), 0);
    for (EAnalysisType flag : {ANALYSIS_HRV_SHORT, ANALYSIS_HRV_LONG, ANALYSIS_OVERVIEW})
        hub->SetAnalysisState(flag, 0);
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    ASSERT_EQ(store->GetHRVRst()->GetSize(), kSegments);
    CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
    bool valid = false;
    HHRV_Out_Parameter* segment10 = hrv->GetOneResult(valid, 10);
    ASSERT_TRUE(valid);
    // A segment the analysis accepted, for the values of a measured segment.
    int accepted = 10;
    while (accepted < kSegments && store->GetHRVValidRst()->IndexOf(accepted) < 0)
        ++accepted;
    ASSERT_LT(accepted, kSegments);
    ASSERT_NE(segment10, nullptr);
    QTemporaryDir folder;

    reviewkit::MessageBoxAnswers answers;
    CDlgAnalysisModulePanel panel;
    QTimer::singleShot(0, &panel, [&] {
        panel.OnModuleButton(PANEL_HRV_SHORT);
        ASSERT_NE(panel.Page(PANEL_HRV_SHORT), nullptr);
        auto* page = qobject_cast<CDlgHRVMain*>(panel.Page(PANEL_HRV_SHORT)->Window());
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->Trend(), nullptr);
        EXPECT_GT(page->Trend()->RecordCount(), 1400);

        // A click on the trend picks the minute under it and the segment that holds it.
        CDlgHRTrendWave* trend = page->Trend();
        const int x = 31 + static_cast<int>(52.5f * trend->XScale());
        trend->OnLButtonDown(QPoint(x, 60));
        trend->OnLButtonUp(QPoint(x, 60));
        ASSERT_GE(trend->GetSelectedMinute(), 50);
        ASSERT_LT(trend->GetSelectedMinute(), 55);
        EXPECT_EQ(page->Segment(), 10);

        // Minute 52 lies in segment 10: the window of its five minutes and its values.
        intptr_t result = -1;
        page->OnWindowMessage(1137, 0, 52, result);
        EXPECT_EQ(page->Segment(), 10);
        const int rate = kase.Recording().rate;
        EXPECT_EQ(page->WindowBegin(), 10 * 300 * rate);
        EXPECT_EQ(page->WindowEnd(), 11 * 300 * rate);
        EXPECT_FALSE(hrv->GetSrtNNIntvalData().empty());
        const QStringList lines = page->TimeDomain()->Panel()->PanelLines();
        ASSERT_EQ(lines.size(), 10);
        EXPECT_EQ(lines[1], QString::asprintf("Mean NN\t%.2f\t(ms)", double(segment10->Timedomain.MeanNN)));
        EXPECT_EQ(lines[2], QString::asprintf("SDNN\t%.2f\t(ms)", double(segment10->Timedomain.SDNN)));
        EXPECT_EQ(lines[6], QString::asprintf("NN50\t%d\t(count)", segment10->Timedomain.NN50));
        EXPECT_EQ(lines[9], QString::asprintf("TINN\t%d\t(ms)", segment10->Timedomain.TINN));
        // An accepted segment shows its measured values.
        page->OnWindowMessage(1137, 0, 5 * accepted + 2, result);
        EXPECT_EQ(page->Segment(), accepted);
        HHRV_Out_Parameter* measured = hrv->GetOneResult(valid, accepted);
        ASSERT_NE(measured, nullptr);
        EXPECT_GT(measured->Timedomain.MeanNN, 0.0f);
        EXPECT_EQ(page->TimeDomain()->Panel()->PanelLines().value(1),
                  QString::asprintf("Mean NN\t%.2f\t(ms)", double(measured->Timedomain.MeanNN)));
        rhythmtest::Grab(&panel, QStringLiteral("CDlgHRVMain_real_case_time_domain"));

        // The 3-D spectra step along the time axis once per segment of the day and draw the
        // last segments too (curve pixels right of where segment 280 begins its front line).
        page->ShowSubPage(HRV_SUB_3D);
        CDlgHRVPSDWave3D* welch = page->Spectra3D()->Welch();
        EXPECT_FLOAT_EQ(welch->m_fSegmentDx, float(welch->m_nTimeEndX - welch->m_nTimeStartX) / kSegments);
        welch->repaint();
        const QImage spectra = welch->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int backCurve = 0;
        const int from = welch->m_nTimeStartX + int(280 * welch->m_fSegmentDx);
        for (int y = 0; y < spectra.height(); ++y)
            for (int x = from; x < spectra.width(); ++x)
                backCurve += spectra.pixel(x, y) == rhythmtest::Rgb(RGB(0, 0, 255)) ? 1 : 0;
        EXPECT_GT(backCurve, 0);
        rhythmtest::Grab(&panel, QStringLiteral("CDlgHRVMain_real_case_3d"));

        page->ShowSubPage(HRV_SUB_LIST);
        EXPECT_EQ(page->List()->List()->rowCount(), kSegments);
        if (store->GetHRVValidRst()->IndexOf(10) < 0)
            EXPECT_EQ(page->List()->List()->item(10, 1)->text(), QStringLiteral("-"));
        rhythmtest::Grab(&panel, QStringLiteral("CDlgHRVMain_real_case_list"));
        page->ShowSubPage(HRV_SUB_WHOLE_RECORDING);
        rhythmtest::Grab(&panel, QStringLiteral("CDlgHRVMain_real_case_whole"));
        page->ShowSubPage(HRV_SUB_FREQUENCY_DOMAIN);
        rhythmtest::Grab(&panel, QStringLiteral("CDlgHRVMain_real_case_frequency"));
        page->ShowSubPage(HRV_SUB_NONLINEAR);
        rhythmtest::Grab(&panel, QStringLiteral("CDlgHRVMain_real_case_nonlinear"));

        struct Case {
            int index;
            size_t pages;
            bool landscape;
        };
        for (const Case& c : {Case{HRV_SUB_TIME_DOMAIN, 1, false}, Case{HRV_SUB_FREQUENCY_DOMAIN, 1, false},
                              Case{HRV_SUB_NONLINEAR, 1, false}, Case{HRV_SUB_3D, 1, true},
                              Case{HRV_SUB_LIST, 7, true}, Case{HRV_SUB_WHOLE_RECORDING, 2, false}}) {
            page->ShowSubPage(c.index);
            const std::vector<QSizeF> sizes =
                rhythmtest::PrintThroughPreview(folder.path(), QStringLiteral("hrv-%1").arg(c.index),
                                                [&] { page->Button(IDC_HRV_PRINT)->click(); });
            ASSERT_EQ(sizes.size(), c.pages) << c.index;
            for (const QSizeF& size : sizes)
                EXPECT_EQ(size.width() > size.height(), c.landscape) << c.index;
        }

        // The long-term page: the table holds the engine's day and night records.
        panel.OnModuleButton(PANEL_HRV_LONG);
        ASSERT_NE(panel.Page(PANEL_HRV_LONG), nullptr);
        auto* longTerm = qobject_cast<CDlgHRVLongTimeMain*>(panel.Page(PANEL_HRV_LONG)->Window());
        ASSERT_NE(longTerm, nullptr);
        HHRV_Out_Parameter day{}, night{};
        hrv->GetLongParam(day, night);
        ExpectTableHolds(longTerm->Table()->List(), day, night);
        EXPECT_GT(longTerm->Plot(0)->PointCount(), 0);
        rhythmtest::Grab(&panel, QStringLiteral("CDlgHRVLongTimeMain_real_case"));

        // A re-analysis with other day hours: the panel refreshes the page and the table shows
        // the new records (mended: it kept those of the page's creation).
        SCfgHRV settings;
        CEnvSingleton::Instance()->GetCfgHRV(settings);
        const SCfgHRV kept = settings;
        settings.BeginTime = 6 * 3600 * 1000;
        settings.EndTime = 12 * 3600 * 1000;
        CEnvSingleton::Instance()->SetCfgHRV(settings);
        ASSERT_EQ(manager->ExecuteOperation(ANALYSE_HRV_SHORT), 0);
        CEnvSingleton::Instance()->SetCfgHRV(kept);
        HHRV_Out_Parameter newDay{}, newNight{};
        hrv->GetLongParam(newDay, newNight);
        EXPECT_NE(newDay.Timedomain.MeanNN, day.Timedomain.MeanNN);
        hub->SetWndState(WND_HRV_LONG, 1);
        hub->OnNotifyUpdate();
        EXPECT_EQ(hub->GetWndState(WND_HRV_LONG), 0);
        ExpectTableHolds(longTerm->Table()->List(), newDay, newNight);

        const std::vector<QSizeF> sizes = rhythmtest::PrintThroughPreview(
            folder.path(), QStringLiteral("hrv-long"), [&] { longTerm->PrintButton()->click(); });
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_LT(sizes[0].width(), sizes[0].height());
        panel.EndDialog(platform::ui::IDOK);
    });
    panel.resize(1450, 950);
    panel.DoModal();
}

}  // namespace
