// The handler of classic windows inside layout elements.
#include <WorkstationShell/RealWndHandler.h>

#include <QBoxLayout>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace workstation {

using platform::ui::RealWindowElement;

namespace {

struct WindowClass {
    CSouiRealWndHandler::Factory factory;
    CSouiRealWndHandler::Release release;
    bool shared = false;
    // Shared classes: the one window, its data slot value and the elements showing it (the
    // last one holds the window).
    QPointer<QWidget> window;
    void* data = nullptr;
    std::vector<QPointer<RealWindowElement>> elements;
};

// Puts `window` into `element`, filling it as the kit does with a window it is given.
void PlaceInto(QWidget* window, RealWindowElement& element)
{
    if (window->parentWidget() != &element) window->setParent(&element);
    QLayout* box = element.layout();
    if (!box) {
        auto* b = new QVBoxLayout(&element);
        b->setContentsMargins(0, 0, 0, 0);
        box = b;
    }
    if (box->indexOf(window) < 0) box->addWidget(window);
    window->show();
}

}  // namespace

struct CSouiRealWndHandler::Impl {
    QHash<QString, WindowClass> classes;
    // Which class each element was served by (the element may change its class text later).
    QHash<const RealWindowElement*, QString> served;
};

CSouiRealWndHandler::CSouiRealWndHandler() : d(std::make_unique<Impl>()) {}

CSouiRealWndHandler::~CSouiRealWndHandler()
{
    if (platform::ui::GetRealWindowHandler() == this) platform::ui::SetRealWindowHandler(nullptr);
    for (WindowClass& c : d->classes) {
        if (c.shared && c.window) delete c.window.data();
    }
}

void CSouiRealWndHandler::RegisterClass(const QString& windowClass, Factory factory, Release release)
{
    WindowClass& c = d->classes[windowClass];
    c.factory = std::move(factory);
    c.release = std::move(release);
    c.shared = false;
}

void CSouiRealWndHandler::RegisterSharedClass(const QString& windowClass, Factory factory)
{
    WindowClass& c = d->classes[windowClass];
    c.factory = std::move(factory);
    c.release = {};
    c.shared = true;
}

bool CSouiRealWndHandler::IsRegistered(const QString& windowClass) const
{
    const auto it = d->classes.constFind(windowClass);
    return it != d->classes.constEnd() && it->factory;
}

QWidget* CSouiRealWndHandler::SharedWindow(const QString& windowClass) const
{
    const auto it = d->classes.constFind(windowClass);
    return it != d->classes.constEnd() && it->shared ? it->window.data() : nullptr;
}

QWidget* CSouiRealWndHandler::CreateRealWindow(RealWindowElement& element)
{
    const QString name = element.WindowClass();
    if (name.isEmpty()) return nullptr;
    const auto it = d->classes.find(name);
    if (it == d->classes.end() || !it->factory) return nullptr;
    WindowClass& c = *it;
    if (!c.shared) {
        QWidget* window = c.factory(element);
        if (!window) return nullptr;
        platform::ui::SetControlId(window, element.Id());
        d->served.insert(&element, name);
        return window;
    }
    if (!c.window) {
        element.SetData(nullptr);
        QWidget* window = c.factory(element);
        if (!window) return nullptr;
        c.window = window;
        c.data = element.Data();
    }
    element.SetData(c.data);
    platform::ui::SetControlId(c.window, element.Id());
    std::erase_if(c.elements, [](const QPointer<RealWindowElement>& e) { return e.isNull(); });
    c.elements.emplace_back(&element);
    d->served.insert(&element, name);
    PlaceInto(c.window, element);
    return c.window;
}

void CSouiRealWndHandler::DestroyRealWindow(RealWindowElement& element)
{
    const auto served = d->served.find(&element);
    if (served == d->served.end()) return;
    const QString name = served.value();
    d->served.erase(served);
    const auto it = d->classes.find(name);
    if (it == d->classes.end()) return;
    WindowClass& c = *it;
    if (!c.shared) {
        // The window is the element's child: it goes with it. What else the factory made goes here.
        void* data = element.Data();
        element.SetData(nullptr);
        if (QWidget* window = element.RealWindow()) delete window;
        if (data && c.release) c.release(data);
        return;
    }
    std::erase_if(c.elements, [&element](const QPointer<RealWindowElement>& e) {
        return e.isNull() || e.data() == &element;
    });
    element.SetData(nullptr);
    if (!c.window || c.window->parentWidget() != &element) return;  // shown by another element
    // The window must not go with this element: it moves to the newest element still showing
    // it, or out of all of them until it is asked for again.
    if (QLayout* box = element.layout()) box->removeWidget(c.window);
    if (!c.elements.empty()) {
        PlaceInto(c.window, *c.elements.back());
    } else {
        c.window->hide();
        c.window->setParent(nullptr);
    }
}

}  // namespace workstation
