/*
 * Has pdftoppm draw a page, loads the PPM it writes and keeps the same pixels as a PNG.
 */
#include "PdfRaster.h"

#include "ArtefactPng.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>

namespace artefact {

QImage PdfPageRaster(const QString& pdf, const QStringList& options, const QString& stem, int* exitCode)
{
    const QString ppm = stem + QStringLiteral(".ppm");
    const QString png = stem + QStringLiteral(".png");
    // Removed first, or a failed pdftoppm would hand back the page of an earlier run.
    QFile::remove(ppm);
    QFile::remove(png);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("pdftoppm"), options + QStringList{QStringLiteral("-singlefile"), pdf, stem});
    const bool finished = process.waitForFinished(120000);
    if (exitCode != nullptr)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // The limit is in megabytes and holds for the whole process; such a page is about 4960 x 7016
    // pixels, some 133 MB at 4 bytes each.
    QImageReader::setAllocationLimit(1024);  // A4 at 600 dpi
    QImage page(ppm);
    QFile::remove(ppm);
    if (page.isNull())
        return page;
    page = page.convertToFormat(QImage::Format_RGB32);
    SavePng(page, png);
    return page;
}

}  // namespace artefact
