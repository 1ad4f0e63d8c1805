// The stored records of the result file of one analysis day (the current layout, version word
// 2, and the records only the two older layouts hold). Every record is little-endian, written
// and read field by field; the packed declarations below fix sizes and offsets.
//
// File layout of the current version:
//   0     int16 version word (2)
//   2     SRstSettings (164), then zeros up to 256
//   256   SRstCounts (52), then zeros up to 384
//   384   C0 beats (SRstBeat), C1 events (SRstEvent), C2 AF and C3 pacing events
//         (SRstShortEvent), C4 ST events (SRstSTEvent), C5 HRT results (SHRTResult, 128),
//         C6 fastest and C7 slowest HR events (SRstHREvent), C8 diary events (SRstShortEvent),
//         C9 strips (SRstSegment), C10 minutes (SRstMinuteHR), C11 TIB hours (STIBHourInfo
//         + 160 zeros), C12 hours (SHourHRInfo + 44 zeros), SOverViewInfo (328), then the
//         custom template names and the custom event names (SRstNameTable each).
// Versions 1 and 0 share everything up to 384; their beats and minutes are the short records
// below, they stop after the minutes, and version 0 ends with 26 short TIB-hour records.
#pragma once

#include <HolterPackages/ByteCursor.h>

#include <HolterResults.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace holter_view {

inline constexpr int16_t kRstVersionCurrent = 2;
inline constexpr int16_t kRstVersion1 = 1;
inline constexpr int16_t kRstVersion0 = 0;

inline constexpr size_t kRstSettingsOffset = 2;
inline constexpr size_t kRstCountsOffset = 256;
inline constexpr size_t kRstRecordsOffset = 384;
inline constexpr int kRstCountFields = 13;
inline constexpr size_t kRstTibSlotBytes = 212;
inline constexpr size_t kRstHourSlotBytes = 256;
inline constexpr int kRstNameKeySlots = 500;
inline constexpr int kRstNameTextSlots = 200;
inline constexpr int kRstNameUnits = 1024;  // UTF-16 units of one text slot
inline constexpr int kRstV0TibRecords = 26;

// Packed to the stated offsets; every field lies at a multiple of its own size, so a record
// aligned to 4 bytes has every field naturally aligned.
#pragma pack(push, 1)

// The analysis settings at the time of writing. ST thresholds are stored in hundredths.
struct alignas(4) SRstSettings {
    int32_t Channel1, Channel2, QTFormula;
    int32_t SupAhead, RRChange;
    float Arrest;
    int32_t SlowHR, FastHR;
    float LongRRPeriod;
    int32_t RRNum, VTHR, VTHB, AFSensitive;
    int32_t STDown, STUp;  // mV x 100, truncated toward zero in single precision
    int32_t MinTime, GapTime, BasePoint, MeasuerPoint;
    int32_t HRVBeginTime, HRVEndTime;  // ms of the day
    float HF, LF, VLF;
    int32_t DemethodMode, Rate, ARModeLorder;
    int16_t OpenQbAlys;
    uint8_t Zero110[6];
    int32_t PaceTime;
    int32_t RangeBegin, RangeEnd;  // sample indexes, -1 none
    int32_t MaxHrThreshold, QRSSensitive, TSensitive, ApbAutoEdit;
    int32_t JPoint;  // ms after R; written, not applied when read
    uint8_t Zero148[4];
    int32_t BradBeatCnt, TachBeatCnt;
    uint8_t HighPassFilter, LowPassFilter, TrapFilter, Zero163;
};
static_assert(sizeof(SRstSettings) == 164);
static_assert(offsetof(SRstSettings, Arrest) == 20);
static_assert(offsetof(SRstSettings, LongRRPeriod) == 32);
static_assert(offsetof(SRstSettings, STDown) == 52);
static_assert(offsetof(SRstSettings, HRVBeginTime) == 76);
static_assert(offsetof(SRstSettings, VLF) == 92);
static_assert(offsetof(SRstSettings, OpenQbAlys) == 108);
static_assert(offsetof(SRstSettings, PaceTime) == 116);
static_assert(offsetof(SRstSettings, RangeBegin) == 120);
static_assert(offsetof(SRstSettings, JPoint) == 144);
static_assert(offsetof(SRstSettings, BradBeatCnt) == 152);
static_assert(offsetof(SRstSettings, HighPassFilter) == 160);

struct alignas(4) SRstCounts {
    int32_t C[kRstCountFields];
};
static_assert(sizeof(SRstCounts) == 52);

// A beat: the fields of tagDecResult in the file's arrangement.
struct alignas(4) SRstBeat {
    int32_t R, RR, Prematurity, TemplateType, SubTemplate;
    int16_t STLevelLow[8];   // leads 0..7
    int16_t STLevelHigh[4];  // leads 8..11
    int32_t QT, QTc, QTd;
    uint8_t Channel;
    uint8_t Zero57[7];
    int16_t STSlopeLow[8];
    int16_t STSlopeHigh[4];
    uint8_t Zero88[128];
};
static_assert(sizeof(SRstBeat) == 216);
static_assert(offsetof(SRstBeat, TemplateType) == 12);
static_assert(offsetof(SRstBeat, STLevelLow) == 20);
static_assert(offsetof(SRstBeat, STLevelHigh) == 36);
static_assert(offsetof(SRstBeat, QT) == 44);
static_assert(offsetof(SRstBeat, Channel) == 56);
static_assert(offsetof(SRstBeat, STSlopeLow) == 64);
static_assert(offsetof(SRstBeat, STSlopeHigh) == 80);
static_assert(offsetof(SRstBeat, Zero88) == 88);

// The beat of versions 0 and 1: the first 56 bytes of SRstBeat and 8 bytes not read.
inline constexpr size_t kRstBeatV1Bytes = 64;
inline constexpr size_t kRstBeatSharedBytes = 56;

enum ERstEventOrigin : int16_t {
    RST_ORIGIN_ANALYSED = 0,
    RST_ORIGIN_USER_DELETED = 1,
    RST_ORIGIN_USER_ADDED = 2,
};

struct alignas(4) SRstEvent {
    int32_t Type, Begin, End;
    int32_t Extra;    // SPVCEvent::Extra of analysed events, 0 for the user lists
    int16_t Channel;  // the event's fourth word, low 16 bits
    int16_t Origin;   // ERstEventOrigin
    int32_t Zero20;
};
static_assert(sizeof(SRstEvent) == 24);
static_assert(offsetof(SRstEvent, Channel) == 16);
static_assert(offsetof(SRstEvent, Origin) == 18);

struct alignas(4) SRstShortEvent {
    int32_t Type, Begin, End;
    int16_t Channel;
    int16_t Zero14;
};
static_assert(sizeof(SRstShortEvent) == 16);

struct alignas(4) SRstSTEvent {
    int32_t Type, Begin, End;
    int32_t STLevel, STBurden, STChannel;
    int16_t Channel;
    uint8_t Zero26[6];
};
static_assert(sizeof(SRstSTEvent) == 32);
static_assert(offsetof(SRstSTEvent, STChannel) == 20);
static_assert(offsetof(SRstSTEvent, Channel) == 24);

struct alignas(4) SRstHREvent {
    int32_t Type, Begin, End;
    int32_t Channel;  // the whole fourth word
    int32_t Marked;
    uint8_t Zero20[12];
};
static_assert(sizeof(SRstHREvent) == 32);

struct alignas(4) SRstSegment {
    int32_t Type, Begin, End, Channel;
    int16_t ExactPosition;  // the strip's third int16
    uint8_t Zero18[6];
};
static_assert(sizeof(SRstSegment) == 24);

struct alignas(4) SRstMinuteHR {
    int32_t Index;
    int32_t Position, MaxHR, MinHR, MeanHR, Beats;
    int32_t STLevel[kHolterMaxLeads];  // widened
    int32_t QT[9];                     // MaxQT .. MeanQTd
    uint8_t Zero108[20];
    int32_t STSlope[kHolterMaxLeads];  // widened
    uint8_t Zero176[128];
};
static_assert(sizeof(SRstMinuteHR) == 304);
static_assert(offsetof(SRstMinuteHR, STLevel) == 24);
static_assert(offsetof(SRstMinuteHR, QT) == 72);
static_assert(offsetof(SRstMinuteHR, STSlope) == 128);

// The minute of versions 0 and 1.
struct alignas(4) SRstMinuteHRV1 {
    int32_t Index;
    int32_t Position, MaxHR, MinHR, MeanHR, Beats;
    int16_t STLevel[kHolterMaxLeads];
    uint8_t Unread48[24];
    int32_t QT[9];
    uint8_t Unread108[20];
};
static_assert(sizeof(SRstMinuteHRV1) == 128);
static_assert(offsetof(SRstMinuteHRV1, QT) == 72);

// The TIB hour of version 0: STIBHourInfo without its first word.
inline constexpr size_t kRstTibV0Bytes = 48;

struct alignas(4) SRstNameTable {
    int32_t N;
    int16_t Keys[kRstNameKeySlots];
    char16_t Names[kRstNameTextSlots][kRstNameUnits];
};
static_assert(sizeof(SRstNameTable) == 410604);
static_assert(offsetof(SRstNameTable, Names) == 1004);

#pragma pack(pop)

// Record sizes in the file.
inline constexpr size_t kRstRecordBytes[kRstCountFields] = {
    sizeof(SRstBeat), sizeof(SRstEvent), sizeof(SRstShortEvent), sizeof(SRstShortEvent), sizeof(SRstSTEvent),
    sizeof(SHRTResult), sizeof(SRstHREvent), sizeof(SRstHREvent), sizeof(SRstShortEvent), sizeof(SRstSegment),
    sizeof(SRstMinuteHR), kRstTibSlotBytes, kRstHourSlotBytes};
inline constexpr size_t kRstTailBytes = sizeof(SOverViewInfo) + 2 * sizeof(SRstNameTable);

// ---- conversions between the engine's records and the stored ones ----

SRstBeat ToRstBeat(const tagDecResult& beat);
// Fills a beat from the first 56 bytes shared by every version; the rest of the beat is zero.
tagDecResult FromRstBeat(const SRstBeat& stored);
SRstMinuteHR ToRstMinute(const SHRInfo& minute, int32_t index);
SHRInfo FromRstMinute(const SRstMinuteHR& stored);
SHRInfo FromRstMinuteV1(const SRstMinuteHRV1& stored);

// Rewrites, in place, every sample position and every length in samples that a result file of
// any version holds (the analysis range, beats and their RR, every event list, HRT beats, saved
// strips, minutes, TIB hours, hours and the summary's positions) for a recording averaged down
// by `factor` samples into one. Positions are floored (the averaged sample that holds them),
// lengths rounded; negative positions (none) stay. False, bytes untouched, for a file the
// reader would refuse (unknown version word, counts beyond the file, a broken name table).
bool DivideRstPositions(std::vector<uint8_t>& bytes, int factor);

// Single-precision "value x 100, truncated toward zero".
int32_t Hundredths(float value);

// ---- field-by-field encoding ----

// The records with a field list, shared by Put and Get: every record above but the name table.
template <typename Record>
concept RstFieldRecord =
    std::is_same_v<Record, SRstSettings> || std::is_same_v<Record, SRstCounts> || std::is_same_v<Record, SRstBeat> ||
    std::is_same_v<Record, SRstEvent> || std::is_same_v<Record, SRstShortEvent> ||
    std::is_same_v<Record, SRstSTEvent> || std::is_same_v<Record, SRstHREvent> ||
    std::is_same_v<Record, SRstSegment> || std::is_same_v<Record, SRstMinuteHR> ||
    std::is_same_v<Record, SRstMinuteHRV1>;

template <RstFieldRecord Record>
void Put(ByteWriter& out, const Record& r);
// A table of at most 200 names: keys ascending (the map order); longer maps keep their first
// 200 entries, a name fills at most one slot (1024 units, no terminator when it fills it).
void PutNameTable(ByteWriter& out, const std::map<int, std::u16string>& names);

template <RstFieldRecord Record>
void Get(ByteReader& in, Record& r);
// The first 56 bytes of a beat record (the reader stands at the record's start).
void GetShared(ByteReader& in, SRstBeat& r);
// A name table; false (names empty) when its entry count lies outside 0..200.
bool GetNameTable(ByteReader& in, std::map<int, std::u16string>& names);

// The records stored whole, through their stored form.
template <typename T>
void PutWhole(ByteWriter& out, const T& record)
{
    unsigned char bytes[sizeof(T)];
    HolterStoreRecord(record, bytes);
    out.Bytes(bytes, sizeof bytes);
}
template <typename T>
T GetWhole(ByteReader& in)
{
    unsigned char bytes[sizeof(T)];
    in.Bytes(bytes, sizeof bytes);
    T record{};
    HolterLoadRecord(bytes, sizeof bytes, record);
    return record;
}

}  // namespace holter_view
