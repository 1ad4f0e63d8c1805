// The column-settings dialog of the case lists: one checkable row per column of a page. "保存"
// hides the unchecked columns (width 0) and gives a column checked again its default width;
// "取消" and the close button leave the columns as they were.
#pragma once

#include <WorkstationPages/CaseListFrame.h>

#include <platform/ui/HostWindow.h>

#include <QPoint>

class QLabel;
class QTreeWidget;

namespace workstation::pages {

class CListHeadSettingDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    // `columns` (not owned) is changed in place by "保存". A position with both coordinates other
    // than -1 puts the dialog's top-left corner there.
    CListHeadSettingDlg(const QString& title, QPoint position, ColumnVector* columns, QWidget* parent = nullptr);
    ~CListHeadSettingDlg() override;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

private:
    void Save();

    QString title_;
    QPoint position_;
    ColumnVector* columns_;
    QTreeWidget* list_ = nullptr;
};

}  // namespace workstation::pages
