// The rhythm statements scored on 500 ten-second twelve-lead recordings of the Chapman-Shaoxing
// database against the cardiologists' labels (LABELS.tsv: one rhythm class per record, premature
// atrial and ventricular contractions beside it). A table maps the analysis's statement codes to
// the label classes; per class the runner counts true positives, misses and false calls and
// prints sensitivity and positive predictivity, plus the agreement on the rhythm class, for the
// even- and odd-numbered halves separately and for the whole set.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AtrialCycleEvidence.h"
#include "LabelledRecords.h"

namespace {

const std::filesystem::path kChapmanData = std::filesystem::path(QUENTA_SHARED_DATA) / "chapman";

// A label class and the statements that claim it. Rhythm classes exclude each other; the first
// matching entry of kRhythmClasses names the analysis's rhythm class of a record.
struct ClassMap {
    const char* label;  // class name of LABELS.tsv
    std::set<int> statements;
};

const ClassMap kRhythmClasses[] = {
    {"AF", {8210, 82101, 82102, 82103, 82108, 82109}},
    {"AFL", {8250, 82503, 82505}},
    {"STach", {8120}},
    {"SB", {8130}},
    {"SR", {8110, 8102, 8108}},
};
// Premature beats, called beside the rhythm. Fibrillation and flutter "with aberrant conduction or
// ventricular premature complexes" (82103, 82108, 82503) name them as one reading and count as a
// call; "PVC!" counts only the statements that name them alone (8570, 8574, 8575, 82109) and is
// printed for comparison.
const ClassMap kBeatClasses[] = {
    {"PAC", {8470, 8474, 8475}},
    {"PVC", {8570, 8574, 8575, 82109, 82103, 82108, 82503}},
};
const ClassMap kExplicitVentricular = {"PVC!", {8570, 8574, 8575, 82109}};
// Conduction findings, counted beside the rhythm for the measurements they rest on (PR interval,
// QRS duration). This database writes the fascicular blocks with the left bundle-branch code.
const ClassMap kConductionClasses[] = {
    {"IAVB", {623}},
    {"RBBB", {721, 722}},
    {"LBBB", {711, 712, 731, 732}},
    {"NSIVCB", {741, 742}},
};
constexpr const char* kOtherRhythm = "other";

std::string CalledRhythm(const labelled::Outcome& o)
{
    for (const ClassMap& c : kRhythmClasses) {
        if (o.HasAny(c.statements)) return c.label;
    }
    return kOtherRhythm;
}

struct Counts {
    int tp = 0, fn = 0, fp = 0;
    double Se() const { return tp + fn ? 100.0 * tp / (tp + fn) : 0.0; }
    double Pp() const { return tp + fp ? 100.0 * tp / (tp + fp) : 0.0; }
};

struct Tally {
    int records = 0, rhythmAgree = 0, fibrillationOnSinusTachycardia = 0;
    std::map<std::string, Counts> perClass;
    std::map<std::string, std::map<std::string, int>> confusion;  // label -> called -> records

    void Add(const std::set<std::string>& labels, const std::string& labelRhythm, const labelled::Outcome& o)
    {
        ++records;
        const std::string called = CalledRhythm(o);
        rhythmAgree += called == labelRhythm ? 1 : 0;
        confusion[labelRhythm][called]++;
        fibrillationOnSinusTachycardia += labelRhythm == "STach" && called == "AF" ? 1 : 0;
        for (const ClassMap& c : kRhythmClasses) Count(c.label, labelRhythm == c.label, called == c.label);
        for (const ClassMap& c : kBeatClasses) Count(c.label, labels.count(c.label) > 0, o.HasAny(c.statements));
        Count(kExplicitVentricular.label, labels.count("PVC") > 0, o.HasAny(kExplicitVentricular.statements));
        for (const ClassMap& c : kConductionClasses) Count(c.label, labels.count(c.label) > 0, o.HasAny(c.statements));
    }
    void Count(const std::string& name, bool labelled, bool called)
    {
        Counts& c = perClass[name];
        c.tp += labelled && called;
        c.fn += labelled && !called;
        c.fp += !labelled && called;
    }
    double Agreement() const { return records ? 100.0 * rhythmAgree / records : 0.0; }
    void Print(const char* title) const
    {
        std::printf("\n%s: %d records, rhythm class agrees on %d (%.1f %%), AF called on sinus tachycardia %d\n", title,
                    records, rhythmAgree, Agreement(), fibrillationOnSinusTachycardia);
        std::printf("  class    TP   FN   FP    Se %%   +P %%\n");
        for (const auto& [name, c] : perClass) {
            std::printf("  %-6s %4d %4d %4d  %5.1f  %5.1f\n", name.c_str(), c.tp, c.fn, c.fp, c.Se(), c.Pp());
        }
        std::printf("  labelled -> called:");
        for (const auto& [label, row] : confusion) {
            std::printf("\n    %-6s", label.c_str());
            for (const auto& [called, n] : row) std::printf(" %s %d", called.c_str(), n);
        }
        std::printf("\n");
    }
};

using labelled::LabelRow;

void PrintAtrialEvidence(const std::string& record, const std::string& rhythm, const labelled::Outcome& o)
{
    ecginterp::AtrialCycleEvidence e;
    ecginterp::MeasureAtrialCycleEvidence(&e);
    const auto& wave = ecginterp::State().wave;
    std::printf("ATRIAL %s %-3s called %-5s flutter found %d (%3d ms)\n  lag/peak", record.c_str(), rhythm.c_str(),
                CalledRhythm(o).c_str(), wave.flutter, wave.flutterMs);
    for (int k = 0; k < ecginterp::kAtrialEvidenceLeads; ++k) std::printf(" %3d/%3d", e.lagMs[k], e.peak[k]);
    std::printf("  skew/flat");
    for (int k = 0; k < ecginterp::kAtrialEvidenceLeads; ++k) std::printf(" %5d/%3d", e.slopeSkew[k], e.flat[k]);
    std::printf("\n  comb at %3d: %4d (", e.combCycleMs, e.comb);
    for (int k = 0; k < ecginterp::kAtrialEvidenceLeads; ++k) std::printf(" %4d", e.combOfLead[k]);
    std::printf(" ) own");
    for (int k = 0; k < ecginterp::kAtrialEvidenceLeads; ++k) std::printf(" %3d/%3d", e.ownCycleMs[k], e.ownComb[k]);
    std::printf("  RR: cycle %3d fits %2d/%2d over %d multiples rms %2d, repeated %2d\n", e.rrCycleMs, e.rrFitted,
                e.rrCount, e.rrMultiples, e.rrRmsMs, e.rrRepeated);
    std::printf("  SPEC %s %-3s %-5s", record.c_str(), rhythm.c_str(), CalledRhythm(o).c_str());
    for (int k = 0; k < ecginterp::kAtrialEvidenceLeads; ++k)
        std::printf("  %4.1fHz %3d %3d", e.dfTenthHz[k] / 10.0, e.organisation[k], e.concentration[k]);
    std::printf("  raw");
    for (int k = 0; k < ecginterp::kAtrialEvidenceLeads; ++k) std::printf(" %4.1f/%3d", e.dfRawTenthHz[k] / 10.0, e.rawOrganisation[k]);
    std::printf("\n");
}

std::string RhythmLabel(const std::set<std::string>& classes)
{
    for (const ClassMap& c : kRhythmClasses) {
        if (classes.count(c.label)) return c.label;
    }
    return kOtherRhythm;
}

}  // namespace

TEST(RestEcgChapman, RhythmAndPrematureBeatsAgainstCardiologistsLabels)
{
    const std::vector<LabelRow> rows = labelled::ReadLabelRows(kChapmanData / "LABELS.tsv");
    ASSERT_EQ(rows.size(), 500u);
    Tally even, odd, all;
    const bool listMisses = std::getenv("CHAPMAN_LIST") != nullptr;
    // No record of the set is labelled with a short PR or pre-excitation: every "Short PR
    // interval" is a false call, most often from a P onset found late in a wide P wave.
    int shortPr = 0;
    // Ventricular tachycardia called where the atrial activity is organised (a sinus rhythm, whose
    // P waves lead each QRS, or atrial flutter, whose flutter waves run on through the complexes):
    // a wide complex there is aberrant conduction or a bundle-branch block, not a ventricular rhythm.
    std::string tachycardiaOnOrganisedAtria;
    // CHAPMAN_ONLY=<records> (e.g. "JS00412,JS00425") analyses those records alone; the floors
    // below then do not apply.
    const char* only = std::getenv("CHAPMAN_ONLY");
    for (const LabelRow& row : rows) {
        if (only != nullptr && std::string(only).find(row.record) == std::string::npos) continue;
        labelled::Recording r;
        std::string error;
        ASSERT_TRUE(labelled::Load(kChapmanData, row.record, &r, &error)) << error;
        const labelled::Outcome o = labelled::Analyse(r, r.leads);
        EXPECT_EQ(o.result, kRestEcgAnalysed) << row.record << ": " << o.Codes();
        const std::string rhythm = RhythmLabel(row.classes);
        const int number = std::atoi(row.record.c_str() + 2);
        (number % 2 == 0 ? even : odd).Add(row.classes, rhythm, o);
        all.Add(row.classes, rhythm, o);
        shortPr += o.HasAny({631}) ? 1 : 0;
        if (o.Has(8520) && rhythm != "AF" && rhythm != kOtherRhythm) tachycardiaOnOrganisedAtria += " " + row.record;
        // CHAPMAN_BEATS=<record> prints that record's beat sequence (template type, RR before and
        // after, QRS width, P found, PR, likeness of the first 40 ms, T-against-QRS discordance,
        // share of leads with the dominant QRS shape) beside the dominant QRS duration;
        // CHAPMAN_BEATS=ALL every record's, each before its CHAPMAN_LIST line.
        const char* dump = std::getenv("CHAPMAN_BEATS");
        if (dump != nullptr && (row.record == dump || std::string(dump) == "ALL")) {
            const auto& st = ecginterp::State();
            std::printf("QRSd %d HR %d\n", st.globalPart.qrsDuration, st.globalPart.heartRate);
            for (int k = 0; k < st.beatPart.count; ++k) {
                const auto& b = st.beatSeq[0][k];
                std::printf("  %2d type %2d rr %4d rrA %4d qrs %3d own %3d pF %d pr %d init %4d disc %4d shape %4d\n", k, b.type, b.rrBefore, b.rrAfter, b.qrsDuration, b.ownQrsDuration, b.pFound, b.prMs, b.initialLikeness, b.discordance, b.shapeLikeness);
            }
        }
        // CHAPMAN_ATRIAL=1 prints, for every record labelled fibrillation or flutter, the atrial
        // cycle measurements of AtrialCycleEvidence.h beside the class called.
        if (std::getenv("CHAPMAN_ATRIAL") != nullptr && (rhythm == "AF" || rhythm == "AFL")) {
            PrintAtrialEvidence(row.record, rhythm, o);
        }
        if (listMisses) {
            std::string labels;
            for (const std::string& c : row.classes) labels += c + ",";
            // The first P component in II and aVF (mV): the P polarity in the inferior leads tells a
            // sinus from a low atrial rhythm where the frontal P axis lies near its -30 degree limit.
            const auto& lead = ecginterp::State().leadInterp;
            std::printf("%s  %-22s HR %3d  PR %4d  QRSd %3d  P axis %4d  P II %6.3f aVF %6.3f  %s\n", row.record.c_str(),
                        labels.c_str(), o.heartRate, o.prMs, ecginterp::State().globalPart.qrsDuration, o.pAxis,
                        lead[1].p1, lead[5].p1, o.Codes().c_str());
        }
        // CHAPMAN_QRS=<records> (or ALL) prints each lead's QRS waves as the conduction criteria read
        // them (labelled::PrintQrsWaves).
        const char* qrsDump = std::getenv("CHAPMAN_QRS");
        if (qrsDump != nullptr && (std::string(qrsDump) == "ALL" || std::string(qrsDump).find(row.record) != std::string::npos)) {
            labelled::PrintQrsWaves();
        }
        // CHAPMAN_CONDUCTION=1 lists every record labelled or called a bundle-branch block or a
        // nonspecific conduction delay (incomplete right bundle-branch blocks too) with the inputs of
        // the bundle-branch rules, so that a miss or a false call shows which condition decided it.
        if (std::getenv("CHAPMAN_CONDUCTION") != nullptr) {
            bool listed = o.HasAny({723, 724});
            for (const ClassMap& c : kConductionClasses) {
                if (std::string(c.label) != "IAVB")
                    listed = listed || row.classes.count(c.label) > 0 || o.HasAny(c.statements);
            }
            if (listed) {
                std::string labels;
                for (const std::string& c : row.classes)
                    labels += c + ",";
                std::printf("CONDUCTION %s  %-24s %s\n", row.record.c_str(), labels.c_str(), o.Codes().c_str());
                labelled::PrintConductionInputs();
            }
        }
    }
    even.Print("even-numbered records");
    odd.Print("odd-numbered records");
    all.Print("all records");
    std::printf("\"Short PR interval\" called on %d records (none labelled)\n", shortPr);
    std::printf("ventricular tachycardia called on sinus rhythm or flutter:%s\n",
                tachycardiaOnOrganisedAtria.empty() ? " none" : tachycardiaOnOrganisedAtria.c_str());

    if (only != nullptr) return;
    // Floors under today's figures on the whole set: a change that loses ground fails here.
    struct Floor {
        const char* label;
        double se, pp;
    };
    // The first-degree block's predictivity fell from 66.7 to 55.9 % when the P onset was no longer
    // voted a second time: six records now measure a PR of 212 to 218 ms, 7 to 14 ms longer, against
    // seven fewer false "Short PR interval" calls and three more rhythms named as labelled. On the
    // LUDB marks the PR now agrees with the cardiologists' (earliest P to earliest QRS onset) within
    // a millisecond on average, where it was 5 ms short.
    // The ventricular beats' predictivity fell from 80 to 78.3 % when a beat of its own shape whose
    // T wave opposes its QRS in most leads (where the dominant beats' do not) was called ventricular:
    // their sensitivity rose from 80 to 90 % (one record more in each half) and one false premature
    // atrial call went, but the beats of JS00239 (102 ms against 70, a fully compensatory pause, the
    // T wave opposed in five leads of ten to all) are now ventricular where the label names none.
    // The ventricular beats' predictivity rose from 78.3 to 85.7 % (odd half 81.8 -> 90, even 75 ->
    // 81.8) when a beat typed apart whose QRS keeps the dominant shape in six of the eight
    // independent leads came to count as a dominant beat under noise: JS00444 (an electrode
    // artefact on V5 and V6 that drew the detected QRS 72 ms early) and JS00383 (baseline wander on
    // V6) no longer name ventricular beats. Of the three false calls left, JS00150 and JS00239 carry
    // the label code of ventricular trigeminy, which the class map does not read as a premature
    // ventricular beat, and JS00158's beats (superior axis, wide, T wave opposed) are ventricular
    // by their shape.
    // The sinus rhythm's sensitivity fell from 100 to 98.6 % (and the agreement from 94.2 to 94.0)
    // when the P end became the latest end three leads agree on: JS00401, a P wave of 26 uV in II
    // with a PR of 137 ms, now ends where II, III, aVF and V1 agree (30 ms later), and the frontal
    // axis of so small a wave turns from 52 to -35 degrees, past the -31 limit of a low atrial
    // rhythm with a short PR. On LUDB the P end moved nearer the cardiologists' in all eleven
    // records it changed (up to 39 ms), in both halves of the set.
    // The nonspecific block rose from 4 true / 18 false calls to 5 / 21 (odd half 2/6 -> 3/8, even
    // 2/12 -> 2/13) when the QRS onset came to follow each lead's own noise: the low first
    // deflections now begin the QRS, and three records' QRS durations moved over 118 ms. Every other
    // class stayed as it was in both halves.
    // The nonspecific block's predictivity fell from 19.2 to 17.9 % (5 true / 23 false calls; odd
    // half 3/8 -> 3/9, even 2/13 -> 2/14) and the left bundle-branch block's from 100 to 85.7 % (6 /
    // 1; odd half) when a quiet lead's QRS end came to lie where its deflection returns into the
    // lead's own noise band: JS00251 (flutter, 117 -> 119 ms) and JS00366 (fibrillation, 117 -> 118)
    // cross the 118 ms limit, and JS00083 (sinus bradycardia, 112 ms) is called an incomplete left
    // bundle-branch block. The QRS durations come out longer and truer (LUDB: QRS end -12.2 -> -9.6
    // ms against the outer marks; record 59's nonspecific block now measures 120 ms). Every other
    // class stayed as it was in both halves.
    // The sinus rhythm's sensitivity rose back to 100 % (odd half 96.8 -> 100, agreement 94.4 ->
    // 94.6 %) when a P wave that begins upright in I, II and aVF came to name a sinus rhythm
    // whatever its later part adds to the frontal area axis: JS00401's P wave is +/- in II, III
    // and aVF (26/-46 uV in II), the axis of -35 degrees comes from the terminal part. The P waves
    // inverted from their start in II, III and aVF (JS00090, JS00120, JS00140, labelled sinus
    // bradycardia) still name an atrial rhythm.
    // The sinus bradycardia's sensitivity rose from 93.2 to 94.0 % (even half 92.5 -> 93.3, odd
    // 93.9 -> 94.7; agreement 94.6 -> 95.0 %) when the delta-wave test came to read the peak time
    // of a lead's first R wave where an R' follows: JS00156 (V3, V4) and JS00499 (aVR, V1) counted
    // their only two delta waves from leads whose first R peaks 33 to 57 ms after the onset, and
    // were called pre-excitation with no rhythm statement.
    // Flutter of a fixed 4:1 ratio (JS00317, JS00471), read as sinus rhythm with a PR over 320 ms
    // before, is flutter now: flutter 19 -> 21 of 27, the sinus rhythm's predictivity 81.9 -> 84.0
    // and the first-degree block's 55.9 -> 59.4 %, agreement 94.4 -> 94.8 % (both records odd).
    // The premature atrial beats' sensitivity rose from 92.9 to 100 % (odd half 90 -> 100, +P 86.7
    // -> 87.5 % on the whole set) when the complex dropped at the window's end came to be judged by
    // its interval and QRS shape: JS00439's premature beat, 580 ms after a cycle of 1070 ms with the
    // dominant QRS, lies 230 ms before the end. Every other call stayed as it was.
    // The sinus bradycardia's sensitivity rose from 94.0 to 95.2 % (odd half 94.7 -> 96.9, even
    // unchanged), the sinus rhythm's predictivity from 84.1 to 87.3 % and the agreement from 95.4 to
    // 96.0 % when, with premature beats found, a sinus rhythm whose sinus cycles run at a
    // bradycardia's rate came to be a sinus bradycardia: JS00415 (two atrial premature beats, sinus
    // cycles of 1092-1144 ms), JS00445 (an early first beat) and JS00371 (one late atrial premature
    // beat, HR 60 from sinus cycles of 58/min). The tachycardia keeps to the rate of all the
    // rhythm's beats: JS00323 (atrial trigeminy, HR 111, sinus cycles of 97/min) is labelled a
    // sinus tachycardia, as is the CinC record JS20001 (HR 105, sinus cycles of 97/min).
    // The fibrillation's sensitivity rose from 98.9 to 100 % (even half 98.1 -> 100), the
    // first-degree block's predictivity from 59.4 to 61.3 % and the agreement from 96.0 to 96.2 %
    // (even half 95.2 -> 95.6) when a near-regular rhythm with no P wave before most beats and
    // fibrillatory waves in most TQ intervals of V1 came to be fibrillation: JS00442 (RR 664-772 ms
    // apart from an early beat and its pause, f waves in 9 of 12 TQ intervals of V1, no beat with a
    // matched P wave) was called an atrial rhythm with a first-degree block on a P axis and PR
    // measured from humps of 18 uV. Every other call stayed as it was.
    // Flutter rose from 21 to 22 of 27 (odd half 12 -> 13 of 16), the fibrillation's predictivity
    // from 94.7 to 95.7 % (odd half 92.3 -> 94.7) and the agreement from 96.0 to 96.2 % when atrial
    // activity of one slow dominant frequency in II, III, aVF and V1 came to be flutter: JS00251
    // (4.4-4.5 Hz in all four, a 222 ms cycle; continuous waves, so the V1 rule did not take it).
    // Every fibrillation record has a lead of the four at 6.1 Hz or faster (6.4 in the odd half).
    // JS00445's early first beat proved to be a swing of the V5 and V6 electrodes that no other
    // lead shows; since such a deflection is no longer taken for a beat, its rate of all beats
    // (58/min) names the bradycardia and no ectopic complex is stated.
    // The left bundle-branch block's sensitivity rose from 66.7 to 77.8 % (+P 85.7 -> 87.5; even
    // half 3/1/0 -> 4/0/0 true/missed/false, odd unchanged) and the nonspecific block lost a false
    // call (+P 17.9 -> 18.5) when a broad lateral R split by a brief shallow notch under the
    // baseline (R, an S briefer than either half and less than half as deep as the taller is high,
    // R') came to count by both halves for the wide lateral R: JS00306 (fibrillation, 127 ms; V6 r
    // 38 ms, notch 9 ms, R' 78 ms) was a nonspecific block. On LUDB record 44 (a left bundle-branch
    // block with fibrillation, 149 ms; notches of 30 ms in I and 14 ms in V6) is now named so, where
    // it was a nonspecific block; no other LUDB record's statements changed. Counting R and R'
    // whatever lay between them also took JS00025 (196 ms) but named JS00160's qRs r' in V6 (a deep
    // 42 ms S after an R of 41 ms) a left bundle-branch block. A lateral Q of 40 ms or more (a
    // scar's) no longer counts as the septal q that withholds the left bundle-branch block: no
    // Chapman call changed (LUDB record 83 is now named a left bundle-branch block).
    const Floor floors[] = {{"AF", 99.5, 95.5}, {"AFL", 81, 99},    {"PAC", 99.5, 87},  {"PVC", 90, 85.5},
                            {"SB", 95, 99},    {"SR", 99.5, 87},   {"STach", 98, 99}, {"IAVB", 95, 61},
                            {"RBBB", 73, 99},  {"LBBB", 77, 87}, {"NSIVCB", 33, 18.5}};
    for (const Floor& f : floors) {
        const Counts& c = all.perClass[f.label];
        EXPECT_GE(c.Se(), f.se) << f.label;
        EXPECT_GE(c.Pp(), f.pp) << f.label;
    }
    EXPECT_GE(all.Agreement(), 96.1);
    // JS00499 (PR 111 ms: its P wave of 105 ms ends 6 ms before the QRS) was called pre-excitation,
    // which stopped the statements before the short PR; no longer pre-excited, it is a sinus
    // bradycardia with a short PR interval, the third of the set.
    EXPECT_LE(shortPr, 3);
    EXPECT_EQ(tachycardiaOnOrganisedAtria, "");
    EXPECT_EQ(all.fibrillationOnSinusTachycardia, 0);
}
