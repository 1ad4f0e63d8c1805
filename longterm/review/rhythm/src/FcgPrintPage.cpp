// The FCG report page: the report header, the six graphs in three rows of two and the signature
// box, drawn into a white image at the device's resolution and put on the device with white as
// the transparent colour.
#include <HolterRhythm/FcgGraph.h>
#include <HolterRhythm/FcgMainWndDlg.h>

#include "RhythmDrawing.h"

#include <HolterBase/HolterGlobalParam.h>
#include <HolterPageParts/FcgTextStyle.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintInfo.h>
#include <HolterReport/ReportPainter.h>
#include <platform/ui/DeviceContext.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using rhythm::Text;

namespace {

constexpr unsigned IDS_FCG_SIGNATURE_TITLE = 27522;
constexpr unsigned IDS_FCG_SIGNATURE_DOCTOR = 27523;
// The same colour as the strong grid lines on the screen.
const QColor kFcgPrintPageGridColour(255, 168, 168);
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// Points of a length in millimetres (the page image carries the device's resolution).
float MmToPoints(double mm) { return static_cast<float>(mm / 25.4 * 72.0); }

// The print sign of criterion `index` of graph `type`.
QString PrintSign(int type, int index, int count, bool positive)
{
    // Trailing spaces are part of the sign: one for type 3, two for type 4 and two for the last
    // pair of type 6. With its four criteria those are indices 2 and 3.
    QString sign = positive ? QStringLiteral("+") : QStringLiteral("-");
    if (type == 3)
        sign += QStringLiteral(" ");
    else if (type == 4 || (type == 6 && index >= count - 2))
        sign += QStringLiteral("  ");
    return sign;
}

}  // namespace

// ---- one graph on paper ----

void CFcgPrintGraph::Draw(QPainter& g, const QRectF& cell, double pixelsPerTenthMM, bool colour)
{
    // The caller gives pixels per tenth of a millimetre, so at 300 dpi one millimetre is about
    // 11.8 pixels. As the scales are in millimetres per unit, the curve comes out on paper at the
    // size its captions state.
    m_dPixelsPerMM = 10.0 * pixelsPerTenthMM;
    const double mm = m_dPixelsPerMM;
    // The margins hold the labels: 12 mm on the left for the y values and 5 mm below for the x
    // values, the same sizes DrawAxes uses for its text boxes.
    const QRectF r = cell.adjusted(12 * mm, 3 * mm, -3 * mm, -5 * mm);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const SFcgGraphSettings& s = m_settings;
    m_dPixelsPerXUnit = static_cast<double>(s.xScale) * mm;
    m_dPixelsPerYUnit = static_cast<double>(s.yScale) * mm;
    // The origin follows the rule of the screen graph: |xMin| and |yMin| units in from the left
    // and bottom edges, or on the edge itself if the cell is too small. The helpers below read it,
    // so it has to be set before them.
    m_dOriginX = r.left() + std::fabs(static_cast<double>(s.xMin)) * m_dPixelsPerXUnit;
    if (m_dOriginX > r.right())
        m_dOriginX = r.left();
    m_dOriginY = r.bottom() - std::fabs(static_cast<double>(s.yMin)) * m_dPixelsPerYUnit;
    if (m_dOriginY < r.top())
        m_dOriginY = r.bottom();
    // Pens and fonts set by the helpers are undone at the end, so the next cell and the page frame
    // start from the caller's state.
    g.save();
    DrawGrid(g, r, colour);
    DrawAxes(g, r);
    DrawCurve(g, r);
    DrawLegend(g, r);
    g.restore();
}

void CFcgPrintGraph::DrawGrid(QPainter& g, const QRectF& r, bool colour)
{
    const double mm = m_dPixelsPerMM;
    const QPen solid(kFcgPrintPageGridColour, 0.2 * mm, Qt::SolidLine, Qt::FlatCap);
    // A fine dotting on the 1-mm step: dots and gaps of a tenth of a millimetre.
    QPen dotted(colour ? QColor(255, 0, 0) : QColor(0, 0, 0), 0.1 * mm, Qt::CustomDashLine, Qt::FlatCap);
    // Qt counts dash lengths in pen widths, so 1.0 is a tenth of a millimetre here. The flat cap
    // matters, as a square cap would lengthen each dot and close the gaps.
    dotted.setDashPattern({1.0, 1.0});
    const double ox = m_dOriginX;
    const double oy = m_dOriginY;
    const int stepsX = static_cast<int>(r.width() / mm) + 1;
    const int stepsY = static_cast<int>(r.height() / mm) + 1;
    g.setPen(solid);
    // Vertical lines are drawn every 5 mm, without dotted ones between them. The tolerance of 0.01
    // pixel keeps a line that falls exactly on the edge from being lost to floating-point
    // rounding.
    for (int d = 0; d <= stepsX && ox + d * mm <= r.right() + 0.01; d += 5)
        g.drawLine(QPointF(ox + d * mm, r.top()), QPointF(ox + d * mm, r.bottom()));
    for (int d = 5; d <= stepsX && ox - d * mm >= r.left() - 0.01; d += 5)
        g.drawLine(QPointF(ox - d * mm, r.top()), QPointF(ox - d * mm, r.bottom()));
    // Every fifth line from the origin is solid over the full width. The dotted ones between stop
    // 1 mm short of the y axis on either side, and a part with no room for that gap is left out.
    const auto horizontal = [&](int d, double y) {
        if (d % 5 == 0) {
            g.setPen(solid);
            g.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            return;
        }
        g.setPen(dotted);
        if (ox + mm < r.right())
            g.drawLine(QPointF(ox + mm, y), QPointF(r.right(), y));
        if (ox > r.left() + 0.01 && ox - mm > r.left())
            g.drawLine(QPointF(r.left(), y), QPointF(ox - mm, y));
    };
    for (int d = 0; d <= stepsY && oy - d * mm >= r.top() - 0.01; ++d)
        horizontal(d, oy - d * mm);
    for (int d = 1; d <= stepsY && oy + d * mm <= r.bottom() + 0.01; ++d)
        horizontal(d, oy + d * mm);
    // The pen is set again because the last horizontal line may have left the dotted one selected.
    // The bottom and right edges get a line of their own, since the grid is counted from the
    // origin and need not end there.
    g.setPen(solid);
    g.drawLine(r.bottomLeft(), r.bottomRight());
    g.drawLine(r.topRight(), r.bottomRight());
}

void CFcgPrintGraph::DrawAxes(QPainter& g, const QRectF& r)
{
    const SFcgGraphSettings& s = m_settings;
    const double mm = m_dPixelsPerMM;
    const SFcgTextStyle style(MmToPoints(2.5), MmToPoints(2.0), kOpaqueBlack);
    g.setPen(QPen(Qt::black, 0.3 * mm));
    g.setFont(style.TextFont);
    const double ox = m_dOriginX;
    const double oy = m_dOriginY;
    g.drawLine(QPointF(r.left(), oy), QPointF(r.right(), oy));
    g.drawLine(QPointF(ox, r.top()), QPointF(ox, r.bottom()));
    g.drawText(QRectF(r.left(), oy + mm, r.width(), 5 * mm), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
               s.xCaption);

    const auto label = [](float v) { return QString::asprintf("%g", static_cast<double>(v)); };
    const auto xTick = [&](float v) {
        const double x = ox + v * m_dPixelsPerXUnit;
        g.drawLine(QPointF(x, oy), QPointF(x, oy + mm));
        g.drawText(QRectF(x - 6 * mm, oy + mm, 12 * mm, 5 * mm), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   label(v));
    };
    g.drawLine(QPointF(ox, oy), QPointF(ox, oy + mm));
    // Coordinates are floating point here, so being on the edge is tested within half a pixel
    // instead of by equality. The zero is then placed beside the origin or below it, as on the
    // screen.
    const bool cornered = std::fabs(oy - r.bottom()) < 0.5 || std::fabs(ox - r.left()) < 0.5;
    const QRectF zero = cornered ? QRectF(ox - 12 * mm, oy - 2.5 * mm, 12 * mm - mm, 5 * mm)
                                 : QRectF(ox - 12 * mm, oy + mm, 12 * mm - mm, 5 * mm);
    g.drawText(zero, Qt::AlignRight | (cornered ? Qt::AlignVCenter : Qt::AlignTop) | Qt::TextSingleLine,
               QStringLiteral("0"));
    for (int m = 1; m <= s.xTicksPositive; ++m)
        xTick(static_cast<float>(m) * s.xStep);
    // An origin on the left edge has no space for negative ticks.
    if (std::fabs(ox - r.left()) >= 0.5)
        for (int i = 1; i <= s.xTicksNegative; ++i)
            xTick(-static_cast<float>(i) * s.xStep);

    if (!s.yTicks)
        return;
    // A tick reaches 1 mm to the left of the axis, and its label ends there, so the two do not
    // overlap. Types with yLabels off get the marks without numbers.
    const auto yTick = [&](float v) {
        const double y = oy - v * m_dPixelsPerYUnit;
        g.drawLine(QPointF(ox - mm, y), QPointF(ox, y));
        if (s.yLabels)
            g.drawText(QRectF(ox - 12 * mm, y - 2.5 * mm, 12 * mm - mm, 5 * mm),
                       Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, label(v));
    };
    for (int i = 1; i <= s.yTicksPositive; ++i)
        yTick(static_cast<float>(i) * s.yStep);
    // Negative ticks need an x axis that lies above the bottom edge.
    if (oy < r.bottom() - 0.5)
        for (int i = 1; i <= s.yTicksNegative; ++i)
            yTick(-static_cast<float>(i) * s.yStep);
}

void CFcgPrintGraph::DrawCurve(QPainter& g, const QRectF& r)
{
    const SFcgGraphSettings& s = m_settings;
    const size_t n = s.PointCount();
    // At least two points are needed for a line. Unlike on the screen, the legend is drawn by Draw
    // itself, so it appears for an empty curve as well.
    if (s.ys.empty() || n < 2)
        return;
    const auto at = [&](size_t i) {
        // Values outside the plot are held at its edge. Draw has already turned away an empty
        // rectangle, so the bounds given to std::clamp are in order.
        return QPointF(std::clamp(m_dOriginX + s.xs[i] * m_dPixelsPerXUnit, r.left(), r.right()),
                       std::clamp(m_dOriginY - s.ys[i] * m_dPixelsPerYUnit, r.top(), r.bottom()));
    };
    // The segments are drawn one by one, so the round caps are what closes the corners between
    // them.
    g.setPen(QPen(Qt::black, 0.3 * m_dPixelsPerMM, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPointF previous = at(0);
    for (size_t i = 1; i < n; ++i) {
        const QPointF next = at(i);
        g.drawLine(previous, next);
        previous = next;
    }
}

void CFcgPrintGraph::DrawLegend(QPainter& g, const QRectF& r)
{
    const SFcgGraphSettings& s = m_settings;
    const QRectF box = r.adjusted(m_dPixelsPerMM, m_dPixelsPerMM, -m_dPixelsPerMM, -m_dPixelsPerMM);
    SFcgTextStyle style(MmToPoints(2.5), MmToPoints(2.0), kOpaqueBlack);
    DeviceContext dc(&g);
    // Measured against the painter's device, so the height is in pixels of the page image and not
    // of the screen.
    const double titleH = QFontMetricsF(style.TitleFont, g.device()).height();
    style.Alignment = Qt::AlignHCenter | Qt::AlignTop;
    style.DrawString(dc, s.title, QRectF(box.left(), box.top(), box.width(), titleH), true);

    const QFontMetricsF metrics(style.TextFont, g.device());
    const double h = metrics.height();
    // From here on y is the top of the next free line: first the scale captions, then the names,
    // with the signs one line below them.
    double y = box.top() + titleH;
    style.Alignment = Qt::AlignRight | Qt::AlignTop;
    for (const QString& caption : s.ScaleCaptions()) {
        style.DrawString(dc, caption, QRectF(box.left(), y, box.width(), h), false);
        y += h;
    }
    const QStringList names = s.CriterionNames();
    const std::vector<bool> flags = s.CriterionFlags();
    double end = box.right();
    style.Alignment = Qt::AlignHCenter | Qt::AlignTop;
    // Placed from right to left so that the last name ends at the box's right edge. Each name and
    // its sign share one rectangle width and are centred in it.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const double w = metrics.horizontalAdvance(names[i]) + 1;
        style.DrawString(dc, names[i], QRectF(end - w, y, w, h), false);
        // A criterion without a flag prints as negative.
        const bool positive = static_cast<size_t>(i) < flags.size() && flags[static_cast<size_t>(i)];
        style.DrawString(dc, PrintSign(s.type, static_cast<int>(i), static_cast<int>(names.size()), positive),
                         QRectF(end - w, y + h, w, h), false);
        end -= w + 3;
    }
}

// ---- the page ----

void CFCGGraphyDlg::OnPrintPage(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || info == nullptr)
        return;
    dc->SetBkMode(TRANSPARENT);
    RECT area = info->m_rectDraw;
    if (CHolterReportInterface* report = CHolterReportFactory::GetInstance(EPrintType(0)))
        report->PrintFCGReport(dc, info, area);
    // The size is taken after the report object has had the rectangle, so any change it makes to
    // area counts for the page below.
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;
    const int dpi = std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
    // An inch has 254 tenths of a millimetre. At 300 dpi u is about 1.18, so the signature box of
    // 250 * u is about 295 pixels high.
    const double u = dpi / 254.0;  // pixels per 0.1 mm

    QImage page(width, height, QImage::Format_ARGB32);
    // The text sizes are in points, and Qt turns points into pixels with the image's own
    // resolution. It is therefore set before a painter or a font metric uses the image; 300 dpi is
    // 11811 dots per metre.
    page.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    page.setDotsPerMeterY(static_cast<int>(std::lround(std::max(1, dc->GetDeviceCaps(LOGPIXELSY)) / 0.0254)));
    page.fill(Qt::white);
    {
        // This painter lives in the block alone, so it has finished with the image before the
        // image is used as the source of the final copy.
        QPainter g(&page);
        g.setRenderHint(QPainter::Antialiasing);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPen pen(Qt::black, 2 * u);

        // Signature box: the bottom 25 mm.
        const QRectF box(0, height - 250 * u, width, 250 * u);
        g.setPen(pen);
        g.drawRect(box);
        // Keeps the contents 2 mm away from the frame of the box.
        const QRectF inner = box.adjusted(20 * u, 20 * u, -20 * u, -20 * u);
        SFcgTextStyle style(MmToPoints(2.5), MmToPoints(2.0), kOpaqueBlack);
        DeviceContext text(&g);
        const QFontMetricsF metrics(style.TextFont, &page);
        const QString title = Text(IDS_FCG_SIGNATURE_TITLE);
        style.Alignment = Qt::AlignLeft | Qt::AlignTop;
        style.DrawString(text, title, QRectF(inner.left(), inner.top(), inner.width(), metrics.height()), false);
        const QString doctor = Text(IDS_FCG_SIGNATURE_DOCTOR);
        // The doctor's label starts at three quarters of the inner width, and the signing line
        // fills what remains to its right.
        const double doctorLeft = inner.left() + inner.width() * 3 / 4;
        const double doctorWidth = metrics.horizontalAdvance(doctor);
        style.Alignment = Qt::AlignLeft | Qt::AlignBottom;
        style.DrawString(text, doctor,
                         QRectF(doctorLeft, inner.bottom() - metrics.height(), inner.right() - doctorLeft, metrics.height()),
                         false);
        // A label wider than the space left is counted as ending at the inner edge, which also
        // leaves no room for the signature image below.
        const double doctorEnd = std::min(doctorLeft + doctorWidth, inner.right());
        g.setPen(pen);
        g.drawLine(QPointF(doctorEnd + 10 * u, inner.bottom()), QPointF(inner.right() - 10 * u, inner.bottom()));

        // The signature image, with its white left out.
        // Drawn through a device context of its own, so in a format one can paint on.
        QImage signature = LoadSignatureImage().convertToFormat(QImage::Format_RGB32);
        if (!signature.isNull()) {
            // The image may use the space from 3 mm after the label to 2 mm before the inner edge,
            // and a third of that width as its height, standing on the signing line. If the label
            // leaves no such space, the image is skipped.
            const double left = doctorEnd + 30 * u;
            const double right = inner.right() - 20 * u;
            if (right > left) {
                const double h = (right - left) / 3;
                velmora_def::CRect fit{static_cast<int>(left), static_cast<int>(inner.bottom() - h),
                                       static_cast<int>(right), static_cast<int>(inner.bottom())};
                CHolterGlobalParamSingleton::GetImageScaleRect(signature.width(), signature.height(), fit, 1);
                DeviceContext image(&signature);
                // Leaving out white keeps the signing line, drawn before, visible through the
                // image's background.
                text.TransparentBlt(fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top, image, 0, 0,
                                    signature.width(), signature.height(), rhythm::kWhite);
            }
        }

        // The graphs: three rows of two over the page less 27 mm.
        const double tableHeight = height - 270 * u;
        const double cellWidth = width / 2.0;
        const double cellHeight = tableHeight / 3.0;
        const bool colour = ReportDrawsInColour(info);
        // If the graph is not a child of an FCG page, the frame and its dividing lines are still
        // printed, with empty cells.
        if (CFcgMainWndDlg* owner = Page()) {
            const std::vector<CFCGGraphyDlg*> graphs = owner->Graphs();
            for (size_t i = 0; i < graphs.size() && i < 6; ++i) {
                CFcgPrintGraph graph;
                // Printing works on a copy, so the screen graph is not changed. The copy brings
                // along the fitted axes. An enlarged graph prints at normal size, because the
                // magnification is kept in the widget and not in its settings.
                graph.m_settings = graphs[i]->m_settings;
                graph.SelectCurve();
                // The index fills the cells row by row: graph index 3 goes to column 1 of row 1.
                const QRectF cell(static_cast<double>(i % 2) * cellWidth, static_cast<double>(i / 2) * cellHeight,
                                  cellWidth, cellHeight);
                graph.Draw(g, cell, u, colour);
            }
        }
        g.setPen(pen);
        // Without this, a brush left on the painter would fill the rectangle and cover the graphs.
        // The frame comes after them so that its lines stay on top.
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRectF(0, 0, width, tableHeight));
        g.drawLine(QPointF(width / 2.0, 0), QPointF(width / 2.0, tableHeight));
        g.drawLine(QPointF(0, cellHeight), QPointF(width, cellHeight));
        g.drawLine(QPointF(0, 2 * cellHeight), QPointF(width, 2 * cellHeight));
    }
    DeviceContext source(&page);
    // White pixels are not transferred, so the report header already drawn on the device stays
    // visible under the page image.
    dc->TransparentBlt(area.left, area.top, width, height, source, 0, 0, width, height, rhythm::kWhite);
}
