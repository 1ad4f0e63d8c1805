// The system's printer paper codes (those of ECGPrintPaper) and the page sizes they stand for:
// the one table that the print host and the report document writer both use.
#pragma once

#include <QPageSize>

namespace plugin {

// Page size of a printer paper code: 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5, 12 B4, 13 B5; every
// other code gives A4.
QPageSize PageSizeOfPaperCode(int paperCode);

}  // namespace plugin
