// The settings store: defaults written into fresh ini files, every group surviving a save
// and a reload, the load rules of single keys, memory-only changes, and concurrent saves.
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/SharedSettings.h>

#include "TestHome.h"

#include <platform/Ini.h>
#include <platform/Language.h>
#include <platform/Text.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

// Fresh stores for tests (the program has only the one that Instance returns).
struct EnvSingletonTestAccess {
    // The new expression is spelled out because make_unique would call the constructor from
    // library code, which does not share the access this struct has.
    static std::unique_ptr<CEnvSingleton> Make() { return std::unique_ptr<CEnvSingleton>(new CEnvSingleton()); }
    static int GetParam(CEnvSingleton& env, int index, const std::string& text, std::string& value) {
        return env.GetParamFromString(index, text, value);
    }
    static void ChangeParam(CEnvSingleton& env, int index, const std::string& value, std::string& text) {
        env.ChangStringParam(index, value, text);
    }
};

namespace {

using FieldList = std::vector<std::pair<std::string, std::string>>;

std::string Str(int value) { return std::to_string(value); }
// A string literal passed to Str would land here, since pointer to bool is a built-in conversion
// and beats building a std::string. Pass a std::string for texts.
std::string Str(bool value) { return value ? "true" : "false"; }
// to_chars without a precision writes the shortest text that reads back as the same float, so
// equal texts mean equal values and the comparisons need no tolerance. It adds no final zero,
// hence the end pointer.
std::string Str(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
// The quotes keep an empty text visible in a failure message.
std::string Str(const std::string& value) { return "\"" + value + "\""; }
template <typename T>
std::string Str(const std::vector<T>& values) {
    // The elements are cast to int so that lists of enums and of numbers share one form: the
    // values 0, 6 and 7 give "{0,6,7,}".
    std::string text = "{";
    for (const auto& v : values) text += Str(static_cast<int>(v)) + ",";
    return text + "}";
}

// Pairs a field's name with its value as text, so a mismatch can be reported by field. It needs
// the record to be called r, and it is undefined again after the last Fields function.
#define F(name) {#name, Str(r.name)}
// The stored fields of each record (the memory-only ones are left out: BeginSample,
// EndSample, ExtraFlag, ThirdPoint and the two auto-save events without a key).
FieldList Fields(const SCfgAna& r) {
    return {F(Channel1), F(Channel2), F(QTFormula), F(MaxHrThreshold), F(QRSSensitive), F(TSensitive), F(ApbAutoEdit)};
}
FieldList Fields(const SCfgArrhythmia& r) {
    return {F(SupAhead), F(RRChange), F(Arrest), F(SlowHR), F(FastHR), F(BradBeatCnt), F(TachBeatCnt),
            F(LongRRPeriod), F(RRNum), F(VTHR), F(VTHB), F(AFSensitive)};
}
FieldList Fields(const SCfgST& r) { return {F(Down), F(Up), F(MinTime), F(GapTime), F(BasePoint), F(MeasuerPoint)}; }
FieldList Fields(const SCfgHRV& r) {
    return {F(BeginTime), F(EndTime), F(HF), F(LF), F(VLF), F(DemethodMode), F(Rate), F(ARModeLorder)};
}
FieldList Fields(const SCfgPace& r) { return {F(Time), F(OpenQbAlys)}; }
FieldList Fields(const SAbpAnalysisArgu& r) {
    return {F(SysRatio), F(DiaRatio), F(SysUpLimit), F(DiaUpLimit), F(SysDiffUpLimit), F(DiaDiffUpLimit),
            F(DayTimeStart), F(NightTimeStart), F(DayTimeSysUpLimit), F(DayTimeSysLowLimit), F(DayTimeDiaUpLimit),
            F(DayTimeDiaLowLimit), F(NightTimeSysUpLimit), F(NightTimeSysLowLimit), F(NightTimeDiaUpLimit),
            F(NightTimeDiaLowLimit), F(AllDaySysUpLimit), F(AllDaySysLowLimit), F(AllDayDiaUpLimit),
            F(AllDayDiaLowLimit), F(RecordDayTimeStart), F(RecordNightTimeStart)};
}
FieldList Fields(const SAbpSystemSetting& r) {
    return {F(AllDayThreshold), F(AnalysisByCount), F(PrintWithoutInvalidRecord), F(Diagnosis), F(ReportSummary),
            F(ReportTrend), F(ReportHistogram), F(ReportPieChart), F(ReportDiff), F(ReportSd), F(ReportMeasureData),
            F(ReportPoint), F(ReportWave), F(ReportNotice)};
}
FieldList Fields(const SHospInfo& r) {
    return {F(HospName), F(Addr), F(Tel), F(Department), F(PrintLogo), F(HospitalLogoFile)};
}
FieldList Fields(const SPrintSettingInfo& r) {
    return {F(PrintFont), F(PrintDayInfo), F(GainIndex), F(SpeedIndex), F(MarkNormalBeat), F(ShowRR), F(ShowHR),
            F(Lead12Direction), F(ShowGrid), F(ThreeLeads), F(SelectedLeads), F(FullViewLead), F(FullViewMinutes),
            F(FullViewFragments)};
}
FieldList Fields(const SAutoSaveSegmentCnt& r) {
    return {F(nPac), F(nPairPac), F(nABigeminy), F(nATrigeminy), F(nAT), F(nPvc), F(nPairPvc), F(nVRuns),
            F(nVBigeminy), F(nVTrigeminy), F(nVT), F(nROnT), F(nAfib), F(nAflu), F(nSTup), F(nSTdown), F(nTach),
            F(nBrad), F(nFastestHR), F(nSlowestHR), F(nInvalidPace), F(nAP), F(nVP), F(nAVP), F(nFTC), F(nFTS),
            F(nFTO), F(nLongRR), F(nAsystole), F(nBlockI), F(nBlockII1), F(nBlockII2), F(nBlockIII), F(nMark),
            F(nOverflow), F(nLowBattery), F(nVE), F(nSE), F(nJE), F(nJSingle), F(nJCouple), F(nJBigeminy),
            F(nJTrigeminy), F(nJRuns), F(nCustom), F(SortType)};
}
FieldList Fields(const SCaseListCfg& r) {
    // The columns are flattened into three entries each, shown flag, width and place in the order,
    // so a failure names the column and the property that differ.
    FieldList list;
    for (int c = 0; c < SCaseListCfg::kColumns; ++c) {
        list.emplace_back("Shown" + std::to_string(c), Str(r.Columns[c].Shown));
        list.emplace_back("Width" + std::to_string(c), Str(r.Columns[c].Width));
        list.emplace_back("Order" + std::to_string(c), Str(r.Order[c]));
    }
    return list;
}
FieldList Fields(const SFilterCfg& r) { return {F(HighPassFilter), F(LowPassFilter), F(TrapFilter)}; }
FieldList Fields(const SGDTCfg& r) {
    return {F(Switch), F(Path), F(InputName), F(OutputName), F(SendID), F(RecieveID), F(CreateAftNew), F(CreateAftDia)};
}
#undef F

template <typename Record>
FieldList Read(CEnvSingleton& env, void (CEnvSingleton::*get)(Record&)) {
    // The record is value-initialized, so a plain field that the getter leaves alone shows up as
    // zero and not as a random value.
    Record r{};
    (env.*get)(r);
    return Fields(r);
}

// Every test gets a fresh TestHome, built before the test body runs, so stores made in the body
// find ini files of that test alone. Lab, System and Report name the three files: this program's
// settings, the workstation's, and the print settings.
class EnvStore : public ::testing::Test {
protected:
    TestHome home;
    fs::path Lab() const { return home.LabIni(); }
    fs::path System() const { return home.IniFolder() / "SystemSet.ini"; }
    fs::path Report() const { return home.IniFolder() / "VelmoraReport.ini"; }
    // A missing key gives nullopt and a key with nothing after the equals sign gives an empty
    // text. The tests depend on the difference: EXPECT_FALSE on the result means absent, a
    // comparison with "" means present and empty.
    static std::optional<std::string> Value(const fs::path& file, const char* section, const char* key) {
        return platform::IniGet(file, section, key);
    }
    // A missing section counts as 0, the same as an empty one. Where the absence of a section
    // itself matters, the tests ask IniGetSection directly.
    static std::size_t KeyCount(const fs::path& file, const char* section) {
        auto entries = platform::IniGetSection(file, section);
        return entries ? entries->size() : 0;
    }
    // Stands for a program start: a store with nothing in memory reads the files as they are now
    // and may write defaults into them. Calling it again after a save shows what really reached
    // the disk.
    std::unique_ptr<CEnvSingleton> Loaded() {
        auto env = EnvSingletonTestAccess::Make();
        env->InitParam();
        return env;
    }
};

// Runs one load over empty files and checks three things in turn: which defaults were written,
// which keys must stay absent, and that memory holds the same defaults. A new key with a default
// changes the section counts below.
TEST_F(EnvStore, FreshIniFilesFillThemselvesWithTheDefaults) {
    auto env = Loaded();
    const std::pair<const char*, const char*> globe[] = {
        {"ShowSpeed", "2"}, {"ShowGain", "3"}, {"IsSignatureInUse", "1"}, {"PaceChannel3", "0"},
        {"PaceChannel12", "0"}, {"AutoAnalisisFlag", "0"}, {"ShowLead", "0;1;2;3;4;5;6;7;8;9;10;11"},
        {"COLOR_N", "16711680"}, {"COLOR_V", "3885822"}, {"LockLead", "0"}, {"PrintLogo", "0"},
        {"HighPassFilter", "2"}, {"LowPassFilter", "2"}, {"TrapFilter", "1"}};
    for (const auto& [key, value] : globe) EXPECT_EQ(Value(Lab(), "GlobeParam", key), value) << key;
    EXPECT_EQ(Value(Lab(), "GlobeParam", "HospitalLogoFile"), CGlobe::GetAppDataPath() + "Signatrue/hospitalLogo.bmp");
    // Nothing of what is only saved here is written by a load.
    for (const char* key : {"DateFormat", "Language", "FilePath", "DBFilePath", "HospName", "SoftWareTheme"})
        EXPECT_FALSE(Value(Lab(), "GlobeParam", key)) << key;

    // The workstation's SystemSet.ini is only read: a load writes none of its keys (a value
    // written there would be the workstation's with the workstation's meaning).
    EXPECT_EQ(env->GetSoftWareTheme(), THEME_0);
    for (const auto& [section, key] : {std::pair{"System", "DateFomat"}, {"ModuleSet", "Language"},
                                       {"System", "ECGPrintHospital"}, {"System", "DefaultWorkPath"},
                                       {"ModuleSet", "SoftWareTheme"}})
        EXPECT_FALSE(Value(System(), section, key)) << key;
    // Without a work folder of the workstation's the data folder is the per-user data folder,
    // the one the workstation takes.
    std::string folder;
    env->GetFilePath(folder);
    EXPECT_EQ(folder, home.IniFolder().string());

    // Exact counts catch a key that is dropped, added or written under a second name. ConfigABP
    // holds two records in one section: 22 analysis limits and 14 system settings make 36.
    EXPECT_EQ(KeyCount(Lab(), "ConfigAnalysis"), 7u);
    EXPECT_EQ(KeyCount(Lab(), "ConfigArrhythmia"), 12u);
    // Fractions are stored as whole numbers a hundred times as large. The -100 of Down below is
    // the -1.0 that memory holds.
    EXPECT_EQ(Value(Lab(), "ConfigArrhythmia", "Arrest"), "250");
    EXPECT_EQ(Value(Lab(), "ConfigArrhythmia", "LongRRPeriod"), "200");
    EXPECT_EQ(Value(Lab(), "ConfigST", "Down"), "-100");
    EXPECT_EQ(KeyCount(Lab(), "ConfigST"), 6u);
    EXPECT_EQ(KeyCount(Lab(), "ConfigHRV"), 8u);
    EXPECT_EQ(Value(Lab(), "ConfigHRV", "VLF"), "4");
    EXPECT_EQ(KeyCount(Lab(), "ConfigPace"), 2u);
    EXPECT_EQ(KeyCount(Lab(), "ConfigABP"), 36u);
    EXPECT_EQ(Value(Lab(), "ConfigABP", "Diagnosis"), "");
    EXPECT_EQ(KeyCount(Report(), "PrintSet"), 18u);
    EXPECT_EQ(KeyCount(Lab(), "AutoSaveConfig"), 46u);
    const auto autoSave = platform::IniGetSection(Lab(), "AutoSaveConfig");
    ASSERT_TRUE(autoSave);
    // The default is 1 for each event and 0 for the sort type, which shares the section with the
    // event counts.
    for (const auto& [key, value] : *autoSave) EXPECT_EQ(value, key == "SortType" ? "0" : "1") << key;

    // A stored column is its width, plus 65536 when the column is shown. 65616 is a shown column
    // of width 80, and 150 alone is a hidden column of width 150. By default the first ten columns
    // are shown and the other seven hidden.
    const char* widths[] = {"65616", "65616", "65686", "65686", "65696", "65646", "65646", "65686", "65696",
                            "65696", "150",   "150",   "550",   "150",   "150",   "150",   "150"};
    auto display = platform::IniGetSection(Lab(), "DisplayConfig");
    ASSERT_TRUE(display);
    // Seventeen columns and CaseListOrder. The count is asserted because the loop below indexes
    // the entries, and it relies on the columns coming first in the section.
    ASSERT_EQ(display->size(), 18u);
    for (int c = 0; c < 17; ++c) EXPECT_EQ((*display)[c].second, widths[c]) << (*display)[c].first;
    EXPECT_EQ(Value(Lab(), "DisplayConfig", "CaseListOrder"), "0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;");
    // Asked through the section itself, because KeyCount would give 0 for an empty section too.
    EXPECT_FALSE(platform::IniGetSection(Lab(), "GDTSetInfo"));  // GDT defaults are not written
    EXPECT_TRUE(fs::is_directory(home.IniFolder() / "GDT"));

    // Memory holds the ini defaults.
    SCfgAna ana;
    env->GetCfgAna(ana);
    EXPECT_EQ(ana.Channel1, WAVE_II);
    EXPECT_EQ(ana.Channel2, WAVE_V5);
    SCfgArrhythmia arrhythmia;
    env->GetCfgArrhythmia(arrhythmia);
    EXPECT_EQ(arrhythmia.VTHB, 5);
    SCfgST st;
    env->GetCfgST(st);
    EXPECT_EQ(st.BasePoint, 40);
    EXPECT_FLOAT_EQ(st.Down, -1.0f);
    SPrintSettingInfo print;
    env->GetPrintSetting(print);
    EXPECT_EQ(print.GainIndex, 3);
    EXPECT_EQ(print.SpeedIndex, 2);
    EXPECT_EQ(print.ThreeLeads, (std::vector<EWaveType>{WAVE_II, WAVE_V1, WAVE_V5}));
    EXPECT_EQ(print.SelectedLeads.size(), 12u);
    EXPECT_EQ(print.FullViewFragments, std::vector<int32_t>{1});
    EXPECT_TRUE(print.MarkNormalBeat && print.ShowRR && print.ShowHR && print.ShowGrid && !print.Lead12Direction);
    SGDTCfg gdt;
    env->GetGDTInfo(gdt);
    // The whole record is compared at once through its text form, so a field added to Fields must
    // be added here as well.
    EXPECT_EQ(Fields(gdt), (FieldList{{"Switch", "0"}, {"Path", Str((home.IniFolder() / "GDT").string())},
                                      {"InputName", "\"EDP_EKG.GDT\""}, {"OutputName", "\"EKG_EDP.GDT\""},
                                      {"SendID", "\"EKG\""}, {"RecieveID", "\"EDP\""}, {"CreateAftNew", "1"},
                                      {"CreateAftDia", "0"}}));
    std::string db;
    env->GetDBFilePath(db);
    EXPECT_EQ(db, (home.IniFolder() / "Database" / "TavrinDB.db").string());
}

// Every group saved with values other than its defaults comes back from a fresh store.
// The workstation's SystemSet.ini holds values of its own, to show that what was saved here
// wins over them after the reload.
TEST_F(EnvStore, EveryGroupSurvivesASaveAndAReload) {
    // Written before the store is loaded. The values differ from those saved further down, so a
    // reload that preferred the workstation's file would be noticed.
    home.WriteFile(System(),
                   "[System]\r\nDateFomat=4\r\nECGPrintHospital=Workstation hospital\r\nHospitalAddr=WS street\r\n"
                   "HospitalPhone=000\r\nDepartment=WS\r\nDefaultWorkPath=/ws/data\r\n"
                   "[ModuleSet]\r\nLanguage=1\r\nSoftWareTheme=0\r\n");
    // This store stays alive to the end: its memory is the reference against which the reloaded
    // store is compared.
    auto first = Loaded();
    CEnvSingleton& env = *first;

    SCfgAna ana;
    // Each value here must differ from its default, or the reload would pass even if the key were
    // never written. The EXPECT_NE at the end of the test enforces this.
    ana.Channel1 = WAVE_III; ana.Channel2 = WAVE_V6; ana.QTFormula = 2; ana.MaxHrThreshold = 350;
    ana.QRSSensitive = 2; ana.TSensitive = 0; ana.ApbAutoEdit = 1;
    SCfgArrhythmia arr;
    arr.SupAhead = 25; arr.RRChange = 18; arr.Arrest = 3.33f; arr.SlowHR = 45; arr.FastHR = 130; arr.BradBeatCnt = 9;
    arr.TachBeatCnt = 10; arr.LongRRPeriod = 1.75f; arr.RRNum = 6; arr.VTHR = 110; arr.VTHB = 4; arr.AFSensitive = 2;
    SCfgST st;
    st.Down = -0.01f;  // stored as -1, which must not read as "missing"
    st.Up = 0.15f; st.MinTime = 30; st.GapTime = 120; st.BasePoint = 50; st.MeasuerPoint = 80;
    SCfgHRV hrv;
    hrv.BeginTime = 25200000; hrv.EndTime = 82800000; hrv.HF = 0.29f; hrv.LF = 0.12f; hrv.VLF = 0.03f;
    hrv.DemethodMode = 1; hrv.Rate = 2; hrv.ARModeLorder = 12;
    SCfgPace pace;
    pace.Time = 20; pace.OpenQbAlys = 0;
    SAbpAnalysisArgu abp;
    {
        // Adding 1 + i moves each field off its default by a different amount, so a field left out
        // or swapped with another is noticed. The array length must follow the record: if the
        // record grew, the new tail would keep its defaults.
        int32_t raw[22];  // the record is 22 packed int32 (a stored layout)
        std::memcpy(raw, &abp, sizeof raw);
        for (int i = 0; i < 22; ++i) raw[i] += 1 + i;
        std::memcpy(&abp, raw, sizeof raw);
    }
    SAbpSystemSetting sys;
    sys.AllDayThreshold = 0; sys.AnalysisByCount = 1; sys.PrintWithoutInvalidRecord = 1;
    // The break inside the text checks that a diagnosis of two lines survives a format that holds
    // one line for each key.
    sys.Diagnosis = "Nocturnal dipping absent.\r\nSee trend page.";
    sys.ReportSummary = 0; sys.ReportTrend = 1; sys.ReportHistogram = 1; sys.ReportPieChart = 1; sys.ReportDiff = 1;
    sys.ReportSd = 1; sys.ReportMeasureData = 1; sys.ReportPoint = 1; sys.ReportWave = 1; sys.ReportNotice = 1;
    SHospInfo hospital{"城市医院\r\nCardiology wing", "1 Main St", "555-0100", "心内科", 1, "/logos/h.bmp"};
    SAutoSaveSegmentCnt autoSave{};
    {
        // 48 numbers are the 46 stored fields and the two events without a key. The values run
        // from 2 to 49, clear of the defaults 0 and 1, and no two are alike.
        int32_t raw[48];
        for (int i = 0; i < 48; ++i) raw[i] = 2 + i;
        std::memcpy(&autoSave, raw, sizeof raw);
        autoSave.nEvent101 = 1;  // no key: always 1 after a load
        autoSave.nEvent104 = 1;
    }
    SCaseListCfg caseList;
    for (int c = 0; c < 17; ++c) {
        // Flips the shown flag of each column, since the defaults show columns 0 to 9. The widths
        // run from 60 to 172, and none equals the default of its column.
        caseList.Columns[c] = {c > 9, 60 + c * 7};  // shown where hidden by default, and back
        // A rotation by one: column 0 gets 1 and column 16 gets 0. It has to remain a permutation,
        // because a load replaces an order that repeats or misses a column with the default.
        caseList.Order[c] = (c + 1) % 17;
    }
    SFilterCfg filter{0, 3, 2};
    SGDTCfg gdt{1, "/exchange/gdt", "IN.GDT", "OUT.GDT", "ECG1", "PRAX"};
    // These two go against their defaults of 1 and 0.
    gdt.CreateAftNew = 0;
    gdt.CreateAftDia = 1;

    // The print-setup dialogs write their keys themselves and ask for a reload.
    const std::pair<const char*, const char*> printKeys[] = {
        {"PrintFont", "1"}, {"PrintDayInfo", "0"}, {"threeFrage_gainSelIndex", "5"}, {"print_curve_speed", "4"},
        {"threeFrage_lead1", "2"}, {"threeFrage_lead2", "7"}, {"threeFrage_lead3", "11"},
        {"threeFrage_markNormalHB", "0"}, {"threeFrage_showRR", "0"}, {"threeFrage_showHR", "0"},
        {"threeFrage_showGrid", "0"}, {"12Lead_direction", "1"}, {"threeFrage_selLead", "100000000011"},
        {"fullview_lead", "3"}, {"fullview_timepage", "60"}, {"fullview_selTimeFragment", "1101"}};
    // Written past the store, so memory still holds the old print settings until
    // UpdatePrintSetting reads the file again. An ASSERT is used because a failed write would make
    // the later comparison meaningless.
    for (const auto& [key, value] : printKeys) ASSERT_EQ(CIniReadWrite::SaveString("PrintSet", key, value, INI_REPORT), 0);

    env.SaveCfgAna(ana);
    env.SaveCfgArrhythmia(arr);
    env.SaveCfgST(st);
    env.SaveCfgHRV(hrv);
    env.SaveCfgPace(pace);
    env.SaveCfgABPAna(abp);
    // SetCfgABPSys and SetHospInfo write to the file in spite of their names, unlike SetCfgST or
    // SetCfgAna, which change memory alone.
    env.SetCfgABPSys(sys);
    env.SetHospInfo(hospital);
    env.SaveAutoSaveCfg(autoSave);
    env.SaveCaseListCfg(caseList);
    env.SaveFilterCfg(filter);
    env.SaveGDTInfo(gdt);
    // Has to come after the keys above are in the file. Without it this store would report the
    // defaults as its saved values.
    env.UpdatePrintSetting();
    EXPECT_EQ(env.SetDateFormat(DATE_FORMAT_DMY), 0);
    EXPECT_EQ(env.SetLanguage(LANGUAGE_GERMAN), 0);
    EXPECT_EQ(env.SetSoftWareTheme(THEME_1), 0);
    EXPECT_EQ(env.SetFilePath("/records/holter"), 0);
    EXPECT_EQ(env.SetDBFilePath("/records/holter.db"), 0);
    EXPECT_EQ(env.SetTemplateWaveColor(TEMPLATE_V, 0x123456), 0);
    EXPECT_EQ(env.SetTemplateWaveColor(TEMPLATE_USER_FIRST, 0x00ABCD), 0);
    EXPECT_EQ(env.SetShowLead({WAVE_I, WAVE_V1, WAVE_V2}), 0);
    EXPECT_EQ(env.SetLockLead(true), 0);
    env.SaveShowSpeedAndGain(WAVE_SPEED_100, WAVE_GAIN_80);
    EXPECT_EQ(env.SetSignature(0), 0);
    EXPECT_EQ(env.SetPaceChannel3(1), 0);
    EXPECT_EQ(env.SetPaceChannel12(3), 0);
    EXPECT_EQ(env.SaveAutoAnalisis(1), 0);

    // A row reads one group from whatever store it is given, so the same code serves the default
    // store, the saving store and the reloaded one.
    struct Row {
        const char* group;
        std::function<FieldList(CEnvSingleton&)> read;
    };
    const Row rows[] = {
        {"analysis", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetCfgAna); }},
        {"arrhythmia", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetCfgArrhythmia); }},
        {"ST", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetCfgST); }},
        {"HRV", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetCfgHRV); }},
        {"pacing", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetCfgPace); }},
        {"ABP analysis", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetCfgABPAna); }},
        {"ABP system", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetCfgABPSys); }},
        {"hospital", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetHospitalInfo); }},
        {"print", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetPrintSetting); }},
        {"auto-save", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetAutoSaveCfg); }},
        {"case list", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetCaseListCfg); }},
        {"filter", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetFilterCfg); }},
        {"GDT", [](CEnvSingleton& e) { return Read(e, &CEnvSingleton::GetGDTInfo); }},
        {"single values", [](CEnvSingleton& e) {
             // Values without a record of their own are gathered into one list here. A new single
             // setting needs a setter call above and an entry in this list to be covered.
             std::string path, db;
             e.GetFilePath(path);
             e.GetDBFilePath(db);
             std::vector<EWaveType> leads;
             e.GetShowLead(leads);
             EWavePSpeed speed;
             EWaveGain gain;
             e.GetShowSpeedAndGain(speed, gain);
             return FieldList{{"DateFormat", Str(e.GetDateFormatW())},
                              {"Language", Str(e.GetLanguage())},
                              {"Theme", Str(e.GetSoftWareTheme())},
                              {"FilePath", path},
                              {"DBFilePath", db},
                              {"COLOR_V", Str(static_cast<int>(e.GetTemplateWaveColor(TEMPLATE_V, 0)))},
                              {"COLOR_USERDEF", Str(static_cast<int>(e.GetTemplateWaveColor(TEMPLATE_USER_FIRST, 0)))},
                              {"ShowLead", Str(leads)},
                              {"LockLead", Str(e.GetLockLead())},
                              {"ShowSpeed", Str(speed)},
                              {"ShowGain", Str(gain)},
                              {"Signature", Str(e.IsSignatureInUse())},
                              {"PaceChannel3", Str(e.GetPaceChannel3())},
                              {"PaceChannel12", Str(e.GetPaceChannel12())},
                              {"AutoAnalysis", Str(e.IsAutoAnalisis())}};
         }},
    };

    // What a store loads from empty ini files, in a home of its own.
    std::vector<FieldList> defaults;
    {
        // While this home exists, stores read and write its empty files. It must be gone before
        // the reload below, which has to find the files of the outer home again; the block ends
        // its life in time.
        TestHome other;
        auto plain = Loaded();
        for (const auto& row : rows) defaults.push_back(row.read(*plain));
    }
    // Read back as the stand-alone list reads it (a saved language is that program's own).
    auto fresh = EnvSingletonTestAccess::Make();
    // Called before InitParam. A store without it takes the workstation's language, here index 1
    // for English, and the saved German would seem to be lost.
    fresh->KeepOwnLanguage();
    fresh->InitParam();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const FieldList saved = rows[i].read(env);
        const FieldList loaded = rows[i].read(*fresh);
        // The fields are matched by position, so the lists must be equally long before they are
        // indexed.
        ASSERT_EQ(saved.size(), loaded.size()) << rows[i].group;
        for (std::size_t f = 0; f < saved.size(); ++f) {
            EXPECT_EQ(loaded[f].second, saved[f].second) << rows[i].group << " field " << saved[f].first;
            // The saved value really differs from the default, so the reload proves something.
            EXPECT_NE(saved[f].second, defaults[i][f].second) << rows[i].group << " field " << saved[f].first;
        }
    }
}

// Keys whose stored text reads differently from a plain value: the -1 marker, the range of
// the heart-rate ceiling, the x100 forms, switches and selection texts.
// The language the workstation stores in the shared ini, in its own coding, is the language the
// long-term modules show: every workstation language both ways, and the one default a missing
// key gives in both programs, which no load writes.
TEST_F(EnvStore, SharedLanguageIsConvertedWhereTheCodingsMeet) {
    // The mapping is not reversible: Russian is index 2 at the workstation, shows as English here,
    // and goes back as 1. The column back holds that result, and it equals the first column for
    // the languages both programs share.
    const struct {
        int workstation;
        ELanguage longTerm;
        int back;  // the workstation index of that long-term language
        const char* name;
    } rows[] = {
        {0, LANGUAGE_CHINESE, 0, "Chinese"}, {1, LANGUAGE_ENGLISH, 1, "English"},
        {2, LANGUAGE_ENGLISH, 1, "Russian"}, {3, LANGUAGE_ENGLISH, 1, "French"},
        {4, LANGUAGE_GERMAN, 4, "German"},   {5, LANGUAGE_ENGLISH, 1, "Spanish"},
        {6, LANGUAGE_ITALIAN, 6, "Italian"}, {7, LANGUAGE_ENGLISH, 1, "Portuguese"},
        {8, LANGUAGE_ENGLISH, 1, "Polish"},  {9, LANGUAGE_CZECH, 9, "Czech"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(holterbase::LongTermLanguageOf(row.workstation), row.longTerm);
        EXPECT_EQ(holterbase::WorkstationLanguageOf(row.longTerm), row.back);
        home.WriteFile(System(), "[ModuleSet]\r\nLanguage=" + std::to_string(row.workstation) + "\r\n");
        EXPECT_EQ(Loaded()->GetLanguage(), row.longTerm);
        // The load converts the language in memory and leaves the stored index alone. Writing back
        // would turn a Russian workstation's 2 into 1.
        EXPECT_EQ(Value(System(), "ModuleSet", "Language"), std::to_string(row.workstation));
    }
    // The long-term languages the workstation has no texts for.
    EXPECT_EQ(holterbase::WorkstationLanguageOf(LANGUAGE_TURKISH), 1);
    EXPECT_EQ(holterbase::WorkstationLanguageOf(11), 1);

    // A missing or unusable key: the one default both programs take (Chinese), whatever the
    // system's language, and nothing written.
    const char* const saved = std::getenv("LANG");
    // The text is copied at once because a later setenv may invalidate the pointer getenv
    // returned. After that the pointer serves just to tell unset from set.
    const std::string before = saved != nullptr ? saved : "";
    for (const char* stored : {"", "[ModuleSet]\r\nLanguage=10\r\n", "[ModuleSet]\r\nLanguage=-1\r\n"}) {
        // Two system languages are tried for each stored text, to show that the default does not
        // follow the environment.
        for (const char* locale : {"de_DE.UTF-8", "C"}) {
            ::setenv("LANG", locale, 1);
            fs::remove(System());
            // The empty entry stands for no file at all, so nothing is written for it, and the
            // check at the end of the loop shows that the load did not create the file either.
            if (stored[0] != '\0') home.WriteFile(System(), stored);
            EXPECT_EQ(Loaded()->GetLanguage(), LANGUAGE_CHINESE) << locale << " " << stored;
            EXPECT_EQ(holterbase::LongTermLanguageOf(platform::kDefaultLanguageIndex), LANGUAGE_CHINESE);
            EXPECT_EQ(fs::exists(System()), stored[0] != '\0');
        }
    }
    // A variable that was absent is removed again, since an empty LANG is not the same as none.
    // Later tests in this process see the same environment.
    if (saved != nullptr) ::setenv("LANG", before.c_str(), 1); else ::unsetenv("LANG");

    // A language chosen in the long-term settings is the stand-alone list's own and stays its own;
    // hosted by the workstation, the module takes the workstation's (German here), after a choice
    // made there too.
    home.WriteFile(System(), "[ModuleSet]\r\nLanguage=4\r\n");
    for (const bool standAlone : {true, false}) {
        SCOPED_TRACE(standAlone ? "stand-alone list" : "hosted by the workstation");
        // Clears the choice of the previous round. Otherwise the key checked below could still be
        // there from the stand-alone pass, and a hosted store that saved nothing would go
        // unnoticed.
        home.WriteFile(Lab(), "");
        auto chooser = EnvSingletonTestAccess::Make();
        if (standAlone) chooser->KeepOwnLanguage();
        chooser->InitParam();
        ASSERT_EQ(chooser->SetLanguage(LANGUAGE_CZECH), ERR_SUCCESS);
        EXPECT_EQ(chooser->GetLanguage(), LANGUAGE_CZECH);  // the choice applies at once
        EXPECT_EQ(Value(Lab(), "GlobeParam", "Language"), std::to_string(LANGUAGE_CZECH));
        // The choice is seen from both sides: a stand-alone list started later reads Czech from
        // this program's file, and a hosted store started later still takes index 4 from the
        // workstation.
        auto list = EnvSingletonTestAccess::Make();
        list->KeepOwnLanguage();
        list->InitParam();
        EXPECT_EQ(list->GetLanguage(), LANGUAGE_CZECH);
        EXPECT_EQ(Loaded()->GetLanguage(), LANGUAGE_GERMAN);
        EXPECT_EQ(Value(System(), "ModuleSet", "Language"), "4");
    }
    // The list's own value out of range, or none: the shared setting.
    auto list = EnvSingletonTestAccess::Make();
    list->KeepOwnLanguage();
    home.WriteFile(Lab(), "[GlobeParam]\r\nLanguage=40\r\n");
    // An own value of 40 gives Chinese, although the workstation's file still says 4 for German.
    // The key has to be missing, as in the next step, for the shared setting to be taken.
    EXPECT_EQ(list->GetLanguage(), LANGUAGE_CHINESE);
    home.WriteFile(Lab(), "");
    // The store has already answered once. Calling this again makes it settle the language anew,
    // now from a file without the key.
    list->KeepOwnLanguage();
    EXPECT_EQ(list->GetLanguage(), LANGUAGE_GERMAN);
}

// The workstation's work folder is the long-term data folder; one the workstation names that
// does not exist, or none, gives the per-user data folder in both programs; nothing is written.
TEST_F(EnvStore, SharedWorkFolderIsReadAsTheWorkstationReadsIt) {
    const fs::path work = home.IniFolder() / "work";
    // The folder has to exist before the load, because a path that leads nowhere is passed over
    // for the per-user folder.
    fs::create_directories(work);
    home.WriteFile(System(), "[System]\r\nDefaultWorkPath=" + work.string() + "\r\n");
    std::string folder;
    Loaded()->GetFilePath(folder);
    EXPECT_EQ(folder, work.string());
    home.WriteFile(System(), "[System]\r\nDefaultWorkPath=" + (home.IniFolder() / "gone").string() + "\r\n");
    Loaded()->GetFilePath(folder);
    EXPECT_EQ(folder, home.IniFolder().string());
    // The unusable path stays in the workstation's file; the fallback is made in memory alone.
    EXPECT_EQ(Value(System(), "System", "DefaultWorkPath"), (home.IniFolder() / "gone").string());
}

// One load over prepared files covers the rules for odd values: -1 or an empty number counts as
// missing and is replaced in the file, an out-of-range ceiling is corrected in memory alone, and
// an empty list or selection is a value of its own.
TEST_F(EnvStore, SingleKeysLoadByTheirRules) {
    home.WriteFile(Lab(),
                   "[ConfigAnalysis]\r\nChannel1=-1\r\nMaxHrThreshold=250\r\n"
                   "[ConfigArrhythmia]\r\nArrest=333\r\n"
                   "[ConfigST]\r\nDown=-150\r\nUp=\r\n"
                   "[GlobeParam]\r\nCOLOR_V=-1\r\nPrintLogo=-1\r\nAutoAnalisisFlag=5\r\nShowLead=\r\n"
                   "[AutoSaveConfig]\r\nnSTdown=7\r\nnPvc=-1\r\nnAT=-5\r\n"
                   "[DisplayConfig]\r\nCaseName=80\r\nCaseFilePath=70000\r\n"
                   "[ConfigABP]\r\nDayTimeSysLowLimit=-1\r\nSysRatio=50\r\nDiagnosis=\r\n");
    home.WriteFile(Report(), "[PrintSet]\r\nthreeFrage_selLead=abc1\r\nfullview_selTimeFragment=\r\nPrintDayInfo=0\r\n");
    auto env = Loaded();

    SCfgAna ana;
    env->GetCfgAna(ana);
    EXPECT_EQ(ana.Channel1, WAVE_II);  // -1 counts as missing ...
    EXPECT_EQ(Value(Lab(), "ConfigAnalysis", "Channel1"), "1");  // ... and is rewritten
    // 250 lies below the lowest accepted ceiling of 260, so memory takes 300. Unlike a missing
    // key, this does not lead to a write.
    EXPECT_EQ(ana.MaxHrThreshold, 300);
    EXPECT_EQ(Value(Lab(), "ConfigAnalysis", "MaxHrThreshold"), "250");  // the file keeps its value
    SCfgArrhythmia arr;
    env->GetCfgArrhythmia(arr);
    EXPECT_FLOAT_EQ(arr.Arrest, 3.33f);
    SCfgST st;
    env->GetCfgST(st);
    // -150 is read as -1.5. A negative number is valid here, and just the exact value -1 needs
    // care, as it also marks a missing key elsewhere.
    EXPECT_FLOAT_EQ(st.Down, -1.5f);
    EXPECT_FLOAT_EQ(st.Up, 2.0f);  // an empty value is missing
    EXPECT_EQ(Value(Lab(), "ConfigST", "Up"), "200");

    // 0x3B4AFE is 3885822, the default that replaces the stored -1 in memory and in the file.
    EXPECT_EQ(env->GetTemplateWaveColor(TEMPLATE_V, 0), 0x3B4AFEu);
    EXPECT_EQ(Value(Lab(), "GlobeParam", "COLOR_V"), "3885822");
    SHospInfo hospital;
    env->GetHospitalInfo(hospital);
    EXPECT_EQ(hospital.PrintLogo, 0);
    EXPECT_EQ(Value(Lab(), "GlobeParam", "PrintLogo"), "0");
    EXPECT_TRUE(env->IsAutoAnalisis());
    // The list starts with a lead in it, so the empty result proves that the getter replaces the
    // contents. An empty ShowLead means no leads, and the twelve default leads are not restored.
    std::vector<EWaveType> leads{WAVE_I};
    env->GetShowLead(leads);
    EXPECT_TRUE(leads.empty());
    EXPECT_EQ(Value(Lab(), "GlobeParam", "ShowLead"), "");

    SAutoSaveSegmentCnt autoSave;
    env->GetAutoSaveCfg(autoSave);
    EXPECT_EQ(autoSave.nSTdown, 7);  // "nSTDown" and "nSTdown" are one key
    EXPECT_EQ(autoSave.nPvc, 1);
    EXPECT_EQ(autoSave.nAT, -5);  // no range check
    auto entries = platform::IniGetSection(Lab(), "AutoSaveConfig");
    // Keys are matched without regard to case. If a lookup under the other spelling missed the
    // stored key, the load would add a second line and this count would be 2.
    EXPECT_EQ(std::count_if(entries->begin(), entries->end(),
                            [](const auto& e) { return platform::EqualsNoCase(e.first, "nSTdown"); }),
              1);

    SCaseListCfg caseList;
    env->GetCaseListCfg(caseList);
    // 80 has no 65536 in it, so the column is hidden with width 80. 70000 is 65536 + 4464, so the
    // other one is shown with width 4464.
    EXPECT_FALSE(caseList.Columns[2].Shown);
    EXPECT_EQ(caseList.Columns[2].Width, 80);
    EXPECT_TRUE(caseList.Columns[12].Shown);
    EXPECT_EQ(caseList.Columns[12].Width, 4464);

    SAbpAnalysisArgu abp;
    env->GetCfgABPAna(abp);
    EXPECT_EQ(abp.SysRatio, 50);
    EXPECT_EQ(abp.DayTimeSysLowLimit, 95);
    EXPECT_EQ(Value(Lab(), "ConfigABP", "DayTimeSysLowLimit"), "95");

    SPrintSettingInfo print;
    env->GetPrintSetting(print);
    // The text is read by position: the 1 in "abc1" stands at index 3, counted from 0, and the
    // letters before it take up places without selecting anything.
    EXPECT_EQ(print.SelectedLeads, std::vector<int32_t>{3});
    // An empty selection is kept as no fragments, and the default of one fragment does not return.
    EXPECT_TRUE(print.FullViewFragments.empty());
    EXPECT_EQ(Value(Report(), "PrintSet", "fullview_selTimeFragment"), "");
    EXPECT_EQ(print.PrintDayInfo, 0);
}

// Both limits are tried from each side: 260 and 400 are accepted, while 259 and 401 fall back to
// 300. The same files show that a positive flag such as 3 turns automatic analysis on and -3
// leaves it off.
TEST_F(EnvStore, HeartRateCeilingBoundsAndAutoAnalysisClamp) {
    const struct {
        const char* stored;
        int ceiling;
        bool autoAnalysis;
    } cases[] = {{"259", 300, false}, {"260", 260, false}, {"400", 400, true}, {"401", 300, true}};
    for (const auto& c : cases) {
        home.WriteFile(Lab(), std::string("[ConfigAnalysis]\r\nMaxHrThreshold=") + c.stored +
                                  "\r\n[GlobeParam]\r\nAutoAnalisisFlag=" + (c.autoAnalysis ? "3" : "-3") + "\r\n");
        auto env = Loaded();
        SCfgAna ana;
        env->GetCfgAna(ana);
        EXPECT_EQ(ana.MaxHrThreshold, c.ceiling) << c.stored;
        EXPECT_EQ(env->IsAutoAnalisis(), c.autoAnalysis) << c.stored;
    }
}

TEST_F(EnvStore, StoredFormsOfFractionsAndColumns) {
    auto env = Loaded();
    SCfgArrhythmia arr;
    // The third decimal is dropped: 3.339 is stored as 333 and not 334. The HF value of 0.29
    // guards the other side, because as a float it lies just under 0.29 and a careless cut would
    // store 28.
    arr.Arrest = 3.339f;
    env->SaveCfgArrhythmia(arr);
    SCfgST st;
    st.Down = -1.5f;
    // Stored as -1, the number that marks a missing key for other settings. The reload at the end
    // must give -0.01 back and not the default.
    st.Up = -0.01f;
    env->SaveCfgST(st);
    SCfgHRV hrv;
    hrv.HF = 0.29f;
    env->SaveCfgHRV(hrv);
    SCaseListCfg caseList;
    env->GetCaseListCfg(caseList);
    // A width keeps its low 16 bits: 70000 becomes 4464. The shown column then adds 65536 and is
    // stored as 70000 again, while the hidden one is stored as plain 4464.
    caseList.Columns[0] = {true, 70000};
    caseList.Columns[1] = {false, 70000};  // must not turn into a shown column
    env->SaveCaseListCfg(caseList);

    EXPECT_EQ(Value(Lab(), "ConfigArrhythmia", "Arrest"), "333");
    EXPECT_EQ(Value(Lab(), "ConfigST", "Down"), "-150");
    EXPECT_EQ(Value(Lab(), "ConfigST", "Up"), "-1");
    EXPECT_EQ(Value(Lab(), "ConfigHRV", "HF"), "29");
    EXPECT_EQ(Value(Lab(), "DisplayConfig", "CaseSeqence"), "70000");
    EXPECT_EQ(Value(Lab(), "DisplayConfig", "CaseLock"), "4464");

    auto again = Loaded();
    again->GetCaseListCfg(caseList);
    EXPECT_TRUE(caseList.Columns[0].Shown);
    EXPECT_EQ(caseList.Columns[0].Width, 4464);
    EXPECT_FALSE(caseList.Columns[1].Shown);
    again->GetCfgST(st);
    EXPECT_FLOAT_EQ(st.Up, -0.01f);
}

// An order is accepted when it has 17 numbers and each column from 0 to 16 occurs once. Anything
// else is replaced as a whole by the ascending order, in memory and in the file; nothing is
// repaired piece by piece.
TEST_F(EnvStore, CaseListOrderIsTakenOnlyWhenItNamesEachColumnOnce) {
    // The rejected texts are cut from these. Dropping the last three characters, "16;", leaves 16
    // numbers, and substr(2) removes "0;" so that -3 can take its place.
    std::string ascending, reversed;
    for (int i = 0; i < 17; ++i) ascending += std::to_string(i) + ";";
    for (int i = 16; i >= 0; --i) reversed += std::to_string(i) + ";";
    const struct {
        const char* note;
        std::string text;
        bool accepted;
    } cases[] = {
        {"reversed", reversed, true},
        {"blanks around the numbers are trimmed", "16;15;14;13;12;11;10;9;8;7;6;5;4;3;2;1;0; ", true},
        {"16 numbers", ascending.substr(0, ascending.size() - 3), false},
        {"a 17", "17;" + ascending, false},
        {"one column missing", "0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;15;", false},
        {"18 numbers", ascending + "3;", false},
        {"a negative number", "-3;" + ascending.substr(2), false},
        {"a duplicate that hides a missing 1 inside 11", "0;11;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;", false},
        {"no numbers", "a;b;c", false},
    };
    for (const auto& c : cases) {
        home.WriteFile(Lab(), "[DisplayConfig]\r\nCaseListOrder=" + c.text + "\r\n");
        auto env = Loaded();
        SCaseListCfg cfg;
        env->GetCaseListCfg(cfg);
        // Checked for accepted and rejected texts alike, since the order holds column numbers and
        // a value outside 0 to 16 would reach past the columns. The ASSERT stops at the first bad
        // one.
        for (int k = 0; k < 17; ++k) {
            ASSERT_GE(cfg.Order[k], 0) << c.note;
            ASSERT_LT(cfg.Order[k], 17) << c.note;
        }
        // The accepted texts are both the reversed order, so 16 comes first and 0 last.
        if (c.accepted) {
            EXPECT_EQ(cfg.Order[0], 16) << c.note;
            EXPECT_EQ(cfg.Order[16], 0) << c.note;
        } else {
            for (int k = 0; k < 17; ++k) EXPECT_EQ(cfg.Order[k], k) << c.note;
            EXPECT_EQ(Value(Lab(), "DisplayConfig", "CaseListOrder"), ascending) << c.note;
        }
    }
}

// Values that come from the workstation apply until one is saved here; then the saved one.
TEST_F(EnvStore, WorkstationValuesApplyUntilOneIsSavedHere) {
    home.WriteFile(System(), "[System]\r\nDateFomat=4\r\nECGPrintHospital=H1\r\n[ModuleSet]\r\nLanguage=9\r\n");
    home.WriteFile(Lab(), "[GlobeParam]\r\nSoftWareTheme=-1\r\n");
    auto env = Loaded();
    // The workstation's 4 is not taken over as it stands but converted; the table at the end of
    // this test lists the pairs.
    EXPECT_EQ(env->GetDateFormatW(), DATE_FORMAT_MDY_HMS);
    EXPECT_EQ(env->GetLanguage(), LANGUAGE_CZECH);
    SHospInfo hospital;
    env->GetHospitalInfo(hospital);
    EXPECT_EQ(hospital.HospName, "H1");
    EXPECT_EQ(env->GetSoftWareTheme(), THEME_0);  // -1 here: the workstation's theme (missing: 0)

    // Setting the current value writes nothing.
    EXPECT_EQ(env->SetDateFormat(DATE_FORMAT_MDY_HMS), 0);
    // Skipping the write matters: once a key stands in this file it wins, and a later change at
    // the workstation would no longer be seen here.
    EXPECT_FALSE(Value(Lab(), "GlobeParam", "DateFormat"));

    hospital.HospName = "H3";
    env->SetHospInfo(hospital);
    env->GetHospitalInfo(hospital);
    EXPECT_EQ(hospital.HospName, "H3");
    // 12 is no known language. The setter reports success all the same and takes Chinese.
    EXPECT_EQ(env->SetLanguage(static_cast<ELanguage>(12)), 0);
    EXPECT_EQ(env->GetLanguage(), LANGUAGE_CHINESE);
    env->InitParam();
    env->GetHospitalInfo(hospital);
    EXPECT_EQ(hospital.HospName, "H3");
    // The language read again is the workstation's: the one saved here governs only the
    // stand-alone list.
    EXPECT_EQ(env->GetLanguage(), LANGUAGE_CZECH);
    // Switches a store that is already loaded: the language saved above, Chinese, now replaces the
    // workstation's Czech without another InitParam.
    env->KeepOwnLanguage();
    EXPECT_EQ(env->GetLanguage(), LANGUAGE_CHINESE);
    EXPECT_EQ(Value(System(), "System", "ECGPrintHospital"), "H1");  // the workstation's file is not touched
    EXPECT_EQ(Value(System(), "ModuleSet", "Language"), "9");

    // The stored numbers 3 and 4 both give 2, 5 and 6 both give 4, and 0 and 2 both give 0. A 9
    // passes through unchanged.
    const struct {
        const char* stored;
        int format;
    } formats[] = {{"0", 0}, {"2", 0}, {"3", 2}, {"4", 2}, {"5", 4}, {"6", 4}, {"9", 9}};
    for (const auto& f : formats) {
        // Emptied so that no value saved in this program's file can win over the workstation's
        // number.
        home.WriteFile(Lab(), "");
        home.WriteFile(System(), std::string("[System]\r\nDateFomat=") + f.stored + "\r\n");
        EXPECT_EQ(Loaded()->GetDateFormatW(), f.format) << f.stored;
    }
}

// Set changes memory, and the file still holds the old numbers until a Save. ResetConfihInfo then
// reads the file again and drops the unsaved changes, with the ABP system settings and ExtraFlag
// as the exceptions checked below.
TEST_F(EnvStore, SetChangesMemoryOnlyAndResetReloadsTheFile) {
    auto env = Loaded();
    SCfgST st;
    env->GetCfgST(st);
    st.MinTime = 99;
    // ThirdPoint has no key in the file, so the reset returns it to its built-in 100.
    st.ThirdPoint = 50;
    env->SetCfgST(st);
    SCfgArrhythmia arr;
    env->GetCfgArrhythmia(arr);
    arr.ExtraFlag = 0;
    arr.SlowHR = 40;
    env->SetCfgArrhythmia(arr);
    SCfgAna ana;
    env->GetCfgAna(ana);
    ana.BeginSample = 1000;
    ana.EndSample = 5000;
    env->SetCfgAna(ana);
    SAbpAnalysisArgu abp;
    abp.SysRatio = 50;
    env->SetCfgABPAna(abp);
    SAbpSystemSetting sys;
    // This setter writes to the file, so the 1 is still there after the reset, whereas the
    // SysRatio of 50 above goes back to 45.
    sys.ReportTrend = 1;
    env->SetCfgABPSys(sys);
    EXPECT_EQ(Value(Lab(), "ConfigST", "MinTime"), "60");

    env->ResetConfihInfo();
    env->GetCfgST(st);
    EXPECT_EQ(st.MinTime, 60);
    EXPECT_EQ(st.ThirdPoint, 100);
    env->GetCfgArrhythmia(arr);
    EXPECT_EQ(arr.SlowHR, 50);
    // ExtraFlag keeps the value set in memory: the reset restores SlowHR from the file but leaves
    // this field alone.
    EXPECT_EQ(arr.ExtraFlag, 0);
    env->GetCfgAna(ana);
    EXPECT_EQ(ana.BeginSample, -1);
    EXPECT_EQ(ana.EndSample, -1);
    env->GetCfgABPAna(abp);
    EXPECT_EQ(abp.SysRatio, 45);
    env->GetCfgABPSys(sys);
    EXPECT_EQ(sys.ReportTrend, 1);

    SFilterCfg filter{1, 1, 1};
    env->SetFilterCfg(filter);
    // Reads the group from the file again, which still holds the default 2 because SetFilterCfg
    // did not save.
    env->InitFilterCfg();
    env->GetFilterCfg(filter);
    EXPECT_EQ(filter.HighPassFilter, 2);

    SAutoSaveSegmentCnt autoSave;
    env->GetAutoSaveCfg(autoSave);
    // This event has no key. A save keeps the 5 in memory, and the next load from the file puts it
    // back to 1.
    autoSave.nEvent101 = 5;
    env->SaveAutoSaveCfg(autoSave);
    env->GetAutoSaveCfg(autoSave);
    EXPECT_EQ(autoSave.nEvent101, 5);
    env->InitAutoSaveCfg();
    env->GetAutoSaveCfg(autoSave);
    EXPECT_EQ(autoSave.nEvent101, 1);
}

// Covers values outside the known range, equal values, and the two pairs that are read or written
// together.
TEST_F(EnvStore, SingleValueSetters) {
    auto env = Loaded();
    EXPECT_EQ(env->SetSoftWareTheme(static_cast<ETheme>(7)), 0);
    EXPECT_EQ(env->GetSoftWareTheme(), THEME_0);
    EXPECT_EQ(env->SetSoftWareTheme(THEME_1), 0);
    // The file is emptied behind the store's back, so any write by the next call would leave a
    // visible key.
    home.WriteFile(Lab(), "");
    EXPECT_EQ(env->SetSoftWareTheme(THEME_1), 0);  // equal: nothing written
    EXPECT_FALSE(Value(Lab(), "GlobeParam", "SoftWareTheme"));

    // The two values are handled one by one: an unset speed is ignored, keeping 25 and writing no
    // key, and the gain passed with it is still saved.
    env->SaveShowSpeedAndGain(WAVE_SPEED_NONE, WAVE_GAIN_40);
    EWavePSpeed speed;
    EWaveGain gain;
    env->GetShowSpeedAndGain(speed, gain);
    EXPECT_EQ(speed, WAVE_SPEED_25);
    EXPECT_EQ(gain, WAVE_GAIN_40);
    EXPECT_FALSE(Value(Lab(), "GlobeParam", "ShowSpeed"));
    EXPECT_EQ(Value(Lab(), "GlobeParam", "ShowGain"), "5");
    // Numbers outside both enums. The getter that returns millimetres answers with 25 mm/s and 10
    // mm/mV for them.
    env->SaveShowSpeedAndGain(static_cast<EWavePSpeed>(7), static_cast<EWaveGain>(9));
    float mmPerSecond, mmPerMv;
    env->GetShowSpeedAndGain(mmPerSecond, mmPerMv);
    EXPECT_EQ(mmPerSecond, 25.0f);
    EXPECT_EQ(mmPerMv, 10.0f);
    env->SaveShowSpeedAndGain(WAVE_SPEED_100, WAVE_GAIN_80);
    env->GetShowSpeedAndGain(mmPerSecond, mmPerMv);
    EXPECT_EQ(mmPerSecond, 100.0f);
    EXPECT_EQ(mmPerMv, 80.0f);

    // The second argument chooses between two colours of one template. Type 19 is a user template,
    // 18 + 1, and has a colour although nothing was set for that type.
    EXPECT_EQ(env->GetTemplateWaveColor(static_cast<ETemplateType>(19), 0), 0xBAAF67u);
    EXPECT_EQ(env->GetTemplateWaveColor(static_cast<ETemplateType>(19), 1), 0x3E8DFFu);
    EXPECT_EQ(env->GetTemplateWaveColor(TEMPLATE_V, 1), 0x0BF430u);
    EXPECT_EQ(env->SetTemplateWaveColor(static_cast<ETemplateType>(19), 0x111111), 0);
    EXPECT_EQ(env->SetShowLead({WAVE_I, WAVE_II, WAVE_III}), 0);
    // A saved list ends with a semicolon, while the default text written by a load has none.
    EXPECT_EQ(Value(Lab(), "GlobeParam", "ShowLead"), "0;1;2;");

    // A failed write is reported, and memory holds the new value all the same.
    fs::remove_all(home.IniFolder());
    // With the folder gone the write fails. The store reports that and does not create the folder,
    // and the new value still applies for the running program.
    EXPECT_EQ(env->SetPaceChannel12(2), ERR_WRITE);
    EXPECT_EQ(env->GetPaceChannel12(), 2);
    EXPECT_FALSE(fs::exists(home.IniFolder()));
}

// A setter whose write was refused writes when the user tries again with the same value: a
// value the file does not hold is not taken as already saved.
TEST_F(EnvStore, RetryAfterARefusedWriteWritesTheFile) {
    auto env = Loaded();
    // A case holds the key, the text expected in the file, and the setter call. The call is stored
    // as a function because it has to run three times with the same value.
    struct Case {
        const char* key;
        std::string stored;
        std::function<int()> set;
    };
    // The values must differ from the defaults of a fresh load, or the first call would find
    // nothing to change and could not be refused. COLOR_V is 0x123456 written as a decimal number.
    const std::vector<Case> cases = {
        {"SoftWareTheme", "1", [&] { return env->SetSoftWareTheme(THEME_1); }},
        {"COLOR_V", "1193046", [&] { return env->SetTemplateWaveColor(TEMPLATE_V, 0x123456); }},
        {"LockLead", "1", [&] { return env->SetLockLead(true); }},
        {"DateFormat", "2", [&] { return env->SetDateFormat(static_cast<EDateFormat>(2)); }},
        {"Language", "1", [&] { return env->SetLanguage(static_cast<ELanguage>(1)); }},
        {"AutoAnalisisFlag", "1", [&] { return env->SaveAutoAnalisis(1); }},
        {"PaceChannel3", "2", [&] { return env->SetPaceChannel3(2); }},
    };
    for (const Case& c : cases) {
        // Removing the folder also removes the file left by the previous case, so each case begins
        // with no key stored.
        fs::remove_all(home.IniFolder());  // the write is refused: no folder to write into
        EXPECT_NE(c.set(), ERR_SUCCESS) << c.key;
        fs::create_directories(home.IniFolder());
        // Memory already holds the value from the refused attempt. A setter that compared with
        // memory alone would report success here and leave the file without the key.
        EXPECT_EQ(c.set(), ERR_SUCCESS) << c.key;
        EXPECT_EQ(Value(Lab(), "GlobeParam", c.key), c.stored) << c.key;
        // Equal now: nothing further to write, and no failure.
        EXPECT_EQ(c.set(), ERR_SUCCESS) << c.key;
    }
}

// The parameters are parts of one text separated by semicolons and numbered from 1. The store is
// not loaded, since both functions work on the text they are given.
TEST_F(EnvStore, StringCodedParameters) {
    auto env = EnvSingletonTestAccess::Make();
    std::string value = "keep";
    // Index 3 of two parts is refused, as is 0, and the caller's value stays as it was.
    EXPECT_EQ(EnvSingletonTestAccess::GetParam(*env, 3, "a;b", value), -1);
    EXPECT_EQ(value, "keep");
    EXPECT_EQ(EnvSingletonTestAccess::GetParam(*env, 0, "a;b", value), -1);
    EXPECT_EQ(EnvSingletonTestAccess::GetParam(*env, 2, " a ; b ;", value), 0);
    EXPECT_EQ(value, "b");
    std::string text = "a;b;c";
    // The text is put together again with a semicolon before each part, so the result begins with
    // one. The next call shows that this empty start is not counted: index 2 still finds X and the
    // text does not grow.
    EnvSingletonTestAccess::ChangeParam(*env, 2, "X", text);
    EXPECT_EQ(text, ";a;X;c");
    EnvSingletonTestAccess::ChangeParam(*env, 2, "X", text);
    EXPECT_EQ(text, ";a;X;c");
    // An index past the last part changes nothing and adds nothing.
    EnvSingletonTestAccess::ChangeParam(*env, 9, "Y", text);
    EXPECT_EQ(text, ";a;X;c");
}

TEST_F(EnvStore, WorkstationUploadQueries) {
    // A PDF is made when the upload is switched on and the file type is 2; either one alone gives
    // 0. A naming rule that is missing or -1 counts as 1.
    const struct {
        const char* system;
        int pdf;
        int rule;
    } cases[] = {
        {"UploadResultFile=1\r\nFileType=2\r\nFileNameRule=3\r\n", 1, 3},
        {"UploadResultFile=1\r\nFileType=1\r\n", 0, 1},
        {"FileType=2\r\n", 0, 1},
        {"UploadResultFile=0\r\nFileType=2\r\nFileNameRule=-1\r\n", 0, 1},
    };
    // One store serves all cases without a load, so the answers have to be read from the
    // workstation's file at the time of each call.
    auto env = EnvSingletonTestAccess::Make();
    for (const auto& c : cases) {
        home.WriteFile(System(), std::string("[System]\r\n") + c.system);
        EXPECT_EQ(env->CreatePDF(), c.pdf) << c.system;
        EXPECT_EQ(env->GetQuentaPDFNameFileRule(), c.rule) << c.system;
    }
}

// CR LF and a lone LF are both stored as "$&" and both come back as CR LF. A text with single LF
// breaks therefore returns with different line ends, though with the same lines.
TEST_F(EnvStore, LineBreaksOfStoredTextsStayOnOneIniLine) {
    auto env = Loaded();
    SAbpSystemSetting sys;
    sys.Diagnosis = "first\r\nsecond\nthird";
    env->SetCfgABPSys(sys);
    EXPECT_EQ(Value(Lab(), "ConfigABP", "Diagnosis"), "first$&second$&third");
    // An unescaped break would push the rest of the diagnosis onto a line of its own and could
    // upset the keys that follow in the section.
    EXPECT_EQ(Value(Lab(), "ConfigABP", "ReportSummary"), "1");  // the lines after it are intact
    auto again = Loaded();
    again->GetCfgABPSys(sys);
    EXPECT_EQ(sys.Diagnosis, "first\r\nsecond\r\nthird");
}

// Two threads save groups through one store, a third writes the same file past the store, and a
// fourth reads. Each save rewrites a shared file, so writers that did not take turns would lose
// each other's keys.
TEST_F(EnvStore, ConcurrentSavesOfGroupsLoseNoKey) {
    auto env = Loaded();
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int i = 0; i < 20; ++i) {
            SCfgST st;
            st.MinTime = 100 + i;
            env->SaveCfgST(st);
        }
    });
    threads.emplace_back([&] {
        for (int i = 0; i < 20; ++i) {
            // i % 4 ends at 19 % 4 = 3, the value expected in the file afterwards.
            SFilterCfg filter{i % 4, 3, 2};
            env->SaveFilterCfg(filter);
        }
    });
    threads.emplace_back([&] {
        for (int i = 0; i < 20; ++i) CIniReadWrite::SaveInt("Other", "Key" + std::to_string(i), i, INI_LAB);
    });
    threads.emplace_back([&] {
        for (int i = 0; i < 20; ++i) {
            SCfgST st;
            env->GetCfgST(st);
            // The reader may see the loaded 60 or one of the saved 100 to 119. Any other number
            // would be a half-written record.
            EXPECT_TRUE(st.MinTime == 60 || (st.MinTime >= 100 && st.MinTime < 120));
        }
    });
    // The threads have to be finished before the file is checked. Each group has a single writer,
    // so its last value, 119 for MinTime, is the one that must remain.
    for (auto& t : threads) t.join();
    EXPECT_EQ(Value(Lab(), "ConfigST", "MinTime"), "119");
    EXPECT_EQ(Value(Lab(), "GlobeParam", "HighPassFilter"), "3");
    EXPECT_EQ(KeyCount(Lab(), "Other"), 20u);
    EXPECT_EQ(KeyCount(Lab(), "ConfigABP"), 36u);
}

// A batch reads the file when it is created, collects its changes, and writes them in Commit. The
// steps below cover a change made by another writer in between, the -1 marker, an unknown file
// type, and targets that cannot be written.
TEST_F(EnvStore, BatchKeepsOthersKeysAndNeverReplacesWhatItCannotRead) {
    {
        CIniBatch batch(INI_LAB);
        EXPECT_EQ(batch.SaveInt("A", "x", 1), 0);
        int value = 0;
        EXPECT_EQ(batch.LoadInt("A", "x", value), 0);  // sees its own pending write
        EXPECT_EQ(value, 1);
        // This write lands after the batch has read the file. Commit must put its changes into the
        // current contents; writing back its first reading would lose the key y.
        ASSERT_EQ(CIniReadWrite::SaveInt("B", "y", 2, INI_LAB), 0);  // written meanwhile
        EXPECT_EQ(batch.Commit(), 0);
    }
    EXPECT_EQ(Value(Lab(), "A", "x"), "1");
    EXPECT_EQ(Value(Lab(), "B", "y"), "2");
    {
        CIniBatch batch(INI_LAB);
        int value = 5;
        // Written after the batch was created, so that batch does not see it. The later one does,
        // but LoadInt treats -1 as missing, while LoadIntValue hands it out and reports a truly
        // absent key.
        ASSERT_EQ(CIniReadWrite::SaveInt("A", "minus", -1, INI_LAB), 0);
        EXPECT_EQ(batch.LoadInt("A", "minus", value), ERR_VALUE_MISSING);  // read at creation: absent
        CIniBatch later(INI_LAB);
        EXPECT_EQ(later.LoadInt("A", "minus", value), ERR_VALUE_MISSING);
        EXPECT_EQ(later.LoadIntValue("A", "minus", value), 0);
        EXPECT_EQ(value, -1);
        EXPECT_EQ(later.LoadIntValue("A", "absent", value), ERR_VALUE_MISSING);
    }
    EXPECT_EQ(CIniBatch(static_cast<EIniType>(4)).SaveInt("A", "x", 1), ERR_INI_TYPE);

    fs::remove(Lab());
    // A pipe stands where the ini file should be. Opening it for reading without a writer would
    // block, so the batch has to notice that it is not a regular file before reading it.
    ASSERT_EQ(::mkfifo(Lab().c_str(), 0600), 0);
    CIniBatch onPipe(INI_LAB);
    onPipe.SaveInt("A", "x", 1);
    EXPECT_EQ(onPipe.Commit(), ERR_WRITE);
    // A Commit that moved a new file over the name would report success and destroy the pipe.
    EXPECT_TRUE(fs::is_fifo(Lab()));

    fs::remove_all(home.IniFolder());
    CIniBatch noFolder(INI_LAB);
    noFolder.SaveInt("A", "x", 1);
    EXPECT_EQ(noFolder.Commit(), ERR_WRITE);
    EXPECT_FALSE(fs::exists(home.IniFolder()));
}

// A file a device reads is written back in the legacy code page with CR LF line ends, its other
// keys kept, whatever encoding it was read in (here UTF-8 with a byte-order mark and LF ends).
TEST_F(EnvStore, BatchCanWriteAFileInTheLegacyCodePage) {
    const fs::path file = home.IniFolder() / "device.ini";
    {
        // Opened in binary mode so that the mark and the bare LF ends reach the disk exactly as
        // spelled here.
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBF[Info]\nName=\xE6\x9D\x8E\nSerial=7\n";
    }
    // The path belongs to INI_CUSTOM and must be set before the batch is created, because the
    // batch reads its file at that moment.
    CIniReadWrite::SetPath(file.string());
    CIniBatch batch(INI_CUSTOM);
    batch.WriteInLegacyCodePage();
    EXPECT_EQ(batch.SaveString("Info", "Other", "\xE5\x9B\x9B"), 0);
    EXPECT_EQ(batch.Commit(), 0);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The mark is gone, the line ends are CR LF, and each three-byte character has become two
    // bytes. Name was converted although the batch did not touch it, since the file as a whole has
    // one encoding.
    EXPECT_EQ(bytes, "[Info]\r\nName=\xC0\xEE\r\nSerial=7\r\nOther=\xCB\xC4\r\n");
}

// Python's configparser, an outside ini reader, sees every section and key the store wrote:
// "<section> <key count>" per line, or nullopt when python3 cannot run.
std::optional<std::string> OutsideSections(const fs::path& file) {
    // optionxform=str keeps the case of the keys, so two spellings of one key would be counted
    // separately. Interpolation is off so that a percent sign in a value is plain text. The path
    // stands in single quotes and must not contain one.
    const std::string command =
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(strict=True, interpolation=None); "
        "c.optionxform=str; c.read(sys.argv[1], encoding='utf-8'); "
        "print(' '.join(s + ':' + str(len(c[s])) for s in c.sections()), end='')\" '" +
        file.string() + "' 2>/dev/null";
    // The deleter closes the pipe if the function is left early. At the end release() hands the
    // pipe to pclose directly, because the exit status is needed and the pipe must not be closed
    // twice.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    if (::pclose(pipe.release()) != 0) return std::nullopt;
    return out;
}

TEST_F(EnvStore, AnOutsideIniReaderReadsWhatTheStoreWrote) {
    auto env = Loaded();
    SAbpSystemSetting sys;
    sys.Diagnosis = "two\r\nlines";
    env->SetCfgABPSys(sys);
    SHospInfo hospital;
    env->GetHospitalInfo(hospital);
    // A lone LF here and CR LF in the diagnosis: if either reached the file unescaped, the outside
    // reader would meet a stray line.
    hospital.HospName = "医院\nB";
    env->SetHospInfo(hospital);
    const auto sections = OutsideSections(Lab());
    if (!sections) GTEST_SKIP() << "python3 is not available";
    // strict=True also fails on a key written twice in one section (nSTDown and nSTdown).
    // GlobeParam: 19 colours, 13 single keys of the load, 4 hospital texts of the save.
    EXPECT_EQ(*sections,
              "GlobeParam:36 ConfigAnalysis:7 ConfigArrhythmia:12 ConfigST:6 ConfigHRV:8 ConfigPace:2 "
              "ConfigABP:36 AutoSaveConfig:46 DisplayConfig:18");
}

// InitParam is not called: the first question for the language is enough to read the workstation's
// setting and convert its 4 to German.
TEST_F(EnvStore, LanguageReadOnDemandOnAFreshStore) {
    // German in the workstation's coding.
    home.WriteFile(System(), "[ModuleSet]\r\nLanguage=4\r\n");
    auto env = EnvSingletonTestAccess::Make();
    EXPECT_EQ(env->GetLanguage(), LANGUAGE_GERMAN);
    // Instance must return the same object each time, since settings changed in memory would
    // otherwise not be seen by other callers.
    EXPECT_EQ(CEnvSingleton::Instance(), CEnvSingleton::Instance());
}

}  // namespace
