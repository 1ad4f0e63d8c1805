// The QT page on the review kit's day-long case (MIT-BIH 100 and 208 in turn) analysed whole by
// the analysis manager, QT measured by the real QT runner: the strips hold the engine's
// per-minute values, the hourly table its hourly records, and a beat deleted in the page's
// browser followed by a new QT analysis refreshes the page through the analysis panel.
#include "QTTestSupport.h"

#include <HolterTemplates/DlgQTMainWnd.h>
#include <HolterTemplates/DlgQTResultList.h>
#include <HolterTemplates/DlgQTWave.h>

#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <HolterReport/DataManager.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qttest;

namespace {

// The strip's heights of `minute` against the engine's record of it.
void ExpectStripHolds(CDlgQTWave& strip, int minute)
{
    SHRInfo* record = Minute(minute);
    ASSERT_NE(record, nullptr);
    int maximum = 0, mean = 0, minimum = 0;
    CDlgQTWave::ValuesOf(*record, strip.GetKind(), maximum, mean, minimum);
    const float scale = strip.PixelsPerMs();
    EXPECT_EQ(strip.MaxHeight(minute), int(float(maximum - strip.AxisMin()) * scale)) << strip.GetKind() << " " << minute;
    EXPECT_EQ(strip.MeanHeight(minute), int(float(mean - strip.AxisMin()) * scale)) << strip.GetKind() << " " << minute;
    EXPECT_EQ(strip.MinHeight(minute), int(float(minimum - strip.AxisMin()) * scale)) << strip.GetKind() << " " << minute;
}

TEST(QtRealCase, StripsAndTableHoldTheEngineRecordsAndAnEditRefreshesThePage)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.OpenAnalysed());
    CHolterUpdate* hub = CHolterUpdate::GetInstance();
    hub->SetAnalysisState(ANALYSIS_QT, 0);
    CHolterVectorData<SHRInfo>* minutes = CHolterDataManager::GetInstance()->GetMinHRInfo();
    ASSERT_GE(minutes->GetSize(), 1440);
    // A measured QT in the minutes checked.
    const int checked[3] = {30, 700, 1300};
    for (int minute : checked)
        ASSERT_GT(Minute(minute)->MeanQT, 0) << minute;

    reviewkit::MessageBoxAnswers answers;
    CDlgAnalysisModulePanel panel;
    QTimer::singleShot(0, &panel, [&] {
        auto* page = qobject_cast<CDlgQTMainWnd*>(panel.Page(PANEL_QT)->Window());
        ASSERT_NE(page, nullptr);
        for (int kind = 1; kind <= 3; ++kind) {
            ASSERT_EQ(page->Wave(kind)->PointCount(), minutes->GetSize());
            for (int minute : checked)
                ExpectStripHolds(*page->Wave(kind), minute);
        }
        page->OnSelectMinute(1, 700);
        EXPECT_EQ(page->Browser()->Wave()->GetCurrentPosition(), Minute(700)->Position);
        SaveArtefact(&panel, QStringLiteral("CDlgQTMainWnd_real_case"));

        // The hourly table holds the engine's hourly records.
        CHolterVectorData<SHourHRInfo>* hours = CHolterDataManager::GetInstance()->GetHRHourInfo();
        ASSERT_GT(hours->GetSize(), 0);
        QTimer::singleShot(0, [&] {
            CDlgQTResultList* table = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<CDlgQTResultList*>(widget); shown != nullptr && shown->isVisible())
                    table = shown;
            ASSERT_NE(table, nullptr);
            QTableWidget* list = table->List();
            ASSERT_EQ(list->rowCount(), hours->GetSize());
            for (int row = 0; row < hours->GetSize(); ++row) {
                SHourHRInfo* hour = nullptr;
                ASSERT_TRUE(hours->GetAt(row, nullptr, &hour));
                EXPECT_EQ(list->item(row, 0)->text().toStdString(), CDataManager::GetInstance()->GetTimeStr(hour->Position));
                EXPECT_EQ(list->item(row, 1)->text().toInt(), hour->Beats);
                EXPECT_EQ(list->item(row, 2)->text().toInt(), hour->MeanHR);
                if (hour->MeanHR > 0)
                    EXPECT_EQ(list->item(row, 3)->text().toInt(), 60000 / hour->MeanHR);
                const int qt[9] = {hour->MaxQT, hour->MinQT, hour->MeanQT, hour->MaxQTc, hour->MinQTc,
                                   hour->MeanQTc, hour->MaxQTd, hour->MinQTd, hour->MeanQTd};
                for (int c = 0; c < 9; ++c)
                    EXPECT_EQ(list->item(row, 4 + c)->text().toInt(), qt[c]) << row << " " << c;
            }
            SaveArtefact(table, QStringLiteral("CDlgQTResultList_real_case"));
            table->EndDialog(platform::ui::IDOK);
        });
        page->Wave(1)->OnCommand(ID_QT_HOUR_TABLE);

        // A beat of minute 700 deleted in the browser, then a new QT analysis: the panel finds
        // the QT window flag set and the page shows the new records.
        CDlgShowQrs* browser = page->Browser()->Wave();
        const int r = Minute(700)->Position;
        browser->JumpToPos(r, false);
        int x = 0;
        ASSERT_TRUE(browser->Painter().FindRWave(x, r));
        browser->OnLButtonDown(QPoint(x, 100));
        browser->OnLButtonUp(QPoint(x, 100));
        ASSERT_EQ(browser->Painter().GetCurSelPos(), r);
        browser->OnCommand(holter_review::ID_DELETE_BEAT);
        hub->SetAnalysisState(ANALYSIS_QT, 1);
        hub->SetWndState(WND_QT, 1);
        hub->OnNotifyUpdate();
        EXPECT_EQ(hub->GetAnalysisState(ANALYSIS_QT), 0);
        EXPECT_EQ(hub->GetWndState(WND_QT), 0);
        for (int kind = 1; kind <= 3; ++kind)
            for (int minute : checked)
                ExpectStripHolds(*page->Wave(kind), minute);
        panel.EndDialog(platform::ui::IDOK);
    });
    panel.DoModal();
}

}  // namespace
