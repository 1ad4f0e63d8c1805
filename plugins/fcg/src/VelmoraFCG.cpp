// The plug-in's entries: the export class and the C entry a host loads by name.
#include <VelmoraFCG/VelmoraFCG.h>

#include "FcgDlg.h"

#include <PluginFrame/PluginDialog.h>
#include <PluginFrame/PluginTexts.h>

#include <platform/Folders.h>

#include <SpecialAnalysisPlugins.h>

CExportVelmoraFCGDlg::CExportVelmoraFCGDlg() = default;
CExportVelmoraFCGDlg::~CExportVelmoraFCGDlg() = default;

int CExportVelmoraFCGDlg::ShowDlg(const QString& path, QString& features, QString& conclusion, const QString& product,
                                  const QString& language)
{
    // Our texts in the program folder go to the product folder when it has none.
    plugin::CopyMissingShippedFiles(platform::ProgramFolder() / "VelmoraFCG", plugin::ProductFolder(product));
    fcg::CFCGDlg dialog;
    dialog.m_strPath = path;
    dialog.m_strFeature = features;
    dialog.m_strConclusion = conclusion;
    dialog.m_strProduct = product;
    dialog.m_strLanguage = language;
    const int result = dialog.RunModal(nullptr);
    features = dialog.m_strFeature;
    conclusion = dialog.m_strConclusion;
    return result;
}

int32_t ShowFcgDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                   const char* languageName)
{
    return plugin::RunSpecialEntry(inputPath, feature, diagnosis, productFolder, languageName,
                                   [](const QString& path, QString& features, QString& conclusion,
                                      const QString& product, const QString& language) {
                                       CExportVelmoraFCGDlg entry;
                                       return entry.ShowDlg(path, features, conclusion, product, language);
                                   });
}
