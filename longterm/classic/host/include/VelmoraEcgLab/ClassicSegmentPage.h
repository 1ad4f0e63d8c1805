// CClassicSegmentPage: the saved-segment page of the older review module (module 5 of the module
// window while the module's window is up). The type list names every event type the data
// controller has saved strips of, with their number; the strip list the chosen type's segments
// (GetSegment) with start time, duration and heart rate; the beat browser below shows the chosen
// strip. The strip list's menu deletes the chosen segments (DeleteSegment) or files them under
// another type (ModifySegment), each through the controller (the case is marked changed); the
// report prints the saved segments. Edits pass the case's edit gate.
#pragma once

#include <VelmoraEcgLab/ClassicStripListPage.h>
#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <VelmoraDrawWave/ClassicRecords.h>

#include <vector>

namespace classichost {

// Menu commands of the segment page; a type change carries an index into the event types the
// event page offers (CClassicEventPage::OfferedEventTypes).
inline constexpr unsigned ID_CLASSIC_SEGMENT_DELETE = 39139;
inline constexpr unsigned ID_CLASSIC_SEGMENT_TYPE_FIRST = 36401;

class VELMORAECGLAB_EXPORT CClassicSegmentPage final : public CClassicStripListPage {
    Q_OBJECT

public:
    explicit CClassicSegmentPage(QWidget* parent = nullptr);
    ~CClassicSegmentPage() override;

    void Reload() override;

    // The segments of the chosen type in list order.
    const std::vector<classic::SSegment>& Segments() const { return m_shown; }
    // The strip list's menu commands on the chosen segments.
    void OnSegmentCommand(unsigned id);

protected:
    void FillStrips() override;
    void TypeMenu(const QPoint&) override {}
    void StripMenu(const QPoint& global) override;

private:
    std::vector<classic::SSegment> m_shown;
};

}  // namespace classichost
