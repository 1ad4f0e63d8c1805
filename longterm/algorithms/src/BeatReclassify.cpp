// Decisions outside the on-line classifier: the class rules of a template after the
// recording, the match of an edited beat against a template, and the prematurity marks of the
// newest two beats.
#include "BeatClassifier.h"
#include "Refuse.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace velmora::beat {

// Sorts templates and beats by fixed thresholds and hands back small integer codes. TemplateClass
// tries its rules from the top and the first match decides, so their order is part of the result.
// BeatReClassify needs one call with firstCall equal to 1 before the others, because the resampled
// template stays in g_reTemplate between calls. UpdateBeatPara works on the caller's arrays alone
// and settles entry 8 before entry 9, which depends on it.
int TemplateClass(const TemplateClassInput& in)
{
    const float C = in.correlation;
    const int R = in.runStat, n = in.members, Nn = in.normals, Nv = in.ventriculars;
    const int Wt = in.width, Wd = in.dominantWidth;
    const double B = in.rrBefore, A = in.rrAfter;
    if (R == 2 && n > 180)
        return 0;
    if (R == 2 && n < 180)
        return C > 0.9f ? 0 : 1;
    // The doubled count asks for a clear majority: Nn = 5 against Nv = 2 passes as 4 < 5, while 5
    // against 3 meets neither this test nor the opposite one below.
    if (n < 10 && 2 * Nv < Nn && C > 0.85f)
        return 0;
    if (n < 10 && 2 * Nn < Nv)
        return 1;
    if ((Wt > Wd + 5 && C < 0.95f && Wt > 14) || (Wt > Wd + 4 && C < 0.75f && Wt > 14))
        return 1;
    if (C < 0.3f && 1.2 * B < A && B > 18 && R != 2)
        return 1;
    if (C > 0.95f && Wt < Wd + 3)
        return 0;
    if (2 * Nv < Nn && Wt < Wd + 3 && n > 20 && C > 0.85f)
        return 0;
    if (C < 0.4f && Wt > Wd && 1.2 * B < A && B > 18)
        return 1;
    if (C < 0.93f && Wt >= Wd + 3 && 1.2 * B < A && B > 18)
        return 1;
    if (C < 0.4f && Wt > 16)
        return 1;
    if (C < 0.4f && Wt > 12 && 32 * n < in.dominantMembers && 1.1 * B < A && B > 18)
        return 1;
    if (C < 0.7f && Wt > Wd + 4)
        return 1;
    if (C < 0.7f && Wt > Wd + 3 && Wt > 18)
        return 1;
    // The outer test matters only to the first rule inside, which thereby needs Wt > Wd; the
    // second asks for that itself.
    if (!(2 * Nn < Nv && Wt <= Wd)) {
        if (2 * Nn < Nv && C < 0.55f)
            return 1;
        if (Wt > Wd && C < 0.4f && 1.15 * B < A && B > 18)
            return 1;
    }
    if (Wt >= Wd + 3 && Wt > 14 && C < 0.95f && 1.15 * B < A && B > 18)
        return 1;
    if (Wt > 11 && C < 0.3f && (1.2 * B < A || R == 1) && B > 18)
        return 1;
    if (Wt > 12 && C < 0.45f && (1.2 * B < A || R == 1) && B > 18)
        return 1;
    if (Wt > 11 && C < 0.9f && 1.2 * B < A && B > 18 && n > 60)
        return 1;
    if (Wt > 11 && C < 0.3f && 2 < n && n < 120 && R != 2)
        return 1;
    return 0;
}

namespace {

int32_t g_reTemplate[kWin + 2];

// Linear resampling to 128 Hz into out[0..127] (cleared first).
void LoadAt128(const int16_t* x, int n, int rate, int32_t* out)
{
    std::memset(out, 0, sizeof(int32_t) * kWin);
    if (rate == 128) {
        for (int i = 0; i < std::min(n, kWin); ++i)
            out[i] = x[i];
        return;
    }
    // Positions are exact fractions, so no rounding builds up: rate 250 gives u = 64 and v = 125,
    // and k = 1 lands on sample 1 plus 61 / 64 of the step to sample 2.
    const int gcd = std::gcd(rate, 128);
    const int64_t u = 128 / gcd, v = rate / gcd;
    for (int64_t k = 0; k < kWin; ++k) {
        const int64_t pos = k * v;
        const int64_t i = pos / u, rem = pos % u;
        if (i >= n)
            break;
        const int32_t x0 = x[i], x1 = i + 1 < n ? x[i + 1] : x[i];
        out[k] = static_cast<int32_t>((x1 - x0) * rem / u + x0);
    }
}

}  // namespace

}  // namespace velmora::beat

using namespace velmora::beat;

int BeatReClassify(SBeatReClassify* rec)
{
    if (rec == nullptr)
        return velmora::Refuse("BeatReClassify", kReClassifyNullRecord, "the record is null");
    if (rec->beat == nullptr || (rec->firstCall == 1 && rec->templ == nullptr))
        return velmora::Refuse("BeatReClassify", 0, "the beat, or on a first call the template, is null");
    if (rec->length <= 0 || rec->rate <= 0)
        return velmora::Refuse("BeatReClassify", 0, "length or rate not positive");
    if (rec->firstCall == 1)
        LoadAt128(rec->templ, rec->length, rec->rate, g_reTemplate);
    int32_t beat[kWin + 2];
    LoadAt128(rec->beat, rec->length, rec->rate, beat);
    int lag = 0;
    AlignWaveforms(g_reTemplate, beat, &lag);
    // Both measures must agree on the same 32 samples, a quarter of a second at 128 Hz.
    if (SlopeCorrelation(g_reTemplate + 45, beat + 45 + lag, 32) > 0.65f &&
        WaveCorrelation(g_reTemplate + 45, beat + 45 + lag, 32) > 0.9f)
        return 1;
    return 0;
}

int UpdateBeatPara(int32_t* A, int32_t* B, const int32_t* R, int32_t limit)
{
    if (A == nullptr || B == nullptr || R == nullptr)
        return velmora::Refuse("UpdateBeatPara", kBeatParaNullArgument, "an array is null");
    int d[10];
    // d[0] is the newest interval, R[10] - R[9], so R must hold 11 values in time order.
    for (int i = 0; i < 10; ++i)
        d[i] = R[10 - i] - R[9 - i];
    // An earlier mark of 2 is dropped and judged afresh; other non-zero codes stay and block
    // marking.
    for (int w = 8; w <= 9; ++w)
        if (A[w] == 0 || A[w] == 2)
            A[w] = 0;
    // The mean includes the tested interval: 60 with seven of 100 gives 760 / 8 = 95, and 100 -
    // 6000 / 95 = 37 percent early.
    auto prem = [&](int first) {
        int64_t sum = 0;
        for (int i = first; i < first + 8; ++i)
            sum += d[i];
        const int64_t mean = sum / 8;
        if (mean <= 0)
            return 0;
        return static_cast<int>(std::clamp<int64_t>(100 - 100LL * d[first] / mean, -500, 500));
    };
    B[8] = prem(1);
    if (A[8] == 0 && (A[7] == 0 || A[7] == 2) && B[8] > limit)
        A[8] = 2;
    B[9] = prem(0);
    if (A[9] == 0 && (A[8] == 0 || A[8] == 2) && B[9] > limit)
        A[9] = 2;
    return kBeatParaDone;
}
