// Creation and start-up load of the settings object, the string-coded parameters, and the
// date format, language, template colour, shown-lead and lead-lock groups.
#include <HolterBase/EnvSingleton.h>

#include <HolterBase/Globe.h>
#include <HolterBase/SharedSettings.h>

#include "EnvSingletonImpl.h"
#include "Internal.h"

#include <platform/Language.h>

#include <cstdio>
#include <filesystem>

namespace holterbase {

// Keeps settings in memory as copies of ini values: the Init methods fill the shared Impl state,
// the getters read it under their group's lock, and the setters change it and then write the lab
// ini. The date format, and the language of the stand-alone case list, prefer a value in the lab
// ini; otherwise the workstation's value is taken and converted to the long-term coding. Setters
// of single values skip the write when the value is unchanged and its last write was not refused,
// which Saved and NoteWrite track by key. The shown leads travel as one semicolon-separated text.
std::string EncodeLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "$&";
        } else {
            out += c;
        }
    }
    return out;
}

// Restores every stored break as CR LF, whatever it was before storing: "a\nb" is stored as "a$&b"
// and comes back as "a\r\nb".
std::string DecodeLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the pair counts as a break. A "$" before another character, or at the very end, is
        // copied as it is.
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '&') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string SystemDataFolder() { return (DataHome() / "TavrinNET").string(); }

ELanguage LongTermLanguageOf(int workstationIndex) {
    switch (workstationIndex) {
    case 0: return LANGUAGE_CHINESE;
    case 4: return LANGUAGE_GERMAN;
    case 6: return LANGUAGE_ITALIAN;
    case 9: return LANGUAGE_CZECH;
    default: return LANGUAGE_ENGLISH;  // English, and Russian, French, Spanish, Portuguese, Polish
    }
}

// Undoes LongTermLanguageOf for the four languages with their own case. The rest collapse to 1:
// workstation index 3 becomes English and goes back as 1, not 3.
int WorkstationLanguageOf(int longTermLanguage) {
    switch (longTermLanguage) {
    case LANGUAGE_CHINESE: return 0;
    case LANGUAGE_ITALIAN: return 6;
    case LANGUAGE_GERMAN: return 4;
    case LANGUAGE_CZECH: return 9;
    default: return 1;  // English, and Turkish and the unused codes
    }
}

ELanguage SharedLanguageSetting() {
    CIniBatch system(INI_SYSTEM);
    int index = -1;
    LoadShared(system, "ModuleSet", "Language", index);
    // Catches a missing key, which leaves the -1 from above, as well as a stored index outside
    // 0..9. The default is an index in the workstation's coding, so it goes through the same
    // conversion.
    if (index < 0 || index > 9) index = platform::kDefaultLanguageIndex;
    return LongTermLanguageOf(index);
}

std::string SharedWorkFolder() {
    CIniBatch system(INI_SYSTEM);
    std::string folder;
    LoadShared(system, "System", "DefaultWorkPath", folder);
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // absent and gives the system data folder.
    if (folder.empty() || !std::filesystem::exists(folder, error)) return SystemDataFolder();
    return folder;
}

}  // namespace holterbase

using holterbase::kGlobeParam;
using holterbase::LoadOrWriteBack;
using Guard = holterbase::EnvGuard;

namespace {

constexpr const char* kEnvSingletonSystem = "System";
constexpr const char* kEnvSingletonModuleSet = "ModuleSet";

// One template type's ini key and two colours: `builtIn` is the default of the user's colour and
// is written back when the key is missing, while `fixed` never reaches the ini. A COLORREF holds
// red in its lowest byte, so 0xFF0000 is pure blue.
struct ColourEntry {
    const char* key;
    COLORREF builtIn;
    COLORREF fixed;
};
// Indexed by ETemplateType 0..18.
constexpr ColourEntry kColours[holterbase::kTemplateColours] = {
    {"COLOR_N", 0xFF0000, 0xFFFFFF},        {"COLOR_V", 0x3B4AFE, 0x0BF430},
    {"COLOR_S", 0xFF50FF, 0xFF00FF},        {"COLOR_X", 0x008CFF, 0x01F7FF},
    {"COLOR_A", 0xBAAF67, 0xBAAF67},        {"COLOR_J", 0xBAAF67, 0xBAAF67},
    {"COLOR_VE", 0xBAAF67, 0xBAAF67},       {"COLOR_SE", 0xBAAF67, 0xBAAF67},
    {"COLOR_JE", 0xBAAF67, 0xBAAF67},       {"COLOR_ABE", 0xBAAF67, 0xBAAF67},
    {"COLOR_BBB", 0xBAAF67, 0xBAAF67},      {"COLOR_AP", 0xBAAF67, 0xBAAF67},
    {"COLOR_VP", 0xBAAF67, 0xBAAF67},       {"COLOR_AVP", 0xBAAF67, 0xBAAF67},
    {"COLOR_PF", 0xBAAF67, 0xBAAF67},       {"COLOR_PVF", 0xBAAF67, 0xBAAF67},
    {"COLOR_DF", 0xBAAF67, 0xBAAF67},       {"COLOR_DVF", 0xBAAF67, 0xBAAF67},
    {"COLOR_USERDEF", 0xBAAF67, 0xBAAF67},
};
// The order in which the colour keys are read.
constexpr int kColourLoadOrder[] = {0, 1, 2, 4, 3, 5, 9, 10, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr COLORREF kOtherColour = 0xBAAF67;
constexpr COLORREF kOtherFixedColour = 0x3E8DFF;

constexpr const char* kAllLeads = "0;1;2;3;4;5;6;7;8;9;10;11";

// Leading decimal digits with an optional sign, 0 when there are none.
int LeadingInt(const std::string& text) {
    int value = 0;
    return holterbase::ScanInts(text, "%d", &value, 1) == 1 ? value : 0;
}

}  // namespace

CEnvSingleton::CEnvSingleton() : d(std::make_unique<Impl>()) {}

CEnvSingleton::~CEnvSingleton() = default;

// The object is created on the first call, without reading any ini. Until InitParam has run, the
// getters here return the defaults of Impl, except GetLanguage, which loads on demand.
CEnvSingleton* CEnvSingleton::Instance() {
    static CEnvSingleton instance;
    return &instance;
}

// Takes no lock across the whole load; the groups lock one by one, so another thread reading
// meanwhile can find some groups loaded and others still at their defaults.
void CEnvSingleton::InitParam() {
    InitDateFormat();
    InitLaguage();
    InitShowLead();
    InitLockLead();
    InitHospInfo();
    InitFilePath();
    InitDBPath();
    InitTemplateWaveColor();
    InitShowSpeedAndGain();
    InitCfgAna();
    InitCfgArrhythmia();
    InitCfgST();
    InitCfgHRV();
    InitCfgPace();
    InitCfgABPAna();
    InitCfgABPSys();
    UpdatePrintSetting();
    InitCustomTemplate();
    InitCutomEvent();
    InitAutoSaveCfg();
    InitFilterCfg();
    InitCaseListCfg();
    SetImportESignFlag(false);
    InitSignature();
    InitPaceChannel3();
    InitPaceChannel12();
    InitGDT();
    InitAutoAnalisisFlag();
}

// --- string-coded parameters ---

int CEnvSingleton::GetParamFromString(int index, const std::string& text, std::string& value) {
    std::vector<std::string> pieces;
    CGlobe::StringPartition(pieces, text, ";");
    // The index counts from 1 over the non-empty pieces, since StringPartition drops empty ones:
    // in ";a;b" index 2 is "b". When out of range, `value` keeps what the caller put there.
    if (index < 1 || index > static_cast<int>(pieces.size())) return kNoSuchPiece;
    value = pieces[static_cast<std::size_t>(index - 1)];
    return 0;
}

void CEnvSingleton::ChangStringParam(int index, const std::string& newValue, std::string& text) {
    std::vector<std::string> pieces;
    CGlobe::StringPartition(pieces, text, ";");
    if (index < 1 || index > static_cast<int>(pieces.size())) return;  // nothing to change
    std::string& piece = pieces[static_cast<std::size_t>(index - 1)];
    if (piece == newValue) return;
    piece = newValue;
    std::string rebuilt;
    // Each piece gets a leading separator, so changing piece 2 of "a;b;c" to "x" gives ";a;x;c".
    // The empty piece in front is dropped on reading, so the indexes stay the same.
    for (const auto& p : pieces) rebuilt += ";" + p;
    text = std::move(rebuilt);
}

// --- date format ---

void CEnvSingleton::InitDateFormat() {
    Guard lock(d->dateFormatLock);
    // A format chosen here is kept in the lab ini and wins over the workstation's.
    bool fromLab = false;
    // A value from the lab ini is already an EDateFormat and is used as it is; only the
    // workstation's value needs the conversion below. A key missing from both gives 0, which
    // becomes year-month-day.
    int index = holterbase::LoadLabOrSystemInt("DateFormat", kEnvSingletonSystem, "DateFomat", &fromLab);
    if (fromLab) {
        d->dateFormat = static_cast<EDateFormat>(index);
        return;
    }
    switch (index) {
    case 0: case 1: case 2: index = DATE_FORMAT_YMD_HMS; break;
    case 3: case 4: index = DATE_FORMAT_MDY_HMS; break;
    case 5: case 6: index = DATE_FORMAT_DMY_HMS; break;
    default: break;
    }
    d->dateFormat = static_cast<EDateFormat>(index);
}

EDateFormat CEnvSingleton::GetDateFormatW() {
    Guard lock(d->dateFormatLock);
    return d->dateFormat;
}

int CEnvSingleton::SetDateFormat(EDateFormat format) {
    Guard lock(d->dateFormatLock);
    // An equal value ends here only if its last write was not refused; otherwise the file still
    // differs from memory and the write is tried again.
    if (format == d->dateFormat && d->Saved("DateFormat")) return ERR_SUCCESS;
    d->dateFormat = format;
    return d->NoteWrite("DateFormat", CIniReadWrite::SaveInt(kGlobeParam, "DateFormat", format, INI_LAB));
}

// --- language ---

void CEnvSingleton::InitLaguage() {
    Guard lock(d->languageLock);
    // The stand-alone case list keeps a language chosen in its settings in the lab ini, in the
    // long-term coding. Hosted by the workstation, the module takes the workstation's shared
    // setting, converted, whatever the list chose.
    int own = 0;
    if (d->ownLanguage && CIniBatch(INI_LAB).LoadInt(kGlobeParam, "Language", own) == ERR_SUCCESS) {
        // A stored code outside the known range becomes Chinese, the same rule SetLanguage applies
        // before storing.
        d->language = own < LANGUAGE_CHINESE || own > LANGUAGE_LAST ? LANGUAGE_CHINESE : static_cast<ELanguage>(own);
        return;
    }
    d->language = holterbase::SharedLanguageSetting();
    // Not held by the lab ini: a language set here is written even when it equals this one.
    d->NoteWrite("Language", ERR_WRITE);
}

// Dropping the loaded language matters because the flag decides which ini is consulted; the next
// GetLanguage then loads again under the new choice.
void CEnvSingleton::KeepOwnLanguage(bool own) {
    Guard lock(d->languageLock);
    d->ownLanguage = own;
    d->language = LANGUAGE_UNREAD;
}

ELanguage CEnvSingleton::GetLanguage() {
    Guard lock(d->languageLock);
    // InitLaguage takes the same lock again, which works only because the group locks are
    // re-entrant.
    if (d->language == LANGUAGE_UNREAD) InitLaguage();
    return d->language;
}

int CEnvSingleton::SetLanguage(ELanguage language) {
    Guard lock(d->languageLock);
    if (language < LANGUAGE_CHINESE || language > LANGUAGE_LAST) language = LANGUAGE_CHINESE;
    if (language == d->language && d->Saved("Language")) return ERR_SUCCESS;
    d->language = language;
    return d->NoteWrite("Language", CIniReadWrite::SaveInt(kGlobeParam, "Language", language, INI_LAB));
}

// --- template wave colours ---

void CEnvSingleton::InitTemplateWaveColor() {
    Guard lock(d->colourLock);
    for (int i = 0; i < holterbase::kTemplateColours; ++i) d->colours[i] = kColours[i].builtIn;
    CIniBatch lab(INI_LAB);
    // Missing keys are written back in this order too, so COLOR_A is written before COLOR_X
    // although its type number is higher.
    for (int type : kColourLoadOrder) {
        int value = static_cast<int>(kColours[type].builtIn);
        LoadOrWriteBack(lab, kGlobeParam, kColours[type].key, value);
        d->colours[type] = static_cast<COLORREF>(value);
    }
}

COLORREF CEnvSingleton::GetTemplateWaveColor(ETemplateType type, int fixed) {
    Guard lock(d->colourLock);
    const bool known = type >= 0 && type < holterbase::kTemplateColours;
    // With `fixed` set the user's colours are bypassed: COLOR_V gives 0x0BF430 whatever the ini
    // holds. Types outside the table get one of the two fallback colours.
    if (fixed) return known ? kColours[type].fixed : kOtherFixedColour;
    return known ? d->colours[type] : kOtherColour;
}

int CEnvSingleton::SetTemplateWaveColor(ETemplateType type, COLORREF colour) {
    Guard lock(d->colourLock);
    // A type outside the table has no key to store under; the call changes nothing and still
    // reports success.
    if (type < 0 || type >= holterbase::kTemplateColours) return ERR_SUCCESS;
    if (d->colours[type] == colour && d->Saved(kColours[type].key)) return ERR_SUCCESS;
    d->colours[type] = colour;
    return d->NoteWrite(kColours[type].key,
                        CIniReadWrite::SaveInt(kGlobeParam, kColours[type].key, static_cast<int>(colour), INI_LAB));
}

// --- shown leads ---

void CEnvSingleton::InitShowLead() {
    Guard lock(d->showLeadLock);
    CIniBatch lab(INI_LAB);
    std::string text = kAllLeads;
    LoadOrWriteBack(lab, kGlobeParam, "ShowLead", text);
    std::vector<std::string> pieces;
    // Empty pieces are dropped, so the trailing ";" that SetShowLead writes does not add a lead.
    CGlobe::StringPartition(pieces, text, ";");
    d->showLeads.clear();
    for (const auto& piece : pieces) d->showLeads.push_back(static_cast<EWaveType>(LeadingInt(piece)));
}

void CEnvSingleton::GetShowLead(std::vector<EWaveType>& leads) {
    Guard lock(d->showLeadLock);
    leads = d->showLeads;
}

int CEnvSingleton::SetShowLead(const std::vector<EWaveType>& leads) {
    Guard lock(d->showLeadLock);
    std::string text;
    for (EWaveType lead : leads) text += std::to_string(static_cast<int>(lead)) + ";";
    // A caller may pass the stored list itself, which then needs no copy. The text is written on
    // every call, with no comparison first: leads 0, 1 and 6 are stored as "0;1;6;".
    if (&leads != &d->showLeads) d->showLeads = leads;
    return CIniReadWrite::SaveString(kGlobeParam, "ShowLead", text, INI_LAB);
}

// --- lead lock ---

void CEnvSingleton::InitLockLead() {
    Guard lock(d->lockLeadLock);
    CIniBatch lab(INI_LAB);
    int value = 0;
    LoadOrWriteBack(lab, kGlobeParam, "LockLead", value);
    // Any non-zero number in the ini means locked; SetLockLead itself writes only 1 or 0.
    d->lockLead = value != 0;
}

bool CEnvSingleton::GetLockLead() {
    Guard lock(d->lockLeadLock);
    return d->lockLead;
}

int CEnvSingleton::SetLockLead(bool locked) {
    Guard lock(d->lockLeadLock);
    if (locked == d->lockLead && d->Saved("LockLead")) return ERR_SUCCESS;
    d->lockLead = locked;
    return d->NoteWrite("LockLead", CIniReadWrite::SaveInt(kGlobeParam, "LockLead", locked ? 1 : 0, INI_LAB));
}
