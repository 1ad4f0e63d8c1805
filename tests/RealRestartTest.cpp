// Real restarts: the built programs, started from the program folder on a virtual X server under
// openbox with one private home, driven by real input, ended through their own windows and started
// again. What one start stored is what the next start shows.
#include "RealRestart.h"
#include "RecorderCards.h"

#include <gtest/gtest.h>

#include <platform/Ini.h>

#include <LoopbackPort.h>
#include <Wfdb.h>
#include <WorkstationBackend/DevicePackets.h>
#include <WorkstationCases/ItCaseRecord.h>

#include <QDateTime>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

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

// The stored record file of the first 10 s of the twelve standard leads of PTB s0010_re, taken now.
std::vector<uint8_t> RestingRecordBytes(const fs::path& folder)
{
    constexpr int kLeads = 12, kSamples = 10000;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    if (!wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", &header, &signals, &error, 0, kSamples))
        return {};
    workstation::CItCaseRecord record;
    record.Header.RecordType = EcgRecordType_Ecg;
    record.Wave.Resolution = uint32_t(header.signals[0].gain);
    record.Wave.SampleRate = uint16_t(header.frequency);
    record.Wave.SampleCount = kSamples;
    record.Wave.Samples = workstation::AllocRecordSamples(kLeads * kSamples);
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kSamples; ++i)
            record.Wave.Samples[lead * kSamples + i] = int16_t(std::clamp(signals[size_t(lead)][size_t(i)], -32768, 32767));
    record.Patient.Sex = 1;
    record.Patient.Age = 36 * 365;
    std::copy_n(u"Wei", 3, record.Patient.FirstName);
    std::copy_n(u"Zhang", 5, record.Patient.LastName);
    const QDateTime now = QDateTime::currentDateTime();
    record.Check.CollectTime =
        (PackedDateTime(uint32_t(now.date().year() << 16 | now.date().month() << 8 | now.date().day())) << 32) |
        uint32_t(now.time().hour() << 16 | now.time().minute() << 8 | now.time().second());
    const fs::path file = folder / "s0010.ECG";
    if (record.SaveFile(file) != workstation::kCaseOk)
        return {};
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An ECG machine sends `stored` to the workstation's device port as "ECG0" after its 32-byte id.
void SendDeviceRecord(int port, const std::vector<uint8_t>& stored)
{
    const char deviceId[33] = "MAC-1200-%s-0000000000000000042";
    std::vector<uint8_t> frame;
    const uint32_t words[2] = {uint32_t(32 + stored.size()), workstation::kTypeEcg0};
    for (uint32_t word : words)
        for (int i = 0; i < 4; ++i) frame.push_back(uint8_t(word >> (8 * i)));
    frame.insert(frame.end(), deviceId, deviceId + 32);
    frame.insert(frame.end(), stored.begin(), stored.end());
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    bool connected = false;
    for (int i = 0; i < 100 && !connected; ++i) {
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
        if (!connected) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(connected) << "the workstation's device port " << port;
    for (size_t done = 0; done < frame.size();) {
        const ssize_t n = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += size_t(n);
    }
    std::this_thread::sleep_for(500ms);
    ::close(fd);
}

// The row of the network-case page that names `patient`, querying again until it is there.
std::optional<Item> WaitForListedCase(Program& workstation, const std::string& patient)
{
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (auto row = workstation.WaitFor(realrestart::Cell(patient), 1s)) return row;
        if (auto query = workstation.WaitFor(realrestart::Named("btn_query"), 1s)) workstation.Click(*query);
    }
    return std::nullopt;
}

// Answers the workstation's message boxes with OK, one after the other; their texts.
std::vector<std::string> AnswerBoxes(Program& program)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 5; ++i) {
        auto ok = program.WaitFor(realrestart::Named("kit_messagebox_ok"), 3s);
        if (!ok) break;
        for (const Item& label : program.All(realrestart::Named("qt_msgbox_label"))) texts.push_back(label.text);
        program.Click(*ok);
        std::this_thread::sleep_for(500ms);
    }
    return texts;
}

class RealRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!desktop.Up()) GTEST_SKIP() << desktop.Error();
    }
    // The installation's language chosen earlier: English (as the workstation's menu stores it).
    void ChosenEnglish()
    {
        fs::create_directories(home.DataFolder());
        ASSERT_TRUE(platform::IniWriteString(home.SystemIni(), "ModuleSet", "Language", "1"));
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
    ChosenEnglish();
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
    // Analysed and its result stored by the list: reported, in the list and in the preview.
    EXPECT_TRUE(std::any_of(row.begin(), row.end(), [](const Item& i) { return i.text == "Reported"; }))
        << Dump(workstation);
    EXPECT_FALSE(std::any_of(row.begin(), row.end(), [](const Item& i) { return i.text == "Uncheck"; }));
    workstation.Click(*listed);
    auto previewSex = workstation.WaitFor([](const Item& i) { return i.name == "net_case_fast_preview_sex" && !i.text.empty(); }, 10s);
    ASSERT_TRUE(previewSex) << Dump(workstation);
    EXPECT_EQ(previewSex->text, "Female");
    auto previewState = workstation.WaitFor(
        [](const Item& i) { return i.name == "net_case_fast_preview_status" && !i.text.empty(); }, 10s);
    ASSERT_TRUE(previewState) << Dump(workstation);
    EXPECT_EQ(previewState->text, "Reported");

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
// the stand-alone list, which reads the same setting until a language is chosen in its own
// settings (then that one is the list's, and the workstation's still governs the module the
// workstation opens); a fresh installation starts in Chinese, the one default of both programs, on
// a system of any language.
TEST_F(RealRestart, LanguageSurvivesARestart)
{
    const std::map<std::string, std::string> english = {{"LANG", "en_US.UTF-8"}};
    {
        // A fresh installation, on an English system: Chinese; English is chosen.
        Program workstation(desktop, home, "Quenta5.0", english);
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
        Program workstation(desktop, home, "Quenta5.0", english);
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

    // A language chosen in the stand-alone list's settings (Czech, kept in the list's own ini in the
    // long-term coding) is the list's after its restart; the workstation's German still governs the
    // long-term module the workstation opens.
    ASSERT_TRUE(platform::IniWriteString(home.DataFolder() / "VelmoraEcgLab.ini", "GlobeParam", "Language", "9"));
    {
        Program list(desktop, home, "HolterCaseList");
        ASSERT_TRUE(list.Start()) << list.Output();
        auto create = list.WaitFor(realrestart::Named("btn_1002"));
        ASSERT_TRUE(create) << Dump(list);
        EXPECT_EQ(create->text, "Nový případ");
        EndCaseList(list);
    }
    Program workstation(desktop, home, "Quenta5.0", english);
    ASSERT_TRUE(workstation.Start()) << workstation.Output();
    Login(workstation);
    if (HasFatalFailure()) return;
    ShowPage(workstation, "Netzwerkfälle");
    auto listed = workstation.WaitFor(realrestart::Cell("Li Si"));
    ASSERT_TRUE(listed) << Dump(workstation);
    workstation.DoubleClick(*listed);
    auto box = workstation.WaitFor(realrestart::Named("txt_message"), 60s);
    ASSERT_TRUE(box) << Dump(workstation);
    EXPECT_EQ(box->text, "Der Fall enthält keine Dateien zum Öffnen.");
    auto ok = workstation.WaitFor(realrestart::Named("btn_ok"));
    ASSERT_TRUE(ok);
    workstation.Click(*ok);
    ASSERT_TRUE(workstation.WaitUntilGone(realrestart::Named("txt_message"))) << Dump(workstation);
    EndWorkstation(workstation);
    EXPECT_EQ(platform::IniGet(home.SystemIni(), "ModuleSet", "Language"), "4");
}

// A resting record as an ECG machine sends it over TCP to the workstation's device port (the
// first 10 s of PTB s0010_re, patient "Wei Zhang", taken now); a conclusion typed and saved on its
// diagnosis page is there, on the page and in the preview, after the workstation was started anew.
TEST_F(RealRestart, RoutineCaseWithConclusionSurvivesARestart)
{
    ChosenEnglish();
    const int port = quentatest::UnusedLoopbackPort();
    fs::create_directories(home.DataFolder());
    ASSERT_TRUE(platform::IniWriteString(home.SystemIni(), "MachineSample", "Machine_Type", "1"));
    ASSERT_TRUE(platform::IniWriteString(home.SystemIni(), "MachineSample", "NET_PORTID", std::to_string(port)));
    const std::vector<uint8_t> record = RestingRecordBytes(home.Root());
    ASSERT_FALSE(record.empty());
    const std::string conclusion = "Sinus rhythm, left axis deviation";
    {
        Program workstation(desktop, home, "Quenta5.0");
        ASSERT_TRUE(workstation.Start()) << workstation.Output();
        Login(workstation);
        if (HasFatalFailure()) return;
        SendDeviceRecord(port, record);
        ShowPage(workstation, "Network");
        auto listed = WaitForListedCase(workstation, "Wei Zhang");
        ASSERT_TRUE(listed) << Dump(workstation);
        workstation.DoubleClick(*listed);
        auto result = workstation.WaitFor(realrestart::Named("edit_text_result"), 60s);
        ASSERT_TRUE(result) << Dump(workstation);
        EXPECT_EQ(result->text, "");
        ASSERT_TRUE(workstation.TypeInto(*result, conclusion)) << Dump(workstation);
        auto save = workstation.WaitFor(realrestart::Named("Tool_Btn_Sava"));
        ASSERT_TRUE(save) << Dump(workstation);
        workstation.Click(*save);
        // The save tells that it saved; its boxes are answered.
        ASSERT_TRUE(workstation.WaitFor(realrestart::Named("kit_messagebox_ok"), 20s)) << Dump(workstation);
        const std::vector<std::string> told = AnswerBoxes(workstation);
        EXPECT_FALSE(told.empty());
        for (const std::string& text : told) std::cout << "told: " << text << "\n";
        EndWorkstation(workstation);
    }
    Program workstation(desktop, home, "Quenta5.0");
    ASSERT_TRUE(workstation.Start()) << workstation.Output();
    Login(workstation);
    if (HasFatalFailure()) return;
    ShowPage(workstation, "Network");
    auto listed = WaitForListedCase(workstation, "Wei Zhang");
    ASSERT_TRUE(listed) << Dump(workstation);
    workstation.Click(*listed);
    auto preview = workstation.WaitFor(
        [](const Item& i) { return i.name == "net_case_fast_preview_diagnosis" && !i.text.empty(); }, 20s);
    ASSERT_TRUE(preview) << Dump(workstation);
    EXPECT_EQ(preview->text, conclusion);
    workstation.DoubleClick(*listed);
    auto result = workstation.WaitFor(realrestart::Named("edit_text_result"), 60s);
    ASSERT_TRUE(result) << Dump(workstation);
    EXPECT_EQ(result->text, conclusion);
    EndWorkstation(workstation);
}

// A long-term case whose recording start is corrected on the patient page, given a conclusion on
// the report page of the stand-alone list and printed shows all three after the list was started
// anew: the start on the patient page, the print time in the list and the conclusion on its page.
TEST_F(RealRestart, LongTermCaseWithAnEditAConclusionAndAPrintTimeSurvivesARestart)
{
    ChosenEnglish();
    MakeStandAloneCase(desktop, home);
    if (HasFatalFailure()) return;
    const std::map<std::string, std::string> printer = {{"QUENTA_PRINTER_PDF", (home.Root() / "printed.pdf").string()}};
    Program list(desktop, home, "HolterCaseList", printer);
    ASSERT_TRUE(list.Start()) << list.Output();
    auto row = list.WaitFor(realrestart::Cell("Li Si"));
    ASSERT_TRUE(row) << Dump(list);
    list.Click(*row);
    auto open = list.WaitFor(realrestart::Named("btn_1009"));
    ASSERT_TRUE(open);
    list.Click(*open);
    // The edit: the recording's start, an hour later, through the start-time field of the patient
    // page (its only field open to edits) and the page's save button.
    auto patientPage = list.WaitFor(realrestart::Named("btn_1048"), 120s);
    ASSERT_TRUE(patientPage) << Dump(list);
    list.Click(*patientPage);
    const auto startField = [](const Item& i) { return i.kind == "widget" && i.cls == "QTimeEdit" && i.enabled; };
    auto start = list.WaitFor(startField);
    ASSERT_TRUE(start) << Dump(list);
    std::cout << "recording start on the patient page: " << start->text << "\n";
    const std::size_t colon = start->text.find(':');
    ASSERT_TRUE(colon == 1 || colon == 2) << start->text;
    const int hour = std::stoi(start->text.substr(0, colon));
    const bool later = hour < 23;
    char changedStart[32];
    std::snprintf(changedStart, sizeof changedStart, colon == 2 ? "%02d%s" : "%d%s", later ? hour + 1 : hour - 1,
                  start->text.substr(colon).c_str());
    // The hour section is the field's first; the arrow key steps it.
    list.Screen().Click(start->x + 6, start->cy());
    list.Screen().Key(later ? "Up" : "Down");
    ASSERT_TRUE(list.WaitFor([&](const Item& i) { return startField(i) && i.text == changedStart; }, 10s))
        << Dump(list);
    auto savePatient = list.WaitFor(realrestart::Named("btn_8531"));
    ASSERT_TRUE(savePatient) << Dump(list);
    list.Click(*savePatient);
    auto saved = list.WaitFor(realrestart::Named("btn_ok"), 20s);
    ASSERT_TRUE(saved) << Dump(list);
    list.Click(*saved);
    ASSERT_TRUE(list.WaitUntilGone(realrestart::Named("btn_ok"), 10s)) << Dump(list);

    auto report = list.WaitFor(realrestart::Named("btn_1055"), 120s);
    ASSERT_TRUE(report) << Dump(list);
    list.Click(*report);
    const std::string conclusion = "Sinus rhythm, no pauses";
    auto text = list.WaitFor(realrestart::Named("edit_46502"));
    ASSERT_TRUE(text) << Dump(list);
    ASSERT_TRUE(list.TypeInto(*text, conclusion)) << Dump(list);
    // The pages of the report: all of them.
    auto pages = list.WaitFor(realrestart::Named("check_46515"));
    ASSERT_TRUE(pages) << Dump(list);
    list.Click(*pages);
    auto preview = list.WaitFor(realrestart::Named("btn_46512"));
    ASSERT_TRUE(preview);
    list.Click(*preview);
    // The print dialog, on the PDF printer that stands in for the default one. A click that reaches
    // the preview before the window manager has given it the input is lost (the preview stays, no
    // dialog comes): the button is clicked again while the preview still shows it.
    auto print = list.WaitFor(realrestart::Named("preview_print"), 60s);
    ASSERT_TRUE(print) << Dump(list);
    list.Click(*print);
    auto confirm = list.WaitFor(realrestart::Text("&Print"), 20s);
    for (int attempt = 0; attempt < 2 && !confirm; ++attempt) {
        const auto stillShown = list.All(realrestart::Named("preview_print"));
        if (!stillShown.empty())
            list.Click(stillShown.front());
        confirm = list.WaitFor(realrestart::Text("&Print"), 20s);
    }
    ASSERT_TRUE(confirm) << Dump(list);
    list.Click(*confirm);
    // Printed, the preview closes itself; the case is left.
    ASSERT_TRUE(list.WaitUntilGone(realrestart::Window("print_preview"), 180s)) << Dump(list);
    EXPECT_TRUE(fs::exists(home.Root() / "printed.pdf"));
    auto back = list.WaitFor(realrestart::Named("btn_1056"));
    ASSERT_TRUE(back);
    list.Click(*back);
    ASSERT_TRUE(list.WaitUntilGone(realrestart::Window("CModules"), 60s)) << Dump(list);
    EndCaseList(list);

    // A new process of the list: the case is printed (its print time listed), its height and its
    // conclusion are the ones saved.
    Program again(desktop, home, "HolterCaseList");
    ASSERT_TRUE(again.Start()) << again.Output();
    auto listed = again.WaitFor(realrestart::Cell("Li Si"));
    ASSERT_TRUE(listed) << Dump(again);
    const auto cells = again.All([&](const Item& i) { return i.kind == "cell" && i.row == listed->row && i.name == listed->name; });
    const bool printed = std::any_of(cells.begin(), cells.end(), [](const Item& i) { return i.text.rfind("20", 0) == 0 && i.column == 8; });
    again.Click(*listed);
    auto reopen = again.WaitFor(realrestart::Named("btn_1009"));
    ASSERT_TRUE(reopen);
    again.Click(*reopen);
    auto shownPatient = again.WaitFor(realrestart::Named("btn_1048"), 120s);
    ASSERT_TRUE(shownPatient) << Dump(again);
    again.Click(*shownPatient);
    auto shownStart = again.WaitFor(startField);
    ASSERT_TRUE(shownStart) << Dump(again);
    const std::string shownStartText = shownStart->text;
    auto shownReport = again.WaitFor(realrestart::Named("btn_1055"));
    ASSERT_TRUE(shownReport);
    again.Click(*shownReport);
    auto shownConclusion = again.WaitFor(realrestart::Named("edit_46502"));
    ASSERT_TRUE(shownConclusion) << Dump(again);
    const std::string shownText = shownConclusion->text;
    auto leave = again.WaitFor(realrestart::Named("btn_1056"));
    ASSERT_TRUE(leave);
    again.Click(*leave);
    ASSERT_TRUE(again.WaitUntilGone(realrestart::Window("CModules"), 60s)) << Dump(again);
    EndCaseList(again);
    EXPECT_TRUE(printed) << "the print time is not listed after the restart";
    EXPECT_EQ(shownText, conclusion);
    EXPECT_EQ(shownStartText, changedStart) << "the start time edited on the patient page";
}

}  // namespace
