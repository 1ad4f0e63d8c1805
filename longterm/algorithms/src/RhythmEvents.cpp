// Rhythm events from the classified beat list: a 12-beat history, two pattern sets per beat
// and a small event list whose episodes (runs, bigeminy, tachycardias ...) grow while the
// pattern goes on. Atrial fibrillation episodes are appended by Az_AFdetect at the end.
#include <VelmoraZip/RhythmEvents.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace {

// Turns classified beats into rhythm events by matching the types and RR intervals of the newest
// beats against fixed patterns. rhymthout walks a whole list and hands each beat to Mycodeout,
// which updates the history in g, lets FirstSet look for episodes and SecondSet for short
// patterns, and returns both results as bit words. rhymthout then turns those bits into index
// ranges in an EventList. Mycodeout can also be called directly, with pause timing in its spare
// mode. Both entries share the one g, so beats must arrive in time order and two streams must not
// be mixed.
constexpr int kRhythmEventsHistory = 12;

struct PatternState {
    std::array<SRhythmBeat, kRhythmEventsHistory> history{};  // newest first
    int held = 0;                                 // entries that hold a beat
    uint32_t first = 0;
    uint32_t second = 0;
    // The episode bit found at the last new beat, repeated by FirstSet on calls that bring no new
    // beat.
    uint32_t remembered = 0;
    int32_t meanRR = 0;  // reference RR m
    bool firstMark = false;
    // Set by rhymthout for the final beat. Patterns normally confirmed by the beat after them are
    // then accepted with the newest beat as their end.
    bool lastMark = false;
    bool started = false;
    // Pause timing (spare mode).
    bool pauseCounting = false;
    bool pauseLongGiven = false;
    int64_t pauseCount = 0;
};

PatternState g;

// Leaves the marks, the started flag and the pause timing as they are; rhymthout resets those
// itself.
void ClearPattern()
{
    g.history = {};
    g.held = 0;
    g.first = 0;
    g.second = 0;
    g.remembered = 0;
    g.meanRR = 0;
}

struct Limits {
    int32_t rate = 0;
    int32_t fastRR = 0;
    int32_t slowRR = 0;
    int32_t vtRR = 0;
    float longRR = 0.0f;
    int32_t arrest = 0;
    int vtBeats = 0;  // T8
    int rrNum = 0;    // clamped to 0..12
};

// Converts the limits from beats per minute and seconds into samples. It returns false for a rate
// or heart rate limit of zero or below, which also keeps the divisions below valid.
bool MakeLimits(const SEventLmt& t, int32_t rate, Limits* l)
{
    if (rate <= 0 || t.T[kLmtFastHR] <= 0 || t.T[kLmtSlowHR] <= 0 || t.T[kLmtVTHR] <= 0)
        return false;
    l->rate = rate;
    // A higher heart rate gives a shorter RR: at 250 Hz, a limit of 100 per minute becomes 60 *
    // 250 / 100 = 150 samples.
    l->fastRR = static_cast<int32_t>(60LL * rate / t.T[kLmtFastHR]);
    l->slowRR = static_cast<int32_t>(60LL * rate / t.T[kLmtSlowHR]);
    l->vtRR = static_cast<int32_t>(60LL * rate / t.T[kLmtVTHR]);
    l->longRR = static_cast<float>(rate) * SEventLmt::BitsFloat(t.T[kLmtLongRRPeriod]);
    const float arrest = static_cast<float>(rate) * SEventLmt::BitsFloat(t.T[kLmtArrest]);
    // A limit beyond the int range (or not a number) means "never".
    l->arrest = (arrest >= 2147483520.0f || arrest != arrest) ? INT32_MAX : static_cast<int32_t>(arrest);
    l->vtBeats = t.T[kLmtVtBeats];
    l->rrNum = std::clamp(t.T[kLmtRRNum], 0, kRhythmEventsHistory);
    return true;
}

int T(int k) { return g.history[static_cast<std::size_t>(k)].type; }
int32_t RR(int k) { return g.history[static_cast<std::size_t>(k)].rr; }

// Types of history entries given by index must all equal v.
bool All(std::initializer_list<int> idx, int v)
{
    for (int k : idx)
        if (T(k) != v)
            return false;
    return true;
}

bool Bigeminy(int v)
{
    // Normal and type v beats alternate over seven entries with a normal beat newest, so the test
    // matches on every second beat of a steady bigeminy.
    if (All({1, 3, 5}, v) && All({0, 2, 4, 6}, 0))
        return true;
    // At the end of the list no normal beat can follow, so the pattern may also end on the type v
    // beat itself.
    if (g.lastMark) {
        if (v == 1)
            return All({0, 2, 4}, v) && All({1, 3, 5}, 0);
        return All({0, 2, 4}, v) && All({1, 3, 5, 6}, 0);
    }
    return false;
}

bool Trigeminy(int v)
{
    // Three type v beats, each with two normal beats before it and two after it; the last-beat
    // forms below accept the pattern one or two beats earlier in its cycle.
    if (All({2, 5, 8}, v) && All({0, 1, 3, 4, 6, 7, 9}, 0))
        return true;
    if (g.lastMark) {
        if (All({1, 4, 7}, v) && All({0, 2, 3, 5, 6, 8, 9}, 0))
            return true;
        if (All({0, 3, 6}, v) && All({1, 2, 4, 5, 7, 8}, 0))
            return true;
    }
    return false;
}

// Bradycardia (slow) or tachycardia (!slow) over the newest RRNum entries, all normal.
bool RateEpisode(const Limits& l, bool slow)
{
    // Without this check, history slots that have not yet received a beat would be judged as if
    // they were beats.
    if (g.held < l.rrNum)  // fewer beats than an episode needs (start of a list)
        return false;
    for (int k = 0; k < l.rrNum; ++k) {
        if (T(k) != 0)
            return false;
        // A slow episode needs each RR to reach both limits, so the slow test still excludes fast
        // beats if the two limits are set crosswise.
        if (slow ? (RR(k) < l.slowRR || RR(k) < l.fastRR) : RR(k) > l.fastRR)
            return false;
    }
    return true;
}

// Returns the pause bit plus at most one episode bit; the order of the tests decides which episode
// wins.
uint32_t FirstSet(const Limits& l, bool newBeat)
{
    uint32_t r = 0;
    const int32_t rr0 = RR(0);
    if (rr0 > l.arrest && T(0) == 0 && T(1) == 0)
        r |= kFirstPause;
    if (g.firstMark) {
        g.remembered = 0;
        return r;
    }
    if (newBeat) {
        g.remembered = 0;
        const int v = std::min(l.vtBeats, 9);
        // A beat limit above 9 switches this test off, since v is capped at 9 and then falls short
        // of it.
        if (v >= 1 && RR(0) != 0 && RR(1) != 0 && v >= l.vtBeats) {
            bool allV = true;
            int64_t sum = 0;
            for (int k = 0; k < v; ++k) {
                allV = allV && T(k) == 1;
                sum += RR(k);
            }
            // Compares the mean RR without dividing: with vtRR 150 and three beats, the RR sum
            // must stay below 450 samples.
            if (allV && sum < static_cast<int64_t>(l.vtRR) * v)
                return r | kFirstVTachycardia;
        }
        if (g.meanRR != 0 && All({0, 1, 2}, 2))
            return r | kFirstSvTachycardia;
    } else if (g.remembered != 0) {
        return r | g.remembered;
    }
    if (Bigeminy(1)) {
        g.remembered = kFirstVBigeminy;
        return r | kFirstVBigeminy;
    }
    if (Trigeminy(1)) {
        g.remembered = kFirstVTrigeminy;
        return r | kFirstVTrigeminy;
    }
    // The type 2 patterns are not remembered; a call without a new beat finds them again in the
    // unchanged history.
    if (Bigeminy(2))
        return r | kFirstSvBigeminy;
    if (Trigeminy(2))
        return r | kFirstSvTrigeminy;
    if (RateEpisode(l, true)) {
        g.remembered = kFirstBradycardia;
        return r | kFirstBradycardia;
    }
    if (RateEpisode(l, false)) {
        g.remembered = kFirstTachycardia;
        return r | kFirstTachycardia;
    }
    return r;
}

uint32_t SecondSet(const Limits& l, uint32_t first)
{
    const int32_t rr0 = RR(0);
    const int32_t m = g.meanRR;
    bool run = false, pair = false, ronT = false, vSingle = false;
    if (!(first & kFirstVTachycardia)) {
        run = All({0, 1, 2}, 1);
        // A pair is confirmed one beat late, because a third type 1 beat would make it a run; the
        // last beat of a list need not wait.
        pair = (All({1, 2}, 1) && T(0) != 1 && T(3) != 1) || (g.lastMark && All({0, 1}, 1) && T(2) != 1);
        // An early type 1 beat followed by a long gap. At 250 Hz with m = 200, an RR of 70 and
        // then one of 260 qualify: 70 is below 0.39 * 200 = 78 and 260 is above 200 + 50.
        ronT = m > static_cast<int32_t>(0.6 * l.rate) && T(1) == 1 && RR(1) <= 0.39 * m &&
               rr0 > m + m / 4 && rr0 < l.arrest;
        vSingle = (T(1) == 1 && T(0) != 1 && T(2) != 1) || (g.lastMark && T(0) == 1 && T(1) != 1);
    }
    const SRhythmBeat& newest = g.history[0];
    // While this condition holds, everything except a single type 1 beat is held back.
    if (newest.word3 > 0 && newest.rr2 < l.arrest)
        return vSingle ? kSecondVSingle : 0;
    if (run)
        return kSecondVRun;
    if (pair)
        return kSecondVPair;
    if (ronT)
        return kSecondRonT;
    uint32_t r = vSingle ? kSecondVSingle : 0;
    if (first & kFirstSvTachycardia)
        return r;
    const bool svPair = (All({1, 2}, 2) && T(0) != 2 && T(3) != 2) || (g.lastMark && All({0, 1}, 2) && T(2) != 2);
    // On the last beat, types 2, 2, 1 satisfy both the pair and the single type 1 test; the single
    // then takes precedence.
    if (svPair && !vSingle)
        return kSecondSvPair;
    const bool svSingle = (T(1) == 2 && T(0) != 2 && T(2) != 2) || (g.lastMark && T(0) == 2 && T(1) != 2);
    if (svSingle)
        r |= kSecondSvSingle;
    // A long RR reaches up to the arrest limit itself; only above it the gap is a pause.
    if (static_cast<float>(rr0) >= l.longRR && rr0 <= l.arrest && T(0) == 0 && T(1) == 0)
        r |= kSecondLongRR;
    return r;
}

// Pause timing of the spare mode: 0x8000 once a started pause has lasted more than 4 s without a
// new beat, 0x4000 at the next new beat when the count exceeds 0.3 s plus word 5.
bool PauseTiming(const SRhythmBeat& beat, int32_t rate, uint32_t* second)
{
    // Time is counted in calls and compared with multiples of the rate, so spare mode expects one
    // call per sample. The cap stops the count from growing during an endless pause.
    if (g.pauseCounting)
        g.pauseCount = std::min<int64_t>(g.pauseCount + 1, 8LL * rate);
    else if (beat.word3 == 1) {
        g.pauseCounting = true;
        g.pauseLongGiven = false;
        g.pauseCount = 0;
        return false;
    }
    if (!g.pauseCounting)
        return false;
    // At 250 Hz this fires on count 1001, and the flag keeps it to once per pause.
    if (beat.newBeat == 0 && g.pauseCount > 4LL * rate && !g.pauseLongGiven) {
        g.pauseLongGiven = true;
        *second = kSecondPauseLong;
        return true;
    }
    if (beat.newBeat == 1) {
        g.pauseCounting = false;
        // At 250 Hz the count must exceed 75 plus word5; a shorter pause ends without a report.
        if (g.pauseCount > static_cast<int64_t>(0.3 * rate) + beat.word5) {
            *second = kSecondPauseStart;
            return true;
        }
    }
    return false;
}

// Event list with capacity; mergeable events extend the newest of their code that reaches them.
struct EventList {
    SRhythmEvent* out;
    int capacity;
    int count = 0;

    void Add(int32_t begin, int32_t end, int32_t code, bool merges)
    {
        begin = std::max(begin, 0);
        if (merges) {
            // In a steady bigeminy, beat 6 adds the range 1 to 6; beat 8 asks for 3 to 8, finds
            // the old end 6 at or after 3 and stretches the event to 1 to 8.
            for (int k = count - 1; k >= 0 && k >= count - 5; --k) {
                if (out[k].code == code && out[k].end >= begin) {
                    out[k].end = end;
                    return;
                }
            }
        }
        // A full list drops new events, while merging above still works.
        if (count >= capacity)
            return;
        SRhythmEvent& e = out[count++];
        e.begin = begin;
        e.end = end;
        e.code = code;
    }

    // Removes every event of `code` among the ten newest records (order kept).
    void RemoveRecent(int32_t code)
    {
        const int from = std::max(count - 10, 0);
        int w = from;
        for (int k = from; k < count; ++k)
            if (out[k].code != code)
                out[w++] = out[k];
        count = w;
    }
};

// Writes the mean RR of rrNum successive intervals starting at beat i, or -1 if a beat is not
// normal or an RR lies outside 0.2 to 4 s.
void HeartRateWindow(SRhythmEvent* out, const SRhythmBeat* beats, int n, int i, int rrNum, int32_t rate0)
{
    if (rrNum < 1 || i + rrNum >= n)
        return;
    // Windows are stored from index n upward, behind the event list's n records, so out must have
    // room for both.
    SRhythmEvent& w = out[n + i];
    w.begin = i;
    w.end = i + rrNum;
    w.code = kRhythmHrWindow;
    const int64_t lo = rate0 / 5;
    const int64_t hi = 4LL * rate0;
    int64_t sum = 0;
    bool usable = true;
    for (int k = i; k <= i + rrNum && usable; ++k) {
        // A window has rrNum + 1 beats but rrNum intervals: the first beat's RR lies before the
        // window and is left out of the sum.
        usable = beats[k].type == 0;
        if (k > i) {
            usable = usable && beats[k].rr >= lo && beats[k].rr <= hi;
            sum += beats[k].rr;
        }
    }
    const int64_t mean = usable ? sum / rrNum : -1;
    w.word3 = (usable && mean >= lo && mean <= hi) ? static_cast<int32_t>(mean) : -1;
}

} // namespace

extern "C" {

int GetRyhmVersion(char* version)
{
    if (version)
        *version = '#';
    return 1;
}

// Returns 1 when a bit is set in either word. Refused limits give zero words and leave the history
// untouched.
int Mycodeout(uint32_t* words, SRhythmBeat beat, SEventLmt limits, int notFirst, int spare)
{
    uint32_t local[2] = {0, 0};
    uint32_t* w = words ? words : local;
    w[0] = w[1] = 0;
    Limits l;
    if (!MakeLimits(limits, beat.rate, &l))
        return 0;
    if (notFirst == 0 || !g.started) {
        ClearPattern();
        g.started = true;
    }
    if (beat.newBeat == 1) {
        // Copying from the back keeps the overlapping move from overwriting entries still to be
        // shifted; the oldest beat drops out.
        std::copy_backward(g.history.begin(), g.history.end() - 1, g.history.end());
        g.history[0] = beat;
        g.held = std::min(g.held + 1, kRhythmEventsHistory);
        int64_t sum = 0;
        int count = 0;
        for (int k = 1; k <= 5; ++k) {
            if (RR(k) >= beat.rate / 5 && RR(k) <= 4LL * beat.rate) {
                sum += RR(k - 1);
                ++count;
            }
        }
        // A reference of 0 fails both users: the type 2 tachycardia needs it non-zero and the
        // R-on-T test needs it above 0.6 s.
        g.meanRR = count ? static_cast<int32_t>(sum / count) : 0;
    } else {
        // Between beats just these three fields are refreshed; the type and RR stay as they were
        // when the beat arrived.
        g.history[0].word3 = beat.word3;
        g.history[0].newBeat = beat.newBeat;
        g.history[0].rr2 = beat.rr2;
    }
    g.firstMark = notFirst == 0;
    g.first = FirstSet(l, beat.newBeat == 1);
    uint32_t second = 0;
    // A pause report replaces the second set for this call. The first beat gets no second set, as
    // it has no earlier beats to compare with.
    if (!(spare == 1 && PauseTiming(beat, beat.rate, &second)) && !g.firstMark)
        second = SecondSet(l, g.first);
    g.second = second;
    w[0] = g.first;
    w[1] = g.second;
    return (w[0] | w[1]) != 0 ? 1 : 0;
}

int rhymthout(SRhythmEvent* out, const SRhythmBeat* beats, int n, SEventLmt limits, int reset)
{
    ClearPattern();
    g.started = false;
    if (reset == 1) {
        // Clears what ClearPattern leaves, so a new stream of Mycodeout calls starts without marks
        // or a running pause from earlier use.
        g.firstMark = g.lastMark = false;
        g.pauseCounting = g.pauseLongGiven = false;
        g.pauseCount = 0;
        return 0;
    }
    if (!out || !beats || n < 1)
        return 0;
    if (limits.T[kLmtFastHR] <= 0 || limits.T[kLmtSlowHR] <= 0 || limits.T[kLmtVTHR] <= 0)
        return 0;
    // Rates are checked before the loop, so a bad beat late in the list refuses the whole list
    // before anything is written.
    for (int i = 0; i < n; ++i)
        if (beats[i].rate <= 0)
            return 0;

    const int rrNum = std::clamp(limits.T[kLmtRRNum], 0, kRhythmEventsHistory);
    EventList list{out, n};
    for (int i = 0; i < n; ++i) {
        HeartRateWindow(out, beats, n, i, rrNum, beats[0].rate);
        g.firstMark = i == 0;
        g.lastMark = i == n - 1;
        uint32_t words[2] = {0, 0};
        const int found = Mycodeout(words, beats[i], limits, i == 0 ? 0 : 1, 0);
        // The first beat still enters the history but creates no event, since the ranges below
        // reach back to earlier beats.
        if (i == 0 || !found)
            continue;
        const bool last = g.lastMark;
        const int vt = std::min(limits.T[kLmtVtBeats], 9);
        const uint32_t f = words[0];
        if (f & kFirstPause)
            list.Add(i - 1, i, kRhythmPause, false);
        if (f & kFirstVTachycardia)
            list.Add(i - vt, i, kRhythmVTachycardia, true);
        else if (f & kFirstVBigeminy) {
            // The first beats of a bigeminy were listed as singles before the pattern was long
            // enough to recognize; the episode now replaces them.
            list.RemoveRecent(kRhythmVSingle);
            list.Add(i - 5, i, kRhythmVBigeminy, true);
        } else if (f & kFirstVTrigeminy) {
            list.RemoveRecent(kRhythmVSingle);
            list.Add(i - 8, i, kRhythmVTrigeminy, true);
        } else if (f & kFirstSvTachycardia)
            list.Add(i - 2, i, kRhythmSvTachycardia, true);
        else if (f & kFirstSvBigeminy) {
            list.RemoveRecent(kRhythmSvSingle);
            list.Add(i - 5, i, kRhythmSvBigeminy, true);
        } else if (f & kFirstSvTrigeminy) {
            list.RemoveRecent(kRhythmSvSingle);
            list.Add(i - 8, i, kRhythmSvTrigeminy, true);
        } else if (f & kFirstBradycardia)
            list.Add(i - rrNum + 1, i, kRhythmBradycardia, true);
        else if (f & kFirstTachycardia)
            list.Add(i - rrNum + 1, i, kRhythmTachycardia, true);

        const uint32_t s = words[1];
        // While a bigeminy or trigeminy is reported, its own ectopic beats must not be listed
        // again as singles.
        const bool vGroup = f & (kFirstVBigeminy | kFirstVTrigeminy);
        const bool svGroup = f & (kFirstSvBigeminy | kFirstSvTrigeminy);
        if (s & kSecondVRun)
            list.Add(i - 2, i, kRhythmVRun, true);
        else if (s & kSecondVPair)
            list.Add(last ? i - 1 : i - 2, last ? i : i - 1, kRhythmVPair, false);
        else if (s & kSecondRonT)
            list.Add(last ? i - 1 : i - 2, i, kRhythmRonT, false);
        else if ((s & kSecondVSingle) && !vGroup)
            list.Add(last ? i - 1 : i - 2, i, kRhythmVSingle, false);
        else if (s & kSecondSvPair)
            list.Add(last ? i - 1 : i - 2, last ? i : i - 1, kRhythmSvPair, false);
        else if ((s & kSecondSvSingle) && !svGroup)
            list.Add(last ? i - 1 : i - 2, i, kRhythmSvSingle, false);
        else if (s & kSecondLongRR)
            list.Add(i - 1, i, kRhythmLongRR, false);
    }

    // The detector is told how many events out already holds, and its result becomes the result of
    // this call.
    SAfControl control;
    control.sensitivity = limits.T[kLmtAFSensitive];
    control.beats = n;
    control.events = list.count;
    return Az_AFdetect(out, beats, &control);
}

} // extern "C"
