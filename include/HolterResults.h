// Result records of the long-term analysis: beats, events, saved strips, per-minute and per-hour
// tables, the recording summary, the heart-rate turbulence and the deceleration / acceleration
// capacity results. The capacity result wraps the algorithm library's record, so users of this
// header also see the library's headers (VelmoraZip/).
//
// Units: a position is a sample index into the recording file of the current analysis day
// (from 0); RR intervals are in samples; heart rates in beats per minute; ST levels in
// hundredths of a millivolt (sample units x 100 / AD gain), ST slopes in sample units x 10 /
// AD gain; QT values in milliseconds.
//
// Fields typed with the long-term kinds (EEventType, ETemplateType, EWaveType of
// HolterBase/Kinds.h) hold the kind's int32 value.
//
// The plain records (tagDecResult, SHRInfo, SHourHRInfo, STIBHourInfo, SOverViewInfo,
// SHRTResult) are stored whole in files: fixed-width fields, little-endian, sizes and offsets
// asserted below. The event records are polymorphic and reach files field by field.
#pragma once

#include <VelmoraZip/Capacity.h>
#include <VelmoraZip/Hrv.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// ---- Events -----------------------------------------------------------------------------

// An event of the recording.
struct SEvent {
    SEvent() = default;
    SEvent(const SEvent&) = default;
    SEvent& operator=(const SEvent&) = default;
    virtual ~SEvent() = default;

    int32_t Type = 0;      // EEventType
    int32_t Begin = -1;    // position where the event begins (as a rule the R of its first beat)
    int32_t End = -1;      // position where it ends (as a rule the R of its last beat)
    // The heart rate of the event. In the user's added and deleted copies of ST events this
    // word carries the ST event's channel instead.
    int32_t HeartRate = 0;
};

// Arrhythmia, pacing and AF events.
struct SPVCEvent : SEvent {
    // Type 70 (long RR): (End - Begin) x 10 / sample rate, tenths of a second; types 3, 4, 5
    // and 12..16: the supraventricular or ventricular beats between Begin and End; else 0.
    int32_t Extra = 0;
};

// Fastest and slowest heart-rate events (types 50 and 51).
struct SHREvent : SEvent {
    int32_t Marked = 0;    // 1 on the one event of its list shown and saved as the strip
};

// ST elevation and depression events (types 30 and 31).
struct SSTEvent : SEvent {
    int32_t STLevel = 0;   // mean per-beat ST level of the event's beats on its channel
    int32_t STBurden = 0;  // type 31: absolute sum of the 6-second median levels; type 30: 0
    int32_t Channel = -1;  // EWaveType; the ST event map is keyed by it
};

// ---- Beats ------------------------------------------------------------------------------

inline constexpr int kHolterMaxLeads = 12;

// One beat; stored whole (84 bytes) in the temporary beat file. A new record is all zero.
struct tagDecResult {
    int32_t R = 0;             // R position; the key of the beat in the beat map
    int32_t RR = 0;            // RR before the beat, samples
    int32_t TemplateType = 0;  // ETemplateType
    int32_t SubTemplate = 0;   // index of the beat's template within its template type
    int32_t Prematurity = 0;   // percent; 0 when none is available
    uint8_t Channel = 0;       // channel on which the beat was detected (EWaveType)
    uint8_t Padding[3] = {};   // no value; kept zero so the stored bytes are reproducible
    int32_t QT = 0;            // ms, 0 until measured
    int32_t QTc = 0;           // ms
    int32_t QTd = 0;           // QT dispersion, ms
    int16_t STLevel[kHolterMaxLeads] = {};  // per lead, in the lead order of the ST measurement
    int16_t STSlope[kHolterMaxLeads] = {};
};
static_assert(sizeof(tagDecResult) == 84);
static_assert(offsetof(tagDecResult, RR) == 4);
static_assert(offsetof(tagDecResult, TemplateType) == 8);
static_assert(offsetof(tagDecResult, SubTemplate) == 12);
static_assert(offsetof(tagDecResult, Prematurity) == 16);
static_assert(offsetof(tagDecResult, Channel) == 20);
static_assert(offsetof(tagDecResult, QT) == 24);
static_assert(offsetof(tagDecResult, QTc) == 28);
static_assert(offsetof(tagDecResult, QTd) == 32);
static_assert(offsetof(tagDecResult, STLevel) == 36);
static_assert(offsetof(tagDecResult, STSlope) == 60);

// ---- Saved strips -----------------------------------------------------------------------

// A saved ECG strip, kept per event type. The layout values are carried unchanged.
struct SSegment {
    std::string Text;            // caption; empty for strips the engine or the pages create
    int32_t Type = 0;            // EEventType under which the strip is filed
    int32_t Begin = -1;          // first position of the strip
    int32_t End = -1;            // last position of the strip
    int32_t HeartRate = 0;       // heart rate of the event the strip shows
    int32_t LayoutWord = 2;
    int16_t LayoutValue1 = 10;
    int16_t LayoutValue2 = 8;
    // 1: the strip prints from Begin (saved by the user at the position shown); 0: the print
    // centres it on one second after Begin.
    int16_t ExactPosition = 0;
    int16_t Spare = 0;
};

// ---- Per-minute, per-hour and summary tables ---------------------------------------------

// No-value markers of the QT fields of SHRInfo and SHourHRInfo.
inline constexpr int32_t kHolterNoHighestQT = -1;
inline constexpr int32_t kHolterNoLowestQT = 10000;

// Heart rate and QT of one clock minute.
struct SHRInfo {
    int32_t Position = 0;   // R of the first beat of the minute
    int32_t MeanHR = 0;
    int32_t MinHR = 0;
    int32_t MaxHR = 0;
    int32_t Beats = 0;      // beats of the minute, template type 4 excluded
    int32_t MaxQT = 0, MinQT = 0, MeanQT = 0;
    int32_t MaxQTc = 0, MinQTc = 0, MeanQTc = 0;
    int32_t MaxQTd = 0, MinQTd = 0, MeanQTd = 0;
    int16_t STLevel[kHolterMaxLeads] = {};  // per lead, the level of largest magnitude
    int16_t STSlope[kHolterMaxLeads] = {};  // per lead, the slope of largest magnitude
};
static_assert(sizeof(SHRInfo) == 104);
static_assert(offsetof(SHRInfo, Beats) == 16);
static_assert(offsetof(SHRInfo, MaxQT) == 20);
static_assert(offsetof(SHRInfo, MeanQTd) == 52);
static_assert(offsetof(SHRInfo, STLevel) == 56);
static_assert(offsetof(SHRInfo, STSlope) == 80);

// Counts and rates of one clock hour.
struct SHourHRInfo {
    int32_t Position = 0;           // 1: R of the first beat of the hour
    int32_t Beats = 0;              // 2: template type 4 excluded
    int32_t VentricularBeats = 0;   // 3: template type 1
    int32_t SupraventricularBeats = 0;  // 4: template type 2
    int32_t Counts[6] = {};         // 5..10: left 0 by the engine
    int32_t PacedCounts[4] = {};    // 11..14: left 0 by the engine; the report adds them up
    int32_t MeanHR = 0;             // 15
    int32_t MinHR = 0;              // 16
    int32_t MaxHR = 0;              // 17
    int32_t VentricularEvents[7] = {};       // 18..24: events of types 10..16 beginning in the hour
    int32_t SupraventricularEvents[5] = {};  // 25..29: events of types 1..5
    int32_t MaxQT = 0, MinQT = 0, MeanQT = 0;     // 30..32
    int32_t MaxQTc = 0, MinQTc = 0, MeanQTc = 0;  // 33..35
    int32_t MaxQTd = 0, MinQTd = 0, MeanQTd = 0;  // 36..38
    int32_t TachyEpisodes = 0;      // 39: type 40
    int32_t TachyBeats = 0;         // 40
    int32_t TachyMaxHR = 0;         // 41
    int32_t TachySeconds = 0;       // 42
    int32_t BradyEpisodes = 0;      // 43: type 41
    int32_t BradyBeats = 0;         // 44
    int32_t BradyMinHR = 0;         // 45: 0 when none
    int32_t BradySeconds = 0;       // 46
    int32_t Pauses = 0;             // 47: type 71
    int16_t STLevel[kHolterMaxLeads] = {};  // 48: per lead, the level of largest magnitude
};
static_assert(sizeof(SHourHRInfo) == 212);
static_assert(offsetof(SHourHRInfo, PacedCounts) == 40);
static_assert(offsetof(SHourHRInfo, MeanHR) == 56);
static_assert(offsetof(SHourHRInfo, VentricularEvents) == 68);
static_assert(offsetof(SHourHRInfo, SupraventricularEvents) == 96);
static_assert(offsetof(SHourHRInfo, MaxQT) == 116);
static_assert(offsetof(SHourHRInfo, TachyEpisodes) == 152);
static_assert(offsetof(SHourHRInfo, Pauses) == 184);
static_assert(offsetof(SHourHRInfo, STLevel) == 188);

// ST-depression burden of one clock hour (or, at the end of the list, the two summaries).
struct STIBHourInfo {
    int32_t Position = 0;                  // a position inside the hour; 0 in the summaries
    int32_t Burden[kHolterMaxLeads] = {};  // per channel, ST-level units
};
static_assert(sizeof(STIBHourInfo) == 52);
static_assert(offsetof(STIBHourInfo, Burden) == 4);

// Summary of the whole recording: 82 words numbered from 0 in storage order. Counts are of
// beats (template types, ETemplateType) or of events (event types, EEventType); positions are
// sample indexes; shares are 32-bit floats in per cent of word 0. Words that no build fills are
// Reserved, or named by their summary-page row with NotFilled where the report prints them (always
// 0 there). The words 49, 50, 57 and 58 are filled only by the older build's summary
// (classic::print_data::SummaryOverview); the newer engine leaves them 0.
struct SOverViewInfo {
    int32_t Beats = 0;                             // 0: beats, template type 4 (artefact) excluded
    int32_t Reserved1 = 0;                         // 1: no value
    int32_t VentricularBeats = 0;                  // 2: beats of template types 1 and 6
    int32_t SupraventricularBeats = 0;             // 3: beats of template types 2 and 7
    int32_t JBeats = 0;                            // 4: beats of template type 5
    int32_t BBBBeats = 0;                          // 5: beats of template type 10
    int32_t ABEBeats = 0;                          // 6: beats of template type 9
    int32_t VEBeats = 0;                           // 7: beats of template type 6
    int32_t SEBeats = 0;                           // 8: beats of template type 7
    int32_t JEBeats = 0;                           // 9: beats of template type 8
    int32_t Reserved10[2] = {};                    // 10..11: no value
    int32_t PacedBeatsNotFilled = 0;               // 12: beats; paced column, first row
    int32_t VPBeats = 0;                           // 13: beats of template type 12
    int32_t APBeats = 0;                           // 14: beats of template type 11
    int32_t AVPBeats = 0;                          // 15: beats of template type 13
    int32_t PFBeats = 0;                           // 16: beats of template type 14
    int32_t PacingFailuresNotFilled = 0;           // 17: count; paced column, pacing-failure row
    int32_t UndersensingNotFilled = 0;             // 18: count; paced column, undersensing row
    int32_t LossOfCaptureNotFilled = 0;            // 19: count; paced column, loss-of-capture row
    int32_t MeanHR = 0;                            // 20: bpm, from the mean RR of adjacent counted beats
    int32_t SlowestHR = 0;                         // 21: bpm, of the marked slowest heart-rate event
    int32_t SlowestHRPosition = 0;                 // 22: samples, that event's begin
    int32_t FastestHR = 0;                         // 23: bpm, of the marked fastest heart-rate event
    int32_t FastestHRPosition = 0;                 // 24: samples, that event's begin
    int32_t Reserved25[4] = {};                    // 25..28: no value (the conclusion template reads them)
    int32_t TachycardiaRunsNotFilled = 0;          // 29: events; tachycardia runs row
    int32_t BradycardiaRunsNotFilled = 0;          // 30: events; bradycardia runs row
    int32_t TachycardiaBeatsNotFilled = 0;         // 31: beats; reset to 0 by the event statistics
    int32_t BradycardiaBeatsNotFilled = 0;         // 32: beats; likewise
    int32_t Reserved33[2] = {};                    // 33..34: no value
    float TachycardiaBeatPercentNotFilled = 0;     // 35: %; tachycardia beats (%) row
    float BradycardiaBeatPercentNotFilled = 0;     // 36: %; bradycardia beats (%) row
    int32_t LongestNormalRR = 0;                   // 37: ms, rounded up, between two beats of template type 0
    int32_t LongestNormalRRPosition = 0;           // 38: samples, R of the beat that ends it
    int32_t Pauses = 0;                            // 39: events of type 71
    int32_t LongestPause = 0;                      // 40: samples, End - Begin
    int32_t LongestPausePosition = 0;              // 41: samples, R of the beat at its begin
    int32_t NormalBeats = 0;                       // 42: beats of template type 0
    float NormalPercent = 0;                       // 43: %, word 42 of word 0
    int32_t VentricularEvents[5] = {};             // 44..48: events of types 10..14
    int32_t VentricularTachycardias = 0;           // 49: events of type 15 (older build only)
    int32_t VentricularTachycardiaBeats = 0;       // 50: beats inside the type 15 events (older build
                                                   // only; the newer event statistics reset it to 0)
    int32_t ROnTEvents = 0;                        // 51: events of type 16
    float VentricularPercent = 0;                  // 52: %, word 2 of word 0
    int32_t SupraventricularEvents[4] = {};        // 53..56: events of types 1..4
    int32_t SupraventricularTachycardias = 0;      // 57: events of type 5 (older build only)
    int32_t SupraventricularTachycardiaBeats = 0;  // 58: beats inside the type 5 events (older
                                                   // build only; reset to 0 like word 50)
    int32_t Reserved59 = 0;                        // 59: no value (the conclusion template reads it)
    int32_t AFSeconds = 0;                         // 60: s, AF and flutter episodes together
    float SupraventricularPercent = 0;             // 61: %, word 3 of word 0
    int32_t MeanQT = 0;                            // 62: ms, mean of the per-minute means
    int32_t MeanQTc = 0;                           // 63: ms, likewise
    int32_t MaxQT = 0;                             // 64: ms, highest per-minute highest QT
    int32_t MaxQTc = 0;                            // 65: ms, likewise
    // 66..73: the whole-recording long-term HRV record as the HRV step returns it (SDNN, SDANN,
    // RMSSD, SDNN index, SDSD in ms; NN50 a count of differences; pNN50 in %; the triangular
    // index a ratio).
    HCCHRV_Out_Parameter HRVWhole{};
    float HRVDay[3] = {};                  // 74..76: ms, SDNN, RMSSD and SDNN index of the day period
    float HRVNight[3] = {};                // 77..79: ms, likewise of the night period
    float XPercent = 0;                    // 80: %, beats of template type 3 of word 0
    float SignalLossPercentNotFilled = 0;  // 81: %; the signal-loss row under the artefacts
};
static_assert(sizeof(SOverViewInfo) == 328);
static_assert(offsetof(SOverViewInfo, PacedBeatsNotFilled) == 12 * 4);
static_assert(offsetof(SOverViewInfo, VPBeats) == 13 * 4);
static_assert(offsetof(SOverViewInfo, PacingFailuresNotFilled) == 17 * 4);
static_assert(offsetof(SOverViewInfo, MeanHR) == 20 * 4);
static_assert(offsetof(SOverViewInfo, TachycardiaRunsNotFilled) == 29 * 4);
static_assert(offsetof(SOverViewInfo, TachycardiaBeatsNotFilled) == 31 * 4);
static_assert(offsetof(SOverViewInfo, TachycardiaBeatPercentNotFilled) == 35 * 4);
static_assert(offsetof(SOverViewInfo, BradycardiaBeatPercentNotFilled) == 36 * 4);
static_assert(offsetof(SOverViewInfo, LongestNormalRR) == 37 * 4);
static_assert(offsetof(SOverViewInfo, NormalPercent) == 43 * 4);
static_assert(offsetof(SOverViewInfo, VentricularTachycardias) == 49 * 4);
static_assert(offsetof(SOverViewInfo, ROnTEvents) == 51 * 4);
static_assert(offsetof(SOverViewInfo, VentricularPercent) == 52 * 4);
static_assert(offsetof(SOverViewInfo, SupraventricularTachycardias) == 57 * 4);
static_assert(offsetof(SOverViewInfo, SupraventricularTachycardiaBeats) == 58 * 4);
static_assert(offsetof(SOverViewInfo, AFSeconds) == 60 * 4);
static_assert(offsetof(SOverViewInfo, SupraventricularPercent) == 61 * 4);
static_assert(offsetof(SOverViewInfo, HRVWhole) == 66 * 4);
static_assert(sizeof(HCCHRV_Out_Parameter) == 8 * 4);
static_assert(offsetof(SOverViewInfo, HRVDay) == 74 * 4);
static_assert(offsetof(SOverViewInfo, HRVNight) == 77 * 4);
static_assert(offsetof(SOverViewInfo, XPercent) == 80 * 4);
static_assert(offsetof(SOverViewInfo, SignalLossPercentNotFilled) == 81 * 4);

// ---- Special analyses -------------------------------------------------------------------

inline constexpr int kHrtCurvePoints = 27;

// Heart-rate turbulence of one ventricular premature beat.
struct SHRTResult {
    int32_t R = 0;                          // R of the premature beat; its key in the HRT map
    int32_t TurbulenceOnset = 0;            // x 1000
    int32_t RRCurve[kHrtCurvePoints] = {};  // the averaged RR curve around the beat
    float SlopeFirst = 0;                   // first value of the turbulence-slope triple
    int32_t SlopeSecond = 0;                // x 1000
    int32_t SlopeThird = 0;                 // x 1000
};
static_assert(sizeof(SHRTResult) == 128);
static_assert(offsetof(SHRTResult, RRCurve) == 8);
static_assert(offsetof(SHRTResult, SlopeFirst) == 116);
static_assert(offsetof(SHRTResult, SlopeThird) == 124);

// Deceleration- or acceleration-capacity result of one half window: the record of the library's
// dc or ac, kept whole as the function returns it, and the anchors that it used (one entry per
// normal RR interval, filled by the function with the NN-series index of each anchor). The
// record owns its anchors: clearing or destroying a result map frees them, and a copy has its
// own.
struct SDCACResult {
    DcAcResult Result{};
    std::vector<int32_t> Anchors;
};

// Frequency-domain cardiogram of one 20-second stretch of two leads: six parts, each with two
// sequences of n values and the findings of its function.
struct SFCGPart {
    std::vector<float> First;
    std::vector<float> Second;
    int32_t Count = 0;       // n
};
struct SFCGPihPart : SFCGPart {
    int32_t Findings[4] = {};
    std::string Text;        // empty
};
struct SFCGFindingPart : SFCGPart {
    int32_t Finding = 0;
};
struct SFCGSpectrumPart : SFCGPart {
    int32_t Findings[6] = {};
};
struct SFCG {
    SFCGPihPart PIH;
    SFCGFindingPart PhaseFrequency;
    SFCGSpectrumPart Spectrum1;   // the first power-spectrum part
    SFCGSpectrumPart Spectrum2;   // the second
    SFCGFindingPart RF;
    SFCGPart Xcorr;
};

// ---- Stored form of the plain records ---------------------------------------------------

// The records that files store whole.
template <typename T>
inline constexpr bool kHolterStoredWhole =
    std::is_same_v<T, tagDecResult> || std::is_same_v<T, SHRInfo> || std::is_same_v<T, SHourHRInfo> ||
    std::is_same_v<T, STIBHourInfo> || std::is_same_v<T, SOverViewInfo> || std::is_same_v<T, SHRTResult>;

// Writes the stored form of a record (sizeof(T) bytes) to out.
template <typename T>
inline void HolterStoreRecord(const T& record, unsigned char* out)
{
    static_assert(kHolterStoredWhole<T> && std::is_trivially_copyable_v<T>);
    std::memcpy(out, &record, sizeof(T));
}

// Reads a record from its stored form. Refuses (false, record untouched) fewer than sizeof(T)
// bytes.
template <typename T>
inline bool HolterLoadRecord(const unsigned char* bytes, size_t length, T& record)
{
    static_assert(kHolterStoredWhole<T> && std::is_trivially_copyable_v<T>);
    if (bytes == nullptr || length < sizeof(T))
        return false;
    std::memcpy(&record, bytes, sizeof(T));
    return true;
}
