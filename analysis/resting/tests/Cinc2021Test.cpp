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

#include "EcgInterp/EcgInterp.h"
#include "RestEcgRecord.h"
#include "RestRecordFixture.h"
#include "RestState.h"
#include "Wfdb.h"

using namespace ecginterp;

namespace {

const std::filesystem::path kData = std::filesystem::path(QUENTA_SHARED_DATA) / "cinc2021";
constexpr int kRate = 1000;
constexpr int kWindow = 10 * kRate;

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

struct Labelled {
    std::string name;
    int ageYears = 0;
    bool female = false;
    std::set<std::string> dx;
    std::vector<std::vector<int16_t>> leads;  // 12 leads at 1000 Hz, 1000 counts per mV
};

Labelled Load(const std::string& name)
{
    Labelled r;
    r.name = name;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    EXPECT_TRUE(wfdb::ReadSignals(kData / (name + ".hea"), &header, &samples, &error)) << error;
    EXPECT_EQ(samples.size(), 12u) << name;
    for (const std::string& c : header.comments) {
        std::istringstream in(c);
        std::string key, value;
        in >> key >> value;
        if (key == "Age:") {
            r.ageYears = std::atoi(value.c_str());
        } else if (key == "Sex:") {
            r.female = value == "Female";
        } else if (key == "Dx:") {
            std::istringstream codes(value);
            for (std::string code; std::getline(codes, code, ',');) r.dx.insert(code);
        }
    }
    for (const std::vector<int32_t>& lead : samples) {
        const std::vector<int32_t> up = wfdb::Resample(lead, header.frequency, kRate);
        std::vector<int16_t> out(kWindow, 0);
        for (int i = 0; i < kWindow && i < static_cast<int>(up.size()); ++i) {
            out[i] = static_cast<int16_t>(std::clamp<int32_t>(up[i], -32768, 32767));
        }
        r.leads.push_back(std::move(out));
    }
    return r;
}

struct Outcome {
    int result = 0;
    int heartRate = 0;
    int beats = 0;
    std::vector<RESTECG_STATEMENT> statements;
    bool Has(int code) const
    {
        return std::any_of(statements.begin(), statements.end(), [code](const RESTECG_STATEMENT& s) { return s.Code == code; });
    }
    bool HasAny(const std::set<int>& codes) const
    {
        return std::any_of(statements.begin(), statements.end(), [&](const RESTECG_STATEMENT& s) { return codes.count(s.Code) > 0; });
    }
    uint32_t ValueOf(int code) const
    {
        for (const RESTECG_STATEMENT& s : statements) {
            if (s.Code == code) return static_cast<uint32_t>(s.Value);
        }
        return 0;
    }
    std::string Codes() const
    {
        std::string text;
        for (const RESTECG_STATEMENT& s : statements) {
            text += std::to_string(s.Code);
            if (s.Value != 0) text += "/" + std::to_string(s.Value);
            text += " ";
        }
        return text;
    }
};

Outcome Analyse(const Labelled& r, const std::vector<std::vector<int16_t>>& leads)
{
    RestRecord rec(kRate, kWindow);
    rec.record()->Resolution = 1000;
    rec.record()->PaceMode = 0;
    rec.record()->AgeDays = static_cast<uint16_t>(r.ageYears * 365);
    rec.record()->Sex = r.female ? 2 : 1;
    for (int lead = 0; lead < 12; ++lead) {
        std::copy(leads[lead].begin(), leads[lead].end(), rec.lead(lead));
    }
    Outcome o;
    o.result = RestEcgAnalysis(rec.record(), nullptr);
    o.heartRate = rec.record()->Global.HeartRate;
    o.beats = State().qrsCount;
    for (const RESTECG_STATEMENT& s : rec.record()->Statements) {
        if (s.Code == 0) break;
        o.statements.push_back(s);
    }
    return o;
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

