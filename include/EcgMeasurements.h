// Global and per-beat measurements of the resting ECG analysis.
//
// GLOBALPAR is the 260-byte measurement table that the analysis writes, that the stored ECG
// record carries and that the diagnosis result (tagECGResult) holds from its byte 16 on.
// EVERYBEATPAR is one 84-byte per-beat record. Intervals are milliseconds, positions samples of
// the analysed window; 9999 marks a value that was not measured.
#pragma once

#include <QuentaExport.h>

#include <cstddef>
#include <cstdint>

struct GLOBALPAR {
    int16_t Rate;               // +0   heart rate, beats per minute
    int16_t PRInterval;         // +2   ms; 9999 when not measured
    int32_t RRInterval;         // +4   median RR interval, samples
    int16_t PDuration;          // +8   ms (the device adapters store 9999)
    int16_t QRSDuration;        // +10  ms
    int16_t QTInterval;         // +12  ms
    int16_t QTcInterval;        // +14  ms
    uint16_t QrsPositions[59];  // +16  QRS positions in detection order, 0 after the last
    uint8_t Reserved134[82];
    uint16_t QrsCount;          // +216 number of positions at +16 (exported as "Rnumber")
    int16_t PAxes;              // +218 degrees; 9999 when not measured
    int16_t QRSAxes;            // +220 degrees
    int16_t TAxes;              // +222 degrees
    float RV5;                  // +224 R amplitude in V5, mV
    float SV1;                  // +228 S amplitude in V1, mV
    int32_t PWaveDuration;      // +232
    int32_t Fiducials[6];       // +236 P onset, P end, QRS onset, QRS end, T onset, T end
};

static_assert(sizeof(GLOBALPAR) == 260);
static_assert(offsetof(GLOBALPAR, PDuration) == 8);
static_assert(offsetof(GLOBALPAR, QRSDuration) == 10);
static_assert(offsetof(GLOBALPAR, QTcInterval) == 14);
static_assert(offsetof(GLOBALPAR, QrsPositions) == 16);
static_assert(offsetof(GLOBALPAR, QrsCount) == 216);
static_assert(offsetof(GLOBALPAR, PAxes) == 218);
static_assert(offsetof(GLOBALPAR, TAxes) == 222);
static_assert(offsetof(GLOBALPAR, RV5) == 224);
static_assert(offsetof(GLOBALPAR, SV1) == 228);
static_assert(offsetof(GLOBALPAR, PWaveDuration) == 232);
static_assert(offsetof(GLOBALPAR, Fiducials) == 236);

// One detected beat (84 bytes, 21 words). Positions are samples of the analysed window.
struct EVERYBEATPAR {
    int32_t Reserved0[2];
    int32_t RRBefore;     // +8  samples
    int32_t RRAfter;      // +12 samples
    int32_t POnset;       // +16 -9999 when there is no P wave
    int32_t PEnd;         // +20
    int32_t PAxis;        // +24
    int32_t TOnset;       // +28
    int32_t TEnd;         // +32
    int32_t TAxis;        // +36
    int32_t QrsOnset;     // +40
    int32_t QrsEnd;       // +44
    int32_t QrsAxis;      // +48
    int32_t QrsDuration;  // +52 samples
    int32_t Reserved56[7];
};

static_assert(sizeof(EVERYBEATPAR) == 84);
static_assert(offsetof(EVERYBEATPAR, QrsDuration) == 52);

// One interpretation statement: statement code and its value (0, a lead mask or a grade).
struct EcgStatementPair {
    int32_t Code;
    int32_t Value;
};

static_assert(sizeof(EcgStatementPair) == 8);
