// The heart-rate variability plug-in's entry: the workstation calls CExportHRVDlg::ShowDlg (or
// the C entry ShowHrvDlg of SpecialAnalysisPlugins.h, which the workstation's bridge loads by
// name) with the HRV data record's path, the examination's features and conclusion texts, the
// product folder name and the language name. The main dialog analyses the record, lets the
// physician choose the detrending order, the result panel, the diagnosis texts and print the
// report; the texts come back as the diagnosis dialog left them.
#pragma once

#include <VelmoraHRV/VelmoraHRVExport.h>

#include <QRect>
#include <QString>

#include <map>

class VELMORAHRV_EXPORT CExportHRVDlg {
public:
    CExportHRVDlg();
    virtual ~CExportHRVDlg();

    // Runs the main dialog modally on the record at `path`; `feature` and `conclusion` are read
    // and written back. Returns 2 (cancel): the close button is the only way out, and a record
    // that cannot be read or analysed ends the dialog the same way after its message.
    int ShowDlg(const QString& path, QString& feature, QString& conclusion, const QString& product,
                const QString& language);
};

namespace hrvdlg {

// The control rectangles of the main dialog by control id for a client area of `client`.
VELMORAHRV_EXPORT std::map<int, QRect> DialogLayout(QSize client);

}  // namespace hrvdlg
