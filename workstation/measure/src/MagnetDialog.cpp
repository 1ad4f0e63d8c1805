// Magnet docking of the measuring tools' windows.
#include <WorkstationMeasure/MagnetDialog.h>

#include <QMoveEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cstdlib>

namespace workstation {
namespace {

bool Touches(int a, int b) { return std::abs(a - b) <= kMagnetReach; }

// A window's extent along one axis, as Windows proposes it.
struct Span {
    int pos, size;
};

// Docks along one axis: `a` is the axis the window meets the main window on (x for the sides
// left and right, y for above and below), [a0, a1) the main window's extent on it, `b` and
// [b0, b1) the other axis. 1 when the window's far end touches a0 (it docks before), 2 when its
// near end touches a1 (after), 0 when neither or the spans do not overlap; the edges on the
// other axis snap, and `offset` becomes the position along it. A resize moves the touching
// edge and keeps the far one.
int DockAlong(int a0, int a1, int b0, int b1, Span& a, Span& b, bool resizing, int& offset) {
    if (!(b0 - b.size < b.pos && b.pos < b1)) return 0;
    int where = 0;
    if (Touches(a.pos + a.size, a0)) {
        where = 1;
        if (resizing) a.size = a0 - a.pos;
        else a.pos = a0 - a.size;
    } else if (Touches(a.pos, a1)) {
        where = 2;
        if (resizing) a.size = a.pos + a.size - a1;
        a.pos = a1;
    }
    if (where == 0) return 0;
    if (Touches(b.pos, b0)) {
        if (resizing) b.size = b.pos + b.size - b0;
        b.pos = b0;
    }
    if (Touches(b.pos + b.size, b1)) {
        if (resizing) b.size = b1 - b.pos;
        else b.pos = b1 - b.size;
    }
    offset = b.pos - b0;
    return where;
}

}  // namespace

SMagnetPlacement MagnetDock(const QRect& main, const QRect& current, const QRect& proposed) {
    SMagnetPlacement out;
    out.Rect = proposed;
    if (proposed.width() == 0 && proposed.height() == 0 && (current.width() != 0 || current.height() != 0))
        return out;
    const bool resizing = proposed.size() != current.size();
    const int left = main.x(), top = main.y(), right = main.x() + main.width(), bottom = main.y() + main.height();
    // Step 2: left or right of the main window.
    Span x{proposed.x(), proposed.width()}, y{proposed.y(), proposed.height()};
    int offset = 0;
    const int beside = DockAlong(left, right, top, bottom, x, y, resizing, offset);
    int side = beside == 1 ? kDockLeft : beside == 2 ? kDockRight : kDockNone;
    // Step 3: above or below it, on the position step 2 left; a docking here replaces that one.
    Span x2 = x, y2 = y;
    int offset2 = 0;
    if (const int aboveBelow = DockAlong(top, bottom, left, right, y2, x2, resizing, offset2)) {
        side = aboveBelow == 1 ? kDockAbove : kDockBelow;
        offset = offset2;
        x = x2;
        y = y2;
    }
    out.Rect = QRect(x.pos, y.pos, std::max(0, x.size), std::max(0, y.size));
    out.Side = side;
    out.Docked = side != kDockNone ? 1 : 0;
    out.Offset = side != kDockNone ? offset : 0;
    return out;
}

CMagnetDialog::CMagnetDialog(const QString& layoutName, QWidget* parent)
    : platform::ui::HostDialog(layoutName, parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
}

CMagnetDialog::~CMagnetDialog() {
    DockTo(nullptr);
    for (const QPointer<QWidget>& f : followers_)
        if (auto* follower = qobject_cast<CMagnetDialog*>(f.data()); follower && follower->mainWnd_ == this)
            follower->mainWnd_ = nullptr;
}

void CMagnetDialog::CreateTool() {
    LoadHostLayout();
    OnInitDialog();
}

void CMagnetDialog::OnInitDialog() {
    if (created_) return;
    created_ = true;
    ApplyAlpha();
    OnInitTool();
}

void CMagnetDialog::DockTo(CMagnetDialog* main) {
    if (mainWnd_ == main) return;
    if (mainWnd_) std::erase_if(mainWnd_->followers_, [this](const QPointer<QWidget>& f) { return f.isNull() || f == this; });
    mainWnd_ = main;
    if (main && std::find(main->followers_.begin(), main->followers_.end(), this) == main->followers_.end())
        main->followers_.emplace_back(this);
    if (!main) docked_ = side_ = offset_ = 0;
}

void CMagnetDialog::MoveWindow(const QRect& rect) {
    QRect target = rect;
    if (mainWnd_ && !mainWnd_->isMinimized()) {
        const SMagnetPlacement placed = MagnetDock(mainWnd_->geometry(), geometry(), rect);
        target = placed.Rect;
        docked_ = placed.Docked;
        side_ = placed.Side;
        offset_ = placed.Offset;
    }
    placing_ = true;
    setGeometry(target);
    placing_ = false;
    MoveFollowers();
}

void CMagnetDialog::Follow(CMagnetDialog* f) {
    const QRect m = geometry();
    const QSize s = f->size();
    QPoint to;
    switch (f->side_) {
        case kDockLeft: to = QPoint(m.left() - s.width(), m.top() + f->offset_); break;
        case kDockRight: to = QPoint(m.left() + m.width(), m.top() + f->offset_); break;
        case kDockAbove: to = QPoint(m.left() + f->offset_, m.top() - s.height()); break;
        case kDockBelow: to = QPoint(m.left() + f->offset_, m.top() + m.height()); break;
        default: return;
    }
    f->MoveWindow(QRect(to, s));
}

void CMagnetDialog::MoveFollowers() {
    std::erase_if(followers_, [](const QPointer<QWidget>& f) { return f.isNull(); });
    const auto followers = followers_;  // a follower may re-dock while it moves
    for (const QPointer<QWidget>& w : followers)
        if (auto* f = qobject_cast<CMagnetDialog*>(w.data()); f && f->docked_) Follow(f);
}

void CMagnetDialog::SetAlpha(int alpha) {
    alpha_ = std::clamp(alpha, 0, 255);
    ApplyAlpha();
    update();
}

void CMagnetDialog::ApplyAlpha() {
    if (isWindow()) setWindowOpacity(alpha_ / 255.0);
}

void CMagnetDialog::moveEvent(QMoveEvent* event) {
    platform::ui::HostDialog::moveEvent(event);
    if (placing_ || !isWindow()) return;
    // A move made by the window system (a drag): dock as Windows would have before it.
    if (mainWnd_ && !mainWnd_->isMinimized()) {
        const QRect before(event->oldPos(), size());
        const SMagnetPlacement placed = MagnetDock(mainWnd_->geometry(), before, geometry());
        docked_ = placed.Docked;
        side_ = placed.Side;
        offset_ = placed.Offset;
        if (placed.Rect != geometry()) {
            placing_ = true;
            setGeometry(placed.Rect);
            placing_ = false;
        }
    }
    MoveFollowers();
}

void CMagnetDialog::resizeEvent(QResizeEvent* event) {
    platform::ui::HostDialog::resizeEvent(event);
    if (!placing_) MoveFollowers();
}

void CMagnetDialog::paintEvent(QPaintEvent* event) {
    ApplyAlpha();
    platform::ui::HostDialog::paintEvent(event);
}

}  // namespace workstation
