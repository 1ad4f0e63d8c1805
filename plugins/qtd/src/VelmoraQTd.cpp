// The plug-in's entries: the export class and the C entry a host loads by name.
#include <VelmoraQTd/VelmoraQTd.h>

#include "QtdDlg.h"

#include <PluginFrame/PluginDialogBase.h>

#include <SpecialAnalysisPlugins.h>

CExportVelmoraQTdDlg::CExportVelmoraQTdDlg() = default;
CExportVelmoraQTdDlg::~CExportVelmoraQTdDlg() = default;

int CExportVelmoraQTdDlg::ShowDlg(const QString& path, const QString& product, const QString& language)
{
    // The analysis takes no features or conclusion.
    QString features;
    QString conclusion;
    return plugin::ShowPluginDialog<qtddlg::CQTdDlg>(
        "VelmoraQTd", path, features, conclusion, product, language, [](qtddlg::CQTdDlg& dialog) {
            return plugin::RunStartedPluginDialog(dialog, qtddlg::QtdStartSpec(), qtddlg::TheQtdState());
        });
}

int32_t ShowQtdDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                   const char* languageName)
{
    // The analysis carries no texts: the two buffers go back as they came.
    return plugin::RunSpecialEntry(
        inputPath, feature, diagnosis, productFolder, languageName,
        [](const QString& path, QString&, QString&, const QString& product, const QString& language) {
            CExportVelmoraQTdDlg entry;
            return entry.ShowDlg(path, product, language);
        });
}
