// The consultation page tests: the web view runs offscreen with software drawing and, because
// the test user may be root, without the browser's sandbox.
#include "AnalysisDialogsSupport.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --single-process");
    qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return analysistest::RunWindowTests(argc, argv);
}
