// The animated tab control ("tabctrl2") and its pages ("page2"): a tab control whose tab headers
// play a frame animation when the mouse comes over them (entry) and when it leaves (exit). The
// kit's timeline drives the animations; every timeline step counts as 10 ms, and a frame lasts
// 50 ms.
//
// Layout form: <widget class="tabctrl2"> with <widget class="page2"> children (attribute "title"
// for the tab text); children of any other class are not taken as pages. Control attributes:
// tabHeadBgSkin (skin behind the whole header row) and the tab control's skins tabSkin (states:
// normal, hover, pushed), iconSkin (one state per icon index) and sepSkin (separator between
// tabs). Page attributes: ani_in, ani_out (skins whose states are the frames), iconIndex.
#pragma once

#include <platform/ui/Animation.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Values.h>

#include <QTabBar>
#include <QTabWidget>

#include <optional>

namespace workstation {

class TabBar2;

class STabPage2 : public QWidget, public platform::ui::KitControl {
    Q_OBJECT

public:
    enum Animation { kNone = 0, kEntry = 1, kExit = 2 };

    explicit STabPage2(QWidget* parent = nullptr);
    ~STabPage2() override;

    bool SetAttribute(const QString& name, const QString& value) override;

    int CurrentAnimation() const { return animation_; }
    int Frame() const { return frame_; }
    int Countdown() const { return countdown_; }
    int IconIndex() const { return iconIndex_; }

private:
    friend class STabCtrl2;
    friend class TabBar2;
    std::optional<platform::ui::Skin> in_;
    std::optional<platform::ui::Skin> out_;
    int iconIndex_ = -1;
    int animation_ = kNone;
    int frame_ = 0;
    int countdown_ = 0;
};

class STabCtrl2 : public QTabWidget, public platform::ui::KitControl, public platform::ui::TimelineHandler {
    Q_OBJECT

public:
    static constexpr int kAnimationIntervalMs = 50;

    explicit STabCtrl2(QWidget* parent = nullptr);
    ~STabCtrl2() override;

    bool SetAttribute(const QString& name, const QString& value) override;
    void OnLayoutLoaded() override;  // drops children that are not "page2" pages
    void OnNextFrame() override;     // one 10 ms step of every animating page

    STabPage2* Page2(int index) const;
    int HoveredTab() const;

    // What the tab bar reports: the mouse came over tab `index` / left it.
    void OnTabHover(int index);
    void OnTabLeave(int index);

private:
    friend class TabBar2;
    void StartPageAnimation(int index, int animation);

    std::optional<platform::ui::Skin> headBg_;
    std::optional<platform::ui::Skin> tabSkin_;
    std::optional<platform::ui::Skin> iconSkin_;
    std::optional<platform::ui::Skin> sepSkin_;
    TabBar2* bar_ = nullptr;
};

}  // namespace workstation
