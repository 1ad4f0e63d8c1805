// What every plug-in dialog does alike, written once: the keys it keeps from the dialog's own
// handling, the texts it takes from its host and hands back, the diagnosis round trip on those
// texts, and the export class's ShowDlg and C entry that run it.
//
// The diagnosis statement dialog is a template argument (CVelmoraDiagnoseDlg of VelmoraDiagnose):
// that library builds on this one, so this one cannot link it; the plug-ins that use the round
// trip link both.
#pragma once

#include <PluginFrame/PluginDialog.h>

#include <QKeyEvent>
#include <QString>

#include <stdint.h>
#include <uchar.h>

namespace plugin {

// Return, Enter and Escape: taken (accepted) and nothing more, so they neither end a plug-in
// dialog nor press its default button; only its close button ends it. False for any other key,
// which the dialog hands on to its base.
bool TakeDialogKey(QKeyEvent* event);

// The texts shipped in the program folder's `shippedFolder` (e.g. "VelmoraFCG") copied to the
// product folder of `product` where it lacks them.
void CopyShippedTexts(const char* shippedFolder, const QString& product);

// The diagnosis round trip: the statement dialog `Diagnose` opens on `feature` and `conclusion`
// in `language`, and both come back as it left them (also after its cancel).
template <class Diagnose>
void DiagnosisRoundTrip(QString& feature, QString& conclusion, const QString& product, const QString& language)
{
    Diagnose dialog;
    dialog.ShowDlg(feature, conclusion, product, language);
    feature = dialog.m_strFeature;
    conclusion = dialog.m_strConclusion;
}

// A plug-in dialog on `Base` (QDialog, or the kit's platform::ui::HostDialog): the host's texts,
// the keys of TakeDialogKey and the diagnosis round trip on the host's texts.
template <class Base>
class PluginDialogBase : public Base {
public:
    using Base::Base;

    QString m_strPath;        // the recording
    QString m_strFeature;     // the features text; handed back to the host
    QString m_strConclusion;  // the conclusion text; handed back to the host
    QString m_strProduct;     // the product folder name
    QString m_strLanguage;    // the interface language name

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!TakeDialogKey(event)) Base::keyPressEvent(event);
    }

    template <class Diagnose>
    void RunDiagnosis()
    {
        DiagnosisRoundTrip<Diagnose>(m_strFeature, m_strConclusion, m_strProduct, m_strLanguage);
    }
};

// The body of an export class's ShowDlg for `Dialog` (a PluginDialogBase): the shipped texts of
// `shippedFolder` copied to the product folder, the dialog given the host's texts and run by
// `run(dialog)`, whose result it returns; `feature` and `conclusion` come back from the dialog.
template <class Dialog, class Run>
int ShowPluginDialog(const char* shippedFolder, const QString& path, QString& feature, QString& conclusion,
                     const QString& product, const QString& language, Run run)
{
    CopyShippedTexts(shippedFolder, product);
    Dialog dialog;
    dialog.m_strPath = path;
    dialog.m_strFeature = feature;
    dialog.m_strConclusion = conclusion;
    dialog.m_strProduct = product;
    dialog.m_strLanguage = language;
    const int result = run(dialog);
    feature = dialog.m_strFeature;
    conclusion = dialog.m_strConclusion;
    return result;
}

// The same for a dialog on the kit's HostDialog, run by its RunModal.
template <class Dialog>
int ShowPluginDialog(const char* shippedFolder, const QString& path, QString& feature, QString& conclusion,
                     const QString& product, const QString& language)
{
    return ShowPluginDialog<Dialog>(shippedFolder, path, feature, conclusion, product, language,
                                    [](Dialog& dialog) { return dialog.RunModal(nullptr); });
}

// Runs a `Dialog` on QDialog that starts itself (see RunPluginDialog): the start-up of `spec` on
// the dialog's path, product and language into `state`, then the dialog's own Initialise, then
// the dialog modally; 2 without showing it when the recording was refused.
template <class Dialog>
int RunStartedPluginDialog(Dialog& dialog, const PluginStartSpec& spec, PluginState& state)
{
    return RunPluginDialog(dialog, [&] {
        if (!StartPluginDialog(spec, dialog.m_strPath, dialog.m_strProduct, dialog.m_strLanguage, state)) return false;
        dialog.Initialise();
        return true;
    });
}

// The C entry of the bridge header's form for the export class `Export`, whose
// ShowDlg(path, features, conclusion, product, language) runs the dialog (see RunSpecialEntry).
template <class Export>
int32_t RunExportEntry(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                       const char* languageName)
{
    return RunSpecialEntry(inputPath, feature, diagnosis, productFolder, languageName,
                           [](const QString& path, QString& features, QString& conclusion, const QString& product,
                              const QString& language) {
                               Export entry;
                               return entry.ShowDlg(path, features, conclusion, product, language);
                           });
}

}  // namespace plugin
