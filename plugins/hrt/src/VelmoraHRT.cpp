// The plug-in's entry: the export class a host links.
#include <VelmoraHRT/VelmoraHRT.h>

#include "HrtDlg.h"

#include <QApplication>
#include <QString>

namespace {

// Counts code units up to the terminating zero, so the text must be zero-terminated; null gives an
// empty QString.
QString HrtEntryText(const char16_t* text)
{
    if (!text) return {};
    qsizetype length = 0;
    while (text[length] != u'\0')
        ++length;
    return QString::fromUtf16(text, length);
}

}  // namespace

CExportVelmoraHRTDlg::CExportVelmoraHRTDlg() = default;
CExportVelmoraHRTDlg::~CExportVelmoraHRTDlg() = default;

// Returns RunModal's result, which the tests expect to be 1 after the close button and 2 for a
// refused record; -1 means the dialog never ran or threw.
int CExportVelmoraHRTDlg::ShowDlg(const char16_t* recordPath, const char16_t* product, const char16_t* language)
{
    // A dialog needs the host's application object.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return -1;
    try {
        // Built inside the try so that an exception from its constructor also becomes -1 instead
        // of reaching the host.
        hrtdlg::CHRTDlg dialog;
        dialog.m_strPath = HrtEntryText(recordPath);
        dialog.m_strProduct = HrtEntryText(product);
        dialog.m_strLanguage = HrtEntryText(language);
        if (!dialog.LoadHostLayout()) return -1;
        return dialog.RunModal(nullptr);
    } catch (...) {
        return -1;
    }
}
