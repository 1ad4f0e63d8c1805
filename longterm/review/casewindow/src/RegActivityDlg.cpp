/*
 * Shows a case's activity diary and lets the user add periods, which reach the file only on save.
 * OnInitDialog finds the controls, opens the file and lists its periods, counting them in
 * m_storedLines; OnAdd then appends a new period to both the list and m_added. Rows below
 * m_storedLines therefore come from the file, and the rows after them match m_added by index,
 * which deletion relies on. View mode must be chosen before OnInitDialog runs, because the layout
 * is decided there.
 */
#include <HolterCaseWindow/RegActivityDlg.h>

#include "CaseWindowText.h"

#include <HolterCases/PatientManager.h>
#include <HolterPageParts/ActivityDiaryHook.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>
#include <platform/ui/MessageBox.h>

#include <QCursor>
#include <QListWidget>
#include <QTimeEdit>

#include <algorithm>

using casewindow::Text;
using casewindow::DiaryNotWrittenText;

namespace {

// The QRS browser panel's diary mode opens the diary through the floor's hook, installed while
// this library is loaded.
struct ActivityDiaryInstaller {
    ActivityDiaryInstaller()
    {
        holter_review::SetActivityDiaryOpener([](QWidget* owner) {
            // The dialog lives on the stack of this call, which works because DoModal returns only
            // when the diary has ended. The owner is passed again through SetNotifyWindow because
            // the constructor ignores its argument.
            CRegActivityDlg diary(owner);
            diary.SetNotifyWindow(owner);
            diary.DoModal();
        });
    }
    // Replaces the opener with an empty one, so the hook does not keep a lambda whose code goes
    // away with this library.
    ~ActivityDiaryInstaller() { holter_review::SetActivityDiaryOpener({}); }
} g_activityDiaryInstaller;

// The three bytes of a picker's time; 0xFF each when it holds no valid time.
void PickerTime(const QTimeEdit* picker, uint8_t& hour, uint8_t& minute, uint8_t& second)
{
    // A missing picker yields a default QTime, which is invalid, so it takes the same path as an
    // invalid time.
    const QTime time = picker != nullptr ? picker->time() : QTime();
    if (!time.isValid()) {
        hour = minute = second = kActivityNoTime;
        return;
    }
    // QTime keeps hours within 0 to 23 and minutes and seconds within 0 to 59, so a real time fits
    // a byte and cannot be mistaken for the 0xFF marker.
    hour = static_cast<uint8_t>(time.hour());
    minute = static_cast<uint8_t>(time.minute());
    second = static_cast<uint8_t>(time.second());
}

// Room the view-mode list leaves above itself (title bar and a margin).
constexpr int kViewListTop = 50;

}  // namespace

CRegActivityDlg::CRegActivityDlg(QWidget*) : CVelmoraModalBaseDlg(casewindow::RegisteredTemplate(IDD_REG_ACTIVITY), nullptr) {}

CRegActivityDlg::~CRegActivityDlg() = default;

QString CRegActivityDlg::LineOf(const SActivityPeriod& period) const
{
    // The activity byte may be out of range, either read so from the file or set to
    // kActivityNoTime by OnAdd; such a period is listed with an empty name.
    const QString name = period.Activity < m_names.size() ? m_names[period.Activity] : QString();
    return QString::fromStdString(ActivityLine(period, name.toStdString()));
}

void CRegActivityDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    m_lines = FindChildById<QListWidget>(IDC_ACTIVITY_LINES);
    m_start = FindChildById<QTimeEdit>(IDC_ACTIVITY_START);
    m_end = FindChildById<QTimeEdit>(IDC_ACTIVITY_END);
    m_activities = FindChildById<QListWidget>(IDC_ACTIVITY_KIND);
    for (QTimeEdit* picker : {m_start, m_end})
        if (picker != nullptr)
            picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    // 1. The eight activity names, the first selected.
    for (int i = 0; i < kActivityCount; ++i)
        m_names << Text(IDS_ACTIVITY_FIRST_NAME + static_cast<unsigned>(i));
    if (m_activities != nullptr) {
        m_activities->addItems(m_names);
        // With row 0 current, an add without any choice stores activity 0.
        m_activities->setCurrentRow(0);
    }

    // 2. View mode shows the list alone (with the exit and the save button).
    auto* save = FindChildById<CVelmoraBTN>(IDC_ACTIVITY_SAVE);
    if (m_bViewMode) {
        if (QWidget* root = Root()) {
            for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // Both list widgets pass this test, so the activity list is hidden separately
                // below.
                if (qobject_cast<QListWidget*>(child) == nullptr && child != save)
                    child->hide();
            }
        }
        PlaceViewList();
        SetTitle(Text(IDS_ACTIVITY_VIEW_TITLE));
    } else {
        SetTitle(Text(IDS_ACTIVITY_TITLE));
    }
    if (m_bViewMode && m_activities != nullptr)
        m_activities->hide();

    // 3./4. The case's activity file, created when missing; its periods are listed.
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    m_path = ActivityFilePath(open->GetDataFilePath(), open->GetRecordDayCounts());
    // When the path is empty or the file does not open, the diary starts empty and periods can
    // still be added to the list; OnSave checks IsOpen before it writes them.
    if (!m_path.empty() && m_file.Open(m_path)) {
        for (const SActivityPeriod& period : m_file.ReadAll()) {
            if (m_lines != nullptr)
                m_lines->addItem(LineOf(period));
            ++m_storedLines;
        }
    }

    // 5. Buttons and group boxes.
    if (auto* add = FindChildById<CVelmoraBTN>(platform::ui::IDOK)) {
        CDlgCaseListSetting::SetButtonStyle(*add);
        add->SetText(Text(platform::ui::IDOK));
    }
    if (save != nullptr) {
        CDlgCaseListSetting::SetButtonStyle(*save);
        save->SetText(m_bViewMode ? QStringLiteral("打印") : Text(IDC_ACTIVITY_SAVE));
    }
    for (int id : {IDC_ACTIVITY_GROUP1, IDC_ACTIVITY_GROUP2, IDC_ACTIVITY_GROUP3}) {
        if (auto* group = FindChildById<CXPGroupBox>(id)) {
            group->SetFontSize(10);
            // The control's id is also the id of its caption text.
            group->SetText(Text(static_cast<unsigned>(id)));
        }
    }
    if (m_lines != nullptr)
        connect(m_lines, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    m_bInited = true;
}

void CRegActivityDlg::PlaceViewList()
{
    if (m_lines == nullptr)
        return;
    // The list spans the client width below the title bar, down to the save button's row.
    int bottom = height();
    // With the button's top at 560 the list ends at 552 and is 502 high. A window too low for the
    // list would give a negative height, so that is held at 0.
    if (auto* save = FindChildById<QWidget>(IDC_ACTIVITY_SAVE))
        bottom = save->geometry().top() - 8;
    m_lines->setGeometry(0, kViewListTop, width(), std::max(0, bottom - kViewListTop));
}

void CRegActivityDlg::OnSize(int sizeType)
{
    CVelmoraModalBaseDlg::OnSize(sizeType);
    if (m_bViewMode && m_bInited)
        PlaceViewList();
}

bool CRegActivityDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id == platform::ui::EventId::Command) {
        // IDOK is the add button here. It is consumed before the base class sees it, so adding a
        // period does not end the dialog.
        if (event.senderId == platform::ui::IDOK) {
            OnAdd();
            return true;
        }
        if (event.senderId == IDC_ACTIVITY_SAVE) {
            OnSave();
            return true;
        }
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}

void CRegActivityDlg::OnMenuCommand(int commandId)
{
    if (commandId == ID_ACTIVITY_DELETE)
        OnDeleteSelected();
}

void CRegActivityDlg::OnAdd()
{
    SActivityPeriod period;
    // Start and end are kept as picked, without comparing them, so a period past midnight such as
    // 23:00:00 to 06:30:00 is accepted.
    PickerTime(m_start, period.StartHour, period.StartMinute, period.StartSecond);
    PickerTime(m_end, period.EndHour, period.EndMinute, period.EndSecond);
    const int activity = m_activities != nullptr ? m_activities->currentRow() : 0;
    // Without a current row the list reports -1, which is stored as 0xFF and shown without a name.
    period.Activity = static_cast<uint8_t>(activity < 0 ? kActivityNoTime : activity);
    if (m_lines != nullptr)
        m_lines->addItem(LineOf(period));
    m_added.push_back(period);
}

void CRegActivityDlg::OnSelectionChanged()
{
    if (m_bViewMode || m_lines == nullptr)
        return;
    QListWidgetItem* item = m_lines->currentItem();
    if (item == nullptr)
        return;
    // Only a press on the selected line itself opens the menu (not a selection by keyboard).
    const QPoint cursor = m_lines->viewport()->mapFromGlobal(QCursor::pos());
    if (!m_lines->visualItemRect(item).contains(cursor))
        return;
    platform::ui::KitMenu menu;
    platform::ui::MenuItem remove;
    remove.id = ID_ACTIVITY_DELETE;
    remove.text = Text(ID_ACTIVITY_DELETE);
    menu.SetItems({remove});
    menu.TrackPopupMenu(QCursor::pos(), this);
}

void CRegActivityDlg::OnDeleteSelected()
{
    if (m_lines == nullptr)
        return;
    const int row = m_lines->currentRow();
    // With 3 stored lines, row 4 is m_added[1], while row 2 gives -1 and is refused: periods
    // already in the file cannot be deleted here.
    const int added = row - m_storedLines;
    if (row < 0 || added < 0 || added >= static_cast<int>(m_added.size()))
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here. The list and
    // m_added must shrink together to keep their indices matched.
    delete m_lines->takeItem(row);
    m_added.erase(m_added.begin() + added);
}

void CRegActivityDlg::OnSave()
{
    if (m_bViewMode)
        return;
    CVelmoraMessageBox question(Text(IDS_ACTIVITY_SAVE_QUESTION), Text(IDS_ACTIVITY_CAPTION), VELMORA_MB_OKCANCEL, 1);
    if (question.DoModal() != platform::ui::IDOK)
        return;
    // With nothing added the file is not touched and the save counts as done.
    if (!m_added.empty() && !(m_file.IsOpen() && m_file.Append(m_added))) {
        // The added periods stay in the list, so nothing is lost and the user may try again.
        CVelmoraMessageBox failed(DiaryNotWrittenText(), Text(IDS_ACTIVITY_CAPTION), VELMORA_MB_OK, 1);
        failed.DoModal();
        return;
    }
    if (m_notify != nullptr)
        platform::ui::SendWindowMessage(m_notify, WM_HOLTER_ACTIVITY_SAVED, 0, 0);
    EndDialog(platform::ui::IDOK);
    CVelmoraMessageBox done(Text(IDS_ACTIVITY_SAVED), Text(IDS_ACTIVITY_CAPTION), VELMORA_MB_OK, 1);
    done.DoModal();
}
