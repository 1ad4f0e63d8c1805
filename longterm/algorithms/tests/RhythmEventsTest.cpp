// Rhythm events and atrial fibrillation episodes from beat lists with a known rhythm.
#include <VelmoraZip/RhythmEvents.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds beat lists whose rhythm is known in advance and checks the events that the library
// reports for them. Rhythm assembles a list, RhythmAnalyse resets the library and analyses that
// list, and the tests compare the events by beat index and code. Other tests drive Mycodeout beat
// by beat or call Az_AFdetect directly. The library remembers state between calls, so a reset or
// start call has to come before a sequence whose result depends on history. The intervals below
// are in samples at 250 Hz.
constexpr int32_t kRhythmRate = 250;    // Hz
constexpr int32_t kSinus = 200;   // 0.8 s, 75 bpm
// 130 samples are 0.52 s. Together with kLate this makes 130 + 270 = 400 samples, two sinus
// intervals, so the beat after the pause falls back on the sinus grid.
constexpr int32_t kEarly = 130;   // premature beat
constexpr int32_t kLate = 270;    // compensatory pause

// Beat list under construction. Beat indices in the expected events are positions in this vector,
// so after Sinus(20) the next added beat has index 20.
struct Rhythm {
    std::vector<SRhythmBeat> beats;

    // Appends count equal beats, where rr is the interval that ends at the beat. It returns the
    // object itself so that calls can be chained; a lambda ending in such a chain still returns a
    // copy, because its deduced return type drops the reference.
    Rhythm& Add(int32_t type, int32_t rr, int count = 1)
    {
        for (int k = 0; k < count; ++k) {
            SRhythmBeat b;
            b.rr = rr;
            b.rr2 = rr;
            b.type = type;
            b.rate = kRhythmRate;
            beats.push_back(b);
        }
        return *this;
    }
    Rhythm& Sinus(int count) { return Add(0, kSinus, count); }
    int N() const { return static_cast<int>(beats.size()); }
};

// Both views of one output buffer of 2 x n records: the reported events stand at the front, and
// the heart rate window that starts at beat i stands at index n + i.
struct RhythmResult {
    std::vector<SRhythmEvent> events;  // rhythm and AF events
    std::vector<SRhythmEvent> records; // all 2 x n records
};

// Runs one list from a clean state. The buffer needs two records per beat, and the marker -7 shows
// afterwards which records were never written. An empty list still gets two records.
RhythmResult RhythmAnalyse(const Rhythm& r, SEventLmt limits = {})
{
    RhythmResult res;
    const int n = r.N();
    res.records.assign(static_cast<std::size_t>(2 * std::max(n, 1)), SRhythmEvent{-7, -7, -7, -7});
    // The last argument 1 makes this a reset call, which reports no events. Without it, marks left
    // by the previously analysed list could reach into this one.
    EXPECT_EQ(rhymthout(res.records.data(), r.beats.data(), n, limits, 1), 0);
    const int count = rhymthout(res.records.data(), r.beats.data(), n, limits, 0);
    // Only the first count records are events; what follows is kept in records for the window
    // checks.
    res.events.assign(res.records.begin(), res.records.begin() + count);
    return res;
}

std::string Show(const std::vector<SRhythmEvent>& events)
{
    std::string s;
    for (const SRhythmEvent& e : events)
        s += "{" + std::to_string(e.begin) + "," + std::to_string(e.end) + "," + std::to_string(e.code) + "} ";
    return s;
}

// One row of the table: make builds the list when the row is run, and expected must match in
// number, order, beat range and code.
struct Case {
    const char* name;
    std::function<Rhythm()> make;
    std::vector<SRhythmEvent> expected;  // begin, end, code (word 3 not compared)
};

// Compares complete event lists, so an additional event fails a row just as a missing one does.
// The rows put values on both sides of a limit, such as 499 and 500 samples for 2.0 s, or 7 and 12
// fast beats for an episode of at least 8.
TEST(RhythmEvents, KnownRhythmsGiveExactlyTheirEvents)
{
    // With 20 sinus beats in front (0 to 19), the first special beat is 20. A pause is reported
    // from the beat before it to the beat that ends it, {19, 20}. A single also includes both
    // neighbours, {19, 21}, while a couplet covers just its own beats, {20, 21}. In the fast run
    // of 8 the run event stops at beat 23, and the tachycardia event covers 19 to 27.
    const std::vector<Case> cases = {
        {"regular sinus", [] { return Rhythm().Sinus(60); }, {}},
        {"sinus with a pause above 2.5 s", [] { return Rhythm().Sinus(20).Add(0, 626).Sinus(20); }, {{19, 20, 5}}},
        {"2.5 s exactly is a long RR, not a pause", [] { return Rhythm().Sinus(20).Add(0, 625).Sinus(20); },
         {{19, 20, 6}}},
        {"2.0 s is a long RR", [] { return Rhythm().Sinus(20).Add(0, 500).Sinus(20); }, {{19, 20, 6}}},
        {"just under 2.0 s is nothing", [] { return Rhythm().Sinus(20).Add(0, 499).Sinus(20); }, {}},
        {"ventricular single", [] { return Rhythm().Sinus(20).Add(1, kEarly).Add(0, kLate).Sinus(20); },
         {{19, 21, 30}}},
        {"ventricular couplet",
         [] { return Rhythm().Sinus(20).Add(1, kEarly, 2).Add(0, kLate).Sinus(20); }, {{20, 21, 31}}},
        {"ventricular triplet",
         [] { return Rhythm().Sinus(20).Add(1, kEarly, 3).Add(0, kLate).Sinus(20); }, {{20, 22, 32}}},
        {"fast run of 8: run, then tachycardia from the fifth beat",
         [] { return Rhythm().Sinus(20).Add(1, kEarly, 8).Add(0, kLate).Sinus(20); },
         {{20, 23, 32}, {19, 27, 35}}},
        {"slow run of 8 stays a run", [] { return Rhythm().Sinus(20).Add(1, 170, 8).Add(0, kLate).Sinus(20); },
         {{20, 27, 32}}},
        {"ventricular bigeminy for 20 beats replaces its singles",
         [] {
             Rhythm r;
             r.Sinus(20);
             // Ten pairs of early and late beats take the indices 20 to 39, which is the range of
             // the single event expected.
             for (int k = 0; k < 10; ++k)
                 r.Add(1, kEarly).Add(0, kLate);
             return r.Sinus(20);
         },
         {{20, 39, 33}}},
        {"ventricular trigeminy",
         [] {
             Rhythm r;
             r.Sinus(20);
             // Five groups of three beats take the indices 20 to 34; the third beat of each group
             // is what separates this from bigeminy.
             for (int k = 0; k < 5; ++k)
                 r.Add(1, kEarly).Add(0, kLate).Add(0, kSinus);
             return r.Sinus(20);
         },
         {{20, 34, 34}}},
        {"supraventricular single, pair and tachycardia",
         [] {
             // The single is beat 20, the pair 41 and 42, and the four-beat run 63 to 66, each
             // separated by 20 sinus beats so that no event can merge with the next.
             return Rhythm()
                 .Sinus(20)
                 .Add(2, kEarly)
                 .Sinus(20)
                 .Add(2, kEarly, 2)
                 .Sinus(20)
                 .Add(2, kEarly, 4)
                 .Sinus(20);
         },
         {{19, 21, 20}, {41, 42, 21}, {63, 66, 24}}},
        {"supraventricular bigeminy replaces its singles",
         [] {
             Rhythm r;
             r.Sinus(20);
             // Six pairs take the indices 20 to 31. Both beats of a pair belong to the episode, so
             // it ends on the normal beat 31.
             for (int k = 0; k < 6; ++k)
                 r.Add(2, kEarly).Add(0, kLate);
             return r.Sinus(20);
         },
         {{20, 31, 22}}},
        {"tachycardia and bradycardia episodes of 8 beats and more",
         [] { return Rhythm().Sinus(20).Add(0, 110, 12).Sinus(20).Add(0, 320, 10).Sinus(20); },
         {{20, 31, 40}, {52, 61, 41}}},
        {"seven fast beats are not yet an episode", [] { return Rhythm().Sinus(20).Add(0, 110, 7).Sinus(20); },
         {}},
        {"ventricular beat at the end of the list", [] { return Rhythm().Sinus(20).Add(1, kEarly); },
         {{19, 20, 30}}},
        {"couplet at the end of the list", [] { return Rhythm().Sinus(20).Add(1, kEarly, 2); }, {{20, 21, 31}}},
        {"the first beat never gives an event", [] { return Rhythm().Add(0, 900).Add(0, 900).Sinus(20); },
         {{0, 1, 5}}},
    };
    for (const Case& c : cases) {
        const Rhythm r = c.make();
        const RhythmResult res = RhythmAnalyse(r);
        bool same = res.events.size() == c.expected.size();
        // The size comparison above comes first and guards the loop: with lists of different
        // length no element is read.
        for (std::size_t k = 0; same && k < c.expected.size(); ++k)
            same = res.events[k].begin == c.expected[k].begin && res.events[k].end == c.expected[k].end &&
                   res.events[k].code == c.expected[k].code;
        EXPECT_TRUE(same) << c.name << ": got " << Show(res.events) << " expected " << Show(c.expected);
    }
}

// A window over 8 intervals needs 9 beats, because the interval of its first beat lies before the
// window and is not counted.
TEST(RhythmEvents, HeartRateWindowsNeedOneBeatMoreThanRRNum)
{
    Rhythm r;
    r.Sinus(8);
    RhythmResult res = RhythmAnalyse(r);
    // With n = 8 the window records start at index 8, and all of them must still hold the marker.
    for (const SRhythmEvent& w : std::vector<SRhythmEvent>(res.records.begin() + 8, res.records.end()))
        EXPECT_EQ(w.code, -7) << "no window fits in RRNum beats";

    r.Add(0, 210);
    res = RhythmAnalyse(r);
    // Now n = 9, so index 9 is the window of beat 0. Its mean takes the intervals of beats 1 to 8,
    // seven of 200 and one of 210: 1610 / 8 gives 201 in integer division.
    const SRhythmEvent& w = res.records[9];
    EXPECT_EQ(w.begin, 0);
    EXPECT_EQ(w.end, 8);
    EXPECT_EQ(w.code, 7);
    EXPECT_EQ(w.word3, (7 * kSinus + 210) / 8);
    EXPECT_EQ(res.records[10].code, -7);

    // A ventricular beat or an RR outside 0.2 s .. 4 s makes the window unusable.
    Rhythm v;
    // The ventricular beat gets index 5, the late beat 6 and the 1001-sample interval, just above
    // 4 s, index 17.
    v.Sinus(5).Add(1, kEarly).Add(0, kLate).Sinus(10).Add(0, 1001).Sinus(10);
    res = RhythmAnalyse(v);
    const int n = v.N();
    // Reads the mean interval of the window that starts at beat i; -1 marks an unusable window.
    const auto window = [&](int i) { return res.records[static_cast<std::size_t>(n + i)].word3; };
    EXPECT_EQ(window(0), -1);
    EXPECT_EQ(window(5), -1);
    // Window 6 covers beats 6 to 14. The late interval of beat 6 ends at the window's first beat
    // and is left out, so the mean is exactly 200.
    EXPECT_EQ(window(6), kSinus);
    EXPECT_EQ(window(8), kSinus);
    // Windows 9 to 16 contain the long interval of beat 17. Window 17 starts at that beat and is
    // usable again, as its first interval is not counted.
    EXPECT_EQ(window(9), -1);
    EXPECT_EQ(window(16), -1);
    EXPECT_EQ(window(17), kSinus);
}

// The list holds a 3.6 s pause that valid input reports as one event, as the call with the clamped
// limit shows. The zeros therefore come from the rejected argument and not from an uneventful
// list.
TEST(RhythmEvents, BadInputGivesNoEvents)
{
    Rhythm r;
    r.Sinus(20).Add(0, 900).Sinus(20);
    std::vector<SRhythmEvent> out(static_cast<std::size_t>(2 * r.N()));
    EXPECT_EQ(rhymthout(out.data(), r.beats.data(), 0, SEventLmt{}, 0), 0);
    EXPECT_EQ(rhymthout(out.data(), r.beats.data(), -5, SEventLmt{}, 0), 0);
    EXPECT_EQ(rhymthout(nullptr, r.beats.data(), r.N(), SEventLmt{}, 0), 0);
    SEventLmt zero;
    zero.T[kLmtFastHR] = 0;
    EXPECT_EQ(rhymthout(out.data(), r.beats.data(), r.N(), zero, 0), 0);
    Rhythm noRate = r;
    // A single beat without a sampling rate is enough to reject the whole list.
    noRate.beats[7].rate = 0;
    EXPECT_EQ(rhymthout(out.data(), noRate.beats.data(), noRate.N(), SEventLmt{}, 0), 0);
    SEventLmt big;
    big.T[kLmtRRNum] = 40;  // clamped to the 12-beat history
    EXPECT_EQ(rhymthout(out.data(), r.beats.data(), r.N(), big, 0), 1);

    // The words start at 1 so that the test can tell cleared output from output left untouched.
    uint32_t words[2] = {1, 1};
    SRhythmBeat b;
    b.rate = 0;
    EXPECT_EQ(Mycodeout(words, b, SEventLmt{}, 1, 0), 0);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 0u);

    SAfControl control;
    control.beats = 0;
    // The event count goes in through the control block; with no beats to examine it comes back
    // unchanged.
    control.events = 3;
    EXPECT_EQ(Az_AFdetect(out.data(), r.beats.data(), &control), 3);
}

// Feeds Mycodeout one beat at a time. A single is known only once the following beat has arrived,
// so the call with the ventricular beat returns 0 and the call with the normal beat after it
// returns 1.
TEST(RhythmEvents, PatternWordsOfOneBeat)
{
    char version = 0;
    EXPECT_EQ(GetRyhmVersion(&version), 1);
    EXPECT_EQ(version, '#');

    // The reset call clears the list marks a previous list left behind.
    EXPECT_EQ(rhymthout(nullptr, nullptr, 0, SEventLmt{}, 1), 0);
    uint32_t words[2] = {};
    SRhythmBeat b;
    b.rate = kRhythmRate;
    b.rr = b.rr2 = kSinus;
    EXPECT_EQ(Mycodeout(words, b, SEventLmt{}, 0, 0), 0);
    EXPECT_EQ(Mycodeout(words, b, SEventLmt{}, 1, 0), 0);
    b.type = 1;
    b.rr = kEarly;
    EXPECT_EQ(Mycodeout(words, b, SEventLmt{}, 1, 0), 0);
    b.type = 0;
    b.rr = kLate;
    EXPECT_EQ(Mycodeout(words, b, SEventLmt{}, 1, 0), 1);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], kSecondVSingle);
    // A positive word 3 with word 8 below the arrest limit keeps only the ventricular single.
    b.type = 2;
    b.rr = kEarly;
    // The supraventricular beat would be reported by the next call, but that call carries word3 =
    // 1 and must return 0.
    EXPECT_EQ(Mycodeout(words, b, SEventLmt{}, 1, 0), 0);
    b.type = 0;
    b.rr = kLate;
    b.word3 = 1;
    EXPECT_EQ(Mycodeout(words, b, SEventLmt{}, 1, 0), 0);
    EXPECT_EQ(words[1], 0u);
}

// Covers calls that bring no new beat (newBeat = 0): they repeat the result of the newest beat
// and, in spare mode, also serve as the clock for a running pause.
TEST(RhythmEvents, UpdatesRepeatTheRememberedResultAndPauseTiming)
{
    EXPECT_EQ(rhymthout(nullptr, nullptr, 0, SEventLmt{}, 1), 0);
    uint32_t words[2] = {};
    auto beat = [](int32_t type, int32_t rr, int32_t newBeat = 1, int32_t word3 = 0) {
        SRhythmBeat b;
        b.type = type;
        b.rr = b.rr2 = rr;
        b.rate = kRhythmRate;
        b.newBeat = newBeat;
        b.word3 = word3;
        return b;
    };
    Mycodeout(words, beat(0, kSinus), SEventLmt{}, 0, 0);
    // After two normal beats come three ventricular and normal pairs, and the last normal beat
    // must report bigeminy.
    for (int32_t type : {0, 0, 1, 0, 1, 0, 1, 0})
        Mycodeout(words, beat(type, type ? kEarly : kLate), SEventLmt{}, 1, 0);
    EXPECT_EQ(words[0], kFirstVBigeminy);
    // An update of the newest beat reports the remembered bigeminy again.
    EXPECT_EQ(Mycodeout(words, beat(0, kLate, 0), SEventLmt{}, 1, 0), 1);
    EXPECT_EQ(words[0], kFirstVBigeminy);
    // The next new beat breaks the pattern, and its updates report nothing.
    Mycodeout(words, beat(0, kSinus), SEventLmt{}, 1, 0);
    EXPECT_EQ(words[0], 0u);
    Mycodeout(words, beat(0, kSinus, 0), SEventLmt{}, 1, 0);
    EXPECT_EQ(words[0], 0u);

    // Spare mode: a pause started at a beat with word 3 = 1 is reported once after more than
    // 4 s of calls without a beat, and the next beat reports the pause start.
    Mycodeout(words, beat(0, kSinus, 1, 1), SEventLmt{}, 1, 1);
    int longReports = 0;
    int firstLong = -1;
    // One call stands for one sample: 4 x 250 = 1000 calls make exactly 4 s, so the report is due
    // at call 1001. The remaining calls up to 1010 show that it is not repeated.
    for (int k = 1; k <= 4 * kRhythmRate + 10; ++k) {
        Mycodeout(words, beat(0, kSinus, 0), SEventLmt{}, 1, 1);
        if (words[1] == kSecondPauseLong) {
            ++longReports;
            if (firstLong < 0)
                firstLong = k;
        }
    }
    EXPECT_EQ(longReports, 1);
    EXPECT_EQ(firstLong, 4 * kRhythmRate + 1);
    EXPECT_EQ(Mycodeout(words, beat(0, 1100), SEventLmt{}, 1, 1), 1);
    EXPECT_EQ(words[1], kSecondPauseStart);
    Mycodeout(words, beat(0, kSinus), SEventLmt{}, 1, 1);
    EXPECT_EQ(words[1], 0u);
}

// Looks the functions up by unmangled name, which works only while they are exported with C
// linkage.
TEST(RhythmEvents, ExportedUnderPlainNames)
{
    // readlink writes no terminating zero; the zeroed buffer and the byte held back from it supply
    // one.
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // Expects the library beside the test executable and loads it by its path, so the result does
    // not depend on the loader's search path.
    const auto library = std::filesystem::path(self).parent_path() / "libVelmoraZip.so";
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    for (const char* name : {"rhymthout", "Mycodeout", "GetRyhmVersion", "Az_AFdetect"})
        EXPECT_NE(::dlsym(handle, name), nullptr) << name;
    ::dlclose(handle);
}

// Irregularly irregular RR (0.44 .. 1.16 s, uniform) among sinus rhythm.
Rhythm WithAf(int sinusBefore, double afSeconds, int sinusAfter, int ventricularEvery = 0, unsigned seed = 7)
{
    // The fixed seed keeps a list repeatable with the same standard library. The number of
    // irregular beats follows from their random lengths, about 375 for 300 s at a mean of 0.8 s,
    // so callers derive beat positions from N().
    Rhythm r;
    r.Sinus(sinusBefore);
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int32_t> rr(110, 290);
    double t = 0;
    int k = 0;
    while (t < afSeconds) {
        const int32_t v = rr(gen);
        // The counter advances only when ventricular beats are wanted; every ventricularEvery-th
        // beat then changes its type but keeps its random interval.
        const bool ventricular = ventricularEvery > 0 && ++k % ventricularEvery == 0;
        r.Add(ventricular ? 1 : 0, v);
        t += v / static_cast<double>(kRhythmRate);
    }
    return r.Sinus(sinusAfter);
}

TEST(AtrialFibrillation, FiveMinutesAmongSinusGiveOneEpisode)
{
    const Rhythm r = WithAf(300, 300.0, 300);
    const int afBegin = 300;
    // The last irregular beat lies just before the 300 closing sinus beats, at N - 300 - 1.
    const int afEnd = r.N() - 301;
    const RhythmResult res = RhythmAnalyse(r);
    std::vector<SRhythmEvent> af;
    for (const SRhythmEvent& e : res.events)
        if (e.code == 25)
            af.push_back(e);
    ASSERT_EQ(af.size(), 1u) << Show(res.events);
    std::printf("AF %d..%d, episode %s\n", afBegin, afEnd, Show(af).c_str());
    // The entropy window covers 127 beats: the episode edges lie within half of it from the true edges.
    EXPECT_NEAR(af[0].begin, afBegin, 64) << Show(af);
    EXPECT_NEAR(af[0].end, afEnd, 64) << Show(af);
    EXPECT_LT(af[0].begin, af[0].end);
    // Random intervals may also form rate episodes by chance, so codes 40, 41 and 6 are tolerated;
    // a ventricular or supraventricular event would be wrong, as every beat is normal.
    for (const SRhythmEvent& e : res.events)
        EXPECT_TRUE(e.code == 25 || e.code == 40 || e.code == 41 || e.code == 6) << Show({e});
}

TEST(AtrialFibrillation, EpisodesWithinAMinuteAreJoined)
{
    struct Row {
        int sinusBetween;  // beats of 0.8 s
        std::size_t episodes;
    };
    // 40 sinus beats last 32 s, less than a minute, so the two episodes become one. 400 beats last
    // 320 s and keep them apart.
    for (const Row& row : {Row{40, 1}, Row{400, 2}}) {
        Rhythm r = WithAf(300, 240.0, 0, 0, 5);
        const Rhythm second = WithAf(row.sinusBetween, 240.0, 300, 0, 9);
        r.beats.insert(r.beats.end(), second.beats.begin(), second.beats.end());
        std::vector<SRhythmEvent> af;
        // The loop's reference binds to a member of the temporary result, which keeps the whole
        // result alive until the loop ends.
        for (const SRhythmEvent& e : RhythmAnalyse(r).events)
            if (e.code == 25)
                af.push_back(e);
        EXPECT_EQ(af.size(), row.episodes) << row.sinusBetween << ": " << Show(af);
    }
}

// The episode starts at the first irregular interval, not at a lone pause a few beats before
// it, which the irregularity window of the first AF beats also holds.
TEST(AtrialFibrillation, EpisodeStartsAtTheFirstIrregularInterval)
{
    struct Row {
        const char* name;
        std::function<void(Rhythm&)> before;  // what the sinus rhythm holds just before the AF
    };
    // The pause of 400 samples (1.6 s) stays below the 2.0 s limit for a long RR. In the second
    // row it is beat 300 and the fibrillation starts at 305; in the third row it starts at 303.
    const Row rows[] = {
        {"steady sinus", [](Rhythm& r) { r.Sinus(5); }},
        {"a pause 5 beats before", [](Rhythm& r) { r.Add(0, 2 * kSinus).Sinus(4); }},
        {"a pause 3 beats before", [](Rhythm& r) { r.Add(0, 2 * kSinus).Sinus(2); }},
    };
    for (const Row& row : rows) {
        Rhythm r;
        r.Sinus(300);
        row.before(r);
        const int afBegin = r.N();
        // No leading sinus beats here, so the first appended beat already carries an irregular
        // interval and afBegin is its index.
        const Rhythm af = WithAf(0, 120.0, 300);
        r.beats.insert(r.beats.end(), af.beats.begin(), af.beats.end());
        std::vector<SRhythmEvent> episodes;
        for (const SRhythmEvent& e : RhythmAnalyse(r).events)
            if (e.code == 25)
                episodes.push_back(e);
        ASSERT_EQ(episodes.size(), 1u) << row.name << ": " << Show(episodes);
        std::printf("%s: AF from beat %d, episode %s\n", row.name, afBegin, Show(episodes).c_str());
        // The first AF interval ends at beat afBegin: the fibrillation began by the beat before it.
        EXPECT_GE(episodes[0].begin, afBegin - 1) << row.name;
        EXPECT_LE(episodes[0].begin, afBegin + 1) << row.name;
    }
}

// Requires that no event of any kind is found, from a single beat up to a list far longer than the
// entropy window.
TEST(AtrialFibrillation, RegularAndShortListsGiveNone)
{
    for (int n : {1, 2, 3, 100, 300, 2000}) {
        Rhythm r;
        r.Sinus(n);
        EXPECT_TRUE(RhythmAnalyse(r).events.empty()) << n;
    }
}

TEST(AtrialFibrillation, HistogramOfTheFirstBeats)
{
    // 140 beats: too few for an entropy decision, so only the RR histogram of the first 190 beats
    // can decide; more than 10 % ventricular beats keep it negative.
    struct Row {
        int ventricularEvery;
        bool af;
    };
    // Every 20th beat makes 5 % ventricular beats, which still allows an episode; every 5th makes
    // 20 %, above the 10 % limit.
    for (const Row& row : {Row{0, true}, Row{20, true}, Row{5, false}}) {
        Rhythm r = WithAf(0, 118.0, 0, row.ventricularEvery, 11);
        // 118 s at a mean of 0.8 s give roughly 147 beats, which are cut to the length this test
        // needs.
        r.beats.resize(140);
        const RhythmResult res = RhythmAnalyse(r);
        int episodes = 0;
        for (const SRhythmEvent& e : res.events)
            episodes += e.code == 25;
        EXPECT_EQ(episodes > 0, row.af) << row.ventricularEvery << ": " << Show(res.events);
        if (row.af && episodes > 0) {
            EXPECT_EQ(episodes, 1);
        }
    }
    // Low sensitivity needs more spread than the narrow irregularity gives.
    Rhythm narrow;
    std::mt19937 gen(3);
    // Intervals of 0.74 to 1.02 s, a spread of 70 samples against 180 in WithAf. The same list is
    // analysed twice, so only the sensitivity can account for the different outcome.
    std::uniform_int_distribution<int32_t> rr(185, 255);
    for (int k = 0; k < 140; ++k)
        narrow.Add(0, rr(gen));
    SEventLmt low;
    low.T[kLmtAFSensitive] = 0;
    SEventLmt high;
    high.T[kLmtAFSensitive] = 2;
    EXPECT_TRUE(RhythmAnalyse(narrow, low).events.empty());
    EXPECT_FALSE(RhythmAnalyse(narrow, high).events.empty());
}

} // namespace

namespace {

// Intervals far beyond any real one (a corrupt beat list) are taken as they are and held in
// range: no episode, no overflow.
TEST(AtrialFibrillation, ExtremeIntervalsGiveNoEpisode)
{
    std::vector<SRhythmBeat> beats(400);
    for (std::size_t k = 0; k < beats.size(); ++k) {
        beats[k].rate = 200;
        // Even beats get the smallest and odd beats the largest 32-bit value. The difference
        // between neighbours is 4294967295, which does not fit in 32 bits.
        beats[k].rr = beats[k].rr2 = k % 2 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    }
    std::vector<SRhythmEvent> events(beats.size());
    SAfControl control;
    control.beats = static_cast<int32_t>(beats.size());
    EXPECT_EQ(Az_AFdetect(events.data(), beats.data(), &control), 0);
}

}  // namespace
