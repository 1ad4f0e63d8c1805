// The plug-in's entries: the export class the workstation links and the C entry its bridge
// loads by name.
#include <VelmoraVLP/VelmoraVLP.h>

#include "VlpDlg.h"

#include <PluginFrame/PluginDialogBase.h>

#include <SpecialAnalysisPlugins.h>

CExportVLPDlg::CExportVLPDlg() = default;
CExportVLPDlg::~CExportVLPDlg() = default;

int CExportVLPDlg::ShowDlg(const QString& path, QString& feature, QString& conclusion, const QString& product,
                           const QString& language)
{
    return plugin::ShowPluginDialog<vlpdlg::CTestVLPDlg>("VelmoraVLP", path, feature, conclusion, product, language);
}

int32_t ShowVlpDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                   const char* languageName)
{
    return plugin::RunExportEntry<CExportVLPDlg>(inputPath, feature, diagnosis, productFolder, languageName);
}
