/*
 * Switches between four sub-pages that share one area below a row of buttons. A click runs
 * OnBnClickedPage, which hides the current sub-page, records the new number and lets ShowSubPage
 * make the page if needed and mark its button. OnInitDialog keeps the original size and
 * rectangles, and Layout scales from these on each resize, so it does nothing before that call.
 */
#include <HolterSummary/SummaryAovDlg.h>

#include <HolterSummary/StatisticDlg.h>
#include <HolterSummary/SummaryMainDlg.h>

#include "SummaryPageParts.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/Layout.h>

#include <QResizeEvent>

namespace {

// The controls the layout moves, in the order their original rectangles are kept.
constexpr std::array<int, 6> kScaledControls = {IDC_SUMMARY_PAGE4, IDC_SUMMARY_PAGE3, IDC_SUMMARY_PAGE1,
                                                IDC_SUMMARY_PAGE2, IDC_SUMMARY_FRAME, IDC_SUMMARY_AREA};
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 36;
constexpr int kButtonGap = 20;
constexpr int kButtonLift = 10;

}  // namespace

CSummaryAovDlg::CSummaryAovDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_SUMMARY_AOV_DLG, parent)
{
    // The page starts at the size of its template, the size its control positions refer to.
    if (auto* root = findChild<QWidget*>(QStringLiteral("dialog_%1").arg(IDD_SUMMARY_AOV_DLG), Qt::FindDirectChildrenOnly))
        resize(root->size());
    // The button ids are consecutive, so page 3 is 48503 and sits at index 2. The handler captures
    // the page number by value because the loop variable is gone when the click comes.
    for (int page = 1; page <= 4; ++page) {
        auto* button = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_SUMMARY_PAGE1 + page - 1);
        m_buttons[static_cast<size_t>(page - 1)] = button;
        if (button != nullptr)
            connect(button, &QAbstractButton::clicked, this, [this, page] { OnBnClickedPage(page); });
    }
}

CSummaryAovDlg::~CSummaryAovDlg() = default;

void CSummaryAovDlg::OnInitDialog()
{
    m_nWidth = width();
    m_nHeight = height();
    // The rectangles must be taken while the page still has the size stored just above, since
    // Layout scales them by the ratio to that size.
    for (size_t i = 0; i < kScaledControls.size(); ++i) {
        if (QWidget* control = platform::ui::FindChildById(this, kScaledControls[i]))
            m_originalRects[i] = control->geometry();
    }
    m_bInit = true;
    for (int page = 1; page <= 4; ++page) {
        CVelmoraBTN* button = m_buttons[static_cast<size_t>(page - 1)];
        if (button == nullptr)
            continue;
        // The button's control id also serves as the id of its caption text.
        summarypage::StyleButton(*button, QString::fromStdString(CLoadStringFromRc::LoadRcString(
                                              static_cast<unsigned>(IDC_SUMMARY_PAGE1 + page - 1))));
    }
}

// Pages 2 to 4 map to the statistics pages at index 0 to 2, and the same index is their mode: page
// 3 is index 1, mode 1.
QWidget* CSummaryAovDlg::SubPage(int page) const
{
    if (page == 1)
        return m_pMainDlg;
    if (page >= 2 && page <= 4)
        return m_pStatisticDlg[static_cast<size_t>(page - 2)];
    return nullptr;
}

CVelmoraBTN* CSummaryAovDlg::PageButton(int page) const
{
    return page >= 1 && page <= 4 ? m_buttons[static_cast<size_t>(page - 1)] : nullptr;
}

void CSummaryAovDlg::OnBnClickedPage(int page)
{
    if (page < 1 || page > 4)
        return;
    // The sub-page takes the placeholder's place and size, below the button row.
    QRect area;
    if (QWidget* placeholder = platform::ui::FindChildById(this, IDC_SUMMARY_AREA))
        area = placeholder->geometry();
    if (page == m_nCurPage)
        return;
    // On the first click the current page is still -1, which HideSubPage ignores.
    HideSubPage(m_nCurPage);
    m_nCurPage = page;
    ShowSubPage(page, area);
}

void CSummaryAovDlg::ShowSubPage(int page, const QRect& area)
{
    QWidget* sub = SubPage(page);
    if (sub == nullptr) {
        if (page == 1) {
            m_pMainDlg = new CSummaryMainDlg(this);
            m_pMainDlg->OnInitDialog();
            sub = m_pMainDlg;
        } else {
            auto* statistic = new CStatisticDlg(this);
            // The mode goes in before OnInitDialog, which chooses columns and title by it. The
            // parent passed above matters as well: the statistics page looks up its title among
            // the parent's buttons.
            statistic->SetMode(page - 2);
            statistic->OnInitDialog();
            m_pStatisticDlg[static_cast<size_t>(page - 2)] = statistic;
            sub = statistic;
        }
        // Done once, when the sub-page is made. For a statistics page it follows OnInitDialog, so
        // the resize already lays out its controls.
        sub->setGeometry(area);
    }
    sub->show();
    sub->raise();
    CVelmoraBTN* button = PageButton(page);
    if (button == nullptr)
        return;
    summarypage::SetButtonBitmaps(*button, true);
    // The selected state depends on the theme, while the bitmaps set above do not. A theme other
    // than these two leaves the state as it was.
    const ETheme theme = CEnvSingleton::Instance()->GetSoftWareTheme();
    if (theme == THEME_1)
        button->SetSelectButton(1);
    else if (theme == THEME_0)
        button->SetSelectButton(0);
}

void CSummaryAovDlg::HideSubPage(int page)
{
    if (page < 1 || page > 4)
        return;
    if (QWidget* sub = SubPage(page))
        sub->hide();
    // Undoes what ShowSubPage did to the button, in whatever theme that was.
    if (CVelmoraBTN* button = PageButton(page)) {
        summarypage::SetButtonBitmaps(*button, false);
        button->SetSelectButton(0);
        button->update();
    }
}

void CSummaryAovDlg::Layout(int cx, int cy)
{
    // The resize in the constructor comes before OnInitDialog, when there is no original size to
    // scale from.
    if (cx == 0 || cy == 0 || !m_bInit || m_nWidth == 0 || m_nHeight == 0)
        return;
    QRect firstButton;
    for (size_t i = 0; i < kScaledControls.size(); ++i) {
        QWidget* control = platform::ui::FindChildById(this, kScaledControls[i]);
        if (control == nullptr)
            continue;
        const QRect scaled = summarypage::ScaleRect(m_originalRects[i], cx, cy, m_nWidth, m_nHeight);
        control->setGeometry(scaled);
        // This button's scaled place anchors the whole row; the scaled places of the other three
        // are replaced in the loop below.
        if (kScaledControls[i] == IDC_SUMMARY_PAGE1)
            firstButton = scaled;
    }
    // The row of page buttons: 10 pixels above the scaled place of the first button, fixed size.
    int left = firstButton.left();
    const int top = firstButton.top() - kButtonLift;
    for (CVelmoraBTN* button : m_buttons) {
        if (button != nullptr)
            button->setGeometry(left, top, kButtonWidth, kButtonHeight);
        // Advances even when a button is missing, so the others keep their slots. With the first
        // at 40, the row starts at 40, 170, 300 and 430.
        left += kButtonWidth + kButtonGap;
    }
    update();
}

void CSummaryAovDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    Layout(event->size().width(), event->size().height());
}

// The pointers are reset after each delete, so SubPage reports null and a second call does not
// delete twice.
void CSummaryAovDlg::DestroyWindow()
{
    if (m_pMainDlg != nullptr) {
        delete m_pMainDlg;
        m_pMainDlg = nullptr;
    }
    for (CStatisticDlg*& statistic : m_pStatisticDlg) {
        delete statistic;
        statistic = nullptr;
    }
    // The page itself is deleted later from the event loop, so a handler of this page that is
    // still running can finish first.
    deleteLater();
}
