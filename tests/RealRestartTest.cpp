// Real restarts: the built programs, started from the program folder on a virtual X server under
// openbox with one private home, driven by real input, ended through their own windows and started
// again. What one start stored is what the next start shows.
#include "RealRestart.h"
#include "RecorderCards.h"

#include <gtest/gtest.h>

#include <platform/Ini.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <tuple>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using realrestart::Item;
using realrestart::Program;

std::string Dump(Program& program)
{
    std::string text;
    for (const Item& item : program.Items()) {
        if (item.kind == "cell" && item.text.empty()) continue;
        text += item.kind + " " + item.cls + " " + item.name + " '" + item.text + "' " + std::to_string(item.x) + "," +
                std::to_string(item.y) + " " + std::to_string(item.w) + "x" + std::to_string(item.h) + "\n";
    }
    return text;
}

// Ends the stand-alone case list through its own exit button and the question after it.
void EndCaseList(Program& list)
{
    auto exit = list.WaitFor(realrestart::Named("btn_1004"));
    ASSERT_TRUE(exit) << Dump(list);
    list.Click(*exit);
    auto ok = list.WaitFor(realrestart::Named("btn_ok"), 10s);
    ASSERT_TRUE(ok) << Dump(list);
    list.Click(*ok);
    EXPECT_EQ(list.WaitForExit(), 0) << list.Output();
}

constexpr const char* kUser = "doctor";
constexpr const char* kPassword = "secret1";

// Logs in offline (the first login on an empty database creates the user).
void Login(Program& workstation)
{
    auto user = workstation.WaitFor(realrestart::Named("combo_username"));
    ASSERT_TRUE(user) << Dump(workstation);
    auto password = workstation.WaitFor(realrestart::Named("edit_password"));
    auto offline = workstation.WaitFor(realrestart::Named("check_offline_login"));
    auto login = workstation.WaitFor(realrestart::Named("btn_login"));
    ASSERT_TRUE(password && offline && login) << Dump(workstation);
    ASSERT_TRUE(workstation.TypeInto(*user, kUser)) << Dump(workstation);
    ASSERT_TRUE(workstation.TypeInto(*password, kPassword)) << Dump(workstation);
    if (offline->checked != "1") workstation.Click(*offline);
    workstation.Click(*login);
    ASSERT_TRUE(workstation.WaitFor(realrestart::Named("TabNavWindow"), 60s)) << Dump(workstation);
}

// Shows a page of the workstation's main window by its tab.
void ShowPage(Program& workstation, const std::string& tab)
{
    auto item = workstation.WaitFor([&](const Item& i) { return i.cls == "workstation::ECGTab" && i.text == tab; });
    ASSERT_TRUE(item) << Dump(workstation);
    workstation.Click(*item);
}

// Ends the workstation through its close button (answering a question about it with Yes).
void EndWorkstation(Program& workstation)
{
    // The main window's × (the right-most; the login window has one too while it is up).
    ASSERT_TRUE(workstation.WaitFor(realrestart::Named("btn_close")));
    auto closes = workstation.All(realrestart::Named("btn_close"));
    const auto close = std::max_element(closes.begin(), closes.end(), [](const Item& a, const Item& b) { return a.x < b.x; });
    workstation.Click(*close);
    EXPECT_EQ(workstation.WaitForExit(), 0) << workstation.Output();
}

// Chooses an interface language through the workstation's option menu (选项 / 语言 in any
// language: the menu's third entry opens the languages).
void ChooseLanguage(Program& workstation, const std::string& language)
{
    auto options = workstation.WaitFor(realrestart::Named("menu_option"));
    ASSERT_TRUE(options) << Dump(workstation);
    workstation.Click(*options);
    ASSERT_TRUE(workstation.WaitFor([](const Item& i) { return i.kind == "action"; }, 10s)) << Dump(workstation);
    const auto entries = workstation.All([](const Item& i) { return i.kind == "action"; });
    ASSERT_GE(entries.size(), 3u) << Dump(workstation);
    workstation.Click(entries[2]);
    auto entry = workstation.WaitFor(realrestart::MenuEntry(language), 10s);
    ASSERT_TRUE(entry) << Dump(workstation);
    workstation.Click(*entry);
    ASSERT_TRUE(workstation.WaitUntilGone([](const Item& i) { return i.kind == "action"; }, 10s));
}

class RealRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktop.Up()) GTEST_SKIP() << desktop.Error();
    }
    realrestart::Desktop desktop;
    realrestart::Home home;
};

// The stand-alone list makes a case from a recorder card (a 3-lead ini card of patient "Li Si",
// female, card sex 1), analyses it and opens it; the list is then ended through its own exit.
void MakeStandAloneCase(const realrestart::Desktop& desktop, const realrestart::Home& home)
{
    const fs::path card = home.Root() / "card";
    ASSERT_TRUE(recorder_cards::BuildIniCard3(card));
    Program list(desktop, home, "HolterCaseList", {{"QUENTA_REMOVABLE", card.string()}});
    ASSERT_TRUE(list.Start()) << list.Output();
    auto create = list.WaitFor(realrestart::Named("btn_1002"));
    ASSERT_TRUE(create) << Dump(list);
    list.Click(*create);
    auto sex = list.WaitFor(realrestart::Named("list_sex"));
    auto store = list.WaitFor(realrestart::Named("btn_store"));
    ASSERT_TRUE(sex && store) << Dump(list);
    EXPECT_EQ(sex->text, "Female");
    list.Click(*store);
    // The copy runs under its progress dialog; the case is listed when it has ended.
    ASSERT_TRUE(list.WaitFor(realrestart::Cell("Li Si"), 180s)) << Dump(list);
    // Stored, the case's analysis dialog comes up; its analysis runs on the whole recording.
    auto analyse = list.WaitFor(realrestart::Named("btn_16002"));
    ASSERT_TRUE(analyse) << Dump(list);
    list.Click(*analyse);
    // Analysed, the case opens in the module window; 返回 goes back to the list.
    auto back = list.WaitFor(realrestart::Named("btn_1056"), 180s);
    ASSERT_TRUE(back) << Dump(list);
    list.Click(*back);
    ASSERT_TRUE(list.WaitUntilGone(realrestart::Window("CModules")));
    EndCaseList(list);
}

// A case made in the stand-alone list, in a new process of the workstation: listed on the
// network-case page with the same patient (sex included), previewed alike, and opened from there in
// the long-term module with its recording, not refused for want of files.
TEST_F(RealRestart, StandAloneListCaseOpensInTheWorkstation)
{
    MakeStandAloneCase(desktop, home);
    if (HasFatalFailure()) return;

    Program workstation(desktop, home, "Quenta5.0");
    ASSERT_TRUE(workstation.Start()) << workstation.Output();
    Login(workstation);
    if (HasFatalFailure()) return;
    ShowPage(workstation, "Network");
    auto listed = workstation.WaitFor(realrestart::Cell("Li Si"));
    ASSERT_TRUE(listed) << Dump(workstation);
    const auto row = workstation.All([&](const Item& i) { return i.kind == "cell" && i.row == listed->row && i.name == listed->name; });
    EXPECT_TRUE(std::any_of(row.begin(), row.end(), [](const Item& i) { return i.text == "Female"; })) << Dump(workstation);
    EXPECT_FALSE(std::any_of(row.begin(), row.end(), [](const Item& i) { return i.text == "Male"; }));
    workstation.Click(*listed);
    auto previewSex = workstation.WaitFor([](const Item& i) { return i.name == "net_case_fast_preview_sex" && !i.text.empty(); }, 10s);
    ASSERT_TRUE(previewSex) << Dump(workstation);
    EXPECT_EQ(previewSex->text, "Female");

    workstation.DoubleClick(*listed);
    auto module = workstation.WaitFor(realrestart::Window("CModules"), 120s);
    ASSERT_TRUE(module) << Dump(workstation);
    EXPECT_TRUE(workstation.All(realrestart::Window("CVelmoraMessageBox")).empty()) << Dump(workstation);
    // The module's patient page shows the same patient.
    auto patientPage = workstation.WaitFor(realrestart::Named("btn_1048"));
    ASSERT_TRUE(patientPage) << Dump(workstation);
    workstation.Click(*patientPage);
    auto shownSex = workstation.WaitFor([](const Item& i) { return i.cls == "QComboBox" && (i.text == "Female" || i.text == "Male"); }, 10s);
    ASSERT_TRUE(shownSex) << Dump(workstation);
    EXPECT_EQ(shownSex->text, "Female");
    auto back = workstation.WaitFor(realrestart::Named("btn_1056"));
    ASSERT_TRUE(back) << Dump(workstation);
    workstation.Click(*back);
    ASSERT_TRUE(workstation.WaitUntilGone(realrestart::Window("CModules"), 60s)) << Dump(workstation);
    EndWorkstation(workstation);
}

// The language chosen in the workstation is the language of every window after a restart: the
// login and main windows, the long-term module's boxes (converted into the long-term coding), and
// the stand-alone list, which reads the same setting; a fresh installation starts in the system's
// language.
TEST_F(RealRestart, LanguageSurvivesARestart)
{
    const std::map<std::string, std::string> chinese = {{"LANG", "zh_CN.UTF-8"}};
    {
        // A fresh installation on a Chinese system: Chinese; English is chosen.
        Program workstation(desktop, home, "Quenta5.0", chinese);
        ASSERT_TRUE(workstation.Start()) << workstation.Output();
        auto login = workstation.WaitFor(realrestart::Named("btn_login"));
        ASSERT_TRUE(login) << Dump(workstation);
        EXPECT_EQ(login->text, "登录");
        Login(workstation);
        if (HasFatalFailure()) return;
        ChooseLanguage(workstation, "English");
        if (HasFatalFailure()) return;
        EXPECT_TRUE(workstation.WaitFor([](const Item& i) { return i.cls == "workstation::ECGTab" && i.text == "Network"; }, 10s))
            << Dump(workstation);
        EndWorkstation(workstation);
    }
    EXPECT_EQ(platform::IniGet(home.SystemIni(), "ModuleSet", "Language"), "1");

    // The stand-alone list, started next, shows English too (its texts are checked on the way);
    // its case then loses its recording, so that opening it from the workstation shows the long-term
    // module's error box.
    MakeStandAloneCase(desktop, home);
    if (HasFatalFailure()) return;
    EXPECT_EQ(platform::IniGet(home.SystemIni(), "ModuleSet", "Language"), "1");
    int removed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(home.DataFolder())) {
        if (entry.path().extension() == ".DAT" && entry.path().parent_path().filename().string().size() == 14) {
            fs::remove(entry.path());
            ++removed;
        }
    }
    ASSERT_EQ(removed, 1);

    for (const auto& [language, code, loginText, networkTab, noFiles, next] :
         {std::tuple{"English", "1", "Login", "Network", "The case has no files to open.", "Deutsch"},
          std::tuple{"German", "4", "Anmelden", "Netzwerkfälle", "Der Fall enthält keine Dateien zum Öffnen.", ""}}) {
        SCOPED_TRACE(language);
        Program workstation(desktop, home, "Quenta5.0", chinese);
        ASSERT_TRUE(workstation.Start()) << workstation.Output();
        auto login = workstation.WaitFor(realrestart::Named("btn_login"));
        ASSERT_TRUE(login) << Dump(workstation);
        EXPECT_EQ(login->text, loginText);
        Login(workstation);
        if (HasFatalFailure()) return;
        ShowPage(workstation, networkTab);
        auto listed = workstation.WaitFor(realrestart::Cell("Li Si"));
        ASSERT_TRUE(listed) << Dump(workstation);
        workstation.DoubleClick(*listed);
        auto box = workstation.WaitFor(realrestart::Named("txt_message"), 60s);
        ASSERT_TRUE(box) << Dump(workstation);
        EXPECT_EQ(box->text, noFiles);
        auto ok = workstation.WaitFor(realrestart::Named("btn_ok"));
        ASSERT_TRUE(ok);
        workstation.Click(*ok);
        ASSERT_TRUE(workstation.WaitUntilGone(realrestart::Named("txt_message"))) << Dump(workstation);
        if (std::string(next).empty()) {
            EndWorkstation(workstation);
            break;
        }
        ChooseLanguage(workstation, next);
        if (HasFatalFailure()) return;
        EndWorkstation(workstation);
        EXPECT_EQ(platform::IniGet(home.SystemIni(), "ModuleSet", "Language"), "4");
        // The stand-alone list follows the workstation's German.
        Program list(desktop, home, "HolterCaseList");
        ASSERT_TRUE(list.Start()) << list.Output();
        auto create = list.WaitFor(realrestart::Named("btn_1002"));
        ASSERT_TRUE(create) << Dump(list);
        EXPECT_EQ(create->text, "Neuer Fall");
        EndCaseList(list);
        EXPECT_EQ(platform::IniGet(home.SystemIni(), "ModuleSet", "Language"), "4");
    }
}

}  // namespace
