/*
 * Lets the user choose which list columns are shown, with one checkable row per column entry.
 * OnInitDialog fills the rows in the order of the caller's column vector, and Save writes the
 * check marks back by position, so both depend on that shared order. The vector is reached through
 * a pointer, so it must outlive the dialog.
 */
#include <WorkstationPages/ListHeadSettingDlg.h>

#include <platform/ui/MessageBox.h>

#include <platform/ui/Translator.h>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace workstation::pages {

namespace ui = platform::ui;

CListHeadSettingDlg::CListHeadSettingDlg(const QString& title, QPoint position, ColumnVector* columns, QWidget* parent)
    : ui::HostDialog(QStringLiteral("page_list_head_setting"), parent), title_(title), position_(position), columns_(columns)
{
}

CListHeadSettingDlg::~CListHeadSettingDlg() = default;

void CListHeadSettingDlg::OnInitDialog()
{
    list_ = FindChildByName<QTreeWidget>(QStringLiteral("list_head_setting_listctrl"));
    if (auto* caption = FindChildByName<QLabel>(QStringLiteral("head_setting_title")))
        caption->setText(title_);
    // A -1 in either coordinate leaves the window where it is: (300, -1) does not move it, (300,
    // 200) does.
    if (position_.x() != -1 && position_.y() != -1) {
        move(position_);
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    if (!list_ || !columns_)
        return;
    list_->clear();
    for (const ColumnEntry& entry : *columns_) {
        auto* item = new QTreeWidgetItem(list_, QStringList{platform::ui::Translate(GetColumnTitle(entry.first))});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, entry.second > 0 ? Qt::Checked : Qt::Unchecked);
    }
}

void CListHeadSettingDlg::Save()
{
    if (!list_ || !columns_)
        return;
    // Rows match entries by index, so the smaller count bounds the loop if the vector changed size
    // after the rows were made.
    const int rows = std::min<int>(list_->topLevelItemCount(), static_cast<int>(columns_->size()));
    for (int i = 0; i < rows; ++i)
        ApplyColumnSetting((*columns_)[static_cast<size_t>(i)], list_->topLevelItem(i)->checkState(0) == Qt::Checked);
}

bool CListHeadSettingDlg::OnEvent(const ui::KitEvent& event)
{
    if (event.id != ui::EventId::Command)
        return false;
    const QString& sender = event.senderName;
    if (sender == QLatin1String("btn_save")) {
        Save();
        EndDialog(ui::IDOK);
    } else if (sender == QLatin1String("btn_cancel") || sender == QLatin1String("btn_close")) {
        EndDialog(ui::IDCANCEL);
    } else if (HandleCaptionButton(sender)) {
    } else {
        return false;
    }
    return true;
}

}  // namespace workstation::pages
