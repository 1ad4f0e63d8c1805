// Rhythm statements: decisions on made-up beat sequences of lead II (just inside and outside the
// limits), the clean-up rules and the helper functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "RestState.h"
#include "RhythmStatements.h"
#include "Stages.h"

using namespace ecginterp;

namespace {

// Beats of type 1 count as dominant and any other type as ectopic. The interval rr is the one
// before the beat, so a pause or a premature interval is set on the beat that ends it.
struct Beat {
    int type = 1;
    int rr = 1000;   // samples at 1000 Hz
    int qrs = 90;    // samples
    int pr = 160;    // ms, 0 without P
};

// The defaults describe an adult sinus rhythm at 60 /min. Heart rate, median RR and global PR are
// not derived from the beats, so a test that changes the beats must also set the ones its decision
// depends on.
struct RhythmCase {
    std::vector<Beat> beats;
    int hr = 60;
    int prGlobal = 160;
    int medianRr = 1000;
    int qrsCopy = 90;
    int atrialCycle = 1000;
    int avState = 0;
    int ageDays = 30 * 365;
    int flutter = 0, flutterMs = 0, fibrillation = 0;
};

// A pr of 0 yields beats without a P wave, because Load derives pFound from it.
std::vector<Beat> Regular(int n, int rr, int pr = 160)
{
    return std::vector<Beat>(n, Beat{1, rr, 90, pr});
}

// Resets the shared working state and fills in the inputs of the rhythm decision directly, so no
// signal is analysed. It must run before each decision, or marks and statements of the preceding
// case would remain.
void Load(const RhythmCase& c)
{
    ResetWorkingState();
    RestState& s = State();
    s.settings.rate = 1000;
    s.settings.ageDays = c.ageDays;
    s.settings.ageYears = c.ageDays / 365;
    s.dc.D40 = 40;
    const int n = static_cast<int>(c.beats.size());
    s.qrsCount = n + 1;
    int d = 0, pn = 0;
    for (int k = 0; k < n; ++k) {
        BEATSEQPAR& b = s.beatSeq[0][k];
        b.type = c.beats[k].type;
        b.rrBefore = c.beats[k].rr;
        // The last beat has no successor, so its own RR before also serves as the RR after.
        b.rrAfter = k + 1 < n ? c.beats[k + 1].rr : c.beats[k].rr;
        b.qrsDuration = c.beats[k].qrs;
        b.prMs = c.beats[k].pr;
        b.pFound = c.beats[k].pr != 0 ? 1 : 0;
        // Only dominant beats enter both counts, so a P wave given to an ectopic beat would not
        // raise pn.
        if (b.type == 1) {
            ++d;
            pn += b.pFound;
        }
    }
    s.wave.dominantCount = d;
    s.wave.pn = pn;
    s.global.HeartRate = static_cast<uint16_t>(c.hr);
    s.global.PrInterval = static_cast<uint16_t>(c.prGlobal);
    s.medianRr = c.medianRr;
    s.wave.qrsDurationCopy = c.qrsCopy;
    s.wave.atrialCycleMs = c.atrialCycle;
    s.avState = c.avState;
    s.wave.flutter = c.flutter;
    s.wave.flutterMs = c.flutterMs;
    s.wave.fibrillation = c.fibrillation;
    s.wave.leadIIPArea = 1;
    s.wave.leadIIPPositive = 1;
}

// Returns the statements in list order and skips zero entries, so a slot emptied within the count
// does not show up in a comparison.
std::vector<int32_t> Listed()
{
    std::vector<int32_t> out;
    const RestState& s = State();
    for (int i = 0; i < s.rhythmStatementCount; ++i) {
        if (s.rhythmStatements[i] != 0) {
            out.push_back(s.rhythmStatements[i]);
        }
    }
    return out;
}

// Runs the whole statement stage, including the filtering of the list. Tests that need the beat
// marks or the unfiltered list call Load and DecideRhythm themselves.
std::vector<int32_t> Decide(const RhythmCase& c)
{
    Load(c);
    MakeRhythmStatements();
    return Listed();
}

using Codes = std::vector<int32_t>;

}  // namespace

// Pairs of cases straddle each limit: in adults 50 gives 155 and 52 gives 156, while 99 gives 156
// and 100 gives 157. At 4 years the upper limit moves to 140. The PR of 110 in both child cases
// adds 161.
TEST(RestRhythm, SinusRateByAgeAndPr)
{
    const struct {
        const char* name;
        int hr, medianRr, pr, ageDays;
        Codes expected;
    } cases[] = {
        {"adult HR 60", 60, 1000, 160, 10950, {156}},
        {"adult HR 52 inside", 52, 1150, 160, 10950, {156}},
        {"adult HR 50 at the low limit", 50, 1200, 160, 10950, {155}},
        {"adult HR 45", 45, 1333, 160, 10950, {155}},
        {"adult HR 99", 99, 606, 150, 10950, {156}},
        {"adult HR 100 at the high limit", 100, 600, 150, 10950, {157}},
        {"adult HR 110", 110, 545, 150, 10950, {157}},
        {"child of 4 years HR 139", 139, 432, 110, 4 * 365, {156, 161}},
        {"child of 4 years HR 140", 140, 428, 110, 4 * 365, {157, 161}},
        {"PR 119 is short", 72, 833, 119, 10950, {156, 161}},
        {"PR 120 is not", 72, 833, 120, 10950, {156}},
        {"PR 199 at HRm 72", 72, 833, 199, 10950, {156}},
        {"PR 200 at HRm 72 is long", 72, 833, 200, 10950, {156, 159}},
        {"missing PR gives no PR statement", 72, 833, 9999, 10950, {156}},
    };
    for (const auto& c : cases) {
        RhythmCase setup;
        // 9999 stands for a missing global PR only. The beats still carry P waves of 160 ms, so
        // the rhythm stays sinus and just the PR statement drops out.
        setup.beats = Regular(10, c.medianRr, c.pr == 9999 ? 160 : c.pr);
        setup.hr = c.hr;
        setup.medianRr = c.medianRr;
        setup.prGlobal = c.pr;
        setup.ageDays = c.ageDays;
        EXPECT_EQ(Decide(setup), c.expected) << c.name;
    }
}

// No beat has a P wave, so heart rate and QRS width choose the code. At 70 /min a QRS of 120 ms
// still gives 107, while 121 ms counts as wide and gives 103.
TEST(RestRhythm, RegularRhythmWithoutAtrialActivity)
{
    const struct {
        int hr, qrs, avState;
        Codes expected;
    } cases[] = {
        {70, 90, 0, {107}},   {59, 90, 0, {106}},  {70, 90, 4, {106}},  {130, 90, 0, {111}},
        {150, 90, 0, {108}},  {200, 90, 0, {109}}, {39, 130, 0, {101}}, {50, 130, 0, {102}},
        {70, 120, 0, {107}},  {70, 121, 0, {103}}, {130, 130, 0, {112}}, {150, 130, 0, {104}},
    };
    for (const auto& c : cases) {
        RhythmCase setup;
        setup.beats = Regular(10, 60000 / c.hr, 0);
        setup.hr = c.hr;
        setup.medianRr = 60000 / c.hr;
        setup.qrsCopy = c.qrs;
        setup.avState = c.avState;
        // Atrial activity without regular conduction keeps no rhythm statement of this list but is
        // decided here; the other cases keep theirs.
        const Codes got = Decide(setup);
        if (c.avState == 4) {
            EXPECT_TRUE(got.empty()) << "AV state 4 keeps only the allowed codes";
            // The state is loaded afresh because the full stage has already worked on it;
            // DecideRhythm alone then shows the code that the filtering removed.
            Load(setup);
            DecideRhythm();
            EXPECT_EQ(Listed(), c.expected);
        } else {
            EXPECT_EQ(got, c.expected) << c.hr << " " << c.qrs;
        }
    }
    // Fewer than 15 % of the beats with a P wave counts as none (20 Pn < 3 D).
    RhythmCase few;
    // Two P waves in 20 dominant beats give 20 * 2 = 40, below 3 * 20 = 60. A third would give 60,
    // which is no longer below the limit.
    few.beats = Regular(20, 857, 0);
    few.beats[3].pr = 160;
    few.beats[9].pr = 160;
    few.hr = 70;
    few.medianRr = 857;
    EXPECT_EQ(Decide(few), Codes({107}));
}

// The beats are the same sinus rhythm each time, so the second code comes from the AV state alone.
// For state 1 the clean-up step adds it, as CleanUpRules shows.
TEST(RestRhythm, AvStateOfTheAtrialAnalysisReachesTheStatements)
{
    const struct {
        int avState;
        Codes expected;
    } cases[] = {{0, {156}}, {1, {156, 60}}, {2, {156, 84}}, {3, {156, 242}}};
    for (const auto& c : cases) {
        RhythmCase setup;
        setup.beats = Regular(10, 1000);
        setup.avState = c.avState;
        EXPECT_EQ(Decide(setup), c.expected) << c.avState;
    }
}

TEST(RestRhythm, EctopicRunsAndSingles)
{
    // Six dominant beats, then three ectopic beats of one shape at 450 ms, then dominant again.
    auto withRun = [](int qrs, int rr) {
        // The ectopic beats take indices 6 to 8, which is why the checks below read the run mark
        // at index 6, the first beat of the run.
        std::vector<Beat> beats = Regular(6, 1000);
        for (int i = 0; i < 3; ++i) beats.push_back(Beat{6, rr, qrs, 0});
        beats.push_back(Beat{1, 1400, 90, 160});
        for (int i = 0; i < 4; ++i) beats.push_back(Beat{1, 1000, 90, 160});
        return beats;
    };
    const struct {
        const char* name;
        int qrs, rr;
        int32_t expected;
    } runs[] = {
        {"wide fast run", 140, 450, 166},
        {"QRS 121 ms is wide", 121, 450, 166},
        {"QRS 120 ms is not", 120, 450, 165},
        {"narrow fast run", 110, 450, 165},
        {"slow run", 110, 700, 164},
    };
    for (const auto& c : runs) {
        RhythmCase setup;
        setup.beats = withRun(c.qrs, c.rr);
        Load(setup);
        DecideRhythm();
        const Codes got = Listed();
        // Only the presence of the code is checked, since the unfiltered list may hold other
        // statements as well.
        EXPECT_NE(std::find(got.begin(), got.end(), c.expected), got.end()) << c.name;
        EXPECT_EQ(State().beatSeq[0][6].runMark, 1) << c.name;
    }

    // A run longer than the mean RR limit allows (RR after 850 > 5/6 of 1000) is no run.
    RhythmCase slowLimit;
    // The limit is 5/6 of 1000, about 833 ms: 850 lies above it, whereas the slow run of 700 above
    // still counts as a run.
    slowLimit.beats = withRun(140, 850);
    Load(slowLimit);
    DecideRhythm();
    EXPECT_EQ(State().beatSeq[0][6].runMark, 3) << "taken as a period instead";

    // A single premature wide beat: 181 (one other shape), late beat 182.
    // Premature: RR before below 9/10 of the median RR or RR after above it by more than 40 ms;
    // late: RR before above 12/10 of it.
    const struct {
        // With a median of 1000, an RR before of 899 is premature by itself. At 900 the RR after
        // decides: 1040 is not enough and gives 183, 1041 gives 181. Likewise 1200 is not yet
        // late, but 1201 is. The last two rows vary only the QRS width of a premature beat.
        int rr, after, qrs;
        int32_t expected;
    } singles[] = {{700, 1300, 130, 181}, {899, 1040, 130, 181}, {900, 1040, 130, 183}, {900, 1041, 130, 181},
                   {1200, 1000, 130, 183}, {1201, 1000, 130, 182}, {700, 1300, 90, 185}, {700, 1300, 110, 211}};
    for (const auto& c : singles) {
        RhythmCase setup;
        setup.beats = Regular(10, 1000);
        setup.beats[5] = Beat{6, c.rr, c.qrs, 0};
        // Load takes the RR after a beat from the next beat's rr, so the interval following the
        // ectopic beat is set here.
        setup.beats[6].rr = c.after;
        Load(setup);
        DecideRhythm();
        const Codes got = Listed();
        EXPECT_NE(std::find(got.begin(), got.end(), c.expected), got.end()) << c.rr << " " << c.after << " " << c.qrs;
    }
}

TEST(RestRhythm, BigeminyAndPairs)
{
    RhythmCase bigeminy;
    // Dominant beats fall on even indices and ectopic ones on odd, so index 1 is the first ectopic
    // beat. RRs of 1200 and 600 average 900 ms, which matches the 67 /min set below.
    for (int i = 0; i < 12; ++i) {
        bigeminy.beats.push_back(i % 2 == 0 ? Beat{1, 1200, 90, 160} : Beat{6, 600, 140, 0});
    }
    bigeminy.medianRr = 900;
    bigeminy.hr = 67;
    Load(bigeminy);
    DecideRhythm();
    Codes got = Listed();
    EXPECT_NE(std::find(got.begin(), got.end(), 231), got.end());
    EXPECT_EQ(State().beatSeq[0][1].runMark, 2);

    // A pair of wide premature beats: 206; with a QRS of 100..115 both 169 and 176 are listed.
    const struct {
        int qrs;
        Codes expected;
    } pairs[] = {{130, {206}}, {110, {169, 176}}, {90, {203}}};
    for (const auto& c : pairs) {
        RhythmCase setup;
        setup.beats = Regular(12, 1000);
        setup.beats[5] = Beat{6, 600, c.qrs, 0};
        setup.beats[6] = Beat{6, 600, c.qrs, 0};
        // 600 + 600 + 1800 equals three regular intervals of 1000, so the dominant beats after the
        // pair fall back on their old grid.
        setup.beats[7].rr = 1800;
        Load(setup);
        DecideRhythm();
        got = Listed();
        for (int32_t code : c.expected) {
            EXPECT_NE(std::find(got.begin(), got.end(), code), got.end()) << c.qrs << " " << code;
        }
    }
}

TEST(RestRhythm, FibrillationFlutterAndPauses)
{
    RhythmCase af;
    af.beats = Regular(10, 800, 0);
    // The flag alone must lead to 50, as the RR intervals here are perfectly regular.
    af.fibrillation = 1;
    EXPECT_EQ(Decide(af), Codes({50}));
    EXPECT_EQ(State().rhythmAfIndicator, 1);
    EXPECT_EQ(State().rhythmFlutterIndicator, 0);

    // Irregular RR without P waves: fibrillation found by the pause rule.
    RhythmCase irregular;
    // The fibrillation flag stays 0 in this case, so the statement has to come from the RR
    // intervals, which scatter between 560 and 1200 ms.
    const int rrs[] = {600, 950, 700, 1100, 640, 820, 1000, 560, 900, 760, 1200, 680};
    for (int rr : rrs) irregular.beats.push_back(Beat{1, rr, 90, 0});
    irregular.medianRr = 800;
    irregular.hr = 75;
    EXPECT_EQ(Decide(irregular), Codes({50}));

    const struct {
        int flutterMs, medianRr;
        // The second code follows the ratio of median RR to flutter cycle: 500 / 250 = 2 and 750 /
        // 250 = 3 give 37, while 600 / 250 = 2.4 gives 41. The cycle of 330 ms gives 35 in place
        // of 36 and leaves the flutter indicator at 0.
        Codes expected;
    } flutter[] = {{250, 500, {36, 37}}, {250, 750, {36, 37}}, {250, 600, {36, 41}}, {330, 1200, {35, 42}}};
    for (const auto& c : flutter) {
        RhythmCase setup;
        setup.beats = Regular(10, c.medianRr, 0);
        setup.medianRr = c.medianRr;
        setup.flutter = 1;
        setup.flutterMs = c.flutterMs;
        EXPECT_EQ(Decide(setup), c.expected) << c.flutterMs << " " << c.medianRr;
        EXPECT_EQ(State().rhythmFlutterIndicator, c.flutterMs < 320 ? 1 : 0);
    }

    // A pause of 2.5 s between dominant beats with P waves: 193.
    RhythmCase pause;
    pause.beats = Regular(10, 800);
    // The beat that ends the pause carries the long interval, and the rhythm mark is expected on
    // that same beat.
    pause.beats[5].rr = 2500;
    pause.medianRr = 800;
    pause.hr = 75;
    Load(pause);
    DecideRhythm();
    const Codes got = Listed();
    EXPECT_NE(std::find(got.begin(), got.end(), 193), got.end());
    EXPECT_EQ(State().beatSeq[0][5].rhythmMark, 2);
}

// The codes are written straight into the list and only the clean-up runs, so no beats are needed.
// Order is compared too: a duplicate keeps its first position, and the code added for AV state 1
// comes last.
TEST(RestRhythm, CleanUpRules)
{
    const struct {
        const char* name;
        int avState;
        Codes in, out;
    } cases[] = {
        {"duplicates", 0, {156, 156, 161, 156}, {156, 161}},
        {"11 goes with 53", 0, {11, 53, 11}, {53}},
        {"11 stays alone", 0, {11, 156}, {11, 156}},
        {"177 deletes 207", 0, {207, 177}, {177}},
        {"50 deletes 185", 0, {185, 50}, {50}},
        {"AV state 1 keeps sinus and ventricular ectopy", 1, {156, 161, 181, 11}, {156, 181, 60}},
    };
    for (const auto& c : cases) {
        ResetWorkingState();
        RestState& s = State();
        s.avState = c.avState;
        for (int32_t code : c.in) s.rhythmStatements[s.rhythmStatementCount++] = code;
        CleanUpRhythmStatements();
        EXPECT_EQ(Listed(), c.out) << c.name;
    }
}

TEST(RestRhythm, Helpers)
{
    // The values lie at most 100 from their mean of 1000, hence 0.1. A count of zero gives 0 and a
    // negative count is passed back as -1.
    const int32_t values[] = {900, 1000, 1100, 1000};
    EXPECT_DOUBLE_EQ(RelativeSpread(values, 4), 0.1);
    EXPECT_EQ(RelativeSpread(values, 0), 0);
    EXPECT_EQ(RelativeSpread(values, -1), -1);

    const struct {
        // The ages are in days: 547 and 548 lie on either side of one and a half years, 4745 is 13
        // years and 6205 is 17. The first row is the limit behind the PR 199 and 200 cases of the
        // sinus test.
        int hr, age, limit;
    } limits[] = {{72, 10950, 200}, {70, 10950, 210}, {131, 10950, 170}, {60, 547, 160}, {60, 548, 170},
                  {100, 4745, 160}, {100, 6205, 170}};
    for (const auto& c : limits) {
        EXPECT_EQ(PrUpperLimit(c.hr, c.age), c.limit) << c.hr << " " << c.age;
    }

    const int32_t rr[] = {800, 700, 1400, 760};
    // The pause is the 1400 ms RR at index 2, and the shortest PR, 160, belongs to the same beat.
    // In prNot the shortest, 150, comes one beat earlier.
    const int32_t prW[] = {200, 240, 160, 180};
    const int32_t prNot[] = {200, 150, 160, 180};
    EXPECT_TRUE(IsWenckebachPattern(rr, prW, 4));
    EXPECT_FALSE(IsWenckebachPattern(rr, prNot, 4)) << "shortest PR not after the pause";
    // 7/5 of the shortest RR of 700 is 980, so 950 is too short for a pause even though the PR
    // sequence fits.
    const int32_t rrShort[] = {800, 700, 950, 760};
    EXPECT_FALSE(IsWenckebachPattern(rrShort, prW, 4)) << "pause below 7/5 of the shortest RR";

    RhythmCase setup;
    // Types 6 and 7 at indices 2 and 3 form one run despite their different shapes. The search
    // returns the first ectopic index from the start position on, or -1 if there is none, and
    // further counts the ectopic beats that directly follow it.
    setup.beats = Regular(8, 1000);
    setup.beats[2].type = 6;
    setup.beats[3].type = 7;
    setup.beats[6].type = 6;
    Load(setup);
    int further = -1;
    EXPECT_EQ(FindEctopicRun(0, &further), 2);
    EXPECT_EQ(further, 1);
    EXPECT_EQ(FindEctopicRun(4, &further), 6);
    EXPECT_EQ(further, 0);
    EXPECT_EQ(FindEctopicRun(7, &further), -1);
}
