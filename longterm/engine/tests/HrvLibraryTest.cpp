// The frequency-domain cardiogram and the long-term HRV runners with the real algorithm library:
// a window shorter than the spectra fits the output arrays, and day and night long-term values
// are numbers equal to the library run over each period's own segments.
#include <HolterEngine/HolterFCGAnalyse.h>
#include <HolterEngine/HolterHRVAnalyse.h>
#include <HolterEngine/HolterDataManager.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>
#include <platform/Library.h>

#include "HrvFinite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

class HrvLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
        dir = fs::path(std::getenv("XDG_DATA_HOME")) / "hrv-library";
        fs::create_directories(dir);
        CEnvSingleton::Instance()->SetCfgHRV(SCfgHRV{});
    }
    void TearDown() override
    {
        CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
        holter_base::SetAlgorithmLibraryFolder({});
    }
    static void OpenCase(int rate, int channels, int64_t msOfDay)
    {
        SRecordInfo record;
        record.SampleRate = rate;
        record.LeadType = channels;
        record.ADGain = 200;
        record.BeginRecordTime = (int64_t{45000} << 32) + msOfDay;
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    }
    fs::path dir;
};

}  // namespace

TEST_F(HrvLibraryTest, AShortWindowFitsTheFullSpectraAndLags)
{
    // Three leads at 1000 Hz; the last 100 frames: the functions still write their whole
    // frequency and lag axes (2 x 1800 + 1 lags), far more than the 100 values read.
    const int channels = 3;
    const int frames = 30000;
    std::vector<int16_t> data(static_cast<size_t>(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(f * channels + c)] =
                static_cast<int16_t>(400 * std::sin(2 * M_PI * (1.0 + c) * f / 1000.0));
    const fs::path file = dir / "fcg.dat";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * 2));
    OpenCase(1000, channels, 0);
    CHolterFCGAnalyse runner;
    runner.SetFilePath(file.string());
    runner.InitParam();
    ASSERT_EQ(runner.SetRPos(frames - 100), 0);
    const SFCG& r = *CHolterDataManager::GetInstance()->GetFCGRst();
    EXPECT_EQ(r.PIH.Count, 2 * 1800 + 1);
    EXPECT_EQ(r.Xcorr.Count, 2 * 1800 + 1);
    EXPECT_GT(r.Spectrum1.Count, 0);
    // A whole window gives a spectrum with numbers in it.
    ASSERT_EQ(runner.SetRPos(0), 0);
    EXPECT_EQ(runner.GetFrameCount(), 20000);
    ASSERT_GT(r.Spectrum2.Count, 0);
    for (float v : r.Spectrum2.First)
        ASSERT_TRUE(std::isfinite(v));
}

TEST_F(HrvLibraryTest, DayAndNightAreNumbersOfTheirOwnSegments)
{
    // Four hours from 20:00 at 250 Hz, RR varying between 180 and 220 samples with a slow
    // wave: the day ends at 22:00, so two hours each.
    OpenCase(250, 3, 20 * 3600000LL);
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    int r = 0;
    for (int i = 0; r < 250 * 4 * 3600; ++i) {
        tagDecResult beat;
        beat.RR = 200 + static_cast<int>(20 * std::sin(i / 37.0)) + (i % 7) - 3;
        beat.R = r += beat.RR;
        beat.TemplateType = i % 97 == 0 ? TEMPLATE_V : TEMPLATE_N;
        beats->AddKey(beat.R, beat);
    }
    CHolterHRVAnalyse runner;
    runner.InitParam();
    runner.Analyse();

    platform::Library library("VelmoraZip", VELMORA_ZIP_DIR);
    auto direct = library.Function<int (*)(HCCHRV_Out_Parameter*, int*, int, const int*, int)>("HCCHRVAnalyse");
    ASSERT_NE(direct, nullptr);
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    const struct {
        const CHolterHRVAnalyse::SPeriod& period;
        CHolterVectorData<HCCHRV_Out_Parameter>* stored;
        size_t segments;
    } cases[] = {{runner.GetWhole(), store->GetHRVAllTimeRst(), 47},
                 {runner.GetDay(), store->GetHRVDayTimeRst(), 24},
                 {runner.GetNight(), store->GetHRVNeightTimeRst(), 23}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.period.Counts.size(), c.segments);
        for (int count : c.period.Counts)
            EXPECT_GT(count, 0);
        ASSERT_EQ(c.stored->GetSize(), 1);
        HCCHRV_Out_Parameter* record = nullptr;
        c.stored->GetAt(0, nullptr, &record);
        EXPECT_TRUE(enginetest::Finite(*record));
        EXPECT_GT(record->SDANN, 0.0f);
        EXPECT_GT(record->SDNN_Index, 0.0f);
        std::vector<int> intervals = c.period.Intervals;
        HCCHRV_Out_Parameter expected{};
        ASSERT_EQ(direct(&expected, intervals.data(), static_cast<int>(intervals.size()), c.period.Counts.data(),
                         static_cast<int>(c.period.Counts.size())),
                  kHrvComputed);
        EXPECT_EQ(std::memcmp(record, &expected, sizeof expected), 0);
    }
}
