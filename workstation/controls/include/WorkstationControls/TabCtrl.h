// The closable tab strip "ecgTabCtrl" and its tabs "ecgTab".
//
// The strip is a caption area of its window (its empty part drags the window). Its tabs slide
// into their slots with a 200 ms animation, may carry an icon and a close button, can be dragged
// to a new place along the strip, and may each own a page window that the strip shows inside a
// named container window (the "main window") while the tab is selected.
//
// Layout form. A .ui layout gives the strip's child nodes as plain child widgets, told apart by
// their object names; their attributes are dynamic properties (stdset="0"):
//
//   <widget class="ecgTabCtrl" name="TabNavWindow">
//    <property name="tabDesiredSize" stdset="0"><number>124</number></property>
//    <property name="mainWnd" stdset="0"><string>ecgMainWindow</string></property>
//    <widget class="QWidget" name="tabStyle">          attributes applied to every tab first
//     <property name="skin" stdset="0"><string>skin.ecgTabCtrl.tabSkin</string></property>
//    </widget>
//    <widget class="QWidget" name="tabs">              one child per tab, in order (any names)
//     <widget class="QWidget" name="tab_home">
//      <property name="text" stdset="0"><string>首页</string></property>
//      <property name="allowClose" stdset="0"><number>0</number></property>
//     </widget>
//    </widget>
//    <widget class="QWidget" name="newBtnStyle"/>      creates the new-tab button
//    <widget class="QWidget" name="tabItemIconStyle"/> position/extent of a tab's icon window
//    <widget class="QWidget" name="closeBtnStyle"/>    skin/position/extent of a tab's close button
//   </widget>
//
// Other child widgets of the strip are left alone. The node widgets are consumed when the layout
// has been built (hidden, then deleted from the event loop).
//
// Tab attributes: text, tip, skin (frames: 0 normal, 1 hover, 2 pressed or selected,
// 3 disabled), colorText, extent ("w,h", the desired size of the new-tab button), allowClose.
// Icon and close-button attributes: skin, position, extent (position grammar: "x,y" or "x1,y1,x2,y2";
// N from the left/top, -N from the right/bottom, |N from the centre).
//
// Events, fired on the strip (sender the strip):
//   kEventECGTabNew        index = the new tab's index, data = the tab (EventTab)
//   kEventECGTabClose      index = the closing tab's index, data = the tab (EventTab)
//   kEventECGTabSelChanged oldIndex (-1 for none), index
//   kEventECGTabSelChanging oldIndex (-1 for none), index; consuming it keeps the selection
#pragma once

#include <functional>

#include <WorkstationControls/Animator.h>

#include <platform/ui/Animation.h>
#include <platform/ui/Events.h>
#include <platform/ui/Layout.h>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace workstation {

inline constexpr int kEventECGTabNew = 10000400;
inline constexpr int kEventECGTabClose = 10000401;
inline constexpr int kEventECGTabSelChanged = 10000402;
inline constexpr int kEventECGTabSelChanging = 10000403;

// The slide of a tab always lasts 200 ms.
inline constexpr uint32_t kTabSlideMs = 200;

class ECGTabCtrl;

class ECGTab : public QWidget, public SAnimator, public platform::ui::KitControl {
    Q_OBJECT

public:
    ECGTab(ECGTabCtrl* owner, QWidget* parent);
    ~ECGTab() override;

    int Index() const;  // position in the strip's list; -1 for the new-tab button
    int Id() const;     // unique for the run; 0 for the new-tab button
    bool AllowClose() const;
    bool HasIcon() const;
    bool IsChecked() const;
    QString Text() const;
    void SetText(const QString& text);
    QString IconSkin(bool selected) const;
    QWidget* PageWindow() const;   // null when the tab owns none
    QWidget* CloseButton() const;  // null when it has none
    QWidget* IconWindow() const;   // null when it has none
    QRect SlideTarget() const;

    // Slides from the present rectangle to `target` in 200 ms (a running slide is cut short).
    void AnimateTo(const QRect& target);

    bool SetAttribute(const QString& name, const QString& value) override;
    void OnAnimatorState(int percent) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class ECGTabCtrl;
    struct Impl;
    std::unique_ptr<Impl> d;
};

class ECGTabCtrl : public platform::ui::CaptionWidget,
                   public platform::ui::TimelineHandler,
                   public platform::ui::KitControl {
    Q_OBJECT

public:
    explicit ECGTabCtrl(QWidget* parent = nullptr);
    ~ECGTabCtrl() override;

    // Appends a tab (not selected) that slides into its slot, fires kEventECGTabNew, returns it.
    ECGTab* InsertItem(const QString& text = {}, bool allowClose = true);
    // Appends a tab whose page window is built from the named layout; returns the tab's id.
    int InsertLayoutItem(const QString& text, const QString& layoutName, bool allowClose);
    // Removes the tab with its page window, icon and close button; returns 1, or 0 for a tab that
    // is not in the strip.
    int RemoveItem(ECGTab* tab);
    // Asked before a tab's close button closes it: false keeps the tab (no close event, nothing
    // removed). Without a guard every tab closes.
    using CloseGuard = std::function<bool(ECGTab* tab)>;
    void SetCloseGuard(CloseGuard guard);
    // Selects the tab at `index`, or none for -1; out-of-range values and the present index do
    // nothing.
    void SetCurSel(int index, bool notify = true);
    int GetCurSel() const;  // -1 without a current tab
    ECGTab* CurrentTab() const;
    QWidget* GetPageWindow(int id) const;
    // The mainWnd attribute: fails for an empty name; looks the window up in the top-level
    // window and, unless `loading`, asks for a new layout.
    bool SetMainWnd(const QString& name, bool loading = false);
    QWidget* MainWnd() const;

    int TabCount() const;
    ECGTab* TabAt(int index) const;  // null out of range
    ECGTab* NewTabButton() const;
    // Skin names of the tab icons, two per tab position (non-selected, then selected); filled by
    // the owner before it inserts tabs.
    void SetIconSkinNames(const QStringList& names);
    QStringList IconSkinNames() const;

    int TabDesiredSize() const;
    int TabInterSize() const;
    bool IsVertical() const;
    bool IsDragEnabled() const;

    // Places every tab (and the new-tab button) in its slot, sliding.
    void LayoutTabs();
    // The drag rule: every other tab whose second half holds the pointer changes place with the
    // dragged one at once. Returns 1.
    int SwapOnDrag(ECGTab* tab, int x, int y);

    bool SetAttribute(const QString& name, const QString& value) override;
    void OnLayoutLoaded() override;
    void OnNextFrame() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ECGTab;
    void OnTabClicked(ECGTab* tab);
    void CloseTab(ECGTab* tab);
    void StartFrames();
    ECGTab* CreateTab(const QList<QPair<QString, QString>>& attributes, bool inList);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The tab an kEventECGTabNew / kEventECGTabClose event carries; null for other events.
ECGTab* EventTab(const platform::ui::KitEvent& event);

}  // namespace workstation
