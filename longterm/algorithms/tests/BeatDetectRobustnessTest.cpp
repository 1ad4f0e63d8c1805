// Whole-recording beat detection on real recordings in the forms a recorder delivers them:
// MIT-BIH 100 and 208 with a constant offset of +-5 mV, the end of a recording, and the
// paroxysmal atrial fibrillation and irregular non-AF excerpts (raw values with the recorder's
// offset), whose beats go through the atrial fibrillation detector. Scores are printed for the
// record.
#include "LongTermRecordingFixture.h"

#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/RhythmEvents.h>

#include "Ec57.h"
#include "Ec57Veb.h"
#include "Wfdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Analysis {
    int result = 0;
    std::vector<SBeatDetItem> beats;
};

Analysis Analyse(const holtertest::LongTermRecording& rec)
{
    Analysis a;
    a.result = holtertest::AnalyseRecording(rec, &a.beats);
    return a;
}

std::vector<ec57::LabelledBeat> Reference(const std::string& name)
{
    std::vector<wfdb::Annotation> annotations;
    std::string error;
    EXPECT_TRUE(
        wfdb::ReadAnnotations(fs::path(QUENTA_SHARED_DATA) / "wfdb" / (name + ".atr"), &annotations, &error));
    std::vector<ec57::LabelledBeat> reference;
    for (const wfdb::Annotation& a : annotations)
        if (wfdb::IsBeatCode(a.code))
            reference.push_back({a.sample, wfdb::IsVentricularCode(a.code), a.code == wfdb::kFusion || a.code == 13});
    return reference;
}

std::vector<ec57::LabelledBeat> Labelled(const std::vector<SBeatDetItem>& beats)
{
    std::vector<ec57::LabelledBeat> out;
    for (const SBeatDetItem& b : beats)
        out.push_back({b.rPosition, b.beatClass == 1 || b.beatClass == 3, false});
    return out;
}

int Unclassified(const std::vector<SBeatDetItem>& beats)
{
    return static_cast<int>(std::count_if(beats.begin(), beats.end(), [](const auto& b) { return b.beatClass == 8; }));
}

using BeatDetectRobustness = holtertest::TemporaryFolderTest;

// A constant offset of 5 mV either way, as real recorders give, changes neither the beats nor
// their classes: it leaves no more than 0.1 % of the beats unclassified beyond those of the
// centred signal (208's beats found only in V1 while MLII was disturbed stay unclassified, 8 of
// 2958), and the ventricular ectopic beat scores stay those of the centred signal.
TEST_F(BeatDetectRobustness, ConstantOffsetKeepsClasses)
{
    for (const char* name : {"100", "208"}) {
        const std::vector<ec57::LabelledBeat> reference = Reference(name);
        holtertest::LongTermRecording rec;
        ASSERT_TRUE(holtertest::MakeLongTermRecording(name, dir_ / "centred.dat", &rec));
        const Analysis centred = Analyse(rec);
        ASSERT_GT(centred.result, 0);
        const ec57::VebScore base = ec57::ScoreVeb(reference, Labelled(centred.beats), rec.rate);
        for (const int mv : {5, -5}) {
            SCOPED_TRACE(std::string(name) + " offset " + std::to_string(mv) + " mV");
            ASSERT_TRUE(holtertest::MakeLongTermRecording(name, dir_ / "offset.dat", &rec, 0, mv * rec.adGain));
            const Analysis shifted = Analyse(rec);
            ASSERT_GT(shifted.result, 0);
            const ec57::VebScore veb = ec57::ScoreVeb(reference, Labelled(shifted.beats), rec.rate);
            std::printf("record %s %+d mV: %d beats, %d unclassified (centred %d); VEB Se %.2f %% +P %.2f %% "
                        "(centred %.2f %%, %.2f %%)\n",
                        name, mv, shifted.result, Unclassified(shifted.beats), Unclassified(centred.beats),
                        veb.Sensitivity(), veb.PositivePredictivity(), base.Sensitivity(),
                        base.PositivePredictivity());
            EXPECT_LE((Unclassified(shifted.beats) - Unclassified(centred.beats)) * 1000, shifted.result);
            EXPECT_LE(Unclassified(centred.beats) * 200, centred.result);
            EXPECT_NEAR(veb.Sensitivity(), base.Sensitivity(), 0.5);
            EXPECT_NEAR(veb.PositivePredictivity(), base.PositivePredictivity(), 0.5);
        }
    }
}

// Beats are found up to the last QRS complex of the recording, and the one ventricular beat
// of 100 (near its end) is called ventricular.
TEST_F(BeatDetectRobustness, BeatsUpToTheEnd)
{
    for (const char* name : {"100", "208"}) {
        SCOPED_TRACE(name);
        const std::vector<ec57::LabelledBeat> reference = Reference(name);
        holtertest::LongTermRecording rec;
        ASSERT_TRUE(holtertest::MakeLongTermRecording(name, dir_ / "rec.dat", &rec));
        const Analysis a = Analyse(rec);
        ASSERT_GT(a.result, 0);
        const int64_t last = reference.back().sample;
        const int64_t window = rec.rate * 150 / 1000;
        std::printf("record %s: last reference beat %lld, last beat found %d\n", name, static_cast<long long>(last),
                    a.beats.back().rPosition);
        EXPECT_LE(std::abs(a.beats.back().rPosition - last), window);
        for (const ec57::LabelledBeat& r : reference) {
            if (!r.ventricular || std::string(name) != "100")
                continue;
            const auto it = std::find_if(a.beats.begin(), a.beats.end(), [&](const SBeatDetItem& b) {
                return std::abs(b.rPosition - r.sample) <= window;
            });
            ASSERT_NE(it, a.beats.end());
            EXPECT_TRUE(it->beatClass == 1 || it->beatClass == 3) << "class " << it->beatClass << " at " << r.sample;
        }
    }
}

// Atrial fibrillation time of one excerpt, scored against its own rhythm annotations.
struct AfScore {
    int64_t reference = 0, detected = 0, both = 0;  // samples
    double Sensitivity() const { return reference ? 100.0 * both / reference : 100.0; }
    double PositivePredictivity() const { return detected ? 100.0 * both / detected : 100.0; }
};

using Spans = std::vector<std::pair<int64_t, int64_t>>;

int64_t Overlap(const Spans& a, const Spans& b)
{
    int64_t sum = 0;
    for (const auto& x : a)
        for (const auto& y : b)
            sum += std::max<int64_t>(0, std::min(x.second, y.second) - std::max(x.first, y.first));
    return sum;
}

int64_t Length(const Spans& a)
{
    int64_t sum = 0;
    for (const auto& x : a)
        sum += x.second - x.first;
    return sum;
}

// The analysed beats run through the atrial fibrillation detector: its episodes as spans from
// the R wave of their first beat to that of their last.
Spans DetectAf(const Analysis& a, int32_t rate)
{
    std::vector<SRhythmBeat> beats;
    beats.reserve(a.beats.size());
    for (const SBeatDetItem& b : a.beats) {
        SRhythmBeat r;
        r.rr = r.rr2 = b.rr;
        r.type = b.beatClass;
        r.rate = rate;
        beats.push_back(r);
    }
    std::vector<SRhythmEvent> events(beats.size());
    SAfControl control;
    control.beats = static_cast<int32_t>(beats.size());
    const int n = Az_AFdetect(events.data(), beats.data(), &control);
    Spans detected;
    for (int e = 0; e < n; ++e)
        detected.emplace_back(a.beats[static_cast<size_t>(events[static_cast<size_t>(e)].begin)].rPosition,
                              a.beats[static_cast<size_t>(events[static_cast<size_t>(e)].end)].rPosition);
    return detected;
}

// The excerpts of each patient joined into one recording (longer than the five minutes the
// analysis needs), analysed, and the beats run through the atrial fibrillation detector. AF time
// is scored per excerpt, leaving out the beats before the detector's 190-beat start.
TEST_F(BeatDetectRobustness, AtrialFibrillationOnRecorderExcerpts)
{
    struct Patient {
        std::vector<std::string> names;
        bool af;
    };
    const Patient patients[] = {{{"data_92_4", "data_92_12", "data_92_19"}, true},
                                {{"data_35_4", "data_35_6", "data_35_10"}, false}};
    AfScore total92;
    for (const Patient& patient : patients) {
        holtertest::LongTermRecording rec;
        std::vector<holtertest::JoinedPiece> pieces;
        // Lead II first: the beats are classified on the first lead, and lead I of these
        // recordings carries less than half a millivolt.
        ASSERT_TRUE(holtertest::JoinRecords("af", patient.names, 0, false, 1000, dir_ / "af.dat", &rec, &pieces, 1));
        ASSERT_GT(rec.frames, 300 * rec.rate);
        const Analysis a = Analyse(rec);
        ASSERT_GT(a.result, 190) << "the analysis refused the joined recording";
        const Spans detected = DetectAf(a, rec.rate);
        const int64_t start = a.beats[190].rPosition;
        const ec57::Score qrs = ec57::ScoreBeats(rec.referenceBeats, [&] {
            std::vector<int64_t> p;
            for (const SBeatDetItem& b : a.beats)
                p.push_back(b.rPosition);
            return p;
        }(), rec.rate, 0.150, 0.0);
        std::printf("patient %s: %d beats, %d unclassified, QRS Se %.2f %% +P %.2f %%, %d AF episodes\n",
                    patient.names[0].substr(0, 7).c_str(), a.result, Unclassified(a.beats), qrs.Sensitivity(),
                    qrs.PositivePredictivity(), static_cast<int>(detected.size()));
        for (const holtertest::JoinedPiece& piece : pieces) {
            const int64_t from = std::max(piece.first, start), to = piece.first + piece.frames;
            Spans reference, found;
            bool inAf = false;
            int64_t since = piece.first;
            for (const auto& [at, af] : piece.rhythm) {
                if (inAf)
                    reference.emplace_back(since, at);
                inAf = af;
                since = at;
            }
            if (inAf)
                reference.emplace_back(since, to);
            auto clip = [&](Spans& spans) {
                Spans out;
                for (auto [b, e] : spans)
                    if (std::min(e, to) > std::max(b, from))
                        out.emplace_back(std::max(b, from), std::min(e, to));
                spans = out;
            };
            clip(reference);
            found = detected;
            clip(found);
            AfScore s{Length(reference), Length(found), Overlap(reference, found)};
            std::printf("  %s: AF reference %.1f s, detected %.1f s, Se %.1f %% +P %.1f %%\n", piece.name.c_str(),
                        s.reference / double(rec.rate), s.detected / double(rec.rate), s.Sensitivity(),
                        s.PositivePredictivity());
            for (const auto& [b, e] : found)
                std::printf("    detected %.1f..%.1f s\n", (b - piece.first) / double(rec.rate),
                            (e - piece.first) / double(rec.rate));
            for (const auto& [b, e] : reference)
                std::printf("    reference %.1f..%.1f s\n", (b - piece.first) / double(rec.rate),
                            (e - piece.first) / double(rec.rate));
            if (!patient.af) {
                EXPECT_EQ(s.detected, 0) << piece.name;
                continue;
            }
            total92.reference += s.reference;
            total92.detected += s.detected;
            total92.both += s.both;
            // Each detected episode ends within 10 s of the end of the reference episode it meets.
            for (const auto& [b, e] : found) {
                for (const auto& [rb, re] : reference) {
                    if (std::min(e, re) > std::max(b, rb)) {
                        EXPECT_LE(std::abs(e - re), 10 * rec.rate)
                            << piece.name << " episode ending at " << (e - piece.first) / rec.rate << " s";
                    }
                }
            }
        }
    }
    std::printf("data_92: AF duration Se %.1f %% +P %.1f %%\n", total92.Sensitivity(),
                total92.PositivePredictivity());
    EXPECT_GE(total92.Sensitivity(), 90.0);
    EXPECT_GE(total92.PositivePredictivity(), 90.0);
}

// Short AF runs inside a longer recording: cuts of the paroxysmal AF excerpts joined so that AF
// runs of 30, 45 and 60 s (the longer ones made of AF stretches joined end to end) sit between
// sinus stretches of 80 to 120 s. Every run is found, its ends within 10 s, and no AF is called
// in the sinus stretches beyond those 10 s.
TEST_F(BeatDetectRobustness, ShortAtrialFibrillationRunsBetweenSinusStretches)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored form" : "as recorded");
        holtertest::LongTermRecording rec;
        std::vector<holtertest::FrameSpan> runs;
        ASSERT_TRUE(holtertest::MakeShortAfRuns(stored, dir_ / "af-runs.dat", &rec, &runs));
        const Analysis a = Analyse(rec);
        ASSERT_GT(a.result, 190);
        const Spans detected = DetectAf(a, rec.rate);
        holtertest::ExpectAfRunsFound(runs, detected, rec.rate);
    }
}

}  // namespace
