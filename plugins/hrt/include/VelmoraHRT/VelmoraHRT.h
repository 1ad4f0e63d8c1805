// The heart-rate turbulence plug-in's entry: a host calls CExportVelmoraHRTDlg::ShowDlg with the
// path of a packed twelve-lead record file, the product folder name and the language name. The
// dialog reads the record, finds its R waves and premature beats, shows turbulence onset and
// slope with the tachogram and the ECG strip, and lets the physician pick a premature beat.
#pragma once

#include <VelmoraHRT/VelmoraHRTExport.h>

#include <uchar.h>

class VELMORAHRT_EXPORT CExportVelmoraHRTDlg {
public:
    CExportVelmoraHRTDlg();
    virtual ~CExportVelmoraHRTDlg();

    // Runs the dialog modally; zero-terminated UTF-16 texts (null reads as empty). Returns 1 when
    // the physician closed it with its close button, 2 when the record could not be read or was
    // refused (after the message saying so), -1 when the dialog could not be created.
    int ShowDlg(const char16_t* recordPath, const char16_t* product, const char16_t* language);
};
