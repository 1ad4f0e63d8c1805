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
    // Reads frames [from, to) of the file into target; the number of whole frames read.
    int64_t ReadFromFile(int64_t from, int64_t to, int16_t* target);

    std::ifstream m_file;
    int m_channels;
    int64_t m_frames = 0;
    bool m_open = false;
    std::vector<int16_t> m_scratch;
    // Runners walk the recording forwards in small windows (a beat's second, one after the
    // other): a window after the previous one is served from a block of frames read ahead, so
    // a day's beats cost a read per block instead of a seek and a read per beat. Other
    // windows are read from the file as they come.
    std::vector<int16_t> m_ahead;
    int64_t m_aheadFirst = 0;   // frame of m_ahead's first frame
    int64_t m_aheadFrames = 0;  // whole frames m_ahead holds
    int64_t m_lastFrom = -1;    // first file frame of the previous window, -1 none
};

}  // namespace holter_engine
