// The wave host window's input handling.
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace workstation {

// Turns mouse and keyboard input on one widget into calls on a panel that it points to but does
// not own. A press records the start point and the kind of gesture, moves act on it and the
// release ends it: a plain drag scrolls, a drag with Ctrl held shifts one cell, and a pull
// measures or moves a divider. The panel makes the picture; painting only copies it. With no panel
// set, mouse and key events go straight to the base class.
CDlgDrawWava::CDlgDrawWava(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // when it hovers over a divider.
    setMouseTracking(true);
}

CDlgDrawWava& CDlgDrawWava::Instance()
{
    // Made on first use; the real-window handler that hosts it deletes it at its end, and a later
    // request makes a new one.
    static QPointer<CDlgDrawWava> window;
    if (window.isNull()) window = new CDlgDrawWava;
    return *window;
}

void CDlgDrawWava::SetPanel(CEcgWavePanel* panel)
{
    // The old connection goes first, or the previous panel's bar would keep resetting PullState.
    // The new bar is looked up only here, so the panel needs its bar before it is set.
    QObject::disconnect(scrollConnection_);
    panel_ = panel;
    if (panel_ != nullptr && panel_->ScrollBar() != nullptr)
        scrollConnection_ = connect(panel_->ScrollBar(), &QScrollBar::valueChanged, this, [this](int) {
            // Any scroll change cancels the pull measurement (the panel redraws itself).
            PullState = 0;
        });
    update();
}

void CDlgDrawWava::keyPressEvent(QKeyEvent* event)
{
    if (panel_ != nullptr && event->key() == Qt::Key_Control) {
        verticalMove_ = true;
        setCursor(Qt::SizeVerCursor);
    }
    QWidget::keyPressEvent(event);
}

void CDlgDrawWava::keyReleaseEvent(QKeyEvent* event)
{
    if (panel_ != nullptr && event->key() == Qt::Key_Control) {
        verticalMove_ = false;
        setCursor(Qt::ArrowCursor);
    }
    QWidget::keyReleaseEvent(event);
}

void CDlgDrawWava::mousePressEvent(QMouseEvent* event)
{
    if (panel_ != nullptr && event->button() == Qt::LeftButton) {
        setFocus();
        const QPoint p = event->position().toPoint();
        if (!verticalMove_) {
            if (rect().contains(p)) {
                lastX_ = p.x();
                dragging_ = true;
            }
        } else {
            SelectedCell = panel_->HitTestCell(p.x(), p.y());
            if (SelectedCell >= 0) {
                lastY_ = p.y();
                dragging_ = true;
            }
        }
        // A finished pull (2) restarts at 1 from the new point; 0 means measuring is off and stays
        // off.
        if (PullState != 0) {
            pullStartX_ = p.x();
            pullStartY_ = p.y();
            PullState = 1;
        }
        if (panel_->DividerOn != 0) DividerGrab = panel_->HitTestDivider(p.x(), p.y());
    }
    QWidget::mousePressEvent(event);
}

void CDlgDrawWava::mouseReleaseEvent(QMouseEvent* event)
{
    if (panel_ != nullptr && event->button() == Qt::LeftButton) {
        dragging_ = false;
        if (PullState == 1) PullState = 2;
        if (DividerGrab > 0 && panel_->DividerOn != 0) {
            setCursor(Qt::ArrowCursor);
            DividerGrab = -1;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void CDlgDrawWava::mouseMoveEvent(QMouseEvent* event)
{
    if (panel_ != nullptr) {
        const QPoint p = event->position().toPoint();
        if (dragging_ && !verticalMove_ && panel_->DividerOn == 0) {
            if (QScrollBar* bar = panel_->ScrollBar()) {
                const QSignalBlocker block(bar);  // a drag is not a scroll: the measurement stays
                // Pixels are added as samples: at value 200, a move from x 50 to x 60 gives 210.
                // The blocked signal also keeps the panel's own handler from redrawing, hence the
                // explicit Redraw below.
                bar->setValue(bar->value() + (p.x() - lastX_));
            }
            lastX_ = p.x();
            panel_->Redraw();
            if (PullState != 0) setCursor(Qt::PointingHandCursor);
            // Must follow Redraw, because the box is drawn over a copy of the picture Redraw has
            // just composed.
            if (PullState == 1) panel_->DrawMeasureBox(pullStartX_, pullStartY_, p.x(), p.y());
        } else if (dragging_ && verticalMove_) {
            panel_->ShiftCell(SelectedCell, p.y() - lastY_);
            lastY_ = p.y();
            setCursor(Qt::SizeVerCursor);
            // A full Redraw would lay the cells out afresh and lose the shift just made.
            panel_->RedrawShifted();
        } else if (panel_->DividerOn != 0) {
            if (DividerGrab > 0) {
                setCursor(Qt::PointingHandCursor);
                panel_->DividerEnd = panel_->SampleAt(p.x());
                panel_->Redraw();
            } else if (panel_->HitTestDivider(p.x(), p.y()) > 0) {
                setCursor(Qt::PointingHandCursor);
            }
        }
    }
    QWidget::mouseMoveEvent(event);
}

namespace {
// One opener serves all windows of this class; while it is empty, a double click only runs the
// analysis.
CDlgDrawWava::LeadOpener& LeadOpenerSlot()
{
    static CDlgDrawWava::LeadOpener opener;
    return opener;
}
}  // namespace

void CDlgDrawWava::SetLeadOpener(LeadOpener opener) { LeadOpenerSlot() = std::move(opener); }

void CDlgDrawWava::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The analysis runs first; a lead cell under the point then opens the beat magnifier.
    if (panel_ != nullptr && event->button() == Qt::LeftButton) {
        panel_->Analyse();
        const QPoint p = event->position().toPoint();
        const int cell = panel_->HitTestCell(p.x(), p.y());
        if (cell >= 0 && LeadOpenerSlot()) LeadOpenerSlot()(*panel_, cell);
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CDlgDrawWava::paintEvent(QPaintEvent*)
{
    PaintPanelHost(*this, panel_);
}

void CDlgDrawWava::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (panel_ != nullptr) panel_->Redraw();
}

void CDlgDrawWava::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Ctrl is seen only with the keyboard focus, so the window takes it without waiting for a
    // click.
    setFocus();
}

}  // namespace workstation
