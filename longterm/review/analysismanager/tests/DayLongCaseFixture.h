// The set-up of the real-data tests of a day-long case: a temporary case day, the real algorithm
// library, analysis of leads I and II over the whole recording, and the analysis manager without
// step stand-ins. AnalyseStoredDay makes the 24-hour recording in the stored form (MIT-BIH 100
// and 208 in turn), opens it as the case and analyses it; OpenAnalysedDay opens that day as
// analysed and stored, for the tests whose input is the analysed day.
#pragma once

#include "RealCaseSupport.h"
#include "RstTestSupport.h"

#include <AnalysedDayStore.h>

#include <HolterAnalysisManager/HolterAnalyseManager.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>

#include <gtest/gtest.h>

#include <vector>

namespace realcase {

class DayLongCase : public rst_test::CaseDay {
protected:
    void SetUp() override
    {
        rst_test::CaseDay::SetUp();
        holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
        holtertest::AnalyseWholeRecordingOnLeadsIAndII();
        manager = CHolterAnalyseManager::GetInstance();
        manager->SetStepFactory(nullptr);
    }
    void TearDown() override
    {
        rst_test::CaseDay::TearDown();
        holter_base::SetAlgorithmLibraryFolder({});
    }

    void OpenCase(const holtertest::LongTermRecording& recording) { realcase::OpenAsCase(recording, data.string()); }

    // The 24-hour recording made, opened and analysed (0 from the manager).
    void AnalyseStoredDay()
    {
        ASSERT_TRUE(holtertest::MakeStoredDay(data, &recording, &pieces));
        OpenCase(recording);
        ASSERT_EQ(manager->ExecuteOperation(ANALYSE_ALL), 0);
    }

    // AnalyseStoredDay as the analysis dialog leaves the case, its result files written, then
    // the case opened reading them, as the case list opens an analysed case. The analysed day
    // comes from the test tree's store of analysed days: made by the first test of the build
    // that asks for it and copied into this test's case folder.
    void OpenAnalysedDay()
    {
        const auto make = [this](const std::filesystem::path& at, holtertest::LongTermRecording* made,
                                 std::vector<holtertest::JoinedPiece>* madePieces) {
            const std::filesystem::path file = at / data.filename();
            if (!holtertest::MakeStoredDay(file, made, madePieces))
                return false;
            realcase::OpenAsCase(*made, file.string());
            const bool done = manager->ExecuteOperation(ANALYSE_ALL) == ANALYSIS_DONE &&
                              manager->ExecuteRstFileOperation(RST_FILE_WRITE) == ANALYSIS_DONE;
            ClearStore();
            return done;
        };
        ASSERT_TRUE(daystore::CopyAnalysedDay("day-long-case", "day-long case: MIT-BIH 100 and 208 stored day as " +
                                                                   data.filename().string() +
                                                                   ", begin day 45000 08:00, ANALYSE_ALL, result files written",
                                              make, folder, &recording, &pieces));
        ClearStore();
        realcase::OpenAsCase(recording, data.string(), holter_view::ECaseResults::Read);
        ASSERT_NE(CHolterDataGetSingleton::GetInstance()->GetRstFileVersion(), RST_FILE_VERSION_NONE);
        ASSERT_GT(store->GetQrsRst()->GetSize(), 0);
    }

    CHolterAnalyseManager* manager = nullptr;
    holtertest::LongTermRecording recording;
    std::vector<holtertest::JoinedPiece> pieces;
};

}  // namespace realcase
