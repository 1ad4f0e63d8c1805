// The fixture of the older module's road tests: the entry object over a store folder of the
// test's own (its "Holter File" the case folders), the algorithm library from the program folder
// and ample free space; and the MIT-BIH 100 card case copied into the store as the recorder
// preparation copies it.
#pragma once

#include "ClassicEntryTestSupport.h"

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterHost/RecordingCopy.h>
#include <HolterPackages/CaseTransferSpace.h>
#include <HolterView/CaseOpening.h>
#include <RecorderCards.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace classicentrytest {

class CardRoadTest : public EntryObjectTest {
protected:
    void SetUp() override
    {
        holter_base::SetAlgorithmLibraryFolder(platform::ProgramFolder());
        EntryObjectTest::SetUp();
        if (HasFatalFailure())
            return;
        UseStore(m_store.path().toStdString());
        m_base = std::filesystem::path(m_store.path().toStdString()) / "Holter File";
        std::filesystem::create_directories(m_base);
        holter_view::SetFreeSpaceProvider([](const std::filesystem::path&) { return uint64_t(1) << 40; });
    }
    void TearDown() override
    {
        holter_view::SetFreeSpaceProvider({});
        EntryObjectTest::TearDown();
        holter_base::SetAlgorithmLibraryFolder({});
    }

    // The three-channel card made from MIT-BIH 100, copied into the case folder P100 of the
    // store: the copied case's record, its recording `data` and the card's facts. False (with a
    // failure) when the card or the copy fails.
    bool CopyCardCase(SDiagnosisInfo& info, std::filesystem::path& data, recorder_cards::CardFacts* cardFacts = nullptr)
    {
        const std::filesystem::path card = std::filesystem::path(m_cards.path().toStdString()) / "card";
        std::filesystem::create_directories(card);
        recorder_cards::CardFacts facts;
        if (!recorder_cards::BuildIniCard3(card, &facts)) {
            ADD_FAILURE() << "the card cannot be made";
            return false;
        }
        const std::filesystem::path folder = m_base / "P100";
        std::filesystem::create_directories(folder);
        data = folder / "P100.DAT";
        info = SDiagnosisInfo{};
        info.PatientNo = "00000000100";
        info.Patient.Name = "Li Si";
        info.Record.LeadType = 3;
        info.Record.SampleRate = facts.rate;
        info.Record.ADGain = 328;
        info.DayCount = 1;
        CRecordingCopy copy;
        copy.SetFilePath(card / "VELMORAECG.DAT", data);
        copy.SetDiagnosisInfo(info);
        if (copy.Run() != kCardCopyDone) {
            ADD_FAILURE() << "the card copy failed";
            return false;
        }
        info = copy.GetDiagnosisInfo();
        if (cardFacts != nullptr)
            *cardFacts = facts;
        return true;
    }

    // The copied card case as the older full run takes it: on its recording `data`, not analysed
    // yet, at the roads' fixed begin time.
    bool CopyUnanalysedCardCase(SDiagnosisInfo& info, std::filesystem::path& data)
    {
        if (!CopyCardCase(info, data))
            return false;
        info.Record.DataFilePath = data.string();
        info.Record.BeginRecordTime = (int64_t(45000) << 32) | 3600000;
        info.Record.AnalysisTime = 0;
        return true;
    }

    QTemporaryDir m_store;
    QTemporaryDir m_cards;
    std::filesystem::path m_base;
};

}  // namespace classicentrytest
