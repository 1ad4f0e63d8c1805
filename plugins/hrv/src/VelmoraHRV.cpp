// The plug-in's entries: the export class the workstation links and the C entry its bridge
// loads by name.
#include <VelmoraHRV/VelmoraHRV.h>

#include "HrvDlg.h"

#include <PluginFrame/PluginDialog.h>
#include <PluginFrame/PluginTexts.h>

#include <platform/Folders.h>

#include <SpecialAnalysisPlugins.h>

CExportHRVDlg::CExportHRVDlg() = default;
CExportHRVDlg::~CExportHRVDlg() = default;

int CExportHRVDlg::ShowDlg(const QString& path, QString& feature, QString& conclusion, const QString& product,
                           const QString& language)
{
    // Our texts in the program folder go to the product folder when it has none.
    plugin::CopyMissingShippedFiles(platform::ProgramFolder() / "VelmoraHRV", plugin::ProductFolder(product));
    hrvdlg::CTestHRVDlg dialog;
    dialog.m_strPath = path;
    dialog.m_strFeature = feature;
    dialog.m_strConclusion = conclusion;
    dialog.m_strProduct = product;
    dialog.m_strLanguage = language;
    const int result = dialog.RunModal(nullptr);
    feature = dialog.m_strFeature;
    conclusion = dialog.m_strConclusion;
    return result;
}

int32_t ShowHrvDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                   const char* languageName)
{
    return plugin::RunSpecialEntry(inputPath, feature, diagnosis, productFolder, languageName,
                                   [](const QString& path, QString& features, QString& conclusion,
                                      const QString& product, const QString& language) {
                                       CExportHRVDlg entry;
                                       return entry.ShowDlg(path, features, conclusion, product, language);
                                   });
}
