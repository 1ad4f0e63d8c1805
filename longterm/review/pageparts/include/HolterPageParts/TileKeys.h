// The keys of the beat tiles and of the beat tile view: the key table that turns arrow and page
// keys into the tile commands 30002..30007, and the neighbour rule of the tile view's arrows.
//
// The table exists only for the languages whose resource library carries it (Chinese, English,
// German, Czech, Turkish); in the other languages the keys produce no command at all.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>

#include <HolterBase/EnvSettings.h>

#include <Qt>

namespace holter_templates {

inline constexpr unsigned ID_TILE_KEY_UP = 30002;
inline constexpr unsigned ID_TILE_KEY_DOWN = 30003;
inline constexpr unsigned ID_TILE_KEY_LEFT = 30004;
inline constexpr unsigned ID_TILE_KEY_RIGHT = 30005;
inline constexpr unsigned ID_TILE_KEY_PAGE_UP = 30006;
inline constexpr unsigned ID_TILE_KEY_PAGE_DOWN = 30007;

// Whether `language` has the key table.
HOLTERVIEW_EXPORT bool TileKeysLoaded(ELanguage language);

// The command of `key` pressed with `modifiers` in `language`; 0 when the key has none. Arrows
// give 30002 (up), 30003 (down), 30004 (left), 30005 (right); Page Up 30006, Page Down 30007;
// keys held with Shift, Ctrl or Alt give none.
HOLTERVIEW_EXPORT unsigned TileKeyCommand(int key, Qt::KeyboardModifiers modifiers, ELanguage language);

// Where an arrow moves the one selected tile of a grid filled column by column (tile k in column
// k / rows, row k % rows), `beatCount` beats over pages of columns x rows tiles.
struct STileKeyStep {
    int pageStep = 0;  // -1 one page back, +1 one page forward, 0 stay
    int tile = -1;     // the tile to press on the page reached; -1 none
};

// The step of arrow `command` (30002..30005) from `tile` on `page`. Leaving the page by the top
// row (up) or the first tile (left) goes to the previous page, not from the first; leaving it by
// the bottom row (down, right) goes to the next page, not from the last. A target that lies
// beyond the beats of its page is no target; a page move right selects the new page's first tile
// by itself. Other commands and positions outside the grid give no step.
HOLTERVIEW_EXPORT STileKeyStep TileKeyStep(unsigned command, int tile, int page, int beatCount, int columns,
                                           int rows);

}  // namespace holter_templates
