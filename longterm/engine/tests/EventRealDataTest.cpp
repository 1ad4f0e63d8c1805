// The event runner and the statistics with the real algorithm library on MIT-BIH 208 and on the
// 24-hour recording (100 and 208 in turn), in the stored form of a card copy: the events per
// type equal a direct run of the rhythm pass over the same beats; a ventricular run relabelled
// normal and a deleted ventricular couplet stay corrected through a new analysis, and the
// overview's ventricular count drops by the relabelled beats. Short AF runs joined from the
// paroxysmal AF excerpts become AF episodes with their ends within 10 s.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterEventAnalyse.h>
#include <HolterEngine/HolterEventStatistics.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <HolterEngine/HolterQRSStatistics.h>
#include <HolterEngine/HolterTemplateStatistics.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<tagDecResult> AllBeats()
{
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    std::vector<tagDecResult> out;
    out.reserve(static_cast<size_t>(beats->GetSize()));
    for (int i = 0; i < beats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (beats->GetAt(i, nullptr, &beat))
            out.push_back(*beat);
    }
    return out;
}

// Events per type of a direct rhythm pass over the beats, mapped as the runner maps codes (AF
// episodes counted once per begin, as the AF map keeps them).
std::map<int, int> DirectEvents(const std::vector<tagDecResult>& beats, const SEventLmt& limits, int rate)
{
    platform::Library library("VelmoraZip", VELMORA_ZIP_DIR);
    auto rhythm = library.Function<CHolterEventAnalyse::RhythmFn>("rhymthout");
    EXPECT_NE(rhythm, nullptr);
    const int n = static_cast<int>(beats.size());
    std::vector<SRhythmBeat> input(beats.size());
    for (size_t i = 0; i < beats.size(); ++i) {
        input[i].rr = beats[i].RR;
        input[i].type = beats[i].TemplateType;
        input[i].word2 = beats[i].SubTemplate;
        input[i].rate = rate;
        input[i].rr2 = beats[i].RR;
    }
    std::vector<SRhythmEvent> out(2 * beats.size(), SRhythmEvent{0, 0, 0, -1});
    rhythm(out.data(), input.data(), n, limits, 1);
    const int d = rhythm(out.data(), input.data(), n, limits, 0);
    std::map<int, int> counts;
    std::set<int> afBegins;
    for (int i = 0; i < d; ++i) {
        const SRhythmEvent& e = out[static_cast<size_t>(i)];
        const int type = CHolterEventAnalyse::EventTypeOfCode(e.code);
        if (type < 0 || e.begin < 0 || e.end < e.begin || e.end >= n)
            continue;
        if (e.code == kRhythmAtrialFibrillation)
            afBegins.insert(beats[static_cast<size_t>(e.begin)].R);
        else
            ++counts[type];
    }
    if (!afBegins.empty())
        counts[EVENT_AF] = static_cast<int>(afBegins.size());
    return counts;
}

std::map<int, int> StoredEvents()
{
    CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance();
    std::vector<EEventType> types;
    access->GetAllEventType(types);
    std::map<int, int> counts;
    for (EEventType type : types)
        if (type != EVENT_FASTEST_HR && type != EVENT_SLOWEST_HR)
            counts[type] = access->GetEventCount(type);
    return counts;
}

class EventRealData : public ::testing::Test {
protected:
    void SetUp() override
    {
        holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
        dir = fs::path(std::getenv("XDG_DATA_HOME")) / "events";
        fs::create_directories(dir);
        holtertest::AnalyseWholeRecordingOnLeadsIAndII();
        CEnvSingleton::Instance()->SetAutoSaveCfg(SAutoSaveSegmentCnt{});
    }
    void TearDown() override
    {
        CHolterDataGetSingleton::ReleaseObject();
        CHolterDataManager::ReleaseDM();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
        holter_base::SetAlgorithmLibraryFolder({});
    }

    void Analyse(const holtertest::LongTermRecording& recording)
    {
        SRecordInfo record;
        record.SampleRate = recording.rate;
        record.LeadType = recording.channels;
        record.ADGain = recording.adGain;
        record.DataFilePath = recording.path.string();
        record.BeginRecordTime = (int64_t{45000} << 32) + 8 * 3600 * 1000;
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
        CHolterQRSAndTempAnalyse qrs;
        qrs.SetFilePath(recording.path.string());
        qrs.InitParam();
        qrs.SetLeadType(recording.channels);
        qrs.SetSampleRate(recording.rate);
        qrs.SetADGain(recording.adGain);
        qrs.Analyse();
        CHolterTemplateStatistics templates;
        templates.InitParam();
        templates.ExecuteStatistics();
    }
    SEventLmt RunEventsAndStatistics()
    {
        CHolterEventAnalyse events;
        events.InitParam();
        EXPECT_EQ(events.Analyse(), 0);
        CHolterQRSStatistics qrs;
        qrs.InitParam();
        qrs.ExecuteStatistics();
        CHolterEventStatistics statistics;
        statistics.InitParam();
        statistics.ExecuteStatistics();
        return events.GetEventLmt();
    }

    void Check(const holtertest::LongTermRecording& recording)
    {
        const SEventLmt limits = RunEventsAndStatistics();
        const std::map<int, int> stored = StoredEvents();
        EXPECT_EQ(stored, DirectEvents(AllBeats(), limits, recording.rate));
        CHolterDataGetSingleton* access = CHolterDataGetSingleton::GetInstance();
        std::printf("%s: %d beats; events:", recording.path.filename().c_str(),
                    CHolterDataManager::GetInstance()->GetQrsRst()->GetSize());
        for (auto [type, count] : stored)
            std::printf(" %d:%d", type, count);
        std::printf("\n");

        // Every event of two or more beats states the rate of its intervals, read here from the
        // RR of each beat after its first: a couplet at 120 bpm is listed at 120, not 240.
        const std::vector<tagDecResult> all = AllBeats();
        // The beats come in time order, so each event's beats are found by a binary search
        // rather than a pass over the whole day per event.
        const auto byR = [](const tagDecResult& a, const tagDecResult& b) { return a.R < b.R; };
        ASSERT_TRUE(std::is_sorted(all.begin(), all.end(), byR));
        SCfgAna analysis;
        CEnvSingleton::Instance()->GetCfgAna(analysis);
        int checked = 0;
        int coupletsChecked = 0;
        for (auto [type, count] : stored) {
            std::vector<SEvent*> events;
            access->GetEvent(events, static_cast<EEventType>(type));
            for (const SEvent* e : events) {
                if (e->End <= e->Begin)
                    continue;
                int64_t sum = 0;
                int64_t intervals = 0;
                tagDecResult begin{};
                begin.R = e->Begin;
                for (auto beat = std::upper_bound(all.begin(), all.end(), begin, byR);
                     beat != all.end() && beat->R <= e->End; ++beat) {
                    sum += beat->RR;
                    ++intervals;
                }
                ASSERT_GT(sum, 0) << type << " at " << e->Begin;
                const int expected = std::min<int>(
                    analysis.MaxHrThreshold,
                    static_cast<int>(std::ceil(60.0 * recording.rate * static_cast<double>(intervals) /
                                               static_cast<double>(sum))));
                EXPECT_EQ(e->HeartRate, expected) << "type " << type << " at " << e->Begin << ", "
                                                  << intervals << " intervals";
                ++checked;
                coupletsChecked += type == EVENT_V_COUPLET ? 1 : 0;
            }
        }
        EXPECT_GT(coupletsChecked, 0);
        std::printf("%d events of two or more beats checked against their intervals\n", checked);

        // A ventricular run to relabel and a couplet elsewhere to delete.
        std::vector<SEvent*> runs;
        std::vector<SEvent*> couplets;
        ASSERT_TRUE(access->GetEvent(runs, EVENT_V_RUN));
        ASSERT_TRUE(access->GetEvent(couplets, EVENT_V_COUPLET));
        const SEvent run = *runs.front();
        SEvent couplet = *couplets.back();
        ASSERT_TRUE(couplet.Begin > run.End || couplet.End < run.Begin);
        const int ventricularBefore = CHolterDataManager::GetInstance()->GetOverViewInfo()->VentricularBeats;
        // The overview counts types V and VE; the stretch edit relabels both, the couplet's
        // deletion its V beats.
        auto ventricularIn = [](int begin, int end, bool withVE) {
            int count = 0;
            for (const tagDecResult& beat : AllBeats())
                count += beat.R >= begin && beat.R <= end &&
                                 (beat.TemplateType == TEMPLATE_V || (withVE && beat.TemplateType == TEMPLATE_VE))
                             ? 1
                             : 0;
            return count;
        };
        const int relabelled =
            ventricularIn(run.Begin, run.End, true) + ventricularIn(couplet.Begin, couplet.End, false);
        ASSERT_GT(ventricularIn(run.Begin, run.End, false), 0);

        access->ModifyRTemplate(run.Begin, run.End, TEMPLATE_N);
        std::vector<SEvent*> gone{&couplet};
        access->DeleteEvent(gone, WAVE_I);
        RunEventsAndStatistics();

        for (int type : {EVENT_VPB, EVENT_V_COUPLET, EVENT_V_RUN}) {
            std::vector<SEvent*> events;
            access->GetEvent(events, static_cast<EEventType>(type));
            for (const SEvent* e : events)
                EXPECT_FALSE(e->Begin >= run.Begin && e->Begin <= run.End) << type << " at " << e->Begin;
        }
        std::vector<SEvent*> after;
        access->GetEvent(after, EVENT_V_COUPLET);
        for (const SEvent* e : after)
            EXPECT_NE(e->Begin, couplet.Begin);
        CHolterVectorData<SEvent>* deleted = nullptr;
        ASSERT_TRUE(CHolterDataManager::GetInstance()->GetUserDelEventRst()->FindKey(EVENT_V_COUPLET, &deleted));
        bool logged = false;
        for (int i = 0; i < deleted->GetSize(); ++i) {
            SEvent* e = nullptr;
            deleted->GetAt(i, nullptr, &e);
            logged = logged || (e->Begin == couplet.Begin && e->End == couplet.End);
        }
        EXPECT_TRUE(logged);
        EXPECT_EQ(CHolterDataManager::GetInstance()->GetOverViewInfo()->VentricularBeats,
                  ventricularBefore - relabelled);
    }

    fs::path dir;
};

TEST_F(EventRealData, Record208EventsMatchTheRhythmPassAndCorrectionsSurvive)
{
    holtertest::LongTermRecording recording;
    holtertest::JoinedPiece piece;
    ASSERT_TRUE(holtertest::MakeStoredRecording("208", dir / "208.dat", &recording, &piece));
    Analyse(recording);
    fs::remove(recording.path);
    Check(recording);
}

TEST_F(EventRealData, DayLongEventsMatchTheRhythmPassAndCorrectionsSurvive)
{
    holtertest::LongTermRecording recording;
    std::vector<holtertest::JoinedPiece> pieces;
    ASSERT_TRUE(holtertest::MakeStoredDay(dir / "day.dat", &recording, &pieces));
    Analyse(recording);
    fs::remove(recording.path);
    Check(recording);
    EXPECT_GE(CHolterDataManager::GetInstance()->GetHRHourInfo()->GetSize(), 24);
}

// Short AF runs (30, 45 and 60 s between sinus stretches, see MakeShortAfRuns; the sequence ten
// times over, an hour and a half) through the engine's steps with the shipped settings: the QRS
// and template steps and the event runner.
// Every run is an AF episode of the engine with both ends within 10 s, none lies in sinus rhythm.
TEST_F(EventRealData, ShortAtrialFibrillationRunsBecomeEpisodes)
{
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored form" : "as recorded");
        holtertest::LongTermRecording recording;
        std::vector<holtertest::FrameSpan> runs;
        ASSERT_TRUE(holtertest::MakeShortAfRuns(stored, dir / "af-runs.dat", &recording, &runs, 10));
        CHolterDataGetSingleton::ReleaseObject();
        CHolterDataManager::ReleaseDM();
        Analyse(recording);
        fs::remove(recording.path);
        RunEventsAndStatistics();
        std::vector<SEvent*> events;
        CHolterDataGetSingleton::GetInstance()->GetEvent(events, EVENT_AF);
        std::vector<holtertest::FrameSpan> episodes;
        for (const SEvent* e : events)
            episodes.emplace_back(e->Begin, e->End);
        holtertest::ExpectAfRunsFound(runs, episodes, recording.rate);
    }
}

}  // namespace
