// The routine-ECG page "常规心电": the server's examinations of every kind, 50 to a page,
// numbered from 0, listed only after "查询"; the page opens the new-case dialog ("新建", and on
// the selected row's blocks "修改"), whose saved appointment the list shows at once, and the
// acquisition window ("快速检查" on a new case, "检查" on the highlighted appointment). Its
// "删除" stays disabled as its layout has it; the deletion it would run is the long-term
// page's, which deletes the confirmed rows.
#pragma once

#include <WorkstationPages/CaseListPage.h>

#include <cstdint>

namespace workstation::pages {

class CGeneralEcgHandler : public CCaseListPage {
public:
    CGeneralEcgHandler();
    ~CGeneralEcgHandler() override;

    void NewCase();
    void FastCheck();
    void ModifyCase();
    // Deletes the checked rows' examinations after asking (the routine and long-term pages').
    void DeleteCases();
    void StartCheck();
    void OpenReport();

    // The two filter flags (toggled by their check boxes; nothing reads them).
    uint8_t NotCheckedFlag() const { return notChecked_; }
    uint8_t DiagnosedFlag() const { return diagnosed_; }

protected:
    QString PageWindowName() const override { return QStringLiteral("page_general_ecg"); }
    bool HasTree() const override { return true; }
    bool OnPageEvent(const platform::ui::KitEvent& event) override;
    void OnItemDoubleClick(const platform::ui::KitEvent& event) override;
    void OnTreeSelectionChanged(const platform::ui::KitEvent& event) override;
    std::vector<int> PageColumns() const override;
    QString CellText(int columnId, int row, int position) const override;

private:
    // Highlights the list row of an application id (none when the list does not hold it).
    void SelectApplication(const QString& id);

    uint8_t notChecked_ = 0;
    uint8_t diagnosed_ = 0;
};

// A leaf of the organisation tree shows its text under "常规心电" (the routine and long-term
// pages); a node with children nothing.
void ShowRoutineTreeLeaf(const platform::ui::KitEvent& event);

}  // namespace workstation::pages
