// The FCG report page: the record number's barcode at the top right, the title, the record
// line, the patient box, the six paper charts of the selected segment, the conclusion box with
// the signature and the footer; one landscape page drawn by the print host for every page it
// renders (printing once, the preview whenever it redraws).
#pragma once

#include <VelmoraFCG/VelmoraFCGExport.h>

#include <PluginFrame/PrintHost.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

namespace fcg {

// What the page drew where, for the layout checks.
struct FcgPageLayout {
    RECT barcodeBox{};      // the box the barcode is drawn into
    int barcodeModule = 0;  // pixels per module; 0 when no barcode was drawn
    int barcodeHeight = 0;  // bar height in pixels
    int barcodeWidth = 0;   // pixels covered by the symbol
    RECT chartRegion{};     // what the header left for the charts
    int chartsResult = 0;   // the impulse-response chart's result
};

// The report page of the print job: copies the selected segment out of the record and draws the
// page into the printable page `page`.
VELMORAFCG_EXPORT void DrawFcgPage(platform::ui::DeviceContext& dc, RECT page);

// Draws the page into `page` from the two segment buffers.
VELMORAFCG_EXPORT FcgPageLayout PrintFcgPage(platform::ui::DeviceContext& dc, RECT page, short* ii, short* v5);

}  // namespace fcg
