#include "AbpReference.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>

#include <cmath>

namespace abpref {
namespace {

constexpr int16_t kRefNone = -32768;
constexpr float kRefNoneF = -32768.0f;

bool RefSuccess(const SAbpBpInfo& r) { return r.status == 0 || r.status == 16; }
bool RefPressure(const SAbpBpInfo& r) { return RefSuccess(r) && (r.exclusion == 0 || r.exclusion == 128); }
bool RefRate(const SAbpBpInfo& r) { return RefSuccess(r) && (r.exclusion == 0 || r.exclusion == 112); }

int RefValue(const SAbpBpInfo& r, int param)
{
    return param == 1 ? r.sys : param == 2 ? r.dia : param == 3 ? r.map : r.heartRate;
}
bool RefCounts(const SAbpBpInfo& r, int param) { return param == 4 ? RefRate(r) : RefPressure(r); }

bool RefNightAt(const SAbpAnalysisArgu& a, long long seconds)
{
    const long long t = seconds % 86400;
    if (a.NightTimeStart >= a.DayTimeStart)
        return t >= a.NightTimeStart || t < a.DayTimeStart;
    return t >= a.NightTimeStart && t < a.DayTimeStart;
}

bool RefInPeriod(const AbpRefInput& in, const SAbpBpInfo& r, int period)
{
    return period == 1 || AbpRefNight(in, r) == (period == 3);
}

int RefMinutes(const SAbpBpInfo& from, const SAbpBpInfo& to) { return (to.hour - from.hour) * 60 + to.minute - from.minute; }

// Shares of a period between, above and below its SYS (param 1) or DIA (2) limits.
SAbpRangeShare RefShares(const AbpRefInput& in, const std::vector<SAbpBpInfo>& rs, int period, int param, bool& none)
{
    const SAbpAnalysisArgu& a = in.ana;
    auto limits = [&](int p, int& up, int& low) {
        if (p == 1) {
            up = param == 1 ? a.AllDaySysUpLimit : a.AllDayDiaUpLimit;
            low = param == 1 ? a.AllDaySysLowLimit : a.AllDayDiaLowLimit;
        } else if (p == 2) {
            up = param == 1 ? a.DayTimeSysUpLimit : a.DayTimeDiaUpLimit;
            low = param == 1 ? a.DayTimeSysLowLimit : a.DayTimeDiaLowLimit;
        } else {
            up = param == 1 ? a.NightTimeSysUpLimit : a.NightTimeDiaUpLimit;
            low = param == 1 ? a.NightTimeSysLowLimit : a.NightTimeDiaLowLimit;
        }
    };
    int first = 0;
    for (std::size_t i = 0; i < rs.size(); ++i)
        if (RefPressure(rs[i])) {
            first = static_cast<int>(i);
            break;
        }
    long long total = 0, above = 0, below = 0;
    for (std::size_t i = 0; i < rs.size(); ++i) {
        const SAbpBpInfo& r = rs[i];
        if (!RefPressure(r) || !RefInPeriod(in, r, period))
            continue;
        long long weight = 1;
        if (in.sys.AnalysisByCount == 0) {
            if (static_cast<int>(i) <= first)
                continue;
            weight = RefMinutes(rs[i - 1], r);
        }
        int up = 0, low = 0;
        limits(period == 1 && in.sys.AllDayThreshold == 0 ? (AbpRefNight(in, r) ? 3 : 2) : period, up, low);
        const int v = param == 1 ? r.sys : r.dia;
        total += weight;
        if (v >= up)
            above += weight;
        else if (v <= low)
            below += weight;
    }
    SAbpRangeShare s;
    none = total <= 0;
    if (none) {
        s.within = s.above = s.below = kRefNoneF;
        return s;
    }
    s.above = static_cast<float>(above) / static_cast<float>(total);
    s.below = static_cast<float>(below) / static_cast<float>(total);
    s.within = static_cast<float>(total - above - below) / static_cast<float>(total);
    return s;
}

double RefSd(const std::vector<int>& v, bool sample)
{
    const std::size_t n = v.size();
    if (n == 0 || (sample && n < 2))
        return -32768.0;
    double mean = 0;
    for (int x : v)
        mean += x;
    mean /= static_cast<double>(n);
    double q = 0;
    for (int x : v)
        q += (x - mean) * (x - mean);
    return std::sqrt(q / static_cast<double>(sample ? n - 1 : n));
}

float RefRatio(int numerator, int denominator)
{
    if (numerator == kRefNone || denominator == kRefNone || denominator == 0)
        return kRefNoneF;
    return static_cast<float>(static_cast<double>(numerator) / denominator);
}

}  // namespace

bool AbpRefNight(const AbpRefInput& in, const SAbpBpInfo& r)
{
    return RefNightAt(in.ana, static_cast<long long>(in.startSecondOfDay) + r.minute * 60LL + r.hour * 3600LL);
}

AbpRefResult AbpReferenceStatistics(const AbpRefInput& in)
{
    AbpRefResult out;
    std::vector<SAbpBpInfo>& rs = out.readings;
    rs = in.readings;

    // Changes against the previous pressure-usable reading.
    const SAbpBpInfo* previous = nullptr;
    for (SAbpBpInfo& r : rs) {
        r.sysChange = r.diaChange = r.minutesSincePrevious = kRefNone;
        if (!RefPressure(r))
            continue;
        if (previous == nullptr) {
            r.sysChange = r.diaChange = r.minutesSincePrevious = -1;
        } else {
            r.sysChange = static_cast<int16_t>(std::abs(r.sys - previous->sys));
            r.diaChange = static_cast<int16_t>(std::abs(r.dia - previous->dia));
            r.minutesSincePrevious = static_cast<int16_t>(RefMinutes(*previous, r));
        }
        previous = &r;
    }

    // Standard-deviation records: day, night, all day (sample SD).
    auto sdOf = [&](int period, int param) {
        std::vector<int> v;
        for (const SAbpBpInfo& r : rs)
            if (RefPressure(r) && RefInPeriod(in, r, period))
                v.push_back(param == 1 ? r.sys : r.dia);
        return RefSd(v, true);
    };
    const int sdPeriods[3] = {2, 3, 1};
    for (int period : sdPeriods) {
        SAbpStdDeviation d;
        d.type = static_cast<int16_t>(period == 1 ? 1 : period);
        d.start = period == 2 ? in.ana.DayTimeStart : period == 3 ? in.ana.NightTimeStart : 0;
        d.end = period == 2 ? in.ana.NightTimeStart : period == 3 ? in.ana.DayTimeStart : in.lengthSeconds;
        d.sysSd = sdOf(period, 1);
        d.diaSd = sdOf(period, 2);
        out.deviations.push_back(d);
    }

    // Period records.
    for (int period = 1; period <= 3; ++period) {
        for (int param = 1; param <= 4; ++param) {
            SAbpStatistics& s = out.stats[(period - 1) * 4 + (param - 1)];
            s.period = static_cast<int16_t>(period);
            s.param = static_cast<int16_t>(param);
            int32_t sum = 0;
            int n = 0;
            int highest = -1, lowest = 32767, maxIndex = -1, minIndex = -1;
            for (std::size_t i = 0; i < rs.size(); ++i) {
                const SAbpBpInfo& r = rs[i];
                if (!RefCounts(r, param) || !RefInPeriod(in, r, period))
                    continue;
                const int v = RefValue(r, param);
                sum += v;
                ++n;
                if (v > highest) {
                    highest = v;
                    maxIndex = static_cast<int>(i);
                }
                if (v < lowest) {
                    lowest = v;
                    minIndex = static_cast<int>(i);
                }
            }
            s.mean = n == 0 ? kRefNone : static_cast<int16_t>(sum / n);
            s.maxIndex = maxIndex < 0 ? kRefNone : static_cast<int16_t>(maxIndex);
            s.max = maxIndex < 0 ? kRefNone : static_cast<int16_t>(RefValue(rs[maxIndex], param));
            s.minIndex = minIndex < 0 ? kRefNone : static_cast<int16_t>(minIndex);
            s.min = minIndex < 0 ? kRefNone : static_cast<int16_t>(RefValue(rs[minIndex], param));
            s.range = (param == 4 || n == 0) ? kRefNone : static_cast<int16_t>(s.max - s.min);
            if (param <= 2) {
                bool none = false;
                s.load = RefShares(in, rs, period, param, none).above;
                const SAbpStdDeviation& d = out.deviations[period == 1 ? 2 : period == 2 ? 0 : 1];
                const double sd = param == 1 ? d.sysSd : d.diaSd;
                s.cv = s.mean == kRefNone ? kRefNoneF : static_cast<float>(sd / s.mean);
            } else {
                s.load = kRefNoneF;
                s.cv = kRefNoneF;
            }
        }
    }

    SAbpSummaryResult& m = out.summary;
    // Differential counts over the readings that have a change.
    {
        int n = 0, c[4] = {};
        for (const SAbpBpInfo& r : rs) {
            if (r.minutesSincePrevious == kRefNone)
                continue;
            ++n;
            c[0] += r.sys >= in.ana.SysUpLimit;
            c[1] += r.dia >= in.ana.DiaUpLimit;
            c[2] += r.sysChange >= in.ana.SysDiffUpLimit;
            c[3] += r.diaChange >= in.ana.DiaDiffUpLimit;
        }
        int16_t* counts[4] = {&m.sysOverLimitCount, &m.diaOverLimitCount, &m.sysChangeOverLimitCount,
                              &m.diaChangeOverLimitCount};
        float* ratios[4] = {&m.sysOverLimitRatio, &m.diaOverLimitRatio, &m.sysChangeOverLimitRatio,
                            &m.diaChangeOverLimitRatio};
        for (int k = 0; k < 4; ++k) {
            *counts[k] = n == 0 ? kRefNone : static_cast<int16_t>(c[k]);
            *ratios[k] = n == 0 ? kRefNoneF : static_cast<float>(c[k]) / static_cast<float>(n);
        }
    }
    // Night against day: range ratios and night falls.
    {
        const bool ranges = out.Stat(2, 1).range != kRefNone && out.Stat(3, 1).range != kRefNone;
        float* rr[3] = {&m.sysRangeRatio, &m.diaRangeRatio, &m.mapRangeRatio};
        const bool means = out.Stat(2, 1).mean != kRefNone && out.Stat(3, 1).mean != kRefNone;
        float* nf[3] = {&m.sysNightFall, &m.diaNightFall, &m.mapNightFall};
        for (int param = 1; param <= 3; ++param) {
            *rr[param - 1] = ranges ? RefRatio(out.Stat(3, param).range, out.Stat(2, param).range) : kRefNoneF;
            const int day = out.Stat(2, param).mean;
            const int night = out.Stat(3, param).mean;
            *nf[param - 1] = means && day != kRefNone && night != kRefNone ? RefRatio(day - night, day) : kRefNoneF;
        }
    }
    // Pulse pressures.
    {
        int16_t* pp[3] = {&m.pulsePressureAllDay, &m.pulsePressureDay, &m.pulsePressureNight};
        for (int period = 1; period <= 3; ++period) {
            const int s = out.Stat(period, 1).mean;
            const int d = out.Stat(period, 2).mean;
            *pp[period - 1] = d == kRefNone || s == kRefNone ? kRefNone : static_cast<int16_t>(s - d);
        }
    }
    // Areas under the hourly-mean curves.
    {
        struct Point {
            int hour;
            int v[3];
        };
        std::vector<Point> points;
        int hour = -1, n = 0;
        long long sum[3] = {};
        auto close = [&] {
            if (n > 0)
                points.push_back({hour, {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)}});
            n = 0;
            sum[0] = sum[1] = sum[2] = 0;
        };
        for (const SAbpBpInfo& r : rs) {
            if (!RefPressure(r))
                continue;
            if (r.hour != hour)
                close();
            hour = r.hour;
            ++n;
            sum[0] += r.sys;
            sum[1] += r.dia;
            sum[2] += r.map;
        }
        close();
        int32_t* areas[3] = {&m.sysCurveArea, &m.diaCurveArea, &m.mapCurveArea};
        for (int k = 0; k < 3; ++k) {
            if (points.empty()) {
                *areas[k] = kRefNone;
                continue;
            }
            long long area = 0;
            for (std::size_t j = 1; j < points.size(); ++j)
                area = static_cast<long long>(area + (points[j].hour - points[j - 1].hour) *
                                                         double(points[j].v[k] + points[j - 1].v[k]) * 60 * 0.5);
            *areas[k] = static_cast<int32_t>(area);
        }
    }
    // The DIA-on-SYS line (double precision).
    {
        double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
        for (const SAbpBpInfo& r : rs)
            if (RefPressure(r)) {
                n += 1;
                sx += r.sys;
                sy += r.dia;
                sxy += double(r.sys) * r.dia;
                sxx += double(r.sys) * r.sys;
                syy += double(r.dia) * r.dia;
            }
        const double Sxx = n * sxx - sx * sx, Syy = n * syy - sy * sy, Sxy = n * sxy - sx * sy;
        if (n < 10 || Sxx <= 0) {
            m.slope = m.intercept = m.correlation = kRefNoneF;
        } else {
            const double slope = Sxy / Sxx;
            m.slope = static_cast<float>(slope);
            m.intercept = static_cast<float>(sy / n - slope * sx / n);
            m.correlation = Syy <= 0 ? kRefNoneF : static_cast<float>(Sxy / (std::sqrt(Sxx) * std::sqrt(Syy)));
        }
    }
    // Pie shares.
    {
        const int order[6][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
        for (int k = 0; k < 6; ++k) {
            bool none = false;
            SAbpRangeShare s = RefShares(in, rs, order[k][0], order[k][1], none);
            if (s.within < 0)
                s = SAbpRangeShare{};
            m.rangeShares[k] = s;
        }
    }
    // Success ratio and rate-pressure products.
    {
        int ok = 0;
        for (const SAbpBpInfo& r : rs)
            ok += RefSuccess(r);
        m.successRatio = rs.empty() ? 0.0f : static_cast<float>(ok) / static_cast<float>(rs.size());
        for (SAbpBpInfo& r : rs)
            r.rpp = int32_t{r.sys} * r.heartRate;
    }
    return out;
}

AbpRefInput AbpReferenceInputOfOpenCase()
{
    AbpRefInput in;
    in.readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    const auto ms = static_cast<uint32_t>(static_cast<uint64_t>(info.Record.BeginRecordTime) & 0xFFFFFFFFu);
    in.startSecondOfDay = static_cast<int32_t>(ms / 1000);
    in.lengthSeconds = info.Record.TimeLenth;
    CEnvSingleton::Instance()->GetCfgABPAna(in.ana);
    CEnvSingleton::Instance()->GetCfgABPSys(in.sys);
    return in;
}

}  // namespace abpref
