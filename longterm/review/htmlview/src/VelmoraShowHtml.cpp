/*
 * Frames the consultation page in a modal dialog. Initialisation sets the title and the OK button,
 * then ShowHtml places the page in the area PageRect computes. The page is built once and kept in
 * m_page, so repeated calls only fit it to the dialog's current size.
 */
#include <HolterHtmlView/VelmoraShowHtml.h>

#include <HolterCases/PatientManager.h>
#include <HolterHtmlView/HolterHtmlDlg.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <platform/ui/MessageBox.h>

CVelmoraShowHtml::CVelmoraShowHtml(QWidget* parent) : CVelmoraModalBaseDlg(IDD_VELMORA_SHOW_HTML, parent) {}

CVelmoraShowHtml::~CVelmoraShowHtml() = default;

void CVelmoraShowHtml::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(holter_ui::Text(12677));
    if (auto* button = FindChildById<CVelmoraBTN>(IDC_SHOW_HTML_OK)) {
        // The review's push-button look; a text the language file lacks keeps the template's caption.
        CDlgCaseListSetting::SetButtonStyle(*button);
        // The control's id doubles as its text id; only a null string counts as missing, so an
        // empty non-null text still replaces the caption.
        if (const QString caption = holter_ui::Text(IDC_SHOW_HTML_OK); !caption.isNull())
            button->SetText(caption);
        connect(button, &QAbstractButton::clicked, this, [this] { EndDialog(platform::ui::IDOK); });
    }
    ShowHtml();
}

// A 400 by 300 dialog gives 396 by 216 at (2, 32).
QRect CVelmoraShowHtml::PageRect() const
{
    // The client rectangle less 2 pixels left and right, 32 at the top and 52 at the bottom.
    return QRect(2, 32, width() - 4, height() - 84);
}

void CVelmoraShowHtml::ShowHtml()
{
    std::string address;
    CPatientManager::GetPatientInInstance()->GetHtmlAddr(address);
    const QRect area = PageRect();
    // An existing page keeps the address it was given at creation, whatever was just read.
    if (m_page != nullptr) {
        m_page->setGeometry(area);
        return;
    }
    m_page = new CHolterHtmlDlg();
    // The address must be set before show(), since the page opens its web view when first shown.
    m_page->SetAddress(QString::fromStdString(address));
    m_page->Create(this);
    m_page->setGeometry(area);
    m_page->show();
}
