// The default printer of every print frame of the suite. The system's default printer (CUPS)
// is used when there is one; without one, a non-empty QUENTA_PRINTER_PDF in the environment
// names a PDF file that a 600-dpi PDF printer writes in its place. A source set here decides
// instead (tests give a PDF printer or none).
#pragma once

#include <platform/ui/Export.h>

#include <functional>
#include <memory>

class QPrinter;
class QPrinterInfo;

namespace platform::ui {

// The resolution of the stand-in PDF printer, in dots per inch.
inline constexpr int kPdfPrinterDpi = 600;

// Makes the default printer; null: there is no default printer.
using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;
// Sets the source (an empty function restores the default rule); returns the previous one.
PLATFORM_UI_EXPORT PrinterSource SetPrinterSource(PrinterSource source);
// The default printer by the rule above; null when there is none.
PLATFORM_UI_EXPORT std::unique_ptr<QPrinter> DefaultPrinter();
// The rule above for a machine whose system default printer is `systemDefault` (null: none),
// without the source: that printer, else the QUENTA_PRINTER_PDF stand-in, else null.
PLATFORM_UI_EXPORT std::unique_ptr<QPrinter> DefaultPrinterOf(const QPrinterInfo& systemDefault);
// A PDF printer at kPdfPrinterDpi writing `fileName` (UTF-8), A4 portrait; in grey only when
// QUENTA_PRINTER_COLOR is "gray" in the environment, else in colour.
PLATFORM_UI_EXPORT std::unique_ptr<QPrinter> PdfPrinter(const char* fileName);
// Whether the printer is set to print in colour (its colour mode, as the print dialog leaves it).
PLATFORM_UI_EXPORT bool PrintsInColour(const QPrinter& printer);

}  // namespace platform::ui
