// The barcode painter of the plug-in reports: the record number as Code 128 (code set B), and
// Code 39 for the reports that print that symbology.
#pragma once

#include <QRectF>

#include <string_view>

class QPainter;

class CPrintBarCode {
public:
    enum class Symbology { Code128, Code39 };

    // Paints the bars of `text` (single-byte text) from the left edge of `area` over its full
    // height, in black, each module a whole number of device pixels (at least one) so that the
    // bars stay sharp. Paints nothing and returns false for an empty text or one the symbology
    // cannot carry (Code 128: a byte outside 32..127). Returns the painted width in `width` when
    // given.
    static bool Paint(QPainter& painter, const QRectF& area, std::string_view text, Symbology symbology,
                      double* width = nullptr);
};
