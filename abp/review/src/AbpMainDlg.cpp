// The ABP review main dialog.
#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpSettingDlgs.h>

#include "AbpPageTable.h"
#include "AbpTemplate.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <platform/ui/Events.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QGuiApplication>
#include <QScreen>

namespace {

// One page of the review: its button, the button's icon pictures, its title text and icon.
struct AbpMainPageRow {
    int page;
    int buttonId;
    const char* icon;
    unsigned titleId;
    const char* titleIcon;
};

// The page number is also the index into m_pages and the factories. The button ids rise by one
// with it, and OnEvent relies on such a run when it works the page out from the id.
constexpr AbpMainPageRow kAbpMainPages[] = {
    {1, 52501, "AbpDiagnosis_%d.bmp", 51593, "Abp_PatientInfo_Title.bmp"},
    {2, 52502, "AbpSummary_%d.bmp", 51579, "Abp_Overview_Title.bmp"},
    {3, 52503, "AbpWave_%d.bmp", 51595, "Abp_Wave_Title.bmp"},
    {4, 52504, "AbpTrend_%d.bmp", 51580, "Abp_Trend_Title.bmp"},
    {5, 52505, "AbpHisto_%d.bmp", 51596, "Abp_His_Title.bmp"},
    {6, 52506, "AbpPie_%d.bmp", 51597, "Abp_Pie_Title.bmp"},
    {7, 52507, "AbpDifirental_%d.bmp", 51594, "Abp_Diff_Title.bmp"},
    {8, 52508, "AbpSD_%d.bmp", 51584, "Abp_SD_Title.bmp"},
    {9, 52509, "AbpPoint_%d.bmp", 51598, "Abp_Point_Title.bmp"},
    {10, 52510, "AbpReport_%d.bmp", 51578, "Abp_Report_Title.bmp"},
};
// The icon pictures of the two buttons without a page.
constexpr const char* kAbpMainSettingIcon = "AbpSetting_%d.bmp";
constexpr const char* kAbpMainReturnIcon = "AbpReturn_%d.bmp";
constexpr const char* kAbpMainButtonFace = "buttonAbpModule_%d.bmp";

// The order in which the pages hear of a change, and the order in which they are destroyed.
constexpr int kAbpMainRelayOrder[] = {1, 2, 7, 8, 3, 5, 6, 9, 4, 10};
// This order and kAbpMainRelayOrder hold the pages 1 to 10 once each. A page left out of the relay
// order would miss re-analysis messages; one left out here would outlast DestroyWindow.
constexpr int kAbpMainDestroyOrder[] = {1, 2, 7, 8, 3, 10, 5, 6, 9, 4};
// Pages that check for unsaved edits when they are hidden.
constexpr int kAbpMainCheckedPages[] = {3, 4, 10};

constexpr COLORREF kAbpMainBackground = 0xECE2DE;  // red 222, green 226, blue 236
constexpr int kAbpMainButtonWidth = 134;
constexpr int kAbpMainButtonHeight = 52;
constexpr int kAbpMainButtonStep = 55;

const AbpMainPageRow* AbpMainRowOf(int page)
{
    for (const AbpMainPageRow& row : kAbpMainPages)
        if (row.page == page)
            return &row;
    return nullptr;
}

QString AbpMainPicture(const char* format, int image)
{
    return QString::fromLatin1(format).replace(QStringLiteral("%d"), QString::number(image));
}

// One table for the whole process, filled from the built-in pages on first use. It has one entry
// more than there are pages, so that the page number is the index; entry 0 is not handed out.
std::array<CVelmoraAbpMainDlg::PageFactory, CVelmoraAbpMainDlg::kPageCount + 1>& AbpMainFactories()
{
    static std::array<CVelmoraAbpMainDlg::PageFactory, CVelmoraAbpMainDlg::kPageCount + 1> factories =
        abpreview::BuiltInAbpPages();
    return factories;
}

// Path of the case under review: set once its data has been read, and emptied again by
// DestroyWindow.
std::string& AbpMainReviewedPath()
{
    static std::string path;
    return path;
}

}  // namespace

// Returns the factory replaced, so a caller can put it back. Only pages made afterwards come from
// the new one; a page already in its slot stays. An empty function disables the page's button when
// a dialog next sets up its buttons.
CVelmoraAbpMainDlg::PageFactory CVelmoraAbpMainDlg::SetPageFactory(int page, PageFactory factory)
{
    if (page < 1 || page > kPageCount)
        return {};
    PageFactory previous = std::move(AbpMainFactories()[static_cast<std::size_t>(page)]);
    AbpMainFactories()[static_cast<std::size_t>(page)] = std::move(factory);
    return previous;
}

CVelmoraAbpMainDlg::PageFactory CVelmoraAbpMainDlg::GetPageFactory(int page)
{
    if (page < 1 || page > kPageCount)
        return {};
    return AbpMainFactories()[static_cast<std::size_t>(page)];
}

std::string CVelmoraAbpMainDlg::ReviewedCasePath() { return AbpMainReviewedPath(); }

CVelmoraAbpMainDlg::CVelmoraAbpMainDlg(QWidget* parent) : CVelmoraModalBaseDlg(IDD_ABP_MAIN, parent)
{
    abpreview::RegisterAbpTemplateClasses();
    ShowExitBtn(true);
    EnableMove(false);
    SetBackColor(kAbpMainBackground);
}

CVelmoraAbpMainDlg::~CVelmoraAbpMainDlg() { DestroyWindow(); }

// The pages go as soon as the modal loop ends, not when the object does. ShowWind shows nothing
// once m_destroyed is set, so another review needs a new dialog object.
int CVelmoraAbpMainDlg::DoModal()
{
    const int code = CVelmoraModalBaseDlg::DoModal();
    DestroyWindow();
    return code;
}

CVelmoraBaseWnd* CVelmoraAbpMainDlg::Page(int page) const
{
    return page >= 1 && page <= kPageCount ? m_pages[static_cast<std::size_t>(page)].get() : nullptr;
}

CVelmoraBTN* CVelmoraAbpMainDlg::PageButton(int controlId) const { return FindChildById<CVelmoraBTN>(controlId); }

QRect CVelmoraAbpMainDlg::PageArea() const
{
    const QRect client = rect();
    // On a client area of 1920 by 1080 the page spans x 1 to 1768 and y 33 to 1078. The buttons
    // begin at 1920 - 142 = 1778, so a change to this margin must be matched in LayoutButtons.
    return QRect(QPoint(client.left() + 1, client.top() + 33), QPoint(client.right() - 151, client.bottom() - 1));
}

void CVelmoraAbpMainDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    abpreview::ApplyTemplateTexts(Root());
    // The whole work area of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    InitModuleBtn();
    // OnSize lays out nothing until this flag is set, so a resize during the set-up above does not
    // count and the buttons are placed by the call that follows.
    m_initialised = true;
    LayoutButtons();

    // A case whose data cannot be read is not shown: the data manager may still hold another
    // case's readings, and edits would overwrite this case's files with them.
    if (CAbpDataMgr::GetInstance()->ReadResult() != 0) {
        // With m_loaded false DestroyWindow leaves the reviewed path alone, as this dialog did not
        // set it.
        m_loaded = false;
        CVelmoraMessageBox box(AbpText(IDS_ABP_CASE_UNREADABLE), AbpText(IDS_ABP_PROMPT), VELMORA_MB_OK, 1, this);
        box.DoModal();
        EndDialog(platform::ui::IDCANCEL);
        return;
    }
    m_loaded = true;
    AbpMainReviewedPath() = CPatientManager::GetPatientInInstance()->GetDataFilePath();
    m_current = eWndPatientInfo;
    ShowWind(eWndPatientInfo);
}

void CVelmoraAbpMainDlg::InitModuleBtn()
{
    auto init = [](CVelmoraBTN& button, const char* icon, bool selected) {
        button.SetStyle(1);
        button.SetBmpFormat(4, 4);
        button.SetFontSize(12, 600, QStringLiteral("微软雅黑"));
        button.SetGapFromLeft(5);
        for (int s = 0; s < 4; ++s) {
            // A selected button gets picture 2 in all four states, so it looks chosen whatever its
            // state.
            const int image = selected ? 2 : s;
            button.SetOneBmp(s, AbpMainPicture(kAbpMainButtonFace, image), VELMORA_BMP_BACKGROUND);
            button.SetOneBmp(s, AbpMainPicture(icon, image), VELMORA_BMP_ICON);
        }
    };
    for (const AbpMainPageRow& row : kAbpMainPages)
        if (CVelmoraBTN* button = PageButton(row.buttonId)) {
            init(*button, row.icon, row.page == eWndPatientInfo);
            // A page that is not part of this build cannot be chosen.
            button->setEnabled(static_cast<bool>(GetPageFactory(row.page)));
        }
    if (CVelmoraBTN* button = PageButton(IDC_ABP_BTN_ANALYSISSETTING))
        init(*button, kAbpMainSettingIcon, false);
    if (CVelmoraBTN* button = PageButton(IDC_ABP_BTN_RETURN))
        init(*button, kAbpMainReturnIcon, false);
}

void CVelmoraAbpMainDlg::SetButtonLook(int page, bool selected)
{
    const AbpMainPageRow* row = AbpMainRowOf(page);
    CVelmoraBTN* button = row != nullptr ? PageButton(row->buttonId) : nullptr;
    if (button == nullptr)
        return;
    for (int s = 0; s < 4; ++s) {
        const int image = selected ? 2 : s;
        button->SetOneBmp(s, AbpMainPicture(kAbpMainButtonFace, image), VELMORA_BMP_BACKGROUND);
        button->SetOneBmp(s, AbpMainPicture(row->icon, image), VELMORA_BMP_ICON);
    }
    button->update();
}

void CVelmoraAbpMainDlg::LayoutButtons()
{
    const QRect client = rect();
    const int left = client.right() + 1 - 142;
    int top = client.top() + 35;
    // The position moves on even for a missing button, which leaves its place empty. Steps of 55
    // with a height of 52 leave 3 pixels between buttons.
    for (int id = IDC_ABP_BTN_PATIENTINFO; id <= IDC_ABP_BTN_RETURN; ++id, top += kAbpMainButtonStep)
        if (CVelmoraBTN* button = PageButton(id))
            button->setGeometry(left, top, kAbpMainButtonWidth, kAbpMainButtonHeight);
}

void CVelmoraAbpMainDlg::OnSize(int sizeType)
{
    CVelmoraModalBaseDlg::OnSize(sizeType);
    if (m_initialised)
        LayoutButtons();
}

// The old page is hidden before m_current changes, so its check for unsaved edits comes before the
// new page is made or shown. Choosing the current page does nothing and so starts no check.
void CVelmoraAbpMainDlg::SwitchPage(int page)
{
    if (page == m_current || page < 1 || page > kPageCount)
        return;
    Hidewindow(m_current);
    m_current = page;
    ShowWind(page);
}

// Makes the page on its first showing and keeps it in its slot for later ones. Without a factory,
// or when it returns null, the button and title still change but no page appears. m_current is
// left to the caller.
void CVelmoraAbpMainDlg::ShowWind(int page)
{
    const AbpMainPageRow* row = AbpMainRowOf(page);
    if (row == nullptr || m_destroyed)
        return;
    std::unique_ptr<CVelmoraBaseWnd>& slot = m_pages[static_cast<std::size_t>(page)];
    if (slot == nullptr) {
        if (const PageFactory factory = GetPageFactory(page))
            slot = factory(*this);
        if (slot != nullptr) {
            // The dialog is the Qt parent, the slot the owner. DestroyWindow resets the slots, and
            // a page deleted this way takes itself off its parent, so it is not deleted twice.
            slot->setParent(this);
            slot->setGeometry(PageArea());  // placed once, when it is made
        }
    }
    if (slot != nullptr) {
        slot->show();
        slot->raise();
    }
    SetButtonLook(page, true);
    SetTitle(AbpText(IDS_ABP_OPEN_CASE) + QStringLiteral(">") + AbpText(row->titleId));
    SetTitleIconFlag(true);
    SetTitleIconPath(QString::fromLatin1(row->titleIcon));
    update();
}

void CVelmoraAbpMainDlg::Hidewindow(int page)
{
    CVelmoraBaseWnd* window = Page(page);
    if (window == nullptr)
        return;
    SetButtonLook(page, false);
    window->hide();
}

// Passes a re-analysis on to the pages already made, except the one that reports it; sender is a
// page number or eWndAnalysisSetting. After a settings change the current page is hidden and shown
// again as well.
intptr_t CVelmoraAbpMainDlg::OnAbpReAnalysis(uintptr_t sender, intptr_t /*lParam*/)
{
    for (int page : kAbpMainRelayOrder)
        if (CVelmoraBaseWnd* window = Page(page); window != nullptr && static_cast<uintptr_t>(page) != sender)
            platform::ui::SendWindowMessage(window, WM_ABP_REANALYSIS, sender, 0);
    if (sender == static_cast<uintptr_t>(eWndAnalysisSetting)) {
        Hidewindow(m_current);
        ShowWind(m_current);
    }
    return 1;
}

void CVelmoraAbpMainDlg::OnBnClickedButtonAbpAnalysissetting()
{
    // Hiding a page is what starts its check for unsaved edits, so such a page is hidden and shown
    // again before the settings dialog opens.
    for (int page : kAbpMainCheckedPages)
        if (page == m_current) {
            Hidewindow(m_current);
            ShowWind(m_current);
        }
    CAbpAnalysisSetDlg dialog(this);
    dialog.DoModal();
}

void CVelmoraAbpMainDlg::OnBnClickedModalExitBtn()
{
    // Pages not made yet are passed over; the others get their check before the dialog ends.
    // Close, Cancel and the return button all come through here.
    for (int page : kAbpMainCheckedPages)
        Hidewindow(page);
    EndDialog(platform::ui::IDOK);
}

// Does nothing, so an OK that reaches this handler leaves the review open.
void CVelmoraAbpMainDlg::OnOK() {}

void CVelmoraAbpMainDlg::OnCancel() { OnBnClickedModalExitBtn(); }

bool CVelmoraAbpMainDlg::OnClose()
{
    OnBnClickedModalExitBtn();
    return true;
}

bool CVelmoraAbpMainDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id != platform::ui::EventId::Command)
        return CVelmoraModalBaseDlg::OnEvent(event);
    const int id = event.senderId;
    if (id >= IDC_ABP_BTN_PATIENTINFO && id < IDC_ABP_BTN_PATIENTINFO + kPageCount) {
        SwitchPage(id - IDC_ABP_BTN_PATIENTINFO + 1);
        return true;
    }
    if (id == IDC_ABP_BTN_ANALYSISSETTING) {
        OnBnClickedButtonAbpAnalysissetting();
        return true;
    }
    if (id == IDC_ABP_BTN_RETURN) {
        OnBnClickedModalExitBtn();
        return true;
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}

bool CVelmoraAbpMainDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_ABP_REANALYSIS) {
        result = OnAbpReAnalysis(wParam, lParam);
        return true;
    }
    return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
}

void CVelmoraAbpMainDlg::DestroyWindow()
{
    if (m_destroyed)
        return;
    // Set first, so that nothing a page does while it is destroyed can make a new page through
    // ShowWind, and so that the later call from the destructor does nothing after DoModal.
    m_destroyed = true;
    for (int page : kAbpMainDestroyOrder)
        m_pages[static_cast<std::size_t>(page)].reset();
    if (m_initialised) {
        // The analysis settings changed in memory during the review go; the files hold.
        CEnvSingleton::Instance()->ResetConfihInfo();
    }
    if (m_loaded)
        AbpMainReviewedPath().clear();
}
