// Vector measures of one VCG loop in one plane: largest, instantaneous and span vectors, the
// QRS-T angle, the share of the loop area in each quadrant, and the largest spatial magnitude.
// Samples are in µV; a = first lead of the plane (horizontal axis), b = second lead (vertical).
#pragma once

#include <cstdint>

namespace vcg {

// Magnitude (µV) and angle (whole degrees, -180 .. 180, from the positive first-lead axis
// towards the positive second-lead axis).
struct PlaneVector {
    int16_t magnitude = 0;
    int16_t angle = 0;
};

// trunc(sqrt(a² + b²)), held at 32767.
int16_t Magnitude(int a, int b);
// acos(a / length) in degrees + 0.5, negated when b < 0, truncated; 0 when length < 1e-7.
int16_t Angle(int a, int b, double length);
// The vector (a, b) with its truncated magnitude as the length of its angle (largest vectors).
PlaneVector VectorOf(int a, int b);
// The vector (a, b) whose angle takes the untruncated length (instantaneous and span vectors).
PlaneVector ExactAngleVector(int a, int b);

// The first sample of [start, end) with the largest magnitude; zero for an empty range.
PlaneVector MaxVector(const int16_t* a, const int16_t* b, int start, int end);
// The vector from sample `start` to sample `end`; its angle uses the untruncated length.
PlaneVector SpanVector(const int16_t* a, const int16_t* b, int start, int end);
// Angle of the T maximum minus that of the QRS maximum, brought into -180 .. 180.
int16_t AngleBetween(int tAngle, int qrsAngle);

// Shares (percent, summing to 100) of the loop area [start, end) in the quadrants 1 .. 4
// (1: x >= 0, y >= 0; 2: x < 0, y >= 0; 3: x < 0, y < 0; 4: x >= 0, y < 0). All 0 when the loop
// encloses no area.
void QuadrantShares(const int16_t* a, const int16_t* b, int start, int end, int16_t shares[4]);
// The shares of four quadrant areas (absolute values taken): each rounded to a whole percent,
// and the first largest share takes up what the rounding left over. All 0 when the total is 0.
void SharesOfAreas(const double area[4], int16_t shares[4]);

// Largest trunc(sqrt(x² + y² + z²)) over the samples first .. last (inclusive), held at 32767;
// 0 for an empty range.
int16_t SpatialMax(const int16_t* x, const int16_t* y, const int16_t* z, int first, int last);

}  // namespace vcg
