// Start-up of a plug-in dialog and its entry contract.
#include <PluginFrame/PluginDialog.h>

#include <PluginFrame/RecordReader.h>
#include <PluginFrame/TextExchange.h>

#include <SpecialAnalysisPlugins.h>
#include <VelmoraAux/VelmoraAux.h>

#include <QDialog>
#include <QEventLoop>

#include <algorithm>
#include <cstring>
#include <vector>

namespace plugin {

// The record starts as all zero bytes, so its fields read as zero until a reader fills them.
PluginState::PluginState() : record(std::make_unique<ECGRECORD>())
{
    std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
}

// Pairs keys and texts by position and compares the key's characters, not its pointer. An unknown
// key, or one past the end of the shorter list, gives an empty string.
QString PluginState::Text(const char* key) const
{
    for (std::size_t i = 0; i < keys.size() && i < static_cast<std::size_t>(texts.size()); ++i) {
        if (std::strcmp(keys[i], key) == 0) return texts[static_cast<qsizetype>(i)];
    }
    return {};
}

// The texts are loaded before the record is read because ReadPluginRecord takes its failure
// message, title and button text from the state.
bool StartPluginDialog(const PluginStartSpec& spec, const QString& path, const QString& product,
                       const QString& language, PluginState& state)
{
    state.language = language;
    state.folder = ProductFolder(product);
    state.settings = ReadSystemSettings(state.folder);
    state.keys = spec.keys;
    state.texts = ReadTexts(state.folder, spec.iniName, language, spec.keys);
    return ReadPluginRecord(spec, path, state);
}

bool ReadPluginRecord(const PluginStartSpec& spec, const QString& path, PluginState& state)
{
    CMyReadFile reader;
    const int result = reader.ReadEcgRecord(path, state.record.get());
    // A refused read counts as a missing file only where the spec says so; otherwise the user gets
    // the not-supported message.
    const bool noFile = result == kRecordNoFile || (result == kRecordRefused && spec.refusedReadIsNoFile);
    // The record is looked at only after a successful read; lead set 0 is required, and the spec's
    // own check, if there is one, comes last.
    const bool usable =
        result == kRecordRead && state.record->leadSet == 0 && (!spec.recordUsable || spec.recordUsable(*state.record));
    if (usable) {
        state.recordLoaded = true;
        return true;
    }
    const QString message = state.Text(noFile ? spec.noFileKey : spec.notSupportKey);
    state.recordLoaded = false;
    const std::wstring title = state.Text(spec.titleKey).toStdWString();
    const std::wstring ok = state.Text(spec.okKey).toStdWString();
    CVelmoraAux::SetTitle(title.c_str());
    CVelmoraAux::SetButtonText(1, ok.c_str());
    CVelmoraAux::AfxMessageBox(message.toStdWString().c_str(), spec.icon, 0);
    return false;
}

// Rounds up to whole pixels, with 25.4 mm to the inch: 96 dpi gives (960 + 253) / 254 = 4, where
// the exact value is 3.78. A dpi of zero or less gives 0.
int PixelsPerMillimetre(int dpi)
{
    return dpi <= 0 ? 0 : (dpi * 10 + 253) / 254;
}

namespace {

// The dialogs in RunPluginDialog's loop, innermost last.
std::vector<const QWidget*>& RunningPluginDialogs()
{
    static std::vector<const QWidget*> running;
    return running;
}

}  // namespace

// A start step that returns false cancels before the dialog is shown. Otherwise the call blocks
// until the dialog's finished signal, and every result but Accepted is reported as cancelled.
int RunPluginDialog(QDialog& dialog, const std::function<bool()>& start)
{
    if (start && !start()) return kDialogCancelled;
    // A loop of our own rather than QDialog::exec, whose loop ends as soon as the dialog is hidden.
    if (dialog.windowModality() == Qt::NonModal) dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setResult(0);
    QEventLoop loop;
    const QMetaObject::Connection done = QObject::connect(&dialog, &QDialog::finished, &loop, [&loop] { loop.quit(); });
    // Listed only while its loop runs, so RunsPluginDialogLoop can tell this dialog from one run
    // another way.
    RunningPluginDialogs().push_back(&dialog);
    dialog.show();
    loop.exec(QEventLoop::DialogExec);
    std::erase(RunningPluginDialogs(), &dialog);
    QObject::disconnect(done);
    return dialog.result() == QDialog::Accepted ? kDialogClosed : kDialogCancelled;
}

bool RunsPluginDialogLoop(const QWidget* dialog)
{
    const auto& running = RunningPluginDialogs();
    return dialog != nullptr && std::find(running.begin(), running.end(), dialog) != running.end();
}

// Null input strings reach the body as empty ones; the two output texts pass through
// ExchangeTexts.
int32_t RunSpecialEntry(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                        const char* languageName, const ShowDlgBody& body)
{
    return ExchangeTexts(feature, diagnosis, [&](QString& features, QString& conclusion) {
        return body(QString::fromUtf8(inputPath ? inputPath : ""), features, conclusion,
                    QString::fromUtf8(productFolder ? productFolder : ""),
                    QString::fromUtf8(languageName ? languageName : ""));
    });
}

}  // namespace plugin
