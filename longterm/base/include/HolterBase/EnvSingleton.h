// The settings object of the long-term libraries: every setting in memory, grouped by theme,
// each group under its own re-entrant lock, loaded from the ini files by InitParam.
//
// The pattern of a group: Init loads it (a missing key, an integer stored as -1 or a text
// stored as "ERROR" is written back with its built-in default, so a fresh ini fills itself),
// Get copies it out, Set changes it (single values: also written; records: memory only),
// Save changes memory and file. Set/Save results are EErrorCode values of the ini write; the
// memory is changed even when the write fails. Fractional values are stored as integers,
// one hundred times the value, truncated toward zero.
//
// Where a value is saved is where it is loaded from: the values that come from the
// workstation's SystemSet.ini (date format, language, colour theme, data folder, hospital
// texts) are saved into the lab ini, and a value found there is loaded in preference to the
// workstation's; without one the workstation's value applies. The case database file is
// loaded from where it is saved as well. Texts that may hold line breaks (hospital texts,
// ABP diagnosis) are stored with each line break coded as "$&".
//
// User-defined names: ids map to names, ordered by id. The template of id n is
// ETemplateType 18 + n, the event of id n is EEventType 200 + n. The names known on this
// workstation live in sections "CustomTemplate" and "CustomEvent" of the lab ini, one line
// name=id per entry; the id is taken from the name text itself ("Fast run(U3)" has id 3,
// "Template12" id 12), the value after "=" plays no part.
#pragma once

#include <HolterBase/EnvSettings.h>
#include <HolterBase/Export.h>
#include <HolterBase/Kinds.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class HOLTERBASE_EXPORT CEnvSingleton {
public:
    using NameMap = std::map<int, std::string>;

    // The one object, created on first use; it lives until the library is unloaded.
    static CEnvSingleton* Instance();

    ~CEnvSingleton();
    CEnvSingleton(const CEnvSingleton&) = delete;
    CEnvSingleton& operator=(const CEnvSingleton&) = delete;

    // Loads every group from the ini files (the colour theme is loaded on first read).
    void InitParam();

    // --- date format: workstation "System"/"DateFomat" (0-2 -> 0, 3-4 -> 2, 5-6 -> 4, other
    // values kept), or the lab "GlobeParam"/"DateFormat" once one was set here ---
    EDateFormat GetDateFormatW();
    int SetDateFormat(EDateFormat format);

    // --- language: workstation "ModuleSet"/"Language"; in the stand-alone case list, the lab
    // "GlobeParam"/"Language" once one was set there ---
    void InitLaguage();
    // Called by the stand-alone case list before its first window: a language chosen in its
    // settings is its own (read again at the next request).
    void KeepOwnLanguage(bool own = true);
    // Loads the language first while it is still unread.
    ELanguage GetLanguage();
    // A value outside 0..11 is taken as 0.
    int SetLanguage(ELanguage language);

    // --- template wave colours, "GlobeParam"/"COLOR_N" ... "COLOR_USERDEF" ---
    // The stored colour of a type, or with `fixed` non-zero the fixed label colour.
    COLORREF GetTemplateWaveColor(ETemplateType type, int fixed);
    // Types outside 0..18 return 0 and change nothing.
    int SetTemplateWaveColor(ETemplateType type, COLORREF colour);

    // --- shown leads, "GlobeParam"/"ShowLead" ("0;1;2;" ...) ---
    void GetShowLead(std::vector<EWaveType>& leads);
    int SetShowLead(const std::vector<EWaveType>& leads);

    // --- lead lock, "GlobeParam"/"LockLead" ---
    bool GetLockLead();
    int SetLockLead(bool locked);

    // --- software type (memory only) ---
    ESoftwareType GetSoftwareType();
    int SetSoftwareType(ESoftwareType type);

    // --- colour theme: workstation "ModuleSet"/"SoftWareTheme", or the lab
    // "GlobeParam"/"SoftWareTheme"; loaded on first read ---
    ETheme GetSoftWareTheme();
    // Below -1 or above 1 is taken as 0; -1 makes the next read load the theme again.
    int SetSoftWareTheme(ETheme theme);

    // --- display speed and gain, "GlobeParam"/"ShowSpeed", "ShowGain" ---
    void GetShowSpeedAndGain(EWavePSpeed& speed, EWaveGain& gain);
    // mm/s and mm/mV; an index out of range gives 25 mm/s or 10 mm/mV.
    void GetShowSpeedAndGain(float& speed, float& gain);
    // An argument of -1 leaves that value and its key alone.
    void SaveShowSpeedAndGain(EWavePSpeed speed, EWaveGain gain);

    // --- data folder: workstation "System"/"DefaultWorkPath" or lab "GlobeParam"/"FilePath" ---
    void GetFilePath(std::string& path);
    int SetFilePath(const std::string& path);

    // --- case database file: lab "GlobeParam"/"DBFilePath", else <data>/TavrinNET/Database/TavrinDB.db ---
    void GetDBFilePath(std::string& path);
    int SetDBFilePath(const std::string& path);

    // --- signature switch, "GlobeParam"/"IsSignatureInUse" ---
    bool IsSignatureInUse();
    int SetSignature(int inUse);

    // --- pacing channels, "GlobeParam"/"PaceChannel3", "PaceChannel12" ---
    int GetPaceChannel3();
    int GetPaceChannel12();
    int SetPaceChannel3(int channel);
    int SetPaceChannel12(int channel);

    // --- automatic analysis, "GlobeParam"/"AutoAnalisisFlag" (loads clamped to 0..1) ---
    void InitAutoAnalisisFlag();
    bool IsAutoAnalisis();
    int SaveAutoAnalisis(int flag);

    // --- imported e-signature flag (memory only, cleared by InitParam) ---
    void SetImportESignFlag(bool imported);
    bool GetImportESignFlag();

    // --- workstation upload settings, read at each call ---
    // 1 when "UploadResultFile" is 1 and "FileType" is 2, else 0.
    int CreatePDF();
    // "FileNameRule", 1 when missing.
    int GetQuentaPDFNameFileRule();

    // --- hospital information ---
    void GetHospitalInfo(SHospInfo& info);
    // Writes the six fields to the lab "GlobeParam"; returns the write's EErrorCode.
    int SetHospInfo(const SHospInfo& info);

    // --- analysis groups: Get copies, Set replaces in memory, Save replaces and writes ---
    void GetCfgAna(SCfgAna& cfg);
    void SetCfgAna(const SCfgAna& cfg);
    void SaveCfgAna(const SCfgAna& cfg);
    void GetCfgArrhythmia(SCfgArrhythmia& cfg);
    void SetCfgArrhythmia(const SCfgArrhythmia& cfg);
    void SaveCfgArrhythmia(const SCfgArrhythmia& cfg);
    void GetCfgST(SCfgST& cfg);
    void SetCfgST(const SCfgST& cfg);
    void SaveCfgST(const SCfgST& cfg);
    void GetCfgHRV(SCfgHRV& cfg);
    void SetCfgHRV(const SCfgHRV& cfg);
    void SaveCfgHRV(const SCfgHRV& cfg);
    void GetCfgPace(SCfgPace& cfg);
    void SetCfgPace(const SCfgPace& cfg);
    void SaveCfgPace(const SCfgPace& cfg);
    // Reloads the five analysis groups and the two ABP groups from the lab ini.
    void ResetConfihInfo();

    // --- ABP groups ---
    void GetCfgABPAna(SAbpAnalysisArgu& cfg);
    void SetCfgABPAna(const SAbpAnalysisArgu& cfg);   // memory only
    void SaveCfgABPAna(const SAbpAnalysisArgu& cfg);
    void GetCfgABPSys(SAbpSystemSetting& cfg);
    void SetCfgABPSys(const SAbpSystemSetting& cfg);  // memory and file

    // --- print settings (report ini "PrintSet"; written by the print-setup dialogs) ---
    void UpdatePrintSetting();
    void GetPrintSetting(SPrintSettingInfo& info);

    // --- auto-save limits ---
    void InitAutoSaveCfg();
    void GetAutoSaveCfg(SAutoSaveSegmentCnt& cfg);
    void SetAutoSaveCfg(const SAutoSaveSegmentCnt& cfg);   // memory only
    void SaveAutoSaveCfg(const SAutoSaveSegmentCnt& cfg);

    // --- case list ---
    void InitCaseListCfg();
    void GetCaseListCfg(SCaseListCfg& cfg);
    void SaveCaseListCfg(const SCaseListCfg& cfg);

    // --- display filter ---
    void InitFilterCfg();
    void GetFilterCfg(SFilterCfg& cfg);
    void SetFilterCfg(const SFilterCfg& cfg);   // memory only
    int SaveFilterCfg(const SFilterCfg& cfg);   // returns the write's EErrorCode

    // --- GDT exchange ---
    void GetGDTInfo(SGDTCfg& cfg);
    int SaveGDTInfo(const SGDTCfg& cfg);  // returns the write's EErrorCode

    // --- user-defined template and event names ---
    // Reload the known names of a kind from the lab ini.
    void UpdateCustomTmp();
    void UpdateCustomEvt();
    // Copies of the known names.
    void GetCustomTemplate(NameMap& names);
    void GetCustomEvent(NameMap& names);
    // Replace the known names (memory only).
    void SetCustomTemplate(const NameMap& names);
    void SetCustomEvent(const NameMap& names);
    // Copies of the pending names (handed over by a case, not yet merged).
    void GetUserDefCustomTemplate(NameMap& names);
    void GetUserDefCustomEvent(NameMap& names);
    // Adds (id, name) to the pending names unless the id is there already (memory only).
    void SaveUserDefCstTmp(int id, const std::string& name);
    void SaveUserDefEvtTmp(int id, const std::string& name);
    // Pending names := `names`; every pending id not yet known is added to the known names
    // and written to the ini as name=id.
    void SetUserDefCustomTemplate(const NameMap& names);
    void SetUserDefCustomEvent(const NameMap& names);
    // Pending names := `names`; the types of the ids not yet known (18 + id or 200 + id)
    // go to `unknown` and leave the pending names. Nothing is written.
    void SetUserDefCustomTemplate(std::vector<ETemplateType>& unknown, const NameMap& names);
    void SetUserDefCustomEvent(std::vector<EEventType>& unknown, const NameMap& names);

    // The id a name carries, or false when none can be read from it.
    static bool CustomNameId(const std::string& name, int& id);

protected:
    void InitCustomTemplate();
    void InitCutomEvent();

    void InitDateFormat();
    void InitTemplateWaveColor();
    void InitShowLead();
    void InitLockLead();
    void InitSoftWareTheme();
    void InitShowSpeedAndGain();
    void InitFilePath();
    void InitDBPath();
    void InitSignature();
    void InitPaceChannel3();
    void InitPaceChannel12();
    void InitHospInfo();
    void InitCfgAna();
    void InitCfgArrhythmia();
    void InitCfgST();
    void InitCfgHRV();
    void InitCfgPace();
    void InitCfgABPAna();
    void InitCfgABPSys();
    void InitGDT();
    // The default GDT exchange folder <data>/TavrinNET/GDT, created when missing.
    std::string InitGDTFilePath();

    // String-coded parameters: values separated by ";", numbered from 1.
    // The value at `index` (trimmed): 0, or kNoSuchPiece (-1) when there is none (value
    // untouched).
    static constexpr int kNoSuchPiece = -1;
    int GetParamFromString(int index, const std::string& text, std::string& value);
    // Replaces the value at `index` when it differs; the text is rebuilt as ";a;b;c". An
    // index outside the values leaves the text as it is.
    void ChangStringParam(int index, const std::string& newValue, std::string& text);

private:
    friend struct EnvSingletonTestAccess;  // tests make fresh stores
    CEnvSingleton();
    struct Impl;
    std::unique_ptr<Impl> d;
};
