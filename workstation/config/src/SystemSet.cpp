// The configuration record and its access to SystemSet.ini.
#include <WorkstationConfig/SystemSet.h>

#include <WorkstationCommon/SharedValues.h>

#include <platform/Ini.h>
#include <platform/Protect.h>
#include <platform/Language.h>
#include <platform/Text.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#ifdef QUENTA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace workstation {
namespace {

// Keeps the program's settings in memory and moves them between the CSystemSet fields and
// SystemSet.ini. The first GetInstance call builds the single object, sets path defaults and runs
// LoadAll, which reads one group after another from a single snapshot. The login group is not part
// of that and is read by LoadLogin. The Save methods each write one group through WriteBatch. Two
// member pointers steer the basic read and write calls: readSnapshot_ makes reads use a loaded
// document, writeBatch_ makes writes collect in one, and when they are null each call goes to the
// file itself.
constexpr const char* kIniFileName = "SystemSet.ini";

// Integer keys of one section, in the order they are read and written.
struct IntKey {
    // The key text exactly as it stands in the file; its section is not stored here but passed to
    // ReadInts or WriteInts.
    const char* key;
    // Pointer to member, so one static table can serve a CSystemSet object for both reading and
    // writing.
    int CSystemSet::*member;
};

constexpr const char* kMachineSample = "MachineSample";
constexpr const char* kSystem = "System";
constexpr const char* kRhythm = "ECG3Rhythm";
constexpr const char* kEcgDisplay = "ECGDisplay";
constexpr const char* kCallSystem = "CallSystem";
constexpr const char* kGdtSet = "GDTSet";
constexpr const char* kLogin = "Login";
// The spelling is part of the file format. Correcting it would make values already stored under
// this section unreachable.
constexpr const char* kUserOptions = "UserOpoin";
constexpr const char* kModuleSet = "ModuleSet";
constexpr const char* kSample = "Sample";
constexpr const char* kAbpSet = "AbpSet";

// Builds the key text from the member's own name, so renaming a member also renames its key in the
// file and loses the stored value. Where the key cannot be a C++ identifier, as with 3rdReportFile
// and its leading digit, the entry is spelled out by hand.
#define INT_KEY(name) IntKey{#name, &CSystemSet::name}

// Shared by LoadMachineSample and SaveMachineSample, so an entry added here is both read and
// written without touching either method.
const IntKey kMachineSampleKeys[] = {
    INT_KEY(Machine_Type), INT_KEY(COM_Used), INT_KEY(COM_PORTNO),
    INT_KEY(COM_BPM), INT_KEY(NET_PORTID), INT_KEY(Machine_Direct),
};

const IntKey kDisplayPrintKeys[] = {
    INT_KEY(ECGDefSMGColor), INT_KEY(ECGDEFBGGColor), INT_KEY(ECGDefWaveColor), INT_KEY(ECGDefLeadColor),
    INT_KEY(ECGDefCbeatColor), INT_KEY(ECGBMGType), INT_KEY(ECGSMGType), INT_KEY(ECGSMGWidth),
    INT_KEY(ECGBGGWidth), INT_KEY(ECGWaveWidth), INT_KEY(ECGPrintPaper), INT_KEY(ECGPrintDianose),
    INT_KEY(ECGPrintPatient), INT_KEY(ECGPrintDetect), INT_KEY(ECGPrintColor), INT_KEY(ECGPrintCheckTime),
    INT_KEY(ECGPrintDocSign), INT_KEY(ECGPrintCurDate), INT_KEY(PrintHospitalLogo), INT_KEY(AutoResult),
    INT_KEY(PrintApplyDoctor), INT_KEY(PrintCheckDoctor), INT_KEY(ECGPrintTemplate),
};

const IntKey kEcgDisplayKeys[] = {
    INT_KEY(ECGDisp_LeadMode), INT_KEY(ECGDisp_ECG12), INT_KEY(ECGDisp_ECG15), INT_KEY(ECGDisp_ECG12P3),
    INT_KEY(ECGDisp_ECG16), INT_KEY(ECGDisp_ECG18), INT_KEY(ECGDisp_PaceUnknow), INT_KEY(ECGDisp_PaceAnalyse),
};

// The general group as LoadSystem reads its integers (after the two folder texts).
const IntKey kSystemKeys[] = {
    INT_KEY(DateFomat), INT_KEY(AutoLogin), INT_KEY(Output_Log), INT_KEY(AutoGenSubId),
    INT_KEY(ReportFormatNaming),
};

const IntKey kMessageKeys[] = {
    INT_KEY(CallSys), INT_KEY(MsgCheckup), INT_KEY(MsgReport), INT_KEY(TobeReview),
    INT_KEY(Reviewed), INT_KEY(ReqDiagnose), INT_KEY(ReqConsult), INT_KEY(FinishConsult),
    INT_KEY(SoundNotify), INT_KEY(SoundContinue), INT_KEY(AutoRefreshCase), INT_KEY(RefreshCaseSecs),
};

const IntKey kCallSystemKeys[] = {
    INT_KEY(SEVERPORT), INT_KEY(LOCALPORT),
};

// The module switches, then the external-platform integers that are read with them.
const IntKey kModuleKeys[] = {
    INT_KEY(RoutineEcg), INT_KEY(HolterModule), INT_KEY(AmbulatoryBP), INT_KEY(DataCorrelative),
    INT_KEY(AppointCorrelative), INT_KEY(NetCaseModule), INT_KEY(CousultCaseModule), INT_KEY(FastCaseModule),
    INT_KEY(FollowupModule), INT_KEY(FavouriteModule), INT_KEY(EcgVector), INT_KEY(HFEcg),
    INT_KEY(FCG), INT_KEY(HRV), INT_KEY(HRT), INT_KEY(AtropineTest),
    INT_KEY(LatePotential), INT_KEY(LadderIllus), INT_KEY(CommunityMonthly), INT_KEY(CommunityAmount),
    INT_KEY(RegionCheckup), INT_KEY(DifficultConsult), INT_KEY(DataTrack), INT_KEY(WorkloadStatis),
    INT_KEY(ScientificStatis), INT_KEY(FuncRoutineEcg), INT_KEY(FuncHolterModule), INT_KEY(FuncAmbulatoryBP),
    INT_KEY(Treatmill), INT_KEY(Upload3rdResult), INT_KEY(ElectronicCase), INT_KEY(Get3rdSysInfo),
    INT_KEY(UploadDiagnosResult), INT_KEY(UploadResultFile),
    INT_KEY(UseMonitor3rdDirectory), IntKey{"3rdReportFile", &CSystemSet::Third_ReportFile},
};

const IntKey kExternalPlatformKeys[] = {
    INT_KEY(FileType), INT_KEY(ImageType), INT_KEY(FileNameRule), INT_KEY(AutoGenerate3rdFile),
    INT_KEY(AutoGenerate3rdPatientInfo), INT_KEY(CriticalWarning),
};

const IntKey kGdtKeys[] = {
    INT_KEY(GDTGenerateType), INT_KEY(UseGDT), INT_KEY(GDTExFile),
};

const IntKey kAbpKeys[] = {
    INT_KEY(DayTime), INT_KEY(DayDiv), INT_KEY(NightTime), INT_KEY(NightDiv), INT_KEY(Value),
    INT_KEY(PSValue), INT_KEY(PDValue), INT_KEY(RcdLen), INT_KEY(PSMax), INT_KEY(PSMin),
    INT_KEY(PSDivMax), INT_KEY(PDMax), INT_KEY(PDMin), INT_KEY(PDDivMax), INT_KEY(PSPDMax),
    INT_KEY(PSPDMin), INT_KEY(PSPDDivMax),
};

const IntKey kSampleKeys[] = {
    INT_KEY(DefCheckType), INT_KEY(DefTime_ECG12), INT_KEY(DefTime_ECG15), INT_KEY(DefTime_ECG12P3),
    INT_KEY(DefTime_ECG16), INT_KEY(DefTime_ECG18), INT_KEY(DefTime_VCG), INT_KEY(DefTime_VLP),
    INT_KEY(DefTime_HRV), INT_KEY(ExLeadType), INT_KEY(ExLead_15UserDef1), INT_KEY(ExLead_15UserDef2),
    INT_KEY(ExLead_15UserDef3), INT_KEY(SampleColumn), INT_KEY(SampleHP), INT_KEY(SamplePolval),
    INT_KEY(SampleLP), INT_KEY(SampleNotch),
};

const IntKey kOptionalFieldKeys[] = {
    INT_KEY(BG_ON), INT_KEY(BP_ON), INT_KEY(EmergencyLevel_ON), INT_KEY(Referral_ON),
};

#undef INT_KEY

// Longest text ReadIniString reads (its buffer holds 1024 units with the terminator).
constexpr std::size_t kReadTextChars = 1024;
// Upper bound for LOGIN_USERSCOUNT, so a damaged file cannot make the loader spin.
constexpr int kMaxRememberedUsers = 1024;
// The older password form: every character shifted up by this amount, "%02X" per character.
constexpr int kLegacyPasswordShift = 7;
// Counted in characters, not in stored digits: 63 characters take 126 hex digits.
constexpr std::size_t kLegacyPasswordMaxChars = 63;

// `text` cut to capacity-1 UTF-16 units, at a character boundary.
std::string Bounded(std::string_view text, std::size_t capacity)
{
    // Capacity counts the terminator's place, so 0 leaves no room even for an empty text, and
    // capacity - 1 below would wrap around.
    if (capacity == 0)
        return {};
    std::u16string wide = platform::Utf8ToUtf16(text);
    // Text that fits is returned with its original bytes, without a round trip through UTF-16.
    if (wide.size() <= capacity - 1)
        return std::string(text);
    std::size_t cut = capacity - 1;
    // A high surrogate as the last kept unit would lose its partner, so the whole pair is dropped.
    // With capacity 4 and the units a, b, high, low, c, the cut starts at 3, finds the high
    // surrogate at index 2 and moves back to 2, leaving "ab".
    if (cut > 0 && wide[cut - 1] >= 0xD800 && wide[cut - 1] <= 0xDBFF)
        --cut;
    wide.resize(cut);
    return platform::Utf16ToUtf8(wide);
}

// The error_code overload reports a path that cannot be examined as "not a folder" instead of
// throwing, so a bad path in the file leads to the fallback in LoadGdt and does not abort the
// load.
bool IsFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(std::filesystem::path(path), error);
}

// Does not throw for a path that cannot be queried; it counts as missing, and LoadSystem then
// falls back to the data folder.
bool Exists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(std::filesystem::path(path), error);
}

// Face name of the desktop's default interface font (what the stock system font was).
std::string SystemFontFace()
{
    std::string face;
#ifdef QUENTA_HAVE_FONTCONFIG
    // A private configuration, destroyed afterwards, so nothing of fontconfig stays allocated.
    if (FcConfig* config = FcInitLoadConfig()) {
        if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"))) {
            // Both substitutions have to run before FcFontMatch: the first applies the
            // configuration's rules to "sans-serif", the second fills in the properties that are
            // still unset.
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
                FcChar8* family = nullptr;
                // The returned family pointer belongs to the match pattern, so the text is copied
                // into face before that pattern is destroyed.
                if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
                    face = reinterpret_cast<const char*>(family);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
        FcConfigDestroy(config);
    }
#endif
    // Covers a build without fontconfig as well as each failed step above, so the caller gets a
    // non-empty name.
    if (face.empty())
        face = "Sans Serif";
    return Bounded(face, 64);
}

// Turns a stored password text into the plain password. The protected form is tried first and the
// older shifted form only if that fails. As SaveLogin writes nothing but the protected form, an
// entry read in the older form changes over the next time the login group is saved.
std::string DecodeStoredPassword(const std::string& stored)
{
    if (stored.empty())
        return {};
    if (std::optional<std::string> secret = platform::UnprotectSecret(stored))
        return *secret;
    std::string legacy;
    if (DecodeLegacyPassword(stored, legacy))
        return legacy;
    return {};  // not ours or damaged: no remembered password
}

std::string KeyWithIndex(const char* prefix, int index)
{
    return std::string(prefix) + std::to_string(index);
}

}  // namespace

// Decodes the older form, two hex digits per character, and assigns password only after the whole
// text has been accepted, so on false the caller's string is unchanged. For example "48" is 72,
// less the shift of 7 is 65, which gives "A".
bool DecodeLegacyPassword(std::string_view stored, std::string& password)
{
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        // Only capital digits are accepted, matching the "%02X" form; a lower-case digit makes the
        // whole text invalid.
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // An odd length cannot be split into digit pairs. The length is checked before the loop, which
    // reads stored[i + 1] without a test of its own.
    if (stored.empty() || stored.size() % 2 != 0 || stored.size() / 2 > kLegacyPasswordMaxChars)
        return false;
    std::u16string wide;
    for (std::size_t i = 0; i < stored.size(); i += 2) {
        const int high = hexValue(stored[i]);
        const int low = hexValue(stored[i + 1]);
        if (high < 0 || low < 0)
            return false;
        const int unit = ((high << 4) | low) - kLegacyPasswordShift;
        // Pairs from 00 to 07 would give zero or a negative unit, which no shifted character
        // produces, so they mark the text as not being in this form. Accepted units run from 1 to
        // 248.
        if (unit <= 0)
            return false;
        wide.push_back(static_cast<char16_t>(unit));
    }
    password = platform::Utf16ToUtf8(wide);
    return true;
}


CSystemSet& CSystemSet::GetInstance()
{
    // A function-local static: it is built on the first call, and that is also when the file is
    // read. The language guarantees one initialisation even if several threads arrive together.
    static CSystemSet instance(GetFolders().data);
    return instance;
}

// Sets the folder-based defaults before LoadAll, because the loaders use the current field values
// as fallbacks for missing keys. Assigning them afterwards would overwrite what the file supplied.
CSystemSet::CSystemSet(const std::filesystem::path& dataFolder) : dataFolder_(dataFolder)
{
    // DefaultWorkPath, GDTPath and ReportPath take this text over, so it has to end in a
    // separator: "/srv/data" becomes "/srv/data/". An empty folder stays empty, as adding a slash
    // would turn it into the root directory.
    if (!dataFolder_.empty() && !dataFolder_.native().ends_with('/'))
        dataFolder_ += "/";
    DefaultWorkPath = dataFolder_.string();
    GDTPath = DefaultWorkPath;
    ReportPath = DefaultWorkPath;
    SZCAWEBIPPORT = std::string(kDefaultCaServiceAddress);
    LoadAll();
}

CSystemSet::~CSystemSet() = default;

// ---------------------------------------------------------------------------------------------
// File access

int CSystemSet::GetIniPath(std::filesystem::path& path, int kind) const
{
    // One kind of file is handled here. For another kind the path is cleared, and the read and
    // write methods return this code before touching their output or the file.
    if (kind != kIniSystemSet) {
        path.clear();
        return kIniKindNotHandled;
    }
    path = dataFolder_ / kIniFileName;
    return kIniOk;
}

// Reads a text with an empty fallback, so a missing key empties the caller's text and does not
// keep its former value. A caller that wants to keep a default uses ReadFixedText or, like
// LoadDisplayPrint, reads into a local text first.
int CSystemSet::ReadIniString(std::string_view section, std::string_view key, std::string& text, int kind) const
{
    std::filesystem::path path;
    if (const int result = GetIniPath(path, kind); result != kIniOk)
        return result;
    const std::string value = readSnapshot_ ? readSnapshot_->GetString(section, key, "")
                                            : platform::IniGetString(path, section, key, "");
    text = Bounded(value, kReadTextChars);
    return kIniOk;
}

// Stores one text. Outside a batch it is written to the file at once and the result tells whether
// that worked. Inside a batch kIniOk only means the value was placed in the document; success on
// disk is reported by WriteBatch.
int CSystemSet::WriteIniString(std::string_view section, std::string_view key, std::string_view text, int kind)
{
    std::filesystem::path path;
    if (const int result = GetIniPath(path, kind); result != kIniOk)
        return result;
    if (writeBatch_ != nullptr) {
        writeBatch_->Set(section, key, text);
        return kIniOk;
    }
    return platform::IniWriteString(path, section, key, text) ? kIniOk : kIniWriteFailed;
}

// Here value is both input and output: what it holds on entry is passed on as the fallback, so it
// must be initialised before the call. This is how the int fields keep their defaults when a key
// is missing.
int CSystemSet::ReadIniInt(std::string_view section, std::string_view key, int& value, int kind) const
{
    std::filesystem::path path;
    if (const int result = GetIniPath(path, kind); result != kIniOk)
        return result;
    value = readSnapshot_ ? readSnapshot_->GetInt(section, key, value)
                          : platform::IniGetInt(path, section, key, value);
    return kIniOk;
}

// Goes through WriteIniString, so integers follow an active batch in the same way as texts.
int CSystemSet::WriteIniInt(std::string_view section, std::string_view key, int value, int kind)
{
    return WriteIniString(section, key, std::to_string(value), kind);
}

// Reads a text with the field's present content as the fallback, then limits it to capacity - 1
// UTF-16 units, so 260 allows 259. The limit applies to the fallback too.
void CSystemSet::ReadFixedText(std::string_view section, std::string_view key, std::string& field,
                               std::size_t capacity) const
{
    std::filesystem::path path;
    if (GetIniPath(path, kIniSystemSet) != kIniOk)
        return;
    const std::string value = readSnapshot_ ? readSnapshot_->GetString(section, key, field)
                                            : platform::IniGetString(path, section, key, field);
    field = Bounded(value, capacity);
}

// ---------------------------------------------------------------------------------------------
// Loaders

namespace {

// The array length N is deduced from the table, so a table can grow without a count to maintain.
// Each field supplies its own fallback through ReadIniInt.
template <std::size_t N>
void ReadInts(CSystemSet& set, const char* section, const IntKey (&keys)[N])
{
    for (const IntKey& key : keys)
        set.ReadIniInt(section, key.key, set.*key.member);
}

// Counterpart of ReadInts. The Save methods call it inside WriteBatch, so the keys gather in one
// document and the file is not rewritten for each of them.
template <std::size_t N>
void WriteInts(CSystemSet& set, const char* section, const IntKey (&keys)[N])
{
    for (const IntKey& key : keys)
        set.WriteIniInt(section, key.key, set.*key.member);
}

}  // namespace

// Fills the groups in a fixed order, with later groups relying on earlier ones: LoadGdt needs the
// DefaultWorkPath that LoadSystem has settled. The login group is left out and has to be loaded by
// a call to LoadLogin.
void CSystemSet::LoadAll()
{
    // The file is read once per run; one snapshot serves every key of this load.
    platform::IniDocument snapshot;
    std::filesystem::path path;
    GetIniPath(path);
    snapshot.Load(path);
    readSnapshot_ = &snapshot;

    LoadMachineSample();
    LoadDisplayPrint();
    LoadRhythmLeads();
    LoadEcgDisplay();
    LoadSystem();
    ReadIniInt(kSystem, "AutoGenRecordNum", AutoGenRecordNum);
    LoadMessages();
    LoadGdt();  // after the general group: its fallback is the settled work path
    LoadModuleSet();
    LoadUserOptions();
    LoadLanguage();
    LoadAbp();
    LoadSample();
    LoadOptionalFields();

    // The snapshot is a local object, so the pointer must be cleared before returning. Later reads
    // then go to the file again.
    readSnapshot_ = nullptr;
}

void CSystemSet::LoadMachineSample()
{
    // Integers missing from the file keep their present values, but NET_AllowedPeers, read below
    // by ReadIniString, becomes empty when its key is missing.
    ReadInts(*this, kMachineSample, kMachineSampleKeys);
    ReadIniString(kMachineSample, "NET_AllowedPeers", NET_AllowedPeers);
}

void CSystemSet::LoadDisplayPrint()
{
    ReadInts(*this, kSystem, kDisplayPrintKeys);
    if (ECGPrintPaper != 13)
        ECGPrintPaper = 9;  // only B5 and A4 are offered

    std::string text;
    ReadIniString(kSystem, "ECGPrintHospital", text);
    ECGPrintHospital = Bounded(text, 64);
    ReadIniString(kSystem, "HospitalLogoPath", text);
    HospitalLogoPath = Bounded(text, 260);
    ReadIniString(kSystem, "SZCAWEBIPPORT", text);
    // An empty or missing entry keeps the default address set in the constructor. The other texts
    // of this group have no such default and become empty.
    if (!text.empty())
        SZCAWEBIPPORT = Bounded(text, 80);
    ReadIniString(kSystem, "AGENTIPPORT", text);
    AGENTIPPORT = Bounded(text, 30);
}

void CSystemSet::LoadRhythmLeads()
{
    // Index-major: all five lead sets for _1, then for _2, then for _3.
    for (int i = 0; i < 3; ++i) {
        // Keys count from 1 and array slots from 0, so Rhythm12_1 fills Rhythm12[0] and Rhythm12_3
        // fills Rhythm12[2].
        ReadIniInt(kRhythm, KeyWithIndex("Rhythm12_", i + 1), Rhythm12[i]);
        ReadIniInt(kRhythm, KeyWithIndex("Rhythm15_", i + 1), Rhythm15[i]);
        ReadIniInt(kRhythm, KeyWithIndex("Rhythm12P3_", i + 1), Rhythm12P3[i]);
        ReadIniInt(kRhythm, KeyWithIndex("Rhythm16_", i + 1), Rhythm16[i]);
        ReadIniInt(kRhythm, KeyWithIndex("Rhythm18_", i + 1), Rhythm18[i]);
    }
}

void CSystemSet::LoadEcgDisplay()
{
    // Speeds come in steps of 12.5 mm/s and sensitivities in steps of 5 mm/mV: the stored
    // hundredths are cut down to a whole step (truncating division) and raised to one step.
    int speed = 2500;
    // The local start value is the fallback for a missing key: 2500 hundredths, that is 25 mm/s.
    ReadIniInt(kEcgDisplay, "ECGDisp_Speed", speed);
    // The division must stay in integers, since that is what drops the remainder: 2600 / 1250 is
    // 2, giving 2500 and then 25.0. A stored 1000 gives 0, which the next test raises to 12.5;
    // negative values end there too.
    ECGDisp_Speed = static_cast<float>((speed / 1250) * 1250) / 100.0f;
    if (ECGDisp_Speed < 12.5f)
        ECGDisp_Speed = 12.5f;

    int sensitivity = 1000;
    ReadIniInt(kEcgDisplay, "ECGDisp_SenMark", sensitivity);
    // Same rounding with a step of 500: 1400 / 500 is 2, giving 1000 and then 10.0, while 499
    // gives 0 and is raised to 5.0.
    ECGDisp_SenMark = static_cast<float>((sensitivity / 500) * 500) / 100.0f;
    if (ECGDisp_SenMark < 5.0f)
        ECGDisp_SenMark = 5.0f;

    ReadInts(*this, kEcgDisplay, kEcgDisplayKeys);
}

// Settles the work folder and the font. An entry for a path that no longer exists is replaced in
// memory only; the file keeps its old text until SaveSystem writes the group.
void CSystemSet::LoadSystem()
{
    ReadFixedText(kSystem, "DefaultWorkPath", DefaultWorkPath, 260);
    if (DefaultWorkPath.empty() || !Exists(DefaultWorkPath))
        DefaultWorkPath = dataFolder_.string();
    ReadFixedText(kSystem, "FontFamily", FontFamily, 64);
    ReadFixedText(kSystem, "CaseExportPath", CaseExportPath, 260);
    // Looked up only when neither the file nor the field supplies a name. The face found becomes
    // the field's value, so a later SaveSystem stores it as if it had been chosen.
    if (FontFamily.empty())
        FontFamily = SystemFontFace();
    ReadInts(*this, kSystem, kSystemKeys);
}

void CSystemSet::LoadMessages()
{
    // This group spans two sections: the notification switches are in System, while the ports and
    // addresses are in CallSystem. SaveMessagesGdt uses the same split, and a key moved on one
    // side only would no longer be found.
    ReadInts(*this, kSystem, kMessageKeys);
    ReadInts(*this, kCallSystem, kCallSystemKeys);
    ReadIniString(kCallSystem, "SEVERIP", SEVERIP);
    ReadIniString(kCallSystem, "LOCALIP", LOCALIP);
    ReadIniString(kCallSystem, "CLINNAME", CLINNAME);
}

void CSystemSet::LoadGdt()
{
    ReadFixedText(kGdtSet, "GDTPath", GDTPath, 260);
    ReadFixedText(kGdtSet, "ReportPath", ReportPath, 260);
    ReadFixedText(kGdtSet, "GDTImport", GDTImport, 260);
    ReadFixedText(kGdtSet, "GDTExport", GDTExport, 260);
    ReadFixedText(kGdtSet, "GDTRecvID", GDTRecvID, 16);
    ReadFixedText(kGdtSet, "GDTSendID", GDTSendID, 16);
    ReadInts(*this, kGdtSet, kGdtKeys);
    // Checked after reading, so it covers both a stored folder that has since disappeared and an
    // unusable default. GDTImport and GDTExport are taken as stored, without this test.
    if (!IsFolder(GDTPath))
        GDTPath = DefaultWorkPath;
    if (!IsFolder(ReportPath))
        ReportPath = DefaultWorkPath;
}

void CSystemSet::LoadModuleSet()
{
    ReadInts(*this, kSystem, kModuleKeys);
    ReadFixedText(kSystem, "3rdMonitorDirectory", Third_MonitorDirectory, 260);
    ReadInts(*this, kSystem, kExternalPlatformKeys);
    ReadIniString(kSystem, "EMRPath", EMRPath);
    ReadIniString(kSystem, "EMRName", EMRName);
    ReadIniString(kSystem, "EMRPara", EMRPara);
    ReadIniString(kSystem, "webServerIP", webServerIP);
}

void CSystemSet::LoadUserOptions()
{
    ReadIniString(kUserOptions, "UserDef1", UserDef1);
    ReadIniString(kUserOptions, "UserDef2", UserDef2);
    ReadIniString(kUserOptions, "UserDef3", UserDef3);
    ReadIniInt(kUserOptions, "UserOpoin", UserOpoin);
}

void CSystemSet::LoadLanguage()
{
    ReadIniInt(kModuleSet, "MajorRange", MajorRange);
    // A local start value takes the place of the field's own, so a missing key goes through the
    // same range check as a stored number.
    int language = -1;
    ReadIniInt(kModuleSet, "Language", language);
    // A missing or unusable value: the one default of every program that reads the key.
    Language = (language >= kLangChinese && language <= kLangCzech) ? language : platform::kDefaultLanguageIndex;
}

void CSystemSet::LoadAbp()
{
    ReadInts(*this, kAbpSet, kAbpKeys);
}

void CSystemSet::LoadSample()
{
    ReadInts(*this, kSample, kSampleKeys);
}

void CSystemSet::LoadOptionalFields()
{
    ReadInts(*this, kSystem, kOptionalFieldKeys);
}

// Reads the login group afresh on each call and rebuilds both lists. LoginUsers and LoginPasswords
// run in parallel: the same index in each belongs to one user, and a password that cannot be
// decoded still takes its place as an empty text.
void CSystemSet::LoadLogin()
{
    // Read from one snapshot so the lists come from one consistent state of the file.
    platform::IniDocument snapshot;
    std::filesystem::path path;
    GetIniPath(path);
    snapshot.Load(path);
    // The former pointer is kept and put back at the end, so a snapshot that was already active
    // stays in use after this call.
    const platform::IniDocument* previous = readSnapshot_;
    readSnapshot_ = &snapshot;

    ReadIniInt(kLogin, "LOGIN_LOCAL", LOGIN_LOCAL);
    ReadIniInt(kLogin, "LOGIN_KEEPPWD", LOGIN_KEEPPWD);
    ReadIniInt(kLogin, "LOGIN_UKeyState", LOGIN_UKeyState);
    ReadIniString(kLogin, "LOGIN_SERVICE_ADDR", LOGIN_SERVICE_ADDR);
    int count = 0;
    ReadIniInt(kLogin, "LOGIN_USERSCOUNT", count);
    // Only the upper side needs a limit. With zero or a negative count the loop below does not run
    // and both lists stay empty.
    if (count > kMaxRememberedUsers)
        count = kMaxRememberedUsers;
    // Without clearing, a second call would append the users again behind those of the first.
    LoginUsers.clear();
    LoginPasswords.clear();
    for (int i = 1; i <= count; ++i) {
        std::string user;
        std::string stored;
        ReadIniString(kLogin, KeyWithIndex("LOGIN_USER_", i), user);
        ReadIniString(kLogin, KeyWithIndex("LOGIN_PWD_", i), stored);
        LoginUsers.push_back(std::move(user));
        LoginPasswords.push_back(DecodeStoredPassword(stored));
    }
    ReadIniInt(kLogin, "LOGIN_FIRSTTIME", LOGIN_FIRSTTIME);

    readSnapshot_ = previous;
}

// ---------------------------------------------------------------------------------------------
// Writers: the keys of a group go into one document that is written back once, so a group is
// never left half-written.

namespace {

// Runs write while batch points at a freshly loaded document, then saves that document once.
// Loading first carries over the sections and keys this group does not own. Because batch is a
// reference to the writeBatch_ member, the WriteIniString calls made inside write are redirected
// without knowing about it.
template <typename Write>
int WriteBatch(const std::filesystem::path& path, platform::IniDocument*& batch, Write&& write)
{
    platform::IniDocument document;
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    // A failed load is acceptable only when there is no file yet; the batch then starts from an
    // empty document and Save creates the file.
    if (!document.Load(path) && exists)
        return kIniWriteFailed;  // present but unreadable: never replace it with our keys alone
    batch = &document;
    write();
    // The document lives only in this call, so the pointer is reset before it goes out of scope;
    // later writes go to the file directly.
    batch = nullptr;
    return document.Save(path) ? kIniOk : kIniWriteFailed;
}

}  // namespace

int CSystemSet::SaveMachineSample()
{
    std::filesystem::path path;
    GetIniPath(path);
    return WriteBatch(path, writeBatch_, [&] { WriteInts(*this, kMachineSample, kMachineSampleKeys); });
}

int CSystemSet::SaveDisplayPrint()
{
    std::filesystem::path path;
    GetIniPath(path);
    return WriteBatch(path, writeBatch_, [&] {
        WriteInts(*this, kSystem, kDisplayPrintKeys);
        WriteIniString(kSystem, "ECGPrintHospital", ECGPrintHospital);
        WriteIniString(kSystem, "HospitalLogoPath", HospitalLogoPath);
        WriteIniString(kSystem, "SZCAWEBIPPORT", SZCAWEBIPPORT);
        WriteIniString(kSystem, "AGENTIPPORT", AGENTIPPORT);
    });
}

int CSystemSet::SaveModuleSet()
{
    // The key tables and section names here mirror LoadModuleSet. A text key added to one method
    // must be added to the other by hand, since only the integers share a table.
    std::filesystem::path path;
    GetIniPath(path);
    return WriteBatch(path, writeBatch_, [&] {
        WriteInts(*this, kSystem, kModuleKeys);
        WriteIniString(kSystem, "3rdMonitorDirectory", Third_MonitorDirectory);
        WriteInts(*this, kSystem, kExternalPlatformKeys);
        WriteIniString(kSystem, "EMRPath", EMRPath);
        WriteIniString(kSystem, "EMRName", EMRName);
        WriteIniString(kSystem, "EMRPara", EMRPara);
        WriteIniString(kSystem, "webServerIP", webServerIP);
    });
}

int CSystemSet::SaveSystem()
{
    std::filesystem::path path;
    GetIniPath(path);
    return WriteBatch(path, writeBatch_, [&] {
        WriteIniString(kSystem, "DefaultWorkPath", DefaultWorkPath);
        WriteIniString(kSystem, "FontFamily", FontFamily);
        WriteInts(*this, kSystem, kSystemKeys);
    });
}

int CSystemSet::SaveMessagesGdt()
{
    std::filesystem::path path;
    GetIniPath(path);
    return WriteBatch(path, writeBatch_, [&] {
        WriteInts(*this, kSystem, kMessageKeys);
        WriteInts(*this, kCallSystem, kCallSystemKeys);
        WriteIniString(kCallSystem, "SEVERIP", SEVERIP);
        WriteIniString(kCallSystem, "LOCALIP", LOCALIP);
        WriteIniString(kCallSystem, "CLINNAME", CLINNAME);
    });
}

// Writes the remembered users as a count followed by numbered pairs. The count comes from
// LoginUsers as it is in memory, so an empty list stores 0 and the next LoadLogin returns no
// users; call LoadLogin first if the stored users are to be kept.
int CSystemSet::SaveLogin()
{
    std::filesystem::path path;
    GetIniPath(path);
    return WriteBatch(path, writeBatch_, [&] {
        WriteIniInt(kLogin, "LOGIN_LOCAL", LOGIN_LOCAL);
        WriteIniString(kLogin, "LOGIN_SERVICE_ADDR", LOGIN_SERVICE_ADDR);
        WriteIniInt(kLogin, "LOGIN_UKeyState", LOGIN_UKeyState);
        WriteIniInt(kLogin, "LOGIN_FIRSTTIME", LOGIN_FIRSTTIME);
        WriteIniInt(kLogin, "LOGIN_KEEPPWD", LOGIN_KEEPPWD);
        const int count = static_cast<int>(LoginUsers.size());
        WriteIniInt(kLogin, "LOGIN_USERSCOUNT", count);
        for (int i = 0; i < count; ++i) {
            const std::size_t index = static_cast<std::size_t>(i);
            // The password list may be shorter than the user list; a user without an entry is
            // treated as having no remembered password. The const reference keeps the temporary
            // string alive to the end of the loop body.
            const std::string& password = index < LoginPasswords.size() ? LoginPasswords[index] : std::string();
            // Only the protected form is stored; a password that cannot be protected is not
            // remembered rather than written in clear.
            const std::string stored = password.empty() ? std::string() : platform::ProtectSecret(password);
            // Numbering starts at 1 to match the loop in LoadLogin: LoginUsers[0] is stored as
            // LOGIN_USER_1, next to LOGIN_PWD_1.
            WriteIniString(kLogin, KeyWithIndex("LOGIN_USER_", i + 1), LoginUsers[index]);
            // Written even when empty, so that a password stored earlier under the same number is
            // replaced and does not pass to the user who now has that place.
            WriteIniString(kLogin, KeyWithIndex("LOGIN_PWD_", i + 1), stored);
        }
    });
}

}  // namespace workstation
