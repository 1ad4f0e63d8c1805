// The ABP standard-deviation page: the deviations of the day, the night, the whole recording
// and the user's ranges, with the row that adds a range and the button that deletes one.
#include <VelmoraAbpMajor/AbpReviewText.h>
#include <VelmoraAbpMajor/AbpTablePages.h>

#include "AbpTableText.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <platform/Text.h>

#include <QDateEdit>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimeEdit>

#include <cmath>
#include <string_view>

namespace {

// FillList writes its cells by position: 1 the kind, 2 and 3 the range, 4 and 5 the deviations, 6
// the remark. A column moved or added here needs the same change there. The two SD columns carry a
// fixed title in place of a text number.
constexpr abptable::TableColumn kStdDevColumns[] = {
    {51571, nullptr, 50},  {51576, nullptr, 100}, {51605, nullptr, 150}, {51609, nullptr, 150},
    {0, "SD(SYS)", 100},   {0, "SD(DIA)", 100},   {51573, nullptr, 200},
};
constexpr int kStdDevHiddenSet[] = {52634, 52636, 52638, 52640, 52641, 52642, 52719};
// The four controls InitList disables for client type 0.
constexpr int kStdDevPickers[] = {IDC_ABP_SD_START_DATE, IDC_ABP_SD_START_TIME, IDC_ABP_SD_END_DATE,
                                  IDC_ABP_SD_END_TIME};
// The input row, left to right, 3 pixels apart.
constexpr int kStdDevInputRow[] = {52625, IDC_ABP_SD_START_DATE, IDC_ABP_SD_START_TIME, 52626, IDC_ABP_SD_END_DATE,
                                   IDC_ABP_SD_END_TIME, 52732, IDC_ABP_SD_REMARK, IDC_ABP_SD_ADD, IDC_ABP_SD_DELETE};
// Used twice: as the limit of the remark edit in InitButtons and for the test in OnBnClickedAdd.
constexpr int kStdDevRemarkLength = 20;
// Rows 0 to 2 are taken to be the whole recording, the day and the night, which the user can't
// delete; the delete button shows from row 3 on.
constexpr int kStdDevFirstUserRow = 3;
constexpr unsigned kStdDevRefused = 51577;
constexpr unsigned kStdDevCaption = 51584;
constexpr int64_t kStdDevSecondsPerDay = 86400;

// The comparison is exact because the mark is a whole number stored in the double, not a computed
// value. 12.5 prints as "12.50".
QString StdDevValue(double sd)
{
    return sd == static_cast<double>(abptable::kNoValue) ? QStringLiteral("###") : QString::asprintf("%.2f", sd);
}

// Whole seconds since 1899-12-30 of a date and a time of day.
int64_t StdDevSecondsOf(const QDate& date, const QTime& time)
{
    // The 500 rounds milliseconds to the nearest second. A date two days past the base at 06:00
    // gives 2 * 86400 + 21600 = 194400.
    return QDate(1899, 12, 30).daysTo(date) * kStdDevSecondsPerDay + (time.msecsSinceStartOfDay() + 500) / 1000;
}

// Brings the recording's start to whole seconds on the scale of StdDevSecondsOf, so that
// OnBnClickedAdd can compare and subtract the two. Rounding to the second keeps fractions in the
// start from deciding a comparison.
int64_t StdDevSecondsOfStart(int64_t start)
{
    return int64_t{CVelmoraDateTime::DaysOf(start)} * kStdDevSecondsPerDay +
           std::llround(CVelmoraDateTime::MsOf(start) / 1000.0);
}

QString StdDevRemark(const SAbpStdDeviation& d)
{
    // The remark is a fixed field, so its length is worked out within the field's size and passed
    // on; without a length, fromUtf16 would search for a closing zero.
    return QString::fromUtf16(d.remark, static_cast<qsizetype>(platform::FieldLength(d.remark, std::size(d.remark))));
}

void StdDevNotice(const QString& text, const QString& caption)
{
    CVelmoraMessageBox box(text, caption, VELMORA_MB_OK, 1, nullptr);
    box.DoModal();
}

}  // namespace

CAbpStdDevDlg::CAbpStdDevDlg(QWidget* parent) : CAbpTablePage(IDD_ABP_STD_DEV, parent)
{
    // The pickers start at the present moment (minutes: the time pickers show no seconds).
    const QDateTime now = QDateTime::currentDateTime();
    const QTime nowTime(now.time().hour(), now.time().minute());
    for (int id : {IDC_ABP_SD_START_DATE, IDC_ABP_SD_END_DATE})
        if (auto* date = Control<QDateEdit>(id))
            date->setDate(now.date());
    for (int id : {IDC_ABP_SD_START_TIME, IDC_ABP_SD_END_TIME})
        if (auto* time = Control<QTimeEdit>(id))
            time->setTime(nowTime);
    // resizeEvent lays out nothing until this is set.
    m_initialised = true;
    InitList();
    FillList();
    InitButtons();
    // Connected after the first FillList, so that building the rows doesn't call OnItemchangedList
    // on a page still being set up.
    if (QTableWidget* list = List())
        connect(list, &QTableWidget::currentCellChanged, this,
                [this](int row, int, int, int) { OnItemchangedList(row); });
    if (auto* add = Control<QAbstractButton>(IDC_ABP_SD_ADD))
        connect(add, &QAbstractButton::clicked, this, [this] { OnBnClickedAdd(); });
    if (auto* del = Control<QAbstractButton>(IDC_ABP_SD_DELETE))
        connect(del, &QAbstractButton::clicked, this, [this] { OnBnClickedDelete(); });
}

CAbpStdDevDlg::~CAbpStdDevDlg() = default;

QTableWidget* CAbpStdDevDlg::List() const { return Control<QTableWidget>(IDC_ABP_SD_LIST); }

// Sets what stays fixed for the life of the page; the rows come from FillList. The delete button
// starts hidden, as no row is chosen yet.
void CAbpStdDevDlg::InitList()
{
    if (QTableWidget* list = List())
        abptable::InitReportColumns(*list, kStdDevColumns, AbpText);
    for (int id : kStdDevHiddenSet)
        if (QWidget* w = Control(id))
            w->hide();
    if (QWidget* del = Control(IDC_ABP_SD_DELETE))
        del->hide();
    for (int id : {IDC_ABP_SD_START_TIME, IDC_ABP_SD_END_TIME})
        if (auto* time = Control<QTimeEdit>(id))
            time->setDisplayFormat(QStringLiteral("HH:mm"));
    for (int id : {IDC_ABP_SD_START_DATE, IDC_ABP_SD_END_DATE})
        if (auto* date = Control<QDateEdit>(id))
            date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Client type 0 may look but not add. The delete button needs no entry here, because
    // OnItemchangedList never shows it to such a user.
    if (CPatientManager::GetPatientInInstance()->GetClientType() == 0) {
        for (int id : kStdDevPickers)
            if (QWidget* w = Control(id))
                w->setEnabled(false);
        if (QWidget* add = Control(IDC_ABP_SD_ADD))
            add->setEnabled(false);
    }
}

// Rebuilds the whole table from the manager's records. Row and record index are the same, and
// OnBnClickedDelete relies on that, so no record may be skipped or sorted here.
void CAbpStdDevDlg::FillList()
{
    QTableWidget* list = List();
    if (list == nullptr)
        return;
    const int64_t start = abpview::Recording().BeginRecordTime;
    list->setRowCount(0);
    // The caption without a range; it stands if no record of the whole recording is found.
    QString caption = AbpText(51574) + AbpText(51613);
    const std::vector<SAbpStdDeviation>& records = CAbpDataMgr::GetInstance()->GetAbpStdDeviation();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SAbpStdDeviation& d = records[i];
        const int row = static_cast<int>(i);
        list->insertRow(row);
        abptable::SetCell(*list, row, 0, QString::number(row + 1));
        // The deviations go into this column and the next.
        int sdColumn = 4;
        switch (d.type) {
        case kAbpSdAllDay: {
            // Start and end count seconds from the start of the recording here and for user
            // ranges: 3600 in a recording begun at 08:00 shows as 09:00.
            const QString from = abptable::StartPlusSeconds(start, d.start, "%Y-%m-%d %H:%M");
            const QString to = abptable::StartPlusSeconds(start, d.end, "%Y-%m-%d %H:%M");
            abptable::SetCell(*list, row, 1, AbpText(51529));
            abptable::SetCell(*list, row, 2, from);
            abptable::SetCell(*list, row, 3, to);
            caption = AbpText(51574) + AbpText(51613) + from + QStringLiteral("--") + to;
            break;
        }
        case kAbpSdDay:
        case kAbpSdNight:
            abptable::SetCell(*list, row, 1, AbpText(d.type == kAbpSdDay ? 51538 : 51537));
            // For day and night, start and end are times of day, so they show as clock times
            // without a date.
            abptable::SetCell(*list, row, 2, abptable::ClockOfSeconds(d.start));
            abptable::SetCell(*list, row, 3, abptable::ClockOfSeconds(d.end));
            break;
        case kAbpSdUserRange:
            abptable::SetCell(*list, row, 1, AbpText(51575));
            abptable::SetCell(*list, row, 2, abptable::StartPlusSeconds(start, d.start, "%Y-%m-%d %H:%M"));
            abptable::SetCell(*list, row, 3, abptable::StartPlusSeconds(start, d.end, "%Y-%m-%d %H:%M"));
            abptable::SetCell(*list, row, 6, StdDevRemark(d));
            break;
        default:
            sdColumn = 1;  // a record of no known kind: its two deviations only
            break;
        }
        abptable::SetCell(*list, row, sdColumn, StdDevValue(d.sysSd));
        abptable::SetCell(*list, row, sdColumn + 1, StdDevValue(d.diaSd));
    }
    SetControlText(IDC_ABP_SD_CAPTION, caption);
    // The caption's length changes with the range, so the label is fitted to its new text.
    if (QWidget* w = Control(IDC_ABP_SD_CAPTION))
        w->adjustSize();
}

// Checks the input, has the manager calculate the deviations of the range and shows the new list.
// Each refusal leaves the records as they were.
void CAbpStdDevDlg::OnBnClickedAdd()
{
    // Tested here too, so the rule doesn't rest on the disabled button alone.
    if (CPatientManager::GetPatientInInstance()->GetClientType() == 0)
        return;
    auto* startDate = Control<QDateEdit>(IDC_ABP_SD_START_DATE);
    auto* startTime = Control<QTimeEdit>(IDC_ABP_SD_START_TIME);
    auto* endDate = Control<QDateEdit>(IDC_ABP_SD_END_DATE);
    auto* endTime = Control<QTimeEdit>(IDC_ABP_SD_END_TIME);
    if (startDate == nullptr || startTime == nullptr || endDate == nullptr || endTime == nullptr)
        return;
    const QString remark = ControlText(IDC_ABP_SD_REMARK);
    // The remark edit holds at most 20 characters; a longer one is refused with the edit's own
    // warning, so that nothing is stored cut short.
    if (remark.size() > kStdDevRemarkLength) {
        StdDevNotice(QStringLiteral("\r\n") +
                         QString::fromStdString(CLoadStringFromRc::LoadRcString(IDS_VELMORA_EDIT_TOO_LONG)),
                     QString());
        return;
    }
    const SRecordInfo record = abpview::Recording();
    const int64_t rs = StdDevSecondsOfStart(record.BeginRecordTime);
    // The recording's end: its length in seconds added to its start.
    const int64_t re = rs + record.TimeLenth;
    const int64_t from = StdDevSecondsOf(startDate->date(), startTime->time());
    const int64_t to = StdDevSecondsOf(endDate->date(), endTime->time());
    const bool valid = startDate->date().isValid() && endDate->date().isValid() && startTime->time().isValid() &&
                       endTime->time().isValid();
    // The range may touch both ends of the recording but must not be empty. The pickers give whole
    // minutes: in a recording begun at 08:00:30 a start of 08:00 is refused and 08:01 is the first
    // accepted.
    if (!valid || record.BeginRecordTime == 0 || from < rs || to > re || from >= to) {
        StdDevNotice(AbpText(kStdDevRefused), AbpText(kStdDevCaption));
        return;
    }
    // The manager takes offsets from the start of the recording: 08:01 in one begun at 08:00:30
    // becomes 30. After the checks above both offsets lie between 0 and the recording's length, so
    // they fit an int.
    CAbpDataMgr::GetInstance()->CalcDev(static_cast<int>(from - rs), static_cast<int>(to - rs), remark.toStdString());
    FillList();
}

// With no current cell the row is -1, which hides the button as well.
void CAbpStdDevDlg::OnItemchangedList(int row)
{
    QWidget* del = Control(IDC_ABP_SD_DELETE);
    if (del == nullptr)
        return;
    del->setVisible(row >= kStdDevFirstUserRow && CPatientManager::GetPatientInInstance()->GetClientType() != 0);
}

void CAbpStdDevDlg::OnBnClickedDelete()
{
    QTableWidget* list = List();
    // -1 stands for no list or no chosen row. Otherwise the row is the index of the record to
    // delete.
    const int mark = list != nullptr ? list->currentRow() : -1;
    if (mark < 0)
        return;
    CAbpDataMgr::GetInstance()->DelDev(mark);
    FillList();
    // The rows have been rebuilt, so the button is hidden until the user chooses a row again.
    if (QWidget* del = Control(IDC_ABP_SD_DELETE))
        del->hide();
}

void CAbpStdDevDlg::InitButtons()
{
    for (int id : {IDC_ABP_SD_ADD, IDC_ABP_SD_DELETE})
        if (auto* button = Control<CVelmoraBTN>(id))
            abptable::SkinPushButton(*button);
    if (auto* remark = Control<CVelmoraEditEx>(IDC_ABP_SD_REMARK)) {
        remark->SetEdgColor(0xC3B2A1, 0xFB7E15, 0xFFFFFF);  // RGB(161, 178, 195), RGB(21, 126, 251), white
        remark->SetInputParameter(INPUT_TEXT, QString(), 0, 0, kStdDevRemarkLength, true);
    }
}

void CAbpStdDevDlg::resizeEvent(QResizeEvent* event)
{
    CAbpTablePage::resizeEvent(event);
    // A resize can arrive before the constructor has finished setting up the controls.
    if (m_initialised)
        LayoutControls();
}

// The table is placed first, and its left edge and width set those of the controls below. They
// hang from the bottom edge: at a height of 600 the caption stands at 455, the group from 480 to
// 555 and the input row at 505.
void CAbpStdDevDlg::LayoutControls()
{
    const QRect list = PlaceTitleAndTable(52623, IDC_ABP_SD_LIST);
    const int left = list.left();
    const int listWidth = list.width();
    const int bottom = height();
    if (QWidget* caption = Control(IDC_ABP_SD_CAPTION))
        caption->move(left, bottom - 145);
    if (QWidget* group = Control(52718))
        group->setGeometry(left, bottom - 120, listWidth, 75);
    SetControlText(52732, AbpText(51573));
    int x = left + 12;
    // Absent controls take no room, but hidden ones do. The delete button comes last, so showing
    // or hiding it moves nothing.
    for (int id : kStdDevInputRow)
        if (QWidget* w = Control(id)) {
            w->move(x, bottom - 95);
            x += w->width() + 3;
        }
}
