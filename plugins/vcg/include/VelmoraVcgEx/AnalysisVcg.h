// The numbers of a vectorcardiogram from the three vector channels of a CVecEcgSignal: loop
// ranges and durations, maximum vectors per plane, quadrant areas, length-to-width ratio and the
// sense of rotation. Nothing is cached: each call reads the signal's current fiducials.
#pragma once

#include <VelmoraVcgEx/VelmoraVcgExExport.h>

#include <QPoint>
#include <QRect>
#include <QRegion>

#include <utility>
#include <vector>

class CVecEcgSignal;

// A maximum vector: amplitude in mV and angle in degrees (-180 to 180, positive toward positive
// vertical values).
struct VcgVector {
    double amplitude = 0.0;
    double angle = 0.0;
};

// Rectangle of points: minimum and maximum horizontal (left, right) and vertical (top, bottom).
struct VcgRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class VELMORAVCGEX_EXPORT CAnalysisVcg {
public:
    explicit CAnalysisVcg(const CVecEcgSignal* signal) : signal_(signal) {}
    virtual ~CAnalysisVcg() = default;

    // Channel of a plane's axis (planes 0 frontal X-Y, 1 horizontal X-Z, 2 right sagittal Z-Y);
    // -1 for any other plane.
    static int GetPlaneAxisX(int plane);
    static int GetPlaneAxisY(int plane);

    // [begin, end) of loop 0 P, 1 QRS, 2 T, 3 whole beat; 0 .. samples - 1 for any other.
    std::pair<int, int> GetLoopRange(int loop) const;
    // Milliseconds between samples: duration / (samples - 1) in whole ms, or the exact quotient
    // where the whole one is 0 (rates above 1000 Hz); 0 for fewer than two samples.
    double GetMsPerSample() const;
    int GetDurationMs(int begin, int end) const;
    // Maximum vector of each plane over [begin, end) into out[0..2]; false, out untouched, for a
    // null signal or an empty range. A later sample must exceed the kept one by 0.0001 mV.
    bool GetMaxVectors(VcgVector* out, int begin, int end) const;
    // Loop area of the plane's quadrants I to IV in mV² into out[0..3].
    void GetQuadrantAreas(double* out, int plane, int begin, int end) const;
    // Width / height of the range's points, 0 when they have no height.
    double GetAspectRatio(int plane, int begin, int end) const;
    // 1 when the loop runs counter-clockwise with the vertical axis upward, else 0 (also for a
    // degenerate range).
    int GetRotation(int plane, int begin, int end) const;

    static VcgRect GetBoundingRect(const std::vector<QPoint>& points);
    static int GetTurnSense(const std::vector<QPoint>& points);
    static int IsRightTurn(QPoint p0, QPoint p1, QPoint p2);
    static bool IsCollinear(QPoint p0, QPoint p1, QPoint p2);
    static double GetDirectionAngle(QPoint a, QPoint b);
    static double GetRegionArea(const QRegion& region);

private:
    // The plane's points of [begin, end), the range cut to the channels.
    std::vector<QPoint> Points(int plane, int begin, int end) const;

    const CVecEcgSignal* signal_;
};

// x rounded to n decimals, halves away from zero for positive values and toward zero for
// negative ones (-1.25 gives -1.2, 1.25 gives 1.3).
VELMORAVCGEX_EXPORT double RoundTo(double x, int n);
