// The statistics of an ABP case: changes between readings, the twelve period records, the
// standard deviations, the summary and the full recomputation in its fixed order.
#include "AbpContext.h"

#include <HolterBase/EnvSingleton.h>
#include <platform/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Standard deviation of a series in double precision; `sample` divides by n - 1 (and needs two
// values), else by n.
double AbpDeviation(const std::vector<int>& values, bool sample)
{
    const auto n = static_cast<int64_t>(values.size());
    // An empty series has no mean, and a single value leaves the sample divisor n - 1 at 0, so
    // both give "no value" here instead of a division by zero.
    if (n == 0 || (sample && n < 2))
        return kAbpNoValueD;
    double sum = 0.0;
    for (int v : values)
        sum += v;
    const double mean = sum / static_cast<double>(n);
    double squares = 0.0;
    for (int v : values)
        squares += (v - mean) * (v - mean);
    // For 120 and 130 the mean is 125 and the squares add up to 50: the sample figure is sqrt(50 /
    // 1) = 7.07, the other sqrt(50 / 2) = 5.
    return std::sqrt(squares / static_cast<double>(sample ? n - 1 : n));
}

// A ratio of two stored figures, "no value" when either is missing or the divisor is 0.
float AbpRatio(double numerator, double denominator)
{
    if (numerator == kAbpNoValue || denominator == kAbpNoValue || denominator == 0.0)
        return kAbpNoValueF;
    return static_cast<float>(numerator / denominator);
}

}  // namespace

// Compares each usable reading with the usable one before it, passing over the rest: with SYS 120,
// an unusable reading and SYS 135, the last gets a change of 15. CalcDiffSummary picks its
// readings by the fields set here, so this has to run before it. The result is 1 when fewer than
// two readings are usable.
int CAbpDataMgr::AbpOscilloDiff()
{
    // Values of an earlier run are wiped first, since a reading that is no longer usable is
    // skipped below and would otherwise keep its old changes.
    for (SAbpBpInfo& r : m_readings)
        r.sysChange = r.diaChange = r.minutesSincePrevious = kAbpNoValue;
    auto first = std::find_if(m_readings.begin(), m_readings.end(), AbpPressureUsable);
    if (first == m_readings.end())
        return 1;
    // The first usable reading has nothing before it to be compared with and is given -1 in all
    // three fields.
    first->sysChange = first->diaChange = first->minutesSincePrevious = -1;
    const SAbpBpInfo* previous = &*first;
    bool followed = false;
    for (auto it = first + 1; it != m_readings.end(); ++it) {
        if (!AbpPressureUsable(*it))
            continue;
        it->sysChange = static_cast<int16_t>(std::abs(it->sys - previous->sys));
        it->diaChange = static_cast<int16_t>(std::abs(it->dia - previous->dia));
        it->minutesSincePrevious = static_cast<int16_t>(abpdata::MinutesBetween(*previous, *it));
        // Moves on only past usable readings, so the next change is measured from the last valid
        // pressure.
        previous = &*it;
        followed = true;
    }
    return followed ? 0 : 1;
}

// The mean of one parameter over a period, cut to a whole number: 120 and 121 give 241 / 2 = 120.
// The 64-bit sum leaves ample room for long records.
int CAbpDataMgr::CalcAverage(const Context& c, int period, int param) const
{
    int64_t sum = 0;
    int64_t n = 0;
    for (const SAbpBpInfo& r : m_readings) {
        if (abpdata::UsableFor(r, param) && c.InPeriod(r, period)) {
            sum += abpdata::ParamValue(r, param);
            ++n;
        }
    }
    return n == 0 ? kAbpNoValue : static_cast<int>(sum / n);
}

// Returns a position in m_readings, not a value. The comparison is strict, so the earliest of
// several equal maxima is kept, and the start of -1 lets a value of 0 count.
int CAbpDataMgr::CalcMaxPos(const Context& c, int period, int param) const
{
    int best = -1;
    int index = kAbpNoValue;
    for (std::size_t i = 0; i < m_readings.size(); ++i) {
        const SAbpBpInfo& r = m_readings[i];
        if (abpdata::UsableFor(r, param) && c.InPeriod(r, period) && abpdata::ParamValue(r, param) > best) {
            best = abpdata::ParamValue(r, param);
            index = static_cast<int>(i);
        }
    }
    return index;
}

// The counterpart of CalcMaxPos: the search starts at the largest 16-bit value, and of equal
// minima the earliest is kept.
int CAbpDataMgr::CalcMinPos(const Context& c, int period, int param) const
{
    int best = 32767;
    int index = kAbpNoValue;
    for (std::size_t i = 0; i < m_readings.size(); ++i) {
        const SAbpBpInfo& r = m_readings[i];
        if (abpdata::UsableFor(r, param) && c.InPeriod(r, period) && abpdata::ParamValue(r, param) < best) {
            best = abpdata::ParamValue(r, param);
            index = static_cast<int>(i);
        }
    }
    return index;
}

// Splits the period's usable readings into shares above, within and below the limits; the share
// above is returned, the others go out through the references. With limits 135 and 90, counting
// 140, 135, 120 and 88 gives 0.5 above, 0.25 within and 0.25 below.
float CAbpDataMgr::CalcBpRangePercent(const Context& c, int period, int param, float& within, float& below) const
{
    const SAbpAnalysisArgu& a = c.ana;
    const bool dia = param == 2;
    // The limits of a reading: the period's own, or by day and night of its time for the whole
    // day when the all-day limits are not used.
    auto limits = [&](const SAbpBpInfo& r, int& upper, int& lower) {
        int p = period;
        // Only the choice of limits changes here; the reading still counts towards the whole-day
        // total.
        if (p == 1 && c.sys.AllDayThreshold == 0)
            p = c.Night(r) ? 3 : 2;
        switch (p) {
        case 1:
            upper = dia ? a.AllDayDiaUpLimit : a.AllDaySysUpLimit;
            lower = dia ? a.AllDayDiaLowLimit : a.AllDaySysLowLimit;
            break;
        case 2:
            upper = dia ? a.DayTimeDiaUpLimit : a.DayTimeSysUpLimit;
            lower = dia ? a.DayTimeDiaLowLimit : a.DayTimeSysLowLimit;
            break;
        default:
            upper = dia ? a.NightTimeDiaUpLimit : a.NightTimeSysUpLimit;
            lower = dia ? a.NightTimeDiaLowLimit : a.NightTimeSysLowLimit;
            break;
        }
    };
    const bool byCount = c.sys.AnalysisByCount != 0;
    std::size_t first = 0;
    // When weighting by time, a reading stands for the minutes leading up to it. The first usable
    // reading has no such span and only marks where the sum begins.
    if (!byCount) {
        const auto it = std::find_if(m_readings.begin(), m_readings.end(), AbpPressureUsable);
        first = it == m_readings.end() ? 0 : static_cast<std::size_t>(it - m_readings.begin());
    }
    int64_t total = 0;
    int64_t above = 0;
    int64_t under = 0;
    // Starting at first + 1 also keeps the index i - 1 used below from going under 0.
    for (std::size_t i = byCount ? 0 : first + 1; i < m_readings.size(); ++i) {
        const SAbpBpInfo& r = m_readings[i];
        if (!AbpPressureUsable(r) || !c.InPeriod(r, period))
            continue;
        // The span is taken from the row directly before, usable or not, unlike
        // minutesSincePrevious, which reaches back to the last usable reading.
        const int64_t weight = byCount ? 1 : abpdata::MinutesBetween(m_readings[i - 1], r);
        int upper = 0;
        int lower = 0;
        limits(r, upper, lower);
        const int value = dia ? r.dia : r.sys;
        total += weight;
        // A value equal to a limit counts as outside it, on both sides.
        if (value >= upper)
            above += weight;
        else if (value <= lower)
            under += weight;
    }
    // Nothing was weighed, either for want of readings or because the spans add up to no minutes.
    // All three shares become "no value", which CalcPieParams recognises by a negative share
    // within.
    if (total <= 0) {
        within = below = kAbpNoValueF;
        return kAbpNoValueF;
    }
    const auto t = static_cast<float>(total);
    within = static_cast<float>(total - above - under) / t;
    below = static_cast<float>(under) / t;
    return static_cast<float>(above) / t;
}

// Fills the four records of one period, which must be 1 (all day), 2 (day) or 3 (night) because it
// indexes m_statistics. The variation figure reads m_deviations, so CalcDev has to come first for
// it to match the current readings.
int CAbpDataMgr::CalcStatisticsInterval(int period)
{
    const Context c = ReadContext();
    // The SD record of each period after a full recomputation: day, night, all day.
    const std::size_t sdIndex = period == 1 ? 2 : period == 2 ? 0 : 1;
    for (int param = 1; param <= 4; ++param) {
        // Four records per period, in parameter order: period 2 with parameter 3 is at (2 - 1) * 4
        // + 2 = 6. The summary methods rely on this layout, with day records from 4 and night
        // records from 8.
        SAbpStatistics& s = m_statistics[(period - 1) * 4 + (param - 1)];
        s.period = static_cast<int16_t>(period);
        s.param = static_cast<int16_t>(param);
        s.mean = static_cast<int16_t>(CalcAverage(c, period, param));
        // The value is taken by the full index: the stored 16-bit index wraps past 32767 readings.
        const int maxAt = CalcMaxPos(c, period, param);
        const int minAt = CalcMinPos(c, period, param);
        s.maxIndex = static_cast<int16_t>(maxAt);
        s.max = maxAt == kAbpNoValue ? kAbpNoValue : static_cast<int16_t>(abpdata::ParamValue(m_readings[maxAt], param));
        s.minIndex = static_cast<int16_t>(minAt);
        s.min = minAt == kAbpNoValue ? kAbpNoValue : static_cast<int16_t>(abpdata::ParamValue(m_readings[minAt], param));
        s.range = (param == 4 || s.max == kAbpNoValue || s.min == kAbpNoValue) ? kAbpNoValue
                                                                              : static_cast<int16_t>(s.max - s.min);
        if (param <= 2) {
            float within = 0.0f;
            float below = 0.0f;
            s.load = CalcBpRangePercent(c, period, param, within, below);
            // Stays "no value" when the deviation list is too short, as it can be after loading a
            // result file that holds fewer records.
            double sd = kAbpNoValueD;
            if (sdIndex < m_deviations.size())
                sd = param == 1 ? m_deviations[sdIndex].sysSd : m_deviations[sdIndex].diaSd;
            // The deviation relative to the mean: 12 over a mean of 120 gives 0.1.
            s.cv = AbpRatio(sd, s.mean);
        } else {
            s.load = kAbpNoValueF;
            s.cv = kAbpNoValueF;
        }
    }
    return 0;
}

int CAbpDataMgr::CalcStatistics()
{
    for (int period = 1; period <= 3; ++period)
        CalcStatisticsInterval(period);
    return 0;
}

// Rebuilds the three standard records from the usable readings, each of which goes into the
// all-day series and into either day or night. The list is cleared on the way, user ranges
// included, so a caller that wants those must keep them aside as ReCalcAll does.
int CAbpDataMgr::CalcDev()
{
    const Context c = ReadContext();
    std::vector<int> sys[3];
    std::vector<int> dia[3];  // day, night, all day
    for (const SAbpBpInfo& r : m_readings) {
        if (!AbpPressureUsable(r))
            continue;
        const int k = c.Night(r) ? 1 : 0;
        sys[k].push_back(r.sys);
        dia[k].push_back(r.dia);
        sys[2].push_back(r.sys);
        dia[2].push_back(r.dia);
    }
    m_deviations.clear();
    // The order day, night, all day is fixed: CalcStatisticsInterval finds its deviation by
    // position, not by type.
    const int16_t types[3] = {kAbpSdDay, kAbpSdNight, kAbpSdAllDay};
    // Day and night bounds are clock times in seconds, and each ends where the other starts. With
    // day from 6:00 and night from 22:00, the night record runs from 79200 to 21600, so its end is
    // the smaller number.
    const int32_t starts[3] = {c.ana.DayTimeStart, c.ana.NightTimeStart, 0};
    const int32_t ends[3] = {c.ana.NightTimeStart, c.ana.DayTimeStart, c.recordLength};
    for (int k = 0; k < 3; ++k) {
        SAbpStdDeviation d;
        d.type = types[k];
        d.start = starts[k];
        d.end = ends[k];
        d.sysSd = AbpDeviation(sys[k], true);
        d.diaSd = AbpDeviation(dia[k], true);
        m_deviations.push_back(d);
    }
    return 0;
}

// Computes a record for a span of clock time without storing it. The bounds are seconds since
// midnight, the end excluded: 28800 to 32400 takes a reading at 8:00 but not one at 9:00. Only
// hour and minute are compared, so the day of a reading plays no part.
SAbpStdDeviation CAbpDataMgr::UserRange(int start, int end, const std::u16string& remark) const
{
    std::vector<int> sys;
    std::vector<int> dia;
    for (const SAbpBpInfo& r : m_readings) {
        const int64_t offset = (int64_t{r.hour} * 60 + r.minute) * 60;
        if (AbpPressureUsable(r) && start <= offset && offset < end) {
            sys.push_back(r.sys);
            dia.push_back(r.dia);
        }
    }
    SAbpStdDeviation d;
    d.type = kAbpSdUserRange;
    d.start = start;
    d.end = end;
    // Divides by n, unlike the standard records, so a range with one reading has a deviation of 0
    // rather than "no value".
    d.sysSd = AbpDeviation(sys, false);
    d.diaSd = AbpDeviation(dia, false);
    // At most 99 units, not splitting a surrogate pair.
    std::size_t length = std::min<std::size_t>(remark.size(), 99);
    if (length == 99 && length < remark.size() && remark[98] >= 0xD800 && remark[98] <= 0xDBFF)
        --length;
    std::copy_n(remark.begin(), length, d.remark);
    return d;
}

// Appends the range behind the existing records, which keeps the standard ones at their positions,
// and saves at once. The return value is that of the save.
int CAbpDataMgr::CalcDev(int start, int end, const std::string& remark)
{
    m_deviations.push_back(UserRange(start, end, platform::Utf8ToUtf16(remark)));
    return WriteResult();
}

int CAbpDataMgr::DelDev(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_deviations.size())
        return 1;
    int result = 1;
    // Standard records are refused: CalcStatisticsInterval addresses them by position, and
    // removing one would shift the rest.
    if (m_deviations[index].type == kAbpSdUserRange) {
        m_deviations.erase(m_deviations.begin() + index);
        result = 0;
    }
    // The file is written even when nothing was removed; the return value tells only whether a
    // record was deleted.
    WriteResult();
    return result;
}

// Counts readings at or over the fixed pressure and change limits. Each ratio is taken over the
// readings that AbpOscilloDiff marked: 3 of 12 gives 0.25.
int CAbpDataMgr::CalcDiffSummary()
{
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    int n = 0;
    int counts[4] = {};
    for (const SAbpBpInfo& r : m_readings) {
        if (r.minutesSincePrevious == kAbpNoValue)
            continue;
        ++n;
        counts[0] += r.sys >= a.SysUpLimit;
        counts[1] += r.dia >= a.DiaUpLimit;
        counts[2] += r.sysChange >= a.SysDiffUpLimit;
        counts[3] += r.diaChange >= a.DiaDiffUpLimit;
    }
    // These two tables must stay in the order of `counts`, since one index serves all three.
    int16_t* countFields[4] = {&m_summary.sysOverLimitCount, &m_summary.diaOverLimitCount,
                               &m_summary.sysChangeOverLimitCount, &m_summary.diaChangeOverLimitCount};
    float* ratioFields[4] = {&m_summary.sysOverLimitRatio, &m_summary.diaOverLimitRatio,
                             &m_summary.sysChangeOverLimitRatio, &m_summary.diaChangeOverLimitRatio};
    for (int k = 0; k < 4; ++k) {
        *countFields[k] = n == 0 ? kAbpNoValue : static_cast<int16_t>(counts[k]);
        *ratioFields[k] = n == 0 ? kAbpNoValueF : static_cast<float>(counts[k]) / static_cast<float>(n);
    }
    return 0;
}

// Divides the night range by the day range for SYS, DIA and MAP: 45 at night against 60 by day
// gives 0.75. It reads the period records, so CalcStatistics comes first.
int CAbpDataMgr::CalcExtremeSummary()
{
    float* fields[3] = {&m_summary.sysRangeRatio, &m_summary.diaRangeRatio, &m_summary.mapRangeRatio};
    // The SYS records decide for all three: without a SYS range for both day and night, DIA and
    // MAP get no ratio either.
    const bool valid = m_statistics[4].range != kAbpNoValue && m_statistics[8].range != kAbpNoValue;
    for (int p = 0; p < 3; ++p)
        *fields[p] = valid ? AbpRatio(m_statistics[8 + p].range, m_statistics[4 + p].range) : kAbpNoValueF;
    return valid ? 0 : 1;
}

// The fall of the mean from day to night as a part of the day mean: 120 and 108 give 12 / 120 =
// 0.1. A night mean above the day mean gives a negative figure.
int CAbpDataMgr::CalcDescendSummary()
{
    float* fields[3] = {&m_summary.sysNightFall, &m_summary.diaNightFall, &m_summary.mapNightFall};
    const bool valid = m_statistics[4].mean != kAbpNoValue && m_statistics[8].mean != kAbpNoValue;
    for (int p = 0; p < 3; ++p) {
        const int day = m_statistics[4 + p].mean;
        const int night = m_statistics[8 + p].mean;
        *fields[p] = valid && day != kAbpNoValue && night != kAbpNoValue ? AbpRatio(day - night, day) : kAbpNoValueF;
    }
    return valid ? 0 : 1;
}

// Subtracts the DIA mean from the SYS mean of each period, 125 and 80 giving 45. It works on the
// truncated means in the period records, not on the pulse pressure of single readings.
int CAbpDataMgr::CalcSysMinusDiaSummary()
{
    int16_t* fields[3] = {&m_summary.pulsePressureAllDay, &m_summary.pulsePressureDay, &m_summary.pulsePressureNight};
    for (int p = 0; p < 3; ++p) {
        const SAbpStatistics& s = m_statistics[p * 4];
        const SAbpStatistics& d = m_statistics[p * 4 + 1];
        *fields[p] = (d.mean == kAbpNoValue || s.mean == kAbpNoValue) ? kAbpNoValue
                                                                      : static_cast<int16_t>(s.mean - d.mean);
    }
    return 0;
}

// Gathers successful readings into runs of the same hour and returns sums with their counts,
// leaving the division to the caller.
std::vector<SAbpHourGroup> CAbpDataMgr::HourGroups(const std::vector<SAbpBpInfo>& readings)
{
    std::vector<SAbpHourGroup> groups;
    for (const SAbpBpInfo& r : readings) {
        if (!AbpReadingSuccessful(r))
            continue;
        // Only the last group is compared, so an hour that comes round again after other hours
        // opens a new group instead of joining the old one.
        if (groups.empty() || groups.back().hour != r.hour) {
            groups.emplace_back();
            groups.back().hour = r.hour;
        }
        SAbpHourGroup& g = groups.back();
        // Pressures and rates are counted apart, and a group is opened before either test, so a
        // count can be 0 and must be checked before dividing by it.
        if (AbpPressureUsable(r)) {
            g.sys += r.sys;
            g.map += r.map;
            g.dia += r.dia;
            ++g.pressures;
        }
        if (AbpRateUsable(r)) {
            g.rate += r.heartRate;
            ++g.rates;
        }
    }
    return groups;
}

// Computes the area under the hourly pressure curve by trapezoids. Means of 120 at hour 8 and 130
// at hour 9 add 1 * 250 * 60 * 0.5 = 7500, in pressure times minutes.
int CAbpDataMgr::CalcCurveAreSummary()
{
    // Hourly points: consecutive pressure-usable readings of the same hour, their truncated means.
    struct Point {
        int hour;
        int value[3];
    };
    std::vector<Point> points;
    int64_t sums[3] = {};
    int64_t n = 0;
    int hour = 0;
    auto close = [&] {
        if (n > 0)
            points.push_back({hour, {static_cast<int>(sums[0] / n), static_cast<int>(sums[1] / n),
                                     static_cast<int>(sums[2] / n)}});
        sums[0] = sums[1] = sums[2] = 0;
        n = 0;
    };
    for (const SAbpBpInfo& r : m_readings) {
        if (!AbpPressureUsable(r))
            continue;
        // The finished hour is closed before this reading is added, so its sums hold no value from
        // the next hour.
        if (n > 0 && r.hour != hour)
            close();
        hour = r.hour;
        sums[0] += r.sys;
        sums[1] += r.dia;
        sums[2] += r.map;
        ++n;
    }
    // The last hour has no successor to close it; without this call its point would be lost.
    close();
    int32_t* fields[3] = {&m_summary.sysCurveArea, &m_summary.diaCurveArea, &m_summary.mapCurveArea};
    for (int k = 0; k < 3; ++k) {
        if (points.empty()) {
            *fields[k] = kAbpNoValue;
            continue;
        }
        int64_t area = 0;
        // A single point spans no time and leaves the area at 0, which differs from "no value" for
        // a case without points.
        for (std::size_t j = 1; j < points.size(); ++j) {
            const double add = static_cast<double>(points[j].hour - points[j - 1].hour) *
                               (points[j].value[k] + points[j - 1].value[k]) * 60 * 0.5;
            area = static_cast<int64_t>(static_cast<double>(area) + add);
        }
        *fields[k] = static_cast<int32_t>(area);
    }
    return 0;
}

// Fits the least-squares line DIA = slope * SYS + intercept through the usable readings and
// computes their correlation. Fewer than ten readings give no result.
int CAbpDataMgr::CalcLineAndCorrelation()
{
    // Double precision: in single precision n*Sum(x^2) - Sum(x)^2 cancels for readings near 150 mmHg.
    double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
    for (const SAbpBpInfo& r : m_readings) {
        if (!AbpPressureUsable(r))
            continue;
        const double x = r.sys;
        const double y = r.dia;
        n += 1;
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
        syy += y * y;
    }
    // Set before the early returns, so that a recomputation with too few readings does not leave
    // the former line in the summary.
    m_summary.slope = m_summary.intercept = m_summary.correlation = kAbpNoValueF;
    if (n < 10)
        return 1;
    // All three terms carry the same factor n, which cancels out in the slope and in the
    // correlation.
    const double Sxx = n * sxx - sx * sx;
    const double Syy = n * syy - sy * sy;
    const double Sxy = n * sxy - sx * sy;
    if (Sxx <= 0)  // every SYS the same: no line
        return 1;
    const double slope = Sxy / Sxx;
    m_summary.slope = static_cast<float>(slope);
    m_summary.intercept = static_cast<float>(sy / n - slope * sx / n);
    // With every DIA the same the line is flat and still valid, but the correlation would divide
    // by 0 and stays "no value".
    if (Syy > 0)
        m_summary.correlation = static_cast<float>(Sxy / (std::sqrt(Sxx) * std::sqrt(Syy)));
    return 0;
}

int CAbpDataMgr::CalcPieParams()
{
    const Context c = ReadContext();
    for (int k = 0; k < 6; ++k) {
        SAbpRangeShare& share = m_summary.rangeShares[k];
        // The index runs through the periods with SYS and DIA in turn: k = 3 gives period 3 / 2 +
        // 1 = 2 and parameter 3 % 2 + 1 = 2, which is DIA by day.
        share.above = CalcBpRangePercent(c, k / 2 + 1, k % 2 + 1, share.within, share.below);
        if (share.within < 0)
            share = SAbpRangeShare{};
    }
    return 0;
}

int CAbpDataMgr::CalcBpMeasureSuccessPercent()
{
    // A case without readings gets a ratio of 0 here, not "no value".
    if (m_readings.empty()) {
        m_summary.successRatio = 0.0f;
        return 1;
    }
    const auto ok = std::count_if(m_readings.begin(), m_readings.end(), AbpReadingSuccessful);
    m_summary.successRatio = static_cast<float>(ok) / static_cast<float>(m_readings.size());
    return 0;
}

int CAbpDataMgr::CalcRpp()
{
    // The product is formed in 32 bits because it can pass the 16-bit limit of 32767: 180 * 200 =
    // 36000. Unusable readings are multiplied too.
    for (SAbpBpInfo& r : m_readings)
        r.rpp = int32_t{r.sys} * r.heartRate;
    return 0;
}

// Fills the summary from data prepared earlier: the changes from AbpOscilloDiff, the period
// records from CalcStatistics and the readings themselves. Run without those two, it would mix old
// figures with new ones.
int CAbpDataMgr::CalcSummary()
{
    CalcDiffSummary();
    CalcExtremeSummary();
    CalcDescendSummary();
    CalcSysMinusDiaSummary();
    CalcCurveAreSummary();
    CalcLineAndCorrelation();
    CalcPieParams();
    CalcBpMeasureSuccessPercent();
    return 0;
}

// Recomputes the whole case and saves it. Deviations come before the period records that use them,
// and the summary follows both. The return value is that of the save alone; the results of the
// single steps are not passed on.
int CAbpDataMgr::ReCalcAll()
{
    AbpOscilloDiff();
    // The user's ranges survive a recomputation: kept aside, recomputed over the edited readings
    // and put back after the standard records, in their order.
    std::vector<SAbpStdDeviation> userRanges;
    for (const SAbpStdDeviation& d : m_deviations)
        if (d.type == kAbpSdUserRange)
            userRanges.push_back(d);
    CalcDev();
    for (const SAbpStdDeviation& d : userRanges)
        m_deviations.push_back(UserRange(d.start, d.end, std::u16string(d.remark, platform::FieldLength(d.remark, 100))));
    CalcStatistics();
    CalcSummary();
    // Has to precede the save, because the products are stored inside the readings that
    // WriteResult writes out.
    CalcRpp();
    return WriteResult();
}
