// The painter tests need one application object (offscreen) for fonts and a language file with
// the texts the painters show, and the settings' beat colours.
#include "PainterSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <platform/ui/Application.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);

    QTemporaryDir catalogue;
    if (!catalogue.isValid())
        return 1;
    QFile file(catalogue.filePath(QStringLiteral("Chinese.ini")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(paintertest::LanguageFile().toUtf8());
    file.close();
    CLanguageLocale::GetInstance()->AddCatalogLookupPath(catalogue.path().toStdString());
    CLanguageLocale::GetInstance()->SetLanguage(0);
    // The settings (beat colours among them), as the host loads them at start.
    CEnvSingleton::Instance()->InitParam();
    return RUN_ALL_TESTS();
}
