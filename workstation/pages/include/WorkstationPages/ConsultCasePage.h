// The consultation-case page (tab "会诊病历"): the organisation tree with a search area on the
// left, the examinations of the consultation server with their paging bar on the right.
#pragma once

#include <WorkstationPages/CaseListPage.h>

#include <functional>
#include <string>

namespace workstation::pages {

class CConsultCaseHandler : public CCaseListPage {
public:
    CConsultCaseHandler();

    // Opens an examination of the list by its application id (the program opens it in a case
    // tab, where its auditing doctor audits it). Unset: a double-click shows the frame's notice.
    using CaseOpener = std::function<void(const std::u16string& appId)>;
    void SetCaseOpener(CaseOpener opener) { opener_ = std::move(opener); }

protected:
    QString PageWindowName() const override { return QStringLiteral("page_consult_case"); }
    bool HasTree() const override { return true; }
    bool OnPageEvent(const platform::ui::KitEvent& event) override;
    void OnItemDoubleClick(const platform::ui::KitEvent& event) override;
    // A leaf of the tree shows its name; a node with children shows nothing.
    void OnTreeSelectionChanged(const platform::ui::KitEvent& event) override;
    std::vector<int> PageColumns() const override;
    // The name, and the index counted across pages (page size × current page + position + 1).
    QString CellText(int columnId, int row, int position) const override;

private:
    CaseOpener opener_;
};

}  // namespace workstation::pages
