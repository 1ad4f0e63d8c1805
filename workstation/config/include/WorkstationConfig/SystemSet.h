// The workstation's configuration record: a mirror of SystemSet.ini in the data folder.
//
// The program has one record (GetInstance), made on first use with the built-in defaults and
// filled from the file once. The user-interface thread changes it; workers only read it (no
// lock). A few writers put groups back into the file. Members are named after their keys;
// texts are UTF-8 and fixed-size fields of the file keep their limits (in UTF-16 units, the
// terminator included) when they are read.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class IniDocument;
}

namespace workstation {

// Results of the configuration access functions.
inline constexpr int kIniOk = 0;
inline constexpr int kIniKindNotHandled = 11001;
inline constexpr int kIniWriteFailed = 11004;

// The only file kind: SystemSet.ini in the data folder.
inline constexpr int kIniSystemSet = 0;

// Interface language index, one order for the whole program.
enum LanguageIndex {
    kLangChinese = 0, kLangEnglish, kLangRussian, kLangFrench, kLangGerman,
    kLangSpanish, kLangItalian, kLangPortuguese, kLangPolish, kLangCzech
};


class CSystemSet {
public:
    // The program's record, reading SystemSet.ini of the data folder on the first call.
    static CSystemSet& GetInstance();

    // A record over <dataFolder>/SystemSet.ini: built-in defaults, then LoadAll. The data folder
    // is also the default work path.
    explicit CSystemSet(const std::filesystem::path& dataFolder);
    ~CSystemSet();
    CSystemSet(const CSystemSet&) = delete;
    CSystemSet& operator=(const CSystemSet&) = delete;

    // --- File access. `kind` 0 is SystemSet.ini; any other kind gives 11001. ---
    // Path of the file of `kind`: result 0, or 11001 with an empty path.
    int GetIniPath(std::filesystem::path& path, int kind = kIniSystemSet) const;
    // Reads at most 1023 characters; a missing file, section or key gives "". Result 0 (or 11001).
    int ReadIniString(std::string_view section, std::string_view key, std::string& text,
                      int kind = kIniSystemSet) const;
    // Result 0, 11001, or 11004 when the file cannot be written.
    int WriteIniString(std::string_view section, std::string_view key, std::string_view text,
                       int kind = kIniSystemSet);
    // Reads a decimal integer; a missing key keeps `value`. Result 0 or 11001.
    int ReadIniInt(std::string_view section, std::string_view key, int& value,
                   int kind = kIniSystemSet) const;
    // Writes "%d". Results as WriteIniString.
    int WriteIniInt(std::string_view section, std::string_view key, int value, int kind = kIniSystemSet);

    // --- Loaders: each fills its group from the file. ---
    void LoadAll();
    void LoadMachineSample();
    void LoadDisplayPrint();
    void LoadRhythmLeads();
    void LoadEcgDisplay();
    void LoadSystem();  // the general group but AutoGenRecordNum
    void LoadMessages();
    void LoadGdt();
    void LoadModuleSet();
    void LoadUserOptions();
    void LoadLanguage();
    void LoadAbp();
    void LoadSample();
    void LoadOptionalFields();
    void LoadLogin();  // only when the login dialog asks

    // --- Writers: each writes its group's keys; other keys of the file stay as they are.
    // Result 0, or 11004 when the file could not be written (the record keeps its values). ---
    int SaveMachineSample();
    int SaveDisplayPrint();
    int SaveModuleSet();
    int SaveMessagesGdt();
    // The general group (AutoLogin .. ReportFormatNaming, AutoGenRecordNum aside): the settings
    // page's Basic sub-page changes it, and a change must outlive the run.
    int SaveSystem();
    int SaveLogin();  // passwords in the protected form only

    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    // 1. Acquisition, section MachineSample.
    int Machine_Type = 1;     // 0 acquisition box, 1 ECG machine upload, 2 real-time upload
    int COM_Used = 0;
    int COM_PORTNO = 0;       // n of "COM%d"
    int COM_BPM = 115200;     // baud
    int NET_PORTID = 8000;    // TCP port for device records
    int Machine_Direct = 0;
    // Hosts the TCP listener takes records from: comma-separated IPv4 addresses and CIDR blocks;
    // empty (the default) means loopback, link-local and private-network hosts. Read only (the
    // settings pages do not edit it).
    std::string NET_AllowedPeers;

    // 2. Display and print, section System. Colours are 0xBBGGRR.
    int ECGDefSMGColor = 0xF5D7C1;
    int ECGDEFBGGColor = 0xEEC8A6;
    int ECGDefWaveColor = 0xFF0000;
    int ECGDefLeadColor = 0x19982D;
    int ECGDefCbeatColor = 0xA8;
    int ECGBMGType = 0;
    int ECGSMGType = 1;
    int ECGSMGWidth = 1;
    int ECGBGGWidth = 2;
    int ECGWaveWidth = 2;
    int ECGPrintPaper = 9;    // Windows paper code: 13 (B5) stays, anything else read becomes 9 (A4)
    int ECGPrintDianose = 1;
    int ECGPrintPatient = 1;
    int ECGPrintDetect = 1;
    int ECGPrintColor = 1;
    int ECGPrintCheckTime = 1;
    int ECGPrintDocSign = 0;
    int ECGPrintCurDate = 1;
    std::string ECGPrintHospital;   // text[64]
    int PrintHospitalLogo = 0;
    std::string HospitalLogoPath;   // text[260]
    int ReportFlag = 1;             // no key; the review pages set it
    int AutoResult = 1;
    int PrintApplyDoctor = 1;
    int PrintCheckDoctor = 0;
    int ECGPrintTemplate = 0;
    std::string SZCAWEBIPPORT;      // text[80], host:port of the CA validation service
    std::string AGENTIPPORT;        // text[30]

    // 3. Rhythm leads, section ECG3Rhythm: three lead indices per lead set (keys <name>_1.._3).
    int Rhythm12[3] = {0, 0, 0};
    int Rhythm15[3] = {0, 0, 0};
    int Rhythm12P3[3] = {0, 0, 0};
    int Rhythm16[3] = {0, 0, 0};
    int Rhythm18[3] = {0, 0, 0};

    // 4. Wave display, section ECGDisplay.
    float ECGDisp_Speed = 25.0f;    // mm/s (stored as hundredths, steps of 12.5)
    float ECGDisp_SenMark = 10.0f;  // mm/mV (stored as hundredths, steps of 5)
    int ECGDisp_LeadMode = 0;
    int ECGDisp_ECG12 = 4;
    int ECGDisp_ECG15 = 16;
    int ECGDisp_ECG12P3 = 16;
    int ECGDisp_ECG16 = 32;
    int ECGDisp_ECG18 = 64;
    int ECGDisp_PaceUnknow = 3;
    int PaceDisplay = 3;            // no key; read by the wave display
    int ECGDisp_PaceAnalyse = 0;

    // 5. General, section System.
    int AutoLogin = 0;
    int AutoGenSubId = 0;
    int DateFomat = 0;              // 0..6, see the settings page
    int Output_Log = 0;
    std::string FontFamily;         // text[64]; empty in the file: the system's default face
    std::string DefaultWorkPath;    // text[260]; empty or missing folder: the data folder
    std::string CaseExportPath;     // text[260]; folder of exported case files; empty: <work>/Export
    int ReportFormatNaming = 4;     // 0..4
    int BG_ON = 0;
    int BP_ON = 0;
    int EmergencyLevel_ON = 0;
    int Referral_ON = 0;
    int AutoGenRecordNum = 1;

    // 6. Messages (section System) and call system (section CallSystem).
    int CallSys = 0;
    int MsgCheckup = 0;
    int MsgReport = 0;
    int TobeReview = 0;
    int Reviewed = 0;
    int ReqDiagnose = 0;
    int ReqConsult = 0;
    int FinishConsult = 0;
    int SoundNotify = 0;
    int SoundContinue = 0;
    int AutoRefreshCase = 0;
    int RefreshCaseSecs = 120;      // s
    int SEVERPORT = 5555;
    int LOCALPORT = 4444;
    std::string SEVERIP;
    std::string LOCALIP;
    std::string CLINNAME;

    // 7. Modules (1 on, 0 off) and the external platform, section System.
    int RoutineEcg = 1;
    int HolterModule = 0;
    int AmbulatoryBP = 0;
    int DataCorrelative = 0;
    int AppointCorrelative = 0;
    int NetCaseModule = 1;
    int CousultCaseModule = 0;
    int FastCaseModule = 0;
    int FollowupModule = 0;
    int FavouriteModule = 0;
    int EcgVector = 0;
    int HFEcg = 0;
    int FCG = 0;
    int HRV = 0;
    int HRT = 0;
    int AtropineTest = 0;
    int LatePotential = 0;
    int LadderIllus = 0;
    int CommunityMonthly = 0;
    int CommunityAmount = 0;
    int RegionCheckup = 0;
    int DifficultConsult = 0;
    int DataTrack = 0;
    int WorkloadStatis = 0;
    int ScientificStatis = 0;
    int FuncRoutineEcg = 0;
    int FuncHolterModule = 0;
    int FuncAmbulatoryBP = 0;
    int Treatmill = 0;
    int Upload3rdResult = 0;
    int ElectronicCase = 0;
    int Get3rdSysInfo = 0;
    int UploadDiagnosResult = 0;
    int UploadResultFile = 0;
    int FileType = 0;
    std::string Third_MonitorDirectory;  // key 3rdMonitorDirectory, text[260]
    int UseMonitor3rdDirectory = 0;
    int Third_ReportFile = 0;            // key 3rdReportFile
    int CriticalWarning = 0;
    int FileNameRule = 4;
    int AutoGenerate3rdFile = 0;
    int AutoGenerate3rdPatientInfo = 0;
    std::string webServerIP;
    int ImageType = 0;
    std::string EMRPath;
    std::string EMRName;
    std::string EMRPara;  // command-line parameter pattern of the medical-record program

    // 8. GDT exchange, section GDTSet.
    std::string GDTPath;                 // text[260]; the work path
    std::string ReportPath;              // text[260]; the work path
    std::string GDTImport = "EDP_EKG.GDT";  // text[260]
    std::string GDTExport = "EKG_EDP.GDT";  // text[260]
    std::string GDTRecvID = "EDP";       // text[16]
    std::string GDTSendID = "EKG";       // text[16]
    int GDTGenerateType = 1;
    int GdtReserved = 0;                 // no key
    int UseGDT = 0;
    int GDTExFile = 1;

    // 9. User options, section UserOpoin.
    std::string UserDef1;
    std::string UserDef2;
    std::string UserDef3;
    int UserOpoin = -1;

    // 10. Language, section ModuleSet.
    int MajorRange = 0;
    int Language = kLangEnglish;  // 0..9; anything else read becomes the system's language

    // 11. Sampling, section Sample.
    int DefCheckType = 0;       // 0 12-lead .. 7 HRV
    int DefTime_ECG12 = 12;     // s
    int DefTime_ECG15 = 12;
    int DefTime_ECG12P3 = 12;
    int DefTime_ECG16 = 12;
    int DefTime_ECG18 = 12;
    int DefTime_VCG = 12;
    int DefTime_VLP = 120;
    int DefTime_HRV = 300;
    int ExLeadType = 0;
    int ExLead_15UserDef1 = 0;
    int ExLead_15UserDef2 = 1;
    int ExLead_15UserDef3 = 2;
    int SampleColumn = 2;
    int SampleHP = 2;
    int SamplePolval = 2;
    int SampleLP = 5;
    int SampleNotch = 1;

    // 12. Blood pressure, section AbpSet.
    int DayTime = 30600;        // s after midnight
    int DayDiv = 4;
    int NightTime = 81000;      // s after midnight
    int NightDiv = 6;
    int Value = 120;
    int PSValue = 45;
    int PDValue = 68;
    int RcdLen = 1;
    int PSMax = 220;
    int PSMin = 80;
    int PSDivMax = 50;
    int PDMax = 130;
    int PDMin = 40;
    int PDDivMax = 40;
    int PSPDMax = 110;
    int PSPDMin = 20;
    int PSPDDivMax = 40;

    // 13. Login, section Login. Users and passwords are lists of equal length.
    int LOGIN_LOCAL = 0;
    int LOGIN_KEEPPWD = 0;
    int LOGIN_UKeyState = 0;
    std::string LOGIN_SERVICE_ADDR;
    int LOGIN_FIRSTTIME = 1;
    std::vector<std::string> LoginUsers;
    std::vector<std::string> LoginPasswords;  // in clear in memory only

private:
    // Reads the fixed text field `field` of `capacity` UTF-16 units with its content as default.
    void ReadFixedText(std::string_view section, std::string_view key, std::string& field,
                       std::size_t capacity) const;

    std::filesystem::path dataFolder_;
    // While LoadAll runs, reads come from one snapshot of the file; while a writer runs, writes
    // go to one document that is saved once at its end.
    const platform::IniDocument* readSnapshot_ = nullptr;
    platform::IniDocument* writeBatch_ = nullptr;
};

// Built-in address of the CA validation service (an empty SZCAWEBIPPORT keeps it).
inline constexpr std::string_view kDefaultCaServiceAddress = "127.0.0.1:8080";

// Decodes a remembered password of the older form: two upper-case hex digits per character,
// each character shifted by the program's fixed amount; at most 63 characters. Nullopt when the
// text is not of that form.
bool DecodeLegacyPassword(std::string_view stored, std::string& password);

}  // namespace workstation
