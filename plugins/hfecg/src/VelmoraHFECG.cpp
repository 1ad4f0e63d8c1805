// The plug-in's entries: the export class and the C entry a host loads by name.
#include <VelmoraHFECG/VelmoraHFECG.h>

#include "HfEcgDlg.h"

#include <PluginFrame/PluginDialog.h>
#include <PluginFrame/PluginTexts.h>

#include <platform/Folders.h>

#include <SpecialAnalysisPlugins.h>

CExportVelmoraHFECGDlg::CExportVelmoraHFECGDlg() = default;
CExportVelmoraHFECGDlg::~CExportVelmoraHFECGDlg() = default;

int CExportVelmoraHFECGDlg::ShowDlg(const QString& path, QString& feature, QString& conclusion, const QString& product,
                                    const QString& language)
{
    // Our texts in the program folder go to the product folder when it has none.
    plugin::CopyMissingShippedFiles(platform::ProgramFolder() / "VelmoraHFECG", plugin::ProductFolder(product));
    hfecgdlg::CHFECGDlg dialog;
    dialog.m_strFeature = feature;
    dialog.m_strConclusion = conclusion;
    dialog.m_strProduct = product;
    dialog.m_strLanguage = language;
    const int result = plugin::RunPluginDialog(dialog, [&] {
        if (!plugin::StartPluginDialog(hfecgdlg::HfEcgStartSpec(), path, product, language,
                                       hfecgdlg::TheHfEcgState())) {
            return false;
        }
        dialog.Initialise();
        return true;
    });
    feature = dialog.m_strFeature;
    conclusion = dialog.m_strConclusion;
    return result;
}

int32_t ShowHfEcgDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                     const char* languageName)
{
    return plugin::RunSpecialEntry(inputPath, feature, diagnosis, productFolder, languageName,
                                   [](const QString& path, QString& features, QString& conclusion,
                                      const QString& product, const QString& language) {
                                       CExportVelmoraHFECGDlg entry;
                                       return entry.ShowDlg(path, features, conclusion, product, language);
                                   });
}
