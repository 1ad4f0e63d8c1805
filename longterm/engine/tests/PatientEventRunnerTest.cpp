// The patient diary runner: button marks of both file layouts, the recorder's status spans,
// the one-time values, the end of the recording, the days of a multi-day recording, the strips
// it saves, and files cut short anywhere.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterPatientEventAnalyse.h>
#include <HolterEngine/HolterUpdate.h>

#include "ScriptedLibrary.h"

#include <HolterBase/EnvSingleton.h>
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

// Feeds hand-built event files to the patient diary runner and compares the events it stores.
// Words and Version2 lay out the bytes, WriteBytes puts them in the case folder, and Run starts a
// fresh runner on the current data file and returns the stored events in store order. OpenCase
// picks the days and with them the data file, whose length, not its content, tells where a one-day
// recording ends. Case, settings, beats and strips live in singletons, which the fixture resets
// around each test.
constexpr int kPatientEventRate = 100;
constexpr int kFrames = 10000;  // frames of the one-day data file: last sample 9999
constexpr int32_t kPatientEventDayLength = kPatientEventRate * 86400;
// The top bit marks a record with a one-time value in its low bits. Without it the word carries
// two status fields, one in the low 16 bits and one above them.
constexpr uint32_t kValue = 0x80000000u;

struct Rec {
    int32_t Position;
    uint32_t Flags;
};

// The defaulted comparison lets whole lists be checked at once, and the output operator makes a
// failed check readable.
struct Ev {
    int Key, Type, Begin, End, HeartRate;
    bool operator==(const Ev&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ev& e)
{
    return out << "{" << e.Key << ": " << e.Type << " " << e.Begin << ".." << e.End << " hr " << e.HeartRate << "}";
}

class PatientEventRunnerTest : public enginetest::ScriptedLibraryTest {
protected:
    void SetUp() override
    {
        ScriptedLibraryTest::SetUp();
        store = CHolterDataManager::GetInstance();
        store->ClearPatientEvent();
        store->ClearSegmentRst();
        CEnvSingleton::Instance()->SetFilterCfg(SFilterCfg{});
        SAutoSaveSegmentCnt counts{};
        CEnvSingleton::Instance()->SetAutoSaveCfg(counts);
        // Both objects are dropped before and after a test, so strips saved by an earlier one
        // cannot turn up in the counts here.
        CHolterUpdate::ReleaseObject();
        CHolterDataGetSingleton::ReleaseObject();
        caseFolder = home / "P002";
        fs::remove_all(caseFolder);
        for (int day = 1; day <= 3; ++day)
            fs::create_directories(caseFolder / ("day" + std::to_string(day)));
        // OpenCase also sets dataFile, so tests that write a day's data file call it before
        // WriteFrames.
        OpenCase(1, 1);
        WriteFrames(caseFolder / "ECG.dat", kFrames);
    }
    void TearDown() override
    {
        fs::remove_all(caseFolder);
        store->ClearPatientEvent();
        store->ClearSegmentRst();
        CHolterDataGetSingleton::ReleaseObject();
        CHolterUpdate::ReleaseObject();
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(SDiagnosisInfo{});
        CEnvSingleton::Instance()->SetFilterCfg(SFilterCfg{});
        CEnvSingleton::Instance()->SetAutoSaveCfg(SAutoSaveSegmentCnt{});
        ScriptedLibraryTest::TearDown();
    }
    void OpenCase(int days, int day)
    {
        SDiagnosisInfo info;
        info.DayCount = days;
        info.Record.SampleRate = kPatientEventRate;
        // Three leads of 16 bits make the 6-byte frames that WriteFrames produces; if the two
        // disagreed, the end of the recording would be computed wrongly.
        info.Record.LeadType = 3;
        CPatientManager* open = CPatientManager::GetPatientInInstance();
        open->SetDiagnosisInfo(info);
        open->SetCurrentAnalyDay(day);
        dataFile = days > 1 ? caseFolder / ("day" + std::to_string(day)) / ("ECG_" + std::to_string(day) + ".dat")
                            : caseFolder / "ECG.dat";
    }
    static void WriteFrames(const fs::path& file, int frames)
    {
        std::ofstream out(file, std::ios::binary);
        const std::string frame(6, '\0');  // three channels of 16 bits
        for (int i = 0; i < frames; ++i)
            out.write(frame.data(), 6);
    }
    void WriteBytes(const std::string& bytes)
    {
        // The event file lies in the case folder even when the data file is in a day folder: one
        // file serves all the days.
        std::ofstream out(caseFolder / "P002.Evt", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Words(const std::vector<int32_t>& words)
    {
        return std::string(reinterpret_cast<const char*>(words.data()), words.size() * 4);
    }
    static std::string Version2(const std::vector<Rec>& records)
    {
        // The words -1 and 2 announce the second layout; after these 8 bytes come records of 8
        // bytes each, position first and flags second.
        std::vector<int32_t> words = {-1, 2};
        for (const Rec& r : records) {
            words.push_back(r.Position);
            words.push_back(static_cast<int32_t>(r.Flags));
        }
        return Words(words);
    }
    void AddBeat(int r, int rr)
    {
        tagDecResult beat;
        beat.R = r;
        beat.RR = rr;
        Beats()->AddKey(r, beat);
    }
    std::vector<Ev> Run()
    {
        CHolterPatientEventAnalyse runner;
        runner.SetFilePath(dataFile.string());
        runner.SetProgressFnCallBack(&enginetest::RecordProgress);
        // Reports gather across runs, so they are cleared here; otherwise a finishing report of an
        // earlier run could satisfy the check below.
        Reports().clear();
        EXPECT_EQ(runner.Analyse(), 0);
        EXPECT_FALSE(Reports().empty());
        // Calling back() on an empty list is undefined, and the EXPECT above does not stop the
        // function.
        if (!Reports().empty()) {
            EXPECT_EQ(Reports().back().state, kHolterStepFinished);
        }
        std::vector<Ev> out;
        int key = 0;
        SEvent* e = nullptr;
        for (int i = 0; store->GetPatientEvent()->GetAt(i, &key, &e); ++i)
            out.push_back({key, e->Type, e->Begin, e->End, e->HeartRate});
        return out;
    }

    CHolterDataManager* store = nullptr;
    fs::path caseFolder;
    fs::path dataFile;
};

}  // namespace

// Marks at 105 and 95 both lie nearest the beat at 100: one event, at the beat.
TEST_F(PatientEventRunnerTest, Version1MarksGoToTheirNearestBeat)
{
    AddBeat(100, 100);
    AddBeat(300, 50);
    // 310 goes to the beat at 300. The 0, the -5 and the two loose bytes at the end add no event.
    // The rates follow from RR at 100 samples a second: RR 100 is 60 bpm, RR 50 is 120.
    WriteBytes(Words({105, 95, 310, 0, -5}) + "\x01\x02");
    EXPECT_EQ(Run(), (std::vector<Ev>{{100, 100, 100, 100, 60}, {300, 100, 300, 300, 120}}));

    // A mark of the first layout takes the position of a beat, so without beats there is nowhere
    // to put it.
    Beats()->Clear();
    EXPECT_TRUE(Run().empty()) << "no beats, no marks";
}

TEST_F(PatientEventRunnerTest, Version2RecordsBecomeMarksAndSpans)
{
    struct Case {
        std::string Name;
        int HighPass;
        std::vector<Rec> Records;
        std::vector<Ev> Expected;
    };
    // 9999. A low field still set at the end of the file closes its span here.
    const int B = kFrames - 1;  // the last sample, no filter
    // Value 14 makes a mark of type 100 each time, 13 and 12 make types 103 and 104 once, and 11
    // makes nothing. The low field gives spans of type 101, from the record that sets it to the
    // one that returns it to 0; a change from 5 to 7 does not split the span. The high field gives
    // type 102. Begins serve as keys, so a high span moves on by one where its place is taken, and
    // is dropped when its own place and the next five are.
    const std::vector<Case> cases = {
        {"value 14 twice gives two marks; 13 and 12 count once", 0,
         {{500, kValue | 14}, {700, kValue | 14}, {800, kValue | 13}, {900, kValue | 13}, {950, kValue | 12},
          {960, kValue | 12}, {970, kValue | 11}},
         {{500, 100, 500, 500, 0}, {700, 100, 700, 700, 0}, {800, 103, 800, 800, 0}, {950, 104, 950, 950, 0}}},
        {"low field 0 5 5 0 spans the second record to the fourth", 0,
         {{100, 0}, {200, 5}, {300, 5}, {400, 0}},
         {{200, 101, 200, 400, 0}}},
        {"a low field still set ends with the recording", 0, {{100, 0}, {200, 5}, {300, 7}},
         {{200, 101, 200, B, 0}}},
        {"an open high field is dropped", 0, {{100, 3u << 16}}, {}},
        {"a high span moves past a mark at its begin", 0,
         {{600, kValue | 14}, {600, 3u << 16}, {650, 0}},
         {{600, 100, 600, 600, 0}, {601, 102, 601, 650, 0}}},
        {"both fields at once: the high span makes way for the low one", 0,
         {{100, (2u << 16) | 1}, {200, 0}},
         {{100, 101, 100, 200, 0}, {101, 102, 101, 200, 0}}},
        {"a high span with five places taken is dropped", 0,
         {{600, kValue | 14}, {601, kValue | 14}, {602, kValue | 14}, {603, kValue | 14}, {604, kValue | 14},
          {605, kValue | 14}, {600, 1u << 16}, {700, 0}},
         {{600, 100, 600, 600, 0}, {601, 100, 601, 601, 0}, {602, 100, 602, 602, 0}, {603, 100, 603, 603, 0},
          {604, 100, 604, 604, 0}, {605, 100, 605, 605, 0}}},
        {"marks past the last sample are ignored, the filter delay counted", 2,
         {{B, kValue | 14}, {B + 1, kValue | 14}, {-116, kValue | 14}},
         {{B + 115, 100, B + 115, B + 115, 0}}},
        {"a skipped record changes no field", 0, {{200, 5}, {B + 1, 0}, {300, 0}}, {{200, 101, 200, 300, 0}}},
        {"heart rate from a beat within 4 s", 0,
         {{5005, kValue | 14}, {5390, kValue | 14}, {5401, kValue | 14}},
         {{5005, 100, 5005, 5005, 60}, {5390, 100, 5390, 5390, 60}, {5401, 100, 5401, 5401, 0}}},
    };
    AddBeat(5000, 100);  // more than 4 s from every other record
    for (const Case& c : cases) {
        SFilterCfg filter;
        filter.HighPassFilter = c.HighPass;
        // High-pass 2 delays by 1.15 s, which is 115 samples at this rate: 9999 is stored as
        // 10114, while -116 becomes -1 and falls before the recording. The limit at the end moves
        // by the same 115, so a record at the last sample still counts.
        CEnvSingleton::Instance()->SetFilterCfg(filter);
        WriteBytes(Version2(c.Records));
        EXPECT_EQ(Run(), c.Expected) << c.Name;
    }
}

// On a middle day the stretch is a whole day; on the last day the day file tells where the
// recording ends.
TEST_F(PatientEventRunnerTest, DaysOfAMultiDayRecording)
{
    // Positions count from the start of the whole recording. Day 2 keeps its first 50 and its very
    // last sample; the entry at exactly two days belongs to day 3, where it becomes 0.
    WriteBytes(Version2({{1000, kValue | 14},
                         {kPatientEventDayLength + 50, kValue | 14},
                         {2 * kPatientEventDayLength - 1, kValue | 14},
                         {2 * kPatientEventDayLength, kValue | 14},
                         {2 * kPatientEventDayLength + 70, kValue | 14},
                         {2 * kPatientEventDayLength + 5000, kValue | 14}}));
    OpenCase(3, 2);
    WriteFrames(dataFile, 10);  // a middle day's own length does not count
    EXPECT_EQ(Run(), (std::vector<Ev>{{50, 100, 50, 50, 0}, {kPatientEventDayLength - 1, 100, kPatientEventDayLength - 1, kPatientEventDayLength - 1, 0}}));

    OpenCase(3, 3);
    // With 1000 frames the last sample is 999, so the mark 5000 into the day lies past the end and
    // is dropped.
    WriteFrames(dataFile, 1000);
    EXPECT_EQ(Run(), (std::vector<Ev>{{0, 100, 0, 0, 0}, {70, 100, 70, 70, 0}}));
}

TEST_F(PatientEventRunnerTest, StripsUpToTheSetCounts)
{
    // The three limits cover the cases: fewer strips allowed than events (1 for two marks), more
    // allowed than there are (2 for one span), and none allowed.
    SAutoSaveSegmentCnt counts{};
    counts.nMark = 1;
    counts.nEvent101 = 2;
    counts.nLowBattery = 0;
    CEnvSingleton::Instance()->SetAutoSaveCfg(counts);
    WriteBytes(Version2({{100, kValue | 14}, {200, kValue | 14}, {300, 5}, {400, 0}, {500, kValue | 13}}));
    // The limits hold for strips alone: two marks, one span and one value 13 are all stored as
    // events.
    ASSERT_EQ(Run().size(), 4u);
    CHolterDataGetSingleton* get = CHolterDataGetSingleton::GetInstance();
    std::vector<SSegment> marks, spans, battery;
    get->GetSegment(marks, static_cast<EEventType>(100));
    get->GetSegment(spans, static_cast<EEventType>(101));
    get->GetSegment(battery, static_cast<EEventType>(103));
    ASSERT_EQ(marks.size(), 1u);
    // The earlier of the two marks gets the strip.
    EXPECT_EQ(marks[0].Begin, 100);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].Begin, 300);
    EXPECT_EQ(spans[0].End, 400);
    EXPECT_EQ(spans[0].LayoutWord, 2);
    EXPECT_EQ(spans[0].LayoutValue1, 10);
    EXPECT_EQ(spans[0].LayoutValue2, 8);
    EXPECT_TRUE(battery.empty());
}

// Files cut anywhere: no read past the end, whole records only. An earlier run's events go.
TEST_F(PatientEventRunnerTest, ShortAndCutFiles)
{
    // The cases in the first layout need a beat to attach their marks to; without one they would
    // give no events whatever the file holds.
    AddBeat(500, 100);
    const std::string header = Words({-1, 2});
    // Cutting off the 8 header bytes leaves one bare record, which the cases below append whole or
    // in part.
    const std::string mark = Version2({{500, kValue | 14}}).substr(8);
    struct Case {
        std::string Name;
        std::string Bytes;
        size_t Events;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"three bytes", "\x01\x02\x03", 0},
        {"one version-1 mark and three bytes", Words({500}) + "\x01\x02\x03", 1},
        {"the header alone", header, 0},
        {"the header and half a record", header + mark.substr(0, 4), 0},
        {"the header and all but a byte of a record", header + mark.substr(0, 7), 0},
        {"a record and five bytes", header + mark + mark.substr(0, 5), 1},
        {"-1 alone", Words({-1}), 0},
        {"-1, 3: a version-1 file (3 lies nearest the beat)", Words({-1, 3}), 1},
    };
    for (const Case& c : cases) {
        // An event planted at 77 adds one to the count if the run fails to clear the list, even
        // when the file is empty.
        store->GetPatientEvent()->AddKey(77, SEvent{});
        WriteBytes(c.Bytes);
        EXPECT_EQ(Run().size(), c.Events) << c.Name;
    }
    fs::remove(caseFolder / "P002.Evt");
    // Run also checks the return value and the finishing report, so a missing file counts as a
    // normal run without events.
    EXPECT_TRUE(Run().empty()) << "a missing file";
}
