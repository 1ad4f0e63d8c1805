// The system settings dialog.
#include <HolterWidgets/DlgSystemSetting.h>

#include "SettingsDialogCommon.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/DlgGDTSetting.h>
#include <HolterWidgets/DlgSystemSettingAdvance.h>
#include <HolterWidgets/DlgSystemSettingBasic.h>
#include <HolterWidgets/DlgSystemSettingMaintain.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>

using settingsdlg::Text;

namespace {

// The dialog is a frame around four tabbed pages, each created on its first visit and kept until
// the dialog is destroyed. A tab click goes through ShowPage, which gets the page, swaps it with
// the visible one and marks the tab. OK sends an apply message to the pages that take part and
// closes the dialog when none of them answers 0. Language, theme and device messages arrive in
// OnWindowMessage and are passed on to the pages that exist, the first two also to the notify
// window.
constexpr unsigned kSettingTitle = 248;
// The position of an id here is also the page index given to ShowPage and the index into m_tabs,
// so the order must match the SETTING_PAGE values.
constexpr int kTabIds[] = {IDC_SETTING_TAB_BASIC, IDC_SETTING_TAB_ADVANCE, IDC_SETTING_TAB_MAINTAIN,
                           IDC_SETTING_TAB_GDT};
constexpr int kMaintainButtons[] = {IDC_MAINTAIN_FIRMWARE, IDC_MAINTAIN_MANUAL};

}  // namespace

CDlgSystemSetting::CDlgSystemSetting(QWidget* parent) : CVelmoraModalBaseDlg(IDD_SYSTEM_SETTING, parent) {
    settingsdlg::RegisterDialogClasses();
    SetTitle(Text(kSettingTitle));
}

// The pages go first, in the order basic, advanced, maintenance, GDT.
CDlgSystemSetting::~CDlgSystemSetting() {
    // A page that was never opened is still null, and deleting null does nothing.
    delete m_basic;
    delete m_advance;
    delete m_maintain;
    delete m_gdt;
}

void CDlgSystemSetting::SetTabButtonStyle(CVelmoraBTN& button, bool selected) {
    button.SetStyle(2);
    button.SetBmpFormat(4, 4);
    button.SetFontSize(10, 600, holterwidgets::ReviewFace());
    // A selected tab shows picture 2 in all four button states; an unselected one shows the
    // picture of its own state, 0 to 3.
    for (int state = 0; state < 4; ++state)
        button.SetOneBmp(state, QStringLiteral("JumpPage_%1.bmp").arg(selected ? 2 : state), VELMORA_BMP_BACKGROUND);
    // The flag is 1 only for the selected tab under THEME_1, so the tabs have to be styled again
    // when the theme changes.
    button.SetSelectButton(selected && CEnvSingleton::Instance()->GetSoftWareTheme() == THEME_1 ? 1 : 0);
}

QRect CDlgSystemSetting::PageRect(int index) const {
    const QRect client = rect();
    // In a dialog of 800 by 600 a page starts at (5, 75) and measures 790 by 470; the GDT page
    // starts five pixels lower and is 465 high.
    return client.adjusted(5, index == SETTING_PAGE_GDT ? 80 : 75, -5, -55);
}

QWidget* CDlgSystemSetting::GetPage(int index) {
    QWidget* page = nullptr;
    switch (index) {
        case SETTING_PAGE_BASIC:
            // The page stays in its member once built, so entries not yet applied survive a switch
            // to another tab.
            if (!m_basic) m_basic = new CDlgSystemSettingBasic(this);
            page = m_basic;
            break;
        case SETTING_PAGE_ADVANCE:
            if (!m_advance) m_advance = new CDlgSystemSettingAdvance(this);
            page = m_advance;
            break;
        case SETTING_PAGE_MAINTAIN:
            if (!m_maintain) m_maintain = new CDlgSystemSettingMaintain(this);
            page = m_maintain;
            break;
        case SETTING_PAGE_GDT:
            if (!m_gdt) m_gdt = new CDlgGDTSetting(this);
            page = m_gdt;
            break;
        default:
            return nullptr;
    }
    // Set on every call, so a page built earlier is fitted to the dialog's present size when its
    // tab is chosen again.
    page->setGeometry(PageRect(index));
    return page;
}

void CDlgSystemSetting::ShowPage(int index) {
    QWidget* page = GetPage(index);
    // An unknown index or a click on the tab already shown changes neither the visible page nor
    // the marks.
    if (!page || page == m_current) return;
    if (m_current) m_current->hide();
    m_current = page;
    page->show();
    MarkTab(index);
}

void CDlgSystemSetting::MarkTab(int index) {
    // The tab marked before is not remembered, so all four are styled again and the old mark goes
    // with it.
    for (int i = 0; i < 4; ++i) {
        if (!m_tabs[std::size_t(i)]) continue;
        SetTabButtonStyle(*m_tabs[std::size_t(i)], i == index);
        m_tabs[std::size_t(i)]->repaint();
    }
}

void CDlgSystemSetting::OnInitDialog() {
    CVelmoraModalBaseDlg::OnInitDialog();
    for (int i = 0; i < 4; ++i) {
        m_tabs[std::size_t(i)] = FindChildById<CVelmoraBTN>(kTabIds[i]);
        // The index is captured by value, since the loop variable is gone by the time a tab is
        // clicked.
        if (m_tabs[std::size_t(i)])
            connect(m_tabs[std::size_t(i)], &QAbstractButton::clicked, this, [this, i] { ShowPage(i); });
    }
    m_ok = FindChildById<CVelmoraBTN>(IDC_SETTING_OK);
    m_cancel = FindChildById<CVelmoraBTN>(IDC_SETTING_CANCEL);
    if (m_ok) connect(m_ok, &QAbstractButton::clicked, this, [this] { OnBnClickedOk(); });
    if (m_cancel) connect(m_cancel, &QAbstractButton::clicked, this, [this] { OnCancel(); });
    // InitTexts styles all tabs as unselected, so it has to run before ShowPage marks the first
    // one.
    InitTexts();
    ShowPage(SETTING_PAGE_BASIC);
    PlaceOkCancel();
}

void CDlgSystemSetting::SetCaptions() {
    // The control ids serve as text ids too.
    for (int i = 0; i < 4; ++i)
        if (m_tabs[std::size_t(i)]) m_tabs[std::size_t(i)]->SetText(Text(unsigned(kTabIds[i])));
    if (m_ok) m_ok->SetText(Text(IDC_SETTING_OK));
    if (m_cancel) m_cancel->SetText(Text(IDC_SETTING_CANCEL));
}

void CDlgSystemSetting::InitTexts() {
    SetCaptions();
    for (CVelmoraBTN* tab : m_tabs)
        if (tab) SetTabButtonStyle(*tab, false);
    for (CVelmoraBTN* button : {m_ok, m_cancel})
        if (button) CDlgCaseListSetting::SetButtonStyle(*button);
}

// Cancel's left edge at a third of the dialog's width, OK's right edge at two thirds.
void CDlgSystemSetting::PlaceOkCancel() {
    const int width = this->width();
    // In a dialog 900 wide with an OK button of 100, Cancel starts at 300 and OK covers 500 to
    // 600; both keep their height in the dialog.
    if (m_cancel) m_cancel->move(width / 3, m_cancel->y());
    if (m_ok) m_ok->move(width * 2 / 3 - m_ok->width(), m_ok->y());
}

void CDlgSystemSetting::OnBnClickedOk() {
    bool allStored = true;
    // The maintenance page takes no part in applying.
    for (QWidget* page : std::initializer_list<QWidget*>{m_basic, m_advance, m_gdt}) {
        // A page never opened holds no edits, so it is passed over and does not stop the dialog
        // from closing.
        if (!page) continue;
        // The other pages are still asked after one has refused. What they stored stays stored
        // while the dialog remains open.
        if (platform::ui::SendWindowMessage(page, WM_HOLTER_APPLY_SETTINGS, 0, 0) == 0) allStored = false;
    }
    if (allStored) EndDialog(platform::ui::IDOK);
}

void CDlgSystemSetting::OnLanguageChanged() {
    SetTitle(Text(kSettingTitle));
    SetCaptions();
    for (CVelmoraBTN* button : m_tabs)
        if (button) button->repaint();
    for (CVelmoraBTN* button : {m_ok, m_cancel})
        if (button) button->repaint();
    // Pages not yet created are skipped.
    if (m_basic) m_basic->ReloadTexts();
    if (m_advance) m_advance->ReloadTexts();
    if (m_maintain) m_maintain->ReloadTexts();
    if (m_gdt) m_gdt->ReloadTexts();
    if (m_hNotifyWnd) platform::ui::SendWindowMessage(m_hNotifyWnd, WM_HOLTER_LANGUAGE_CHANGED, 0, 0);
}

void CDlgSystemSetting::OnThemeChanged() {
    // The notify window hears of a new theme before the dialog restyles itself; for a new language
    // it is told last.
    if (m_hNotifyWnd) platform::ui::SendWindowMessage(m_hNotifyWnd, WM_HOLTER_THEME_CHANGED, 0, 0);
    update();
    // Only the pointer to the visible page is kept, so its index is worked out by comparison, with
    // the basic page as the default.
    int shown = SETTING_PAGE_BASIC;
    if (m_current == m_advance) shown = SETTING_PAGE_ADVANCE;
    if (m_current == m_maintain) shown = SETTING_PAGE_MAINTAIN;
    if (m_current == m_gdt) shown = SETTING_PAGE_GDT;
    MarkTab(shown);
    for (CVelmoraBTN* button : {m_ok, m_cancel}) {
        if (!button) continue;
        CDlgCaseListSetting::SetButtonStyle(*button);
        button->repaint();
    }
    if (m_basic) m_basic->ApplyButtonLook();
    if (m_advance) m_advance->ApplyButtonLook();
    if (m_gdt) m_gdt->ApplyButtonLook();
    if (m_maintain) {
        // The maintenance page's two buttons are found by id and styled from here, while the other
        // pages style their own.
        for (int id : kMaintainButtons) {
            auto* button = qobject_cast<CVelmoraBTN*>(platform::ui::FindChildById(m_maintain, id));
            if (!button) continue;
            CDlgCaseListSetting::SetButtonStyle(*button);
            button->repaint();
        }
    }
}

void CDlgSystemSetting::OnDeviceChange(unsigned eventCode) {
    if (m_maintain) m_maintain->OnDeviceChange(eventCode);
}

bool CDlgSystemSetting::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    // Returning true marks the message as handled, and result carries the answer to the sender;
    // other messages go to the base class.
    switch (message) {
        case WM_HOLTER_LANGUAGE_CHANGED:
            OnLanguageChanged();
            result = 0;
            return true;
        case WM_HOLTER_THEME_CHANGED:
            OnThemeChanged();
            result = 0;
            return true;
        case WM_HOLTER_DEVICECHANGE:
            OnDeviceChange(static_cast<unsigned>(wParam));
            result = 1;
            return true;
        default:
            return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
    }
}
