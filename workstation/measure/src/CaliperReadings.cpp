// The readings of the screen calipers and the tool's shared values.
#include <WorkstationMeasure/CaliperReadings.h>

#include <WorkstationMeasure/CaliperResult.h>
#include <platform/ui/HostWindow.h>

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace workstation {
namespace {

// Turns pixel distances of the caliper windows into times and amplitudes and formats them as text.
// A time runs through CaliperSamples, SamplesToMs and TimeReadingText; an amplitude runs through
// CaliperMillivolts and AmplitudeReadingText. The graphics object works on a 1x1 image that
// carries the widget's resolution, so 96 dpi becomes 3780 dots per metre. Speed, gain, sampling
// data and the result pointer sit in one shared record.
QImage ReadingSurface(const QWidget* widget) {
    QImage surface(1, 1, QImage::Format_ARGB32);
    const int dpi = widget ? widget->logicalDpiX() : 96;
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    surface.setDotsPerMeterX(dotsPerMetre);
    surface.setDotsPerMeterY(dotsPerMetre);
    return surface;
}

}  // namespace

SCaliperShared& CaliperShared() {
    static SCaliperShared shared;
    return shared;
}

// Passes the address of the result record, not a copy, so the record must outlive the message.
bool PostCaliperResult() {
    SCaliperShared& shared = CaliperShared();
    if (!shared.Result || !shared.Owner) return false;
    return platform::ui::PostWindowMessage(shared.Owner, CaliperMsg::ResultWritten,
                                           reinterpret_cast<uintptr_t>(shared.Result), 0);
}

CReadingPainter::CReadingPainter(const QWidget* widget) : graphics_(ReadingSurface(widget), nullptr) {}

int CaliperSamples(IGraphics* graphics, int distance, int samplingRate, float speed, int32_t samplesPerLead) {
    if (!graphics) return kNoReading;
    const int samples = graphics->PixelToValue(float(distance), samplingRate, speed, 0);
    // std::clamp needs low <= high, so a negative samplesPerLead is raised to 0 first.
    return std::clamp(samples, 0, std::max<int32_t>(samplesPerLead, 0));
}

int SamplesToMs(int samples, int samplingRate) {
    if (samples < 0) return kNoReading;
    if (samplingRate <= 0) return 0;
    // The 64-bit product cannot overflow: 100 samples at 500 Hz give 200 ms.
    return int(int64_t(samples) * 1000 / samplingRate);
}

QString TimeReadingText(int ms, int unit, float speed) {
    // Zero and negative readings show as empty text, which also keeps 60000 / ms from dividing by
    // zero.
    if (ms < 1) return {};
    switch (unit) {
        case kUnitMs: return QString::number(ms);
        case kUnitBpm: return QString::number(60000 / ms);
        default: return QString::number(static_cast<long>(float(ms) * speed / 1000.0f));
    }
}

float CaliperMillivolts(IGraphics* graphics, int distance, float gain) {
    return graphics ? graphics->PixelsToMillimetres(distance, gain) : 0.0f;
}

QString AmplitudeReadingText(float millivolts, int unit, float gain) {
    if (unit == kUnitMv) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2lf", double(millivolts));
        return QString::fromLatin1(buffer);
    }
    // Truncates: 1.25 mV at gain 10 gives 12.
    return QString::number(static_cast<long>(millivolts * gain));
}

QString HorizontalUnitText(int unit) {
    switch (unit) {
        case kUnitMm: return QStringLiteral("mm");
        case kUnitBpm: return QStringLiteral("bpm");
        default: return QStringLiteral("ms");
    }
}

QString VerticalUnitText(int unit) { return unit == kUnitMv ? QStringLiteral("mV") : QStringLiteral("mm"); }

}  // namespace workstation
