// What the settings dialogs share: language texts as QString, and the layout classes they use
// besides the library's own (the group box).
#pragma once

#include <QSize>
#include <HolterWidgets/UiText.h>

#include <QString>

#include <functional>

class CVelmoraModalBaseDlg;
class QWidget;

namespace settingsdlg {

// Language texts, and the built-in texts for what the language files have no id for.
using holter_ui::Text;
using holter_ui::BuiltInText;
// Button `id` of the dialog: the settings dialogs' push-button look, the caption text of its
// own id, and `onClick` on a click. Nothing when the layout has no such button.
void SetUpPushButton(CVelmoraModalBaseDlg& dialog, int id, const std::function<void()>& onClick);
// The message of a page whose settings could not be written to the settings file.
QString SettingsNotStoredText();
// Shows that message over `owner`.
void ReportNotStored(QWidget* owner);
// Registers "CXPGroupBox" as a layout class (once).
void RegisterDialogClasses();
// The open-file filter of the picture choosers (signature, hospital logo): text 46598 ("Pictrue
// File" when the language has none) over JPEG, BMP and PNG, then each kind and every file.
QString PictureFilter();
// Moves every control of `page`'s layout so that its rectangle, laid out for `from`, fits `to`:
// each edge multiplied by the new size and divided by the old one, in integer arithmetic.
void ScaleControls(QWidget* page, QSize from, QSize to);

// The proportional layout of a settings page: the size the controls were last laid out for,
// known once the page's initialisation ran; before that a resize moves nothing.
class ProportionalLayout {
public:
    // The controls now stand as laid out for `size`.
    void Ready(QSize size) {
        m_size = size;
        m_ready = true;
    }
    // The page became `size`: the controls follow.
    void Resize(QWidget* page, QSize size) {
        if (!m_ready) return;
        ScaleControls(page, m_size, size);
        m_size = size;
    }

private:
    QSize m_size;
    bool m_ready = false;
};

}  // namespace settingsdlg
