// The FCG (frequency-domain cardiogram) plug-in's entry: a host calls
// CExportVelmoraFCGDlg::ShowDlg (or the C entry ShowFcgDlg of SpecialAnalysisPlugins.h, loaded
// by name) with the path of an ECG record file, the examination's features and conclusion
// texts, the product folder name and the language name. The dialog shows the six spectral
// charts of one 120-s segment of leads II and V5, lets the physician pick the segment, scale the
// two spectra, enlarge a chart, edit the texts in the diagnosis dialog and print the report.
#pragma once

#include <VelmoraFCG/VelmoraFCGExport.h>

#include <QRect>
#include <QString>

#include <map>

class VELMORAFCG_EXPORT CExportVelmoraFCGDlg {
public:
    CExportVelmoraFCGDlg();
    virtual ~CExportVelmoraFCGDlg();

    // Runs the dialog modally on the record at `path`; `features` and `conclusion` are read and
    // written back (also after a refusal). 1 when the close button ended it, 2 after a refusal.
    int ShowDlg(const QString& path, QString& features, QString& conclusion, const QString& product,
                const QString& language);
};

namespace fcg {

// The control rectangles of the dialog by control id for a client area of `client`.
VELMORAFCG_EXPORT std::map<int, QRect> DialogLayout(QSize client);

}  // namespace fcg
