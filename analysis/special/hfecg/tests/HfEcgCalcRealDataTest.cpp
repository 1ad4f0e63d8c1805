// The high-frequency ECG library on a real 12-lead recording: PTB s0010_re (38.4 s at 1000 Hz)
// written as a packed record file and read back; a copy that starts inside a QRS; and the
// recording repeated to the record's full 300000 frames.
#include <EcgRecordFile/EcgRecordFile.h>
#include <HfEcgCalc/HfEcgCalc.h>

#include "ThreeLeadDetector.h"

#include <gtest/gtest.h>

#include <PythonReference.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TwelveLeadRecord.h"

namespace {

namespace fs = std::filesystem;

using Table = std::vector<std::array<int, kHfEcgRowLength>>;

// Callers check the result for null before using it, since each failed step ends in a null record.
// The write and read pass means that the tests work on samples that went through the packed form,
// not on the loader's own copy.
std::unique_ptr<ECGRECORD> LoadS0010()
{
    std::string error;
    const auto original = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
    if (original == nullptr) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    // Through the packed file form, as the plug-in reads it.
    std::string dir = (fs::temp_directory_path() / "hfecgcalc-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so dir holds the real directory name from here on;
    // the path below must be built after this call.
    if (::mkdtemp(dir.data()) == nullptr) return nullptr;
    const std::string path = dir + "/s0010_re.ecg";
    auto record = std::make_unique<ECGRECORD>();
    std::memset(record.get(), 0, sizeof(ECGRECORD));
    // The read runs only if the write returned 0. The directory is removed before the result is
    // checked, so a failed round trip leaves no files behind either.
    const bool ok = WritePackedEcgRecord(path.c_str(), original.get()) == 0 && ReadPackedEcgRecord(path.c_str(), record.get()) == 0;
    fs::remove_all(dir);
    EXPECT_TRUE(ok);
    return ok ? std::move(record) : nullptr;
}

// The three-lead detector's beats (frame indices) over II, V2 and V6 taken every fourth frame.
std::vector<int> ThreeLeadBeats(const ECGRECORD& rec)
{
    std::vector<int16_t> ii, v2, v6;
    // Taking every fourth frame turns 1000 Hz into the 250 Hz passed below, without averaging;
    // 38400 frames give 9600 samples. The step, the rate and the factor 4 on the way back belong
    // together and fit only a 1000 Hz record.
    for (uint32_t f = 0; f < rec.frameCount; f += 4) {
        ii.push_back(rec.samples[f][1]);
        v2.push_back(rec.samples[f][7]);
        v6.push_back(rec.samples[f][11]);
    }
    const std::vector<int32_t> p = hfecg::DetectThreeLeadBeats(ii.data(), v2.data(), v6.data(), static_cast<int>(ii.size()), 250);
    std::vector<int> beats;
    // Entry 0 is a fixed 0 and not a beat, so reading starts at 1 and the next 0 ends the list.
    // Sample 250 becomes frame 1000.
    for (std::size_t i = 1; i < p.size() && p[i] != 0; ++i) beats.push_back(p[i] * 4);
    return beats;
}

int Nearest(const std::vector<int>& values, int to)
{
    // The list must not be empty, because the result of min_element is dereferenced unchecked. Of
    // two values equally far away the earlier entry wins.
    return *std::min_element(values.begin(), values.end(), [&](int a, int b) { return std::abs(a - to) < std::abs(b - to); });
}

Table NotchSlurTable(ECGRECORD* rec)
{
    Table table(kHfEcgRows);
    // The -1 marks cells that the run did not write; RowLength relies on it to find the end of a
    // row.
    for (auto& row : table) row.fill(-1);
    CHfEcgCalc calc;
    // The vector keeps its arrays back to back, so its storage can be passed as a plain
    // two-dimensional array of rows.
    calc.MyNotchSlurDetectFun(rec, reinterpret_cast<int(*)[kHfEcgRowLength]>(table.data()));
    return table;
}

// Counts the cells before the first -1, which is the number of beats written for that row; a row
// without any -1 gives the full kHfEcgRowLength.
int RowLength(const Table& t, int row)
{
    int n = 0;
    while (n < kHfEcgRowLength && t[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)] != -1) ++n;
    return n;
}

TEST(HfEcgCalcRealData, PtbS0010EveryRWaveOnceAndCountsPerLead)
{
    const auto rec = LoadS0010();
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->sampleRate, 1000);
    CHfEcgCalc calc;
    std::vector<int> r(kHfEcgPositionCapacity);
    int rCount = 0;
    calc.DetectRPosition(rec.get(), r.data(), &rCount);
    // The buffer is sized to full capacity for the call and then cut to the reported count, so
    // that unused zeros are not taken for R waves at frame 0.
    r.resize(static_cast<std::size_t>(rCount));
    ASSERT_GT(rCount, 45);

    const std::vector<int> beats = ThreeLeadBeats(*rec);
    std::printf("R pass %d waves, three-lead detector %zu beats\n", rCount, beats.size());
    // At 1000 Hz the 150 frames are 150 ms. A count of 0 means a missed beat and 2 a double
    // detection, so both fail.
    for (int p : r) {
        const auto n = std::count_if(beats.begin(), beats.end(), [&](int b) { return std::abs(b - p) <= 150; });
        EXPECT_EQ(n, 1) << "R wave at " << p;
    }
    // The R pass reports a beat only after its detection delay: a beat in the last half second
    // may be the three-lead detector's alone.
    const int reported = static_cast<int>(rec->frameCount) - 500;
    for (int b : beats) {
        if (b < reported) {
            EXPECT_LE(std::abs(Nearest(r, b) - b), 150) << "detection at " << b;
        }
    }

    const Table table = NotchSlurTable(rec.get());
    // Each lead owns two neighbouring rows, notches in 2 * lead and slurs in 2 * lead + 1: lead 7
    // uses rows 14 and 15.
    for (int lead = 0; lead < kEcgRecordLeads; ++lead) {
        EXPECT_EQ(RowLength(table, 2 * lead), static_cast<int>(beats.size())) << "lead " << lead;
        int notches = 0, slurs = 0;
        for (std::size_t b = 0; b < beats.size(); ++b) {
            EXPECT_GE(table[static_cast<std::size_t>(2 * lead)][b], 0);
            EXPECT_GE(table[static_cast<std::size_t>(2 * lead + 1)][b], 0);
            notches += table[static_cast<std::size_t>(2 * lead)][b];
            slurs += table[static_cast<std::size_t>(2 * lead + 1)][b];
        }
        std::printf("lead %2d: %3d notches, %3d slurs over %zu beats\n", lead, notches, slurs, beats.size());
    }
}

// The notch and slur counts of every lead and beat against a second count made from the published
// definitions in numpy (notch_slur_reference.py) on the same samples and the same beats.
TEST(HfEcgCalcRealData, PtbS0010NotchAndSlurCountsAgreeWithASecondCount)
{
    const auto rec = LoadS0010();
    ASSERT_NE(rec, nullptr);
    const std::vector<int> beats = ThreeLeadBeats(*rec);
    ASSERT_GT(beats.size(), 40u);
    const Table table = NotchSlurTable(rec.get());

    // The script's input is a header line, one line of beat frames, then one line per lead; the
    // record is stored by frame, so the loops below turn it round.
    std::ostringstream input;
    input << rec->sampleRate << ' ' << rec->frameCount << ' ' << beats.size() << '\n';
    for (int b : beats) input << b << ' ';
    input << '\n';
    for (int lead = 0; lead < kEcgRecordLeads; ++lead) {
        for (uint32_t f = 0; f < rec->frameCount; ++f) input << rec->samples[f][lead] << ' ';
        input << '\n';
    }
    const testsupport::ReferenceValues ref = testsupport::RunReferenceScript(
        std::string(QUENTA_SOURCE_DIR) + "/analysis/special/hfecg/tests/notch_slur_reference.py", {}, input.str());
    ASSERT_FALSE(ref.empty());
    int all = 0;
    for (int lead = 0; lead < kEcgRecordLeads; ++lead) {
        int notches = 0, slurs = 0, refNotches = 0, refSlurs = 0;
        for (std::size_t b = 0; b < beats.size(); ++b) {
            const std::string key = "lead" + std::to_string(lead) + "_beat" + std::to_string(b) + "_";
            // Checked first because at() throws on an absent key, which would hide which lead and
            // beat had no reference value.
            ASSERT_EQ(ref.count(key + "notches"), 1u) << key;
            const int n = table[static_cast<std::size_t>(2 * lead)][b];
            const int s = table[static_cast<std::size_t>(2 * lead + 1)][b];
            EXPECT_EQ(n, static_cast<int>(ref.at(key + "notches"))) << key;
            EXPECT_EQ(s, static_cast<int>(ref.at(key + "slurs"))) << key;
            notches += n;
            slurs += s;
            refNotches += static_cast<int>(ref.at(key + "notches"));
            refSlurs += static_cast<int>(ref.at(key + "slurs"));
        }
        all += notches + slurs;
        std::printf("lead %2d: %3d notches (second count %3d), %3d slurs (second count %3d)\n", lead, notches,
                    refNotches, slurs, refSlurs);
    }
    EXPECT_GT(all, 0) << "a record with no notch and no slur checks nothing";
}

TEST(HfEcgCalcRealData, ACopyStarting30msBeforeAnRWave)
{
    const auto rec = LoadS0010();
    ASSERT_NE(rec, nullptr);
    CHfEcgCalc calc;
    std::vector<int> r(kHfEcgPositionCapacity);
    int rCount = 0;
    calc.DetectRPosition(rec.get(), r.data(), &rCount);
    ASSERT_GT(rCount, 3);
    // The third R wave is used, so two beats fall away; the check above guarantees that r[2]
    // exists.
    const int start = r[2] - 30;
    auto copy = std::make_unique<ECGRECORD>(*rec);
    const int frames = static_cast<int>(rec->frameCount) - start;
    std::memmove(copy->samples, rec->samples[start], sizeof(copy->samples[0]) * static_cast<std::size_t>(frames));
    copy->frameCount = static_cast<uint32_t>(frames);
    const Table table = NotchSlurTable(copy.get());
    const int beats = RowLength(table, 0);
    std::printf("copy from frame %d: %d beats, first beat notches %d slurs %d\n", start, beats, table[0][0], table[1][0]);
    // With two beats cut off, about rCount - 2 remain; the bound tolerates two fewer than that.
    EXPECT_GT(beats, rCount - 5);
}

TEST(HfEcgCalcRealData, TheRecordingRepeatedToThreeHundredThousandFrames)
{
    const auto rec = LoadS0010();
    ASSERT_NE(rec, nullptr);
    const int frames = static_cast<int>(rec->frameCount);
    // Must be counted before frameCount grows, as it stands for a single copy.
    const int once = static_cast<int>(ThreeLeadBeats(*rec).size());
    // The source index stays below the original length, so only original frames are copied: with
    // 38400 frames, frame 38400 repeats frame 0.
    for (int f = frames; f < kEcgRecordMaxFrames; ++f) std::memcpy(rec->samples[f], rec->samples[f % frames], sizeof(rec->samples[0]));
    rec->frameCount = kEcgRecordMaxFrames;
    const Table table = NotchSlurTable(rec.get());
    const int beats = RowLength(table, 2);
    std::printf("300000 frames: %d beats (%d in one copy)\n", beats, once);
    // Multiplying first keeps the partial last copy: 50 beats in 38400 frames give 50 * 300000 /
    // 38400 = 390, whereas dividing first would give 350. The margin of 8 leaves room for beats
    // gained or lost at the seams and in the cut last copy.
    EXPECT_GE(beats, once * kEcgRecordMaxFrames / frames - 8);
    EXPECT_LE(beats, once * kEcgRecordMaxFrames / frames + 8);
}

}  // namespace
