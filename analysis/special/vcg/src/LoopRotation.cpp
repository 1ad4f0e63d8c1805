#include "LoopRotation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace vcg {
namespace {

constexpr float kLoopRotationPi = 3.14159265f;
constexpr int kMaxTouches = 30;     // a loop touching itself this often is undetermined
constexpr int kMaxCrossings = 11;   // likewise for proper crossings
constexpr std::size_t kMaxEntries = 8;

float Distance(Point p, Point q)
{
    const int64_t dx = static_cast<int64_t>(p.x) - q.x;
    const int64_t dy = static_cast<int64_t>(p.y) - q.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// (B - A) x (C - A), exact in 64 bits for any 32-bit coordinates of 16-bit origin.
int64_t Cross(Point a, Point b, Point c)
{
    return (static_cast<int64_t>(b.x) - a.x) * (static_cast<int64_t>(c.y) - a.y) -
           (static_cast<int64_t>(b.y) - a.y) * (static_cast<int64_t>(c.x) - a.x);
}

bool InBox(Point a, Point b, Point c)
{
    return c.x >= std::min(a.x, b.x) && c.x <= std::max(a.x, b.x) && c.y >= std::min(a.y, b.y) &&
           c.y <= std::max(a.y, b.y);
}

// Bounding box of a point set; coordinates in double because the meeting point of two nearly
// parallel lines may lie far outside the loop.
struct Box {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool empty = true;
    void Add(double x, double y)
    {
        if (empty) {
            minX = maxX = x;
            minY = maxY = y;
            empty = false;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    void Add(Point p) { Add(p.x, p.y); }
    double Diagonal() const
    {
        const double w = maxX - minX;
        const double h = maxY - minY;
        return std::sqrt(w * w + h * h);
    }
};

// The larger size below 4 times the smaller.
bool Comparable(double s1, double s2) { return (s2 <= s1 && s1 < 4 * s2) || (s1 < s2 && s2 < 4 * s1); }

// Polygon points P[first .. last] (inclusive) into a box.
void AddRange(Box& box, const std::vector<Point>& p, int first, int last)
{
    for (int k = first; k <= last; ++k) box.Add(p[static_cast<std::size_t>(k)]);
}

// Where the lines through AB and CD meet, in single precision as slopes and intercepts, each
// coordinate rounded up after adding 1e-6. A vertical segment takes the other line at its x; a
// segment of length 0 is its own point; when the lines are parallel (only touching segments can
// be) the start C of the second segment, a point of the loop, stands for the meeting point.
struct MeetingPoint {
    double x = 0, y = 0;
};
MeetingPoint LineMeeting(Point a, Point b, Point c, Point d)
{
    if (a == b) return {static_cast<double>(a.x), static_cast<double>(a.y)};
    if (c == d) return {static_cast<double>(c.x), static_cast<double>(c.y)};
    const bool verticalAB = a.x == b.x;
    const bool verticalCD = c.x == d.x;
    if (verticalAB && verticalCD) return {static_cast<double>(c.x), static_cast<double>(c.y)};
    float qx = 0, qy = 0;
    if (verticalAB || verticalCD) {
        const Point& v = verticalAB ? a : c;
        const Point& s0 = verticalAB ? c : a;
        const Point& s1 = verticalAB ? d : b;
        const float k = static_cast<float>(s0.y - s1.y) / static_cast<float>(s0.x - s1.x);
        const float cc = static_cast<float>(s0.y) - static_cast<float>(s0.x) * k;
        qx = static_cast<float>(v.x);
        qy = k * qx + cc;
    } else {
        const float k1 = static_cast<float>(a.y - b.y) / static_cast<float>(a.x - b.x);
        const float c1 = static_cast<float>(a.y) - static_cast<float>(a.x) * k1;
        const float k2 = static_cast<float>(c.y - d.y) / static_cast<float>(c.x - d.x);
        const float c2 = static_cast<float>(c.y) - static_cast<float>(c.x) * k2;
        if (k1 == k2) return {static_cast<double>(c.x), static_cast<double>(c.y)};
        qx = (c2 - c1) / (k1 - k2);
        qy = k1 * qx + c1;
    }
    return {std::ceil(static_cast<double>(qx) + 1e-6), std::ceil(static_cast<double>(qy) + 1e-6)};
}

enum class Extreme { Leftmost, Rightmost, Topmost, Bottommost };

// Bearing of a point at (dx, dy) from the extreme point, in degrees 0 .. 180; it grows as the
// loop turns clockwise (first lead right, second up) away from the extreme point.
float Bearing(Extreme e, int dx, int dy)
{
    // atan(|dy / dx|) in degrees; 90 when dx is 0 (only reached for the top and bottom points).
    const auto alpha = [&] {
        if (dx == 0) return 90.0f;
        return std::atan(std::fabs(static_cast<float>(dy) / static_cast<float>(dx))) * 180.0f / kLoopRotationPi;
    };
    switch (e) {
    case Extreme::Leftmost:
        if (dx == 0) return dy <= 0 ? 180.0f : 0.0f;
        return dy >= 0 ? 90.0f - alpha() : 90.0f + alpha();
    case Extreme::Rightmost:
        if (dx == 0) return dy > 0 ? 180.0f : 0.0f;
        return dy > 0 ? 90.0f + alpha() : 90.0f - alpha();
    case Extreme::Topmost:
        if (dy == 0) return dx > 0 ? 180.0f : 0.0f;
        return dx >= 0 ? alpha() : 180.0f - alpha();
    case Extreme::Bottommost:
        if (dy == 0) return dx >= 0 ? 180.0f : 0.0f;
        return dx <= 0 ? alpha() : 180.0f - alpha();
    }
    return 0.0f;
}

// Share of growing bearing steps seen from the extreme point p[start] (p has at least 3 points).
float ExtremeFraction(const std::vector<Point>& p, int start, Extreme e)
{
    const int c = static_cast<int>(p.size());
    const int s = std::max(1, c / 20);
    // At most 39 points are kept: c / (c / 20) rounded up stays below 40 for every c.
    std::array<float, 40> bearing{};
    int q = 0;
    const Point origin = p[static_cast<std::size_t>(start)];
    for (int t = 0; t < c && q < static_cast<int>(bearing.size()); t += s) {
        const Point pt = p[static_cast<std::size_t>((start + t) % c)];
        bearing[static_cast<std::size_t>(q++)] = t == 0 ? 0.0f : Bearing(e, pt.x - origin.x, pt.y - origin.y);
    }
    // Steps between the bearings of the kept points after the extreme point itself.
    std::array<float, 40> step{};
    int m = q - 2;
    for (int i = 0; i < m; ++i) step[static_cast<std::size_t>(i)] = bearing[static_cast<std::size_t>(i + 2)] - bearing[static_cast<std::size_t>(i + 1)];
    int u = step[0] > 0 ? 1 : 0;
    // Small steps, and slightly larger ones that reverse the previous step, are noise: drop them.
    for (int i = 1; i < m;) {
        const float di = step[static_cast<std::size_t>(i)];
        const float prev = step[static_cast<std::size_t>(i - 1)];
        if (std::fabs(di) < 0.8 || (di * prev < 0 && std::fabs(di) < 1.0)) {
            std::copy(step.begin() + i + 1, step.begin() + m, step.begin() + i);
            --m;
        } else {
            if (di > 0) ++u;
            ++i;
        }
    }
    return static_cast<float>(u) / static_cast<float>(m);
}

// Whether a neighbour of segment i touches or crosses segment j, or segment i a neighbour of j.
bool NeighbourMeets(const std::vector<Point>& p, int segments, int i, int j)
{
    const auto meet = [&](int s, int t) {
        return Meet(p[static_cast<std::size_t>(s)], p[static_cast<std::size_t>(s + 1)], p[static_cast<std::size_t>(t)],
                    p[static_cast<std::size_t>(t + 1)]);
    };
    const int afterI = (i + 1) % segments;
    const int beforeI = (i + segments - 1) % segments;
    const int afterJ = (j + 1) % segments;
    const int beforeJ = (j + segments - 1) % segments;
    if (afterI != j && meet(afterI, j) != 0) return true;
    if (beforeI != j && meet(beforeI, j) != 0) return true;
    if (afterJ != i && meet(i, afterJ) != 0) return true;
    if (beforeJ != i && meet(i, beforeJ) != 0) return true;
    return false;
}

// Two crossings of neighbouring segments (one index 1 apart, the other 1 or 2, cyclically).
bool Near(SegmentPair a, SegmentPair b, int segments)
{
    const int da = std::abs(a.i - b.i);
    const int db = std::abs(a.j - b.j);
    const auto one = [&](int d) { return d == 1 || d == segments - 1; };
    const auto oneOrTwo = [&](int d) { return d == 1 || d == 2 || d == segments - 1 || d == segments - 2; };
    return (one(da) && oneOrTwo(db)) || (one(db) && oneOrTwo(da));
}

int Direction(const std::optional<float>& g)
{
    if (!g) return 0;
    if (*g >= 0.6) return 1;
    if (*g <= 0.4) return -1;
    return 0;
}

}  // namespace

std::vector<Point> SimplifyLoop(const int16_t* a, const int16_t* b, int count)
{
    std::vector<Point> p;
    if (count <= 0) return p;
    p.reserve(static_cast<std::size_t>(count) + 1);
    const auto [minA, maxA] = std::minmax_element(a, a + count);
    const auto [minB, maxB] = std::minmax_element(b, b + count);
    const int64_t rangeA = static_cast<int64_t>(*maxA) - *minA;
    const int64_t rangeB = static_cast<int64_t>(*maxB) - *minB;
    const float d = 0.05f * std::sqrt(static_cast<float>(rangeA * rangeA + rangeB * rangeB));

    p.push_back({a[0], b[0]});
    for (int t = 1; t < count; ++t) {
        const Point q{a[t], b[t]};
        if (Distance(p.back(), q) >= d) p.push_back(q);
    }
    while (p.size() > 1 && Distance(p.back(), p.front()) < d) p.pop_back();
    p.push_back(p.front());

    const float near = 0.7f * d;
    for (std::size_t i = 1; i + 2 < p.size();) {
        if (Distance(p[i - 1], p[i + 1]) < near)
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return p;
}

int Side(Point a, Point b, Point c, Point d)
{
    const int s1 = Sign(Cross(a, b, c));
    const int s2 = Sign(Cross(a, b, d));
    if (s1 * s2 < 0) return 1;
    if (s1 == 0 || s2 == 0) {
        // The box test looks at C first, whichever of the two lies on the line.
        if (InBox(a, b, c)) return 0;
        if (InBox(a, b, d)) return 0;
        return -1;
    }
    return -1;
}

int Meet(Point a, Point b, Point c, Point d)
{
    const int s1 = Side(a, b, c, d);
    const int s2 = Side(c, d, a, b);
    if (s1 == 1 && s2 == 1) return 1;
    if (s1 == 0 || s2 == 0) return -1;
    return 0;
}

CrossingResult AnalyseCrossings(const std::vector<Point>& p)
{
    CrossingResult r;
    const int n = static_cast<int>(p.size());
    const int segments = n - 1;
    if (segments < 4) return r;

    std::array<SegmentPair, kMaxTouches> touches{};
    int touchCount = 0;
    std::vector<SegmentPair> list;
    list.reserve(kMaxEntries);
    SegmentPair pending;
    bool hasPending = false;

    for (int i = 0; i < segments; ++i) {
        for (int j = i + 2; j < segments; ++j) {
            const int m = Meet(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(i + 1)],
                               p[static_cast<std::size_t>(j)], p[static_cast<std::size_t>(j + 1)]);
            if (m == -1) {
                // The first and the last segment share the closing point.
                if (j - i == 1 || j - i == segments - 1) continue;
                touches[static_cast<std::size_t>(touchCount++)] = {i, j};
                if (touchCount == kMaxTouches) {
                    r.result = 9;
                    return r;
                }
                continue;
            }
            if (m != 1) continue;
            if (++r.crossings == kMaxCrossings) {
                r.result = 9;
                return r;
            }
            // A crossing beside which the loop touches or crosses itself again is a small twist.
            if (segments > 8 && NeighbourMeets(p, segments, i, j)) continue;
            const SegmentPair entry{i, j};
            // Two crossings of neighbouring segments cancel each other.
            if (!list.empty() && segments > 10 && !hasPending && Near(list.back(), entry, segments)) {
                list.pop_back();
                pending = entry;
                hasPending = true;
                continue;
            }
            if (segments > 10 && hasPending && Near(pending, entry, segments)) {
                hasPending = false;
                continue;
            }
            if (list.size() == kMaxEntries) {
                r.result = 9;
                return r;
            }
            list.push_back(entry);
        }
    }

    if (list.empty() && touchCount > 0) {
        if (touchCount % 4 == 0) {
            if (touchCount > 8) return r;  // result 0
            list.push_back(touches[0]);
            if (touchCount == 8) list.push_back(touches[4]);
        } else if (touchCount % 2 == 0) {
            list.push_back(touches[0]);
        }
    }

    switch (list.size()) {
    case 0: r.result = 0; break;
    case 1: r.result = LobeTest(p, list[0]); break;
    case 2: r.result = TwoCrossingTest(p, list[0], list[1]); break;
    case 3: {
        const int q = n / 3;
        int spread = 0;
        for (const SegmentPair& e : list) {
            const int span = std::abs(e.j - e.i);
            if (q < span && span < 2 * q) ++spread;
        }
        r.result = spread >= 2 ? 1 : 8;
        break;
    }
    default: r.result = 9; break;
    }
    return r;
}

int LobeTest(const std::vector<Point>& p, SegmentPair e)
{
    const int n = static_cast<int>(p.size());
    const MeetingPoint q = LineMeeting(p[static_cast<std::size_t>(e.i)], p[static_cast<std::size_t>(e.i + 1)],
                                       p[static_cast<std::size_t>(e.j)], p[static_cast<std::size_t>(e.j + 1)]);
    Box lobe1;
    AddRange(lobe1, p, e.i + 1, e.j);
    lobe1.Add(q.x, q.y);
    Box lobe2;
    AddRange(lobe2, p, e.j + 1, n - 1);
    AddRange(lobe2, p, 0, e.i);
    lobe2.Add(q.x, q.y);
    return Comparable(lobe1.Diagonal(), lobe2.Diagonal()) ? 1 : 0;
}

int TwoCrossingTest(const std::vector<Point>& p, SegmentPair first, SegmentPair second)
{
    const SegmentPair order[2][2] = {{first, second}, {second, first}};
    for (const auto& [cut, other] : order) {
        std::vector<Point> partA(p.begin() + cut.i + 1, p.begin() + cut.j + 1);
        std::vector<Point> partB(p.begin() + cut.j + 1, p.end());
        partB.insert(partB.end(), p.begin(), p.begin() + cut.i + 1);
        Box boxA, boxB;
        AddRange(boxA, partA, 0, static_cast<int>(partA.size()) - 1);
        AddRange(boxB, partB, 0, static_cast<int>(partB.size()) - 1);
        if (!Comparable(boxA.Diagonal(), boxB.Diagonal())) continue;
        const int dirA = Direction(BearingFraction(partA));
        const int dirB = Direction(BearingFraction(partB));
        if (dirA == dirB && dirA != 0) return LobeTest(p, other);
        return 1;
    }
    return 0;
}

std::optional<float> BearingFraction(const std::vector<Point>& p)
{
    const int c = static_cast<int>(p.size());
    if (c < 3) return std::nullopt;
    int left = 0, right = 0, top = 0, bottom = 0;
    for (int k = 1; k < c; ++k) {
        const Point& pt = p[static_cast<std::size_t>(k)];
        if (pt.x < p[static_cast<std::size_t>(left)].x) left = k;
        if (pt.x > p[static_cast<std::size_t>(right)].x) right = k;
        if (pt.y > p[static_cast<std::size_t>(top)].y) top = k;
        if (pt.y < p[static_cast<std::size_t>(bottom)].y) bottom = k;
    }
    const float sum = ExtremeFraction(p, left, Extreme::Leftmost) + ExtremeFraction(p, right, Extreme::Rightmost) +
                      ExtremeFraction(p, top, Extreme::Topmost) + ExtremeFraction(p, bottom, Extreme::Bottommost);
    return sum / 4.0f;
}

int16_t LoopRotation(const int16_t* a, const int16_t* b, int count)
{
    if (count < 3) return kRotationUndetermined;
    // A loop without extent (every sample the same point) has no sense of rotation.
    if (std::all_of(a, a + count, [&](int16_t v) { return v == a[0]; }) &&
        std::all_of(b, b + count, [&](int16_t v) { return v == b[0]; }))
        return kRotationUndetermined;
    const std::vector<Point> polygon = SimplifyLoop(a, b, count);
    const CrossingResult crossing = AnalyseCrossings(polygon);
    if (crossing.result == 1) return kRotationFigureOfEight;
    const std::optional<float> f = BearingFraction(polygon);
    // A loop that simplifies to a single point has no bearings and no sense of rotation.
    if (!f) return kRotationUndetermined;
    if (crossing.result != 0) {
        if (*f < 0.35) return kRotationCounterClockwise;
        if (*f > 0.65) return kRotationClockwise;
        return kRotationUndetermined;
    }
    if (crossing.crossings % 2 == 1 && *f > 0.46 && *f < 0.54) return kRotationFigureOfEight;
    return *f > 0.5 ? kRotationClockwise : kRotationCounterClockwise;
}

}  // namespace vcg
