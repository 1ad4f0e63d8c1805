// QT positions of a real 12-lead recording: PTB s0010_re (38.4 s at 1000 Hz) written as a packed
// record file, read back, and run through the R-wave pass and the window loop over the resting
// analysis.
#include <EcgRecordFile/EcgRecordFile.h>
#include <QtdCalc/QtdCalc.h>
#include <restcore/RestCore.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TwelveLeadRecord.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<ECGRECORD> LoadS0010()
{
    std::string error;
    auto record = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
    if (record == nullptr) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    record->sex = 0;  // the header: female, 81 years
    record->age = 81;
    record->ageUnit = 'Y';
    record->ageDays = 81 * 365;
    return record;
}

TEST(QtdCalcRealData, PtbS0010ThroughAPackedFile)
{
    const auto original = LoadS0010();
    ASSERT_NE(original, nullptr);
    ASSERT_EQ(original->sampleRate, 1000);
    std::string dir = (fs::temp_directory_path() / "qtdcalc-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/s0010_re.ecg";
    ASSERT_EQ(WritePackedEcgRecord(path.c_str(), original.get()), 0);
    auto record = std::make_unique<ECGRECORD>();
    std::memset(record.get(), 0x5A, sizeof(ECGRECORD));
    ASSERT_EQ(ReadPackedEcgRecord(path.c_str(), record.get()), 0);
    fs::remove_all(dir);
    const int frames = static_cast<int>(record->frameCount);

    CQtdCalc calc;
    std::vector<int> r(kQtdListCapacity);
    int rCount = 0;
    int meanRR = 0;
    calc.DetectRPosition(record.get(), r.data(), &rCount, meanRR);
    std::printf("R waves %d, mean RR %d ms\n", rCount, meanRR);
    EXPECT_NEAR(rCount, 52, 3);
    EXPECT_NEAR(meanRR, 38400 / 52, 60);

    // The QT the resting analysis itself reports for the first window.
    ASSERT_EQ(RestEcgAnalysis(record.get(), 0), 1);
    int16_t restQt = 0;
    std::memcpy(&restQt, record->measurements + 8, sizeof restQt);

    std::vector<int> onsets(kQtdListCapacity), ends(kQtdListCapacity);
    int q = 0, t = 0;
    calc.DetectQTPosition(record.get(), onsets.data(), &q, ends.data(), &t);
    onsets.resize(static_cast<std::size_t>(q));
    ends.resize(static_cast<std::size_t>(t));
    std::printf("QRS onsets %d, T ends %d, resting QT %d ms\n", q, t, restQt);
    ASSERT_GT(q, 40);
    ASSERT_GT(t, 40);
    for (int i = 1; i < q; ++i) EXPECT_GE(onsets[i] - onsets[i - 1], 300) << "onsets " << i - 1 << ", " << i;
    for (int i = 1; i < t; ++i) EXPECT_GT(ends[i], ends[i - 1]) << "ends " << i - 1 << ", " << i;
    EXPECT_GE(onsets.front(), 0);
    EXPECT_LT(ends.back(), frames);

    // Nearly every R wave has exactly one onset 10-100 ms before it.
    int matched = 0;
    for (int k = 0; k < rCount; ++k) {
        const auto n = std::count_if(onsets.begin(), onsets.end(),
                                     [&](int o) { return r[k] - o >= 10 && r[k] - o <= 100; });
        if (n == 1) ++matched;
    }
    std::printf("R waves with one onset before them: %d of %d\n", matched, rCount);
    EXPECT_GE(matched * 10, rCount * 9);

    // QT of each beat: its onset to the next T end.
    std::vector<int> qt;
    for (int o : onsets) {
        const auto next = std::upper_bound(ends.begin(), ends.end(), o);
        if (next != ends.end() && *next - o < 700) qt.push_back(*next - o);
    }
    ASSERT_GT(qt.size(), 40u);
    std::nth_element(qt.begin(), qt.begin() + qt.size() / 2, qt.end());
    const int median = qt[qt.size() / 2];
    std::printf("median QT %d ms over %zu beats\n", median, qt.size());
    EXPECT_NEAR(median, restQt, 30);
    EXPECT_NEAR(restQt, 444, 20);

    // At a rate the resting analysis does not take every window fails: the lists stay empty
    // rather than repeating the beat table the 1000 Hz run left in the record.
    record->sampleRate = 500;
    q = t = -1;
    calc.DetectQTPosition(record.get(), onsets.data(), &q, ends.data(), &t);
    EXPECT_EQ(q, 0);
    EXPECT_EQ(t, 0);
}

}  // namespace
