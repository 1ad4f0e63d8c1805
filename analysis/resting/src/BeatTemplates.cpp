// Beat templates and beat typing on the analysis leads II, V2 and V6: templates learnt on the fly
// from decimated beat windows, the dominant template of each lead, and the revision of the labels
// across the three leads by correlation of a combined slope signal.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "BeatAnalysis.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {
namespace {

constexpr int kFirstBeatLabel = 13;
constexpr int kWindow = kBeatWindowDecimated;

int BeatTemplatesAbs(int v)
{
    return v < 0 ? -v : v;
}

struct WindowConstants {
    int F;        // QRS position in the decimated window (500 ms)
    int U;        // 10 ms
    int W;        // 40 ms: shifts tried
    int segment;  // correlation segment length 15 U
    int before;   // correlation segment starts this much before F
};

WindowConstants Constants()
{
    const DurationConstants& dc = State().dc;
    return {dc.d500, dc.d10, dc.d40, 15 * dc.d10, dc.d100 / 4};
}

void FindBestTemplate(const int16_t* beat, bool* matches, int* shift)
{
    TemplateStore& t = State().templates;
    *matches = false;
    *shift = 0;
    t.current = 0;
    if (t.count == 0) {
        return;
    }
    int32_t best = 0;
    for (int k = 0; k < t.count; ++k) {
        int s = 0;
        const int32_t d = TemplateDistance(t.samples[k], beat, &s);
        if (k == 0 || d < best) {
            best = d;
            t.current = k;
            *shift = s;
        }
    }
    const WindowConstants c = Constants();
    const int start = c.F - c.before;
    if (start + *shift < 0 || start + *shift + c.segment > kWindow || start < 0) {
        return;
    }
    const float r = CorrelateSegments(t.samples[t.current] + start, beat + start + *shift, c.segment);
    *matches = r > 0.94f;
}

int AddTemplate(const int16_t* beat)
{
    TemplateStore& t = State().templates;
    for (int k = 0; k < t.count; ++k) {
        ++t.age[k];
    }
    int slot;
    if (t.count < kMaxTemplates) {
        slot = t.count++;
    } else {
        slot = 0;
        for (int k = 1; k < kMaxTemplates; ++k) {
            if (t.matchCount[k] < t.matchCount[slot] ||
                (t.matchCount[k] == t.matchCount[slot] && t.age[k] > t.age[slot])) {
                slot = k;
            }
        }
    }
    std::memcpy(t.samples[slot], beat, sizeof(int16_t) * kWindow);
    t.matchCount[slot] = 1;
    t.age[slot] = 0;
    return slot;
}

void UpdateTemplate(const int16_t* beat, int shift)
{
    TemplateStore& t = State().templates;
    const int c = t.current;
    for (int k = 0; k < t.count; ++k) {
        t.age[k] = k == c ? 0 : t.age[k] + 1;
    }
    int16_t* x = t.samples[c];
    for (int i = 0; i < kWindow; ++i) {
        const int j = i + shift;
        if (j < 0 || j >= kWindow) {
            continue;
        }
        x[i] = t.matchCount[c] == 1 ? static_cast<int16_t>((x[i] + beat[j]) >> 1)
                                    : static_cast<int16_t>((7 * x[i] + beat[j]) >> 3);
    }
    ++t.matchCount[c];
}

// Window of 1500 full-rate samples of the low-pass signal from `start`, every fourth sample;
// positions outside the analysed window read as 0.
void CutDecimatedWindow(const int16_t* x, int n, int start, int16_t* out)
{
    for (int k = 0; k < kWindow; ++k) {
        const int i = start + 4 * k;
        out[k] = i >= 0 && i < n ? x[i] : 0;
    }
}

int BeatPosition(int k)
{
    return State().qrsList[k + 1];
}

int BeatWidth(int k)
{
    const RestState& s = State();
    return s.qrsWidths[k + 1] - s.qrsList[k + 1];
}

bool MatchesDominant(int k, int lead)
{
    const RestState& s = State();
    return s.beatLabels[lead][k] == s.dominantTemplate[lead];
}

int MatchingLeads(int k)
{
    return (MatchesDominant(k, 0) ? 1 : 0) + (MatchesDominant(k, 1) ? 1 : 0) + (MatchesDominant(k, 2) ? 1 : 0);
}

// Segment of the slope signal of `length` samples from `start`, zero outside the window.
void CutSegment(int start, int length, int16_t* out)
{
    const RestState& s = State();
    const int n = s.settings.windowSamples;
    for (int k = 0; k < length; ++k) {
        const int i = start + k;
        out[k] = i >= 0 && i < n ? s.slopeSignal[i] : 0;
    }
}

int DistinctLabels(const int32_t* labels, int count, int32_t* distinct)
{
    int m = 0;
    for (int k = 1; k < count; ++k) {
        bool seen = false;
        for (int j = 0; j < m && !seen; ++j) {
            seen = distinct[j] == labels[k];
        }
        if (!seen) {
            distinct[m++] = labels[k];
        }
    }
    return m;
}

}  // namespace

float CorrelateSegments(const int16_t* x, const int16_t* y, int n)
{
    if (n < 1) {
        return 0.0f;
    }
    float sumX = 0, sumY = 0;
    for (int i = 0; i < n; ++i) {
        sumX += x[i];
        sumY += y[i];
    }
    const float meanX = sumX / n;
    const float meanY = sumY / n;
    float sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        const float dx = x[i] - meanX;
        const float dy = y[i] - meanY;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    if (syy == 0.0f || sxx < 10.0 * State().settings.amplitudeScale) {
        return 0.0f;
    }
    return sxy / std::sqrt(sxx * syy);
}

int32_t TemplateDistance(const int16_t* templ, const int16_t* beat, int* shift)
{
    const WindowConstants c = Constants();
    const int from = c.F - (15 * c.U) / 2;
    const int to = c.F + (15 * c.U) / 2 - 1;
    int32_t best = -1;
    *shift = 0;
    for (int s = -c.W; s <= c.W; ++s) {
        int32_t d = 0;
        for (int j = from; j <= to; ++j) {
            const int i = j + s;
            const int b = i >= 0 && i < kWindow ? beat[i] : 0;
            d += BeatTemplatesAbs(templ[j] - b);
        }
        if (best < 0 || d < best) {
            best = d;
            *shift = s;
        }
    }
    return best;
}

int MatchBeatToTemplates(const int16_t* beat, int32_t* templateNumber, int reset)
{
    TemplateStore& t = State().templates;
    if (reset) {
        t.count = 0;
        std::memset(t.matchCount, 0, sizeof t.matchCount);
        return 0;
    }
    bool matches = false;
    int shift = 0;
    FindBestTemplate(beat, &matches, &shift);
    if (!matches) {
        t.current = AddTemplate(beat);
    } else {
        UpdateTemplate(beat, shift);
    }
    *templateNumber = t.current;
    return 1;
}

void LabelBeats()
{
    RestState& s = State();
    const int n = s.qrsCount;
    const int F = 4 * s.dc.d500;
    int16_t window[kWindow];
    for (int lead = 0; lead < kAnalysisLeads; ++lead) {
        const int16_t* x = s.lowPass[kAnalysisLeadIndex[lead]];
        int32_t unused = 0;
        MatchBeatToTemplates(window, &unused, 1);
        for (int k = 0; k < n && k < kBeatSlots; ++k) {
            if (k == 0) {
                s.beatLabels[lead][k] = kFirstBeatLabel;
                continue;
            }
            CutDecimatedWindow(x, s.settings.windowSamples, BeatPosition(k) - F, window);
            MatchBeatToTemplates(window, &s.beatLabels[lead][k], 0);
        }
    }
}

int32_t DominantTemplate(int32_t* labels, int count, int lead)
{
    RestState& s = State();
    int32_t distinct[kBeatSlots];
    const int m = DistinctLabels(labels, count, distinct);
    if (m > 4) {
        for (int k = 0; k < count; ++k) {
            labels[k] = 0;
        }
        return 0;
    }
    if (m > s.mostTemplatesCount) {
        s.mostTemplatesCount = m;
        s.mostTemplatesLead = lead;
    }
    if (m == 0) {
        return 0;
    }
    int beats[kBeatSlots] = {};
    int64_t rrSum[kBeatSlots] = {};
    for (int k = 1; k < count; ++k) {
        for (int j = 0; j < m; ++j) {
            if (distinct[j] == labels[k]) {
                ++beats[j];
                rrSum[j] += BeatPosition(k) - BeatPosition(k - 1);
            }
        }
    }
    int l1 = 0;
    for (int j = 1; j < m; ++j) {
        if (beats[j] > beats[l1]) {
            l1 = j;
        }
    }
    int l2 = -1;
    for (int j = 0; j < m; ++j) {
        if (j != l1 && (l2 < 0 || beats[j] > beats[l2])) {
            l2 = j;
        }
    }
    if (l2 < 0) {
        return distinct[l1];
    }
    const int c1 = beats[l1], c2 = beats[l2];
    const int64_t delta = rrSum[l2] / c2 - rrSum[l1] / c1;
    const int D10 = s.dc.D10;
    if (3 * c2 > c1 && delta > 13 * D10) {
        return distinct[l2];
    }
    if (2 * c2 <= c1) {
        return distinct[l1];
    }
    if (delta > 7 * D10) {
        return distinct[l2];
    }
    if (3 * c2 <= 2 * c1) {
        return distinct[l1];
    }
    if (delta > 4 * D10) {
        return distinct[l2];
    }
    return distinct[l1];
}

void DominantTemplates()
{
    RestState& s = State();
    s.mostTemplatesLead = 0;
    s.mostTemplatesCount = 0;
    const int n = std::min(s.qrsCount, kBeatSlots);
    for (int lead = 0; lead < kAnalysisLeads; ++lead) {
        s.dominantTemplate[lead] = DominantTemplate(s.beatLabels[lead], n, lead);
    }

    // A beat's type is one activation of the ventricles, which the three leads see together: the
    // dominant templates of the leads must name one population of beats. Each lead chooses its
    // own, and one lead can merge two shapes into one template (a fusion beat's template that the
    // own beats also match where the two look alike), so that its choice names other beats than
    // the two other leads agree on. When fewer than three beats then carry the dominant template
    // on all three leads, the median beat could not be formed: the lead whose choice disagrees
    // takes the template that the beats dominant on the other two leads carry on it.
    int common = 0;
    for (int k = 1; k < n; ++k) {
        common += MatchingLeads(k) == 3 ? 1 : 0;
    }
    if (common >= 3) {
        return;
    }
    int bestLead = -1, bestCount = common;
    int32_t bestLabel = 0;
    for (int lead = 0; lead < kAnalysisLeads; ++lead) {
        // The labels on `lead` of the beats the two other leads call dominant, with their counts.
        int32_t labels[kBeatSlots];
        int counts[kBeatSlots];
        int m = 0;
        for (int k = 1; k < n; ++k) {
            bool others = true;
            for (int other = 0; other < kAnalysisLeads; ++other) {
                others = others && (other == lead || MatchesDominant(k, other));
            }
            if (!others) {
                continue;
            }
            int j = 0;
            while (j < m && labels[j] != s.beatLabels[lead][k]) {
                ++j;
            }
            if (j == m) {
                labels[m] = s.beatLabels[lead][k];
                counts[m++] = 0;
            }
            ++counts[j];
        }
        for (int j = 0; j < m; ++j) {
            if (counts[j] > bestCount) {
                bestCount = counts[j];
                bestLead = lead;
                bestLabel = labels[j];
            }
        }
    }
    if (bestLead >= 0 && bestCount >= 3) {
        s.dominantTemplate[bestLead] = bestLabel;
    }
}

void ReviseBeatLabels()
{
    RestState& s = State();
    const DurationConstants& dc = s.dc;
    const int N = s.settings.windowSamples;
    const int n = std::min(s.qrsCount, kBeatSlots);
    const int rate = s.settings.rate;
    s.referenceBeat[0] = 0;
    s.referenceBeat[1] = 0;
    std::fill(std::begin(s.revisedFrom), std::end(s.revisedFrom), -1);

    // 1. Combined slope signal of II, V2 and V6 of the low-pass signal.
    const int16_t* ii = s.lowPass[1];
    const int16_t* v2 = s.lowPass[7];
    const int16_t* v6 = s.lowPass[11];
    std::memset(s.slopeSignal, 0, sizeof s.slopeSignal);
    for (int k = 10; k <= N - 11; ++k) {
        s.slopeSignal[k] = static_cast<int16_t>(static_cast<int16_t>(ii[k + 2] - ii[k - 2]) +
                                                static_cast<int16_t>(v2[k + 2] - v2[k - 2]) -
                                                static_cast<int16_t>(v6[k + 2] - v6[k - 2]));
    }

    // 2. Reference beat and template segment.
    const int length = std::min(rate / 3, kMaxRate / 3);
    int16_t templ[kMaxRate / 3];
    int16_t segment[kMaxRate / 3];
    bool haveTemplate = false;
    int refWidth = 0;
    int reference = 0;
    for (int k = 1; k < n; ++k) {
        if (MatchingLeads(k) == 3) {
            reference = k;
            break;
        }
    }
    if (reference > 0) {
        refWidth = BeatWidth(reference);
        CutSegment(BeatPosition(reference) - dc.D50, length, templ);
        haveTemplate = true;
        s.referenceBeat[0] = reference;
        s.referenceBeat[1] = reference;
        for (int k = n - 1; k >= reference + 2; --k) {
            if (MatchingLeads(k) == 3) {
                s.referenceBeat[1] = k;
                refWidth = BeatWidth(k);
                break;
            }
        }
    } else {
        int count[kAnalysisLeads] = {};
        for (int k = 1; k < n; ++k) {
            for (int lead = 0; lead < kAnalysisLeads; ++lead) {
                count[lead] += MatchesDominant(k, lead) ? 1 : 0;
            }
        }
        const int lead = (count[2] >= count[1] && count[2] >= count[0]) ? 2 : (count[1] >= count[0] ? 1 : 0);
        for (int k = 2; k < n; ++k) {
            if (MatchesDominant(k, lead)) {
                refWidth = BeatWidth(k);
                CutSegment(BeatPosition(k) - dc.D50, length, templ);
                haveTemplate = true;
                break;
            }
        }
    }

    // 3. Beats that match on one or two leads are tested against the template segment.
    if (haveTemplate) {
        int32_t p = 0;
        for (int k = 0; k < length; ++k) {
            p += BeatTemplatesAbs(templ[k]);
        }
        for (int k = 1; k < n; ++k) {
            const int matching = MatchingLeads(k);
            if (matching != 1 && matching != 2) {
                continue;
            }
            const float threshold = matching == 2 ? 0.83f : 0.88f;
            for (int shift = -dc.D50; shift < dc.D50; ++shift) {
                CutSegment(BeatPosition(k) - dc.D50 + shift, length, segment);
                if (!(CorrelateSegments(templ, segment, length) > threshold)) {
                    continue;
                }
                int32_t q = 0;
                for (int j = 0; j < length; ++j) {
                    q += BeatTemplatesAbs(segment[j]);
                }
                const double delta = std::abs(static_cast<double>(p) - q);
                // A beat whose QRS lasts 20 ms or more longer than the reference beat's did not
                // spread through the conduction path of the dominant beats (a ventricular or
                // aberrant beat), whatever its likeness on the summed slope: the leads that told
                // it apart keep their labels.
                const bool wider = BeatWidth(k) - refWidth >= 2 * dc.D10;
                bool relabel = false;
                if (delta < 0.2 * p && delta < 0.2 * q && !wider) {
                    relabel = true;
                } else if (delta < 0.3 * p && delta < 0.3 * q && BeatTemplatesAbs(BeatWidth(k) - refWidth) < dc.D10) {
                    relabel = true;
                }
                if (relabel) {
                    s.revisedFrom[k] = s.beatLabels[s.mostTemplatesLead][k];
                    for (int lead = 0; lead < kAnalysisLeads; ++lead) {
                        s.beatLabels[lead][k] = s.dominantTemplate[lead];
                    }
                    break;
                }
            }
        }
    }

    // 4. At most three shapes on the lead with the most templates.
    const int lead = s.mostTemplatesLead;
    int32_t* labels = s.beatLabels[lead];
    const int32_t dominant = s.dominantTemplate[lead];
    int32_t distinct[kBeatSlots];
    if (DistinctLabels(labels, n, distinct) >= 3) {
        int k2 = 0;
        for (int k = 2; k < n; ++k) {
            if (labels[k] != dominant) {
                k2 = k;
                break;
            }
        }
        if (k2 > 0) {
            int32_t model[kAnalysisLeads];
            for (int l = 0; l < kAnalysisLeads; ++l) {
                model[l] = s.beatLabels[l][k2];
            }
            for (int k = 1; k < n; ++k) {
                if (labels[k] == dominant) {
                    continue;
                }
                int agree = 0;
                for (int l = 0; l < kAnalysisLeads; ++l) {
                    agree += s.beatLabels[l][k] == model[l] ? 1 : 0;
                }
                if (agree >= 2) {
                    labels[k] = dominant + 1;
                } else {
                    labels[k] = dominant + 2;
                    break;
                }
            }
        }
    }
    s.templateCount = DistinctLabels(labels, n, distinct);
}

}  // namespace ecginterp
