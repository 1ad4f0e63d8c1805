// The QRS and heart-rate statistics (minute, hour and overview tables) and the event
// statistics (events per hour, tachycardia and bradycardia episodes, pauses, AF time).
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterEventStatistics.h>
#include <HolterEngine/HolterQRSStatistics.h>

#include "ScriptedLibrary.h"

#include <HolterCases/PatientManager.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using enginetest::Beats;

constexpr int32_t kDay = 45000;

CVelmoraDateTime At(int hour, int minute, int second = 0)
{
    return CVelmoraDateTime(CVelmoraDateTime::MakeTime(kDay, ((hour * 60 + minute) * 60 + second) * 1000), 0);
}

class StatisticsTest : public enginetest::ScriptedLibraryTest {
protected:
    void SetUp() override
    {
        ScriptedLibraryTest::SetUp();
        store = CHolterDataManager::GetInstance();
        store->ClearEventRst();
        store->ClearAFEvent();
        store->ClearMaxHRRst();
        store->ClearMinHRRst();
        store->ClearMinHRInfo();
        store->ClearHRHourInfo();
        store->ClearTIBHourInfo();
        *store->GetOverViewInfo() = SOverViewInfo{};
        SetRate(128);
    }
    void TearDown() override
    {
        CHolterDataGetSingleton::ReleaseObject();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
        ScriptedLibraryTest::TearDown();
    }
    void SetRate(int r)
    {
        rate = r;
        SRecordInfo record;
        record.SampleRate = r;
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    }
    // A beat at a second (and fraction) after the begin time.
    void BeatAt(double seconds, int rr, int type = TEMPLATE_N, int qt = 0)
    {
        tagDecResult beat;
        beat.R = static_cast<int>(seconds * rate);
        beat.RR = rr;
        beat.TemplateType = type;
        beat.QT = qt;
        beat.QTc = qt;
        Beats()->AddKey(beat.R, beat);
    }
    void RunQRS(const CVelmoraDateTime& begin)
    {
        CHolterQRSStatistics statistics;
        statistics.InitParam();
        statistics.SetBeginTime(begin);
        statistics.ExecuteStatistics();
    }
    std::vector<SHRInfo> Minutes()
    {
        std::vector<SHRInfo> out;
        for (int i = 0; i < store->GetMinHRInfo()->GetSize(); ++i) {
            SHRInfo* m = nullptr;
            store->GetMinHRInfo()->GetAt(i, nullptr, &m);
            out.push_back(*m);
        }
        return out;
    }
    std::vector<SHourHRInfo> Hours()
    {
        std::vector<SHourHRInfo> out;
        for (int i = 0; i < store->GetHRHourInfo()->GetSize(); ++i) {
            SHourHRInfo* h = nullptr;
            store->GetHRHourInfo()->GetAt(i, nullptr, &h);
            out.push_back(*h);
        }
        return out;
    }
    void Events(int type, const std::vector<std::pair<int, int>>& bounds)
    {
        CHolterVectorData<SPVCEvent> list;
        for (auto [b, e] : bounds) {
            SPVCEvent event;
            event.Type = type;
            event.Begin = b;
            event.End = e;
            list.Add(event);
        }
        store->GetEventRst()->RemoveKey(type);
        store->GetEventRst()->AddKey(type, list);
    }
    void RunEvents()
    {
        CHolterEventStatistics statistics;
        statistics.InitParam();
        statistics.ExecuteStatistics();
    }

    CHolterDataManager* store = nullptr;
    int rate = 128;
};

TEST_F(StatisticsTest, MinuteGapsAreFilledAndMidnightNeedsNoFiller)
{
    BeatAt(10, 128);
    BeatAt(20, 128);
    BeatAt(3 * 60 + 5, 128);
    RunQRS(At(10, 0));
    const auto minutes = Minutes();
    ASSERT_EQ(minutes.size(), 4u);  // 10:00, 10:01 and 10:02 (fillers), 10:03
    EXPECT_EQ(minutes[0].Position, 10 * rate);
    EXPECT_EQ(minutes[0].Beats, 2);
    for (int n : {1, 2}) {
        EXPECT_EQ(minutes[n].Position, 10 * rate + n * rate * 60);
        EXPECT_EQ(minutes[n].Beats, 0);
        EXPECT_EQ(minutes[n].MeanHR, 0);
        EXPECT_EQ(minutes[n].MaxQT, -1);
        EXPECT_EQ(minutes[n].MinQT, 10000);
    }
    EXPECT_EQ(minutes[3].Position, (3 * 60 + 5) * rate);

    // Hours 23, 0 and 1 across midnight: no fillers; the last hour has no time-in-band record.
    Beats()->Clear();
    BeatAt(30 * 60, 128);
    BeatAt(90 * 60, 128);
    BeatAt(150 * 60, 128);
    RunQRS(At(23, 0));
    const auto hours = Hours();
    ASSERT_EQ(hours.size(), 3u);
    EXPECT_EQ(hours[1].Position, 90 * 60 * rate);
    EXPECT_EQ(store->GetTIBHourInfo()->GetSize(), 2);

    // A gap from hour 8 to hour 11 gives hours 8, 9, 10 and 11.
    Beats()->Clear();
    BeatAt(10 * 60, 128);
    BeatAt(3 * 3600 + 10 * 60, 128);
    RunQRS(At(8, 0));
    const auto gap = Hours();
    ASSERT_EQ(gap.size(), 4u);
    EXPECT_EQ(gap[1].Position, 10 * 60 * rate + rate * 3600);
    EXPECT_EQ(gap[2].MaxQT, -1);
    EXPECT_EQ(gap[2].MinQT, 10000);
}

TEST_F(StatisticsTest, HeartRatesLeaveOutThePlaceholderAndTakeTheFirstRateAsMinimum)
{
    SetRate(256);
    BeatAt(1, 76);                      // the first beat's placeholder: would be 202 bpm
    BeatAt(2, 256);                     // 60 bpm
    BeatAt(2 + 200.0 / 256, 200);       // 76.8 bpm
    BeatAt(4, 312, TEMPLATE_A);         // artefact: no rate, not counted
    BeatAt(5, 256);                     // follows an artefact: no rate
    RunQRS(At(10, 0));
    const auto minutes = Minutes();
    ASSERT_EQ(minutes.size(), 1u);
    EXPECT_EQ(minutes[0].MaxHR, 76);
    EXPECT_EQ(minutes[0].MinHR, 60);
    EXPECT_EQ(minutes[0].MeanHR, 68);
    EXPECT_EQ(minutes[0].Beats, 4);
    const auto hours = Hours();
    ASSERT_EQ(hours.size(), 1u);
    EXPECT_EQ(hours[0].MaxHR, 76);
    EXPECT_EQ(hours[0].MinHR, 60);
    EXPECT_EQ(store->GetOverViewInfo()->MeanHR, 256 * 60 / ((256 + 200) / 2));

    // Only artefact beats: the minute has -1 rates, the hour 0.
    Beats()->Clear();
    BeatAt(10, 256, TEMPLATE_A);
    BeatAt(11, 256, TEMPLATE_A);
    RunQRS(At(10, 0));
    EXPECT_EQ(Minutes()[0].MeanHR, -1);
    EXPECT_EQ(Minutes()[0].MinHR, -1);
    EXPECT_EQ(Minutes()[0].Beats, 0);
    EXPECT_EQ(Hours()[0].MaxHR, 0);
}

// An unclassified beat in a noise burst of a rhythm of 60 a minute: detected 2.27 s after the
// beat before and 0.4 s before the next. Both intervals touch a beat nobody could read: no rate
// of 26 or 150 a minute in the minute, the hour or the recording's mean, and the beat still
// counts.
TEST_F(StatisticsTest, IntervalsOfAnUnclassifiedBeatGiveNoRate)
{
    SetRate(256);
    BeatAt(1, 76);
    BeatAt(2, 256);
    BeatAt(3, 256);
    BeatAt(3 + 581.0 / 256, 581, TEMPLATE_X);  // 26 per minute after the beat before
    BeatAt(3 + 683.0 / 256, 102);              // 150 per minute after the unclassified beat
    BeatAt(3 + 939.0 / 256, 256);
    RunQRS(At(10, 0));
    const auto minutes = Minutes();
    ASSERT_EQ(minutes.size(), 1u);
    EXPECT_EQ(minutes[0].MinHR, 60);
    EXPECT_EQ(minutes[0].MaxHR, 60);
    EXPECT_EQ(minutes[0].Beats, 6);
    const auto hours = Hours();
    ASSERT_EQ(hours.size(), 1u);
    EXPECT_EQ(hours[0].MinHR, 60);
    EXPECT_EQ(hours[0].MaxHR, 60);
    EXPECT_EQ(hours[0].MeanHR, 60);
    EXPECT_EQ(hours[0].Beats, 6);
    EXPECT_EQ(store->GetOverViewInfo()->MeanHR, 60);
    EXPECT_EQ(store->GetOverViewInfo()->Beats, 6);
}

TEST_F(StatisticsTest, OverviewCountsPercentagesAndLongestNormalRR)
{
    SetRate(256);
    BeatAt(1, 256);
    BeatAt(2, 256, TEMPLATE_V, 400);
    BeatAt(3, 256, TEMPLATE_N, 380);
    BeatAt(3 + 300.0 / 256, 300);  // the longest N-N interval: 300 samples, 1172 ms
    BeatAt(5, 100, 3);
    RunQRS(At(10, 0));
    const SOverViewInfo& o = *store->GetOverViewInfo();
    EXPECT_EQ(o.Beats, 5);
    EXPECT_EQ(o.NormalBeats, 3);
    EXPECT_EQ(o.VentricularBeats, 1);
    EXPECT_FLOAT_EQ(o.NormalPercent, 60.0f);
    EXPECT_FLOAT_EQ(o.XPercent, 20.0f);
    EXPECT_EQ(o.LongestNormalRR, 1172);
    EXPECT_EQ(o.LongestNormalRRPosition, static_cast<int>((3 + 300.0 / 256) * 256));
    EXPECT_EQ(o.MaxQT, 400);
}

TEST_F(StatisticsTest, EpisodeBeatsRatesAndDurations)
{
    // Hours at 10:00 and 11:00; a bradycardia of RR 192, 200, 208 and two tachycardias of 700
    // and 580 samples in the first hour.
    SHourHRInfo hour;
    hour.Position = 0;
    store->GetHRHourInfo()->Add(hour);
    hour.Position = 3600 * rate;
    store->GetHRHourInfo()->Add(hour);
    const int b0 = 1000;
    for (auto [r, rr] : std::vector<std::pair<int, int>>{{b0, 192}, {b0 + 200, 200}, {b0 + 408, 208}, {b0 + 600, 90}})
        BeatAt(static_cast<double>(r) / rate, rr);
    Events(EVENT_BRADYCARDIA, {{b0, b0 + 408}});
    Events(EVENT_TACHYCARDIA, {{5000, 5700}, {6000, 6580}});
    Events(EVENT_SVT, {{100, 200}});
    Events(EVENT_VT, {{100, 200}});
    RunEvents();
    const auto hours = Hours();
    EXPECT_EQ(hours[0].BradyEpisodes, 1);
    EXPECT_EQ(hours[0].BradyBeats, 3);
    EXPECT_EQ(hours[0].BradyMinHR, 37);  // 40, 39 and 37 bpm
    EXPECT_EQ(hours[0].BradySeconds, 408 / rate);
    EXPECT_EQ(hours[0].TachyEpisodes, 2);
    EXPECT_EQ(hours[0].TachySeconds, 10);  // 1280 samples summed, then divided
    EXPECT_EQ(hours[0].SupraventricularEvents[4], 1);
    EXPECT_EQ(hours[0].VentricularEvents[5], 1);
    EXPECT_EQ(hours[1].BradyMinHR, 0);     // no bradycardia: 0, not 10000

    SPVCEvent af;
    af.Type = EVENT_AF;
    af.Begin = 0;
    af.End = 1280;
    store->GetAFEventRst()->AddKey(0, af);
    af.Begin = 2000;
    af.End = 2640;
    store->GetAFEventRst()->AddKey(2000, af);
    RunEvents();
    EXPECT_EQ(store->GetOverViewInfo()->AFSeconds, 15);
    // Types 5 and 15 are counted per hour only.
    EXPECT_EQ(store->GetOverViewInfo()->VentricularEvents[4], 0);
}

TEST_F(StatisticsTest, EventsCountInTheHourHoldingTheirBegin)
{
    // A day file from 10:30 to 10:30: its first and last hourly records are both hour 10.
    SHourHRInfo hour;
    hour.Position = 0;
    store->GetHRHourInfo()->Add(hour);
    for (int h = 0; h < 24; ++h) {
        hour.Position = (1800 + h * 3600) * rate;
        store->GetHRHourInfo()->Add(hour);
    }
    const int late = (1800 + 23 * 3600 + 60) * rate;  // 10:01 of the next day
    Events(EVENT_VPB, {{100, 100}, {late, late}});
    RunEvents();
    const auto hours = Hours();
    EXPECT_EQ(hours.front().VentricularEvents[0], 1);
    EXPECT_EQ(hours.back().VentricularEvents[0], 1);
}

TEST_F(StatisticsTest, OverviewFieldsAreRebuiltOnEveryRun)
{
    BeatAt(10, 128);
    Events(EVENT_PAUSE, {{1280, 2280}});
    Events(EVENT_V_COUPLET, {{100, 200}, {300, 400}});
    RunEvents();
    EXPECT_EQ(store->GetOverViewInfo()->LongestPause, 1000);
    EXPECT_EQ(store->GetOverViewInfo()->LongestPausePosition, 1280);
    EXPECT_EQ(store->GetOverViewInfo()->VentricularEvents[1], 2);

    store->GetEventRst()->RemoveKey(EVENT_V_COUPLET);
    Events(EVENT_PAUSE, {{3000, 3500}});
    RunEvents();
    EXPECT_EQ(store->GetOverViewInfo()->LongestPause, 500);
    EXPECT_EQ(store->GetOverViewInfo()->LongestPausePosition, 0);
    EXPECT_EQ(store->GetOverViewInfo()->Pauses, 1);
    EXPECT_EQ(store->GetOverViewInfo()->VentricularEvents[1], 0);
}

}  // namespace
