// The analysis settings groups (analysis, arrhythmia, ST, HRV, pacing) and the ABP groups.
#include <HolterBase/EnvSingleton.h>

#include "EnvSingletonImpl.h"

#include <cstddef>
#include <variant>

using holterbase::LoadOrWriteBack;
using Guard = holterbase::EnvGuard;

namespace {

// One stored field of a record: its key and where it lives. Floats are stored as value x 100
// truncated toward zero; a 16-bit field is read as its low 16 bits and written sign-extended.
// `minusOneIsValue`: a stored -1 is a real value of this key (a threshold of -0.01), not the
// "missing" marker.
template <typename Record>
struct Field {
    const char* key;
    std::variant<int32_t Record::*, float Record::*, int16_t Record::*, EWaveType Record::*> member;
    bool minusOneIsValue = false;
};

// Gives the integer that stands for a field in the file. The loaders use it to turn a default into
// its write-back value, the savers to turn the current value into the one to store.
template <typename Record>
int StoredForm(const Record& record, const Field<Record>& field) {
    return std::visit(
        [&](auto member) -> int {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, float>) {
                // The product must be rounded to float before the cast truncates it: 0.29f *
                // 100.0f rounds to 29, while the same product kept in double is 28.999999 and
                // would be cut to 28. Likewise -0.01f gives exactly -1.
                const float scaled = record.*member * 100.0f;  // single precision, as stored
                return static_cast<int>(scaled);
            } else {
                return static_cast<int>(record.*member);
            }
        },
        field.member);
}

// The reverse of StoredForm, but only two decimals survive the way through the file: 0.125 is
// stored as 12 and comes back as 0.12.
template <typename Record>
void FromStored(Record& record, const Field<Record>& field, int stored) {
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            // The member's type picks the branch. A stored 29 becomes 0.29 in a float; 65535 and
            // -1 both become -1 in a 16-bit field; integers and lead codes are taken as they are,
            // with no range check.
            if constexpr (std::is_same_v<T, float>) record.*member = static_cast<float>(stored) / 100.0f;
            else if constexpr (std::is_same_v<T, int16_t>) record.*member = static_cast<int16_t>(stored & 0xFFFF);
            else record.*member = static_cast<T>(stored);
        },
        field.member);
}

// Loads the fields in table order into `record` (which holds the defaults): a failed read
// writes the default's stored form back.
template <typename Record, std::size_t N>
void LoadRecord(Record& record, const char* section, const Field<Record> (&fields)[N]) {
    // All reads and write-backs of the record go through this one batch, with a single Commit
    // after the last field.
    CIniBatch lab(INI_LAB);
    for (const auto& field : fields) {
        int value = StoredForm(record, field);
        // The load works on a copy, so value still holds the default's stored form for the
        // write-back, whatever a failed read leaves in the copy.
        int read = value;
        // LoadInt is for keys where -1 means "missing"; a key whose -1 is a real value needs
        // LoadIntValue, or the stored threshold would be replaced by the default.
        const int rc = field.minusOneIsValue ? lab.LoadIntValue(section, field.key, read)
                                             : lab.LoadInt(section, field.key, read);
        // After a failed read the record keeps its default at full precision; only the file gets
        // the truncated form.
        if (rc != ERR_SUCCESS) {
            lab.SaveInt(section, field.key, value);
            continue;
        }
        FromStored(record, field, read);
    }
    lab.Commit();
}

// Writes just the fields named in the table; a member left out of it stays in memory only.
template <typename Record, std::size_t N>
void SaveRecord(const Record& record, const char* section, const Field<Record> (&fields)[N]) {
    CIniBatch lab(INI_LAB);
    for (const auto& field : fields) lab.SaveInt(section, field.key, StoredForm(record, field));
    lab.Commit();
}

constexpr const char* kAnaSection = "ConfigAnalysis";
constexpr const char* kArrhythmiaSection = "ConfigArrhythmia";
constexpr const char* kStSection = "ConfigST";
constexpr const char* kHrvSection = "ConfigHRV";
constexpr const char* kPaceSection = "ConfigPace";
// Shared by the ABP analysis and ABP system groups, so a key must not appear in the tables of
// both, or each group would overwrite the other's value.
constexpr const char* kAbpSection = "ConfigABP";

// BeginSample and EndSample are left out on purpose of the load: they never reach the file, and
// InitCfgAna sets them to -1 each time.
const Field<SCfgAna> kAnaFields[] = {
    {"Channel1", &SCfgAna::Channel1},           {"Channel2", &SCfgAna::Channel2},
    {"QTFormula", &SCfgAna::QTFormula},         {"MaxHrThreshold", &SCfgAna::MaxHrThreshold},
    {"ApbAutoEdit", &SCfgAna::ApbAutoEdit},     {"QRSSensitive", &SCfgAna::QRSSensitive},
    {"TSensitive", &SCfgAna::TSensitive},
};

// ExtraFlag has no entry here, which is why InitCfgArrhythmia has to carry it over by hand.
const Field<SCfgArrhythmia> kArrhythmiaFields[] = {
    {"SupAhead", &SCfgArrhythmia::SupAhead},       {"RRChange", &SCfgArrhythmia::RRChange},
    {"Arrest", &SCfgArrhythmia::Arrest},           {"SlowHR", &SCfgArrhythmia::SlowHR},
    {"FastHR", &SCfgArrhythmia::FastHR},           {"LongRRPeriod", &SCfgArrhythmia::LongRRPeriod},
    {"RRNum", &SCfgArrhythmia::RRNum},             {"VTHR", &SCfgArrhythmia::VTHR},
    {"VTHB", &SCfgArrhythmia::VTHB},               {"AFSensitive", &SCfgArrhythmia::AFSensitive},
    {"BradBeatCnt", &SCfgArrhythmia::BradBeatCnt}, {"TachBeatCnt", &SCfgArrhythmia::TachBeatCnt},
};

// The ST thresholds are signed: -0.01 mV is stored as -1 and must come back as -0.01.
const Field<SCfgST> kStFields[] = {
    {"Down", &SCfgST::Down, true},           {"Up", &SCfgST::Up, true},
    {"MinTime", &SCfgST::MinTime},           {"GapTime", &SCfgST::GapTime},
    {"BasePoint", &SCfgST::BasePoint},       {"MeasuerPoint", &SCfgST::MeasuerPoint},
};

const Field<SCfgHRV> kHrvFields[] = {
    {"BeginTime", &SCfgHRV::BeginTime},   {"EndTime", &SCfgHRV::EndTime},
    {"HF", &SCfgHRV::HF},                 {"LF", &SCfgHRV::LF},
    {"VLF", &SCfgHRV::VLF},               {"DemethodMode", &SCfgHRV::DemethodMode},
    {"Rate", &SCfgHRV::Rate},             {"ARModeLorder", &SCfgHRV::ARModeLorder},
};

const Field<SCfgPace> kPaceFields[] = {
    {"OpenQbAlys", &SCfgPace::OpenQbAlys},
    {"Time", &SCfgPace::Time},
};

// The key is the member's own name, so renaming a member also renames its key, and a value stored
// under the old key is no longer found.
#define ABP_FIELD(name) {#name, &SAbpAnalysisArgu::name}
const Field<SAbpAnalysisArgu> kAbpAnaFields[] = {
    ABP_FIELD(SysRatio),             ABP_FIELD(DiaRatio),             ABP_FIELD(SysUpLimit),
    ABP_FIELD(DiaUpLimit),           ABP_FIELD(SysDiffUpLimit),       ABP_FIELD(DiaDiffUpLimit),
    ABP_FIELD(DayTimeStart),         ABP_FIELD(NightTimeStart),       ABP_FIELD(DayTimeSysUpLimit),
    ABP_FIELD(DayTimeSysLowLimit),   ABP_FIELD(DayTimeDiaUpLimit),    ABP_FIELD(DayTimeDiaLowLimit),
    ABP_FIELD(NightTimeSysUpLimit),  ABP_FIELD(NightTimeSysLowLimit), ABP_FIELD(NightTimeDiaUpLimit),
    ABP_FIELD(NightTimeDiaLowLimit), ABP_FIELD(AllDaySysUpLimit),     ABP_FIELD(AllDaySysLowLimit),
    ABP_FIELD(AllDayDiaUpLimit),     ABP_FIELD(AllDayDiaLowLimit),    ABP_FIELD(RecordDayTimeStart),
    ABP_FIELD(RecordNightTimeStart),
};
#undef ABP_FIELD

// The integer fields of the ABP system settings before and after the diagnosis text.
#define SYS_FIELD(name) {#name, &SAbpSystemSetting::name}
// The table is split in two because Diagnosis is a string, which Field cannot describe; it is read
// and written between the two halves. The keys are again the member names.
const Field<SAbpSystemSetting> kAbpSysHead[] = {
    SYS_FIELD(AllDayThreshold), SYS_FIELD(AnalysisByCount), SYS_FIELD(PrintWithoutInvalidRecord),
};
const Field<SAbpSystemSetting> kAbpSysTail[] = {
    SYS_FIELD(ReportSummary), SYS_FIELD(ReportTrend),       SYS_FIELD(ReportHistogram),
    SYS_FIELD(ReportPieChart), SYS_FIELD(ReportDiff),       SYS_FIELD(ReportSd),
    SYS_FIELD(ReportMeasureData), SYS_FIELD(ReportPoint),   SYS_FIELD(ReportWave),
    SYS_FIELD(ReportNotice),
};
#undef SYS_FIELD

}  // namespace

// --- analysis ---

void CEnvSingleton::InitCfgAna() {
    // Held through the whole load: the shared record is filled in place, and a reader must not see
    // the defaults before the stored values replace them.
    Guard lock(d->anaLock);
    SCfgAna& cfg = d->ana;
    cfg.Channel1 = WAVE_II;
    cfg.Channel2 = WAVE_V5;
    cfg.QTFormula = 0;
    cfg.BeginSample = -1;
    cfg.EndSample = -1;
    cfg.MaxHrThreshold = 300;
    cfg.QRSSensitive = 1;
    cfg.TSensitive = 1;
    cfg.ApbAutoEdit = 0;
    // The defaults must be set before this call, which keeps them for missing keys and writes them
    // to the file. The check that follows puts an out-of-range ceiling back to the default, not to
    // the nearer bound: a stored 410 becomes 300, not 400.
    LoadRecord(cfg, kAnaSection, kAnaFields);
    // The ceiling must stay in 260..400 bpm; the file keeps what it holds.
    if (cfg.MaxHrThreshold < 260 || cfg.MaxHrThreshold > 400) cfg.MaxHrThreshold = 300;
}

// Hands out a copy taken under the lock, as the other getters do; the caller sees later changes
// only by asking again.
void CEnvSingleton::GetCfgAna(SCfgAna& cfg) {
    Guard lock(d->anaLock);
    cfg = d->ana;
}

// Changes memory only: the next InitCfgAna replaces these values with those of the file.
// SaveCfgAna is the one that also stores them.
void CEnvSingleton::SetCfgAna(const SCfgAna& cfg) {
    Guard lock(d->anaLock);
    d->ana = cfg;
}

void CEnvSingleton::SaveCfgAna(const SCfgAna& cfg) {
    // Held over the file write too, so that of two concurrent saves the later one wins both in
    // memory and in the file.
    Guard lock(d->anaLock);
    d->ana = cfg;
    SaveRecord(d->ana, kAnaSection, kAnaFields);
}

// --- arrhythmia ---

void CEnvSingleton::InitCfgArrhythmia() {
    Guard lock(d->arrhythmiaLock);
    SCfgArrhythmia& cfg = d->arrhythmia;
    const int32_t extra = cfg.ExtraFlag;  // memory only, kept through a load
    cfg = SCfgArrhythmia{};
    // Set after the reset, which would otherwise bring back the struct's own default, and before
    // LoadRecord, which writes this value to the file when the key is missing.
    cfg.VTHB = 5;
    cfg.ExtraFlag = extra;
    LoadRecord(cfg, kArrhythmiaSection, kArrhythmiaFields);
}

void CEnvSingleton::GetCfgArrhythmia(SCfgArrhythmia& cfg) {
    Guard lock(d->arrhythmiaLock);
    cfg = d->arrhythmia;
}

void CEnvSingleton::SetCfgArrhythmia(const SCfgArrhythmia& cfg) {
    Guard lock(d->arrhythmiaLock);
    d->arrhythmia = cfg;
}

void CEnvSingleton::SaveCfgArrhythmia(const SCfgArrhythmia& cfg) {
    Guard lock(d->arrhythmiaLock);
    d->arrhythmia = cfg;
    SaveRecord(d->arrhythmia, kArrhythmiaSection, kArrhythmiaFields);
}

// --- ST ---

void CEnvSingleton::InitCfgST() {
    Guard lock(d->stLock);
    SCfgST& cfg = d->st;
    cfg = SCfgST{};
    // Overrides the struct's default, so it must stand between the reset and the load.
    cfg.BasePoint = 40;
    LoadRecord(cfg, kStSection, kStFields);
}

void CEnvSingleton::GetCfgST(SCfgST& cfg) {
    Guard lock(d->stLock);
    cfg = d->st;
}

void CEnvSingleton::SetCfgST(const SCfgST& cfg) {
    Guard lock(d->stLock);
    d->st = cfg;
}

void CEnvSingleton::SaveCfgST(const SCfgST& cfg) {
    Guard lock(d->stLock);
    d->st = cfg;
    SaveRecord(d->st, kStSection, kStFields);
}

// --- HRV ---

void CEnvSingleton::InitCfgHRV() {
    Guard lock(d->hrvLock);
    d->hrv = SCfgHRV{};
    LoadRecord(d->hrv, kHrvSection, kHrvFields);
}

void CEnvSingleton::GetCfgHRV(SCfgHRV& cfg) {
    Guard lock(d->hrvLock);
    cfg = d->hrv;
}

void CEnvSingleton::SetCfgHRV(const SCfgHRV& cfg) {
    Guard lock(d->hrvLock);
    d->hrv = cfg;
}

void CEnvSingleton::SaveCfgHRV(const SCfgHRV& cfg) {
    Guard lock(d->hrvLock);
    d->hrv = cfg;
    SaveRecord(d->hrv, kHrvSection, kHrvFields);
}

// --- pacing (guarded by the HRV lock) ---

void CEnvSingleton::InitCfgPace() {
    // Pacing has no lock of its own, so pacing and HRV calls wait for each other.
    Guard lock(d->hrvLock);
    d->pace = SCfgPace{};
    LoadRecord(d->pace, kPaceSection, kPaceFields);
}

void CEnvSingleton::GetCfgPace(SCfgPace& cfg) {
    Guard lock(d->hrvLock);
    cfg = d->pace;
}

void CEnvSingleton::SetCfgPace(const SCfgPace& cfg) {
    Guard lock(d->hrvLock);
    d->pace = cfg;
}

void CEnvSingleton::SaveCfgPace(const SCfgPace& cfg) {
    Guard lock(d->hrvLock);
    d->pace = cfg;
    SaveRecord(d->pace, kPaceSection, kPaceFields);
}

// Each call takes and releases its own lock, so another thread may see some groups reloaded and
// others still old. Values that were only set in memory are replaced by those of the file, except
// ExtraFlag, which InitCfgArrhythmia keeps.
void CEnvSingleton::ResetConfihInfo() {
    InitCfgAna();
    InitCfgArrhythmia();
    InitCfgST();
    InitCfgHRV();
    InitCfgPace();
    InitCfgABPAna();
    InitCfgABPSys();
}

// --- ABP analysis ---

void CEnvSingleton::InitCfgABPAna() {
    Guard lock(d->abpAnaLock);
    // Filled locally and copied over at the end, so the shared record keeps its old values until
    // the load has finished.
    SAbpAnalysisArgu cfg;
    LoadRecord(cfg, kAbpSection, kAbpAnaFields);
    d->abpAna = cfg;
}

void CEnvSingleton::GetCfgABPAna(SAbpAnalysisArgu& cfg) {
    Guard lock(d->abpAnaLock);
    cfg = d->abpAna;
}

void CEnvSingleton::SetCfgABPAna(const SAbpAnalysisArgu& cfg) {
    Guard lock(d->abpAnaLock);
    d->abpAna = cfg;
}

void CEnvSingleton::SaveCfgABPAna(const SAbpAnalysisArgu& cfg) {
    Guard lock(d->abpAnaLock);
    d->abpAna = cfg;
    SaveRecord(d->abpAna, kAbpSection, kAbpAnaFields);
}

// --- ABP system ---

void CEnvSingleton::InitCfgABPSys() {
    Guard lock(d->abpSysLock);
    SAbpSystemSetting cfg;
    {
        CIniBatch lab(INI_LAB);
        for (const auto& field : kAbpSysHead) {
            // Starts as the stored form of the default. Unlike in LoadRecord the outcome of the
            // read is not tested: whatever value holds after the call goes into the record.
            int value = StoredForm(cfg, field);
            LoadOrWriteBack(lab, kAbpSection, field.key, value);
            FromStored(cfg, field, value);
        }
        std::string diagnosis;
        if (lab.LoadStringW(kAbpSection, "Diagnosis", diagnosis) == ERR_SUCCESS)
            cfg.Diagnosis = holterbase::DecodeLineBreaks(diagnosis);
        else
            lab.SaveString(kAbpSection, "Diagnosis", cfg.Diagnosis);
        // The same order as in SetCfgABPSys: head fields, Diagnosis, tail fields.
        for (const auto& field : kAbpSysTail) {
            int value = StoredForm(cfg, field);
            LoadOrWriteBack(lab, kAbpSection, field.key, value);
            FromStored(cfg, field, value);
        }
        lab.Commit();
    }
    d->abpSys = std::move(cfg);
}

void CEnvSingleton::GetCfgABPSys(SAbpSystemSetting& cfg) {
    Guard lock(d->abpSysLock);
    cfg = d->abpSys;
}

// Unlike the other Set methods here, this one also writes the file, so the values outlast a later
// InitCfgABPSys.
void CEnvSingleton::SetCfgABPSys(const SAbpSystemSetting& cfg) {
    Guard lock(d->abpSysLock);
    // Skips the copy when the caller passes the shared record itself; from here on only d->abpSys
    // is read.
    if (&cfg != &d->abpSys) d->abpSys = cfg;
    CIniBatch lab(INI_LAB);
    for (const auto& field : kAbpSysHead) lab.SaveInt(kAbpSection, field.key, StoredForm(d->abpSys, field));
    // An INI value takes a single line, so line breaks are encoded here and decoded again by
    // InitCfgABPSys.
    lab.SaveString(kAbpSection, "Diagnosis", holterbase::EncodeLineBreaks(d->abpSys.Diagnosis));
    for (const auto& field : kAbpSysTail) lab.SaveInt(kAbpSection, field.key, StoredForm(d->abpSys, field));
    lab.Commit();
}
