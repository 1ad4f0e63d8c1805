// The whole-record R-wave pass over an ECGRECORD: positions of a regular lead II, the mean RR,
// short records, low rates and the caller's capacity.
#include <QRS/RWaveDetection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<ECGRECORD> Record(int rate, int frames, int rr)
{
    auto r = std::make_unique<ECGRECORD>();
    std::memset(r.get(), 0, sizeof(ECGRECORD));
    r->sampleRate = static_cast<uint16_t>(rate);
    r->frameCount = static_cast<uint32_t>(frames);
    const int half = rate / 50;
    for (int i = 0; i < kEcgRecordMaxFrames && i < 40 * rate; ++i) {
        const int k = (i % rr) - rr / 2;
        r->samples[i][1] = static_cast<int16_t>(std::abs(k) <= half ? 1000 * (half - std::abs(k)) / half : 0);
    }
    return r;
}

TEST(RWaveDetection, FindsEveryComplexOfARegularLeadWithItsMeanRr)
{
    const int rate = 1000, rr = 800;
    auto r = Record(rate, 20 * rate, rr);
    std::vector<int> positions(2000);
    int count = 0, meanRR = -1;
    DetectRPositions(*r, positions.data(), 2000, &count, meanRR);
    ASSERT_GE(count, 20);  // 25 complexes
    for (int k = 0; k < count; ++k) {
        const int d = ((positions[k] - rr / 2) % rr + rr) % rr;  // distance past the nearest complex
        EXPECT_LE(std::min(d, rr - d), 30) << positions[k];
    }
    EXPECT_EQ(meanRR, 800);

    // The caller's capacity bounds the list.
    int few = 0;
    DetectRPositions(*r, positions.data(), 5, &few);
    EXPECT_EQ(few, 5);
}

TEST(RWaveDetection, LowRateAndEmptyRecordsGiveNoPositions)
{
    auto r = Record(99, 10000, 500);
    std::vector<int> positions(100, -7);
    int count = -1, meanRR = -1;
    DetectRPositions(*r, positions.data(), 100, &count, meanRR);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(meanRR, 0);
    auto empty = Record(500, 0, 400);
    DetectRPositions(*empty, positions.data(), 100, &count, meanRR);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(meanRR, 0);
}

}  // namespace
