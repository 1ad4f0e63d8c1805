#include "LongTermRecordingFixture.h"

#include <HolterRecording/HolterRecordingBase.h>
#include <VelmoraZip/QrsDetect.h>

#include "Wfdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace holtertest {

namespace {
const std::filesystem::path kWfdb = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";
}

bool MakeLongTermRecording(const std::string& name, const std::filesystem::path& path, LongTermRecording* out,
                           int rate, int offset)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    if (!wfdb::ReadSignals(kWfdb / (name + ".hea"), &header, &signals, &error) || signals.size() < 2) {
        ADD_FAILURE() << "reading " << name << ": " << error;
        return false;
    }
    // A record without reference annotations gives a recording without reference beats.
    std::vector<wfdb::Annotation> annotations;
    const std::filesystem::path atr = kWfdb / (name + ".atr");
    if (std::filesystem::exists(atr) && !wfdb::ReadAnnotations(atr, &annotations, &error)) {
        ADD_FAILURE() << "reading " << name << " annotations: " << error;
        return false;
    }
    const double fromHz = header.frequency;
    const int toRate = rate > 0 ? rate : static_cast<int>(std::lround(fromHz));
    for (int c = 0; c < 2; ++c) {
        for (int32_t& v : signals[c])
            v = std::clamp(v - header.signals[c].baseline + offset, -32768, 32767);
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

bool JoinRecords(const std::string& folder, const std::vector<std::string>& names, int64_t minFrames,
                 bool centred, int adGain, const std::filesystem::path& path, LongTermRecording* out,
                 std::vector<JoinedPiece>* pieces, int firstSignal)
{
    const std::filesystem::path base = std::filesystem::path(QUENTA_SHARED_DATA) / folder;
    struct Record {
        wfdb::Header header;
        std::vector<int16_t> frames;  // interleaved, three channels, ready to write
        JoinedPiece piece;
    };
    std::vector<Record> records(names.size());
    int rate = 0;
    for (size_t r = 0; r < names.size(); ++r) {
        Record& rec = records[r];
        std::vector<std::vector<int32_t>> signals;
        std::vector<wfdb::Annotation> annotations;
        std::string error;
        if (!wfdb::ReadSignals(base / (names[r] + ".hea"), &rec.header, &signals, &error) || signals.size() < 2 ||
            !wfdb::ReadAnnotations(base / (names[r] + ".atr"), &annotations, &error)) {
            ADD_FAILURE() << "reading " << names[r] << ": " << error;
            return false;
        }
        const int recordRate = static_cast<int>(std::lround(rec.header.frequency));
        if (rate != 0 && recordRate != rate) {
            ADD_FAILURE() << names[r] << " has another rate";
            return false;
        }
        rate = recordRate;
        const size_t n = std::min(signals[0].size(), signals[1].size());
        rec.frames.assign(n * 3, 0);
        for (int c = 0; c < 2; ++c) {
            const int signal = c == 0 ? firstSignal : 1 - firstSignal;
            const double scale = adGain / rec.header.signals[signal].gain;
            const int32_t zero = centred ? rec.header.signals[signal].baseline : 0;
            for (size_t i = 0; i < n; ++i)
                rec.frames[i * 3 + c] = static_cast<int16_t>(
                    std::clamp<long>(std::lround((signals[signal][i] - zero) * scale), -32768, 32767));
        }
        rec.piece.name = names[r];
        rec.piece.frames = static_cast<int64_t>(n);
        for (const wfdb::Annotation& a : annotations) {
            if (wfdb::IsBeatCode(a.code)) {
                rec.piece.beats.push_back(a.sample);
                rec.piece.ventricular.push_back(wfdb::IsVentricularCode(a.code));
                rec.piece.excluded.push_back(a.code == wfdb::kFusion || a.code == 13);
            } else if (a.code == 28 && !a.aux.empty() && a.aux[0] == '(') {
                rec.piece.rhythm.emplace_back(a.sample, a.aux.rfind("(AFIB", 0) == 0 || a.aux.rfind("(AFL", 0) == 0);
            }
        }
    }
    std::filesystem::remove(path);
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (f == nullptr) {
        ADD_FAILURE() << "cannot create " << path;
        return false;
    }
    out->path = path;
    out->rate = rate;
    out->channels = 3;
    out->adGain = adGain;
    out->frames = 0;
    out->referenceBeats.clear();
    pieces->clear();
    bool ok = true;
    for (size_t r = 0; ok && (r < names.size() || out->frames < minFrames || r % names.size() != 0); ++r) {
        const Record& rec = records[r % names.size()];
        JoinedPiece piece = rec.piece;
        piece.first = out->frames;
        for (int64_t& b : piece.beats) {
            b += piece.first;
            out->referenceBeats.push_back(b);
        }
        for (auto& change : piece.rhythm)
            change.first += piece.first;
        ok = std::fwrite(rec.frames.data(), sizeof(int16_t), rec.frames.size(), f) == rec.frames.size();
        out->frames += piece.frames;
        pieces->push_back(std::move(piece));
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        ADD_FAILURE() << "cannot write " << path;
    return ok;
}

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
    FreeBeatMemoryHolter();
    return n;
}

void TemporaryFolderTest::SetUp()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("holtertest-") + test->name() + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
}

void TemporaryFolderTest::TearDown()
{
    FreeBeatMemoryHolter();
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
