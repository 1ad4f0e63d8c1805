// The older data controller with the engine tests' stand-in library that also exports the block
// classifier and the second lead chooser, which the real library lacks.
#include <VelmoraDrawWave/AlgorithmEntries.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ClassifierLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "classic-classifier-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The settings store's ini folder, so that saved settings can be read back.
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        fs::create_directories(folder / "TavrinNET");
        holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_CLASSIFIER_DIR);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
};
auto* const g_classifier = static_cast<ClassifierLibraryEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new ClassifierLibraryEnvironment));

TEST(ClassicControllerWithClassifier, BindsTheClassifierAndTheLeadChooser)
{
    const classic::AlgorithmEntries& e = CFileCtrlEx::GetInstance()->GetAlgorithmEntries();
    EXPECT_NE(e.beatClassify, nullptr);
    EXPECT_NE(e.mixdmlstChooseLead, nullptr);
}

// The chooser's 1-based leads become the settings' 0-based leads, in memory and in the ini; the
// QT formula stays; without a recording nothing changes.
TEST(ClassicControllerWithClassifier, LeadChoiceStoresTheChosenLeadsAndKeepsTheQtFormula)
{
    const fs::path file = g_classifier->folder / "rec.dat";
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(256 * 3 * 2 * 10, '\0');
    }
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.LeadType = 3;
    controller->SetWaveInfo(wave);
    classic::SaveCfgAna(classic::SCfgAna{0, 1, 2});
    const platform::Library fake("VelmoraZip", FAKE_ZIP_CLASSIFIER_DIR);
    fake.Function<void (*)(int, int)>("FakeZipScriptLeads")(2, 1);

    controller->SetWavePath((g_classifier->folder / "missing.dat").string());
    controller->AtuoChooseLeads();
    classic::SCfgAna leads;
    classic::GetCfgAna(leads);
    EXPECT_EQ(leads.Channel1, 0) << "no recording, no choice";

    controller->SetWavePath(file.string());
    controller->AtuoChooseLeads();
    EXPECT_EQ(fake.Function<int (*)(const char*)>("FakeZipLastArgument")("MixdmlstChooseLead"), 256 * 300)
        << "300 s of samples";
    CEnvSingleton::Instance()->InitParam();
    classic::GetCfgAna(leads);
    EXPECT_EQ(leads.Channel1, 2);
    EXPECT_EQ(leads.Channel2, 1);
    EXPECT_EQ(leads.QTFormula, 2);
}

// ---- template classification through the block classifier ----

// The stand-in classifier answers, for block position p: type p % 2, sub-template 25 for p = 0
// (stored as 0) else 3, prematurity p, second lead for odd p; its calls are recorded as
// {samples per lead, rate, beats, init flag, first position, last position}.
class ClassicTemplates : public ::testing::Test {
protected:
    static constexpr int kRate = 256;
    static constexpr int kFirstR = 256;
    static constexpr int kSpacing = 128;

    ClassicTemplates() : fake("VelmoraZip", FAKE_ZIP_CLASSIFIER_DIR) {}

    void SetUp() override
    {
        fake.Function<void (*)(const int32_t*, int)>("FakeZipScriptClassifyMerges")(nullptr, 0);
        Calls();
        controller->SetAnalysisPercentCallBack([this](int kind, int percent) {
            progress.emplace_back(kind, percent);
            return true;
        });
        classic::SaveCfgAna(classic::SCfgAna{0, 1, 0});
    }
    void TearDown() override
    {
        controller->SetAnalysisPercentCallBack(nullptr);
        CAutoLock held(controller->GetDecResultLock());
        controller->GetMapDecResult().clear();
    }

    // A zero recording of `channels` channels long enough for `beats` beats, and the beats
    // (every 128 frames from 1 s on) with a type no classifier answer has.
    void MakeCase(int beats, int channels)
    {
        const fs::path file = g_classifier->folder / "templates.dat";
        const int64_t frames = kFirstR + static_cast<int64_t>(beats) * kSpacing + 2 * kRate;
        {
            std::ofstream out(file, std::ios::binary);
            out << std::string(static_cast<size_t>(frames * channels * 2), '\0');
        }
        SWaveInfo wave;
        wave.SampleRate = kRate;
        wave.LeadType = channels;
        controller->SetWaveInfo(wave);
        controller->SetWavePath(file.string());
        CAutoLock held(controller->GetDecResultLock());
        classic::BeatMap& map = controller->GetMapDecResult();
        map.clear();
        for (int i = 0; i < beats; ++i)
            map[R(i)] = classic::tagDecResult{R(i), kSpacing, 11, 77, 0, 9};
    }
    static int R(int i) { return kFirstR + i * kSpacing; }
    // The R positions of beats from .. from + n - 1.
    static std::set<int> members(int from, int n)
    {
        std::set<int> set;
        for (int i = from; i < from + n; ++i)
            set.insert(R(i));
        return set;
    }
    classic::tagDecResult Beat(int i)
    {
        CAutoLock held(controller->GetDecResultLock());
        return controller->GetMapDecResult().at(R(i));
    }
    std::vector<std::vector<int32_t>> Calls()
    {
        std::vector<int32_t> words(6 * 16);
        const int n = fake.Function<int (*)(int32_t*, int)>("FakeZipClassifyCalls")(words.data(), 16);
        std::vector<std::vector<int32_t>> calls;
        for (int i = 0; i < n && i < 16; ++i)
            calls.emplace_back(words.begin() + i * 6, words.begin() + i * 6 + 6);
        return calls;
    }

    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    const platform::Library fake;
    std::vector<std::pair<int, int>> progress;
};

// Batch edges: below 200 beats no call at all; 200 beats make one batch of 199 (the walk ends at
// the last beat) with 198 verdicts; 4001 beats make batches from beats 0, 1999 and 3998, each
// window from one second before its first R, so its first position is 128 at 128 Hz.
TEST_F(ClassicTemplates, BatchesEndBeforeEachBatchsLastBeatAndTheRecordingsLastBeat)
{
    MakeCase(199, 2);
    controller->ClassTemplate();
    EXPECT_TRUE(Calls().empty()) << "199 beats: no call";
    EXPECT_EQ(Beat(0).TemplateType, 11);

    MakeCase(200, 2);
    controller->ClassTemplate();
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0][3], 1) << "the first call initialises";
    EXPECT_EQ(calls[0][2], 0);
    EXPECT_EQ(calls[1][2], 199);
    EXPECT_EQ(Beat(197).TemplateType, 1);
    EXPECT_EQ(Beat(198).TemplateType, 11) << "the batch's last beat has no verdict";
    EXPECT_EQ(Beat(199).TemplateType, 11);

    MakeCase(4001, 2);
    progress.clear();
    controller->ClassTemplate();
    calls = Calls();
    ASSERT_EQ(calls.size(), 4U);
    const int firsts[3] = {0, 1999, 3998};
    const int sizes[3] = {2000, 2000, 2};
    for (int b = 0; b < 3; ++b) {
        const std::vector<int32_t>& call = calls[static_cast<size_t>(b) + 1];
        const int first = R(firsts[b]);
        const int last = R(firsts[b] + sizes[b] - 1);
        const int start = first - kRate;
        EXPECT_EQ(call[2], sizes[b]) << "batch " << b;
        EXPECT_EQ(call[1], 128);
        EXPECT_EQ(call[3], 0);
        EXPECT_EQ(call[4], (first - start) / 2) << "positions are (R - start) / factor";
        EXPECT_EQ(call[5], (last - start) / 2);
        EXPECT_EQ(call[0], (last - first + 2 * kRate) / 2) << "samples per lead";
    }
    // Beat k of a batch starting at beat f has block position k - f.
    const struct {
        int beat, type, sub, prematurity, lead;
    } verdicts[] = {{0, 0, 0, 0, 0}, {1, 1, 3, 1, 1}, {1998, 0, 3, 1998, 0},
                    {1999, 0, 0, 0, 0}, {2000, 1, 3, 1, 1}, {3997, 0, 3, 1998, 0}, {3998, 0, 0, 0, 0}};
    for (const auto& v : verdicts) {
        const classic::tagDecResult beat = Beat(v.beat);
        EXPECT_EQ(beat.TemplateType, v.type) << "beat " << v.beat;
        EXPECT_EQ(beat.SubTemplate, v.sub) << "beat " << v.beat;
        EXPECT_EQ(beat.Prematurity, v.prematurity) << "beat " << v.beat;
        EXPECT_EQ(beat.Channel, v.lead) << "beat " << v.beat;
    }
    for (int last : {3999, 4000}) {
        EXPECT_EQ(Beat(last).TemplateType, 11) << "beat " << last << " keeps its detection values";
        EXPECT_EQ(Beat(last).SubTemplate, 77);
    }
    // done 1999, 3998, then capped at 4801: 41 %, 83 %, 100 %.
    const std::vector<std::pair<int, int>> expected = {{0, 70}, {0, 91}, {0, 100}};
    EXPECT_EQ(progress, expected);
}

// A first analysis lead the recording lacks is read, and stored in the beats, as channel 0.
TEST_F(ClassicTemplates, AnAnalysisLeadBeyondTheChannelsIsChannelZero)
{
    classic::SaveCfgAna(classic::SCfgAna{10, 2, 0});
    MakeCase(300, 3);
    controller->ClassTemplate();
    EXPECT_EQ(Beat(0).Channel, 0);
    EXPECT_EQ(Beat(1).Channel, 2);
}

// A merge (first lead, away 3 into 1) at block position 5 moves the earlier first-lead beats of
// sub-template 3 (positions 2 and 4) to 1; the second lead's beats and the later beats keep 3.
TEST_F(ClassicTemplates, AMergeMovesTheEarlierBeatsOfTheLeadsSubTemplate)
{
    const int32_t merge[6] = {0, 5, 3, 1, -1, -1};
    fake.Function<void (*)(const int32_t*, int)>("FakeZipScriptClassifyMerges")(merge, 1);
    MakeCase(300, 2);
    controller->ClassTemplate();
    const int subs[] = {0, 3, 1, 3, 1, 3, 3, 3};
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(Beat(p).SubTemplate, subs[p]) << "beat " << p;
}

// Property: over random merges of both leads in several batches, the beats' sub-templates are
// those of a plain replay of the classifier's answers, and the indexes built afterwards hold
// every beat exactly once, under its own type and sub-template.
TEST_F(ClassicTemplates, RandomMergesKeepEveryBeatInOneSetOfEachIndex)
{
    std::mt19937 random(169);
    for (int round = 0; round < 4; ++round) {
        std::vector<int32_t> merges;
        for (int m = 0; m < 40; ++m) {
            const int32_t record[6] = {static_cast<int32_t>(random() % 3), static_cast<int32_t>(random() % 1999),
                                       static_cast<int32_t>(random() % 5) - 1, static_cast<int32_t>(random() % 5),
                                       static_cast<int32_t>(random() % 5) - 1, static_cast<int32_t>(random() % 5)};
            merges.insert(merges.end(), record, record + 6);
        }
        fake.Function<void (*)(const int32_t*, int)>("FakeZipScriptClassifyMerges")(merges.data(), 40);
        const int beats = 4500;
        MakeCase(beats, 2);
        controller->ClassTemplate();

        // The replay of the classifier's answers: per lead, sub-template -> beats.
        std::map<int, std::map<int, std::vector<int>>> work;
        std::vector<int> sub(beats, 77);
        const auto answer = [&](int block, int p, int k) {
            for (int m = 0; m < 40; ++m) {
                const int32_t* rec = merges.data() + m * 6;
                if (rec[0] != block || rec[1] != p)
                    continue;
                for (int lead = 0; lead < 2; ++lead) {
                    const int away = rec[2 + lead * 2];
                    const int into = rec[3 + lead * 2];
                    if (away == -1 || away == into || work[lead].count(away) == 0)
                        continue;
                    for (int moved : work[lead][away]) {
                        sub[static_cast<size_t>(moved)] = into;
                        work[lead][into].push_back(moved);
                    }
                    work[lead].erase(away);
                }
            }
            sub[static_cast<size_t>(k)] = p == 0 ? 0 : 3;
            work[p % 2][sub[static_cast<size_t>(k)]].push_back(k);
        };
        // Batches from beats 0, 1999 and 3998; the last of each, and beat 4499, get no answer.
        const int firsts[3] = {0, 1999, 3998};
        for (int block = 0; block < 3; ++block) {
            const int end = block < 2 ? firsts[block] + 1999 : beats - 2;
            for (int k = firsts[block]; k < end; ++k)
                answer(block, k - firsts[block], k);
        }
        for (int k = 0; k < beats; ++k)
            ASSERT_EQ(Beat(k).SubTemplate, sub[static_cast<size_t>(k)]) << "round " << round << " beat " << k;

        controller->ClassTemplateRst();
        std::map<int, int> inType, inSub;
        for (const auto& [type, members] : controller->GetTemplateIndex())
            for (int r : members) {
                ++inType[r];
                CAutoLock held(controller->GetDecResultLock());
                EXPECT_EQ(controller->GetMapDecResult().at(r).TemplateType, type);
            }
        for (const auto& [type, subs] : controller->GetClassifyTemplateIndex())
            for (const auto& [index, members] : subs) {
                EXPECT_FALSE(members.empty());
                for (int r : members) {
                    ++inSub[r];
                    CAutoLock held(controller->GetDecResultLock());
                    EXPECT_EQ(controller->GetMapDecResult().at(r).SubTemplate, index);
                }
            }
        ASSERT_EQ(inType.size(), static_cast<size_t>(beats));
        ASSERT_EQ(inSub.size(), static_cast<size_t>(beats));
        for (int k = 0; k < beats; ++k) {
            EXPECT_EQ(inType[R(k)], 1);
            EXPECT_EQ(inSub[R(k)], 1);
        }
    }
}

// Renumbering by size, the winner exchanging places with the sub-template at the position:
// {0: 7, 2: 3, 5: 9} gives {0: 7, 1: 9, 2: 3}; sizes {1: 3, 2: 3, 3: 5} give old 3, old 2,
// old 1 (the first of equal sizes stays, so old 2 keeps its place after the exchange).
TEST_F(ClassicTemplates, RenumberingExchangesTheLargestIntoEachPlace)
{
    MakeCase(40, 2);
    const struct {
        std::map<int, std::set<int>> before;
        std::map<int, std::set<int>> after;
    } cases[] = {
        {{{0, members(0, 7)}, {2, members(7, 3)}, {5, members(10, 9)}},
         {{0, members(0, 7)}, {1, members(10, 9)}, {2, members(7, 3)}}},
        {{{1, members(0, 3)}, {2, members(3, 3)}, {3, members(6, 5)}},
         {{1, members(6, 5)}, {2, members(3, 3)}, {3, members(0, 3)}}},
        {{{4, members(0, 2)}, {9, members(2, 1)}, {12, members(3, 4)}},
         {{1, members(3, 4)}, {2, members(0, 2)}, {3, members(2, 1)}}},
    };
    for (const auto& c : cases) {
        classic::ClassifyTemplateIndex index{{classic::TEMPLATE_V, c.before}};
        controller->AdjustSubTemplateIndex(index);
        EXPECT_EQ(index[classic::TEMPLATE_V], c.after);
        for (const auto& [sub, set] : c.after)
            for (int r : set) {
                CAutoLock held(controller->GetDecResultLock());
                EXPECT_EQ(controller->GetMapDecResult().at(r).SubTemplate, sub);
            }
    }
}

// Majority per sub-template index: 1 (N 5, V 3) goes to N; 2 (N 2, V 2) to V; 3 (S 4 alone) to
// N, which has no sub-template 3 and gets one; the type index follows the beats.
TEST_F(ClassicTemplates, SubTemplatesMoveToTheMajoritySide)
{
    MakeCase(40, 2);
    classic::ClassifyTemplateIndex index{
        {classic::TEMPLATE_N, {{1, members(0, 5)}, {2, members(5, 2)}}},
        {classic::TEMPLATE_V, {{1, members(7, 3)}, {2, members(10, 2)}}},
        {classic::TEMPLATE_S, {{3, members(12, 4)}}},
    };
    {
        CAutoLock held(controller->GetDecResultLock());
        for (const auto& [type, subs] : index)
            for (const auto& [sub, set] : subs)
                for (int r : set)
                    controller->GetMapDecResult().at(r).TemplateType = type;
    }
    EXPECT_EQ(controller->ReClassTemplateBySubCount(index), 0);
    std::set<int> n1 = members(0, 5), v1 = members(7, 3);
    n1.insert(v1.begin(), v1.end());
    std::set<int> v2 = members(5, 2), v2b = members(10, 2);
    v2.insert(v2b.begin(), v2b.end());
    const classic::ClassifyTemplateIndex expected{
        {classic::TEMPLATE_N, {{1, n1}, {3, members(12, 4)}}},
        {classic::TEMPLATE_V, {{2, v2}}},
    };
    EXPECT_EQ(index, expected);
    for (const auto& [type, subs] : expected)
        for (const auto& [sub, set] : subs)
            for (int r : set) {
                CAutoLock held(controller->GetDecResultLock());
                EXPECT_EQ(controller->GetMapDecResult().at(r).TemplateType, type);
            }
    std::vector<int> vR;
    EXPECT_TRUE(controller->GetTemplateRPos(vR, classic::TEMPLATE_V));
    EXPECT_EQ(vR, std::vector<int>(v2.begin(), v2.end()));
    EXPECT_FALSE(controller->GetTemplateRPos(vR, classic::TEMPLATE_S));
    EXPECT_TRUE(vR.empty());
}

// The SAECG classification: one call over the whole file (or its last 600 s) at 250 Hz with all
// beats; a beat off the 250 Hz grid keeps its values, 25 stays 25, the lead is not touched.
TEST_F(ClassicTemplates, SaecgBeatsAreClassifiedInOneCallAt250Hz)
{
    classic::SaveCfgAna(classic::SCfgAna{1, 2, 0});
    const auto writeFile = [](const fs::path& file, int64_t frames) {
        std::ofstream out(file, std::ios::binary);
        out << std::string(static_cast<size_t>(frames * 3 * 2), '\0');
    };
    const fs::path file = g_classifier->folder / "saecg.xyz";
    writeFile(file, 10 * 1000);
    classic::BeatMap beats;
    for (int r : {1000, 2000, 2001, 3000})
        beats[r] = classic::tagDecResult{r, 0, 11, 77, 0, 9};
    controller->ClassTemplateForBrevanSAECG(beats, (g_classifier->folder / "none.xyz").string(), 1000);
    EXPECT_TRUE(Calls().empty()) << "no file, no call";

    controller->ClassTemplateForBrevanSAECG(beats, file.string(), 1000);
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0], (std::vector<int32_t>{0, 250, 0, 1, -1, -1}));
    EXPECT_EQ(calls[1], (std::vector<int32_t>{2500, 250, 4, 0, 250, 750}));
    const struct {
        int r, type, sub, prematurity;
    } verdicts[] = {{1000, 0, 25, 0}, {2000, 1, 3, 1}, {2001, 11, 77, 0}, {3000, 1, 3, 3}};
    for (const auto& v : verdicts) {
        EXPECT_EQ(beats[v.r].TemplateType, v.type) << v.r;
        EXPECT_EQ(beats[v.r].SubTemplate, v.sub) << v.r;
        EXPECT_EQ(beats[v.r].Prematurity, v.prematurity) << v.r;
        EXPECT_EQ(beats[v.r].Channel, 9) << v.r;
    }

    // A file of more than 600 s: its last 600 s are read.
    writeFile(file, 601 * 250 + 125);
    controller->ClassTemplateForBrevanSAECG(beats, file.string(), 250);
    calls = Calls();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[1][0], 600 * 250);
}

// The third detection empties the beat map and finds nothing; without lead choice it reports
// half the percent of each 20 s of the recording.
TEST_F(ClassicTemplates, TheThirdDetectionEmptiesTheBeatMap)
{
    MakeCase(300, 2);
    const fs::path file = g_classifier->folder / "templates.dat";
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(static_cast<size_t>(100 * kRate * 2 * 2), '\0');
    }
    controller->SetWavePath(file.string());
    progress.clear();
    EXPECT_EQ(controller->QrsAndTemplateAnalyse(false), 0);
    {
        CAutoLock held(controller->GetDecResultLock());
        EXPECT_TRUE(controller->GetMapDecResult().empty());
    }
    const std::vector<std::pair<int, int>> expected = {{0, 10}, {0, 20}, {0, 30}, {0, 40}, {0, 50}};
    EXPECT_EQ(progress, expected);
}

// Placing unplaced beats: the stand-in matcher matches a beat whose one-second window equals the
// template beat's. Beats 1024 frames apart, each window filled with its shape's value.
TEST_F(ClassicTemplates, UnplacedBeatsJoinTheFirstMatchingSubTemplate)
{
    const int shapes[] = {1, 1, 2, 2, 3, 1, 1, 2};
    const int count = static_cast<int>(std::size(shapes));
    const auto at = [](int i) { return 1024 + i * 1024; };
    const fs::path file = g_classifier->folder / "shapes.dat";
    {
        std::vector<int16_t> frames(static_cast<size_t>((count + 2) * 1024 * 2), 0);
        for (int i = 0; i < count; ++i)
            for (int f = at(i) - 300; f < at(i) + 400; ++f)
                frames[static_cast<size_t>(f) * 2] = static_cast<int16_t>(shapes[i] * 100);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(frames.data()), static_cast<std::streamsize>(frames.size() * 2));
    }
    SWaveInfo wave;
    wave.SampleRate = kRate;
    wave.LeadType = 2;
    controller->SetWaveInfo(wave);
    controller->SetWavePath(file.string());
    {
        CAutoLock held(controller->GetDecResultLock());
        classic::BeatMap& map = controller->GetMapDecResult();
        map.clear();
        for (int i = 0; i < count; ++i)
            map[at(i)] = classic::tagDecResult{at(i), 1024, 0, 0, 0, 0};
    }
    const auto subOf = [this](int r) {
        CAutoLock held(controller->GetDecResultLock());
        return controller->GetMapDecResult().at(r).SubTemplate;
    };
    // N: beat 3 (shape 2) joins sub-template 2, beat 4 (shape 3) stays; V: beat 5 joins 1 and
    // sub-template 0 goes; S: beat 7 has no sub-template to try.
    classic::ClassifyTemplateIndex index{
        {classic::TEMPLATE_N, {{0, {at(3), at(4)}}, {1, {at(0), at(1)}}, {2, {at(2)}}}},
        {classic::TEMPLATE_V, {{0, {at(5)}}, {1, {at(6)}}}},
        {classic::TEMPLATE_S, {{0, {at(7)}}}},
    };
    controller->AdjustClassifyTemplate(index);
    const classic::ClassifyTemplateIndex placed{
        {classic::TEMPLATE_N, {{0, {at(4)}}, {1, {at(0), at(1)}}, {2, {at(2), at(3)}}}},
        {classic::TEMPLATE_V, {{1, {at(5), at(6)}}}},
        {classic::TEMPLATE_S, {{0, {at(7)}}}},
    };
    EXPECT_EQ(index, placed);
    EXPECT_EQ(subOf(at(3)), 2);
    EXPECT_EQ(subOf(at(5)), 1);
    EXPECT_EQ(subOf(at(4)), 0);

    // N without sub-template 0 ends the placing: V's unplaced beat stays.
    classic::ClassifyTemplateIndex stops{
        {classic::TEMPLATE_N, {{1, {at(0)}}}},
        {classic::TEMPLATE_V, {{0, {at(5)}}, {1, {at(6)}}}},
    };
    const classic::ClassifyTemplateIndex unchanged = stops;
    {
        CAutoLock held(controller->GetDecResultLock());
        controller->GetMapDecResult().at(at(5)).SubTemplate = 0;
    }
    controller->AdjustClassifyTemplate(stops);
    EXPECT_EQ(stops, unchanged);
    EXPECT_EQ(subOf(at(5)), 0);
}

// Moving beats between sub-templates of one type: positions not in the source still join the
// target; an emptied source goes; an absent source changes nothing.
TEST_F(ClassicTemplates, BeatsMoveBetweenSubTemplatesOfOneType)
{
    MakeCase(10, 2);
    for (int i = 0; i < 10; ++i) {
        CAutoLock held(controller->GetDecResultLock());
        controller->GetMapDecResult().at(R(i)).SubTemplate = i < 3 ? 1 : 2;
        controller->GetMapDecResult().at(R(i)).TemplateType = 0;
    }
    controller->ClassTemplateRst();
    controller->ChangeClassifyRstForSelfTemplate(classic::TEMPLATE_N, 4, 1, {R(0)});
    std::map<int, std::vector<int>> subs;
    controller->GetClassifyTemplate(subs, classic::TEMPLATE_N);
    const std::map<int, std::vector<int>> before{{1, {R(3), R(4), R(5), R(6), R(7), R(8), R(9)}},
                                                 {2, {R(0), R(1), R(2)}}};
    EXPECT_EQ(subs, before) << "renumbered by size; sub-template 4 is absent";
    controller->ChangeClassifyRstForSelfTemplate(classic::TEMPLATE_N, 2, 5, {R(0), R(1), R(2), R(9)});
    controller->GetClassifyTemplate(subs, classic::TEMPLATE_N);
    const std::map<int, std::vector<int>> after{{1, {R(3), R(4), R(5), R(6), R(7), R(8), R(9)}},
                                                {5, {R(0), R(1), R(2), R(9)}}};
    EXPECT_EQ(subs, after);
    EXPECT_EQ(Beat(9).SubTemplate, 5);
    EXPECT_EQ(Beat(0).SubTemplate, 5);
    EXPECT_EQ(controller->ReClassPVCModifyRTemplate(R(0)), 0);
}

}  // namespace
