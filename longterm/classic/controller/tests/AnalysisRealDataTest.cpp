// The older controller's HRV windows and turbulence with the real algorithm library on the
// 24-hour recording of the test tree (MIT-BIH 100 and 208 in turn, stored form): the beats come
// from the engine's beat detection and are handed to the controller in its own classes; the
// controller's 5-minute windows equal the engine's short-term runner's, and its turbulence
// results equal the engine's turbulence runner's, on the same beats.
#include <VelmoraDrawWave/AlgorithmEntries.h>
#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraDrawWave/HRVDataManager.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterEngine/HolterHRTAnalyse.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>
#include <VelmoraZip/Hrv.h>

#include "ClassicStoredDay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

namespace fs = std::filesystem;

// Runs the engine and the older controller one after the other on one stored day and compares
// their outputs, mostly byte for byte. The engine's runners leave their results in the shared data
// store, where the test reads them as expected values. The controller hands its own back through
// output arguments, and the older HRV manager through getters. The HRV windows come first, because
// the manager's long analysis is then checked against them; turbulence follows on the same beats.
// The long analysis reports through a callback, so the test waits on a condition variable before
// reading it.
TEST(ClassicAnalysisRealData, HrvWindowsAndTurbulenceEqualTheEnginesRunners)
{
    // Must come before the first use of the controller, which binds the library's functions by
    // name when it is constructed.
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    const fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "classic-day";
    fs::create_directories(dir);
    holtertest::LongTermRecording recording;
    ASSERT_TRUE(classictest::OpenStoredDay(dir, recording));
    // The same default-constructed SCfgHRV supplies the controller's six arguments below, so both
    // sides start from equal settings.
    CEnvSingleton::Instance()->SetCfgHRV(SCfgHRV{});
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    CHolterMapData<tagDecResult>* engineBeats = store->GetQrsRst();
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_NE(controller->GetAlgorithmEntries().hhrvAnalyse, nullptr);
    ASSERT_NE(controller->GetAlgorithmEntries().holterHrt, nullptr);

    // HRV: the engine's short-term pieces with the default settings, the controller's windows
    // with the same six values.
    CHolterHRVShortAnalyse shortTerm;
    shortTerm.InitParam();
    ASSERT_EQ(shortTerm.Analyse(), 0);
    std::vector<HHRV_Out_Parameter> windows;
    std::set<int> evaluated;
    const SCfgHRV hrv{};
    controller->AnalysisHRV(windows, evaluated,
                            classic::HHRV_IN_Parameter{hrv.DemethodMode, hrv.Rate, hrv.ARModeLorder, hrv.VLF, hrv.LF,
                                                       hrv.HF});
    CHolterVectorData<HHRV_Out_Parameter>* pieces5 = store->GetHRVRst();
    // A full day holds 24 x 12 = 288 windows of 5 minutes; 280 leaves room for 8 missing ones, or
    // 40 minutes. The lower bound also keeps two empty results from passing as equal.
    ASSERT_GE(pieces5->GetSize(), 280);
    // Fatal on purpose: the loop indexes windows by the engine's count.
    ASSERT_EQ(static_cast<int>(windows.size()), pieces5->GetSize());
    for (int k = 0; k < pieces5->GetSize(); ++k) {
        HHRV_Out_Parameter* piece = nullptr;
        ASSERT_TRUE(pieces5->GetAt(k, nullptr, &piece));
        // Compares raw bytes with no tolerance, so a NaN with the same bits matches, which ==
        // would reject.
        EXPECT_EQ(std::memcmp(piece, &windows[static_cast<size_t>(k)], sizeof *piece), 0) << "window " << k;
    }
    CHolterSetData<int>* valid = store->GetHRVValidRst();
    std::set<int> engineValid;
    for (int i = 0; i < valid->GetSize(); ++i) {
        int* index = nullptr;
        if (valid->GetAt(i, nullptr, &index) && index != nullptr)
            engineValid.insert(*index);
    }
    // Without this bound, two empty sets would satisfy the equality check that follows.
    EXPECT_GT(evaluated.size(), 130u);
    EXPECT_EQ(evaluated, engineValid);

    // The older HRV data manager's long analysis over the controller's beats and windows: the
    // engine manager's records of the engine's runner, HRV.DAT's bytes included.
    CHolterHRVDataManager engine = *CHolterHRVDataManager::GetInstance();
    CHRVDataManager* older = CHRVDataManager::GetInstance();
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    // Kind 11 marks the end of the run. The flag latches, so a later report of another kind cannot
    // clear it. Set before StartAnalysis so that the final report cannot be missed.
    older->SetCallBackFun([&](int kind, int) {
        std::lock_guard<std::mutex> guard(lock);
        done = done || kind == 11;
        ended.notify_all();
        return true;
    });
    ASSERT_GT(CThreadManager::GetInstance()->RunThreadPool(2), 0);
    older->InitAnalysis();
    older->StartAnalysis();
    {
        std::unique_lock<std::mutex> guard(lock);
        // The predicate is tested before sleeping, so an end reported earlier is not lost. A
        // timeout after 240 seconds is not reported here; the IsFinished check below has to catch
        // it.
        ended.wait_for(guard, std::chrono::seconds(240), [&] { return done; });
    }
    CThreadManager::GetInstance()->QuitThreadPool();
    // The callback refers to the local mutex, condition and flag, so it is dropped before the next
    // assertion can leave the test.
    older->SetCallBackFun({});
    ASSERT_TRUE(older->IsFinished());
    ASSERT_EQ(older->GetPSDVal().size(), windows.size());
    for (size_t k = 0; k < windows.size(); ++k)
        EXPECT_EQ(std::memcmp(&older->GetPSDVal()[k], &windows[k], sizeof windows[k]), 0) << "window " << k;
    EXPECT_EQ(older->GetValidValue(), engineValid);
    // Compared inside EXPECT_TRUE, so a mismatch prints the label and not both buffers. The
    // expected side is the copy of the engine's manager taken before the older one ran.
    EXPECT_TRUE(older->LongTimeRstBytes() == engine.LongTimeRstBytes()) << "HRV.DAT bytes";
    EXPECT_EQ(std::memcmp(&older->GetTotalResult(), &engine.GetTotalResult(), sizeof(HHRV_Out_Parameter)), 0);
    EXPECT_EQ(older->GetSrtSeries(), engine.GetSrtSeries());
    EXPECT_EQ(older->GetMapSrtNNPeriod(), engine.GetMapSrtNNPeriod());
    EXPECT_EQ(older->GetMapSrtNNDiff(), engine.GetMapSrtNNDiff());
    EXPECT_FALSE(older->GetDayRRPeriod_N().empty());
    EXPECT_FALSE(older->GetNightRRPeriod_N().empty());
    std::printf("older HRV manager: %zu N points (day %zu, night %zu), HRV.DAT %zu bytes\n",
                older->GetRRPeriod_N().size(), older->GetDayRRPeriod_N().size(), older->GetNightRRPeriod_N().size(),
                older->LongTimeRstBytes().size());

    // Turbulence with the real holter_hrt.
    CHolterHRTAnalyse turbulence;
    turbulence.InitParam();
    ASSERT_EQ(turbulence.Analyse(), 0);
    controller->AnalysisHRT();
    CHolterMapData<SHRTResult>* engineHrt = store->GetHRTRst();
    std::vector<classic::SHRTResult> results;
    controller->GetHRTResult(results);
    ASSERT_EQ(static_cast<int>(results.size()), engineHrt->GetSize());
    EXPECT_GT(results.size(), 0u);
    for (int i = 0; i < engineHrt->GetSize(); ++i) {
        SHRTResult* expected = nullptr;
        ASSERT_TRUE(engineHrt->GetAt(i, nullptr, &expected));
        // Results are paired by position, which relies on both sides using the same order; the R
        // comparison exposes a shift.
        const classic::SHRTResult& got = results[static_cast<size_t>(i)];
        EXPECT_EQ(got.R, expected->R);
        EXPECT_EQ(got.TurbulenceOnset, expected->TurbulenceOnset);
        EXPECT_EQ(std::memcmp(got.RR, expected->RRCurve, sizeof got.RR), 0) << got.R;
        // The slope fields are named differently on the two sides, and this one is narrowed to
        // float before an exact comparison.
        EXPECT_EQ(static_cast<float>(got.SlopeStart), expected->SlopeFirst);
        EXPECT_EQ(got.SlopeTS, expected->SlopeSecond);
        EXPECT_EQ(got.SlopeIntercept, expected->SlopeThird);
    }
    std::printf("%d beats, %zu HRV windows (%zu evaluated), %zu turbulence results of %zu ventricular beats\n",
                engineBeats->GetSize(), windows.size(), evaluated.size(), results.size(),
                turbulence.GetVentricularRPos().size());

    fs::remove(recording.path);
    // The beats and the diagnosis info live in process-wide instances, so they are emptied for
    // whichever test runs next.
    engineBeats->Clear();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(SDiagnosisInfo{});
}
