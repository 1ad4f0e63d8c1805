// The HRV runners with the real algorithm library on the 24-hour recording (MIT-BIH 100 and 208
// in turn, in the stored form of a card copy), starting at 20:00 so that it holds a day and a
// night: the beats come from the QRS runner; the whole, day and night long-term values are
// numbers and equal HCCHRVAnalyse run directly over that period's 5-minute segments, cut here on
// their own; the short-term pieces, means and HRV.DAT follow.
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVAnalyse.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>
#include <HolterEngine/HolterQRSAnalyse.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>
#include <platform/Library.h>

#include "HrvFinite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kStart = 20 * 3600000LL;
constexpr int64_t kDayBegin = 8 * 3600000LL;
constexpr int64_t kDayEnd = 22 * 3600000LL;

struct Period {
    std::vector<int> intervals;
    std::vector<int> counts;
};

// The periods cut from the beats directly: a 5-minute segment closes at the first beat whose
// predecessor lies 300 s or more after the segment's first beat; segments of 125 intervals or
// more are kept, in the day or the night by the clock time of their start.
void CutSegments(int rate, Period& whole, Period& day, Period& night)
{
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    std::vector<tagDecResult> list;
    for (int i = 0; i < beats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (beats->GetAt(i, nullptr, &beat))
            list.push_back(*beat);
    }
    const int64_t length = 300LL * rate;
    int64_t start = 0;
    std::vector<int> segment;
    const auto isDay = [&](int64_t sample) {
        const int64_t ms = (kStart + sample * 1000 / rate) % 86400000LL;
        return ms > kDayBegin && ms < kDayEnd;
    };
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0 && list[i - 1].R - start >= length) {
            if (segment.size() >= 125) {
                for (Period* p : {&whole, isDay(start) ? &day : &night}) {
                    p->intervals.insert(p->intervals.end(), segment.begin(), segment.end());
                    p->counts.push_back(static_cast<int>(segment.size()));
                }
            }
            segment.clear();
            start = list[i - 1].R;
        }
        if (i > 0 && list[i].TemplateType == TEMPLATE_N && list[i - 1].TemplateType == TEMPLATE_N)
            segment.push_back(static_cast<int>(int64_t{list[i].RR} * 1000 / rate));
    }
}

}  // namespace

TEST(HrvRealData, DayLongHrvEqualsTheLibraryOverEachPeriodsSegments)
{
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    const fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "hrv-day";
    fs::create_directories(dir);
    holtertest::LongTermRecording recording;
    std::vector<holtertest::JoinedPiece> pieces;
    ASSERT_TRUE(holtertest::MakeStoredDay(dir / "day.dat", &recording, &pieces));

    holtertest::AnalyseWholeRecordingOnLeadsIAndII();
    CEnvSingleton::Instance()->SetCfgHRV(SCfgHRV{});
    SDiagnosisInfo info;
    info.Record.SampleRate = recording.rate;
    info.Record.LeadType = recording.channels;
    info.Record.ADGain = recording.adGain;
    info.Record.DataFilePath = recording.path.string();
    info.Record.RstFilePath = (dir / "day.rst").string();
    info.Record.BeginRecordTime = (int64_t{45000} << 32) + kStart;
    info.Record.TimeLenth = static_cast<int>(recording.frames / recording.rate);
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);

    CHolterQRSAndTempAnalyse qrs;
    qrs.SetFilePath(recording.path.string());
    qrs.InitParam();
    qrs.SetLeadType(recording.channels);
    qrs.SetSampleRate(recording.rate);
    qrs.SetADGain(recording.adGain);
    qrs.Analyse();
    fs::remove(recording.path);
    ASSERT_GT(CHolterDataManager::GetInstance()->GetQrsRst()->GetSize(), 80000);

    CHolterHRVAnalyse runner;
    runner.InitParam();
    ASSERT_EQ(runner.Analyse(), 0);

    Period whole, day, night;
    CutSegments(recording.rate, whole, day, night);
    platform::Library library("VelmoraZip", VELMORA_ZIP_DIR);
    auto direct = library.Function<int (*)(HCCHRV_Out_Parameter*, int*, int, const int*, int)>("HCCHRVAnalyse");
    ASSERT_NE(direct, nullptr);
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    const struct {
        const char* name;
        Period& period;
        CHolterVectorData<HCCHRV_Out_Parameter>* stored;
    } cases[] = {{"whole", whole, store->GetHRVAllTimeRst()},
                 {"day", day, store->GetHRVDayTimeRst()},
                 {"night", night, store->GetHRVNeightTimeRst()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.period.counts.size(), 50u);
        ASSERT_EQ(c.stored->GetSize(), 1);
        HCCHRV_Out_Parameter* record = nullptr;
        c.stored->GetAt(0, nullptr, &record);
        EXPECT_TRUE(enginetest::Finite(*record));
        HCCHRV_Out_Parameter expected{};
        ASSERT_EQ(direct(&expected, c.period.intervals.data(), static_cast<int>(c.period.intervals.size()),
                         c.period.counts.data(), static_cast<int>(c.period.counts.size())),
                  kHrvComputed);
        EXPECT_EQ(std::memcmp(record, &expected, sizeof expected), 0);
        std::printf("%s: %zu segments, SDNN %.1f SDANN %.1f RMSSD %.1f SDNN index %.1f pNN50 %.2f\n", c.name,
                    c.period.counts.size(), record->SDNN, record->SDANN, record->RMSSD, record->SDNN_Index,
                    record->pNN50);
    }

    // The short-term pieces: every valid one analysed, the means numbers, HRV.DAT written.
    CHolterHRVShortAnalyse shortTerm;
    shortTerm.InitParam();
    ASSERT_EQ(shortTerm.Analyse(), 0);
    EXPECT_GE(store->GetHRVRst()->GetSize(), 280);
    // Record 100 gives valid pieces throughout; 208, with its many ventricular beats, mostly not.
    EXPECT_GT(store->GetHRVValidRst()->GetSize(), 130);
    CHolterHRVDataManager* data = CHolterHRVDataManager::GetInstance();
    for (const HHRV_Out_Parameter* r : {&data->GetDayResult(), &data->GetNightResult(), &data->GetTotalResult()}) {
        EXPECT_GT(r->Timedomain.MeanNN, 300.0f);
        EXPECT_TRUE(std::isfinite(r->Fredomain.Welch.TP));
        EXPECT_GT(r->Fredomain.Welch.TP, 0.0f);
    }
    EXPECT_TRUE(data->BeReadyToPrint());
    ASSERT_TRUE(data->WriteLongTimeRst());
    EXPECT_EQ(fs::file_size(dir / "HRV.DAT"), data->LongTimeRstBytes().size());

    store->GetQrsRst()->Clear();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(SDiagnosisInfo{});
    holter_base::SetAlgorithmLibraryFolder({});
}
