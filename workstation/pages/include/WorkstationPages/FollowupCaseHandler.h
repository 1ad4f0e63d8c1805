// The follow-up page "随访病历": examinations 30 to a page, numbered across pages (page size ×
// page + position + 1), queried in the short form (no message on failure; the page count is set
// only from the first page). It opens the follow-up registration dialog with an entry set now and
// registered the next calendar day, and before a report is viewed it asks whether another
// workstation holds the examination's lock; the lock only advises (a notice, nothing enforced).
#pragma once

#include <WorkstationPages/CaseListPage.h>
#include <WorkstationPages/HospitalOrganization.h>

#include <platform/ui/Events.h>

#include <CaseQuery.h>

#include <cstddef>
#include <functional>

class QTreeWidget;

namespace workstation::pages {

// One follow-up entry as the page hands it to the registration dialog (in memory only).
struct tagFollowupEntry {
    QuerySystemTime RangeBegin;   // the page's search range: begin at 00:00:00
    QuerySystemTime RangeEnd;     // end at 23:59:59
    QuerySystemTime SetDate;      // when the follow-up was set
    QuerySystemTime RegDate;      // when it was registered
    char16_t SetDoctor[50];
    char16_t RegDoctor[50];
    char16_t PatientName[50];
    char16_t Phone[50];
};
static_assert(sizeof(tagFollowupEntry) == 464);
static_assert(offsetof(tagFollowupEntry, SetDate) == 32);
static_assert(offsetof(tagFollowupEntry, SetDoctor) == 64);

// `moment` on the next calendar day, same time of day (31 January -> 1 February).
QuerySystemTime NextCalendarDay(const QuerySystemTime& moment);

class CFollowupCaseHandler : public CCaseListPage, private ITreeEventListener {
public:
    CFollowupCaseHandler();
    ~CFollowupCaseHandler() override;

    // Binds "page_case_followup" inside the tab page, empties the list and resets the search.
    void InitPage(QWidget* tabPage);
    bool ProcessEvent(const platform::ui::KitEvent& event);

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

    // Opens the registration dialog modally over `opener` on the entry. Tests replace it.
    using RegistrationOpener = std::function<void(QWidget* opener, tagFollowupEntry& entry)>;
    void SetRegistrationOpener(RegistrationOpener opener) { registration_ = std::move(opener); }

    QWidget* PageWindow() const { return page_; }
    int CurrentRow() const { return currentRow_; }
    int DateOption() const { return dateOption_; }
    int CaseOption() const { return caseOption_; }

protected:
    std::vector<int> PageColumns() const override;
    QString CellText(int columnId, int row, int position) const override;

private:
    void ClearRows();
    void FillPage();
    bool OnListEvent(const platform::ui::KitEvent& event);
    void OnTreeSelectionChanged(const platform::ui::KitEvent& event) override;

    QWidget* page_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    CHospitalOrganization organization_;
    int currentRow_ = -1;
    int dateOption_ = 0;
    int caseOption_ = 0;
    RegistrationOpener registration_;
};

}  // namespace workstation::pages
