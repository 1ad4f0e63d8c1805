// A stored record made from real data: the first 10 s of the twelve standard leads of PTB
// s0010_re (from the shared data folder), written with the program's record library.
#pragma once

#include <WorkstationCases/ItCaseRecord.h>

// The WFDB reader names a member "signals", Qt's keyword macro.
#undef signals
#include <Wfdb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace workstation::pages::test {

// Writes the record of examination kind `checkItem` to `file`; `complete` may set more of the
// record (its stored result) before it is written.
inline void WritePtbRecord(const std::filesystem::path& file, int checkItem,
                           const std::function<void(CItCaseRecord&)>& complete = {})
{
    namespace fs = std::filesystem;
    constexpr int kLeads = 12, kSamples = 10000;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", &header, &signals, &error, 0,
                                  kSamples))
        << error;
    ASSERT_GE(signals.size(), size_t(kLeads));
    CItCaseRecord record;
    ASSERT_NE(record.Codec, nullptr) << "the record library beside the test";
    record.FreeBuffers();
    record.Reset();
    record.Header.RecordType = EcgRecordType_Ecg;
    record.Wave.Resolution = uint32_t(header.signals[0].gain);
    record.Wave.SampleRate = uint16_t(header.frequency);
    record.Wave.SampleCount = kSamples;
    record.Wave.Samples = AllocRecordSamples(kLeads * kSamples);
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kSamples; ++i)
            record.Wave.Samples[lead * kSamples + i] = int16_t(std::clamp(signals[size_t(lead)][size_t(i)], -32768, 32767));
    record.Check.CheckItem = uint8_t(checkItem);
    if (complete)
        complete(record);
    ASSERT_EQ(record.SaveFile(file), 0);
}

}  // namespace workstation::pages::test
