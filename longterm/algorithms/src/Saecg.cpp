// Signal-averaged ECG: the mean of the accepted X, Y and Z beats, QRS limits of the
// unfiltered averages, a fourth-order Butterworth high-pass run forward up to the R and
// backward from the window end to the R, the vector magnitude and the late-potential
// measures. Beat selection learns up to eight templates per lead from the first ten beats and
// accepts the beats that correlate with the dominant one in all three leads.
#include <VelmoraZip/Saecg.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using velmora::saecg::HighPassSet;

// Butterworth high-pass sets, stored to six decimals: 1000, 500, 1024 and 256 Hz, each with
// the cut-offs 25, 30 and 40 Hz.
constexpr HighPassSet kHighPass[12] = {
    {{0.814255, -3.257018, 4.885527, -3.257018, 0.814254}, {1.0, -3.589734, 4.851276, -2.924053, 0.66301}},
    {{0.781367, -3.125469, 4.688204, -3.125469, 0.781367}, {1.0, -3.507786, 4.640902, -2.742653, 0.610535}},
    {{0.719360, -2.877438, 4.316157, -2.877438, 0.719360}, {1.0, -3.344068, 4.238864, -2.409343, 0.517478}},
    {{0.662016, -2.648063, 3.972095, -2.648063, 0.662016}, {1.0, -3.180639, 3.861194, -2.112155, 0.438265}},
    {{0.608945, -2.435779, 3.653668, -2.435779, 0.608945}, {1.0, -3.017555, 3.507194, -1.847551, 0.370814}},
    {{0.514247, -2.056987, 3.085481, -2.056987, 0.514247}, {1.0, -2.692611, 2.867399, -1.403485, 0.264455}},
    {{0.818195, -3.272779, 4.909168, -3.272779, 0.818195}, {1.0, -3.599340, 4.876343, -2.945988, 0.669442}},
    {{0.785914, -3.143655, 4.715482, -3.143655, 0.785914}, {1.0, -3.519307, 4.670106, -2.767547, 0.617660}},
    {{0.724968, -2.899873, 4.349809, -2.899873, 0.724968}, {1.0, -3.359405, 4.275509, -2.438999, 0.525579}},
    {{0.441766, -1.767062, 2.650593, -1.767062, 0.441766}, {1.0, -2.407275, 2.374545, -1.091252, 0.195177}},
    {{0.372003, -1.488014, 2.232021, -1.488014, 0.372003}, {1.0, -2.093431, 1.903464, -0.816705, 0.138454}},
    {{0.259547, -1.038187, 1.557280, -1.038187, 0.259547}, {1.0, -1.471339, 1.178045, -0.435549, 0.067813}},
};

constexpr int kSaecgTemplates = 8;
constexpr int kLearnBeats = 10;

// Time base shared by the averaging and the beat selection.
int g_pre = 0;     // R position inside the window
int g_window = 0;  // window length N of the last averaging
int g_corrLength = 0;

struct SaecgTemplateStore {
    std::array<std::array<int32_t, kSaecgPoints>, kSaecgTemplates> wave{};
    std::array<int, kSaecgTemplates> beats{};
    int count = 0;
};
SaecgTemplateStore g_templates[3];

bool RateAccepted(int rate)
{
    return rate == 1000 || rate == 1024 || rate == 500 || rate == 256;
}

// Samples of a lead from `from` on, `length` of them, when they lie inside the lead.
const int32_t* Window(const SAECG_IN& in, int lead, int64_t from, int length)
{
    if (from < 0 || length < 0 || from + length > in.stride)
        return nullptr;
    return in.samples + static_cast<int64_t>(lead) * in.stride + from;
}

// Recursive 7/8 average with arithmetic shifts (the shift of a negative value rounds down).
void Accumulate(int32_t* avg, const int32_t* x, int n)
{
    for (int j = 0; j < n; ++j)
        avg[j] = (x[j] >> 3) + static_cast<int32_t>((7 * static_cast<int64_t>(avg[j])) >> 3);
}

// In place: forward over [0, pre) and, restarted, backward over (N - 1 .. pre]. Each pass starts
// at rest on its first value, as if that level had always been there: the averaged beat sits on a
// baseline offset, and a pass started from zero would begin with a step whose ringing fills the
// noise window before the QRS.
void BiFilter(double* x, int pre, int n, const HighPassSet& c)
{
    auto run = [&](int from, int to, int step) {
        if (from == to)
            return;
        double x1 = x[from], x2 = x1, x3 = x1, x4 = x1, y1 = 0, y2 = 0, y3 = 0, y4 = 0;
        for (int k = from; k != to; k += step) {
            const double in = x[k];
            const double y = (c.b[0] * in + c.b[1] * x1 + c.b[2] * x2 + c.b[3] * x3 + c.b[4] * x4 - c.a[1] * y1 -
                              c.a[2] * y2 - c.a[3] * y3 - c.a[4] * y4) /
                             c.a[0];
            x4 = x3, x3 = x2, x2 = x1, x1 = in;
            y4 = y3, y3 = y2, y2 = y1, y1 = y;
            x[k] = y;
        }
    };
    run(0, pre, 1);
    run(n - 1, pre - 1, -1);
}

// Correlation x 10000 of template t and beat b over L samples, the best of the L circular
// shifts of the beat.
int64_t Corr(const int32_t* t, const int32_t* b, int L)
{
    if (L <= 0)
        return 10000;
    int64_t st = 0, sb = 0;
    for (int j = 0; j < L; ++j) {
        st += t[j];
        sb += b[j];
    }
    const int64_t mt = st / L, mb = sb / L;
    auto squares = [&](const int32_t* v, int64_t mean) {
        int64_t sum = 0;
        for (int j = 0; j < L; ++j) {
            const int64_t d = std::clamp<int64_t>(v[j] - mean, -32768, 32767);
            if (sum + d * d > INT32_MAX)
                return static_cast<int64_t>(INT32_MAX);
            sum += d * d;
        }
        return sum;
    };
    const int64_t stt = squares(t, mt), sbb = squares(b, mb);
    if (stt == 0 || sbb == 0)
        return 10000;
    const auto norm = static_cast<int64_t>(std::sqrt(static_cast<double>(sbb)) * std::sqrt(static_cast<double>(stt)));
    if (norm == 0)
        return 10000;
    // Deviations once; the shifted beat is read from a doubled copy.
    std::array<int64_t, 2 * kSaecgPoints> db;
    std::array<int64_t, kSaecgPoints> dt;
    for (int j = 0; j < L; ++j) {
        dt[static_cast<std::size_t>(j)] = t[j] - mt;
        db[static_cast<std::size_t>(j)] = db[static_cast<std::size_t>(j + L)] = b[j] - mb;
    }
    int64_t best = INT64_MIN;
    for (int s = 0; s < L; ++s) {
        // b[(j + s - 1) mod L]: shift s starts at index s - 1 (L - 1 for s = 0).
        const int64_t* shifted = db.data() + (s == 0 ? L - 1 : s - 1);
        int64_t sum = 0;
        for (int j = 0; j < L; ++j)
            sum += shifted[j] * dt[static_cast<std::size_t>(j)];
        best = std::max(best, sum * 10000 / norm);
    }
    return best;
}

// The templates of one lead from the first ten beats; the dominant one ends in slot 0.
void ConfirmTemplet(const SAECG_IN& in, int lead, int first, int rate)
{
    SaecgTemplateStore& store = g_templates[lead];
    store = SaecgTemplateStore{};
    const int n = g_window;
    const int L = g_corrLength;
    // Template 0: the first beat's window, cut at the lead's end.
    const int64_t from = static_cast<int64_t>(in.rPositions[first]) - g_pre;
    if (from >= 0 && from < in.stride) {
        const int available = static_cast<int>(std::min<int64_t>(kSaecgPoints, in.stride - from));
        const int32_t* w = in.samples + static_cast<int64_t>(lead) * in.stride + from;
        std::copy(w, w + available, store.wave[0].begin());
    }
    store.count = 1;
    for (int i = first; i < std::min(in.beatCount, first + kLearnBeats); ++i) {
        const int32_t* w = Window(in, lead, static_cast<int64_t>(in.rPositions[i]) - g_pre, std::max(n, L));
        if (!w)
            continue;
        bool matched = false;
        for (int t = 0; t < store.count && !matched; ++t) {
            const int64_t c = Corr(store.wave[static_cast<std::size_t>(t)].data(), w, L);
            if (c > 8500) {
                matched = true;
                ++store.beats[static_cast<std::size_t>(t)];
                if (c > 9900)
                    Accumulate(store.wave[static_cast<std::size_t>(t)].data(), w, n);
            }
        }
        if (!matched && store.count < kSaecgTemplates) {
            auto& wave = store.wave[static_cast<std::size_t>(store.count)];
            wave.fill(0);
            std::copy(w, w + n, wave.begin());
            store.beats[static_cast<std::size_t>(store.count++)] = 1;
        }
    }
    // Dominant: the most beats when 7 or more, else the narrowest QRS. Ties go to slot 0 when
    // it is among the best, else to the highest slot.
    int most = 0;
    for (int t = 0; t < store.count; ++t)
        most = std::max(most, store.beats[static_cast<std::size_t>(t)]);
    std::array<int, kSaecgTemplates> score{};
    const bool byCount = most >= 7;
    for (int t = 0; t < store.count; ++t) {
        if (byCount) {
            score[static_cast<std::size_t>(t)] = -store.beats[static_cast<std::size_t>(t)];
        } else {
            const int width = velmora::saecg::DominantQrs(store.wave[static_cast<std::size_t>(t)].data(), rate).width;
            score[static_cast<std::size_t>(t)] =
                store.beats[static_cast<std::size_t>(t)] <= 1 || width < 0 ? rate : width;
        }
    }
    const int bestScore = *std::min_element(score.begin(), score.begin() + store.count);
    int best = 0;
    if (score[0] != bestScore)
        for (int t = store.count - 1; t > 0 && best == 0; --t)
            if (score[static_cast<std::size_t>(t)] == bestScore)
                best = t;
    if (best != 0)
        store.wave[0] = store.wave[static_cast<std::size_t>(best)];
}

int Median3(int a, int b, int c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

} // namespace

namespace velmora::saecg {

const HighPassSet& HighPass(int filterCode)
{
    return kHighPass[filterCode >= 0 && filterCode < 12 ? filterCode : 0];
}

int LatePotentialVerdict(double rms40, int las40, int fqrsDuration, int rate, int gain)
{
    if (rate <= 0 || gain <= 0)
        return 0;
    const double rmsMicrovolts = rms40 * 1000.0 / gain;
    const double fqrsMs = fqrsDuration * 1000.0 / rate;
    return rmsMicrovolts < 20.0 && (las40 > 38 || fqrsMs > 114.0) ? 1 : 0;
}

SAECG_QRSINFO DominantQrs(const int32_t* x, int rate)
{
    const double f = 1000.0 / rate;
    auto w = [f](double t) { return static_cast<int>(t / f + 0.5); };
    const int R = w(120), w20 = w(20), w40 = w(40), w50 = w(50), w60 = w(60), w80 = w(80), w100 = w(100),
              w150 = w(150), end = w(320);
    auto d = [x](int k) { return x[k] - x[k - 1]; };
    auto fall = [x](int k) { return x[k - 1] - x[k]; };
    auto flat = [x](int k, int len) {
        const auto [lo, hi] = std::minmax_element(x + k, x + k + len);
        return *hi - *lo < 20;
    };
    // Flat stretch before the QRS.
    int flatEnd = -1;
    for (int k = R - w80 + 1; k >= 1 && flatEnd < 0; --k)
        if (flat(k, w80))
            flatEnd = k + w80 - 1;
    if (flatEnd < 0) {
        int k = R - w50 + 1;
        while (k >= 1 && !flat(k, w50))
            --k;
        flatEnd = std::max(k, 0) + w50 - 1;
    }
    const bool nothingBefore = flatEnd == w50 - 1;
    // Flat stretch after the QRS.
    int flatAfter = end;
    for (int k = R + 1; k < end; ++k)
        if (flat(k, w50)) {
            flatAfter = k;
            break;
        }
    // Steepest rise P and fall M.
    int P = std::max(1, R - w150 + 1), M = P;
    for (int k = std::max(1, R - w150 + 1); k <= R + w150; ++k) {
        if (d(k) > d(P))
            P = k;
        if (d(k) < d(M))
            M = k;
    }
    const int T = std::min(std::abs(d(P)), std::abs(d(M)));
    const int q = T >> 2, qn = (-T) >> 2;
    // Walks: back stops at sample 1 (the onset then 0), forward at the window edge.
    auto back = [&](int k, auto&& cond) {
        while (k > 1 && cond(k))
            --k;
        return k - 1;
    };
    auto forward = [&](int k, auto&& cond) {
        while (k < end && cond(k))
            ++k;
        return k;
    };
    // First k in (from - span, from] (going back) or [from, from + span) (going forward);
    // kNoSample when none is.
    constexpr int kNoSample = -1;
    auto findBack = [&](int from, int span, auto&& cond) {
        for (int k = from; k >= std::max(1, from - span + 1); --k)
            if (cond(k))
                return k;
        return kNoSample;
    };
    auto findForward = [&](int from, int span, auto&& cond) {
        for (int k = std::max(from, 1); k < std::min(end, from + span); ++k)
            if (cond(k))
                return k;
        return kNoSample;
    };
    auto rises = [&](int k) { return d(k) > q; };
    auto falls = [&](int k) { return d(k) < qn; };
    int onset, offset;
    if (P < M) {
        onset = back(P, rises);
        if (int k = findBack(onset, w40, rises); k > 0)
            onset = back(k, rises);
        if (int k = findBack(onset, w40, [&](int j) { return fall(j) >= q; }); k > 0)
            onset = back(k, [&](int j) { return fall(j) > q; });
        offset = forward(M, falls);
        if (int k = findForward(offset, w40, falls); k > 0)
            offset = forward(k, falls);
        if (int k = findForward(offset, w40, [&](int j) { return fall(j) <= qn; }); k > 0)
            offset = forward(k, [&](int j) { return fall(j) < qn; });
        if (int k = findForward(offset, w60, [&](int j) { return d(j) <= qn; }); k > 0)
            offset = forward(k, falls);
    } else {
        onset = back(M, falls);
        if (int k = findBack(onset, w40, falls); k > 0)
            onset = back(k, falls);
        if (int k = findBack(onset, w40, [&](int j) { return fall(j) <= qn; }); k > 0)
            onset = back(k, [&](int j) { return fall(j) < qn; });
        offset = forward(P, rises);
        if (int k = findForward(offset, w40, rises); k > 0)
            offset = forward(k, rises);
        if (int k = findForward(offset, w40, [&](int j) { return fall(j) >= q; }); k > 0)
            offset = forward(k, [&](int j) { return fall(j) > q; });
    }
    onset = std::max(onset, 0);
    if (!(nothingBefore && onset > flatEnd) && onset < flatEnd + w50)
        onset = flatEnd;
    if (flatAfter >= offset && flatAfter - offset < w50 && flatAfter > R + 1 + w20)
        offset = flatAfter;
    if (offset > onset) {
        const auto [lo, hi] = std::minmax_element(x + onset, x + offset);
        const int range = *hi - *lo;
        if (x[onset] - x[offset] > (range >> 3) + (range >> 2)) {
            int peak = -1;
            for (int k = std::max(offset, 1); k < std::min(offset + w100, end); ++k)
                if (peak < 0 || d(k) > d(peak))
                    peak = k;
            if (peak > 0 && d(peak) > 0) {
                const int steepest = d(peak);
                offset = forward(peak, [&](int j) { return 2 * d(j) > steepest; });
            }
        }
    }
    return SAECG_QRSINFO{offset - onset, onset, flatAfter, offset};
}

}  // namespace velmora::saecg

extern "C" int32_t GetSaecgCalcVersion()
{
    return 0x1000002;
}

extern "C" int32_t SAECG_Detect(SAECG_OUT* out, SAECG_IN* in)
{
    if (!out || !in || !in->samples || !RateAccepted(in->sampleRate) || in->gain < 1 || in->stride < 0 ||
        (in->beatCount > 0 && (!in->rPositions || !in->acceptFlags)))
        return kSaecgRefused;
    const int rate = in->sampleRate;
    const int beats = std::max(in->beatCount, 0);
    g_pre = 120 * rate / 1000;
    g_window = 800 * rate / 1000;
    const int pre = g_pre, n = g_window;
    int32_t* avg[3] = {out->avgX, out->avgY, out->avgZ};
    double* filt[3] = {out->filtX, out->filtY, out->filtZ};
    double* mag[3] = {out->absX, out->absY, out->absZ};
    auto window = [&](int i, int lead) {
        return Window(*in, lead, static_cast<int64_t>(in->rPositions[i]) - pre, n);
    };
    auto usable = [&](int i) { return window(i, 0) != nullptr; };

    // Averages: the first accepted beat whose window lies in the leads, else beat 1.
    int first = -1;
    for (int i = 0; i < beats && first < 0; ++i)
        if (in->rPositions[i] > pre && in->acceptFlags[i] == 1 && usable(i))
            first = i;
    if (first < 0)
        first = 1;
    for (int lead = 0; lead < 3; ++lead) {
        std::fill(avg[lead], avg[lead] + kSaecgPoints, 0);
        if (first < beats && usable(first))
            std::copy(window(first, lead), window(first, lead) + n, avg[lead]);
    }
    // The averages are the mean of the accepted beats: every beat weighs the same, so the noise
    // falls with the square root of their number. With no beat accepted the first window stays.
    int accepted = 0;
    for (int i = first; i <= beats - 2; ++i)
        accepted += in->acceptFlags[i] == 1 && usable(i);
    if (accepted > 0) {
        for (int lead = 0; lead < 3; ++lead) {
            std::array<int64_t, kSaecgPoints> sum{};
            for (int i = first; i <= beats - 2; ++i) {
                if (in->acceptFlags[i] != 1 || !usable(i))
                    continue;
                const int32_t* w = window(i, lead);
                for (int j = 0; j < n; ++j)
                    sum[static_cast<std::size_t>(j)] += w[j];
            }
            for (int j = 0; j < n; ++j)
                avg[lead][j] = static_cast<int32_t>(
                    std::llround(static_cast<double>(sum[static_cast<std::size_t>(j)]) / accepted));
        }
    }
    out->acceptedBeats = accepted;

    // QRS of the unfiltered averages.
    const SAECG_QRSINFO qx = velmora::saecg::DominantQrs(out->avgX, rate);
    const SAECG_QRSINFO qy = velmora::saecg::DominantQrs(out->avgY, rate);
    const SAECG_QRSINFO qz = velmora::saecg::DominantQrs(out->avgZ, rate);
    out->qrsOnset = std::min({qx.onset, qy.onset, qz.onset});
    out->qrsOffset = Median3(qx.offset, qy.offset, qz.offset);
    out->qrsDuration = out->qrsOffset - out->qrsOnset;
    out->flatAfterX = qx.flatAfter;

    // Filtered averages and the vector magnitude.
    const HighPassSet& set = velmora::saecg::HighPass(in->filterCode);
    for (int lead = 0; lead < 3; ++lead) {
        std::fill(filt[lead], filt[lead] + kSaecgPoints, 0.0);
        std::copy(avg[lead], avg[lead] + n, filt[lead]);
        BiFilter(filt[lead], pre, n, set);
        std::fill(mag[lead], mag[lead] + kSaecgPoints, 0.0);
        for (int j = 0; j < n; ++j)
            mag[lead][j] = std::abs(filt[lead][j]);
    }
    std::fill(out->vectorMagnitude, out->vectorMagnitude + kSaecgPoints, 0.0);
    for (int j = 0; j < n; ++j)
        out->vectorMagnitude[j] =
            std::sqrt(out->filtX[j] * out->filtX[j] + out->filtY[j] * out->filtY[j] + out->filtZ[j] * out->filtZ[j]);

    // Noise: the mean filtered level 150 to 190 ms after the R, the stretch the filtered QRS end
    // takes its noise from (80 to 120 ms after the R still holds the end of a long QRS).
    const int spanFrom = pre + static_cast<int>(0.15 * rate), spanLength = static_cast<int>(0.04 * rate);
    const int spanEnd = spanFrom + spanLength;
    double means[3] = {};
    for (int lead = 0; lead < 3; ++lead) {
        for (int k = spanFrom; k < spanEnd; ++k)
            means[lead] += filt[lead][k];
        means[lead] /= spanLength;
    }
    out->noise = std::sqrt(means[0] * means[0] + means[1] * means[1] + means[2] * means[2]) * 1000.0 / in->gain;

    // Filtered QRS: both ends from the filtered magnitude, where its 5 ms mean, coming from
    // the noise on either side, first rises above the noise's mean plus three deviations. The
    // noise before is taken 110 to 70 ms before the R (the PR segment, its P wave flattened by
    // the high-pass), the noise after 150 to 190 ms after the R: the filtered ST segment is
    // quiet there, whereas 80 to 120 ms after the R still holds the end of a long QRS, the very
    // low-amplitude signal that is measured (its level raised the threshold and cut the QRS
    // short). The normal limits of the filtered QRS are of these ends: the onset of the
    // unfiltered averages lies some ms earlier, in the slow start the filter removes.
    const double* vm = out->vectorMagnitude;
    const int w5 = 5 * rate / 1000;
    const int quietLength = static_cast<int>(0.04 * rate);
    auto threshold = [&](int from) {
        double m = 0, s = 0;
        for (int k = from; k < from + quietLength; ++k)
            m += vm[k];
        m /= quietLength;
        for (int k = from; k < from + quietLength; ++k)
            s += (vm[k] - m) * (vm[k] - m);
        return 3 * std::sqrt(s / quietLength) + m;
    };
    auto meanOf5 = [&](int from) {
        double sum = 0;
        for (int k = from; k < from + w5; ++k)
            sum += vm[k];
        return sum / w5;
    };
    const int quietBefore = pre - static_cast<int>(0.11 * rate);
    const double before = threshold(quietBefore);
    out->fqrsOnset = out->qrsOnset;  // nothing rises above the noise: the unfiltered onset
    for (int i = quietBefore + quietLength; i + w5 <= pre; ++i)
        if (meanOf5(i) > before) {
            out->fqrsOnset = i + w5 / 2;
            break;
        }
    const int quietAfter = pre + static_cast<int>(0.15 * rate);
    const double after = threshold(quietAfter);
    out->fqrsOffset = quietAfter;
    for (int i = quietAfter - w5; i > pre; --i)
        if (meanOf5(i) > after) {
            out->fqrsOffset = i + w5 / 2;
            break;
        }
    out->fqrsDuration = out->fqrsOffset - out->fqrsOnset;
    out->rIndex = pre;
    out->fqrsOffsetCopy = out->fqrsOffset;

    // Low-amplitude signal: LAS40 and RMS40.
    const double level40 = 0.04 * in->gain;
    out->vlpOnset = pre;
    for (int k = pre; k < n; ++k)
        if (vm[k] < level40) {
            out->vlpOnset = k;
            break;
        }
    int above = 0;
    for (int k = std::max(out->vlpOnset, 0); k < out->fqrsOffset; ++k)
        above += vm[k] > level40;
    out->las40 = ((out->fqrsOffset - out->vlpOnset) - above) * 1000 / rate;
    const int w40 = 40 * rate / 1000;
    double squares = 0;
    // The last 40 ms of the filtered QRS: the w40 values ending at its offset.
    for (int k = std::max(out->fqrsOffset - w40 + 1, 0); k <= out->fqrsOffset; ++k)
        squares += vm[k] * vm[k];
    out->rms40 = std::sqrt(squares / w40);
    out->lateVerdict =
        velmora::saecg::LatePotentialVerdict(out->rms40, out->las40, out->fqrsDuration, rate, in->gain);
    return 0;
}

extern "C" int32_t GetBeatAccFlag(SAECG_IN* in)
{
    if (!in || !in->samples || !in->acceptFlags || !in->rPositions || !RateAccepted(in->sampleRate) ||
        in->stride < 0)
        return kSaecgRefused;
    const int rate = in->sampleRate;
    g_pre = 120 * rate / 1000;
    g_corrLength = 280 * rate / 1000;
    const int beats = std::max(in->beatCount, 0);
    if (beats == 0)
        return 0;
    int first = -1;
    for (int i = 0; i < beats && first < 0; ++i)
        if (in->rPositions[i] > g_pre)
            first = i;
    if (first < 0)
        first = std::min(1, beats - 1);
    for (int lead = 0; lead < 3; ++lead)
        ConfirmTemplet(*in, lead, first, rate);
    const int length = std::max(g_window, g_corrLength);
    for (int i = first; i <= beats - 2; ++i) {
        int64_t c[3];
        bool inside = true;
        for (int lead = 0; lead < 3 && inside; ++lead) {
            const int32_t* w = Window(*in, lead, static_cast<int64_t>(in->rPositions[i]) - g_pre, length);
            inside = w != nullptr;
            if (inside)
                c[lead] = Corr(g_templates[lead].wave[0].data(), w, g_corrLength);
        }
        if (inside && c[0] >= 9000 && c[1] >= 9000 && c[2] >= 9000 && c[0] + c[1] + c[2] >= 27000)
            in->acceptFlags[i] = 1;
    }
    return 0;
}
