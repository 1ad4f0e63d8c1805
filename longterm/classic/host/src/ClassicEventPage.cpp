/*
 * Lists the case's events by type, shows the events of the current type as strips and carries out
 * the edits chosen from two context menus. Reload reads the types and their counts, then
 * FillStrips reads the events into m_shown, whose order ties a strip's row to its event. The menus
 * turn a choice into a command id, and the command handlers change the data through the shared
 * controller. After an edit the sub-templates are renumbered before the page reads everything
 * again.
 */
#include <VelmoraEcgLab/ClassicEventPage.h>

#include <VelmoraEcgLab/ClassicReviewPages.h>

#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <HolterPageParts/ReviewCommon.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/ConvertString.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/Menu.h>

#include <QListWidget>
#include <QTableWidget>

using classichost::CClassicEventPage;

namespace {

constexpr unsigned IDS_INSERT_EVENT = 42498;
constexpr unsigned IDS_CHANGE_EVENT_TYPE = 42499;

// The lead an event's edits name: an ST episode's own, otherwise the first.
EWaveType EventLead(const classic::SEvent& event)
{
    return static_cast<EWaveType>(event.Channel >= 0 ? event.Channel : 0);
}

}  // namespace

// The position of a type in this list is also its offset in the insert and change command ranges,
// so StripMenu and OnEventCommand must both use this same list. Each range needs as many free ids
// as the list has entries.
const std::vector<int>& CClassicEventPage::OfferedEventTypes()
{
    // ST episodes are made on the ST page (their lead and level come from its editor).
    static const std::vector<int> types{1,  2,  3,  4,  5,  10, 11, 12, 13, 14, 15, 16, 20, 40, 41, 50,
                                        51, 60, 61, 62, 63, 70, 71, 80, 81, 82, 83, 90, 100};
    return types;
}

CClassicEventPage::CClassicEventPage(QWidget* parent) : CClassicStripListPage(parent) { Reload(); }

CClassicEventPage::~CClassicEventPage() = default;

void CClassicEventPage::Reload()
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::vector<classic::EEventType> types;
    controller->GetAllEventType(types);
    std::vector<std::pair<int, int>> rows;
    for (const classic::EEventType type : types)
        rows.emplace_back(type, controller->GetEventCount(type));
    // The type rows are set before FillStrips runs, because it asks for the current type.
    SetTypeRows(std::move(rows), [](int type, int count) {
        QString text = ClassicEventName(type);
        // The fastest and slowest rate lists are ranks, not a number of events.
        if (type != EVENT_FASTEST_HR && type != EVENT_SLOWEST_HR)
            text += QString::asprintf("(%d)", count);
        return text;
    });
    ReloadBrowser();
    FillStrips();
}

void CClassicEventPage::FillStrips()
{
    // Cleared first, so that with no current type the strips become empty instead of keeping the
    // old events.
    m_shown.clear();
    const int type = CurrentType();
    if (type >= 0)
        CFileCtrlEx::GetInstance()->GetEvent(m_shown, static_cast<classic::EEventType>(type));
    // One strip for each event and in the same order, which lets ChosenEvents use a strip's row as
    // an index into m_shown.
    std::vector<SStrip> strips;
    for (const classic::SEvent& event : m_shown)
        strips.push_back({event.Begin, event.End, event.nHeartRate});
    SetStrips(strips);
}

std::vector<classic::SEvent> CClassicEventPage::ChosenEvents() const
{
    std::vector<classic::SEvent> chosen;
    // Rows outside m_shown are skipped: with three events, row 5 adds nothing.
    for (const int row : ChosenRows())
        if (row >= 0 && row < static_cast<int>(m_shown.size()))
            chosen.push_back(m_shown[static_cast<size_t>(row)]);
    return chosen;
}

void CClassicEventPage::OnTypeCommand(unsigned id)
{
    const int type = CurrentType();
    // The right to edit is checked here as well as in TypeMenu, since the command may arrive
    // without the menu.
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
    // These are copies, so they stay valid when Reload refills m_shown.
    std::vector<classic::SEvent> chosen = ChosenEvents();
    if (chosen.empty())
        return;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const std::vector<int>& offered = OfferedEventTypes();
    // Turns a command id back into an event type: the first id of a range plus 2 gives the third
    // entry, type 3. An id outside the range gives -1, which lets the branches below try one range
    // after the other.
    const auto offeredType = [&offered](unsigned first, unsigned command) {
        return command >= first && command < first + offered.size() ? offered[command - first] : -1;
    };
    // The lead of the first chosen event stands for the whole selection in the delete and change
    // calls.
    const EWaveType lead = EventLead(chosen.front());
    if (id == ID_CLASSIC_EVENT_DELETE) {
        controller->DeleteEvent(chosen, lead);
    } else if (id == ID_CLASSIC_EVENT_SEGMENT) {
        // The chosen events stay as they are; only their type, span and heart rate go into new
        // segments.
        std::vector<classic::SSegment> segments;
        for (const classic::SEvent& event : chosen)
            segments.push_back({event.Type, event.Begin, event.End, event.nHeartRate});
        controller->AddSegment(segments);
        controller->OnNotifyUpdate();
    } else if (const int type = offeredType(ID_CLASSIC_EVENT_CHANGE_FIRST, id); type >= 0) {
        // Changing to the type already shown would alter nothing, so it leaves before the
        // renumbering and the reload.
        if (type == CurrentType())
            return;
        controller->ModifyEvent(chosen, static_cast<classic::EEventType>(type), lead);
    } else if (const int inserted = offeredType(ID_CLASSIC_EVENT_INSERT_FIRST, id); inserted >= 0) {
        // Each chosen event lends only its span to the new one; the other fields keep their
        // defaults.
        for (const classic::SEvent& over : chosen) {
            classic::SEvent event;
            event.Type = static_cast<classic::EEventType>(inserted);
            event.Begin = over.Begin;
            event.End = over.End;
            controller->InsertEvent(event);
        }
    } else {
        // An unknown command leaves the data and the page untouched.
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
    // The menu hands back the chosen id instead of sending it, and only a positive id is acted on,
    // so closing the menu does nothing.
    const int chosen = menu.TrackPopupMenu(global, nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnTypeCommand(static_cast<unsigned>(chosen));
}

void CClassicEventPage::StripMenu(const QPoint& global)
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
        item.text = ClassicEventName(offered[i]);
        // The entry is added to the insert list before its id and enabled state change, so the
        // type already shown can still be inserted but not picked as a change.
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
