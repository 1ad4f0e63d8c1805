/*
 * Shows a segment wave panel above a row of paging and deleting buttons, and turns clicks and keys
 * into orders for that panel. Both meet in OnCommand, which calls the panel directly for paging
 * and sends it messages for deleting and undo. One table, kBar, drives the wiring, placing and
 * styling of the buttons. CreateSubWnd builds the panel, and without one commands do nothing. Page
 * information travels the other way, through OnWindowMessage to the parent widget.
 */
#include <HolterTemplates/DlgSegmentWidget.h>

#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QKeyEvent>

using namespace holter_templates;
using holter_ui::Text;

namespace {

constexpr int kBarHeight = 46;
const QString kSegmentWidgetFace = holterwidgets::ReviewFace();

// The button bar from the right edge leftwards: control, offset from the right edge, width,
// caption text, icon bitmaps (null: a plain delete button).
struct BarButton {
    int id;
    // Measured to the button's left edge, so the right edge lies at fromRight - width: 87 - 36 =
    // 51 leaves 5 pixels beside the button that starts at 46. Widening a button means raising its
    // own offset and those of the rows after it.
    int fromRight;
    int width;
    unsigned caption;
    const char* icon;
};
constexpr BarButton kBar[] = {
    {IDC_SEGW_PAGE_DOWN, 46, 36, 4009, "PageDown_%1.bmp"},
    {IDC_SEGW_PAGE_UP, 87, 36, 4008, "PageUp_%1.bmp"},
    {IDC_SEGW_DELETE_ALL, 197, 80, 43038, nullptr},
    {IDC_SEGW_DELETE_PAGE, 307, 100, 43037, nullptr},
    {IDC_SEGW_DELETE_SELECTED, 417, 100, 43036, nullptr},
};

}  // namespace

CDlgSegmentWidget::CDlgSegmentWidget(QWidget* parent) : CVelmoraBaseWnd(IDD_SEGMENT_WIDGET, parent)
{
    // keyPressEvent needs keyboard focus, which this policy lets the widget take on a click.
    setFocusPolicy(Qt::ClickFocus);
    for (const BarButton& b : kBar)
        if (CVelmoraBTN* button = Button(b.id))
            connect(button, &QAbstractButton::clicked, this, [this, id = b.id] { OnCommand(id); });
}

CDlgSegmentWidget::~CDlgSegmentWidget() { DestroyWindow(); }

CVelmoraBTN* CDlgSegmentWidget::Button(int id) const { return platform::ui::FindChildById<CVelmoraBTN>(this, id); }

bool CDlgSegmentWidget::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CDlgSegmentWidget::OnInitDialog() { m_bInitialised = true; }

void CDlgSegmentWidget::DestroyWindow()
{
    delete m_pPanel;
    // Cleared so that a later call, from CreateSubWnd or the destructor, deletes nothing, and
    // OnCommand can tell that there is no panel.
    m_pPanel = nullptr;
}

// A repeated call replaces the panel and lays everything out again for the current size. The panel
// gets its segment type before Create and its geometry before its own CreateSubWnd.
void CDlgSegmentWidget::CreateSubWnd()
{
    DestroyWindow();
    const QRect c = rect();
    m_pPanel = new CDlgSegmentWavePanel(this);
    m_pPanel->SetSegmentType(m_nSegmentType, false);
    m_pPanel->Create(IDD_SEGMENT_WAVE_PANEL, this);
    // In a widget 600 pixels high the panel gets 554 and the bar starts at 554. A widget lower
    // than the bar gives the panel height 0, not a negative one.
    m_pPanel->setGeometry(c.left(), c.top(), c.width(), std::max(0, c.height() - kBarHeight));
    m_pPanel->show();
    m_pPanel->CreateSubWnd();
    const int right = c.left() + c.width();
    const int top = c.top() + c.height() - kBarHeight;
    for (const BarButton& b : kBar)
        if (CVelmoraBTN* button = Button(b.id))
            button->setGeometry(right - b.fromRight, top, b.width, kBarHeight);
    InitButtons();
}

void CDlgSegmentWidget::InitButtons()
{
    for (const BarButton& b : kBar) {
        CVelmoraBTN* button = Button(b.id);
        if (button == nullptr)
            continue;
        button->SetBmpFormat(4, 4);
        button->SetFontSize(10, 600, kSegmentWidgetFace);
        for (int state = 0; state < 4; ++state) {
            if (b.icon != nullptr) {
                button->SetOneBmp(state, QStringLiteral("QRSButton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
                button->SetOneBmp(state, QString::fromLatin1(b.icon).arg(state), VELMORA_BMP_ICON);
            } else {
                button->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
            }
        }
        button->SetStyle(b.icon != nullptr ? 4 : 2);
        button->SetText(Text(b.caption));
    }
}

void CDlgSegmentWidget::OnCommand(int id)
{
    if (m_pPanel == nullptr)
        return;
    switch (id) {
    case IDC_SEGW_PAGE_UP:
    // Button and accelerator ids differ but share a case; the cast matches the int of the switch.
    case static_cast<int>(ID_SEGW_PAGE_UP):
        m_pPanel->PageUp();
        break;
    case IDC_SEGW_PAGE_DOWN:
    case static_cast<int>(ID_SEGW_PAGE_DOWN):
        m_pPanel->PageDown();
        break;
    case IDC_SEGW_DELETE_SELECTED:
        // The last argument tells the panel how much to delete: 0 for the selection, 1 for the
        // page, 2 for everything.
        platform::ui::PostWindowMessage(m_pPanel, WM_HOLTER_TILE_DELETE, 0, 0);
        break;
    case IDC_SEGW_DELETE_PAGE:
        platform::ui::PostWindowMessage(m_pPanel, WM_HOLTER_TILE_DELETE, 0, 1);
        break;
    case IDC_SEGW_DELETE_ALL:
        platform::ui::PostWindowMessage(m_pPanel, WM_HOLTER_TILE_DELETE, 0, 2);
        break;
    case static_cast<int>(ID_SEGW_UNDO):
        platform::ui::PostWindowMessage(m_pPanel, WM_HOLTER_TILE_COMMAND, ID_SEGP_UNDO, 0);
        break;
    default:
        break;
    }
}

void CDlgSegmentWidget::keyPressEvent(QKeyEvent* event)
{
    // The widget's accelerators: Ctrl+Z, Page Up and Page Down.
    if (event->matches(QKeySequence::Undo))
        OnCommand(static_cast<int>(ID_SEGW_UNDO));
    else if (event->key() == Qt::Key_PageUp)
        OnCommand(static_cast<int>(ID_SEGW_PAGE_UP));
    else if (event->key() == Qt::Key_PageDown)
        OnCommand(static_cast<int>(ID_SEGW_PAGE_DOWN));
    else
        CVelmoraBaseWnd::keyPressEvent(event);
}

bool CDlgSegmentWidget::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    if (message == WM_HOLTER_PAGE_INFO) {
        // Handed up unchanged and reported as handled, so the base class does not see it.
        platform::ui::PostWindowMessage(parentWidget(), message, wParam, lParam);
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}
