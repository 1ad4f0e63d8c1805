// The plug-in's entries: the export class and the C entry a host loads by name.
#include <VelmoraFCG/VelmoraFCG.h>

#include "FcgDlg.h"

#include <PluginFrame/PluginDialogBase.h>

#include <SpecialAnalysisPlugins.h>

// Forwards both entries to templates of the plug-in frame: ShowDlg names the dialog type and the
// plug-in's name for ShowPluginDialog, while the C entry passes its raw pointers on to
// RunExportEntry with the export class as the template argument.
CExportVelmoraFCGDlg::CExportVelmoraFCGDlg() = default;
CExportVelmoraFCGDlg::~CExportVelmoraFCGDlg() = default;

int CExportVelmoraFCGDlg::ShowDlg(const QString& path, QString& features, QString& conclusion, const QString& product,
                                  const QString& language)
{
    return plugin::ShowPluginDialog<fcg::CFCGDlg>("VelmoraFCG", path, features, conclusion, product, language);
}

int32_t ShowFcgDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                   const char* languageName)
{
    return plugin::RunExportEntry<CExportVelmoraFCGDlg>(inputPath, feature, diagnosis, productFolder, languageName);
}
