// Pacing classification: spikes are paired with beats (each beat offers two slots), the pairs
// are grouped into per-beat records, and the records are written as entries.
#include <VelmoraZip/Pacing.h>

#include "Refuse.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace {

struct Pair {
    int32_t beat;   // 0: no beat
    int32_t spike;  // 0: no spike
};

struct Record {
    int32_t beat = 0;
    int32_t atrial = 0;
    int32_t ventricular = 0;
};

struct Windows {
    float before;       // samples a spike may precede its beat
    float after;        // samples a spike may follow its beat
    float ventricular;  // a single spike closer than this before its beat is ventricular
};

// Spikes against beat slots, in order. Spikes left after the last beat's window are spikes
// without a beat (the pairing never reads past the spike array).
std::vector<Pair> PairSpikes(const PaceClassInput& in, const Windows& w)
{
    const int64_t slots = static_cast<int64_t>(2) * std::max(in.BeatCount, 0);
    std::vector<Pair> pairs;
    pairs.reserve(static_cast<std::size_t>(slots) + static_cast<std::size_t>(in.PaceCount) + 1);
    int i = 0;
    int64_t s = 0;
    while (i < in.PaceCount && s < slots) {
        const int32_t b = in.BeatPos[s / 2];
        const int32_t p = in.PacePos[i];
        if (b - static_cast<double>(w.before) <= p && p <= b + static_cast<double>(w.after)) {
            pairs.push_back({b, p});
            ++s;
            ++i;
        } else if (p < b - static_cast<double>(w.before)) {
            pairs.push_back({0, p});
            ++i;
        } else {
            pairs.push_back({b, 0});
            ++s;
        }
    }
    for (; s < slots; ++s)
        pairs.push_back({in.BeatPos[s / 2], 0});
    for (; i < in.PaceCount; ++i)
        pairs.push_back({0, in.PacePos[i]});
    return pairs;
}

void AddSpike(Record& r, int32_t spike, const Windows& w)
{
    if (spike == 0)
        return;
    if (r.beat - static_cast<double>(spike) < w.ventricular)
        r.ventricular = spike;
    else
        r.atrial = spike;
}

std::vector<Record> GroupByBeat(const std::vector<Pair>& pairs, const Windows& w)
{
    std::vector<Record> records;
    records.reserve(pairs.size());
    std::size_t j = 0;
    while (j < pairs.size()) {
        const Pair& a = pairs[j];
        if (j + 1 < pairs.size() && pairs[j + 1].beat == a.beat) {
            const Pair& b = pairs[j + 1];
            if (a.beat == 0) {
                records.push_back({0, a.spike, 0});
                records.push_back({0, b.spike, 0});
            } else if (a.spike != 0 && b.spike != 0) {
                records.push_back({a.beat, a.spike, b.spike});
            } else {
                Record r{a.beat, 0, 0};
                AddSpike(r, a.spike != 0 ? a.spike : b.spike, w);
                records.push_back(r);
            }
            j += 2;
        } else {
            Record r{a.beat, 0, 0};
            AddSpike(r, a.spike, w);
            records.push_back(r);
            ++j;
        }
    }
    return records;
}

// A spike without a beat names the beat that follows it: that of the next record holding a beat
// (two spikes before one beat both name it), 0 when none follows.
std::vector<int32_t> FollowingBeats(const std::vector<Record>& records)
{
    std::vector<int32_t> following(records.size(), 0);
    int32_t next = 0;
    for (std::size_t k = records.size(); k-- > 0;) {
        following[k] = next;
        if (records[k].beat != 0)
            next = records[k].beat;
    }
    return following;
}

void WriteEntries(const std::vector<Record>& records, PaceClassItem* out, int capacity)
{
    const std::vector<int32_t> following = FollowingBeats(records);
    int written = 0;
    const auto put = [&](int32_t kind, int32_t beat, int32_t atrial, int32_t ventricular) {
        if (written < capacity)
            out[written++] = {kind, beat, atrial, ventricular};
    };
    for (std::size_t k = 0; k < records.size() && written < capacity; ++k) {
        const Record& r = records[k];
        if (r.beat == 0) {
            if (r.atrial != 0)
                put(kPaceSpikeWithoutBeat, following[k], r.atrial, 0);
            if (r.ventricular != 0)
                put(kPaceSpikeWithoutBeat, following[k], 0, r.ventricular);
        } else if (r.atrial != 0 && r.ventricular != 0) {
            put(kPaceDual, r.beat, r.atrial, 0);
            put(kPaceDual, r.beat, 0, r.ventricular);
        } else if (r.atrial != 0) {
            put(kPaceAtrial, r.beat, r.atrial, 0);
        } else if (r.ventricular != 0) {
            put(kPaceVentricular, r.beat, 0, r.ventricular);
        }
    }
}

}  // namespace

extern "C" int HPaceClass(PaceClassItem* out, const PaceClassInput* input)
{
    if (input == nullptr || input->PaceCount < 1)
        return kPaceDone;
    if (out == nullptr || input->PacePos == nullptr || (input->BeatCount > 0 && input->BeatPos == nullptr))
        return velmora::Refuse("HPaceClass", kPaceDone, "the entries, the spikes or the beats are null");
    std::memset(out, 0, sizeof(PaceClassItem) * static_cast<std::size_t>(input->PaceCount));
    const float rate = static_cast<float>(input->SampleRate);
    const Windows w{0.4f * rate, 0.15f * rate, 0.155f * rate};
    try {
        WriteEntries(GroupByBeat(PairSpikes(*input, w), w), out, input->PaceCount);
    } catch (const std::exception&) {
        std::memset(out, 0, sizeof(PaceClassItem) * static_cast<std::size_t>(input->PaceCount));
        velmora::Refuse("HPaceClass", kPaceDone, "out of memory");
    }
    return kPaceDone;
}
