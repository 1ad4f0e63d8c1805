// The long-term ECG page "动态心电": the long-term examinations (kind 9 alone), 50 to a page,
// numbered from 0 on every page, listed after "查询". Its long-term toolbar buttons show their
// own name and change nothing; "新建" opens the new-case dialog; "删除病历" deletes the
// confirmed checked rows (the routine page's deletion). Its column settings are captioned
// "常规心电" as the routine page's.
#pragma once

#include <WorkstationPages/CaseListPage.h>

namespace workstation::pages {

class CHolterHandler : public CCaseListPage {
public:
    CHolterHandler();
    ~CHolterHandler() override;

    void NewCase();
    void DeleteCases();

protected:
    QString PageWindowName() const override { return QStringLiteral("page_holter"); }
    bool HasTree() const override { return true; }
    bool OnPageEvent(const platform::ui::KitEvent& event) override;
    void OnItemDoubleClick(const platform::ui::KitEvent& event) override;
    void OnTreeSelectionChanged(const platform::ui::KitEvent& event) override;
    std::vector<int> PageColumns() const override;
    PageQueryValues QueryValues() const override;
    QString CellText(int columnId, int row, int position) const override;
};

}  // namespace workstation::pages
