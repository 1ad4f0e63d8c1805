/*
 * Turns lead samples into 16-bit magnitudes, whole-degree angles and area percentages. Angle holds
 * the shared angle rule; VectorOf and ExactAngleVector differ only in the length they hand it, and
 * MaxVector and SpanVector each end in one of them. QuadrantShares cuts the loop's steps at the
 * axes, sums signed areas and passes them to SharesOfAreas. No state is kept between calls.
 */
#include "VectorMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vcg {
namespace {

constexpr double kVectorMeasuresPi = 3.14159265;

int16_t VectorMeasuresHoldInt16(double v)
{
    // The clamp must come before the cast, since converting an out-of-range double to int16_t is
    // undefined.
    return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

int Quadrant(int x, int y)
{
    if (y >= 0) return x >= 0 ? 1 : 2;
    return x < 0 ? 3 : 4;
}

// Trapezoid under the step from (xa, ya) to (xb, yb).
double Trapezoid(double xa, double ya, double xb, double yb) { return (xa - xb) * (ya + yb) * 0.5; }

}  // namespace

int16_t Magnitude(int a, int b)
{
    return VectorMeasuresHoldInt16(std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b));
}

int16_t Angle(int a, int b, double length)
{
    if (std::fabs(length) < 1e-7) return 0;
    const double cosine = std::clamp(a / length, -1.0, 1.0);
    // The half degree is added before the sign, so both signs round alike: (-30, -40) with length
    // 50 gives 126.87 + 0.5, negated to -127.37 and truncated to -127.
    double degrees = std::acos(cosine) * 180.0 / kVectorMeasuresPi + 0.5;
    if (b < 0) degrees = -degrees;
    return static_cast<int16_t>(std::trunc(degrees));
}

PlaneVector VectorOf(int a, int b)
{
    // The angle takes the truncated length before it is held to 16 bits.
    const double length = std::trunc(std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b));
    // (1, 1) has the truncated length 1 and gets angle 0 here, where ExactAngleVector gives 45.
    return {VectorMeasuresHoldInt16(length), Angle(a, b, length)};
}

PlaneVector MaxVector(const int16_t* a, const int16_t* b, int start, int end)
{
    if (end <= start) return {};
    int best = start;
    int16_t bestMagnitude = Magnitude(a[start], b[start]);
    for (int i = start + 1; i < end; ++i) {
        const int16_t m = Magnitude(a[i], b[i]);
        if (m > bestMagnitude) {
            bestMagnitude = m;
            best = i;
        }
    }
    return VectorOf(a[best], b[best]);
}

PlaneVector ExactAngleVector(int a, int b)
{
    const double length = std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b);
    return {VectorMeasuresHoldInt16(length), Angle(a, b, length)};
}

PlaneVector SpanVector(const int16_t* a, const int16_t* b, int start, int end)
{
    // Reads a[end] and b[end], so end must be a valid index, unlike the exclusive end of
    // MaxVector.
    return ExactAngleVector(a[end] - a[start], b[end] - b[start]);
}

int16_t AngleBetween(int tAngle, int qrsAngle)
{
    // One turn of correction is enough only while both angles lie in -180 .. 180: 170 - (-170) =
    // 340 becomes -20.
    int angle = tAngle - qrsAngle;
    if (angle > 180) angle -= 360;
    if (angle < -180) angle += 360;
    return static_cast<int16_t>(angle);
}

void QuadrantShares(const int16_t* a, const int16_t* b, int start, int end, int16_t shares[4])
{
    double area[4] = {0, 0, 0, 0};
    // Only consecutive samples are joined; the last one is not connected back to the first.
    for (int i = start; i + 1 < end; ++i) {
        const int xa = a[i], ya = b[i], xb = a[i + 1], yb = b[i + 1];
        const int qa = Quadrant(xa, ya);
        const int qb = Quadrant(xb, yb);
        double& areaA = area[qa - 1];
        double& areaB = area[qb - 1];
        if (qa == qb) {
            areaA += Trapezoid(xa, ya, xb, yb);
        } else if (qa + qb == 5) {
            // {1, 4} or {2, 3}: the step crosses the x axis (the two y differ in sign).
            const double xc = std::trunc(xa - ya * static_cast<double>(xb - xa) / (yb - ya));
            // (10, 20) to (30, -20) is cut at xc = 20, adding -100 to quadrant 1 and +100 to
            // quadrant 4.
            areaA += Trapezoid(xa, ya, xc, 0);
            areaB += Trapezoid(xc, 0, xb, yb);
        } else if (qa + qb == 3 || qa + qb == 7) {
            // {1, 2} or {3, 4}: the step crosses the y axis (the two x differ in sign).
            const double yc = std::trunc(ya - xa * static_cast<double>(yb - ya) / (xb - xa));
            areaA += Trapezoid(xa, ya, 0, yc);
            areaB += Trapezoid(0, yc, xb, yb);
        } else {
            // {1, 3} or {2, 4}: a diagonal jump through the origin.
            areaA += Trapezoid(xa, ya, 0, 0);
            // Both legs meet at the origin, so a third quadrant the straight step may pass through
            // gets nothing.
            areaB += Trapezoid(0, 0, xb, yb);
        }
    }
    SharesOfAreas(area, shares);
}

void SharesOfAreas(const double area[4], int16_t shares[4])
{
    double absolute[4];
    double total = 0;
    for (int q = 0; q < 4; ++q) {
        absolute[q] = std::fabs(area[q]);
        total += absolute[q];
    }
    if (!(total > 0)) {
        std::fill(shares, shares + 4, int16_t{0});
        return;
    }
    int sum = 0;
    int largest = 0;
    for (int q = 0; q < 4; ++q) {
        const int hundredths = static_cast<int>(std::trunc(absolute[q] * 10000 / total));
        shares[q] = static_cast<int16_t>((hundredths + 50) / 100);
        sum += shares[q];
        if (shares[q] > shares[largest]) largest = q;
    }
    // The correction can be negative: areas 12.5, 12.5, 12.5 and 62.5 round to 13, 13, 13 and 63,
    // which sum to 102, so the last drops to 61.
    shares[largest] = static_cast<int16_t>(shares[largest] + (100 - sum));
}

int16_t SpatialMax(const int16_t* x, const int16_t* y, const int16_t* z, int first, int last)
{
    int16_t best = 0;
    for (int i = first; i <= last; ++i) {
        // Summed in double because three squared 16-bit samples can reach about 3.2e9, beyond a
        // 32-bit int.
        const double squares = static_cast<double>(x[i]) * x[i] + static_cast<double>(y[i]) * y[i] +
                               static_cast<double>(z[i]) * z[i];
        best = std::max(best, VectorMeasuresHoldInt16(std::sqrt(squares)));
    }
    return best;
}

}  // namespace vcg
