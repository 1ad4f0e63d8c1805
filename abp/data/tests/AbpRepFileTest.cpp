// The recorder file read into the open case and into readings, and the wave and pressure blocks
// of the case data file, through the manager as the module entry and the review call it.
#include "AbpCaseFixture.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <platform/Text.h>

namespace fs = std::filesystem;
using namespace abptest;

namespace {

// Builds small recorder and data files in the case folder and checks what the manager makes of
// them. A recorder file is read in two steps: ReadPatientFromRepFile fills the open case's patient
// and record fields, then ReadResult builds the readings and the result file. GetWave and
// GetPressureData find their block in the data file by reading index, so the reading list has to
// be set first. Return values differ: the patient read and OpenCase give 1 for success, while
// ReadResult, GetWave and GetPressureData give 0.
std::string DateText(int64_t time) { return CVelmoraDateTime::TimeToString(time, "%Y-%m-%d %H:%M:%S"); }

class AbpRepFile : public AbpCase {};

TEST_F(AbpRepFile, PatientFieldsAreTrimmedConvertedAndStored)
{
    struct Row {
        const char* what;
        std::string name;       // 20 bytes at 528
        std::string expected;   // UTF-8
    };
    // Trimming takes only the padding at the end: the space inside "Li Si" stays, spaces followed
    // by zero bytes go together, and twenty spaces leave an empty name.
    const Row rows[] = {
        {"nine letters, eleven spaces", "Zhangsanf" + std::string(11, ' '), "Zhangsanf"},
        {"twenty spaces", std::string(20, ' '), ""},
        {"spaces then zero bytes", std::string("Li Si") + std::string(5, ' ') + std::string(10, '\0'), "Li Si"},
        {"legacy code page", platform::Utf8ToLegacy("王小明") + std::string(14, ' '), "王小明"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RepFile rep;
        // The name is cut to 20 bytes because the age starts at 528 + 20 = 548, and a longer name
        // would run into it.
        rep.Text(528, row.name.substr(0, 20))
            .Text(548, "45 ")
            .Byte(551, '1')
            .Text(552, "172")
            .Text(555, "68kg ")
            .Text(560, "NO-42           ")
            .Start(2026, 3, 2, 23, 30, 15)
            .DayNight(7, 0, 30, 22, 0, 60)
            .Byte(265, 24).Byte(266, 1).Byte(267, 2);
        rep.Write(repPath);
        ASSERT_EQ(Mgr().ReadPatientFromRepFile(), 1);
        const SDiagnosisInfo info = Case();
        EXPECT_EQ(info.Patient.Name, row.expected);
        EXPECT_EQ(info.Patient.Age, 45);
        EXPECT_EQ(info.Patient.Sex, 1);
        EXPECT_EQ(info.Patient.Height, 172);
        // The number ends at the first character that is no digit, so "68kg " gives 68.
        EXPECT_EQ(info.Patient.Weight, 68);
        EXPECT_EQ(info.PatientNo, "NO-42");
        // The case holds an index here, not minutes: 30 minutes by day is index 3 and 60 minutes
        // by night is index 5.
        EXPECT_EQ(info.Record.DayTimeInterval, 3);
        EXPECT_EQ(info.Record.NightTimeInterval, 5);
        EXPECT_EQ(DateText(info.Record.BeginRecordTime), "2026-03-02 23:30:15");
        // Bytes 265 to 267 hold hours, minutes and seconds: 24, 1 and 2 give 86462 seconds.
        EXPECT_EQ(info.Record.TimeLenth, 24 * 3600 + 60 + 2);
        EXPECT_EQ(info.Record.DeviceType, 5);
        EXPECT_EQ(info.Record.RstOrgFilePath, repPath.string());
        EXPECT_EQ(info.Record.RstFilePath, "");
        // The clock is 2026-12-19 09:30:00: the birth date is 45 years earlier.
        EXPECT_EQ(DateText(info.Patient.Birthdate), "1981-12-19 09:30:00");
    }
}

// The recorder's sex character becomes the case's code (0 female, 1 male, 2 unspecified), which
// the patient page and the printed report show.
TEST_F(AbpRepFile, SexCharacterBecomesTheCasesCodeTable)
{
    // Just the digits 0 and 1 and the capitals F and M give a definite code. Lower case, a space,
    // a zero byte and a byte above 127 all end as 2, so the match is exact and case-sensitive.
    const struct {
        unsigned char character;
        int16_t code;
    } rows[] = {{'0', 0}, {'1', 1}, {'F', 0}, {'M', 1}, {'f', 2}, {'m', 2},
                {'2', 2}, {' ', 2}, {0, 2},   {'X', 2}, {0xC4, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.character));
        RepFile rep;
        rep.Text(528, "Patient").Byte(551, row.character).Start(2026, 3, 2, 8, 0, 0);
        rep.Write(repPath);
        ASSERT_EQ(Mgr().ReadPatientFromRepFile(), 1);
        EXPECT_EQ(Case().Patient.Sex, row.code);
    }
}

TEST_F(AbpRepFile, IntervalsYearAndBirthDateEdges)
{
    struct Row {
        int dayInterval, nightInterval;
        int year;
        COleDateTime clock;
        const char* age;
        int16_t dayIndex, nightIndex;
        const char* start;
        const char* birth;
    };
    // Intervals with an index are stored as that index: 5 gives 0, 90 gives 6, 120 gives 7 and 240
    // gives 9. Others are stored as their minutes, as 20 and 7 show, so a stored 7 can come from
    // 120 or from 7. Year 0 is read as 1900. The birth date is the clock less the age in years,
    // with the time of day kept: 29 February 2024 less 45 falls in a year without that day and
    // becomes 28 February 1979, while less 4 it stays the 29th.
    const Row rows[] = {
        {20, 240, 0, COleDateTime(2024, 2, 29, 10, 11, 12), "45 ", 20, 9, "1900-01-01 08:00:00", "1979-02-28 10:11:12"},
        {5, 90, 1900, COleDateTime(2024, 2, 29, 10, 11, 12), "4  ", 0, 6, "1900-01-01 08:00:00", "2020-02-29 10:11:12"},
        {120, 7, 2025, COleDateTime(2026, 1, 31, 0, 0, 0), "0  ", 7, 7, "2025-01-01 08:00:00", "2026-01-31 00:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.birth);
        // Set before the patient is read, since the birth date is worked out from the clock during
        // that call. The lambda holds its own copy of the value.
        Mgr().SetClock([clock = row.clock] { return clock; });
        RepFile rep;
        rep.Text(548, row.age).Start(row.year, 1, 1, 8, 0, 0).DayNight(8, 0, row.dayInterval, 20, 0, row.nightInterval);
        rep.Write(repPath);
        ASSERT_EQ(Mgr().ReadPatientFromRepFile(), 1);
        const SDiagnosisInfo info = Case();
        EXPECT_EQ(info.Record.DayTimeInterval, row.dayIndex);
        EXPECT_EQ(info.Record.NightTimeInterval, row.nightIndex);
        EXPECT_EQ(DateText(info.Record.BeginRecordTime), row.start);
        EXPECT_EQ(DateText(info.Patient.Birthdate), row.birth);
    }
}

TEST_F(AbpRepFile, MissingRecorderFileLeavesTheCaseAsItWas)
{
    // Recognisable values are stored first, so that a read which clears fields before it finds the
    // file missing would show.
    SDiagnosisInfo before = Case();
    before.Patient.Name = "kept";
    before.Record.RstFilePath = "/somewhere/old.result";
    SetCase(before);
    EXPECT_EQ(Mgr().ReadPatientFromRepFile(), 0);
    const SDiagnosisInfo after = Case();
    EXPECT_EQ(after.Patient.Name, "kept");
    EXPECT_EQ(after.Record.RstFilePath, "/somewhere/old.result");
    EXPECT_EQ(after.Record.DeviceType, before.Record.DeviceType);
}

// Opening a case: as given, the record becomes the open case as it stands; with its recorder's
// fields they are read into it, and a recorder file that cannot be read leaves the record as given.
TEST_F(AbpRepFile, OpeningACaseTakesTheRecordAndWhenAskedItsRecordersFields)
{
    RepFile rep;
    rep.Text(528, "Wang Fang").Byte(551, 'F').Start(2026, 3, 2, 8, 0, 0);
    rep.Write(repPath);
    SDiagnosisInfo given;
    // The recorder file is found from the data file's path: with this path the read below reaches
    // the one written at repPath.
    given.Record.DataFilePath = dataPath.string();
    given.Patient.Name = "from the host";
    given.Patient.Sex = 1;
    EXPECT_EQ(Mgr().OpenCase(given, CAbpDataMgr::kAbpCaseAsGiven), 1);
    EXPECT_EQ(Case().Patient.Name, "from the host");
    EXPECT_EQ(Case().Patient.Sex, 1);
    EXPECT_EQ(Mgr().OpenCase(given, CAbpDataMgr::kAbpCaseFromRecorder), 1);
    EXPECT_EQ(Case().Patient.Name, "Wang Fang");
    EXPECT_EQ(Case().Patient.Sex, 0);
    EXPECT_EQ(Case().Record.RstOrgFilePath, repPath.string());

    // No recorder file was written to go with this path. The result 0 reports the failed read
    // only: the given record has still become the open case, so the name goes back from "Wang
    // Fang" to the host's.
    given.Record.DataFilePath = (folder / "elsewhere.abp").string();
    EXPECT_EQ(Mgr().OpenCase(given, CAbpDataMgr::kAbpCaseFromRecorder), 0);
    EXPECT_EQ(Case().Patient.Name, "from the host");
    EXPECT_EQ(Case().Record.DataFilePath, given.Record.DataFilePath);
}

TEST_F(AbpRepFile, ConversionBuildsReadingsAndTheRecorderWindows)
{
    // Pressures are stored as offsets from the measure's base: sys 60 on base 100 gives 160, and
    // an offset of 0 gives 100, not 0. The position 0x0102 has two different bytes, so reading
    // them in the wrong order would give 0x0201.
    const std::vector<RepMeasure> measures = {
        {.hour = 0, .minute = 0, .sys = 60, .map = 0, .dia = 0, .rate = 72, .code = 0, .base = 100,
         .sysAt = 0x0102, .mapAt = 300, .diaAt = 500, .printMark = 1, .exclusion = 0},
        {.hour = 0, .minute = 30, .code = 18},
        {.hour = 1, .minute = 0, .code = 3},
        {.hour = 1, .minute = 30, .code = 0x23},
        {.hour = 2, .minute = 0, .code = 0x20},
        {.hour = 2, .minute = 30, .code = 0x10, .exclusion = 112},
    };
    RepFile rep;
    rep.Start(2026, 3, 2, 9, 15, 30).DayNight(7, 30, 30, 22, 0, 60).Measures(measures);
    rep.Write(repPath);
    // Taken before both reads, so that a write to the settings file by either of them would show
    // in the comparison further down.
    const std::string iniBefore = ReadBytes(fs::path(std::getenv("XDG_DATA_HOME")) / "TavrinNET" / "VelmoraEcgLab.ini");
    ASSERT_EQ(Mgr().ReadPatientFromRepFile(), 1);
    // The case has no result yet, so this call builds the readings from the recorder file and
    // leaves case.result in the folder.
    ASSERT_EQ(Mgr().ReadResult(), 0);

    const auto& readings = Mgr().GetAbpBpInfo();
    ASSERT_EQ(readings.size(), measures.size());
    // Code 0x23 ends as 3, just as a plain 3 does, while 0x20 with nothing in its lower bits ends
    // as 16, as 0x10 does. Code 18 is kept whole.
    const int16_t statuses[] = {0, 18, 3, 3, 16, 16};
    for (std::size_t i = 0; i < readings.size(); ++i)
        EXPECT_EQ(readings[i].status, statuses[i]) << "measurement " << i;
    const SAbpBpInfo& first = readings[0];
    EXPECT_EQ(first.sys, 160);
    EXPECT_EQ(first.map, 100);
    EXPECT_EQ(first.dia, 100);
    EXPECT_EQ(first.pulsePressure, 60);
    EXPECT_EQ(first.pressureBase, 100);
    EXPECT_EQ(first.sysIndex, 0x0102);
    EXPECT_EQ(first.mapIndex, 300);
    EXPECT_EQ(first.diaIndex, 500);
    EXPECT_EQ(first.printMark, 1);
    EXPECT_EQ(first.rpp, 160 * 72);
    EXPECT_EQ(readings[5].exclusion, 112);

    const SAbpAnalysisArgu a = Settings();
    EXPECT_EQ(a.DayTimeStart, 7 * 3600 + 30 * 60);
    EXPECT_EQ(a.NightTimeStart, 22 * 3600);
    // The record windows count seconds from the start of the recording, here 33330 seconds after
    // midnight: the day window is 27000 - 33330 = -6330 and the night window 79200 - 33330 =
    // 45870.
    const int s0 = 9 * 3600 + 15 * 60 + 30;
    EXPECT_EQ(a.RecordDayTimeStart, 7 * 3600 + 30 * 60 - s0);  // before the start: negative
    EXPECT_EQ(a.RecordNightTimeStart, 22 * 3600 - s0);
    // The recorder's windows are the case's, in memory only.
    EXPECT_EQ(ReadBytes(fs::path(std::getenv("XDG_DATA_HOME")) / "TavrinNET" / "VelmoraEcgLab.ini"), iniBefore);

    const SDiagnosisInfo info = Case();
    EXPECT_EQ(info.Record.RstFilePath, (folder / "case.result").string());
    EXPECT_EQ(info.Record.RecordInfoId, -1);
    // Measures with a non-zero status are counted too.
    EXPECT_EQ(info.Record.MeasureCount, 6);
    EXPECT_EQ(info.Record.BatteryInfo, 1);
    EXPECT_TRUE(fs::exists(folder / "case.result"));
}

TEST_F(AbpRepFile, ACaseWithoutResultWhoseRecorderFileIsMissingFails)
{
    // A reading is put in first to show that a failed ReadResult empties the list instead of
    // leaving the earlier readings in place.
    Mgr().SetAbpBpInfo({Reading(0, 0, 120)});
    EXPECT_EQ(Mgr().ReadResult(), 1);
    EXPECT_TRUE(Mgr().GetAbpBpInfo().empty());
    EXPECT_FALSE(fs::exists(resultPath));
}

TEST_F(AbpRepFile, ACountLargerThanTheTableReadsZeroMeasures)
{
    RepFile rep;
    rep.Start(2026, 3, 2, 8, 0, 0).Measures({{.hour = 0, .minute = 5, .sys = 50, .base = 70}});
    rep.bytes[260] = 3;  // three announced, one present
    rep.Write(repPath);
    ASSERT_EQ(Mgr().ReadPatientFromRepFile(), 1);
    ASSERT_EQ(Mgr().ReadResult(), 0);
    // The announced count sets the length of the list. Reading 0 is 50 + 70 = 120; the two beyond
    // the table have offset and base 0, so they come out as 0 with status 0.
    const auto& readings = Mgr().GetAbpBpInfo();
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_EQ(readings[0].sys, 120);
    EXPECT_EQ(readings[1].sys, 0);
    EXPECT_EQ(readings[2].status, 0);
}

// The data file: block i at i x 3072, 2048 bytes of wave then 1024 bytes of pressure.
class AbpWaveFile : public AbpCase {
protected:
    // Writes one block for each wave and fills the unused space with zeros. Pressures needs an
    // entry for every wave, even an empty one, and none longer than 1024 bytes, or it would run
    // into the next block.
    void WriteBlocks(const std::vector<std::vector<short>>& waves, const std::vector<std::string>& pressures)
    {
        std::string bytes(3072 * waves.size(), '\0');
        for (std::size_t b = 0; b < waves.size(); ++b) {
            for (std::size_t i = 0; i < waves[b].size() && i < 1024; ++i) {
                // Made unsigned before the shift, so that a negative sample splits into its two
                // plain bytes, low byte first: -256 is stored as 00 FF.
                const auto v = static_cast<uint16_t>(waves[b][i]);
                bytes[3072 * b + 2 * i] = static_cast<char>(v & 0xFF);
                bytes[3072 * b + 2 * i + 1] = static_cast<char>(v >> 8);
            }
            std::copy(pressures[b].begin(), pressures[b].end(), bytes.begin() + 3072 * b + 2048);
        }
        WriteBytes(dataPath, bytes);
        // The extra reading has a valid index but no block, which is a different case from an
        // index outside the list.
        Mgr().SetAbpBpInfo(std::vector<SAbpBpInfo>(waves.size() + 1));  // one reading past the file's end
    }
};

TEST_F(AbpWaveFile, WavesEndAtTheirMarkerAndComeLastSampleFirst)
{
    // A wave that starts low ends at the first 0 sample, so these 400 samples are followed by
    // their marker through the zero fill.
    std::vector<short> low(1024, 0);
    for (int i = 0; i < 400; ++i)
        low[i] = static_cast<short>(300 + i);
    // A wave that starts high is not ended by 0 but by 0xFF00, which is -256 as a short. This one
    // has no marker at all.
    std::vector<short> high(1024);
    for (int i = 0; i < 1024; ++i)
        high[i] = static_cast<short>(700 + (i % 50));
    std::vector<short> marked(1024, 900);
    marked[10] = static_cast<short>(-256);
    // The length 5 is given because the text contains a zero byte, which would otherwise end the
    // string and lose the 0x50 after it.
    WriteBlocks({low, high, marked}, {std::string("\x78\x77\x76\0\x50", 5), "", std::string(1024, '\x40')});

    std::vector<short> wave;
    ASSERT_EQ(Mgr().GetWave(wave, 0), 0);
    ASSERT_EQ(wave.size(), 400u);
    EXPECT_EQ(wave.front(), 699);
    EXPECT_EQ(wave.back(), 300);

    ASSERT_EQ(Mgr().GetWave(wave, 1), 0);
    // Without a marker the wave is not turned round: the 1024 samples stay in file order, and the
    // result is 2048 long with zeros in its upper half.
    ASSERT_EQ(wave.size(), 2048u);
    EXPECT_EQ(wave[0], 700);
    EXPECT_EQ(wave[1023], 700 + 1023 % 50);
    EXPECT_EQ(wave[1024], 0);
    EXPECT_EQ(wave[2047], 0);

    ASSERT_EQ(Mgr().GetWave(wave, 2), 0);
    EXPECT_EQ(wave, std::vector<short>(10, 900));

    ASSERT_EQ(Mgr().GetWave(wave, 3), 0) << "a block past the file's end";
    EXPECT_TRUE(wave.empty());

    std::vector<unsigned char> pressure;
    ASSERT_EQ(Mgr().GetPressureData(pressure, 0), 0);
    // Pressures stay in file order, unlike the wave, and stop at the first zero, so the 0x50
    // behind it is left out. A list without a zero gives all 1024 bytes.
    EXPECT_EQ(pressure, (std::vector<unsigned char>{120, 119, 118}));
    ASSERT_EQ(Mgr().GetPressureData(pressure, 2), 0);
    EXPECT_EQ(pressure.size(), 1024u);
    ASSERT_EQ(Mgr().GetPressureData(pressure, 3), 0);
    EXPECT_TRUE(pressure.empty());
}

TEST_F(AbpWaveFile, NoDataFileOrNoSuchReadingFailsAndKeepsTheOutput)
{
    // One block makes two readings, so 0 and 1 are valid indexes and 2 is the first one outside
    // the list.
    WriteBlocks({std::vector<short>(1024, 600)}, {"\x50"});
    const std::vector<short> kept = {1, 2, 3};
    const std::vector<unsigned char> keptPressure = {9};
    for (int index : {-1, 2, 1000000}) {
        std::vector<short> wave = kept;
        std::vector<unsigned char> pressure = keptPressure;
        EXPECT_EQ(Mgr().GetWave(wave, index), 1) << index;
        EXPECT_EQ(Mgr().GetPressureData(pressure, index), 1) << index;
        EXPECT_EQ(wave, kept);
        EXPECT_EQ(pressure, keptPressure);
    }
    // Index 0 is still a valid reading, so the failures below come from the missing file alone. A
    // file that is there but too short gives 0 and an empty output instead.
    fs::remove(dataPath);
    std::vector<short> wave = kept;
    std::vector<unsigned char> pressure = keptPressure;
    EXPECT_EQ(Mgr().GetWave(wave, 0), 1);
    EXPECT_EQ(Mgr().GetPressureData(pressure, 0), 1);
    EXPECT_EQ(wave, kept);
    EXPECT_EQ(pressure, keptPressure);
}

}  // namespace
