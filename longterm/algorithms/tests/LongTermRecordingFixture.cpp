#include "LongTermRecordingFixture.h"

#include <HolterRecording/HolterRecordingBase.h>
#include <VelmoraZip/QrsDetect.h>

#include "Wfdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace holtertest {

namespace {
const std::filesystem::path kWfdb = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";
}

bool MakeLongTermRecording(const std::string& name, const std::filesystem::path& path, LongTermRecording* out,
                           int rate)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    if (!wfdb::ReadSignals(kWfdb / (name + ".hea"), &header, &signals, &error) || signals.size() < 2) {
        ADD_FAILURE() << "reading " << name << ": " << error;
        return false;
    }
    std::vector<wfdb::Annotation> annotations;
    if (!wfdb::ReadAnnotations(kWfdb / (name + ".atr"), &annotations, &error)) {
        ADD_FAILURE() << "reading " << name << " annotations: " << error;
        return false;
    }
    const double fromHz = header.frequency;
    const int toRate = rate > 0 ? rate : static_cast<int>(std::lround(fromHz));
    for (int c = 0; c < 2; ++c) {
        for (int32_t& v : signals[c])
            v -= header.signals[c].baseline;
        if (toRate != static_cast<int>(std::lround(fromHz)))
            signals[c] = wfdb::Resample(signals[c], fromHz, toRate);
    }
    out->path = path;
    out->rate = toRate;
    out->channels = 3;
    out->adGain = static_cast<int>(std::lround(header.signals[0].gain));
    out->frames = static_cast<int64_t>(std::min(signals[0].size(), signals[1].size()));
    out->referenceBeats.clear();
    for (const wfdb::Annotation& a : annotations)
        if (wfdb::IsBeatCode(a.code))
            out->referenceBeats.push_back(toRate != static_cast<int>(std::lround(fromHz))
                                              ? wfdb::ResampleIndex(a.sample, fromHz, toRate)
                                              : a.sample);

    std::filesystem::remove(path);
    CHolterRecordingBase file(path.string(), false);
    if (!file.IsOpen()) {
        ADD_FAILURE() << "cannot create " << path;
        return false;
    }
    // Written in blocks of one second, continuing with offset -1.
    std::vector<int16_t> block;
    for (int64_t f = 0; f < out->frames; f += toRate) {
        const int64_t n = std::min<int64_t>(toRate, out->frames - f);
        block.assign(static_cast<size_t>(n * 3), 0);
        for (int64_t i = 0; i < n; ++i) {
            block[i * 3] = static_cast<int16_t>(signals[0][f + i]);
            block[i * 3 + 1] = static_cast<int16_t>(signals[1][f + i]);
        }
        file.Write(block.data(), static_cast<uint32_t>(block.size() * 2), f == 0 ? 0 : -1);
    }
    return file.GetLength() == HolterSampleOffset(out->frames, 0, 3);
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
            if (r.rPosition > 0)
                beats.push_back(static_cast<int64_t>(r.rPosition - 1) * k + k / 2);
        }
        if (n == 0)
            break;
    }
    return beats;
}

}  // namespace holtertest
