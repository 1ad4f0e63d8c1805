// A workbook written by the program itself (no spreadsheet application is driven): worksheets of
// text and number cells with the formatting the program's list exports use (merged ranges, font
// size and weight, centring, interior colour, column widths, cell borders), saved as ".xlsx"
// (through libxlsxwriter) or as ".csv", as the file name's ending asks.
//
// Rows and columns are 1-based, as on a sheet. Colours and border styles are given as the
// spreadsheet's colour indexes (the 56-colour default palette), line styles and weights.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sheetbook {

// The saved formats, by their workbook format numbers.
enum class SheetFileFormat { Xlsx = 51, Csv = 6 };

// The format a file name asks for: ".csv" (any case) gives comma-separated text, every other
// ending (".xlsx", ".xls", ".txt", none) the current workbook format.
SheetFileFormat SheetFileFormatFor(const std::filesystem::path& path);

// The name of a 1-based column: 1 "A", 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA" ("" for < 1).
std::string SheetColumnName(int column);

// Horizontal alignment values (the spreadsheet's constants).
inline constexpr int kAlignGeneral = 1;
inline constexpr int kAlignCenter = -4108;
// Border line styles and weights.
inline constexpr int kLineContinuous = 1;
inline constexpr int kLineNone = -4142;
inline constexpr int kWeightHairline = 1;
inline constexpr int kWeightThin = 2;
inline constexpr int kWeightMedium = -4138;
inline constexpr int kWeightThick = 4;

// The RGB value (0xRRGGBB) of a colour index of the default palette, -1 outside 1..56.
int SheetPaletteColour(int colorIndex);

// Cells first row/column to last row/column, inclusive, 1-based.
struct SheetRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;
};

class CSpreadsheetBook {
public:
    // How a cell looks; the defaults are an unformatted cell.
    struct CellStyle {
        double fontSize = 11;
        bool bold = false;
        int horizontalAlignment = kAlignGeneral;
        int interiorColorIndex = 0;  // 0: no fill
        int borderColorIndex = 0;
        int borderLineStyle = kLineNone;
        int borderWeight = kWeightThin;
        auto operator<=>(const CellStyle&) const = default;
    };
    struct Cell {
        std::string text;    // UTF-8
        double number = 0;
        bool isNumber = false;
        bool hasValue = false;
        CellStyle style;
    };
    struct Sheet {
        std::string name;
        std::map<std::pair<int, int>, Cell> cells;  // (row, column)
        std::vector<SheetRange> merged;
        std::map<int, double> columnWidths;
        std::map<int, int> columnAlignments;
    };

    // Starts the workbook that SaveAs writes, without sheets yet (a cell set first goes to a new
    // "Sheet1"; an empty workbook is saved with one empty "Sheet1"). A file already at the path is
    // not read; saving replaces it.
    void OpenWorkbook(const std::filesystem::path& path);
    // Makes the sheet of that name current, adding it (named so) when the workbook lacks it.
    void SelectSheet(const std::string& name);
    // Adds a sheet named "Sheet<n>" (the first free n) and makes it current; returns its name.
    std::string AddSheet();

    // Cell values of the current sheet; false for a row or column outside the sheet's limits.
    bool SetCellText(int row, int column, const std::string& text);
    bool SetCellNumber(int row, int column, double number);

    // Formatting of the current sheet; each is false for a range outside the sheet's limits.
    bool Merge(const SheetRange& range);
    bool SetFont(const SheetRange& range, double size, bool bold);
    bool SetHorizontalAlignment(const SheetRange& range, int alignment);
    bool SetInteriorColorIndex(const SheetRange& range, int colorIndex);
    bool SetBorders(const SheetRange& range, int colorIndex, int lineStyle, int weight);
    bool SetColumnWidth(int column, double width);
    // The alignment of the column's cells that have no format of their own (whole column).
    bool SetColumnHorizontalAlignment(int column, int alignment);

    // Saves in the format of the path's ending (SheetFileFormatFor): every sheet for a workbook,
    // the current sheet for ".csv". False, with a reason in `error` when given, when the file
    // could not be written.
    bool SaveAs(const std::filesystem::path& path, std::string* error = nullptr) const;

    const std::vector<Sheet>& Sheets() const { return sheets_; }
    const Sheet* CurrentSheet() const;

private:
    template <class Apply>
    bool ForEachCell(const SheetRange& range, Apply apply);
    Sheet& Current();
    bool SaveXlsx(const std::filesystem::path& path, std::string* error) const;
    bool SaveCsv(const std::filesystem::path& path, std::string* error) const;

    std::vector<Sheet> sheets_;
    std::size_t current_ = 0;
};

}  // namespace sheetbook
