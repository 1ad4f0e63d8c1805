// The plug-in's one entry, which the workstation's plug-in bridge loads by name.
#include <VelmoraVcgEx/DiaVCG.h>
#include <VelmoraVcgEx/VcgLanguage.h>

#include <PluginFrame/TextExchange.h>
#include <platform/ui/MessageBox.h>

#include <SpecialAnalysisPlugins.h>

#include <platform/ui/Application.h>

#include <QPointer>
#include <QWidget>

int32_t ShowVcgDiaEx(const char* inputPath, int32_t language, char16_t* feature, char16_t* diagnosis,
                     const char* productFolder)
{
    // The host program's main window (whatever its class) steps aside for the whole call and comes
    // back on every path; while the dialog runs it is the program's main window in the host's
    // stead, so that a print preview hides and shows the dialog, not the host.
    QPointer<QWidget> host = platform::ui::ApplicationMainWindow();
    if (host) host->hide();
    const int32_t result = plugin::ExchangeTexts(feature, diagnosis, [&](QString& features, QString& conclusion) {
        CLanguage::GetInstance().SelectLanguage(language);
        const QString product = QString::fromUtf8(productFolder ? productFolder : "");
        // The report pages read their settings from this product's folder on every print.
        SetProductFolderName(product);
        if (!inputPath) {
            platform::ui::MessageBox(nullptr, LoadResString(11123), QStringLiteral("VelmoraVcgEx"),
                                     platform::ui::MB_OK);
            return 0;
        }
        CDiaVCG dialog(product, nullptr, QString::fromUtf8(inputPath));
        dialog.m_strFeatures = features;
        dialog.m_strConclusion = conclusion;
        platform::ui::SetApplicationMainWindow(&dialog);
        // A record that cannot be used leaves the texts as they came.
        if (dialog.LoadData()) {
            dialog.RunModal(nullptr);
            features = dialog.m_strFeatures;
            conclusion = dialog.m_strConclusion;
        }
        return 0;
    });
    platform::ui::SetApplicationMainWindow(host);
    if (host) host->show();
    return result;
}
