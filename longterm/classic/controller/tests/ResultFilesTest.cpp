// The older controller's result files and temporary beat file, through its public operations on a
// case opened the way the older module opens it (the open case's record names the files, the
// controller holds the recording path and wave description). Layouts are checked with an
// independent struct parser (classic_rst_reference.py) written from the layout tables.
#include <VelmoraDrawWave/ClassicRstLayout.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <PythonReference.h>

#include "ClassicFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using classicfiletest::Reports;
using RstTestFolder = classicfiletest::TestFolder;

namespace {

const std::string kRstScript =
    std::string(QUENTA_SOURCE_DIR) + "/longterm/classic/controller/tests/classic_rst_reference.py";

// The script gets the mode as its argument and the file's bytes as its input. It answers with
// named numbers such as "c1" or "beat1.Type", so a name the layout does not produce makes at()
// throw and fails the test.
testsupport::ReferenceValues Parse(const char* mode, const fs::path& file)
{
    return testsupport::RunReferenceScript(kRstScript, {mode}, classicfiletest::Bytes(file));
}

// The case of the tests: a three-channel 256 Hz recording "rec.dat" in the folder, opened as the
// older module opens it (the record names the result files, the controller has the recording).
struct OpenedCase {
    fs::path wave;
    // The results that each save rewrites and that an ordinary read takes.
    fs::path rst;
    // The automatic results: written only by a save made while the analysis flag is false, and
    // read only after SetReadOrgData(true).
    fs::path org;
};
// Puts the case into two lasting single objects, the patient manager and the controller, so it
// must run before any controller call that needs a path. It does not clear the controller's beats
// or results; a test that needs them empty or known sets them itself.
OpenedCase OpenCase(const fs::path& folder, int paceSwitch = 0)
{
    OpenedCase c{folder / "rec.dat", folder / "rec.datRst", folder / "rec.datRstOrg"};
    // 256 x 6 x 20 = 30720 zero bytes: 20 seconds of 256 samples at 6 bytes for the three channels
    // together.
    classicfiletest::Write(c.wave, std::string(256 * 6 * 20, '\0'));
    SDiagnosisInfo info;
    info.DayCount = 1;
    info.Record.SampleRate = 256;
    info.Record.LeadType = 3;
    info.Record.ADGain = 200;
    info.Record.PaceSwitch = paceSwitch;
    info.Record.DataFilePath = c.wave.string();
    info.Record.RstFilePath = c.rst.string();
    info.Record.RstOrgFilePath = c.org.string();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = 256;
    wave.LeadType = 3;
    controller->SetWaveInfo(wave);
    controller->SetWavePath(c.wave.string());
    // The upper 32 bits hold the day number 45000 and the lower ones 8 x 3600000 = 28800000
    // milliseconds, eight hours into that day.
    controller->SetBeginTime(CVelmoraDateTime((int64_t{45000} << 32) + 8 * 3600000LL, 0));
    // True means that the automatic results are already made, so a save writes the "Rst" file
    // alone. Tests that want "RstOrg" written set it to false first.
    controller->SetAnalDataFlag(true);
    controller->SetReadOrgData(false);
    // The controller outlives each test body, and a callback may hold references to locals, so
    // both callbacks are replaced with empty ones.
    controller->SetAnalysisPercentCallBack({});
    controller->SetReadPercentCallBack({});
    return c;
}

// The script writes the file itself at the given path and reports its length. The assertion
// returns from this helper only; the calling test goes on and fails at its first read.
void MakeFixture(const char* kind, const fs::path& file)
{
    const auto made = testsupport::RunReferenceScript(kRstScript, {"make-rst", kind, file.string()}, "");
    ASSERT_EQ(made.count("length"), 1u);
}

// Replaces the whole beat map under its lock. The map is keyed by R, so of two beats with the same
// R the later one stays. The ST and QT maps are left alone and have to be cleared separately where
// stale entries would matter.
void SetBeats(const std::vector<classic::tagDecResult>& beats)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CAutoLock lock(controller->GetDecResultLock());
    controller->GetMapDecResult().clear();
    for (const classic::tagDecResult& beat : beats)
        controller->GetMapDecResult()[beat.R] = beat;
}

classic::tagDecResult Beat(int r, int rr, int type = 0)
{
    classic::tagDecResult beat;
    beat.R = r;
    beat.RR = rr;
    beat.TemplateType = type;
    // Deliberately not 0: the files do not bring the lead back, so a beat that has been through
    // one shows Channel 0 and can be told from a beat that was merely left in the map.
    beat.Channel = 1;
    return beat;
}

// A write job ends with kind 11, a read job with its final 100 or -1 of kind 6.
Reports RunJob(void (CFileCtrlEx::*begin)(), bool reading)
{
    // Kind 5 reaches 100 before a write job is over, so it must not end the wait. Kind 6 can end a
    // read job because the reader's own percents stop at 99.
    return classicfiletest::RunJob(begin, [reading](int kind, int percent) {
        return kind == 11 || (reading && kind == 6 && (percent == 100 || percent == -1));
    });
}

}  // namespace

// A record's field list against its declaration: a record whose every byte holds a value of its
// own is written as exactly those bytes, its reserved run as zeros, and read back field by field
// into the same values with the reserved run left zero.
struct ReservedRun {
    size_t offset;
    size_t bytes;
};
template <typename Record>
void ExpectFieldListRoundTrip(ReservedRun reserved)
{
    std::vector<uint8_t> pattern(sizeof(Record));
    // 7 is odd, so k * 7 + 1 takes 256 different values modulo 256 before it repeats. Two swapped
    // fields, or one read at the wrong offset, therefore change the bytes; equal filler would hide
    // that.
    for (size_t k = 0; k < pattern.size(); ++k)
        pattern[k] = static_cast<uint8_t>(k * 7 + 1);
    Record record{};
    std::memcpy(&record, pattern.data(), sizeof record);
    std::vector<uint8_t> expected = pattern;
    // The record in memory keeps its nonzero pattern in the reserved run, so only a writer that
    // puts out zeros there, instead of copying the memory, matches.
    std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(reserved.offset), reserved.bytes, uint8_t{0});

    std::vector<uint8_t> written;
    holter_view::ByteWriter out(written);
    classic::RstPut(out, record);
    // The comparison covers the length too: a field missing from the list makes the output shorter
    // than the declared record.
    EXPECT_EQ(written, expected);

    // The input still has nonzero bytes in the reserved run. The reader has to step over them to
    // reach sizeof(Record) without storing them, which is why the result is compared with expected
    // and not with pattern.
    holter_view::ByteReader in(pattern.data(), pattern.size());
    Record read{};
    classic::RstGet(in, read);
    EXPECT_EQ(in.Position(), sizeof(Record));
    std::vector<uint8_t> readBytes(sizeof read);
    std::memcpy(readBytes.data(), &read, sizeof read);
    EXPECT_EQ(readBytes, expected);
}

TEST(ClassicResultFiles, EveryRecordsFieldListCoversItsFieldsAtTheirOffsets)
{
    using namespace classic;
    {
        // The helper's checks sit on the same lines for every record type; the trace tells which
        // record failed.
        SCOPED_TRACE("settings");
        ExpectFieldListRoundTrip<SRstSettingsBlock>({offsetof(SRstSettingsBlock, Reserved110), 6});
    }
    {
        SCOPED_TRACE("beat");
        ExpectFieldListRoundTrip<SRstBeatRecord>({offsetof(SRstBeatRecord, Reserved56), 8});
    }
    {
        SCOPED_TRACE("event");
        ExpectFieldListRoundTrip<SRstEventRecord>({offsetof(SRstEventRecord, Reserved20), 4});
    }
    {
        SCOPED_TRACE("short event");
        ExpectFieldListRoundTrip<SRstShortEventRecord>({offsetof(SRstShortEventRecord, Reserved14), 2});
    }
    {
        SCOPED_TRACE("ST episode");
        ExpectFieldListRoundTrip<SRstSTEpisodeRecord>({offsetof(SRstSTEpisodeRecord, Reserved26), 6});
    }
    {
        SCOPED_TRACE("turbulence");
        // This record has no reserved run: offset at its end and length 0 make the fill write
        // nothing, so every byte must survive.
        ExpectFieldListRoundTrip<SRstHRTRecord>({sizeof(SRstHRTRecord), 0});
    }
    {
        SCOPED_TRACE("heart rate");
        ExpectFieldListRoundTrip<SRstHeartRateRecord>({offsetof(SRstHeartRateRecord, Reserved20), 12});
    }
    {
        SCOPED_TRACE("segment");
        ExpectFieldListRoundTrip<SRstSegmentRecord>({offsetof(SRstSegmentRecord, Reserved16), 8});
    }
    {
        SCOPED_TRACE("minute");
        ExpectFieldListRoundTrip<SRstMinuteRecord>({offsetof(SRstMinuteRecord, Reserved108), 20});
    }
}

TEST(ClassicResultFiles, AnEmptySaveIsTheHeaderAndTheBurdenTableAndReadsBackAsNothing)
{
    RstTestFolder folder;
    const OpenedCase c = OpenCase(folder.path);
    classic::SCfgST st;
    // The present settings are taken first and only two fields changed, so the others, such as
    // MinTime checked below, keep their values.
    classic::GetCfgST(st);
    st.Down = -1.0f;
    // 0.999 x 100 = 99.9 is cut to 99 and not rounded to 100, so it comes back as 0.99.
    st.Up = 0.999f;
    classic::SetCfgST(st);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->ClearAllData();
    const Reports reports = RunJob(&CFileCtrlEx::BeginWriteRstFile, false);
    // With no records there are no steps between: kind 5 goes straight to 100 and kind 11 ends the
    // job.
    EXPECT_EQ(reports, (Reports{{5, 100}, {11, 100}}));

    const auto v = Parse("parse-rst", c.rst);
    EXPECT_EQ(v.at("length"), 1632);
    EXPECT_EQ(v.at("version"), 1);
    EXPECT_EQ(v.at("whole"), 1);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(v.at("c" + std::to_string(i)), 0) << i;
    EXPECT_EQ(v.at("reserved_nonzero"), 0);
    EXPECT_EQ(v.at("Down"), -100);
    EXPECT_EQ(v.at("Up"), 99);
    EXPECT_EQ(v.at("MinTime"), st.MinTime);
    EXPECT_EQ(v.at("burden.sum"), 0);
    // The case's record names both files and carries the save time.
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    EXPECT_EQ(record.RstFilePath, c.rst.string());
    EXPECT_EQ(record.RstOrgFilePath, c.org.string());
    EXPECT_NE(record.AnalysisTime, 0);

    // Reading it back takes the settings and leaves the beats that are there.
    SetBeats({Beat(512, 0), Beat(768, 256)});
    // Both thresholds are moved away from the stored ones, so the values checked after the read
    // can only have come from the file.
    st.Down = -3.0f;
    st.Up = 3.0f;
    classic::SetCfgST(st);
    EXPECT_EQ(controller->ReadRstFromFile(), 0);
    classic::GetCfgST(st);
    EXPECT_FLOAT_EQ(st.Down, -1.0f);
    EXPECT_FLOAT_EQ(st.Up, 0.99f);
    // A file with no beats does not empty the beat map, unlike a file with beats, which replaces
    // it.
    EXPECT_EQ(controller->GetMapDecResult().size(), 2u);
}

// The ST thresholds are stored in hundredths in a 32-bit field: one beyond its range (the largest
// stored value read back is rounded past it by the float it is kept in) is written at the limit.
TEST(ClassicResultFiles, StThresholdsBeyondTheFieldAreWrittenAtItsLimits)
{
    struct Case {
        float down;
        float up;
        // Kept as double because 2147483647 has no exact float; a float here would turn it into
        // 2147483648.
        double storedDown;
        double storedUp;
    };
    // The float nearest 21474836.47 is 21474836. Times 100 in float arithmetic, where neighbours
    // are 128 apart at this size, that becomes 2147483648, one more than a 32-bit integer holds.
    // The negative counterpart, -2147483648, just fits.
    const float largest = static_cast<float>(2147483647 / 100.0);
    // Converting a float outside the integer's range, or a NaN, is undefined in C++, so the limit
    // has to be applied before the conversion. A NaN compares false with both limits and needs its
    // own result, 0. The last row is the ordinary case: -2.5 gives -250.
    const Case cases[] = {
        {largest, -largest, 2147483647, -2147483648.0},
        {1e30f, -1e30f, 2147483647, -2147483648.0},
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0, 2147483647},
        {-2.5f, 1.25f, -250, 125},
    };
    for (const Case& test : cases) {
        RstTestFolder folder;
        const OpenedCase c = OpenCase(folder.path);
        classic::SCfgST st;
        classic::GetCfgST(st);
        st.Down = test.down;
        st.Up = test.up;
        classic::SetCfgST(st);
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        controller->ClearAllData();
        EXPECT_EQ(RunJob(&CFileCtrlEx::BeginWriteRstFile, false), (Reports{{5, 100}, {11, 100}}));
        const auto v = Parse("parse-rst", c.rst);
        EXPECT_EQ(v.at("Down"), test.storedDown) << test.down;
        EXPECT_EQ(v.at("Up"), test.storedUp) << test.up;
    }
}

TEST(ClassicResultFiles, AFullCaseReadsIntoEveryContainerAndWritesBackByteForByte)
{
    RstTestFolder folder;
    const OpenedCase c = OpenCase(folder.path);
    MakeFixture("full", c.rst);
    // Kept in memory because the saves below overwrite the file it was read from.
    const std::string fixture = classicfiletest::Bytes(c.rst);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    // A beat that the file does not hold; its absence after the read shows that the map was
    // replaced and not merged.
    SetBeats({Beat(99, 0)});
    std::vector<std::pair<int, int>> reads;
    controller->SetReadPercentCallBack([&](int kind, int percent) {
        reads.emplace_back(kind, percent);
        return true;
    });
    ASSERT_EQ(controller->ReadRstFromFile(), 0);
    // The callback refers to the local list above, while the controller lives on, so it is taken
    // out as soon as the read is done.
    controller->SetReadPercentCallBack({});
    ASSERT_FALSE(reads.empty());
    // 26 records counted: T = 33, the counter from trunc(0.2 T) = 6, 6 x 100 / 33 = 18 percent.
    EXPECT_EQ(reads.front(), std::make_pair(6, 18));
    for (size_t i = 1; i < reads.size(); ++i)
        EXPECT_LT(reads[i - 1].second, reads[i].second) << "each percent once";
    EXPECT_EQ(reads.back().second, 99) << "the patient events count beyond the total; the percent stops at 99";
    // Through the read job the 100 is the job's end alone: once, after the reader has returned.
    const Reports job = RunJob(&CFileCtrlEx::BeginReadRstFile, true);
    EXPECT_EQ(std::count(job.begin(), job.end(), std::make_pair(6, 100)), 1);
    EXPECT_EQ(job.back(), std::make_pair(6, 100));

    // The beats, each with lead 0; the ventricular beat keeps its raw ST with no level.
    const classic::BeatMap& beats = controller->GetMapDecResult();
    ASSERT_EQ(beats.size(), 4u);
    EXPECT_EQ(beats.count(99), 0u);
    EXPECT_EQ(beats.at(1280).TemplateType, 1);
    EXPECT_EQ(beats.at(1280).Prematurity, 40);
    EXPECT_EQ(beats.at(1280).Channel, 0);
    const classic::SSTResult& v = controller->GetMapSTCalcRst().at(1280);
    EXPECT_EQ(v.sRawLevel[0], -30);
    EXPECT_EQ(v.sRawLevel[1], 30);
    EXPECT_EQ(v.sLevel[0], 0);
    // An ordinary beat, in contrast to the ventricular one above: its levels are filled in for
    // each lead.
    const classic::SSTResult& n = controller->GetMapSTCalcRst().at(512);
    EXPECT_EQ(n.sLevel[0], 12);
    EXPECT_EQ(n.sLevel[1], -12);
    EXPECT_EQ(n.sLevel[2], 6);
    EXPECT_EQ(controller->GetQTResult().at(768).nQTc, 410);
    // Events with their heart rates, ST episodes by channel, minutes, turbulence and burden.
    EXPECT_EQ(controller->GetNewEventResult().at(3).size(), 2u);
    EXPECT_EQ(controller->GetNewEventResult().at(3)[1].nHeartRate, 91);
    // ST episodes are keyed first by channel and then by begin position.
    EXPECT_EQ(controller->GetSTEvent().at(2).at(1200).STLevel, -40);
    EXPECT_EQ(controller->GetSTEvent().at(0).size(), 2u);
    ASSERT_EQ(controller->GetHR().size(), 3u);
    EXPECT_EQ(controller->GetHR()[2].nMeanHR, 67);
    EXPECT_EQ(controller->GetSTRst()[1].sLevel[11], 4);
    EXPECT_EQ(controller->GetQTCalcResult()[2].nMeanQTd, 382);
    EXPECT_EQ(controller->GetHRTResultNum(), 1);
    int hours = 0, rows = 0, columns = 0;
    const int* table = controller->GetTIBList(hours, rows, columns);
    // The expected entry depends on its index, 311 x 7 - 100 = 2077, so a table read one entry off
    // differs by 7.
    EXPECT_EQ(table[311], 311 * 7 - 100);
    classic::SCfgArrhythmia arrhythmia;
    classic::GetCfgArrhythmia(arrhythmia);
    EXPECT_FLOAT_EQ(arrhythmia.LongRRPeriod, 1.75f);

    // Written back, every byte is the same; a second read and write changes nothing.
    controller->SaveResultToFile();
    EXPECT_EQ(classicfiletest::Bytes(c.rst), fixture);
    ASSERT_EQ(controller->ReadRstFromFile(), 0);
    controller->SaveResultToFile();
    EXPECT_EQ(classicfiletest::Bytes(c.rst), fixture);
}

TEST(ClassicResultFiles, VersionZeroFilesEveryEventAsAnAnalysisEventWithoutHeartRate)
{
    RstTestFolder folder;
    const OpenedCase c = OpenCase(folder.path);
    MakeFixture("v0", c.rst);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_EQ(controller->ReadRstFromFile(), 0);
    const auto& events = controller->GetNewEventResult();
    ASSERT_EQ(events.at(3).size(), 3u) << "the user's deleted event too";
    ASSERT_EQ(events.at(105).size(), 1u) << "and the user's added one";
    for (const auto& [type, list] : events)
        for (const classic::SEvent& e : list)
            EXPECT_EQ(e.nHeartRate, 0) << type;
    EXPECT_EQ(controller->GetSTEvent().at(0).at(800).nHeartRate, 0);
    // A save writes version 1 whatever version was read. The conversion goes one way: the user's
    // deleted and added events are by now plain analysis events, each with Origin 0.
    controller->SaveResultToFile();
    const auto v = Parse("parse-rst", c.rst);
    EXPECT_EQ(v.at("version"), 1);
    EXPECT_EQ(v.at("c1"), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(v.at("event" + std::to_string(i) + ".Origin"), 0) << i;
}

TEST(ClassicResultFiles, TheFirstSaveAfterAnAnalysisMakesTheAutomaticResultsOnce)
{
    RstTestFolder folder;
    const OpenedCase c = OpenCase(folder.path);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SetBeats({Beat(512, 0), Beat(768, 256)});
    // False stands for an analysis whose automatic results are not yet saved. The next save writes
    // both files with the same bytes and sets the flag, so later edits reach the "Rst" file only.
    controller->SetAnalDataFlag(false);
    controller->SaveResultToFile();
    EXPECT_TRUE(controller->GetAnalDataFlag());
    ASSERT_TRUE(fs::exists(c.org));
    const std::string first = classicfiletest::Bytes(c.rst);
    EXPECT_EQ(classicfiletest::Bytes(c.org), first);
    SetBeats({Beat(512, 0), Beat(768, 256), Beat(1024, 256)});
    controller->SaveResultToFile();
    EXPECT_NE(classicfiletest::Bytes(c.rst), first);
    EXPECT_EQ(classicfiletest::Bytes(c.org), first);

    // The automatic results are read once when asked, then the edited ones again.
    controller->SetReadOrgData(true);
    ASSERT_EQ(controller->ReadRstFromFile(), 0);
    EXPECT_EQ(controller->GetMapDecResult().size(), 2u);
    EXPECT_FALSE(controller->GetReadOrgData());
    ASSERT_EQ(controller->ReadRstFromFile(), 0);
    EXPECT_EQ(controller->GetMapDecResult().size(), 3u);
}

TEST(ClassicResultFiles, AFailedWriteLeavesBothFilesAndEndsTheJobWithMinusOne)
{
    RstTestFolder folder;
    const OpenedCase c = OpenCase(folder.path);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SetBeats({Beat(512, 0)});
    // The flag is still true from OpenCase, so this writes "Rst" alone and leaves the name
    // "RstOrg" free for the folder made next.
    controller->SaveResultToFile();
    const std::string rst = classicfiletest::Bytes(c.rst);
    // "RstOrg" cannot be replaced (a folder holding a file stands in its place).
    fs::create_directories(c.org / "taken");
    SetBeats({Beat(512, 0), Beat(768, 256)});
    // Without this the job would not touch "RstOrg" and would succeed.
    controller->SetAnalDataFlag(false);
    const Reports reports = RunJob(&CFileCtrlEx::BeginWriteRstFile, false);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(11, -1));
    // The new beats had to go into both files. As one could not be replaced, the other must keep
    // its old one-beat contents, or the pair would belong to different analyses.
    EXPECT_EQ(classicfiletest::Bytes(c.rst), rst);
    EXPECT_TRUE(fs::is_directory(c.org / "taken"));
    EXPECT_FALSE(controller->GetAnalDataFlag()) << "the automatic results are still to be made";
    // Only the three known names may remain, so a failed job must not leave a partly written file
    // behind.
    for (const auto& entry : fs::directory_iterator(folder.path))
        EXPECT_TRUE(entry.path() == c.wave || entry.path() == c.rst || entry.path() == c.org) << entry.path();
    // With the place free again the job writes both.
    fs::remove_all(c.org);
    // This writes "RstOrg" only because the failure left the flag false; had the flag been set,
    // the automatic results would have been lost for good.
    EXPECT_EQ(RunJob(&CFileCtrlEx::BeginWriteRstFile, false).back(), std::make_pair(11, 100));
    EXPECT_EQ(classicfiletest::Bytes(c.org), classicfiletest::Bytes(c.rst));
    EXPECT_NE(classicfiletest::Bytes(c.rst), rst);
}

TEST(ClassicResultFiles, MinutesWithoutAnStRecordCarryZeroLevels)
{
    RstTestFolder folder;
    const OpenedCase c = OpenCase(folder.path);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    // Five minutes of beats once a second; ST levels for the first three minutes only.
    std::vector<classic::tagDecResult> beats;
    // Beats at seconds 1 to 299, so the last one falls in minute 4, counted from 0, and five
    // minutes get a heart rate.
    for (int s = 1; s < 300; ++s)
        beats.push_back(Beat(256 * s, 256));
    SetBeats(beats);
    {
        CAutoLock lock(controller->GetSTResultLock());
        classic::STResultMap& st = controller->GetMapSTCalcRst();
        st.clear();
        // The levels run to second 185, a few seconds into minute 3. That short piece gives no ST
        // entry of its own, which is why GetSTRst() has three entries and not four.
        for (int s = 1; s <= 185; ++s) {
            classic::SSTResult level;
            level.nRPos = 256 * s;
            level.sLevel[0] = level.sRawLevel[0] = 7;
            st[level.nRPos] = level;
        }
    }
    // Both per-minute tables are made from the maps filled above, and a save writes what they
    // hold, so they must be computed before it.
    controller->CalcHR();
    controller->CalcST();
    ASSERT_EQ(controller->GetHR().size(), 5u);
    ASSERT_EQ(controller->GetSTRst().size(), 3u);
    controller->SaveResultToFile();
    const auto v = Parse("parse-rst", c.rst);
    ASSERT_EQ(v.at("c10"), 5);
    for (int i = 0; i < 5; ++i) {
        double sum = 0;
        // Absolute values, so that levels of opposite sign cannot cancel out and pass for a minute
        // without ST.
        for (int j = 0; j < 12; ++j)
            sum += std::abs(v.at("minute" + std::to_string(i) + ".ST" + std::to_string(j)));
        EXPECT_EQ(sum > 0, i < 3) << "minute " << i;
    }
    EXPECT_EQ(v.at("minute4.Index"), 4);
}

TEST(ClassicResultFiles, PacingPulsesAreReadExactlyWhenTheCaseHasThePaceSwitchOn)
{
    // The files are the same in both rounds; only the switch in the case's record differs, so it
    // alone decides the outcome.
    for (const int paceSwitch : {1, 0}) {
        SCOPED_TRACE(paceSwitch);
        RstTestFolder folder;
        const OpenedCase c = OpenCase(folder.path, paceSwitch);
        MakeFixture("full", c.rst);
        // The case's pacing file: rec.Pac beside the recording, int32 positions.
        std::string pulses;
        // Each position is appended as its four bytes in memory order, 12 bytes in all.
        for (const int32_t p : {1000, 2000, 3000})
            pulses.append(reinterpret_cast<const char*>(&p), 4);
        classicfiletest::Write(folder.path / (folder.path.filename().string() + ".Pac"), pulses);
        classicfiletest::Write(folder.path / "rec.Pac", pulses);
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        controller->ReadPacePos();
        ASSERT_EQ(controller->ReadRstFromFile(), 0);
        std::vector<int> read;
        // The range from 0 to 1 << 30 takes in all three positions, so an empty answer means that
        // no pulses were loaded.
        controller->CalcPacePos(read, 0, 1 << 30);
        EXPECT_EQ(!read.empty(), paceSwitch == 1);
    }
}

TEST(ClassicResultFiles, CutForeignAndNewerModuleFilesAreRefusedAndLeaveNoEarlierResult)
{
    RstTestFolder folder;
    const OpenedCase c = OpenCase(folder.path);
    const fs::path whole = folder.path / "whole.rst";
    MakeFixture("full", whole);
    const std::string fixture = classicfiletest::Bytes(whole);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    // A refused read empties the controller, so this has to run again before each damaged file;
    // otherwise the check for empty containers would pass on what the previous refusal had
    // cleared. Its assertions end only this lambda, not the test.
    const auto loadEarlierCase = [&] {
        classicfiletest::Write(c.rst, fixture);
        ASSERT_EQ(controller->ReadRstFromFile(), 0);
        ASSERT_EQ(controller->GetMapDecResult().size(), 4u);
        ASSERT_GT(controller->GetSOverviewInfo().nBeats, 0) << "the read rebuilds the summary";
        ASSERT_FALSE(controller->GetHourHRInfo().empty()) << "and the hourly table";
    };
    // Takes in the summary and the hourly table as well as the containers read from the file,
    // since those derived values would otherwise still show the earlier case.
    const auto expectNothingLeft = [&](const std::string& what) {
        EXPECT_TRUE(controller->GetMapDecResult().empty()) << what;
        EXPECT_EQ(controller->GetSOverviewInfo().nBeats, 0) << what;
        EXPECT_TRUE(controller->GetHourHRInfo().empty()) << what;
        EXPECT_TRUE(controller->GetNewEventResult().empty()) << what;
        EXPECT_TRUE(controller->GetSTEvent().empty()) << what;
        EXPECT_TRUE(controller->GetHR().empty()) << what;
        EXPECT_EQ(controller->GetHRTResultNum(), 0) << what;
    };
    // Every cut of the file.
    for (size_t length = 0; length < fixture.size(); ++length) {
        loadEarlierCase();
        classicfiletest::Write(c.rst, fixture.substr(0, length));
        ASSERT_EQ(controller->ReadRstFromFile(), -1) << length;
        // The return value is checked for each cut, the containers only at lengths 0, 97, 194 and
        // so on.
        if (length % 97 == 0)
            expectNothingLeft("cut at " + std::to_string(length));
    }
    // One byte too many, a count that claims more records, another version.
    struct Damage {
        const char* what;
        std::string bytes;
    };
    // The character form matters: adding the literal "\0" would append nothing, because a C string
    // ends at its first zero.
    std::string longer = fixture + '\0';
    std::string counted = fixture;
    // The counts start at byte 256, low byte first, so this claims one more record of the first
    // kind than the file holds.
    counted[256] = static_cast<char>(counted[256] + 1);
    std::string negative = fixture;
    // 256 + 4 x 9 + 3 = 295 is the top byte of the tenth count; 0x80 there sets the sign bit and
    // makes the count negative.
    negative[256 + 4 * 9 + 3] = static_cast<char>(0x80);
    std::string version2 = fixture;
    version2[0] = 2;
    for (const Damage& damage : {Damage{"longer", longer}, Damage{"counted", counted}, Damage{"negative", negative},
                                 Damage{"version 2", version2}}) {
        loadEarlierCase();
        classicfiletest::Write(c.rst, damage.bytes);
        EXPECT_EQ(controller->ReadRstFromFile(), -1) << damage.what;
        expectNothingLeft(damage.what);
    }
    // The newer module's result files of versions 0 and 1 (their own writer's fixtures).
    const fs::path newer = folder.path / "newer";
    fs::create_directories(newer);
    // Zero means that the script both started and succeeded; python3 must be on the path. The
    // quotes keep folder names with spaces in one piece.
    ASSERT_EQ(std::system(("python3 '" + std::string(QUENTA_SOURCE_DIR) +
                           "/longterm/review/services/tests/make_old_rst.py' '" + newer.string() + "'")
                              .c_str()),
              0);
    // These carry version numbers that this reader accepts in its own files, so the number alone
    // cannot be what refuses them.
    for (const char* name : {"v0.rst", "v1.rst"}) {
        loadEarlierCase();
        ASSERT_TRUE(fs::exists(newer / name));
        // The earlier case's file is still in place, and without this option the copy would throw.
        fs::copy_file(newer / name, c.rst, fs::copy_options::overwrite_existing);
        EXPECT_EQ(controller->ReadRstFromFile(), -1) << name;
        expectNothingLeft(name);
    }
    // The read job says so.
    loadEarlierCase();
    classicfiletest::Write(c.rst, fixture.substr(0, 1000));
    EXPECT_EQ(RunJob(&CFileCtrlEx::BeginReadRstFile, true).back(), std::make_pair(6, -1));
    expectNothingLeft("the job");
    // A case without a result file changes nothing and ends with 100.
    loadEarlierCase();
    fs::remove(c.rst);
    // A missing file is no failure, unlike an empty one, which gives -1 above: the job makes a
    // single report and the four beats of the earlier case stay.
    EXPECT_EQ(RunJob(&CFileCtrlEx::BeginReadRstFile, true), (Reports{{6, 100}}));
    EXPECT_EQ(controller->GetMapDecResult().size(), 4u);
}

TEST(ClassicTemporaryBeatFile, ThreeBeatsWithTwoQtAndThreeStGive260BytesAndReadBackOnce)
{
    RstTestFolder folder;
    const OpenedCase c = OpenCase(folder.path);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SetBeats({Beat(512, 0), Beat(768, 256, 1), Beat(1024, 256)});
    {
        CAutoLock lock(controller->GetSTResultLock());
        classic::STResultMap& st = controller->GetMapSTCalcRst();
        st.clear();
        for (const int r : {512, 768, 1024}) {
            classic::SSTResult level;
            level.nRPos = r;
            // Gives 2, 3 and 4 for the three beats, and the raw value in the last lead is the same
            // with a minus sign, so the first and the twelfth lead are both checked.
            level.sLevel[0] = static_cast<int16_t>(r / 256);
            level.sRawLevel[11] = static_cast<int16_t>(-r / 256);
            st[r] = level;
        }
    }
    // The beat at 768 is left out, so the second QT record, "qt1", has to be the one at 1024.
    controller->AnalysisShortQT(512, 0);
    controller->AnalysisShortQT(1024, 0);
    ASSERT_EQ(controller->GetQTResult().size(), 2u);
    controller->SaveQRSToTempFile();
    const fs::path temp = folder.path / "rec.QRS";
    const auto v = Parse("parse-qrs", temp);
    EXPECT_EQ(v.at("length"), 260);
    EXPECT_EQ(v.at("beats"), 3);
    EXPECT_EQ(v.at("qts"), 2);
    EXPECT_EQ(v.at("sts"), 3);
    EXPECT_EQ(v.at("beat1.Type"), 1);
    EXPECT_EQ(v.at("qt1.R"), 1024);
    EXPECT_EQ(v.at("st2.Level0"), 4);
    EXPECT_EQ(v.at("st2.Raw11"), -4);

    SetBeats({Beat(9000, 0)});
    controller->GetMapSTCalcRst().clear();
    // Cleared so that the 1 checked at the end can only come from the read that succeeds.
    controller->SetWndState(classic::EUpdateWnd{3}, 0);
    // Another recording's file is not taken.
    controller->ReadQRSFromTempFile((folder.path / "other.QRS").string());
    fs::copy_file(temp, folder.path / "other.QRS");
    controller->ReadQRSFromTempFile((folder.path / "other.QRS").string());
    EXPECT_EQ(controller->GetMapDecResult().size(), 1u);
    // A cut file changes nothing and stays.
    const std::string bytes = classicfiletest::Bytes(temp);
    // One byte short of 260. The refused file must stay on disk, whereas the whole one is deleted
    // once its beats have been taken.
    classicfiletest::Write(temp, bytes.substr(0, 259));
    controller->ReadQRSFromTempFile(temp.string());
    EXPECT_EQ(controller->GetMapDecResult().size(), 1u);
    EXPECT_TRUE(fs::exists(temp));
    classicfiletest::Write(temp, bytes);
    controller->ReadQRSFromTempFile(temp.string());
    EXPECT_FALSE(fs::exists(temp));
    const classic::BeatMap& beats = controller->GetMapDecResult();
    ASSERT_EQ(beats.size(), 3u);
    for (const auto& [r, beat] : beats)
        EXPECT_EQ(beat.Channel, 0) << r;
    EXPECT_EQ(beats.at(768).TemplateType, 1);
    EXPECT_EQ(controller->GetQTResult().size(), 2u);
    EXPECT_EQ(controller->GetMapSTCalcRst().at(1024).sRawLevel[11], -4);
    EXPECT_EQ(controller->GetWndState(classic::EUpdateWnd{3}), 1);
    // A missing file changes nothing.
    controller->ReadQRSFromTempFile(temp.string());
    EXPECT_EQ(controller->GetMapDecResult().size(), 3u);
}

TEST(ClassicTemporaryBeatFile, AnEmptyFileEmptiesTheMapsAndTheResultFileReadTakesItsBeats)
{
    RstTestFolder folder;
    const OpenedCase c = OpenCase(folder.path);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    MakeFixture("full", c.rst);
    controller->ClearAllData();
    // With nothing to save the file is still made, with no bytes in it. On reading, that counts as
    // a valid set of no beats and not as a cut file: it empties the maps and is then deleted.
    controller->SaveQRSToTempFile();
    const fs::path temp = folder.path / "rec.QRS";
    ASSERT_TRUE(fs::exists(temp));
    EXPECT_EQ(fs::file_size(temp), 0u);
    SetBeats({Beat(512, 0)});
    controller->ReadQRSFromTempFile(temp.string());
    EXPECT_TRUE(controller->GetMapDecResult().empty());
    EXPECT_FALSE(fs::exists(temp));

    // The beats of the temporary file replace those of the result file.
    SetBeats({Beat(100, 0), Beat(356, 256)});
    controller->GetMapSTCalcRst().clear();
    controller->SaveQRSToTempFile();
    // The result file holds four beats, but the waiting temporary file supplies the two saved
    // above and is used up by this read, so a further read would not find it.
    ASSERT_EQ(controller->ReadRstFromFile(), 0);
    EXPECT_FALSE(fs::exists(temp));
    ASSERT_EQ(controller->GetMapDecResult().size(), 2u);
    EXPECT_EQ(controller->GetMapDecResult().count(356), 1u);
    EXPECT_EQ(controller->GetNewEventResult().at(3).size(), 2u) << "the rest comes from the result file";
}
