// The configuration record: defaults, coercions, writers and remembered passwords.
#include <WorkstationConfig/SystemSet.h>

#include "TestFolder.h"

#include <platform/Ini.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace workstation {
namespace {

using test::TestFolder;

// GoogleTest builds a new fixture for each test, so each starts with its own folder_. A CSystemSet
// made on folder_.Path() takes its values from Ini(); the tests therefore write the file first,
// and build another record to see what a save left there.
class SystemSetTest : public ::testing::Test {
protected:
    std::filesystem::path Ini() const { return folder_ / "SystemSet.ini"; }
    // The record keeps its fallback folders as text with a closing slash, so comparisons with them
    // need the slash added here.
    std::string DataText() const { return folder_.Path().string() + "/"; }
    void WriteIni(const std::string& text) { test::WriteBytes(Ini(), text); }
    std::string IniText() const { return test::ReadBytes(Ini()); }

    TestFolder folder_;
};

// Restores an environment variable at the end of a scope.
class ScopedEnv {
public:
    // A null value removes the variable instead of setting it. The change applies to the whole
    // process, so the object has to live as long as the code that depends on it.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old text is copied before the change, because setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // An empty optional means the variable did not exist, which differs from existing with
        // empty text; only in the first case is it removed again.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, and the destructor uses it again, so the name must outlive this
    // object. String literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SystemSetTest, DefaultsWithoutAFile)
{
    // Nothing has written an ini file in this folder yet, so the values below are the built-in
    // ones.
    CSystemSet set(folder_.Path());
    const std::pair<const char*, int> ints[] = {
        {"Machine_Type", set.Machine_Type}, {"COM_BPM", set.COM_BPM}, {"NET_PORTID", set.NET_PORTID},
        {"ECGPrintPaper", set.ECGPrintPaper}, {"ECGDefSMGColor", set.ECGDefSMGColor},
        {"ECGDefCbeatColor", set.ECGDefCbeatColor}, {"ReportFlag", set.ReportFlag},
        {"ECGDisp_ECG18", set.ECGDisp_ECG18}, {"PaceDisplay", set.PaceDisplay},
        {"ReportFormatNaming", set.ReportFormatNaming}, {"AutoGenRecordNum", set.AutoGenRecordNum},
        {"RefreshCaseSecs", set.RefreshCaseSecs}, {"SEVERPORT", set.SEVERPORT}, {"LOCALPORT", set.LOCALPORT},
        {"RoutineEcg", set.RoutineEcg}, {"NetCaseModule", set.NetCaseModule}, {"HolterModule", set.HolterModule},
        {"FileNameRule", set.FileNameRule}, {"GDTGenerateType", set.GDTGenerateType}, {"GDTExFile", set.GDTExFile},
        {"UserOpoin", set.UserOpoin}, {"DefTime_ECG12", set.DefTime_ECG12}, {"DefTime_VLP", set.DefTime_VLP},
        {"DefTime_HRV", set.DefTime_HRV}, {"ExLead_15UserDef3", set.ExLead_15UserDef3},
        {"SampleLP", set.SampleLP}, {"SampleNotch", set.SampleNotch}, {"DayTime", set.DayTime},
        {"NightTime", set.NightTime}, {"PSMax", set.PSMax}, {"PSPDDivMax", set.PSPDDivMax},
        {"LOGIN_FIRSTTIME", set.LOGIN_FIRSTTIME}, {"LOGIN_KEEPPWD", set.LOGIN_KEEPPWD},
    };
    const std::pair<const char*, int> expected[] = {
        {"Machine_Type", 1}, {"COM_BPM", 115200}, {"NET_PORTID", 8000}, {"ECGPrintPaper", 9},
        {"ECGDefSMGColor", 0xF5D7C1}, {"ECGDefCbeatColor", 0xA8}, {"ReportFlag", 1}, {"ECGDisp_ECG18", 64},
        {"PaceDisplay", 3}, {"ReportFormatNaming", 4}, {"AutoGenRecordNum", 1}, {"RefreshCaseSecs", 120},
        {"SEVERPORT", 5555}, {"LOCALPORT", 4444}, {"RoutineEcg", 1}, {"NetCaseModule", 1}, {"HolterModule", 0},
        {"FileNameRule", 4}, {"GDTGenerateType", 1}, {"GDTExFile", 1}, {"UserOpoin", -1}, {"DefTime_ECG12", 12},
        {"DefTime_VLP", 120}, {"DefTime_HRV", 300}, {"ExLead_15UserDef3", 2}, {"SampleLP", 5}, {"SampleNotch", 1},
        {"DayTime", 30600}, {"NightTime", 81000}, {"PSMax", 220}, {"PSPDDivMax", 40}, {"LOGIN_FIRSTTIME", 1},
        {"LOGIN_KEEPPWD", 0},
    };
    // The two tables are matched by position, and the names serve only for messages. This check
    // catches a row missing from one table, but not rows in a different order, so add new entries
    // at the same place in both. It also keeps the loop below inside the second table.
    ASSERT_EQ(std::size(ints), std::size(expected));
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(ints[i].second, expected[i].second) << expected[i].first;

    EXPECT_FLOAT_EQ(set.ECGDisp_Speed, 25.0f);
    EXPECT_FLOAT_EQ(set.ECGDisp_SenMark, 10.0f);
    EXPECT_EQ(set.DefaultWorkPath, DataText());
    EXPECT_EQ(set.GDTPath, DataText());
    EXPECT_EQ(set.ReportPath, DataText());
    EXPECT_EQ(set.GDTImport, "EDP_EKG.GDT");
    EXPECT_EQ(set.GDTExport, "EKG_EDP.GDT");
    EXPECT_EQ(set.GDTRecvID, "EDP");
    EXPECT_EQ(set.GDTSendID, "EKG");
    EXPECT_EQ(set.SZCAWEBIPPORT, std::string(kDefaultCaServiceAddress));
    EXPECT_FALSE(set.FontFamily.empty());
    // Only the range is checked here; the exact default for a missing key is covered by
    // AnUnsetLanguageIsTheDefaultBothProgramsTake.
    EXPECT_GE(set.Language, 0);
    EXPECT_LE(set.Language, 9);
    EXPECT_FALSE(std::filesystem::exists(Ini())) << "reading never creates the file";
}

TEST(SystemSet, ProgramRecordUsesTheDataFolder)
{
    // The test home holds no SystemSet.ini: the program's record has the built-in values and
    // the data folder $XDG_DATA_HOME/TavrinNET/ as its work path.
    const std::string data = std::string(std::getenv("XDG_DATA_HOME")) + "/TavrinNET/";
    // This is a precondition, not a result: a file left in the data folder could replace the
    // built-in values compared below, so the test stops at once if there is one.
    ASSERT_FALSE(std::filesystem::exists(data + "SystemSet.ini"));
    CSystemSet& set = CSystemSet::GetInstance();
    // Both calls must give the same object, since a change made through one reference has to be
    // visible through the other.
    EXPECT_EQ(&set, &CSystemSet::GetInstance());
    std::filesystem::path path;
    EXPECT_EQ(set.GetIniPath(path), kIniOk);
    EXPECT_EQ(path.string(), data + "SystemSet.ini");
    EXPECT_EQ(set.DefaultWorkPath, data);
    EXPECT_EQ(set.Machine_Type, 1);
    EXPECT_EQ(set.NET_PORTID, 8000);
    EXPECT_EQ(set.COM_BPM, 115200);
    EXPECT_EQ(set.ECGPrintPaper, 9);
}

TEST_F(SystemSetTest, CoercionsOnReading)
{
    // The check receives the record read from its ini text, so one loop can test members of
    // different types.
    struct Case {
        std::string ini;
        std::function<void(const CSystemSet&)> check;
    };
    // ECGDisp_Speed and ECGDisp_SenMark are stored multiplied by 100 and pulled to a supported
    // value on reading. A speed of 2600 means 26 and becomes 25, 3750 is kept as 37.5, and 1000 or
    // a negative number ends at the lowest speed, 12.5. For SenMark, 400 means 4 and becomes 5,
    // while 1499 means 14.99, just below the middle between 10 and 20, and becomes 10. A paper
    // value of 10 turns into 9, but 13 is kept.
    const Case cases[] = {
        {"[System]\r\nECGPrintPaper=10\r\n", [](const CSystemSet& s) { EXPECT_EQ(s.ECGPrintPaper, 9); }},
        {"[System]\r\nECGPrintPaper=13\r\n", [](const CSystemSet& s) { EXPECT_EQ(s.ECGPrintPaper, 13); }},
        {"[ECGDisplay]\r\nECGDisp_Speed=1000\r\n", [](const CSystemSet& s) { EXPECT_FLOAT_EQ(s.ECGDisp_Speed, 12.5f); }},
        {"[ECGDisplay]\r\nECGDisp_Speed=2600\r\n", [](const CSystemSet& s) { EXPECT_FLOAT_EQ(s.ECGDisp_Speed, 25.0f); }},
        {"[ECGDisplay]\r\nECGDisp_Speed=5000\r\n", [](const CSystemSet& s) { EXPECT_FLOAT_EQ(s.ECGDisp_Speed, 50.0f); }},
        {"[ECGDisplay]\r\nECGDisp_Speed=3750\r\n", [](const CSystemSet& s) { EXPECT_FLOAT_EQ(s.ECGDisp_Speed, 37.5f); }},
        {"[ECGDisplay]\r\nECGDisp_Speed=-3000\r\n", [](const CSystemSet& s) { EXPECT_FLOAT_EQ(s.ECGDisp_Speed, 12.5f); }},
        {"[ECGDisplay]\r\nECGDisp_SenMark=400\r\n", [](const CSystemSet& s) { EXPECT_FLOAT_EQ(s.ECGDisp_SenMark, 5.0f); }},
        {"[ECGDisplay]\r\nECGDisp_SenMark=2000\r\n", [](const CSystemSet& s) { EXPECT_FLOAT_EQ(s.ECGDisp_SenMark, 20.0f); }},
        {"[ECGDisplay]\r\nECGDisp_SenMark=1499\r\n", [](const CSystemSet& s) { EXPECT_FLOAT_EQ(s.ECGDisp_SenMark, 10.0f); }},
        // Keys match whatever their letter case, as the private-profile functions do.
        {"[machinesample]\r\nmachine_type=0\r\nnet_portid=9100\r\n",
         [](const CSystemSet& s) { EXPECT_EQ(s.Machine_Type, 0); EXPECT_EQ(s.NET_PORTID, 9100); }},
        // Text without digits reads as 0; a missing key keeps the default.
        {"[MachineSample]\r\nCOM_BPM=fast\r\n",
         [](const CSystemSet& s) { EXPECT_EQ(s.COM_BPM, 0); EXPECT_EQ(s.NET_PORTID, 8000); }},
        // The CA address keeps its built-in value when empty; the agent address is cleared.
        {"[System]\r\nSZCAWEBIPPORT=\r\nAGENTIPPORT=\r\n",
         [](const CSystemSet& s) {
             // Both keys are present but empty, and the two members differ on purpose: one returns
             // to the constant, the other accepts the empty text.
             EXPECT_EQ(s.SZCAWEBIPPORT, std::string(kDefaultCaServiceAddress));
             EXPECT_EQ(s.AGENTIPPORT, "");
         }},
        {"[System]\r\nSZCAWEBIPPORT=10.0.0.9:443\r\nAGENTIPPORT=10.0.0.8:80\r\n",
         [](const CSystemSet& s) { EXPECT_EQ(s.SZCAWEBIPPORT, "10.0.0.9:443"); EXPECT_EQ(s.AGENTIPPORT, "10.0.0.8:80"); }},
        // Fixed fields keep their size limit (64 units with the terminator).
        {"[System]\r\nECGPrintHospital=" + std::string(100, 'H') + "\r\nFontFamily=" + std::string(70, 'F') + "\r\n",
         [](const CSystemSet& s) {
             // The text is cut, not rejected: 100 letters leave 63, the 64 units less the
             // terminator.
             EXPECT_EQ(s.ECGPrintHospital, std::string(63, 'H'));
             EXPECT_EQ(s.FontFamily, std::string(63, 'F'));
         }},
        {"[System]\r\nFontFamily=文泉驿微米黑\r\n", [](const CSystemSet& s) { EXPECT_EQ(s.FontFamily, "文泉驿微米黑"); }},
        {"[ModuleSet]\r\nLanguage=0\r\nMajorRange=3\r\n",
         [](const CSystemSet& s) { EXPECT_EQ(s.Language, 0); EXPECT_EQ(s.MajorRange, 3); }},
        {"[ModuleSet]\r\nLanguage=9\r\n", [](const CSystemSet& s) { EXPECT_EQ(s.Language, 9); }},
        {"[ECG3Rhythm]\r\nRhythm12_1=1\r\nRhythm12_3=7\r\nRhythm18_2=17\r\n",
         [](const CSystemSet& s) {
             // The keys count from 1 and the arrays from 0, so Rhythm12_3 lands in Rhythm12[2].
             // Rhythm12_2 is not in the file and reads as 0 without moving its neighbours.
             EXPECT_EQ(s.Rhythm12[0], 1); EXPECT_EQ(s.Rhythm12[1], 0); EXPECT_EQ(s.Rhythm12[2], 7);
             EXPECT_EQ(s.Rhythm18[1], 17);
         }},
    };
    // Each case writes its own text and then builds a new record, so a value from the case before
    // cannot make a check pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        CSystemSet set(folder_.Path());
        c.check(set);
    }
}

// A missing or unusable Language is the one default that the long-term modules read from the same
// key too (Chinese), whatever the system's language; a stored language stays.
TEST_F(SystemSetTest, AnUnsetLanguageIsTheDefaultBothProgramsTake)
{
    // LC_ALL and LC_MESSAGES take precedence over LANG for the message language. They are removed
    // for the whole test so that the LANG of each case is the one that would count.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    struct Case {
        const char* lang;
        const char* stored;  // Language in the file, or null for none
        int expected;
    };
    // The values 10 and -1 lie just outside the range 0 to 9 and are treated like a missing key,
    // giving 0 even under a German locale. Stored values within the range, up to 9, win over the
    // locale.
    const Case cases[] = {
        {"de_DE.UTF-8", nullptr, 0}, {"de_DE.UTF-8", "10", 0}, {"de_DE.UTF-8", "4", 4},
        {"zh_CN.UTF-8", "-1", 0},    {"cs_CZ", nullptr, 0},    {"ru_RU.UTF-8", "2", 2},
        {"C", nullptr, 0},           {"C", "1", 1},            {"C", "9", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " / " + (c.stored ? c.stored : "missing"));
        // LANG has to be set before the record is built, and it is put back at the end of each
        // pass.
        ScopedEnv lang("LANG", c.lang);
        // A case without a stored value writes an empty file instead of skipping the write;
        // otherwise the Language key of the previous case would still be there.
        WriteIni(c.stored ? std::string("[ModuleSet]\r\nLanguage=") + c.stored + "\r\n" : std::string());
        CSystemSet set(folder_.Path());
        EXPECT_EQ(set.Language, c.expected);
    }
}

TEST_F(SystemSetTest, WorkAndGdtFoldersFallBack)
{
    const std::filesystem::path work = folder_ / "work";
    const std::filesystem::path gdt = folder_ / "gdt";
    std::filesystem::create_directory(work);
    std::filesystem::create_directory(gdt);
    test::WriteBytes(folder_ / "afile", "x");

    // GDTPath names an existing plain file, so a test for mere existence would wrongly accept it.
    // The other two paths are real folders and must be taken as written, without an added slash.
    WriteIni("[System]\r\nDefaultWorkPath=" + work.string() + "\r\n[GDTSet]\r\nGDTPath=" + (folder_ / "afile").string() +
             "\r\nReportPath=" + gdt.string() + "\r\n");
    {
        CSystemSet set(folder_.Path());
        EXPECT_EQ(set.DefaultWorkPath, work.string());
        // The fallback is the work path just read, not the data folder, so DefaultWorkPath has to
        // be settled before the GDT folders are.
        EXPECT_EQ(set.GDTPath, work.string()) << "a file is not a folder";
        EXPECT_EQ(set.ReportPath, gdt.string());
    }
    // Now the fallbacks form a chain: the missing work folder gives way to the data folder, and
    // the empty GDTPath and the missing ReportPath then take that replaced work path.
    WriteIni("[System]\r\nDefaultWorkPath=" + (folder_ / "missing").string() + "\r\n[GDTSet]\r\nGDTPath=\r\n"
             "ReportPath=" + (folder_ / "nothere").string() + "\r\n");
    {
        CSystemSet set(folder_.Path());
        EXPECT_EQ(set.DefaultWorkPath, DataText());
        EXPECT_EQ(set.GDTPath, DataText());
        EXPECT_EQ(set.ReportPath, DataText());
    }
}

TEST_F(SystemSetTest, AccessResults)
{
    CSystemSet set(folder_.Path());
    std::filesystem::path path;
    EXPECT_EQ(set.GetIniPath(path, 0), kIniOk);
    EXPECT_EQ(path, Ini());
    // The path still holds the result of the call before, so the empty path shows that a refused
    // kind clears it.
    EXPECT_EQ(set.GetIniPath(path, 1), kIniKindNotHandled);
    EXPECT_TRUE(path.empty());
    // A missing key is not an error. The string reader replaces the old text with an empty one,
    // whereas the integer reader further down leaves the caller's value alone, so that value acts
    // as the default.
    std::string text = "old";
    EXPECT_EQ(set.ReadIniString("System", "Missing", text), kIniOk);
    EXPECT_EQ(text, "");
    EXPECT_EQ(set.WriteIniString("System", "Key", "v", 3), kIniKindNotHandled);
    int value = 42;
    EXPECT_EQ(set.ReadIniInt("System", "Missing", value), kIniOk);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(set.ReadIniInt("System", "Missing", value, 2), kIniKindNotHandled);

    // The sign must survive both ways: -5 is written as plain decimal text and read back as -5.
    EXPECT_EQ(set.WriteIniInt("Sample", "DefTime_HRV", -5), kIniOk);
    EXPECT_EQ(set.ReadIniInt("Sample", "DefTime_HRV", value), kIniOk);
    EXPECT_EQ(value, -5);
    EXPECT_NE(IniText().find("DefTime_HRV=-5"), std::string::npos);

    const std::string longText(1500, 'L');
    EXPECT_EQ(set.WriteIniString("UserOpoin", "UserDef1", longText), kIniOk);
    EXPECT_EQ(set.ReadIniString("UserOpoin", "UserDef1", text), kIniOk);
    // The writer accepts the 1500 characters and reports success; it is the read that ends at
    // 1023, so a long text can come back shorter without an error code.
    EXPECT_EQ(text.size(), 1023u);

    // A folder where the file should be: writes fail with 11004 and change nothing.
    TestFolder other;
    // A folder with the file's name makes writing fail even for root, which removing write
    // permission would not do.
    std::filesystem::create_directory(other / "SystemSet.ini");
    CSystemSet blocked(other.Path());
    EXPECT_EQ(blocked.WriteIniString("System", "Key", "v"), kIniWriteFailed);
    blocked.COM_BPM = 9600;
    EXPECT_EQ(blocked.SaveMachineSample(), kIniWriteFailed);
    // A failed save does not reset the member, so the caller still has the value and can try
    // again.
    EXPECT_EQ(blocked.COM_BPM, 9600);
}

// Each writer: change every value of its group, save, and find the values under the keys of the
// file in a new record. Other keys of the file are left alone.
TEST_F(SystemSetTest, WritersRoundTripTheirGroups)
{
    // The file starts with a comment, an unknown key, an unknown section and AutoLogin, which none
    // of the three writers below handles. All four must still be there after the saves.
    WriteIni("; kept comment\r\n[System]\r\nForeignKey=stay\r\nAutoLogin=1\r\n[Other]\r\nx=1\r\n");
    CSystemSet set(folder_.Path());

    // The values in this test are meant to differ from the defaults: a member set to its default
    // would read back correctly even if its key had never been written.
    set.Machine_Type = 0; set.COM_Used = 1; set.COM_PORTNO = 4; set.COM_BPM = 9600; set.NET_PORTID = 8100;
    set.Machine_Direct = 1;
    ASSERT_EQ(set.SaveMachineSample(), kIniOk);

    set.ECGDefSMGColor = 0x102030; set.ECGDEFBGGColor = 0x405060; set.ECGDefWaveColor = 0x0000FF;
    set.ECGDefLeadColor = 0x111111; set.ECGDefCbeatColor = 0x222222; set.ECGBMGType = 2; set.ECGSMGType = 3;
    set.ECGSMGWidth = 4; set.ECGBGGWidth = 5; set.ECGWaveWidth = 6; set.ECGPrintPaper = 13; set.ECGPrintDianose = 0;
    set.ECGPrintPatient = 0; set.ECGPrintDetect = 0; set.ECGPrintColor = 0; set.ECGPrintCheckTime = 0;
    set.ECGPrintDocSign = 1; set.ECGPrintCurDate = 0; set.ECGPrintHospital = "第一人民医院";
    set.PrintHospitalLogo = 1; set.HospitalLogoPath = "/srv/logo.png"; set.AutoResult = 0;
    set.PrintApplyDoctor = 0; set.PrintCheckDoctor = 1; set.ECGPrintTemplate = 3;
    set.SZCAWEBIPPORT = "ca.example:8443"; set.AGENTIPPORT = "agent:1";
    set.ReportFlag = 0;  // has no key: not written
    ASSERT_EQ(set.SaveDisplayPrint(), kIniOk);

    // These pointers lead into the record, so the loop below changes its members directly. The
    // order must be the same as in againModules, because the two lists are compared by index.
    int* modules[] = {
        &set.RoutineEcg, &set.HolterModule, &set.AmbulatoryBP, &set.DataCorrelative, &set.AppointCorrelative,
        &set.NetCaseModule, &set.CousultCaseModule, &set.FastCaseModule, &set.FollowupModule, &set.FavouriteModule,
        &set.EcgVector, &set.HFEcg, &set.FCG, &set.HRV, &set.HRT, &set.AtropineTest, &set.LatePotential,
        &set.LadderIllus, &set.CommunityMonthly, &set.CommunityAmount, &set.RegionCheckup, &set.DifficultConsult,
        &set.DataTrack, &set.WorkloadStatis, &set.ScientificStatis, &set.FuncRoutineEcg, &set.FuncHolterModule,
        &set.FuncAmbulatoryBP, &set.Treatmill, &set.Upload3rdResult, &set.ElectronicCase, &set.Get3rdSysInfo,
        &set.UploadDiagnosResult, &set.UploadResultFile,
    };
    // This turns 0 into 1 and 1 into 0, so each switch leaves its default whatever that was. It
    // works only for members that hold 0 or 1; a member with other values does not belong in the
    // list.
    for (int* module : modules)
        *module = 1 - *module;
    set.FileType = 2; set.Third_MonitorDirectory = "/srv/monitor"; set.UseMonitor3rdDirectory = 1;
    set.Third_ReportFile = 1; set.CriticalWarning = 1; set.FileNameRule = 2; set.AutoGenerate3rdFile = 1;
    set.AutoGenerate3rdPatientInfo = 1; set.webServerIP = "10.1.1.1"; set.ImageType = 3;
    // The %s is ordinary content here: it must reach the file and come back unchanged, not be used
    // as a format.
    set.EMRPath = "/opt/emr"; set.EMRName = "emr"; set.EMRPara = "--id %s";
    ASSERT_EQ(set.SaveModuleSet(), kIniOk);

    set.CallSys = 1; set.MsgCheckup = 1; set.MsgReport = 1; set.TobeReview = 1; set.Reviewed = 1;
    set.ReqDiagnose = 1; set.ReqConsult = 1; set.FinishConsult = 1; set.SoundNotify = 1; set.SoundContinue = 1;
    set.AutoRefreshCase = 1; set.RefreshCaseSecs = 30; set.SEVERPORT = 6000; set.LOCALPORT = 6001;
    set.SEVERIP = "10.2.2.2"; set.LOCALIP = "10.2.2.3"; set.CLINNAME = "心内科";
    // This member is changed but belongs to no group saved here, so the file must not receive it
    // and the new record must show its default again.
    set.GDTImport = "not written by SaveMessagesGdt";
    ASSERT_EQ(set.SaveMessagesGdt(), kIniOk);

    // Keys as the file holds them (names from the file format, not from the code).
    EXPECT_EQ(platform::IniGetInt(Ini(), "MachineSample", "COM_BPM", 0), 9600);
    EXPECT_EQ(platform::IniGetInt(Ini(), "MachineSample", "NET_PORTID", 0), 8100);
    EXPECT_EQ(platform::IniGetInt(Ini(), "System", "ECGDefWaveColor", 0), 255);
    EXPECT_EQ(platform::IniGetString(Ini(), "System", "ECGPrintHospital", ""), "第一人民医院");
    EXPECT_EQ(platform::IniGetInt(Ini(), "System", "FuncHolterModule", 0), 1);
    // The key begins with a digit, which a C++ name cannot do, so the member is called
    // Third_ReportFile and the two names differ.
    EXPECT_EQ(platform::IniGetInt(Ini(), "System", "3rdReportFile", 0), 1);
    EXPECT_EQ(platform::IniGetString(Ini(), "System", "3rdMonitorDirectory", ""), "/srv/monitor");
    EXPECT_EQ(platform::IniGetString(Ini(), "CallSystem", "CLINNAME", ""), "心内科");
    // One writer can serve several sections: SaveMessagesGdt puts RefreshCaseSecs under System but
    // CLINNAME under CallSystem.
    EXPECT_EQ(platform::IniGetInt(Ini(), "System", "RefreshCaseSecs", 0), 30);
    // IniGet returns an optional, which tells a missing key from an empty one; reading with a
    // default value could not show that nothing was written.
    EXPECT_FALSE(platform::IniGet(Ini(), "GDTSet", "GDTImport").has_value());
    EXPECT_FALSE(platform::IniGet(Ini(), "System", "ReportFlag").has_value());
    // Untouched content stays.
    EXPECT_EQ(platform::IniGetString(Ini(), "System", "ForeignKey", ""), "stay");
    EXPECT_EQ(platform::IniGetInt(Ini(), "Other", "x", 0), 1);
    EXPECT_NE(IniText().find("; kept comment"), std::string::npos);

    // The new record shares nothing with the first one except the file, so each changed value
    // found in it must have been written and read under the same key.
    CSystemSet again(folder_.Path());
    EXPECT_EQ(again.Machine_Type, 0); EXPECT_EQ(again.COM_Used, 1); EXPECT_EQ(again.COM_PORTNO, 4);
    EXPECT_EQ(again.COM_BPM, 9600); EXPECT_EQ(again.NET_PORTID, 8100); EXPECT_EQ(again.Machine_Direct, 1);

    EXPECT_EQ(again.ECGDefSMGColor, 0x102030); EXPECT_EQ(again.ECGDEFBGGColor, 0x405060);
    EXPECT_EQ(again.ECGDefWaveColor, 0x0000FF); EXPECT_EQ(again.ECGDefLeadColor, 0x111111);
    EXPECT_EQ(again.ECGDefCbeatColor, 0x222222); EXPECT_EQ(again.ECGBMGType, 2); EXPECT_EQ(again.ECGSMGType, 3);
    EXPECT_EQ(again.ECGSMGWidth, 4); EXPECT_EQ(again.ECGBGGWidth, 5); EXPECT_EQ(again.ECGWaveWidth, 6);
    EXPECT_EQ(again.ECGPrintPaper, 13); EXPECT_EQ(again.ECGPrintDianose, 0); EXPECT_EQ(again.ECGPrintPatient, 0);
    EXPECT_EQ(again.ECGPrintDetect, 0); EXPECT_EQ(again.ECGPrintColor, 0); EXPECT_EQ(again.ECGPrintCheckTime, 0);
    EXPECT_EQ(again.ECGPrintDocSign, 1); EXPECT_EQ(again.ECGPrintCurDate, 0);
    EXPECT_EQ(again.ECGPrintHospital, "第一人民医院"); EXPECT_EQ(again.PrintHospitalLogo, 1);
    EXPECT_EQ(again.HospitalLogoPath, "/srv/logo.png"); EXPECT_EQ(again.AutoResult, 0);
    EXPECT_EQ(again.PrintApplyDoctor, 0); EXPECT_EQ(again.PrintCheckDoctor, 1); EXPECT_EQ(again.ECGPrintTemplate, 3);
    EXPECT_EQ(again.SZCAWEBIPPORT, "ca.example:8443"); EXPECT_EQ(again.AGENTIPPORT, "agent:1");
    // The first record had 0, but nothing was stored, so the default 1 returns.
    EXPECT_EQ(again.ReportFlag, 1);

    const int* againModules[] = {
        &again.RoutineEcg, &again.HolterModule, &again.AmbulatoryBP, &again.DataCorrelative,
        &again.AppointCorrelative, &again.NetCaseModule, &again.CousultCaseModule, &again.FastCaseModule,
        &again.FollowupModule, &again.FavouriteModule, &again.EcgVector, &again.HFEcg, &again.FCG, &again.HRV,
        &again.HRT, &again.AtropineTest, &again.LatePotential, &again.LadderIllus, &again.CommunityMonthly,
        &again.CommunityAmount, &again.RegionCheckup, &again.DifficultConsult, &again.DataTrack,
        &again.WorkloadStatis, &again.ScientificStatis, &again.FuncRoutineEcg, &again.FuncHolterModule,
        &again.FuncAmbulatoryBP, &again.Treatmill, &again.Upload3rdResult, &again.ElectronicCase,
        &again.Get3rdSysInfo, &again.UploadDiagnosResult, &again.UploadResultFile,
    };
    // The expected values come from the first record, which still holds the switched values. The
    // index in the message is the position in both lists.
    for (std::size_t i = 0; i < std::size(modules); ++i)
        EXPECT_EQ(*againModules[i], *modules[i]) << "module switch " << i;
    EXPECT_EQ(again.FileType, 2); EXPECT_EQ(again.Third_MonitorDirectory, "/srv/monitor");
    EXPECT_EQ(again.UseMonitor3rdDirectory, 1); EXPECT_EQ(again.Third_ReportFile, 1);
    EXPECT_EQ(again.CriticalWarning, 1); EXPECT_EQ(again.FileNameRule, 2); EXPECT_EQ(again.AutoGenerate3rdFile, 1);
    EXPECT_EQ(again.AutoGenerate3rdPatientInfo, 1); EXPECT_EQ(again.webServerIP, "10.1.1.1");
    EXPECT_EQ(again.ImageType, 3); EXPECT_EQ(again.EMRPath, "/opt/emr"); EXPECT_EQ(again.EMRName, "emr");
    EXPECT_EQ(again.EMRPara, "--id %s");

    EXPECT_EQ(again.CallSys, 1); EXPECT_EQ(again.MsgCheckup, 1); EXPECT_EQ(again.MsgReport, 1);
    EXPECT_EQ(again.TobeReview, 1); EXPECT_EQ(again.Reviewed, 1); EXPECT_EQ(again.ReqDiagnose, 1);
    EXPECT_EQ(again.ReqConsult, 1); EXPECT_EQ(again.FinishConsult, 1); EXPECT_EQ(again.SoundNotify, 1);
    EXPECT_EQ(again.SoundContinue, 1); EXPECT_EQ(again.AutoRefreshCase, 1); EXPECT_EQ(again.RefreshCaseSecs, 30);
    EXPECT_EQ(again.SEVERPORT, 6000); EXPECT_EQ(again.LOCALPORT, 6001); EXPECT_EQ(again.SEVERIP, "10.2.2.2");
    EXPECT_EQ(again.LOCALIP, "10.2.2.3"); EXPECT_EQ(again.CLINNAME, "心内科");
    EXPECT_EQ(again.GDTImport, "EDP_EKG.GDT");
    EXPECT_EQ(again.AutoLogin, 1) << "read from the untouched key";
}

// The general group has a writer of its own: the values survive a new record, and the group's
// AutoGenRecordNum (read apart) and the other groups' keys are not written by it.
TEST_F(SystemSetTest, GeneralGroupWriterRoundTrips)
{
    const std::filesystem::path work = folder_ / "work";
    // The folder must exist before the record is read again, because a work path that is no folder
    // would be replaced by the data folder and the comparison at the end would fail.
    std::filesystem::create_directories(work);
    CSystemSet set(folder_.Path());
    set.AutoLogin = 1; set.AutoGenSubId = 1; set.DateFomat = 5; set.Output_Log = 1;
    set.FontFamily = "文泉驿微米黑"; set.DefaultWorkPath = work.string() + "/"; set.ReportFormatNaming = 2;
    // This member and NET_PORTID are changed only to show that SaveSystem leaves them out; with
    // unchanged values, a key written by mistake would be harder to notice.
    set.AutoGenRecordNum = 0;
    set.NET_PORTID = 9100;
    ASSERT_EQ(set.SaveSystem(), kIniOk);

    EXPECT_FALSE(platform::IniGet(Ini(), "System", "AutoGenRecordNum").has_value());
    EXPECT_FALSE(platform::IniGet(Ini(), "MachineSample", "NET_PORTID").has_value());
    CSystemSet again(folder_.Path());
    EXPECT_EQ(again.AutoLogin, 1); EXPECT_EQ(again.AutoGenSubId, 1); EXPECT_EQ(again.DateFomat, 5);
    EXPECT_EQ(again.Output_Log, 1); EXPECT_EQ(again.FontFamily, "文泉驿微米黑");
    EXPECT_EQ(again.DefaultWorkPath, work.string() + "/"); EXPECT_EQ(again.ReportFormatNaming, 2);
}

TEST_F(SystemSetTest, RememberedPasswordsAreStoredProtected)
{
    {
        CSystemSet set(folder_.Path());
        // The user lists are filled by an explicit LoadLogin after construction. Without a file it
        // leaves them empty.
        set.LoadLogin();
        EXPECT_TRUE(set.LoginUsers.empty());
        set.LOGIN_KEEPPWD = 1;
        set.LOGIN_LOCAL = 1;
        set.LOGIN_UKeyState = 2;
        set.LOGIN_FIRSTTIME = 0;
        set.LOGIN_SERVICE_ADDR = "192.168.1.20:8080";
        // The two lists run in parallel: a user and the password at the same index belong
        // together, and index 0 is stored under the keys ending in _1.
        set.LoginUsers = {"alice", "张医生"};
        set.LoginPasswords = {"Secret#Alpha-2024", "密码Bravo99"};
        ASSERT_EQ(set.SaveLogin(), kIniOk);
    }
    const std::string file = IniText();
    EXPECT_EQ(file.find("Secret#Alpha-2024"), std::string::npos);
    EXPECT_EQ(file.find("密码Bravo99"), std::string::npos);
    // The ASCII ending is searched for on its own, because the Chinese characters could be stored
    // in another encoding and the search for the whole password would then miss it.
    EXPECT_EQ(file.find("Bravo99"), std::string::npos);
    EXPECT_EQ(platform::IniGetInt(Ini(), "Login", "LOGIN_USERSCOUNT", -1), 2);
    EXPECT_EQ(platform::IniGetString(Ini(), "Login", "LOGIN_USER_2", ""), "张医生");
    // The key has to hold something; otherwise the searches above would also succeed if the
    // password had simply been dropped.
    EXPECT_FALSE(platform::IniGetString(Ini(), "Login", "LOGIN_PWD_1", "").empty());

    CSystemSet again(folder_.Path());
    again.LoadLogin();
    EXPECT_EQ(again.LOGIN_KEEPPWD, 1);
    EXPECT_EQ(again.LOGIN_LOCAL, 1);
    EXPECT_EQ(again.LOGIN_UKeyState, 2);
    EXPECT_EQ(again.LOGIN_FIRSTTIME, 0);
    EXPECT_EQ(again.LOGIN_SERVICE_ADDR, "192.168.1.20:8080");
    EXPECT_EQ(again.LoginUsers, (std::vector<std::string>{"alice", "张医生"}));
    EXPECT_EQ(again.LoginPasswords, (std::vector<std::string>{"Secret#Alpha-2024", "密码Bravo99"}));

    // Fewer users: the entries beyond the new count stay in the file but are not read.
    again.LoginUsers = {"bob"};
    // The empty password must really be written. If it were skipped, the value stored for alice
    // would remain under LOGIN_PWD_1 and be read as the password of bob.
    again.LoginPasswords = {""};
    ASSERT_EQ(again.SaveLogin(), kIniOk);
    EXPECT_EQ(platform::IniGetString(Ini(), "Login", "LOGIN_USER_2", ""), "张医生");
    // The default "x" would come back if the key were missing, so the empty result proves that the
    // key exists and is empty.
    EXPECT_EQ(platform::IniGetString(Ini(), "Login", "LOGIN_PWD_1", "x"), "") << "no password remembered";
    CSystemSet third(folder_.Path());
    third.LoadLogin();
    // The second user is still in the file, so the list ends after one entry only because the
    // stored count is now 1.
    EXPECT_EQ(third.LoginUsers, std::vector<std::string>{"bob"});
    EXPECT_EQ(third.LoginPasswords, std::vector<std::string>{""});
}

TEST_F(SystemSetTest, StoredPasswordForms)
{
    // "abc" in the older form: each character shifted up by 7 and written as two hex digits.
    WriteIni("[Login]\r\nLOGIN_USERSCOUNT=4\r\n"
             "LOGIN_USER_1=old\r\nLOGIN_PWD_1=68696A\r\n"
             "LOGIN_USER_2=damaged\r\nLOGIN_PWD_2=AAAAbm90IG91cnM=\r\n"
             "LOGIN_USER_3=none\r\n"
             "LOGIN_USER_4=lowercase hex\r\nLOGIN_PWD_4=68696a\r\n");
    CSystemSet set(folder_.Path());
    set.LoadLogin();
    // An entry stays in the list even when its password is missing or unusable, so both lists keep
    // the length of the count. The assertions also protect the indexing below.
    ASSERT_EQ(set.LoginUsers.size(), 4u);
    ASSERT_EQ(set.LoginPasswords.size(), 4u);
    // Worked through: 0x68 - 7 = 0x61 is 'a', 0x69 - 7 = 0x62 is 'b' and 0x6A - 7 = 0x63 is 'c'.
    EXPECT_EQ(set.LoginPasswords[0], "abc");
    EXPECT_EQ(set.LoginPasswords[1], "") << "cannot be unprotected: no remembered password";
    EXPECT_EQ(set.LoginUsers[2], "none");
    EXPECT_EQ(set.LoginPasswords[2], "");
    // The digits equal those of the first user except for the small a. The older form is
    // recognised only with capital letters, so this entry counts as having no password.
    EXPECT_EQ(set.LoginPasswords[3], "");

    std::string decoded;
    // 128 digits make 64 characters, one more than allowed. The digits themselves are valid hex,
    // so the length is the reason for the refusal.
    EXPECT_FALSE(DecodeLegacyPassword(std::string(128, 'A'), decoded)) << "more than 63 characters";
    // Two digits make one character, so an odd number of digits leaves one without a partner.
    EXPECT_FALSE(DecodeLegacyPassword("ABC", decoded));
    // 0x07 - 7 = 0, and a zero character would end the password early wherever it is handled as a
    // C string.
    EXPECT_FALSE(DecodeLegacyPassword("07", decoded)) << "would decode to a terminator";
}

TEST_F(SystemSetTest, UserCountRules)
{
    struct Case {
        const char* ini;
        std::size_t users;
    };
    // The count alone decides, not the user keys present. Without a count, or with 0 or a negative
    // one, alice is ignored; with 3, the list has three entries although only the first has a key.
    const Case cases[] = {
        {"[Login]\r\nLOGIN_USERSCOUNT=0\r\nLOGIN_USER_1=alice\r\n", 0},
        {"[Login]\r\nLOGIN_USER_1=alice\r\n", 0},
        {"[Login]\r\nLOGIN_USERSCOUNT=-3\r\nLOGIN_USER_1=alice\r\n", 0},
        {"[Login]\r\nLOGIN_USERSCOUNT=3\r\nLOGIN_USER_1=alice\r\n", 3},
        {"[Login]\r\nLOGIN_USERSCOUNT=2147483647\r\n", 1024},  // bounded: a damaged count cannot hang the login
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        CSystemSet set(folder_.Path());
        set.LoadLogin();
        EXPECT_EQ(set.LoginUsers.size(), c.users);
        // The password list has to match the user list even though none of these files holds a
        // password key, since both are read with the same index.
        EXPECT_EQ(set.LoginPasswords.size(), c.users);
    }
}

TEST_F(SystemSetTest, ReadsUtf16FilesAndKeepsTheirEncoding)
{
    // A UTF-16LE file with a BOM, as the Windows installations wrote it.
    const std::u16string text = u"[MachineSample]\r\nNET_PORTID=8123\r\n[System]\r\nECGPrintHospital=人民医院\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        // The low byte goes first, as UTF-16LE demands, whatever the byte order of the machine: 人
        // is U+4EBA and becomes BA 4E.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    test::WriteBytes(Ini(), bytes);
    CSystemSet set(folder_.Path());
    EXPECT_EQ(set.NET_PORTID, 8123);
    EXPECT_EQ(set.ECGPrintHospital, "人民医院");
    set.COM_BPM = 57600;
    ASSERT_EQ(set.SaveMachineSample(), kIniOk);
    // The save must keep the byte order mark at the start; without it, the rest of the file could
    // no longer be recognised as UTF-16LE.
    EXPECT_EQ(IniText().substr(0, 2), "\xFF\xFE");
    CSystemSet again(folder_.Path());
    EXPECT_EQ(again.COM_BPM, 57600);
    // SaveMachineSample does not write this key, so the text shows that content outside the saved
    // group also survives the rewriting in UTF-16.
    EXPECT_EQ(again.ECGPrintHospital, "人民医院");
}

}  // namespace
}  // namespace workstation
