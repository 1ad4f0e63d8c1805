// The stored analysis settings of a result file and their comparison with the current ones.
#include <HolterAnalysisDialogs/AnalysisSettingsCheck.h>

#include <HolterServices/RstLayout.h>

#include <HolterBase/EnvSingleton.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace holter_view;

namespace {

// Float settings are compared with this tolerance because a stored value is rebuilt by arithmetic,
// such as a division by 100, and may differ from the current one in the last bits.
constexpr double kFloatTolerance = 0.00001;
// Stands in on the stored side for the J point, which the conversion does not take from the block;
// SameST demands the same value of the current settings.
constexpr int32_t kDefaultJPoint = 100;

bool Near(float a, float b) { return std::fabs(static_cast<double>(a) - static_cast<double>(b)) < kFloatTolerance; }

// Builds a full settings set from the result file's block. Fields that are not read from the block
// get fixed values, so a current setting that differs from such a value counts as a change: with
// BradBeatCnt at 6 the comparison against the fixed 8 fails.
SAnalysisSettingsSet FromBlock(const SRstSettings& s)
{
    SAnalysisSettingsSet out;
    out.ana = SCfgAna{};
    out.ana.Channel1 = static_cast<EWaveType>(s.Channel1);
    out.ana.Channel2 = static_cast<EWaveType>(s.Channel2);
    out.ana.QTFormula = 0;
    out.ana.BeginSample = -1;
    out.ana.EndSample = -1;
    out.ana.MaxHrThreshold = 300;
    out.ana.QRSSensitive = 1;
    out.ana.TSensitive = 1;
    out.ana.ApbAutoEdit = 0;

    SCfgArrhythmia& a = out.arrhythmia;
    a.SupAhead = s.SupAhead;
    a.RRChange = s.RRChange;
    a.Arrest = s.Arrest;
    a.SlowHR = s.SlowHR;
    a.FastHR = s.FastHR;
    a.LongRRPeriod = s.LongRRPeriod;
    a.RRNum = s.RRNum;
    a.VTHR = s.VTHR;
    a.VTHB = s.VTHB;
    a.AFSensitive = s.AFSensitive;
    a.BradBeatCnt = 8;
    a.TachBeatCnt = 8;
    a.ExtraFlag = 1;

    SCfgST& st = out.st;
    // The ST limits are stored as hundredths: -10 becomes -0.1. The division is done in double and
    // then narrowed, hence the tolerant comparison later.
    st.Down = static_cast<float>(s.STDown / 100.0);
    st.Up = static_cast<float>(s.STUp / 100.0);
    st.MinTime = s.MinTime;
    st.GapTime = s.GapTime;
    st.BasePoint = s.BasePoint;
    st.MeasuerPoint = s.MeasuerPoint;
    st.ThirdPoint = kDefaultJPoint;

    SCfgHRV& h = out.hrv;
    h.BeginTime = s.HRVBeginTime;
    h.EndTime = s.HRVEndTime;
    h.HF = s.HF;
    h.LF = s.LF;
    h.VLF = s.VLF;
    h.DemethodMode = s.DemethodMode;
    h.Rate = s.Rate;
    h.ARModeLorder = s.ARModeLorder;

    out.pace.Time = s.PaceTime;
    out.pace.OpenQbAlys = s.OpenQbAlys;
    return out;
}

bool SameArrhythmia(const SCfgArrhythmia& a, const SCfgArrhythmia& b)
{
    return a.SupAhead == b.SupAhead && a.RRChange == b.RRChange && Near(a.Arrest, b.Arrest) && a.SlowHR == b.SlowHR &&
           a.FastHR == b.FastHR && a.BradBeatCnt == b.BradBeatCnt && a.TachBeatCnt == b.TachBeatCnt &&
           Near(a.LongRRPeriod, b.LongRRPeriod) && a.RRNum == b.RRNum && a.VTHR == b.VTHR && a.VTHB == b.VTHB &&
           a.AFSensitive == b.AFSensitive && a.ExtraFlag == b.ExtraFlag;
}

// Not symmetric: the J point is tested on the current side only, since FromBlock gives the stored
// side the default itself. The arguments must therefore not be swapped.
bool SameST(const SCfgST& stored, const SCfgST& current)
{
    return Near(stored.Down, current.Down) && Near(stored.Up, current.Up) && stored.MinTime == current.MinTime &&
           stored.GapTime == current.GapTime && stored.BasePoint == current.BasePoint &&
           stored.MeasuerPoint == current.MeasuerPoint && current.ThirdPoint == kDefaultJPoint;
}

bool SameHRV(const SCfgHRV& a, const SCfgHRV& b)
{
    return a.BeginTime == b.BeginTime && a.EndTime == b.EndTime && Near(a.HF, b.HF) && Near(a.LF, b.LF) &&
           Near(a.VLF, b.VLF) && a.DemethodMode == b.DemethodMode && a.Rate == b.Rate &&
           a.ARModeLorder == b.ARModeLorder;
}

}  // namespace

// Returns false when the file cannot be opened or ends before the settings block does; `out` is
// assigned only after a complete read, so the caller's set is untouched on failure.
bool ReadStoredAnalysisSettings(const std::string& rstPath, SAnalysisSettingsSet& out)
{
    std::ifstream in(rstPath, std::ios::binary);
    if (!in)
        return false;
    // One read covers everything from the start of the file to the end of the block, so a single
    // byte count proves that the whole block is there.
    std::vector<uint8_t> bytes(kRstSettingsOffset + sizeof(SRstSettings));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size()))
        return false;
    ByteReader reader(bytes.data() + kRstSettingsOffset, sizeof(SRstSettings));
    SRstSettings block{};
    Get(reader, block);
    out = FromBlock(block);
    return true;
}

SAnalysisSettingsSet CurrentAnalysisSettings()
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    SAnalysisSettingsSet now;
    env->GetCfgAna(now.ana);
    env->GetCfgArrhythmia(now.arrhythmia);
    env->GetCfgST(now.st);
    env->GetCfgHRV(now.hrv);
    env->GetCfgPace(now.pace);
    return now;
}

bool AnalysisSettingsUnchanged(const SAnalysisSettingsSet& stored, const SAnalysisSettingsSet& current)
{
    return stored.ana == current.ana && SameArrhythmia(stored.arrhythmia, current.arrhythmia) &&
           SameST(stored.st, current.st) && SameHRV(stored.hrv, current.hrv) && stored.pace == current.pace;
}

std::string ResultFilePath(const SRecordInfo& record)
{
    return record.RstFilePath.empty() ? record.DataFilePath + "Rst" : record.RstFilePath;
}

std::string OriginalResultFilePath(const SRecordInfo& record)
{
    return record.RstOrgFilePath.empty() ? record.DataFilePath + "RstOrg" : record.RstOrgFilePath;
}

// Copies into "<target>.copy" first and renames it over the target only when the copy is complete,
// so a failed read or write leaves the old target in place.
bool ReplaceFileByCopy(const std::string& source, const std::string& target)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    const std::string temp = target + ".copy";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        char block[1024];
        // The last, partial block makes read() fail but still leaves a count, so the second test
        // is what gets it written: 2500 bytes go out as 1024, 1024 and 452.
        while (in.read(block, sizeof block) || in.gcount() > 0) {
            out.write(block, in.gcount());
            if (!out)
                break;
        }
        // Flushing here brings buffered write errors to light before the stream is tested; without
        // it a full disk could go unnoticed until after the check.
        out.flush();
        if (!out || in.bad()) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code error;
    // The inner scope has ended, so the output stream is closed before its file is renamed.
    std::filesystem::rename(temp, target, error);
    if (error) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
