// The long-term road in the stand-alone case list, as a user walks it: a recorder card (made
// from MIT-BIH 100 and 208) found through QUENTA_REMOVABLE, 新建 with the patient form, the copy,
// the analysis and the case window, the program closed and started again on the same home; a
// failed analysis (no algorithm library, result files that cannot be written) told to the user
// with the old result files untouched; a case reopened with unchanged settings showing its
// results and closing without a question. The windows are the real ones, with the shipped
// texts; the only stand-in is the file writer of the result-file service that fails as a full
// disk does. Pictures in build/artefacts/longterm-road/.
#include "CaseListSupport.h"
#include "LongTermRoadKit.h"

#include <FileBytes.h>
#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterView/VelmoraEcgLabDlg.h>
#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterRhythm/DlgHRTList.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEvents/DlgPageScanWave.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterView/DlgNewPatient.h>
#include <HolterHostUi/Zelo3CaseListDlg.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterAnalysisManager/ProgressDlg.h>
#include <HolterView/ImpAndExpDataDlg.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterView/ReportMainDlg.h>
#include <HolterView/ReportOutput.h>
#include <HolterEvents/DlgPageScanFrame.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <Ec57.h>
#include <RecorderCards.h>
#include <Wfdb.h>
#include <platform/Folders.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterReport/PrintFrame.h>
#include <HolterSummary/SummaryMainDlg.h>
#include <WindowPlacement.h>
#include <PdfPages.h>

#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using namespace longtermroad;

namespace {

// The road's own fixture: the card case of the kit.
class LongTermRoad : public CardCase {};

}  // namespace

// Step 1 of the road: a card case created, copied and analysed through the real windows is
// still listed, with its data, after the program is closed and started again on the same home.
TEST_F(LongTermRoad, CardCaseIsStillListedWithItsDataAfterARestart)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    SDiagnosisInfo created;
    int beatsShown = 0;
    bool panelShown = false;
    // In the case window, the analysis-module panel: a three-lead case stored with the default
    // display filter in the late-potential field (late potentials off) has no SAECG page, and a
    // three-lead case no FCG page; every other page opens. The turbulence page lists the
    // engine's results, one for each ventricular beat with 6 normal beats before and 20 after
    // that the measure accepts.
    std::vector<std::string> panelPages;
    int turbulenceRows = -1;
    int turbulenceResults = -1;
    int turbulenceWindows = 0;
    const auto caseWindow = [&](QWidget* modules) {
        WhenModal("CDlgAnalysisModulePanel", [&](QWidget* widget) {
            auto* panel = static_cast<CDlgAnalysisModulePanel*>(widget);
            struct Closer {
                QWidget* panel;
                ~Closer() { Click(panel, IDC_PANEL_CLOSE); }
            } closer{panel};
            panelShown = true;
            for (int hidden : {IDC_PANEL_SAECG, IDC_PANEL_FCG}) {
                QWidget* button = platform::ui::FindChildById(panel, hidden);
                ASSERT_NE(button, nullptr) << hidden;
                EXPECT_FALSE(button->isVisible()) << hidden;
            }
            SavePicture(panel, QStringLiteral("AnalysisModulePanel"));
            for (const auto& [id, name] : {std::pair{IDC_PANEL_QT, "QT"}, std::pair{IDC_PANEL_ST, "ST"},
                                           std::pair{IDC_PANEL_EVENT, "Events"}, std::pair{IDC_PANEL_HRV_SHORT, "HRV"},
                                           std::pair{IDC_PANEL_AF, "AF"}, std::pair{IDC_PANEL_HRT, "HRT"},
                                           std::pair{IDC_PANEL_TWA, "TWA"}, std::pair{IDC_PANEL_HRV_LONG, "HRVDayNight"},
                                           std::pair{IDC_PANEL_DC, "DC"}}) {
                QWidget* button = platform::ui::FindChildById(panel, id);
                ASSERT_NE(button, nullptr) << name;
                EXPECT_TRUE(button->isVisible()) << name;
                if (!button->isVisible())
                    continue;
                Click(panel, id);
                QTest::qWait(300);
                const int module = panel->CurrentModule();
                IModulePage* page = module >= 0 ? panel->Page(module) : nullptr;
                EXPECT_NE(page, nullptr) << name;
                if (page != nullptr)
                    panelPages.push_back(name);
                SavePicture(panel, QStringLiteral("AnalysisModulePanel_%1").arg(QLatin1String(name)));
                if (id == IDC_PANEL_HRT) {
                    if (auto* list = panel->findChild<CDlgHRTList*>())
                        turbulenceRows = list->List()->rowCount();
                    CHolterDataManager* store = CHolterDataManager::GetInstance();
                    turbulenceResults = store->GetHRTRst()->GetSize();
                    std::vector<int> types;
                    tagDecResult* beat = nullptr;
                    for (int i = 0; store->GetQrsRst()->GetAt(i, nullptr, &beat); ++i)
                        types.push_back(beat->TemplateType);
                    for (size_t v = 6; v + 20 < types.size(); ++v) {
                        bool window = types[v] == TEMPLATE_V;
                        for (size_t k = v - 6; k <= v + 20 && window; ++k)
                            window = k == v || types[k] == TEMPLATE_N;
                        turbulenceWindows += window;
                    }
                }
            }
        });
        Click(modules, IDC_MODULE_ANALYSIS_PANEL);
        // The page scan and the event and template pages of the analysed case.
        for (const auto& [id, picture] : {std::pair{IDC_MODULE_PAGE_SCAN, "CaseWindowPageScan"},
                                          std::pair{IDC_MODULE_EVENT, "CaseWindowEvents"},
                                          std::pair{IDC_MODULE_TEMPLATE, "CaseWindowTemplates"}}) {
            Click(modules, id);
            QTest::qWait(200);
            SavePicture(modules, QString::fromLatin1(picture));
        }
        CloseCaseWindow(QStringLiteral("CaseWindowAfterCreation"), &beatsShown)(modules);
    };
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        Boxes boxes;
        CreateCaseFromCard(window, {{"CModules", caseWindow}});
        ASSERT_EQ(window.PageCases().size(), 1u);
        created = window.PageCases()[0];
        EXPECT_NE(created.Record.AnalysisTime, 0);
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        SavePicture(&window, QStringLiteral("CaseListAfterCreation"));
    });
    // MIT-BIH 100 and 208 in turn: well over a thousand beats in the hour of the card.
    EXPECT_GT(beatsShown, 1000);
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(panelPages,
              (std::vector<std::string>{"QT", "ST", "Events", "HRV", "AF", "HRT", "TWA", "HRVDayNight", "DC"}));
    std::printf("turbulence: %d windows of 6 normal beats, a ventricular beat and 20 normal beats; %d results; "
                "%d rows on the page\n",
                turbulenceWindows, turbulenceResults, turbulenceRows);
    EXPECT_EQ(turbulenceRows, turbulenceResults);
    EXPECT_LE(turbulenceResults, turbulenceWindows);
    EXPECT_NE(created.Record.VlpSwitch & 0xF0, 0);  // the display filter is stored with the case
    EXPECT_FALSE(LatePotentialsOn(created.Record.VlpSwitch));
    ASSERT_FALSE(created.Record.DataFilePath.empty());
    const std::optional<std::string> rst = Bytes(created.Record.DataFilePath + "Rst");
    ASSERT_TRUE(rst.has_value());

    Boxes boxes;  // from the start: a failed first page is told by a box before the window shows
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        SavePicture(&window, QStringLiteral("CaseListAfterRestart"));
        ASSERT_EQ(window.PageCases().size(), 1u);
        const SDiagnosisInfo& listed = window.PageCases()[0];
        EXPECT_EQ(listed.Patient.Name, created.Patient.Name);
        EXPECT_EQ(listed.Record.DataFilePath, created.Record.DataFilePath);
        EXPECT_EQ(listed.Record.BeginRecordTime, created.Record.BeginRecordTime);
        EXPECT_NE(listed.Record.AnalysisTime, 0);
        EXPECT_TRUE(fs::is_regular_file(listed.Record.DataFilePath));
        EXPECT_EQ(Bytes(listed.Record.DataFilePath + "Rst"), rst);
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    });
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}

// Step 2: an analysis that fails (no algorithm library, result files that cannot be written)
// or that the user cancels tells the user why, leaves "Rst" and "RstOrg" byte for byte as they
// were and the case not analysed; the analysis after it succeeds.
TEST_F(LongTermRoad, FailedAnalysisIsToldAndKeepsThePreviousResults)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
    const fs::path noLibrary = fs::path(cards.path().toStdString()) / "no-library";
    fs::create_directories(noLibrary);
    std::string rstPath;
    std::optional<std::string> rstBefore;
    std::optional<std::string> orgBefore;
    bool failuresRun = false;

    // The analysis-data dialog: a first analysis (which succeeds) or, when the case has results,
    // the failures and then a successful one.
    const auto analyse = [&](QWidget* dialog) {
        auto* page = static_cast<CDlgAnsData*>(dialog)->ParameterPage();
        ASSERT_NE(page, nullptr);
        SRecordInfo record;
        CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
        rstPath = record.DataFilePath + "Rst";
        if (fs::exists(rstPath)) {
            rstBefore = Bytes(rstPath);
            orgBefore = Bytes(record.DataFilePath + "RstOrg");
            // A changed ST measuring point: the stored results no longer fit, a full analysis runs.
            Click(page, IDC_PARAM_BASE_DOWN);
            Boxes boxes;
            holter_base::SetAlgorithmLibraryFolder(noLibrary);
            Click(page, IDC_PARAM_ANALYSE);
            holter_base::SetAlgorithmLibraryFolder({});
            CHolterRstFileReadAndWrite::SetFileWriter([](const fs::path& file, std::string_view) {
                return file.string().find("RstOrg") == std::string::npos;  // Rst fits, RstOrg not: a full disk
            });
            Click(page, IDC_PARAM_ANALYSE);
            CHolterRstFileReadAndWrite::SetFileWriter({});
            {
                // Cancelled while the third step runs: that step ends, no later step starts.
                ProgressWatcher progress(3);
                Click(page, IDC_PARAM_ANALYSE);
                EXPECT_TRUE(progress.cancelPressed);
                EXPECT_EQ(progress.shown, 3);
            }
            EXPECT_EQ(boxes.Texts(), (QStringList{holter_ui::Text(IDS_ANALYSIS_NO_LIBRARY),
                                                  holter_ui::Text(IDS_ANALYSIS_WRITE_FAILED),
                                                  holter_ui::Text(IDS_ANALYSIS_CANCELLED)}));
            for (const Boxes::Shown& box : boxes.shown)
                EXPECT_FALSE(box.text.isEmpty());
            EXPECT_TRUE(dialog->isVisible());  // the dialog stays open for another try
            EXPECT_EQ(Bytes(rstPath), rstBefore);
            EXPECT_EQ(Bytes(record.DataFilePath + "RstOrg"), orgBefore);
            EXPECT_EQ(CPatientManager::GetPatientInInstance()->GetAnalysisTime(), 0);
            {
                CVelmoraDataBaseEx database;  // nor in the case store
                std::vector<SDiagnosisInfo> stored;
                long total = 0;
                EXPECT_EQ(database.GetDiagnosisInfoLike(stored, total, "", "", 10, 0), 0);
                ASSERT_EQ(stored.size(), 1u);
                EXPECT_EQ(stored[0].Record.AnalysisTime, 0);
            }
            EXPECT_FALSE(fs::exists(rstPath + ".new"));
            SavePicture(dialog, QStringLiteral("AnalysisDataAfterFailures"));
            failuresRun = true;
        }
        Click(page, IDC_PARAM_ANALYSE);
    };

    SDiagnosisInfo created;
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        // Without the automatic analysis the opening runs the analysis data dialog.
        const std::vector<std::string> seen = CreateCaseFromCard(
            window, {{"CDlgAnsData", analyse}, {"CModules", CloseCaseWindow(QStringLiteral("CaseWindowFirstAnalysis"))}});
        EXPECT_EQ(seen, (std::vector<std::string>{"CDlgNewPatient", "CDlgAnsData", "CModules"}));
        ASSERT_EQ(window.PageCases().size(), 1u);
        created = window.PageCases()[0];
    });
    ASSERT_TRUE(fs::exists(rstPath));
    EXPECT_FALSE(failuresRun);

    // The case is taken back to "not analysed" as the patient page's new analysis does when
    // it is cancelled; its result files stay.
    {
        CVelmoraDataBaseEx database;
        std::vector<SDiagnosisInfo> cases;
        long total = 0;
        ASSERT_EQ(database.GetDiagnosisInfoLike(cases, total, "", "", 10, 0), 0);
        ASSERT_EQ(cases.size(), 1u);
        cases[0].Record.AnalysisTime = 0;
        ASSERT_EQ(CPatientManager::GetPatientInInstance()->SaveDiagnosisInfo(cases[0]), 0);
    }
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        ASSERT_EQ(window.PageCases().size(), 1u);
        EXPECT_EQ(window.PageCases()[0].Record.AnalysisTime, 0);
        ModalDriver driver({{"CDlgAnsData", analyse}, {"CModules", CloseCaseWindow(QStringLiteral("CaseWindowAfterFailures"))}});
        window.OnNMDblclkListPatientlist(0);
        EXPECT_EQ(driver.seen, (std::vector<std::string>{"CDlgAnsData", "CModules"}));
        EXPECT_NE(window.PageCases()[0].Record.AnalysisTime, 0);
    });
    EXPECT_TRUE(failuresRun);
    EXPECT_NE(Bytes(rstPath), std::nullopt);
}

// Step 3 (opening): a case whose analysis settings are unchanged is opened by the automatic
// analysis from its stored results: the case window shows the analysed beats, and closing it
// asks nothing.
TEST_F(LongTermRoad, UnchangedCaseOpensWithItsResultsAndClosesWithoutAQuestion)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    int firstBeats = 0;
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        CreateCaseFromCard(window, {{"CModules", CloseCaseWindow(QStringLiteral("CaseWindowCreated"), &firstBeats)}});
    });
    ASSERT_GT(firstBeats, 1000);
    // Not analysed in the store, results on disk: the automatic analysis takes the stored ones.
    {
        CVelmoraDataBaseEx database;
        std::vector<SDiagnosisInfo> cases;
        long total = 0;
        ASSERT_EQ(database.GetDiagnosisInfoLike(cases, total, "", "", 10, 0), 0);
        ASSERT_EQ(cases.size(), 1u);
        cases[0].Record.AnalysisTime = 0;
        ASSERT_EQ(CPatientManager::GetPatientInInstance()->SaveDiagnosisInfo(cases[0]), 0);
    }
    int reopenedBeats = 0;
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        ASSERT_EQ(window.PageCases().size(), 1u);
        const std::string rst = window.PageCases()[0].Record.DataFilePath + "Rst";
        const std::optional<std::string> before = Bytes(rst);
        Boxes boxes;
        // The report page is reachable in the case window of the analysed case.
        bool reportShown = false;
        const auto caseWindow = [&](QWidget* modules) {
            Click(modules, IDC_MODULE_REPORT);
            auto* report = modules->findChild<CReportMainDlg*>();
            ASSERT_NE(report, nullptr);
            reportShown = report->isVisible();
            SavePicture(modules, QStringLiteral("CaseWindowReportPage"));
            CloseCaseWindow(QStringLiteral("CaseWindowReopened"), &reopenedBeats)(modules);
        };
        ModalDriver driver({{"CModules", caseWindow}});
        window.OnNMDblclkListPatientlist(0);
        EXPECT_TRUE(reportShown);
        EXPECT_EQ(driver.seen, std::vector<std::string>{"CModules"});
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(Bytes(rst), before);
        EXPECT_NE(window.PageCases()[0].Record.AnalysisTime, 0);
    });
    EXPECT_EQ(reopenedBeats, firstBeats);
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}

// Step 5 (locks): a lock is kept by the case store: it survives paging, a query and a restart,
// and a locked case ticked on one page is kept by a deletion started from another page, with
// its files, while the unlocked case ticked beside it goes.
TEST_F(LongTermRoad, LockIsStoredAndProtectsACaseFromDeletionOnEveryPage)
{
    std::string folder;
    CEnvSingleton::Instance()->InitParam();  // the settings as the case list reads them at its start
    CEnvSingleton::Instance()->GetFilePath(folder);  // where the case folders lie
    const fs::path data = folder;
    const auto stored = [&](const std::string& name, int minute) {
        SDiagnosisInfo info = caselisttest::RecordedCase(name, minute);
        const fs::path file = data / name / (name + ".DAT");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << std::string(768, '\0');
        info.Record.DataFilePath = file.string();
        return info;
    };
    ASSERT_TRUE(caselisttest::StoreCases({stored("LOCKED", 0), stored("FREE", 10), stored("OTHER", 20)}));
    const auto nameOnShow = [](CVelmoraEcgLabDlg& window) {
        return window.PageCases().empty() ? std::string() : window.PageCases()[0].Patient.Name;
    };
    const auto goTo = [&](CVelmoraEcgLabDlg& window, const std::string& name) {
        Click(&window, IDC_LAB_FIRST_PAGE);
        for (int i = 0; i < 3 && nameOnShow(window) != name; ++i)
            Click(&window, IDC_LAB_NEXT_PAGE);
        ASSERT_EQ(nameOnShow(window), name);
    };
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        caselisttest::SetPageSize(window, 1);
        goTo(window, "LOCKED");
        // The lock icon's click: the list turns its mark and tells the window.
        window.List()->GetLockFlag()[0] = true;
        intptr_t result = 0;
        window.OnWindowMessage(WM_LAB_LOCK_STATE, 0, 0, result);
        auto* field = platform::ui::FindChildById<QLineEdit>(&window, IDC_LAB_QUERY_FIELD1);
        ASSERT_NE(field, nullptr);
        field->setText(QStringLiteral("LOCK"));
        Click(&window, IDC_LAB_QUERY);
        ASSERT_EQ(nameOnShow(window), "LOCKED");
        EXPECT_EQ(window.PageCases()[0].LockFlag, 1);  // after a query
        field->clear();
        Click(&window, IDC_LAB_ALL);
        goTo(window, "LOCKED");
        EXPECT_EQ(window.PageCases()[0].LockFlag, 1);  // after paging
        caselisttest::Tick(window, 0);
        goTo(window, "FREE");
        caselisttest::Tick(window, 0);
        goTo(window, "OTHER");
        SavePicture(&window, QStringLiteral("CaseListBeforeDeletion"));
        Boxes boxes;
        Click(&window, IDC_LAB_DELETE);
        ASSERT_EQ(boxes.shown.size(), 2u) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("LOCKED"))) << boxes.shown[1].text.toStdString();
    });
    EXPECT_TRUE(fs::exists(data / "LOCKED" / "LOCKED.DAT"));
    EXPECT_FALSE(fs::exists(data / "FREE"));
    EXPECT_TRUE(fs::exists(data / "OTHER" / "OTHER.DAT"));
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        caselisttest::SetPageSize(window, 5);
        std::map<std::string, int> locks;
        for (const SDiagnosisInfo& info : window.PageCases())
            locks[info.Patient.Name] = info.LockFlag;
        EXPECT_EQ(locks, (std::map<std::string, int>{{"LOCKED", 1}, {"OTHER", 0}}));  // after a restart
        SavePicture(&window, QStringLiteral("CaseListLockAfterRestart"));
    });
}

namespace {

// What the road's edits left in the open case: the relabelled beat's class, whether the deleted
// event is still listed, and the sub-template of each merged beat.
struct EditFacts {
    int relabelledType = -1;
    bool deletedEventListed = true;
    std::vector<int> mergedSubTemplates;
    bool operator==(const EditFacts&) const = default;
};

struct RoadEdits {
    int relabelled = -1;         // R of the beat made ventricular
    int deletedType = 0;         // type and begin of the deleted event
    int deletedBegin = -1;
    std::vector<int> merged;     // the normal beats moved from one sub-template into another
    int mergedInto = -1;

    // In the open case window: the edits as its pages make them, through the engine's edit calls.
    void Make()
    {
        CHolterDataGetSingleton* results = CHolterDataGetSingleton::GetInstance();
        CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
        ASSERT_NE(beats, nullptr);
        // A normal beat in the middle of the recording becomes ventricular.
        for (int i = beats->GetSize() / 2; i < beats->GetSize() && relabelled < 0; ++i) {
            int key = 0;
            tagDecResult* beat = nullptr;
            if (beats->GetAt(i, &key, &beat) && beat->TemplateType == TEMPLATE_N)
                relabelled = beat->R;
        }
        ASSERT_GE(relabelled, 0);
        EXPECT_EQ(results->ModifyRTemplate(relabelled, TEMPLATE_V, true), 1);
        // The first event of the first rhythm type that has one is deleted.
        std::vector<EEventType> types;
        results->GetAllEventType(types);
        for (EEventType type : types) {
            std::vector<SEvent*> events;
            if (type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR || type == EVENT_ST_ELEVATION ||
                type == EVENT_ST_DEPRESSION || !results->GetEvent(events, type) || events.empty())
                continue;
            deletedType = type;
            deletedBegin = events.front()->Begin;
            std::vector<SEvent*> one{events.front()};
            EXPECT_TRUE(results->DeleteEvent(one, WAVE_I));
            break;
        }
        ASSERT_GE(deletedBegin, 0);
        // Two normal sub-templates merged: the beats of the second move into the first.
        std::map<int, std::vector<int>> classes;
        results->GetClassifyTemplate(classes, TEMPLATE_N);
        ASSERT_GE(classes.size(), 2u);
        auto from = std::next(classes.begin());
        mergedInto = classes.begin()->first;
        merged = from->second;
        ASSERT_FALSE(merged.empty());
        results->ChangeClassifyRstForSelfTemplate(TEMPLATE_N, from->first, mergedInto, merged);
    }

    EditFacts Read() const
    {
        EditFacts facts;
        CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
        tagDecResult* beat = nullptr;
        if (beats != nullptr && beats->FindKey(relabelled, &beat))
            facts.relabelledType = beat->TemplateType;
        std::vector<SEvent*> events;
        facts.deletedEventListed = false;
        if (CHolterDataGetSingleton::GetInstance()->GetEvent(events, static_cast<EEventType>(deletedType)))
            for (const SEvent* event : events)
                facts.deletedEventListed = facts.deletedEventListed || event->Begin == deletedBegin;
        for (int r : merged)
            facts.mergedSubTemplates.push_back(beats != nullptr && beats->FindKey(r, &beat) ? beat->SubTemplate : -1);
        return facts;
    }
};

}  // namespace

// Step 3 (edits): a beat relabelled, an event deleted and two templates merged in the case
// window are saved when it closes ("Yes" to its question); after closing, reopening and a
// restart they are there, and the unchanged case closes without a question.
TEST_F(LongTermRoad, EditsAreSavedAndStayAfterReopeningAndARestart)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    RoadEdits edits;
    EditFacts saved;
    std::vector<QString> questions;
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        const auto editAndSave = [&](QWidget* modules) {
            edits.Make();
            SavePicture(modules, QStringLiteral("CaseWindowEdited"));
            Boxes boxes(platform::ui::IDYES);
            Click(modules, IDC_MODULE_RETURN);
            for (const Boxes::Shown& box : boxes.shown)
                questions.push_back(box.text);
            // What the close wrote: the engine still holds it.
            saved = edits.Read();
        };
        CreateCaseFromCard(window, {{"CModules", editAndSave}});
    });
    ASSERT_EQ(questions.size(), 1u);  // the close asked whether to save
    EXPECT_EQ(saved.relabelledType, TEMPLATE_V);
    EXPECT_FALSE(saved.deletedEventListed);
    EXPECT_EQ(saved.mergedSubTemplates, std::vector<int>(edits.merged.size(), edits.mergedInto));

    // Reopened twice: in the same run of the program, and after a restart.
    for (int run = 0; run < 2; ++run) {
        RunCaseList([&](CVelmoraEcgLabDlg& window) {
            ASSERT_EQ(window.PageCases().size(), 1u);
            for (int reopen = 0; reopen < (run == 0 ? 2 : 1); ++reopen) {
                EditFacts seen;
                Boxes boxes;
                ModalDriver driver({{"CModules", [&](QWidget* modules) {
                                         seen = edits.Read();
                                         SavePicture(modules, QStringLiteral("CaseWindowEditsReopened"));
                                         Click(modules, IDC_MODULE_RETURN);
                                     }}});
                window.OnNMDblclkListPatientlist(0);
                EXPECT_EQ(driver.seen, std::vector<std::string>{"CModules"});
                EXPECT_EQ(seen, saved) << "run " << run << " reopening " << reopen;
                EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
            }
        });
    }
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}

// Step 5 (transfer): a case exported through the list's export button into the backup folder
// and imported back through its import button is a new case of the list, on its own files, with
// the exported case's results; it is still listed after a restart.
TEST_F(LongTermRoad, ExportAndImportThroughTheListsButtons)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    int exportedBeats = 0;
    int importedBeats = 0;
    const fs::path backup = fs::path(cards.path().toStdString()) / "backup";
    fs::create_directories(backup);
    CIniReadWrite::SaveString("GlobeParam", "DataBackupPath", backup.string(), INI_LAB);
    SDiagnosisInfo exported;
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        CreateCaseFromCard(window,
                           {{"CModules", CloseCaseWindow(QStringLiteral("CaseWindowBeforeExport"), &exportedBeats)}});
        ASSERT_EQ(window.PageCases().size(), 1u);
        exported = window.PageCases()[0];
        caselisttest::Tick(window, 0);
        Boxes boxes;
        ModalDriver driver({{"CImpAndExpDataDlg", [&](QWidget* dialog) {
                                 SavePicture(dialog, QStringLiteral("ExportDialog"));
                                 Click(dialog, IDC_IMPEXP_ACTION);
                             }}});
        Click(&window, IDC_LAB_EXPORT);
        EXPECT_EQ(driver.seen, std::vector<std::string>{"CImpAndExpDataDlg"});
    });
    std::vector<fs::path> packages;
    for (const auto& entry : fs::directory_iterator(backup))
        if (entry.path().extension() == ".BBKP")
            packages.push_back(entry.path());
    ASSERT_EQ(packages.size(), 1u);

    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        ASSERT_EQ(window.PageCases().size(), 1u);
        Boxes boxes;  // "the case exists, import it again?" is answered OK
        ModalDriver driver({{"CImpAndExpDataDlg", [&](QWidget* dialog) {
                                 auto* transfer = static_cast<CImpAndExpDataDlg*>(dialog);
                                 ASSERT_EQ(transfer->List()->rowCount(), 1);
                                 transfer->OnListClick(0, false);
                                 SavePicture(dialog, QStringLiteral("ImportDialog"));
                                 Click(dialog, IDC_IMPEXP_ACTION);
                                 if (dialog->isVisible())  // the completion question answered OK keeps it open
                                     transfer->EndDialog(platform::ui::IDCANCEL);
                             }}});
        Click(&window, IDC_LAB_IMPORT);
        EXPECT_EQ(driver.seen, std::vector<std::string>{"CImpAndExpDataDlg"});
        // The question names the patient and says in words that the case exists.
        const QString exists = QString::fromStdString(exported.Patient.Name) + QLatin1Char(':');
        bool asked = false;
        for (const Boxes::Shown& box : boxes.shown)
            if (box.text.startsWith(exists)) {
                asked = true;
                EXPECT_GT(box.text.size(), exists.size() + 4) << box.text.toStdString();
            }
        EXPECT_TRUE(asked) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        QTest::qWait(100);  // the list reloads on the dialog's posted message
        EXPECT_EQ(window.PageCases().size(), 2u);
        SavePicture(&window, QStringLiteral("CaseListAfterImport"));
    });
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        ASSERT_EQ(window.PageCases().size(), 2u);  // after a restart
        const SDiagnosisInfo* imported = nullptr;
        for (const SDiagnosisInfo& info : window.PageCases())
            if (info.Record.DataFilePath != exported.Record.DataFilePath)
                imported = &info;
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(imported->Patient.Name, exported.Patient.Name);
        EXPECT_NE(imported->Record.AnalysisTime, 0);
        EXPECT_EQ(imported->Record.SampleRate, 128);
        if (exported.Record.SampleRate == 128) {  // a 128 Hz package comes back byte for byte
            EXPECT_EQ(Bytes(imported->Record.DataFilePath), Bytes(exported.Record.DataFilePath));
            EXPECT_EQ(Bytes(imported->Record.DataFilePath + "Rst"), Bytes(exported.Record.DataFilePath + "Rst"));
        }
        // The imported case opens with the exported case's beats.
        ModalDriver driver({{"CModules", CloseCaseWindow(QStringLiteral("CaseWindowImported"), &importedBeats)}});
        window.OnNMDblclkListPatientlist(imported == &window.PageCases()[0] ? 0 : 1);
        EXPECT_EQ(driver.seen, std::vector<std::string>{"CModules"});
    });
    EXPECT_GT(exportedBeats, 1000);
    EXPECT_EQ(importedBeats, exportedBeats);
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}

// Step 3 (pacing): the card of a patient without a pacemaker (MIT-BIH 100 and 208, the recorder's
// pacing detection on, no spike seen) gives no pacing event and no paced beat; the card of a
// paced patient (LUDB 74, ventricular pacing) gives a ventricular-paced beat at its spikes.
TEST_F(LongTermRoad, PacingEventsComeOnlyFromThePacedPatientsCard)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    struct Seen {
        int events = 0;
        int pacedBeats = 0;
        int ventricularPaced = 0;
        int spikes = 0;
        int beats = 0;
    };
    // The page scan's first page: the rows inside the recording carry event bars when there are
    // events and their wave; no bar and no wave passes the recording's end, and the rows after it
    // stay empty (before, the last event's bar never closed and coloured every row after the
    // recording, and the wave went on as a flat line along every empty row).
    const auto checkPageScanEnd = [](QWidget* modules, double recordingSeconds) {
        auto* wave = modules->findChild<CDlgPageScanWave*>();
        ASSERT_NE(wave, nullptr);
        const QImage image = wave->grab().toImage();
        const RECT c = wave->ClientRect();
        const int h = wave->RowHeight();
        ASSERT_GT(h, 0);
        const double secondsPerRow = wave->SecondsPerRow();
        const QRgb bar = qRgb(0, 255, 255);
        // The wave's pixels: dark in every channel (the row backgrounds, bands and bars are light,
        // the bars' names red).
        const auto dark = [](QRgb p) { return qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128; };
        int insideBars = 0;
        int insideWave = 0;
        int rowsPastTheEnd = 0;
        for (int row = 0; row < wave->RowsPerPage(); ++row) {
            const double start = (wave->FirstRow() + row) * secondsPerRow;
            const double inside = std::clamp(recordingSeconds - start, 0.0, secondsPerRow);
            const int endX = c.left + static_cast<int>(inside / secondsPerRow * (c.right - c.left));
            rowsPastTheEnd += inside == 0.0;
            int before = 0, after = 0, waveBefore = 0, waveAfter = 0;
            for (int y = c.top + row * h + 1; y < c.top + (row + 1) * h - 1; ++y)
                for (int x = c.left; x < c.right; ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    if (pixel == bar)
                        ++(x > endX + 1 ? after : before);
                    if (dark(pixel))
                        ++(x > endX + 1 ? waveAfter : waveBefore);
                }
            insideBars += before;
            insideWave += waveBefore;
            EXPECT_EQ(after, 0) << "bar pixels in row " << row << " past the recording's end at x " << endX;
            EXPECT_EQ(waveAfter, 0) << "wave pixels in row " << row << " past the recording's end at x " << endX;
        }
        EXPECT_GT(insideBars, 0);
        EXPECT_GT(insideWave, 0);
        EXPECT_GT(rowsPastTheEnd, 0);  // the page shows the recording's end
    };
    const auto analyse = [&](const QString& picture, std::optional<double> recordingSeconds) {
        Seen seen;
        const auto caseWindow = [&](QWidget* modules) {
            CHolterDataManager* store = CHolterDataManager::GetInstance();
            seen.events = store->GetPaceEventRst()->GetSize();
            seen.spikes = store->GetPacePos()->GetSize();
            CHolterMapData<tagDecResult>* beats = store->GetQrsRst();
            seen.beats = beats->GetSize();
            tagDecResult* beat = nullptr;
            for (int i = 0; beats->GetAt(i, nullptr, &beat); ++i) {
                const int type = beat->TemplateType;
                seen.pacedBeats += type == TEMPLATE_AP || type == TEMPLATE_VP || type == TEMPLATE_AVP;
                seen.ventricularPaced += type == TEMPLATE_VP;
            }
            for (const auto& [id, name] : {std::pair{IDC_MODULE_PAGE_SCAN, "PageScan"}, std::pair{IDC_MODULE_EVENT, "Events"}}) {
                Click(modules, id);
                QTest::qWait(200);
                SavePicture(modules, picture + QString::fromLatin1(name));
                if (id == IDC_MODULE_PAGE_SCAN && recordingSeconds)
                    checkPageScanEnd(modules, *recordingSeconds);
            }
            Click(modules, IDC_MODULE_RETURN);
        };
        RunCaseList([&](CVelmoraEcgLabDlg& window) {
            Boxes boxes;
            CreateCaseFromCard(window, {{"CModules", caseWindow}});
            EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        });
        return seen;
    };

    const Seen unpaced = analyse(QStringLiteral("UnpacedCard"), std::nullopt);
    EXPECT_GT(unpaced.beats, 1000);
    EXPECT_EQ(unpaced.spikes, 0);
    EXPECT_EQ(unpaced.events, 0);
    EXPECT_EQ(unpaced.pacedBeats, 0);

    const fs::path paced = fs::path(cards.path().toStdString()) / "paced";
    recorder_cards::CardFacts facts;
    ASSERT_TRUE(recorder_cards::BuildPacedIniCard3(paced, &facts));
    ::setenv("QUENTA_REMOVABLE", paced.c_str(), 1);
    // LUDB 74 paces once a second: ten spikes in each of the 33 passes.
    ASSERT_EQ(facts.pace.size(), 330u);
    const Seen withPacemaker =
        analyse(QStringLiteral("PacedCard"), static_cast<double>(facts.frames) / facts.rate);
    EXPECT_EQ(withPacemaker.spikes, 330);
    // Nearly every spike paces a detected beat, which becomes ventricular-paced (a beat at the
    // seams of the passes may be missed); nearly every detected beat is paced.
    EXPECT_GE(withPacemaker.events, 300);
    EXPECT_LE(withPacemaker.events, 330);
    EXPECT_GE(withPacemaker.ventricularPaced, 300);
    EXPECT_GE(withPacemaker.ventricularPaced, withPacemaker.beats * 9 / 10);
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}

// Step 5 (transfer texts): the import dialog opened through the list's import button shows, in
// each shipped language, its column headings, button captions and check boxes; pressing Import
// with nothing ticked says so in words.
TEST_F(LongTermRoad, ImportDialogShowsItsHeadingsAndButtonsInEveryShippedLanguage)
{
    const fs::path backup = fs::path(cards.path().toStdString()) / "backup";
    fs::create_directories(backup);
    CIniReadWrite::SaveString("GlobeParam", "DataBackupPath", backup.string(), INI_LAB);
    const std::pair<int, const char*> languages[] = {{0, "Chinese"}, {1, "English"}, {2, "Italian"},
                                                     {6, "German"},  {9, "Czech"},   {10, "Turkish"}};
    for (const auto& [code, name] : languages) {
        SCOPED_TRACE(name);
        CLanguageLocale::GetInstance()->SetLanguage(code);
        ASSERT_NE(CLanguageLocale::FileName().find(std::string("Lang_") + name), std::string::npos)
            << CLanguageLocale::FileName();
        RunCaseList([&](CVelmoraEcgLabDlg& window) {
            Boxes boxes;
            QStringList headings, captions, checks;
            ModalDriver driver({{"CImpAndExpDataDlg", [&](QWidget* dialog) {
                                     auto* transfer = static_cast<CImpAndExpDataDlg*>(dialog);
                                     QTableWidget* list = transfer->List();
                                     ASSERT_NE(list, nullptr);
                                     for (int c = 0; c < list->columnCount(); ++c)
                                         headings << list->horizontalHeaderItem(c)->text();
                                     for (int id : {platform::ui::IDCANCEL, IDC_IMPEXP_BROWSE, IDC_IMPEXP_OPEN_FOLDER,
                                                    IDC_IMPEXP_ACTION}) {
                                         auto* button = platform::ui::FindChildById<CVelmoraBTN>(dialog, id);
                                         ASSERT_NE(button, nullptr) << id;
                                         EXPECT_TRUE(button->isVisible()) << id;
                                         captions << button->GetCaption();
                                     }
                                     for (int id : {IDC_IMPEXP_TICK_ALL, IDC_IMPEXP_DELETE_IMPORT}) {
                                         auto* box = platform::ui::FindChildById<QCheckBox>(dialog, id);
                                         ASSERT_NE(box, nullptr) << id;
                                         checks << box->text();
                                     }
                                     // The folder label and the check boxes show their whole text.
                                     for (int id : {IDC_IMPEXP_LABEL, IDC_IMPEXP_TICK_ALL, IDC_IMPEXP_DELETE_IMPORT}) {
                                         auto* control = platform::ui::FindChildById<QWidget>(dialog, id);
                                         ASSERT_NE(control, nullptr) << id;
                                         EXPECT_LE(control->sizeHint().width(), control->width())
                                             << id << " " << control->property("text").toString().toStdString();
                                     }
                                     SavePicture(dialog, QStringLiteral("ImportDialog_%1").arg(QLatin1String(name)));
                                     Click(dialog, IDC_IMPEXP_ACTION);  // nothing ticked
                                     transfer->EndDialog(platform::ui::IDCANCEL);
                                 }}});
            Click(&window, IDC_LAB_IMPORT);
            ASSERT_EQ(driver.seen, std::vector<std::string>{"CImpAndExpDataDlg"});
            ASSERT_EQ(headings.size(), 7);
            for (const QString& text : headings + captions + checks)
                EXPECT_FALSE(text.trimmed().isEmpty())
                    << (headings + captions + checks).join(QStringLiteral(" | ")).toStdString();
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_FALSE(boxes.shown[0].text.trimmed().isEmpty());
            EXPECT_FALSE(boxes.shown[0].caption.trimmed().isEmpty());
        });
    }
}

namespace {

// The R positions of the open case's beats.
std::vector<int64_t> OpenCaseBeats()
{
    std::vector<int64_t> r;
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    tagDecResult* beat = nullptr;
    for (int i = 0; beats != nullptr && beats->GetAt(i, nullptr, &beat); ++i)
        r.push_back(beat->R);
    return r;
}

// The reference beats of the card (MIT-BIH 100, then 208, at 256 Hz) at 128 Hz.
std::vector<int64_t> CardReferenceAt128Hz()
{
    std::vector<int64_t> reference;
    int64_t offset256 = 0;
    for (const char* record : {"100", "208"}) {
        const fs::path base = fs::path(QUENTA_SHARED_DATA) / "wfdb" / record;
        wfdb::Header header;
        std::vector<wfdb::Annotation> annotations;
        std::string error;
        EXPECT_TRUE(wfdb::ReadHeader(base.string() + ".hea", &header, &error)) << error;
        EXPECT_TRUE(wfdb::ReadAnnotations(base.string() + ".atr", &annotations, &error)) << error;
        for (const wfdb::Annotation& a : annotations)
            if (wfdb::IsBeatCode(a.code))
                reference.push_back((offset256 + wfdb::ResampleIndex(a.sample, header.frequency, 256.0)) / 2);
        offset256 += static_cast<int64_t>(header.sampleCount * 256.0 / header.frequency);
    }
    return reference;
}

}  // namespace

// Step 5 (256 Hz): a case recorded at 256 Hz, analysed, exported through the list's export
// button and imported through its import button becomes a 128 Hz case whose beats lie on the
// QRS complexes of the recording: its beats are the exported case's at half their positions,
// and they score against the records' reference beats.
TEST_F(LongTermRoad, PackageOf256HzThroughTheListsButtonsKeepsItsBeatsOnTheirComplexes)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    const fs::path backup = fs::path(cards.path().toStdString()) / "backup";
    fs::create_directories(backup);
    CIniReadWrite::SaveString("GlobeParam", "DataBackupPath", backup.string(), INI_LAB);
    // A case of the list whose recording is the card's own 256 Hz file (as a 256 Hz recorder
    // stores it), not yet analysed.
    SDiagnosisInfo made;
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        CreateCaseFromCard(window, {{"CModules", CloseCaseWindow(QStringLiteral("CaseWindow256Made"))}});
        ASSERT_EQ(window.PageCases().size(), 1u);
        made = window.PageCases()[0];
    });
    ASSERT_FALSE(made.Record.DataFilePath.empty());
    fs::copy_file(card / "VELMORAECG.DAT", made.Record.DataFilePath, fs::copy_options::overwrite_existing);
    fs::remove(made.Record.DataFilePath + "Rst");
    fs::remove(made.Record.DataFilePath + "RstOrg");
    made.Record.SampleRate = 256;
    made.Record.AnalysisTime = 0;
    {
        CVelmoraDataBaseEx database;
        ASSERT_EQ(database.ModifyDiagnosisInfo(made), 0);
    }

    // Opened: analysed at 256 Hz; then exported through the list's button.
    std::vector<int64_t> exportedBeats;
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        ASSERT_EQ(window.PageCases().size(), 1u);
        ASSERT_EQ(window.PageCases()[0].Record.SampleRate, 256);
        Boxes boxes;
        ModalDriver open({{"CModules", [&](QWidget* modules) {
                               exportedBeats = OpenCaseBeats();
                               SavePicture(modules, QStringLiteral("CaseWindow256Hz"));
                               Click(modules, IDC_MODULE_RETURN);
                           }}});
        window.OnNMDblclkListPatientlist(0);
        ASSERT_EQ(open.seen, std::vector<std::string>{"CModules"});
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_NE(window.PageCases()[0].Record.AnalysisTime, 0);
        caselisttest::Tick(window, 0);
        ModalDriver driver({{"CImpAndExpDataDlg", [&](QWidget* dialog) { Click(dialog, IDC_IMPEXP_ACTION); }}});
        Click(&window, IDC_LAB_EXPORT);
        EXPECT_EQ(driver.seen, std::vector<std::string>{"CImpAndExpDataDlg"});
    });
    ASSERT_GT(exportedBeats.size(), 4000u);

    // Imported through the list's button, after a restart.
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        Boxes boxes;
        ModalDriver driver({{"CImpAndExpDataDlg", [&](QWidget* dialog) {
                                 auto* transfer = static_cast<CImpAndExpDataDlg*>(dialog);
                                 ASSERT_EQ(transfer->List()->rowCount(), 1);
                                 transfer->OnListClick(0, false);
                                 Click(dialog, IDC_IMPEXP_ACTION);
                                 if (dialog->isVisible())
                                     transfer->EndDialog(platform::ui::IDCANCEL);
                             }}});
        Click(&window, IDC_LAB_IMPORT);
        QTest::qWait(100);
        ASSERT_EQ(window.PageCases().size(), 2u);
    });
    std::vector<int64_t> importedBeats;
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        ASSERT_EQ(window.PageCases().size(), 2u);
        const int row = window.PageCases()[0].Record.DataFilePath == made.Record.DataFilePath ? 1 : 0;
        const SDiagnosisInfo imported = window.PageCases()[static_cast<size_t>(row)];
        EXPECT_EQ(imported.Record.SampleRate, 128);
        ASSERT_TRUE(fs::is_regular_file(imported.Record.DataFilePath));
        EXPECT_EQ(fs::file_size(imported.Record.DataFilePath) * 2 / 6 * 6, fs::file_size(made.Record.DataFilePath) / 6 * 6);
        Boxes boxes;
        ModalDriver open({{"CModules", [&](QWidget* modules) {
                               importedBeats = OpenCaseBeats();
                               Click(modules, IDC_MODULE_PAGE_SCAN);
                               QTest::qWait(200);
                               SavePicture(modules, QStringLiteral("CaseWindowImported256HzPageScan"));
                               Click(modules, IDC_MODULE_RETURN);
                           }}});
        window.OnNMDblclkListPatientlist(row);
        ASSERT_EQ(open.seen, std::vector<std::string>{"CModules"});
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    });
    // The imported beats are the exported ones at half their positions.
    ASSERT_EQ(importedBeats.size(), exportedBeats.size());
    size_t halved = 0;
    for (size_t i = 0; i < importedBeats.size(); ++i)
        halved += importedBeats[i] == exportedBeats[i] / 2;
    EXPECT_EQ(halved, importedBeats.size());
    // On the QRS complexes of MIT-BIH 100 and 208.
    const ec57::Score score = ec57::ScoreBeats(CardReferenceAt128Hz(), importedBeats, 128.0);
    std::printf("256 Hz package imported through the list: Se %.2f %%, +P %.2f %% (TP %lld FN %lld FP %lld)\n",
                score.Sensitivity(), score.PositivePredictivity(), static_cast<long long>(score.truePositives),
                static_cast<long long>(score.falseNegatives), static_cast<long long>(score.falsePositives));
    EXPECT_GE(score.Sensitivity(), 99.0);
    EXPECT_GE(score.PositivePredictivity(), 99.0);
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}

// Step 4 (summary preview), also run under a real window manager: the summary page's Print opens
// the preview over the screen's work area, its page is the case's summary (printed through the
// preview's Print, the page names the patient and states the case's beat count), and the preview
// closes.
TEST_F(LongTermRoad, SummaryPreviewCoversTheScreenAndShowsTheCasesSummary)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    // The preview's buttons speak the program's language.
    struct Language {
        int code;
        const char* name;
        QStringList captions;
    };
    const Language languages[] = {
        {0, "Chinese", {QStringLiteral("打印..."), QStringLiteral("下一页"), QStringLiteral("上一页"), QStringLiteral("关闭")}},
        {1, "English", {QStringLiteral("Print..."), QStringLiteral("Next page"), QStringLiteral("Previous page"),
                        QStringLiteral("Close")}}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        CLanguageLocale::GetInstance()->SetLanguage(language.code);
        const QString pdf = QString::fromStdString(
            (fs::path(cards.path().toStdString()) / (std::string("summary_") + language.name + ".pdf")).string());
        ::setenv("QUENTA_PRINTER_PDF", pdf.toUtf8().constData(), 1);
        int beats = 0;
        bool previewed = false;
        bool printDialog = false;
        // The system's printer dialog answered with its defaults (the whole range).
        const CPrintFrame::PrintDialogHook previousHook =
            CPrintFrame::SetPrintDialogHook([&](QPrinter&, SPrintDialogRange&) { return printDialog = true; });
        RunCaseList([&](CVelmoraEcgLabDlg& window) {
            Boxes boxes;
            CreateCaseFromCard(window, {{"CModules", [&](QWidget* modules) {
                                            beats = CHolterDataManager::GetInstance()->GetOverViewInfo()->Beats;
                                            Click(modules, IDC_MODULE_SUMMARY);
                                            QTest::qWait(200);
                                            QAbstractButton* print = nullptr;
                                            for (auto* page : modules->findChildren<CSummaryMainDlg*>())
                                                if (page->isVisible())
                                                    print = platform::ui::FindChildById<QAbstractButton>(page, IDC_SUMMARY_PRINT);
                                            ASSERT_NE(print, nullptr);
                                            SavePicture(modules, QStringLiteral("SummaryPage"));
                                            QTest::mouseClick(print, Qt::LeftButton);
                                            CPreviewPrint* preview = ShownPreview(5000);
                                            ASSERT_NE(preview, nullptr);
                                            previewed = true;
                                            holtertest::ExpectOverTheWorkArea(preview);
                                            EXPECT_EQ(preview->PageCount(), 1u);
                                            QTest::qWait(300);
                                            SavePicture(preview, QStringLiteral("SummaryPreview_%1").arg(QLatin1String(language.name)));
                                            QStringList shown;
                                            for (const char* button : {"preview_print", "preview_next", "preview_prev",
                                                                       "preview_close"}) {
                                                auto* caption = preview->findChild<QPushButton*>(QLatin1String(button));
                                                ASSERT_NE(caption, nullptr) << button;
                                                shown << caption->text();
                                            }
                                            EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(),
                                                      language.captions.join(QStringLiteral(" | ")).toStdString());
                                            EXPECT_TRUE(PrintFromPreview(preview, 5000));  // printing ends the preview
                                            Click(modules, IDC_MODULE_RETURN);
                                        }}});
        });
        ::unsetenv("QUENTA_PRINTER_PDF");
        CPrintFrame::SetPrintDialogHook(previousHook);
        ASSERT_TRUE(previewed);
        EXPECT_TRUE(printDialog);
        ASSERT_GT(beats, 1000);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(page.contains(QStringLiteral("Li Si"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QString::number(beats))) << beats << "\n" << page.toStdString();
    }
    CLanguageLocale::GetInstance()->SetLanguage(0);
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}

namespace {

// The pages of a PDF as pdftoppm renders them (grey, 75 dots an inch), in page order.
std::vector<QImage> PdfPageImages(const fs::path& pdf, const fs::path& folder)
{
    fs::create_directories(folder);
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 // Grey pages as uncompressed PGM files: the same pixels as PNG files, without
                 // the compressing of every page.
                 {QStringLiteral("-r"), QStringLiteral("75"), QStringLiteral("-gray"),
                  QString::fromStdString(pdf.string()), QString::fromStdString((folder / "page").string())});
    EXPECT_TRUE(render.waitForFinished(120000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // page-01.pgm, page-02.pgm, ...: one width of number
    std::vector<QImage> pages;
    for (const fs::path& file : files)
        pages.push_back(QImage(QString::fromStdString(file.string())));
    return pages;
}

}  // namespace

// Step 4 (report while browsing): the report page's save button writes the case's report as a
// PDF beside its data file on the long-term pool and hands the window back at once; the user
// pages through the page scan and switches between the wave pages while the strips are drawn.
// The PDF saved that way has every page of the report, and its pages (the strip pages among
// them) are those of the PDF saved with the window left alone: the job reads the recording
// through a reader of its own, never the one the wave pages move on the GUI thread. Then the
// page's preview shows the same pages, prints them all (QUENTA_PRINTER_PDF) and closes.
TEST_F(LongTermRoad, ReportSavedWhileBrowsingWavesHasTheStripsOfTheIdleSave)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    const fs::path work = fs::path(cards.path().toStdString());
    fs::path saved;
    std::vector<int> entries;
    int browsed = 0;
    size_t previewPages = 0;
    // The window closes however the steps end (a failed step returns early).
    const ModalDriver::Handler caseWindow = ThenReturn([&](QWidget* modules) {
        Click(modules, IDC_MODULE_REPORT);
        auto* report = modules->findChild<CReportMainDlg*>();
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(report->isVisible());
        // Every page of the report (a new installation has none ticked).
        auto* all = platform::ui::FindChildById<QCheckBox>(report, 46515);
        ASSERT_NE(all, nullptr);
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(8, all->height() / 2));  // on its box
        ASSERT_TRUE(all->isChecked());
        // Idle: the save, then nothing until the file is written.
        Click(report, 46505);
        EXPECT_TRUE(report->WaitForSave());
        saved = report->OutputPath();
        entries = report->PageEntries();
        {
            SDiagnosisInfo open;
            CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(open);
            ASSERT_TRUE(fs::is_regular_file(saved)) << saved << " patient number \"" << open.PatientNo << "\" rule "
                                                    << CEnvSingleton::Instance()->GetQuentaPDFNameFileRule();
        }
        fs::copy_file(saved, work / "idle.pdf");
        fs::remove(saved);
        SavePicture(modules, QStringLiteral("ReportPageBeforeSave"));

        // Saved again, and the waves browsed until the file is there.
        Click(report, 46505);
        QElapsedTimer clock;
        clock.start();
        while (!fs::exists(saved) && clock.elapsed() < 300000) {
            const int step = browsed++ % 6;
            if (step == 0) {
                Click(modules, IDC_MODULE_PAGE_SCAN);
            } else if (step <= 4) {
                // Two pages on, two pages back: the page scan reads its rows of the recording.
                auto* frame = modules->findChild<CDlgPageScanFrame*>();
                ASSERT_NE(frame, nullptr);
                Click(frame, step <= 2 ? IDC_PAGE_SCAN_PAGE_DOWN : IDC_PAGE_SCAN_PAGE_UP);
            } else {
                Click(modules, browsed % 12 == 6 ? IDC_MODULE_EVENT : IDC_MODULE_TEMPLATE);  // their strips
            }
            QApplication::processEvents();
        }
        SavePicture(modules, QStringLiteral("BrowsingDuringReportSave"));
        EXPECT_TRUE(report->WaitForSave());

        // 打印预览: the preview of every page over the screen; its Print... prints them all on
        // the printer (the system's printer dialog answered with the whole range) and ends it.
        Click(modules, IDC_MODULE_REPORT);
        Click(report, 46512);
        CPreviewPrint* preview = ShownPreview(10000);
        ASSERT_NE(preview, nullptr);
        previewPages = preview->PageCount();
        holtertest::ExpectOverTheWorkArea(preview);
        QTest::qWait(200);
        SavePicture(preview, QStringLiteral("ReportPreview"));
        auto* print = preview->findChild<QPushButton*>(QStringLiteral("preview_print"));
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->text(), QStringLiteral("打印..."));
        EXPECT_TRUE(PrintFromPreview(preview, 120000));
    });
    const fs::path printed = work / "printed.pdf";
    ::setenv("QUENTA_PRINTER_PDF", printed.c_str(), 1);
    bool printDialog = false;
    const CPrintFrame::PrintDialogHook previousHook =
        CPrintFrame::SetPrintDialogHook([&](QPrinter&, SPrintDialogRange&) { return printDialog = true; });
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        Boxes boxes;
        CreateCaseFromCard(window, {{"CModules", caseWindow}});
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    });
    ::unsetenv("QUENTA_PRINTER_PDF");
    CPrintFrame::SetPrintDialogHook(previousHook);
    ASSERT_TRUE(fs::is_regular_file(saved));
    std::printf("report of %zu pages saved while browsing: %d browsing steps during the save\n", entries.size(),
                browsed);
    // The preview showed the report's pages and printed them all.
    EXPECT_TRUE(printDialog);
    EXPECT_EQ(previewPages, entries.size());
    EXPECT_EQ(holtertest::PdfPageSizes(QString::fromStdString(printed.string())).size(), entries.size());
    EXPECT_GE(browsed, 6);  // the waves moved while the pages were drawn
    // The report has strip pages: saved segments (ten and three a page) and full disclosure.
    std::vector<size_t> strips;
    for (size_t i = 0; i < entries.size(); ++i)
        if (const int kind = holter_view::PageKind(entries[i]); kind == 8 || kind == 9 || kind == 17 || kind == 18)
            strips.push_back(i);
    EXPECT_GE(strips.size(), 3u);

    const std::vector<QImage> idle = PdfPageImages(work / "idle.pdf", work / "idle");
    const std::vector<QImage> browsing = PdfPageImages(saved, work / "browsing");
    ASSERT_EQ(idle.size(), entries.size());
    ASSERT_EQ(browsing.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        ASSERT_FALSE(browsing[i].isNull()) << i;
        ASSERT_FALSE(idle[i].isNull()) << i;
        ASSERT_EQ(browsing[i].size(), idle[i].size()) << i;
        // Above the footer, whose right end states the time the page was drawn.
        const int footer = idle[i].height() * 94 / 100;
        QRect changed;
        // Rows of the same bytes in the same format are the same pixels; the others are
        // compared pixel by pixel.
        const bool sameFormat = browsing[i].format() == idle[i].format() && idle[i].depth() % 8 == 0;
        const size_t rowBytes = static_cast<size_t>(idle[i].width()) * static_cast<size_t>(idle[i].depth() / 8);
        for (int y = 0; y < footer; ++y) {
            if (sameFormat && std::memcmp(browsing[i].constScanLine(y), idle[i].constScanLine(y), rowBytes) == 0)
                continue;
            for (int x = 0; x < idle[i].width(); ++x)
                if (browsing[i].pixel(x, y) != idle[i].pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        }
        EXPECT_TRUE(changed.isEmpty()) << "page " << i + 1 << " (kind " << holter_view::PageKind(entries[i])
                                       << ") differs from the idle save's in x " << changed.left() << "-"
                                       << changed.right() << " y " << changed.top() << "-" << changed.bottom() << " of "
                                       << idle[i].width() << "x" << idle[i].height();
    }
    // A strip page as saved while browsing, and one of its strips holds ECG (dark ink across it).
    ASSERT_FALSE(strips.empty());
    const QImage& strip = browsing[strips.front()];
    EXPECT_TRUE(strip.save(QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/ReportStripPageSavedWhileBrowsing.png")));
    int dark = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            dark += qGray(strip.pixel(x, y)) < 100;
    EXPECT_GT(dark, strip.width() * strip.height() / 100);
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}

// Step 1 (recorder types): a card of each other recorder type (ini card with 12 leads, set-up-file
// cards with 3 and 12 channels, a Zelo 3 card whose recording is chosen in its list first)
// becomes a case through 新建 and is listed with its data after the program is closed and
// started again. The 3-channel recordings (SVDB 800, MIT-BIH 100) are analysed and open with
// their beats; the 12-lead ones (PTB s0010, 38 s) are shorter than the 5 minutes the analysis
// needs: the user is told so and the case stays listed, not analysed. (Both set-up-file cards
// carry the same patient, number and start: the second is made after the "already exists"
// question.)
TEST_F(LongTermRoad, CardOfEveryRecorderTypeBecomesAListedCase)
{
    CEnvSingleton::Instance()->SaveAutoAnalisis(1);
    const QString tooShort = QStringLiteral("记录时长不足5分钟。");
    const QString exists = QStringLiteral("该病人的这次记录已经存在，是否继续？");
    struct Card {
        const char* name;
        std::function<bool(const fs::path&)> build;
        bool analysed;
        QStringList boxes;
    };
    const Card types[] = {
        {"Ini12", [](const fs::path& root) { return recorder_cards::BuildIniCard12(root); }, false, {tooShort}},
        {"SetupFile3", [](const fs::path& root) { return recorder_cards::BuildSetupFileCard3(root); }, true, {}},
        {"SetupFile12", [](const fs::path& root) { return recorder_cards::BuildSetupFileCard12(root); }, false,
         {exists, tooShort}},
        {"Zelo3", [](const fs::path& root) { return recorder_cards::BuildZelo3Card(root); }, true, {}},
    };
    std::map<std::string, SDiagnosisInfo> made;
    std::map<std::string, int> beats;
    bool chooserShown = false;
    for (const Card& type : types) {
        SCOPED_TRACE(type.name);
        const fs::path root = fs::path(cards.path().toStdString()) / type.name;
        fs::create_directories(root);
        ASSERT_TRUE(type.build(root));
        ::setenv("QUENTA_REMOVABLE", root.c_str(), 1);
        RunCaseList([&](CVelmoraEcgLabDlg& window) {
            Boxes boxes;
            const size_t before = window.PageCases().size();
            CreateCaseFromCard(window, {{"CZelo3CaseListDlg", [&](QWidget* dialog) {
                                             chooserShown = true;
                                             auto* list = static_cast<CZelo3CaseListDlg*>(dialog)->List();
                                             ASSERT_NE(list, nullptr);
                                             ASSERT_GE(list->rowCount(), 2);
                                             SavePicture(dialog, QStringLiteral("Zelo3Chooser"));
                                             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                                               list->visualRect(list->model()->index(0, 0)).center());
                                             Click(dialog, platform::ui::IDOK);
                                         }},
                                        {"CModules", CloseCaseWindow(QStringLiteral("CaseWindow_%1").arg(QLatin1String(type.name)),
                                                                     &beats[type.name])}});
            ASSERT_EQ(window.PageCases().size(), before + 1);
            for (const SDiagnosisInfo& info : window.PageCases())
                if (std::none_of(made.begin(), made.end(), [&](const auto& m) {
                        return m.second.Record.DataFilePath == info.Record.DataFilePath;
                    }))
                    made[type.name] = info;
            EXPECT_EQ(boxes.Texts(), type.boxes);
        });
        EXPECT_EQ(chooserShown, std::string(type.name) == "Zelo3");
        chooserShown = false;
        std::printf("%s card: %d beats shown\n", type.name, beats[type.name]);
    }
    RunCaseList([&](CVelmoraEcgLabDlg& window) {
        SavePicture(&window, QStringLiteral("CaseListOfEveryRecorderType"));
        ASSERT_EQ(window.PageCases().size(), std::size(types));
        for (const auto& [name, info] : made) {
            SCOPED_TRACE(name);
            const auto listed = std::find_if(window.PageCases().begin(), window.PageCases().end(), [&](const SDiagnosisInfo& l) {
                return l.Record.DataFilePath == info.Record.DataFilePath;
            });
            ASSERT_NE(listed, window.PageCases().end());
            EXPECT_EQ(listed->Patient.Name, info.Patient.Name);
            EXPECT_TRUE(fs::is_regular_file(listed->Record.DataFilePath));
            const bool analysed = std::find_if(std::begin(types), std::end(types), [&](const Card& c) {
                                      return name == c.name;
                                  })->analysed;
            EXPECT_EQ(listed->Record.AnalysisTime != 0, analysed);
            EXPECT_EQ(fs::is_regular_file(listed->Record.DataFilePath + "Rst"), analysed);
            if (analysed) {
                EXPECT_GT(beats[name], 1000);
            }
        }
    });
    CEnvSingleton::Instance()->SaveAutoAnalisis(0);
}
