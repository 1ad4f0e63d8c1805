// Support of the recorder dialog tests: folders standing in for removable volumes, a snapshot of
// a card's files, a recorder of message boxes with planned answers, and a modal run driven by a
// step inside the dialog's loop.
#pragma once

#include <HolterWidgets/VelmoraMessageBox.h>

#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace recordertest {

// The texts as installed: "T<id>" for every id the dialogs use.
// The text `id` of the shipped language file the tests run under (holtertest::ShippedText).
QString T(unsigned id);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// Every file of a card folder with its bytes: equal snapshots mean an untouched card.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& root);

// Makes the folders the removable volumes, in this order (none: no volume at all).
void Offer(const std::vector<std::filesystem::path>& roots);

// A folder under a private temporary folder.
class Folders {
public:
    std::filesystem::path Make(const std::string& name);

private:
    QTemporaryDir m_dir;
};

// Answers message boxes from a plan (IDOK when the plan is used up) and keeps what they showed.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<VelmoraMessageBoxRequest> boxes;
    std::deque<int> answers;
    QStringList Texts() const;

private:
    VelmoraMessageBoxHook m_previous;
};

// Runs the dialog modally; `step` runs inside its loop. A guard ends it with -1 after 30 s.
int RunModal(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step);

}  // namespace recordertest
