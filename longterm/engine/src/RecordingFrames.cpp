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
    m_frames = bytes > 0 ? static_cast<int64_t>(bytes) / (2 * m_channels) : 0;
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
    m_file.clear();
    m_file.seekg(static_cast<std::streamoff>(from * m_channels * 2), std::ios::beg);
    char* target = reinterpret_cast<char*>(out.data() + (from - first) * m_channels);
    m_file.read(target, static_cast<std::streamsize>((to - from) * m_channels * 2));
    const int64_t got = m_file.gcount() / (2 * m_channels);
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
