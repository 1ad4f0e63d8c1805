// Magnet docking of the measuring tools' windows.
#include <WorkstationMeasure/MagnetDialog.h>

#include <QMoveEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cstdlib>

namespace workstation {
namespace {

bool Touches(int a, int b) { return std::abs(a - b) <= kMagnetReach; }

// The working values of one docking: position and size as Windows proposes them.
struct Proposal {
    int x, y, cx, cy;
};

// Step 2: a window beside the main window (left or right of it).
int DockBeside(const QRect& m, Proposal& p, bool resizing, int& offset) {
    const int mLeft = m.left(), mTop = m.top(), mRight = m.left() + m.width(), mBottom = m.top() + m.height();
    if (!(mTop - p.cy < p.y && p.y < mBottom)) return kDockNone;
    int side = kDockNone;
    if (Touches(p.x + p.cx, mLeft)) {
        side = kDockLeft;
        if (resizing) p.cx = mLeft - p.x;
        else p.x = mLeft - p.cx;
    } else if (Touches(p.x, mRight)) {
        side = kDockRight;
        if (resizing) p.cx = p.x + p.cx - mRight;
        p.x = mRight;
    }
    if (side == kDockNone) return side;
    if (Touches(p.y, mTop)) {
        if (resizing) p.cy = p.y + p.cy - mTop;
        p.y = mTop;
    }
    if (Touches(p.y + p.cy, mBottom)) {
        if (resizing) p.cy = mBottom - p.y;
        else p.y = mBottom - p.cy;
    }
    offset = p.y - mTop;
    return side;
}

// Step 3: a window above or below the main window.
int DockAboveBelow(const QRect& m, Proposal& p, bool resizing, int& offset) {
    const int mLeft = m.left(), mTop = m.top(), mRight = m.left() + m.width(), mBottom = m.top() + m.height();
    if (!(mLeft - p.cx < p.x && p.x < mRight)) return kDockNone;
    int side = kDockNone;
    if (Touches(p.y + p.cy, mTop)) {
        side = kDockAbove;
        if (resizing) p.cy = mTop - p.y;
        else p.y = mTop - p.cy;
    } else if (Touches(p.y, mBottom)) {
        side = kDockBelow;
        if (resizing) p.cy = p.y + p.cy - mBottom;
        p.y = mBottom;
    }
    if (side == kDockNone) return side;
    if (Touches(p.x, mLeft)) {
        if (resizing) p.cx = p.x + p.cx - mLeft;
        p.x = mLeft;
    }
    if (Touches(p.x + p.cx, mRight)) {
        if (resizing) p.cx = mRight - p.x;
        else p.x = mRight - p.cx;
    }
    offset = p.x - mLeft;
    return side;
}

}  // namespace

SMagnetPlacement MagnetDock(const QRect& main, const QRect& current, const QRect& proposed) {
    SMagnetPlacement out;
    out.Rect = proposed;
    if (proposed.width() == 0 && proposed.height() == 0 && (current.width() != 0 || current.height() != 0))
        return out;
    const bool resizing = proposed.size() != current.size();
    Proposal p{proposed.x(), proposed.y(), proposed.width(), proposed.height()};
    int offset = 0;
    int side = DockBeside(main, p, resizing, offset);
    Proposal q = p;
    int offset2 = 0;
    if (const int side2 = DockAboveBelow(main, q, resizing, offset2); side2 != kDockNone) {
        side = side2;
        offset = offset2;
        p = q;
    }
    out.Rect = QRect(p.x, p.y, std::max(0, p.cx), std::max(0, p.cy));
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
