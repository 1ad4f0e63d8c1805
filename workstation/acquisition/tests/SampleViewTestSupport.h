// Shared pieces of the live view's tests: message boxes answered by their text, frames of real
// recordings at the box's scale, and a fixture with a view driven tick by tick and an offline
// case store in a folder of its own.
#pragma once

#include <WorkstationAcquisition/SampleChildDlg.h>

#include <AcqBoxSimulator.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>

#include <ISqliteDb.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <QString>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace workstation {

namespace fs = std::filesystem;
using acqbox::Box;
using acqbox::FrameValues;

inline const fs::path kWfdbData = fs::path(QUENTA_SHARED_DATA) / "wfdb";

// Message boxes shown, answered by their text (OK when not listed).
struct Answers {
    std::vector<QString> shown;
    std::map<QString, int> answers;
    Answers()
    {
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& request) {
            shown.push_back(request.text);
            const auto it = answers.find(request.text);
            return it != answers.end() ? it->second : platform::ui::IDOK;
        });
    }
    ~Answers() { platform::ui::SetMessageBoxHook({}); }
    bool Shown(const QString& text) const { return std::find(shown.begin(), shown.end(), text) != shown.end(); }
};

// Frames of the first `seconds` of a recording, scaled from its units per millivolt to the box's.
inline std::vector<FrameValues> RecordFrames(const char* name, double seconds, double unitsPerMv)
{
    std::vector<FrameValues> frames;
    std::string error;
    EXPECT_TRUE(acqbox::FramesFromRecord(kWfdbData / (std::string(name) + ".hea"), seconds, &frames, &error)) << error;
    const double scale = kAcqUnitsPerMv / unitsPerMv;
    for (FrameValues& f : frames) {
        for (auto& v : f.leads) v = int16_t(std::lround(std::clamp(v * scale, -32768.0, 32767.0)));
        for (auto& v : f.extra) v = int16_t(std::lround(std::clamp(v * scale, -32768.0, 32767.0)));
    }
    return frames;
}

class LiveView : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSystemSet& s = CSystemSet::GetInstance();
        s.Machine_Type = 0;
        s.DefCheckType = 0;
        s.DefTime_ECG12 = 12;
        s.SampleColumn = 1;
        work = fs::temp_directory_path() / ("sampleview-" + std::to_string(::getpid()));
        fs::create_directories(work / "work");
        s.DefaultWorkPath = (work / "work").string();
    }
    void TearDown() override
    {
        view.reset();
        std::error_code e;
        fs::remove_all(work, e);
    }

    // The offline case store in the test's folder.
    void GoOffline()
    {
        ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
        CItSession::GetInstance().m_online = 0;
        ASSERT_NE(GetLocalStore(), nullptr) << "libLocalStore.so beside the test";
        ASSERT_EQ(GetLocalStore()->OpenDatabase(platform::Utf8ToUtf16((work / "local.db").string())), 0);
        CLoginUser::GetInstance().m_user.RealName = u"李明";
    }

    void MakeView(std::unique_ptr<CItCaseRecord> record = nullptr)
    {
        CSampleChildDlg::Services services;
        services.startTimers = false;
        view = std::make_unique<CSampleChildDlg>(std::move(record), nullptr, services);
        view->resize(1366, 700);
    }

    // A view on the open box, which starts playing `frames`.
    void PlayInto(Box& box, const std::vector<FrameValues>& frames)
    {
        MakeView();
        view->OpenBox();
        ASSERT_TRUE(view->PortOpen());
        box.Stream(acqbox::FrameStream(frames));
    }

    // The record file the view saved, parsed.
    void ReadSaved(CItCaseRecord& read) const
    {
        std::ifstream in(view->CaseRecord().FilePath, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_NE(read.Codec, nullptr) << "libEcgSignal.so beside the test";
        ASSERT_EQ(read.ParseRecord(bytes.data(), uint32_t(bytes.size()), 1), 0);
    }

    // Runs the 20 ms tick until `blocks` more blocks have been taken in (or nothing comes).
    int Pump(int blocks)
    {
        const int start = view->BlocksRead();
        int idle = 0;
        while (view->BlocksRead() - start < blocks && idle < 400) {
            const int before = view->BlocksRead();
            view->Tick20ms();
            if (view->BlocksRead() == before) {
                ++idle;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } else {
                idle = 0;
            }
        }
        return view->BlocksRead() - start;
    }

    fs::path work;
    std::unique_ptr<CSampleChildDlg> view;
};

}  // namespace workstation
