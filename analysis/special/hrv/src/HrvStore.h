// The library-wide storage of HrvCalc: every working array and the result record of the last
// analysis, fixed in size and zero when the library loads. One analysis runs at a time.
#pragma once

#include <HrvCalc/Hrvana.h>

#include <array>
#include <cstdint>

namespace hrvcalc {

inline constexpr int kMax = CHrvana::kMaxIntervals;  // intervals, grid points and knots
inline constexpr int kFft = 2048;                     // points of every spectrum's transform
inline constexpr int kHalf = kFft / 2;                // last point of the one-sided spectra (2 Hz)
inline constexpr int kArOrder = 16;

struct Store {
    HRV_parameter result{};  // assembled here, copied out whole at the end of each analysis

    // Series of the pipeline.
    std::array<float, kMax> hr{};      // 60000 / RR, beats/min
    std::array<float, kMax> rr{};      // RR as float, ms
    std::array<float, kMax> times{};   // beat times (s), later the even grid of n points
    std::array<float, kMax> grid{};    // the even grid of m points (s)
    std::array<float, kMax> resRR{};   // spline values on the grid, later brought back to n points
    std::array<float, kMax> resHR{};
    std::array<float, kMax> detRR{};   // the detrended series on the grid
    std::array<float, kMax> detHR{};
    std::array<float, kMax> work{};    // successive differences, Poincare axes, fluctuation profile

    // Spline: second derivatives and the two sweep arrays of the tridiagonal solve.
    std::array<float, kMax> splineM{}, splineU{}, splineV{};
    // Orthogonal polynomials of the least-squares fit at the abscissas.
    std::array<float, kMax> poly0{}, poly1{}, poly2{};
    // Banded factorisation of the smoothness-priors matrix.
    std::array<double, kMax> bandD{}, bandL1{}, bandL2{}, bandZ{};

    // Spectra.
    std::array<float, kFft> re{}, im{}, window{}, sum{};
    std::array<float, kHalf + 1> freq{}, onesided{};
    std::array<float, kMax> burgF{}, burgB{};

    // Recurrence line lengths (count per length) and correlation-sum counts.
    std::array<int32_t, kMax + 1> lineCounts{};
    std::array<int64_t, 100> pairCounts{};

    // The series of the last full analysis, which the keep flag refers to.
    std::array<int16_t, kMax> lastFull{};
    int lastFullCount = 0;
};

Store& store();

// Quarter b of the Welch segment length for a grid of m >= 4 points: 4b is the largest of
// 1024, 512, ..., 4 that does not exceed m.
int WelchQuarter(int m);

}  // namespace hrvcalc
