// The animated image: entry and exit frame animations on the kit's timeline.
#include <WorkstationControls/AnimImg.h>

#include <QPainter>

namespace workstation {

namespace ui = platform::ui;

SAnimImg::SAnimImg(QWidget* parent) : QWidget(parent)
{
    // The timeline drives both the frames and the autorun wait through OnNextFrame; the destructor
    // ends this registration so that no step reaches a destroyed widget.
    ui::RegisterTimelineHandler(this);
}

SAnimImg::~SAnimImg()
{
    ui::UnregisterTimelineHandler(this);
}

bool SAnimImg::SetAttribute(const QString& name, const QString& value)
{
    auto is = [&name](const char* key) { return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0; };
    // Copies the skin out of the pool; an unknown name clears the skin that was set before.
    auto skin = [](const QString& v) {
        const ui::Skin* s = ui::FindSkin(v);
        return s ? std::optional<ui::Skin>(*s) : std::nullopt;
    };
    bool ok = true;
    if (is("interval")) {
        const int v = ui::ParseAttributeInt(value, &ok);
        if (ok)
            interval_ = v;
    } else if (is("autorun")) {
        const int v = ui::ParseAttributeInt(value, &ok);
        if (ok) {
            autorun_ = v;
            if (autorun_ >= 0)
                StartAutoPlay();
            else
                autoPlay_ = false;
        }
    } else if (is("ani_in")) {
        in_ = skin(value);
        updateGeometry();
    } else if (is("ani_out")) {
        out_ = skin(value);
    } else if (is("width")) {
        layoutWidth_ = ui::ParseAttributeInt(value, &ok);
        updateGeometry();
    } else if (is("height")) {
        layoutHeight_ = ui::ParseAttributeInt(value, &ok);
        updateGeometry();
    } else {
        return false;
    }
    return ok;
}

// Starts the wait before the next automatic run. autorun counts seconds: 3 gives a period of 3000
// ms, and 0 lets the very next timeline step start the entry.
void SAnimImg::StartAutoPlay()
{
    autoPlay_ = true;
    autoElapsed_ = 0;
    autoPeriod_ = autorun_ * 1000;
}

void SAnimImg::StartAnimation(int animation)
{
    animation_ = animation;
    frame_ = 0;
    frameTime_ = 0;
    update();
}

void SAnimImg::OnNextFrame()
{
    if (animation_ != kNone) {
        frameTime_ += ui::TIMELINE_INTERVAL_MS;
        if (frameTime_ >= interval_) {
            AdvanceFrame();
            frameTime_ = 0;
        }
    }
    // The wait fires once and switches itself off; AdvanceFrame starts a new wait when the entry
    // has reached its last frame.
    if (autoPlay_) {
        autoElapsed_ += ui::TIMELINE_INTERVAL_MS;
        if (autoElapsed_ >= autoPeriod_) {
            autoElapsed_ = 0;
            autoPlay_ = false;
            StartAnimation(kEntry);
        }
    }
}

void SAnimImg::AdvanceFrame()
{
    if (animation_ == kEntry) {
        if (!in_)
            return;
        ++frame_;
        if (frame_ >= in_->states - 1) {
            frame_ = in_->states - 1;
            if (autorun_ >= 0) {
                animation_ = kNone;
                if (autorun_ == 0)
                    frame_ = 0;
                // The next wait begins only here, so the time an entry takes is not part of the
                // autorun period.
                StartAutoPlay();
            } else if (hoverCount_ <= 0 && out_) {
                StartAnimation(kExit);
                return;
            }
        }
    } else if (animation_ == kExit) {
        // Without an exit skin the last frame is 0, so the exit ends at its first advance.
        const int last = out_ ? out_->states - 1 : 0;
        if (frame_ < last)
            ++frame_;
        if (frame_ >= last)
            animation_ = kNone;
    }
    update();
}

QSize SAnimImg::sizeHint() const
{
    if (!in_)
        return QSize(0, 0);
    QSize size = in_->StateSize();
    // A negative layout width or height keeps the skin frame's own measure.
    if (layoutWidth_ >= 0)
        size.setWidth(layoutWidth_);
    if (layoutHeight_ >= 0)
        size.setHeight(layoutHeight_);
    return size;
}

void SAnimImg::enterEvent(QEnterEvent* event)
{
    ++hoverCount_;
    StartAnimation(kEntry);
    QWidget::enterEvent(event);
}

void SAnimImg::leaveEvent(QEvent* event)
{
    // Only the count changes here; AdvanceFrame reads it and starts the exit.
    --hoverCount_;
    QWidget::leaveEvent(event);
}

void SAnimImg::paintEvent(QPaintEvent*)
{
    QPixmap picture;
    if (animation_ == kEntry && in_)
        picture = in_->State(frame_);
    else if (animation_ == kExit && out_)
        picture = out_->State(frame_);
    else if (in_)
        picture = in_->State(0);
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), picture);
}

}  // namespace workstation
