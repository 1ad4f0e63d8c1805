// The recording reader. Every read follows one shape: take the settings it needs (channels,
// AD gain, pixels per millimetre, low-pass code), read the frames into the one frame buffer
// (zeroed; frames past the end of the file stay zero), then walk the frames in order.
#include <HolterRecording/HolterEcgRecordReader.h>

#include <HolterRecording/HolterRecordingBase.h>

#include <HolterRecording/ReaderMath.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterResults.h>
#include <platform/Threads.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using LowPassFn = int32_t (*)(int32_t channel, int32_t sample, int32_t mode, int32_t rate);
constexpr char kLowPassEntry[] = "low_pass_filterHolter";
constexpr int kLeadCount = 12;                      // leads 0..11 (EWaveType)
// Read takes a 32-bit byte count, so ReadFrames cuts a large read into pieces of at most
// 67,108,864 bytes.
constexpr uint32_t kReadPiece = 1u << 26;           // bytes per call of the file's Read
// The start values are crossed so that an ordinary first sample, say 5, becomes both the maximum
// and the minimum. A listed lead without a strip never updates them and reports them as they are.
constexpr int16_t kNoMax = -10000, kNoMin = 10000;  // running extremes before the first sample

bool IsLead(int lead) { return lead >= 0 && lead < kLeadCount; }

// The job record posted to the thread pool for one template-wave job.
struct STemplateJob {
    CHolterEcgRecordReader* Reader = nullptr;
    EWaveType Lead = WAVE_I;
    int Done = 0;
    std::vector<int>* Positions = nullptr;
    std::map<int, std::vector<int16_t>>* Waves = nullptr;
    int CallerValue = 0;
};

}  // namespace

// Holds the whole state of a reader. Every read overwrites the settings and the frame buffer, so
// one reader can serve only one read at a time, and Sample answers for the latest ReadFrames. The
// file and beat map are plain pointers: the reader never deletes them, and copies of the reader
// share them.
struct CHolterEcgRecordReader::Impl {
    void* progressWindow = nullptr;
    SWaveInfo wave;
    int templatePositions = 0;
    int templateJobs = 0;
    std::vector<int> jobPositions[holter_reader::kMaxTemplateJobs];
    std::map<int, std::vector<int16_t>> jobWaves[holter_reader::kMaxTemplateJobs];
    STemplateJob jobs[holter_reader::kMaxTemplateJobs];
    int completedJobs = 0;
    std::map<int, std::vector<int16_t>> mergedWaves;
    CHolterRecordingInterface* file = nullptr;
    CHolterMapData<tagDecResult>* beats = nullptr;
    velmora_def::CSizeF pixelsPerMm;
    // lowPass points into this library, so each copy of the reader holds a share and the library
    // object lives until the last copy is gone.
    std::shared_ptr<platform::Library> library;  // shared by copies of the reader
    LowPassFn lowPass = nullptr;

    // The frame buffer of the current read: `buffered` frames of `channels` samples.
    std::vector<int16_t> frames;
    // May be smaller than the count a caller asked for. Loops that run to the full count rely on
    // Sample giving 0 for the difference.
    int64_t buffered = 0;
    int channels = 12;
    int lowPassCode = 0;

    // The job records hold pointers into their own Impl. A member-wise copy would leave them
    // pointing at the source reader, so this has to run after construction, copying and
    // assignment.
    void PointJobsAt(CHolterEcgRecordReader* reader)
    {
        for (int j = 0; j < holter_reader::kMaxTemplateJobs; ++j) {
            jobs[j].Reader = reader;
            jobs[j].Positions = &jobPositions[j];
            jobs[j].Waves = &jobWaves[j];
        }
    }

    // Channels from the wave description, the low-pass code from the display filter settings
    // and the pixels per millimetre from the display parameters. False when the wave
    // description has no channels.
    bool BeginRead()
    {
        // The lead type doubles as the number of interleaved samples per frame, so a wrong value
        // shifts every channel and frame offset.
        channels = wave.LeadType;
        SFilterCfg filter;
        if (CEnvSingleton* settings = CEnvSingleton::Instance())
            settings->GetFilterCfg(filter);
        lowPassCode = filter.LowPassFilter;
        if (CHolterGlobalParamSingleton* display = CHolterGlobalParamSingleton::GetInstance())
            display->GetSizePerMM(pixelsPerMm);
        return channels >= 1;
    }
    bool HasFrames() { return file != nullptr && file->GetLength() > 0; }
    static int ADGain()
    {
        const CPatientManager* open = CPatientManager::GetPatientInInstance();
        return open != nullptr ? open->GetADGain() : 0;
    }
    // Takes the wave description (lead type, sample rate, gain 1.0) from the open case.
    void TakeOpenCaseWave()
    {
        // Without an open case the current wave description stays. Callers run this before
        // BeginRead, because BeginRead copies the channel count out of it.
        if (const CPatientManager* open = CPatientManager::GetPatientInInstance())
            open->GetWaveInfo(wave);
    }

    // Reads `count` frames at byte `offset` into the zeroed buffer; frames that the file does
    // not hold stay zero (the buffer never holds more than the file can give). Returns the
    // whole frames read.
    int64_t ReadFrames(int64_t offset, int64_t count)
    {
        // Two bytes per sample, so 12 channels give 24 bytes per frame. The divisions below need
        // at least one channel; callers get that from BeginRead or set the count themselves.
        const int64_t frameBytes = static_cast<int64_t>(channels) * 2;
        const uint64_t length = file != nullptr ? file->GetLength() : 0;
        // Whole frames between the offset and the end of the file. With 24-byte frames, a length
        // of 100 and an offset of 24, 76 bytes remain and room is 3. A negative offset or one past
        // the end leaves it at 0.
        int64_t room = 0;
        if (offset >= 0 && static_cast<uint64_t>(offset) < length)
            room = static_cast<int64_t>((length - static_cast<uint64_t>(offset)) / static_cast<uint64_t>(frameBytes));
        // The smaller of request and room sizes the buffer, so a huge request cannot allocate more
        // than the file holds. A negative count becomes 0.
        buffered = std::clamp<int64_t>(std::min(count, room), 0, std::numeric_limits<int64_t>::max());
        frames.assign(static_cast<size_t>(buffered * channels), 0);
        uint64_t total = 0;
        const uint64_t wanted = static_cast<uint64_t>(buffered * frameBytes);
        auto* bytes = reinterpret_cast<unsigned char*>(frames.data());
        while (total < wanted) {
            const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(wanted - total, kReadPiece));
            // Only the first piece names the offset. The later ones pass -1, which continues where
            // the previous transfer ended, so no other read of the same file may come in between.
            const uint32_t got = file->Read(bytes + total, piece, total == 0 ? offset : -1);
            total += got;
            // A short piece means the end of the file or a failed read; the loop keeps what it has
            // and does not retry.
            if (got < piece)
                break;
        }
        // Rounds down to whole frames: 50 bytes at 24 bytes per frame count as 2 frames, and the 2
        // bytes left over are zeroed below.
        const int64_t read = static_cast<int64_t>(total) / frameBytes;
        // A partial last frame reads as zeros, like the frames past it.
        std::fill(frames.begin() + static_cast<std::ptrdiff_t>(read * channels), frames.end(), int16_t{0});
        return read;
    }
    int64_t ReadFramesAt(int64_t firstFrame, int64_t count)
    {
        // Turns a frame number into a byte offset: frame 256 of a 12-channel recording starts at
        // byte 6144. A negative frame gives a negative offset and so an empty buffer.
        return ReadFrames(firstFrame * channels * 2, count);
    }

    // The sample of a channel in frame i of the buffer; 0 past the buffer and for a channel
    // the recording does not have.
    int16_t Sample(int64_t i, int channel) const
    {
        // This check lets callers walk past the end of the recording, or ask for a lead it lacks,
        // without testing for it themselves.
        if (i < 0 || i >= buffered || channel < 0 || channel >= channels)
            return 0;
        // Samples are interleaved by frame: with 12 channels, channel 3 of frame 2 is at index 27.
        return frames[static_cast<size_t>(i * channels + channel)];
    }
    // The low-pass step on one sample (unchanged when the code is 0 or the filter is missing).
    int16_t Filter(int channel, int16_t sample) const
    {
        if (lowPassCode == 0 || lowPass == nullptr)
            return sample;
        return static_cast<int16_t>(lowPass(channel, sample, lowPassCode, wave.SampleRate));
    }
    // The low-pass step on every channel of frame i, in place (frames past the buffer pass the
    // filter as zero samples, keeping its history in frame order).
    void FilterFrame(int64_t i)
    {
        if (lowPassCode == 0 || lowPass == nullptr)
            return;
        // The results replace the raw samples, so Sample returns filtered values afterwards. Run
        // this once per frame; a second pass would filter the filtered values again.
        for (int c = 0; c < channels; ++c) {
            const int16_t filtered = Filter(c, Sample(i, c));
            if (i < buffered)
                frames[static_cast<size_t>(i * channels + c)] = filtered;
        }
    }
    // The low-pass step on one channel of frame i, in place.
    int16_t FilterSample(int64_t i, int channel)
    {
        const int16_t filtered = Filter(channel, Sample(i, channel));
        // The value is stored only where the buffer has room for it but is returned in either
        // case, so a strip running past the end still receives the filter's answer to zero
        // samples.
        if (i < buffered && channel >= 0 && channel < channels)
            frames[static_cast<size_t>(i * channels + channel)] = filtered;
        return filtered;
    }

    // The beat keyed at frame `key`: its R position, or kNoBeat when there is none.
    static constexpr int kNoBeat = -1;
    int BeatAt(int64_t key) const
    {
        // The map is keyed by int; a larger frame number would wrap in the cast and could find
        // some other beat.
        if (beats == nullptr || key < 0 || key > std::numeric_limits<int>::max())
            return kNoBeat;
        tagDecResult* beat = nullptr;
        if (!beats->FindKey(static_cast<int>(key), &beat) || beat == nullptr)
            return kNoBeat;
        return beat->R;
    }

    void WindowRead(int& first, std::vector<SWaveData>& out, const std::vector<EWaveType>& leads, double position,
                    int count, int points);
    void StripRead(SWaveData& strip, int lead, int64_t start, int64_t count, int points, float gain, int adGain);
};

// ---- decimation ---------------------------------------------------------------------------

namespace {

using LeadExtremes = holter_reader::ColumnExtremes;
using Boundaries = holter_reader::ColumnBoundaries;

tagWaveData Point(int16_t value, int beatPos, bool beat) { return MakeWavePoint(value, beatPos, beat); }

}  // namespace

int16_t CHolterEcgRecordReader::OneWavePointSample(int16_t prevMax, int16_t prevMin, int16_t curMax, int16_t curMin)
{
    return holter_reader::OneWavePointSample(prevMax, prevMin, curMax, curMin);
}

// Clears the waves, turns the position, a fraction of the file length, into a frame, reads from
// there and lets DecimateScreenWindow pull filtered samples and beats through the callbacks. The
// caller must have checked BeginRead and HasFrames, since the file is used here without a null
// test.
void CHolterEcgRecordReader::Impl::WindowRead(int& first, std::vector<SWaveData>& out,
                                              const std::vector<EWaveType>& leads, double position, int count,
                                              int points)
{
    const uint64_t length = file->GetLength();
    const int adGain = ADGain();
    for (SWaveData& wave : out)
        wave.clear();
    const uint64_t frameBytes = static_cast<uint64_t>(channels) * 2;
    // A NaN or infinite position would survive or distort the clamp, so it counts as the start of
    // the recording.
    const double at = std::isfinite(position) ? std::clamp(position, 0.0, 1.0) : 0.0;
    uint64_t startByte = static_cast<uint64_t>(static_cast<double>(length) * at);
    // Rounds down to a frame start, otherwise the channels would be read shifted. With 2400 bytes,
    // 24-byte frames and position 0.3125, byte 750 becomes 744, which is frame 31.
    startByte -= startByte % frameBytes;
    // Set before the count and points are checked, so the caller learns the first frame even when
    // no wave is produced.
    first = static_cast<int>(std::min<uint64_t>(startByte / frameBytes, std::numeric_limits<int>::max()));
    if (count < 1 || points < 1)
        return;
    const int64_t read = ReadFrames(static_cast<int64_t>(startByte), count);

    const std::vector<int> shown = holter_reader::ScreenLeads(leads, out.size());
    // Frame numbers in the callbacks are relative to the window. Only the beat lookup adds the
    // first frame, because the beat map is keyed by frames of the whole recording. The lead number
    // serves both as channel and as index into the output.
    holter_reader::DecimateScreenWindow(
        read, count, points, shown, [this](int64_t j) { FilterFrame(j); },
        [this, first](int64_t j) { return BeatAt(first + j); }, [this](int64_t j, int lead) { return Sample(j, lead); },
        [&](int lead, int16_t value, int beatPos, bool beat) {
            out[static_cast<size_t>(lead)].push_back(
                Point(holter_reader::ScaleToPixels(value, wave.GainFactor, pixelsPerMm.cy, adGain), beatPos, beat));
        });
}

// Reads the frames from start and folds one lead's filtered samples into running extremes, adding
// a point each time a column closes. BeginRead must have run before, as the channel count, filter
// code and pixel size come from it. Frames past the end count as zero samples, so the strip keeps
// its length.
void CHolterEcgRecordReader::Impl::StripRead(SWaveData& strip, int lead, int64_t start, int64_t count, int points,
                                             float gain, int adGain)
{
    ReadFramesAt(start, count);
    if (points < 1)
        return;
    LeadExtremes e;
    Boundaries boundary(count, points);
    bool beat = false;
    int beatPos = 0;
    for (int64_t j = 0; j < count; ++j) {
        e.Take(FilterSample(j, lead));
        // The range test comes first so that the cast to int cannot wrap.
        if (beats != nullptr && start + j <= std::numeric_limits<int>::max() &&
            beats->HasKey(static_cast<int>(start + j))) {
            beat = true;
            // If several beats fall into one column, the frame of the last one stays.
            beatPos = static_cast<int>(start + j);
        }
        if (boundary.Closes(j)) {
            const int16_t value = e.Close();
            strip.push_back(Point(holter_reader::ScaleToPixels(value, gain, pixelsPerMm.cy, adGain), beatPos, beat));
            // The beat belongs to the point just added; without this reset it would mark all later
            // points too.
            beat = false;
            beatPos = 0;
            boundary.Next();
            e.Reset();
        }
    }
}

// ---- life cycle and set-up -----------------------------------------------------------------

CHolterEcgRecordReader& CHolterEcgRecordReader::Instance()
{
    // Built on the first call and shared by all callers, together with its single frame buffer and
    // settings.
    static CHolterEcgRecordReader reader;
    return reader;
}

CHolterEcgRecordReader::CHolterEcgRecordReader() : d(std::make_unique<Impl>())
{
    d->wave = SWaveInfo{};
    d->wave.WaveReserved = 0;
    d->wave.GainFactor = 1.0f;
    d->wave.SampleRate = 256;
    d->wave.PaperSpeed = 25.0f;
    d->wave.LeadType = 12;
    d->PointJobsAt(this);
    d->library = std::make_shared<platform::Library>(holter_base::OpenAlgorithmLibraryWithTrace());
    // If the library does not open, lowPass stays null and Filter hands samples through unchanged.
    if (d->library->IsOpen())
        d->lowPass = d->library->Function<LowPassFn>(kLowPassEntry);
}

CHolterEcgRecordReader::~CHolterEcgRecordReader() = default;

// Copies buffers, settings and job data, while the file, beat map and library are shared with the
// source.
CHolterEcgRecordReader::CHolterEcgRecordReader(const CHolterEcgRecordReader& other)
    : d(std::make_unique<Impl>(*other.d))
{
    d->PointJobsAt(this);
}

CHolterEcgRecordReader& CHolterEcgRecordReader::operator=(const CHolterEcgRecordReader& other)
{
    if (this != &other) {
        *d = *other.d;
        // The assignment has just copied the other reader's job pointers, so they are turned back
        // to this reader's own arrays.
        d->PointJobsAt(this);
    }
    return *this;
}

void CHolterEcgRecordReader::SetFileInterface(CHolterRecordingInterface* file) { d->file = file; }
void CHolterEcgRecordReader::SetWaveInfo(const SWaveInfo& info) { d->wave = info; }
void CHolterEcgRecordReader::SetQRSResultPtr(CHolterMapData<tagDecResult>* beats) { d->beats = beats; }

// ---- screen waves --------------------------------------------------------------------------

void CHolterEcgRecordReader::ReadMultiWaveData(int& first, std::vector<SWaveData>& out,
                                               const std::vector<EWaveType>& leads, double position, int frames,
                                               int points)
{
    // Returning here leaves the first frame and the waves as the caller passed them; they are
    // cleared only once WindowRead starts.
    if (!d->BeginRead() || !d->HasFrames())
        return;
    d->WindowRead(first, out, leads, position, frames, points);
}

// Gives one strip per R position, in the order of the list. All strips have the same number of
// frames, and each position is read from the file separately.
void CHolterEcgRecordReader::ReadMultiWaveData(std::vector<SWaveData>& out, EWaveType lead,
                                               const std::vector<int>& rPositions, int milliseconds, int points,
                                               double gain, bool centred, float preFraction)
{
    if (!IsLead(lead) || !d->BeginRead() || !d->HasFrames())
        return;
    const int adGain = Impl::ADGain();
    out.clear();
    const int rate = d->wave.SampleRate;
    // Multiplied in 64 bits before dividing, and rounded down: 600 ms at 256 frames per second
    // give 153 frames.
    const int64_t count = std::max<int64_t>(static_cast<int64_t>(milliseconds) * rate / 1000, 0);
    // The shift in single precision; subtracted in double so that late R positions stay exact.
    const float shift = static_cast<float>(milliseconds) * preFraction * static_cast<float>(rate) / 1000.0f;
    for (int r : rPositions) {
        int64_t start = r;
        // The strip begins the given fraction of its length before R. For 600 ms, a fraction of
        // 0.5 and a rate of 256 the shift is 76.8 frames, so R at 1000 starts the strip at frame
        // 923.
        if (centred)
            start = static_cast<int64_t>(static_cast<double>(r) - static_cast<double>(shift));
        // A strip near the beginning is moved, not shortened: it starts at frame 0 and R lies
        // further left than usual.
        start = std::max<int64_t>(start, 0);
        SWaveData strip;
        d->StripRead(strip, lead, start, count, points, static_cast<float>(gain), adGain);
        out.push_back(std::move(strip));
    }
}

// Fills the map with one lead's scaled samples around each R position, keyed by that position. A
// position listed twice is read twice but leaves one entry.
void CHolterEcgRecordReader::ReadMultiWaveData(std::map<int, std::vector<int16_t>>& out, EWaveType lead,
                                               const std::vector<int>& rPositions, int frames, void*,
                                               float preFraction)
{
    if (d->file == nullptr || !IsLead(lead))
        return;
    // Replaces whatever SetWaveInfo stored when a case is open, and must come before BeginRead
    // takes the channels.
    d->TakeOpenCaseWave();
    if (!d->BeginRead())
        return;
    const int adGain = Impl::ADGain();
    const int gain = static_cast<int>(d->wave.GainFactor);
    out.clear();
    const int64_t count = std::max(frames, 0);
    const float shift = static_cast<float>(frames) * preFraction;
    for (int r : rPositions) {
        const int64_t start = std::max<int64_t>(static_cast<int64_t>(static_cast<double>(r) - shift), 0);
        d->ReadFramesAt(start, count);
        std::vector<int16_t> values;
        values.reserve(static_cast<size_t>(count));
        // Runs to the requested count, not to the frames read, so every vector has the same length
        // and ends in filtered zeros past the recording.
        for (int64_t j = 0; j < count; ++j) {
            const int v = d->FilterSample(j, lead);
            // A sample of 200 with gain 1, 4 pixels per millimetre and an AD gain of 200 becomes
            // 40. Large results are limited to the 16-bit range rather than wrapping.
            values.push_back(holter_reader::SaturateToInt16(static_cast<double>(v * gain * 10) * d->pixelsPerMm.cy /
                                                            static_cast<double>(adGain)));
        }
        out[r] = std::move(values);
    }
}

// Hands out raw bytes from wherever the file's last transfer ended, so any frame read in between
// moves the place it continues from. The result can be smaller than requested.
int CHolterEcgRecordReader::ReadMultiWaves(void* buffer, int bytes)
{
    if (d->file == nullptr || buffer == nullptr || bytes <= 0)
        return 0;
    return static_cast<int>(d->file->Read(buffer, static_cast<uint32_t>(bytes), -1));
}

// ---- print strips --------------------------------------------------------------------------

long CHolterEcgRecordReader::ReadPrintWaveData(std::vector<tagWaveData*>& strips, std::vector<int16_t>& maxima,
                                               std::vector<int16_t>& minima, const std::vector<EWaveType>& leads,
                                               int start, int count, bool leadIn)
{
    if (!d->BeginRead() || !d->HasFrames())
        return 0;
    // The extremes sit in fixed arrays of 12, so leads listed beyond the twelfth are ignored.
    const size_t listed = std::min<size_t>(leads.size(), kLeadCount);
    int16_t maxOf[kLeadCount], minOf[kLeadCount];
    std::fill(maxOf, maxOf + kLeadCount, kNoMax);
    std::fill(minOf, minOf + kLeadCount, kNoMin);
    int64_t from = start;
    // Moves the window three seconds back without lengthening it: at 256 frames per second a start
    // of 1000 becomes 232, and a start of 500 ends up at 0.
    if (leadIn)
        from -= 3LL * d->wave.SampleRate;
    from = std::max<int64_t>(from, 0);
    const int64_t frames = std::max(count, 0);
    d->ReadFramesAt(from, frames);
    for (int64_t i = 0; i < frames; ++i) {
        // Filters all channels even when a strip is absent, so each channel's filter sees every
        // frame once and in order.
        d->FilterFrame(i);
        const int r = d->BeatAt(from + i);
        for (size_t n = 0; n < listed; ++n) {
            tagWaveData* strip = n < strips.size() ? strips[n] : nullptr;
            if (strip == nullptr)
                continue;
            const int16_t v = d->Sample(i, leads[n]);
            // Each strip must have room for count points; frames past the recording are written as
            // well, as zero samples.
            tagWaveData& p = strip[i];
            p.Value = v;
            p.BeatPos = r >= 0 ? static_cast<int32_t>(from + i) : 0;
            p.BeatFlag = r >= 0 ? 1 : 0;
            maxOf[n] = std::max(maxOf[n], v);
            minOf[n] = std::min(minOf[n], v);
        }
    }
    for (size_t n = 0; n < listed; ++n) {
        // Appended without clearing the vectors, one entry per listed lead in list order, so the
        // index matches the lead only if they came in empty.
        maxima.push_back(maxOf[n]);
        minima.push_back(minOf[n]);
    }
    return 0;
}

void CHolterEcgRecordReader::ReadPrintWaveData(tagWaveData* strip, int& maximum, int& minimum, EWaveType lead,
                                               int start, int& count, bool leadIn)
{
    if (!d->BeginRead() || !d->HasFrames())
        return;
    const int rate = d->wave.SampleRate;
    int64_t from = start;
    if (leadIn)
        from -= 3LL * rate;
    from = std::max<int64_t>(from, 0);
    const int64_t frames = std::max(count, 0);
    d->ReadFramesAt(from, frames);
    // The whole lead is filtered before grouping, since PrintGroupMeans takes its samples from the
    // buffer through Sample.
    for (int64_t i = 0; i < frames; ++i)
        d->FilterSample(i, lead);
    // Lies outside the 16-bit range, so the first group mean replaces both. They stay as they are
    // when no group is produced.
    maximum = -100000;
    minimum = 100000;
    int points = 0;
    if (strip != nullptr)
        points = holter_reader::PrintGroupMeans(
            frames, rate, [&](int64_t i) { return d->Sample(i, lead); },
            [&](int k, int16_t value) {
                strip[k].Value = value;
                maximum = std::max<int>(maximum, value);
                minimum = std::min<int>(minimum, value);
            });
    // The parameter enters as a number of frames and leaves as the number of points written.
    count = points;
}

// ---- T-wave alternans ----------------------------------------------------------------------

void CHolterEcgRecordReader::ReadTwaWaveData(int16_t* buffer, EWaveType lead, int start, int& count)
{
    d->TakeOpenCaseWave();
    if (!d->BeginRead() || !d->HasFrames())
        return;
    const int64_t from = start < 1 ? 0 : start;
    // A null buffer counts as zero frames read, so nothing is copied and the count returned is 0.
    const int64_t read = buffer != nullptr ? d->ReadFramesAt(from, std::max(count, 0)) : 0;
    // Copies the samples unfiltered and stops at the last frame really read, so the caller's
    // buffer gets no zero padding.
    for (int64_t i = 0; i < read; ++i)
        buffer[i] = d->Sample(i, lead);
    count = static_cast<int>(read);
}

// ---- signal-averaged ECG -------------------------------------------------------------------

void CHolterEcgRecordReader::GetSAECGXYZLeadData(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z,
                                                 std::vector<int>& beatIndex, std::vector<int>& normal, int start,
                                                 int seconds)
{
    // Cleared before any check, so a read that cannot start leaves empty vectors and not results
    // of an earlier one.
    for (std::vector<int>* v : {&x, &y, &z, &beatIndex, &normal})
        v->clear();
    if (!d->BeginRead() || !d->HasFrames())
        return;
    const int64_t frames = std::max<int64_t>(static_cast<int64_t>(seconds) * d->wave.SampleRate, 0);
    // A negative start empties the buffer instead, and the axes then become mixes of zero samples
    // with the usual length.
    if (start >= 0)
        d->ReadFramesAt(start, frames);
    else
        d->ReadFrames(0, 0);  // before the recording: zero samples
    x.reserve(static_cast<size_t>(frames));
    y.reserve(static_cast<size_t>(frames));
    z.reserve(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i) {
        if (d->beats != nullptr && start + i >= 0 && start + i <= std::numeric_limits<int>::max()) {
            tagDecResult* beat = nullptr;
            if (d->beats->FindKey(static_cast<int>(start + i), &beat) && beat != nullptr) {
                // Counted from the start of the window, to match the axis vectors: a beat at frame
                // 5000 in a window starting at 4900 gets index 100. The flag is added in the same
                // step, which keeps both vectors parallel.
                beatIndex.push_back(static_cast<int>(i));
                normal.push_back(beat->TemplateType == TEMPLATE_N ? 1 : 0);
            }
        }
        // Takes the unfiltered samples; a channel the recording lacks enters the mix as 0.
        const auto sample = [&](int channel) { return d->Sample(i, channel); };
        x.push_back(holter_reader::MixSaecgAxis(holter_reader::kSaecgX, sample));
        y.push_back(holter_reader::MixSaecgAxis(holter_reader::kSaecgY, sample));
        z.push_back(holter_reader::MixSaecgAxis(holter_reader::kSaecgZ, sample));
    }
}

void CHolterEcgRecordReader::GetBrevanSAECGXYZLeadData(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z,
                                                       std::vector<int>& beatIndex, std::vector<int>& normal, int rate)
{
    for (std::vector<int>* v : {&x, &y, &z, &beatIndex, &normal})
        v->clear();
    if (d->file == nullptr || rate <= 0)
        return;
    const uint64_t length = d->file->GetLength();
    if (length == 0)
        return;
    constexpr uint64_t kKeptSeconds = 600;
    // Six bytes are one frame of three 16-bit channels, so this is the number of whole seconds in
    // the file.
    const uint64_t seconds = length / (static_cast<uint64_t>(rate) * 6);
    const uint64_t kept = static_cast<uint64_t>(rate) * 6 * kKeptSeconds;
    // Longer files keep only their last 600 seconds. At a rate of 1000, a file of 4,200,000 bytes
    // holds 700 seconds, so reading starts at byte 600,000 and covers 600,000 frames.
    const uint64_t offset = seconds > kKeptSeconds ? length - kept : 0;
    const int64_t triples = static_cast<int64_t>((seconds > kKeptSeconds ? kept : length) / 6);
    // Set by hand because this path skips BeginRead; the next read that calls BeginRead replaces
    // it.
    d->channels = 3;
    const int64_t read = d->ReadFrames(static_cast<int64_t>(offset), triples);
    x.reserve(static_cast<size_t>(read));
    y.reserve(static_cast<size_t>(read));
    z.reserve(static_cast<size_t>(read));
    for (int64_t i = 0; i < read; ++i) {
        x.push_back(d->Sample(i, 0));
        y.push_back(d->Sample(i, 1));
        z.push_back(d->Sample(i, 2));
    }
    const int beats = d->beats != nullptr ? d->beats->GetSize() : 0;
    for (int i = 0; i < beats; ++i) {
        tagDecResult* beat = nullptr;
        // Walks the entire beat map by index, so the flags cover all beats and not just those in
        // the kept part.
        if (d->beats->GetAt(i, nullptr, &beat) && beat != nullptr)
            normal.push_back(beat->TemplateType == TEMPLATE_N ? 1 : 0);
    }
}

// ---- template-wave jobs --------------------------------------------------------------------

void CHolterEcgRecordReader::BeginLoadTemplateWaveData(EWaveType lead, const std::vector<int>& rPositions,
                                                       int callerValue, void* progressWindow)
{
    d->progressWindow = progressWindow;
    d->completedJobs = 0;
    d->mergedWaves.clear();
    d->templatePositions = static_cast<int>(rPositions.size());
    // Spreads the positions over the job arrays that the records already point to, and returns how
    // many jobs are in use.
    d->templateJobs = holter_reader::SplitTemplateJobs(rPositions, platform::ProcessorCount(), d->jobPositions);
    CThreadManager* pool = CThreadManager::GetInstance();
    for (int j = 0; j < d->templateJobs; ++j) {
        d->jobWaves[j].clear();
        // The pool receives the address of this record, not a copy, so its fields are filled in
        // before it is posted.
        STemplateJob& job = d->jobs[j];
        job.Lead = lead;
        job.Done = 0;
        job.CallerValue = callerValue;
        if (pool != nullptr)
            pool->PostThreadPool(&CHolterEcgRecordReader::LoadTemplatWaveDataThreadProc, &job);
    }
}

long CHolterEcgRecordReader::LoadTemplatWaveDataThreadProc(void*) { return 0; }

int CHolterEcgRecordReader::GetTemplateJobCount() const { return d->templateJobs; }
