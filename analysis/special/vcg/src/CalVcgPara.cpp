#include <VcgCalc/CalVcgPara.h>

#include "LoopRotation.h"
#include "VectorMeasures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vcg {
namespace {

constexpr int kMaxCount = 1500;      // samples per lead the call record allows
constexpr int kMinSampleRate = 100;  // below it the 10 ms baseline window holds no sample

// Field indices of a plane block.
enum Field {
    kPRotation = 0,
    kQrsRotation = 1,
    kTRotation = 2,
    kQrsTAngle = 3,
    kPMax = 36,
    kQrsMax = 38,
    kTMax = 40,
    kInstVectors = 42,
    kQuadrantShares = 52,
    kPSpan = 56,
    kQrsSpan = 58,
};

// Planes as (first lead, second lead): right sagittal Z/Y, frontal X/Y, horizontal X/Z.
constexpr int kPlaneLeads[3][2] = {{2, 1}, {0, 1}, {0, 2}};

// A stretch of samples [start, end); usable when both ends lie within the samples in order.
struct Range {
    int start = 0;
    int end = 0;
    bool usable = false;
};

Range MakeRange(int32_t start, int32_t end, int count)
{
    Range r;
    r.usable = start >= 0 && end >= start && end < count;
    if (r.usable) {
        r.start = start;
        r.end = end;
    }
    return r;
}

int16_t CalVcgParaHoldInt16(double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); }

// The samples in µV with each lead's baseline (mean of the 10 ms up to the QRS onset) removed.
struct Beat {
    int count = 0;
    std::vector<int16_t> samples;  // X, then Y, then Z
    const int16_t* Lead(int lead) const { return samples.data() + static_cast<std::size_t>(lead) * count; }
};

Beat PrepareBeat(const VCGPARA_IN& in)
{
    Beat beat;
    beat.count = in.count;
    const std::size_t total = static_cast<std::size_t>(3) * static_cast<std::size_t>(in.count);
    beat.samples.resize(total);
    for (std::size_t k = 0; k < total; ++k)
        beat.samples[k] = CalVcgParaHoldInt16(std::trunc(in.samples[k] * 1000.0 / in.countsPerMillivolt));

    // No baseline when the QRS onset is the first sample, before it or beyond the samples.
    if (in.qrsOnset <= 0 || in.qrsOnset >= in.count) return beat;
    const int window = in.sampleRate * 10 / 1000;
    const int used = std::min(window, static_cast<int>(in.qrsOnset));
    for (int lead = 0; lead < 3; ++lead) {
        int16_t* v = beat.samples.data() + static_cast<std::size_t>(lead) * in.count;
        int sum = 0;
        for (int i = in.qrsOnset; i > in.qrsOnset - used; --i) sum += v[i];
        const int baseline = sum / used;
        for (int i = 0; i < in.count; ++i) v[i] = CalVcgParaHoldInt16(static_cast<double>(v[i]) - baseline);
    }
    return beat;
}

void WriteVector(int16_t* block, int field, PlaneVector v)
{
    block[field] = v.magnitude;
    block[field + 1] = v.angle;
}

// Every field of one plane block for the loops that can be measured; code 9 and zeros for the rest.
void MeasurePlane(const Beat& beat, const Range& p, const Range& qrs, const Range& t,
                  const int16_t* a, const int16_t* b, int16_t* block)
{
    const auto rotation = [&](const Range& r) {
        return r.usable ? LoopRotation(a + r.start, b + r.start, r.end - r.start) : kRotationUndetermined;
    };
    const auto largest = [&](const Range& r) { return r.usable ? MaxVector(a, b, r.start, r.end) : PlaneVector{}; };
    const auto span = [&](const Range& r) { return r.usable ? SpanVector(a, b, r.start, r.end) : PlaneVector{}; };

    block[kPRotation] = rotation(p);
    block[kQrsRotation] = rotation(qrs);
    block[kTRotation] = rotation(t);

    const PlaneVector qrsMax = largest(qrs);
    const PlaneVector tMax = largest(t);
    WriteVector(block, kPMax, largest(p));
    WriteVector(block, kQrsMax, qrsMax);
    WriteVector(block, kTMax, tMax);
    block[kQrsTAngle] = qrs.usable && t.usable ? AngleBetween(tMax.angle, qrsMax.angle) : 0;

    for (int k = 0; k < 5; ++k) {
        const int at = qrs.start + 10 * (k + 1);
        const bool inside = qrs.usable && at < beat.count;
        WriteVector(block, kInstVectors + 2 * k, inside ? ExactAngleVector(a[at], b[at]) : PlaneVector{});
    }

    if (qrs.usable)
        QuadrantShares(a, b, qrs.start, qrs.end, block + kQuadrantShares);
    else
        std::fill(block + kQuadrantShares, block + kQuadrantShares + 4, int16_t{0});

    WriteVector(block, kPSpan, span(p));
    WriteVector(block, kQrsSpan, span(qrs));
}

// The output of input that cannot be measured at all.
void WriteUnmeasured(VCGPARA_OUT& out)
{
    for (auto& block : out.planes) {
        block[kPRotation] = block[kQrsRotation] = block[kTRotation] = kRotationUndetermined;
        block[kQrsTAngle] = 0;
        std::fill(block + kPMax, block + 60, int16_t{0});
    }
    out.qrsSpatialMax = 0;
    out.tSpatialMax = 0;
    out.tQrsRatio = 0.0f;
}

bool Measurable(const VCGPARA_IN& in)
{
    return in.samples != nullptr && in.count >= 1 && in.count <= kMaxCount && in.countsPerMillivolt > 0 &&
           in.sampleRate >= kMinSampleRate;
}

void Measure(const VCGPARA_IN& in, VCGPARA_OUT& out)
{
    if (!Measurable(in)) {
        WriteUnmeasured(out);
        return;
    }
    const Beat beat = PrepareBeat(in);
    const Range p = MakeRange(in.pOnset, in.pOffset, in.count);
    const Range qrs = MakeRange(in.qrsOnset, in.qrsOffset, in.count);
    const Range t = MakeRange(in.qrsOffset, in.tOffset, in.count);
    const Range tWave = MakeRange(in.tOnset, in.tOffset, in.count);

    for (int plane = 0; plane < 3; ++plane)
        MeasurePlane(beat, p, qrs, t, beat.Lead(kPlaneLeads[plane][0]), beat.Lead(kPlaneLeads[plane][1]),
                     out.planes[plane]);

    const int16_t* x = beat.Lead(0);
    const int16_t* y = beat.Lead(1);
    const int16_t* z = beat.Lead(2);
    out.qrsSpatialMax = qrs.usable ? SpatialMax(x, y, z, qrs.start + 1, qrs.end - 1) : 0;
    out.tSpatialMax = tWave.usable ? SpatialMax(x, y, z, tWave.start + 1, tWave.end - 1) : 0;
    out.tQrsRatio = out.qrsSpatialMax > 0 ? static_cast<float>(out.tSpatialMax * 1.0 / out.qrsSpatialMax) : 0.0f;
}

}  // namespace
}  // namespace vcg

VCGCALC_C_EXPORT void CalVCGPara(VCGPARA_IN* in, VCGPARA_OUT* out)
{
    if (in == nullptr || out == nullptr) return;
    try {
        vcg::Measure(*in, *out);
    } catch (...) {
        // Only the working buffers can fail (out of memory): report the beat as unmeasured.
        vcg::WriteUnmeasured(*out);
    }
}
