/*
 * Lists the ST episodes of a case in a table with check boxes, draws two polar plots of the ST
 * levels in one minute, and offers adding, editing, deleting and printing. FillList flattens the
 * engine's map of channels into m_chain, where the index equals the table row, and the click
 * handlers use that row to find an episode and its minute. The plots are painted in the event
 * filter from m_nPlotMinute. Edits go to the engine first and are followed by FillList, because
 * m_chain holds pointers into the engine's data and is stale after a change.
 */
#include <HolterTemplates/Listdlg.h>
#include <HolterWidgets/ViewDataProvider.h>

#include <HolterTemplates/STEpisode.h>

#include <HolterPageParts/ReviewCommon.h>
#include <HolterReport/PrintFrame.h>
#include <HolterTemplates/StViewButtons.h>

#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

using holter_ui::Text;

namespace {

// Widths and heading texts share the column order of the cells in FillList: start time, lead,
// level, second level, duration. A new column needs an entry in each, and the loops count to 5.
constexpr int kColumnWidths[] = {166, 100, 132, 132, 132};
constexpr unsigned kColumnTexts[] = {11007, 11010, 11009, 11014, 11008};
// Lead indexes of the 12-lead beat record.
enum : int { L_I, L_II, L_III, L_AVR, L_AVL, L_AVF, L_V1, L_V2, L_V3, L_V4, L_V5, L_V6 };

// Degrees run counter-clockwise from the right, as PolarPoint draws them, so aVF at 270 points
// straight down.
struct SDirection {
    int lead;
    double degrees;
};
// The frontal plot joins I, aVR, II, aVF, III, aVL; the horizontal one V1 to V6.
const SDirection kFrontal[] = {{L_I, 0}, {L_AVR, 150}, {L_II, 300}, {L_AVF, 270}, {L_III, 240}, {L_AVL, 30}};
// Both tables need six entries because PolarFigure walks exactly six. Their order is the order in
// which the data polygon joins its corners.
const SDirection kHorizontal[] = {{L_V1, 240}, {L_V2, 270}, {L_V3, 285}, {L_V4, 300}, {L_V5, 330}, {L_V6, 0}};
const double kFrontalWedges[] = {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
// Each horizontal lead direction and its opposite: 240 goes with 60, 285 with 105, 0 with 180. The
// frontal leads and their opposites fall on the even 30 degree steps.
const double kHorizontalWedges[] = {0, 60, 90, 105, 120, 150, 180, 240, 270, 285, 300, 330};

// The sine is negated because widget y grows downward: with centre (100, 100), radius 50 and 270
// degrees the point is (100, 150). A negative radius lands on the opposite side of the centre,
// which is how negative ST levels are drawn.
QPoint PolarPoint(QPoint centre, double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return centre + QPoint(static_cast<int>(std::lround(radius * std::cos(a))), -static_cast<int>(std::lround(radius * std::sin(a))));
}


int Message(unsigned textId, unsigned captionId, int layout)
{
    CVelmoraMessageBox box(Text(textId), Text(captionId), layout, 1);
    return box.DoModal();
}

}  // namespace

CListdlg::CListdlg(QWidget* parent) : CVelmoraBaseWnd(IDD_ST_EPISODE_LIST, parent)
{
    m_list = platform::ui::FindChildById<QTableWidget>(this, IDC_STLIST_LIST);
    m_frontal = platform::ui::FindChildById<QLabel>(this, IDC_STLIST_FRONTAL);
    m_horizontal = platform::ui::FindChildById<QLabel>(this, IDC_STLIST_HORIZONTAL);
}

CListdlg::~CListdlg() = default;

void CListdlg::OnInitDialog()
{
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    m_nLeadType = patient->GetLeadType();
    // At least 1, because ShowEpisode divides by the rate without a test.
    m_nSampleRate = std::max(1, patient->GetSampleRate());
    CEnvSingleton::Instance()->GetCfgST(m_cfgST);
    if (m_list != nullptr) {
        m_list->setColumnCount(5);
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setShowGrid(true);
        m_list->verticalHeader()->hide();
        for (int c = 0; c < 5; ++c) {
            m_list->setHorizontalHeaderItem(c, new QTableWidgetItem(Text(kColumnTexts[c])));
            m_list->setColumnWidth(c, kColumnWidths[c]);
        }
        // Mouse releases over the rows are delivered to the viewport and not to the table, so the
        // filter has to sit there.
        m_list->viewport()->installEventFilter(this);
    }
    for (QLabel* surface : {m_frontal, m_horizontal})
        if (surface != nullptr) {
            // These labels serve as blank drawing surfaces; eventFilter takes over their paint
            // events.
            surface->setText(QString());
            surface->installEventFilter(this);
        }
    for (int id : {11558, 11559, 11537})
        if (auto* label = platform::ui::FindChildById<QLabel>(this, id))
            label->setText(Text(static_cast<unsigned>(id == 11558 ? 11000 : id == 11559 ? 11001 : 11537)));
    for (int id = 11546; id <= 11557; ++id)
        if (auto* label = platform::ui::FindChildById<QLabel>(this, id))
            label->setStyleSheet(QStringLiteral("color: rgb(0, 100, 0);"));
    if (auto* frame = platform::ui::FindChildById<QLabel>(this, 11537)) {
        frame->setStyleSheet(QStringLiteral("color: rgb(7, 64, 140);"));
        frame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The frame label covers nearly the whole page, so it goes behind the other controls.
        frame->lower();
    }
    if (auto* all = platform::ui::FindChildById<QCheckBox>(this, IDC_STLIST_ALL)) {
        all->setText(Text(46515));
        // Connected to clicked, which setChecked does not emit. With toggled, UpdateAllBox would
        // call OnCheckAll and clear each row as soon as one was unchecked.
        connect(all, &QAbstractButton::clicked, this, [this](bool checked) { OnCheckAll(checked); });
    }
    st_views::SkinStandardButton(platform::ui::FindChildById<CVelmoraBTN>(this, IDC_STLIST_ADD), 11518);
    st_views::SkinStandardButton(platform::ui::FindChildById<CVelmoraBTN>(this, IDC_STLIST_EDIT), 11517);
    st_views::SkinStandardButton(platform::ui::FindChildById<CVelmoraBTN>(this, IDC_STLIST_DELETE), 11516);
    if (auto* print = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_STLIST_PRINT)) {
        st_views::SkinStandardButton(print, 2518);
        connect(print, &QAbstractButton::clicked, this, [this] { OnPrint(); });
    }
    const std::pair<int, void (CListdlg::*)()> commands[] = {
        {IDC_STLIST_ADD, &CListdlg::OnAdd}, {IDC_STLIST_EDIT, &CListdlg::OnEdit}, {IDC_STLIST_DELETE, &CListdlg::OnDelete}};
    for (const auto& [id, handler] : commands)
        if (auto* button = platform::ui::FindChildById<CVelmoraBTN>(this, id))
            connect(button, &QAbstractButton::clicked, this, handler);
    FillList();
    // A case opened for viewing only offers no editing.
    if (!holter_review::CanEditCase())
        for (int id : {IDC_STLIST_EDIT, IDC_STLIST_ADD, IDC_STLIST_DELETE})
            if (auto* button = platform::ui::FindChildById<QWidget>(this, id))
                button->hide();
    OnSize();
}

// ---- rows ----

QString CListdlg::LevelText(const SSTEvent& event) { return QString::asprintf("%.2f", event.STLevel / 10.0); }

// Only a depression has a second level, stored in hundredths: 125 is shown as 1.25. Other types
// show a dash.
QString CListdlg::SecondLevelText(const SSTEvent& event)
{
    return event.Type == EVENT_ST_DEPRESSION ? QString::asprintf("%.2f", event.STBurden / 100.0) : QStringLiteral("-");
}

// Formats the episode length as hours, minutes and seconds. With a rate of 200, Begin 1000 and End
// 735800, the length is 734800 / 200 = 3674 seconds, shown as 01:01:14. The difference is taken in
// 64 bits so it cannot overflow an int.
QString CListdlg::DurationText(const SSTEvent& event, int rate)
{
    int64_t seconds = rate > 0 ? (static_cast<int64_t>(event.End) - event.Begin) / rate : 0;
    // An episode shorter than a second is shown as one second, and so is one with no valid rate.
    if (seconds == 0)
        seconds = 1;
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                             static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
}

// Collects the episodes channel by channel in map order, skipping entries that cannot be read. The
// pointers still belong to the map, so the chain must be rebuilt after the map changes.
void CListdlg::BuildEventChain(HolterSTEventMap* episodes)
{
    m_chain.clear();
    if (episodes == nullptr)
        return;
    for (int c = 0; c < episodes->GetSize(); ++c) {
        CHolterMapData<SSTEvent>* channel = nullptr;
        if (!episodes->GetAt(c, nullptr, &channel) || channel == nullptr)
            continue;
        for (int e = 0; e < channel->GetSize(); ++e) {
            SSTEvent* event = nullptr;
            if (channel->GetAt(e, nullptr, &event) && event != nullptr)
                m_chain.push_back(event);
        }
    }
}

void CListdlg::FillList()
{
    if (m_list == nullptr)
        return;
    // Everything is reset before the map is looked at, so a case without episodes ends with an
    // empty table, an empty chain and no current row. A refill also drops all check marks.
    m_list->setRowCount(0);
    m_nCurRow = -1;
    m_nTotal = 0;
    m_chain.clear();
    HolterSTEventMap* episodes = ViewDataOrEngine(m_pData)->GetSTEventRst();
    if (episodes == nullptr || episodes->IsEmpty())
        return;
    BuildEventChain(episodes);
    m_nTotal = static_cast<int>(m_chain.size());
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    m_list->setRowCount(m_nTotal);
    for (int row = 0; row < m_nTotal; ++row) {
        const SSTEvent& event = *m_chain[static_cast<size_t>(row)];
        std::string clock;
        CGlobe::Point2Time(clock, begin, event.Begin, m_nSampleRate, "%H:%M:%S");
        const QString cells[5] = {
            QString::fromStdString(clock),
            QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(event.Channel), m_nLeadType)),
            LevelText(event), SecondLevelText(event), DurationText(event, m_nSampleRate)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Without ItemIsUserCheckable Qt draws the box but does not toggle it on a click;
            // OnListClick changes the state itself. Adding that flag would make a click on the box
            // toggle it twice.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == 0)
                item->setData(Qt::CheckStateRole, Qt::Unchecked);
            m_list->setItem(row, c, item);
        }
    }
}

int CListdlg::RowCount() const { return m_list != nullptr ? m_list->rowCount() : 0; }

bool CListdlg::IsChecked(int row) const
{
    const QTableWidgetItem* item = m_list != nullptr ? m_list->item(row, 0) : nullptr;
    return item != nullptr && item->checkState() == Qt::Checked;
}

void CListdlg::SetChecked(int row, bool checked)
{
    if (QTableWidgetItem* item = m_list != nullptr ? m_list->item(row, 0) : nullptr)
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// An empty table counts as not all checked, so the all box stays clear there.
bool CListdlg::AllChecked() const
{
    const int rows = RowCount();
    for (int row = 0; row < rows; ++row)
        if (!IsChecked(row))
            return false;
    return rows > 0;
}

void CListdlg::UpdateAllBox()
{
    if (auto* all = platform::ui::FindChildById<QCheckBox>(this, IDC_STLIST_ALL))
        all->setChecked(AllChecked());
}

std::vector<int> CListdlg::CheckedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < RowCount(); ++row)
        if (IsChecked(row))
            rows.push_back(row);
    return rows;
}

// Finds the current row of an episode by its channel and begin, or gives -1 when it is gone. Row
// numbers do not survive a refill, but this pair does as long as the episode's begin is unchanged.
int CListdlg::RowOf(int channel, int begin) const
{
    for (size_t row = 0; row < m_chain.size(); ++row)
        if (m_chain[row]->Channel == channel && m_chain[row]->Begin == begin)
            return static_cast<int>(row);
    return -1;
}

// ---- clicks ----

void CListdlg::OnListClick(int row, bool onCheckBox)
{
    if (m_list == nullptr || row < 0 || row >= RowCount())
        return;
    // With fewer than two rows selected, a click toggles the clicked row. With several selected,
    // the click checks them all and unchecks none.
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.size() < 2) {
        m_nCurRow = row;
        if (onCheckBox) {
            // The box toggles itself; the all box follows the new state.
            SetChecked(row, !IsChecked(row));
            UpdateAllBox();
            return;
        }
        SetChecked(row, !IsChecked(row));
        if (IsChecked(row))
            for (int id : {IDC_STLIST_DELETE, IDC_STLIST_EDIT})
                if (auto* button = platform::ui::FindChildById<QWidget>(this, id))
                    button->setEnabled(true);
        UpdateAllBox();
        ShowEpisode(m_nCurRow);
        return;
    }
    std::vector<int> rows;
    for (const QModelIndex& index : selected)
        rows.push_back(index.row());
    // The selection model does not promise row order. Sorting makes the lowest selected row in the
    // table the current one.
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        SetChecked(r, true);
    m_nCurRow = rows.back();
    UpdateAllBox();
    if (!onCheckBox)
        ShowEpisode(m_nCurRow);
}

void CListdlg::OnCheckAll(bool checked)
{
    for (int row = 0; row < RowCount(); ++row)
        SetChecked(row, checked);
    // Checking all makes the last row current and shows it. Unchecking leaves no current row, and
    // an empty table also gives -1, so nothing is shown in either case.
    m_nCurRow = checked ? RowCount() - 1 : -1;
    if (auto* all = platform::ui::FindChildById<QCheckBox>(this, IDC_STLIST_ALL))
        all->setChecked(checked);
    if (m_nCurRow >= 0)
        ShowEpisode(m_nCurRow);
}

void CListdlg::ShowEpisode(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_chain.size())
        return;
    const SSTEvent& event = *m_chain[static_cast<size_t>(row)];
    // Turns a sample position into a minute index: at a rate of 200, Begin 150000 is second 750,
    // which is minute 12.
    const int minute = event.Begin / m_nSampleRate / 60;
    DrawFrontalPlot(minute);
    DrawHorizontalPlot(minute);
    tagDecResult* beat = nullptr;
    CHolterMapData<tagDecResult>* beats = ViewDataOrEngine(m_pData)->GetQrsRst();
    // The beat is looked up by the exact begin of the episode. If no beat has that key, the plots
    // still change but the callback is not called.
    if (beats != nullptr && beats->FindKey(event.Begin, &beat) && beat != nullptr && onShowEpisode)
        onShowEpisode(minute, beat->R);
}

bool CListdlg::eventFilter(QObject* watched, QEvent* event)
{
    if (m_list != nullptr && watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = m_list->indexAt(at);
        // The check box sits at the left of the first column.
        const bool onBox = index.isValid() && index.column() == 0 && at.x() - m_list->columnViewportPosition(0) < 22;
        // A click below the last row gives an invalid index and is passed as -1, which OnListClick
        // ignores. Returning false afterwards lets the table handle the release as usual.
        OnListClick(index.isValid() ? index.row() : -1, onBox);
        return false;
    }
    if ((watched == m_frontal || watched == m_horizontal) && event->type() == QEvent::Paint) {
        auto* surface = static_cast<QLabel*>(watched);
        int16_t levels[kHolterMaxLeads] = {};
        // The levels are fetched again at each repaint, so the plots follow changes in the
        // engine's beats. Without a beat for the minute no figure is drawn.
        const bool hasBeat = MinuteLevels(m_nPlotMinute, levels);
        if (!hasBeat)
            return true;
        QPainter painter(surface);
        // Levels are passed on for a 12-lead case only, since the direction tables index the
        // 12-lead record. Other cases show the axes and the threshold star.
        PaintPolar(painter, PolarFigure(surface->size(), watched == m_frontal, m_nLeadType == 12 ? levels : nullptr, m_cfgST));
        return true;
    }
    return CVelmoraBaseWnd::eventFilter(watched, event);
}

// ---- edits ----

void CListdlg::OnAdd()
{
    if (!holter_review::CanEditCase())
        return;
    STEpisode editor(this);
    editor.m_nMode = 0;
    // With no current row the editor gets row 0.
    editor.m_nRowIndex = m_nCurRow >= 0 ? m_nCurRow : 0;
    editor.m_nSampleRate = m_nSampleRate;
    editor.m_pData = m_pData;
    if (editor.DoModal() != platform::ui::IDOK)
        return;
    // The insertion changes the engine's map, so the table and the chain are rebuilt right after
    // it.
    ViewDataOrEngine(m_pData)->InsertSTEvent(editor.m_event);
    FillList();
    UpdateAllBox();
}

void CListdlg::OnEdit()
{
    if (!holter_review::CanEditCase())
        return;
    const std::vector<int> rows = CheckedRows();
    if (rows.empty()) {
        Message(IDS_STLIST_NONE_TO_EDIT, IDS_STLIST_CAPTION, VELMORA_MB_OK);
        return;
    }
    // The engine may reorder the episodes after each change: each checked one is found again
    // by its channel and begin.
    std::vector<std::pair<int, int>> keys;
    for (int row : rows)
        keys.emplace_back(m_chain[static_cast<size_t>(row)]->Channel, m_chain[static_cast<size_t>(row)]->Begin);
    for (const auto& [channel, begin] : keys) {
        // The row is looked up for each key because FillList at the end of a pass may have moved
        // it. An episode that has vanished is skipped.
        const int row = RowOf(channel, begin);
        if (row < 0)
            continue;
        STEpisode editor(this);
        editor.m_nMode = 1;
        editor.m_nRowIndex = row;
        editor.m_nSampleRate = m_nSampleRate;
        editor.m_pData = m_pData;
        const int answer = editor.DoModal();
        if (answer == platform::ui::IDOK) {
            const int now = RowOf(channel, begin);
            if (now >= 0) {
                // A copy, so the old values stay valid for the call while the engine changes the
                // stored episode.
                SSTEvent stored = *m_chain[static_cast<size_t>(now)];
                ViewDataOrEngine(m_pData)->ModifySTEvent(editor.m_event, stored);
            }
            // Refilling inside the loop gives the next lookup fresh pointers. It also clears the
            // check marks, which is why the keys were collected before the first edit.
            FillList();
            UpdateAllBox();
        } else if (editor.m_bExitButton) {
            // The exit button ends the whole series, while a plain cancel moves on to the next
            // checked episode.
            break;
        }
    }
}

void CListdlg::OnDelete()
{
    if (!holter_review::CanEditCase())
        return;
    const std::vector<int> rows = CheckedRows();
    if (rows.empty()) {
        Message(IDS_STLIST_NONE_TO_DELETE, IDS_STLIST_CAPTION, VELMORA_MB_OK);
        return;
    }
    if (Message(IDS_STLIST_CONFIRM_DELETE, IDS_STLIST_CAPTION, VELMORA_MB_OKCANCEL) != platform::ui::IDOK)
        return;
    // Keys are taken before the first deletion, because the chain is not rebuilt until the loop is
    // done and its pointers may be stale by then.
    std::vector<std::pair<int, int>> keys;
    for (int row : rows)
        keys.emplace_back(m_chain[static_cast<size_t>(row)]->Channel, m_chain[static_cast<size_t>(row)]->Begin);
    HolterSTEventMap* episodes = ViewDataOrEngine(m_pData)->GetSTEventRst();
    for (const auto& [channel, begin] : keys) {
        CHolterMapData<SSTEvent>* lead = nullptr;
        SSTEvent* stored = nullptr;
        // Looks in the engine's map and not in m_chain for that reason; an episode no longer there
        // is skipped.
        if (episodes == nullptr || !episodes->FindKey(channel, &lead) || lead == nullptr || !lead->FindKey(begin, &stored))
            continue;
        // A copy, because the deletion may destroy the entry that the pointer refers to.
        SSTEvent copy = *stored;
        ViewDataOrEngine(m_pData)->DeleteSTEvent(copy);
    }
    FillList();
    UpdateAllBox();
}

void CListdlg::OnPrint()
{
    QWidget* page = parentWidget() != nullptr ? parentWidget() : this;
    auto* frame = new CPrintFrame();
    if (frame->CreateFrame(page) != 0)
        frame->DoPrintView();
}

// ---- polar plots ----

void CListdlg::DrawFrontalPlot(int minute)
{
    // Both plots share this one minute, so the two draw methods are called together with the same
    // value. update() just schedules a repaint; eventFilter does the drawing.
    m_nPlotMinute = minute;
    if (m_frontal != nullptr)
        m_frontal->update();
}

void CListdlg::DrawHorizontalPlot(int minute)
{
    m_nPlotMinute = minute;
    if (m_horizontal != nullptr)
        m_horizontal->update();
}

// Finds the minute's record, then the beat at the position stored in it, and copies that beat's ST
// levels. On false the caller's array is left untouched.
bool CListdlg::MinuteLevels(int minute, int16_t (&levels)[kHolterMaxLeads]) const
{
    CHolterVectorData<SHRInfo>* minutes = ViewDataOrEngine(m_pData)->GetMinHRInfo();
    CHolterMapData<tagDecResult>* beats = ViewDataOrEngine(m_pData)->GetQrsRst();
    if (minutes == nullptr || beats == nullptr || minute < 0 || minute >= minutes->GetSize())
        return false;
    SHRInfo* record = nullptr;
    tagDecResult* beat = nullptr;
    if (!minutes->GetAt(minute, nullptr, &record) || record == nullptr || !beats->FindKey(record->Position, &beat) ||
        beat == nullptr)
        return false;
    std::copy(std::begin(beat->STLevel), std::end(beat->STLevel), std::begin(levels));
    return true;
}

// Computes the geometry without painting, so OnSize can also use it to place the lead names. A 240
// pixel square has a margin of 30, a radius of 90 and a ring of 18.
SStPolarFigure CListdlg::PolarFigure(QSize size, bool frontal, const int16_t* levels, const SCfgST& thresholds)
{
    SStPolarFigure figure;
    const int margin = size.width() / 8;
    const QRect inner(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
    figure.centre = inner.center();
    figure.radius = std::min(inner.width(), inner.height()) / 2;
    figure.ring = figure.radius / 5.0;
    for (double degrees : frontal ? kFrontalWedges : kHorizontalWedges)
        figure.wedges.emplace_back(figure.centre, PolarPoint(figure.centre, figure.radius, degrees));
    const SDirection* directions = frontal ? kFrontal : kHorizontal;
    if (levels != nullptr)
        for (int i = 0; i < 6; ++i) {
            // Ten level units make one ring and the radius has five rings, so the limit of 50
            // keeps a corner on the edge at most. With a ring of 18, level 20 lies 36 pixels out,
            // and level -20 equally far on the opposite side.
            const int level = std::clamp<int>(levels[directions[i].lead], -50, 50);
            const int radius = static_cast<int>(level * figure.ring / 10.0);
            figure.data << PolarPoint(figure.centre, radius, directions[i].degrees);
        }
    // The star: each lead direction at the elevation threshold, each opposite one at the
    // depression threshold, clockwise from 0 degrees.
    std::vector<std::pair<double, double>> vertices;
    // Thresholds count in rings: with a ring of 18, Up = 1 gives 18 pixels. Down is negated, so -1
    // also gives 18 pixels, drawn in the opposite direction. Both stop at the plot's radius.
    const double up = std::min<double>(figure.radius, thresholds.Up * figure.ring);
    const double down = std::min<double>(figure.radius, -thresholds.Down * figure.ring);
    for (int i = 0; i < 6; ++i) {
        vertices.emplace_back(std::fmod(directions[i].degrees, 360.0), up);
        vertices.emplace_back(std::fmod(directions[i].degrees + 180.0, 360.0), down);
    }
    // The polygon joins its corners in list order, so unsorted ones would give crossing lines. The
    // key (360 - angle) mod 360 puts 0 first, then 330, then 300. The twelve angles of a plot are
    // all different, so no ties arise.
    std::sort(vertices.begin(), vertices.end(), [](const auto& a, const auto& b) {
        return std::fmod(360.0 - a.first, 360.0) < std::fmod(360.0 - b.first, 360.0);
    });
    for (const auto& [degrees, radius] : vertices)
        figure.star << PolarPoint(figure.centre, radius, degrees);
    return figure;
}

void CListdlg::PaintPolar(QPainter& painter, const SStPolarFigure& figure)
{
    painter.setPen(QPen(QColor(0, 100, 0), 1));
    for (const auto& [from, to] : figure.wedges)
        painter.drawLine(from, to);
    if (!figure.data.isEmpty()) {
        painter.setPen(QPen(QColor(0, 255, 0), 1));
        painter.setBrush(QColor(15, 146, 14));
        painter.drawPolygon(figure.data, Qt::WindingFill);
    }
    // Without clearing the brush the star would be filled and hide the data polygon drawn before
    // it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.drawPolygon(figure.star);
}

// ---- layout ----

void CListdlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    OnSize();
}

void CListdlg::OnSize()
{
    if (m_list == nullptr)
        return;
    // The list takes four fifths of the width and the plots the rest. If area starts at 5 and is
    // 1000 wide, the boundary is 805 and the list runs from 10 to 800.
    const QRect area = rect().adjusted(5, 5, -5, -5);
    const int fifth = area.left() + area.width() * 4 / 5;
    if (auto* frame = platform::ui::FindChildById<QLabel>(this, 11537))
        frame->setGeometry(area);
    m_list->setGeometry(QRect(QPoint(area.left() + 5, area.top() + 20), QPoint(fifth - 5, area.bottom() - 41)));
    const int buttonTop = area.bottom() - 36;
    int x = m_list->geometry().left();
    for (int id : {IDC_STLIST_ALL, IDC_STLIST_ADD, IDC_STLIST_EDIT, IDC_STLIST_DELETE}) {
        if (auto* control = platform::ui::FindChildById<QWidget>(this, id))
            control->setGeometry(x, buttonTop, 80, 36);
        // The step is made for a missing or hidden control too, so the remaining buttons keep
        // their places in a view-only case.
        x += 90;
    }
    if (auto* print = platform::ui::FindChildById<QWidget>(this, IDC_STLIST_PRINT))
        print->setGeometry(fifth - 85, buttonTop, 80, 36);
    // The right fifth: heading, frontal plot, heading, horizontal plot, note.
    const int left = fifth + 20;
    const int columnWidth = std::max(0, area.right() - left);
    // The plots are square, limited by the column width or by half the height left after two
    // headings of 20 pixels and about 40 for the note. An area 600 high allows 260 at most.
    const int side = std::max(0, std::min(columnWidth, (area.height() - 40 - 40) / 2));
    int y = area.top();
    const auto place = [&](int id, int height) {
        if (auto* control = platform::ui::FindChildById<QWidget>(this, id))
            control->setGeometry(left, y, columnWidth, height);
        y += height;
    };
    place(11558, 20);
    if (m_frontal != nullptr)
        m_frontal->setGeometry(left, y, side, side);
    const QRect frontal(left, y, side, side);
    y += side;
    place(11559, 20);
    if (m_horizontal != nullptr)
        m_horizontal->setGeometry(left, y, side, side);
    const QRect horizontal(left, y, side, side);
    y += side;
    if (auto* note = platform::ui::FindChildById<QLabel>(this, 11514)) {
        note->setText(Text(11006));
        note->setGeometry(left, y, columnWidth, std::max(0, area.bottom() - y));
    }
    // The lead names at the ends of the plot axes.
    const auto placeName = [&](int id, const QRect& plot, double degrees) {
        auto* label = platform::ui::FindChildById<QLabel>(this, id);
        if (label == nullptr)
            return;
        // Only the centre and the radius are used here, and these are the same for both plots, so
        // the frontal flag does not matter.
        const SStPolarFigure figure = PolarFigure(plot.size(), true, nullptr, m_cfgST);
        // Twelve pixels beyond the radius puts the name outside the end of its axis; the label is
        // then centred on that point.
        const QPoint at = plot.topLeft() + PolarPoint(figure.centre, figure.radius + 12, degrees);
        label->setGeometry(at.x() - 17, at.y() - 8, 34, 16);
        label->setAlignment(Qt::AlignCenter);
        label->raise();
    };
    // The angles repeat the lead directions in kFrontal and kHorizontal, plus two further axis
    // ends for each plot. A change in those tables has to be made here as well, or the names no
    // longer match the drawn axes.
    const std::pair<int, double> frontalNames[] = {{11546, 0},   {11547, 30},  {11548, 150}, {11549, 240},
                                                   {11550, 270}, {11551, 300}, {11507, 180}, {11509, 90}};
    const std::pair<int, double> horizontalNames[] = {{11552, 240}, {11553, 270}, {11554, 285}, {11555, 300},
                                                      {11556, 330}, {11557, 0},   {11511, 105}, {11512, 180}};
    for (const auto& [id, degrees] : frontalNames)
        placeName(id, frontal, degrees);
    for (const auto& [id, degrees] : horizontalNames)
        placeName(id, horizontal, degrees);
}
