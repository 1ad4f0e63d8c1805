// The start-up and entry contract the plug-in dialogs share.
//
// A plug-in keeps one PluginState for the process; each call of its entry overwrites it. The
// dialog's start-up reads the texts and settings, then the recording; a recording that cannot
// be used is refused with a message box (window-title caption, OK text) and the dialog ends as
// cancelled.
#pragma once

#include <PluginFrame/PluginTexts.h>

#include <EcgRecord.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdint.h>
#include <uchar.h>
#include <vector>

class QDialog;

namespace plugin {

// Results of an entry: closed by its close button, cancelled (also a refused start-up).
inline constexpr int kDialogClosed = 1;
inline constexpr int kDialogCancelled = 2;

// What a plug-in's start-up reads.
struct PluginStartSpec {
    QString iniName;                // the plug-in's text ini file, e.g. "HFECGAnanlysis.ini"
    std::vector<const char*> keys;  // its text keys, in order
    const char* titleKey = "Cstring_WindowTitle";
    const char* okKey = "Cstring_OK";
    const char* noFileKey = "Cstring_NoFile";
    const char* notSupportKey = "Cstring_NotSupport";
    unsigned icon = 0x40;  // information; the HRV plug-in uses the exclamation icon
    // A file the reader refused (cut short, frame count out of range) shows the missing-file
    // text instead of the unsupported-recording text.
    bool refusedReadIsNoFile = false;
    // A further test of a record that was read with the standard lead set; false refuses it with
    // the unsupported-recording text. None: every such record is taken.
    std::function<bool(const ECGRECORD&)> recordUsable;
};

// The library-wide state of a plug-in.
struct PluginState {
    PluginState();
    std::unique_ptr<ECGRECORD> record;  // all zero until a recording is read
    bool recordLoaded = false;
    QString language;
    std::optional<std::filesystem::path> folder;
    SystemSettings settings;
    std::vector<const char*> keys;
    QStringList texts;
    // The text of `key` (empty for a key the plug-in does not read).
    QString Text(const char* key) const;
};

// Steps 1 and 2 of the start-up: texts and settings, then the recording at `path`. True when
// the recording was accepted; false after the refusal box was shown.
bool StartPluginDialog(const PluginStartSpec& spec, const QString& path, const QString& product,
                       const QString& language, PluginState& state);
// Step 2 alone, for a plug-in that read its texts and settings into `state` itself (language,
// keys and texts: those the refusal box takes).
bool ReadPluginRecord(const PluginStartSpec& spec, const QString& path, PluginState& state);

// Pixels per millimetre of a resolution: ceil(dpi * 10 / 254).
int PixelsPerMillimetre(int dpi);

// Runs a plug-in dialog for an entry: `start` runs first (false: cancelled without showing the
// dialog), then the dialog modally; 1 when it was accepted (its close button), else 2. The modal
// loop ends only when the dialog is done (accepted, rejected, closed), not when it is hidden: the
// dialog steps aside while its print preview shows and comes back after.
int RunPluginDialog(QDialog& dialog, const std::function<bool()>& start);

// True while `dialog` runs in RunPluginDialog's modal loop.
bool RunsPluginDialogLoop(const QWidget* dialog);

// The entry in the bridge header's C form: UTF-8 path, product and language; the two texts as
// zero-terminated UTF-16 buffers of kSpecialTextCapacity units, read in and written back (cut
// to the buffer) also after a cancel. No exception leaves it; -1 when the call could not run.
using ShowDlgBody = std::function<int(const QString& path, QString& features, QString& conclusion,
                                      const QString& product, const QString& language)>;
int32_t RunSpecialEntry(const char* inputPath, char16_t* feature, char16_t* diagnosis, const char* productFolder,
                        const char* languageName, const ShowDlgBody& body);

}  // namespace plugin
