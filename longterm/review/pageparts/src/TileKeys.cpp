/*
 * Turns arrow and page keys into tile commands, and works out where an arrow command leads on a
 * paged grid of beats. TileKeyCommand does the first step and TileKeyStep the second; neither
 * keeps state, so the caller passes the current page, tile and layout each time. Tiles are
 * numbered down the columns: with 3 rows, tile 4 is column 1, row 1.
 */
#include <HolterPageParts/TileKeys.h>

#include <algorithm>

namespace holter_templates {

bool TileKeysLoaded(ELanguage language)
{
    switch (language) {
    case LANGUAGE_CHINESE:
    case LANGUAGE_ENGLISH:
    case LANGUAGE_GERMAN:
    case LANGUAGE_CZECH:
    case LANGUAGE_TURKISH:
        return true;
    default:
        return false;
    }
}

unsigned TileKeyCommand(int key, Qt::KeyboardModifiers modifiers, ELanguage language)
{
    // The keypad flag comes with arrows and page keys on some keyboards; it changes nothing.
    if (!TileKeysLoaded(language) || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return 0;
    switch (key) {
    case Qt::Key_Up:
        return ID_TILE_KEY_UP;
    case Qt::Key_Down:
        return ID_TILE_KEY_DOWN;
    case Qt::Key_Left:
        return ID_TILE_KEY_LEFT;
    case Qt::Key_Right:
        return ID_TILE_KEY_RIGHT;
    case Qt::Key_PageUp:
        return ID_TILE_KEY_PAGE_UP;
    case Qt::Key_PageDown:
        return ID_TILE_KEY_PAGE_DOWN;
    default:
        return 0;
    }
}

// The result pairs a page change (-1, 0 or 1) with the tile to go to on that page, or -1 when no
// beat lies there. Page commands reach the default and give the empty step.
STileKeyStep TileKeyStep(unsigned command, int tile, int page, int beatCount, int columns, int rows)
{
    const int perPage = columns * rows;
    if (perPage <= 0 || page < 0 || tile < 0 || tile >= perPage || beatCount <= 0)
        return {};
    const int lastPage = (beatCount - 1) / perPage;
    // Tiles with a beat on page p: every earlier page is full.
    const auto filled = [&](int p) { return std::clamp(beatCount - p * perPage, 0, perPage); };
    // This also rejects a page past the last: 17 beats at 12 a page fill 12, 5, then 0 tiles.
    if (tile >= filled(page))
        return {};
    const int column = tile / rows, row = tile % rows;
    const auto on = [&](int step, int target) {
        return STileKeyStep{step, target >= 0 && target < filled(page + step) ? target : -1};
    };
    switch (command) {
    case ID_TILE_KEY_UP:
        if (row > 0)
            return on(0, tile - 1);
        return page > 0 ? on(-1, column * rows + rows - 1) : STileKeyStep{};
    case ID_TILE_KEY_DOWN:
        if (row + 1 < rows)
            return on(0, tile + 1);
        return page < lastPage ? on(1, column * rows) : STileKeyStep{};
    case ID_TILE_KEY_LEFT:
        if (column > 0)
            return on(0, tile - rows);
        if (row > 0) {
            // The rightmost tile of the row above that has a beat.
            int target = (columns - 1) * rows + row - 1;
            // With 4 columns, 3 rows and 5 beats, left from tile 2 starts at 10 and passes 7 to
            // reach 4. Column 0 ends the search, since the tile above the current one has a beat.
            while (target >= rows && target >= filled(page))
                target -= rows;
            return on(0, target);
        }
        return page > 0 ? on(-1, perPage - 1) : STileKeyStep{};
    case ID_TILE_KEY_RIGHT:
        if (column + 1 < columns && tile + rows < filled(page))
            return on(0, tile + rows);
        if (row + 1 < rows)
            return on(0, row + 1);
        // Unlike down, which aims at the top of the same column, this turns the page without
        // naming a tile.
        return page < lastPage ? STileKeyStep{1, -1} : STileKeyStep{};
    default:
        return {};
    }
}

}  // namespace holter_templates
