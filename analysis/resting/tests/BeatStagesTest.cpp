// QRS detection, beat templates and typing, median beats and pacing type of the resting analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BeatAnalysis.h"
#include "EcgInterp/EcgInterp.h"
#include "RestRecordFixture.h"
#include "RestState.h"
#include "Stages.h"
#include "SyntheticBeatShapes.h"

using namespace ecginterp;

namespace {

constexpr int kBeatII = 1, kBeatV2 = 7, kBeatV5 = 10, kBeatV6 = 11;

void BeatFresh(int rate = 1000)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.rate = rate;
    s.settings.windowSamples = 10 * rate;
    s.settings.leadCount = 12;
    s.settings.resolution = 1000;
    s.settings.amplitudeScale = 1.0;
    s.settings.baselineFilter = 4;
    DeriveDurationConstants(rate);
}

// A QRS-like triangle of 80 ms starting at `onset`, height h, on one lead of the working signal.
void AddQrs(int16_t* x, int onset, int h, int n = 10000)
{
    for (int k = 0; k < 80 && onset + k < n; ++k) {
        if (onset + k >= 0) {
            x[onset + k] = static_cast<int16_t>(x[onset + k] + h * (40 - std::abs(k - 40)) / 40);
        }
    }
}

std::vector<int> Detect(const std::vector<int>& onsets, const std::vector<int>& heights)
{
    BeatFresh();
    RestState& s = State();
    for (std::size_t b = 0; b < onsets.size(); ++b) {
        for (int lead : {kBeatII, kBeatV2, kBeatV5}) {
            AddQrs(s.signal[lead], onsets[b], heights.empty() ? 1000 : heights[b]);
        }
    }
    BuildDetectionSignal();
    DetectQrs();
    CompactQrsList();
    std::vector<int> found;
    for (int k = 1; k < kQrsSlots && s.qrsList[k] != 0; ++k) {
        found.push_back(s.qrsList[k]);
        EXPECT_GT(s.qrsWidths[k], s.qrsList[k]) << "the end lies after the onset";
    }
    return found;
}

}  // namespace

TEST(RestEcgQrsDetection, OneComplexPerBeatNearItsOnset)
{
    std::vector<int> onsets;
    for (int t = 300; t < 9900; t += 833) {
        onsets.push_back(t);
    }
    const std::vector<int> found = Detect(onsets, {});
    ASSERT_EQ(found.size(), onsets.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
        EXPECT_NEAR(found[k], onsets[k], 20) << k;
        if (k > 0) {
            EXPECT_GT(found[k] - found[k - 1], 100) << "never two detections within 100 ms";
        }
    }
}

TEST(RestEcgQrsDetection, ArtefactInTheLearningSecondsLowersTheThreshold)
{
    // A huge artefact in the first seconds sets the first threshold; the learning passes lower it
    // until the normal beats cross it, and every beat is still found.
    std::vector<int> onsets, heights;
    onsets.push_back(1200), heights.push_back(1800);
    for (int t = 2000; t < 9900; t += 800) {
        onsets.push_back(t), heights.push_back(1000);
    }
    const std::vector<int> found = Detect(onsets, heights);
    for (std::size_t k = 1; k < onsets.size(); ++k) {
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](int f) { return std::abs(f - onsets[k]) <= 40; }))
            << onsets[k];
    }
}

TEST(RestEcgQrsDetection, NothingOnAFlatOrShortWindow)
{
    EXPECT_TRUE(Detect({}, {}).empty()) << "below A(15)";
    // A 4-second window is too short for the detector.
    BeatFresh();
    RestState& s = State();
    uint16_t onsets[kQrsSlots], ends[kQrsSlots];
    std::memset(onsets, 0x55, sizeof onsets);
    EXPECT_EQ(DetectQrsOnSignal(s.detection, 1000, 250, onsets, ends), 0);
    EXPECT_TRUE(std::all_of(onsets, onsets + kQrsSlots, [](uint16_t v) { return v == 0; }));
}

TEST(RestEcgQrsDetection, RrAverageAndListCompaction)
{
    // Times 100, 300, 500 ... give RR 201; fewer than 7 fill the window with RR[1].
    const int32_t times[] = {0, 100, 301, 500, 700, 905, 1100, 1300, 1500};
    EXPECT_EQ(QrsRrAverage(times, 2), (5 * 202 + 2) / 5);
    EXPECT_EQ(QrsRrAverage(times, 4), (3 * 202 + 200 + 201 + 2) / 5);
    EXPECT_EQ(QrsRrAverage(times, 8), (201 + 206 + 196 + 201 + 201 + 2) / 5);

    BeatFresh();
    RestState& s = State();
    const uint16_t list[] = {0, 0, 0, 50, 300, 0, 77};
    const uint16_t ends[] = {0, 0, 0, 70, 320, 0, 99};
    std::memcpy(s.qrsList, list, sizeof list);
    std::memcpy(s.qrsWidths, ends, sizeof ends);
    CompactQrsList();
    EXPECT_EQ(s.qrsList[1], 200);
    EXPECT_EQ(s.qrsList[2], 1200);
    EXPECT_EQ(s.qrsList[3], 0);
    EXPECT_EQ(s.qrsWidths[1], 280);
    EXPECT_EQ(s.qrsWidths[2], 1280);
}

// --- Beat templates -----------------------------------------------------------------------------

namespace {

std::vector<int16_t> BeatTemplate(double height, int centre = 125, double width = 4.0)
{
    std::vector<int16_t> b(kBeatWindowDecimated);
    for (int i = 0; i < kBeatWindowDecimated; ++i) {
        b[i] = static_cast<int16_t>(height * std::exp(-0.5 * std::pow((i - centre) / width, 2)));
    }
    return b;
}

}  // namespace

TEST(RestEcgTemplates, LearnsAndBlends)
{
    BeatFresh();
    int32_t label = -1;
    EXPECT_EQ(MatchBeatToTemplates(nullptr, &label, 1), 0);
    const auto first = BeatTemplate(1000);
    EXPECT_EQ(MatchBeatToTemplates(first.data(), &label, 0), 1);
    EXPECT_EQ(label, 0) << "the first beat after a reset becomes template 0";

    const auto taller = BeatTemplate(1200);
    MatchBeatToTemplates(taller.data(), &label, 0);
    EXPECT_EQ(label, 0);
    const TemplateStore& t = State().templates;
    EXPECT_EQ(t.samples[0][125], (1000 + 1200) >> 1) << "the first match is averaged";
    MatchBeatToTemplates(taller.data(), &label, 0);
    EXPECT_EQ(t.samples[0][125], (7 * 1100 + 1200) >> 3) << "later matches weigh 1/8";
    EXPECT_EQ(t.matchCount[0], 3);

    const auto inverted = BeatTemplate(-1000);
    MatchBeatToTemplates(inverted.data(), &label, 0);
    EXPECT_EQ(label, 1) << "another shape starts a new template";
    EXPECT_EQ(t.age[0], 1);

    const std::vector<int16_t> flat(kBeatWindowDecimated, 40);
    MatchBeatToTemplates(flat.data(), &label, 0);
    EXPECT_EQ(label, 2) << "a flat beat correlates with nothing";
}

TEST(RestEcgTemplates, DistanceFindsTheShift)
{
    BeatFresh();
    const auto templ = BeatTemplate(1000, 125);
    const auto later = BeatTemplate(1000, 128);
    int shift = 0;
    EXPECT_EQ(TemplateDistance(templ.data(), later.data(), &shift), 0);
    EXPECT_EQ(shift, 3);
}

TEST(RestEcgTemplates, Correlation)
{
    BeatFresh();
    const int16_t x[] = {0, 10, 40, 90, 40, 10, 0};
    const int16_t neg[] = {0, -10, -40, -90, -40, -10, 0};
    const int16_t flat[] = {5, 5, 5, 5, 5, 5, 5};
    EXPECT_NEAR(CorrelateSegments(x, x, 7), 1.0f, 1e-6);
    EXPECT_NEAR(CorrelateSegments(x, neg, 7), -1.0f, 1e-6);
    EXPECT_EQ(CorrelateSegments(flat, x, 7), 0.0f);
    EXPECT_EQ(CorrelateSegments(x, flat, 7), 0.0f);
    EXPECT_EQ(CorrelateSegments(x, x, 0), 0.0f);
}

TEST(RestEcgTemplates, FullStoreReplacesTheLeastUsedThenTheOldest)
{
    struct Case {
        int lowCount, oldAge, expected;
    };
    const Case cases[] = {{-1, -1, 0}, {-1, 9, 9}, {12, 9, 12}};
    for (const Case& c : cases) {
        BeatFresh();
        TemplateStore& t = State().templates;
        t.count = kMaxTemplates;
        for (int k = 0; k < kMaxTemplates; ++k) {
            t.matchCount[k] = 3;
            t.age[k] = 5;
        }
        if (c.lowCount >= 0) {
            t.matchCount[c.lowCount] = 2;
        }
        if (c.oldAge >= 0) {
            t.age[c.oldAge] = 8;
        }
        const auto beat = BeatTemplate(700);
        int32_t label = -1;
        MatchBeatToTemplates(beat.data(), &label, 0);  // flat templates: no match
        EXPECT_EQ(label, c.expected);
        EXPECT_EQ(t.matchCount[c.expected], 1);
        EXPECT_EQ(t.age[c.expected], 0);
        EXPECT_EQ(t.count, kMaxTemplates);
    }
}

TEST(RestEcgTemplates, DominantTemplate)
{
    BeatFresh();
    RestState& s = State();
    // Beats 800 samples apart, except that label-1 beats come 300 samples later than usual.
    auto place = [&](const std::vector<int32_t>& labels, int lateBy) {
        int t = 400;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            t += k == 0 ? 0 : (labels[k] == 1 ? 800 + lateBy : 800);
            s.qrsList[k + 1] = static_cast<uint16_t>(t);
        }
        s.qrsCount = static_cast<int>(labels.size());
    };
    struct Case {
        std::vector<int32_t> labels;
        int lateBy;
        int32_t expected;
    };
    const Case cases[] = {
        {{13, 0, 0, 0, 0, 1, 0}, 0, 0},        // clear majority
        {{13, 2, 2, 2}, 0, 2},                 // the first beat's 13 never counts
        {{13, 0, 1, 0, 1, 0, 1}, 200, 1},      // even split, later beats: L2 when 3 c2 > c1 and RR 200 ms longer
        {{13, 0, 1, 0, 1, 0, 1}, 50, 1},       // even split: 40 ms longer RR is enough
        {{13, 0, 1, 0, 1, 0, 1}, 30, 0},       // but not 30 ms
        {{13, 0, 0, 1, 0, 1}, 80, 1},          // c2 = 2, c1 = 3: RR 80 ms > 70 ms
    };
    for (const Case& c : cases) {
        place(c.labels, c.lateBy);
        std::vector<int32_t> labels = c.labels;
        EXPECT_EQ(DominantTemplate(labels.data(), static_cast<int>(labels.size()), 0), c.expected);
    }
    std::vector<int32_t> many = {13, 0, 1, 2, 3, 4, 0};
    place(many, 0);
    s.mostTemplatesCount = 0;
    EXPECT_EQ(DominantTemplate(many.data(), 7, 1), 0);
    EXPECT_TRUE(std::all_of(many.begin(), many.end(), [](int32_t v) { return v == 0; })) << "five shapes: all 0";
    EXPECT_EQ(s.mostTemplatesCount, 0) << "a lead without a dominant shape is not the typing lead";
}

namespace {

// Twelve beats on the independent leads of the low-pass and the working signal; `odd` beats are
// inverted on II.
void TypingFixture(const std::vector<int>& odd)
{
    BeatFresh();
    RestState& s = State();
    int n = 0;
    for (int t = 600; t < 9500; t += 800) {
        const bool inverted = std::find(odd.begin(), odd.end(), n) != odd.end();
        // Every independent lead carries the beats (lead I at 400), so the alignment has
        // something to align on each of them.
        for (int lead : {0, kBeatII, 6, kBeatV2, 8, 9, kBeatV5, kBeatV6}) {
            const int h = lead == kBeatII && inverted ? -1500 : (lead == 0 ? 400 : 1000);
            AddQrs(s.lowPass[lead], t - 40, h);
            AddQrs(s.signal[lead], t - 40, h);
        }
        s.qrsList[++n] = static_cast<uint16_t>(t - 40);
        s.qrsWidths[n] = static_cast<uint16_t>(t + 40);
    }
    s.qrsCount = n;
}

}  // namespace

TEST(RestEcgBeatTyping, LabelsDominantAndRevision)
{
    TypingFixture({5});
    RestState& s = State();
    LabelBeats();
    DominantTemplates();
    EXPECT_EQ(s.beatLabels[0][0], 13);
    EXPECT_NE(s.beatLabels[0][5], s.dominantTemplate[0]) << "the inverted beat has its own template on II";
    EXPECT_EQ(s.beatLabels[1][5], s.dominantTemplate[1]);
    EXPECT_EQ(s.mostTemplatesLead, 0);

    // A beat mislabelled on V2 alone is relabelled by the correlation of the slope signal.
    s.beatLabels[1][3] = s.dominantTemplate[1] + 1;
    ReviseBeatLabels();
    EXPECT_EQ(s.beatLabels[1][3], s.dominantTemplate[1]);
    EXPECT_NE(s.beatLabels[0][5], s.dominantTemplate[0]) << "a different shape stays";
    EXPECT_EQ(s.referenceBeat[0], 1);
    EXPECT_EQ(s.referenceBeat[1], s.qrsCount - 1);
    EXPECT_EQ(s.templateCount, 2);
}

// A beat told apart on two leads whose QRS lasts 20 ms or more longer than the reference beat's
// keeps its labels however alike its summed slope is; a few ms wider, it is relabelled.
TEST(RestEcgBeatTyping, RevisionKeepsAClearlyWiderBeatApart)
{
    const struct {
        int widerMs;
        bool relabelled;
    } cases[] = {{0, true}, {12, true}, {20, false}, {40, false}};
    for (const auto& c : cases) {
        TypingFixture({});
        RestState& s = State();
        LabelBeats();
        DominantTemplates();
        s.beatLabels[1][3] = s.dominantTemplate[1] + 1;
        s.beatLabels[2][3] = s.dominantTemplate[2] + 1;
        s.qrsWidths[4] = static_cast<uint16_t>(s.qrsWidths[4] + c.widerMs * s.dc.D10 / 10);
        ReviseBeatLabels();
        EXPECT_EQ(s.beatLabels[1][3] == s.dominantTemplate[1], c.relabelled) << c.widerMs << " ms wider";
        EXPECT_EQ(s.beatLabels[2][3] == s.dominantTemplate[2], c.relabelled) << c.widerMs << " ms wider";
    }
}

// --- Median beats ------------------------------------------------------------------------------

TEST(RestEcgMedianBeats, AlignBeatFindsTheShift)
{
    BeatFresh();
    std::vector<int16_t> a(kMedianSamples), b(kMedianSamples);
    for (int i = 0; i < kMedianSamples; ++i) {
        a[i] = static_cast<int16_t>(1000 * std::exp(-0.5 * std::pow((i - 520) / 15.0, 2)));
        b[i] = static_cast<int16_t>(1000 * std::exp(-0.5 * std::pow((i - 527) / 15.0, 2)));
    }
    const DurationConstants& dc = State().dc;
    EXPECT_EQ(AlignBeat(a.data() + 500, b.data() + 500, 12 * dc.D10, dc.D60, dc.D60), 7);
    EXPECT_EQ(AlignBeat(b.data() + 500, a.data() + 500, 12 * dc.D10, dc.D60, dc.D60), -7);
}

TEST(RestEcgMedianBeats, AlignBeatTakesTheLeastCostAndTheLaterShiftOnATie)
{
    BeatFresh();
    const DurationConstants& dc = State().dc;
    const int length = 12 * dc.D10, range = dc.D60, before = dc.D60;
    // Every shift's cost in full, the coarse search over every 5th shift, then the eight around it.
    auto plain = [&](const int16_t* a, const int16_t* b) {
        auto cost = [&](int shift) {
            int32_t sum = 0;
            for (int i = -before; i < length; ++i) sum += std::abs(a[i] - b[i + shift]);
            return sum;
        };
        int best = -range;
        for (int shift = -range, least = INT32_MAX; shift < range; shift += 5) {
            if (cost(shift) <= least) least = cost(shift), best = shift;
        }
        const int coarse = best;
        for (int shift = coarse - 4, least = INT32_MAX; shift <= coarse + 3; ++shift) {
            if (cost(shift) <= least) least = cost(shift), best = shift;
        }
        return best;
    };
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> noise(-200, 200), centre(440, 560);
    std::vector<int16_t> a(kMedianSamples), b(kMedianSamples);
    for (int trial = 0; trial < 200; ++trial) {
        // Noisy beats at random offsets; every 4th pair flat or periodic, where shifts tie.
        const int ca = centre(rng), cb = centre(rng);
        for (int i = 0; i < kMedianSamples; ++i) {
            switch (trial % 4) {
            case 0:
                a[i] = 7, b[i] = 7;
                break;
            case 1:
                a[i] = static_cast<int16_t>(i % 10 < 5 ? 300 : -300), b[i] = static_cast<int16_t>(i % 5 ? 300 : -300);
                break;
            default:
                a[i] = static_cast<int16_t>(3000 * std::exp(-0.5 * std::pow((i - ca) / 12.0, 2)) + noise(rng));
                b[i] = static_cast<int16_t>(3000 * std::exp(-0.5 * std::pow((i - cb) / 12.0, 2)) + noise(rng));
            }
        }
        ASSERT_EQ(AlignBeat(a.data() + 500, b.data() + 500, length, range, before), plain(a.data() + 500, b.data() + 500))
            << "trial " << trial;
    }
}

TEST(RestEcgMedianBeats, AlignmentValidation)
{
    BeatFresh();
    RestState& s = State();
    const int independent[8] = {0, 1, 6, 7, 8, 9, 10, 11};
    // Beat 0 agrees; beat 1 has five leads at 0 and three 25 ms off.
    for (int k = 0; k < 8; ++k) {
        s.alignShift[independent[k]][0] = k == 2 ? 1 : 0;
        s.alignShift[independent[k]][1] = k < 5 ? 0 : 25;
    }
    s.collectedCount = 2;
    EXPECT_TRUE(ValidateAlignment()) << "one inconsistent beat of two is tolerated";
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(s.alignShift[independent[k]][1], 0) << "outlying shifts replaced by the median";
    }
    EXPECT_EQ(s.alignShift[independent[2]][0], 1) << "within D10 / 6 a shift stays";
    for (int k = 0; k < 8; ++k) {
        s.alignShift[independent[k]][0] = k < 5 ? 0 : -25;
    }
    s.collectedCount = 1;
    EXPECT_FALSE(ValidateAlignment());
}

TEST(RestEcgMedianBeats, EvenCountTakesTheUpperMiddle)
{
    BeatFresh();
    RestState& s = State();
    const int16_t values[4] = {40, 10, 30, 20};
    for (int k = 0; k < 4; ++k) {
        std::fill(s.taken[k], s.taken[k] + kMedianSamples, values[k]);
    }
    int16_t out[kMedianSamples];
    MedianBeat(0, 4, out);
    EXPECT_EQ(out[0], 30);
    MedianBeat(0, 3, out);
    EXPECT_EQ(out[700], 30);
}

TEST(RestEcgMedianBeats, ColumnSelectionFindsEveryRank)
{
    // Every row count and rank of the side-by-side selection, on full-scale values with ties.
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> any(INT16_MIN, INT16_MAX), few(-2, 2);
    static int16_t rows[kColumnLanes][kColumnLanes], kept[kColumnLanes][kColumnLanes];
    for (int count = 1; count <= kColumnLanes; ++count) {
        for (int r = 0; r < kColumnLanes; ++r) {
            for (int l = 0; l < kColumnLanes; ++l) kept[r][l] = static_cast<int16_t>(l % 2 ? any(rng) : few(rng));
        }
        for (int rank = 0; rank < count; ++rank) {
            std::memcpy(rows, kept, sizeof rows);
            SelectInColumns(rows, count, rank);
            for (int l = 0; l < kColumnLanes; ++l) {
                int16_t column[kColumnLanes];
                for (int r = 0; r < count; ++r) column[r] = kept[r][l];
                std::nth_element(column, column + rank, column + count);
                ASSERT_EQ(rows[rank][l], column[rank]) << count << " rows, rank " << rank << ", column " << l;
            }
        }
    }
}

TEST(RestEcgMedianBeats, MedianBeatIsTheMiddleValueOfEverySample)
{
    // Every number of windows up to the slots, with values up to the full scale (the largest
    // value also fills the sorting's spare rows) and many ties.
    BeatFresh();
    RestState& s = State();
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> any(INT16_MIN, INT16_MAX), few(-3, 3);
    int16_t out[kMedianSamples];
    for (int count = 1; count <= kBeatSlots; ++count) {
        for (int k = 0; k < count; ++k) {
            for (int i = 0; i < kMedianSamples; ++i) {
                const int v = i % 3 == 0 ? any(rng) : i % 3 == 1 ? few(rng) : (few(rng) > 0 ? INT16_MAX : INT16_MIN);
                s.taken[k][i] = static_cast<int16_t>(v);
            }
        }
        MedianBeat(0, count, out);
        for (int i = 0; i < kMedianSamples; ++i) {
            int16_t values[kBeatSlots];
            for (int k = 0; k < count; ++k) values[k] = s.taken[k][i];
            std::nth_element(values, values + count / 2, values + count);
            ASSERT_EQ(out[i], values[count / 2]) << count << " windows, sample " << i;
        }
    }
}

TEST(RestEcgMedianBeats, MedianRrModesAndTheMedianBeat)
{
    // Beats 1 .. 11 are typed and beat 6 is not dominant: ten windows are collected and the
    // median RR is the middle of the first nine sorted RR values.
    TypingFixture({6});
    RestState& s = State();
    LabelBeats();
    DominantTemplates();
    ReviseBeatLabels();
    ASSERT_EQ(FormMedianBeats(), 0);
    EXPECT_EQ(s.beatSeq[0][5].type, s.beatLabels[s.mostTemplatesLead][6] + 5) << "record k describes beat k + 1";
    EXPECT_EQ(s.beatSeq[2][0].type, 1);
    EXPECT_EQ(s.beatSeq[1][0].atrial, 1);
    EXPECT_EQ(s.medianRr, 800);
    EXPECT_EQ(s.global.RrMedian, 800);
    EXPECT_EQ(s.global.HeartRate, 75);
    EXPECT_EQ(s.medianMode, 0);
    // The median beat: QRS peak at F + 40 after the onset, on II, V2 and V6; III etc. rebuilt.
    const int F = 4 * s.dc.d500;
    EXPECT_EQ(s.medianRaw[kBeatII][F + 40], 1000);
    EXPECT_EQ(s.medianRaw[0][F + 40], 400);
    EXPECT_EQ(s.medianRaw[2][F + 40], 600) << "III = II - I";
    EXPECT_EQ(s.medianLowPass[kBeatII][F + 40], s.medianSmoothed[kBeatII][F + 40]);
    EXPECT_LT(s.medianLowPass[kBeatII][F + 40], 1000) << "smoothed";
}

TEST(RestEcgMedianBeats, ReferenceWindowIsTheReferenceBeatsOwn)
{
    // Beat 1 differs, so the reference (the first beat dominant on all three leads) is beat 2,
    // collected first. The detected position of beat b lies 3 b samples before the true QRS; every
    // beat is aligned against the reference beat's own window, which gets shift 0.
    TypingFixture({1});
    RestState& s = State();
    for (int k = 2; k <= s.qrsCount; ++k) {
        s.qrsList[k] = static_cast<uint16_t>(s.qrsList[k] - 3 * (k - 1));
    }
    LabelBeats();
    DominantTemplates();
    ReviseBeatLabels();
    ASSERT_EQ(s.referenceBeat[0], 2);
    ASSERT_EQ(FormMedianBeats(), 0);
    ASSERT_EQ(s.collectedBeat[0], 2);
    for (int j = 0; j < s.collectedCount; ++j) {
        EXPECT_EQ(s.alignShift[kBeatII][j], 3 * (s.collectedBeat[j] - 2)) << "window " << j;
    }
    const int F = 4 * s.dc.d500;
    // Every beat lands where the reference beat's QRS lies in its window: 6 samples late.
    EXPECT_EQ(s.medianRaw[kBeatII][F + 40 + 6], 1000);
}

TEST(RestEcgMedianBeats, ModeDecidesWhetherABeatBeforeAnOtherBeatCounts)
{
    // Beat 5 is dominant and followed by the non-dominant beat 6. V1 carries a mark 200 ms after
    // the QRS: -300 in the early taken beats, +300 in the late ones, 0 in beat 5, so the median
    // sample there is 0 exactly when beat 5 is taken.
    struct Case {
        std::vector<int> others;    // non-dominant beats (inverted on II)
        std::vector<int> low, high; // beats marked -300 and +300
        int mode;
        int16_t expected;
    };
    const Case cases[] = {
        // 10 of 11 dominant: mode 0 takes 1-4 and 7-10 (upper middle of 8: +300).
        {{6}, {1, 2, 3, 4}, {7, 8, 9, 10}, 0, 300},
        // 6 of 11 dominant: mode 1 takes 1, 3, 5, 7, 9 (middle of 5: beat 5's 0).
        {{2, 4, 6, 8, 10}, {1, 3}, {7, 9}, 1, 0},
    };
    for (const Case& c : cases) {
        TypingFixture(c.others);
        RestState& s = State();
        LabelBeats();
        DominantTemplates();
        ReviseBeatLabels();
        for (int b : c.low) {
            s.signal[6][s.qrsList[b + 1] + 200] = -300;
        }
        for (int b : c.high) {
            s.signal[6][s.qrsList[b + 1] + 200] = 300;
        }
        ASSERT_EQ(FormMedianBeats(), 0);
        EXPECT_EQ(s.medianMode, c.mode);
        EXPECT_EQ(s.medianRaw[6][4 * s.dc.d500 + 200], c.expected) << "mode " << c.mode;
    }
}

TEST(RestEcgMedianBeats, TooFewDominantBeatsStopWithMarker133)
{
    TypingFixture({});
    RestState& s = State();
    s.qrsCount = 3;  // beats 1 and 2 only
    LabelBeats();
    DominantTemplates();
    ReviseBeatLabels();
    EXPECT_EQ(FormMedianBeats(), 133);
}

// --- Pacing type ---------------------------------------------------------------------------------

TEST(RestEcgPacing, TypeFromSpikesAndBeats)
{
    // Beats every 800 ms from 1.2 s on; spike offsets before each QRS (0: no spike there).
    struct Case {
        const char* name;
        std::vector<int> before;    // per beat: spike this many ms before the QRS, 0 none
        std::vector<int> extra;     // spikes without beats
        bool secondSpike;           // an atrial spike 150 ms before as well
        int expected;
    };
    const Case cases[] = {
        {"ventricular", {80, 80, 80, 80, 80, 80, 80, 80, 80, 80}, {}, false, 2},
        {"atrial", {150, 150, 150, 150, 150, 150, 150, 150, 150, 150}, {}, false, 1},
        {"dual chamber", {80, 80, 80, 80, 80, 80, 80, 80, 80, 80}, {}, true, 3},
        {"one unpaced beat", {80, 80, 80, 0, 80, 80, 80, 80, 80, 80}, {}, false, 2},
        {"two unpaced beats", {80, 80, 0, 80, 0, 80, 80, 80, 80, 80}, {}, false, 4},
        {"edges only", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {500, 9600}, false, 0},
        {"no spikes", {}, {}, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> spikes, qrs;
        for (std::size_t k = 0; k < c.before.size(); ++k) {
            const int at = 1200 + 800 * static_cast<int>(k);
            qrs.push_back(static_cast<uint16_t>(at));
            if (c.before[k] > 0) {
                if (c.secondSpike) {
                    spikes.push_back(static_cast<uint16_t>(at - 150));
                }
                spikes.push_back(static_cast<uint16_t>(at - c.before[k]));
            }
        }
        for (int e : c.extra) {
            spikes.push_back(static_cast<uint16_t>(e));
        }
        std::sort(spikes.begin(), spikes.end());
        EXPECT_EQ(ClassifyPacingOf(static_cast<int>(spikes.size()), spikes.data(), qrs.data(),
                                   static_cast<int>(qrs.size()), 10000, 1000),
                  c.expected)
            << c.name;
    }
    // Spikes and no beats: pacemaker failure.
    uint16_t spikes[] = {2000, 3000, 4000};
    uint16_t qrs[1] = {0};
    EXPECT_EQ(ClassifyPacingOf(3, spikes, qrs, 0, 10000, 1000), 5);
}

// --- A paced recording through the driver ------------------------------------------------------

TEST(RestEcgPacing, PacedRecordingThroughTheSignalStages)
{
    // Ventricular pacing: a spike 80 ms before every QRS on every lead.
    BeatFresh();
    RestState& s = State();
    s.settings.paceMode = 0;
    s.settings.baselineFilter = 0;
    std::vector<int> onsets;
    for (int t = 450; t < 9700; t += 800) {
        onsets.push_back(t);
    }
    for (int lead = 0; lead < 12; ++lead) {
        for (int t : onsets) {
            AddQrs(s.signal[lead], t, lead == 0 ? 400 : 1000);
            s.signal[lead][t - 80] = static_cast<int16_t>(s.signal[lead][t - 80] + 800);
            s.signal[lead][t - 79] = static_cast<int16_t>(s.signal[lead][t - 79] + 800);
            s.signal[lead][t - 78] = static_cast<int16_t>(s.signal[lead][t - 78] - 400);
        }
    }
    // The signal stages in the driver's order, up to the median beats (the synthetic beats have
    // no T wave, so the whole flow would stop later and clear what is checked here).
    ConditionLeads();
    ASSERT_GT(DetectPulsesOnLeads(s.settings.paceMode), 0);
    s.pacingIndicator = 1;
    BlankPulses();
    LowPassLeads();
    ChooseQuietLeads();
    ASSERT_EQ(FibrillationFound(), 0);
    BuildDetectionSignal();
    DetectQrs();
    CompactQrsList();
    int n = 0;
    while (n + 1 < kQrsSlots && s.qrsList[n + 1] != 0) {
        ++n;
    }
    s.qrsCount = n;
    ASSERT_GE(n, 3);
    s.pacingType = ClassifyPacing();
    LabelBeats();
    DominantTemplates();
    ReviseBeatLabels();
    ASSERT_EQ(FormMedianBeats(), 0) << "median beats formed";
    EXPECT_EQ(s.pacingIndicator, 1);
    EXPECT_GE(s.pulseCount, static_cast<int>(onsets.size()) - 1);
    for (int k = 0; k < s.pulseCount; ++k) {
        const bool nearSpike = std::any_of(onsets.begin(), onsets.end(),
                                           [&](int t) { return std::abs(s.pulses[k] - (t - 80)) <= 3; });
        EXPECT_TRUE(nearSpike) << s.pulses[k];
    }
    EXPECT_EQ(s.pacingType, 2) << "ventricular pacing";
    // The record gets the unblanked median beat, with its spike; the analysed one has none.
    const int F = 4 * s.dc.d500;
    const int spikeAt = F - 80;  // detected onsets lie within a few samples of the true ones
    int16_t rawPeak = 0, unblankedPeak = 0;
    for (int i = spikeAt - 30; i < spikeAt + 30; ++i) {
        rawPeak = std::max<int16_t>(rawPeak, s.medianRaw[1][i]);
        unblankedPeak = std::max<int16_t>(unblankedPeak, s.medianUnblanked[1][i]);
    }
    EXPECT_GT(unblankedPeak, 500);
    EXPECT_LT(rawPeak, 100);
}

// --- Paced beats through the analysis entry -----------------------------------------------------

namespace {

// Stores sample i of the eight independent leads (I, II, V1 .. V6) with the four limb leads that
// follow from I and II.
void StoreSample(RestRecord& rec, int i, const double (&lead)[8])
{
    const double I = lead[0], II = lead[1];
    const double limb[6] = {I, II, II - I, -(I + II) / 2, I - II / 2, II - I / 2};
    for (int k = 0; k < 6; ++k) rec.lead(k)[i] = static_cast<int16_t>(std::lround(limb[k]));
    for (int k = 2; k < 8; ++k) rec.lead(k + 4)[i] = static_cast<int16_t>(std::lround(lead[k]));
}

// A ventricular-paced rhythm at 60/min: a spike, then a wide QRS (150 ms: a 60 ms first limb and a
// slower return) and a large discordant T wave ending about 418 ms after the QRS onset, whose
// steeper (falling) limb reaches 0.6 of the QRS's slope, as the T waves of paced beats do.
// `spike` holds the spike's height on I, II and V1-V6 (the other limb leads follow from I and II).
struct PacedCase {
    const char* name;
    int spike[8];
};
// The two spike layouts: on every lead, and across lead II (its frontal vector perpendicular to II:
// I and III show it with opposite signs), which only V1 and lead I can confirm.
const PacedCase kSpikeLayouts[] = {
    {"spike on every lead", {800, 800, 800, 800, 800, 800, 800, 800}},
    {"spike across lead II", {800, 0, 800, 600, 300, 0, 0, 0}},
};

// How the drawn paced beats differ from the plain ones: a slow first part of the complex (the
// wavefront creeping from the electrode through the muscle) rising to `creepFraction` of its
// height over `creepMs`, the rest of the complex and its T wave following that much later; and
// premature ventricular beats from another site (opposite polarity, 70 ms first limb, no pulse)
// starting `ectopicCoupling` ms after the spikes of the beats listed in `ectopicAfter`.
struct PacedShape {
    double creepFraction = 0;
    int creepMs = 0;
    double tHeight = 0.8;  // of the QRS's, opposite
    std::vector<int> ectopicAfter;
    std::vector<int> ectopicCoupling;
};

void DrawPacedRhythm(RestRecord& rec, const int (&spike)[8], const PacedShape& shape = {})
{
    using synthetic_beats::Rise;
    // QRS height per independent lead (I, II, V1..V6), µV; the T wave is tHeight of it, opposite.
    const double qrs[8] = {-400, -1200, -900, -1200, -1100, -900, 900, 1000};
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(-3, 3);
    double lead[8];
    const int n = rec.record()->SampleCount;
    for (int i = 0; i < n; ++i) {
        const int d = (i + 700) % 1000;  // spikes at 300, 1300, ...
        const int c = shape.creepMs;
        double ectopic = 0;
        for (std::size_t e = 0; e < shape.ectopicAfter.size(); ++e) {
            const int from = 300 + 1000 * shape.ectopicAfter[e] + shape.ectopicCoupling[e];
            ectopic += Rise(i, from, from + 70) - Rise(i, from + 70, from + 160) -
                       0.3 * (Rise(i, from + 260, from + 360) - Rise(i, from + 360, from + 440));
        }
        for (int k = 0; k < 8; ++k) {
            const double complex = shape.creepFraction * Rise(d, 5, 5 + c) +
                                   (1 - shape.creepFraction) * Rise(d, 5 + c, 65 + c) - Rise(d, 65 + c, 155 + c);
            const double repolarisation = Rise(d, 230 + c, 330 + c) - Rise(d, 340 + c, 420 + c);
            lead[k] = qrs[k] * complex - shape.tHeight * qrs[k] * repolarisation - qrs[k] * ectopic + noise(random);
            if (d == 0 || d == 1) lead[k] += spike[k];
            if (d == 2) lead[k] -= spike[k] / 2;
        }
        StoreSample(rec, i, lead);
    }
    rec.record()->AgeDays = static_cast<uint16_t>(70 * 365);
    rec.record()->Sex = 1;
    rec.record()->PaceMode = 0;
}

}  // namespace

TEST(RestEcgPacing, PacedBeatsKeepTheirOwnBeatsAndQt)
{
    // The T waves of the paced complexes must not be counted as beats (the rate would double and
    // the T window, counted from the halved RR, would end the T wave on its upstroke), and a
    // spike that lead II cannot see (its frontal vector across II: I and III show it with opposite
    // signs) must still be found on V1 and lead I, or the paced rhythm is read without pacing.
    for (const PacedCase& c : kSpikeLayouts) {
        RestRecord rec(1000, 10000);
        DrawPacedRhythm(rec, c.spike);
        ASSERT_EQ(RestEcgAnalysis(rec.record(), nullptr), kRestEcgAnalysed) << c.name;
        const GLOBALPAR& g = rec.record()->Global;
        EXPECT_NEAR(g.HeartRate, 60, 3) << c.name;
        EXPECT_NEAR(g.QtInterval, 418, 25) << c.name;
        EXPECT_LE(State().qrsCount, 11) << c.name;
        bool ventricularPacing = false;
        for (const RESTECG_STATEMENT& st : rec.record()->Statements) {
            ventricularPacing = ventricularPacing || st.Code == 8707;
        }
        EXPECT_TRUE(ventricularPacing) << c.name;
    }
}

TEST(RestEcgPacing, PacedComplexBeginsWithItsStimulus)
{
    // A ventricular-paced complex begins with its stimulus. The blanking bridge that replaces the
    // spike starts 6 ms before it, and the onset sought on the blanked median beat lay on the
    // bridge's start, before the stimulus; a slow first part of the complex would put it tens of
    // milliseconds after. The onset is the pulse.
    for (const PacedCase& c : kSpikeLayouts) {
        RestRecord rec(1000, 10000);
        DrawPacedRhythm(rec, c.spike);
        ASSERT_EQ(RestEcgAnalysis(rec.record(), nullptr), kRestEcgAnalysed) << c.name;
        const RestState& s = State();
        EXPECT_NEAR(rec.record()->Global.QrsDuration, 150, 5) << c.name;
        int dominant = 0;
        for (int k = 0; k < std::min(s.qrsCount - 1, kRestEcgEveryBeatCount); ++k) {
            if (s.beatSeq[0][k].type != 1) continue;
            ++dominant;
            const int onset = s.everyBeat[k].QrsOnset;
            const int spike = 300 + 1000 * static_cast<int>(std::lround((onset - 300) / 1000.0));  // the beat's own
            EXPECT_NEAR(onset, spike, 2) << c.name << ", beat " << k;
        }
        EXPECT_GE(dominant, 7) << c.name;
    }
}

TEST(RestEcgPacing, SlowlyStartingPacedComplexKeepsItsBeatsAndQt)
{
    // Paced from the right-ventricular apex, the complex starts slowly: the wavefront creeps through
    // the muscle before it reaches the conduction system. Its largest slope is then lower, its
    // large discordant T wave reached more than two thirds of it, and the T waves were taken for
    // beats: the halved RR cut the T window short of the T wave's end and the T-width check
    // stopped the analysis. Each case creeps to a part of the complex's height, the complex and its T wave
    // ending that much later (drawn T end: 420 ms + the creep after the spike, the QRS onset).
    struct Case {
        double fraction;
        int ms;
    };
    const Case cases[] = {{0.06, 10}, {0.10, 20}, {0.15, 15}, {0.20, 10}, {0.20, 30}};
    for (const PacedCase& spike : kSpikeLayouts) {
        for (const Case& c : cases) {
            RestRecord rec(1000, 10000);
            PacedShape shape;
            shape.creepFraction = c.fraction;
            shape.creepMs = c.ms;
            DrawPacedRhythm(rec, spike.spike, shape);
            const std::string name = std::string(spike.name) + ", creep " + std::to_string(c.fraction) + " over " +
                                     std::to_string(c.ms) + " ms";
            ASSERT_EQ(RestEcgAnalysis(rec.record(), nullptr), kRestEcgAnalysed) << name;
            const GLOBALPAR& g = rec.record()->Global;
            EXPECT_NEAR(g.HeartRate, 60, 3) << name;
            EXPECT_LE(State().qrsCount, 11) << name;
            EXPECT_NEAR(g.QtInterval, 420 + c.ms, 10) << name;
        }
    }
}

TEST(RestEcgPacing, PrematureBeatsAfterPacedComplexesAreKept)
{
    // Premature ventricular beats within 400 ms of a paced complex, less steep than it but steeper
    // than two thirds of it, at couplings 40 ms apart: they are beats. A paced complex's T wave
    // taken for a beat follows every paced complex at one delay; these do not. (The detection's
    // onset may lie up to 60 ms early, where the paced T wave's start runs into the beat.)
    const PacedCase& spike = kSpikeLayouts[0];
    PacedShape shape;
    shape.tHeight = 0.4;
    shape.ectopicAfter = {2, 5, 7};
    shape.ectopicCoupling = {320, 360, 400};
    RestRecord rec(1000, 10000);
    DrawPacedRhythm(rec, spike.spike, shape);
    ASSERT_EQ(RestEcgAnalysis(rec.record(), nullptr), kRestEcgAnalysed);
    const RestState& s = State();
    for (std::size_t e = 0; e < shape.ectopicAfter.size(); ++e) {
        const int onset = 300 + 1000 * shape.ectopicAfter[e] + shape.ectopicCoupling[e];
        bool found = false;
        for (int k = 1; k <= s.qrsCount; ++k) {
            found = found || (s.qrsList[k] >= onset - 60 && s.qrsList[k] <= onset + 40);
        }
        EXPECT_TRUE(found) << "premature beat at " << onset;
    }
    EXPECT_LE(s.qrsCount, 13);
}

TEST(RestEcgPacing, RecordingThatChangesFromPacedToOwnRhythmIsAnalysed)
{
    // Five paced beats at 60/min, the third a fusion of the paced and the own activation, then
    // five own narrow beats 880-900 ms apart. On the lead facing the part of the ventricles that
    // the own activation reached first, the fusion beat looks like the own beats: its template
    // gathers them and that lead's commonest shape is the fusion-and-own one, while the other two
    // analysis leads, where the fusion beat is a shape of its own or passes for a paced one, choose
    // the paced beats (their longer RR). The three leads named different beats as dominant, no median beat could be
    // formed and the recording was refused as too disturbed. The dominant beats are the paced
    // ones, which two leads agree on, and they make the median beat.
    using synthetic_beats::Rise;
    struct Case {
        const char* name;
        double ownShare[8];  // of the fusion beat, on I, II, V1 .. V6
    };
    const Case cases[] = {
        {"fusion beat like the own beats on V2", {0.5, 0.5, 0.7, 1.0, 0.7, 0.5, 0.5, 0.5}},
        {"fusion beat like the own beats on V6", {0.5, 0.5, 0.5, 0.5, 0.5, 0.7, 0.8, 1.0}},
        {"fusion beat like the own beats on II", {0.8, 1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
    };
    const double paced[8] = {-400, -1200, -900, -1200, -1100, -900, 900, 1000};  // µV
    const double own[8] = {500, 900, -600, -900, 400, 800, 1000, 900};
    const int spikes[] = {300, 1300, 2300, 3300, 4300};
    const int fusionSpike = 2300;
    const int ownOnsets[] = {5200, 6080, 6980, 7860, 8760};
    auto pacedComplex = [](int d) {
        return Rise(d, 5, 65) - Rise(d, 65, 155) - 0.8 * (Rise(d, 230, 330) - Rise(d, 340, 420));
    };
    auto ownComplex = [](int d) {
        return Rise(d, 0, 40) - Rise(d, 40, 90) + 0.25 * (Rise(d, 240, 330) - Rise(d, 330, 420));
    };
    for (const Case& c : cases) {
        RestRecord rec(1000, 10000);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> noise(-3, 3);
        double lead[8];
        for (int i = 0; i < 10000; ++i) {
            for (int k = 0; k < 8; ++k) lead[k] = noise(random);
            for (int at : spikes) {
                const int d = i - at;
                if (d < 0 || d >= 600) continue;
                for (int k = 0; k < 8; ++k) {
                    const double w = at == fusionSpike ? c.ownShare[k] : 0.0;
                    lead[k] += (1 - w) * paced[k] * pacedComplex(d) + w * own[k] * ownComplex(d - 5);
                    if (d == 0 || d == 1) lead[k] += 800;
                    if (d == 2) lead[k] -= 400;
                }
            }
            for (int at : ownOnsets) {
                const int d = i - at;
                if (d < 0 || d >= 600) continue;
                for (int k = 0; k < 8; ++k) lead[k] += own[k] * ownComplex(d);
            }
            StoreSample(rec, i, lead);
        }
        rec.record()->AgeDays = static_cast<uint16_t>(70 * 365);
        rec.record()->Sex = 1;
        rec.record()->PaceMode = 0;
        if (RestEcgAnalysis(rec.record(), nullptr) != kRestEcgAnalysed) {
            ADD_FAILURE() << c.name << ": not analysed";
            continue;
        }
        const RestState& s = State();
        // The median beat is the paced one: its RR is the pacing interval and its QRS the wide
        // paced complex.
        EXPECT_NEAR(rec.record()->Global.RrMedian, 1000, 10) << c.name;
        EXPECT_NEAR(rec.record()->Global.QrsDuration, 150, 10) << c.name;
        // The dominant beats are the whole paced beats after the first complex, and only they.
        std::vector<int> dominant;
        for (int k = 0; k < s.qrsCount - 1; ++k) {
            if (s.beatSeq[0][k].type == 1) dominant.push_back(s.qrsList[k + 2]);
        }
        const int expected[] = {1300, 3300, 4300};
        EXPECT_EQ(dominant.size(), 3u) << c.name;
        for (std::size_t j = 0; j < 3 && j < dominant.size(); ++j) {
            EXPECT_NEAR(dominant[j], expected[j], 30) << c.name << ", beat " << j;
        }
    }
}
