// The arithmetic of the recording reader, kept apart so that it can be checked on its own and
// taken by the older data controller, which reads its own file with the same rules: decimation
// boundaries and the per-column extremes, the screen window's decimation loop, pixel scaling, the
// SAECG lead mix and the template-job split.
#pragma once

#include <HolterRecording/Export.h>

#include <cstdint>
#include <vector>

namespace holter_reader {

// The frame at which point k (1-based) of `points` points over `frames` frames closes: the first
// at ceil(frames / points) - 1, the k-th (k >= 2) at ceil(k x frames / points), the quotient in
// single precision. A frame at or past the boundary closes the point, so the last boundary
// (= frames) is never reached: a window of W points yields W - 1 closed points.
HOLTERRECORDING_EXPORT int64_t DecimationBoundary(int64_t k, int64_t frames, int points);

// v x gain x 10 (single precision) x pixels per mm / AD gain (double), truncated toward zero
// and held to the 16-bit range; a non-finite result (AD gain 0) gives 0.
HOLTERRECORDING_EXPORT int16_t ScaleToPixels(int v, float gain, double pixelsPerMm, int adGain);
// A double truncated toward zero and held to the 16-bit range; 0 when not finite.
HOLTERRECORDING_EXPORT int16_t SaturateToInt16(double value);

// The inverse Dower transform rounded to two decimals, over I, II, V1..V6 (channels 0, 1,
// 6..11 of a twelve-channel recording).
inline constexpr int kSaecgChannels[8] = {0, 1, 6, 7, 8, 9, 10, 11};
inline constexpr float kSaecgX[8] = {0.16f, -0.01f, -0.17f, -0.07f, 0.12f, 0.23f, 0.24f, 0.19f};
inline constexpr float kSaecgY[8] = {-0.23f, 0.89f, 0.06f, -0.02f, -0.11f, -0.02f, 0.04f, 0.05f};
inline constexpr float kSaecgZ[8] = {0.02f, 0.10f, -0.23f, -0.31f, -0.25f, -0.06f, 0.05f, 0.11f};

// One axis of a frame (sample(channel) gives the frame's sample of a channel): the sum over the
// eight leads in table order, in single precision, truncated toward zero.
template <typename Sample>
int MixSaecgAxis(const float (&coefficients)[8], Sample sample)
{
    float sum = 0.0f;
    for (int i = 0; i < 8; ++i)
        sum += coefficients[i] * static_cast<float>(sample(kSaecgChannels[i]));
    return static_cast<int>(sum);
}

// The value drawn for a column from the previous column's extremes (prevMax, prevMin) and this
// column's (curMax, curMin): the peak-keeping rule of the screen waves.
HOLTERRECORDING_EXPORT int16_t OneWavePointSample(int16_t prevMax, int16_t prevMin, int16_t curMax, int16_t curMin);

// The running state of one lead's column decimation: the extremes of the current column (from
// -10000 and 10000) and of the previous one (from 0).
struct ColumnExtremes {
    int16_t max = -10000, min = 10000;
    int16_t prevMax = 0, prevMin = 0;

    void Take(int16_t v)
    {
        if (v > max)
            max = v;
        if (v < min)
            min = v;
    }
    // The column's value (sample units); its extremes become the previous ones.
    int16_t Close()
    {
        const int16_t value = OneWavePointSample(prevMax, prevMin, max, min);
        prevMax = max;
        prevMin = min;
        return value;
    }
    void Reset()
    {
        max = -10000;
        min = 10000;
    }
};

// The frames at which the columns close, one after the other (DecimationBoundary from k = 1).
class ColumnBoundaries {
public:
    ColumnBoundaries(int64_t frames, int points) : m_frames(frames), m_points(points) { Next(); }
    bool Closes(int64_t frame) const { return frame >= m_boundary; }
    void Next() { m_boundary = DecimationBoundary(++m_k, m_frames, m_points); }

private:
    int64_t m_frames;
    int m_points;
    int64_t m_k = 0;
    int64_t m_boundary = 0;
};

inline constexpr int kScreenLeads = 12;  // leads 0..11

// The leads a screen window shows: the listed leads up to the first one outside 0..11, without
// those the caller has no wave for (`waves` waves, indexed by lead).
template <typename Lead>
std::vector<int> ScreenLeads(const std::vector<Lead>& leads, size_t waves)
{
    std::vector<int> shown;
    for (const Lead lead : leads) {
        const int index = static_cast<int>(lead);
        if (index < 0 || index >= kScreenLeads)
            break;
        if (static_cast<size_t>(index) < waves)
            shown.push_back(index);
    }
    return shown;
}

// The screen window's decimation: `read` frames of a window of `frames` frames into `points`
// columns (ColumnBoundaries, so W points give W - 1 columns), per shown lead (0..11). For frame
// j: take(j) prepares it (the reader's filter), beatAt(j) gives the R of a beat on the frame or
// -1, sample(j, lead) the lead's sample; each closed column hands emit(lead, value, beatPos,
// beat) the lead's value in sample units with the column's last beat (beat false, beatPos 0
// when it has none).
template <typename Take, typename BeatAt, typename Sample, typename Emit>
void DecimateScreenWindow(int64_t read, int64_t frames, int points, const std::vector<int>& shown, Take take,
                          BeatAt beatAt, Sample sample, Emit emit)
{
    ColumnExtremes extremes[kScreenLeads];
    ColumnBoundaries boundary(frames, points);
    bool beat = false;
    int beatPos = 0;
    for (int64_t j = 0; j < read; ++j) {
        take(j);
        const int r = beatAt(j);
        if (r >= 0) {
            beat = true;
            beatPos = r;
        }
        const bool closes = boundary.Closes(j);
        for (const int lead : shown) {
            ColumnExtremes& e = extremes[lead];
            e.Take(sample(j, lead));
            if (closes)
                emit(lead, e.Close(), beatPos, beat);
        }
        if (closes) {
            beat = false;
            beatPos = 0;
            boundary.Next();
            for (ColumnExtremes& e : extremes)
                e.Reset();
        }
    }
}

// The one-lead print strip of `frames` frames at `rate`: consecutive groups of rate / 64 frames,
// each point the group's mean (summed in 32 bits, divided toward zero by the frames the group
// has, so a last partial group averages what it has). sample(i) gives frame i's sample,
// point(k, value) receives point k. Returns the points made: none below 64 Hz.
template <typename Sample, typename Point>
int PrintGroupMeans(int64_t frames, int rate, Sample sample, Point point)
{
    const int group = rate / 64;
    if (group < 1)
        return 0;
    int points = 0;
    for (int64_t g = 0; g < frames; g += group) {
        const int64_t end = g + group < frames ? g + group : frames;
        int32_t sum = 0;
        for (int64_t i = g; i < end; ++i)
            sum += sample(i);
        point(points++, static_cast<int16_t>(sum / static_cast<int32_t>(end - g)));
    }
    return points;
}

inline constexpr int kMaxTemplateJobs = 64;
inline constexpr int kSingleJobPositions = 51;  // fewer positions than this make one job

// Splits R positions into jobs: one below 51 positions, else twice `processors` (at most 64);
// ceil(count / jobs) positions per job (single precision), job j taking positions
// j x per .. (j + 1) x per - 1 that exist. jobs[j] is cleared and filled for every job made.
// Returns the number of jobs.
HOLTERRECORDING_EXPORT int SplitTemplateJobs(const std::vector<int>& positions, int processors, std::vector<int> (&jobs)[kMaxTemplateJobs]);

}  // namespace holter_reader
