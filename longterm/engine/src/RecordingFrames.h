// Read-only access to a long-term recording as frames of interleaved int16 samples (one
// sample per channel), for the runners that read the recording themselves. A window may reach
// before the first or past the last frame: those frames read as zeros, the file is never read
// outside its length.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace holter_engine {

class RecordingFrames {
public:
    // Opens the file read-only; IsOpen tells whether that worked. channels < 1 counts as 1.
    RecordingFrames(const std::string& path, int channels);

    bool IsOpen() const { return m_open; }
    int Channels() const { return m_channels; }
    // Whole frames in the file (0 when it cannot be opened).
    int64_t FrameCount() const { return m_frames; }

    // Fills out with `frames` frames from frame `first` (all channels, interleaved); frames
    // outside the file are zeros. Returns the number of frames that came from the file.
    int64_t Read(int64_t first, int64_t frames, std::vector<int16_t>& out);
    // Reads the window like Read, but keeps only channel `channel` (zeros for a channel the
    // recording does not have).
    int64_t ReadChannel(int64_t first, int64_t frames, int channel, std::vector<int16_t>& out);

private:
    std::ifstream m_file;
    int m_channels;
    int64_t m_frames = 0;
    bool m_open = false;
    std::vector<int16_t> m_scratch;
};

}  // namespace holter_engine
