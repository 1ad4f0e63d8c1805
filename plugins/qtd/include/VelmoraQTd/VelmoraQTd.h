// The QT-dispersion plug-in's entry: an outside host calls CExportVelmoraQTdDlg::ShowDlg (or the
// C entry ShowQtdDlg of SpecialAnalysisPlugins.h, loaded by name) with the path of a packed
// 12-lead record file, the product folder name and the language name. The dialog finds the beats
// and the QRS onsets and T ends through QtdCalc, shows the twelve leads with a QRS-onset cursor
// common to all leads and a T-end cursor per lead that the physician moves by two clicks, the
// QT-dispersion indices, a caliper, the doctor's advice, and prints the report page.
#pragma once

#include <VelmoraQTd/VelmoraQTdExport.h>

#include <QRect>
#include <QString>

#include <map>

class VELMORAQTD_EXPORT CExportVelmoraQTdDlg {
public:
    CExportVelmoraQTdDlg();
    virtual ~CExportVelmoraQTdDlg();
    // Runs the dialog modally on the record at `path`. 1 when closed by its close button; 2 when
    // the record was refused (after its message).
    int ShowDlg(const QString& path, const QString& product, const QString& language);
};

namespace qtddlg {
// Control rectangles of the main dialog by control id for its client size; the results panel
// (a static without id) under the key 0.
VELMORAQTD_EXPORT std::map<int, QRect> DialogLayout(QSize client);
}  // namespace qtddlg
