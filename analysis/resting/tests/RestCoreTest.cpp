// restcore's entry over ECGRECORD: window and rate checks, the failure form, the filter word.
#include "restcore/RestCore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

std::unique_ptr<ECGRECORD> MakeRecord(uint16_t rate, uint32_t frames)
{
    auto record = std::make_unique<ECGRECORD>();
    std::memset(record.get(), 0, sizeof(ECGRECORD));
    record->kind = kEcgRecordKindEcg;
    record->recordSize = kEcgRecordSize;
    record->countsPerMillivolt = 1000;
    record->sampleRate = rate;
    record->frameCount = frames;
    record->sex = 1;
    return record;
}

int16_t MeasurementI16(const ECGRECORD& r, std::size_t offset)
{
    int16_t v;
    std::memcpy(&v, r.measurements + offset, sizeof v);
    return v;
}

void ExpectFailureForm(const ECGRECORD& r)
{
    EXPECT_EQ(r.statements[0].code, 982);
    EXPECT_EQ(r.statements[1].code, 0);
    EXPECT_EQ(MeasurementI16(r, kEcgMeasPr), 9999);
    EXPECT_EQ(MeasurementI16(r, kEcgMeasPAxis), 9999);
    EXPECT_EQ(MeasurementI16(r, kEcgMeasHeartRate), 0);
    EXPECT_EQ(r.analysisFlags[0], 0);
    EXPECT_EQ(r.leadRecords[0][224], 0);
}

TEST(RestCore, NullRecordFails)
{
    EXPECT_EQ(RestEcgAnalysis(nullptr, 0), 0);
}

TEST(RestCore, WrongRatesAndLengthsGiveTheirMessageAndTheFailureForm)
{
    struct Case {
        uint16_t rate;
        const char* message;
    };
    const Case cases[] = {
        {500, "数据量过长，无法分析！"},     // 10000 frames are 20 s
        {600, "数据量过长，无法分析！"},     // 16 s
        {1300, "数据量过短，无法分析！"},    // 7 s
        {0, "数据量过长，无法分析！"},       // no rate at all
        {1250, "数据采样率不对，无法分析！"}, // 8 s, but outside 900..1200
        {800, "数据采样率不对，无法分析！"},  // 12 s
    };
    for (const Case& c : cases) {
        auto record = MakeRecord(c.rate, 10000);
        std::memset(record->statements, 0x5A, sizeof record->statements);
        record->analysisFlags[3] = 77;
        testing::internal::CaptureStdout();
        const int result = RestEcgAnalysis(record.get(), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, 0) << c.rate;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.rate << ": " << out;
        ExpectFailureForm(*record);
        EXPECT_EQ(record->analysisFlags[3], 0);
    }
}

TEST(RestCore, WindowOutsideTheRecordingFailsWithoutReadingIt)
{
    struct Case {
        uint32_t frames;
        int start;
    };
    const Case cases[] = {
        {9999, 0},          // shorter than one window
        {20000, 10001},     // window runs past the end
        {20000, -1},        // negative start
        {400000, 0},        // frame count above the record's capacity
        {0x80000000u, 0},   // negative when read as the signed value
    };
    for (const Case& c : cases) {
        auto record = MakeRecord(1000, c.frames);
        std::memset(record->beatTable, 0x33, sizeof record->beatTable);
        std::memset(record->leadRecords[12], 0x44, 228);
        testing::internal::CaptureStdout();
        EXPECT_EQ(RestEcgAnalysis(record.get(), c.start), 0) << c.frames << " " << c.start;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ExpectFailureForm(*record);
        // The previous call's beat table and the lead records beyond V6 are left as they were.
        EXPECT_EQ(record->beatTable[119].qrsWidth, 0x33333333);
        EXPECT_EQ(record->leadRecords[12][0], 0x44);
    }
}

TEST(RestCore, FlatRecordIsRefusedCleanly)
{
    // A silent 1000 Hz recording: the analysis finds no beats and reports the failure form.
    auto record = MakeRecord(1000, 30000);
    testing::internal::CaptureStdout();
    const int result = RestEcgAnalysis(record.get(), 7000);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    ExpectFailureForm(*record);
}

TEST(EcgRecordFilterWord, PacksAndUnpacksWithTheTransposedThirdCode)
{
    const EcgFilterSettings s{1, 3, 2, 7};
    EXPECT_EQ(PackEcgFilterWord(s), 7 * 256 + 5 * 32 + 3 * 4 + 1);
    for (int third = 0; third <= 6; ++third) {
        const EcgFilterSettings in{3, 7, third, 255};
        const EcgFilterSettings out = UnpackEcgFilterWord(PackEcgFilterWord(in));
        EXPECT_EQ(out.first, 3);
        EXPECT_EQ(out.second, 7);
        EXPECT_EQ(out.third, third);
        EXPECT_EQ(out.further, 255);
    }
}

}  // namespace
