// Assisted diagnosis, diagnosis review and follow-up mark dialogs.
#include <WorkstationReview/ToolDialogs.h>

#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

using platform::ui::KitEvent;

// Runs three dialogs that share their caption buttons: choosing doctors for an assisted diagnosis,
// reviewing a diagnosis, and assigning a follow-up doctor. Each OnInitDialog looks up the layout's
// widgets and keeps what it needs, and each OnEvent offers a command to the shared caption
// handling before its own buttons. Lookups may find nothing, so widgets are mostly tested before
// use. The tree filler and the opening count are shared by all assisted diagnosis dialogs, so a
// filler has to be set before a dialog initialises.
bool Is(const KitEvent& event, const char* name)
{
    return event.senderName == QLatin1String(name);
}

// The caption buttons every one of these dialogs has; true when the event was one of them.
bool CaptionCommand(platform::ui::HostDialog& dialog, const KitEvent& event, bool canMaximise)
{
    // The window is animated out before EndDialog reports the cancel result.
    if (Is(event, "btn_close")) {
        dialog.AnimateHostWindow(200, platform::ui::AW_HIDE | platform::ui::AW_BLEND);
        dialog.EndDialog(platform::ui::IDCANCEL);
        return true;
    }
    if (Is(event, "btn_min")) return dialog.Minimize(), true;
    // A dialog passing false for canMaximise gets btn_max and btn_restore back as unhandled
    // events.
    if (canMaximise && Is(event, "btn_max")) return dialog.Maximize(), true;
    if (canMaximise && Is(event, "btn_restore")) return dialog.Restore(), true;
    if (Is(event, "btn_cancel")) return CloseHostWindowAnimated(dialog), true;
    return false;
}

// Counts across all instances, because OnInitDialog picks the dialog's form from it.
int g_assistOpenings = 0;

// The function-local static is built on first use, so a filler can be set even during another
// file's static initialisation.
CInnerAssistDiagnosisDlg::TreeFiller& Filler()
{
    static CInnerAssistDiagnosisDlg::TreeFiller filler;
    return filler;
}

}  // namespace

void CloseHostWindowAnimated(platform::ui::HostBase& host)
{
    host.CloseWindow();
    host.AnimateHostWindow(200, platform::ui::AW_HIDE | platform::ui::AW_CENTER);
}

void UpdateMaxRestoreButtons(platform::ui::HostBase& host, bool initialised, int sizeType)
{
    // Size changes can arrive before OnInitDialog has finished; these are ignored.
    if (!initialised) return;
    QWidget* restore = host.FindChildByName(QStringLiteral("btn_restore"));
    QWidget* maximise = host.FindChildByName(QStringLiteral("btn_max"));
    // Other size types, such as minimising, leave both buttons as they were.
    if (sizeType != platform::ui::SIZE_MAXIMIZED_TYPE && sizeType != platform::ui::SIZE_RESTORED_TYPE) return;
    const bool maximised = sizeType == platform::ui::SIZE_MAXIMIZED_TYPE;
    // Exactly one of the two buttons is meant to show, so they get opposite values.
    if (restore != nullptr) restore->setVisible(maximised);
    if (maximise != nullptr) maximise->setVisible(!maximised);
}

// ---- assisted diagnosis --------------------------------------------------------------------

void CInnerAssistDiagnosisDlg::SetTreeFiller(TreeFiller filler)
{
    // Replaces any earlier filler; a tree that is already filled stays unchanged.
    Filler() = std::move(filler);
}

int CInnerAssistDiagnosisDlg::OpeningCount()
{
    return g_assistOpenings;
}

CInnerAssistDiagnosisDlg::CInnerAssistDiagnosisDlg(QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:page_inner_assist_diagnosis"), parent)
{
}

void CInnerAssistDiagnosisDlg::OnInitDialog()
{
    // The numeric id is tried first, and the object name is the fallback.
    tree_ = FindChildById<QTreeWidget>(66147);
    if (!tree_) tree_ = FindChildByName<QTreeWidget>(QStringLiteral("tree_referral_doctors"));
    if (tree_) {
        if (Filler()) Filler()(tree_);
        // Passing this as context drops the connection when the dialog is destroyed, so the lambda
        // can't run on a dead dialog.
        QObject::connect(tree_.data(), &QTreeWidget::itemClicked, this,
                         [this](QTreeWidgetItem* item, int) { OnTreeItemClicked(item); });
    }
    ++g_assistOpenings;
    // The count is raised first, so opening 1 leaves the tree usable, while opening 2 disables it
    // and gives the OK button its cancelling caption.
    if (g_assistOpenings % 2 == 0) {
        if (tree_) tree_->setEnabled(false);
        if (auto* ok = FindChildByName<QAbstractButton>(QStringLiteral("btn_ok"))) ok->setText(platform::ui::Translate(QStringLiteral("取消协诊")));
    }
    initialised_ = true;
}

QTreeWidget* CInnerAssistDiagnosisDlg::Tree() const
{
    return tree_.data();
}

// Walks the tree depth first with an explicit stack and returns checked leaves in display order.
// The pointers still belong to the tree, so they are valid only while its items exist.
std::vector<QTreeWidgetItem*> CInnerAssistDiagnosisDlg::CheckedDoctors() const
{
    std::vector<QTreeWidgetItem*> doctors;
    if (!tree_) return doctors;
    std::vector<QTreeWidgetItem*> stack;
    // Pushed last to first so that the first item is popped first. With A holding a1 and a2,
    // followed by B, the pops run A, a1, a2, B.
    for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i) stack.push_back(tree_->topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        // Any item without children counts as a doctor, even at top level; a parent's own check
        // state is ignored.
        if (item->childCount() == 0) {
            if (item->checkState(0) == Qt::Checked) doctors.push_back(item);
            continue;
        }
        for (int i = item->childCount() - 1; i >= 0; --i) stack.push_back(item->child(i));
    }
    return doctors;
}

void CInnerAssistDiagnosisDlg::OnTreeItemClicked(QTreeWidgetItem* item)
{
    // Clicks on a parent item show no message.
    if (item != nullptr && item->childCount() == 0)
        platform::ui::MessageBox(this, item->text(0), QStringLiteral("院内协诊"));
}

bool CInnerAssistDiagnosisDlg::OnEvent(const KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command) {
        if (CaptionCommand(*this, event, true)) return true;
        if (Is(event, "btn_ok")) {
            // The chosen doctors go nowhere yet: there is no request for them.
            if (CheckedDoctors().empty()) platform::ui::MessageBox(this, QStringLiteral("请选择医生"), QString());
            return true;
        }
    }
    return false;
}

void CInnerAssistDiagnosisDlg::OnSize(int sizeType)
{
    UpdateMaxRestoreButtons(*this, initialised_, sizeType);
}

// ---- diagnosis review ----------------------------------------------------------------------

CDiagnosisReviewDlg::CDiagnosisReviewDlg(QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:pagediagnostic_review"), parent)
{
}

namespace {

// The column headings the layout gives the dialog's lists, in the interface language.
void TranslateHeadings(QWidget& dialog)
{
    // The search is recursive, so tables nested in inner panels are included.
    for (QTableWidget* list : dialog.findChildren<QTableWidget*>()) {
        for (int c = 0; c < list->columnCount(); ++c) {
            // A column without a heading item returns null and is skipped.
            if (QTableWidgetItem* heading = list->horizontalHeaderItem(c))
                heading->setText(platform::ui::Translate(heading->text()));
        }
    }
}

}  // namespace

void CDiagnosisReviewDlg::OnInitDialog()
{
    initialised_ = true;
    TranslateHeadings(*this);
}

bool CDiagnosisReviewDlg::OnEvent(const KitEvent& event)
{
    if (event.id != platform::ui::EventId::Command) return false;
    if (CaptionCommand(*this, event, false)) return true;
    return Is(event, "btn_ok");
}

// ---- follow-up mark ------------------------------------------------------------------------

CFollowupMarkDlg::CFollowupMarkDlg(QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:page_followup_mark"), parent)
{
}

void CFollowupMarkDlg::OnInitDialog()
{
    TranslateHeadings(*this);
    permitted_ = FindChildById<QTableWidget>(66141);
    executing_ = FindChildById<QTableWidget>(66144);
    right_ = FindChildById<QAbstractButton>(66142);
    left_ = FindChildById<QAbstractButton>(66143);
    predefined_ = FindChildById<QLineEdit>(66138);
    // Both arrows start disabled; a selection in the matching table enables them.
    if (right_) right_->setEnabled(false);
    if (left_) left_->setEnabled(false);
    ApplyHeight();
    if (permitted_) {
        // Sample doctors stand in for the hospital's list.
        for (int i = 0; i < 25; ++i) {
            permitted_->insertRow(i);
            auto* item = new QTableWidgetItem(platform::ui::Translate(QStringLiteral("医生%1")).arg(i + 1));
            // The number travels with the item when it changes tables: row 0 carries 100 and row
            // 24 carries 124.
            item->setData(Qt::UserRole, 100 + i);
            permitted_->setItem(i, 0, item);
        }
    }
    initialised_ = true;
}

void CFollowupMarkDlg::ApplyHeight()
{
    // Fixes the width at its current value too, so the user can't resize the dialog.
    setFixedSize(width(), expanded_ ? kExpandedHeight : kCollapsedHeight);
}

void CFollowupMarkDlg::MoveRow(QTableWidget* from, int row, QTableWidget* to, int at)
{
    // The item must be taken out first, since removeRow deletes whatever the row still holds.
    // takeItem passes ownership here, and setItem passes it on to the target table. Only column 0
    // is moved.
    QTableWidgetItem* item = from->takeItem(row, 0);
    from->removeRow(row);
    to->insertRow(at);
    to->setItem(at, 0, item != nullptr ? item : new QTableWidgetItem);
}

bool CFollowupMarkDlg::OnEvent(const KitEvent& event)
{
    using platform::ui::EventId::Command;
    using platform::ui::EventId::ListSelChanged;
    const QString caption = QStringLiteral("随访登记");
    if (event.id == ListSelChanged) {
        if (event.sender == permitted_.data() && event.index >= 0 && event.index < permitted_->rowCount()) {
            // The executing list holds at most one doctor, so selecting another while it is
            // occupied keeps the right arrow disabled.
            if (right_) right_->setEnabled(executing_ && executing_->rowCount() == 0);
            return true;
        }
        if (event.sender == executing_.data() && event.index >= 0 && event.index < executing_->rowCount()) {
            if (left_) left_->setEnabled(true);
            return true;
        }
        return false;
    }
    if (event.id != Command) return false;
    if (CaptionCommand(*this, event, false)) return true;
    if (Is(event, "btn_save")) return true;
    if (Is(event, "btn_assign_register")) {
        expanded_ = !expanded_;
        ApplyHeight();
        return true;
    }
    // Caption, save and expand commands work without the tables; the commands below need both.
    if (!permitted_ || !executing_) return false;
    if (Is(event, "btn_arrow_right")) {
        // Checks the one-doctor rule again at the move itself, rather than relying on the button
        // state.
        if (executing_->rowCount() != 0) {
            platform::ui::MessageBox(this, QStringLiteral("请先左移执行随访登记列表中的医生"), caption);
        } else if (const int row = permitted_->currentRow(); row >= 0) {
            MoveRow(permitted_, row, executing_, 0);
            if (right_) right_->setEnabled(false);
            if (left_) left_->setEnabled(true);
        }
        return true;
    }
    if (Is(event, "btn_arrow_left")) {
        if (executing_->rowCount() != 0) {
            const int row = executing_->currentRow();
            if (row < 0) {
                platform::ui::MessageBox(this, QStringLiteral("请选择执行随访登记列表的医生"), caption);
            } else {
                // The doctor returns to the top, not to the old place: one taken from row 4 comes
                // back at row 0.
                MoveRow(executing_, row, permitted_, 0);
                if (left_) left_->setEnabled(false);
                // The executing list is empty again, so another doctor can be moved over.
                if (right_) right_->setEnabled(true);
            }
        }
        return true;
    }
    if (Is(event, "btn_ok")) {
        // The chosen doctor goes nowhere yet: there is no request for the follow-up.
        if (executing_->rowCount() > 0) {
            // Row 0 is where the right arrow puts the doctor, so its text is the one copied to the
            // edit field.
            if (predefined_ && executing_->item(0, 0)) predefined_->setText(executing_->item(0, 0)->text());
        } else {
            platform::ui::MessageBox(this, QStringLiteral("执行随访登记的医生列表为空"), caption);
        }
        return true;
    }
    return false;
}

}  // namespace workstation
