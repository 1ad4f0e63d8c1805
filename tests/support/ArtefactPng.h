// Pictures kept by the tests for a person to look at, written as PNG files quickly: rows without
// filtering and the fastest deflate level. Qt's PNG writer tries every row filter and compresses
// at the default level, which took most of the time of the tests that keep many full-page
// pictures; the file read back has the same pixels, at about twice the size.
#pragma once

#include <QImage>
#include <QString>

namespace artefact {

// Writes `picture` to `path` as a PNG file (grey, RGB, or RGBA when it has an alpha channel);
// false when the file cannot be written. The file is replaced whole or not at all.
bool SavePng(const QImage& picture, const QString& path);

}  // namespace artefact
