// Bar patterns of the two symbologies the records and reports print.
#include <Barcode/BarcodePatterns.h>

namespace barcode {

namespace {

// Module widths (bar, space, bar, space, bar, space) of the Code 128 symbols 0..105; the
// stop symbol 106 has a seventh, final bar.
constexpr const char* kCode128Widths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Expands one table row into modules, switching colour after each width and starting with a bar:
// value 0, "212222", becomes 11011001100. Six widths end in a space, so the next symbol can open
// with its bar; the stop row's seventh width closes the pattern with a bar. The value indexes the
// table unchecked and must lie in 0..106.
void AppendSymbol(std::string& bars, int value)
{
    bool bar = true;
    for (const char* w = kCode128Widths[value]; *w; ++w) {
        bars.append(static_cast<std::size_t>(*w - '0'), bar ? '1' : '0');
        bar = !bar;
    }
}

}  // namespace

bool Code128Pattern(std::string_view text, std::string& bars)
{
    // The whole text is checked before bars is cleared, which leaves the caller's string untouched
    // on failure and keeps each character value below within 0..95.
    for (unsigned char c : text)
        if (c < 32 || c > 127) return false;
    constexpr int kStartB = 104;
    constexpr int kStop = 106;
    bars.clear();
    AppendSymbol(bars, kStartB);
    int sum = kStartB;
    int position = 1;
    for (unsigned char c : text) {
        const int value = c - 32;
        AppendSymbol(bars, value);
        // The start value counts once and each character is weighted by its position, counted from
        // 1. For "A" the value is 33, the sum 104 + 1 * 33 = 137 and the check symbol 137 % 103 =
        // 34.
        sum += position++ * value;
    }
    AppendSymbol(bars, sum % 103);
    AppendSymbol(bars, kStop);
    return true;
}

namespace {

// Code 39: per character its nine elements (bar, space, ... bar), a set bit (from the highest of
// nine) marks a wide element; three of the nine are wide.
struct Code39Symbol {
    char c;
    // '0' has 0x034, binary 000110100: elements 3, 4 and 6 (counted from 0) are wide, giving
    // 101000111011101.
    unsigned short wide;
};
constexpr Code39Symbol kCode39[] = {
    {'0', 0x034}, {'1', 0x121}, {'2', 0x061}, {'3', 0x160}, {'4', 0x031}, {'5', 0x130}, {'6', 0x070},
    {'7', 0x025}, {'8', 0x124}, {'9', 0x064}, {'A', 0x109}, {'B', 0x049}, {'C', 0x148}, {'D', 0x019},
    {'E', 0x118}, {'F', 0x058}, {'G', 0x00D}, {'H', 0x10C}, {'I', 0x04C}, {'J', 0x01C}, {'K', 0x103},
    {'L', 0x043}, {'M', 0x142}, {'N', 0x013}, {'O', 0x112}, {'P', 0x052}, {'Q', 0x007}, {'R', 0x106},
    {'S', 0x046}, {'T', 0x016}, {'U', 0x181}, {'V', 0x0C1}, {'W', 0x1C0}, {'X', 0x091}, {'Y', 0x190},
    {'Z', 0x0D0}, {'-', 0x085}, {'.', 0x184}, {' ', 0x0C4}, {'$', 0x0A8}, {'/', 0x0A2}, {'+', 0x08A},
    {'%', 0x02A}, {'*', 0x094}};

// Returns a pointer into the constant table, or null for a character without a symbol, such as a
// lower-case letter.
const Code39Symbol* FindCode39(char c)
{
    for (const Code39Symbol& s : kCode39)
        if (s.c == c) return &s;
    return nullptr;
}

void AppendCode39(std::string& bars, const Code39Symbol& symbol)
{
    for (int element = 0; element < 9; ++element) {
        const bool wide = (symbol.wide >> (8 - element)) & 1u;
        bars.append(wide ? kCode39Wide : 1, element % 2 == 0 ? '1' : '0');
    }
}

}  // namespace

bool Code39Pattern(std::string_view text, std::string& bars)
{
    // '*' has a table entry but is refused in the text, because it delimits the barcode and would
    // read as its end. Passing this loop is also what allows the unchecked dereference of
    // FindCode39 below.
    for (char c : text)
        if (c == '*' || !FindCode39(c)) return false;
    const Code39Symbol& startStop = *FindCode39('*');
    bars.clear();
    AppendCode39(bars, startStop);
    for (char c : text) {
        bars.push_back('0');  // narrow gap between characters
        AppendCode39(bars, *FindCode39(c));
    }
    // The stop character needs a gap before it too. With 15 modules per symbol, "A" comes to 3 *
    // 15 + 2 = 47 modules.
    bars.push_back('0');
    AppendCode39(bars, startStop);
    return true;
}

}  // namespace barcode
