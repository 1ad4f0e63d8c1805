// Result files holding just a settings block, for the analysis command's tests.
#pragma once

#include "AnalysisDialogsSupport.h"
#include <HolterServices/RstLayout.h>

#include <HolterAnalysisDialogs/AnalysisSettingsCheck.h>

#include <string>
#include <vector>

namespace analysistest {

// A version-2 result file whose settings block holds `s` (ST thresholds in hundredths) and
// some result bytes after the header, so that copies can be told apart by `tag`.
inline std::string RstWithSettings(const SAnalysisSettingsSet& s, char tag = 'A')
{
    using namespace holter_view;
    SRstSettings r{};
    r.Channel1 = s.ana.Channel1;
    r.Channel2 = s.ana.Channel2;
    r.QTFormula = s.ana.QTFormula;
    r.SupAhead = s.arrhythmia.SupAhead;
    r.RRChange = s.arrhythmia.RRChange;
    r.Arrest = s.arrhythmia.Arrest;
    r.SlowHR = s.arrhythmia.SlowHR;
    r.FastHR = s.arrhythmia.FastHR;
    r.LongRRPeriod = s.arrhythmia.LongRRPeriod;
    r.RRNum = s.arrhythmia.RRNum;
    r.VTHR = s.arrhythmia.VTHR;
    r.VTHB = s.arrhythmia.VTHB;
    r.AFSensitive = s.arrhythmia.AFSensitive;
    r.STDown = Hundredths(s.st.Down);
    r.STUp = Hundredths(s.st.Up);
    r.MinTime = s.st.MinTime;
    r.GapTime = s.st.GapTime;
    r.BasePoint = s.st.BasePoint;
    r.MeasuerPoint = s.st.MeasuerPoint;
    r.HRVBeginTime = s.hrv.BeginTime;
    r.HRVEndTime = s.hrv.EndTime;
    r.HF = s.hrv.HF;
    r.LF = s.hrv.LF;
    r.VLF = s.hrv.VLF;
    r.DemethodMode = s.hrv.DemethodMode;
    r.Rate = s.hrv.Rate;
    r.ARModeLorder = s.hrv.ARModeLorder;
    r.OpenQbAlys = s.pace.OpenQbAlys;
    r.PaceTime = s.pace.Time;
    r.RangeBegin = s.ana.BeginSample;
    r.RangeEnd = s.ana.EndSample;
    r.MaxHrThreshold = s.ana.MaxHrThreshold;
    r.QRSSensitive = s.ana.QRSSensitive;
    r.TSensitive = s.ana.TSensitive;
    r.ApbAutoEdit = s.ana.ApbAutoEdit;
    r.JPoint = s.st.ThirdPoint;
    r.BradBeatCnt = s.arrhythmia.BradBeatCnt;
    r.TachBeatCnt = s.arrhythmia.TachBeatCnt;
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.I16(kRstVersionCurrent);
    Put(out, r);
    out.Zero(kRstRecordsOffset - bytes.size());
    std::string file(bytes.begin(), bytes.end());
    file += std::string(3000, tag);  // more than two copy blocks
    return file;
}

// The stored depression threshold (hundredths) of a result file.
inline int32_t StoredSTDown(const std::filesystem::path& file)
{
    const std::string bytes = ReadFile(file);
    const size_t at = holter_view::kRstSettingsOffset + offsetof(holter_view::SRstSettings, STDown);
    if (bytes.size() < at + 4)
        return 0;
    return static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8) |
                                (static_cast<uint8_t>(bytes[at + 2]) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24));
}

}  // namespace analysistest
