// CClassicEventPage: the event page of the older review module (module 3 of the module window
// while the module's window is up). The event-type list (left) names every type the data
// controller has events of, with their number (GetAllEventType, GetEventCount); the event list
// (right) the events of the chosen type (GetEvent) with start time, duration and heart rate; the
// beat browser below shows the strip at the chosen event's start.
//
// Edits, each through the controller's operation (they mark the case changed): the type list's
// menu deletes every event of its type (DeleteEvent by types); the event list's menu inserts an
// event of another type over the chosen event's range (InsertEvent), changes the chosen events'
// type (ModifyEvent), deletes them (DeleteEvent by records) or saves their strips as segments
// (AddSegment). Edits pass the case's edit gate.
#pragma once

#include <VelmoraEcgLab/ClassicStripListPage.h>
#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <VelmoraDrawWave/ClassicRecords.h>

#include <vector>

namespace classichost {

// Menu commands of the event page. Insertion and type change carry an index into the event
// types the page offers (OfferedEventTypes).
inline constexpr unsigned ID_CLASSIC_EVENT_INSERT_FIRST = 36201;
inline constexpr unsigned ID_CLASSIC_EVENT_CHANGE_FIRST = 36301;
inline constexpr unsigned ID_CLASSIC_EVENT_DELETE = 42503;
inline constexpr unsigned ID_CLASSIC_EVENT_SEGMENT = 4026;
inline constexpr unsigned ID_CLASSIC_EVENT_TYPE_DELETE = 34526;

class VELMORAECGLAB_EXPORT CClassicEventPage final : public CClassicStripListPage {
    Q_OBJECT

public:
    explicit CClassicEventPage(QWidget* parent = nullptr);
    ~CClassicEventPage() override;

    // The event types an insertion or a type change may choose (the older build's types).
    static const std::vector<int>& OfferedEventTypes();

    void Reload() override;

    // The event list, and the events of the chosen type in list order.
    QTableWidget* EventList() const { return StripList(); }
    const std::vector<classic::SEvent>& Events() const { return m_shown; }

    // The type list's menu command (ID_CLASSIC_EVENT_TYPE_DELETE) on the chosen type.
    void OnTypeCommand(unsigned id);
    // The event list's menu commands on the chosen events.
    void OnEventCommand(unsigned id);

protected:
    void FillStrips() override;
    void TypeMenu(const QPoint& global) override;
    void StripMenu(const QPoint& global) override;

private:
    std::vector<classic::SEvent> ChosenEvents() const;

    std::vector<classic::SEvent> m_shown;
};

}  // namespace classichost
