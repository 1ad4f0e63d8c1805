// The heart-rate turbulence printed page: barcode, title, patient box and footer; the tachogram
// of the current mode; the results with the risk criteria and the physician's entries; and the
// leads of the mode on millimetre paper. Drawn through the device context, so the preview and
// the paper share it.
#pragma once

#include <VelmoraHRT/HrtView.h>

#include <QString>

struct HrtReportInputs {
    QString history;  // the history box's text (the typed text when it selects no item)
    QString sdnn;     // the SDNN entry
    QString lvef;     // the LVEF entry, printed followed by " %"
};

// Where the page put its parts, in the page's device pixels.
struct HrtReportLayout {
    int pageWidth = 0;  // W, the printable width
    int pxPerMmX = 0;
    int pxPerMmY = 0;
    bool barcodePrinted = false;
    RECT barcode{};
    QString title;
    RECT tachogram{};  // the tachogram rectangle T
    RECT results{};
    RECT strips{};        // the lead rectangle S
    int leadColumns = 0;  // 2 in single mode, 1 in mean mode
    int leadsPerColumn = 0;
    int pulseHeight = 0;    // the calibration pulse in pixels
    int pulseX[2] = {};     // the left edge of each column's pulses
    int baselines[6] = {};  // the rows' baselines (the same in both columns)
};

// The page over `page` (the printable rectangle) of the view's record and mode. The view is
// copied: the page's millimetres (the printer's) and strip geometry stay off the screen's state.
VELMORAHRT_EXPORT HrtReportLayout PrintHrtReport(platform::ui::DeviceContext& dc, RECT page, const HrtViewState& view,
                                                 const HrtReportInputs& inputs);

// The layout of the page printed last in this process (a page for the preview counts too).
VELMORAHRT_EXPORT const HrtReportLayout& LastHrtReportLayout();
