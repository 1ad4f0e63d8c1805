// The older module window's heart-rate turbulence and QT pages on the road (slow, offscreen, the real
// VelmoraZip): the day-long test recording analysed by the older full run (its ventricular beats
// give turbulence windows, which the card's recording does not) is reopened through
// GetHolterDlg's slot 7 with its result files; the analysis-module panel's turbulence button
// shows the controller's turbulence results (each premature beat's onset and slope, and their
// means) with the browser over the controller's beats, and the printed turbulence page carries
// the page's means; its QT button shows the controller's per-minute QT table in the QT strips
// and its hourly QT figures in the strips' hourly table.
#include "ClassicAnalysedDay.h"
#include "ClassicCardRoad.h"
#include "ClassicEntryRoadFixture.h"
#include "ClassicEntryTestSupport.h"
#include "ClassicPrintedPage.h"

#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterWidgets/ViewDataProvider.h>
#include <HolterReviewKit.h>
#include <HolterRhythm/DlgHRTList.h>
#include <HolterRhythm/DlgHRTMain.h>
#include <HolterTemplates/DlgQTMainWnd.h>
#include <HolterTemplates/DlgQTResultList.h>
#include <HolterTemplates/DlgQTWave.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <platform/ui/MessageBox.h>

#include <QTableWidget>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using classicentrytest::EntryExamination;
using classicentrytest::EntryItem;

// What the turbulence page showed: the button's state, the list's rows (time, onset, slope) and
// the means, the report text, the texts of its printed page.
struct TurbulenceShown {
    bool enabled = false;
    bool shown = false;
    std::vector<std::vector<QString>> rows;
    double meanOnset = -1;
    double meanSlope = -1;
    bool browserOnTheController = false;
    std::vector<QString> printed;
    fs::path picture;
    // The QT page: the button, the QT strip's minutes, axis and heights (maximum, mean, minimum
    // per minute), the hourly table's rows (the strips' own menu command).
    bool qtEnabled = false;
    int qtMinutes = -1;
    int qtAxisMin = 0;
    float qtPixelsPerMs = 0;
    std::vector<std::array<int, 3>> qtHeights;
    std::vector<std::vector<QString>> qtHours;
    fs::path qtPicture;
};

struct TurbulenceUser : classicentrytest::RoadUser {
    bool panelOpened = false;
    bool panelLeft = false;
    bool hrtRead = false;
    bool qtAsked = false;
    bool qtTableRead = false;
    int panelWaits = 0;
    int returns = 0;
    TurbulenceShown seen;

    void ReadQtPage(CDlgAnalysisModulePanel& panel)
    {
        CVelmoraBTN* button = panel.Button(IDC_PANEL_QT);
        seen.qtEnabled = button != nullptr && button->isEnabled();
        if (!seen.qtEnabled)
            return;
        button->click();
        IModulePage* page = panel.Page(PANEL_QT);
        auto* qt = page != nullptr ? qobject_cast<CDlgQTMainWnd*>(page->Window()) : nullptr;
        CDlgQTWave* strip = qt != nullptr ? qt->Wave(CDlgQTWave::KIND_QT) : nullptr;
        if (strip == nullptr)
            return;
        seen.qtMinutes = strip->PointCount();
        seen.qtAxisMin = strip->AxisMin();
        seen.qtPixelsPerMs = strip->PixelsPerMs();
        for (int m = 0; m < strip->PointCount(); ++m)
            seen.qtHeights.push_back({strip->MaxHeight(m), strip->MeanHeight(m), strip->MinHeight(m)});
        seen.qtPicture = reviewkit::GrabToPng(&panel, "classic-qt-road");
        // The strip's menu command opens the hourly table: modal, from an event of its own (a
        // timer's handler is not entered again while it runs), read by Step.
        QTimer::singleShot(0, strip, [strip] { strip->OnCommand(ID_QT_HOUR_TABLE); });
    }

    void Step(QWidget* modal) override
    {
        if (auto* panel = qobject_cast<CDlgAnalysisModulePanel*>(modal)) {
            if (panelLeft)
                return;
            if (!hrtRead) {
                hrtRead = true;
                ReadHrtPage(*panel);
            }
            if (!qtAsked) {
                qtAsked = true;
                ReadQtPage(*panel);
                return;
            }
            // The panel is left once the hourly table has been read (or never came).
            if (!qtTableRead && ++panelWaits < 500)
                return;
            panelLeft = true;
            panel->EndDialog(platform::ui::IDOK);
        } else if (auto* table = qobject_cast<CDlgQTResultList*>(modal)) {
            QTableWidget* list = table->List();
            for (int r = 0; list != nullptr && r < list->rowCount(); ++r) {
                std::vector<QString> row;
                for (int c = 0; c < list->columnCount(); ++c)
                    row.push_back(list->item(r, c) != nullptr ? list->item(r, c)->text() : QString());
                seen.qtHours.push_back(row);
            }
            qtTableRead = true;
            table->EndDialog(platform::ui::IDOK);
        } else if (auto* window = qobject_cast<CModules*>(modal)) {
            if (!panelOpened) {
                panelOpened = true;
                QTimer::singleShot(0, window, [window] { window->OnAnalysisModules(); });
            } else if (panelLeft) {
                if (++returns > 20)
                    window->EndAtOnce();
                else
                    window->OnReturn();
            }
        }
    }

    void ReadHrtPage(CDlgAnalysisModulePanel& panel)
    {
        CVelmoraBTN* button = panel.Button(IDC_PANEL_HRT);
        seen.enabled = button != nullptr && button->isEnabled();
        if (seen.enabled)
            button->click();
        IModulePage* page = panel.Page(PANEL_HRT);
        auto* hrt = page != nullptr ? qobject_cast<CDlgHRTMain*>(page->Window()) : nullptr;
        if (hrt == nullptr || hrt->List() == nullptr || hrt->List()->List() == nullptr)
            return;
        seen.shown = true;
        QTableWidget* list = hrt->List()->List();
        for (int r = 0; r < list->rowCount(); ++r) {
            std::vector<QString> row;
            for (int c = 0; c < 3; ++c)
                row.push_back(list->item(r, c) != nullptr ? list->item(r, c)->text() : QString());
            seen.rows.push_back(row);
        }
        seen.meanOnset = hrt->List()->MeanOnset();
        seen.meanSlope = hrt->List()->MeanSlope();
        // The browser reads the controller's beats.
        if (hrt->Browser() != nullptr) {
            IHolterViewData* beats = hrt->Browser()->DataProvider();
            CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
            CAutoLock lock(controller->GetDecResultLock());
            seen.browserOnTheController = beats != nullptr && beats->GetQrsRst() != nullptr &&
                                          beats->GetQrsRst()->GetSize() ==
                                              static_cast<int>(controller->GetMapDecResult().size());
        }
        RecordingPaintDevice device(kClassicPrintedPageWidth, kClassicPrintedPageHeight, 600);
        PrintClassicFirstPage(device, [hrt](platform::ui::DeviceContext& dc, CPrintInfo& info) {
            hrt->OnPrintPage(&dc, &info);
        });
        seen.printed = device.Texts();
        seen.picture = reviewkit::GrabToPng(&panel, "classic-turbulence-road");
    }
};

TEST_F(ClassicEntryRoad, TheTurbulenceAndQtPagesShowTheControllersResults)
{
    const fs::path folder = fs::path(m_store.path().toStdString()) / "day";
    fs::create_directories(folder);
    SDiagnosisInfo info;
    ASSERT_TRUE(classicday::CopyClassicDay(folder, &info));
    const std::string data = info.Record.DataFilePath;
    EntryExamination exam(info);
    HolterFileList files{EntryItem(100, data), EntryItem(102, data + "Rst")};
    if (fs::is_regular_file(data + "RstOrg"))
        files.push_back(EntryItem(103, data + "RstOrg"));
    TurbulenceUser user;
    EXPECT_EQ(exam.Open(*m_holter, files), 0);
    EXPECT_EQ(user.questions, 0) << "the page changes nothing";
    std::printf("picture: %s\n", user.seen.picture.string().c_str());

    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::vector<classic::SHRTResult> results;
    controller->GetHRTResult(results);
    ASSERT_TRUE(user.seen.enabled);
    ASSERT_TRUE(user.seen.shown);
    ASSERT_GT(results.size(), 2u) << "the day's ventricular beats give turbulence windows";
    ASSERT_EQ(user.seen.rows.size(), results.size() + 1) << "one row per result and the mean row";
    int64_t onsets = 0, slopes = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        std::string time;
        controller->Point2Time(time, results[i].R, "%H:%M:%S");
        EXPECT_EQ(user.seen.rows[i][0], QString::fromStdString(time)) << i;
        EXPECT_EQ(user.seen.rows[i][1], QString::asprintf("%.2f%%", results[i].TurbulenceOnset / 1000.0)) << i;
        EXPECT_EQ(user.seen.rows[i][2], QString::asprintf("%.2f", results[i].SlopeTS / 1000.0)) << i;
        onsets += results[i].TurbulenceOnset;
        slopes += results[i].SlopeTS;
    }
    const double count = static_cast<double>(results.size()) * 1000.0;
    // The means in single precision, as the page keeps them.
    const QString meanOnset = QString::asprintf("%.2f", static_cast<double>(static_cast<float>(onsets / count)));
    const QString meanSlope = QString::asprintf("%.2f", static_cast<double>(static_cast<float>(slopes / count)));
    EXPECT_EQ(user.seen.rows.back()[1], meanOnset + QStringLiteral("%"));
    EXPECT_EQ(user.seen.rows.back()[2], meanSlope);
    EXPECT_TRUE(user.seen.browserOnTheController);
    bool printedOnset = false, printedSlope = false;
    std::string all;
    for (const QString& text : user.seen.printed) {
        printedOnset = printedOnset || text.contains(meanOnset);
        printedSlope = printedSlope || text.contains(meanSlope);
        all += text.toStdString() + " | ";
    }
    EXPECT_TRUE(printedOnset && printedSlope) << meanOnset.toStdString() << ", " << meanSlope.toStdString()
                                              << " not among the printed page's texts: " << all;

    // The QT page: one strip point per minute of the heart-rate table, at the heights of the QT
    // table's values (a minute without a measured QT at the axis' zero); the hourly table's QT
    // columns are the controller's hourly table's.
    std::printf("QT picture: %s\n", user.seen.qtPicture.string().c_str());
    ASSERT_TRUE(user.seen.qtEnabled);
    const std::vector<classic::SHRInfo> minutes = controller->GetHR();
    const std::vector<classic::SQTCalcResult> qt = controller->GetQTCalcResult();
    ASSERT_GT(minutes.size(), 1000u) << "a day of minutes";
    ASSERT_EQ(user.seen.qtMinutes, static_cast<int>(minutes.size()));
    const auto height = [&](int value) {
        return static_cast<int>(static_cast<float>(value - user.seen.qtAxisMin) * user.seen.qtPixelsPerMs);
    };
    int measured = 0;
    for (size_t m = 0; m < minutes.size(); ++m) {
        const bool has = m < qt.size() && qt[m].nMaxQT >= 0;
        measured += has ? 1 : 0;
        const std::array<int, 3> expected = has ? std::array<int, 3>{height(qt[m].nMaxQT), height(qt[m].nMeanQT),
                                                                     height(qt[m].nMinQT)}
                                                : std::array<int, 3>{height(0), height(0), height(0)};
        EXPECT_EQ(user.seen.qtHeights[m], expected) << "minute " << m;
        if (user.seen.qtHeights[m] != expected)
            break;
    }
    EXPECT_GT(measured, 1000) << "the full run measured QT through the day";
    const std::vector<classic::SHourHRInfo> hours = controller->GetHourHRInfo();
    ASSERT_EQ(user.seen.qtHours.size(), hours.size());
    for (size_t h = 0; h < hours.size(); ++h) {
        ASSERT_GE(user.seen.qtHours[h].size(), 13u);
        EXPECT_EQ(user.seen.qtHours[h][1], QString::number(hours[h].nBeats)) << h;
        EXPECT_EQ(user.seen.qtHours[h][4], QString::number(hours[h].nMaxQT)) << h;
        EXPECT_EQ(user.seen.qtHours[h][5], QString::number(hours[h].nMinQT)) << h;
        EXPECT_EQ(user.seen.qtHours[h][6], QString::number(hours[h].nMeanQT)) << h;
        EXPECT_EQ(user.seen.qtHours[h][9], QString::number(hours[h].nMeanQTc)) << h;
    }
}

}  // namespace
