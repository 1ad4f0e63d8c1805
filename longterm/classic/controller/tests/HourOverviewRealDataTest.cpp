// The older controller's hourly table and overview with the real algorithm library on the 24-hour
// recording of the test tree (MIT-BIH 100 and 208 in turn, stored form, beats of the engine's
// detection in the older build's classes): the hour records hold every beat once, and the
// long-term HRV of the whole recording, the day and the night is the library's HCCHRVAnalyse
// over the 5-minute windows of 256 NN intervals or more, cut here from the beats directly.
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/AlgorithmRecords.h>
#include <platform/Library.h>

#include "ClassicStoredDay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The NN intervals of one period and the interval count of each of its windows.
struct RealDayPeriod {
    std::vector<int> nn;
    std::vector<int> counts;
};

}  // namespace

TEST(ClassicOverviewRealData, HourRecordsHoldEveryBeatAndTheHrvIsTheLibrarysOverTheWindows)
{
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    const fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "classic-day";
    fs::create_directories(dir);
    holtertest::LongTermRecording recording;
    ASSERT_TRUE(classictest::OpenStoredDay(dir, recording));
    CEnvSingleton::Instance()->SetCfgHRV(SCfgHRV{});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHR();
    controller->CalcOverView();

    std::vector<classic::tagDecResult> beats;
    {
        CAutoLock lock(controller->GetDecResultLock());
        for (const auto& [r, beat] : controller->GetMapDecResult())
            beats.push_back(beat);
    }
    int usable = 0, ventricular = 0, supraventricular = 0;
    for (const classic::tagDecResult& beat : beats) {
        usable += beat.TemplateType != classic::TEMPLATE_A;
        ventricular += beat.TemplateType == classic::TEMPLATE_V;
        supraventricular += beat.TemplateType == classic::TEMPLATE_S;
    }
    const std::vector<classic::SHourHRInfo>& hours = controller->GetHourHRInfo();
    int counted = 0, countedV = 0, countedS = 0;
    for (const classic::SHourHRInfo& hour : hours) {
        counted += hour.nBeats;
        countedV += hour.nVBeats;
        countedS += hour.nSBeats;
    }
    EXPECT_GE(hours.size(), 24u);
    EXPECT_EQ(hours.front().strTime.substr(0, 10), "20:00:00--");
    EXPECT_EQ(counted, usable);
    EXPECT_EQ(countedV, ventricular);
    EXPECT_EQ(countedS, supraventricular);
    const classic::SOverViewInfo& o = controller->GetSOverviewInfo();
    EXPECT_EQ(o.nBeats, usable);
    EXPECT_EQ(o.nVBeats, ventricular);

    // The windows from the beats: 300 s at the rate, closed at the first beat whose predecessor
    // lies a whole window past the start; NN of two normal beats; the day from 08:00 to 22:00
    // (strictly) by the window's start; the recording begins at 20:00:00.000.
    const int rate = recording.rate;
    const int64_t length = int64_t{300} * rate;
    RealDayPeriod whole, day, night;
    std::vector<int> open;
    int64_t start = 0;
    const auto inDay = [rate](int64_t sample) {
        const int64_t ms = (int64_t{20} * 3600000 + sample * 1000 / rate) % 86400000;
        return ms > 28800000 && ms < 79200000;
    };
    for (size_t i = 0; i < beats.size(); ++i) {
        if (i > 0 && beats[i - 1].R - start >= length) {
            if (open.size() >= 256) {
                for (RealDayPeriod* period : {&whole, inDay(start) ? &day : &night}) {
                    period->nn.insert(period->nn.end(), open.begin(), open.end());
                    period->counts.push_back(static_cast<int>(open.size()));
                }
            }
            open.clear();
            start = beats[i - 1].R;
        }
        if (i > 0 && beats[i].TemplateType == classic::TEMPLATE_N && beats[i - 1].TemplateType == classic::TEMPLATE_N)
            open.push_back(static_cast<int>(int64_t{beats[i].RR} * 1000 / rate));
    }
    ASSERT_FALSE(day.counts.empty());
    ASSERT_FALSE(night.counts.empty());
    const platform::Library library("VelmoraZip", VELMORA_ZIP_DIR);
    const auto analyse = library.Function<holter_alg::HCCHRVAnalyseFn>("HCCHRVAnalyse");
    ASSERT_NE(analyse, nullptr);
    HCCHRV_Out_Parameter expected[3] = {};
    RealDayPeriod* periods[3] = {&whole, &day, &night};
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(analyse(&expected[k], periods[k]->nn.data(), static_cast<int>(periods[k]->nn.size()),
                          periods[k]->counts.data(), static_cast<int>(periods[k]->counts.size())),
                  kHrvComputed);
    EXPECT_EQ(std::memcmp(&o.hrvWhole, &expected[0], sizeof o.hrvWhole), 0);
    EXPECT_EQ(o.fDaySDNN, expected[1].SDNN);
    EXPECT_EQ(o.fDayRMSSD, expected[1].RMSSD);
    EXPECT_EQ(o.fDaySDNNIndex, expected[1].SDNN_Index);
    EXPECT_EQ(o.fNightSDNN, expected[2].SDNN);
    EXPECT_EQ(o.fNightRMSSD, expected[2].RMSSD);
    EXPECT_EQ(o.fNightSDNNIndex, expected[2].SDNN_Index);
    EXPECT_GT(o.hrvWhole.SDNN, 0.0f);
    std::printf("hour records %zu, beats %d (V %d, S %d); windows of 256 NN or more: whole %zu, day %zu, night %zu; "
                "SDNN %.2f, day %.2f, night %.2f; mean HR %d\n",
                hours.size(), counted, countedV, countedS, whole.counts.size(), day.counts.size(),
                night.counts.size(), o.hrvWhole.SDNN, o.fDaySDNN, o.fNightSDNN, o.nMeanHR);
}
