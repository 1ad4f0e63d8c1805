// The window messages between the template page and its children: the template list, the tile
// panel with its tiles, the overlay and the QRS browser. The current beat (1125) is the review's
// own message (HolterPageParts/ReviewCommon.h), its LPARAM naming the sender; the lead change (1174)
// is the overlay's (TileMessages.h).
#pragma once

#include <HolterPageParts/TileMessages.h>

#include <cstdint>

namespace holter_templates {

// The template list's choice: WPARAM 0, LPARAM the template type (-1 all templates).
inline constexpr uint32_t WM_HOLTER_TEMPLATE_FILTER = 1127;
// A tile became the active one: WPARAM its lead, LPARAM 1.
inline constexpr uint32_t WM_HOLTER_LEAD_SELECT = 1213;

// Senders of the current beat (LPARAM of message 1125).
inline constexpr intptr_t CUR_BEAT_FROM_BROWSER = 0;
inline constexpr intptr_t CUR_BEAT_FROM_TILE = 1;
inline constexpr intptr_t CUR_BEAT_FROM_OVERLAY = 2;

}  // namespace holter_templates
