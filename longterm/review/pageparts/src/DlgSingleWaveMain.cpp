// The single-event strip panel.
#include <HolterPageParts/DlgSingleWaveMain.h>

#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraBmpManage.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterPageParts/ChartDrawing.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <algorithm>

using namespace holter_review;

namespace {

using holter_ui::Text;

const QString kFace = holterwidgets::ReviewFace();
// Caption text ids of the nine captioned buttons, 52801..52809.
constexpr unsigned kCaptions[] = {4030, 4022, 4028, 4029, 4024, 4023, 4025, 4026, 52611};
// Texts of the mode button and the confirmation after applying.
constexpr unsigned kModeCaption = 4025;
constexpr unsigned kAppliedText = 7025;
constexpr unsigned kAppliedCaption = 3513;
// The strip view leaves 46 pixels for the button row; the row is 36 high, 41 above the bottom.
constexpr int kRowSpace = 46;
constexpr int kRowTop = 41;
constexpr int kButtonHeight = 36;
constexpr int kPageButton = 36;

// The buttons that decide or edit (hidden on a view-only case).
constexpr int kEditButtons[] = {IDC_STRIP_REFUSE,     IDC_STRIP_ACCEPT,     IDC_STRIP_REFUSE_PAGE,
                                IDC_STRIP_ACCEPT_PAGE, IDC_STRIP_REFUSE_ALL, IDC_STRIP_ACCEPT_ALL,
                                IDC_STRIP_MODE,       IDC_STRIP_SEGMENT,    IDC_STRIP_APPLY};
// The buttons hidden for the fastest and slowest heart-rate types.
constexpr int kHRHidden[] = {IDC_STRIP_REFUSE,     IDC_STRIP_REFUSE_PAGE, IDC_STRIP_ACCEPT_PAGE, IDC_STRIP_REFUSE_ALL,
                             IDC_STRIP_ACCEPT_ALL, IDC_STRIP_MODE,        IDC_STRIP_SEGMENT};

}  // namespace

CDlgSingleWaveMain::CDlgSingleWaveMain(QWidget* parent)
    : CVelmoraBaseWnd(IDD_SINGLE_WAVE_MAIN, parent), m_clrBackground(charts::ThemePageColour())
{
    SetBKColor(m_clrBackground);
}

CDlgSingleWaveMain::~CDlgSingleWaveMain() = default;

CVelmoraBTN* CDlgSingleWaveMain::Button(int id) const
{
    return platform::ui::FindChildById<CVelmoraBTN>(this, id);
}

bool CDlgSingleWaveMain::Create(QWidget* host)
{
    setParent(host);
    OnInitDialog();
    show();
    return m_bInitialised;
}

void CDlgSingleWaveMain::OnInitDialog()
{
    m_bInitialised = true;
    InitControls();
    ShowTypeButtons(m_eventType);
    const std::pair<int, void (CDlgSingleWaveMain::*)()> commands[] = {
        {IDC_STRIP_REFUSE, &CDlgSingleWaveMain::OnRefuseCurrent},
        {IDC_STRIP_ACCEPT, &CDlgSingleWaveMain::OnAcceptCurrent},
        {IDC_STRIP_REFUSE_PAGE, &CDlgSingleWaveMain::OnRefusePage},
        {IDC_STRIP_ACCEPT_PAGE, &CDlgSingleWaveMain::OnAcceptPage},
        {IDC_STRIP_REFUSE_ALL, &CDlgSingleWaveMain::OnRefuseAll},
        {IDC_STRIP_ACCEPT_ALL, &CDlgSingleWaveMain::OnAcceptAll},
        {IDC_STRIP_MODE, &CDlgSingleWaveMain::OnModeMenu},
        {IDC_STRIP_SEGMENT, &CDlgSingleWaveMain::OnSaveSegment},
        {IDC_STRIP_APPLY, &CDlgSingleWaveMain::OnApplyRefused},
        {IDC_STRIP_PAGE_UP, &CDlgSingleWaveMain::OnPageUp},
        {IDC_STRIP_PAGE_DOWN, &CDlgSingleWaveMain::OnPageDown},
    };
    for (const auto& [id, handler] : commands)
        if (CVelmoraBTN* button = Button(id))
            connect(button, &QAbstractButton::clicked, this, [this, h = handler] { (this->*h)(); });
    Layout();
}

void CDlgSingleWaveMain::InitControls()
{
    m_pSingleWave = new CDlgSingleWave(this);
    m_pSingleWave->SetBKColor(m_clrBackground);
    m_pSingleWave->SetEventType(m_eventType, 0, false);
    m_pSingleWave->OnInitDialog();
    for (int id = IDC_STRIP_REFUSE; id <= IDC_STRIP_APPLY; ++id)
        DressButton(id, "qrsSelLead_%1.bmp", true);
    DressButton(IDC_STRIP_PAGE_DOWN, "PageDown_%1.bmp", false);
    DressButton(IDC_STRIP_PAGE_UP, "PageUp_%1.bmp", false);
}

void CDlgSingleWaveMain::DressButton(int id, const char* secondSet, bool caption)
{
    CVelmoraBTN* button = Button(id);
    if (button == nullptr)
        return;
    if (!caption)
        button->SetStyle(4);
    button->SetBmpFormat(4, 4);
    button->SetFontSize(8, 600, kFace);
    if (caption)
        button->SetGapFromLeft(3);
    for (int state = 0; state < 4; ++state) {
        button->SetOneBmp(state, QStringLiteral("QRSButton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        button->SetOneBmp(state, QString::fromLatin1(secondSet).arg(state), VELMORA_BMP_ICON);
    }
    if (caption)
        button->SetText(Text(kCaptions[id - IDC_STRIP_REFUSE]));
}

void CDlgSingleWaveMain::ShowTypeButtons(EEventType type)
{
    const bool hr = type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR;
    for (int id = IDC_STRIP_REFUSE; id <= IDC_STRIP_PAGE_DOWN; ++id)
        if (CVelmoraBTN* button = Button(id))
            button->setVisible(true);
    if (hr)
        for (int id : kHRHidden)
            if (CVelmoraBTN* button = Button(id))
                button->setVisible(false);
    // A case opened for viewing only takes no decisions: only the paging buttons stay.
    if (!CanEditCase())
        for (int id : kEditButtons)
            if (CVelmoraBTN* button = Button(id))
                button->setVisible(false);
}

// ---- layout ----

void CDlgSingleWaveMain::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    Layout();
}

void CDlgSingleWaveMain::Layout()
{
    if (!m_bInitialised)
        return;
    const int L = 0;
    const int T = 0;
    const int R = width();
    const int B = height();
    const int bw = (R - L - 100) / 11;
    if (m_pSingleWave != nullptr) {
        m_pSingleWave->setGeometry(L, T, R - L, std::max(0, B - T - kRowSpace));
        m_pSingleWave->show();
    }
    for (int k = 0; k < 9; ++k)
        if (CVelmoraBTN* button = Button(IDC_STRIP_REFUSE + k))
            button->setGeometry(L + k * (bw + 10), B - kRowTop, std::max(0, bw), kButtonHeight);
    if (CVelmoraBTN* next = Button(IDC_STRIP_PAGE_DOWN))
        next->setGeometry(R - 46, B - kRowTop, kPageButton, kPageButton);
    if (CVelmoraBTN* previous = Button(IDC_STRIP_PAGE_UP))
        previous->setGeometry(R - 87, B - kRowTop, kPageButton, kPageButton);
}

// ---- operations of the page ----

void CDlgSingleWaveMain::ReloadEventType()
{
    ShowTypeButtons(m_eventType);
    if (m_pSingleWave != nullptr)
        m_pSingleWave->SetEventType(m_eventType, 0, true);
}

void CDlgSingleWaveMain::UpdateEventType(EEventType type)
{
    if (m_pSingleWave == nullptr)
        return;
    ShowTypeButtons(type);
    m_pSingleWave->SetEventType(type, 1, true);
    m_pSingleWave->ClearSelection();
}

HolterRefusedSet CDlgSingleWaveMain::GetRefusedEvents(EEventType type) const
{
    return m_pSingleWave != nullptr ? m_pSingleWave->GetRefusedEvents(type) : HolterRefusedSet{};
}

bool CDlgSingleWaveMain::DestroyWindow()
{
    if (m_pSingleWave != nullptr) {
        if (m_pSingleWave->HasPendingRefusals())
            m_pSingleWave->ApplyRefused();
        // Cleared before the view goes: a reload during its destruction finds no view.
        CDlgSingleWave* view = m_pSingleWave;
        m_pSingleWave = nullptr;
        delete view;
    }
    hide();
    return true;
}

// ---- commands ----

void CDlgSingleWaveMain::LeaveClickMode()
{
    if (m_pSingleWave != nullptr && m_pSingleWave->GetClickMode() != kClickNormal)
        OnNormalMode();
}

void CDlgSingleWaveMain::OnRefuseCurrent()
{
    if (m_pSingleWave == nullptr)
        return;
    LeaveClickMode();
    m_pSingleWave->AcceptRefuse(m_pSingleWave->Selection().empty() ? kScopeCurrent : kScopeSelected, false);
}

void CDlgSingleWaveMain::OnAcceptCurrent()
{
    if (m_pSingleWave == nullptr)
        return;
    LeaveClickMode();
    m_pSingleWave->AcceptRefuse(m_pSingleWave->Selection().empty() ? kScopeCurrent : kScopeSelected, true);
}

void CDlgSingleWaveMain::OnRefusePage()
{
    if (m_pSingleWave == nullptr)
        return;
    LeaveClickMode();
    m_pSingleWave->AcceptRefuse(kScopePage, false);
}

void CDlgSingleWaveMain::OnAcceptPage()
{
    if (m_pSingleWave == nullptr)
        return;
    LeaveClickMode();
    m_pSingleWave->AcceptRefuse(kScopePage, true);
}

void CDlgSingleWaveMain::OnRefuseAll()
{
    if (m_pSingleWave == nullptr)
        return;
    LeaveClickMode();
    m_pSingleWave->AcceptRefuse(kScopeAll, false);
}

void CDlgSingleWaveMain::OnAcceptAll()
{
    if (m_pSingleWave == nullptr)
        return;
    LeaveClickMode();
    m_pSingleWave->AcceptRefuse(kScopeAll, true);
}

void CDlgSingleWaveMain::OnSaveSegment()
{
    if (m_pSingleWave != nullptr)
        m_pSingleWave->SaveAsSegment();
}

void CDlgSingleWaveMain::OnPageUp()
{
    if (m_pSingleWave != nullptr)
        m_pSingleWave->PageUp();
}

void CDlgSingleWaveMain::OnPageDown()
{
    if (m_pSingleWave != nullptr)
        m_pSingleWave->PageDown();
}

void CDlgSingleWaveMain::OnApplyRefused()
{
    if (m_pSingleWave == nullptr || !m_pSingleWave->HasPendingRefusals())
        return;
    if (!m_pSingleWave->ApplyRefused())
        return;
    LeaveClickMode();
    CVelmoraMessageBox box(Text(kAppliedText), Text(kAppliedCaption), VELMORA_MB_OK, 1);
    box.DoModal();
}

std::unique_ptr<QMenu> CDlgSingleWaveMain::BuildModeMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    CVelmoraBmpManage bitmaps;
    const std::pair<unsigned, const char*> items[] = {
        {ID_CLICK_ACCEPT, "Access_2.bmp"}, {ID_CLICK_REFUSE, "Refuse_2.bmp"}, {ID_CLICK_NORMAL, nullptr}};
    for (const auto& [id, icon] : items) {
        QAction* action = menu->addAction(Text(id));
        action->setData(id);
        if (icon != nullptr) {
            const QImage picture = bitmaps.GetBmp(QString::fromLatin1(icon));
            if (!picture.isNull())
                action->setIcon(QIcon(QPixmap::fromImage(picture.scaled(20, 20))));
        }
    }
    return menu;
}

void CDlgSingleWaveMain::OnModeMenu()
{
    if (m_pSingleWave == nullptr)
        return;
    std::unique_ptr<QMenu> menu = BuildModeMenu();
    const QPoint screen = QCursor::pos();
    unsigned id = 0;
    if (m_menuRunner) {
        id = m_menuRunner(*menu, screen);
    } else if (const QAction* chosen = menu->exec(screen)) {
        id = chosen->data().toUInt();
    }
    if (id == ID_CLICK_ACCEPT)
        OnAcceptMode();
    else if (id == ID_CLICK_REFUSE)
        OnRefuseMode();
    else if (id == ID_CLICK_NORMAL)
        OnNormalMode();
}

void holter_review::SetClickModeLook(CVelmoraBTN& button, unsigned command)
{
    button.SetBmpFormat(4, 4);
    button.SetFontSize(10, 600, kFace);
    const int theme = static_cast<int>(CEnvSingleton::Instance()->GetSoftWareTheme());
    if (command == ID_CLICK_NORMAL) {
        button.SetStyle(2);
        for (int state = 0; state < 4; ++state)
            button.SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        button.SetSelectButton(0);
        button.SetText(Text(kModeCaption));
    } else {
        const bool accept = command == ID_CLICK_ACCEPT;
        button.SetStyle(1);
        for (int state = 0; state < 4; ++state) {
            button.SetOneBmp(state, QStringLiteral("button_2.bmp"), VELMORA_BMP_BACKGROUND);
            button.SetOneBmp(state, accept ? QStringLiteral("Access_2.bmp") : QStringLiteral("Refuse_2.bmp"),
                             VELMORA_BMP_ICON);
        }
        if (theme == 0 || theme == 1)
            button.SetSelectButton(theme);
        button.SetText(Text(accept ? ID_STRIP_ACCEPT : 4030));
        button.SetGapFromLeft(10);
    }
    button.update();
}

void CDlgSingleWaveMain::SetModeLook(unsigned command)
{
    CVelmoraBTN* button = Button(IDC_STRIP_MODE);
    if (button == nullptr)
        return;
    SetClickModeLook(*button, command);
    if (command != ID_CLICK_NORMAL)
        update(button->geometry());
}

void CDlgSingleWaveMain::OnAcceptMode()
{
    SetModeLook(ID_CLICK_ACCEPT);
    if (m_pSingleWave != nullptr)
        m_pSingleWave->SetClickMode(kClickAccept);
}

void CDlgSingleWaveMain::OnRefuseMode()
{
    SetModeLook(ID_CLICK_REFUSE);
    if (m_pSingleWave != nullptr)
        m_pSingleWave->SetClickMode(kClickRefuse);
}

void CDlgSingleWaveMain::OnNormalMode()
{
    SetModeLook(ID_CLICK_NORMAL);
    if (m_pSingleWave != nullptr)
        m_pSingleWave->SetClickMode(kClickNormal);
}

// ---- messages ----

bool CDlgSingleWaveMain::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    case WM_HOLTER_CUR_EVENT:
    case WM_HOLTER_EVENTS_EDITED:
        if (parentWidget() != nullptr)
            platform::ui::PostWindowMessage(parentWidget(), message, wParam, lParam);
        return true;
    case WM_HOLTER_CLEAR_EVENT_TYPE:
        if (m_pSingleWave != nullptr)
            platform::ui::PostWindowMessage(m_pSingleWave, message, wParam, lParam);
        return true;
    case WM_HOLTER_EVENT_INSERTED:
        return true;
    case WM_HOLTER_SHOW_SPEED_GAIN:
        if (parentWidget() != nullptr)
            platform::ui::SendWindowMessage(parentWidget(), message, 0, 0);
        return true;
    case WM_HOLTER_APPLY_REFUSED:
        if (m_pSingleWave != nullptr && m_pSingleWave->HasPendingRefusals())
            m_pSingleWave->ApplyRefused();
        return true;
    default: return false;
    }
}
