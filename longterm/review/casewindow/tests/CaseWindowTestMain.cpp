// The case window tests run offscreen with one application object, a language file of their
// own, an empty data home and the long-term thread pool; each test case runs in a process of
// its own.
#include "CaseWindowSupport.h"

#include "AnalysisDialogsSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);

    QTemporaryDir catalogue;
    if (!holtertest::UseTestLanguage(catalogue, casewindowtest::LanguageFile()))
        return 1;
    analysistest::DataHome();
    CEnvSingleton::Instance()->InitParam();
    CThreadManager::GetInstance()->RunThreadPool(2);
    const int result = RUN_ALL_TESTS();
    CThreadManager::GetInstance()->QuitThreadPool();
    return result;
}
