#include "LeadVotes.h"

#include <QrsCore.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace leadpick {

static_assert(kMaxRate == qrs::kLeadChoiceMaxRate);

namespace {

// The chooser's detector; its state carries over between leads and windows (it restarts on a
// rate change and after eight seconds without a beat).
qrs::RWaveStream& Stream()
{
    static qrs::RWaveStream s{qrs::kLeadChoiceVariant, qrs::kLeadChoiceMaxRate};
    return s;
}

// trunc(100000 x cv) held within int range (a near-zero mean can make cv huge).
int ScoreOf(float cv)
{
    const double value = 100000.0 * static_cast<double>(cv);
    if (!(value > 0.0)) return 0;
    return value >= 1.0e9 ? 1000000000 : static_cast<int>(value);
}

}  // namespace

int WindowRPass(const int16_t* data, std::size_t frames, int stride, int rate, std::vector<int>& heights,
                int& heartRate)
{
    heights.clear();
    heartRate = 0;
    const std::size_t capacity = frames / 20 + 1;
    qrs::RWaveStream& stream = Stream();
    QRSINFO info{};
    const std::size_t priming = std::min(frames, static_cast<std::size_t>(8) * static_cast<std::size_t>(rate));
    for (std::size_t j = 0; j < priming; ++j) stream.Step(data[j * stride], rate, &info);
    int count = 0;
    for (std::size_t j = 0; j < frames; ++j) {
        // Only a normal step reports a beat (the (re)initialising call leaves the flag as it was).
        if (!stream.Step(data[j * stride], rate, &info) || info.beatDetected <= 0) continue;
        if (heights.size() < capacity) heights.push_back(stream.candidate());
        if (static_cast<int64_t>(j) - info.detectionDelay > 0 && static_cast<std::size_t>(count) < capacity) ++count;
    }
    heartRate = info.heartRate;
    return count;
}

LeadStats StatsOf(std::vector<int>& heights, int count, int heartRate)
{
    LeadStats s;
    count = std::clamp(count, 0, static_cast<int>(heights.size()));
    std::sort(heights.begin(), heights.begin() + count);
    const int trim = static_cast<int>(0.05 * count);
    const int m = count - 2 * trim;
    if (m <= 0) return s;
    float sum = 0.0f;
    float squares = 0.0f;
    for (int k = trim; k < trim + m; ++k) {
        const float h = static_cast<float>(heights[static_cast<std::size_t>(k)]);
        sum += h;
        squares += h * h;
    }
    s.mean = sum / static_cast<float>(m);
    // Rounding can make the single-precision variance slightly negative for equal heights.
    const float variance = squares / static_cast<float>(m) - s.mean * s.mean;
    s.sd = variance > 0.0f ? std::sqrt(variance) : 0.0f;
    s.cv = s.mean > 0.0f ? s.sd / s.mean : 0.0f;
    s.heartRate = heartRate;
    return s;
}

int Vote(const LeadStats* stats, int channels, LeadTable& table, int32_t* out)
{
    const int group = channels >= 5 ? 5 : 2;

    int rates[kMaxLeads];
    for (int i = 0; i < channels; ++i) rates[i] = stats[i].heartRate;
    std::sort(rates, rates + channels);
    const int median = rates[channels / 2 - 1] > 0 ? rates[channels / 2 - 1] : rates[1];

    // Qualifying leads, tallest first (equal heights keep the lower index first).
    int ranked[kMaxLeads];
    int qualifying = 0;
    for (int i = 0; i < channels; ++i) {
        if (channels <= 5 || std::abs(median - stats[i].heartRate) <= 3) ranked[qualifying++] = i;
    }
    if (qualifying < group) {
        out[0] = channels - 2;
        out[1] = channels - 1;
        return -1;
    }
    std::stable_sort(ranked, ranked + qualifying, [&](int a, int b) {
        return static_cast<int>(stats[a].mean) > static_cast<int>(stats[b].mean);
    });
    for (int k = 0; k < group; ++k) {
        const int lead = ranked[k];
        const int score = ScoreOf(stats[lead].cv);
        table.score[lead] = table.score[lead] == 0 ? score : (table.score[lead] + score) / 2;
        ++table.votes[lead];
        table.scoreCopy[lead] = table.score[lead];
    }

    // The most-voted leads (equal votes: the higher index first), steadiest first.
    int order[kMaxLeads];
    for (int i = 0; i < kMaxLeads; ++i) order[i] = i;
    std::sort(order, order + kMaxLeads, [&](int a, int b) {
        return table.votes[a] * 100 + a > table.votes[b] * 100 + b;
    });
    int scores[kMaxLeads];
    for (int k = 0; k < group; ++k) scores[k] = table.score[order[k]];
    std::sort(scores, scores + group);

    // Each output takes the highest lead whose score is the wanted one; two equal scores give two
    // different leads rather than the same lead twice.
    int taken = -1;
    for (int which = 0; which < 2; ++which) {
        for (int lead = channels - 1; lead >= 0; --lead) {
            if (table.scoreCopy[lead] == scores[which] && lead != taken) {
                out[which] = lead;
                taken = lead;
                break;
            }
        }
    }
    return 1;
}

}  // namespace leadpick
