/*
 * Holds the arithmetic behind the review charts and two ways to hand a list of selected values to
 * another window. The chart functions keep no state: they turn counts, intervals and sample
 * positions into axes, bars and minutes, and turn mouse positions back into bins or minutes. Most
 * guard their divisors and answer with a fallback such as 0 or -1.
 */
#include <HolterPageParts/ReviewCharts.h>

#include <platform/ui/HostWindow.h>

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace holter_review {

intptr_t SendSelectionCopy(QWidget* target, uint32_t message, std::vector<int> values, bool inWParam, intptr_t other)
{
    if (target == nullptr)
        return 0;
    // The receiver gets the address of this call's own copy, which dies on return, so it must take
    // what it needs while handling the message.
    const auto address = reinterpret_cast<uintptr_t>(&values);
    return inWParam ? platform::ui::SendWindowMessage(target, message, address, other)
                    : platform::ui::SendWindowMessage(target, message, static_cast<uintptr_t>(other),
                                                      static_cast<intptr_t>(address));
}

void PostSelectionCopy(QWidget* target, uint32_t message, std::vector<int> values, bool inWParam, uintptr_t other)
{
    if (target == nullptr)
        return;
    QPointer<QWidget> receiver(target);
    // The shared pointer keeps the values alive until the queued call runs, and the QPointer above
    // notices a target destroyed in the meantime.
    auto copy = std::make_shared<std::vector<int>>(std::move(values));
    platform::ui::RunOnGuiThread([receiver, message, copy, inWParam, other] {
        if (receiver.isNull())
            return;
        SendSelectionCopy(receiver.data(), message, std::move(*copy), inWParam, static_cast<intptr_t>(other));
    });
}

namespace charts {

// Bars are at least one pixel wide; when the bins are too many for that, the bin grows instead.
// For a 100 pixel chart over 0 to 2000 with bins of 10, raw is 0.5, so the bar becomes 1 pixel and
// the effective bin 20.
BarLayout CalcBarLayout(int chartWidth, int xMin, int xMax, int binWidth)
{
    BarLayout out;
    out.effectiveBin = std::max(binWidth, 1);
    const int bins = binWidth > 0 ? (xMax - xMin) / binWidth : 0;
    if (bins <= 0 || chartWidth <= 0)
        return out;
    const float raw = static_cast<float>(chartWidth) / static_cast<float>(bins);
    out.barWidth = std::max(static_cast<double>(raw), 1.0);
    out.effectiveBin = std::max(static_cast<int>(out.barWidth / raw * binWidth), 1);
    return out;
}

int BinCount(int xMin, int xMax, int effectiveBin)
{
    if (effectiveBin <= 0 || xMax <= xMin)
        return 0;
    return (xMax - xMin) / effectiveBin;
}

CountAxis CalcCountAxis(int largestCount, int chartHeight)
{
    CountAxis out;
    const int divisions = chartHeight <= 200 ? 5 : 10;
    if (largestCount < divisions) {
        out.yMax = divisions;
        out.yStep = 1;
    } else {
        // The count is at least the number of divisions here, so the step cannot be 0; a count of
        // 23 with 5 divisions gives a step of 4.
        out.yMax = largestCount;
        out.yStep = largestCount / divisions;
    }
    return out;
}

int CountDivisions(int yMin, int yMax, int yStep)
{
    if (yStep <= 0)
        return 5;
    return std::max(5, (yMax - yMin) / yStep);
}

int AutoIntervalXMax(int largestBin, int binWidth, int xMax)
{
    // Computed in 64 bits so that a large bin index cannot overflow before the cap of 5000 is
    // applied.
    const int64_t needed = (static_cast<int64_t>(largestBin) + 1) * binWidth;
    if (needed > xMax)
        return static_cast<int>(std::min<int64_t>(needed, 5000));
    return xMax;
}

int BarLeft(int bin, double barWidth, int chartLeft)
{
    return static_cast<int>(bin * barWidth + chartLeft);
}

// A bar holds the pixels after its left edge up to its right edge. With 10 pixel bars from 0, x =
// 10 belongs to bin 0, but draggingLeft leaves that right edge out.
int BinUnderX(int x, int chartLeft, double barWidth, int binCount, bool draggingLeft)
{
    if (barWidth <= 0 || binCount <= 0)
        return -1;
    // Only the bins around x can hold it; the bar lefts grow with the index.
    const int guess = static_cast<int>((x - chartLeft) / barWidth);
    for (int i = std::max(0, guess - 2); i < std::min(binCount, guess + 3); ++i) {
        const int left = BarLeft(i, barWidth, chartLeft);
        const bool inside = draggingLeft ? (left + 1 <= x && x < left + barWidth)
                                         : (left + 1 <= x && x <= left + barWidth);
        if (inside)
            return i;
    }
    return -1;
}

int BinRightEdge(int x, int chartLeft, double barWidth)
{
    if (barWidth <= 0)
        return x;
    return static_cast<int>((static_cast<int>((x - chartLeft) / barWidth) + 1) * barWidth + chartLeft);
}

int BarTop(int count, int yMin, int yMax, int chartTop, int chartBottom)
{
    if (yMax == yMin)
        return chartBottom;
    const double height = chartBottom - chartTop;
    return static_cast<int>(chartBottom - static_cast<double>(count - yMin) / (yMax - yMin) * height);
}

int EventHistogramMode(int eventType)
{
    switch (eventType) {
    case 30:
    case 31:
        return 2;
    case 3:
    case 4:
    case 13:
    case 14:
        return 0;
    default:
        return 1;
    }
}

// Converts samples to milliseconds and then to units of 10 ms, so 160 samples at 200 Hz give 80.
// HeartRateValue uses the same unit: 75 bpm also gives 80.
int RRValue(int rrSamples, int sampleRate)
{
    if (sampleRate <= 0)
        return -1;
    return static_cast<int>(static_cast<int64_t>(rrSamples) * 1000 / sampleRate / 10);
}

int HeartRateValue(int bpm)
{
    return bpm > 0 ? 60000 / bpm / 10 : -1;
}

ValueAxis CalcValueAxis(int mode, bool hasValues, int smallest, int largest)
{
    ValueAxis a;
    if (mode == 1) {
        a = {0, 1500, 300};
        if (hasValues) {
            a.xMax = (largest / 10 + 1) * 10;
            a.xStep = std::max(a.xMax / 4, 1);
        }
        return a;
    }
    if (mode == 2) {
        // Without values the axes are left empty over 0..4.
        if (!hasValues)
            return a;
        a.xMax = largest + 1;
        a.xMin = smallest - 1;
        // Keeps at least four units of width around close values: 5 alone gives 4 to 6, widened to
        // 2 to 8.
        if (a.xMax - a.xMin < 4) {
            a.xMin -= 2;
            a.xMax += 2;
        }
        a.xStep = std::max((a.xMax - a.xMin) / 4, 1);
        return a;
    }
    if (hasValues) {
        a.xMax = largest + 1;
        a.xStep = (a.xMax - a.xMin) / 4;
    }
    // A short range falls back to 0 to 4, which also keeps the step from being 0.
    if (a.xMax < 4)
        a = {0, 4, 1};
    return a;
}

CountAxis CalcQuarterAxis(int longest)
{
    CountAxis out;
    out.yMax = std::max(longest, 4);
    out.yStep = out.yMax / 4;
    return out;
}

int MinuteOfSample(int64_t position, int sampleRate)
{
    if (sampleRate <= 0 || position < 0)
        return 0;
    int64_t seconds = position / sampleRate;
    // A started second counts as a whole one: at 200 Hz sample 11801 is taken as second 60 and so
    // falls in minute 1, while 11800 is still in minute 0.
    if (position % sampleRate != 0)
        ++seconds;
    return static_cast<int>(seconds / 60);
}

int MinuteAtX(int x, int plotLeft, float xScale)
{
    if (xScale <= 0)
        return -1;
    return static_cast<int>(static_cast<float>(x - plotLeft) / xScale);
}

int MinuteAtXRoundedUp(int x, int plotLeft, float xScale)
{
    if (xScale <= 0)
        return -1;
    const float exact = static_cast<float>(x - plotLeft) / xScale;
    int minute = static_cast<int>(exact);
    // The tolerance keeps float error from pushing a whole minute up to the next.
    if (exact - static_cast<float>(minute) > 0.0001f)
        ++minute;
    return minute;
}

std::vector<int> ValueLabels(int yMin, int yStep, float yScale, int bottom, int top)
{
    std::vector<int> out;
    const float step = static_cast<float>(yStep) * yScale;
    // A step that does not grow would keep the loop below from ending.
    if (step <= 0)
        return out;
    float sum = 0;
    for (int k = 0;; ++k) {
        // Stops before a label comes closer than 5 pixels to the top. With bottom 100, top 0 and
        // 20 pixels a step, five labels fit.
        if (bottom - static_cast<int>(sum) < top + 5)
            break;
        out.push_back(yMin + k * yStep);
        sum += step;
    }
    return out;
}

bool LabelEveryHour(int plotWidth, int labelWidth)
{
    return plotWidth >= 24 * labelWidth;
}

int PrintUnit(int dpiX)
{
    return dpiX / 254;
}

}  // namespace charts
}  // namespace holter_review
