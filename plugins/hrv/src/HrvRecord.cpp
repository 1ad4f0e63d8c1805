// Beat detection, length check and the analysis run of the HRV plug-in.
#include <VelmoraHRV/HrvRecord.h>

#include <algorithm>
#include <cstring>

namespace {

// Copied with memcpy because a field's offset in the byte record need not suit T's alignment. The
// offset is not checked, so the caller must stay inside the record.
template <typename T>
T Get(const unsigned char* record, int offset)
{
    T value;
    std::memcpy(&value, record + offset, sizeof(T));
    return value;
}

template <typename T>
void Put(unsigned char* record, int offset, T value)
{
    std::memcpy(record + offset, &value, sizeof(T));
}

}  // namespace

HrvAnalysisState& TheHrvState()
{
    static HrvAnalysisState state;
    return state;
}

// Writes the interval series and its count back into the record. The result is the number of beats
// minus two, since the interval between the first two beats is not stored: no beats give -2, two
// give 0, five give 3.
int DetectBeats(unsigned char* record, CalHeartrateFn detect)
{
    using namespace hrvrec;
    const int rate = Get<uint16_t>(record, kSampleRate);
    const int32_t count = Get<int32_t>(record, kSampleCount);
    int n = 0;
    if (rate > 0 && count >= 0 && count <= kMaxSamples && detect) {
        QRSINFO info{};
        // The learning pass covers eight seconds; it reads the zero padding after the recording but
        // never past the record's room for samples.
        const int learn = std::min(8 * rate, kMaxSamples);
        for (int i = 0; i < learn; ++i)
            detect(Get<int16_t>(record, kSamples + 2 * i), rate, &info);
        // Only the last detected position is needed: interval k lies between beats k + 1 and k + 2.
        int64_t beats = 0;
        int64_t previous = 0;
        for (int i = 0; i < count; ++i) {
            detect(Get<int16_t>(record, kSamples + 2 * i), rate, &info);
            if (info.beatDetected != 1) continue;
            const int64_t position = static_cast<int64_t>(i) - static_cast<uint32_t>(info.detectionDelay);
            if (beats >= 2) {
                const int k = static_cast<int>(beats - 2);
                if (k < kRrCapacity) {
                    // Multiplying before dividing keeps the milliseconds: 200 samples at 250 Hz
                    // give 200 * 1000 / 250 = 800.
                    Put<int16_t>(record, kRrSeries + 2 * k, static_cast<int16_t>((position - previous) * 1000 / rate));
                }
            }
            previous = position;
            ++beats;
        }
        // Beats are counted even when the series is full, so kRrCapacity + 1 tells the caller that
        // intervals were dropped.
        n = static_cast<int>(std::min<int64_t>(beats - 2, kRrCapacity + 1));
    } else {
        n = -2;  // no beats
    }
    Put<int16_t>(record, kRrCount, static_cast<int16_t>(std::max(n, -2)));
    return n;
}

// A return of 0 leaves the state as it was, although the record's series and count have already
// been rewritten.
int PrepareRecord(unsigned char* record, HrvAnalysisState* state, CalHeartrateFn detect)
{
    using namespace hrvrec;
    const int n = DetectBeats(record, detect);
    if (n < 1 || n > kMaxIntervals) return 0;
    int64_t total = 0;
    for (int k = 0; k < n; ++k)
        total += Get<int16_t>(record, kRrSeries + 2 * k);
    const int64_t seconds = total / 1000;
    if (seconds < kMinSeconds || seconds > kMaxSeconds) return 0;

    state->rrCount = n;
    std::memcpy(state->rr, record + kRrSeries, sizeof(int16_t) * n);
    const int s = static_cast<int>(seconds);
    // 3725 seconds become 01:02:05.
    state->lengthText = QString::asprintf("%02d:%02d:%02d", s / 3600, s / 60, s % 60);
    // Steps of 1/512, from 0 at index 0 to 0.5 at index 256.
    for (int i = 0; i < 257; ++i)
        state->freqAxis[i] = static_cast<float>(i * 4) / 2048.0f;
    state->poincareCount = n / 2;
    // The pairs do not overlap: five intervals give (0, 1) and (2, 3), and the fifth is left out.
    for (int j = 0; j < n / 2; ++j) {
        state->poincareX[j] = state->rr[2 * j];
        state->poincareY[j] = state->rr[2 * j + 1];
    }
    return 1;
}

void RunAnalysis(CHrvana* calc, HrvAnalysisState* state, int order, bool firstRun)
{
    // Cleared first so that no trend of an earlier run survives; needs the intervals that
    // PrepareRecord stored.
    std::fill(std::begin(state->trend), std::end(state->trend), 0);
    state->trendCount = 0;
    state->detrendOrder = order;
    state->params = calc->Fun_HRV(state->rr, state->rrCount, order, firstRun ? 0 : 1, state->trend, &state->trendCount,
                                  state->welchPsd, state->arPsd, &state->dfa);
    calc->CalcTDHist(state->rr, state->rrCount, &state->hist);
}
