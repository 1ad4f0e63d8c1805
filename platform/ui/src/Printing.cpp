/*
 * Chooses the printer that a print job goes to. DefaultPrinter asks an installed source first and
 * otherwise passes the system default to DefaultPrinterOf, which falls back to a PDF file named by
 * an environment variable. The caller owns the returned printer and must handle null, which means
 * there is none. The installed source is the state shared between calls.
 */
#include <platform/ui/Printing.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <cstdlib>

namespace platform::ui {

namespace {

// Created empty on the first call, so a source can be installed even during static initialisation.
PrinterSource& PrintingSource()
{
    static PrinterSource source;
    return source;
}

}  // namespace

PrinterSource SetPrinterSource(PrinterSource source)
{
    PrinterSource previous = std::move(PrintingSource());
    PrintingSource() = std::move(source);
    return previous;
}

std::unique_ptr<QPrinter> PdfPrinter(const char* fileName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfPrinterDpi);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setOutputFileName(QString::fromUtf8(fileName));
    // The stand-in prints in colour unless QUENTA_PRINTER_COLOR says "gray" (a black-and-white
    // printer): the pages then take their monochrome forms and the PDF holds greys only.
    if (const char* mode = std::getenv("QUENTA_PRINTER_COLOR");
        mode && QString::fromLatin1(mode).trimmed().compare(QStringLiteral("gray"), Qt::CaseInsensitive) == 0)
        printer->setColorMode(QPrinter::GrayScale);
    return printer;
}

std::unique_ptr<QPrinter> DefaultPrinter()
{
    // The source's result is final: if it returns null, the system default is not tried.
    if (PrintingSource())
        return PrintingSource()();
    return DefaultPrinterOf(QPrinterInfo::defaultPrinter());
}

std::unique_ptr<QPrinter> DefaultPrinterOf(const QPrinterInfo& systemDefault)
{
    if (!systemDefault.isNull())
        return std::make_unique<QPrinter>(systemDefault, QPrinter::HighResolution);
    // A variable that is set but empty counts as unset.
    if (const char* pdf = std::getenv("QUENTA_PRINTER_PDF"); pdf && *pdf)
        return PdfPrinter(pdf);
    return nullptr;
}

bool PrintsInColour(const QPrinter& printer)
{
    return printer.colorMode() == QPrinter::Color;
}

}  // namespace platform::ui
