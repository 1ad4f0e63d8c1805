// The high-frequency ECG plug-in's entry: an outside host calls CExportVelmoraHFECGDlg::ShowDlg
// (or the C entry ShowHfEcgDlg of SpecialAnalysisPlugins.h, loaded by name) with the path of a
// packed 12-lead record file, the examination's features and conclusion texts, the product
// folder name and the language name. The dialog finds the R waves of lead II, lets the physician
// pick a beat on the rhythm strip, shows its twelve leads enlarged and lists its notch and slur
// counts per lead; the physician may correct the counts, write the texts through the diagnosis
// dialog and print the report. The texts come back as the diagnosis dialog left them.
#pragma once

#include <VelmoraHFECG/VelmoraHFECGExport.h>

#include <QRect>
#include <QString>

#include <map>

class VELMORAHFECG_EXPORT CExportVelmoraHFECGDlg {
public:
    CExportVelmoraHFECGDlg();
    virtual ~CExportVelmoraHFECGDlg();

    // Runs the dialog modally on the record at `path`; `feature` and `conclusion` are read and
    // written back. 1 when the dialog was closed by its close button; 2 when the record was
    // refused (after its message).
    int ShowDlg(const QString& path, QString& feature, QString& conclusion, const QString& product,
                const QString& language);
};

namespace hfecgdlg {

// Control rectangles by control id: of the main dialog for its client size, and of the per-lead
// page for its client size.
VELMORAHFECG_EXPORT std::map<int, QRect> DialogLayout(QSize client);
VELMORAHFECG_EXPORT std::map<int, QRect> PageLayout(QSize client);

}  // namespace hfecgdlg
