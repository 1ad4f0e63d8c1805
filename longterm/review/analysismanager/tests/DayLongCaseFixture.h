// The set-up of the real-data tests of a day-long case: a temporary case day, the real algorithm
// library, analysis of leads I and II over the whole recording, and the analysis manager without
// step stand-ins. AnalyseStoredDay makes the 24-hour recording in the stored form (MIT-BIH 100
// and 208 in turn), opens it as the case and analyses it.
#pragma once

#include "RealCaseSupport.h"
#include "RstTestSupport.h"

#include <HolterAnalysisManager/HolterAnalyseManager.h>

#include <HolterBase/AlgorithmLibrary.h>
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

    CHolterAnalyseManager* manager = nullptr;
    holtertest::LongTermRecording recording;
    std::vector<holtertest::JoinedPiece> pieces;
};

}  // namespace realcase
