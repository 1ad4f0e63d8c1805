// A page of a printed PDF as pixels, for the print tests that look at the page at printer
// resolution: pdftoppm writes its raw PPM (its own PNG writer packs at zlib's slowest level, most
// of its work on a full page at 600 dpi), and the same pixels are kept as `stem`.png, written
// quickly by artefact::SavePng, for a person to look at.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace artefact {

// Runs `pdftoppm <options> -singlefile <pdf> <stem>` and returns the page it drew (RGB32, as a
// PNG of pdftoppm reads back), kept as <stem>.png; a null picture when pdftoppm drew nothing.
// `exitCode`, when given, receives pdftoppm's exit code (-1 when it did not run to its end).
QImage PdfPageRaster(const QString& pdf, const QStringList& options, const QString& stem, int* exitCode = nullptr);

}  // namespace artefact
