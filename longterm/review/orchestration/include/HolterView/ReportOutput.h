// What the report page's output needs besides its window: the list of report pages drawn for
// the chosen rows (a page entry is the page kind, the row of the page list, in its low 16 bits
// and the sub-page in its high 16 bits), the orientation of each page, the names of the files
// written and the progress steps of a save. File names built from patient data are cut down to
// one safe file-name component and never leave the folder they are meant for.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace holter_view {

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

inline int PageKind(int entry) { return entry & 0xFFFF; }
inline int SubPage(int entry) { return (entry >> 16) & 0xFFFF; }
inline int PageEntry(int kind, int subPage) { return kind | (subPage << 16); }

// The page counts of the paged kinds, taken from the report library and the print settings.
struct SReportPageCounts {
    long STEventPages = 0;       // kind 5
    long SmallSegmentPages = 0;  // kind 8
    long BigSegmentPages = 0;    // kind 9
    long LeadSegmentPages = 0;   // kind 18
    std::vector<int> Fragments;  // kind 17: the full-disclosure fragment indices
};

// The page entries of the checked rows (row index = page kind, rows past 18 ignored), in row
// order and, inside a kind, in sub-page order.
std::vector<int> BuildPageEntries(const std::vector<bool>& checked, const SReportPageCounts& counts);

// The orientation of a page, the same in print, preview and files: landscape for the HRV 3-D
// spectrum (kind 14) and the lead segments (kind 18), portrait for every other page.
int PageOrientation(int entry);

// One component of a file name made from outside text (patient name, numbers, dates): path
// separators, ":", control characters and the characters Windows refuses become "_", a ".."
// run becomes "_", leading and trailing blanks and dots are dropped.
std::string SafeFileComponent(const std::string& text);

// The name the save-file dialog offers: "<patient>-<user id>-YYYYMMDDhhmmss" (local time `at`),
// with ".pdf" for a PDF.
std::string DefaultReportName(const std::string& patientName, const std::string& userId, const std::tm& at,
                              bool pdf);

// The inputs of the save button's PDF name.
struct SReportNaming {
    int Rule = 0;              // the settings' file-name rule
    std::string DataFile;      // the case's data file path
    int DayCount = 1;          // recording days of the case
    std::string PatientNo;
    std::string PatientName;
    std::string UserId;        // the workstation user id
    std::string CheckDate;     // the workstation check date
};
// The PDF the save button writes beside the data file: rule 1 "<patient number>.PDF", 2
// "<user id>.PDF", 3 "<user id>_<check date>.PDF", 4 "<patient name>[<case folder>].PDF", any
// other rule the data file with ".pdf" for its extension. Each name part is a safe component,
// so the file stays in the data file's folder. Empty when the data file path is empty or a
// rule's name comes out empty.
std::filesystem::path ReportPdfPath(const SReportNaming& naming);

// Image output: the page files of the chosen path "<folder>/<title>.<any>" are
// "<folder>/<title>_<page>.png" (page from 1).
std::filesystem::path ReportImagePath(const std::filesystem::path& chosen, int page);

// The progress a save posts after page p of n: p * 100 / n, truncated.
int ReportProgress(int page, int pages);

}  // namespace holter_view
