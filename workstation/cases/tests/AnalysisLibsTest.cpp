// The analysis and statement binders: beat positions of a sub-window moved into the record (on
// the real analysis of PTB s0010_re and on hand-made records), statement texts with lead lists
// and the summary line from the real catalogue, and a binding pointed at a folder without
// libraries.
#include <WorkstationCases/AnalysisLibs.h>

#include <platform/Text.h>

#include <Wfdb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace workstation;

namespace {

// Tests the analyzer and statement binders at three levels. A fake analyzer with hand-made beats
// pins down which positions an offset moves and where 16-bit values stop it. The real libraries
// then repeat this on a recorded ECG and check statement texts against the catalogue. Last,
// binders opened on the folder made here, which holds no libraries, must leave the caller's data
// as it was. The tests with real libraries need them beside the program and fail early otherwise.
std::filesystem::path LibsEmptyFolder()
{
    // The process id keeps test programs running at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("quenta-no-analysis-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

std::u16string U(const char* utf8) { return platform::Utf8ToUtf16(utf8); }

// Counts CR LF pairs, not lines of text: a last line without a break is not counted, so "a\r\nb"
// gives 1.
int CountLines(const std::u16string& text)
{
    int lines = 0;
    for (std::size_t at = 0; (at = text.find(u"\r\n", at)) != std::u16string::npos; at += 2) ++lines;
    return lines;
}

// An analyzer whose last analysis left the records and count a test chose.
class FakeAnalyzer final : public IEcgAnalyzer {
public:
    std::vector<EVERYBEATPAR> beats;
    int result = 1;
    void Release() override {}
    int AnalyseRestEcg(SEcgWaveSettings&, int, tagECGResult&, int, int, const tagECGPatient*) override { return 0; }
    // Copies with no bound, so `out` must hold at least as many records as `beats`; the tests pass
    // kEcgBeatParamCapacity.
    int GetEveryBeatPar(EVERYBEATPAR* out, int* count) override
    {
        std::copy(beats.begin(), beats.end(), out);
        *count = static_cast<int>(beats.size());
        return result;
    }
    int GetQrsAxis(const int16_t*, const int16_t*, int, int) override { return 0; }
    int CalHeartrate(int, int, QRSINFO*) override { return 0; }
    int DetectArrhythmia(SArrhythmiaSummary&, const SEcgWaveSettings&, int) override { return 0; }
};

// Lays out one beat from its P onset: base 100 gives P 100 to 200, QRS 260 to 350 and T 400 to
// 600. RrBefore is an interval, so it does not depend on the base.
EVERYBEATPAR Beat(int32_t base)
{
    EVERYBEATPAR b{};
    b.RrBefore = 800;
    b.POnset = base;
    b.PEnd = base + 100;
    b.TOnset = base + 300;
    b.TEnd = base + 500;
    b.QrsOnset = base + 160;
    b.QrsEnd = base + 250;
    return b;
}

}  // namespace

TEST(EcgAnalyzerLib, OffsetMovesPositionsOfTheCountedBeatsOnly)
{
    FakeAnalyzer fake;
    fake.beats = {Beat(100), Beat(900), Beat(1700)};
    fake.beats[1].POnset = -9999;  // no P wave: stays unmarked
    fake.beats[1].PEnd = -9999;
    CEcgAnalyzerLib binder(&fake);

    struct Case {
        int offset;
        uint16_t qrsCount;
        int movedRecords;
    };
    // The cases are a count below the three records, a zero offset, a negative offset that must
    // act like zero, and a count of 60 that exceeds the records, so that all three move and no
    // more.
    for (const Case& c : {Case{1000, 2, 2}, Case{0, 3, 0}, Case{-50, 3, 0}, Case{1000, 60, 3}}) {
        std::vector<EVERYBEATPAR> out(kEcgBeatParamCapacity);
        int count = 0;
        tagECGMeasurements summary{};
        summary.QrsCount = c.qrsCount;
        summary.QrsPositions[0] = 32000;  // 32000 + 1000 passes 32767: left as it was
        summary.QrsPositions[1] = 400;
        summary.QrsPositions[2] = 31767;  // exactly 32767 with the offset
        EXPECT_EQ(binder.Analyse(out.data(), &count, &summary, c.offset), 1);
        EXPECT_EQ(count, 3);
        for (int i = 0; i < 3; ++i) {
            // Records past the QRS count keep their values: with a count of 2, the beat at 1700
            // stays there while the one at 100 goes to 1100.
            const int shift = i < c.movedRecords ? c.offset : 0;
            const EVERYBEATPAR& in = fake.beats[size_t(i)];
            EXPECT_EQ(out[size_t(i)].POnset, in.POnset == -9999 ? -9999 : in.POnset + shift) << c.offset << " " << i;
            EXPECT_EQ(out[size_t(i)].PEnd, in.PEnd == -9999 ? -9999 : in.PEnd + shift);
            EXPECT_EQ(out[size_t(i)].TOnset, in.TOnset + shift);
            EXPECT_EQ(out[size_t(i)].TEnd, in.TEnd + shift);
            EXPECT_EQ(out[size_t(i)].QrsOnset, in.QrsOnset + shift);
            EXPECT_EQ(out[size_t(i)].QrsEnd, in.QrsEnd + shift);
            EXPECT_EQ(out[size_t(i)].RrBefore, 800);  // not a position
        }
        const bool moves = c.offset > 0;
        EXPECT_EQ(summary.QrsPositions[0], 32000);
        EXPECT_EQ(summary.QrsPositions[1], moves ? 1400 : 400);
        // With a count of 2 the third position lies outside it and stays 31767; with 60 it becomes
        // 32767, the largest value that still fits.
        EXPECT_EQ(summary.QrsPositions[2], moves && c.qrsCount > 2 ? 32767 : 31767);
        // A zero inside the count is moved like any other position, so a count of 60 turns 0 into
        // 1000.
        EXPECT_EQ(summary.QrsPositions[3], moves && c.qrsCount > 3 ? 1000 : 0);
        EXPECT_EQ(summary.QrsCount, c.qrsCount);  // a count past the position table never reaches it
    }
}

TEST(EcgAnalyzerLib, RealAnalysisOfPtbRecordMovesEveryBeatPosition)
{
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(hea, &header, &signals, &error)) << error;
    ASSERT_GE(signals.size(), 12u);
    const int n = static_cast<int>(signals[0].size());
    // The leads lie one after another: sample i of lead k is at k * n + i. Values are clamped to
    // the 16-bit range first, because a plain cast could flip their sign.
    std::vector<int16_t> samples(size_t(12) * size_t(n));
    for (size_t lead = 0; lead < 12; ++lead)
        for (int i = 0; i < n; ++i)
            samples[lead * size_t(n) + size_t(i)] = static_cast<int16_t>(std::clamp(signals[lead][size_t(i)], -32768, 32767));

    SEcgWaveSettings wave{};
    wave.Resolution = static_cast<uint32_t>(header.signals[0].gain);
    wave.LeadSet = 0;
    wave.SampleRate = static_cast<uint16_t>(header.frequency);
    wave.SampleCount = n;
    wave.Samples = samples.data();

    CEcgAnalyzerLib& binder = GetEcgAnalyzerLib();
    ASSERT_NE(binder.Object(), nullptr) << "EcgAnalyzer beside the program";
    tagECGResult results{};
    // This has to run before the Analyse calls below, which read the beats that the last analysis
    // left in the object.
    ASSERT_EQ(binder.Object()->AnalyseRestEcg(wave, 12, results, 0, 3, nullptr), 0);
    const tagECGMeasurements analysed = results.Measurements;
    ASSERT_GT(analysed.QrsCount, 5);

    std::vector<EVERYBEATPAR> plain(kEcgBeatParamCapacity), moved(kEcgBeatParamCapacity);
    int plainCount = 0, movedCount = 0;
    // Analyse changes the positions in place, so each run starts from its own copy of the analysed
    // summary.
    tagECGMeasurements plainSummary = analysed, movedSummary = analysed;
    binder.Analyse(plain.data(), &plainCount, &plainSummary, 0);
    binder.Analyse(moved.data(), &movedCount, &movedSummary, 30000);
    ASSERT_EQ(plainCount, movedCount);
    EXPECT_EQ(std::memcmp(&plainSummary, &analysed, sizeof analysed), 0);

    // Must equal the offset passed to the second Analyse call above.
    constexpr int kOffset = 30000;
    const int records = std::min<int>(analysed.QrsCount, plainCount);
    ASSERT_GT(records, 0);
    int withP = 0;
    for (int i = 0; i < records; ++i) {
        const EVERYBEATPAR& a = plain[size_t(i)];
        const EVERYBEATPAR& b = moved[size_t(i)];
        for (auto field : {&EVERYBEATPAR::POnset, &EVERYBEATPAR::PEnd, &EVERYBEATPAR::TOnset, &EVERYBEATPAR::TEnd,
                           &EVERYBEATPAR::QrsOnset, &EVERYBEATPAR::QrsEnd})
            EXPECT_EQ(b.*field, a.*field == -9999 ? -9999 : a.*field + kOffset) << "beat " << i;
        withP += a.POnset != -9999 ? 1 : 0;
        EXPECT_EQ(b.RrBefore, a.RrBefore);
    }
    // Without at least one P wave found, the checks above would never have tried a moved P
    // position.
    EXPECT_GT(withP, 0);
    // Records beyond the QRS count must be the same byte for byte, whatever the offset.
    for (int i = records; i < plainCount; ++i)
        EXPECT_EQ(std::memcmp(&plain[size_t(i)], &moved[size_t(i)], sizeof(EVERYBEATPAR)), 0) << i;

    int movedPositions = 0, keptPositions = 0;
    for (int i = 0; i < std::min<int>(analysed.QrsCount, 59); ++i) {
        const int before = analysed.QrsPositions[i];
        // The border is 2767: it moves to exactly 32767, while 2768 would pass the limit and stays
        // as it was.
        if (before + kOffset <= 32767) {
            EXPECT_EQ(movedSummary.QrsPositions[i], before + kOffset) << i;
            ++movedPositions;
        } else {
            EXPECT_EQ(movedSummary.QrsPositions[i], before) << i;
            ++keptPositions;
        }
    }
    // Both branches must have been taken, or the recording would have tested only one side of the
    // limit.
    EXPECT_GT(movedPositions, 0);
    EXPECT_GT(keptPositions, 0);
}

TEST(EcgStatementLib, StatementLinesWithLeadListsAndTheSummaryLine)
{
    CEcgStatementLib& binder = GetEcgStatementLib();
    ASSERT_NE(binder.Object(), nullptr) << "EcgStatement beside the program";
    const std::u16string normal = binder.GetStatement(::kLangEnglish);
    ASSERT_FALSE(normal.empty());

    // Twenty entries: the first sixteen are read (sinus rhythm, grade normal); the last four
    // (sinus bradycardia, a worse grade) would change the summary line if they were read.
    std::vector<EcgStatementPair> list(20, EcgStatementPair{8110, 0});
    // Entries 16 to 19 are the first ones past the limit of sixteen.
    for (int i = 16; i < 20; ++i) list[size_t(i)] = EcgStatementPair{8130, 0};
    list[0].Value = 0x3;  // leads I and II
    std::u16string text = u"> ";
    int summary = -1;
    EXPECT_EQ(binder.GetStatements(::kLangEnglish, list, 12, {}, text, &summary), 1);
    // Each of the sixteen entries ends in a line break and the summary line has none, hence 16 and
    // not 17.
    EXPECT_EQ(CountLines(text), 16);
    // The text is appended to what the string already held, here "> ". Only the first entry has
    // lead bits set, so the second shows no lead list.
    EXPECT_EQ(text.find(U("> 8110  Sinus rhythm(I,II)\r\n8110  Sinus rhythm\r\n")), 0u);
    EXPECT_EQ(text.find(U("bradycardia")), std::u16string::npos);
    EXPECT_EQ(text.substr(text.size() - normal.size()), normal);
    EXPECT_EQ(summary, 1);

    // A list that names its own highest grade: no summary line and no trailing line break.
    const std::vector<EcgStatementPair> graded = {{8110, 0}, {int32_t(kGradeNormal), 0}, {0, 0}, {8130, 0}};
    text.clear();
    summary = -1;
    EXPECT_EQ(binder.GetStatements(::kLangEnglish, graded, 12, {}, text, &summary), 1);
    // Neither {0, 0} nor the 8130 entry after the grade leaves anything in the text, and the flag
    // keeps its -1.
    EXPECT_EQ(text, U("8110  Sinus rhythm\r\n") + normal);
    EXPECT_EQ(summary, -1);

    // A worse grade gives its own summary line and no normal flag; unknown codes give no line.
    const std::vector<EcgStatementPair> abnormal = {{8110, 0}, {99999, 0}, {8130, 0}};
    text.clear();
    EXPECT_EQ(binder.GetStatements(::kLangEnglish, abnormal, 12, {}, text, &summary), 1);
    // The two known codes give one line break each; 99999 adds none.
    EXPECT_EQ(CountLines(text), 2);
    EXPECT_EQ(summary, 0);
    uint32_t grade = 0;
    // The catalogue supplies the grade of 8130, and that grade is itself a code with a text. The
    // expected ending is thus looked up instead of being written out here.
    ASSERT_NE(binder.Object()->GetCodeText(::kLangEnglish, 8130, &grade), nullptr);
    EXPECT_EQ(text.substr(text.size() - std::char_traits<char16_t>::length(binder.Object()->GetCodeText(::kLangEnglish, grade, nullptr))),
              binder.Object()->GetCodeText(::kLangEnglish, grade, nullptr));

    // Extra leads of a 15-lead recording.
    const std::vector<uint8_t> extra = {15, 16, 17};
    const std::vector<EcgStatementPair> extraList = {{8110, 0x2000}, {int32_t(kGradeNormal), 0}};
    text.clear();
    // The summary flag is optional: null is passed when the caller does not want it.
    binder.GetStatements(::kLangEnglish, extraList, 15, extra, text, nullptr);
    EXPECT_EQ(text.find(U("8110  Sinus rhythm(V4R)\r\n")), 0u);

    // No list: nothing happens.
    text = u"kept";
    EXPECT_EQ(binder.GetStatements(::kLangEnglish, std::span<const EcgStatementPair>(), 12, {}, text, &summary), 0);
    EXPECT_EQ(text, u"kept");
}

TEST(AnalysisLibs, BindersPointedAtAFolderWithoutLibrariesAnswerNotAvailable)
{
    CEcgAnalyzerLib analyzer(LibsEmptyFolder());
    EXPECT_EQ(analyzer.Object(), nullptr);
    std::vector<EVERYBEATPAR> beats(kEcgBeatParamCapacity, Beat(10));
    // The starting values are chosen so that a write would show: 7 is not a count this call could
    // leave by chance, and a moved position 10 would read 110.
    int count = 7;
    tagECGMeasurements summary{};
    summary.QrsCount = 1;
    summary.QrsPositions[0] = 10;
    EXPECT_EQ(analyzer.Analyse(beats.data(), &count, &summary, 100), -1);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(beats[0].POnset, 10);
    EXPECT_EQ(summary.QrsPositions[0], 10);

    CEcgStatementLib statements(LibsEmptyFolder());
    EXPECT_EQ(statements.Object(), nullptr);
    const std::vector<EcgStatementPair> list = {{8110, 0}};
    std::u16string text = u"kept";
    int summaryFlag = -1;
    // The answer 0 is the same as for an empty list, so the return value alone does not tell the
    // two apart.
    EXPECT_EQ(statements.GetStatements(::kLangEnglish, list, 12, {}, text, &summaryFlag), 0);
    EXPECT_EQ(text, u"kept");
    EXPECT_EQ(summaryFlag, -1);
    EXPECT_TRUE(statements.GetStatement(::kLangEnglish).empty());
    statements.GetText(text, 1, 0xFF, 0xFF);
    EXPECT_EQ(text, u"kept");
}
