// The fixture of the older module window's road tests (suite ClassicEntryRoad), one type for
// every source of the suite, and the program's restart they share: the road's state written to
// a file, this test program started again as a new process on it, and the card case as that
// process opens it on its result file.
#pragma once

#include "ClassicCardRoad.h"

#include <CaseRecords.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterTemplates/Listdlg.h>
#include <HolterTemplates/STEpisode.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ClassicEntryRoad : public classicentrytest::CardRoadTest {};

namespace classicentrytest {

// The user of a road, every 20 ms: the analysis set-up's analysis button once, and what the
// road does in every other modal window (Step). Boxes: the close question (the one box of three
// buttons) answered Yes, every other box OK; their texts are kept.
struct RoadUser : QObject {
    std::vector<QString> boxes;
    int questions = 0;
    bool pressed = false;
    QTimer driver;
    VelmoraMessageBoxHook previous;

    RoadUser()
    {
        previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& box) {
            boxes.push_back(box.text);
            if (box.layout == VELMORA_MB_YESNOCANCEL) {
                ++questions;
                return platform::ui::IDYES;
            }
            return platform::ui::IDOK;
        });
        QObject::connect(&driver, &QTimer::timeout, [this] { Tick(); });
        driver.start(20);
    }
    ~RoadUser() override
    {
        driver.stop();
        SetVelmoraMessageBoxHook(previous);
    }
    virtual void Step(QWidget* modal) = 0;

    // The states of the module window's page buttons, once.
    void ReadModuleButtons(CModules* window)
    {
        if (!moduleButtons.empty())
            return;
        for (int id : {IDC_MODULE_PATIENT, IDC_MODULE_TEMPLATE, IDC_MODULE_EVENT, IDC_MODULE_PAGE_SCAN,
                       IDC_MODULE_SEGMENT, IDC_MODULE_SUMMARY, IDC_MODULE_REPORT, IDC_MODULE_PLOT})
            if (CVelmoraBTN* button = window->ModuleButton(id))
                moduleButtons.emplace_back(id, button->isEnabled());
    }
    // The window's return button; a window that stays after many presses ends at once (the test
    // then fails).
    void Return(CModules* window)
    {
        if (++returns > 20)
            window->EndAtOnce();
        else
            window->OnReturn();
    }

    int returns = 0;
    std::vector<std::pair<int, bool>> moduleButtons;

private:
    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* setUp = qobject_cast<CDlgAnsData*>(modal)) {
            if (!pressed) {
                pressed = true;
                setUp->ParameterPage()->OnCommand(IDC_PARAM_ANALYSE);
            }
            return;
        }
        Step(modal);
    }
};

// The controller's ST episodes by lead and begin.
inline std::set<std::pair<int, int>> ControllerEpisodes()
{
    std::set<std::pair<int, int>> keys;
    for (const auto& [channel, episodes] : CFileCtrlEx::GetInstance()->GetSTEvent())
        for (const auto& [begin, episode] : episodes)
            keys.emplace(channel, begin);
    return keys;
}

// The ST episode list's Add button: the episode editor filled through its controls (a
// depression of -2.0 mm on the second lead, 30 s from the shown begin) and confirmed with its OK
// button. The episode the controller gained (lead, begin), or (-1, -1).
inline std::pair<int, int> AddEpisodeThroughList(CListdlg& list)
{
    const auto before = ControllerEpisodes();
    const STEpisode::ModalHook previousEditor = STEpisode::SetModalHook([](STEpisode& editor) {
        editor.FindChildById<QLineEdit>(IDC_STEP_LEVEL)->setText(QStringLiteral("-2.0"));
        editor.FindChildById<QComboBox>(IDC_STEP_LEAD)->setCurrentIndex(1);
        auto* end = editor.FindChildById<QDateTimeEdit>(IDC_STEP_END);
        end->setDateTime(end->dateTime().addSecs(30));
        editor.OnOK();
        return editor.Result();
    });
    list.OnAdd();
    STEpisode::SetModalHook(previousEditor);
    std::pair<int, int> added{-1, -1};
    for (const auto& key : ControllerEpisodes())
        if (before.count(key) == 0)
            added = key;
    return added;
}

// What the restarted process needs of the first: the case's recording and store, its rate and
// begin time, and the edited episode (its lead and begin).
struct RoadRestartState {
    std::string dataPath;
    std::string store;
    int rate = 0;
    int64_t beginTime = 0;
    int channel = -1;
    int begin = -1;

    void Write(const std::filesystem::path& file) const
    {
        std::ofstream out(file);
        out << dataPath << "\n" << store << "\n" << rate << "\n" << beginTime << "\n" << channel << " " << begin
            << "\n";
    }
    // False when the file does not hold a whole state.
    bool Read(const std::filesystem::path& file)
    {
        std::ifstream in(file);
        std::getline(in, dataPath);
        std::getline(in, store);
        in >> rate >> beginTime >> channel >> begin;
        return static_cast<bool>(in);
    }
};

// Starts this test program again as a new process running the tests of `filter`, with the
// environment variable `variable` naming the state file; its output goes to `log`. The test
// fails unless the restarted process ran one test and passed.
inline void ExpectRestartPasses(const std::filesystem::path& state, const std::filesystem::path& log,
                                const std::string& variable, const std::string& filter)
{
    const std::string command = variable + "='" + state.string() + "' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=" + filter + " > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream childLog(log);
    const std::string childOutput((std::istreambuf_iterator<char>(childLog)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << childOutput;
    EXPECT_NE(childOutput.find("[  PASSED  ] 1 test."), std::string::npos) << childOutput;
}

// The card case's record as the restarted process opens it: analysed, on the recording at `dataPath`.
inline SDiagnosisInfo RestartedCardCase(const std::string& dataPath, int rate, int64_t beginTime)
{
    SDiagnosisInfo info;
    info.PatientNo = "00000000100";
    info.Patient.Name = "Li Si";
    info.Record.LeadType = 3;
    info.Record.SampleRate = rate;
    info.Record.ADGain = 328;
    info.DayCount = 1;
    info.Record.DataFilePath = dataPath;
    info.Record.BeginRecordTime = beginTime;
    info.Record.AnalysisTime = 1;
    return info;
}

inline SDiagnosisInfo RestartedCardCase(const RoadRestartState& state)
{
    return RestartedCardCase(state.dataPath, state.rate, state.beginTime);
}

}  // namespace classicentrytest
