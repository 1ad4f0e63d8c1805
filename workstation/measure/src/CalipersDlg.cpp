// The ruler bar of the screen calipers: tool windows, slider drags, sending, tray icon, face.
#include <WorkstationMeasure/CalipersDlg.h>

#include <WorkstationMeasure/AxisTools.h>
#include <WorkstationMeasure/CaliperReadings.h>
#include <WorkstationMeasure/CaliperWindows.h>
#include <WorkstationMeasure/MemDC.h>
#include <WorkstationMeasure/SharedImageLists.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWindow>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

using namespace platform::ui;

// Runs the ruler bar, the main window of the calipers. Construction fills the shared record,
// OnInitTool posts CreateTools, and that call makes the other tool windows and places them around
// the bar. Slider drags come in as messages; the bar moves slider and jaw and gives the slider its
// distance from the scale's start. A send command reads the slider and the sliding bar, writes one
// field of the caller's result and notifies the owner. Whether a tray icon exists decides how
// hiding and closing work, and two flags remember which optional windows to show again.
constexpr int kSliderWidth = 200;
constexpr int kStandWidth = 60, kStandHeight = 200;
constexpr int kSlidingWidth = 120, kSlidingHeight = 40;
constexpr int kCalipersDlgCloseTool = 2;

// QRect's own right() is x + width - 1, so 0 and 200 would give 199 instead of 200.
int Right(const QRect& r) { return r.x() + r.width(); }    // exclusive, as RECT.right
int Bottom(const QRect& r) { return r.y() + r.height(); }  // exclusive, as RECT.bottom

LogFont ToolFont() {
    LogFont font;
    font.Height = 10;
    font.Weight = 100;
    font.Italic = true;
    font.Face = QStringLiteral("宋体");
    return font;
}

// The stored field of a send command; null for the time-only commands handled apart.
float SCaliperResult::*AmplitudeField(int command) {
    switch (command) {
        case 2024: return &SCaliperResult::SV1;
        case 2025: return &SCaliperResult::SV2;
        case 2026: return &SCaliperResult::SV5;
        case 2027: return &SCaliperResult::RV1;
        case 2028: return &SCaliperResult::RV5;
        case 2029: return &SCaliperResult::RV6;
        default: return nullptr;
    }
}

// The command numbers must match the slider's send ids, 2018 to 2029. Two lookups are needed
// because times are int32_t and amplitudes float; 2023, the heart rate, is in neither.
int32_t SCaliperResult::*TimeField(int command) {
    switch (command) {
        case 2018: return &SCaliperResult::PDuration;
        case 2019: return &SCaliperResult::PRInterval;
        case 2020: return &SCaliperResult::QRSDuration;
        case 2021: return &SCaliperResult::QTInterval;
        case 2022: return &SCaliperResult::TDuration;
        default: return nullptr;
    }
}

}  // namespace

// The result and the owner are kept as plain pointers and must outlive the tool. The record is
// shared, so a second bar would overwrite the values of the first.
CCalipersDlg::CCalipersDlg(float speed, SCaliperResult* result, const SEcgWaveSettings* header, float gain,
                           QWidget* owner, QWidget* parent)
    : CMagnetDialog(QStringLiteral("LAYOUT:dialog_calipers"), parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMouseTracking(true);
    SCaliperShared& shared = CaliperShared();
    shared.Speed = speed;
    shared.Gain = gain;
    shared.Result = result;
    // With no header the rate is 0: readings then come out as 0 ms, the value box stays empty and
    // SendValue stores nothing.
    shared.SamplingRate = header ? header->SampleRate : 0;
    shared.SamplesPerLead = header ? header->SampleCount : 0;
    shared.Owner = owner;
}

CCalipersDlg::~CCalipersDlg() {
    // Followers go before the windows they are docked to.
    table_.reset();
    entry_.reset();
    meter_.reset();
    jaw_.reset();
    slider_.reset();
    stand_.reset();
    delete tray_;
}

CVerActiveDlg* CCalipersDlg::SlidingBar() const { return stand_ ? stand_->SlidingBar() : nullptr; }

void CCalipersDlg::ComputeRects() {
    clientRect_ = QRect(0, 0, width(), height());
    sliderRect_ = QRect(0, 0, kSliderWidth, height());
    // The scale starts 60 pixels in, the slider at 0, so the distance stays 0 until the slider's
    // left edge passes 60; at 160 it is 100.
    scaleRect_ = clientRect_.adjusted(60, 12, -60, -12);
}

void CCalipersDlg::OnInitTool() {
    ComputeRects();
    labelFont_ = ToolFont();
    valueFont_ = ToolFont();
    // Posted, not called: CreateTools places its windows from the bar's geometry and should run
    // after this setup. The fonts are set before it because the tools take them.
    PostWindowMessage(this, CaliperMsg::CreateTools, 0, 0);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull())
            if (const CImageList* list = GetImageListByType(GetSharedImageLists(), 28); list && list->GetImageCount())
                icon = QIcon(QPixmap::fromImage(list->Image(0)));
        tray_ = new QSystemTrayIcon(icon, this);
        tray_->setToolTip(platform::ui::Translate(QStringLiteral("测量工具")));
        // Maps Qt's activation reasons to tray notifications, so OnTray deals with two mouse codes
        // and clicks of other kinds are ignored.
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick)
                PostWindowMessage(this, CaliperMsg::TrayNotify, kTrayIconId, kTrayLeftDoubleClick);
            else if (reason == QSystemTrayIcon::Context)
                PostWindowMessage(this, CaliperMsg::TrayNotify, kTrayIconId, kTrayRightButtonUp);
        });
        tray_->show();
    }
}

void CCalipersDlg::CreateTools() {
    if (stand_) return;
    const QRect b = geometry();
    stand_ = std::make_unique<CVerDlg>(this);
    stand_->CreateTool();
    stand_->DockTo(this);
    stand_->MoveWindow(QRect(b.x(), Bottom(b), kStandWidth, kStandHeight));
    stand_->show();
    const QRect s = stand_->geometry();
    // The sliding bar exists by now, because the stand makes it in its own OnInitTool. It starts
    // level with the stand's top, at distance 0.
    SlidingBar()->MoveWindow(QRect(Right(s), s.y(), kSlidingWidth, kSlidingHeight));
    SlidingBar()->show();

    slider_ = std::make_unique<CHorSliderDlg>(this);
    slider_->CreateTool();
    // Bar coordinates here, since the slider is a child of the bar.
    slider_->setGeometry(sliderRect_);
    slider_->show();

    jaw_ = std::make_unique<CHorJawDlg>(this);
    jaw_->CreateTool();
    jaw_->DockTo(this);
    jaw_->MoveWindow(QRect(b.x(), Bottom(b), kStandWidth, kStandHeight));
    jaw_->show();

    meter_ = std::make_unique<CEcgAxisMeterDlg>(this);
    meter_->CreateTool();
    meter_->DockTo(this);
    meter_->MoveWindow(QRect(Right(b), b.y(), meter_->width(), meter_->height()));
    entry_ = std::make_unique<CEcgAxisMeasureDlg>(this);
    entry_->CreateTool();
    // The meter is made first because the entry window needs it. Neither is shown here; ToggleAxis
    // does that.
    entry_->SetMeter(meter_.get());
    entry_->DockTo(this);
    entry_->MoveWindow(QRect(Right(b) - entry_->width(), Bottom(b), entry_->width(), entry_->height()));
    slider_->SetDistance(0);
}

void CCalipersDlg::Replace() {
    if (!stand_) return;
    const QRect b = geometry();
    for (QWidget* w : {static_cast<QWidget*>(stand_.get()), static_cast<QWidget*>(SlidingBar()),
                       static_cast<QWidget*>(jaw_.get())})
        w->setVisible(!lowerHidden_);
    stand_->MoveWindow(QRect(b.x(), Bottom(b), kStandWidth, kStandHeight));
    entry_->MoveWindow(QRect(Right(b) - entry_->width(), Bottom(b), entry_->width(), entry_->height()));
    update();
}

void CCalipersDlg::moveEvent(QMoveEvent* event) {
    CMagnetDialog::moveEvent(event);
    Replace();
}

bool CCalipersDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    switch (message) {
        case CaliperMsg::SliderDrag:
            if (wParam) {
                const auto* report = reinterpret_cast<const SDragReport*>(wParam);
                OnSliderDrag(report->State, QPoint(report->X, report->Y));
            }
            return true;
        case CaliperMsg::CreateTools: CreateTools(); return true;
        case CaliperMsg::HideTool: HideTool(); return true;
        case CaliperMsg::TrayNotify:
            if (wParam == uintptr_t(kTrayIconId)) OnTray(lParam);
            return true;
        case CaliperMsg::SendValue: SendValue(int(wParam)); return true;
        default: return CMagnetDialog::OnWindowMessage(message, wParam, lParam, result);
    }
}

void CCalipersDlg::OnSliderDrag(int state, const QPoint& at) {
    if (state == 1) {
        dragState_ = 1;
        pressPoint_ = lastPoint_ = at;
        return;
    }
    if (state == 3) {
        dragState_ = 3;
        return;
    }
    if (state != 2 || (dragState_ != 1 && dragState_ != 2) || !slider_) return;
    dragState_ = 2;
    const int dx = at.x() - lastPoint_.x();
    const int newLeft = sliderRect_.x() + dx, newRight = Right(sliderRect_) + dx;
    // Right moves stop at the bar's end: a bar 800 wide has its scale from 60 to 740, but the
    // 200-wide slider must end by 800, so its left edge stops at 600 and the distance at 540. Left
    // moves stop at 0.
    const bool allowed = (dx > 0 && newLeft <= Right(scaleRect_) && newRight <= Right(clientRect_)) ||
                         (dx < 0 && newLeft >= clientRect_.x());
    if (allowed) {
        sliderRect_.translate(dx, 0);
        slider_->move(sliderRect_.topLeft());
        lastPoint_ = at;
    }
    // The jaw is a window of its own and hangs from the slider's left edge, so that corner is
    // turned into screen coordinates.
    const QPoint jawAt = mapToGlobal(QPoint(sliderRect_.x(), Bottom(sliderRect_)));
    if (jaw_) jaw_->MoveWindow(QRect(jawAt, QSize(kStandWidth, kStandHeight)));
    slider_->SetDistance(std::max(0, sliderRect_.x() - scaleRect_.x()));
}

void CCalipersDlg::SendValue(int command) {
    SCaliperShared& shared = CaliperShared();
    if (!shared.Result || !slider_) return;
    const int ms = slider_->ReadingMs();
    // Keeps a zero or negative reading from replacing a stored value, and 60000 / ms from dividing
    // by zero. It applies to amplitudes as well.
    if (ms <= 0) return;
    const float mv = SlidingBar() ? SlidingBar()->ReadingMv() : 0.0f;
    // Each lookup returns null for a command it does not know, so the branches try times, heart
    // rate and amplitudes in turn; an unknown command changes nothing and posts nothing.
    if (int32_t SCaliperResult::*field = TimeField(command)) {
        shared.Result->*field = ms;
    } else if (command == 2023) {
        // 800 ms gives 75; the division truncates.
        shared.Result->HeartRate = 60000 / ms;
    } else if (float SCaliperResult::*amplitude = AmplitudeField(command)) {
        shared.Result->*amplitude = mv;
    } else {
        return;
    }
    PostCaliperResult();
}

void CCalipersDlg::ToggleAxis() {
    // The flag is kept so that ShowTool can restore the same state after hiding.
    axisShown_ = !axisShown_;
    if (entry_) entry_->setVisible(axisShown_);
    if (meter_) meter_->setVisible(axisShown_);
}

void CCalipersDlg::OpenAxisTable() {
    table_.reset();
    table_ = std::make_unique<CEcgAxisTableDlg>(this);
    table_->LoadHostLayout();
    table_->show();
}

void CCalipersDlg::ToggleLowerRuler() {
    lowerHidden_ = !lowerHidden_;
    Replace();
}

void CCalipersDlg::SetToolAlpha(int alpha) {
    SetAlpha(alpha);
    // The slider is missing from the list because it is a child drawn within the bar.
    for (CMagnetDialog* w : {static_cast<CMagnetDialog*>(stand_.get()), static_cast<CMagnetDialog*>(SlidingBar()),
                             static_cast<CMagnetDialog*>(jaw_.get()), static_cast<CMagnetDialog*>(entry_.get()),
                             static_cast<CMagnetDialog*>(meter_.get())})
        if (w) w->SetAlpha(alpha);
}

void CCalipersDlg::ResizeBar(int dx) {
    // Both edges move, so the centre stays: dx 50 turns 800 into 900 pixels.
    MoveWindow(geometry().adjusted(-dx, 0, dx, 0));
    // Needs the new width, and puts the slider back to the left end, so the jaw and the distance
    // are reset below.
    ComputeRects();
    if (slider_) {
        slider_->setGeometry(sliderRect_);
        if (jaw_) jaw_->MoveWindow(QRect(mapToGlobal(QPoint(0, height())), QSize(kStandWidth, kStandHeight)));
        slider_->SetDistance(0);
    }
    Replace();
}

void CCalipersDlg::MoveBar(int dx) {
    MoveWindow(geometry().translated(dx, 0));
    Replace();
}

void CCalipersDlg::HideTool() {
    // Hidden, the tool comes back only through the tray icon; without one, hiding ends it.
    if (!tray_) {
        CloseTool();
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(stand_.get()), static_cast<QWidget*>(SlidingBar()),
                       static_cast<QWidget*>(jaw_.get()), static_cast<QWidget*>(entry_.get()),
                       static_cast<QWidget*>(meter_.get()), static_cast<QWidget*>(slider_.get())})
        if (w) w->hide();
    hide();
}

void CCalipersDlg::ShowTool() {
    for (QWidget* w : {static_cast<QWidget*>(stand_.get()), static_cast<QWidget*>(SlidingBar()),
                       static_cast<QWidget*>(jaw_.get())})
        if (w) w->setVisible(!lowerHidden_);
    if (entry_) entry_->setVisible(axisShown_);
    if (meter_) meter_->setVisible(axisShown_);
    if (slider_) slider_->show();
    show();
}

void CCalipersDlg::CloseTool() {
    for (QWidget* w : {static_cast<QWidget*>(stand_.get()), static_cast<QWidget*>(SlidingBar()),
                       static_cast<QWidget*>(jaw_.get()), static_cast<QWidget*>(entry_.get()),
                       static_cast<QWidget*>(meter_.get()), static_cast<QWidget*>(table_.get())})
        if (w) w->hide();
    if (tray_) tray_->hide();
    EndDialog(kCalipersDlgCloseTool);
}

void CCalipersDlg::OnTray(intptr_t mouseMessage) {
    if (mouseMessage == kTrayLeftDoubleClick) {
        ShowTool();
    } else if (mouseMessage == kTrayRightButtonUp) {
        KitMenu menu;
        MenuItem close;
        close.id = kCalipersDlgCloseTool;
        close.text = QStringLiteral("Close");
        menu.SetItems({close});
        // The flag makes the call return the chosen id instead of sending a command, so no owner
        // is needed; a dismissed menu closes nothing.
        if (menu.TrackPopupMenu(QCursor::pos(), nullptr, TPM_RETURNCMD_FLAG) == kCalipersDlgCloseTool) CloseTool();
    }
}

void CCalipersDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && !tray_ && slider_) {
        // Without a tray the slider's menu (with "Close") opens from the bar too, so that a
        // fully transparent tool can still be found and closed.
        QMouseEvent forwarded(event->type(), slider_->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                              event->button(), event->buttons(), event->modifiers());
        // sendEvent returns after delivery, so an event on the stack is enough. The slider's own
        // press handler then opens the menu.
        QApplication::sendEvent(slider_.get(), &forwarded);
        return;
    }
    // The window system carries out the move; moveEvent then brings the followers along.
    // windowHandle() is null before the native window exists.
    if (event->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
}

void CCalipersDlg::mouseMoveEvent(QMouseEvent* event) {
    // A move reaching the bar itself means the slider no longer holds the mouse.
    dragState_ = 0;
    CMagnetDialog::mouseMoveEvent(event);
}

void CCalipersDlg::paintEvent(QPaintEvent*) {
    DeviceContext dc(this);
    if (dc.IsValid()) DrawFace(dc);
}

void CCalipersDlg::DrawFace(DeviceContext& dc) {
    const RECT client{0, 0, width(), height()};
    dc.FillSolidRect(client, RGB(200, 200, 200));
    const RECT inner{10, 10, width() - 10, height() - 10};
    {
        // mem goes out of scope before the ticks, which lie inside the same rectangle and must end
        // up on top.
        MEM::CMemDC mem(&dc, &inner);
        mem->FillSolidRect(inner, RGB(234, 234, 234));
        LogFont big;
        // A negative height sets the character height without leading, as in LOGFONT: a bar 100
        // high has an inner height of 80 and gives -40.
        big.Height = -(inner.bottom - inner.top) / 2;
        big.Weight = FW_BOLD;
        mem->SelectFont(big);
        mem->SetBkMode(TRANSPARENT);
        mem->SetTextColor(RGB(184, 184, 184));
        RECT text = inner;
        text.left += 4;
        mem->DrawText(QStringLiteral("ECG"), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        // The green frame with a small stylised trace of nine segments.
        const RECT frame{inner.right - 10 - 40, inner.top + 15, inner.right - 10, inner.bottom - 15};
        mem->FrameRect(frame, RGB(0, 160, 0));
        LogPen green;
        green.Colour = RGB(0, 160, 0);
        mem->SelectPen(green);
        // Points are fractions of the frame, multiplied before dividing so that integers keep
        // their precision: w is 40, so 45/100 gives 18.
        const int w = frame.right - frame.left, mid = (frame.top + frame.bottom) / 2, h = frame.bottom - frame.top;
        const POINT trace[10] = {{frame.left + 2, mid},           {frame.left + w * 2 / 10, mid},
                                 {frame.left + w * 3 / 10, mid - h / 6}, {frame.left + w * 4 / 10, mid},
                                 {frame.left + w * 45 / 100, mid + h / 6}, {frame.left + w * 5 / 10, frame.top + 2},
                                 {frame.left + w * 55 / 100, frame.bottom - 3}, {frame.left + w * 6 / 10, mid},
                                 {frame.left + w * 75 / 100, mid - h / 5}, {frame.right - 2, mid}};
        mem->Polyline(trace, 10);
    }
    // Ticks every 5 pixels from the time zero: 10 long every 50, 6 halfway, 2 otherwise.
    LogPen black;
    black.Colour = RGB(0, 0, 0);
    dc.SelectPen(black);
    for (int x = scaleRect_.x(); x < Right(scaleRect_); x += 5) {
        const int k = x - scaleRect_.x();
        // 50 is tested before 25, because multiples of 50 are multiples of 25 too.
        const int length = k % 50 == 0 ? 10 : k % 25 == 0 ? 6 : 2;
        dc.MoveTo(x, scaleRect_.y());
        dc.LineTo(x, scaleRect_.y() + length);
        dc.MoveTo(x, Bottom(scaleRect_) - 1);
        dc.LineTo(x, Bottom(scaleRect_) - 1 - length);
    }
}

}  // namespace workstation
