// The on-line beat classifier: waveform similarity measures, the per-channel template store
// (create, average, merge, replace, reference choice, votes), the RR pre-classifier and the
// per-beat code decision. Each classifier object keeps its own state, reset by the first-beat
// record of an analysis; the library's shared object serves the whole-recording entry.
#include "BeatClassifier.h"
#include "Refuse.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace velmora::beat {
namespace {

// What the alignment needs of one waveform alone: its range around R and its largest
// magnitude over the span the lags reach. A beat matched against every template measures
// itself once.
struct AlignSideMeasures {
    // Largest minus smallest value over kR-8..kR+31. AlignMeasuredWaveforms rejects a pair by it
    // and divides the distance by the sum of both ranges.
    int range;
    // Covers kR-14..kR+36: the compared span kR-6..kR+28 widened by the largest lag of 8 each way.
    // It decides whether 32-bit sums are enough.
    int peak;
};

AlignSideMeasures AlignSideOf(const int32_t* x);
float AlignMeasuredWaveforms(const int32_t* a, AlignSideMeasures sideA, const int32_t* b, AlignSideMeasures sideB,
                             int* lag);

}  // namespace

// The record keeps the pointer w, so the waveform must outlive the Extract call. The gain is
// channel 0's for either channel, which holds because Init gives both channels the same one.
FeatureInput OnlineClassifier::State::FeatureRecord(const int32_t* w, int rrBefore, int rrAfter) const
{
    FeatureInput f;
    f.samples = w;
    f.lastPos = kWin;
    f.rIndex = kR;
    f.rate = 128;
    f.adGain = ch[0].gain;
    f.rrBefore = rrBefore;
    f.rrAfter = rrAfter;
    f.noFilter = 1;
    f.init = 0;
    return f;
}

// ---- template store -------------------------------------------------------------------

void OnlineClassifier::State::ClearStore(TemplateStore& s) const
{
    // The byte fill needs a plain store without owning members. Zero is a real template index, so
    // the history and the reference must then be set to -1, and the types to 13, the undecided
    // code.
    std::memset(&s, 0, sizeof s);
    for (int t = 0; t < kTemplates; ++t)
        s.type[t] = 13;
    for (int i = 0; i < 600; ++i)
        s.histTemplate[i] = -1;
    s.reference = -1;
}

// Seven parts old template, one part beat. The lag is the one MatchTemplates found with the
// template as first waveform, so beat[j + lag] lies over template sample j. Samples whose partner
// falls outside the window keep their old value.
void OnlineClassifier::State::AverageIntoTemplate(TemplateStore& s, int t, int lag) const
{
    for (int j = 0; j < kWin; ++j)
        if (j + lag >= 0 && j + lag < kWin)
            s.waveform[t][j] = (7 * s.waveform[t][j] + beat[j + lag]) >> 3;
}

// Counts the beat and measures the features again on the stored waveform, so the waveform must be
// written or averaged before the call. The fixed RR of 102 samples (about 0.8 s at 128 Hz) keeps
// the measurement independent of the current rhythm.
void OnlineClassifier::State::MeasureTemplate(TemplateStore& s, int t, bool isNew)
{
    if (isNew) {
        s.count[t] = 1;
        s.type[t] = 13;
    } else {
        s.count[t] += 1;
    }
    FeatureInput in = FeatureRecord(s.waveform[t], 102, 102);
    Features f{};
    features.Extract(&in, &f);
    const int wd = f.offset - f.onset;
    // A width below 4 counts as not yet measured and takes the new value whole, which is why a
    // fresh template starts from width 0. Otherwise the new value weighs a sixteenth: width 16 and
    // a measurement of 12 give (240 + 12) >> 4 = 15.
    s.width[t] = s.width[t] < 4 ? wd : (15 * s.width[t] + wd) >> 4;
    s.centre[t] = (f.onset + f.offset) >> 1;
    s.flatBefore[t] = f.flatBefore;
    s.flatAfter[t] = f.flatAfter;
    s.amplitude[t] = f.amplitude;
    // Age is the number of template measurements since this one was last measured;
    // ChooseOrNewTemplate uses it to settle ties when it must evict.
    for (int i = 0; i < form.templates; ++i)
        s.age[i] += 1;
    s.age[t] = 0;
}

// Stores the current beat as a template and returns its index: the first empty slot if there is
// one, otherwise the slot of an evicted template. *replaced tells the two apart, and templateCount
// grows only in the first case. The beat must already have its baseline removed.
int OnlineClassifier::State::ChooseOrNewTemplate(TemplateStore& s, int* replaced)
{
    *replaced = 0;
    for (int t = 0; t < form.templates; ++t)
        if (s.count[t] == 0) {
            std::memcpy(s.waveform[t], beat, sizeof(int32_t) * kWin);
            s.width[t] = 0;
            MeasureTemplate(s, t, true);
            s.templateCount += 1;
            return t;
        }
    *replaced = 1;
    // The victim has the fewest beats; among equals, the one not measured for longest goes.
    int v = 0;
    for (int t = 1; t < form.templates; ++t)
        if (s.count[t] < s.count[v] || (s.count[t] == s.count[v] && s.age[t] > s.age[v]))
            v = t;
    // History entries of the evicted template become none. When ChooseReferenceTemplate later
    // retires those entries, its old < none test then leaves the counters of the slot's new owner
    // alone.
    for (int& h : s.histTemplate)
        if (h == v)
            h = none;
    s.early[v] = 0;
    s.cnt600[v] = 0;
    std::memcpy(s.waveform[v], beat, sizeof(int32_t) * kWin);
    s.width[v] = 0;
    MeasureTemplate(s, v, true);
    return v;
}

// Adds a matching beat to its template. Averaging comes first so that the width and flat parts are
// measured on the new waveform. m is an alignment distance, smaller for a better fit, and goes to
// the front of the eight newest.
void OnlineClassifier::State::UpdateTemplate(TemplateStore& s, int t, int lag, float m)
{
    AverageIntoTemplate(s, t, lag);
    MeasureTemplate(s, t, false);
    std::memmove(&s.match[t][1], &s.match[t][0], sizeof(float) * 7);
    s.match[t][0] = m;
}

// Moves the history entries and counters of src to dst, then empties src so that its count of 0
// marks the slot free. The waveform of dst is not averaged with that of src. The caller lowers
// templateCount and settles the survivor's type.
void OnlineClassifier::State::MergeTemplateInto(TemplateStore& s, int src, int dst) const
{
    for (int& h : s.histTemplate)
        if (h == src)
            h = dst;
    if (dst != none) {
        s.early[dst] += s.early[src];
        s.cnt600[dst] += s.cnt600[src];
        s.count[dst] += s.count[src];
    }
    std::memset(s.waveform[src], 0, sizeof s.waveform[src]);
    s.count[src] = s.width[src] = s.flatBefore[src] = s.flatAfter[src] = s.amplitude[src] = 0;
    s.centre[src] = s.age[src] = s.early[src] = s.cnt600[src] = 0;
    std::memset(s.votesN[src], 0, sizeof s.votesN[src]);
    std::memset(s.votesV[src], 0, sizeof s.votesV[src]);
    s.type[src] = 13;
}

// Finds the two nearest templates and, when both lie close to the beat and also resemble each
// other, merges them. *best, *score and *lag describe the nearest; an empty store gives index 0
// with score 10000, so the caller must still check that slot's count.
void OnlineClassifier::State::MatchTemplates(TemplateStore& s, ChannelState& st, int* best, float* score, int* lag)
{
    int b = -1, sec = -1, lagB = 0;
    float d1 = 10000.f, d2 = 10000.f;
    const AlignSideMeasures beatSide = AlignSideOf(beat);
    for (int t = 0; t < form.templates; ++t) {
        if (s.count[t] <= 0)
            continue;
        int l = 0;
        const float d = AlignMeasuredWaveforms(s.waveform[t], AlignSideOf(s.waveform[t]), beat, beatSide, &l);
        // Strict comparisons keep the lower index on equal distances. When a nearer template turns
        // up, the former best drops to second place, so the pair stays right in any order of
        // arrival.
        if (b < 0) {
            b = t;
            d1 = d;
            lagB = l;
        } else if (d < d1) {
            sec = b;
            d2 = d1;
            b = t;
            d1 = d;
            lagB = l;
        } else if (s.templateCount > 1 && (sec < 0 || d < d2)) {
            sec = t;
            d2 = d;
        }
    }
    if (b >= 0 && sec >= 0 && d1 < 1.2f && d2 < 1.2f && s.templateCount > 1) {
        int l = 0;
        AlignWaveforms(s.waveform[b], s.waveform[sec], &l);
        float r = 0.f;
        // The 38 samples compared start 6 before R, shifted by the lag in the second waveform, and
        // must lie wholly inside it. The slope correlation is the first hurdle at 0.7; below it
        // the full correlation is not computed and r becomes 0.
        if (kR + l - 6 >= 0 && kR + l - 6 + 38 <= kWin) {
            r = SlopeCorrelation(s.waveform[b] + kR - 6, s.waveform[sec] + kR + l - 6, 38);
            r = r > 0.7f ? WaveCorrelation(s.waveform[b] + kR - 6, s.waveform[sec] + kR + l - 6, 38) : 0.f;
        }
        // Templates with equal counts are not merged, since the smaller count decides which of the
        // two disappears.
        if (r > 0.96f && s.count[b] != s.count[sec]) {
            const int merged = s.count[b] < s.count[sec] ? b : sec;
            const int survivor = merged == b ? sec : b;
            const int t1 = s.type[merged], t2 = s.type[survivor];
            MergeTemplateInto(s, merged, survivor);
            s.templateCount -= 1;
            st.merged = st.mergeSrc = merged;
            st.receiver = st.mergeDst = survivor;
            // A normal type (1) on either side wins over a ventricular one (5), and either wins
            // over undecided, so a merge doesn't lose a decision already made.
            if (t1 == 1 || t2 == 1)
                s.type[survivor] = 1;
            else if (t1 == 5 || t2 == 5)
                s.type[survivor] = 5;
            // The merged slot is now empty, so the result must point to the survivor.
            if (b == merged)
                b = survivor;
        }
    }
    *best = b < 0 ? 0 : b;
    *score = d1;
    *lag = lagB;
}

// The most populous template typed 1. Without one, the most populous of whatever type stands in,
// but only once the templates hold more than 300 beats together; before that the answer is -1, no
// reference.
int OnlineClassifier::State::DominantNormalTemplate(const TemplateStore& s) const
{
    int best = -1, sum = 0, any = -1;
    for (int t = 0; t < form.templates; ++t) {
        sum += s.count[t];
        if (s.type[t] == 1 && s.count[t] > 0 && (best < 0 || s.count[t] > s.count[best]))
            best = t;
        if (s.count[t] > 0 && (any < 0 || s.count[t] > s.count[any]))
            any = t;
    }
    if (best >= 0)
        return best;
    return sum > 300 ? any : -1;
}

// The stored matches are distances, so true means that none of the last eight updates fitted worse
// than 0.5.
static bool HasNoHighMatch(const TemplateStore& s, int t)
{
    for (int i = 0; i < 8; ++i)
        if (s.match[t][i] > 0.5f)
            return false;
    return true;
}

// True when the newest matches, at most eight, average above 0.5, which marks a template whose
// beats fit it loosely. An empty template gives false.
static bool MatchMeanHigh(const TemplateStore& s, int t)
{
    const int n = std::min(s.count[t], 8);
    if (n <= 0)
        return false;
    float sum = 0.f;
    for (int i = 0; i < n; ++i)
        sum += s.match[t][i];
    return sum / static_cast<float>(n) > 0.5f;
}

// Records the beat in a ring of 600 and picks the reference from the counts over that ring.
// st.templ, st.P and st.W must already belong to this beat. rr128 is the interval before it, as
// ClassifyChannel passes prevRR128.
int OnlineClassifier::State::ChooseReferenceTemplate(TemplateStore& s, int slot, ChannelState& st, int rr128)
{
    // The entry about to be overwritten is first taken out of the counters, so cnt600, early and
    // unknownCount follow the ring. Entries of -1 or none belong to no template and are passed
    // over.
    const int old = s.histTemplate[slot];
    if (old >= 0 && old < none) {
        s.cnt600[old] -= 1;
        s.early[old] -= s.histEarly[slot];
        if (s.histCode[slot] == 13)
            s.unknownCount -= 1;
    }
    const int t = st.templ;
    if (t >= none) {
        s.histTemplate[slot] = -1;
        s.histEarly[slot] = 0;
        s.histCode[slot] = 0;
    } else {
        s.histTemplate[slot] = t;
        s.histCode[slot] = st.P;
        if (st.P == 13)
            s.unknownCount += 1;
        s.cnt600[t] += 1;
        // k counts how many of the preceding beats, up to six, went to the same template without a
        // break. Adding 600 keeps the index positive when the slot is near the start of the ring.
        int k = 0;
        for (int i = 1; i <= 6; ++i) {
            if (s.histTemplate[(slot - i + 600) % 600] != t)
                break;
            ++k;
        }
        // The beat is counted in early either as a narrow beat of normal rhythm following one of
        // its own template, or when its interval is short against the template's flat stretch and
        // the beat two back was of the same template.
        const bool e = (st.P == 1 && st.W < 17 && k > 0) ||
                       (rr128 < kR - s.flatBefore[t] && s.histTemplate[(slot - 2 + 600) % 600] == t);
        s.histEarly[slot] = e ? 1 : 0;
        if (e)
            s.early[t] += 1;
    }
    int a = 0, b = 0;
    for (int i = 1; i < form.templates; ++i) {
        if (s.early[i] > s.early[a])
            a = i;
        if (s.cnt600[i] > s.cnt600[b])
            b = i;
    }
    // The template with the most early marks is taken only if it holds more than half as many
    // beats as the busiest one and more than half of its own beats are marked. With 300 beats in
    // the busiest, 140 are too few (280 <= 300) and DominantNormalTemplate decides.
    if (s.early[a] == 0 || 2 * s.cnt600[a] <= s.cnt600[b] || 2 * s.early[a] <= s.cnt600[a])
        a = DominantNormalTemplate(s);
    // Another template typed 1 with more than 10 beats in the ring but not one early mark loses
    // its type and is judged beat by beat again.
    for (int i = 0; i < form.templates; ++i)
        if (i != a && s.cnt600[i] > 10 && s.early[i] == 0 && s.type[i] == 1)
            s.type[i] = 13;
    s.reference = a;
    return a;
}

// Votes on the previous beat, s.h[1], because its verdict needs the interval after it, which is
// known only now. s.h and s.r must already contain the current beat at index 0, and st.ref must be
// chosen.
void OnlineClassifier::State::UpdateTemplateVotes(TemplateStore& s, ChannelState& st) const
{
    const int ref = st.ref;
    const int h0 = s.h[0], h1 = s.h[1], h2 = s.h[2];
    // A pattern X, other, X with X not the reference makes X the reference if its waveform lies
    // near the old one and at least seven of its eight normal votes are 1.
    if (h0 == h2 && h0 != ref && h0 != h1 && ref >= 0 && h0 < none) {
        int lag = 0;
        int ones = 0;
        for (int v : s.votesN[h0])
            ones += v == 1;
        if (AlignWaveforms(s.waveform[ref], s.waveform[h0], &lag) < 2.0f && ones > 6)
            st.ref = ref >= 0 ? h0 : ref;
    }
    // The first three beats fill the history and cast no vote. prevQ and prevP are cleared, so the
    // first vote sees neutral values.
    if (s.warmUp < 3) {
        s.warmUp += 1;
        st.prevQ = 0.f;
        st.prevP = 0;
        st.prevW = st.W;
        return;
    }
    const int t1 = h1;
    if (t1 >= 0 && t1 < none) {
        int rRef = 0;
        // The reference interval is the newest older one that lies between two beats of the same
        // template. If there is none it stays 0, and the tests for an early beat below fail.
        for (int k = 2; k <= 6; ++k)
            if (s.h[k] == s.h[k + 1]) {
                rRef = s.r[k];
                break;
            }
        int cV = 0;
        for (int v : s.votesV[t1])
            cV += v == 5;
        std::memmove(&s.votesV[t1][1], &s.votesV[t1][0], sizeof(int) * 7);
        std::memmove(&s.votesN[t1][1], &s.votesN[t1][0], sizeof(int) * 7);
        const int r0 = s.r[0], r1 = s.r[1];
        const int A = rRef - (rRef >> 3);
        const bool hhh = h0 == st.ref && h2 == st.ref && h1 != st.ref;
        int v;
        // Early beat with a pause, between two reference beats. With rRef 100, A is 88; an
        // interval of 80 before and 120 after (120 - 15 = 105) gives vote 5.
        if (r1 <= A && rRef <= r0 - (r0 >> 3) && hhh)
            v = 5;
        else if (r1 < rRef - (rRef >> 4) && r0 > rRef + (rRef >> 4) &&
                 ((s.votesV[t1][1] == 5 && s.votesV[t1][2] == 5) || cV > 5) && hhh)
            v = 5;
        else
            v = (h0 != st.ref || h2 != st.ref || st.prevQ <= 2.5f) ? 13 : 5;
        s.votesV[t1][0] = v;
        s.votesN[t1][0] = (r1 < A && rRef < r0 - (r0 >> 3)) ? 5 : st.prevP;
    }
    // Saved last: until here these fields still describe the beat being voted on.
    st.prevQ = st.Q;
    st.prevW = st.W;
    st.prevP = st.P;
}

// Answers 5 when at least three of the newest four votes or at least six of all eight are 5,
// otherwise 13. This lets a recent run decide quickly and an older majority hold.
int OnlineClassifier::State::VentricularVote(const TemplateStore& s, int t) const
{
    if (t >= none)
        return 13;
    int f = 0, a = 0;
    for (int i = 0; i < 8; ++i) {
        a += s.votesV[t][i] == 5;
        if (i < 4)
            f += s.votesV[t][i] == 5;
    }
    return (f < 3 && a < 6) ? 13 : 5;
}

int OnlineClassifier::State::NormalVote(const TemplateStore& s, int t) const
{
    if (t >= none)
        return 13;
    // The beat that created the template is not counted, so a template of one beat has m = 0 and
    // the answer 5. One vote of 1 gives 13 while m is below 4, two while m is below 7; three to
    // six votes stay at 13, and seven make it 1.
    const int m = std::min(s.count[t] - 1, 8);
    int c = 0;
    for (int i = 0; i < m; ++i)
        c += s.votesN[t][i] == 1;
    if (c >= 7)
        return 1;
    if (c == 0)
        return 5;
    if (c == 1)
        return m < 4 ? 13 : 5;
    if (c == 2)
        return m < 7 ? 13 : 5;
    return 13;
}

// ---- RR pre-classification ------------------------------------------------------------

static bool Near(int x, int y) { return std::abs(x - y) < ((x + y) >> 3); }

// Arrays run newest first, with R[0] the interval in question. S sums the four newest intervals
// labelled 1. For four intervals of 100, S is 400: labelled ones may stray by 6 (S >> 6), and R[0]
// must be below 100 - 12 = 88. Fewer than four labelled intervals give 0.
static int IsEarlyAfterStableRun(const int* R, const int* L)
{
    int S = 0, found = 0;
    for (int i = 1; i <= 6 && found < 4; ++i)
        if (L[i] == 1) {
            S += R[i];
            ++found;
        }
    if (found != 4)
        return 0;
    // This checks each interval labelled 1 among the six, including ones beyond the four that made
    // up the mean.
    for (int i = 1; i <= 6; ++i)
        if (L[i] == 1 && std::abs(R[i] - (S >> 2)) > (S >> 6))
            return 0;
    return R[0] < (S >> 2) - (S >> 5) ? 1 : 0;
}

// A state machine over RR intervals: L[1], the label of the previous interval, selects the case,
// and L[0] becomes the state of the next call. Labels are 0 unsettled, 1 steady, 2 short, 3 long
// after short, 4 in a run of short ones. The result is 1, 5 or 13. Each call shifts the history,
// so it must be made once per beat.
int OnlineClassifier::State::Preclassify(int rrNewest, int beatNumber)
{
    alternation = 0;
    std::memmove(R + 1, R, sizeof(int) * 9);
    std::memmove(L + 1, L, sizeof(int) * 9);
    R[0] = rrNewest;
    L[0] = 0;
    // With fewer than four beats the older entries are still the zeros from Init, so nothing is
    // compared.
    if (beatNumber < 4)
        return 13;
    switch (L[1]) {
    case 0: {
        // Near accepts a difference below an eighth of the sum, rounded down: 100 and 127 pass (27
        // < 28), 100 and 128 do not. Three such pairs in a row establish a steady rhythm.
        if (Near(R[0], R[1]) && Near(R[1], R[2]) && Near(R[2], R[3])) {
            L[0] = 1;
            return 1;
        }
        bool alt = true;
        // Strict alternation over eight intervals: neighbours differ while those two apart agree.
        for (int i = 0; i <= 5; ++i)
            if (Near(R[i], R[i + 1]) || !Near(R[i], R[i + 2]))
                alt = false;
        if (alt) {
            alternation = 1;
            if (R[1] <= R[0]) {
                // The previous interval is relabelled as well, so that the search in case 3 finds
                // a short interval on the next call.
                L[1] = 2;
                L[0] = 3;
                return 1;
            }
            L[0] = 2;
            L[1] = 3;
            return 5;
        }
        // Looks for an earlier short and long pair that repeats now. Newest first, 60, 100, 100,
        // 140, 60, 100 passes: 60 is below 75, 140 + 60 equals two intervals of 100, and the old
        // short one agrees with the new. The two intervals before the short one are then
        // relabelled steady.
        if (R[0] >= R[1] - (R[1] >> 2) || !Near(R[1], R[2]) ||
            std::abs(2 * R[2] - (R[3] + R[4])) >= ((2 * R[2] + R[3] + R[4]) >> 3) || !Near(R[4], R[0]) ||
            !Near(R[5], R[2])) {
            L[0] = 0;
            return 13;
        }
        L[1] = 1;
        L[2] = 1;
        L[0] = 2;
        return 5;
    }
    case 1:
        if (IsEarlyAfterStableRun(R, L)) {
            // From 192 samples, 1.5 s at 128 Hz, the preceding interval is too long for the
            // shortening to count as early, and the state goes back to unsettled.
            if (R[1] > 191) {
                L[0] = 0;
                return 13;
            }
            L[0] = 2;
            return 5;
        }
        if (Near(R[0], R[1])) {
            L[0] = 1;
            return 1;
        }
        if (R[0] >= R[1] - (R[1] >> 2)) {
            L[0] = 0;
            return 1;
        }
        // The previous interval was the odd one out: this one agrees with the steady interval
        // before it, so the rhythm is taken as resumed.
        if (Near(R[0], R[2]) && L[2] == 1) {
            L[0] = 1;
            return 1;
        }
        if (R[1] < 192) {
            L[0] = 2;
            return 5;
        }
        L[0] = 0;
        return 13;
    case 2: {
        // Shifted by one, the test asks whether the previous interval, the one labelled 2, was
        // early after a stable run.
        const int e = IsEarlyAfterStableRun(R + 1, L + 1);
        if (Near(R[0], R[1])) {
            // Two alike short intervals start a run (4) unless the first followed a stable rhythm;
            // then the shorter interval is taken as the new steady one, and the label of the
            // previous is corrected to match.
            if (e == 0) {
                L[0] = 4;
                return 5;
            }
            L[0] = 1;
            L[1] = 1;
            return 1;
        }
        if (R[0] <= R[1]) {
            L[0] = 0;
            return 13;
        }
        L[0] = 3;
        return 1;
    }
    case 3: {
        // a becomes the newest steady interval and b the newest short one, both from before the
        // long interval that has just passed.
        int a = 0, b = 0;
        for (int i = 2; i <= 9; ++i)
            if (L[i] == 1) {
                a = R[i];
                break;
            }
        if (a != 0 && Near(R[0], a)) {
            L[0] = 1;
            return 1;
        }
        for (int i = 2; i <= 9; ++i)
            if (L[i] == 2) {
                b = R[i];
                break;
            }
        if (a == 0) {
            if (b == 0) {
                L[0] = 0;
                return 13;
            }
            // Without a steady interval the mean of the long and the short one stands in: 140 and
            // 60 give 100.
            a = (R[1] + b) / 2;
        }
        if (b != 0) {
            // The interval goes to the nearer of the two, provided it lies within an eighth of
            // their sum. Equal distances fall through to unsettled.
            const int da = std::abs(a - R[0]), db = std::abs(b - R[0]);
            if (da < db && da < (a + R[0]) / 8) {
                L[0] = 1;
                return 1;
            }
            if (db < da && db < (b + R[0]) / 8) {
                L[0] = 2;
                return 5;
            }
        }
        L[0] = 0;
        return 13;
    }
    default:
        if (Near(R[0], R[1])) {
            L[0] = 4;
            return 5;
        }
        // The run goes on while the intervals agree. One shorter by more than a quarter unsettles
        // the state; another that does not agree ends the run as the long interval.
        if (R[0] < R[1] - (R[1] >> 2)) {
            L[0] = 0;
            return 13;
        }
        L[0] = 3;
        return 1;
    }
}

// ---- the code decision ----------------------------------------------------------------

int OnlineClassifier::State::CodeDecision(const TemplateStore& s, const ChannelState& st, int t) const
{
    // W is the beat's width blended with its template's, Wr the width of the reference, Q the
    // distance from the reference, P the rhythm class and U the number of ring entries with an
    // undecided rhythm. The tests run in order and the first that applies decides, so moving one
    // changes the result.
    const int W = st.W, Wr = st.Wr, P = st.P, U = s.unknownCount;
    const float Q = st.Q;
    const int n = t < none ? s.count[t] : 0;
    if (st.ref < 0)
        return 13;
    if (t < none && HasNoHighMatch(s, t) && P == 5 && Q > 1.0f && U <= 60)
        return W > 11 ? 5 : 1;
    // From here on the beat is at least 12 samples wide, about 94 ms at 128 Hz, and has a template
    // or a rhythm class of 5.
    if (!(W > 11 && (t != none || P == 5)))
        return 1;
    if (s.templateCount >= form.templates && n == 1 && P == 13)
        return 1;
    const int nv = NormalVote(s, t);
    // The less the rhythm, the votes or the fit of the template speak for ventricular, the farther
    // from the reference a beat must lie: 1.2 with rhythm class 1, 1.5 with a normal vote, 2.0 for
    // a loosely fitting template without rhythm class 5.
    if (!((Q >= 1.2f || P != 1) && (Q >= 1.5f || nv != 1) && (Q >= 2.0f || P == 5 || !(t < none && MatchMeanHigh(s, t)))))
        return 1;
    if (Q > 2.5f && n >= 3 && nv == 5 && U <= 60)
        return 5;
    // Width alone decides here, if the signal is quiet and the template has more than one beat.
    // With Wr 12, a W of 17 is enough; from Wr 18 on the excess must be at least 8.
    if (W > 13 && ((W - Wr > 4 && Wr < 18) || W - Wr > 7) && st.noise < 45.f && st.shape < 14 &&
        st.jump < jumpLimit && t < none && n > 1)
        return 5;
    // The rhythm class counts here only while at most 60 ring entries are undecided; beyond that
    // the width and distance tests below settle the matter.
    if (P == 5 && U <= 60 && W > Wr + 3)
        return 5;
    if (P == 1 && U < 61)
        return 1;
    if (W > Wr + 3 && Q > 3.5f)
        return 5;
    if (W < Wr + 3)
        return 1;
    if (Q < 1.5f)
        return 1;
    return st.noise < 76.f ? 5 : 1;
}

// Handles one channel for one beat: cut the window, measure, match, update the store, choose the
// reference, vote, decide. st.P, rIndex, rr128 and prevRR128 must be set by Classify first. beat
// is a buffer shared by both channels, so they must run one after the other.
void OnlineClassifier::State::ClassifyChannel(int c, const int32_t* x, int length, int rate, int* codeOut)
{
    TemplateStore& s = store[c];
    ChannelState& st = ch[c];
    const int cR = rIndex;
    // 128 Hz work window, neighbouring beats blanked.
    std::memset(beat, 0, sizeof beat);
    if (rate <= 150) {
        for (int j = 0; j < std::min(length, kWin); ++j)
            beat[j] = x[j];
    } else {
        for (int j = 0; j <= length / 2 - 2 && j < kWin; ++j)
            beat[j] = (x[2 * j] + x[2 * j + 1]) / 2;
    }
    // The cap at cR - 19 keeps the 19 samples before R, however long the preceding interval was.
    const int lead = std::min(prevRR128 / 2, cR - 19);
    for (int j = 0; j < lead && j < kWin; ++j)
        beat[j] = 0;
    for (int j = std::max(0, rr128 + rr128 / 2 + 19); j < kWin; ++j)
        beat[j] = 0;

    FeatureInput in = FeatureRecord(beat, prevRR128, rr128);
    Features f{};
    features.Extract(&in, &f);
    // 10000 fails the noise limits below and in Classify. The test for 3 or less also keeps the
    // divisor amplitude / 4 from becoming zero.
    if (f.amplitude < static_cast<int>(0.4 * st.gain) || f.amplitude <= 3) {
        st.noise = 10000.f;
    } else {
        int d[kWin] = {};
        for (int i = 2; i < kWin; ++i)
            d[i] = std::abs(beat[i] - 2 * beat[i - 1] + beat[i - 2]);
        int smax = 0;
        // Noise is the largest sum of six successive second differences near the beat, leaving out
        // cR-6..cR+14, where the QRS itself is steep. A sum of 100 at amplitude 400 gives 8 * 100
        // / 100 = 8. Starting at 7 keeps the six terms inside the part of d that was filled.
        for (int i = std::max(7, cR - 36); i <= std::min(kWin - 1, cR + 35); ++i) {
            if (!(i < cR - 6 || i > cR + 14))
                continue;
            int sum = 0;
            for (int j = i - 5; j <= i; ++j)
                sum += d[j];
            smax = std::max(smax, sum);
        }
        st.noise = 8.0f * static_cast<float>(smax) / static_cast<float>(f.amplitude / 4);
    }
    st.merged = st.mergeSrc = -1;
    st.receiver = st.mergeDst = none;
    std::memmove(amp + 1, amp, sizeof(int) * 9);
    // Amplitude in thousandths of the gain, so the limit of 200 below means 0.2 of a gain unit.
    // The 64-bit product avoids overflow.
    amp[0] = st.gain > 0 ? static_cast<int>(static_cast<int64_t>(f.amplitude) * 1000 / st.gain) : 0;
    // Must be taken before the baseline is replaced: it is the change of the onset level since the
    // previous beat. The new level is then subtracted, so that templates are compared without
    // offset.
    st.jump = std::abs(st.baseline - f.onsetLevel);
    st.baseline = f.onsetLevel;
    for (int j = 0; j < kWin; ++j)
        beat[j] -= st.baseline;

    int t = 0, lag = 0;
    float score = 10000.f;
    if (s.templateCount > 0)
        MatchTemplates(s, st, &t, &score, &lag);
    // A close match overrides the step in level, so the tests on jump below don't count against
    // the beat.
    if (score < 0.7f) {
        st.shape = 0;
        st.jump = 0;
    }
    const int w = f.offset - f.onset;
    st.w = w;
    st.lead = cR - f.onset;
    int replaced = 0;
    bool created = false;
    // Too low, or a width outside 3..32 samples (32 is 250 ms): the beat joins no template and
    // makes none.
    if (amp[0] < 200 || w < 3 || w > 32) {
        t = none;
        st.unassigned += 1;
    } else {
        float wc = 0.f, sc = 0.f;
        // The lag shifts the beat and not the template, as in AverageIntoTemplate. The count test
        // covers index 0 returned for an empty store.
        const int b0 = cR + lag - 8, t0 = cR - 8;
        if (b0 >= 0 && b0 + 38 <= kWin && s.count[t] > 0) {
            wc = WaveCorrelation(beat + b0, s.waveform[t] + t0, 38);
            sc = SlopeCorrelation(beat + b0, s.waveform[t] + t0, 38);
        }
        // The beat joins only if both shape and slopes agree. Otherwise a quiet beat opens a
        // template; a disturbed one is dropped if this and the previous beat had rhythm class 1,
        // and opens one if not. st.prevP is still the previous beat's, because the votes are
        // updated further down.
        if (wc > 0.96f && sc > 0.65f) {
            UpdateTemplate(s, t, lag, score);
        } else if (st.jump < jumpLimit && st.shape < 18 && st.noise < 75.f) {
            t = ChooseOrNewTemplate(s, &replaced);
            created = true;
        } else if (st.prevP == 1 && st.P == 1) {
            t = none;
            st.unassigned += 1;
        } else {
            t = ChooseOrNewTemplate(s, &replaced);
            created = true;
        }
    }
    // A new template is reported as merged with receiver none and replaces the report of a merge
    // in these two fields. mergeSrc and mergeDst still hold that merge.
    if (created) {
        st.merged = t;
        st.receiver = none;
    }
    st.templ = t;

    // The newest eight intervals and templates, with the interval before this beat beside its
    // template. UpdateTemplateVotes relies on this pairing.
    std::memmove(s.r + 1, s.r, sizeof(int) * 7);
    std::memmove(s.h + 1, s.h, sizeof(int) * 7);
    s.r[0] = prevRR128;
    s.h[0] = t;
    if (t >= none) {
        st.type = 13;
        st.W = w;
    } else {
        st.type = s.type[t];
        if (s.width[t] == 0)
            st.W = w;
        else
            st.W = s.count[t] <= 8 ? (s.width[t] + w) / 2 : (w + 3 * s.width[t]) / 4;
    }
    // The unsigned remainder keeps the slot within 0..599.
    const int slot = static_cast<int>(static_cast<unsigned>(beatCounter) % 600u);
    st.ref = ChooseReferenceTemplate(s, slot, st, prevRR128);
    st.Wr = st.ref >= 0 ? s.width[st.ref] : 0;
    if (st.ref < 0) {
        st.Q = 0.f;
    } else if (t == st.ref && t != none) {
        // The distance to the reference is already known from the matching. Otherwise the
        // template's waveform is compared, or the beat itself if it has none.
        st.Q = score;
    } else {
        int l = 0;
        st.Q = AlignWaveforms(s.waveform[st.ref], t < none ? s.waveform[t] : beat, &l);
    }
    // May replace st.ref, so s.reference is written again afterwards. Wr and Q stay those of the
    // reference chosen before.
    UpdateTemplateVotes(s, st);
    if (st.ref >= 0)
        s.reference = st.ref;

    const int decision = CodeDecision(s, st, t);
    if (t < none && s.type[t] == 13 && beatCounter > 4) {
        int m = 1;
        while (m < 8 && s.h[m] == s.h[0])
            ++m;
        // A template seen at least three times in a row and not clearly wider than the reference
        // stays undecided. Otherwise a run of six without a reference makes it normal, or an
        // alternating rhythm lends it the class of this beat.
        if (!(m >= 3 && st.ref >= 0 && st.W < st.Wr + 3)) {
            if (m >= 6 && st.ref < 0)
                s.type[t] = 1;
            else if (alternation) {
                if (st.P == 5 && st.W > 13)
                    s.type[t] = 5;
                else if (st.P == 1)
                    s.type[t] = 1;
            }
        }
    }
    if (beatCounter == form.normalChoiceBeat && st.ref < 0)
        ChooseNormalTemplate(s);
    int code;
    if (t >= none) {
        code = 13;
    } else {
        // Read after the typing above, so a type set at this beat already applies to it. A typed
        // template fixes the code; only an undecided one uses the decision, which the ventricular
        // votes may override from width 12 on.
        code = s.type[t];
        if (code == 13) {
            code = decision;
            if (st.W >= 12 && VentricularVote(s, t) == 5)
                code = 5;
        }
    }
    st.code = code;
    *codeOut = code;
}

// The normal template while no reference template exists yet. The long-term form takes the
// most populous template unless it has fewer than 20 members, then the narrowest narrower one
// with at least 10; the monitor form takes the most populous with at least 11 members, else the
// narrowest one with more than one. With exactly two templates, the one beside a ventricular
// one is taken.
void OnlineClassifier::State::ChooseNormalTemplate(TemplateStore& s) const
{
    int best = 0;
    for (int i = 1; i < form.templates; ++i)
        if (s.count[i] > s.count[best])
            best = i;
    int chosen = best;
    if (form.monitorNormalChoice) {
        if (s.count[best] < 11) {
            chosen = -1;
            for (int i = 0; i < form.templates; ++i)
                if (s.count[i] > 1 && (chosen < 0 || s.width[i] < s.width[chosen]))
                    chosen = i;
        }
    } else if (s.count[best] < 20) {
        chosen = -1;
        for (int i = 0; i < form.templates; ++i)
            if (s.count[i] >= 10 && s.width[i] < s.width[best] && (chosen < 0 || s.width[i] < s.width[chosen]))
                chosen = i;
    }
    // Overrides the choice by count: when slot 0 or 1 is typed 5, the other is chosen.
    if (s.templateCount == 2) {
        if (s.type[0] == 5)
            chosen = 1;
        else if (s.type[1] == 5)
            chosen = 0;
    }
    // Only an undecided template is made normal; a type already given stands.
    if (chosen >= 0 && chosen < form.templates && s.type[chosen] == 13)
        s.type[chosen] = 1;
}

// none, one past the last usable index, means no template. Clamping it and writing it back to the
// form keeps loops over form.templates inside the arrays.
OnlineClassifier::State::State(const ClassifierForm& f)
    : form(f), none(std::clamp(f.templates, 1, kTemplates)), features(f.slopeFloorMv)
{
    form.templates = none;
    for (int c = 0; c < kChannels; ++c) {
        ClearStore(store[c]);
        ch[c].templ = ch[c].receiver = none;
    }
}

// Drops the templates, histories and channel state, then passes the extractor a record with init
// set, before the first real beat. The jump limit turns from millivolts into sample units here, so
// a new gain needs a new Init.
void OnlineClassifier::State::Init(int rate, int adGain)
{
    beatCounter = 0;
    prevRR128 = 0;
    rr128 = 0;
    rIndex = kR;
    std::memset(amp, 0, sizeof amp);
    std::memset(R, 0, sizeof R);
    std::memset(L, 0, sizeof L);
    alternation = 0;
    jumpLimit = static_cast<int>(form.jumpLimitMv * static_cast<float>(adGain));
    for (int c = 0; c < kChannels; ++c) {
        ClearStore(store[c]);
        ch[c] = ChannelState{};
        ch[c].templ = ch[c].receiver = none;
        ch[c].rate = rate;
        ch[c].gain = adGain;
    }
    FeatureInput in;
    int32_t zeros[kWin] = {};
    in.samples = zeros;
    in.adGain = adGain;
    in.init = 1;
    Features f{};
    features.Extract(&in, &f);
}

// Classifies one beat and returns its template, or none. A record with firstBeat 1 resets the
// object and is not classified itself. The caller's record is changed: channels, rrAfter and preR
// are brought into range in place.
int OnlineClassifier::State::Classify(SPvcInput* in, int* code)
{
    if (in->firstBeat == 1) {
        Init(in->rate, in->adGain);
        *code = 0;
        ch[0].merged = ch[1].merged = ch[0].mergeSrc = ch[1].mergeSrc = -1;
        ch[0].receiver = ch[1].receiver = none;
        return none;
    }
    const int rate = in->rate;
    // More than two channels: the first two are classified. A count below one says nothing
    // about the buffer, so only one channel is read then.
    if (in->channels > 2)
        in->channels = 2;
    else if (in->channels < 1)
        in->channels = 1;
    if (form.monitorAcceptance) {
        // The monitor form takes RR after up to 4 s (else one second) and a pre-R offset of
        // 0.3..0.7 s (else 0.4 s).
        if (in->rrAfter <= 0 || in->rrAfter > 4 * rate)
            in->rrAfter = rate;
        if (in->preR < 0.3 * rate || in->preR > 0.7 * rate)
            in->preR = static_cast<int>(0.4 * rate);
    } else {
        // Without a usable interval one second is assumed; longer ones are cut at eight seconds.
        if (in->rrAfter <= 0)
            in->rrAfter = rate;
        if (in->rrAfter > 8 * rate)
            in->rrAfter = 8 * rate;
    }
    // Converts the R offset to 128 Hz: 100 samples at 250 Hz give 51.
    rIndex = in->preR * 128 / rate;
    // Starting again at 0 avoids signed overflow. The counter also selects the ring slot and ends
    // the learning beats.
    beatCounter = beatCounter == 2147483647 ? 0 : beatCounter + 1;
    rr128 = rate == 128 ? in->rrAfter : in->rrAfter * 128 / rate;
    // Called once, before the loop, since it shifts the RR history; both channels share the
    // result.
    const int P = Preclassify(rr128, beatCounter);
    int codes[kChannels] = {13, 13};
    for (int c = 0; c < in->channels; ++c) {
        ch[c].P = P;
        // The channels lie one after another in samples, each length values long.
        ClassifyChannel(c, in->samples + static_cast<ptrdiff_t>(c) * in->length, in->length, rate, &codes[c]);
    }
    // Only after the loop, because the channels still need the previous interval.
    prevRR128 = rr128;
    int t = ch[0].templ;
    *code = codes[0];
    // Channel 0 alone gives the result. A noisy beat is returned as undecided and without
    // template, though the stores have already been updated with it.
    if (ch[0].noise > 97.5f) {
        *code = 13;
        t = none;
    }
    // Comes last, so code 30 also replaces the 13 of a noisy beat; the template returned is not
    // affected.
    if (beatCounter <= form.learningBeats)
        *code = 30;
    return t;
}

// ---- the object and the library's shared instance -------------------------------------------

OnlineClassifier::OnlineClassifier(const ClassifierForm& form) : state_(std::make_unique<State>(form)) {}
OnlineClassifier::~OnlineClassifier() = default;

const ClassifierForm& OnlineClassifier::Form() const { return state_->form; }

// Checks the record and passes it on. State::Classify divides by rate and doesn't check it, so a
// caller that goes straight to the state must do these checks itself.
int OnlineClassifier::Classify(SPvcInput* in, int* code)
{
    if (in == nullptr || code == nullptr || in->samples == nullptr || in->rate < 100 || in->rate > 1000 ||
        in->length <= 0)
        return kClassifyRefused;
    return state_->Classify(in, code);
}

// Built at first use and shared by the free functions below. Its state carries over from beat to
// beat and no lock is taken, so recordings analysed at the same time each need an OnlineClassifier
// of their own.
OnlineClassifier& SharedClassifier()
{
    static OnlineClassifier shared;
    return shared;
}

// The channel is used as an index without a check, here and in the accessors below.
TemplateStore& Store(int channel) { return SharedClassifier().Internal().store[channel]; }
// The template merged away at the last beat or, with LastReceiver at none, the one newly created;
// -1 if neither happened.
int LastMerged(int channel) { return SharedClassifier().Internal().ch[channel].merged; }
int LastReceiver(int channel) { return SharedClassifier().Internal().ch[channel].receiver; }
// Reports a merge even when the same beat also created a template, unlike LastMerged and
// LastReceiver.
void LastTemplateMerge(int channel, int* src, int* dst)
{
    const ChannelState& st = SharedClassifier().Internal().ch[channel];
    *src = st.mergeSrc;
    *dst = st.mergeDst;
}
int LastWidth(int channel) { return SharedClassifier().Internal().ch[channel].w; }
int LastOnsetLead(int channel) { return SharedClassifier().Internal().ch[channel].lead; }
void InitClassifier(int rate, int adGain) { SharedClassifier().Internal().Init(rate, adGain); }
// Goes past the checks of OnlineClassifier::Classify; the record must have been checked, as
// PVCDetect does.
int ClassifyBeat(SPvcInput* in, int* code) { return SharedClassifier().Internal().Classify(in, code); }

// ---- similarity measures ----------------------------------------------------------------

namespace {

AlignSideMeasures AlignSideOf(const int32_t* x)
{
    AlignSideMeasures m{};
#if defined(__SSE2__)
    // Range over kR-8..kR+31 (40 values, ten blocks of four) and magnitude over kR-14..kR+36
    // (51 values: twelve blocks of four, then three), with SSE2's compare-and-select for the
    // signed 32-bit minimum and maximum. The magnitude of INT32_MIN stays INT32_MIN, as
    // std::abs gives it here, so it never raises the peak.
    auto vmin = [](__m128i p, __m128i q) {
        const __m128i g = _mm_cmpgt_epi32(p, q);
        return _mm_or_si128(_mm_and_si128(g, q), _mm_andnot_si128(g, p));
    };
    auto vmax = [](__m128i p, __m128i q) {
        const __m128i g = _mm_cmpgt_epi32(p, q);
        return _mm_or_si128(_mm_and_si128(g, p), _mm_andnot_si128(g, q));
    };
    auto load = [x](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)); };
    __m128i lo = load(kR - 8), hi = lo;
    for (int i = kR - 4; i <= kR + 28; i += 4) {
        const __m128i v = load(i);
        lo = vmin(lo, v);
        hi = vmax(hi, v);
    }
    // Folds the four lanes into one: first the upper half onto the lower, then neighbours, so lane
    // 0 ends with the minimum or maximum.
    lo = vmin(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(1, 0, 3, 2)));
    lo = vmin(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(2, 3, 0, 1)));
    hi = vmax(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(1, 0, 3, 2)));
    hi = vmax(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(2, 3, 0, 1)));
    m.range = _mm_cvtsi128_si32(hi) - _mm_cvtsi128_si32(lo);
    __m128i pk = _mm_setzero_si128();
    for (int i = kR - 14; i + 3 <= kR + 36; i += 4) {
        const __m128i v = load(i);
        const __m128i sign = _mm_srai_epi32(v, 31);
        pk = vmax(pk, _mm_sub_epi32(_mm_xor_si128(v, sign), sign));
    }
    pk = vmax(pk, _mm_shuffle_epi32(pk, _MM_SHUFFLE(1, 0, 3, 2)));
    pk = vmax(pk, _mm_shuffle_epi32(pk, _MM_SHUFFLE(2, 3, 0, 1)));
    int peak = _mm_cvtsi128_si32(pk);
    // The twelve blocks end at kR+33; the last three values are taken one by one so that nothing
    // past kR+36 is read.
    for (int i = kR - 14 + 48; i <= kR + 36; ++i)
        peak = std::max(peak, std::abs(x[i]));
    m.peak = peak;
#else
    int lo = x[kR - 8], hi = lo;
    for (int i = kR - 8; i <= kR + 31; ++i) {
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
    }
    m.range = hi - lo;
    int peak = 0;
    for (int i = kR - 14; i <= kR + 36; ++i)
        peak = std::max(peak, std::abs(x[i]));
    m.peak = peak;
#endif
    return m;
}

// Smallest sum of absolute differences over 35 samples and lags -8..8, with the offset between the
// waveforms removed, divided by the sum of both ranges. A positive lag pairs a[i] with b[i + lag].
// Both arrays must be readable from kR-14 to kR+36.
float AlignMeasuredWaveforms(const int32_t* a, AlignSideMeasures sideA, const int32_t* b, AlignSideMeasures sideB,
                             int* lag)
{
    const int ra = sideA.range, rb = sideB.range;
    // Ranges more than a factor of two apart are not compared: 100 against 201 gives 10000. Two
    // flat waveforms pass and end with distance 0.
    if (!(ra <= 2 * rb && rb <= 2 * ra)) {
        *lag = 0;
        return 10000.f;
    }
    int64_t bestE = -1;
    int bestS = 0;
    // Ordinary ECG values: the sums fit 32 bits, which lets the compiler vectorise them.
    const int peak = std::max(sideA.peak, sideB.peak);
    // With values below 2^22 the offset stays under 2.19 * 2^22, so 35 terms reach at most about
    // 615 million, well inside 32 bits.
    if (peak < (1 << 22)) {
        // The sum of a over the span is fixed; b's sum slides with the lag.
        int32_t sumA = 0, sumB0 = 0;
        for (int i = kR - 6; i <= kR + 28; ++i) {
            sumA += a[i];
            sumB0 += b[i];
        }
        // The lag chosen is the one a walk from -8 to 8 keeps: the smallest sum, and of equal
        // sums the earliest lag. The sum only grows: a lag whose partial sum already exceeds the
        // best whole sum so far, or reaches it from a later lag than the best one's, cannot win,
        // and the rest of its sum is skipped: the lag's answer is then kBeaten.
        constexpr int32_t kBeaten = -1;
        auto distance = [&](int s, int32_t sumAtLag, int32_t bestSoFar, int bestLag) {
            // Divides by 32 as the 64-bit path below does; the two must stay alike, or the result
            // would depend on the size of the values.
            const int32_t off = (sumA - sumAtLag) / 32;
            auto beaten = [&](int32_t e) { return e > bestSoFar || (e >= bestSoFar && s > bestLag); };
            const int32_t* pa = a + kR - 6;
            const int32_t* pb = b + kR - 6 + s;
            int32_t e = 0;
#if defined(__SSE2__)
            // 35 terms: eight blocks of four, then three; the values are below 2^22, so no
            // difference or sum overflows.
            const __m128i vOff = _mm_set1_epi32(off);
            for (int half = 0; half < 2; ++half) {
                __m128i acc = _mm_setzero_si128();
                for (int j = half * 16; j < half * 16 + 16; j += 4) {
                    const __m128i d = _mm_sub_epi32(
                        _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + j)), vOff),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + j)));
                    const __m128i sign = _mm_srai_epi32(d, 31);
                    acc = _mm_add_epi32(acc, _mm_sub_epi32(_mm_xor_si128(d, sign), sign));
                }
                acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
                acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
                e += _mm_cvtsi128_si32(acc);
                // Tested after 16 and 32 terms, as in the scalar branch. The test only saves work;
                // the lag chosen is the same without it.
                if (beaten(e))
                    return kBeaten;
            }
            for (int j = 32; j < 35; ++j)
                e += std::abs(pa[j] - off - pb[j]);
#else
            for (int j = 0; j < 35; ++j) {
                e += std::abs(pa[j] - off - pb[j]);
                if ((j == 15 || j == 31) && beaten(e))
                    return kBeaten;
            }
#endif
            return beaten(e) ? kBeaten : e;
        };
        // Lag 0 first, then the lags outward from it in pairs: the aligned lags come early, so
        // the best sum so far is small soon and cuts the far lags short.
        int32_t best = distance(0, sumB0, std::numeric_limits<int32_t>::max(), 8);
        bestS = 0;
        int32_t sumBelow = sumB0, sumAbove = sumB0;
        for (int k = 1; k <= 8; ++k) {
            // Moves both sums one sample outward. At k = 1 the lower window gains b[kR-7] and
            // loses b[kR+28]; the upper gains b[kR+29] and loses b[kR-6].
            sumBelow += b[kR - 6 - k] - b[kR + 29 - k];
            sumAbove += b[kR + 28 + k] - b[kR - 7 + k];
            for (const int s : {-k, k}) {
                const int32_t e = distance(s, s < 0 ? sumBelow : sumAbove, best, bestS);
                // Negative means kBeaten. On equal sums the smaller lag wins, as in the plain walk
                // below, whose strict comparison keeps the first lag found.
                if (e >= 0 && (e < best || (e == best && s < bestS))) {
                    best = e;
                    bestS = s;
                }
            }
        }
        bestE = best;
        *lag = bestS;
        return ra + rb == 0 ? 0.f : static_cast<float>(bestE) / static_cast<float>(ra + rb);
    }
    for (int s = -8; s <= 8; ++s) {
        int64_t d = 0;
        for (int i = kR - 6; i <= kR + 28; ++i)
            d += a[i] - b[i + s];
        const int64_t off = d / 32;
        int64_t e = 0;
        for (int i = kR - 6; i <= kR + 28; ++i)
            e += std::llabs(a[i] - off - b[i + s]);
        if (bestE < 0 || e < bestE) {
            bestE = e;
            bestS = s;
        }
    }
    *lag = bestS;
    if (ra + rb == 0)
        return 0.f;
    return static_cast<float>(bestE) / static_cast<float>(ra + rb);
}

}  // namespace

float AlignWaveforms(const int32_t* a, const int32_t* b, int* lag)
{
    return AlignMeasuredWaveforms(a, AlignSideOf(a), b, AlignSideOf(b), lag);
}

float SlopeCorrelation(const int32_t* a, const int32_t* b, int n)
{
    // At most 256 differences fit the local arrays; fewer than two samples have no slope and give
    // 0.
    const int m = std::min(n - 1, 256);
    if (m <= 0)
        return 0.f;
    float da[256], db[256], ma = 0.f, mb = 0.f;
    for (int i = 0; i < m; ++i) {
        da[i] = static_cast<float>(a[i + 1] - a[i]);
        db[i] = static_cast<float>(b[i + 1] - b[i]);
        ma += da[i];
        mb += db[i];
    }
    ma /= static_cast<float>(m);
    mb /= static_cast<float>(m);
    float su = 0.f, sv = 0.f, c = 0.f;
    for (int i = 0; i < m; ++i) {
        const float u = da[i] - mb, v = db[i] - ma;
        su += u * u;
        sv += v * v;
        c += u * v;
    }
    // Nearly constant slopes on either side give 0 rather than a quotient of tiny numbers.
    return (su >= 5.f && sv >= 5.f) ? c / std::sqrt(su * sv) : 0.f;
}

float WaveCorrelation(const int32_t* a, const int32_t* b, int n)
{
    if (n <= 0)
        return 0.f;
    float ma = 0.f, mb = 0.f;
    for (int i = 0; i < n; ++i) {
        ma += static_cast<float>(a[i]);
        mb += static_cast<float>(b[i]);
    }
    ma /= static_cast<float>(n);
    mb /= static_cast<float>(n);
    float va = 0.f, vb = 0.f, c = 0.f;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(a[i]) - ma, y = static_cast<float>(b[i]) - mb;
        va += y * y;
        vb += x * x;
        c += x * y;
    }
    // Energies more than a factor of four apart, that is amplitudes more than a factor of two,
    // give 0. A copy three times as high has nine times the energy and fails, although its shape
    // is the same.
    if (va != 0.f && vb >= 10.f && va / 4.f <= vb && vb <= 4.f * va)
        return c / std::sqrt(va * vb);
    return 0.f;
}

// Clears the RR history of the shared classifier but leaves its templates and beat counter as they
// are.
void ResetPreclassifier()
{
    OnlineClassifier::State& g = SharedClassifier().Internal();
    std::memset(g.R, 0, sizeof g.R);
    std::memset(g.L, 0, sizeof g.L);
    g.alternation = 0;
}

// Runs the RR stage alone, on the same history that ClassifyBeat uses, so mixing the two calls
// puts extra intervals into it. label and alternation may be null.
int PreclassifyRR(int rr, int beatNumber, int* label, int* alternation)
{
    OnlineClassifier::State& g = SharedClassifier().Internal();
    const int r = g.Preclassify(rr, beatNumber);
    if (label)
        *label = g.L[0];
    if (alternation)
        *alternation = g.alternation;
    return r;
}

}  // namespace velmora::beat

using namespace velmora::beat;

// Entry on the shared classifier. It makes the checks that ClassifyBeat leaves out and writes to
// out only once they have passed. A first-beat record resets the classifier and returns its
// no-template index with code 0.
int PVCDetect(SPvcOutput* out, SPvcInput* in)
{
    if (out == nullptr || in == nullptr || in->samples == nullptr)
        return velmora::Refuse("PVCDetect", kPvcRefused, "a record or the samples are null");
    if (in->rate < 100 || in->rate > 1000)
        return velmora::Refuse("PVCDetect", kPvcRefused, "rate outside 100..1000 Hz");
    if (in->length <= 0)
        return velmora::Refuse("PVCDetect", kPvcRefused, "window length not positive");
    int code = 0;
    const int t = ClassifyBeat(in, &code);
    out->code = code;
    out->templ = t;
    out->zero = 0;
    return t;
}

uint8_t GetPVCVersion() { return 33; }
