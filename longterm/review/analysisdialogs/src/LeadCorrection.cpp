// Rewriting a recording with corrected leads.
#include <HolterAnalysisDialogs/LeadCorrection.h>

#include <platform/Folders.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// At 12 leads and 128 samples a second a chunk is 12 * 128 * 30 * 2 = 92160 bytes. It is a whole
// number of frames, so a full chunk never splits one.
constexpr int kChunkSeconds = 30;
constexpr int kFrameLeads = 12;

// A descriptor closed on every path.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    bool Close()
    {
        // A second call succeeds without touching anything, so the destructor may follow an
        // explicit Close().
        if (m_fd < 0)
            return true;
        const bool ok = ::close(m_fd) == 0;
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

// The low byte comes first: the bytes 0x9C 0xFF give 0xFF9C, which is -100.
int16_t Sample(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

void PutSample(uint8_t* p, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u & 0xFFu);
    p[1] = static_cast<uint8_t>(u >> 8);
}

void CorrectFrames(uint8_t* bytes, size_t count, int first, int second)
{
    constexpr size_t frameBytes = kFrameLeads * 2;
    int16_t frame[kFrameLeads];
    // Trailing bytes that do not fill a frame keep their values.
    for (size_t at = 0; at + frameBytes <= count; at += frameBytes) {
        for (int i = 0; i < kFrameLeads; ++i)
            frame[i] = Sample(bytes + at + 2 * i);
        CorrectLeadFrame(frame, first, second);
        for (int i = 0; i < kFrameLeads; ++i)
            PutSample(bytes + at + 2 * i, frame[i]);
    }
}

}  // namespace

// Counts ids through the pairs until one matches: ARMS + 1 gives 6 and 7, ARMS + 6 gives 7 and 8,
// and ARMS + 15 gives 10 and 11. For an id outside that range it returns false and leaves both
// outputs as they were.
bool LeadCorrectionNumbers(int command, int& first, int& second)
{
    if (command == ID_LEAD_CORRECTION_ARMS) {
        first = second = kLeadCorrectionNoLead;
        return true;
    }
    // The exchanges in menu order: V1 with V2..V6, V2 with V3..V6, ..., V5 with V6.
    int id = ID_LEAD_CORRECTION_ARMS + 1;
    for (int a = 6; a < 11; ++a) {
        for (int b = a + 1; b < 12; ++b, ++id) {
            if (id == command) {
                first = a;
                second = b;
                return true;
            }
        }
    }
    return false;
}

void CorrectLeadFrame(int16_t* f, int first, int second)
{
    if (first == kLeadCorrectionNoLead || second == kLeadCorrectionNoLead) {
        const int i = -static_cast<int>(f[0]);
        const int ii = f[2];
        const int iii = f[1];
        const auto I = static_cast<int16_t>(i);
        const auto II = static_cast<int16_t>(ii);
        f[0] = I;
        f[1] = II;
        f[2] = static_cast<int16_t>(iii);
        f[3] = static_cast<int16_t>(-(I + II) / 2);
        f[4] = static_cast<int16_t>(I - II / 2);
        return;
    }
    if (first < 0 || first >= kFrameLeads || second < 0 || second >= kFrameLeads)
        return;
    const int16_t keep = f[first];
    f[first] = f[second];
    f[second] = keep;
}

// Writes a corrected copy beside the recording and renames it over the original as the last step,
// so a failure before that leaves the recording as it was. An empty recording skips the loop and
// reports no progress.
int RewriteRecordingLeads(const std::string& recordingPath, int channels, int rate, int first, int second,
                          const std::function<void(int)>& progress)
{
    if (channels <= 0 || rate <= 0)
        return kLeadCorrectionNoRecording;
    Fd in(::open(recordingPath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (in.Get() < 0 || ::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return kLeadCorrectionNoRecording;
    const uint64_t length = static_cast<uint64_t>(info.st_size);

    // A temporary file of an earlier run never reaches the recording.
    ::unlink((recordingPath + "temp").c_str());
    // The copy stays in the recording's folder because rename() cannot cross file systems.
    // mkstemp() replaces the X characters in this string with the name it chose.
    std::string tempPath = recordingPath + "temp.XXXXXX";
    Fd out(::mkstemp(tempPath.data()));
    if (out.Get() < 0)
        return kLeadCorrectionWriteFailed;
    (void)::fchmod(out.Get(), info.st_mode & 07777);
    // Used for each failure once the temporary file exists, so that none is left behind.
    const auto fail = [&](int code) {
        out.Close();
        ::unlink(tempPath.c_str());
        return code;
    };

    const size_t chunkBytes = static_cast<size_t>(channels) * static_cast<size_t>(rate) * kChunkSeconds * 2;
    std::vector<uint8_t> buffer(chunkBytes);
    uint64_t done = 0;
    while (done < length) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(chunkBytes, length - done));
        const ssize_t got = platform::ReadUpTo(in.Get(), buffer.data(), want);
        // Reading nothing before the length taken at the start counts as an error, so a truncated
        // copy cannot replace the recording.
        if (got <= 0)
            return fail(kLeadCorrectionShortRead);
        // Recordings with another channel count are copied unchanged.
        if (channels == kFrameLeads)
            CorrectFrames(buffer.data(), static_cast<size_t>(got), first, second);
        if (!platform::WriteAll(out.Get(), buffer.data(), static_cast<size_t>(got)))
            return fail(kLeadCorrectionWriteFailed);
        done += static_cast<uint64_t>(got);
        if (progress)
            progress(static_cast<int>(done * 100 / length));
    }
    // The data must be on disk and the close must have succeeded before the rename makes the copy
    // the recording.
    if (::fsync(out.Get()) != 0 || !out.Close())
        return fail(kLeadCorrectionWriteFailed);
    if (::rename(tempPath.c_str(), recordingPath.c_str()) != 0)
        return fail(kLeadCorrectionWriteFailed);
    return kLeadCorrectionDone;
}
