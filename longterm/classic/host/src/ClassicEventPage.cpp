#include <VelmoraEcgLab/ClassicEventPage.h>

#include <VelmoraEcgLab/ClassicReviewPages.h>

#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <HolterPageParts/ReviewCommon.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/ConvertString.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/Menu.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

#include <algorithm>
#include <set>

using classichost::CClassicEventPage;

namespace {

constexpr unsigned IDS_START_TIME = 207;
constexpr unsigned IDS_DURATION = 2004;
constexpr unsigned IDS_HEART_RATE = 12626;
constexpr unsigned IDS_INSERT_EVENT = 42498;
constexpr unsigned IDS_CHANGE_EVENT_TYPE = 42499;
constexpr int kEventTypeListWidth = 220;
constexpr int kEventGap = 8;
constexpr int kEventUpperPercent = 45;

QString EventName(int type)
{
    return QString::fromStdString(CConvertString::ConvertEventType(static_cast<::EEventType>(type)));
}

QString DurationText(const classic::SEvent& event, int rate)
{
    const int64_t samples = std::max<int64_t>(0, int64_t{event.End} - event.Begin);
    const int64_t seconds = samples / std::max(1, rate);
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                             static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
}

// The lead an event's edits name: an ST episode's own, otherwise the first.
EWaveType EventLead(const classic::SEvent& event)
{
    return static_cast<EWaveType>(event.Channel >= 0 ? event.Channel : 0);
}

}  // namespace

const std::vector<int>& CClassicEventPage::OfferedEventTypes()
{
    // ST episodes are made on the ST page (their lead and level come from its editor).
    static const std::vector<int> types{1,  2,  3,  4,  5,  10, 11, 12, 13, 14, 15, 16, 20, 40, 41, 50,
                                        51, 60, 61, 62, 63, 70, 71, 80, 81, 82, 83, 90, 100};
    return types;
}

CClassicEventPage::CClassicEventPage(QWidget* parent) : QWidget(parent)
{
    SetClassicPageLook(this);
    m_nRate = ClassicSampleRate();

    m_types = new QListWidget(this);
    m_types->setSelectionMode(QAbstractItemView::SingleSelection);
    m_types->viewport()->installEventFilter(this);
    connect(m_types, &QListWidget::currentRowChanged, this, &CClassicEventPage::OnTypeChosen);

    m_events = new QTableWidget(0, 3, this);
    m_events->setHorizontalHeaderLabels(
        {holter_ui::Text(IDS_START_TIME), holter_ui::Text(IDS_DURATION), holter_ui::Text(IDS_HEART_RATE)});
    m_events->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_events->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_events->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_events->verticalHeader()->setVisible(false);
    m_events->horizontalHeader()->setStretchLastSection(true);
    m_events->viewport()->installEventFilter(this);
    connect(m_events, &QTableWidget::currentCellChanged, this, [this](int row) { OnEventChosen(row); });

    m_pQrs = MakeClassicBrowser(this, m_data);
    Reload();
}

CClassicEventPage::~CClassicEventPage() = default;

int CClassicEventPage::CurrentType() const
{
    const int row = m_types->currentRow();
    return row >= 0 && row < static_cast<int>(m_typeRows.size()) ? m_typeRows[static_cast<size_t>(row)].first : -1;
}

void CClassicEventPage::Reload()
{
    const int keep = CurrentType();
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::vector<classic::EEventType> types;
    controller->GetAllEventType(types);
    m_typeRows.clear();
    for (const classic::EEventType type : types)
        m_typeRows.emplace_back(type, controller->GetEventCount(type));
    {
        const QSignalBlocker quiet(m_types);
        m_types->clear();
        int row = m_typeRows.empty() ? -1 : 0;
        for (size_t i = 0; i < m_typeRows.size(); ++i) {
            const auto [type, count] = m_typeRows[i];
            QString text = EventName(type);
            // The fastest and slowest rate lists are ranks, not a number of events.
            if (type != EVENT_FASTEST_HR && type != EVENT_SLOWEST_HR)
                text += QString::asprintf("(%d)", count);
            m_types->addItem(text);
            if (type == keep)
                row = static_cast<int>(i);
        }
        m_types->setCurrentRow(row);
    }
    ReloadClassicBrowser(m_pQrs, m_data);
    FillEvents();
}

void CClassicEventPage::FillEvents()
{
    m_shown.clear();
    const int type = CurrentType();
    if (type >= 0)
        CFileCtrlEx::GetInstance()->GetEvent(m_shown, static_cast<classic::EEventType>(type));
    const QSignalBlocker quiet(m_events);
    m_events->clearContents();
    m_events->setRowCount(static_cast<int>(m_shown.size()));
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    for (size_t i = 0; i < m_shown.size(); ++i) {
        const classic::SEvent& event = m_shown[i];
        std::string begin;
        controller->Point2Time(begin, event.Begin, "%H:%M:%S");
        const int row = static_cast<int>(i);
        m_events->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(begin)));
        m_events->setItem(row, 1, new QTableWidgetItem(DurationText(event, m_nRate)));
        m_events->setItem(row, 2, new QTableWidgetItem(QString::number(event.nHeartRate)));
    }
    if (!m_shown.empty()) {
        m_events->selectRow(0);
        m_events->setCurrentCell(0, 0);
        OnEventChosen(0);
    }
}

void CClassicEventPage::OnTypeChosen(int) { FillEvents(); }

void CClassicEventPage::OnEventChosen(int row)
{
    if (row < 0 || row >= static_cast<int>(m_shown.size()) || m_pQrs == nullptr || m_pQrs->Wave() == nullptr)
        return;
    const int begin = std::max(0, m_shown[static_cast<size_t>(row)].Begin);
    m_pQrs->Wave()->JumpToPos(begin, false);
    m_pQrs->m_nPosition = begin;
}

std::vector<classic::SEvent> CClassicEventPage::ChosenEvents() const
{
    std::set<int> rows;
    for (const QModelIndex& index : m_events->selectionModel()->selectedRows())
        rows.insert(index.row());
    if (rows.empty() && m_events->currentRow() >= 0)
        rows.insert(m_events->currentRow());
    std::vector<classic::SEvent> chosen;
    for (const int row : rows)
        if (row >= 0 && row < static_cast<int>(m_shown.size()))
            chosen.push_back(m_shown[static_cast<size_t>(row)]);
    return chosen;
}

void CClassicEventPage::OnTypeCommand(unsigned id)
{
    const int type = CurrentType();
    if (id != ID_CLASSIC_EVENT_TYPE_DELETE || type < 0 || !holter_review::CanEditCase())
        return;
    CFileCtrlEx::GetInstance()->DeleteEvent(std::vector<classic::EEventType>{static_cast<classic::EEventType>(type)});
    // Deleting supraventricular or ventricular events makes their beats normal.
    RenumberSubTemplates();
    Reload();
}

void CClassicEventPage::OnEventCommand(unsigned id)
{
    if (!holter_review::CanEditCase())
        return;
    std::vector<classic::SEvent> chosen = ChosenEvents();
    if (chosen.empty())
        return;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const std::vector<int>& offered = OfferedEventTypes();
    const auto offeredType = [&offered](unsigned first, unsigned command) {
        return command >= first && command < first + offered.size() ? offered[command - first] : -1;
    };
    const EWaveType lead = EventLead(chosen.front());
    if (id == ID_CLASSIC_EVENT_DELETE) {
        controller->DeleteEvent(chosen, lead);
    } else if (id == ID_CLASSIC_EVENT_SEGMENT) {
        std::vector<classic::SSegment> segments;
        for (const classic::SEvent& event : chosen)
            segments.push_back({event.Type, event.Begin, event.End, event.nHeartRate});
        controller->AddSegment(segments);
        controller->OnNotifyUpdate();
    } else if (const int type = offeredType(ID_CLASSIC_EVENT_CHANGE_FIRST, id); type >= 0) {
        if (type == CurrentType())
            return;
        controller->ModifyEvent(chosen, static_cast<classic::EEventType>(type), lead);
    } else if (const int inserted = offeredType(ID_CLASSIC_EVENT_INSERT_FIRST, id); inserted >= 0) {
        for (const classic::SEvent& over : chosen) {
            classic::SEvent event;
            event.Type = static_cast<classic::EEventType>(inserted);
            event.Begin = over.Begin;
            event.End = over.End;
            controller->InsertEvent(event);
        }
    } else {
        return;
    }
    // A type change or deletion of supraventricular or ventricular events makes their beats normal.
    RenumberSubTemplates();
    Reload();
}

void CClassicEventPage::TypeMenu(const QPoint& global)
{
    if (CurrentType() < 0 || !holter_review::CanEditCase())
        return;
    platform::ui::MenuItem remove;
    remove.id = static_cast<int>(ID_CLASSIC_EVENT_TYPE_DELETE);
    remove.text = holter_ui::Text(ID_CLASSIC_EVENT_TYPE_DELETE);
    platform::ui::KitMenu menu;
    menu.SetItems({remove});
    const int chosen = menu.TrackPopupMenu(global, nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnTypeCommand(static_cast<unsigned>(chosen));
}

void CClassicEventPage::EventMenu(const QPoint& global)
{
    if (ChosenEvents().empty() || !holter_review::CanEditCase())
        return;
    const int own = CurrentType();
    platform::ui::MenuItem insert;
    insert.text = holter_ui::Text(IDS_INSERT_EVENT);
    platform::ui::MenuItem change;
    change.text = holter_ui::Text(IDS_CHANGE_EVENT_TYPE);
    const std::vector<int>& offered = OfferedEventTypes();
    for (size_t i = 0; i < offered.size(); ++i) {
        platform::ui::MenuItem item;
        item.text = EventName(offered[i]);
        item.id = static_cast<int>(ID_CLASSIC_EVENT_INSERT_FIRST + i);
        insert.children.push_back(item);
        item.id = static_cast<int>(ID_CLASSIC_EVENT_CHANGE_FIRST + i);
        item.enabled = offered[i] != own;
        change.children.push_back(item);
    }
    platform::ui::MenuItem remove;
    remove.id = static_cast<int>(ID_CLASSIC_EVENT_DELETE);
    remove.text = holter_ui::Text(ID_CLASSIC_EVENT_DELETE);
    platform::ui::MenuItem segment;
    segment.id = static_cast<int>(ID_CLASSIC_EVENT_SEGMENT);
    segment.text = holter_ui::Text(ID_CLASSIC_EVENT_SEGMENT);
    platform::ui::MenuItem separator;
    separator.separator = true;
    platform::ui::KitMenu menu;
    menu.SetItems({insert, change, separator, remove, segment});
    const int chosen = menu.TrackPopupMenu(global, nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnEventCommand(static_cast<unsigned>(chosen));
}

bool CClassicEventPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        const QPoint global = static_cast<QContextMenuEvent*>(event)->globalPos();
        if (watched == m_types->viewport()) {
            TypeMenu(global);
            return true;
        }
        if (watched == m_events->viewport()) {
            EventMenu(global);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CClassicEventPage::LayoutChildren()
{
    const int upper = height() * kEventUpperPercent / 100;
    m_types->setGeometry(0, 0, kEventTypeListWidth, upper);
    m_events->setGeometry(kEventTypeListWidth + kEventGap, 0, std::max(0, width() - kEventTypeListWidth - kEventGap), upper);
    if (m_pQrs != nullptr)
        m_pQrs->setGeometry(0, upper + kEventGap, width(), std::max(0, height() - upper - kEventGap));
}

void CClassicEventPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}
