/*
 * Shows a two-level tree of departments and their doctors, and turns the ticked doctors into a
 * list of user ids. SetLists has to come before OnInitDialog, which builds the tree from the
 * stored lists. OnEvent reads the tree back on OK, so between the two steps the check boxes are
 * the sole record of the choice.
 */
#include <WorkstationPages/AuditDlg.h>

#include <platform/ui/MessageBox.h>

#include <QTreeWidget>

namespace workstation::pages {

namespace ui = platform::ui;

CAuditDlg::CAuditDlg(QWidget* parent) : ui::HostDialog(QStringLiteral("LAYOUT:dialog_audit"), parent) {}

CAuditDlg::~CAuditDlg() = default;

void CAuditDlg::SetLists(std::vector<tagDepartmentInfo> departments, std::vector<tagUserInfo> doctors)
{
    departments_ = std::move(departments);
    doctors_ = std::move(doctors);
}

void CAuditDlg::OnInitDialog()
{
    // A layout without this widget leaves tree_ null; OK then still closes the dialog, with an
    // empty choice.
    tree_ = FindChildByName<QTreeWidget>(QStringLiteral("audit_doctors"));
    if (!tree_)
        return;
    tree_->clear();
    if (departments_.empty()) {
        // The placeholder has no children, so the OK loop collects nothing from it.
        new QTreeWidgetItem(tree_, QStringList{QStringLiteral("当前没有可用的部门")});
        return;
    }
    for (const tagDepartmentInfo& department : departments_) {
        auto* root = new QTreeWidgetItem(tree_, QStringList{QString::fromStdU16String(department.DepartmentName)});
        root->setData(0, Qt::UserRole, department.DepartmentId);
        root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
        root->setCheckState(0, Qt::Unchecked);
        for (const tagUserInfo& doctor : doctors_) {
            // Doctors are matched by department id, so one whose department is not in the list
            // does not appear.
            if (doctor.DepartmentId != department.DepartmentId)
                continue;
            auto* item = new QTreeWidgetItem(root, QStringList{QString::fromStdU16String(doctor.RealName)});
            item->setData(0, Qt::UserRole, doctor.UserId);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    tree_->expandAll();
}

bool CAuditDlg::OnEvent(const ui::KitEvent& event)
{
    if (event.id != ui::EventId::Command)
        return false;
    const QString& name = event.senderName;
    if (name == QLatin1String("btn_ok")) {
        // Emptied first, so a repeated OK does not add the same ids twice.
        chosen_.clear();
        if (tree_)
            for (int d = 0; d < tree_->topLevelItemCount(); ++d) {
                QTreeWidgetItem* department = tree_->topLevelItem(d);
                // Only the doctors' own check states count; a department's state is not read.
                for (int i = 0; i < department->childCount(); ++i)
                    if (department->child(i)->checkState(0) == Qt::Checked)
                        chosen_.push_back(department->child(i)->data(0, Qt::UserRole).toInt());
            }
        EndDialog(ui::IDOK);
    } else if (name == QLatin1String("btn_cancel")) {
        EndDialog(ui::IDCANCEL);
    } else if (name == QLatin1String("btn_close")) {
        CloseWindow();
        AnimateHostWindow();
    } else if (HandleCaptionButton(name)) {
    } else {
        return false;
    }
    return true;
}

}  // namespace workstation::pages
