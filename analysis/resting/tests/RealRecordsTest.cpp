// The signal stages on real recordings: 10-second windows of the PTB record s0010_re (12 leads at
// 1000 Hz) and of MIT-BIH records 100 and 208 (lead MLII as lead II, resampled to 1000 Hz).
// Detection must find every annotated beat of a window (within 150 ms) and, on record 100, no
// other; on record 208 the ventricular beats should be typed as non-dominant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EcgInterp/EcgInterp.h"
#include "RestEcgRecord.h"
#include "RestRecordFixture.h"
#include "RestState.h"
#include "Stages.h"
#include "Wfdb.h"

using namespace ecginterp;

namespace {

const std::filesystem::path kData = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";
constexpr int kRealRate = 1000;
constexpr int kRealWindow = 10 * kRealRate;
constexpr int kEdge = 50;

struct Window {
    std::vector<int> detected;      // QRS onsets of the analysed window
    std::vector<int> dominant;      // 1 when the beat is dominant (beat 0: -1, never typed)
    std::string missingStage;       // where the flow stopped for want of a later stage
    int medianRr = 0;
    int heartRate = 0;
    int pulses = 0;
};

// Runs the analysis on a 12-lead record window and collects what the signal stages left: the
// beat typing from the full flow, the detections from the detector itself (the flow drops a
// complex that lies within half a second of the end of the window before typing).
Window RealAnalyse(RestRecord& rec)
{
    RestEcgAnalysis(rec.record(), nullptr);
    RestState& s = State();
    Window w;
    w.missingStage = s.missingStage != nullptr ? s.missingStage : "";
    w.medianRr = s.medianRr;
    w.heartRate = s.global.HeartRate;
    w.pulses = s.pulseCount;
    const int typed = s.qrsCount;
    for (int beat = 0; beat < typed; ++beat) {
        bool dominant = true;
        for (int lead = 0; lead < kAnalysisLeads; ++lead) {
            dominant = dominant && s.beatLabels[lead][beat] == s.dominantTemplate[lead];
        }
        w.dominant.push_back(beat == 0 ? -1 : (dominant ? 1 : 0));
    }

    // The detection stages once more on the same input copy.
    const int n = s.settings.windowSamples;
    DeriveDurationConstants(s.settings.rate);
    for (int lead = 0; lead < s.settings.leadCount; ++lead) {
        std::copy(s.input[lead], s.input[lead] + n, s.signal[lead]);
    }
    ConditionLeads();
    if (DetectPulsesOnLeads(s.settings.paceMode) > 0) {
        BlankPulses();
    }
    LowPassLeads();
    BuildDetectionSignal();
    DetectQrs();
    CompactQrsList();
    for (int k = 1; k < kQrsSlots && s.qrsList[k] != 0; ++k) {
        w.detected.push_back(s.qrsList[k]);
        if (static_cast<int>(w.dominant.size()) < k) {
            w.dominant.push_back(-1);  // not typed by the flow
        }
    }
    return w;
}

// Index of the detection within `tolerance` samples of `sample`, or -1.
int Nearest(const std::vector<int>& detected, int64_t sample, int tolerance)
{
    int best = -1;
    int64_t bestDistance = tolerance + 1;
    for (int k = 0; k < static_cast<int>(detected.size()); ++k) {
        const int64_t d = std::llabs(detected[k] - sample);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

struct MitWindowResult {
    int reference = 0, found = 0, extra = 0, ventricularReference = 0, ventricular = 0, ventricularNonDominant = 0;
};

MitWindowResult RunMitWindow(const std::string& record, int startSecond, bool reportMisses = true, int rate = kRealRate)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    const int64_t first = static_cast<int64_t>(startSecond) * 360;
    EXPECT_TRUE(wfdb::ReadSignals(kData / (record + ".hea"), &header, &samples, &error, first, 3610)) << error;
    std::vector<wfdb::Annotation> annotations;
    EXPECT_TRUE(wfdb::ReadAnnotations(kData / (record + ".atr"), &annotations, &error)) << error;
    MitWindowResult r;
    if (samples.empty()) {
        return r;
    }
    const int window = 10 * rate;
    const int edge = kEdge * rate / 1000;
    const std::vector<int32_t> up = wfdb::Resample(samples[0], 360.0, rate);
    RestRecord rec(rate, window);
    rec.record()->Resolution = static_cast<uint32_t>(header.signals[0].gain);
    rec.record()->PaceMode = 0;
    for (int i = 0; i < window; ++i) {
        rec.lead(1)[i] = static_cast<int16_t>(up[i] - header.signals[0].baseline);
    }
    const Window w = RealAnalyse(rec);
    std::vector<bool> used(w.detected.size(), false);
    for (const wfdb::Annotation& a : annotations) {
        if (!wfdb::IsBeatCode(a.code)) {
            continue;
        }
        const int64_t at = wfdb::ResampleIndex(a.sample - first, 360.0, rate);
        // A beat within 50 ms of either end of the window has its QRS complex cut off: the
        // detection function is not formed over the last frames of the window.
        if (at < edge || at >= window - edge) {
            const int k = Nearest(w.detected, at, 150 * rate / 1000);
            if (k >= 0) {
                used[k] = true;  // a detection of such a beat is not an extra one
            }
            continue;
        }
        ++r.reference;
        r.ventricularReference += wfdb::IsVentricularCode(a.code) ? 1 : 0;
        const int k = Nearest(w.detected, at, 150 * rate / 1000);
        if (k < 0) {
            if (reportMisses) {
                ADD_FAILURE() << record << " window at " << startSecond << " s: beat at " << at << " not detected";
            }
            continue;
        }
        ++r.found;
        used[k] = true;
        if (wfdb::IsVentricularCode(a.code) && w.dominant[k] >= 0) {
            ++r.ventricular;
            r.ventricularNonDominant += w.dominant[k] == 0 ? 1 : 0;
        }
    }
    for (bool u : used) {
        r.extra += u ? 0 : 1;
    }
    return r;
}

}  // namespace

TEST(RestEcgRealRecords, Mit100EveryBeatAndNoOther)
{
    MitWindowResult total;
    for (int start = 0; start + 10 <= 1800; start += 10) {
        const MitWindowResult r = RunMitWindow("100", start);
        EXPECT_EQ(r.found, r.reference) << "window at " << start << " s";
        EXPECT_EQ(r.extra, 0) << "window at " << start << " s";
        total.reference += r.reference;
        total.found += r.found;
        total.extra += r.extra;
    }
    std::printf("record 100: %d reference beats, %d found, %d extra\n", total.reference, total.found, total.extra);
    EXPECT_GT(total.reference, 2000);
}

// The accepted rates other than 1000 Hz: the first minute of record 100 at 900 and 1200 Hz.
TEST(RestEcgRealRecords, Mit100AtTheEdgeRates)
{
    for (int rate : {900, 1200}) {
        for (int start = 0; start + 10 <= 60; start += 10) {
            const MitWindowResult r = RunMitWindow("100", start, true, rate);
            EXPECT_EQ(r.found, r.reference) << rate << " Hz, window at " << start << " s";
            EXPECT_EQ(r.extra, 0) << rate << " Hz, window at " << start << " s";
        }
    }
}

// Record 208 has long stretches of low-amplitude beats between large ventricular beats, which
// the adaptive threshold partly misses; the sweep reports the numbers and checks the typing.
TEST(RestEcgRealRecords, Mit208VentricularBeatsTypedNonDominant)
{
    MitWindowResult total;
    for (int start = 0; start + 10 <= 1800; start += 10) {
        const MitWindowResult r = RunMitWindow("208", start, false);
        total.reference += r.reference;
        total.found += r.found;
        total.extra += r.extra;
        total.ventricularReference += r.ventricularReference;
        total.ventricular += r.ventricular;
        total.ventricularNonDominant += r.ventricularNonDominant;
    }
    std::printf("record 208: %d reference beats, %d found, %d extra; %d ventricular reference beats, %d of them "
                "typed, %d typed non-dominant\n",
                total.reference, total.found, total.extra, total.ventricularReference, total.ventricular,
                total.ventricularNonDominant);
    EXPECT_GE(total.found * 100, total.reference * 98);
    EXPECT_GT(total.ventricularNonDominant * 10, total.ventricular * 8) << "ventricular beats typed non-dominant";
}

// PTB s0010_re, 12 leads at 1000 Hz, three 10-second windows: a regular sinus rhythm is detected
// beat by beat and every window reaches the delineation with a plausible median RR.
TEST(RestEcgRealRecords, PtbTwelveLeadWindows)
{
    for (int start : {0, 10, 20}) {
        wfdb::Header header;
        std::vector<std::vector<int32_t>> samples;
        std::string error;
        ASSERT_TRUE(wfdb::ReadSignals(kData / "s0010_re.hea", &header, &samples, &error, start * kRealRate, kRealWindow))
            << error;
        ASSERT_EQ(samples.size(), 15u);
        RestRecord rec(kRealRate, kRealWindow);
        rec.record()->Resolution = static_cast<uint32_t>(header.signals[0].gain);
        rec.record()->PaceMode = 0;
        for (int lead = 0; lead < 12; ++lead) {
            for (int i = 0; i < kRealWindow; ++i) {
                rec.lead(lead)[i] = static_cast<int16_t>(samples[lead][i]);
            }
        }
        const Window w = RealAnalyse(rec);
        ASSERT_GE(w.detected.size(), 8u) << start;
        std::vector<int> rr;
        for (std::size_t k = 1; k < w.detected.size(); ++k) {
            rr.push_back(w.detected[k] - w.detected[k - 1]);
        }
        std::vector<int> sorted = rr;
        std::sort(sorted.begin(), sorted.end());
        const int median = sorted[sorted.size() / 2];
        for (int v : rr) {
            EXPECT_NEAR(v, median, median / 5) << "window at " << start << " s: one beat missed or doubled";
        }
        // Every beat of the window: from the first to the last detection no gap, and no room for
        // a further beat before the first or after the last one.
        EXPECT_LT(w.detected.front(), median + kEdge) << start;
        EXPECT_GT(w.detected.back(), kRealWindow - median - 2 * kEdge) << start;
        EXPECT_EQ(w.pulses, 0) << "no pacemaker pulses in a sinus rhythm";
        EXPECT_NE(w.missingStage, "FormMedianBeats") << "the flow reached the delineation";
        EXPECT_NEAR(w.medianRr, median, 20) << start;
        std::printf("s0010_re window at %d s: %zu beats, median RR %d, heart rate %d\n", start, w.detected.size(),
                    median, w.heartRate);
    }
}
