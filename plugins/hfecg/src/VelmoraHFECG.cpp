// The plug-in's entries: the export class and the C entry a host loads by name.
#include <VelmoraHFECG/VelmoraHFECG.h>

#include "HfEcgDlg.h"

#include <PluginFrame/PluginDialogBase.h>

#include <SpecialAnalysisPlugins.h>

// Both ways in lead to one dialog type: the C entry hands its raw buffers to RunExportEntry with
// the export class as template argument, and ShowDlg gives ShowPluginDialog the dialog type plus a
// callback that runs it.
CExportVelmoraHFECGDlg::CExportVelmoraHFECGDlg() = default;
CExportVelmoraHFECGDlg::~CExportVelmoraHFECGDlg() = default;

int CExportVelmoraHFECGDlg::ShowDlg(const QString& path, QString& feature, QString& conclusion, const QString& product,
                                    const QString& language)
{
    return plugin::ShowPluginDialog<hfecgdlg::CHFECGDlg>(
        "VelmoraHFECG", path, feature, conclusion, product, language, [](hfecgdlg::CHFECGDlg& dialog) {
            // Start spec and state are fetched when the callback runs, not on entry to ShowDlg;
            // the state comes from outside the dialog object.
            return plugin::RunStartedPluginDialog(dialog, hfecgdlg::HfEcgStartSpec(), hfecgdlg::TheHfEcgState());
        });
}

// Both text buffers are in-out: the caller fills them with zero-terminated text and reads them
// back afterwards, so they must be writable. A refused record, such as a missing file, returns 2
// and leaves the diagnosis text as it was.
int32_t ShowHfEcgDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                     const char* languageName)
{
    return plugin::RunExportEntry<CExportVelmoraHFECGDlg>(inputPath, feature, diagnosis, productFolder, languageName);
}
