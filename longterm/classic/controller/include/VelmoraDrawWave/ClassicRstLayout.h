// The result files "Rst" and "RstOrg" of the older review build and its temporary beat file
// ".QRS": their byte layouts (little-endian, no padding). The records below fix every offset
// with static_asserts; the controller writes and reads them field by field at these offsets,
// never as memory dumps.
//
// Result file: the version word (1 written; 0 and 1 read), the 120-byte settings block at 2,
// zeros to 256, 11 int32 counts at 256, zeros to 384, then the records of each count in count
// order, then the 26 x 12 int32 ST burden table. A file is whole only when its length is exactly
// what its counts give.
// Temporary beat file: three int32 counts (beats, QT records, ST records) and the records; an
// empty file stands for no beats.
#pragma once

#include <VelmoraDrawWave/VelmoraDrawWaveExport.h>

#include <HolterPackages/FieldList.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace classic {

inline constexpr int16_t kRstWrittenVersion = 1;
inline constexpr size_t kRstSettingsOffset = 2;
inline constexpr size_t kRstCountsOffset = 256;
inline constexpr size_t kRstCountCount = 11;
inline constexpr size_t kRstRecordsOffset = 384;
inline constexpr size_t kRstBurdenBytes = 26 * 12 * 4;

// Packed to the stated offsets; every field of a result-file record lies at a multiple of its own
// size, so a record aligned to 4 bytes has every field naturally aligned for its field list.
#pragma pack(push, 1)
// The settings block: the five analysis setting groups, each field by its ini key.
struct alignas(4) SRstSettingsBlock {
    int32_t Channel1, Channel2, QTFormula;                               // ConfigAnalysis
    int32_t SupAhead, RRChange;                                          // ConfigArrhythmia
    float Arrest;
    int32_t SlowHR, FastHR;
    float LongRRPeriod;
    int32_t RRNum, VTHR, VTHB, AFSensitive;
    int32_t Down100, Up100, MinTime, GapTime, BasePoint, MeasuerPoint;   // ConfigST (x 100)
    int32_t BeginTime, EndTime;                                          // ConfigHRV
    float HF, LF, VLF;
    int32_t DemethodMode, Rate, ARModeLorder;
    int16_t OpenQbAlys;                                                  // ConfigPace
    uint8_t Reserved110[6];
    int32_t Time;
};
struct alignas(4) SRstBeatRecord {
    int32_t R, RR, Prematurity, TemplateType, SubTemplate;
    int16_t RawLevel[12];
    int32_t QT, QTc, QTd;
    uint8_t Reserved56[8];
};
struct alignas(4) SRstEventRecord {
    int32_t Type, Begin, End, BeatCount;
    int16_t HeartRate;
    int16_t Origin;  // 0 analysis, 1 taken away by the user, 2 added by the user
    uint8_t Reserved20[4];
};
struct alignas(4) SRstShortEventRecord {  // AF episodes, pacing events, patient events
    int32_t Type, Begin, End;
    int16_t HeartRate;
    uint8_t Reserved14[2];
};
struct alignas(4) SRstSTEpisodeRecord {
    int32_t Type, Begin, End, Level, Burden, Channel;
    int16_t HeartRate;
    uint8_t Reserved26[6];
};
struct alignas(4) SRstHRTRecord {
    int32_t Words[32];  // the turbulence result in its field order; word 0 is its R
};
struct alignas(4) SRstHeartRateRecord {  // fastest and slowest heart rates
    int32_t Type, Begin, End, HeartRate, Selected;
    uint8_t Reserved20[12];
};
struct alignas(4) SRstSegmentRecord {
    int32_t Type, Begin, End, HeartRate;
    uint8_t Reserved16[8];
};
struct alignas(4) SRstMinuteRecord {
    int32_t Index, RPos, MaxHR, MinHR, MeanHR, Count;
    int32_t STLevel[12];
    int32_t QT[9];
    uint8_t Reserved108[20];
};

struct SQrsBeatRecord {
    int32_t R, RR, Prematurity, TemplateType, SubTemplate;
};
struct SQrsQTRecord {
    int32_t R, QT, QTc, QTd;
};
struct SQrsSTRecord {
    int32_t R;
    int16_t Level[12];
    int16_t RawLevel[12];
};
#pragma pack(pop)

static_assert(sizeof(SRstSettingsBlock) == 120);
static_assert(offsetof(SRstSettingsBlock, SupAhead) == 12 && offsetof(SRstSettingsBlock, Arrest) == 20);
static_assert(offsetof(SRstSettingsBlock, LongRRPeriod) == 32 && offsetof(SRstSettingsBlock, AFSensitive) == 48);
static_assert(offsetof(SRstSettingsBlock, Down100) == 52 && offsetof(SRstSettingsBlock, MeasuerPoint) == 72);
static_assert(offsetof(SRstSettingsBlock, BeginTime) == 76 && offsetof(SRstSettingsBlock, HF) == 84);
static_assert(offsetof(SRstSettingsBlock, DemethodMode) == 96 && offsetof(SRstSettingsBlock, ARModeLorder) == 104);
static_assert(offsetof(SRstSettingsBlock, OpenQbAlys) == 108 && offsetof(SRstSettingsBlock, Time) == 116);
static_assert(kRstSettingsOffset + sizeof(SRstSettingsBlock) <= kRstCountsOffset);
static_assert(kRstCountsOffset + kRstCountCount * 4 <= kRstRecordsOffset);
static_assert(sizeof(SRstBeatRecord) == 64 && offsetof(SRstBeatRecord, RawLevel) == 20 &&
              offsetof(SRstBeatRecord, QT) == 44 && offsetof(SRstBeatRecord, QTd) == 52);
static_assert(sizeof(SRstEventRecord) == 24 && offsetof(SRstEventRecord, HeartRate) == 16 &&
              offsetof(SRstEventRecord, Origin) == 18);
static_assert(sizeof(SRstShortEventRecord) == 16 && offsetof(SRstShortEventRecord, HeartRate) == 12);
static_assert(sizeof(SRstSTEpisodeRecord) == 32 && offsetof(SRstSTEpisodeRecord, Channel) == 20 &&
              offsetof(SRstSTEpisodeRecord, HeartRate) == 24);
static_assert(sizeof(SRstHRTRecord) == 128);
static_assert(sizeof(SRstHeartRateRecord) == 32 && offsetof(SRstHeartRateRecord, Selected) == 16);
static_assert(sizeof(SRstSegmentRecord) == 24);
static_assert(sizeof(SRstMinuteRecord) == 128 && offsetof(SRstMinuteRecord, STLevel) == 24 &&
              offsetof(SRstMinuteRecord, QT) == 72 && offsetof(SRstMinuteRecord, Reserved108) == 108);
static_assert(sizeof(SQrsBeatRecord) == 20 && sizeof(SQrsQTRecord) == 16 && sizeof(SQrsSTRecord) == 52);

// ---- field lists ----
//
// One list per result-file record in file order (HolterPackages/FieldList.h), walked by the writer
// (RstPut) and by the reader (RstGet) alike; reserved runs are written as zeros and passed over.
namespace rst_fields {

using holter_view::Rec;

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstSettingsBlock>& r)
{
    io(r.Channel1);
    io(r.Channel2);
    io(r.QTFormula);
    io(r.SupAhead);
    io(r.RRChange);
    io(r.Arrest);
    io(r.SlowHR);
    io(r.FastHR);
    io(r.LongRRPeriod);
    io(r.RRNum);
    io(r.VTHR);
    io(r.VTHB);
    io(r.AFSensitive);
    io(r.Down100);
    io(r.Up100);
    io(r.MinTime);
    io(r.GapTime);
    io(r.BasePoint);
    io(r.MeasuerPoint);
    io(r.BeginTime);
    io(r.EndTime);
    io(r.HF);
    io(r.LF);
    io(r.VLF);
    io(r.DemethodMode);
    io(r.Rate);
    io(r.ARModeLorder);
    io(r.OpenQbAlys);
    io.Blank(r.Reserved110);
    io(r.Time);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstBeatRecord>& r)
{
    io(r.R);
    io(r.RR);
    io(r.Prematurity);
    io(r.TemplateType);
    io(r.SubTemplate);
    io(r.RawLevel);
    io(r.QT);
    io(r.QTc);
    io(r.QTd);
    io.Blank(r.Reserved56);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstEventRecord>& r)
{
    io(r.Type);
    io(r.Begin);
    io(r.End);
    io(r.BeatCount);
    io(r.HeartRate);
    io(r.Origin);
    io.Blank(r.Reserved20);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstShortEventRecord>& r)
{
    io(r.Type);
    io(r.Begin);
    io(r.End);
    io(r.HeartRate);
    io.Blank(r.Reserved14);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstSTEpisodeRecord>& r)
{
    io(r.Type);
    io(r.Begin);
    io(r.End);
    io(r.Level);
    io(r.Burden);
    io(r.Channel);
    io(r.HeartRate);
    io.Blank(r.Reserved26);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstHRTRecord>& r)
{
    io(r.Words);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstHeartRateRecord>& r)
{
    io(r.Type);
    io(r.Begin);
    io(r.End);
    io(r.HeartRate);
    io(r.Selected);
    io.Blank(r.Reserved20);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstSegmentRecord>& r)
{
    io(r.Type);
    io(r.Begin);
    io(r.End);
    io(r.HeartRate);
    io.Blank(r.Reserved16);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstMinuteRecord>& r)
{
    io(r.Index);
    io(r.RPos);
    io(r.MaxHR);
    io(r.MinHR);
    io(r.MeanHR);
    io(r.Count);
    io(r.STLevel);
    io(r.QT);
    io.Blank(r.Reserved108);
}

// The bytes a record's list covers.
template <typename Record>
constexpr size_t ListedBytes()
{
    holter_view::FieldBytes count;
    const Record record{};
    Fields<holter_view::FieldBytes>(count, record);
    return count.bytes;
}
static_assert(ListedBytes<SRstSettingsBlock>() == sizeof(SRstSettingsBlock));
static_assert(ListedBytes<SRstBeatRecord>() == sizeof(SRstBeatRecord));
static_assert(ListedBytes<SRstEventRecord>() == sizeof(SRstEventRecord));
static_assert(ListedBytes<SRstShortEventRecord>() == sizeof(SRstShortEventRecord));
static_assert(ListedBytes<SRstSTEpisodeRecord>() == sizeof(SRstSTEpisodeRecord));
static_assert(ListedBytes<SRstHRTRecord>() == sizeof(SRstHRTRecord));
static_assert(ListedBytes<SRstHeartRateRecord>() == sizeof(SRstHeartRateRecord));
static_assert(ListedBytes<SRstSegmentRecord>() == sizeof(SRstSegmentRecord));
static_assert(ListedBytes<SRstMinuteRecord>() == sizeof(SRstMinuteRecord));

}  // namespace rst_fields

// Writes a result-file record at the writer's end, field by field.
template <typename Record>
void RstPut(holter_view::ByteWriter& out, const Record& record)
{
    holter_view::FieldWriter writer{out};
    rst_fields::Fields<holter_view::FieldWriter>(writer, record);
}

// Reads a result-file record from the reader's position, field by field (a reader past its end
// gives zeros and is marked short).
template <typename Record>
void RstGet(holter_view::ByteReader& in, Record& record)
{
    holter_view::FieldReader reader{in};
    rst_fields::Fields<holter_view::FieldReader>(reader, record);
}
static_assert(offsetof(SQrsSTRecord, RawLevel) == 28);

// The record size of each count, in count (and file) order: beats, events, AF episodes, pacing
// events, ST episodes, turbulence results, fastest and slowest heart rates, patient events,
// segments, minutes.
inline constexpr size_t kRstRecordBytes[kRstCountCount] = {
    sizeof(SRstBeatRecord),      sizeof(SRstEventRecord),     sizeof(SRstShortEventRecord),
    sizeof(SRstShortEventRecord), sizeof(SRstSTEpisodeRecord), sizeof(SRstHRTRecord),
    sizeof(SRstHeartRateRecord), sizeof(SRstHeartRateRecord), sizeof(SRstShortEventRecord),
    sizeof(SRstSegmentRecord),   sizeof(SRstMinuteRecord)};

// Whether the bytes are a whole result file of this build: version 0 or 1, zero reserved header
// bytes, counts not negative and a length exactly what they give. The version and counts go out.
VELMORADRAWWAVE_EXPORT bool IsWholeResultFile(const std::vector<uint8_t>& bytes, int16_t& version,
                                              int32_t (&counts)[kRstCountCount]);

// Divides every sample position and interval of a whole result file by `factor` (the recording
// was averaged down by as many samples into one): beat positions and RR intervals, the begin and
// end of every event, episode, heart-rate window and segment, the turbulence results' positions
// and the minutes' first beats; negative values stay. False, bytes untouched, for a file that is
// not whole.
VELMORADRAWWAVE_EXPORT bool DivideRstPositions(std::vector<uint8_t>& bytes, int factor);

}  // namespace classic
