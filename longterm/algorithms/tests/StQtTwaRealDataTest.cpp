// ST, QT and T-wave alternans on real recordings: the PTB record s0010_re (12 leads at 1000 Hz,
// inferolateral infarction) with the beats the Holter QRS detector finds in it, and the first
// three minutes of MIT-BIH 100 with its reference beats.
#include "LongTermRecordingFixture.h"

#include <VelmoraZip/Alternans.h>
#include <VelmoraZip/StQt.h>

#include "TwaResultArrays.h"
#include "Wfdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kWfdb = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";

class StQtRealData : public holtertest::TemporaryFolderTest {
protected:
    // The 15 signals of s0010_re and the R positions the Holter detector finds on leads I and II.
    void LoadPtb()
    {
        holtertest::LongTermRecording rec;
        ASSERT_TRUE(holtertest::MakeLongTermRecording("s0010_re", dir_ / "s0010.dat", &rec));
        for (int64_t r : holtertest::DetectBeats(rec))
            beats_.push_back(static_cast<int32_t>(r));
        std::string error;
        ASSERT_TRUE(wfdb::ReadSignals(kWfdb / "s0010_re.hea", &header_, &signals_, &error)) << error;
        ASSERT_EQ(signals_.size(), 15u);
        ASSERT_EQ(header_.frequency, 1000.0);
        ASSERT_GE(beats_.size(), 34u);
    }

    wfdb::Header header_;
    std::vector<std::vector<int32_t>> signals_;
    std::vector<int32_t> beats_;
};

int16_t Median33(std::vector<int16_t> last)
{
    std::sort(last.begin(), last.end());
    return last[16];
}

TEST_F(StQtRealData, PtbEightLeadStLevels)
{
    LoadPtb();
    constexpr int kRate = 1000, kCount = 1000;
    constexpr int kIsoPos = 440, kJPos = 600, kStPos = 660;  // 60 ms before, 100 and 160 ms after R
    static constexpr int kInput[8] = {1, 2, 6, 7, 8, 9, 10, 11};   // II, III, V1..V6 of the record
    static constexpr int kOutput[8] = {1, 2, 6, 7, 8, 9, 10, 11};  // their output leads
    // Fresh medians at 1000 Hz: a call at another rate, then one refused after the set-up.
    int16_t out[2 * kStOutputLeads] = {};
    std::vector<int16_t> window(8 * kCount);
    calST(window.data(), 0, 8, kRate + 1, 60, 160, 100, out);
    calST(window.data(), 0, 8, kRate, 60, 160, 100, out);

    std::vector<int16_t> levels[8], slopes[8];
    int measured = 0;
    const int64_t length = static_cast<int64_t>(signals_[0].size());
    for (int32_t r : beats_) {
        if (r - 500 < 0 || r + 500 > length)
            continue;
        for (int k = 0; k < 8; ++k)
            for (int i = 0; i < kCount; ++i)
                window[k * kCount + i] = static_cast<int16_t>(signals_[kInput[k]][r - 500 + i]);
        ASSERT_EQ(calST(window.data(), kCount, 8, kRate, 60, 160, 100, out), kStMeasured);
        ++measured;
        for (int k = 0; k < 8; ++k) {
            const int16_t* x = window.data() + k * kCount;
            levels[k].push_back(static_cast<int16_t>(x[kStPos] - x[kIsoPos]));
            slopes[k].push_back(static_cast<int16_t>(
                static_cast<int32_t>(static_cast<double>(static_cast<int16_t>(x[kStPos] - x[kJPos])) / 60 * 1000)));
            if (measured < 33)
                continue;
            const std::vector<int16_t> lastLevels(levels[k].end() - 33, levels[k].end());
            const std::vector<int16_t> lastSlopes(slopes[k].end() - 33, slopes[k].end());
            EXPECT_EQ(out[2 * kOutput[k]], Median33(lastLevels)) << "lead " << k << ", beat " << measured;
            EXPECT_EQ(out[2 * kOutput[k] + 1], Median33(lastSlopes)) << "lead " << k << ", beat " << measured;
        }
        EXPECT_EQ(out[0], static_cast<int16_t>(out[2] - out[4]));
    }
    ASSERT_GE(measured, 33);
    const double uvPerUnit = 1000.0 / header_.signals[0].gain;
    static const char* kNames[12] = {"I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"};
    std::printf("s0010_re, %d beats, ST levels (uV) at 160 ms:", measured);
    for (int o = 0; o < 12; ++o)
        std::printf(" %s %.0f", kNames[o], out[2 * o] * uvPerUnit);
    std::printf("\n");
}

TEST_F(StQtRealData, PtbBatchQt)
{
    LoadPtb();
    constexpr int kLeads = 12, kRate = 1000;
    const int64_t frames = static_cast<int64_t>(signals_[0].size());
    std::vector<int16_t> block(static_cast<size_t>(frames * kLeads));
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < kLeads; ++c)
            block[f * kLeads + c] = static_cast<int16_t>(signals_[c][f]);
    // The beats whose windows (300 ms before, 1300 ms after R) lie inside the record.
    std::vector<int32_t> r, flags;
    for (int32_t b : beats_)
        if (b >= 300 && b + 1300 <= frames && r.size() < 80)
            r.push_back(b);
    flags.assign(r.size(), 0);
    ASSERT_GE(r.size(), 5u);
    std::vector<int32_t> qt(r.size()), qtc(r.size()), dispersion(r.size());
    QtSynDetectOutput out{qt.data(), qtc.data(), dispersion.data()};
    QtSynDetectInput in;
    in.samples = block.data();
    in.frames = static_cast<int32_t>(frames);
    in.leads = kLeads;
    in.sampleRate = kRate;
    in.rPositions = r.data();
    in.beatCount = static_cast<int32_t>(r.size());
    in.beatFlags = flags.data();
    in.gain = static_cast<int32_t>(header_.signals[0].gain);
    in.correction = kQtcBazett;
    ASSERT_EQ(QTSynDetect(&out, &in), kQtDone);
    std::printf("s0010_re, batch of %zu beats: QT %d ms, QTc %d ms, dispersion %d ms\n", r.size(), qt[0], qtc[0],
                dispersion[0]);
    // The resting analysis of this record gives a global QT of 444 ms (median beat, all leads).
    // This measure runs from the earliest Q onset to the latest T end of the leads with a T wave:
    // V1's T wave here falls only about 20 uV, and its bend search ended the QT at 470 ms; with
    // the flat T waves (aVR, V1, V4) left out it ends at V3's T end, 450 ms. While the T end was
    // searched no further than 1.16 X after the QRS (X = 80 sqrt(RR) samples at 200 Hz) it was
    // cut to 400 ms.
    const int x = static_cast<int>(80 * std::sqrt((r[2] - r[1]) / 1000.0));
    EXPECT_GT(qt[0], (static_cast<int>(1.16 * x) + 4) * 5) << "T end still capped";
    EXPECT_NEAR(qt[0], 444, 20);
    EXPECT_GT(qtc[0], 0);
    EXPECT_LT(dispersion[0], 200);
}

TEST(TwaRealData, MitBih100FirstThreeMinutes)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::vector<wfdb::Annotation> annotations;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(kWfdb / "100.hea", &header, &signals, &error)) << error;
    ASSERT_TRUE(wfdb::ReadAnnotations(kWfdb / "100.atr", &annotations, &error)) << error;
    const int rate = static_cast<int>(header.frequency);
    const int64_t end = 180LL * rate;
    std::vector<int32_t> r;
    std::vector<int16_t> type, aux;
    for (const wfdb::Annotation& a : annotations)
        if (wfdb::IsBeatCode(a.code) && a.sample < end && r.size() < kTwaMaxBeats) {
            r.push_back(static_cast<int32_t>(a.sample));
            type.push_back(static_cast<int16_t>(a.code == wfdb::kNormal ? 0 : wfdb::IsVentricularCode(a.code) ? 1 : 2));
            aux.push_back(0);
        }
    ASSERT_GE(r.size(), 120u);
    std::vector<int16_t> lead(static_cast<size_t>(end - r[0]));
    for (size_t i = 0; i < lead.size(); ++i)
        lead[i] = static_cast<int16_t>(signals[0][r[0] + i] - header.signals[0].baseline);

    const TwaInput in = twatest::InputOver(rate, lead, type, aux, r);
    twatest::TwaResult res(0);
    out_twa_res& out = res.out;
    TWAProcInterface(&in, &out);
    ASSERT_EQ(out.Status, kTwaValid);
    const double uvPerUnit = 1000.0 / header.signals[0].gain;
    std::printf("MIT-BIH 100, first 180 s, %zu beats: %d pairs, T window %d, AltMax %.0f uV, AltMean %.0f uV, "
                "noise %.0f uV, %d episodes\n",
                r.size(), out.Pairs, out.TWindow, out.AltMax * uvPerUnit, out.AltMean * uvPerUnit,
                out.Noise * uvPerUnit, out.Episodes);
    EXPECT_GT(out.Pairs, 0);
    EXPECT_LT(out.AltMax * uvPerUnit, 100.0) << "a healthy record shows no gross alternans";
}

}  // namespace
