// The slider, jaw, stand and sliding bar of the screen calipers.
#include <WorkstationMeasure/CaliperWindows.h>

#include <WorkstationMeasure/CaliperReadings.h>
#include <WorkstationMeasure/CaliperResult.h>
#include <WorkstationMeasure/CalipersDlg.h>
#include <WorkstationMeasure/FlatButton.h>
#include <WorkstationMeasure/MemDC.h>
#include <platform/ui/HostWindow.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

namespace workstation {
namespace {

using namespace platform::ui;

// Implements the movable parts of the calipers: a slider inside the ruler bar that measures time,
// a jaw below it, and a stand with a sliding bar that measures amplitude. A left press, move and
// release become states 1, 2 and 3 in an SDragReport, sent to the bar or the stand, which checks
// the limits, moves the window and hands back the new pixel distance. The distance is then
// converted with the shared speed, gain and sampling data and shown in two text boxes. The child
// controls are made in OnInitTool, so layout and updates before it skip them.
constexpr COLORREF kSliderBack = RGB(184, 184, 184);
constexpr COLORREF kToolBack = RGB(200, 200, 200);
constexpr COLORREF kValueBack = RGB(217, 222, 225);

// Button ids of the slider, left to right: H, M, S, L, R, I.
constexpr int kHide = 2003, kMenu = 2004, kNarrower = 2005, kWider = 2006, kLeft = 2007, kRight = 2008;
constexpr int kCaliperWindowsCloseTool = 2;

// Menu ids.
constexpr int kSendFirst = 2018, kSendLast = 2029;
constexpr int kDivider = 2012, kMeasureAxis = 2013, kAxisTable = 2014, kLowerRuler = 2015, kLockCursor = 2016,
              kHideRuler = 2017;
// Both groups must stay consecutive and in the order of the unit constants: OnMenuCommand
// subtracts the first id, so 2032 becomes horizontal unit 2 and 2034 vertical unit 1.
constexpr int kUnitMmH = 2030, kUnitBpmH = 2031, kUnitMsH = 2032, kUnitMmV = 2033, kUnitMvV = 2034;
constexpr int kOpaque = 2035, kHalf = 2036, kClear = 2037;

// Used for window masks: pixels outside the polygon are neither drawn nor hit by the mouse.
QRegion PolygonRegion(std::initializer_list<QPoint> points) { return QRegion(QPolygon(QList<QPoint>(points))); }

void FillClient(QWidget* w, COLORREF colour) {
    DeviceContext dc(w);
    if (dc.IsValid()) dc.FillSolidRect(RECT{0, 0, w->width(), w->height()}, colour);
}

}  // namespace

// ---- text box ----

CCaliperTextBox::CCaliperTextBox(QWidget* parent, COLORREF text, COLORREF background, bool atTop)
    : QWidget(parent), textColour_(text), background_(background), atTop_(atTop) {
    // Presses pass through to the parent, so a drag can start on top of the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CCaliperTextBox::SetText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    update();
}

void CCaliperTextBox::paintEvent(QPaintEvent*) {
    DeviceContext target(this);
    if (!target.IsValid()) return;
    MEM::CMemDC mem(&target);
    RECT r{0, 0, width(), height()};
    mem->FillSolidRect(r, background_);
    if (font_) mem->SelectFont(*font_);
    mem->SetBkMode(TRANSPARENT);
    mem->SetTextColor(textColour_);
    mem->DrawText(text_, r, DT_SINGLELINE | DT_CENTER | (atTop_ ? DT_TOP : DT_VCENTER));
}

// ---- drag reports ----

void CDragReportingDlg::mousePressEvent(QMouseEvent* event) {
    // Without a left press dragging_ stays false, and later moves and releases go unreported.
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    Report(1, event->position().toPoint());
}

void CDragReportingDlg::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) Report(2, event->position().toPoint());
}

void CDragReportingDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return;
    dragging_ = false;
    Report(3, event->position().toPoint());
}

// ---- slider ----

CHorSliderDlg::CHorSliderDlg(CCalipersDlg* bar)
    : CDragReportingDlg(QStringLiteral("LAYOUT:dialog_caliper_tool"), bar), bar_(bar) {
    // Makes the slider a child widget drawn inside the bar instead of a window of its own, so its
    // geometry is in bar coordinates.
    setWindowFlags(Qt::Widget);
}

CHorSliderDlg::~CHorSliderDlg() = default;

void CHorSliderDlg::OnInitTool() {
    unitBox_ = new CCaliperTextBox(this, RGB(0, 0, 0), kSliderBack, false);
    valueBox_ = new CCaliperTextBox(this, RGB(0, 0, 0), kValueBack, false);
    unitBox_->SetFont(&bar_->LabelFont());
    valueBox_->SetFont(&bar_->ValueFont());
    const char* texts[] = {"H", "M", "S", "L", "R", "I"};
    const int ids[] = {kHide, kMenu, kNarrower, kLeft, kRight, kWider};
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto* b = new CFlatButton(QString::fromLatin1(texts[i]), QRect(), this, ids[i]);
        b->SetColours(RGB(0, 0, 0), kSliderBack, RGB(0, 0, 0), kSliderBack);
        b->SetButtonFont(&bar_->LabelFont());
        connect(b, &CFlatButton::Command, this, [this](int id) { OnCommand(id); });
        buttons_[i] = b;
    }
    menu_.LoadMenu(QStringLiteral("SMENU:menu_calipers"));
    // The marks state the starting choices and must agree with the initial units, alpha and ruler
    // state.
    for (const int id : {kUnitMsH, kUnitMvV, kLowerRuler, kOpaque, kLockCursor}) menu_.CheckItem(id, true);
    UpdateBoxes();
}

void CHorSliderDlg::resizeEvent(QResizeEvent* event) {
    CDragReportingDlg::resizeEvent(event);
    const int w = width(), h = height(), left = w * 5 / 12, third = h / 3;
    // The shape: the left 5/12 at full height joined with a tab over the middle half.
    QPainterPath shape;
    shape.addRect(0, 0, left, h);
    QPainterPath tab;
    // The tab starts 5 pixels inside the left block, which hides its two left rounded corners and
    // leaves no notch at the joint.
    tab.addRoundedRect(QRectF(left - 5, h / 4, w - left + 5, h / 2), 5, 5);
    setMask(QRegion(shape.united(tab).toFillPolygon().toPolygon()));
    if (!unitBox_) return;
    unitBox_->setGeometry(0, 0, left, third);
    valueBox_->setGeometry(0, third, left, third);
    buttons_[0]->setGeometry(0, 2 * third, left / 2, h - 2 * third);
    buttons_[1]->setGeometry(left / 2, 2 * third, left - left / 2, h - 2 * third);
    // Four buttons share the tab: at width 200, left is 83 and (200 - 83) / 4 gives 29 pixels for
    // each.
    const int tabWidth = (w - left) / 4;
    for (int i = 0; i < 4; ++i) buttons_[size_t(2 + i)]->setGeometry(left + i * tabWidth, h / 4, tabWidth, h / 2);
}

void CHorSliderDlg::paintEvent(QPaintEvent*) { FillClient(this, kSliderBack); }

void CHorSliderDlg::SetDistance(int distance) {
    distance_ = std::max(distance, 0);
    UpdateBoxes();
}

int CHorSliderDlg::ReadingMs() const {
    const SCaliperShared& shared = CaliperShared();
    // Built per reading from this widget, so the conversion uses its current resolution.
    const CReadingPainter painter(this);
    return SamplesToMs(
        CaliperSamples(painter.Get(), distance_, shared.SamplingRate, shared.Speed, shared.SamplesPerLead),
        shared.SamplingRate);
}

QString CHorSliderDlg::UnitText() const { return HorizontalUnitText(unit_); }
QString CHorSliderDlg::ValueText() const { return TimeReadingText(ReadingMs(), unit_, CaliperShared().Speed); }

void CHorSliderDlg::UpdateBoxes() {
    if (!unitBox_) return;
    unitBox_->SetText(UnitText());
    valueBox_->SetText(ValueText());
}

void CHorSliderDlg::Report(int state, const QPoint& local) {
    // Bar coordinates stay fixed while the slider moves under the pointer; slider coordinates
    // would shift with each step and spoil the differences the bar takes.
    const QPoint at = mapToParent(local);
    SDragReport report{state, at.x(), at.y()};
    // Sent, not posted: report lives on the stack and its address is valid only until this
    // function returns.
    SendWindowMessage(bar_, CaliperMsg::SliderDrag, reinterpret_cast<uintptr_t>(&report), 0);
}

void CHorSliderDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && !bar_->HasTrayIcon()) {
        // Without a tray this menu is the way back from a fully transparent tool.
        ShowMenu(event->globalPosition().toPoint());
        return;
    }
    CDragReportingDlg::mousePressEvent(event);
}

void CHorSliderDlg::changeEvent(QEvent* event) {
    CDragReportingDlg::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && Dragging()) {
        // Losing activation in mid-drag may swallow the release, so the drag is ended here and
        // state 3 is reported in its place.
        EndDrag();
        Report(3, mapFromGlobal(QCursor::pos()));
    }
}

void CHorSliderDlg::ShowMenu(const QPoint& at) {
    KitMenu shown;
    // Works on a copy, so Close is not added to menu_ again at each opening.
    std::vector<MenuItem> items = menu_.Items();
    if (!bar_->HasTrayIcon()) {
        // No tray icon carries "Close" on this desktop: the menu does.
        MenuItem sep;
        sep.separator = true;
        items.push_back(sep);
        MenuItem close;
        close.id = kCaliperWindowsCloseTool;
        close.text = QStringLiteral("Close");
        items.push_back(close);
    }
    shown.SetItems(std::move(items));
    shown.TrackPopupMenu(at, this);
}

void CHorSliderDlg::OnCommand(int id) {
    const int clientWidth = bar_->width();
    switch (id) {
        // Posted so that the button's click handler finishes before the tool is hidden or closed.
        case kHide: PostWindowMessage(bar_, CaliperMsg::HideTool, 0, 0); break;
        case kMenu: ShowMenu(QCursor::pos()); break;
        case kNarrower:
            // ResizeBar moves both edges by 50, so a step changes the width by 100. These limits
            // keep the result between 550 and 950, and those of kWider between 650 and 1050.
            if (clientWidth >= 650 && clientWidth <= 1050) bar_->ResizeBar(-50);
            break;
        case kWider:
            if (clientWidth >= 550 && clientWidth <= 950) bar_->ResizeBar(50);
            break;
        case kLeft: bar_->MoveBar(-5); break;
        case kRight: bar_->MoveBar(5); break;
        default: break;
    }
}

void CHorSliderDlg::CheckOnly(std::initializer_list<int> group, int id) {
    for (const int item : group) menu_.CheckItem(item, item == id);
}

void CHorSliderDlg::OnMenuCommand(int id) {
    if (id >= kSendFirst && id <= kSendLast) {
        PostWindowMessage(bar_, CaliperMsg::SendValue, uintptr_t(id), 0);
        return;
    }
    const MenuItem* item = menu_.FindItem(id);
    const bool checked = item && item->checked;
    switch (id) {
        case kDivider:
            menu_.CheckItem(id, !checked);
            if (CaliperShared().Owner) PostWindowMessage(CaliperShared().Owner, CaliperMsg::ToggleDivider, 0, 0);
            break;
        case kUnitMmH:
        case kUnitBpmH:
        case kUnitMsH:
            CheckOnly({kUnitMmH, kUnitBpmH, kUnitMsH}, id);
            unit_ = id - kUnitMmH;
            UpdateBoxes();
            break;
        case kUnitMmV:
        case kUnitMvV:
            CheckOnly({kUnitMmV, kUnitMvV}, id);
            // The stand and its sliding bar do not exist until the ruler bar has run CreateTools.
            if (CVerActiveDlg* sliding = bar_->SlidingBar()) sliding->SetVerticalUnit(id - kUnitMmV);
            break;
        case kMeasureAxis:
            // Toggles first, then reads the state back, so that the mark follows the windows.
            bar_->ToggleAxis();
            menu_.CheckItem(id, bar_->AxisShown());
            break;
        case kAxisTable: bar_->OpenAxisTable(); break;
        case kLowerRuler:
            menu_.CheckItem(id, !checked);
            bar_->ToggleLowerRuler();
            break;
        case kOpaque:
        case kHalf:
        case kClear:
            CheckOnly({kOpaque, kHalf, kClear}, id);
            bar_->SetToolAlpha(id == kOpaque ? 255 : id == kHalf ? 128 : 0);
            break;
        case kLockCursor: break;
        case kHideRuler: PostWindowMessage(bar_, CaliperMsg::HideTool, 0, 0); break;
        case kCaliperWindowsCloseTool: bar_->CloseTool(); break;
        default: break;
    }
}

// ---- jaw ----

CHorJawDlg::CHorJawDlg(QWidget* parent) : CMagnetDialog(QStringLiteral("LAYOUT:dialog_caliper_tool"), parent) {}

void CHorJawDlg::resizeEvent(QResizeEvent* event) {
    CMagnetDialog::resizeEvent(event);
    const int w = width(), h = height();
    // Slants the lower edge: at 60 by 200 the right side ends at (30, 185), the left at (0, 200).
    setMask(PolygonRegion({{0, 0}, {w, 0}, {w - 30, h - 15}, {0, h}}));
}

void CHorJawDlg::paintEvent(QPaintEvent*) { FillClient(this, kToolBack); }

// ---- stand ----

CVerDlg::CVerDlg(QWidget* parent) : CMagnetDialog(QStringLiteral("LAYOUT:dialog_caliper_tool"), parent) {
    // Delivers moves with no button held, which mouseMoveEvent uses to end a stale drag.
    setMouseTracking(true);
}

// Deleting a Qt child takes it off its parent's list, so the base destructor does not delete it
// again.
CVerDlg::~CVerDlg() { delete bar_; }

void CVerDlg::OnInitTool() {
    bar_ = new CVerActiveDlg(this);
    bar_->CreateTool();
    bar_->DockTo(this);
}

void CVerDlg::resizeEvent(QResizeEvent* event) {
    CMagnetDialog::resizeEvent(event);
    const int w = width(), h = height();
    setMask(PolygonRegion({{0, 0}, {w, 0}, {w, h}, {w - 20, h - 15}, {0, h / 3}}));
}

void CVerDlg::paintEvent(QPaintEvent*) { FillClient(this, kToolBack); }

void CVerDlg::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held Qt sends moves to the widget that was pressed. A move that reaches
    // the stand therefore means the sliding bar's drag is over, even if its release was lost.
    dragState_ = 0;
    if (bar_) bar_->EndDrag();
    CMagnetDialog::mouseMoveEvent(event);
}

bool CVerDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    if (message != CaliperMsg::BarDrag || !wParam) return CMagnetDialog::OnWindowMessage(message, wParam, lParam, result);
    const auto* report = reinterpret_cast<const SDragReport*>(wParam);
    OnBarDrag(report->State, QPoint(report->X, report->Y));
    return true;
}

void CVerDlg::OnBarDrag(int state, const QPoint& at) {
    if (!bar_) return;
    if (state == 1) {
        dragState_ = 1;
        pressPoint_ = lastPoint_ = at;
    } else if (state == 3) {
        dragState_ = 3;
    } else if (state == 2 && (dragState_ == 1 || dragState_ == 2)) {
        dragState_ = 2;
        const int dy = at.y() - lastPoint_.y();
        const QRect stand = geometry(), bar = bar_->geometry();
        const int newTop = bar.y() + dy;
        // The bar must stay within the stand's height. With a stand of 200 and a bar of 40 its
        // offset runs from 0 to 160; a step that would overshoot is refused whole, not shortened.
        const bool down = dy > 0 && newTop + bar.height() <= stand.y() + stand.height();
        const bool up = dy < 0 && newTop >= stand.y();
        if (down || up) {
            bar_->MoveWindow(QRect(bar.x(), newTop, bar.width(), bar.height()));
            // Moved on only after an accepted step, so a pointer that ran past the end must come
            // back to the grab point before the bar follows again.
            lastPoint_ = at;
        }
    }
    // Runs for each state, so press and release refresh the reading too. Equal tops give distance
    // 0.
    bar_->SetDistance(bar_->geometry().y() - geometry().y());
}

// ---- sliding bar ----

CVerActiveDlg::CVerActiveDlg(CVerDlg* stand)
    : CDragReportingDlg(QStringLiteral("LAYOUT:dialog_caliper_tool"), stand), stand_(stand) {}

void CVerActiveDlg::OnInitTool() {
    valueBox_ = new CCaliperTextBox(this, RGB(0, 0, 0), kToolBack, true);
    unitBox_ = new CCaliperTextBox(this, RGB(0, 0, 0), kToolBack, true);
    // The fonts belong to the ruler bar; under another parent the cast gives null and the boxes
    // keep their default.
    if (auto* bar = qobject_cast<CCalipersDlg*>(stand_->parentWidget())) {
        valueBox_->SetFont(&bar->ValueFont());
        unitBox_->SetFont(&bar->LabelFont());
    }
    UpdateBoxes();
}

void CVerActiveDlg::resizeEvent(QResizeEvent* event) {
    CDragReportingDlg::resizeEvent(event);
    const int w = width(), h = height();
    setMask(PolygonRegion({{0, 0}, {w, 0}, {w - 10, 15}, {0, h}}));
    if (!valueBox_) return;
    // At width 120 the value gets 90 pixels and the unit the remaining 30.
    valueBox_->setGeometry(0, 0, w * 3 / 4, h);
    unitBox_->setGeometry(w * 3 / 4, 0, w - w * 3 / 4, h);
}

void CVerActiveDlg::paintEvent(QPaintEvent*) { FillClient(this, kToolBack); }

void CVerActiveDlg::SetVerticalUnit(int unit) {
    unit_ = unit;
    UpdateBoxes();
}

void CVerActiveDlg::SetDistance(int distance) {
    distance_ = distance;
    UpdateBoxes();
}

float CVerActiveDlg::ReadingMv() const {
    const CReadingPainter painter(this);
    return CaliperMillivolts(painter.Get(), distance_, CaliperShared().Gain);
}

QString CVerActiveDlg::ValueText() const { return AmplitudeReadingText(ReadingMv(), unit_, CaliperShared().Gain); }
QString CVerActiveDlg::UnitText() const { return VerticalUnitText(unit_); }

void CVerActiveDlg::UpdateBoxes() {
    if (!valueBox_) return;
    valueBox_->SetText(ValueText());
    unitBox_->SetText(UnitText());
}

void CVerActiveDlg::Report(int state, const QPoint& local) {
    // Goes through screen coordinates because the sliding bar is a window of its own, and into the
    // stand's because the stand keeps still during the drag.
    const QPoint at = stand_->mapFromGlobal(mapToGlobal(local));
    SDragReport report{state, at.x(), at.y()};
    SendWindowMessage(stand_, CaliperMsg::BarDrag, reinterpret_cast<uintptr_t>(&report), 0);
}

}  // namespace workstation
