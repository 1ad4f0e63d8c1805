// The frame of a case-list page: the list "patient_record_list" (a kit list control with a check
// box in column 0) and the paging bar "page_bar" of the page window, the page's columns with
// their widths kept in the program-wide store under the page key, the page query and the filling
// of the rows from its result, the header sort and the check-all of the paging bar.
//
// A page gives its title, page key and columns, and the cell text of each column it fills.
#pragma once

#include <WorkstationPages/CaseListFrame.h>
#include <WorkstationPages/FileDrop.h>

#include <CaseQuery.h>
#include <EcgCheckList.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QTableWidget;
class QWidget;

namespace workstation {
class CItCaseRecord;
class SListPageBar;
}

namespace workstation::pages {

// Rows a query result has room for.
inline constexpr int kQueryRowCapacity = 100;
// UTF-16 units of one row's diagnosis text.
inline constexpr int kDiagnosisUnits = 3072;

class CCaseListPage : public IFileDropHandler {
public:
    // Runs the page condition into the result; returns the request's result word (0 success).
    using QueryFunction = std::function<int(const tagQueryConditon&, tagQueryResult&)>;
    // The text shown for a failed query's result word.
    using ErrorTextFunction = std::function<QString(int)>;

    CCaseListPage(QString title, std::string pageKey);
    ~CCaseListPage() override;
    CCaseListPage(const CCaseListPage&) = delete;
    CCaseListPage& operator=(const CCaseListPage&) = delete;

    // Finds the list and the paging bar inside `pageWindow` (by the names a page with two lists
    // gives them), registers the list's drop target and adds the page's columns.
    void BindList(QWidget* pageWindow, const QString& listName = QStringLiteral("patient_record_list"),
                  const QString& barName = QStringLiteral("page_bar"));
    // Adds one column at `position` with the stored width of its id (else its default).
    void AddColumn(int position, int columnId);
    // Reads the header widths into the column vector and stores a copy under the page key.
    void SaveColumnWidths();
    // Sets every header item's width from the column vector (0 hides the column).
    void ApplyColumnWidths();

    // Queries the paging bar's current page; a failure shows the error text under the page's
    // title and keeps the rows; success sets the paging bar, clears the list and fills it.
    // Returns the request's result word.
    int QueryCases();
    // The short form of the query: the result word is not examined and nothing is shown; the
    // paging bar gets the page count and total only while it stands on its first page. The
    // rows are left to the caller (clear the list, then FillRows). Returns the result word.
    int QueryCasesShort();
    // Turns the query result into list rows.
    void FillRows();
    // Sorts the rows by the text of the header item's column, in the program's one direction.
    void SortByColumn(int headerIndex);
    // Sets every row's check box.
    void CheckAllRows(bool checked);

    // A dropped file: loaded into the page's case record, which goes to the wave-test opener
    // unless it is a stored record of examination kind 8 (nothing for a folder).
    void OnDropFile(const QStringList& files) override;
    using WaveTestFunction = std::function<void(CItCaseRecord&)>;
    void SetWaveTestFunction(WaveTestFunction open) { waveTest_ = std::move(open); }

    void SetQueryFunction(QueryFunction query) { query_ = std::move(query); }
    void SetErrorTextFunction(ErrorTextFunction errorText) { errorText_ = std::move(errorText); }
    // The text of a request's result word (the error-text function's, else the number).
    QString ErrorText(int code) const;
    // Caption of the box a failed query shows (the page's title unless set).
    void SetQueryErrorCaption(QString caption) { errorCaption_ = std::move(caption); }

    // Where the page takes "today" for its query conditions (tests set a fixed day).
    using Clock = std::function<QuerySystemTime()>;
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    QuerySystemTime Today() const;

    const QString& Title() const { return title_; }
    const std::string& PageKey() const { return pageKey_; }
    const ColumnVector& Columns() const { return columns_; }
    ColumnVector& Columns() { return columns_; }
    QTableWidget* List() const { return list_; }
    SListPageBar* PageBar() const { return pageBar_; }
    const tagQueryResult& Result() const { return result_; }

protected:
    // The page's columns, in display order.
    virtual std::vector<int> PageColumns() const = 0;
    // The values of the page's query condition (page index is set by the frame).
    virtual PageQueryValues QueryValues() const { return {}; }
    // The text of `columnId` for result row `row` at list position `position`; a column the
    // page does not fill returns a null text and stays empty.
    virtual QString CellText(int columnId, int row, int position) const = 0;
    // Last changes of a page to its filled condition (a begin other than 1900-01-01).
    virtual void CompleteCondition(tagQueryConditon&) const {}

    int pageSize_ = 50;

private:
    QString title_;
    std::string pageKey_;
    QTableWidget* list_ = nullptr;
    SListPageBar* pageBar_ = nullptr;
    ColumnVector columns_;
    tagQueryResult result_{};
    std::unique_ptr<ECGCheckListEx[]> rows_;
    std::unique_ptr<tagECGPatient[]> patients_;
    std::unique_ptr<tagDeviceSet[]> deviceSets_;
    std::unique_ptr<char16_t[]> diagnoses_;
    std::unique_ptr<CItCaseRecord> caseRecord_;
    WaveTestFunction waveTest_;
    QueryFunction query_;
    ErrorTextFunction errorText_;
    QString errorCaption_;
    Clock clock_;

    // Builds the page's condition and runs it into the result; the result word.
    int RunQuery();
};

}  // namespace workstation::pages
