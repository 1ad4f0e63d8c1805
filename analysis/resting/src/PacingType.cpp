// Pacing type from the pacemaker pulses and the QRS positions: every spike is paired with the
// QRS it belongs to, every beat is classed by the spikes in front of it, and the mix of classes
// gives the type (0 none, 1 atrial, 2 ventricular, 3 dual chamber, 4 demand, 5 failure).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "BeatAnalysis.h"
#include "RestState.h"
#include "Stages.h"

namespace ecginterp {
namespace {

constexpr int kMergeEntries = 300;
constexpr int kTriplets = 200;

// Drops the elements within the first and the last second and moves the rest to the front.
int Trim(uint16_t* list, int count, int length, int rate)
{
    int first = -1, last = -1;
    for (int k = 0; k < count; ++k) {
        if (first < 0 && list[k] > rate) {
            first = k;
        }
        if (list[k] < length - rate) {
            last = k;
        }
    }
    if (first < 0) {
        first = 0;
    }
    if (last < 0) {
        last = count - 1;
    }
    if (last < first) {
        return 0;
    }
    const int kept = last - first + 1;
    std::memmove(list, list + first, sizeof(uint16_t) * kept);
    return kept;
}

// Inserts an empty cell at row k of one column; the later cells move down by one.
void InsertEmpty(uint16_t (*table)[2], int column, int k)
{
    for (int j = kMergeEntries - 1; j > k; --j) {
        table[j][column] = table[j - 1][column];
    }
    table[k][column] = 0;
}

}  // namespace

int MergeSpikesAndBeats(int qrsCount, int spikeCount, uint16_t* spikes, uint16_t* qrs, int length, int rate,
                        uint16_t (*triplets)[3])
{
    spikeCount = Trim(spikes, std::clamp(spikeCount, 0, kMergeEntries), length, rate);
    qrsCount = Trim(qrs, std::clamp(qrsCount, 0, kMergeEntries / 2), length, rate);

    uint16_t table[kMergeEntries][2] = {};  // {spike, QRS}
    for (int k = 0; k < spikeCount; ++k) {
        table[k][0] = spikes[k];
    }
    for (int j = 0; j < qrsCount; ++j) {
        table[2 * j][1] = qrs[j];
        table[2 * j + 1][1] = qrs[j];
    }

    const double apart = 0.35 * rate;
    int entries = 0;
    const int scanLimit = std::min(spikeCount + 2 * qrsCount - 2, kMergeEntries);
    for (int k = 0; k < scanLimit; ++k) {
        const int spike = table[k][0];
        const int beat = table[k][1];
        if (spike == 0 && beat == 0) {
            break;
        }
        if (spike != 0 && beat != 0 && std::abs(spike - beat) > apart) {
            InsertEmpty(table, spike <= beat ? 1 : 0, k);
        }
        entries = k + 1;
    }

    int count = 0;
    const double atrialGap = 0.1 * rate;
    for (int k = 0; k < entries && count < kTriplets;) {
        uint16_t* t = triplets[count++];
        t[0] = t[1] = t[2] = 0;
        if (k + 1 < entries && table[k + 1][1] == table[k][1]) {
            t[2] = table[k][1];
            const int a = table[k][0], b = table[k + 1][0];
            if (a != 0 && b != 0) {
                t[0] = static_cast<uint16_t>(a);
                t[1] = static_cast<uint16_t>(b);
            } else if (a != 0 || b != 0) {
                const int spike = a != 0 ? a : b;
                (t[2] - spike > atrialGap ? t[0] : t[1]) = static_cast<uint16_t>(spike);
            }
            k += 2;
        } else {
            t[2] = table[k][1];
            const int spike = table[k][0];
            if (spike != 0) {
                (t[2] - spike >= atrialGap ? t[0] : t[1]) = static_cast<uint16_t>(spike);
            }
            k += 1;
        }
    }
    return count;
}

int ClassifyPacingOf(int spikeCount, uint16_t* spikes, uint16_t* qrs, int qrsCount, int length, int rate)
{
    if (spikeCount <= 0) {
        return 0;
    }
    static uint16_t triplets[kTriplets][3];
    const int n = MergeSpikesAndBeats(qrsCount, spikeCount, spikes, qrs, length, rate, triplets);
    if (n == 0) {
        return 5;
    }
    int lost = 0, dual = 0, atrial = 0, ventricular = 0, unpaced = 0;
    for (int k = 0; k < n; ++k) {
        const uint16_t* t = triplets[k];
        if (t[2] == 0) {
            ++lost;
        } else if (t[0] != 0 && t[1] != 0) {
            ++dual;
        } else if (t[0] != 0) {
            ++atrial;
        } else if (t[1] != 0) {
            ++ventricular;
        } else {
            ++unpaced;
        }
    }
    if (lost == n) {
        return 5;
    }
    if (unpaced == n) {
        return 0;
    }
    const int m = n - lost - 1;
    if (dual >= m) {
        return 3;
    }
    if (atrial >= m) {
        return 1;
    }
    if (ventricular >= m) {
        return 2;
    }
    return 4;
}

int ClassifyPacing()
{
    RestState& s = State();
    // Working copies: the merge compacts both lists in place.
    uint16_t spikes[kMaxPulses];
    uint16_t qrs[kQrsSlots];
    const int spikeCount = std::min(s.pulseCount, kMaxPulses);
    for (int k = 0; k < spikeCount; ++k) {
        spikes[k] = static_cast<uint16_t>(s.pulses[k]);
    }
    const int qrsCount = std::min(s.qrsCount, kQrsSlots - 1);
    for (int k = 0; k < qrsCount; ++k) {
        qrs[k] = s.qrsList[k + 1];
    }
    return ClassifyPacingOf(spikeCount, spikes, qrs, qrsCount, s.settings.windowSamples, s.settings.rate);
}

}  // namespace ecginterp
