// Rhythm events on real recordings: MIT-BIH 100 (sinus, few ectopic beats), 208 (frequent
// ventricular ectopy, couplets and runs, no atrial fibrillation) and SVDB 800 (supraventricular
// ectopy). The beat list comes once from the whole-recording beat detection and classification
// and once from the reference annotations; the events found are printed for the record.
#include "LongTermRecordingFixture.h"

#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/RhythmEvents.h>

#include "Wfdb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reference annotation code to beat type: 0 normal, 1 ventricular, 2 supraventricular,
// 3 escape or fusion (neither), 8 paced or unclassifiable (neither).
int32_t TypeOfAnnotation(int code)
{
    switch (code) {
    case 1: case 2: case 3: case 25:
        return 0;
    case 5: case 41:
        return 1;
    case 4: case 7: case 8: case 9:
        return 2;
    case 6: case 10: case 11: case 34: case 35:
        return 3;
    default:
        return 8;
    }
}

struct Events {
    int beats = 0;
    std::map<int, int> byCode;  // code -> count
    std::vector<SRhythmEvent> af;
};

Events RunEvents(std::vector<SRhythmBeat>& beats)
{
    Events e;
    e.beats = static_cast<int>(beats.size());
    std::vector<SRhythmEvent> out(2 * beats.size() + 2);
    const SEventLmt limits;
    rhymthout(out.data(), beats.data(), e.beats, limits, 1);
    const int n = rhymthout(out.data(), beats.data(), e.beats, limits, 0);
    for (int k = 0; k < n; ++k) {
        ++e.byCode[out[static_cast<std::size_t>(k)].code];
        if (out[static_cast<std::size_t>(k)].code == kRhythmAtrialFibrillation)
            e.af.push_back(out[static_cast<std::size_t>(k)]);
    }
    return e;
}

SRhythmBeat Beat(int32_t type, int64_t rr, int rate)
{
    SRhythmBeat b;
    b.type = type;
    b.rr = b.rr2 = static_cast<int32_t>(rr);
    b.rate = rate;
    return b;
}

void Print(const char* source, const std::string& name, const Events& e)
{
    std::string s;
    for (const auto& [code, count] : e.byCode)
        s += " " + std::to_string(code) + ":" + std::to_string(count);
    std::printf("record %s (%s): %d beats, events by code:%s\n", name.c_str(), source, e.beats, s.c_str());
    for (const SRhythmEvent& a : e.af)
        std::printf("  atrial fibrillation beats %d..%d\n", a.begin, a.end);
}

class RhythmEventsRealData : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("holterevt-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        FreeBeatMemoryHolter();
        fs::remove_all(dir_);
    }

    // Beat list from the reference annotations.
    Events FromAnnotations(const std::string& name)
    {
        wfdb::Header header;
        std::string error;
        const fs::path base = fs::path(QUENTA_SHARED_DATA) / "wfdb";
        EXPECT_TRUE(wfdb::ReadHeader(base / (name + ".hea"), &header, &error)) << error;
        std::vector<wfdb::Annotation> annotations;
        EXPECT_TRUE(wfdb::ReadAnnotations(base / (name + ".atr"), &annotations, &error)) << error;
        const int rate = static_cast<int>(header.frequency);
        std::vector<SRhythmBeat> beats;
        int64_t previous = -1;
        for (const wfdb::Annotation& a : annotations) {
            if (!wfdb::IsBeatCode(a.code))
                continue;
            beats.push_back(Beat(TypeOfAnnotation(a.code), previous < 0 ? 0 : a.sample - previous, rate));
            previous = a.sample;
        }
        Events e = RunEvents(beats);
        Print("reference annotations", name, e);
        return e;
    }

    // Beat list from the whole-recording beat detection and classification.
    Events FromDetection(const std::string& name)
    {
        holtertest::LongTermRecording rec;
        if (!holtertest::MakeLongTermRecording(name, dir_ / (name + ".dat"), &rec))
            return {};
        std::vector<SBeatDetItem> items;
        EXPECT_GT(holtertest::AnalyseRecording(rec, &items), 0);
        std::vector<SRhythmBeat> beats;
        for (const SBeatDetItem& b : items)
            beats.push_back(Beat(b.beatClass, b.rr, rec.rate));
        Events e = RunEvents(beats);
        Print("beat detection", name, e);
        return e;
    }

    fs::path dir_;
};

TEST_F(RhythmEventsRealData, MitBih208VentricularEctopyWithoutAtrialFibrillation)
{
    const Events detected = FromDetection("208");
    EXPECT_TRUE(detected.af.empty());
    // 96 single ventricular beats and 381 pairs when this was written (106 and 422 while more of
    // the 373 fusion beats, which the reference does not count as ventricular, were called
    // ventricular: 258 now, 297 then).
    EXPECT_GT(detected.byCode.count(kRhythmVSingle) ? detected.byCode.at(kRhythmVSingle) : 0, 90);
    EXPECT_GT(detected.byCode.count(kRhythmVPair) ? detected.byCode.at(kRhythmVPair) : 0, 10);
    // The annotated list for comparison: its ventricular singles and pairs.
    const Events reference = FromAnnotations("208");
    EXPECT_GT(reference.byCode.count(kRhythmVSingle) ? reference.byCode.at(kRhythmVSingle) : 0, 100);
    EXPECT_GT(reference.byCode.count(kRhythmVPair) ? reference.byCode.at(kRhythmVPair) : 0, 10);
}

TEST_F(RhythmEventsRealData, MitBih100AndSvdb800)
{
    for (const Events& e : {FromDetection("100"), FromAnnotations("100")}) {
        EXPECT_TRUE(e.af.empty());
        EXPECT_EQ(e.byCode.count(kRhythmVRun), 0u);
        EXPECT_EQ(e.byCode.count(kRhythmVTachycardia), 0u);
    }
    FromAnnotations("800");
    FromDetection("800");
}

}  // namespace
