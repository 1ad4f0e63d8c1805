// What the review pages of the long-term module share: the numbered window messages between a
// review window and its panel or page, the sample-to-time formula of every time report, the
// command ids of the beat and event context menus, and the one edit gate that every engine edit
// of a review page passes.
//
// Messages go through the kit's window messages (platform::ui::SendWindowMessage when the
// original sends, PostWindowMessage when it posts). A number with several meanings has one name
// per meaning, each an alias of the same number.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>

#include <cstdint>

namespace holter_review {

// ---- messages (WM_USER + n, decimal) ----
// The browser's current beat changed; WPARAM its R position.
inline constexpr uint32_t WM_HOLTER_CUR_BEAT = 1125;
// Play reached the last (first) beat it can reach.
inline constexpr uint32_t WM_HOLTER_AUTOPLAY_END = 1138;
// A left double click on the browser.
inline constexpr uint32_t WM_HOLTER_QRS_DBLCLK = 1168;
// Re-apply the display speed and gain...
inline constexpr uint32_t WM_HOLTER_SHOW_SPEED_GAIN = 1208;
// ...and, the same number, the browser's report of a place where no beat was found (WPARAM the
// sample position), sent in report-centre mode.
inline constexpr uint32_t WM_HOLTER_REPORT_POSITION = WM_HOLTER_SHOW_SPEED_GAIN;
// The current event of the single-event strips changed; WPARAM 0 (the browser follows) or 1
// (it stays), LPARAM the event's begin position.
inline constexpr uint32_t WM_HOLTER_CUR_EVENT = 1134;
// The time dialog picked a new date (0, 0) or time (seconds changed?, direction).
inline constexpr uint32_t WM_HOLTER_QRS_JUMP_TIME = 1220;
// An event command of the browser ran; WPARAM the event type.
inline constexpr uint32_t WM_HOLTER_EVENT_INSERTED = 1224;
// The event type list removed a type (WPARAM the type): its review decisions go.
inline constexpr uint32_t WM_HOLTER_CLEAR_EVENT_TYPE = 1223;
// The event edit dialog opened from a strip closed (WPARAM the event type).
inline constexpr uint32_t WM_HOLTER_EVENTS_EDITED = 1225;
// The module closes: the pending review decisions are applied before the send returns.
inline constexpr uint32_t WM_HOLTER_APPLY_REFUSED = 1229;
// The time dialog closed (posted to its panel, which deletes it).
inline constexpr uint32_t WM_HOLTER_TIME_DLG_CLOSED = 1226;
// The panel changed the time the time dialog shows.
inline constexpr uint32_t WM_HOLTER_TIME_DLG_UPDATE = 1227;

// ---- time ----
// Milliseconds of sample p at rate r from the start of the recording:
// (p div r) x 1000 + (p mod r) x 1000 / r, the second term in single precision, truncated.
// A rate of 0 or less gives 0.
HOLTERVIEW_EXPORT int64_t SampleToMs(int64_t position, int rate);

// ---- context-menu commands ----
inline constexpr unsigned ID_RELABEL_FIRST = 35001;        // ..35018: beat type id - 35001
inline constexpr unsigned ID_RELABEL_USER_FIRST = 20750;   // ..20850: user beat type 18 + key
inline constexpr unsigned ID_RELABEL_USER_LAST = 20850;
inline constexpr unsigned ID_FILL_MISSED = 35020;
inline constexpr unsigned ID_DELETE_BEAT = 35035;
inline constexpr unsigned ID_RANGE_START = 35036;
inline constexpr unsigned ID_RANGE_END_INFO = 35037;
inline constexpr unsigned ID_DELETE_BEFORE = 35050;
inline constexpr unsigned ID_DELETE_AFTER = 35051;
inline constexpr unsigned ID_RANGE_RELABEL_FIRST = 35052;  // ..35069
inline constexpr unsigned ID_RANGE_DELETE = 35070;
inline constexpr unsigned ID_PREVIOUS_BEAT = 35072;
inline constexpr unsigned ID_NEXT_BEAT = 35073;
inline constexpr unsigned ID_RANGE_RELABEL_USER_FIRST = 36100;  // ..36200
inline constexpr unsigned ID_RANGE_RELABEL_USER_LAST = 36200;
inline constexpr unsigned ID_INSERT_EVENT_FIRST = 36201;   // ..36246, table of the event types
inline constexpr unsigned ID_INSERT_EVENT_LAST = 36246;
inline constexpr unsigned ID_INSERT_ST = 36215;            // ST elevation / depression via the dialog
inline constexpr unsigned ID_INSERT_ST_DEPRESSION = 36216; // handled like 36215, no menu entry
inline constexpr unsigned ID_INSERT_USER_EVENT_FIRST = 6050;  // ..6150: user event type 200 + key
inline constexpr unsigned ID_INSERT_USER_EVENT_LAST = 6150;
inline constexpr unsigned ID_ERASE_REGION = 39050;

inline constexpr int kBuiltInBeatTypes = 18;
inline constexpr int kUserBeatTypeFirst = 18;
inline constexpr int kUserEventTypeFirst = 200;

// The answer of the command-to-type maps of the review pages for an id outside their ranges;
// the same -1 as the settings' menu-id maps (CHolterGlobalParamSingleton::kNoTypeOfId).
inline constexpr int kNoCommandType = -1;

// Beat type of a relabel command (35001..35018, 20750..20850); kNoCommandType for other ids.
HOLTERVIEW_EXPORT int RelabelTypeFromCommand(unsigned id);
// Beat type of a marked-range relabel command (35052..35069, 36100..36200); kNoCommandType for
// other ids.
HOLTERVIEW_EXPORT int RangeRelabelTypeFromCommand(unsigned id);
// Event type of an insert command (36201..36246 through the event table, 6050..6150 user types);
// kNoCommandType for other ids.
HOLTERVIEW_EXPORT int InsertEventTypeFromCommand(unsigned id);

// The 46 built-in event types in the order the review lists offer them (segment names, page
// scan): 1-5, 10-16, 20, 21, 30, 31, 40, 41, 50, 51, 60-66, 70, 71, 80-83, 100-104, 110-112,
// 120-124.
inline constexpr int kBuiltInEventTypes[] = {1,  2,  3,  4,  5,  10, 11, 12, 13, 14,  15,  16,  20,  21,  30,  31,
                                             40, 41, 50, 51, 60, 61, 62, 63, 64, 65,  66,  70,  71,  80,  81,  82,
                                             83, 100, 101, 102, 103, 104, 110, 111, 112, 120, 121, 122, 123, 124};

// ---- the edit gate ----
// Whether the open case may be edited from a review page: its client type is not 0 (a case
// opened for viewing only). Every engine edit of a review page asks first.
HOLTERVIEW_EXPORT bool CanEditCase();

}  // namespace holter_review
