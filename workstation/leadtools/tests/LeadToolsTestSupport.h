// Shared fixtures of the lead-tool tests: case records from PTB s0010_re or synthetic leads, and
// the artefact folder.
#pragma once

#include <WorkstationCases/ItCaseRecord.h>

#include <Wfdb.h>
#include <gtest/gtest.h>

#include <ArtefactPng.h>
#include <QDir>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <filesystem>

namespace leadtools_test {

// The first `samples` samples of the 12 standard leads of s0010_re (1000 Hz) as a 12-lead case.
inline void FillS0010(workstation::CItCaseRecord& record, int samples = 10000)
{
    constexpr int kLeads = 12;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
    ASSERT_TRUE(wfdb::ReadSignals(hea, &header, &signals, &error, 0, samples)) << error;
    ASSERT_GE(signals.size(), size_t(kLeads));
    workstation::AllocSampleBuffer(&record.Wave.Samples, uint32_t(kLeads * samples));
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < samples; ++i)
            record.Wave.Samples[size_t(lead) * size_t(samples) + size_t(i)] =
                int16_t(std::clamp(signals[size_t(lead)][size_t(i)], -32768, 32767));
    record.Wave.Resolution = uint32_t(header.signals[0].gain);
    record.Wave.LeadSet = 0;
    record.Wave.SampleRate = uint16_t(header.frequency);
    record.Wave.SampleCount = samples;
    record.Check.CheckItem = 0;
    record.Header.RecordType = EcgRecordType_Ecg;
}

inline void SavePicture(QWidget& window, const char* name)
{
    QDir().mkpath(QUENTA_ARTEFACTS_DIR);
    artefact::SavePng(window.grab().toImage(), QString(QUENTA_ARTEFACTS_DIR) + "/" + name);
}

}  // namespace leadtools_test
