// Rhythm statements: turns the beat sequence of lead II and the atrial findings into the rhythm
// statement list (ectopic runs, bigeminy, pairs, single ectopics, flutter, fibrillation, regular
// and irregular rhythms, sinus rhythm by age and A-V conduction).
//
// The A-V state set by the atrial analysis (2 second-degree block, 3 complete block, 4 atrial
// activity without regular conduction) is kept when the rhythm decision starts: it is cleared once
// per analysis by the driver's reset, before the atrial analysis runs. Clearing it here as well
// would make the second-degree and complete-block statements (84, 242) and the state-4 branch of
// the regular-rhythm rule unreachable.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "Delineation.h"
#include "RhythmStatements.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {
namespace {

// In() fills this once per decision and every rule reads it by const reference. Only the scalars
// are snapshots: b points into the shared state, so marks written through it are seen by later
// rules, even with a const Inputs.
struct Inputs {
    BEATSEQPAR* b = nullptr;  // group of lead II
    int n = 0;                // records
    int rate = 1000;
    int D = 0, Pn = 0, types = 1;
    int HRm = 0;              // from the median RR
    int rrm = 0;              // median RR, samples
    int HR = 0, PR = 0, QRSm = 0, A = 0, F = 0;
};

// Distinct beat shapes of the sequence (1 when every beat is dominant).
int BeatShapeCount(const Inputs& in)
{
    // A record adds one only when no earlier record has its type, so types 1, 2, 1, 3 give 3. The
    // floor of 1 makes an empty sequence look like a single shape.
    int distinct = 0;
    for (int k = 0; k < in.n; ++k) {
        bool seen = false;
        for (int j = 0; j < k && !seen; ++j) {
            seen = in.b[j].type == in.b[k].type;
        }
        distinct += seen ? 0 : 1;
    }
    return std::max(distinct, 1);
}

Inputs In()
{
    RestState& s = State();
    Inputs in;
    in.b = s.beatSeq[0];
    // FindEctopicRun uses the same clamp, so its indexes fit these loops. The lower bound covers a
    // QRS count of 0, the upper one the size of the beat array.
    in.n = std::clamp(s.qrsCount - 1, 0, kBeatSlots);
    // The fallback keeps the divisor in Ms() above zero.
    in.rate = s.settings.rate > 0 ? s.settings.rate : 1000;
    in.D = s.wave.dominantCount;
    in.Pn = s.wave.pn;
    in.types = BeatShapeCount(in);
    in.rrm = s.medianRr > 0 ? s.medianRr : s.global.RrMedian;
    // Integer division truncates: at 1000 Hz a median of 850 samples gives 70. Without a median RR
    // the rate stays 0, which EctopicRuns tests before dividing by it.
    in.HRm = in.rrm > 0 ? 60 * in.rate / in.rrm : 0;
    in.HR = s.global.HeartRate;
    in.PR = s.global.PrInterval;
    in.QRSm = s.wave.qrsDurationCopy;
    in.A = s.wave.atrialCycleMs;
    in.F = s.wave.flutterMs;
    return in;
}

// The product is widened to 64 bits before the division, and the result is truncated to whole
// milliseconds.
int Ms(const Inputs& in, int samples) { return static_cast<int>(static_cast<int64_t>(samples) * 1000 / in.rate); }

// A full list drops the code silently. Repeated codes are accepted here, as rules may append once
// per beat; CleanUpRhythmStatements removes the copies.
void Append(int32_t code)
{
    RestState& s = State();
    if (s.rhythmStatementCount < kRhythmStatementSlots) {
        s.rhythmStatements[s.rhythmStatementCount++] = code;
    }
}

bool Listed(int32_t code)
{
    const RestState& s = State();
    for (int i = 0; i < s.rhythmStatementCount; ++i) {
        if (s.rhythmStatements[i] == code) {
            return true;
        }
    }
    return false;
}

// Entries are zeroed in place, not closed up, so the count and the positions of the other
// statements stay as they are. A later Append can list the same code again.
void Delete(int32_t code)
{
    RestState& s = State();
    for (int i = 0; i < s.rhythmStatementCount; ++i) {
        if (s.rhythmStatements[i] == code) {
            s.rhythmStatements[i] = 0;
        }
    }
}

// Rules set rhythmMark on beats they have explained by a statement. Such beats then drop out of
// the RR spread and PR range, so both can be recomputed for the remaining rhythm.
bool Free(const BEATSEQPAR& r) { return r.type == 1 && r.rhythmMark == 0; }

// RR spread over the dominant free records whose previous record is dominant.
double RrSpread(const Inputs& in)
{
    // An interval that follows a beat of another type is left out, since that beat disturbs it.
    // With no usable interval the spread is 0, which DecideRhythm takes as regular.
    int32_t values[kBeatSlots];
    int n = 0;
    for (int k = 1; k < in.n; ++k) {
        if (Free(in.b[k]) && in.b[k - 1].type == 1) {
            values[n++] = in.b[k].rrBefore;
        }
    }
    return RelativeSpread(values, n);
}

// Range of the non-zero PR of the dominant free records, -1 when there is none.
int PrRange(const Inputs& in, int* minOut = nullptr, int* maxOut = nullptr)
{
    // A PR of 0 counts as missing and never becomes the minimum. The result -1 passes tests such
    // as "range < 71", so a sequence without any PR is handled as one with constant PR.
    int lo = 0, hi = 0;
    bool any = false;
    for (int k = 0; k < in.n; ++k) {
        if (Free(in.b[k]) && in.b[k].prMs != 0) {
            lo = any ? std::min(lo, in.b[k].prMs) : in.b[k].prMs;
            hi = any ? std::max(hi, in.b[k].prMs) : in.b[k].prMs;
            any = true;
        }
    }
    if (minOut) *minOut = lo;
    if (maxOut) *maxOut = hi;
    return any ? hi - lo : -1;
}

bool SameTypes(const Inputs& in, int first, int count)
{
    for (int k = first + 1; k < first + count; ++k) {
        if (in.b[k].type != in.b[first].type) {
            return false;
        }
    }
    return true;
}

int MeanQrsMs(const Inputs& in, int first, int count)
{
    int64_t sum = 0;
    for (int k = first; k < first + count; ++k) {
        sum += in.b[k].qrsDuration;
    }
    return count > 0 ? Ms(in, static_cast<int>(sum / count)) : 0;
}

// A non-zero runMark hides the beats from FindEctopicRun, so a beat claimed by one ectopic rule is
// not reported again by the next. The rules use 1 for runs, 2 for bigeminy, 3 for pairs and
// periods, and 4 for single beats.
void MarkRun(const Inputs& in, int first, int count, int mark)
{
    for (int k = first; k < first + count; ++k) {
        in.b[k].runMark = mark;
    }
}

// A. Runs of three or more ectopic beats.
void EctopicRuns(const Inputs& in)
{
    // r counts the beats after the first, so a run has r + 1 beats. The loop step jumps past the
    // whole run even when it is rejected, which keeps the search moving.
    int from = 0;
    int r = 0;
    for (int start; (start = FindEctopicRun(from, &r)) >= 0; from = start + r + 1) {
        if (r < 2) {
            continue;
        }
        // A run larger than nine tenths of D is not taken as a run: with D = 10, nine beats pass
        // and ten are skipped.
        if (10 * (r + 1) > 9 * in.D) {
            continue;
        }
        // Only the r intervals inside the run are averaged; the one after its last beat is
        // excluded.
        int64_t sum = 0;
        for (int k = start; k < start + r; ++k) {
            sum += in.b[k].rrAfter;
        }
        const int64_t mean = sum / r;
        // The run must be clearly faster than the basic rhythm. At 1000 Hz and HRm 60 the limit is
        // 833 samples, five sixths of the 1000-sample median. Slower runs stay unmarked and are
        // left for PairsAndPeriods.
        if (in.HRm <= 0 || mean > 50LL * in.rate / in.HRm) {
            continue;
        }
        if (!SameTypes(in, start, r + 1)) {
            // This test is a mean interval below 600 ms, written without division; the QRS width
            // then selects between the two fast codes.
            Append(163);
        } else if (mean * 100 < static_cast<int64_t>(in.rate) * 60) {
            Append(MeanQrsMs(in, start, r + 1) > 120 ? 166 : 165);
        } else {
            Append(164);
        }
        MarkRun(in, start, r + 1, 1);
    }
}

// B. Bigeminy over the whole sequence or locally.
void RhythmStatementsBigeminy(const Inputs& in)
{
    int from = 0;
    int r = 0;
    for (int start; (start = FindEctopicRun(from, &r)) >= 0; from = start + r + 1) {
        const int t = in.b[start].type;
        // Whole-sequence bigeminy must begin at the first or second record and hold to the last
        // one.
        if (start <= 1) {
            bool alternates = true;
            bool betweenDominant = true;
            for (int k = start; k < in.n && alternates; ++k) {
                const bool ectopicPlace = (k - start) % 2 == 0;
                // Even places counted from start must have type t, odd places any other type, and
                // no beat may already belong to a run. Types 1, 2, 1, 2, 1 with start = 1 satisfy
                // this.
                if (in.b[k].runMark != 0 || (ectopicPlace ? in.b[k].type != t : in.b[k].type == t)) {
                    alternates = false;
                }
                if (!ectopicPlace && in.b[k].type != 1) {
                    betweenDominant = false;
                }
            }
            if (alternates) {
                int64_t eQrs = 0, eRr = 0, dRr = 0, pSum = 0;
                int ne = 0, nd = 0;
                for (int k = start; k < in.n; ++k) {
                    if ((k - start) % 2 == 0) {
                        eQrs += in.b[k].qrsDuration, eRr += in.b[k].rrBefore, ++ne;
                    } else {
                        dRr += in.b[k].rrBefore, pSum += in.b[k].pFound, ++nd;
                    }
                }
                bool narrowSvBigeminy = false;
                if (betweenDominant && ne > 0 && nd > 0) {
                    // Code 18 needs narrow ectopic beats that come earlier on average than the
                    // dominant beats between them, and no P wave found on those dominant beats.
                    // The counts were tested above, so neither division is by zero.
                    narrowSvBigeminy = Ms(in, static_cast<int>(eQrs / ne)) < 120 && eRr / ne < dRr / nd && pSum == 0;
                }
                Append(narrowSvBigeminy ? 18 : 231);
                // Only the ectopic places are marked; the beats between them keep their runMark of
                // 0.
                for (int k = start; k < in.n; k += 2) {
                    in.b[k].runMark = 2;
                }
                return;
            }
        }
        const int m = start;
        // Local bigeminy needs three full alternations in six records, such as 2, 1, 2, 1, 2, 1.
        // These beats are not marked, so the later rules may still report them.
        if (m + 5 < in.n && in.b[m + 2].type == t && in.b[m + 4].type == t && in.b[m + 1].type != t &&
            in.b[m + 3].type == in.b[m + 1].type && in.b[m + 5].type == in.b[m + 1].type) {
            Append(232);
            return;
        }
    }
}

// C. Pairs (two beats) and periods (three or more).
void PairsAndPeriods(const Inputs& in)
{
    int from = 0;
    int r = 0;
    for (int start; (start = FindEctopicRun(from, &r)) >= 0; from = start + r + 1) {
        if (r < 1) {
            continue;
        }
        // Periods seen here are runs that EctopicRuns left unmarked, because they were too slow or
        // too large a share of the sequence.
        const bool period = r >= 2;
        if (!SameTypes(in, start, r + 1)) {
            Append(period ? 174 : 201);
        } else {
            const int c = in.b[start].rrBefore;
            const int w = MeanQrsMs(in, start, r + 1);
            const int longLimit = static_cast<int>(1.2 * in.rrm);
            const int shortLimit = static_cast<int>(0.9 * in.rrm);
            // The coupling interval of the first beat is compared with the median RR: for a median
            // of 1000, above 1200 is column 0, below 900 is column 1, and the rest is column 2.
            const int column = c > longLimit ? 0 : (c < shortLimit ? 1 : 2);
            if (column == 2) {
                Append(period ? 177 : 207);
            } else if (w > 115) {
                Append(column == 0 ? (period ? 175 : 205) : (period ? 176 : 206));
            } else if (w >= 100) {
                // Widths from 100 to 115 ms fit neither the narrow nor the wide group, so one code
                // of each is listed, for pairs and periods alike.
                Append(column == 0 ? 168 : 169);
                Append(column == 0 ? 175 : 176);
            } else {
                Append(column == 0 ? (period ? 168 : 202) : (period ? 169 : 203));
            }
        }
        MarkRun(in, start, r + 1, 3);
    }
}

// D. Single ectopic beats, one statement per beat shape.
void SingleEctopics(const Inputs& in)
{
    // This runs after the other ectopic rules because it takes only the beats they left unmarked.
    // The loop ends early once no more than one shape remains to be found.
    const RestState& s = State();
    int maxType = 0;
    for (int k = 0; k < in.n; ++k) {
        maxType = std::max(maxType, in.b[k].type);
    }
    int remaining = in.types;
    for (int t = 2; t <= maxType && remaining > 1; ++t) {
        bool exists = false;
        int count = 0, qrsSum = 0, rrMin = 0, rrMax = 0;
        bool premature = false, late = false;
        for (int k = 0; k < in.n; ++k) {
            BEATSEQPAR& rec = in.b[k];
            if (rec.type != t) {
                continue;
            }
            // The shape counts as found even if all its beats are already marked; otherwise
            // remaining would not fall and the loop would search further types for nothing.
            exists = true;
            if (rec.runMark != 0) {
                continue;
            }
            rec.runMark = 4;
            rrMin = count ? std::min(rrMin, rec.rrBefore) : rec.rrBefore;
            rrMax = count ? std::max(rrMax, rec.rrBefore) : rec.rrBefore;
            qrsSum += rec.qrsDuration;
            ++count;
            // One beat is enough to make the shape premature: it comes before 90 percent of the
            // median RR, or the interval after it exceeds the median by more than D40. Late means
            // beyond 120 percent.
            if (10 * rec.rrBefore < 9 * in.rrm || rec.rrAfter > in.rrm + s.dc.D40) {
                premature = true;
            } else if (10 * rec.rrBefore > 12 * in.rrm) {
                late = true;
            }
        }
        if (exists) {
            --remaining;
        }
        if (count == 0) {
            continue;
        }
        const int w = Ms(in, qrsSum / count);
        const int g = Ms(in, rrMax - rrMin);
        const bool manyShapes = in.types >= 3;
        // Columns: wide spread of coupling, premature (single shape / several shapes), late, other.
        struct Row { int spread, premature, prematureMany, late; };
        // The mean width chooses the row: below 100 ms, 100 to 115 ms, or above. A width of 110
        // takes the row that starts with 210.
        const Row row = w < 100 ? Row{184, 185, 187, 186} : (w <= 115 ? Row{210, 211, 212, 213} : Row{180, 181, 179, 182});
        // A coupling spread of 81 ms or more outranks the timing, so the premature and late codes
        // are not considered.
        if (g >= 81) {
            Append(row.spread);
        } else if (premature) {
            if (manyShapes) {
                Append(row.prematureMany);
                // The code for several shapes replaces the single-shape code of the same width,
                // which is removed if it is listed.
                Delete(row.premature);
            } else {
                Append(row.premature);
            }
        } else if (late) {
            Append(row.late);
        } else {
            Append(183);
        }
    }
}

// E. Flutter conduction.
void FlutterConduction(const Inputs& in)
{
    Append(in.F < 320 ? 36 : 35);
    if (RrSpread(in) >= 0.2) {
        Append(40);
        return;
    }
    // M is ten times the median RR in ms, so the limits below mean an RR within 0.1 F of two or
    // three cycles. With F = 200 and an RR of 400, M is 4000 and lies between 3800 and 4200: code
    // 37.
    const int64_t M = 10LL * Ms(in, in.rrm);
    const int64_t F = in.F;
    if ((19 * F <= M && M <= 21 * F) || (29 * F <= M && M <= 31 * F)) {
        Append(37);
    } else {
        Append(in.HRm >= 60 ? 41 : 42);
    }
}

// F. Fibrillation and pauses; true when fibrillation was found at a rate below 201.
bool FibrillationAndPauses(const Inputs& in)
{
    // Few matched P waves make an irregular rhythm fibrillation, unless its RR intervals are
    // regular apart from isolated premature beats: that rhythm is organised, whatever the P match.
    if (20 * in.Pn <= 3 * in.D && !OrganisedRhythm()) {
        Append(50);
        // Returning false here lets DecideRhythm go on to the later spread tests, so more
        // statements can follow 50 and 51.
        if (in.HR >= 201) {
            Append(51);
            return false;
        }
        return true;
    }
    for (int k = 0; k < in.n; ++k) {
        BEATSEQPAR& rec = in.b[k];
        // A pause is at least two seconds and not shorter than the median RR. Its mark removes the
        // beat from the spread that DecideRhythm computes next, so a rhythm that is regular apart
        // from pauses can still be called regular.
        if (Free(rec) && rec.rrBefore >= in.rrm && rec.rrBefore >= 2 * in.rate) {
            Append(193);
            rec.rhythmMark = 2;
        }
    }
    return false;
}

void Dissociation(const Inputs& in)
{
    if (in.QRSm < 121) {
        Append(in.HR < 60 ? 121 : in.HR < 100 ? 122 : in.HR < 140 ? 123 : 124);
    } else {
        Append(in.HR < 40 ? 117 : in.HR < 60 ? 118 : in.HR < 100 ? 119 : 120);
    }
}

// A is a cycle length in ms, so smaller values mean faster atrial activity. Without the flutter
// code, values below 300 fall into the 81 band.
void AtrialRateStatement(int A, bool withFlutterCode)
{
    if (withFlutterCode && A < 300) {
        Append(80);
    } else if (A < 370) {
        Append(81);
    } else if (A < 600) {
        Append(82);
    } else {
        Append(83);
    }
}

void SinusAndConduction(const Inputs& in);

// M. More P waves than QRS complexes with constant PR.
void ExtraP(const Inputs& in)
{
    // Without more P waves than D there is nothing extra to explain, and the ordinary conduction
    // rules decide.
    if (in.Pn <= in.D) {
        SinusAndConduction(in);
        return;
    }
    AtrialRateStatement(in.A, true);
    // A remainder of 0 means a whole number of P waves per record: Pn = 20 with n = 10 gives 144.
    // Pn = 23 with n = D = 10 leaves 3, and 10 * 7 >= 10 gives 145.
    const int q = in.n > 0 ? in.Pn % in.n : 0;
    Append(q != 0 && 10 * (in.D - q) >= in.D ? 145 : 144);
}

// L. Regular rhythm with P waves in most beats.
void RegularMostP(const Inputs& in)
{
    int prMin = 0;
    const int range = PrRange(in, &prMin);
    if (range < 71) {
        ExtraP(in);
        return;
    }
    if (in.A < 300) {
        Append(125);
        return;
    }
    if (in.Pn >= in.D) {
        AtrialRateStatement(in.A, false);
        // Pn must lie above 1.9 D and not exceed 2 D, so with D = 10 only 20 fits, and the
        // shortest PR must be at least 121 ms.
        if (prMin >= 121 && in.Pn <= 2 * in.D && 10 * in.Pn > 19 * in.D) {
            Append(126);
        } else if (in.QRSm < 121) {
            Append(in.HR >= 100 ? 133 : in.HR >= 60 ? 132 : 131);
        } else {
            Append(in.HR < 40 ? 127 : in.HR < 60 ? 128 : in.HR < 100 ? 129 : 130);
        }
    } else if (range < 91) {
        Append(199);
    } else {
        Dissociation(in);
    }
}

// K. Regular rhythm with P waves.
void RegularWithP(const Inputs& in)
{
    // The ratio is tested first because RegularMostP relies on it: its branch for Pn below D then
    // covers only 90 percent up to D.
    if (10 * in.Pn >= 9 * in.D) {
        RegularMostP(in);
        return;
    }
    const int range = PrRange(in);
    if (in.A >= 300) {
        if (range > 90) {
            Dissociation(in);
        } else if (range > 70) {
            Append(199);
            SinusAndConduction(in);
        } else {
            SinusAndConduction(in);
        }
    } else {
        Append(110);
    }
}

// G. Regular rhythm.
void RegularRhythm(const Inputs& in)
{
    // At exactly 15 percent the rhythm is treated as having P waves.
    if (20 * in.Pn >= 3 * in.D) {
        RegularWithP(in);
        return;
    }
    const int av = State().avState;
    if (in.QRSm > 120) {
        Append(in.HR < 40 ? 101 : in.HR < 60 ? 102 : in.HR < 120 ? 103 : in.HR < 140 ? 112 : in.HR >= 200 ? 105 : 104);
    } else {
        // A-V state 4 selects 106 at any rate. In both chains the last code covers rates from 140
        // to 199, because 200 and above is tested just before it.
        Append((in.HR < 60 || av == 4) ? 106 : in.HR < 120 ? 107 : in.HR < 140 ? 111 : in.HR >= 200 ? 109 : 108);
    }
}

// Dominant free records in order: RR before and PR.
int CollectDominantFree(const Inputs& in, int32_t* rr, int32_t* pr, int32_t* index)
{
    // index keeps the record number of each compacted entry, so callers can mark the original
    // beat. The three arrays need room for kBeatSlots entries.
    int n = 0;
    for (int k = 0; k < in.n; ++k) {
        if (Free(in.b[k])) {
            rr[n] = in.b[k].rrBefore;
            pr[n] = in.b[k].prMs;
            index[n] = k;
            ++n;
        }
    }
    return n;
}

// H. Irregular rhythm with P waves missing in some beats.
void IrregularMissingP(const Inputs& in)
{
    RestState& s = State();
    if (in.A < 300) {
        Append(52);
        return;
    }
    const int range = PrRange(in);
    int32_t rr[kBeatSlots], pr[kBeatSlots], idx[kBeatSlots];
    const int n = CollectDominantFree(in, rr, pr, idx);
    if (range < 71) {
        // P waves must be found on every second beat, as in 1, 0, 1, 0: even positions agree with
        // the first beat and odd ones differ. Pn must also reach 40 percent of D.
        bool alternate = n > 0;
        for (int i = 1; i < n && alternate; ++i) {
            const bool same = in.b[idx[i]].pFound == in.b[idx[0]].pFound;
            alternate = (i % 2 == 0) == same;
        }
        if (alternate && 5 * in.Pn >= 2 * in.D) {
            Append(53);
            return;
        }
        for (int i = 0; i < n; ++i) {
            BEATSEQPAR& rec = in.b[idx[i]];
            if (rec.pFound != 0) {
                continue;
            }
            // Beats without a P wave are explained as early or late against the median RR and
            // marked. The spread computed after this loop then describes only the remaining beats
            // and may now count as regular.
            if (10 * rec.rrBefore < 9 * in.rrm) {
                Append(195);
                rec.rhythmMark = 3;
            } else if (5 * rec.rrBefore > 6 * in.rrm) {
                Append(197);
                rec.rhythmMark = 3;
            }
        }
        if (RrSpread(in) >= 0.2) {
            Append(11);
            // If the rhythm is still irregular and no early or late beat explains it, 195 is
            // listed as the fallback.
            if (!Listed(195) && !Listed(197)) {
                Append(195);
            }
            SinusAndConduction(in);
        } else {
            RegularRhythm(in);
        }
        return;
    }
    if (10 * in.Pn >= 3 * in.D && IsWenckebachPattern(rr, pr, n)) {
        Append(60);
        // Setting the A-V state here changes the clean-up: it drops the codes outside its kept
        // list and appends 60 again.
        s.avState = 1;
    } else if (10 * in.Pn >= 3 * in.D && range < 121) {
        if (in.HR >= 100) {
            Append(58), Append(63);
        } else if (in.HR >= 60) {
            Append(57), Append(63);
        } else {
            Append(56), Append(62);
        }
    } else {
        Append(65);
    }
}

// The limits are cycles in ms: 1000 ms is 60 per minute and 600 ms is 100 per minute.
void SinusRateByAtrialCycle(int A) { Append(A >= 1000 ? 56 : A >= 600 ? 57 : 58); }

// I. Irregular rhythm with varying PR.
void IrregularVaryingPr(const Inputs& in)
{
    RestState& s = State();
    if (in.A < 300) {
        Append(52);
        return;
    }
    if (5 * in.Pn > 6 * in.D) {
        Append(in.A >= 600 ? 71 : 70);
        return;
    }
    int32_t rr[kBeatSlots], pr[kBeatSlots], idx[kBeatSlots];
    const int n = CollectDominantFree(in, rr, pr, idx);
    if (IsWenckebachPattern(rr, pr, n)) {
        Append(60);
        s.avState = 1;
        return;
    }
    int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += rr[i];
    }
    const int m = n > 0 ? static_cast<int>(sum / n) : 0;
    const int t = m / 10;
    int lo = 0, hi = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        // Only beats whose RR differs from the mean by more than a tenth enter this PR range. A
        // missing PR takes part as 0, unlike in PrRange.
        if (std::abs(rr[i] - m) > t) {
            lo = any ? std::min(lo, pr[i]) : pr[i];
            hi = any ? std::max(hi, pr[i]) : pr[i];
            any = true;
        }
    }
    if (any && hi - lo >= 121) {
        Append(72);
        return;
    }
    int prMin = 0, prMax = 0;
    PrRange(in, &prMin, &prMax);
    // PR values on both sides of 300 ms suggest two groups. The long ones are marked, so the
    // PrRange call below measures only the others.
    if (prMax > 300 && prMin < 300) {
        Append(196);
        for (int i = 0; i < n; ++i) {
            if (pr[i] > 300) {
                in.b[idx[i]].rhythmMark = 4;
            }
        }
        const int range = PrRange(in);
        if (20 * in.Pn > 3 * in.D && range < 30) {
            SinusAndConduction(in);
        } else {
            SinusRateByAtrialCycle(in.A);
        }
        return;
    }
    bool longShort = false;
    for (int i = 0; i + 1 < n && !longShort; ++i) {
        // The two beats must be adjacent records, not just neighbours in the compacted list. With
        // a mean of 1000, an RR above 1200 followed by one below 900 gives 196.
        longShort = idx[i + 1] == idx[i] + 1 && rr[i] > m + 2 * t && rr[i + 1] < m - t;
    }
    Append(longShort ? 196 : 195);
    SinusRateByAtrialCycle(in.A);
}

// J. Irregular rhythm with constant PR.
void IrregularConstantPr(const Inputs& in)
{
    bool mobitz = false;
    for (int k = 1; k + 1 < in.n && !mobitz; ++k) {
        // The middle interval must be longer than both neighbours, with all three beats dominant
        // and unmarked. The result matters only when Pn exceeds D.
        mobitz = Free(in.b[k - 1]) && Free(in.b[k]) && Free(in.b[k + 1]) && in.b[k].rrBefore > in.b[k - 1].rrBefore &&
                 in.b[k].rrBefore > in.b[k + 1].rrBefore;
    }
    if (in.Pn <= in.D) {
        SinusAndConduction(in);
        return;
    }
    AtrialRateStatement(in.A, true);
    Append(mobitz ? 84 : 85);
}

// S. Sinus rhythm and A-V conduction.
void SinusAndConduction(const Inputs& in)
{
    const RestState& s = State();
    int32_t rr[kBeatSlots], pf[kBeatSlots];
    int n = 0;
    for (int k = 1; k < in.n; ++k) {
        if (Free(in.b[k]) && in.b[k - 1].type == 1) {
            rr[n] = in.b[k].rrBefore;
            pf[n] = in.b[k].pFound;
            ++n;
        }
    }
    // Without a usable interval no sinus or conduction statement is made.
    if (n == 0) {
        return;
    }
    int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += rr[i];
    }
    const int m = static_cast<int>(sum / n);
    if (s.avState == 0) {
        const int shortLimit = static_cast<int>(0.75 * m);
        const int noPLimit = static_cast<int>(m - 0.1 * in.rate);
        for (int i = 0; i < n; ++i) {
            // For a mean of 800 samples at 1000 Hz, a beat is early below 600, or already below
            // 700 when it has no P wave. This is skipped once an A-V state is set.
            if (rr[i] < shortLimit || (pf[i] == 0 && rr[i] < noPLimit)) {
                Append(195);
            }
        }
    }
    bool jump = false;
    for (int i = 0; i + 1 < n && !jump; ++i) {
        // A jump is a change between successive collected intervals of more than 40 percent of the
        // mean. It is accepted without 195 only if Pn equals D and the PR range stays below 56 ms.
        jump = 5 * std::abs(rr[i + 1] - rr[i]) > 2 * m;
    }
    if (jump) {
        if (in.Pn != in.D || PrRange(in) >= 56) {
            Append(195);
        }
    }

    // Lead II: P area (1 for a missing, positive or positive-negative P wave) and polarity flag
    // (1 when the earliest P extremum is positive).
    const int pArea = s.wave.leadIIPArea;
    const int pPositive = s.wave.leadIIPPositive;
    // A P wave with neither a positive area nor a positive first extremum rules out sinus rhythm,
    // so this branch returns before the sinus rate and PR statements.
    if (pArea < 1 && pPositive != 1) {
        int64_t prSum = 0;
        int prCount = 0;
        for (int k = 0; k < in.n; ++k) {
            if (Free(in.b[k]) && in.b[k].prMs != 0) {
                prSum += in.b[k].prMs, ++prCount;
            }
        }
        // Without any PR the beat cannot be called atrial: the junctional statement is given.
        Append(prCount > 0 && prSum / prCount >= 80 ? 151 : 150);
        return;
    }

    const int age = s.settings.ageDays;
    // Ages are in days; 2920, 4380 and 5840 are 8, 12 and 16 years of 365 days. Both rate limits
    // are inclusive: in the oldest class 50 gives 155 and 100 gives 157.
    const int ageClass = age < 1826 ? 0 : age <= 2920 ? 1 : age <= 4380 ? 2 : age <= 5840 ? 3 : 4;
    static constexpr int kLow[5] = {65, 60, 55, 50, 50};
    static constexpr int kHigh[5] = {140, 135, 130, 120, 100};
    Append(in.HR <= kLow[ageClass] ? 155 : in.HR >= kHigh[ageClass] ? 157 : 156);

    // A PR of 0 or the 9999 marker means no usable P wave: no PR statement.
    const bool prKnown = in.PR > 0 && in.PR < 9999;
    // A positive slur test takes precedence, so a short PR on the same recording does not add 161.
    if (InitialSlurTest(0) == 1) {
        Append(158);
    } else if (prKnown && in.PR < 120) {
        Append(161);
    } else if (prKnown && in.PR >= PrUpperLimit(in.HRm, age)) {
        Append(159);
    }
}

void ClearMarks()
{
    RestState& s = State();
    // All slots of all leads are cleared, not just the n records in use. A leftover mark would
    // hide beats from FindEctopicRun and Free if the decision ran again.
    for (auto& group : s.beatSeq) {
        for (BEATSEQPAR& rec : group) {
            rec.runMark = 0;
            rec.rhythmMark = 0;
        }
    }
}

}  // namespace

double RelativeSpread(const int32_t* values, int n)
{
    if (n < 0) {
        return -1;
    }
    if (n == 0) {
        return 0;
    }
    int64_t sum = 0;
    int32_t lo = values[0], hi = values[0];
    for (int i = 0; i < n; ++i) {
        sum += values[i];
        lo = std::min(lo, values[i]);
        hi = std::max(hi, values[i]);
    }
    const int64_t mean = sum / n;
    if (mean == 0) {
        return 0;
    }
    // The spread is the larger distance of the extremes from the mean, divided by the mean: 800,
    // 1000 and 1200 give 200 / 1000 = 0.2.
    const int64_t dev = std::max(std::llabs(hi - mean), std::llabs(lo - mean));
    return static_cast<double>(dev) / static_cast<double>(mean);
}

int FindEctopicRun(int start, int* further)
{
    const RestState& s = State();
    const int n = std::clamp(s.qrsCount - 1, 0, kBeatSlots);
    const BEATSEQPAR* b = s.beatSeq[0];
    for (int k = std::max(start, 0); k < n; ++k) {
        if (b[k].type != 1 && b[k].runMark == 0) {
            int r = 0;
            // The run ends at a dominant or already marked beat but may mix ectopic types. For
            // types 1, 2, 3, 1 the result is index 1 with *further = 1. Marks are read from the
            // shared state, so those set since the last call count.
            while (k + r + 1 < n && b[k + r + 1].type != 1 && b[k + r + 1].runMark == 0) {
                ++r;
            }
            if (further) *further = r;
            return k;
        }
    }
    if (further) *further = 0;
    return -1;
}

bool IsWenckebachPattern(const int32_t* rr, const int32_t* pr, int n)
{
    if (n < 3) {
        return false;
    }
    int i = 0, smallRr = 0, smallPr = 0;
    for (int k = 1; k < n; ++k) {
        // Strict comparisons keep the first of equal values. A missing PR of 0 takes part and
        // becomes the smallest.
        if (rr[k] > rr[i]) i = k;
        if (rr[k] < rr[smallRr]) smallRr = k;
        if (pr[k] < pr[smallPr]) smallPr = k;
    }
    if (i == 0 || i == n - 1) {
        return false;  // the neighbours of the longest interval must both exist
    }
    // The longest RR must be at least 1.4 times the shortest, be preceded by a shorter interval
    // than follows it, and end at the beat with the smallest PR. RR 800, 700, 1200, 900 with PR
    // 200, 240, 160, 200 matches.
    return 5 * rr[i] >= 7 * rr[smallRr] && rr[i - 1] < rr[i + 1] && smallPr == i;
}

int PrUpperLimit(int heartRate, int ageDays)
{
    static constexpr int kLimits[5][5] = {
        {160, 150, 145, 135, 125}, {170, 165, 155, 145, 135}, {180, 170, 160, 150, 140},
        {190, 180, 170, 160, 150}, {210, 200, 190, 180, 170},
    };
    // The age is compared as a double because the first limit, one and a half years, is not a
    // whole number of days.
    const double a = ageDays;
    const int ageClass = a <= 547.5 ? 0 : a <= 2190 ? 1 : a <= 4745 ? 2 : a <= 6205 ? 3 : 4;
    const int h = heartRate;
    const int rateClass = h <= 70 ? 0 : h <= 90 ? 1 : h <= 110 ? 2 : h <= 130 ? 3 : 4;
    // Rows rise with age and columns fall with rate: the oldest class at a rate of 80 gives 200
    // ms.
    return kLimits[ageClass][rateClass];
}

int DecideRhythm()
{
    RestState& s = State();
    std::memset(s.rhythmStatements, 0, sizeof s.rhythmStatements);
    s.rhythmStatementCount = 0;
    s.rhythmAfIndicator = 0;
    s.rhythmFlutterIndicator = 0;
    // The marks must be cleared before any rule runs, since the rules both read and set them.
    ClearMarks();

    const Inputs in = In();
    if (in.n == 0) {
        return -1;
    }
    // The order matters: each ectopic rule works on beats left unmarked by those before it, from
    // long runs down to single beats.
    if (in.types != 1) {
        EctopicRuns(in);
        RhythmStatementsBigeminy(in);
        PairsAndPeriods(in);
        SingleEctopics(in);
    }
    // Flutter is tested before fibrillation, so it wins when both flags are set. The ectopic
    // statements made above stay in the list in either case.
    if (s.wave.flutter) {
        FlutterConduction(in);
        return 1;
    }
    if (s.wave.fibrillation) {
        Append(50);
        return 0;
    }
    if (RrSpread(in) < 0.125) {
        RegularRhythm(in);
        return 1;
    }
    // With an A-V state set, a fibrillation finding does not end the decision.
    if (FibrillationAndPauses(in) && s.avState == 0) {
        return 1;
    }
    // The spread is computed again because pauses may have been marked since the first test.
    if (RrSpread(in) < 0.2) {
        RegularRhythm(in);
        return 1;
    }
    Append(11);
    if (10 * in.Pn <= 9 * in.D) {
        IrregularMissingP(in);
        return 1;
    }
    if (PrRange(in) > 50) {
        IrregularVaryingPr(in);
    } else {
        IrregularConstantPr(in);
    }
    return 1;
}

void CleanUpRhythmStatements()
{
    RestState& s = State();
    int32_t* list = s.rhythmStatements;
    const int n = s.rhythmStatementCount;
    for (int i = 0; i < n; ++i) {
        // The first copy keeps its place and later copies are zeroed.
        for (int j = 0; j < i && list[i] != 0; ++j) {
            if (list[j] == list[i]) {
                list[i] = 0;
            }
        }
    }
    // Any of these codes already explains the irregularity, so the general code 11 is dropped.
    static constexpr int32_t kIrregularSuppressors[] = {53, 63, 174, 179, 180, 181, 185, 187, 195, 201, 203, 206, 210, 211, 212};
    for (int32_t code : kIrregularSuppressors) {
        if (Listed(code)) {
            Delete(11);
            break;
        }
    }
    // The indicators are taken before the A-V filter below, which would remove 50, 36, 52, 80 and
    // 124 from the list.
    s.rhythmAfIndicator = Listed(50) ? 1 : 0;
    s.rhythmFlutterIndicator = (s.wave.flutter && (Listed(36) || Listed(52) || Listed(80) || Listed(124))) ? 1 : 0;
    if (s.avState != 0) {
        static constexpr int32_t kKept[] = {56, 57, 58, 82, 83, 155, 156, 157, 163, 171, 179, 181, 192, 201, 202, 206, 231, 232};
        // n is the count from before the filter, so the block statement appended afterwards is not
        // removed by it. State 4 only filters and appends nothing.
        for (int i = 0; i < n; ++i) {
            if (std::find(std::begin(kKept), std::end(kKept), list[i]) == std::end(kKept)) {
                list[i] = 0;
            }
        }
        if (s.avState == 1) {
            Append(60);
        } else if (s.avState == 2) {
            Append(84);
        } else if (s.avState == 3) {
            Append(242);
        }
    }
    // The first code of a pair suppresses the second. This follows the A-V filter, so a first code
    // removed there no longer suppresses: 206 survives when 176 was filtered out.
    static constexpr int32_t kPairs[][2] = {{177, 207}, {176, 206}, {175, 205}, {168, 202}, {169, 203}, {50, 185}, {232, 181}};
    for (const auto& pair : kPairs) {
        if (Listed(pair[0])) {
            Delete(pair[1]);
        }
    }
}

void MakeRhythmStatements()
{
    // The clean-up must come second because the decision can set the A-V state it reads. It also
    // runs when there are no beat records, and can then still append the statement for an A-V
    // state.
    DecideRhythm();
    CleanUpRhythmStatements();
}

}  // namespace ecginterp
