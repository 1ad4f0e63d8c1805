// The case window's own modules of the module window: the patient information page (module 1)
// and the summary page (module 6), registered while this library is loaded.
#include <HolterCaseWindow/CaseWindowPages.h>
#include <HolterCaseWindow/DlgPatientInfoMain.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterSummary/SummaryAovDlg.h>

#include <QPointer>

#include <memory>

namespace {

// The patient information page: set up by CreateSubWnd, only hidden when left.
class PatientModulePage final : public IModulePage {
public:
    explicit PatientModulePage(QWidget* parent) : m_page(new CDlgPatientInfoMain(parent)) { m_page->OnInitDialog(); }
    ~PatientModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void SetUp() override { m_page->CreateSubWnd(); }

private:
    QPointer<CDlgPatientInfoMain> m_page;
};

// The summary page: made anew at every showing (the window destroys it when it is left), and
// a switch by its button shows its first sub-page.
class SummaryModulePage final : public IModulePage {
public:
    explicit SummaryModulePage(QWidget* parent) : m_page(new CSummaryAovDlg(parent)) { m_page->OnInitDialog(); }
    ~SummaryModulePage() override
    {
        if (m_page != nullptr) {
            m_page->hide();
            m_page->DestroyWindow();
        }
    }
    QWidget* Window() override { return m_page; }
    void ShowFirstSubPage() override { m_page->OnBnClickedPage(1); }

private:
    QPointer<CSummaryAovDlg> m_page;
};

struct CaseWindowPagesInstaller {
    CaseWindowPagesInstaller()
    {
        SetModulePageFactory(MODULE_PATIENT, [](QWidget* parent) { return std::make_unique<PatientModulePage>(parent); });
        SetModulePageFactory(MODULE_SUMMARY, MakeSummaryModulePage);
    }
    ~CaseWindowPagesInstaller()
    {
        SetModulePageFactory(MODULE_PATIENT, {});
        SetModulePageFactory(MODULE_SUMMARY, {});
    }
} g_caseWindowPagesInstaller;

}  // namespace

std::unique_ptr<IModulePage> MakeSummaryModulePage(QWidget* parent)
{
    return std::make_unique<SummaryModulePage>(parent);
}
