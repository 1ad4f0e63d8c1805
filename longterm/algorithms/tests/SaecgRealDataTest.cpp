// The signal-averaged ECG on the Frank leads of PTB s0010_re (1000 Hz, 2000 units per mV) and
// the frequency-domain group on 20 s of MIT-BIH 100. The measures are printed for the record.
#include "XyzBeats.h"

#include "Wfdb.h"

#include <VelmoraZip/Saecg.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Runs the record twice, first with each beat flagged and then with the flags GetBeatAccFlag
// chose, each time with filter codes 0 and 2. The beat count is checked exactly against the rule
// worked out here. The measures only get plausible ranges.
TEST(SaecgRealData, FrankLeadsOfAnInfarctionRecord)
{
    saecgtest::XyzRecording rec;
    std::string error;
    ASSERT_TRUE(saecgtest::LoadXyz("s0010_re", 1, &rec, &error)) << error;
    ASSERT_EQ(rec.rate, 1000);
    ASSERT_EQ(rec.gain, 2000);
    ASSERT_GT(rec.r.size(), 20u);
    for (const bool selected : {false, true}) {
        std::vector<int32_t> flags(rec.r.size(), selected ? 0 : 1);
        SAECG_IN in = saecgtest::Input(rec, flags.data());
        auto out = std::make_unique<SAECG_OUT>();
        if (selected) {
            // GetBeatAccFlag depends on this earlier call, so the order matters. With the flags
            // still 0 its result is a by-product, and the calls in the loop below overwrite it.
            ASSERT_EQ(SAECG_Detect(out.get(), &in), 0);  // sets the window length
            ASSERT_EQ(GetBeatAccFlag(&in), 0);
        }
        // The beats averaged: flagged, before the last, the window inside the leads.
        int expected = 0;
        // The window is 800 samples starting 120 before the R, so an R at 120 reads from sample 0
        // and the highest usable R is stride - 680. The bound i + 1 leaves out the last beat even
        // when it is flagged and fits.
        for (std::size_t i = 0; i + 1 < rec.r.size(); ++i)
            expected += flags[i] == 1 && rec.r[i] >= 120 && rec.r[i] - 120 + 800 <= rec.stride;
        for (const int code : {0, 2}) {
            in.filterCode = code;
            ASSERT_EQ(SAECG_Detect(out.get(), &in), 0);
            // Sample counts and sample units become ms and uV: at 1000 Hz one sample is 1 ms, and
            // at 2000 units per mV one unit is 0.5 uV. The printout scales neither las40 nor
            // noise.
            const double ms = 1000.0 / rec.rate, uv = 1000.0 / rec.gain;
            std::printf("s0010_re, %s beats, filter code %d: %d of %zu beats averaged; QRSd %.0f ms, fQRSd %.0f ms, "
                        "LAS40 %d ms, RMS40 %.1f uV, noise %.2f uV, verdict %d\n",
                        selected ? "selected" : "all", code, out->acceptedBeats, rec.r.size(), out->qrsDuration * ms,
                        out->fqrsDuration * ms, out->las40, out->rms40 * uv, out->noise, out->lateVerdict);
            EXPECT_EQ(out->acceptedBeats, expected);
            // A range for a plausible QRS of a real record, not a reference value. A result in the
            // wrong unit or a search that ran off the wave falls outside it.
            EXPECT_GE(out->qrsDuration * ms, 80);
            EXPECT_LE(out->qrsDuration * ms, 200);
            EXPECT_TRUE(std::isfinite(out->rms40) && std::isfinite(out->noise));
        }
        if (selected) {
            EXPECT_GT(expected, static_cast<int>(rec.r.size()) / 2) << "most beats of a steady rhythm match";
        }
    }
}

TEST(SaecgRealData, FrequencyDomainOnMitBih100)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea";
    const int seconds = 20;
    // 360 * 20 = 7200 frames are requested, while count below is taken from the header's
    // frequency. The two agree because this record runs at 360 Hz.
    ASSERT_TRUE(wfdb::ReadSignals(hea, &header, &signals, &error, 0, 360 * seconds)) << error;
    const int rate = static_cast<int>(header.frequency), count = rate * seconds;
    std::vector<int16_t> x(signals[0].begin(), signals[0].end()), y(signals[1].begin(), signals[1].end());
    std::vector<float> values(4000), axis(4000), power(1023), coherence(1023), phase(1023), response(4000);
    std::vector<int32_t> r(4000);
    int32_t n = 0, rf = 0, pf = 0, spectrum[6], impulse[4];
    ASSERT_EQ(AutoPowerSpectrum(x.data(), count, rate, static_cast<int>(header.signals[0].gain), 1, power.data(),
                                axis.data(), &n, spectrum),
              1);
    // Later calls reuse n for their own output length, so the number of spectrum bins is kept here
    // for the loop over power, coherence and phase.
    const int bins = n;
    ASSERT_EQ(RF(x.data(), y.data(), count, rate, coherence.data(), axis.data(), &n, &rf), 1);
    ASSERT_EQ(PhaseFrequency(x.data(), y.data(), count, rate, phase.data(), axis.data(), &n, &pf), 1);
    for (int k = 0; k < bins; ++k) {
        EXPECT_TRUE(std::isfinite(power[static_cast<std::size_t>(k)]) && power[static_cast<std::size_t>(k)] >= 0) << k;
        EXPECT_GE(coherence[static_cast<std::size_t>(k)], 0.0f) << k;
        // Coherence cannot exceed 1 mathematically; the small allowance covers float rounding.
        EXPECT_LE(coherence[static_cast<std::size_t>(k)], 1.0f + 1e-5f) << k;
        EXPECT_LE(std::abs(phase[static_cast<std::size_t>(k)]), 90.0f) << k;
    }
    ASSERT_EQ(PIH(x.data(), y.data(), count, rate, response.data(), axis.data(), &n, impulse), 1);
    for (int k = 0; k < n; ++k)
        ASSERT_TRUE(std::isfinite(response[static_cast<std::size_t>(k)])) << k;
    // The lead is correlated with itself, so the largest value must sit at lag 0, which is the
    // middle index n / 2 of an axis with as many negative as positive lags.
    ASSERT_EQ(Xcorr(x.data(), x.data(), count, rate, r.data(), axis.data(), &n), 1);
    const int L = n / 2;
    for (int k = 0; k < n; ++k)
        EXPECT_LE(r[static_cast<std::size_t>(k)], r[static_cast<std::size_t>(L)]) << k - L;
    std::printf("MIT-BIH 100, 20 s at %d Hz: %d bins up to 21 Hz; spectrum findings %d %d %d %d %d %d; coherence "
                "flag %d; phase flag %d; impulse findings %d %d %d %d\n",
                rate, bins, spectrum[0], spectrum[1], spectrum[2], spectrum[3], spectrum[4], spectrum[5], rf, pf,
                impulse[0], impulse[1], impulse[2], impulse[3]);
}

}  // namespace
