// The arithmetic of the T-wave alternans page and frame both painters share: which result fields
// the page reads, the value lines, the trend points and the marks of the strip.
#pragma once

#include <HolterReport/DataManager.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterEngine/HolterDataManager.h>

#include <HolterContainers.h>
#include <HolterResults.h>
#include <TwaParam.h>
#include <VelmoraZip/Alternans.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace report_twa {

// The per-beat arrays hold 600 entries, the averaged beats 1280 samples a pair, at most 12 pairs.
inline constexpr int kBeats = 600;
inline constexpr int kWaveRow = 1280;
inline constexpr int kPairs = 12;
// Beats of the trend.
inline constexpr int kTrendSegments = 120;

// AD units to microvolts of the recording.
inline double MicroVolts(double units, int adGain)
{
    return adGain > 0 ? units * 1000.0 / adGain : 0.0;
}

// The value lines of the result block: the TWA value and, unless compact, the five results (last
// to first in record order) and the trend range; each "name = n uV".
inline std::vector<std::string> ValueLines(const out_twa_res& r, const tagTwaParam& p, int adGain,
                                           const std::vector<std::string>& names)
{
    auto uv = [&](double units) { return static_cast<int>(MicroVolts(units, adGain)); };
    auto line = [](const std::string& name, int value) {
        return FormatTextChecked(0, "%s = %duV", "%s = %duV", {name, value});
    };
    std::vector<std::string> lines{FormatTextChecked(0, "TWA = %duV", "TWA = %duV", {uv(r.AltMaxCopy)})};
    // The five results in record order: position of the largest difference, largest, smallest,
    // mean, standard deviation.
    const int values[5] = {r.AltMaxIndex, r.AltMax, r.AltMin, r.AltMean, r.AltSD};
    lines.push_back(line(names.at(0), uv(values[4])));
    if (p.Brief)
        return lines;
    lines.push_back(line(names.at(1), uv(values[3])));
    lines.push_back(line(names.at(2), uv(values[2])));
    lines.push_back(line(names.at(3), uv(values[1])));
    lines.push_back(line(names.at(4), uv(values[0])));
    lines.push_back(line(names.at(5), static_cast<int>(p.TrendMin * (adGain > 0 ? 1000.0 / adGain : 0.0))));
    lines.push_back(line(names.at(6), static_cast<int>(p.TrendMax * (adGain > 0 ? 1000.0 / adGain : 0.0))));
    return lines;
}

// The trend's y range in microvolts: trend minimum and maximum x 1000 / AD gain, truncated.
struct TrendRange {
    int Min = 0;
    int Max = 0;
    int Span() const { return std::max(Max - Min, 1); }
};

inline TrendRange MakeTrendRange(const tagTwaParam& p, int adGain)
{
    const double m = adGain > 0 ? 1000.0 / adGain : 0.0;
    return TrendRange{static_cast<int>(p.TrendMin * m), static_cast<int>(p.TrendMax * m)};
}

// The trend's points as (segment index, amplitude in AD units): the first beat, then every beat
// from it whose flag is 1 or 1000, at most 120 segments.
inline std::vector<std::pair<int, int>> TrendPoints(const out_twa_res& r)
{
    std::vector<std::pair<int, int>> points;
    if (r.TPeak == nullptr || r.BeatFlag == nullptr)
        return points;
    const int first = std::clamp<int>(r.FirstPair, 0, kBeats - 1);
    const int end = std::clamp<int>(r.BeatTotal, 0, kBeats);
    points.emplace_back(0, r.TPeak[first]);
    for (int i = first; i < end && static_cast<int>(points.size()) <= kTrendSegments; ++i)
        if (r.BeatFlag[i] == 1 || r.BeatFlag[i] == 1000)
            points.emplace_back(static_cast<int>(points.size()), r.TPeak[i]);
    return points;
}

// The averaged beats drawn: one pair with the compact flag, else the stored pairs (at most 12).
inline int AveragePairs(const out_twa_res& r, const tagTwaParam& p)
{
    const int stored = std::clamp<int>(r.Episodes, 0, kPairs);
    return p.Brief ? std::min(1, stored) : stored;
}

// The samples of an averaged beat: its stored count, within the 1280 reserved.
inline int WaveCount(const int16_t* counts, int pair)
{
    return counts != nullptr ? std::clamp<int>(counts[pair], 0, kWaveRow) : 0;
}

// One mark of the strip, at a sample of the strip.
struct StripMark {
    int Kind = 0;    // 1 QRS start (magenta), 2 T end, 3 T peak (green, with its amplitude)
    int Sample = 0;  // index in the strip
    int MicroVolts = 0;
};
struct StripLabel {
    int Sample = 0;  // the labelled beat's R, index in the strip
    int Counter = 0; // A0, B0, A1, B1 ...
};
struct StripMarks {
    std::vector<StripMark> Marks;
    std::vector<StripLabel> Labels;
};

// The marks of a strip of `count` samples from `p.ViewStart` that is `width` pixels wide at `xStep`
// pixels a sample. Entry j of the per-beat arrays is the (j + 1)-th beat after the first beat at
// or after the window start; its offsets count from that first beat. Flagged entries are
// labelled (when their beat lies on the strip); unflagged ones are marked only from the first pair on, when asked, and on normal
// beats. A mark at or past the right edge ends the marking. No beat at or after the window start
// (a window beyond the last beat) gives no marks.
// `beats` are the report's beats from the first at or after the window start on (StripBeats).
inline StripMarks CollectMarks(const out_twa_res& r, const tagTwaParam& p, const std::vector<tagDecResult>& beats,
                               int count, float xStep, float width, int adGain)
{
    StripMarks out;
    if (r.Status != 0 || beats.empty() || r.BeatFlag == nullptr || r.QrsStart == nullptr || r.TEnd == nullptr ||
        r.TPeakPos == nullptr || r.TPeak == nullptr)
        return out;
    const int firstR = beats.front().R;
    const int size = static_cast<int>(beats.size());
    const int offset = firstR - p.ViewStart;
    const int entries = std::clamp<int>(r.LastBeat, 0, kBeats);
    int counter = -1;
    auto inside = [&](int c) { return c >= 0 && c < count; };
    auto beyond = [&](int c) { return static_cast<float>(c) * xStep >= width; };
    for (int a = 0; a < entries; ++a) {
        const int cursor = 1 + a;
        const bool haveBeat = cursor < size;
        const tagDecResult* beat = haveBeat ? &beats[static_cast<size_t>(cursor)] : nullptr;
        const int r0 = haveBeat ? beat->R : 0;
        const bool labelled = r.BeatFlag[a] != 0;
        if (labelled) {
            ++counter;
        } else if (!(a >= r.FirstPair && p.AllNormalBeats && haveBeat && beat->TemplateType == 0)) {
            continue;
        }
        const int c1 = r.QrsStart[a] + offset;
        const int c2 = r.TEnd[a] + offset;
        const int c3 = r.TPeakPos[a] + offset;
        bool stop = false;
        for (const auto& [kind, c] : {std::pair<int, int>{1, c1}, {2, c2}, {3, c3}}) {
            if (!inside(c))
                continue;
            if (beyond(c)) {
                stop = true;
                break;
            }
            out.Marks.push_back(StripMark{kind, c, static_cast<int>(MicroVolts(r.TPeak[a], adGain))});
        }
        if (stop)
            break;
        // A beat off the strip gets no label.
        if (labelled && haveBeat && inside(r0 - p.ViewStart))
            out.Labels.push_back(StripLabel{r0 - p.ViewStart, counter});
    }
    return out;
}

// The beats CollectMarks reads: the report's first beat at or after the window start and the
// beats of the result's entries after it.
inline std::vector<tagDecResult> StripBeats(const out_twa_res& r, const tagTwaParam& p)
{
    std::vector<tagDecResult> beats;
    report_data::Accessor()->GetBeatRecords(p.WindowStart, INT_MAX, std::clamp<int>(r.LastBeat, 0, kBeats) + 1, beats);
    return beats;
}

// The label of labelled beat `counter`: A for even counters, B for odd, then counter / 2.
inline std::string LabelText(int counter)
{
    return std::string(1, counter % 2 == 0 ? 'A' : 'B') + std::to_string(counter / 2);
}

}  // namespace report_twa
