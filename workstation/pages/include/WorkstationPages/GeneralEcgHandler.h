// The routine-ECG page "常规心电": the server's examinations of every kind, 50 to a page,
// numbered from 0, listed only after "查询"; the page opens the new-case dialog ("新建", and on
// the selected row's blocks "修改") and the acquisition window ("快速检查", "检查"). Its
// "删除" stays disabled as its layout has it; the deletion it would run is the long-term
// page's, which deletes the confirmed rows.
#pragma once

#include <WorkstationPages/CaseListPage.h>
#include <WorkstationPages/HospitalOrganization.h>

#include <platform/ui/Events.h>

#include <cstdint>

class QTreeWidget;

namespace workstation::pages {

class CGeneralEcgHandler : public CCaseListPage, private ITreeEventListener {
public:
    CGeneralEcgHandler();
    ~CGeneralEcgHandler() override;

    // Binds the page window "page_general_ecg" inside the tab page; no query runs.
    void InitPage(QWidget* tabPage);
    // The page's event entry; true when consumed.
    bool ProcessEvent(const platform::ui::KitEvent& event);

    void NewCase();
    void FastCheck();
    void ModifyCase();
    // Deletes the checked rows' examinations after asking (the routine and long-term pages').
    void DeleteCases();
    void StartCheck();
    void OpenReport();

    QWidget* PageWindow() const { return page_; }
    // The two filter flags (toggled by their check boxes; nothing reads them).
    uint8_t NotCheckedFlag() const { return notChecked_; }
    uint8_t DiagnosedFlag() const { return diagnosed_; }

protected:
    std::vector<int> PageColumns() const override;
    QString CellText(int columnId, int row, int position) const override;

private:
    bool OnCommand(const QString& name);
    bool OnListEvent(const platform::ui::KitEvent& event);
    void OnTreeSelectionChanged(const platform::ui::KitEvent& event) override;

    QWidget* page_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    CHospitalOrganization organization_;
    uint8_t notChecked_ = 0;
    uint8_t diagnosed_ = 0;
};

// The cell texts the routine and long-term pages share for a result row.
QString RoutineCellText(const tagQueryResult& result, int columnId, int row);

// The list events of the routine and long-term pages: a double click shows the diagnosis-page
// notice, a right click the row menu, a selection change nothing. True when the event came from
// the page's list.
bool HandleRoutineListEvent(QWidget* page, const platform::ui::KitEvent& event);

// A leaf of the organisation tree shows its text under "常规心电"; a node with children nothing.
void ShowRoutineTreeLeaf(const platform::ui::KitEvent& event);

}  // namespace workstation::pages
