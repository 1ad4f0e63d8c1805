/*
 * Finds the beats of a loaded record, averages them and derives the numbers that the views, the RR
 * page and the reports read. Nearly all of it works on one shared state object: the detection run
 * fills beat positions, RR series and the record's result block, and the spectrum and window
 * functions then work from those results. The spectra therefore need a finished detection run and
 * a display mode set beforehand, and the RR window needs the mean RR. The scroll and language
 * functions hold no state of their own.
 */
#include <VelmoraVLP/VlpAnalysis.h>

#include <SaecgCalc/DetectSAECG.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vlp {

// Leaves the criteria thresholds and the busy flag alone. The spectrum is zeroed but keeps its
// size, because Spectrum() views it as kSegments rows of kBins values.
void VlpAnalysisState::Reset()
{
    std::memset(record.bytes, 0, sizeof(record.bytes));
    x.clear();
    y.clear();
    z.clear();
    std::fill(std::begin(rPositions), std::end(rPositions), 0);
    std::fill(std::begin(acceptFlags), std::end(acceptFlags), 0);
    std::fill(std::begin(rr), std::end(rr), 0);
    std::fill(std::begin(rrWindow), std::end(rrWindow), 0);
    beatCount = maxRR = minRR = meanRR = insideWindow = 0;
    lowerPercent = upperPercent = 7;
    std::fill(spectrum.begin(), spectrum.end(), 0.0);
    displayMode = 0;
}

// Created on the first call and not deleted, so code that runs during process exit can still reach
// it.
VlpAnalysisState& TheVlpState()
{
    static VlpAnalysisState* state = new VlpAnalysisState;
    return *state;
}

// The beat series is cleared before the checks, so a refused record shows no beats of an earlier
// run. With too few beats the positions, their count and the RR series stay filled, while maximum,
// minimum and mean remain 0.
int AnalyseRecord(VlpAnalysisState& s, CalHeartrateFn detect)
{
    std::fill(std::begin(s.rPositions), std::end(s.rPositions), 0);
    std::fill(std::begin(s.acceptFlags), std::end(s.acceptFlags), 0);
    std::fill(std::begin(s.rr), std::end(s.rr), 0);
    s.beatCount = s.maxRR = s.minRR = s.meanRR = 0;
    const int rate = s.Rate();
    // The smaller of the header's count and the samples really read, so a header that claims too
    // much cannot lead past the end of lead Y.
    const uint64_t n = std::min<uint64_t>(s.SampleCount(), s.y.size());
    if (rate <= 0 || rate > saecgcalc::kSaecgMaxRate) return kVlpRateOutOfRange;
    if (n < 8ull * static_cast<uint64_t>(rate) || s.x.size() < n || s.z.size() < n) return kVlpCannotAnalyse;

    // One info block serves both passes and is not cleared between them; the first pass's
    // detections are dropped.
    QRSINFO info{};
    for (int i = 0; i < 8 * rate; ++i)
        detect(s.y[static_cast<std::size_t>(i)], rate, &info);
    int count = 0;
    for (uint64_t i = 0; i < n && count < kBeatCapacity; ++i) {
        detect(s.y[i], rate, &info);
        // The detector reports a beat late, so the delay is taken off: a report at sample 500 with
        // a delay of 120 stores 380, while one at sample 100 gives -20 and is dropped.
        const int64_t r = static_cast<int64_t>(i) - info.detectionDelay;
        if (info.beatDetected == 1 && r > 0) s.rPositions[count++] = static_cast<int32_t>(r);
    }
    s.beatCount = count;

    int maxRR = 0, minRR = 10000;
    int64_t sum = 0;
    // The last beat stays out of the series: 22 beats give the intervals 1 to 20.
    for (int i = 1; i <= count - 2; ++i) {
        s.rr[i] = s.rPositions[i] - s.rPositions[i - 1];
        maxRR = std::max(maxRR, s.rr[i]);
        minRR = std::min(minRR, s.rr[i]);
        sum += s.rr[i];
    }
    s.rr[0] = s.rPositions[0];
    // Also keeps the divisor of the mean, count - 2, at 20 or more.
    if (count < kMinBeats) return kVlpCannotAnalyse;
    s.maxRR = maxRR;
    s.minRR = minRR;
    // The sum covers beats 1 .. count - 2: count - 2 intervals.
    s.meanRR = static_cast<int>(sum / (count - 2));

    // The leads lie one after the other: with n = 10000, Y starts at 10000 and Z at 20000.
    std::vector<int32_t> samples(3 * static_cast<std::size_t>(n));
    std::copy_n(s.x.begin(), n, samples.begin());
    std::copy_n(s.y.begin(), n, samples.begin() + static_cast<std::ptrdiff_t>(n));
    std::copy_n(s.z.begin(), n, samples.begin() + 2 * static_cast<std::ptrdiff_t>(n));
    // The block points into samples and the state's own arrays, so these must outlive both calls
    // below.
    saecgcalc::SAECG_IN in{samples.data(), static_cast<int32_t>(n), rate, static_cast<int32_t>(s.Gain()), count,
                           s.rPositions,   s.acceptFlags,           0};
    auto out = std::make_unique<saecgcalc::SAECG_OUT>();
    CDetectSAECG saecg;
    saecg.GetBeatAccFlag(&in);
    // Returns before the first Put, so a failed averaging leaves the record's result block
    // untouched.
    if (saecg.SAECG_Detect(out.get(), &in) != saecgcalc::kSaecgDone) return kVlpCannotAnalyse;

    VLPRECORD& rec = s.record;
    // Averages are 4-byte integers and curves 8-byte doubles, hence the factors: entry 10 lies 40
    // bytes into an average and 80 bytes into a curve.
    for (int k = 0; k < vlprec::kFilledEntries; ++k) {
        for (int lead = 0; lead < 3; ++lead)
            rec.Put<int32_t>(vlprec::kAverageX + lead * vlprec::kAverageStride + 4 * k, out->averageBeat[lead][k]);
        for (int c = 0; c < 7; ++c)
            rec.Put<double>(vlprec::kCurves + c * vlprec::kCurveStride + 8 * k, out->curves[c][k]);
    }
    rec.Put<int32_t>(vlprec::kFqrsDuration, out->fqrsDuration);
    rec.Put<int32_t>(vlprec::kFqrsOnset, out->fqrsOnset);
    rec.Put<int32_t>(vlprec::kLas40, out->las40);
    rec.Put<int32_t>(vlprec::kLowAmplitude, out->lowAmplitudeStart);
    rec.Put<int32_t>(vlprec::kFqrsOffset, out->fqrsEnd);
    rec.Put<int32_t>(vlprec::kAveragedBeats, out->averagedBeats);
    rec.Put<int32_t>(vlprec::kVerdict, out->lateVerdict);
    rec.Put<double>(vlprec::kRms40, out->rms40);
    rec.Put<double>(vlprec::kNoise, out->noiseLevel);
    return kVlpAnalysed;
}

// At 1000 Hz a segment is 80 samples long and the step is 1 sample in mode 1, 2 in mode 2. With
// 150 samples of room that allows 151 segments in mode 1 and 76 in mode 2.
SpectrumPlan PlanSpectrum(const VLPRECORD& record, int mode)
{
    SpectrumPlan plan;
    if (mode != 1 && mode != 2) return plan;
    const int rate = record.Get<uint16_t>(vlprec::kSampleRate);
    const int onset = record.Get<int32_t>(vlprec::kFqrsOnset);
    plan.start = mode == 1 ? std::clamp(onset, 0, vlprec::kFilledEntries) : 0;
    plan.step = mode == 1 ? rate / 1000 : rate * 2 / 1000;
    plan.length = rate * 8 / 100;
    const int room = vlprec::kFilledEntries - plan.start - plan.length;
    if (room < 0 || plan.length <= 0) return plan;
    // The + 1 counts the segment at the start itself; the test on the step keeps the division from
    // a zero divisor.
    plan.segments = plan.step > 0 ? std::min(kSegments, room / plan.step + 1) : kSegments;
    return plan;
}

void ComputeSpectrum(VlpAnalysisState& s)
{
    // Cleared before the plan is checked, so mode 0 or an empty plan leaves zeros and not the
    // previous view.
    std::fill(s.spectrum.begin(), s.spectrum.end(), 0.0);
    const SpectrumPlan plan = PlanSpectrum(s.record, s.displayMode);
    if (plan.segments <= 0) return;
    // The filled entries alone, so that no segment can reach what lies behind them.
    const double* magnitude = s.record.Curve(6);
    std::vector<double> filled(magnitude, magnitude + vlprec::kFilledEntries);
    saecgcalc::SAECG_SPECTRUM_IN in{filled.data() + plan.start, plan.step * kSegments, plan.step, plan.segments,
                                    plan.length};
    CDetectSAECG saecg;
    saecg.PowerSpectrum(&in, s.Spectrum());
}

int ComputeRrWindow(VlpAnalysisState& s)
{
    std::fill(std::begin(s.rrWindow), std::end(s.rrWindow), 0);
    // With a mean of 800 and 7 % either way the limits are 744 and 856; 745 counts, 744 does not.
    // A mean of 0 makes both limits 0, and no beat passes.
    const int64_t low = static_cast<int64_t>(100 - s.lowerPercent) * s.meanRR / 100;
    const int64_t high = static_cast<int64_t>(100 + s.upperPercent) * s.meanRR / 100;
    int inside = 0;
    for (int i = 1; i <= s.beatCount - 2; ++i) {
        if (low < s.rr[i] && s.rr[i] < high) {
            s.rrWindow[i] = 1;
            ++inside;
        }
    }
    s.insideWindow = inside;
    return inside;
}

int SamplesToMs(int samples, int rate)
{
    // The product is taken in 64 bits because samples * 1000 leaves 32 bits beyond about 2.1
    // million samples. 333 samples at 1280 Hz give 260 ms.
    return rate > 0 ? static_cast<int>(static_cast<int64_t>(samples) * 1000 / rate) : 0;
}

int LeadScroll(ScrollCode code, int p, int thumb, int m, int n)
{
    switch (code) {
    case kLineBack: return p > 0 ? p - 1 : p;
    case kPageBack: return p > 10 ? p - 10 : p;
    // With m = 2000 and n = 10000 the step from 79 to 80 is allowed, since 8000 + 2000 just fits,
    // and 80 is the end.
    case kLineForward: return static_cast<int64_t>(p + 1) * 100 + m <= n ? p + 1 : p;
    case kPageForward: return static_cast<int64_t>(p + 10) * 100 + m <= n ? p + 10 : p;
    case kThumb: return thumb;
    }
    return p;
}

int StripScroll(ScrollCode code, int s, int thumb, int m, int n)
{
    const int64_t mm = m;
    switch (code) {
    case kLineBack: return s > 0 ? s - 1 : s;
    case kPageBack: return s > 10 ? s - 10 : s;
    // Asks for the whole strip after the step: with m = 1000 and n = 10000, strip 8 moves on to 9,
    // and 9 stays.
    case kLineForward: return n >= (s + 2) * mm ? s + 1 : s;
    case kPageForward: return n >= (s + 11) * mm ? s + 10 : s;
    case kThumb: return thumb > 0 && n >= (thumb + 1) * mm ? thumb : s;
    }
    return s;
}

VlpLanguage SelectVlpLanguage(const QString& name)
{
    static const char* const kNames[] = {"Chinese", "English", "German",     "Italian",
                                         "Polish",  "Russian", "Portuguese", "Czech"};
    VlpLanguage language;
    // The section keeps the name as passed even when no index matches, so texts can come from a
    // section this table does not know.
    language.section = name;
    language.index = 0;
    for (int i = 0; i < 8; ++i) {
        if (name == QLatin1String(kNames[i])) language.index = i;
    }
    // The workstation spells Italian so.
    if (name == QLatin1String("Itanian")) language.index = 3;
    return language;
}

VlpUnits UnitsFor(const VlpLanguage& language)
{
    if (language.Russian()) {
        return {QStringLiteral("мм/мВ"), QStringLiteral("мм/с"), QStringLiteral("мкВ"),
                QStringLiteral("мс"),    QStringLiteral("с"),    QStringLiteral("Гц")};
    }
    return {QStringLiteral("mm/mV"), QStringLiteral("mm/s"), QStringLiteral("uV"),
            QStringLiteral("ms"),    QStringLiteral("s"),    QStringLiteral("Hz")};
}

}  // namespace vlp
