// The older module window's heart-rate turbulence page on the road (slow, offscreen, the real
// VelmoraZip): the day-long test recording analysed by the older full run (its ventricular beats
// give turbulence windows, which the card's recording does not) is reopened through
// GetHolterDlg's slot 7 with its result files; the analysis-module panel's turbulence button
// shows the controller's turbulence results (each premature beat's onset and slope, and their
// means) with the browser over the controller's beats, and the printed turbulence page carries
// the page's means.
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
#include <HolterWidgets/VelmoraBTN.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <platform/ui/MessageBox.h>

#include <QTableWidget>

#include <gtest/gtest.h>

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
};

struct TurbulenceUser : classicentrytest::RoadUser {
    bool panelOpened = false;
    bool panelLeft = false;
    int returns = 0;
    TurbulenceShown seen;

    void Step(QWidget* modal) override
    {
        if (auto* panel = qobject_cast<CDlgAnalysisModulePanel*>(modal)) {
            if (panelLeft)
                return;
            CVelmoraBTN* button = panel->Button(IDC_PANEL_HRT);
            seen.enabled = button != nullptr && button->isEnabled();
            if (seen.enabled)
                button->click();
            IModulePage* page = panel->Page(PANEL_HRT);
            auto* hrt = page != nullptr ? qobject_cast<CDlgHRTMain*>(page->Window()) : nullptr;
            if (hrt != nullptr && hrt->List() != nullptr && hrt->List()->List() != nullptr) {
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
                seen.picture = reviewkit::GrabToPng(panel, "classic-turbulence-road");
            }
            panelLeft = true;
            panel->EndDialog(platform::ui::IDOK);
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
};

TEST_F(ClassicEntryRoad, TheTurbulencePageShowsTheControllersTurbulence)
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
}

}  // namespace
