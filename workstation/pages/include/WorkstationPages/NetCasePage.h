// The network-case page "网络病历": the examinations of the consultation server (or of the local
// case database offline) under the login's session, a quick preview of the selected one, and the
// page from which an examination is opened (a resting ECG in a case tab, a long-term ECG in the
// long-term module, an attached custom file with the desktop's opener), edited, deleted and
// submitted for audit.
//
// The search panel's patient name ("病人姓名"), patient number ("病人号") and date range, when
// changed from today's date, narrow the query; its other fields and boxes keep their marks only.
#pragma once

#include <WorkstationPages/CaseListPage.h>
#include <WorkstationPages/NetCaseRequests.h>
#include <WorkstationPages/PrintFrame.h>

#include <platform/ui/Events.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QTreeWidget;

namespace workstation {
class ECGDatePicker;
}

namespace workstation::pages {

// Ids of the three state radio buttons of the search panel.
inline constexpr int kRadioAnyState = 20200;
inline constexpr int kRadioChecked = 20201;
inline constexpr int kRadioReported = 20202;

// A record opener's result when the record file could not be loaded.
inline constexpr int kRecordNotLoaded = -1;

class CNetCaseHandler : public CCaseListPage, public platform::ui::EventHandler, public IPrinterImpl {
public:
    // `requests` (not owned) are the session's when null.
    explicit CNetCaseHandler(INetCaseRequests* requests = nullptr);
    ~CNetCaseHandler() override;

    // The frame's InitPage binds the page window "page_net_case", its tree and list; the page
    // then binds its search panel and runs the first query (the only page that queries when it
    // is laid out). Events reach it through the frame's ProcessEvent, also as a host's handler.
    bool OnEvent(const platform::ui::KitEvent& event) override { return ProcessEvent(event); }

    void BindSearchControls();
    // The frame's query under the login's session, with the search panel's filters; each list row
    // keeps the index of its result row.
    int QueryCases();
    void ShowPreview(int row);
    void OpenCase(int row);
    // Opens the examination `appId` of the server as OpenCase does for a row. `forAudit` lets an
    // examination in auditing open (the consultation page's opening for its auditing doctor);
    // messages carry the caption `caption`.
    void OpenServerCase(const std::u16string& appId, bool forAudit, const QString& caption);
    void ShowBaseInfo();
    void DeleteCases();
    void SubmitForAudit();
    void ClearSearchInput();
    // The list's selected row (-1 when none) and the checked rows, in list order (result rows).
    int SelectedRow() const;
    std::vector<int> CheckedRows() const;

    // ---- paper and files from the list ----
    // "打印": the print preview of the list as shown (the visible columns' titles, then the rows,
    // on as many pages as they need); "print error" when there is no default printer.
    void PrintList();
    // "签收表": asks for a file (".xlsx" or ".csv") and writes the sign-off sheet of the checked rows.
    void ExportSignOffSheet();
    // Writes the sign-off sheet of the checked list rows from `firstRow` to `lastRow` at `path`
    // (format by the path's ending); true when it was written.
    bool WriteSignOffWorkbook(int firstRow, int lastRow, const std::filesystem::path& path);
    // The sign-off sheet's default file name at a moment: "签收表-2024-03-05-140709".
    static QString SignOffFileName(const QDateTime& at);

    // The printer steps of the list.
    int OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(platform::ui::DeviceContext& dc, CPrintInfo& info) override;
    void OnPrepareDC(platform::ui::DeviceContext& dc, CPrintInfo& info) override;
    void OnPrint(platform::ui::DeviceContext& dc, CPrintInfo& info) override;
    // List rows on each printed page (known once printing has begun).
    int PrintedRowsPerPage() const { return printRowsPerPage_; }

    // The local time (tests give their own clock).
    using Clock = std::function<QDateTime()>;
    // Asks for the file to save: the default name; returns the chosen path, empty when cancelled.
    using SaveFileChooser = std::function<QString(const QString& defaultName)>;
    // Runs the print-preview frame once it is created (tests look at it and close it).
    using PreviewRunner = std::function<void(CPrintFrame&)>;
    void SetClock(Clock f) { clock_ = std::move(f); }
    void SetSaveFileChooser(SaveFileChooser f) { chooseSaveFile_ = std::move(f); }
    void SetPreviewRunner(PreviewRunner f) { runPreview_ = std::move(f); }

    // ---- how cases open (the program's by default; tests give their own) ----
    // Downloads an examination's files: result as CItMgrFiles::DownloadCaseFiles.
    using DownloadFunction = std::function<int(const tagECGCheckList&, std::u16string& path, int& customFile)>;
    // Opens a long-term examination (OpenNetworkLongTermCase with the page's notices).
    using LongTermFunction = std::function<void(ECGCheckListEx&, tagECGPatient&, tagDeviceSet&)>;
    // Opens a file with the desktop's opener; false when it could not be started.
    using DocumentOpener = std::function<bool(const std::filesystem::path&)>;
    // Loads a resting record file into the current case, gives it the examination and patient and
    // runs the special-analysis step; returns the record's type, or kRecordNotLoaded.
    using RecordOpener = std::function<int(const std::filesystem::path&, const ECGCheckListEx&, const tagECGPatient&)>;
    // Opens or selects the case tab of the main window (title, record file path).
    using CaseTabOpener = std::function<void(const QString& title, const QString& path)>;
    // Runs a dialog modally and returns its result (tests answer for the dialog).
    using AuditRunner = std::function<int(class CAuditDlg&)>;
    using PatientDialogRunner = std::function<int(class CPatientInfoDlg&)>;

    void SetDownloadFunction(DownloadFunction f) { download_ = std::move(f); }
    void SetLongTermFunction(LongTermFunction f) { longTerm_ = std::move(f); }
    void SetDocumentOpener(DocumentOpener f) { openDocument_ = std::move(f); }
    void SetRecordOpener(RecordOpener f) { openRecord_ = std::move(f); }
    void SetCaseTabOpener(CaseTabOpener f) { openTab_ = std::move(f); }
    void SetAuditRunner(AuditRunner f) { runAudit_ = std::move(f); }
    void SetPatientDialogRunner(PatientDialogRunner f) { runPatient_ = std::move(f); }

protected:
    QString PageWindowName() const override { return QStringLiteral("page_net_case"); }
    bool HasTree() const override { return true; }
    void OnInitPage() override;
    bool OnPageEvent(const platform::ui::KitEvent& event) override;
    void OnPagingQuery() override { QueryCases(); }
    void OnItemDoubleClick(const platform::ui::KitEvent& event) override;
    void OnSelectionChanged(const platform::ui::KitEvent& event) override;
    void OnTreeSelectionChanged(const platform::ui::KitEvent& event) override;
    std::vector<int> PageColumns() const override;
    QString CellText(int columnId, int row, int position) const override;

private:
    int ResultRow(int listRow) const;
    int RunQuery(const tagQueryConditon& condition, tagQueryResult& result);
    bool ApplyCheckBoxRule(QCheckBox* box);
    void AddSearchFilters(tagQueryConditon& condition) const;
    void OpenCustomFile(const std::u16string& path);

    INetCaseRequests* requests_;
    // Search panel.
    ECGDatePicker* dateFrom_ = nullptr;
    ECGDatePicker* dateTo_ = nullptr;
    std::vector<QLineEdit*> edits_;
    QLineEdit* patientName_ = nullptr;
    QLineEdit* patientNo_ = nullptr;
    QCheckBox* allTypes_ = nullptr;
    std::vector<QCheckBox*> typeBoxes_;
    QCheckBox* allStates_ = nullptr;
    QCheckBox* primitive_ = nullptr;
    QCheckBox* nonPrint_ = nullptr;
    QCheckBox* nonAudit_ = nullptr;
    QCheckBox* diagnosed_ = nullptr;
    QCheckBox* audited_ = nullptr;
    QComboBox* reportType_ = nullptr;

    DownloadFunction download_;
    LongTermFunction longTerm_;
    DocumentOpener openDocument_;
    RecordOpener openRecord_;
    CaseTabOpener openTab_;
    AuditRunner runAudit_;
    PatientDialogRunner runPatient_;
    Clock clock_;
    SaveFileChooser chooseSaveFile_;
    PreviewRunner runPreview_;

    // The list as it is printed: the visible columns' titles and widths, and the rows' texts.
    QStringList printTitles_;
    std::vector<int> printWidths_;
    std::vector<QStringList> printRows_;
    int printRowsPerPage_ = 0;
    int printLineHeight_ = 0;
};

}  // namespace workstation::pages
