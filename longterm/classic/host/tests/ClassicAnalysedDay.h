// The day-long test recording analysed by the older full run, as the older module's page and
// report tests take it: analysed once per build and test run (the test tree's store of analysed
// days, AnalysedDayStore.h) and reopened by every test as a user reopens an analysed case.
//   - The day is made the way a user's first analysis leaves it: the review kit's recording
//     opened as the case, handed to the data controller and analysed whole under the analysis
//     dialog, which writes the result files beside the recording.
//   - Every test copies the stored folder into a folder of its own and opens the copy through the
//     module loaded by name: its entry object (GetHolterDlg) opens the case through slot 7 with
//     the recording and its result files, the reading dialog reads them into the controller, and
//     the module window that then shows is closed with its return button.
// Tests whose subject is the analysis itself keep analysing the day (MainRoadTest.cpp).
#pragma once

#include "ClassicDayRun.h"
#include "ClassicEntryTestSupport.h"

#include <AnalysedDayStore.h>
#include <HolterReviewKit.h>
#include <LongTermAnalysisSettings.h>
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace classicday {

// The pool of the older module's test main (HostTestMain.cpp).
constexpr int kClassicDayPoolThreads = 2;
// The day's full run makes an ST record for nearly every one of its 1,445 minutes.
constexpr int kClassicDayMinSTMinutes = 1000;

// The settings the older full run reads besides the store's analysis groups: the software type
// (turbulence only in the review software) and the pacing group.
inline std::string ClassicDaySettings()
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    SCfgPace pace;
    env->GetCfgPace(pace);
    return "software type " + std::to_string(static_cast<int>(env->GetSoftwareType())) + ", pacing " +
           std::to_string(pace.Time) + "/" + std::to_string(pace.OpenQbAlys);
}

// Makes the day in `folder`: the review kit's case analysed by the older full run under the
// analysis dialog, the recording and the result files copied into `folder`. The controller keeps
// the analysis; the tests read it anew from their copy all the same.
inline bool MakeClassicDay(const std::filesystem::path& folder, holtertest::LongTermRecording* recording,
                           std::vector<holtertest::JoinedPiece>* pieces)
{
    reviewkit::ReviewCase day;
    if (!day.Open())
        return false;
    SWaveInfo wave;
    GiveOpenCaseToController(wave);
    CDlgAnsProgress dialog;
    const bool analysed = dialog.SetMode(1).DoModal() == platform::ui::IDOK;
    const std::filesystem::path data = day.DataFile();
    std::error_code error;
    if (!analysed || !std::filesystem::is_regular_file(data.string() + "Rst", error)) {
        std::fprintf(stderr, "older day: the full run left no result file\n");
        return false;
    }
    // The run's own ST minute records: a reopened case has one for every minute of the
    // heart-rate table even when the run made none (their levels then 0), so only the run shows
    // whether it measured the day's ST.
    if (const int minutes = CFileCtrlEx::GetInstance()->GetSTRstNum(); minutes <= kClassicDayMinSTMinutes) {
        std::fprintf(stderr, "older day: the full run made %d ST minute records\n", minutes);
        return false;
    }
    for (const auto& file : std::filesystem::directory_iterator(day.Folder(), error))
        if (file.is_regular_file())
            std::filesystem::copy_file(file.path(), folder / file.path().filename(), error);
    if (error)
        return false;
    *recording = day.Recording();
    recording->path = folder / data.filename();
    *pieces = day.Pieces();
    reviewkit::CloseCase();
    return true;
}

// The stored day copied into `folder`; *info is its case (record, begin time, result files).
inline bool CopyClassicDay(const std::filesystem::path& folder, SDiagnosisInfo* info)
{
    // The analysis settings the full run is made under, in force before the key is taken.
    holtertest::AnalyseWholeRecordingOnLeadsIAndII();
    const std::string setUp = "older module: review kit day as rec_1.DAT, begin " +
                              std::to_string(reviewkit::BeginTime()) +
                              ", controller full run under the analysis dialog, pool " +
                              std::to_string(kClassicDayPoolThreads) + ", " + ClassicDaySettings();
    holtertest::LongTermRecording recording;
    std::vector<holtertest::JoinedPiece> pieces;
    if (!daystore::CopyAnalysedDay("classic-day", setUp, MakeClassicDay, folder, &recording, &pieces))
        return false;
    *info = reviewkit::ReviewCase::CaseInfoOf(recording, recording.path);
    // Analysed: the workstation's record holds an analysis time since the first save.
    info->Record.AnalysisTime = (int64_t(45001) << 32) | 1;
    return true;
}

// Opens the case `info` as a user reopens an analysed case in the older module: the library
// opened by name from the program folder, its entry object made (client type 1, a client that
// may write) and slot 7 called with the recording, result and automatic-result files; the
// reading dialog reads them, the module window is closed with its return button as soon as it
// shows and every message box is answered No. The entry object is released afterwards and the
// test main's pool runs again. The blood-pressure library's folder is the caller's choice.
// Whether the module window showed, slot 7 returned 0 and nothing asked.
inline bool ReopenClassicDay(const SDiagnosisInfo& info)
{
    // The entry object starts a pool of its own and stops it on its release.
    CThreadManager::GetInstance()->QuitThreadPool();
    platform::Library library;
    library.Open("VelmoraEcgLab", platform::ProgramFolder());
    const auto factory = library.Function<GetHolterDlgFn>("GetHolterDlg");
    IHolter* holter = factory != nullptr ? factory() : nullptr;
    bool shown = false;
    int opened = -1;
    size_t asked = 0;
    if (holter != nullptr) {
        holter->SetClientType(1);
        reviewkit::MessageBoxAnswers boxes(platform::ui::IDNO);
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&shown] {
            if (auto* window = qobject_cast<CModules*>(QApplication::activeModalWidget())) {
                shown = true;
                window->OnReturn();
            }
        });
        driver.start(20);
        classicentrytest::EntryExamination exam(info);
        const std::string data = info.Record.DataFilePath;
        HolterFileList files{classicentrytest::EntryItem(100, data), classicentrytest::EntryItem(102, data + "Rst")};
        if (std::filesystem::is_regular_file(data + "RstOrg"))
            files.push_back(classicentrytest::EntryItem(103, data + "RstOrg"));
        opened = exam.Open(*holter, files);
        driver.stop();
        asked = boxes.shown.size();
        holter->Release();
    }
    CThreadManager::GetInstance()->RunThreadPool(kClassicDayPoolThreads);
    if (!shown || opened != 0 || asked != 0)
        std::fprintf(stderr, "older day: reopened with %d, module window %s, %zu questions\n", opened,
                     shown ? "shown" : "not shown", asked);
    return shown && opened == 0 && asked == 0;
}

}  // namespace classicday
