// The whole resting analysis on ten real twelve-lead recordings with cardiologists' diagnoses
// (PhysioNet/CinC 2021, Chapman-Shaoxing/Ningbo: 10 s, 500 Hz, resampled here to 1000 Hz), scored
// against the SNOMED-CT codes of each header: all ten carry atrial premature beats and none is in
// atrial fibrillation. A second test adds electrode pops to one lead after another of a real
// recording and shows where the analysis gives up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LabelledRecords.h"

using namespace ecginterp;

namespace {

const std::filesystem::path kCincData = std::filesystem::path(QUENTA_SHARED_DATA) / "cinc2021";
using labelled::kRate;
using labelled::kWindow;

// SNOMED-CT codes of the headers.
const std::string kSnomedAtrialPremature = "284470004";
const std::string kSnomedVentricularPremature = "427172004";
const std::string kSnomedSinusTachycardia = "427084000";
const std::string kSnomedSinusBradycardia = "426177001";
const std::string kSnomedSinusArrhythmia = "427393009";

// Statement codes of the analysis.
const std::set<int> kFibrillationOrFlutter = {8210, 82101, 82102, 82103, 82108, 82109, 8250, 82503, 82505, 85201};
const std::set<int> kSupraventricularPremature = {8470, 8474, 8475};
const std::set<int> kVentricularPremature = {8570, 8574, 8575};
constexpr int kSinusRhythm = 8110, kSinusArrhythmia = 8102, kMarkedSinusArrhythmia = 8108;
constexpr int kSinusTachycardia = 8120, kSinusBradycardia = 8130;

using Labelled = labelled::Recording;
using labelled::Analyse;
using labelled::Outcome;

Labelled Load(const std::string& name)
{
    Labelled r;
    std::string error;
    EXPECT_TRUE(labelled::Load(kCincData, name, &r, &error)) << error;
    return r;
}

std::vector<std::string> RecordNames()
{
    std::vector<std::string> names;
    for (int k = 0; k < 10; ++k) names.push_back("JS2000" + std::to_string(k));
    return names;
}

}  // namespace

TEST(RestEcgCinc2021, LabelledTwelveLeadRecordings)
{
    int withAtrialPremature = 0;
    for (const std::string& name : RecordNames()) {
        const Labelled r = Load(name);
        ASSERT_EQ(r.leads.size(), 12u) << name;
        const Outcome o = Analyse(r, r.leads);
        std::printf("%s  age %3d %s  HR %3d  beats %2d  result %2d  statements %s\n", name.c_str(), r.ageYears,
                    r.female ? "F" : "M", o.heartRate, o.beats, o.result, o.Codes().c_str());
        EXPECT_EQ(o.result, kRestEcgAnalysed) << name;
        withAtrialPremature += o.HasAny(kSupraventricularPremature) ? 1 : 0;
        EXPECT_FALSE(o.HasAny(kFibrillationOrFlutter)) << name << ": " << o.Codes();
        if (r.dx.count(kSnomedVentricularPremature) == 0) {
            EXPECT_FALSE(o.HasAny(kVentricularPremature)) << name << ": " << o.Codes();
            EXPECT_TRUE(o.HasAny(kSupraventricularPremature)) << name << ": " << o.Codes();
        }
        if (r.dx.count(kSnomedSinusTachycardia)) {
            EXPECT_TRUE(o.Has(kSinusTachycardia)) << name << ": " << o.Codes();
        } else if (r.dx.count(kSnomedSinusBradycardia)) {
            EXPECT_TRUE(o.Has(kSinusBradycardia)) << name << ": " << o.Codes();
        } else if (r.dx.count(kSnomedSinusArrhythmia)) {
            EXPECT_TRUE(o.Has(kSinusRhythm) || o.Has(kSinusArrhythmia) || o.Has(kMarkedSinusArrhythmia))
                << name << ": " << o.Codes();
        }
    }
    std::printf("atrial premature beats reported on %d of 10\n", withAtrialPremature);
    // Every recording carries atrial premature beats; where ventricular ones are found too, the
    // final stage reports the ventricular ones only (JS20005 and JS20006, both labelled with them).
    EXPECT_GE(withAtrialPremature, 8);
}

namespace {

// Electrode pops on one lead: every 700 ms a step of -11 mV within 2 ms that recovers with a
// 150 ms time constant, on top of the lead's own signal.
void AddElectrodePops(std::vector<int16_t>& lead, int phase)
{
    for (int pop = 300 + phase; pop < kWindow; pop += 700) {
        for (int i = pop; i < kWindow && i < pop + 1000; ++i) {
            const double t = i - pop;
            const double ramp = std::min(1.0, (t + 1) / 2.0);
            const double v = lead[i] - 11000.0 * ramp * std::exp(-t / 150.0);
            lead[i] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
        }
    }
}

}  // namespace

// One to six leads with electrode pops on a real recording: the broken leads are left out and
// named by statement 981 with their lead mask, the rest is analysed; with six of the eight
// independent leads broken (no intact precordial lead left) the analysis gives up with 982.
TEST(RestEcgCinc2021, BrokenLeadsAreLeftOutUntilTooFewRemain)
{
    const Labelled r = Load("JS20009");
    ASSERT_EQ(r.leads.size(), 12u);
    const Outcome clean = Analyse(r, r.leads);
    ASSERT_EQ(clean.result, kRestEcgAnalysed);

    struct Case {
        std::vector<int> broken;  // lead positions given electrode pops
        bool analysed;
        bool rhythmKept;          // the rhythm statements of the clean recording stay
    };
    const Case cases[] = {
        {{7}, true, true},                     // V2, a detection lead: V1 stands in
        {{1}, true, false},                    // II and with it III, aVR, aVL, aVF: I stands in for
                                               // detection and the atrial analysis; the frontal P
                                               // axis (from I and II) is lost, the P waves read atrial
        {{7, 10}, true, true},                 // V2 and V5
        {{7, 10, 6}, true, true},              // V1, V2, V5
        {{6, 7, 8, 9, 10, 11}, false, false},  // every precordial lead
    };
    std::printf("broken leads            result  HR  beats  statements\n");
    for (const Case& c : cases) {
        std::vector<std::vector<int16_t>> leads = r.leads;
        uint32_t mask = 0;
        for (std::size_t k = 0; k < c.broken.size(); ++k) {
            AddElectrodePops(leads[c.broken[k]], static_cast<int>(37 * k));
            mask |= 1u << c.broken[k];
        }
        if (mask & 3u) mask |= 0x3Cu;  // III, aVR, aVL, aVF follow I and II
        const Outcome o = Analyse(r, leads);
        std::string names;
        for (int lead : c.broken) names += std::to_string(lead) + " ";
        std::printf("%-22s  %6d  %3d  %5d  %s\n", names.c_str(), o.result, o.heartRate, o.beats, o.Codes().c_str());
        if (c.analysed) {
            EXPECT_EQ(o.result, kRestEcgAnalysed) << names;
            EXPECT_TRUE(o.Has(981)) << names << ": " << o.Codes();
            EXPECT_EQ(o.ValueOf(981), mask) << names;
            EXPECT_NEAR(o.heartRate, clean.heartRate, 3) << names;
            EXPECT_EQ(o.beats, clean.beats) << names;
            EXPECT_FALSE(o.Has(kStatementCannotAnalyse)) << names;
            EXPECT_FALSE(o.HasAny(kFibrillationOrFlutter)) << names << ": " << o.Codes();
            EXPECT_EQ(o.Has(8470), clean.Has(8470)) << names << ": " << o.Codes();
            if (c.rhythmKept) {
                EXPECT_EQ(o.Has(kSinusTachycardia), clean.Has(kSinusTachycardia)) << names << ": " << o.Codes();
            }
        } else {
            EXPECT_EQ(o.result, kRestEcgFailed) << names;
            ASSERT_FALSE(o.statements.empty());
            EXPECT_EQ(o.statements[0].Code, kStatementCannotAnalyse) << names;
        }
    }
}

