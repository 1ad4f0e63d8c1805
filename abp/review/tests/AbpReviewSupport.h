// What the ABP review window tests share: the day-long case written and made the open case as
// the module entry does, spy pages in the main dialog's page table, answered message boxes, a
// modal run with a step, the settings file's bytes and window pictures in artefacts/abp-review.
#pragma once

#include <AbpDayCase.h>

#include <VelmoraAbpMajor/AbpMainDlg.h>

#include <HolterWidgets/VelmoraMessageBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace abpreviewtest {

// The log the spy pages write: "create N", "show N", "hide N" (or "hide N with the dialog"),
// "message N S L" (sender S, lParam L), "destroy N".
std::vector<std::string>& PageLog();
// The entries of the log that start with `what` (for example "message").
std::vector<std::string> LogOf(const std::string& what);
std::vector<std::string> LogOfLines(const std::vector<std::string>& lines, const std::string& what);

// A page of the main dialog that only logs what happens to it.
class SpyPage : public CVelmoraBaseWnd {
public:
    SpyPage(int number, QWidget* parent);
    ~SpyPage() override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    int number;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// Spy pages for the given numbers (the others get no factory) while the object lives.
class SpyPages {
public:
    explicit SpyPages(const std::vector<int>& pages = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ~SpyPages();

private:
    std::vector<CVelmoraAbpMainDlg::PageFactory> m_previous;
};

// Message boxes answered with OK and recorded while the object lives.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList Texts() const;
    std::vector<VelmoraMessageBoxRequest> boxes;

private:
    VelmoraMessageBoxHook m_previous;
};

// The test's case: the day written into a fresh folder and made the open case as the entry does
// for a recorder file (the data path in CPatientManager, the recorder's patient fields read);
// the main dialog then converts it when it opens.
class AbpReviewCase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the written case the open case again, with the given client type.
    void MakeOpenCase(int clientType = 1);
    std::filesystem::path folder;
    abpday::AbpDayCase day;
};

// Holds every thread of the long-term pool until opened, so that a job posted meanwhile waits
// its turn. Ending the gate opens it and waits until the jobs posted before have run.
class PoolGate {
public:
    PoolGate();
    ~PoolGate();
    PoolGate(const PoolGate&) = delete;
    PoolGate& operator=(const PoolGate&) = delete;
    // Lets the held threads go on.
    void Open();
    // Opens the gate and waits (at most 30 s) until every job posted before has run.
    void Release();

private:
    static long Hold(void* self);
    static long Mark(void* self);
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_released = false;
    int m_threads = 0;
    int m_marked = 0;
};

// Runs `dialog` modally; `step` runs once the loop is up. A guard ends a forgotten dialog with -1.
int RunModal(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step);
// Processes pending events a few times.
void ProcessEvents();
// Clicks a control of a host by id (a real mouse click on its centre).
void ClickId(platform::ui::HostBase& host, int controlId);

// The shown top-level window of a class (a nested modal dialog), or null.
template <class T>
T* ShownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<T*>(w); d != nullptr && d->isVisible())
            return d;
    return nullptr;
}

// The long-term settings file (the lab ini of the data folder) and its bytes.
std::filesystem::path SettingsFile();
std::string FileBytes(const std::filesystem::path& path);
// Saves a window picture as artefacts/abp-review/<name>.png.
bool SaveArtefact(QWidget& widget, const QString& name);
// The shipped text of a number of the module's table; a test fails when the table lacks it.
QString T(unsigned id);

}  // namespace abpreviewtest
