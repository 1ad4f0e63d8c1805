// The page base of the ABP table pages and their places in the main dialog's page table.
#include <VelmoraAbpMajor/AbpListCtrl.h>
#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpReviewText.h>
#include <VelmoraAbpMajor/AbpTablePages.h>

#include "AbpTemplate.h"

#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace {

// The address of each instance serves as a factory function; the page comes back as its base type,
// so the main dialog needs no knowledge of the concrete class.
template <class Page>
std::unique_ptr<CVelmoraBaseWnd> AbpTablePageMake(CVelmoraAbpMainDlg& parent)
{
    return std::make_unique<Page>(&parent);
}

// The table pages in the main dialog's page table, one line a page.
const bool kAbpTablePagesRegistered = [] {
    CVelmoraAbpMainDlg::SetPageFactory(CVelmoraAbpMainDlg::eWndPatientInfo, AbpTablePageMake<CAbpPatientInfoDlg>);
    CVelmoraAbpMainDlg::SetPageFactory(CVelmoraAbpMainDlg::eWndSummary, AbpTablePageMake<CAbpSummaryDlg>);
    CVelmoraAbpMainDlg::SetPageFactory(CVelmoraAbpMainDlg::eWndDifferential, AbpTablePageMake<CAbpDiffChartDlg>);
    CVelmoraAbpMainDlg::SetPageFactory(CVelmoraAbpMainDlg::eWndStdDev, AbpTablePageMake<CAbpStdDevDlg>);
    return true;
}();

// The control classes the pages' layouts name exist before the base loads the layout.
unsigned AbpTablePageTemplate(unsigned templateId)
{
    abpreview::RegisterAbpTemplateClasses();
    // The static local runs the registration once, on the first page built, however many table
    // pages follow.
    static const bool listRegistered = [] {
        platform::ui::RegisterControlClass(QStringLiteral("CAbpListCtrl"),
                                           [](QWidget* parent) { return new CAbpListCtrl(parent); });
        return true;
    }();
    (void)listRegistered;
    return templateId;
}

}  // namespace

// The template number passes through AbpTablePageTemplate in the initialiser list because the base
// constructor needs the control classes registered; the texts come after it, when the controls
// exist.
CAbpTablePage::CAbpTablePage(unsigned templateId, QWidget* parent)
    : CVelmoraBaseWnd(AbpTablePageTemplate(templateId), parent)
{
    (void)kAbpTablePagesRegistered;
    abpreview::ApplyTemplateTexts(this);
}

CAbpTablePage::~CAbpTablePage() = default;

QWidget* CAbpTablePage::Control(int id) const { return platform::ui::FindChildById(this, id); }

// The casts are tried in turn; a missing control fails them all, as does an unhandled class, and
// gives an empty string.
QString CAbpTablePage::ControlText(int id) const
{
    QWidget* w = Control(id);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return {};
}

// Writes to labels and line edits only. Combo boxes and buttons, which ControlText can read, stay
// unchanged here.
void CAbpTablePage::SetControlText(int id, const QString& text)
{
    QWidget* w = Control(id);
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
}

// The label's right edge ends 3 pixels before the field: with x = 200 and a label 60 wide it moves
// to 137.
void CAbpTablePage::PlaceField(int fieldId, int labelId, int x, int y)
{
    QWidget* field = Control(fieldId);
    if (field == nullptr)
        return;
    field->move(x, y);
    if (QWidget* label = Control(labelId))
        label->move(x - 3 - label->width(), y);
}

// The table takes about three quarters of the width, centred. With a 1000 x 600 page and a title
// 20 high, margin is 125, top is 35 and the table is 750 x 415. The rectangle is returned even if
// the table control is missing.
QRect CAbpTablePage::PlaceTitleAndTable(int titleId, int tableId)
{
    const int W = width();
    const int margin = (W - (W / 4) * 3) / 2;
    int titleHeight = 0;
    if (QWidget* title = Control(titleId)) {
        title->move((W - title->width()) / 2, 10);
        titleHeight = title->height();
    }
    const int top = titleHeight + 15;
    const QRect table(margin, top, (W - margin) - margin, (height() - 150) - top);
    if (QWidget* list = Control(tableId))
        list->setGeometry(table);
    return table;
}

bool CAbpTablePage::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // Only notes that the data changed; the refill waits for the next showEvent.
    if (message == WM_ABP_REANALYSIS) {
        m_reloadPending = true;
        result = 1;
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

void CAbpTablePage::showEvent(QShowEvent* event)
{
    CVelmoraBaseWnd::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised, and
    // do not refill the page.
    if (!event->spontaneous() && m_reloadPending) {
        FillPage();
        m_reloadPending = false;
    }
}
