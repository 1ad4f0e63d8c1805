// The page sizes of a PDF file as pdfinfo reports them ("Page    1 size: 595.276 x 841.89 pts
// (A4)"), in points, page by page: what the print tests check their output with. Header only;
// the including test links Qt Core.
#pragma once

#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace holtertest {

inline std::vector<QSizeF> PdfPageSizes(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("999"), pdf});
    process.waitForFinished(60000);
    std::vector<QSizeF> sizes;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        if (!line.startsWith(QStringLiteral("Page")) || !line.contains(QStringLiteral(" size:")))
            continue;
        const QStringList parts = line.section(QStringLiteral("size:"), 1).simplified().split(' ');
        if (parts.size() >= 3)
            sizes.emplace_back(parts[0].toDouble(), parts[2].toDouble());
    }
    return sizes;
}

}  // namespace holtertest
