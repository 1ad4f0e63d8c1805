// The animated tab control: hover and leave of a tab header start its page's entry and exit
// animations; the header row is drawn from skins.
#include <WorkstationControls/TabCtrl2.h>

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace workstation {

namespace ui = platform::ui;

namespace {

// The skin is copied out of the lookup, so the control keeps its own. A name that finds nothing
// gives an empty optional, which clears whatever skin the attribute held before.
std::optional<ui::Skin> TabCtrl2SkinByName(const QString& name)
{
    const ui::Skin* s = ui::FindSkin(name);
    return s ? std::optional<ui::Skin>(*s) : std::nullopt;
}

bool Is(const QString& name, const char* key)
{
    return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The header row: tracks the hovered tab and draws the tabs from the control's skins.
class TabBar2 : public QTabBar {
public:
    // Mouse tracking is needed because Qt otherwise sends move events only while a button is held,
    // and hover would not be noticed.
    explicit TabBar2(STabCtrl2* owner) : QTabBar(owner), owner_(owner) { setMouseTracking(true); }

    int hovered = -1;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        SetHovered(tabAt(event->position().toPoint()));
        QTabBar::mouseMoveEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        SetHovered(-1);
        QTabBar::leaveEvent(event);
    }
    void paintEvent(QPaintEvent* event) override;

private:
    // Both mouse handlers end here. The early return keeps movement inside one tab from restarting
    // its animation. Going from tab 0 straight to tab 2 starts the exit on 0, then the entry on 2;
    // leaving the bar passes -1 and starts just the exit.
    void SetHovered(int index)
    {
        if (index == hovered)
            return;
        const int old = hovered;
        hovered = index;
        if (old >= 0)
            owner_->OnTabLeave(old);
        if (index >= 0)
            owner_->OnTabHover(index);
    }

    STabCtrl2* owner_;
};

void TabBar2::paintEvent(QPaintEvent* event)
{
    if (!owner_->tabSkin_) {
        QTabBar::paintEvent(event);  // without skins, the platform's own look
        return;
    }
    QPainter painter(this);
    if (owner_->headBg_)
        painter.drawPixmap(rect(), owner_->headBg_->State(0));
    // Tabs in a rounded top or bottom bar run across, so the separator's width counts; otherwise
    // its height does.
    const bool across = shape() == QTabBar::RoundedNorth || shape() == QTabBar::RoundedSouth;
    const QSize sepSize = owner_->sepSkin_ ? owner_->sepSkin_->StateSize() : QSize();
    const int sep = across ? sepSize.width() : sepSize.height();
    const int selected = currentIndex();
    for (int i = 0; i < count(); ++i) {
        QRect r = tabRect(i);
        // Selection wins over hover, so the selected tab does not change its skin state under the
        // mouse.
        const int state = i == selected ? 2 : (i == hovered ? 1 : 0);
        // A separator sits on the leading edge of its tab. Both edges of the selected tab go
        // without: with five tabs and tab 2 selected, only tabs 1 and 4 get one.
        if (owner_->sepSkin_ && i > 0 && i != selected && i != selected + 1) {
            const QRect sepRect = across ? QRect(r.left(), r.top(), sep, r.height())
                                         : QRect(r.left(), r.top(), r.width(), sep);
            painter.drawPixmap(sepRect, owner_->sepSkin_->State(0));
        }
        // The selected tab grows over the separator room on both sides: with a separator 2 pixels
        // wide, a tab of 80 is drawn 84 wide.
        if (i == selected)
            r = across ? r.adjusted(-sep, 0, sep, 0) : r.adjusted(0, -sep, 0, sep);
        painter.drawPixmap(r, owner_->tabSkin_->State(state));
        const STabPage2* page = owner_->Page2(i);
        QPixmap icon;
        // A running animation replaces the still icon. Without one, the icon is the page's own
        // index if set, else the tab's position.
        if (page && page->animation_ == STabPage2::kEntry && page->in_)
            icon = page->in_->State(page->frame_);
        else if (page && page->animation_ == STabPage2::kExit && page->out_)
            icon = page->out_->State(page->frame_);
        else if (owner_->iconSkin_)
            icon = owner_->iconSkin_->State(page && page->iconIndex_ >= 0 ? page->iconIndex_ : i);
        if (!icon.isNull()) {
            // An icon larger than the tab is shrunk to fit; it is centred across and aligned to
            // the top.
            const QSize s = icon.size().boundedTo(r.size());
            painter.drawPixmap(QRect(QPoint(r.left() + (r.width() - s.width()) / 2, r.top()), s), icon);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r, Qt::AlignCenter, tabText(i));
    }
    if (hasFocus() && selected >= 0) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = tabRect(selected).adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

STabPage2::STabPage2(QWidget* parent) : QWidget(parent) {}

STabPage2::~STabPage2() = default;

// False means an unknown name or an unreadable iconIndex, which leaves the old index in place. A
// skin name that is not found still returns true.
bool STabPage2::SetAttribute(const QString& name, const QString& value)
{
    if (Is(name, "ani_in"))
        in_ = TabCtrl2SkinByName(value);
    else if (Is(name, "ani_out"))
        out_ = TabCtrl2SkinByName(value);
    else if (Is(name, "iconIndex")) {
        bool ok = false;
        const int v = ui::ParseAttributeInt(value, &ok);
        if (ok)
            iconIndex_ = v;
        return ok;
    } else
        return false;
    return true;
}

STabCtrl2::STabCtrl2(QWidget* parent) : QTabWidget(parent)
{
    bar_ = new TabBar2(this);
    // The bar must be replaced before any tab is added, as QTabWidget requires. The timeline is
    // joined last, because OnNextFrame uses bar_.
    setTabBar(bar_);
    ui::RegisterTimelineHandler(this);
}

STabCtrl2::~STabCtrl2()
{
    // The timeline must not call OnNextFrame on a control that is gone.
    ui::UnregisterTimelineHandler(this);
}

bool STabCtrl2::SetAttribute(const QString& name, const QString& value)
{
    if (Is(name, "tabHeadBgSkin"))
        headBg_ = TabCtrl2SkinByName(value);
    else if (Is(name, "tabSkin"))
        tabSkin_ = TabCtrl2SkinByName(value);
    else if (Is(name, "iconSkin"))
        iconSkin_ = TabCtrl2SkinByName(value);
    else if (Is(name, "sepSkin"))
        sepSkin_ = TabCtrl2SkinByName(value);
    else
        return false;
    bar_->update();
    return true;
}

void STabCtrl2::OnLayoutLoaded()
{
    // Runs backwards because removeTab moves the later tabs down by one, and a forward loop would
    // skip the page after each removal.
    for (int i = count() - 1; i >= 0; --i)
        if (!qobject_cast<STabPage2*>(widget(i))) {
            // Taken before removeTab, since widget(i) names a different page afterwards. removeTab
            // does not delete the page, so it is hidden instead.
            QWidget* other = widget(i);
            removeTab(i);
            other->hide();
        }
}

// Null for an index out of range as well as for a page of another type; callers test for it.
STabPage2* STabCtrl2::Page2(int index) const
{
    return qobject_cast<STabPage2*>(widget(index));
}

int STabCtrl2::HoveredTab() const
{
    return bar_->hovered;
}

// Starting overrides whatever the page was playing and begins at frame 0, which stays for a full
// interval before OnNextFrame moves on.
void STabCtrl2::StartPageAnimation(int index, int animation)
{
    STabPage2* page = Page2(index);
    if (!page)
        return;
    page->animation_ = animation;
    page->frame_ = 0;
    page->countdown_ = kAnimationIntervalMs;
    bar_->update(bar_->tabRect(index));
}

void STabCtrl2::OnTabHover(int index)
{
    StartPageAnimation(index, STabPage2::kEntry);
}

void STabCtrl2::OnTabLeave(int index)
{
    StartPageAnimation(index, STabPage2::kExit);
}

// Each timeline tick takes its length off the countdown of every animated page; a page moves one
// frame when its countdown runs out.
void STabCtrl2::OnNextFrame()
{
    for (int i = 0; i < count(); ++i) {
        STabPage2* page = Page2(i);
        if (!page || page->animation_ == STabPage2::kNone)
            continue;
        page->countdown_ -= ui::TIMELINE_INTERVAL_MS;
        if (page->countdown_ > 0)
            continue;
        const std::optional<ui::Skin>& skin = page->animation_ == STabPage2::kEntry ? page->in_ : page->out_;
        if (!skin) {
            page->animation_ = STabPage2::kNone;  // nothing to play
        } else if (page->animation_ == STabPage2::kEntry) {
            if (page->frame_ < skin->states - 1)
                ++page->frame_;  // the entry stays on its last frame while the mouse is over
        } else if (++page->frame_ >= skin->states) {
            // The exit ends after its last frame: with 5 states, frames 0 to 4 are shown, then the
            // tab goes back to its still icon.
            page->animation_ = STabPage2::kNone;
            page->frame_ = 0;
        }
        page->countdown_ = kAnimationIntervalMs;
        bar_->update(bar_->tabRect(i));
    }
}

}  // namespace workstation
