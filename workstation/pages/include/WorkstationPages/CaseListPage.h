// The frame of a case-list page: the list "patient_record_list" (a kit list control with a check
// box in column 0) and the paging bar "page_bar" of the page window, the page's columns with
// their widths kept in the program-wide store under the page key, the page query and the filling
// of the rows from its result, the header sort and the check-all of the paging bar.
//
// A page gives its title, page key and columns, and the cell text of each column it fills.
#pragma once

#include <WorkstationPages/CaseListFrame.h>
#include <WorkstationPages/FileDrop.h>
#include <WorkstationPages/HospitalOrganization.h>
#include <WorkstationPages/ListEvents.h>

#include <platform/ui/Events.h>

#include <CaseQuery.h>
#include <EcgCheckList.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTableWidget;
class QTreeWidget;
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

    // --- What the main window calls. ---
    // Binds the page layout inside the tab page: finds the page window, the list, the paging bar
    // and (pages with a tree) fills the organisation tree; subscribes the header's click (sort)
    // and right button (column settings); registers the list's drop target; adds the columns;
    // then the page's own steps (OnInitPage). The interface language stays as configured.
    void InitPage(QWidget* tabPage);
    // A kit event: not consumed when its sender is outside the page window; otherwise the
    // page's own handling (OnPageEvent), then the organisation tree, then the list dispatcher.
    bool ProcessEvent(const platform::ui::KitEvent& event);

    // Finds the list and the paging bar inside `pageWindow`, registers the list's drop target
    // and adds the page's columns.
    void BindList(QWidget* pageWindow);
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
    // Turns the query result into list rows.
    void FillRows();
    // Sorts the rows by the text of the header item's column, in the program's one direction.
    void SortByColumn(int headerIndex);
    // Sets every row's check box.
    void CheckAllRows(bool checked);
    // The header's right button: reads the header widths, runs the column-settings dialog
    // (captioned with the page's title, at the event's screen point) and applies the columns
    // again, whether it was saved or cancelled.
    void OpenColumnSettings(const platform::ui::KitEvent& event);
    // The row menu "menu_list_rclick" at a screen point, owned by the page's top-level window
    // (the chosen command goes to that window).
    void ShowRowMenu(const QPoint& screenPoint) const;
    // The notice several pages show for a double click on a row.
    void ShowDoubleClickNotice() const;

    // A dropped file: loaded into the page's case record, which goes to the wave-test opener
    // (by default the wave-test dialog, modal) unless it is a stored record of examination kind
    // 8 (nothing for a folder).
    void OnDropFile(const QStringList& files) override;
    using WaveTestFunction = std::function<void(CItCaseRecord&)>;
    void SetWaveTestFunction(WaveTestFunction open) { waveTest_ = std::move(open); }

    void SetQueryFunction(QueryFunction query) { query_ = std::move(query); }
    void SetErrorTextFunction(ErrorTextFunction errorText) { errorText_ = std::move(errorText); }

    QWidget* PageWindow() const;
    // The top-level window of the page window (the owner of the page's message boxes), or null.
    QWidget* TopWindow() const;
    QTreeWidget* Tree() const;
    CHospitalOrganization& Organization() { return organization_; }
    CPatientRecordListHandler& ListDispatcher() { return listDispatcher_; }

    const QString& Title() const { return title_; }
    const std::string& PageKey() const { return pageKey_; }
    const ColumnVector& Columns() const { return columns_; }
    ColumnVector& Columns() { return columns_; }
    QTableWidget* List() const;
    SListPageBar* PageBar() const;
    const tagQueryResult& Result() const { return result_; }

protected:
    // The name of the page window inside the tab page ("" binds the tab page itself).
    virtual QString PageWindowName() const { return {}; }
    // Pages with the organisation tree "hospital_organization" return true.
    virtual bool HasTree() const { return false; }
    // The page's own steps at the end of InitPage.
    virtual void OnInitPage() {}
    // The page's own events (sender inside the page window); true when consumed.
    virtual bool OnPageEvent(const platform::ui::KitEvent& event);
    // The handling most pages share: "btn_query" and the paging bar's page moves run
    // OnPagingQuery ("btn_query" runs QueryCases), its check-all runs CheckAllRows.
    bool HandleQueryEvents(const platform::ui::KitEvent& event);
    // A page move of the paging bar. Default: QueryCases.
    virtual void OnPagingQuery() { QueryCases(); }

    // The list listener's three operations (the list dispatcher calls them for the list
    // "patient_record_list"). Defaults: a double click does nothing, the right button shows the
    // row menu, a selection change does nothing.
    virtual void OnItemDoubleClick(const platform::ui::KitEvent& event);
    virtual void OnItemRightClick(const platform::ui::KitEvent& event);
    virtual void OnSelectionChanged(const platform::ui::KitEvent& event);
    // The tree listener (pages with a tree). Default: nothing.
    virtual void OnTreeSelectionChanged(const platform::ui::KitEvent& event);

    // The page's columns, in display order.
    virtual std::vector<int> PageColumns() const = 0;
    // The values of the page's query condition (page index is set by the frame).
    virtual PageQueryValues QueryValues() const { return {}; }
    // The text of `columnId` for result row `row` at list position `position`; a column the
    // page does not fill returns a null text and stays empty.
    virtual QString CellText(int columnId, int row, int position) const = 0;
    // The shared column sources of a result row: 100 state name (empty above state 10), 102
    // name, 103 sex name, 104 age text, 107 examination time, 113 and 119 the requesting
    // department, 114 inpatient number, 116 bed, 118 diagnosis. A null text for any other id.
    QString ColumnSourceText(int columnId, int row) const;

    int pageSize_ = 50;

private:
    class ListListener;
    class TreeListener;

    // Ends the header subscriptions and the drop target of the bound list.
    void ReleaseList();

    QString title_;
    std::string pageKey_;
    QPointer<QWidget> pageWindow_;
    QPointer<QTableWidget> list_;
    QPointer<SListPageBar> pageBar_;
    QPointer<QTreeWidget> tree_;
    QPointer<QObject> subscribedHeader_;
    std::vector<int> headerTokens_;
    CHospitalOrganization organization_;
    CPatientRecordListHandler listDispatcher_;
    std::unique_ptr<ListListener> listListener_;
    std::unique_ptr<TreeListener> treeListener_;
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
};

}  // namespace workstation::pages
