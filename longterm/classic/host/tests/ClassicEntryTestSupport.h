// Test support of the older module's entry tests: the module opened by name from the program
// folder and its entry object made by GetHolterDlg (no blood-pressure library beside it), a store
// folder of the test's own, and the workstation's path items and examination records.
#pragma once

#include <VelmoraEcgLab/ExportHolter.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/Text.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace classicentrytest {

// A path item as the workstation makes it.
inline tagFileInfo EntryItem(int kind, const std::filesystem::path& path)
{
    tagFileInfo item;
    item.ItemId = -1;
    item.FileKind = kind;
    item.LocalPath = platform::Utf8ToUtf16(path.string());
    return item;
}

// The codes and paths of an item vector.
inline std::vector<std::pair<int, std::string>> EntryItems(const HolterFileList& files)
{
    std::vector<std::pair<int, std::string>> items;
    for (const tagFileInfo& file : files)
        items.emplace_back(file.FileKind, platform::Utf16ToUtf8(file.LocalPath));
    return items;
}

// The workstation's records of an examination; slot 7 writes the case back into them.
struct EntryExamination {
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    tagECGResult result{};
    std::vector<char16_t> diagnosis = std::vector<char16_t>(3072, 0);
    uint32_t flags = 0;
    int16_t changes = -1;

    explicit EntryExamination(const SDiagnosisInfo& info)
    {
        uint32_t mask = 0;
        CVelmoraDataBaseEx::TransStructA(info, checkList, patient, deviceSet, mask);
        std::memcpy(checkList.MedicalRecordNo, u"M7", 6);
        result.Diagnosis = diagnosis.data();
        CVelmoraDataBaseEx::SDiag2ECGRst(info, result);
    }
    int Open(IHolter& holter, HolterFileList& files)
    {
        changes = -1;
        return holter.OpenHolterCase(files, &checkList, &patient, &deviceSet, &result, &flags, &changes);
    }
};

// The fixture of the entry tests: the test main's pool stopped (the entry object starts its
// own), the module opened by name and its entry object made; released at the end, with the
// store put back when the test chose one.
class EntryObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CThreadManager::GetInstance()->QuitThreadPool();
        classichost::SetAbpLibraryFolder(m_noAbp.path().toStdString());
        m_library.Open("VelmoraEcgLab", platform::ProgramFolder());
        const auto factory = m_library.Function<GetHolterDlgFn>("GetHolterDlg");
        ASSERT_NE(factory, nullptr);
        m_holter = factory();
        ASSERT_NE(m_holter, nullptr);
    }
    void TearDown() override
    {
        if (m_storeChosen)
            CEnvSingleton::Instance()->SetFilePath(m_previousStore);
        if (m_holter != nullptr)
            m_holter->Release();
        classichost::SetAbpLibraryFolder({});
    }
    // The data folder (its "Holter File" is the store) is `folder` until the test ends.
    void UseStore(const std::string& folder)
    {
        if (!m_storeChosen)
            CEnvSingleton::Instance()->GetFilePath(m_previousStore);
        m_storeChosen = true;
        CEnvSingleton::Instance()->SetFilePath(folder);
    }

    QTemporaryDir m_noAbp;
    platform::Library m_library;
    IHolter* m_holter = nullptr;

private:
    std::string m_previousStore;
    bool m_storeChosen = false;
};

}  // namespace classicentrytest
