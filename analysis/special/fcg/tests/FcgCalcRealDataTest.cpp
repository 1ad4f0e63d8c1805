// The frequency-domain cardiogram of a real recording: V5 and II of PTB s0010_re (38.4 s at
// 1000 Hz, about 82 beats per minute).
#include <FcgCalc/FcgCalc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TwelveLeadRecord.h"

namespace {

struct Leads {
    std::unique_ptr<ECGRECORD> record;
    std::vector<short> v5, ii;
};

// Copies two columns of the record into separate series. On a load failure it reports the error
// and returns a null record with empty leads, which the caller has to check before using them.
Leads LoadS0010()
{
    Leads leads;
    std::string error;
    leads.record = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
    if (leads.record == nullptr) {
        ADD_FAILURE() << error;
        return leads;
    }
    for (uint32_t f = 0; f < leads.record->frameCount; ++f) {
        leads.ii.push_back(leads.record->samples[f][1]);
        leads.v5.push_back(leads.record->samples[f][10]);
    }
    return leads;
}

// An averaged periodogram written out directly: every tenth sample, less the truncated mean,
// 512-sample segments every 256, |DFT|^2 / 512 averaged.
std::vector<double> Periodogram(const std::vector<short>& lead, int step)
{
    std::vector<double> s;
    for (std::size_t i = 0; i < lead.size(); i += static_cast<std::size_t>(step)) s.push_back(lead[i]);
    double sum = 0;
    for (double v : s) sum += v;
    // Truncating leaves an offset below one unit. Over a full 512-sample segment a constant
    // cancels in every bin but 0, so only bin 0 feels it.
    const double mean = std::trunc(sum / static_cast<double>(s.size()));
    for (double& v : s) v -= mean;
    std::vector<double> p(kFcgSpectrumBins, 0.0);
    int segments = 0;
    // 3840 decimated samples give 14 segments. At least one is needed, because the count is the
    // divisor below.
    for (std::size_t start = 0; start + 512 <= s.size(); start += 256, ++segments) {
        for (int k = 0; k < kFcgSpectrumBins; ++k) {
            std::complex<double> x = 0;
            for (int t = 0; t < 512; ++t) x += s[start + static_cast<std::size_t>(t)] * std::polar(1.0, -2 * M_PI * k * t / 512);
            p[static_cast<std::size_t>(k)] += std::norm(x) / 512;
        }
    }
    for (double& v : p) v /= segments;
    return p;
}

TEST(FcgCalcRealData, PtbS0010PowerSpectraAndHeartRateHarmonics)
{
    const Leads leads = LoadS0010();
    ASSERT_NE(leads.record, nullptr);
    ECGRECORD* rec = leads.record.get();
    // The step of 10 passed to Periodogram below reaches 100 samples per second only at this rate.
    ASSERT_EQ(rec->sampleRate, 1000);
    const int rate = rec->sampleRate;
    const int n = static_cast<int>(leads.ii.size());

    CFcgCalc calc;
    for (const auto* lead : {&leads.v5, &leads.ii}) {
        const int kind = lead == &leads.v5 ? 1 : 2;
        std::vector<float> power(kFcgSpectrumBins), freq(kFcgFrequencyValues);
        int count = 0;
        POWERSPECTRUM f{};
        calc.PowerSpectrum(rec, 10, const_cast<short*>(lead->data()), n, rate, kind, power.data(),
                           freq.data(), &count, &f);
        ASSERT_EQ(count, kFcgSpectrumBins);
        const std::vector<double> want = Periodogram(*lead, 10);
        const double top = *std::max_element(want.begin(), want.end());
        // The tolerance scales with the tallest expected bin, so small bins are held to the same
        // absolute error as large ones.
        for (int k = 0; k < kFcgSpectrumBins; ++k)
            EXPECT_NEAR(power[k], want[static_cast<std::size_t>(k)], 1e-5 * top) << "lead kind " << kind << " bin " << k;
        std::printf("lead kind %d: peak bin %d, findings %d %d %d %d %d %d\n", kind, calc.peakIndex, f.firstPeakRatio,
                    f.spacingIrregular, f.firstPeakLow, f.harmonicsLow, f.laterPeakHigher, f.peaksHigh);
        // V5 is checked only bin by bin; the harmonic test below is for lead II.
        if (kind != 2) continue;

        // Lead II: 82 beats per minute is bin 7; its harmonics are the spectrum's tallest maxima.
        EXPECT_NEAR(calc.peakIndex, 7, 1);
        std::vector<int> maxima;
        // Applies the same strict rule as LocalExtrema, so plateaus and the end bins are left out.
        for (int i = 0; i + 2 < kFcgSpectrumBins; ++i) {
            if (power[i + 1] > power[i] && power[i + 2] < power[i + 1]) maxima.push_back(i + 1);
        }
        // Sorting by falling power first makes the resize keep the four tallest maxima, or fewer
        // if there are not that many.
        std::sort(maxima.begin(), maxima.end(), [&](int a, int b) { return power[a] > power[b]; });
        maxima.resize(std::min<std::size_t>(maxima.size(), 4));
        for (int bin : maxima) {
            // Rounds to the nearest multiple of 7: bin 13 gives 16 / 7 = 2 and is one bin from 14,
            // which passes; bin 10 gives 1 and is three bins from 7, which fails.
            const int harmonic = (bin + 3) / 7;
            EXPECT_LE(std::abs(bin - 7 * harmonic), 1) << "maximum at bin " << bin;
        }
    }
}

}  // namespace
