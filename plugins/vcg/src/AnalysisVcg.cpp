/*
 * Measures the loops that three signal channels draw in three planes: largest vectors, quadrant
 * areas, width to height and sense of rotation. A plane number picks two channels, and Points
 * turns a run of samples into the points that the area, ratio and rotation methods work on, while
 * GetMaxVectors reads the channels itself. Ranges are half open: begin is measured, end is not.
 * The signal is read in place through signal_ and not changed, so results follow fiducials moved
 * between two calls.
 */
#include <VelmoraVcgEx/AnalysisVcg.h>

#include <VelmoraVcgEx/VecEcgSignal.h>

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kAnalysisVcgPi = 3.141592653589793;
constexpr double kAnalysisVcgTwoPi = 6.283185307179586;
// Largest distance from the origin, in grid units, at which loop areas are measured.
constexpr int kAnalysisVcgMaxGrid = 1024;

}  // namespace

// Channel drawn horizontally in a plane: planes 0 and 1 share channel 0, and plane 2 uses channel
// 2. An unknown plane gives -1 here and in GetPlaneAxisY alike, which is why Points tests one of
// the two.
int CAnalysisVcg::GetPlaneAxisX(int plane)
{
    switch (plane) {
    case 0: return 0;
    case 1: return 0;
    case 2: return 2;
    default: return -1;
    }
}

int CAnalysisVcg::GetPlaneAxisY(int plane)
{
    switch (plane) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 1;
    default: return -1;
    }
}

// Loops 0 to 2 run between their own two fiducials, and loop 3 from the P onset to the T offset.
// The signal is read without a test for null, so one must be set before the call.
std::pair<int, int> CAnalysisVcg::GetLoopRange(int loop) const
{
    const int32_t* f = signal_->m_nFiducials;
    switch (loop) {
    case 0: return {f[kVcgPOnset], f[kVcgPOffset]};
    case 1: return {f[kVcgQrsOnset], f[kVcgQrsOffset]};
    case 2: return {f[kVcgTOnset], f[kVcgTOffset]};
    case 3: return {f[kVcgPOnset], f[kVcgTOffset]};
    default: return {0, signal_->m_nSamples - 1};
    }
}

// n samples span n - 1 intervals, hence the divisor and the minimum of two samples. Whole
// milliseconds are preferred: 10000 ms over 5001 samples gives 2. With 1000 ms over 2001 samples
// the integer quotient is 0, so the fraction 0.5 is returned.
double CAnalysisVcg::GetMsPerSample() const
{
    if (signal_ == nullptr || signal_->m_nSamples < 2) return 0.0;
    const int whole = signal_->m_nDurationMs / (signal_->m_nSamples - 1);
    // Above 1000 Hz the whole milliseconds are 0, and every duration would read 0.
    if (whole == 0) return static_cast<double>(signal_->m_nDurationMs) / (signal_->m_nSamples - 1);
    return whole;
}

int CAnalysisVcg::GetDurationMs(int begin, int end) const
{
    // The product is cut, not rounded: five samples of 0.5 ms read as 2 ms.
    return static_cast<int>(GetMsPerSample() * (end - begin));
}

// Clips the range to the samples and pairs the plane's two channels, one point per sample in time
// order. No signal, an unknown plane or an empty range gives an empty vector, which the callers
// treat as nothing to measure.
std::vector<QPoint> CAnalysisVcg::Points(int plane, int begin, int end) const
{
    std::vector<QPoint> points;
    const int hc = GetPlaneAxisX(plane);
    const int vc = GetPlaneAxisY(plane);
    if (signal_ == nullptr || hc < 0 || !signal_->HasSamples()) return points;
    begin = std::max(begin, 0);
    end = std::min(end, signal_->m_nSamples);
    if (begin >= end) return points;
    points.reserve(static_cast<std::size_t>(end - begin));
    for (int i = begin; i < end; ++i)
        points.emplace_back(signal_->Sample(hc, i), signal_->Sample(vc, i));
    return points;
}

// Finds the longest vector from the origin in each of the three planes, so out must have room for
// three. False means out was left untouched; a signal without samples gives true with zeroed
// vectors.
bool CAnalysisVcg::GetMaxVectors(VcgVector* out, int begin, int end) const
{
    if (signal_ == nullptr || out == nullptr || begin >= end) return false;
    const double scale = signal_->UnitsPerMv();
    for (int p = 0; p < 3; ++p)
        out[p] = VcgVector{};
    if (!signal_->HasSamples()) return true;
    begin = std::max(begin, 0);
    end = std::min(end, signal_->m_nSamples);
    for (int i = begin; i < end; ++i) {
        for (int p = 0; p < 3; ++p) {
            const double h = signal_->Sample(GetPlaneAxisX(p), i);
            const double v = signal_->Sample(GetPlaneAxisY(p), i);
            const double amplitude = std::sqrt(h * h + v * v) / scale;
            // A sample must beat the best so far by 0.0001, so near ties keep the earlier one. As
            // the search starts from 0, the amplitude is also above 0 by the time it divides
            // below.
            if (out[p].amplitude - amplitude <= -0.0001) {
                // The arc cosine gives 0 to 180 degrees and the sign of v picks the half plane.
                // With h = 30, v = -40 and scale 100 the amplitude is 0.5, the cosine 0.6 and the
                // angle about -53.1. The clamp keeps rounding from pushing the cosine outside the
                // range acos accepts.
                double angle = std::acos(std::clamp((h / scale) / amplitude, -1.0, 1.0)) * 180.0 / kAnalysisVcgPi;
                if (v < 0) angle = -angle;
                out[p] = VcgVector{amplitude, angle};
            }
        }
    }
    return true;
}

// Fills out[0] to out[3] with the loop's area in each quadrant, in square millivolts. The zeros
// stay when there are fewer than three points, which enclose nothing.
void CAnalysisVcg::GetQuadrantAreas(double* out, int plane, int begin, int end) const
{
    for (int q = 0; q < 4; ++q)
        out[q] = 0.0;
    const std::vector<QPoint> points = Points(plane, begin, end);
    if (points.size() < 3 || signal_ == nullptr) return;
    const double scale = signal_->UnitsPerMv();
    const VcgRect box = GetBoundingRect(points);
    // The quadrant boxes reach past the loop on every side, wherever it lies, so that each part
    // of it falls in exactly one of them.
    int reach = std::max({std::abs(box.left), std::abs(box.right), std::abs(box.top), std::abs(box.bottom)}) + 1;
    // The region is built row by row; a loop spanning tens of thousands of units (spikes,
    // saturated samples) would take millions of rows. Such a loop is measured on a coarser grid
    // about the origin, so the axes stay where they are.
    double shrink = 1.0;
    QList<QPoint> corners(points.begin(), points.end());
    if (reach > kAnalysisVcgMaxGrid) {
        // With reach 4096 the factor is 0.25, and the area is later divided by 0.25 * 0.25 to undo
        // it. Rounding can put a corner on 1024 itself, so the boxes then reach one further.
        shrink = static_cast<double>(kAnalysisVcgMaxGrid) / reach;
        for (QPoint& c : corners)
            c = QPoint(qRound(c.x() * shrink), qRound(c.y() * shrink));
        reach = kAnalysisVcgMaxGrid + 1;
    }
    // Winding fill counts an inner part that the loop circles twice in the same direction;
    // odd-even fill would leave it out.
    const QRegion loop(QPolygon(corners), Qt::WindingFill);
    const QRect quadrants[4] = {
        QRect(0, 0, reach, reach),            // I: horizontal >= 0, vertical >= 0
        QRect(-reach, 0, reach, reach),       // II
        QRect(-reach, -reach, reach, reach),  // III
        QRect(0, -reach, reach, reach),       // IV
    };
    for (int q = 0; q < 4; ++q) {
        const QRegion part = loop.intersected(quadrants[q]);
        if (!part.isEmpty()) out[q] = GetRegionArea(part) / (shrink * shrink) / scale / scale;
    }
}

// The rectangles of a QRegion do not overlap, so their areas simply add up. The product is taken
// in double to keep large rectangles from overflowing int.
double CAnalysisVcg::GetRegionArea(const QRegion& region)
{
    double area = 0.0;
    for (const QRect& r : region)
        area += static_cast<double>(r.width()) * r.height();
    return area;
}

// Right and bottom are the largest coordinates themselves, not one past them, and top is the
// smallest y. An empty list gives a default VcgRect.
VcgRect CAnalysisVcg::GetBoundingRect(const std::vector<QPoint>& points)
{
    VcgRect r;
    if (points.empty()) return r;
    r.left = r.right = points[0].x();
    r.top = r.bottom = points[0].y();
    for (const QPoint& p : points) {
        r.left = std::min(r.left, p.x());
        r.right = std::max(r.right, p.x());
        r.top = std::min(r.top, p.y());
        r.bottom = std::max(r.bottom, p.y());
    }
    return r;
}

double CAnalysisVcg::GetAspectRatio(int plane, int begin, int end) const
{
    const std::vector<QPoint> points = Points(plane, begin, end);
    if (points.empty()) return 0.0;
    const VcgRect r = GetBoundingRect(points);
    // A loop without height has no ratio and gives 0, which also covers a single point.
    if (r.bottom == r.top) return 0.0;
    return static_cast<double>(r.right - r.left) / static_cast<double>(r.bottom - r.top);
}

int CAnalysisVcg::GetRotation(int plane, int begin, int end) const
{
    // The sense is turned round: 0 from GetTurnSense becomes 1. Its answer for too few or
    // collinear points is 1, so those read as 0 here.
    return GetTurnSense(Points(plane, begin, end)) == 0 ? 1 : 0;
}

bool CAnalysisVcg::IsCollinear(QPoint p0, QPoint p1, QPoint p2)
{
    // In 64 bits: record values are 16-bit, so the products never wrap.
    const int64_t a = static_cast<int64_t>(p2.y() - p0.y()) * (p1.x() - p0.x());
    // Equal cross products mean one line: (0,0), (2,1), (4,2) gives 4 and 4. Two coinciding points
    // count as collinear too.
    const int64_t b = static_cast<int64_t>(p1.y() - p0.y()) * (p2.x() - p0.x());
    return a == b;
}

// Direction from a to b in radians, from 0 up to 2 pi; coinciding points give 0. The arc sine
// covers the right half, and a step to the left is mirrored: (-1,-1) gives -pi/4, then -3pi/4, and
// the added turn makes it 5pi/4.
double CAnalysisVcg::GetDirectionAngle(QPoint a, QPoint b)
{
    const double dh = b.x() - a.x();
    const double dv = b.y() - a.y();
    const double length = std::sqrt(dv * dv + dh * dh);
    double s = length > 0.0 ? std::asin(std::clamp(dv / length, -1.0, 1.0)) : 0.0;
    if (dh < 0) s = (s >= 0 ? kAnalysisVcgPi : -kAnalysisVcgPi) - s;
    while (s < 0)
        s += kAnalysisVcgTwoPi;
    return s;
}

int CAnalysisVcg::IsRightTurn(QPoint p0, QPoint p1, QPoint p2)
{
    // The change of direction is brought into 0 to 2 pi, and half a turn or more gives 1. Going
    // (0,0), (1,0), (1,1) changes by pi/2 and gives 0; ending at (1,-1) changes by 3pi/2 and gives
    // 1. The tolerance keeps rounding from turning a straight step into a full turn.
    double d = GetDirectionAngle(p1, p2) - GetDirectionAngle(p0, p1);
    if (d < -1e-8) d += kAnalysisVcgTwoPi;
    return d - kAnalysisVcgPi > -1e-8 ? 1 : 0;
}

// Judges the sense from three points far apart, as neighbouring samples would mostly show noise.
// It tries the extreme points first, then the last extremes found, then the last samples, and
// gives 1 when no try finds a bend.
int CAnalysisVcg::GetTurnSense(const std::vector<QPoint>& p)
{
    const std::size_t n = p.size();
    if (n < 3) return 1;
    if (n == 3) return IsCollinear(p[0], p[1], p[2]) ? 1 : IsRightTurn(p[0], p[1], p[2]);

    struct Entry {
        std::size_t index;
        QPoint point;
    };
    const VcgRect box = GetBoundingRect(p);
    // Extreme lists in the order leftmost, top, rightmost, bottom; points are tested against
    // them in the order left, right, top, bottom.
    std::vector<Entry> lists[4];
    std::vector<std::size_t> order;
    constexpr int kTestOrder[4] = {0, 2, 1, 3};
    for (std::size_t i = 0; i < n; ++i) {
        const QPoint q = p[i];
        for (int list : kTestOrder) {
            const bool extreme = (list == 0 && q.x() == box.left) || (list == 2 && q.x() == box.right) ||
                                 (list == 1 && q.y() == box.top) || (list == 3 && q.y() == box.bottom);
            if (!extreme) continue;
            const bool held =
                std::any_of(lists[list].begin(), lists[list].end(), [&](const Entry& e) { return e.point == q; });
            // A repeated point may still enter the next list it is extreme for. The break below
            // puts a sample into one list at most, so order holds rising indices without repeats.
            if (held) continue;
            lists[list].push_back({i, q});
            order.push_back(i);
            break;
        }
    }
    std::vector<Entry> candidates;
    for (const auto& list : lists) {
        if (!list.empty() && candidates.size() < 3) candidates.push_back(list.front());
    }
    if (candidates.size() == 3) {
        // The lists are ordered by side, but the turn depends on time, so the three points go back
        // into sample order first.
        std::sort(candidates.begin(), candidates.end(),
                  [](const Entry& a, const Entry& b) { return a.index < b.index; });
        if (!IsCollinear(candidates[0].point, candidates[1].point, candidates[2].point)) {
            return IsRightTurn(candidates[0].point, candidates[1].point, candidates[2].point);
        }
    }
    if (order.size() > 2) {
        const QPoint c = p[order[order.size() - 1]];
        const QPoint b = p[order[order.size() - 2]];
        // The last two extremes stay fixed while the third moves back in time. For the square
        // (0,0), (2,0), (2,2), (0,2) the top and bottom lists stay empty, so this step decides:
        // (2,0), (2,2), (0,2) turns by pi/2 and gives 0.
        for (std::size_t k = order.size() - 2; k-- > 0;) {
            const QPoint a = p[order[k]];
            if (!IsCollinear(a, b, c)) return IsRightTurn(a, b, c);
        }
    }
    const QPoint c = p[n - 1];
    const QPoint b = p[n - 2];
    for (std::size_t k = n - 2; k-- > 0;) {
        if (!IsCollinear(p[k], b, c)) return IsRightTurn(p[k], b, c);
    }
    return 1;
}

// Rounds to n decimals, with n at 0 or above: 1.26 with n = 1 becomes 12.6, then 13.1, is cut to
// 13 and returns 1.3.
double RoundTo(double x, int n)
{
    const double p = static_cast<double>(static_cast<long long>(std::pow(10.0, n)));
    return std::trunc(x * p + 0.5) / p;
}
