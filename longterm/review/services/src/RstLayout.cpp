// Conversions and field-by-field encoding of the result-file records.
#include <HolterServices/RstLayout.h>

#include <algorithm>

namespace holter_view {

SRstBeat ToRstBeat(const tagDecResult& beat)
{
    SRstBeat r{};
    r.R = beat.R;
    r.RR = beat.RR;
    r.Prematurity = beat.Prematurity;
    r.TemplateType = beat.TemplateType;
    r.SubTemplate = beat.SubTemplate;
    std::copy_n(beat.STLevel, 8, r.STLevelLow);
    std::copy_n(beat.STLevel + 8, 4, r.STLevelHigh);
    r.QT = beat.QT;
    r.QTc = beat.QTc;
    r.QTd = beat.QTd;
    r.Channel = beat.Channel;
    std::copy_n(beat.STSlope, 8, r.STSlopeLow);
    std::copy_n(beat.STSlope + 8, 4, r.STSlopeHigh);
    return r;
}

tagDecResult FromRstBeat(const SRstBeat& r)
{
    tagDecResult beat{};
    beat.R = r.R;
    beat.RR = r.RR;
    beat.Prematurity = r.Prematurity;
    beat.TemplateType = r.TemplateType;
    beat.SubTemplate = r.SubTemplate;
    std::copy_n(r.STLevelLow, 8, beat.STLevel);
    std::copy_n(r.STLevelHigh, 4, beat.STLevel + 8);
    beat.QT = r.QT;
    beat.QTc = r.QTc;
    beat.QTd = r.QTd;
    beat.Channel = r.Channel;
    std::copy_n(r.STSlopeLow, 8, beat.STSlope);
    std::copy_n(r.STSlopeHigh, 4, beat.STSlope + 8);
    return beat;
}

namespace {

void QTToWords(const SHRInfo& m, int32_t* qt)
{
    const int32_t words[9] = {m.MaxQT, m.MinQT, m.MeanQT, m.MaxQTc, m.MinQTc, m.MeanQTc, m.MaxQTd, m.MinQTd, m.MeanQTd};
    std::copy_n(words, 9, qt);
}

void WordsToQT(const int32_t* qt, SHRInfo& m)
{
    m.MaxQT = qt[0];
    m.MinQT = qt[1];
    m.MeanQT = qt[2];
    m.MaxQTc = qt[3];
    m.MinQTc = qt[4];
    m.MeanQTc = qt[5];
    m.MaxQTd = qt[6];
    m.MinQTd = qt[7];
    m.MeanQTd = qt[8];
}

}  // namespace

SRstMinuteHR ToRstMinute(const SHRInfo& m, int32_t index)
{
    SRstMinuteHR r{};
    r.Index = index;
    r.Position = m.Position;
    r.MaxHR = m.MaxHR;
    r.MinHR = m.MinHR;
    r.MeanHR = m.MeanHR;
    r.Beats = m.Beats;
    for (int i = 0; i < kHolterMaxLeads; ++i) {
        r.STLevel[i] = m.STLevel[i];
        r.STSlope[i] = m.STSlope[i];
    }
    QTToWords(m, r.QT);
    return r;
}

SHRInfo FromRstMinute(const SRstMinuteHR& r)
{
    SHRInfo m;
    m.Position = r.Position;
    m.MaxHR = r.MaxHR;
    m.MinHR = r.MinHR;
    m.MeanHR = r.MeanHR;
    m.Beats = r.Beats;
    for (int i = 0; i < kHolterMaxLeads; ++i) {
        m.STLevel[i] = static_cast<int16_t>(r.STLevel[i]);
        m.STSlope[i] = static_cast<int16_t>(r.STSlope[i]);
    }
    WordsToQT(r.QT, m);
    return m;
}

SHRInfo FromRstMinuteV1(const SRstMinuteHRV1& r)
{
    SHRInfo m;
    m.Position = r.Position;
    m.MaxHR = r.MaxHR;
    m.MinHR = r.MinHR;
    m.MeanHR = r.MeanHR;
    m.Beats = r.Beats;
    std::copy_n(r.STLevel, kHolterMaxLeads, m.STLevel);
    WordsToQT(r.QT, m);
    return m;
}

int32_t Hundredths(float value)
{
    // The product is rounded to single precision before the truncation: 0.29f gives 29 here,
    // 28 when taken in double.
    const float scaled = value * 100.0f;
    return static_cast<int32_t>(scaled);
}

// ---- encoding ----

void Put(ByteWriter& o, const SRstSettings& r)
{
    o.I32(r.Channel1);
    o.I32(r.Channel2);
    o.I32(r.QTFormula);
    o.I32(r.SupAhead);
    o.I32(r.RRChange);
    o.F32(r.Arrest);
    o.I32(r.SlowHR);
    o.I32(r.FastHR);
    o.F32(r.LongRRPeriod);
    o.I32(r.RRNum);
    o.I32(r.VTHR);
    o.I32(r.VTHB);
    o.I32(r.AFSensitive);
    o.I32(r.STDown);
    o.I32(r.STUp);
    o.I32(r.MinTime);
    o.I32(r.GapTime);
    o.I32(r.BasePoint);
    o.I32(r.MeasuerPoint);
    o.I32(r.HRVBeginTime);
    o.I32(r.HRVEndTime);
    o.F32(r.HF);
    o.F32(r.LF);
    o.F32(r.VLF);
    o.I32(r.DemethodMode);
    o.I32(r.Rate);
    o.I32(r.ARModeLorder);
    o.I16(r.OpenQbAlys);
    o.Zero(6);
    o.I32(r.PaceTime);
    o.I32(r.RangeBegin);
    o.I32(r.RangeEnd);
    o.I32(r.MaxHrThreshold);
    o.I32(r.QRSSensitive);
    o.I32(r.TSensitive);
    o.I32(r.ApbAutoEdit);
    o.I32(r.JPoint);
    o.Zero(4);
    o.I32(r.BradBeatCnt);
    o.I32(r.TachBeatCnt);
    o.U8(r.HighPassFilter);
    o.U8(r.LowPassFilter);
    o.U8(r.TrapFilter);
    o.Zero(1);
}

void Get(ByteReader& i, SRstSettings& r)
{
    r = SRstSettings{};
    r.Channel1 = i.I32();
    r.Channel2 = i.I32();
    r.QTFormula = i.I32();
    r.SupAhead = i.I32();
    r.RRChange = i.I32();
    r.Arrest = i.F32();
    r.SlowHR = i.I32();
    r.FastHR = i.I32();
    r.LongRRPeriod = i.F32();
    r.RRNum = i.I32();
    r.VTHR = i.I32();
    r.VTHB = i.I32();
    r.AFSensitive = i.I32();
    r.STDown = i.I32();
    r.STUp = i.I32();
    r.MinTime = i.I32();
    r.GapTime = i.I32();
    r.BasePoint = i.I32();
    r.MeasuerPoint = i.I32();
    r.HRVBeginTime = i.I32();
    r.HRVEndTime = i.I32();
    r.HF = i.F32();
    r.LF = i.F32();
    r.VLF = i.F32();
    r.DemethodMode = i.I32();
    r.Rate = i.I32();
    r.ARModeLorder = i.I32();
    r.OpenQbAlys = i.I16();
    i.Skip(6);
    r.PaceTime = i.I32();
    r.RangeBegin = i.I32();
    r.RangeEnd = i.I32();
    r.MaxHrThreshold = i.I32();
    r.QRSSensitive = i.I32();
    r.TSensitive = i.I32();
    r.ApbAutoEdit = i.I32();
    r.JPoint = i.I32();
    i.Skip(4);
    r.BradBeatCnt = i.I32();
    r.TachBeatCnt = i.I32();
    r.HighPassFilter = i.U8();
    r.LowPassFilter = i.U8();
    r.TrapFilter = i.U8();
    i.Skip(1);
}

void Put(ByteWriter& o, const SRstCounts& r)
{
    for (int32_t c : r.C)
        o.I32(c);
}

void Get(ByteReader& i, SRstCounts& r)
{
    for (int32_t& c : r.C)
        c = i.I32();
}

void Put(ByteWriter& o, const SRstBeat& r)
{
    o.I32(r.R);
    o.I32(r.RR);
    o.I32(r.Prematurity);
    o.I32(r.TemplateType);
    o.I32(r.SubTemplate);
    for (int16_t v : r.STLevelLow)
        o.I16(v);
    for (int16_t v : r.STLevelHigh)
        o.I16(v);
    o.I32(r.QT);
    o.I32(r.QTc);
    o.I32(r.QTd);
    o.U8(r.Channel);
    o.Zero(7);
    for (int16_t v : r.STSlopeLow)
        o.I16(v);
    for (int16_t v : r.STSlopeHigh)
        o.I16(v);
    o.Zero(128);
}

void GetShared(ByteReader& i, SRstBeat& r)
{
    r = SRstBeat{};
    r.R = i.I32();
    r.RR = i.I32();
    r.Prematurity = i.I32();
    r.TemplateType = i.I32();
    r.SubTemplate = i.I32();
    for (int16_t& v : r.STLevelLow)
        v = i.I16();
    for (int16_t& v : r.STLevelHigh)
        v = i.I16();
    r.QT = i.I32();
    r.QTc = i.I32();
    r.QTd = i.I32();
}

void Put(ByteWriter& o, const SRstEvent& r)
{
    o.I32(r.Type);
    o.I32(r.Begin);
    o.I32(r.End);
    o.I32(r.Extra);
    o.I16(r.Channel);
    o.I16(r.Origin);
    o.I32(0);
}

void Get(ByteReader& i, SRstEvent& r)
{
    r.Type = i.I32();
    r.Begin = i.I32();
    r.End = i.I32();
    r.Extra = i.I32();
    r.Channel = i.I16();
    r.Origin = i.I16();
    r.Zero20 = i.I32();
}

void Put(ByteWriter& o, const SRstShortEvent& r)
{
    o.I32(r.Type);
    o.I32(r.Begin);
    o.I32(r.End);
    o.I16(r.Channel);
    o.I16(0);
}

void Get(ByteReader& i, SRstShortEvent& r)
{
    r.Type = i.I32();
    r.Begin = i.I32();
    r.End = i.I32();
    r.Channel = i.I16();
    r.Zero14 = i.I16();
}

void Put(ByteWriter& o, const SRstSTEvent& r)
{
    o.I32(r.Type);
    o.I32(r.Begin);
    o.I32(r.End);
    o.I32(r.STLevel);
    o.I32(r.STBurden);
    o.I32(r.STChannel);
    o.I16(r.Channel);
    o.Zero(6);
}

void Get(ByteReader& i, SRstSTEvent& r)
{
    r = SRstSTEvent{};
    r.Type = i.I32();
    r.Begin = i.I32();
    r.End = i.I32();
    r.STLevel = i.I32();
    r.STBurden = i.I32();
    r.STChannel = i.I32();
    r.Channel = i.I16();
    i.Skip(6);
}

void Put(ByteWriter& o, const SRstHREvent& r)
{
    o.I32(r.Type);
    o.I32(r.Begin);
    o.I32(r.End);
    o.I32(r.Channel);
    o.I32(r.Marked);
    o.Zero(12);
}

void Get(ByteReader& i, SRstHREvent& r)
{
    r = SRstHREvent{};
    r.Type = i.I32();
    r.Begin = i.I32();
    r.End = i.I32();
    r.Channel = i.I32();
    r.Marked = i.I32();
    i.Skip(12);
}

void Put(ByteWriter& o, const SRstSegment& r)
{
    o.I32(r.Type);
    o.I32(r.Begin);
    o.I32(r.End);
    o.I32(r.Channel);
    o.I16(r.ExactPosition);
    o.Zero(6);
}

void Get(ByteReader& i, SRstSegment& r)
{
    r = SRstSegment{};
    r.Type = i.I32();
    r.Begin = i.I32();
    r.End = i.I32();
    r.Channel = i.I32();
    r.ExactPosition = i.I16();
    i.Skip(6);
}

void Put(ByteWriter& o, const SRstMinuteHR& r)
{
    o.I32(r.Index);
    o.I32(r.Position);
    o.I32(r.MaxHR);
    o.I32(r.MinHR);
    o.I32(r.MeanHR);
    o.I32(r.Beats);
    for (int32_t v : r.STLevel)
        o.I32(v);
    for (int32_t v : r.QT)
        o.I32(v);
    o.Zero(20);
    for (int32_t v : r.STSlope)
        o.I32(v);
    o.Zero(128);
}

void Get(ByteReader& i, SRstMinuteHR& r)
{
    r = SRstMinuteHR{};
    r.Index = i.I32();
    r.Position = i.I32();
    r.MaxHR = i.I32();
    r.MinHR = i.I32();
    r.MeanHR = i.I32();
    r.Beats = i.I32();
    for (int32_t& v : r.STLevel)
        v = i.I32();
    for (int32_t& v : r.QT)
        v = i.I32();
    i.Skip(20);
    for (int32_t& v : r.STSlope)
        v = i.I32();
    i.Skip(128);
}

void Get(ByteReader& i, SRstMinuteHRV1& r)
{
    r = SRstMinuteHRV1{};
    r.Index = i.I32();
    r.Position = i.I32();
    r.MaxHR = i.I32();
    r.MinHR = i.I32();
    r.MeanHR = i.I32();
    r.Beats = i.I32();
    for (int16_t& v : r.STLevel)
        v = i.I16();
    i.Skip(24);
    for (int32_t& v : r.QT)
        v = i.I32();
    i.Skip(20);
}

void PutNameTable(ByteWriter& o, const std::map<int, std::u16string>& names)
{
    const int n = static_cast<int>(std::min<size_t>(names.size(), kRstNameTextSlots));
    o.I32(n);
    auto it = names.begin();
    for (int k = 0; k < kRstNameKeySlots; ++k, it = (it == names.end() ? it : std::next(it)))
        o.I16(k < n ? static_cast<int16_t>(it->first) : 0);
    it = names.begin();
    for (int k = 0; k < kRstNameTextSlots; ++k) {
        size_t used = 0;
        if (k < n) {
            used = std::min<size_t>(it->second.size(), kRstNameUnits);
            for (size_t u = 0; u < used; ++u)
                o.U16(static_cast<uint16_t>(it->second[u]));
            ++it;
        }
        o.Zero((kRstNameUnits - used) * 2);
    }
}

bool GetNameTable(ByteReader& i, std::map<int, std::u16string>& names)
{
    names.clear();
    const int32_t n = i.I32();
    int16_t keys[kRstNameKeySlots];
    for (int16_t& key : keys)
        key = i.I16();
    if (n < 0 || n > kRstNameTextSlots) {
        i.Skip(static_cast<size_t>(kRstNameTextSlots) * kRstNameUnits * 2);
        return false;
    }
    for (int k = 0; k < kRstNameTextSlots; ++k) {
        std::u16string name;
        bool ended = false;
        for (int u = 0; u < kRstNameUnits; ++u) {
            const char16_t unit = static_cast<char16_t>(i.U16());
            if (unit == 0)
                ended = true;
            if (!ended && k < n)
                name.push_back(unit);
        }
        if (k < n)
            names[keys[k]] = name;
    }
    return !i.Short();
}

}  // namespace holter_view
