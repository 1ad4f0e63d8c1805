// The result file end to end: a recording converted on its first opening and saved, read back on
// the next, rewritten byte for byte, and hostile files refused.
#include "AbpCaseFixture.h"

#include <HolterBase/EnvSingleton.h>

#include <cstring>

namespace fs = std::filesystem;
using namespace abptest;

namespace {

int32_t Le32(const std::string& bytes, std::size_t at)
{
    int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

class AbpResultFile : public AbpCase {
protected:
    // A recording of `count` readings every 20 minutes from 08:00, some failed, none with result.
    void RecordingOf(int count)
    {
        std::vector<RepMeasure> measures;
        for (int i = 0; i < count; ++i) {
            RepMeasure m;
            m.hour = static_cast<uint8_t>(i * 20 / 60);
            m.minute = static_cast<uint8_t>(i * 20 % 60);
            m.base = 60;
            m.sys = static_cast<uint8_t>(60 + (i * 37) % 50);
            m.dia = static_cast<uint8_t>(15 + (i * 11) % 25);
            m.map = static_cast<uint8_t>(35 + (i * 7) % 20);
            m.rate = static_cast<uint8_t>(60 + i % 30);
            m.code = i % 9 == 4 ? 2 : 0;
            m.exclusion = i % 13 == 6 ? 128 : 0;
            measures.push_back(m);
        }
        RepFile rep;
        rep.Text(528, "Test Patient").Text(548, "52").Start(2026, 3, 2, 8, 0, 0).DayNight(7, 0, 30, 22, 0, 60)
            .Byte(265, 23).Measures(measures);
        rep.Write(repPath);
        ASSERT_EQ(Mgr().ReadPatientFromRepFile(), 1);
    }
    struct Snapshot {
        std::vector<SAbpBpInfo> readings;
        std::string statistics, summary;
        std::vector<SAbpStdDeviation> deviations;
    };
    Snapshot Take()
    {
        Snapshot s;
        s.readings = Mgr().GetAbpBpInfo();
        int count = 0;
        const SAbpStatistics* st = Mgr().GetAbpStatistics(count);
        s.statistics.assign(reinterpret_cast<const char*>(st), sizeof(SAbpStatistics) * count);
        s.summary.assign(reinterpret_cast<const char*>(&Mgr().GetAbpSummaryResult()), sizeof(SAbpSummaryResult));
        s.deviations = Mgr().GetAbpStdDeviation();
        return s;
    }
    static void ExpectSame(const Snapshot& a, const Snapshot& b)
    {
        ASSERT_EQ(a.readings.size(), b.readings.size());
        EXPECT_EQ(0, std::memcmp(a.readings.data(), b.readings.data(), a.readings.size() * sizeof(SAbpBpInfo)));
        EXPECT_EQ(a.statistics, b.statistics);
        EXPECT_EQ(a.summary, b.summary);
        ASSERT_EQ(a.deviations.size(), b.deviations.size());
        EXPECT_EQ(0, std::memcmp(a.deviations.data(), b.deviations.data(), a.deviations.size() * sizeof(SAbpStdDeviation)));
    }
};

TEST_F(AbpResultFile, FirstOpeningConvertsAndSavesTheNextReadsTheSame)
{
    RecordingOf(70);
    ASSERT_EQ(Mgr().ReadResult(), 0);
    const Snapshot converted = Take();
    ASSERT_EQ(converted.readings.size(), 70u);
    ASSERT_EQ(converted.deviations.size(), 3u);

    const std::string bytes = ReadBytes(resultPath);
    ASSERT_EQ(bytes.size(), 5468u);  // 804 + 70 x 56 + 3 x 248
    EXPECT_EQ(Le32(bytes, 108), 70);
    EXPECT_EQ(Le32(bytes, 112), 12);
    EXPECT_EQ(Le32(bytes, 116), 1);
    EXPECT_EQ(Le32(bytes, 120), 3);
    // Every pad byte is zero: the 20 after the settings, the header's 16, and 16 after each record.
    auto zeros = [&](std::size_t at, std::size_t n) { return bytes.substr(at, n) == std::string(n, '\0'); };
    EXPECT_TRUE(zeros(88, 20));
    EXPECT_TRUE(zeros(124, 16));
    EXPECT_TRUE(zeros(140 + 168, 16));
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(zeros(324 + 40 * k + 24, 16)) << "period record " << k;
    for (int k = 0; k < 70; ++k)
        EXPECT_TRUE(zeros(804 + 56 * k + 40, 16)) << "reading " << k;
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(zeros(804 + 56 * 70 + 248 * k + 232, 16)) << "SD record " << k;
    // The records lie in the file as they are in memory.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 804 + 56 * 5, &converted.readings[5], sizeof(SAbpBpInfo)));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 140, &Mgr().GetAbpSummaryResult(), sizeof(SAbpSummaryResult)));

    const SDiagnosisInfo info = Case();
    EXPECT_EQ(info.Record.RstFilePath, resultPath.string());
    EXPECT_EQ(info.Record.BatteryInfo, 1);

    // The next opening reads the saved file: nothing is recomputed, the records are identical.
    Mgr().ReleaseData();
    fs::remove(repPath);
    ASSERT_EQ(Mgr().ReadResult(), 0);
    ExpectSame(Take(), converted);
    EXPECT_EQ(Case().Record.BatteryInfo, 0);

    // Write, read, write: the same bytes.
    ASSERT_EQ(Mgr().WriteResult(), 0);
    const std::string again = ReadBytes(resultPath);
    EXPECT_EQ(again, bytes);
}

TEST_F(AbpResultFile, TheSavedSettingsBecomeCurrentWhenTheCaseOpens)
{
    UseReadings({Reading(0, 0, 120), Reading(0, 30, 130)});
    SAbpAnalysisArgu saved = Settings();
    saved.DayTimeStart = 25200;
    SetSettings(saved);  // in memory, as the settings dialog does
    ASSERT_EQ(Mgr().ReCalcAll(), 0);

    CEnvSingleton::Instance()->ResetConfihInfo();  // the ini still holds 28800
    ASSERT_EQ(Settings().DayTimeStart, 28800);
    ASSERT_EQ(Mgr().ReadResult(), 0);
    EXPECT_EQ(Settings().DayTimeStart, 25200);
    EXPECT_EQ(Settings(), saved);
}

TEST_F(AbpResultFile, NoReadingsWriteNoReadingRecords)
{
    UseReadings({});
    ASSERT_EQ(Mgr().ReCalcAll(), 0);
    const std::string bytes = ReadBytes(resultPath);
    EXPECT_EQ(bytes.size(), 804u + 3 * 248);
    EXPECT_EQ(Le32(bytes, 108), 0);
    ASSERT_EQ(Mgr().ReadResult(), 0);
    EXPECT_TRUE(Mgr().GetAbpBpInfo().empty());
    EXPECT_EQ(Mgr().GetAbpStdDeviation().size(), 3u);
}

TEST_F(AbpResultFile, AFileThatCannotBeCreatedLeavesRecordsAndCase)
{
    SDiagnosisInfo info = Case();
    info.Record.RstFilePath = (folder / "missing" / "case.result").string();
    SetCase(info);
    Mgr().SetAbpBpInfo({Reading(0, 0, 120)});
    EXPECT_EQ(Mgr().WriteResult(), 1);
    EXPECT_EQ(Case().Record.BatteryInfo, 0);
    EXPECT_EQ(Mgr().GetAbpBpInfo().size(), 1u);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(AbpResultFile, AConversionThatCannotBeSavedIsConvertedAgainNextTime)
{
    RecordingOf(12);
    fs::create_directories(resultPath / "blocked");  // a folder where the result file would go
    ASSERT_EQ(Mgr().ReadResult(), 0);
    EXPECT_EQ(Mgr().GetAbpBpInfo().size(), 12u);
    EXPECT_EQ(Case().Record.RstFilePath, "");
    EXPECT_EQ(Case().Record.BatteryInfo, 0);
    fs::remove_all(resultPath);
    ASSERT_EQ(Mgr().ReadResult(), 0);
    EXPECT_EQ(Case().Record.RstFilePath, resultPath.string());
    EXPECT_EQ(ReadBytes(resultPath).size(), 804u + 12 * 56 + 3 * 248);
}

TEST_F(AbpResultFile, HostileFilesAreRefusedAndLeaveTheManagerEmpty)
{
    UseReadings({Reading(0, 0, 120), Reading(0, 30, 130), Reading(1, 0, 125)});
    ASSERT_EQ(Mgr().ReCalcAll(), 0);
    const std::string good = ReadBytes(resultPath);
    ASSERT_EQ(good.size(), 804u + 3 * 56 + 3 * 248);
    auto with = [&](std::size_t at, int32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    struct Row {
        const char* what;
        std::string bytes;
    };
    const Row rows[] = {
        {"negative reading count", with(108, -1)},
        {"huge reading count", with(108, 0x7FFFFFFF)},
        {"one reading more than the file holds", with(108, 4)},
        {"negative SD count", with(120, -5)},
        {"huge SD count", with(120, 0x40000000)},
        {"period count 11", with(112, 11)},
        {"period count 0", with(112, 0)},
        {"the last record cut short", good.substr(0, good.size() - 1)},
        {"only the settings", good.substr(0, 108)},
        {"empty", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WriteBytes(resultPath, row.bytes);
        Mgr().SetAbpBpInfo({Reading(0, 0, 1)});
        EXPECT_EQ(Mgr().ReadResult(), 1);
        EXPECT_TRUE(Mgr().GetAbpBpInfo().empty());
        EXPECT_TRUE(Mgr().GetAbpStdDeviation().empty());
        EXPECT_EQ(Mgr().GetAbpSummaryResult().successRatio, 0.0f);
    }
    // Extra bytes after the records, and a version other than 1, are read as they are.
    WriteBytes(resultPath, with(116, 7) + std::string(10, 'x'));
    EXPECT_EQ(Mgr().ReadResult(), 0);
    EXPECT_EQ(Mgr().GetAbpBpInfo().size(), 3u);
}

}  // namespace
