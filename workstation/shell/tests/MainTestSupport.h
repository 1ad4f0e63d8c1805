// Shared pieces of the main-window tests: a private data folder, stand-in pages that record
// every call, and the folder for window grabs.
#pragma once

#include <WorkstationShell/MainPages.h>

#include <ArtefactPng.h>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace maintest {

// The process's data and configuration folders, set before anything reads them.
inline std::filesystem::path FreshHome()
{
    // The initialiser runs once, on the first call, and that call is what sets both variables;
    // later calls only return the same path. A test must therefore call this before any code that
    // looks up its folders.
    static const std::filesystem::path home = [] {
        // mkdtemp replaces the six X characters inside the buffer itself, so the string must be
        // writable, and afterwards it holds the real folder name used below.
        std::string pattern = (std::filesystem::temp_directory_path() / "main-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
        return std::filesystem::path(pattern);
    }();
    return home;
}

// Only joins the path: neither this nor FreshHome() creates the "data" level or the folder below
// it.
inline std::filesystem::path DataFolder() { return FreshHome() / "data" / "TavrinNET"; }

// Every call of every stand-in page, in order ("net:InitPage", "diag#2:OpenCaseWave:/x.ecg").
struct CallLog {
    std::vector<std::string> calls;
    // A window that is destroyed later leaves a null entry here, so the positions of the others
    // stay the same.
    std::vector<QPointer<QWidget>> boundWindows;  // the windows given to InitPage/Bind/SetHost
    int consumeFor = -1;                          // pages consume events whose code equals this
    // The match is on leading characters alone, so "diag#1" also finds "diag#12:destroyed"; end
    // the prefix with the colon to select one page. An empty prefix returns every call.
    std::vector<std::string> With(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        }
        return out;
    }
};

inline CallLog& Log()
{
    static CallLog log;
    return log;
}

class StandInListPage : public workstation::IListPage {
public:
    explicit StandInListPage(std::string name) : name_(std::move(name)) {}
    ~StandInListPage() override { Log().calls.push_back(name_ + ":destroyed"); }
    void InitPage(QWidget* pageWindow) override
    {
        Log().calls.push_back(name_ + ":InitPage");
        Log().boundWindows.emplace_back(pageWindow);
    }
    void SaveColumnWidths() override { Log().calls.push_back(name_ + ":SaveColumnWidths"); }
    bool ProcessEvent(const platform::ui::KitEvent& event) override
    {
        // A refused event leaves no trace in the log.
        if (event.code != Log().consumeFor) return false;
        Log().calls.push_back(name_ + ":ProcessEvent");
        return true;
    }

private:
    std::string name_;
};

class StandInStatistics : public workstation::IMainPage {
public:
    void InitPage(QWidget* pageWindow) override
    {
        Log().calls.push_back("stat:InitPage");
        Log().boundWindows.emplace_back(pageWindow);
    }
    bool ProcessEvent(const platform::ui::KitEvent&) override { return false; }
};

class StandInDiagnosis : public workstation::IDiagnosisPage {
public:
    // The counter is raised before use and never lowered, so the first page is "diag#1" and a
    // number is not reused after its page is destroyed.
    StandInDiagnosis() : name_("diag#" + std::to_string(++Count())) {}
    ~StandInDiagnosis() override { Log().calls.push_back(name_ + ":destroyed"); }
    static int& Count()
    {
        static int count = 0;
        return count;
    }
    void BindPageWindows(QWidget* pageWindow) override
    {
        Log().calls.push_back(name_ + ":BindPageWindows");
        Log().boundWindows.emplace_back(pageWindow);
        page_ = pageWindow;
    }
    // Refuses everything until BindPageWindows has run, and again once the bound window is
    // destroyed, because page_ is then null. isAncestorOf stops at window borders, so a control in
    // a separate dialog is refused even if the page is that dialog's parent.
    bool ProcessEvent(const platform::ui::KitEvent& event) override
    {
        // Like the real page: only events from inside its own page window.
        if (!page_ || !event.sender || !page_->isAncestorOf(event.sender)) return false;
        Log().calls.push_back(name_ + ":ProcessEvent:" + event.senderName.toStdString());
        return true;
    }
    void OpenCaseWave(const QString& path) override
    {
        Log().calls.push_back(name_ + ":OpenCaseWave:" + path.toStdString());
    }
    // Numbers are logged in decimal: message 0xBD8 with wParam 5 gives "diag#1:Message:3032:5" on
    // the first page. The result is set to 7 for every message, but only 0xBD8 is reported as
    // handled.
    bool ProcessWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result) override
    {
        Log().calls.push_back(name_ + ":Message:" + std::to_string(message) + ":" + std::to_string(wParam));
        result = 7;
        return message == 0xBD8;
    }

private:
    std::string name_;
    QPointer<QWidget> page_;
};

class StandInSettings : public workstation::ISettingsPage {
public:
    void SetHostWindow(QWidget* hostWindow) override
    {
        Log().calls.push_back(std::string("settings:SetHostWindow:") +
                              (hostWindow ? hostWindow->objectName().toStdString() : "null"));
        Log().boundWindows.emplace_back(hostWindow);
    }
    void Build() override { Log().calls.push_back("settings:Build"); }
    void Show() override { Log().calls.push_back("settings:Show"); }
    bool ProcessEvent(const platform::ui::KitEvent&) override { return false; }
};

// The order must follow the values of ListPage, since RegisterStandInPages uses one index for
// both, and there must be at least kListPageCount names.
inline const char* const kListNames[] = {"net", "consult", "fast", "followup", "favourite",
                                         "general", "holter", "data", "appointment"};

// Registers a stand-in for every page.
inline void RegisterStandInPages()
{
    using namespace workstation;
    for (int i = 0; i < kListPageCount; ++i) {
        const std::string name = kListNames[i];
        // The name is captured by value because the factory can run after the loop's string is
        // gone.
        SetListPageFactory(static_cast<ListPage>(i), [name] { return std::make_unique<StandInListPage>(name); });
    }
    SetStatisticsPageFactory([] { return std::make_unique<StandInStatistics>(); });
    SetDiagnosisPageFactory([] { return std::make_unique<StandInDiagnosis>(); });
    SetSettingsPageFactory([] { return std::make_unique<StandInSettings>(); });
}

// Saves a grab of `widget` as build/artefacts/workstation/<name>.png; returns the file path.
inline QString SaveGrab(QWidget* widget, const QString& name)
{
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    artefact::SavePng(widget->grab().toImage(), path);
    return path;
}

}  // namespace maintest
