/*
 * Gives each review test a freshly written and opened ABP case, and the means to drive dialogs and
 * observe what they do. Spy pages write their life cycle and messages to one shared log, which
 * SpyPages clears when it installs them and tests read back by prefix. SpyPages and
 * MessageRecorder swap hooks in on construction and put the previous ones back on destruction, so
 * their effect ends with their scope. PoolGate holds back worker jobs until it is opened, and
 * RunModal runs a test's step inside a dialog's modal loop.
 */
#include "AbpReviewSupport.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>
#include <VelmoraAbpMajor/AbpReviewText.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>

#include <platform/ui/HostWindow.h>

#include <ArtefactPng.h>

#include <QCoreApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace abpreviewtest {

std::vector<std::string>& PageLog()
{
    // One log for the whole program, built on first use and returned by reference, so that callers
    // can append to it and clear it.
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> LogOfLines(const std::vector<std::string>& lines, const std::string& what)
{
    std::vector<std::string> out;
    // Only the start of a line is compared, so "hide 2" also finds "hide 2 with the dialog", and
    // an empty text finds every line.
    for (const std::string& line : lines)
        if (line.rfind(what, 0) == 0)
            out.push_back(line);
    return out;
}

std::vector<std::string> LogOf(const std::string& what) { return LogOfLines(PageLog(), what); }

SpyPage::SpyPage(int n, QWidget* parent) : CVelmoraBaseWnd(0, parent), number(n)
{
    PageLog().push_back("create " + std::to_string(n));
}

SpyPage::~SpyPage() { PageLog().push_back("destroy " + std::to_string(number)); }

bool SpyPage::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // Logged as page number, wParam and lParam, for example "message 3 1 0". Returning true keeps
    // the message from the base class.
    if (message == WM_ABP_REANALYSIS) {
        PageLog().push_back("message " + std::to_string(number) + " " + std::to_string(wParam) + " " +
                            std::to_string(lParam));
        result = 0;
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

void SpyPage::showEvent(QShowEvent* event)
{
    PageLog().push_back("show " + std::to_string(number));
    CVelmoraBaseWnd::showEvent(event);
}

void SpyPage::hideEvent(QHideEvent* event)
{
    // A page hidden by itself, or with the dialog that is being hidden.
    const bool withDialog = window() != nullptr && !window()->isVisible();
    PageLog().push_back("hide " + std::to_string(number) + (withDialog ? " with the dialog" : ""));
    CVelmoraBaseWnd::hideEvent(event);
}

SpyPages::SpyPages(const std::vector<int>& pages)
{
    PageLog().clear();
    for (int page = 1; page <= CVelmoraAbpMainDlg::kPageCount; ++page) {
        // Stays empty for a page not in the list, and is installed all the same. The previous
        // factory is saved for every page, so page n is at index n - 1, which the destructor
        // relies on.
        CVelmoraAbpMainDlg::PageFactory factory;
        for (int p : pages)
            if (p == page)
                factory = [page](CVelmoraAbpMainDlg& parent) { return std::make_unique<SpyPage>(page, &parent); };
        m_previous.push_back(CVelmoraAbpMainDlg::SetPageFactory(page, std::move(factory)));
    }
}

SpyPages::~SpyPages()
{
    for (int page = 1; page <= CVelmoraAbpMainDlg::kPageCount; ++page)
        CVelmoraAbpMainDlg::SetPageFactory(page, std::move(m_previous[static_cast<std::size_t>(page - 1)]));
}

MessageRecorder::MessageRecorder()
{
    // The hook keeps a pointer to this recorder, so the destructor has to take it out again. Each
    // request is answered with 1.
    m_previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& request) {
        boxes.push_back(request);
        return 1;
    });
}

MessageRecorder::~MessageRecorder() { SetVelmoraMessageBoxHook(m_previous); }

QStringList MessageRecorder::Texts() const
{
    QStringList texts;
    for (const auto& box : boxes)
        texts << box.text;
    return texts;
}

void AbpReviewCase::SetUp()
{
    // Default settings are stored first, so that values changed by an earlier test do not carry
    // over into this one.
    CEnvSingleton::Instance()->SaveCfgABPAna(SAbpAnalysisArgu{});
    CEnvSingleton::Instance()->SetCfgABPSys(SAbpSystemSetting{});
    folder = abpday::NewAbpCaseFolder("review");
    ASSERT_FALSE(folder.empty()) << "the tests run with a private data folder";
    day = abpday::WriteAbpDay(folder);
    CAbpDataMgr::GetInstance()->ReleaseData();
    MakeOpenCase();
}

void AbpReviewCase::MakeOpenCase(int clientType)
{
    SDiagnosisInfo info;
    info.Record.DataFilePath = day.dataPath.string();
    // The path is set only if the file exists, and that decides how the case is opened below:
    // without a result file it opens as a new recording, with one as a reviewed case.
    if (fs::exists(day.resultPath))
        info.Record.RstFilePath = day.resultPath.string();
    CPatientManager::GetPatientInInstance()->SetClientType(clientType);
    // A reviewed case as the host describes it; a new recording with its recorder's fields.
    ASSERT_EQ(CAbpDataMgr::GetInstance()->OpenCase(info, info.Record.RstFilePath.empty()
                                                             ? CAbpDataMgr::kAbpCaseFromRecorder
                                                             : CAbpDataMgr::kAbpCaseAsGiven),
              1);
}

void AbpReviewCase::TearDown()
{
    // The case is released before its files are deleted. The error code overload of remove_all
    // reports a failed removal without throwing.
    CAbpDataMgr::GetInstance()->ReleaseData();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void ProcessEvents()
{
    // Handling one event can post another, so a single pass may not be enough. Each pass is given
    // a limit of 50 ms.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

PoolGate::PoolGate()
{
    // One holding job is posted for each thread: with 4 threads, 4 jobs block, and work posted
    // later waits behind them.
    m_threads = static_cast<int>(CThreadManager::GetInstance()->GetThreadPool());
    for (int k = 0; k < m_threads; ++k)
        CThreadManager::GetInstance()->PostThreadPool(&PoolGate::Hold, this);
}

PoolGate::~PoolGate() { Release(); }

void PoolGate::Open()
{
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
}

void PoolGate::Release()
{
    // The gate opens first, because the marks posted below would otherwise wait behind the jobs
    // still held.
    Open();
    {
        std::lock_guard lock(m_mutex);
        // An explicit Release is followed by the one in the destructor. A second set of marks
        // would find the count already reached, so the wait could end while those jobs still use
        // the gate.
        if (m_released)
            return;
        m_released = true;
    }
    // Every thread takes one mark in its turn, after the jobs it was given before.
    for (int k = 0; k < m_threads; ++k)
        CThreadManager::GetInstance()->PostThreadPool(&PoolGate::Mark, this);
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_marked == m_threads; });
}

long PoolGate::Hold(void* self)
{
    auto* gate = static_cast<PoolGate*>(self);
    std::unique_lock lock(gate->m_mutex);
    gate->m_changed.wait(lock, [gate] { return gate->m_open; });
    return 0;
}

long PoolGate::Mark(void* self)
{
    auto* gate = static_cast<PoolGate*>(self);
    // Notifying under the lock keeps Release from seeing the last mark, and the gate from being
    // destroyed, before the notification is done.
    std::lock_guard lock(gate->m_mutex);
    ++gate->m_marked;
    gate->m_changed.notify_all();
    return 0;
}

int RunModal(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step)
{
    // A zero timer fires only once the event loop runs, so the step finds the dialog inside
    // DoModal.
    QTimer::singleShot(0, &dialog, [&] { step(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.EndDialog(-1); });
    // A dialog that nothing closes is ended after 20 seconds with -1, so the test fails on its
    // result code and does not hang.
    guard.start(20000);
    return dialog.DoModal();
}

void ClickId(platform::ui::HostBase& host, int controlId)
{
    QWidget* control = host.FindChildById(controlId);
    ASSERT_NE(control, nullptr) << "no control " << controlId;
    // A check box takes a click on its box or its text: near its left end.
    const QPoint at = qobject_cast<QCheckBox*>(control) != nullptr ? QPoint(8, control->height() / 2)
                                                                   : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
}

fs::path SettingsFile()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    return fs::path(home != nullptr ? home : "/tmp") / "TavrinNET" / "VelmoraEcgLab.ini";
}

std::string FileBytes(const fs::path& path) { return abpday::AbpFileBytes(path); }

bool SaveArtefact(QWidget& widget, const QString& name)
{
    QDir().mkpath(QString::fromUtf8(ABP_REVIEW_ARTEFACTS));
    return artefact::SavePng(widget.grab().toImage(),
                             (QString::fromUtf8(ABP_REVIEW_ARTEFACTS) + QStringLiteral("/%1.png")).arg(name));
}

QString T(unsigned id)
{
    const QString text = AbpText(id);
    // Reported here because a caller comparing two empty texts would otherwise pass. The empty
    // text is still returned and the test goes on.
    if (text.isEmpty())
        ADD_FAILURE() << "the language file has no text " << id << " in its string table";
    return text;
}

}  // namespace abpreviewtest
