// Records and kinds of the older long-term review build. They bear the names of the analysis
// engine's records but have layouts and numberings of their own, and the older build shares its
// processes with the engine, so they live in namespace classic. The conversions to the engine's
// records are in ClassicConvert.h, and nowhere else.
//
// Units: positions are sample indexes into the recording (from 0); RR intervals in samples;
// heart rates in beats per minute.
#pragma once

#include <HolterBase/Kinds.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace classic {

// Beat classes of the older build (the short names in brackets). Class 8 marks the beats that
// every RR statistic leaves out.
enum ETemplateType : int {
    TEMPLATE_ALL = -1,
    TEMPLATE_N = 0,     // normal "N"
    TEMPLATE_V = 1,     // ventricular "V"
    TEMPLATE_S = 2,     // supraventricular "S"
    TEMPLATE_E = 3,     // escape "E"
    TEMPLATE_AP = 4,    // atrial paced "AP"
    TEMPLATE_VP = 5,    // ventricular paced "VP"
    TEMPLATE_AVP = 6,   // dual-chamber paced "AVP"
    TEMPLATE_ABE = 7,   // aberrant conduction "ABE"
    TEMPLATE_A = 8,     // artefact "A"
    TEMPLATE_BBB = 9,   // bundle-branch block "BBB"
    TEMPLATE_FP = 10,   // paced fusion "FP"
    TEMPLATE_J = 11,    // junctional "J"
};
inline constexpr int kTemplateTypes = 12;

// Event kinds of the older build: the long-term kinds' numbers (HolterBase/Kinds.h) from 1 to 100
// (of the patient events only 100), and user-defined types above 100; 0 in a deletion list means
// every type.
using EEventType = ::EEventType;
inline constexpr int kAllEventTypes = 0;

// The review windows' dirty flags and the analyses' state flags of the older build: 19 and 10
// entries (the engine's hub keeps 21 and 13 of its own). Which window or analysis an index
// stands for is told by the operations that set it.
enum EUpdateWnd : int {};
enum EAnalysisType : int {};
inline constexpr int kUpdateWnds = 19;
inline constexpr int kAnalysisTypes = 10;

// One beat. A new record is all zero.
struct tagDecResult {
    int32_t R = 0;             // R position; the key of the beat in the beat map
    int32_t RR = 0;            // RR interval to the previous beat, samples
    int32_t TemplateType = 0;  // ETemplateType
    int32_t SubTemplate = 0;   // index of the beat's sub-template
    int32_t Prematurity = 0;   // percent
    uint8_t Channel = 0;       // lead of the beat (EWaveType)
};

// One event of any kind; what each kind keeps in the fields is told by the analysis that makes it.
struct SEvent {
    SEvent() = default;
    SEvent(const SEvent&) = default;
    SEvent& operator=(const SEvent&) = default;
    virtual ~SEvent() = default;

    int32_t Type = 0;         // EEventType
    int32_t Begin = -1;       // first position
    int32_t End = -1;         // last position
    int32_t nBeatCount = 0;
    int16_t STLevel = 0;
    int32_t Channel = -1;     // EWaveType
    int32_t nSTBurden = 0;
    int32_t nHeartRate = 0;
    int32_t nSelected = 0;
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
};

// A saved ECG segment; two are equal when type, begin and end are.
struct SSegment {
    int32_t Type = 0;       // EEventType
    int32_t Begin = -1;
    int32_t End = -1;
    int32_t HeartRate = 0;
    bool operator==(const SSegment& other) const
    {
        return Type == other.Type && Begin == other.Begin && End == other.End;
    }
};

// The beat map: every beat by R position.
using BeatMap = std::map<int, tagDecResult>;
using EventList = std::vector<SEvent>;

// ---- QT, heart rate, HRV and turbulence ----

// The QT values of one measured beat (ms), keyed by its R position.
struct SQTResult {
    int32_t nRPos = 0;
    int32_t nQT = 0;
    int32_t nQTc = 0;   // corrected by the configured formula
    int32_t nQTd = 0;   // dispersion across the leads
};
using QTResultMap = std::map<int, SQTResult>;

// The QT statistics of one minute: maximum, minimum and mean of QT, QTc and QT dispersion.
struct SQTCalcResult {
    int32_t nMaxQT = -1;
    int32_t nMinQT = 10000;
    int32_t nMeanQT = 0;
    int32_t nMaxQTc = -1;
    int32_t nMinQTc = 10000;
    int32_t nMeanQTc = 0;
    int32_t nMaxQTd = -1;
    int32_t nMinQTd = 10000;
    int32_t nMeanQTd = 0;
};

// The heart rate of one minute (beats per minute; -1 when the minute has no usable beat).
struct SHRInfo {
    int32_t nRPos = 0;    // R of the minute's first beat
    int32_t nMeanHR = 0;
    int32_t nMinHR = 0;
    int32_t nMaxHR = 0;
    int32_t nCount = 0;   // beats that gave a heart rate
};

// The six settings handed unchanged to the short-term HRV routine, in its argument order.
struct HHRV_IN_Parameter {
    int32_t Detrend = 0;        // detrending degree
    int32_t ResampleRate = 4;   // Hz
    int32_t AROrder = 16;
    float VLF = 0.04f;          // band limits, Hz
    float LF = 0.15f;
    float HF = 0.4f;
};
static_assert(sizeof(HHRV_IN_Parameter) == 24);

// The turbulence of one ventricular premature beat, keyed by its R position (32 words).
struct SHRTResult {
    int32_t R = 0;                  // as the routine returns it
    int32_t TurbulenceOnset = 0;    // fraction x 1000, truncated
    int32_t RR[27] = {};            // the window's intervals, ms
    int32_t SlopeStart = 0;         // item of the steepest run's first interval
    int32_t SlopeTS = 0;            // ms per beat x 1000, truncated
    int32_t SlopeIntercept = 0;     // ms x 1000, truncated
};
static_assert(sizeof(SHRTResult) == 32 * 4);

// ---- ST ----

// The ST levels of one measured beat (keyed by its R position), or the per-minute means (R of the
// minute's first beat; 0 for a filler minute). Levels in hundredths of a millivolt, one slot per
// recording channel; only the first channel-count slots carry values.
struct SSTResult {
    int32_t nRPos = 0;
    int16_t sLevel[12] = {};     // what every statistic uses: 0 for a beat that is not normal
    int16_t sRawLevel[12] = {};  // as measured (per-beat records only)
};
using STResultMap = std::map<int, SSTResult>;

// The beats of one channel counted by the sign of their ST level.
struct SSTCalcRst {
    int32_t nTotal = 0;
    int32_t nNonNegative = 0;
    int32_t nNegative = 0;
};

// The ST burden table: rows 0 to 23 the hours of the analysed day, row 24 the mean per hour,
// row 25 the total; one column per lead.
inline constexpr int kTIBRows = 26;
inline constexpr int kTIBColumns = 12;

}  // namespace classic

namespace classic {

// The template indexes: the R positions of the beats of each template type, and of each
// sub-template (by index; 0 holds the beats not yet placed) of each type.
using TemplateIndex = std::map<ETemplateType, std::set<int>>;
using ClassifyTemplateIndex = std::map<ETemplateType, std::map<int, std::set<int>>>;

}  // namespace classic

// ---- hourly heart-rate table and overview ----

#include <VelmoraZip/Hrv.h>

#include <cstddef>
#include <string>

namespace classic {

// One record of the hourly heart-rate table. Heart rates in beats per minute, QT values in ms,
// ST levels in hundredths of a millivolt.
struct SHourHRInfo {
    std::string strTime;        // the hour's label, "08:23:15--09:00", "09:00--10:00", ...
    int32_t nMeanHR = 0;
    int32_t nMinHR = 0;         // 0 when the hour has no usable beat
    int32_t nMaxHR = 0;
    int32_t nBeats = 0;         // beats other than artefacts
    int32_t nVBeats = 0;
    int32_t nSBeats = 0;
    // Events of types 10, 11, 12, 13, 14, 15, 16, then 1, 2, 3, 4, 5.
    int32_t nEvent[12] = {};
    int32_t nPaceBeats = 0;     // beats with a pacing event of type 60 to 63
    int32_t nAPace = 0;         // type 61
    int32_t nVPace = 0;         // type 62
    int32_t nDPace = 0;         // type 63
    int32_t nPaceFail = 0;      // type 60
    int32_t nMaxQT = 0, nMinQT = 10000, nMeanQT = 0;
    int32_t nMaxQTc = 0, nMinQTc = 10000, nMeanQTc = 0;
    int32_t nMaxQTd = 0, nMinQTd = 10000, nMeanQTd = 0;
    int32_t nTachyEvents = 0;   // type 40
    int32_t nTachyBeats = 0;
    int32_t nBradyEvents = 0;   // type 41
    int32_t nBradyBeats = 0;
    int32_t nPauses = 0;        // type 71
    int32_t nSTLevel[12] = {};  // per lead: the episode level of largest magnitude, signed
};
inline constexpr int kHourEventColumns = 12;

// The overview of an analysis: 63 words. Counts are of beats or events; positions and the
// longest intervals in samples at the recording's rate.
struct SOverViewInfo {
    int32_t nBeats = 0;                 // 1: beats other than artefacts
    int32_t nPaceBeats = 0;             // 2: pacing events of types 61, 62, 63
    int32_t nVBeats = 0;                // 3: type 1
    int32_t nSBeats = 0;                // 4: type 2
    int32_t nBBBBeats = 0;              // 5: type 9
    int32_t nAFEpisodes = 0;            // 6
    int32_t nAFBurden = 0;              // 7: per mille of the first to last beat, at most 1000
    int32_t nABEBeats = 0;              // 8: type 7
    int32_t nEBeats = 0;                // 9: type 3
    int32_t nJBeats = 0;                // 10: type 11
    int32_t nMeanHR = 0;                // 11
    int32_t nReserved12[4] = {};        // 12..15
    int32_t nSlowestMinuteHR = 0;       // 16: 1000 when no minute has beats
    int32_t nSlowestMinuteRPos = 0;     // 17: R of the minute's first beat
    int32_t nFastestMinuteHR = 0;       // 18
    int32_t nFastestMinuteRPos = 0;     // 19
    int32_t nTachyBeats = 0;            // 20: beats inside type 40 events
    int32_t nBradyBeats = 0;            // 21: type 41
    int32_t nLongestNN = 0;             // 22: longest RR between two normal beats
    int32_t nLongestNNRPos = 0;         // 23: R of the beat that ends it
    int32_t nVEvents[7] = {};           // 24..30: events of types 10, 11, 12, 13, 14, 15, 16
    int32_t nVTachyBeats = 0;           // 31: beats inside type 15 events
    int32_t nSEvents[5] = {};           // 32..36: events of types 1, 2, 3, 4, 5
    int32_t nAFSeconds = 0;             // 37
    int32_t nSTachyBeats = 0;           // 38: beats inside type 5 events
    int32_t nPauses = 0;                // 39: type 71
    int32_t nLongestPause = 0;          // 40: End - Begin
    int32_t nLongestPauseRPos = 0;      // 41: R of the beat at its begin
    int32_t nAPaceBeats = 0;            // 42: type 61
    int32_t nVPaceBeats = 0;            // 43: type 62
    int32_t nDPaceBeats = 0;            // 44: type 63
    int32_t nMeanQT = 0;                // 45: ms
    int32_t nMeanQTc = 0;               // 46
    int32_t nMaxQT = 0;                 // 47: the largest per-minute maximum
    int32_t nMaxQTc = 0;                // 48
    HCCHRV_Out_Parameter hrvWhole{};    // 49..56: long-term HRV of the whole recording
    float fDaySDNN = 0;                 // 57..59: values 1, 3 and 4 of the day's record
    float fDayRMSSD = 0;
    float fDaySDNNIndex = 0;
    float fNightSDNN = 0;               // 60..62: likewise of the night
    float fNightRMSSD = 0;
    float fNightSDNNIndex = 0;
    int32_t nReserved63 = 0;            // 63: kept when the record is cleared
};
static_assert(sizeof(SOverViewInfo) == 63 * 4);
static_assert(offsetof(SOverViewInfo, nSlowestMinuteHR) == 15 * 4);
static_assert(offsetof(SOverViewInfo, nVEvents) == 23 * 4);
static_assert(offsetof(SOverViewInfo, hrvWhole) == 48 * 4);
static_assert(offsetof(SOverViewInfo, nReserved63) == 62 * 4);

}  // namespace classic
