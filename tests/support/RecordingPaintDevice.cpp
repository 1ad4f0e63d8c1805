/*
 * Records painting as data: a QPainter opened on the device is served by its engine, which appends
 * one entry per primitive to the device's list instead of touching pixels. QPainter reports state
 * changes through updateState, and the engine keeps the latest pen, brush, font and transform so
 * that later draw calls can map their coordinates and stamp the entry. The query methods then scan
 * that list in drawing order. The list grows across painters until it is cleared.
 */
#include "RecordingPaintDevice.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextItem>
#include <QTransform>

// Claims all engine features, so QPainter passes primitives in logical coordinates instead of
// emulating the transform itself. Each draw method must therefore apply m_transform exactly once.
class RecordingPaintEngine : public QPaintEngine {
public:
    explicit RecordingPaintEngine(RecordingPaintDevice* device) : QPaintEngine(QPaintEngine::AllFeatures), m_device(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        // Only the flagged parts are copied; an unflagged one keeps its earlier value, which is
        // still in force.
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyFont)
            m_font = state.font();
    }

    void drawRects(const QRectF* rects, int count) override
    {
        // mapRect gives the upright bounding box, so under a quarter turn a 10 x 4 rectangle is
        // logged as 4 x 10.
        for (int i = 0; i < count; ++i)
            Add(RecordedOp::Rect, m_transform.mapRect(rects[i]));
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(RecordedOp::Rect, m_transform.mapRect(QRectF(rects[i])));
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            RecordedOp& op = Add(RecordedOp::Line, {});
            op.line = m_transform.map(lines[i]);
        }
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            RecordedOp& op = Add(RecordedOp::Line, {});
            op.line = m_transform.map(QLineF(lines[i]));
        }
    }
    void drawEllipse(const QRectF& rect) override { Add(RecordedOp::Ellipse, m_transform.mapRect(rect)); }
    void drawPath(const QPainterPath& path) override
    {
        // Mapping the path before taking its box keeps the box tight under rotation; mapping the
        // path's box instead could enlarge it.
        Add(RecordedOp::Path, m_transform.map(path).boundingRect());
    }
    void drawPoints(const QPointF* points, int count) override
    {
        for (int i = 0; i < count; ++i) {
            RecordedOp& op = Add(RecordedOp::Point, {});
            op.at = m_transform.map(points[i]);
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF source;
        for (int i = 0; i < count; ++i)
            source.append(points[i]);
        const QPolygonF polygon = m_transform.map(source);
        // A two-point polyline is logged as a Line, with its ends in `line` and `points` left
        // empty. Three or more points, or a closed two-point shape, become a Polygon.
        if (mode == PolylineMode && count == 2) {
            RecordedOp& op = Add(RecordedOp::Line, {});
            op.line = QLineF(polygon[0], polygon[1]);
            return;
        }
        Add(RecordedOp::Polygon, polygon.boundingRect()).points = polygon;
    }
    void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override
    {
        Add(RecordedOp::Image, m_transform.mapRect(rect));
    }
    void drawImage(const QRectF& rect, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        Add(RecordedOp::Image, m_transform.mapRect(rect));
    }
    void drawTextItem(const QPointF& point, const QTextItem& item) override
    {
        RecordedOp& op = Add(RecordedOp::Text, {});
        op.text = item.text();
        op.at = m_transform.map(point);
        // The text item's own font replaces the one Add took from the painter state.
        op.font = item.font();
    }

private:
    // The returned reference points into the device's vector and lasts only until the next Add,
    // which may reallocate it, so callers fill in the remaining fields at once.
    RecordedOp& Add(RecordedOp::Kind kind, const QRectF& rect)
    {
        RecordedOp op;
        op.kind = kind;
        op.rect = rect;
        op.pen = m_pen;
        op.brush = m_brush;
        op.font = m_font;
        m_device->m_ops.push_back(op);
        return m_device->m_ops.back();
    }

    RecordingPaintDevice* m_device;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
};

RecordingPaintDevice::RecordingPaintDevice(int width, int height, int dpi)
    : m_width(width), m_height(height), m_dpi(dpi), m_engine(std::make_unique<RecordingPaintEngine>(this))
{
}

// Defined here, where QPaintEngine is a complete type, as the unique_ptr needs to delete it.
RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmWidthMM:
        // Truncates to whole millimetres: 800 pixels at 96 dpi are 211.67 mm and give 211. The dpi
        // must not be zero.
        return static_cast<int>(m_width * 25.4 / m_dpi);
    case PdmHeightMM:
        return static_cast<int>(m_height * 25.4 / m_dpi);
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // This metric is the pixel ratio times Qt's fixed scale, so a ratio of 1 is the scale
        // itself.
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

std::vector<RecordedOp> RecordingPaintDevice::OfKind(RecordedOp::Kind kind) const
{
    std::vector<RecordedOp> ops;
    for (const RecordedOp& op : m_ops)
        if (op.kind == kind)
            ops.push_back(op);
    return ops;
}

std::vector<QString> RecordingPaintDevice::Texts() const
{
    std::vector<QString> texts;
    for (const RecordedOp& op : m_ops)
        if (op.kind == RecordedOp::Text)
            texts.push_back(op.text);
    return texts;
}

// The pointer refers to the device's own list, so further drawing or Clear can invalidate it;
// OfKind and Texts return copies that stay valid.
const RecordedOp* RecordingPaintDevice::FindText(const QString& part) const
{
    for (const RecordedOp& op : m_ops)
        if (op.kind == RecordedOp::Text && op.text.contains(part))
            return &op;
    return nullptr;
}
