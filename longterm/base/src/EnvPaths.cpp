// Software type, colour theme, display speed and gain, data folder, case database file,
// signature, pacing channels, automatic analysis and the workstation's upload queries.
#include <HolterBase/EnvSingleton.h>

#include "EnvSingletonImpl.h"

#include <HolterBase/SharedSettings.h>

#include <filesystem>

using holterbase::kGlobeParam;
using holterbase::LoadOrWriteBack;
using Guard = holterbase::EnvGuard;

namespace {

// Holds a set of small, independent settings, mostly with their own lock, which Init functions
// load and setters change. Most are backed by the lab ini. The theme and the data folder fall back
// to the workstation's settings when none is chosen here, and the upload queries read the
// workstation's ini directly on each call. Several integer setters share a pattern that skips a
// write when the value is unchanged and known to be saved.
constexpr const char* kEnvPathsSystem = "System";
constexpr const char* kEnvPathsModuleSet = "ModuleSet";

constexpr float kSpeeds[] = {6.25f, 12.5f, 25.0f, 50.0f, 100.0f};       // mm/s by EWavePSpeed
constexpr float kGains[] = {1.25f, 2.5f, 5.0f, 10.0f, 20.0f, 40.0f, 80.0f};  // mm/mV by EWaveGain

// One single-value group key of the lab ini, loaded with the group pattern.
int LoadLabInt(const char* key, int value) {
    // value comes in as the default and goes out as the setting to use, so the caller needs no
    // check for a missing key.
    CIniBatch lab(INI_LAB);
    LoadOrWriteBack(lab, kGlobeParam, key, value);
    return value;
}

// The single-value setter pattern: an equal value that the file holds is not written again; after
// a refused write the same value is written when set again.
template <typename Store>
int SetLabInt(Store& d, int& member, int value, const char* key) {
    if (member == value && d.Saved(key)) return ERR_SUCCESS;
    // Memory changes before the write, so getters return the new value even when the file refuses
    // it; the returned code reports that refusal.
    member = value;
    return d.NoteWrite(key, CIniReadWrite::SaveInt(kGlobeParam, key, value, INI_LAB));
}

// Creates one folder (its parent must exist) when it is not there.
void CreateFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directory(folder, ec);
}

}  // namespace

// --- software type ---

ESoftwareType CEnvSingleton::GetSoftwareType() {
    Guard lock(d->softwareLock);
    return d->softwareType;
}

int CEnvSingleton::SetSoftwareType(ESoftwareType type) {
    Guard lock(d->softwareLock);
    // The type lives in memory only, so there is no write that could fail.
    d->softwareType = type;
    return ERR_SUCCESS;
}

// --- colour theme ---

void CEnvSingleton::InitSoftWareTheme() {
    Guard lock(d->themeLock);
    // A theme chosen here is kept in the lab ini (-1 there: none chosen).
    d->theme = static_cast<ETheme>(holterbase::LoadLabOrSystemInt("SoftWareTheme", kEnvPathsModuleSet, "SoftWareTheme"));
}

ETheme CEnvSingleton::GetSoftWareTheme() {
    Guard lock(d->themeLock);
    // Loads the theme on first use if no Init came before. InitSoftWareTheme takes themeLock again
    // while it is held here, so that lock has to be recursive. If the load yields THEME_UNREAD,
    // the next call tries again.
    if (d->theme == THEME_UNREAD) InitSoftWareTheme();
    return d->theme;
}

int CEnvSingleton::SetSoftWareTheme(ETheme theme) {
    Guard lock(d->themeLock);
    // Values outside the range become THEME_0. THEME_UNREAD itself is let through, and setting it
    // makes the next GetSoftWareTheme load the theme again.
    if (theme < THEME_UNREAD || theme > THEME_1) theme = THEME_0;
    if (theme == d->theme && d->Saved("SoftWareTheme")) return ERR_SUCCESS;
    d->theme = theme;
    return d->NoteWrite("SoftWareTheme", CIniReadWrite::SaveInt(kGlobeParam, "SoftWareTheme", theme, INI_LAB));
}

// --- display speed and gain ---

void CEnvSingleton::InitShowSpeedAndGain() {
    Guard lock(d->speedGainLock);
    CIniBatch lab(INI_LAB);
    int speed = WAVE_SPEED_25;
    int gain = WAVE_GAIN_10;
    LoadOrWriteBack(lab, kGlobeParam, "ShowSpeed", speed);
    LoadOrWriteBack(lab, kGlobeParam, "ShowGain", gain);
    // The numbers are cast without a range check, so the members can hold values that are not in
    // the enums; the float getter allows for that.
    d->speed = static_cast<EWavePSpeed>(speed);
    d->gain = static_cast<EWaveGain>(gain);
}

void CEnvSingleton::GetShowSpeedAndGain(EWavePSpeed& speed, EWaveGain& gain) {
    Guard lock(d->speedGainLock);
    speed = d->speed;
    gain = d->gain;
}

void CEnvSingleton::GetShowSpeedAndGain(float& speed, float& gain) {
    Guard lock(d->speedGainLock);
    // Guards the table index: speed 2 gives 25 mm/s and gain 3 gives 10 mm/mV, while anything
    // outside the tables, such as speed 9, falls back to those same two values.
    speed = (d->speed >= 0 && d->speed < 5) ? kSpeeds[d->speed] : 25.0f;
    gain = (d->gain >= 0 && d->gain < 7) ? kGains[d->gain] : 10.0f;
}

void CEnvSingleton::SaveShowSpeedAndGain(EWavePSpeed speed, EWaveGain gain) {
    Guard lock(d->speedGainLock);
    CIniBatch lab(INI_LAB);
    // WAVE_SPEED_NONE, like WAVE_GAIN_NONE below, means leave as is, so a caller can change one of
    // the two without knowing the other.
    if (speed != WAVE_SPEED_NONE) {
        d->speed = speed;
        lab.SaveInt(kGlobeParam, "ShowSpeed", speed);
    }
    if (gain != WAVE_GAIN_NONE) {
        d->gain = gain;
        lab.SaveInt(kGlobeParam, "ShowGain", gain);
    }
    lab.Commit();
}

// --- data folder ---

void CEnvSingleton::InitFilePath() {
    Guard lock(d->filePathLock);
    {
        // A folder chosen here is kept in the lab ini and wins over the workstation's.
        CIniBatch lab(INI_LAB);
        std::string own;
        if (lab.LoadStringW(kGlobeParam, "FilePath", own) == ERR_SUCCESS) {
            // A chosen folder is used as it stands: the return skips CreateFolder, which serves
            // only the workstation's folder.
            d->filePath = std::move(own);
            return;
        }
    }
    d->filePath = holterbase::SharedWorkFolder();
    CreateFolder(d->filePath);
}

void CEnvSingleton::GetFilePath(std::string& path) {
    Guard lock(d->filePathLock);
    path = d->filePath;
}

int CEnvSingleton::SetFilePath(const std::string& path) {
    Guard lock(d->filePathLock);
    if (&path != &d->filePath) d->filePath = path;
    // Writes on every call, without the test for an unchanged value that SetLabInt makes. The path
    // in memory is already replaced if this fails.
    return CIniReadWrite::SaveString(kGlobeParam, "FilePath", path, INI_LAB);
}

// --- case database file ---

void CEnvSingleton::InitDBPath() {
    Guard lock(d->dbPathLock);
    CIniBatch lab(INI_LAB);
    std::string own;
    if (lab.LoadStringW(kGlobeParam, "DBFilePath", own) == ERR_SUCCESS) {
        d->dbPath = std::move(own);
        return;
    }
    // The default is not written to the lab ini, so it is worked out afresh at each load until
    // SetDBFilePath stores a path.
    d->dbPath = holterbase::SystemDataFolder() + "/Database/TavrinDB.db";
}

void CEnvSingleton::GetDBFilePath(std::string& path) {
    Guard lock(d->dbPathLock);
    path = d->dbPath;
}

int CEnvSingleton::SetDBFilePath(const std::string& path) {
    Guard lock(d->dbPathLock);
    if (&path != &d->dbPath) d->dbPath = path;
    return CIniReadWrite::SaveString(kGlobeParam, "DBFilePath", path, INI_LAB);
}

// --- signature switch ---

void CEnvSingleton::InitSignature() {
    Guard lock(d->signatureLock);
    // Without a stored key the signature counts as in use.
    d->signature = LoadLabInt("IsSignatureInUse", 1);
}

bool CEnvSingleton::IsSignatureInUse() {
    Guard lock(d->signatureLock);
    return d->signature != 0;
}

int CEnvSingleton::SetSignature(int inUse) {
    Guard lock(d->signatureLock);
    return SetLabInt(*d, d->signature, inUse, "IsSignatureInUse");
}

// --- pacing channels ---

void CEnvSingleton::InitPaceChannel3() {
    Guard lock(d->paceChannelLock);
    // The member's present value serves as the default, so it must be set before this runs, and
    // loading again without a stored key leaves it unchanged.
    d->paceChannel3 = LoadLabInt("PaceChannel3", d->paceChannel3);
}

void CEnvSingleton::InitPaceChannel12() {
    Guard lock(d->paceChannelLock);
    d->paceChannel12 = LoadLabInt("PaceChannel12", d->paceChannel12);
}

int CEnvSingleton::GetPaceChannel3() {
    Guard lock(d->paceChannelLock);
    return d->paceChannel3;
}

int CEnvSingleton::GetPaceChannel12() {
    Guard lock(d->paceChannelLock);
    return d->paceChannel12;
}

int CEnvSingleton::SetPaceChannel3(int channel) {
    Guard lock(d->paceChannelLock);
    return SetLabInt(*d, d->paceChannel3, channel, "PaceChannel3");
}

int CEnvSingleton::SetPaceChannel12(int channel) {
    Guard lock(d->paceChannelLock);
    return SetLabInt(*d, d->paceChannel12, channel, "PaceChannel12");
}

// --- automatic analysis ---

void CEnvSingleton::InitAutoAnalisisFlag() {
    Guard lock(d->autoAnalysisLock);
    int value = LoadLabInt("AutoAnalisisFlag", 0);
    // Brings a stored number into 0..1 for use in memory: 5 becomes 1 and -3 becomes 0. The file
    // is not corrected here.
    if (value > 1) value = 1;
    if (value < 0) value = 0;
    d->autoAnalysis = value;
}

bool CEnvSingleton::IsAutoAnalisis() {
    Guard lock(d->autoAnalysisLock);
    return d->autoAnalysis != 0;
}

int CEnvSingleton::SaveAutoAnalisis(int flag) {
    Guard lock(d->autoAnalysisLock);
    return SetLabInt(*d, d->autoAnalysis, flag, "AutoAnalisisFlag");
}

// Kept in memory only; neither this call nor the getter touches an ini.
void CEnvSingleton::SetImportESignFlag(bool imported) { d->importESign = imported; }
bool CEnvSingleton::GetImportESignFlag() { return d->importESign; }

// --- workstation upload settings ---

int CEnvSingleton::CreatePDF() {
    int upload = 0;
    // Gives 1 only when UploadResultFile is 1 and FileType is 2; a key that cannot be loaded gives
    // 0. Both are read on each call, so a change on the workstation takes effect without an Init.
    if (CIniReadWrite::LoadInt(kEnvPathsSystem, "UploadResultFile", upload, INI_SYSTEM) != ERR_SUCCESS || upload != 1)
        return 0;
    int type = 0;
    return CIniReadWrite::LoadInt(kEnvPathsSystem, "FileType", type, INI_SYSTEM) == ERR_SUCCESS && type == 2 ? 1 : 0;
}

int CEnvSingleton::GetQuentaPDFNameFileRule() {
    int rule = 1;
    // Any number that loads is returned unchecked; rule 1 applies only when the key cannot be
    // loaded.
    if (CIniReadWrite::LoadInt(kEnvPathsSystem, "FileNameRule", rule, INI_SYSTEM) != ERR_SUCCESS) return 1;
    return rule;
}
