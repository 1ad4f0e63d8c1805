// The long-term ECG page "动态心电": the long-term examinations (kind 9 alone), 50 to a page,
// numbered from 0 on every page, listed after "查询". Its long-term toolbar buttons show their
// own name and change nothing; "新建" opens the new-case dialog; "删除病历" deletes the
// confirmed checked rows (the routine page's deletion). Its column settings are captioned
// "常规心电" as the routine page's.
#pragma once

#include <WorkstationPages/CaseListPage.h>
#include <WorkstationPages/HospitalOrganization.h>

#include <platform/ui/Events.h>

class QTreeWidget;

namespace workstation::pages {

class CHolterHandler : public CCaseListPage, private ITreeEventListener {
public:
    CHolterHandler();
    ~CHolterHandler() override;

    // Binds the page window "page_holter" inside the tab page; no query runs.
    void InitPage(QWidget* tabPage);
    bool ProcessEvent(const platform::ui::KitEvent& event);

    void NewCase();
    void DeleteCases();

    QWidget* PageWindow() const { return page_; }

protected:
    std::vector<int> PageColumns() const override;
    PageQueryValues QueryValues() const override;
    QString CellText(int columnId, int row, int position) const override;

private:
    bool OnCommand(const QString& name);
    void OnTreeSelectionChanged(const platform::ui::KitEvent& event) override;

    QWidget* page_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    CHospitalOrganization organization_;
};

}  // namespace workstation::pages
