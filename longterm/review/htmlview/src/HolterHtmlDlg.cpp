#include <HolterHtmlView/HolterHtmlDlg.h>

#include <HolterWidgets/UiText.h>

#include <platform/Time.h>
#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QVBoxLayout>

#ifdef HOLTERHTMLVIEW_WEB_VIEW
#include "HolterHtmlBridge.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#endif

QString ConsultationRequestAddress(const QString& address, unsigned long tick)
{
    return address + QStringLiteral("&random=") + QString::number(tick);
}

QString ConsultationConclusionText(long code)
{
    switch (code) {
    case 0: return QStringLiteral("结束会诊");
    case 1: return QStringLiteral("结束会诊失败");
    case 3: return QStringLiteral("已结束会诊");
    default: return QString();
    }
}

bool IsConsultationOrigin(const QUrl& page, const QUrl& trusted)
{
    const auto web = [](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
               && !url.host().isEmpty();
    };
    if (!web(page) || !web(trusted)) return false;
    const int defaultPort = page.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return page.scheme().compare(trusted.scheme(), Qt::CaseInsensitive) == 0
           && page.host().compare(trusted.host(), Qt::CaseInsensitive) == 0
           && page.port(defaultPort) == trusted.port(defaultPort);
}

bool HolterHtmlAvailable()
{
#ifdef HOLTERHTMLVIEW_WEB_VIEW
    return true;
#else
    return false;
#endif
}

#ifdef HOLTERHTMLVIEW_WEB_VIEW
namespace {

// Runs in every document at its creation. A document that was offered the channel gets
// `window.external` with ExtUseConclusion (calls made before the channel is up are queued) and
// reports clicks on elements with an id; any other document is left as it is.
constexpr char kBridgeScript[] = R"JS(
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

QString ChannelLibrary()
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
#endif

CHolterHtmlDlg::CHolterHtmlDlg() : QWidget(nullptr) {}

CHolterHtmlDlg::~CHolterHtmlDlg()
{
#ifdef HOLTERHTMLVIEW_WEB_VIEW
    // The page goes before its view and channel.
    if (m_view != nullptr) delete m_view->page();
#endif
}

bool CHolterHtmlDlg::Create(QWidget* parent)
{
    if (m_created) return false;
    m_created = true;
    setParent(parent);
    OnInitDialog();
    return true;
}

void CHolterHtmlDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_requested = ConsultationRequestAddress(m_address, platform::TickCount());
    // Only the consultation address's own scheme, host and port reach the program.
    m_trusted = QUrl(m_address);
#ifdef HOLTERHTMLVIEW_WEB_VIEW
    m_view = new QWebEngineView(this);
    auto* channel = new QWebChannel(this);
    auto* page = new CHolterHtmlPage(channel, m_trusted, m_view);
    m_bridge = new CHolterHtmlBridge(this, page, m_trusted);
    channel->registerObject(QStringLiteral("external"), m_bridge);
    QWebEngineScript script;
    script.setName(QStringLiteral("consultation-external"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(ChannelLibrary() + QString::fromUtf8(kBridgeScript));
    page->scripts().insert(script);
    m_view->setPage(page);
    layout->addWidget(m_view);
    m_view->load(QUrl(m_requested));
#else
    m_notice = new QLabel(holter_ui::BuiltInText("此版本无法显示会诊网页：", "This build cannot show the consultation page: ")
                              + m_address,
                          this);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    layout->addWidget(m_notice);
#endif
}

long CHolterHtmlDlg::ExtUseConclusion(long code)
{
    platform::ui::MessageBox(this, ConsultationConclusionText(code), QString(), platform::ui::MB_OK);
    return 0;
}

void CHolterHtmlDlg::OnOK() { EndPage(platform::ui::IDOK); }

void CHolterHtmlDlg::OnCancel() { EndPage(platform::ui::IDCANCEL); }

void CHolterHtmlDlg::EndPage(int code)
{
    m_result = code;
    hide();
}
