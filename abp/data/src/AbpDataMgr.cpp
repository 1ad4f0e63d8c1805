// The ABP data manager: the singleton, its records, the tests of one reading, the histograms,
// the scatter sets and the printed page counts.
#include "AbpContext.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>

#include <algorithm>
#include <cstring>

namespace abpdata {

// A dot counts as the start of an extension only when it lies after the last slash of either kind.
// So "D:/a.b/case" becomes "D:/a.b/case.rep" instead of being cut inside the folder name, while
// "D:/a/case.dat" becomes "D:/a/case.rep". The extension is passed without its dot.
std::string WithExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "." + extension;
    return path.substr(0, dot + 1) + extension;
}

}  // namespace abpdata

std::string CAbpDataMgr::RecorderPathOf(const std::string& dataPath)
{
    return abpdata::WithExtension(dataPath, "rep");
}

CAbpDataMgr* CAbpDataMgr::GetInstance()
{
    // Built on the first call and destroyed at program exit; callers borrow the pointer and must
    // not delete it.
    static CAbpDataMgr manager;
    return &manager;
}

CAbpDataMgr::CAbpDataMgr() = default;
CAbpDataMgr::~CAbpDataMgr() = default;

void CAbpDataMgr::SetClock(std::function<COleDateTime()> clock) { m_clock = std::move(clock); }

// Takes settings and recording fields together, so one computation step works on one consistent
// set. Every call reads them again; a loop over readings should take the context once before it
// starts.
CAbpDataMgr::Context CAbpDataMgr::ReadContext() const
{
    Context c;
    CEnvSingleton* env = CEnvSingleton::Instance();
    env->GetCfgABPAna(c.ana);
    env->GetCfgABPSys(c.sys);
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    // Milliseconds are cut to whole seconds: 30600500 gives 30600, which is 08:30:00.
    c.startSecondOfDay = CVelmoraDateTime::MsOf(record.BeginRecordTime) / 1000;
    c.recordLength = record.TimeLenth;
    return c;
}

// The count is set even when out is null, so a caller can ask for the size alone.
void CAbpDataMgr::GetAbpStatistics(SAbpStatistics* out, int& count) const
{
    count = 12;
    if (out != nullptr)
        std::copy(std::begin(m_statistics), std::end(m_statistics), out);
}

// The pointer leads into the manager's own array, so a later recalculation or ReleaseData changes
// what the caller sees through it.
const SAbpStatistics* CAbpDataMgr::GetAbpStatistics(int& count) const
{
    count = 12;
    return m_statistics;
}

int CAbpDataMgr::OpenCase(const SDiagnosisInfo& info, EAbpCaseFields fields)
{
    // The case must be set first, because reading the recorder file takes its path from the open
    // case and writes into that record.
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    if (fields == kAbpCaseFromRecorder)
        return ReadPatientFromRepFile();
    return 1;
}

void CAbpDataMgr::ReleaseData()
{
    m_readings.clear();
    m_deviations.clear();
    std::fill(std::begin(m_statistics), std::end(m_statistics), SAbpStatistics{});
    m_summary = SAbpSummaryResult{};
}

int CAbpDataMgr::IsNight(int seconds) { return ReadContext().Night(seconds) ? 1 : 0; }

// Only the two time fields matter to the test. With a start at 22:00 (79200 s), hour 3 and minute
// 30 add 12600 s; 91800 modulo 86400 is 5400, so 01:30 is tested.
int CAbpDataMgr::IsNight(short hour, short minute)
{
    SAbpBpInfo r;
    r.hour = hour;
    r.minute = minute;
    return ReadContext().Night(r) ? 1 : 0;
}

// Neither status nor exclusion is checked here, so callers counting readings must filter them
// first. A value equal to the limit counts as above it, and an unknown selector gives 0.
int CAbpDataMgr::IsBpAboveUpLimit(const SAbpBpInfo& reading, int which)
{
    const Context c = ReadContext();
    const bool night = c.Night(reading);
    if (which == 1)
        return reading.sys >= (night ? c.ana.NightTimeSysUpLimit : c.ana.DayTimeSysUpLimit) ? 1 : 0;
    if (which == 2)
        return reading.dia >= (night ? c.ana.NightTimeDiaUpLimit : c.ana.DayTimeDiaUpLimit) ? 1 : 0;
    return 0;
}

// Unlike IsBpAboveUpLimit, these limits do not depend on the time of day, so no context is needed.
int CAbpDataMgr::IsBpAboveUpLimitDiff(const SAbpBpInfo& reading, int which)
{
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    switch (which) {
    case 1: return reading.sys >= a.SysUpLimit ? 1 : 0;
    case 2: return reading.dia >= a.DiaUpLimit ? 1 : 0;
    case 5: return reading.sysChange >= a.SysDiffUpLimit ? 1 : 0;
    case 6: return reading.diaChange >= a.DiaDiffUpLimit ? 1 : 0;
    default: return 0;
    }
}

namespace {

// The histogram bin of a value: below `low` one bin under it, above `high` the top bin,
// between them the value rounded down to a multiple of 10.
int AbpHistoBin(int value, int low, int high)
{
    // With the SYS limits 90 and 200, 85 goes to bin 80, 137 to 130, and both 200 and 205 to 200.
    // The lowest bin therefore gathers everything under the lower limit.
    if (value < low)
        return low - 10;
    if (value > high)
        return high;
    return value / 10 * 10;
}

// Replaces each count by its percentage of `all` and returns the highest percentage.
int AbpHistoPercent(std::map<int, int>& bins, int all)
{
    int top = 0;
    for (auto& [bin, count] : bins) {
        // The product is widened to 64 bits before dividing. The division truncates, so 1 of 3
        // gives 33 and the shares may add up to less than 100. The total must not be zero;
        // GetHistoData returns early for an empty list.
        count = static_cast<int>(int64_t{count} * 100 / all);
        top = std::max(top, count);
    }
    return top;
}

int AbpPages(int count, int rowsPerPage)
{
    // Also keeps a zero row count from reaching the division below.
    if (count <= 0 || rowsPerPage <= 0)
        return 0;
    // Rounds up: 21 rows at 10 per page give 30 / 10 = 3 pages.
    return (count + rowsPerPage - 1) / rowsPerPage;
}

}  // namespace

void CAbpDataMgr::GetHistoData(std::map<int, int>& sysMap, std::map<int, int>& mapMap, std::map<int, int>& diaMap,
                               std::map<int, int>& hrMap, int& sysTop, int& mapTop, int& diaTop, int& hrTop) const
{
    sysMap.clear();
    mapMap.clear();
    diaMap.clear();
    hrMap.clear();
    // Everything is emptied before the early return, so no figures of an earlier case remain.
    sysTop = mapTop = diaTop = hrTop = 0;
    if (m_readings.empty())
        return;
    for (const SAbpBpInfo& r : m_readings) {
        // Pressures and heart rate are tested separately, so a reading with only its rate excluded
        // still enters the three pressure histograms. Bins no reading falls into are absent from
        // the maps.
        if (AbpPressureUsable(r)) {
            ++sysMap[AbpHistoBin(r.sys, 90, 200)];
            ++mapMap[AbpHistoBin(r.map, 70, 180)];
            ++diaMap[AbpHistoBin(r.dia, 60, 170)];
        }
        if (AbpRateUsable(r))
            ++hrMap[AbpHistoBin(r.heartRate, 30, 240)];
    }
    // Failed and excluded readings stay in the denominator, which lowers the percentages
    // accordingly.
    const int all = static_cast<int>(m_readings.size());
    sysTop = AbpHistoPercent(sysMap, all);
    mapTop = AbpHistoPercent(mapMap, all);
    diaTop = AbpHistoPercent(diaMap, all);
    hrTop = AbpHistoPercent(hrMap, all);
}

void CAbpDataMgr::GetPointData(std::vector<SPointData>& sysPairs, std::vector<SPointData>& diaPairs,
                               std::vector<SPointData>& sysDia, std::vector<SPointData>& hrSys,
                               SPointInfoValue& info) const
{
    sysPairs.clear();
    diaPairs.clear();
    sysDia.clear();
    hrSys.clear();
    const SAbpBpInfo* previous = nullptr;
    for (const SAbpBpInfo& r : m_readings) {
        // Points mix pressures and rate, so both must be usable. A skipped reading does not break
        // the chain: its usable neighbours form a pair, and n usable readings give n points but n
        // - 1 pairs.
        if (!AbpReadingWhollyUsable(r))
            continue;
        if (previous != nullptr) {
            sysPairs.push_back({previous->sys, r.sys});
            diaPairs.push_back({previous->dia, r.dia});
        }
        sysDia.push_back({r.sys, r.dia});
        hrSys.push_back({r.heartRate, r.sys});
        previous = &r;
    }
    // These figures are copied, not computed, so the summary, statistics and deviations must be up
    // to date beforehand.
    info.slope = m_summary.slope;
    info.intercept = m_summary.intercept;
    info.correlation = m_summary.correlation;
    // Without a regression there is no index either.
    info.aasi = m_summary.slope == kAbpNoValueF ? kAbpNoValueF : 1.0f - m_summary.slope;
    // Records 0 and 1 are all-day SYS and DIA, by (period - 1) x 4 + (param - 1).
    info.sysMean = m_statistics[0].mean;
    info.diaMean = m_statistics[1].mean;
    info.sysCv = m_statistics[0].cv;
    info.diaCv = m_statistics[1].cv;
    // The first all-day record supplies both deviations; without one, the two fields keep what the
    // caller passed in.
    for (const SAbpStdDeviation& d : m_deviations) {
        if (d.type == kAbpSdAllDay) {
            info.sysSd = static_cast<float>(d.sysSd);
            info.diaSd = static_cast<float>(d.diaSd);
            break;
        }
    }
}

int CAbpDataMgr::GetWaveReportPageCnt(int rowsPerPage, int& count) const
{
    count = static_cast<int>(std::count_if(m_readings.begin(), m_readings.end(),
                                           [](const SAbpBpInfo& r) { return r.printMark != 0; }));
    return AbpPages(count, rowsPerPage);
}

int CAbpDataMgr::GetDiffReportPageCnt(int rowsPerPage, int& count) const
{
    count = static_cast<int>(std::count_if(m_readings.begin(), m_readings.end(), AbpPressureUsable));
    return AbpPages(count, rowsPerPage);
}

int CAbpDataMgr::GetMeasureDataPageCnt(int rowsPerPage, int& count) const
{
    SAbpSystemSetting sys;
    CEnvSingleton::Instance()->GetCfgABPSys(sys);
    // The setting is read on each call, so the row count follows a change without recalculation.
    const bool validOnly = sys.PrintWithoutInvalidRecord != 0;
    count = static_cast<int>(std::count_if(m_readings.begin(), m_readings.end(),
                                           [validOnly](const SAbpBpInfo& r) { return AbpReadingListed(r, validOnly); }));
    return AbpPages(count, rowsPerPage);
}

int CAbpDataMgr::GetStdDevPageCnt(int rowsPerPage, int& count) const
{
    // Standard and user-range records each take one row.
    count = static_cast<int>(m_deviations.size());
    return AbpPages(count, rowsPerPage);
}
