// The steps of one analysis window of the lead chooser: the R pass over one lead, the peak-height
// statistics and the vote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace leadpick {

inline constexpr int kMaxLeads = 12;
// Above this rate the detector's high-pass filter no longer fits its delay line.
inline constexpr int kMaxRate = 1091;

// Statistics of one lead in one window. A lead without heights left after trimming has mean 0
// and heart rate 0, which keeps it out of the tallest group and of the rate median's upper half.
struct LeadStats {
    float mean = 0.0f;
    float sd = 0.0f;
    float cv = 0.0f;
    int heartRate = 0;
};

// Votes and steadiness scores of leads 0..11 over the windows of one call.
struct LeadTable {
    int votes[kMaxLeads] = {};
    int score[kMaxLeads] = {};
    int scoreCopy[kMaxLeads] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
};

// Runs the chooser's detector over `frames` samples of one lead (every `stride`-th value of
// `data`): first over up to eight seconds to learn, then over all of them. The heights of the
// peaks of the confirmed beats go to `heights` (at most frames / 20 + 1); returns the number of
// R positions found after frame 0; the heart rate at the last sample goes to `heartRate`.
int WindowRPass(const int16_t* data, std::size_t frames, int stride, int rate, std::vector<int>& heights,
                int& heartRate);

// Sorts the first `count` heights, drops trunc(0.05 x count) at each end, and gives the mean,
// standard deviation and coefficient of variation of the rest with `heartRate`.
LeadStats StatsOf(std::vector<int>& heights, int count, int heartRate);

// The window's vote over the statistics of leads 0..channels-1 (2..12). Returns 1 and writes the
// steadiest two of the most-voted leads to out[0] and out[1] (an output without a matching lead
// keeps its value); returns -1 and writes (channels - 2, channels - 1) when too few leads qualify.
int Vote(const LeadStats* stats, int channels, LeadTable& table, int32_t* out);

}  // namespace leadpick
