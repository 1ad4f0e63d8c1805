// A paint device that draws nothing and logs every drawing call in device pixels: texts (with
// their baseline point and font), rectangles, lines, polygons, paths, ellipses and images, each
// with the pen and brush in force. Pages drawn through a QPainter on it can be checked for their
// integer geometry and their texts, independent of the fonts a machine has.
#pragma once

#include <QBrush>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

struct RecordedOp {
    enum Kind { Text, Rect, Line, Polygon, Path, Ellipse, Image, Point };
    Kind kind = Rect;
    QString text;        // Text: the run drawn
    QPointF at;          // Text: baseline start; Point: the point
    QRectF rect;         // Rect, Ellipse, Image, Polygon and Path (bounding box)
    QLineF line;         // Line
    QPolygonF points;    // Polygon: the vertices in drawing order (a polyline's points too)
    QPen pen;
    QBrush brush;
    QFont font;          // Text
    // True when the rectangle is only filled (no pen).
    bool FillOnly() const { return pen.style() == Qt::NoPen && brush.style() != Qt::NoBrush; }
};

class RecordingPaintDevice : public QPaintDevice {
public:
    // A page of width x height device pixels at `dpi` dots per inch (both directions).
    RecordingPaintDevice(int width, int height, int dpi);
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    const std::vector<RecordedOp>& Ops() const { return m_ops; }
    void Clear() { m_ops.clear(); }

    // The ops of one kind, in drawing order.
    std::vector<RecordedOp> OfKind(RecordedOp::Kind kind) const;
    // The texts in drawing order.
    std::vector<QString> Texts() const;
    // The first text run containing `part`, or null.
    const RecordedOp* FindText(const QString& part) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class RecordingPaintEngine;
    int m_width;
    int m_height;
    int m_dpi;
    std::vector<RecordedOp> m_ops;
    std::unique_ptr<QPaintEngine> m_engine;
};
