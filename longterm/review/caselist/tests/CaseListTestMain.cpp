// The case list window tests run offscreen with one application object and a language file of
// their own; each test case runs in a process of its own with a private data folder.
#include "CaseListSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <LongTermTestLanguage.h>
#include <platform/Folders.h>
#include <platform/ui/Application.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>

namespace {

QString LanguageFile()
{
    using caselisttest::T;
    QString file = QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\n");
    const unsigned ranges[][2] = {{100, 129}, {200, 215}, {333, 338}, {1000, 1020}, {1280, 1290}, {1330, 1331},
                                  {1407, 1408}, {1712, 1718}, {12504, 12505}, {12620, 12635}, {45535, 45537},
                                  {51573, 51574}, {51634, 51635}, {248, 249}, {1239, 1241},
                                  {131, 132}, {150, 154}, {183, 194}, {301, 302}, {323, 324}, {357, 359},
                                  {32777, 32778}};
    for (const auto& range : ranges)
        for (unsigned id = range[0]; id < range[1]; ++id)
            file += QStringLiteral("IDS%1=%2\r\n").arg(id).arg(T(id));
    file += QStringLiteral("IDS322=%d of %d\r\nIDS338=Version %s\r\nIDS1406=first\\middle\\last\r\n");
    file += QStringLiteral("IDS129=%s is locked\r\nIDS130=Day %d\r\n");
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    QTemporaryDir catalogue;
    if (!holtertest::UseTestLanguage(catalogue, LanguageFile()))
        return 1;
    std::filesystem::create_directories(platform::DataFolder());
    CEnvSingleton::Instance()->InitParam();
    return RUN_ALL_TESTS();
}
