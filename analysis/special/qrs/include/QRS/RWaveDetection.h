// The whole-record R-wave pass: a variant of the streaming QRS detector driven over lead II of an
// ECGRECORD. A static library: every library that links it gets its own detector (one pass per
// library at a time).
#pragma once

#include <QRS/CalHeartrate.h>

#include <EcgRecord.h>

class RWaveDetection {
public:
    virtual ~RWaveDetection() = default;
    // One sample of the stream; fills `info` (not on the call that (re)initialises). Returns 0.
    // Rates below 100 Hz or above 1099 Hz answer with zeros.
    int Step(int sample, int sampleRate, QRSINFO* info);
};

// R positions (frame indices, ascending, each above 0) of lead II of `record`: the first eight
// seconds are fed once to learn, then the whole lead. At most `capacity` positions are stored;
// `*count` receives their number.
void DetectRPositions(const ECGRECORD& record, int* positions, int capacity, int* count);
// The same, and the mean RR interval in milliseconds (0 with fewer than two positions).
void DetectRPositions(const ECGRECORD& record, int* positions, int capacity, int* count, int& meanRR);
