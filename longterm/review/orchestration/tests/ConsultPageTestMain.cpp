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
    // The frame's title and button texts.
    return analysistest::RunWindowTests(argc, argv,
                                        analysistest::LanguageFile() + QStringLiteral("IDS12677=T12677\r\nIDS13013=T13013\r\n"));
}
