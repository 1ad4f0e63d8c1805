// T-wave alternans of one lead over about three minutes by the modified moving average: the
// beats are aligned to QRS and T templates, the even and the odd beats of consecutive normal
// pairs each update a running average, and the alternans is the largest difference of the two
// averages within the T window.
#pragma once

#include <VelmoraZip/Export.h>

#include <cstddef>
#include <cstdint>

inline constexpr int kTwaMaxBeats = 600;
inline constexpr int kTwaMinBeats = 120;
inline constexpr int kTwaMaxRate = 1280;
inline constexpr int32_t kTwaMaxSamples = 230400;  // 180 s at 1280 Hz
inline constexpr int kTwaMaxEpisodes = 12;
inline constexpr int kTwaRow = 1280;                // samples of one stored average
inline constexpr int kTwaMaxPairs = 60;

// Result states of out_twa_res::Status.
enum ETwaStatus : int16_t {
    kTwaValid = 0,
    kTwaBadInput = 1,
    kTwaTooFewBeats = 2,       // too few beats kept, or no samples
    kTwaVentricular = 3,       // more than 10 % ventricular beats among the beats taken
    kTwaPairBookkeeping = 4,   // the beats flagged as used are not two per accepted pair
    kTwaInconsistent = 5,      // inconsistent result, unusable templates or no work memory
};

struct TwaInput {
    int16_t SampleRate = 0;           // Hz, 1..1280
    const int16_t* Samples = nullptr; // the lead; element 0 at the R position of beat 0
    const int16_t* BeatType = nullptr;// per beat: 0 normal, 1 ventricular, other values other types
    const int16_t* BeatAux = nullptr; // per beat; must be present, not used
    int32_t SampleCount = 0;          // samples from beat 0's R position, at most 230400
    int32_t BeatCount = 0;            // 120..600
    const int32_t* RPos = nullptr;    // R positions, ascending, in the caller's numbering
};

struct out_twa_res {
    int16_t Status;
    int16_t Reserved0;
    int16_t BeatTotal;     // beats taken
    int16_t Episodes;      // stored averaged-beat pairs, at most 12
    int16_t FirstPair;     // beat index of the first accepted pair
    int16_t LastBeat;      // beat index where processing stopped
    int16_t Pairs;         // accepted pairs, at most 60
    int16_t TWindow;       // samples
    int16_t AltMaxCopy;
    int16_t AltMaxIndex;   // position within the T window of the largest difference
    int16_t AltMax;        // ADC units
    int16_t AltMin;        // smallest difference within the T window at that pair
    int16_t AltMean;
    int16_t AltSD;
    int16_t Noise;
    int16_t Reserved1;
    int32_t TPeakMax;
    int32_t TPeakMin;
    int16_t EvenExtreme;   // dominant extremum of the first stored even average
    int16_t OddMinimum;    // minimum of the first stored odd average
    int16_t* EvenLen;      // [12]
    int16_t* OddLen;       // [12]
    int16_t* EvenWave;     // [12 x 1280]
    int16_t* OddWave;      // [12 x 1280]
    int16_t* TPeak;        // [600] per beat
    int16_t* BeatFlag;     // [600] per beat: 1 used in an accepted pair
    int32_t* QrsStart;     // [600] per beat: start of its aligned QRS window
    int32_t* TEnd;         // [600] per beat: end of its T window
    int32_t* TPeakPos;     // [600] per beat
};

// Extremum of x[0..n-1]: mode 0 the minimum (last occurrence), mode 1 the dominant extremum.
// Writes nothing when n < 20, x is null or the mode is neither; value and index may be null.
VELMORAZIP_C_EXPORT void CalExtremam(const int16_t* x, int n, int16_t mode, int16_t* value, int* index);

// Fills the scalar fields and the caller's nine arrays of `out`; the verdict is out->Status.
VELMORAZIP_C_EXPORT void TWAProcInterface(const TwaInput* in, out_twa_res* out);
