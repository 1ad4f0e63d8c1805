// The follow-up page "随访病历": examinations 30 to a page, numbered across pages (page size ×
// page + position + 1), queried in the short form (no message on failure; the page count is set
// only from the first page). It opens the follow-up registration dialog with an entry set now and
// registered the next calendar day, and before a report is viewed it asks whether another
// workstation holds the examination's lock; the lock only advises (a notice, nothing enforced).
#pragma once

#include <WorkstationPages/CaseListPage.h>
#include <WorkstationPages/PageDialogs.h>

#include <platform/ui/Events.h>

#include <CaseQuery.h>

#include <functional>

namespace workstation::pages {

// `moment` on the next calendar day, same time of day (31 January -> 1 February).
QuerySystemTime NextCalendarDay(const QuerySystemTime& moment);

class CFollowupCaseHandler : public CCaseListPage {
public:
    CFollowupCaseHandler();
    ~CFollowupCaseHandler() override;

    void ClearConditions();
    // A state change of a radio button (ids 1200..1213): only a newly set check counts.
    void OnRangeOptionChanged(int controlId, uint32_t oldState, uint32_t newState);
    // The search controls into a zeroed entry.
    tagFollowupEntry ReadConditions() const;
    // The short-form query of the paging bar's current page (rows are left to the caller).
    void QueryFollowups();
    void ResetAndQuery();
    void RegisterFollowup();
    void ViewReport();

    // Opens the registration dialog modally over `opener` on the entry (by default the follow-up
    // registration dialog). Tests replace it.
    using RegistrationOpener = std::function<void(QWidget* opener, tagFollowupEntry& entry)>;
    void SetRegistrationOpener(RegistrationOpener opener) { registration_ = std::move(opener); }

    int CurrentRow() const { return currentRow_; }
    int DateOption() const { return dateOption_; }
    int CaseOption() const { return caseOption_; }

protected:
    QString PageWindowName() const override { return QStringLiteral("page_case_followup"); }
    bool HasTree() const override { return true; }
    // Current row -1, page size 30, the paging bar on page 0 of 0, no rows, search reset.
    void OnInitPage() override;
    bool OnPageEvent(const platform::ui::KitEvent& event) override;
    // A page move: the rows go, the short query runs, the rows come.
    void OnPagingQuery() override;
    void OnItemDoubleClick(const platform::ui::KitEvent& event) override;
    void OnSelectionChanged(const platform::ui::KitEvent& event) override;
    void OnTreeSelectionChanged(const platform::ui::KitEvent& event) override;
    std::vector<int> PageColumns() const override;
    QString CellText(int columnId, int row, int position) const override;

private:
    // No current row, page size 30, the paging bar on page 0 of 0, no rows.
    void ResetList();
    void ClearRows();
    void FillPage();

    int currentRow_ = -1;
    int dateOption_ = 0;
    int caseOption_ = 0;
    RegistrationOpener registration_;
};

}  // namespace workstation::pages
