/*
 * Serves windows of interleaved 16-bit frames from a recording file and pads with zeros whatever
 * lies outside it. Read cuts the window to the file, then either reads it directly or copies it
 * from a block read ahead; both ways go through ReadFromFile. ReadChannel runs Read into a scratch
 * buffer and picks one channel out of it. Reads change the stream position, the block and the
 * remembered last window, so one object must not be read from two threads at once.
 */
#include "RecordingFrames.h"

#include <algorithm>

namespace holter_engine {

RecordingFrames::RecordingFrames(const std::string& path, int channels)
    : m_file(path, std::ios::binary), m_channels(std::max(channels, 1))
{
    m_open = m_file.is_open();
    if (!m_open)
        return;
    m_file.seekg(0, std::ios::end);
    const std::streamoff bytes = m_file.tellg();
    // A trailing partial frame is not counted: with 12 channels a frame is 24 bytes, so 100 bytes
    // are 4 frames. A failed tellg gives -1 and so no frames.
    m_frames = bytes > 0 ? static_cast<int64_t>(bytes) / (2 * m_channels) : 0;
}

namespace {
// Frames the read-ahead block holds (a minute at 128 Hz; 192 KiB at twelve channels).
constexpr int64_t kRecordingFramesAhead = 8192;
}  // namespace

int64_t RecordingFrames::ReadFromFile(int64_t from, int64_t to, int16_t* target)
{
    // A read that ran into the end of the file leaves the stream failed, and the seek would then
    // fail too.
    m_file.clear();
    m_file.seekg(static_cast<std::streamoff>(from * m_channels * 2), std::ios::beg);
    m_file.read(reinterpret_cast<char*>(target), static_cast<std::streamsize>((to - from) * m_channels * 2));
    return m_file.gcount() / (2 * m_channels);
}

int64_t RecordingFrames::Read(int64_t first, int64_t frames, std::vector<int16_t>& out)
{
    frames = std::max<int64_t>(frames, 0);
    out.assign(static_cast<size_t>(frames * m_channels), 0);
    if (!m_open || frames == 0)
        return 0;
    const int64_t from = std::max<int64_t>(first, 0);
    const int64_t to = std::min(first + frames, m_frames);
    if (from >= to)
        return 0;
    // A window starting before the recording keeps its leading zeros: first = -10 with 50 frames
    // reads file frames 0 to 40 into out from frame 10 on.
    int16_t* target = out.data() + (from - first) * m_channels;
    const bool forwards = m_lastFrom >= 0 && from >= m_lastFrom && from - m_lastFrom < kRecordingFramesAhead;
    m_lastFrom = from;
    const bool held = from >= m_aheadFirst && to <= m_aheadFirst + m_aheadFrames;
    int64_t got = 0;
    // Windows over 2048 frames bypass the block, as do jumps it does not cover; a backward window
    // still inside the block is served from it.
    if (to - from > kRecordingFramesAhead / 4 || (!forwards && !held)) {
        got = ReadFromFile(from, to, target);
    } else {
        if (!held) {
            const int64_t end = std::min(from + kRecordingFramesAhead, m_frames);
            m_ahead.resize(static_cast<size_t>(kRecordingFramesAhead * m_channels));
            m_aheadFirst = from;
            m_aheadFrames = ReadFromFile(from, end, m_ahead.data());
        }
        // If the block itself came up short, it may end before this window does, or even before it
        // starts, hence the lower bound of 0.
        got = std::clamp<int64_t>(m_aheadFirst + m_aheadFrames - from, 0, to - from);
        std::copy_n(m_ahead.data() + (from - m_aheadFirst) * m_channels, got * m_channels, target);
    }
    // A short read leaves the rest of the window zero (the partial frame included).
    std::fill(out.begin() + (from - first + got) * m_channels, out.end(), int16_t{0});
    return got;
}

int64_t RecordingFrames::ReadChannel(int64_t first, int64_t frames, int channel, std::vector<int16_t>& out)
{
    const int64_t got = Read(first, frames, m_scratch);
    frames = std::max<int64_t>(frames, 0);
    out.assign(static_cast<size_t>(frames), 0);
    if (channel < 0 || channel >= m_channels)
        return got;
    for (int64_t i = 0; i < frames; ++i)
        out[static_cast<size_t>(i)] = m_scratch[static_cast<size_t>(i * m_channels + channel)];
    return got;
}

}  // namespace holter_engine
