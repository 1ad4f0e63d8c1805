// A case record made from PTB s0010_re for the tests that open a stored case.
#pragma once

#include <WorkstationCases/ItCaseRecord.h>

#include <Wfdb.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace workstation {

// A stored record file of the first 10 s of the 12 standard leads of s0010_re (empty path when
// it cannot be made).
inline std::filesystem::path WriteS0010(const std::filesystem::path& folder, int leadSet = 0)
{
    constexpr int kLeads = 12, kSamples = 10000;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const std::filesystem::path source = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
    if (!wfdb::ReadSignals(source, &header, &signals, &error, 0, kSamples))
        return {};
    CItCaseRecord record;
    record.Header.RecordType = EcgRecordType_Ecg;
    record.Wave.Resolution = uint32_t(header.signals[0].gain);
    record.Wave.SampleRate = uint16_t(header.frequency);
    record.Wave.SampleCount = kSamples;
    record.Wave.LeadSet = uint16_t(leadSet);
    record.Wave.Samples = AllocRecordSamples(kLeads * kSamples);
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kSamples; ++i)
            record.Wave.Samples[lead * kSamples + i] = int16_t(std::clamp(signals[size_t(lead)][size_t(i)], -32768, 32767));
    record.Patient.Sex = 1;
    record.Patient.Age = 36 * 365;
    std::copy_n(u"Wei", 3, record.Patient.FirstName);
    std::copy_n(u"Zhang", 5, record.Patient.LastName);
    record.Check.MedicalType = 2;
    record.Result.Measurements.Rate = 82;
    record.Result.Measurements.RV5 = 1.25f;
    record.Result.Measurements.SV1 = 0.5f;
    const std::filesystem::path path = folder / "s0010.ECG";
    return record.SaveFile(path) == kCaseOk ? path : std::filesystem::path();
}

}  // namespace workstation
