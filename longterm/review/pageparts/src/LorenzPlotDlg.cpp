/*
 * Shows a Lorenz plot as a compact widget and, on request, in one large window shared by all
 * compact plots. The compact plot scales its points itself and renders them to an image, while the
 * large window leaves drawing to a panel made by a registered factory. Opening copies template,
 * detail window and beats across before creation, and SyncLargePlot passes later beats on. When
 * the large window ends, it clears the shared pointer and messages the compact plot recorded as
 * its owner.
 */
#include <HolterPageParts/LorenzPlotDlg.h>

#include <HolterPageParts/LorenzPlotContext.h>

#include <HolterBase/ConvertString.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>

#include <QAbstractButton>
#include <QLine>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace {

constexpr COLORREF kLorenzPlotGridColour = RGB(230, 230, 230);
constexpr int kTitleBar = 32;  // the modal base's title bar above the large window's panel
constexpr QSize kCompactDesignSize(300, 300);  // the compact plot's template

LorenzPlotPanelFactory& PanelFactory()
{
    static LorenzPlotPanelFactory factory;
    return factory;
}

// The one large window; guarded, so that it reads null once the object is gone.
QPointer<CQorLorrenzPlotMainDlg>& LargePlot()
{
    static QPointer<CQorLorrenzPlotMainDlg> plot;
    return plot;
}

// COLORREF keeps red in its lowest byte, unlike Qt's QRgb, so the channels are taken out one by
// one.
QColor LorenzPlotColour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

// Returns the previous factory so that the caller can restore it. A large window already created
// keeps its panel.
LorenzPlotPanelFactory SetLorenzPlotPanelFactory(LorenzPlotPanelFactory factory)
{
    return std::exchange(PanelFactory(), std::move(factory));
}

CQorLorrenzPlotMainDlg* LargeLorenzPlot() { return LargePlot().data(); }

void RefreshLorenzPlotData()
{
    // Without a Lorenz analysis state there is nothing to recalculate, and the existing plot data
    // stays as it is.
    if (CHolterUpdate::GetInstance()->GetAnalysisState(ANALYSIS_LORENZ) == 0)
        return;
    CHolterHRVShortAnalyse analyse;
    analyse.InitParam();
    analyse.CalcLorenzRRForPlot();
}

// ---- compact plot ----

CQorLorrenzPlotSimpleDlg::CQorLorrenzPlotSimpleDlg(QWidget* parent)
    : CVelmoraBaseWnd(IDD_LORENZ_PLOT_SIMPLE, parent)
{
    if (auto* button = platform::ui::FindChildById<QAbstractButton>(this, IDC_LORENZ_ENLARGE))
        connect(button, &QAbstractButton::clicked, this, [this] { OpenLargePlot(); });
}

// Ending any compact plot also ends the shared large window, through DestroyWindow.
CQorLorrenzPlotSimpleDlg::~CQorLorrenzPlotSimpleDlg() { DestroyWindow(); }

bool CQorLorrenzPlotSimpleDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CQorLorrenzPlotSimpleDlg::OnInitDialog()
{
    RefreshLorenzPlotData();
    if (auto* button = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_LORENZ_ENLARGE)) {
        button->SetStyle(4);
        button->SetFontSize(9, 400, holterwidgets::ReviewFace());
        // Each of the four button states gets a background and an icon: state 2 loads
        // TSbutton_2.bmp and AbpLarge_2.bmp.
        for (int state = 0; state < 4; ++state) {
            button->SetOneBmp(state, QStringLiteral("TSbutton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
            button->SetOneBmp(state, QStringLiteral("AbpLarge_%1.bmp").arg(state), VELMORA_BMP_ICON);
        }
    }
    // Not yet placed by its owner: the template's size, from which the button scales.
    if (!testAttribute(Qt::WA_Resized))
        resize(kCompactDesignSize);
    // This size is the base from which resizeEvent scales the button. The flag is set last, so a
    // resize arriving earlier leaves the button alone.
    m_nClientWidth = width();
    m_nClientHeight = height();
    m_bInitialised = true;
}

// Only hides this widget; the object itself lives on.
void CQorLorrenzPlotSimpleDlg::DestroyWindow()
{
    // The large window's end clears the global pointer through 1209; clear it here as well, in
    // case this plot was not the one it reports to.
    if (CQorLorrenzPlotMainDlg* large = LargePlot().data()) {
        large->DestroyWindow();
        LargePlot() = nullptr;
    }
    hide();
}

// Call before LoadPoints, which stores points already scaled. A width of 300 over a range of 2000
// gives 0.15 pixel per unit; the floor of 1 prevents division by zero.
void CQorLorrenzPlotSimpleDlg::SetScale()
{
    m_fXScale = static_cast<float>(width()) / static_cast<float>(std::max(1, m_nXMax - m_nXMin));
    m_fYScale = static_cast<float>(height()) / static_cast<float>(std::max(1, m_nYMax - m_nYMin));
}

// Must run again after each scale change, since m_vecPoints holds pixels, not intervals. A
// template type without a series leaves the plot empty.
void CQorLorrenzPlotSimpleDlg::LoadPoints()
{
    m_vecPoints.clear();
    auto& series = CHolterHRVDataManager::GetInstance()->GetPlotAllRR();
    const auto found = series.find(static_cast<ETemplateType>(m_nTemplateType));
    if (found == series.end())
        return;
    // Client rectangle (0, 0, width, height): a point at the axis maximum lies on the right and
    // top edges.
    const int bottom = height();
    m_vecPoints.reserve(found->second.size());
    // Taken by value, so the shared series keeps its own units.
    for (SRRPeriod point : found->second) {
        point.x = static_cast<int32_t>(static_cast<float>(point.x) * m_fXScale);
        // Pixel rows grow downwards, so y is flipped: at height 300 and scale 0.15, a value of
        // 1000 lands on row 150.
        point.y = static_cast<int32_t>(static_cast<float>(bottom) - static_cast<float>(point.y) * m_fYScale);
        m_vecPoints.push_back(point);
    }
}

void CQorLorrenzPlotSimpleDlg::SyncLargePlot()
{
    CQorLorrenzPlotMainDlg* large = LargePlot().data();
    if (large == nullptr || !large->IsCreated())
        return;
    large->SetBeatPositions(m_vecBeats);
}

// A window that already exists is only brought to the front, and keeps the template, beats and
// owner it was opened with.
void CQorLorrenzPlotSimpleDlg::OpenLargePlot()
{
    if (LargePlot() == nullptr)
        LargePlot() = new CQorLorrenzPlotMainDlg();
    CQorLorrenzPlotMainDlg* large = LargePlot().data();
    if (large->IsCreated()) {
        large->show();
        large->raise();
        return;
    }
    // These must be set before Create, which builds the title from the template type and hands all
    // three to the panel.
    large->m_nTemplateType = m_nTemplateType;
    large->m_pDetailWnd = m_pDetailWnd;
    large->m_vecBeats = m_vecBeats;
    large->Create();
    large->show();
    // Names this plot as the receiver of the message sent when the large window ends.
    GetLorenzPlotContext().LorenzOwner = this;
}

bool CQorLorrenzPlotSimpleDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case WM_HOLTER_LORENZ_ENDED:
        LargePlot() = nullptr;
        result = 0;
        return true;
    case WM_HOLTER_LORENZ_BEATS:
        // The parameter is the address of the sender's vector, which must stay alive during the
        // call; its contents are copied. Zero leaves the beats unchanged.
        if (lParam != 0)
            m_vecBeats = *reinterpret_cast<const std::vector<int>*>(lParam);
        result = 0;
        return true;
    default:
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

QImage CQorLorrenzPlotSimpleDlg::RenderPicture() const
{
    // At least 1 x 1, because a QPainter cannot draw on a null image.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The drawing rectangle: the client less its first column and its last row.
    const int left = 1;
    const int top = 0;
    const int right = width();
    const int bottom = height() - 1;
    painter.setPen(QPen(LorenzPlotColour(kLorenzPlotGridColour), 1));
    // Both must be positive, or x would never pass the right edge and the loop would not end. With
    // step 200 and scale 0.15, lines fall at 31, 61, 91 and so on.
    if (m_nXStep > 0 && m_fXScale > 0.0f)
        for (int k = 1;; ++k) {
            const int x = left + static_cast<int>(static_cast<float>(k * m_nXStep) * m_fXScale);
            if (x > right)
                break;
            painter.drawLine(x, top, x, bottom);
        }
    if (m_nYStep > 0 && m_fYScale > 0.0f)
        for (int k = 1;; ++k) {
            // Horizontal lines count upwards from the bottom, matching the flipped y of the
            // points.
            const int y = bottom - static_cast<int>(static_cast<float>(k * m_nYStep) * m_fYScale);
            if (y < top)
                break;
            painter.drawLine(left, y, right, y);
        }
    painter.setPen(QPen(Qt::red, 1));
    std::vector<QLine> strokes;
    // Two strokes per cross, collected so that they are drawn in one call.
    strokes.reserve(m_vecPoints.size() * 2);
    for (const SRRPeriod& p : m_vecPoints) {
        // Only crosses whose 5 x 5 square touches the drawing rectangle.
        if (p.x + 2 < left || p.x - 2 > right || p.y + 2 < top || p.y - 2 > bottom)
            continue;
        strokes.emplace_back(p.x - 2, p.y, p.x + 2, p.y);
        strokes.emplace_back(p.x, p.y - 2, p.x, p.y + 2);
    }
    painter.drawLines(strokes.data(), static_cast<int>(strokes.size()));
    return image;
}

void CQorLorrenzPlotSimpleDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, RenderPicture());
}

void CQorLorrenzPlotSimpleDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (!m_bInitialised || m_nClientWidth <= 0 || m_nClientHeight <= 0)
        return;
    // The button keeps its share of the window; scale and points wait for the owner.
    if (auto* button = platform::ui::FindChildById<QWidget>(this, IDC_LORENZ_ENLARGE)) {
        const QRect r = button->geometry();
        const int w = width();
        const int h = height();
        // Edges scale by new size over old: a left edge of 240 in a width of 300 moves to 480 at
        // 600.
        const int l = r.left() * w / m_nClientWidth;
        const int t = r.top() * h / m_nClientHeight;
        // QRect's right is the last column inside, so 1 is added to scale the true edge; the same
        // holds for the bottom.
        const int rr = (r.right() + 1) * w / m_nClientWidth;
        const int b = (r.bottom() + 1) * h / m_nClientHeight;
        button->setGeometry(l, t, std::max(1, rr - l), std::max(1, b - t));
    }
    // The new size becomes the base for the next resize.
    m_nClientWidth = width();
    m_nClientHeight = height();
}

// ---- large window ----

CQorLorrenzPlotMainDlg::CQorLorrenzPlotMainDlg() : CVelmoraModalBaseDlg(IDD_LORENZ_PLOT_MAIN, nullptr) {}

CQorLorrenzPlotMainDlg::~CQorLorrenzPlotMainDlg() = default;

// The panel comes last because it is fitted to the window's size, which the layout has to settle
// first.
bool CQorLorrenzPlotMainDlg::Create()
{
    LoadHostLayout();
    OnInitDialog();
    CreatePanel();
    return true;
}

void CQorLorrenzPlotMainDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetTitle(holter_ui::Text(18539) + QChar(0xFF0D) +
             QString::fromStdString(CConvertString::ConvertTemplateSimpleType(
                 static_cast<ETemplateType>(m_nTemplateType))));
    RefreshLorenzPlotData();
    m_bInitialised = true;
}

// With no factory registered, the window opens without a panel, which the other methods allow for.
void CQorLorrenzPlotMainDlg::CreatePanel()
{
    const LorenzPlotPanelFactory& factory = PanelFactory();
    if (!factory)
        return;
    m_pPanel = factory(this);
    // A panel without a window is dropped at once, as there is nothing to place or show.
    if (m_pPanel == nullptr || m_pPanel->Window() == nullptr) {
        m_pPanel.reset();
        return;
    }
    // Fills the area below the title bar: a height of 632 leaves 600. The panel gets its template,
    // notify window and beats before it is shown.
    m_pPanel->Window()->setGeometry(0, kTitleBar, width(), std::max(1, height() - kTitleBar));
    m_pPanel->SelectSubTemplate(m_nTemplateType);
    m_pPanel->SetNotifyWindow(m_pDetailWnd);
    m_pPanel->SetBeatPositions(m_vecBeats);
    m_pPanel->Window()->show();
}

// Keeps a copy even without a panel, so that CreatePanel can pass it on later.
void CQorLorrenzPlotMainDlg::SetBeatPositions(const std::vector<int>& rPositions)
{
    m_vecBeats = rPositions;
    if (m_pPanel != nullptr)
        m_pPanel->SetBeatPositions(m_vecBeats);
}

void CQorLorrenzPlotMainDlg::DestroyWindow()
{
    // Closing can be asked for more than once; only the first call deletes and notifies.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    m_pPanel.reset();
    hide();
    // Cleared before the owner is told, so that a new large window can be opened from then on.
    if (LargePlot() == this)
        LargePlot() = nullptr;
    // Deletion waits for the event loop, so callers still inside this object's methods can return.
    deleteLater();
    if (QWidget* owner = GetLorenzPlotContext().LorenzOwner.data())
        platform::ui::SendWindowMessage(owner, WM_HOLTER_LORENZ_ENDED, 0, 0);
}

void CQorLorrenzPlotMainDlg::OnCancel() { DestroyWindow(); }

bool CQorLorrenzPlotMainDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // The panel's own point-count report (1209 from the panel) stops here.
    if (message == WM_HOLTER_LORENZ_ENDED) {
        // Returning true marks the message as handled, so the base class does not see it.
        result = 0;
        return true;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

void CQorLorrenzPlotMainDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraModalBaseDlg::resizeEvent(event);
    // Repeats CreatePanel's geometry. Resizes can arrive before the panel exists, hence the check.
    if (m_pPanel != nullptr && m_pPanel->Window() != nullptr)
        m_pPanel->Window()->setGeometry(0, kTitleBar, width(), std::max(1, height() - kTitleBar));
}
