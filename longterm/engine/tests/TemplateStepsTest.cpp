// The template classification runner (against a scripted block classifier) and the template
// statistics.
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterTemplateAnalyse.h>
#include <HolterEngine/HolterTemplateStatistics.h>

#include "ScriptedLibrary.h"

#include <HolterBase/EnvSingleton.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

using enginetest::Beats;
using enginetest::RecordProgress;
using Report = enginetest::ProgressReport;

// Keys the beat by its R position, so the tests can later fetch it with FindKey(r). Fields not set
// here keep the defaults of tagDecResult.
void AddBeat(int r, int type, int sub, int channel)
{
    tagDecResult beat;
    beat.R = r;
    beat.TemplateType = type;
    beat.SubTemplate = sub;
    beat.Channel = static_cast<uint8_t>(channel);
    Beats()->AddKey(r, beat);
}

using ClassTable = std::map<int, std::set<int>>;
using Table2 = std::map<int, ClassTable>;

// Copies the table into standard containers so that a whole table can be compared with ==. The
// order of the entries does not matter, and a repeated R position within one class would collapse
// into one. A class without values leaves no key in the copy, because out[key] is only touched
// when a value is inserted.
ClassTable Read(HolterTemplateClassMap& map)
{
    ClassTable out;
    for (int i = 0; i < map.GetSize(); ++i) {
        int key = 0;
        CHolterSetData<int>* set = nullptr;
        map.GetAt(i, &key, &set);
        for (int j = 0; j < set->GetSize(); ++j) {
            int* value = nullptr;
            set->GetAt(j, nullptr, &value);
            out[key].insert(*value);
        }
    }
    return out;
}

Table2 Read(HolterTemplateClassMap2& map)
{
    Table2 out;
    for (int i = 0; i < map.GetSize(); ++i) {
        int key = 0;
        CHolterMapData<CHolterSetData<int>>* inner = nullptr;
        map.GetAt(i, &key, &inner);
        // Assigning creates the outer key even when the inner table is empty, so a leftover empty
        // group would make a comparison fail.
        out[key] = Read(*inner);
    }
    return out;
}

class TemplateStepsTest : public enginetest::ScriptedLibraryTest {
protected:
    // Only the address matters: it travels as the job's context and must come back in each
    // progress report of that job.
    int contextWord = 0;
};

}  // namespace

TEST_F(TemplateStepsTest, StatisticsBuildTheThreeTablesWithProgress)
{
    AddBeat(100, 0, 2, 1);
    AddBeat(300, 0, 3, 1);
    AddBeat(500, 1, 1, 10);
    CHolterDataManager* results = CHolterDataManager::GetInstance();
    for (int run = 0; run < 2; ++run) {  // a second run gives the same tables
        enginetest::Reports().clear();
        CHolterTemplateStatistics statistics;
        statistics.SetProgressFnCallBack(RecordProgress);
        SHolterJob job{&statistics, &contextWord};
        CHolterStatisticsInterface::ThreadExectuteAnalyse(&job);
        // The beats at 100 and 300 share type 0 and so one entry; the next table splits them by
        // SubTemplate into 2 and 3. In the channel table the outer key is the channel and the
        // inner key the type.
        EXPECT_EQ(Read(*results->GetTemplateClassify()), (ClassTable{{0, {100, 300}}, {1, {500}}}));
        EXPECT_EQ(Read(*results->GetSubTemplateClassify()), (Table2{{0, {{2, {100}}, {3, {300}}}}, {1, {{1, {500}}}}}));
        EXPECT_EQ(Read(*results->GetTemplateClassifyChannel()), (Table2{{1, {{0, {100, 300}}}}, {10, {{1, {500}}}}}));
        // Each report holds the context, a finished flag and a percentage. The flag is 0 while the
        // work runs, and 1 only in the closing report.
        const std::vector<Report> expected = {{&contextWord, 0, 10},  {&contextWord, 0, 40}, {&contextWord, 0, 70},
                                              {&contextWord, 0, 100}, {&contextWord, 1, 100}};
        EXPECT_EQ(enginetest::Reports(), expected);
    }

    // An empty beat map empties the tables; before InitParam only the final report is made.
    Beats()->Clear();
    enginetest::Reports().clear();
    CHolterTemplateStatistics statistics;
    statistics.SetProgressFnCallBack(RecordProgress);
    SHolterJob job{&statistics, &contextWord};
    CHolterStatisticsInterface::ThreadExectuteAnalyse(&job);
    EXPECT_TRUE(results->GetTemplateClassify()->IsEmpty());
    EXPECT_TRUE(results->GetSubTemplateClassify()->IsEmpty());
    EXPECT_EQ(enginetest::Reports(), (std::vector<Report>{{&contextWord, 0, 10}, {&contextWord, 1, 100}}));

    enginetest::Reports().clear();
    CHolterTemplateStatistics early;
    early.SetProgressFnCallBack(RecordProgress);
    // Here the statistics run as an observer of the beat map without a job, hence the null context
    // in the report. The observer is removed again before the local object goes out of scope, so
    // the map keeps no pointer to it.
    Beats()->Attach(&early);
    Beats()->Notify();
    Beats()->Delete(&early);
    EXPECT_EQ(enginetest::Reports(), (std::vector<Report>{{nullptr, 1, 100}})) << "tables unset: only the final report";
}

// Type 0 starts with classes 0, 4 and 7. Class 0 keeps its number, class 7 with two beats becomes
// 1, and class 4 with one beat becomes 2. Numbering restarts for each type, so the only class of
// type 1 goes from 2 to 1.
TEST_F(TemplateStepsTest, ClassRenumberingGivesNumberOneToTheLargestClass)
{
    AddBeat(100, 0, 0, 1);
    AddBeat(200, 0, 4, 1);
    AddBeat(300, 0, 7, 1);
    AddBeat(400, 0, 7, 1);
    AddBeat(500, 1, 2, 1);
    CHolterTemplateStatistics statistics;
    // The order counts: the tables are set, then filled from the beats, and only then renumbered
    // by class size.
    statistics.InitParam();
    statistics.TemplateClasssify();
    statistics.AdjustSubTemplateIndex();
    EXPECT_EQ(Read(*CHolterDataManager::GetInstance()->GetSubTemplateClassify()),
              (Table2{{0, {{0, {100}}, {1, {300, 400}}, {2, {200}}}}, {1, {{1, {500}}}}}));
    // The new numbers must also reach the beat records, otherwise the beats and the table would
    // disagree.
    const std::map<int, int> classes = {{100, 0}, {200, 2}, {300, 1}, {400, 1}, {500, 1}};
    for (auto [r, sub] : classes) {
        tagDecResult* beat = nullptr;
        ASSERT_TRUE(Beats()->FindKey(r, &beat));
        EXPECT_EQ(beat->SubTemplate, sub) << r;
    }
}

TEST_F(TemplateStepsTest, ClassifierWritesEveryBeatBlockByBlock)
{
    const fs::path file = home / "template.dat";
    const int beats = 4500;
    const int spacing = 201;  // odd: R positions that are no whole multiple of the decimation
    {
        // Twelve interleaved channels of silence. The last R is 300 + 4499 * 201 = 904599 of
        // 905524 frames, which leaves 925 frames after it for the end of the last block.
        std::vector<int16_t> zeros(static_cast<size_t>(12) * (beats * spacing + 1024), 0);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(zeros.data()), static_cast<std::streamsize>(zeros.size() * 2));
    }
    // The scripted classifier answers types 0 and 1 only, so a type of 99 left afterwards marks a
    // beat that was never written.
    for (int i = 0; i < beats; ++i)
        AddBeat(300 + i * spacing, 99, 99, 0);
    SCfgAna analysis;
    CEnvSingleton::Instance()->GetCfgAna(analysis);
    analysis.Channel1 = WAVE_I;
    analysis.Channel2 = WAVE_V2;
    CEnvSingleton::Instance()->SetCfgAna(analysis);

    holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_CLASSIFIER_DIR);
    // The calls are recorded in the library's own globals, so this handle must reach the same
    // loaded copy that the runner uses.
    platform::Library classifier("VelmoraZip", FAKE_ZIP_CLASSIFIER_DIR);
    ASSERT_TRUE(classifier.IsOpen());
    CHolterTemplateAnalyse runner;
    runner.SetFilePath(file.string());
    runner.SetProgressFnCallBack(RecordProgress);
    SHolterJob job{&runner, &contextWord};
    CHolterAnalyseInterface::ThreadExectuteAnalyse(&job);

    // Six words per call: samples per lead, rate, beats, initialising flag, first R and last R,
    // the R values relative to the block and at the reduced rate.
    int32_t calls[6 * 8] = {};
    const int n = classifier.Function<int (*)(int32_t*, int)>("FakeZipClassifyCalls")(calls, 8);
    ASSERT_EQ(n, 4) << "the initialising call and three blocks";
    EXPECT_EQ(calls[3], 1) << "first call initialises";
    EXPECT_EQ(calls[2], 0);
    // Blocks: 2000 beats, then each later block opens with the previous block's last beat.
    const int blockBeats[3] = {2000, 2001, 501};
    for (int b = 0; b < 3; ++b) {
        const int32_t* call = calls + (b + 1) * 6;
        EXPECT_EQ(call[2], blockBeats[b]) << "block " << b;
        EXPECT_EQ(call[1], 128) << "classification rate";
        EXPECT_EQ(call[3], 0);
    }
    // The first block starts at frame 44 (first R 300 less one second) and is halved to 128 Hz.
    EXPECT_EQ(calls[6 + 4], 128);
    // The last R of the block is 300 + 1999 * 201 = 402099. Less the start at 44 and plus one
    // second of 256 frames this is 402311, and halving truncates it to 201155 samples per lead.
    EXPECT_EQ(calls[6 + 0], (300 + 1999 * spacing - 44 + 256) / 2);

    // Every beat was written, found by its own R position; the first beat of the recording
    // got the classifier's class 25, stored as 0.
    int unwritten = 0;
    for (int i = 0; i < beats; ++i) {
        tagDecResult* beat = nullptr;
        ASSERT_TRUE(Beats()->GetAt(i, nullptr, &beat));
        unwritten += beat->TemplateType == 99;
    }
    EXPECT_EQ(unwritten, 0);
    tagDecResult* first = nullptr;
    ASSERT_TRUE(Beats()->FindKey(300, &first));
    EXPECT_EQ(first->SubTemplate, 0);
    // This beat has block position 1, for which the scripted classifier answers type 1, class 3,
    // prematurity 1 and lead selector 1.
    tagDecResult* second = nullptr;
    ASSERT_TRUE(Beats()->FindKey(300 + spacing, &second));
    EXPECT_EQ(second->TemplateType, 1);
    EXPECT_EQ(second->SubTemplate, 3);
    EXPECT_EQ(second->Prematurity, 1);
    EXPECT_EQ(second->Channel, WAVE_V2) << "selector 1: the second analysis lead";
    EXPECT_EQ(enginetest::Reports().back(), (Report{&contextWord, 1, 100}));
    EXPECT_EQ(enginetest::Reports().size(), 4u) << "one report per block and the final one";
}

// The preset 5 and 6 differ from what the scripted classifier would store, so a write would show.
// The run still reports 100 % and then its end, so a caller waiting for the final report is not
// left hanging.
TEST_F(TemplateStepsTest, WithoutTheClassifierTheBeatsStayAsDetected)
{
    for (int i = 0; i < 10; ++i)
        AddBeat(300 + i * 200, 5, 6, 2);
    CHolterTemplateAnalyse runner;
    runner.SetProgressFnCallBack(RecordProgress);
    SHolterJob job{&runner, &contextWord};
    CHolterAnalyseInterface::ThreadExectuteAnalyse(&job);
    for (int i = 0; i < 10; ++i) {
        tagDecResult* beat = nullptr;
        ASSERT_TRUE(Beats()->GetAt(i, nullptr, &beat));
        EXPECT_EQ(beat->TemplateType, 5);
        EXPECT_EQ(beat->SubTemplate, 6);
    }
    EXPECT_EQ(enginetest::Reports(), (std::vector<Report>{{&contextWord, 0, 100}, {&contextWord, 1, 100}}));
}
