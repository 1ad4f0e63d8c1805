// HolterHtmlWeb: the consultation page's web view, loaded by name by CHolterHtmlDlg. The view
// opens the consultation address; documents of the consultation origin reach the page's
// script object `window.external` over a web channel, any other document finds nothing.
#include "HolterHtmlBridge.h"
#include "HolterHtmlWeb.h"

#include <HolterHtmlView/HolterHtmlDlg.h>
#include <HolterHtmlWeb/HolterHtmlWebExport.h>

#include <QFile>
#include <QLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

// Runs in every document at its creation. A document that was offered the channel gets
// `window.external` with ExtUseConclusion (calls made before the channel is up are queued) and
// reports clicks on elements with an id; any other document is left as it is.
constexpr char kHtmlWebBridgeScript[] = R"JS(
(function () {
    if (typeof qt === 'undefined' || !qt.webChannelTransport || typeof QWebChannel === 'undefined') return;
    var bridge = null, queued = [];
    function call(name, arg) {
        if (bridge) bridge[name](arg); else queued.push([name, arg]);
    }
    var external = { ExtUseConclusion: function (code) { call('ExtUseConclusion', code | 0); return 0; } };
    try { window.external = external; } catch (e) {}
    if (window.external !== external)
        Object.defineProperty(window, 'external', { value: external, configurable: true });
    document.addEventListener('click', function (event) {
        for (var node = event.target; node; node = node.parentNode) {
            if (node.id === 'ButtonOK' || node.id === 'ButtonCancel') { call('ElementClicked', node.id); return; }
        }
    }, true);
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.external;
        var pending = queued; queued = [];
        pending.forEach(function (c) { bridge[c[0]](c[1]); });
    });
})();
)JS";

QString HtmlWebChannelLibrary()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

}  // namespace

CHolterHtmlBridge::CHolterHtmlBridge(CHolterHtmlDlg* owner, QWebEnginePage* page, const QUrl& trusted)
    : QObject(owner), m_owner(owner), m_page(page), m_trusted(trusted)
{
}

bool CHolterHtmlBridge::Trusted() const { return IsConsultationOrigin(m_page->url(), m_trusted); }

int CHolterHtmlBridge::ExtUseConclusion(int code)
{
    if (!Trusted()) return 0;
    return static_cast<int>(m_owner->ExtUseConclusion(code));
}

void CHolterHtmlBridge::ElementClicked(const QString& id)
{
    if (!Trusted()) return;
    if (id == QLatin1String("ButtonOK")) m_owner->OnOK();
    else if (id == QLatin1String("ButtonCancel")) m_owner->OnCancel();
}

CHolterHtmlPage::CHolterHtmlPage(QWebChannel* channel, const QUrl& trusted, QObject* parent)
    : QWebEnginePage(parent), m_channel(channel), m_trusted(trusted)
{
}

bool CHolterHtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame) setWebChannel(IsConsultationOrigin(url, m_trusted) ? m_channel : nullptr);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

namespace {

// The view deletes its page before itself, so that the page never outlives the view it shows in.
class CHolterHtmlWebView : public QWebEngineView {
public:
    using QWebEngineView::QWebEngineView;
    ~CHolterHtmlWebView() override { delete page(); }
};

}  // namespace

extern "C" HOLTERHTMLWEB_C_EXPORT QWebEngineView* HolterHtmlCreateView(CHolterHtmlDlg* owner, const QUrl* trusted,
                                                                       const QString* requested)
{
    auto* view = new CHolterHtmlWebView(owner);
    auto* channel = new QWebChannel(owner);
    auto* page = new CHolterHtmlPage(channel, *trusted, view);
    auto* bridge = new CHolterHtmlBridge(owner, page, *trusted);
    channel->registerObject(QStringLiteral("external"), bridge);
    QWebEngineScript script;
    script.setName(QStringLiteral("consultation-external"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(HtmlWebChannelLibrary() + QString::fromUtf8(kHtmlWebBridgeScript));
    page->scripts().insert(script);
    view->setPage(page);
    if (owner->layout() != nullptr) owner->layout()->addWidget(view);
    view->load(QUrl(*requested));
    return view;
}
