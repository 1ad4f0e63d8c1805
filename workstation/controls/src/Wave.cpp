// The wave panel: sample groups to pixel columns, and the grid and trace painting.
#include <WorkstationControls/Wave.h>

#include <platform/ui/Values.h>

#include <QPainter>
#include <QPolygon>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace workstation {

namespace ui = platform::ui;

SWave::SWave(QWidget* parent) : QWidget(parent) {}

SWave::~SWave() = default;

// Names match without regard to case. An unknown name or unreadable value returns false and
// changes nothing.
bool SWave::SetAttribute(const QString& name, const QString& value)
{
    // Each entry has exactly one of the two pointers set, and that choice decides how the value is
    // read.
    struct Field {
        const char* name;
        uint32_t* color;
        int* number;
    };
    const Field fields[] = {
        {"colorBigGrid", &colorBigGrid_, nullptr},     {"colorSmallGrid", &colorSmallGrid_, nullptr},
        {"colorWave", &colorWave_, nullptr},           {"colorBkgnd", &colorBkgnd_, nullptr},
        {"wavePenWidth", nullptr, &wavePenWidth_},     {"bigGridPenWidth", nullptr, &bigGridPenWidth_},
        {"smallGridPenWidth", nullptr, &smallGridPenWidth_},
    };
    for (const Field& f : fields) {
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        if (f.color) {
            // Colour values fill all 32 bits (0xAARRGGBB): read them as unsigned.
            const QString text = value.trimmed();
            const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
            // Hex must be read unsigned, as 0xFF000000 does not fit an int. Decimal goes through
            // 64 bits, so 4294967295 and -1 both end as 0xFFFFFFFF.
            const qint64 v = hex ? qint64(text.mid(2).toUInt(&ok, 16)) : text.toLongLong(&ok, 10);
            if (!ok)
                return false;
            *f.color = static_cast<uint32_t>(v);
        } else {
            const int v = ui::ParseAttributeInt(value, &ok);
            if (!ok)
                return false;
            *f.number = v;
        }
        update();
        return true;
    }
    return false;
}

// Without a screen, 96 dots per inch are assumed, about 3.78 pixels per millimetre.
double SWave::PixelsPerMm() const
{
    const QScreen* s = screen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return dpi / 25.4;
}

int SWave::SamplesPerColumn(double pixelsPerMm)
{
    // The samples in one millimetre of paper, shared among its pixels: 40 samples over 3.78 pixels
    // give 10.58, cut to 10.
    const double b = kSampleRate / (kSpeedMmPerS * pixelsPerMm);
    // A screen denser than 40 pixels per millimetre would give 0; take one sample per column.
    if (!(b >= 1.0))
        return 1;
    // The cap matters for a tiny pixelsPerMm: converting a double beyond the int range is
    // undefined.
    return static_cast<int>(std::min(b, double(std::numeric_limits<int>::max())));
}

// Adds one point per full group behind the points already there. A rest too short for a group is
// dropped: 25 samples in groups of 10 give 2 points.
void SWave::AppendPoints(const int16_t* samples, int count, double pixelsPerMm, std::vector<int16_t>& points)
{
    if (!samples || count <= 0)
        return;
    const int b = SamplesPerColumn(pixelsPerMm);
    points.reserve(points.size() + static_cast<size_t>(count / b));
    // Comparing the samples left, not start + b, cannot overflow for large groups.
    for (int start = 0; count - start >= b; start += b) {
        // The sample furthest from zero stands for the group and keeps its sign, so narrow spikes
        // survive: 3, -9, 9 gives -9, the first of equals. Widening to int makes the absolute
        // value of -32768 valid.
        int16_t peak = samples[start];
        for (int i = start + 1; i < start + b; ++i)
            if (std::abs(int(samples[i])) > std::abs(int(peak)))
                peak = samples[i];
        const double offset = std::trunc(double(peak) / kUnitsPerMv * kGainMmPerMv * pixelsPerMm);
        // Clamped because a high gain or dense screen can push the offset past 16 bits.
        points.push_back(static_cast<int16_t>(std::clamp(offset, -32768.0, 32767.0)));
    }
}

void SWave::SetData(const int16_t* samples, int count)
{
    // Null or an empty count leaves samples_ empty, and paintEvent then draws nothing, not even
    // the background.
    if (samples && count > 0)
        samples_.assign(samples, samples + count);
    else
        samples_.clear();
    AppendPoints(samples, count, PixelsPerMm(), points_);
    update();
}

void SWave::paintEvent(QPaintEvent*)
{
    if (samples_.empty() || points_.empty() || !isVisible())
        return;
    const double ppm = PixelsPerMm();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(colorBkgnd_));

    const int w = width();
    const int h = height();
    const double second = kSpeedMmPerS * ppm;    // one second of paper
    const double millivolt = kGainMmPerMv * ppm;  // one millivolt
    painter.setPen(QPen(QColor::fromRgba(colorBigGrid_), bigGridPenWidth_));
    for (double x = 0; x < w; x += second)
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
    for (double y = 0; y < h; y += millivolt)
        painter.drawLine(QPointF(0, y), QPointF(w, y));
    painter.setPen(QPen(QColor::fromRgba(colorSmallGrid_), smallGridPenWidth_));
    for (double x = 0; x < w; x += second)
        for (int k = 0; k < 5; ++k) {
            // Splits each second into five: a second 100 pixels wide gets lines at 0, 20, 40, 60
            // and 80. The first falls on the big grid line and is drawn over it.
            const double xs = x + second * k / 5.0;
            if (xs < w)
                painter.drawLine(QPointF(xs, 0), QPointF(xs, h));
        }

    // Switched on only after the grid, so smoothing applies to the trace alone.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(colorWave_), wavePenWidth_));
    // The base line is the panel's vertical middle; positive voltages are drawn above it, as on
    // ECG paper (screen y grows downward, so the offset is subtracted).
    QPolygon line(static_cast<int>(points_.size()));
    // Each point takes one pixel column from the left edge. In a panel 200 high, an offset of 30
    // lands at y = 70.
    const int middle = h / 2;
    for (size_t i = 0; i < points_.size(); ++i)
        line.setPoint(static_cast<int>(i), static_cast<int>(i), middle - points_[i]);
    painter.drawPolyline(line);
}

}  // namespace workstation
