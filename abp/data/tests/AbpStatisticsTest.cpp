// The statistics of a case as the review pages read them after a recomputation: night tests,
// period records, range shares, deviations and user ranges, the summary, histograms, scatter sets
// and printed page counts.
#include "AbpCaseFixture.h"

#include <HolterBase/EnvSingleton.h>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;
using namespace abptest;

namespace {

class AbpStatistics : public AbpCase {
protected:
    const SAbpStatistics& Stat(int period, int param)
    {
        int count = 0;
        return Mgr().GetAbpStatistics(count)[(period - 1) * 4 + (param - 1)];
    }
    void Recalc(const std::vector<SAbpBpInfo>& readings)
    {
        UseReadings(readings);
        ASSERT_EQ(Mgr().ReCalcAll(), 0);
    }
};

TEST_F(AbpStatistics, NightTests)
{
    struct Row {
        int day, night, seconds, expected;
    };
    const Row rows[] = {
        {28800, 79200, 79199, 0}, {28800, 79200, 79200, 1}, {28800, 79200, 28799, 1}, {28800, 79200, 28800, 0},
        {21600, 3600, 1800, 0},   {21600, 3600, 10800, 1},  {21600, 3600, 21600, 0},  {28800, 79200, 86400 + 79200, 1},
        {28800, 79200, -100, 1},  // a negative time stays negative: before the day start, so night
    };
    for (const Row& row : rows) {
        SAbpAnalysisArgu a;
        a.DayTimeStart = row.day;
        a.NightTimeStart = row.night;
        SetSettings(a);
        EXPECT_EQ(Mgr().IsNight(row.seconds), row.expected) << row.day << "/" << row.night << " at " << row.seconds;
    }
    // A reading one hour after a start at 23:30 is tested at 00:30 (88200 s, modulo a day 1800).
    SAbpAnalysisArgu a;
    a.DayTimeStart = 21600;
    a.NightTimeStart = 3600;
    SetSettings(a);
    StartAt(23, 30);
    EXPECT_EQ(Mgr().IsNight(short{1}, short{0}), 0);
    EXPECT_EQ(Mgr().IsNight(short{3}, short{30}), 1);  // 03:00
    a.DayTimeStart = 1800;
    a.NightTimeStart = 1801;
    SetSettings(a);
    EXPECT_EQ(Mgr().IsNight(short{1}, short{0}), 0);
    a.DayTimeStart = 1801;
    a.NightTimeStart = 1800;
    SetSettings(a);
    EXPECT_EQ(Mgr().IsNight(short{1}, short{0}), 1);
}

TEST_F(AbpStatistics, LimitTestsUseTheReadingsOwnDayOrNight)
{
    StartAt(20, 0);  // defaults: day 08:00, night 20:00
    SAbpBpInfo night = Reading(1, 0, 130, 80);
    SAbpBpInfo day = Reading(13, 0, 130, 80);
    EXPECT_EQ(Mgr().IsBpAboveUpLimit(night, 1), 1);  // night SYS limit 130
    EXPECT_EQ(Mgr().IsBpAboveUpLimit(day, 1), 0);    // day SYS limit 140
    EXPECT_EQ(Mgr().IsBpAboveUpLimit(night, 2), 1);  // night DIA limit 80
    EXPECT_EQ(Mgr().IsBpAboveUpLimit(day, 2), 0);
    EXPECT_EQ(Mgr().IsBpAboveUpLimit(night, 3), 0);
    day.sys = 160;
    day.sysChange = 30;
    day.diaChange = 14;
    EXPECT_EQ(Mgr().IsBpAboveUpLimitDiff(day, 1), 1);
    EXPECT_EQ(Mgr().IsBpAboveUpLimitDiff(day, 2), 0);
    EXPECT_EQ(Mgr().IsBpAboveUpLimitDiff(day, 5), 1);
    EXPECT_EQ(Mgr().IsBpAboveUpLimitDiff(day, 6), 0);
    EXPECT_EQ(Mgr().IsBpAboveUpLimitDiff(day, 3), 0);
}

TEST_F(AbpStatistics, PeriodRecordsMeansExtremesAndUsability)
{
    StartAt(8, 0);  // every reading below lies in the day (08:00 to 20:00)
    Recalc({
        Reading(0, 0, 120, 70, 90, 60),
        Reading(0, 30, 121, 71, 91, 61),
        Reading(1, 0, 110, 60, 80, 200, 16, 128),  // pressures count, rate does not
        Reading(1, 30, 150, 90, 100, 10, 0, 112),  // rate counts, pressures do not
        Reading(2, 0, 150, 75, 95, 62),
        Reading(2, 30, 250, 150, 180, 250, 0, 2),  // deleted: counts nowhere
        Reading(3, 0, 90, 50, 70, 64, 2),          // failed
        Reading(3, 30, 150, 75, 95, 62),
    });
    const SAbpStatistics& sys = Stat(1, 1);
    EXPECT_EQ(sys.period, 1);
    EXPECT_EQ(sys.param, 1);
    EXPECT_EQ(sys.mean, (120 + 121 + 110 + 150 + 150) / 5);  // 130.2 truncated
    EXPECT_EQ(sys.max, 150);
    EXPECT_EQ(sys.maxIndex, 4) << "the first of two equal highest values";
    EXPECT_EQ(sys.min, 110);
    EXPECT_EQ(sys.minIndex, 2);
    EXPECT_EQ(sys.range, 40);
    const SAbpStatistics& hr = Stat(1, 4);
    EXPECT_EQ(hr.mean, (60 + 61 + 10 + 62 + 62) / 5);
    EXPECT_EQ(hr.min, 10);
    EXPECT_EQ(hr.minIndex, 3);
    EXPECT_EQ(hr.max, 62);
    EXPECT_EQ(hr.maxIndex, 4);
    EXPECT_EQ(hr.range, kAbpNoValue);
    EXPECT_EQ(hr.load, kAbpNoValueF);
    EXPECT_EQ(Stat(1, 3).load, kAbpNoValueF);
    EXPECT_EQ(Stat(1, 3).cv, kAbpNoValueF);
    // cv = SD of the all-day record / mean.
    const auto& sd = Mgr().GetAbpStdDeviation();
    ASSERT_EQ(sd.size(), 3u);
    EXPECT_FLOAT_EQ(sys.cv, static_cast<float>(sd[2].sysSd / sys.mean));

    // The night holds none of them.
    const SAbpStatistics& night = Stat(3, 1);
    for (int16_t v : {night.mean, night.max, night.maxIndex, night.min, night.minIndex, night.range})
        EXPECT_EQ(v, kAbpNoValue);
    EXPECT_EQ(night.load, kAbpNoValueF);
    EXPECT_EQ(night.cv, kAbpNoValueF);
    const SAbpSummaryResult& s = Mgr().GetAbpSummaryResult();
    EXPECT_EQ(s.rangeShares[4].within, 0.0f);
    EXPECT_EQ(s.rangeShares[4].above, 0.0f);
    EXPECT_EQ(s.rangeShares[4].below, 0.0f);
    EXPECT_EQ(s.pulsePressureNight, kAbpNoValue);
    EXPECT_EQ(s.sysRangeRatio, kAbpNoValueF);
    EXPECT_EQ(s.sysNightFall, kAbpNoValueF);
    EXPECT_FLOAT_EQ(s.successRatio, 7.0f / 8.0f);
}

TEST_F(AbpStatistics, ExtremesPastThe16BitIndexRangeTakeTheirOwnValue)
{
    // A result file may hold more readings than a 16-bit index reaches: the stored index wraps,
    // the value is still the reading's own.
    StartAt(8, 0);
    std::vector<SAbpBpInfo> readings(33000, Reading(0, 0, 120, 80, 95, 70));
    readings[32800].sys = 190;
    readings[32900].sys = 100;
    Mgr().SetAbpBpInfo(readings);
    ASSERT_EQ(Mgr().CalcDev(), 0);
    ASSERT_EQ(Mgr().CalcStatistics(), 0);
    EXPECT_EQ(Stat(1, 1).max, 190);
    EXPECT_EQ(Stat(1, 1).min, 100);
    EXPECT_EQ(Stat(1, 1).range, 90);
}

TEST_F(AbpStatistics, ChangesBetweenUsableReadings)
{
    StartAt(8, 0);
    Recalc({Reading(0, 0, 120, 80, 95, 70, 2), Reading(0, 20, 130, 85), Reading(0, 40, 200, 100, 120, 70, 0, 112),
            Reading(1, 5, 100, 70), Reading(1, 35, 140, 70)});
    const auto& r = Mgr().GetAbpBpInfo();
    EXPECT_EQ(r[0].minutesSincePrevious, kAbpNoValue);
    EXPECT_EQ(r[1].sysChange, -1);
    EXPECT_EQ(r[1].minutesSincePrevious, -1);
    EXPECT_EQ(r[2].sysChange, kAbpNoValue);
    EXPECT_EQ(r[3].sysChange, 30);
    EXPECT_EQ(r[3].diaChange, 15);
    EXPECT_EQ(r[3].minutesSincePrevious, 45);
    EXPECT_EQ(r[4].sysChange, 40);
    // Difference table over the three usable readings: SYS >= 160 none, change >= 30 two, DIA change >= 15 one.
    const SAbpSummaryResult& s = Mgr().GetAbpSummaryResult();
    EXPECT_EQ(s.sysOverLimitCount, 0);
    EXPECT_EQ(s.sysChangeOverLimitCount, 2);
    EXPECT_FLOAT_EQ(s.sysChangeOverLimitRatio, 2.0f / 3.0f);
    EXPECT_EQ(s.diaChangeOverLimitCount, 1);
    EXPECT_FLOAT_EQ(s.diaChangeOverLimitRatio, 1.0f / 3.0f);
}

TEST_F(AbpStatistics, SharesByTimeWeighTheMinutesFromTheReadingBefore)
{
    StartAt(8, 0);
    // 08:00 within (weighs nothing), 08:15 failed, 08:30 above (15 min from the failed one),
    // 09:00 below (30 min), 09:10 within (10 min).
    const std::vector<SAbpBpInfo> readings = {Reading(0, 0, 120, 80), Reading(0, 15, 200, 120, 150, 70, 2),
                                              Reading(0, 30, 150, 80), Reading(1, 0, 90, 80), Reading(1, 10, 120, 80)};
    Recalc(readings);
    const SAbpSummaryResult& s = Mgr().GetAbpSummaryResult();
    const SAbpRangeShare& daySys = s.rangeShares[2];
    EXPECT_FLOAT_EQ(daySys.above, 15.0f / 55.0f);
    EXPECT_FLOAT_EQ(daySys.below, 30.0f / 55.0f);
    EXPECT_FLOAT_EQ(daySys.within, 10.0f / 55.0f);
    EXPECT_FLOAT_EQ(Stat(2, 1).load, 15.0f / 55.0f);
    // All day with the all-day limits (SYS 140/90): the same weights.
    EXPECT_FLOAT_EQ(s.rangeShares[0].above, 15.0f / 55.0f);
    EXPECT_FLOAT_EQ(s.rangeShares[0].below, 30.0f / 55.0f);

    SetSystem(1, 1, 0);  // by count: every usable reading weighs one, the first too
    Recalc(readings);
    EXPECT_FLOAT_EQ(Mgr().GetAbpSummaryResult().rangeShares[2].above, 1.0f / 4.0f);
    EXPECT_FLOAT_EQ(Mgr().GetAbpSummaryResult().rangeShares[2].within, 2.0f / 4.0f);
}

TEST_F(AbpStatistics, AllDayJudgedByDayAndNightLimitsWithoutTheAllDayThreshold)
{
    StartAt(19, 0);
    // 19:00 day, SYS 135: within by day (140) and by all day (140); 20:30 night, SYS 135: above by night (130).
    const std::vector<SAbpBpInfo> readings = {Reading(0, 0, 135, 70), Reading(1, 30, 135, 70)};
    SetSystem(1, 1, 0);
    Recalc(readings);
    EXPECT_FLOAT_EQ(Mgr().GetAbpSummaryResult().rangeShares[0].above, 0.0f);
    SetSystem(0, 1, 0);
    Recalc(readings);
    EXPECT_FLOAT_EQ(Mgr().GetAbpSummaryResult().rangeShares[0].above, 0.5f);
}

TEST_F(AbpStatistics, CurveAreaOverHourlyMeans)
{
    StartAt(8, 0);
    struct Row {
        std::vector<SAbpBpInfo> readings;
        int32_t area;
    };
    const Row rows[] = {
        // hourly SYS means 120, 130, 110: (250 + 240) x 60 x 0.5
        {{Reading(0, 0, 119), Reading(0, 30, 121), Reading(1, 0, 130), Reading(2, 0, 110), Reading(2, 30, 111)}, 14700},
        // the first usable reading at hour 3: the curve starts there
        {{Reading(0, 0, 300, 80, 95, 70, 2), Reading(3, 0, 120), Reading(5, 0, 100)}, 2 * 220 * 30},
        {{Reading(4, 0, 120)}, 0},
        {{Reading(4, 0, 120, 80, 95, 70, 3)}, kAbpNoValue},
    };
    for (const Row& row : rows) {
        Recalc(row.readings);
        EXPECT_EQ(Mgr().GetAbpSummaryResult().sysCurveArea, row.area);
    }
}

// The regression of DIA on SYS, as the test computes it in double precision.
struct Line {
    double slope, intercept, correlation;
};
Line Reference(const std::vector<SAbpBpInfo>& readings)
{
    double n = 0, sx = 0, sy = 0;
    for (const auto& r : readings)
        n += 1, sx += r.sys, sy += r.dia;
    const double mx = sx / n, my = sy / n;
    double cxx = 0, cyy = 0, cxy = 0;
    for (const auto& r : readings) {
        cxx += (r.sys - mx) * (r.sys - mx);
        cyy += (r.dia - my) * (r.dia - my);
        cxy += (r.sys - mx) * (r.dia - my);
    }
    return {cxy / cxx, my - cxy / cxx * mx, cxy / std::sqrt(cxx * cyy)};
}

TEST_F(AbpStatistics, RegressionNeedsTenReadingsAndHoldsNearHighPressures)
{
    StartAt(8, 0);
    std::vector<SAbpBpInfo> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back(Reading(0, i, 120 + i * 3, 70 + (i * 7) % 11));
    Recalc(nine);
    EXPECT_EQ(Mgr().GetAbpSummaryResult().slope, kAbpNoValueF);
    EXPECT_EQ(Mgr().GetAbpSummaryResult().intercept, kAbpNoValueF);
    EXPECT_EQ(Mgr().GetAbpSummaryResult().correlation, kAbpNoValueF);

    std::vector<SAbpBpInfo> ten = nine;
    ten.push_back(Reading(0, 9, 150, 95));
    // 255 readings near 150 mmHg with a small spread: single-precision sums would cancel.
    std::vector<SAbpBpInfo> full;
    for (int i = 0; i < 255; ++i)
        full.push_back(Reading(i / 12, (i % 12) * 5, 148 + (i * 7) % 5, 95 + (i * 3) % 4));
    for (const auto* set : {&ten, &full}) {
        Recalc(*set);
        const Line want = Reference(*set);
        const SAbpSummaryResult& s = Mgr().GetAbpSummaryResult();
        EXPECT_NEAR(s.slope, want.slope, 1e-5 * std::max(1.0, std::fabs(want.slope))) << set->size();
        EXPECT_NEAR(s.intercept, want.intercept, 1e-4 * std::max(1.0, std::fabs(want.intercept))) << set->size();
        EXPECT_NEAR(s.correlation, want.correlation, 1e-5) << set->size();
        SPointInfoValue info;
        std::vector<SPointData> a, b, c, d;
        Mgr().GetPointData(a, b, c, d, info);
        EXPECT_FLOAT_EQ(info.aasi, 1.0f - s.slope);
    }
}

TEST_F(AbpStatistics, RatiosOfAZeroDayRangeOrMeanHaveNoValue)
{
    StartAt(19, 0);  // 19:00-19:30 day, 20:00-20:30 night
    Recalc({Reading(0, 0, 140, 90), Reading(0, 30, 140, 90), Reading(1, 0, 120, 70), Reading(1, 30, 130, 75)});
    const SAbpSummaryResult& s = Mgr().GetAbpSummaryResult();
    EXPECT_EQ(Stat(2, 1).range, 0);
    EXPECT_EQ(s.sysRangeRatio, kAbpNoValueF);
    EXPECT_FLOAT_EQ(s.sysNightFall, (140.0f - 125.0f) / 140.0f);
    EXPECT_EQ(s.pulsePressureDay, 50);
    EXPECT_EQ(s.pulsePressureNight, 125 - 72);

    Recalc({Reading(0, 0, 0, 0, 0), Reading(0, 30, 0, 0, 0), Reading(1, 0, 120, 70), Reading(1, 30, 130, 75)});
    EXPECT_EQ(Mgr().GetAbpSummaryResult().sysNightFall, kAbpNoValueF);
    EXPECT_EQ(Mgr().GetAbpSummaryResult().sysRangeRatio, kAbpNoValueF);
    EXPECT_EQ(Stat(2, 1).cv, kAbpNoValueF);
    for (float v : {Mgr().GetAbpSummaryResult().diaNightFall, Mgr().GetAbpSummaryResult().mapRangeRatio})
        EXPECT_FALSE(std::isinf(v) || std::isnan(v));

    Recalc({Reading(0, 0, 140, 90), Reading(0, 30, 150, 100), Reading(1, 0, 120, 70), Reading(1, 30, 140, 75)});
    EXPECT_FLOAT_EQ(Mgr().GetAbpSummaryResult().sysRangeRatio, 20.0f / 10.0f);
}

TEST_F(AbpStatistics, StandardDeviationsAndUserRanges)
{
    StartAt(8, 0);
    SDiagnosisInfo info = Case();
    info.Record.TimeLenth = 7200;
    SetCase(info);
    Recalc({Reading(0, 0, 120, 80), Reading(0, 59, 130, 90), Reading(1, 0, 200, 100), Reading(1, 30, 100, 60, 95, 70, 2)});
    auto sd = Mgr().GetAbpStdDeviation();
    ASSERT_EQ(sd.size(), 3u);
    EXPECT_EQ(sd[0].type, kAbpSdDay);
    EXPECT_EQ(sd[0].start, 28800);
    EXPECT_EQ(sd[0].end, 72000);
    EXPECT_EQ(sd[1].type, kAbpSdNight);
    EXPECT_EQ(sd[1].start, 72000);
    EXPECT_EQ(sd[1].end, 28800);
    EXPECT_EQ(sd[1].sysSd, kAbpNoValueD) << "no night readings";
    EXPECT_EQ(sd[2].type, kAbpSdAllDay);
    EXPECT_EQ(sd[2].end, 7200);
    const double mean = (120 + 130 + 200) / 3.0;
    const double sample = std::sqrt(((120 - mean) * (120 - mean) + (130 - mean) * (130 - mean) +
                                     (200 - mean) * (200 - mean)) / 2);
    EXPECT_DOUBLE_EQ(sd[2].sysSd, sample);

    // A user range counts offsets 0 to 3599 s, population SD; the remark keeps 99 characters.
    const std::string remark(150, 'r');
    fs::remove(resultPath);
    ASSERT_EQ(Mgr().CalcDev(0, 3600, remark), 0);
    EXPECT_TRUE(fs::exists(resultPath)) << "a user range is saved at once";
    sd = Mgr().GetAbpStdDeviation();
    ASSERT_EQ(sd.size(), 4u);
    EXPECT_EQ(sd[3].type, kAbpSdUserRange);
    EXPECT_DOUBLE_EQ(sd[3].sysSd, 5.0);
    EXPECT_DOUBLE_EQ(sd[3].diaSd, 5.0);
    EXPECT_EQ(std::u16string(sd[3].remark), std::u16string(99, u'r'));
    ASSERT_EQ(Mgr().CalcDev(3600, 3660, "一个读数"), 0);
    EXPECT_DOUBLE_EQ(Mgr().GetAbpStdDeviation()[4].sysSd, 0.0) << "a single reading";
    EXPECT_EQ(std::u16string(Mgr().GetAbpStdDeviation()[4].remark), u"一个读数");
    ASSERT_EQ(Mgr().CalcDev(5000, 6000, ""), 0);
    EXPECT_EQ(Mgr().GetAbpStdDeviation()[5].sysSd, kAbpNoValueD);

    // An edit recomputes the user ranges and keeps them, in their order, after the standard ones.
    auto readings = Mgr().GetAbpBpInfo();
    readings[1].sys = 140;
    Mgr().SetAbpBpInfo(readings);
    Mgr().SetScoop(2);
    ASSERT_EQ(Mgr().ReCalcAll(), 0);
    sd = Mgr().GetAbpStdDeviation();
    ASSERT_EQ(sd.size(), 6u);
    EXPECT_DOUBLE_EQ(sd[3].sysSd, 10.0);
    EXPECT_EQ(std::u16string(sd[3].remark), std::u16string(99, u'r'));
    EXPECT_EQ(std::u16string(sd[4].remark), u"一个读数");
    EXPECT_EQ(Mgr().GetAbpSummaryResult().scoopType, 2);
    ASSERT_EQ(Mgr().ReadResult(), 0);
    EXPECT_EQ(Mgr().GetAbpStdDeviation().size(), 6u) << "the user ranges were saved with the edit";
    EXPECT_EQ(Mgr().GetAbpSummaryResult().scoopType, 2);

    // Only user ranges are deleted; both answers save, an index out of range changes nothing.
    fs::remove(resultPath);
    EXPECT_EQ(Mgr().DelDev(0), 1);
    EXPECT_TRUE(fs::exists(resultPath));
    EXPECT_EQ(Mgr().GetAbpStdDeviation().size(), 6u);
    EXPECT_EQ(Mgr().DelDev(4), 0);
    ASSERT_EQ(Mgr().GetAbpStdDeviation().size(), 5u);
    EXPECT_EQ(Mgr().GetAbpStdDeviation()[4].start, 5000);
    fs::remove(resultPath);
    EXPECT_EQ(Mgr().DelDev(5), 1);
    EXPECT_EQ(Mgr().DelDev(-1), 1);
    EXPECT_EQ(Mgr().GetAbpStdDeviation().size(), 5u);
    EXPECT_FALSE(fs::exists(resultPath));

    // The standard recomputation alone replaces every record.
    EXPECT_EQ(Mgr().CalcDev(), 0);
    EXPECT_EQ(Mgr().GetAbpStdDeviation().size(), 3u);
}

TEST_F(AbpStatistics, HistogramsInPercentOfAllReadings)
{
    StartAt(8, 0);
    std::vector<SAbpBpInfo> readings(8, Reading(0, 0, 125, 85, 95, 72));
    readings.push_back(Reading(0, 0, 125, 85, 95, 72, 2));
    readings.push_back(Reading(0, 0, 125, 85, 95, 72, 5));
    Mgr().SetAbpBpInfo(readings);
    std::map<int, int> sys, map, dia, hr;
    int sysTop = -1, mapTop = -1, diaTop = -1, hrTop = -1;
    Mgr().GetHistoData(sys, map, dia, hr, sysTop, mapTop, diaTop, hrTop);
    EXPECT_EQ(sys, (std::map<int, int>{{120, 80}}));
    EXPECT_EQ(sysTop, 80);
    EXPECT_EQ(dia, (std::map<int, int>{{80, 80}}));
    EXPECT_EQ(hr, (std::map<int, int>{{70, 80}}));

    Mgr().SetAbpBpInfo({Reading(0, 0, 85, 55, 65, 25), Reading(0, 0, 230, 180, 190, 250), Reading(0, 0, 90, 60, 70, 30),
                        Reading(0, 0, 200, 170, 180, 240, 0, 112)});
    Mgr().GetHistoData(sys, map, dia, hr, sysTop, mapTop, diaTop, hrTop);
    // Four readings, three with usable pressures: each pressure bin holds a quarter.
    EXPECT_EQ(sys, (std::map<int, int>{{80, 25}, {90, 25}, {200, 25}}));
    EXPECT_EQ(dia, (std::map<int, int>{{50, 25}, {60, 25}, {170, 25}}));
    EXPECT_EQ(map, (std::map<int, int>{{60, 25}, {70, 25}, {180, 25}}));
    EXPECT_EQ(hr, (std::map<int, int>{{20, 25}, {30, 25}, {240, 50}}));
    EXPECT_EQ(hrTop, 50);

    Mgr().SetAbpBpInfo({});
    Mgr().GetHistoData(sys, map, dia, hr, sysTop, mapTop, diaTop, hrTop);
    EXPECT_TRUE(sys.empty() && hr.empty());
    EXPECT_EQ(sysTop, 0);
}

TEST_F(AbpStatistics, ScatterSetsPairSuccessiveCleanReadings)
{
    StartAt(8, 0);
    Recalc({Reading(0, 0, 120, 80, 95, 60), Reading(0, 20, 999, 99, 95, 60, 2), Reading(0, 40, 130, 85, 95, 65),
            Reading(1, 0, 140, 90, 95, 70, 0, 128), Reading(1, 20, 125, 82, 95, 66, 16)});
    std::vector<SPointData> sysPairs, diaPairs, sysDia, hrSys;
    SPointInfoValue info;
    Mgr().GetPointData(sysPairs, diaPairs, sysDia, hrSys, info);
    EXPECT_EQ(sysPairs, (std::vector<SPointData>{{120, 130}, {130, 125}}));
    EXPECT_EQ(diaPairs, (std::vector<SPointData>{{80, 85}, {85, 82}}));
    EXPECT_EQ(sysDia, (std::vector<SPointData>{{120, 80}, {130, 85}, {125, 82}}));
    EXPECT_EQ(hrSys, (std::vector<SPointData>{{60, 120}, {65, 130}, {66, 125}}));
    EXPECT_EQ(info.sysMean, Stat(1, 1).mean);
    EXPECT_EQ(info.diaCv, Stat(1, 2).cv);
    EXPECT_FLOAT_EQ(info.sysSd, static_cast<float>(Mgr().GetAbpStdDeviation()[2].sysSd));
    EXPECT_EQ(info.slope, kAbpNoValueF);
    EXPECT_EQ(info.aasi, kAbpNoValueF);
}

TEST_F(AbpStatistics, PrintedPageCounts)
{
    std::vector<SAbpBpInfo> readings;
    for (int i = 0; i < 23; ++i) {
        SAbpBpInfo r = Reading(0, i, 120);
        r.printMark = i < 5 ? 1 : 0;
        readings.push_back(r);
    }
    readings[0].status = 2;
    readings[1].exclusion = 2;
    readings[2].exclusion = 112;
    readings[3].exclusion = 240;
    readings[4].exclusion = 128;
    Mgr().SetAbpBpInfo(readings);
    int count = -1;
    EXPECT_EQ(Mgr().GetWaveReportPageCnt(2, count), 3);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(Mgr().GetDiffReportPageCnt(10, count), 2);
    EXPECT_EQ(count, 19);
    EXPECT_EQ(Mgr().GetMeasureDataPageCnt(10, count), 3);
    EXPECT_EQ(count, 22);  // without the deleted one
    SetSystem(1, 0, 1);
    EXPECT_EQ(Mgr().GetMeasureDataPageCnt(11, count), 2);
    EXPECT_EQ(count, 19);  // without the failed, the pressure-excluded and the deleted ones
    EXPECT_EQ(Mgr().GetStdDevPageCnt(10, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Mgr().GetWaveReportPageCnt(0, count), 0) << "no rows per page: no pages";
}

}  // namespace
