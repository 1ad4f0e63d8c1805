// The plug-in's entries: the export class the workstation links and the C entry its bridge
// loads by name.
#include <VelmoraHRV/VelmoraHRV.h>

#include "HrvDlg.h"

#include <PluginFrame/PluginDialogBase.h>

#include <SpecialAnalysisPlugins.h>

CExportHRVDlg::CExportHRVDlg() = default;
CExportHRVDlg::~CExportHRVDlg() = default;

int CExportHRVDlg::ShowDlg(const QString& path, QString& feature, QString& conclusion, const QString& product,
                           const QString& language)
{
    return plugin::ShowPluginDialog<hrvdlg::CTestHRVDlg>("VelmoraHRV", path, feature, conclusion, product, language);
}

int32_t ShowHrvDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                   const char* languageName)
{
    return plugin::RunExportEntry<CExportHRVDlg>(inputPath, feature, diagnosis, productFolder, languageName);
}
