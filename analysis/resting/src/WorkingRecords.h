// Per-lead and per-beat records through which the stages of the resting analysis hand their
// results to each other. Positions are samples of the 1500-sample median-beat window (per-lead
// records) or of the analysed window (beat records); amplitudes in µV (trunc(sample units /
// amplitude scale)); durations in ms where marked, else samples; 9999 = not found.
#pragma once

#include <cstdint>

namespace ecginterp {

struct QrsWave {
    int32_t start;
    int32_t end;
    int32_t durationMs;
    int32_t peak;          // sample units, baseline removed
    int32_t peakPosition;
    int32_t negative;      // 1 negative, 0 positive
};

enum QrsWaveKind : int32_t { kWaveQ = 1, kWaveR = 2, kWaveS = 3 };

struct LEADQRSPAR {
    int32_t baseline;      // sample units
    int32_t qrsOnset;
    int32_t qrsEnd;
    int32_t waveType[10];  // QrsWaveKind of waves 0..waveCount-1
    QrsWave wave[10];
    int32_t waveCount;     // 0..4
    int32_t rPeakTimeMs;
    float qrsArea;         // µV x ms
    int32_t qrsAmplitude;  // max - min, µV
    int32_t qrsDurationMs;
    int32_t rPlusS;        // µV
    int32_t rMinusS;       // µV
};

struct TPhase {
    int32_t start;
    int32_t end;
    int32_t duration;      // left 0 by the analysis
    int32_t amplitude;     // µV
    int32_t amplitudePosition;
};

struct LEADTPAR {
    int32_t baseline;
    int32_t tOnset;
    int32_t tEnd;
    int32_t shapeCode;
    int32_t phaseCount;
    TPhase phase[5];
    int32_t tMaximum;      // µV
    int32_t tMinimum;      // µV
    int32_t reserved;      // left 0
    int32_t tAmplitude;    // µV above the T level
    int32_t stAtJ;         // µV
    int32_t stAtJ16;
    int32_t stAtJ8;
    int32_t tallTFlag;
    int32_t elevationLimit;
    int32_t tLowLimit;
    int32_t stMinimum;
    int32_t stSlope;
};

struct PComponent {
    int32_t start;
    int32_t end;
    int32_t durationMs;
    int32_t peak;          // µV
    int32_t peakPosition;
    int32_t negative;
};

struct LEADPPAR {
    int32_t baseline;
    int32_t pOnset;
    int32_t pEnd;
    int32_t pType;         // 0 none, 1 positive, 2 negative, 3 negative-positive, 4 positive-negative
    int32_t componentCount;
    PComponent component[5];
    int32_t pMaximum;      // µV
    int32_t pMinimum;      // µV
};

struct LEADSTPAR {
    int32_t stAtJ;         // µV
    int32_t stAtJK;        // µV
    int32_t stSlopeAngle;  // degrees
    int32_t pPresent;
    int32_t pMinimum;      // µV
    int32_t pMaximum;      // µV
    int32_t reserved;
    int32_t slopeLevelHalf;
    int32_t slopeLevelFiveEighths;
};

struct BEATSEQPAR {
    int32_t type;          // 1 dominant, else template number + 5
    int32_t atrial;        // 1 for a dominant beat
    int32_t rrBefore;      // samples
    int32_t rrAfter;       // samples
    int32_t qrsOnset;      // analysed window
    int32_t qrsEnd;
    int32_t qrsDuration;   // samples
    int32_t runMark;
    int32_t rhythmMark;
    int32_t prMs;
    int32_t pFound;
    int32_t ownQrsDuration;  // samples, measured on the beat itself (dominant beats: only beside beats of another shape)
    int32_t initialLikeness; // per mille: the first 40 ms of a beat of another shape against the dominant beats'
    int32_t discordance;     // per mille of the measured leads whose T wave opposes the QRS (-1: not measured)
    int32_t shapeLikeness;   // per mille of eight leads whose QRS has the median beat's shape (beats of another shape; -1: not measured)
};

}  // namespace ecginterp
