// The review test kit: what the tests of the long-term review pages share.
//   - ReviewCase: the 24-hour three-channel recording made from MIT-BIH 100 and 208 in turn
//     (LongTermRecording's MakeStoredDay) in a temporary data folder, opened as the case (an
//     editable one, beginning 2023-05-01 10:00:00). The engine is filled from the reference
//     annotations followed by the real event runner and statistics, or (slow) by AnalyseAll of
//     the analysis manager; the result files are saved, the store cleared and read back.
//   - HubHost: a host window registered with the engine's hub that counts the refreshes.
//   - MessageBoxAnswers: answers the review's message boxes and keeps what they would show.
//   - UseScreenDpi96 and GrabToPng: the screen scale of every review test, and widget pictures
//     in build/artefacts/holter-review/.
// The analysis needs the algorithm library; its folder is compiled in.
#pragma once

#include <CaseRecords.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <LongTermRecording.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace reviewkit {

// Pixels per millimetre of a 96-dpi screen, stored for the painters.
void UseScreenDpi96();

// The widget as shown (rendered offscreen) into <artefacts>/holter-review/<name>.png; the path,
// or an empty one when it could not be written.
std::filesystem::path GrabToPng(QWidget* widget, const std::string& name);

// The recording's begin time: 2023-05-01 10:00:00 as a time value.
int64_t BeginTime();

class ReviewCase {
public:
    ReviewCase();
    ~ReviewCase();
    ReviewCase(const ReviewCase&) = delete;
    ReviewCase& operator=(const ReviewCase&) = delete;

    // Builds the recording in a new temporary folder and opens it as the case (client type 1)
    // through the review's one opening, OpenCaseForReview.
    bool Open();
    // The case of the recording as the case list hands it over: its record, no results yet.
    SDiagnosisInfo CaseInfo() const;
    // The engine's beats from the reference annotations (ventricular beats V, fusion and
    // unclassifiable beats X, the others N), then the event runner and the statistics.
    bool FillFromReference();
    // The whole analysis through the analysis manager (minutes).
    bool AnalyseAll();
    // Open and AnalyseAll as a user leaves the case: the day analysed whole and its result files
    // written, then opened through OpenCaseForReview reading them, as the case list opens an
    // analysed case. The analysed day comes from the test tree's store of analysed days
    // (AnalysedDayStore.h): made by the first test of the build that asks for it, copied into this
    // case's own folder for every test. For tests whose input is an analysed day; a test of the
    // analysis itself runs AnalyseAll.
    bool OpenAnalysed();
    // Saves the result files, empties the result containers in place and reads the files back.
    bool SaveAndReopen();
    bool Save();
    // Empties the result containers in place (pages keep their container pointers) and opens the
    // open case again through OpenCaseForReview, reading its stored results as the case list does.
    bool Reopen();

    const holtertest::LongTermRecording& Recording() const { return m_recording; }
    const std::vector<holtertest::JoinedPiece>& Pieces() const { return m_pieces; }
    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path DataFile() const { return m_folder / "rec_1.DAT"; }

    // The case of `recording` written at `dataFile` (the kit's record of a copy of its day).
    static SDiagnosisInfo CaseInfoOf(const holtertest::LongTermRecording& recording,
                                     const std::filesystem::path& dataFile);

private:
    // Clears the store and chooses the analysis of the kit's cases: the whole recording on leads
    // I and II with the algorithm library of the build.
    static void PrepareAnalysis();

    std::filesystem::path m_folder;
    holtertest::LongTermRecording m_recording;
    std::vector<holtertest::JoinedPiece> m_pieces;
};

// Opens `record` as an editable case (client type 1, as the workstation hands a case over for
// review) through the review's one opening, OpenCaseForReview, reading no results: the test
// fills the containers itself.
void OpenForReview(const SRecordInfo& record);
// Closes the case: the store released, an empty record, client type 0.
void CloseCase();

// Releases the engine's result store (a fresh store and query door on next use): between
// tests, while no page holds the containers.
void ClearStore();
// Empties every result container in place (pages keep their container pointers), as a case
// reopened in the module window does.
void ClearResults();

// Runs the GUI thread's events until `done` (20 s at most) while a job on another thread works
// on; when the job has not finished after 30 s it is taken as a deadlock, which holds the GUI
// thread too, and a watchdog ends the process with `deadlockText`. Whether the job was done.
bool RunGuiUntilDoneOrEnd(const std::atomic<bool>& done, const char* deadlockText);
// Runs `work` on the GUI thread and waits for it, as the older build's synchronous notice makes
// its sender wait for the window (directly when called on the GUI thread).
void RunOnGuiThreadAndWait(const std::function<void()>& work);

class HubHost : public IHolterRefreshReceiver {
public:
    HubHost();   // registers as the module window
    ~HubHost() override;
    void OnHolterRefresh() override;
    void OnHolterClose() override {}

    int refreshes = 0;
    std::function<void()> onRefresh;
};

class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(int answer = 1);
    ~MessageBoxAnswers();
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;

    std::vector<VelmoraMessageBoxRequest> shown;

private:
    VelmoraMessageBoxHook m_previous;
};

}  // namespace reviewkit
