// The runners' recording reader: every window, whatever the order the windows come in, holds
// exactly the file's frames, zeros outside the file, and tells how many frames came from it.
#include "RecordingFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFramesChannels = 3;

// A recording of `frames` frames whose every sample is different, plus `extraBytes` bytes of
// an unfinished frame.
struct FramesFile {
    // Writes the samples and keeps them in memory, so a test can compare what a reader returns
    // with what went into the file.
    FramesFile(const std::string& name, int64_t frames, int extraBytes)
        : path(fs::temp_directory_path() / name)
    {
        samples.resize(static_cast<size_t>(frames * kFramesChannels));
        // The values run from -32760 to 32760 and so fit 16 bits. They repeat only after 65521
        // samples, so a window read from a slightly wrong place does not match.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(static_cast<int64_t>(i) * 7919 % 65521 - 32760);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        // At most 4 bytes are available here, fewer than the 6 of a whole frame, so the tail never
        // counts as a frame.
        out.write("\x11\x22\x33\x44", extraBytes);
    }
    ~FramesFile() { fs::remove(path); }

    int64_t Frames() const { return static_cast<int64_t>(samples.size()) / kFramesChannels; }
    // The window as the file holds it: zeros outside its whole frames.
    std::vector<int16_t> Expected(int64_t first, int64_t frames) const
    {
        std::vector<int16_t> out(static_cast<size_t>(frames * kFramesChannels), 0);
        // Works frame by frame straight from memory, without blocks or a kept position, so it
        // shares no logic with the reader it checks.
        for (int64_t f = 0; f < frames; ++f)
            if (first + f >= 0 && first + f < Frames())
                for (int c = 0; c < kFramesChannels; ++c)
                    out[static_cast<size_t>(f * kFramesChannels + c)] =
                        samples[static_cast<size_t>((first + f) * kFramesChannels + c)];
        return out;
    }
    int64_t ExpectedCount(int64_t first, int64_t frames) const
    {
        // The overlap of the window with the file. For first -5 and 30010 frames of a 30000-frame
        // file it is 30000 - 0 = 30000; a window wholly outside gives a negative difference, which
        // becomes 0.
        return std::max<int64_t>(0, std::min(first + frames, Frames()) - std::max<int64_t>(first, 0));
    }

    fs::path path;
    std::vector<int16_t> samples;
};

// A stretch of frames to read. The start may be negative or past the end, and the length may be 0.
struct FramesWindow {
    int64_t first;
    int64_t frames;
};

// A step smaller than the width gives overlapping windows. The limit applies to the starts, so the
// last window can reach beyond it.
std::vector<FramesWindow> FramesForwardWalk(int64_t from, int64_t to, int64_t step, int64_t width)
{
    std::vector<FramesWindow> w;
    for (int64_t f = from; f < to; f += step)
        w.push_back({f, width});
    return w;
}

TEST(RecordingFrames, EveryWindowHoldsTheFilesFramesInAnyOrder)
{
    // 30,000 frames and an unfinished frame: several read-ahead blocks and a ragged end.
    const FramesFile file("recording-frames-walks.dat", 30000, 4);
    std::vector<FramesWindow> backwards = FramesForwardWalk(-200, 30300, 97, 128);
    std::reverse(backwards.begin(), backwards.end());
    std::vector<FramesWindow> random;
    // The fixed seed gives the same windows in each run, so a failure can be repeated. Starts
    // range from -500 to 30499 and lengths from 0 to 699.
    std::mt19937 pick(11);
    for (int i = 0; i < 2000; ++i)
        random.push_back({static_cast<int64_t>(pick() % 31000) - 500, static_cast<int64_t>(pick() % 700)});
    std::vector<FramesWindow> mixed = FramesForwardWalk(0, 20000, 128, 128);
    // A large window and a jump back in the middle of a forward walk, then the walk goes on.
    mixed.insert(mixed.begin() + 40, FramesWindow{1000, 5000});
    // These two go in between the walk's windows at 11264 and 11392: a jump back to 300, then one
    // to 29990, where just 10 of 400 frames exist. The walk then has to go on correctly from
    // 11392.
    mixed.insert(mixed.begin() + 90, FramesWindow{300, 128});
    mixed.insert(mixed.begin() + 91, FramesWindow{29990, 400});
    struct Walk {
        const char* name;
        std::vector<FramesWindow> windows;
    } walks[] = {
        {"beats one after the other, past both ends", FramesForwardWalk(-300, 30400, 128, 128)},
        {"overlapping beats of another width", FramesForwardWalk(0, 30000, 61, 257)},
        {"short windows a frame apart", FramesForwardWalk(-10, 30010, 1, 3)},
        {"beats backwards", backwards},
        {"random windows", random},
        {"forward walk with a large window and jumps", mixed},
        {"windows as long as the file", {{0, 30000}, {0, 30001}, {-5, 30010}, {8000, 400}, {8100, 400}}},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        // One reader serves a whole walk, so whatever it keeps from one window is put to the test
        // by the next; a new walk starts with a fresh reader.
        holter_engine::RecordingFrames frames(file.path.string(), kFramesChannels);
        ASSERT_TRUE(frames.IsOpen());
        EXPECT_EQ(frames.FrameCount(), file.Frames());
        // Starts with the wrong size and contents, and is reused from window to window: Read has
        // to resize it and overwrite old samples, also where the file has none.
        std::vector<int16_t> out{1, 2, 3};
        for (const FramesWindow& w : walk.windows) {
            const int64_t got = frames.Read(w.first, w.frames, out);
            ASSERT_EQ(got, file.ExpectedCount(w.first, w.frames)) << w.first << " + " << w.frames;
            ASSERT_EQ(out, file.Expected(w.first, w.frames)) << w.first << " + " << w.frames;
        }
    }
}

TEST(RecordingFrames, AChannelOfAWindowAndAMissingFile)
{
    const FramesFile file("recording-frames-channel.dat", 9000, 0);
    holter_engine::RecordingFrames frames(file.path.string(), kFramesChannels);
    std::vector<int16_t> out;
    for (int64_t first = -64; first < 9100; first += 128) {
        const std::vector<int16_t> whole = file.Expected(first, 128);
        // Goes one past the last channel. Channel 3 does not exist and must read as zeros, yet the
        // count is still that of the window's frames in the file.
        for (int channel = 0; channel < kFramesChannels + 1; ++channel) {
            ASSERT_EQ(frames.ReadChannel(first, 128, channel, out), file.ExpectedCount(first, 128));
            ASSERT_EQ(out.size(), 128u);
            for (size_t f = 0; f < 128; ++f)
                ASSERT_EQ(out[f], channel < kFramesChannels ? whole[f * kFramesChannels + channel] : 0)
                    << first << " channel " << channel;
        }
    }
    holter_engine::RecordingFrames missing((fs::temp_directory_path() / "no-such-recording.dat").string(), 2);
    EXPECT_FALSE(missing.IsOpen());
    // Without a file the buffer is still sized and zeroed, here to 10 frames of 2 channels, so the
    // 128 samples left from the loop are gone.
    EXPECT_EQ(missing.Read(0, 10, out), 0);
    EXPECT_EQ(out, std::vector<int16_t>(20, 0));
}

}  // namespace
