// The pacing runner: the spike positions it reads from the case's pace file (filter delay,
// days of a multi-day recording) and the pacing events and beat types it makes from the
// library's classification.
#include <HolterEngine/HolterPaceAnalyse.h>

#include "ScriptedLibrary.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using enginetest::Beats;
using enginetest::Reports;

// Drives the pacing runner from a pace file on disk to the events and beat types it leaves in the
// shared store. WritePace supplies the spikes, AddBeat the beats, and Classify the answer the
// scripted library will give; OpenCase sets the sample rate, the number of days and the day under
// analysis. The runner takes the rest from process-wide singletons, so case, filter and analysis
// settings have to be in place before it runs, and the fixture resets them afterwards.
constexpr int kPaceRate = 256;
// 22,118,400 samples; twice that, as the tests for day 3 need, still fits 32 bits.
constexpr int32_t kPaceDayLength = kPaceRate * 86400;

class PaceRunnerTest : public enginetest::ScriptedLibraryTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below use the fake library and the home
        // folder it provides; TearDown runs the base last for the same reason.
        ScriptedLibraryTest::SetUp();
        fake.Function<void (*)()>("FakeZipResetPace")();
        store = CHolterDataManager::GetInstance();
        store->ClearPacePos();
        store->ClearPaceEventRst();
        OpenCase(1, 1);
        CEnvSingleton::Instance()->SetFilterCfg(SFilterCfg{});
        CEnvSingleton::Instance()->SetCfgAna(SCfgAna{});
        caseFolder = home / "P001";
        fs::remove_all(caseFolder);
        fs::create_directories(caseFolder / "day2");
    }
    void TearDown() override
    {
        fs::remove_all(caseFolder);
        store->ClearPacePos();
        store->ClearPaceEventRst();
        // The singletons outlive the test, so the open case and the settings go back to their
        // defaults for whichever test runs next.
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(SDiagnosisInfo{});
        CEnvSingleton::Instance()->SetFilterCfg(SFilterCfg{});
        CEnvSingleton::Instance()->SetCfgAna(SCfgAna{});
        ScriptedLibraryTest::TearDown();
    }
    void OpenCase(int days, int day)
    {
        SDiagnosisInfo info;
        info.DayCount = days;
        info.Record.SampleRate = kPaceRate;
        CPatientManager* open = CPatientManager::GetPatientInInstance();
        open->SetDiagnosisInfo(info);
        open->SetCurrentAnalyDay(day);
    }
    std::string DataFile(int days) const
    {
        // The runner gets this path just to find the pace file, and no data file is written here.
        // What counts is the depth: with more than one day the file lies one folder lower, so both
        // forms lead to P001.Pac in the case folder. Day 3 can therefore use the day2 path as
        // well.
        return (days > 1 ? caseFolder / "day2" / "ECG_2.dat" : caseFolder / "ECG.dat").string();
    }
    void WritePace(const std::vector<int32_t>& entries, int extraBytes = 0)
    {
        // Opening for output truncates the file, so a shorter case does not keep entries of the
        // one before.
        std::ofstream out(caseFolder / "P001.Pac", std::ios::binary);
        out.write(reinterpret_cast<const char*>(entries.data()), static_cast<std::streamsize>(entries.size() * 4));
        for (int i = 0; i < extraBytes; ++i)
            out.put('\x55');
    }
    std::vector<int> Positions()
    {
        std::vector<int> out;
        int* p = nullptr;
        for (int i = 0; store->GetPacePos()->GetAt(i, nullptr, &p); ++i)
            out.push_back(*p);
        return out;
    }
    void AddBeat(int r, int rr)
    {
        tagDecResult beat;
        beat.R = r;
        beat.RR = rr;
        // Beats start as TEMPLATE_N so that a change of type by the runner can be seen.
        beat.TemplateType = TEMPLATE_N;
        Beats()->AddKey(r, beat);
    }
    void Classify(const std::vector<PaceClassItem>& items)
    {
        fake.Function<void (*)(const PaceClassItem*, int)>("FakeZipScriptPaceClass")(items.data(),
                                                                                    static_cast<int>(items.size()));
    }

    // Points to the singleton's instance; the fixture clears its lists but does not own it.
    CHolterDataManager* store = nullptr;
    fs::path caseFolder;
};

}  // namespace

TEST_F(PaceRunnerTest, ReadsTheDaysSpikesMovedByTheFilterDelay)
{
    struct Case {
        std::string Name;
        int Days, Day, HighPass;
        std::vector<int32_t> Entries;
        int ExtraBytes;
        std::vector<int> Expected;
    };
    // The delay is seconds times the rate of 256, cut to whole samples: 1.64 s gives 419.84, so
    // 419, and 100 becomes 519; 1.15 s gives 294 and 0.96 s gives 245. The day window is applied
    // to the raw position and the delay added after it: day 2's entry at 1000 becomes 1294.
    const std::vector<Case> cases = {
        {"10 bytes hold two spikes", 1, 1, 0, {100, 200}, 2, {100, 200}},
        {"high-pass 1 delays 1.64 s", 1, 1, 1, {100, 200}, 0, {519, 619}},
        {"high-pass 2 delays 1.15 s", 1, 1, 2, {100, 200}, 0, {394, 494}},
        {"high-pass 3 delays 0.96 s", 1, 1, 3, {100, 200}, 0, {345, 445}},
        {"an unknown filter delays nothing", 1, 1, 7, {100}, 0, {100}},
        {"day 2 keeps its own, relative to its start", 3, 2, 0,
         {5, kPaceDayLength - 1, kPaceDayLength, kPaceDayLength + 1000, 2 * kPaceDayLength - 1, 2 * kPaceDayLength, 2 * kPaceDayLength + 9}, 0,
         {0, 1000, kPaceDayLength - 1}},
        {"the first sample of day 3 is day 3's only", 3, 3, 0, {kPaceDayLength + 1000, 2 * kPaceDayLength, 2 * kPaceDayLength + 9},
         0, {0, 9}},
        {"day 2 moved by the filter after the window", 2, 2, 2, {kPaceDayLength + 1000}, 0, {1294}},
        {"an empty file gives none", 1, 1, 0, {}, 0, {}},
        {"three bytes give none", 1, 1, 0, {}, 3, {}},
    };
    for (const Case& c : cases) {
        OpenCase(c.Days, c.Day);
        SFilterCfg filter;
        filter.HighPassFilter = c.HighPass;
        CEnvSingleton::Instance()->SetFilterCfg(filter);
        WritePace(c.Entries, c.ExtraBytes);
        // A stale position is planted each time; if the runner appended instead of replacing, -7
        // would show up in the comparison.
        store->GetPacePos()->Add(-7);  // whatever was there goes
        CHolterPaceAnalyse runner;
        runner.InitParam();
        runner.SetFilePath(DataFile(c.Days));
        runner.ReadPacePos();
        EXPECT_EQ(Positions(), c.Expected) << c.Name;
    }
    fs::remove(caseFolder / "P001.Pac");
    CHolterPaceAnalyse runner;
    runner.InitParam();
    runner.SetFilePath(DataFile(1));
    runner.ReadPacePos();
    EXPECT_TRUE(Positions().empty()) << "a missing file";
}

TEST_F(PaceRunnerTest, PacedBeatsBecomeEventsOfTheirKind)
{
    SCfgAna analysis;
    // The ceiling of 120 lies below the 153.6 bpm of the beats at 4000 and 5000, which differ just
    // in their kind and so show where it applies.
    analysis.MaxHrThreshold = 120;
    CEnvSingleton::Instance()->SetCfgAna(analysis);
    AddBeat(1000, 256);  // 60 bpm
    AddBeat(2000, 0);
    AddBeat(3000, 200);  // 76.8 bpm
    AddBeat(4000, 100);  // 153.6 bpm
    AddBeat(5000, 100);
    WritePace({990, 995, 1990, 2990, 3990, 4990, 6000, 7000, 8000});
    // An item holds the kind, the beat's R, then the atrial and the ventricular spike, 0 where
    // there is none. Nine items leave five events: the repeated beat, R 0, the unknown R 7777 and
    // the unknown kind 9 add none, and kind 9 does not disturb the event already made for the beat
    // at 3000.
    Classify({
        {kPaceDual, 1000, 990, 995},
        {kPaceDual, 1000, 990, 995},   // the same beat again: one event
        {kPaceSpikeWithoutBeat, 2000, 0, 0},
        {kPaceVentricular, 3000, 0, 2990},
        {kPaceSpikeWithoutBeat, 4000, 0, 0},
        {kPaceAtrial, 5000, 4990, 0},
        {kPaceSpikeWithoutBeat, 0, 0, 0},
        {kPaceVentricular, 7777, 0, 7000},  // no beat there
        {9, 3000, 0, 0},                    // no pacing kind
    });
    CHolterPaceAnalyse runner;
    runner.InitParam();
    runner.SetFilePath(DataFile(1));
    runner.SetProgressFnCallBack(&enginetest::RecordProgress);
    EXPECT_EQ(runner.Analyse(), 0);

    int32_t spikes[16] = {};
    int32_t beatsAndRate[2] = {};
    // The spikes reach the library as written in the file, since the default filter adds no delay;
    // the pair after them holds the number of beats and the sample rate.
    ASSERT_EQ(fake.Function<int (*)(int32_t*, int, int32_t*)>("FakeZipLastPaceInput")(spikes, 16, beatsAndRate), 9);
    EXPECT_EQ(spikes[0], 990);
    EXPECT_EQ(spikes[8], 8000);
    EXPECT_EQ(beatsAndRate[0], 5);
    EXPECT_EQ(beatsAndRate[1], kPaceRate);

    struct Expected {
        int R, Type, HeartRate, BeatType;
    };
    // The rate is 60 * 256 / RR, rounded: RR 200 gives 76.8, so 77, and RR 100 gives 153.6, so
    // 154. A spike without a beat makes an event of type 60 but leaves the beat's type alone.
    const Expected expected[] = {
        {1000, 63, 60, TEMPLATE_AVP},
        {2000, 60, 0, TEMPLATE_N},     // RR 0: no rate
        {3000, 62, 77, TEMPLATE_VP},
        {4000, 60, 120, TEMPLATE_N},   // held to the ceiling
        {5000, 61, 154, TEMPLATE_AP},  // paced beats are not held to it
    };
    ASSERT_EQ(store->GetPaceEventRst()->GetSize(), 5);
    for (const Expected& e : expected) {
        SPVCEvent* event = nullptr;
        ASSERT_TRUE(store->GetPaceEventRst()->FindKey(e.R, &event)) << e.R;
        EXPECT_EQ(event->Type, e.Type) << e.R;
        EXPECT_EQ(event->Begin, e.R);
        EXPECT_EQ(event->End, e.R);
        EXPECT_EQ(event->HeartRate, e.HeartRate) << e.R;
        EXPECT_EQ(event->Extra, 0);
        tagDecResult* beat = nullptr;
        ASSERT_TRUE(Beats()->FindKey(e.R, &beat));
        EXPECT_EQ(beat->TemplateType, e.BeatType) << e.R;
    }
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports().back().state, kHolterStepFinished);
    EXPECT_EQ(Reports().back().percent, 100);
    EXPECT_EQ(Reports().front().percent, 10);

    // A new run replaces the events.
    Classify({{kPaceVentricular, 3000, 0, 2990}});
    // The same runner runs again without new set-up. Four of the five earlier events have no item
    // this time and must be gone, so the count is 1.
    EXPECT_EQ(runner.Analyse(), 0);
    EXPECT_EQ(store->GetPaceEventRst()->GetSize(), 1);
}

TEST_F(PaceRunnerTest, WithoutSpikesNothingIsClassified)
{
    AddBeat(1000, 256);
    SPVCEvent earlier;
    earlier.Type = 62;
    // Planted to show that a run without spikes ends before the event list is cleared.
    store->GetPaceEventRst()->AddKey(1000, earlier);
    CHolterPaceAnalyse runner;
    runner.InitParam();
    runner.SetFilePath(DataFile(1));
    runner.SetProgressFnCallBack(&enginetest::RecordProgress);
    // SetUp has just recreated the case folder and no pace file is written, so there are no
    // spikes. The result is 1 here, against 0 for a completed run, and the finishing report still
    // comes.
    EXPECT_EQ(runner.Analyse(), 1);
    EXPECT_EQ(Calls("HPaceClass"), 0);
    EXPECT_EQ(store->GetPaceEventRst()->GetSize(), 1);  // left as it was
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].state, kHolterStepFinished);

    // Having no position list at all has to end the same way as having an empty one, without a
    // crash.
    runner.SetPacePos(nullptr);
    EXPECT_EQ(runner.Analyse(), 1);
}
