// Every test of this program starts from a controller without a case: the controller and the
// scripted library are made once per process, so what one test leaves (results, call counters,
// callables, the open case's result-file name) would otherwise reach the next when the program
// runs as one process. The controller is emptied the way a foreign result file empties it (the
// reader refuses it and clears every container it fills, the hourly table and the overview).
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraDrawWave/HRVDataManager.h>

#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void ResetScriptedLibrary()
{
    static const platform::Library fake("VelmoraZip", FAKE_ZIP_FULL_DIR);
    if (auto reset = fake.Function<void (*)()>("FakeZipReset"))
        reset();
    if (auto resetPace = fake.Function<void (*)()>("FakeZipResetPace"))
        resetPace();
    int32_t drained[64] = {};
    if (auto qtCalls = fake.Function<int (*)(int32_t*, int)>("FakeZipQTCalls"))
        qtCalls(drained, 64);
    if (auto qtFrames = fake.Function<int (*)(int32_t*, int)>("FakeZipQTFrames"))
        qtFrames(drained, 64);
}

void EmptyController()
{
    // The jobs a test left on the pool end first; a test that wants the pool starts it.
    CThreadManager::GetInstance()->QuitThreadPool();
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetAnalysisPercentCallBack({});
    controller->SetReadPercentCallBack({});
    controller->SetHRVPercentCallBack({});
    CHRVDataManager::GetInstance()->SetCallBackFun({});

    std::string pattern = (fs::temp_directory_path() / "classic-reset-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    const fs::path folder(pattern);
    const fs::path foreign = folder / "rec.datRst";
    {
        std::ofstream out(foreign, std::ios::binary);
        out << "not a result file";
    }
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo fresh;
    fresh.Record.RstFilePath = foreign.string();
    open->SetDiagnosisInfo(fresh);
    controller->SetWavePath((folder / "rec.dat").string());
    controller->ReadRstFromFile();
    controller->GetTemplateIndex().clear();
    controller->GetClassifyTemplateIndex().clear();
    controller->InitNotify();
    controller->SetWaveInfo(SWaveInfo{});
    controller->SetCurrentTemplateType(classic::TEMPLATE_ALL);
    open->SetDiagnosisInfo(SDiagnosisInfo{});
    controller->SetWavePath(std::string());
    std::error_code error;
    fs::remove_all(folder, error);
}

class FreshControllerPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ResetScriptedLibrary();
        EmptyController();
    }
};

const bool g_freshControllerPerTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshControllerPerTest);
    return true;
}();

}  // namespace
