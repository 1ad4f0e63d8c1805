// Support of the settings dialog tests: the language texts they install (every id a distinct
// text), the lab ini of the test's private data home, a recorder of message boxes, and a modal
// run driven by a step inside the dialog's loop.
#pragma once

#include <HolterWidgets/VelmoraMessageBox.h>

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace settingstest {

// The texts as installed: "T<id>" for most ids, real words where a test reads them.
// The text `id` of the shipped language file the tests run under (holtertest::ShippedText).
QString T(unsigned id);

// <data home>/TavrinNET (created) and its VelmoraEcgLab.ini.
std::filesystem::path IniFolder();
std::filesystem::path LabIni();
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& text);
// A value of the lab ini read with the platform's ini engine.
std::optional<std::string> LabValue(const std::string& section, const std::string& key);

// Answers every message box with IDOK and keeps what it would have shown.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<VelmoraMessageBoxRequest> boxes;
    QStringList Texts() const;

private:
    VelmoraMessageBoxHook m_previous;
};

// Runs the dialog modally; `step` runs inside its loop and must end it (a guard ends it with -1
// when a step forgets). Returns the end code.
int RunModal(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step);

}  // namespace settingstest
