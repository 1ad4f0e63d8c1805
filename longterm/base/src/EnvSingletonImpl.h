// The state of CEnvSingleton, shared by the sources that implement its groups.
#pragma once

#include <HolterBase/EnvSingleton.h>

#include <HolterBase/IniReadWrite.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace holterbase {
using EnvGuard = std::lock_guard<std::recursive_mutex>;
constexpr int kTemplateColours = 19;  // ETemplateType 0..18
}  // namespace holterbase

struct CEnvSingleton::Impl {
    // Each group has its own re-entrant lock, held for the whole accessor (ini access
    // included). The only nesting: the GDT lock, then the data-folder lock.
    using Lock = std::recursive_mutex;

    Lock softwareLock;
    ESoftwareType softwareType = SOFTWARE_NONE;

    Lock dateFormatLock;
    EDateFormat dateFormat = DATE_FORMAT_YMD_HMS;

    Lock languageLock;
    ELanguage language = LANGUAGE_UNREAD;
    bool ownLanguage = false;  // the stand-alone case list's: the lab ini's language first

    Lock themeLock;
    ETheme theme = THEME_UNREAD;

    Lock showLeadLock;
    std::vector<EWaveType> showLeads;

    Lock lockLeadLock;
    bool lockLead = false;

    Lock speedGainLock;
    EWaveGain gain = WAVE_GAIN_10;
    EWavePSpeed speed = WAVE_SPEED_25;

    Lock hospitalLock;
    SHospInfo hospital;

    Lock filePathLock;
    std::string filePath;

    Lock dbPathLock;
    std::string dbPath;

    Lock colourLock;
    COLORREF colours[holterbase::kTemplateColours] = {};

    Lock signatureLock;
    int signature = 0;

    Lock autoAnalysisLock;
    int autoAnalysis = 0;
    std::atomic<bool> importESign{false};

    Lock paceChannelLock;
    int paceChannel3 = 0;
    int paceChannel12 = 0;

    Lock anaLock;
    SCfgAna ana;
    Lock arrhythmiaLock;
    SCfgArrhythmia arrhythmia;
    Lock stLock;
    SCfgST st;
    Lock hrvLock;  // also guards the pacing group
    SCfgHRV hrv;
    SCfgPace pace;

    Lock printLock;
    SPrintSettingInfo print;

    Lock abpAnaLock;
    SAbpAnalysisArgu abpAna;
    Lock abpSysLock;
    SAbpSystemSetting abpSys;

    Lock autoSaveLock;
    SAutoSaveSegmentCnt autoSave{};

    Lock filterLock;
    SFilterCfg filter;
    Lock caseListLock;
    SCaseListCfg caseList;
    Lock gdtLock;
    SGDTCfg gdt;

    // User-defined template and event names. The maps are guarded by one lock so that a
    // reload or merge never overlaps a name lookup from an engine job.
    std::mutex customMutex;
    NameMap customTemplate;   // known on this workstation ("CustomTemplate")
    NameMap customEvent;      // known on this workstation ("CustomEvent")
    NameMap pendingTemplate;  // handed over by a case, not yet merged
    NameMap pendingEvent;

    // The single-value settings whose last write was refused: their value in memory is not the
    // file's, so setting the same value again writes it instead of ending at the comparison.
    std::mutex unsavedMutex;
    std::set<std::string> unsaved;
    bool Saved(const std::string& key)
    {
        std::lock_guard lock(unsavedMutex);
        return unsaved.count(key) == 0;
    }
    // Notes the outcome of a write of `key` and hands it on.
    int NoteWrite(const std::string& key, int written)
    {
        std::lock_guard lock(unsavedMutex);
        if (written == ERR_SUCCESS)
            unsaved.erase(key);
        else
            unsaved.insert(key);
        return written;
    }
};

namespace holterbase {

constexpr const char* kGlobeParam = "GlobeParam";

// The group pattern of an integer key: `value` holds the default; a failed read writes it
// back. With `minusOneIsValue` a stored -1 is taken as a value, not as missing.
inline void LoadOrWriteBack(CIniBatch& ini, const std::string& section, const std::string& key, int& value,
                            bool minusOneIsValue = false) {
    int read = value;
    const int rc = minusOneIsValue ? ini.LoadIntValue(section, key, read) : ini.LoadInt(section, key, read);
    if (rc != ERR_SUCCESS) {
        ini.SaveInt(section, key, value);
        return;
    }
    value = read;
}

// The same for a text key.
inline void LoadOrWriteBack(CIniBatch& ini, const std::string& section, const std::string& key, std::string& value) {
    std::string read;
    if (ini.LoadStringW(section, key, read) != ERR_SUCCESS) {
        ini.SaveString(section, key, value);
        return;
    }
    value = std::move(read);
}

// A key of the workstation's SystemSet.ini, which the long-term modules only read: a missing key
// gives `value` as it is and is never written there (the workstation owns that file; a value
// written here would be read there with the workstation's meaning).
inline void LoadShared(CIniBatch& system, const std::string& section, const std::string& key, int& value) {
    int read = value;
    if (system.LoadInt(section, key, read) == ERR_SUCCESS) value = read;
}
inline void LoadShared(CIniBatch& system, const std::string& section, const std::string& key, std::string& value) {
    std::string read;
    if (system.LoadStringW(section, key, read) == ERR_SUCCESS) value = std::move(read);
}

// An integer the long-term modules keep in the lab ini ("GlobeParam") and the workstation in
// SystemSet.ini: a value once saved in the lab ini wins; otherwise the workstation's value is
// read (`fallback` when it is missing, which is not written back). `fromLab` tells where the
// value came from.
inline int LoadLabOrSystemInt(const std::string& labKey, const std::string& systemSection,
                              const std::string& systemKey, bool* fromLab = nullptr, int fallback = 0) {
    {
        CIniBatch lab(INI_LAB);
        int own = 0;
        if (lab.LoadInt(kGlobeParam, labKey, own) == ERR_SUCCESS) {
            if (fromLab) *fromLab = true;
            return own;
        }
    }
    CIniBatch system(INI_SYSTEM);
    int value = fallback;
    LoadShared(system, systemSection, systemKey, value);
    if (fromLab) *fromLab = false;
    return value;
}

// Line breaks of a stored text: every CR LF, lone CR or lone LF becomes "$&" for storing;
// reading turns each "$&" into CR LF.
std::string EncodeLineBreaks(const std::string& text);
std::string DecodeLineBreaks(const std::string& text);

// The folder of the system's per-user files: <data home>/TavrinNET.
std::string SystemDataFolder();

}  // namespace holterbase
