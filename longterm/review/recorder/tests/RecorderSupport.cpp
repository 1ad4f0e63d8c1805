#include "RecorderSupport.h"

#include <QStringList>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace recordertest {

QString LanguageFile()
{
    QString file = QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n");
    const unsigned ids[] = {126,   152,   165,   166,   167,   168,   169,   171,   172,   178,   179,   180,
                            196,   199,   261,   262,   263,   264,   265,   272,   273,   274,   275,   276,
                            277,   278,   279,   299,   300,   301,   316,   317,   318,   1241,  1242,  1243,
                            1244,  1245,  1247,  1248,  1249,  1250,  1301,  1303,  1305,  1320,  1321,  1408,
                            1409,  1410,  1411,  12566, 12567, 16090, 43554, 12504, 12620, 21519};
    for (unsigned id : ids)
        file += QStringLiteral("IDS%1=%2\r\n").arg(id).arg(T(id));
    file += QStringLiteral("IDS298=%d%\r\n");
    // The record card page the print button previews: its title, its field labels (lists of
    // pieces ended by a backslash), the notes with their heading and the diary's column headings.
    for (unsigned id : {49645u, 49644u, 49648u, 49649u, 49650u, 49651u, 49652u, 49653u, 49654u, 49655u, 49557u,
                        49656u})
        file += QStringLiteral("IDS%1=%2\r\n").arg(id).arg(T(id));
    for (const auto& [id, pieces] : {std::pair{49541u, 7}, std::pair{49542u, 6}}) {
        QStringList list;
        for (int k = 1; k <= pieces; ++k)
            list << QStringLiteral("%1-%2").arg(T(id)).arg(k);
        file += QStringLiteral("IDS%1=%2\r\n").arg(id).arg(list.join(QLatin1Char('\\')));
    }
    return file;
}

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
    QTimer::singleShot(0, &dialog, [&] { step(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.EndDialog(-1); });
    guard.start(30000);
    return dialog.DoModal();
}

}  // namespace recordertest
