// The late-potential plug-in's entry: the workstation calls CExportVLPDlg::ShowDlg (or the C
// entry ShowVlpDlg of SpecialAnalysisPlugins.h, which its bridge loads by name) with the
// late-potential data record's path, the examination's features and conclusion texts, the
// product folder name and the language name. The main dialog reads the record, runs the
// detection and averaging once under a wait dialog, shows the raw leads, the time-domain
// results, two time-frequency views and the RR page, lets the physician edit the diagnosis
// texts and prints one of two reports; the texts come back as the diagnosis dialog left them.
#pragma once

#include <VelmoraVLP/VelmoraVLPExport.h>

#include <QRect>
#include <QSize>
#include <QString>

#include <map>

class VELMORAVLP_EXPORT CExportVLPDlg {
public:
    CExportVLPDlg();
    virtual ~CExportVLPDlg();

    // Runs the main dialog modally on the record at `path`; `feature` and `conclusion` are read
    // and written back. Returns 2 (cancel): the close button is the only way out, and a record
    // that cannot be read ends the dialog the same way after its message.
    int ShowDlg(const QString& path, QString& feature, QString& conclusion, const QString& product,
                const QString& language);
};

namespace vlpdlg {

// Control rectangles by control id: of the main dialog for a client area of `client`, of the
// analysis page and of the RR page for their page size.
VELMORAVLP_EXPORT std::map<int, QRect> DialogLayout(QSize client);
VELMORAVLP_EXPORT std::map<int, QRect> AnalysisPageLayout(QSize client);
VELMORAVLP_EXPORT std::map<int, QRect> RrPageLayout(QSize client);

}  // namespace vlpdlg
