// A caller-built analysis record in the small size, with helpers to fill the fields the analysis
// reads and a synthetic 12-lead signal.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "RestEcgRecord.h"

class RestRecord {
public:
    explicit RestRecord(int rate = 1000, int samples = 10000, int leadSet = 0)
        : bytes_(kRestEcgRecordSizeSmall, 0)
    {
        record()->SampleRate = static_cast<uint16_t>(rate);
        record()->SampleCount = samples;
        record()->Resolution = 1000;
        record()->LeadSet = static_cast<uint8_t>(leadSet);
        record()->PaceMode = 3;
    }

    RESTECG_RECORD* record() { return reinterpret_cast<RESTECG_RECORD*>(bytes_.data()); }
    int16_t* lead(int k) { return RestEcgLeadSamples(record(), k, record()->SampleCount); }

    // A plain beat pattern (narrow QRS every `rr` samples) on every lead, in counts.
    void FillBeats(int leads, int rr, int amplitude)
    {
        const int n = record()->SampleCount;
        for (int k = 0; k < leads; ++k) {
            int16_t* x = lead(k);
            for (int i = 0; i < n; ++i) {
                const int phase = i % rr;
                const double qrs = std::exp(-0.5 * std::pow((phase - rr / 2) / 12.0, 2));
                x[i] = static_cast<int16_t>(amplitude * qrs + 20 * std::sin(i * 0.01));
            }
        }
    }

private:
    std::vector<uint8_t> bytes_;
};
