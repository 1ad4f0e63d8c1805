// The animated image ("anmimg"): plays its entry animation when the mouse comes over it (and,
// with "autorun", every so many seconds by itself), its exit animation after the mouse has left.
// The kit's timeline drives it; every timeline step counts as 10 ms.
//
// Layout attributes: interval (ms per frame, default 50), autorun (seconds between automatic
// plays, -1 = none), ani_in and ani_out (skin names; a skin's states are the frames).
#pragma once

#include <platform/ui/Animation.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Values.h>

#include <QWidget>

#include <optional>

namespace workstation {

class SAnimImg : public QWidget, public platform::ui::KitControl, public platform::ui::TimelineHandler {
    Q_OBJECT

public:
    enum Animation { kNone = 0, kEntry = 1, kExit = 2 };

    explicit SAnimImg(QWidget* parent = nullptr);
    ~SAnimImg() override;

    bool SetAttribute(const QString& name, const QString& value) override;
    void OnNextFrame() override;  // one 10 ms step

    int CurrentAnimation() const { return animation_; }
    int Frame() const { return frame_; }
    int HoverCount() const { return hoverCount_; }
    bool AutoPlayCounting() const { return autoPlay_; }

    // The entry skin's frame size, with a layout width or height in its place; 0 x 0 without an
    // entry skin.
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StartAutoPlay();
    void StartAnimation(int animation);
    void AdvanceFrame();

    int interval_ = 50;
    int autorun_ = -1;
    std::optional<platform::ui::Skin> in_;
    std::optional<platform::ui::Skin> out_;
    int layoutWidth_ = -1;
    int layoutHeight_ = -1;

    int hoverCount_ = 0;
    int animation_ = kNone;
    int frame_ = 0;
    int frameTime_ = 0;
    bool autoPlay_ = false;
    int autoElapsed_ = 0;
    int autoPeriod_ = 0;
};

}  // namespace workstation
