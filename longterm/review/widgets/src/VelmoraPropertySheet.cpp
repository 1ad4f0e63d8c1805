// The skinned property sheet.
#include <HolterWidgets/VelmoraPropertySheet.h>

#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTabBar>
#include <QWindow>

#include <algorithm>

namespace {

// Ids of the sheet's controls.
constexpr int kTabControlId = 12320;
// Colour of the frame around the page area.
constexpr QRgb kPageFrameColour = 0xFFB7C2D6;
// Margins of the plain sheet around its largest page: what the page area of the widened sheet
// leaves (W - 122 by H - 52) less the 100 pixels it gains.
constexpr int kPlainExtraWidth = 22;
constexpr int kPlainExtraHeight = 52;

}  // namespace

// The client area: white, with the frame around the page area and the tab control's free part
// painted by the sheet.
class CVelmoraPropertySheet::Client : public QWidget {
public:
    Client(CVelmoraPropertySheet* sheet) : QWidget(sheet), m_sheet(sheet) {}

protected:
    void paintEvent(QPaintEvent*) override { m_sheet->PaintClient(this); }

private:
    // The sheet is also the Qt parent that deletes this widget, so the pointer is not owned here.
    CVelmoraPropertySheet* m_sheet;
};

CVelmoraPropertySheet::CVelmoraPropertySheet(unsigned captionId, QWidget* parent, unsigned selectPage)
    : platform::ui::HostDialog(QString(), parent), m_parent(parent) {
    SetUp(QString::fromStdString(CLoadStringFromRc::LoadRcString(captionId)), selectPage);
}

CVelmoraPropertySheet::CVelmoraPropertySheet(const QString& caption, QWidget* parent, unsigned selectPage)
    : platform::ui::HostDialog(QString(), parent), m_parent(parent) {
    SetUp(caption, selectPage);
}

CVelmoraPropertySheet::~CVelmoraPropertySheet() = default;

// Shared by both constructors. Creates the client, the tab bar and the two buttons that AddPage
// and the getters rely on; sizes, skins and captions follow in OnInitDialog.
void CVelmoraPropertySheet::SetUp(const QString& caption, unsigned selectPage) {
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(caption);
    m_selectPage = selectPage;
    m_client = new Client(this);
    m_tabs = new QTabBar(m_client);
    m_tabs->setShape(QTabBar::RoundedWest);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    platform::ui::SetControlId(m_tabs, kTabControlId);
    // Connected before any tab exists: Qt makes the first added tab current and emits the signal,
    // so ShowPage already runs during AddPage.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { ShowPage(index); });
    m_ok = new CVelmoraBTN(m_client);
    m_cancel = new CVelmoraBTN(m_client);
    platform::ui::SetControlId(m_ok, platform::ui::IDOK);
    platform::ui::SetControlId(m_cancel, platform::ui::IDCANCEL);
    connect(m_ok, &QAbstractButton::clicked, this, [this] { EndDialog(platform::ui::IDOK); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { EndDialog(platform::ui::IDCANCEL); });
}

QImage CVelmoraPropertySheet::LoadSkinBitmap(const QString& name) const { return m_bmpManage.GetBmp(name); }

void CVelmoraPropertySheet::AddPage(QWidget* page, const QString& title) {
    if (!page) return;
    // A page that was never given a size takes its size hint, raised to at least 1 by 1 because a
    // widget without a layout reports an invalid hint. OnInitDialog sizes the sheet from these
    // values, so pages have to be added before it runs.
    if (!page->testAttribute(Qt::WA_Resized)) page->resize(page->sizeHint().expandedTo(QSize(1, 1)));
    page->setParent(m_client);
    // An explicit hide keeps Qt from showing the page together with its parent.
    page->hide();
    // Stored before the tab is added, because addTab can call ShowPage at once, which walks this
    // list.
    m_pages.push_back(page);
    m_tabs->addTab(title);
}

int CVelmoraPropertySheet::GetPageCount() const { return int(m_pages.size()); }

QWidget* CVelmoraPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[std::size_t(index)] : nullptr;
}

int CVelmoraPropertySheet::GetActiveIndex() const { return m_tabs->currentIndex(); }

bool CVelmoraPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return false;
    m_tabs->setCurrentIndex(index);
    // The tab bar sends no signal when the index is already current, so the page is shown directly
    // as well.
    ShowPage(index);
    return true;
}

QWidget* CVelmoraPropertySheet::GetClient() const { return m_client; }
QTabBar* CVelmoraPropertySheet::GetTabControl() const { return m_tabs; }
CVelmoraBTN* CVelmoraPropertySheet::GetOkButton() const { return m_ok; }
CVelmoraBTN* CVelmoraPropertySheet::GetCancelButton() const { return m_cancel; }

int CVelmoraPropertySheet::DoModal() { return RunModal(m_parent); }

void CVelmoraPropertySheet::ShowPage(int index) {
    // An index that matches no page, such as the -1 of an empty tab bar, hides them all.
    for (int i = 0; i < GetPageCount(); ++i) m_pages[std::size_t(i)]->setVisible(i == index);
}

void CVelmoraPropertySheet::OnInitDialog() {
    platform::ui::HostDialog::OnInitDialog();
    m_title = LoadSkinBitmap(QStringLiteral("title.bmp"));
    // The plain sheet: room for the largest page.
    QSize page(1, 1);
    for (QWidget* p : m_pages) page = page.expandedTo(p->size());
    const QSize client(page.width() + kPlainExtraWidth, page.height() + kPlainExtraHeight);
    // A largest page of 400 by 300 gives a plain client of 422 by 352. FixLocation(0) adds 100 to
    // the width, and the page area of w - 122 by h - 52 is then 400 by 300 again.
    resize(client.width() + 2 * kBorderWidth, client.height() + kCaptionHeight + kBorderWidth);

    for (CVelmoraBTN* button : {m_ok, m_cancel}) {
        button->SetStyle(2);
        button->SetBmpFormat(4, 4);
        button->SetFontSize(10, platform::ui::FW_SEMIBOLD, holterwidgets::ReviewFace());
        for (int state = 0; state < 4; ++state)
            button->SetOneBmp(state, LoadSkinBitmap(QStringLiteral("button_%1.bmp").arg(state)), VELMORA_BMP_BACKGROUND);
    }
    // The captions of the message box's OK and Cancel buttons.
    m_ok->SetText(QString::fromStdString(CLoadStringFromRc::LoadRcString(IDC_VELMORA_MSG_OK)));
    m_cancel->SetText(QString::fromStdString(CLoadStringFromRc::LoadRcString(IDC_VELMORA_MSG_CANCEL)));

    // The requested page can only be checked here, as the constructor runs before pages are added;
    // a number past the end selects the first page.
    const int first = m_selectPage < unsigned(GetPageCount()) ? int(m_selectPage) : 0;
    if (GetPageCount() > 0) SetActivePage(first);
    // Has to be set before the call below, since FixLocation does nothing until it is.
    m_initialised = true;
    FixLocation(0);
}

void CVelmoraPropertySheet::FixLocation(int keepSize) {
    if (!m_initialised) return;
    // Each call with 0 widens the sheet once more, so a caller that only wants the controls laid
    // out again must pass another value.
    if (keepSize == 0) resize(width() + kExtraWidth, height());
    m_client->setGeometry(kBorderWidth, kCaptionHeight, width() - 2 * kBorderWidth,
                          height() - kCaptionHeight - kBorderWidth);
    const int w = m_client->width();
    const int h = m_client->height();
    for (QWidget* page : m_pages) page->setGeometry(kPageLeft, kPageTop, w - 122, h - 52);
    // Both buttons hang on the lower right corner: in a client 522 wide, Cancel covers 422 to 512
    // and OK 330 to 420, with 2 pixels between them.
    m_cancel->setGeometry(w - 100, h - 30, 90, 24);
    m_ok->setGeometry(w - 192, h - 30, 90, 24);
    // The tab column stands in the width the sheet gained, against the page frame.
    const int tabWidth = std::min(m_tabs->sizeHint().width(), kPageLeft - 1 - 4);
    // The column ends right before the frame's left line at kPageLeft - 1. Its width is capped so
    // that 4 pixels stay free at the client's left edge; wider tabs get less than their size hint.
    m_tabs->setGeometry(kPageLeft - 1 - tabWidth, kPageTop, tabWidth, h - 52);
    m_client->update();
}

void CVelmoraPropertySheet::PaintClient(QWidget* client) {
    platform::ui::DeviceContext dc(client);
    if (!dc.IsValid()) return;
    const int w = client->width();
    const int h = client->height();
    dc.FillSolidRect(RECT{0, 0, w, h}, RGB(255, 255, 255));
    QPainter* painter = dc.Painter();
    // The saved state keeps this pen and brush from affecting what is drawn through the same
    // painter afterwards.
    painter->save();
    painter->setPen(QPen(QColor::fromRgba(kPageFrameColour), 1));
    painter->setBrush(Qt::NoBrush);
    // Qt draws a one-pixel outline one pixel wider and higher than the rectangle given, so the
    // line runs outside the page and is not hidden by it. Its offsets depend on the page geometry
    // set in FixLocation and must change with it.
    painter->drawRect(QRect(kPageLeft - 1, kPageTop - 1, w - 120, h - 51));
    painter->restore();
    // The tab control's free part, past its last tab, is white.
    if (m_tabs->count() > 0) {
        // tabRect is relative to the tab bar, so it is moved into client coordinates. The + 1
        // below turns Qt's inclusive edges into the exclusive ones of RECT.
        const QRect last = m_tabs->tabRect(m_tabs->count() - 1).translated(m_tabs->pos());
        const QRect control = m_tabs->geometry();
        dc.FillSolidRect(RECT{control.left(), last.bottom() + 1, control.right() + 1, control.bottom() + 1},
                         RGB(255, 255, 255));
    }
}

void CVelmoraPropertySheet::paintEvent(QPaintEvent*) {
    // The picture is loaded in OnInitDialog; without it neither the borders nor the icon and title
    // are painted.
    if (m_title.isNull()) return;
    platform::ui::DeviceContext dc(this);
    if (!dc.IsValid()) return;
    const int W = width();
    const int H = height();
    const int c = kCaptionHeight;
    const int b = kBorderWidth;
    const int iw = m_title.width();
    const int ih = m_title.height();
    // A part reaching past the picture (a picture no taller than the caption has no rows for
    // the side borders) takes the nearest pixels of the picture instead of undefined ones.
    auto part = [&](int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
        // The size is cut before the position is clamped, so that iw - sw and ih - sh cannot go
        // below zero. With a picture 30 high, a 4-pixel strip asked for at row 30 is taken from
        // row 26.
        sw = std::min(sw, iw);
        sh = std::min(sh, ih);
        sx = std::clamp(sx, 0, iw - sw);
        sy = std::clamp(sy, 0, ih - sh);
        m_bmpManage.StretchBmp(dc, RECT{dx, dy, dx + dw, dy + dh}, RECT{sx, sy, sx + sw, sy + sh}, m_title);
    };
    // Order matters: the bottom strip runs the full width and the two corners are painted over its
    // ends.
    part(c, ih - b, b, b, 0, H - b, W, b);            // bottom border
    part(iw - c, ih - c, c, c, W - c, H - c, c, c);   // lower right corner
    part(0, ih - c, c, c, 0, H - c, c, c);            // lower left corner
    part(0, c, b, b, 0, c, b, H - 2 * c);             // left border
    part(iw - b, c, b, b, W - b, c, b, H - 2 * c);    // right border
    // Five columns of the picture are stretched over the whole width; the two ends, 50 pixels wide
    // each, then cover the strip's outer parts.
    part(50, 0, 5, c, 0, 0, W, c);                    // caption strip
    part(0, 0, 50, c, 0, 0, 50, c);                   // its left end
    part(iw - 50, 0, 50, c, W - 50, 0, 50, c);        // its right end

    int x = 5;
    const QIcon icon = windowIcon();
    if (!icon.isNull()) {
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
        dc.Painter()->drawPixmap(5, 3, icon.pixmap(side, side));
        // An icon of 16 pixels drawn at x = 5 ends at 21, so the title starts at 26; without an
        // icon it starts at 5.
        x = side + 10;
    }
    const QString title = windowTitle();
    if (title.isEmpty()) return;
    platform::ui::LogFont font;
    font.Height = -12;
    font.Weight = platform::ui::FW_SEMIBOLD;
    font.Face = holterwidgets::ReviewFace();
    dc.SelectFont(font);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetBkMode(platform::ui::TRANSPARENT);
    dc.TextOut(x, 5, title);
}

void CVelmoraPropertySheet::mousePressEvent(QMouseEvent* event) {
    // The frameless window has no system caption, so a left press in the painted one hands the
    // move to the window system. windowHandle is null until the native window exists, and such a
    // press goes to the base class.
    if (event->button() == Qt::LeftButton && event->position().y() < kCaptionHeight && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    platform::ui::HostDialog::mousePressEvent(event);
}
