// The settings kinds and records of the long-term settings store (CEnvSingleton): display
// scales, date format, language, theme, the analysis, ABP, hospital, print, auto-save,
// case-list, filter and GDT records. Defaults are given where each record is declared.
#pragma once

#include <HolterBase/Kinds.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How the review module shows dates and times.
enum EDateFormat : int {
    DATE_FORMAT_YMD_HMS = 0,  // "%Y-%m-%d %H:%M:%S"
    DATE_FORMAT_YMD = 1,      // "%Y-%m-%d"
    DATE_FORMAT_MDY_HMS = 2,  // "%m-%d-%Y %H:%M:%S"
    DATE_FORMAT_MDY = 3,      // "%m-%d-%Y"
    DATE_FORMAT_DMY_HMS = 4,  // "%d-%m-%Y %H:%M:%S"
    DATE_FORMAT_DMY = 5,      // "%d-%m-%Y"
};

// The user-interface language index shared with the workstation (0 to 11 are accepted).
enum ELanguage : int {
    LANGUAGE_UNREAD = -1,
    LANGUAGE_CHINESE = 0,
    LANGUAGE_ENGLISH = 1,
    LANGUAGE_ITALIAN = 2,
    LANGUAGE_GERMAN = 6,
    LANGUAGE_CZECH = 9,
    LANGUAGE_TURKISH = 10,
    LANGUAGE_LAST = 11,
};

// Colour theme; -1 until loaded.
enum ETheme : int {
    THEME_UNREAD = -1,
    THEME_0 = 0,
    THEME_1 = 1,
};

// The program that runs the library.
enum ESoftwareType : int {
    SOFTWARE_NONE = 0,
    SOFTWARE_REVIEW = 1,  // the long-term review module
};

// Paper speed of displayed waves.
enum EWavePSpeed : int {
    WAVE_SPEED_NONE = -1,  // "leave as it is" for SaveShowSpeedAndGain
    WAVE_SPEED_6_25 = 0,   // 6.25 mm/s
    WAVE_SPEED_12_5 = 1,
    WAVE_SPEED_25 = 2,
    WAVE_SPEED_50 = 3,
    WAVE_SPEED_100 = 4,
};

// Amplitude scale of displayed waves.
enum EWaveGain : int {
    WAVE_GAIN_NONE = -1,  // "leave as it is" for SaveShowSpeedAndGain
    WAVE_GAIN_1_25 = 0,   // 1.25 mm/mV
    WAVE_GAIN_2_5 = 1,
    WAVE_GAIN_5 = 2,
    WAVE_GAIN_10 = 3,
    WAVE_GAIN_20 = 4,
    WAVE_GAIN_40 = 5,
    WAVE_GAIN_80 = 6,
};

// A COLORREF: 0x00BBGGRR.
using COLORREF = uint32_t;

// --- analysis groups (lab ini). Float fields are stored as value x 100, truncated. ---

// Section "ConfigAnalysis". Defaults here are the record defaults; a load starts from the
// ini defaults (Channel1 1, Channel2 10).
struct SCfgAna {
    EWaveType Channel1 = WAVE_V2;   // first analysis lead
    EWaveType Channel2 = WAVE_II;   // second analysis lead
    int32_t QTFormula = 0;          // QT correction formula index
    int32_t BeginSample = -1;       // memory only: first sample analysed, -1 recording start
    int32_t EndSample = -1;         // memory only: end sample, -1 recording end
    int32_t MaxHrThreshold = 300;   // beats per minute, loads within 260..400
    int32_t QRSSensitive = 1;       // 0..2
    int32_t TSensitive = 1;         // 0..2
    int32_t ApbAutoEdit = 0;        // 0 or 1
    bool operator==(const SCfgAna&) const = default;
};

// Section "ConfigArrhythmia".
struct SCfgArrhythmia {
    int32_t SupAhead = 20;          // prematurity threshold of supraventricular beats
    int32_t RRChange = 15;          // RR-change threshold
    float Arrest = 2.5f;            // seconds
    int32_t SlowHR = 50;            // beats per minute
    int32_t FastHR = 120;           // beats per minute
    int32_t BradBeatCnt = 8;        // beats
    int32_t TachBeatCnt = 8;        // beats
    float LongRRPeriod = 2.0f;      // seconds
    int32_t RRNum = 8;              // RR intervals averaged into a rate
    int32_t VTHR = 100;             // beats per minute
    int32_t VTHB = 3;               // beats (ini default 5)
    int32_t AFSensitive = 1;
    int32_t ExtraFlag = 1;          // memory only
    bool operator==(const SCfgArrhythmia&) const = default;
};

// Section "ConfigST".
struct SCfgST {
    float Down = -1.0f;             // depression threshold (mV)
    float Up = 2.0f;                // elevation threshold (mV)
    int32_t MinTime = 60;           // seconds
    int32_t GapTime = 180;          // seconds
    int32_t BasePoint = 60;         // ms before R (ini default 40)
    int32_t MeasuerPoint = 160;     // ms after R
    int32_t ThirdPoint = 100;       // ms, memory only
    bool operator==(const SCfgST&) const = default;
};

// Section "ConfigHRV".
struct SCfgHRV {
    int32_t BeginTime = 28800000;   // ms after midnight (08:00)
    int32_t EndTime = 79200000;     // ms after midnight (22:00)
    float HF = 0.4f;                // Hz
    float LF = 0.15f;               // Hz
    float VLF = 0.04f;              // Hz
    int32_t DemethodMode = 0;
    int32_t Rate = 4;
    int32_t ARModeLorder = 16;
    bool operator==(const SCfgHRV&) const = default;
};

// Section "ConfigPace".
struct SCfgPace {
    int32_t Time = 10;
    int16_t OpenQbAlys = 1;         // pacing analysis switch
    bool operator==(const SCfgPace&) const = default;
};

// --- ABP groups (lab ini, section "ConfigABP"; each key is the field's name) ---

// Kept byte for byte in the ABP result files: 22 little-endian int32, 88 bytes.
struct SAbpAnalysisArgu {
    int32_t SysRatio = 45;              // percent
    int32_t DiaRatio = 68;              // percent
    int32_t SysUpLimit = 160;           // mmHg
    int32_t DiaUpLimit = 90;            // mmHg
    int32_t SysDiffUpLimit = 30;        // mmHg
    int32_t DiaDiffUpLimit = 15;        // mmHg
    int32_t DayTimeStart = 28800;       // seconds after midnight
    int32_t NightTimeStart = 72000;     // seconds after midnight
    int32_t DayTimeSysUpLimit = 140;    // mmHg
    int32_t DayTimeSysLowLimit = 95;
    int32_t DayTimeDiaUpLimit = 90;
    int32_t DayTimeDiaLowLimit = 65;
    int32_t NightTimeSysUpLimit = 130;
    int32_t NightTimeSysLowLimit = 85;
    int32_t NightTimeDiaUpLimit = 80;
    int32_t NightTimeDiaLowLimit = 55;
    int32_t AllDaySysUpLimit = 140;
    int32_t AllDaySysLowLimit = 90;
    int32_t AllDayDiaUpLimit = 90;
    int32_t AllDayDiaLowLimit = 60;
    int32_t RecordDayTimeStart = 28800;   // seconds after midnight
    int32_t RecordNightTimeStart = 72000; // seconds after midnight
    bool operator==(const SAbpAnalysisArgu&) const = default;
};
static_assert(sizeof(SAbpAnalysisArgu) == 88, "SAbpAnalysisArgu is a stored layout");
static_assert(offsetof(SAbpAnalysisArgu, DayTimeStart) == 24);
static_assert(offsetof(SAbpAnalysisArgu, RecordNightTimeStart) == 84);

struct SAbpSystemSetting {
    int32_t AllDayThreshold = 1;
    int32_t AnalysisByCount = 0;
    int32_t PrintWithoutInvalidRecord = 0;
    std::string Diagnosis;  // line breaks are kept (stored coded as "$&")
    int32_t ReportSummary = 1;
    int32_t ReportTrend = 0;
    int32_t ReportHistogram = 0;
    int32_t ReportPieChart = 0;
    int32_t ReportDiff = 0;
    int32_t ReportSd = 0;
    int32_t ReportMeasureData = 0;
    int32_t ReportPoint = 0;
    int32_t ReportWave = 0;
    int32_t ReportNotice = 0;
    bool operator==(const SAbpSystemSetting&) const = default;
};

// --- hospital information ---
struct SHospInfo {
    std::string HospName;
    std::string Addr;
    std::string Tel;
    std::string Department;
    int32_t PrintLogo = 0;          // 0 or 1
    std::string HospitalLogoFile;   // full path of the logo picture
    bool operator==(const SHospInfo&) const = default;
};

// --- print settings (report ini, section "PrintSet"; filled by UpdatePrintSetting) ---
struct SPrintSettingInfo {
    int32_t PrintFont = 0;                  // report font choice
    int32_t PrintDayInfo = 1;               // add the analysis day to page headers
    int32_t GainIndex = 0;                  // EWaveGain index of printed strips
    int32_t SpeedIndex = 0;                 // EWavePSpeed index of printed strips
    bool MarkNormalBeat = false;            // three-lead strips
    bool ShowRR = false;
    bool ShowHR = false;
    bool Lead12Direction = false;           // twelve-lead strip direction switch
    bool ShowGrid = false;
    std::vector<EWaveType> ThreeLeads;      // the three leads of the three-lead strips
    std::vector<int32_t> SelectedLeads;     // chosen lead positions 0..11
    int32_t FullViewLead = 0;               // full-disclosure lead (selection index)
    int32_t FullViewMinutes = 0;            // minutes per full-disclosure page
    std::vector<int32_t> FullViewFragments; // chosen time fragment positions
    bool operator==(const SPrintSettingInfo&) const = default;
};

// --- auto-save limits (lab ini, section "AutoSaveConfig"): segments kept per event type ---
struct SAutoSaveSegmentCnt {
    int32_t nPac, nPairPac, nABigeminy, nATrigeminy, nAT;                   // events 1..5
    int32_t nPvc, nPairPvc, nVRuns, nVBigeminy, nVTrigeminy, nVT, nROnT;    // 10..16
    int32_t nAfib, nAflu;                                                    // 20, 21
    int32_t nSTup, nSTdown;                                                  // 30, 31
    int32_t nTach, nBrad;                                                    // 40, 41
    int32_t nFastestHR, nSlowestHR;                                          // 50, 51 (switches)
    int32_t nInvalidPace, nAP, nVP, nAVP, nFTC, nFTS, nFTO;                  // 60..66
    int32_t nLongRR;                                                         // 70 (switch)
    int32_t nAsystole;                                                       // 71
    int32_t nBlockI, nBlockII1, nBlockII2, nBlockIII;                        // 80..83
    int32_t nMark;                                                           // 100
    int32_t nEvent101;                                                       // 101, no key
    int32_t nOverflow, nLowBattery;                                          // 102, 103
    int32_t nEvent104;                                                       // 104, no key
    int32_t nVE, nSE, nJE;                                                   // 110..112
    int32_t nJSingle, nJCouple, nJBigeminy, nJTrigeminy, nJRuns;             // 120..124
    int32_t nCustom;                                                         // user-defined events
    int32_t SortType;                                                        // list order of the page
    bool operator==(const SAutoSaveSegmentCnt&) const = default;
};
static_assert(sizeof(SAutoSaveSegmentCnt) == 48 * 4);

// --- case list, display filter, GDT exchange (lab ini) ---
struct SCaseListColumn {
    bool Shown = false;
    int32_t Width = 0;  // pixels; only the low 16 bits are stored
    bool operator==(const SCaseListColumn&) const = default;
};

struct SCaseListCfg {
    static constexpr int kColumns = 17;
    SCaseListColumn Columns[kColumns] = {};
    int32_t Order[kColumns] = {};  // entry k: the column shown at place k
    bool operator==(const SCaseListCfg&) const = default;
};

struct SFilterCfg {
    int32_t HighPassFilter = 0;  // 0 0.05 Hz, 1 0.35 Hz, 2 0.5 Hz, 3 0.6 Hz
    int32_t LowPassFilter = 0;   // 0 none, 1 25 Hz, 2 35 Hz, 3 40 Hz
    int32_t TrapFilter = 0;      // 0 none, 1 50 Hz, 2 60 Hz
    bool operator==(const SFilterCfg&) const = default;
};

struct SGDTCfg {
    int32_t Switch = 0;          // non-zero: GDT exchange on
    std::string Path;            // exchange folder
    std::string InputName;       // request file read from the practice system
    std::string OutputName;      // result file written for it
    std::string SendID;          // own GDT id
    std::string RecieveID;       // the practice system's GDT id
    int32_t CreateAftNew = 0;    // write the result file after a new case
    int32_t CreateAftDia = 0;    // write it after the diagnosis
    bool operator==(const SGDTCfg&) const = default;
};
