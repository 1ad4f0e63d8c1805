// The QRS axis entry, dial and table.
#include <WorkstationMeasure/AxisTools.h>

#include <WorkstationDrawing/GdiPlusLib.h>
#include <WorkstationMeasure/CaliperResult.h>
#include <WorkstationMeasure/MemDC.h>
#include <platform/ui/DeviceContext.h>

#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <cstdio>

namespace workstation {
namespace {

using namespace platform::ui;

// Edit and button ids of the axis entry.
constexpr int kMinusLeadI = 1000, kMinusLeadIII = 1001, kLeadIBox = 1002, kLeadIIIBox = 1003, kAxisBox = 1004;
constexpr int kPlusLeadI = 1007, kPlusLeadIII = 1008, kSendAxis = 1009;

// In the order in which BuildFace draws the arcs, clockwise from 0 degrees; the first and last
// colours are equal, so the two arcs that meet at 0 look like one sector.
constexpr COLORREF kSectorColours[5] = {RGB(153, 207, 23), RGB(113, 139, 206), RGB(255, 0, 0), RGB(255, 255, 0),
                                        RGB(153, 207, 23)};

// atof of a text: leading blanks, a number, anything after it ignored; 0 when there is none.
double LeadingNumber(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::strtod(bytes.constData(), nullptr);
}

// atoi of a text, limited to the int range.
int LeadingInteger(const QString& text) {
    // strtoll saturates when the digits overflow, so the clamp still ends at the correct int
    // limit; text without a number gives 0.
    const QByteArray bytes = text.toLatin1();
    const long long v = std::strtoll(bytes.constData(), nullptr, 10);
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The format must take exactly one double; output beyond 63 characters is cut off by snprintf.
QString Format2(const char* format, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return QString::fromLatin1(buffer);
}

}  // namespace

// One click of a plus or minus button moves the signed value by 0.01: "-0.01" plus gives "0.00",
// "0.00" minus gives "-0.01", and an empty box counts as 0.
QString StepAmplitude(const QString& text, bool plus) {
    // The signed value of the box: a leading "-" carries the sign, the number after it the magnitude.
    const QString trimmed = text.trimmed();
    const bool negative = trimmed.startsWith(u'-');
    const double magnitude = LeadingNumber(negative ? trimmed.mid(1) : trimmed);
    const double value = (negative ? -magnitude : magnitude) + (plus ? 0.01 : -0.01);
    // Written back with the sign only in front, and no "-0.00".
    if (value <= -0.005) return Format2("-%.2lf", -value);
    return Format2("%.2lf", std::max(value, 0.0));
}

// Returns the typed number first and then the same direction counted counter-clockwise, as CMeter
// draws its needle: "-30" gives {-30, 30}, "60" gives {60, 300}, and empty text gives {0, 360}.
SAxisSend ParseAxisText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'-')) {
        const int b = LeadingInteger(trimmed.mid(1));
        // After a second minus sign b can be INT_MIN, whose negation does not fit an int.
        return {b == INT_MIN ? INT_MAX : -b, b};
    }
    const int a = LeadingInteger(trimmed);
    // Computed in 64 bits because 360 minus a large negative number would overflow an int.
    return {a, int(std::clamp<long long>(360LL - a, INT_MIN, INT_MAX))};
}

// ---- the dial ----

CMeter::CMeter(QWidget* parent) : QWidget(parent) {}

// Takes degrees counter-clockwise from the positive x axis; values outside 0..360 work too, since
// only their sine and cosine are used. The needle stays visible from the first call on.
void CMeter::SetNeedle(int angle) {
    needle_ = angle;
    needleShown_ = true;
    update();
}

// Integer arithmetic: a smaller side of 210 pixels gives radius 90 and, below, ring width 18.
int CMeter::Radius() const { return std::min(width(), height()) * 9 / 21; }
int CMeter::RingWidth() const { return 2 * (Radius() / 10); }

// The face is built on demand and kept until the size changes, so moving the needle does not
// redraw ring and labels.
const QImage& CMeter::Face() {
    if (face_.isNull() || face_.size() != size()) BuildFace();
    return face_;
}

void CMeter::resizeEvent(QResizeEvent* event) {
    face_ = QImage();
    QWidget::resizeEvent(event);
}

void CMeter::BuildFace() {
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    face_ = QImage(w, h, QImage::Format_RGB32);
    // Gives the image the widget's resolution; 96 dpi becomes 3780 dots per metre.
    face_.setDotsPerMeterX(int(std::lround(logicalDpiX() / 0.0254)));
    face_.setDotsPerMeterY(int(std::lround(logicalDpiY() / 0.0254)));
    const QPalette palette;
    DeviceContext dc(&face_);
    if (!dc.IsValid()) return;
    const int r = Radius(), g = RingWidth(), cx = w / 2, cy = h / 2;
    dc.FillSolidRect(RECT{0, 0, w, h}, ColorrefFromColor(palette.color(QPalette::Button)));
    dc.FrameRect(RECT{0, 0, w, h}, RGB(0, 0, 0));
    // Spokes to the inner edge of the ring at 0, 90 (down), 180, -90 (up) and -30 degrees.
    LogPen black;
    black.Colour = RGB(0, 0, 0);
    dc.SelectPen(black);
    const double inner = r - g;
    for (const double degrees : {0.0, 90.0, 180.0, -90.0, -30.0}) {
        const double a = degrees * 3.141592 / 180.0;
        dc.MoveTo(cx, cy);
        // Screen y grows downwards, so adding the sine makes positive angles run clockwise, the
        // opposite of the needle in paintEvent.
        dc.LineTo(cx + int(std::lround(std::cos(a) * inner)), cy + int(std::lround(std::sin(a) * inner)));
    }
    // Labels with their top-left corners at the given points.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ColorrefFromColor(palette.color(QPalette::WindowText)));
    LogFont font;
    font.Height = -12;
    dc.SelectFont(font);
    const double c30 = std::cos(30 * 3.141592 / 180.0), s30 = std::sin(30 * 3.141592 / 180.0);
    dc.TextOut(cx + r + 10, cy, QStringLiteral("%1").arg(0));
    dc.TextOut(cx, cy + r + 10, QStringLiteral("%1").arg(90));
    dc.TextOut(cx - r - 20, cy, QStringLiteral("%1").arg(180));
    dc.TextOut(cx, cy - r - 20, QStringLiteral("-%1").arg(90));
    dc.TextOut(cx + int((r + 10) * c30), cy - int((r + 10) * s30), QStringLiteral("-%1").arg(30));
    // The ring: five arcs of width g whose outer edge is the radius r, clockwise on screen from
    // the positive x axis (Qt counts angles counter-clockwise, hence the minus).
    QPainter* p = dc.Painter();
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    // The pen is centred on its path: with r = 90 and g = 18 the path radius is 81 and the stroke
    // covers 72 to 90.
    const double mid = r - g / 2.0;
    const QRectF circle(cx - mid, cy - mid, 2 * mid, 2 * mid);
    // The division drops a remainder; the fourth arc absorbs it because its end is fixed at 330,
    // which is the -30 degree spoke.
    const int sweep = (arcEnd_ - arcStart_ + 360) / 4;
    const int starts[5] = {0, sweep, 2 * sweep, 3 * sweep, 330};
    const int ends[5] = {sweep, 2 * sweep, 3 * sweep, 330, 360};
    for (int i = 0; i < 5; ++i) {
        p->setPen(QPen(ColorFromColorref(kSectorColours[i]), g, Qt::SolidLine, Qt::FlatCap));
        // Qt takes sixteenths of a degree. Flat caps stop each wide arc at its end angle instead
        // of running over its neighbour.
        p->drawArc(circle, -starts[i] * 16, -(ends[i] - starts[i]) * 16);
    }
    p->restore();
}

void CMeter::paintEvent(QPaintEvent*) {
    DeviceContext target(this);
    if (!target.IsValid()) return;
    const QImage& face = Face();
    // Must be declared after the target, because its destructor copies the drawing there; the
    // early return below therefore still shows the face.
    MEM::CMemDC mem(&target);
    mem->DrawImage(RECT{0, 0, face.width(), face.height()}, face);
    if (!needleShown_) return;
    const int r = Radius(), cx = face.width() / 2, cy = face.height() / 2;
    // The length equals the inner radius of the ring in BuildFace, so the tip ends where the ring
    // begins; change both together.
    const double a = needle_ * 3.141592 / 180.0, f = r - 2 * (r / 10);
    QPainter* p = mem->Painter();
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(QPen(Qt::black, 2));
    // Subtracting the sine turns the needle counter-clockwise: 30 points up to the "-30" label,
    // 300 points down to the right.
    p->drawLine(QPointF(cx, cy), QPointF(cx + std::cos(a) * f, cy - std::sin(a) * f));
    p->restore();
}

CEcgAxisMeterDlg::CEcgAxisMeterDlg(QWidget* parent) : CMagnetDialog(QStringLiteral("LAYOUT:dialog_axis_meter"), parent) {}

void CEcgAxisMeterDlg::OnInitTool() {
    QWidget* frame = FindChildById(1003);
    // Without control 1003 the dial fills the layout's root, or the dialog itself if there is no
    // root.
    QWidget* holder = frame ? frame : (Root() ? Root() : this);
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    meter_ = new CMeter(holder);
    box->addWidget(meter_);
}

// ---- the entry ----

CEcgAxisMeasureDlg::CEcgAxisMeasureDlg(QWidget* parent)
    : CMagnetDialog(QStringLiteral("LAYOUT:dialog_axis_measure"), parent) {}

// Returns true only for the five buttons handled here.
bool CEcgAxisMeasureDlg::OnEvent(const platform::ui::KitEvent& event) {
    if (event.id != EventId::Command) return false;
    switch (event.senderId) {
        case kMinusLeadI: Step(kLeadIBox, false); return true;
        case kPlusLeadI: Step(kLeadIBox, true); return true;
        case kMinusLeadIII: Step(kLeadIIIBox, false); return true;
        case kPlusLeadIII: Step(kLeadIIIBox, true); return true;
        case kSendAxis: SendAxis(); return true;
        default: return false;
    }
}

void CEcgAxisMeasureDlg::Step(int editId, bool plus) {
    if (auto* edit = FindChildById<QLineEdit>(editId)) edit->setText(StepAmplitude(edit->text(), plus));
}

// The needle is set before the record is checked, so the dial also works for an opener without a
// record. A missing axis box reads as empty text, hence axis 0.
void CEcgAxisMeasureDlg::SendAxis() {
    auto* edit = FindChildById<QLineEdit>(kAxisBox);
    const SAxisSend send = ParseAxisText(edit ? edit->text() : QString());
    if (meter_ && meter_->Meter()) meter_->Meter()->SetNeedle(send.Needle);
    SCaliperShared& shared = CaliperShared();
    if (!shared.Result) return;
    // Stored before posting, so the owner finds the new axis in the record when 3031 arrives.
    shared.Result->QrsAxis = send.Axis;
    PostCaliperResult();
}

// ---- the table ----

CEcgAxisTableDlg::CEcgAxisTableDlg(QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:dialog_axis_table"), parent) {
    // CCalipersDlg holds this window in a unique_ptr, so Qt must not delete it on closing.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void CEcgAxisTableDlg::paintEvent(QPaintEvent*) {
    DeviceContext dc(this);
    if (!dc.IsValid()) return;
    QImage table;
    IGdiPlus* gdi = GetGdiPlusLib().Object();
    // The picture is loaded on every paint; a nonzero result means failure and leaves the window
    // without the table.
    if (!gdi || gdi->LoadResourceHBitmap("PNG", 149, &table, "EcgPrime.dll") != 0) return;
    dc.SetStretchBltMode(HALFTONE);
    // Stretched to the whole client area without keeping the picture's proportions.
    dc.DrawImage(RECT{0, 0, width(), height()}, table);
}

}  // namespace workstation
