// A stored 12-lead record with mutated samples that once led the TQ-interval cancellation of the
// atrial analysis to form a pointer before its working array. The record goes through the record
// library's own parser and analysis-record builder, as the stored-record analysis does, and the
// analysis must run to an answer; the sanitizer build reports any undefined behaviour.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "EcgInterp/EcgInterp.h"
#include "IEcgSignal.h"
#include "RestEcgRecord.h"
#include "platform/Library.h"

namespace {

std::vector<std::unique_ptr<int16_t[]>> g_buffers;

int16_t* Allocate(uint32_t count)
{
    g_buffers.push_back(std::make_unique<int16_t[]>(count == 0 ? 1 : count));
    return g_buffers.back().get();
}

}  // namespace

TEST(RestEcgStoredRecord, MutatedTwelveLeadRecordIsAnalysedWithoutFault)
{
    const std::filesystem::path file =
        std::filesystem::path(QUENTA_SHARED_DATA) / "repro" / "stored-12lead-atrial-ub.ecg";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    platform::Library library("EcgSignal");
    auto getSignal = library.Function<GetEcgSignalFn>("GetEcgSignal");
    ASSERT_NE(getSignal, nullptr) << "EcgSignal not found beside the test";
    IEcgSignal* signal = getSignal(&Allocate);
    ASSERT_NE(signal, nullptr);

    auto header = std::make_unique<SEcgRecordHeader>();
    auto exam = std::make_unique<tagECGCheckList>();
    auto patient = std::make_unique<tagECGPatient>();
    auto wave = std::make_unique<SEcgWaveSettings>();
    auto rhythm = std::make_unique<SEcgRhythmBlock>();
    auto results = std::make_unique<tagECGResult>();
    std::memset(header.get(), 0, sizeof *header);
    std::memset(exam.get(), 0, sizeof *exam);
    std::memset(patient.get(), 0, sizeof *patient);
    std::memset(wave.get(), 0, sizeof *wave);
    std::memset(rhythm.get(), 0, sizeof *rhythm);
    std::memset(results.get(), 0, sizeof *results);
    std::vector<EVERYBEATPAR> beats(kEcgBeatParamCapacity);
    results->BeatParams = beats.data();
    ASSERT_NE(signal->ParseRecord(bytes.data(), static_cast<uint32_t>(bytes.size()), *header, *exam, *patient, *wave,
                                  *rhythm, *results),
              0);
    std::vector<uint8_t> record(kRestEcgRecordSizeSmall, 0);
    const int built = signal->BuildAnalysisRecord(record.data(), static_cast<int>(record.size()), *header, *exam,
                                                  *patient, *wave, *rhythm, *results);
    signal->Release();
    ASSERT_EQ(built, 0);

    auto* rest = reinterpret_cast<RESTECG_RECORD*>(record.data());
    const int result = RestEcgAnalysis(rest, nullptr);
    EXPECT_TRUE(result == kRestEcgAnalysed || result == kRestEcgFailed || result == kRestEcgTooShort) << result;
    EXPECT_NE(rest->Statements[0].Code, 0) << "an analysed record carries at least one statement";
    g_buffers.clear();
}
