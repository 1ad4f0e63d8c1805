/*
 * Gives the settings dialog tests their files, texts, message answers and modal runs. The lab ini
 * lies under XDG_DATA_HOME, or /tmp when that is unset, and LabValue loads it afresh at each call,
 * so it sees what a dialog has just written. A MessageRecorder answers message boxes through the
 * hook for as long as it lives.
 */
#include "SettingsDialogsSupport.h"

#include <LongTermTestLanguage.h>

#include <platform/Ini.h>

#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace settingstest {

QString T(unsigned id) { return holtertest::ShippedText(id); }

std::filesystem::path IniFolder() {
    const char* home = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path folder = std::filesystem::path(home ? home : "/tmp") / "TavrinNET";
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path LabIni() { return IniFolder() / "VelmoraEcgLab.ini"; }

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::optional<std::string> LabValue(const std::string& section, const std::string& key) {
    platform::IniDocument ini;
    ini.Load(LabIni());
    return ini.Get(section, key);
}

MessageRecorder::MessageRecorder() {
    // The hook keeps a pointer to this recorder, so the object must stay where it is until its
    // destructor restores the former hook.
    m_previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& request) {
        boxes.push_back(request);
        return 1;
    });
}

MessageRecorder::~MessageRecorder() { SetVelmoraMessageBoxHook(m_previous); }

QStringList MessageRecorder::Texts() const {
    QStringList texts;
    for (const auto& box : boxes) texts << box.text;
    return texts;
}

int RunModal(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step) {
    QTimer::singleShot(0, &dialog, [&] { step(); });
    // Being local, the guard goes away with the return and cannot fire at a later dialog; until
    // then it allows the step 30 seconds.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.EndDialog(-1); });
    guard.start(30000);
    return dialog.DoModal();
}

}  // namespace settingstest
