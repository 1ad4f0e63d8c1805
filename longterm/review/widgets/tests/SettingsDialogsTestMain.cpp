// The settings dialog tests run offscreen with one application object and a language file of
// their own; each test case runs in a process of its own with an empty data home.
#include "SettingsDialogsSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <platform/ui/Application.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);

    QTemporaryDir catalogue;
    if (!catalogue.isValid()) return 1;
    QFile file(catalogue.filePath(QStringLiteral("Chinese.ini")));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(settingstest::LanguageFile().toUtf8());
    file.close();
    CLanguageLocale::GetInstance()->AddCatalogLookupPath(catalogue.path().toStdString());
    CLanguageLocale::GetInstance()->SetLanguage(0);
    // A fresh lab ini with every default, as the host's start-up leaves it.
    settingstest::IniFolder();
    CEnvSingleton::Instance()->InitParam();
    return RUN_ALL_TESTS();
}
