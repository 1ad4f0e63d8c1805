// The serial monitor's acquisition: commands, frame decoding, draw ring and capture file.
#include <VelmoraSerialPort/HolterDataMgr.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <platform/Library.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace serialmon {
namespace {

// Queue sends these texts by their view length, so no terminating zero reaches the recorder: ENTER
// goes out as 13 bytes, STOP as 12.
constexpr std::string_view kCommandEnter = "$Debug ENTER%";
constexpr std::string_view kCommandStop = "$Debug STOP%";
constexpr std::string_view kCommandExit = "$Debug EXIT%";
// The adaptation constant the monitor gives the power-line canceller.
constexpr int32_t kDataMgrFilterStep = 327;

using PowerLineFilterFn = int32_t (*)(uint16_t, int32_t, uint8_t, int32_t, int32_t);

struct CaptureFileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Any value other than enter and stop yields the exit text, so a new command needs its own line
// here.
std::string_view DataMgrCommandText(ECommand command)
{
    if (command == kDebugEnter) return kCommandEnter;
    if (command == kDebugStop) return kCommandStop;
    return kCommandExit;
}

}  // namespace

// A decoded frame passes through slot 0 of captureBuffer into the capture file, then into
// drawBuffer at drawPos, from where the host copies it for painting. The positions are atomic
// because the host reads them while frames arrive; channels and sampleRate are plain, so set them
// before the port starts.
struct CHolterDataMgr::Impl {
    std::atomic<int> running{0};
    CLeadRingBuffer drawBuffer;
    CLeadRingBuffer captureBuffer;
    // Written by the parsing thread, read by the host's drawing thread.
    std::atomic<int> drawPos{0};
    std::atomic<int> totalFrames{0};
    std::atomic<int> readPos{0};
    std::atomic<int> bufferLength{0};
    int captureIndex = 0;
    int sampleRate = 0;
    int channels = 0;
    std::unique_ptr<std::FILE, CaptureFileClose> capture;
    QWidget* owner = nullptr;
    std::atomic<int> portNum{-1};
    std::atomic<int16_t> filter{kFilter50Hz};
    // Keeps the library loaded that powerLine points into, so it has to live as long as that
    // pointer is used.
    platform::Library algorithms;
    PowerLineFilterFn powerLine = nullptr;
    bool algorithmsTried = false;

    PowerLineFilterFn PowerLine()
    {
        // The library is looked up once, at the first frame that needs filtering. If that fails,
        // powerLine stays null and later frames pass unfiltered without another load attempt.
        if (!algorithmsTried) {
            algorithmsTried = true;
            algorithms = holter_base::OpenAlgorithmLibrary();
            if (algorithms) powerLine = algorithms.Function<PowerLineFilterFn>("PowerLinefilterHolter");
        }
        return powerLine;
    }

    // A result of 1 means that the port was open, not that the bytes were written; the port thread
    // writes them later.
    int Queue(CSerialPort& port, ECommand command)
    {
        if (!port.IsPortOpen()) return 0;
        const std::string_view text = DataMgrCommandText(command);
        port.SendCommand(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
        return 1;
    }
};

CHolterDataMgr* CHolterDataMgr::GetInstance()
{
    static CHolterDataMgr instance;
    return &instance;
}

CHolterDataMgr::CHolterDataMgr() : m(std::make_unique<Impl>()) {}

// Ends the port thread while Impl still exists; the members are destroyed only after this body.
CHolterDataMgr::~CHolterDataMgr()
{
    ClosePortHandle();
}

int CHolterDataMgr::InitPort(const std::string& capturePath, QWidget* owner)
{
    if (!owner) return kInitPortNoWindow;
    m->owner = owner;
    // Mode w+b empties an existing file at once, so its old content is gone even when a later step
    // fails.
    m->capture.reset(std::fopen(capturePath.c_str(), "w+b"));
    if (!m->capture) return kInitPortNoCaptureFile;
    const int number = FindBridgePort();
    if (number < 0) {
        m->capture.reset();
        return kInitPortNoBridge;
    }
    // ClosePort also sets portNum back to -1, so a failed reopening does not leave the old port
    // number behind.
    if (IsPortOpen()) ClosePort();
    if (!OpenPort(owner, number)) {
        m->capture.reset();
        return kInitPortNotOpened;
    }
    m->portNum.store(number);
    return kInitPortDone;
}

// Must run before frames arrive, since ParseData decodes by channels and filters with sampleRate.
// The positions are left alone; only ReleaseBuffer sets them back to 0.
int CHolterDataMgr::InitBuffer(int length, int sampleRate, int channels)
{
    m->bufferLength.store(length);
    m->sampleRate = sampleRate;
    m->channels = channels;
    m->captureBuffer.Allocate(length, channels);
    m->drawBuffer.Allocate(length, channels);
    return 1;
}

// Closes the capture file as well, so a new recording needs InitPort again and not just
// InitBuffer.
int CHolterDataMgr::ReleaseBuffer()
{
    m->capture.reset();
    m->captureBuffer.Release();
    m->drawBuffer.Release();
    m->drawPos.store(0);
    m->totalFrames.store(0);
    m->readPos.store(0);
    m->captureIndex = 0;
    m->bufferLength.store(0);
    return 1;
}

// The thread has to run first, because it is what writes the queued ENTER command.
int CHolterDataMgr::StartPort()
{
    if (!StartPortThread()) return 0;
    m->running.store(1);
    return m->Queue(*this, kDebugEnter);
}

// Only queues STOP and clears the flag. The port and its thread stay alive until ClosePort, and
// the capture file stays open until ReleaseBuffer.
int CHolterDataMgr::StopPort()
{
    if (!IsPortOpen()) return 0;
    m->Queue(*this, kDebugStop);
    m->running.store(0);
    return 1;
}

int CHolterDataMgr::PackData(ECommand command)
{
    return m->Queue(*this, command);
}

// Takes ownership of both pointers, which must come from new[] and new respectively; they are
// freed on every path, including rejected input.
void CHolterDataMgr::OnReceiveData(unsigned char* data, int* count, int offset)
{
    const std::unique_ptr<unsigned char[]> bytes(data);
    const std::unique_ptr<int> length(count);
    if (!data || !count || offset < 0 || *count <= offset) return;
    // Bytes after the last whole frame are dropped, not kept for the next block: 736 bytes at
    // offset 0 give 32 frames, 735 give 31.
    const int frames = (*count - offset) / kMonitorFrameBytes;
    for (int k = 0; k < frames; ++k)
        ParseData(data + offset + k * kMonitorFrameBytes, kMonitorFrameBytes);
    // Flushed once per block rather than per frame, which limits what a crash can lose from the
    // stream's buffer.
    if (m->capture) std::fflush(m->capture.get());
}

int CHolterDataMgr::ParseData(const unsigned char* frame, int length)
{
    if (!frame || length < kMonitorFrameBytes) return 0;
    std::array<int16_t, kMaxRecordValues> record{};
    const int values = DecodeMonitorFrame(std::span(frame, static_cast<std::size_t>(length)), m->channels, record);
    const int16_t filter = m->filter.load();
    // The last value is the pace mark, which must not pass through the filter, so only the values
    // before it count as channels.
    const int channels = values - 1;
    if (filter != kFilterOff && channels > 0) {
        if (PowerLineFilterFn powerLine = m->PowerLine()) {
            for (int c = 0; c < channels; ++c)
                record[static_cast<std::size_t>(c)] = static_cast<int16_t>(
                    powerLine(static_cast<uint16_t>(c), record[static_cast<std::size_t>(c)],
                              static_cast<uint8_t>(filter & 0xFF), m->sampleRate, kDataMgrFilterStep));
        }
    }
    const std::span<const int16_t> stored(record.data(), static_cast<std::size_t>(values));
    // Every frame reaches the capture file right after decoding; a failed write is abandoned and
    // the acquisition goes on.
    if (m->captureBuffer.Put(m->captureIndex, stored) && m->capture) m->captureBuffer.WriteFrames(m->capture.get(), 1);
    // Staging always uses slot 0, because WriteFrames takes its frames from the start of the ring.
    m->captureIndex = 0;
    m->drawBuffer.Put(m->drawPos.load(), stored);
    // Advance drawPos before calling AdvancePositions, which wraps it but does not increment it.
    m->drawPos.fetch_add(1);
    AdvancePositions();
    return 1;
}

// With a length of 1000, drawPos returns to 0 on reaching 1000 and readPos on reaching 2000. A
// length of 0 wraps nothing.
void CHolterDataMgr::AdvancePositions()
{
    const int length = m->bufferLength.load();
    m->totalFrames.fetch_add(1);
    // A ring made shorter by InitBuffer without ReleaseBuffer still wraps the positions into it.
    if (m->readPos.fetch_add(1) + 1 >= 2 * length && length > 0) m->readPos.store(0);
    if (m->drawPos.load() >= length && length > 0) m->drawPos.store(0);
}

void CHolterDataMgr::CopyData(int n)
{
    const int length = m->captureBuffer.Length();
    // Also protects the modulo below from a division by zero.
    if (length <= 0) return;
    std::array<int16_t, kMaxRecordValues> record{};
    const std::span<int16_t> frame(record.data(), static_cast<std::size_t>(m->captureBuffer.Channels() + 1));
    for (int k = 0; k < n; ++k) {
        // The read position runs up to twice the ring's length; the staging ring holds one length.
        if (m->captureBuffer.Take(m->readPos.load() % length, frame)) m->drawBuffer.Put(m->drawPos.load(), frame);
        // The positions move on even when no frame could be taken, so n calls for n steps in any
        // case.
        m->drawPos.fetch_add(1);
        AdvancePositions();
    }
}

int CHolterDataMgr::CopyData(int length, int channels, int mode,
                             const std::array<int16_t*, kMaxRecordValues>& destinations, int& total, int& index)
{
    if (!m->drawBuffer.CopyForDrawing(length, channels, mode, destinations, index)) return 0;
    // Read after the ring's lock is released, so the total may differ slightly from the frames in
    // the copy.
    total = m->totalFrames.load();
    // Replaces the ring's index, telling the painter that the cleared arrays have no last written
    // frame.
    if (mode == kCopyClear) index = -1;
    return 1;
}

int CHolterDataMgr::IsOpen() const
{
    return IsPortOpen() ? 1 : 0;
}

void CHolterDataMgr::ClosePort()
{
    ClosePortHandle();
    m->portNum.store(-1);
}

int CHolterDataMgr::GetDrawPos() const
{
    return m->drawPos.load();
}
int CHolterDataMgr::GetReadPos() const
{
    return m->readPos.load();
}
int CHolterDataMgr::GetTotalFrames() const
{
    return m->totalFrames.load();
}
int CHolterDataMgr::GetPortNum() const
{
    return m->portNum.load();
}
void CHolterDataMgr::SetFilter(int16_t mode)
{
    m->filter.store(mode);
}
int CHolterDataMgr::IsRunning() const
{
    return m->running.load();
}

}  // namespace serialmon
