// The recording copy from a recorder card into a case folder: the main copy, the set-up-file
// card copy with its late-potential excerpt, and the pacing and diary files.
#include <HolterHost/RecordingCopy.h>

#include <HolterHost/NewPatientRules.h>
#include <HolterHost/RecorderCard.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterCases/CaseFiles.h>
#include <platform/Folders.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kStoredRate = 128;          // Hz of every stored recording
constexpr int kStoredGain = 328;          // units per millivolt of every stored recording
constexpr int64_t kDaySeconds = 86400;
constexpr int kMaxChannels = 12;
constexpr int kBlankFrames = 256;         // card frames blanked at the start of a day (high-pass on)
constexpr int kMainChunkSeconds = 1200;   // the main copy reads 20 minutes of the card at a time
// 72 chunks of 1200 s make 86400 s, exactly one day, so a day's chunk loop ends on the day
// boundary without counting frames. Changing one of the two constants means changing the other.
constexpr int kMainChunksPerDay = 72;

// The set-up-file card "ECGBP.DAT".
constexpr int kBlockBytes = 512;
constexpr int64_t kEcgStart = 1024;               // without late-potential area
// 600000 wanted frames at 56 a block take 10715 blocks, or 5486080 bytes. Starting at offset 512
// they end at 5486592, one block before this offset.
constexpr int64_t kEcgStartAfterLp = 5487104;     // behind the late-potential area
constexpr int64_t kLpStart = 512;
constexpr int kLpFramesPerBlock = 56;             // 9-byte frames of three 12-bit differences
constexpr int64_t kLpFramesWanted = 600000;
constexpr int kLpChunkBlocks = 1000;
constexpr int kOutputChunks = 20;                 // the output buffer holds 20 chunks
// 256 frames x 86400 s x 4 bytes a frame. The 12-lead figure below is the same number of frames
// packed 51 to a 512-byte block. Other card rates make the percentage an estimate, which
// ShowProgress clamps.
constexpr int64_t kExpectedDayBytes3 = 88473600;  // one day of a 256-Hz card, for the progress
constexpr int64_t kExpectedDayBytes12 = 222051388;

constexpr int kMarkByte = 511;
constexpr int kPaceRest = 135;
constexpr int kPaceThreshold = 50;
constexpr int kPositionPiece = 4096;

using NotchFn = int32_t (*)(int16_t, int32_t, float, float, float, uint16_t);
using HighPassFn = int32_t (*)(int32_t, int32_t, uint8_t, int32_t);
using InitFn = uint8_t (*)();

// Clamps instead of wrapping, so an overshoot such as 40000 is stored as 32767 and does not flip
// sign in the waveform.
int16_t Saturate(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// x x 328 / divisor, truncated toward zero, as the recorders' units are brought to the stored gain.
int16_t Rescale(int32_t x, int32_t divisor)
{
    // With a divisor of 1000, 500 gives 164, and -5 gives -1.64, which is stored as -1.
    const double v = static_cast<double>(static_cast<float>(x)) * 328.0 / static_cast<double>(static_cast<float>(divisor));
    // A zero value over a zero divisor is NaN and becomes 0. A nonzero value over zero is infinite
    // and passes on to the clamp below.
    if (!(v == v))
        return 0;
    // The clamp must come before the cast, because converting a double outside the range of
    // int64_t is undefined. Saturate then narrows the result to 16 bits.
    return Saturate(static_cast<int64_t>(std::clamp(v, -1e9, 1e9)));
}

// A card rate the copies can bring to 128 Hz in whole groups.
bool SupportedCardRate(int rate)
{
    // 128, 256 and 512 pass; 64 and 200 do not. Factor() relies on this: its integer division is
    // exact and at least 1 for the rates accepted here.
    return rate >= kStoredRate && rate % kStoredRate == 0;
}

void LogFailure(const std::string& text)
{
    std::fprintf(stderr, "HolterView: %s\n", text.c_str());
}

// A pacing or diary file that could not be copied: the text of the language file (text 12639)
// with the system's error code and both paths. The recording copy goes on without the file; what
// was written of it is removed.
void LogSideFileFailure(int error, const fs::path& from, const fs::path& to)
{
    // The error_code form does not throw for a failed removal, so a missing or locked side file
    // cannot end the recording copy. The caller's error number arrives by value and is not
    // disturbed by this call.
    std::error_code ec;
    fs::remove(to, ec);  // a partial position list would pass for the whole one
    LogFailure(CLoadStringFromRc::LoadRcString(12639) + " , ERROR CODE : " + std::to_string(error)
               + " SourcePath: " + from.string() + " DestPath: " + to.string());
}

// Owns one file descriptor, with -1 for none. It can be moved but not copied, so a descriptor has
// one owner and is closed on every early return of the copy steps.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Fd& operator=(Fd&& o) noexcept
    {
        // Without this test a self-move would close the descriptor and then keep its dead number.
        if (this != &o) {
            Close();
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    bool Close()
    {
        // Having nothing open counts as success. The descriptor is forgotten even when close
        // fails, so it is not closed twice. The copies check the result for the case files because
        // a write error may first show up at close.
        const bool ok = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_ = -1;
};

Fd OpenForReading(const fs::path& path)
{
    return Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

Fd CreateForWriting(const fs::path& path)
{
    // An existing file of this name is emptied at once, so its old content is gone even if the
    // copy fails later.
    return Fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

int64_t FileLength(int fd)
{
    // OpenFrameFile treats the -1 of a failed fstat like an empty file, and refuses it as shorter
    // than one second.
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

bool AllBytes(const uint8_t* block, uint8_t value)
{
    return std::all_of(block, block + kBlockBytes, [value](uint8_t b) { return b == value; });
}

void PutInt32(std::vector<char>& out, int32_t v)
{
    // The bytes go out lowest first on any host: 300 becomes 2C 01 00 00. Shifting the unsigned
    // form keeps negative values well defined.
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

int32_t GetInt32(const char* p)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

// Holds the state and steps of one copy at a time. RunCopy resets it and picks CopyMain,
// CopySingleFile or CopyPexa; each of these opens the card file, creates day files through
// CreateDayFile, converts chunk by chunk, and then adds the side files. The case files and folders
// made on the way are noted, so that a failure can take them away again.
struct CRecordingCopy::Impl {
    // Back pointer set by the constructor, so that the card reads of all copies go through the
    // owner's ReadSource.
    CRecordingCopy* owner = nullptr;
    fs::path source, target, current;
    // info is changed while the copy runs; handedIn keeps the state from before, and RunCopy puts
    // it back after a failure.
    SDiagnosisInfo info, handedIn;
    // Kept apart from info.Record.SampleRate, which the 128-Hz copies overwrite while the card
    // rate is still needed for Factor().
    int cardRate = 0;
    // Reports the latest open, or the late-potential step, rather than the whole run. The outcome
    // of a run is the code RunCopy returns.
    int success = 0;
    ProgressFn progress;
    // -1 lies outside the clamped range 0 to 100, so even a first 0 percent is reported.
    int lastPercent = -1;

    // The three function pointers below point into this library, so it has to stay loaded as long
    // as they are used.
    platform::Library library;
    NotchFn notch = nullptr;
    HighPassFn highPass = nullptr;
    InitFn initFilters = nullptr;
    SFilterCfg filter;

    // Filter state of this copy.
    int warm = 0;
    // Frames counted while `warm` is 0. `warm` turns 1 once the high-pass has settled, and the
    // next frame then sets this counter back to 0, ready for a later day.
    int warmCounter = 0;
    // Stays true for the whole first frame of a run, so the notch gets the flag once for every
    // channel. Later days leave it false, and the filters run on across midnight without a
    // restart.
    bool firstCall = true;

    // What this copy made, removed again when it fails.
    std::vector<fs::path> madeFiles;
    // Lists only folders this copy created itself; a folder that was there before is left alone.
    std::vector<fs::path> madeFolders;
    std::vector<int32_t> marks;  // diary marks of the set-up-file card: frames at the card rate

    int Channels() const { return info.Record.LeadType; }
    // The card frames of one stored frame (1 when the frames keep the card rate).
    int Factor() const { return keepCardRate ? 1 : cardRate / kStoredRate; }
    // Set for the single-file copy. Factor() is then 1, so pacing positions are written undivided
    // and fit the undecimated frames.
    bool keepCardRate = false;

    // --- common steps ---
    ssize_t Read(int fd, void* buffer, size_t size) { return owner->ReadSource(fd, buffer, size); }
    // The main copy calls this for every chunk and the set-up-file copy for every day, so changed
    // filter settings can take effect while a copy is running.
    void ReadFilterSettings() { CEnvSingleton::Instance()->GetFilterCfg(filter); }
    void ShowProgress(int percent);
    void FilterFrame(int16_t* frame, int rate);
    Fd CreateCaseFile(const fs::path& path);
    Fd CreateDayFile(int day, int dayCount);
    fs::path SideFile(const char* extension) const;
    void RemoveWhatWasMade();

    // --- the main copy ---
    int OpenFrameFile(Fd& src, int width, bool takeable, int64_t& length, int64_t& seconds);
    int CopyMain();
    void CompleteFrame(int16_t* frame);
    size_t DecimateChunk(const int16_t* in, int64_t frames, int width, bool blanking, bool& dayBlank, int16_t* out);

    int CopySingleFile();

    // --- the set-up-file card copy ---
    int CopyPexa();
    int CopyLatePotentials();
    void DecodeBlock(const uint8_t* block, int16_t gain, std::vector<int16_t>& out);
    bool FlushDecimated(int fd, std::vector<int16_t>& buffer);

    // --- pacing and diary files ---
    void CopyPaceData();
    void CopyPatientEventData();
    bool OpenSideCopy(const fs::path& from, const fs::path& to, Fd& src, Fd& dst);
    int CopyPositions(const fs::path& from, const fs::path& to);
    int CopyPexaPace(const fs::path& from, const fs::path& to);
    void WritePexaMarks();
};

// --- common steps ---

void CRecordingCopy::Impl::ShowProgress(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    if (progress)
        progress(percent);
}

// The mains notch and the high-pass of one frame at `rate` (the rate of the frames given). The
// high-pass output of the first two seconds of a day is replaced by 0 while the filter settles.
void CRecordingCopy::Impl::FilterFrame(int16_t* frame, int rate)
{
    // Example at 128 Hz: after a day start, frames 0 to 255 are output as 0. On frame 256 channel
    // 0 sets `warm`, so the other channels of that frame pass too, and frame 257 clears the
    // counter.
    if (warm)
        warmCounter = 0;
    float notchHz = 0.0f;
    if (filter.TrapFilter == 1)
        notchHz = 50.0f;
    else if (filter.TrapFilter == 2)
        notchHz = 60.0f;
    const int highPassMode = filter.HighPassFilter;
    const int channels = Channels();
    for (int i = 0; i < channels; ++i) {
        int32_t v = frame[i];
        // The notch result goes on to the high-pass in 32 bits; narrowing waits until both filters
        // are done.
        if (notchHz > 0.0f && notch)
            v = notch(static_cast<int16_t>(i), v, notchHz, 2.0f, static_cast<float>(rate), firstCall ? 1 : 0);
        if (highPassMode > 0 && highPass) {
            // Runs once per run, just before the first high-pass call, and not again for the other
            // channels.
            if (firstCall && i == 0 && initFilters)
                initFilters();
            // The filter is called even while its output is discarded, because it needs the real
            // samples to settle.
            v = highPass(i, v, static_cast<uint8_t>(highPassMode), rate);
            if (!warm && warmCounter < 2 * rate)
                v = 0;
            else
                warm = 1;
        }
        frame[i] = Saturate(v);
    }
    // Cleared after the channel loop, not inside it; otherwise channels above 0 would miss the
    // first-call flag.
    firstCall = false;
    if (!warm)
        ++warmCounter;
}

Fd CRecordingCopy::Impl::CreateCaseFile(const fs::path& path)
{
    Fd fd = CreateForWriting(path);
    // The file is noted as soon as it exists, so an abort at any later step still removes it.
    if (fd)
        madeFiles.push_back(path);
    else
        LogFailure("cannot create the case file " + path.string() + ": " + std::strerror(errno));
    return fd;
}

Fd CRecordingCopy::Impl::CreateDayFile(int day, int dayCount)
{
    // A recording of one day goes to the target path itself. With more days, each gets its own
    // path, counted from 0. `current` stays on the last file created, which GetTargetPath returns.
    current = dayCount > 1 ? fs::path(HolterDayDataPath(target.string(), day - 1)) : target;
    const fs::path folder = current.parent_path();
    std::error_code ec;
    if (dayCount > 1 && !fs::exists(folder, ec)) {
        // Makes a single folder level. A failure needs no handling here, as creating the file
        // below then fails and is logged.
        if (fs::create_directory(folder, ec))
            madeFolders.push_back(folder);
    }
    Fd fd = CreateCaseFile(current);
    success = fd ? 1 : 0;
    return fd;
}

fs::path CRecordingCopy::Impl::SideFile(const char* extension) const
{
    return HolterCaseSideFile(target.string(), 1, extension);
}

void CRecordingCopy::Impl::RemoveWhatWasMade()
{
    std::error_code ec;
    // Files go before folders, because a folder can be removed only once it is empty. Errors are
    // ignored, so a side file already removed does no harm.
    for (auto it = madeFiles.rbegin(); it != madeFiles.rend(); ++it)
        fs::remove(*it, ec);
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
        fs::remove(*it, ec);  // only when empty
    madeFiles.clear();
    madeFolders.clear();
}

// --- the main copy ---

// Completes a frame averaged to 128 Hz: a Zelo 3 frame is brought to 328 units per mV; a 12-lead
// frame of I, II, V1..V6 is spread to storage order, filtered and given its derived limb leads;
// a 3-channel frame is filtered.
void CRecordingCopy::Impl::CompleteFrame(int16_t* frame)
{
    const int channels = Channels();
    // Frames of this recorder return before filtering. At a gain of 1000 units per mV, a value of
    // 1000 becomes 328.
    if (info.Record.DeviceType == RECORDER_ZELO3) {
        for (int i = 0; i < channels; ++i)
            frame[i] = Rescale(frame[i], info.Record.ADGain);
        return;
    }
    if (channels == 12) {
        // Moves V1..V6 from slots 2..7 to 6..11, working from the top. Going upward, V1 would land
        // in slot 6 and destroy V5 before it was moved.
        for (int from = 7; from >= 2; --from)
            frame[from + 4] = frame[from];
    }
    FilterFrame(frame, kStoredRate);
    if (channels == 12) {
        const int32_t I = frame[0];
        const int32_t II = frame[1];
        frame[2] = Saturate(II - I);
        frame[3] = Saturate(-((I + II) / 2));
        frame[4] = Saturate(I - II / 2);
        frame[5] = Saturate(II - I / 2);
    }
}

// Averages groups of Factor() card frames (the last group of the chunk over the frames it has)
// into completed 128-Hz frames; sums are kept in 32 bits. Returns the frames written to `out`.
size_t CRecordingCopy::Impl::DecimateChunk(const int16_t* in, int64_t frames, int width, bool blanking,
                                           bool& dayBlank, int16_t* out)
{
    const int factor = Factor();
    const int channels = Channels();
    std::array<int32_t, kMaxChannels> sums{};
    int h = 1;
    size_t written = 0;
    for (int64_t f = 0; f < frames; ++f) {
        const int16_t* src = in + f * width;
        for (int c = 0; c < width; ++c)
            sums[c] += src[c];
        // A group is also closed at the last frame of the chunk, since no partial sum is carried
        // over to the next one. With a factor of 4, ten frames give three outputs, averaged over
        // 4, 4 and 2. Full chunks hold whole groups, so a short group can arise only in a short
        // chunk.
        if (h != factor && f != frames - 1) {
            ++h;
            continue;
        }
        std::array<int16_t, kMaxChannels> frame{};
        for (int c = 0; c < width; ++c)
            frame[c] = static_cast<int16_t>(sums[c] / h);
        // Completed before any blanking, so the filters also see the samples that are then
        // replaced by 0.
        CompleteFrame(frame.data());
        // f restarts at 0 in every chunk, so dayBlank has to remember that the start of the day is
        // over; otherwise each chunk would begin with a blank. At 256 Hz, groups ending at frames
        // 1 to 255 are blanked, which is 128 stored frames or one second.
        if (blanking && dayBlank && f < kBlankFrames)
            frame.fill(0);
        else
            dayBlank = false;
        std::copy_n(frame.data(), channels, out + written * channels);
        ++written;
        sums.fill(0);
        h = 1;
    }
    return written;
}

// Opens the card's recording of `width`-value frames at the card rate and measures it:
// kCardCopyOpenFailed when it does not open, kCardCopyReadFailed when the copy cannot take it
// (`takeable` false) or it holds less than one second; else kCardCopyDone with its length in
// bytes and in whole seconds.
int CRecordingCopy::Impl::OpenFrameFile(Fd& src, int width, bool takeable, int64_t& length, int64_t& seconds)
{
    src = OpenForReading(source);
    success = src ? 1 : 0;
    if (!src) {
        LogFailure("cannot open the card's recording " + source.string() + ": " + std::strerror(errno));
        return kCardCopyOpenFailed;
    }
    // Tested after opening, so a file that does not open is reported as such first, and before the
    // division below, which needs a nonzero rate and width.
    if (!takeable) {
        LogFailure("the card's recording " + source.string() + " has a rate, channel count or gain the copy cannot take");
        return kCardCopyReadFailed;
    }
    length = FileLength(src.get());
    // Two bytes per value: eight values at 256 Hz are 4096 bytes a second. The remainder of an
    // unfinished second is left out of the count.
    seconds = length > 0 ? length / (int64_t{width} * cardRate * 2) : 0;
    if (seconds < 1 || seconds > std::numeric_limits<int32_t>::max()) {
        LogFailure("the card's recording " + source.string() + " holds less than one second");
        return kCardCopyReadFailed;
    }
    return kCardCopyDone;
}

int CRecordingCopy::Impl::CopyMain()
{
    const int channels = Channels();
    // The width of a card frame differs from the stored channel count: eight values come in, and
    // CompleteFrame makes twelve of them.
    const int width = channels == 3 ? 3 : 8;  // a 12-lead card stores I, II, V1..V6
    Fd src;
    int64_t length = 0, seconds = 0;
    // The gain matters only for the Zelo 3, where CompleteFrame divides by it. Other frames are
    // not rescaled here.
    const bool takeable = SupportedCardRate(cardRate) && (channels == 3 || channels == 12)
                          && (info.Record.DeviceType != RECORDER_ZELO3 || info.Record.ADGain > 0);
    if (const int refused = OpenFrameFile(src, width, takeable, length, seconds); refused != kCardCopyDone)
        return refused;
    // Rounds up: 86400 seconds are one day, 86401 are two.
    const int dayCount = static_cast<int>((seconds + kDaySeconds - 1) / kDaySeconds);
    info.Record.TimeLenth = static_cast<int32_t>(seconds);
    info.DayCount = dayCount;

    const int64_t chunkFrames = int64_t{cardRate} * kMainChunkSeconds;
    const size_t chunkBytes = static_cast<size_t>(chunkFrames * width * 2);
    std::vector<int16_t> in(static_cast<size_t>(chunkFrames * width));
    // The extra frame leaves room for a short group at the end of a chunk.
    std::vector<int16_t> out(static_cast<size_t>(chunkFrames / Factor() + 1) * channels);
    ReadFilterSettings();
    // Fixed for the whole run, although the filter settings themselves are read again for each
    // chunk.
    const bool blanking = filter.HighPassFilter != 0;
    int64_t bytesRead = 0;
    bool readFailed = false;
    for (int day = 1; day <= dayCount && !readFailed; ++day) {
        // Starts the settling time again for each day file.
        warm = 0;
        bool dayBlank = true;
        Fd dayFile = CreateDayFile(day, dayCount);
        if (!dayFile)
            return kCardCopyOpenFailed;
        // bytesRead and the file position run on over the days, so each day continues where the
        // one before stopped.
        for (int chunk = 0; chunk < kMainChunksPerDay && bytesRead < length; ++chunk) {
            const ssize_t got = Read(src.get(), in.data(), chunkBytes);
            if (got < 0) {
                LogFailure("reading the card's recording " + source.string() + " failed");
                readFailed = true;
                break;
            }
            bytesRead += got;
            ReadFilterSettings();
            // Bytes that do not make a whole frame are dropped. Full chunks consist of whole
            // frames, so this concerns a short chunk, which also ends the day's loop.
            const int64_t frames = got / (width * 2);
            const size_t produced = DecimateChunk(in.data(), frames, width, blanking, dayBlank, out.data());
            if (!platform::WriteAll(dayFile.get(), out.data(), produced * channels * sizeof(int16_t))) {
                LogFailure("writing the case file " + current.string() + " failed");
                return kCardCopyOpenFailed;
            }
            // length is above 0 here, because OpenFrameFile has refused anything under one second.
            ShowProgress(static_cast<int>(bytesRead * 100 / length));
            if (static_cast<size_t>(got) < chunkBytes)
                break;
        }
        if (!dayFile.Close()) {
            LogFailure("closing the case file " + current.string() + " failed");
            return kCardCopyOpenFailed;
        }
    }
    info.Record.SampleRate = kStoredRate;
    if (readFailed)
        return kCardCopyReadFailed;
    ShowProgress(100);
    if (info.Record.PaceSwitch != 0)
        CopyPaceData();
    CopyPatientEventData();
    // Must wait until the samples are converted, since CompleteFrame still uses the card's own
    // gain from this field.
    info.Record.ADGain = kStoredGain;
    return kCardCopyDone;
}

int CRecordingCopy::Impl::CopySingleFile()
{
    // Has to be read before LeadType is set to 3 below, or the card's own frame width would be
    // lost.
    const int width = Channels();
    keepCardRate = true;
    info.Record.LeadType = 3;
    Fd src;
    int64_t length = 0, seconds = 0;
    // Any rate from 1 Hz up will do, because nothing is decimated here. The gain becomes a divisor
    // below.
    const bool takeable = width >= 1 && width <= kMaxChannels && cardRate >= 1 && info.Record.ADGain > 0;
    if (const int refused = OpenFrameFile(src, width, takeable, length, seconds); refused != kCardCopyDone)
        return refused;
    info.Record.TimeLenth = static_cast<int32_t>(seconds);
    info.DayCount = 1;
    Fd dst = CreateDayFile(1, 1);
    if (!dst)
        return kCardCopyOpenFailed;
    const int64_t chunkFrames = int64_t{cardRate} * 1800;
    const size_t chunkBytes = static_cast<size_t>(chunkFrames * width * 2);
    std::vector<int16_t> in(static_cast<size_t>(chunkFrames * width));
    std::vector<int16_t> out(static_cast<size_t>(chunkFrames * 3));
    // With a gain of 116 the factor is 0.5, so a sample of 1000 is stored as 500. Fractions are
    // cut toward zero, and no filter is applied in this copy.
    const double scale = 58.0 / static_cast<double>(static_cast<float>(info.Record.ADGain));
    int64_t bytesRead = 0;
    for (;;) {
        const ssize_t got = Read(src.get(), in.data(), chunkBytes);
        if (got < 0) {
            LogFailure("reading the card's recording " + source.string() + " failed");
            return kCardCopyReadFailed;
        }
        bytesRead += got;
        const int64_t frames = got / (width * 2);
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < 3; ++c) {
                // The output has three channels whatever the card holds: missing ones are filled
                // with 0 and those beyond the third are left out.
                const int16_t v = c < width ? in[static_cast<size_t>(f * width + c)] : 0;
                out[static_cast<size_t>(f * 3 + c)] = Saturate(static_cast<int64_t>(static_cast<double>(v) * scale));
            }
        if (!platform::WriteAll(dst.get(), out.data(), static_cast<size_t>(frames) * 3 * sizeof(int16_t))) {
            LogFailure("writing the case file " + current.string() + " failed");
            return kCardCopyOpenFailed;
        }
        ShowProgress(static_cast<int>(bytesRead * 100 / length));
        if (static_cast<size_t>(got) < chunkBytes)
            break;
    }
    if (!dst.Close())
        return kCardCopyOpenFailed;
    ShowProgress(100);
    if (info.Record.PaceSwitch != 0)
        CopyPaceData();
    // SampleRate is left as handed in, which matches the frames just written at the card rate.
    return kCardCopyDone;
}

// --- the set-up-file card copy ---

// Decodes one ECG block into frames of Channels() values at the stored gain, filtered at the
// card rate. 12-lead frame bytes: h0 h1 h2 h3 L h4 h5 h6 h7 M (I, II, V1..V6); 3-channel frame
// bytes: h0 h1 h2 L. A sample is (h << 2) | two bits of L or M, highest pair first.
void CRecordingCopy::Impl::DecodeBlock(const uint8_t* block, int16_t gain, std::vector<int16_t>& out)
{
    const int channels = Channels();
    // Twice the gain as divisor: at a gain of 100, a sample of 100 becomes 100 x 328 / 200 = 164.
    const int32_t divisor = 2 * static_cast<int32_t>(gain);
    std::array<int16_t, kMaxChannels> frame{};
    if (channels == 12) {
        for (int f = 0; f < 51; ++f) {
            const uint8_t* p = block + f * 10;
            int16_t v[8];
            for (int k = 0; k < 4; ++k) {
                // For k = 0 the low pair is bits 7 and 6 of the shared byte, for k = 3 bits 1 and
                // 0. A high byte of 0x80 with the pair 3 gives 515. Samples lie between 0 and
                // 1023.
                v[k] = static_cast<int16_t>((p[k] << 2) | ((p[4] >> (6 - 2 * k)) & 3));
                v[4 + k] = static_cast<int16_t>((p[5 + k] << 2) | ((p[9] >> (6 - 2 * k)) & 3));
            }
            // Here the limb leads are derived from the raw samples and then filtered like the
            // rest, the reverse of CompleteFrame. Raw samples are at most 1023, so the differences
            // fit in 16 bits.
            const int16_t I = v[0], II = v[1];
            frame[0] = Rescale(I, divisor);
            frame[1] = Rescale(II, divisor);
            frame[2] = Rescale(static_cast<int16_t>(II - I), divisor);
            frame[3] = Rescale(static_cast<int16_t>(-((I + II) / 2)), divisor);
            frame[4] = Rescale(static_cast<int16_t>(I - II / 2), divisor);
            frame[5] = Rescale(static_cast<int16_t>(II - I / 2), divisor);
            for (int k = 0; k < 6; ++k)
                frame[6 + k] = Rescale(v[2 + k], divisor);
            // The frames still have the card rate at this point, as averaging follows in
            // FlushDecimated, so the filters must be told that rate.
            FilterFrame(frame.data(), cardRate);
            out.insert(out.end(), frame.begin(), frame.begin() + 12);
        }
        return;
    }
    // 128 frames of 4 bytes fill the block completely.
    for (int f = 0; f < 128; ++f) {
        const uint8_t* p = block + f * 4;
        frame.fill(0);
        for (int k = 0; k < 3; ++k)
            frame[k] = Rescale((p[k] << 2) | ((p[3] >> (6 - 2 * k)) & 3), divisor);
        FilterFrame(frame.data(), cardRate);
        out.insert(out.end(), frame.begin(), frame.begin() + 3);
    }
}

// Writes the buffered card-rate frames as 128-Hz frames, each the mean of Factor() frames (sums
// in 32 bits); a trailing group of fewer frames is dropped. Empties the buffer.
bool CRecordingCopy::Impl::FlushDecimated(int fd, std::vector<int16_t>& buffer)
{
    const int channels = Channels();
    const int factor = Factor();
    const size_t frames = buffer.size() / channels;
    if (factor > 1) {
        // A full chunk holds cardRate blocks, and so a multiple of the factor in frames. A
        // remainder can therefore come only from a chunk cut short by the end of a day or of the
        // recording.
        const size_t groups = frames / factor;
        for (size_t g = 0; g < groups; ++g) {
            const int16_t* first = buffer.data() + g * factor * channels;
            for (int c = 0; c < channels; ++c) {
                int32_t sum = 0;
                for (int k = 0; k < factor; ++k)
                    sum += first[k * channels + c];
                // Averaging in place works because a result is never written ahead of values still
                // to be summed: group 0 overwrites a sample it has just used, and later groups
                // write below their own input.
                buffer[g * channels + c] = static_cast<int16_t>(sum / factor);
            }
        }
        buffer.resize(groups * channels);
    }
    const bool ok = platform::WriteAll(fd, buffer.data(), buffer.size() * sizeof(int16_t));
    buffer.clear();
    return ok;
}

int CRecordingCopy::Impl::CopyLatePotentials()
{
    const fs::path to = SideFile(".ZVlp");
    Fd src = OpenForReading(source);
    if (!src || to.empty())
        return 0;
    Fd dst = CreateCaseFile(to);
    if (!dst)
        return 0;
    // CopyPexa checks the gain only after this step, so the divisor can be 0 here; Rescale copes
    // with that. At a gain of 100, a difference of 800 becomes 328.
    const int32_t divisor = 8 * static_cast<int32_t>(static_cast<int16_t>(info.Record.ADGain & 0xFFFF));
    if (::lseek(src.get(), kLpStart, SEEK_SET) != kLpStart)
        return 0;
    std::vector<uint8_t> chunk(size_t{kLpChunkBlocks} * kBlockBytes);
    std::vector<int16_t> frames;
    frames.reserve(size_t{kLpChunkBlocks} * kLpFramesPerBlock * 3);
    int64_t total = 0;
    bool stop = false;
    while (!stop) {
        const ssize_t got = Read(src.get(), chunk.data(), chunk.size());
        if (got < 0) {
            LogFailure("reading the late-potential area of " + source.string() + " failed");
            return 0;
        }
        const int blocks = static_cast<int>(got / kBlockBytes);
        for (int b = 0; b < blocks; ++b) {
            // Checked per block, so whole blocks are written: 10715 of them, making 600040 frames.
            // The eleventh chunk stops after 715 blocks.
            if (total >= kLpFramesWanted) {
                stop = true;
                break;
            }
            total += kLpFramesPerBlock;
            const uint8_t* block = chunk.data() + size_t(b) * kBlockBytes;
            for (int f = 0; f < kLpFramesPerBlock; ++f) {
                for (int c = 0; c < 3; ++c) {
                    const uint8_t* p = block + f * 9 + c * 3;
                    // Each value takes three bytes, two 12-bit numbers whose low halves share the
                    // third. Bytes 10 20 35 (hex) give P = 0x205 = 517 and Q = 0x103 = 259, so the
                    // difference is 258.
                    const int32_t P = (p[1] << 4) | (p[2] & 0x0F);
                    const int32_t Q = (p[0] << 4) | (p[2] >> 4);
                    frames.push_back(Rescale(P - Q, divisor));
                }
            }
        }
        if (!platform::WriteAll(dst.get(), frames.data(), frames.size() * sizeof(int16_t))) {
            LogFailure("writing the late-potential excerpt " + to.string() + " failed");
            return 0;
        }
        frames.clear();
        if (static_cast<size_t>(got) < chunk.size())
            stop = true;
    }
    if (!dst.Close())
        return 0;
    // A card that ends early leaves fewer frames and counts as a failure, upon which CopyPexa
    // gives up the whole copy.
    return total >= kLpFramesWanted ? 1 : 0;
}

int CRecordingCopy::Impl::CopyPexa()
{
    const int channels = Channels();
    // Runs before the ECG, with a descriptor of its own. Its failures all come back as a read
    // failure, including a card file that did not open.
    if (LatePotentialsOn(info.Record.VlpSwitch)) {
        success = CopyLatePotentials();
        if (!success) {
            LogFailure("the late-potential excerpt of " + source.string() + " is incomplete");
            return kCardCopyReadFailed;
        }
    }
    Fd src = OpenForReading(source);
    if (!src) {
        LogFailure("cannot open the card's recording " + source.string() + ": " + std::strerror(errno));
        return kCardCopyOpenFailed;
    }
    const int16_t gain = static_cast<int16_t>(info.Record.ADGain & 0xFFFF);
    const int64_t start = LatePotentialsOn(info.Record.VlpSwitch) ? kEcgStartAfterLp : kEcgStart;
    if (!SupportedCardRate(cardRate) || (channels != 3 && channels != 12) || gain <= 0) {
        LogFailure("the card's recording " + source.string() + " has a rate, channel count or gain the copy cannot take");
        return kCardCopyReadFailed;
    }
    if (::lseek(src.get(), start, SEEK_SET) != start)
        return kCardCopyReadFailed;
    const int perBlock = channels == 3 ? 128 : 51;
    // The number of days comes from the handed-in info, not from the file length. With 0 the loop
    // does not run, and the check for one second below refuses the copy.
    const int dayCount = info.DayCount;
    // At least one day is assumed, so the progress division cannot be by zero.
    const int64_t expected = int64_t{std::max(dayCount, 1)} * (channels == 3 ? kExpectedDayBytes3 : kExpectedDayBytes12);
    // Set before the side files are written, because CopyPexaPace takes its sampling rate from
    // this field.
    info.Record.SampleRate = kStoredRate;

    const size_t chunkBytes = size_t(cardRate) * kBlockBytes;
    std::vector<uint8_t> chunk(chunkBytes);
    const size_t bufferValues = size_t(cardRate) * perBlock * kOutputChunks * channels;
    std::vector<int16_t> output;
    // The buffer is tested only after a whole chunk is decoded, so it can run past bufferValues by
    // up to one chunk; the reserve covers that.
    output.reserve(bufferValues + size_t(cardRate) * perBlock * channels);
    int64_t total = 0, consumed = 0;
    bool end = false, readFailed = false;
    for (int day = 1; day <= dayCount && !end && !readFailed; ++day) {
        // Card frames still free in this day file: 22118400 at 256 Hz.
        int64_t budget = int64_t{cardRate} * kDaySeconds;
        // With 3 channels the settled state carries over, so the zeros of the settling time appear
        // just once, at the start of the recording.
        if (channels == 12)
            warm = 0;
        Fd dayFile = CreateDayFile(day, dayCount);
        if (!dayFile)
            return kCardCopyOpenFailed;
        ReadFilterSettings();
        // A 3-channel day is exactly 675 full chunks at any accepted rate, so its budget lands on
        // 0 at the end of a chunk. Blocks of 51 frames do not divide the day: at 256 Hz, 433694
        // blocks leave 6 frames, too few for another block, and the day closes there.
        while (!end && (channels == 12 ? budget - 51 > 0 : budget != 0)) {
            const ssize_t got = Read(src.get(), chunk.data(), chunkBytes);
            if (got < 0) {
                LogFailure("reading the card's recording " + source.string() + " failed");
                readFailed = true;
                break;
            }
            const int64_t blocks = got / kBlockBytes;
            int64_t handedBack = 0;
            for (int64_t b = 0; b < blocks; ++b) {
                const uint8_t* block = chunk.data() + b * kBlockBytes;
                // A block of nothing but 0xFF marks the end of the recording, so no further day is
                // started either.
                if (AllBytes(block, 0xFF)) {
                    end = true;
                    break;
                }
                budget -= perBlock;
                if (budget < 0) {
                    // The rest of the chunk, this block included, starts the next day.
                    handedBack = got - b * kBlockBytes;
                    // handedBack also counts any bytes behind the last whole block, so the
                    // position returns exactly to the start of this block.
                    if (::lseek(src.get(), -handedBack, SEEK_CUR) < 0) {
                        LogFailure("moving back in the card's recording " + source.string() + " failed");
                        readFailed = true;
                    }
                    break;
                }
                total += perBlock;
                // The mark is placed at the end of its block, since total already includes it: a
                // mark in the third 3-channel block is stored as 384.
                if (block[kMarkByte] == 1)
                    marks.push_back(static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));
                DecodeBlock(block, gain, output);
            }
            if (readFailed)
                break;
            if (output.size() >= bufferValues && !FlushDecimated(dayFile.get(), output)) {
                LogFailure("writing the case file " + current.string() + " failed");
                return kCardCopyOpenFailed;
            }
            consumed += got - handedBack;
            ShowProgress(static_cast<int>(consumed * 100 / expected));
            // After handing blocks back, a short read does not mean the end, because those blocks
            // still have to be read for the next day.
            if (handedBack == 0 && static_cast<size_t>(got) < chunkBytes)
                end = true;
        }
        // The buffer is emptied at the end of each day, so no frame of one day slips into the next
        // day's file.
        if (!FlushDecimated(dayFile.get(), output) || !dayFile.Close()) {
            LogFailure("writing the case file " + current.string() + " failed");
            return kCardCopyOpenFailed;
        }
    }
    // total counts card frames, so it is divided by the card rate and not by the stored 128.
    info.Record.TimeLenth = static_cast<int32_t>(total / cardRate);
    if (readFailed)
        return kCardCopyReadFailed;
    if (total < cardRate) {
        LogFailure("the card's recording " + source.string() + " holds less than one second");
        return kCardCopyReadFailed;
    }
    ShowProgress(100);
    if (info.Record.PaceSwitch != 0)
        CopyPaceData();
    WritePexaMarks();
    return kCardCopyDone;
}

// --- pacing and diary files ---

void CRecordingCopy::Impl::CopyPaceData()
{
    // The pacing file is looked for beside the card's recording, under a name that depends on the
    // recorder. If it is missing, the copy simply goes on, and a failure to copy it is logged
    // without changing the result of the run.
    const char* name = info.Record.DeviceType == RECORDER_SETUP_FILE ? kCardSetupPace
                       : info.Record.DeviceType == RECORDER_ZELO3    ? kCardZelo3Pace
                                                                     : kCardIniPace;
    const fs::path from = source.parent_path() / name;
    const fs::path to = SideFile(".Pac");
    std::error_code ec;
    if (!fs::exists(from, ec))
        return;
    // The set-up-file card holds a sampled channel in which the pulses must be found; the others
    // hold ready positions.
    const int ok = info.Record.DeviceType == RECORDER_SETUP_FILE ? CopyPexaPace(from, to) : CopyPositions(from, to);
    if (!ok)
        LogSideFileFailure(errno, from, to);
}

void CRecordingCopy::Impl::CopyPatientEventData()
{
    const fs::path from = source.parent_path() / kCardIniEvents;
    const fs::path to = SideFile(".Evt");
    std::error_code ec;
    if (!fs::exists(from, ec))
        return;
    if (!CopyPositions(from, to))
        LogSideFileFailure(errno, from, to);
}

// Opens a card's side file and creates its case file.
bool CRecordingCopy::Impl::OpenSideCopy(const fs::path& from, const fs::path& to, Fd& src, Fd& dst)
{
    if (from.empty() || to.empty())
        return false;
    src = OpenForReading(from);
    // The case file is created only once the card file is open, so an unreadable source leaves no
    // empty file behind.
    if (src)
        dst = CreateCaseFile(to);
    return src && dst;
}

// Copies a file of int32 positions at the card rate, each divided by the decimation factor;
// trailing bytes that make no whole position are kept as they are.
int CRecordingCopy::Impl::CopyPositions(const fs::path& from, const fs::path& to)
{
    Fd src, dst;
    if (!OpenSideCopy(from, to, src, dst))
        return 0;
    // At 256 Hz the factor is 2, and position 1001 becomes 500, the stored frame it falls into.
    const int factor = Factor();
    std::vector<char> piece(kPositionPiece);
    for (;;) {
        const ssize_t got = Read(src.get(), piece.data(), piece.size());
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        std::vector<char> out;
        out.reserve(static_cast<size_t>(got));
        // The piece size is a multiple of 4, so a full piece does not cut a position in two.
        const ssize_t whole = got / 4 * 4;
        for (ssize_t i = 0; i < whole; i += 4)
            PutInt32(out, GetInt32(piece.data() + i) / factor);
        out.insert(out.end(), piece.begin() + whole, piece.begin() + got);
        if (!platform::WriteAll(dst.get(), out.data(), out.size()))
            return 0;
    }
    return dst.Close() ? 1 : 0;
}

// Finds the pulses of a sampled pacing channel ("PACE.DAT": 512-byte blocks, the even bytes 256
// unsigned samples at rest level 135): a sample other than 0 that lies more than 50 from the
// rest level, at least 3 samples after the previous pulse. An all-0xFF block ends the channel.
int CRecordingCopy::Impl::CopyPexaPace(const fs::path& from, const fs::path& to)
{
    Fd src, dst;
    if (!OpenSideCopy(from, to, src, dst))
        return 0;
    const int rate = info.Record.SampleRate;  // 128 at this point
    // 30 ms at 128 Hz are 3.84 samples, cut to 3.
    const int64_t refractory = int64_t{rate} * 30 / 1000;
    const int factor = Factor();
    std::vector<uint8_t> chunk(size_t(rate) * kBlockBytes);
    std::vector<char> out;
    // Samples are counted from 1 over all blocks. With `last` at 0, the first pulse can be found
    // at sample 3 at the earliest.
    int64_t n = 0, last = 0;
    bool end = false;
    while (!end) {
        const ssize_t got = Read(src.get(), chunk.data(), chunk.size());
        if (got < 0)
            break;
        const int64_t blocks = got / kBlockBytes;
        for (int64_t b = 0; b < blocks && !end; ++b) {
            const uint8_t* block = chunk.data() + b * kBlockBytes;
            if (AllBytes(block, 0xFF)) {
                end = true;
                break;
            }
            for (int i = 0; i < kBlockBytes; i += 2) {
                const int v = block[i];
                ++n;
                // Values 1 to 84 and 186 to 255 count as a pulse. After one at sample 1000, sample
                // 1002 is passed over and 1003 can count again, so a long deflection gives several
                // entries.
                if (v != 0 && std::abs(v - kPaceRest) > kPaceThreshold && n - last >= refractory) {
                    last = n;
                    // The sample number is brought to stored frames by the same factor as the ECG:
                    // 1000 becomes 500 on a 256-Hz card.
                    PutInt32(out, static_cast<int32_t>(std::min<int64_t>(n / factor, std::numeric_limits<int32_t>::max())));
                }
            }
        }
        if (!platform::WriteAll(dst.get(), out.data(), out.size()))
            return 0;
        out.clear();
        if (static_cast<size_t>(got) < chunk.size())
            end = true;
    }
    return dst.Close() ? 1 : 0;
}

// The diary marks of the set-up-file card into ".Evt", created also when the card holds none.
void CRecordingCopy::Impl::WritePexaMarks()
{
    const fs::path to = SideFile(".Evt");
    Fd dst = CreateCaseFile(to);
    if (!dst)
        return;
    std::vector<char> out;
    // Marks were collected at the card rate: 384 becomes 192 on a 256-Hz card.
    for (int32_t m : marks)
        PutInt32(out, m / Factor());
    if (!platform::WriteAll(dst.get(), out.data(), out.size()) || !dst.Close())
        LogFailure("writing the diary file " + to.string() + " failed");
}

// --- the class ---

CRecordingCopy::CRecordingCopy() : d(std::make_unique<Impl>())
{
    d->owner = this;
    d->library = holter_base::OpenAlgorithmLibrary();
    // Without the library the filter pointers stay null. FilterFrame tests them before each use
    // and passes the samples on unfiltered.
    if (!d->library) {
        LogFailure("the algorithm library is missing; the copy runs without filters (" + d->library.LastError() + ")");
        return;
    }
    d->highPass = d->library.Function<HighPassFn>("High_pass_filterHolter");
    d->notch = d->library.Function<NotchFn>("AzIIRNotchFilter");
    d->initFilters = d->library.Function<InitFn>("initAllFilter");
}

CRecordingCopy::~CRecordingCopy() = default;

void CRecordingCopy::SetFilePath(const fs::path& source, const fs::path& target)
{
    d->source = source;
    d->target = target;
    d->current = target;
}

void CRecordingCopy::SetDiagnosisInfo(const SDiagnosisInfo& info)
{
    d->info = info;
    // The card rate is taken here, before a run replaces SampleRate. Call this before each run,
    // since a successful run leaves its own changes in the stored info.
    d->cardRate = info.Record.SampleRate;
}

void CRecordingCopy::SetProgress(ProgressFn progress)
{
    d->progress = std::move(progress);
}

int CRecordingCopy::Run()
{
    return RunCopy(false);
}

int CRecordingCopy::RunSingleFile()
{
    return RunCopy(true);
}

// Both public entry points end here. The per-run state is reset first, so one object can be used
// for several copies.
int CRecordingCopy::RunCopy(bool singleFile)
{
    // Must come before the copy starts, as the copy functions write to info early, even on paths
    // that fail later.
    d->handedIn = d->info;
    d->keepCardRate = false;
    d->firstCall = true;
    d->warm = 0;
    d->warmCounter = 0;
    d->lastPercent = -1;
    d->marks.clear();
    d->madeFiles.clear();
    d->madeFolders.clear();
    const int code = singleFile ? d->CopySingleFile()
                     : d->info.Record.DeviceType == RECORDER_SETUP_FILE ? d->CopyPexa()
                                                                       : d->CopyMain();
    // A failed run leaves neither partial day files nor changed info behind; the caller sees the
    // info as it was handed in.
    if (code != kCardCopyDone) {
        d->RemoveWhatWasMade();
        d->info = d->handedIn;
    }
    return code;
}

const SDiagnosisInfo& CRecordingCopy::GetDiagnosisInfo() const { return d->info; }
// After a recording of several days this is the path of the last day file, not the one given to
// SetFilePath.
const fs::path& CRecordingCopy::GetTargetPath() const { return d->current; }
int CRecordingCopy::IsSuccess() const { return d->success; }
int CRecordingCopy::CardSampleRate() const { return d->cardRate; }

ssize_t CRecordingCopy::ReadSource(int fd, void* buffer, size_t size)
{
    return static_cast<ssize_t>(platform::ReadUpTo(fd, buffer, size));
}
