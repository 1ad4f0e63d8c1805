// The audit doctor selection dialog "选择审核医生": a check-box tree of the hospital's departments
// with their auditing doctors under them. "确定" returns the checked doctors' user ids in tree
// order (departments in list order, doctors in list order under each) with the result 1;
// "取消" returns 2 and chooses nobody.
#pragma once

#include <Directory.h>
#include <UserInfo.h>

#include <platform/ui/HostWindow.h>

#include <vector>

class QTreeWidget;

namespace workstation::pages {

class CAuditDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    explicit CAuditDlg(QWidget* parent = nullptr);
    ~CAuditDlg() override;

    // The lists the tree is built from (before the dialog runs).
    void SetLists(std::vector<tagDepartmentInfo> departments, std::vector<tagUserInfo> doctors);
    const std::vector<int>& ChosenDoctors() const { return chosen_; }
    QTreeWidget* Tree() const { return tree_; }

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

private:
    QTreeWidget* tree_ = nullptr;
    std::vector<tagDepartmentInfo> departments_;
    std::vector<tagUserInfo> doctors_;
    std::vector<int> chosen_;
};

}  // namespace workstation::pages
