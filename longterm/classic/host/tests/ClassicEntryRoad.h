// What the road tests of the older module window's own pages share beside the suite's fixture
// (ClassicEntryRoadFixture.h): the road's restart (the test program started again as a new
// process that runs one second-half suite, handed its state file by an environment variable) and
// the user that drives the pages.
#pragma once

#include "ClassicCardRoad.h"
#include "ClassicEntryRoadFixture.h"
#include <FileBytes.h>

#include <HolterCaseWindow/Modules.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/MessageBox.h>

#include <QObject>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Starts this program again with `variable` naming `state` and runs the suite `suite` there; the
// new process passes its one test and leaves the result file `rst` as it was.
inline void RunAfterRestart(const char* variable, const std::filesystem::path& state, const std::string& suite,
                            const std::string& rst)
{
    const std::string before = quentatest::FileBytes(rst);
    const std::filesystem::path log = state.string() + ".log";
    const std::string command = std::string(variable) + "='" + state.string() + "' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=" + suite + ".* > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream childLog(log);
    const std::string childOutput((std::istreambuf_iterator<char>(childLog)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << childOutput;
    EXPECT_NE(childOutput.find("[  PASSED  ] 1 test."), std::string::npos) << childOutput;
    EXPECT_TRUE(quentatest::FileBytes(rst) == before) << "a reading changes no result file";
}

namespace classicentrytest {

// A user of the road, driven every 20 ms by Step: the boxes seen (the close question, the one
// box of three buttons, answered Yes, every other box OK), the module window's button states
// and its return presses.
struct ClassicRoadUser : QObject {
    std::vector<QString> boxes;
    int questions = 0;
    int returns = 0;
    std::vector<std::pair<int, bool>> moduleButtons;
    QTimer driver;
    VelmoraMessageBoxHook previous;

    ClassicRoadUser()
    {
        previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& box) {
            boxes.push_back(box.text);
            if (box.layout == VELMORA_MB_YESNOCANCEL) {
                ++questions;
                return platform::ui::IDYES;
            }
            return platform::ui::IDOK;
        });
        QObject::connect(&driver, &QTimer::timeout, [this] { Step(); });
        driver.start(20);
    }
    ~ClassicRoadUser() override
    {
        driver.stop();
        SetVelmoraMessageBoxHook(previous);
    }
    virtual void Step() = 0;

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
};

// The card case's record as the restarted program opens it: analysed, on the recording at
// `dataPath`.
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

}  // namespace classicentrytest
