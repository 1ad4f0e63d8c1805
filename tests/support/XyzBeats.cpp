/*
 * Turns a shared record into one flat buffer of three leads plus a list of beat positions, and
 * wraps both as input for the averaging. LoadXyz stores whole leads one after another, so sample i
 * of lead n sits at n * stride + i; it detects on averaged groups of samples, then refines each
 * hit at the full rate. Input only passes pointers into the recording, so the recording must
 * outlive the result and its vectors must not be resized meanwhile.
 */
#include "XyzBeats.h"

#include "Wfdb.h"

#include <VelmoraZip/QrsDetect.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace saecgtest {

bool LoadXyz(const std::string& record, int copies, XyzRecording* out, std::string* error)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / (record + ".hea");
    if (!wfdb::ReadSignals(hea, &header, &signals, error))
        return false;
    int leads[3] = {-1, -1, -1};
    for (std::size_t k = 0; k < header.signals.size(); ++k)
        for (int lead = 0; lead < 3; ++lead)
            if (header.signals[k].description == std::string("v") + "xyz"[lead])
                leads[lead] = static_cast<int>(k);
    // Both failures return before anything is written to `out`, so it keeps its earlier contents.
    if (leads[0] < 0 || leads[1] < 0 || leads[2] < 0) {
        *error = "no vx, vy and vz in " + record;
        return false;
    }
    const int length = static_cast<int>(signals[static_cast<std::size_t>(leads[0])].size());
    out->rate = static_cast<int>(header.frequency);
    out->gain = static_cast<int>(header.signals[static_cast<std::size_t>(leads[0])].gain);
    out->stride = length * copies;
    out->samples.assign(static_cast<std::size_t>(3) * out->stride, 0);
    for (int lead = 0; lead < 3; ++lead) {
        const auto& s = signals[static_cast<std::size_t>(leads[lead])];
        for (int c = 0; c < copies; ++c)
            std::copy(s.begin(), s.end(), out->samples.begin() + lead * out->stride + c * length);
    }
    const int32_t* x = out->samples.data();
    auto at = [&](int lead, int64_t i) { return x[lead * static_cast<int64_t>(out->stride) + i]; };

    const int k = HolterDetectionDecimation(out->rate);
    SQrsDetParam p;
    p.adGain = out->gain;
    p.sampleRate = out->rate / k;
    p.channels = 2;
    bool first = true;
    out->r.clear();
    // Each step averages k samples into one for the detector; a last group shorter than k is
    // dropped.
    for (int64_t i = 0; i + k <= out->stride; i += k) {
        int64_t sums[2] = {0, 0};
        for (int j = 0; j < k; ++j)
            for (int lead = 0; lead < 2; ++lead)
                sums[lead] += at(lead, i + j);
        int v[2] = {static_cast<int>(sums[0] / k), static_cast<int>(sums[1] / k)};
        const SQrsDetResult r = QrsdetHolter(v, &p, first ? 1 : 0);
        first = false;
        if (r.rPosition <= 0)
            continue;
        // The detector counts averaged samples from 1, so this is the middle of the group in
        // full-rate samples: with k = 4, position 10 gives 9 * 4 + 2 = 38.
        const int64_t coarse = static_cast<int64_t>(r.rPosition - 1) * k + k / 2;
        const int reach = 40 * out->rate / 1000;
        int64_t best = -1, steepest = -1;
        // Starts at 1 at the earliest because the slope reads sample j - 1.
        for (int64_t j = std::max<int64_t>(coarse - reach, 1); j <= std::min<int64_t>(coarse + reach, out->stride - 1); ++j) {
            int64_t slope = 0;
            for (int lead = 0; lead < 3; ++lead)
                slope += std::abs(at(lead, j) - at(lead, j - 1));
            // The strict comparison keeps the earliest of equally steep samples.
            if (slope > steepest) {
                steepest = slope;
                best = j;
            }
        }
        if (best >= 0)
            out->r.push_back(static_cast<int32_t>(best));
    }
    return true;
}

SAECG_IN Input(XyzRecording& rec, int32_t* flags)
{
    SAECG_IN in;
    in.samples = rec.samples.data();
    in.stride = rec.stride;
    in.sampleRate = rec.rate;
    in.gain = rec.gain;
    in.beatCount = static_cast<int32_t>(rec.r.size());
    in.rPositions = rec.r.data();
    in.acceptFlags = flags;
    return in;
}

}  // namespace saecgtest
