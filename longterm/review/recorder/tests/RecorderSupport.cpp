#include "RecorderSupport.h"

#include <LongTermTestLanguage.h>

#include <QStringList>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace recordertest {

QString T(unsigned id) { return holtertest::ShippedText(id); }

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Keys are paths relative to the root, so copies of a card in two places compare equal. Folders
// get no entry, so an added empty folder doesn't show.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadFile(entry.path());
    }
    return files;
}

void Offer(const std::vector<fs::path>& roots)
{
    // Roots are joined with colons: /a and /b give "/a:/b".
    std::string list;
    for (const fs::path& root : roots)
        list += (list.empty() ? "" : ":") + root.string();
    // No volume: a folder that does not exist still replaces the real devices.
    if (list.empty())
        list = "/nonexistent-recorder-volume";
    setenv("QUENTA_REMOVABLE", list.c_str(), 1);
}

fs::path Folders::Make(const std::string& name)
{
    const fs::path folder = fs::path(m_dir.path().toStdString()) / name;
    fs::create_directories(folder);
    return folder;
}

MessageRecorder::MessageRecorder()
{
    // The hook captures this, so the destructor must put the previous one back; nested recorders
    // have to end in reverse order.
    m_previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& request) {
        boxes.push_back(request);
        if (answers.empty())
            return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

MessageRecorder::~MessageRecorder()
{
    SetVelmoraMessageBoxHook(m_previous);
}

QStringList MessageRecorder::Texts() const
{
    QStringList texts;
    for (const auto& box : boxes)
        texts << box.text;
    return texts;
}

int RunModal(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step)
{
    // A zero timer fires only once DoModal runs its event loop. Capturing step by reference is
    // sound because DoModal blocks until the dialog ends.
    QTimer::singleShot(0, &dialog, [&] { step(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.EndDialog(-1); });
    guard.start(30000);
    return dialog.DoModal();
}

}  // namespace recordertest
