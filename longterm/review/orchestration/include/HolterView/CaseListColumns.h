// What the stand-alone case list knows about its columns without a window: the seventeen column
// kinds (settings key, title text, default width and whether shown, sortability), the cell text
// of a case in a column, the in-page sort, the page arithmetic and the query pattern of a text.
#pragma once

#include <HolterView/HolterViewExport.h>

#include <CaseRecords.h>

#include <optional>
#include <string>
#include <vector>

namespace caselist {

inline constexpr int kColumnKinds = 17;
enum EColumnKind : int {
    COL_SEQUENCE = 0,
    COL_LOCK = 1,
    COL_NAME = 2,
    COL_MRN = 3,
    COL_START_TIME = 4,
    COL_LEAD_TYPE = 5,
    COL_RECORD_LENGTH = 6,
    COL_NO_BATTERY = 7,
    COL_ANALYSIS_TIME = 8,
    COL_PRINT_TIME = 9,
    COL_CONCLUSION = 10,
    COL_RECORDER_NO = 11,
    COL_FILE_PATH = 12,
    COL_COMMENT = 13,
    COL_OPERATOR_DOCTOR = 14,
    COL_ATTENTION = 15,
    COL_DEPARTMENT = 16,
};

struct ColumnKindInfo {
    const char* key;      // name of the kind in the display settings
    unsigned titleId;     // language text of the title
    int width;            // default width in pixels
    bool shown;           // shown by default
    bool sortable;
};
HOLTERVIEW_EXPORT const ColumnKindInfo& KindInfo(int kind);

// The date patterns of the date-format setting 0 to 5; null for any other value.
HOLTERVIEW_EXPORT const char* DatePattern(int dateFormat);

// A long-term time in a date pattern ("" for time 0).
HOLTERVIEW_EXPORT std::string FormatTime(int64_t time, const std::string& pattern);

// What a cell shows. The texts of an unset analysis and print time are the language's (200, 201).
struct CellTexts {
    std::string datePattern;
    std::string notAnalysed;  // text 200
    std::string notPrinted;   // text 201
};
struct Cell {
    std::string text;
    bool red = false;
};
// The cell of kinds 2 to 16 for a case; none for kinds 0 and 1 (the page fill and the lock icon
// take them) and for kinds outside 0 to 16. A case without a recording (begin time 0) shows its
// name, its record number or "--", and "--" from kind 4 on, every cell red; a recording whose
// battery ran out shows its length red.
HOLTERVIEW_EXPORT std::optional<Cell> CellOf(const SDiagnosisInfo& info, int kind, const CellTexts& texts);

// Sorts the page cases by a column kind: direction 0 ascending, 1 descending, any other leaves
// them and returns true; false (nothing changed) for kinds that do not sort and values outside 0
// to 16. The sequence kind compares the 128 bytes of the case identifier as unsigned bytes.
HOLTERVIEW_EXPORT bool SortCases(std::vector<SDiagnosisInfo>& cases, int kind, int direction);

// Page count of `total` cases at `pageSize` a page; a page size below 1 counts as 1.
HOLTERVIEW_EXPORT int PageCount(long total, int pageSize);

// The query pattern of a query field's text: "" for an empty text, else "%" + the text with
// "\", "%" and "_" preceded by "\" + "%", so that the text matches literally.
HOLTERVIEW_EXPORT std::string QueryPattern(const std::string& text);

// The case identifier as the selection key (UTF-8 of the identifier field).
HOLTERVIEW_EXPORT std::string CaseKey(const SDiagnosisInfo& info);

}  // namespace caselist
