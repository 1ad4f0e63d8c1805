// Support of the case window tests: the shipped texts they expect, stand-in module pages that
// log the calls the module window makes, logging analysis steps behind the real analysis
// manager, message boxes answered from a plan, and an open case in a private folder.
#pragma once

#include <HolterPageParts/ModulePage.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <CaseRecords.h>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace casewindowtest {

// The text `id` of the shipped language file the tests run under (analysistest::T).
QString T(unsigned id);

// What the stand-in pages were asked, as "<module>:<call>".
struct PageLog {
    std::vector<std::string> calls;
    std::vector<std::string> Of(int module) const;
    void Clear() { calls.clear(); }
};

// Registers stand-in pages for the given modules of the module window (or, with `panel`, of the
// analysis-module panel) for the lifetime of the object; the previous factories come back
// afterwards.
class StandInPages {
public:
    StandInPages(PageLog& log, std::vector<int> modules, bool panel = false);
    ~StandInPages();

private:
    std::vector<int> m_modules;
    ModulePageFactory (*m_set)(int, ModulePageFactory);
    std::array<ModulePageFactory, std::max(kModuleCount + 1, kPanelModuleCount)> m_previous;
};

// The steps the analysis manager ran, by name ("ST", "StaticST", "Event", ...); `during` runs
// inside every step on its pool thread.
struct StepLog {
    std::mutex lock;
    std::vector<std::string> steps;
    std::function<void()> during;
    std::vector<std::string> Steps();
};

// Makes the analysis manager run logging steps for its lifetime.
class LoggingSteps {
public:
    explicit LoggingSteps(StepLog& log);
    ~LoggingSteps();

private:
    std::unique_ptr<CHolterStepFactory> m_factory;
};

// Answers message boxes from a plan (IDOK once it is used up) and keeps what they showed.
class PlannedAnswers {
public:
    explicit PlannedAnswers(std::deque<int> answers = {});
    ~PlannedAnswers();
    std::vector<VelmoraMessageBoxRequest> boxes;
    std::deque<int> answers;
    QStringList Texts() const;

private:
    VelmoraMessageBoxHook m_previous;
};

// A case in a fresh private folder: <folder>/<name>/<name>.DAT of one day with a recording of
// `seconds` seconds, 3 leads at 128 Hz; made the open case (client type 1).
struct TestCase {
    std::filesystem::path folder;
    std::filesystem::path dataFile;
    SDiagnosisInfo info;
};
TestCase OpenTestCase(const std::string& name, int seconds = 120);

}  // namespace casewindowtest
