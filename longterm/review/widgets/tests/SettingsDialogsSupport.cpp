#include "SettingsDialogsSupport.h"

#include <platform/Ini.h>

#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace settingstest {

QString LanguageFile() {
    QString file = QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n");
    const unsigned plain[] = {203,   204,   205,   206,   207,   208,   209,   210,   211,   212,   51634, 1712,
                              1713,  51573, 45535, 45536, 1717,  1408,  1409,  1709,  1714,  1715,  1716,  1763,
                              1353,  1514,  1515,  1516,  1517,  1518,  49616, 49615, 12527, 48630, 55006, 49643,
                              55007, 55008, 55009, 55010, 16053, 1730,  1731,  1395,  1396,  1397,  1732,  1733,
                              1734,  1398,  1399,  301,   8061,  12632, 55011, 55012, 55013, 55014, 55016, 55017,
                              55018, 55019, 8057,  8014,  8015,  8013,  8032,  8026,  8033,  8034,  8035,  8526,
                              8530,  8527,  8578,  1441,  1442,  8543,  8542,  8577,  12504, 12620, 13001,
                              263,   1321,  52755, 1742,  1743,  12564, 12565, 12566, 12567, 55020, 55021, 55022,
                              55023, 55024,
                              // the system settings dialog and its basic, advanced and GDT pages
                              248,   52749, 52750, 52751, 53525, 1239,  1240,  337,   339,   250,   349,   350,
                              1761,  1762,  45800, 45801, 45802, 45803, 45810, 45809, 1256,  1258,  1416,  1417,
                              1418,  1419,  1420,  1759,  1238,  52752, 52754, 161,   1276,  52774, 1351,  1700,
                              1354,  1355,  1356,  1357,  1358,  1392,  1359,  1360,  1361,  1362,  1363,  1364,
                              1365,  1366,  1367,  1368,  1369,  1370,  1371,  1390,  1391,  1704,  1705,  1706,
                              1707,  1708,  1275,  1352,  1493,  1721,  52767, 1740,  53526, 53527, 53528, 53531,
                              53533, 53535, 53537, 53539, 53540};
    for (unsigned id : plain) {
        file += QStringLiteral("IDS%1=%2\r\n").arg(id).arg(T(id));
    }
    // The default names of the user-defined slots read as words; 55015 stays missing.
    file += QStringLiteral("IDS342=自定义\r\nIDS340=模板\r\nIDS341=事件\r\n");
    return file;
}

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
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.EndDialog(-1); });
    guard.start(30000);
    return dialog.DoModal();
}

}  // namespace settingstest
