// The Zelo 3 case chooser.
#include <HolterHostUi/Zelo3CaseListDlg.h>
#include <HolterWidgets/UiText.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>

#include <platform/ui/Events.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

namespace {

// The template id, with the layout classes it uses registered first (the base constructor
// loads the layout).
unsigned RegisteredTemplate()
{
    // The check runs for each chooser that is built, so once the class is registered later
    // choosers skip this step.
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CXPGroupBox")))
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
    return IDD_ZELO3_CASE_LIST;
}

using holter_ui::Text;

// A button's caption: the language text of its id; the usual words where the language has none.
QString ButtonCaption(int id, const char* fallback)
{
    const QString text = Text(static_cast<unsigned>(id));
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// Gives a new item that has no owner yet: the caller must hand it to the table as a cell or a
// header item, and the table then deletes it.
QTableWidgetItem* Centred(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

// The parent argument is not used; the base class gets a null parent. RegisteredTemplate() is
// evaluated as a base constructor argument, which is what puts the registration ahead of the
// layout loading.
CZelo3CaseListDlg::CZelo3CaseListDlg(QWidget*) : CVelmoraModalBaseDlg(RegisteredTemplate(), nullptr) {}

CZelo3CaseListDlg::~CZelo3CaseListDlg() = default;

void CZelo3CaseListDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    InitToolTip();
    SetTitle(Text(IDS_ZELO3_TITLE));

    // A control missing from the layout comes back null, so the list, the buttons and the later
    // uses of m_list are each guarded.
    m_list = FindChildById<QTableWidget>(IDC_ZELO3_LIST);
    if (m_list) {
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setShowGrid(true);
        m_list->verticalHeader()->hide();
        // The columns must exist before the loop below, because a header item or width for a
        // column out of range has no effect.
        m_list->setColumnCount(4);
        const char* captions[4] = {"数据目录", "开始时间", "结束时间", "记录时长"};
        const int widths[4] = {80, 150, 150, 150};
        for (int c = 0; c < 4; ++c) {
            m_list->setHorizontalHeaderItem(c, Centred(QString::fromUtf8(captions[c])));
            m_list->setColumnWidth(c, widths[c]);
        }
        // Mouse presses in a table arrive at its viewport and not at the table widget, so the
        // filter has to sit there; eventFilter() compares against the same object.
        m_list->viewport()->installEventFilter(this);
    }
    // The folder must be set before the dialog is shown, since the list is read here.
    // LoadFileList() uses just the parent folder of this path.
    LoadFileList(m_strPath / "EcgRecordList.txt");

    m_btnOk = FindChildById<CVelmoraBTN>(platform::ui::IDOK);
    m_btnCancel = FindChildById<CVelmoraBTN>(platform::ui::IDCANCEL);
    for (CVelmoraBTN* button : {m_btnOk, m_btnCancel}) {
        if (button)
            CDlgCaseListSetting::SetButtonStyle(*button);
    }
    if (m_btnOk)
        m_btnOk->SetText(ButtonCaption(platform::ui::IDOK, "确定"));
    if (m_btnCancel)
        m_btnCancel->SetText(ButtonCaption(platform::ui::IDCANCEL, "取消"));
    m_group = FindChildById<CXPGroupBox>(IDC_ZELO3_GROUP);
}

void CZelo3CaseListDlg::LoadFileList(const std::filesystem::path& listFile)
{
    // The entries are loaded even without a table. Table row r is filled from m_entries[r], and
    // OnBnClickedOk() relies on that match, so sorting or filtering one without the other would
    // pick the wrong recording.
    m_entries = LoadZelo3RecordList(listFile.parent_path());
    if (!m_list)
        return;
    // Dropping the old rows first keeps a repeated load from appending to them.
    m_list->setRowCount(0);
    for (size_t r = 0; r < m_entries.size(); ++r) {
        const SZelo3Entry& e = m_entries[r];
        const int row = static_cast<int>(r);
        m_list->insertRow(row);
        m_list->setItem(row, 0, Centred(QString::fromStdString(e.Name)));
        m_list->setItem(row, 1, Centred(QString::fromStdString(e.Start.Text)));
        m_list->setItem(row, 2, Centred(QString::fromStdString(e.End.Text)));
        m_list->setItem(row, 3, Centred(QString::fromStdString(e.LengthText)));
    }
}

bool CZelo3CaseListDlg::OnEvent(const platform::ui::KitEvent& event)
{
    // Returning true keeps the command from the base class, also when OnBnClickedOk() has just
    // shown its message and the dialog must stay open.
    if (event.id == platform::ui::EventId::Command && event.senderId == platform::ui::IDOK) {
        OnBnClickedOk();
        return true;
    }
    if (event.id == platform::ui::EventId::Command && event.senderId == platform::ui::IDCANCEL) {
        OnCancel();
        return true;
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}

bool CZelo3CaseListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The event position and indexAt() both use viewport coordinates. A press below the last
        // row gives an invalid index whose row is -1, which clears the earlier choice.
        m_nSelected = m_list->indexAt(mouse->position().toPoint()).row();
    }
    // The press is still passed on, so that the table can highlight the row itself.
    return CVelmoraModalBaseDlg::eventFilter(watched, event);
}

void CZelo3CaseListDlg::OnBnClickedOk()
{
    // With two entries, rows 0 and 1 pass, while -1 and 2 bring up the message and leave the
    // dialog open. The cast keeps the comparison signed.
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_entries.size()) || !m_list) {
        CVelmoraMessageBox box(QString::fromUtf8("请选择病历！"), QString::fromUtf8("提示"), VELMORA_MB_OK, 0);
        box.DoModal();
        return;
    }
    // Column 0 holds the entry's name, which is also its folder below m_strPath: row "0002" leads
    // to "0002/INFO.txt". Folder name and record are filled before the dialog ends, and Cancel
    // does not pass through here, so it leaves both as they were.
    const QTableWidgetItem* item = m_list->item(m_nSelected, 0);
    m_strFolderName = item ? item->text() : QString();
    ReadZelo3InfoFile(m_strPath / m_strFolderName.toStdString() / "INFO.txt",
                      m_entries[static_cast<size_t>(m_nSelected)], m_info);
    EndDialog(platform::ui::IDOK);
}
