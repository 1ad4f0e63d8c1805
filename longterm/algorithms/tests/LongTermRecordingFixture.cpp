/*
 * Gets beats out of a recording file by two routes. One hands the file's path to the
 * whole-recording engine and copies the result out of library-owned memory; the other reads the
 * file in blocks, averages groups of samples and feeds them one at a time to the QRS detector. The
 * fixture gives each test its own folder and frees the engine's memory at the end.
 */
#include "LongTermRecordingFixture.h"

#include <HolterRecording/HolterRecordingBase.h>
#include <VelmoraZip/QrsDetect.h>

#include <gtest/gtest.h>

#include <unistd.h>

namespace holtertest {

int AnalyseRecording(const LongTermRecording& recording, std::vector<SBeatDetItem>* beats)
{
    int32_t leads[2] = {0, 1};
    SBeatDetParam param;
    SBeatDetFileInfo info;
    info.sampleRate = recording.rate;
    info.channels = recording.channels;
    info.adGain = recording.adGain;
    info.leadCount = 2;
    info.leads = leads;
    info.rangeEnd = recording.frames;
    SBeatDetItem* items = nullptr;
    const int n = BeatDetAnalyHolterDLL(&items, recording.path.string().c_str(), &param, &info, nullptr, nullptr);
    beats->clear();
    if (n > 0)
        beats->assign(items, items + n);
    // The copy above must come first, because items points into the memory released here. A result
    // of zero or less leaves *beats empty.
    FreeBeatMemoryHolter();
    return n;
}

void TemporaryFolderTest::SetUp()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process ID keeps test processes running in parallel out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("holtertest-") + test->name() + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
}

void TemporaryFolderTest::TearDown()
{
    FreeBeatMemoryHolter();
    // With an error code, remove_all reports a failed cleanup without throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::vector<int64_t> DetectBeats(const LongTermRecording& recording, int factor)
{
    const int k = factor > 0 ? factor : HolterDetectionDecimation(recording.rate);
    SQrsDetParam p;
    p.maxHeartRate = 300;
    p.minHeartRate = 15;
    p.mode = 1;
    p.adGain = recording.adGain;
    p.sampleRate = recording.rate / k;
    p.channels = 2;
    p.qrsRatio = 0.4f;
    p.tWaveRatio = 0.6f;
    p.leadsDiffer = 1;

    CHolterRecordingBase file(recording.path.string(), true);
    std::vector<int64_t> beats;
    if (!file.IsOpen())
        return beats;
    const int64_t blockFrames = 30LL * recording.rate;
    std::vector<int16_t> block(static_cast<size_t>(blockFrames * recording.channels));
    // The sums live outside the block loop, so an averaging group may continue from one block into
    // the next. An incomplete group at the end of the file is dropped.
    int64_t sums[2] = {0, 0};
    int summed = 0;
    bool first = true;
    for (int64_t f = 0; f < recording.frames; f += blockFrames) {
        const uint32_t bytes = file.Read(block.data(), static_cast<uint32_t>(block.size() * 2), f == 0 ? 0 : -1);
        const int64_t n = bytes / (2 * recording.channels);
        for (int64_t i = 0; i < n; ++i) {
            sums[0] += block[i * recording.channels];
            sums[1] += block[i * recording.channels + 1];
            if (++summed < k)
                continue;
            int x[2] = {static_cast<int>(sums[0] / k), static_cast<int>(sums[1] / k)};
            sums[0] = sums[1] = 0;
            summed = 0;
            const SQrsDetResult r = QrsdetHolter(x, &p, first ? 1 : 0);
            first = false;
            // rPosition counts averaged samples from 1, and 0 means no beat. The result is the
            // middle of the group: with k = 3, position 101 gives 100 * 3 + 1 = 301, the centre of
            // frames 300 to 302.
            if (r.rPosition > 0)
                beats.push_back(static_cast<int64_t>(r.rPosition - 1) * k + k / 2);
        }
        if (n == 0)
            break;
    }
    return beats;
}

}  // namespace holtertest
