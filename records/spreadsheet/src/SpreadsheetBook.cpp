/*
 * Holds a workbook in memory as sheets of sparsely stored cells and writes it out in one go, as
 * xlsx through libxlsxwriter or as CSV. The cell, range and column setters check their position
 * first, return false without changing anything when it lies outside the sheet, and otherwise work
 * on the current sheet, which is created on demand. Rows and columns count from 1 here and are
 * turned into the library's 0-based ones at its calls. Nothing reaches the disk before SaveAs,
 * which picks the writer by the file's ending: the xlsx writer takes all sheets with their styles,
 * the CSV writer just the values of the current one.
 */
#include <SpreadsheetBook/SpreadsheetBook.h>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <set>

namespace sheetbook {

namespace fs = std::filesystem;

namespace {

// The limits of a sheet.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

bool InSheet(int row, int column)
{
    return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

// Both corners must lie in the sheet and be in order, so a range given from bottom to top is
// refused rather than swapped. Loops over an accepted range therefore visit at least one cell.
bool InSheet(const SheetRange& r)
{
    return InSheet(r.firstRow, r.firstColumn) && InSheet(r.lastRow, r.lastColumn) && r.firstRow <= r.lastRow &&
           r.firstColumn <= r.lastColumn;
}

// The default 56-colour palette, index 1 first.
constexpr std::array<int, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The line style decides just between border and no border; the thickness comes from the weight
// alone, and a weight not listed here gives a thin line.
uint8_t BorderOf(int lineStyle, int weight)
{
    if (lineStyle == kLineNone)
        return LXW_BORDER_NONE;
    switch (weight) {
    case kWeightHairline:
        return LXW_BORDER_HAIR;
    case kWeightMedium:
        return LXW_BORDER_MEDIUM;
    case kWeightThick:
        return LXW_BORDER_THICK;
    default:
        return LXW_BORDER_THIN;
    }
}

// std::to_chars writes the shortest text that reads back as the same double, with a point as
// decimal sign whatever the locale, so 0.1 gives "0.1". It adds no NUL, hence the string is built
// up to result.ptr; 32 characters hold any double in this form.
std::string NumberText(double number)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// A field of comma-separated text, quoted when it holds a comma, a quote or a line break.
void WriteCsvField(std::ostream& out, const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out << text;
        return;
    }
    out << '"';
    for (char c : text) {
        // A quote inside a quoted field is doubled: a"b is written as "a""b".
        if (c == '"')
            out << '"';
        out << c;
    }
    out << '"';
}

}  // namespace

SheetFileFormat SheetFileFormatFor(const fs::path& path)
{
    std::string ending = path.extension().string();
    // Lowers ASCII letters alone, independent of the locale, so "LIST.CSV" counts as CSV. Any
    // other ending, or none, means xlsx.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return ending == ".csv" ? SheetFileFormat::Csv : SheetFileFormat::Xlsx;
}

// Bijective base 26: there is no zero digit, so 1 is taken off before each division. Column 28
// gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A", together "AB"; column 26 gives "Z" and ends, as
// 25 / 26 is 0. Zero or a negative column gives an empty name.
std::string SheetColumnName(int column)
{
    std::string name;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

// Gives the colour as 0xRRGGBB, or -1 for an index outside 1 to 56. The setters use the -1 as
// their validity check, so index 0, their "no colour", has to be let through before asking here.
int SheetPaletteColour(int colorIndex)
{
    if (colorIndex < 1 || colorIndex > static_cast<int>(kPalette.size()))
        return -1;
    return kPalette[static_cast<std::size_t>(colorIndex - 1)];
}

void CSpreadsheetBook::OpenWorkbook(const fs::path&)
{
    sheets_.clear();
    // The index has to go back to 0 together with the clearing, since Current and CurrentSheet use
    // it unchecked as soon as a sheet exists.
    current_ = 0;
}

// Adds a first sheet when there is none, so setters work on a fresh book. They call it after their
// checks, so that a refused call leaves no sheet behind.
CSpreadsheetBook::Sheet& CSpreadsheetBook::Current()
{
    if (sheets_.empty())
        AddSheet();
    return sheets_[current_];
}

const CSpreadsheetBook::Sheet* CSpreadsheetBook::CurrentSheet() const
{
    return sheets_.empty() ? nullptr : &sheets_[current_];
}

void CSpreadsheetBook::SelectSheet(const std::string& name)
{
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        if (sheets_[i].name == name) {
            current_ = i;
            return;
        }
    }
    // AddSheet makes the new sheet the current one, so the rename hits the sheet just added and
    // not an existing one.
    AddSheet();
    sheets_[current_].name = name;
}

std::string CSpreadsheetBook::AddSheet()
{
    std::string name;
    // Takes the lowest free number, not the sheet count: with "Sheet1" and "Sheet3" present the
    // new one is "Sheet2". The search ends because the sheets can occupy just finitely many names.
    for (int n = 1;; ++n) {
        name = "Sheet" + std::to_string(n);
        if (std::none_of(sheets_.begin(), sheets_.end(), [&](const Sheet& s) { return s.name == name; }))
            break;
    }
    sheets_.push_back(Sheet{.name = name});
    current_ = sheets_.size() - 1;
    return name;
}

bool CSpreadsheetBook::SetCellText(int row, int column, const std::string& text)
{
    if (!InSheet(row, column))
        return false;
    // The index operator creates the cell when it is absent; an existing one keeps its style, so
    // values and formats may be set in either order.
    Cell& cell = Current().cells[{row, column}];
    cell.text = text;
    cell.isNumber = false;
    // An empty text counts as a value too: it widens the area SaveCsv writes, whereas a cell that
    // merely has a style does not.
    cell.hasValue = true;
    return true;
}

bool CSpreadsheetBook::SetCellNumber(int row, int column, double number)
{
    if (!InSheet(row, column))
        return false;
    Cell& cell = Current().cells[{row, column}];
    cell.text.clear();
    cell.number = number;
    cell.isNumber = true;
    cell.hasValue = true;
    return true;
}

// Creates a cell for each position of the range that has none, as the style lives in the cell.
// Styling rows 1 to 3 of columns 1 to 2 leaves six entries, those without a value keeping hasValue
// unset. Cost and memory grow with the area, so a whole column means 1048576 entries.
template <class Apply>
bool CSpreadsheetBook::ForEachCell(const SheetRange& range, Apply apply)
{
    if (!InSheet(range))
        return false;
    Sheet& sheet = Current();
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstColumn; c <= range.lastColumn; ++c)
            apply(sheet.cells[{r, c}].style);
    return true;
}

// Just records the range; cells keep their values, and the merging happens in SaveXlsx. Styles set
// after this call therefore still count.
bool CSpreadsheetBook::Merge(const SheetRange& range)
{
    if (!InSheet(range))
        return false;
    Current().merged.push_back(range);
    return true;
}

bool CSpreadsheetBook::SetFont(const SheetRange& range, double size, bool bold)
{
    // Written as a negated condition so that NaN, for which each comparison is false, is refused
    // as well.
    if (!(size > 0 && size <= 409))
        return false;
    return ForEachCell(range, [&](CellStyle& s) {
        s.fontSize = size;
        s.bold = bold;
    });
}

bool CSpreadsheetBook::SetHorizontalAlignment(const SheetRange& range, int alignment)
{
    return ForEachCell(range, [&](CellStyle& s) { s.horizontalAlignment = alignment; });
}

bool CSpreadsheetBook::SetInteriorColorIndex(const SheetRange& range, int colorIndex)
{
    // 0 means no fill and passes; 57 or -1 has no palette entry and is refused before any cell is
    // touched.
    if (colorIndex != 0 && SheetPaletteColour(colorIndex) < 0)
        return false;
    return ForEachCell(range, [&](CellStyle& s) { s.interiorColorIndex = colorIndex; });
}

bool CSpreadsheetBook::SetBorders(const SheetRange& range, int colorIndex, int lineStyle, int weight)
{
    if (colorIndex != 0 && SheetPaletteColour(colorIndex) < 0)
        return false;
    return ForEachCell(range, [&](CellStyle& s) {
        s.borderColorIndex = colorIndex;
        s.borderLineStyle = lineStyle;
        s.borderWeight = weight;
    });
}

bool CSpreadsheetBook::SetColumnWidth(int column, double width)
{
    // Row 1 always lies in the sheet, so this call tests the column alone. The negated width test
    // refuses NaN too; a width of 0 is accepted.
    if (!InSheet(1, column) || !(width >= 0 && width <= 255))
        return false;
    Current().columnWidths[column] = width;
    return true;
}

bool CSpreadsheetBook::SetColumnHorizontalAlignment(int column, int alignment)
{
    if (!InSheet(1, column))
        return false;
    Current().columnAlignments[column] = alignment;
    return true;
}

bool CSpreadsheetBook::SaveAs(const fs::path& path, std::string* error) const
{
    if (sheets_.empty()) {
        // A workbook holds at least one sheet.
        CSpreadsheetBook empty;
        // The method is const, so the needed sheet goes into a temporary book and this one stays
        // empty. The recursion ends after one step because that book has a sheet.
        empty.AddSheet();
        return empty.SaveAs(path, error);
    }
    return SheetFileFormatFor(path) == SheetFileFormat::Csv ? SaveCsv(path, error) : SaveXlsx(path, error);
}

bool CSpreadsheetBook::SaveXlsx(const fs::path& path, std::string* error) const
{
    const auto fail = [&](const std::string& reason) {
        if (error)
            *error = reason;
        return false;
    };
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book)
        return fail("cannot start the workbook");

    // One workbook format per distinct cell style.
    std::map<CellStyle, lxw_format*> formats;
    // Gives the library format for a style, building it at first use and sharing it afterwards. A
    // default style gives null, which the library takes as its default format. The formats belong
    // to the workbook and must not be used after workbook_close.
    const auto formatOf = [&](const CellStyle& style) -> lxw_format* {
        if (style == CellStyle{})
            return nullptr;
        auto [it, added] = formats.try_emplace(style, nullptr);
        if (!added)
            return it->second;
        lxw_format* f = workbook_add_format(book);
        format_set_font_size(f, style.fontSize);
        if (style.bold)
            format_set_bold(f);
        if (style.horizontalAlignment == kAlignCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        // Black is told apart from "no colour" by the library's own black.
        const auto colour = [](int index) {
            // Called for indexes above 0 that the setters have already checked, so the -1 of
            // SheetPaletteColour does not arrive here.
            const int rgb = SheetPaletteColour(index);
            return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
        };
        if (style.interiorColorIndex > 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_fg_color(f, colour(style.interiorColorIndex));
        }
        if (const uint8_t border = BorderOf(style.borderLineStyle, style.borderWeight); border != LXW_BORDER_NONE) {
            format_set_border(f, border);
            if (style.borderColorIndex > 0)
                format_set_border_color(f, colour(style.borderColorIndex));
        }
        it->second = f;
        return f;
    };

    bool written = true;
    for (const Sheet& sheet : sheets_) {
        lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.c_str());
        // A null sheet means the library refused it, for example for its name. The loop stops, but
        // the code below must still run, since workbook_close also releases the workbook.
        if (!ws) {
            written = false;
            break;
        }
        // Column widths and column alignments.
        std::set<int> columns;
        for (const auto& [c, w] : sheet.columnWidths)
            columns.insert(c);
        for (const auto& [c, a] : sheet.columnAlignments)
            columns.insert(c);
        // One library call sets both width and format of a column, and a second call would replace
        // the first. So the columns of both maps are joined and each is set once, with the default
        // for whichever part is missing.
        for (int c : columns) {
            const auto w = sheet.columnWidths.find(c);
            const auto a = sheet.columnAlignments.find(c);
            CellStyle style;
            if (a != sheet.columnAlignments.end())
                style.horizontalAlignment = a->second;
            written &= worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                                            w != sheet.columnWidths.end() ? w->second : LXW_DEF_COL_WIDTH,
                                            formatOf(style)) == LXW_NO_ERROR;
        }
        const auto write = [&](int r, int c, const Cell& cell) {
            lxw_format* f = formatOf(cell.style);
            const auto row = static_cast<lxw_row_t>(r - 1);
            const auto col = static_cast<lxw_col_t>(c - 1);
            if (cell.isNumber)
                return worksheet_write_number(ws, row, col, cell.number, f) == LXW_NO_ERROR;
            if (cell.hasValue && !cell.text.empty())
                return worksheet_write_string(ws, row, col, cell.text.c_str(), f) == LXW_NO_ERROR;
            // A cell without text or number is written just for its format; with neither, nothing
            // is written and that counts as success.
            return !f || worksheet_write_blank(ws, row, col, f) == LXW_NO_ERROR;
        };
        // The &= does not short-circuit: after a failed cell the rest are still written, and the
        // failure is remembered for the end.
        for (const auto& [at, cell] : sheet.cells)
            written &= write(at.first, at.second, cell);
        // A merged range takes its first cell's value and format.
        for (const SheetRange& m : sheet.merged) {
            // The library does not accept a merge of one cell, and the loop above has already
            // written that cell.
            if (m.firstRow == m.lastRow && m.firstColumn == m.lastColumn)
                continue;
            const auto first = sheet.cells.find({m.firstRow, m.firstColumn});
            const Cell cell = first != sheet.cells.end() ? first->second : Cell{};
            const std::string text = cell.isNumber ? NumberText(cell.number) : cell.text;
            // Must come after the plain cells: it writes the text to the first cell and formatted
            // blanks over the rest, replacing what was there. Values of the other cells are
            // thereby dropped; the loop below brings back their styles alone, and those with a
            // default style keep the first cell's format.
            written &= worksheet_merge_range(ws, static_cast<lxw_row_t>(m.firstRow - 1),
                                             static_cast<lxw_col_t>(m.firstColumn - 1),
                                             static_cast<lxw_row_t>(m.lastRow - 1),
                                             static_cast<lxw_col_t>(m.lastColumn - 1), text.c_str(),
                                             formatOf(cell.style)) == LXW_NO_ERROR;
            // Cells of the range keep their own borders and fills.
            for (int r = m.firstRow; r <= m.lastRow; ++r)
                for (int c = m.firstColumn; c <= m.lastColumn; ++c)
                    if (const auto it = sheet.cells.find({r, c}); it != sheet.cells.end() && (r != m.firstRow || c != m.firstColumn))
                        written &= write(r, c, Cell{.style = it->second.style});
            // The merge call takes text only, so a number would stay behind as a string; writing
            // it again over the first cell makes it numeric.
            if (cell.isNumber)
                written &= worksheet_write_number(ws, static_cast<lxw_row_t>(m.firstRow - 1),
                                                  static_cast<lxw_col_t>(m.firstColumn - 1), cell.number,
                                                  formatOf(cell.style)) == LXW_NO_ERROR;
        }
    }
    // Writes the file and frees the workbook, so book, its sheets and its formats are gone after
    // this line, on failure too.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return fail(lxw_strerror(closed));
    // The file exists by now but lacks something, so it is removed rather than left looking
    // complete. An error in removing it is ignored; the caller gets the failure either way.
    if (!written) {
        std::error_code ec;
        fs::remove(path, ec);
        return fail("a sheet, cell or format could not be written");
    }
    return true;
}

// Relies on SaveAs for at least one sheet, as it indexes the current one directly. Merged ranges
// play no part: each cell gives its own value.
bool CSpreadsheetBook::SaveCsv(const fs::path& path, std::string* error) const
{
    const Sheet& sheet = sheets_[current_];
    int rows = 0;
    int columns = 0;
    // Finds the last row and column that hold a value. With a single value in row 3, column 2,
    // three lines of two fields are written, the first two being just a comma; without values the
    // file holds only the byte-order mark.
    for (const auto& [at, cell] : sheet.cells) {
        if (!cell.hasValue)
            continue;
        rows = std::max(rows, at.first);
        columns = std::max(columns, at.second);
    }
    // Binary mode keeps the "\r\n" written below from being translated again on platforms that
    // convert line ends.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error)
            *error = "cannot create " + path.string();
        return false;
    }
    // UTF-8 with its byte-order mark, so that spreadsheet programs read the Chinese texts right.
    out << "\xEF\xBB\xBF";
    auto it = sheet.cells.begin();
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            if (c > 1)
                out << ',';
            // The map is ordered by row, then column, so lower_bound lands on the cell itself or
            // on the next one after it. The comparison tells the two apart, and a gap becomes an
            // empty field.
            it = sheet.cells.lower_bound({r, c});
            if (it != sheet.cells.end() && it->first == std::pair{r, c} && it->second.hasValue)
                WriteCsvField(out, it->second.isNumber ? NumberText(it->second.number) : it->second.text);
        }
        out << "\r\n";
    }
    // Pushes buffered bytes out before the check, so that a full disk, say, is reported here and
    // not lost in the destructor.
    out.flush();
    if (!out) {
        if (error)
            *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace sheetbook
