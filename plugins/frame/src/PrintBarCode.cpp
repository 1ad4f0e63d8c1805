// Bars as filled rectangles, one per run of bar modules.
#include <PluginFrame/PrintBarCode.h>

#include <Barcode/BarcodePatterns.h>

#include <QPainter>

#include <cmath>
#include <string>

// Returns false with nothing drawn and a width of 0 when the text is empty or cannot be encoded.
// On success, width receives the full drawn width, which may differ from the area's.
bool CPrintBarCode::Paint(QPainter& painter, const QRectF& area, std::string_view text, Symbology symbology,
                          double* width)
{
    if (width) *width = 0;
    if (text.empty()) return false;
    std::string bars;
    const bool encoded =
        symbology == Symbology::Code128 ? barcode::Code128Pattern(text, bars) : barcode::Code39Pattern(text, bars);
    if (!encoded || bars.empty()) return false;
    // Whole units per module keep all bars in proportion: 90 modules in a width of 300 get 3 each,
    // 270 in total. The minimum of 1 lets a long code run past the area.
    const double module = std::max(1.0, std::floor(area.width() / static_cast<double>(bars.size())));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    std::size_t i = 0;
    while (i < bars.size()) {
        if (bars[i] != '1') {
            ++i;
            continue;
        }
        // Adjacent bar modules become one rectangle, leaving no seams: "1101" draws modules 0-1
        // together, then module 3.
        std::size_t end = i;
        while (end < bars.size() && bars[end] == '1')
            ++end;
        painter.drawRect(QRectF(area.left() + module * static_cast<double>(i), area.top(),
                                module * static_cast<double>(end - i), area.height()));
        i = end;
    }
    painter.restore();
    if (width) *width = module * static_cast<double>(bars.size());
    return true;
}
