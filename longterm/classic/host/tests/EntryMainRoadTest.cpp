// The older module's main road as a workstation walks it (slow, offscreen, the real VelmoraZip):
// a recorder card made from MIT-BIH 100 copied into a case of the store by the recording copy,
// the case opened through slot 7 without results (pre-analysis, the set-up dialog whose analysis
// button the test presses, the controller's full run, the module window closed by the test),
// opened again on its results (in a controller emptied as a new program run finds it: the
// summary, the hourly table and the ST report page's curves rebuilt from the result file), exported
// through slot 11 and imported through slots 12 and 13.
// The library is opened by name and GetHolterDlg called; dialogs and message boxes are real (the
// boxes answered by the test).
#include "ClassicCardRoad.h"
#include "ClassicEntryTestSupport.h"
#include "ClassicPrintedPage.h"
#include <FileBytes.h>
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterHost/RecordingCopy.h>
#include <HolterPackages/CaseTransferSpace.h>
#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReviewKit.h>
#include <HolterView/CaseOpening.h>
#include <HolterWidgets/UiText.h>
#include <RecorderCards.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string RoadBytes(const fs::path& file)
{
    return quentatest::FileBytes(file);
}

// What a user reads of the open case in the report: the summary texts, the hourly table and the
// connected lines the ST report's first page draws (none without hourly records).
struct RoadReportView {
    std::vector<std::string> summary;
    std::vector<std::string> hours;
    size_t stLines = 0;
};

RoadReportView RoadReport()
{
    RoadReportView view;
    IHolterReportData* data = report_data::Accessor();
    if (data != nullptr)
        data->GetAnalyseRet(view.summary);
    for (const classic::SHourHRInfo& hour : CFileCtrlEx::GetInstance()->GetHourHRInfo())
        view.hours.push_back(hour.strTime + " " + std::to_string(hour.nBeats) + " " + std::to_string(hour.nMeanHR) +
                             " " + std::to_string(hour.nMinHR) + " " + std::to_string(hour.nMaxHR) + " " +
                             std::to_string(hour.nVBeats) + " " + std::to_string(hour.nSBeats));
    RecordingPaintDevice device(kClassicPrintedPageWidth, kClassicPrintedPageHeight, 600);
    PrintClassicFirstPage(device, [](platform::ui::DeviceContext& dc, CPrintInfo& info) {
        if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
            pages->PrintSTReport(&dc, &info, 1);
    });
    view.stLines = device.OfKind(RecordedOp::Line).size();
    return view;
}

using classicentrytest::EntryExamination;
using classicentrytest::EntryItem;
using classicentrytest::EntryItems;

// What the user sees open, in order, and the module window closed with its return button as
// soon as it shows; the set-up dialog's analysis button pressed once (then the set-up is left to
// close itself). Every message box is recorded and answered No.
struct RoadUser : QObject {
    std::vector<std::string> seen;
    std::vector<QString> boxes;
    int moduleWindows = 0;
    bool analyse = true;
    bool pressed = false;
    QTimer driver;
    VelmoraMessageBoxHook previous;

    RoadUser()
    {
        qApp->installEventFilter(this);
        previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& box) {
            boxes.push_back(box.text);
            return platform::ui::IDNO;
        });
        QObject::connect(&driver, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* setUp = qobject_cast<CDlgAnsData*>(modal)) {
                if (analyse && !pressed) {
                    pressed = true;
                    setUp->ParameterPage()->OnCommand(IDC_PARAM_ANALYSE);
                } else if (!analyse) {
                    static_cast<QDialog*>(setUp)->reject();
                }
            } else if (auto* window = qobject_cast<CModules*>(modal)) {
                window->OnReturn();
            }
        });
        driver.start(20);
    }
    ~RoadUser() override
    {
        driver.stop();
        qApp->removeEventFilter(this);
        SetVelmoraMessageBoxHook(previous);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (qobject_cast<CDlgAnsData*>(watched) != nullptr)
            seen.push_back("set-up");
        else if (qobject_cast<CDlgAnsProgress*>(watched) != nullptr)
            seen.push_back("analysis");
        else if (qobject_cast<CDlgReadPercent*>(watched) != nullptr)
            seen.push_back("reading");
        else if (qobject_cast<CModules*>(watched) != nullptr) {
            seen.push_back("module window");
            ++moduleWindows;
        }
        return false;
    }
};

class ClassicEntryMainRoad : public classicentrytest::CardRoadTest {
protected:
    QTemporaryDir m_out;
};

TEST_F(ClassicEntryMainRoad, ACardCaseIsAnalysedReopenedExportedAndImportedWithTheSameFiles)
{
    // The card, copied into the store's case folder as the recorder preparation copies it.
    SDiagnosisInfo info;
    fs::path data;
    recorder_cards::CardFacts facts;
    ASSERT_TRUE(CopyCardCase(info, data, &facts));
    const fs::path folder = data.parent_path();
    ASSERT_EQ(info.Record.SampleRate, 128);
    info.Record.DataFilePath = data.string();
    info.Record.BeginRecordTime = (int64_t(45000) << 32) | 3600000;
    info.Record.AnalysisTime = 0;
    EntryExamination exam(info);

    // Opened without results: pre-analysis, the set-up, its full run, the module window.
    HolterFileList files{EntryItem(100, data)};
    {
        RoadUser user;
        EXPECT_EQ(exam.Open(*m_holter, files), 0);
        EXPECT_EQ(user.seen, (std::vector<std::string>{"analysis", "set-up", "analysis", "module window"}));
        EXPECT_TRUE(user.boxes.empty()) << "no question: the module window closes on the results just saved";
    }
    EXPECT_EQ(exam.changes, 0x10);
    const std::string rst = data.string() + "Rst";
    const std::string org = data.string() + "RstOrg";
    const auto items = EntryItems(files);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0], std::make_pair(102, rst));
    EXPECT_EQ(items[1], std::make_pair(103, org));
    for (const auto& [kind, path] : items) {
        EXPECT_NE(kind, 0);
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    const std::string results = RoadBytes(rst);
    EXPECT_GT(results.size(), 100000u);
    EXPECT_TRUE(results == RoadBytes(org)) << "the first save makes the automatic results";
    size_t beats = 0;
    int artefacts = 0;
    {
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        CAutoLock lock(controller->GetDecResultLock());
        beats = controller->GetMapDecResult().size();
        for (const auto& beat : controller->GetMapDecResult())
            artefacts += beat.second.TemplateType == classic::TEMPLATE_A ? 1 : 0;
    }
    std::printf("MIT-BIH 100 card case: %lld frames on the card at %d Hz, %zu beats, Rst %zu bytes\n",
                static_cast<long long>(facts.frames), facts.rate, beats, results.size());
    EXPECT_GT(beats, 4000u);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const classic::SOverViewInfo analysed = controller->GetSOverviewInfo();
    const RoadReportView analysedView = RoadReport();
    EXPECT_EQ(analysed.nBeats, static_cast<int>(beats) - artefacts);
    ASSERT_EQ(analysedView.summary.size(), 6u);
    EXPECT_FALSE(analysedView.hours.empty());
    std::printf("analysed: %d beats in the summary, %zu hours, %zu lines on the ST report page\n", analysed.nBeats,
                analysedView.hours.size(), analysedView.stLines);
    EXPECT_GT(analysedView.stLines, 100u);

    // The controller as a new program run finds it: no beats, no hourly table, a cleared overview.
    controller->ClearAllData();
    controller->CalcHourHR();
    controller->SetSOverviewInfo(classic::SOverViewInfo{});
    ASSERT_TRUE(controller->GetHourHRInfo().empty());

    // Opened again on its results (the workstation's items and its updated records): read, the
    // module window, nothing changed; the summary, the hourly table and the ST report page are
    // the analysis's again.
    HolterFileList again{EntryItem(100, data)};
    again.insert(again.end(), files.begin(), files.end());
    {
        RoadUser user;
        EXPECT_EQ(exam.Open(*m_holter, again), 0);
        EXPECT_EQ(user.seen, (std::vector<std::string>{"reading", "module window"}));
        EXPECT_TRUE(user.boxes.empty());
    }
    EXPECT_EQ(exam.changes, 0);
    EXPECT_TRUE(RoadBytes(rst) == results) << "a reading changes no result file";
    {
        const classic::SOverViewInfo& read = controller->GetSOverviewInfo();
        EXPECT_EQ(read.nBeats, analysed.nBeats);
        EXPECT_EQ(read.nVBeats, analysed.nVBeats);
        EXPECT_EQ(read.nSBeats, analysed.nSBeats);
        EXPECT_EQ(read.nMeanHR, analysed.nMeanHR);
        EXPECT_EQ(read.nLongestNN, analysed.nLongestNN);
        EXPECT_EQ(read.nSlowestMinuteHR, analysed.nSlowestMinuteHR);
        EXPECT_EQ(read.nFastestMinuteHR, analysed.nFastestMinuteHR);
        EXPECT_EQ(read.nPauses, analysed.nPauses);
        EXPECT_EQ(read.nMeanQT, analysed.nMeanQT);
        EXPECT_FLOAT_EQ(read.hrvWhole.SDNN, analysed.hrvWhole.SDNN);
        const RoadReportView readView = RoadReport();
        EXPECT_EQ(readView.summary, analysedView.summary);
        EXPECT_EQ(readView.hours, analysedView.hours);
        EXPECT_EQ(readView.stLines, analysedView.stLines);
    }

    // Exported through slot 11.
    const fs::path out = fs::path(m_out.path().toStdString());
    {
        reviewkit::MessageBoxAnswers boxes;
        std::u16string target = platform::Utf8ToUtf16(out.string());
        std::vector<HolterFileList> lists = {again};
        std::vector<tagECGCheckList> checkLists{exam.checkList};
        std::vector<tagECGPatient> patients{exam.patient};
        std::vector<tagDeviceSet> deviceSets{exam.deviceSet};
        std::vector<tagECGResult> resultRecords{exam.result};
        EXPECT_EQ(m_holter->ExportCases(&target, &lists, &checkLists, &patients, &deviceSets, &resultRecords), 0);
        ASSERT_EQ(boxes.shown.size(), 1u) << "the export's completion";
        EXPECT_EQ(boxes.shown[0].text, holter_ui::LibText(196));
    }
    std::vector<fs::path> packages;
    for (const auto& entry : fs::directory_iterator(out))
        packages.push_back(entry.path());
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].extension(), ".BBKP");

    // The package's header read through slot 12, the case imported through slot 13 under the
    // same name: it goes into P1001 beside the original.
    std::vector<std::u16string> paths = {platform::Utf8ToUtf16(packages[0].string())};
    std::vector<tagECGCheckList> checkLists;
    std::vector<tagECGPatient> patients;
    std::vector<tagDeviceSet> deviceSets;
    std::vector<uint32_t> flags;
    std::vector<uint64_t> sizes;
    std::vector<char16_t> readDiagnosis(3072, 0);
    std::vector<tagECGResult> readResults(1);
    readResults[0].Diagnosis = readDiagnosis.data();
    EXPECT_EQ(m_holter->ReadImportCaseInfo(&paths, &checkLists, &patients, &deviceSets, &flags, &sizes, &readResults), 0);
    ASSERT_EQ(checkLists.size(), 1u);
    ASSERT_EQ(sizes.size(), 1u);
    std::vector<std::u16string> names = {u"P100"};
    std::vector<HolterFileList> imported;
    {
        reviewkit::MessageBoxAnswers boxes;
        EXPECT_EQ(m_holter->ImportCases(&names, &paths, &checkLists, &patients, &deviceSets, &sizes, &readResults,
                                        &imported),
                  0);
        EXPECT_TRUE(boxes.shown.empty());
    }
    ASSERT_EQ(imported.size(), 1u);
    const fs::path copyFolder = m_base / "P1001";
    const fs::path copyData = copyFolder / "P1001.DAT";
    const auto importedItems = EntryItems(imported[0]);
    ASSERT_GE(importedItems.size(), 3u);
    EXPECT_EQ(importedItems[0], std::make_pair(100, copyData.string()));

    // The same recording, results and diary, byte for byte.
    const std::string recording = RoadBytes(data);
    EXPECT_EQ(recording.size(), static_cast<size_t>((facts.frames + 1) / 2 * 3 * 2));
    EXPECT_TRUE(RoadBytes(copyData) == recording) << "the recording";
    EXPECT_TRUE(RoadBytes(copyData.string() + "Rst") == results) << "Rst";
    EXPECT_TRUE(RoadBytes(copyData.string() + "RstOrg") == RoadBytes(org)) << "RstOrg";
    EXPECT_TRUE(RoadBytes(copyFolder / "P1001.Evt") == RoadBytes(folder / "P100.Evt")) << "the diary";
    SDiagnosisInfo back;
    CVelmoraDataBaseEx::TransStructB(checkLists[0], patients[0], deviceSets[0], back);
    EXPECT_EQ(back.Patient.Name, "Li Si");
    EXPECT_EQ(back.Record.SampleRate, 128);
}

}  // namespace
