// The ECG report document writer: writes an ECG report (title, header table, measurement table
// with the ECG picture and the signature, footer table) as an OpenDocument Text file (.odt, the
// zip package the office suites open and edit), saves it under the caller's path and opens it
// with the desktop's handler. The caller hands over every text ready-made; the library adds no
// text of its own.
//
// Report lines, by index (at least 22):
//   0        title
//   1 - 4    header table, one row of four cells
//   5 - 8    measurement table row 1; 9 - 12 row 2; 13 - 15 row 3 (its third cell spans two columns)
//   16       measurement table row 5 (one cell across the row; row 4 holds the ECG picture)
//   17       signature text, typed behind line 16
//   18       typed right behind line 17 when no signature picture exists (may be empty)
//   19       path of the signature picture
//   20, 21   footer table, left and right cell
//
// Codes: orientation 0 portrait, 1 landscape (any other value portrait); paper size in the
// system's printer paper codes (9 A4, 8 A3, 11 A5, 1 Letter, 5 Legal, 12 B4, 13 B5), any other
// code A4.
//
// Failures (fewer than 22 lines, an unreadable ECG or signature picture, a failed write) leave
// nothing under the path (an existing file keeps its bytes): the document is written whole
// through a temporary file and a rename, or not at all. The failure is shown in a warning box
// with an empty caption when a window application runs on the calling thread, and logged
// otherwise. No exception leaves the library. The library records the file in no recent-files
// list.
#pragma once

#include <VelmoraEcgWord/VelmoraEcgWordExport.h>

#include <stdint.h>
#include <uchar.h>

#include <string>
#include <vector>

class VELMORAECGWORD_EXPORT CVelmoraEcgWord {
public:
    CVelmoraEcgWord() = default;
    CVelmoraEcgWord(const CVelmoraEcgWord&) {}
    CVelmoraEcgWord& operator=(const CVelmoraEcgWord&) { return *this; }
    virtual ~CVelmoraEcgWord();

    // Writes the report to `path` (UTF-16) from `lines`, with `orientation` and `paperSize` in the
    // codes above and the ECG picture file `picture` (PNG, JPEG, BMP or GIF) in row 4.
    void GenerateECGReportWord(const std::u16string& path, const std::vector<std::u16string>& lines, int orientation,
                               long paperSize, const std::u16string& picture);
};

// Results of the C entry.
inline constexpr int32_t kEcgWordSaved = 0;        // the document is saved under the path
inline constexpr int32_t kEcgWordTooFewLines = 1;  // fewer than 22 report lines
inline constexpr int32_t kEcgWordBadPicture = 2;   // the ECG or the signature picture cannot be read
inline constexpr int32_t kEcgWordWriteFailed = 3;  // the file could not be written
inline constexpr int32_t kEcgWordBadArgument = 4;  // a null path, picture or line array
inline constexpr int32_t kEcgWordFailed = 5;       // any other failure inside the library
// Every result but kEcgWordSaved leaves nothing under the path.

// The report operation for callers that load the library by name: zero-terminated UTF-16
// texts, `lineCount` entries behind `lines` (a null entry is an empty line). Returns one of the
// results above.
extern "C" {
VELMORAECGWORD_EXPORT int32_t GenerateECGReportWord(const char16_t* path, const char16_t* const* lines,
                                                    int32_t lineCount, int32_t orientation, int32_t paperSize,
                                                    const char16_t* picture);
}
using GenerateECGReportWordFn = int32_t (*)(const char16_t* path, const char16_t* const* lines, int32_t lineCount,
                                            int32_t orientation, int32_t paperSize, const char16_t* picture);
