// Reading the result file of the current day (the current version and the two older ones)
// into the engine's containers and the settings.
//
// The whole file is read once and every block is checked against its real length before any
// container changes: the counts must be non-negative, the blocks they announce must lie inside
// the file, and each name table must state 0 to 200 entries. A file that fails a check, or
// holds no results, leaves the containers empty.
#include <HolterServices/RstLayout.h>
#include "ServiceImpl.h"

#include <CaseRecords.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterTemplateStatistics.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <platform/Text.h>

#include <filesystem>
#include <limits>

using namespace holter_view;

namespace {

// What differs between the three versions.
struct VersionRules {
    // Compared with the first two bytes of the file, which say how the rest is laid out.
    int16_t version;
    // The distance from one beat to the next. A wrong value here would misread every beat after
    // the first and shift all later blocks.
    size_t beatBytes;
    size_t minuteBytes;
    bool hasTail;       // TIB hours, hours, summary and name tables (current version)
    bool hasTibV0;      // 26 short TIB hours after the minutes (version 0)
    bool origins;       // the event origin chooses the list (not in version 0)
    bool channels;      // the event channel fields are read (not in version 0)
};

// The ReadRstVersion... methods pick their row by index, so the order of the rows matters as much
// as their contents.
constexpr VersionRules kRules[] = {
    {kRstVersion0, kRstBeatV1Bytes, sizeof(SRstMinuteHRV1), false, true, false, false},
    {kRstVersion1, kRstBeatV1Bytes, sizeof(SRstMinuteHRV1), false, false, true, true},
    {kRstVersionCurrent, sizeof(SRstBeat), sizeof(SRstMinuteHR), true, false, true, true},
};

// The blocks of one file, as offsets into its bytes, computed and checked before reading.
struct Layout {
    SRstSettings settings{};
    SRstCounts counts{};
    // Stays 0 for a block the version does not have, so an offset is meaningful only where
    // CountedInVersion holds.
    size_t block[kRstCountFields] = {};  // offset of each counted block
    size_t tibV0 = 0;
    size_t overview = 0;
    // The two custom name tables, template names first and event names second, as ReadTail uses
    // them.
    size_t names[2] = {};
};

// Only beats (0) and minutes (10) change size between versions; the other blocks take theirs from
// the common table. ComputeLayout, BlockReader and DivideRstPositions all go through here, so they
// agree on where records lie.
size_t RecordBytes(const VersionRules& rules, int field)
{
    if (field == 0)
        return rules.beatBytes;
    if (field == 10)
        return rules.minuteBytes;
    return kRstRecordBytes[field];
}

// The older versions have blocks for counts 0 to 10 only. Count words beyond those are neither
// checked nor given an offset for them.
bool CountedInVersion(const VersionRules& rules, int field)
{
    return rules.hasTail || field <= 10;
}

// The offset must lie inside `bytes`, since the subtraction would wrap around otherwise.
// ComputeLayout calls this after its length check, and WordEditor checks the offset itself.
int32_t PeekI32(const std::vector<uint8_t>& bytes, size_t offset)
{
    ByteReader in(bytes.data() + offset, bytes.size() - offset);
    return in.I32();
}

// False when the file is too short for its header or its counts, or a name table is broken.
bool ComputeLayout(const std::vector<uint8_t>& bytes, const VersionRules& rules, Layout& layout)
{
    // Settings and counts sit at fixed offsets ahead of the records, so this one test must come
    // before both reads.
    if (bytes.size() < kRstRecordsOffset)
        return false;
    ByteReader settings(bytes.data() + kRstSettingsOffset, sizeof(SRstSettings));
    Get(settings, layout.settings);
    ByteReader counts(bytes.data() + kRstCountsOffset, sizeof(SRstCounts));
    Get(counts, layout.counts);
    uint64_t offset = kRstRecordsOffset;
    for (int i = 0; i < kRstCountFields; ++i) {
        if (!CountedInVersion(rules, i))
            continue;
        // A negative count would turn into a huge unsigned number in the multiplication below, and
        // the loops that read the records would not match the block size.
        if (layout.counts.C[i] < 0)
            return false;
        layout.block[i] = static_cast<size_t>(offset);
        // Added up in 64 bits, so that large counts can't wrap around and pass the length check.
        // With 2,000,000,000 records of 100 bytes the block alone takes 200,000,000,000 bytes, far
        // beyond 32 bits.
        offset += static_cast<uint64_t>(layout.counts.C[i]) * RecordBytes(rules, i);
    }
    if (rules.hasTibV0) {
        layout.tibV0 = static_cast<size_t>(offset);
        // Version 0 stores no count for these hours; their number is fixed.
        offset += kRstV0TibRecords * kRstTibV0Bytes;
    }
    if (rules.hasTail) {
        layout.overview = static_cast<size_t>(offset);
        layout.names[0] = layout.overview + sizeof(SOverViewInfo);
        layout.names[1] = layout.names[0] + sizeof(SRstNameTable);
        offset += kRstTailBytes;
    }
    // From here on every block is known to lie inside the file, and the readers further down rely
    // on it. Bytes left over after the last block are accepted.
    if (offset > bytes.size())
        return false;
    if (rules.hasTail) {
        for (size_t table : layout.names) {
            // Has to follow the length check, because only then is the table's offset known to be
            // inside the file.
            const int32_t n = PeekI32(bytes, table);
            if (n < 0 || n > kRstNameTextSlots)
                return false;
        }
    }
    // Only a true result makes the layout usable; after false it may be partly filled.
    return true;
}

// The count sum that decides whether the file holds results.
int64_t ResultSum(const VersionRules& rules, const SRstCounts& counts)
{
    // Summed in 64 bits because several large 32-bit counts could overflow an int32_t.
    int64_t sum = 0;
    for (int i = 0; i < kRstCountFields; ++i) {
        // Count 8, the diary entries, is left out for every version, and the current one leaves
        // out its TIB hours (11) too. A current file whose only records are 3 diary entries thus
        // sums to 0 and is treated as holding no results.
        const bool counted = rules.version == kRstVersionCurrent ? (i != 8 && i != 11)
                             : rules.version == kRstVersion1   ? i != 8
                                                               : (i != 8 && i <= 10);
        if (counted)
            sum += counts.C[i];
    }
    return sum;
}

// Each settings group is built on the defaults of its own struct and then handed over as a whole,
// so a field not assigned here goes back to its default instead of keeping the previous value.
// ReadVersionUnguarded calls this before it looks at the result sum, so the settings take effect
// even when the file holds no results.
void ApplySettings(const SRstSettings& s, const VersionRules& rules)
{
    CEnvSingleton* env = CEnvSingleton::Instance();
    const bool current = rules.version == kRstVersionCurrent;
    SCfgAna ana;  // the older versions keep the record defaults beyond the first three fields
    ana.Channel1 = static_cast<EWaveType>(s.Channel1);
    ana.Channel2 = static_cast<EWaveType>(s.Channel2);
    ana.QTFormula = s.QTFormula;
    if (current) {
        ana.BeginSample = s.RangeBegin;
        ana.EndSample = s.RangeEnd;
        ana.MaxHrThreshold = s.MaxHrThreshold;
        ana.QRSSensitive = s.QRSSensitive;
        ana.TSensitive = s.TSensitive;
        ana.ApbAutoEdit = s.ApbAutoEdit;
    }
    env->SetCfgAna(ana);
    if (current) {
        // Shows the analysed leads. The second is added only if it differs, so a case analysed on
        // one lead does not list it twice. For the older versions the shown leads stay as they
        // are.
        std::vector<EWaveType> leads{ana.Channel1};
        if (ana.Channel2 != ana.Channel1)
            leads.push_back(ana.Channel2);
        (void)env->SetShowLead(leads);
    }

    SCfgArrhythmia arr;
    arr.SupAhead = s.SupAhead;
    arr.RRChange = s.RRChange;
    arr.Arrest = s.Arrest;
    arr.SlowHR = s.SlowHR;
    arr.FastHR = s.FastHR;
    arr.LongRRPeriod = s.LongRRPeriod;
    arr.RRNum = s.RRNum;
    arr.VTHR = s.VTHR;
    arr.VTHB = s.VTHB;
    arr.AFSensitive = s.AFSensitive;
    // The older versions do not take these two counts from the file and use 8 beats for both.
    arr.BradBeatCnt = current ? s.BradBeatCnt : 8;
    arr.TachBeatCnt = current ? s.TachBeatCnt : 8;
    arr.ExtraFlag = 1;
    env->SetCfgArrhythmia(arr);

    SCfgST st;
    // The file holds hundredths, so a stored 5 becomes 0.05. Dividing by 100.0 rather than 100
    // keeps the fraction.
    st.Down = static_cast<float>(s.STDown / 100.0);
    st.Up = static_cast<float>(s.STUp / 100.0);
    st.MinTime = s.MinTime;
    st.GapTime = s.GapTime;
    st.BasePoint = s.BasePoint;
    st.MeasuerPoint = s.MeasuerPoint;
    st.ThirdPoint = 100;  // the stored J point is not taken back
    env->SetCfgST(st);

    SCfgHRV hrv;
    hrv.BeginTime = s.HRVBeginTime;
    hrv.EndTime = s.HRVEndTime;
    hrv.HF = s.HF;
    hrv.LF = s.LF;
    hrv.VLF = s.VLF;
    hrv.DemethodMode = s.DemethodMode;
    hrv.Rate = s.Rate;
    hrv.ARModeLorder = s.ARModeLorder;
    env->SetCfgHRV(hrv);

    SCfgPace pace;
    pace.Time = s.PaceTime;
    pace.OpenQbAlys = s.OpenQbAlys;
    env->SetCfgPace(pace);
}

// Fills the four members the event types have in common. The channel goes into the member called
// HeartRate, so code that wants an event's channel must look there.
template <typename E>
E ToEvent(int32_t type, int32_t begin, int32_t end, int32_t channel)
{
    E e;
    e.Type = type;
    e.Begin = begin;
    e.End = end;
    e.HeartRate = channel;
    return e;
}

template <typename V>
void AppendTo(CHolterMapData<CHolterVectorData<V>>& map, int key, const V& value)
{
    // The value is added through the pointer that FindKey returns, so it lands in the list held by
    // the map. After AddKey the key has to be looked up again, as the list passed in was only a
    // temporary.
    CHolterVectorData<V>* list = nullptr;
    if (!map.FindKey(key, &list)) {
        map.AddKey(key, CHolterVectorData<V>());
        map.FindKey(key, &list);
    }
    list->Add(value);
}

// Swaps the extension: "case.dat" gives "case.QRS". A path without a dot gives an empty string,
// which ReadBeats takes to mean there is no such file.
std::string BeatTempFile(const std::string& dataFilePath)
{
    const size_t dot = dataFilePath.rfind('.');
    return dot == std::string::npos ? std::string() : dataFilePath.substr(0, dot + 1) + "QRS";
}

void ReadBeats(CHolterRstFileReadAndWrite::Impl& d, const std::vector<uint8_t>& bytes, const Layout& layout,
               const VersionRules& rules, ProgressCount& progress)
{
    const int32_t count = layout.counts.C[0];
    const std::string temp = BeatTempFile(d.dataFilePath);
    std::error_code error;
    if (!temp.empty() && std::filesystem::is_regular_file(temp, error)) {
        // Beats saved while editing win over the saved ones.
        CHolterDataGetSingleton::GetInstance()->ReadQRSFromTempFile(temp);
        // The stored beats are skipped, yet their whole count is added, so the progress ends where
        // it would have after reading them one by one.
        progress.Add(count);
        return;
    }
    CHolterGlobalParamSingleton* param = CHolterGlobalParamSingleton::GetInstance();
    for (int32_t i = 0; i < count; ++i) {
        // Each beat gets a reader of its own, placed by index. What a version leaves unread at the
        // end of a record therefore can't shift the next one.
        ByteReader record(bytes.data() + layout.block[0] + static_cast<size_t>(i) * rules.beatBytes, rules.beatBytes);
        SRstBeat stored;
        GetShared(record, stored);
        if (rules.version == kRstVersionCurrent) {
            // Continues where GetShared stopped, at byte 56: one byte of channel and 7 blank bytes
            // lead to byte 64, where the slopes begin. This must follow the SRstBeat field list.
            stored.Channel = record.U8();
            record.Skip(7);
            for (int16_t& v : stored.STSlopeLow)
                v = record.I16();
            for (int16_t& v : stored.STSlopeHigh)
                v = record.I16();
        } else if (rules.version == kRstVersion1) {
            // Version 1 holds another numbering of the template types, which is translated here,
            // and its beats take the first analysis channel from the settings. Version 0 gets
            // neither step: its channel stays 0, and ReadBlocks runs the template statistics once
            // the beats are in.
            stored.TemplateType = param->GetTemplateFromAlg(stored.TemplateType);
            stored.Channel = static_cast<uint8_t>(layout.settings.Channel1 & 0xFF);
        }
        const tagDecResult beat = FromRstBeat(stored);
        // Beats are keyed by their R position, the same value DivideRstPositions rescales as a
        // position.
        d.beats->AddKey(beat.R, beat);
        progress.Add(1);
    }
}

void ReadEvents(CHolterRstFileReadAndWrite::Impl& d, ByteReader& in, int32_t count, const VersionRules& rules,
                ProgressCount& progress)
{
    for (int32_t i = 0; i < count; ++i) {
        SRstEvent r;
        Get(in, r);
        const int32_t channel = rules.channels ? r.Channel : 0;
        // Events the user deleted or added go to lists of their own, and any other origin falls
        // through to the normal list. Version 0 has no usable origin, so all its events end up
        // there.
        if (rules.origins && r.Origin == RST_ORIGIN_USER_DELETED) {
            AppendTo(*d.userDeleted, r.Type, ToEvent<SEvent>(r.Type, r.Begin, r.End, channel));
        } else if (rules.origins && r.Origin == RST_ORIGIN_USER_ADDED) {
            AppendTo(*d.userAdded, r.Type, ToEvent<SEvent>(r.Type, r.Begin, r.End, channel));
        } else {
            SPVCEvent e = ToEvent<SPVCEvent>(r.Type, r.Begin, r.End, channel);
            // Only the normal list keeps Extra; the two user lists hold plain SEvent records
            // without it.
            e.Extra = r.Extra;
            AppendTo(*d.events, r.Type, e);
        }
        progress.Add(1);
    }
}


template <typename E>
void ReadShortEvents(ByteReader& in, int32_t count, bool channels, CHolterMapData<E>& map, ProgressCount& progress)
{
    for (int32_t i = 0; i < count; ++i) {
        SRstShortEvent r;
        Get(in, r);
        // Keyed by the start position. The map is not cleared here, so the caller has to empty it
        // first, as ReadBlocks does for AF, pacing and diary events.
        map.AddKey(r.Begin, ToEvent<E>(r.Type, r.Begin, r.End, channels ? r.Channel : 0));
        progress.Add(1);
    }
}

void ReadSTEvents(CHolterRstFileReadAndWrite::Impl& d, ByteReader& in, int32_t count, bool channels,
                  ProgressCount& progress)
{
    for (int32_t i = 0; i < count; ++i) {
        SRstSTEvent r;
        Get(in, r);
        // Two different channels are involved. The record's general Channel goes through ToEvent
        // into HeartRate, while STChannel becomes e.Channel and also selects the inner map.
        SSTEvent e = ToEvent<SSTEvent>(r.Type, r.Begin, r.End, channels ? r.Channel : 0);
        e.STLevel = r.STLevel;
        e.STBurden = r.STBurden;
        e.Channel = r.STChannel;
        CHolterMapData<SSTEvent>* inner = nullptr;
        // ST events are stored two levels deep, by ST channel and then by start position. The
        // inner map is created at the first event of its channel and looked up again, so that the
        // add below reaches the stored map.
        if (!d.stEvents->FindKey(r.STChannel, &inner)) {
            d.stEvents->AddKey(r.STChannel, CHolterMapData<SSTEvent>());
            d.stEvents->FindKey(r.STChannel, &inner);
        }
        inner->AddKey(r.Begin, e);
        progress.Add(1);
    }
}

void ReadHREvents(ByteReader& in, int32_t count, bool channels, CHolterVectorData<SHREvent>& list,
                  ProgressCount& progress)
{
    // Unlike the other event readers this one empties its target itself, so ReadBlocks does not do
    // it for the fastest and slowest lists.
    list.Clear();
    for (int32_t i = 0; i < count; ++i) {
        SRstHREvent r;
        Get(in, r);
        SHREvent e = ToEvent<SHREvent>(r.Type, r.Begin, r.End, channels ? r.Channel : 0);
        e.Marked = r.Marked;
        list.Add(e);
    }
    progress.Add(count);
}

void ReadSegments(CHolterRstFileReadAndWrite::Impl& d, ByteReader& in, int32_t count, bool channels,
                  ProgressCount& progress)
{
    for (int32_t i = 0; i < count; ++i) {
        SRstSegment r;
        Get(in, r);
        SSegment s;  // empty text and the layout defaults
        s.Type = r.Type;
        s.Begin = r.Begin;
        s.End = r.End;
        s.HeartRate = channels ? r.Channel : 0;
        s.ExactPosition = r.ExactPosition;
        // Strips are grouped by type and keep their file order within a type.
        AppendTo(*d.segments, r.Type, s);
        progress.Add(1);
    }
}

void ReadMinutes(CHolterRstFileReadAndWrite::Impl& d, ByteReader& in, int32_t count, const VersionRules& rules,
                 ProgressCount& progress)
{
    for (int32_t i = 0; i < count; ++i) {
        // The two minute records differ in size and fields, so the version must pick the struct.
        // It has to agree with the minuteBytes that positioned the block, or the reader would
        // drift from one record to the next.
        if (rules.version == kRstVersionCurrent) {
            SRstMinuteHR r;
            Get(in, r);
            d.minutes->Add(FromRstMinute(r));
        } else {
            SRstMinuteHRV1 r;
            Get(in, r);
            d.minutes->Add(FromRstMinuteV1(r));
        }
        progress.Add(1);
    }
}

// The setter is passed as a member pointer, so the template and event tables share this code.
// Names are UTF-16 in the file and UTF-8 in the environment, and the whole map is handed over at
// once, even when it is empty.
void ReadNames(ByteReader& in, void (CEnvSingleton::*apply)(const CEnvSingleton::NameMap&))
{
    std::map<int, std::u16string> table;
    GetNameTable(in, table);  // the entry count was checked with the layout
    CEnvSingleton::NameMap names;
    for (const auto& [key, name] : table)
        names[key] = platform::Utf16ToUtf8(name);
    (CEnvSingleton::Instance()->*apply)(names);
}

// A reader over one counted block of a checked layout.
ByteReader BlockReader(const std::vector<uint8_t>& bytes, const Layout& layout, const VersionRules& rules, int field)
{
    // Meant only for blocks the version counts. For those, ComputeLayout has already shown that
    // this range lies within `bytes`.
    return ByteReader(bytes.data() + layout.block[field],
                      static_cast<size_t>(layout.counts.C[field]) * RecordBytes(rules, field));
}

// What follows the minutes: the short TIB hours of version 0, or the TIB hours, hours, summary
// and custom names of the current version.
void ReadTail(CHolterRstFileReadAndWrite::Impl& d, const std::vector<uint8_t>& bytes, const Layout& layout,
              const VersionRules& rules, ProgressCount& progress)
{
    const SRstCounts& c = layout.counts;
    const auto block = [&](int field) { return BlockReader(bytes, layout, rules, field); };
    if (rules.hasTibV0) {
        d.tibHours->Clear();
        ByteReader tib(bytes.data() + layout.tibV0, kRstV0TibRecords * kRstTibV0Bytes);
        for (int i = 0; i < kRstV0TibRecords; ++i) {
            STIBHourInfo hour;
            // A version 0 hour supplies only its burdens; the other members stay as STIBHourInfo
            // constructs them.
            for (int32_t& burden : hour.Burden)
                burden = tib.I32();
            d.tibHours->Add(hour);
        }
        // Pace positions are fetched through the data manager, and only when the patient's pace
        // switch is on. ReadBlocks has emptied the list by then.
        if (CPatientManager::GetPatientInInstance()->GetPaceSwitch() != 0)
            CHolterDataManager::GetInstance()->ReadPacePos();
        else
            d.pacePositions->Clear();
    }
    if (!rules.hasTail)
        return;
    d.tibHours->Clear();
    ByteReader tib = block(11);
    for (int32_t i = 0; i < c.C[11]; ++i) {
        // A slot in the file is wider than the struct, so the rest has to be skipped for the next
        // read to start on a slot boundary. The hours below follow the same pattern.
        d.tibHours->Add(GetWhole<STIBHourInfo>(tib));
        tib.Skip(kRstTibSlotBytes - sizeof(STIBHourInfo));
        progress.Add(1);
    }
    d.hours->Clear();
    ByteReader hours = block(12);
    for (int32_t i = 0; i < c.C[12]; ++i) {
        d.hours->Add(GetWhole<SHourHRInfo>(hours));
        hours.Skip(kRstHourSlotBytes - sizeof(SHourHRInfo));
    }
    ByteReader overview(bytes.data() + layout.overview, sizeof(SOverViewInfo));
    *d.overview = GetWhole<SOverViewInfo>(overview);
    ByteReader templates(bytes.data() + layout.names[0], sizeof(SRstNameTable));
    ReadNames(templates, &CEnvSingleton::SetUserDefCustomTemplate);
    ByteReader eventNames(bytes.data() + layout.names[1], sizeof(SRstNameTable));
    ReadNames(eventNames, &CEnvSingleton::SetUserDefCustomEvent);
}

// Fills the containers from a checked layout.
void ReadBlocks(CHolterRstFileReadAndWrite::Impl& d, const std::vector<uint8_t>& bytes, const Layout& layout,
                const VersionRules& rules, int64_t sum)
{
    const SRstCounts& c = layout.counts;
    const auto block = [&](int field) { return BlockReader(bytes, layout, rules, field); };
    const bool current = rules.version == kRstVersionCurrent;
    // Progress: P = int(S x 1.3) steps, the first 20 % for reading the file.
    ProgressCount progress{d, static_cast<int64_t>(static_cast<double>(sum) * 1.3), !current};
    // With a sum of 1000 the total is 1300 steps: this sets 130, the mark after clearing sets 260,
    // and the records then count up from there, mostly one step each.
    progress.Set(static_cast<int64_t>(static_cast<double>(progress.total) * 0.1));

    // Clearing is put off until the layout has passed its checks and the sum is known to be
    // non-zero. From here to the end of ReadTail the containers are only partly filled, and
    // ReadVersion empties them if something throws.
    d.beats->Clear();
    d.events->Clear();
    d.stEvents->Clear();
    if (rules.origins) {
        d.userDeleted->Clear();
        d.userAdded->Clear();
    }
    d.paceEvents->Clear();
    d.pacePositions->Clear();
    d.hrt->Clear();
    progress.Set(static_cast<int64_t>(static_cast<double>(progress.total) * 0.2));
    ReadBeats(d, bytes, layout, rules, progress);
    if (rules.version == kRstVersion0) {
        // Needs the beats in place, so it runs after ReadBeats, and it does so whether they came
        // from the result file or from the temporary one.
        CHolterTemplateStatistics statistics;
        statistics.InitParam();
        statistics.TemplateClasssify();
    }
    ByteReader events = block(1);
    ReadEvents(d, events, c.C[1], rules, progress);
    d.afEvents->Clear();
    ByteReader af = block(2);
    ReadShortEvents(af, c.C[2], rules.channels, *d.afEvents, progress);
    ByteReader pace = block(3);
    ReadShortEvents(pace, c.C[3], rules.channels, *d.paceEvents, progress);
    ByteReader st = block(4);
    ReadSTEvents(d, st, c.C[4], rules.channels, progress);
    ByteReader hrt = block(5);
    for (int32_t i = 0; i < c.C[5]; ++i) {
        // Copied as a whole struct rather than through a field list, so the layout of SHRTResult
        // in memory is part of the file format.
        const SHRTResult r = GetWhole<SHRTResult>(hrt);
        d.hrt->AddKey(r.R, r);
        progress.Add(1);
    }
    ByteReader fastest = block(6);
    ReadHREvents(fastest, c.C[6], rules.channels, *d.fastest, progress);
    ByteReader slowest = block(7);
    ReadHREvents(slowest, c.C[7], rules.channels, *d.slowest, progress);
    d.patientEvents->Clear();
    ByteReader diary = block(8);
    ReadShortEvents(diary, c.C[8], rules.channels, *d.patientEvents, progress);
    d.segments->Clear();
    ByteReader segments = block(9);
    ReadSegments(d, segments, c.C[9], rules.channels, progress);
    d.minutes->Clear();
    ByteReader minutes = block(10);
    ReadMinutes(d, minutes, c.C[10], rules, progress);
    // The last step, covering everything that is specific to version 0 or to the current version.
    ReadTail(d, bytes, layout, rules, progress);
}

// The whole file, or false when it cannot be read whole (or exceeds what one read takes).
bool LoadFile(CHolterRecordingBase* file, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (file == nullptr)
        return false;
    const uint64_t length = file->GetLength();
    // Read takes a 32-bit length, so a larger file is refused rather than read in part.
    if (length > std::numeric_limits<uint32_t>::max())
        return false;
    bytes.resize(static_cast<size_t>(length));
    // An empty file counts as loaded here and is then turned down by ComputeLayout as too short. A
    // read that returns fewer bytes than asked for is a failure.
    return length == 0 || file->Read(bytes.data(), static_cast<uint32_t>(length), 0) == length;
}

int ReadVersionUnguarded(CHolterRstFileReadAndWrite::Impl& d, CHolterRecordingBase* file, const VersionRules& rules)
{
    d.lastPercent = -1;
    // Must come before ReadBeats, which derives the name of the temporary beat file from
    // dataFilePath.
    d.RefreshDataFilePath();
    std::vector<uint8_t> bytes;
    Layout layout;
    // The order matters: the engine containers must exist, then the file must load, and only then
    // can its layout be checked. When any of these fails nothing has been applied yet, neither
    // settings nor records.
    if (d.beats == nullptr || !LoadFile(file, bytes) || !ComputeLayout(bytes, rules, layout)) {
        if (d.beats != nullptr)
            d.ClearResults();
        // Every way out reports the end, including the failing ones, so whoever follows the
        // progress is not left waiting.
        d.ReportFinished();
        return kRstReadNothing;
    }
    ApplySettings(layout.settings, rules);
    const int64_t sum = ResultSum(rules, layout.counts);
    // No records to read, so old results are cleared. The settings applied just above stay in
    // force.
    if (sum == 0) {
        d.ClearResults();
        d.ReportFinished();
        return kRstReadNothing;
    }
    ReadBlocks(d, bytes, layout, rules, sum);
    d.ReportFinished();
    return kRstReadDone;
}

// No exception leaves the service (a file can ask for more memory than there is).
int ReadVersion(CHolterRstFileReadAndWrite::Impl& d, CHolterRecordingBase* file, const VersionRules& rules)
{
    try {
        return ReadVersionUnguarded(d, file, rules);
    } catch (...) {
        // The exception may have come halfway through ReadBlocks, so whatever was filled is
        // dropped and the caller sees the same outcome as for an unreadable file. Settings already
        // applied are not rolled back.
        if (d.beats != nullptr)
            d.ClearResults();
        d.ReportFinished();
        return kRstReadNothing;
    }
}

}  // namespace

namespace {

// One 32-bit word of a checked layout, rewritten in place; words past the end are left alone.
class WordEditor {
public:
    // Keeps a reference to the caller's bytes and edits them directly, so the vector must outlive
    // the editor and must not be replaced meanwhile.
    WordEditor(std::vector<uint8_t>& bytes, int factor) : m_bytes(bytes), m_factor(factor) {}

    // A sample position: the averaged sample that holds it; a negative one (none) stays.
    void Position(size_t offset)
    {
        // Rounds down: with a factor of 4, sample 1003 lies in averaged sample 250, which covers
        // 1000 to 1003.
        Edit(offset, [this](int32_t v) { return v < 0 ? v : v / m_factor; });
    }
    // A length in samples, rounded to the nearest averaged sample.
    void Length(size_t offset)
    {
        // With a factor of 4, a length of 205 gives (205 + 2) / 4 = 51 and 206 gives 52. The sum
        // is taken in 64 bits because adding half the factor to a very large length could
        // overflow.
        Edit(offset, [this](int32_t v) {
            return v < 0 ? v : static_cast<int32_t>((static_cast<int64_t>(v) + m_factor / 2) / m_factor);
        });
    }
    // Begin and End of the event records (words 1 and 2) of a counted block.
    void EventSpans(size_t first, int32_t count, size_t recordBytes)
    {
        for (int32_t i = 0; i < count; ++i) {
            // Type takes the first 4 bytes of an event record, so Begin is at byte 4 and End at
            // byte 8. This holds for the records that start with EventHead.
            Position(first + static_cast<size_t>(i) * recordBytes + 4);
            Position(first + static_cast<size_t>(i) * recordBytes + 8);
        }
    }
    // One word at `at` of every record of a counted block.
    void EveryRecord(size_t first, int32_t count, size_t recordBytes, size_t at)
    {
        for (int32_t i = 0; i < count; ++i)
            Position(first + static_cast<size_t>(i) * recordBytes + at);
    }

private:
    template <typename Fn>
    void Edit(size_t offset, Fn&& convert)
    {
        // Compares by subtraction after the first test, so neither a large offset nor one close to
        // the end can wrap around.
        if (offset > m_bytes.size() || m_bytes.size() - offset < 4)
            return;
        int32_t v = PeekI32(m_bytes, offset);
        v = convert(v);
        // Writes the low byte first, matching the way the version word is put together in this
        // file. Going through uint32_t keeps the shifts well defined for negative values.
        for (int b = 0; b < 4; ++b)
            m_bytes[offset + static_cast<size_t>(b)] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFFu);
    }
    std::vector<uint8_t>& m_bytes;
    int m_factor;
};

}  // namespace

// DivideRstPositions uses the SRstMinuteHR offset for the minutes of every version; this stops the
// build if the two records ever disagree.
static_assert(offsetof(SRstMinuteHRV1, Position) == offsetof(SRstMinuteHR, Position));

// Rescales a result file held in memory to a sample rate `factor` times lower, changing positions
// and lengths only. Record counts and sizes stay the same, so the layout computed once remains
// valid throughout. On false the bytes are untouched, because all checks come before the first
// edit.
bool holter_view::DivideRstPositions(std::vector<uint8_t>& bytes, int factor)
{
    if (factor <= 0 || bytes.size() < 2)
        return false;
    const int16_t version = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    const VersionRules* rules = nullptr;
    for (const VersionRules& r : kRules)
        if (r.version == version)
            rules = &r;
    Layout layout;
    if (rules == nullptr || !ComputeLayout(bytes, *rules, layout))
        return false;
    // Checked after the layout, so a broken file is reported as such even when there is nothing to
    // divide.
    if (factor == 1)
        return true;
    WordEditor edit(bytes, factor);
    const SRstCounts& c = layout.counts;
    edit.Position(kRstSettingsOffset + offsetof(SRstSettings, RangeBegin));
    edit.Position(kRstSettingsOffset + offsetof(SRstSettings, RangeEnd));
    for (int32_t i = 0; i < c.C[0]; ++i) {
        const size_t beat = layout.block[0] + static_cast<size_t>(i) * rules->beatBytes;
        edit.Position(beat + offsetof(SRstBeat, R));
        // RR is a span of samples and not a place in the recording, so it is rounded to the
        // nearest instead of down.
        edit.Length(beat + offsetof(SRstBeat, RR));
    }
    // These are the blocks whose records begin with type, begin and end. Blocks 5 and 10 hold a
    // single position at an offset of their own and follow separately.
    for (int field : {1, 2, 3, 4, 6, 7, 8, 9})  // events, AF, pacing, ST, fastest, slowest, diary, strips
        edit.EventSpans(layout.block[field], c.C[field], RecordBytes(*rules, field));
    edit.EveryRecord(layout.block[5], c.C[5], RecordBytes(*rules, 5), offsetof(SHRTResult, R));
    edit.EveryRecord(layout.block[10], c.C[10], RecordBytes(*rules, 10), offsetof(SRstMinuteHR, Position));
    // Must come before the blocks below: without a tail, offsets 11 and 12 and the summary offset
    // are still 0, and the edits would hit the start of the file.
    if (!rules->hasTail)
        return true;  // the short TIB hours of version 0 hold no position
    edit.EveryRecord(layout.block[11], c.C[11], RecordBytes(*rules, 11), offsetof(STIBHourInfo, Position));
    edit.EveryRecord(layout.block[12], c.C[12], RecordBytes(*rules, 12), offsetof(SHourHRInfo, Position));
    for (size_t word : {offsetof(SOverViewInfo, SlowestHRPosition), offsetof(SOverViewInfo, FastestHRPosition),
                        offsetof(SOverViewInfo, LongestNormalRRPosition), offsetof(SOverViewInfo, LongestPausePosition)})
        edit.Position(layout.overview + word);
    // The pause itself is a duration in samples, whereas LongestPausePosition above says where it
    // is.
    edit.Length(layout.overview + offsetof(SOverViewInfo, LongestPause));
    return true;
}

int CHolterRstFileReadAndWrite::ReadRstVersionV2_1(CHolterRecordingBase* file)
{
    return ReadVersion(*d, file, kRules[2]);
}

int CHolterRstFileReadAndWrite::ReadRstVersion1(CHolterRecordingBase* file)
{
    return ReadVersion(*d, file, kRules[1]);
}

int CHolterRstFileReadAndWrite::ReadRstVersion0(CHolterRecordingBase* file)
{
    return ReadVersion(*d, file, kRules[0]);
}

int CHolterRstFileReadAndWrite::ReadRstFromFile()
{
    d->lastPercent = -1;
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    std::error_code error;
    // Reading never creates the file: a missing one reads as nothing.
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    // Also covers a path that names a directory; the error_code form reports problems by returning
    // false instead of throwing.
    if (record.RstFilePath.empty() || !std::filesystem::is_regular_file(record.RstFilePath, error)) {
        engine->SetRstFileVersion(RST_FILE_VERSION_NONE);  // not the previous case's version
        d->ClearResults();
        d->ReportFinished();
        return kRstReadNothing;
    }
    CHolterRecordingBase file(record.RstFilePath, true);
    uint8_t word[2] = {};
    // The version is stored low byte first. A file with fewer than two bytes gives -1, which
    // matches no case and ends in the default branch.
    const int16_t version = file.Read(word, 2, 0) == 2 ? static_cast<int16_t>(word[0] | (word[1] << 8)) : int16_t(-1);
    int result = kRstReadNothing;
    switch (version) {
    case kRstVersion0:
        result = ReadRstVersion0(&file);
        break;
    case kRstVersion1:
    case kRstVersionCurrent:
        // Set before the records are read, so the engine already knows the version while
        // ReadVersion fills the containers.
        engine->SetRstFileVersion(static_cast<ERstFileVersion>(version));
        result = version == kRstVersion1 ? ReadRstVersion1(&file) : ReadRstVersionV2_1(&file);
        break;
    default:
        engine->SetRstFileVersion(RST_FILE_VERSION_NONE);
        d->ClearResults();
        d->ReportFinished();
        break;
    }
    // All bytes were copied into memory by LoadFile, so nothing refers to the file any more at
    // this point.
    file.CloseFile();
    return result;
}
