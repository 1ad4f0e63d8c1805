// The case-list column settings dialog.
#include <HolterWidgets/DlgCaseListSetting.h>

#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>

#include "SettingsDialogCommon.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>

using settingsdlg::Text;

namespace {

// Lets the user tick, reorder and size the case-list columns that follow the two fixed ones.
// Opening the dialog fills a check list from the stored order, and each line carries its column
// number and width packed into one value, so both travel together when lines trade places.
// Selecting a line shows its width, and leaving the width edit writes it back to the line. Moves,
// ticks and widths live only in the list until OK merges them into the stored settings, closes the
// dialog and tells the case list to rebuild its columns.
constexpr int kFirstOffered = 2;  // columns 0 and 1 always stand first
constexpr int kColumns = SCaseListCfg::kColumns;
constexpr int kValueRole = Qt::UserRole;

// The upper 16 bits hold the column number and the lower 16 the width: column 5 with width 120 is
// 0x00050078.
uint32_t ItemValue(const QListWidgetItem* item) { return item->data(kValueRole).toUInt(); }

}  // namespace

// Indexed by column number, not by position in the list, so it needs an entry for each column up
// to kColumns - 1.
const unsigned CDlgCaseListSetting::CaseItemStrIndex[17] = {203, 204, 205, 206, 207,   208,  209,   210,  211,
                                                            212, 51634, 1712, 1713, 51573, 45535, 45536, 1717};

CDlgCaseListSetting::CDlgCaseListSetting(QWidget* parent) : CVelmoraModalBaseDlg(IDD_CASELIST_SETTING, parent) {}

CDlgCaseListSetting::~CDlgCaseListSetting() = default;

// Gives a button its font and one picture for each of the four states, button_0.bmp to
// button_3.bmp. The doctor and GDT dialogs call it too, so a change here shows there as well.
void CDlgCaseListSetting::SetButtonStyle(CVelmoraBTN& button) {
    button.SetStyle(2);
    button.SetBmpFormat(4, 4);
    button.SetFontSize(10, 600, holterwidgets::ReviewFace());
    for (int state = 0; state < 4; ++state)
        button.SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
}

QListWidget* CDlgCaseListSetting::CheckList() const { return m_list; }

CVelmoraEditTip* CDlgCaseListSetting::WidthEdit() const { return m_width; }

void CDlgCaseListSetting::OnInitDialog() {
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(1709));
    SubClassCtrl();
    InitCtrlValue();
}

void CDlgCaseListSetting::SubClassCtrl() {
    // Both pointers stay null if the layout lacks the control, which is why the methods below test
    // them before use.
    m_list = FindChildById<QListWidget>(IDC_CASELIST_CHECKLIST);
    m_width = FindChildById<CVelmoraEditTip>(IDC_CASELIST_WIDTH);
    // OK and Cancel take texts 1408 and 1409; the move buttons the texts of their ids.
    settingsdlg::SetUpPushButton(*this, IDC_CASELIST_UP, [this] { OnBnClickedButtonMoveUp(); });
    settingsdlg::SetUpPushButton(*this, IDC_CASELIST_DOWN, [this] { OnBnClickedButtonMoveDown(); });
    settingsdlg::SetUpPushButton(*this, IDC_CASELIST_OK, [this] { OnBnClickedButtonOK(); });
    // Cancel closes without touching the settings, so moves and ticks made in the list are lost.
    settingsdlg::SetUpPushButton(*this, IDC_CASELIST_CANCEL, [this] { EndDialog(platform::ui::IDCANCEL); });
    // Comes after the button set-up so that these two captions are the last ones applied.
    for (const auto& [id, text] : {std::pair{IDC_CASELIST_OK, 1408u}, std::pair{IDC_CASELIST_CANCEL, 1409u}})
        if (auto* button = FindChildById<CVelmoraBTN>(id)) button->SetText(Text(text));
    if (auto* label = FindChildById<QLabel>(IDC_CASELIST_WIDTH_LABEL)) label->setText(Text(1716));
    if (m_width) m_width->SetInputParameter(INPUT_INT, QString(), 0, 800, 5, true);
    InitToolTip();

    if (m_list)
        connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { OnSelChangeCheckList(); });
}

void CDlgCaseListSetting::InitCtrlValue() {
    if (!m_list) return;
    CEnvSingleton* env = CEnvSingleton::Instance();
    SCaseListCfg cfg;
    env->GetCaseListCfg(cfg);
    // Returns false at the first order entry that may not be offered, leaving the list partly
    // filled; the clear at the start makes a second call begin afresh.
    const auto fill = [this](const SCaseListCfg& from, bool test) {
        m_list->clear();
        for (int position = kFirstOffered; position < kColumns; ++position) {
            const int c = from.Order[position];
            // Entries 0 and 1 belong to the fixed columns, so finding them at position 2 or later,
            // or finding 17, means the stored order is damaged.
            if (test && (c < kFirstOffered || c >= kColumns)) return false;
            // The stored order is a permutation of 0..16, so c indexes the columns.
            const int column = std::clamp(c, 0, kColumns - 1);
            auto* item = new QListWidgetItem(Text(CaseItemStrIndex[column]), m_list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(from.Columns[column].Shown ? Qt::Checked : Qt::Unchecked);
            // The width is cut to 16 bits so that it cannot spill into the column number above it.
            item->setData(kValueRole, (uint32_t(column) << 16) | (uint32_t(from.Columns[column].Width) & 0xFFFF));
        }
        return true;
    };
    if (!fill(cfg, true)) {
        // A column that may not be offered here: the settings are read again from the ini file.
        env->InitCaseListCfg();
        env->GetCaseListCfg(cfg);
        // This pass does not test, so the list gets filled whatever was read. The clamp then keeps
        // the index inside the tables: an entry of 20 would become 16.
        fill(cfg, false);
    }
    if (m_list->count() > 0) m_list->setCurrentRow(0);
    // Shows the first line's width without depending on the row-change signal.
    OnSelChangeCheckList();
}

void CDlgCaseListSetting::OnSelChangeCheckList() {
    if (!m_list || !m_width) return;
    const QListWidgetItem* item = m_list->currentItem();
    if (!item) return;
    m_width->setText(QString::number(ItemValue(item) & 0xFFFF));
}

// Writes to the line that is current at the moment of the call. It must therefore run before the
// selection moves on, or the width would land on another column.
void CDlgCaseListSetting::OnEditKillFocus() {
    if (!m_list || !m_width) return;
    QListWidgetItem* item = m_list->currentItem();
    if (!item) return;
    const uint32_t width = uint32_t(m_width->text().toInt()) & 0xFFFF;  // empty: 0
    item->setData(kValueRole, (ItemValue(item) & 0xFFFF0000u) | width);
}

bool CDlgCaseListSetting::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    if (message == WM_HOLTER_EDIT_KILLFOCUS) {
        OnEditKillFocus();
        result = 0;
        return true;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

// Swaps the contents of two lines and leaves the items in place. Both rows must exist; the two
// callers check that.
void CDlgCaseListSetting::Exchange(int row, int other) {
    QListWidgetItem* a = m_list->item(row);
    QListWidgetItem* b = m_list->item(other);
    const QString text = a->text();
    const Qt::CheckState check = a->checkState();
    const QVariant value = a->data(kValueRole);
    a->setText(b->text());
    a->setCheckState(b->checkState());
    a->setData(kValueRole, b->data(kValueRole));
    b->setText(text);
    b->setCheckState(check);
    b->setData(kValueRole, value);
    // Comes last, because the row change calls OnSelChangeCheckList, which must read the value
    // already swapped in. The selection thus follows the moved line.
    m_list->setCurrentRow(other);
}

void CDlgCaseListSetting::OnBnClickedButtonMoveUp() {
    if (!m_list) return;
    const int row = m_list->currentRow();
    // The top line stands at position 2, so a column cannot move in front of the two fixed ones.
    // Without a selection the row is -1 and nothing happens.
    if (row > 0) Exchange(row, row - 1);
}

void CDlgCaseListSetting::OnBnClickedButtonMoveDown() {
    if (!m_list) return;
    const int row = m_list->currentRow();
    if (row >= 0 && row + 1 < m_list->count()) Exchange(row, row + 1);
}

void CDlgCaseListSetting::OnBnClickedButtonOK() {
    if (!m_list) return;
    // A width typed just before the press reaches its line even when the edit kept the focus.
    if (m_width && m_width->isModified()) {
        // Must happen before the loop below reads the widths out of the lines.
        OnEditKillFocus();
        m_width->setModified(false);
    }
    CEnvSingleton* env = CEnvSingleton::Instance();
    SCaseListCfg cfg;
    // Starting from the stored settings keeps the first two order entries and the settings of the
    // columns not in the list.
    env->GetCaseListCfg(cfg);
    for (int i = 0; i < m_list->count() && kFirstOffered + i < kColumns; ++i) {
        const QListWidgetItem* item = m_list->item(i);
        const uint32_t value = ItemValue(item);
        const int column = int(value >> 16);
        if (column < 0 || column >= kColumns) continue;
        cfg.Columns[column].Shown = item->checkState() == Qt::Checked;
        cfg.Columns[column].Width = int32_t(value & 0xFFFF);
        cfg.Order[kFirstOffered + i] = column;
    }
    // Saved before the message goes out, so that a receiver that reads the settings finds the new
    // ones.
    env->SaveCaseListCfg(cfg);
    EndDialog(platform::ui::IDOK);
    // The owner of the owner window: the case list's main window under the system settings.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QWidget* ownersOwner = owner && owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    // Sent only if there are two levels of owner windows; otherwise the columns are saved without
    // a message.
    if (ownersOwner) platform::ui::SendWindowMessage(ownersOwner, WM_HOLTER_REBUILD_COLUMNS, 0, 0);
}
