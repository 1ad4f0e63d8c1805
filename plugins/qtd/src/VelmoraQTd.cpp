// The plug-in's entries: the export class and the C entry a host loads by name.
#include <VelmoraQTd/VelmoraQTd.h>

#include "QtdDlg.h"

#include <PluginFrame/PluginDialog.h>
#include <PluginFrame/PluginTexts.h>

#include <platform/Folders.h>

#include <SpecialAnalysisPlugins.h>

CExportVelmoraQTdDlg::CExportVelmoraQTdDlg() = default;
CExportVelmoraQTdDlg::~CExportVelmoraQTdDlg() = default;

int CExportVelmoraQTdDlg::ShowDlg(const QString& path, const QString& product, const QString& language)
{
    // Our texts in the program folder go to the product folder when it has none.
    plugin::CopyMissingShippedFiles(platform::ProgramFolder() / "VelmoraQTd", plugin::ProductFolder(product));
    qtddlg::CQTdDlg dialog;
    dialog.m_strPath = path;
    dialog.m_strProduct = product;
    dialog.m_strLanguage = language;
    return plugin::RunPluginDialog(dialog, [&] {
        if (!plugin::StartPluginDialog(qtddlg::QtdStartSpec(), path, product, language, qtddlg::TheQtdState())) {
            return false;
        }
        dialog.Initialise();
        return true;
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
