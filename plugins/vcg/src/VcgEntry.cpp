// The plug-in's one entry, which the workstation's plug-in bridge loads by name.
#include <VelmoraVcgEx/DiaVCG.h>
#include <VelmoraVcgEx/VcgLanguage.h>

#include <PluginFrame/TextExchange.h>
#include <platform/ui/MessageBox.h>

#include <SpecialAnalysisPlugins.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace {

// The host program's main window: its shown top-level window that is not a dialog.
QWidget* VcgEntryHostMainWindow() {
  if (!qApp) return nullptr;
  QWidget* active = QApplication::activeWindow();
  if (active && active->isVisible() && !qobject_cast<QDialog*>(active) && active->windowType() == Qt::Window) {
    return active;
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && !qobject_cast<QDialog*>(w) && w->windowType() == Qt::Window) return w;
  }
  return nullptr;
}

}  // namespace

int32_t ShowVcgDiaEx(const char* inputPath, int32_t language, char16_t* feature, char16_t* diagnosis,
                     const char* productFolder) {
  // The host's window steps aside while the analysis is shown and comes back on every path.
  QPointer<QWidget> host = VcgEntryHostMainWindow();
  if (host) host->hide();
  const int32_t result = plugin::ExchangeTexts(feature, diagnosis, [&](QString& features, QString& conclusion) {
    CLanguage::GetInstance().SelectLanguage(language);
    const QString product = QString::fromUtf8(productFolder ? productFolder : "");
    // The report pages read their settings from this product's folder on every print.
    SetProductFolderName(product);
    if (!inputPath) {
      platform::ui::MessageBox(nullptr, LoadResString(11123), QStringLiteral("VelmoraVcgEx"), platform::ui::MB_OK);
      return 0;
    }
    CDiaVCG dialog(product, nullptr, QString::fromUtf8(inputPath));
    dialog.m_strFeatures = features;
    dialog.m_strConclusion = conclusion;
    // A record that cannot be used leaves the texts as they came.
    if (dialog.LoadData()) {
      dialog.RunModal(nullptr);
      features = dialog.m_strFeatures;
      conclusion = dialog.m_strConclusion;
    }
    return 0;
  });
  if (host) host->show();
  return result;
}
