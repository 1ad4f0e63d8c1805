// Wave and lead data of the older data controller: screen windows, beat strips and template
// waves decimated or scaled for display, print strips, TWA samples, the orthogonal leads of the
// VCG and SAECG pages, the XYZ file of the SAECG page, the FCG window, and the two rewrites of
// the recording (high-pass pass, rate reduction). The decimation, the pixel scaling, the lead mix
// and the FCG window are the recording reader's and the engine's own steps; what differs is the
// file (the controller's own recording), the beats (its own map), the scale (its own pixels per
// millimetre) and the missing display filter.
#include <VelmoraDrawWave/FileCtrlEx.h>

#include "FileCtrlExState.h"

#include <VelmoraDrawWave/ClassicSettings.h>

#include <HolterCases/CaseFiles.h>
#include <HolterCases/CasePackage.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/FcgWindow.h>
#include <HolterEngine/StreamingDetection.h>
#include <HolterRecording/ReaderMath.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int kWavesLeads = 12;                 // leads 0..11; at most 12 channels take part
constexpr int kWavesSaecgRate = 250;            // the detector's rate of the XYZ file
constexpr int kWavesXyzChannels = 3;
constexpr int64_t kWavesXyzSeconds = 600;       // the XYZ file's last 600 s are read
constexpr int kWavesFilterFrames = 10000;       // frames per block of the high-pass pass
constexpr int kWavesReducedRate = 128;
constexpr int kWavesReduceBlockSeconds = 1200;  // twenty minutes per block of the rate reduction
constexpr char kWavesXyzFileName[] = "DADOVIVAZEZO.DAT";

bool WavesIsLead(int lead) { return lead >= 0 && lead < kWavesLeads; }

int WavesAdGain()
{
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    return open != nullptr ? open->GetADGain() : 0;
}

// The frames of one read: `count` frames of `channels` samples from frame `first` of a file of
// `length` bytes; frames the file does not hold are zeros. Every read is bounded by the length.
struct WavesFrames {
    std::vector<int16_t> samples;
    int channels = 1;
    int64_t count = 0;  // frames in the buffer
    int64_t read = 0;   // of them, frames that came from the file

    int64_t Read(std::FILE* file, uint64_t length, int width, int64_t first, int64_t frames)
    {
        channels = std::max(width, 1);
        count = std::max<int64_t>(frames, 0);
        samples.assign(static_cast<size_t>(count * channels), 0);
        read = 0;
        const uint64_t frameBytes = static_cast<uint64_t>(channels) * 2;
        if (file == nullptr || first < 0 || count == 0)
            return 0;
        const uint64_t offset = static_cast<uint64_t>(first) * frameBytes;
        if (offset >= length)
            return 0;
        const int64_t room = static_cast<int64_t>((length - offset) / frameBytes);
        const int64_t want = std::min(count, room);
        if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
            return 0;
        const size_t got = std::fread(samples.data(), 1, static_cast<size_t>(want) * frameBytes, file);
        read = static_cast<int64_t>(got / frameBytes);
        // A partial last frame reads as zeros, like the frames past it.
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>(read * channels), samples.end(), int16_t{0});
        return read;
    }
    // The sample of a channel in frame i; 0 outside the buffer and for a channel not recorded.
    int16_t Sample(int64_t i, int channel) const
    {
        if (i < 0 || i >= count || channel < 0 || channel >= channels)
            return 0;
        return samples[static_cast<size_t>(i * channels + channel)];
    }
};

// Walks the beats of a map in frame order: Take(frame) tells whether a beat's R lies on it.
class WavesBeatWalk {
public:
    WavesBeatWalk(const classic::BeatMap& beats, int64_t first)
        : m_it(beats.lower_bound(static_cast<int>(std::clamp<int64_t>(first, 0, std::numeric_limits<int>::max())))),
          m_end(beats.end())
    {
    }
    bool Take(int64_t frame)
    {
        while (m_it != m_end && m_it->first < frame)
            ++m_it;
        return m_it != m_end && m_it->first == frame;
    }

private:
    classic::BeatMap::const_iterator m_it, m_end;
};

// The X, Y, Z of a frame: the recording reader's inverse Dower mix over its channel list.
struct WavesXyz {
    int x, y, z;
};
WavesXyz WavesMix(const WavesFrames& frames, int64_t i)
{
    const auto sample = [&](int channel) { return channel < kWavesLeads ? frames.Sample(i, channel) : int16_t{0}; };
    return {holter_reader::MixSaecgAxis(holter_reader::kSaecgX, sample),
            holter_reader::MixSaecgAxis(holter_reader::kSaecgY, sample),
            holter_reader::MixSaecgAxis(holter_reader::kSaecgZ, sample)};
}

}  // namespace

// ---- the value of a column ----

int16_t CFileCtrlEx::OneWavePointSample(int16_t prevMax, int16_t prevMin, int16_t curMax, int16_t curMin)
{
    return holter_reader::OneWavePointSample(prevMax, prevMin, curMax, curMin);
}

// ---- screen windows and beat strips ----

void CFileCtrlEx::ReadMultiWaveData(int& first, std::vector<SWaveData>& out, const std::vector<EWaveType>& leads,
                                    double position, int frames, int columns)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    CAutoLock file(d->m_csWaveFile);
    if (!d->OpenWaveFile())
        return;
    const int channels = std::max<int>(wave.LeadType, 1);
    const float gain = wave.GainFactor;
    const double pixels = d->m_sizePerMM.cy;
    const int adGain = WavesAdGain();
    const uint64_t length = d->m_ullWaveFileLen;
    const uint64_t frameBytes = static_cast<uint64_t>(channels) * 2;
    const double at = std::isfinite(position) ? std::clamp(position, 0.0, 1.0) : 0.0;
    const uint64_t startFrame = static_cast<uint64_t>(static_cast<double>(length) * at) / frameBytes;
    first = static_cast<int>(std::min<uint64_t>(startFrame, std::numeric_limits<int>::max()));
    for (SWaveData& wave : out)
        wave.clear();
    if (frames >= 1 && columns >= 1) {
        WavesFrames buffer;
        const int64_t read = buffer.Read(d->m_fileWave, length, channels, first, frames);
        // The recording reader's decimation over the controller's own file and beats (the
        // samples pass no display filter here).
        const std::vector<int> shown = holter_reader::ScreenLeads(leads, out.size());
        CAutoLock beatsLock(d->m_csDecResult);
        WavesBeatWalk walk(d->m_mapDecResult, first);
        holter_reader::DecimateScreenWindow(
            read, frames, columns, shown, [](int64_t) {},
            [&walk, first](int64_t j) { return walk.Take(first + j) ? static_cast<int>(first + j) : -1; },
            [&buffer](int64_t j, int lead) { return buffer.Sample(j, lead); },
            [&](int lead, int16_t value, int beatPos, bool beat) {
                out[static_cast<size_t>(lead)].push_back(
                    MakeWavePoint(holter_reader::ScaleToPixels(value, gain, pixels, adGain), beatPos, beat));
            });
    }
    d->CloseWaveFile();
}

void CFileCtrlEx::ReadMultiWaveData(std::vector<SWaveData>& out, EWaveType lead, const std::vector<int>& rPositions,
                                    int milliseconds, int columns, double gain, bool centred, float preFraction)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    if (!WavesIsLead(lead))
        return;
    CAutoLock file(d->m_csWaveFile);
    if (!d->OpenWaveFile())
        return;
    const int channels = std::max<int>(wave.LeadType, 1);
    const int rate = wave.SampleRate;
    const double pixels = d->m_sizePerMM.cy;
    const int adGain = WavesAdGain();
    out.clear();
    const int64_t count = std::max<int64_t>(static_cast<int64_t>(milliseconds) * rate / 1000, 0);
    const float shift = static_cast<float>(milliseconds) * preFraction * static_cast<float>(rate) / 1000.0f;
    WavesFrames buffer;
    CAutoLock beatsLock(d->m_csDecResult);
    for (int r : rPositions) {
        int64_t start = r;
        if (centred)
            start = static_cast<int64_t>(static_cast<double>(r) - static_cast<double>(shift));
        start = std::max<int64_t>(start, 0);
        buffer.Read(d->m_fileWave, d->m_ullWaveFileLen, channels, start, count);
        SWaveData strip;
        if (columns >= 1) {
            holter_reader::ColumnExtremes e;
            holter_reader::ColumnBoundaries boundary(count, columns);
            WavesBeatWalk walk(d->m_mapDecResult, start);
            bool beat = false;
            int beatPos = 0;
            for (int64_t j = 0; j < count; ++j) {
                e.Take(buffer.Sample(j, lead));
                if (walk.Take(start + j)) {
                    beat = true;
                    beatPos = static_cast<int>(start + j);
                }
                if (boundary.Closes(j)) {
                    strip.push_back(MakeWavePoint(
                        holter_reader::ScaleToPixels(e.Close(), static_cast<float>(gain), pixels, adGain), beatPos,
                        beat));
                    beat = false;
                    beatPos = 0;
                    boundary.Next();
                    e.Reset();
                }
            }
        }
        out.push_back(std::move(strip));
    }
    d->CloseWaveFile();
}

// ---- template waves ----

void CFileCtrlEx::ReadMultiWaveData(std::map<int, std::vector<int16_t>>& out, EWaveType lead,
                                    const std::vector<int>& rPositions, int frames, bool reportProgress,
                                    float preFraction)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    if (!WavesIsLead(lead))
        return;
    CAutoLock lock(d->m_csWaveFile);
    // A file object of its own on the path: the pool jobs read while m_fileWave stays closed.
    std::FILE* file = d->m_strWavePath.empty() ? nullptr : std::fopen(d->m_strWavePath.c_str(), "rb");
    if (file == nullptr)
        return;
    uint64_t length = 0;
    if (fseeko(file, 0, SEEK_END) == 0) {
        const off_t end = ftello(file);
        length = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    const int channels = std::max<int>(wave.LeadType, 1);
    const int gain = static_cast<int>(wave.GainFactor);
    const double pixels = d->m_sizePerMM.cy;
    const int adGain = WavesAdGain();
    const int64_t count = std::max(frames, 0);
    const float shift = static_cast<float>(frames) * preFraction;
    const int total = static_cast<int>(rPositions.size());
    const int step = static_cast<int>(std::ceil(static_cast<float>(total) / 10.0f));
    WavesFrames buffer;
    int sinceLast = 0;
    for (int i = 0; i < total; ++i) {
        const int r = rPositions[static_cast<size_t>(i)];
        const int64_t start = std::max<int64_t>(static_cast<int64_t>(static_cast<double>(r) - shift), 0);
        buffer.Read(file, length, channels, start, count);
        std::vector<int16_t> values(static_cast<size_t>(count));
        for (int64_t j = 0; j < count; ++j)
            values[static_cast<size_t>(j)] = holter_reader::SaturateToInt16(
                static_cast<double>(buffer.Sample(j, lead) * gain * 10) * pixels / static_cast<double>(adGain));
        out.emplace(r, std::move(values));
        ++sinceLast;
        if (reportProgress && ((step > 0 && (i + 1) % step == 0) || i + 1 == total)) {
            d->PostTemplateWaveProgress(sinceLast, d->m_nTemplateWaveTotal.load());
            sinceLast = 0;
        }
    }
    std::fclose(file);
}

// ---- print strips and TWA samples ----

long CFileCtrlEx::ReadPrintWaveData(std::vector<tagWaveData*>& strips, std::vector<int16_t>& maxima,
                                    std::vector<int16_t>& minima, const std::vector<EWaveType>& leads, int first,
                                    int frames, bool leadIn)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    CAutoLock file(d->m_csWaveFile);
    if (!d->OpenWaveFile())
        return 0;
    const int channels = std::max<int>(wave.LeadType, 1);
    int64_t from = first;
    if (leadIn)
        from -= 3LL * wave.SampleRate;
    from = std::max<int64_t>(from, 0);
    const int64_t count = std::max(frames, 0);
    WavesFrames buffer;
    buffer.Read(d->m_fileWave, d->m_ullWaveFileLen, channels, from, count);
    const size_t listed = std::min<size_t>(leads.size(), kWavesLeads);
    int16_t maxOf[kWavesLeads], minOf[kWavesLeads];
    std::fill(maxOf, maxOf + kWavesLeads, int16_t{-10000});
    std::fill(minOf, minOf + kWavesLeads, int16_t{10000});
    {
        CAutoLock beatsLock(d->m_csDecResult);
        WavesBeatWalk walk(d->m_mapDecResult, from);
        for (int64_t i = 0; i < count; ++i) {
            const bool beat = walk.Take(from + i);
            for (size_t n = 0; n < listed; ++n) {
                tagWaveData* strip = n < strips.size() ? strips[n] : nullptr;
                if (strip == nullptr)
                    continue;
                const int16_t v = WavesIsLead(leads[n]) ? buffer.Sample(i, leads[n]) : int16_t{0};
                tagWaveData& p = strip[i];
                p.Value = v;
                p.BeatPos = beat ? static_cast<int32_t>(from + i) : 0;
                p.BeatFlag = beat ? 1 : 0;
                maxOf[n] = std::max(maxOf[n], v);
                minOf[n] = std::min(minOf[n], v);
            }
        }
    }
    for (size_t n = 0; n < listed; ++n) {
        maxima.push_back(maxOf[n]);
        minima.push_back(minOf[n]);
    }
    d->CloseWaveFile();
    return 0;
}

void CFileCtrlEx::ReadPrintWaveData(tagWaveData* strip, int& maximum, int& minimum, EWaveType lead, int first,
                                    int& count, bool leadIn)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    if (!WavesIsLead(lead))
        return;
    CAutoLock file(d->m_csWaveFile);
    if (!d->OpenWaveFile())
        return;
    const int channels = std::max<int>(wave.LeadType, 1);
    const int rate = wave.SampleRate;
    int64_t from = first;
    if (leadIn)
        from -= 3LL * rate;
    from = std::max<int64_t>(from, 0);
    const int64_t frames = std::max(count, 0);
    WavesFrames buffer;
    buffer.Read(d->m_fileWave, d->m_ullWaveFileLen, channels, from, frames);
    maximum = -100000;
    minimum = 100000;
    int points = 0;
    if (strip != nullptr)
        points = holter_reader::PrintGroupMeans(
            frames, rate, [&](int64_t i) { return buffer.Sample(i, lead); },
            [&](int k, int16_t value) {
                strip[k].Value = value;
                maximum = std::max<int>(maximum, value);
                minimum = std::min<int>(minimum, value);
            });
    count = points;
    d->CloseWaveFile();
}

void CFileCtrlEx::ReadTwaWaveData(int16_t* buffer, EWaveType lead, int first, int& count)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    CAutoLock file(d->m_csWaveFile);
    if (!d->OpenWaveFile())
        return;
    const int channels = std::max<int>(wave.LeadType, 1);
    const int64_t from = first < 1 ? 0 : first;
    WavesFrames frames;
    const int64_t read =
        buffer != nullptr ? frames.Read(d->m_fileWave, d->m_ullWaveFileLen, channels, from, std::max(count, 0)) : 0;
    for (int64_t i = 0; i < read; ++i)
        buffer[i] = WavesIsLead(lead) ? frames.Sample(i, lead) : int16_t{0};
    count = static_cast<int>(read);
    d->CloseWaveFile();
}

// ---- orthogonal leads ----

void CFileCtrlEx::GetVCGXYZLeadData(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z, int first,
                                    int seconds)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    x.clear();
    y.clear();
    z.clear();
    CAutoLock file(d->m_csWaveFile);
    if (!d->OpenWaveFile())
        return;
    const int channels = std::max<int>(wave.LeadType, 1);
    const int64_t count = std::max<int64_t>(static_cast<int64_t>(seconds) * wave.SampleRate, 0);
    WavesFrames frames;
    frames.Read(d->m_fileWave, d->m_ullWaveFileLen, channels, std::max(first, 0), count);
    x.reserve(static_cast<size_t>(count) * 4);
    y.reserve(static_cast<size_t>(count) * 4);
    z.reserve(static_cast<size_t>(count) * 4);
    for (int64_t i = 0; i < count; ++i) {
        const WavesXyz v = WavesMix(frames, i);
        // Four values per frame: the VCG page draws at four times the recording's rate.
        x.insert(x.end(), 4, v.x);
        y.insert(y.end(), 4, v.y);
        z.insert(z.end(), 4, v.z);
    }
    d->CloseWaveFile();
}

void CFileCtrlEx::GetSAECGXYZLeadData(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z,
                                      std::vector<int>& beatIndex, std::vector<int>& beatFlags, int first, int seconds)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    for (std::vector<int>* v : {&x, &y, &z, &beatIndex, &beatFlags})
        v->clear();
    CAutoLock file(d->m_csWaveFile);
    if (!d->OpenWaveFile())
        return;
    const int channels = std::max<int>(wave.LeadType, 1);
    const int64_t count = std::max<int64_t>(static_cast<int64_t>(seconds) * wave.SampleRate, 0);
    const int64_t from = std::max(first, 0);
    WavesFrames frames;
    frames.Read(d->m_fileWave, d->m_ullWaveFileLen, channels, from, count);
    x.reserve(static_cast<size_t>(count));
    y.reserve(static_cast<size_t>(count));
    z.reserve(static_cast<size_t>(count));
    {
        CAutoLock beatsLock(d->m_csDecResult);
        classic::BeatMap::const_iterator beat =
            d->m_mapDecResult.lower_bound(static_cast<int>(std::min<int64_t>(from, std::numeric_limits<int>::max())));
        for (int64_t i = 0; i < count; ++i) {
            while (beat != d->m_mapDecResult.end() && beat->first < from + i)
                ++beat;
            if (beat != d->m_mapDecResult.end() && beat->first == from + i) {
                beatIndex.push_back(static_cast<int>(i));
                beatFlags.push_back(beat->second.TemplateType == classic::TEMPLATE_N ? 1 : 0);
            }
            const WavesXyz v = WavesMix(frames, i);
            x.push_back(v.x);
            y.push_back(v.y);
            z.push_back(v.z);
        }
    }
    d->CloseWaveFile();
}

void CFileCtrlEx::GetBrevanSAECGXYZLeadData(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z,
                                            std::vector<int>& rPositions, std::vector<int>& beatFlags, int rate)
{
    for (std::vector<int>* v : {&x, &y, &z, &rPositions, &beatFlags})
        v->clear();
    // The detector works on means of rate / 250 frames: below 250 Hz there is no such group.
    if (rate < kWavesSaecgRate)
        return;
    SDiagnosisInfo info;
    if (CPatientManager* open = CPatientManager::GetPatientInInstance())
        open->GetDiagnosisInfo(info);
    std::string wavePath;
    GetDataFilePath(wavePath);
    std::filesystem::path folder;
    std::string caseName;
    if (!HolterCaseFolder(wavePath, info.DayCount, folder, caseName))
        return;
    const std::filesystem::path xyzPath = folder / kWavesXyzFileName;
    std::FILE* file = std::fopen(xyzPath.c_str(), "rb");
    if (file == nullptr)
        return;
    uint64_t length = 0;
    if (fseeko(file, 0, SEEK_END) == 0) {
        const off_t end = ftello(file);
        length = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    const uint64_t frameBytes = kWavesXyzChannels * 2;
    const uint64_t kept = static_cast<uint64_t>(rate) * frameBytes * kWavesXyzSeconds;
    const bool longer = length / (static_cast<uint64_t>(rate) * frameBytes) > static_cast<uint64_t>(kWavesXyzSeconds);
    const uint64_t offset = longer ? length - kept : 0;
    const int64_t count = static_cast<int64_t>((longer ? kept : length) / frameBytes);
    WavesFrames frames;
    // Frames are counted from the start of what is read; the offset need not be a whole frame
    // of the file's own start, so it is read as a byte offset of frames of that width.
    frames.channels = kWavesXyzChannels;
    frames.count = count;
    frames.samples.assign(static_cast<size_t>(count) * kWavesXyzChannels, 0);
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0)
        frames.read = static_cast<int64_t>(
            std::fread(frames.samples.data(), 1, static_cast<size_t>(count) * frameBytes, file) / frameBytes);
    std::fclose(file);
    const int64_t read = frames.read;
    x.reserve(static_cast<size_t>(read));
    y.reserve(static_cast<size_t>(read));
    z.reserve(static_cast<size_t>(read));
    for (int64_t i = 0; i < read; ++i) {
        x.push_back(frames.Sample(i, 0));
        y.push_back(frames.Sample(i, 1));
        z.push_back(frames.Sample(i, 2));
    }

    // Beats on the two analysis leads, each taken as a sample offset from the start of a frame
    // (0 to 2 address the frame's own channels, larger offsets samples of the frames after it;
    // past the data they read 0).
    classic::BeatMap& beats = d->m_mapBVSAECGDecRst;
    beats.clear();
    const holter_alg::QrsdetHolterFn detect = d->m_alg.qrsdetHolter;
    if (detect != nullptr && read > 0) {
        classic::SCfgAna analysis;
        classic::GetCfgAna(analysis);
        const int group = rate / kWavesSaecgRate;
        const auto offsetSample = [&](int64_t frame, int offsetInFrame) -> int32_t {
            if (offsetInFrame < 0)
                return 0;
            const int64_t at = frame * kWavesXyzChannels + offsetInFrame;
            return at < read * kWavesXyzChannels ? frames.samples[static_cast<size_t>(at)] : 0;
        };
        SQrsDetParam param = holter_engine::StreamingDetectorRecord(WavesAdGain(), kWavesSaecgRate);
        int pair[2] = {0, 0};
        detect(pair, &param, 1);
        for (int64_t g = 0; g + group <= read; g += group) {
            int32_t sums[2] = {0, 0};
            for (int64_t f = g; f < g + group; ++f) {
                sums[0] += offsetSample(f, analysis.Channel1);
                sums[1] += offsetSample(f, analysis.Channel2);
            }
            pair[0] = sums[0] / group;
            pair[1] = sums[1] / group;
            const SQrsDetResult answer = detect(pair, &param, 0);
            if (answer.rPosition == 0 && answer.rr == 0)
                continue;
            const int r = answer.rPosition * group;
            beats[r] = classic::tagDecResult{r, answer.rr * group, classic::TEMPLATE_N, 0, 0, 0};
            rPositions.push_back(r);
        }
        std::sort(rPositions.begin(), rPositions.end());
        rPositions.erase(std::unique(rPositions.begin(), rPositions.end()), rPositions.end());
    }
    ClassTemplateForBrevanSAECG(beats, xyzPath.string(), rate);
    beatFlags.reserve(beats.size());
    for (const auto& [r, beat] : beats)
        beatFlags.push_back(beat.TemplateType == classic::TEMPLATE_N ? 1 : 0);
}

// ---- the FCG window ----

void CFileCtrlEx::CalcFCG(int first, SFCG& out)
{
    SWaveInfo wave;
    GetWaveInfo(wave);
    CAutoLock file(d->m_csWaveFile);
    if (!d->OpenWaveFile())
        return;
    const float gain = wave.GainFactor;
    const float display = gain != 0.0f ? 1.0f / (gain * 10.0f) : 0.0f;
    const float pixels = static_cast<float>(d->m_sizePerMM.cx);
    holter_engine::FcgScales scales;
    scales.pih = display * pixels * 10000.0f;
    scales.spectrum1 = display * display * pixels * 50.0f;
    const holter_engine::FcgEntries entries{d->m_alg.autoPowerSpectrum, d->m_alg.rf, d->m_alg.phaseFrequency,
                                            d->m_alg.xcorr, d->m_alg.pih};
    holter_engine::CalcFCG(d->m_strWavePath, std::max<int>(wave.LeadType, 1), first,
                           wave.SampleRate, WavesAdGain(), entries, scales, out);
    d->CloseWaveFile();
}

// ---- rewriting the recording ----

bool CFileCtrlEx::HighFilter()
{
    const holter_alg::HighPassFilterHolterFn filter = d->m_alg.highPassFilterHolter;
    if (filter == nullptr)
        return false;
    SDiagnosisInfo info;
    if (CPatientManager* open = CPatientManager::GetPatientInInstance())
        open->GetDiagnosisInfo(info);
    const int channels = info.Record.LeadType;
    const int rate = info.Record.SampleRate;
    if (channels < 1)
        return false;
    CAutoLock lock(d->m_csWaveFile);
    d->CloseWaveFile();
    const std::string path = d->m_strWavePath;
    std::FILE* in = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return false;
    // The filtered copy is written beside the recording and renamed over it only when whole: an
    // interruption leaves the recording as it was.
    StagedFile out{std::filesystem::path(path)};
    bool ok = out.IsOpen();
    const size_t blockSamples = static_cast<size_t>(channels) * kWavesFilterFrames;
    std::vector<int16_t> block(blockSamples);
    std::vector<int16_t> filtered(blockSamples);
    while (ok) {
        const size_t bytes = std::fread(block.data(), 1, blockSamples * 2, in);
        if (bytes == 0) {
            ok = std::ferror(in) == 0;
            break;
        }
        const size_t wholeFrames = bytes / (static_cast<size_t>(channels) * 2);
        std::fill(filtered.begin(), filtered.end(), int16_t{0});
        for (size_t f = 0; f < wholeFrames; ++f)
            for (int j = 0; j < channels; ++j) {
                const size_t at = f * static_cast<size_t>(channels) + static_cast<size_t>(j);
                filtered[at] = static_cast<int16_t>(filter(j, block[at], 2, rate));
            }
        // As many bytes as were read: those of a trailing partial frame are zeros.
        ok = out.Write(filtered.data(), bytes);
    }
    std::fclose(in);
    ok = ok && out.Commit();
    d->RecordingOpens();  // the stored length follows the file
    return ok;
}

bool CFileCtrlEx::SampleRateChange()
{
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    if (open == nullptr)
        return false;
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    const std::string path = info.Record.DataFilePath;
    const int channels = info.Record.LeadType;
    const int rate = info.Record.SampleRate;
    if (path.empty() || channels < 1 || rate < kWavesReducedRate)
        return false;
    const int factor = rate / kWavesReducedRate;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return false;
    bool ok = true;
    if (factor > 1) {
        StagedFile out{std::filesystem::path(path)};
        ok = out.IsOpen();
        // Twenty minutes per block, held to whole groups so that no group spans two blocks.
        const size_t blockFrames =
            static_cast<size_t>(rate) * kWavesReduceBlockSeconds / static_cast<size_t>(factor) * static_cast<size_t>(factor);
        const size_t frameBytes = static_cast<size_t>(channels) * 2;
        std::vector<int16_t> block(blockFrames * static_cast<size_t>(channels));
        std::vector<int16_t> reduced;
        while (ok) {
            const size_t bytes = std::fread(block.data(), 1, blockFrames * frameBytes, in);
            const size_t frames = bytes / frameBytes;
            if (frames > 0) {
                // The group's mean, summed in 32 bits.
                AverageFrames(block.data(), frames, channels, factor, reduced);
                ok = out.Write(reduced.data(), reduced.size() * 2);
            }
            if (bytes < blockFrames * frameBytes) {
                ok = ok && std::ferror(in) == 0;
                break;
            }
        }
        std::fclose(in);
        in = nullptr;
        CAutoLock lock(d->m_csWaveFile);
        d->CloseWaveFile();
        ok = ok && out.Commit();
        d->RecordingOpens();
    }
    if (in != nullptr)
        std::fclose(in);
    if (!ok)
        return false;
    // The open case and the controller read the recording at its new rate from now on.
    info.Record.SampleRate = kWavesReducedRate;
    open->SetDiagnosisInfo(info);
    SWaveInfo wave;
    GetWaveInfo(wave);
    wave.SampleRate = kWavesReducedRate;
    SetWaveInfo(wave);
    return true;
}
