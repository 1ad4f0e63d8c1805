// The splash window.
#include <HolterWidgets/VelmoraSplashDlg.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/EnvSingleton.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>

#include <QTimerEvent>

CVelmoraSplashDlg::CVelmoraSplashDlg(QWidget* parent)
    : platform::ui::HostDialog(TemplateLayoutName(IDD_VELMORA_SPLASH), parent), m_parent(parent) {
    // Qt hides a visible widget when its window flags change, so the frame is taken away here,
    // before the dialog is first shown.
    setWindowFlag(Qt::FramelessWindowHint);
}

CVelmoraSplashDlg::~CVelmoraSplashDlg() = default;

int CVelmoraSplashDlg::DoModal() { return RunModal(m_parent); }

QString CVelmoraSplashDlg::LogoFileName(int language) {
    switch (language) {
        case LANGUAGE_ENGLISH:
        case LANGUAGE_GERMAN:
        case LANGUAGE_TURKISH:
            return QStringLiteral("BigLogo2.bmp");
        case LANGUAGE_CZECH:
            return QStringLiteral("BigLogo3.bmp");
        default:
            return QStringLiteral("BigLogo1.bmp");
    }
}

QImage CVelmoraSplashDlg::LoadSkinBitmap(const QString& name) const { return m_bmpManage.GetBmp(name); }

void CVelmoraSplashDlg::OnInitDialog() {
    platform::ui::HostDialog::OnInitDialog();
    // The picture is chosen and loaded once, before the first paint; a language change while the
    // window is open does not reach it.
    m_logo = LoadSkinBitmap(LogoFileName(CEnvSingleton::Instance()->GetLanguage()));
    setWindowState(windowState() | Qt::WindowMaximized);
    // The test for 0 keeps a second call from starting another timer and losing the id of the
    // first.
    if (m_timer == 0) m_timer = startTimer(VELMORA_SPLASH_MS);
}

// Any timer ends the window, as the one it starts.
void CVelmoraSplashDlg::timerEvent(QTimerEvent*) { EndWnd(); }

// Stops the timer and clears its id before closing, so a second call finds 0 and kills nothing.
// The dialog result is IDOK.
void CVelmoraSplashDlg::EndWnd() {
    if (m_timer != 0) killTimer(m_timer);
    m_timer = 0;
    EndDialog(platform::ui::IDOK);
}

void CVelmoraSplashDlg::paintEvent(QPaintEvent*) {
    platform::ui::DeviceContext dc(this);
    if (!dc.IsValid()) return;
    const int w = width();
    const int h = height();
    dc.FillSolidRect(RECT{0, 0, w, h}, RGB(255, 255, 255));
    // The white fill comes first, so a logo that could not be loaded leaves a plain white window.
    if (m_logo.isNull()) return;
    // Centres the logo at its own size: 800 pixels in a window of 1920 start at x 560.
    const int x = (w - m_logo.width()) / 2;
    const int y = (h - m_logo.height()) / 2;
    m_bmpManage.PasteBmp(dc, RECT{x, y, x + m_logo.width(), y + m_logo.height()}, m_logo);
}
