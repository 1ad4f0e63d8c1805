#include "CaseWindowSupport.h"

#include "AnalysisDialogsSupport.h"

#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterEngine/HolterStatisticsInterface.h>
#include <HolterCases/PatientManager.h>

#include <QLabel>
#include <QVBoxLayout>

#include <unistd.h>

namespace casewindowtest {

QString T(unsigned id) { return analysistest::T(id); }

// Keeps the calls of one module in the order they were made and strips the prefix: "3:update"
// gives "update" for module 3. The colon belongs to the prefix, so module 1 does not also match
// "12:create".
std::vector<std::string> PageLog::Of(int module) const
{
    const std::string prefix = std::to_string(module) + ":";
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call.substr(prefix.size()));
    return out;
}

namespace {

class StandInPage final : public IModulePage {
public:
    StandInPage(PageLog& log, int module, QWidget* parent) : m_log(log), m_module(module), m_window(new QWidget(parent))
    {
        auto* label = new QLabel(QStringLiteral("module %1").arg(module), m_window);
        (new QVBoxLayout(m_window))->addWidget(label);
        Log("create");
    }
    ~StandInPage() override
    {
        Log("destroy");
        // The window has a parent that may delete it first. The QPointer is then null and the
        // delete does nothing; otherwise the page removes its window here.
        delete m_window.data();
    }
    QWidget* Window() override { return m_window; }
    void SetUp() override { Log("setup"); }
    void ShowAgain() override { Log("show-again"); }
    void Rest() override { Log("rest"); }
    void UpdateWnd() override { Log("update"); }
    void StopPlay() override { Log("stop"); }
    void AfterAnalysisPanel() override { Log("panel"); }
    void SuppressSave() override { Log("suppress"); }
    void ShowFirstSubPage() override { Log("first"); }
    void OnFcgAnalyseMinute(uintptr_t wParam, intptr_t lParam) override
    {
        Log(("minute " + std::to_string(wParam) + "," + std::to_string(lParam)).c_str());
    }

private:
    void Log(const char* call) { m_log.calls.push_back(std::to_string(m_module) + ":" + call); }
    PageLog& m_log;
    int m_module;
    QPointer<QWidget> m_window;
};

std::string RunnerName(EHolterRunner kind)
{
    switch (kind) {
    case EHolterRunner::PrevQRS: return "PrevQRS";
    case EHolterRunner::QRS: return "QRS";
    case EHolterRunner::Template: return "Template";
    case EHolterRunner::Event: return "Event";
    case EHolterRunner::PatientEvent: return "PatientEvent";
    case EHolterRunner::Pace: return "Pace";
    case EHolterRunner::QT: return "QT";
    case EHolterRunner::ST: return "ST";
    case EHolterRunner::HRT: return "HRT";
    case EHolterRunner::HRVShort: return "HRVShort";
    case EHolterRunner::HRVLong: return "HRVLong";
    }
    return "?";
}

std::string StatisticsName(EHolterStatistics kind)
{
    switch (kind) {
    case EHolterStatistics::Template: return "StaticTemplate";
    case EHolterStatistics::Event: return "StaticEvent";
    case EHolterStatistics::QRS: return "StaticQRS";
    case EHolterStatistics::ST: return "StaticST";
    case EHolterStatistics::HRV: return "StaticHRV";
    }
    return "?";
}

void Record(StepLog& log, const std::string& name)
{
    // The callback is copied under the lock and called after the lock is released, so it may call
    // Steps() or take a long time without blocking other users of the log.
    std::function<void()> during;
    {
        std::lock_guard<std::mutex> guard(log.lock);
        log.steps.push_back(name);
        during = log.during;
    }
    if (during)
        during();
}

class LoggingRunner final : public CHolterAnalyseInterface {
public:
    LoggingRunner(StepLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void InitParam() override {}
    long Analyse() override
    {
        Record(m_log, m_name);
        return 0;
    }

private:
    StepLog& m_log;
    std::string m_name;
};

class LoggingStatistics final : public CHolterStatisticsInterface {
public:
    LoggingStatistics(StepLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void Update(CHolterDataSubjectInterface*) override {}
    void ExecuteStatistics() override
    {
        Record(m_log, m_name);
        // Recording comes first, so the step is already in the log when its completion is
        // reported.
        ReportFinished();
    }

private:
    StepLog& m_log;
    std::string m_name;
};

class LoggingFactory final : public CHolterStepFactory {
public:
    explicit LoggingFactory(StepLog& log) : m_log(log) {}
    std::unique_ptr<CHolterAnalyseInterface> MakeRunner(EHolterRunner kind) override
    {
        return std::make_unique<LoggingRunner>(m_log, RunnerName(kind));
    }
    std::unique_ptr<CHolterStatisticsInterface> MakeStatistics(EHolterStatistics kind) override
    {
        return std::make_unique<LoggingStatistics>(m_log, StatisticsName(kind));
    }

private:
    StepLog& m_log;
};

}  // namespace

StandInPages::StandInPages(PageLog& log, std::vector<int> modules, bool panel)
    : m_modules(std::move(modules)), m_set(panel ? SetPanelPageFactory : SetModulePageFactory)
{
    for (int module : m_modules)
        m_previous[static_cast<size_t>(module)] =
            m_set(module, [&log, module](QWidget* parent) { return std::make_unique<StandInPage>(log, module, parent); });
}

StandInPages::~StandInPages()
{
    for (int module : m_modules)
        m_set(module, m_previous[static_cast<size_t>(module)]);
}

std::vector<std::string> StepLog::Steps()
{
    std::lock_guard<std::mutex> guard(lock);
    return steps;
}

LoggingSteps::LoggingSteps(StepLog& log) : m_factory(std::make_unique<LoggingFactory>(log))
{
    CHolterAnalyseManager::GetInstance()->SetStepFactory(m_factory.get());
}

// The manager holds a raw pointer to the factory. It is reset here, before m_factory is destroyed
// as a member.
LoggingSteps::~LoggingSteps() { CHolterAnalyseManager::GetInstance()->SetStepFactory(nullptr); }

PlannedAnswers::PlannedAnswers(std::deque<int> planned) : answers(std::move(planned))
{
    // The hook captures this object, so the object must stay where it is until the destructor puts
    // the previous hook back. Boxes are recorded before they are answered, so unplanned ones show
    // up in Texts() too.
    m_previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& request) {
        boxes.push_back(request);
        if (answers.empty())
            return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

PlannedAnswers::~PlannedAnswers() { SetVelmoraMessageBoxHook(m_previous); }

QStringList PlannedAnswers::Texts() const
{
    QStringList texts;
    for (const auto& box : boxes)
        texts << box.text;
    return texts;
}

TestCase OpenTestCase(const std::string& name, int seconds)
{
    TestCase made;
    made.folder = std::filesystem::temp_directory_path() / ("casewindow-" + std::to_string(::getpid())) / name;
    // The process id keeps parallel test processes apart; the removal clears what an earlier
    // process with the same id may have left under this name.
    std::filesystem::remove_all(made.folder);
    std::filesystem::create_directories(made.folder);
    made.dataFile = made.folder / (name + ".DAT");
    // The sample count is widened before the multiplication: 120 seconds give 120 * 128 = 15360
    // samples.
    analysistest::WriteRecording(made.dataFile, 3, 128, int64_t{seconds} * 128);
    made.info = analysistest::OpenCase(made.dataFile, 3, 128, seconds);
    return made;
}

}  // namespace casewindowtest
