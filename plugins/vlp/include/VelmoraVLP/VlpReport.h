// The late-potential plug-in's two printed pages, drawn into one rectangle of a printer's (or
// preview's) device context: report 1 with the averaged and filtered beats, the vector
// magnitude and the result values; report 2 with the two time-frequency views. Both carry the
// record number's barcode, the title, the patient header, the diagnosis box and the footer.
#pragma once

#include <VelmoraVLP/VelmoraVLPExport.h>
#include <VelmoraVLP/VlpAnalysis.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

#include <QDateTime>
#include <QHash>
#include <QString>

namespace vlp {

struct VlpReportInputs {
    VlpAnalysisState* state = nullptr;  // report 2 computes the spectra of both views in it
    VlpLanguage language;
    QHash<QString, QString> texts;  // Vlp.ini by key
    QString hospitalName;           // SystemSet.ini
    QString signature;              // SystemSet.ini
    QString conclusion;
    QDateTime printTime;  // the footer's time (now when not valid)
};

// Where the page's parts went, for the layout checks.
struct VlpReportLayout {
    RECT barcode{};  // the barcode box (empty when the record number cannot be encoded)
    bool barcodePainted = false;
    int titleHeight = 0;
    int headerHeight = 0;
    int footerHeight = 0;
    QString headerRight;  // the check-date text of the header
};

// Draws report `report` (0 report 1, 1 report 2) into `page`. Report 2 draws the second and
// the first time-frequency view and then gives the state back its display mode and spectra.
VELMORAVLP_EXPORT VlpReportLayout PaintVlpReport(platform::ui::DeviceContext& dc, RECT page, int report,
                                                 const VlpReportInputs& inputs);

// "%04d-%02d-%02d" of the date word and "  %02d:%02d:%02d" of the time word behind the label.
VELMORAVLP_EXPORT QString CheckDateText(const QString& label, uint32_t date, uint32_t time);

}  // namespace vlp
