// The window messages between a beat tile, the beat tile panel, the segment edit dialog and the
// beat-type RR histogram page, and what the tiles of event and segment hosts ask of those hosts.
// A number with several meanings has one name per meaning, each an alias of the same number.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>

#include <cstdint>

namespace holter_templates {

// The beats of a chart selection (WPARAM the list, LPARAM the index to show, -1 meaning 0), and
// a mode-3 tile's release (WPARAM 0, LPARAM the tile index) to its panel's parent.
inline constexpr uint32_t WM_HOLTER_BEATSET_SELECT = 1128;
// The QRS browser's screen mode: 1 normal layout, 0 the browser fills the page.
inline constexpr uint32_t WM_HOLTER_QRS_SCREEN_MODE = 1130;
// Beats taken out of a class: WPARAM const std::vector<int>* (R positions), LPARAM the mode
// (2: the overlay's rubber band).
inline constexpr uint32_t WM_HOLTER_CLASS_BEATS = 1129;
// The overlay's lead changed (posted; LPARAM the lead).
inline constexpr uint32_t WM_HOLTER_LEAD_CHANGED = 1174;
// A tile press (LPARAM 0), drag over (1) or release (2); WPARAM the tile index.
inline constexpr uint32_t WM_HOLTER_TILE_CLICK = 1149;
// Event-strip commands of a tile (WPARAM the tile index, LPARAM 0 or 1); handled by the host.
inline constexpr uint32_t WM_HOLTER_TILE_EVENT_STATE = 1150;
inline constexpr uint32_t WM_HOLTER_TILE_EVENT_RANGE = 1151;
inline constexpr uint32_t WM_HOLTER_TILE_EVENT_SAVE = 1152;
// Delete the selected beats or segments (LPARAM 0, 1, 2).
inline constexpr uint32_t WM_HOLTER_TILE_DELETE = 1155;
inline constexpr uint32_t WM_HOLTER_TILE_CLEAR_SELECTION = 1156;
// A segment tile's event type command (LPARAM the event type); handled by the host.
inline constexpr uint32_t WM_HOLTER_TILE_SEGMENT_TYPE = 1157;
// A segment tile's flag command (LPARAM 1 or 0); handled by the host.
inline constexpr uint32_t WM_HOLTER_TILE_SEGMENT_FLAG = 1158;
// The tile panel changed beats: the histogram is to be computed again.
inline constexpr uint32_t WM_HOLTER_RECOMPUTE = 1189;
// A tile's double-click review ended: beats may have changed.
inline constexpr uint32_t WM_HOLTER_BEATS_EDITED = 1199;
// A tile release, always (WPARAM 0, LPARAM 0); handled by event hosts.
inline constexpr uint32_t WM_HOLTER_TILE_RELEASED = 1207;
// The first-page flag of the histogram page (WPARAM 1 or 0); the same number is the QRS
// browser's speed-and-gain report and the drop-down list's choice.
inline constexpr uint32_t WM_HOLTER_FIRST_PAGE = 1208;
inline constexpr uint32_t WM_HOLTER_LIST_CHOICE = WM_HOLTER_FIRST_PAGE;
// The tile panel's page (WPARAM the current page from 1, LPARAM the page count).
inline constexpr uint32_t WM_HOLTER_PAGE_INFO = 1228;
// Show a beat in the QRS browser (WPARAM its R position).
inline constexpr uint32_t WM_HOLTER_SHOW_BEAT = 1231;
// Relabel the selected beats (WPARAM the beat type).
inline constexpr uint32_t WM_HOLTER_TILE_RELABEL = 1232;
// A command a tile hands on to its panel (WPARAM the command id), numbered as the command
// message of the window system.
inline constexpr uint32_t WM_HOLTER_TILE_COMMAND = 0x0111;

// What a mode-1 tile (an event strip) asks of the event view that hosts it.
class HOLTERVIEW_EXPORT IEventStripHost {
public:
    virtual ~IEventStripHost();
    // Saves the selected events of the view as segments.
    virtual void SaveSelectedEventsAsSegments() = 0;
};

// What a mode-2 tile (a saved segment) asks of the segment panel that hosts it.
class HOLTERVIEW_EXPORT ISegmentStripHost {
public:
    virtual ~ISegmentStripHost();
    // The panel's flag: its menu checks command 39145 while it is set, 39144 otherwise.
    virtual bool SegmentPanelFlag() const = 0;
};

}  // namespace holter_templates
