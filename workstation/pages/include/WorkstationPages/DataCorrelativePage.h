// The data-correlation page (tab "数据关联"): a patient panel and a search box for recorded data
// waiting to be linked, above the examination list. The page lists examinations; linking is not
// part of it.
#pragma once

#include <WorkstationPages/CaseListPage.h>

namespace workstation::pages {

class CDataCorrelativeHandler : public CCaseListPage {
public:
    CDataCorrelativeHandler();

protected:
    QString PageWindowName() const override { return QStringLiteral("page_data_correlative"); }
    bool OnPageEvent(const platform::ui::KitEvent& event) override;
    void OnItemDoubleClick(const platform::ui::KitEvent& event) override;
    std::vector<int> PageColumns() const override;
    // Index from 0 on the page; name, sex, age, examination time, department, inpatient number
    // and bed from the row.
    QString CellText(int columnId, int row, int position) const override;
};

}  // namespace workstation::pages
