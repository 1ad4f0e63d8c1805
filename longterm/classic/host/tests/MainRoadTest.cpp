// The main road of the older module's analysis (slow, offscreen, the real VelmoraZip): the
// 24-hour three-channel recording of the test tree opened as the case, analysed by the newer
// module's analysis manager (AnalyseAll) and then under the older analysis dialog in mode 1 (the
// controller's whole run on the pool) with the same analysis leads; both builds' beats compared.
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReviewKit.h>
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// What the comparison looks at in one build's beats.
struct RoadBeats {
    int beats = 0;
    int ventricular = 0;
    int supraventricular = 0;
    std::vector<int> perHour;  // beats per hour of the recording

    void Add(int r, int olderClass, int rate)
    {
        ++beats;
        ventricular += olderClass == classic::TEMPLATE_V;
        supraventricular += olderClass == classic::TEMPLATE_S;
        const size_t hour = static_cast<size_t>(r / (rate * 3600));
        if (perHour.size() <= hour)
            perHour.resize(hour + 1, 0);
        ++perHour[hour];
    }
};

TEST(ClassicMainRoad, TheDayUnderTheAnalysisDialogAgreesWithTheNewerAnalysis)
{
    reviewkit::ReviewCase day;
    ASSERT_TRUE(day.Open());
    const int rate = day.Recording().rate;

    // The newer analysis of the case.
    ASSERT_TRUE(day.AnalyseAll());
    RoadBeats newer;
    CHolterMapData<tagDecResult>* engineBeats = CHolterDataManager::GetInstance()->GetQrsRst();
    for (int i = 0; i < engineBeats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (engineBeats->GetAt(i, nullptr, &beat) && beat != nullptr)
            newer.Add(beat->R, classic::FromEngineBeat(*beat).TemplateType, rate);
    }

    // The older analysis of the same case under its dialog, as the entry object runs it.
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    controller->SetWaveInfo(wave);
    controller->SetWavePath(info.Record.DataFilePath);
    controller->SetBeginTime(CVelmoraDateTime(info.Record.BeginRecordTime, 0));
    CDlgAnsProgress dialog;
    ASSERT_EQ(dialog.SetMode(1).DoModal(), platform::ui::IDOK);
    RoadBeats older;
    {
        CAutoLock lock(controller->GetDecResultLock());
        for (const auto& [r, beat] : controller->GetMapDecResult())
            older.Add(r, beat.TemplateType, rate);
    }

    std::printf("beats newer %d older %d; V newer %d older %d; S newer %d older %d; hours %zu\n", newer.beats,
                older.beats, newer.ventricular, older.ventricular, newer.supraventricular, older.supraventricular,
                older.perHour.size());
    EXPECT_GT(older.beats, 80000);
    EXPECT_EQ(older.beats, newer.beats);
    EXPECT_EQ(older.ventricular, newer.ventricular);
    EXPECT_EQ(older.supraventricular, newer.supraventricular);
    EXPECT_EQ(older.perHour, newer.perHour);
}

}  // namespace
