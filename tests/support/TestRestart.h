// Test support: "after a restart" as a new process. The test case that is running starts its own
// test program once more, running only itself, with a few more environment variables (which tell
// it that it is the restarted run); the new process inherits the rest of the environment, so it
// has the same private home, data folder and settings. The caller waits for it to end.
// Header only; needs QtCore.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace holtertest {

struct RestartRun {
    bool finished = false;  // the new process ended within the time allowed (and was not killed)
    int exitCode = -1;      // its exit code: 0 when the test case passed there
    std::string output;     // what it wrote, standard output and standard error together
};

// True in the restarted process: `variable` is set there.
inline bool IsRestartedRun(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != 0;
}

// Starts the running test program again with only the running test case, `environment` added
// to the current environment; waits at most `timeoutMs`.
inline RestartRun RunThisTestAgain(const std::map<std::string, std::string>& environment, int timeoutMs)
{
    RestartRun run;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr)
        return run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        env.insert(QString::fromStdString(name), QString::fromStdString(value));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    process.start(QCoreApplication::applicationFilePath(), {filter});
    if (!process.waitForStarted(30000))
        return run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(10000);
    }
    run.output = process.readAll().toStdString();
    run.finished = run.finished && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    return run;
}

}  // namespace holtertest
