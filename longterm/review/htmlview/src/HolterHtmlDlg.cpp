#include <HolterHtmlView/HolterHtmlDlg.h>

#include <HolterWidgets/UiText.h>

#include "HolterHtmlWeb.h"

#include <platform/Library.h>
#include <platform/Time.h>
#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QVBoxLayout>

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

namespace {

// The web view library's entry, opened by name at the first call and kept for the process (the
// web engine it starts is never unloaded); null when the library or the web engine is missing.
HolterHtmlCreateViewFn HtmlDlgWebEntry()
{
    static const HolterHtmlCreateViewFn entry = [] {
        static platform::Library library;
        if (!library.Open(kHolterHtmlWebLibrary)) return HolterHtmlCreateViewFn{};
        return library.Function<HolterHtmlCreateViewFn>(kHolterHtmlCreateView);
    }();
    return entry;
}

}  // namespace

bool HolterHtmlAvailable() { return HtmlDlgWebEntry() != nullptr; }

CHolterHtmlDlg::CHolterHtmlDlg() : QWidget(nullptr) {}

// The web view, a child, takes its page and script object with it.
CHolterHtmlDlg::~CHolterHtmlDlg() = default;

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
    if (const HolterHtmlCreateViewFn create = HtmlDlgWebEntry()) m_view = create(this, &m_trusted, &m_requested);
    if (m_view != nullptr) return;
    m_notice = new QLabel(holter_ui::BuiltInText("此版本无法显示会诊网页：", "This build cannot show the consultation page: ")
                              + m_address,
                          this);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    layout->addWidget(m_notice);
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
