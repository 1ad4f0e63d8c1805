// The control tests need one application object for the whole run (offscreen), and a language
// file with the texts the controls show, so that a test can tell them apart.
#include "TestTexts.h"

#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);

    QTemporaryDir catalogue;
    if (!holtertest::UseTestLanguage(catalogue, testtexts::LanguageFile()))
        return 1;
    return RUN_ALL_TESTS();
}
