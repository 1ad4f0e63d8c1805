// The fast-case page "快速病历": a query fills at most 10 examinations of a date range; the page
// shows the chosen examination's patient data, its stored measurements and its waves, by hand
// ("查看", a double click, "保存") or by the automatic run ("运行"/"暂停", "快进"), which shows
// each examination for up to 5 seconds until the list ends or the run is stopped. Opening an
// examination locks it on the server for the logged-in user; leaving it unlocks it.
#pragma once

#include <WorkstationPages/CaseListPage.h>

#include <EcgCheckList.h>
#include <EcgResult.h>

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace workstation {
class CEcgWavePanel;
class CItCaseRecord;
}

namespace workstation::pages {

// Rows one fast-case query lists.
inline constexpr int kFastCasePageSize = 10;
// Checks of the run's stop flag while one examination is shown, 10 ms apart (5 s).
inline constexpr int kFastCaseDwellChecks = 500;

class CFastCaseHandler : public CCaseListPage {
public:
    CFastCaseHandler();
    ~CFastCaseHandler() override;

    // "btn_query": back to the first page, query, fill; init enabled unless the list is mixed.
    void ResetAndQuery();
    // A page move of the paging bar: query the bar's page; the current row is kept.
    void Reload();
    // "btn_run": starts the automatic run from the current row, or stops it and waits for it.
    void ToggleRun();
    // "btn_fast_forward": while the run is active, restarts it on the next row.
    void FastForward();
    // "btn_view": opens the current row unless it is the open examination.
    void ViewCurrent();
    // "btn_save": stores the open examination's result, unlocks it and opens the next row.
    void SaveAndNext();
    // Opens the examination a list row shows (fetch, audit and lock checks, download, display,
    // lock); the current row and the run count list rows, as the user sees them.
    void OpenRow(int listRow);
    // Unlocks the open examination (unless another user holds its lock) and forgets it.
    void UnlockOpen();

    int DiagnosisMix() const { return diagnosisMix_; }
    int CurrentRow() const { return currentRow_; }
    int IncludeDiagnosed() const { return includeDiagnosed_; }
    bool Running() const { return running_.load() != 0; }
    // The application id of the open examination ("" when none) and whether another user holds
    // its lock.
    const std::u16string& OpenExamination() const { return openId_; }
    bool OpenLockedElsewhere() const { return openLockedElsewhere_; }
    CEcgWavePanel* WavePanel() const { return panel_.get(); }

    // How long the run shows one examination, in 10 ms checks (tests shorten it).
    void SetDwellChecks(int checks) { dwellChecks_ = checks; }
    // Opens an examination's custom file (default: the desktop's handler for the checked local
    // file, no shell). Returns whether it was handed over.
    using CustomFileOpener = std::function<bool(const QString& path)>;
    void SetCustomFileOpener(CustomFileOpener open) { openCustom_ = std::move(open); }

protected:
    QString PageWindowName() const override { return QStringLiteral("page_fast_case"); }
    void OnInitPage() override;
    bool OnPageEvent(const platform::ui::KitEvent& event) override;
    void OnPagingQuery() override { Reload(); }
    void OnItemDoubleClick(const platform::ui::KitEvent& event) override;
    void OnSelectionChanged(const platform::ui::KitEvent& event) override;
    std::vector<int> PageColumns() const override;
    PageQueryValues QueryValues() const override;
    void CompleteCondition(tagQueryConditon& condition) const override;
    QString CellText(int columnId, int row, int position) const override;

private:
    // Clears the rows, the case display and the run state, queries and fills (ResetAndQuery and
    // Reload share it).
    void QueryAndFill();
    void CountDiagnosed();
    void ShowCaseInfo(const tagECGResult* result, int row);
    void ShowWaves(const CItCaseRecord& record);
    void SetRunLabel(const QString& text);
    void EnableButton(const char* name, bool enabled);
    void SelectListRow(int row);
    int ListRows() const;
    // Starts the worker on the current row; stops it and waits for its end.
    void StartRun();
    void StopRun();
    // The run over list rows firstRow .. rows-1, each shown for up to dwellChecks x 10 ms.
    void RunWorker(int firstRow, int rows, int dwellChecks, unsigned run);
    // Runs `step` on the user-interface thread (queued), unless the page has gone.
    void Post(std::function<void()> step);
    void OpenCustomFile(const QString& path);

    int diagnosisMix_ = 0;
    int currentRow_ = -1;
    int includeDiagnosed_ = 0;
    int dwellChecks_ = kFastCaseDwellChecks;
    std::atomic<int> running_{0};
    std::atomic<int> openedStep_{-1};  // the row the user-interface thread last opened for the run
    unsigned run_ = 0;                 // number of the current run; a stale run's end is ignored
    std::thread worker_;

    std::u16string openId_;
    bool openLockedElsewhere_ = false;
    std::unique_ptr<CItCaseRecord> openRecord_;
    ECGCheckListEx openRow_{};
    tagECGPatient openPatient_{};
    std::unique_ptr<CEcgWavePanel> panel_;
    QPointer<QWidget> waveWindow_;  // the classic wave window showing panel_
    CustomFileOpener openCustom_;
    // Receiver of the worker's queued steps on the user-interface thread.
    std::unique_ptr<QObject> receiver_;
};

}  // namespace workstation::pages
