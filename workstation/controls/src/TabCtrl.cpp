// The closable tab strip and its tabs.
#include <WorkstationControls/TabCtrl.h>

#include "SkinWidgets.h"

#include <platform/ui/Translator.h>
#include <platform/ui/Values.h>

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace workstation {

using controls::ApplyAttributes;
using controls::SkinButton;
using controls::SkinImage;
using platform::ui::FireEvent;
using platform::ui::KitEvent;

using Attributes = QList<QPair<QString, QString>>;

namespace {

// Builds a strip of tabs from layout nodes or insert calls, lets the user select, drag and close
// them, and shows the selected tab's page in the main window. The strip's vector holds the order
// and a tab's index mirrors its place there, so code that changes one must update the other.
// LayoutTabs works out target rectangles, AnimateTo starts the slides and OnNextFrame advances
// them. A click goes from the tab to OnTabClicked, which fires the changing event before SetCurSel
// switches tabs. Handlers of such events may remove tabs, so pointers are checked again
// afterwards.
Q_LOGGING_CATEGORY(lcTabs, "quenta.controls.tabs")

// One counter for the whole run gives every tab its id.
int NextTabId()
{
    static int lastId = 0;
    return ++lastId;
}

// The attributes a layout node widget carries as dynamic properties.
Attributes NodeAttributes(const QWidget* node)
{
    Attributes attributes;
    for (const QByteArray& name : node->dynamicPropertyNames()) {
        if (name.startsWith('_')) continue;  // the kit's own bookkeeping
        attributes.append({QString::fromUtf8(name), node->property(name.constData()).toString()});
    }
    return attributes;
}

// Exclusive right and bottom edges, as the slide arithmetic uses them.
int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

// Keeps a page window as large as the main window it is attached to.
class FillParent : public QObject {
public:
    // The filter is a child of the page, so it is destroyed with the page, and Qt then drops it
    // from the main window's filters.
    explicit FillParent(QWidget* page) : QObject(page), page_(page) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Comparing with the current parent makes the filter ignore a former main window after the
        // page has moved to another one.
        if (event->type() == QEvent::Resize && watched == page_->parentWidget())
            page_->setGeometry(page_->parentWidget()->rect());
        return false;
    }

private:
    QWidget* page_;
};

// Makes `page` a child of `main`, once: a page already attached is only brought to the front.
void AttachPage(QWidget* page, QWidget* main, bool visible)
{
    if (page->parentWidget() != main) {
        page->setParent(main);
        page->setGeometry(main->rect());
        // Installed only when the parent changes; doing it on every call would add one more filter
        // with each click on the tab.
        main->installEventFilter(new FillParent(page));
    }
    page->raise();
    page->setVisible(visible);
}

// The width (height) of a tab slot: the tab size while the tabs fit, else an equal share.
int SlotSize(const QRect& client, const QSize& button, int n, int tabSize, int gap, bool vertical)
{
    const int extent = vertical ? client.height() : client.width();
    const int buttonExtent = vertical ? button.height() : button.width();
    if (n <= 0 || extent - buttonExtent > n * tabSize + (n - 1) * gap) return tabSize;
    return std::max(0, (extent - (n - 1) * gap - buttonExtent) / n);
}

}  // namespace

// Returns null for other event ids, since their data need not hold a tab.
ECGTab* EventTab(const KitEvent& event)
{
    if (event.id != kEventECGTabNew && event.id != kEventECGTabClose) return nullptr;
    return qobject_cast<ECGTab*>(event.data.value<QObject*>());
}

// ---- ECGTab ----

struct ECGTab::Impl {
    ECGTabCtrl* owner = nullptr;
    QRect slideStart;
    QRect slideTarget;
    bool allowClose = true;
    bool hasIcon = false;
    QPoint lastMouse;  // strip co-ordinates, during a drag
    // Position in the strip's vector; -1 for the new-tab button and for a tab that was removed but
    // not yet deleted. Dragging and selecting test it for that reason.
    int index = -1;
    int id = 0;
    bool dragged = false;
    bool pressed = false;
    bool checked = false;
    // The page belongs to its parent once it is attached, so it can be destroyed before the tab;
    // the guarded pointer then reads as null.
    QPointer<QWidget> page;
    QPointer<SkinButton> closeButton;
    QPointer<SkinImage> icon;
    QString iconNonSel;
    QString iconSel;
    QString text;
    QString skin;
    QColor textColor;
    std::optional<QSize> desiredSize;
};

ECGTab::ECGTab(ECGTabCtrl* owner, QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>())
{
    d->owner = owner;
    setAttribute(Qt::WA_Hover);
}

ECGTab::~ECGTab()
{
    // A page window that never found its main window has no other owner.
    if (d->page && !d->page->parentWidget()) delete d->page.data();
}

int ECGTab::Index() const { return d->index; }
int ECGTab::Id() const { return d->id; }
bool ECGTab::AllowClose() const { return d->allowClose; }
bool ECGTab::HasIcon() const { return d->hasIcon; }
bool ECGTab::IsChecked() const { return d->checked; }
QString ECGTab::Text() const { return d->text; }
QString ECGTab::IconSkin(bool selected) const { return selected ? d->iconSel : d->iconNonSel; }
QWidget* ECGTab::PageWindow() const { return d->page.data(); }
QWidget* ECGTab::CloseButton() const { return d->closeButton.data(); }
QWidget* ECGTab::IconWindow() const { return d->icon.data(); }
QRect ECGTab::SlideTarget() const { return d->slideTarget; }

void ECGTab::SetText(const QString& text)
{
    setAccessibleName(text);  // the title is painted: screen readers find it by this name
    d->text = text;
    update();
}

bool ECGTab::SetAttribute(const QString& name, const QString& value)
{
    if (controls::IsAttribute(name, "allowClose")) {
        bool ok = false;
        const int v = platform::ui::ParseAttributeInt(value, &ok);
        if (!ok) return false;
        d->allowClose = v != 0;
        return true;
    }
    if (controls::IsAttribute(name, "text")) {
        SetText(platform::ui::Translate(platform::ui::ResolveText(value)));
        return true;
    }
    if (controls::IsAttribute(name, "tip")) {
        setToolTip(platform::ui::Translate(platform::ui::ResolveText(value)));
        return true;
    }
    if (controls::IsAttribute(name, "skin")) {
        d->skin = value.trimmed();
        update();
        return true;
    }
    if (controls::IsAttribute(name, "colorText")) {
        const QColor c = platform::ui::ParseAttributeColor(value);
        if (!c.isValid()) return false;
        d->textColor = c;
        update();
        return true;
    }
    if (controls::IsAttribute(name, "extent")) {
        const std::optional<QSize> size = controls::ParseKitSize(value);
        if (!size) return false;
        d->desiredSize = size;
        return true;
    }
    return false;
}

// The size comes from the extent attribute, then from a skin with a usable frame size, then from
// the text: a title 40 wide in a font 14 high gives 56 by 22. LayoutTabs asks for it only for the
// new-tab button; listed tabs get their size from SlotSize.
QSize ECGTab::sizeHint() const
{
    if (d->desiredSize) return *d->desiredSize;
    if (const platform::ui::Skin* skin = platform::ui::FindSkin(d->skin)) {
        if (!skin->StateSize().isEmpty()) return skin->StateSize();
    }
    return QSize(fontMetrics().horizontalAdvance(d->text) + 16, fontMetrics().height() + 8);
}

void ECGTab::AnimateTo(const QRect& target)
{
    // Starting from the present geometry lets a tab that is already sliding, or was just dragged,
    // turn to its new target without a jump.
    d->slideStart = geometry();
    d->slideTarget = target;
    StartAnimator(kTabSlideMs);
    if (d->owner) d->owner->StartFrames();
}

void ECGTab::OnAnimatorState(int percent)
{
    if (percent < 0) return;  // cut short: the new slide starts from where the tab stands
    setGeometry(controls::SlideRect(d->slideStart, d->slideTarget, percent));
}

void ECGTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool hover = underMouse();
    // The order sets the priority: disabled beats checked or pressed, which beats hover. A tab
    // without a skin gets a background only for states 1 and 2.
    const int state = !isEnabled() ? 3 : (d->checked || d->pressed) ? 2 : hover ? 1 : 0;
    if (const platform::ui::Skin* skin = platform::ui::FindSkin(d->skin)) {
        painter.drawPixmap(rect(), skin->State(state));
    } else if (state == 2 || state == 1) {
        painter.fillRect(rect(), state == 2 ? QColor(Qt::white) : palette().color(QPalette::Midlight));
    }
    if (d->text.isEmpty()) return;
    QRect textRect = rect();
    // QRect::right() is the last pixel inside, so an icon at x 4 with width 16 ends at 19 and the
    // text starts at 20. The close button bounds the other side in the same way.
    if (d->icon && d->icon->isVisible()) textRect.setLeft(d->icon->geometry().right() + 1);
    if (d->closeButton && d->closeButton->isVisible()) textRect.setRight(d->closeButton->geometry().left() - 1);
    painter.setPen(d->textColor.isValid() ? d->textColor : palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(d->text, Qt::ElideRight, std::max(0, textRect.width())));
}

// This is where the icon and close button get their place, so both should exist before the tab
// receives its size. Without a position attribute they are centred vertically, 4 pixels from the
// left or right edge: a 16 pixel icon in a tab 30 high stands at y 7.
void ECGTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect r = rect();
    if (d->icon) {
        const QSize s = d->icon->DesiredSize(QSize(16, 16));
        const QRect byDefault(4, (r.height() - s.height()) / 2, s.width(), s.height());
        d->icon->setGeometry(d->icon->PlaceIn(r, byDefault, s));
    }
    if (d->closeButton) {
        const QSize s = d->closeButton->DesiredSize(QSize(16, 16));
        const QRect byDefault(r.width() - s.width() - 4, (r.height() - s.height()) / 2, s.width(), s.height());
        d->closeButton->setGeometry(d->closeButton->PlaceIn(r, byDefault, s));
    }
}

void ECGTab::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    event->accept();
    d->pressed = true;
    update();
    // The new-tab button has index -1 and stops here: it shows as pressed and can be clicked but
    // takes no part in dragging.
    if (d->index < 0 || !d->owner) return;
    raise();
    // The position is kept in strip co-ordinates because the tab moves under the pointer;
    // positions local to the tab would shift along with it.
    d->lastMouse = d->owner->mapFromGlobal(event->globalPosition().toPoint());
    d->dragged = false;
}

void ECGTab::mouseMoveEvent(QMouseEvent* event)
{
    if (!d->pressed || !(event->buttons() & Qt::LeftButton) || d->index < 0 || !d->owner ||
        !d->owner->IsDragEnabled()) {
        return QWidget::mouseMoveEvent(event);
    }
    event->accept();
    const QPoint p = d->owner->mapFromGlobal(event->globalPosition().toPoint());
    if (d->owner->IsVertical()) {
        // The tab follows the pointer along the strip's axis only. If the pointer went from 100 to
        // 112 since the last event, the tab moves by 12.
        move(x(), y() + p.y() - d->lastMouse.y());
    } else {
        move(x() + p.x() - d->lastMouse.x(), y());
    }
    d->lastMouse = p;
    d->owner->SwapOnDrag(this, p.x(), p.y());
    d->dragged = true;
}

// A release inside the tab counts as a click even after a drag, so a dragged tab is usually
// selected as well. After a drag the strip is laid out again, which slides the tab from where it
// was dropped into its slot.
void ECGTab::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    event->accept();
    const bool click = d->pressed && rect().contains(event->position().toPoint());
    d->pressed = false;
    update();
    // The click can run handlers that delete the tab or the strip. Both are guarded here, because
    // reading d after the tab's deletion would touch freed memory.
    QPointer<ECGTab> self(this);
    QPointer<ECGTabCtrl> owner(d->owner);
    if (click && owner) owner->OnTabClicked(this);
    if (self && owner && d->dragged) {
        d->dragged = false;
        owner->LayoutTabs();
    }
}

void ECGTab::enterEvent(QEnterEvent* event)
{
    update();
    QWidget::enterEvent(event);
}

void ECGTab::leaveEvent(QEvent* event)
{
    update();
    QWidget::leaveEvent(event);
}

// ---- ECGTabCtrl ----

struct ECGTabCtrl::Impl {
    int tabSize = 200;
    int gap = 0;
    int orientation = 0;  // 0 horizontal, 1 vertical
    int dragEnabled = 1;
    std::vector<ECGTab*> tabs;
    // The name is kept even when the lookup fails, so that InsertLayoutItem and OnTabClicked can
    // search again once the main window exists.
    QString mainWndName;
    QPointer<QWidget> mainWnd;
    QPointer<ECGTab> newButton;
    // Points to the selected tab rather than storing an index, so the selection stays with its tab
    // when a drag changes the order.
    ECGTab* current = nullptr;
    // Skin names in pairs, not selected then selected; the tab at index i uses entries 2i and 2i +
    // 1.
    QStringList iconSkins;
    // Copies of the layout's style nodes, for tabs inserted later.
    std::optional<Attributes> tabStyle;
    std::optional<Attributes> iconStyle;
    std::optional<Attributes> closeStyle;
    CloseGuard closeGuard;
};

ECGTabCtrl::ECGTabCtrl(QWidget* parent) : CaptionWidget(parent), d(std::make_unique<Impl>()) {}

ECGTabCtrl::~ECGTabCtrl()
{
    // A strip destroyed during a slide is still registered, and the timeline would go on calling
    // it.
    platform::ui::UnregisterTimelineHandler(this);
}

int ECGTabCtrl::GetCurSel() const { return d->current ? d->current->Index() : -1; }
ECGTab* ECGTabCtrl::CurrentTab() const { return d->current; }
QWidget* ECGTabCtrl::MainWnd() const { return d->mainWnd.data(); }
int ECGTabCtrl::TabCount() const { return static_cast<int>(d->tabs.size()); }
ECGTab* ECGTabCtrl::NewTabButton() const { return d->newButton.data(); }
void ECGTabCtrl::SetIconSkinNames(const QStringList& names) { d->iconSkins = names; }
QStringList ECGTabCtrl::IconSkinNames() const { return d->iconSkins; }
int ECGTabCtrl::TabDesiredSize() const { return d->tabSize; }
int ECGTabCtrl::TabInterSize() const { return d->gap; }
bool ECGTabCtrl::IsVertical() const { return d->orientation == 1; }
bool ECGTabCtrl::IsDragEnabled() const { return d->dragEnabled != 0; }

ECGTab* ECGTabCtrl::TabAt(int index) const
{
    return index >= 0 && index < TabCount() ? d->tabs[static_cast<size_t>(index)] : nullptr;
}

QWidget* ECGTabCtrl::GetPageWindow(int id) const
{
    for (ECGTab* tab : d->tabs) {
        if (tab->Id() == id) return tab->PageWindow();
    }
    return nullptr;
}

bool ECGTabCtrl::SetAttribute(const QString& name, const QString& value)
{
    // Writes the field only when the value parses, so a bad value leaves the earlier setting in
    // place.
    const auto integer = [&value](int& field) {
        bool ok = false;
        const int v = platform::ui::ParseAttributeInt(value, &ok);
        if (ok) field = v;
        return ok;
    };
    if (controls::IsAttribute(name, "tabDesiredSize")) return integer(d->tabSize);
    if (controls::IsAttribute(name, "tabInterSize")) return integer(d->gap);
    if (controls::IsAttribute(name, "enableDrag")) return integer(d->dragEnabled);
    if (controls::IsAttribute(name, "mainWnd")) return SetMainWnd(value, true);
    if (controls::IsAttribute(name, "tabAlign")) {
        if (value == QLatin1String("vertical")) {
            d->orientation = 1;
        } else if (value == QLatin1String("horizontal")) {
            d->orientation = 0;
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// Returns true even when no such widget is found yet; only an empty name is refused.
bool ECGTabCtrl::SetMainWnd(const QString& name, bool loading)
{
    if (name.isEmpty()) return false;
    d->mainWndName = name;
    d->mainWnd = platform::ui::FindChildByName(window(), name);
    if (!loading) updateGeometry();
    return true;
}

ECGTab* ECGTabCtrl::CreateTab(const Attributes& attributes, bool inList)
{
    auto* tab = new ECGTab(this, this);
    // The shared style goes first so that the tab's own attributes override it. The new-tab button
    // does not take the style.
    if (d->tabStyle && inList) {
        for (const auto& [name, value] : *d->tabStyle) tab->SetAttribute(name, value);
    }
    for (const auto& [name, value] : attributes) {
        if (!tab->SetAttribute(name, value)) qCDebug(lcTabs) << "tab attribute not taken:" << name << value;
    }
    if (inList) {
        // The index is read before the push, when the count equals the place the new tab is about
        // to take.
        tab->d->index = TabCount();
        tab->d->id = NextTabId();
        d->tabs.push_back(tab);
    }
    tab->show();
    return tab;
}

// The tab style has to be read before the tabs are made, because CreateTab applies it. Close
// buttons come after the tabs, and the first tab is selected after that, so that its button gets
// the selected skin.
void ECGTabCtrl::OnLayoutLoaded()
{
    QWidget* tabStyle = nullptr;
    QWidget* tabs = nullptr;
    QWidget* newBtnStyle = nullptr;
    QWidget* iconStyle = nullptr;
    QWidget* closeStyle = nullptr;
    for (QObject* child : children()) {
        auto* node = qobject_cast<QWidget*>(child);
        if (!node || qobject_cast<ECGTab*>(node)) continue;
        const QString name = node->objectName();
        QWidget** slot = name == QLatin1String("tabStyle")           ? &tabStyle
                         : name == QLatin1String("tabs")             ? &tabs
                         : name == QLatin1String("newBtnStyle")      ? &newBtnStyle
                         : name == QLatin1String("tabItemIconStyle") ? &iconStyle
                         : name == QLatin1String("closeBtnStyle")    ? &closeStyle
                                                                     : nullptr;
        // The first node with a given name wins; later ones with the same name are left alone.
        if (!slot || *slot) continue;
        *slot = node;
    }
    if (tabStyle) d->tabStyle = NodeAttributes(tabStyle);
    if (tabs) {
        for (QObject* child : tabs->children()) {
            // The new tab becomes a child of the strip, not of this node, so the list being walked
            // does not change.
            if (auto* node = qobject_cast<QWidget*>(child)) CreateTab(NodeAttributes(node), true);
        }
    }
    if (newBtnStyle) {
        d->newButton = CreateTab(NodeAttributes(newBtnStyle), false);
    }
    if (iconStyle) d->iconStyle = NodeAttributes(iconStyle);  // tabs of the layout carry no icon
    if (closeStyle) {
        d->closeStyle = NodeAttributes(closeStyle);
        for (ECGTab* tab : d->tabs) {
            if (!tab->AllowClose()) continue;
            auto* button = new SkinButton(tab);
            ApplyAttributes(*button, *d->closeStyle);
            // The button is a child of the tab, so the connection ends no later than the tab and
            // the captured pointer stays valid for it.
            connect(button, &QAbstractButton::clicked, this, [this, tab] { CloseTab(tab); });
            tab->d->closeButton = button;
            button->show();
        }
    }
    // The layout's node widgets have been read; the layout loader still holds them for this
    // pass, so they go from the event loop.
    for (QWidget* node : {tabStyle, tabs, newBtnStyle, iconStyle, closeStyle}) {
        if (!node) continue;
        node->hide();
        node->deleteLater();
    }
    // The first selection is silent: no changed event is fired for it.
    if (!d->tabs.empty()) SetCurSel(0, false);
    LayoutTabs();
}

// Adds a tab at the end without selecting it. It first stands right behind the last tab at full
// size and then slides to its slot: behind a tab at x 400 with width 200 it starts at x 600.
ECGTab* ECGTabCtrl::InsertItem(const QString& text, bool allowClose)
{
    const QRect client = rect();
    // Read before CreateTab, which appends the new tab; after that, back() would be the new tab
    // itself.
    const QRect start = d->tabs.empty()
                            ? (IsVertical() ? QRect(client.x(), client.y(), client.width(), 0)
                                            : QRect(client.x(), client.y(), 0, client.height()))
                            : d->tabs.back()->geometry();
    ECGTab* tab = CreateTab({}, true);
    // The caller's choice wins over a style's allowClose.
    tab->SetAttribute(QStringLiteral("allowClose"), allowClose ? QStringLiteral("1") : QStringLiteral("0"));
    if (!text.isEmpty()) {
        tab->SetText(text);
        tab->setToolTip(text);
    }
    const int index = tab->Index();
    // A tab gets an icon only when both of its skin names exist: index 1 needs at least four names
    // and takes entries 2 and 3.
    if (d->iconStyle && d->iconSkins.size() >= 2 * (index + 1)) {
        tab->d->iconNonSel = d->iconSkins.at(2 * index);
        tab->d->iconSel = d->iconSkins.at(2 * index + 1);
        tab->d->hasIcon = true;
        auto* icon = new SkinImage(tab);
        ApplyAttributes(*icon, *d->iconStyle);
        icon->SetSkin(tab->d->iconNonSel);
        icon->setProperty("_tab", QVariant::fromValue(static_cast<QObject*>(tab)));
        icon->onClick = [this, tab] { OnTabClicked(tab); };
        tab->d->icon = icon;
        icon->show();
    }
    if (d->closeStyle && tab->AllowClose()) {
        auto* button = new SkinButton(tab);
        ApplyAttributes(*button, *d->closeStyle);
        connect(button, &QAbstractButton::clicked, this, [this, tab] { CloseTab(tab); });
        tab->d->closeButton = button;
        button->show();
    }
    // Sizing comes after the icon and close button are made, so that the tab's resize event can
    // place them.
    if (IsVertical()) {
        tab->setGeometry(start.x(), Bottom(start), start.width(), d->tabSize);
    } else {
        tab->setGeometry(Right(start), start.y(), d->tabSize, start.height());
    }
    LayoutTabs();
    KitEvent e;
    e.id = kEventECGTabNew;
    e.index = index;
    e.data = QVariant::fromValue(static_cast<QObject*>(tab));
    FireEvent(this, e);
    return tab;
}

// The new-tab event has already been fired by InsertItem when the page is made, so its handlers
// see a null PageWindow. The id is returned even if the page's layout could not be built.
int ECGTabCtrl::InsertLayoutItem(const QString& text, const QString& layoutName, bool allowClose)
{
    ECGTab* tab = InsertItem(text, allowClose);
    auto* page = new QWidget;
    // Passing both arguments in one arg call keeps a title that contains "%2" from being filled in
    // a second time. The address is padded to at least eight digits: 1A2B becomes 00001A2B.
    page->setObjectName(QStringLiteral("TabContainerWindow-%1-0x%2")
                            .arg(text, QString::number(reinterpret_cast<quintptr>(tab), 16)
                                           .toUpper()
                                           .rightJustified(8, QLatin1Char('0'))));
    page->hide();
    tab->d->page = page;
    if (!d->mainWnd && !d->mainWndName.isEmpty()) d->mainWnd = platform::ui::FindChildByName(window(), d->mainWndName);
    // Without a main window the page stays hidden and has no parent; OnTabClicked attaches it
    // later, or the tab's destructor deletes it.
    if (d->mainWnd) AttachPage(page, d->mainWnd, false);
    if (!platform::ui::LoadLayoutInto(page, layoutName)) qCWarning(lcTabs) << "tab page layout not built:" << layoutName;
    return tab->Id();
}

void ECGTabCtrl::OnTabClicked(ECGTab* tab)
{
    if (tab == d->newButton) {
        InsertItem({}, true);
        return;
    }
    KitEvent e;
    e.id = kEventECGTabSelChanging;
    e.oldIndex = GetCurSel();
    e.index = tab->Index();
    QPointer<ECGTab> alive(tab);
    // A true result from the event stops the change. A handler may also have removed the tab: it
    // is then either gone or waiting for deletion with index -1.
    if (FireEvent(this, e) || !alive || tab->Index() < 0) return;
    SetCurSel(tab->Index(), true);
    if (!alive) return;
    if (!d->mainWnd && !d->mainWndName.isEmpty()) d->mainWnd = platform::ui::FindChildByName(window(), d->mainWndName);
    if (d->mainWnd && tab->PageWindow()) {
        // A handler of the changed event may have selected another tab, so the page is shown only
        // if this tab is still the current one. A click on the selected tab also gets here and
        // brings its page to the front.
        AttachPage(tab->PageWindow(), d->mainWnd, tab == d->current);
        d->mainWnd->update();
    }
}

// An index of -1 clears the selection. Selecting the current index again, or one out of range,
// changes nothing and fires no event. The old tab is reset completely, page included, before the
// new one is marked.
void ECGTabCtrl::SetCurSel(int index, bool notify)
{
    const int old = GetCurSel();
    if (index >= TabCount() || index < -1 || index == old) return;
    if (ECGTab* tab = d->current) {
        if (tab->d->icon && !tab->d->iconNonSel.isEmpty()) tab->d->icon->SetSkin(tab->d->iconNonSel);
        if (tab->AllowClose() && tab->d->closeButton) tab->d->closeButton->SetSkin(QStringLiteral("skin.ecgTabCtrl.nonSelClose"));
        tab->d->checked = false;
        tab->update();
        if (tab->d->page) tab->d->page->hide();
        d->current = nullptr;
    }
    if (index != -1) {
        ECGTab* tab = d->tabs[static_cast<size_t>(index)];
        if (tab->d->icon && !tab->d->iconSel.isEmpty()) tab->d->icon->SetSkin(tab->d->iconSel);
        if (tab->AllowClose() && tab->d->closeButton) tab->d->closeButton->SetSkin(QStringLiteral("skin.ecgTabCtrl.selClose"));
        tab->d->checked = true;
        tab->update();
        // A page window without a parent would open as a window of its own.
        if (tab->d->page && tab->d->page->parentWidget()) tab->d->page->show();
        d->current = tab;
    }
    update();  // separators next to the selected tab
    if (!notify) return;
    KitEvent e;
    e.id = kEventECGTabSelChanged;
    e.oldIndex = old;
    e.index = index;
    FireEvent(this, e);
}

void ECGTabCtrl::SetCloseGuard(CloseGuard guard) { d->closeGuard = std::move(guard); }

// The guard can refuse the close. The close event is fired while the tab is still in the list, so
// handlers can read its index and page, and the tab is removed only if it survives them.
void ECGTabCtrl::CloseTab(ECGTab* tab)
{
    if (d->closeGuard && !d->closeGuard(tab)) return;
    KitEvent e;
    e.id = kEventECGTabClose;
    e.index = tab->Index();
    e.data = QVariant::fromValue(static_cast<QObject*>(tab));
    QPointer<ECGTab> alive(tab);
    FireEvent(this, e);
    if (alive) RemoveItem(tab);
}

// Returns 0 for a null or unlisted tab, which also covers a second call before the deletion has
// run. Removing the selected tab leaves nothing selected, and GetCurSel then gives -1.
int ECGTabCtrl::RemoveItem(ECGTab* tab)
{
    const auto it = std::find(d->tabs.begin(), d->tabs.end(), tab);
    if (!tab || it == d->tabs.end()) return 0;
    if (d->current == tab) {
        d->current = nullptr;
        tab->d->checked = false;
    }
    const int removed = tab->Index();
    d->tabs.erase(it);
    tab->StopAnimator();  // the tab gets no more frames
    // The close button may be the sender of the click that got here, so everything goes from the
    // event loop; until then it is hidden.
    if (QWidget* page = tab->d->page) {
        page->hide();
        page->deleteLater();
    }
    tab->hide();
    tab->deleteLater();
    // Until the event loop deletes the tab, the cleared index and owner make its mouse handlers
    // and OnTabClicked ignore it.
    tab->d->index = -1;
    tab->d->owner = nullptr;
    LayoutTabs();
    for (ECGTab* t : d->tabs) {
        // LayoutTabs goes by place in the vector, so the indexes can be closed up after it. With
        // tab 1 of four removed, indexes 2 and 3 become 1 and 2.
        if (t->d->index > removed) --t->d->index;
    }
    update();
    return 1;
}

// Safe to call during a slide, since AnimateTo restarts from the current geometry. With a size of
// 200 and a gap of 2 the tabs are sent to 0, 202 and 404.
void ECGTabCtrl::LayoutTabs()
{
    const QRect c = rect();
    const QSize b = d->newButton ? d->newButton->sizeHint() : QSize(0, 0);
    const int n = TabCount();
    const int g = d->gap;
    const bool vertical = IsVertical();
    const int size = SlotSize(c, b, n, d->tabSize, g, vertical);
    for (int i = 0; i < n; ++i) {
        const int start = (vertical ? c.y() : c.x()) + i * (size + g);
        d->tabs[static_cast<size_t>(i)]->AnimateTo(vertical ? QRect(c.x(), start, c.width(), size)
                                                            : QRect(start, c.y(), size, c.height()));
    }
    if (d->newButton) {
        const int after = (vertical ? c.y() : c.x()) + n * (size + g);
        d->newButton->AnimateTo(vertical ? QRect(QPoint(c.x(), after), b) : QRect(QPoint(after + g, c.y()), b));
    }
}

int ECGTabCtrl::SwapOnDrag(ECGTab* tab, int x, int y)
{
    // The loop writes to the strip's vector while swapping, so it walks a copy.
    const std::vector<ECGTab*> tabs = d->tabs;
    for (ECGTab* other : tabs) {
        if (other == tab) continue;
        const QRect r = other->geometry();
        // A swap needs the pointer in the far half of the other tab, as seen from the strip's
        // start. For a tab from 200 to 400 that is 300 to 400; when the dragged tab comes from
        // index 0, the other moves to 0 to 200, away from the pointer, and does not swap straight
        // back.
        const bool over = IsVertical() ? (y >= (r.y() + Bottom(r)) / 2 && y <= Bottom(r))
                                       : (x >= (r.x() + Right(r)) / 2 && x <= Right(r));
        if (!over) continue;
        const int step = IsVertical() ? r.height() : r.width();
        const int shift = other->Index() < tab->Index() ? step : -step;
        if (IsVertical()) {
            other->move(r.x(), r.y() + shift);
        } else {
            other->move(r.x() + shift, r.y());
        }
        // Indexes are swapped first, then both tabs are stored at their new places, which keeps
        // the vector and the indexes in step. The gap is not counted in the shift; the layout
        // after the drag corrects that.
        std::swap(other->d->index, tab->d->index);
        d->tabs[static_cast<size_t>(other->Index())] = other;
        d->tabs[static_cast<size_t>(tab->Index())] = tab;
    }
    update();
    return 1;
}

void ECGTabCtrl::StartFrames()
{
    platform::ui::RegisterTimelineHandler(this);
}

void ECGTabCtrl::OnNextFrame()
{
    bool running = false;
    const std::vector<ECGTab*> tabs = d->tabs;
    // The frame call stands before the || on purpose: the other way round, the first running tab
    // would keep the later ones from advancing.
    for (ECGTab* tab : tabs) running = tab->NextAnimatorFrame() || running;
    if (d->newButton) running = d->newButton->NextAnimatorFrame() || running;
    // The timeline serves the strip only while something slides.
    if (!running) platform::ui::UnregisterTimelineHandler(this);
}

void ECGTabCtrl::resizeEvent(QResizeEvent* event)
{
    CaptionWidget::resizeEvent(event);
    LayoutTabs();
}

void ECGTabCtrl::paintEvent(QPaintEvent*)
{
    const int g = d->gap;
    const int n = TabCount();
    if (g <= 0 || n == 0) return;
    const QRect c = rect();
    const QSize b = d->newButton ? d->newButton->sizeHint() : QSize(0, 0);
    const bool vertical = IsVertical();
    // The same sum as in LayoutTabs, so separators stand at the final slots even while tabs are
    // still sliding.
    const int size = SlotSize(c, b, n, d->tabSize, g, vertical);
    const int current = GetCurSel();
    QPainter painter(this);
    for (int i = 0; i < n; ++i) {
        // The separator follows tab i: with a size of 200 and a gap of 2 they start at 200, 402
        // and so on, the last one behind the last tab.
        const int start = (vertical ? c.y() : c.x()) + size + i * (size + g);
        // A horizontal strip leaves out the separators on both sides of the selected tab, a
        // vertical one just the separator below it.
        if (i == current || (!vertical && i + 1 == current)) continue;
        const QRect separator = vertical ? QRect(c.x() + 2, start, c.width() - 4, g)
                                         : QRect(start, c.y() + 2, g, c.height() - 4);
        painter.fillRect(separator, QColor(255, 255, 255, 255));
    }
}

}  // namespace workstation
