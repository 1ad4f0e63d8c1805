#include <HolterTemplates/DlgEventEditMain.h>

#include <HolterTemplates/DlgEventEditWave.h>
#include <HolterPageParts/EventEditPageHook.h>
#include <HolterPageParts/DlgSingleWaveMain.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraBmpManage.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterBase/ConvertString.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QShortcut>

using holter_ui::Text;
using namespace holter_review;
using namespace holter_templates;

namespace {

const QString kEventEditMainFace = holterwidgets::ReviewFace();
constexpr COLORREF kEventEditMainBackground = RGB(211, 219, 226);
constexpr unsigned kTitleText = 3505;
constexpr unsigned kAppliedText = 7025;
constexpr unsigned kAppliedCaption = 3513;
constexpr unsigned kPageUpTip = 21520;
constexpr unsigned kPageDownTip = 21521;
constexpr unsigned ID_EVENTEDITMAIN_PAGE_UP = 30006;
constexpr unsigned ID_EVENTEDITMAIN_PAGE_DOWN = 30007;

// The row of captioned buttons, left to right.
constexpr int kRow[] = {IDC_EDIT_REFUSE,      IDC_EDIT_ACCEPT,     IDC_EDIT_REFUSE_PAGE,
                        IDC_EDIT_ACCEPT_PAGE, IDC_EDIT_REFUSE_ALL, IDC_EDIT_ACCEPT_ALL,
                        IDC_EDIT_MODE,        IDC_EDIT_SEGMENT,    IDC_EDIT_APPLY};
// Hidden for the fastest and slowest heart-rate types.
constexpr int kHRHidden[] = {IDC_EDIT_REFUSE,    IDC_EDIT_REFUSE_ALL, IDC_EDIT_ACCEPT_ALL, IDC_EDIT_MODE,
                             IDC_EDIT_SEGMENT,   IDC_EDIT_REFUSE_PAGE, IDC_EDIT_ACCEPT_PAGE};

}  // namespace

CDlgEventEditMain::CDlgEventEditMain(QWidget* parent) : CVelmoraModalBaseDlg(IDD_EVENT_EDIT_MAIN, parent)
{
    // The accelerators of the page: previous and next page.
    auto* up = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(up, &QShortcut::activated, this, [this] { OnCommand(ID_EVENTEDITMAIN_PAGE_UP); });
    auto* down = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(down, &QShortcut::activated, this, [this] { OnCommand(ID_EVENTEDITMAIN_PAGE_DOWN); });
}

CDlgEventEditMain::~CDlgEventEditMain()
{
    DestroyWindow();
}

void CDlgEventEditMain::SetEventType(EEventType type)
{
    m_eventType = type;
    m_strBaseTitle = Text(kTitleText) + QString::fromStdString(CConvertString::ConvertEventType(type));
    SetTitle(m_strBaseTitle);
}

CVelmoraBTN* CDlgEventEditMain::Button(int id) const { return platform::ui::FindChildById<CVelmoraBTN>(this, id); }

void CDlgEventEditMain::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    // Screen-wide: the full width and the work area's height.
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        setGeometry(0, 0, screen->geometry().width(), work.bottom() + 1);
    }
    SetBackColor(kEventEditMainBackground);

    m_pWave = new CDlgEventEditWave(this);
    m_pWave->SetEventType(m_eventType);
    m_pWave->m_mapRefused = m_mapPresetRefused;
    m_pWave->Create(IDD_EVENT_EDIT_WAVE, this);
    LayoutControls();
    m_pWave->show();
    m_pWave->CreateTiles();
    m_pWave->GoToEvent(m_nStartIndex);

    for (int id : kRow) {
        CVelmoraBTN* button = Button(id);
        if (button == nullptr)
            continue;
        button->SetBmpFormat(4, 4);
        button->SetFontSize(10, 600, kEventEditMainFace);
        for (int state = 0; state < 4; ++state)
            button->SetOneBmp(state, QStringLiteral("QRSButton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        button->SetText(Text(static_cast<unsigned>(id)));
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    }
    for (const auto& [id, icon] : {std::pair{IDC_EDIT_PAGE_UP, "PageUp_%1.bmp"}, {IDC_EDIT_PAGE_DOWN, "PageDown_%1.bmp"}}) {
        CVelmoraBTN* button = Button(id);
        if (button == nullptr)
            continue;
        button->SetStyle(4);
        for (int state = 0; state < 4; ++state) {
            button->SetOneBmp(state, QStringLiteral("QRSButton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
            button->SetOneBmp(state, QString::fromLatin1(icon).arg(state), VELMORA_BMP_ICON);
        }
        button->setToolTip(Text(id == IDC_EDIT_PAGE_UP ? kPageUpTip : kPageDownTip));
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    }
    if (CDlgSingleWave::IsHRType(m_eventType))
        for (int id : kHRHidden)
            if (CVelmoraBTN* button = Button(id))
                button->hide();
    // A case opened for viewing only: no decisions, only the exit button.
    if (!CanEditCase())
        for (int id : kRow)
            if (CVelmoraBTN* button = Button(id))
                button->hide();
    if (!CanEditCase())
        for (int id : {IDC_EDIT_PAGE_UP, IDC_EDIT_PAGE_DOWN})
            if (CVelmoraBTN* button = Button(id))
                button->hide();
}

void CDlgEventEditMain::LayoutControls()
{
    const QRect client = rect();
    const int l = client.left();
    const int r = client.right() + 1;
    const int b = client.bottom() + 1;
    if (m_pWave != nullptr)
        m_pWave->setGeometry(l + 1, client.top() + 33, (r - 1) - (l + 1), (b - 41) - (client.top() + 33));
    int x = l + 5;
    for (int id : kRow) {
        if (CVelmoraBTN* button = Button(id))
            button->setGeometry(x, b - 39, 110, 36);
        x += 114;
    }
    if (CVelmoraBTN* down = Button(IDC_EDIT_PAGE_DOWN))
        down->setGeometry(r - 35, b - 39, 30, 36);
    if (CVelmoraBTN* up = Button(IDC_EDIT_PAGE_UP))
        up->setGeometry(r - 66, b - 39, 30, 36);
}

void CDlgEventEditMain::resizeEvent(QResizeEvent* event)
{
    CVelmoraModalBaseDlg::resizeEvent(event);
    LayoutControls();
}

std::unique_ptr<QMenu> CDlgEventEditMain::BuildModeMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    for (unsigned id : {ID_CLICK_ACCEPT, ID_CLICK_REFUSE, ID_CLICK_NORMAL})
        menu->addAction(Text(id))->setData(id);
    return menu;
}

void CDlgEventEditMain::SetClickMode(unsigned command)
{
    if (m_pWave == nullptr)
        return;
    if (command == ID_CLICK_NORMAL) {
        m_pWave->m_nClickMode = -1;
        m_pWave->unsetCursor();
    } else {
        const bool accept = command == ID_CLICK_ACCEPT;
        m_pWave->m_nClickMode = accept ? 1 : 0;
        m_pWave->setCursor(accept ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    }
    if (CVelmoraBTN* button = Button(IDC_EDIT_MODE))
        SetClickModeLook(*button, command);
}

void CDlgEventEditMain::LeaveClickMode()
{
    if (m_pWave != nullptr && m_pWave->m_nClickMode != -1)
        SetClickMode(ID_CLICK_NORMAL);
}

void CDlgEventEditMain::End(int code)
{
    m_nEndCode = code;
    EndDialog(code);
}

void CDlgEventEditMain::OnCommand(int id)
{
    if (m_pWave == nullptr)
        return;
    switch (id) {
    case IDC_EDIT_REFUSE: LeaveClickMode(); m_pWave->MarkEvents(kMarkSelected, true); break;
    case IDC_EDIT_ACCEPT: LeaveClickMode(); m_pWave->MarkEvents(kMarkSelected, false); break;
    case IDC_EDIT_REFUSE_PAGE: LeaveClickMode(); m_pWave->MarkEvents(kMarkPage, true); break;
    case IDC_EDIT_ACCEPT_PAGE: LeaveClickMode(); m_pWave->MarkEvents(kMarkPage, false); break;
    case IDC_EDIT_REFUSE_ALL: LeaveClickMode(); m_pWave->MarkEvents(kMarkAll, true); break;
    case IDC_EDIT_ACCEPT_ALL: LeaveClickMode(); m_pWave->MarkEvents(kMarkAll, false); break;
    case IDC_EDIT_SEGMENT: LeaveClickMode(); m_pWave->SaveSelectedEventsAsSegments(); break;
    case IDC_EDIT_MODE: {
        std::unique_ptr<QMenu> menu = BuildModeMenu();
        unsigned chosen = 0;
        if (m_menuRunner)
            chosen = m_menuRunner(*menu);
        else if (QAction* action = menu->exec(QCursor::pos()))
            chosen = action->data().toUInt();
        if (chosen != 0)
            OnCommand(static_cast<int>(chosen));
        break;
    }
    case IDC_EDIT_APPLY:
        LeaveClickMode();
        m_bChanged = m_pWave->ApplyVerdicts();
        if (m_bChanged) {
            CVelmoraMessageBox box(Text(kAppliedText), Text(kAppliedCaption), VELMORA_MB_OK, 1);
            box.DoModal();
        }
        End(platform::ui::IDOK);
        break;
    case IDC_EDIT_PAGE_UP:
    case static_cast<int>(ID_EVENTEDITMAIN_PAGE_UP): m_pWave->PageUp(); break;
    case IDC_EDIT_PAGE_DOWN:
    case static_cast<int>(ID_EVENTEDITMAIN_PAGE_DOWN): m_pWave->PageDown(); break;
    case static_cast<int>(ID_CLICK_ACCEPT):
    case static_cast<int>(ID_CLICK_REFUSE):
    case static_cast<int>(ID_CLICK_NORMAL): SetClickMode(static_cast<unsigned>(id)); break;
    default: break;
    }
}

void CDlgEventEditMain::OnBnClickedModalExitBtn()
{
    // A case opened for viewing only leaves without applying anything.
    if (CanEditCase()) {
        LeaveClickMode();
        if (m_pWave != nullptr)
            m_pWave->ApplyVerdicts();
    }
    End(platform::ui::IDCANCEL);
}

bool CDlgEventEditMain::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_HOLTER_EDIT_PAGE_INFO) {
        result = 0;
        SetTitle(m_strBaseTitle + QString::asprintf("(%d/%d)", static_cast<int>(wParam), static_cast<int>(lParam)));
        update();
        return true;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

bool CDlgEventEditMain::DestroyWindow()
{
    if (m_pWave != nullptr) {
        m_pWave->DestroyWindow();
        delete m_pWave.data();
    }
    return true;
}

// ---- the edit page of the event page's double clicks ----

namespace {

struct EventEditPageInstaller {
    EventEditPageInstaller()
    {
        SetEventEditPageRunner([](EEventType type, int startIndex, const HolterRefusedSet& refused) {
            CDlgEventEditMain page(QApplication::activeWindow());
            page.SetEventType(type);
            // A case opened for viewing only starts without decisions.
            if (CanEditCase())
                page.m_mapPresetRefused = refused;
            page.m_nStartIndex = startIndex;
            page.DoModal();
        });
    }
    ~EventEditPageInstaller() { SetEventEditPageRunner({}); }
} g_eventEditPageInstaller;

}  // namespace
