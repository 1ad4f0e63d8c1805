// The key table of the tiles (which keys give which command, and in which languages there is a
// table at all) and the arrows' neighbour rule of a three-row grid filled column by column.
#include <HolterPageParts/TileKeys.h>

#include <gtest/gtest.h>

using namespace holter_templates;

namespace {

// Runs TileKeyCommand once per row and compares the command it returns. A key gives a command only
// when both conditions hold: the language has a table, and no modifier is held apart from the
// keypad flag. Page Down with the keypad flag in Chinese still gives ID_TILE_KEY_PAGE_DOWN, while
// the same key with no modifier in Italian gives 0.
TEST(TileKeys, TableExistsOnlyForItsLanguagesAndPlainKeys)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        ELanguage language;
        // The result 0 means that the key gives no tile command.
        unsigned command;
    };
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, LANGUAGE_CHINESE, ID_TILE_KEY_UP},
        {Qt::Key_Down, Qt::NoModifier, LANGUAGE_ENGLISH, ID_TILE_KEY_DOWN},
        {Qt::Key_Left, Qt::NoModifier, LANGUAGE_GERMAN, ID_TILE_KEY_LEFT},
        {Qt::Key_Right, Qt::NoModifier, LANGUAGE_CZECH, ID_TILE_KEY_RIGHT},
        {Qt::Key_PageUp, Qt::NoModifier, LANGUAGE_TURKISH, ID_TILE_KEY_PAGE_UP},
        {Qt::Key_PageDown, Qt::KeypadModifier, LANGUAGE_CHINESE, ID_TILE_KEY_PAGE_DOWN},
        // No table: the keys give nothing.
        {Qt::Key_PageDown, Qt::NoModifier, LANGUAGE_ITALIAN, 0},
        {Qt::Key_Up, Qt::NoModifier, static_cast<ELanguage>(3), 0},
        {Qt::Key_Up, Qt::NoModifier, LANGUAGE_UNREAD, 0},
        // Held modifiers and other keys give nothing.
        {Qt::Key_Left, Qt::ShiftModifier, LANGUAGE_CHINESE, 0},
        {Qt::Key_PageDown, Qt::ControlModifier, LANGUAGE_ENGLISH, 0},
        {Qt::Key_Home, Qt::NoModifier, LANGUAGE_CHINESE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileKeyCommand(c.key, c.modifiers, c.language), c.command)
            << "key " << c.key << " language " << c.language;
}

TEST(TileKeys, ArrowsMoveToTheNeighbourAndAcrossPages)
{
    // Three columns of three rows (tile k in column k / 3, row k % 3), nine tiles a page.
    struct Case {
        const char* what;
        unsigned command;
        // The tile is an index within its page, while beats counts the whole list. A page holds
        // the smaller of 9 and beats - 9 * page: with 20 beats, page 2 holds two, so its tile 4 is
        // empty.
        int tile, page, beats;
        // A target of -1 means that the step names no tile. It can come with a page step of 1, and
        // then the page still turns; with a page step of 0 nothing moves.
        int pageStep, target;
    };
    // In the "rightmost that has a beat" row, page 2 of 23 beats holds tiles 0 to 4. Left from
    // tile 2 (column 0, row 2) looks along row 1, which is tiles 1, 4 and 7; 7 is empty, so the
    // step lands on 4.
    const Case cases[] = {
        {"up inside a column", ID_TILE_KEY_UP, 4, 0, 20, 0, 3},
        {"up from the top row goes to the bottom of the column a page back", ID_TILE_KEY_UP, 3, 1, 20, -1, 5},
        {"up from the top row of the first page", ID_TILE_KEY_UP, 3, 0, 20, 0, -1},
        {"down inside a column", ID_TILE_KEY_DOWN, 3, 0, 20, 0, 4},
        {"down to a tile without a beat", ID_TILE_KEY_DOWN, 0, 0, 1, 0, -1},
        {"down from the bottom row goes to the top of the column a page on", ID_TILE_KEY_DOWN, 5, 0, 20, 1, 3},
        {"down from the bottom row onto a shorter page's empty tile", ID_TILE_KEY_DOWN, 8, 1, 20, 1, -1},
        {"down from the bottom row of the last page", ID_TILE_KEY_DOWN, 2, 2, 21, 0, -1},
        {"left inside a row", ID_TILE_KEY_LEFT, 7, 0, 20, 0, 4},
        {"left from the first column takes the row above's rightmost tile", ID_TILE_KEY_LEFT, 2, 0, 20, 0, 7},
        {"... the rightmost that has a beat", ID_TILE_KEY_LEFT, 2, 2, 23, 0, 4},
        {"left from the first tile goes to the last tile a page back", ID_TILE_KEY_LEFT, 0, 1, 20, -1, 8},
        {"left from the first tile of the first page", ID_TILE_KEY_LEFT, 0, 0, 20, 0, -1},
        {"right inside a row", ID_TILE_KEY_RIGHT, 1, 0, 20, 0, 4},
        {"right from the last column takes the next row's first tile", ID_TILE_KEY_RIGHT, 6, 0, 20, 0, 1},
        {"right from the last tile of a 7-beat page", ID_TILE_KEY_RIGHT, 6, 0, 7, 0, 1},
        {"right onto a tile without a beat wraps too", ID_TILE_KEY_RIGHT, 3, 0, 5, 0, 1},
        {"right from the bottom row pages on; the page move picks the tile", ID_TILE_KEY_RIGHT, 8, 0, 20, 1, -1},
        {"right from the bottom row without a right neighbour on the last page", ID_TILE_KEY_RIGHT, 2, 2, 21, 0, -1},
        {"right to the next row's first tile, which has no beat", ID_TILE_KEY_RIGHT, 0, 0, 1, 0, -1},
        {"a tile without a beat does not move", ID_TILE_KEY_UP, 4, 2, 20, 0, -1},
        {"a page command is no arrow", ID_TILE_KEY_PAGE_DOWN, 0, 0, 20, 0, -1},
    };
    for (const Case& c : cases) {
        const STileKeyStep step = TileKeyStep(c.command, c.tile, c.page, c.beats, 3, 3);
        // Page step and tile are checked separately, because a tile of -1 alone does not tell
        // whether the page turns.
        EXPECT_EQ(step.pageStep, c.pageStep) << c.what;
        EXPECT_EQ(step.tile, c.target) << c.what;
    }
}

}  // namespace
